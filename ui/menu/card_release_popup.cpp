/*
 * Lays out the popup from a node template, then drives it through one tween sequence per card.
 * OnCreate records where the template put the card and how opaque header and footer are. Show
 * moves everything to its start pose and tweens back to those records, so OnCreate has to run
 * before the first Show. SkipOpenSequence kills the sequence and sets the card, footer and button
 * to their end state. Hide tears the popup down and calls Show for the next queued card, and the
 * scroll lock taken in Show is released in Hide.
 */
#include "ui/menu/card_release_popup.h"

#include <algorithm>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/text/localization.h"
#include "presentation/battle_presentation.h"
#include "presentation/collection.h"
#include "presentation/tutorial.h"
#include "rules/names.h"
#include "ui/menu/menu_template_parts.h"
#include "ui/toolkit/builder.h"
#include "ui/toolkit/member_tween.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;

namespace {

// The turn is multiplied on the right, so it happens about the card's own z axis, on top of
// whatever rotation it already has.
glm::quat TurnedBy(glm::quat rotation, float degrees) {
    return rotation * glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1));
}

// Clearing also removes particles already in the air, so none are left over when the popup closes
// or the next card arrives.
void StopAndClear(const Platform::Ref<Platform::ParticleSystem>& effect) {
    if (effect) effect->Stop(true, Platform::ParticleSystem::StopBehavior::StopEmittingAndClear);
}

void Play(const Platform::Ref<Platform::ParticleSystem>& effect) {
    if (effect) effect->Play();
}

}  // namespace

void CardReleaseScreen::OnCreate() {
    // Registered under the base type, so callers find the popup through CardReleasePopup without
    // knowing this class.
    RegisterInstance<CardReleasePopup>(*this);
    // Read before any Show moves the card. Reading it later would take a mid-flight pose as the
    // resting one.
    if (card) {
        cardFinalPos = card->anchoredPosition();
        cardFinalRot = card->transform().localRotation();
    }
    if (headerCanvasGroup) headerAlpha = headerCanvasGroup->alpha;
    if (footerCanvasGroup) footerAlpha = footerCanvasGroup->alpha;
}

// Walks from the game master through its coordinator to the menu and gives null as soon as one
// link is absent, so each caller checks the result. The menu is looked up on every call and not
// kept.
MainMenuUI* CardReleaseScreen::Menu() {
    const GameMaster* master = GameMaster::instance(engine());
    const PlayerModelCoordinator* pmc = master ? master->pmc.get() : nullptr;
    return pmc ? pmc->mainMenu.get() : nullptr;
}

void CardReleaseScreen::PlaySound(const std::string& name) {
    if (AudioManager* audio = AudioManager::instance(engine())) audio->PlayUISound(name, 1.0f);
}

void CardReleaseScreen::FillCard() {
    if (cardName) {
        // An id that is negative or past the end of the table yields an empty name instead of an
        // out-of-range read. A valid id looks up its table entry with _Name appended as the
        // localization key.
        const bool known = theCard >= 0 && static_cast<size_t>(theCard) < SDD::Names::CardNames.size();
        const std::string key = known ? std::string(SDD::Names::CardNames[static_cast<size_t>(theCard)]) + "_Name" : "";
        cardName->SetText(known ? Platform::Localization::Of(engine()).Get(key) : std::string());
    }
    if (manaCostBlock) manaCostBlock->SetActive(false);
    // A released card is shown at its first level.
    const Platform::Localization& table = Platform::Localization::Of(engine());
    // If formatting the localized pattern throws, the label falls back to the bare number and the
    // popup still opens.
    if (levelText) {
        try {
            levelText->SetText(table.Format("LevelDisplay", {1}));
        } catch (const std::exception&) {
            levelText->SetText("1");
        }
    }
    if (buttonLabel) buttonLabel->SetText(table.Get("Ok"));
}

