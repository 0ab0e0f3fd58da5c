/*
 * Runs the clan hub's message list and chat box. Each received message is checked for duplicates,
 * wrapped in an entry with a row template and a height, and passed to AddEntry, which files it by
 * kind and either shows it or collects it until SetReadyForMessages builds the list. Chat heights
 * are measured on a temporary row, with a later pass for those that gave none. Each frame updates
 * the buttons, then handles the chat keys, then checks for a pull that asks for older history. The
 * received ids, kept per engine, tell what is known and which message is oldest.
 */
#include "ui/clan/hub/clan_hub.h"

#include <algorithm>
#include <chrono>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/ui/input.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "presentation/main_menu.h"
#include "rules/client_time.h"
#include "rules/json/record.h"
#include "ui/toolkit/member_tween.h"
#include "ui/toolkit/placed_copy.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;

namespace {

// True for empty text as well. The unsigned char matters: bytes of non-ASCII letters must not turn
// negative and fall into a wrong comparison.
bool HubIsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

bool HubActive(const Platform::Ref<Platform::GameObject>& object) { return object && object->ActiveInHierarchy(); }

void HubSetActive(const Platform::Ref<Platform::GameObject>& object, bool active) {
    // Writes just real changes, which lets the per-frame code call this freely.
    if (object && object->ActiveSelf() != active) object->SetActive(active);
}

const std::string& HubId(const SDD::ClanMessage& message) {
    // A static string gives the returned reference something lasting to point to when the message
    // has no id.
    static const std::string none;
    return message.id ? *message.id : none;
}

}  // namespace

// The deque keeps the messages' order, with history at the front, while the set answers look-ups;
// both must change together. The deque would take a duplicate, so AddEntry asks Has first.
void ClanReceivedIds::Add(const std::string& id, bool atFront) {
    if (atFront) ids.push_front(id);
    else ids.push_back(id);
    known.insert(id);
}

void ClanReceivedIds::Clear() {
    ids.clear();
    known.clear();
}

// ---------------------------------------------------------------------------------------------
// Look-ups

PlayerModelCoordinator* ClanHub::Pmc() const {
    GameMaster* master = GameMaster::instance(engine());
    return master ? master->pmc.get() : nullptr;
}

// Answers false while no player or profile id is loaded, so such a message is treated as another
// member's.
bool ClanHub::IsOwn(const Message& message) const {
    const PlayerModelCoordinator* pmc = Pmc();
    return pmc && pmc->player && pmc->player->PublicProfileID && message.InitiatingPlayer == pmc->player->PublicProfileID;
}

std::deque<ClanHub::EntryPtr>& ClanHub::ListOf(Kind kind) {
    switch (kind) {
        case Kind::Chat: return chatMessageData;
        case Kind::Activity: return clanActivityData;
        case Kind::Donation: return donationRequestData;
        case Kind::Replay: return replayData;
        case Kind::FriendlyBattle: return friendlyBattleData;
        // Leaves the switch for the return below it, which gives every path a result. A new kind
        // needs a case both here and in IdsOf, or it would land in the rune upgrade list.
        case Kind::RuneUpgrade: break;
    }
    return runeUpgradeData;
}

ClanHub::KindIds& ClanHub::IdsOf(Kind kind) {
    switch (kind) {
        case Kind::Chat: return chatIds_;
        case Kind::Activity: return activityIds_;
        case Kind::Donation: return donationIds_;
        case Kind::Replay: return replayIds_;
        case Kind::FriendlyBattle: return friendlyIds_;
        case Kind::RuneUpgrade: break;
    }
    return runeIds_;
}

Platform::RectTransform* ClanHub::Content() const {
    return list && list->scrollRect ? list->scrollRect->content.get() : nullptr;
}

float ClanHub::ViewportHeight() const { return list ? list->ViewportHeight() : 0.0f; }

// Positive values move the content up, towards later rows; negative ones move it down.
void ClanHub::MoveContentY(float by) {
    if (Platform::RectTransform* content = Content()) {
        const glm::vec2 at = content->anchoredPosition();
        content->SetAnchoredPosition({at.x, at.y + by});
    }
}

