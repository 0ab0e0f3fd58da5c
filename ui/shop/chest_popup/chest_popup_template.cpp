/*
 * Builds the node tree of the chest reward popup: a dimmed panel over the whole screen, itself a
 * button that moves on through the rewards, with the chest, reward card, turning card and draft
 * choices layered on it. Small functions return one branch each and bind its parts to
 * ChestRewardPopup's fields, and ChestPopupDescription joins them. Parts that must appear more
 * than once or on demand, such as face-down cards, draft choices and glows, are handed to the
 * screen as prefabs instead. Much of the tree starts inactive or fully transparent, so a newly
 * opened popup begins with little more than the chest.
 */
#include "ui/shop/chest_popup/chest_popup_template.h"

#include <memory>
#include <string>
#include <vector>

#include "ui/shop/chest_popup/chest_reward_popup.h"
#include "ui/toolkit/popup_handler.h"
#include "ui/toolkit/screen_parts.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Toolkit::Node;
using Platform::Color;
namespace Anchor = Toolkit::Anchor;
using S = ChestRewardPopup;

constexpr struct {
    int order = 75;   // over the header (60) and the level-up screen (70)
    Color dim{0.02f, 0.03f, 0.08f, 0.9f}, cardBack{0.2f, 0.25f, 0.55f, 1}, cardBackEdge{0.85f, 0.8f, 0.55f, 1};
    Color cardFace{1, 1, 1, 1}, border{1, 1, 1, 1}, text{1, 1, 1, 1}, banner{0.1f, 0.1f, 0.15f, 0.85f};
    Color counterBack{0.12f, 0.14f, 0.22f, 0.95f}, bar{0.08f, 0.1f, 0.16f, 1}, fill{0.3f, 0.6f, 0.95f, 1};
    Color upgrade{0.3f, 0.85f, 0.35f, 1}, darkness{0, 0, 0, 1}, fader{0, 0, 0, 0.55f}, close{0.55f, 0.2f, 0.2f, 1};
    Color glow{1, 0.9f, 0.5f, 0.45f};
    // The canvas is scaled from this size, so the positions and sizes in this table are units of a
    // 1080 by 1920 screen, not pixels.
    glm::vec2 referenceSize{1080, 1920};
    glm::vec2 chestAt{0, 260}, chestSize{360, 360}, burstSize{520, 520};
    glm::vec2 fanAt{0, -560};
    // The card has the same centre as the chest, so a reward appears where the chest stood. With a
    // height of 540 it covers y from -10 to 530.
    glm::vec2 cardAt{0, 260}, cardSize{380, 540}, cardInset{18, 18};
    glm::vec2 rarityIconAt{0, -220}, rarityIconSize{70, 70}, quantityAt{0, 225}, quantitySize{340, 70};
    float quantityFont = 52;
    // Covers y from -370 to -30, which starts 20 units below the card's lower edge at -10. A
    // taller card or a higher block would make them overlap.
    glm::vec2 infoAt{0, -200}, infoSize{760, 340};
    // Rarity and level share a row: 340 wide at -180 and 180, they end at -10 and begin at 10,
    // which leaves 20 units between them.
    glm::vec2 nameAt{0, 120}, nameSize{720, 70}, rarityAt{-180, 55}, levelAt{180, 55}, labelSize{340, 50};
    float nameFont = 56, labelFont = 38;
    glm::vec2 counterAt{0, -40}, counterSize{640, 90}, numbersAt{0, 20}, numbersSize{300, 60}, barSize{600, 34}, barAt{0, -30};
    glm::vec2 upgradeAt{0, 60}, upgradeSize{220, 50};
    float counterFont = 44;
    glm::vec2 balanceAt{0, -110}, balanceSize{420, 80};
    float balanceFont = 52;
    // Measured from the turning card's centre, not the screen's. The card ends at -270 and the
    // name box starts at -330 + 55 = -275, so the name hangs just under the card.
    glm::vec2 flipNameAt{0, -330}, flipNameSize{520, 110}, flipRarityTextAt{0, -30};
    glm::vec2 faceDownSize{190, 270};
    // The choice is 340 high and so ends at -170: the quantity at 140 lies on the card, while the
    // name, the level and the bar at -215, -250 and -285 hang below it. Neighbouring choices need
    // room for these too, as the name is 320 wide on a card of 240.
    glm::vec2 draftSize{240, 340}, draftFaceInset{14, 60}, draftQuantityAt{0, 140}, draftNameAt{0, -215}, draftLevelAt{0, -250};
    glm::vec2 draftBarAt{0, -285}, draftBarSize{220, 26}, draftLabelAt{0, 420}, draftLabelSize{800, 90};
    float draftFont = 30, draftLabelFont = 60;
    // Measured from the panel's top right corner, so both parts are negative to bring the button
    // inward.
    glm::vec2 closeAt{-70, -70}, closeSize{100, 100};
    float closeFont = 60;
    float chestMoveSeconds = 0.5f, cardTurnSeconds = 0.3f;
    // Taken from the screen class so that the effect lists made per reward type grow along with
    // its number of types.
    int rewardTypes = ChestRewardPopup::kRewardTypes;
    // Lengths of the chest burst and crafted effect lists. An index into them has to stay within 0
    // to 7 and 0 to 4, so these numbers must follow any growth in what the screen indexes them by.
    int chestArts = 8, rarities = 5;
} kLook;

