// Login replies from outside: reading one either fails with a read error or gives a record whose
// log text reads back and shows none of its session or relay tokens.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "rules/json/record.h"
#include "rules/player.h"
#include "rules/record_log.h"
#include "rules/session_payloads.h"

using namespace Quarrystone::Drovn;
using namespace Quarrystone::Drovn::SharedDataDefinitions;

namespace {

// A secret that was set reads back from the log text as the mask, one that was null as null.
// The masked field itself is checked: a text search would also find a value that happens to
// equal a member's name, or a short value occurring elsewhere by chance.
void ExpectMasked(const std::optional<std::string>& secret, const std::optional<std::string>& shown) {
    if (secret.has_value() != shown.has_value()) std::abort();
    if (shown && *shown != RedactedSecret) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // The masking walk is bounded and safe on any text, not only on the writer's.
    (void)RedactSecrets(input);

    std::optional<LoginPayload> login;
    try {
        login = Json::ReadJson<LoginPayload>(input);
    } catch (const Json::JsonReadError&) {
        return 0;
    }
    if (!login) return 0;
    const std::string shown = RecordLogText(*login);
    const std::optional<LoginPayload> back = Json::ReadJson<LoginPayload>(shown);
    if (!back) std::abort();
    ExpectMasked(login->sessionToken, back->sessionToken);
    ExpectMasked(login->activeBattleToken, back->activeBattleToken);
    if (static_cast<bool>(login->Player) != static_cast<bool>(back->Player)) std::abort();
    if (login->Player) ExpectMasked(login->Player->GcmRegistrationID, back->Player->GcmRegistrationID);
    return 0;
}
