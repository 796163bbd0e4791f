#include "game/qt/main_window.h"

#include <QCloseEvent>
#include <QResizeEvent>

#include "game/gui_event.h"

namespace rundel::qt {

MainWindow::MainWindow(int32_t handle) : handle(handle) {
    // The right button pans the canvas: it must not open the menu that hides the toolbar.
    setContextMenuPolicy(Qt::NoContextMenu);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The game decides: its hook frees the world and ends the program.
    event->ignore();
    EmitGuiEvent(EVENT_WINDOW_CLOSE, handle);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    EmitGuiEvent(EVENT_WINDOW_SIZE, handle, 0, static_cast<float>(event->size().width()),
                 static_cast<float>(event->size().height()));
}

}  // namespace rundel::qt
