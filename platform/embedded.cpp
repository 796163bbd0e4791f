/*
 * Finds embedded files by prefixed name: the rest must equal a table path byte for byte, and a
 * null path ends the table.
 */
#include "platform/embedded.h"

#include <cstring>

namespace kinemo {

const EmbeddedFile* FindEmbedded(const std::string& name) {
    const size_t prefixLen = std::strlen(kEmbeddedPrefix);
    if (name.compare(0, prefixLen, kEmbeddedPrefix) != 0) return nullptr;
    const char* path = name.c_str() + prefixLen;
    for (const EmbeddedFile* f = kEmbeddedFiles; f->path; ++f) {
        if (std::strcmp(f->path, path) == 0) return f;
    }
    return nullptr;
}

}  // namespace kinemo
