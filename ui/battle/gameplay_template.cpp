#include "ui/battle/gameplay_template.h"

#include <string>

#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/widgets.h"
#include "ui/battle/battle_clock.h"
#include "ui/battle/card_playable_zone.h"
#include "ui/battle/card_reticles.h"
#include "ui/battle/card_ui.h"
#include "ui/battle/building_state_ui.h"
#include "ui/battle/emote_template.h"
#include "ui/battle/end_game_template.h"
#include "ui/battle/gameplay_hud.h"
#include "ui/battle/hud_template_parts.h"
#include "ui/battle/gameplay_timer_ui.h"
#include "ui/battle/hud_flights.h"
#include "ui/battle/opponent_card_ui.h"
#include "ui/battle/rune_templates.h"
#include "ui/battle/spawn_unit_button.h"
#include "ui/toolkit/motion_behaviours.h"

namespace Quarrystone::Drovn::Game {

namespace {

using namespace Platform;
using HudParts::Filled;
using HudParts::Placed;

RectTransform& Stretched(GameObject& object) {
    RectTransform& rect = RectOf(object);
    rect.Stretch();
    return rect;
}

Text& GameplayLabel(GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
            int fontSize = 40) {
    GameObject& object = parent.AddChild(name);
    Placed(object, anchor, {0.5f, 0.5f}, position, size);
    Text& text = object.Add<Text>();
    text.fontSize = fontSize;
    text.alignment = TextAnchor::MiddleCenter;
    text.raycastTarget = false;
    return text;
}

// A bar of the time display: a slider over the whole rectangle with its fill (shown or not) and a
// marker handle.
Slider& TimeBar(GameObject& parent, const std::string& name, bool fill, Color color) {
    GameObject& object = parent.AddChild(name);
    Stretched(object);
    Slider& slider = object.Add<Slider>();
    slider.interactable = false;
    if (fill) {
        GameObject& fillObject = object.AddChild("Fill");
        Stretched(fillObject);
        Filled(fillObject, color, false);
        slider.fillRect = RectOf(fillObject);
    } else {
        GameObject& handle = object.AddChild("Handle");
        Placed(handle, {0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {8, 34});
        Filled(handle, color, false);
        slider.handleRect = RectOf(handle);
    }
    return slider;
}

// A phase banner across the screen: its group, the phase label that fades in and the label that
// pops in first and goes.
void GameplayBanner(GameObject& parent, const std::string& name, const std::string& phase, const std::string& first,
            Color color, Ref<CanvasGroup>& banner, Ref<CanvasGroup>& phaseLabel, Ref<RectTransform>& firstLabel,
            Ref<Text>* firstText) {
    GameObject& object = parent.AddChild(name);
    Placed(object, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 350}, {1080, 200});
    Filled(object, color, false);
    banner = object.Add<CanvasGroup>();
    banner->blocksRaycasts = false;
    banner->SetAlpha(0);
    Text& phaseText = GameplayLabel(object, "Phase", {0.5f, 0.5f}, {0, 0}, {1000, 120}, 72);
    phaseText.SetText(phase);
    phaseLabel = phaseText.object().Add<CanvasGroup>();
    phaseLabel->SetAlpha(0);
    Text& firstTextLabel = GameplayLabel(object, "First", {0.5f, 0.5f}, {0, 0}, {1000, 120}, 64);
    firstTextLabel.SetText(first);
    firstLabel = RectOf(firstTextLabel.object());
    if (firstText) *firstText = firstTextLabel;
}

// The clock with its time bar, the phase banners and the opening gates.
void BuildClock(GameObject& root, BattleClock& clock) {
    GameObject& banners = root.AddChild("Banners");
    Stretched(banners);
    GameplayBanner(banners, "SpeedUp", "SPEED UP", "", {0.15f, 0.3f, 0.7f, 0.85f}, clock.speedUpBanner, clock.speedUpLabel,
           clock.timeRemainingLabel, &clock.timeRemainingText);
    GameplayBanner(banners, "Overtime", "SUDDEN DEATH", "OVERTIME", {0.7f, 0.15f, 0.1f, 0.85f}, clock.overtimeBanner,
           clock.suddenDeathLabel, clock.overtimeLabel, nullptr);

    GameObject& timer = root.AddChild("Timer");
    Placed(timer, {1, 1}, {1, 1}, {-20, -20}, {260, 120});
    Filled(timer, {0, 0, 0, 0.45f}, false);
    clock.timerDisplay = timer;
    clock.gameTime = GameplayLabel(timer, "Clock", {0.5f, 1}, {0, -40}, {260, 70}, 56);
    GameObject& bar = timer.AddChild("Bar");
    Placed(bar, {0.5f, 0}, {0.5f, 0}, {0, 15}, {230, 30});
    Filled(bar, {0.15f, 0.15f, 0.15f, 1}, false);
    GameplayTimerUI& timerUI = bar.Add<GameplayTimerUI>();
    timerUI.currentTimeSlider = TimeBar(bar, "Elapsed", true, timerUI.defaultBarColor);
    timerUI.startGameEndTimeSlider = TimeBar(bar, "StartPhaseEnd", false, {1, 1, 1, 1});
    timerUI.endGameStartTimeSlider = TimeBar(bar, "EndPhaseStart", false, {1, 1, 1, 1});
    clock.gameplayTimerUI = timerUI;

    GameObject& gates = root.AddChild("Gates");
    Stretched(gates);
    clock.gates = gates;
    GameObject& left = gates.AddChild("LeftGate");
    RectTransform& leftRect = RectOf(left);
    leftRect.SetAnchors({0, 0}, {0.5f, 1});
    leftRect.SetSizeDelta({0, 0});
    Filled(left, {0.35f, 0.25f, 0.15f, 1}, false);
    clock.leftGate = leftRect;
    GameObject& right = gates.AddChild("RightGate");
    RectTransform& rightRect = RectOf(right);
    rightRect.SetAnchors({0.5f, 0}, {1, 1});
    rightRect.SetSizeDelta({0, 0});
    Filled(right, {0.3f, 0.21f, 0.12f, 1}, false);
    clock.rightGate = rightRect;
    GameObject& glow = gates.AddChild("GetReadyGlow");
    Placed(glow, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 260});
    clock.getReadyGlow = Filled(glow, clock.getReadyGlowColor, false);
    glow.SetActive(false);
    clock.getReadyText = GameplayLabel(gates, "GetReady", {0.5f, 0.5f}, {0, 0}, {1000, 200}, 110);
    clock.countDownText = GameplayLabel(gates, "CountDown", {0.5f, 0.5f}, {0, 0}, {400, 300}, 200);
    gates.SetActive(false);
}

// The mana bar above the hand, clear of a staged card: ten crystals (a lit frame behind a filling crystal), the
// count, the full bar with its shine, the speed-boost marker and the low-mana warning with its red
// border over the crystals.
void AddManaBar(GameObject& parent, GameplayHud& hud, const GameplayLayout& layout) {
    GameObject& bar = parent.AddChild("ManaBar");
    RectTransform& barRect =
        Placed(bar, {0.5f, 0}, {0.5f, 0}, {0, layout.manaBarBaseY}, {layout.manaBarWidth, 70});
    Filled(bar, {0.08f, 0.08f, 0.12f, 1}, false);
    const float slot = layout.manaBarWidth / 10.0f;
    for (int i = 0; i < 10; ++i) {
        GameObject& lit = bar.AddChild("Slot" + std::to_string(i + 1));
        Placed(lit, {0, 0.5f}, {0.5f, 0.5f}, {slot * (static_cast<float>(i) + 0.5f), 0}, {slot - 6, 60});
        Filled(lit, {0.55f, 0.2f, 0.9f, 1}, false);
        lit.SetActive(false);
        hud.filledManaSlots[static_cast<size_t>(i)] = lit;
        GameObject& crystal = bar.AddChild("Crystal" + std::to_string(i + 1));
        Placed(crystal, {0, 0.5f}, {0.5f, 0.5f}, {slot * (static_cast<float>(i) + 0.5f), 0}, {slot - 22, 44});
        Image& fill = Filled(crystal, {0.65f, 0.65f, 0.65f, 1}, false);
        fill.type = Image::Type::Filled;
        fill.fillMethod = Image::FillMethod::Vertical;
        fill.fillOrigin = 0;
        fill.SetFillAmount(0.0f);
        hud.manaCrystalFill[static_cast<size_t>(i)] = fill;
    }
    GameObject& fullBar = bar.AddChild("ManaFullBar");
    RectTransform& fullRect = Stretched(fullBar);
    Filled(fullBar, {0.6f, 0.3f, 1, 0.25f}, false);
    fullBar.SetActive(false);
    hud.manaFullBar = fullBar;
    GameObject& shine = fullBar.AddChild("Shine");
    hud.manaFullShine1 = Placed(shine, {0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {30, 70});
    Filled(shine, {1, 1, 1, 0.5f}, false);
    (void)fullRect;
    GameObject& fullCrystal = bar.AddChild("ManaFullCrystal");
    Placed(fullCrystal, {1, 0.5f}, {0.5f, 0.5f}, {40, 0}, {60, 60});
    Filled(fullCrystal, {0.85f, 0.6f, 1, 1}, false);
    fullCrystal.SetActive(false);
    hud.manaFullCrystal = fullCrystal;

    GameObject& count = parent.AddChild("ManaCount");
    hud.manaTotalContainer =
        Placed(count, {0.5f, 0}, {0.5f, 0.5f},
               {-layout.manaBarWidth / 2 - 60, layout.manaBarBaseY + 35}, {100, 100});
    Filled(count, {0.35f, 0.1f, 0.6f, 1}, false);
    hud.currentManaText = GameplayLabel(count, "Mana", {0.5f, 0.5f}, {0, 0}, {100, 100}, 56);
    hud.currentManaText->SetText("0");
    hud.manaPopTweenSize = 0.2f;
    GameObject& speed = count.AddChild("SpeedBoost");
    Placed(speed, {0.5f, 1}, {0.5f, 0}, {0, 4}, {60, 16});
    Filled(speed, {1, 0.85f, 0.2f, 1}, false);
    speed.SetActive(false);
    hud.manaSpeedBoost = speed;

    GameObject& border = bar.AddChild("LowManaBorder");
    RectTransform& borderRect = RectOf(border);
    borderRect.SetAnchors({0, 0}, {1, 1});
    borderRect.SetPivot({0, 0.5f});
    borderRect.SetSizeDelta({0, 0});
    borderRect.SetAnchoredPosition({0, 0});
    Filled(border, {1, 0.1f, 0.1f, 0.6f}, false);
    hud.lowManaBorderRect = borderRect;
    CanvasGroup& borderGroup = border.Add<CanvasGroup>();
    borderGroup.alpha = 0;
    borderGroup.blocksRaycasts = false;
    hud.lowManaBorderGroup = borderGroup;

    GameObject& warning = parent.AddChild("LowManaWarning");
    Placed(warning, {0.5f, 0}, {0.5f, 0}, {0, layout.manaBarBaseY + 90}, {600, 90});
    Filled(warning, {0.6f, 0.1f, 0.2f, 0.85f}, false);
    CanvasGroup& warningGroup = warning.Add<CanvasGroup>();
    warningGroup.alpha = 0;
    warningGroup.blocksRaycasts = false;
    hud.lowManaWarning = warningGroup;
    (void)barRect;
}

// The input icon of a two-player game on one device, at the top right; hidden until the display
// binds such a battle.
void AddInputIcon(GameObject& parent, GameplayHud& hud) {
    GameObject& icon = parent.AddChild("InputIcon");
    Placed(icon, {1, 1}, {1, 1}, {-90, -260}, {120, 120});
    Filled(icon, Colors::White, false);
    hud.inputIcon = icon;
    icon.SetActive(false);
}

}  // namespace

Prefab GameplayTemplate(GameplayLayout layout) {
    return [layout](GameObject& root) {
        Stretched(root);
        Canvas& canvas = root.Add<Canvas>();
        canvas.sortingOrder = 10;
        CanvasScaler& scaler = root.Add<CanvasScaler>();
        scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler.referenceResolution = {1080, 1920};
        scaler.matchWidthOrHeight = 1;
        root.Add<GraphicRaycaster>();
        GameplayHud& hud = root.Add<GameplayHud>();
        hud.mainRect = RectOf(root);

        // The battlefield's input layer, under everything else: invisible, but it takes hits.
        GameObject& playfield = root.AddChild("Playfield");
        Stretched(playfield);
        Filled(playfield, Colors::Clear);
        PlayfieldClickUI& click = playfield.Add<PlayfieldClickUI>();
        click.gameplayUI = hud;
        click.maxDisplacement = layout.maxTapDisplacement;

        GameObject& inGame = root.AddChild("InGame");
        Stretched(inGame);
        hud.inGameDisabler = inGame;

        // The layer shown while a card is staged: a tint that lets taps through to the field,
        // and the cancel button.
        GameObject& activation = inGame.AddChild("Activation");
        Stretched(activation);
        Filled(activation, {0, 0, 0, 0.15f}, false);
        hud.fullscreenActivationUI = activation;
        GameObject& cancel = activation.AddChild("Cancel");
        Placed(cancel, {1, 0}, {1, 0}, {-20, layout.handBaseY}, {140, 140});
        Filled(cancel, {0.8f, 0.1f, 0.1f, 1});
        cancel.Add<CancelActivationHandler>().gameUI = hud;
        GameObject& activationText = activation.AddChild("ActivationText");
        Placed(activationText, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 300}, {800, 80});
        hud.fullscreenCardActivationText = activationText;
        GameObject& activateText = activation.AddChild("ActivateText");
        Placed(activateText, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 300}, {800, 80});
        hud.fullCardActivateText = activateText;
        activation.SetActive(false);
        AddInputIcon(inGame, hud);

