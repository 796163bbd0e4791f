// Damaged body files: Load answers none for a broken layout and leaves nothing registered, or
// loads what is sound when only separate image files are missing. It never reads outside its
// data (the test build runs under AddressSanitizer).

#include <cctype>
#include <climits>
#include <cstring>
#include <functional>

#include "platform/embedded.h"
#include "physics/core/detail/library_state.h"
#include "tests/bodies/body_fixture.h"

namespace kinemo::testing {
namespace {

// Bodies currently holding a body number.
int RegisteredBodies() {
    int n = 0;
    // The comparison adds 1 for an occupied slot and 0 for a free one. Numbers given back leave
    // gaps, so the whole range up to the limit is scanned.
    for (int32_t k = 0; k < bodyRegistry.Limit(); ++k) n += bodyRegistry.At(k) != nullptr;
    return n;
}

void PutInt(std::vector<uint8_t>& bytes, size_t at, int32_t value) {
    // Asking at() for the last of the four bytes checks the whole range at once: an offset too
    // near the end throws before anything is written. Stepping back by 3 then gives the first
    // byte.
    std::memcpy(&bytes.at(at + 3) - 3, &value, 4);
}

// A small saved body and where its fields lie: two masses, one constraint, one embedded 2 x 2
// picture of `png` bytes and one rig.
struct SmallFile {
    std::vector<uint8_t> bytes;
    size_t png = 0;  // length of the PNG datastream starting at byte 158

