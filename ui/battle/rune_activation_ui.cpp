/*
 * Drives a rune's button through its stages on the battle screen: set-up from the rules, entrance,
 * time-out countdown, use, activation flight and exit. Initialize comes before the rest, since it
 * resets the visuals, picks the rank colour and builds the fold-out panel's sequence. Each stage
 * keeps its own tween or sequence and kills the one it replaces before starting, because several
 * of them write the same scale, position and alpha. The flags isActivated and showRuneName carry
 * the state between a press, the panel's callbacks and the activation's end.
 */
#include "ui/battle/rune_activation_ui.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <exception>

#include "app/game_master.h"
#include "battle/simulation/z83_rune_implementation.h"
#include "coordinators/game/local_battle_host.h"
#include "platform/prefs/preferences.h"
#include "platform/text/localization.h"
#include "platform/text/number_format.h"
#include "presentation/battle_presentation.h"
#include "ui/battle/gameplay_hud.h"
#include "ui/battle/rune_hub.h"
#include "ui/battle/hud_support.h"
#include "ui/toolkit/member_tween.h"
#include "ui/toolkit/screen_animations.h"
#include "ui/toolkit/screen_parts.h"
#include "ui/toolkit/sprite_manager.h"
#include "ui/toolkit/timeline.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;
using Platform::Ease;
using Platform::Tweens;
using HudSupport::Show;

namespace {

// "{0}", "{1}", ... of a localized text filled from ready-made texts, in one walk; "{{" and "}}"
// stand for braces, a format after the index ("{0:N0}") is dropped with it, and a place with no
// argument stays as written.
std::string FillRuneTextPlaces(const std::string& text, const std::vector<std::string>& arguments) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if ((c == '{' || c == '}') && i + 1 < text.size() && text[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        if (c == '{') {
            size_t j = i + 1;
            size_t index = 0;
            bool digits = false;
            // The bound keeps a long run of digits from overflowing the index: "{12345}" stops at
            // 1234, which is then compared with the argument count like any other index.
            while (j < text.size() && text[j] >= '0' && text[j] <= '9' && index < 1000) {
                index = index * 10 + static_cast<size_t>(text[j] - '0');
                digits = true;
                ++j;
            }
            // For "{0:N0}" with the argument "12", the digits end at the colon, the closing brace
            // is found after the format, "12" is written and the walk resumes past the brace. The
            // inserted text is not scanned again, so braces inside an argument stay as they are.
            // If a check fails, only the brace is copied here and the following characters go
            // through the loop as plain text.
            const size_t close = text.find('}', j);
            if (digits && close != std::string::npos && index < arguments.size()) {
                out += arguments[index];
                i = close;
                continue;
            }
        }
        out += c;
    }
    return out;
}

void StopRuneEffect(const Platform::Ref<Platform::ParticleSystem>& effect) {
    if (effect) effect->Stop();
}

}  // namespace

void SetParticleStartColors(Platform::GameObject& root, Platform::Color color) {
    // Goes through the components one by one, because an object may carry more than one particle
    // system, then repeats the same for each child down the whole tree.
    for (size_t i = 0; i < root.ComponentCount(); ++i)
        if (auto* system = dynamic_cast<Platform::ParticleSystem*>(&root.ComponentAt(i))) system->startColor = color;
    Platform::Transform& t = root.transform();
    for (size_t i = 0; i < t.ChildCount(); ++i) SetParticleStartColors(t.Child(i).object(), color);
}

// ----- life of the object -----

void RuneActivationUI::OnCreate() {
    // The resting place is read here, before an entrance or a flight moves the root; the later
    // animations start from it or return to it.
    if (contentRoot) rootStartPosition = contentRoot->anchoredPosition();
    foldOut_.waitInRealTime = false;
    foldOut_.onOpened = [this] { OnOpenComplete(); };
    // Folding in also hides the rune's name, except after a press of the use button, when
    // showRuneName keeps it visible for the activation that follows.
    foldOut_.onRetract = [this] {
        ShowUseButton(false);
        if (runeName && !showRuneName) runeName->object().SetActive(false);
    };
}