        // The hand: three cards side by side above the troop buttons.
        GameObject& hand = inGame.AddChild("Hand");
        Placed(hand, {0.5f, 0}, {0.5f, 0}, {0, layout.handBaseY}, {3 * layout.cardSpacing, layout.cardHeight});
        for (int i = 0; i < 3; ++i) {
            GameObject& cardObject = hand.AddChild("Card" + std::to_string(i));
            RectTransform& rect = Placed(cardObject, {0.5f, 0}, {0.5f, 0}, {(i - 1) * layout.cardSpacing, 0},
                                         {layout.cardWidth, layout.cardHeight});
            CanvasGroup& group = cardObject.Add<CanvasGroup>();
            Image& art = Filled(cardObject, {0.9f, 0.75f, 0.2f, 1});
            CardUI& card = cardObject.Add<CardUI>();
            card.gameUI = hud;
            card.cardIndex = i;
            card.uiTrans = rect;
            card.uiCanvG = group;
            card.borderCanvasGroup = group;
            card.cardArt = art;
            card.artColor = art.color;
            card.manaCostText = GameplayLabel(cardObject, "Cost", {0, 1}, {30, -30}, {60, 60});
            card.titleText = GameplayLabel(cardObject, "Title", {0.5f, 0}, {0, 30}, {200, 50}, 28);
            GameObject& glow = cardObject.AddChild("ManaGlow");
            Placed(glow, {0.5f, 1}, {0.5f, 1}, {0, 0}, {layout.cardWidth, 12});
            Filled(glow, {0.3f, 0.5f, 1, 1}, false);
            card.manaGlow = glow;
            hud.cardDisplays[i] = card;
        }

