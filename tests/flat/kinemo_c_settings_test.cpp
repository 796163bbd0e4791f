// What the C interface adds beside the table's functions for posting events, the pointer, the
// iterations in use and saving, through the km functions of libkinemo_c.so.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "physics/flat/kinemo_c.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// kmLastError gives null when there is no error, and a std::string must not be built from null.
std::string LastError() {
    const char* error = kmLastError();
    return error ? error : "";
}

TEST(KinemoCSettings, PostInDiscardModeRecordsNothing) {
    kmWorld world = kmWorldCreate(800, 600, 0.1f, 0, 2);
    kmMass a = kmMassCreate(0, 0, 1, 1, 0, 1);
    kmMass b = kmMassCreate(1, 0, 1, 1, 0, 2);
    kmColEvent discarded = kmColEventCreate(a, b, 1, 1, 0.5f);
    EXPECT_EQ(kmColEventPost(discarded, KM_MODE_DISCARD), 0);
    EXPECT_EQ(kmLastErrorCode(), KM_OK);
    EXPECT_EQ(kmColEventPeek(), nullptr);
    EXPECT_EQ(kmColEventSeek(a, b), nullptr);

    kmColEvent kept = kmColEventCreate(a, b, 2, 2, 0.5f);
    kmColEventPost(kept, KM_MODE_UPDATE);
    kmColEventPost(discarded, KM_MODE_DISCARD);
    kmColEventPost(kept, KM_MODE_REPLACE);  // the other modes record as before
    // The masses are given in the other order than at the post, and the record is still found.
    // Both events have force 0.5, so it is x that tells them apart: 2 for kept, 1 for discarded.
    kmColEvent record = kmColEventSeek(b, a);
    ASSERT_NE(record, nullptr);
    EXPECT_FLOAT_EQ(kmColEventGetForce(record), 0.5f);
    EXPECT_FLOAT_EQ(kmColEventGetX(record), 2);
    for (kmHandle h : {record, kept, discarded, b, a, world}) kmRelease(h);
    // Empties the queue, so that the record does not reach the next test.
    kmColEventFlush();
}

TEST(KinemoCSettings, TheMouseIsSetInPixelsAndReadInWorldUnits) {
    kmWorld world = kmWorldCreate(800, 600, 0.1f, 0, 2);
    EXPECT_EQ(kmPhysicsSetMouse(30, 40), 0);
    EXPECT_EQ(kmLastErrorCode(), KM_OK);
    EXPECT_FLOAT_EQ(kmPhysicsMouseX(), kmPhysicsSimX(30, 40));
    EXPECT_FLOAT_EQ(kmPhysicsMouseY(), kmPhysicsSimY(30, 40));

    kmPhysicsSetDrawZoom(2);
    kmPhysicsSetDrawCoords(100, 50);
    kmPhysicsUpdateTransform();
    // A round trip: the world point goes to pixels under the moved and zoomed view, and the
    // pointer must read back as the same point. The tolerance allows for rounding on the way there
    // and back.
    const float wx = 140, wy = 70;
    kmPhysicsSetMouse(kmPhysicsScreenX(wx, wy), kmPhysicsScreenY(wx, wy));
    EXPECT_NEAR(kmPhysicsMouseX(), wx, 1e-3f);
    EXPECT_NEAR(kmPhysicsMouseY(), wy, 1e-3f);
    kmRelease(world);
    // Ends the current world. From here pixels and world units are the same, so 7 and 9 come back
    // unchanged.
    kmWorldFree();
    kmPhysicsSetMouse(7, 9);  // one pointer, with or without a world
    EXPECT_FLOAT_EQ(kmPhysicsMouseX(), 7);
    EXPECT_FLOAT_EQ(kmPhysicsMouseY(), 9);
    // The pointer belongs to no world, so it is put back for later tests.
    kmPhysicsSetMouse(0, 0);
}

TEST(KinemoCSettings, TheIterationsAreThoseAStepRuns) {
    kmWorldFree();
    EXPECT_EQ(kmWorldGetIterations(), 0) << "without a world";
    kmWorld world = kmWorldCreate(800, 600, 0.1f, 0, 5000);
    EXPECT_EQ(kmWorldGetIterations(), 1000) << "create clamps as the step does";
    // The count is held between 0 and 1000: both ends stay as given, 1001 becomes 1000 and -3
    // becomes 0.
    const struct {
        int32_t given, used;
    } cases[] = {{4, 4}, {1000, 1000}, {1001, 1000}, {INT32_MAX, 1000}, {0, 0}, {-3, 0}};
    for (auto c : cases) {
        kmWorldSetIterations(c.given);
        EXPECT_EQ(kmWorldGetIterations(), c.used) << c.given;
    }
    kmRelease(world);
}