void ClanHub::ShowFloatingText(std::string_view key) {
    PlayerModelCoordinator* pmc = Pmc();
    if (pmc && pmc->mainMenu) pmc->mainMenu->ShowFloatingText(ClanText(engine(), key), Platform::Color{1, 1, 1, 1});
}

// ---------------------------------------------------------------------------------------------
// Life

void ClanHub::OnEnabled() {
    // Disabling stops every routine, so each enabling has to start them again. The measuring pass
    // runs once per enabling and ends by itself.
    StartRoutine(TimestampRefresher());
    StartRoutine(MeasuringPass());
    StartRoutine(ChestCountdown());
    RefreshDonationState();
}

void ClanHub::OnDisabled() { StopAllRoutines(); }

void ClanHub::VisitRefs(Platform::RefVisitor& visit) {
    ClanHubUI::VisitRefs(visit);
    visit(list);
    visit(chatView);
    visit(loadingImage);
    visit(chatBox);
    visit(chatScroll);
    visit(messageEmoji);
    visit(openChatButton);
    visit(requestButton);
    visit(friendlyBattleButton);
    visit(messageInputField);
    visit(replayPopup);
    visit(donationSelectionUI);
    visit(donateButtonImage);
    visit(donateButtonIcon);
    visit(donateIconBouncer);
    visit(donateIconScaler);
    VisitHeaderRefs(visit);
}

void ClanHub::RestartRoutines() {
    StopAllRoutines();
    tweens_.clear();
    // An inactive hub starts nothing here; OnEnabled does it when the hub comes back.
    if (object().ActiveInHierarchy()) StartRoutine(TimestampRefresher());
}

Platform::Routine ClanHub::TimestampRefresher() {
    for (;;) {
        // Waits at the head of the loop, so the continue below cannot spin without yielding. Rows
        // that are not timed are passed over by the cast.
        co_await Platform::WaitRealSeconds(timestampRefreshSeconds);
        if (!list) continue;
        for (const Platform::Ref<VirtualListEntry>& row : list->entryUIs)
            if (auto* timed = dynamic_cast<ClanTimedRow*>(row.get())) timed->UpdateTime();
    }
}

// ---------------------------------------------------------------------------------------------
// Adding entries

void ClanHub::AddEntry(Kind kind, EntryPtr entry) {
    // The caller has already refused duplicates of this kind and set the entry's height, which the
    // scrolling below relies on.
    const Message& message = entry->Message;
    const bool historical = message.isHistoricalMessage;
    const std::string& id = HubId(message);
    // Step 3: its kind's list.
    std::deque<EntryPtr>& kindList = ListOf(kind);
    // Each historical entry goes before all earlier ones: with 10 present, 9 and then 8 arriving
    // from history give 8, 9, 10.
    if (historical) kindList.push_front(entry);
    else kindList.push_back(entry);
    KindIds& kindIds = IdsOf(kind);
    kindIds.ids.insert(id);
    // Remembered apart from the message id, so the same battle shared again under a new id is
    // still recognized.
    if (kind == Kind::Replay && message.ReplayID && !message.ReplayID->empty()) kindIds.replayIds.insert(*message.ReplayID);
    ClanReceivedIds& received = recievedMessageIds(engine());
    if (readyForNewMessages && !received.Has(id)) {
        // Step 5: shown now.
        if (list) list->AddData(entry, historical);
        if (!historical) {
            // The order matters. For a member's chat 120 high with spacing 10, this moves the
            // content by +130; the tween then puts it back by 130 and animates it to the same
            // +130.
            ScrollForLive(kind, *entry);
            TweenInClanMessage(*entry);
        }
        if (kind == Kind::Chat || kind == Kind::Donation || kind == Kind::FriendlyBattle) RestartRoutines();
        const PlayerModelCoordinator* pmc = Pmc();
        // A message counts as unread when the player is on another page of the main menu.
        if (pmc && pmc->mainMenu && pmc->mainMenu->currentPage != ClanPage) CountUnread();
        received.Add(id, historical);
    } else {
        // Step 6: collected until the list is built.
        if (!received.Has(id)) received.Add(id, historical);
        // History is appended here in arrival order, and MergedData reverses it in one go when the
        // list is needed.
        if (historical) collectedFront_.push_back(entry);
        else messageData->push_back(entry);
    }
}

