#pragma once
// What a line does to the sled. A normal line carries it; a boost line carries it and speeds it
// along the direction the line was drawn in while it touches; a scenery line is drawn and never
// touched. The kind lives in the zone itself, so every list that holds lines (the canvas, Undo's
// history, the eraser's) keeps it without a table beside it: a scenery line is in collision
// group 0, which meets nothing, and a boost line answers its contacts with BoostResponse.

#include <cstdint>

#include "physics/zones/zone.h"

namespace rundel {

enum LineKind : int32_t {
    LINE_NORMAL = 0,   ///< carries the sled
    LINE_BOOST = 1,    ///< carries the sled and speeds it along the drawing direction
    LINE_SCENERY = 2,  ///< drawn only; nothing touches it
};

/// Kinds there are; a kind read from a file is below this.
inline constexpr int32_t kLineKindCount = 3;

/// World units per step that a boost line adds to the speed of a mass it pushes, along the edge
/// it pushes from, in each of the step's relaxation passes (the world's gravity adds 0.1 a step).
inline constexpr float kBoostPerContact = 0.05f;

/// The kind of a line: boost when it answers contacts with BoostResponse, scenery in group 0
/// (which meets nothing, in a canvas of any age), normal otherwise.
LineKind KindOf(const kinemo::TZone& line);

/// Makes `line` one of `kind`: a scenery line goes to group 0, a normal or boost line made
/// scenery before back to the group of drawn lines; a boost line gets BoostResponse, the others
/// the library's default response. A kind out of range is taken as normal.
void SetKind(kinemo::TZone& line, int32_t kind);

/// The boost line's answer to a contact: the library's default response (push out, friction),
/// then the mass's speed grows by kBoostPerContact along the line's edge nearest to the mass, in
/// the direction from the edge's first vertex to its second: the direction of drawing.
int BoostResponse(kinemo::TZone& zone, kinemo::TMass& mass, float normalX, float normalY, float depth);

/// Draws one line as its kind looks, whatever its colour: a normal line as a solid stroke
/// (TZone::Draw), a boost line as a solid stroke with arrow heads along it pointing the way it
/// boosts, a scenery line as a dashed stroke. Uses the current colour, line width and view as
/// TZone::Draw does and puts back every drawing state it changes.
void DrawLine(kinemo::TZone& line);

}  // namespace rundel
