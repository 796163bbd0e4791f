#include "game/qt/shortcuts.h"

#include <QAction>
#include <QWidget>
#include <functional>
#include <utility>

#include "game/edit_view.h"
#include "game/export_run.h"
#include "game/follow_camera.h"
#include "game/game_state.h"
#include "game/help_text.h"
#include "game/line_editing.h"
#include "game/play_speed.h"
#include "game/run_flag.h"
#include "game/swept_contacts.h"
#include "game/timeline_strip.h"
#include "game/toolbar_commands.h"

namespace rundel::qt {

namespace {

// The keys of a command: the documented ones first (the tool tip names the first), then whatever
// else the platform's standard binding adds.
QList<QKeySequence> CommandKeys(QList<QKeySequence> documented, QKeySequence::StandardKey standard) {
    for (const QKeySequence& key : QKeySequence::keyBindings(standard))
        if (!documented.contains(key)) documented << key;
    return documented;
}

void NameKeyInTip(QAction* item, const QKeySequence& key) {
    item->setToolTip(item->text() + " (" + key.toString(QKeySequence::NativeText) + ")");
}

// A key on the item itself: Qt delivers it only while the item is enabled.
void BindItem(QAction* item, const QList<QKeySequence>& keys) {
    item->setShortcuts(keys);
    NameKeyInTip(item, keys.first());
}

}  // namespace

void BindShortcuts(QWidget* window, const std::vector<QAction*>& items) {
    if (!window || items.size() < static_cast<size_t>(kToolbarItemCount)) return;
    auto item = [&items](ToolbarItem index) { return items[static_cast<size_t>(index)]; };

    BindItem(item(ITEM_NEW), CommandKeys({QKeySequence(Qt::CTRL | Qt::Key_N)}, QKeySequence::New));
    BindItem(item(ITEM_OPEN), CommandKeys({QKeySequence(Qt::CTRL | Qt::Key_O)}, QKeySequence::Open));
    BindItem(item(ITEM_SAVE), CommandKeys({QKeySequence(Qt::CTRL | Qt::Key_S)}, QKeySequence::Save));
    BindItem(item(ITEM_SAVE_AS),
             CommandKeys({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}, QKeySequence::SaveAs));
    BindItem(item(ITEM_UNDO), CommandKeys({QKeySequence(Qt::CTRL | Qt::Key_Z)}, QKeySequence::Undo));
    BindItem(item(ITEM_RETURN_TO_START), {QKeySequence(Qt::Key_Home)});
    // A held key repeats; starting over or switching play at every repeat is never meant.
    item(ITEM_RETURN_TO_START)->setAutoRepeat(false);

    // One key for two items: pausing while playing, playing otherwise. Triggering a disabled
    // item does nothing, so Space is dead while both are disabled.
    const QKeySequence space(Qt::Key_Space);
    NameKeyInTip(item(ITEM_PLAY), space);
    NameKeyInTip(item(ITEM_PAUSE), space);
    auto* playOrPause = new QAction(window);
    playOrPause->setShortcut(space);
    playOrPause->setAutoRepeat(false);
    QObject::connect(
        playOrPause, &QAction::triggered, window,
        [play = item(ITEM_PLAY), pause = item(ITEM_PAUSE)] { (playing ? pause : play)->trigger(); });
    window->addAction(playOrPause);

    // Redo has no item of its own; it is allowed exactly when Undo is.
    QAction* undo = item(ITEM_UNDO);
    auto* redo = new QAction(window);
    redo->setShortcuts(
        CommandKeys({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
                    QKeySequence::Redo));
    redo->setEnabled(undo->isEnabled());
    QObject::connect(undo, &QAction::enabledChanged, redo, &QAction::setEnabled);
    QObject::connect(redo, &QAction::triggered, window, [] { Redo(); });
    window->addAction(redo);

    // Keys of the game's own that no item carries: the core decides when they act.
    const auto bindKey = [window](const QKeySequence& key, void (*command)()) {
        auto* action = new QAction(window);
        action->setShortcut(key);
        action->setAutoRepeat(false);
        QObject::connect(action, &QAction::triggered, window, command);
        window->addAction(action);
    };
    bindKey(QKeySequence(Qt::Key_F), &FitLines);
    bindKey(QKeySequence(Qt::Key_F1), &ShowHelp);
    // Slow motion in any mode: 1 full speed, 2 half, 3 quarter.
    for (const auto& [key, divisor] :
         {std::pair{Qt::Key_1, 1}, std::pair{Qt::Key_2, 2}, std::pair{Qt::Key_3, 4}}) {
        auto* speed = new QAction(window);
        speed->setShortcut(QKeySequence(key));
        speed->setAutoRepeat(false);
        QObject::connect(speed, &QAction::triggered, window, [divisor] { SetPlaySpeed(divisor); });
        window->addAction(speed);
    }
    // Along the run while paused: . and , one step forward and back, with Shift (on most layouts
    // > and <) one second; held down, they move on at the key's repeat rate.
    const auto bindStep = [window](const QList<QKeySequence>& keys, int32_t steps) {
        auto* step = new QAction(window);
        step->setShortcuts(keys);
        QObject::connect(step, &QAction::triggered, window, [steps] { StepTimeline(steps); });
        window->addAction(step);
    };
    bindStep({QKeySequence(Qt::Key_Period)}, 1);
    bindStep({QKeySequence(Qt::Key_Comma)}, -1);
    bindStep({QKeySequence(Qt::SHIFT | Qt::Key_Period), QKeySequence(Qt::Key_Greater)}, kStepsPerSecondKey);
    bindStep({QKeySequence(Qt::SHIFT | Qt::Key_Comma), QKeySequence(Qt::Key_Less)}, -kStepsPerSecondKey);
    // Line kinds, the flag (Set flag works only during a run, as its item) and the ghost.
    for (const auto& [index, key] :
         {std::pair{ITEM_NORMAL_LINE, Qt::Key_N}, std::pair{ITEM_BOOST_LINE, Qt::Key_B},
          std::pair{ITEM_SCENERY_LINE, Qt::Key_L}, std::pair{ITEM_SET_FLAG, Qt::Key_K},
          std::pair{ITEM_GHOST, Qt::Key_G}}) {
        BindItem(item(index), {QKeySequence(key)});
        item(index)->setAutoRepeat(false);
    }
    bindKey(QKeySequence(Qt::SHIFT | Qt::Key_K), [] { RemoveFlag(); });
    bindKey(QKeySequence(Qt::CTRL | Qt::Key_E), [] { ExportRun(); });
    bindKey(QKeySequence(Qt::Key_T), &ToggleSweptContacts);

    // The view from the keyboard, the camera's choice, the whole screen, and F1 named on Help.
    NameKeyInTip(item(ITEM_HELP), QKeySequence(Qt::Key_F1));
    // Held down, these go on at the key's repeat rate, as a held wheel would.
    const auto bindRepeating = [window](const QList<QKeySequence>& keys, std::function<void()> command) {
        auto* action = new QAction(window);
        action->setShortcuts(keys);
        QObject::connect(action, &QAction::triggered, window, std::move(command));
        window->addAction(action);
    };
    bindRepeating({QKeySequence(Qt::Key_Left)}, [] { PanView(-1, 0); });
    bindRepeating({QKeySequence(Qt::Key_Right)}, [] { PanView(1, 0); });
    bindRepeating({QKeySequence(Qt::Key_Up)}, [] { PanView(0, -1); });
    bindRepeating({QKeySequence(Qt::Key_Down)}, [] { PanView(0, 1); });
    // + is Shift and = on many keyboards: = zooms in too. The keypad's + and - match these as
    // well (Qt tries a key without the keypad when nothing is bound to it on the keypad); binding
    // both would make every keypad press ambiguous, which triggers nothing.
    bindRepeating({QKeySequence(Qt::Key_Plus), QKeySequence(Qt::Key_Equal)}, [] { ZoomAtCentre(1); });
    bindRepeating({QKeySequence(Qt::Key_Minus)}, [] { ZoomAtCentre(-1); });
    bindKey(QKeySequence(Qt::Key_C), &ToggleFollowRider);
    // Full screen is the window's own affair; leaving it keeps the state it had before (maximised).
    auto* fullScreen = new QAction(window);
    fullScreen->setShortcut(QKeySequence(Qt::Key_F11));
    fullScreen->setAutoRepeat(false);
    QObject::connect(fullScreen, &QAction::triggered, window,
                     [window] { window->setWindowState(window->windowState() ^ Qt::WindowFullScreen); });
    window->addAction(fullScreen);
    auto* leaveFullScreen = new QAction(window);
    leaveFullScreen->setShortcut(QKeySequence(Qt::Key_Escape));
    leaveFullScreen->setAutoRepeat(false);
    QObject::connect(leaveFullScreen, &QAction::triggered, window, [window] {
        if (window->isFullScreen()) window->setWindowState(window->windowState() & ~Qt::WindowFullScreen);
    });
    window->addAction(leaveFullScreen);
}

}  // namespace rundel::qt
