#pragma once
// The canvas: a QOpenGLWidget that the drawing layer renders into. Frames are drawn either in
// response to a paint (the widget's paintGL sends a paint event to the game) or directly by the
// game when something changed; the flip at the end of such a direct frame asks Qt to show the
// widget's framebuffer, which already holds the frame.

#include <QOpenGLWidget>
#include <QTimer>
#include <cstdint>

class QLabel;

namespace rundel::qt {

class CanvasWidget : public QOpenGLWidget {
    Q_OBJECT
  public:
    /// handle: the source id of the canvas's events.
    CanvasWidget(int32_t handle, QWidget* parent);
    ~CanvasWidget() override;

    /// Makes the widget's context and framebuffer current and tells the drawing layer their size
    /// in pixels. 0 while the widget has no context yet.
    int MakeCurrentForDrawing();
    /// Releases the drawing layer's GL resources in this widget's context (once per context).
    void ReleaseGl();
    /// Size of the framebuffer in device pixels.
    int PixelWidth() const;
    int PixelHeight() const;

    /// Shows `text` on the message line in the canvas's bottom-left corner for `milliseconds`
    /// (at least one); a new message replaces the one shown.
    void ShowMessage(const QString& text, int milliseconds);
    /// The message shown now; empty once it has gone.
    QString Message() const;
    /// Milliseconds until the message goes; -1 when none is shown.
    int MessageTimeLeft() const;

  protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

  private:
    static void OnFlip(void* self);
    /// Sends a mouse event with the pointer in device pixels and keeps the drawing layer's pointer.
    void EmitMouse(int32_t kind, int32_t button, QPointF position);
    /// Tells the game when the eraser (Ctrl or E held) is taken up or let go.
    void UpdateEraser();
    /// Sends a zoom by `turn` of the wheel (120 a notch) at a pointer position in logical pixels.
    void EmitZoom(int turn, QPointF position);
    /// Keeps the message line in the bottom-left corner at its text's size.
    void PlaceMessage();

    QLabel* message = nullptr;
    QTimer messageTimer;
    // What a pinch turned short of a whole unit of the wheel, kept for the next turn.
    double pinchRest = 0;

    bool ctrlHeld = false, eraserKeyHeld = false;
    bool eraserSent = false;  // what the game was told last

    int32_t handle;
    bool inPaint = false;         // inside paintGL: Qt shows the framebuffer when it returns
    bool presentPending = false;  // a direct frame is in the framebuffer and waits to be shown
    bool glLive = false;          // the drawing layer has resources in our context
};

}  // namespace rundel::qt
