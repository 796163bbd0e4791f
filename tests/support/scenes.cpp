/*
 * Builds physics scenes whose layout follows from the arguments alone, and hashes the resulting
 * positions so that two runs can be compared. Each builder creates the world first, sets the grid
 * if it uses one, then adds masses and finally the links, which need both their ends to exist. The
 * returned Scene holds the pointers, while PositionHash takes no Scene and reads the library's
 * global mass registry.
 */
#include "tests/support/scenes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "physics/core/detail/library_state.h"

namespace kinemo::scenes {

namespace {

MassPtr ActiveMass(Scene& scene, float x, float y, float radius, int32_t group) {
    MassPtr m = TMass::Create(x, y, 1, radius, 0.2f, group);
    m->AddRef();
    scene.masses.push_back(m);
    return m;
}

ConstraintPtr ActiveLink(Scene& scene, const MassPtr& a, const MassPtr& b) {
    ConstraintPtr c = TConstraint::Create(a, b, 0, 1);
    c->AddRef();
    scene.constraints.push_back(c);
    return c;
}

}  // namespace

Scene DiscRain(int n, bool grid) {
    const float radius = 2;
    const float spacing = 2 * radius + 1;
    // The lower bound of 1 keeps the divisions by perRow valid when n is 0. For n = 10 this gives
    // 4 discs per row, 3 rows and a side of 4 * 5 * 1.5 = 30.
    const int perRow = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n)))));
    // Room for the discs twice over, so they land in a loose heap that keeps settling.
    const float side = perRow * spacing * 1.5f;
    const int rows = (n + perRow - 1) / perRow;
    Scene scene;
    scene.world = TPhysics::Create(side, side, 0.05f, 0, 2);
    if (grid) {
        TPhysics::UseShiftedGrid(1);
        // For n = 10 this is 30 / 5 = 6, so a cell spans 5 units against a disc's 4.
        TPhysics::SetGridSize(static_cast<int32_t>(side / (2.5f * radius)));
    }
    scene.masses.reserve(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        const int row = k / perRow, col = k % perRow;
        // Rows start a unit apart just above the floor, so every disc lands within a few
        // steps; odd rows are shifted by half a disc so that the heap does not stack in columns.
        const float x = radius + 1 + col * spacing + (row % 2) * radius;
        // Rows are counted up from the floor, as y grows downward: for n = 10 the last row has its
        // centres at y = 27, and the rows above are at 22 and 17.
        const float y = side - radius - 1 - (rows - 1 - row) * spacing;
        ActiveMass(scene, x, y, radius, -1);
    }
    return scene;
}

// Masses are stored row by row, so the one at column x, row y has index y * w + x, and both the
// freezing and the linking rely on that. Linking only to the right and downward makes each link
// once: a 3 x 2 cloth gets 4 horizontal and 3 vertical links. Both w and h must be at least 1,
// because the corners are accessed without a check.
Scene Cloth(int w, int h) {
    Scene scene;
    scene.world = TPhysics::Create(w * 10.0f + 200, h * 10.0f + 400, 0.05f, 0, 4);
    // One group never touches itself, but without the grid every pair would still be looked at.
    TPhysics::UseShiftedGrid(1);
    TPhysics::SetGridSize(TPhysics::MAX_GRID);
    scene.masses.reserve(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) scene.masses.push_back(TMass::Create(100 + x * 10.0f, 50 + y * 10.0f, 1, 2, 0.2f, 1));
    scene.masses.front()->Freeze();
    scene.masses[static_cast<size_t>(w) - 1]->Freeze();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const MassPtr& m = scene.masses[static_cast<size_t>(y) * w + x];
            if (x + 1 < w) ActiveLink(scene, m, scene.masses[static_cast<size_t>(y) * w + x + 1]);
            if (y + 1 < h) ActiveLink(scene, m, scene.masses[static_cast<size_t>(y + 1) * w + x]);
        }
    }
    return scene;
}

// Needs n of at least 1, since front() is called on the masses; n = 1 gives a single frozen mass
// and no links.
Scene Chain(int n) {
    Scene scene;
    scene.world = TPhysics::Create(1000, 1000, 0.1f, 0, 8);
    for (int k = 0; k < n; ++k) scene.masses.push_back(TMass::Create(500 + k * 10.0f, 100, 1, 2, 0, 1));
    scene.masses.front()->Freeze();
    for (int k = 0; k + 1 < n; ++k) ActiveLink(scene, scene.masses[static_cast<size_t>(k)], scene.masses[static_cast<size_t>(k) + 1]);
    return scene;
}

Scene ChainsOnLines(int chains, int links) {
    const float spacing = 6, cellWidth = links * spacing + 30, cellHeight = 80;
    const int perRow = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(chains)))));
    const int rows = (chains + perRow - 1) / perRow;
    Scene scene;
    scene.world = TPhysics::Create(perRow * cellWidth + 40, rows * cellHeight + 200, 0.05f, 0, 4);
    TPhysics::UseShiftedGrid(1);
    TPhysics::SetGridSize(TPhysics::MAX_GRID);
    scene.masses.reserve(static_cast<size_t>(chains) * links);
    for (int k = 0; k < chains; ++k) {
        const float x0 = 20 + (k % perRow) * cellWidth, y0 = 40 + (k / perRow) * cellHeight;
        // The line under the chain falls to the right in even rows and to the left in odd ones.
        const float drop = (k / perRow) % 2 ? -20.0f : 20.0f;
        // With 10 links the span is 9 * 6 + 10 = 64, so the line runs from 5 units before the
        // first mass to 10 beyond the last.
        const float span = (links - 1) * spacing + 10;
        scene.zones.push_back(TZone::Create({x0 - 5, y0 + 40 - drop, x0 + span / 2, y0 + 40,
                                             x0 + span, y0 + 40 + drop},
                                            TZone::LINE, 0.3f, -1, 3));
        // All chains share one vector, so this chain's masses are found from the index where they
        // begin. With links at 0 there would be no mass at that index to freeze.
        const size_t first = scene.masses.size();
        for (int j = 0; j < links; ++j) ActiveMass(scene, x0 + j * spacing, y0, 2.5f, k + 1);
        if (k % 2 == 0) scene.masses[first]->Freeze();
        for (int j = 0; j + 1 < links; ++j)
            ActiveLink(scene, scene.masses[first + static_cast<size_t>(j)], scene.masses[first + static_cast<size_t>(j) + 1]);
    }
    return scene;
}

// Mixing raw bits makes the hash change even for differences that a float comparison hides, such
// as 0 against -0. Bytes are taken by shifting, lowest first, so the machine's byte order does not
// matter. Empty slots are skipped without leaving a mark, and the multiplication wraps modulo 2^64
// by design of the hash.
uint64_t PositionHash() {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        for (int b = 0; b < 4; ++b) {
            h ^= (bits >> (8 * b)) & 0xFFu;
            h *= 1099511628211ull;
        }
    };
    for (int32_t k = 0; k < massRegistry.Limit(); ++k) {
        if (const TMass* m = massRegistry.At(k)) {
            mix(m->posX);
            mix(m->posY);
            mix(m->oldPosX);
            mix(m->oldPosY);
        }
    }
    return h;
}

}  // namespace kinemo::scenes
