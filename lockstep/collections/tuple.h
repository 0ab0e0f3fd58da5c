#pragma once
// Tuple: an immutable value of one to eight items with structural equality, ordering, hash and
// text form, made through Tuple<>::Create (the item types need not be named). Eight items are held as seven and a Rest tuple:
// Create with eight items puts the eighth into a one-item tuple.
//
// The default rules, item by item:
// - equality: the items' own equality; an empty reference equals only an empty reference;
// - hash: a 32-bit integer is its own hash, a 64-bit integer its low 32 bits XOR its high 32
//   bits, an empty reference 0, anything else its GetHashCode (a reference, that of what it
//   refers to); a tuple's hash is h = hash(item1), then h = h * 31 + hash(next item) in
//   wrapping 32-bit arithmetic, Rest counting as one item;
// - ordering: an empty reference comes before anything else; otherwise the items' natural
//   order (integers numerically, others through CompareTo or their operators).
// The comparer overloads (Equals, GetHashCode, CompareTo with a comparer) apply the comparer
// to each pair of items instead. Comparing with a tuple of another shape fails with
// ArgumentException "other"; Equals with one answers false.

#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "lockstep/collections/collection_support.h"
#include "lockstep/errors.h"
#include "lockstep/math/wrapping.h"

namespace Quarrystone::Lockstep::Collections {

template <class... Items>
class Tuple;

namespace Detail {

template <class T>
struct IsTuple : std::false_type {};
template <class First, class... Items>
struct IsTuple<Tuple<First, Items...>> : std::true_type {};

template <class T>
concept HasGetHashCode = requires(const T& value) {
    { value.GetHashCode() } -> std::convertible_to<int32_t>;
};
template <class T>
concept HasToString = requires(const T& value) {
    { value.ToString() } -> std::convertible_to<std::string>;
};
template <class T>
concept HasCompareTo = requires(const T& a, const T& b) {
    { a.CompareTo(b) } -> std::convertible_to<int32_t>;
};

}  // namespace Detail

// The default equality and hash of the items.
struct DefaultEqualityComparer {
    template <class T>
    bool Equals(const T& a, const T& b) const {
        if constexpr (Detail::IsReference<T>) {
            if (a == nullptr || b == nullptr) return a == nullptr && b == nullptr;
            return Equals(*a, *b);
        } else {
            return a == b;
        }
    }

    template <class T>
    int32_t GetHashCode(const T& value) const {
        if constexpr (Detail::IsReference<T>) {
            return value == nullptr ? 0 : GetHashCode(*value);
        } else if constexpr (std::is_same_v<T, int64_t>) {
            const auto bits = static_cast<uint64_t>(value);
            return static_cast<int32_t>(static_cast<uint32_t>(bits) ^ static_cast<uint32_t>(bits >> 32));
        } else if constexpr (std::is_integral_v<T> && sizeof(T) <= sizeof(int32_t)) {
            return static_cast<int32_t>(value);
        } else if constexpr (Detail::HasGetHashCode<T>) {
            return value.GetHashCode();
        } else {
            return static_cast<int32_t>(static_cast<uint32_t>(std::hash<T>{}(value)));
        }
    }
};

// The default ordering of the items.
struct DefaultComparer {
    template <class T>
    int32_t Compare(const T& a, const T& b) const {
        if constexpr (Detail::IsReference<T>) {
            if (a == nullptr) return b == nullptr ? 0 : -1;
            if (b == nullptr) return 1;
            return Compare(*a, *b);
        } else if constexpr (Detail::HasCompareTo<T>) {
            return a.CompareTo(b);
        } else {
            static_assert(std::totally_ordered<T>, "the items of a compared tuple need a natural order");
            return a < b ? -1 : (b < a ? 1 : 0);
        }
    }
};

template <class... Items>
class Tuple {
    static_assert(sizeof...(Items) >= 1 && sizeof...(Items) <= 8, "a tuple holds one to eight items");

    template <size_t N>
    using ItemType = std::tuple_element_t<N - 1, std::tuple<Items...>>;

public:
    static constexpr size_t Arity = sizeof...(Items);
    static constexpr bool RestIsTuple() {
        if constexpr (Arity < 8) {
            return true;
        } else {
            return Detail::IsTuple<ItemType<8>>::value;
        }
    }
    static_assert(RestIsTuple(), "The last element of an eight element tuple must be a Tuple.");

    explicit Tuple(Items... items) : items_(std::move(items)...) {}

    template <size_t N>
    const ItemType<N>& Item() const noexcept {
        return std::get<N - 1>(items_);
    }
    const auto& Item1() const noexcept { return Item<1>(); }
    const auto& Item2() const noexcept requires(Arity >= 2) { return Item<2>(); }
    const auto& Item3() const noexcept requires(Arity >= 3) { return Item<3>(); }
    const auto& Item4() const noexcept requires(Arity >= 4) { return Item<4>(); }
    const auto& Item5() const noexcept requires(Arity >= 5) { return Item<5>(); }
    const auto& Item6() const noexcept requires(Arity >= 6) { return Item<6>(); }
    const auto& Item7() const noexcept requires(Arity >= 7) { return Item<7>(); }
    const auto& Rest() const noexcept requires(Arity == 8) { return Item<8>(); }