using Toolkit::Box;
using Toolkit::Label;

// A placeholder effect: a short-lived glow in the reward's colour.
Platform::Prefab Glow(const std::string& name, Color color, glm::vec2 size) {
    // Takes no hits, because a glow lies over the panel and would otherwise swallow the click that
    // moves on to the next reward. The node has no timer of its own, so how long it lives is up to
    // the code that creates the copy.
    return Toolkit::PrefabOf(Node(name).Anchor(Anchor::Center).Size(size).Image(color).Hits(false));
}

// Makes one prefab per index, named by prefix and number, such as "ChestBurst0" to "ChestBurst7".
// They share one look for now but stay separate entries, so one can be replaced without touching
// the rest. A count of 0 gives an empty list.
std::vector<Platform::Prefab> Glows(const char* prefix, int count, glm::vec2 size) {
    std::vector<Platform::Prefab> list;
    for (int i = 0; i < count; ++i) list.push_back(Glow(prefix + std::to_string(i), kLook.glow, size));
    return list;
}

// A single burst of 12 particles that neither loops nor plays when the node wakes, so opening the
// popup sets nothing off; the screen has to play it through the field it is bound to.
Node Effect(const char* name) {
    return Node(name).Particles(Toolkit::ParticleLook{}.Burst(12).Looping(false).PlayOnAwake(false));
}

Platform::AnimatorParameter AnimatorInput(std::string name, Platform::AnimatorParameterType type) {
    Platform::AnimatorParameter p;
    p.name = std::move(name);
    p.type = type;
    return p;
}

Platform::AnimatorStateDef AnimatorState(std::string name, float length, bool loop) {
    Platform::AnimatorStateDef s;
    s.name = std::move(name);
    s.length = length;
    s.loop = loop;
    return s;
}

// From `from` (any state by default) to `to` at once when the parameter holds.
Platform::AnimatorTransition AnimatorMove(int from, int to, std::string parameter) {
    Platform::AnimatorTransition t;
    t.from = from;
    t.to = to;
    // Names the parameter and leaves the comparison at its default, so this helper suits triggers
    // and bools, not numeric thresholds.
    Platform::AnimatorCondition when;
    when.parameter = std::move(parameter);
    t.conditions.push_back(std::move(when));
    // No blending: the target state takes over in full at the moment of the switch.
    t.duration = 0;
    return t;
}

// The chest's animator: a trigger per move, each from any state.
std::shared_ptr<const Platform::AnimatorController> ChestMoves() {
    auto c = std::make_shared<Platform::AnimatorController>();
    c->states.push_back(AnimatorState("Idle", 1, true));
    // Transitions refer to states by their index. "Idle" was added first and is 0, and the counter
    // is raised before use, so DropInChest, OpenChest and HideChest become 1, 2 and 3. This holds
    // as long as exactly one state comes before the loop and each pass adds one.
    int state = 0;
    for (const char* move : {"DropInChest", "OpenChest", "HideChest"}) {
        c->parameters.push_back(AnimatorInput(move, Platform::AnimatorParameterType::Trigger));
        // Does not loop, and no transition leads back to "Idle", so after its 0.5 s the chest
        // stays in this state until another trigger is set.
        c->states.push_back(AnimatorState(move, kLook.chestMoveSeconds, false));
        c->transitions.push_back(AnimatorMove(Platform::AnimatorTransition::kAnyState, ++state, move));
    }
    return c;
}