void ClanHub::ScrollForLive(Kind kind, const ClanEntryData& entry) {
    if (!list) return;
    // A member's chat shifts the content by just its own row, so a player reading further up is
    // not thrown to the end. Own chat and the other kinds jump to the bottom.
    if (kind == Kind::Chat && !IsOwn(entry.Message)) {
        MoveContentY(entry.EntryHeight + list->entrySpacing);
        return;
    }
    list->ScrollToBottom(false);
}

void ClanHub::TweenInClanMessage(const ClanEntryData& entry) {
    Platform::RectTransform* content = Content();
    if (!list || !content) return;
    const float amount = entry.EntryHeight + list->entrySpacing;
    MoveContentY(-amount);
    // Set before the early return below, since a list shorter than its view also has its content
    // lowered, though it gets no tween.
    liveMoveUntil_ = engine().time().UnscaledNow() + messageTweenDuration;
    if (list->CalculateContentHeight() < ViewportHeight()) return;
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    // Searched from the end, where a live row has just been added. The row grows from a quarter of
    // its size to full size.
    for (auto row = list->entryUIs.rbegin(); row != list->entryUIs.rend(); ++row) {
        if (!*row || (*row)->data.get() != &entry) continue;
        Platform::Transform& t = (*row)->transform();
        t.SetLocalScale(glm::vec3(0.25f));
        tweens_.push_back(Toolkit::TweenLocalScale(tweens, t, glm::vec3(1.0f), messageTweenDuration).SetEase(messageEase).SetTarget(**row));
        break;
    }
    // The target is read after the drop above, so adding the amount ends exactly where the scroll
    // had placed the content.
    tweens_.push_back(Toolkit::TweenAnchoredY(tweens, *content, content->anchoredPosition().y + amount, messageTweenDuration)
                          .SetEase(messageEase));
    // Finished tweens are dropped as new ones come.
    std::erase_if(tweens_, [](const Platform::Tween& t) { return !t.IsActive(); });
}

void ClanHub::CountUnread() {
    Platform::Preferences* prefs = GameMaster::Services(engine()).prefs;
    if (!prefs) return;
    // The count lives in the preferences, and is written before the pill is refreshed.
    prefs->SetInt("UnreadClanMessages", prefs->GetInt("UnreadClanMessages", 0) + 1);
    if (PlayerModelCoordinator* pmc = Pmc(); pmc && pmc->mainMenu) pmc->mainMenu->RefreshPillState();
}

void ClanHub::ClanMessageReceived(const Message& message) {
    if (!Pmc()) return;
    if (chatIds_.ids.contains(HubId(message))) return;
    const int32_t index = IsOwn(message) ? ClanRow::OwnChat : ClanRow::MemberChat;
    auto entry = std::make_shared<ChatMessageEntryData>(message, index, 0.0f);
    // Measured before AddEntry, because scrolling and tweening use the height at once. A height of
    // 0 is corrected later by MeasuringPass if the row could be queued.
    entry->EntryHeight = MeasureChat(entry);
    AddEntry(Kind::Chat, entry);
}

void ClanHub::ClanActivityMessageReceived(const Message& message) {
    if (!Pmc() || activityIds_.ids.contains(HubId(message))) return;
    AddEntry(Kind::Activity, std::make_shared<ClanActivityEntryData>(message, ClanRow::Activity, clanActivityEntryHeight));
}

void ClanHub::ClanReplayMessageReceived(const Message& message) {
    if (!Pmc() || replayIds_.ids.contains(HubId(message))) return;
    if (message.ReplayID && !message.ReplayID->empty() && replayIds_.replayIds.contains(*message.ReplayID)) return;
    // Parsed just to see whether the text reads as a replay record; the result is dropped. A
    // message with no text is let through.
    if (message.MessageText && !message.MessageText->empty()) {
        try {
            (void)Json::ReadJson<SDD::ReplayDisplayPayload>(*message.MessageText);
        } catch (const std::exception&) {
            return;   // not a shared battle's record
        }
    }
    AddEntry(Kind::Replay, std::make_shared<ReplayMessageEntryData>(message, ClanRow::Replay, clanReplayEntryHeight));
}

