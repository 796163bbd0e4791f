#include <gtest/gtest.h>

#include <memory>

#include "game/qt/qt_requesters.h"
#include "tests/game/game_fixture.h"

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

/// Answers every requester from a script instead of asking a person.
class ScriptedRequesters : public TRequesters {
  public:
    std::string RequestOpenFile(const std::string&, const std::string&, const std::string&) override {
        return "/tmp/chosen.rdc";
    }
    std::string RequestSaveFile(const std::string&, const std::string&, const std::string&) override {
        return "";
    }
    int RequestColor(int32_t& red, int32_t& green, int32_t& blue) override {
        red = 10, green = 20, blue = 30;
        return 1;
    }
    void Notify(const std::string&) override {}
    int32_t AskSaveChanges(const std::string&) override { return ANSWER_CANCEL; }
};

TEST_F(GameWindow, RequestersCanBeAnsweredWithoutDialogs) {
    shell->SetRequesters(std::make_unique<ScriptedRequesters>());
    TRequesters& requesters = host->Requesters();
    EXPECT_EQ(requesters.RequestOpenFile("Select canvas to open", "Canvas:rdc", "/levels/"),
              "/tmp/chosen.rdc");
    int32_t r = 0, g = 0, b = 0;
    EXPECT_EQ(requesters.RequestColor(r, g, b), 1);
    EXPECT_EQ(r + g + b, 60);
}

}  // namespace
}  // namespace rundel::test
