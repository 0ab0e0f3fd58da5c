/*
 * Drives the battle page from creation to the start of a match. OnCreate builds the benefit panel
 * and banner carousel and sets sizes that depend on the screen; Initialize then binds a
 * coordinator and either hands over to the reward overlay or shows the current numbers. RefreshUI
 * redraws the page from the coordinator's player and skips what a running hand-off holds back
 * through the pending fields. A battle goes from TryStartBattle through StartBattle to the
 * DoStartBattle routine, which waits for the transition before it loads anything. Popups are
 * reached through their engine-wide instances or the menu, and a missing one makes its opener do
 * nothing.
 */
#include "ui/menu/battle_screen_ui.h"

#include <algorithm>
#include <utility>

#include "app/game_master.h"
#include "app/local_player_model.h"
#include "app/player_model_coordinator.h"
#include "platform/text/localization.h"
#include "platform/text/number_format.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui_system.h"
#include "presentation/collection.h"
#include "presentation/tutorial.h"
#include "rules/json/record.h"
#include "server/account_requests.h"
#include "ui/toolkit/button_limiter.h"
#include "ui/toolkit/member_tween.h"
#include "ui/toolkit/popup_handler.h"
#include "ui/toolkit/screen_parts.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;

namespace {

// The page's layout at creation: the player block's height and its inner panel's top without
// and with the home banner; screens taller than the reference get a larger battle button.
constexpr struct {
    // Showing the banner makes the player block 190 taller, 690 instead of 500, which leaves room
    // for the 170 high banner band of the page's template.
    float infoHeightNoBanner = 500, infoHeightWithBanner = 690;
    float subInfoTopNoBanner = -500, subInfoTopWithBanner = -675;
    float tallScreen = 1920, scaleReference = 1136, tallScale = 1.1f;
} kCreation;

// The first tier shown as a prestige tier.
constexpr int32_t kFirstPrestigeTier = 9;

// Lets callers read progress without a null check: a player without a record reads as a
// default-constructed one. That default is shared and const, so the returned reference stays valid
// in either case as long as the player does.
const SDD::PlayerProgress& ProgressOf(const SDD::Player& player) {
    static const SDD::PlayerProgress none{};
    return player.PlayerProgress ? *player.PlayerProgress : none;
}

}  // namespace

// Pure function of its two inputs, so it can be checked without a page. A hidden banner returns
// early and keeps scale 1 even on a tall screen.
BattlePage::CreationLayout BattlePage::LayoutFor(bool hideHomeBanner, float screenHeight) noexcept {
    CreationLayout layout;
    if (hideHomeBanner) {
        layout.playerInfoHeight = kCreation.infoHeightNoBanner;
        layout.subPlayerInfoOffsetMax = {0, kCreation.subInfoTopNoBanner};
        return layout;
    }
    layout.bannerShown = true;
    layout.playerInfoHeight = kCreation.infoHeightWithBanner;
    layout.subPlayerInfoOffsetMax = {0, kCreation.subInfoTopWithBanner};
    // The screen test comes first, the cap second: a height of 2400 gives 2400 / 1136 = 2.11,
    // capped to 1.1, while exactly 1920 keeps scale 1.
    if (screenHeight > kCreation.tallScreen)
        layout.scale = std::min(kCreation.tallScale, screenHeight / kCreation.scaleReference);
    return layout;
}

// Tiers are stored from 0 and shown from 1: tier 0 is formatted as 1 and tier 8 as 9. From tier 9
// on the key counts from 0 again, so tier 9 looks up PrestigeTier_0 and tier 11 PrestigeTier_2.
std::string BattlePage::TierText(const Platform::Localization& table, int32_t tier) {
    if (tier >= kFirstPrestigeTier) {
        const std::string key = "PrestigeTier_" + std::to_string(tier - kFirstPrestigeTier);
        return Toolkit::TextOrKey(table, key);
    }
    const int32_t shown = std::min(tier, kFirstPrestigeTier - 1) + 1;
    const std::string& text = table.Get("TierNumber");
    // A table without the entry still shows the bare number, and an entry whose placeholders
    // cannot be formatted is shown as it stands, so a bad translation never stops the refresh.
    if (text.empty()) return std::to_string(shown);
    try {
        return table.Format("TierNumber", {shown});
    } catch (const std::exception&) {
        return text;
    }
}

