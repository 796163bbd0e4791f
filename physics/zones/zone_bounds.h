#pragma once
// World-space boxes around zones: what the step's broad phase bins a zone under, and what
// drawing code tests against the view to skip zones that cannot show.

#include "physics/zones/zone.h"

namespace kinemo {

/// An axis-aligned box in world units.
struct TBox {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
};

/// Box around vertex pairs (x0, y0, x1, y1, ...). Returns 0 when there is no whole pair.
int AreaBounds(const std::vector<float>& area, TBox& box);

/// Box around the zone's vertices in world coordinates, each one computed as the exact test and
/// the drawing compute it (position + transformed vertex). Returns 0 for a zone without vertices.
int ZoneVertexBounds(const TZone& zone, TBox& box);

/// Box around everything TZone::Draw can put on the screen: the vertices widened by `margin`
/// world units (half the line width and more), or, for a zone with an image, a square around the
/// zone's position that holds the image at any rotation. Returns 0 when nothing is drawn.
int ZoneDrawnBounds(const TZone& zone, float margin, TBox& box);

}  // namespace kinemo
