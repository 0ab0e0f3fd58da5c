/*
 * Shows what the opponent plays: a spell card that slides in, holds and fades, and unit cards that
 * enter beside the slot they were played from. PrepareOpponentPlays builds the level and title
 * tables, then fills and warms a stock of switched-off cards, so that a play mostly resets and
 * reuses one. A card's fresh look is saved by KeepForReuse right after it is made and put back by
 * PrepareForReuse before the next play, so the save must come before any play's text or art. Kept
 * cards are switched off when done, others destroyed. The templates at the end build the nodes
 * these classes are bound to.
 */
#include "ui/battle/opponent_card_ui.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

#include "battle/simulation/card_factory.h"
#include "battle/simulation/game_simulation_context.h"
#include "platform/text/localization.h"
#include "platform/tween/tween.h"
#include "presentation/tutorial.h"
#include "rules/shared_constants.h"
#include "ui/battle/gameplay_hud.h"
#include "ui/battle/hud_support.h"
#include "ui/toolkit/member_tween.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;

namespace {

// The localized level line, or the bare number while the table lacks (or breaks) the text.
std::string OpponentLevelText(Platform::Engine& engine, int32_t shownLevel) {
    const Platform::Localization& table = Platform::Localization::Of(engine);
    if (table.Has("LevelDisplay")) {
        try {
            return table.Format("LevelDisplay", {shownLevel});
        } catch (const std::exception&) {
        }
    }
    return std::to_string(shownLevel);
}

// Null covers a missing context, an id other than 0 or 1, a missing profile and a profile without
// an active deck. The result points into the profile and is not a copy, so it must not outlive
// that deck.
const SDD::PublicDeck* OpponentDeckOf(const GameSimulationContext* context, int32_t player) {
    if (!context || player < 0 || player > 1 || !context->playerProfiles[player]) return nullptr;
    const auto& deck = context->playerProfiles[player]->ActiveDeck;
    return deck ? &*deck : nullptr;
}

}  // namespace

// ----- the spell card -----

void OpponentGraphicLook::Keep(const Platform::Image& image) {
    sprite = image.sprite;
    material = image.material;
    color = image.color;
    enabled = image.Enabled();
    // The object's own switch is saved, not whether it is visible through its parents, so a
    // snapshot taken under a switched-off area still holds the right value.
    active = image.object().ActiveSelf();
}

void OpponentGraphicLook::PutBack(Platform::Image& image) const {
    // Assigned in place: the strings keep their room.
    image.sprite = sprite;
    image.material = material;
    image.color = color;
    // Both switches are touched only on a difference, so an unchanged graphic is not toggled.
    if (image.Enabled() != enabled) image.SetEnabled(enabled);
    if (image.object().ActiveSelf() != active) image.object().SetActive(active);
}

namespace {

// A text set only when it changes (setting one builds its string anew).
void OpponentSetText(Platform::Text& label, std::string_view text) {
    if (label.text() != text) label.SetText(text);
}

// The longest value, -2147483648, takes 11 characters, so the 16 always suffice and the conversion
// cannot fail. The digits stay on the stack, and a string is built only if the label really
// changes.
void OpponentSetNumber(Platform::Text& label, int32_t number) {
    std::array<char, 16> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), number).ptr;
    OpponentSetText(label, std::string_view(digits.data(), static_cast<size_t>(end - digits.data())));
}

// A routine frame of this size made and dropped unstarted puts one in the engine's pool of routine
// frames, so that the first play of a battle takes none from the heap either.
template <class Make>
void OpponentWarmRoutine(Make make) {
    Platform::Routine unused = make();
}

}  // namespace

// Starts one play. A card that is not kept is destroyed after the three phases' total time; a kept
// one gets the same moment as its due time and switches itself off then. Slide 0.3, hold 1.5 and
// fade 0.4 seconds, for example, make a life of 2.2.
void OpponentCardUI::InitializeUI(int32_t cardId, int32_t opponentPlayerId, GameSimulationContext* context,
                                  GameplayHud* hub) {
    gameUI = hub ? Platform::Ref<GameplayHud>(*hub) : Platform::Ref<GameplayHud>();
    SetTexts(cardId, opponentPlayerId, context, hub);
    const float life = opponentCardSlideInTime + opponentCardHoldInTime + opponentCardFadeTime;
    showing_ = true;
    // Set before the routine starts, because the routine tests it through Due after its waits.
    due_ = engine().time().Now() + static_cast<double>(life);
    StartRoutine(ShowOpponentCardPlayed());
    if (!kept_) engine().Destroy(object(), life);
}

