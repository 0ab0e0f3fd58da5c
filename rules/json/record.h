#pragma once
// JSON mapping of the records shared with the game server.
//
// A record is a plain struct that lists its JSON members once, in the order they are written:
//
//     struct CardRule {
//         int32_t CardId = 0;
//         SharedDataDefinitions::Rarity Rarity = {};  // qualify a type that a member shadows
//         std::optional<std::string> Name;            // text that may be null
//         std::optional<std::vector<int32_t>> Costs;  // a list: read items are appended
//         std::optional<std::vector<int32_t>> Levels; // an array: replaced whole when read
//         std::optional<RuleStats> Stats;             // Json::OrderedMap keeps key order
//
//         static constexpr auto JsonSchema = Json::Record("CardRule",
//             Json::Field("CardId", &CardRule::CardId),
//             Json::Field("Rarity", &CardRule::Rarity),
//             Json::Field("Name", &CardRule::Name),
//             Json::Field("Costs", &CardRule::Costs),
//             Json::ArrayField("Levels", &CardRule::Levels),
//             Json::Field("Stats", &CardRule::Stats));
//     };
//
// A derived record names its base's schema first; the base's keys are then written first:
//
//     struct APIPlayerPayload : APIPayload {
//         std::unique_ptr<SharedDataDefinitions::Player> Player;
//         static constexpr auto JsonSchema = Json::Record("APIPlayerPayload",
//             APIPayload::JsonSchema, Json::Field("Player", &APIPlayerPayload::Player));
//     };
//
// A member without a setter is written from a const getter and skipped when read:
//     Json::ReadOnlyField("MemberCount", &Clan::MemberCount)
//
// Enumerations are `enum class X : int32_t` followed by DROVN_JSON_ENUM(X, Member, Member, ...)
// in the same namespace; they are written as integers and read from integers or member names.
//
// Use:
//     std::optional<CardRule> rule = Json::ReadJson<CardRule>(text);  // nullopt for "" or null
//     std::string text = Json::WriteJson(rule);                       // compact text
//     std::string pretty = Json::WriteJsonIndented(rule);             // two-space indentation
// A record that other files read or write whole has its mapping compiled once, in its own .cpp,
// rather than in every caller (see DROVN_JSON_EXTERN below).
//
// Reading throws Json::JsonReadError (a Quarrystone::FormatException) naming the record and the
// key, e.g. "BattleRuleset.Cards[3].Stats: expected an object, got a string"; a failed read
// returns nothing, never a partly filled record.
//
// Member types: bool, integers (range checked), float and double, std::string, enumerations,
// Quarrystone::DateTime, records, std::vector<T> and std::deque<T>, Json::OrderedSet<T> (an
// array whose repeated items are held once), Json::OrderedMap<K, V> with text, integer or
// enumeration keys; and std::optional<T> or std::unique_ptr<Record> for whatever may be null.
// A JSON null fails for a member of any other type, so declare a member optional when the server
// may send null for it (texts, lists, maps and nested records usually).
//
// Reading follows the server's serializer: keys are matched exactly, then ignoring letter case;
// unknown keys are skipped; members absent from the text keep what the record's initializers
// gave them; lists and maps that already hold entries are added to, records already present are
// filled in, ArrayField members are replaced.

#include <array>
#include <concepts>
#include <cstdint>
#include <deque>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "lockstep/errors.h"
#include "rules/json/date_time.h"
#include "rules/json/document.h"
#include "rules/json/ordered_map.h"
#include "rules/json/ordered_set.h"

