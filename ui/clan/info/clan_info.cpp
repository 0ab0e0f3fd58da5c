/*
 * Fills and drives the clan panel: a clan's details, its member rows and the join, leave, settings
 * and message buttons. Show stores the coordinator and a shared copy of the payload, and RefreshUI
 * then writes the labels, rebuilds the rows and picks the buttons. Each row record carries that
 * payload, a copy of its member and the current graph choices, so a row can be bound again without
 * asking the panel. Filter and total presses change those records in place and ask the list to
 * redraw. Joining is settled by JoinDecision at the moment of the press, while leaving and
 * messaging go through the coordinator's SendClanMessage and change local state after it accepts.
 */
#include "ui/clan/info/clan_info.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <numeric>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/text/localization.h"
#include "platform/text/number_format.h"
#include "platform/ui/rect_transform.h"
#include "presentation/main_menu.h"
#include "rules/client_time.h"
#include "rules/json/record.h"
#include "rules/shared_constants.h"
#include "server/clan_requests.h"
#include "ui/clan/lines/clan_lines.h"
#include "ui/toolkit/info_popup.h"
#include "ui/toolkit/member_tween.h"
#include "ui/toolkit/sprite_manager.h"
#include "ui/toolkit/timeline.h"
#include "ui/toolkit/ui_string_utils.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;

namespace {

// Placeholder English while the localization table has none of these.
const std::map<std::string, std::string, std::less<>>& InfoPlaceholderTexts() {
    // Built once on first use. The transparent comparator lets ClanInfoText look up a string_view
    // without making a string, and the numbered braces are filled later by ClanFill.
    static const std::map<std::string, std::string, std::less<>> texts = {
        {"_International", "International"},
        {"Recruitment0", "Open"},
        {"Recruitment1", "Invite only"},
        {"Recruitment2", "Closed"},
        {"More", "More"},
        {"Less", "Less"},
        {"ShowTotal", "Show total"},
        {"ShowGraphs", "Show graphs"},
        {"WeeklyTotal", "Week: {0}"},
        {"LastLogin", "Seen {0} ago"},
        {"ClanLeaveTitle", "Leave the clan?"},
        {"No", "No"},
        {"Yes", "Yes"},
        {"ClanJoinFullWarning", "This clan is full"},
        {"ClanJoinClosedWarning", "This clan is closed"},
        {"ClanJoinTierWarning", "Your tier is too low for this clan"},
        {"ClanJoinLevelWarning", "Clans open at level {0}"},
        {"ClanApplicationInfo", "The clan's leaders decide on your application."},
        {"ClanApplicationTitle", "Apply"},
        {"ClanApplicationConfirmation", "Your application was sent."},
        {"MessageEmptyContents", "Write something first."},
        {"MessageEmptyHeader", "Empty message"},
        {"MessageTitle", "{0} {1} writes"},
        {"MessageSent", "Message sent"},
        {"UnlockClans", "Clans unlock at level {0}"},
        {"PreviousResults", "Shields this week"},
        {"TotalShieldProgress", "Total: {0}"},
        {"ClanChest", "Clan chest"},
        {"OpenNow", "Open now!"},
        {"EndsIn", "Ends in {0}"},
        {"StartsIn", "Starts in {0}"},
    };
    return texts;
}

// Null when any link on the way to the menu is absent, so callers have to test the result.
MainMenuUI* InfoMenu(Platform::Engine& engine) {
    GameMaster* master = GameMaster::instance(engine);
    return master && master->pmc ? master->pmc->mainMenu.get() : nullptr;
}

void InfoFloatingText(Platform::Engine& engine, const std::string& text) {
    if (MainMenuUI* menu = InfoMenu(engine)) menu->ShowFloatingText(text, Platform::Color{1, 1, 1, 1});
}

// Skips a null label and a text that is already shown, so repeated refreshes don't set the same
// text again.
void InfoWrite(const Platform::Ref<Platform::Text>& label, std::string_view text) {
    if (label && label->text() != text) label->SetText(text);
}

// Compares with the object's own flag, not with its state in the hierarchy, so a child of a hidden
// panel still gets its flag set.
void InfoSetActive(const Platform::Ref<Platform::GameObject>& object, bool active) {
    if (object && object->ActiveSelf() != active) object->SetActive(active);
}

// Returns a reference either to the caller's string or to one shared empty string, so the optional
// passed in must outlive the use of the result.
const std::string& InfoOr(const std::optional<std::string>& text) {
    static const std::string empty;
    return text ? *text : empty;
}

std::string N0(int64_t value) { return Platform::FormatNumber(value, "N0"); }

DateTime InfoNow(Platform::Engine& engine) {
    GameMaster* master = GameMaster::instance(engine);
    return master ? ToDateTime(master->ClientTimeUTC()) : DateTime();
}

// The result points into the log passed in and must not outlive it. Battles leaves the switch and
// shares the final return, which also serves a value that matches no case.
const std::optional<std::vector<int32_t>>& LogArray(const SDD::SevenDayLog& log, MemberGraph graph) {
    switch (graph) {
    case MemberGraph::Donations: return log.Donations;
    case MemberGraph::Runes: return log.RuneDonations;
    case MemberGraph::ClanChest: return log.ClanChestContributions;
    case MemberGraph::Battles: break;
    }
    return log.Battles;
}

// Empty text counts as blank, because all_of is true for an empty range. The unsigned char
// parameter matters: isspace is undefined for negative values, which bytes of non-ASCII text can
// give where char is signed.
bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

}  // namespace

