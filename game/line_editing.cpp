#include "game/line_editing.h"

#include <vector>

#include "game/ask.h"
#include "game/drawn_line.h"
#include "game/game_state.h"
#include "game/line_eraser.h"
#include "game/line_kind.h"
#include "game/gui_host.h"
#include "game/render_scene.h"
#include "game/timeline_strip.h"
#include "game/toolbar_commands.h"
#include "physics/core/physics.h"

namespace rundel {

using kinemo::TPhysics;

namespace {

enum MouseButton : int32_t { BUTTON_LEFT = 1, BUTTON_RIGHT = 2 };

// What Redo can give back, the latest Undo last: the game state's history.
std::vector<TakenBack>& RedoHistory() {
    return Game().redoHistory;
}

}  // namespace

void MouseDown(int32_t button, float x, float y) {
    const float wx = TPhysics::SimX(x, y), wy = TPhysics::SimY(x, y);
    lastX = wx;
    lastY = wy;
    Game().pointerX = x;
    Game().pointerY = y;
    // The timeline's strip takes the left button, also while playing (it pauses the run).
    if (button == BUTTON_LEFT && !eraser && StripMouseDown(x, y)) return;
    if (playing) return;
    if (button == BUTTON_LEFT && eraser) {
        // The eraser's click never draws, also where there is no line to take.
        EraseLineAt(x, y);
    } else if (button == BUTTON_LEFT) {
        drawing = 1;
        currentLine = CreateDrawnLine({wx, wy, wx, wy}, lineRed, lineGreen, lineBlue);
        if (currentLine) SetKind(*currentLine, Game().lineKind);
        lines.push_back(currentLine);
        ClearRedo();
        linesChanged = 1;
        RenderScene();
    } else if (button == BUTTON_RIGHT) {
        panning = 1;
        panX = wx;
        panY = wy;
    }
}

void MouseMove(float x, float y, int32_t held) {
    // A drag whose button is no longer held lost its release (to a dialog, or outside the
    // window): it is over, and the move takes no part in it.
    if (!(held & HELD_LEFT)) drawing = Game().seeking = 0;
    if (!(held & HELD_RIGHT)) panning = 0;
    if (Game().seeking) {
        StripMouseMove(x);
        return;
    }
    const float wx = TPhysics::SimX(x, y), wy = TPhysics::SimY(x, y);
    if (drawing && currentLine) {
        // The line now differs from what Undo recorded, so nothing can be given back any more.
        ClearRedo();
        linesChanged = 1;
        // The moved end alone is drawn with the next frame.
        if (FollowPointer(*currentLine, wx, wy, lastX, lastY)) RenderScene();
    }
    if (panning) {
        // The frame is drawn around the new centre, which puts the grabbed point (panX, panY)
        // back under the pointer; the grab itself stays where it was.
        camX = camX - (wx - panX);
        camY = camY - (wy - panY);
        RenderScene();
    }
    EraserFollows(x, y);
}

void MouseUp(int32_t button) {
    if (button == BUTTON_LEFT) {
        drawing = 0;
        Game().seeking = 0;
        RenderScene();
    } else if (button == BUTTON_RIGHT) {
        panning = 0;
    }
}

void EndDrags() {
    drawing = 0;
    Game().seeking = 0;
    panning = 0;
}

void Undo() {
    // Undo during a stroke ends the stroke first, so that what remains of it cannot edit a line
    // that Undo took away.
    drawing = 0;
    if (PutBackErasedLine()) return;
    if (lines.empty()) return;
    TakenBack taken{lines.back()};
    if (taken.line && taken.line->VertCount() >= 3) {
        const int32_t last = taken.line->VertCount() - 1;
        taken.line->VertGetPosition(last, taken.x, taken.y);
        taken.line->VertRemoveLast();
    } else {
        // Two vertices are the least a line has: the line itself goes, and stops colliding.
        lines.pop_back();
        if (taken.line) taken.line->Free();
        taken.wholeLine = true;
    }
    RedoHistory().push_back(std::move(taken));
    linesChanged = 1;
    RenderScene();
}

void Redo() {
    std::vector<TakenBack>& history = RedoHistory();
    if (history.empty()) return;
    TakenBack taken = std::move(history.back());
    history.pop_back();
    if (taken.putBackAt >= 0) {
        // A line the eraser had removed: it goes again, from where Undo put it.
        if (!EraseAgain(taken.line, static_cast<size_t>(taken.putBackAt))) ClearRedo();
        return;
    }
    if (taken.wholeLine) {
        if (taken.line) taken.line->Activate();
        lines.push_back(std::move(taken.line));
    } else {
        // A vertex belongs to the newest line: Undo only ever takes from it, and giving back in
        // reverse order makes its line the newest again before its vertices return. Lines that
        // changed some other way make the rest of the history meaningless.
        if (lines.empty() || lines.back() != taken.line) {
            ClearRedo();
            return;
        }
        taken.line->VertAddLast(taken.x, taken.y);
    }
    linesChanged = 1;
    RenderScene();
}

void ChooseLineKind(int32_t kind) {
    if (kind < 0 || kind >= kLineKindCount) return;
    Game().lineKind = kind;
    ShowToolChoices();
    RenderScene();
}

void ClearRedo() {
    RedoHistory().clear();
}

void SelectColor() {
    // The requester leaves the colour alone when the user cancels.
    if (host) Ask().RequestColor(lineRed, lineGreen, lineBlue);
}

}  // namespace rundel