void RuneActivationUI::OnEnabled() {
    if (descriptionCanvG) descriptionCanvG->SetAlpha(0.0f);
    if (runeBenefitText) runeBenefitText->SetAlpha(0.0f);
}

void RuneActivationUI::OnDestroyed() {
    foldOut_.Destroyed();
    // The activation callbacks capture this object, so their sequence must not outlive it; the
    // remaining tweens write to the button's parts and are ended with it.
    for (Platform::Tween* tween : {static_cast<Platform::Tween*>(&entranceSequence),
                                   static_cast<Platform::Tween*>(&activateSequence),
                                   static_cast<Platform::Tween*>(&timeoutSequence), &timeoutFade, &exitTween_,
                                   &manaPunch_})
        tween->Kill();
}

// ----- set-up -----

void RuneActivationUI::ResetUI() {
    if (runeName) runeName->object().SetActive(false);
    if (contentRoot) {
        contentRoot->SetAnchoredPosition(rootStartPosition);
        contentRoot->transform().SetLocalScale({1, 1, 1});
    }
    if (activationEffect) engine().Destroy(activationEffect);
    activationEffect = {};
    if (descriptionContainer) {
        // A zero size means that the panel has not been measured yet. The first reset records the
        // scene's size and later ones put it back, so a panel caught half open does not pass its
        // current size on to the next set-up.
        if (startingSizeDelta == glm::vec2(0.0f)) startingSizeDelta = descriptionContainer->sizeDelta();
        else descriptionContainer->SetSizeDelta(startingSizeDelta);
    }
    if (descriptionCanvG) descriptionCanvG->SetAlpha(0.0f);
    if (runeBenefitText) runeBenefitText->SetAlpha(0.0f);
    ShowUseButton(false);
}

std::string RuneActivationUI::Localized(const std::string& key) const {
    // A key the table lacks shows as itself.
    return Toolkit::TextOrKey(engine(), key);
}

Platform::Color RuneActivationUI::RankColorOf(int32_t runeId) {
    // The icon background's present colour is the fallback for a missing season list, an unlisted
    // rune or a rank without a colour, so a gap in the data costs only the tint and a log warning.
    const Platform::Color scene = iconBackground ? iconBackground->color : Platform::Colors::White;
    const SDD::MetaRuleset* meta = nullptr;
    if (ILocalBattleHost* host = LocalBattleHost(engine())) meta = host->MetaRules();
    const SDD::SeasonRuneInfo* entry = nullptr;
    if (meta && meta->SeasonRule && meta->SeasonRule->RuneInfo)
        for (const SDD::SeasonRuneInfo& info : *meta->SeasonRule->RuneInfo)
            if (info.RuneId == runeId) {
                entry = &info;
                break;
            }
    if (!entry) {
        engine().log().Warning("RuneActivationUI: the season lists no rune " + std::to_string(runeId) +
                               "; the button keeps its colour");
        return scene;
    }
    const SpriteManager* sprites = SpriteManager::instance(engine());
    const auto rank = static_cast<int64_t>(entry->Rank);
    if (!sprites || rank < 0 || rank >= static_cast<int64_t>(sprites->runeRankColors.size())) {
        engine().log().Warning("RuneActivationUI: no colour for rune rank " + std::to_string(rank) +
                               "; the button keeps its colour");
        return scene;
    }
    return sprites->runeRankColors[static_cast<size_t>(rank)];
}

