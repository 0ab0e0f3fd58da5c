// The hub's card requests: how request messages become, replace and hide entries of the list,
// the three completed requests kept, the notice of donations to the player's own request, the
// donate buttons switched all at once, the donation rewards routed to their rows, and the request
// button with its wait after the last request and after a change of clan.

#include <algorithm>
#include <chrono>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/text/number_format.h"
#include "presentation/main_menu.h"
#include "rules/client_time.h"
#include "ui/clan/donations/donation_rules.h"
#include "ui/clan/hub/clan_hub.h"
#include "ui/toolkit/button_limiter.h"
#include "ui/toolkit/sprite_manager.h"
#include "ui/toolkit/ui_string_utils.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;

namespace {

// A message without an id yields a reference to one shared empty string, so callers can hold the
// result by reference without a copy. The reference into a message lasts no longer than that
// message's id.
const std::string& DonationsId(const SDD::ClanMessage& message) {
    static const std::string none;
    return message.id ? *message.id : none;
}

// Open means donations can still come in: 3 of 10 is open, 10 of 10 is not, and neither is a
// request whose allowed total is 0, the form counted as completed below.
bool DonationsOpen(const SDD::ClanMessage& message) {
    return message.TotalDonated < message.TotalAllowed && message.TotalAllowed != 0;
}

// Gives null for a row of another kind as well as for an empty pointer, so callers can walk the
// merged list and skip whatever is not a request.
DonationRequestEntryData* DonationsEntry(const std::shared_ptr<VirtualEntryData>& entry) {
    return dynamic_cast<DonationRequestEntryData*>(entry.get());
}

// Null until the game master, its ruleset and the clan part of it are all there; callers then
// count the clan change cooldown as 0. The pointer leads into the master's ruleset and owns
// nothing.
const SDD::ClanRuleset* DonationsRules(Platform::Engine& engine) {
    const GameMaster* master = GameMaster::instance(engine);
    return master && master->MetaRuleset && master->MetaRuleset->clanRuleset ? &*master->MetaRuleset->clanRuleset : nullptr;
}

}  // namespace

// The clock that `notificationSendTime` is measured on; due times must be set and compared with
// this one.
float ClanHub::RealSeconds() const { return static_cast<float>(engine().time().RealSinceStart()); }

// ---------------------------------------------------------------------------------------------
// A request message arrives