// The turning card's animator: "Flip" turns it, "Complete" settles it.
std::shared_ptr<const Platform::AnimatorController> CardTurn() {
    auto c = std::make_shared<Platform::AnimatorController>();
    c->parameters = {AnimatorInput("Flip", Platform::AnimatorParameterType::Trigger),
                     AnimatorInput("Complete", Platform::AnimatorParameterType::Bool)};
    // The order matters, because the transitions below use these positions: 0 is FaceDown, 1 is
    // Turning and 2 is Settled.
    c->states = {AnimatorState("FaceDown", 1, true), AnimatorState("Turning", kLook.cardTurnSeconds, false),
                 AnimatorState("Settled", 1, true)};
    // "Flip" works from any state, Settled included, so one animator can turn card after card.
    // "Complete" counts only while Turning. Being a bool it stays set until it is cleared, unlike
    // a trigger, so if left true it would carry the next turn straight on to Settled as well.
    c->transitions = {AnimatorMove(Platform::AnimatorTransition::kAnyState, 1, "Flip"), AnimatorMove(1, 2, "Complete")};
    return c;
}

// Both pictures fill the same rectangle, so swapping them does not move the chest. The closed one
// starts active and the open one inactive. They are bound to the ChestUI added on this node, while
// the ChestUI itself is bound to the popup.
Node ChestArt() {
    return Node("Art").Stretch().With<ChestUI>().Bind(&S::chestUI).Children(
        Node("Closed").Stretch().Image().Sprite("icons/ChestClosed").Hits(false).Bind(&ChestUI::imageClosed),
        Node("Open").Stretch().Image().Sprite("icons/ChestOpen").Hits(false).Active(false).Bind(&ChestUI::imageOpen));
}

// The border is a full-size image under the face, and what shows of it is the inset of 18 on each
// side: a card of 380 by 540 has a face of 344 by 504. The face must therefore come after the
// border. The card starts inactive, as does the container around it, so both have to be switched
// on.
Node RewardCard() {
    return Node("Card").Stretch().Active(false).Bind(&S::rewardCard).Children(
        Node("Border").Stretch().Image(kLook.border).Hits(false).Bind(&S::cardBorder),
        Node("Face").Stretch({kLook.cardInset.x, kLook.cardInset.x, kLook.cardInset.y, kLook.cardInset.y})
            .Image(kLook.cardFace).Hits(false).Bind(&S::cardFace),
        Box("Rarity", kLook.rarityIconAt, kLook.rarityIconSize, kLook.cardFace).Bind(&S::cardRarity),
        Label("Quantity", kLook.quantityAt, kLook.quantitySize, kLook.quantityFont, kLook.text).Bind(&S::rewardCardQuantity));
}

// Shows how many copies of a card the player has against what the next level needs. The numbers
// and the bar each sit in a container that is bound apart from its contents, so they can be moved
// or scaled as a whole. The slider is not interactable, since it displays progress and must not be
// dragged. "Upgrade!" is inactive in its own right, so switching on the counter does not reveal
// it.
Node CardCounter() {
    return Node("Counter").Anchor(Anchor::Center).At(kLook.counterAt).Size(kLook.counterSize).Active(false)
               .Bind(&S::cardCounter).Children(
                             Node("Numbers").Anchor(Anchor::Center).At(kLook.numbersAt).Size(kLook.numbersSize)
                                 .Bind(&S::rewardCardNumbers).Children(
                                               Label("Label", {0, 0}, kLook.numbersSize, kLook.counterFont, kLook.text)
                                                   .Bind(&S::cardQtyLabel)),
                             Node("SliderBox").Anchor(Anchor::Center).At(kLook.barAt).Size(kLook.barSize)
                                 .Bind(&S::rewardCardSliderBox).Children(
                                               Node("Background").Stretch().Image(kLook.bar).Hits(false).Bind(&S::cardQtyFillBG),
                                               Node("Bar").Stretch().Slider(0, 1, 0).Interactable(false).Bind(&S::cardQtySlider).Children(
                                                   Node("Fill").Stretch().Image(kLook.fill).Hits(false)
                                                       .Part(Toolkit::Role::SliderFill).Bind(&S::cardQtyFill))),
                             Node("Upgrade").Anchor(Anchor::Center).At(kLook.upgradeAt).Size(kLook.upgradeSize).Active(false)
                                 .Bind(&S::upgradeLabel).Children(
                                               Box("Glow", {0, 0}, kLook.upgradeSize, kLook.upgrade).Bind(&S::upgradeLabelGlow),
                                               Label("Text", {0, 0}, kLook.upgradeSize, kLook.labelFont, kLook.text, "Upgrade!")));
}

