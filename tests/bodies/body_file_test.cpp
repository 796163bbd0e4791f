// Body files: round trips through files and streams, format versions, backup and extension
// rules, group replacement, the embedded sled template, and copies.

#include <cerrno>
#include <cstring>

#include "physics/core/detail/library_state.h"
#include "platform/embedded.h"
#include "tests/bodies/body_fixture.h"

namespace kinemo::testing {
namespace {

// --- helpers --------------------------------------------------------------------------------

int32_t IntAt(const std::vector<uint8_t>& bytes, size_t at) {
    uint32_t v = 0;
    // The lowest byte comes first in the file, so the loop starts at the highest: bytes 0E 00 00
    // 00 give 14. The bounds-checked at() makes a wrong offset throw instead of reading past the
    // end.
    for (int k = 3; k >= 0; --k) v = v << 8 | bytes.at(at + k);
    int32_t out;
    // Copying the bits gives negative numbers directly, such as -1 from four FF bytes.
    std::memcpy(&out, &v, 4);
    return out;
}

float FloatAt(const std::vector<uint8_t>& bytes, size_t at) {
    // Takes the four bytes in file order through IntAt and then reinterprets the bits; converting
    // the integer's value would give a different number.
    const int32_t v = IntAt(bytes, at);
    float out;
    std::memcpy(&out, &v, 4);
    return out;
}

// A body exercising every field: mass positions 5, 6 and 8 empty (count 14), a frozen mass
// with a stored velocity, moving masses, names, groups, stiffness, two images and rigs with
// their appearance, one on a constraint and one without.
AdvBodyPtr RichBody() {
    auto body = TAdvBody::New();
    body->SetName("Rich body");
    // Nearly every field of every mass differs from its neighbours', so a value read from the
    // wrong record or in the wrong order is noticed. Groups run 0, 1, 2 and are never negative,
    // because loading replaces negative groups.
    for (int k = 0; k < 14; ++k) body->MassAdd(10.0f * k, -3.5f * k, 1.0f + k, 2.0f + k, 0.05f * k, k % 3);
    for (int k : {5, 6, 8}) body->MassRemove(k);
    body->MassSetName(11, "head");
    body->MassSetVelocity(2, 1.5f, -0.25f);
    body->MassSetVelocity(3, 4, 4);
    body->MassFreeze(3);
    body->ConAdd(0, 1, -1, 1);
    // The rest length 7.5 is deliberately not the distance between masses 2 and 3, which is about
    // 10.6, so a loader that measured the distance instead of reading the value would be caught.
    body->ConAdd(2, 3, 7.5f, 0.25f);
    body->ConAdd(9, 13, -1, 1);
    body->ConSetName(1, "spring");
    // Removed only after the others were added, so constraints 1 and 2 keep their numbers and
    // position 0 stays empty.
    body->ConRemove(0);
    const int32_t red = body->ImageAdd(SolidImage(5, 3, 200, 20, 30, IMAGE_MASKED | IMAGE_FILTERED));
    const int32_t blue = body->ImageAdd(SolidImage(2, 7, 10, 20, 220, 7));
    SetImageHandle(body->ImageGet(red), 2.5f, 1);
    SetImageHandle(body->ImageGet(blue), -1, 6);
    // Rig 0 shows image 1 and rig 1 shows image 0, so mixing up rig and image numbers cannot go
    // unnoticed.
    const int32_t r0 = body->RigAdd(blue, 9, 2, -90);
    const int32_t r1 = body->RigAdd(red, 4, -1, 12.5f);
    body->RigSetScale(r1, 2, 0.5f);
    body->RigSetColor(r1, 10, 128, 255);
    body->RigSetAlpha(r1, 0.375f);
    body->RigSetBlend(r1, 4);
    body->RigSetName(r0, "rider");
    return body;
}

void ExpectSamePixels(const ImagePtr& a, const ImagePtr& b) {
    // A failed ASSERT leaves only this helper, not the calling test. That is enough here to avoid
    // reading through an empty pointer below.
    ASSERT_TRUE(a);
    ASSERT_TRUE(b);
    EXPECT_EQ(a->Width(), b->Width());
    EXPECT_EQ(a->Height(), b->Height());
    EXPECT_EQ(a->frames[0].rgba, b->frames[0].rgba);
    EXPECT_EQ(a->flags, b->flags);
    EXPECT_FLOAT_EQ(a->handleX, b->handleX);
    EXPECT_FLOAT_EQ(a->handleY, b->handleY);
}

// Every index, value and link of `got` equals `want`'s (images compared by pixels).
void ExpectSameBody(TAdvBody& got, TAdvBody& want) {
    EXPECT_EQ(got.GetName(), want.GetName());
    ASSERT_EQ(got.MassMaxIndex(), want.MassMaxIndex());
    for (int32_t i = 0; i <= want.MassMaxIndex(); ++i) {
        // Gaps have to match as well. Once both sides agree that a position is empty, there is
        // nothing more to compare and reading it would be reported as misuse.
        ASSERT_EQ(got.MassExists(i), want.MassExists(i)) << "mass " << i;
        if (!want.MassExists(i)) continue;
        EXPECT_EQ(got.MassGet(i)->index, i);
        // Compared with the body's own number, not with that of `want`: each body has a number of
        // its own, and its masses must point to it.
        EXPECT_EQ(got.MassGet(i)->abID, got.aIndex);
        // Exact comparison is right for these floats, since files store their bits and copies take
        // the values over unchanged.
        EXPECT_EQ(got.MassGetX(i), want.MassGetX(i));
        EXPECT_EQ(got.MassGetY(i), want.MassGetY(i));
        EXPECT_EQ(got.MassGetVX(i), want.MassGetVX(i));
        EXPECT_EQ(got.MassGetVY(i), want.MassGetVY(i));
        EXPECT_EQ(got.MassGetMass(i), want.MassGetMass(i));
        EXPECT_EQ(got.MassGetRadius(i), want.MassGetRadius(i));
        EXPECT_EQ(got.MassGetFriction(i), want.MassGetFriction(i));
        // Holds for loaded and copied bodies only if no group is negative, because both operations
        // replace negative groups with fresh ones.
        EXPECT_EQ(got.MassGetColGroup(i), want.MassGetColGroup(i));
        EXPECT_EQ(got.MassIsFrozen(i), want.MassIsFrozen(i));
        EXPECT_EQ(got.MassGetName(i), want.MassGetName(i));
    }
    ASSERT_EQ(got.ConMaxIndex(), want.ConMaxIndex());
    for (int32_t i = 0; i <= want.ConMaxIndex(); ++i) {
        ASSERT_EQ(got.ConExists(i), want.ConExists(i)) << "constraint " << i;
        if (!want.ConExists(i)) continue;
        EXPECT_EQ(got.ConGetMass1(i), want.ConGetMass1(i));
        EXPECT_EQ(got.ConGetMass2(i), want.ConGetMass2(i));
        EXPECT_EQ(got.ConGetRestLength(i), want.ConGetRestLength(i));
        EXPECT_EQ(got.ConGetStiffness(i), want.ConGetStiffness(i));
        EXPECT_EQ(got.ConGetName(i), want.ConGetName(i));
        EXPECT_EQ(got.ConGet(i)->index, i);
    }
    ASSERT_EQ(got.ImageMaxIndex(), want.ImageMaxIndex());
    // Unlike the other lists this one has no check for gaps: ExpectSamePixels requires a picture
    // on both sides, so bodies compared here need every image position filled.
    for (int32_t i = 0; i <= want.ImageMaxIndex(); ++i) ExpectSamePixels(got.ImageGet(i), want.ImageGet(i));
    ASSERT_EQ(got.RigMaxIndex(), want.RigMaxIndex());
    for (int32_t i = 0; i <= want.RigMaxIndex(); ++i) {
        ASSERT_EQ(got.RigExists(i), want.RigExists(i)) << "rig " << i;
        if (!want.RigExists(i)) continue;
        EXPECT_EQ(got.RigGetImage(i), want.RigGetImage(i));
        EXPECT_EQ(got.RigGetMass(i), want.RigGetMass(i));
        EXPECT_EQ(got.RigGetConstraint(i), want.RigGetConstraint(i));
        EXPECT_EQ(got.RigGetAngle(i), want.RigGetAngle(i));
        float gx, gy, wx, wy;
        got.RigGetScale(i, gx, gy);
        want.RigGetScale(i, wx, wy);
        EXPECT_EQ(gx, wx);
        EXPECT_EQ(gy, wy);
        int32_t gr, gg, gb, wr, wg, wb;
        got.RigGetColor(i, gr, gg, gb);
        want.RigGetColor(i, wr, wg, wb);
        EXPECT_EQ(std::tie(gr, gg, gb), std::tie(wr, wg, wb));
        EXPECT_EQ(got.RigGetAlpha(i), want.RigGetAlpha(i));
        EXPECT_EQ(got.RigGetBlend(i), want.RigGetBlend(i));
        EXPECT_EQ(got.RigGetName(i), want.RigGetName(i));
        // The body is passed by reference, so its address is compared with the pointer that the
        // rig finds through its body number.
        EXPECT_EQ(got.RigGet(i)->GetAdvBody().get(), &got);
    }
}

using BodyFileTest = BodyTest;

// --- round trips ------------------------------------------------------------------------------

TEST_F(BodyFileTest, RoundTripThroughAFileWithEmbeddedOrSeparateImages) {
    TempDir dir;
    auto body = Keep(RichBody());
    // The embedded round has to come first. It expects that no separate picture files exist, and
    // the second round creates exactly those files in the same folder.
    for (int embed : {1, 0}) {
        SCOPED_TRACE(embed);
        const std::string path = dir.File(embed ? "embedded.kmb" : "separate.kmb");
        body->Save(path, 0, embed);
        EXPECT_EQ(std::filesystem::exists(dir.File("separate_img0.png")), !embed);
        EXPECT_EQ(std::filesystem::exists(dir.File("separate_img1.png")), !embed);
        auto loaded = Keep(TAdvBody::Load(path, 0));
        ASSERT_TRUE(loaded);
        // Both bodies are alive at the same time, so the loaded one must have been given a number
        // of its own.
        EXPECT_NE(loaded->aIndex, body->aIndex);
        ExpectSameBody(*loaded, *body);
        EXPECT_EQ(loaded->MassMaxIndex(), 13);
        EXPECT_EQ(loaded->MassExists(5) + loaded->MassExists(6) + loaded->MassExists(8), 0);
        // Loading with activate 0 leaves the constraints off, and the masses with them.
        EXPECT_TRUE(loaded->conList.empty());
        EXPECT_EQ(loaded->MassIsActive(0), 0);
    }
    const auto bytes = ReadAll(dir.File("separate.kmb"));
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "B112");
}

TEST_F(BodyFileTest, FrozenMassLoadsAtRestWhateverVelocityTheRecordHolds) {
    auto body = NewBody();
    body->MassAdd(1, 2, 1, 1, 0, 1);
    body->MassFreeze(0);
    auto bytes = SavedBytes(*body);
    // Mass record: index at 14, x 18, y 22, mass 26, radius 30, friction 34, group 38, name line
    // "Mass\r\n" 42-47, frozen 48, velocity 49 and 53.
    ASSERT_EQ(bytes.at(48), 1);
    const float v = 3;
    // Overwrites the stored x velocity, giving a record that is frozen and yet claims to move.
    std::memcpy(&bytes[49], &v, 4);
    auto loaded = Keep(LoadBytes(bytes));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->MassIsFrozen(0), 1);
    EXPECT_FLOAT_EQ(loaded->MassGetVelocity(0), 0);
    // The counter-check: with only the frozen byte cleared, the same bytes give a velocity of 3.
    // So the patched field really is the velocity, and the 0 above came from the frozen state.
    bytes[48] = 0;
    auto moving = Keep(LoadBytes(bytes));
    EXPECT_FLOAT_EQ(moving->MassGetVX(0), 3);
}

