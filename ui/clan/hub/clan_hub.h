#pragma once
// The clan hub: the clan member's panel of the clan page. One scrolling list shows every clan
// message as a row of its kind (clan_entries.h), history at the top and live messages appended at
// the bottom; each kind is also kept in its own list, in display order, and every entry in the
// merged list `messageData`, which the list shows once it is built.
//
// Until a heartbeat arrives the list is not built: entries are collected (no animation, no unread
// count) and the first heartbeat shows them all. Afterwards a new entry shows at once, live ones
// scrolled to and animated in; while another page of the menu is shown each one counts as unread.
// Pulling the top of the list down by more than 200 units asks the chat server for older messages
// (at most 750 ids held); they arrive marked historical, go to the front, and the next heartbeat
// rebuilds the list keeping the view where the old top was.
//
// Every kind's duplicate check and the held ids have a hash set beside their lists, so that a
// history burst or a flood costs time linear in its length.
//
// The chat box: its button opens it with the input focused and the keyboard up (the window's text
// input; Return sends, Escape closes and marks `inputFieldCanceled` until the next frame). The
// text goes to the chat server and comes back as a chat message like any other. A text that cannot
// be sent (the chat is not connected) stays in the input.

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/text/date_format.h"
#include "platform/tween/tween.h"
#include "platform/ui/events.h"
#include "platform/ui/canvas.h"
#include "platform/ui/layout.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/widgets.h"
#include "presentation/clan_social.h"
#include "rules/clan.h"
#include "rules/player.h"
#include "ui/clan/donations/donation_request_row.h"
#include "ui/clan/donations/donation_selection.h"
#include "ui/clan/lines/clan_entries.h"
#include "ui/clan/lines/clan_lines.h"
#include "ui/toolkit/tween_behaviours.h"
#include "ui/toolkit/virtual_list_scroller.h"

namespace Quarrystone::Drovn::Game {

class PlayerModelCoordinator;

// The clan chest period's rules as the hub's banner reads them, "now" on the server clock (the
// clan chest screen's rules, ui/clan/chest, on the one clan record).
// The player may open the chest: it is ready, not yet opened in this period, and the player joined
// before the period began.
bool ClanChestCollectable(const SharedDataDefinitions::Clan& clan, const SharedDataDefinitions::Player& player,
                          const SharedDataDefinitions::ClanRuleset& rules, DateTime now);
// The clan takes part in the period: it is the player's, founded before the period began.
bool ClanTakesPartInChestPeriod(const SharedDataDefinitions::Clan& clan, const SharedDataDefinitions::Player& player);
// The banner's progress: "{shields}/{of}" and the slider's value; at the last level the last
// step's shields on both sides and a full slider; a step of 0 shields leaves the slider at 0.
struct ClanChestBannerView {
    std::string shields;
    float slider = 0;
    std::string level;   // "{display level}/{levels}"
    int32_t infoTier = 0;   // the next level's tier for the contents popup, at least 0
};
// Rules without levels give the shields alone, an empty slider and "0/0" levels.
ClanChestBannerView ClanChestProgressFor(const SharedDataDefinitions::ClanRuleset& rules, int32_t totalShields);

// Class-wide: the clan's leaderboard rank has changed since the application started.
struct ClanHubRankSession {
    bool rankChangedThisSession = false;
};

// The ids of the messages handled since the list was last cleared, in display order, with a set
// for look-ups. Class-wide: other screens read it.
struct ClanReceivedIds {
    std::deque<std::string> ids;
    std::unordered_set<std::string> known;
    bool Has(const std::string& id) const { return known.contains(id); }
    void Add(const std::string& id, bool atFront);
    void Clear();
    std::string First() const { return ids.empty() ? std::string() : ids.front(); }
};

// Class-wide: the hub has switched the server-bound buttons off for a donation on its way.
struct ClanHubServerButtons {
    bool disabled = false;
};

// The on-screen keyboard of the chat: the window's text input, done with Return, cancelled with
// Escape (scripted headless by the same keys).
struct ChatKeyboard {
    std::string text;
    bool done = false;
    bool canceled = false;
};

class ClanHub final : public ClanHubUI {
public:
    static constexpr int32_t maxMessageHistory = 750;
    static constexpr float loadHistoryDragHeight = 200;
    static constexpr float emptyDonationRequestHeight = 180;
    static constexpr int32_t ClanPage = 3;
    static constexpr int32_t MAX_COMPLETE_DONATIONS = 3;

