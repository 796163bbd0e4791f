// TAdvBody::Load: reading a body file.
//
// Nothing in a file is trusted. What Load returns:
// - none when the source cannot be opened or its header is not a body file's;
// - none when the content is structurally broken: it ends before a list's closing -1 (or inside
//   a record), a count is negative or implausibly large, an index is negative, at or above its
//   count or used twice, a record refers to a mass, constraint or image position that holds
//   nothing, or an embedded PNG cannot be decoded (the stream can then no longer be followed).
//   The partly built body is freed, so nothing of it stays registered;
// - the body when only separate image files are missing or unreadable (and always for a body
//   read from an open stream whose images are separate files): those image positions stay
//   empty and the rigs that show them are left out, the rest of the body is intact.
//
// Arrays are never sized from a count: they grow as records arrive, so memory follows the data
// actually present. Counts and indices above kMaxFilePositions are accepted only when the stream
// holds at least as many bytes as positions, which any real file of that size does.

#include <algorithm>
#include <vector>

#include "physics/bodies/advbody.h"
#include "physics/bodies/detail/advbody_sets.h"
#include "physics/bodies/detail/body_file_format.h"
#include "physics/bodies/detail/group_replacement.h"
#include "platform/embedded.h"
#include "platform/files.h"
#include "platform/record_reader.h"

