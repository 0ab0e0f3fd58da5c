#pragma once
// What the ordered collections share: the default key hash (text keys are looked up by any
// string-like value without making a copy), the test for an empty reference, and the checks
// of a CopyTo destination.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "lockstep/errors.h"

namespace Quarrystone::Lockstep::Collections {

template <class K>
struct DefaultHash {
    using is_transparent = void;
    size_t operator()(const K& key) const noexcept(noexcept(std::hash<K>{}(key))) { return std::hash<K>{}(key); }
};

template <>
struct DefaultHash<std::string> {
    using is_transparent = void;
    size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};

namespace Detail {

template <class T>
struct IsSmartPointer : std::false_type {};
template <class T, class D>
struct IsSmartPointer<std::unique_ptr<T, D>> : std::true_type {};
template <class T>
struct IsSmartPointer<std::shared_ptr<T>> : std::true_type {};

// Object references are raw or smart pointers; only they can be empty.
template <class T>
inline constexpr bool IsReference =
    std::is_pointer_v<T> || std::is_null_pointer_v<T> || IsSmartPointer<std::remove_cv_t<T>>::value;

template <class T>
constexpr bool IsEmptyReference(const T& value) noexcept {
    if constexpr (IsReference<T>) {
        return value == nullptr;
    } else {
        return false;
    }
}

template <class T>
void ThrowIfEmptyReference(const T& value, const char* parameter) {
    if (IsEmptyReference(value))
        throw ArgumentNullException(std::string("Value cannot be null. (Parameter '") + parameter + "')");
}

// The destination test of the collections' CopyTo: arrayIndex within 0 .. length, and room
// from there for count items.
inline void CheckCopyDestination(size_t arrayLength, int32_t arrayIndex, size_t count) {
    if (arrayIndex < 0 || static_cast<size_t>(arrayIndex) > arrayLength)
        throw ArgumentOutOfRangeException("arrayIndex must lie between 0 and the length of the array");
    if (arrayLength - static_cast<size_t>(arrayIndex) < count)
        throw ArgumentException("array does not have enough space starting at arrayIndex");
}

}  // namespace Detail
}  // namespace Quarrystone::Lockstep::Collections