    static ClanReceivedIds& recievedMessageIds(Platform::Engine& engine) { return engine.Statics<ClanReceivedIds>(); }
    static bool& serverButtonsDisabled(Platform::Engine& engine) { return engine.Statics<ClanHubServerButtons>().disabled; }

    // ----- ClanHubUI -----
    void SetReadyForMessages(bool isReady) override;
    void ClearOldMessages() override;
    void Show() override;
    void Hide() override;
    void RefreshRemainingDonations() override;
    void UpdateOnlineLabel(const SharedDataDefinitions::ClanInfoPayload& clanInfo) override;
    void ClanMessageReceived(const Message& message) override;
    void ClanReplayMessageReceived(const Message& message) override;
    void DonationSentMessageReceived(const Message& message) override;
    void ClanActivityMessageReceived(const Message& message) override;
    void JoinFriendlyBattleReceived(const Message& message) override;
    void ClanRuneUpgradeMessageReceived(const Message& message) override;
    void OnFriendlyBattleCancel() override;
    void AnimateDonationRewards(const std::vector<SharedDataDefinitions::ProcessedAction>& processedActions) override;
    void AnimateDonationReward(std::string_view donationRequestID, int32_t goldReward, int32_t xpReward) override;
    void SetDonateButtonInteractability(bool isInteractable) override;
    bool RemoveDonationMessage(std::string_view id) override;
    void RefreshLeaderboardInfo(int32_t rank) override;
    void DisableLeaderboardDisplay() override;
    void RefreshInfo(const SharedDataDefinitions::ClanInfoPayload& payload) override;
    void RefreshClanBanner() override;
    void AnimateClanTab() override;

    // ----- the header's buttons and the clan chest banner -----
    void OnClanChestTogglePress();
    void OnClanBannerPress();
    void OnClanChestInfoPress();
    void OnClanChestPress();
    void OnBrowseClick();
    void OnShowMoreButtonClick();

    // ----- the player's friendly battle challenge -----
    void OnFriendlyBattleButtonPress();
    void OnChallengePopupCancelPress();
    void OnChallengePopupSendPress();
    void OnFriendlyBattleCancelPress();
    void StartFriendlyBattleRequest();
    void SetFriendlyBattleButtonsGreyscale(bool isGreyscale);

    // ----- card requests (clan_hub_donations.cpp) -----
    void EnablePlayersPreviousDonation(const std::string& playerId);
    // The request button: the picker, or the wait still to go.
    void OnDonateCardsPress();

    // ----- the chat box -----
    void OnChatButtonPress();
    void OnChatAcceptPressDown();
    void OnChatAcceptPressUp();
    void ValueChanged(const std::string& text);
    void SendClanMessage();
    void ResetChatCanvas();

    // ----- set in the template -----
    Platform::Ref<VirtualListScroller> list;
    Platform::Ref<Platform::GameObject> chatView, loadingImage, chatBox;
    Platform::Ref<Platform::ScrollRect> chatScroll;
    Platform::Ref<Platform::Text> messageEmoji;
    Platform::Ref<Platform::GameObject> openChatButton, requestButton, friendlyBattleButton;
    std::vector<Platform::Prefab> chatRowTemplates;   // own text, member text: for measuring
    Platform::Ref<DonationSelectionUI> donationSelectionUI;   // the page's card request picker
    Platform::Ref<Platform::Image> donateButtonImage, donateButtonIcon;
    Platform::Ref<UIBouncer> donateIconBouncer;
    Platform::Ref<UIScaler> donateIconScaler;
    float notificationDelay = 1;
    float messageTweenDuration = 0.25f;
    Platform::Ease messageEase = Platform::Ease::OutCubic;
    float clanActivityEntryHeight = 0, donationRequestEntryHeight = 0, clanReplayEntryHeight = 0,
          friendlyBattleEntryHeight = 0, runeUpgradeEntryHeight = 0;
    float timestampRefreshSeconds = 60;

