/*
 * Describes the whole battle display as a tree of nodes and wraps it in a prefab that builds the
 * tree onto an object. Helpers return the nodes of one region, placed and coloured from the
 * layout, and Gameplay joins them under a canvas root that carries the hub and its parts. While
 * the nodes are being described no component exists yet: Bind names the member that will receive a
 * reference, and Configure holds a function to run on a component during the build. Children are
 * drawn in the order they are added, later ones over earlier ones, so the order of the push_back
 * calls matters. After the build the prefab sets the last links, between nodes on separate
 * branches.
 */
#include "ui/battle/gameplay_template.h"

#include <string>
#include <vector>

#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/widgets.h"
#include "ui/battle/battle_clock.h"
#include "ui/battle/building_state_ui.h"
#include "ui/battle/card_playable_zone.h"
#include "ui/battle/card_reticles.h"
#include "ui/battle/card_ui.h"
#include "ui/battle/emote_staging.h"
#include "ui/battle/emote_template.h"
#include "ui/battle/end_game_template.h"
#include "ui/battle/end_game_ui.h"
#include "ui/battle/gameplay_hud.h"
#include "ui/battle/gameplay_timer_ui.h"
#include "ui/battle/hand_cards.h"
#include "ui/battle/hud_flights.h"
#include "ui/battle/hud_template_parts.h"
#include "ui/battle/kingdom_benefit_ui.h"
#include "ui/battle/mana_display.h"
#include "ui/battle/opponent_card_ui.h"
#include "ui/battle/placement_zone.h"
#include "ui/battle/rune_activation_ui.h"
#include "ui/battle/rune_hub.h"
#include "ui/battle/rune_templates.h"
#include "ui/battle/spawn_unit_button.h"
#include "ui/battle/surrender_template.h"
#include "ui/toolkit/builder.h"
#include "ui/toolkit/motion_behaviours.h"

