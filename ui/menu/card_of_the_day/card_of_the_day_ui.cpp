/*
 * Decides when the card-of-the-day popup opens, fills it and plays its opening. A changed payload
 * goes from the coordinator's event through ShowIfNotChangingSoon, which weighs the menu's state,
 * the last shown date and the time left, to Show, which applies the level and playability rules; a
 * refreshed payload only redraws. Show must set the notice's active state before Open, which reads
 * it to lay out the steps. While openAnimating is set, Hide does nothing. A routine started on
 * each enable rewrites the countdown from the card clock.
 */
#include "ui/menu/card_of_the_day/card_of_the_day_ui.h"

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/text/date_format.h"
#include "platform/text/localization.h"
#include "presentation/battle_presentation.h"
#include "presentation/collection.h"
#include "ui/menu/card_of_the_day/card_faces.h"
#include "ui/menu/main_menu_ui.h"
#include "ui/toolkit/member_tween.h"
#include "ui/toolkit/popup_handler.h"
#include "ui/toolkit/ui_string_utils.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;

namespace {

// The card-of-the-day deal's slot among the daily deals.
constexpr size_t kCardOfTheDayDealSlot = 1;

// Takes a copy, so the stored layout colour stays whole, and keeps red, green and blue so that a
// fade changes alpha alone.
Platform::Color WithAlpha(Platform::Color c, float a) {
    c.a = a;
    return c;
}

}  // namespace

// ----- the rules -----

DateTime CardOfTheDayScreen::DateOf(DateTime time) noexcept {
    // Ticks count from a midnight, so the remainder of a day's ticks is the time of day: 23:51
    // loses 23 hours 51 minutes and becomes 00:00 of the same date. The kind is kept.
    return DateTime(time.Ticks() - time.Ticks() % DateTime::TicksPerDay, time.Kind());
}

// Lies between one tick and a whole day: at midnight exactly it gives the full day, not 0, and at
// 23:51 it gives 9 minutes.
int64_t CardOfTheDayScreen::TicksToNextCard(DateTime cardClock) noexcept {
    return DateOf(cardClock).Ticks() + DateTime::TicksPerDay - cardClock.Ticks();
}

DateTime CardOfTheDayScreen::StoredDate(std::string_view stored, std::string_view format) {
    // The text must fit the given form. "30/12/2026 00:00:00" read month first has a month 30 and
    // fails, so it yields the default date, which lies before any real card date and lets the
    // popup open.
    const std::optional<Platform::UtcTime> read = Platform::ParseDate(stored, format);
    if (!read) return DateTime();
    // The parsed time counts ticks from the Unix epoch and DateTime from its own start, hence the
    // offset; DateText takes the same offset off again.
    return DateTime(read->time_since_epoch().count() + DateTime::UnixEpochTicks);
}

std::string CardOfTheDayScreen::DateText(DateTime date, std::string_view format) {
    return Platform::FormatDate(Platform::UtcTime(Platform::UtcTicks(date.Ticks() - DateTime::UnixEpochTicks)), format);
}

bool CardOfTheDayScreen::DealOpen(const SDD::Player* player, int32_t card) noexcept {
    if (!player || !player->StoreContents || !player->StoreContents->DailyDeals) return false;
    const std::vector<SDD::DailyDeal>& deals = *player->StoreContents->DailyDeals;
    // Slot 1 exists only from two deals up, so a list of one counts as no deal.
    if (deals.size() <= kCardOfTheDayDealSlot) return false;
    const SDD::DailyDeal& deal = deals[kCardOfTheDayDealSlot];
    return deal.CardId == card && !deal.Purchased;
}

// ----- life -----

void CardOfTheDayScreen::OnCreate() {
    // Read once at creation, because Open overwrites these colours and scales; reading them later
    // could keep a half-faded look as the target.
    if (background) backgroundColor = background->color;
    if (title) titleColor = title->color;
    if (cardName) cardNameColor = cardName->color;
    if (description) descriptionColor = description->color;
    if (cardOfDayDealNotification) noticeColor = cardOfDayDealNotification->color;
    if (countdownTimer) timerColor = countdownTimer->color;
    if (cardRect) cardScale = cardRect->transform().localScale();
    if (descRect) descScale = descRect->transform().localScale();
}

PlayerModelCoordinator* CardOfTheDayScreen::Coordinator() {
    GameMaster* master = GameMaster::instance(engine());
    return master ? master->pmc.get() : nullptr;
}

void CardOfTheDayScreen::OnEnabled() {
    timer = StartRoutine(TimerRefresh());
    if (PlayerModelCoordinator* pmc = Coordinator()) {
        // The handlers hold a reference that they test before use, so an event that comes after
        // the screen is gone does nothing.
        Platform::Ref<CardOfTheDayScreen> self(*this);
        changed = pmc->OnCardOfTheDayChanged.SubscribeScoped([self](const SDD::CardOfTheDayPayload& p) {
            if (self) self->ShowIfNotChangingSoon(p);
        });
        refreshed = pmc->OnCardOfTheDayRefreshed.SubscribeScoped([self](const SDD::CardOfTheDayPayload& p) {
            if (self) self->RefreshUI(p);
        });
    }
}

