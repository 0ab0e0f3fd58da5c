#pragma once
// The replay list of the battle page: the player's own stored battles under one tab, battles of
// others that the server features under the other. Each battle is an item with its two players'
// panels, its result, score, victory point change and age, a watch button and (once watched or
// when the player fought it) a share button that posts it to the clan chat with a message.
//
// Which battles the player has watched is kept for the whole run and in the preference
// "viewedBattles" (a JSON object from match id to the first viewing time, ISO 8601); a save drops
// markers older than 7 days. A featured battle shows its result, and offers sharing, only once
// watched.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "presentation/main_menu.h"
#include "rules/json/date_time.h"
#include "ui/toolkit/popup_handler.h"

namespace Quarrystone::Platform {
class Localization;
}

namespace Quarrystone::Drovn::Game {

class ProfileCardUI;

// The viewed markers: match id to the first viewing time. The text is the JSON object the
// preference holds, read by the bounded reader: an unreadable text reads as none and a marker
// whose time is no date is left out, the others kept; `problem`, when given, receives what could
// not be read first (left empty when everything was read).
using ViewedBattles = std::map<std::string, DateTime, std::less<>>;
ViewedBattles ReadViewedBattles(std::string_view json, std::string* problem = nullptr);
std::string WriteViewedBattles(const ViewedBattles& viewed);
// Drops the markers more than 7 days before now.
void PruneViewedBattles(ViewedBattles& viewed, DateTime now);

// What an item shows of a header, from the local player's side (m: its index, 0 when it did not
// play).
struct ReplayItemTexts {
    int32_t m = 0;
    bool localPlayed = false, localWon = false;
    std::string score;       // "{0} - {1}": player m's destruction points first
    std::string vp;          // player m's change: "+12", "0", "-12"
    std::string tier;        // of the higher tier of the two
};
ReplayItemTexts ReplayTextsFor(const Platform::Localization& table, const SharedDataDefinitions::BattleHeader& header,
                               std::string_view localProfileId);
// A victory point change as the item shows it: "+" before 1 or more, else the "N0" form.
std::string VictoryPointChangeText(int32_t delta);

// One player's panel of an item (and of the clan chat's shared replays).
class ReplayProfileUIItem final : public Platform::Component {
public:
    void Initialize(PlayerModelCoordinator* coordinator, const SharedDataDefinitions::PlayerProfile& profile,
                    int32_t boostedCard);

    Platform::Ref<Platform::Text> nameText, clanName, vpText;
    Platform::Ref<Platform::Image> clanIcon, clanBorder, clanBackground;
    Platform::Ref<Platform::Image> countryFlag;   // may be absent
    std::vector<Platform::Ref<ProfileCardUI>> warriorCards, spellCards;
    PlayerModelCoordinator* pmc = nullptr;
};

class ReplayDisplayItem final : public Platform::Component {
public:
    // Fills the item (the coordinator is the application's, whatever is passed).
    void Initialize(const SharedDataDefinitions::BattleHeader& header, PlayerModelCoordinator* coordinator, bool isFeatured);
    void RefreshShareButton();
    void OnPressWatch();
    void OnSharePress();
    void itemAnimateIn();

    SharedDataDefinitions::BattleHeader header;
    std::vector<Platform::Ref<ReplayProfileUIItem>> replayProfiles;   // two
    Platform::Ref<Platform::RectTransform> replayItemRect;
    Platform::Ref<Platform::CanvasGroup> replayItemFade;
    Platform::Ref<Platform::Text> scoreText, vpText, matchTimeText, resultText, tierLabel, kingdomLabel;
    Platform::Ref<Platform::GameObject> vpArea, resultArea, shareButton;
    Platform::Ref<Platform::Image> bgImage, watchBtnImage, kingdomImage, kingdomBorder, shareButtonImage;
    Platform::Color wonColor{0.35f, 0.85f, 0.4f, 1}, lostColor{0.9f, 0.3f, 0.25f, 1}, drawColor{0.85f, 0.85f, 0.85f, 1};
    Platform::Color bgColorMine{0.18f, 0.24f, 0.4f, 1}, bgColorFeatured{0.36f, 0.22f, 0.42f, 1};
    Platform::Color kBorderColorMine{0.4f, 0.6f, 1, 1}, kBorderColorFeatured{0.9f, 0.6f, 1, 1};
    int32_t playerHeaderIndex = -1;
    bool shareEnabled = false;
    bool featured = false;
    Platform::Tween fadeTween, scaleTween;

protected:
    void OnFrame() override;

private:
    std::string MatchId() const { return header.matchGUID.value_or(""); }
    void RefreshTimeAgo();
};

class ReplayScreen final : public ReplayUI {
public:
    static constexpr int32_t kScrollLockId = -100;
    static constexpr int32_t kWatchStartingPage = 4;