void RuneActivationUI::Initialize(GameplayHud* hub, int32_t runeId, const SDD::BattleRuleset& rules, bool opponents,
                                  int32_t /*playerDisplayLevel*/, int32_t runeLevel) {
    // Resetting comes first because the fold-out sequence further down is built on the same
    // container and groups, which should be at rest by then.
    ResetUI();
    const SDD::RuneRule* rule = rules.GetRuneRule(runeId);
    gameUI = hub ? Platform::Ref<GameplayHud>(*hub) : Platform::Ref<GameplayHud>();
    isOpponentsUI = opponents;
    if (portrait) portraitMaterial = portrait->material;

    if (runeName) runeName->SetText(Localized("RuneName_" + std::to_string(runeId)));
    if (benefitIcon) {
        const SpriteManager* sprites = SpriteManager::instance(engine());
        // Rune ids start at one and the icon list at zero: rune 1 takes icon 0, while rune 0 gives
        // -1 and falls through to the branch without an icon. The 64-bit type keeps the
        // subtraction from overflowing.
        const int64_t index = int64_t{runeId} - 1;
        if (sprites && index >= 0 && index < static_cast<int64_t>(sprites->runeIcons.size())) {
            benefitIcon->sprite = sprites->runeIcons[static_cast<size_t>(index)];
            benefitIcon->SetEnabled(true);
        } else {
            // No icon at all (an image without a sprite would draw a plain square).
            benefitIcon->sprite.clear();
            benefitIcon->SetEnabled(false);
            engine().log().Warning("RuneActivationUI: no icon for rune " + std::to_string(runeId));
        }
    }
    if (benefitDescription) {
        std::string description;
        if (rule) {
            // The texts of the battle's own rules, localized and filled with the rune's stats.
            const SDD::BattleRuleset* ruleset = &rules;
            Platform::Engine* eng = &engine();
            Z83RuneImplementation texts(RuneTextSources{
                [ruleset] { return ruleset; },
                [eng](const std::string& key, const std::vector<std::string>& arguments) {
                    return FillRuneTextPlaces(Toolkit::TextOrKey(*eng, key), arguments);
                }});
            // A failure while the text is built leaves the description empty and is logged; the
            // rest of the set-up still runs, so the button stays usable without its text.
            try {
                description = texts.GetRuneDescription(runeId, runeLevel);
            } catch (const std::exception& error) {
                engine().log().Warning("RuneActivationUI: no description of rune " + std::to_string(runeId) + ": " +
                                       error.what());
            }
        } else {
            engine().log().Warning("RuneActivationUI: the battle rules have no rune " + std::to_string(runeId));
        }
        benefitDescription->SetText(description);
    }

    // The opponent's button keeps the colour it has in the scene and does not look up the rank.
    // The result is stored because the entrance and activation effects, copied later from
    // templates, are tinted with it.
    rankColor = opponents ? (iconBackground ? iconBackground->color : Platform::Colors::White) : RankColorOf(runeId);
    if (iconBackground) iconBackground->color = rankColor;
    if (benefitIcon) benefitIcon->color = rankColor;

    StopRuneEffect(activatedBackgroundEffect);
    for (const auto* effect : {&activatedBackgroundEffect, &selectionEffect, &timeoutEffect})
        if (*effect) SetParticleStartColors((*effect)->object(), rankColor);
    for (const auto& image : timeoutRankColorImages)
        if (image) image->color = rankColor;
    if (activatedShine) {
        // The shine's images may sit at any depth, so the tree is walked with a list of objects
        // still to visit instead of recursion.
        std::vector<Platform::GameObject*> pending{activatedShine.get()};
        while (!pending.empty()) {
            Platform::GameObject* o = pending.back();
            pending.pop_back();
            for (size_t i = 0; i < o->ComponentCount(); ++i)
                if (auto* raw = dynamic_cast<Platform::RawImage*>(&o->ComponentAt(i))) raw->color = rankColor;
            for (size_t i = 0; i < o->transform().ChildCount(); ++i) pending.push_back(&o->transform().Child(i).object());
        }
    }

    // What an earlier set-up left running is stopped before the new sequence is handed over below.
    // KillPulse also puts the icon's alpha back if a countdown was pulsing, which is why it comes
    // after the recolouring.
    foldOut_.Reset();
    StopAllRoutines();
    foldOut_.KillSequence();
    KillPulse();
    exitTween_.Kill();
    if (timeoutSliderGroup) timeoutSliderGroup->SetAlpha(0.0f);
    if (timeoutArrows) timeoutArrows->SetAlpha(0.0f);

    // The level marks fan symmetrically about upright; the reached levels' centres are filled.
    const int64_t levels = rules.MatchRuleset ? rules.MatchRuleset->RuneLevels : 0;
    for (size_t i = 0; i < blips.size(); ++i) {
        if (!blips[i]) continue;
        const bool shown = static_cast<int64_t>(i) < levels;
        blips[i]->SetActive(shown);
        if (!shown) continue;
        // Subtracting half of the whole spread centres the fan. With four levels and a spacing of
        // 10 the marks stand at -15, -5, 5 and 15 degrees; with three they stand at -10, 0 and 10.
        // Without a match ruleset the level count is zero and the marks are hidden.
        const int64_t degrees =
            static_cast<int64_t>(i) * BLIP_DEGREE_SPACING - (levels - 1) * BLIP_DEGREE_SPACING / 2;
        blips[i]->transform().SetLocalRotation(
            glm::angleAxis(glm::radians(static_cast<float>(degrees)), glm::vec3(0, 0, 1)));
    }
    for (size_t i = 0; i < blipCenters.size(); ++i) {
        if (!blipCenters[i]) continue;
        const auto index = static_cast<int64_t>(i);
        // The rune's level counts from zero, so level 0 fills the first centre and level 2 the
        // first three. Centres beyond both the level and the level count are left as they were.
        if (index <= runeLevel) blipCenters[i]->SetActive(true);
        else if (index < levels) blipCenters[i]->SetActive(false);
    }

    Tweens& tweens = Tweens::Of(engine());
    Platform::Sequence open = Toolkit::FoldOutPanelSequence(tweens, descriptionContainer.get(), descriptionCanvG.get(),
                                                            runeBenefitText.get(), {openDistance, openTime, fadeTime, fadeDelay, 0.1f, openEase});
    open.SetTarget(*this);
    foldOut_.autoRetractDelay = autoRetractDelay;
    foldOut_.UseSequence(open, /*rewindEnds=*/true);

    if (portraitCooldown && portraitCooldown->object().parent()) portraitCooldown->object().parent()->SetActive(!opponents);
    if (manaCostText) {
        // A rune missing from the battle rules counts as free, and a cost of zero hides the whole
        // holder instead of showing a 0.
        const int32_t cost = rule ? rule->ManaCost : 0;
        manaCostText->SetText(Platform::FormatNumber(cost, "N0"));
        if (Platform::GameObject* holder = manaCostText->object().parent()) holder->SetActive(cost > 0);
    }
}

