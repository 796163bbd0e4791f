#include "game/line_tiles.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/line_kind.h"
#include "game/render_scene.h"
#include "physics/core/physics.h"

namespace rundel {

namespace gfx = kinemo::gfx;
using kinemo::TBox;
using kinemo::TZone;

namespace {

bool Overlap(const TBox& a, const TBox& b) {
    return a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY;
}

// Everything DrawLine reads from the zone, hashed: two equal fingerprints draw the same.
class Fingerprint {
  public:
    void Add(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        Add(static_cast<uint64_t>(bits));
    }
    void Add(uint64_t v) { hash = (hash ^ v) * 0x100000001b3ull; }
    uint64_t hash = 0xcbf29ce484222325ull;
};

uint64_t FingerprintOf(const TZone& zone) {
    Fingerprint f;
    f.Add(static_cast<uint64_t>(zone.area.size()));
    for (const float v : zone.area) f.Add(v);
    for (const float v : {zone.offsetX, zone.offsetY, zone.angle, zone.scaleX, zone.scaleY, zone.red,
                          zone.green, zone.blue, zone.alpha, zone.imgScaleX, zone.imgScaleY})
        f.Add(v);
    f.Add(static_cast<uint64_t>(static_cast<uint32_t>(zone.style)));
    f.Add(static_cast<uint64_t>(static_cast<uint32_t>(zone.blend)));
    f.Add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(zone.image.get())));
    f.Add(static_cast<uint64_t>(KindOf(zone)));
    return f.hash;
}

}  // namespace

SnappedView::SnappedView() {
    kinemo::TPhysics* world = kinemo::currentWorld.get();
    if (!world) return;
    offsetX = world->drawOffsetX;
    offsetY = world->drawOffsetY;
    world->drawOffsetX = std::nearbyint(offsetX);
    world->drawOffsetY = std::nearbyint(offsetY);
}

SnappedView::~SnappedView() {
    kinemo::TPhysics* world = kinemo::currentWorld.get();
    if (!world) return;
    world->drawOffsetX = offsetX;
    world->drawOffsetY = offsetY;
}

LineTiles::LineTiles(int tileSize, size_t budget, size_t directBelow)
    : tileSize(tileSize > 0 ? tileSize : 1), budget(budget), directBelow(directBelow) {}

void LineTiles::Clear() {
    tiles.clear();
    records.clear();
    cachedCount = 0;
}

void LineTiles::DropTilesOver(const TBox& box) {
    std::erase_if(tiles, [this, &box](const Tile& tile) { return Overlap(box, TileBox(tile)); });
}

TBox LineTiles::TileBox(const Tile& tile) const {
    // With no rotation a world point lands drawScale x its coordinates from the world origin's
    // pixel, so tile (x, y) covers world [x, x + 1) x size / zoom, and likewise in y.
    const float unit = static_cast<float>(tileSize) / look.zoom;
    return {static_cast<float>(tile.x) * unit, static_cast<float>(tile.y) * unit,
            static_cast<float>(tile.x + 1) * unit, static_cast<float>(tile.y + 1) * unit};
}

void LineTiles::Sync(const std::vector<kinemo::ZonePtr>& lines, size_t cached) {
    // Lines are as wide as the line width in pixels at any zoom; a pixel more on each side covers
    // the last pixel and rounding, as for culling.
    const float margin = (look.lineWidth + 2) / look.zoom;
    const size_t common = std::min(records.size(), cached);
    for (size_t i = 0; i < cached; ++i) {
        LineRecord now;
        if (const TZone* zone = lines[i].get()) {
            now.zone = zone;
            now.fingerprint = FingerprintOf(*zone);
            now.drawn = kinemo::ZoneDrawnBounds(*zone, margin, now.box) != 0;
        }
        if (i < common) {
            LineRecord& was = records[i];
            if (was.zone == now.zone && was.fingerprint == now.fingerprint) continue;
            // The tiles where the line was and where it is now show something else.
            if (was.drawn) DropTilesOver(was.box);
            was = now;
        } else {
            records.push_back(now);
        }
        if (now.drawn) DropTilesOver(now.box);
    }
    for (size_t i = cached; i < records.size(); ++i) {
        if (records[i].drawn) DropTilesOver(records[i].box);
    }
    records.resize(cached);
}

bool LineTiles::Make(Tile& tile, const std::vector<kinemo::ZonePtr>& lines) {
    const TBox box = TileBox(tile);
    bool any = false;
    for (size_t i = 0; i < cachedCount && !any; ++i) any = records[i].drawn && Overlap(records[i].box, box);
    if (!any) {
        tile.target.reset();  // nothing to draw: an empty tile costs no memory
        return true;
    }
    if (!tile.target || !tile.target->Valid()) tile.target = gfx::CreateRenderTarget(tileSize, tileSize);
    if (!tile.target || !gfx::BeginRenderTarget(*tile.target)) return false;
    // The tile's corner stands where the world origin's pixel would, so every line lands in it
    // exactly as many whole pixels off as the tile is placed from the origin.
    kinemo::TPhysics& world = *kinemo::currentWorld;
    const float offsetX = world.drawOffsetX, offsetY = world.drawOffsetY;
    world.drawOffsetX = -static_cast<float>(tile.x) * static_cast<float>(tileSize);
    world.drawOffsetY = -static_cast<float>(tile.y) * static_cast<float>(tileSize);
    float originX, originY;
    gfx::GetOrigin(originX, originY);
    gfx::SetOrigin(0, 0);
    for (size_t i = 0; i < cachedCount; ++i) {
        if (records[i].drawn && Overlap(records[i].box, box)) DrawLine(*lines[i]);
    }
    gfx::EndRenderTarget();
    gfx::SetOrigin(originX, originY);
    world.drawOffsetX = offsetX;
    world.drawOffsetY = offsetY;
    ++made;
    return true;
}