TEST_F(BodyFileTest, SharedStreamHoldsTwoBodiesAndARecordAfterThem) {
    auto first = Keep(RichBody());
    auto second = Square(3);
    second->SetName("second");
    auto stream = std::make_shared<TMemoryStream>();
    // A number before the first body means that loading has to start at the stream's current
    // position and not at its beginning.
    stream->WriteInt(77);
    first->Save(stream, 1, 0);  // embed 0: a stream always embeds
    second->Save(stream, 0, 0);
    // Directly after the second body. It reads back correctly only if Load stops exactly behind
    // the body's last byte, neither short of it nor beyond.
    stream->WriteInt(12345);

    ASSERT_EQ(stream->Seek(0), 1);
    EXPECT_EQ(stream->ReadInt(), 77);
    auto a = Keep(TAdvBody::Load(StreamPtr(stream), 1));
    ASSERT_TRUE(a);
    auto b = Keep(TAdvBody::Load(StreamPtr(stream), 0));
    ASSERT_TRUE(b);
    EXPECT_EQ(stream->ReadInt(), 12345);
    EXPECT_EQ(stream->Eof(), 1);
    ExpectSameBody(*a, *first);
    ExpectSameBody(*b, *second);
    // RichBody adds three constraints and removes one, so two are switched on.
    EXPECT_EQ(a->conList.size(), 2u);  // loaded with activate 1
    EXPECT_TRUE(b->conList.empty());
}

