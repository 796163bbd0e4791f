#include "game/qt/canvas_widget.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QOpenGLContext>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "game/gui_event.h"
#include "game/line_editing.h"
#include "platform/gl_context.h"

namespace rundel::qt {

namespace gfx = kinemo::gfx;

CanvasWidget::CanvasWidget(int32_t handle, QWidget* parent) : QOpenGLWidget(parent), handle(handle) {
    // Keep the framebuffer between paints: a frame drawn directly by the game is shown by a
    // paint that draws nothing more.
    setUpdateBehavior(QOpenGLWidget::PartialUpdate);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    gfx::SetFlipHandler(&CanvasWidget::OnFlip, this);

    // The message line floats over the frame, so that showing it never resizes the canvas.
    message = new QLabel(this);
    message->setAttribute(Qt::WA_TransparentForMouseEvents);
    message->setStyleSheet(
        "QLabel { background: rgba(255, 255, 255, 215); color: rgb(40, 40, 48); padding: 3px 8px; "
        "border-radius: 4px; }");
    message->hide();
    messageTimer.setSingleShot(true);
    connect(&messageTimer, &QTimer::timeout, message, &QLabel::hide);
}

void CanvasWidget::ShowMessage(const QString& text, int milliseconds) {
    message->setText(text);
    PlaceMessage();
    message->show();
    message->raise();
    messageTimer.start(std::max(milliseconds, 1));
}

QString CanvasWidget::Message() const {
    return message->isVisible() ? message->text() : QString();
}

int CanvasWidget::MessageTimeLeft() const {
    return message->isVisible() && messageTimer.isActive() ? messageTimer.remainingTime() : -1;
}

void CanvasWidget::PlaceMessage() {
    // In logical pixels, as every child widget: 8 from the left and bottom edges.
    message->adjustSize();
    message->move(8, height() - message->height() - 8);
}

void CanvasWidget::resizeEvent(QResizeEvent* event) {
    QOpenGLWidget::resizeEvent(event);
    PlaceMessage();
}

CanvasWidget::~CanvasWidget() {
    // The context still exists here (the base class destroys it), so it can be made current.
    // Its destruction must not call back into this half-destroyed object.
    ReleaseGl();
    if (context()) disconnect(context(), nullptr, this, nullptr);
    gfx::SetFlipHandler(nullptr, nullptr);
}

int CanvasWidget::PixelWidth() const {
    return static_cast<int>(std::lround(width() * devicePixelRatioF()));
}
int CanvasWidget::PixelHeight() const {
    return static_cast<int>(std::lround(height() * devicePixelRatioF()));
}

void CanvasWidget::initializeGL() {
    glLive = true;
    // Reparenting to another window or closing destroys the context: give the drawing layer's
    // resources back while it can still be made current.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &CanvasWidget::ReleaseGl,
            Qt::UniqueConnection);
}

int CanvasWidget::MakeCurrentForDrawing() {
    if (!isValid()) return 0;
    makeCurrent();
    glLive = true;
    gfx::MakeCurrent(PixelWidth(), PixelHeight());
    return 1;
}

void CanvasWidget::ReleaseGl() {
    if (!glLive || !context()) return;
    makeCurrent();
    gfx::ReleaseContext();
    doneCurrent();
    glLive = false;
}

void CanvasWidget::resizeGL(int, int) {
    // A new framebuffer holds no frame yet: the paint that follows must draw.
    presentPending = false;
}

void CanvasWidget::paintGL() {
    inPaint = true;
    if (presentPending)
        presentPending = false;
    else
        EmitGuiEvent(EVENT_GADGET_PAINT, handle);
    inPaint = false;
}

void CanvasWidget::OnFlip(void* self) {
    auto* canvas = static_cast<CanvasWidget*>(self);
    if (canvas->inPaint) return;  // Qt presents the framebuffer when paintGL returns
    canvas->presentPending = true;
    canvas->update();
}

void CanvasWidget::EmitMouse(int32_t kind, int32_t button, QPointF position) {
    const double ratio = devicePixelRatioF();
    const float x = static_cast<float>(position.x() * ratio), y = static_cast<float>(position.y() * ratio);
    gfx::SetPointerPosition(x, y);
    EmitGuiEvent(kind, handle, button, x, y);
}

namespace {

int32_t ButtonNumber(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return 1;
        case Qt::RightButton:
            return 2;
        case Qt::MiddleButton:
            return 3;
        default:
            return 0;
    }
}

}  // namespace

void CanvasWidget::UpdateEraser() {
    const bool held = ctrlHeld || eraserKeyHeld;
    if (held == eraserSent) return;
    eraserSent = held;
    EmitGuiEvent(EVENT_ERASER, handle, held ? 1 : 0);
}

