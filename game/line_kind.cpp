#include "game/line_kind.h"

#include <cmath>
#include <cstddef>

#include "game/drawn_line.h"
#include "physics/core/mass.h"
#include "physics/core/physics.h"
#include "platform/draw.h"

namespace rundel {

namespace gfx = kinemo::gfx;
using kinemo::TPhysics;
using kinemo::TZone;

namespace {

// The marks that tell the kinds apart, in world units, so they keep their size against the line
// as the view zooms: arrow heads every 40 units of a boost line, 6 long and 8 wide; dashes of
// 14 with gaps of 8 on a scenery line.
constexpr float kArrowSpacing = 40;
constexpr float kArrowLength = 6;
constexpr float kArrowHalfWidth = 4;
constexpr float kDashLength = 14;
constexpr float kDashGap = 8;

// Current channel times the zone's factor, as TZone::Draw colours its outline.
int Modulate(int channel, float factor) {
    const float v = static_cast<float>(channel) * factor;
    if (!(v > 0)) return 0;
    if (v >= 255) return 255;
    return static_cast<int>(v);
}

// Sets the drawing state to the line's look (blend, colour and alpha times the current ones, no
// rotation or scale), as TZone::Draw does for its outline.
void UseLook(const TZone& line, const gfx::SavedState& saved) {
    gfx::SetBlend(line.blend);
    gfx::SetColor(Modulate(saved.red, line.red), Modulate(saved.green, line.green),
                  Modulate(saved.blue, line.blue));
    gfx::SetAlpha(saved.alpha * line.alpha);
    gfx::SetRotation(0);
    gfx::SetScale(1, 1);
}

// Calls visit(x0, y0, ux, uy, length) for every edge of the line of a length above 0, in drawing
// order: its first vertex in world units, its unit direction and its length.
template <class Visit>
void ForEachEdge(const TZone& line, Visit&& visit) {
    const size_t n = line.area.size() / 2;
    for (size_t i = 0; i + 1 < n; ++i) {
        const float dx = line.area[2 * i + 2] - line.area[2 * i],
                    dy = line.area[2 * i + 3] - line.area[2 * i + 1];
        const float length = std::hypot(dx, dy);
        if (!(length > 0) || !std::isfinite(length)) continue;
        visit(line.offsetX + line.area[2 * i], line.offsetY + line.area[2 * i + 1], dx / length, dy / length,
              length);
    }
}

void DrawArrows(const TZone& line) {
    // An arrow head every kArrowSpacing along the line, the first half a spacing from its start.
    float next = kArrowSpacing / 2, walked = 0;
    ForEachEdge(line, [&](float x0, float y0, float ux, float uy, float length) {
        for (; next <= walked + length; next += kArrowSpacing) {
            const float x = x0 + ux * (next - walked), y = y0 + uy * (next - walked);
            const float backX = x - ux * kArrowLength, backY = y - uy * kArrowLength;
            TPhysics::DrawLine(backX - uy * kArrowHalfWidth, backY + ux * kArrowHalfWidth, x, y);
            TPhysics::DrawLine(backX + uy * kArrowHalfWidth, backY - ux * kArrowHalfWidth, x, y);
        }
        walked += length;
    });
}

void DrawDashes(const TZone& line) {
    // Each dash starts at a mark and runs on to the end of its edge at most; a dash that a vertex
    // cuts short goes on along the next edge, as the pattern runs on around corners.
    float carry = 0;  // length of a dash still to draw from the start of the next edge
    float next = 0, walked = 0;
    ForEachEdge(line, [&](float x0, float y0, float ux, float uy, float length) {
        if (carry > 0) {
            const float run = std::fmin(carry, length);
            TPhysics::DrawLine(x0, y0, x0 + ux * run, y0 + uy * run);
            carry -= run;
        }
        for (; next < walked + length; next += kDashLength + kDashGap) {
            const float at = next - walked;
            const float run = std::fmin(kDashLength, length - at);
            TPhysics::DrawLine(x0 + ux * at, y0 + uy * at, x0 + ux * (at + run), y0 + uy * (at + run));
            carry = kDashLength - run;
        }
        walked += length;
    });
}

}  // namespace

LineKind KindOf(const TZone& line) {
    if (static_cast<kinemo::TZoneResponse>(line.ColResponse) == &BoostResponse) return LINE_BOOST;
    if (line.colGroup == 0) return LINE_SCENERY;
    return LINE_NORMAL;
}

void SetKind(TZone& line, int32_t kind) {
    if (kind < 0 || kind >= kLineKindCount) kind = LINE_NORMAL;
    if (kind == LINE_SCENERY)
        line.SetColGroup(0);
    else if (line.colGroup == 0)
        line.SetColGroup(kDrawnLineGroup);
    const kinemo::TZoneResponse response = kind == LINE_BOOST ? &BoostResponse : &TZone::ColDefault;
    if (static_cast<kinemo::TZoneResponse>(line.ColResponse) != response) line.ColResponse = response;
}

int BoostResponse(TZone& zone, kinemo::TMass& mass, float normalX, float normalY, float depth) {
    TZone::ColDefault(zone, mass, normalX, normalY, depth);
    // The edge nearest to the mass's centre is the one that pushed it.
    const size_t n = zone.area.size() / 2;
    const float px = mass.posX - zone.offsetX, py = mass.posY - zone.offsetY;
    float best = INFINITY, dirX = 0, dirY = 0;
    for (size_t i = 0; i + 1 < n; ++i) {
        const float ax = zone.area[2 * i], ay = zone.area[2 * i + 1];
        const float dx = zone.area[2 * i + 2] - ax, dy = zone.area[2 * i + 3] - ay;
        const float lengthSquared = dx * dx + dy * dy;
        if (!(lengthSquared > 0) || !std::isfinite(lengthSquared)) continue;
        float t = ((px - ax) * dx + (py - ay) * dy) / lengthSquared;
        t = std::fmax(0.0f, std::fmin(1.0f, t));
        const float ex = ax + dx * t - px, ey = ay + dy * t - py;
        const float distanceSquared = ex * ex + ey * ey;
        if (distanceSquared < best) {
            best = distanceSquared;
            const float length = std::sqrt(lengthSquared);
            dirX = dx / length;
            dirY = dy / length;
        }
    }
    // Verlet keeps speed as the step from the old position: moving that back adds speed.
    if (!mass.frozen) {
        mass.oldPosX -= dirX * kBoostPerContact;
        mass.oldPosY -= dirY * kBoostPerContact;
    }
    return 0;
}

void DrawLine(TZone& line) {
    const LineKind kind = KindOf(line);
    // The kinds show on open lines as the game draws them; anything else draws as it is.
    if (line.image || line.style != TZone::LINE) {
        line.Draw();
        return;
    }
    if (kind != LINE_SCENERY) line.Draw();
    if (kind == LINE_NORMAL) return;
    const gfx::SavedState saved = gfx::SavedState::Current();
    UseLook(line, saved);
    if (kind == LINE_BOOST)
        DrawArrows(line);
    else
        DrawDashes(line);
    saved.Restore();
}

}  // namespace rundel