void CardReleaseScreen::Show(int32_t theNewCard) {
    // During a tutorial the card is neither shown nor queued, and the pending flag stays as it
    // was.
    if (TutorialUI::shared(engine()).activeTutorial != SDD::Tutorial::None) return;
    pendingNewCardReleasePopup = true;
    // A card that arrives while another is up only joins the queue. theCard must keep naming the
    // visible card, because Hide and ClickCard both use it.
    if (disabler && disabler->IsDisplayed()) {
        cardQueue.push_back(theNewCard);
        return;
    }
    theCard = theNewCard;
    FillCard();
    if (disabler) disabler->Show();
    if (cardCanvas) cardCanvas->SetEnabled(true);

    // A sequence left from an earlier card would go on writing to the same transforms, so it ends
    // before the start pose is set.
    cardShowSequence.Kill();
    if (!card || !headerCanvasGroup || !footerCanvasGroup || !buttonCanvasGroup || !button || !buttonRoot) return;
    Platform::Transform& cardTransform = card->transform();
    Platform::Transform& header = headerCanvasGroup->object().transform();
    card->SetAnchoredPosition(cardStartPos);
    cardTransform.SetLocalScale(glm::vec3(cardStartScale));
    cardTransform.SetLocalRotation(TurnedBy(cardFinalRot, cardRotation));
    header.SetLocalScale(glm::vec3(0));
    headerCanvasGroup->SetAlpha(0);
    footerCanvasGroup->SetAlpha(0);
    // Hide is this button's click handler, so the popup cannot be closed with it until the
    // sequence or a skip enables it again.
    button->interactable = false;
    buttonCanvasGroup->SetAlpha(0);
    buttonRoot->transform().SetLocalScale(glm::vec3(0.25f));

    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    // The timeline records its steps here. Without the clear, those of the previous card would
    // stay in front.
    steps.clear();
    Toolkit::Timeline t{tweens, &steps};
    // glm::roll returns radians, while cardRotation and the tween target are in degrees.
    const float finalTurn = glm::degrees(glm::roll(cardFinalRot));
    t.Append(TweenAnchoredX(tweens, *card, cardFinalPos.x, cardMoveDuration).SetEase(cardMoveXCurve), "card flies in: x");
    t.Join(TweenAnchoredY(tweens, *card, cardFinalPos.y, cardMoveDuration).SetEase(cardMoveYCurve), "card flies in: y");
    t.Join(Toolkit::TweenLocalScale(tweens, cardTransform, glm::vec3(1), cardMoveDuration).SetEase(cardScaleCurve),
           "card grows");
    // The card starts cardRotation past its resting angle and ends at twice that. With 180 and a
    // resting angle of 0 it turns from 180 to 360, which is the resting pose again. Another
    // cardRotation comes home only if its double is a multiple of 360.
    t.Join(TweenRotationZ(tweens, cardTransform, finalTurn + 2 * cardRotation, cardMoveDuration).SetEase(Platform::Ease::InQuad),
           "card turns");
    t.Join(Toolkit::TweenLocalScale(tweens, header, glm::vec3(1), cardMoveDuration).SetEase(Platform::Ease::OutBack),
           "header grows");
    const float moveEnd = t.end;
    // The header fade is placed backwards from the landing so both finish together: with the
    // defaults it runs from 0.6 - 0.3 = 0.3 s to 0.6 s. headerFadeDuration must not exceed the
    // move time, or the start would be negative.
    t.At(moveEnd - headerFadeDuration,
         TweenAlpha(tweens, *headerCanvasGroup, headerAlpha, headerFadeDuration).SetEase(Platform::Ease::InSine), "header fades in");
    // Puts the end back at the landing, so the hit callback and everything appended after it are
    // timed from there, wherever the header fade left it.
    t.end = moveEnd;
    t.Callback([this] {
        Play(cardHitEffect);
        Play(cardHitImpactEffect);
        PlaySound(cardHitSound);
    }, "card hits");
    t.Append(Toolkit::PunchLocalScale(tweens, cardTransform, glm::vec3(0.15f), headerFadeDuration, 10, 1), "card punches");
    t.Pause(1);
    t.Append(Toolkit::TweenLocalScale(tweens, cardTransform, glm::vec3(0.85f), cardContractDuration), "card contracts");
    // With the default durations this comes at 0.6 move + 0.3 punch + 1 pause + 0.2 contraction =
    // 2.1 s.
    t.Callback([this] {
        Play(cardRevealEffect);
        PlaySound(cardRevealSound);
    }, "card revealed");
    t.Append(TweenAlpha(tweens, *footerCanvasGroup, footerAlpha, footerFadeDuration).SetEase(Platform::Ease::InSine),
             "footer fades in");
    // Grows from the contracted 0.85 back to full size while the footer fades in. The OutBack ease
    // overshoots 1 slightly before settling.
    t.Join(Toolkit::TweenLocalScale(tweens, cardTransform, glm::vec3(1), footerFadeDuration).SetEase(cardPunchCurve),
           "card returns");
    t.Callback([this] {
        for (const auto& effect : cardNameEffects) Play(effect);
    }, "name effects");
    t.Pause(1);
    t.Append(TweenAlpha(tweens, *buttonCanvasGroup, 1.0f, footerFadeDuration), "button fades in");
    t.Join(Toolkit::TweenLocalScale(tweens, buttonRoot->transform(), glm::vec3(1), footerFadeDuration)
               .SetEase(Platform::Ease::OutBack),
           "button grows");
    // The button takes taps once its fade has ended.
    t.Callback([b = button] {
        if (b) b->interactable = true;
    }, "button opens");
    // Kept so that a skip, a close or the next Show can kill the running sequence.
    cardShowSequence = t.sequence;
    showSequencePlaying = true;
    // Hide releases the lock with the same id, so the two calls have to stay paired.
    if (MainMenuUI* menu = Menu()) menu->SetScrollLock(true, kScrollLockId);
}

