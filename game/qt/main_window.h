#pragma once
// The game's top-level window. Closing and resizing are events for the game; the window does not
// close by itself.

#include <QMainWindow>
#include <cstdint>

namespace rundel::qt {

class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    /// handle: the source id of the window's events.
    explicit MainWindow(int32_t handle);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    int32_t handle;
};

}  // namespace rundel::qt
