#pragma once
// The plain body: a name and the constraints it has switched on.

#include <list>
#include <memory>
#include <string>
#include <unordered_map>

#include "physics/core/constraint.h"
#include "platform/object.h"

namespace kinemo {

/// The plain body: a name and the constraints it has switched on (each holds one activation).
class TBody : public TObject {
  public:
    /// A body named "Body" with nothing switched on.
    TBody();
    /// Switches off what the body still holds, as Clear.
    ~TBody() override;

    std::string name;                  ///< free text; "Body" for a new body
    std::list<ConstraintPtr> conList;  ///< switched-on constraints, each once, in the order of Assign

    /// Stores the name. Returns 0.
    virtual int SetName(const std::string& text);
    /// The name.
    virtual std::string GetName();
    /// A new list with the switched-on constraints (empty for none); changing it leaves the body
    /// alone.
    virtual std::list<ConstraintPtr> GetConstraints();
    /// Deactivates every switched-on constraint, in list order, and empties the list. Returns 0.
    virtual int Free();
    /// The same as Free. Returns 0.
    virtual int Clear();

  private:
    // Membership bookkeeping for TConstraint::Assign and Free, constant time per call.
    friend class TConstraint;
    bool HoldsConstraint(const TConstraint* con) const { return conIndex.count(con) != 0; }
    void AppendConstraint(const ConstraintPtr& con);
    void DropConstraint(const TConstraint* con);

    void ReleaseAll();
    std::unordered_map<const TConstraint*, std::list<ConstraintPtr>::iterator> conIndex;
};

/// Shared handle to a body; empty for none.
using BodyPtr = std::shared_ptr<TBody>;

}  // namespace kinemo