void CardReleaseScreen::SkipOpenSequence() {
    if (!showSequencePlaying) return;
    cardShowSequence.Kill();
    showSequencePlaying = false;
    if (card) {
        card->SetAnchoredPosition(cardFinalPos);
        card->transform().SetLocalRotation(cardFinalRot);
        card->transform().SetLocalScale(glm::vec3(1));
    }
    if (headerCanvasGroup) headerCanvasGroup->SetAlpha(0);
    if (footerCanvasGroup) footerCanvasGroup->SetAlpha(footerAlpha);
    StopAndClear(cardHitEffect);
    StopAndClear(cardHitImpactEffect);
    // After a skip past the reveal the effect may still be running. It is then left alone, so
    // neither effect nor sound starts twice.
    if (!cardRevealEffect || !cardRevealEffect->IsPlaying()) {
        Play(cardRevealEffect);
        PlaySound(cardRevealSound);
    }
    for (const auto& effect : cardNameEffects) StopAndClear(effect);
    if (button) button->interactable = true;
    if (buttonCanvasGroup) buttonCanvasGroup->SetAlpha(1);
    if (buttonRoot) buttonRoot->transform().SetLocalScale(glm::vec3(1));
}

void CardReleaseScreen::StopEffects() {
    StopAndClear(cardHitEffect);
    StopAndClear(cardHitImpactEffect);
    StopAndClear(cardRevealEffect);
    for (const auto& effect : cardNameEffects) StopAndClear(effect);
}

void CardReleaseScreen::Hide() {
    // A card shown from the queue stays at its front until it is closed here. After Show(5),
    // Show(7), Show(9) the queue is 7, 9: closing 5 finds nothing to erase and shows 7, closing 7
    // erases it and shows 9. If 5 was announced again while it was up, that one entry goes too and
    // 5 does not reappear.
    if (auto queued = std::find(cardQueue.begin(), cardQueue.end(), theCard); queued != cardQueue.end()) cardQueue.erase(queued);
    // Has to come before the Show at the end, which would otherwise find the popup still displayed
    // and queue the card again.
    if (disabler) disabler->Hide();
    cardShowSequence.Kill();
    if (cardCanvas) cardCanvas->SetEnabled(false);
    StopEffects();
    pendingNewCardReleasePopup = false;
    if (MainMenuUI* menu = Menu()) menu->SetScrollLock(false, kScrollLockId);
    // Stays last: Show sets the pending flag and takes the scroll lock again, and the resets above
    // would undo both if they ran after it.
    if (!cardQueue.empty()) Show(cardQueue.front());
}

void CardReleaseScreen::ClickCard() {
    MainMenuUI* menu = Menu();
    if (!menu || !menu->infoPanel) return;
    SDD::Card shown;
    shown.CardId = theCard;
    // The panel gets level 0 for the card whose label FillCard prints as 1.
    shown.Level = 0;
    menu->infoPanel->InitializeCardUI(shown, true);
}

// ----- the template -----

