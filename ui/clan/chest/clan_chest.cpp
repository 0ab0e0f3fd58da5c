/*
 * Computes a clan's chest progress and collect rule as plain values and draws them on a screen
 * with a member list and a countdown. Show and RefreshInfo store a shared snapshot of the clan
 * record, then RefreshUI and RefreshMemberList redraw from it, so the snapshot has to be set
 * first. The countdown and the chest button instead read the player model through the game master,
 * and the countdown calls RefreshUI when the earning window starts or ends. List rows share
 * ownership of the snapshot, so a row's record outlives its replacement on the screen.
 */
#include "ui/clan/chest/clan_chest.h"

#include <algorithm>
#include <limits>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/text/localization.h"
#include "platform/text/number_format.h"
#include "platform/ui/rect_transform.h"
#include "presentation/main_menu.h"
#include "presentation/shop.h"
#include "rules/client_time.h"
#include "rules/meta_ruleset.h"
#include "server/clan_requests.h"
#include "ui/clan/lines/clan_lines.h"
#include "ui/toolkit/ui_string_utils.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;

namespace {

std::string ChestN0(int64_t value) { return Platform::FormatNumber(value, "N0"); }

// Compares before setting, so the countdown's pass each second and repeated refreshes leave
// unchanged labels alone. An unset label is skipped.
void ChestWrite(const Platform::Ref<Platform::Text>& label, std::string_view text) {
    if (label && label->text() != text) label->SetText(text);
}

// Meta rules without clan rules read as rules without chest levels, as on the hub's banner.
const SDD::ClanRuleset* ChestRules(Platform::Engine& engine) {
    static const SDD::ClanRuleset none;
    const GameMaster* master = GameMaster::instance(engine);
    if (!master || !master->MetaRuleset) return nullptr;
    return master->MetaRuleset->clanRuleset ? &*master->MetaRuleset->clanRuleset : &none;
}

DateTime ChestNow(Platform::Engine& engine) {
    GameMaster* master = GameMaster::instance(engine);
    return master ? ToDateTime(master->ClientTimeUTC()) : DateTime();
}

// Returns -1 for no entry, which keeps such a member apart from one whose entry is 0.
int32_t ShieldsOf(const SDD::Clan& clan, const std::optional<std::string>& id) {
    if (!clan.ClanChestProgress || !id) return -1;
    const auto it = clan.ClanChestProgress->find(*id);
    return it == clan.ClanChestProgress->end() ? -1 : it->second;
}

}  // namespace

// All three conditions must hold, and both comparisons are strict: a join at the exact start of
// the period does not count as before it, and a last opened period equal to the next reset time
// means this chest is already taken.
bool MayCollectClanChest(const SDD::ClanRuleset& rules, const SDD::Clan& readiness, const SDD::Clan& times,
                         const SDD::Player& player, DateTime now) {
    return readiness.IsClanChestReady(rules, now) && player.LastClanChestOpenPeriod < times.ChestNextResetTime &&
           player.ClanJoinDate < times.CurrentChestPeriodStartTime();
}

// Levels count from 0 here: with 5 levels, level 4 is the last one and takes the early return with
// a full slider. The level text is written before the check for no levels, so it is filled in even
// when progress stays empty.
ClanChestProgressView ClanChestProgressOf(const SDD::ClanRuleset& rules, int32_t total) {
    ClanChestProgressView view;
    const int64_t levels = rules.clanChestProgress ? static_cast<int64_t>(rules.clanChestProgress->size()) : 0;
    view.level = ChestN0(rules.GetClanChestDisplayLevel(total)) + "/" + ChestN0(levels);
    if (levels == 0) return view;   // no levels: no progress to show
    const int32_t level = rules.GetClanChestLevel(total);
    if (level + 1 == levels) {
        const std::string last = ChestN0(rules.clanChestProgress->back());
        view.progress = last + "/" + last;
        view.slider = 1;
        return view;
    }
    const int32_t progress = rules.GetCurrentLevelShieldProgress(total);
    const int32_t max = rules.GetCurrentLevelShieldMax(total);
    view.progress = ChestN0(progress) + "/" + ChestN0(max);
    // The cast to float keeps the fraction: 30 of 120 gives 0.25, where integer division would
    // give 0. The test on max avoids dividing by zero.
    view.slider = max > 0 ? std::clamp(static_cast<float>(progress) / static_cast<float>(max), 0.0f, 1.0f) : 0.0f;
    return view;
}