namespace Quarrystone::Drovn::Json {

// ---------------------------------------------------------------------------------------------
// Errors

class JsonReadError : public Quarrystone::FormatException {
public:
    JsonReadError(std::string path, std::string detail)
        : FormatException(path + ": " + detail), path_(std::move(path)), detail_(std::move(detail)) {}
    // Where the read failed: the record's name followed by keys and indexes.
    const std::string& Path() const noexcept { return path_; }
    // What was wrong there.
    const std::string& Detail() const noexcept { return detail_; }

private:
    std::string path_;
    std::string detail_;
};

// ---------------------------------------------------------------------------------------------
// Declaring records

enum class FieldMode { Merge, Replace, ReadOnly };

template <class C, class M, FieldMode Mode>
struct FieldSpec {
    using Class = C;
    using Member = M;
    static constexpr FieldMode mode = Mode;
    std::string_view name;
    M C::*member;
};

template <class C, class R>
struct GetterSpec {
    using Class = C;
    static constexpr FieldMode mode = FieldMode::ReadOnly;
    std::string_view name;
    R (C::*getter)() const;
};

// The fields of a schema: a flat list with constant-time access by index. (A std::tuple of a
// record's fifty fields costs every file that sees the record seconds of constructor checks.)
template <size_t I, class F>
struct FieldSlot {
    F field;
};

template <class Indexes, class... Fields>
struct FieldListOf;
template <size_t... I, class... Fields>
struct FieldListOf<std::index_sequence<I...>, Fields...> : FieldSlot<I, Fields>... {
    static constexpr size_t count = sizeof...(Fields);

