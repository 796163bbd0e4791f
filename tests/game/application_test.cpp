// The test program's QApplication and its sanitizer settings. (The file name ends in _test.cpp
// so that the test program's source glob picks it up.)

#include "tests/game/game_fixture.h"

namespace rundel::test {

QApplication& Application() {
    static int argc = 1;
    static char name[] = "test_game";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qt::SelectGlDriver();
        return new QApplication(argc, argv);
    }();
    return *app;
}

}  // namespace rundel::test

// The system's D-Bus library, which Qt loads for desktop integration, keeps a buffer it never
// frees, and so does fontconfig once Qt's own file dialog has listed the fonts; the leak checker
// must not blame the game for them.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:libfontconfig.so\n";
}