int32_t ClanChestInfoTier(const SDD::ClanRuleset& rules, int32_t total) {
    const int32_t levels = rules.clanChestProgress ? static_cast<int32_t>(rules.clanChestProgress->size()) : 0;
    // With 5 levels, level 2 gives tier 3 and level 4 gives min(5, 4) = 4. With no levels the
    // inner result is -1 at most, and the outer max lifts it to 0.
    return std::max(0, std::min(rules.GetClanChestLevel(total) + 1, levels - 1));
}

// The returned pointers point into the record's own member list, so they hold only while that
// record lives unchanged. For example, A with 5, B without an entry, C with 5 and D with 0 come
// out as A, C, D, B.
std::vector<const SDD::PlayerProfile*> MembersByShields(const SDD::ClanInfoPayload& record) {
    std::vector<std::pair<int32_t, const SDD::PlayerProfile*>> ranked;
    if (!record.members) return {};
    ranked.reserve(record.members->size());
    for (const SDD::PlayerProfile& p : *record.members)
        ranked.emplace_back(record.clan ? ShieldsOf(*record.clan, p.PlayerProfileID) : -1, &p);
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<const SDD::PlayerProfile*> members;
    members.reserve(ranked.size());
    for (const auto& [shields, p] : ranked) members.push_back(p);
    return members;
}

std::string ClanChestShieldText(const SDD::Clan& clan, const SDD::PlayerProfile& member) {
    if (clan.ClanChestProgress && member.PlayerProfileID) {
        const auto it = clan.ClanChestProgress->find(*member.PlayerProfileID);
        if (it != clan.ClanChestProgress->end()) return ChestN0(it->second);
    }
    // Reached only without an entry. A next reset time of zero ticks counts as unset, so the
    // period start derived from it is not trusted and the dot is shown.
    if (clan.ChestNextResetTime.Ticks() != 0 && member.ClanJoinDate <= clan.CurrentChestPeriodStartTime()) return "0";
    return "\u00B7";
}

// ---------------------------------------------------------------------------------------------
// Rows

void ClanChestProgressEntryUI::SetupItemData(std::shared_ptr<VirtualEntryData> record) {
    // A record of another type, or null, leaves the row as it was, before the base class sees it.
    auto bound = std::dynamic_pointer_cast<ClanChestProgressEntry>(record);
    if (!bound) return;
    VirtualListEntry::SetupItemData(record);
    entry = bound;
    const SDD::PlayerProfile& m = bound->Member;
    ChestWrite(nameLabel, m.DisplayName ? *m.DisplayName : std::string());
    if (rankIcon) rankIcon->Initialize(bound->Rank);
    if (nameLabel) {
        Platform::RectTransform& rect = Platform::RectOf(nameLabel->object());
        // Only x moves, to suit the rank; y keeps the value it already has.
        rect.SetAnchoredPosition({bound->Rank == SDD::ClanRank::Member ? memberRankOffset : nonmemberRankOffset,
                                  rect.anchoredPosition().y});
    }
    if (bound->ClanInfo && bound->ClanInfo->clan) ChestWrite(shieldLabel, ClanChestShieldText(*bound->ClanInfo->clan, m));
    if (indexIcon) indexIcon->color = IsOnline(bound->ClanInfo.get(), m) ? onlineColor : offlineColor;
    ChestWrite(indexLabel, ChestN0(bound->Index));
}

void ClanChestProgressEntryUI::OnPress() {
    if (entry) OpenMemberProfile(engine(), entry->Member, entry->ClanInfo.get(), entry->Pmc);
}

void ClanChestProgressEntryUI::VisitRefs(Platform::RefVisitor& visit) {
    VirtualListEntry::VisitRefs(visit);
    visit(nameLabel);
    visit(indexLabel);
    visit(shieldLabel);
    visit(rankIcon);
    visit(indexIcon);
}

// ---------------------------------------------------------------------------------------------
// The screen

void ClanChestScreen::Show(PlayerModelCoordinator* coordinator, const SDD::ClanInfoPayload& clanInfoPayload) {
    // The coordinator and the record are both stored before the redraw, because RefreshUI returns
    // early if either is missing.
    pmc = coordinator ? Platform::Ref<PlayerModelCoordinator>(*coordinator) : Platform::Ref<PlayerModelCoordinator>();
    if (disabler) disabler->SetActive(true);
    clanInfo = std::make_shared<const SDD::ClanInfoPayload>(clanInfoPayload);
    RefreshUI();
    RefreshMemberList();
}

