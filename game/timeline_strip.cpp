#include "game/timeline_strip.h"

#include <algorithm>
#include <cstdio>

#include "game/game_state.h"
#include "game/render_scene.h"
#include "game/simulation.h"
#include "game/stroke_text.h"
#include "game/toolbar_commands.h"
#include "platform/draw.h"

namespace rundel {

namespace gfx = kinemo::gfx;

namespace {

// Logical pixels (times the canvas's scale): the strip's distance from the canvas's edges (more
// on the right, where the logo is), its height, the bar's inset in it and the size of the time's
// glyph unit.
constexpr float kMargin = 12, kLogoRoom = 110, kHeight = 30, kInset = 8, kTextUnit = 1.5f;
// Room on the strip's right for the time, in glyphs: "000.00 / 000.00 S".
constexpr int kTimeGlyphs = 18;

float Scale() {
    return Game().canvasScale;
}

float TextRoom() {
    return kTimeGlyphs * kGlyphAdvance * kTextUnit * Scale();
}

// The bar inside the strip where steps lie, in pixels.
void BarSpan(const StripBox& box, float& left, float& right) {
    left = box.x + kInset * Scale();
    right = std::max(left + 1, box.x + box.width - kInset * Scale() - TextRoom());
}

// The run's span on the bar: at least one step, so that a run of one step has a length.
void RunSpan(int32_t& first, int32_t& last) {
    first = Game().timeline.FirstStep();
    last = std::max(Game().timeline.LastStep(), first + 1);
}

std::string Seconds(int32_t step) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", StepsToSeconds(step));
    return text;
}

}  // namespace

StripBox TimelineStripBox(float width, float height) {
    const float scale = Scale();
    StripBox box;
    box.x = kMargin * scale;
    box.height = kHeight * scale;
    box.y = height - (kMargin + kHeight) * scale;
    box.width = std::max(0.0f, width - (kMargin + kLogoRoom) * scale);
    return box;
}

namespace {

// The strip's box on the canvas the last frame was drawn on.
StripBox StripOnCanvas() {
    return TimelineStripBox(static_cast<float>(gfx::GraphicsWidth()),
                            static_cast<float>(gfx::GraphicsHeight()));
}

}  // namespace

bool TimelineShown() {
    return Game().run.started && !Game().timeline.Empty();
}

int32_t StepAtStripX(float x) {
    const StripBox box = StripOnCanvas();
    float left, right;
    BarSpan(box, left, right);
    int32_t first, last;
    RunSpan(first, last);
    const float along = std::clamp((x - left) / (right - left), 0.0f, 1.0f);
    const int32_t step = first + static_cast<int32_t>(along * static_cast<float>(last - first) + 0.5f);
    return std::min(step, Game().timeline.LastStep());
}

int32_t SeekTimeline(int32_t step) {
    if (playing || !TimelineShown()) return Game().run.steps;
    const int32_t reached = Game().timeline.Seek(step);
    RenderScene();
    return reached;
}

int32_t StepTimeline(int32_t steps) {
    GameState& game = Game();
    if (playing || !TimelineShown()) return game.run.steps;
    if (steps < 0) return SeekTimeline(game.run.steps + steps);
    game.timeline.CheckLines();
    for (int32_t i = 0; i < steps; ++i) {
        StepGame();
        game.timeline.Stepped();
    }
    RenderScene();
    return game.run.steps;
}

int StripMouseDown(float x, float y) {
    if (!TimelineShown()) return 0;
    const StripBox box = StripOnCanvas();
    if (!box.Contains(x, y)) return 0;
    if (playing) Pause();
    Game().seeking = 1;
    SeekTimeline(StepAtStripX(x));
    return 1;
}

void StripMouseMove(float x) {
    if (!Game().seeking) return;
    const int32_t step = StepAtStripX(x);
    if (step != Game().run.steps) SeekTimeline(step);
}

void DrawTimelineStrip() {
    if (!TimelineShown()) return;
    const StripBox box = StripOnCanvas();
    const float scale = Scale();
    if (box.width <= TextRoom() + 2 * kInset * scale) return;
    const gfx::SavedState saved = gfx::SavedState::Current();
    const float lineWidth = gfx::GetLineWidth();
    DrawTextPlate(box.x, box.y, box.width, box.height);

    float left, right;
    BarSpan(box, left, right);
    int32_t first, last;
    RunSpan(first, last);
    const auto xOf = [&](int32_t step) {
        return left + (right - left) * static_cast<float>(step - first) / static_cast<float>(last - first);
    };
    const float middle = box.y + box.height / 2;
    // The run so far, the part before the sled darker.
    gfx::SetColor(40, 40, 48);
    gfx::SetAlpha(0.25f);
    gfx::DrawRect(left, middle - 2 * scale, right - left, 4 * scale);
    const int32_t at = Game().run.steps;
    gfx::SetAlpha(0.8f);
    gfx::DrawRect(left, middle - 2 * scale, xOf(at) - left, 4 * scale);
    // The flag, where it falls inside the run.
    if (Game().flag && Game().flag->run.steps >= first && Game().flag->run.steps <= last) {
        gfx::SetColor(200, 40, 40);
        gfx::DrawRect(xOf(Game().flag->run.steps) - scale, box.y + 4 * scale, 2 * scale,
                      box.height - 8 * scale);
    }
    // The knob.
    gfx::SetColor(40, 40, 48);
    gfx::SetAlpha(1);
    gfx::DrawRect(xOf(at) - 3 * scale, box.y + 5 * scale, 6 * scale, box.height - 10 * scale);

    gfx::SetLineWidth(1.25f * scale);
    const std::string time = Seconds(at) + " / " + Seconds(Game().timeline.LastStep()) + " S";
    DrawStrokeText(right + kInset * scale, middle - kGlyphHeight * kTextUnit * scale / 2, time,
                   kTextUnit * scale);

    gfx::SetLineWidth(lineWidth);
    saved.Restore();
}

}  // namespace rundel