    // Calls f with every field, in written order.
    template <class F>
    constexpr decltype(auto) Apply(F&& f) const {
        return f(static_cast<const FieldSlot<I, Fields>&>(*this).field...);
    }
};

template <class... Fields>
using FieldList = FieldListOf<std::index_sequence_for<Fields...>, Fields...>;

template <size_t I, class F>
constexpr const F& FieldAt(const FieldSlot<I, F>& slot) {
    return slot.field;
}

template <size_t... I, class... Fields>
constexpr FieldList<Fields...> MakeFieldList(std::index_sequence<I...>, const Fields&... fields) {
    return {FieldSlot<I, Fields>{fields}...};
}

template <class... Fields>
struct RecordSchema {
    std::string_view name;
    FieldList<Fields...> fields;
};

// A member read by merging into what it holds (lists appended to, maps added to).
template <class C, class M>
constexpr FieldSpec<C, M, FieldMode::Merge> Field(std::string_view name, M C::*member) {
    return {name, member};
}
// A member that a read replaces whole (the server's fixed-size arrays).
template <class C, class M>
constexpr FieldSpec<C, M, FieldMode::Replace> ArrayField(std::string_view name, M C::*member) {
    return {name, member};
}
// A member written but never read.
template <class C, class M>
constexpr FieldSpec<C, M, FieldMode::ReadOnly> ReadOnlyField(std::string_view name, M C::*member) {
    return {name, member};
}
template <class C, class R>
constexpr GetterSpec<C, R> ReadOnlyField(std::string_view name, R (C::*getter)() const) {
    return {name, getter};
}

template <class T>
struct IsRecordSchema : std::false_type {};
template <class... F>
struct IsRecordSchema<RecordSchema<F...>> : std::true_type {};

// The schema of a record: its name (used in error messages) and its fields in written order.
// The schema is built straight from its parts (no tuple concatenation): every file that sees a
// record evaluates its schema, and concatenating a record's one-field tuples costs the compiler
// time and memory that grow with the square of the field count.
template <class... Fields>
    requires(!IsRecordSchema<Fields>::value && ...)
constexpr RecordSchema<Fields...> Record(std::string_view name, const Fields&... fields) {
    return {name, MakeFieldList(std::index_sequence_for<Fields...>{}, fields...)};
}
// A derived record: its base's schema first, whose fields are then written first.
template <class... Base, class... Fields>
    requires(!IsRecordSchema<Fields>::value && ...)
constexpr RecordSchema<Base..., Fields...> Record(std::string_view name, const RecordSchema<Base...>& base,
                                                  const Fields&... fields) {
    return base.fields.Apply([&](const Base&... inherited) {
        return RecordSchema<Base..., Fields...>{
            name, MakeFieldList(std::index_sequence_for<Base..., Fields...>{}, inherited..., fields...)};
    });
}

template <class T>
concept MappedRecord = requires {
    T::JsonSchema.name;
    T::JsonSchema.fields;
};

// ---------------------------------------------------------------------------------------------
// Declaring enumerations

template <class E>
struct EnumMember {
    std::string_view name;
    E value;
};

template <class E>
struct EnumTable {
    std::string_view name;
    std::span<const EnumMember<E>> members;
};

template <class E>
concept MappedEnum = std::is_enum_v<E> && requires(E e) {
    { JsonEnumTable(e) } -> std::same_as<EnumTable<E>>;
};

template <MappedEnum E>
constexpr EnumTable<E> TableOf() {
    return JsonEnumTable(E{});
}

// The member's name, or nothing for a value outside the declared members.
template <MappedEnum E>
constexpr std::optional<std::string_view> EnumName(E value) {
    for (const auto& member : TableOf<E>().members) {
        if (member.value == value) return member.name;
    }
    return std::nullopt;
}

// Letter-case-insensitive comparison of ASCII text.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) noexcept;

// A member by its name (exact, then ignoring letter case) or a decimal value.
template <MappedEnum E>
std::optional<E> ParseEnum(std::string_view text);

// ---------------------------------------------------------------------------------------------
// Reading and writing

template <class T>
std::optional<T> ReadJson(std::string_view text);

template <class T>
std::string WriteJson(const T& value);
template <class T>
std::string WriteJsonIndented(const T& value);

// Turns compact JSON text into the two-space indented form: one member or item per line.
std::string IndentJson(std::string_view compact);

// ---------------------------------------------------------------------------------------------
// Implementation

namespace detail {

template <class T>
inline constexpr bool kAlwaysFalse = false;

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsUniquePtr : std::false_type {};
template <class T>
struct IsUniquePtr<std::unique_ptr<T>> : std::true_type {};

template <class T>
struct IsSequence : std::false_type {};
template <class T, class A>
struct IsSequence<std::vector<T, A>> : std::true_type {};
template <class T, class A>
struct IsSequence<std::deque<T, A>> : std::true_type {};

template <class T>
struct IsOrderedSet : std::false_type {};
template <class T>
struct IsOrderedSet<OrderedSet<T>> : std::true_type {};

template <class T>
struct IsOrderedMap : std::false_type {};
template <class K, class V>
struct IsOrderedMap<OrderedMap<K, V>> : std::true_type {};

template <class T>
concept JsonInteger = std::is_integral_v<T> && !std::is_same_v<T, bool>;

// Thrown while reading; each level adds its part of the path on the way out.
struct ReadFailure {
    std::string path;
    std::string detail;
};

[[noreturn]] void Fail(std::string detail);
[[noreturn]] void FailKind(std::string_view expected, ValueRef value);
std::string_view KindName(ValueRef value);
std::string QuotedKey(std::string_view key);

int64_t ReadSignedInteger(ValueRef value, int64_t min, int64_t max, std::string_view typeName);
uint64_t ReadUnsignedInteger(ValueRef value, uint64_t max, std::string_view typeName);
double ReadDouble(ValueRef value);
float ReadFloat(ValueRef value);
DateTime ReadDateTime(ValueRef value);
std::optional<int64_t> TryParseDecimal(std::string_view text) noexcept;
std::optional<uint64_t> TryParseUnsignedDecimal(std::string_view text) noexcept;
int64_t ParseIntegerKey(std::string_view key, int64_t min, int64_t max, std::string_view typeName);
uint64_t ParseUnsignedKey(std::string_view key, uint64_t max, std::string_view typeName);

void AppendEscaped(std::string& out, std::string_view text);
void AppendDouble(std::string& out, double value);
void AppendFloat(std::string& out, float value);
void AppendSigned(std::string& out, int64_t value);
void AppendUnsigned(std::string& out, uint64_t value);

template <class T>
constexpr std::string_view IntegerTypeName() {
    if constexpr (std::is_same_v<T, int32_t>) return "Int32";
    else if constexpr (std::is_same_v<T, int64_t>) return "Int64";
    else if constexpr (std::is_same_v<T, uint32_t>) return "UInt32";
    else if constexpr (std::is_same_v<T, uint64_t>) return "UInt64";
    else if constexpr (std::is_same_v<T, int16_t>) return "Int16";
    else if constexpr (std::is_same_v<T, uint16_t>) return "UInt16";
    else if constexpr (std::is_same_v<T, uint8_t>) return "Byte";
    else if constexpr (std::is_same_v<T, int8_t>) return "SByte";
    else return "integer";
}

template <JsonInteger T>
T ReadInteger(ValueRef value) {
    if constexpr (std::is_signed_v<T>) {
        return static_cast<T>(ReadSignedInteger(value, std::numeric_limits<T>::min(),
                                                std::numeric_limits<T>::max(), IntegerTypeName<T>()));
    } else {
        return static_cast<T>(ReadUnsignedInteger(value, std::numeric_limits<T>::max(), IntegerTypeName<T>()));
    }
}

template <MappedEnum E>
E ReadEnum(ValueRef value) {
    using U = std::underlying_type_t<E>;
    if (value.is_string()) {
        const std::string_view text = value.string();
        if (auto parsed = ParseEnum<E>(text)) return *parsed;
        Fail("\"" + std::string(text) + "\" is not a member of " + std::string(TableOf<E>().name));
    }
    if (value.is_number()) {
        return static_cast<E>(ReadInteger<U>(value));
    }
    FailKind("an integer or a member name of " + std::string(TableOf<E>().name), value);
}

template <class K>
K ReadKey(std::string_view key) {
    if constexpr (std::is_same_v<K, std::string>) {
        return std::string(key);
    } else if constexpr (MappedEnum<K>) {
        if (auto parsed = ParseEnum<K>(key)) return *parsed;
        Fail("key \"" + std::string(key) + "\" is not a member of " + std::string(TableOf<K>().name));
    } else if constexpr (JsonInteger<K>) {
        if constexpr (std::is_signed_v<K>) {
            return static_cast<K>(ParseIntegerKey(key, std::numeric_limits<K>::min(),
                                                  std::numeric_limits<K>::max(), IntegerTypeName<K>()));
        } else {
            return static_cast<K>(ParseUnsignedKey(key, std::numeric_limits<K>::max(), IntegerTypeName<K>()));
        }
    } else {
        static_assert(kAlwaysFalse<K>, "map keys are text, integers or enumerations");
    }
}

template <class T>
void Read(ValueRef value, T& out);

// Counts the memory that the items of a container take against what the document allows
// (ValueRef::Charge); fails once a read would pass it.
void ChargeItems(ValueRef value, size_t itemSize);

template <class Seq>
void ReadSequence(ValueRef value, Seq& out) {
    if (!value.is_array()) FailKind("an array", value);
    ChargeItems(value, sizeof(typename Seq::value_type));
    if constexpr (requires { out.reserve(size_t{}); }) out.reserve(out.size() + value.size());
    size_t index = 0;
    for (ValueRef item : value) {
        try {
            typename Seq::value_type element{};
            Read(item, element);
            out.push_back(std::move(element));
        } catch (ReadFailure& failure) {
            failure.path.insert(0, "[" + std::to_string(index) + "]");
            throw;
        }
        ++index;
    }
}

template <class T>
void ReadSet(ValueRef value, OrderedSet<T>& out) {
    if (!value.is_array()) FailKind("an array", value);
    ChargeItems(value, sizeof(T));
    // The set is hash-indexed: an item read again is held once, at its first place.
    size_t index = 0;
    for (ValueRef item : value) {
        try {
            T element{};
            Read(item, element);
            out.insert(std::move(element));
        } catch (ReadFailure& failure) {
            failure.path.insert(0, "[" + std::to_string(index) + "]");
            throw;
        }
        ++index;
    }
}

template <class K, class V>
void ReadMap(ValueRef value, OrderedMap<K, V>& out) {
    if (!value.is_object()) FailKind("an object", value);
    ChargeItems(value, sizeof(typename OrderedMap<K, V>::value_type));
    // The map is hash-indexed: a key read again keeps its first place and takes the last value.
    out.reserve(out.size() + value.size());
    for (ValueRef member : value) {
        try {
            K key = ReadKey<K>(member.key());
            V element{};
            Read(member, element);
            out.insert_or_assign(std::move(key), std::move(element));
        } catch (ReadFailure& failure) {
            failure.path.insert(0, "[" + QuotedKey(member.key()) + "]");
            throw;
        }
    }
}

template <class T, size_t I>
void ReadField(ValueRef value, T& out) {
    const auto& field = FieldAt<I>(T::JsonSchema.fields);
    using Spec = std::decay_t<decltype(field)>;
    if constexpr (Spec::mode == FieldMode::Merge) {
        Read(value, out.*field.member);
    } else if constexpr (Spec::mode == FieldMode::Replace) {
        auto& member = out.*field.member;
        member = typename Spec::Member{};
        Read(value, member);
    }
}

template <class T, size_t... I>
constexpr auto MakeFieldNames(std::index_sequence<I...>) {
    return std::array<std::string_view, sizeof...(I)>{FieldAt<I>(T::JsonSchema.fields).name...};
}

template <class T, size_t... I>
constexpr auto MakeFieldReaders(std::index_sequence<I...>) {
    using Reader = void (*)(ValueRef, T&);
    return std::array<Reader, sizeof...(I)>{&ReadField<T, I>...};
}

template <MappedRecord T>
void ReadRecordFields(ValueRef value, T& out) {
    if (!value.is_object()) FailKind("an object", value);
    constexpr size_t count = std::decay_t<decltype(T::JsonSchema.fields)>::count;
    static constexpr auto names = MakeFieldNames<T>(std::make_index_sequence<count>{});
    static constexpr auto readers = MakeFieldReaders<T>(std::make_index_sequence<count>{});
    for (ValueRef member : value) {
        const std::string_view key = member.key();
        size_t index = count;
        for (size_t i = 0; i < count; ++i) {
            if (names[i] == key) {
                index = i;
                break;
            }
        }
        if (index == count) {
            for (size_t i = 0; i < count; ++i) {
                if (EqualsIgnoreCase(names[i], key)) {
                    index = i;
                    break;
                }
            }
        }
        if (index == count) continue;  // a key the record does not have
        try {
            readers[index](member, out);
        } catch (ReadFailure& failure) {
            failure.path.insert(0, "." + std::string(key));
            throw;
        }
    }
}

template <class T>
void Read(ValueRef value, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!value.is_boolean()) FailKind("true or false", value);
        out = value.boolean();
    } else if constexpr (JsonInteger<T>) {
        out = ReadInteger<T>(value);
    } else if constexpr (std::is_same_v<T, double>) {
        out = ReadDouble(value);
    } else if constexpr (std::is_same_v<T, float>) {
        out = ReadFloat(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!value.is_string()) FailKind("a string", value);
        out = value.string();
    } else if constexpr (std::is_same_v<T, DateTime>) {
        out = ReadDateTime(value);
    } else if constexpr (MappedEnum<T>) {
        out = ReadEnum<T>(value);
    } else if constexpr (IsOptional<T>::value) {
        if (value.is_null()) {
            out.reset();
        } else {
            if (!out) out.emplace();
            Read(value, *out);
        }
    } else if constexpr (IsUniquePtr<T>::value) {
        if (value.is_null()) {
            out.reset();
        } else {
            if (!out) out = std::make_unique<typename T::element_type>();
            Read(value, *out);
        }
    } else if constexpr (IsOrderedMap<T>::value) {
        ReadMap(value, out);
    } else if constexpr (IsSequence<T>::value) {
        ReadSequence(value, out);
    } else if constexpr (IsOrderedSet<T>::value) {
        ReadSet(value, out);
    } else if constexpr (MappedRecord<T>) {
        ReadRecordFields(value, out);
    } else {
        static_assert(kAlwaysFalse<T>, "this type has no JSON mapping");
    }
}