// Asks the page's own coordinator first and the controller's second, so it also works before
// Initialize has bound one. The result can be null; callers test it.
MainMenuUI* BattlePage::Menu() {
    if (pmc && pmc->mainMenu) return pmc->mainMenu.get();
    GameMaster* master = GameMaster::instance(engine());
    return master && master->pmc ? master->pmc->mainMenu.get() : nullptr;
}

std::string BattlePage::Localized(std::string_view key) {
    return Toolkit::TextOrKey(engine(), key);
}

void BattlePage::OnCreate() {
    // The test on kingdomBonusUI keeps a panel that is already bound from getting a second one
    // beside it. This runs before the controller is looked up, so the panel exists even when the
    // rest of creation is skipped.
    if (kingdomBonusTemplate && kingdomBonusRect && !kingdomBonusUI) {
        Platform::GameObject& panel = engine().Instantiate(kingdomBonusTemplate, &kingdomBonusRect->object().transform(), false);
        if (KingdomBenefitDisplay* display = panel.Find<KingdomBenefitDisplay>()) kingdomBonusUI = *display;
        else engine().log().Error("The battle page's kingdom benefit template has no panel at its root");
    }
    GameMaster* master = GameMaster::instance(engine());
    if (!master || !master->pmc) return;
    // A coordinator that is already set is kept; the controller's only fills the gap until
    // Initialize binds one.
    if (!pmc) pmc = master->pmc.get();
    SubscribeCardOfTheDay();
    const bool hide = master->MetaRuleset && master->MetaRuleset->StoreRules && master->MetaRuleset->StoreRules->hideHomeBanner;
    const CreationLayout layout = LayoutFor(hide, Platform::UiSystem::Of(engine()).ScreenSize().y);
    if (bannerGroup) bannerGroup->SetActive(layout.bannerShown);
    if (layout.bannerShown) {
        // The page owns the adapter and the scroller gets a plain pointer to it, so the adapter
        // must not be reset while the scroller still uses it. With a hidden banner it stays null.
        bannerAdapter = std::make_unique<BattleScreenBannerAdapter>(engine(), this);
        if (bannerScroll) {
            bannerAdapter->SetScroller(bannerScroll.get());
            bannerScroll->SetAdapter(bannerAdapter.get());
        }
    }
    if (playerInfoPannel) playerInfoPannel->SetSizeWithCurrentAnchors(Platform::RectTransform::Axis::Vertical, layout.playerInfoHeight);
    if (subPlayerInfoPannel) subPlayerInfoPannel->SetOffsetMax(layout.subPlayerInfoOffsetMax);
    for (Platform::RectTransform* scaled : {kingdomFrame.get(), battleButtonContainer.get()}) {
        if (!scaled) continue;
        // Only x and y take the layout's scale; the depth scale is carried over.
        const glm::vec3 s = scaled->object().transform().localScale();
        scaled->object().transform().SetLocalScale({layout.scale, layout.scale, s.z});
    }
}

