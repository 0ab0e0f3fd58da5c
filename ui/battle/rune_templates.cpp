/*
 * Builds the node trees of the rune button and the kingdom benefit panel from their look records.
 * Bind ties the nodes to the reference fields of the component on the root, and Configure copies
 * the timings and distances into it. Both trees share one scheme: a description panel pivoted on
 * the side it opens from, added before the icon so that it lies behind, with its text held to the
 * moving edge. The opponent's rune button is the same tree without the use button and the time-out
 * arrows.
 */
#include "ui/battle/rune_templates.h"

#include <string>

#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/widgets.h"
#include "ui/battle/hud_template_parts.h"
#include "ui/battle/kingdom_benefit_ui.h"
#include "ui/battle/rune_activation_ui.h"

namespace Quarrystone::Drovn::Game {

namespace {

using namespace Platform;
using HudParts::At;
using Toolkit::Node;
namespace Anchor = Toolkit::Anchor;
using R = RuneActivationUI;
using K = KingdomBenefitUI;

// A node centred on its parent's centre.
Node Centred(std::string name, glm::vec2 at, glm::vec2 size) {
    return At(std::move(name), Anchor::Center, Anchor::Center, at, size);
}

// Captions take no hits, so one lying over a button, as UseText does over Use, lets the tap
// through.
Node Caption(std::string name, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 at, glm::vec2 size, float fontSize,
             TextAnchor alignment, std::string_view text = "") {
    return At(std::move(name), anchor, pivot, at, size).Text(text).FontSize(fontSize).Align(alignment).Hits(false);
}

// A particle effect of the button's, in the colour the button gives it.
Node Effect(const char* name, const RuneEffectLook& e, Ref<ParticleSystem> R::*member) {
    return HudParts::Effect(name, e).Bind(member);
}

// A burst copied under the button (its entrance, its hit).
Prefab Burst(const char* name, const RuneEffectLook& e) {
    return Toolkit::PrefabOf(HudParts::Effect(name, e).Size(HudParts::Zero));
}

}  // namespace

Toolkit::Node RuneButton(std::string name, const RuneButtonLook& look, bool opponents, bool opensLeft) {
    const float size = look.buttonSize;
    // Side mirrors the horizontal offsets and edge picks the matching anchor or pivot. Opening
    // right gives 1 and 1, opening left -1 and 0. The panel's pivot is 1 - edge, so a panel
    // opening right has its pivot at 0, on the button's centre, and widens to the right only.
    const float side = opensLeft ? -1.0f : 1.0f;
    const float edge = opensLeft ? 0.0f : 1.0f;
    // The texts hang on the panel's outer edge and have a fixed width, so they travel with that
    // edge as the panel unfolds and their lines do not break anew.
    const glm::vec2 textAnchor{edge, 0.5f}, textPivot{edge, 0.5f};
    // The panel starts at the button's centre, so half the button covers its beginning. An
    // openDistance of 440, a size of 120 and a gap of 20 leave 440 - 60 - 20 = 360.
    const float textWidth = look.openDistance - size / 2 - look.textGap;
    // Without a use button the description and the name keep the full textWidth. The useSize below
    // is read for the local button only.
    const float useWidth = opponents ? 0.0f : look.useWidth;
    const glm::vec2 useSize{useWidth - look.useInset, look.useHeight};

    // The description panel behind the disc, growing away from the screen's edge.
    Node description = At("Description", Anchor::Center, {1.0f - edge, 0.5f}, HudParts::Zero,
                          {look.panelClosedWidth, look.panelHeight})
                           .Image(look.panel)
                           .Hits(false)
                           .Group(0)
                           .Bind(&R::descriptionContainer)
                           .Bind(&R::descriptionCanvG);
    // Both references are bound to this one text, so a change through either shows in the same
    // place.
    description.Children(Caption("Text", textAnchor, textPivot, {-side * look.textInset, look.textY},
                                 {textWidth - useWidth, look.panelHeight - look.textHeightInset}, look.textFontSize,
                                 TextAnchor::UpperLeft)
                             .Bind(&R::benefitDescription)
                             .Bind(&R::runeBenefitText));
    // The opponent's button leaves these three references empty. UseText is a sibling of Use, not
    // its child, so it needs its own inactive start and its own reference to be switched along
    // with it.
    if (!opponents) {
        description.Children(At("Use", textAnchor, textPivot, {-side * look.textInset, 0}, useSize)
                                 .Image(look.useColor)
                                 .Button()
                                 .OnClick(&R::OnUsePress)
                                 .Active(false)
                                 .Bind(&R::usePressButton)
                                 .Bind(&R::useButton),
                             Caption("UseText", textAnchor, textPivot, {-side * look.textInset, 0}, useSize,
                                     look.useFontSize, TextAnchor::MiddleCenter, "USE")
                                 .Active(false)
                                 .Bind(&R::useText));
    }

    // The order of the children is the drawing order: the description goes in first to lie behind
    // the disc, and what is added later lies over what came before. Moving an entry changes what
    // covers what.
    std::vector<Node> content;
    content.push_back(std::move(description));
    // The name over the open panel's top line; not part of the panel, since it stays up while the
    // button flies with its panel hidden.
    content.push_back(Caption("Name", Anchor::Center, {1.0f - edge, 1},
                              {side * (size / 2 + look.textInset), look.panelHeight / 2 - look.nameBelowTop},
                              {textWidth - useWidth, look.nameHeight}, look.nameFontSize, TextAnchor::MiddleLeft)
                          .Active(false)
                          .Bind(&R::runeName));
    // The disc in the rank's colour with the icon on it; a tap opens the panel.
    content.push_back(Centred("Disc", HudParts::Zero, glm::vec2{size * look.discShare})
                          .Image(opponents ? look.opponentDisc : look.localDisc)
                          .Button()
                          .OnClick(&R::ToggleDisplay)
                          .Bind(&R::iconBackground)
                          .Bind(&R::toggleButton));
    // The icon lies over the disc, so it must take no hits or it would swallow the tap that opens
    // the panel. It has no picture of its own here.
    content.push_back(Centred("Icon", HudParts::Zero, glm::vec2{look.iconSize})
                          .Image()
                          .Hits(false)
                          .PreserveAspect()
                          .Bind(&R::benefitIcon));
    // One mark per level on an arc above the disc, each turned about the button's centre.
    for (int i = 0; i < look.marks; ++i) {
        // The blip itself has no size and sits on the button's centre; the mark hangs markRadius
        // above it. Turning the blip swings the mark around the button: at a radius of 70, a turn
        // of 20 degrees moves it about 24 sideways and leaves it about 66 up. No turn is set here.
        // Each pass binds one blip and one centre, which keeps the two lists equally long and in
        // step.
        content.push_back(Centred("Blip" + std::to_string(i), HudParts::Zero, HudParts::Zero)
                              .Bind(&R::blips)
                              .Children(Centred("Mark", {0, look.markRadius}, glm::vec2{look.markSize})
                                            .Image(look.mark)
                                            .Hits(false)
                                            .Children(Centred("Centre", HudParts::Zero, glm::vec2{look.markCentreSize})
                                                          .Image(look.markCentre)
                                                          .Hits(false)
                                                          .Bind(&R::blipCenters))));
    }
    // The shine and the looping background while the rune's effect runs.
    content.push_back(Centred("Shine", HudParts::Zero, glm::vec2{size * look.shineShare})
                          .RawImage("", look.shine)
                          .Hits(false)
                          .Active(false)
                          .Bind(&R::activatedShine));
    // Both effects are children of Content, so they follow the button when it moves or scales.
    content.push_back(Effect("BackgroundEffect", look.backgroundEffect, &R::activatedBackgroundEffect));
    content.push_back(Effect("SelectionEffect", look.selectionEffect, &R::selectionEffect));
    // The mana display below the disc: the mana crystal, the radial of the missing mana over it,
    // the glow while affordable and the cost.
    const glm::vec2 mana{look.manaSize};
    // The glow comes first and is larger, so it shows as a rim around the crystal; the
    // missing-mana radial covers the crystal, and the cost stays readable on top. ManaDisplay and
    // CostHolder are not bound: they are reached as the parents of the radial and of the cost
    // text, so putting a node in between would break that.
    content.push_back(Centred("ManaDisplay", {0, -size * look.manaBelowShare}, mana).Children(
        Centred("Glow", HudParts::Zero, mana + glm::vec2{look.manaGlowGrowth})
            .Image(look.manaGlow)
            .Hits(false)
            .Active(false)
            .Bind(&R::manaGlow),
        Centred("Portrait", HudParts::Zero, mana).Image(look.mana).Hits(false).Bind(&R::portrait),
        Centred("Cooldown", HudParts::Zero, mana)
            .Image(look.manaMissing)
            .Hits(false)
            .Fill(Image::FillMethod::Radial360, 0, 0)
            .Bind(&R::portraitCooldown),
        Centred("CostHolder", HudParts::Zero, mana)
            .Children(Caption("Cost", Anchor::Center, Anchor::Center, HudParts::Zero, mana, look.costFontSize,
                              TextAnchor::MiddleCenter)
                          .Bind(&R::manaCostText))));
    // The countdown bar under the button (the arrows beside it on the local button only).
    const float barY = -size / 2 - look.timeoutBarGap - look.timeoutBarSize.y / 2;
    // The bar hangs below the button's edge: a size of 120, a gap of 10 and a bar height of 8 put
    // its centre at -60 - 10 - 4 = -74. Its group starts at alpha 0, so it is active but unseen
    // until a countdown fades it in. Back and fill both join timeoutRankColorImages, so one colour
    // reaches both.
    content.push_back(Centred("Timeout", {0, barY}, look.timeoutBarSize)
                          .Image(look.barBack)
                          .Hits(false)
                          .Group(0, true, false)
                          .Bind(&R::timeoutRankColorImages)
                          .Bind(&R::timeoutSliderGroup)
                          .Children(Node("Fill")
                                        .Stretch()
                                        .Image()
                                        .Hits(false)
                                        .Fill(Image::FillMethod::Horizontal, 0, 1)
                                        .Bind(&R::timeoutSliderFill)
                                        .Bind(&R::timeoutRankColorImages),
                                    Effect("TimeoutEffect", look.timeoutEffect, &R::timeoutEffect)));
    // The arrows share the bar's height and stand past its end on the side the panel opens to: a
    // bar 100 wide with a gap of 12 puts them 62 from the centre.
    if (!opponents) {
        content.push_back(Centred("TimeoutArrows", {side * (look.timeoutBarSize.x / 2 + look.arrowsGap), barY},
                                  glm::vec2{look.arrowsSize})
                              .Image()
                              .Hits(false)
                              .Group(0, true, false)
                              .Bind(&R::timeoutArrows));
    }

    // The component sits on the outer node, which stays in place, while Content inside it is what
    // moves, scales and fades. The look is captured by value, so the configuration does not depend
    // on the caller's record still being alive when it runs.
    return Node(std::move(name))
        .Size(glm::vec2{size})
        .With<RuneActivationUI>()
        .Configure<RuneActivationUI>([look](RuneActivationUI& rune) {
            // The two bursts are handed over as prefabs, not bound as nodes, because they are
            // copied anew at each entrance or hit.
            rune.entranceEffect = Burst("EntranceEffect", look.entranceBurst);
            rune.activationEffectTemplate = Burst("ActivationEffect", look.activationBurst);
            rune.openTime = look.openTime;
            // The same openDistance gave textWidth above; a different value here would leave the
            // text too wide or too narrow for the open panel. Tuning fields not set in this block,
            // such as the flight curves and the sounds, keep the component's defaults.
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
        })
        .Children(Centred("Content", HudParts::Zero, glm::vec2{size})
                      .Group()
                      .Bind(&R::contentRoot)
                      .Bind(&R::contentGroup)
                      .Children(std::move(content)));
}

// The flag runs opposite to RuneButton's: true opens to the right here, while true there opens to
// the left.
Toolkit::Node KingdomBenefit(std::string name, const KingdomBenefitLook& look, bool opensRight) {
    const float edge = opensRight ? 1.0f : 0.0f;
    // Same sum as for the rune button, with the icon as the disc: 400 - 80 / 2 - 20 = 340.
    const float textWidth = look.openDistance - look.iconSize / 2 - look.textGap;
    // The description starts at alpha 0 and takes no hits, so it never blocks a tap. The icon is
    // stretched over the whole root, which makes the full iconSize square the area that opens the
    // panel.
    return Node(std::move(name))
        .Size(glm::vec2{look.iconSize})
        .With<KingdomBenefitUI>()
        .Configure<KingdomBenefitUI>([look](KingdomBenefitUI& panel) {
            // The distance must match the one textWidth was worked out from, so both come from the
            // same look.
            panel.openTime = look.openTime;
            panel.openDistance = look.openDistance;
            panel.fadeTime = look.fadeTime;
            panel.fadeDelay = look.fadeDelay;
            panel.autoRetractDelay = look.autoRetractDelay;
            panel.openEase = look.openEase;
            panel.timeoutFadeCycleDuration = look.timeoutFadeCycleDuration;
            panel.timeoutFadeTarget = look.timeoutFadeTarget;
        })
        .Children(At("Description", Anchor::Center, {1.0f - edge, 0.5f}, HudParts::Zero,
           {look.panelClosedWidth, look.panelHeight})
                      .Image(look.panel)
                      .Hits(false)
                      .Group(0)
                      .Bind(&K::descriptionContainer)
                      .Bind(&K::descriptionCanvG)
                      .Children(Caption("Text", {edge, 0.5f}, {edge, 0.5f}, {opensRight ? -look.textInset : look.textInset, 0},
                                        {textWidth, look.panelHeight - look.textHeightInset}, look.textFontSize,
                                        TextAnchor::MiddleLeft)
                                    .Bind(&K::benefitDescription)
                                    .Bind(&K::kingdomBenefitText)),
                  Node("Icon")
                      .Stretch()
                      .Image(look.icon)
                      .PreserveAspect()
                      .Button()
                      .OnClick(&K::ToggleDisplay)
                      .Bind(&K::benefitIcon)
                      .Bind(&K::toggleButton));
}

}  // namespace Quarrystone::Drovn::Game
