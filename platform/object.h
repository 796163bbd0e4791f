#pragma once
// The common root of every simulation object. Objects are shared: they are created with
// std::make_shared and live as long as anything holds them.

#include <memory>

namespace kinemo {

/// The root class of every simulation object; a class test is a dynamic_cast.
class TObject : public std::enable_shared_from_this<TObject> {
public:
    virtual ~TObject() = default;

    /// A shared pointer to this object as its own class, or none when the object is not held by
    /// a shared_ptr (a plain stack object): callers then treat it as missing.
    template <class T>
    std::shared_ptr<T> SelfAs() {
        return std::dynamic_pointer_cast<T>(weak_from_this().lock());
    }
};

/// A shared object of any class; empty for none.
using ObjectPtr = std::shared_ptr<TObject>;

}  // namespace kinemo
