#pragma once
// The bases of the server's reply records. Every reply derives from APIPayload; replies that
// change the player's state derive from APIPlayerPayload and carry the player's whole record.
// A reply's text form is its compact JSON, inherited keys included: Json::WriteJson. Logs print
// replies through RecordLogText (rules/record_log.h), which masks their secrets.
//
// The player's record is only declared here, because it holds records that derive from these
// bases (rules/player.h). Reading and writing the record of a reply is instantiated once, in
// api_payload.cpp where the record is whole, so that every reply reads and writes without
// including it.

#include <memory>
#include <optional>
#include <string>

#include "rules/json/record.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {

struct Player;

struct APIPayload {
    friend bool operator==(const APIPayload&, const APIPayload&) = default;

    static constexpr auto JsonSchema = Json::Record("APIPayload");
};

struct APIPlayerPayload : APIPayload {
    APIPlayerPayload() noexcept;
    APIPlayerPayload(APIPlayerPayload&&) noexcept;
    APIPlayerPayload& operator=(APIPlayerPayload&&) noexcept;
    ~APIPlayerPayload();

    // The player's record after the call; the client replaces its copy with it. Null when the
    // reply has none.
    std::unique_ptr<SharedDataDefinitions::Player> Player;

    static constexpr auto JsonSchema = Json::Record("APIPlayerPayload", APIPayload::JsonSchema,
        Json::Field("Player", &APIPlayerPayload::Player));
};

// The reply of a call that reports only its outcome.
struct GenericResultPayload : APIPayload {
    bool Succeeded = false;
    std::optional<std::string> ErrorMessage;

    friend bool operator==(const GenericResultPayload&, const GenericResultPayload&) = default;

    static constexpr auto JsonSchema = Json::Record("GenericResultPayload", APIPayload::JsonSchema,
        Json::Field("Succeeded", &GenericResultPayload::Succeeded),
        Json::Field("ErrorMessage", &GenericResultPayload::ErrorMessage));
};

}  // namespace Quarrystone::Drovn::SharedDataDefinitions

namespace Quarrystone::Drovn::Json::detail {

extern template void Read<std::unique_ptr<SharedDataDefinitions::Player>>(
    ValueRef, std::unique_ptr<SharedDataDefinitions::Player>&);
extern template void Write<std::unique_ptr<SharedDataDefinitions::Player>>(
    std::string&, const std::unique_ptr<SharedDataDefinitions::Player>&);

}  // namespace Quarrystone::Drovn::Json::detail

// The JSON mapping of these records is compiled once, in rules/api_payload.cpp.
DROVN_JSON_EXTERN(Quarrystone::Drovn::SharedDataDefinitions::APIPayload)
DROVN_JSON_EXTERN(Quarrystone::Drovn::SharedDataDefinitions::APIPlayerPayload)
DROVN_JSON_EXTERN(Quarrystone::Drovn::SharedDataDefinitions::GenericResultPayload)
