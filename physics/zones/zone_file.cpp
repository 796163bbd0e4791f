// Zone records: one zone written to or read from a stream or a zone file (".kzn").

#include <algorithm>

#include "physics/zones/zone.h"
#include "platform/files.h"
#include "platform/record_reader.h"
#include "platform/save_file.h"

namespace kinemo {

namespace {

constexpr const char* kZoneExt = ".kzn";
constexpr int kEmbeddedPngLevel = 9;
constexpr int kSeparatePngLevel = 5;

// The name is stored as one text line and read back up to LF or NUL, so those characters
// (and CR, which reading drops) would cut the record apart; they are written as spaces.
std::string LineSafe(std::string text) {
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r' || c == '\0'; }, ' ');
    return text;
}

// Only an image with a frame can travel as PNG; anything else is stored as no image, so that
// the record stays readable.
bool HasStorableImage(const ImagePtr& image) {
    return image && !image->frames.empty();
}

// Fields 1 to 12 and the image header; the embedded PNG follows when `embed` is set.
void WriteRecord(const TZone& zone, TStream& out, bool embed) {
    out.WriteString("ZONE");
    out.WriteByte(112);
    out.WriteLine(LineSafe(zone.name));
    out.WriteInt(static_cast<int32_t>(zone.origArea.size()));
    for (float v : zone.origArea) out.WriteFloat(v);
    out.WriteInt(zone.style);
    for (float v : {zone.friction, zone.offsetX, zone.offsetY, zone.angle, zone.scaleX, zone.scaleY, zone.red,
                    zone.green, zone.blue, zone.alpha})
        out.WriteFloat(v);
    out.WriteInt(zone.blend);
    // Automatic groups belong to one run; stored as -1 they come back as a fresh group.
    out.WriteInt(zone.colGroup < -1 ? -1 : zone.colGroup);
    out.WriteInt(zone.qtLevel);
    out.WriteFloat(zone.imgScaleX);
    out.WriteFloat(zone.imgScaleY);
    if (zone.quadTree) {
        zone.quadTree->Write(out);
    } else {
        // A zone of a style that has no tree still needs a node record to stay readable.
        TQuadTree().Write(out);
    }
    if (!HasStorableImage(zone.image)) {
        out.WriteByte(0);
        return;
    }
    const TImage& image = *zone.image;
    out.WriteByte(1);
    out.WriteByte(image.maskRed);
    out.WriteByte(image.maskGreen);
    out.WriteByte(image.maskBlue);
    out.WriteByte(image.flags & 0xFF);
    out.WriteFloat(image.handleX);
    out.WriteFloat(image.handleY);
    out.WriteByte(embed ? 1 : 0);
    if (embed) SaveImage(zone.image, out, kEmbeddedPngLevel);
}

// Reads one record; `imagePath` names the separate image file, or is null for a stream source.
std::shared_ptr<TZone> ReadRecord(TStream& stream, const std::string* imagePath) {
    TRecordReader in(stream);
    // The format byte is read (and not looked at) before the name is judged, so a refused record
    // leaves a shared stream five bytes further on, like every other reader of the format.
    const bool isZone = in.String(4) == "ZONE";
    in.Byte();
    if (!isZone) return nullptr;

    auto zone = std::make_shared<TZone>();
    zone->name = in.Line();
    const int32_t count = in.Int();
    if (count > 0) {
        // The count is not trusted: reserve only what the stream can hold and stop at its end.
        const int64_t remaining = in.Remaining();
        if (remaining >= 0)
            zone->origArea.reserve(static_cast<size_t>(std::min<int64_t>(count, remaining / 4)));
        for (int32_t k = 0; k < count && in.Complete(); ++k) {
            const float v = in.Float();
            if (in.Complete()) zone->origArea.push_back(v);
        }
    }
    zone->style = in.Int();
    zone->friction = in.Float();  // stored as read, not clamped
    zone->offsetX = in.Float();
    zone->offsetY = in.Float();
    zone->angle = in.Float();
    zone->scaleX = in.Float();
    zone->scaleY = in.Float();
    zone->red = in.Float();
    zone->green = in.Float();
    zone->blue = in.Float();
    zone->alpha = in.Float();
    zone->blend = in.Int();
    const int32_t group = in.Int();
    zone->qtLevel = in.Int();
    zone->imgScaleX = in.Float();
    zone->imgScaleY = in.Float();
    if (!in.Complete()) return nullptr;
    zone->quadTree = TQuadTree::Read(stream);
    if (!zone->quadTree) return nullptr;

    const uint8_t hasImage = in.Byte();
    if (!in.Complete()) return nullptr;
    if (hasImage != 0) {
        const uint8_t maskRed = in.Byte(), maskGreen = in.Byte(), maskBlue = in.Byte();
        const int flags = in.Byte();
        const float handleX = in.Float(), handleY = in.Float();
        const uint8_t embedded = in.Byte();
        if (!in.Complete()) return nullptr;
        // The mask colour stays set after loading, as for any image load.
        SetMaskColor(maskRed, maskGreen, maskBlue);
        ImagePtr image;
        if (embedded != 0) {
            image = LoadImage(stream, flags);
        } else if (imagePath) {
            image = LoadImage(*imagePath, flags);
        }
        // A missing or damaged image leaves a zone that still collides; it is drawn as outline.
        if (image) SetImageHandle(image, handleX, handleY);
        zone->image = image;
    }

    // Only now that the whole record is consumed: a shape of fewer than two vertices or with a
    // dangling coordinate cannot be collided with or drawn, so it is not activated.
    if (count < 4 || count % 2 != 0) return nullptr;
    zone->SetColGroup(group);
    zone->UpdateArea();
    zone->Activate();
    return zone;
}

}  // namespace

std::shared_ptr<TZone> TZone::Load(const StreamPtr& source, int32_t) {
    StreamPtr view = OpenView(source);
    if (!view) return nullptr;
    auto zone = ReadRecord(*view, nullptr);
    view->Close();
    return zone;
}

std::shared_ptr<TZone> TZone::Load(const std::string& path, int32_t) {
    if (path.empty()) return nullptr;
    StreamPtr in = ReadStream(path);
    if (!in) return nullptr;
    const std::string imagePath = StripExt(AbsolutePath(path)) + "_img.png";
    auto zone = ReadRecord(*in, &imagePath);
    in->Close();
    return zone;
}

int TZone::Save(const StreamPtr& target, int32_t, int32_t) {
    StreamPtr view = OpenView(target);
    if (!view) return 0;
    // A record inside a shared stream must be self-contained, so its image is always embedded.
    WriteRecord(*this, *view, true);
    view->Close();
    return 0;
}

int TZone::Save(const std::string& path, int32_t backup, int32_t embedImage) {
    SaveZoneFile(*this, path, backup, embedImage);
    return 0;
}

TSaveResult SaveZoneFile(TZone& zone, const std::string& path, int32_t backup, int32_t embedImage) {
    const bool separateImage = embedImage == 0 && HasStorableImage(zone.image);
    return SaveNamedFile(path, {backup != 0, kZoneExt}, [&](TSaveTarget& target) {
        WriteRecord(zone, *target.Stream(), !separateImage);
        if (!separateImage) return true;
        // The image file is committed before the zone file that refers to it.
        TSafeFileWriter imageWriter(StripExt(target.Path()) + "_img.png");
        if (imageWriter.Stream() && SaveImage(zone.image, *imageWriter.Stream(), kSeparatePngLevel) &&
            imageWriter.Commit())
            return true;
        target.Fail(imageWriter);
        return false;
    });
}

}  // namespace kinemo