        // The four troop buttons along the bottom.
        GameObject& buttons = inGame.AddChild("SpawnButtons");
        hud.spawnButtonScroll =
            Placed(buttons, {0.5f, 0}, {0.5f, 0}, {0, layout.buttonBaseY}, {4 * layout.buttonSpacing, layout.buttonSize});
        for (int i = 0; i < 4; ++i) {
            GameObject& buttonObject = buttons.AddChild("Spawn" + std::to_string(i));
            Placed(buttonObject, {0.5f, 0}, {0.5f, 0}, {(i - 1.5f) * layout.buttonSpacing, 0},
                   {layout.buttonSize, layout.buttonSize});
            Image& portrait = Filled(buttonObject, {0.2f, 0.7f, 0.3f, 1});
            Button& button = buttonObject.Add<Button>();
            button.targetGraphic = portrait;
            SpawnUnitButton& spawn = buttonObject.Add<SpawnUnitButton>();
            spawn.myButton = button;
            spawn.portrait = portrait;
            spawn.manaCostText = GameplayLabel(buttonObject, "Cost", {0, 1}, {25, -25}, {50, 50});
            GameObject& darken = buttonObject.AddChild("Darken");
            Stretched(darken);
            Filled(darken, {0, 0, 0, 0.5f}, false);
            darken.SetActive(false);
            spawn.portraitDarken = darken;
            GameObject& glow = buttonObject.AddChild("ManaGlow");
            Placed(glow, {0.5f, 1}, {0.5f, 1}, {0, 0}, {layout.buttonSize, 10});
            Filled(glow, {0.3f, 0.5f, 1, 1}, false);
            spawn.manaGlow = glow;
            // The radial of the missing mana, on a holder of its own that takes the punch when
            // the troop becomes affordable; the landing flashes; the tutorial's frame.
            GameObject& radial = buttonObject.AddChild("Radial");
            Stretched(radial);
            GameObject& cooldown = radial.AddChild("Cooldown");
            Stretched(cooldown);
            Image& fill = Filled(cooldown, {0, 0, 0, 0.45f}, false);
            fill.type = Image::Type::Filled;
            fill.SetFillAmount(0);
            spawn.portraitCooldown = fill;
            for (const bool success : {true, false}) {
                GameObject& flash = buttonObject.AddChild(success ? "SuccessFlash" : "FailFlash");
                Stretched(flash);
                Filled(flash, success ? Color{1, 1, 1, 0} : Color{1, 0.1f, 0.1f, 0}, false);
                UIFlasher& flasher = flash.Add<UIFlasher>();
                flasher.targetAlpha = 0.8f;
                (success ? spawn.successFlash : spawn.failFlash) = flasher;
            }
            GameObject& highlight = buttonObject.AddChild("TutorialHighlight");
            Stretched(highlight);
            Filled(highlight, {1, 0.9f, 0.3f, 1}, false);
            CanvasGroup& pulse = highlight.Add<CanvasGroup>();
            pulse.alpha = 0;
            spawn.tutorialHighlight = pulse;
            hud.spawnButtons.emplace_back(spawn);
        }

