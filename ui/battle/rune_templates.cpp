#include "ui/battle/rune_templates.h"

#include <string>

#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/widgets.h"
#include "ui/battle/battle_clock.h"
#include "ui/battle/gameplay_hud.h"
#include "ui/battle/hud_template_parts.h"
#include "ui/battle/kingdom_benefit_ui.h"
#include "ui/battle/rune_activation_ui.h"

namespace Quarrystone::Drovn::Game {

namespace {

using namespace Platform;
using HudParts::Filled;
using HudParts::Placed;

RectTransform& RuneCentred(GameObject& object, glm::vec2 position, glm::vec2 size) {
    return Placed(object, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
}

Text& RuneCaption(GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position,
              glm::vec2 size, int fontSize, TextAnchor alignment) {
    GameObject& object = parent.AddChild(name);
    Placed(object, anchor, pivot, position, size);
    Text& text = object.Add<Text>();
    text.fontSize = fontSize;
    text.alignment = alignment;
    text.raycastTarget = false;
    return text;
}

// A particle effect of the button's: still until played, in the colour the button gives it.
ParticleSystem& RuneEffect(GameObject& parent, const char* name, bool loop, float duration, int burst) {
    ParticleSystem& effect = parent.AddChild(name).Add<ParticleSystem>();
    effect.playOnAwake = false;
    effect.loop = loop;
    effect.duration = duration;
    effect.startLifetime = duration;
    effect.startSize = 0.4f;
    effect.rateOverTime = loop ? 12.0f : 0.0f;
    if (burst > 0) effect.bursts = {{0.0f, burst}};
    return effect;
}

Prefab RuneBurstTemplate(const char* name, float duration, int burst) {
    return [name, duration, burst](GameObject& root) {
        root.SetName(name);
        RectOf(root).SetSizeDelta({0, 0});
        ParticleSystem& effect = root.Add<ParticleSystem>();
        effect.playOnAwake = false;
        effect.loop = false;
        effect.duration = duration;
        effect.startLifetime = duration;
        effect.startSize = 0.5f;
        effect.rateOverTime = 0.0f;
        effect.bursts = {{0.0f, burst}};
    };
}

}  // namespace

RuneActivationUI& BuildRuneButton(GameObject& root, const RuneButtonLook& look, bool opponents, bool opensLeft,
                                  RectTransform* moveTarget) {
    const float size = look.buttonSize;
    RectOf(root).SetSizeDelta({size, size});
    RuneActivationUI& rune = root.Add<RuneActivationUI>();

    GameObject& content = root.AddChild("Content");
    rune.contentRoot = RuneCentred(content, {0, 0}, {size, size});
    rune.contentGroup = content.Add<CanvasGroup>();

    // The description panel behind the disc, growing away from the screen's edge.
    GameObject& panel = content.AddChild("Description");
    rune.descriptionContainer =
        Placed(panel, {0.5f, 0.5f}, {opensLeft ? 1.0f : 0.0f, 0.5f}, {0, 0}, {look.panelClosedWidth, look.panelHeight});
    Filled(panel, look.panel, false);
    CanvasGroup& panelGroup = panel.Add<CanvasGroup>();
    panelGroup.alpha = 0;
    rune.descriptionCanvG = panelGroup;
    const float side = opensLeft ? -1.0f : 1.0f;
    const glm::vec2 textAnchor{opensLeft ? 0.0f : 1.0f, 0.5f};
    const glm::vec2 textPivot{opensLeft ? 0.0f : 1.0f, 0.5f};
    const float textWidth = look.openDistance - size / 2 - 20;
    const float useWidth = opponents ? 0.0f : 110.0f;
    Text& description = RuneCaption(panel, "Text", textAnchor, textPivot, {-side * 10, -18},
                                {textWidth - useWidth, look.panelHeight - 60}, 24, TextAnchor::UpperLeft);
    rune.benefitDescription = description;
    rune.runeBenefitText = description;
    if (!opponents) {
        GameObject& use = panel.AddChild("Use");
        Placed(use, textAnchor, textPivot, {-side * 10, 0}, {useWidth - 10, 90});
        Image& useImage = Filled(use, look.useColor, true);
        Button& button = use.Add<Button>();
        button.targetGraphic = useImage;
        rune.usePressButton = button;
        rune.useButton = use;
        Text& caption = RuneCaption(panel, "UseText", textAnchor, textPivot, {-side * 10, 0}, {useWidth - 10, 90}, 30,
                                TextAnchor::MiddleCenter);
        caption.SetText("USE");
        rune.useText = caption.object();
        use.SetActive(false);
        caption.object().SetActive(false);
    }

    // The name over the open panel's top line; not part of the panel, since it stays up while the
    // button flies with its panel hidden.
    rune.runeName = RuneCaption(content, "Name", {0.5f, 0.5f}, {opensLeft ? 1.0f : 0.0f, 1},
                                {side * (size / 2 + 10), look.panelHeight / 2 - 6}, {textWidth - useWidth, 40}, 30,
                                TextAnchor::MiddleLeft);
    rune.runeName->object().SetActive(false);

    // The disc in the rank's colour with the icon on it; a tap opens the panel.
    GameObject& disc = content.AddChild("Disc");
    RuneCentred(disc, {0, 0}, {size * 0.8f, size * 0.8f});
    Image& discImage = Filled(disc, opponents ? look.opponentDisc : look.localDisc, true);
    rune.iconBackground = discImage;
    Button& toggle = disc.Add<Button>();
    toggle.targetGraphic = discImage;
    rune.toggleButton = toggle;
    GameObject& icon = content.AddChild("Icon");
    RuneCentred(icon, {0, 0}, {look.iconSize, look.iconSize});
    rune.benefitIcon = Filled(icon, Colors::White, false);
    rune.benefitIcon->preserveAspect = true;

    // One mark per level on an arc above the disc, each turned about the button's centre.
    for (int i = 0; i < look.marks; ++i) {
        GameObject& blip = content.AddChild("Blip" + std::to_string(i));
        RuneCentred(blip, {0, 0}, {0, 0});
        GameObject& mark = blip.AddChild("Mark");
        RuneCentred(mark, {0, look.markRadius}, {look.markSize, look.markSize});
        Filled(mark, look.mark, false);
        GameObject& centre = mark.AddChild("Centre");
        RuneCentred(centre, {0, 0}, {look.markCentreSize, look.markCentreSize});
        Filled(centre, look.markCentre, false);
        rune.blips.emplace_back(blip);
        rune.blipCenters.emplace_back(centre);
    }

    // The shine and the looping background while the rune's effect runs.
    GameObject& shine = content.AddChild("Shine");
    RuneCentred(shine, {0, 0}, {size * 1.2f, size * 1.2f});
    RawImage& shineImage = shine.Add<RawImage>();
    shineImage.color = look.shine;
    shineImage.raycastTarget = false;
    shine.SetActive(false);
    rune.activatedShine = shine;
    rune.activatedBackgroundEffect = RuneEffect(content, "BackgroundEffect", true, 1.0f, 0);
    rune.selectionEffect = RuneEffect(content, "SelectionEffect", false, 0.4f, 10);
    rune.entranceEffect = RuneBurstTemplate("EntranceEffect", 0.6f, 12);
    rune.activationEffectTemplate = RuneBurstTemplate("ActivationEffect", 0.8f, 20);

    // The mana display below the disc: the mana crystal, the radial of the missing mana over it,
    // the glow while affordable and the cost.
    GameObject& mana = content.AddChild("ManaDisplay");
    RuneCentred(mana, {0, -size * 0.42f}, {look.manaSize, look.manaSize});
    GameObject& glow = mana.AddChild("Glow");
    RuneCentred(glow, {0, 0}, {look.manaSize + 14, look.manaSize + 14});
    Filled(glow, look.manaGlow, false);
    glow.SetActive(false);
    rune.manaGlow = glow;
    GameObject& portrait = mana.AddChild("Portrait");
    RuneCentred(portrait, {0, 0}, {look.manaSize, look.manaSize});
    rune.portrait = Filled(portrait, look.mana, false);
    GameObject& cooldown = mana.AddChild("Cooldown");
    RuneCentred(cooldown, {0, 0}, {look.manaSize, look.manaSize});
    Image& radial = Filled(cooldown, look.manaMissing, false);
    radial.type = Image::Type::Filled;
    radial.fillMethod = Image::FillMethod::Radial360;
    radial.SetFillAmount(0);
    rune.portraitCooldown = radial;
    GameObject& costHolder = mana.AddChild("CostHolder");
    RuneCentred(costHolder, {0, 0}, {look.manaSize, look.manaSize});
    rune.manaCostText = RuneCaption(costHolder, "Cost", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                {look.manaSize, look.manaSize}, 36, TextAnchor::MiddleCenter);

    // The countdown bar under the button (the arrows beside it on the local button only).
    GameObject& bar = content.AddChild("Timeout");
    const float barY = -size / 2 - look.timeoutBarGap - look.timeoutBarSize.y / 2;
    RuneCentred(bar, {0, barY}, look.timeoutBarSize);
    rune.timeoutRankColorImages.emplace_back(Filled(bar, look.barBack, false));
    CanvasGroup& barGroup = bar.Add<CanvasGroup>();
    barGroup.alpha = 0;
    barGroup.blocksRaycasts = false;
    rune.timeoutSliderGroup = barGroup;
    GameObject& fill = bar.AddChild("Fill");
    RectOf(fill).Stretch();
    Image& fillImage = Filled(fill, Colors::White, false);
    fillImage.type = Image::Type::Filled;
    fillImage.fillMethod = Image::FillMethod::Horizontal;
    fillImage.fillOrigin = 0;
    rune.timeoutSliderFill = fillImage;
    rune.timeoutRankColorImages.emplace_back(fillImage);
    rune.timeoutEffect = RuneEffect(bar, "TimeoutEffect", true, 0.5f, 0);
    if (!opponents) {
        GameObject& arrows = content.AddChild("TimeoutArrows");
        RuneCentred(arrows, {side * (look.timeoutBarSize.x / 2 + 24), barY}, {28, 28});
        Filled(arrows, Colors::White, false);
        CanvasGroup& arrowGroup = arrows.Add<CanvasGroup>();
        arrowGroup.alpha = 0;
        arrowGroup.blocksRaycasts = false;
        rune.timeoutArrows = arrowGroup;
    }

    rune.activationMoveTarget = moveTarget ? Ref<RectTransform>(*moveTarget) : Ref<RectTransform>();
    rune.openTime = look.openTime;
    rune.openDistance = look.openDistance;
    rune.fadeTime = look.fadeTime;
    rune.fadeDelay = look.fadeDelay;
    rune.autoRetractDelay = look.autoRetractDelay;
    rune.openEase = look.openEase;
    rune.entranceDuration = look.entranceDuration;
    rune.entranceStartScale = look.entranceStartScale;
    rune.activateMoveOutDuration = look.activateMoveOutDuration;
    rune.activateScale = look.activateScale;
    rune.activateFade = look.activateFade;
    rune.activatePunchScale = look.activatePunchScale;
    rune.activatePunchDuration = look.activatePunchDuration;
    rune.activatePauseDuration = look.activatePauseDuration;
    rune.activateMoveInDuration = look.activateMoveInDuration;
    rune.timeoutCycleDuration = look.timeoutCycleDuration;
    rune.timeoutFadeTarget = look.timeoutFadeTarget;
    return rune;
}

KingdomBenefitUI& BuildKingdomBenefit(GameObject& root, const KingdomBenefitLook& look, bool opensRight) {
    RectOf(root).SetSizeDelta({look.iconSize, look.iconSize});
    KingdomBenefitUI& panel = root.Add<KingdomBenefitUI>();
    GameObject& description = root.AddChild("Description");
    panel.descriptionContainer = Placed(description, {0.5f, 0.5f}, {opensRight ? 0.0f : 1.0f, 0.5f}, {0, 0},
                                         {look.panelClosedWidth, look.panelHeight});
    Filled(description, look.panel, false);
    CanvasGroup& group = description.Add<CanvasGroup>();
    group.alpha = 0;
    panel.descriptionCanvG = group;
    const float textWidth = look.openDistance - look.iconSize / 2 - 20;
    Text& text = RuneCaption(description, "Text", {opensRight ? 1.0f : 0.0f, 0.5f}, {opensRight ? 1.0f : 0.0f, 0.5f},
                         {opensRight ? -10.0f : 10.0f, 0}, {textWidth, look.panelHeight - 20}, 26,
                         TextAnchor::MiddleLeft);
    panel.benefitDescription = text;
    panel.kingdomBenefitText = text;
    GameObject& icon = root.AddChild("Icon");
    RectOf(icon).Stretch();
    Image& iconImage = Filled(icon, look.icon, true);
    iconImage.preserveAspect = true;
    panel.benefitIcon = iconImage;
    Button& button = icon.Add<Button>();
    button.targetGraphic = iconImage;
    panel.toggleButton = button;
    panel.openTime = look.openTime;
    panel.openDistance = look.openDistance;
    panel.fadeTime = look.fadeTime;
    panel.fadeDelay = look.fadeDelay;
    panel.autoRetractDelay = look.autoRetractDelay;
    panel.openEase = look.openEase;
    panel.timeoutFadeCycleDuration = look.timeoutFadeCycleDuration;
    panel.timeoutFadeTarget = look.timeoutFadeTarget;
    return panel;
}

void BuildBattleRunePanels(GameObject& parent, GameplayHud& hud, BattleClock& clock,
                           const BattleRunePanelsLayout& layout, const RuneButtonLook& runeLook,
                           const KingdomBenefitLook& kingdomLook) {
    GameObject& target = parent.AddChild("RuneFlightTarget");
    RectTransform& targetRect = RuneCentred(target, layout.flightTargetAt, {10, 10});

    GameObject& mine = parent.AddChild("PlayerRune");
    Placed(mine, {0, 0}, {0.5f, 0.5f}, layout.playerRuneAt, {runeLook.buttonSize, runeLook.buttonSize});
    RuneActivationUI& playerRune = BuildRuneButton(mine, runeLook, false, false, &targetRect);
    GameObject& theirs = parent.AddChild("OpponentRune");
    Placed(theirs, {0, 1}, {0.5f, 0.5f}, layout.opponentRuneAt, {runeLook.buttonSize, runeLook.buttonSize});
    RuneActivationUI& opponentRune = BuildRuneButton(theirs, runeLook, true, false, &targetRect);
    hud.playerRune = playerRune;
    hud.opponentRune = opponentRune;
    clock.playerRune = Ref<RuneDisplay>(playerRune);
    clock.opponentRune = Ref<RuneDisplay>(opponentRune);

    GameObject& myKingdom = parent.AddChild("PlayerKingdomBenefit");
    Placed(myKingdom, {1, 0}, {0.5f, 0.5f}, layout.playerKingdomAt, {kingdomLook.iconSize, kingdomLook.iconSize});
    hud.playerKingdomBenefit = BuildKingdomBenefit(myKingdom, kingdomLook, false);
    GameObject& theirKingdom = parent.AddChild("OpponentKingdomBenefit");
    Placed(theirKingdom, {1, 1}, {0.5f, 0.5f}, layout.opponentKingdomAt,
            {kingdomLook.iconSize, kingdomLook.iconSize});
    hud.opponentKingdomBenefit = BuildKingdomBenefit(theirKingdom, kingdomLook, false);
    myKingdom.SetActive(false);
    theirKingdom.SetActive(false);
}

}  // namespace Quarrystone::Drovn::Game
