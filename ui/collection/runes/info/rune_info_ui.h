#pragma once
// The rune info popup: one season rune in detail, over the rune screen that owns it. It shows the
// rune's own tile, name, level and description and its list of levels, and offers four actions:
// select or deselect the rune for the battle that waits for the screen, upgrade a personal rune
// with the player's rune points (the upgrade request), boost a running cooldown with gems (the
// boost request), and give rune points to the clan rune (the clan chat's message), with the clan
// members' contributions in a second list. A rune whose effect is a card's shows that card's stat
// rows in a small popup.
//
// What the server answers is animated (rune_info_sequences.cpp): points fly from the pressed
// button into the popup, the level rises, a boosted cooldown shrinks, and a running cooldown
// counts down once a second. While an animation runs the popup holds back its redraws, so that
// the data it animates towards is not drawn early; every animation ends with a redraw of its own.
// The refresh's gate (Initialize) decides whether a call redraws, plays a pending sequence or
// waits.
//
// RuneInfoListEntryUI: one row of either list (a level, or a contributor); ContributeEntry: a
// contributor's record of the virtual list; RuneInfoTile: the rune's tile inside the popup.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "battle/simulation/z83_rune_implementation.h"
#include "platform/engine/routine.h"
#include "platform/render/particles.h"
#include "platform/tween/tween.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "presentation/collection.h"
#include "rules/clan.h"
#include "rules/player.h"
#include "ui/toolkit/timeline.h"
#include "ui/toolkit/virtual_list_scroller.h"

namespace Quarrystone::Drovn::Game {

class PlayerModelCoordinator;

// One row of the level list or of the contributor list.
class RuneInfoListEntryUI final : public VirtualListEntry {
public:
    void Initialize(int32_t rank, const std::string& content, int32_t runePoints, bool showCheck, Platform::Color color);
    // The contributor list's binding: the record read as a ContributeEntry.
    void SetupItemData(std::shared_ptr<VirtualEntryData> record) override;

    Platform::Ref<Platform::GameObject> checkContainer, runePointContainer;
    Platform::Ref<Platform::Text> rankLabel, runePointAmountLabel;
    Platform::Ref<Platform::RichText> contentLabel;
    std::vector<Platform::Ref<Platform::Image>> backgroundImages;
};

// A contributor's row: place (1-based), display name, points given.
struct ContributeEntry final : VirtualEntryData {
    int32_t rank = 0;
    std::string content;
    int32_t runePoints = 0;
    bool showCheck = false;
    Platform::Color color{1, 1, 1, 1};
};

// The rune's tile inside the popup: its icon (the root the level-up shrinks), one mark per level
// (lit up to the display level) and the clan rune's progress bar.
class RuneInfoTile final : public RuneProgressEntryUI {
public:
    // The progress bar's fill at a whole level's worth of points.
    static constexpr float MAX_PROGRESS_FILL = 0.41666666f;

    void InitializeSimple(const SharedDataDefinitions::SeasonRuneInfo& runeInfo, int32_t runeCurrentLevel) override;
    // The tile's own form takes the player by pointer; the base's form (by reference) stays
    // visible beside it.
    using RuneProgressEntryUI::Initialize;
    void Initialize(const SharedDataDefinitions::SeasonRuneInfo& runeInfo, const SharedDataDefinitions::Player* player,
                    RuneSelectionUI* runeUI, bool rankUnlocked, bool showSelection);

    Platform::Ref<Platform::RectTransform> contentParent, runeIconRoot;
    Platform::Ref<Platform::Image> runeIcon, progressBar;
    std::vector<Platform::Ref<Platform::Image>> blipCenters;   // by level
    Platform::Color litColor{1, 1, 1, 1};
};

class RuneInfoScreen final : public RuneInfoUI {
public:
    using TimeSpanTicks = SharedDataDefinitions::TimeSpanTicks;
    static constexpr int32_t CONTRIBUTE_MIN_DEFAULT = 1, CONTRIBUTE_MID_DEFAULT = 10;

    // ----- RuneInfoUI -----
    // A tile's press: no press awaiting a reply, no icons in flight, the popup drawn for the rune
    // and opened from the tile.
    void OpenFromTile(const SharedDataDefinitions::SeasonRuneInfo& runeInfo, RuneSelectionUI& runeUI,
                      Platform::RectTransform* from) override;
    void Initialize(const SharedDataDefinitions::SeasonRuneInfo& runeInfo, RuneSelectionUI* runeUI) override;
    void PlayOpenSequence(Platform::RectTransform* runeRect) override;
    void Hide() override;
    void SetContributeButtonsGreyscale() override;
    void OnClanInfoUpdated(const SharedDataDefinitions::ClanInfoPayload& clanInfo) override;
    // Flies the upgrade's price from the upgrade button.
    void ShowUpgradeRunePoints() override;
    // Flies the pressed contribution from its button, once per press.
    void ShowDonateRunePoints() override;