void LineTiles::Evict(float centreX, float centreY) {
    const auto holds = [](const Tile& t) { return t.target != nullptr; };
    // Empty tiles cost no pixels but are bounded too, for a camera that travels far.
    while (static_cast<size_t>(std::count_if(tiles.begin(), tiles.end(), holds)) > budget ||
           tiles.size() > 4 * budget) {
        auto farthest = tiles.end();
        float farthestDistance = -1;
        for (auto it = tiles.begin(); it != tiles.end(); ++it) {
            if (it->lastFrame == frame) continue;  // in view
            const float dx = static_cast<float>(it->x) + 0.5f - centreX,
                        dy = static_cast<float>(it->y) + 0.5f - centreY;
            const float distance = dx * dx + dy * dy;
            if (distance > farthestDistance) {
                farthestDistance = distance;
                farthest = it;
            }
        }
        if (farthest == tiles.end()) return;  // the view itself needs more than the budget
        tiles.erase(farthest);
    }
}

void LineTiles::Draw(const std::vector<kinemo::ZonePtr>& lines) {
    SnappedView snapped;
    kinemo::TPhysics* world = kinemo::currentWorld.get();
    const float zoom = world ? world->drawScale : 0;
    if (!world || world->drawRot != 0 || !(zoom > 0) || !std::isfinite(zoom) || gfx::GraphicsWidth() <= 0 ||
        gfx::GraphicsHeight() <= 0) {
        DrawLines(lines, 0);
        return;
    }
    ++frame;
    Look now{zoom, gfx::GetLineWidth(), gfx::GetAlpha(), 0, 0, 0, gfx::GetBlend()};
    gfx::GetColor(now.red, now.green, now.blue);
    // Lines of another blend than alpha cannot be composited over the paper; they and all after
    // them (which may cover them) are drawn directly.
    size_t cached = 0;
    while (cached < lines.size() && (!lines[cached] || lines[cached]->blend == gfx::BLEND_ALPHA)) ++cached;
    if (!(now == look)) {
        Clear();
        look = now;
    }
    Sync(lines, cached);
    cachedCount = cached;

    // The tiles over the whole context, at whole pixels since the view is snapped.
    const float size = static_cast<float>(tileSize);
    const float originX = world->drawOffsetX, originY = world->drawOffsetY;
    float gx, gy;
    gfx::GetOrigin(gx, gy);
    if (directBelow > 0) {
        // Few segments in view (close to the sled, say) draw faster than the tiles composite; the
        // tiles are kept for a view that shows more.
        const float w = static_cast<float>(gfx::GraphicsWidth()),
                    h = static_cast<float>(gfx::GraphicsHeight());
        const TBox view{(-originX - gx) / zoom, (-originY - gy) / zoom, (w - originX - gx) / zoom,
                        (h - originY - gy) / zoom};
        size_t segments = 0;
        for (size_t i = 0; i < cached && segments < directBelow; ++i) {
            if (records[i].drawn && Overlap(records[i].box, view)) segments += lines[i]->area.size() / 2;
        }
        if (segments < directBelow) {
            DrawLines(lines, 0);
            return;
        }
    }
    const int x0 = static_cast<int>(std::floor((-originX - gx) / size));
    const int y0 = static_cast<int>(std::floor((-originY - gy) / size));
    const int x1 =
        static_cast<int>(std::floor((static_cast<float>(gfx::GraphicsWidth()) - 1 - originX - gx) / size));
    const int y1 =
        static_cast<int>(std::floor((static_cast<float>(gfx::GraphicsHeight()) - 1 - originY - gy) / size));
    bool ok = true;
    for (int ty = y0; ty <= y1 && ok; ++ty) {
        for (int tx = x0; tx <= x1 && ok; ++tx) {
            auto it = std::find_if(tiles.begin(), tiles.end(),
                                   [tx, ty](const Tile& t) { return t.x == tx && t.y == ty; });
            if (it == tiles.end()) {
                tiles.push_back(Tile{tx, ty, nullptr, 0});
                it = tiles.end() - 1;
                ok = Make(*it, lines);
            } else if (it->target && !it->target->Valid()) {
                ok = Make(*it, lines);  // its context was released
            }
            it->lastFrame = frame;
        }
    }
    if (!ok) {
        // No render targets here: the frame is drawn without tiles, as it always could be.
        Clear();
        DrawLines(lines, 0);
        return;
    }
    for (const Tile& tile : tiles) {
        if (tile.lastFrame == frame && tile.target)
            gfx::DrawRenderTarget(*tile.target, originX + static_cast<float>(tile.x) * size,
                                  originY + static_cast<float>(tile.y) * size);
    }
    DrawLines(lines, cached);
    Evict(static_cast<float>(x0 + x1 + 1) / 2, static_cast<float>(y0 + y1 + 1) / 2);
}

}  // namespace rundel
