#pragma once
// The rules of offline play as JSON text, set in the scene: the meta rules, the battle rules and
// the challenges document.

#include <string>

#include "platform/engine/engine.h"
#include "rules/challenges.h"

namespace Quarrystone::Drovn::Game {

class LocalRulesLoader final : public Platform::Component {
public:
    static LocalRulesLoader* instance(Platform::Engine& engine);

    // The challenges document's rules under the local hash; none when the text cannot be read.
    SharedDataDefinitions::CurrentChallengesPayload LocalChallengesPayload() const;

    std::string localMetaRulesJson;
    std::string localBattleRulesJson;
    std::string localChallengeRulesJson;

protected:
    void OnCreate() override;
};

}  // namespace Quarrystone::Drovn::Game
