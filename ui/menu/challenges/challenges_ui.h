#pragma once
// The challenges page, the fifth page of the main menu: the locked screen while the player's
// level is below the challenges' level, else the list of the running challenges (the standard
// ones and the timed events, each an entry), or the track of the challenge the player has joined.
// The page also holds the one info popup that describes a challenge and joins it.
//
// The lists keep the server's order. While the player is in a challenge every other entry is
// greyed out and refuses taps. A refresh rebuilds the entries from the record and the current
// challenges, and refills the info popup when it is open so that its fee and join button follow
// the new record.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/routine.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "presentation/main_menu.h"
#include "rules/challenges.h"
#include "rules/json/date_time.h"
#include "rules/player.h"
#include "ui/toolkit/chest_ui.h"
#include "ui/toolkit/popup_handler.h"
#include "ui/toolkit/timeline.h"

namespace Quarrystone::Drovn::Game {

class PlayerModelCoordinator;

// What the challenge screens read of the controller: the player's record, the current challenges
// and the server clock; each null (or the default time) while missing.
struct ChallengeContext {
    PlayerModelCoordinator* pmc = nullptr;
    const SharedDataDefinitions::Player* player = nullptr;
    const SharedDataDefinitions::CurrentChallengesPayload* current = nullptr;
    MainMenuUI* menu = nullptr;

    static ChallengeContext Of(Platform::Engine& engine);
    explicit operator bool() const noexcept { return pmc && player; }
    // The current challenges' level, 0-based (0 without them).
    int32_t minPlayerLevel() const noexcept;
    // The player's 0-based level (0 without a record).
    int32_t level() const noexcept;
    int32_t gems() const noexcept;
    // The id of the joined challenge, empty when none.
    std::string joinedId() const;
    // The joined challenge's rule in the current list, or null.
    const SharedDataDefinitions::ChallengeRule* joined() const;
};

// The server clock as the records' time (the default time without a controller).
DateTime ChallengeNow(Platform::Engine& engine);

// Rules the screens apply to a challenge for the player.
namespace ChallengeRules {
// A first entry is free when the rule says so and the player has no entry of it counted yet (or
// a count of 0).
bool EntryIsFree(const SharedDataDefinitions::ChallengeRule& rule, const SharedDataDefinitions::Player* player);
// Listed at `now`: not past its end, and started or from its upcoming display on.
bool Listed(const SharedDataDefinitions::ChallengeRule& rule, DateTime now);
// The sprite manager's list index of the event colours: 1 upcoming, 2 running.
inline constexpr int32_t UpcomingColors = 1, RunningColors = 2;
}  // namespace ChallengeRules

// One listed challenge.
class ChallengeEntryUI final : public Platform::Component {
public:
    // Fills the entry for the challenge (the page calls it right after the copy is made).
    void Initialize(const SharedDataDefinitions::ChallengeRule& challenge);
    // Greys the entry's images out (the page disables every entry but the joined one's).
    void SetDisabled(bool disabled);
    // The entry's button: the info popup, the joined challenge's track, or a refusal.
    void OnEventPressed();
    // Starts the countdown of a timed event.
    void DoTimerUpdate();

    // ----- set by the description -----
    Platform::Ref<Platform::GameObject> timeRemainingContainer, freeFeeLabel, entryFeeContainer, objectiveContainer,
        objectiveLossesContainer;
    std::vector<Platform::Ref<Platform::GameObject>> lossBoxes;   // one per loss; each box's parent is its slot
    Platform::Ref<Platform::Image> challengeIcon, bannerIcon;
    std::vector<Platform::Ref<Platform::Image>> lightTintedImages, darkTintedImages, darkestTintedImages, greyoutImages;
    // 1 the upcoming banner, 2 the running one.
    std::array<std::string, 3> bannerSprites{"", "banners/upcoming", "banners/running"};
    Platform::Ref<Platform::Text> title, entryFeeLabel, timeRemainingLabel, goldPrizeLabel, cardPrizeLabel,
        winsProgressLabel;
    Platform::Ref<Platform::Image> gemImage;   // its parent holds the fee

    // ----- state -----
    DateTime endTime, startTime;
    bool isTimed = false;
    bool isDisabled = false;
    SharedDataDefinitions::ChallengeRule rule;

protected:
    void OnEnabled() override;

private:
    Platform::Routine Countdown();
    void Tint(int32_t colors);
};

// The popup that describes one challenge: its texts, whether the card of the day and runes are
// allowed, the prizes of a run with no win and of a full run, the one-time rewards along the way,
// and the join button with the fee.
class ChallengeInfoPopupUI final : public ChallengeInfoPopup {
public:
    static constexpr float kAllowedAlpha = 1.0f, kNotAllowedAlpha = 0.6f;
    static constexpr float kFadeAlpha = 0.55f, kFadeSeconds = 0.5f;
    static constexpr float kContentStartScale = 0.85f, kContentSeconds = 0.25f;
    // A chest reward is described with a price nobody pays.
    static constexpr int32_t kInformationGems = 2147483647;

    void Show(const SharedDataDefinitions::ChallengeRule& challenge) override;
    void Hide() override;
    void OnInfoPopupClosePress() { Hide(); }
    // The join button: the not-enough-gems popup, or the join request.
    void OnJoinPress();
    // The button of one-time reward slot `index`: the card's or the chest's information.
    void OnOneTimeRewardInfoPress(int32_t index);
    bool IsDisplayed() const { return popupHandler && popupHandler->IsDisplayed(); }

