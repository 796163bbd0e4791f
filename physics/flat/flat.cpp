#include "physics/flat/flat.h"

#include <type_traits>
#include <utility>
#include <variant>

namespace kinemo {
namespace flat {
namespace {

template <class Code, class T>
bool Missing(const T& value) {
    if constexpr (Code::kRequired) {
        return !value;
    } else {
        return false;
    }
}

template <class T>
constexpr bool kIsSource = std::is_same_v<T, TSource> || std::is_same_v<T, TImageSource>;

// Calls f with the arguments, each source replaced by what it holds, so that f reaches the
// overload of the class operation for a path, a stream or an image.
template <class F>
auto Forward(F&& f) {
    return f();
}
template <class F, class A, class... R>
auto Forward(F&& f, A&& a, R&&... rest) {
    if constexpr (kIsSource<std::remove_cvref_t<A>>) {
        return std::visit(
            [&](const auto& held) {
                return Forward([&](auto&&... more) { return f(held, std::forward<decltype(more)>(more)...); },
                               std::forward<R>(rest)...);
            },
            a.value);
    } else {
        return Forward([&](auto&&... more) { return f(std::forward<A>(a), std::forward<decltype(more)>(more)...); },
                       std::forward<R>(rest)...);
    }
}

}  // namespace
}  // namespace flat

// Pieces of an argument list: names, the object of a member operation, the fixed arguments.
#define KM_NAME(code, name) name
#define KM_MISSING(code, name) || flat::Missing<flat::code>(name)
#define KM_FIRST_NAME(code, name, ...) name
#define KM_MORE_NAMES(code, name, ...) __VA_OPT__(, KM_MAP(KM_NAME, , KM_COMMA, (__VA_ARGS__)))
#define KM_ALL_NAMES(...) __VA_OPT__(, KM_MAP(KM_NAME, , KM_COMMA, (__VA_ARGS__)))
#define KM_FIXED(...) __VA_OPT__(, __VA_ARGS__)
#define KM_PASS(a) std::forward<decltype(a)>(a)...

#define KM_FORWARD_MEMBER(Class, Op, Args, Fixed) \
    flat::Forward([&](auto&&... a) { return KM_FIRST_NAME Args->Op(KM_PASS(a) KM_FIXED Fixed); } KM_MORE_NAMES Args)
#define KM_FORWARD_CLASS(Class, Op, Args, Fixed) \
    flat::Forward([&](auto&&... a) { return Class::Op(KM_PASS(a) KM_FIXED Fixed); } KM_ALL_NAMES Args)
#define KM_FORWARD_CONSTRUCT(Class, Op, Args, Fixed) std::make_shared<Class>()

#define KM_FUNCTION(Name, Ret, Args, Kind, Class, Op, Fixed)              \
    flat::Ret::Result Name(KM_MAP(KM_CPP_PARAM, , KM_COMMA, Args)) {      \
        if (false KM_MAP(KM_MISSING, , KM_NOTHING, Args)) return {};      \
        return KM_FORWARD_##Kind(Class, Op, Args, Fixed);                 \
    }
#include "physics/flat/flat_table.h"
#undef KM_FUNCTION

}  // namespace kinemo
