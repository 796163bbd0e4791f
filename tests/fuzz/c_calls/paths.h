#pragma once
// File names for the Load and Save functions. Every name leads into the private folder, except
// the embedded files' names, which only loads get: a save never sees a name that could reach
// anything else. Files written from input bytes give the loads body files, zone files and
// images to read; a small set of names ("s0.kmb", ...) lets what one call saves be loaded by
// another.

#include <cstdint>
#include <cstdio>
#include <string>

#include "input_reader.h"
#include "temp_folder.h"
#include "platform/embedded.h"

namespace cfuzz {

/// Bytes of the input as one file name inside the folder: no '/', never "." or "..".
inline std::string FolderName(std::string bytes) {
    for (char& c : bytes)
        if (c == '/' || c == '\0') c = '_';
    if (bytes.empty() || bytes == "." || bytes == "..") bytes = "_";
    return TempFolder::Path() + "/" + bytes;
}

inline std::string SharedName(uint8_t k) {
    static const char* const kExtensions[] = {".kmb", ".kzn", ".png", ""};
    return TempFolder::Path() + "/s" + std::to_string(k % 3) + kExtensions[(k / 3) % 4];
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}

inline const char* EmbeddedName(uint8_t k) {
    size_t count = 0;
    while (kinemo::kEmbeddedFiles[count].path) ++count;
    static std::string name;
    if (count == 0) return nullptr;
    name = std::string(kinemo::kEmbeddedPrefix) + kinemo::kEmbeddedFiles[k % count].path;
    return name.c_str();
}

/// Fills `out` with a name and returns it, or returns null for a null name.
inline const char* DrawPath(InputReader& in, bool writes, std::string& out) {
    const uint8_t kind = in.Byte();
    switch (kind % 12) {
        case 0: return nullptr;
        case 1: out.clear(); break;
        case 2: {  // a file of input bytes under a shared name, for a load
            out = SharedName(in.Byte());
            WriteFile(out, in.Bytes(in.U16() % 8192));
            break;
        }
        case 3: out = TempFolder::Path() + "/missing.kmb"; break;
        case 4: out = TempFolder::Path() + "/no_folder/x.kzn"; break;
        case 5: out = TempFolder::Path(); break;  // a folder, not a file
        case 6: {
            const char* embedded = writes ? nullptr : EmbeddedName(in.Byte());
            out = embedded ? embedded : SharedName(0);
            break;
        }
        case 7: out = FolderName(in.Bytes(in.Byte())); break;
        case 8: out = TempFolder::Path() + "/" + std::string(300, 'L') + ".kmb"; break;  // too long a name
        case 9: out = SharedName(in.Byte()) + "/"; break;
        case 10: out = "embedded::no/such/file.png"; if (writes) out = SharedName(1); break;
        default: out = SharedName(in.Byte()); break;  // what an earlier save may have written
    }
    return out.c_str();
}

}  // namespace cfuzz
