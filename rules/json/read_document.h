#pragma once
// A text read as a document rather than a record, for the few replies whose members are looked
// at one by one (the server's status document, the leaderboard rows, the localized messages):
// the same parse, limits and errors as Json::ReadJson.

#include <optional>
#include <string_view>

#include "rules/json/record.h"

namespace Quarrystone::Drovn::Json {

using Document = detail::Document;
using Value = detail::ValueRef;

// Nullopt for empty text; throws JsonReadError naming `what` for text that is not JSON.
inline std::optional<Document> ReadDocument(std::string_view text, std::string_view what) {
    return detail::ParseDocument(text, what);
}

// The value of an object's member named exactly `key`; the last one when the key repeats, as a
// parsed object keeps it. None for a missing key or a value that is no object.
std::optional<Value> FindMember(Value object, std::string_view key);

}  // namespace Quarrystone::Drovn::Json