// ----- the description panel -----

void RuneActivationUI::ToggleDisplay() {
    // Copied again at each toggle, so a delay changed after the set-up applies from the next
    // opening.
    foldOut_.autoRetractDelay = autoRetractDelay;
    foldOut_.Toggle();
}

void RuneActivationUI::Retract() { foldOut_.Retract(); }

// The use button appears only once the panel is fully open, and not for a rune that is already
// active. The name is set back to white because the activation fades its alpha away.
void RuneActivationUI::OnOpenComplete() {
    // Entering → Delaying: the fold-out starts the wait for the automatic retract after this.
    ShowUseButton(!isActivated);
    if (runeName) {
        runeName->object().SetActive(true);
        runeName->color = Platform::Colors::White;
    }
}

void RuneActivationUI::ShowUseButton(bool shown) {
    Show(useButton, shown);
    Show(useText, shown);
}

void RuneActivationUI::OnUsePress() {
    if (gameUI) gameUI->runes->PlayRune();
    PlaySound(activationStartSound);
    if (selectionEffect) selectionEffect->Play();
    // The rune chosen for the next battle is used up, whatever came of the play.
    if (Platform::Preferences* prefs = GameMaster::Services(engine()).prefs) prefs->SetInt("RuneId", 0);
    // Must be set before Retract, whose callback reads it to decide whether the name is hidden.
    showRuneName = true;
    if (isOpen()) Retract();
}