void BattlePage::Initialize(PlayerModelCoordinator* coordinator) {
    if (foregroundContainer) {
        const Platform::Rect canvas = foregroundContainer->parentRect();
        // The footer's height follows from the screen's width, and the body gets the rest: on a
        // 1080 by 1920 canvas the footer takes 1080 / 6.07 = 178 and the body 1742.
        const float height = canvas.size().y - canvas.size().x / footerButtonsAspectRatio;
        foregroundContainer->SetSizeWithCurrentAnchors(Platform::RectTransform::Axis::Vertical, height);
    }
    // The resting places of the crown, its shine and the gain or loss flyer are recorded here,
    // before the reward overlay is started further down.
    if (tierCrownTransform) crownStartPos = tierCrownTransform->anchoredPosition();
    if (tierCrownShine) crownShineStartPos = tierCrownShine->anchoredPosition();
    if (gainLossRect) gainLossStartPos = gainLossRect->anchoredPosition();
    // Has to be set before Menu() is called, which prefers this coordinator's menu, and before
    // RefreshUI, which does nothing without a player.
    pmc = coordinator;
    if (victoryPointGainLoss) victoryPointGainLoss->object().SetActive(false);
    if (tierCrownTransform) tierCrownTransform->object().SetActive(false);
    MainMenuUI* menu = Menu();
    VictoryRewardUI* reward = menu ? menu->victoryRewardUI.get() : nullptr;
    const SDD::Player* player = pmc ? pmc->player.get() : nullptr;
    if (reward && reward->visible) {
        // Back from a battle: the reward overlay flies its rewards onto the page; the slot it
        // drops a chest into shows empty until then.
        pendingChestSlotUpdate = reward->openChestSlot;
        // A negative index means no slot receives a chest. The upper bound and the reference are
        // tested too, as the index comes from the overlay and not from this page's list.
        if (pendingChestSlotUpdate >= 0 && static_cast<size_t>(pendingChestSlotUpdate) < chests.size() && chests[static_cast<size_t>(pendingChestSlotUpdate)])
            chests[static_cast<size_t>(pendingChestSlotUpdate)]->Initialize(pmc, nullptr, pendingChestSlotUpdate, false);
        // The pending fields are set before RefreshUI so that the refresh does not show results
        // the overlay has yet to fly in; AnimateRewards comes last, on a page that is already
        // drawn.
        pendingHeaderUpdate = true;
        pendingChampionChestUpdate = true;
        // The overlay's rarity bump lies below the player's when the battle raised the chest: 1
        // there against 2 on the player marks an upgrade.
        pendingChampionChestUpgrade = player && reward->ChampionChestRarityBump < player->ChampionChestRarityBump;
        RefreshUI();
        reward->AnimateRewards(*this);
    } else {
        pendingChampionChestUpdate = false;
        // Written only on this path; with the overlay visible the counter's text is left alone
        // here.
        if (victoryPointAmtLabel && player)
            victoryPointAmtLabel->SetText(Platform::FormatNumber(ProgressOf(*player).VictoryPoints, "N0"));
        RefreshUI();
    }
    // The countdown starts only on an active page, and a running one is stopped first, so repeated
    // calls leave a single countdown writing to the labels.
    if (object().ActiveInHierarchy()) {
        if (championCountdown_ != Platform::RoutineId{}) StopRoutine(championCountdown_);
        championCountdown_ = StartRoutine(DoChampionChestUpdate());
    }
    // The benefit of the kingdom the next battle is fought in.
    const GameMaster* master = GameMaster::instance(engine());
    if (kingdomBonusUI && player && master && master->BattleRuleset) {
        const auto& match = master->BattleRuleset->MatchRuleset;
        // The match end time is divided by 1000 for the panel, so 180000 is passed as 180; without
        // match rules it gets 0.
        kingdomBonusUI->Initialize(player->CurrentKingdom, *master->BattleRuleset, match ? match->StartGameEndTime / 1000 : 0,
                                   false);
    }
    // DoStartBattle hides this icon when the transition takes off, so it is shown again each time
    // the page is bound.
    if (battleButtonIcon) battleButtonIcon->SetActive(true);
}

