#pragma once
// Filling polygons: ear clipping turns a simple polygon, convex or not, of either winding into
// triangles.

#include <cstdint>
#include <vector>

namespace kinemo::gfx::detail {

class Triangulator {
  public:
    /// Triangulates the n points (x0, y0, x1, y1, ...) and appends index triples into them to
    /// `out`. A polygon with no area gives no triangle; a self-intersecting one is filled
    /// approximately but always terminates. Scratch memory is kept for the next call.
    void Run(const float* xy, int n, std::vector<uint32_t>& out);

  private:
    std::vector<int> prev, next;
    std::vector<uint8_t> reflex, removed;
    std::vector<int> reflexList;
};

}  // namespace kinemo::gfx::detail
