/*
 * Turns a leaderboard reply into rows and rows back into JSON text, for player boards and clan
 * boards alike. The clans flag picks one set of keys, and reading and writing both take it from
 * the same place, so text must be read with the flag it was written with. A bad document fails the
 * whole read with an error text, while a bad field inside a row only falls back to an empty text
 * or 0.
 */
#include "rules/leaderboard_rows.h"

#include <nlohmann/json.hpp>

#include <limits>

#include "rules/json/read_document.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {
namespace {

struct Keys {
    const char* id;
    const char* name;
    const char* points;
};

Keys KeysOf(bool clans) {
    return clans ? Keys{"id", "Name", "Score"} : Keys{"PublicProfileID", "DisplayName", "VictoryPoints"};
}

// Nullopt means the key is absent. A value of another type, such as "id": 7, gives an empty text
// and still counts as present, which is what the row's named flag tests.
std::optional<std::string> Text(Json::Value row, const char* key) {
    const std::optional<Json::Value> value = Json::FindMember(row, key);
    if (!value) return std::nullopt;
    return value->is_string() ? std::string(value->string()) : std::string();
}

// A decimal integer within 32 bits, as text or as a number; anything else counts 0.
int32_t Points(Json::Value row, const char* key) {
    const std::optional<Json::Value> value = Json::FindMember(row, key);
    if (!value) return 0;
    std::optional<int64_t> number;
    // Signed values take this branch and unsigned ones the next, where the limit is checked before
    // the cast to int64_t.
    if (value->is_integer() && !value->is_unsigned()) number = value->integer();
    else if (value->is_unsigned() && value->unsigned_integer() <= uint64_t{std::numeric_limits<int32_t>::max()})
        number = static_cast<int64_t>(value->unsigned_integer());
    else if (value->is_string()) number = Json::detail::TryParseDecimal(value->string());
    // Out of range gives 0 and is not clamped: "2147483648" reads as 0, "2147483647" as itself.
    if (!number || *number < std::numeric_limits<int32_t>::min() || *number > std::numeric_limits<int32_t>::max()) return 0;
    return static_cast<int32_t>(*number);
}

}  // namespace

std::optional<LeaderboardRows> ReadLeaderboardRows(std::string_view text, bool clans, std::string& error) {
    std::optional<Json::Document> document;
    try {
        document = Json::ReadDocument(text, "Leaderboard rows");
    } catch (const std::exception& failure) {
        error = failure.what();
        return std::nullopt;
    }
    if (!document) {
        error = "the reply is empty";
        return std::nullopt;
    }
    const Json::Value root = document->Root();
    if (!root.is_array()) {
        error = "the reply is no list of rows";
        return std::nullopt;
    }
    const Keys keys = KeysOf(clans);
    LeaderboardRows rows;
    rows.reserve(root.size());
    int32_t place = 0;
    for (const Json::Value row : root) {
        // Counted before the type test, so a skipped entry still uses up its place: object, 5,
        // object gives places 1 and 3.
        ++place;
        if (!row.is_object()) continue;
        const std::optional<std::string> id = Text(row, keys.id);
        const std::optional<std::string> name = Text(row, keys.name);
        rows.push_back({.id = id.value_or(""),
                        .name = name.value_or(""),
                        .points = Points(row, keys.points),
                        .facebookId = clans ? std::string() : Text(row, "FacebookID").value_or(""),
                        .named = id && name,
                        .place = place});
    }
    return rows;
}

std::string WriteLeaderboardRows(const LeaderboardRows& rows, bool clans) {
    const Keys keys = KeysOf(clans);
    nlohmann::json list = nlohmann::json::array();
    for (const LeaderboardRow& row : rows) {
        // Points go out as decimal text, which Points reads back. Place and named are not written;
        // a later read numbers the rows anew from 1.
        nlohmann::json object = {{keys.id, row.id}, {keys.name, row.name}, {keys.points, std::to_string(row.points)}};
        if (!row.facebookId.empty()) object["FacebookID"] = row.facebookId;
        list.push_back(std::move(object));
    }
    return list.dump();
}

}  // namespace Quarrystone::Drovn::SharedDataDefinitions
