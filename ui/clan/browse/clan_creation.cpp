#include "ui/clan/browse/clan_creation.h"

#include <algorithm>

#include "app/game_master.h"
#include "platform/text/number_format.h"
#include "presentation/shop.h"
#include "rules/shared_constants.h"
#include "server/clan_requests.h"
#include "ui/clan/browse/browse_clans.h"
#include "ui/clan/lines/clan_lines.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;

namespace {

constexpr int32_t kCreationMaxTier = 9;
constexpr int kCreationNameLimit = 20, kCreationDescriptionLimit = 100;

void CreationSetActive(const Platform::Ref<Platform::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

template <class E>
std::string CreationEnumName(E value);
template <>
std::string CreationEnumName(SDD::ClanLocationType value) {
    switch (value) {
        case SDD::ClanLocationType::Continent: return "Continent";
        case SDD::ClanLocationType::Country: return "Country";
        case SDD::ClanLocationType::All: return "All";
        default: return "International";
    }
}

MainMenuUI* CreationMenu(PlayerModelCoordinator* pmc) { return pmc ? pmc->mainMenu.get() : nullptr; }

}  // namespace

const SDD::Player* ClanCreationOptionsUI::Player() const { return pmc ? pmc->player.get() : nullptr; }

int32_t ClanCreationOptionsUI::LastIndex(int part) const {
    SpriteManager* sprites = SpriteManager::instance(engine());
    if (!sprites) return 1;
    const size_t size = part == 0 ? sprites->clanIcons.size() : part == 1 ? sprites->clanBorders.size() : sprites->clanBackgrounds.size();
    return std::max<int32_t>(1, static_cast<int32_t>(size) - 1);
}

void ClanCreationOptionsUI::Show(PlayerModelCoordinator* coordinator) {
    if (coordinator) pmc = *coordinator;
    if (nameInput) nameInput->characterLimit = kCreationNameLimit;
    if (descriptionInput) descriptionInput->characterLimit = kCreationDescriptionLimit;
    Platform::Engine& eng = engine();
    const SDD::Player* player = Player();
    const SDD::Clan* clan = pmc && pmc->playerClan && player && player->ClanID && !player->ClanID->empty() ? &*pmc->playerClan : nullptr;
    CreationSetActive(closeButton, clan);
    CreationSetActive(darkenedPanel, clan);
    CreationSetActive(createButton, !clan);
    CreationSetActive(nameField, !clan);
    CreationSetActive(saveButton, clan);
    if (titleLabel) titleLabel->SetText(BrowseText(eng, clan ? "ClanOptions" : "ClanCreation"));
    std::string location;
    if (clan) {
        clanIconIndex = clan->Icon;
        clanBackgroundIndex = clan->Background;
        clanBorderIndex = clan->Border;
        location = clan->LocationType == SDD::ClanLocationType::International
                       ? "_International"
                       : CreationEnumName(clan->LocationType) + "_" + clan->Location.value_or("");
        recruitmentType = clan->Recruitment;
        minimumTier = clan->MinimumTier + 1;
        inactiveDaysAutoKick = clan->InactiveDaysAutoKick;
        inactiveDaysAutoDemote = clan->InactiveDaysAutoDemote;
        if (descriptionInput) descriptionInput->SetText(clan->Description.value_or(""));
    } else {
        clanIconIndex = clanBackgroundIndex = clanBorderIndex = 1;
        const bool hasCountry = player && player->Info && player->Info->CountryCode && !player->Info->CountryCode->empty();
        location = hasCountry ? "Country_" + *player->Info->CountryCode : "_International";
        GameMaster* master = GameMaster::instance(eng);
        const SDD::MetaRuleset* meta = master && master->MetaRuleset ? &*master->MetaRuleset : nullptr;
        const int32_t cost = meta && meta->clanRuleset ? meta->clanRuleset->creationGoldCost : 0;
        if (costLabel) costLabel->SetText(Platform::FormatNumber(cost, "N0"));
    }
    OnLocationSelection(location);
    RefreshLabels();
    ShowBadge();
    object().SetActive(true);
    isShowing_ = true;
}

void ClanCreationOptionsUI::Hide() {
    object().SetActive(false);
    isShowing_ = false;
}

void ClanCreationOptionsUI::RefreshLabels() {
    Platform::Engine& eng = engine();
    if (recruitmentLabel)
        recruitmentLabel->SetText(BrowseText(eng, "ClanRecruitment" + std::to_string(static_cast<int32_t>(recruitmentType))));
    if (tierLabel) tierLabel->SetText(std::to_string(minimumTier));
    if (autoKickLabel) autoKickLabel->SetText(inactiveDaysAutoKick == 0 ? "-" : std::to_string(inactiveDaysAutoKick));
}

void ClanCreationOptionsUI::ShowBadge() {
    clanIconIndex = std::clamp(clanIconIndex, 1, LastIndex(0));
    clanBorderIndex = std::clamp(clanBorderIndex, 1, LastIndex(1));
    clanBackgroundIndex = std::clamp(clanBackgroundIndex, 1, LastIndex(2));
    if (SpriteManager* sprites = SpriteManager::instance(engine()))
        sprites->SetClanArt(clanBorderIndex, clanBackgroundIndex, clanIconIndex, clanBorder.get(), clanBackground.get(),
                            clanIcon.get());
}

void ClanCreationOptionsUI::SetClanIcon(int32_t index) {
    clanIconIndex = index;
    ShowBadge();
}
void ClanCreationOptionsUI::SetClanBorder(int32_t index) {
    clanBorderIndex = index;
    ShowBadge();
}
void ClanCreationOptionsUI::SetClanBackground(int32_t index) {
    clanBackgroundIndex = index;
    ShowBadge();
}

void ClanCreationOptionsUI::OnRecruitmentIncrememntPress() {
    const int32_t next = static_cast<int32_t>(recruitmentType) + 1;
    recruitmentType = static_cast<SDD::ClanRecruitmentType>(next > 2 ? 0 : next);
    RefreshLabels();
}
void ClanCreationOptionsUI::OnRecruitmentDecrementPress() {
    const int32_t next = static_cast<int32_t>(recruitmentType) - 1;
    recruitmentType = static_cast<SDD::ClanRecruitmentType>(next < 0 ? 2 : next);
    RefreshLabels();
}
void ClanCreationOptionsUI::OnTierIncrememntPress() {
    minimumTier = minimumTier >= kCreationMaxTier ? 1 : minimumTier + 1;
    RefreshLabels();
}
void ClanCreationOptionsUI::OnTierDecrementPress() {
    minimumTier = minimumTier <= 1 ? kCreationMaxTier : minimumTier - 1;
    RefreshLabels();
}
void ClanCreationOptionsUI::OnAutokickIncrememntPress() {
    inactiveDaysAutoKick = inactiveDaysAutoKick >= SDD::SharedConstants::MaxInactiveDaysAutoKick ? 0 : inactiveDaysAutoKick + 1;
    RefreshLabels();
}
void ClanCreationOptionsUI::OnAutokickDecrementPress() {
    inactiveDaysAutoKick = inactiveDaysAutoKick <= 0 ? SDD::SharedConstants::MaxInactiveDaysAutoKick : inactiveDaysAutoKick - 1;
    RefreshLabels();
}

void ClanCreationOptionsUI::OnLocationPress() {
    Platform::Engine& eng = engine();
    MainMenuUI* menu = CreationMenu(pmc.get());
    ClanUI* page = menu ? menu->clanScreen.get() : nullptr;
    if (!page) return;
    std::vector<std::pair<std::string, std::string>> entries;
    for (auto& [key, label] : GameMaster::GetLocationCodeStrings(eng))
        entries.emplace_back(key, label.empty() ? key : std::move(label));
    Platform::Ref<ClanCreationOptionsUI> self(*this);
    page->ShowListSelection(std::move(entries), BrowseText(eng, "SelectRegion"), [self](std::string_view key) {
        if (ClanCreationOptionsUI* form = self.get()) form->OnLocationSelection(key);
    });
}

void ClanCreationOptionsUI::OnLocationSelection(std::string_view key) {
    auto [type, code] = BrowseClansScreen::GetLocationInfo(key);
    locationType = type;
    locationCode = std::move(code);
    if (locationLabel) locationLabel->SetText(BrowseText(engine(), key));
}

void ClanCreationOptionsUI::SendCreation(bool useGems) {
    CreateClanOptions o;
    o.clanName = nameInput ? nameInput->text() : std::string();
    o.locType = locationType;
    o.locString = locationCode;
    o.desc = descriptionInput ? descriptionInput->text() : std::string();
    o.icon = clanIconIndex;
    o.background = clanBackgroundIndex;
    o.border = clanBorderIndex;
    o.minTier = minimumTier - 1;
    o.recruitment = recruitmentType;
    o.inactiveDaysAutoKick = inactiveDaysAutoKick;
    o.inactiveDaysAutoDemote = inactiveDaysAutoDemote;
    o.useGems = useGems;
    std::make_shared<CreateClanWebRequest>(engine())->Send(o);
    Hide();
}

void ClanCreationOptionsUI::CreateClan() {
    Platform::Engine& eng = engine();
    const SDD::Player* player = Player();
    GameMaster* master = GameMaster::instance(eng);
    if (!player || !master) return;
    if (!nameInput || nameInput->text().empty()) {
        if (MainMenuUI* menu = CreationMenu(pmc.get()))
            menu->ShowFloatingText(BrowseText(eng, "EmptyClanNameWarning"), Platform::Color{1, 1, 1, 1});
        return;
    }
    const SDD::MetaRuleset* meta = master->MetaRuleset ? &*master->MetaRuleset : nullptr;
    const int32_t cost = meta && meta->clanRuleset ? meta->clanRuleset->creationGoldCost : 0;
    const int32_t gold = player->PlayerProgress ? player->PlayerProgress->Gold : 0;
    if (gold >= cost) {
        SendCreation(false);
        return;
    }
    if (!meta || !meta->StoreRules || !player->PlayerProgress) return;
    int32_t gems = 0;
    try {
        gems = meta->StoreRules->GemsRequiredForGoldBalance(cost, *player->PlayerProgress);
    } catch (const std::exception& error) {
        eng.log().Warning(std::string("No gem price for the missing gold: ") + error.what());
        return;
    }
    PurchaseCoinsForGemsPopup* popup = PurchaseCoinsForGemsPopup::instance(eng);
    if (!popup) return;
    Platform::Ref<ClanCreationOptionsUI> self(*this);
    popup->ShowPopup(gems, [self] {
        if (ClanCreationOptionsUI* form = self.get()) form->SendCreation(true);
    }, pmc.get());
}

void ClanCreationOptionsUI::OnSavePress() {
    PlayerModelCoordinator* coordinator = pmc.get();
    if (!coordinator) return;
    SDD::ClanOptions options;
    options.Recruitment = recruitmentType;
    options.Background = clanBackgroundIndex;
    options.Border = clanBorderIndex;
    options.Icon = clanIconIndex;
    options.Description = descriptionInput ? descriptionInput->text() : std::string();
    options.MinimumTier = minimumTier - 1;
    options.Name = coordinator->playerClan ? coordinator->playerClan->Name : std::nullopt;
    options.Location = locationCode;
    options.LocationType = locationType;
    options.InactiveDaysAutoKick = inactiveDaysAutoKick;
    options.InactiveDaysAutoDemote = inactiveDaysAutoDemote;
    SDD::ClanMessage message;
    message.messageType = SDD::ClanMessageType::ChangeClanOptions;
    message.newClanOptions = options;
    coordinator->SendClanMessage(message);
    Hide();
    MainMenuUI* menu = CreationMenu(coordinator);
    if (ClanUI* page = menu ? menu->clanScreen.get() : nullptr; page && page->clanInfo) page->clanInfo->Hide();
}

void ClanCreationOptionsUI::VisitRefs(Platform::RefVisitor& visit) {
    visit(pmc);
    visit(nameInput);
    visit(descriptionInput);
    visit(recruitmentLabel);
    visit(tierLabel);
    visit(autoKickLabel);
    visit(titleLabel);
    visit(locationLabel);
    visit(costLabel);
    visit(createButton);
    visit(saveButton);
    visit(closeButton);
    visit(darkenedPanel);
    visit(nameField);
    visit(clanIcon);
    visit(clanBorder);
    visit(clanBackground);
}

}  // namespace Quarrystone::Drovn::Game