// Also run by WarmFor, so it changes nothing but texts, colour and art. The title and level line
// come from the hub's prepared tables when they are there and are built on the spot otherwise.
void OpponentCardUI::SetTexts(int32_t cardId, int32_t opponentPlayerId, GameSimulationContext* context,
                              GameplayHud* hub) {
    const SDD::CardRule* rule = context && context->ruleset ? context->ruleset->GetCardRule(cardId) : nullptr;
    if (displayName) {
        const std::string* title = hub ? hub->opponentPlays->OpponentSpellTitle(cardId) : nullptr;
        if (title) OpponentSetText(*displayName, *title);
        else OpponentSetText(*displayName, HudSupport::CardTitle(engine(), rule ? rule->CardId : cardId));
    }
    // The factory gives the cost as it stands for this opponent; without a factory the rule's own
    // cost is used, and without a rule 0.
    const int32_t cost = context && context->battleServices.cardFactory
                             ? context->battleServices.cardFactory->GetCardManaCost(cardId, opponentPlayerId)
                             : (rule ? rule->ManaCost : 0);
    if (manaCost) OpponentSetNumber(*manaCost, cost);
    const SDD::PublicDeck* deck = OpponentDeckOf(context, opponentPlayerId);
    const SDD::PublicCard* played = nullptr;
    if (deck && deck->SpellCards)
        for (const SDD::PublicCard& card : *deck->SpellCards)
            if (card.CardId == cardId) {
                played = &card;
                break;
            }
    // A card that is not among the deck's spells keeps the level text and art it already had:
    // after PrepareForReuse, those of the fresh template.
    if (played && context) {
        const int32_t level = context->GetCardBoostedLevel(opponentPlayerId, cardId, played->Level);
        const bool cardOfTheDay = context->IsCardBoosted(opponentPlayerId, cardId);
        // Yellow marks any departure from the plain card: the card of the day, a deck-wide spell
        // boost or a changed cost, such as 3 for a card whose rule says 4.
        const bool yellow = cardOfTheDay || deck->SpellsBoosted || (rule && cost != rule->ManaCost);
        if (levelText) {
            // Levels are stored from 0 and shown from 1, so a stored 8 looks up the line for 9.
            const std::string* line = hub ? hub->opponentPlays->OpponentLevelLine(level + 1) : nullptr;
            if (line) OpponentSetText(*levelText, *line);
            else OpponentSetText(*levelText, OpponentLevelText(engine(), level + 1));
            levelText->color = yellow ? BoostedLevelColor : Platform::Colors::White;
        }
        if (SpriteManager* sprites = SpriteManager::instance(engine()))
            sprites->SetCardArt(cardId, cardArt.get(), border.get(), ulmogBorder.get(), cardOfTheDay);
    }
}

// Has to run on an untouched copy, as OpponentNewCard does. Called after a play, it would save
// that play's art and level as the fresh look. Setting kept_ also changes how the card ends:
// switched off instead of destroyed.
void OpponentCardUI::KeepForReuse() {
    kept_ = true;
    if (border) fresh_.border.Keep(*border);
    if (ulmogBorder) fresh_.ulmogBorder.Keep(*ulmogBorder);
    if (cardArt) fresh_.cardArt.Keep(*cardArt);
    if (levelText) {
        fresh_.levelText = levelText->text();
        fresh_.levelColor = levelText->color;
    }
    if (canvasGroup) fresh_.alpha = canvasGroup->alpha;
}

void OpponentCardUI::PrepareForReuse() {
    Platform::GameObject& card = object();
    if (!card.ActiveSelf()) card.SetActive(true);
    // Drawn over the cards still on screen, as a copy added last is.
    transform().SetAsLastSibling();
    transform().SetLocalScale({1, 1, 1});
    if (auto* rect = card.Find<Platform::RectTransform>()) rect->SetAnchoredPosition({0, 0});
    // The last play left the group faded to 0, so without this the reused card would stay
    // invisible.
    if (canvasGroup) canvasGroup->SetAlpha(fresh_.alpha);
    if (levelText) {
        OpponentSetText(*levelText, fresh_.levelText);
        levelText->color = fresh_.levelColor;
    }
    if (border) fresh_.border.PutBack(*border);
    if (ulmogBorder) fresh_.ulmogBorder.PutBack(*ulmogBorder);
    if (cardArt) {
        fresh_.cardArt.PutBack(*cardArt);
        // The card-of-the-day frame of an earlier play (the object is on again: frames are found
        // only under active objects).
        if (SpriteManager* sprites = SpriteManager::instance(engine())) sprites->RemoveCardFrames(*cardArt);
    }
}

