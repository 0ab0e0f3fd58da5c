/*
 * Starts and stops assembled effects, and scrolls a texture once or in a loop. EffectPlayer
 * forwards Play and Stop to its parts, handing its target to the lines just before they start.
 * ScrollTexture shows its mesh only while a scroll runs, and its OnStart must have found a usable
 * material before a scroll can begin.
 */
#include "visuals/effects/effect_player.h"

#include "visuals/effects/effect_math.h"

namespace Quarrystone::Drovn::Game::Visuals {

namespace {
constexpr std::string_view EffectsLayer = "Effects";
}

// ---- the scrolling texture -------------------------------------------------------------------

void ScrollTexture::OnStart() {
    meshValid = true;
    if (Platform::MeshRenderer* renderer = mesh.get()) {
        renderer->sortingLayerName = EffectsLayer;
        const auto& own = renderer->materials();
        mat = own.empty() ? nullptr : own.front();
        // Without a material that has the offset property meshValid turns false, and every later
        // scroll, frame and Stop returns early.
        if (!mat || !mat->HasProperty(Platform::MaterialProperty::Offset)) meshValid = false;
        else mat->SetFloat(Platform::MaterialProperty::Offset, 0.0f);
        renderer->SetEnabled(false);
    } else {
        meshValid = false;
    }
    // Comes last, since StartScroll needs meshValid and would otherwise have its mesh hidden
    // again.
    if (playOnStart) Play();
}

void ScrollTexture::Play() {
    if (startDelay > 0) StartRoutine(DelayedStart(startDelay));
    else StartScroll();
}

Platform::Routine ScrollTexture::DelayedStart(float delay) {
    // Stop does not end this wait: a scroll stopped during the delay still starts when it is over.
    co_await Platform::WaitSeconds(delay);
    StartScroll();
}

void ScrollTexture::StartScroll() {
    if (!meshValid) return;
    if (Platform::MeshRenderer* renderer = mesh.get()) renderer->SetEnabled(true);
    scrollProgress = 0;
    scrolling = true;
}

void ScrollTexture::Stop() {
    if (!meshValid) return;
    if (Platform::MeshRenderer* renderer = mesh.get()) renderer->SetEnabled(false);
    scrolling = false;
}

void ScrollTexture::OnFrame() {
    if (!meshValid || !scrolling || !mat) return;
    scrollProgress += engine().time().Delta();
    // A scroll time of zero or less completes at once.
    const float fraction = FractionOf(scrollProgress, scrollTime);
    mat->SetFloat(Platform::MaterialProperty::Offset, fraction);
    // With a scroll time of 0.5 and frames of 0.2, progress runs 0.4, 0.8 and then 1.2, clamped to
    // 1, so the third frame ends the scroll.
    if (fraction < 1) return;
    scrolling = false;
    mat->SetFloat(Platform::MaterialProperty::Offset, 0.0f);
    if (Platform::MeshRenderer* renderer = mesh.get()) renderer->SetEnabled(false);
    // Looping goes through Play, so the mesh stays hidden for startDelay between rounds. Progress
    // restarts from 0, and the overshoot of the last frame is not carried over.
    if (loop) Play();
}

// ---- the effect player -----------------------------------------------------------------------

void EffectPlayer::OnStart() {
    if (playOnStart) Play();
}

void EffectPlayer::Play() {
    if (startDelay > 0) StartRoutine(DelayedStart(startDelay));
    else StartEffects();
}

Platform::Routine EffectPlayer::DelayedStart(float delay) {
    co_await Platform::WaitSeconds(delay);
    StartEffects();
}

// Scrollers and lines add their own startDelay to the player's: 1 second here and 0.5 on a line
// show it after about 1.5.
void EffectPlayer::StartEffects() {
    for (const auto& system : particleSystems)
        if (system) system->Play(true);
    for (const auto& scroller : textureScrollers)
        if (scroller) scroller->Play();
    for (const auto& emitter : trailEmitters)
        if (emitter) emitter->Play();
    const bool hasTarget = static_cast<bool>(targetTransform);
    for (const auto& line : targetedLineRenderers) {
        if (!line) continue;
        // Without a target here, a line keeps whatever target and offset it had before.
        if (hasTarget) {
            line->target = targetTransform;
            line->endPointOffset = targetRadius;
        }
        // A line with neither a target nor a fixed end point is not played.
        if (hasTarget || line->useFixedEndPoint) line->Play();
    }
}

void EffectPlayer::Stop() {
    for (const auto& system : particleSystems)
        if (system) system->Stop(true);
    for (const auto& scroller : textureScrollers)
        if (scroller) scroller->Stop();
    for (const auto& emitter : trailEmitters)
        if (emitter) emitter->Stop();
    if (!targetTransform) return;
    for (const auto& line : targetedLineRenderers)
        if (line) line->Stop();
}

}  // namespace Quarrystone::Drovn::Game::Visuals