// --- format versions ---------------------------------------------------------------------------

// Writes the body in an old layout: no embedded-images byte below 111, no rig appearance below
// 110; images in separate files beside `path`.
void WriteOldFile(const std::string& path, const std::string& header, bool embeddedByte, bool appearance,
                  TAdvBody& body) {
    auto out = std::make_shared<TMemoryStream>();
    out->WriteString(header);
    out->WriteLine(body.GetName());
    // The count field is one more than the highest index, not the number of records; the records
    // carry their own indices and the list ends with -1.
    out->WriteInt(body.mIndex);
    for (int32_t i = 0; i <= body.MassMaxIndex(); ++i) {
        if (!body.MassExists(i)) continue;
        out->WriteInt(i);
        out->WriteFloat(body.MassGetX(i));
        out->WriteFloat(body.MassGetY(i));
        out->WriteFloat(body.MassGetMass(i));
        out->WriteFloat(body.MassGetRadius(i));
        out->WriteFloat(body.MassGetFriction(i));
        out->WriteInt(body.MassGetColGroup(i));
        out->WriteLine(body.MassGetName(i));
        out->WriteByte(0);
        out->WriteFloat(0);
        out->WriteFloat(0);
    }
    out->WriteInt(-1);
    out->WriteInt(body.cIndex);
    // Constraints, images and rigs are written without asking whether they exist, so a body passed
    // in may have gaps only among its masses.
    for (int32_t i = 0; i <= body.ConMaxIndex(); ++i) {
        out->WriteInt(i);
        out->WriteInt(body.ConGetMass1(i));
        out->WriteInt(body.ConGetMass2(i));
        out->WriteFloat(body.ConGetRestLength(i));
        out->WriteFloat(body.ConGetStiffness(i));
        out->WriteLine(body.ConGetName(i));
    }
    out->WriteInt(-1);
    if (embeddedByte) out->WriteByte(0);
    out->WriteInt(body.iIndex);
    // Cuts off the four characters of ".kmb". The pictures are found by the body file's name, so
    // picture 0 of old.kmb has to be called old_img0.png.
    const std::string stem = path.substr(0, path.size() - 4);
    for (int32_t i = 0; i <= body.ImageMaxIndex(); ++i) {
        out->WriteInt(i);
        out->WriteByte(0);
        out->WriteByte(0);
        out->WriteByte(0);
        // The flags 2 and the handle 1, 2 are written as constants and not taken from the picture,
        // so the test can tell that the loader uses the record's values.
        out->WriteByte(2);
        out->WriteFloat(1);
        out->WriteFloat(2);
        // If a picture cannot be written, the ASSERT returns from here before the body file is
        // stored, and the caller then fails on loading it.
        ASSERT_EQ(SaveImage(body.ImageGet(i), stem + "_img" + std::to_string(i) + ".png", 5), 1);
    }
    out->WriteInt(-1);
    out->WriteInt(body.rIndex);
    for (int32_t i = 0; i <= body.RigMaxIndex(); ++i) {
        out->WriteInt(i);
        out->WriteInt(body.RigGetImage(i));
        out->WriteInt(body.RigGetMass(i));
        out->WriteInt(body.RigGetConstraint(i));
        out->WriteFloat(body.RigGetAngle(i));
        // The values all differ from the defaults that a rig gets when the layout has no
        // appearance, so the two cases cannot be confused.
        if (appearance) {
            out->WriteFloat(3);
            out->WriteFloat(4);
            out->WriteByte(10);
            out->WriteByte(20);
            out->WriteByte(30);
            out->WriteFloat(0.5f);
            out->WriteByte(5);
        }
        out->WriteLine(body.RigGetName(i));
    }
    out->WriteInt(-1);
    WriteAll(path, out->Bytes());
}