// Puts each listed card's texts and art on once ahead of play, then restores the fresh look. It
// overwrites what the card displays, so the caller passes over cards that are showing.
void OpponentCardUI::WarmFor(const std::vector<int32_t>& cardIds, int32_t opponentPlayerId,
                             GameSimulationContext* context, GameplayHud* hub) {
    for (const int32_t cardId : cardIds) SetTexts(cardId, opponentPlayerId, context, hub);
    OpponentWarmRoutine([this] { return ShowOpponentCardPlayed(); });
    // Noted first, because PrepareForReuse switches the card on.
    const bool wasActive = object().ActiveSelf();
    PrepareForReuse();
    if (!wasActive) object().SetActive(false);
}

// Never true for a card that is not kept; its delayed destroy ends it instead.
bool OpponentCardUI::Due() const { return kept_ && engine().time().Now() >= due_; }

void OpponentCardUI::Finish() {
    // Cleared before the object is switched off, so that OnDisabled finds the play already over.
    showing_ = false;
    if (kept_ && object().ActiveSelf()) object().SetActive(false);
}

// Runs the slide, the hold and the fade, each by game time. A phase ends on the first frame at or
// after its length, so the three together can overrun the life set in InitializeUI; the Due test
// after a wait then cuts the rest short.
Platform::Routine OpponentCardUI::ShowOpponentCardPlayed() {
    // A kept card goes when its time is up, in the frame in which a fresh copy's delayed destroy
    // would take it: the test after each wait.
    Platform::Transform& t = transform();
    const auto* rect = object().Find<Platform::RectTransform>();
    // The card starts its own height plus yOffset above its resting place. For a height of 200 and
    // an offset of 50 that is y = 250, and halfway through the slide it stands at 125.
    const glm::vec3 start{0.0f, (rect ? rect->rect().height : 0.0f) + yOffset, 0.0f};
    float elapsed = 0.0f;
    t.SetLocalPosition(start);
    while (elapsed < opponentCardSlideInTime) {
        co_await Platform::NextFrame();
        if (Due()) {
            Finish();
            co_return;
        }
        elapsed += engine().time().Delta();
        const float k = opponentCardSlideInTime > 0.0f ? std::min(elapsed / opponentCardSlideInTime, 1.0f) : 1.0f;
        t.SetLocalPosition(start * (1.0f - k));
    }
    // Lands exactly on the resting place, also when the slide time is 0 and the loop above never
    // ran.
    t.SetLocalPosition({0, 0, 0});
    // The hold, frame by frame, as a wait of that many game seconds ends.
    const double holdUntil = engine().time().Now() + static_cast<double>(opponentCardHoldInTime);
    // The test comes after the wait, so even a hold of 0 lasts one frame.
    do {
        co_await Platform::NextFrame();
        if (Due()) {
            Finish();
            co_return;
        }
    } while (engine().time().Now() < holdUntil);
    elapsed = 0.0f;
    while (elapsed < opponentCardFadeTime) {
        co_await Platform::NextFrame();
        if (Due()) {
            Finish();
            co_return;
        }
        elapsed += engine().time().Delta();
        // The last step can overshoot the fade time, which would make the alpha negative without
        // the clamp.
        if (canvasGroup) canvasGroup->SetAlpha(std::max(0.0f, 1.0f - elapsed / opponentCardFadeTime));
    }
    if (canvasGroup) canvasGroup->SetAlpha(0.0f);
    // Faded out before its time: unseen until then, as a fresh copy is until its destroy.
    if (!kept_) co_return;
    while (!Due()) co_await Platform::NextFrame();
    Finish();
}

// Being switched off ends a play. A card that is not kept is destroyed, so KeepForReuse must have
// run before anyone switches a stock card off.
void OpponentCardUI::OnDisabled() {
    if (object().IsDestroyed()) return;
    if (!kept_) {
        engine().Destroy(object());
        return;
    }
    // Switched off with the area before its time: it goes as a fresh copy would, and stays off
    // (until its next play) when the area comes back.
    if (showing_) {
        // Cleared first, so a further call caused by switching the object off finds nothing left
        // to do. The card is then free for the next play.
        showing_ = false;
        if (object().ActiveSelf()) object().SetActive(false);
    }
}

