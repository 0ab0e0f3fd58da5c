#pragma once
// Stat records list their keys once: the rule key, the record's member and, for the numbers
// that effects may change, the modifier's member (whose type is the kind of modifier). The
// record's reader and its modifier's constructor are derived from that list:
//
//     class FacingStat {
//     public:
//         FacingStat(const UnitRule& rule, const UnitStats& unitStats);   // ReadStats(...)
//         int32_t turnSpeed = 0;
//     };
//     class FacingStatModifier {
//     public:
//         explicit FacingStatModifier(const FacingStat& stat) noexcept;   // ModifyStats(...)
//         IntModifier turnSpeed{0};
//     };
//     inline constexpr auto kFacingStatKeys = StatKeys(
//         StatKey::Required("turnSpeed", &FacingStat::turnSpeed, &FacingStatModifier::turnSpeed));
//
// A record derived from another lists only its own keys; its constructors read the base's
// first, through the base's constructors. Keys are read in the order listed, so the first
// missing required key is the one an error names.
//
// How a key is read follows the record member's type: int32_t as Int, int64_t as Long
// (sign-extended), bool as Flag (any non-zero value). An optional key's fallback is a value,
// or a function of the reader for a fallback that depends on other keys (it runs before the
// key is read). Three more shapes:
//   - StatKey::Count reads a required value that sizes an allocation (StatReader::Count: more
//     than StatReader::maximumCount is an error naming the key);
//   - key.Then(f) stores f(value) instead of the value read (a level counted from 1 made
//     0-based, a direction out of range made 0); the modifier starts from the stored value;
//   - StatKey::Computed names a record member that no single key gives (flag words built
//     from several keys and the player): the record's constructor sets it after ReadStats,
//     and the list only ties it to its modifier member.

#include <cstdint>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "battle/units/stats/stat_reader.h"

namespace Quarrystone::Drovn::Game {

namespace StatKey {

// The fallback of a required key: there is none.
struct NoFallback {};
// In place of a fallback: a required key read as a bounded count.
struct BoundedCount {};
// In place of a fallback: a member the record's constructor computes; nothing is read.
struct ComputedByRecord {};
// The modifier member of a key that effects cannot change: there is none.
struct NoModifier {};
// The value read is stored as it is.
struct NoAdjustment {};

template <class Record, class Value, class Fallback, class ModifierMember, class Adjustment = NoAdjustment>
struct Key {
    std::string_view key;
    Value Record::*member;
    Fallback fallback;
    ModifierMember modifier;
    Adjustment adjust{};

