/*
 * Makes the clan panels under the page and decides from the player's record which of them is on
 * screen. Initialize stores the coordinator, makes the panels and ends in ShowHomeScreen, which
 * picks the locked label, the browser or the hub by level and clan. RefreshUI compares that record
 * with what is active and goes back through ShowHomeScreen when the two no longer agree. The
 * remaining calls mostly pass on to a single panel and do nothing if it wasn't made.
 */
#include "ui/clan/page/clan_page.h"

#include "app/game_master.h"
#include "ui/clan/hub/clan_hub.h"
#include "ui/clan/lines/clan_lines.h"
#include "ui/toolkit/placed_copy.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;

namespace {

// Makes the panel from its template under the page once: scale 1, inactive.
template <class T>
void MakePanel(Platform::Engine& engine, Platform::GameObject& page, const Platform::Prefab& prefab, Platform::Ref<T>& into) {
    // A filled reference means the panel exists, so a repeated Initialize doesn't make a second
    // one. Without a template the reference stays null, which is why panels are tested before use.
    if (into || !prefab) return;
    Platform::GameObject& made = Toolkit::InstantiateUnder(engine, prefab, page.transform());
    made.transform().SetLocalScale(glm::vec3(1.0f));
    if (T* panel = made.Find<T>()) into = *panel;
    made.SetActive(false);
}

// Looks at the whole hierarchy: a panel that is switched on under an inactive parent counts as not
// active.
bool PageActive(const Platform::Component* panel) { return panel && panel->object().ActiveInHierarchy(); }

}  // namespace

const SDD::Player* ClanPage::Player() const { return pmc ? pmc->player.get() : nullptr; }

// A clan id that is absent and one that is empty both mean no clan.
bool ClanPage::HasClan() const {
    const SDD::Player* player = Player();
    return player && player->ClanID && !player->ClanID->empty();
}

void ClanPage::Initialize(PlayerModelCoordinator* coordinator) {
    // A null coordinator leaves the one already stored in place.
    if (coordinator) pmc = *coordinator;
    Platform::Engine& eng = engine();
    Platform::GameObject& page = object();
    MakePanel(eng, page, lockedTemplate, lockedScreen);
    MakePanel(eng, page, hubTemplate, clanHub);
    MakePanel(eng, page, browserTemplate, clanBrowser);
    MakePanel(eng, page, infoTemplate, clanInfo);
    MakePanel(eng, page, creationTemplate, clanCreation);
    MakePanel(eng, page, optionsTemplate, clanOptions);
    MakePanel(eng, page, donationSelectionTemplate, donationSelectionUI);
    MakePanel(eng, page, selectionTemplate, selectionUI);
    // Has to follow the making of both panels, as it hands the picker made by the page to the hub.
    // The cast is needed because the member is set only on the concrete ClanHub.
    if (auto* hub = dynamic_cast<ClanHub*>(clanHub.get()); hub && donationSelectionUI)
        hub->donationSelectionUI = donationSelectionUI;
    ShowHomeScreen();
}

void ClanPage::ShowHomeScreen() {
    const SDD::Player* player = Player();
    if (!player) return;
    // Levels count from 0 and missing progress reads as 0, so 0 and 1 are locked and 2 is the
    // first to pass. This test comes before the clan test, so a locked player gets the label
    // either way.
    if ((player->PlayerProgress ? player->PlayerProgress->Level : 0) <= 1) {
        if (lockedScreen) {
            lockedScreen->object().SetActive(true);
            lockedScreen->RefreshUI();
        }
        return;
    }
    if (!HasClan()) ShowClanBrowser();
    else ShowClanHub();
}

// The hub is left active underneath. RefreshUI therefore still finds it shown and doesn't pull a
// browsing member out of the browser.
void ClanPage::ShowClanBrowser() {
    if (clanInfo) clanInfo->Hide();
    if (clanBrowser) clanBrowser->Show();
    if (lockedScreen) lockedScreen->object().SetActive(false);
}

// Clears away the panels that could cover the hub before showing it.
void ClanPage::ShowClanHub() {
    if (clanInfo) clanInfo->Hide();
    if (clanBrowser) clanBrowser->Hide();
    if (clanOptions) clanOptions->Hide();
    if (clanCreation) clanCreation->Hide();
    if (lockedScreen) lockedScreen->object().SetActive(false);
    if (clanHub) clanHub->Show();
}

void ClanPage::ShowClanInfo(const SDD::ClanInfoPayload& clanInfoPayload) {
    if (clanInfo) clanInfo->Show(pmc.get(), clanInfoPayload);
}

void ClanPage::ShowChestInfo(const SDD::ClanInfoPayload& clanInfoPayload) {
    // Refreshes the information panel's content without calling its Show.
    if (clanInfo) clanInfo->RefreshUI(clanInfoPayload);
    if (clanHub && clanHub->clanChestUI) clanHub->clanChestUI->Show(pmc.get(), clanInfoPayload);
}

void ClanPage::ShowClanOptions() {
    if (clanOptions) clanOptions->Show(pmc.get());
}

void ClanPage::ShowClanCreation() {
    if (clanCreation) clanCreation->Show(pmc.get());
}

void ClanPage::HideClanCreationForm() {
    if (clanCreation) clanCreation->Hide();
}

void ClanPage::ShowListSelection(std::vector<std::pair<std::string, std::string>> entries, std::string header,
                                 std::function<void(std::string_view)> callback) {
    if (selectionUI) selectionUI->Show(std::move(entries), header, std::move(callback));
}

bool ClanPage::CreationFormShowing() const { return clanCreation && clanCreation->isShowing(); }

void ClanPage::RefreshUI() {
    if (lockedScreen) lockedScreen->RefreshUI();
    if (clanHub && PageActive(clanHub.get()) && clanHub->clanChestUI && PageActive(clanHub->clanChestUI.get()))
        clanHub->clanChestUI->RefreshUI();
    const SDD::Player* player = Player();
    if (!player) return;
    const bool lockedShown = PageActive(lockedScreen.get());
    const bool hubShown = PageActive(clanHub.get());
    // Two changes lead back to the home screen: the locked label is up but the level has passed 1,
    // or the player has a clan and the hub isn't active, as after joining from the browser.
    if ((lockedShown && (player->PlayerProgress ? player->PlayerProgress->Level : 0) > 1) || (HasClan() && !hubShown)) {
        ShowHomeScreen();
        // Tied to the switch above, so a refresh that finds the hub already active neither
        // connects the chat nor asks for old messages again.
        if (HasClan() && pmc) {
            pmc->ConnectClanChat();
            pmc->GetOldClanMessages();
        }
    }
}

void ClanPage::ResetUI() {
    if (PageActive(clanInfo.get())) clanInfo->Hide();
}

void ClanPage::VisitRefs(Platform::RefVisitor& visit) {
    ClanUI::VisitRefs(visit);
    visit(clanHub);
    visit(clanBrowser);
    visit(clanInfo);
    visit(lockedScreen);
    visit(clanCreation);
    visit(clanOptions);
    visit(donationSelectionUI);
    visit(selectionUI);
    visit(pmc);
}

}  // namespace Quarrystone::Drovn::Game