template <class K>
void WriteKey(std::string& out, const K& key) {
    if constexpr (std::is_same_v<K, std::string>) {
        AppendEscaped(out, key);
    } else if constexpr (MappedEnum<K>) {
        if (auto name = EnumName(key)) {
            AppendEscaped(out, *name);
        } else {
            out += '"';
            AppendSigned(out, static_cast<int64_t>(key));
            out += '"';
        }
    } else if constexpr (JsonInteger<K>) {
        out += '"';
        if constexpr (std::is_signed_v<K>) AppendSigned(out, key);
        else AppendUnsigned(out, key);
        out += '"';
    } else {
        static_assert(kAlwaysFalse<K>, "map keys are text, integers or enumerations");
    }
}

template <class T>
void Write(std::string& out, const T& value);

template <MappedRecord T>
void WriteRecordFields(std::string& out, const T& value) {
    out += '{';
    bool first = true;
    T::JsonSchema.fields.Apply(
        [&](const auto&... fields) {
            [[maybe_unused]] auto writeOne = [&](const auto& field) {
                if (!first) out += ',';
                first = false;
                AppendEscaped(out, field.name);
                out += ':';
                if constexpr (requires { field.getter; }) {
                    Write(out, (value.*field.getter)());
                } else {
                    Write(out, value.*field.member);
                }
            };
            (writeOne(fields), ...);
        });
    out += '}';
}