// ----- the unit card -----

void OpponentUnitCardUI::Initialize(const std::string& level, int32_t cardId, int32_t, bool cardBoosted,
                                    bool cardOfTheDay) {
    if (cardLevel) {
        OpponentSetText(*cardLevel, level);
        // Either kind of boost gives the same yellow; white is written explicitly, since the label
        // may still be yellow from before.
        cardLevel->color = cardBoosted || cardOfTheDay ? BoostedLevelColor : Platform::Colors::White;
    }
    if (SpriteManager* sprites = SpriteManager::instance(engine())) sprites->SetCardArt(cardId, cardIcon.get(), cardOfTheDay);
    DOEnter();
}

// Moves the card from where PrepareForReuse or NewCard put it to the slot's centre while it fades
// in. Only the movement's completion advances the state; the fade just runs beside it.
void OpponentUnitCardUI::DOEnter() {
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    // The tween's target is this object's rectangle: it is killed once that is destroyed, so it
    // never completes after this component is gone.
    if (auto* rect = object().Find<Platform::RectTransform>())
        enterTweener = TweenAnchoredPosition(tweens, *rect, {0.0f, 0.0f}, enterTweenDuration)
                           .SetEase(enterTweenEase)
                           .OnComplete([this] { OnEnterComplete(); });
    if (canvasGroup) fadeTweener = TweenAlpha(tweens, *canvasGroup, 1.0f, fadeTweenDuration).SetEase(fadeTweenEase);
    state = AnimState::Entering;
}

void OpponentUnitCardUI::OnEnterComplete() {
    // A card sent to its fade while it was still entering keeps fading.
    if (state != AnimState::Entering) return;
    state = AnimState::Delaying;
    if (object().ActiveInHierarchy()) wait_ = StartRoutine(WaitForDelay());
}

// The card's stay between entering and fading out. Remove can end it early by stopping the routine
// through wait_.
Platform::Routine OpponentUnitCardUI::WaitForDelay() {
    co_await Platform::WaitSeconds(removeDelay);
    // The handle is emptied and the state moved on before Remove is called. Still in Delaying with
    // a live handle, Remove would stop the very routine it is being called from.
    wait_ = {};
    state = AnimState::Exiting;
    Remove();
}

// Reached from two sides: the card's own delay running out, and ClearActiveUIs when the slot gets
// a new play. In the second case the card may still be entering; its movement goes on under the
// fade, and OnEnterComplete then does nothing.
void OpponentUnitCardUI::Remove() {
    if (state == AnimState::Delaying) {
        if (wait_) StopRoutine(wait_);
        wait_ = {};
    }
    state = AnimState::Exiting;
    // The fade-in may still be running, and two tweens on one alpha would work against each other.
    fadeTweener.Kill();
    // Without a group there is nothing to fade, so the card goes at once.
    if (!canvasGroup) {
        Finish();
        return;
    }
    // Its target is this object's group: killed, not completed, once the card is destroyed.
    fadeTweener = TweenAlpha(Platform::Tweens::Of(engine()), *canvasGroup, 0.0f, fadeTweenDuration)
                      .SetEase(enterTweenEase)
                      .OnComplete([this] { Finish(); });
}

void OpponentUnitCardUI::Finish() {
    if (!kept_) {
        engine().Destroy(object());
        return;
    }
    // The entry movement may outlast the fade when a card is removed early, so it is stopped
    // before the card is put away.
    enterTweener.Kill();
    object().SetActive(false);
}

// Saves the icon, level and alpha of a fresh copy, so it has to come before the first Initialize;
// NewCard calls it straight after making the card.
void OpponentUnitCardUI::KeepForReuse() {
    kept_ = true;
    if (cardIcon) freshIcon_.Keep(*cardIcon);
    if (cardLevel) {
        freshLevel_ = cardLevel->text();
        freshLevelColor_ = cardLevel->color;
    }
    if (canvasGroup) freshAlpha_ = canvasGroup->alpha;
}

// Switched off by itself is the mark of a free card. One that is merely hidden because its parent
// is off is still in use.
bool OpponentUnitCardUI::Free() const { return kept_ && !object().ActiveSelf() && !object().IsDestroyed(); }