void CardOfTheDayScreen::OnDisabled() {
    // Ends the endless TimerRefresh. Emptying the subscriptions below stops the events too, so the
    // next enable starts with one of each.
    StopAllRoutines();
    changed = {};
    refreshed = {};
}

// ----- the automatic opening -----

void CardOfTheDayScreen::ShowIfNotChangingSoon(const SDD::CardOfTheDayPayload& payload) {
    // A failed check returns without storing a date, so this payload is dropped but a later one on
    // the same date can still open the popup.
    Platform::Engine& eng = engine();
    GameMaster* master = GameMaster::instance(eng);
    PlayerModelCoordinator* pmc = master ? master->pmc.get() : nullptr;
    if (!pmc) return;
    const auto* menu = dynamic_cast<const MainMenu*>(pmc->mainMenu.get());
    if (!menu || !menu->finishedFirstLoadSequence) return;
    if (const CardReleasePopup* release = CardReleasePopup::instance(eng); release && release->pendingNewCardReleasePopup) return;
    if (menu->victoryRewardUI && menu->victoryRewardUI->visible) return;
    if (TierUI::shared(eng).tierChangeAnimationPending) return;
    if (menu->tierUI && (menu->tierUI->TierShowPending || (menu->tierUI->disabler && menu->tierUI->disabler->IsDisplayed())))
        return;
    // A pending launch offer holds the popup back only until it has been shown once: pending and
    // shownOnce with nothing showing lets the popup through.
    if (const SpecialOfferCarouselUI* launch = menu->launchCarousel.get();
        launch && ((launch->showSpecialOfferPending && !launch->shownOnce) || launch->specialOfferShowing))
        return;
    const DateTime cardClock = pmc->cardOfTheDayTime();
    Platform::Preferences* prefs = GameMaster::Services(eng).prefs;
    const std::string stored = prefs ? prefs->GetString(LastShownKey) : std::string();
    // Not a test for equality: a stored date ahead of the card clock, say 12/31 against 12/30,
    // also counts as shown. Without preferences the text is empty and reads as the earliest date.
    if (StoredDate(stored, shownDateFormat) >= DateOf(cardClock)) return;
    // Exactly ten minutes left still opens; nine and a half does not.
    if (TicksToNextCard(cardClock) < MinTicksBeforeChange) return;
    Show(payload);
}

// ----- the popup -----

void CardOfTheDayScreen::Show(const SDD::CardOfTheDayPayload& payload) {
    Platform::Engine& eng = engine();
    GameMaster* master = GameMaster::instance(eng);
    PlayerModelCoordinator* pmc = master ? master->pmc.get() : nullptr;
    const SDD::Player* player = pmc ? pmc->player.get() : nullptr;
    // A player that is not null implies a master and a coordinator, so both are used unchecked
    // from here on.
    if (!player || !master->BattleRuleset || !master->BattleRuleset->MatchRuleset || !master->MetaRuleset) return;
    if (player->DisplayLevel() < master->BattleRuleset->MatchRuleset->CardOfTheDayMinPlayerDisplayLevel) return;
    if (!master->MetaRuleset->IsCardPlayable(payload.CardOfTheDay)) return;

    const bool notice = DealOpen(player, payload.CardOfTheDay);
    if (cardOfDayDealNotification) cardOfDayDealNotification->object().SetActive(notice);
    RefreshUI(payload);
    if (disabler) disabler->Show();
    if (Platform::Preferences* prefs = GameMaster::Services(eng).prefs)
        prefs->SetString(LastShownKey, DateText(DateOf(pmc->cardOfTheDayTime()), shownDateFormat));
    // Written now because TimerRefresh skips a hidden popup and may wake up to a second later,
    // leaving an old text until then.
    Countdown();
    Open();
}

void CardOfTheDayScreen::RefreshUI(const SDD::CardOfTheDayPayload& payload) {
    Platform::Engine& eng = engine();
    const GameMaster* master = GameMaster::instance(eng);
    const SDD::MatchRuleset* match = master && master->BattleRuleset && master->BattleRuleset->MatchRuleset
                                         ? &*master->BattleRuleset->MatchRuleset
                                         : nullptr;
    const int32_t boost = match ? match->CardOfTheDayLevelBoost : 0;
    ShowCardFace(eng, cardUI, payload.CardOfTheDay, boost, true);
    // In this screen's template both members are the same label; the copy matters for a layout
    // that binds them to two.
    if (cardName && cardUI.name) cardName->SetText(cardUI.name->text());
    if (description) {
        const Platform::Localization& table = Platform::Localization::Of(eng);
        // A translation whose pattern makes Format throw is shown raw, placeholder included,
        // instead of the exception cutting Show short before the popup appears.
        try {
            description->SetText(table.Format("CardOfTheDayDesc", {boost}));
        } catch (const std::exception&) {
            description->SetText(table.Get("CardOfTheDayDesc"));
        }
    }
}

