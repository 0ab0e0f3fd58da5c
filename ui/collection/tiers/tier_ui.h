#pragma once
// The tier list: a popup of the main menu with the 18 tiers, tier 17 at the top and tier 0 at the
// bottom, each an entry (TierEntryUI) with the victory points that start it, its battlefield, the
// cards found from it on and its coming-soon cards, and for the prestige tiers 9 to 17 the prestige
// chest, the prestige battle chest with its bonus cards and the chest drop rate. Tiers above the
// player's are grey. The list opens scrolled to the player's tier; a change of tier opens it by
// itself and scrolls from the old tier to the new one, lighting the new tier's cards (up) or
// darkening the lost tier's (down). A change owed while the victory reward screen shows waits for
// it to close.
//
// While the list is closed, the next build's entries and card tiles are made ahead under a
// switched-off holder, a few each frame (MakeAhead), so that opening the list only fills them in:
// Show takes them in the order it builds and makes whatever is missing itself. They run no hooks
// until Show places them.
//
// Bad input stays harmless: a tier outside 0 to 17 is clamped for every lookup, short tier lists
// give empty labels, a missing battle chest gives no bonus cards, awards past the slots are
// dropped, a tier-down at the top tier skips the lost tier's steps, a list no taller than its view
// scrolls to 0, and a routine of a list rebuilt meanwhile ends without touching the old entries.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/tween/ease.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/widgets.h"
#include "presentation/collection.h"
#include "ui/toolkit/timeline.h"

namespace Quarrystone::Drovn::Game {

class ChestUI;
class DeckBuildingCardUI;
class TierScreen;

// The upcoming list of one build, shared by its entries (a released card leaves it for all).
using UpcomingCards = std::shared_ptr<std::vector<int32_t>>;

// Card tiles made ahead of a build, by template: warrior (every card that is not a spell), spell.
struct SpareTiles {
    std::vector<Platform::Ref<Platform::GameObject>> kinds[2];
    // The next one of the kind, or null when none is left.
    Platform::GameObject* Take(bool spell);
};

class TierEntryUI final : public Platform::Component {
public:
    static constexpr int32_t FirstPrestigeTier = 9, TopTier = 17;
    static constexpr double ComingSoonCheckSeconds = 60, LastHourCheckSeconds = 1;
    // The entry's height: a plain tier, a prestige tier (with its chests).
    static constexpr float PlainHeight = 880, PrestigeHeight = 1180;
    static float HeightOf(int32_t tier) noexcept;
    // How many tiles of each kind (warrior, spell) the tiers' entries would show now.
    static std::array<size_t, 2> TileCounts(Platform::Engine& engine, PlayerModelCoordinator* pmc);

    void Initialize(int32_t tier, PlayerModelCoordinator* pmc, int32_t playerTier, bool doingTierChangeAnim, UpcomingCards upcoming);
    void SetGrayscale(PlayerModelCoordinator* pmc, bool isGray, bool skipCards);
    void AnimateCardsUp();
    void OnChestPress();
    void OnBattleChestPress();
    void OnBattleChestInfoPress();
    void Disable();
    // The coming-soon check of the frame (public for tests on a clock of their own).
    void ComingSoonCheck();
    // Whether the card is upcoming in this build's list.
    bool Upcoming(int32_t cardId) const;

    // ----- set by the template -----
    Platform::Ref<Platform::Text> requiredVictoryPoints, tierLabel, prestigeBannerLabel, seasonMarkerBar, battlefieldName;
    Platform::Ref<Platform::CanvasGroup> victoryPointsAlpha;
    Platform::Ref<Platform::RectTransform> iconShine, battlefieldContainer, cardUIContainer;
    Platform::Ref<Platform::Image> battlefieldImage, seasonRewardBG;
    Platform::Prefab spellCardTemplate, warriorCardTemplate;
    std::vector<Platform::Ref<Platform::Image>> imagesToGreyscale;
    Platform::Ref<ChestUI> prestigeChestReward, prestigeBattleReward;
    Platform::Ref<Platform::GameObject> prestigeChestRewardBackground, prestigeBannerParent, prestigeChestFanfare;
    // The bonus card slots: each one's picture and its quantity and chance texts.
    std::vector<Platform::Ref<Platform::Image>> bonusCards;
    std::vector<Platform::Ref<Platform::Text>> bonusCardQuantity, bonusCardChance;
    Platform::Ref<Platform::Slider> dropRateSlider;
    float tierIconIntroDuration = 0.5f, tierIconIntroDelay = 0.1f;