void ClanHub::ClanRuneUpgradeMessageReceived(const Message& message) {
    if (!Pmc() || runeIds_.ids.contains(HubId(message))) return;
    AddEntry(Kind::RuneUpgrade, std::make_shared<RuneUpgradeEntryData>(message, ClanRow::RuneUpgrade, runeUpgradeEntryHeight));
}

// Handles the headers "create" and "cancel"; any other header is ignored.
void ClanHub::JoinFriendlyBattleReceived(const Message& message) {
    PlayerModelCoordinator* pmc = Pmc();
    if (!pmc) return;
    const std::string header = message.MessageHeader.value_or(std::string());
    if (header == "create") {
        if (IsOwn(message)) {
            if (!waitingForFriendlyBattle) {
                // A challenge of ours that no longer waits: withdraw it.
                Message cancel = message;
                cancel.MessageHeader = "cancel";
                pmc->SendClanMessage(cancel);
                loadedChallengeMessage.reset();
                return;
            }
            // Remembered so that a later cancel with the same target id also ends the player's own
            // waiting state.
            loadedChallengeMessage = message;
        } else if (HeaderStatAnimationUI* header = HeaderStatAnimationUI::instance(engine())) {
            header->LoadNotification(ClanFill(ClanText(engine(), "FriendlyBattleNotification"), {message.PlayerName.value_or("")}));
        }
        AddEntry(Kind::FriendlyBattle,
                 std::make_shared<FriendlyBattleEntryData>(message, ClanRow::FriendlyBattle, friendlyBattleEntryHeight));
        return;
    }
    if (header != "cancel") return;
    if (loadedChallengeMessage && loadedChallengeMessage->targetClanMessageId == message.targetClanMessageId) {
        OnFriendlyBattleCancel();
        loadedChallengeMessage.reset();
    }
    const auto matches = [&](const std::shared_ptr<VirtualEntryData>& e) {
        // The merged list mixes all kinds, so the cast yields null for entries that are not
        // challenges and these never match.
        const auto* battle = dynamic_cast<const FriendlyBattleEntryData*>(e.get());
        return battle && battle->Message.targetClanMessageId == message.targetClanMessageId;
    };
    // Generic because the kind lists and the merged list are different types. Removes the first
    // match at most, and none when the challenge is unknown.
    const auto removeFirst = [&](auto& entries) {
        const auto found = std::find_if(entries.begin(), entries.end(), matches);
        if (found != entries.end()) entries.erase(found);
    };
    // MergedData first folds collected history in, so a challenge still waiting there is found
    // too.
    removeFirst(*MergedData());
    removeFirst(friendlyBattleData);
    // Once built the list shows the merged list itself: the entry has already left it.
    if (list && list->entryData != messageData) removeFirst(*list->entryData);
    RefreshDonationState();
}

// ---------------------------------------------------------------------------------------------
// Chat heights

float ClanHub::MeasureChat(const std::shared_ptr<ChatMessageEntryData>& entry) {
    // Builds a real row, lays it out and reads its height. Without a list, a template for this
    // index or a viewport it gives 0 and queues nothing.
    const auto index = static_cast<size_t>(entry->UiPrefabIndex);
    if (!list || !list->scrollRect || index >= chatRowTemplates.size()) return 0;
    Platform::RectTransform* viewport = list->scrollRect->viewport.get();
    if (!viewport) return 0;
    // The chat view is switched on for the measuring alone, and its former state is restored
    // afterwards.
    const bool wasInactive = chatView && !chatView->ActiveSelf();
    if (wasInactive) chatView->SetActive(true);
    Platform::GameObject& made = Toolkit::InstantiateUnder(engine(), chatRowTemplates[index], viewport->object().transform());
    made.transform().SetLocalScale(glm::vec3(1.0f));
    float height = 0;
    Platform::Ref<ClanMessageUI> row;
    if (ClanMessageUI* ui = made.Find<ClanMessageUI>()) {
        row = *ui;
        ui->SetupItemData(entry);
        Platform::RectTransform& rect = Platform::RectOf(made);
        // The row gets the width it will have in the list, so its text wraps at the same places
        // and the height comes out right.
        const float width = viewport->rect().width - list->leftPadding - list->rightPadding;
        // With both anchors on one point the size delta is the row's actual size; with stretched
        // anchors it would be relative to the parent.
        rect.SetAnchors({0, 1}, {0, 1});
        rect.SetSizeDelta({width, rect.sizeDelta().y});
        // The row's own layout: a whole canvas pass per message would make a history burst slow.
        Platform::UiSystem::Of(engine()).ForceRebuildLayout(rect);
        height = ui->LayoutHeight();
    }
    if (wasInactive) chatView->SetActive(false);
    // A row that gave a height has served its purpose. One that gave 0 is kept alive and queued,
    // and MeasuringPass destroys it after a second try.
    if (height != 0 || !row) engine().Destroy(made);
    else renderQueue.emplace_back(entry, row);
    return height;
}

