/*
 * Drives one row of the clan's card requests, from binding a message to sending a donation.
 * SetupItemData copies the message into the row's fields, draws texts, card and slider, and ends
 * with the complete or the open look. UpdateButtonUI works out the button state and stores it, and
 * DonatePress later acts on that stored state, either sending a donation or telling the player why
 * not. OnFrame closes the information box and refreshes the state when the wait after a clan
 * change is over. The second component turns a tap or a long press into calls of DonatePress.
 */
#include "ui/clan/donations/donation_request_row.h"

#include <chrono>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/text/number_format.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_system.h"
#include "presentation/clan_social.h"
#include "presentation/main_menu.h"
#include "rules/client_time.h"
#include "rules/names.h"
#include "server/clan_requests.h"
#include "ui/toolkit/member_tween.h"
#include "ui/toolkit/sprite_manager.h"
#include "ui/toolkit/ui_string_utils.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;

namespace {

constexpr Platform::Color kRowWhite{1, 1, 1, 1};

// Skips a reference that is not set and an object that is already in the wanted state, so
// refreshing a row often costs little.
void RowSetActive(const Platform::Ref<Platform::GameObject>& object, bool active) {
    if (object && object->ActiveSelf() != active) object->SetActive(active);
}

// Writes the label only when its text differs, so a refresh that changes nothing leaves it
// untouched.
template <class L>
void RowSetText(const Platform::Ref<L>& label, std::string_view text) {
    if (label && label->text() != text) label->SetText(text);
}

// Gives null as long as there is no game master or it holds no coordinator, so the callers test
// the result before use.
PlayerModelCoordinator* RowPmc(Platform::Engine& engine) {
    GameMaster* master = GameMaster::instance(engine);
    return master ? master->pmc.get() : nullptr;
}

// The result points into the game master's rule set and is not a copy. Callers that get null go on
// with a daily limit and a cooldown of 0.
const SDD::ClanRuleset* RowClanRules(Platform::Engine& engine) {
    const GameMaster* master = GameMaster::instance(engine);
    return master && master->MetaRuleset && master->MetaRuleset->clanRuleset ? &*master->MetaRuleset->clanRuleset : nullptr;
}

}  // namespace

// The localized card name: its entry of the card name table and "_Name".
std::string DonationCardName(Platform::Engine& engine, int32_t cardId) {
    const auto& names = SDD::Names::CardNames;
    // The test for a negative id comes first, because the cast would turn -1 into a huge index. An
    // id outside the table gets a made-up key: -1 gives "Card-1_Name".
    const std::string name = cardId >= 0 && static_cast<size_t>(cardId) < names.size() ? std::string(names[static_cast<size_t>(cardId)])
                                                                                        : "Card" + std::to_string(cardId);
    return ClanText(engine, name + "_Name");
}

// Compares with the sender copied by SetupItemData, so it is meaningful only once a message is
// bound. A player without a public id owns no request.
bool DonationRequestMessageUI::OwnRequest() const {
    const PlayerModelCoordinator* pmc = RowPmc(engine());
    return pmc && pmc->player && pmc->player->PublicProfileID && initiatingPlayer == *pmc->player->PublicProfileID;
}

std::string DonationRequestMessageUI::CardName() const { return DonationCardName(engine(), requestedCard); }

// ---------------------------------------------------------------------------------------------
// Binding