    // ----- the header, the waiting banner, the challenge popup and the clan chest banner -----
    Platform::Ref<Platform::Image> clanIcon, clanBorder, clanBackground, buttonBackground, clanChestButton,
        clanChestButtonForeground;
    Platform::Ref<Platform::Text> clanNameLabel;
    Platform::Ref<Platform::InputField> battleChallengeText;
    Platform::Ref<Platform::Text> clanScoreLabel, onlineMembersLabel, friendlyBannerMembersLabel, clanRank, rankDiff;
    Platform::Ref<Platform::GameObject> headerContainer, friendlyBattleBanner, cancelBattleButton, friendlyBattlePopup;
    Platform::Ref<Platform::GameObject> clanChestBanner, clanChestInfoIcon, clanChestInfoIcon2;
    Platform::Ref<Platform::GameObject> rankContainer, rankDiffContainer, rankUpArrow, rankDownArrow;
    Platform::Ref<Platform::CanvasGroup> chatBoxCanvasGroup, clanChestBannerGroup;
    Platform::Ref<Platform::LayoutElement> footerSpacerLayout, clanChestBannerLayout;
    Platform::Ref<Platform::Slider> currentShieldSlider;
    Platform::Ref<Platform::Image> sliderBackground;
    Platform::Ref<Platform::Text> currentShieldProgress, currentChestLevel, countdownLabel, openNowLabel,
        clanChestToggleLabel;
    std::string collectSprite, inProgressSprite;
    Platform::Color collectColor{}, inProgressColor{};
    Platform::Color buttonHideColor{}, buttonForegroundHideColor{}, buttonShowColor{}, buttonForegroundShowColor{};
    Platform::Color rankUpColor{}, rankDownColor{};
    Platform::Ref<UIScaler> chestScaler;
    Platform::Ref<UIBouncer> chestBouncer;
    float heightOffset = -82;
    float footerButtonsAspectRatio = 6.07f;
    float bannerTweenDuration = 0.25f;
    Platform::Ease bannerTweenEase = Platform::Ease::InOutBounce;
    float bannerHeight = 174;
    float tabScaleDuration = 0.3f, tabScaleX = 0.2f, tabScaleY = 0.2f, tabGlowDuration = 0.5f;
    Platform::Ref<Platform::RectTransform> clanTabRect;
    Platform::Ref<Platform::Image> clanTabGlow;
    Platform::Color clanTabGlowColor{};

