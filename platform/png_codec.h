#pragma once
// PNG through libpng. Decoding reads one PNG datastream from the stream's current position
// through the end of its IEND chunk and not one byte further, so records may follow it.

#include <optional>

#include "platform/pixmap.h"
#include "platform/stream.h"

namespace kinemo {

/// Decodes one PNG datastream; nothing when it is damaged or truncated (the stream position is
/// then unspecified but inside the stream).
std::optional<TPixmap> DecodePng(TStream& stream);

/// Encodes a frame at compression level 0..9 (clamped) as 8-bit grey, RGB or RGBA, following
/// the frame's channels (grey+alpha is written as RGBA). Returns 1 when every byte was written.
int EncodePng(const TPixmap& frame, TStream& stream, int level);

}  // namespace kinemo
