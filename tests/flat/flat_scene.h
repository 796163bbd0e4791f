#pragma once
// A small world with one object of every class, built the same way every time, and a text
// snapshot of everything a flat function can change: the objects, the world, the event queue,
// the files in the scene's folder and the pixels drawn. Two scenes that went through the same
// operations have the same snapshot.

#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "physics/kinemo.h"
#include "tests/support/temp_dir.h"

namespace kinemo::testing {

struct Scene {
    std::shared_ptr<TPhysics> world;
    AdvBodyPtr body;   ///< four masses, three constraints, an image and a rig; active; touches the zone
    AdvBodyPtr other;  ///< two masses on one constraint, overlapping the body's last mass
    MassPtr mass;      ///< a free mass on `con`, resting on the zone
    MassPtr partner;   ///< the other mass of `con`
    ConstraintPtr con; ///< switched on through `plain`
    BodyPtr plain;     ///< a plain TBody
    RigPtr rig;        ///< a rig outside any body, on `mass` along `con`
    ZonePtr zone;      ///< an active LINE zone under everything
    ImagePtr image;    ///< the body's image
    ColEventPtr event; ///< the current event, taken by Poll after the steps
    float f[4] = {-7.5f, -7.5f, -7.5f, -7.5f};  ///< out-parameters, recognisable when left alone
    int32_t n[3] = {-75, -75, -75};
    std::unique_ptr<TempDir> dir;

    /// A path in the scene's folder. Scenes built one after the other use the same names.
    std::string File(const std::string& name) const { return dir->File(name); }
};

/// Makes the world (the current one from then on) and every object, then steps once.
Scene BuildScene();

/// Everything observable about the scene, as text.
std::string Snapshot(const Scene& scene);

/// A value as text, objects of the scene by their name, new objects by their contents.
class Show {
  public:
    explicit Show(const Scene& scene);
    std::string operator()(int32_t value) const;
    std::string operator()(float value) const;
    std::string operator()(const std::string& value) const;
    std::string operator()(const std::vector<float>& values) const;
    std::string operator()(const ColEventList& events) const;
    std::string operator()(const std::list<ConstraintPtr>& constraints) const;
    std::string operator()(const TObject* object) const;
    template <class T>
    std::string operator()(const std::shared_ptr<T>& object) const {
        return (*this)(static_cast<const TObject*>(object.get()));
    }
    /// The contents of an object, also of a named one.
    std::string Describe(const TObject* object) const;

  private:
    std::string Group(int32_t group) const;
    std::map<const TObject*, std::string> names;
    mutable std::map<int32_t, int32_t> groups;  // automatic groups by order of appearance
};

/// A collision response for OverrideCollision cases.
int TestResponse(TZone& zone, TMass& mass, float normalX, float normalY, float depth);

}  // namespace kinemo::testing