void RuneActivationUI::PlaySound(const std::string& name) {
    if (AudioManager* audio = AudioManager::instance(engine())) audio->PlayUISound(name, 1.0f);
}

// ----- the time-out countdown -----

void RuneActivationUI::KillPulse() {
    // Killing the tween leaves the icon at whatever alpha the pulse had reached, so the alpha
    // saved at its start is written back. The check for a running pulse matters, since otherwise
    // the saved value may be stale.
    if (timeoutFade.IsActive() && benefitIcon) benefitIcon->SetAlpha(pulseStartAlpha_);
    timeoutFade.Kill();
    timeoutFade = {};
}

void RuneActivationUI::StartTimeoutFade(float timeoutDuration, bool showArrows) {
    Tweens& tweens = Tweens::Of(engine());
    if (benefitIcon) {
        // A second countdown replaces the first one's pulse.
        KillPulse();
        // Read after KillPulse, so that it is the resting alpha and not one from the middle of an
        // earlier pulse. The pulse itself loops without end and has to be killed from outside.
        pulseStartAlpha_ = benefitIcon->color.a;
        timeoutFade = TweenAlpha(tweens, *benefitIcon, timeoutFadeTarget, timeoutCycleDuration)
                          .SetEase(timeoutFadeEase)
                          .SetLoops(-1, Platform::LoopType::Yoyo);
    }
    timeoutSequence.Kill();
    Toolkit::Timeline t{tweens};
    timeoutSequence = t.sequence;
    if (timeoutSliderGroup) {
        Platform::CanvasGroup& group = *timeoutSliderGroup;
        Platform::Transform& bar = group.transform();
        group.SetAlpha(0.0f);
        bar.SetLocalScale({0.25f, 0.25f, 0.25f});
        t.Append(TweenAlpha(tweens, group, 1.0f, 0.5f), "group fades");
        t.Join(Toolkit::TweenLocalScale(tweens, bar, {1, 1, 1}, 0.5f).SetEase(Ease::OutBack), "bar scales");
    } else {
        // Takes the place of the half-second fade-in, so the later steps keep their timing when
        // there is no slider group.
        t.Pause(0.5f);
    }
    if (showArrows) {
        Platform::Ref<Platform::ParticleSystem> effect = timeoutEffect;
        t.CallbackAt(t.lastAt, [effect] {
            if (effect) effect->Play();
        }, "effect plays");
        if (timeoutArrows) t.Join(TweenAlpha(tweens, *timeoutArrows, 1.0f, 0.5f), "timeoutArrows fades");
    }
    if (timeoutSliderFill) {
        timeoutSliderFill->SetFillAmount(1.0f);
        // Joined to the fade-in instead of appended after it, so the opening half second counts as
        // part of the countdown. The linear ease keeps the bar in step with the share of time
        // left: after 5 of 10 seconds it is half full.
        t.Join(Toolkit::TweenMember(timeoutSliderFill, &Platform::Image::fillAmount, &Platform::Image::SetFillAmount,
                                                    0.0f, timeoutDuration)
                                 .SetEase(Ease::Linear), "timeoutSliderFill fills");
    }
    if (timeoutSliderGroup) {
        Platform::CanvasGroup& group = *timeoutSliderGroup;
        t.Append(TweenAlpha(tweens, group, 0.0f, 0.5f), "group fades");
        t.Join(
            Toolkit::TweenLocalScale(tweens, group.transform(), {0.25f, 0.25f, 0.25f}, 0.5f).SetEase(Ease::InBack), "group scales");
    }
    if (showArrows && timeoutArrows) t.Join(TweenAlpha(tweens, *timeoutArrows, 0.0f, 0.5f), "timeoutArrows fades");
    Platform::Ref<Platform::ParticleSystem> effect = timeoutEffect;
    // The callback holds a checked reference of its own, since the effect may be gone by the time
    // the countdown runs out.
    t.Callback([effect] {
        if (effect) effect->Stop();
    }, "effect stops");
    timeoutSequence.SetTarget(*this);
}

// ----- entrance and exit -----