namespace Quarrystone::Drovn::Game {

namespace {

using namespace Platform;
using Toolkit::Node;
namespace Anchor = Toolkit::Anchor;
using H = GameplayHud;
using HudParts::At;
using HudParts::Place;
using HudParts::Label;
using HudParts::Tint;
using HudParts::Zero;

// What the parts built after the description hang on.
struct GameplayParts {
    Ref<GameObject> playfield;
    // Filled during the build by the RuneFlightTarget node's Bind, then read by GameplayTemplate,
    // which gives it to both rune buttons.
    Ref<RectTransform> runeFlightTarget;
};

// One hand card, centred on the middle card: with a spacing of 200, cards 0, 1 and 2 stand at x =
// -200, 0 and 200. That fits the Hand container, which is three spacings wide. The formula assumes
// exactly three cards; a fourth would stand off centre and outside the container.
Node Card(const GameplayLayout& l, int i) {
    return At("Card" + std::to_string(i), Anchor::Bottom, Anchor::Bottom,
                        {static_cast<float>(i - 1) * l.cardSpacing, 0}, {l.cardWidth, l.cardHeight})
               .Group()
               .Image(l.cardColor)
               .With<CardUI>()
               .Configure<CardUI>([i, color = l.cardColor](CardUI& card) {
                             // The same i picks the card's place in HandCards::cardDisplays below,
                             // so a card's own index and its place in the hand agree. The index
                             // and the colour are captured by value because this function runs at
                             // the build, when the layout that GameplayTemplate was given may be
                             // gone.
                             card.cardIndex = i;
                             card.artColor = color;
               })
               .BindAbove(&CardUI::gameUI)
               .Bind(&CardUI::uiTrans)
               .Bind(&CardUI::uiCanvG)
               .Bind(&CardUI::borderCanvasGroup)
               .Bind(&CardUI::cardArt)
               .Bind(&HandCards::cardDisplays, static_cast<std::size_t>(i))
               .Children(Label("Cost", l.cardCost).Bind(&CardUI::manaCostText),
                                   Label("Title", l.cardTitle).Bind(&CardUI::titleText),
                                   At("ManaGlow", Anchor::Top, Anchor::Top, Zero, {l.cardWidth, l.cardGlowHeight})
                                       .Image(l.manaGlowColor)
                                       .Hits(false)
                                       .Bind(&CardUI::manaGlow));
}

// A troop button: the portrait, its darkening, the mana glow, the radial of the missing mana (on a
// holder of its own that takes the punch when the troop becomes affordable), the landing flashes
// and the tutorial's frame.
Node SpawnButton(const GameplayLayout& l, int i) {
    // Makes one flash overlay and binds its flasher to the member passed in, so that the success
    // and fail flashes differ only in name, colour and target. The outer capture by reference is
    // enough because the helper is used only within this call; the inner function outlives the
    // call inside the node, so it takes its own copy of the alpha.
    const auto flash = [&](const char* name, Color color, Ref<UIFlasher> SpawnUnitButton::*member) {
        return Tint(name, color)
                   .With<UIFlasher>()
                   .Configure<UIFlasher>([alpha = l.flashAlpha](UIFlasher& f) { f.targetAlpha = alpha; })
                   .Bind(member);
    };
    // Four buttons centred on the row: i - 1.5 gives -1.5, -0.5, 0.5 and 1.5, so a spacing of 100
    // puts them at x = -150, -50, 50 and 150. The 1.5 is half of (4 - 1) and has to change with
    // the number of buttons, as does the row's width in InGame.
    return At("Spawn" + std::to_string(i), Anchor::Bottom, Anchor::Bottom,
       {(static_cast<float>(i) - 1.5f) * l.buttonSpacing, 0}, {l.buttonSize, l.buttonSize})
        .Image(l.spawnColor)
        .Button()
        .With<SpawnUnitButton>()
        .OnClick(&SpawnUnitButton::SpawnOnButtonPress)
        .Bind(&SpawnUnitButton::myButton)
        .Bind(&SpawnUnitButton::portrait)
        .Bind(&UnitButtons::spawnButtons)
        .Children(Label("Cost", l.spawnCost).Bind(&SpawnUnitButton::manaCostText),
                  Tint("Darken", l.spawnDarken).Active(false).Bind(&SpawnUnitButton::portraitDarken),
                  At("ManaGlow", Anchor::Top, Anchor::Top, Zero, {l.buttonSize, l.spawnGlowHeight})
                      .Image(l.manaGlowColor)
                      .Hits(false)
                      .Bind(&SpawnUnitButton::manaGlow),
                  Node("Radial").Stretch().Children(
                      Tint("Cooldown", l.spawnCooldown)
                          .Fill(Image::FillMethod::Radial360, 0, 0)
                          .Bind(&SpawnUnitButton::portraitCooldown)),
                  flash("SuccessFlash", l.successFlash, &SpawnUnitButton::successFlash),
                  flash("FailFlash", l.failFlash, &SpawnUnitButton::failFlash),
                  Tint("TutorialHighlight", l.tutorialHighlight).Group(0).Bind(&SpawnUnitButton::tutorialHighlight));
}

// The mana bar above the hand, clear of a staged card, and beside and above it the count with the
// speed-boost marker and the low-mana warning. The ten crystals are a lit frame behind a filling
// crystal each; the low-mana border lies over them.
std::vector<Node> ManaBar(const GameplayLayout& l) {
    // The bar is cut into ten equal slots, and each crystal is centred in its own. With a bar 500
    // wide a slot is 50, and the centres lie at 25, 75 and so on up to 475, measured from the
    // bar's left edge.
    const float slot = l.manaBarWidth / 10.0f;
    std::vector<Node> slots;
    for (int i = 0; i < 10; ++i) {
        const glm::vec2 at{slot * (static_cast<float>(i) + 0.5f), 0};
        const auto index = static_cast<std::size_t>(i);
        // The lit frame starts inactive. Node names count from 1 while the bound array counts from
        // 0, so Slot1 is filledManaSlots[0] and Slot10 is filledManaSlots[9]; the crystals below
        // follow the same rule.
        slots.push_back(At("Slot" + std::to_string(i + 1), Anchor::Left, Anchor::Center, at,
                           {slot - l.manaSlotInset.x, l.manaSlotInset.y})
                            .Image(l.manaSlotColor)
                            .Hits(false)
                            .Active(false)
                            .Bind(&ManaDisplay::filledManaSlots, index));
        // Added after its frame and at the same centre, so the crystal draws over it. It stays
        // active and starts with a fill of 0, so an empty crystal is hidden by its fill and not by
        // its active state.
        slots.push_back(At("Crystal" + std::to_string(i + 1), Anchor::Left, Anchor::Center, at,
                           {slot - l.manaCrystalInset.x, l.manaCrystalInset.y})
                            .Image(l.manaCrystalColor)
                            .Hits(false)
                            .Fill(Image::FillMethod::Vertical, 0, 0)
                            .Bind(&ManaDisplay::manaCrystalFill, index));
    }
    // Added after the loop so that it covers all ten crystals. The shine is a child, so it is
    // hidden along with the bar, and it starts centred on the bar's left end.
    slots.push_back(Tint("ManaFullBar", l.manaFullBarColor)
                        .Active(false)
                        .Bind(&ManaDisplay::manaFullBar)
                        .Children(At("Shine", Anchor::Left, Anchor::Center, Zero, l.manaShineSize)
                                      .Image(l.manaShineColor)
                                      .Hits(false)
                                      .Bind(&ManaDisplay::manaFullShine1)));
    // A sibling of ManaFullBar and not its child, so it has an active state of its own: switching
    // the full bar on or off does not show or hide this crystal.
    slots.push_back(At("ManaFullCrystal", Anchor::Right, Anchor::Center, l.manaFullCrystalAt, l.manaFullCrystalSize)
                        .Image(l.manaFullCrystalColor)
                        .Hits(false)
                        .Active(false)
                        .Bind(&ManaDisplay::manaFullCrystal));
    // The anchors span the bar from corner to corner and the size adds nothing, so the border
    // takes the bar's exact size. The pivot on the left edge keeps that edge in place when the
    // rectangle is scaled or its width changes. It is hidden by a group alpha of 0 while the
    // object stays active, so it can be faded in without being activated first.
    slots.push_back(Node("LowManaBorder")
                        .Anchors(Anchor::BottomLeft, Anchor::TopRight)
                        .Pivot(Anchor::Left)
                        .Size(Zero)
                        .At(Zero)
                        .Image(l.lowManaBorderColor)
                        .Hits(false)
                        .Group(0, true, false)
                        .Bind(&ManaDisplay::lowManaBorderRect)
                        .Bind(&ManaDisplay::lowManaBorderGroup));

    std::vector<Node> nodes;
    // The slots are moved into the bar, which makes their positions relative to it: a change of
    // the bar's place or base height carries the crystals along, while a change of its width also
    // changes the slot width computed above.
    nodes.push_back(At("ManaBar", Anchor::Bottom, Anchor::Bottom, {0, l.manaBarBaseY},
                                 {l.manaBarWidth, l.manaBarHeight})
                        .Image(l.manaBarColor)
                        .Hits(false)
                        .Children(std::move(slots)));
    // The count is a sibling of the bar, so its place is worked out from the bar's bottom left
    // corner. With a bar 500 wide and an offset of 20, x is -250 + 20 = -230 from the screen's
    // middle. The container bound here is also where the building strip's orbs fly, a link
    // GameplayTemplate sets after the build.
    nodes.push_back(At("ManaCount", Anchor::Bottom, Anchor::Center,
                       {-l.manaBarWidth / 2 + l.manaCountFromBar.x, l.manaBarBaseY + l.manaCountFromBar.y},
                       l.manaCountSize)
                        .Image(l.manaCountColor)
                        .Hits(false)
                        .Bind(&ManaDisplay::manaTotalContainer)
                        .Children(Label("Mana", {Anchor::Center, Zero, l.manaCountSize, l.manaCountFontSize}, "0")
                                      .Bind(&ManaDisplay::currentManaText),
                                  At("SpeedBoost", Anchor::Top, Anchor::Bottom, l.speedBoostAt, l.speedBoostSize)
                                      .Image(l.speedBoostColor)
                                      .Hits(false)
                                      .Active(false)
                                      .Bind(&ManaDisplay::manaSpeedBoost)));
    // Its height is added to the bar's base height, as the count's is, so moving the bar up or
    // down moves all three together. It starts invisible through its group's alpha, not through
    // its active state.
    nodes.push_back(At("LowManaWarning", Anchor::Bottom, Anchor::Bottom, {0, l.manaBarBaseY + l.lowManaWarningAbove},
                       l.lowManaWarningSize)
                        .Image(l.lowManaWarningColor)
                        .Hits(false)
                        .Group(0, true, false)
                        .Bind(&ManaDisplay::lowManaWarning));
    return nodes;
}

// Both rune buttons and both kingdom panels, handed to the display and its clock. The kingdom
// panels start hidden: nothing in a battle initializes them.
std::vector<Node> RunePanels(const GameplayLayout& l) {
    const BattleRunePanelsLayout& at = l.runePanels;
    // Both sides share these sizes, which come from the same looks the buttons and panels are
    // built with, so the placed rectangles follow a change of look.
    const glm::vec2 rune{l.runeLook.buttonSize}, kingdom{l.kingdomLook.iconSize};
    std::vector<Node> nodes;
    // A bare rectangle with no image: it only marks a place. It is bound to the build's result and
    // not to a component, because the rune buttons that need it are its siblings and cannot find
    // it by looking upwards.
    nodes.push_back(At("RuneFlightTarget", Anchor::Center, Anchor::Center, at.flightTargetAt, at.flightTargetSize)
                        .Bind(&GameplayParts::runeFlightTarget));
    // One node bound twice: the rune panels and the clock hold references to the same button, so
    // whatever either does to it is seen by the other. The opponent's button below is shared in
    // the same way.
    nodes.push_back(Place(RuneButton("PlayerRune", l.runeLook, false, false), Anchor::BottomLeft, Anchor::Center,
                          at.playerRuneAt, rune)
                        .Bind(&BattleRunePanels::playerRune)
                        .Bind(&BattleClock::playerRune));
    nodes.push_back(Place(RuneButton("OpponentRune", l.runeLook, true, false), Anchor::TopLeft, Anchor::Center,
                          at.opponentRuneAt, rune)
                        .Bind(&BattleRunePanels::opponentRune)
                        .Bind(&BattleClock::opponentRune));
    // Unlike the rune buttons, the kingdom panels are bound to the rune panels part alone; the
    // clock has no reference to them.
    nodes.push_back(Place(KingdomBenefit("PlayerKingdomBenefit", l.kingdomLook, false), Anchor::BottomRight,
                          Anchor::Center, at.playerKingdomAt, kingdom)
                        .Active(false)
                        .Bind(&BattleRunePanels::playerKingdomBenefit));
    nodes.push_back(Place(KingdomBenefit("OpponentKingdomBenefit", l.kingdomLook, false), Anchor::TopRight,
                          Anchor::Center, at.opponentKingdomAt, kingdom)
                        .Active(false)
                        .Bind(&BattleRunePanels::opponentKingdomBenefit));
    return nodes;
}

// The in-battle layer.
Node InGame(const GameplayLayout& l) {
    // The order below is the drawing order within the layer. The activation tint is added before
    // the hand, the troop buttons and the mana bar, so these stay undimmed above it while a card
    // is staged.
    std::vector<Node> children;
    children.push_back(EnemyEmoteOrigin());
    // The layer shown while a card is staged: a tint that lets taps through to the field, and the
    // cancel button.
    children.push_back(
        Tint("Activation", l.activationTint)
            .Active(false)
            .Bind(&HandCards::fullscreenActivationUI)
            .Children(At("Cancel", Anchor::BottomRight, Anchor::BottomRight, l.cancelAt + glm::vec2{0, l.handBaseY},
                         l.cancelSize)
                          .Image(l.cancelColor)
                          .With<CancelActivationHandler>()
                          .BindAbove(&CancelActivationHandler::gameUI),
                      At("ActivationText", Anchor::Center, Anchor::Center, l.activationTextAt, l.activationTextSize)
                          .Bind(&HandCards::fullscreenCardActivationText),
                      At("ActivateText", Anchor::Center, Anchor::Center, l.activationTextAt, l.activationTextSize)
                          .Bind(&HandCards::fullCardActivateText)));
    // The input icon of a two-player game on one device; hidden until the display binds such a
    // battle.
    children.push_back(At("InputIcon", Anchor::TopRight, Anchor::TopRight, l.inputIconAt, l.inputIconSize)
                           .Image()
                           .Hits(false)
                           .Active(false)
                           .Bind(&H::inputIcon));
    // Giving the battle up, where the match rules offer it.
    children.push_back(SurrenderMenu());
    // The hand: three cards side by side above the four troop buttons.
    children.push_back(At("Hand", Anchor::Bottom, Anchor::Bottom, {0, l.handBaseY}, {3 * l.cardSpacing, l.cardHeight})
                           .Children(Card(l, 0), Card(l, 1), Card(l, 2)));
    // The row is four spacings wide, one for each button: with a spacing of 100 it runs from -200
    // to 200, and the outer buttons at -150 and 150 sit in the middle of their shares.
    children.push_back(At("SpawnButtons", Anchor::Bottom, Anchor::Bottom, {0, l.buttonBaseY},
                          {4 * l.buttonSpacing, l.buttonSize})
                           .Bind(&UnitButtons::spawnButtonScroll)
                           .Children(SpawnButton(l, 0), SpawnButton(l, 1), SpawnButton(l, 2), SpawnButton(l, 3)));
    // The loop keeps the returned list alive until it ends, so its nodes can be moved out rather
    // than copied. The bar, the count and the warning become direct children of the in-battle
    // layer, which is what their positions, measured from the bottom of the screen, rely on.
    for (Node& n : ManaBar(l)) children.push_back(std::move(n));
    children.push_back(Label("OpponentName", l.opponentName).Bind(&H::opponentNameLabel));
    children.push_back(Label("OpponentClan", l.opponentClan).Bind(&H::opponentClanLabel));
    children.push_back(Label("OpponentLevel", l.opponentLevel).Bind(&H::opponentLevelLabel));
    // Hits are off for this frame and for the marker below, so neither takes the pointer away from
    // what lies beneath while a drag is going on. Both start inactive and have to be switched on
    // separately.
    children.push_back(At("DragCancelFrame", Anchor::Bottom, Anchor::Bottom, Zero, l.dragCancelSize)
                           .Image(l.dragCancelColor)
                           .Hits(false)
                           .Active(false)
                           .Bind(&PlacementVisuals::dragCancelFrame));
    children.push_back(At("CancelDrag", Anchor::Bottom, Anchor::Center, l.cancelMarkerAt, l.cancelMarkerSize)
                           .Image(l.cancelMarkerColor)
                           .Hits(false)
                           .Active(false)
                           .Bind(&PlacementVisuals::cancelDragSprite));
    // The medals' targets (blue: the local side's score, red: the opponent's) and the red frame.
    children.push_back(
        At("BlueMedalTarget", Anchor::TopRight, Anchor::Center, l.blueMedalAt, l.medalTargetSize).Bind(&HudFlights::blueMedalTarget));
    children.push_back(
        At("RedMedalTarget", Anchor::TopLeft, Anchor::Center, l.redMedalAt, l.medalTargetSize).Bind(&HudFlights::redMedalTarget));
    // Only the Image component is switched off; the object itself stays active. Showing the frame
    // therefore means enabling the Image, and activating the object would change nothing.
    children.push_back(Tint("CastleDamageFrame", l.castleDamageColor)
                           .Configure<Image>([](Image& frame) { frame.SetEnabled(false); })
                           .Bind(&HudFlights::castleDamageFrame));
    children.push_back(BuildingStateStrip().Bind(&H::buildingStateUI));
    children.push_back(OpponentCardArea().Bind(&OpponentPlays::opponentCardContainer));
    children.push_back(OpponentSpawnDisplay().Bind(&OpponentPlays::opponentSpawnDisplayUI));
    children.push_back(GameplayEmotes());
    for (Node& n : RunePanels(l)) children.push_back(std::move(n));
    // The template arguments are written out because inGameDisabler is inherited: the type of
    // &H::inGameDisabler names the base class that declares it, so deduction would pick that class
    // as the owner instead of the hub. Everything added above is a descendant of this node, so
    // deactivating it hides the whole layer at once.
    return Node("InGame").Stretch().Bind<H, GameObject>(&H::inGameDisabler).Children(std::move(children));
}

// A phase banner across the screen: its group, the phase label that fades in and the label that
// pops in first and goes.
Node Banner(const GameplayLayout& l, std::string name, Color color, std::string_view phase, std::string_view first,
            Ref<CanvasGroup> BattleClock::*banner, Ref<CanvasGroup> BattleClock::*phaseLabel,
            Ref<RectTransform> BattleClock::*firstLabel, Ref<Text> BattleClock::*firstText = nullptr) {
    // Built ahead of the banner because its second binding is optional. The label is bound by its
    // rectangle in both banners, and also by its text when a member is given, which only the
    // speed-up banner does, so only that banner's wording can be changed through the clock.
    Node firstNode = Label("First", l.bannerFirst, first).Bind(firstLabel);
    if (firstText) firstNode.Bind(firstText);
    // The phase label has a group of its own inside the banner's group, and both start at alpha 0.
    // Raising the banner's alpha alone shows the background and the first label; the phase label
    // appears only once its own alpha is raised too.
    return At(std::move(name), Anchor::Center, Anchor::Center, l.bannerAt, l.bannerSize)
               .Image(color)
               .Hits(false)
               .Group(0, true, false)
               .Bind(banner)
               .Children(Label("Phase", l.bannerPhase, phase).Group(0).Bind(phaseLabel),
                                   std::move(firstNode));
}

// A bar of the time display: a slider over the whole bar with its fill, or with a marker handle.
Node TimeBar(const GameplayLayout& l, std::string name, bool fill, Ref<Slider> GameplayTimerUI::*member) {
    // The fill and the markers are separate sliders, each stretched over the same bar with the
    // same range of 0 to 1, so their values compare directly: a marker at 0.25 stands where a fill
    // of 0.25 ends. The flag picks both the part and the starting value, 1 for the fill and 0 for
    // a marker. None is interactable, so the player cannot drag the time.
    Node part = fill ? Tint("Fill", l.timeBarFill).Part(Toolkit::Role::SliderFill)
                     : At("Handle", Anchor::Left, Anchor::Center, Zero, l.timeMarkerSize)
                           .Image(l.timeMarkerColor)
                           .Hits(false)
                           .Part(Toolkit::Role::SliderHandle);
    // The fill shows whole until the battle's clock sets it.
    return Node(std::move(name))
               .Stretch()
               .Slider(0, 1, fill ? 1.0f : 0.0f)
               .Interactable(false)
               .Bind(member)
               .Children(std::move(part));
}

// The clock's parts: the phase banners, the clock with its time bar and the opening gates.
std::vector<Node> Clock(const GameplayLayout& l) {
    // These nodes become children of the root and not of the in-battle layer, so hiding that layer
    // leaves the banners, the timer and the gates as they are. The gates come last and so draw
    // over the other two.
    std::vector<Node> nodes;
    nodes.push_back(Node("Banners").Stretch().Children(
        Banner(l, "SpeedUp", l.speedUpColor, "SPEED UP", "", &BattleClock::speedUpBanner, &BattleClock::speedUpLabel,
               &BattleClock::timeRemainingLabel, &BattleClock::timeRemainingText),
        Banner(l, "Overtime", l.overtimeColor, "SUDDEN DEATH", "OVERTIME", &BattleClock::overtimeBanner,
               &BattleClock::suddenDeathLabel, &BattleClock::overtimeLabel)));
    // The elapsed bar is added before the two markers so that its fill does not cover them.
    nodes.push_back(
        At("Timer", Anchor::TopRight, Anchor::TopRight, l.timerAt, l.timerSize)
            .Image(l.timerColor)
            .Hits(false)
            .Bind(&BattleClock::timerDisplay)
            .Children(Label("Clock", l.clockText).Bind(&BattleClock::gameTime),
                      At("Bar", Anchor::Bottom, Anchor::Bottom, l.timeBarAt, l.timeBarSize)
                          .Image(l.timeBarColor)
                          .Hits(false)
                          .With<GameplayTimerUI>()
                          .Bind(&BattleClock::gameplayTimerUI)
                          .Children(TimeBar(l, "Elapsed", true, &GameplayTimerUI::currentTimeSlider),
                                    TimeBar(l, "StartPhaseEnd", false, &GameplayTimerUI::startGameEndTimeSlider),
                                    TimeBar(l, "EndPhaseStart", false, &GameplayTimerUI::endGameStartTimeSlider))));
    // The two gates meet in the middle at any screen size: the left one is anchored from the
    // bottom left corner to the top centre, the right one from the bottom centre to the top right
    // corner, and neither adds any size. On a screen 1920 wide they cover 0 to 960 and 960 to
    // 1920. The glow and the labels follow them and so draw in front, with the glow behind the
    // text.
    nodes.push_back(Node("Gates").Stretch().Active(false).Bind(&BattleClock::gates).Children(
        Node("LeftGate").Anchors(Anchor::BottomLeft, Anchor::Top).Size(Zero).Image(l.leftGateColor).Hits(false).Bind(&BattleClock::leftGate),
        Node("RightGate").Anchors(Anchor::Bottom, Anchor::TopRight).Size(Zero).Image(l.rightGateColor).Hits(false).Bind(&BattleClock::rightGate),
        At("GetReadyGlow", Anchor::Center, Anchor::Center, Zero, l.getReadyGlowSize)
            .Image(l.getReadyGlowColor)
            .Hits(false)
            .Active(false)
            .Bind(&BattleClock::getReadyGlow),
        Label("GetReady", l.getReady).Bind(&BattleClock::getReadyText),
        Label("CountDown", l.countDown).Bind(&BattleClock::countDownText)));
    return nodes;
}

// Joins the regions under one root and puts the hub and all its parts on that root. The playfield
// goes in first, so everything added later lies above it and gets the first chance at a tap. It
// starts with hits off, in keeping with the hub's rule that it takes them only while a battle is
// bound.
Node Gameplay(const GameplayLayout& l) {
    // Default values, not taken from the layout: changing the layout leaves the zones, reticles
    // and windups as they are. The function that uses the look at the build holds its own copy.
    const PlacementLook look;
    std::vector<Node> children;
    // The battlefield's input layer, under everything else: invisible, but it takes hits.
    children.push_back(Node("Playfield")
                           .Stretch()
                           .Image(Colors::Clear)
                           .Hits(false)
                           .Bind(&H::playfieldSurface)
                           .With<PlayfieldClickUI>()
                           .Configure<PlayfieldClickUI>([d = l.maxTapDisplacement](PlayfieldClickUI& click) {
                               click.maxDisplacement = d;
                           })
                           .BindAbove(&PlayfieldClickUI::gameplayUI)
                           .Bind(&GameplayParts::playfield)
                           .Children(EndgameEmotes()));
    children.push_back(InGame(l));
    // Placed beside the in-battle layer and not inside it, so the message can still be shown when
    // that layer is deactivated. Being added later, it also draws over it.
    children.push_back(At("ErrorPanel", Anchor::Center, Anchor::Center, Zero, l.errorPanelSize)
                           .Image(l.errorPanelColor)
                           .Hits(false)
                           .Active(false)
                           .Bind(&H::errorPanel)
                           .Children(Label("Message", l.errorMessage).Bind(&H::errorText)));
    for (Node& n : Clock(l)) children.push_back(std::move(n));
    // Added last, so the frame rate stays readable over everything else on this canvas, the closed
    // gates included.
    children.push_back(Label("FPS", l.fps).Bind(&H::fpsText));
    // Each part is added with With and then linked in both directions: Bind puts the part into the
    // hub's member, and BindAbove puts the hub into the part's own. A new part needs all three
    // calls, since the hub uses its parts without checking them and the parts reach the battle
    // only through their hub.
    return std::move(
        Node("")
            .Stretch()
            .Canvas(RenderMode::ScreenSpaceOverlay, l.sortingOrder)
            // The display is built at start-up beside the menu: its canvas draws nothing until a
            // battle binds it.
            .Configure<Canvas>([](Canvas& canvas) { canvas.SetEnabled(false); })
            .Scaler(l.referenceResolution, 1)
            .With<GameplayHud>()
            .With<BattleClock>()
            .With<HandCards>()
            .With<UnitButtons>()
            .With<ManaDisplay>()
            .Bind(&H::mainRect)
            .Bind(&H::battleClock)
            .Bind(&H::hand)
            .Bind(&H::units)
            .Bind(&H::mana)
            .BindAbove(&BattleClock::hub)
            .BindAbove(&HandCards::hub)
            .BindAbove(&UnitButtons::hub)
            .BindAbove(&ManaDisplay::hub)
            .Configure<ManaDisplay>([l](ManaDisplay& mana) { mana.manaPopTweenSize = l.manaPopTweenSize; })
            .With<PlacementVisuals>()
            .Bind(&H::placement)
            .BindAbove(&PlacementVisuals::hub)
            // The battlefield's placement visuals.
            .Configure<PlacementVisuals>([look](PlacementVisuals& placement) {
                // These templates are made when the display is built, not when it is described, so
                // each build gets its own set.
                placement.spellPlayableZone = CardPlayableZoneTemplate(look);
                placement.playableZonePreviewTemplate = CardPlayableZonePreviewTemplate(look);
                // Blue goes with the ready reticle and red with the not-ready one, here and in the
                // windup pair below. The two pairs have to keep the same match, or a spell would
                // change its meaning between the drag and the windup.
                placement.blueSpellDrag = CardDragReticleTemplate(look.readyReticle);
                placement.redSpellDrag = CardDragReticleTemplate(look.notReadyReticle);
                placement.spellWarning = CardDragWarningTemplate(look);
                placement.blueSpellWindup = SpellWindupTemplate(look.readyReticle);
                placement.redSpellWindup = SpellWindupTemplate(look.notReadyReticle);
            })
            .With<HudFlights>()
            .Bind(&H::flights)
            .BindAbove(&HudFlights::hub)
            .Configure<HudFlights>([l](HudFlights& flights) {
                flights.manaBoostSmall = ManaBoostEffectTemplate();
                // Both medals come from one function and differ only in the look passed in. Blue
                // belongs with blueMedalTarget and red with redMedalTarget, the targets placed in
                // InGame.
                flights.medalBlueEffect = MedalEffectTemplate(l.medalBlue);
                flights.medalRedEffect = MedalEffectTemplate(l.medalRed);
            })
            .With<BattleRunePanels>()
            .Bind(&H::runes)
            .BindAbove(&BattleRunePanels::hub)
            .With<OpponentPlays>()
            .Bind(&H::opponentPlays)
            .BindAbove(&OpponentPlays::hub)
            .Configure<OpponentPlays>([](OpponentPlays& opponent) { opponent.opponentCardTemplate = OpponentCardTemplate(); })
            .With<EndOfBattle>()
            .Bind(&H::endOfBattle)
            .BindAbove(&EndOfBattle::hub)
            .Configure<EndOfBattle>([](EndOfBattle& end) { end.endGameUITemplate = EndGameTemplate(); })
            .With<EmoteStaging>()
            .Bind(&H::emotes)
            .BindAbove(&EmoteStaging::hub)
            .Configure<EmoteStaging>([](EmoteStaging& emotes) {
                // Two separate templates: one for an emote as it is displayed, one for the button
                // that offers it.
                emotes.emoteTemplate = EmoteTemplate();
                emotes.emoteButtonTemplate = EmoteButtonTemplate();
            })
            .Children(std::move(children)));
}

}  // namespace

// The layout is read once, here, and turned into a description that the returned function keeps.
// Each call builds from that same description without altering it, so later changes to the
// caller's layout have no effect and another look needs another call to GameplayTemplate.
Prefab GameplayTemplate(GameplayLayout layout) {
    return [node = Gameplay(layout)](GameObject& root) {
        // The build has to come first: the hub looked up below and the references followed from it
        // exist only afterwards. The lookup is used without a check, which relies on the
        // description putting a GameplayHud on the root.
        const auto parts = Toolkit::BuildOn<GameplayParts>(root, node);
        // The parts that take a place of a sibling: the strip's orbs fly to the mana count, the
        // rune buttons to their flight target.
        GameplayHud& hud = *root.Find<GameplayHud>();
        // The strip and the mana count sit on different branches of the in-battle layer, so
        // neither finds the other by looking upwards; the hub, which holds references to both
        // sides, joins them. The line depends on three bindings made above: buildingStateUI, mana
        // and manaTotalContainer.
        hud.buildingStateUI->manaBoostTarget = hud.mana->manaTotalContainer;
        // Both sides' buttons get the same target, so an activated rune moves to the same spot
        // whichever side played it.
        hud.runes->playerRune->activationMoveTarget = parts.runeFlightTarget;
        hud.runes->opponentRune->activationMoveTarget = parts.runeFlightTarget;
    };
}

}  // namespace Quarrystone::Drovn::Game
