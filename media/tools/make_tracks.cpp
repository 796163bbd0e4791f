// Draws the sample tracks of levels/ the way a player draws them: a shaky hand moves the pointer
// along a planned curve, mouse events arrive every few world units, and each stroke becomes a line
// by the game's rule (a point is fixed once the pointer is more than 10 units from the last one,
// and the end follows the pointer). The canvases are written by the game's own canvas writer.
//
//   make_tracks <folder>
//
// The output is deterministic. The sled stands at the origin with its runners' bottom at y 10
// (y grows downwards), so every track begins just below that.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "game/canvas_file.h"
#include "game/drawn_line.h"
#include "game/line_kind.h"
#include "physics/kinemo.h"

namespace {

struct Point {
    float x, y;
};

struct Rgb {
    int32_t r, g, b;
};

/// One stroke: the curve the player means to draw, through these points, in one colour, as a
/// line of one kind (rundel::LineKind).
struct Stroke {
    std::vector<Point> plan;
    Rgb colour;
    int32_t kind = rundel::LINE_NORMAL;
};

struct Track {
    const char* name;
    std::vector<Stroke> strokes;
};

// A small deterministic generator, so that the tracks come out the same on every machine.
class Random {
  public:
    explicit Random(uint32_t seed) : state(seed) {}
    /// Uniform in [0, 1).
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 16777216.0f;
    }
    float Between(float low, float high) { return low + (high - low) * Next(); }

  private:
    uint32_t state;
};

// Catmull-Rom through the plan: the smooth curve a steady hand would follow.
Point CurveAt(const std::vector<Point>& p, size_t i, float t) {
    const Point& p0 = p[i == 0 ? 0 : i - 1];
    const Point& p1 = p[i];
    const Point& p2 = p[i + 1];
    const Point& p3 = p[i + 2 < p.size() ? i + 2 : i + 1];
    const float t2 = t * t, t3 = t2 * t;
    auto blend = [&](float a, float b, float c, float d) {
        return 0.5f * (2 * b + (c - a) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (3 * b - a - 3 * c + d) * t3);
    };
    return {blend(p0.x, p1.x, p2.x, p3.x), blend(p0.y, p1.y, p2.y, p3.y)};
}

std::vector<Point> DenseCurve(const std::vector<Point>& plan) {
    std::vector<Point> dense;
    for (size_t i = 0; i + 1 < plan.size(); ++i)
        for (int k = 0; k < 64; ++k) dense.push_back(CurveAt(plan, i, static_cast<float>(k) / 64));
    dense.push_back(plan.back());
    return dense;
}

// The pointer positions the mouse reports while the hand follows the curve: one every 4 to 9
// units, off the curve by a slow wobble of about a unit and a half.
std::vector<Point> PointerTrail(const std::vector<Point>& plan, Random& random) {
    const std::vector<Point> dense = DenseCurve(plan);
    const float phase1 = random.Between(0, 6.2832f), phase2 = random.Between(0, 6.2832f);
    std::vector<Point> trail{dense.front()};
    float travelled = 0, nextReport = random.Between(4, 9);
    for (size_t i = 1; i < dense.size(); ++i) {
        const float dx = dense[i].x - dense[i - 1].x, dy = dense[i].y - dense[i - 1].y;
        const float length = std::sqrt(dx * dx + dy * dy);
        travelled += length;
        if (travelled < nextReport && i + 1 < dense.size()) continue;
        nextReport = travelled + random.Between(4, 9);
        const float wobble =
            1.0f * std::sin(travelled / 37 + phase1) + 0.5f * std::sin(travelled / 11 + phase2);
        const float nx = length > 0 ? -dy / length : 0, ny = length > 0 ? dx / length : 0;
        trail.push_back({dense[i].x + nx * wobble, dense[i].y + ny * wobble});
    }
    return trail;
}

// The game's drawing rule applied to a pointer trail: two vertices at the press, the end vertex
// following the pointer, and a new vertex once the pointer is more than 10 units from the last
// fixed point.
kinemo::ZonePtr DrawLine(const std::vector<Point>& trail, Rgb colour) {
    const Point start = trail.front();
    kinemo::ZonePtr line =
        rundel::CreateDrawnLine({start.x, start.y, start.x, start.y}, colour.r, colour.g, colour.b);
    float lastX = start.x, lastY = start.y;
    for (size_t i = 1; i < trail.size(); ++i)
        rundel::FollowPointer(*line, trail[i].x, trail[i].y, lastX, lastY);
    return line;
}

