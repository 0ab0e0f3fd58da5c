#pragma once
// An object whose state is part of the frame hash.

#include <cstdint>

namespace Quarrystone::Lockstep::Simulation {

class IHashContributor {
public:
    virtual ~IHashContributor() = default;

    // Folds the object's state into hashValue with FNVIncrementalHash and returns the
    // new hash.
    virtual uint64_t ContributeToHash(uint64_t hashValue) = 0;
};

}  // namespace Quarrystone::Lockstep::Simulation