template <class T>
void Write(std::string& out, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        out += value ? "true" : "false";
    } else if constexpr (JsonInteger<T>) {
        if constexpr (std::is_signed_v<T>) AppendSigned(out, value);
        else AppendUnsigned(out, value);
    } else if constexpr (std::is_same_v<T, double>) {
        AppendDouble(out, value);
    } else if constexpr (std::is_same_v<T, float>) {
        AppendFloat(out, value);
    } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>) {
        AppendEscaped(out, value);
    } else if constexpr (std::is_same_v<T, DateTime>) {
        out += '"';
        out += value.ToIsoString();
        out += '"';
    } else if constexpr (MappedEnum<T>) {
        AppendSigned(out, static_cast<int64_t>(value));
    } else if constexpr (IsOptional<T>::value || IsUniquePtr<T>::value) {
        if (value) Write(out, *value);
        else out += "null";
    } else if constexpr (IsOrderedMap<T>::value) {
        out += '{';
        bool first = true;
        for (const auto& [key, element] : value) {
            if (!first) out += ',';
            first = false;
            WriteKey(out, key);
            out += ':';
            Write(out, element);
        }
        out += '}';
    } else if constexpr (IsSequence<T>::value || IsOrderedSet<T>::value) {
        out += '[';
        bool first = true;
        // Named by the item type: a std::vector<bool> hands out proxies, which are no bool.
        for (const typename T::value_type& element : value) {
            if (!first) out += ',';
            first = false;
            Write(out, element);
        }
        out += ']';
    } else if constexpr (MappedRecord<T>) {
        WriteRecordFields(out, value);
    } else {
        static_assert(kAlwaysFalse<T>, "this type has no JSON mapping");
    }
}

