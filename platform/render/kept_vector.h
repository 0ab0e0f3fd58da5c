#pragma once
// A vector whose copy starts with the room its original has, not only with its elements: a kept
// copy of a component (a pooled effect's, made at set-up) then takes nothing from the heap when it
// is first used, as its original would not.

#include <vector>

namespace Quarrystone::Platform {

template <class T>
class KeptVector : public std::vector<T> {
public:
    KeptVector() = default;
    KeptVector(const KeptVector& other) : std::vector<T>() {
        this->reserve(other.capacity());
        this->assign(other.begin(), other.end());
    }
    KeptVector(KeptVector&&) noexcept = default;
    KeptVector& operator=(const KeptVector& other) {
        if (this != &other) this->assign(other.begin(), other.end());
        return *this;
    }
    KeptVector& operator=(KeptVector&&) noexcept = default;
    ~KeptVector() = default;
};

}  // namespace Quarrystone::Platform