void CardOfTheDayScreen::Open() {
    // Stops an opening still under way from moving the same objects. The flag is cleared as well,
    // so the early return below, taken when a part is missing, leaves the popup closable.
    openSequence.Kill();
    openAnimating = false;
    if (!background || !cardRect || !cardCanvasGroup || !title || !cardName || !descRect || !description ||
        !countdownTimer || !buttonCanvas)
        return;
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    Platform::Transform& card = cardRect->transform();
    Platform::Transform& desc = descRect->transform();
    const bool notice = cardOfDayDealNotification && cardOfDayDealNotification->object().ActiveSelf();
    // Every start value at once, before the first frame draws.
    background->SetColor({0, 0, 0, 0});
    card.SetLocalScale(glm::vec3(0.5f));
    cardCanvasGroup->SetAlpha(0);
    title->SetColor(WithAlpha(titleColor, 0));
    cardName->SetColor(WithAlpha(cardNameColor, 0));
    desc.SetLocalScale(glm::vec3(descStartScale));
    description->SetColor(WithAlpha(descriptionColor, 0));
    if (notice) cardOfDayDealNotification->SetColor(WithAlpha(noticeColor, 0));
    countdownTimer->SetColor(WithAlpha(timerColor, 0));
    buttonCanvas->SetAlpha(0);

    steps.clear();
    // Append starts after what is laid out so far, and Join runs beside the last appended step.
    // With the default durations the card peaks at 0.70 s, settles at 0.90, the description ends
    // at 1.30 and the buttons at 1.65.
    Toolkit::Timeline t{tweens, &steps};
    t.Pause(0.1f);
    t.Append(TweenColor(tweens, *background, backgroundColor, backgroundFadeDuration), "background fades in");
    t.Pause(pauseBeforeCard);
    t.Append(Toolkit::TweenLocalScale(tweens, card, cardScale + glm::vec3(cardPunchScale), cardScaleInDuration)
                 .SetEase(Platform::Ease::InSine),
             "card grows");
    t.Join(TweenAlpha(tweens, *cardCanvasGroup, 1.0f, cardScaleInDuration), "card fades in");
    t.Callback([this] {
        if (cardEffect) cardEffect->Play();
        if (AudioManager* audio = AudioManager::instance(engine())) audio->PlayUISound(cardDisplaySound, 1.0f);
    }, "card effect");
    t.Append(Toolkit::TweenLocalScale(tweens, card, cardScale, cardScaleOutDuration).SetEase(Platform::Ease::OutSine),
             "card settles");
    t.Join(TweenColor(tweens, *title, titleColor, cardScaleOutDuration), "title fades in");
    t.Join(TweenColor(tweens, *cardName, cardNameColor, cardScaleOutDuration), "name fades in");
    t.Pause(pauseBeforeDesc);
    const float half = descPunchDuration / 2;
    t.Append(Toolkit::TweenLocalScale(tweens, desc, descScale + glm::vec3(descPunchScale), half).SetEase(Platform::Ease::InCubic),
             "description grows");
    t.Join(TweenColor(tweens, *description, descriptionColor, half), "description fades in");
    t.Append(Toolkit::TweenLocalScale(tweens, desc, descScale, half).SetEase(Platform::Ease::OutCubic), "description settles");
    t.Pause(pauseBeforeTimer);
    // Added only for an active notice, which moves the countdown and the end back by 0.25 s, to
    // 1.90.
    if (notice) t.Append(TweenColor(tweens, *cardOfDayDealNotification, noticeColor, buttonFadeDuration), "notice fades in");
    t.Append(TweenColor(tweens, *countdownTimer, timerColor, buttonFadeDuration), "countdown fades in");
    t.Join(TweenAlpha(tweens, *buttonCanvas, 1.0f, buttonFadeDuration), "buttons fade in");
    t.Callback([this] { openAnimating = false; }, "open");
    openSequence = t.sequence;
    openAnimating = true;
}

void CardOfTheDayScreen::Hide() {
    // A close during the opening is ignored, not kept for later; the player has to press again.
    if (openAnimating) return;
    if (disabler) disabler->Hide();
}

// ----- the countdown -----

void CardOfTheDayScreen::Countdown() {
    PlayerModelCoordinator* pmc = Coordinator();
    if (!pmc || !countdownTimer) return;
    // Taken from the clock each time instead of counted down, so a change of the clock's offset
    // shows at the next refresh.
    const int64_t left = TicksToNextCard(pmc->cardOfTheDayTime());
    if (left < 0) return;
    countdownTimer->SetText(UIStringUtils::TimeStringForSeconds(Platform::Localization::Of(engine()), Platform::UtcTicks(left),
                                                                true, true));
}

Platform::Routine CardOfTheDayScreen::TimerRefresh() {
    for (;;) {
        // Only a shown popup's text is read: a hidden one catches up as it opens.
        if (disabler && disabler->IsDisplayed()) Countdown();
        co_await Platform::WaitRealSeconds(1.0f);
    }
}

}  // namespace Quarrystone::Drovn::Game
