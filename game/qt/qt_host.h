#pragma once
// The game's GUI host on Qt Widgets: a QMainWindow with a QToolBar made from the icon strip and
// a QOpenGLWidget canvas as its central widget, a QTimer that wakes the event wait at every tick,
// and the event wait itself.

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <vector>

#include "game/gui_host.h"
#include "game/qt/help_window.h"
#include "game/qt/render_process.h"
#include "game/tick_counter.h"

class QAction;
class QMainWindow;
class QToolBar;

namespace rundel::qt {

class CanvasWidget;
class MainWindow;

/// Selects OpenGL with double buffering and presentation synchronised with the display as the
/// default for every graphics context the program creates.
void SelectGlDriver();

class QtHost : public QObject, public TGuiHost {
    Q_OBJECT
  public:
    QtHost();
    ~QtHost() override;

    void SetAppTitle(const std::string& title) override;
    int32_t CreateMainWindow(const std::string& text, int32_t width, int32_t height) override;
    void SetWindowText(int32_t window, const std::string& text) override;
    std::string GetWindowText(int32_t window) override;
    void ActivateWindow(int32_t window) override;
    void MaximizeWindow(int32_t window) override;
    int32_t CreateToolbar(int32_t window, const std::string& iconStrip,
                          const std::vector<std::string>& tips) override;
    void EnableToolbarItem(int32_t toolbar, int32_t index, int32_t enabled) override;
    void CheckToolbarItem(int32_t toolbar, int32_t index, int32_t checked) override;
    int32_t CreateCanvas(int32_t window) override;
    int MakeCanvasCurrent(int32_t canvas) override;
    void RedrawCanvas(int32_t canvas) override;
    void ReleaseGraphics(int32_t canvas) override;
    void SetPointer(int32_t shape) override;
    int32_t CreateTimer(float hz) override;
    void StopTimer(int32_t timer) override;
    int32_t TimerTicks(int32_t timer) override;
    void WaitEvent() override;
    void EndProgram() override;
    void ShowHelp(const std::string& title, const std::vector<HelpRow>& rows,
                  const std::string& note) override;
    TRequesters& Requesters() override;
    std::string StartRunAnimation(RunAnimationJob job) override;
    bool RaiseRunAnimation() override;
    float CanvasPixelRatio(int32_t canvas) override;
    void ShowStatus(const std::string& text, int32_t milliseconds) override;

    /// Replaces the requesters (tests answer the dialogs this way).
    void SetRequesters(std::unique_ptr<TRequesters> replacement);
    /// The render program exports run, rundel-render beside the game's executable unless set.
    void SetRenderProgram(const std::string& path) { renderProgram = path; }

    /// The widgets, for tests and screenshots; null before they are created.
    QMainWindow* Window() const;
    QToolBar* Toolbar() const { return toolbarWidget; }
    CanvasWidget* Canvas() const { return canvasWidget; }
    /// The help window once shown; null before.
    HelpWindow* Help() const { return helpWindow; }
    const std::vector<QAction*>& ToolbarItems() const { return items; }
    /// The export of a run, under way or not.
    const RenderProcess& Export() const { return *render; }
    RenderProcess& Export() { return *render; }

  private:
    void OnTick();

    std::string appTitle;
    std::unique_ptr<MainWindow> mainWindow;
    QToolBar* toolbarWidget = nullptr;
    CanvasWidget* canvasWidget = nullptr;
    QPointer<HelpWindow> helpWindow;  // a child of the main window, made when first shown
    std::vector<QAction*> items;
    int32_t windowHandle = 0, toolbarHandle = 0, canvasHandle = 0, timerHandle = 0;
    int32_t nextHandle = 1;
    QTimer tickTimer;
    TTickCounter ticks;
    std::unique_ptr<TRequesters> requesters;
    std::unique_ptr<RenderProcess> render = std::make_unique<RenderProcess>();
    std::string renderProgram;
};

}  // namespace rundel::qt
