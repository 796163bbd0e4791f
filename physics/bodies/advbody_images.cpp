// TAdvBody: the image family. Images carry no index of their own and may sit in several bodies.

#include "physics/bodies/advbody.h"
#include "physics/bodies/detail/advbody_sets.h"
#include "platform/assert.h"

namespace kinemo {

namespace sets = detail::sets;

// Keeps the pictures that a body's rigs can show, at numbered positions in iArray. The name and
// stream overloads load a picture and hand it to the pointer overload, which holds the null check
// for both. Removing a picture also removes the rigs that show it, while replacing one moves those
// rigs over to the new picture.
int32_t TAdvBody::ImageAdd(const ImagePtr& image) {
    if (!image) return -1;
    return sets::Append(iIndex, iArray, image);
}

int32_t TAdvBody::ImageAdd(const std::string& name) {
    return ImageAdd(LoadImage(name, IMAGE_DEFAULT));
}

// The stream is dereferenced for loading, so a null one has to be turned away first.
int32_t TAdvBody::ImageAdd(const StreamPtr& stream) {
    if (!stream) return -1;
    return ImageAdd(LoadImage(*stream, IMAGE_DEFAULT));
}

int TAdvBody::ImageRemove(int32_t i) {
    ImagePtr image = sets::NeedShared(iArray, i);
    if (!image) return 0;
    // Rigs are matched by picture, not by position: if one picture sits at 0 and 2, removing
    // position 0 drops every rig that shows it.
    for (int32_t r = 0; r < sets::Span(rIndex, rArray); ++r) {
        const TRig* rig = rArray[static_cast<size_t>(r)].get();
        if (rig && rig->image == image) RigRemove(r);
    }
    iArray[static_cast<size_t>(i)].reset();
    return 0;
}

int32_t TAdvBody::ImageMaxIndex() {
    return iIndex - 1;
}

int TAdvBody::ImageSwapIndex(int32_t i, int32_t j) {
    if (sets::NeedPositions(iIndex, i, j)) sets::Swap(iIndex, iArray, i, j);
    return 0;
}

// Returns 1 when the picture was stored and 0 when it was refused. An empty position below iIndex
// may be filled this way, and then no rig changes.
int TAdvBody::ImageReplace(int32_t i, const ImagePtr& image) {
    if (!image) return 0;
    KINEMO_ASSERT(i >= 0 && i < iIndex && "the index must name an image position of the body");
    if (i < 0 || i >= iIndex) return 0;
    // The old picture must be read before the slot is overwritten, as it identifies the rigs to
    // update.
    if (ImagePtr old = sets::Get(iArray, i)) {
        for (int32_t r = 0; r < sets::Span(rIndex, rArray); ++r) {
            TRig* rig = rArray[static_cast<size_t>(r)].get();
            if (rig && rig->image == old) rig->SetImage(image);
        }
    }
    // A loaded body keeps its array only as long as its last record; make room for position i.
    if (iArray.size() <= static_cast<size_t>(i)) iArray.resize(static_cast<size_t>(i) + 1);
    iArray[static_cast<size_t>(i)] = image;
    return 1;
}

int TAdvBody::ImageReplace(int32_t i, const std::string& name) {
    return ImageReplace(i, LoadImage(name, IMAGE_DEFAULT));
}

int TAdvBody::ImageReplace(int32_t i, const StreamPtr& stream) {
    if (!stream) return 0;
    return ImageReplace(i, LoadImage(*stream, IMAGE_DEFAULT));
}

int TAdvBody::ImageCleanIndex() {
    sets::Clean(iIndex, iArray);
    return 0;
}

int TAdvBody::ImageExists(int32_t i) {
    return i < iIndex && sets::At(iArray, i) ? 1 : 0;
}

ImagePtr TAdvBody::ImageGet(int32_t i) {
    return sets::NeedShared(iArray, i);
}

}  // namespace kinemo