void ClanChestScreen::RefreshInfo(const SDD::ClanInfoPayload& clanInfoPayload) {
    // While the screen is hidden the new record is dropped, not kept for later; Show brings its
    // own.
    if (!disabler || !disabler->ActiveInHierarchy()) return;
    clanInfo = std::make_shared<const SDD::ClanInfoPayload>(clanInfoPayload);
    RefreshUI();
    RefreshMemberList();
}

void ClanChestScreen::Hide() {
    if (list) list->ClearContents();
    if (disabler) disabler->SetActive(false);
    // The list is cleared and the screen switched off even without a coordinator; only giving the
    // hub its information buttons back needs one.
    if (!pmc) return;
    MainMenuUI* menu = pmc->mainMenu.get();
    if (menu && menu->clanScreen && menu->clanScreen->clanInfo) menu->clanScreen->clanInfo->ShowInfoButtons(true);
}

bool ClanChestScreen::MayCollectNow() {
    Platform::Engine& eng = engine();
    const SDD::ClanRuleset* rules = ChestRules(eng);
    GameMaster* master = GameMaster::instance(eng);
    PlayerModelCoordinator* model = master ? master->pmc.get() : nullptr;
    if (!rules || !model || !model->player || !model->playerClan) return false;
    return MayCollectClanChest(*rules, *model->playerClan, *model->playerClan, *model->player, ChestNow(eng));
}

void ClanChestScreen::RefreshUI() {
    if (!pmc || !clanInfo || !clanInfo->clan) return;
    Platform::Engine& eng = engine();
    const SDD::ClanRuleset* rules = ChestRules(eng);
    if (!rules) return;
    const SDD::Clan& clan = *clanInfo->clan;
    const int32_t total = clan.TotalShields();
    // Falls back to the shown clan's times when the player model has no clan record.
    const SDD::Clan& times = pmc->playerClan ? *pmc->playerClan : clan;
    const bool collect = pmc->player && MayCollectClanChest(*rules, clan, times, *pmc->player, ChestNow(eng));

    const ClanChestProgressView view = ClanChestProgressOf(*rules, total);
    ChestWrite(currentShieldProgress, view.progress);
    if (currentShieldSlider) {
        currentShieldSlider->SetRange(0, 1);
        // Sets the value without raising the slider's change event, since this is a redraw and not
        // input.
        currentShieldSlider->SetValueWithoutNotify(view.slider);
    }
    if (buttonBackground) {
        buttonBackground->sprite = collect ? collectSprite : inProgressSprite;
        buttonBackground->color = collect ? Platform::Color{1, 1, 1, 1} : inProgressButtonColor;
    }
    if (sliderBackground) sliderBackground->color = collect ? collectColor : inProgressColor;
    // The icon should be active exactly when collecting is not possible, so active state equal to
    // collect means it is wrong: both true switches it off, both false switches it on.
    if (infoIcon && infoIcon->ActiveSelf() == collect) infoIcon->SetActive(!collect);
    ChestWrite(headerLabel, ClanInfoText(eng, "PreviousResults"));
    ChestWrite(totalShieldProgress, ClanFill(ClanInfoText(eng, "TotalShieldProgress"), {ChestN0(total)}));
    ChestWrite(currentChestLevel, view.level);
}

void ClanChestScreen::RefreshMemberList() {
    if (list) list->ClearContents();
    auto rows = std::make_shared<VirtualListScroller::EntryList>();
    if (clanInfo && clanInfo->clan) {
        const float height = list ? list->defaultEntryHeight : 0;
        int32_t index = 0;
        for (const SDD::PlayerProfile* member : MembersByShields(*clanInfo)) {
            auto row = std::make_shared<ClanChestProgressEntry>();
            bool found = false;
            row->Rank = RankIn(*clanInfo->clan, member->PlayerProfileID, &found);
            // A missing rank is only logged; the row is still built with the rank that RankIn
            // returned.
            if (!found)
                engine().log().Warning("ClanChestUI: member " + member->PlayerProfileID.value_or("") +
                                       " is not in the clan's rank list; shown as a member");
            // Copies the profile, so the row does not depend on the sorted pointer. The
            // coordinator below is a plain pointer that the row does not own.
            row->Member = *member;
            row->ClanInfo = clanInfo;
            row->Pmc = pmc.get();
            // Numbers follow the sorted order from 1, so members with equal shields still get
            // different numbers.
            row->Index = ++index;
            row->EntryHeight = height;
            rows->push_back(std::move(row));
        }
    }
    memberData = rows;
    if (list) list->Initialize(memberData);
}

