// The battle display's flights (a medal from a fallen tower, mana-boost sparks) and the castle
// damage flash. Presentation only: they read positions and never touch the battle; the sparks'
// delays come from the engine's general generator, never the battle's.

#include "ui/battle/hud_flights.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/render/camera.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "presentation/tutorial.h"
#include "ui/battle/gameplay_hud.h"
#include "ui/battle/hud_support.h"
#include "ui/toolkit/member_tween.h"
#include "ui/toolkit/timeline.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;

namespace {

// The canvas frame the flights move in (see hud_flights.h): world points of the canvas relative
// to the main rectangle's centre, in flight units.
struct FlightFrame {
    // World position of the main rectangle's centre, the zero point of flight coordinates; z plays
    // no part in them.
    glm::vec3 centre{0.0f};
    // World length of one flight unit. With centre.x 500 and unit 200, world x 900 reads as 2, and
    // WorldX(2) gives 900 again, so Of and the two World functions must stay inverses.
    float unit = FlightUnit;

    glm::vec2 Of(glm::vec3 world) const { return {(world.x - centre.x) / unit, (world.y - centre.y) / unit}; }
    float WorldX(float x) const { return centre.x + x * unit; }
    float WorldY(float y) const { return centre.y + y * unit; }
};

// Takes a snapshot of the rectangle's position and the canvas scale. A flight keeps its copy to
// the end, so a canvas that moves or is rescaled meanwhile does not change the ends already worked
// out. Without a canvas the scale counts as 1.
FlightFrame FrameOf(const Platform::RectTransform& main) {
    FlightFrame frame;
    frame.centre = main.transform().Position();
    const Platform::Canvas* canvas = main.canvas();
    frame.unit = FlightUnit * (canvas ? canvas->scaleFactor() : 1.0f);
    return frame;
}

// Tweens of one flight coordinate of an object (0 x, 1 y) to `end`, killed with the object.
Platform::Tween MoveAxis(Platform::Engine& engine, const Platform::Ref<Platform::GameObject>& object,
                         const FlightFrame& frame, int axis, float end, float duration) {
    // The tween runs on world coordinates, so the flight coordinate is converted back here, once,
    // for the chosen axis.
    return Toolkit::TweenPositionAlong(Platform::Tweens::Of(engine), object->transform(), axis,
                                       axis == 0 ? frame.WorldX(end) : frame.WorldY(end), duration);
}

void Play(const Platform::Ref<Platform::ParticleSystem>& effect) {
    if (effect) effect->Play();
}
void Stop(const Platform::Ref<Platform::ParticleSystem>& effect) {
    if (effect) effect->Stop();
}
// A missing effect counts as zero seconds, so the delayed Destroy after a flight has nothing to
// wait for.
float MainDuration(const Platform::Ref<Platform::ParticleSystem>& effect) { return effect ? effect->duration : 0.0f; }

// Places a copy under the main rectangle over a battlefield point.
bool PlaceOverField(Platform::GameObject& effect, const Platform::RectTransform& main, Platform::Camera* view,
                    glm::vec3 worldPosition) {
    // False means the copy has not been moved: there is no camera, or the screen point has no
    // place in the rectangle's plane. Both callers then destroy the copy they have just made.
    if (!view) return false;
    const glm::vec3 screen = view->WorldToScreenPoint(worldPosition);
    const std::optional<glm::vec2> local = main.ScreenToLocal({screen.x, screen.y});
    if (!local) return false;
    effect.transform().SetLocalPosition({local->x, local->y, 0.0f});
    return true;
}

}  // namespace

