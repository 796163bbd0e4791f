#include "game/drawn_line.h"

#include "platform/draw.h"

namespace rundel {

namespace {

// A drawn line changes on every move, so its quadtree is kept to a single cell.
constexpr float kLineFriction = 0;
constexpr int32_t kLineTreeLevel = 1;
constexpr float kLineAlpha = 0.6f;

// A vertex is fixed only when the pointer is more than 10 world units from the last one.
constexpr float kMinPointSpacingSquared = 100;

}  // namespace

kinemo::ZonePtr CreateDrawnLine(std::vector<float> points, int32_t red, int32_t green, int32_t blue) {
    kinemo::ZonePtr line = kinemo::TZone::Create(std::move(points), kinemo::TZone::LINE, kLineFriction,
                                                 kDrawnLineGroup, kLineTreeLevel);
    if (!line) return line;
    // A zone made from coordinates keeps them as they are, while one read from a file (and every
    // vertex added or moved later) gets them through the zone's transform, which can differ in
    // the last bit. The line takes the transformed ones from the start, so that the canvas plays
    // the same once saved and opened again.
    line->UpdateArea();
    line->CalcQuadTree(kLineTreeLevel);
    line->SetColor(red, green, blue);
    line->SetAlpha(kLineAlpha);
    line->SetBlend(kinemo::gfx::BLEND_ALPHA);
    return line;
}

int FollowPointer(kinemo::TZone& line, float x, float y, float& lastX, float& lastY) {
    line.VertPosition(line.VertCount() - 1, x, y);
    const float dx = x - lastX, dy = y - lastY;
    if (!(dx * dx + dy * dy > kMinPointSpacingSquared)) return 0;
    line.VertAddLast(x, y);
    lastX = x;
    lastY = y;
    return 1;
}

}  // namespace rundel