    // ----- state -----
    using EntryPtr = std::shared_ptr<ClanEntryData>;
    std::deque<EntryPtr> chatMessageData, clanActivityData, donationRequestData, replayData, friendlyBattleData,
        runeUpgradeData;
    std::shared_ptr<VirtualListScroller::EntryList> messageData = std::make_shared<VirtualListScroller::EntryList>();
    // The merged list with every collected entry in its place (entries collected at the front
    // wait beside it, so that a history burst costs linear time).
    const std::shared_ptr<VirtualListScroller::EntryList>& MergedData();
    std::vector<std::pair<std::shared_ptr<ChatMessageEntryData>, Platform::Ref<ClanMessageUI>>> renderQueue;
    float oldContentHeight = 0;
    std::string lastOldestMessageId;
    std::optional<Message> loadedChallengeMessage;
    bool showClanBannerPressed = false, hideClanBannerPressed = false;
    std::optional<SharedDataDefinitions::ClanInfoPayload> currentInfo;
    bool chestCurrent = false;
    Platform::Tween tabPunchTween, tabGlowTween;
    Platform::Sequence openSequence;
    static bool& rankChangedThisSession(Platform::Engine& engine) {
        return engine.Statics<ClanHubRankSession>().rankChangedThisSession;
    }
    bool chatAcceptPressed = false;
    std::optional<ChatKeyboard> currentMobileKeyboard;
    // Card requests: the clan change wait's start, the notice due when the request button is
    // usable again, and the donations to the player's own request still to announce (the notice
    // due at `notificationSendTime`, real seconds since start-up; 0: none).
    Platform::UtcTime clanChangeTime = Platform::MinDate();
    bool sendNotificationOnDonateAvailable = false;
    int32_t pendingReceivedDonations = 0;
    float notificationSendTime = 0;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;
    void VisitRefs(Platform::RefVisitor& visit) override;

private:
    enum class Kind { Chat, Activity, Donation, Replay, FriendlyBattle, RuneUpgrade };
    struct KindIds {
        std::unordered_set<std::string> ids;
        std::unordered_set<std::string> replayIds;   // the shared battles' ids
    };

    PlayerModelCoordinator* Pmc() const;
    bool IsOwn(const Message& message) const;
    std::deque<EntryPtr>& ListOf(Kind kind);
    KindIds& IdsOf(Kind kind);
    // The steps shared by every kind: insert, then show now or collect.
    void AddEntry(Kind kind, EntryPtr entry);
    void ScrollForLive(Kind kind, const ClanEntryData& entry);
    void TweenInClanMessage(const ClanEntryData& entry);
    void CountUnread();
    float MeasureChat(const std::shared_ptr<ChatMessageEntryData>& entry);
    Platform::Routine MeasuringPass();
    Platform::Routine TimestampRefresher();
    void RestartRoutines();
    // At most three completed requests shown, the newest by date; then a redraw.
    void RefreshDonationState();
    // Card requests (clan_hub_donations.cpp).
    Platform::Routine DonationReceivedNotice(int32_t cardId);
    void UpdateDonateButton();
    void ReadClanChangeTime();
    void NoteShownClan();
    float RealSeconds() const;
    void HandleChatKeys();
    void LoadHistoryIfPulled();
    void ShowFloatingText(std::string_view key);
    // The header, the banner and the challenge (clan_hub_header.cpp).
    const SharedDataDefinitions::ClanRuleset* ClanRules() const;
    bool PlayerCanCollect() const;
    void ShowClanBanner();
    void CloseClanChestBanner();
    void SetClanChestButtonState(bool hidden);
    void SizeFooterSpacer();
    Platform::Routine ChestCountdown();
    Platform::Routine ClanTabAnimation();
    void VisitHeaderRefs(Platform::RefVisitor& visit);
    Platform::RectTransform* Content() const;
    float ViewportHeight() const;
    void MoveContentY(float by);

    KindIds chatIds_, activityIds_, donationIds_, replayIds_, friendlyIds_, runeIds_;
    std::vector<EntryPtr> collectedFront_;   // historical entries still to go in front, the last first
    bool chatAcceptLatched_ = false;   // a press since the last frame, however short
    std::vector<Platform::Tween> tweens_;
    double liveMoveUntil_ = 0;   // unscaled time until which the last live row moves the content
    std::vector<Platform::Tween> bannerTweens_;
};

// A held press on the chat's send button (its pointer down and up).
class ChatSendButton final : public Platform::Component, public Platform::IPointerDownHandler,
                             public Platform::IPointerUpHandler {
public:
    Platform::Ref<ClanHub> hub;
    void OnPointerDown(Platform::PointerEventData&) override {
        if (hub) hub->OnChatAcceptPressDown();
    }
    void OnPointerUp(Platform::PointerEventData&) override {
        if (hub) hub->OnChatAcceptPressUp();
    }

protected:
    void VisitRefs(Platform::RefVisitor& visit) override { visit(hub); }
};

}  // namespace Quarrystone::Drovn::Game