struct VersionCase {
    const char* header;
    bool embeddedByte;
    bool appearance;
};

class BodyFileVersionTest : public BodyTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(BodyFileVersionTest, ReadsTheLayoutOfItsVersion) {
    const VersionCase& version = GetParam();
    TempDir dir;
    auto source = Square(3);
    source->ConAdd(0, 2, -1, 0.5f);
    source->ImageAdd(SolidImage(3, 2, 40, 200, 90));
    // RigAdd returns the new rig's index, which is passed straight on as the position to name.
    source->RigSetName(source->RigAdd(0, 1, 0, 45), "old rig");
    const std::string path = dir.File("old.kmb");
    WriteOldFile(path, version.header, version.embeddedByte, version.appearance, *source);

    auto body = Keep(TAdvBody::Load(path, 0));
    ASSERT_TRUE(body);
    EXPECT_EQ(body->MassMaxIndex(), 2);
    EXPECT_FLOAT_EQ(body->ConGetStiffness(0), 0.5f);
    ASSERT_EQ(body->ImageExists(0), 1);
    // Pixels can be compared exactly because PNG keeps them without loss.
    EXPECT_EQ(body->ImageGet(0)->frames[0].rgba, source->ImageGet(0)->frames[0].rgba);
    EXPECT_EQ(body->ImageGet(0)->flags, 2);
    EXPECT_FLOAT_EQ(body->ImageGet(0)->handleY, 2);
    ASSERT_EQ(body->RigExists(0), 1);
    EXPECT_EQ(body->RigGetName(0), "old rig");
    EXPECT_EQ(body->RigGetConstraint(0), 0);
    EXPECT_FLOAT_EQ(body->RigGetAngle(0), 45);
    float sx, sy;
    int32_t r, g, b;
    body->RigGetScale(0, sx, sy);
    body->RigGetColor(0, r, g, b);
    // A layout without appearance must give what a new rig has: scale 1, white, alpha 1 and blend
    // 1. The name and angle checked above lie on either side of those fields, so they also show
    // that nothing was skipped or read twice.
    if (version.appearance) {
        EXPECT_EQ(std::tie(sx, sy), std::make_tuple(3.0f, 4.0f));
        EXPECT_EQ(std::tie(r, g, b), std::make_tuple(10, 20, 30));
        EXPECT_FLOAT_EQ(body->RigGetAlpha(0), 0.5f);
        EXPECT_EQ(body->RigGetBlend(0), 5);
    } else {
        EXPECT_EQ(std::tie(sx, sy), std::make_tuple(1.0f, 1.0f));
        EXPECT_EQ(std::tie(r, g, b), std::make_tuple(255, 255, 255));
        EXPECT_FLOAT_EQ(body->RigGetAlpha(0), 1);
        EXPECT_EQ(body->RigGetBlend(0), 1);
    }
}

// The cases lie on both sides of each change of layout: 109 and 110 for the rig appearance, 110
// and 111 for the embedded-images byte. "BODY" has no number and is read like the oldest layout,
// and B999 shows that later versions are read like the newest one.
INSTANTIATE_TEST_SUITE_P(Headers, BodyFileVersionTest,
                         ::testing::Values(VersionCase{"BODY", false, false},
                                           VersionCase{"B109", false, false},
                                           VersionCase{"B000", false, false},
                                           VersionCase{"B110", false, true}, VersionCase{"B111", true, true},
                                           VersionCase{"B999", true, true}));

// --- saving by name -----------------------------------------------------------------------------

TEST_F(BodyFileTest, BackupKeepsThePreviousContent) {
    TempDir dir;
    const std::string path = dir.File("sled.kmb");
    WriteAll(path, {1, 2, 3});
    auto body = Square(2);
    body->Save(path, 1, 1);
    EXPECT_EQ(ReadAll(path + ".bak"), (std::vector<uint8_t>{1, 2, 3}));
    // Saving to a file and saving to memory give identical bytes, so the comparison covers the
    // whole content.
    EXPECT_EQ(ReadAll(path), SavedBytes(*body));

    body->Save(path, 0, 1);  // without backup the .bak stays as it was
    EXPECT_EQ(ReadAll(path + ".bak"), (std::vector<uint8_t>{1, 2, 3}));
}

