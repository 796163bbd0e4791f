#pragma once
// The canvas: a QOpenGLWidget that the drawing layer renders into. Frames are drawn either in
// response to a paint (the widget's paintGL sends a paint event to the game) or directly by the
// game when something changed; the flip at the end of such a direct frame asks Qt to show the
// widget's framebuffer, which already holds the frame.

#include <QOpenGLWidget>
#include <cstdint>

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

  private:
    static void OnFlip(void* self);
    /// Sends a mouse event with the pointer in device pixels and keeps the drawing layer's pointer.
    void EmitMouse(int32_t kind, int32_t button, QPointF position);
    /// Tells the game when the eraser (Ctrl or E held) is taken up or let go.
    void UpdateEraser();

    bool ctrlHeld = false, eraserKeyHeld = false;
    bool eraserSent = false;  // what the game was told last

    int32_t handle;
    bool inPaint = false;         // inside paintGL: Qt shows the framebuffer when it returns
    bool presentPending = false;  // a direct frame is in the framebuffer and waits to be shown
    bool glLive = false;          // the drawing layer has resources in our context
};

}  // namespace rundel::qt