// Can be called repeatedly; without a player it returns before touching anything.
void BattlePage::RefreshUI() {
    const SDD::Player* player = pmc ? pmc->player.get() : nullptr;
    if (!player) return;
    if (const auto& record = ProgressOf(*player).CurrentChests)
        for (size_t i = 0; i < record->size() && i < chests.size(); ++i)
            if (static_cast<int32_t>(i) != pendingChestSlotUpdate) InitializeChestSlot(static_cast<int32_t>(i), false);
    Platform::Engine& app = engine();
    const auto localize = [&app](std::string_view key) { return Platform::Localization::Of(app).Get(key); };
    SpriteManager* sprites = SpriteManager::instance(app);
    const SDD::Clan* clan = pmc->playerClan ? &*pmc->playerClan : nullptr;
    if (playerDisplayName) playerDisplayName->SetText(player->GetDisplayName(localize).value_or(""));
    if (playerClanName) playerClanName->SetText(clan && clan->Name ? *clan->Name : Localized("No Clan"));
    if (sprites) sprites->SetClanArt(clan, clanBorder.get(), clanBackground.get(), clanIcon.get());

    const auto kingdom = static_cast<int32_t>(player->CurrentKingdom);
    if (kingdomImage) {
        // The kingdom's enum value indexes the banner list, so it is range checked; a value
        // outside it clears the sprite.
        const bool known = sprites && kingdom >= 0 && static_cast<size_t>(kingdom) < sprites->kingdomBanners.size();
        kingdomImage->sprite = known ? sprites->kingdomBanners[static_cast<size_t>(kingdom)] : std::string();
    }
    if (kingdomName) {
        // A table without the kingdom's name shows the kingdom's own.
        const std::string id(Json::EnumName(player->CurrentKingdom).value_or("None"));
        const std::string& text = Platform::Localization::Of(app).Get(id + "_Name");
        kingdomName->SetText(text.empty() ? id : text);
    }
    if (tierLabel) tierLabel->SetText(TierText(Platform::Localization::Of(app), ProgressOf(*player).Tier));

    // The kingdom choice is the offline and demo play's.
    const bool local = dynamic_cast<LocalPlayerModelCoordinator*>(pmc) != nullptr;
    const auto& awarded = ProgressOf(*player).AwardedKingdoms;
    // With one awarded kingdom or none there is nothing to switch to, so the arrows turn grey.
    // With two or more the material is set back to empty, which undoes an earlier grey.
    const bool grey = !awarded || awarded->size() <= 1;
    const std::string material = grey && sprites ? sprites->grayscaleMat : std::string();
    // The limiters keep these callbacks beyond this call, so they hold a Ref and test it instead
    // of capturing the page itself. Each refresh assigns them anew and does not add to them.
    Platform::Ref<BattlePage> self(*this);
    for (const auto& button : kingdomButtons) {
        if (!button) continue;
        button->object().SetActive(local);
        if (auto* image = button->object().Find<Platform::Image>()) image->material = material;
        if (auto* limiter = button->object().Find<ButtonLimiter>()) {
            limiter->onInteractible = [self] {
                if (self) self->OnKingdomButtonsInteractible();
            };
            limiter->onUninteractible = [self] {
                if (self) self->OnKingdomButtonsUninteractible();
            };
        }
    }
    for (const auto& image : kingdomButtonForegrounds)
        if (image) image->material = material;

    RefreshChampionChest(false);
    // While rune points are still pending the counter is left to the reward steps. Otherwise it
    // shows the sum of both kinds, so 30 for the season and 12 permanent read 42; no season counts
    // as 0.
    if (shared(app).pendingRunePoints < 1) {
        const int32_t season = player->Season ? player->Season->RunePoints : 0;
        RefreshRunePoints(season + ProgressOf(*player).PermanentRunePoints, false);
    }
    if (OptionsUI* options = OptionsUI::instance(app)) options->RefreshUI();
    // An empty name means no picture has been set yet, and the image keeps the one it has.
    if (playerAvatar && !avatar(app).mySprite.name.empty()) playerAvatar->sprite = avatar(app).mySprite.name;
    if (NewsUI* news = NewsUI::instance(app)) news->RefreshUI();
    if (pmc->cardOfTheDayInfo) CardOfTheDayRefreshed(*pmc->cardOfTheDayInfo);
    RefreshBannerUI();
}

// The picture is stored even when no image is bound, and the next RefreshUI that finds an image
// applies it.
void BattlePage::SetPlayerAvatarSprite(const Sprite& sp) {
    avatar(engine()).mySprite = sp;
    if (playerAvatar) playerAvatar->sprite = sp.name;
}

void BattlePage::ShowNewsUI() {
    if (NewsUI* news = NewsUI::instance(engine())) news->Show(pmc, false);
}

void BattlePage::ShowTierUI() {
    MainMenuUI* menu = pmc ? pmc->mainMenu.get() : nullptr;
    if (TierUI* tiers = menu ? menu->tierUI.get() : nullptr) tiers->Show(pmc, false);
}

void BattlePage::SetNewsNotification() {
    NewsUI* news = NewsUI::instance(engine());
    if (newsBadge) newsBadge->SetActive(news && (news->hasMessages || news->hasNews));
    // Passing false does not switch off the support part of the badge, because the unread state is
    // read again from the options.
    updateDropDownBadge(false);
}