template <class T>
std::string RootName() {
    if constexpr (MappedRecord<T>) {
        return std::string(T::JsonSchema.name);
    } else if constexpr (IsSequence<T>::value) {
        return "List<" + RootName<typename T::value_type>() + ">";
    } else if constexpr (IsOptional<T>::value || IsUniquePtr<T>::value) {
        return RootName<std::decay_t<decltype(*std::declval<T>())>>();
    } else if constexpr (IsOrderedMap<T>::value) {
        return "Dictionary";
    } else if constexpr (MappedEnum<T>) {
        return std::string(TableOf<T>().name);
    } else {
        return "value";
    }
}

// Parses text; nullopt for empty text. Throws JsonReadError for text that is not JSON.
std::optional<Document> ParseDocument(std::string_view text, std::string_view rootName);

}  // namespace detail

template <MappedEnum E>
std::optional<E> ParseEnum(std::string_view text) {
    const auto table = TableOf<E>();
    for (const auto& member : table.members) {
        if (member.name == text) return member.value;
    }
    for (const auto& member : table.members) {
        if (EqualsIgnoreCase(member.name, text)) return member.value;
    }
    using U = std::underlying_type_t<E>;
    const auto number = detail::TryParseDecimal(text);
    if (!number || *number < static_cast<int64_t>(std::numeric_limits<U>::min()) ||
        *number > static_cast<int64_t>(std::numeric_limits<U>::max())) {
        return std::nullopt;
    }
    return static_cast<E>(*number);
}

template <class T>
std::optional<T> ReadJson(std::string_view text) {
    const std::string rootName = detail::RootName<T>();
    std::optional<detail::Document> document = detail::ParseDocument(text, rootName);
    if (!document || document->Root().is_null()) return std::nullopt;
    T value{};
    try {
        detail::Read(document->Root(), value);
    } catch (detail::ReadFailure& failure) {
        throw JsonReadError(rootName + failure.path, std::move(failure.detail));
    }
    return value;
}

template <class T>
std::string WriteJson(const T& value) {
    std::string out;
    detail::Write(out, value);
    return out;
}

template <class T>
std::string WriteJsonIndented(const T& value) {
    return IndentJson(WriteJson(value));
}

}  // namespace Quarrystone::Drovn::Json

// ---------------------------------------------------------------------------------------------
// DROVN_JSON_ENUM(Enum, Member, Member, ...): the name table of an enumeration, placed right
// after it in its namespace. Up to 256 members.