    // ----- the popup's controls -----
    void OnInfoPress();
    void OnContributeTogglePress();
    void OnRuneUpgradePress();
    void OnRuneBoostPress();
    void OnSelectionPress();
    void OnContributePress(int32_t buttonIndex);
    void ForceRefreshBeforeDonation();
    void PlayCloseSequence();

    // ----- the sequences -----
    void AnimateRunePoints(int32_t points, Platform::RectTransform& origin);
    void PlayUpgradeSequence(const SharedDataDefinitions::SeasonRuneInfo& runeInfo, RuneSelectionUI* runeUI);
    void PlayCooldownBoostSequence(const SharedDataDefinitions::SeasonRuneInfo& runeInfo, RuneSelectionUI* runeUI);
    Platform::Routine CooldownCountdown();
    void CleanupUpgradeEffects();
    void CleanupCooldownBoostEffects();
    void CleanupAnimatingRunePoints();

    // Points of a level's entry of the rune's costs: the last entry past the end, 0 for no costs.
    static int32_t CostAt(const std::vector<int32_t>& cost, int64_t index) noexcept;
    // The points of the costs below `levelIndex` (bounded time for any index).
    static int64_t CostBelow(const std::vector<int32_t>& cost, int64_t levelIndex) noexcept;
    // The contributions by points, highest first, equal points in the map's order, each matched to
    // its member (those not found left out); places count the rows kept.
    struct Contributor {
        int32_t place = 0;
        std::string name;
        int32_t points = 0;
    };
    static std::vector<Contributor> RankContributors(const Json::OrderedMap<std::string, int32_t>& contributions,
                                                     const std::vector<SharedDataDefinitions::PlayerProfile>& members);
    // The colour with its saturation halved (a reached level's row).
    static Platform::Color HalfSaturated(Platform::Color color);
    // "RRGGBBAA" of the colour, upper case.
    static std::string HexRgba(Platform::Color color);

    // ----- set by the description -----
    Platform::Prefab listPrefab, infoStatUiPrefab, runePointPrefab, cooldownBoostEffectPrefab, blipGlowEffect;
    std::vector<Platform::Prefab> upgradeEffects;   // by the new level (0-based)
    Platform::Ref<VirtualListScroller> contributorList;
    Platform::Ref<RuneInfoTile> runeDisplay;
    Platform::Ref<Platform::Text> runeNameLabel, runeLevelLabel, sliderLabel, upgradeLabel, useLabel, statsTitle;
    Platform::Ref<Platform::RichText> runeDescriptionLabel, boostLabel, boostAmountLabel, upgradeAmountLabel;
    std::vector<Platform::Ref<Platform::RichText>> contributeButtonLabels;
    std::vector<Platform::Ref<Platform::Text>> textColorables;
    std::vector<Platform::Ref<Platform::Image>> imageColorables;
    Platform::Ref<Platform::Image> clanIcon, clanBorder, clanBackground, upgradeButton, boostCooldownButton, selectButtonImage;
    Platform::Ref<Platform::GameObject> clanSymbol, upgradeSymbol, upgradeContainer, contributorContainer, sliderContainer,
        contributeButtonContainer, selectTab, statPopup, infoButton, infoPointer, popupBorder;
    Platform::Ref<Platform::LayoutElement> buttonContainer;
    std::vector<Platform::Ref<Platform::Image>> contributeButtons;
    Platform::Ref<Platform::RectTransform> upgradeEntriesContainer, statGrid;
    Platform::Ref<Platform::Slider> slider;
    Platform::Ref<Platform::Image> sliderFill, sliderGlow, dimmer;
    Platform::Ref<Platform::RectTransform> contentRect, contentMoveTarget, runePointTarget;
    Platform::Ref<Platform::Text> upgradeLevelTextSmall, upgradeLevelTextLarge;
    Platform::Ref<Platform::ParticleSystem> donateEffect, cooldownCompleteEffect;