// Tries three sources in order: the localization table, the placeholders above, then ClanText. An
// empty string from the table counts as missing, so a translation added there takes over from its
// placeholder with no change here.
std::string ClanInfoText(Platform::Engine& engine, std::string_view key) {
    const std::string& text = Platform::Localization::Of(engine).Get(key);
    if (!text.empty()) return text;
    const auto& placeholders = InfoPlaceholderTexts();
    if (const auto found = placeholders.find(key); found != placeholders.end()) return found->second;
    return ClanText(engine, key);
}

// Turns one member's log into what a row draws. A member with no log, or with no array for this
// graph, gets the default shape. Days of 2, 0 and 5 with the rest at zero give a max of 5, a total
// of 7 and hasData true.
MemberLogShape MemberLogOf(const SDD::PlayerProfile& member, MemberGraph graph, DateTime now) {
    MemberLogShape shape;
    if (!member.WeeklyLog) return shape;
    // Works on a copy, so whatever UpdateLogOffset changes stays out of the member record, which
    // the caller passed as const.
    SDD::SevenDayLog log = *member.WeeklyLog;
    log.UpdateLogOffset(now);
    const auto& days = LogArray(log, graph);
    if (!days || days->empty()) return shape;
    // Bounded by both sizes: a short log leaves the remaining days at their defaults, and entries
    // beyond the shape are ignored, also in the max and total below.
    for (size_t i = 0; i < shape.days.size() && i < days->size(); ++i) shape.days[i] = (*days)[i];
    shape.max = std::max(0, *std::max_element(shape.days.begin(), shape.days.end()));
    // The int64_t start value makes the sum run in 64 bits, so large daily counts can't overflow
    // int32_t.
    shape.total = std::accumulate(shape.days.begin(), shape.days.end(), int64_t{0});
    shape.hasData = shape.total > 0;
    return shape;
}

// The pointers refer to elements of record.members, so the record must stay alive and unchanged
// while they are used. The sort is stable: points of 300, 500 and 300 give the 500 first, then the
// two 300s in payload order, so ties don't swap places between refreshes.
std::vector<const SDD::PlayerProfile*> MembersByVictoryPoints(const SDD::ClanInfoPayload& record) {
    std::vector<const SDD::PlayerProfile*> members;
    if (!record.members) return members;
    members.reserve(record.members->size());
    for (const SDD::PlayerProfile& p : *record.members) members.push_back(&p);
    std::stable_sort(members.begin(), members.end(),
                     [](const SDD::PlayerProfile* a, const SDD::PlayerProfile* b) { return a->VictoryPoints > b->VictoryPoints; });
    return members;
}

// A missing member list, a missing id and an unlisted id all yield Member, the same value a listed
// ordinary member gets. Callers that must tell these apart pass found, which is cleared first and
// set just on a hit.
SDD::ClanRank RankIn(const SDD::Clan& clan, const std::optional<std::string>& profileId, bool* found) {
    if (found) *found = false;
    if (!clan.Members || !profileId) return SDD::ClanRank::Member;
    const auto it = clan.Members->find(*profileId);
    if (it == clan.Members->end()) return SDD::ClanRank::Member;
    if (found) *found = true;
    return it->second;
}

