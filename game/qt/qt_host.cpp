#include "game/qt/qt_host.h"

#include <algorithm>

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QSurfaceFormat>
#include <QToolBar>

#include "game/gui_event.h"
#include "game/qt/canvas_widget.h"
#include "game/qt/help_window.h"
#include "game/qt/main_window.h"
#include "game/qt/qt_requesters.h"
#include "game/qt/shortcuts.h"
#include "game/render/run_animation.h"
#include "platform/image.h"

namespace rundel::qt {

void SelectGlDriver() {
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    format.setSwapInterval(1);
    QSurfaceFormat::setDefaultFormat(format);
}

QtHost::QtHost() {
    // One shot, re-armed at every tick for the moment the count next changes, so that the wait
    // ends right at each tick although 60 Hz is no whole number of milliseconds.
    tickTimer.setSingleShot(true);
    tickTimer.setTimerType(Qt::PreciseTimer);
    connect(&tickTimer, &QTimer::timeout, this, &QtHost::OnTick);
    requesters = std::make_unique<QtRequesters>([this] { return static_cast<QWidget*>(mainWindow.get()); },
                                                [this] { return appTitle; });
}

QtHost::~QtHost() {
    tickTimer.stop();
    // The export goes before the window its progress is shown in.
    render.reset();
    mainWindow.reset();
}

QMainWindow* QtHost::Window() const {
    return mainWindow.get();
}

void QtHost::SetAppTitle(const std::string& title) {
    appTitle = title;
    QCoreApplication::setApplicationName(QString::fromStdString(title));
}

int32_t QtHost::CreateMainWindow(const std::string& text, int32_t width, int32_t height) {
    windowHandle = nextHandle++;
    mainWindow = std::make_unique<MainWindow>(windowHandle);
    mainWindow->setWindowTitle(QString::fromStdString(text));
    // Qt sizes the client area; the frame is only known once a window manager has added it,
    // so the outer size is taken as the client size.
    mainWindow->resize(width, height);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect desktop = screen->availableGeometry();
        mainWindow->move(desktop.center() - QPoint(width / 2, height / 2));
    }
    return windowHandle;
}

void QtHost::SetWindowText(int32_t window, const std::string& text) {
    if (mainWindow && window == windowHandle) mainWindow->setWindowTitle(QString::fromStdString(text));
}

std::string QtHost::GetWindowText(int32_t window) {
    return mainWindow && window == windowHandle ? mainWindow->windowTitle().toStdString() : std::string();
}

void QtHost::ActivateWindow(int32_t window) {
    if (!mainWindow || window != windowHandle) return;
    mainWindow->activateWindow();
    mainWindow->setFocus();
}

void QtHost::MaximizeWindow(int32_t window) {
    if (!mainWindow || window != windowHandle) return;
    mainWindow->showMaximized();
    mainWindow->activateWindow();
}

int32_t QtHost::CreateToolbar(int32_t window, const std::string& iconStrip,
                              const std::vector<std::string>& tips) {
    if (!mainWindow || window != windowHandle) return 0;
    toolbarHandle = nextHandle++;
    toolbarWidget = new QToolBar(mainWindow.get());
    toolbarWidget->setMovable(false);
    toolbarWidget->setFloatable(false);
    toolbarWidget->setContextMenuPolicy(Qt::PreventContextMenu);

    // The strip goes through the same PNG loader as every other image of the game.
    QImage strip;
    if (const kinemo::ImagePtr image = kinemo::LoadImage(iconStrip, 0); image && !image->frames.empty()) {
        const kinemo::TPixmap& frame = image->frames[0];
        strip = QImage(frame.rgba.data(), frame.width, frame.height, frame.width * 4, QImage::Format_RGBA8888)
                    .copy();
    }
    const int size = strip.isNull() ? 24 : strip.height();
    toolbarWidget->setIconSize(QSize(size, size));

    items.clear();
    for (size_t i = 0; i < tips.size(); ++i) {
        const QString tip = QString::fromStdString(tips[i]);
        QIcon icon;
        if (!strip.isNull())
            icon = QIcon(QPixmap::fromImage(strip.copy(static_cast<int>(i) * size, 0, size, size)));
        auto* action = new QAction(icon, tip, toolbarWidget);
        action->setToolTip(tip);
        const int32_t index = static_cast<int32_t>(i);
        const int32_t source = toolbarHandle;
        connect(action, &QAction::triggered, this,
                [source, index] { EmitGuiEvent(EVENT_GADGET_ACTION, source, index); });
        toolbarWidget->addAction(action);
        items.push_back(action);
    }
    mainWindow->addToolBar(Qt::TopToolBarArea, toolbarWidget);
    BindShortcuts(mainWindow.get(), items);
    return toolbarHandle;
}