    // ---- structural operations with a comparer ---------------------------------------------

    template <class Comparer>
    bool Equals(const Tuple& other, const Comparer& comparer) const {
        return EqualsFrom<0>(other, comparer);
    }
    template <class... Others, class Comparer>
    bool Equals(const Tuple<Others...>&, const Comparer&) const {
        return false;
    }

    template <class Comparer>
    int32_t GetHashCode(const Comparer& comparer) const {
        int32_t hash = 0;
        std::apply(
            [&](const auto& first, const auto&... rest) {
                hash = comparer.GetHashCode(first);
                ((hash = Math::WrapAdd32(Math::WrapMul32(hash, 31), comparer.GetHashCode(rest))), ...);
            },
            items_);
        return hash;
    }

    // 1 for no tuple (nullptr); the first non-zero comparison of the items, else 0.
    template <class Comparer>
    int32_t CompareTo(const Tuple* other, const Comparer& comparer) const {
        if (other == nullptr) return 1;
        return CompareFrom<0>(*other, comparer);
    }
    template <class... Others, class Comparer>
    int32_t CompareTo(const Tuple<Others...>* other, const Comparer&) const {
        if (other == nullptr) return 1;
        throw ArgumentException("other");
    }

    // ---- with the default rules ------------------------------------------------------------

    bool Equals(const Tuple& other) const { return Equals(other, DefaultEqualityComparer{}); }
    template <class... Others>
    bool Equals(const Tuple<Others...>&) const {
        return false;
    }
    int32_t GetHashCode() const { return GetHashCode(DefaultEqualityComparer{}); }
    int32_t CompareTo(const Tuple* other) const { return CompareTo(other, DefaultComparer{}); }
    int32_t CompareTo(const Tuple& other) const { return CompareTo(&other, DefaultComparer{}); }
    template <class... Others>
    int32_t CompareTo(const Tuple<Others...>* other) const {
        return CompareTo(other, DefaultComparer{});
    }

    friend bool operator==(const Tuple& a, const Tuple& b) { return a.Equals(b); }

    // "(item1, item2, ...)"; an empty reference gives empty text, Rest its own text form.
    std::string ToString() const {
        std::string text = "(";
        std::apply(
            [&](const auto&... items) {
                bool first = true;
                ((text += first ? "" : ", ", text += ItemText(items), first = false), ...);
            },
            items_);
        text += ')';
        return text;
    }

private:
    template <class... Others>
    friend class Tuple;

    template <size_t I, class Comparer>
    bool EqualsFrom(const Tuple& other, const Comparer& comparer) const {
        if constexpr (I == Arity) {
            return true;
        } else {
            if (!comparer.Equals(std::get<I>(items_), std::get<I>(other.items_))) return false;
            return EqualsFrom<I + 1>(other, comparer);
        }
    }

    template <size_t I, class Comparer>
    int32_t CompareFrom(const Tuple& other, const Comparer& comparer) const {
        if constexpr (I == Arity) {
            return 0;
        } else {
            const int32_t result = comparer.Compare(std::get<I>(items_), std::get<I>(other.items_));
            if (result != 0) return result;
            return CompareFrom<I + 1>(other, comparer);
        }
    }

    template <class T>
    static std::string ItemText(const T& item) {
        if constexpr (Detail::IsReference<T>) {
            return item == nullptr ? std::string() : ItemText(*item);
        } else if constexpr (std::is_same_v<T, bool>) {
            return item ? "True" : "False";
        } else if constexpr (std::is_arithmetic_v<T>) {
            return std::to_string(item);
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            return std::string(std::string_view(item));
        } else {
            return item.ToString();
        }
    }

    std::tuple<Items...> items_;
};

// Tuple<>::Create(...): a tuple of the items without naming their types; eight items become
// seven and a one-item Rest.
template <>
class Tuple<> {
public:
    template <class... Values>
    static auto Create(Values... values) {
        static_assert(sizeof...(Values) >= 1 && sizeof...(Values) <= 8, "Create takes one to eight items");
        if constexpr (sizeof...(Values) == 8) {
            return CreateEight(std::move(values)...);
        } else {
            return Tuple<Values...>(std::move(values)...);
        }
    }

private:
    template <class A, class B, class C, class D, class E, class F, class G, class H>
    static auto CreateEight(A a, B b, C c, D d, E e, F f, G g, H h) {
        return Tuple<A, B, C, D, E, F, G, Tuple<H>>(std::move(a), std::move(b), std::move(c), std::move(d),
                                                    std::move(e), std::move(f), std::move(g),
                                                    Tuple<H>(std::move(h)));
    }
};

}  // namespace Quarrystone::Lockstep::Collections