void RuneActivationUI::ShowRuneEntrance() {
    entranceSequence.Kill();
    exitTween_.Kill();
    if (!contentRoot) return;
    Platform::RectTransform& root = *contentRoot;
    if (contentGroup) contentGroup->SetAlpha(0.0f);
    root.transform().SetLocalScale(glm::vec3(entranceStartScale));
    root.SetAnchoredPosition(rootStartPosition);
    // The opponent's entrance takes a quarter second longer, and the fade-in takes half of the
    // scaling time. With an entranceDuration of 0.5, the player's button scales for 0.5 and fades
    // for 0.25, the opponent's for 0.75 and 0.375.
    const float d = entranceDuration + (isOpponentsUI ? 0.25f : 0.0f);
    Tweens& tweens = Tweens::Of(engine());
    Toolkit::Timeline t{tweens};
    entranceSequence = t.sequence;
    t.Append(Toolkit::TweenLocalScale(tweens, root.transform(), {1, 1, 1}, d).SetEase(Ease::InCubic), "root scales");
    if (contentGroup) t.Join(TweenAlpha(tweens, *contentGroup, 1.0f, d / 2), "contentGroup fades");
    // One copy at a time: the last entrance's goes with the next.
    if (entranceCopy_) engine().Destroy(entranceCopy_);
    entranceCopy_ = {};
    if (entranceEffect) {
        // Made as a child of the root, so the effect follows the button's scale and position. The
        // copy is tinted, which leaves the template's colours alone, and it plays only when the
        // sequence reaches its callback.
        Platform::GameObject& copy = engine().Instantiate(entranceEffect, &root.transform(), false);
        SetParticleStartColors(copy, rankColor);
        entranceCopy_ = copy;
        Platform::Ref<Platform::GameObject> played(copy);
        t.Callback([played] {
            if (played)
                if (auto* system = played->FindInChildren<Platform::ParticleSystem>()) system->Play();
        }, "effect plays");
    }
    entranceSequence.SetTarget(*this);
    PlaySound(runeAvailableSound);
}

// Puts the button straight into the state that ShowRuneEntrance ends in, without sound or effect.
// Both tweens are killed first, or a running one would overwrite these values on its next step,
// and a finished exit would switch the object off.
void RuneActivationUI::SetEntranceVisuals() {
    entranceSequence.Kill();
    exitTween_.Kill();
    if (contentRoot) {
        contentRoot->SetAnchoredPosition(rootStartPosition);
        contentRoot->transform().SetLocalScale({1, 1, 1});
    }
    if (contentGroup) contentGroup->SetAlpha(1.0f);
}

void RuneActivationUI::Disable() {
    foldOut_.KillSequence(/*complete=*/true);
    timeoutFade.Kill(true);
    StopAllRoutines();
    StopRuneEffect(activatedBackgroundEffect);
    Show(activatedShine, false);
    if (descriptionCanvG) descriptionCanvG->SetAlpha(0.0f);
    if (descriptionContainer && startingSizeDelta != glm::vec2(0.0f)) descriptionContainer->SetSizeDelta(startingSizeDelta);
    if (runeBenefitText) runeBenefitText->SetAlpha(0.0f);
    exitTween_.Kill();
    // Without a root there is nothing to shrink, so the object is switched off at once; otherwise
    // it stays active for the 0.4 seconds of the tween, and the completion callback switches it
    // off.
    if (!contentRoot) {
        object().SetActive(false);
        return;
    }
    Platform::Ref<Platform::GameObject> self(object());
    exitTween_ = Toolkit::TweenLocalScale(Tweens::Of(engine()), contentRoot->transform(), {0, 0, 0}, 0.4f)
                     .SetEase(Ease::InBack)
                     .OnComplete([self] {
                         if (self) self->SetActive(false);
                     });
}

// ----- activation -----

void RuneActivationUI::SetActivated(bool isActive) {
    // Both branches set the flag themselves as well, because they can also be called directly.
    isActivated = isActive;
    if (isActive) ActivateEffect();
    else DeactivateEffect();
}