// One currency's total. The three built from this are given no position and so lie on top of each
// other in the same parent; each starts inactive, and showing one means hiding the one shown
// before. The two member pointers say which fields of the popup receive the box and its label.
Node Balance(const char* name, Platform::Ref<Platform::GameObject> S::*counter, Platform::Ref<Platform::Text> S::*label) {
    return Node(name).Anchor(Anchor::Center).Size(kLook.balanceSize).Image(kLook.counterBack).Hits(false).Active(false)
               .Bind(counter).Children(
                             Label("Label", {0, 0}, kLook.balanceSize, kLook.balanceFont, kLook.text).Bind(label));
}

// The card counter and the currency totals are separate branches here, because a card reward shows
// its copies and level while a currency reward shows a balance.
Node RewardInfo() {
    return Node("Info").Anchor(Anchor::Center).At(kLook.infoAt).Size(kLook.infoSize).Bind(&S::rewardInfo).Children(
        Label("Name", kLook.nameAt, kLook.nameSize, kLook.nameFont, kLook.text).Bind(&S::cardNameLabel),
        Label("Rarity", kLook.rarityAt, kLook.labelSize, kLook.labelFont, kLook.text).Bind(&S::cardRarityLabel),
        Label("Level", kLook.levelAt, kLook.labelSize, kLook.labelFont, kLook.text).Bind(&S::cardLevelLabel),
        CardCounter(),
        Node("Progress").Anchor(Anchor::Center).At(kLook.balanceAt).Size(kLook.balanceSize).Bind(&S::rewardProgress).Children(
            Balance("Gold", &S::goldCounter, &S::goldQtyLabel), Balance("Gems", &S::gemCounter, &S::gemQtyLabel),
            Balance("Dust", &S::dustCounter, &S::dustQtyLabel)));
}

// Has the place and size of the reward card's slot, so one can give way to the other without a
// jump. The back comes after the border, face, quantity and name and covers the card while it is
// visible; the effects come after the back and draw over it. The name is both inactive and at zero
// opacity, so it has to be activated and faded in to be seen.
Node FlipCard() {
    return Node("Flip").Anchor(Anchor::Center).At(kLook.cardAt).Size(kLook.cardSize).Active(false).Bind(&S::flipCard)
               .With<Platform::Animator>()
               .Configure<Platform::Animator>([](Platform::Animator& a) { a.SetController(CardTurn()); })
               .Bind(&S::flipCardAnimator)
               .Children(
                             Node("Border").Stretch().Image(kLook.border).Hits(false).Bind(&S::flipCardBorder),
                             Node("Face").Stretch({kLook.cardInset.x, kLook.cardInset.x, kLook.cardInset.y, kLook.cardInset.y})
                                 .Image(kLook.cardFace).Hits(false).Bind(&S::flipCardFace),
                             Box("Rarity", kLook.rarityIconAt, kLook.rarityIconSize, kLook.cardFace).Bind(&S::flipCardRarity),
                             Label("Quantity", kLook.quantityAt, kLook.quantitySize, kLook.quantityFont, kLook.text)
                                 .Bind(&S::flipCardQuantity),
                             Node("Name").Anchor(Anchor::Center).At(kLook.flipNameAt).Size(kLook.flipNameSize).Group(0, false, false)
                                 .Active(false).Bind(&S::flipCardNameGroup).Children(
                                               Node("Glow").Stretch().Image(kLook.banner).Hits(false).Bind(&S::flipCardNameGlow),
                                               Label("Text", {0, 15}, kLook.flipNameSize, kLook.nameFont, kLook.text)
                                                   .Bind(&S::flipCardNameText),
                                               Label("Rarity", kLook.flipRarityTextAt, kLook.labelSize, kLook.labelFont, kLook.text)
                                                   .Bind(&S::flipCardRarityText)),
                             Node("Back").Stretch().Image(kLook.cardBack).Hits(false).Bind(&S::flipCardBack),
                             Node("Effects").Anchor(Anchor::Center).Size({0, 0}).Bind(&S::flipEffectsParent));
}

}  // namespace

