#pragma once
// Bodies with indexed sets of masses, constraints, images and rigs. (Being built.)

#include <cstdint>

#include "physics/bodies/body.h"

namespace kinemo {

class TAdvBody : public TBody {
public:
    int32_t aIndex = -1;  ///< slot in bodyRegistry; -1 after Free
};

using AdvBodyPtr = std::shared_ptr<TAdvBody>;

}  // namespace kinemo