void ClanHub::DonationSentMessageReceived(const Message& message) {
    PlayerModelCoordinator* pmc = Pmc();
    if (!pmc) return;
    const std::string& id = DonationsId(message);
    const ClanReceivedIds& received = recievedMessageIds(engine());
    // A live request whose id sorts above the topmost one held is a stale copy and is dropped;
    // the player's own request is theirs by its requester, not by its id, which the chat server
    // gives in its own form: it always comes in.
    if (!message.isHistoricalMessage && !IsOwn(message) && !received.ids.empty() && id.compare(received.ids.front()) > 0)
        return;
    // A completed request (allowed total 0) takes the fixed height of 180 instead of the height
    // set in the template.
    const float height = message.TotalAllowed == 0 ? emptyDonationRequestHeight : donationRequestEntryHeight;
    // Built before the look-up because both paths need it: an update swaps it in for the old
    // entry, a new request adds it.
    auto entry = std::make_shared<DonationRequestEntryData>(message, ClanRow::DonationRequest, height);
    entry->Clan = pmc->playerClan;

    // An update of a known request: replaced in place, animated only on a row on screen.
    if (donationIds_.ids.contains(id)) {
        // The id set makes the usual miss cheap, and the list is scanned on a hit. Should the id
        // be in the set but not in the list, the message goes on below as a new request.
        const auto known = std::find_if(donationRequestData.begin(), donationRequestData.end(),
                                        [&](const EntryPtr& e) { return DonationsId(e->Message) == id; });
        if (known != donationRequestData.end()) {
            const EntryPtr old = *known;
            if (list) {
                for (const Platform::Ref<VirtualListEntry>& row : list->entryUIs) {
                    const DonationRequestEntryData* shown = row ? DonationsEntry(row->data) : nullptr;
                    if (!shown || DonationsId(shown->Message) != id) continue;
                    entry->AnimateIncrease = true;
                    // The count on the row is where the animation starts. With 4 shown and 7 in
                    // the message, the previous count is 4 and, on the player's own request, 3
                    // donations are added to those to announce.
                    entry->previousDonationCount = shown->Message.TotalDonated;
                    if (IsOwn(shown->Message)) {
                        pendingReceivedDonations += message.TotalDonated - entry->previousDonationCount;
                        // A due time in the past (0 at rest) means no notice is waiting, so one is
                        // started. Otherwise the waiting one is put off, which joins a burst into
                        // one notice: with a delay of 1, donations at 10.0 and 10.6 seconds are
                        // announced together at 11.6.
                        if (notificationSendTime < RealSeconds()) StartRoutine(DonationReceivedNotice(message.CardRequest));
                        else notificationSendTime = RealSeconds() + notificationDelay;
                    }
                }
            }
            // A request hidden behind its member's newer one stays hidden.
            entry->enabled = old->enabled;
            // Looks the entry up by id and swaps the pointer in its slot, so the request keeps its
            // place in the display order.
            const auto replaceIn = [&](VirtualListScroller::EntryList& entries) {
                const auto found = std::find_if(entries.begin(), entries.end(), [&](const std::shared_ptr<VirtualEntryData>& e) {
                    const DonationRequestEntryData* request = DonationsEntry(e);
                    return request && DonationsId(request->Message) == id;
                });
                if (found != entries.end()) *found = entry;
            };
            // Goes through MergedData so that entries collected at the front are in their places
            // too; a request still waiting there would otherwise be missed.
            replaceIn(*MergedData());
            // The scroller may hold a different list from `messageData`; that one needs the new
            // entry as well, or it would go on showing the old counts.
            if (list && list->entryData && list->entryData != messageData) replaceIn(*list->entryData);
            *known = entry;
            // The update may have turned an open request into a completed one, which changes which
            // three completed requests are shown.
            RefreshDonationState();
            return;
        }
    }

    bool hid = false;
    if (!donationRequestData.empty()) {
        if (!message.isHistoricalMessage && DonationsOpen(message)) {
            // A member's new open request hides their earlier ones.
            for (const EntryPtr& existing : donationRequestData) {
                // The new entry is not in `donationRequestData` yet, so this loop cannot hide it.
                if (existing->Message.InitiatingPlayer == message.InitiatingPlayer) {
                    existing->enabled = false;
                    hid = true;
                }
            }
        } else if (message.isHistoricalMessage) {
            // An older request that arrives while others are held starts hidden.
            // RefreshDonationState can show it if it is completed, and
            // EnablePlayersPreviousDonation can when a request of the same member is removed.
            entry->enabled = false;
        }
    }
    // A request first seen with equal counts, such as 10 of 10, gets no row. `enabled` has to be
    // settled before this call, since AddEntry may show the entry at once.
    if (message.TotalDonated != message.TotalAllowed) AddEntry(Kind::Donation, entry);
    if (hid) RefreshDonationState();
}

// Works on the list the scroller holds; before that list is built there is nothing to sort and
// just the redraw is asked for.
void ClanHub::RefreshDonationState() {
    if (list && list->entryData) {
        std::vector<DonationRequestEntryData*> requests;
        for (const std::shared_ptr<VirtualEntryData>& e : *list->entryData)
            if (DonationRequestEntryData* request = DonationsEntry(e)) requests.push_back(request);
        // Newest first; requests of the same date keep their list order, so the choice of three
        // does not flicker between refreshes.
        std::stable_sort(requests.begin(), requests.end(), [](const DonationRequestEntryData* a, const DonationRequestEntryData* b) {
            return b->Message.Date < a->Message.Date;
        });
        int32_t shownComplete = 0;
        for (DonationRequestEntryData* request : requests) {
            // Open requests keep the flag they have and do not use up a place. With five completed
            // ones, the three newest are enabled and the other two disabled.
            if (request->Message.TotalAllowed != 0) continue;
            request->enabled = shownComplete < MAX_COMPLETE_DONATIONS;
            if (request->enabled) ++shownComplete;
        }
    }
    if (list) list->ForceDisplayRefresh();
}

// Returns whether the request was held. An unknown id changes no list but still refreshes the
// display.
bool ClanHub::RemoveDonationMessage(std::string_view id) {
    const auto found = std::find_if(donationRequestData.begin(), donationRequestData.end(),
                                    [&](const EntryPtr& e) { return DonationsId(e->Message) == id; });
    if (found == donationRequestData.end()) {
        RefreshDonationState();
        return false;
    }
    // This copy keeps the entry alive after it has been erased from the lists; its message is
    // still read below.
    const EntryPtr entry = *found;
    // Matches by pointer, not by id, so exactly this entry goes.
    const auto drop = [&](VirtualListScroller::EntryList& entries) {
        const auto at = std::find(entries.begin(), entries.end(), entry);
        if (at != entries.end()) entries.erase(at);
    };
    drop(*MergedData());
    if (list && list->entryData && list->entryData != messageData) drop(*list->entryData);
    // Must come after the entry has left the shown list, or the search from the bottom could find
    // the removed request itself and enable that.
    EnablePlayersPreviousDonation(entry->Message.InitiatingPlayer.value_or(""));
    donationRequestData.erase(found);
    donationIds_.ids.erase(std::string(id));
    RefreshDonationState();
    return true;
}