// The first matching rule wins, so the order decides which message the player sees. Being in a
// clan comes first, whichever clan is shown. An invitation is looked at after the full, closed,
// tier and level checks, so it spares the player the application but none of those limits.
JoinStep JoinDecision(const SDD::Player* player, const SDD::ClanInfoPayload& record) {
    if (player && player->ClanID && !player->ClanID->empty()) return JoinStep::Leave;
    if (!player || !record.clan) return JoinStep::Nothing;
    const SDD::Clan& clan = *record.clan;
    if (record.members && static_cast<int64_t>(record.members->size()) == SDD::SharedConstants::MaxClanSize)
        return JoinStep::Full;
    if (clan.Recruitment == SDD::ClanRecruitmentType::Closed) return JoinStep::Closed;
    // A player without progress counts as tier 0 and level 0. Both are compared as stored, while
    // the texts show them one higher: if MinClanPlayerLevel were 4, a stored level of 4 would pass
    // and the warning would name level 5.
    const int32_t tier = player->PlayerProgress ? player->PlayerProgress->Tier : 0;
    const int32_t level = player->PlayerProgress ? player->PlayerProgress->Level : 0;
    if (tier < clan.MinimumTier) return JoinStep::Tier;
    if (level < SDD::SharedConstants::MinClanPlayerLevel) return JoinStep::Level;
    if (clan.InvitedPlayers && player->PublicProfileID && clan.InvitedPlayers->contains(*player->PublicProfileID))
        return JoinStep::JoinInvited;
    if (clan.Recruitment == SDD::ClanRecruitmentType::Public) return JoinStep::JoinPublic;
    return JoinStep::Apply;
}

// Other location types build the key from the enum name, an underscore and the location. A type
// without a name or an absent location leaves its side of the underscore empty.
std::string ClanLocationKey(const SDD::Clan& clan) {
    if (clan.LocationType == SDD::ClanLocationType::International) return "_International";
    return std::string(Json::EnumName(clan.LocationType).value_or("")) + "_" + InfoOr(clan.Location);
}

// The stored count holds up to and including the tick of NextWeeklyStatReset. After that it
// belongs to a finished week, so the row shows 0 even if no newer record has arrived.
int32_t ShownWeeklyDonations(const SDD::PlayerProfile& member, DateTime now) {
    return now.Ticks() <= member.NextWeeklyStatReset.Ticks() ? member.WeeklyDonations : 0;
}

// Without a record, an online list or a member id the answer is false, so unknown is displayed as
// offline.
bool IsOnline(const SDD::ClanInfoPayload* record, const SDD::PlayerProfile& member) {
    if (!record || !record->onlineMemberIds || !member.PlayerProfileID) return false;
    const auto& ids = *record->onlineMemberIds;
    return std::find(ids.begin(), ids.end(), *member.PlayerProfileID) != ids.end();
}

// The profile is shown in every case where the menu has one. The clan buttons follow just when the
// record is the player's own clan and its rank list names the player as Leader or Moderator.
void OpenMemberProfile(Platform::Engine& engine, const SDD::PlayerProfile& member, const SDD::ClanInfoPayload* record,
                       PlayerModelCoordinator* coordinator) {
    MainMenuUI* menu = InfoMenu(engine);
    if (!menu || !menu->playerProfileUI) return;
    menu->playerProfileUI->Show(member);
    const SDD::Player* player = coordinator ? coordinator->player.get() : nullptr;
    if (!player || !player->ClanID || player->ClanID->empty() || !record || !record->clan) return;
    const SDD::Clan& clan = *record->clan;
    // ClanID was found present and non-empty above, so two absent ids can't pass as the same clan
    // here.
    if (clan.id != player->ClanID) return;
    bool found = false;
    const SDD::ClanRank own = RankIn(clan, player->PublicProfileID, &found);
    if (found && (own == SDD::ClanRank::Leader || own == SDD::ClanRank::Moderator))
        menu->playerProfileUI->ShowClanButtons(coordinator);
}

// ---------------------------------------------------------------------------------------------
// The rank icon and the locked label

void ClanRankInfoUI::Initialize(SDD::ClanRank shownRank) {
    // Keeps the rank as given, since OnPress builds its text key from it. The clamp to 0..3
    // applies to the sprite index alone, and the size test covers a shorter icon list.
    rank = shownRank;
    if (!rankIcon) return;
    const auto index = static_cast<size_t>(std::clamp(static_cast<int32_t>(rank), 0, 3));
    if (const SpriteManager* sprites = SpriteManager::instance(engine()); sprites && index < sprites->rankIcons.size())
        rankIcon->sprite = sprites->rankIcons[index];
    // An ordinary member's icon is made transparent rather than deactivated.
    rankIcon->color = Platform::Color{1, 1, 1, rank == SDD::ClanRank::Member ? 0.0f : 1.0f};
}

void ClanRankInfoUI::OnPress() {
    InfoFloatingText(engine(), ClanInfoText(engine(), "ClanRank" + std::to_string(static_cast<int32_t>(rank))));
}

// Adds one because levels are stored from zero and shown from one, as in the panel's level
// warning.
void LockedClanLabel::RefreshUI() {
    InfoWrite(label, ClanFill(ClanInfoText(engine(), "UnlockClans"),
                              {N0(SDD::SharedConstants::MinClanPlayerLevel + 1)}));
}

// ---------------------------------------------------------------------------------------------
// Member rows

