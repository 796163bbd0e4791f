#pragma once
// The plain body: a name and the constraints it has switched on.

#include <list>
#include <memory>
#include <string>
#include <unordered_map>

#include "physics/core/constraint.h"
#include "platform/object.h"

namespace kinemo {

class TBody : public TObject {
  public:
    TBody();
    ~TBody() override;

    std::string name;                  ///< "Body" for a new body
    std::list<ConstraintPtr> conList;  ///< switched-on constraints, in the order of Assign

    virtual int SetName(const std::string& text);
    virtual std::string GetName();
    /// A new list with the switched-on constraints; changing it leaves the body alone.
    virtual std::list<ConstraintPtr> GetConstraints();
    /// Deactivates every switched-on constraint and empties the list.
    virtual int Free();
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

using BodyPtr = std::shared_ptr<TBody>;

}  // namespace kinemo
