/*
 * Keeps a body's switched-on constraints in a list, with a hash index of iterators into it, so
 * that one can be found and removed without walking the list. Both containers must change
 * together.
 */
#include "physics/bodies/body.h"

namespace kinemo {

TBody::TBody() : name("Body") {}

TBody::~TBody() {
    ReleaseAll();
}

int TBody::SetName(const std::string& text) {
    name = text;
    return 0;
}
std::string TBody::GetName() {
    return name;
}

std::list<ConstraintPtr> TBody::GetConstraints() {
    return conList;
}

int TBody::Free() {
    ReleaseAll();
    return 0;
}

int TBody::Clear() {
    ReleaseAll();
    return 0;
}

void TBody::ReleaseAll() {
    // Take the list first: SubRef may run code that looks at this body again.
    std::list<ConstraintPtr> held;
    held.swap(conList);
    conIndex.clear();
    for (const ConstraintPtr& con : held) con->SubRef();
}

void TBody::AppendConstraint(const ConstraintPtr& con) {
    conList.push_back(con);
    conIndex.emplace(con.get(), std::prev(conList.end()));
}

void TBody::DropConstraint(const TConstraint* con) {
    auto found = conIndex.find(con);
    if (found == conIndex.end()) return;
    // The list goes first, because the iterator it needs lives in the index entry that the next
    // line destroys.
    conList.erase(found->second);
    conIndex.erase(found);
}

}  // namespace kinemo
