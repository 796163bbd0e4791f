// TAdvBody::Save: writing a body file, to a name or into an open stream.
//
// Saving by name goes through SaveNamedFile: backup first, ".kmb" added, the body file and its
// separate image files each written to a temporary file and committed (images after the body),
// and a file the name without extension pointed at deleted only once the new one is in place.

#include "physics/bodies/advbody.h"
#include "physics/bodies/detail/advbody_sets.h"
#include "physics/bodies/detail/body_file_format.h"
#include "platform/files.h"
#include "platform/save_file.h"

namespace kinemo {

namespace sets = detail::sets;
namespace bodyfile = detail::bodyfile;

namespace {

// Names are stored as lines: a line feed or NUL inside one would end it early and shift every
// field after it, so those characters are left out.
void WriteName(TStream& out, const std::string& text) {
    if (text.find_first_of(std::string("\n\0", 2)) == std::string::npos) {
        out.WriteLine(text);
        return;
    }
    std::string kept;
    for (char c : text)
        if (c != '\n' && c != '\0') kept.push_back(c);
    out.WriteLine(kept);
}

// The element itself when it sits at its own index in this body's array, otherwise nullptr.
template <class T>
const T* Own(const sets::Array<T>& array, const T* element) {
    return element && sets::At(array, element->index) == element ? element : nullptr;
}

// Receives the image of position n when images go to separate files; false when it cannot.
using ImageSink = bool (*)(void* context, int32_t n, const ImagePtr& image);

// Writes the whole body; false when an image could not be written. Records that refer to
// elements outside this body (a rig whose mass or picture was set on the rig object directly)
// cannot be expressed by index and are left out, so the file always loads again.
bool WriteBody(TAdvBody& b, TStream& out, bool embed, ImageSink sink, void* context) {
    out.WriteString(bodyfile::kWrittenHeader);
    WriteName(out, b.name);

    out.WriteInt(b.mIndex);
    for (int32_t i = 0; i < sets::Span(b.mIndex, b.mArray); ++i) {
        TMass* m = b.mArray[static_cast<size_t>(i)].get();
        if (!m) continue;
        out.WriteInt(i);
        out.WriteFloat(m->posX);
        out.WriteFloat(m->posY);
        out.WriteFloat(m->mass);
        out.WriteFloat(m->radius);
        out.WriteFloat(m->friction);
        out.WriteInt(m->GetColGroup());
        WriteName(out, m->name);
        out.WriteByte(m->frozen ? 1 : 0);
        out.WriteFloat(m->GetVX());
        out.WriteFloat(m->GetVY());
    }
    out.WriteInt(bodyfile::kEndOfList);

    out.WriteInt(b.cIndex);
    for (int32_t i = 0; i < sets::Span(b.cIndex, b.cArray); ++i) {
        TConstraint* c = b.cArray[static_cast<size_t>(i)].get();
        if (!c) continue;
        const TMass* m1 = Own(b.mArray, c->m[0].get());
        const TMass* m2 = Own(b.mArray, c->m[1].get());
        if (!m1 || !m2) continue;
        out.WriteInt(i);
        out.WriteInt(m1->index);
        out.WriteInt(m2->index);
        out.WriteFloat(c->restLength);
        out.WriteFloat(c->stiffness);
        WriteName(out, c->name);
    }
    out.WriteInt(bodyfile::kEndOfList);

    out.WriteByte(embed ? 1 : 0);
    out.WriteInt(b.iIndex);
    for (int32_t i = 0; i < sets::Span(b.iIndex, b.iArray); ++i) {
        const ImagePtr& image = b.iArray[static_cast<size_t>(i)];
        if (!image) continue;
        out.WriteInt(i);
        out.WriteByte(image->maskRed);
        out.WriteByte(image->maskGreen);
        out.WriteByte(image->maskBlue);
        out.WriteByte(image->flags & 0xFF);
        out.WriteFloat(image->handleX);
        out.WriteFloat(image->handleY);
        if (embed) {
            if (!SaveImage(image, out, bodyfile::kEmbeddedPngLevel)) return false;
        } else if (!sink(context, i, image)) {
            return false;
        }
    }
    out.WriteInt(bodyfile::kEndOfList);

    out.WriteInt(b.rIndex);
    for (int32_t i = 0; i < sets::Span(b.rIndex, b.rArray); ++i) {
        TRig* rig = b.rArray[static_cast<size_t>(i)].get();
        if (!rig) continue;
        const int32_t image = b.RigGetImage(i);
        const TMass* m = Own(b.mArray, rig->mass.get());
        const TConstraint* c = Own(b.cArray, rig->con.get());
        if (image < 0 || !m || (rig->con && !c)) continue;
        out.WriteInt(i);
        out.WriteInt(image);
        out.WriteInt(m->index);
        out.WriteInt(c ? c->index : -1);
        out.WriteFloat(rig->angle);
        out.WriteFloat(rig->scaleX);
        out.WriteFloat(rig->scaleY);
        int32_t r, g, bl;
        rig->GetColor(r, g, bl);
        out.WriteByte(r);
        out.WriteByte(g);
        out.WriteByte(bl);
        out.WriteFloat(rig->alpha);
        out.WriteByte(rig->blend & 0xFF);
        WriteName(out, rig->name);
    }
    out.WriteInt(bodyfile::kEndOfList);
    return true;
}

// Separate image files, each written beside the body file and committed after it.
bool WriteSeparateImage(void* context, int32_t n, const ImagePtr& image) {
    auto& target = *static_cast<TSaveTarget*>(context);
    StreamPtr out = target.Beside(bodyfile::ImageFileName(StripExt(target.Path()), n));
    return out && SaveImage(image, *out, bodyfile::kSeparatePngLevel);
}

}  // namespace

int TAdvBody::Save(const std::string& name, int32_t backup, int32_t embed) {
    SaveBodyFile(*this, name, backup, embed);
    return 0;
}

int TAdvBody::Save(const StreamPtr& stream, int32_t /*backup*/, int32_t /*embed*/) {
    StreamPtr view = OpenView(stream);
    if (!view) return 0;
    // A stream has no name for separate image files: the images always travel inside.
    WriteBody(*this, *view, true, nullptr, nullptr);
    view->Close();
    return 0;
}

TSaveResult SaveBodyFile(TAdvBody& body, const std::string& name, int32_t backup, int32_t embed) {
    return SaveNamedFile(name, {backup != 0, bodyfile::kExtension}, [&](TSaveTarget& target) {
        return WriteBody(body, *target.Stream(), embed != 0, &WriteSeparateImage, &target);
    });
}

}  // namespace kinemo
