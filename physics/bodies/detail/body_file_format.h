#ifndef KINEMO_PHYSICS_BODIES_DETAIL_BODY_FILE_FORMAT_H
#define KINEMO_PHYSICS_BODIES_DETAIL_BODY_FILE_FORMAT_H
// Constants and small helpers of the body file layout, shared by loading and saving (internal
// to the bodies module).
//
// Layout: header (4 bytes), name line, then four lists (masses, constraints, images, rigs), each
// a count, records in ascending index and a closing -1. Version 111 and later put a byte before
// the image list telling whether the PNGs are inside the file; version 110 and later store the
// rigs' scale, colour, alpha and blend.

#include <cstdint>
#include <string>

namespace kinemo::detail::bodyfile {

inline constexpr const char* kWrittenHeader = "B112";
inline constexpr const char* kExtension = ".kmb";
inline constexpr int32_t kVersionOfBodyHeader = 103;  // header "BODY"
inline constexpr int32_t kFirstWithRigAppearance = 110;
inline constexpr int32_t kFirstWithEmbeddedFlag = 111;
inline constexpr int32_t kEndOfList = -1;
inline constexpr int kEmbeddedPngLevel = 9;
inline constexpr int kSeparatePngLevel = 5;

/// Format version named by a 4-byte header, -1 when it is not a body file's.
inline int32_t VersionOf(const std::string& header) {
    if (header.size() != 4 || header[0] != 'B') return -1;
    if (header == "BODY") return kVersionOfBodyHeader;
    int32_t version = 0;
    for (size_t k = 1; k < 4; ++k) {
        if (header[k] < '0' || header[k] > '9') return -1;
        version = version * 10 + (header[k] - '0');
    }
    return version;
}

/// Name of the separate image file of image n, from the body file's name without extension.
inline std::string ImageFileName(const std::string& stem, int32_t n) {
    return stem + "_img" + std::to_string(n) + ".png";
}

}  // namespace kinemo::detail::bodyfile

#endif  // KINEMO_PHYSICS_BODIES_DETAIL_BODY_FILE_FORMAT_H