void CanvasWidget::mousePressEvent(QMouseEvent* event) {
    // Ctrl is read from every mouse event too: its press or release may have gone to another
    // window.
    ctrlHeld = event->modifiers().testFlag(Qt::ControlModifier);
    UpdateEraser();
    EmitMouse(EVENT_MOUSE_DOWN, ButtonNumber(event->button()), event->position());
}

void CanvasWidget::mouseReleaseEvent(QMouseEvent* event) {
    EmitMouse(EVENT_MOUSE_UP, ButtonNumber(event->button()), event->position());
}

void CanvasWidget::mouseMoveEvent(QMouseEvent* event) {
    ctrlHeld = event->modifiers().testFlag(Qt::ControlModifier);
    UpdateEraser();
    const Qt::MouseButtons held = event->buttons();
    const int32_t bits = (held & Qt::LeftButton ? HELD_LEFT : 0) | (held & Qt::RightButton ? HELD_RIGHT : 0) |
                         (held & Qt::MiddleButton ? HELD_MIDDLE : 0);
    EmitMouse(EVENT_MOUSE_MOVE, bits, event->position());
}

void CanvasWidget::enterEvent(QEnterEvent* event) {
    EmitMouse(EVENT_MOUSE_ENTER, 0, event->position());
}

void CanvasWidget::leaveEvent(QEvent*) {
    EmitGuiEvent(EVENT_MOUSE_LEAVE, handle);
}

void CanvasWidget::EmitZoom(int turn, QPointF position) {
    const double ratio = devicePixelRatioF();
    EmitGuiEvent(EVENT_MOUSE_WHEEL, handle, turn, static_cast<float>(position.x() * ratio),
                 static_cast<float>(position.y() * ratio));
}

void CanvasWidget::wheelEvent(QWheelEvent* event) {
    // A touchpad tells how far the fingers moved in pixels, and they move the paper; a notched
    // wheel tells only its turn, which zooms, and so does any wheel with Ctrl held.
    const QPoint fingers = event->pixelDelta();
    if (event->modifiers().testFlag(Qt::ControlModifier) || fingers.isNull()) {
        EmitZoom(event->angleDelta().y(), event->position());
    } else {
        const double ratio = devicePixelRatioF();
        EmitGuiEvent(EVENT_VIEW_DRAG, handle, 0, static_cast<float>(fingers.x() * ratio),
                     static_cast<float>(fingers.y() * ratio));
    }
    event->accept();
}

bool CanvasWidget::event(QEvent* event) {
    if (event->type() != QEvent::NativeGesture) return QOpenGLWidget::event(event);
    auto* gesture = static_cast<QNativeGestureEvent*>(event);
    if (gesture->gestureType() == Qt::ZoomNativeGesture) {
        // A pinch scales by 1 + value; the wheel's zoom is 1.25 a notch of 120.
        const double factor = 1 + gesture->value();
        if (factor > 0 && std::isfinite(factor)) {
            const double turn = 120 * std::log(factor) / std::log(1.25) + pinchRest;
            const double whole = std::round(turn);
            pinchRest = turn - whole;
            if (whole != 0 && std::abs(whole) < 1e6) EmitZoom(static_cast<int>(whole), gesture->position());
        }
    } else if (gesture->gestureType() == Qt::EndNativeGesture) {
        pinchRest = 0;
    }
    event->accept();
    return true;
}

void CanvasWidget::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Control) {
        ctrlHeld = true;
    } else if (event->key() == Qt::Key_E && !event->isAutoRepeat()) {
        eraserKeyHeld = true;
    } else {
        QOpenGLWidget::keyPressEvent(event);
        return;
    }
    UpdateEraser();
}

void CanvasWidget::keyReleaseEvent(QKeyEvent* event) {
    // A held key repeats as releases and presses; only the last release lets go.
    if (event->isAutoRepeat()) return QOpenGLWidget::keyReleaseEvent(event);
    if (event->key() == Qt::Key_Control) {
        ctrlHeld = false;
    } else if (event->key() == Qt::Key_E) {
        eraserKeyHeld = false;
    } else {
        QOpenGLWidget::keyReleaseEvent(event);
        return;
    }
    UpdateEraser();
}

void CanvasWidget::focusOutEvent(QFocusEvent* event) {
    // Keys released elsewhere never reach the canvas: nothing stays held.
    ctrlHeld = false;
    eraserKeyHeld = false;
    UpdateEraser();
    QOpenGLWidget::focusOutEvent(event);
}

}  // namespace rundel::qt