TEST_F(BodyFileTest, ExtensionIsAddedAfterTheExistenceCheck) {
    TempDir dir;
    auto body = Square(2);
    // Only the extended name exists: it is overwritten, without backup.
    WriteAll(dir.File("a.kmb"), {9});
    // The backup looks at the name as given. "a" does not exist, so nothing is backed up, although
    // "a.kmb" does exist and is overwritten.
    body->Save(dir.File("a"), 1, 1);
    EXPECT_EQ(ReadAll(dir.File("a.kmb")), SavedBytes(*body));
    EXPECT_FALSE(std::filesystem::exists(dir.File("a.kmb.bak")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("a.bak")));

    // The name as given exists: it is backed up and removed once the new file is written.
    WriteAll(dir.File("b"), {7, 7});
    body->Save(dir.File("b"), 1, 0);
    // The suffix is appended to the name as given, before the extension comes into play, hence
    // b.bak and not b.kmb.bak.
    EXPECT_EQ(ReadAll(dir.File("b.bak")), (std::vector<uint8_t>{7, 7}));
    EXPECT_FALSE(std::filesystem::exists(dir.File("b")));
    EXPECT_TRUE(std::filesystem::exists(dir.File("b.kmb")));
    EXPECT_TRUE(Keep(TAdvBody::Load(dir.File("b.kmb"), 0)));
}

TEST_F(BodyFileTest, NothingIsWrittenForAnEmptyNameOrADirectory) {
    TempDir dir;
    auto body = Square(2);
    // Three names that cannot be written: an empty one, an existing folder, and a path whose
    // parent folder does not exist. Save by name returns nothing, so the folder's contents are the
    // only evidence.
    body->Save(std::string(), 1, 1);
    std::filesystem::create_directory(dir.File("folder"));
    body->Save(dir.File("folder"), 1, 1);
    body->Save(dir.File("missing/inside.kmb"), 1, 1);
    EXPECT_FALSE(std::filesystem::exists(dir.File("folder.kmb")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("folder.bak")));
    EXPECT_TRUE(std::filesystem::is_empty(dir.File("folder")));
    // Counting whatever is not the test's own folder also catches leftovers whose names are not
    // known here, such as temporary files.
    size_t entries = 0;
    for (auto& entry : std::filesystem::directory_iterator(dir.Path()))
        entries += entry.path().filename() != "folder";
    EXPECT_EQ(entries, 0u);
}

TEST_F(BodyFileTest, AFailedSaveLeavesTheOldFileAndWritesNoImages) {
    TempDir dir;
    const std::string path = dir.File("keep");
    WriteAll(path, {4, 5, 6});
    auto body = Square(2);
    // The first picture is sound and the second is not. That the first one's file is missing
    // afterwards shows that no file is put in place until everything could be written.
    body->ImageAdd(SolidImage(2, 2, 1, 2, 3));
    body->ImageAdd(std::make_shared<TImage>());  // no pixels: cannot be written as PNG
    body->Save(path, 0, 0);
    // The old file "keep" would be removed after a successful save to "keep.kmb"; after a failed
    // one it has to be there with its content unchanged.
    EXPECT_EQ(ReadAll(path), (std::vector<uint8_t>{4, 5, 6}));
    EXPECT_FALSE(std::filesystem::exists(dir.File("keep.kmb")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("keep_img0.png")));
    size_t entries = 0;
    // The cast to void marks the loop variable as used, and the comma expression yields 1, so this
    // simply counts the entries.
    for (auto& entry : std::filesystem::directory_iterator(dir.Path())) entries += (void(entry), 1);
    EXPECT_EQ(entries, 1u) << "no temporary file may stay behind";
}

TEST_F(BodyFileTest, TheCheckedSaveSaysWhetherTheFileWasWrittenAndWhyNot) {
    TempDir dir;
    auto body = Square(2);
    body->ImageAdd(SolidImage(2, 2, 1, 2, 3));
    // The result converts to true on success. On failure `step` names the stage that was reached
    // and `error` holds the system's error number.
    const TSaveResult written = SaveBodyFile(*body, dir.File("ok"), 1, 0);
    EXPECT_TRUE(written);
    EXPECT_EQ(written.error, 0);
    ASSERT_TRUE(TAdvBody::Load(dir.File("ok.kmb"), 0));
    EXPECT_TRUE(std::filesystem::exists(dir.File("ok_img0.png")));

    // The name with its extension is a folder: refused before anything is written.
    std::filesystem::create_directory(dir.File("taken.kmb"));
    const TSaveResult blocked = SaveBodyFile(*body, dir.File("taken"), 0, 1);
    EXPECT_EQ(blocked.step, SaveStep::Name);
    EXPECT_EQ(blocked.error, EISDIR);

    // ok.kmb is a regular file by now, so using it as a folder in a path fails with ENOTDIR when
    // the new file is to be created.
    const TSaveResult nested = SaveBodyFile(*body, dir.File("ok.kmb/inside"), 0, 1);
    EXPECT_EQ(nested.step, SaveStep::Create);
    EXPECT_EQ(nested.error, ENOTDIR);

    // An image file that cannot take its place is reported, although the body file went in first.
    std::filesystem::create_directory(dir.File("late_img0.png"));
    // The body file is put in place before its pictures. The folder in the way of late_img0.png is
    // therefore met only when late.kmb is already there, which is why the last check expects that
    // file despite the error.
    const TSaveResult image = SaveBodyFile(*body, dir.File("late"), 0, 0);
    EXPECT_EQ(image.step, SaveStep::Commit);
    EXPECT_EQ(image.error, EISDIR);
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.File("late.kmb")));
}

