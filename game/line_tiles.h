#pragma once
// The lines' picture kept in tiles. Lines do not change while the sled plays and change one at
// a time while the user draws, so drawing all of them every frame is wasted work: their picture
// is cut into square tiles fixed to the world at the current zoom, each made once by drawing the
// lines that cross it into an offscreen target, and composited onto the frame as the view moves.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "physics/zones/zone.h"
#include "physics/zones/zone_bounds.h"
#include "platform/draw.h"

namespace rundel {

/// Moves the view's world origin to the nearest whole pixel for as long as it lives, and back
/// afterwards. Lines are drawn so, from tiles or not, because a tile is placed at whole pixels:
/// drawn at a fractional offset it would have to be resampled, and drawn anew for every fraction
/// the moving camera passes through. The lines thus stand up to half a pixel away from where the
/// unsnapped view would put them; the paper and the sled are drawn with the view as it is.
class SnappedView {
  public:
    SnappedView();
    ~SnappedView();
    SnappedView(const SnappedView&) = delete;
    SnappedView& operator=(const SnappedView&) = delete;

  private:
    float offsetX = 0, offsetY = 0;
};

/// Draws a list of lines through the current view from cached tiles, giving the frame that
/// drawing them directly gives (up to one step per colour channel). Lines are compared with what
/// the tiles hold at every frame, so an edit of any kind (points added or taken back, a colour,
/// a line added, removed or replaced) remakes just the tiles where the line was and is.
class LineTiles {
  public:
    /// Tiles are `tileSize` pixels square; at most `budget` tiles with lines in them are kept
    /// (outside the view; 192 tiles of 256 x 256 pixels hold 48 MiB). A view with fewer than
    /// `directBelow` segments in it is drawn directly, which costs less than compositing tiles.
    explicit LineTiles(int tileSize = 256, size_t budget = 192, size_t directBelow = 10000);

    /// Draws `lines` in list order. Lines of a blend other than alpha cannot be composited: they
    /// and every line after them are drawn directly over the tiles. The whole list is drawn
    /// directly when the view is rotated or the renderer offers no render targets.
    void Draw(const std::vector<kinemo::ZonePtr>& lines);
    /// Forgets every tile.
    void Clear();

    /// Tiles held, with lines or empty (for tests and benchmarks).
    size_t TileCount() const { return tiles.size(); }
    /// Tiles made since construction (for tests and benchmarks).
    size_t TilesMade() const { return made; }

  private:
    // What a line drew when its tiles were made: a change of any of it changes the picture.
    struct LineRecord {
        const kinemo::TZone* zone = nullptr;
        uint64_t fingerprint = 0;
        kinemo::TBox box;  // drawn box in world units, line width included
        bool drawn = false;
    };
    struct Tile {
        int x = 0, y = 0;                     // index in the world grid of tiles
        kinemo::gfx::RenderTargetPtr target;  // none for a tile that no line crosses
        uint64_t lastFrame = 0;
    };
    // The drawing state that the tiles' pixels depend on besides the lines.
    struct Look {
        float zoom = 0, lineWidth = 0, alpha = 0;
        int red = 0, green = 0, blue = 0, blend = 0;
        bool operator==(const Look&) const = default;
    };

    void Sync(const std::vector<kinemo::ZonePtr>& lines, size_t cached);
    void DropTilesOver(const kinemo::TBox& box);
    kinemo::TBox TileBox(const Tile& tile) const;
    bool Make(Tile& tile, const std::vector<kinemo::ZonePtr>& lines);
    void Evict(float centreX, float centreY);

    int tileSize;
    size_t budget;
    size_t directBelow;
    Look look;
    std::vector<LineRecord> records;
    size_t cachedCount = 0;  // lines drawn into tiles: those before the first that cannot be
    std::vector<Tile> tiles;
    uint64_t frame = 0;
    size_t made = 0;
};

}  // namespace rundel
