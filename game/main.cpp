// Rundel: draw lines on paper, press Play, and watch the sled ride them.

#include <QApplication>
#include <QStringList>

#include "game/file_commands.h"
#include "game/game_state.h"
#include "game/init_app.h"
#include "game/main_loop.h"
#include "game/qt/qt_host.h"

int main(int argc, char** argv) {
    // The five media files are compiled into the program by the build and open under
    // "embedded::media/..." from the start; there is nothing to register at run time.

    // The platform (Qt) and the physics library.
    QApplication app(argc, argv);
    rundel::StartUp();

    // OpenGL 2-D drawing, double buffered, for every graphics context created from here on.
    rundel::qt::SelectGlDriver();

    rundel::qt::QtHost host;
    rundel::InitApp(host);

    // "rundel CANVAS" (as the desktop opens a canvas file) starts with that canvas; one that
    // cannot be read is told in a message, as Open tells it, and the canvas stays empty. Qt has
    // taken its own options out of the list already.
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() > 1) rundel::OpenCanvasFile(arguments.at(1).toStdString());

    // The loop is ours rather than QApplication::exec(), because the game's rule is "after every
    // wait, look at the timer's tick count": each turn blocks in Qt's event dispatcher until at
    // least one event arrives (the tick timer wakes it at every tick), delivers everything that
    // is pending, and then runs at most one world step if the count changed. However many ticks
    // passed while a frame was slow, one step follows, so a slow machine runs the game slower
    // instead of in bigger jumps. Closing the window ends the loop.
    const int result = rundel::RunMainLoop();

    // The sled, the lines and the images are let go while the library's module-level state still
    // exists; left to the end of the program they could be destroyed after it.
    rundel::ResetGameState();
    return result;
}
