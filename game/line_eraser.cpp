#include "game/line_eraser.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/edit_view.h"
#include "game/game_state.h"
#include "game/render_scene.h"
#include "physics/core/physics.h"
#include "platform/draw.h"

namespace rundel {

namespace gfx = kinemo::gfx;
using kinemo::TPhysics;

namespace {

// How near the pointer must come to a line to take it, in pixels beyond the line's half width:
// a thin line is hard to hit exactly.
constexpr float kReachPixels = 6;

// How the line under the eraser is marked: a wide red stroke over it.
constexpr int kHighlightRed = 230, kHighlightGreen = 40, kHighlightBlue = 40;
constexpr float kHighlightAlpha = 0.8f;
constexpr float kHighlightWiderPixels = 4;

// The squared distance from (px, py) to the segment from (ax, ay) to (bx, by).
float SquaredDistanceToSegment(float px, float py, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    const float length2 = dx * dx + dy * dy;
    float t = length2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / length2 : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    const float ex = ax + t * dx - px, ey = ay + t * dy - py;
    return ex * ex + ey * ey;
}

// The squared distance from world point (px, py) to the line's edges in world units; infinite
// for a line without an edge. Closed styles have the edge back to the first vertex too.
float SquaredDistanceToLine(const kinemo::TZone& line, float px, float py) {
    const std::vector<float>& a = line.area;
    const size_t n = a.size() / 2;
    float best = std::numeric_limits<float>::infinity();
    for (size_t i = 1; i <= n; ++i) {
        if (i == n && (line.style == kinemo::TZone::LINE || n < 3)) break;
        const size_t j = i % n;
        best = std::min(best, SquaredDistanceToSegment(px, py, line.offsetX + a[2 * (i - 1)],
                                                       line.offsetY + a[2 * (i - 1) + 1],
                                                       line.offsetX + a[2 * j], line.offsetY + a[2 * j + 1]));
    }
    return best;
}

// The line the eraser would take now: none outside play or while the eraser is not held.
kinemo::ZonePtr LineUnderEraser() {
    if (!eraser || playing) return nullptr;
    const int32_t index = LineAt(Game().pointerX, Game().pointerY);
    return index >= 0 ? lines[static_cast<size_t>(index)] : nullptr;
}

// Highlights the line under the eraser; the frame is drawn when that is another line.
void UpdateHighlight() {
    kinemo::ZonePtr now = LineUnderEraser();
    if (now == Game().eraserLine) return;
    Game().eraserLine = std::move(now);
    RenderScene();
}

// Removes lines[index] whole and remembers it for Undo.
void RemoveLine(size_t index) {
    const kinemo::ZonePtr line = lines[index];
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(index));
    // It leaves the zone registry and stops colliding; putting it back takes the slot it gave up.
    if (line) line->Free();
    Game().removedLines.push_back(RemovedLine{line, index, lines.size()});
    linesChanged = 1;
}

}  // namespace

int32_t LineAt(float x, float y) {
    const float zoom = CanvasZoom();
    if (!(zoom > 0)) return -1;
    const float wx = TPhysics::SimX(x, y), wy = TPhysics::SimY(x, y);
    // Lines are drawn 4 x zoom pixels wide; the reach is in logical pixels, as a finger sees it.
    const float reach = (2 * zoom + kReachPixels * Game().canvasScale) / zoom;
    float best = reach * reach;
    int32_t found = -1;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i]) continue;
        const float d = SquaredDistanceToLine(*lines[i], wx, wy);
        // Newer lines are drawn over older ones: on a tie the newer one is taken.
        if (d <= best) {
            best = d;
            found = static_cast<int32_t>(i);
        }
    }
    return found;
}

void SetEraser(int32_t held) {
    eraser = held ? 1 : 0;
    UpdateHighlight();
}

void EraserFollows(float x, float y) {
    Game().pointerX = x;
    Game().pointerY = y;
    if (eraser || Game().eraserLine) UpdateHighlight();
}

int EraseLineAt(float x, float y) {
    if (playing) return 0;
    const int32_t index = LineAt(x, y);
    if (index < 0) return 0;
    // A new edit: what Undo took before cannot be given back over it.
    Game().redoHistory.clear();
    RemoveLine(static_cast<size_t>(index));
    Game().eraserLine = LineUnderEraser();
    RenderScene();
    return 1;
}

int PutBackErasedLine() {
    std::vector<RemovedLine>& removed = Game().removedLines;
    // Lines drawn after the removal are taken back first: only once the lines are as the
    // removal left them is it the newest edit.
    if (removed.empty() || removed.back().linesAfter != lines.size()) return 0;
    RemovedLine last = std::move(removed.back());
    removed.pop_back();
    if (last.index > lines.size()) return 0;
    // Registry slots are given out last-in first-out, and every later edit was taken back in
    // reverse, so the line gets the very slot it gave up.
    if (last.line) last.line->Activate();
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(last.index), last.line);
    Game().redoHistory.push_back(TakenBack{last.line, false, 0, 0, static_cast<int32_t>(last.index)});
    linesChanged = 1;
    Game().eraserLine = LineUnderEraser();
    RenderScene();
    return 1;
}

int EraseAgain(const kinemo::ZonePtr& line, size_t index) {
    if (index >= lines.size() || lines[index] != line) return 0;
    RemoveLine(index);
    Game().eraserLine = LineUnderEraser();
    RenderScene();
    return 1;
}

void ForgetErasedLines() {
    Game().removedLines.clear();
    Game().eraserLine.reset();
}

void DrawEraserHighlight() {
    const kinemo::ZonePtr& line = Game().eraserLine;
    // The highlight may outlive its line by an edit that did not look at the pointer again.
    if (!line || playing || std::find(lines.begin(), lines.end(), line) == lines.end()) return;
    const gfx::SavedState saved = gfx::SavedState::Current();
    const float width = gfx::GetLineWidth();
    gfx::SetColor(kHighlightRed, kHighlightGreen, kHighlightBlue);
    gfx::SetAlpha(kHighlightAlpha);
    gfx::SetBlend(gfx::BLEND_ALPHA);
    gfx::SetLineWidth(4 * CanvasZoom() + kHighlightWiderPixels * Game().canvasScale);
    const std::vector<float>& a = line->area;
    const size_t n = a.size() / 2;
    for (size_t i = 1; i < n; ++i) {
        const float ax = line->offsetX + a[2 * (i - 1)], ay = line->offsetY + a[2 * (i - 1) + 1];
        const float bx = line->offsetX + a[2 * i], by = line->offsetY + a[2 * i + 1];
        gfx::DrawLine(TPhysics::ScreenX(ax, ay), TPhysics::ScreenY(ax, ay), TPhysics::ScreenX(bx, by),
                      TPhysics::ScreenY(bx, by), i + 1 == n);
    }
    if (n == 1) {
        const float ax = line->offsetX + a[0], ay = line->offsetY + a[1];
        gfx::DrawLine(TPhysics::ScreenX(ax, ay), TPhysics::ScreenY(ax, ay), TPhysics::ScreenX(ax, ay),
                      TPhysics::ScreenY(ax, ay), 1);
    }
    gfx::SetLineWidth(width);
    saved.Restore();
}

}  // namespace rundel