void RuneActivationUI::ActivateEffect() {
    if (portraitCooldown && portraitCooldown->object().parent()) portraitCooldown->object().parent()->SetActive(false);
    ShowUseButton(false);
    isActivated = true;
    PlayActivationSequence();
}

void RuneActivationUI::ActivateEffectImmediate() {
    if (activatedBackgroundEffect) {
        // Particles still alive are cleared before the restart, so the effect begins afresh. This
        // path shows the active look without the flight, the hit effect or the sounds.
        activatedBackgroundEffect->Stop(true, Platform::ParticleSystem::StopBehavior::StopEmittingAndClear);
        activatedBackgroundEffect->Play();
    }
    Show(activatedShine, true);
    isActivated = true;
}

void RuneActivationUI::DeactivateEffect() {
    StopRuneEffect(activatedBackgroundEffect);
    Show(activatedShine, false);
    isActivated = false;
}

glm::vec2 RuneActivationUI::FlightTarget() {
    // With no target set, the root's own resting place is returned, and the button scales and
    // punches where it stands.
    if (!activationMoveTarget || !contentRoot) return rootStartPosition;
    Platform::Transform& target = activationMoveTarget->transform();
    Platform::Transform* home = target.parent();
    Platform::Transform* space = contentRoot->transform().parent();
    // An anchored position only has meaning under its own parent, so it can be used directly only
    // when the target and the flying root share one.
    if (!space || home == space) return activationMoveTarget->anchoredPosition();
    // Under the flying root's parent for a moment, keeping its place on the screen.
    const size_t sibling = target.SiblingIndex();
    target.SetParent(space, true);
    const glm::vec2 at = activationMoveTarget->anchoredPosition();
    target.SetParent(home, true);
    // Changing the parent loses the target's place among its siblings, which in a canvas decides
    // the drawing order, so the old index is put back.
    target.SetSiblingIndex(sibling);
    return at;
}

void RuneActivationUI::PlayActivationSequence() {
    activateSequence.Kill();
    // The panel is out of the way during the flight; ActivationEnd switches it on again.
    if (descriptionContainer) descriptionContainer->object().SetActive(false);
    if (runeName) {
        runeName->object().SetActive(true);
        runeName->color = Platform::Colors::White;
    }
    // The countdown is over: the pulsing icon back as it was.
    KillPulse();
    timeoutSequence.Kill();
    if (timeoutSliderGroup) timeoutSliderGroup->SetAlpha(0.0f);
    StopRuneEffect(timeoutEffect);
    if (timeoutArrows) timeoutArrows->SetAlpha(0.0f);
    if (!contentRoot) return;

    const glm::vec2 target = FlightTarget();
    Tweens& tweens = Tweens::Of(engine());
    Platform::RectTransform& root = *contentRoot;
    Toolkit::Timeline t{tweens};
    activateSequence = t.sequence;
    // X and Y are separate tweens so that each can have its own ease; two different curves bend
    // the path instead of drawing a straight line.
    t.Append(TweenAnchoredX(tweens, root, target.x, activateMoveOutDuration)
                                .SetEase(activateMoveOutCurveX), "root moves");
    t.Join(TweenAnchoredY(tweens, root, target.y, activateMoveOutDuration).SetEase(activateMoveOutCurveY), "root moves");
    t.Join(Toolkit::TweenLocalScale(tweens, root.transform(), glm::vec3(activateScale),
                                                    activateMoveOutDuration)
                              .SetEase(activateMoveOutCurveY), "root scales");
    if (iconBackground)
        t.Join(
            TweenAlpha(tweens, *iconBackground, activateFade, activateMoveOutDuration).SetEase(Ease::InSine), "iconBackground fades");
    t.Pause(activatePauseDuration);
    // The hit waits for the flight out and one pause: with 0.4 seconds of movement and a pause of
    // 0.2, it comes 0.6 seconds after the start. The punch follows it, then a second pause and the
    // way back.
    t.Callback([this] { ActivationHit(); }, "hit");
    t.Append(Toolkit::PunchLocalScale(tweens, root.transform(), glm::vec3(activatePunchScale),
                                                      activatePunchDuration, 5, 0.25f), "root punches");
    t.Pause(activatePauseDuration);
    t.Append(
        TweenAnchoredX(tweens, root, rootStartPosition.x, activateMoveInDuration).SetEase(activateMoveInCurveX), "root moves");
    t.Join(
        TweenAnchoredY(tweens, root, rootStartPosition.y, activateMoveInDuration).SetEase(activateMoveInCurveY), "root moves");
    t.Join(
        Toolkit::TweenLocalScale(tweens, root.transform(), {1, 1, 1}, activateMoveInDuration).SetEase(Ease::InSine), "root scales");
    if (iconBackground)
        t.Join(TweenAlpha(tweens, *iconBackground, 1.0f, activateMoveOutDuration).SetEase(Ease::InSine), "iconBackground fades");
    if (runeName)
        t.Join(TweenAlpha(tweens, *runeName, 0.0f, activateMoveOutDuration).SetEase(Ease::InSine), "runeName fades");
    t.Callback([this] { ActivationEnd(); }, "end");
    activateSequence.SetTarget(*this);
}