namespace kinemo {

namespace sets = detail::sets;
namespace bodyfile = detail::bodyfile;

namespace {

// Positions a list may declare: kMaxFilePositions, or more when the data is that large.
int64_t PositionLimit(const TRecordReader& in) {
    return std::max<int64_t>(TAdvBody::kMaxFilePositions, std::max<int64_t>(0, in.Remaining()));
}

// Reads one list: its count, then records until -1. `record(index)` reads the fields after the
// index and returns false when the file is broken. Returns false when the list is broken.
template <class T, class ReadRecord>
bool ReadList(TRecordReader& in, int32_t& count, sets::Array<T>& array, ReadRecord record) {
    count = in.Int();
    if (!in.Complete() || count < 0 || count > PositionLimit(in)) return false;
    for (;;) {
        const int32_t index = in.Int();
        if (!in.Complete()) return false;
        if (index == bodyfile::kEndOfList) return true;
        if (index < 0 || index >= count || sets::At(array, index)) return false;
        if (!record(index) || !in.Complete()) return false;
    }
}

// Stores an element at its index, growing the array geometrically but never past the count.
template <class T>
void Place(int32_t count, sets::Array<T>& array, int32_t index, std::shared_ptr<T> element) {
    const size_t need = static_cast<size_t>(index) + 1;
    if (array.size() < need)
        array.resize(std::max(need, std::min(array.size() * 2, static_cast<size_t>(count))));
    array[static_cast<size_t>(index)] = std::move(element);
}

// Reads the body that starts at the stream's position. `imageStem` is the body file's name
// without extension, for separate image files; empty when there is none.
std::shared_ptr<TAdvBody> ReadBody(TStream& stream, const std::string& imageStem) {
    TRecordReader in(stream);
    const int32_t version = bodyfile::VersionOf(in.String(4));
    if (version < 0) return nullptr;

    auto body = TAdvBody::New();
    TAdvBody& b = *body;
    b.SetName(in.Line());

    detail::TGroupReplacement groups;
    bool ok = ReadList(in, b.mIndex, b.mArray, [&](int32_t index) {
        const float x = in.Float(), y = in.Float();
        const float weight = in.Float(), radius = in.Float(), friction = in.Float();
        const int32_t group = in.Int();
        const std::string name = in.Line();
        const uint8_t frozen = in.Byte();
        const float vx = in.Float(), vy = in.Float();
        if (!in.Complete()) return false;
        // A negative group is replaced right below; creating with it would use up a fresh group.
        auto m = TMass::Create(x, y, weight, radius, friction, group < 0 ? 0 : group);
        groups.Apply(*m, group);
        m->SetName(name);
        if (frozen) m->Freeze();
        m->SetVelocity(vx, vy);
        m->abID = b.aIndex;
        m->index = index;
        Place(b.mIndex, b.mArray, index, std::move(m));
        return true;
    });

    ok = ok && ReadList(in, b.cIndex, b.cArray, [&](int32_t index) {
             const int32_t first = in.Int(), second = in.Int();
             const float restLength = in.Float(), stiffness = in.Float();
             const std::string name = in.Line();
             MassPtr m1 = sets::Get(b.mArray, first), m2 = sets::Get(b.mArray, second);
             if (!in.Complete() || !m1 || !m2) return false;
             auto con = TConstraint::Create(m1, m2, restLength, stiffness);
             con->SetName(name);
             con->abID = b.aIndex;
             con->index = index;
             Place(b.cIndex, b.cArray, index, std::move(con));
             return true;
         });

    const bool embedded = ok && version >= bodyfile::kFirstWithEmbeddedFlag && in.Byte() != 0;
    std::vector<int32_t> missingImages;  // positions whose separate image file could not be read
    ok = ok && !!in.Complete() && ReadList(in, b.iIndex, b.iArray, [&](int32_t index) {
             const uint8_t r = in.Byte(), g = in.Byte(), bl = in.Byte();
             const uint8_t flags = in.Byte();
             const float handleX = in.Float(), handleY = in.Float();
             if (!in.Complete()) return false;
             SetMaskColor(r, g, bl);
             ImagePtr image;
             if (embedded) {
                 image = LoadImage(stream, flags);
                 if (!image) return false;
             } else {
                 if (!imageStem.empty()) image = LoadImage(bodyfile::ImageFileName(imageStem, index), flags);
                 if (!image) {
                     missingImages.push_back(index);
                     return true;
                 }
             }
             SetImageHandle(image, handleX, handleY);
             Place(b.iIndex, b.iArray, index, std::move(image));
             return true;
         });

    ok = ok && ReadList(in, b.rIndex, b.rArray, [&](int32_t index) {
             const int32_t image = in.Int(), mass = in.Int(), con = in.Int();
             const float angle = in.Float();
             float scaleX = 1, scaleY = 1, alpha = 1;
             uint8_t r = 255, g = 255, bl = 255, blend = 1;
             const bool appearance = version >= bodyfile::kFirstWithRigAppearance;
             if (appearance) {
                 scaleX = in.Float();
                 scaleY = in.Float();
                 r = in.Byte();
                 g = in.Byte();
                 bl = in.Byte();
                 alpha = in.Float();
                 blend = in.Byte();
             }
             const std::string name = in.Line();
             if (!in.Complete()) return false;

             ImagePtr picture = sets::Get(b.iArray, image);
             MassPtr m = sets::Get(b.mArray, mass);
             ConstraintPtr c = con < 0 ? nullptr : sets::Get(b.cArray, con);
             if (!picture)
                 return std::find(missingImages.begin(), missingImages.end(), image) != missingImages.end();
             if (!m || (con >= 0 && !c)) return false;

             auto rig = TRig::Create(picture, m, c, angle);
             if (appearance) {
                 rig->SetScale(scaleX, scaleY);
                 rig->SetColor(r, g, bl);
                 rig->SetAlpha(alpha);
                 rig->SetBlend(blend);
             }
             rig->SetName(name);
             rig->abID = b.aIndex;
             rig->index = index;
             Place(b.rIndex, b.rArray, index, std::move(rig));
             return true;
         });

    if (!ok) {
        body->Free();
        return nullptr;
    }
    return body;
}

}  // namespace

std::shared_ptr<TAdvBody> TAdvBody::Load(const std::string& name, int32_t activate) {
    StreamPtr stream = ReadStream(name);
    if (!stream) return nullptr;
    // Separate images lie beside the body file; an embedded body finds them among the embedded files.
    const bool isEmbedded = name.rfind(kEmbeddedPrefix, 0) == 0;
    const std::string stem = StripExt(isEmbedded ? name : AbsolutePath(name));
    auto body = ReadBody(*stream, stem);
    stream->Close();
    if (body && activate) body->Activate();
    return body;
}

std::shared_ptr<TAdvBody> TAdvBody::Load(const StreamPtr& stream, int32_t activate) {
    StreamPtr view = OpenView(stream);
    if (!view) return nullptr;
    auto body = ReadBody(*view, std::string());
    view->Close();
    if (body && activate) body->Activate();
    return body;
}

}  // namespace kinemo