    // The run's viewed markers, read from the preference when the first list is made.
    struct Viewed {
        ViewedBattles battles;
        bool loaded = false;
    };
    static Viewed& viewed(Platform::Engine& engine) { return engine.Statics<Viewed>(); }
    // Prunes the markers and stores them in "viewedBattles".
    static void SaveViewedBattles(Platform::Engine& engine);
    // Marks a battle watched now (the client clock) and stores the markers, unless it is marked
    // already.
    static void MarkViewed(Platform::Engine& engine, const std::string& matchId);

    // ----- ReplayUI -----
    void Show() override;
    void Hide() override;
    void ResetUI() override;
    void SelectReplays(bool animateTab) override;
    void SelectFeatured(bool animateTab) override;
    void RefreshShareButtons() override;
    void OnReplaysLoaded(const std::vector<SharedDataDefinitions::BattleHeader>& headers) override;
    void LoadReplayHeaders() override;
    bool HasViewed(const std::string& matchId) override { return viewed(engine()).battles.contains(matchId); }
    void MarkViewed(const std::string& matchId) override { MarkViewed(engine(), matchId); }

    void Initialize(PlayerModelCoordinator* coordinator);
    void RefreshUI();
    void ShowSharePopup(int32_t replayIndex);
    void HideSharePopup();
    void OnSharePress();
    void ValueChanged(const std::string& text);
    void SelectFeaturedTab() { SelectFeatured(true); }
    void SelectReplaysTab() { SelectReplays(true); }
    // The index of the item in replayDisplayItems, -1 when it is none of them.
    int32_t IndexOf(const ReplayDisplayItem& item) const;

    // ----- set in the scene -----
    Platform::Ref<PopupHandler> disabler;
    Platform::Ref<Platform::RectTransform> popupBody;   // what the opening scales
    Platform::Prefab itemTemplate;
    Platform::Ref<Platform::GameObject> replayDisplay, featuredDisplay;
    Platform::Ref<Platform::RectTransform> replaysContainer, featuredContainer;
    Platform::Ref<Platform::Button> replaysButton, featuredButton;
    Platform::Ref<Platform::GameObject> noplayerreplays, nofeaturedreplays, loadingIcon;
    Platform::Ref<Platform::GameObject> leftTopEdge, rightTopEdge;
    std::vector<Platform::Ref<Platform::Image>> lightRecolorTargets, darkRecolorTargets;
    Platform::Color featureReplayLightColor{0.62f, 0.42f, 0.72f, 1}, featureReplayDarkColor{0.26f, 0.14f, 0.32f, 1};
    Platform::Color selfReplayLightColor{0.4f, 0.55f, 0.85f, 1}, selfReplayDarkColor{0.12f, 0.16f, 0.3f, 1};
    Platform::Ref<Platform::GameObject> shareReplayPopup;
    Platform::Ref<Platform::Image> shareReplayShade;   // the share popup's own image
    Platform::Ref<Platform::RectTransform> shareReplayBody;   // its first child
    Platform::Ref<Platform::InputField> replayShareMessage;
    Platform::Ref<Platform::Text> replayEmojiText;
    float tabScaleDuration = 0.3f, tabScaleX = 0.1f, tabScaleY = 0.1f, tabGlowDuration = 0.5f;
    Platform::Ref<Platform::RectTransform> featuredRect, replayRect;
    Platform::Ref<Platform::Image> featuredGlow, replayGlow;
    Platform::Color featuredGlowColor{1, 1, 1, 0}, replayGlowColor{1, 1, 1, 0};

    // ----- state -----
    std::vector<Platform::Ref<ReplayDisplayItem>> replayDisplayItems;
    Platform::Tween tabPunchTween, tabGlowTween;
    Platform::Sequence openSequence;
    PlayerModelCoordinator* pmc = nullptr;
    int32_t selectedReplayIndex = -1;

protected:
    void OnCreate() override;

private:
    void ClearItems();
    void SendHeaderRequest();
    void SelectTab(bool featured, bool animateTab);
    void ResetTabTweens();
    void PlayOpenTween();
    bool initialized_ = false;
};

}  // namespace Quarrystone::Drovn::Game