Platform::Routine ClanHub::MeasuringPass() {
    co_await Platform::NextFrame();
    Platform::UiSystem::Of(engine()).ForceUpdateCanvases();
    bool measured = false;
    // The queue is moved out first, so rows queued while this loop runs go to a fresh queue and do
    // not disturb the iteration. The clear gives the moved-from member a definite empty state.
    auto queue = std::move(renderQueue);
    renderQueue.clear();
    for (auto& [entry, row] : queue) {
        if (!row) continue;
        Platform::RectTransform* viewport = list && list->scrollRect ? list->scrollRect->viewport.get() : nullptr;
        if (viewport) row->transform().SetParent(&viewport->object().transform(), false);
        row->transform().SetLocalScale(glm::vec3(1.0f));
        row->SetupItemData(entry);
        Platform::UiSystem::Of(engine()).ForceUpdateCanvases();
        // The entry is shared with the lists that hold it, so they see the new height without
        // being told; the refresh below follows once for the whole pass.
        entry->EntryHeight = row->LayoutHeight();
        engine().Destroy(row->object());
        measured = true;
    }
    if (measured) RefreshDonationState();
}

// ---------------------------------------------------------------------------------------------
// Building the list

void ClanHub::SetReadyForMessages(bool isReady) {
    // False shows the loading image and makes AddEntry collect. True shows the chat and builds the
    // list, but only on the change from not ready; repeated calls merely set the visibility.
    if (!chatScroll) return;
    if (!isReady) {
        HubSetActive(loadingImage, true);
        HubSetActive(chatView, false);
        readyForNewMessages = false;
        return;
    }
    HubSetActive(loadingImage, false);
    HubSetActive(chatView, true);
    if (!readyForNewMessages && list) {
        list->SetDisableOnScroll(false);
        list->Initialize(MergedData());
        RefreshDonationState();
        if (snapToTopFlag) {
            snapToTopFlag = false;
            if (Platform::RectTransform* content = Content()) {
                // Keeps the player near the row that was on top. With 1800 high before, 3000 now
                // and a drag height of 100, y is 1100: 1200 of history was added, so the old top
                // row stands 100 below the view's edge. If nothing came, the maximum holds y at 0.
                const float y = std::max(list->CalculateContentHeight() - oldContentHeight - loadHistoryDragHeight, 0.0f);
                content->SetAnchoredPosition({content->anchoredPosition().x, y});
            }
            // The oldest id being the same as before the request means no older message arrived,
            // and the player is told so.
            if (recievedMessageIds(engine()).First() == lastOldestMessageId && Pmc()) ShowFloatingText("CantLoadMessages");
        } else {
            list->ScrollToBottom(true);
        }
        SetDonateButtonInteractability(true);
        list->ForceDisplayRefresh();
    }
    readyForNewMessages = true;
}

const std::shared_ptr<VirtualListScroller::EntryList>& ClanHub::MergedData() {
    if (!collectedFront_.empty()) {
        // Reversed iterators turn arrival order into list order: collected 9, 8 goes in as 8, 9
        // before the live entries. Emptying the buffer afterwards keeps a second call from
        // inserting them twice.
        messageData->insert(messageData->begin(), collectedFront_.rbegin(), collectedFront_.rend());
        collectedFront_.clear();
    }
    return messageData;
}