Node DraftChoiceDescription() {
    using D = DraftChoiceUI;
    // 14 units on three sides and 60 on the fourth, so the border is broad along one edge: a
    // choice of 240 by 340 gets a face of 212 by 266.
    const glm::vec2 inset = kLook.draftFaceInset;
    // The border image on the root is what the button is hit through, and the pictures above it
    // take no hits so that they don't block it. The group starts opaque and clickable and covers
    // the whole choice, so a single value can fade it or turn it off. The back starts inactive,
    // which means a choice is created face up.
    return Node("Choice").Anchor(Anchor::Center).Size(kLook.draftSize).With<D>().Bind(&D::rect).Image(kLook.border).Bind(&D::cardBorder)
        .Button().OnClick(&D::OnPress).Bind(&D::button).Group(1, true, true).Bind(&D::group).Children(
            Node("Face").Stretch({inset.x, inset.x, inset.x, inset.y}).Image(kLook.cardFace).Hits(false).Bind(&D::cardFace),
            Node("UlmogBorder").Stretch().Image(kLook.border).Hits(false).Active(false).Bind(&D::ulmogBorder),
            Box("Rarity", {0, -130}, {50, 50}, kLook.cardFace).Bind(&D::raritySprite),
            Label("Quantity", kLook.draftQuantityAt, {220, 50}, kLook.draftFont, kLook.text).Bind(&D::quantity),
            Label("Name", kLook.draftNameAt, {320, 40}, kLook.draftFont, kLook.text).Bind(&D::cardName),
            Label("Level", kLook.draftLevelAt, {320, 40}, kLook.draftFont, kLook.text).Bind(&D::levelText),
            Node("Progress").Anchor(Anchor::Center).At(kLook.draftBarAt).Size(kLook.draftBarSize).Bind(&D::progressionDisplay)
                .Children(Node("Background").Stretch().Image(kLook.bar).Hits(false).Bind(&D::fillBG),
                                    Node("Bar").Stretch().Slider(0, 1, 0).Interactable(false).Bind(&D::progresSlider).Children(
                                        Node("Fill").Stretch().Image(kLook.fill).Hits(false)
                                            .Part(Toolkit::Role::SliderFill).Bind(&D::sliderFill)),
                                    Box("Arrow", {-125, 0}, {26, 26}, kLook.upgrade).Bind(&D::levelUpArrow),
                                    Label("Text", {0, 0}, kLook.draftBarSize, kLook.draftFont - 8, kLook.text)
                                        .Bind(&D::levelProgressText)),
            Node("Back").Stretch().Image(kLook.cardBack).Hits(false).Active(false).Bind(&D::cardBack));
}

