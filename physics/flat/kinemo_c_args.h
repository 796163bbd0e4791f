#pragma once
// Conversions between the C interface's arguments and results and the flat functions' C++ ones,
// chosen by the type codes of flat_table.h. An argument that cannot be converted is reported on
// the call, which then returns its neutral result without calling anything.

#include <algorithm>
#include <list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "physics/flat/flat_types.h"
#include "physics/flat/kinemo_c_handles.h"
#include "platform/embedded.h"

namespace kinemo::capi {

/// A value passed on as it is (Int, Float).
template <class T>
class ValueIn {
  public:
    ValueIn(Call&, const char*, T v) : value(v) {}
    T Get() const { return value; }
    void Give() {}

  private:
    T value;
};

/// A handle argument: the object of the required class, or none where none is allowed.
template <class T, bool required>
class HandleIn {
  public:
    HandleIn(Call& call, const char* name, kmHandle handle) {
        if (!handle) {
            if (required) call.Fail(KM_ERROR_MISSING_HANDLE, name, "is missing (a 0 handle)");
            return;
        }
        const ObjectPtr* object = Shared().handles.Find(handle);
        if (!object) {
            call.Fail(KM_ERROR_STALE_HANDLE, name, "is a released or unknown handle");
            return;
        }
        value = std::dynamic_pointer_cast<T>(*object);
        if (!value) call.Fail(KM_ERROR_WRONG_CLASS, name, std::string("is a ") + ClassName(object->get()) + ", which this function does not take");
    }
    const std::shared_ptr<T>& Get() const { return value; }
    void Give() {}

  private:
    std::shared_ptr<T> value;
};

/// A string, also the path of a Source or ImageSource; a null pointer is misuse.
template <class T>
class TextIn {
  public:
    TextIn(Call& call, const char* name, const char* text) : value(std::string(text ? text : "")) {
        if (!text) call.Fail(KM_ERROR_NULL_ARGUMENT, name, "is a null string");
    }
    const T& Get() const { return value; }
    void Give() {}

  private:
    T value;
};

/// The path of a Source. The functions that write to theirs (kmZoneSave, kmAdvBodySave: the
/// table's Save functions) refuse an embedded file's name, which only ever opens for reading:
/// the library would write nothing, and the reason is told here.
class SourceIn : public TextIn<TSource> {
  public:
    SourceIn(Call& call, const char* name, const char* text) : TextIn<TSource>(call, name, text) {
        const std::string_view function = call.Function();
        const bool saves = function.size() >= 4 && function.substr(function.size() - 4) == "Save";
        if (saves && text && std::string_view(text).starts_with(kEmbeddedPrefix))
            call.Fail(KM_ERROR_CHECK, name,
                      std::string("names a file built into the program (") + kEmbeddedPrefix +
                          "...), which can be read but never written");
    }
};

/// An array of floats given as pointer and count.
class FloatsIn {
  public:
    FloatsIn(Call& call, const char* name, const float* data, int32_t count) {
        if (count < 0 || (count > 0 && !data)) {
            call.Fail(KM_ERROR_NULL_ARGUMENT, name, "is a null array or a negative count");
            return;
        }
        value.assign(data, data + count);
    }
    const std::vector<float>& Get() const { return value; }
    void Give() {}

  private:
    std::vector<float> value;
};

/// An out-parameter: starts from what the caller's variable holds, so an output the operation
/// leaves alone stays as it was; a null pointer means the caller does not want it.
template <class T>
class OutIn {
  public:
    OutIn(Call&, const char*, T* target) : target(target), value(target ? *target : T{}) {}
    T& Get() { return value; }
    void Give() {
        if (target) *target = value;
    }

  private:
    T* target;
    T value;
};

/// The C collision response kmZoneResponse with its context as a library response; see
/// kinemo_c_response.cpp.
class ResponseIn {
  public:
    ResponseIn(Call& call, const char* name, kmZoneResponse response, void* context);
    TZoneResponse Get() const { return value; }
    void Give() {}