void ClanChestScreen::OnClanBannerPress() {
    Platform::Engine& eng = engine();
    GameMaster* master = GameMaster::instance(eng);
    PlayerModelCoordinator* model = master ? master->pmc.get() : nullptr;
    const SDD::ClanRuleset* rules = ChestRules(eng);
    // A non-null model implies a non-null game master, which makes the later uses of master valid.
    if (!model || !rules || !master->MetaRuleset) return;
    if (MayCollectNow()) {
        std::make_shared<OpenClanChestWebRequest>(eng)->Send();
        return;
    }
    MainMenuUI* menu = model->mainMenu.get();
    if (!menu || !menu->unlockChestPopup) return;
    const int32_t total = model->playerClan ? model->playerClan->TotalShields() : 0;
    menu->unlockChestPopup->Show(model, ClanInfoText(eng, "ClanChest"), master->MetaRuleset->GetChestIDByName("Clan"),
                                 ClanChestInfoTier(*rules, total), std::numeric_limits<int32_t>::max(), false, false, {}, {},
                                 {});
}

void ClanChestScreen::OnFrame() {
    // Holds only while there are rows but no row widgets, so the forced refresh stops once the
    // list has created some. The height test waits for layout.
    if (list && list->entryUIs.empty() && !memberData->empty() && list->ViewportHeight() > 0 && disabler &&
        disabler->ActiveInHierarchy())
        list->ForceDisplayRefresh();
}

// OnDisabled stops all routines, so enabling the screen again starts the countdown afresh.
void ClanChestScreen::OnEnabled() { StartRoutine(Countdown()); }

// Looks up the game master and clan again on each pass, as either may change during the wait.
// Without a game master, model or player the routine ends until the screen is next enabled.
// Collecting is tested first, so an open chest wins over both countdown texts; without a clan the
// label keeps its text.
Platform::Routine ClanChestScreen::Countdown() {
    Platform::Engine& eng = engine();
    for (;;) {
        GameMaster* master = GameMaster::instance(eng);
        if (!master || !master->pmc || !master->pmc->player) co_return;
        const std::optional<SDD::Clan>& own = master->pmc->playerClan;
        const DateTime now = ChestNow(eng);
        const Platform::Localization& texts = Platform::Localization::Of(eng);
        if (MayCollectNow()) {
            ChestWrite(countdownLabel, ClanInfoText(eng, "OpenNow"));
        } else if (own && now < own->ChestEndTime) {
            // chestCurrent remembers which side of the window the last timed pass was on, so the
            // full redraw runs on a change and not every second. It starts false, so the first
            // pass inside the window redraws too.
            if (!chestCurrent) RefreshUI();
            chestCurrent = true;
            ChestWrite(countdownLabel, ClanFill(ClanInfoText(eng, "EndsIn"),
                                                {UIStringUtils::TimeStringForSeconds(
                                                    texts, ToUtcTime(own->ChestEndTime) - ToUtcTime(now), true, true)}));
        } else if (own) {
            if (chestCurrent) RefreshUI();
            chestCurrent = false;
            ChestWrite(countdownLabel, ClanFill(ClanInfoText(eng, "StartsIn"),
                                                {UIStringUtils::TimeStringForSeconds(
                                                    texts, ToUtcTime(own->ChestNextResetTime) - ToUtcTime(now), true, true)}));
        }
        co_await Platform::WaitSeconds(1);
    }
}

// Visits the base class's references and then each Ref field of this class, so a new Ref field
// belongs here too. The record and the rows are shared pointers and are not visited.
void ClanChestScreen::VisitRefs(Platform::RefVisitor& visit) {
    ClanChestUI::VisitRefs(visit);
    visit(list);
    visit(currentShieldSlider);
    visit(sliderBackground);
    visit(buttonBackground);
    for (auto* r : {&currentShieldProgress, &totalShieldProgress, &currentChestLevel, &headerLabel, &countdownLabel})
        visit(*r);
    visit(infoIcon);
    visit(disabler);
    visit(pmc);
}

}  // namespace Quarrystone::Drovn::Game