    // ----- set by the description -----
    Platform::Ref<PopupHandler> popupHandler;
    Platform::Ref<Platform::GameObject> joinButtonGemsContainer, cotdSpacer, cotdOnIcon, cotdOffIcon, runeOnIcon,
        runeOffIcon;
    Platform::Ref<Platform::CanvasGroup> cotdContainer, runeContainer;
    Platform::Ref<Platform::RectTransform> mainContentContainer;
    Platform::Ref<Platform::Text> infoChallengeTitle, infoChallengeSubtitle, infoChallengeDescription;
    Platform::Ref<Platform::Text> buttonGemsLabel;
    Platform::Ref<Platform::Image> buttonGemsImage, backgroundFade;
    Platform::Ref<Platform::Text> guaranteedWinsCoinsLabel, guaranteedWinsCardsLabel, guaranteedAtWinsLabel,
        topWinsCoinsLabel, topWinsCardsLabel, topAtWinsLabel;
    Platform::Ref<Platform::GameObject> challengeInfo1TimeRewardsContainer;
    Platform::Ref<Platform::Image> topOneTimeRewardIcon;
    Platform::Ref<ChestUI> topOneTimeRewardChest;
    Platform::Ref<Platform::Text> topOneTimeRewardLabel, winsRewardLabel;
    // One slot per one-time reward; each icon's parent is its slot.
    std::vector<Platform::Ref<Platform::Text>> oneTimeRewardAmountLabels, oneTimeRewardAtWinsLabels;
    std::vector<Platform::Ref<Platform::Image>> oneTimeRewardIcons;

    // ----- state -----
    std::optional<SharedDataDefinitions::ChallengeRule> challengeRule;
    Platform::Sequence openSequence;
    // The opening animation's steps as it laid them out, for tests.
    std::vector<Toolkit::TimelineStep> steps;

protected:
    void OnDisabled() override { openSequence.Kill(); }

private:
    void FillOneTimeRewards(const SharedDataDefinitions::ChallengeRule& rule);
    void FillTopReward(const SharedDataDefinitions::ChallengeRule& rule);
    void PlayOpening();
};

class ChallengesPageUI final : public ChallengesUI {
public:
    void Initialize() override;
    // The foreground (the track and the popup) ends above the footer buttons.
    void InitializeSizes();
    void RefreshUI(const std::vector<SharedDataDefinitions::ChallengeRule>& challenges) override;
    void ShowChallengeLockedScreen();
    void ShowChallengeSelectionScreen() override;
    void ShowChallengeProgress(bool showRewardAnimation) override;

    // ----- set by the description -----
    Platform::Prefab challengeProgressPageTemplate, challengeInfoPopupTemplate, challengeEntryTemplate;
    Platform::Ref<Platform::RectTransform> foregroundContainer;
    float footerButtonsAspectRatio = 6.07f;
    Platform::Ref<Platform::GameObject> challengeSelectionPage, challengeLockedPage;
    Platform::Ref<Platform::ScrollRect> challengeScroll;
    Platform::Ref<Platform::RectTransform> challengeScrollContent, specialEventScrollContent;
    Platform::Ref<Platform::Text> lockedLabel;

    // The entries of the last refresh, standard list then special list, each in list order.
    std::vector<Platform::Ref<ChallengeEntryUI>> entries;

protected:
    // Claims the instance and makes the track and the info popup under the foreground.
    void OnCreate() override;
    void VisitRefs(Platform::RefVisitor& visit) override;

private:
    ChallengeInfoPopupUI* Popup() const;
    Platform::Ref<ChallengeInfoPopupUI> popup_;
};

// Small steps the challenge screens share.
namespace ChallengeParts {
void SetShown(Platform::GameObject* object, bool shown);
inline void SetShown(const Platform::Ref<Platform::GameObject>& object, bool shown) { SetShown(object.get(), shown); }
void SetText(const Platform::Ref<Platform::Text>& label, std::string_view text);
// Takes every child out of `list` at once (onto `holder`, switched off) and destroys it at the end
// of the frame, so that a list rebuilt in the same frame holds only its new children.
void ClearChildren(Platform::Transform& list, Platform::Transform& holder);
// The current language's code in lower case.
std::string LowerLanguage(Platform::Engine& engine);
// A one-time reward's first card (id, copies) and first chest, in the order of the rules' data.
const std::pair<int32_t, int32_t>* FirstCard(const SharedDataDefinitions::OneTimeChallengeRewardRule& reward);
const SharedDataDefinitions::GenericChestAward* FirstChest(const SharedDataDefinitions::OneTimeChallengeRewardRule& reward);
// A card reward opens the card's information at level 0, a chest reward the chest's description
// (nothing to pay, nothing to unlock); gems, gold and dust open nothing.
void OpenRewardInformation(Platform::Engine& engine, const SharedDataDefinitions::OneTimeChallengeRewardRule& reward);
}  // namespace ChallengeParts

// The challenges' texts: the table's, or the screen's own where the table has none.
namespace ChallengeTexts {
std::string Get(Platform::Engine& engine, std::string_view key);
std::string Format(Platform::Engine& engine, std::string_view key, int64_t value);
}  // namespace ChallengeTexts

}  // namespace Quarrystone::Drovn::Game