void ClanMemberEntryUI::SetupItemData(std::shared_ptr<VirtualEntryData> record) {
    // A record of another type leaves the row as it was; the cast comes before the base call so
    // that nothing is bound halfway.
    auto bound = std::dynamic_pointer_cast<ClanMemberEntry>(record);
    if (!bound) return;
    VirtualListEntry::SetupItemData(record);
    entry = bound;
    Platform::Engine& eng = engine();
    const SDD::PlayerProfile& m = bound->Member;
    const DateTime now = InfoNow(eng);

    InfoWrite(memberName, InfoOr(m.DisplayName));
    if (rankIcon) rankIcon->Initialize(bound->Rank);
    // Moves just the x position, since a row without a visible rank icon uses a different offset.
    // The y value is read back and kept.
    if (memberName) {
        Platform::RectTransform& rect = Platform::RectOf(memberName->object());
        const float x = bound->Rank == SDD::ClanRank::Member ? memberRankOffset : nonmemberRankOffset;
        rect.SetAnchoredPosition({x, rect.anchoredPosition().y});
    }
    InfoWrite(levelText, N0(m.DisplayLevel()));
    InfoWrite(weeklyDonationsText, N0(ShownWeeklyDonations(m, now)));
    InfoWrite(victoryPointsText, N0(m.VictoryPoints));
    InfoWrite(indexText, N0(bound->Index));
    // Index starts at 1, so the first row takes bgColor[1], the second bgColor[0], and so on
    // alternately.
    if (bg) bg->color = bgColor[static_cast<size_t>(bound->Index % 2 == 0 ? 0 : 1)];
    if (indexIcon) indexIcon->color = IsOnline(bound->ClanInfo.get(), m) ? onlineColor : offlineColor;

    const MemberLogShape log = MemberLogOf(m, bound->GraphType, now);
    for (size_t i = 0; i < dailyLog.size() && i < log.days.size(); ++i) {
        if (!dailyLog[i]) continue;
        // The range is the member's own maximum, so bars compare the days within one row, not one
        // member with another. It is set before the value, so each value is applied against the
        // new range. SetValueWithoutNotify keeps this from being reported as a user's change.
        dailyLog[i]->SetRange(0, static_cast<float>(log.max));
        dailyLog[i]->SetValueWithoutNotify(static_cast<float>(log.days[i]));
    }
    InfoWrite(maxText, N0(log.max));
    // The text is written even when the graph will cover its place. A member with no activity for
    // the chosen graph falls through to the last login, also in total mode.
    if (bound->IsWeeklyTotal && log.total > 0) {
        InfoWrite(onlineText, ClanFill(ClanInfoText(eng, "WeeklyTotal"), {N0(log.total)}));
    } else {
        const Platform::UtcTicks since = ToUtcTime(now) - ToUtcTime(m.LastLogin);
        InfoWrite(onlineText, ClanFill(ClanInfoText(eng, "LastLogin"),
                                       {UIStringUtils::TimeStringForSeconds(Platform::Localization::Of(eng), since, true, false)}));
    }
    // These two are exact opposites, so a row shows either the status text or the graph. With
    // data, the toggle decides; without data, the text is shown in both modes.
    const bool showStatus = !log.hasData || bound->IsWeeklyTotal;
    const bool showGraph = log.hasData && !bound->IsWeeklyTotal;
    if (onlineText && onlineText->object().ActiveSelf() != showStatus) onlineText->object().SetActive(showStatus);
    InfoSetActive(sevenDayLogContainer, showGraph);
}

void ClanMemberEntryUI::OnPress() {
    if (entry) OpenMemberProfile(engine(), entry->Member, entry->ClanInfo.get(), entry->Pmc);
}

// Passes the row's references to the visitor after the base class has passed its own. A reference
// field added to the row has to be added here too, or the visitor won't see it.
void ClanMemberEntryUI::VisitRefs(Platform::RefVisitor& visit) {
    VirtualListEntry::VisitRefs(visit);
    for (auto* r : {&memberName, &levelText, &weeklyDonationsText, &victoryPointsText, &indexText, &onlineText, &maxText})
        visit(*r);
    visit(rankIcon);
    visit(indexIcon);
    visit(bg);
    visit(sevenDayLogContainer);
    for (auto& slider : dailyLog) visit(slider);
}

// ---------------------------------------------------------------------------------------------
// The panel

const SDD::Player* ClanInfoScreen::Player() const { return pmc ? pmc->player.get() : nullptr; }

// True just when the player has a non-empty clan id and the stored payload carries a clan with
// that id. SendMessage relies on this: a true result means clanInfo and its clan can be
// dereferenced.
bool ClanInfoScreen::ShowsOwnClan() const {
    const SDD::Player* player = Player();
    return player && player->ClanID && !player->ClanID->empty() && clanInfo && clanInfo->clan &&
           clanInfo->clan->id == player->ClanID;
}