PlayerModelCoordinator* BattlePage::Coordinator() {
    if (pmc) return pmc;
    GameMaster* master = GameMaster::instance(engine());
    return master ? master->pmc.get() : nullptr;
}

void BattlePage::OpenOptions() {
    if (OptionsUI* options = OptionsUI::instance(engine())) options->Show(Coordinator());
}

void BattlePage::CloseOptions() {
    if (OptionsUI* options = OptionsUI::instance(engine())) options->Hide();
}

void BattlePage::OpenOptionsDropDown() {
    if (OptionsDropdownUI* dropdown = OptionsDropdownUI::instance(engine())) dropdown->Show(Coordinator());
}

void BattlePage::CloseOptionsDropDown() {
    if (OptionsDropdownUI* dropdown = OptionsDropdownUI::instance(engine())) dropdown->Hide();
}

void BattlePage::ShowAchievements() {
    if (GPGSUI* service = GPGSUI::instance(engine())) service->Show();
}

void BattlePage::OpenMyProfile() {
    PlayerModelCoordinator* coordinator = Coordinator();
    if (!coordinator || !coordinator->player) return;
    std::optional<SDD::PlayerProfile> profile;
    // A profile that cannot be made is logged and the popup stays closed, so the exception does
    // not reach the button's handler.
    try {
        profile = coordinator->GetPlayerProfile();
    } catch (const std::exception& e) {
        engine().log().Error(std::string("The player's own profile cannot be made: ") + e.what());
    }
    if (!profile) return;
    // The badge fields are overwritten from the coordinator's clan; without a clan the profile
    // keeps what it came with.
    if (const SDD::Clan* clan = coordinator->playerClan ? &*coordinator->playerClan : nullptr) {
        profile->ClanBackground = clan->Background;
        profile->ClanBorder = clan->Border;
        profile->ClanIcon = clan->Icon;
    }
    OpenProfile(*profile);
}

void BattlePage::OpenProfile(const SDD::PlayerProfile& profile) {
    if (MainMenuUI* menu = Menu(); menu && menu->playerProfileUI) menu->playerProfileUI->Show(profile);
}

void BattlePage::CloseProfile() {
    if (MainMenuUI* menu = Menu(); menu && menu->playerProfileUI) menu->playerProfileUI->Hide();
}

// `show` can only force the support mark on. With false, unread support messages and no news, the
// options badge is still shown and the dropdown receives false for news and true for support.
void BattlePage::updateDropDownBadge(bool show) {
    const OptionsUI* options = OptionsUI::instance(engine());
    const bool support = show || (options && options->hasUnreadMessages());
    const NewsUI* news = NewsUI::instance(engine());
    const bool unseen = news && (news->hasMessages || news->hasNews);
    if (optionsNotif) optionsNotif->SetActive(support || unseen);
    if (OptionsDropdownUI* dropdown = OptionsDropdownUI::instance(engine())) dropdown->updateBadges(unseen, support);
}

void BattlePage::OpenLeaderboard() {
    if (LeaderboardUI* board = LeaderboardUI::instance(engine())) board->Show(pmc);
}

void BattlePage::ViewProfile(std::string_view publicProfileId) {
    // The reply can arrive after the page is gone, so the callback goes through a Ref and drops
    // the profile in that case.
    Platform::Ref<BattlePage> self(*this);
    std::make_shared<PublicProfileWebRequest>(engine())->Send(publicProfileId, [self](const SDD::PlayerProfile& profile) {
        if (BattlePage* page = self.get()) page->OpenProfile(profile);
    });
}

void BattlePage::ResetUI() {
    CloseOptions();
    CloseOptionsDropDown();
    CloseProfile();
    if (LeaderboardUI* board = LeaderboardUI::instance(engine())) board->Hide();
    if (ReplayUI* replays = replayPopup.get()) replays->ResetUI();
}

// ----- the way into a battle -----

void BattlePage::TryStartBattle() {
    GameMaster* master = GameMaster::instance(engine());
    // Taps are ignored while a load is in progress or the controller is not ready to join, so a
    // second tap during loading starts nothing.
    if (!master || GameMaster::Shared(engine()).loadInProgress || !master->ReadyToJoinBattle()) return;
    const SDD::Player* player = pmc ? pmc->player.get() : nullptr;
    const bool warn = master->MetaRuleset && master->MetaRuleset->ShowChestFullWarning;
    // With the warning rule on, one empty slot is enough to go ahead; none, or no player at all,
    // leads to the warning. StartBattle does not repeat this test, so calling it directly goes
    // past the warning.
    if (!warn || (player && player->EmptyChestSlots() > 0)) StartBattle();
    else ShowChestSlotsFullWarning();
}