// Order matters: what is left of the last play is stopped first, then the card is switched on and
// its look restored. Initialize follows and starts the new entry.
void OpponentUnitCardUI::PrepareForReuse(float startY) {
    enterTweener.Kill();
    // ClearActiveUIs may just have started a fade on a card that was already off, as a slot
    // remembers its last card after that has finished. Left running, the fade would complete
    // through Finish and switch the card off in the middle of its new play.
    fadeTweener.Kill();
    if (wait_) StopRoutine(wait_);
    wait_ = {};
    state = AnimState::Begin;
    if (!object().ActiveSelf()) object().SetActive(true);
    // Puts the new card over the outgoing one, which may still be fading in the same slot.
    transform().SetAsLastSibling();
    transform().SetLocalScale({1, 1, 1});
    if (auto* rect = object().Find<Platform::RectTransform>()) rect->SetAnchoredPosition({0.0f, startY});
    if (canvasGroup) canvasGroup->SetAlpha(freshAlpha_);
    if (cardLevel) {
        OpponentSetText(*cardLevel, freshLevel_);
        cardLevel->color = freshLevelColor_;
    }
    if (cardIcon) {
        freshIcon_.PutBack(*cardIcon);
        if (SpriteManager* sprites = SpriteManager::instance(engine())) sprites->RemoveCardFrames(*cardIcon);
    }
}

void OpponentUnitCardUI::WarmFor(const std::vector<int32_t>& cardIds) {
    const bool wasActive = object().ActiveSelf();
    // Remembered so that the reset below, which writes a start height, leaves the card where it
    // stood.
    const float startY = object().Find<Platform::RectTransform>() ? object().Find<Platform::RectTransform>()->anchoredPosition().y : 0.0f;
    if (SpriteManager* sprites = SpriteManager::instance(engine()))
        for (const int32_t cardId : cardIds) sprites->SetCardArt(cardId, cardIcon.get(), false);
    OpponentWarmRoutine([this] { return WaitForDelay(); });
    // Takes the last warmed icon off again, so the card waits with its fresh look.
    PrepareForReuse(startY);
    if (!wasActive) object().SetActive(false);
}

// ----- the four slots -----

void OpponentSpawnDisplayUI::ShowUnitSpawn(const std::string& level, int32_t cardId, int32_t cardIndex,
                                           bool cardBoosted, bool cardOfTheDay) {
    const TutorialUI* tutorial = TutorialUI::instance(engine());
    if (tutorial && tutorial->delayTimerUI) return;   // the first tutorial match
    // The index comes from the caller and selects entries in several arrays below, so a bad one is
    // logged and the play dropped.
    if (cardIndex < 0 || cardIndex >= static_cast<int32_t>(unitCardPositions.size())) {
        engine().log().Warning("OpponentSpawnDisplayUI: no slot " + std::to_string(cardIndex));
        return;
    }
    // Sends off the slot's current card before a new one is sought. While that card fades it is
    // still switched on and so not free, which is why a slot needs more than one card.
    ClearActiveUIs(cardIndex);
    const auto slot = static_cast<size_t>(cardIndex);
    if (!unitCardTemplate || !unitCardPositions[slot]) return;
    OpponentUnitCardUI* card = nullptr;
    // A kept card counts only while it still hangs under this slot's present node; one under
    // another parent would appear in the wrong place.
    for (const auto& kept : keptCards_[slot])
        if (kept && kept->Free() && kept->transform().parent() == &unitCardPositions[slot]->transform()) {
            card = kept.get();
            card->PrepareForReuse(startingYOffset);
            break;
        }
    if (!card) card = NewCard(slot);   // both on screen (or none made yet): one more, kept
    if (!card) return;
    card->Initialize(level, cardId, cardIndex, cardBoosted, cardOfTheDay);
    // Remembered so that the slot's next play can send this card off.
    activeOpponentUIs[slot] = *card;
}