    // Each offset follows from the sizes before it. Header 4 and "Body\r\n" 6 put the mass count
    // at 10. A mass record takes 43 bytes, hence 14, 57 and 100, and the closing -1 moves the
    // constraint count to 104. A constraint record takes 25 bytes, and an image record has 16
    // bytes before its PNG data: 142 + 16 = 158.
    static constexpr size_t kMassCount = 10, kMass0 = 14, kMass1 = 57, kMassEnd = 100;
    static constexpr size_t kConCount = 104, kCon0 = 108, kConEnd = 133, kEmbedded = 137;
    static constexpr size_t kImageCount = 138, kImage0 = 142, kPng = 158;
    size_t ImageEnd() const { return kPng + png; }
    // The 4 bytes skipped are the closing -1 of the image list; the first rig record lies another
    // 4 bytes on, after the rig count.
    size_t RigCount() const { return ImageEnd() + 4; }
    size_t Rig0() const { return ImageEnd() + 8; }
    // Start of the closing -1 of the rig list, the last field of the file.
    size_t End() const { return bytes.size() - 4; }
};

// The names are left at their defaults, because the fixed offsets of SmallFile count on "Body",
// "Mass", "Con" and "Rig".
SmallFile MakeSmallFile() {
    auto body = TAdvBody::New();
    body->MassAdd(0, 0, 1, 1, 0, 1);
    body->MassAdd(5, 0, 1, 1, 0, 1);
    body->ConAdd(0, 1, -1, 1);
    body->ImageAdd(SolidImage(2, 2, 9, 99, 199, 3));
    body->RigAdd(0, 1, 0, 0);
    SmallFile file;
    file.bytes = SavedBytes(*body);
    // Freed at once so that the body gives its number back and does not disturb the count of
    // registered bodies.
    body->Free();
    // 211 is everything but the PNG data: 158 bytes before it, then 4 for the closing -1 of the
    // images, 4 for the rig count, 41 for the rig record and 4 for the final -1.
    file.png = file.bytes.size() - 211;
    return file;
}

class BadBodyFileTest : public BodyTest {
  protected:
    void SetUp() override {
        BodyTest::SetUp();
        // Taken after the base set-up, so that whatever it registers belongs to the baseline and
        // only bodies left behind by a Load show up as a difference.
        registered = RegisteredBodies();
    }
    // Loads the bytes and checks that a refusal left no body behind.
    AdvBodyPtr Load(const std::vector<uint8_t>& bytes) {
        auto body = Keep(LoadBytes(bytes));
        if (!body) {
            EXPECT_EQ(RegisteredBodies(), registered);
        }
        return body;
    }
    int registered = 0;
};

// Guards the offsets used by the damage table. If the layout shifted, the entries would damage
// other fields than they name and could still be refused, so the PNG signature is checked at byte
// 158 first.
TEST_F(BadBodyFileTest, TheSmallFileItselfLoads) {
    const SmallFile file = MakeSmallFile();
    ASSERT_EQ(file.bytes[SmallFile::kPng], 0x89);
    ASSERT_EQ(file.bytes[SmallFile::kPng + 1], 'P');
    auto body = Load(file.bytes);
    ASSERT_TRUE(body);
    EXPECT_EQ(body->RigGetMass(0), 1);
    EXPECT_EQ(body->ImageGet(0)->Width(), 2);
}

struct Damage {
    const char* what;
    // Receives the whole SmallFile rather than its bytes alone, since the offsets of the rigs
    // depend on the length of the PNG data.
    std::function<void(SmallFile&)> apply;
};

class BrokenLayoutTest : public BadBodyFileTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(BrokenLayoutTest, IsRefusedAndLeavesNothingRegistered) {
    SmallFile file = MakeSmallFile();
    GetParam().apply(file);
    EXPECT_EQ(Load(file.bytes), nullptr) << GetParam().what;
}

// Each entry damages one aspect of a file that loads when untouched. Indices are set exactly to
// the count where possible, for example mass index 2 with a count of 2, because that is the
// smallest value out of range. Counts of 2^31-1 cannot be increased by one in 32 bits.
const Damage kBroken[] = {
    {"not a body file", [](SmallFile& f) { f.bytes[0] = 'X'; }},
    {"version not decimal", [](SmallFile& f) { f.bytes[2] = 'x'; }},
    {"shorter than a header", [](SmallFile& f) { f.bytes.resize(3); }},
    {"empty", [](SmallFile& f) { f.bytes.clear(); }},
    {"mass count 0 with records", [](SmallFile& f) { PutInt(f.bytes, SmallFile::kMassCount, 0); }},
    {"mass count 2^31-1", [](SmallFile& f) { PutInt(f.bytes, SmallFile::kMassCount, INT_MAX); }},
    {"negative mass count", [](SmallFile& f) { PutInt(f.bytes, SmallFile::kMassCount, -2); }},
    {"constraint count 2^31-1", [](SmallFile& f) { PutInt(f.bytes, SmallFile::kConCount, INT_MAX); }},
    {"image count 2^31-1", [](SmallFile& f) { PutInt(f.bytes, SmallFile::kImageCount, INT_MAX); }},
    {"rig count 2^31-1", [](SmallFile& f) { PutInt(f.bytes, f.RigCount(), INT_MAX); }},
    {"mass index at its count", [](SmallFile& f) { PutInt(f.bytes, SmallFile::kMass1, 2); }},
    {"mass index far beyond its count", [](SmallFile& f) { PutInt(f.bytes, SmallFile::kMass1, INT_MAX); }},
    {"mass index used twice", [](SmallFile& f) { PutInt(f.bytes, SmallFile::kMass1, 0); }},
    {"negative mass index", [](SmallFile& f) { PutInt(f.bytes, SmallFile::kMass0, -5); }},
    {"constraint index at its count", [](SmallFile& f) { PutInt(f.bytes, SmallFile::kCon0, 1); }},
    {"constraint on a mass beyond the count", [](SmallFile& f) { PutInt(f.bytes, SmallFile::kCon0 + 8, 2); }},
    {"constraint on a negative mass", [](SmallFile& f) { PutInt(f.bytes, SmallFile::kCon0 + 4, -1); }},
    {"constraint on an empty mass position",
     [](SmallFile& f) {
         // With a count of 3 and the second mass moved to index 2, the constraint still names mass
         // 1. That index is in range, so only a check that the position is occupied can refuse it.
         PutInt(f.bytes, SmallFile::kMassCount, 3);
         PutInt(f.bytes, SmallFile::kMass1, 2);  // position 1 stays empty
     }},
    {"image index at its count", [](SmallFile& f) { PutInt(f.bytes, SmallFile::kImage0, 1); }},
    {"rig index at its count", [](SmallFile& f) { PutInt(f.bytes, f.Rig0(), 1); }},
    {"rig on a missing image", [](SmallFile& f) { PutInt(f.bytes, f.Rig0() + 4, 1); }},
    {"rig on a negative image", [](SmallFile& f) { PutInt(f.bytes, f.Rig0() + 4, -1); }},
    {"rig on a missing mass", [](SmallFile& f) { PutInt(f.bytes, f.Rig0() + 8, 7); }},
    {"rig on a missing constraint", [](SmallFile& f) { PutInt(f.bytes, f.Rig0() + 12, 3); }},
    {"damaged PNG signature", [](SmallFile& f) { f.bytes[SmallFile::kPng + 1] = 'Q'; }},
    {"damaged PNG data", [](SmallFile& f) { f.bytes[SmallFile::kPng + f.png / 2] ^= 0x5A; }},
    {"PNG cut short", [](SmallFile& f) { f.bytes.resize(SmallFile::kPng + f.png - 5); }},
    {"no closing -1", [](SmallFile& f) { f.bytes.resize(f.End()); }},
    {"masses without closing -1", [](SmallFile& f) { f.bytes.resize(SmallFile::kMassEnd); }},
    {"list ends inside a record", [](SmallFile& f) { f.bytes.resize(SmallFile::kCon0 + 10); }},
    {"missing embedded-images byte", [](SmallFile& f) { f.bytes.resize(SmallFile::kEmbedded); }},
};

// GoogleTest finds this function by the argument's type and uses it to show the parameter;
// otherwise it would print the raw bytes of the struct.
void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.what;
}

INSTANTIATE_TEST_SUITE_P(Damaged, BrokenLayoutTest, ::testing::ValuesIn(kBroken),
                         [](const ::testing::TestParamInfo<Damage>& info) {
                             std::string name;
                             // GoogleTest accepts only letters, digits and underscores here, so
                             // "mass count 2^31-1" becomes "mass_count_2_31_1". Two descriptions
                             // must not become equal this way, because test names have to be
                             // unique. The cast matters since isalnum is undefined for negative
                             // values.
                             for (const char* c = info.param.what; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

TEST_F(BadBodyFileTest, EveryTruncationOfTheSledIsRefused) {
    const EmbeddedFile* file = FindEmbedded(kSledName);
    ASSERT_TRUE(file);
    const std::vector<uint8_t> sled(file->data, file->data + file->size);
    for (size_t n = 0; n < sled.size(); ++n) {
        // Each prefix gets a vector of its own, so that its end is also the end of an allocation
        // and a read beyond it is caught by AddressSanitizer instead of landing in the rest of the
        // sled.
        auto body = LoadBytes(std::vector<uint8_t>(sled.begin(), sled.begin() + static_cast<ptrdiff_t>(n)));
        ASSERT_EQ(body, nullptr) << "cut at " << n;
        ASSERT_EQ(RegisteredBodies(), registered) << "cut at " << n;
    }
    // The complete file has to load, which shows that the refusals above came from the cuts.
    EXPECT_TRUE(Load(sled));
}

TEST_F(BadBodyFileTest, SoundVariationsLoad) {
    SmallFile file = MakeSmallFile();
    // A rig may follow no constraint.
    PutInt(file.bytes, file.Rig0() + 12, -1);
    // Counts beyond the last record leave empty positions, and nothing is allocated for them.
    PutInt(file.bytes, SmallFile::kMassCount, 100000);
    PutInt(file.bytes, SmallFile::kConCount, 1000000);
    auto body = Load(file.bytes);
    ASSERT_TRUE(body);
    EXPECT_EQ(body->RigGetConstraint(0), -1);
    EXPECT_EQ(body->MassMaxIndex(), 99999);
    EXPECT_EQ(body->ConMaxIndex(), 999999);
    EXPECT_EQ(body->MassExists(99999), 0);
    // The counts only set where numbering continues. The arrays reach no further than the records
    // did: two masses and one constraint.
    EXPECT_LE(body->mArray.size(), 2u);
    EXPECT_LE(body->cArray.size(), 1u);
    // New elements go after the stored count, not into the gap, so the array has to grow from at
    // most 2 positions to beyond 100000 in this one step.
    EXPECT_EQ(body->MassAdd(1, 1, 1, 1, 0, 1), 100000);
    EXPECT_EQ(body->MassExists(100000), 1);
    // Saving keeps the counts.
    auto again = Load(SavedBytes(*body));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->ConMaxIndex(), 999999);
    EXPECT_EQ(again->MassGetX(100000), 1);

    // Empty lists.
    auto empty = NewBody();
    auto loaded = Load(SavedBytes(*empty));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->MassMaxIndex(), -1);
    EXPECT_EQ(loaded->RigMaxIndex(), -1);
}

TEST_F(BadBodyFileTest, MissingSeparateImagesLeaveTheirRigsOut) {
    TempDir dir;
    auto body = NewBody();
    body->MassAdd(0, 0, 1, 1, 0, 1);
    body->MassAdd(5, 5, 1, 1, 0, 1);
    body->ConAdd(0, 1, -1, 1);
    // Rigs 0 and 2 show image 0 and rig 1 shows image 1, so losing a single picture must take out
    // the first and the last rig and keep the middle one.
    body->ImageAdd(SolidImage(2, 2, 9, 9, 9));
    body->ImageAdd(SolidImage(3, 3, 90, 90, 90));
    body->RigAdd(0, 0, -1, 0);
    body->RigAdd(1, 1, 0, 0);
    body->RigAdd(0, 1, 0, 0);
    const std::string path = dir.File("body.kmb");
    body->Save(path, 0, 0);
    ASSERT_TRUE(std::filesystem::exists(dir.File("body_img0.png")));

    // A damaged picture file counts as missing too.
    WriteAll(dir.File("body_img0.png"), {0x89, 'P', 'N', 'G', 1, 2, 3});
    auto loaded = Keep(TAdvBody::Load(path, 0));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->ImageExists(0), 0);
    EXPECT_EQ(loaded->ImageExists(1), 1);
    EXPECT_EQ(loaded->RigExists(0) + loaded->RigExists(2), 0);
    EXPECT_EQ(loaded->RigExists(1), 1);
    EXPECT_EQ(loaded->ConExists(0), 1);
    // The rigs left out keep their positions as empty ones, so rig 1 still has the index it was
    // saved with.
    EXPECT_EQ(loaded->RigMaxIndex(), 2);

    // Read from a stream, a body has no name to find its separate pictures by.
    auto fromStream = Load(ReadAll(path));
    ASSERT_TRUE(fromStream);
    EXPECT_EQ(fromStream->ImageExists(0) + fromStream->ImageExists(1), 0);
    EXPECT_EQ(fromStream->RigExists(0) + fromStream->RigExists(1) + fromStream->RigExists(2), 0);
    // Masses and constraints do not depend on pictures and are loaded in full even when no picture
    // can be found.
    EXPECT_EQ(fromStream->MassExists(1), 1);
    EXPECT_EQ(fromStream->ConExists(0), 1);
}

// A missing file, an unknown embedded name and an empty stream pointer all answer none, and a body
// must not stay registered for any of them.
TEST_F(BadBodyFileTest, UnopenableSourcesGiveNone) {
    EXPECT_EQ(TAdvBody::Load(std::string("/no/such/body.kmb"), 0), nullptr);
    EXPECT_EQ(TAdvBody::Load(std::string("embedded::media/none.kmb"), 0), nullptr);
    EXPECT_EQ(TAdvBody::Load(StreamPtr(), 0), nullptr);
    EXPECT_EQ(RegisteredBodies(), registered);
}

}  // namespace
}  // namespace kinemo::testing
