#pragma once
// Requesters answered from a script instead of by a person, recording what the game asked.

#include <cstdint>
#include <string>
#include <vector>

#include "game/requesters.h"
#include "tests/game/game_fixture.h"

namespace rundel::test {

class ScriptedRequesters : public TRequesters {
  public:
    std::string openAnswer, saveAnswer;          ///< paths returned; "" cancels
    int32_t red = -1, green = -1, blue = -1;     ///< the colour chosen; red -1 cancels
    int32_t saveChangesAnswer = ANSWER_CANCEL;  ///< the answer to "Save changes to NAME?"
    int32_t replaceAnswer = 0;                  ///< the answer to "Replace FILE?": 1 Yes, 0 No

    std::vector<std::string> asked;  ///< every file request as "kind|title|filter|initial path", or the question
    std::vector<std::string> notes;  ///< every message shown
    int32_t offeredRed = -1, offeredGreen = -1, offeredBlue = -1;  ///< the colour the requester started from

    std::string RequestOpenFile(const std::string& title, const std::string& filter,
                                const std::string& initialPath) override {
        asked.push_back("open|" + title + "|" + filter + "|" + initialPath);
        return openAnswer;
    }
    std::string RequestSaveFile(const std::string& title, const std::string& filter,
                                const std::string& initialPath) override {
        asked.push_back("save|" + title + "|" + filter + "|" + initialPath);
        return saveAnswer;
    }
    int RequestColor(int32_t& r, int32_t& g, int32_t& b) override {
        offeredRed = r, offeredGreen = g, offeredBlue = b;
        if (red < 0) return 0;
        r = red, g = green, b = blue;
        return 1;
    }
    void Notify(const std::string& text) override { notes.push_back(text); }
    int32_t AskSaveChanges(const std::string& name) override {
        asked.push_back("Save changes to " + name + "?");
        return saveChangesAnswer;
    }
    int32_t AskReplace(const std::string& file) override {
        asked.push_back("Replace " + file + "?");
        return replaceAnswer;
    }
};

/// The game's window with its requesters answered by a script.
class ScriptedWindow : public GameWindow {
  protected:
    void SetUp() override {
        GameWindow::SetUp();
        auto owned = std::make_unique<ScriptedRequesters>();
        script = owned.get();
        shell->SetRequesters(std::move(owned));
    }

    ScriptedRequesters* script = nullptr;
};

}  // namespace rundel::test