void ClanHub::ClearOldMessages() {
    // New list objects replace the old ones rather than being emptied, so a holder of the former
    // list does not see it change.
    messageData = std::make_shared<VirtualListScroller::EntryList>();
    collectedFront_.clear();
    if (list) list->entryData = std::make_shared<VirtualListScroller::EntryList>();
    for (std::deque<EntryPtr>* kind : {&chatMessageData, &clanActivityData, &donationRequestData, &replayData,
                                       &friendlyBattleData, &runeUpgradeData})
        kind->clear();
    // The ids must go together with the lists: an id left behind would make the handlers refuse
    // the same message when it is received again.
    for (KindIds* ids : {&chatIds_, &activityIds_, &donationIds_, &replayIds_, &friendlyIds_, &runeIds_}) *ids = {};
    recievedMessageIds(engine()).Clear();
    if (list) list->ClearContents(nullptr);
}

// ---------------------------------------------------------------------------------------------
// The frame: the chat box's buttons and keys, then the history pull

void ClanHub::OnFrame() {
    const PlayerModelCoordinator* pmc = Pmc();
    const bool connected = pmc && pmc->ClanChatIsAvailable();
    const bool inputActive = messageInputField && messageInputField->object().ActiveInHierarchy();
    // Connected, yet neither the open button nor the input shows, as after a lost connection: the
    // resting state is restored.
    if (connected && !HubActive(openChatButton) && !inputActive) ResetChatCanvas();
    if (!connected && HubActive(openChatButton)) {
        HubSetActive(openChatButton, false);
        HubSetActive(requestButton, false);
        HubSetActive(friendlyBattleButton, false);
    }
    UpdateDonateButton();
    // Cleared before the keys are handled, so a cancel by Escape stays visible for one frame.
    inputFieldCanceled = false;
    HandleChatKeys();
    LoadHistoryIfPulled();
}

void ClanHub::HandleChatKeys() {
    if (!messageInputField) return;
    const Platform::Input& input = Platform::UiSystem::Of(engine()).input();
    const bool focused = messageInputField->isFocused();
    const bool active = messageInputField->object().ActiveInHierarchy();
    // The latch catches a press and release that both fall between two frames. It is consumed
    // here, so one short press counts once.
    const bool held = chatAcceptPressed || chatAcceptLatched_;
    chatAcceptLatched_ = false;
    // While the keyboard is open, Return closes it as done with the input's current text, and
    // Escape as canceled; the branches below act on that.
    if (currentMobileKeyboard && !currentMobileKeyboard->done && !currentMobileKeyboard->canceled) {
        if (input.GetKeyDown(Platform::KeyCode::Return) || input.GetKeyDown(Platform::KeyCode::KeypadEnter)) {
            currentMobileKeyboard->done = true;
            currentMobileKeyboard->text = messageInputField->text();
        }
        if (input.GetKeyDown(Platform::KeyCode::Escape)) currentMobileKeyboard->canceled = true;
    }
    const bool returnDown = input.GetKeyDown(Platform::KeyCode::Return) || input.GetKeyDown(Platform::KeyCode::KeypadEnter);
    if (focused && input.GetKeyDown(Platform::KeyCode::Escape)) {
        ResetChatCanvas();
        inputFieldCanceled = true;
    } else if ((focused && returnDown) || (active && !focused && held)) {
        // Reached by Return in a focused input, or by the accept button, whose press can take the
        // focus away and so is tested with the input unfocused.
        SendClanMessage();
    } else if (!focused && currentMobileKeyboard && currentMobileKeyboard->done && !currentMobileKeyboard->canceled) {
        // The text goes into the input first because SendClanMessage reads it from there.
        messageInputField->SetText(currentMobileKeyboard->text);
        SendClanMessage();
        // Needed when sending returns early for lack of a coordinator: a keyboard left as done
        // would send again on every frame.
        currentMobileKeyboard.reset();
    } else if (active && !focused && !held) {
        // Losing the focus without an accept closes the box; what was typed stays in the input.
        ResetChatCanvas();
    }
}