void DonationRequestMessageUI::SetupItemData(std::shared_ptr<VirtualEntryData> record) {
    VirtualListEntry::SetupItemData(record);
    Platform::Engine& eng = engine();
    if (!GameMaster::instance(eng) || !RowPmc(eng)) return;
    if (donationSendButton) donationSendButton->interactable = DonationButtonsActive(eng);
    // donationData still points to the entry shown until now. Its flag is cleared here because a
    // tween cut short by the new binding would not clear it, and the increase would play again
    // when that entry comes back. For this reason the line has to stay before the new assignment.
    if (animateIncrease && donationData) donationData->AnimateIncrease = false;
    // A record of another kind gives null, and the row stops here with its earlier texts.
    donationData = std::dynamic_pointer_cast<DonationRequestEntryData>(record);
    if (!donationData) return;
    const SDD::ClanMessage& message = donationData->Message;
    timeSent = ToUtcTime(message.Date);
    initiatingPlayer = message.InitiatingPlayer.value_or("");
    requestedCard = message.CardRequest;
    totalAllowed = message.TotalAllowed;
    totalDonated = message.TotalDonated;
    // CardName reads requestedCard, so the header can be filled only after the fields above are
    // set.
    RowSetText(headerText, ClanFill(ClanText(eng, "DonationRequestHeader"), {message.PlayerName.value_or(""), CardName()}));
    // An open request shows both numbers, such as "3/10". A completed one has no total to show and
    // gives just the count.
    RowSetText(donationsReceivedText, message.TotalAllowed != 0
                                          ? std::to_string(message.TotalDonated) + "/" + std::to_string(message.TotalAllowed)
                                          : Platform::FormatNumber(message.TotalDonated, "N0"));
    // A completed request (nothing more allowed) shows a full slider.
    const auto fraction = [this](int32_t count) {
        // With 3 of 10 this gives 0.3. The test for 0 also keeps the division from having a zero
        // divisor.
        return totalAllowed == 0 ? 1.0f : static_cast<float>(count) / static_cast<float>(totalAllowed);
    };
    // Starts the slider at the count shown before, so the increase has somewhere to start from:
    // going from 2 to 3 of 10 it moves from 0.2 to 0.3.
    if (donationsReceivedSlider) donationsReceivedSlider->SetValueWithoutNotify(fraction(donationData->previousDonationCount));
    RefreshUI();
    if (SpriteManager* sprites = SpriteManager::instance(eng)) {
        if (cardSprite) sprites->SetCardArt(requestedCard, cardSprite.get());
        const GameMaster* master = GameMaster::instance(eng);
        const SDD::MetaCardRule* rule = master->MetaRuleset ? master->MetaRuleset->GetCardRule(requestedCard) : nullptr;
        // A card without a rule is shown as common. The bounds check on the next line covers a
        // rarity that has no sprite.
        const auto rarity = static_cast<size_t>(rule ? rule->Rarity : SDD::Rarity::Common);
        if (raritySprite && rarity < sprites->raritySprites.size()) raritySprite->sprite = sprites->raritySprites[rarity];
    }
    UpdateTimeStamp();
    if (sliderTween.IsActive()) {
        // The empty handler replaces the old one first, so stopping the tween cannot run the
        // handler meant for the earlier entry.
        sliderTween.OnComplete([] {});
        sliderTween.Kill();
    }
    sliderTween = {};
    id = message.id.value_or("");
    animateIncrease = donationData->AnimateIncrease;
    if (animateIncrease && donationsReceivedSlider) {
        // The tween holds the entry weakly. If the entry is gone when the slide ends, the handler
        // does nothing, and the tween does not keep it alive.
        std::weak_ptr<DonationRequestEntryData> bound = donationData;
        sliderTween = Toolkit::TweenMember(donationsReceivedSlider, &Platform::Slider::value, &Platform::Slider::SetValueWithoutNotify,
                                           fraction(totalDonated), slideDuration)
                          .SetEase(slideEase)
                          .SetTarget(*this)
                          .OnComplete([bound] {
                              if (auto entry = bound.lock()) entry->AnimateIncrease = false;
                          });
    } else if (donationsReceivedSlider) {
        donationsReceivedSlider->SetNormalizedValue(fraction(totalDonated));
    }
    // Rows are bound again to other requests, so an information box left open must not carry over
    // to the new one.
    if (donationsRemainingContainer) donationsRemainingContainer->object().SetActive(false);
    infoDisplayed = false;
    // RefreshUI makes the same choice, but it returns early while there is no player. Repeating it
    // here gives the row the right look in that case too.
    if (message.TotalAllowed == 0) SetComplete();
    else SetIncomplete();
}