// Walks from the bottom of the list, where the latest entries stand, and enables the first request
// of this member it meets. Callers redraw afterwards; a completed request enabled here is still
// subject to the limit of three in RefreshDonationState.
void ClanHub::EnablePlayersPreviousDonation(const std::string& playerId) {
    if (!list || !list->entryData) return;
    for (auto e = list->entryData->rbegin(); e != list->entryData->rend(); ++e) {
        DonationRequestEntryData* request = DonationsEntry(*e);
        if (request && request->Message.InitiatingPlayer.value_or("") == playerId) {
            request->enabled = true;
            return;
        }
    }
}

// Waits until the due time, then announces the sum of all donations gathered meanwhile. The card
// named is that of the message that started the routine; later ones add just their counts.
Platform::Routine ClanHub::DonationReceivedNotice(int32_t cardId) {
    // Set before the first wait, so that a donation arriving meanwhile finds a notice pending and
    // moves this time. The loop checks again after each wait because of that.
    notificationSendTime = RealSeconds() + notificationDelay;
    while (notificationSendTime > RealSeconds()) co_await Platform::WaitRealSeconds(notificationSendTime - RealSeconds());
    if (HeaderStatAnimationUI* header = HeaderStatAnimationUI::instance(engine()))
        header->LoadNotification(ClanFill(ClanText(engine(), "DonationReceivedNotification"),
                                          {Platform::FormatNumber(pendingReceivedDonations, "N0"), DonationCardName(engine(), cardId)}));
    // Cleared even when there is no header to show the notice, so the next one starts counting
    // from zero.
    pendingReceivedDonations = 0;
    notificationSendTime = 0;
}

// ---------------------------------------------------------------------------------------------
// The donate buttons and the rewards

void ClanHub::SetDonateButtonInteractability(bool isInteractable) {
    Platform::Engine& eng = engine();
    // A class-wide flag beside the calls on existing rows below, which reach just the rows the
    // list holds now.
    DonationRequestMessageUI::DonationButtonsActive(eng) = isInteractable;
    bool& disabled = serverButtonsDisabled(eng);
    // The class-wide flag pairs each switch-off with one switch-on: repeated calls with the same
    // value do not reach ButtonLimiter again, and buttons the hub did not switch off are not
    // switched on here.
    if (isInteractable && disabled) {
        ButtonLimiter::EnableServerButtons(eng);
        disabled = false;
    } else if (!isInteractable && !disabled) {
        ButtonLimiter::DisableServerButtons(eng, "");
        disabled = true;
    }
    if (!list) return;
    for (const Platform::Ref<VirtualListEntry>& row : list->entryUIs)
        if (auto* request = dynamic_cast<DonationRequestMessageUI*>(row.get())) request->SetButtonInteractible(isInteractable);
    // Rows kept aside by the scroller are switched too, so that one taken back into use does not
    // show the old state. The size check covers a scroller with no such list for this kind.
    if (static_cast<size_t>(ClanRow::DonationRequest) < list->disabledPrefabs.size())
        for (const Platform::Ref<VirtualListEntry>& row : list->disabledPrefabs[static_cast<size_t>(ClanRow::DonationRequest)])
            if (auto* request = dynamic_cast<DonationRequestMessageUI*>(row.get())) request->SetButtonInteractible(isInteractable);
}

void ClanHub::RefreshRemainingDonations() {
    if (!list) return;
    for (const Platform::Ref<VirtualListEntry>& row : list->entryUIs)
        if (auto* request = dynamic_cast<DonationRequestMessageUI*>(row.get())) request->RefreshUI();
}

// One call can bring rewards for several requests; each action is routed to its row by request id,
// and one whose request is not on a row plays nothing.
void ClanHub::AnimateDonationRewards(const std::vector<SDD::ProcessedAction>& processedActions) {
    for (const SDD::ProcessedAction& action : processedActions)
        AnimateDonationReward(action.donationRequestID.value_or(""), action.donationGoldReward, action.donationXPReward);
}

void ClanHub::AnimateDonationReward(std::string_view donationRequestID, int32_t goldReward, int32_t xpReward) {
    if (!list) return;
    for (const Platform::Ref<VirtualListEntry>& row : list->entryUIs) {
        auto* request = dynamic_cast<DonationRequestMessageUI*>(row.get());
        const DonationRequestEntryData* entry = request ? DonationsEntry(request->data) : nullptr;
        if (entry && DonationsId(entry->Message) == donationRequestID) request->AnimateReward(goldReward, xpReward);
    }
}

// ---------------------------------------------------------------------------------------------
// The request button

