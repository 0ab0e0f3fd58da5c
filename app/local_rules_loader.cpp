/*
 * Makes the most recently created loader reachable per engine and turns its challenge JSON into a
 * payload on request.
 */
#include "app/local_rules_loader.h"

#include "rules/json/record.h"

namespace Quarrystone::Drovn::Game {
namespace {

struct LoaderStatics {
    Platform::Ref<LocalRulesLoader> instance;
};

}  // namespace

LocalRulesLoader* LocalRulesLoader::instance(Platform::Engine& engine) {
    return engine.Statics<LoaderStatics>().instance.get();
}

void LocalRulesLoader::OnCreate() { engine().Statics<LoaderStatics>().instance = *this; }

SharedDataDefinitions::CurrentChallengesPayload LocalRulesLoader::LocalChallengesPayload() const {
    SharedDataDefinitions::ChallengesRuleset rules;
    try {
        // The reader can give no value as well as throw. Either way the rules stay
        // default-constructed and the payload is still built from them, so callers need no error
        // path.
        if (auto read = Json::ReadJson<SharedDataDefinitions::ChallengesRuleset>(localChallengeRulesJson)) rules = std::move(*read);
    } catch (const std::exception& error) {
        engine().log().Error(std::string("The local challenges could not be read: ") + error.what());
    }
    return SharedDataDefinitions::CurrentChallengesPayload::FromLocalRules(rules);
}

}  // namespace Quarrystone::Drovn::Game
