#pragma once
// The clan information panel of the clan page: one clan's name, tag, description, badge,
// location, recruitment, score, required tier, auto-kick days and its members by victory points,
// each with a seven-day graph of one of four logs (or its weekly total). From it the player joins
// or applies to a clan, leaves their own, opens the settings (leaders and moderators), writes a
// clan message and opens a member's profile. Also the rank icon of the clan rows and the label of
// the locked clan page.
//
// The panel keeps the clan it shows after it hides: a newer record of the same clan still updates
// it; a record of another clan is ignored. Rebuilt rows take the panel's current graph and total
// choices, so the filter buttons and the rows never disagree.
//
// A leave or a message goes through the clan chat: what claims it was sent (the "MessageSent"
// popup, the emptied hub and the forgotten board place of a leave) happens only when the chat
// took it; otherwise the form keeps its text.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/tween/tween.h"
#include "platform/ui/graphic.h"
#include "platform/ui/widgets.h"
#include "presentation/clan_social.h"
#include "rules/clan.h"
#include "rules/player.h"
#include "ui/toolkit/virtual_list_scroller.h"

namespace Quarrystone::Drovn::Game {

class PlayerModelCoordinator;

// Which of a member's four daily logs the rows draw.
enum class MemberGraph : int32_t { Battles = 0, Donations = 1, Runes = 2, ClanChest = 3 };

// A localized text of the clan panels: the table's, else placeholder English, else the key.
std::string ClanInfoText(Platform::Engine& engine, std::string_view key);

// ----- the rules of the panel, as values -----

// The seven days of a member's log of one kind, aged to `now` (index 0 today); seven zeros
// without a log. `hasData`: the member has a log and its seven days sum above 0.
struct MemberLogShape {
    std::array<int32_t, 7> days{};
    int32_t max = 0;
    int64_t total = 0;
    bool hasData = false;
};
MemberLogShape MemberLogOf(const SharedDataDefinitions::PlayerProfile& member, MemberGraph graph,
                           DateTime now);

// The record's members by victory points, most first; equal points keep the record's order.
std::vector<const SharedDataDefinitions::PlayerProfile*> MembersByVictoryPoints(
    const SharedDataDefinitions::ClanInfoPayload& record);

// The member's rank in the clan; a profile missing from the rank map counts as a plain Member.
SharedDataDefinitions::ClanRank RankIn(const SharedDataDefinitions::Clan& clan, const std::optional<std::string>& profileId,
                                       bool* found = nullptr);

// What the join/leave buttons do, checked in this order.
enum class JoinStep { Leave, Nothing, Full, Closed, Tier, Level, JoinInvited, JoinPublic, Apply };
JoinStep JoinDecision(const SharedDataDefinitions::Player* player, const SharedDataDefinitions::ClanInfoPayload& record);

// The localization key of the clan's location: "_International", else "{type}_{code}".
std::string ClanLocationKey(const SharedDataDefinitions::Clan& clan);

// The weekly donations a member row shows: 0 once the server clock is past the weekly reset.
int32_t ShownWeeklyDonations(const SharedDataDefinitions::PlayerProfile& member, DateTime now);

// Whether the record lists the member among its online ids.
bool IsOnline(const SharedDataDefinitions::ClanInfoPayload* record, const SharedDataDefinitions::PlayerProfile& member);

// A member row's press: the menu's profile popup on the member, and its clan buttons when the
// row's clan is the player's and the player leads or moderates it.
void OpenMemberProfile(Platform::Engine& engine, const SharedDataDefinitions::PlayerProfile& member,
                       const SharedDataDefinitions::ClanInfoPayload* record, PlayerModelCoordinator* coordinator);

// ----- the rank icon and the locked label -----

class ClanRankInfoUI final : public Platform::Component {
public:
    Platform::Ref<Platform::Image> rankIcon;
    SharedDataDefinitions::ClanRank rank = SharedDataDefinitions::ClanRank::Member;