void BattlePage::ShowChestSlotsFullWarning() {
    if (chestSlotsFullWarning) chestSlotsFullWarning->Show();
    if (!chestSlotFullDialogue) return;
    Platform::Transform& dialogue = chestSlotFullDialogue->object().transform();
    // Set to zero first so the dialogue grows from nothing; OutBack carries it slightly past full
    // size before it settles at 1.
    dialogue.SetLocalScale(glm::vec3(0.0f));
    Toolkit::TweenLocalScale(Platform::Tweens::Of(engine()), dialogue, glm::vec3(1.0f), chestFullPopupSeconds)
        .SetEase(Platform::Ease::OutBack)
        .SetTarget(*chestSlotFullDialogue);
}

void BattlePage::HideChestSlotsFullWarning() {
    if (chestSlotsFullWarning) chestSlotsFullWarning->Hide();
}

void BattlePage::StartBattle() {
    HideChestSlotsFullWarning();
    GameMaster* master = GameMaster::instance(engine());
    const SDD::Player* player = pmc ? pmc->player.get() : nullptr;
    // Without rules the unlock level is 0, so the level does not hold back the rune screen.
    const int32_t unlock = master && master->MetaRuleset ? master->MetaRuleset->RuneUnlockLevel : 0;
    MainMenuUI* menu = Menu();
    RuneSelectionUI* runes = menu ? menu->runeSelectionUI.get() : nullptr;
    // A missing player, a level below the unlock or a missing rune screen all go straight to the
    // battle. With an unlock level of 5, level 4 skips the screen and level 5 opens it.
    if (!player || ProgressOf(*player).Level < unlock || !runes) {
        StartRoutine(DoStartBattle(false));
        return;
    }
    // The callback runs when the rune screen calls it, possibly much later, so both the page and
    // the screen are held as Refs and tested.
    runes->Show(true, [self = Platform::Ref<BattlePage>(*this), runes = Platform::Ref<RuneSelectionUI>(*runes)] {
        if (!self) return;
        if (runes && runes->battleButtonIcon) runes->battleButtonIcon->SetActive(false);
        self->StartRoutine(self->DoStartBattle(true));
    });
}

Platform::Routine BattlePage::DoStartBattle(bool fromRuneUI) {
    Platform::Engine& app = engine();
    // Stays 0 when there is no transition, so the battle then loads without an added delay.
    float wait = 0;
    if (BattleTransitionUI* transition = BattleTransitionUI::instance(app)) {
        MainMenuUI* menu = Menu();
        RuneSelectionUI* runes = menu ? menu->runeSelectionUI.get() : nullptr;
        // The transition starts from the icon of the button that was pressed: the rune screen's
        // when coming from there, otherwise the page's own. Without an icon it starts from the
        // origin.
        Platform::GameObject* source = fromRuneUI && runes ? runes->battleButtonIcon.get() : battleButtonIcon.get();
        const glm::vec3 from = source ? source->transform().Position() : glm::vec3(0.0f);
        if (battleButtonIcon) battleButtonIcon->SetActive(false);
        wait = transition->TransitionToLoading(from, fromRuneUI);
    }
    // Loading begins only after the time the transition asked for; loading earlier would cut into
    // its animation.
    co_await Platform::WaitSeconds(wait);
    GameMaster* master = GameMaster::instance(app);
    if (!master) co_return;
    // The second tutorial match replaces the normal battle entry while that tutorial is active.
    if (TutorialUI::shared(app).activeTutorial == SDD::Tutorial::TutorialSecondMatch) {
        master->PlayTutorial(1);
    } else {
        // Cleared before loading so that a flag left from an earlier friendly battle does not
        // carry over into this one.
        master->inFriendlyBattle = false;
        master->LoadBattleRelayScene(false, nullptr);
    }
}

}  // namespace Quarrystone::Drovn::Game