void DonationRequestMessageUI::RefreshUI() {
    Platform::Engine& eng = engine();
    const GameMaster* master = GameMaster::instance(eng);
    const PlayerModelCoordinator* pmc = RowPmc(eng);
    if (!master || !pmc || !pmc->player) return;
    const SDD::Player& player = *pmc->player;
    // The bound message goes before the row's own copy, which serves while no message is bound.
    const int32_t allowed = donationData ? donationData->Message.TotalAllowed : totalAllowed;
    if (!OwnRequest()) {
        RowSetActive(donateButton, allowed != 0);
        RowSetActive(cardsRemainingContainer, allowed != 0);
        // Asks whether the player has the card before fetching it. A null card leads to the text
        // for a card that is not unlocked.
        const SDD::Card* card = player.HasCard(requestedCard) ? player.GetCardById(requestedCard) : nullptr;
        if (card && master->MetaRuleset) {
            RowSetText(cardsRemainingText,
                       OwnCopiesMarkup(card->ProgressBarDisplayText(*master->MetaRuleset,
                                                                    [&eng](std::string_view key) { return ClanText(eng, key); })));
        } else {
            RowSetText(cardsRemainingText, ClanFill(ClanText(eng, "NotUnlocked"), {CardName()}));
        }
        UpdateButtonUI();
    } else {
        RowSetActive(donateButton, false);
        RowSetActive(cardsRemainingContainer, false);
        RowSetActive(completeLabel, false);
    }
    // Comes after the branches above because it has the last word on the label and the container.
    // An own request that is complete had its label hidden there and gets it back here.
    if (donationData) {
        if (donationData->Message.TotalAllowed == 0) SetComplete();
        else SetIncomplete();
    }
    const SDD::ClanRuleset* rules = RowClanRules(eng);
    const int32_t limit = rules ? DonationDailyLimit(*rules, DonationPlayerTier(player)) : 0;
    const int32_t earned = player.Stats ? player.Stats->DonationGoldEarnedToday : 0;
    // The limit is widened to 64 bits before the subtraction, so the difference cannot overflow.
    // With a limit of 500 and 120 earned, the text gets 380 and 500.
    RowSetText(donationsRemainingText, ClanFill(ClanText(eng, "DonationGoldRemaining"),
                                                {Platform::FormatNumber(static_cast<int64_t>(limit) - earned, "N0"),
                                                 Platform::FormatNumber(limit, "N0")}));
}

// ---------------------------------------------------------------------------------------------
// The donate button

void DonationRequestMessageUI::UpdateButtonUI() {
    Platform::Engine& eng = engine();
    const GameMaster* master = GameMaster::instance(eng);
    const PlayerModelCoordinator* pmc = RowPmc(eng);
    // An own request needs no state, as RefreshUI hides its donate button.
    if (!master || !pmc || !pmc->player || OwnRequest()) return;
    const SDD::Player& player = *pmc->player;
    const SDD::ClanRuleset* rules = RowClanRules(eng);
    // This method only collects the facts, and DonationButtonStateFor decides. Without rules the
    // cooldown and the limit are 0, and without the card the quantity is 0.
    DonationButtonFacts facts;
    facts.totalAllowed = donationData ? donationData->Message.TotalAllowed : totalAllowed;
    facts.clanChangeTime = clanChangeTime;
    facts.cooldownHours = rules ? rules->ClanChangeDonationCooldown : 0;
    facts.now = master->ClientTimeUTC();
    facts.goldEarnedToday = player.Stats ? player.Stats->DonationGoldEarnedToday : 0;
    facts.dailyLimit = rules ? DonationDailyLimit(*rules, DonationPlayerTier(player)) : 0;
    const SDD::Card* card = player.HasCard(requestedCard) ? player.GetCardById(requestedCard) : nullptr;
    facts.ownsCard = card != nullptr;
    facts.quantity = card ? card->Quantity : 0;
    buttonState = DonationButtonStateFor(facts);
    // A state that forbids donating changes the colour and not the button's interactability, so a
    // press can still come through and DonatePress can give the reason.
    if (donationButtonBackground)
        donationButtonBackground->color = buttonState == DonationButtonState::CanDonate ? buttonActiveColor : buttonDisabledColor;
}