void HudFlights::ShowMedalEffect(glm::vec3 worldPosition, bool isBlue) {
    // No medal flies while the first match's tutorial is the active one.
    if (TutorialUI::shared(engine()).activeTutorial == SDD::Tutorial::TutorialFirstMatch) return;
    const Platform::Prefab& prefab = isBlue ? medalBlueEffect : medalRedEffect;
    const Platform::Ref<Platform::RectTransform>& target = isBlue ? blueMedalTarget : redMedalTarget;
    if (!prefab || !hub->mainRect || !target) return;
    Platform::GameObject& made = engine().Instantiate(prefab, &hub->mainRect->transform(), false);
    // As first sibling the medal is drawn beneath the rest of the display at the start;
    // BringObjectToTop, started at the end of this method, lifts it above during the flight.
    made.transform().SetAsFirstSibling();
    made.transform().SetLocalScale(glm::vec3(1.0f));
    const Platform::Ref<Platform::GameObject> medal(made);
    MedalBunkerEffect* parts = made.FindInChildren<MedalBunkerEffect>(true);
    if (!parts || !PlaceOverField(made, *hub->mainRect, HudSupport::ViewOf(hub->gameCamera), worldPosition)) {
        engine().Destroy(made);
        return;
    }
    Play(parts->primaryStartEffect);

    const FlightFrame frame = FrameOf(*hub->mainRect);
    // Read only after PlaceOverField has moved the copy; before that its position would say
    // nothing of the tower.
    const glm::vec2 from = frame.Of(made.transform().Position());
    const glm::vec2 to = frame.Of(target->transform().Position());
    // A fifth of a second for each flight unit of height, kept within bounds: a difference of 6
    // gives 1.2 s, 2 would give 0.4 and is raised to 0.75, and 10 would give 2 and is cut to 1.7.
    const float duration = std::clamp(std::abs(from.y - to.y) / 5.0f, 0.75f, 1.7f);

    Platform::Tween yFirst, xFirst;
    Platform::Engine* eng = &engine();
    // The vertical move goes in two halves when the start lies above 0.7 of the target's height.
    // With to.y at -5 the limit is -3.5: a medal from 0 slows down towards -3.45 in the first
    // half, then speeds up to -5 in the second.
    if (from.y > 0.7f * to.y) {
        yFirst = MoveAxis(engine(), medal, frame, 1, 0.69f * to.y, duration * 0.5f).SetEase(Platform::Ease::OutQuad);
        // The second half is a tween of its own, begun when the first ends and not part of the
        // sequence below. It captures by value because this method has long returned by then, and
        // checks the medal because it may be gone.
        yFirst.OnComplete([eng, medal, frame, to, duration] {
            if (medal) MoveAxis(*eng, medal, frame, 1, to.y, duration * 0.5f).SetEase(Platform::Ease::InQuad);
        });
        xFirst = MoveAxis(engine(), medal, frame, 0, to.x, duration).SetEase(Platform::Ease::InQuart);
    } else {
        // With almost no sideways distance a straight line would look flat, so x first runs to 0.6
        // of the target's x in a quarter of the time. From 1.8 to a target at 2 it swings in to
        // 1.2 and then back out to 2.
        if (std::abs(from.x - to.x) < 0.5f) {
            xFirst = MoveAxis(engine(), medal, frame, 0, 0.6f * to.x, duration * 0.25f);
            xFirst.OnComplete([eng, medal, frame, to, duration] {
                if (medal) MoveAxis(*eng, medal, frame, 0, to.x, duration * 0.75f);
            });
        } else {
            xFirst = MoveAxis(engine(), medal, frame, 0, to.x, duration).SetEase(Platform::Ease::InOutCubic);
        }
        yFirst = MoveAxis(engine(), medal, frame, 1, to.y, duration);
    }
    // The medal ends at half its size; the steep ease leaves nearly all of the shrinking to the
    // last part of the flight.
    Platform::Tween shrink = Toolkit::TweenLocalScale(Platform::Tweens::Of(engine()), made.transform(),
                                                       glm::vec3(0.5f), duration)
                                 .SetEase(Platform::Ease::InQuint);
    const Platform::Ref<MedalBunkerEffect> holder(*parts);
    Toolkit::Timeline timeline{Platform::Tweens::Of(engine())};
    Platform::Sequence flight = timeline.sequence;
    flight.SetDelay(0.2f);
    flight.SetTarget(made);
    flight.OnStart([holder] {
        if (holder) Play(holder->trailEffect);
    });
    // By now the two-legged axis has used up the same duration as the other one, so the medal is
    // at its target. Only its image is hidden: the object must live on until the end effect, which
    // is its child, has played.
    flight.OnComplete([eng, medal, holder] {
        if (!medal || !holder) return;
        if (holder->image) holder->image->SetAlpha(0.0f);
        Stop(holder->trailEffect);
        Play(holder->endEffect);
        eng->Destroy(*medal, MainDuration(holder->endEffect));
    });
    // Append opens the step and the two Joins run beside it, so height, slide and shrinking start
    // together after the sequence's delay.
    timeline.Append(yFirst, "medal rises");
    timeline.Join(xFirst, "medal slides");
    timeline.Join(shrink, "medal shrinks");
    // The 0.2 repeats the flight's start delay, so the medal comes to the top at 55 percent of its
    // way: for a duration of 1.2 s that is 0.86 s from now. Change both delays together.
    StartRoutine(BringObjectToTop(medal, duration * 0.55f + 0.2f));
}

// Unlike the medal's, the target comes from the caller, and a missing one means no spark at all.
void HudFlights::ShowManaBoostEffect(glm::vec3 worldPosition, const Platform::Ref<Platform::RectTransform>& boostTarget) {
    if (!manaBoostSmall || !hub->mainRect || !boostTarget) return;
    Platform::GameObject& made = engine().Instantiate(manaBoostSmall, &hub->mainRect->transform(), false);
    made.transform().SetLocalScale(glm::vec3(1.0f));
    ManaBoostEffect* parts = made.FindInChildren<ManaBoostEffect>(true);
    if (!parts || !PlaceOverField(made, *hub->mainRect, HudSupport::ViewOf(hub->gameCamera), worldPosition)) {
        engine().Destroy(made);
        return;
    }
    Play(parts->primaryStartEffect);
    // [0, 0.4) from the engine's generator: 24 random bits.
    const float delay =
        static_cast<float>(engine().random().Next() >> 40) * (0.4f / 16777216.0f) + 0.2f;
    const FlightFrame frame = FrameOf(*hub->mainRect);
    const glm::vec2 to = frame.Of(boostTarget->transform().Position());
    const Platform::Ref<Platform::GameObject> spark(made);
    const Platform::Ref<ManaBoostEffect> holder(*parts);
    Platform::Engine* eng = &engine();
    // Both axes share delay, length and ease, so the spark flies in a straight line. The delay
    // lies between 0.2 and about 0.6 s, which spreads out sparks made at the same moment.
    MoveAxis(engine(), spark, frame, 1, to.y, 1.0f).SetDelay(delay).SetEase(Platform::Ease::InOutCubic);
    // The callbacks hang on the x tween alone; the y tween has the same timing, so one set serves
    // the whole flight.
    MoveAxis(engine(), spark, frame, 0, to.x, 1.0f)
        .SetDelay(delay)
        .SetEase(Platform::Ease::InOutCubic)
        .OnStart([holder] {
            if (holder) Play(holder->trailEffect);
        })
        .OnComplete([eng, spark, holder] {
            if (!spark || !holder) return;
            Stop(holder->trailEffect);
            Play(holder->endEffect);
            eng->Destroy(*spark, MainDuration(holder->endEffect));
        });
}

