/*
 * Pins down the zone file format and the rules for saving and loading. Records are built by hand
 * with Bytes or taken from a saved zone, then compared byte for byte or loaded again, sometimes
 * after being cut or altered. One group of tests works on memory streams, where several records
 * may follow one another; the other uses files in a folder of its own, with backups, extensions
 * and separate images. Throughout, a load either gives an active zone or gives none, and
 * ActiveZones is used to show that a refused record leaves nothing behind.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "physics/core/detail/library_state.h"
#include "platform/png_codec.h"
#include "tests/zones/zone_fixture.h"

namespace kinemo {
namespace {

namespace fs = std::filesystem;
using testing::ActiveZones;

// Little-endian encoding written out by hand, so that the layout is checked independently of
// the stream layer.
struct Bytes {
    std::vector<uint8_t> b;
    // Adds the characters alone, with no length and no terminator. Like the other writers it
    // returns the object, so a record can be written as one chain.
    Bytes& Raw(const std::string& s) {
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    Bytes& Byte(int v) {
        b.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    // Shifting the bit pattern puts the low byte first on any host: 4 becomes 04 00 00 00 and -1
    // becomes ff ff ff ff.
    Bytes& Int(int32_t v) {
        uint32_t u;
        std::memcpy(&u, &v, 4);
        for (int k = 0; k < 4; ++k) b.push_back(static_cast<uint8_t>(u >> (8 * k)));
        return *this;
    }
    // Goes through Int to keep the exact bits, so 1.0f becomes 00 00 80 3f.
    Bytes& Float(float v) {
        int32_t i;
        std::memcpy(&i, &v, 4);
        return Int(i);
    }
};

// A file that cannot be opened gives an empty vector, not an error, so callers that need content
// check for it.
std::vector<uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces existing content. The stream closes on return, so the bytes are on file before the
// caller goes on.
void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> Record(TZone& zone) {
    auto out = std::make_shared<TMemoryStream>();
    zone.Save(out, 0, 1);
    return out->Bytes();
}

// Two trees count as equal when their written form is, which covers cells and nesting in one
// comparison.
std::vector<uint8_t> TreeBytes(TQuadTree& tree) {
    TMemoryStream out;
    tree.Write(out);
    return out.Bytes();
}

ImagePtr SmallImage() {
    TPixmap frame;
    frame.width = 3;
    frame.height = 2;
    frame.channels = 4;
    // Six distinct pixels, among them one half transparent and one with alpha 0 that still has a
    // colour, so that dropped alpha or cleared hidden colours would be noticed.
    frame.rgba = {255, 0,  0,  255, 0,  255, 0,  255, 0, 0, 255, 255,
                  10,  20, 30, 128, 40, 50,  60, 0,   7, 8, 9,   255};
    auto image = CreateImage(frame, 0);
    // The mask colour and handle differ from each other so that swapped fields in the image header
    // show up.
    image->maskRed = 1;
    image->maskGreen = 2;
    image->maskBlue = 3;
    SetImageHandle(image, 1.5f, 2);
    return image;
}

class ZoneFiles : public testing::ZoneWorld {
  protected:
    void SetUp() override {
        ZoneWorld::SetUp();
        // The process id and test name keep tests that run at the same time out of each other's
        // folders.
        dir = fs::temp_directory_path() / ("kinemo_zone_files_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A crashed run with the same name may have left files that would disturb the existence
        // checks.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        fs::remove_all(dir);
        ZoneWorld::TearDown();
    }
    fs::path dir;
};

// The whole record takes 116 bytes here. Both vertices are the same point, which is still a valid
// line.
TEST_F(ZoneFiles, TheGamesFirstLineIsWrittenByteByByte) {
    const float x = 123.5f, y = -40.25f;
    auto zone = TZone::Create({x, y, x, y}, TZone::LINE, 0, 2, 1);
    zone->SetColor(10, 200, 255);
    zone->SetAlpha(0.6f);
    zone->SetBlend(3);
    Bytes expected;
    // The 4 counts coordinates, not vertices, and the 0 after them is the style LINE. The name has
    // no length field and ends at the line break.
    expected.Raw("ZONE").Byte(112).Raw("Zone\r\n").Int(4).Float(x).Float(y).Float(x).Float(y).Int(0);
    expected.Float(0).Float(0).Float(0).Float(0).Float(1).Float(1);
    expected.Float(10 / 255.0f).Float(200 / 255.0f).Float(1).Float(0.6f);
    expected.Int(3).Int(2).Int(1).Float(1).Float(1);
    // The tree is a single cell without children: the box of the vertices widened by 1 on each
    // side, so one point gives a 2 x 2 cell.
    expected.Float(x - 1).Float(y - 1).Float(2).Float(2).Int(0);
    // No image, so the record ends with this byte.
    expected.Byte(0);
    const auto written = Record(*zone);
    // Equal sizes are required first, since the loop indexes both arrays by the written length.
    ASSERT_EQ(written.size(), expected.b.size());
    for (size_t k = 0; k < written.size(); ++k) EXPECT_EQ(written[k], expected.b[k]) << "byte " << k;
}

// Values are compared exactly because floats are stored bit for bit. Fields that the file does not
// hold, such as area, are worked out again from the ones it does.
TEST_F(ZoneFiles, RoundTripThroughAFileKeepsEverything) {
    auto zone = TZone::Create({0, 0, 100, 0, 0, 100}, TZone::FILL, 0.25f, 5, 3);
    zone->SetName("slope");
    zone->Position(10, 20);
    zone->SetScale(2, 0.5f);
    zone->Rotate(30);
    zone->SetColor(1, 2, 3);
    zone->SetAlpha(0.5f);
    zone->SetBlend(4);
    zone->ImageSetScale(3, 4);
    zone->friction = 1.5f;  // out of range values in a file stay as they are
    const std::string path = (dir / "slope.kzn").string();
    zone->Save(path, 0, 1);

    const int32_t active = ActiveZones();
    auto loaded = TZone::Load(path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(ActiveZones(), active + 1);
    // An index of 0 or more marks a zone that is in the active list.
    EXPECT_GE(loaded->aIndex, 0);
    EXPECT_EQ(loaded->GetName(), "slope");
    EXPECT_EQ(loaded->origArea, zone->origArea);
    EXPECT_EQ(loaded->area, zone->area) << "recomputed on loading";
    EXPECT_EQ(loaded->GetStyle(), TZone::FILL);
    EXPECT_EQ(loaded->GetFriction(), 1.5f);
    EXPECT_EQ(loaded->GetX(), 10);
    EXPECT_EQ(loaded->GetY(), 20);
    EXPECT_EQ(loaded->GetRotation(), 30);
    EXPECT_EQ(loaded->scaleX, 2);
    EXPECT_EQ(loaded->scaleY, 0.5f);
    EXPECT_EQ(loaded->blue, zone->blue);
    EXPECT_EQ(loaded->GetAlpha(), 0.5f);
    EXPECT_EQ(loaded->GetBlend(), 4);
    EXPECT_EQ(loaded->GetColGroup(), 5);
    EXPECT_EQ(loaded->GetQTLevel(), 3);
    EXPECT_EQ(loaded->imgScaleX, 3);
    EXPECT_EQ(loaded->imgScaleY, 4);
    // A function pointer has no place in a record, so a loaded zone starts with the default
    // response.
    EXPECT_EQ(loaded->ColResponse, &TZone::ColDefault);
    ASSERT_TRUE(loaded->quadTree);
    EXPECT_EQ(TreeBytes(*loaded->quadTree), TreeBytes(*zone->quadTree));
    EXPECT_FALSE(loaded->image);
}

TEST_F(ZoneFiles, LevelsAboveTheBuildCapAreStoredAsAsked) {
    // The tree is built no deeper than the cap, but the level asked for is what the zone reports
    // and what its file keeps, and an edit after loading builds at it again.
    for (int32_t level : {TQuadTree::kMaxBuildLevel + 1, 40, INT32_MAX}) {
        auto zone = TZone::Create({0, 0, 300, 40, 600, 0}, TZone::LINE, 0.5f, 2, level);
        EXPECT_EQ(zone->GetQTLevel(), level);
        const std::string path = (dir / "deep.kzn").string();
        zone->Save(path, 0, 1);
        auto loaded = TZone::Load(path);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->GetQTLevel(), level);
        EXPECT_EQ(TreeBytes(*loaded->quadTree), TreeBytes(*zone->quadTree));
        // The edit rebuilds the tree, and must not write the capped level back over the requested
        // one.
        loaded->VertAddLast(900, 40);
        EXPECT_EQ(loaded->GetQTLevel(), level);
        loaded->Free();
        zone->Free();
    }
}

// A negative group is unique to its zone, so its number means nothing in another run. It is stored
// as -1, and loading then takes the next free number from nextUniqueGroup, which counts downwards.
TEST_F(ZoneFiles, GroupsZeroAndPositiveSurviveFreshGroupsComeBackFresh) {
    for (int32_t group : {0, 9}) {
        auto zone = TZone::Create({0, 0, 10, 0}, TZone::LINE, 0, group, 1);
        auto stream = std::make_shared<TMemoryStream>(Record(*zone));
        EXPECT_EQ(TZone::Load(stream)->GetColGroup(), group);
    }
    auto zone = TZone::Create({0, 0, 10, 0}, TZone::LINE, 0, -7, 1);
    const auto bytes = Record(*zone);
    Bytes minusOne;
    minusOne.Int(-1);
    // Group field: after "ZONE", 112, "Zone\r\n", n, 4 floats, style, 10 floats and blend.
    const size_t at = 4 + 1 + 6 + 4 + 16 + 4 + 40 + 4;
    EXPECT_TRUE(std::equal(minusOne.b.begin(), minusOne.b.end(), bytes.begin() + at));
    // Read before loading, because the load itself uses this number up and moves the counter on.
    const int32_t next = nextUniqueGroup;
    auto loaded = TZone::Load(std::make_shared<TMemoryStream>(bytes));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetColGroup(), next);
    EXPECT_EQ(nextUniqueGroup, next - 1);
}

// Load starts at the current position and must stop exactly at the end of its record, also when
// that record ends in a PNG, or whatever follows is misread.
TEST_F(ZoneFiles, TwoRecordsInOneStreamReadBackInOrder) {
    auto first = TZone::Create({0, 0, 10, 0}, TZone::LINE, 0, 2, 1);
    first->SetName("first");
    auto second = TZone::Create({0, 0, 50, 0, 50, 50}, TZone::HOLE, 0, 2, 2);
    second->SetName("second");
    second->ImageSet(SmallImage());
    auto stream = std::make_shared<TMemoryStream>();
    stream->WriteString("HEAD");
    first->Save(stream, 0, 1);
    second->Save(stream, 1, 0);  // a stream always gets the image embedded
    stream->WriteString("TAIL");
    // The position where TAIL starts, four bytes before the end.
    const int64_t end = stream->Size() - 4;
    // Skips the four bytes of HEAD.
    stream->Seek(4);
    auto a = TZone::Load(stream);
    auto b = TZone::Load(stream);
    ASSERT_TRUE(a);
    ASSERT_TRUE(b);
    EXPECT_EQ(a->GetName(), "first");
    EXPECT_EQ(b->GetName(), "second");
    EXPECT_EQ(stream->Pos(), end);
    EXPECT_EQ(stream->ReadString(4), "TAIL");
    ASSERT_TRUE(b->image);
    EXPECT_EQ(b->image->frames[0].rgba, second->image->frames[0].rgba);
}

// The same picture is written with compression 9 inside a record and 5 in a separate file, so the
// two byte sequences encoded here serve as the expected data for each way.
TEST_F(ZoneFiles, ImagesTravelEmbeddedAtLevel9OrBesideAtLevel5) {
    auto zone = TZone::Create({0, 0, 10, 0}, TZone::LINE, 0, 2, 1);
    const ImagePtr image = SmallImage();
    zone->ImageSet(image);
    TMemoryStream level9, level5;
    ASSERT_EQ(EncodePng(image->frames[0], level9, 9), 1);
    ASSERT_EQ(EncodePng(image->frames[0], level5, 5), 1);

    // Embedded: the image header then the PNG datastream at the end of the record.
    const auto record = Record(*zone);
    Bytes header;
    // In order: image present, mask colour 1, 2, 3, flags, handle x and y, and 1 for embedded.
    // That makes 14 bytes ahead of the PNG.
    header.Byte(1).Byte(1).Byte(2).Byte(3).Byte(image->flags).Float(1.5f).Float(2).Byte(1);
    // Found by counting back from the end, as nothing follows the PNG in the record.
    const size_t pngAt = record.size() - level9.Bytes().size();
    EXPECT_TRUE(std::equal(level9.Bytes().begin(), level9.Bytes().end(), record.begin() + pngAt));
    EXPECT_TRUE(std::equal(header.b.begin(), header.b.end(), record.begin() + pngAt - header.b.size()));
    // Cleared first, so that the colour found afterwards can only come from the loaded record.
    SetMaskColor(0, 0, 0);
    auto embedded = TZone::Load(std::make_shared<TMemoryStream>(record));
    ASSERT_TRUE(embedded && embedded->image);
    EXPECT_EQ(embedded->image->frames[0].rgba, image->frames[0].rgba);
    EXPECT_EQ(embedded->image->handleX, 1.5f);
    EXPECT_EQ(embedded->image->handleY, 2);
    int r, g, b;
    GetMaskColor(r, g, b);
    // Packs the three channels into one number: 1, 2, 3 gives 10203.
    EXPECT_EQ(r * 10000 + g * 100 + b, 10203) << "the stored mask colour stays set";

    // Beside: "<path without ext>_img.png", and the record says so.
    const std::string path = (dir / "hill.kzn").string();
    // The last argument 0 asks for a separate image file.
    zone->Save(path, 0, 0);
    EXPECT_EQ(ReadFile(dir / "hill_img.png"), level5.Bytes());
    const auto file = ReadFile(path);
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(file.back(), 0) << "embedded byte 0 ends the record";
    auto beside = TZone::Load(path);
    ASSERT_TRUE(beside && beside->image);
    EXPECT_EQ(beside->image->frames[0].rgba, image->frames[0].rgba);
    // The handle is kept in the zone record, not in the PNG, so it survives this way as well.
    EXPECT_EQ(beside->image->handleX, 1.5f);

    // A missing image file still gives the zone, drawn without image.
    fs::remove(dir / "hill_img.png");
    auto without = TZone::Load(path);
    ASSERT_TRUE(without);
    EXPECT_FALSE(without->image);
    EXPECT_GE(without->aIndex, 0);
}

// A path without extension gets .kzn when saving, but the backup check looks at the path exactly
// as the caller gave it. Each step below builds on the files left by the one before, so their
// order matters.
TEST_F(ZoneFiles, ExtensionAndBackupRules) {
    auto zone = TZone::Create({0, 0, 10, 0}, TZone::LINE, 0, 2, 1);
    const fs::path hill = dir / "hill";
    const fs::path kzn = dir / "hill.kzn";

    zone->Save(hill.string(), 1, 1);
    EXPECT_TRUE(fs::exists(kzn));
    EXPECT_FALSE(fs::exists(hill));
    // The existence check uses the path as given, so saving to "hill" again makes no backup.
    zone->SetName("second");
    zone->Save(hill.string(), 1, 1);
    EXPECT_FALSE(fs::exists(dir / "hill.kzn.bak"));
    EXPECT_FALSE(fs::exists(dir / "hill.bak"));
    EXPECT_EQ(TZone::Load(kzn.string())->GetName(), "second");

    // Backup 1 on an existing file keeps the previous content, replacing an older backup.
    WriteFile(dir / "hill.kzn.bak", {'o', 'l', 'd'});
    // Taken before the save, which replaces this content.
    const auto previous = ReadFile(kzn);
    zone->SetName("third");
    zone->Save(kzn.string(), 1, 1);
    EXPECT_EQ(ReadFile(dir / "hill.kzn.bak"), previous);
    EXPECT_EQ(TZone::Load(kzn.string())->GetName(), "third");
    // Backup 0 makes no copy.
    zone->SetName("fourth");
    zone->Save(kzn.string(), 0, 1);
    // Still the content from two saves ago, which shows that the third version was not copied.
    EXPECT_EQ(ReadFile(dir / "hill.kzn.bak"), previous);
    EXPECT_EQ(TZone::Load(kzn.string())->GetName(), "fourth");

    // Load adds no extension.
    EXPECT_FALSE(TZone::Load(hill.string()));

    // A file without extension is backed up, and replaced by the ".kzn" file.
    WriteFile(dir / "plain", {'p'});
    // Here the given path does exist, so plain is copied to plain.bak, plain.kzn is written and
    // plain itself goes away.
    zone->Save((dir / "plain").string(), 1, 1);
    EXPECT_EQ(ReadFile(dir / "plain.bak"), (std::vector<uint8_t>{'p'}));
    EXPECT_FALSE(fs::exists(dir / "plain"));
    EXPECT_TRUE(TZone::Load((dir / "plain.kzn").string()));

    // Nothing is written for an empty path or a directory.
    zone->Save(std::string(), 1, 1);
    fs::create_directories(dir / "folder");
    zone->Save((dir / "folder").string(), 1, 1);
    EXPECT_TRUE(fs::is_directory(dir / "folder"));
    EXPECT_FALSE(fs::exists(dir / "folder.kzn"));
    EXPECT_FALSE(fs::exists(dir / "folder.bak"));
}

TEST_F(ZoneFiles, AFailedSaveLosesNothing) {
    // "old" names a file, but "old.kzn" cannot be replaced since it is a directory: the new file
    // never gets committed, so the old one must stay.
    WriteFile(dir / "old", {'k', 'e', 'e', 'p'});
    fs::create_directories(dir / "old.kzn");
    auto zone = TZone::Create({0, 0, 10, 0}, TZone::LINE, 0, 2, 1);
    // Backup is 0, so no copy of the old file would exist if it were removed too early.
    zone->Save((dir / "old").string(), 0, 1);
    EXPECT_EQ(ReadFile(dir / "old"), (std::vector<uint8_t>{'k', 'e', 'e', 'p'}));
    EXPECT_TRUE(fs::is_directory(dir / "old.kzn"));
    // No temporary file is left behind either.
    size_t entries = 0;
    // Counts whatever is not the blocking folder; the one entry left must be old itself.
    for (const auto& e : fs::directory_iterator(dir)) entries += e.path().filename() != "old.kzn" ? 1 : 0;
    EXPECT_EQ(entries, 1u);
}

// The result converts to true on success. Otherwise step names the stage that failed and error
// holds the errno value.
TEST_F(ZoneFiles, TheCheckedSaveSaysWhetherTheFileWasWrittenAndWhyNot) {
    auto zone = TZone::Create({0, 0, 10, 0}, TZone::LINE, 0, 2, 1);
    zone->ImageSet(SmallImage());
    // With the image kept separate, one call has to produce two files.
    EXPECT_TRUE(SaveZoneFile(*zone, (dir / "ok").string(), 1, 0));
    EXPECT_TRUE(TZone::Load((dir / "ok.kzn").string()));
    EXPECT_TRUE(fs::exists(dir / "ok_img.png"));

    // The name with its extension is a folder: refused before anything is written.
    fs::create_directories(dir / "taken.kzn");
    const TSaveResult blocked = SaveZoneFile(*zone, (dir / "taken").string(), 0, 1);
    EXPECT_EQ(blocked.step, SaveStep::Name);
    EXPECT_EQ(blocked.error, EISDIR);

    EXPECT_EQ(SaveZoneFile(*zone, "", 0, 1).step, SaveStep::Name);

    // The image file goes in before the zone file: when it cannot, the zone file is not written.
    fs::create_directories(dir / "late_img.png");
    const TSaveResult image = SaveZoneFile(*zone, (dir / "late").string(), 0, 0);
    // late.kzn itself is free, so the name check passes and the failure comes later, when the
    // image is moved into place. Writing the image first means no zone file can point to an image
    // that was never stored.
    EXPECT_EQ(image.step, SaveStep::Commit);
    EXPECT_EQ(image.error, EISDIR);
    EXPECT_FALSE(fs::exists(dir / "late.kzn"));
}

TEST_F(ZoneFiles, ForeignAndDamagedRecordsLoadAsNone) {
    auto zone = TZone::Create({0, 0, 10, 0, 10, 10}, TZone::FILL, 0, 2, 3);
    const auto good = Record(*zone);
    // Counted with the source zone already active, so the loads below must leave this number
    // unchanged.
    const int32_t active = ActiveZones();

    const std::string body = (dir / "sled.kmb").string();
    WriteFile(body, {'B', 'O', 'D', 'Y', 1, 0, 0, 0});
    EXPECT_FALSE(TZone::Load(body));
    EXPECT_FALSE(TZone::Load((dir / "missing.kzn").string()));
    EXPECT_FALSE(TZone::Load(StreamPtr()));

    // Tries every shorter length, from empty to one byte short. Even the last byte matters, since
    // it says whether an image follows.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        auto stream = std::make_shared<TMemoryStream>(std::vector<uint8_t>(good.begin(), good.begin() + cut));
        EXPECT_FALSE(TZone::Load(stream)) << "cut at " << cut;
        // The position may not run past the data that exists.
        EXPECT_LE(stream->Pos(), static_cast<int64_t>(cut));
    }
    EXPECT_EQ(ActiveZones(), active) << "nothing half-read is activated";

    // A record that is not a zone is refused after its name and format byte: a shared stream
    // stands five bytes on, wherever the first four bytes came from.
    auto foreign = good;
    // Turns ZONE into ZONX.
    foreign[3] = 'X';
    auto stream = std::make_shared<TMemoryStream>(foreign);
    EXPECT_FALSE(TZone::Load(stream));
    // Four bytes of name plus the format byte.
    EXPECT_EQ(stream->Pos(), 5);

    // Another byte in place of 112 loads normally.
    auto other = good;
    // Index 4 is the format byte, right after the four letters; its value is read but not checked.
    other[4] = 7;
    EXPECT_TRUE(TZone::Load(std::make_shared<TMemoryStream>(other)));
}

// A record with the given coordinate count and coordinates, then a valid rest.
std::vector<uint8_t> RecordWithCount(int32_t count, int32_t floatsPresent, int32_t treeCount = 0) {
    Bytes r;
    r.Raw("ZONE").Byte(112).Raw("bad\r\n").Int(count);
    for (int32_t k = 0; k < floatsPresent; ++k) r.Float(static_cast<float>(k));
    r.Int(0);
    for (int k = 0; k < 10; ++k) r.Float(1);
    r.Int(1).Int(2).Int(1).Float(1).Float(1);
    r.Float(-1).Float(-1).Float(12).Float(12).Int(treeCount);
    // The image byte has to stay last: callers remove it with pop_back to add their own ending.
    r.Byte(0);
    return r.b;
}

// An unusable vertex list is refused only after the rest of its record has been read. If loading
// stopped at the count, the next record would start in the middle of this one.
TEST_F(ZoneFiles, UnusableShapesAreNeverActivatedAndTheStreamStaysInStep) {
    const int32_t active = ActiveZones();
    auto good = TZone::Create({0, 0, 10, 0}, TZone::LINE, 0, 2, 1);
    good->SetName("after");
    const auto follower = Record(*good);
    const int32_t withGood = ActiveZones();
    struct {
        const char* what;
        // A negative count is read as no coordinates, which is why none are present for -8.
        int32_t count, present;
    } cases[] = {{"odd", 5, 5}, {"one vertex", 2, 2}, {"none", 0, 0}, {"negative", -8, 0}};
    for (const auto& c : cases) {
        auto bytes = RecordWithCount(c.count, c.present);
        // A good record directly behind the bad one shows whether the position is right.
        bytes.insert(bytes.end(), follower.begin(), follower.end());
        auto stream = std::make_shared<TMemoryStream>(bytes);
        EXPECT_FALSE(TZone::Load(stream)) << c.what;
        auto next = TZone::Load(stream);
        ASSERT_TRUE(next) << c.what << ": the following record is still readable";
        EXPECT_EQ(next->GetName(), "after");
        // Freed so that the count after the loop matches the one taken before it.
        next->Free();
    }
    EXPECT_EQ(ActiveZones(), withGood);
    good->Free();
    EXPECT_EQ(ActiveZones(), active);
}

TEST_F(ZoneFiles, AbsurdCountsStopAtTheEndOfTheStream) {
    const int32_t active = ActiveZones();
    {
        // The count promises 2147483647 floats, about 8 GiB, while a few dozen bytes follow.
        // Reading has to end with the data and may not trust the count for its memory.
        auto stream = std::make_shared<TMemoryStream>(RecordWithCount(0x7fffffff, 6));
        EXPECT_FALSE(TZone::Load(stream));
        EXPECT_EQ(stream->Pos(), stream->Size());
    }
    {
        // Here the shape is fine, but the root cell claims children that are not there.
        auto stream = std::make_shared<TMemoryStream>(RecordWithCount(4, 4, 0x7fffffff));
        EXPECT_FALSE(TZone::Load(stream));
    }
    {
        // Nesting deeper than any tree that can be built.
        auto bytes = RecordWithCount(4, 4, 1);
        bytes.pop_back();  // image byte
        Bytes deep;
        // Each cell holds one child, which makes a chain ten levels longer than the reader
        // accepts.
        for (int32_t d = 0; d < TQuadTree::kMaxReadDepth + 10; ++d)
            deep.Float(0).Float(0).Float(1).Float(1).Int(1);
        // The chain ends in a proper leaf and an image byte, so the record is complete and its
        // depth is the one reason to refuse it.
        deep.Float(0).Float(0).Float(1).Float(1).Int(0).Byte(0);
        bytes.insert(bytes.end(), deep.b.begin(), deep.b.end());
        EXPECT_FALSE(TZone::Load(std::make_shared<TMemoryStream>(bytes)));
    }
    {
        // An embedded image that is not a PNG: the zone loads without it.
        auto bytes = RecordWithCount(4, 4);
        bytes.pop_back();
        Bytes image;
        // The header is well formed and says embedded, so the decoder really is handed these
        // characters.
        image.Byte(1).Byte(0).Byte(0).Byte(0).Byte(0).Float(0).Float(0).Byte(1).Raw("not a png at all");
        bytes.insert(bytes.end(), image.b.begin(), image.b.end());
        auto zone = TZone::Load(std::make_shared<TMemoryStream>(bytes));
        ASSERT_TRUE(zone);
        EXPECT_FALSE(zone->image);
        zone->Free();
    }
    {
        // A separate image named in a stream record has no file to come from.
        auto bytes = RecordWithCount(4, 4);
        bytes.pop_back();
        Bytes image;
        // The closing 0 means a separate file, whose name is formed from the zone's path, and a
        // stream has none.
        image.Byte(1).Byte(0).Byte(0).Byte(0).Byte(0).Float(0).Float(0).Byte(0);
        bytes.insert(bytes.end(), image.b.begin(), image.b.end());
        auto zone = TZone::Load(std::make_shared<TMemoryStream>(bytes));
        ASSERT_TRUE(zone);
        EXPECT_FALSE(zone->image);
        zone->Free();
    }
    EXPECT_EQ(ActiveZones(), active);
}

// The name in a record ends at a line break, so a raw one inside it would cut the name short and
// shift every field after it. Each line break or zero byte becomes one space.
TEST_F(ZoneFiles, LineBreaksInTheNameCannotSplitTheRecord) {
    auto zone = TZone::Create({0, 0, 10, 0}, TZone::LINE, 0, 2, 1);
    // The length 12 is passed because the zero byte would otherwise end the string.
    zone->SetName(std::string("two\nlines\r\0x", 12));
    auto loaded = TZone::Load(std::make_shared<TMemoryStream>(Record(*zone)));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetName(), "two lines  x");
    // The vertices come after the name, so equal ones show that reading stayed in step.
    EXPECT_EQ(loaded->origArea, zone->origArea);
}

}  // namespace
}  // namespace kinemo