void ClanHub::ReadClanChangeTime() {
    // Without a game master the time read before stays. The `Game::` prefix is needed because this
    // method hides the free function of the same name.
    const GameMaster* master = GameMaster::instance(engine());
    if (master) clanChangeTime = Game::ReadClanChangeTime(GameMaster::Services(engine()).prefs, master->ClientTimeUTC());
}

// Hands the player's id and present clan to NoteDisplayedClan and keeps the clan change time it
// returns. Without a player nothing is noted.
void ClanHub::NoteShownClan() {
    const GameMaster* master = GameMaster::instance(engine());
    const PlayerModelCoordinator* pmc = Pmc();
    if (!master || !pmc || !pmc->player) return;
    clanChangeTime = NoteDisplayedClan(GameMaster::Services(engine()).prefs, pmc->player->PublicProfileID.value_or(""),
                                       pmc->player->ClanID.value_or(""), master->ClientTimeUTC());
}

void ClanHub::UpdateDonateButton() {
    const GameMaster* master = GameMaster::instance(engine());
    const PlayerModelCoordinator* pmc = Pmc();
    if (!master || !pmc || !pmc->player) return;
    const SDD::ClanRuleset* rules = DonationsRules(engine());
    const Platform::UtcTicks wait = DonationRequestWait(ToUtcTime(pmc->player->NextDonationRequestTime), clanChangeTime,
                                                        rules ? rules->ClanChangeDonationCooldown : 0, master->ClientTimeUTC());
    const std::string grey(SpriteManager::GrayscaleMaterial);
    // The image's material doubles as the record of the button's state, so there is no separate
    // flag to keep in step.
    const bool greyed = donateButtonImage && donateButtonImage->material == grey;
    if (wait > Platform::UtcTicks::zero()) {
        // Already grey: the loops were reset and the notice was asked for when the wait was first
        // seen.
        if (greyed) return;
        for (Platform::Image* image : {donateButtonImage.get(), donateButtonIcon.get()})
            if (image) image->material = grey;
        for (LoopingTweenBehaviour* loop : {static_cast<LoopingTweenBehaviour*>(donateIconBouncer.get()),
                                            static_cast<LoopingTweenBehaviour*>(donateIconScaler.get())})
            if (loop) loop->Reset();
        // Set on the change to grey, so a player who never had to wait gets no notice, and one who
        // did gets one when the wait ends.
        sendNotificationOnDonateAvailable = true;
        return;
    }
    for (Platform::Image* image : {donateButtonImage.get(), donateButtonIcon.get()})
        if (image && !image->material.empty()) image->material.clear();
    // Loops already running are left alone, as this branch runs on every update while no wait is
    // left; those on an inactive object are not started.
    for (LoopingTweenBehaviour* loop : {static_cast<LoopingTweenBehaviour*>(donateIconBouncer.get()),
                                        static_cast<LoopingTweenBehaviour*>(donateIconScaler.get())})
        if (loop && !loop->playing() && loop->object().ActiveInHierarchy()) loop->Play();
    if (sendNotificationOnDonateAvailable) {
        if (HeaderStatAnimationUI* header = HeaderStatAnimationUI::instance(engine()))
            header->LoadNotification(ClanText(engine(), "DonationsAvailableNotification"));
        sendNotificationOnDonateAvailable = false;
    }
}

void ClanHub::OnDonateCardsPress() {
    const GameMaster* master = GameMaster::instance(engine());
    PlayerModelCoordinator* pmc = Pmc();
    if (!master || !pmc) return;
    // Read again at the press, so the answer rests on the stored clan change and not on what was
    // last held.
    ReadClanChangeTime();
    const SDD::ClanRuleset* rules = DonationsRules(engine());
    const Platform::UtcTicks next = pmc->player ? ToUtcTime(pmc->player->NextDonationRequestTime) - master->ClientTimeUTC()
                                                : Platform::UtcTicks::zero();
    // The longer of the two waits counts: 2 hours to the next request and 5 hours left after a
    // change of clan tell the player 5 hours. Times already past come out negative and leave the
    // way to the picker open.
    const Platform::UtcTicks wait =
        std::max(next, Platform::UtcTicks(ClanChangeWaitEnd(clanChangeTime, rules ? rules->ClanChangeDonationCooldown : 0) -
                                          master->ClientTimeUTC()));
    if (wait > Platform::UtcTicks::zero()) {
        if (pmc->mainMenu)
            pmc->mainMenu->ShowFloatingText(
                ClanFill(ClanText(engine(), "NextRequestAvailable"),
                         {UIStringUtils::TimeStringForSeconds(Platform::Localization::Of(engine()), wait, true, true)}),
                Platform::Color{1, 1, 1, 1});
        return;
    }
    if (donationSelectionUI) donationSelectionUI->Show(pmc);
}

}  // namespace Quarrystone::Drovn::Game
