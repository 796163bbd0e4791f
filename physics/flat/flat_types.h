#pragma once
// The C++ meaning of the type codes of flat_table.h, and the sources that loads and saves take.

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "physics/bodies/advbody.h"
#include "physics/bodies/body.h"
#include "physics/bodies/rig.h"
#include "physics/core/col_event.h"
#include "physics/core/constraint.h"
#include "physics/core/mass.h"
#include "physics/core/physics.h"
#include "physics/zones/zone.h"
#include "platform/image.h"
#include "platform/stream.h"

namespace kinemo {

/// What a load reads from or a save writes to: a path (or embedded-file name) or an open stream.
struct TSource {
    TSource(std::string name) : value(std::move(name)) {}
    TSource(const char* name) : value(std::string(name ? name : "")) {}
    TSource(StreamPtr stream) : value(std::move(stream)) {}
    std::variant<std::string, StreamPtr> value;
};

/// What an image is taken from: the image itself, or a path, embedded-file name or stream to load.
struct TImageSource {
    TImageSource(ImagePtr image) : value(std::move(image)) {}
    TImageSource(std::string name) : value(std::move(name)) {}
    TImageSource(const char* name) : value(std::string(name ? name : "")) {}
    TImageSource(StreamPtr stream) : value(std::move(stream)) {}
    std::variant<ImagePtr, std::string, StreamPtr> value;
};

namespace flat {

/// A code passed as a plain value: Param is the argument type, Result the result type.
template <class P, class R = P>
struct Value {
    using Param = P;
    using Result = R;
    static constexpr bool kRequired = false;
};

/// A code for an object handle. A required handle that is missing gives the neutral result.
template <class T, bool required>
struct Handle {
    using Class = T;
    using Param = const std::shared_ptr<T>&;
    using Result = std::shared_ptr<T>;
    static constexpr bool kRequired = required;
};

struct Int : Value<int32_t> {};
struct Float : Value<float> {};
struct Text : Value<const std::string&, std::string> {};
struct Floats : Value<const std::vector<float>&, std::vector<float>> {};
struct FloatOut : Value<float&> {};
struct IntOut : Value<int32_t&> {};
struct Source : Value<const TSource&> {};
struct ImageSource : Value<const TImageSource&> {};
struct Response : Value<TZoneResponse> {};
struct EventList : Value<void, ColEventList> {};
struct ConstraintList : Value<void, std::list<ConstraintPtr>> {};
struct QueryOut : Value<TQueryResult&> {};
struct RayHitOut : Value<TRayHit&> {};
struct RayHitsOut : Value<std::vector<TRayHit>&> {};

struct World : Handle<TPhysics, true> {};
struct Mass : Handle<TMass, true> {};
struct Constraint : Handle<TConstraint, true> {};
struct Body : Handle<TBody, true> {};
struct AdvBody : Handle<TAdvBody, true> {};
struct Rig : Handle<TRig, true> {};
struct Zone : Handle<TZone, true> {};
struct ColEvent : Handle<TColEvent, true> {};
struct Image : Handle<TImage, true> {};
struct Object : Handle<TObject, true> {};
struct MassOrNone : Handle<TMass, false> {};
struct ConstraintOrNone : Handle<TConstraint, false> {};
struct ImageOrNone : Handle<TImage, false> {};
struct ObjectOrNone : Handle<TObject, false> {};

}  // namespace flat
}  // namespace kinemo