        AddManaBar(inGame, hud, layout);
        hud.opponentNameLabel = GameplayLabel(inGame, "OpponentName", {0.5f, 1}, {0, -60}, {600, 60});
        hud.opponentClanLabel = GameplayLabel(inGame, "OpponentClan", {0.5f, 1}, {0, -120}, {600, 50}, 32);
        hud.opponentLevelLabel = GameplayLabel(inGame, "OpponentLevel", {0, 1}, {60, -60}, {80, 60});

        GameObject& dragCancel = inGame.AddChild("DragCancelFrame");
        Placed(dragCancel, {0.5f, 0}, {0.5f, 0}, {0, 0}, {1080, 0.18f * 1920});
        Filled(dragCancel, {1, 0, 0, 0.1f}, false);
        dragCancel.SetActive(false);
        hud.dragCancelFrame = dragCancel;
        GameObject& cancelMarker = inGame.AddChild("CancelDrag");
        Placed(cancelMarker, {0.5f, 0}, {0.5f, 0.5f}, {0, 0.09f * 1920}, {120, 120});
        Filled(cancelMarker, {1, 0, 0, 0.8f}, false);
        cancelMarker.SetActive(false);
        hud.cancelDragSprite = cancelMarker;

        // The medals' targets beside the opponent's header (blue: the local side's score, red: the
        // opponent's), and the red frame that flashes when the own castle is hit.
        GameObject& blueTarget = inGame.AddChild("BlueMedalTarget");
        hud.blueMedalTarget = Placed(blueTarget, {1, 1}, {0.5f, 0.5f}, {-80, -160}, {60, 60});
        GameObject& redTarget = inGame.AddChild("RedMedalTarget");
        hud.redMedalTarget = Placed(redTarget, {0, 1}, {0.5f, 0.5f}, {80, -160}, {60, 60});
        GameObject& damage = inGame.AddChild("CastleDamageFrame");
        Stretched(damage);
        Image& frame = Filled(damage, {1, 0, 0, 0}, false);
        frame.SetEnabled(false);
        hud.castleDamageFrame = frame;