void DonationRequestMessageUI::SetButtonInteractible(bool isInteractible) {
    if (donationSendButton) donationSendButton->interactable = isInteractible;
    // Enabling works the state out again, because the limit or the cooldown may still forbid a
    // donation. Disabling just greys the background and leaves the stored state as it was.
    if (isInteractible) UpdateButtonUI();
    else if (donationButtonBackground) donationButtonBackground->color = buttonDisabledColor;
}

void DonationRequestMessageUI::DonatePress() {
    Platform::Engine& eng = engine();
    const GameMaster* master = GameMaster::instance(eng);
    PlayerModelCoordinator* pmc = RowPmc(eng);
    if (!master || !pmc) return;
    // Without a main menu there is nowhere to show the text, and the message is dropped.
    const auto say = [&](const std::string& text) {
        if (pmc->mainMenu) pmc->mainMenu->ShowFloatingText(text, kRowWhite);
    };
    // Uses the state from the last UpdateButtonUI and does not work it out again, so whatever
    // changes the facts has to call that method first.
    switch (buttonState) {
        case DonationButtonState::CanDonate:
            // Checked again at the moment of sending, since the buttons can be switched off while
            // the state still says that donating is possible.
            if (DonationButtonsActive(eng)) SendAddDonation();
            break;
        case DonationButtonState::DailyDonationCapHit: say(ClanText(eng, "DonationGoldLimit")); break;
        case DonationButtonState::NoCardsToDonate: say(ClanFill(ClanText(eng, "NoCardsToDonate"), {CardName()})); break;
        case DonationButtonState::RecentlyMovedClans: {
            const SDD::ClanRuleset* rules = RowClanRules(eng);
            // The time left is the end of the wait less the client's time now. OnFrame compares
            // the same two values to see when the wait is over.
            const Platform::UtcTicks wait =
                ClanChangeWaitEnd(clanChangeTime, rules ? rules->ClanChangeDonationCooldown : 0) - master->ClientTimeUTC();
            say(ClanFill(ClanText(eng, "ClanChangeDonationWarning"),
                         {UIStringUtils::TimeStringForSeconds(Platform::Localization::Of(eng), wait, true, true)}));
            break;
        }
        case DonationButtonState::DonationExpired: say(ClanText(eng, "DonationExpired")); break;
    }
}

void DonationRequestMessageUI::SendAddDonation() {
    Platform::Engine& eng = engine();
    PlayerModelCoordinator* pmc = RowPmc(eng);
    // A request that has received what it allows, say 10 of 10, sends nothing more.
    if (!GameMaster::instance(eng) || !pmc || !pmc->mainMenu || totalDonated == totalAllowed) return;
    std::make_shared<DonateCardWebRequest>(eng)->Send(true, id, 1);
    // The hub switches the donate buttons off straight after the send, as a button held down would
    // otherwise ask again on the following frames.
    if (ClanHubUI* hub = TheClanHub(eng)) hub->SetDonateButtonInteractability(false);
}