    // ----- scene values (seconds unless said) -----
    std::vector<Platform::Color> darkRowColors;   // by rune rank
    Platform::Color boostValueColor{0.4f, 0.85f, 1, 1};
    glm::vec2 contentStartPos{0, 0};
    float showFadeDuration = 0.25f, showMoveOffset = 0.5f, showScaleDuration = 0.3f;
    float hideFadeDuration = 0.2f, hideScaleDuration = 0.2f;
    Platform::Ease showMoveEase = Platform::Ease::OutCubic, showScaleEase = Platform::Ease::OutBack,
                   hideMoveEase = Platform::Ease::InCubic, hideScaleEase = Platform::Ease::InBack;
    float buttonContainerPreferredHeight = 150;
    float runePointOffsetOrigin = 30, runePointOffsetTarget = 20, runePointPunchScale = 0.2f, runePointPunchDuration = 0.2f;
    int32_t maxAnimatedPoints = 10;
    float upgradeMoveDuration = 0.6f, upgradePointDestroyDelay = 0.3f;
    Platform::Ease upgradeMoveXCurve = Platform::Ease::InOutQuad, upgradeMoveYCurve = Platform::Ease::InQuad;
    float upgradeScaleDownDuration = 0.3f, upgradeScaleDownAmount = 0.7f, upgradeIconShakeStrength = 12;
    int32_t upgradeIconShakeVibrato = 20;
    float upgradeScaleUpDuration = 0.35f;
    Platform::Ease upgradeScaleUpCurve = Platform::Ease::OutBack;
    float upgradeLevelTextDuration = 0.3f, upgradeLevelTextScaleSmall = 0.5f, upgradeLevelTextScaleLarge = 1.6f;
    float upgradePunchScale = 0.2f, upgradePunchDuration = 0.3f, upgradePunchDelay = 0.1f;
    int32_t upgradeShakeVibrato = 20;
    glm::vec2 upgradeShakeDurationRange{0.2f, 0.6f}, upgradeShakeRange{6, 24};
    float cooldownBoostDuration = 0.8f;
    std::string upgradeStartSound = "RuneUpgradeStart", upgradeApplySound = "RuneUpgradeApply",
                runePointStartSound = "RunePointStart", runePointApplySound = "RunePointApply",
                cooldownBoostSound = "RuneCooldownBoost", cooldownEndSound = "RuneCooldownEnd";

    // ----- state -----
    RuneSelectionUI* runeUI = nullptr;
    std::optional<SharedDataDefinitions::ClanInfoPayload> clanInfo;
    int32_t CONTRIBUTE_MIN = CONTRIBUTE_MIN_DEFAULT, CONTRIBUTE_MID = CONTRIBUTE_MID_DEFAULT;
    int32_t maxRuneContribute = 0, currentUpgradeCost = 0, currentClanCost = 0, currentClanSpent = 0;
    bool popupEnabledTrigger = false, upgradeRefreshPending = false, cooldownBoostPlaying = false;
    Platform::Sequence openSequence, closeSequence, upgradeSequence, cooldownBoostSequence;
    Platform::Ref<RuneInfoListEntryUI> highestUpgradedEntry;
    Platform::Ref<Platform::GameObject> upgradeRuneEffect, upgradeBlipEffect, cooldownBoostEffect;
    Platform::RoutineId countdown;
    TimeSpanTicks currentTimeRemaining{0};
    Platform::Tween runePointApplyPunch;
    std::vector<Platform::Ref<Platform::GameObject>> animatingRunePoints;
    // The level rows of the last refresh, in level order; the stat popup's rows.
    std::vector<Platform::Ref<RuneInfoListEntryUI>> levelRows;
    std::vector<Platform::Ref<Platform::GameObject>> statRows;
    // What each sequence did and when, for tests (the upgrade's A, B, C; the boost's steps).
    std::vector<Toolkit::TimelineStep> timeline;

protected:
    void OnLateFrame() override;
    void OnDestroyed() override;

private:
    // The rune rule of the meta rules for the rune shown; null when the rules have none.
    const SharedDataDefinitions::MetaRuneRule* RuneRule() const;
    // The player's record of the rune shown (the last one, or the first, when there are several);
    // the clan's record of it, none without a clan.
    const SharedDataDefinitions::RuneStat* RuneRecord(bool last) const;
    const SharedDataDefinitions::ClanRuneStat* ClanRuneRecord() const;
    TimeSpanTicks CooldownRemaining() const;
    bool RuneReady() const;
    int32_t SpendableRunePoints() const;
    bool BattleIgnoresCooldowns() const;
    std::string Text(std::string_view key) const;
    // The rune texts of the application's battle rules, localized here.
    Z83RuneImplementation RuneTexts() const;
    void Floating(std::string_view key);
    void Grey(const Platform::Ref<Platform::Image>& image, bool grey) const;
    Platform::Color RankColor() const;
    // Step 14 of the refresh, shared with the countdown's end: the clan rune's figures and its
    // contribute buttons.
    void ShowClanContribution(const SharedDataDefinitions::ClanRuneStat* clanRune, int64_t levelIndex, bool keepCurrent);
    void RebuildLevelRows(int32_t displayLevel, int32_t runeLevels);
    void ShowSliderFigure(int32_t spent, int32_t cost);
    void RunePointLanded(Platform::Ref<Platform::GameObject> icon, int32_t landing, int32_t count, int32_t amount, int32_t spentBefore);
    void PlaySound(const std::string& name);
    void StopCountdown();
    void TintEffect(Platform::GameObject& effect) const;
    Platform::GameObject* Spawn(const Platform::Prefab& prefab, Platform::Transform* parent);
    void CooldownEnded();
    void InfoTimeLabel(const std::string& text);
    void InfoHideBoostButton();

    Platform::Tween countdownBar_;   // the bar's move through the countdown's current second
};

}  // namespace Quarrystone::Drovn::Game