        // The building strip, the opponent's plays and the emote panel.
        hud.buildingStateUI = BuildBuildingStateStrip(inGame, hud.manaTotalContainer);
        BuildOpponentPlayAreas(inGame, hud);
        BuildEmotePanel(playfield, inGame, hud);

        // The battlefield's placement visuals and the flights.
        const PlacementLook look;
        hud.spellPlayableZone = CardPlayableZoneTemplate(look);
        hud.playableZonePreviewTemplate = CardPlayableZonePreviewTemplate(look);
        hud.blueSpellDrag = CardDragReticleTemplate(look.readyReticle);
        hud.redSpellDrag = CardDragReticleTemplate(look.notReadyReticle);
        hud.spellWarning = CardDragWarningTemplate(look);
        hud.blueSpellWindup = SpellWindupTemplate(look.readyReticle);
        hud.redSpellWindup = SpellWindupTemplate(look.notReadyReticle);
        hud.manaBoostSmall = ManaBoostEffectTemplate();
        hud.medalBlueEffect = MedalEffectTemplate({0.3f, 0.55f, 1.0f, 1.0f});
        hud.medalRedEffect = MedalEffectTemplate({1.0f, 0.3f, 0.25f, 1.0f});

        GameObject& errorPanel = root.AddChild("ErrorPanel");
        Placed(errorPanel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 300});
        Filled(errorPanel, {0.2f, 0.2f, 0.2f, 0.9f}, false);
        hud.errorText = GameplayLabel(errorPanel, "Message", {0.5f, 0.5f}, {0, 0}, {880, 280}, 32);
        errorPanel.SetActive(false);
        hud.errorPanel = errorPanel;
        BattleClock& clock = root.Add<BattleClock>();
        clock.hub = hud;
        hud.battleClock = clock;
        hud.endGameUITemplate = EndGameTemplate();
        BuildClock(root, clock);
        BuildBattleRunePanels(inGame, hud, clock);
        hud.fpsText = GameplayLabel(root, "FPS", {1, 1}, {-60, -30}, {100, 40}, 24);
    };
}

}  // namespace Quarrystone::Drovn::Game
