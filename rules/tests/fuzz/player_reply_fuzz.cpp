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

void ExpectHidden(const std::string& text, const std::optional<std::string>& secret) {
    // Short values may occur elsewhere in the text by chance.
    if (secret && secret->size() >= 12 && text.find(*secret) != std::string::npos) std::abort();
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
    ExpectHidden(shown, login->sessionToken);
    ExpectHidden(shown, login->activeBattleToken);
    if (login->Player) ExpectHidden(shown, login->Player->GcmRegistrationID);
    if (!Json::ReadJson<LoginPayload>(shown)) std::abort();
    return 0;
}
