#pragma once
// Shared set-up for the body tests: a fresh world per test, small pictures, bodies of a few
// masses, and a scratch folder for files.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "physics/core/detail/library_state.h"
#include "physics/kinemo.h"
#include "tests/support/approx.h"
#include "tests/support/temp_dir.h"

namespace kinemo::testing {

/// The game's sled template, compiled into the program.
inline constexpr const char* kSledName = "embedded::media/sled.kmb";

/// A w x h picture filled with one colour (alpha 255), made without any file.
inline ImagePtr SolidImage(int w, int h, uint8_t r, uint8_t g, uint8_t b, int flags = 0) {
    TPixmap p;
    p.width = w;
    p.height = h;
    p.channels = 4;
    p.rgba.resize(static_cast<size_t>(w) * h * 4);
    for (size_t k = 0; k < p.rgba.size(); k += 4) {
        p.rgba[k] = r;
        p.rgba[k + 1] = g;
        p.rgba[k + 2] = b;
        p.rgba[k + 3] = 255;
    }
    return CreateImage(std::move(p), flags);
}

/// Every test starts from a clean library with a new current world (800 x 600, gravity 0.1
/// down, 2 iterations); bodies made in a test are freed at its end.
class BodyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        detail::ResetLibrary();
        TPhysics::Create(800, 600, 0.1f, 0, 2);
    }
    void TearDown() override {
        for (auto& body : made)
            if (body) body->Free();
        TPhysics::Free();
    }

    /// A new body that the fixture frees at the end.
    AdvBodyPtr Keep(AdvBodyPtr body) {
        made.push_back(body);
        return body;
    }
    AdvBodyPtr NewBody() { return Keep(TAdvBody::New()); }

    /// A body with masses at (0, 0), (10, 0), (10, 10), (0, 10), ... (n of them, group 1,
    /// weight 1, radius 2).
    AdvBodyPtr Square(int n = 4) {
        static const float xy[][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {5, 20}, {20, 5}};
        auto body = NewBody();
        for (int k = 0; k < n; ++k) body->MassAdd(xy[k % 6][0], xy[k % 6][1], 1, 2, 0, 1);
        return body;
    }

    std::vector<AdvBodyPtr> made;
};

/// Bytes of a file, empty when it cannot be read.
inline std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// Replaces a file's content.
inline void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

/// The bytes a body saves into a stream.
inline std::vector<uint8_t> SavedBytes(TAdvBody& body) {
    auto stream = std::make_shared<TMemoryStream>();
    body.Save(stream, 0, 0);
    return stream->Bytes();
}

/// Loads a body from bytes through a memory stream.
inline AdvBodyPtr LoadBytes(const std::vector<uint8_t>& bytes, int32_t activate = 0) {
    auto stream = std::make_shared<TMemoryStream>(bytes);
    return TAdvBody::Load(StreamPtr(stream), activate);
}

}  // namespace kinemo::testing