void ClanHub::LoadHistoryIfPulled() {
    Platform::RectTransform* content = Content();
    if (!content || !list || !readyForNewMessages) return;
    // The pull must go past the threshold: with a drag height of 100, y = -100 does nothing and
    // -101 asks for history.
    if (!(content->anchoredPosition().y < -loadHistoryDragHeight)) return;
    // A live row coming in lowers the content by its own height for a moment (until its tween, or
    // in a list that does not fill its view the scroll's own spring, brings it back): not a pull.
    if (engine().time().UnscaledNow() < liveMoveUntil_) return;
    PlayerModelCoordinator* pmc = Pmc();
    const GameMaster* master = GameMaster::instance(engine());
    // A list that does not fill its view in a clan younger than seven days asks for nothing. A
    // clan three days old stops here, while one ten days old goes on even with a short list.
    if (list->CalculateContentHeight() <= ViewportHeight() && pmc && pmc->playerClan && master &&
        !(pmc->playerClan->CreationDate < ToDateTime(master->ClientTimeUTC() - std::chrono::hours(24 * 7))))
        return;
    const ClanReceivedIds& received = recievedMessageIds(engine());
    const std::string top = received.First();
    // The number of received ids caps the history; at the limit the player gets a message instead
    // of a request.
    if (received.ids.size() < static_cast<size_t>(maxMessageHistory)) {
        if (pmc) {
            Message more;
            more.messageType = SDD::ClanMessageType::LoadMoreChatHistory;
            more.targetClanMessageId = top;
            pmc->SendClanMessage(more);
        }
        // Back to the loading state, so the history that arrives is collected and built into the
        // list in one step.
        SetReadyForMessages(false);
    } else {
        ShowFloatingText("CantLoadMessages");
    }
    Platform::UiSystem::Of(engine()).SetSelected(nullptr);
    if (list->scrollRect) {
        // Movement is stopped and the view set to the top, or the content would still be past the
        // threshold next frame and count as another pull.
        list->scrollRect->StopMovement();
        list->scrollRect->SetVerticalNormalizedPosition(1.0f);
    }
    // Both values describe the list before the history arrives; the next build uses them to place
    // the view and to see whether anything older came.
    oldContentHeight = list->CalculateContentHeight();
    lastOldestMessageId = top;
}

// ---------------------------------------------------------------------------------------------
// The chat box

void ClanHub::OnChatButtonPress() {
    HubSetActive(chatBox, true);
    HubSetActive(openChatButton, false);
    HubSetActive(requestButton, false);
    if (!messageInputField) return;
    // The input has to be active before it is selected and activated.
    messageInputField->object().SetActive(true);
    Platform::UiSystem::Of(engine()).SetSelected(&messageInputField->object());
    messageInputField->shouldHideMobileInput = false;
    messageInputField->ActivateInputField();
    currentMobileKeyboard = ChatKeyboard{};
}

void ClanHub::OnChatAcceptPressDown() {
    // Two flags: one lasts until the release, the other until HandleChatKeys has read it.
    chatAcceptPressed = true;
    chatAcceptLatched_ = true;
}

void ClanHub::OnChatAcceptPressUp() { chatAcceptPressed = false; }

void ClanHub::ValueChanged(const std::string& text) {
    if (messageEmoji && messageEmoji->text() != text) messageEmoji->SetText(text);
}

void ClanHub::SendClanMessage() {
    PlayerModelCoordinator* pmc = Pmc();
    if (!pmc || !messageInputField) return;
    const std::string text = messageInputField->text();
    // Blank text is not sent, but the box closes all the same.
    if (!text.empty() && !HubIsBlank(text)) {
        Message chat;
        chat.messageType = SDD::ClanMessageType::Chat;
        chat.MessageText = text;
        // Kept in the input when it could not go (the chat is not connected): the player may try again.
        if (pmc->SendClanMessage(chat)) messageInputField->SetText("");
    }
    ResetChatCanvas();
}

// Returns the chat area to its resting state without touching the input's text, which is how an
// unsent message survives.
void ClanHub::ResetChatCanvas() {
    HubSetActive(chatBox, false);
    HubSetActive(openChatButton, true);
    HubSetActive(requestButton, true);
    // While the player's own challenge waits its cancel button stands in the challenge button's place.
    HubSetActive(friendlyBattleButton, !waitingForFriendlyBattle);
    currentMobileKeyboard.reset();
    // A press still held must not carry over and send when the box is opened next.
    chatAcceptPressed = false;
}

}  // namespace Quarrystone::Drovn::Game