// The reference is taken by value since the routine outlives the call, and it is tested after the
// wait because the object may have been destroyed meanwhile.
Platform::Routine HudFlights::BringObjectToTop(Platform::Ref<Platform::GameObject> target, float secondsDelay) {
    co_await Platform::WaitSeconds(secondsDelay);
    if (target) target->transform().SetAsLastSibling();
}

void HudFlights::CastleDamaged(int32_t damagedPlayerId) {
    if (damagedPlayerId != hub->playerId || !castleDamageFrame) return;
    castleDamageFrame->SetEnabled(true);
    // A hit during a running flash only sets the flag, so however many arrive they add a single
    // further flash instead of restarting the current one.
    if (castleDamageTween.IsActive() && castleDamageTween.IsPlaying()) {
        scheduleTweenRestart = true;
        return;
    }
    // Two yoyo loops fade in and back out: with the default values alpha goes from 0 to 0.5 in 0.2
    // s and returns in another 0.2 s. The frame has to start at alpha 0, since the completion
    // below goes on only if it is exactly 0 again.
    castleDamageTween = TweenAlpha(Platform::Tweens::Of(engine()), *castleDamageFrame, castleDamageTweenAlpha,
                                   castleDamageTweenDuration)
                            .SetLoops(2, Platform::LoopType::Yoyo)
                            .SetTarget(castleDamageFrame->object());
    castleDamageTween.OnComplete([this] {
        // Back at full transparency: a hit during the flash plays it once more.
        if (!castleDamageFrame || castleDamageFrame->color.a != 0.0f) return;
        // Cleared before the call below, which would otherwise depend on the finished tween's
        // state to decide between a new flash and merely setting the flag again.
        castleDamageTween = {};
        if (scheduleTweenRestart) {
            scheduleTweenRestart = false;
            CastleDamaged(hub->playerId);
        } else {
            castleDamageFrame->SetEnabled(false);
        }
    });
}

// ----- templates -----

namespace {

// The flight's effects in its colour.
HudParts::EffectLook Tinted(HudParts::EffectLook look, glm::vec4 color) {
    look.color = color;
    return look;
}

}  // namespace

// The bindings fill the holder that ShowMedalEffect looks up in the copy. The end effect shares
// the start's look, so its duration, 0.3 s by default, is also how long the medal's object stays
// after landing.
Platform::Prefab MedalEffectTemplate(glm::vec4 color, FlightLook l) {
    using M = MedalBunkerEffect;
    const HudParts::EffectLook start = Tinted(l.start, color), trail = Tinted(l.trail, color);
    return Toolkit::PrefabOf(Toolkit::Node("")
                                 .Size(l.medalSize)
                                 .Image(color)
                                 .Hits(false)
                                 .With<MedalBunkerEffect>()
                                 .Bind(&M::image)
                                 .Children(HudParts::Effect("Start", start).Bind(&M::primaryStartEffect),
                                                     HudParts::Effect("Start2", start).Bind(&M::secondaryStartEffect),
                                                     HudParts::Effect("Trail", trail).Bind(&M::trailEffect),
                                                     HudParts::Effect("End", start).Bind(&M::endEffect)));
}

// Built like the medal's template but in the look's own mana colour, with the holder left on the
// root where ShowManaBoostEffect searches for it.
Platform::Prefab ManaBoostEffectTemplate(FlightLook l) {
    using B = ManaBoostEffect;
    const HudParts::EffectLook start = Tinted(l.start, l.manaBoost), trail = Tinted(l.trail, l.manaBoost);
    return Toolkit::PrefabOf(Toolkit::Node("")
                                 .Size(l.manaBoostSize)
                                 .Image(l.manaBoost)
                                 .Hits(false)
                                 .With<ManaBoostEffect>()
                                 .Children(HudParts::Effect("Start", start).Bind(&B::primaryStartEffect),
                                                     HudParts::Effect("Trail", trail).Bind(&B::trailEffect),
                                                     HudParts::Effect("End", start).Bind(&B::endEffect)));
}

}  // namespace Quarrystone::Drovn::Game