#define DROVN_JSON_PARENS_ ()
#define DROVN_JSON_EXPAND_(...) DROVN_JSON_EXPAND3_(DROVN_JSON_EXPAND3_(DROVN_JSON_EXPAND3_(DROVN_JSON_EXPAND3_(__VA_ARGS__))))
#define DROVN_JSON_EXPAND3_(...) DROVN_JSON_EXPAND2_(DROVN_JSON_EXPAND2_(DROVN_JSON_EXPAND2_(DROVN_JSON_EXPAND2_(__VA_ARGS__))))
#define DROVN_JSON_EXPAND2_(...) DROVN_JSON_EXPAND1_(DROVN_JSON_EXPAND1_(DROVN_JSON_EXPAND1_(DROVN_JSON_EXPAND1_(__VA_ARGS__))))
#define DROVN_JSON_EXPAND1_(...) __VA_ARGS__
#define DROVN_JSON_FOR_EACH_(macro, arg, ...) \
    __VA_OPT__(DROVN_JSON_EXPAND_(DROVN_JSON_FOR_EACH_HELPER_(macro, arg, __VA_ARGS__)))
#define DROVN_JSON_FOR_EACH_HELPER_(macro, arg, first, ...) \
    macro(arg, first) __VA_OPT__(DROVN_JSON_FOR_EACH_AGAIN_ DROVN_JSON_PARENS_(macro, arg, __VA_ARGS__))
#define DROVN_JSON_FOR_EACH_AGAIN_() DROVN_JSON_FOR_EACH_HELPER_
#define DROVN_JSON_ENUM_MEMBER_(Enum, member) ::Quarrystone::Drovn::Json::EnumMember<Enum>{#member, Enum::member},

#define DROVN_JSON_ENUM_NAMED(Enum, Name, ...)                                                     \
    inline constexpr ::Quarrystone::Drovn::Json::EnumMember<Enum> Enum##JsonMembers_[] = {        \
        DROVN_JSON_FOR_EACH_(DROVN_JSON_ENUM_MEMBER_, Enum, __VA_ARGS__)};                        \
    constexpr ::Quarrystone::Drovn::Json::EnumTable<Enum> JsonEnumTable(Enum) {                    \
        return {Name, Enum##JsonMembers_};                                                         \
    }
#define DROVN_JSON_ENUM(Enum, ...) DROVN_JSON_ENUM_NAMED(Enum, #Enum, __VA_ARGS__)

// ---------------------------------------------------------------------------------------------
// DROVN_JSON_EXTERN(Record) and DROVN_JSON_INSTANTIATE(Record): the mapping of a record that
// other files read or write whole is compiled once, in the .cpp beside its header, instead of
// in every file that reads or writes it. Both take the fully qualified name and stand outside
// every namespace; the header declares, its .cpp compiles:
//
//     }  // namespace Quarrystone::Drovn::SharedDataDefinitions
//     DROVN_JSON_EXTERN(Quarrystone::Drovn::SharedDataDefinitions::BattleRuleset)       // .h
//     DROVN_JSON_INSTANTIATE(Quarrystone::Drovn::SharedDataDefinitions::BattleRuleset)  // .cpp
//
// The records nested in it are compiled with it; a record of its own that is also read or
// written alone gets its own pair.

// (The return types trail: "std::string ::Quarrystone::..." would read as one qualified name.)
#define DROVN_JSON_MAPPING_(prefix, Record)                                                         \
    prefix template auto ::Quarrystone::Drovn::Json::detail::Read<Record>(                           \
        ::Quarrystone::Drovn::Json::detail::ValueRef, Record&)->void;                               \
    prefix template auto ::Quarrystone::Drovn::Json::detail::Write<Record>(std::string&, const Record&)->void; \
    prefix template auto ::Quarrystone::Drovn::Json::ReadJson<Record>(std::string_view)->std::optional<Record>; \
    prefix template auto ::Quarrystone::Drovn::Json::WriteJson<Record>(const Record&)->std::string;  \
    prefix template auto ::Quarrystone::Drovn::Json::WriteJsonIndented<Record>(const Record&)->std::string;
#define DROVN_JSON_EXTERN(Record) DROVN_JSON_MAPPING_(extern, Record)
#define DROVN_JSON_INSTANTIATE(Record) DROVN_JSON_MAPPING_(, Record)