// Makes one more card for the slot and adds it to the stock, so the stock grows to the largest
// number needed at once. Returns null, and leaves no object behind, when the template lacks the
// card component.
OpponentUnitCardUI* OpponentSpawnDisplayUI::NewCard(size_t slot) {
    Platform::GameObject& made = engine().Instantiate(unitCardTemplate, &unitCardPositions[slot]->transform(), true);
    made.transform().SetLocalScale({1, 1, 1});
    if (auto* rect = made.Find<Platform::RectTransform>()) rect->SetAnchoredPosition({0.0f, startingYOffset});
    OpponentUnitCardUI* card = made.Find<OpponentUnitCardUI>();
    if (!card) {
        engine().Destroy(made);
        return nullptr;
    }
    card->KeepForReuse();
    keptCards_[slot].emplace_back(*card);
    return card;
}

void OpponentSpawnDisplayUI::PrepareCards(const std::vector<int32_t>& troopIds) {
    if (!unitCardTemplate) return;
    for (size_t slot = 0; slot < keptCards_.size(); ++slot) {
        auto& kept = keptCards_[slot];
        // Drops cards that were destroyed or whose slot node has gone or changed; the rest are
        // carried over from an earlier battle.
        std::erase_if(kept, [&](const Platform::Ref<OpponentUnitCardUI>& card) {
            return !card || !unitCardPositions[slot] || card->transform().parent() != &unitCardPositions[slot]->transform();
        });
        if (!unitCardPositions[slot]) continue;
        while (kept.size() < cardsKeptPerSlot) {
            OpponentUnitCardUI* card = NewCard(slot);
            // A template that yields no card would otherwise keep this loop going for ever.
            if (!card) break;
            card->object().SetActive(false);
        }
        // Warming resets the look, so a card still on screen is left alone.
        for (const auto& card : kept)
            if (card->Free()) card->WarmFor(troopIds);
    }
}

// Sends the slot's card to its fade and forgets it. An index out of range or an empty slot does
// nothing.
void OpponentSpawnDisplayUI::ClearActiveUIs(int32_t cardIndex) {
    if (cardIndex < 0 || cardIndex >= static_cast<int32_t>(activeOpponentUIs.size())) return;
    auto& slot = activeOpponentUIs[static_cast<size_t>(cardIndex)];
    if (slot) slot->Remove();
    slot = {};
}

// ----- the opponent's plays, the hub's part -----

namespace {

// A copy of the spell card template in the area at scale 1 and anchored position (0, 0).
OpponentCardUI* OpponentNewCard(Platform::Engine& engine, const Platform::Prefab& cardTemplate,
                                Platform::RectTransform& area) {
    Platform::GameObject& made = engine.Instantiate(cardTemplate, &area.transform(), false);
    made.transform().SetLocalScale({1, 1, 1});
    if (auto* rect = made.Find<Platform::RectTransform>()) rect->SetAnchoredPosition({0, 0});
    OpponentCardUI* card = made.Find<OpponentCardUI>();
    // The snapshot is taken here, before the caller can set texts or switch the card off;
    // OnDisabled would destroy a card not yet marked as kept.
    if (card) card->KeepForReuse();
    else engine.Destroy(made);
    return card;
}

}  // namespace

// Reuses the first card that is not in a play. While the area is hidden the play is dropped and
// not shown later.
void OpponentPlays::ShowOpponentCardPlayed(int32_t cardId) {
    if (!opponentCardContainer || !opponentCardContainer->object().ActiveInHierarchy() || !opponentCardTemplate) return;
    OpponentCardUI* card = nullptr;
    for (const auto& kept : opponentCards_)
        if (kept && !kept->Showing() && kept->transform().parent() == &opponentCardContainer->transform()) {
            card = kept.get();
            card->PrepareForReuse();
            break;
        }
    if (!card) {   // all on screen: one more, kept from now on
        card = OpponentNewCard(engine(), opponentCardTemplate, *opponentCardContainer);
        if (!card) return;
        opponentCards_.emplace_back(*card);
    }
    // The players are 0 and 1, so 1 - playerId is the opponent. This must follow PrepareForReuse,
    // which would wipe the texts set here.
    card->InitializeUI(cardId, 1 - hub->playerId, hub->context, hub.get());
}

// The table's index is the shown level itself. The pointer lasts until PrepareOpponentPlays
// rebuilds the table, so callers copy the text and do not keep the pointer.
const std::string* OpponentPlays::OpponentLevelLine(int32_t shownLevel) const {
    if (shownLevel < 0 || static_cast<size_t>(shownLevel) >= opponentLevelLines_.size()) return nullptr;
    return &opponentLevelLines_[static_cast<size_t>(shownLevel)];
}

