#pragma once
// The clan page: the menu's fourth page (index 3) and the container of every clan panel. Each
// panel is made once from its template, as a child of the page, and lives as long as the page;
// the page shows the locked label below level 2 (counted from 0), the browser to a player without
// a clan and the hub to a member. The browser opens over the hub: a member who browses stays in
// the browser across refreshes until its home tab.
//
// The card request picker draws its tiles with the card view handed to the page's template.

#include <optional>

#include "app/player_model_coordinator.h"
#include "platform/engine/engine.h"
#include "platform/ui/graphic.h"
#include "presentation/clan_social.h"
#include "ui/clan/browse/clan_creation.h"
#include "ui/clan/browse/list_selection.h"
#include "ui/clan/donations/donation_selection.h"
#include "ui/clan/info/clan_info.h"

namespace Quarrystone::Drovn::Game {

class ClanHub;

class ClanPage final : public ClanUI {
public:
    // ----- ClanUI -----
    void Initialize(PlayerModelCoordinator* pmc) override;
    void ShowHomeScreen() override;
    void ShowClanBrowser() override;
    void ShowClanInfo(const SharedDataDefinitions::ClanInfoPayload& clanInfo) override;
    void RefreshUI() override;
    void ResetUI() override;
    void ShowClanCreationForm() override { ShowClanCreation(); }
    void HideClanCreationForm() override;
    bool CreationFormShowing() const override;
    void ShowListSelection(std::vector<std::pair<std::string, std::string>> entries, std::string header,
                           std::function<void(std::string_view)> callback) override;

    void ShowClanHub();
    // The clan information refreshed with the record (it stays hidden), then the hub's clan chest
    // screen opened on it.
    void ShowChestInfo(const SharedDataDefinitions::ClanInfoPayload& clanInfo) override;
    void ShowClanOptions() override;
    void ShowClanCreation();

    // ----- set in the template: one per panel, in the order they are made -----
    Platform::Prefab lockedTemplate, hubTemplate, browserTemplate, infoTemplate, creationTemplate, optionsTemplate,
        donationSelectionTemplate, selectionTemplate;

    // ----- made by Initialize -----
    Platform::Ref<LockedClanLabel> lockedScreen;
    Platform::Ref<DonationSelectionUI> donationSelectionUI;
    Platform::Ref<ClanCreationOptionsUI> clanCreation, clanOptions;
    Platform::Ref<ListSelectionUI> selectionUI;
    Platform::Ref<PlayerModelCoordinator> pmc;

protected:
    void VisitRefs(Platform::RefVisitor& visit) override;

private:
    const SharedDataDefinitions::Player* Player() const;
    bool HasClan() const;
};

}  // namespace Quarrystone::Drovn::Game