void DonationRequestMessageUI::AnimateReward(int32_t goldReward, int32_t xpReward) {
    Platform::Engine& eng = engine();
    PlayerModelCoordinator* pmc = RowPmc(eng);
    if (!GameMaster::instance(eng) || !pmc || !pmc->mainMenu) return;
    // The reward starts at the donate button, or at the origin when the row has none.
    const glm::vec3 from = donateButton ? donateButton->transform().Position() : glm::vec3(0);
    pmc->mainMenu->AddHeaderStats(goldReward, 0, xpReward, 0, 0, from, glm::vec3(0), glm::vec3(-0.2f, from.y, 0),
                                  glm::vec3(0), glm::vec3(0), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Looks

void DonationRequestMessageUI::FadeTargets(bool complete) {
    for (const Platform::Ref<Platform::Image>& image : greyscaleTargets) {
        if (!image) continue;
        // The strip is recognised by its object's name and changes colour, while other images
        // change their alpha. Renaming that object would turn it into a faded image.
        if (image->object().name().find("HeaderStrip") != std::string::npos) image->color = complete ? CompleteStripColor : OpenStripColor;
        else image->SetAlpha(complete ? 0.5f : 1.0f);
    }
    // The first list fades to alphaTarget and the two partial lists to partialAlphaTarget. The
    // values are set in both directions because a row can go from a completed request to an open
    // one.
    for (const auto& label : textAlphaTargets)
        if (label) label->SetAlpha(complete ? alphaTarget : 1.0f);
    for (const auto& label : textPartialAlphaTargets)
        if (label) label->SetAlpha(complete ? partialAlphaTarget : 1.0f);
    for (const auto& label : uTextPartialAlphaTargets)
        if (label) label->SetAlpha(complete ? partialAlphaTarget : 1.0f);
}

void DonationRequestMessageUI::SetComplete() {
    FadeTargets(true);
    RowSetActive(cardsRemainingContainer, false);
    RowSetActive(completeLabel, true);
}

void DonationRequestMessageUI::SetIncomplete() {
    FadeTargets(false);
    // An open request of the player's own has no use for the count of cards left to give, so the
    // container stays hidden there.
    RowSetActive(cardsRemainingContainer, !OwnRequest());
    RowSetActive(completeLabel, false);
}

// ---------------------------------------------------------------------------------------------
// The information box, the clan change wait and the rest

void DonationRequestMessageUI::OnInfoPress() {
    // A completed request has no information box to open.
    if (!donationData || donationData->Message.TotalAllowed == 0 || !donationsRemainingContainer) return;
    donationsRemainingContainer->object().SetActive(!infoDisplayed);
    if (infoDisplayed) {
        infoDisplayed = false;
    } else {
        // The container has been switched on above before its canvas is updated and the tween
        // starts. Closing needs no tween and just hides it.
        TweenInDonationsContainer(*donationsRemainingContainer);
        infoDisplayed = true;
    }
}

void DonationRequestMessageUI::TweenInDonationsContainer(Platform::RectTransform& rect) {
    Platform::UiSystem::Of(engine()).ForceUpdateCanvases();
    rect.transform().SetLocalScale(glm::vec3(0.25f));
    // Stops a tween that is still running, so that two of them do not set the scale at once. The
    // box then grows from a quarter of its size to full size.
    infoTween_.Kill();
    infoTween_ = Toolkit::TweenLocalScale(Platform::Tweens::Of(engine()), rect.transform(), glm::vec3(1.0f), donationsTweenDuration)
                     .SetEase(donationsTweenEase);
}

void DonationRequestMessageUI::OnEnabled() {
    const GameMaster* master = GameMaster::instance(engine());
    if (!master) return;
    // Read when the row is enabled and kept in a field, so the button updates and the check in
    // every frame do not go back to the preferences.
    clanChangeTime = ReadClanChangeTime(GameMaster::Services(engine()).prefs, master->ClientTimeUTC());
}

void DonationRequestMessageUI::OnFrame() {
    Platform::Engine& eng = engine();
    const GameMaster* master = GameMaster::instance(eng);
    if (!master || !master->MetaRuleset || !donationsRemainingContainer) return;
    const Platform::Input& input = Platform::UiSystem::Of(eng).input();
    bool touchBegan = false;
    for (const Platform::Touch& touch : input.Touches()) touchBegan = touchBegan || touch.phase == Platform::TouchPhase::Began;
    // A mouse press closes the box in any case, a new touch only while the box is visible.
    // infoDisplayed is reset with it, so the next press on the information button opens the box
    // again.
    if (input.GetMouseButtonDown(0) || (touchBegan && donationsRemainingContainer->object().ActiveInHierarchy())) {
        donationsRemainingContainer->object().SetActive(false);
        infoDisplayed = false;
    }
    if (buttonState == DonationButtonState::RecentlyMovedClans) {
        const SDD::ClanRuleset* rules = RowClanRules(eng);
        // Written as "not later than", so the moment when both times are equal counts as the end
        // of the wait. The update then normally leaves this state, and the check stops.
        if (!(ClanChangeWaitEnd(clanChangeTime, rules ? rules->ClanChangeDonationCooldown : 0) > master->ClientTimeUTC()))
            UpdateButtonUI();
    }
}

void DonationRequestMessageUI::Remove() {
    donationData.reset();
    data.reset();
    // The row's id is its own string and still names the message after the two records above are
    // released.
    if (ClanHubUI* hub = TheClanHub(engine())) hub->RemoveDonationMessage(id);
}

void DonationRequestMessageUI::AddDonationReceived() {
    // Raises the row's own count and its text but not the bound message or the slider. The next
    // SetupItemData replaces the count with the message's. At 4 of 10 the text gets 5 and 10.
    ++totalDonated;
    RowSetText(donationsReceivedText, ClanFill(ClanText(engine(), "DonationsReceived"),
                                               {std::to_string(totalDonated), std::to_string(totalAllowed)}));
}

void DonationRequestMessageUI::VisitRefs(Platform::RefVisitor& visit) {
    // The base class reports its references first. A reference field added to this class needs its
    // own visit here, or the visitor does not learn of it.
    ClanTimedRow::VisitRefs(visit);
    visit(headerText);
    visit(donationsRemainingContainer);
    visit(donationsReceivedText);
    visit(donationsRemainingText);
    visit(cardsRemainingText);
    visit(donateButton);
    visit(cardsRemainingContainer);
    visit(completeLabel);
    visit(cardSprite);
    visit(raritySprite);
    visit(donationButtonBackground);
    visit(greyscaleTargets);
    visit(textAlphaTargets);
    visit(textPartialAlphaTargets);
    visit(uTextPartialAlphaTargets);
    visit(donationsReceivedSlider);
    visit(donationSendButton);
}

// ---------------------------------------------------------------------------------------------
// Press and hold

void DonateButtonUI::OnPointerDown(Platform::PointerEventData&) {
    pointerDown = true;
    // Remembers which request was pressed, because the row can be bound to another one while the
    // button is held.
    pressDownId = donationUI ? donationUI->id : std::string();
    // Unscaled time, so slowing or pausing the game does not lengthen the hold.
    lastPress = static_cast<float>(engine().time().UnscaledNow());
}

void DonateButtonUI::OnFrame() {
    if (!pointerDown || !donationUI) return;
    // Pressed at 10.0 with a delay of 0.5, the hold takes effect on the first frame after 10.5.
    // pointerDown stays set, so holding on donates again whenever the buttons are active, as long
    // as the row still shows the request that was pressed.
    if (static_cast<float>(engine().time().UnscaledNow()) > lastPress + holdDelay &&
        DonationRequestMessageUI::DonationButtonsActive(engine()) && pressDownId == donationUI->id)
        donationUI->DonatePress();
}

void DonateButtonUI::OnPointerUp(Platform::PointerEventData&) {
    // After the pointer has left the button pointerDown is false, so letting go outside does
    // nothing. A short tap donates here, on release.
    if (!pointerDown) return;
    if (donationUI) donationUI->DonatePress();
    pointerDown = false;
    lastPress = NeverPressed;
}

// Leaving the button ends the hold, and coming back without a new press does not resume it.
void DonateButtonUI::OnPointerExit(Platform::PointerEventData&) { pointerDown = false; }

}  // namespace Quarrystone::Drovn::Game
