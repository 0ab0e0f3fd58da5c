// The rune info popup's animations of what the server answered: the rune point flights, the
// level-up, the boosted cooldown and the cooldown's countdown.

#include <algorithm>
#include <limits>

#include "app/player_model_coordinator.h"
#include "platform/text/localization.h"
#include "presentation/battle_presentation.h"
#include "ui/collection/cardinfo/card_info_support.h"
#include "ui/collection/deck/deck_support.h"
#include "ui/collection/runes/info/rune_info_ui.h"
#include "ui/toolkit/member_tween.h"
#include "ui/toolkit/timeline.h"
#include "ui/toolkit/ui_string_utils.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;
using Platform::Color;
using Platform::Ease;
using TimeSpanTicks = SDD::TimeSpanTicks;

namespace {

// Fixed timings and strengths shared by the sequences below. ticksPerSecond has to agree with the
// 1e7 divisor in SequenceSeconds, and countdownStepSeconds is both the countdown's wait and the
// length of its bar tween, so the bar arrives just as the next step begins.
constexpr struct {
    float iconDelayStep = 0.1f, iconDelayStart = 0.05f;
    int punchVibrato = 5;
    float landingElasticity = 1, rowElasticity = 0.25f;
    float levelsForFullShake = 5;
    float collapseSeconds = 0.25f, collapsedHeight = 1;
    float countdownStepSeconds = 1;
    int64_t ticksPerSecond = 10'000'000;
} kFlight;

// The division is done in double and narrowed afterwards, since tick counts outgrow a float's
// precision quickly: one hour is already 36,000,000,000 ticks, which comes out as 3600.
float SequenceSeconds(TimeSpanTicks span) { return static_cast<float>(static_cast<double>(span.count()) / 1e7); }

// A random point spread evenly over the unit disc. The square root is what makes it even: a radius
// of 0.5 encloses a quarter of the area, and sqrt maps exactly the lowest quarter of the random
// values to it. Using the value directly would crowd the points around the centre.
glm::vec2 SequenceInUnitCircle(Platform::Random& random) {
    const float angle = random.Range(0.0f, 6.2831853f);
    const float radius = std::sqrt(random.Value());
    return {std::cos(angle) * radius, std::sin(angle) * radius};
}

// Colours the particle systems on the object and then recurses through its children, so an effect
// built from nested systems takes one colour throughout.
void SequenceTint(Platform::GameObject& root, Color color) {
    for (size_t i = 0; i < root.ComponentCount(); ++i)
        if (auto* system = dynamic_cast<Platform::ParticleSystem*>(&root.ComponentAt(i))) system->startColor = color;
    Platform::Transform& t = root.transform();
    for (size_t i = 0; i < t.ChildCount(); ++i) SequenceTint(t.Child(i).object(), color);
}

// A step of the timeline when its tween exists (a part missing from the layout makes none).
void SequenceAt(Toolkit::Timeline& t, bool join, const Platform::Tween& tween, std::string what) {
    // A skipped step adds no time to the timeline. Where later steps depend on that time, the
    // callers add a Pause of the same length instead.
    if (!tween.IsActive()) return;
    if (join) t.Join(tween, std::move(what));
    else t.Append(tween, std::move(what));
}

Platform::Tween SequenceShakeAnchored(Platform::Tweens& tweens, Platform::RectTransform& rect, float strength, float duration, int vibrato) {
    return Toolkit::ShakeAnchoredPosition(tweens, rect, glm::vec3(strength, strength, 0), duration, vibrato);
}

}  // namespace

void RuneInfoScreen::PlaySound(const std::string& name) {
    if (AudioManager* audio = AudioManager::instance(engine())) audio->PlayUISound(name, 1.0f);
}

void RuneInfoScreen::TintEffect(Platform::GameObject& effect) const { SequenceTint(effect, RankColor()); }

