/*
 * Presses keys in the game's window and checks that they work through the toolbar's items, so that
 * a key does nothing while its item is disabled. The fixture readies the window for key presses
 * before a test body runs. One test compares the items' texts and tips, one disables and enables
 * the file items by hand, and the last lets editing, playing and pausing change what is enabled.
 * That last test is a single sequence: its steps rely on the line, undo history and play state
 * left by those before.
 */
#include <QKeySequence>
#include <QSignalSpy>
#include <string>
#include <vector>

#include "game/render_scene.h"
#include "game/sled.h"
#include "game/toolbar_commands.h"
#include "tests/game/game_fixture.h"

namespace rundel::test {
namespace {

class Shortcuts : public GameWindow {
  protected:
    void SetUp() override {
        GameWindow::SetUp();
        ActivateForKeys();
    }
};

TEST_F(Shortcuts, TipsNameTheKeysAndTheItemsKeepTheirBareText) {
    // Both lists go by toolbar position and must stay equally long, because the size check below
    // covers only the tips while the loop indexes both.
    const std::vector<std::string> texts = {
        "New",   "Open", "Save",        "Save As",    "",             "Undo",     "Select color",
        "",      "Return to start",     "Play",       "Pause",        "Help",     "",
        "Normal line", "Boost line",    "Scenery line", "",           "Set flag", "Ghost"};
    const std::vector<std::string> tips = {"New (Ctrl+N)",
                                           "Open (Ctrl+O)",
                                           "Save (Ctrl+S)",
                                           "Save As (Ctrl+Shift+S)",
                                           "",
                                           "Undo (Ctrl+Z)",
                                           "Select color",
                                           "",
                                           "Return to start (Home)",
                                           "Play (Space)",
                                           "Pause (Space)",
                                           "Help (F1)",
                                           "",
                                           "Normal line (N)",
                                           "Boost line (B)",
                                           "Scenery line (L)",
                                           "",
                                           "Set flag (K)",
                                           "Ghost (G)"};
    const auto& items = shell->ToolbarItems();
    // A fatal check, since a longer toolbar would make the loop read past the end of the lists.
    ASSERT_EQ(items.size(), tips.size());
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i]->text().toStdString(), texts[i]);
        EXPECT_EQ(items[i]->toolTip().toStdString(), tips[i]);
    }
}

TEST_F(Shortcuts, FileKeysTriggerTheirItemsOnlyWhileEnabled) {
    struct Binding {
        int32_t item;
        QKeySequence key;
    };
    for (const Binding& b : {Binding{ITEM_NEW, QKeySequence(Qt::CTRL | Qt::Key_N)},
                             Binding{ITEM_OPEN, QKeySequence(Qt::CTRL | Qt::Key_O)},
                             Binding{ITEM_SAVE, QKeySequence(Qt::CTRL | Qt::Key_S)},
                             Binding{ITEM_SAVE_AS, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}}) {
        SCOPED_TRACE(b.item);
        QAction* item = shell->ToolbarItems()[static_cast<size_t>(b.item)];
        // A new spy for each item starts at 0, so the count of 1 expected later comes from the
        // enabled press alone.
        QSignalSpy triggered(item, &QAction::triggered);
        item->setEnabled(false);
        QTest::keySequence(shell->Canvas(), b.key);
        EXPECT_EQ(triggered.count(), 0);
        item->setEnabled(true);
        // Only New is pressed for real: the others would open a requester.
        if (b.item == ITEM_NEW) {
            QTest::keySequence(shell->Canvas(), b.key);
            EXPECT_EQ(triggered.count(), 1);
        } else {
            // Checks that the key is bound to the item without pressing it.
            EXPECT_TRUE(item->shortcuts().contains(b.key));
        }
    }
}

TEST_F(Shortcuts, SpaceHomeUndoAndRedoActOnlyWhenTheirItemIsEnabled) {
    DrawLine(0, 60, 100, 60);
    // Kept so that the line can still be examined and recognised once Undo has emptied the list.
    const kinemo::ZonePtr line = lines.back();
    ASSERT_EQ(line->VertCount(), 3);
    // Comparing against this body tells whether the sled was reset, as a reset puts a new body in
    // its place.
    const kinemo::AdvBodyPtr body = sled->ab;

    Key(Qt::Key_Home);  // editing: Return to start is disabled
    EXPECT_EQ(sled->ab, body);

    Key(Qt::Key_Space);
    ASSERT_EQ(playing, 1);
    Key(Qt::Key_Z, Qt::ControlModifier);  // no Undo while playing
    EXPECT_EQ(line->VertCount(), 3);

    Key(Qt::Key_Space);
    ASSERT_EQ(playing, 0);
    // Counting from 0, the single 0 is at position 10, which is Pause in the toolbar; Return to
    // start, at 8, is now enabled.
    EXPECT_EQ(EnabledItems(), "1111111111011111111");  // paused, not back at the start
    EXPECT_EQ(sled->ab, body);

    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(line->VertCount(), 2);
    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(line->VertCount(), 3);
    Key(Qt::Key_Z, Qt::ControlModifier);
    // The second Undo in a row goes from 2 vertices to no line at all.
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(lines.empty());

    // Redo follows Undo's item: nothing comes back while playing.
    Key(Qt::Key_Space);
    ASSERT_EQ(playing, 1);
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(lines.empty());
    Key(Qt::Key_Home);  // playing: back to the start with a fresh sled
    EXPECT_EQ(playing, 0);
    EXPECT_NE(sled->ab, body);
    Key(Qt::Key_Y, Qt::ControlModifier);
    // Two Redos mirror the two Undos: the same line object returns with its 3 vertices, so the
    // history outlasted the run and the reset.
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(lines, std::vector<kinemo::ZonePtr>{line});
    EXPECT_EQ(line->VertCount(), 3);
}

}  // namespace
}  // namespace rundel::test
