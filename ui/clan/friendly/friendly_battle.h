#pragma once
// A clan mate's friendly battle challenge as a row of the clan hub's list (template 5), and the
// limiter that greys buttons while the player's own challenge waits for an opponent.
//
// The row shows the challenger's name, clan rank, victory points, tier icon and message, read from
// the challenge's details (a FriendlyBattleMessagePayload as JSON); a challenge without readable
// details keeps what the row showed and can still be accepted. The player's own challenge has no
// accept button. Accepting sends "join" through the chat at once below the rune unlock level, or
// once the player starts the battle from the rune screen; while the player's own challenge waits
// it is refused with "FriendlyBattleWaitingError".

#include <memory>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/ui/graphic.h"
#include "ui/clan/lines/clan_lines.h"

namespace Quarrystone::Drovn::Game {

class FriendlyBattleMessageUI final : public ClanTimedRow {
public:
    Platform::Ref<Platform::Text> nameText, rankText, victoryPointsText, challengeText;
    Platform::Ref<Platform::Image> tierIcon;
    Platform::Ref<Platform::GameObject> battleButton;
    Platform::Ref<Platform::Image> buttonImage;
    std::shared_ptr<FriendlyBattleEntryData> friendlyBattleData;

    void SetupItemData(std::shared_ptr<VirtualEntryData> record) override;
    void OnBattlePress();
    void SetButtonGreyscale(bool isGreyscale);
    void OnInfoPress() {}

protected:
    void VisitRefs(Platform::RefVisitor& visit) override;
};

// Placed on a button that must look unavailable while the player's own challenge waits. Only the
// look changes: the screens refuse their actions themselves.
class FriendlyBattleButtonLimiter final : public Platform::Component {
public:
    // Every live limiter, in the order they were made (class-wide).
    struct Registry {
        std::vector<Platform::Ref<FriendlyBattleButtonLimiter>> buttonCollection;
    };
    static Registry& registry(Platform::Engine& engine) { return engine.Statics<Registry>(); }

    static void OnStartFriendlyBattleSearching(Platform::Engine& engine);
    static void OnStopFriendlyBattleSearching(Platform::Engine& engine);
    void SetDisabled(bool isDisabled);

    std::vector<Platform::Ref<Platform::Image>> greyscaleOnDisable;

protected:
    void OnCreate() override;
    void OnDestroyed() override;
    void VisitRefs(Platform::RefVisitor& visit) override;
};

}  // namespace Quarrystone::Drovn::Game