TEST_F(BodyFileTest, NamesWithLineBreaksStillGiveALoadableFile) {
    auto body = Square(2);
    body->SetName("two\nlines");
    // The length 10 is needed because of the zero byte in the middle: without it the string would
    // end after "nul".
    body->MassSetName(0, std::string("nul\0inside", 10));
    body->ConAdd(0, 1, -1, 1);
    body->ConSetName(0, "con\r\n");
    auto loaded = Keep(LoadBytes(SavedBytes(*body)));
    ASSERT_TRUE(loaded);
    // Names are stored as lines, so a line break inside one would end it early and shift all that
    // follows. The breaks and the zero byte are dropped and the rest of the name is kept.
    EXPECT_EQ(loaded->GetName(), "twolines");
    EXPECT_EQ(loaded->MassGetName(0), "nulinside");
    EXPECT_EQ(loaded->ConGetName(0), "con");
    // The second mass lies behind the altered name in the file; its position is right only if the
    // record before it ended where it should.
    EXPECT_FLOAT_EQ(loaded->MassGetX(1), 10);
}

// --- groups -------------------------------------------------------------------------------------

TEST_F(BodyFileTest, NegativeGroupsBecomeFreshGroupsSharedWithinOneLoad) {
    auto body = NewBody();
    body->MassAdd(0, 0, 1, 1, 0, -7);
    body->MassAdd(1, 0, 1, 1, 0, 5);
    body->MassAdd(2, 0, 1, 1, 0, -7);
    body->MassAdd(3, 0, 1, 1, 0, -9);
    body->MassAdd(4, 0, 1, 1, 0, 0);
    const auto bytes = SavedBytes(*body);

    // Read before loading, since fresh groups are counted downwards from here.
    const int32_t next = nextUniqueGroup;
    auto first = Keep(LoadBytes(bytes));
    ASSERT_TRUE(first);
    // The first -7 takes the current value and the second -7 gets the same one. The -9 takes the
    // next, so two numbers are used up, while 5 and 0 stay as they are.
    EXPECT_EQ(first->MassGetColGroup(0), next);
    EXPECT_EQ(first->MassGetColGroup(2), next);
    EXPECT_EQ(first->MassGetColGroup(3), next - 1);
    EXPECT_EQ(first->MassGetColGroup(1), 5);
    EXPECT_EQ(first->MassGetColGroup(4), 0);
    EXPECT_EQ(nextUniqueGroup, next - 2);

    auto second = Keep(LoadBytes(bytes));
    // The second load shares no group with the first. It uses next - 2 and next - 3, which is why
    // the copy below starts at next - 4.
    EXPECT_EQ(second->MassGetColGroup(0), next - 2);
    EXPECT_EQ(second->MassGetColGroup(2), next - 2);

    auto copy = Keep(first->Copy(0));
    EXPECT_EQ(copy->MassGetColGroup(0), next - 4);
    EXPECT_EQ(copy->MassGetColGroup(2), next - 4);
    EXPECT_EQ(copy->MassGetColGroup(3), next - 5);
    EXPECT_EQ(copy->MassGetColGroup(1), 5);
}

// --- the sled template ----------------------------------------------------------------------------