// Gives null for an empty prefab or a missing parent, so callers test the result before keeping
// it. The tint goes on before Play. The sequences hold what they spawn in a Ref member, which the
// matching cleanup method destroys.
Platform::GameObject* RuneInfoScreen::Spawn(const Platform::Prefab& prefab, Platform::Transform* parent) {
    if (!prefab || !parent) return nullptr;
    Platform::GameObject& made = engine().Instantiate(prefab, parent);
    TintEffect(made);
    if (auto* system = made.Find<Platform::ParticleSystem>()) system->Play();
    return &made;
}

// Stops both writers of the cooldown bar: the routine that sets it once a second and the tween
// that glides it in between. With the tween left alive, it would go on moving the slider for up to
// a second while the boost sequence animates the same value.
void RuneInfoScreen::StopCountdown() {
    StopRoutine(countdown);
    countdown = {};
    countdownBar_.Kill();
}

// ----- the flights -----

void RuneInfoScreen::ShowUpgradeRunePoints() {
    // A reply that finds the popup closed has nothing to animate: its level-up would otherwise
    // show the popup again by itself at the next redraw.
    if (!object().ActiveInHierarchy()) {
        pendingUpgradeAnimation = false;
        return;
    }
    if (upgradeButton) AnimateRunePoints(currentUpgradeCost, *upgradeButton->object().Find<Platform::RectTransform>());
}

void RuneInfoScreen::ShowDonateRunePoints() {
    // -1 means that no contribution waits for its animation. The press is copied and reset before
    // anything else, so a second reply to the same press animates nothing.
    if (lastDonateButtonPressed == -1) return;
    const int32_t button = lastDonateButtonPressed;
    lastDonateButtonPressed = -1;
    SetContributeButtonsGreyscale();
    // Button 2 pays the maximum and 1 the middle amount; any other value counts as the minimum.
    // The clamp below likewise maps such values into the range of three buttons.
    const int32_t amount = button == 2 ? maxRuneContribute : button == 1 ? CONTRIBUTE_MID : CONTRIBUTE_MIN;
    const auto index = static_cast<size_t>(std::clamp(button, 0, 2));
    if (index < contributeButtons.size() && contributeButtons[index])
        AnimateRunePoints(amount, *contributeButtons[index]->object().Find<Platform::RectTransform>());
}

// Sends icons from origin to the rune point target, one tween per axis, and leaves the figures to
// RunePointLanded as each one arrives. The start sound plays even when no icon can be made.
void RuneInfoScreen::AnimateRunePoints(int32_t points, Platform::RectTransform& origin) {
    PlaySound(runePointStartSound);
    // The cap limits the icons, not the points. With a cap of 10, a payment of 250 flies 10 icons
    // and every landing adds 25.
    const int32_t count = std::min(points, maxAnimatedPoints);
    if (count < 1 || !runePointPrefab || !runePointTarget) return;
    Platform::Engine& eng = engine();
    Platform::Tweens& tweens = Platform::Tweens::Of(eng);
    Platform::Transform* layer = runePointTarget->transform().parent();
    // Taken once for the whole flight. The landings overwrite currentClanSpent, so working out a
    // share from the running value would count earlier landings again.
    const int32_t spentBefore = currentClanSpent;
    for (int32_t i = 0; i < count; ++i) {
        ++pendingRunePointAnimations;
        Platform::GameObject& icon = eng.Instantiate(runePointPrefab, &origin.transform());
        icon.SetName("RunePoint" + std::to_string(i));
        // The completion callback runs later, when the icon may already be destroyed, so it gets a
        // Ref it can test and not a plain reference.
        const Platform::Ref<Platform::GameObject> iconRef(icon);
        animatingRunePoints.push_back(iconRef);
        auto* rect = icon.Find<Platform::RectTransform>();
        if (!rect) continue;
        // The start is set while the icon is still a child of origin, so the scatter lies around
        // the button. Only then does the icon move to the target's parent, keeping its place on
        // screen, which puts its anchored position in the same space as the target's.
        rect->SetAnchoredPosition(SequenceInUnitCircle(eng.random()) * runePointOffsetOrigin);
        icon.transform().SetParent(layer, true);
        const glm::vec2 end = runePointTarget->anchoredPosition() + SequenceInUnitCircle(eng.random()) * runePointOffsetTarget;
        // The icons leave one after another: the first after 0.05 s, the fourth (i = 3) after 3 *
        // 0.1 + 0.05 = 0.35 s.
        const float delay = static_cast<float>(i) * kFlight.iconDelayStep + kFlight.iconDelayStart;
        // X and Y are separate tweens so that each follows its own curve, which bends the path.
        // They share delay and duration, so the completion on Y alone marks the arrival of both.
        TweenAnchoredX(tweens, *rect, end.x, upgradeMoveDuration).SetEase(upgradeMoveXCurve).SetDelay(delay);
        // Counted from 1, so that the last landing equals count and brings the full amount.
        const int32_t landing = i + 1;
        TweenAnchoredY(tweens, *rect, end.y, upgradeMoveDuration)
            .SetEase(upgradeMoveYCurve)
            .SetDelay(delay)
            .OnComplete([this, iconRef, landing, count, points, spentBefore] { RunePointLanded(iconRef, landing, count, points, spentBefore); });
        // The object outlives its landing by upgradePointDestroyDelay; RunePointLanded hides the
        // image in the meantime.
        eng.Destroy(icon, delay + upgradeMoveDuration + upgradePointDestroyDelay);
    }
}