// Opens the panel for one clan. The coordinator, the active state and the payload must be in place
// before RefreshUI runs: it needs the player, sets the own-clan buttons just on an active panel,
// and rejects a record whose clan differs from the stored one.
void ClanInfoScreen::Show(PlayerModelCoordinator* coordinator, const SDD::ClanInfoPayload& clanInfoPayload) {
    pmc = coordinator ? Platform::Ref<PlayerModelCoordinator>(*coordinator) : Platform::Ref<PlayerModelCoordinator>();
    object().SetActive(true);
    clanInfo = std::make_shared<const SDD::ClanInfoPayload>(clanInfoPayload);
    // The choices reset on every opening, before the rows are built with them.
    currentGraphType = MemberGraph::Battles;
    ShowWeeklyTotal = false;
    RefreshUI(*clanInfo);
    ShowInfoButtons(true);
    InfoSetActive(configContainer, false);
    InfoWrite(showMoreLabel, ClanInfoText(engine(), "More"));
    // Paints the filter buttons for the first graph and pushes the reset choices into the rows.
    OnChangeGraphPress(0);
    InfoWrite(weeklyTotalLabel, ClanInfoText(engine(), "ShowTotal"));

    // Stops the animation of an earlier opening, so two sequences don't drive the same alpha and
    // scale when Show is called again quickly.
    openSequence.Kill();
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    Toolkit::Timeline t{tweens};
    openSequence = t.sequence;
    if (backgroundFade) {
        backgroundFade->SetAlpha(0);
        t.Append(Toolkit::TweenAlpha(tweens, *backgroundFade, fadeTo, fadeSeconds).SetEase(Platform::Ease::OutQuint), "backgroundFade fades");
    }
    if (mainContentContainer) {
        mainContentContainer->transform().SetLocalScale(glm::vec3(scaleFrom));
        t.Join(Toolkit::TweenLocalScale(tweens, mainContentContainer->transform(), glm::vec3(1), scaleSeconds)
                              .SetEase(Platform::Ease::OutBack), "mainContentContainer scales");
    }
    openSequence.SetTarget(*this);
}

// Accepts a record just for the clan already on display, so a late answer about another clan can't
// replace it. Everything after the copy reads clanInfo, not the argument.
void ClanInfoScreen::RefreshUI(const SDD::ClanInfoPayload& record) {
    const SDD::Player* player = Player();
    if (!player || !clanInfo || !clanInfo->clan || !record.clan || record.clan->id != clanInfo->clan->id) return;
    // Show passes *clanInfo itself, and the address test avoids copying it again. A different
    // record gets a fresh shared copy instead of overwriting the old one, which rows still bound
    // to it keep alive.
    if (clanInfo.get() != &record) clanInfo = std::make_shared<const SDD::ClanInfoPayload>(record);
    Platform::Engine& eng = engine();
    const SDD::Clan& clan = *clanInfo->clan;

    InfoWrite(clanName, InfoOr(clan.Name));
    InfoWrite(clanDescription, InfoOr(clan.Description));
    InfoWrite(clanCodeText, InfoOr(clan.ClanTag));
    InfoWrite(clanLocation, ClanInfoText(eng, ClanLocationKey(clan)));
    InfoWrite(clanTypeText, ClanInfoText(eng, "Recruitment" + std::to_string(static_cast<int32_t>(clan.Recruitment))));
    InfoWrite(clanScore, N0(clan.Score));
    const int64_t memberCount = clanInfo->members ? static_cast<int64_t>(clanInfo->members->size()) : 0;
    InfoWrite(membersOnline, ClanFill("{0}/{1}", {std::to_string(clanInfo->onlineCount), std::to_string(memberCount)}));

    RebuildMembers();

    if (ShowsOwnClan()) {
        // While the panel is hidden, its own-clan buttons keep their last state; Show activates
        // the object first, so an opening sets them. The hub below is refreshed either way.
        if (object().ActiveInHierarchy()) {
            InfoSetActive(leaveButton, true);
            InfoSetActive(joinButton, false);
            bool found = false;
            const SDD::ClanRank own = RankIn(clan, player->PublicProfileID, &found);
            const bool manages = found && (own == SDD::ClanRank::Leader || own == SDD::ClanRank::Moderator);
            InfoSetActive(settingsButton, manages);
            InfoSetActive(messageButton, manages);
        }
        MainMenuUI* menu = pmc ? pmc->mainMenu.get() : nullptr;
        if (menu && menu->clanScreen && menu->clanScreen->clanHub) menu->clanScreen->clanHub->RefreshInfo(*clanInfo);
    } else {
        // A player who belongs to some other clan gets neither button: joining needs no clan at
        // all, and leaving is offered on the player's own clan.
        const bool clanless = !player->ClanID || player->ClanID->empty();
        InfoSetActive(joinButton, clanless);
        InfoSetActive(leaveButton, false);
        InfoSetActive(settingsButton, false);
        InfoSetActive(messageButton, false);
    }
    // A pending invitation from this clan in the inbox hides the join button. This must come after
    // the branches above, which may just have switched it on.
    if (player->Inbox && player->Inbox->entries) {
        for (const SDD::PlayerInboxEntry& e : *player->Inbox->entries)
            if (e.EntryType == SDD::InboxEntryType::ClanInvite && e.ClanID && e.ClanID == clan.id) {
                InfoSetActive(joinButton, false);
                break;
            }
    }
    if (SpriteManager* sprites = SpriteManager::instance(eng))
        sprites->SetClanArt(&clan, border.get(), background.get(), icon.get());
    // Tiers are stored from zero and shown from one, so a MinimumTier of 0 reads as 1.
    InfoWrite(requiredTier, N0(static_cast<int64_t>(clan.MinimumTier) + 1));
    // Zero days is shown as a dash rather than as a countdown of zero.
    InfoWrite(autoKick, clan.InactiveDaysAutoKick == 0
                            ? std::string("-")
                            : ClanFill(ClanInfoText(eng, "CountdownDays"), {N0(clan.InactiveDaysAutoKick)}));
}

