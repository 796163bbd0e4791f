#include <gtest/gtest.h>

#include <memory>

#include "game/qt/qt_requesters.h"
#include "tests/game/game_fixture.h"
#include "tests/game/scripted_requesters.h"

namespace rundel::test {
namespace {

TEST(QtFileFilter, TurnsDescriptionAndExtensionsIntoQtPatterns) {
    struct Case {
        const char* filter;
        const char* expected;
    };
    for (const Case& c :
         {Case{"Canvas:rdc", "Canvas (*.rdc)"}, Case{"Images:png,jpg", "Images (*.png *.jpg)"},
          Case{"Canvas:rdc;All files:*", "Canvas (*.rdc);;All files (*)"}, Case{"", ""}}) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(qt::QtFileFilter(c.filter).toStdString(), c.expected);
    }
}

TEST_F(GameWindow, RequestersCanBeAnsweredWithoutDialogs) {
    auto script = std::make_unique<ScriptedRequesters>();
    script->openAnswer = "/tmp/chosen.rdc";
    script->red = 10, script->green = 20, script->blue = 30;
    shell->SetRequesters(std::move(script));
    TRequesters& requesters = host->Requesters();
    EXPECT_EQ(requesters.RequestOpenFile("Select canvas to open", "Canvas:rdc", "/levels/"),
              "/tmp/chosen.rdc");
    int32_t r = 0, g = 0, b = 0;
    EXPECT_EQ(requesters.RequestColor(r, g, b), 1);
    EXPECT_EQ(r + g + b, 60);
}

}  // namespace
}  // namespace rundel::test