// Applies one arrival to the figure, the bars and the target's punch, and refreshes the popup
// after the last one. The shares use integer division: 7 points on 3 icons add up to 2, 4 and then
// 7. The product is formed in 64 bits and the sum clamped, so large amounts cannot wrap around.
void RuneInfoScreen::RunePointLanded(Platform::Ref<Platform::GameObject> icon, int32_t landing, int32_t count, int32_t amount,
                                     int32_t spentBefore) {
    if (icon)
        if (auto* image = icon->Find<Platform::Image>()) image->SetEnabled(false);
    if (donateEffect) donateEffect->Play();
    // Each landing carries its share of the amount, the last one the whole of it: a flight of
    // fewer icons than points still ends on the figure the points reach.
    currentClanSpent = static_cast<int32_t>(
        std::clamp<int64_t>(int64_t{spentBefore} + int64_t{amount} * landing / std::max(count, 1),
                            std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    ShowSliderFigure(currentClanSpent, currentClanCost);
    if (runeDisplay && runeDisplay->progressBar && slider) {
        const float maximum = slider->maxValue();
        // A slider whose maximum is zero counts as empty, which avoids dividing by it. The
        // fraction is then scaled so that a full slider fills the tile's bar to MAX_PROGRESS_FILL.
        const float t = maximum > 0 ? std::clamp(slider->value() / maximum, 0.0f, 1.0f) : 0.0f;
        runeDisplay->progressBar->SetFillAmount(t * RuneInfoTile::MAX_PROGRESS_FILL);
    }
    runePointApplyPunch.Kill();
    if (runePointTarget) {
        // Icons leave 0.1 s apart, so a landing can interrupt the previous punch halfway. Killing
        // it and returning to scale 1 first keeps the target from growing or shrinking a little
        // with each interruption.
        runePointTarget->transform().SetLocalScale(glm::vec3(1));
        runePointApplyPunch = Toolkit::PunchLocalScale(Platform::Tweens::Of(engine()), runePointTarget->transform(),
                                                        glm::vec3(runePointPunchScale), runePointPunchDuration, kFlight.punchVibrato,
                                                        kFlight.landingElasticity);
    }
    PlaySound(runePointApplySound);
    --pendingRunePointAnimations;
    // The last landing redraws the popup from the stored rune, except during the level-up, which
    // does its own redraw. This test has to come before the erase below: the icon that has just
    // landed is still in the list, and removing it first could leave the list empty and skip the
    // refresh.
    if (!upgradePlaying && pendingRunePointAnimations < 1 && !animatingRunePoints.empty()) {
        pendingRunePointAnimations = 0;
        Initialize(runeInfo, runeUI);
    }
    // Also drops entries whose object has already been destroyed.
    std::erase_if(animatingRunePoints, [&icon](const Platform::Ref<Platform::GameObject>& r) { return !r || r.get() == icon.get(); });
}

// Destroys the icons still in the list and resets the counter along with it, since the two
// together decide when RunePointLanded refreshes.
void RuneInfoScreen::CleanupAnimatingRunePoints() {
    for (size_t i = animatingRunePoints.size(); i-- > 0;)
        if (animatingRunePoints[i]) engine().Destroy(*animatingRunePoints[i]);
    pendingRunePointAnimations = 0;
    animatingRunePoints.clear();
}

// ----- the level-up -----

void RuneInfoScreen::CleanupUpgradeEffects() {
    // Loops over pointers to the members, so that assigning an empty Ref clears the member itself.
    // A second call then finds nothing to destroy.
    for (auto* effect : {&upgradeRuneEffect, &upgradeBlipEffect})
        if (*effect) {
            engine().Destroy(**effect);
            *effect = {};
        }
}

// Builds the level-up in three parts. A spawns the level's effect while the icon shrinks and
// shakes; B redraws the popup with the new data behind the shrunken icon, then grows it back and
// swaps the level texts; C clears upgradePlaying. upgradeRefreshPending is set from here until B,
// the redraw itself.
void RuneInfoScreen::PlayUpgradeSequence(const SDD::SeasonRuneInfo& info, RuneSelectionUI* screen) {
    // The old sequence is killed before its log and effects are cleared, so none of its callbacks
    // can add to them afterwards.
    upgradeSequence.Kill();
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    timeline.clear();
    Toolkit::Timeline t{tweens, &timeline};
    upgradeSequence = t.sequence;
    CleanupUpgradeEffects();
    pendingUpgradeAnimation = false;
    upgradePlaying = true;
    upgradeRefreshPending = true;
    Platform::RectTransform* icon = runeDisplay ? runeDisplay->runeIconRoot.get() : nullptr;
    const SDD::Player* player = DeckSupport::PlayerOf(engine(), nullptr);
    // Without a player the level is -1, which spawns no level effect and gives the weakest screen
    // shake.
    const int32_t newLevel = player ? player->GetRuneLevel(info.RuneId) : -1;

    t.Callback(
        [this, newLevel] {
            // A level past the effects has none.
            if (newLevel >= 0 && static_cast<size_t>(newLevel) < upgradeEffects.size() && runeDisplay && runeDisplay->runeIconRoot)
                if (Platform::GameObject* made = Spawn(upgradeEffects[static_cast<size_t>(newLevel)], &runeDisplay->runeIconRoot->transform()))
                    upgradeRuneEffect = Platform::Ref<Platform::GameObject>(*made);
            PlaySound(upgradeStartSound);
        },
        "A: the level's effect");
    if (icon) {
        SequenceAt(t, false,
                   Toolkit::TweenLocalScale(tweens, icon->transform(), glm::vec3(upgradeScaleDownAmount), upgradeScaleDownDuration)
                       .SetEase(Ease::OutCubic),
                   "icon shrinks");
        SequenceAt(t, true,
                   SequenceShakeAnchored(tweens, *icon, upgradeIconShakeStrength, upgradeScaleDownDuration, upgradeIconShakeVibrato)
                       .SetEase(Ease::OutCubic),
                   "icon shakes");
    } else {
        // Without an icon the same time passes, so part B does not come early.
        t.Pause(upgradeScaleDownDuration);
    }

    // The label's own colour is read now because part B makes the label transparent; the end of
    // the text animation restores it from this copy.
    const Color full = runeLevelLabel ? runeLevelLabel->color : Platform::Colors::White;
    const Color faded{full.r, full.g, full.b, 0};
    for (const auto* copy : {&upgradeLevelTextSmall, &upgradeLevelTextLarge})
        if (*copy) (*copy)->SetAlpha(0);

    t.Callback(
        [this, info, screen, newLevel, full, faded] {
            // Cleared before Initialize, so the redraw already runs with no refresh outstanding.
            upgradeRefreshPending = false;
            // The order matters: the small copy takes the old level's text before Initialize
            // redraws the label, and the large copy takes the label's text after it. The label
            // itself then stays transparent while the two copies play in its place.
            if (upgradeLevelTextSmall && runeLevelLabel) upgradeLevelTextSmall->SetText(runeLevelLabel->text());
            Initialize(info, screen);
            if (runeLevelLabel) runeLevelLabel->color = faded;
            if (upgradeLevelTextLarge) {
                upgradeLevelTextLarge->SetText(runeLevelLabel ? runeLevelLabel->text() : std::string());
                upgradeLevelTextLarge->color = faded;
            }
            if (upgradeLevelTextSmall) upgradeLevelTextSmall->color = full;
            Platform::Tweens& tw = Platform::Tweens::Of(engine());
            if (highestUpgradedEntry) {
                // Counted from part B: the icon grows, the level text changes, and after a further
                // upgradePunchDelay the row's text punches. Its check mark follows one more
                // upgradePunchDelay later. These tweens run beside the sequence and are not steps
                // of it.
                const float delay = upgradeScaleUpDuration + upgradeLevelTextDuration + upgradePunchDelay;
                if (highestUpgradedEntry->contentLabel)
                    Toolkit::PunchLocalScale(tw, highestUpgradedEntry->contentLabel->transform(), glm::vec3(upgradePunchScale),
                                              upgradePunchDuration, kFlight.punchVibrato, kFlight.rowElasticity)
                        .SetDelay(delay);
                if (highestUpgradedEntry->checkContainer)
                    Toolkit::PunchLocalScale(tw, highestUpgradedEntry->checkContainer->transform(), glm::vec3(upgradePunchScale),
                                              upgradePunchDuration, kFlight.punchVibrato, kFlight.rowElasticity)
                        .SetDelay(delay + upgradePunchDelay);
            }
            PlaySound(upgradeApplySound);
            if (screen && screen->contentRoot) {
                // Higher levels shake the screen longer and harder. Level 1 gives (1 + 1) / 5 =
                // 0.4, which is 40% of the way from x to y in both ranges; from level 4 on the
                // full value applies.
                const float s = std::clamp(static_cast<float>(newLevel + 1) / kFlight.levelsForFullShake, 0.0f, 1.0f);
                const float duration = upgradeShakeDurationRange.x + (upgradeShakeDurationRange.y - upgradeShakeDurationRange.x) * s;
                const float strength = upgradeShakeRange.x + (upgradeShakeRange.y - upgradeShakeRange.x) * s;
                SequenceShakeAnchored(tw, *screen->contentRoot, strength, duration, upgradeShakeVibrato);
                timeline.push_back({"screen shakes at " + std::to_string(s), 0, duration});
            }
            // The glow goes on the mark before the first hidden one after mark 0; none when
            // every mark is lit.
            if (runeDisplay && blipGlowEffect) {
                const auto& marks = runeDisplay->blipCenters;
                // With marks 0 to 2 lit and mark 3 hidden, the glow goes on mark 2. Mark 0 is not
                // tested itself, and empty slots are passed over.
                for (size_t i = 1; i < marks.size(); ++i) {
                    if (!marks[i] || marks[i]->object().ActiveSelf()) continue;
                    if (marks[i - 1])
                        if (Platform::GameObject* made = Spawn(blipGlowEffect, &marks[i - 1]->transform()))
                            upgradeBlipEffect = Platform::Ref<Platform::GameObject>(*made);
                    timeline.push_back({"glow on mark " + std::to_string(i - 1), 0, 0});
                    break;
                }
            }
        },
        "B: the new level");
    if (icon)
        SequenceAt(t, false, Toolkit::TweenLocalScale(tweens, icon->transform(), glm::vec3(1), upgradeScaleUpDuration).SetEase(upgradeScaleUpCurve),
                   "icon grows");
    else
        t.Pause(upgradeScaleUpDuration);
    // The text steps all start here, at the end of the icon's growth, so the old level shrinks and
    // fades while the new one lands and appears.
    const float textStart = t.end;
    if (upgradeLevelTextSmall) {
        upgradeLevelTextSmall->transform().SetLocalScale(glm::vec3(1));
        t.At(textStart,
             Toolkit::TweenLocalScale(tweens, upgradeLevelTextSmall->transform(), glm::vec3(upgradeLevelTextScaleSmall), upgradeLevelTextDuration)
                 .SetEase(Ease::InQuad),
             "old level shrinks");
        t.At(textStart, TweenColor(tweens, *upgradeLevelTextSmall, faded, upgradeLevelTextDuration), "old level fades");
    }
    if (upgradeLevelTextLarge) {
        // Set while the sequence is being built; the copy is still transparent then, so the jump
        // in size does not show.
        upgradeLevelTextLarge->transform().SetLocalScale(glm::vec3(upgradeLevelTextScaleLarge));
        t.At(textStart,
             Toolkit::TweenLocalScale(tweens, upgradeLevelTextLarge->transform(), glm::vec3(1), upgradeLevelTextDuration).SetEase(Ease::InQuad),
             "new level lands");
        t.At(textStart,
             TweenColor(tweens, *upgradeLevelTextLarge, full, upgradeLevelTextDuration).OnComplete([this, full, faded] {
                 // The large copy and the real label trade places in one callback. At that moment
                 // both have the same text, colour and scale, so the handover leaves no gap.
                 if (upgradeLevelTextLarge) upgradeLevelTextLarge->color = faded;
                 if (runeLevelLabel) runeLevelLabel->color = full;
             }),
             "new level shows");
    }
    // Reserves the time of the text change even when neither copy exists, so that part C keeps its
    // place.
    t.end = std::max(t.end, textStart + upgradeLevelTextDuration);
    t.Callback(
        [this] {
            // From here on the last landing of a flight may refresh the popup again. If a rank
            // unlock is waiting, the popup closes by itself.
            upgradePlaying = false;
            if (runeUI && runeUI->rankUnlockPending >= 0) PlayCloseSequence();
        },
        "C: done");
    upgradeSequence.SetTarget(*this);
}

// ----- the boost -----

void RuneInfoScreen::CleanupCooldownBoostEffects() {
    if (cooldownBoostEffect) {
        engine().Destroy(*cooldownBoostEffect);
        cooldownBoostEffect = {};
    }
}

// Moves bar, label and glow from the old remaining time to the new one, collapses the button row
// and hands over to a fresh countdown. The running countdown is stopped first because it writes
// the same slider and label every second.
void RuneInfoScreen::PlayCooldownBoostSequence(const SDD::SeasonRuneInfo& info, RuneSelectionUI* screen) {
    cooldownBoostSequence.Kill();
    StopCountdown();
    Platform::Engine& eng = engine();
    Platform::Tweens& tweens = Platform::Tweens::Of(eng);
    timeline.clear();
    Toolkit::Timeline t{tweens, &timeline};
    cooldownBoostSequence = t.sequence;
    CleanupCooldownBoostEffects();
    cooldownBoostPlaying = true;
    showCooldownBoost = false;

    t.Callback(
        [this] {
            if (slider)
                if (Platform::GameObject* made = Spawn(cooldownBoostEffectPrefab, &slider->transform()))
                    cooldownBoostEffect = Platform::Ref<Platform::GameObject>(*made);
            PlaySound(cooldownBoostSound);
        },
        "the boost's effect");
    const Platform::Localization& texts = Platform::Localization::Of(eng);
    InfoTimeLabel(UIStringUtils::TimeStringForSeconds(texts, currentTimeRemaining, true, true));
    // currentTimeRemaining still holds what the countdown stored at its last step, while
    // CooldownRemaining is asked anew. The animation covers the difference between the two.
    const TimeSpanTicks before = currentTimeRemaining;
    const TimeSpanTicks after = CooldownRemaining();
    if (slider) {
        // The bar shows elapsed seconds, the maximum less the time left. With a maximum of 3600
        // and a cut from 1800 s to 900 s, it jumps to 1800 and slides to 2700.
        slider->SetValueWithoutNotify(slider->maxValue() - SequenceSeconds(before));
        SequenceAt(t, false,
                   Toolkit::TweenMember(slider, &Platform::Slider::value, &Platform::Slider::SetValueWithoutNotify,
                                        slider->maxValue() - SequenceSeconds(after), cooldownBoostDuration)
                       .SetEase(Ease::OutQuad),
                   "the bar moves");
    } else {
        // Keeps the length of the step, so the button still hides after the boost's full duration.
        t.Pause(cooldownBoostDuration);
    }
    if (sliderGlow) {
        // The glow starts in the fill's own colour and fades only in alpha, then is switched off
        // on completion.
        const Color fill = sliderFill ? sliderFill->color : Platform::Colors::White;
        sliderGlow->object().SetActive(true);
        sliderGlow->color = fill;
        SequenceAt(t, true,
                   TweenColor(tweens, *sliderGlow, Color{fill.r, fill.g, fill.b, 0}, cooldownBoostDuration).SetEase(Ease::OutQuad).OnComplete([this] {
                       if (sliderGlow) sliderGlow->object().SetActive(false);
                   }),
                   "the glow fades");
    }
    // The label counts the ticks down to the new time.
    SequenceAt(t, true,
               TweenProgress(tweens, cooldownBoostDuration,
                             [this, before, after](float progress) {
                                 // Interpolated in double, which holds tick counts of this size
                                 // exactly. From 3600 s to 1800 s, a progress of 0.5 gives 3600 -
                                 // 900 * 2 * 0.5 = 2700 s.
                                 const auto ticks = static_cast<int64_t>(static_cast<double>(before.count()) +
                                                                         static_cast<double>((after - before).count()) * progress);
                                 InfoTimeLabel(UIStringUtils::TimeStringForSeconds(Platform::Localization::Of(engine()), TimeSpanTicks{ticks}, true, true));
                             })
                   .SetEase(Ease::OutQuad)
                   .SetTarget(*this),
               "the time counts down");
    t.Callback([this] { InfoHideBoostButton(); }, "the boost button hides");
    if (buttonContainer) {
        // Puts the row at its full height before the collapse, in case an earlier boost left it
        // flattened.
        buttonContainer->preferredHeight = buttonContainerPreferredHeight;
        SequenceAt(t, false,
                   Toolkit::TweenMember(buttonContainer, &Platform::LayoutElement::preferredHeight, kFlight.collapsedHeight,
                                        kFlight.collapseSeconds)
                       .SetEase(Ease::OutQuad),
                   "the button row collapses");
    }
    t.Callback(
        [this, info, screen] {
            // The flag is cleared before Initialize so that the redraw no longer sees a boost in
            // progress.
            countdown = StartRoutine(CooldownCountdown());
            cooldownBoostPlaying = false;
            Initialize(info, screen);
        },
        "the countdown resumes");
    cooldownBoostSequence.SetTarget(*this);
}

void RuneInfoScreen::InfoTimeLabel(const std::string& text) {
    if (sliderLabel) sliderLabel->SetText(text);
}

void RuneInfoScreen::InfoHideBoostButton() {
    if (boostCooldownButton) boostCooldownButton->object().SetActive(false);
}

// ----- the countdown -----

Platform::Routine RuneInfoScreen::CooldownCountdown() {
    const std::string colour = HexRgba(boostValueColor);
    while (true) {
        Platform::Engine& eng = engine();
        // The time left is asked for anew at every step and not counted down, so late wake-ups do
        // not add up to an error.
        const TimeSpanTicks left = CooldownRemaining();
        currentTimeRemaining = left;
        const SDD::MetaRuleset* meta = DeckSupport::MetaRules(eng);
        const SDD::MetaRuneRule* rule = RuneRule();
        const int64_t minutes = rule ? rule->CooldownMinutes : 0;
        const int64_t percentage = meta ? meta->RuneCooldownPercentageReduced : 0;
        // The saving is a percentage of the whole cooldown in whole minutes: 25% of 90 minutes is
        // 2250 / 100 = 22 minutes. It is capped at the time left, so the label never offers more
        // than remains. Without the rules it is zero.
        const TimeSpanTicks saving = std::min(left, TimeSpanTicks{minutes * percentage / 100 * 60 * kFlight.ticksPerSecond});
        const Platform::Localization& texts = Platform::Localization::Of(eng);
        InfoTimeLabel(UIStringUtils::TimeStringForSeconds(texts, left, true, true));
        if (boostLabel)
            boostLabel->SetText(FormatOr(Text("BoostCooldown") + "\n{0}",
                                         FormatOr("<color=#" + colour + ">-{0}</color>",
                                                  UIStringUtils::TimeStringForSeconds(texts, saving, false, true))));
        if (slider) {
            const float maximum = static_cast<float>(minutes * 60);
            slider->SetRange(0, maximum);
            const float value = maximum - SequenceSeconds(left);
            slider->SetValueWithoutNotify(value);
            // The previous glide must end before the next begins, or two tweens would write the
            // slider. One slider unit is one second, so moving to value + 1 in one second keeps
            // the bar running smoothly until the next step corrects it.
            countdownBar_.Kill();
            countdownBar_ = Toolkit::TweenMember(slider, &Platform::Slider::value, &Platform::Slider::SetValueWithoutNotify, value + 1,
                                 kFlight.countdownStepSeconds)
                .SetEase(Ease::Linear);
        }
        co_await Platform::WaitRealSeconds(kFlight.countdownStepSeconds);
        // Tested after the wait with the value read before it, so a zero stays on the label for
        // one step before the end is handled. A routine halted by StopCountdown never gets to
        // CooldownEnded.
        if (left <= TimeSpanTicks{0}) break;
    }
    CooldownEnded();
}

// Swaps the popup from waiting to ready. Below the maximum level, a clan rune gets its
// contribution buttons and any other rune the upgrade button; at the maximum, the slider goes and
// the buttons stay as they are.
void RuneInfoScreen::CooldownEnded() {
    Platform::Engine& eng = engine();
    const SDD::BattleRuleset* battle = DeckSupport::BattleRules(eng);
    const SDD::Player* player = DeckSupport::PlayerOf(eng, nullptr);
    const int32_t runeLevels = battle && battle->MatchRuleset ? battle->MatchRuleset->RuneLevels : 0;
    const SDD::RuneStat* record = RuneRecord(true);
    // Levels count from 0: with 10 rune levels, a record at level 9 is the maximum. Without a
    // record the rune counts as below it.
    const bool maxLevel = record && record->Level + 1 == runeLevels;
    if (sliderContainer) sliderContainer->SetActive(!maxLevel);
    if (!maxLevel && runeInfo.Rank != SDD::RuneRank::Clan) {
        InfoHideBoostButton();
        if (upgradeButton) upgradeButton->object().SetActive(true);
        if (contributeButtonContainer) contributeButtonContainer->SetActive(false);
    } else if (!maxLevel) {
        InfoHideBoostButton();
        if (upgradeButton) upgradeButton->object().SetActive(false);
        if (const SDD::ClanRuneStat* clanRune = ClanRuneRecord()) {
            const bool unlocked = player && player->IsRuneUnlocked(runeInfo.RuneId);
            if (contributeButtonContainer) contributeButtonContainer->SetActive(true);
            // The clan's level is raised by one when the player has the rune unlocked, in 64 bits
            // so that the addition cannot overflow.
            ShowClanContribution(clanRune, int64_t{clanRune->Level} + (unlocked ? 1 : 0), true);
            SetContributeButtonsGreyscale();
        } else {
            // Without a clan record the refresh shows neither the buttons nor the slider.
            if (contributeButtonContainer) contributeButtonContainer->SetActive(false);
            if (sliderContainer) sliderContainer->SetActive(false);
        }
    }
    if (buttonContainer) {
        // Undoes the collapse left by the boost sequence. The row's visibility is read from the
        // upgrade button, so this has to follow the branches above that switch it.
        buttonContainer->preferredHeight = buttonContainerPreferredHeight;
        buttonContainer->object().SetActive(upgradeButton && upgradeButton->object().ActiveSelf());
    }
    if (cooldownCompleteEffect) cooldownCompleteEffect->Play();
    PlaySound(cooldownEndSound);
    timeline.push_back({"the cooldown ended", 0, 0});
}

}  // namespace Quarrystone::Drovn::Game