// Null for a card outside the opponent's deck as it was when the table was built; SetTexts then
// builds the title itself. The pointer is as short-lived as that of a level line.
const std::string* OpponentPlays::OpponentSpellTitle(int32_t cardId) const {
    for (const auto& [id, title] : opponentSpellTitles_)
        if (id == cardId) return &title;
    return nullptr;
}

// Does the costly work ahead of the first play. The level and title tables have to be ready before
// the spell cards are warmed, because WarmFor reads them through SetTexts. It can run again for a
// later battle: the tables are rebuilt and usable cards kept.
void OpponentPlays::PrepareOpponentPlays() {
    GameSimulationContext* const context = hub->context;
    const int32_t opponent = 1 - hub->playerId;
    const SDD::PublicDeck* deck = OpponentDeckOf(context, opponent);
    std::vector<int32_t> spells;
    if (deck && deck->SpellCards)
        for (const SDD::PublicCard& card : *deck->SpellCards) spells.push_back(card.CardId);

    // The level lines of every level a card can show, and of any the deck's boosts reach past them.
    int32_t topLevel = SDD::SharedConstants::MaxCardLevel + 1;
    if (deck && deck->SpellCards && context)
        for (const SDD::PublicCard& card : *deck->SpellCards)
            topLevel = std::max(topLevel, context->GetCardBoostedLevel(opponent, card.CardId, card.Level) + 1);
    topLevel = std::min(topLevel, 1000);   // a broken deck's level makes no table of millions
    opponentLevelLines_.clear();
    opponentLevelLines_.reserve(static_cast<size_t>(topLevel) + 1);
    // The empty entry keeps index and level equal: with a top level of 15 the table holds 16
    // entries, and level 9 is found at index 9.
    opponentLevelLines_.emplace_back();   // no level 0 is shown
    for (int32_t level = 1; level <= topLevel; ++level) opponentLevelLines_.push_back(OpponentLevelText(engine(), level));

    opponentSpellTitles_.clear();
    for (const int32_t id : spells) {
        const SDD::CardRule* rule = context && context->ruleset ? context->ruleset->GetCardRule(id) : nullptr;
        // Filed under the id from the deck, which is the one a play asks for, even where the title
        // is made from the rule's own id.
        opponentSpellTitles_.emplace_back(id, HudSupport::CardTitle(engine(), rule ? rule->CardId : id));
    }

    // The kept spell cards: those of an earlier battle stay; the area's own are counted.
    std::erase_if(opponentCards_, [&](const Platform::Ref<OpponentCardUI>& card) {
        return !card || !opponentCardContainer || card->transform().parent() != &opponentCardContainer->transform();
    });
    if (opponentSpawnDisplayUI) {
        std::vector<int32_t> troops;
        if (deck && deck->TroopCards)
            for (const SDD::PublicCard& card : *deck->TroopCards) troops.push_back(card.CardId);
        opponentSpawnDisplayUI->PrepareCards(troops);
    }
    // Checked only now, so the unit cards above are prepared even when the spell area or its
    // template is missing.
    if (!opponentCardContainer || !opponentCardTemplate) return;
    while (opponentCards_.size() < opponentCardsKept) {
        OpponentCardUI* card = OpponentNewCard(engine(), opponentCardTemplate, *opponentCardContainer);
        // As with the unit cards, a template without the component must end the loop, since the
        // stock would never fill.
        if (!card) break;
        opponentCards_.emplace_back(*card);
        card->object().SetActive(false);
    }
    // A card still in a play from before keeps its texts; it is reset anyway when it is next used.
    for (const auto& card : opponentCards_)
        if (!card->Showing()) card->WarmFor(spells, opponent, context, hub.get());
}

// The index serves twice: as the troop's place in the deck, which gives its level, and as the slot
// on screen.
void OpponentPlays::ShowOpponentUnitPlayed(int32_t cardId, int32_t index, int32_t playerIndex) {
    GameSimulationContext* const context = hub->context;
    if (!opponentSpawnDisplayUI || !context) return;
    const SDD::PublicDeck* deck = OpponentDeckOf(context, playerIndex);
    // Without a deck or with an index outside its troops, the level counts as 0 before boosts and
    // is shown as 1 if none apply.
    int32_t baseLevel = 0;
    if (deck && deck->TroopCards && index >= 0 && static_cast<size_t>(index) < deck->TroopCards->size())
        baseLevel = (*deck->TroopCards)[static_cast<size_t>(index)].Level;
    const int32_t level = context->GetCardBoostedLevel(playerIndex, cardId, baseLevel) + 1;
    opponentSpawnDisplayUI->ShowUnitSpawn(std::to_string(level), cardId, index, deck && deck->TroopsBoosted,
                                          context->IsCardBoosted(playerIndex, cardId));
}

