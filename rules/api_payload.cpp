/*
 * Compiles what needs the player's record as a complete type: the special members of the reply
 * base that owns it, and the JSON code that reads and writes it.
 */
#include "rules/api_payload.h"

#include "rules/player.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {

// Defaulted here because destroying the unique_ptr needs the complete Player; its move assignment
// also deletes the record held before.
APIPlayerPayload::APIPlayerPayload() noexcept = default;
APIPlayerPayload::APIPlayerPayload(APIPlayerPayload&&) noexcept = default;
APIPlayerPayload& APIPlayerPayload::operator=(APIPlayerPayload&&) noexcept = default;
APIPlayerPayload::~APIPlayerPayload() = default;

}  // namespace Quarrystone::Drovn::SharedDataDefinitions

namespace Quarrystone::Drovn::Json::detail {

// Matches the extern declarations in the header; without these definitions, users of that header
// would fail to link.
template void Read<std::unique_ptr<SharedDataDefinitions::Player>>(ValueRef,
                                                                   std::unique_ptr<SharedDataDefinitions::Player>&);
template void Write<std::unique_ptr<SharedDataDefinitions::Player>>(
    std::string&, const std::unique_ptr<SharedDataDefinitions::Player>&);

}  // namespace Quarrystone::Drovn::Json::detail

// The JSON mapping of the records of rules/api_payload.h, compiled once for every file that uses it.
DROVN_JSON_INSTANTIATE(Quarrystone::Drovn::SharedDataDefinitions::APIPayload)
DROVN_JSON_INSTANTIATE(Quarrystone::Drovn::SharedDataDefinitions::APIPlayerPayload)
DROVN_JSON_INSTANTIATE(Quarrystone::Drovn::SharedDataDefinitions::GenericResultPayload)
