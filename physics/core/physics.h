#pragma once
// The world: bounds, gravity, friction, relaxation iterations, the broad-phase grid, the view
// transform, and the simulation step. There is one current world; every operation is a class
// function acting on it and does nothing (or returns 0) while there is none.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/image.h"
#include "platform/object.h"

namespace kinemo {

class TMass;

/// One cell of the broad-phase grid: an intrusive list of the masses filed in it, oldest first.
struct GridCell {
    TMass* head = nullptr;
    TMass* tail = nullptr;
};

class TPhysics : public TObject {
public:
    static constexpr int32_t MAX_GRID = 128;

    TPhysics();
    ~TPhysics() override;

    float boundsMaxX = 0, boundsMaxY = 0;  ///< lower-right corner of the world bounds
    float boundsMinX = 0, boundsMinY = 0;  ///< upper-left corner of the world bounds
    float friction = 1;                    ///< world friction used at the bounds
    float gravityX = 0, gravityY = 0;      ///< added to every free mass each step (units per step²)
    int32_t i = 0;                         ///< relaxation iterations per step
    int32_t gridon = 0;                    ///< 1: masses find partners through the grid
    std::vector<GridCell> shiftgrid;       ///< MAX_GRID x MAX_GRID cells, column-major (x outer)
    int32_t gridsize = 0;                  ///< cells in use per axis
    float ratiox = 0, ratioy = 0;          ///< cells per world unit

    // View transform: which world point is at the centre of the context, zoom and rotation.
    float drawOffsetX = 0, drawOffsetY = 0;  ///< screen position of the world origin, pixels
    float drawScale = 1;                     ///< pixels per world unit
    float centerX = 0, centerY = 0;          ///< world point at the centre of the context
    float drawRot = 0;                       ///< degrees
    float drawIX = 1, drawIY = 0;            ///< screen x per world x, per world y
    float drawJX = 0, drawJY = 1;            ///< screen y per world x, per world y

    GridCell& Cell(int32_t x, int32_t y) { return shiftgrid[static_cast<size_t>(x) * MAX_GRID + y]; }

    // --- world -------------------------------------------------------------------------------
    /// New current world with bounds (0, 0)-(width, height); note vertical gravity comes first.
    static std::shared_ptr<TPhysics> Create(float width, float height, float gravityY, float gravityX,
                                            int32_t iterations);
    /// Retires the current world and empties the mass, constraint and zone registries.
    static int Free();
    static int SetGravity(float x, float y);
    static int SetIterations(int32_t n);
    /// Two opposite corners in any order; the grid ratios are not recomputed.
    static int SetBounds(float x1, float y1, float x2, float y2);
    static int GetBounds(float& minX, float& minY, float& maxX, float& maxY);
    static int SetFriction(float f);
    static int UseShiftedGrid(int32_t flag);
    /// Cells per axis, clamped to 8..128; recomputes the ratios from the bounds.
    static int SetGridSize(int32_t n);
    /// One simulation step.
    static int Update();

    // --- view --------------------------------------------------------------------------------
    static int SetDrawCoords(float x, float y);
    static int SetDrawZoom(float zoom);
    static int SetDrawRotation(float degrees);
    static int UpdateTransform();
    static float ScreenX(float x, float y);
    static float ScreenY(float x, float y);
    static float SimX(float sx, float sy);
    static float SimY(float sx, float sy);
    static float MouseX();
    static float MouseY();
    static int DrawImage(const ImagePtr& image, float x, float y, int32_t frame);
    /// Filled polygon whose points (x0, y0, x1, y1, ...) are relative to the world point (x, y).
    static int DrawPoly(const std::vector<float>& points, float x, float y);
    static int DrawLine(float x1, float y1, float x2, float y2);
    static int DrawOval(float x, float y, float w, float h);
    static int DrawRect(float x, float y, float w, float h);
};

/// The current world, or none.
extern std::shared_ptr<TPhysics>& currentWorld;

}  // namespace kinemo
