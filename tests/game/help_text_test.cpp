// The help lists every mouse action and key in the words of the README's "How to play", and F1
// shows it in the game.

#include "game/help_text.h"

#include <QLabel>
#include <QTableWidget>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "game/qt/help_window.h"
#include "tests/game/game_fixture.h"

namespace rundel::test {
namespace {

// The "How to play" section of the README (the tests run in the source folder).
std::string HowToPlay() {
    std::ifstream file("README.md");
    std::stringstream text;
    text << file.rdbuf();
    const std::string readme = text.str();
    const size_t start = readme.find("## How to play");
    if (start == std::string::npos) return "";
    const size_t end = readme.find("\n## ", start + 1);
    return readme.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string Trim(const std::string& s) {
    const size_t first = s.find_first_not_of(' '), last = s.find_last_not_of(' ');
    return first == std::string::npos ? "" : s.substr(first, last - first + 1);
}

// The rows of the section's tables, as (first cell, second cell).
std::set<std::pair<std::string, std::string>> TableRows(const std::string& section) {
    std::set<std::pair<std::string, std::string>> rows;
    std::istringstream lines(section);
    const std::regex row(R"(^\s*\|([^|]*)\|([^|]*)\|\s*$)");
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_match(line, m, row)) rows.insert({Trim(m[1]), Trim(m[2])});
    }
    return rows;
}

// The text as read: no markdown marks, every run of white space one space.
std::string Plain(const std::string& markdown) {
    std::string text = std::regex_replace(markdown, std::regex(R"(\*\*|`)"), "");
    return std::regex_replace(text, std::regex(R"(\s+)"), " ");
}

TEST(HelpText, SaysWhatTheReadmeSaysInTheSameWords) {
    const std::string section = HowToPlay();
    ASSERT_FALSE(section.empty()) << "README.md has no \"How to play\"";
    std::set<std::pair<std::string, std::string>> readme = TableRows(section);
    readme.erase({"Mouse or key", "Does"});
    readme.erase({"---", "---"});
    std::set<std::pair<std::string, std::string>> help;
    for (const HelpRow& row : HelpRows()) help.insert({row.keys, row.action});
    // Both ways: no row of the help is missing from the README, and no key of the README from the help.
    EXPECT_EQ(help, readme);
    EXPECT_NE(Plain(section).find(CanvasPlaceText()), std::string::npos) << CanvasPlaceText();
    // The keys of every feature are there.
    for (const char* keys :
         {"Mouse wheel", "F", "F1", "Ctrl+E", "1, 2, 3", ". (period), , (comma)", "Home"}) {
        SCOPED_TRACE(keys);
        EXPECT_EQ(std::count_if(HelpRows().begin(), HelpRows().end(),
                                [keys](const HelpRow& row) { return row.keys == keys; }),
                  1);
    }
}

TEST_F(GameWindow, F1ShowsTheHelpWithEveryRowAndTheCanvasFolder) {
    ActivateForKeys();
    ASSERT_EQ(shell->Help(), nullptr);
    Key(Qt::Key_F1);
    qt::HelpWindow* help = shell->Help();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_FALSE(help->isModal());
    const QTableWidget* table = help->Table();
    ASSERT_EQ(static_cast<size_t>(table->rowCount()), HelpRows().size());
    for (size_t i = 0; i < HelpRows().size(); ++i) {
        const int row = static_cast<int>(i);
        EXPECT_EQ(table->item(row, 0)->text().toStdString(), HelpRows()[i].keys);
        EXPECT_EQ(table->item(row, 1)->text().toStdString(), HelpRows()[i].action);
    }
    const std::string note = help->Note()->text().toStdString();
    EXPECT_NE(note.find(CanvasPlaceText()), std::string::npos);
    EXPECT_NE(note.find(canvasFolder), std::string::npos);

    // The game goes on beside it; F1 again brings back the same window.
    help->hide();
    DrawLine(0, 60, 100, 60);
    EXPECT_EQ(lines.size(), 1u);
    ActivateForKeys();
    Key(Qt::Key_F1);
    EXPECT_EQ(shell->Help(), help);
    EXPECT_TRUE(help->isVisible());
}

}  // namespace
}  // namespace rundel::test