const Rgb kBlack{0, 0, 0};
const Rgb kBlue{28, 64, 170};
const Rgb kGreen{20, 110, 50};
const Rgb kRed{170, 40, 30};

// A long run: a downhill start, three jumps off kickers onto long landing slopes, and a flat
// run-out.
Track LongRun() {
    return {"long_run",
            {{{{-140, 30},
               {-20, 33},
               {150, 66},
               {400, 160},
               {700, 280},
               {880, 330},
               {980, 334},
               {1050, 318},
               {1090, 300}},
              kBlack},
             {{{1180, 420},
               {1500, 500},
               {1900, 620},
               {2300, 760},
               {2560, 830},
               {2660, 832},
               {2730, 812},
               {2770, 792}},
              kBlue},
             {{{2860, 930},
               {3300, 1040},
               {3800, 1160},
               {4300, 1270},
               {4700, 1350},
               {4900, 1380},
               {5000, 1378},
               {5070, 1360},
               {5110, 1345}},
              kBlack},
             {{{5200, 1480}, {5700, 1600}, {6300, 1700}, {7000, 1760}, {7800, 1790}, {8600, 1800}}, kBlue}}};
}

// A short ledge, a drop off its end onto a steep ramp, and a kicker at the foot of the ramp that
// throws the sled onto a long landing.
Track SteepDrop() {
    return {
        "steep_drop",
        {{{{-140, 24}, {-40, 32}, {40, 48}, {110, 72}}, kGreen},
         {{{140, 260},
           {300, 420},
           {500, 640},
           {650, 780},
           {760, 840},
           {860, 850},
           {940, 820},
           {1000, 770},
           {1030, 730}},
          kRed},
         {{{1450, 640}, {1800, 790}, {2100, 1010}, {2400, 1180}, {2800, 1300}, {3300, 1360}, {3900, 1380}},
          kGreen}}};
}

// A downhill slope with a ceiling drawn over it further on, too low for the rider's head: the
// sled gets under, the rider does not.
Track LowCeiling() {
    return {"low_ceiling",
            {{{{-140, 30}, {0, 33}, {200, 80}, {500, 170}, {900, 270}, {1300, 330}, {1800, 370}, {2300, 390}},
              kBlack},
             {{{880, 208}, {1300, 272}, {1800, 312}, {2300, 332}}, kRed}}};
}

// A valley with a hill higher than the start, which the sled could not climb by itself: a boost
// line drawn up the hill carries it over, onto a long slope down. Scenery (a sun and a hill far behind) is
// drawn but never met.
Track BoostHill() {
    return {"boost_hill",
            {{{{-140, 30}, {0, 34}, {250, 130}, {550, 280}, {800, 340}, {950, 350}}, kBlack},
             {{{950, 350}, {1150, 320}, {1400, 200}, {1650, 40}, {1800, -40}}, kRed, rundel::LINE_BOOST},
             {{{1800, -40}, {2100, 40}, {2600, 300}, {3200, 500}, {3900, 580}}, kBlack},
             {{{600, -420}, {660, -470}, {720, -420}, {660, -370}, {600, -420}}, kRed, rundel::LINE_SCENERY},
             {{{1000, 60}, {1500, -150}, {2200, -60}, {2900, 120}}, kGreen, rundel::LINE_SCENERY}}};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    kinemo::KinemoStartup();
    kinemo::TPhysics::Create(800, 600, 0.1f, 0, 2);
    uint32_t seed = 20250611;
    for (const Track& track : {LongRun(), SteepDrop(), LowCeiling(), BoostHill()}) {
        // A hand of its own for each track, so that redrawing one leaves the others as they are.
        Random random(seed++);
        std::vector<kinemo::ZonePtr> lines;
        for (const Stroke& stroke : track.strokes) {
            lines.push_back(DrawLine(PointerTrail(stroke.plan, random), stroke.colour));
            rundel::SetKind(*lines.back(), stroke.kind);
        }
        const std::string path = std::string(argv[1]) + "/" + track.name + ".rdc";
        const rundel::CanvasStatus status = rundel::SaveCanvasFile(path, lines);
        if (!status) {
            std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(),
                         rundel::DescribeCanvasFault(status).c_str());
            return 1;
        }
        size_t vertices = 0;
        for (const kinemo::ZonePtr& line : lines) vertices += static_cast<size_t>(line->VertCount());
        std::printf("%s: %zu lines, %zu vertices\n", path.c_str(), lines.size(), vertices);
        for (const kinemo::ZonePtr& line : lines) line->Free();
    }
    kinemo::TPhysics::Free();
    return 0;
}