TEST_F(BodyFileTest, SledTemplateLoadsFromTheEmbeddedFile) {
    auto sled = Keep(TAdvBody::Load(kSledName, 0));
    ASSERT_TRUE(sled);
    EXPECT_EQ(sled->GetName(), "Body");
    EXPECT_EQ(sled->MassMaxIndex(), 13);
    int masses = 0;
    for (int32_t i = 0; i <= 13; ++i) masses += sled->MassExists(i);
    // Fourteen positions, of which 5, 6 and 8 are empty.
    EXPECT_EQ(masses, 11);
    EXPECT_EQ(sled->MassExists(5) + sled->MassExists(6) + sled->MassExists(8), 0);
    EXPECT_EQ(sled->MassGetName(11), "head");
    EXPECT_FLOAT_EQ(sled->MassGetX(0), -8);
    EXPECT_FLOAT_EQ(sled->MassGetY(0), -10);
    EXPECT_FLOAT_EQ(sled->MassGetMass(4), 0);
    EXPECT_EQ(sled->MassGetColGroup(4), 0);
    EXPECT_FLOAT_EQ(sled->MassGetFriction(13), 0.5f);
    EXPECT_EQ(sled->ConMaxIndex(), 29);
    for (int32_t i = 0; i < 30; ++i) {
        ASSERT_EQ(sled->ConExists(i), 1);
        // The tolerance allows for rounding, since the rest lengths were stored as floats and the
        // distance is computed anew.
        EXPECT_NEAR(sled->ConGetStress(i), 1, 1e-5);
        EXPECT_FLOAT_EQ(sled->ConGetStiffness(i), 1);
        EXPECT_EQ(sled->ConGetName(i), "Con");
    }
    EXPECT_NEAR(sled->ConGetRestLength(0), 61.8466f, 1e-4);
    EXPECT_FLOAT_EQ(sled->ConGetRestLength(6), 16);
    EXPECT_EQ(sled->ConGetMass1(29), 11);
    EXPECT_EQ(sled->ConGetMass2(29), 2);

    // Each row gives width, height and the handle's x and y of one picture.
    const int sizes[4][4] = {{128, 64, 100, 32}, {26, 64, 13, 51}, {40, 14, 7, 7}, {52, 23, 9, 14}};
    ASSERT_EQ(sled->ImageMaxIndex(), 3);
    for (int32_t i = 0; i < 4; ++i) {
        ImagePtr image = sled->ImageGet(i);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->Width(), sizes[i][0]);
        EXPECT_EQ(image->Height(), sizes[i][1]);
        EXPECT_FLOAT_EQ(image->handleX, sizes[i][2]);
        EXPECT_FLOAT_EQ(image->handleY, sizes[i][3]);
        EXPECT_EQ(image->flags, 7);
    }
    // Each row gives a rig's image, mass, constraint and angle.
    const int rigs[4][4] = {{1, 7, 10, -90}, {3, 9, 14, 0}, {2, 10, 15, 0}, {0, 2, 7, 0}};
    ASSERT_EQ(sled->RigMaxIndex(), 3);
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(sled->RigGetImage(i), rigs[i][0]);
        EXPECT_EQ(sled->RigGetMass(i), rigs[i][1]);
        EXPECT_EQ(sled->RigGetConstraint(i), rigs[i][2]);
        EXPECT_FLOAT_EQ(sled->RigGetAngle(i), static_cast<float>(rigs[i][3]));
        EXPECT_EQ(sled->RigGetBlend(i), 3);
        EXPECT_FLOAT_EQ(sled->RigGetAlpha(i), 1);
        EXPECT_EQ(sled->RigGetName(i), "Rig");
    }
    // On the template every picture is upright: the rider's constraint points down, angle -90.
    EXPECT_NEAR(sled->ConGetAngle(10) + sled->RigGetAngle(0), 0, 1e-4);
}

TEST_F(BodyFileTest, SledFileHasTheDocumentedLayout) {
    const EmbeddedFile* file = FindEmbedded(kSledName);
    ASSERT_TRUE(file);
    const std::vector<uint8_t> bytes(file->data, file->data + file->size);
    // Checked before the fixed offsets below are used; byte 1270 is where the first picture's PNG
    // data begins.
    ASSERT_GT(bytes.size(), 1270u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 10), "B111Body\r\n");
    EXPECT_EQ(IntAt(bytes, 10), 14);
    // First mass record, bytes 14-56.
    const std::vector<uint8_t> firstMass = {
        0x00, 0x00, 0x00, 0x00,                           // index 0
        0x00, 0x00, 0x00, 0xC1, 0x00, 0x00, 0x20, 0xC1,   // x -8, y -10
        0x00, 0x00, 0x20, 0x41, 0x00, 0x00, 0x20, 0x41,   // mass 10, radius 10
        0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,   // friction 0, group 1
        'M',  'a',  's',  's',  '\r', '\n', 0x00,         // name, not frozen
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};  // velocity 0, 0
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 14, bytes.begin() + 57), firstMass);
    const int32_t massOrder[] = {0, 1, 2, 3, 4, 7, 9, 10, 11, 12, 13};
    // The fixed step of 43 works only because every name here has four letters, "head" just like
    // "Mass". Empty positions have no record, so the indices jump over 5, 6 and 8.
    for (int k = 0; k < 11; ++k) EXPECT_EQ(IntAt(bytes, 14 + 43 * k), massOrder[k]);
    // The ninth record belongs to mass 11. Its name starts 28 bytes in, after the index, five
    // floats and the group.
    EXPECT_EQ(std::string(bytes.begin() + 14 + 43 * 8 + 28, bytes.begin() + 14 + 43 * 8 + 32), "head");
    // Eleven records from byte 14 end at 14 + 43 * 11 = 487, where the closing -1 stands.
    EXPECT_EQ(IntAt(bytes, 487), -1);
    EXPECT_EQ(IntAt(bytes, 491), 30);
    // First constraint: masses 4 and 2 at rest length 61.8466.
    EXPECT_EQ(IntAt(bytes, 495), 0);
    EXPECT_EQ(IntAt(bytes, 499), 4);
    EXPECT_EQ(IntAt(bytes, 503), 2);
    EXPECT_NEAR(FloatAt(bytes, 507), 61.8466f, 1e-4);
    EXPECT_FLOAT_EQ(FloatAt(bytes, 511), 1);
    EXPECT_EQ(std::string(bytes.begin() + 515, bytes.begin() + 520), "Con\r\n");
    // Constraint records take 25 bytes each, so the thirtieth starts at 495 + 725 = 1220 and the
    // closing -1 lies at 495 + 750 = 1245.
    EXPECT_EQ(IntAt(bytes, 495 + 25 * 29), 29);
    EXPECT_EQ(IntAt(bytes, 1245), -1);
    EXPECT_EQ(bytes[1249], 1);
    EXPECT_EQ(IntAt(bytes, 1250), 4);
    EXPECT_EQ(IntAt(bytes, 1254), 0);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 1258, bytes.begin() + 1262),
              (std::vector<uint8_t>{0, 0, 0, 7}));
    EXPECT_FLOAT_EQ(FloatAt(bytes, 1262), 100);
    EXPECT_FLOAT_EQ(FloatAt(bytes, 1266), 32);
    const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_EQ(std::memcmp(&bytes[1270], signature, 8), 0);

    // From the end: final -1, four rig records of 41 bytes, the rig count, the images' -1.
    const size_t end = bytes.size();
    EXPECT_EQ(IntAt(bytes, end - 4), -1);
    // The rigs are located from the end because the length of the pictures' PNG data is not fixed.
    // The 41 bytes per record rely on the three-letter name "Rig".
    const size_t rigs = end - 4 - 4 * 41;
    EXPECT_EQ(IntAt(bytes, rigs - 4), 4);
    EXPECT_EQ(IntAt(bytes, rigs - 8), -1);
    EXPECT_EQ(IntAt(bytes, rigs), 0);
    EXPECT_EQ(IntAt(bytes, rigs + 4), 1);    // image
    EXPECT_EQ(IntAt(bytes, rigs + 8), 7);    // mass
    EXPECT_EQ(IntAt(bytes, rigs + 12), 10);  // constraint
    EXPECT_FLOAT_EQ(FloatAt(bytes, rigs + 16), -90);
    EXPECT_FLOAT_EQ(FloatAt(bytes, rigs + 20), 1);
    EXPECT_FLOAT_EQ(FloatAt(bytes, rigs + 24), 1);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + rigs + 28, bytes.begin() + rigs + 31),
              (std::vector<uint8_t>{255, 255, 255}));
    EXPECT_FLOAT_EQ(FloatAt(bytes, rigs + 31), 1);
    EXPECT_EQ(bytes[rigs + 35], 3);
    EXPECT_EQ(std::string(bytes.begin() + rigs + 36, bytes.begin() + rigs + 41), "Rig\r\n");

    // Saving the loaded template gives the same bytes apart from the header's version.
    auto sled = Keep(TAdvBody::Load(kSledName, 0));
    ASSERT_TRUE(sled);
    auto again = SavedBytes(*sled);
    ASSERT_EQ(again.size(), bytes.size());
    EXPECT_EQ(std::string(again.begin(), again.begin() + 4), "B112");
    // The direct comparison covers the bytes from the name up to the first picture's PNG data;
    // behind that point only the total size is compared.
    EXPECT_TRUE(std::equal(again.begin() + 4, again.begin() + 1270, bytes.begin() + 4));
}