  private:
    TZoneResponse value = nullptr;
};

/// What a point or box query found (QueryOut), given back as two new lists written to the
/// caller's pointers, either of which may be null (not wanted); 0 for an empty list. See
/// kinemo_c_queries.cpp.
class QueryOutIn {
  public:
    QueryOutIn(Call& call, const char* name, kmList* masses, kmList* zones);
    TQueryResult& Get() { return value; }
    void Give();

  private:
    kmList* masses;
    kmList* zones;
    TQueryResult value;
};

/// Where a ray met an object (RayHitOut), written to the caller's struct only when it met one.
class RayHitOutIn {
  public:
    RayHitOutIn(Call& call, const char* name, kmRayHit* target);
    TRayHit& Get() { return value; }
    void Give();

  private:
    kmRayHit* target;
    TRayHit value;
};

/// Where a ray met each object (RayHitsOut), copied into the caller's array of `capacity`
/// structs; a null array is allowed only with capacity 0 (to ask the count).
class RayHitsOutIn {
  public:
    RayHitsOutIn(Call& call, const char* name, kmRayHit* out, int32_t capacity);
    std::vector<TRayHit>& Get() { return value; }
    void Give();

  private:
    kmRayHit* out;
    int32_t capacity;
    std::vector<TRayHit> value;
};

template <class Code>
struct InFor;
template <class Code>
    requires requires { typename Code::Class; }
struct InFor<Code> {
    using type = HandleIn<typename Code::Class, Code::kRequired>;
};
template <> struct InFor<flat::Int> { using type = ValueIn<int32_t>; };
template <> struct InFor<flat::Float> { using type = ValueIn<float>; };
template <> struct InFor<flat::Text> { using type = TextIn<std::string>; };
template <> struct InFor<flat::Source> { using type = SourceIn; };
template <> struct InFor<flat::ImageSource> { using type = TextIn<TImageSource>; };
template <> struct InFor<flat::Floats> { using type = FloatsIn; };
template <> struct InFor<flat::FloatOut> { using type = OutIn<float>; };
template <> struct InFor<flat::IntOut> { using type = OutIn<int32_t>; };
template <> struct InFor<flat::Response> { using type = ResponseIn; };
template <> struct InFor<flat::QueryOut> { using type = QueryOutIn; };
template <> struct InFor<flat::RayHitOut> { using type = RayHitOutIn; };
template <> struct InFor<flat::RayHitsOut> { using type = RayHitsOutIn; };

/// The argument holder for a type code.
template <class Code>
using In = typename InFor<Code>::type;

// --- results ---------------------------------------------------------------------------------------

/// The neutral C result returned when the arguments were refused.
template <class T>
T Neutral() {
    if constexpr (std::is_same_v<T, const char*>) {
        return "";
    } else {
        return T{};
    }
}

inline int32_t ToC(int32_t value) { return value; }
inline float ToC(float value) { return value; }
/// A name: kept with the handle it was asked of, so that names of other objects do not overwrite
/// it (and, for a handle no longer live, with the calling thread).
inline const char* ToC(std::string value, kmHandle owner) {
    if (const char* kept = Shared().handles.KeepText(owner, value)) return kept;
    Errors().text = std::move(value);
    return Errors().text.c_str();
}
template <class T>
    requires std::is_base_of_v<TObject, T>
kmHandle ToC(std::shared_ptr<T> object) {
    return Shared().handles.Add(std::move(object));
}
/// A collision query: none stays 0.
inline kmList ToC(const ColEventList& events) {
    if (!events) return nullptr;
    auto list = std::make_shared<THandleList>();
    list->items.assign(events->begin(), events->end());
    return Shared().handles.Add(std::move(list));
}
inline kmList ToC(const std::list<ConstraintPtr>& constraints) {
    auto list = std::make_shared<THandleList>();
    list->items.assign(constraints.begin(), constraints.end());
    return Shared().handles.Add(std::move(list));
}
/// Copies up to capacity floats and returns how many there are.
inline int32_t ToC(const std::vector<float>& values, float* out, int32_t capacity) {
    if (out && capacity > 0) std::copy_n(values.begin(), std::min<size_t>(values.size(), capacity), out);
    return static_cast<int32_t>(values.size());
}

}  // namespace kinemo::capi
