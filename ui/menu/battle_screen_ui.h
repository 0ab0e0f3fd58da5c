#pragma once
// The battle page (page 2 of the main menu, the page it opens on): who the player is and how far
// they have come, and the battle button. The button goes through the rune selection screen once
// runes are unlocked, then the battle transition, then the battle entry of the controller.
//
// The chest slots (a tap opens an unlocked chest or shows the unlock popup) and the champion
// chest's gauge and countdown, and the steps the victory reward overlay calls as a battle's
// rewards land (battle_page_rewards.cpp): while the hand-off runs the page holds back the slot
// that receives a chest, the header's gold, the champion gauge and the rune counter. The
// card-of-the-day tile, the kingdom choice and the banner carousel are further parts of the page.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/event.h"
#include "platform/engine/routine.h"
#include "platform/render/particles.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "presentation/main_menu.h"
#include "presentation/shop.h"
#include "ui/menu/banner_carousel/banner_adapter.h"
#include "ui/toolkit/chest_ui.h"
#include "ui/toolkit/page_scroller.h"
#include "ui/toolkit/timeline.h"

namespace Quarrystone::Platform {
class Localization;
}

namespace Quarrystone::Drovn::Game {

class PopupHandler;

class BattlePage final : public BattleScreenUI, public IOfferSource {
public:
    // ----- set in the scene -----
    Platform::Ref<Platform::Button> battleButton;                   // runs TryStartBattle
    Platform::Ref<Platform::RectTransform> battleButtonContainer;   // the battle button
    Platform::Ref<Platform::RectTransform> foregroundContainer;     // the page body above the footer
    Platform::Ref<Platform::RectTransform> playerInfoPannel, subPlayerInfoPannel;
    float footerButtonsAspectRatio = 6.07f;   // the footer bar's width over its height
    Platform::Ref<Platform::Text> playerDisplayName, playerClanName;
    Platform::Ref<Platform::Image> clanIcon, clanBorder, clanBackground, playerAvatar;
    Platform::Ref<Platform::GameObject> bannerGroup;               // the home banner carousel
    Platform::Ref<InfinitePageScroller> bannerScroll;
    Platform::Ref<Platform::Text> runePoints;
    Platform::Ref<Platform::Image> kingdomImage;
    std::vector<Platform::Ref<Platform::Image>> kingdomButtonForegrounds;
    std::vector<Platform::Ref<Platform::Button>> kingdomButtons;
    Platform::Ref<Platform::Text> kingdomName, tierLabel;
    Platform::Ref<Platform::RectTransform> kingdomFrame;
    // The card-of-the-day tile (hiding the border's object hides the tile) and its placeholder.
    Platform::Ref<Platform::Image> cotdBorder, cotdImage, cotdRarity;
    Platform::Ref<Platform::Text> cotdBonus;
    Platform::Ref<Platform::GameObject> cotdPlaceholder;
    // The kingdom choice: the previous banner over the new one after a change, and the parts
    // that punch.
    Platform::Ref<Platform::Image> kingdomImageForeground;
    Platform::Ref<Platform::RectTransform> kingdomBorder, kingdomImageContainer;
    Platform::Sequence changeKingdomPunch;
    // The kingdom benefit panel: made from its template under its rectangle when the page is made.
    Platform::Ref<Platform::RectTransform> kingdomBonusRect;
    Platform::Prefab kingdomBonusTemplate;
    Platform::Ref<KingdomBenefitDisplay> kingdomBonusUI;
    Platform::Ref<PopupHandler> chestSlotsFullWarning;
    Platform::Ref<Platform::GameObject> newsBadge;   // on the news button: unseen news or messages
    Platform::Ref<Platform::GameObject> optionsNotif;   // the options button's badge
    Platform::Ref<Platform::RectTransform> chestSlotFullDialogue;
    float chestFullPopupSeconds = 0.4f;

