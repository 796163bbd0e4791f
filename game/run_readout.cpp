/*
 * Turns the run's figures and the game's settings into short text lines and draws them on a plate.
 * ReadoutLines works only from its arguments, GameReadoutLines feeds it the game state and appends
 * further notices, and DrawRunReadout measures the result before drawing, because the plate must
 * be sized first and lie under the text. The lines are built anew at every draw, so nothing here
 * needs invalidating.
 */
#include "game/run_readout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/game_state.h"
#include "game/line_kind.h"
#include "game/stroke_text.h"
#include "platform/draw.h"

namespace rundel {

namespace gfx = kinemo::gfx;

namespace {

constexpr float kUnit = 2;         // pixels per glyph grid unit: 8 x 12 pixel characters
constexpr float kLineSpacing = 9;  // grid units from one line's top to the next
constexpr float kMargin = 8;       // pixels from the canvas's corner to the plate
constexpr float kPadding = 6;      // pixels between the plate's edge and the text

// The format must hold exactly one floating-point conversion; integer arguments widen to double. A
// value that is not finite prints as 0, and text beyond 63 characters is cut off.
std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, std::isfinite(value) ? value : 0.0);
    return text;
}

}  // namespace

std::vector<std::string> ReadoutLines(const RunRecord& run, const RunHistory& history,
                                      int32_t playSpeedDivisor) {
    std::vector<std::string> lines;
    if (run.started) {
        lines.push_back(Format("TIME %.2f S", StepsToSeconds(run.steps)));
        lines.push_back(Format("DISTANCE %.0f", run.distance));
        // Speed is kept per step, so 2.5 units in the last step reads "SPEED 150 /S".
        lines.push_back(Format("SPEED %.0f /S", static_cast<double>(run.speed) * kStepsPerSecond));
        // Step fields are -1 until the event happens, hence the test against 0; a crash at step 90
        // reads 1.50 S.
        if (run.crashStep >= 0) lines.push_back(Format("CRASHED AT %.2f S", StepsToSeconds(run.crashStep)));
        if (run.fellOffStep >= 0) lines.push_back("FELL OFF THE TRACK");
        if (history.runs > 0) lines.push_back(Format("BEST %.0f", history.best));
    } else if (history.runs > 0) {
        lines.push_back(Format("LAST RUN %.0f", history.last));
        lines.push_back(Format("BEST %.0f", history.best));
    }
    if (playSpeedDivisor != 1) lines.push_back(Format("SLOW MOTION 1/%.0f", playSpeedDivisor));
    return lines;
}

std::vector<std::string> GameReadoutLines() {
    const GameState& game = Game();
    std::vector<std::string> lines = ReadoutLines(game.run, game.runHistory, game.playSpeedDivisor);
    if (game.sweptContacts) lines.push_back("SWEPT CONTACTS");
    if (playing && game.run.steps < game.behindClockUntil) lines.push_back("BEHIND THE CLOCK");
    if (game.lineKind == LINE_BOOST) lines.push_back("DRAWING BOOST LINES");
    if (game.lineKind == LINE_SCENERY) lines.push_back("DRAWING SCENERY LINES");
    // The flag's moment carries its own step count, so 150 steps read "FLAG AT 2.50 S" whatever
    // the current run does.
    if (game.flag) lines.push_back(Format("FLAG AT %.2f S", StepsToSeconds(game.flag->run.steps)));
    if (!game.ghostShown && game.ghost.track.Count() > 0) lines.push_back("GHOST HIDDEN");
    if (game.followRider) lines.push_back("CAMERA ON THE RIDER");
    return lines;
}

void DrawRunReadout() {
    const GameState& game = Game();
    const std::vector<std::string> lines = GameReadoutLines();
    if (lines.empty()) return;

    // Sizes are logical pixels: the canvas's scale makes them as large on every display.
    const float scale = game.canvasScale;
    const float unit = kUnit * scale, margin = kMargin * scale, padding = kPadding * scale;
    const gfx::SavedState saved = gfx::SavedState::Current();
    const float lineWidth = gfx::GetLineWidth();
    float widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, StrokeTextWidth(line, unit));
    // Spacing runs from top to top, so the last line adds only its glyph height: three lines at
    // scale 1 take 2 * 9 * 2 = 36 pixels plus one glyph.
    const float height = ((static_cast<float>(lines.size()) - 1) * kLineSpacing + kGlyphHeight) * unit;

    DrawTextPlate(margin, margin, widest + 2 * padding, height + 2 * padding);
    gfx::SetLineWidth(1.5f * scale);
    float top = margin + padding;
    for (const std::string& line : lines) {
        DrawStrokeText(margin + padding, top, line, unit);
        top += kLineSpacing * unit;
    }

    // The line width is put back separately from the saved state, so later drawing keeps the width
    // it had set.
    gfx::SetLineWidth(lineWidth);
    saved.Restore();
}

}  // namespace rundel