// ----- templates -----

namespace {

using Toolkit::Node;
namespace Anchor = Toolkit::Anchor;

using HudParts::Label;

}  // namespace

// The card's border is the root's own image, with the art and texts as children over it. The
// second border starts disabled; KeepForReuse saves that state, so a card reused after a play that
// enabled it starts without it again.
Platform::Prefab OpponentCardTemplate(OpponentPlayLook l) {
    using C = OpponentCardUI;
    return Toolkit::PrefabOf(
        Node("OpponentCard")
            .Anchors(Anchor::Center, Anchor::Center)
            .Size(l.cardSize)
            .With<OpponentCardUI>()
            .Group(1, true, false)
            .Image(l.cardBorder)
            .Hits(false)
            .Bind(&C::canvasGroup)
            .Bind(&C::border)
            .Children(Node("Art")
                          .Anchors(Anchor::BottomLeft, Anchor::TopRight)
                          .Size(l.cardArtInset)
                          .Image(l.cardArt)
                          .Hits(false)
                          .Bind(&C::cardArt),
                      Node("UlmogBorder")
                          .Stretch()
                          .Image(l.cardUlmogBorder)
                          .Hits(false)
                          .Configure<Platform::Image>([](Platform::Image& i) { i.SetEnabled(false); })
                          .Bind(&C::ulmogBorder),
                      Label("Cost", l.cardCost).Bind(&C::manaCost),
                      Label("Name", l.cardName).Bind(&C::displayName),
                      Label("Level", l.cardLevel).Bind(&C::levelText)));
}

// The group begins at 0, and DOEnter brings its alpha up to 1. KeepForReuse saves the starting
// value, so a reused card fades in as a new one does.
Platform::Prefab OpponentUnitCardTemplate(OpponentPlayLook l) {
    using U = OpponentUnitCardUI;
    return Toolkit::PrefabOf(Node("OpponentUnitCard")
                                 .Anchors(Anchor::Center, Anchor::Center)
                                 .Size(l.unitSize)
                                 .With<OpponentUnitCardUI>()
                                 .Group(0, true, false)
                                 .Image(l.unitIcon)
                                 .Hits(false)
                                 .Bind(&U::canvasGroup)
                                 .Bind(&U::cardIcon)
                                 .Children(Label("Level", l.unitLevel).Bind(&U::cardLevel)));
}

// The area has the size of one spell card, so a card centred in it at (0, 0) covers it exactly.
Toolkit::Node OpponentCardArea(OpponentPlayLook l) {
    return Node("OpponentCardArea").Anchor(Anchor::TopRight).Size(l.cardSize).At(l.cardAreaAt);
}

Toolkit::Node OpponentSpawnDisplay(OpponentPlayLook l) {
    std::vector<Node> slots;
    // The count is taken from the array the nodes are bound into, so changing the array's size
    // changes the number of slots built here as well.
    for (size_t i = 0; i < std::tuple_size_v<decltype(OpponentSpawnDisplayUI::unitCardPositions)>; ++i) {
        // Slots are evenly spaced: with the first at y = -60 and a step of -120, slot 2 lies at
        // -60 - 240 = -300.
        slots.push_back(Node("Slot" + std::to_string(i))
                            .Anchors(Anchor::Top, Anchor::Top)
                            .Size(l.unitSize)
                            .At(l.firstSlotAt + l.slotStep * static_cast<float>(i))
                            .Bind(&OpponentSpawnDisplayUI::unitCardPositions, i));
    }
    // The look is captured by value, so the unit template is built from a copy that does not
    // depend on this function's argument still existing.
    return Node("OpponentSpawnDisplay")
               .Anchor(Anchor::TopLeft)
               .Size(l.slotsSize)
               .At(l.slotsAt)
               .With<OpponentSpawnDisplayUI>()
               .Configure<OpponentSpawnDisplayUI>(
                             [l](OpponentSpawnDisplayUI& display) { display.unitCardTemplate = OpponentUnitCardTemplate(l); })
               .Children(std::move(slots));
}

}  // namespace Quarrystone::Drovn::Game