    // ----- state -----
    int32_t tier = 0;
    std::vector<Platform::Ref<DeckBuildingCardUI>> cards, comingSoonCards;
    UpcomingCards upcomingCards;
    Platform::Ref<Platform::RectTransform> battlefieldRect;
    float battlefieldPosY = 0;
    Platform::Sequence tierCardAnimation;
    std::vector<Platform::Tween> cardRises;
    bool tierUISequenceComplete = false;
    double nextComingSoonUpdate = 0;
    // The chests' grey states as drawn.
    bool prestigeChestGray = false, prestigeBattleChestGray = false;
    // Where Initialize takes its tiles before making them (set by the list for its build).
    SpareTiles* spareTiles = nullptr;

protected:
    void OnFrame() override { ComingSoonCheck(); }
    void OnDestroyed() override;

private:
    Platform::Ref<DeckBuildingCardUI> MakeTile(const SharedDataDefinitions::MetaCardRule& meta, const SharedDataDefinitions::CardRule& rule,
                                               PlayerModelCoordinator* pmc);
    void PlayIntro(int32_t playerTier);
    void SetChestGray(const Platform::Ref<ChestUI>& chest, bool gray, bool& state);
    friend class TierScreen;
};

class TierScreen final : public TierUI {
public:
    static constexpr int32_t TierCount = 18;

    // The scroll position of the entry at (y, h) in a list H high in a view V high: (D + offset +
    // (y + h / 2)) / D with D = H − V, 0 when D ≤ 0; tier 0 at 0 and the top tier at 1.
    static float ScrollPosition(int32_t tier, float H, float V, float y, float h, float offset) noexcept;
    static int32_t InverseTierPosition(int32_t tier) noexcept;

    // ----- TierUI -----
    void Show(PlayerModelCoordinator* pmc, bool doingTierChangeAnim) override;
    void DoTierChangeAnimation(PlayerModelCoordinator* pmc, int32_t previousTier) override;
    void Hide() override;

    void ShowPrestigeBattleChestInfo();
    void HidePrestigeBattleChestInfo();
    void Reset();
    float GetTierScrollPos(int32_t tier);
    // The parallax of the scroll (the list's scroll view reports here).
    void ScrollValueChanged(glm::vec2 value);
    // The delayed tier change, tested once a frame (public for tests).
    void CheckDelayedTierChange();
    // One frame's share of the next build made ahead while the list is closed: an entry, or
    // TilesAheadAFrame card tiles once the entries stand (public for tests).
    void MakeAhead();
    static constexpr size_t TilesAheadAFrame = 4;

    // ----- set by the template -----
    Platform::Prefab entryTemplate;
    Platform::Ref<Platform::RectTransform> tierEntryContainer;
    Platform::Ref<Platform::ScrollRect> scroll, backgroundScroll;
    float backgroundScrollAmount = 0.5f, scrollPositionOffset = 0;
    Platform::Ref<Platform::CanvasGroup> contentGroup;
    Platform::Ref<PopupHandler> prestigeBattleChestInfo;
    // The switched-off holder of what is made ahead.
    Platform::Ref<Platform::GameObject> spareHolder;

    // ----- tuning (seconds unless said) -----
    float fadeInDuration = 0.5f, tierChangeLoadDelay = 1, tierUpAnimDuration = 0.2f;
    Platform::AnimationCurve tierScrollAnimationCurve = Platform::AnimationCurve::EaseInOut();
    glm::vec3 iconPunchSize{0.15f, 0.15f, 0.15f};
    float punchDuration = 0.4f;
    std::string tierSectionLevelupSfx = "TierSectionLevelUp", tierCardLevelupSfx = "TierCardLevelUp";

    // ----- state -----
    std::vector<Platform::Ref<TierEntryUI>> tierEntries;
    int32_t playerTier = -1;
    Platform::Sequence tierUpSequence, tierDownSequence;
    // The routines: the scroll on opening, the delayed change, the tier-up or tier-down's card steps.
    Platform::Sequence scrollRoutine, delayedRoutine, changeRoutine;
    // The build the routines belong to (a new Show starts another).
    int32_t build = 0;
    PlayerModelCoordinator* pmc = nullptr;
    // The steps of the last tier change (for tests).
    std::vector<Toolkit::TimelineStep> timeline;
    // Made ahead for the next build: its entries, then its tiles up to the counts wanted (counted
    // once the entries stand; none counted yet while tilesWanted is empty).
    std::vector<Platform::Ref<Platform::GameObject>> spareEntries;
    SpareTiles spareTiles;
    std::optional<std::array<size_t, 2>> tilesWanted;

protected:
    void OnFrame() override {
        CheckDelayedTierChange();
        MakeAhead();
    }
    void OnDestroyed() override;

private:
    void StartScrollRoutine();
    void TierUp(int32_t previousTier);
    void TierDown(int32_t previousTier);
    TierEntryUI* Entry(int32_t tier) const;
    Platform::Tween ScrollTo(float position, float duration);
    void SetHeaderShown(bool shown);
    bool Current(int32_t b) const noexcept { return b == build; }
};

}  // namespace Quarrystone::Drovn::Game