void RuneActivationUI::ActivationHit() {
    Show(activatedShine, true);
    if (activatedBackgroundEffect) activatedBackgroundEffect->Play();
    // The effect of an earlier activation may still exist if its sequence was killed before
    // ActivationEnd, so it is destroyed before a new copy takes over the reference.
    if (activationEffect) engine().Destroy(activationEffect);
    activationEffect = {};
    if (activationEffectTemplate && contentRoot) {
        Platform::GameObject& copy = engine().Instantiate(activationEffectTemplate, &contentRoot->transform(), false);
        SetParticleStartColors(copy, rankColor);
        if (auto* system = copy.FindInChildren<Platform::ParticleSystem>()) system->Play();
        activationEffect = copy;
    }
    PlaySound(activationHitSound);
}

void RuneActivationUI::ActivationEnd() {
    showRuneName = false;
    if (runeName) {
        // The sequence has just faded the name to zero alpha. The colour is restored while the
        // name is being hidden, so it is visible the next time it is switched on.
        runeName->color = Platform::Colors::White;
        runeName->object().SetActive(false);
    }
    if (descriptionContainer) descriptionContainer->object().SetActive(true);
    if (activationEffect) engine().Destroy(activationEffect);
    activationEffect = {};
}

// ----- the mana radial -----

void RuneActivationUI::SetPortraitCooldownRadial(float percentTimeLeft) {
    // Zero time left means ready, with a small tolerance for rounding: 0.0000005 counts as ready,
    // 0.001 does not. The material, glow and punch change only when this state flips, so calling
    // the method each frame with 0.5, 0.4 and 0.3 does not restart them.
    const bool ready = std::fabs(percentTimeLeft) < 1e-6f;
    const bool wasReady = cooldownReady;
    cooldownReady = ready;
    if (wasReady && !ready) {
        if (portrait) portrait->material = grayscaleMaterial;
        Show(manaGlow, false);
    } else if (!wasReady && ready) {
        if (portraitCooldown && portraitCooldown->object().parent()) {
            // A punch still running ends at its rest first, so that punches never drift.
            manaPunch_.Kill(true);
            manaPunch_ = Toolkit::PunchLocalScale(Tweens::Of(engine()), portraitCooldown->object().parent()->transform(),
                                                   glm::vec3(manaPopTweenSize), manaPopTweenDuration, 10, 1.0f);
        }
        if (portrait) portrait->material = portraitMaterial;
        Show(manaGlow, true);
    }
    // The fill follows each new value, whether or not the ready state flipped; an exact comparison
    // is enough, since it only skips setting the same value twice.
    if (percentTimeLeft != lastFillAmount) {
        if (portraitCooldown) portraitCooldown->SetFillAmount(percentTimeLeft);
        lastFillAmount = percentTimeLeft;
    }
}

}  // namespace Quarrystone::Drovn::Game