// Siblings draw in the order listed, so that order is part of the behaviour: the darkness covers
// the chest and reward but not the turning card, the draft fader covers that card but not the
// choices, and the close button comes after them to stay within reach. An image added above the
// panel needs Hits(false), or it will keep clicks from OnNextClick.
Node ChestPopupDescription() {
    // The popup handler and the X button get the same close method, so both follow one rule on
    // when the popup may close. The panel below starts inactive and is the handler's disabler, so
    // the root can stay in the scene while nothing is shown.
    return Node("").Stretch().Canvas(Platform::RenderMode::ScreenSpaceOverlay, kLook.order).Scaler(kLook.referenceSize, 1).With<S>()
        .Popup(&S::CloseIfNotDrafting)
        .Bind(&S::disabler)
        .Configure<S>([](S& s) {
            // The lighter edge is the root's own image showing around a back inset by 8, so a card
            // of 190 by 270 has a back of 174 by 254. It is a prefab because the number of
            // face-down cards is not fixed by this tree.
            s.faceDownCardTemplate = Toolkit::PrefabOf(
                Node("FaceDown").Anchor(Anchor::Center).Size(kLook.faceDownSize).Image(kLook.cardBackEdge).Hits(false).Children(
                    Node("Back").Stretch({8, 8, 8, 8}).Image(kLook.cardBack).Hits(false)));
            s.draftButtonTemplate = Toolkit::PrefabOf(DraftChoiceDescription());
            s.chestEffects = Glows("ChestBurst", kLook.chestArts, kLook.burstSize);
            // Larger than the card so that the glow shows around it: at 1.15 it is 437 by 621 and
            // stands out 28.5 units on the left and right. The new-card glow at 1.3 is 494 by 702
            // and stands out 57, which keeps it visible beyond the flip glow.
            s.flipEffects = Glows("FlipEffect", kLook.rewardTypes, kLook.cardSize * 1.15f);
            s.newCardEffects = Glows("NewCardEffect", kLook.rewardTypes, kLook.cardSize * 1.3f);
            s.craftedCardEffect = Glows("CraftedEffect", kLook.rarities, kLook.burstSize);
            // A single prefab rather than a list, so it is used without an index.
            s.megaOfferCardEffect = Glow("MegaOfferEffect", kLook.glow, kLook.burstSize);
        })
        .Children(Node("Panel").Stretch().Image(kLook.dim).Active(false).Button().OnClick(&S::OnNextClick)
                      .Bind(&PopupHandler::disabler).Children(
            Node("Main").Stretch().Bind(&S::mainRect).Children(
                Node("Chest").Anchor(Anchor::Center).At(kLook.chestAt).Size(kLook.chestSize).Bind(&S::chestContainer)
                    .With<Platform::Animator>()
                    .Configure<Platform::Animator>([](Platform::Animator& a) { a.SetController(ChestMoves()); })
                    .Bind(&S::chestAnimator)
                    .Children(Node("Effects").Anchor(Anchor::Center).Size({0, 0}).Bind(&S::chestEffectParent), ChestArt()),
                Node("FaceDown").Anchor(Anchor::Center).At(kLook.fanAt).Size({0, 0}).Active(false).Bind(&S::faceDownParent),
                Node("Reward").Stretch().Active(false).Bind(&S::rewardContainer).Children(
                    Node("Slot").Anchor(Anchor::Center).At(kLook.cardAt).Size(kLook.cardSize).Children(RewardCard()),
                    RewardInfo()),
                Node("Darkness").Stretch().Image(kLook.darkness).Hits(false).Group(0, false, false).Active(false)
                    .Bind(&S::newCardBackground),
                FlipCard(),
                Node("DraftFader").Stretch().Image(kLook.fader).Hits(false)
                    .Configure<Platform::Image>([](Platform::Image& i) { i.SetEnabled(false); })
                    .Bind(&S::draftBackgroundFader),
                Node("Draft").Anchor(Anchor::Center).Size({0, 0}).Bind(&S::draftButtonParent).Children(
                    Label("Caption", kLook.draftLabelAt, kLook.draftLabelSize, kLook.draftLabelFont, kLook.text, "Pick a card")
                        .Active(false).Bind(&S::draftLabel)),
                Node("Close").Anchor(Anchor::TopRight).At(kLook.closeAt).Size(kLook.closeSize).Image(kLook.close).Button()
                    .OnClick(&S::CloseIfNotDrafting)
                        .Children(Label("X", {0, 0}, kLook.closeSize, kLook.closeFont, kLook.text, "X")),
                Effect("GoldParticles").Bind(&S::chestOpenGoldParticles),
                Effect("GemParticles").Bind(&S::chestOpenGemParticles),
                Effect("DustParticles").Bind(&S::chestOpenDustParticles),
                Effect("UpgradeParticles").Bind(&S::upgradeCadeParticles),
                Effect("CoinBursts").Bind(&S::recieveCoinBursts),
                Effect("UpgradeGlowEffect").Bind(&S::levelCardLableEffects),
                Node("DisplayEffects").Children(
                    Effect("Gold").Bind(&S::displayEffects), Effect("Gems").Bind(&S::displayEffects),
                    Effect("Common").Bind(&S::displayEffects), Effect("Uncommon").Bind(&S::displayEffects),
                    Effect("Rare").Bind(&S::displayEffects), Effect("Heroic").Bind(&S::displayEffects),
                    Effect("Ulmog").Bind(&S::displayEffects)))));
}

ScreenTemplate ChestPopupScreen() { return {Toolkit::PrefabOf(ChestPopupDescription())}; }

}  // namespace Quarrystone::Drovn::Game