// Replaces all row records from clanInfo, which must hold a clan. The list lets go of the old rows
// before the new ones are built. Ranks come from the clan's rank map and the other details from
// the member list, so a member missing from the map is logged and shown with the rank Member.
void ClanInfoScreen::RebuildMembers() {
    if (list) list->ClearContents();
    auto rows = std::make_shared<VirtualListScroller::EntryList>();
    const float height = list ? list->defaultEntryHeight : 0;
    int32_t index = 0;
    for (const SDD::PlayerProfile* member : MembersByVictoryPoints(*clanInfo)) {
        auto row = std::make_shared<ClanMemberEntry>();
        bool found = false;
        row->Rank = RankIn(*clanInfo->clan, member->PlayerProfileID, &found);
        if (!found)
            engine().log().Warning("ClanInfoUI: member " + InfoOr(member->PlayerProfileID) +
                                   " is not in the clan's rank list; shown as a member");
        row->Member = *member;
        row->ClanInfo = clanInfo;
        row->Pmc = pmc.get();
        // Counts from 1 in sorted order, so it serves both as the displayed place and as the
        // source of the row's background colour.
        row->Index = ++index;
        row->EntryHeight = height;
        row->GraphType = currentGraphType;
        row->IsWeeklyTotal = ShowWeeklyTotal;
        rows->push_back(std::move(row));
    }
    // Kept by the panel as well as given to the list, so SetRowChoices can reach the same records
    // later.
    memberData = rows;
    if (list) list->Initialize(memberData);
}

// Covers a list that was filled before its viewport had a height and so has no row objects yet. It
// asks for a redraw on each frame until rows exist, then the first tests make it a cheap no-op.
void ClanInfoScreen::OnFrame() {
    if (list && list->entryUIs.empty() && !memberData->empty() && list->ViewportHeight() > 0) list->ForceDisplayRefresh();
}

// Updates the existing records instead of rebuilding them, since neither choice affects the order
// or the ranks. On a hidden panel the records still change, but no redraw is requested.
void ClanInfoScreen::SetRowChoices() {
    for (const auto& record : *memberData)
        if (auto* row = dynamic_cast<ClanMemberEntry*>(record.get())) {
            row->GraphType = currentGraphType;
            row->IsWeeklyTotal = ShowWeeklyTotal;
        }
    if (list && object().ActiveInHierarchy()) list->ForceDisplayRefresh();
}

// Closes the message form too, but unlike HideMessageUI it leaves the typed text in place. The
// stored payload also stays.
void ClanInfoScreen::Hide() {
    if (list) list->ClearContents();
    object().SetActive(false);
    InfoSetActive(messageUI, false);
}

void ClanInfoScreen::ShowInfoButtons(bool show) { InfoSetActive(infoButtons, show); }

// The id is both the button's position and the graph's enum value, so the two orders must match.
// Ids outside 0..3 are dropped before the cast.
void ClanInfoScreen::OnChangeGraphPress(int32_t id) {
    if (id < 0 || id > 3) return;
    currentGraphType = static_cast<MemberGraph>(id);
    for (size_t i = 0; i < filterButtons.size(); ++i) {
        if (!filterButtons[i]) continue;
        const bool selected = static_cast<int32_t>(i) == id;
        filterButtons[i]->sprite = selected ? selectedFilterSprite : unselectedFilterSprite;
        filterButtons[i]->color = selected ? selectedFilterColor : unselectedFilterColor;
    }
    SetRowChoices();
}