TEST(KinemoCSettings, SavesToEmbeddedNamesAreRefusedWithAReason) {
    kinemo::testing::TempDir dir;
    const fs::path previous = fs::current_path();
    // A save that took an embedded name for an ordinary relative path would write here, where the
    // check for an empty folder finds it.
    fs::current_path(dir.Path());
    kmWorld world = kmWorldCreate(800, 600, 0.1f, 0, 2);
    const float xy[] = {0, 0, 10, 0};
    kmZone zone = kmZoneCreate(xy, 4, 0, 0, 2, 1);
    kmAdvBody body = kmAdvBodyLoad("embedded::media/sled.kmb", 0);
    ASSERT_NE(body, nullptr) << "embedded files still open for reading: " << LastError();

    // A refused save returns 0, and so does the good one further down, so the error code is what
    // tells them apart.
    EXPECT_EQ(kmZoneSave(zone, "embedded::line.kzn", 0, 1), 0);
    EXPECT_EQ(kmLastErrorCode(), KM_ERROR_CHECK);
    EXPECT_NE(LastError().find("kmZoneSave: argument target names a file built into the program"), std::string::npos)
        << LastError();
    EXPECT_EQ(kmAdvBodySave(body, "embedded::media/sled.kmb"), 0);
    EXPECT_EQ(kmLastErrorCode(), KM_ERROR_CHECK);
    EXPECT_NE(LastError().find("read"), std::string::npos) << LastError();
    EXPECT_TRUE(fs::is_empty(dir.Path())) << "nothing written in the working folder";

    // The extension .kzn is added to the bare name.
    EXPECT_EQ(kmZoneSave(zone, "line", 0, 1), 0);  // an ordinary name still saves
    EXPECT_EQ(kmLastErrorCode(), KM_OK);
    EXPECT_TRUE(fs::exists(dir.File("line.kzn")));
    for (kmHandle h : {body, zone, world}) kmRelease(h);
    // The working folder belongs to the whole process, so the tests that follow need the old one
    // back.
    fs::current_path(previous);
}

TEST(KinemoCSettings, SweptZonesAreAWorldSettingAndAMassFlag) {
    kmWorldFree();
    EXPECT_EQ(kmWorldSetSweptZones(1), 0);
    EXPECT_EQ(kmLastErrorCode(), KM_OK) << "no world is not misuse";
    EXPECT_EQ(kmWorldGetSweptZones(), 0) << "without a world";
    kmWorld world = kmWorldCreate(800, 600, 0, 0, 2);
    EXPECT_EQ(kmWorldGetSweptZones(), 0) << "off after create";
    const float xy[] = {0, 300, 800, 300};
    kmZone line = kmZoneCreate(xy, 4, KM_LINE, 0, 2, 4);
    kmAdvBody body = kmAdvBodyCreate();
    kmAdvBodyMassAdd(body, 100, 290, 1, 5, 0, 1);
    kmAdvBodyMassAdd(body, 200, 290, 1, 5, 0, 1);
    // The constraint is there so that the masses become active with the body. Stiffness 0 at the
    // length they already have keeps one mass from pulling the other along.
    kmAdvBodyConAdd(body, 0, 1, 100, 0);
    kmAdvBodyActivate(body);
    kmMass first = kmAdvBodyMassGet(body, 0);
    kmMass second = kmAdvBodyMassGet(body, 1);
    EXPECT_EQ(kmMassGetSwept(first), 0);
    // Any value but 0 switches the flag on, and it reads back as 1.
    EXPECT_EQ(kmMassSetSwept(first, 5), 0);
    EXPECT_EQ(kmMassGetSwept(first), 1);
    // A speed of 80 takes a mass from 290 to about 370 in one step, far past the line at 300 and
    // its own radius of 5. A check at the end position alone finds no contact.
    kmMassSetVelocity(first, 0, 80);
    kmMassSetVelocity(second, 0, 80);
    kmWorldUpdate();
    EXPECT_LT(kmMassGetY(first), 300) << "its own flag sweeps it";
    EXPECT_GT(kmMassGetY(second), 300) << "the other goes through";

    kmWorldSetSweptZones(1);
    EXPECT_EQ(kmWorldGetSweptZones(), 1);
    // The second mass goes back to its start with its own flag still off, so this time the world's
    // setting must stop it.
    kmMassPosition(second, 200, 290);
    kmMassSetVelocity(second, 0, 80);
    kmWorldUpdate();
    EXPECT_LT(kmMassGetY(second), 300) << "the world's setting sweeps every mass";

    EXPECT_EQ(kmMassGetSwept(nullptr), 0);
    EXPECT_EQ(kmLastErrorCode(), KM_ERROR_MISSING_HANDLE);
    EXPECT_EQ(kmMassSetSwept(line, 1), 0);
    EXPECT_EQ(kmLastErrorCode(), KM_ERROR_WRONG_CLASS);
    for (kmHandle h : {first, second, body, line, world}) kmRelease(h);
}

}  // namespace
