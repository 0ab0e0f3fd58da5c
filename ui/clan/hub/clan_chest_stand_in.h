#pragma once
// The clan chest screen until its own exists: a panel over the hub that opens with the record it
// was given and closes.

#include <optional>

#include "presentation/clan_social.h"

namespace Quarrystone::Drovn::Game {

class ClanChestStandIn final : public ClanChestUI {
public:
    void Show(PlayerModelCoordinator*, const SharedDataDefinitions::ClanInfoPayload& clanInfo) override {
        shown = clanInfo;
        object().SetActive(true);
    }
    void RefreshInfo(const SharedDataDefinitions::ClanInfoPayload& clanInfo) override {
        if (object().ActiveSelf()) shown = clanInfo;
    }
    std::optional<SharedDataDefinitions::ClanInfoPayload> shown;
};

}  // namespace Quarrystone::Drovn::Game