void ClanInfoScreen::OnWeeklyTogglePress() {
    ShowWeeklyTotal = !ShowWeeklyTotal;
    // The label names what the next press will do: once totals are on, it offers the graphs.
    InfoWrite(weeklyTotalLabel, ClanInfoText(engine(), ShowWeeklyTotal ? "ShowGraphs" : "ShowTotal"));
    SetRowChoices();
}

void ClanInfoScreen::OnShowMorePress() {
    if (!configContainer) return;
    const bool open = !configContainer->ActiveSelf();
    configContainer->SetActive(open);
    InfoWrite(showMoreLabel, ClanInfoText(engine(), open ? "Less" : "More"));
}

// Both arguments are text keys, not finished texts. An empty body stays empty instead of being
// looked up.
void ClanInfoScreen::ShowPopup(std::string_view body, std::string_view title) {
    if (InfoPopupUI* popup = InfoPopupUI::instance(engine()))
        popup->ShowInfo(body.empty() ? std::string() : ClanInfoText(engine(), body), ClanInfoText(engine(), title));
}

// Works out the step afresh on each press, so it follows the current player and payload rather
// than the button's appearance. Leaving and applying wait for a popup's confirmation, the blocked
// cases show a floating text, and the two direct joins send at once.
void ClanInfoScreen::OnClanJoinLeavePress() {
    if (!clanInfo) return;
    Platform::Engine& eng = engine();
    const SDD::Player* player = Player();
    const JoinStep step = JoinDecision(player, *clanInfo);
    // Leave passes without a coordinator because this step just opens the popup; Leave() makes its
    // own check when confirmed.
    if (step != JoinStep::Leave && (!GameMaster::instance(eng) || !pmc)) return;
    InfoPopupUI* popup = InfoPopupUI::instance(eng);
    switch (step) {
    case JoinStep::Leave:
        if (popup)
            popup->ShowInfo("", ClanInfoText(eng, "ClanLeaveTitle"), false, {}, ClanInfoText(eng, "No"),
                            [this] { Leave(); }, ClanInfoText(eng, "Yes"));
        return;
    case JoinStep::Nothing: return;
    case JoinStep::Full: InfoFloatingText(eng, ClanInfoText(eng, "ClanJoinFullWarning")); return;
    case JoinStep::Closed: InfoFloatingText(eng, ClanInfoText(eng, "ClanJoinClosedWarning")); return;
    case JoinStep::Tier: InfoFloatingText(eng, ClanInfoText(eng, "ClanJoinTierWarning")); return;
    case JoinStep::Level:
        InfoFloatingText(eng, ClanFill(ClanInfoText(eng, "ClanJoinLevelWarning"),
                                       {N0(SDD::SharedConstants::MinClanPlayerLevel + 1)}));
        return;
    case JoinStep::JoinInvited:
    case JoinStep::JoinPublic: Join(false); return;
    case JoinStep::Apply:
        if (popup)
            popup->ShowInfo(ClanInfoText(eng, "ClanApplicationInfo"), ClanInfoText(eng, "ClanApplicationTitle"), false, {},
                            ClanInfoText(eng, "No"), [this] { Join(true); }, ClanInfoText(eng, "Yes"));
        return;
    }
}

// The same request, carrying the clan's id, goes out in both cases. The flag decides what the
// panel does next: an application hides the join button and shows a confirmation, while a direct
// join changes nothing here.
void ClanInfoScreen::Join(bool apply) {
    if (!clanInfo || !clanInfo->clan || !GameMaster::instance(engine())) return;
    std::make_shared<JoinClanWebRequest>(engine())->Send(InfoOr(clanInfo->clan->id));
    if (!apply) return;
    InfoSetActive(joinButton, false);
    ShowPopup("ClanApplicationConfirmation", "ClanApplicationTitle");
}

void ClanInfoScreen::Leave() {
    if (!pmc) return;
    // Prefers the coordinator's clan, then the one on display, then a blank message. The type is
    // set afterwards so that the blank one is also a leave message.
    SDD::ClanMessage message = pmc->playerClan ? pmc->playerClan->GenerateLeaveClanMessage()
                                               : (clanInfo && clanInfo->clan ? clanInfo->clan->GenerateLeaveClanMessage()
                                                                             : SDD::ClanMessage{});
    message.messageType = SDD::ClanMessageType::LeaveClan;
    // Nothing is forgotten for a leave the chat did not take.
    if (!pmc->SendClanMessage(message)) return;
    MainMenuUI* menu = pmc->mainMenu.get();
    if (menu && menu->clanScreen && menu->clanScreen->clanHub) menu->clanScreen->clanHub->ClearOldMessages();
    if (Platform::Preferences* prefs = GameMaster::Services(engine()).prefs) prefs->SetInt("ClanHubRank", -1);
}

