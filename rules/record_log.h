#pragma once
// The one rule by which a log line shows a record: its compact JSON with the value of every
// secret member masked. Secrets are the session token, the relay tokens of battles, push
// notification tokens and sign-in keys, in whatever record they appear and at any depth.
// Every log line that prints a record or a reply uses RecordLogText.

#include <string>
#include <string_view>

#include "rules/json/record.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {

// What stands in a log line in place of a secret.
inline constexpr std::string_view RedactedSecret = "[redacted]";

// Whether a member of that name holds a secret (letter case ignored, as the reader matches keys).
bool IsSecretKey(std::string_view key) noexcept;

// Compact JSON text with the value of every secret member that is not null replaced by the
// string "[redacted]". The text must be well-formed JSON as the record writer gives it; the walk
// is linear in its length.
std::string RedactSecrets(std::string_view compactJson);

// The record's compact JSON with its secrets masked, for logs.
template <class T>
std::string RecordLogText(const T& record) {
    return RedactSecrets(Json::WriteJson(record));
}

}  // namespace Quarrystone::Drovn::SharedDataDefinitions