// --- copies -----------------------------------------------------------------------------------------

TEST_F(BodyFileTest, CopyKeepsIndicesSharesPicturesAndMakesNewElements) {
    auto body = Keep(RichBody());
    // The original is switched on, so the copy made with 0 shows that the active state is not
    // carried over.
    body->Activate();
    auto copy = Keep(body->Copy(0));
    // This full comparison includes the groups, which works because RichBody has no negative ones.
    ExpectSameBody(*copy, *body);
    EXPECT_NE(copy->aIndex, body->aIndex);
    EXPECT_TRUE(copy->conList.empty());
    for (int32_t i = 0; i <= body->MassMaxIndex(); ++i) {
        if (!body->MassExists(i)) continue;
        EXPECT_NE(copy->MassGet(i), body->MassGet(i));
        EXPECT_EQ(copy->MassGet(i)->GetAdvBody(), copy);
        EXPECT_EQ(copy->MassIsActive(i), 0);
    }
    for (int32_t i = 0; i <= body->ConMaxIndex(); ++i) {
        if (body->ConExists(i)) {
            EXPECT_NE(copy->ConGet(i), body->ConGet(i));
        }
    }
    // Pictures are shared between original and copy as the same objects, unlike masses,
    // constraints and rigs. Changing one of these pictures in place therefore shows in both
    // bodies.
    EXPECT_EQ(copy->ImageGet(0), body->ImageGet(0));
    EXPECT_EQ(copy->ImageGet(1), body->ImageGet(1));
    EXPECT_NE(copy->RigGet(0), body->RigGet(0));
    // The links have to lead to the copy's own mass and constraint at the same indices. A rig
    // still tied to the original's elements would follow the wrong body.
    EXPECT_EQ(copy->RigGet(0)->mass, copy->MassGet(9));
    EXPECT_EQ(copy->RigGet(0)->con, copy->ConGet(2));

    auto active = Keep(body->Copy(1));
    EXPECT_EQ(active->conList.size(), 2u);
    // Switching on a body works through its constraints, so a mass that no constraint uses stays
    // off. Mass 9 is held by constraint 2 and comes on.
    EXPECT_EQ(active->MassIsActive(0), 0);  // its constraint was removed
    EXPECT_EQ(active->MassIsActive(9), 1);
}

// The fuzzer's seed files must stay real, loadable bodies.
TEST_F(BodyFileTest, EveryFuzzSeedLoads) {
    int seeds = 0;
    // The path is relative, so the test has to run from the directory that contains "tests"; the
    // iterator throws if the folder is not there.
    for (auto& entry : std::filesystem::directory_iterator("tests/fuzz/corpus/body_load")) {
        SCOPED_TRACE(entry.path().string());
        auto body = Keep(LoadBytes(ReadAll(entry.path().string())));
        ASSERT_TRUE(body);
        ++seeds;
    }
    // Without a lower bound the test would pass on an empty folder, because the loop would then
    // check nothing.
    EXPECT_GE(seeds, 5);
}

}  // namespace
}  // namespace kinemo::testing