    // The rank's sprite, white: fully transparent for a plain Member, opaque otherwise.
    void Initialize(SharedDataDefinitions::ClanRank shownRank);
    // The rank's name as floating text.
    void OnPress();

protected:
    void VisitRefs(Platform::RefVisitor& visit) override { visit(rankIcon); }
};

class LockedClanLabel final : public Platform::Component {
public:
    Platform::Ref<Platform::Text> label;
    // "UnlockClans" with the display level at which the clan page opens.
    void RefreshUI();

protected:
    void OnStart() override { RefreshUI(); }
    void VisitRefs(Platform::RefVisitor& visit) override { visit(label); }
};

// ----- the member rows -----

class ClanMemberEntry final : public VirtualEntryData {
public:
    SharedDataDefinitions::ClanRank Rank = SharedDataDefinitions::ClanRank::Member;
    SharedDataDefinitions::PlayerProfile Member;
    std::shared_ptr<const SharedDataDefinitions::ClanInfoPayload> ClanInfo;
    PlayerModelCoordinator* Pmc = nullptr;
    int32_t Index = 0;   // from 1
    MemberGraph GraphType = MemberGraph::Battles;
    bool IsWeeklyTotal = false;
};

class ClanMemberEntryUI final : public VirtualListEntry {
public:
    Platform::Ref<Platform::Text> memberName, levelText, weeklyDonationsText, victoryPointsText, indexText, onlineText,
        maxText;
    Platform::Ref<ClanRankInfoUI> rankIcon;
    Platform::Ref<Platform::Image> indexIcon, bg;
    Platform::Ref<Platform::GameObject> sevenDayLogContainer;
    std::vector<Platform::Ref<Platform::Slider>> dailyLog;   // seven, index 0 today
    Platform::Color onlineColor{0.3f, 0.85f, 0.35f, 1}, offlineColor{0.45f, 0.45f, 0.5f, 1};
    std::array<Platform::Color, 2> bgColor{};
    float memberRankOffset = 84, nonmemberRankOffset = 131;

    std::shared_ptr<ClanMemberEntry> entry;

    void SetupItemData(std::shared_ptr<VirtualEntryData> record) override;
    // The member's profile; the clan buttons too for a leader or moderator of the row's clan.
    void OnPress();

protected:
    void VisitRefs(Platform::RefVisitor& visit) override;
};

// ----- the panel -----

class ClanInfoScreen final : public ClanInfoUI {
public:
    // ----- ClanInfoUI -----
    void Show(PlayerModelCoordinator* coordinator, const SharedDataDefinitions::ClanInfoPayload& clanInfoPayload) override;
    void RefreshUI(const SharedDataDefinitions::ClanInfoPayload& clanInfoPayload) override;
    void Hide() override;
    void ShowInfoButtons(bool show) override;
    void ShowMessageUI(std::string_view targetPlayerId) override;

    // ----- buttons -----
    void OnChangeGraphPress(int32_t id);
    void OnWeeklyTogglePress();
    void OnShowMorePress();
    void OnClanJoinLeavePress();
    void OnClanOptionsPress();
    void OnBrowseClansPress();
    void OnReturnPress() { Hide(); }
    void OnMessagePress() { ShowMessageUI(""); }
    void SendMessage();
    void HideMessageUI();
    void ValueChanged(const std::string& text);

    // ----- state -----
    MemberGraph currentGraphType = MemberGraph::Battles;
    bool ShowWeeklyTotal = false;
    Platform::Ref<PlayerModelCoordinator> pmc;
    std::shared_ptr<const SharedDataDefinitions::ClanInfoPayload> clanInfo;
    std::string messageTargetId;
    std::shared_ptr<VirtualListScroller::EntryList> memberData = std::make_shared<VirtualListScroller::EntryList>();
    Platform::Sequence openSequence;
    Platform::Tween messageOpenTween;

    // ----- set in the template -----
    Platform::Ref<VirtualListScroller> list;
    std::vector<Platform::Ref<Platform::Image>> filterButtons;   // four, in MemberGraph order
    std::string selectedFilterSprite, unselectedFilterSprite;
    Platform::Color selectedFilterColor{1, 1, 1, 1}, unselectedFilterColor{0.5f, 0.5f, 0.5f, 1};
    Platform::Ref<Platform::Text> clanName, clanDescription, clanCodeText, clanLocation, clanTypeText, clanScore,
        membersOnline, autoKick, autoKickLabel, requiredTier, showMoreLabel, weeklyTotalLabel;
    Platform::Ref<Platform::Image> icon, background, border;
    Platform::Ref<Platform::GameObject> messageButton, settingsButton, joinButton, leaveButton, infoButtons;
    Platform::Ref<Platform::GameObject> messageUI, configContainer;
    Platform::Ref<Platform::InputField> messageContent;
    Platform::Ref<Platform::Text> messageEmoji;
    Platform::Ref<Platform::RectTransform> messageScaleRect, mainContentContainer;
    Platform::Ref<Platform::Image> backgroundFade;
    float fadeTo = 0.55f, fadeSeconds = 0.5f, scaleFrom = 0.85f, scaleSeconds = 0.25f;

protected:
    // Rows built while the list had no layout yet (the panel just opened) are shown once it has.
    void OnFrame() override;
    void VisitRefs(Platform::RefVisitor& visit) override;

private:
    const SharedDataDefinitions::Player* Player() const;
    bool ShowsOwnClan() const;
    void RebuildMembers();
    void SetRowChoices();
    void Join(bool apply);
    void Leave();
    void ShowPopup(std::string_view body, std::string_view title);
};

}  // namespace Quarrystone::Drovn::Game