    // The champion chest: its gauge, its art and the countdown to the next one.
    Platform::Ref<Platform::Text> championChestTimeLeft;
    Platform::Ref<Platform::GameObject> championCountdownGroup;
    Platform::Ref<Platform::Slider> championProgressSlider;
    Platform::Ref<Platform::ParticleSystem> championChestPointEffect, championChestUpgradeEffect;
    std::string championChestPointSound = "ChampionPoint", championChestUpgradeSound = "ChampionUpgrade";
    Platform::Ref<ChestUI> championChest;
    Platform::Ref<Platform::RectTransform> championChestAvailableContainer, championChestUnAvailableContainer;
    bool championChestAvailableDisplayed = false;

    // The victory point change: the flyer over the counter and the crown beside it.
    Platform::Ref<Platform::Text> victoryPointGainLoss;
    Platform::Ref<Platform::CanvasGroup> gainLossGroup;
    Platform::Ref<Platform::RectTransform> gainLossRect, tierCrownTransform, tierCrownShine;
    Platform::Ref<Platform::ParticleSystem> tierXPParticle, runePointEffect;
    Platform::Ease tierCrownPunchCurve = Platform::Ease::OutBack;
    Platform::Color victoryPointPosColor{0.35f, 0.9f, 0.4f, 1}, victoryPointNegativeColor{0.95f, 0.3f, 0.25f, 1};
    glm::vec2 crownStartPos{0.0f}, crownShineStartPos{0.0f}, gainLossStartPos{0.0f};
    Platform::Sequence tierXPChange;
    // The steps of the last victory point change (what, when, how long), for tests.
    std::vector<Toolkit::TimelineStep> victoryPointSteps;

    // Class-wide: the avatar picture, kept across reloads of the menu.
    struct Avatar {
        Sprite mySprite;
    };
    static Avatar& avatar(Platform::Engine& engine) { return engine.Statics<Avatar>(); }

    // What creation does to the page's layout.
    struct CreationLayout {
        bool bannerShown = false;
        float playerInfoHeight = 0;
        glm::vec2 subPlayerInfoOffsetMax{0.0f};
        float scale = 1;   // of the kingdom frame and the battle button
    };
    static CreationLayout LayoutFor(bool hideHomeBanner, float screenHeight) noexcept;
    // The tier line: "TierNumber" with the capped display tier, from tier 9 "PrestigeTier_{0}".
    static std::string TierText(const Platform::Localization& table, int32_t tier);

    // ----- BattleScreenUI -----
    void SetPlayerAvatarSprite(const Sprite& sp) override;
    void Initialize(PlayerModelCoordinator* coordinator) override;
    void RefreshUI() override;
    void OpenLeaderboard() override;
    void ViewProfile(std::string_view publicProfileId) override;
    void ResetUI() override;
    void TryStartBattle() override;
    void StartBattle() override;
    Platform::RectTransform* BattleButtonTarget() const override { return battleButtonContainer.get(); }
    void RefreshRunePoints(int32_t currentRunePoints, bool playPunchEffect) override;
    void RefreshChampionChest(bool animate) override;
    void InitializeChestSlot(int32_t slot, bool animate) override;
    void CancelPendingChampionChestUpdate() override;
    void DoVictoryPointChange(int32_t oldPoints) override;
    float GetGoldIncreaseDuration(int32_t prevGoldAmount) override;
    void DoGoldIncrease(int32_t prevGoldAmount) override;
    void EndVictoryRewardSequence() override;
    void SetSupportNotifiction(bool show) override { updateDropDownBadge(show); }

    // ----- the openers of the popups -----
    void OpenOptions() override;
    void CloseOptions();
    void OpenOptionsDropDown() override;
    void CloseOptionsDropDown() override;
    void ShowAchievements() override;
    // The player's own profile, with the clan's badge when in a clan.
    void OpenMyProfile();
    void OpenProfile(const SharedDataDefinitions::PlayerProfile& profile);
    void CloseProfile();
    // The options button's badge: shown while support messages are unread (or `show`).
    void updateDropDownBadge(bool show);