void QtHost::EnableToolbarItem(int32_t toolbar, int32_t index, int32_t enabled) {
    if (toolbar != toolbarHandle || index < 0 || static_cast<size_t>(index) >= items.size()) return;
    items[static_cast<size_t>(index)]->setEnabled(enabled != 0);
}

void QtHost::CheckToolbarItem(int32_t toolbar, int32_t index, int32_t checked) {
    if (toolbar != toolbarHandle || index < 0 || static_cast<size_t>(index) >= items.size()) return;
    QAction* item = items[static_cast<size_t>(index)];
    item->setCheckable(true);
    item->setChecked(checked != 0);
}

int32_t QtHost::CreateCanvas(int32_t window) {
    if (!mainWindow || window != windowHandle) return 0;
    canvasHandle = nextHandle++;
    // As the central widget the canvas fills the client area below the toolbar and follows
    // every resize of the window.
    canvasWidget = new CanvasWidget(canvasHandle, mainWindow.get());
    mainWindow->setCentralWidget(canvasWidget);
    return canvasHandle;
}

int QtHost::MakeCanvasCurrent(int32_t canvas) {
    if (!canvasWidget || canvas != canvasHandle) return 0;
    return canvasWidget->MakeCurrentForDrawing();
}

void QtHost::RedrawCanvas(int32_t canvas) {
    if (canvasWidget && canvas == canvasHandle) canvasWidget->update();
}

void QtHost::ReleaseGraphics(int32_t canvas) {
    if (canvasWidget && canvas == canvasHandle) canvasWidget->ReleaseGl();
}

void QtHost::SetPointer(int32_t shape) {
    if (canvasWidget) canvasWidget->setCursor(shape == POINTER_CROSS ? Qt::CrossCursor : Qt::ArrowCursor);
}

int32_t QtHost::CreateTimer(float hz) {
    timerHandle = nextHandle++;
    ticks.Start(hz);
    if (ticks.Running())
        tickTimer.start(ticks.MillisToNextTick());
    else
        tickTimer.stop();
    return timerHandle;
}

void QtHost::StopTimer(int32_t timer) {
    if (timer != timerHandle) return;
    ticks.Stop();
    tickTimer.stop();
}

int32_t QtHost::TimerTicks(int32_t timer) {
    return timer == timerHandle ? ticks.Ticks() : 0;
}

void QtHost::OnTick() {
    if (!ticks.Running()) return;
    tickTimer.start(ticks.MillisToNextTick());
    EmitGuiEvent(EVENT_TIMER_TICK, timerHandle, ticks.Ticks());
}

void QtHost::WaitEvent() {
    // Blocks until at least one event arrives (a tick, input, a paint, a posted event), then
    // delivers every pending event, each of which reaches the game through the event hook.
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void QtHost::EndProgram() {
    tickTimer.stop();
    ticks.Stop();
    // No child draws on, and no file appears, after the window closed.
    render->Cancel();
    if (mainWindow) mainWindow->hide();
}

void QtHost::ShowHelp(const std::string& title, const std::vector<HelpRow>& rows, const std::string& note) {
    if (!mainWindow) return;
    if (!helpWindow) helpWindow = new HelpWindow(mainWindow.get());
    helpWindow->SetContent(title, rows, note);
    helpWindow->show();
    helpWindow->raise();
    helpWindow->activateWindow();
}

TRequesters& QtHost::Requesters() {
    return *requesters;
}

std::string QtHost::StartRunAnimation(RunAnimationJob job) {
    AnimationSettings settings;
    // The frames show what the canvas shows, up to a size that stays quick to make and to share.
    if (canvasWidget && canvasWidget->PixelWidth() > 0 && canvasWidget->PixelHeight() > 0) {
        settings.width = std::min(canvasWidget->PixelWidth(), 1280);
        settings.height = std::min(canvasWidget->PixelHeight(), 720);
    }
    const QString program = renderProgram.empty() ? QCoreApplication::applicationDirPath() + "/rundel-render"
                                                  : QString::fromStdString(renderProgram);
    return render->Start(program, std::move(job), settings.width, settings.height, mainWindow.get(),
                         QString::fromStdString(appTitle));
}

bool QtHost::RaiseRunAnimation() {
    return render->Raise();
}

float QtHost::CanvasPixelRatio(int32_t canvas) {
    return canvasWidget && canvas == canvasHandle ? static_cast<float>(canvasWidget->devicePixelRatioF())
                                                  : 1.0f;
}

void QtHost::ShowStatus(const std::string& text, int32_t milliseconds) {
    if (canvasWidget) canvasWidget->ShowMessage(QString::fromStdString(text), milliseconds);
}

void QtHost::SetRequesters(std::unique_ptr<TRequesters> replacement) {
    if (replacement) requesters = std::move(replacement);
}

}  // namespace rundel::qt