    // The same key, storing adjust(value) instead of the value read.
    constexpr Key<Record, Value, Fallback, ModifierMember, Value (*)(Value)> Then(Value (*f)(Value)) const {
        static_assert(std::is_same_v<Adjustment, NoAdjustment>, "a key takes one adjustment");
        static_assert(!std::is_same_v<Fallback, ComputedByRecord>, "a computed member reads no value to adjust");
        return {key, member, fallback, modifier, f};
    }
};

template <class Record, class Value>
constexpr auto Required(std::string_view key, Value Record::*member) {
    return Key<Record, Value, NoFallback, NoModifier>{key, member, {}, {}};
}
template <class Record, class Value, class Modifier, class ModifierValue>
constexpr auto Required(std::string_view key, Value Record::*member, ModifierValue Modifier::*modifier) {
    return Key<Record, Value, NoFallback, ModifierValue Modifier::*>{key, member, {}, modifier};
}
template <class Record, class Value, class Fallback>
constexpr auto Optional(std::string_view key, Value Record::*member, Fallback fallback) {
    return Key<Record, Value, Fallback, NoModifier>{key, member, fallback, {}};
}
template <class Record, class Value, class Fallback, class Modifier, class ModifierValue>
constexpr auto Optional(std::string_view key, Value Record::*member, Fallback fallback,
                        ModifierValue Modifier::*modifier) {
    return Key<Record, Value, Fallback, ModifierValue Modifier::*>{key, member, fallback, modifier};
}

template <class Record>
constexpr auto Count(std::string_view key, int32_t Record::*member) {
    return Key<Record, int32_t, BoundedCount, NoModifier>{key, member, {}, {}};
}
template <class Record, class Modifier, class ModifierValue>
constexpr auto Count(std::string_view key, int32_t Record::*member, ModifierValue Modifier::*modifier) {
    return Key<Record, int32_t, BoundedCount, ModifierValue Modifier::*>{key, member, {}, modifier};
}
template <class Record, class Value, class Modifier, class ModifierValue>
constexpr auto Computed(Value Record::*member, ModifierValue Modifier::*modifier) {
    return Key<Record, Value, ComputedByRecord, ModifierValue Modifier::*>{{}, member, {}, modifier};
}

template <class Value>
Value ReadRequired(const StatReader& stats, std::string_view key) {
    if constexpr (std::is_same_v<Value, bool>)
        return stats.Flag(key);
    else if constexpr (std::is_same_v<Value, int64_t>)
        return stats.Long(key);
    else {
        static_assert(std::is_same_v<Value, int32_t>, "stat keys read into int32_t, int64_t or bool members");
        return stats.Int(key);
    }
}

template <class Value>
Value ReadOptional(const StatReader& stats, std::string_view key, Value fallback) {
    if constexpr (std::is_same_v<Value, bool>)
        return stats.OptionalFlag(key, fallback);
    else if constexpr (std::is_same_v<Value, int64_t>)
        return stats.OptionalLong(key, fallback);
    else {
        static_assert(std::is_same_v<Value, int32_t>, "stat keys read into int32_t, int64_t or bool members");
        return stats.OptionalInt(key, fallback);
    }
}

template <class Record, class Value, class Fallback, class ModifierMember, class Adjustment>
Value ReadValue(const StatReader& stats, const Key<Record, Value, Fallback, ModifierMember, Adjustment>& key) {
    if constexpr (std::is_same_v<Fallback, NoFallback>) {
        return ReadRequired<Value>(stats, key.key);
    } else if constexpr (std::is_same_v<Fallback, BoundedCount>) {
        return stats.Count(key.key);
    } else if constexpr (std::is_invocable_v<const Fallback&, const StatReader&>) {
        const Value fallback = static_cast<Value>(key.fallback(stats));
        return ReadOptional<Value>(stats, key.key, fallback);
    } else {
        return ReadOptional<Value>(stats, key.key, static_cast<Value>(key.fallback));
    }
}

template <class Record, class Value, class Fallback, class ModifierMember, class Adjustment>
void Read(Record& record, const StatReader& stats,
          const Key<Record, Value, Fallback, ModifierMember, Adjustment>& key) {
    if constexpr (!std::is_same_v<Fallback, ComputedByRecord>) {
        const Value value = ReadValue(stats, key);
        if constexpr (std::is_same_v<Adjustment, NoAdjustment>)
            record.*key.member = value;
        else
            record.*key.member = key.adjust(value);
    }
}

template <class Modifier, class Record, class Value, class Fallback, class ModifierMember, class Adjustment>
void Modify(Modifier& modifier, const Record& record,
            const Key<Record, Value, Fallback, ModifierMember, Adjustment>& key) {
    if constexpr (!std::is_same_v<ModifierMember, NoModifier>) {
        using ModifierValue = std::remove_reference_t<decltype(modifier.*key.modifier)>;
        modifier.*key.modifier = ModifierValue(record.*key.member);
    }
}

}  // namespace StatKey

// The key list of a record, in reading order.
template <class... Keys>
constexpr std::tuple<Keys...> StatKeys(Keys... keys) {
    return std::tuple<Keys...>(keys...);
}

// Reads every listed key of one level of a rule into record, in the order listed.
template <class Record, class... Keys>
void ReadStats(Record& record, const StatReader& stats, const std::tuple<Keys...>& keys) {
    std::apply([&](const auto&... key) { (StatKey::Read(record, stats, key), ...); }, keys);
}

// Gives every modifier member a key names the value of its record member.
template <class Modifier, class Record, class... Keys>
void ModifyStats(Modifier& modifier, const Record& record, const std::tuple<Keys...>& keys) noexcept {
    std::apply([&](const auto&... key) { (StatKey::Modify(modifier, record, key), ...); }, keys);
}

}  // namespace Quarrystone::Drovn::Game
