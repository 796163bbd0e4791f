#include "game/canvas_hint.h"

#include <algorithm>

#include "game/game_state.h"
#include "game/stroke_text.h"
#include "platform/draw.h"

namespace rundel {

namespace gfx = kinemo::gfx;

namespace {

constexpr float kUnit = 2;            // logical pixels per grid unit, as the read-out's figures
constexpr float kPadding = 8;         // logical pixels between the plate's edge and the words
constexpr float kWidestShare = 0.9f;  // the share of the canvas the words may take across

}  // namespace

bool CanvasHintShown() {
    return lines.empty() && !playing && !Game().run.started;
}

HintPlate CanvasHintPlate(float width, float height, float scale) {
    HintPlate plate;
    const float textUnits = StrokeTextWidth(kCanvasHint, 1);
    plate.unit = std::max(0.0f, std::min(kUnit * scale, kWidestShare * width / textUnits));
    const float padding = kPadding * scale;
    plate.width = textUnits * plate.unit + 2 * padding;
    // The tails of g and p and the comma hang below the letters: the plate holds them too.
    plate.height = (kGlyphHeight + kGlyphDescent) * plate.unit + 2 * padding;
    plate.x = (width - plate.width) / 2;
    plate.y = height / 4 - plate.height / 2;
    return plate;
}

void DrawCanvasHint() {
    if (!CanvasHintShown()) return;
    const float scale = Game().canvasScale;
    const HintPlate plate = CanvasHintPlate(static_cast<float>(gfx::GraphicsWidth()),
                                            static_cast<float>(gfx::GraphicsHeight()), scale);
    if (!(plate.unit > 0)) return;

    const gfx::SavedState saved = gfx::SavedState::Current();
    const float lineWidth = gfx::GetLineWidth();
    DrawTextPlate(plate.x, plate.y, plate.width, plate.height);
    gfx::SetLineWidth(1.5f * scale);
    const float padding = kPadding * scale;
    DrawStrokeText(plate.x + padding, plate.y + padding, kCanvasHint, plate.unit);

    gfx::SetLineWidth(lineWidth);
    saved.Restore();
}

}  // namespace rundel
