// Generates media/sled.kmb, the game's sled and rider: eleven masses (positions 5, 6 and 8
// empty), thirty constraints at their rest lengths, four pictures drawn here and four rigs
// showing them. The file has the layout of body file version 111, images embedded.
//
//   make_sled <output.kmb> [--preview <picture.png>]
//
// The preview puts the four pictures where the rigs show them on the template, over paper.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "media/tools/raster.h"
#include "media/tools/sled_palette.h"
#include "physics/kinemo.h"
#include "platform/safe_file.h"

using media::Canvas;
using media::Rgb;
using namespace media::sled_palette;

namespace {

// --- the pictures ------------------------------------------------------------------------------


// 128 x 64, handle (100, 32): the handle sits on mass 2, so the sled's masses 3, 1, 0 and 2 lie
// at x 28, 56, 72 and 100, and the ground their discs stand on is at y 56.
kinemo::TPixmap SledPicture() {
    using namespace media;
    Canvas c(128, 64);
    // Runner: a flat bar on the ground, curling up at the front (right) and a little at the back.
    const Shape runner =
        Stroke({10, 48, 12, 53, 18, 54.5f, 108, 54.5f, 116, 52, 121, 45, 121, 38, 116, 34}, 2.6f);
    // Struts from the seat down to the runner.
    const Shape struts = Union(Union(Capsule(34, 45, 34, 54, 2.2f), Capsule(62, 45, 62, 54, 2.2f)),
                               Capsule(90, 45, 90, 54, 2.2f));
    // Seat slab and a low backrest at the rear.
    const Shape seat = Union(Box(20, 41, 108, 47, 2.5f), Box(16, 26, 23, 47, 2.5f));
    c.Outlined(Union(runner, struts), kSledRed, kSledDark, 1.3f);
    c.Outlined(seat, kSledRed, kSledDark, 1.3f);
    // Highlights along the top of the seat and the backrest.
    c.Fill(Capsule(24, 42.6f, 104, 42.6f, 0.9f), kSledLight);
    c.Fill(Capsule(18.3f, 29, 18.3f, 42, 0.8f), kSledLight);
    c.Fill(Stroke({20, 54, 106, 54}, 0.7f), kSledLight, 0.8f);
    return c.Pixmap();
}

// 26 x 64, handle (13, 51) on mass 7: the head (mass 11) is centred at (13, 11), the chest
// (mass 10) at y 29, the hips (mass 9) at y 55. The rider faces right.
kinemo::TPixmap RiderPicture() {
    using namespace media;
    Canvas c(26, 64);
    // Jacket, a little wider at the shoulders.
    const Shape body = Union(Box(4.5f, 22, 21.5f, 50, 5), Box(5.5f, 44, 20.5f, 61, 4));
    c.Outlined(body, kJacket, kJacketDark, 1.2f);
    c.Fill(Capsule(9, 26, 9, 46, 1.2f), kJacketLight, 0.8f);
    c.Fill(Box(5.5f, 51, 20.5f, 54, 1), kJacketDark, 0.9f);  // belt
    // Scarf at the neck.
    c.Outlined(Box(6, 18.5f, 20, 23.5f, 2.4f), kHat, kHatDark, 1.0f);
    // Head with nose and eye.
    c.Outlined(Union(Circle(13, 11.5f, 8.2f), Circle(21, 12.5f, 2.2f)), kSkin, kSkinEdge, 1.1f);
    c.Fill(Circle(17, 10.5f, 1.2f), kEye);
    // Knitted hat with a bobble.
    const Shape hat = Intersect(Circle(13, 11.5f, 9.0f), Box(0, 0, 26, 9, 0));
    c.Outlined(Union(hat, Box(4, 6.5f, 22, 9.5f, 1.5f)), kHat, kHatDark, 1.0f);
    c.Outlined(Circle(8, 2.8f, 2.4f), kSledRed, kSledDark, 0.9f);
    return c.Pixmap();
}

// 40 x 14, handle (7, 7) on the shoulder (mass 10); the hand (mass 12) is at x 33.
kinemo::TPixmap ArmPicture() {
    using namespace media;
    Canvas c(40, 14);
    c.Outlined(Capsule(7, 7, 28, 7, 4.3f), kJacket, kJacketDark, 1.1f);
    c.Fill(Capsule(8, 5.2f, 26, 5.2f, 1.0f), kJacketLight, 0.8f);
    c.Outlined(Union(Ellipse(32.5f, 7, 4.6f, 4.2f), Circle(31, 3.8f, 1.9f)), kSledRed, kSledDark,
               1.0f);  // mitten
    return c.Pixmap();
}

// 52 x 23, handle (9, 14) on the hips (mass 9); the feet (mass 13) are at x 43.
kinemo::TPixmap LegsPicture() {
    using namespace media;
    Canvas c(52, 23);
    c.Outlined(Capsule(9, 14, 40, 14.5f, 5.8f), kTrousers, kTrousersDark, 1.2f);
    c.Fill(Capsule(11, 10.5f, 37, 11, 1.1f), Rgb{92, 104, 156}, 0.8f);
    // Boot standing up at the end of the outstretched legs.
    const Shape boot = Union(Box(39, 3, 48, 20.5f, 3), Ellipse(45, 17.5f, 5.5f, 3.6f));
    c.Outlined(boot, kBoot, kBootDark, 1.1f);
    c.Fill(Box(39.5f, 19.2f, 50, 20.6f, 0.6f), kBootDark, 0.9f);  // sole
    return c.Pixmap();
}

// --- the body ------------------------------------------------------------------------------------

struct MassRow {
    int slot;
    float x, y, mass, radius, friction;
    int group;
    const char* name;
};

const MassRow kMasses[] = {
    {0, -8, -10, 10, 10, 0, 1, "Mass"},      {1, -24, -10, 10, 10, 0, 1, "Mass"},
    {2, 20, -24, 10, 24, 0, 1, "Mass"},      {3, -52, -24, 10, 24, 0, 1, "Mass"},
    {4, -37, -48, 0, 0, 0, 0, "Mass"},       {7, -30, -22, 10, 12, 0.5f, 1, "Mass"},
    {9, -30, -18, 10, 8, 0.5f, 1, "Mass"},   {10, -30, -44, 10, 10, 0.5f, 1, "Mass"},
    {11, -30, -62, 10, 10, 0.5f, 1, "head"}, {12, -4, -44, 10, 6, 0.5f, 1, "Mass"},
    {13, 4, -18, 10, 8, 0.5f, 1, "Mass"},
};
constexpr int kMassCount = 14;

// Constraints 0-9 hold the sled together, 10-15 the rider, 16-29 tie the rider to the sled.
const int kConstraints[30][2] = {
    {4, 2},  {4, 3},   {4, 0},  {4, 1}, {3, 0},  {2, 1},   {1, 0},  {3, 2},  {2, 0},  {3, 1},
    {11, 9}, {11, 10}, {10, 7}, {7, 9}, {9, 13}, {10, 12}, {2, 12}, {3, 12}, {3, 13}, {2, 7},
    {7, 3},  {13, 2},  {7, 1},  {7, 0}, {13, 1}, {13, 0},  {10, 3}, {10, 2}, {3, 11}, {11, 2},
};

struct ImageRow {
    kinemo::TPixmap (*draw)();
    float handleX, handleY;
};

const ImageRow kImages[] = {
    {SledPicture, 100, 32}, {RiderPicture, 13, 51}, {ArmPicture, 7, 7}, {LegsPicture, 9, 14}};

struct RigRow {
    int image, mass, con;
    float angle;
};

const RigRow kRigs[] = {{1, 7, 10, -90}, {3, 9, 14, 0}, {2, 10, 15, 0}, {0, 2, 7, 0}};

constexpr int kImageFlags = kinemo::IMAGE_MASKED | kinemo::IMAGE_FILTERED | kinemo::IMAGE_MIPMAPPED;
constexpr int kAlphaBlend = 3;

kinemo::AdvBodyPtr BuildSled() {
    auto body = kinemo::TAdvBody::New();
    std::vector<const MassRow*> bySlot(kMassCount, nullptr);
    for (const MassRow& row : kMasses) bySlot[row.slot] = &row;
    // Every slot gets a mass so that the indices line up; the empty ones are removed after.
    for (int slot = 0; slot < kMassCount; ++slot) {
        const MassRow* row = bySlot[slot];
        if (!row) {
            body->MassAdd(0, 0, 0, 0, 0, 0);
            continue;
        }
        body->MassAdd(row->x, row->y, row->mass, row->radius, row->friction, row->group);
        body->MassSetName(slot, row->name);
    }
    for (int slot = 0; slot < kMassCount; ++slot)
        if (!bySlot[slot]) body->MassRemove(slot);

    for (const auto& pair : kConstraints) body->ConAdd(pair[0], pair[1], -1.0f, 1.0f);

    kinemo::SetMaskColor(0, 0, 0);
    for (const ImageRow& row : kImages) {
        kinemo::ImagePtr image = kinemo::CreateImage(row.draw(), kImageFlags);
        kinemo::SetImageHandle(image, row.handleX, row.handleY);
        body->ImageAdd(image);
    }
    for (const RigRow& row : kRigs) {
        const int i = body->RigAdd(row.image, row.mass, row.con, row.angle);
        body->RigSetBlend(i, kAlphaBlend);
    }
    return body;
}

// --- preview ---------------------------------------------------------------------------------------

// Paper with the four pictures at their rigs' places (all four are unrotated on the template).
kinemo::TPixmap Preview(kinemo::TAdvBody& body, int zoom) {
    const int w = 160, h = 110;
    const float originX = 95, originY = 90;  // where the world origin lands in the preview
    kinemo::TPixmap out;
    out.width = w * zoom;
    out.height = h * zoom;
    out.channels = 3;
    out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 255);
    for (size_t k = 0; k < out.rgba.size(); k += 4) {
        out.rgba[k] = 246;
        out.rgba[k + 1] = 240;
        out.rgba[k + 2] = 226;
    }
    for (int r = 0; r <= body.RigMaxIndex(); ++r) {
        kinemo::RigPtr rig = body.RigGet(r);
        const kinemo::TPixmap& p = rig->image->frames[0];
        const float left = originX + rig->mass->posX - rig->image->handleX;
        const float top = originY + rig->mass->posY - rig->image->handleY;
        for (int y = 0; y < p.height * zoom; ++y)
            for (int x = 0; x < p.width * zoom; ++x) {
                const int dx = static_cast<int>(left * zoom) + x, dy = static_cast<int>(top * zoom) + y;
                if (dx < 0 || dy < 0 || dx >= out.width || dy >= out.height) continue;
                const uint8_t* s = p.Pixel(x / zoom, y / zoom);
                uint8_t* d = out.Pixel(dx, dy);
                const float a = s[3] / 255.0f;
                for (int ch = 0; ch < 3; ++ch)
                    d[ch] = static_cast<uint8_t>(s[ch] * a + d[ch] * (1 - a) + 0.5f);
            }
    }
    return out;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    kinemo::TSafeFileWriter writer(path);
    if (!writer.Stream()) return false;
    writer.Stream()->Write(bytes.data(), bytes.size());
    return writer.Commit() == 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && !(argc == 4 && std::strcmp(argv[2], "--preview") == 0)) {
        std::fprintf(stderr, "usage: %s <output.kmb> [--preview <picture.png>]\n", argv[0]);
        return 2;
    }
    kinemo::AdvBodyPtr body = BuildSled();

    auto stream = std::make_shared<kinemo::TMemoryStream>();
    body->Save(stream, 0, 1);
    std::vector<uint8_t> bytes = stream->Bytes();
    // Save writes the current header "B112"; the sled keeps the version it has always had, 111,
    // whose layout is the same.
    if (bytes.size() < 4 || std::memcmp(bytes.data(), "B112", 4) != 0) {
        std::fprintf(stderr, "unexpected body file\n");
        return 1;
    }
    std::memcpy(bytes.data(), "B111", 4);
    if (!WriteFile(argv[1], bytes)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("%s: %zu bytes\n", argv[1], bytes.size());

    if (argc == 4) {
        auto picture = kinemo::CreateImage(Preview(*body, 4), 0);
        if (!kinemo::SaveImage(picture, argv[3], 5)) {
            std::fprintf(stderr, "cannot write %s\n", argv[3]);
            return 1;
        }
    }
    body->Free();
    return 0;
}