void ClanInfoScreen::OnClanOptionsPress() {
    MainMenuUI* menu = pmc ? pmc->mainMenu.get() : nullptr;
    if (menu && menu->clanScreen) menu->clanScreen->ShowClanOptions();
}

void ClanInfoScreen::OnBrowseClansPress() {
    MainMenuUI* menu = pmc ? pmc->mainMenu.get() : nullptr;
    if (menu && menu->clanScreen) menu->clanScreen->ShowClanBrowser();
}

// The target is stored before the form is tested, and it stays until the next call. SendMessage
// copies it into the outgoing message.
void ClanInfoScreen::ShowMessageUI(std::string_view targetPlayerId) {
    messageTargetId = std::string(targetPlayerId);
    if (!messageUI) return;
    messageUI->SetActive(true);
    messageOpenTween.Kill();
    if (messageScaleRect) {
        Platform::Tweens& tweens = Platform::Tweens::Of(engine());
        messageScaleRect->transform().SetLocalScale(glm::vec3(scaleFrom));
        messageOpenTween =
            Toolkit::TweenLocalScale(tweens, messageScaleRect->transform(), glm::vec3(1), scaleSeconds).SetEase(Platform::Ease::OutBack);
        messageOpenTween.SetTarget(*this);
    }
}

void ClanInfoScreen::ValueChanged(const std::string& text) { InfoWrite(messageEmoji, text); }

// Clears the text as well, so the next opening starts empty. SendMessage calls this after a
// successful send.
void ClanInfoScreen::HideMessageUI() {
    InfoSetActive(messageUI, false);
    if (messageContent) messageContent->SetText("");
}

void ClanInfoScreen::SendMessage() {
    if (!messageContent) return;
    // A copy, because HideMessageUI empties the field.
    const std::string text = messageContent->text();
    if (IsBlank(text)) {
        ShowPopup("MessageEmptyContents", "MessageEmptyHeader");
        return;
    }
    const SDD::Player* player = Player();
    if (!pmc || !player) return;
    Platform::Engine& eng = engine();
    // The coordinator's clan is preferred, then the displayed one if it is the player's own. With
    // neither, the header falls back to the rank Member.
    const SDD::Clan* own = pmc->playerClan ? &*pmc->playerClan : (ShowsOwnClan() ? &*clanInfo->clan : nullptr);
    const SDD::ClanRank rank = own ? RankIn(*own, player->PublicProfileID) : SDD::ClanRank::Member;
    const std::string rankName = ClanInfoText(eng, "ClanRank" + std::to_string(static_cast<int32_t>(rank)));
    SDD::ClanMessage message;
    message.messageType = SDD::ClanMessageType::SendClanMessage;
    message.MessageText = text;
    // With the placeholder "{0} {1} writes", a rank name of Leader and a display name of Miner7
    // give "Leader Miner7 writes".
    message.MessageHeader = ClanFill(ClanInfoText(eng, "MessageTitle"), {rankName, InfoOr(player->DisplayName)});
    message.TargetPlayerId = messageTargetId;
    // A message the chat did not take stays in the form; nothing claims it was sent.
    if (!pmc->SendClanMessage(message)) return;
    if (InfoPopupUI* popup = InfoPopupUI::instance(eng)) popup->ShowInfo("", ClanInfoText(eng, "MessageSent"));
    HideMessageUI();
}

// Passes the panel's references on after the base class. A label or button field added to the
// panel belongs in the matching group here; clanInfo and memberData are shared pointers and are
// not visited.
void ClanInfoScreen::VisitRefs(Platform::RefVisitor& visit) {
    ClanInfoUI::VisitRefs(visit);
    visit(pmc);
    visit(list);
    for (auto& b : filterButtons) visit(b);
    for (auto* r : {&clanName, &clanDescription, &clanCodeText, &clanLocation, &clanTypeText, &clanScore, &membersOnline,
                    &autoKick, &autoKickLabel, &requiredTier, &showMoreLabel, &weeklyTotalLabel, &messageEmoji})
        visit(*r);
    visit(icon);
    visit(background);
    visit(border);
    for (auto* r : {&messageButton, &settingsButton, &joinButton, &leaveButton, &infoButtons, &messageUI, &configContainer})
        visit(*r);
    visit(messageContent);
    visit(messageScaleRect);
    visit(mainContentContainer);
    visit(backgroundFade);
}

}  // namespace Quarrystone::Drovn::Game