namespace {

namespace Anchor = Toolkit::Anchor;
using Toolkit::Node;
using MenuParts::Label;
using MenuParts::OneShotEffect;

// The popup's numbers (R: one name per table across the folder's unity build), on a 1080 × 1920
// canvas; the card's own timings are the screen's fields.
constexpr struct {
    int sortingOrder = 40;   // over the menu's pages and popups
    glm::vec2 reference{1080, 1920};
    Platform::Color dimmer{0, 0, 0, 0.75f};
    glm::vec2 headerAt{0, -220}, headerSize{900, 160};
    Platform::Color banner{0.75f, 0.2f, 0.15f, 1};
    // OnCreate reads this position back as the landing point, so changing it also moves the end of
    // the flight.
    glm::vec2 cardAt{0, 120}, cardSize{480, 640};
    Platform::Color cardFrame{0.85f, 0.7f, 0.35f, 1};
    Platform::Color cardArt{0.35f, 0.5f, 0.85f, 1};
    Platform::Padding artInsets{24, 24, 24, 150};
    glm::vec2 nameAt{0, 30}, nameSize{440, 110};
    float nameTextSize = 40;
    Platform::Color nameText{0.1f, 0.08f, 0.05f, 1};
    // Space for the mana block, which FillCard switches off whenever a card is shown.
    glm::vec2 manaAt{-200, -280}, manaSize{90, 90};
    Platform::Color mana{0.55f, 0.2f, 0.85f, 1};
    glm::vec2 footerAt{0, -330}, footerSize{900, 120};
    float footerTextSize = 40;
    Platform::Color footerText{1, 1, 1, 1};
    glm::vec2 buttonAt{0, 200}, buttonSize{420, 140};
    Platform::Color buttonColor{0.2f, 0.65f, 0.3f, 1};
    float buttonTextSize = 48;
    Platform::Color buttonText{1, 1, 1, 1};
} R;

// The card, footer and button sit on a second canvas one order higher, 41 over 40, so they draw
// above the dimmer and header. That canvas is bound to cardCanvas, which Show and Hide switch
// along with the popup. ButtonRoot carries both the transform and the canvas group, so the button
// scales and fades as one. Parts with Hits(false) leave taps to what lies beneath them.
Node CardReleaseTree() {
    return std::move(
        Node("").Stretch().Canvas(Platform::RenderMode::ScreenSpaceOverlay, R.sortingOrder).Scaler(R.reference, 1)
            .With<CardReleaseScreen>()
            .Popup(&CardReleaseScreen::Hide)
            .Bind(&CardReleaseScreen::disabler)
            // A tap anywhere on the popup skips the arrival.
            .Children(Node("Panel").Stretch().Image(R.dimmer).Button().OnClick(&CardReleaseScreen::SkipOpenSequence)
                .Bind(&PopupHandler::disabler)
                .Children(
                    Node("Header").Anchor(Anchor::Top).At(R.headerAt).Size(R.headerSize).Group()
                        .Image(R.banner).Hits(false).Bind(&CardReleaseScreen::headerCanvasGroup),
                    Node("CardCanvas").Stretch().Canvas(Platform::RenderMode::ScreenSpaceOverlay, R.sortingOrder + 1)
                        .Bind(&CardReleaseScreen::cardCanvas)
                        .Children(
                            Node("Card").Anchor(Anchor::Center).At(R.cardAt).Size(R.cardSize).Image(R.cardFrame).Button()
                                .OnClick(&CardReleaseScreen::ClickCard).Bind(&CardReleaseScreen::card)
                                .Children(Node("Art").Stretch(R.artInsets).Image(R.cardArt).Hits(false)
                                              .Bind(&CardReleaseScreen::cardArt),
                                          Node("Name").Anchor(Anchor::Bottom).At(R.nameAt).Size(R.nameSize).Text("")
                                              .FontSize(R.nameTextSize).Color(R.nameText)
                                              .Align(Platform::TextAnchor::MiddleCenter).Hits(false)
                                              .Bind(&CardReleaseScreen::cardName),
                                          Node("ManaCost").Anchor(Anchor::Center).At(R.manaAt).Size(R.manaSize)
                                              .Image(R.mana).Hits(false).Bind(&CardReleaseScreen::manaCostBlock),
                                          OneShotEffect("HitEffect").Bind(&CardReleaseScreen::cardHitEffect),
                                          OneShotEffect("HitImpactEffect").Bind(&CardReleaseScreen::cardHitImpactEffect),
                                          OneShotEffect("RevealEffect").Bind(&CardReleaseScreen::cardRevealEffect),
                                          OneShotEffect("NameEffect").Bind(&CardReleaseScreen::cardNameEffects)),
                            Node("Footer").Anchor(Anchor::Center).At(R.footerAt).Size(R.footerSize).Group()
                                .Bind(&CardReleaseScreen::footerCanvasGroup)
                                .Children(Label("Level", {0, 0}, R.footerSize, R.footerTextSize, R.footerText)
                                              .Bind(&CardReleaseScreen::levelText)),
                            Node("ButtonRoot").Anchor(Anchor::Bottom).At(R.buttonAt).Size(R.buttonSize)
                                .Bind(&CardReleaseScreen::buttonRoot).Group().Bind(&CardReleaseScreen::buttonCanvasGroup)
                                .Children(Node("Button").Stretch().Image(R.buttonColor).Button()
                                              .OnClick(&CardReleaseScreen::Hide).Bind(&CardReleaseScreen::button)
                                              .Children(Label("Label", {0, 0}, R.buttonSize, R.buttonTextSize,
                                                              R.buttonText).Bind(&CardReleaseScreen::buttonLabel)))))));
}

}  // namespace

ScreenTemplate CardReleaseScreenTemplate() { return {Toolkit::PrefabOf(CardReleaseTree())}; }

}  // namespace Quarrystone::Drovn::Game
