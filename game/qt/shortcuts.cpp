#include "game/qt/shortcuts.h"

#include <QAction>
#include <QWidget>

#include "game/export_run.h"
#include "game/game_state.h"
#include "game/line_editing.h"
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
    if (!window || items.size() <= ITEM_PAUSE) return;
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

    // Saving the run as an animation; the core ignores it while playing.
    auto* exportRun = new QAction(window);
    exportRun->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    exportRun->setAutoRepeat(false);
    QObject::connect(exportRun, &QAction::triggered, window, [] { ExportRun(); });
    window->addAction(exportRun);
}

}  // namespace rundel::qt
