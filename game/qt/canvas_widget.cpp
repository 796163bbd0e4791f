#include "game/qt/canvas_widget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QOpenGLContext>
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

void CanvasWidget::wheelEvent(QWheelEvent* event) {
    const double ratio = devicePixelRatioF();
    const QPointF position = event->position();
    EmitGuiEvent(EVENT_MOUSE_WHEEL, handle, event->angleDelta().y(), static_cast<float>(position.x() * ratio),
                 static_cast<float>(position.y() * ratio));
    event->accept();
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