    void ShowNewsUI() override;
    void SetNewsNotification() override;
    // The tier line's button: the menu's tier list.
    void ShowTierUI();

    // ----- the card-of-the-day tile, the rune button and the kingdom choice -----
    void CardOfTheDayRefreshed(const SharedDataDefinitions::CardOfTheDayPayload& payload);
    void OnCardOfTheDayPress();
    void OnRuneSelectionPress();
    void ChangeKingdom(bool changeForward);
    void OnKingdomButtonsInteractible();
    void OnKingdomButtonsUninteractible();
    void kingdomUpdateAnimation();
    void kingdomUpdateAnimationOver();
    // The position after `current` among the awarded kingdoms, forward or back with wrapping; a
    // current kingdom not awarded counts as the first. Needs a list of at least one.
    static size_t NextKingdomIndex(const std::vector<SharedDataDefinitions::KingdomId>& awarded,
                                   SharedDataDefinitions::KingdomId current, bool changeForward);

    void ShowChestSlotsFullWarning();
    void HideChestSlotsFullWarning();

    // ----- the chest slots and the champion chest -----
    void StartOpenChest(int32_t chestIndex) override;
    void OpenChestWithGems(int32_t chestIndex);
    void OpenFreeChestButtonClick();
    void OpenChampionChestButtonClick();
    // Coins that fly for a gold difference (the gold fly-in's count).
    static int32_t GoldCoins(int32_t difference) noexcept;
    // The champion gauge's threshold and points: a bump past the list (or an empty list) shows
    // the last threshold, full; a threshold of 0 shows full too.
    struct ChampionGauge {
        int32_t points = 0, required = 0;
        float fraction = 1;
    };
    static ChampionGauge GaugeFor(const std::vector<int32_t>& required, int32_t bump, int32_t points) noexcept;
    // ----- the banner carousel -----
    // The offers of the home tracks (or the placeholder) into the carousel.
    void RefreshBannerUI();
    void AddOffer(std::vector<BannerItem>& offers, const std::string& track);
    static constexpr double kBannerAdvanceSeconds = 10;
    std::unique_ptr<BattleScreenBannerAdapter> bannerAdapter;   // none while the banner is hidden

    // ----- IOfferSource -----
    void SetPendingPurchase(bool pending) override { bannerOfferPurchasePending = pending; }
    void SetRewardAnimating(bool animating) override { bannerOfferRewardAnimating = animating; }
    // Only while a reward animates: the carousel is rebuilt (a bought offer leaves it).
    void FinishSpecialOfferRewardAnimation() override;

    PlayerModelCoordinator* pmc = nullptr;
    bool bannerOfferPurchasePending = false;
    bool bannerOfferRewardAnimating = false;

protected:
    void OnCreate() override;
    void OnEnabled() override;
    void OnFrame() override;

private:
    // The tile follows the coordinator's card-of-the-day events from creation on.
    void SubscribeCardOfTheDay();
    void SetKingdomButtonsGrey(bool grey);
    // The store rules hide the home banner.
    bool BannerHidden() const;
    Platform::Subscription cotdChanged_, cotdRefreshed_;
    bool foregroundCleared_ = false;

    Platform::Routine DoStartBattle(bool fromRuneUI);
    Platform::Routine DoChampionChestUpdate();
    void PunchChampionShield(bool upgrade);
    const SharedDataDefinitions::MetaRuleset* MetaRules();
    Platform::RoutineId championCountdown_{};
    std::string Localized(std::string_view key);
    MainMenuUI* Menu();
    // The page's coordinator, or the controller's before the page is bound.
    PlayerModelCoordinator* Coordinator();
};

}  // namespace Quarrystone::Drovn::Game
