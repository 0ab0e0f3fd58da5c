/*
 * Shows where a card may land and where the moving edge of a play zone lies, by switching, placing
 * and recolouring world objects that the templates at the end put together. A highlight call first
 * builds its list of targets if that has not been done, hides what was shown before, then lights
 * the rings whose target passes its checks; a target and its ring share one index. Those lists
 * hold raw pointers into one battle, so ForgetBattle must run before another battle's context is
 * passed in. The preview fades through two coroutines, and Show and Hide use the stored ids and
 * flags to stop one before relying on the other. Initialize has to come before the fades, since it
 * turns the ruleset's delay into their times.
 */
#include "ui/battle/card_playable_zone.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <memory>

#include "battle/base/game_constants.h"
#include "battle/simulation/game_simulation_context.h"
#include "battle/units/capture_points/capture_point_effect.h"
#include "battle/units/unit.h"
#include "coordinators/game/game_coordinator.h"
#include "platform/render/lines.h"
#include "presentation/battle_presentation.h"
#include "ui/toolkit/builder.h"

namespace Quarrystone::Drovn::Game {

namespace {

// Switches the whole object that holds the component, so its children go with it: hiding the plate
// hides its border too. An unset reference is skipped.
template <class T>
void ShowOwner(const Platform::Ref<T>& component, bool shown) {
    if (component) component->object().SetActive(shown);
}

constexpr float HighlightHeight = 0.5f;

// The height that the conversion gives is overwritten, so the rings lie in one plane whatever the
// unit's own height.
glm::vec3 FieldPoint(Lockstep::Math::Vector2Fixed v) {
    glm::vec3 p = Vector2FixedEngineExtensions::ToVector3(v);
    p.y = HighlightHeight;
    return p;
}

// A unit square on the ground, centred: the bands and the plate, scaled.
const Platform::MeshPtr& UnitQuad() {
    // Made on the first call and shared by the bands and the plate, which differ in transform and
    // material but not in mesh.
    static const Platform::MeshPtr quad = Toolkit::FlatRectMesh("ground quad", 0.0f, -0.5f, 0.5f, -0.5f, 0.5f);
    return quad;
}

}  // namespace

// ----- GroundRect -----

void GroundRect::Set(float width, float length, float centre) {
    // The quad measures 1 by 1, so the scale is the size itself: a width of 24 reaches from x =
    // -12 to x = 12.
    transform().SetLocalScale({width, 1.0f, length});
    // Read, change z, write back: the x and y that were set on the object elsewhere survive.
    glm::vec3 p = transform().localPosition();
    p.z = centre;
    transform().SetLocalPosition(p);
}

// ----- CardPlayableZone -----

void CardPlayableZone::HideAll() {
    // Changes visibility and leaves colours alone. The public calls start from this blank state
    // and then switch on their own parts, so two displays do not overlap.
    ShowOwner(blueSide, false);
    ShowOwner(redSide, false);
    ShowOwner(wholeMap, false);
    HideCapturePointHighights();
    HideBunkerHighights();
}

void CardPlayableZone::TurnOnWholeMap(bool isPlayable) {
    HideAll();
    ShowOwner(wholeMap, true);
    UpdateWholeMapColor(isPlayable);
}

// Leaves visibility as it is, so the colour can follow a change in affordability while the plate
// stays up. Fill and border are checked separately, and one may be missing without stopping the
// other.
void CardPlayableZone::UpdateWholeMapColor(bool isPlayable) {
    if (wholeMapBorder)
        if (Platform::Material* m = wholeMapBorder->material())
            m->SetColor(isPlayable ? wholeMapPlayableBorderColor : wholeMapUnlayableBorderColor);
    if (wholeMapFill)
        if (Platform::Material* m = wholeMapFill->material())
            m->SetColor(isPlayable ? wholeMapPlayableColor : wholeMapUnlayableColor);
}

void CardPlayableZone::TurnOnZoneRestriction() {
    HideAll();
    ShowOwner(blueSide, true);
    ShowOwner(redSide, true);
}

// The castle rings go together with the capture point rings because
// HighlightFarthestOwnedCapturePoint shows one kind or the other.
void CardPlayableZone::HideCapturePointHighights() {
    for (const auto& h : capturePointHighlights) ShowOwner(h, false);
    for (const auto& h : baseHighlights) ShowOwner(h, false);
}

void CardPlayableZone::HideBunkerHighights() {
    for (const auto& h : bunkerHighlights) ShowOwner(h, false);
}

void CardPlayableZone::ForgetBattle() {
    for (auto* list : {&capturePointHighlights, &bunkerHighlights, &baseHighlights}) {
        for (const auto& highlight : *list)
            if (highlight) {
                // The highlight component may sit below the root of its instantiated copy, so
                // climb to the direct child of this zone. With zone > root > ring, the walk starts
                // at the ring, moves to the root and stops there, as the root's parent is the
                // zone. Destroying the ring's own object instead would leave the root behind.
                Platform::GameObject* root = &highlight->object();
                while (root->parent() && root->parent() != &object()) root = root->parent();
                engine().Destroy(*root);
            }
        list->clear();
    }
    capturePoints.clear();
    bunkers.clear();
    bases.clear();
    // Without lowering these flags the Build methods would return at once on the next battle and
    // the lists would stay empty.
    capturePointsBuilt = bunkersBuilt = basesBuilt = false;
}

// Gives an empty reference when no prefab is set or the copy carries no CapturePointHighlight.
// Callers store it all the same, which keeps the indices of targets and rings in step, and
// ShowHighlight skips it.
Platform::Ref<CapturePointHighlight> CardPlayableZone::MakeHighlight() {
    if (!capturePointHighlight) return {};
    Platform::GameObject& made = engine().Instantiate(capturePointHighlight, &transform(), true);
    // A new ring stays hidden until ShowHighlight has placed it.
    made.SetActive(false);
    CapturePointHighlight* highlight = made.FindInChildren<CapturePointHighlight>(true);
    return highlight ? Platform::Ref<CapturePointHighlight>(*highlight) : Platform::Ref<CapturePointHighlight>();
}

void CardPlayableZone::BuildCapturePoints(GameSimulationContext& context) {
    if (capturePointsBuilt) return;
    // Raised before the list is filled and whatever its size, so a field without capture points is
    // not scanned again. Later calls ignore their context until ForgetBattle.
    capturePointsBuilt = true;
    const auto& points = context.battlefield.capturePoints;
    capturePoints.reserve(points.size());
    capturePointHighlights.reserve(points.size());
    for (Unit* point : points) {
        // A null point still takes a slot, with a null effect and a ring of its own, so that index
        // i means the same point in both lists.
        capturePoints.push_back(point ? point->GetAlwaysUpdateEffect<CapturePointEffect>() : nullptr);
        capturePointHighlights.push_back(MakeHighlight());
    }
}

void CardPlayableZone::BuildBases(GameSimulationContext& context) {
    if (basesBuilt) return;
    basesBuilt = true;
    // Same order as the two rings below. Ownership is later asked of the castle itself, not taken
    // from its index.
    bases = {context.battlefield.castleUnits[0], context.battlefield.castleUnits[1]};
    baseHighlights = {MakeHighlight(), MakeHighlight()};
}

void CardPlayableZone::BuildBunkers(GameSimulationContext& context) {
    if (bunkersBuilt) return;
    bunkersBuilt = true;
    const auto& field = context.battlefield;
    // The four rings below match this order slot by slot; a null tower keeps its slot and is
    // passed over when highlighting.
    bunkers = {field.foreTowerUnits[0], field.backTowerUnits[0], field.foreTowerUnits[1], field.backTowerUnits[1]};
    bunkerHighlights = {MakeHighlight(), MakeHighlight(), MakeHighlight(), MakeHighlight()};
}

void CardPlayableZone::ShowHighlight(const Platform::Ref<CapturePointHighlight>& highlight, glm::vec3 at,
                                     bool isPlayable) {
    if (!highlight) return;
    Platform::GameObject& object = highlight->object();
    // The copy's root holds the highlight or a parent of it: place the root.
    Platform::GameObject* root = &object;
    while (root->parent() && root->parent() != &this->object()) root = root->parent();
    // A world position, so where the zone object itself stands or how it is turned does not shift
    // the ring.
    root->transform().SetPosition(at);
    root->SetActive(true);
    // Indexes the pair that CapturePointHighlightTemplate fills: 0 blocked, 1 playable. Both
    // places must change together.
    highlight->SetColor(isPlayable ? 1 : 0);
}

void CardPlayableZone::HighlightOwnedCapturePoints(int32_t playerIndex, GameSimulationContext& context,
                                                   bool isPlayable) {
    BuildCapturePoints(context);
    HideAll();
    for (size_t i = 0; i < capturePoints.size(); ++i) {
        const CapturePointEffect* effect = capturePoints[i];
        // Team and position are read anew on each call, so a point that has changed hands gains or
        // loses its ring on the next call without rebuilding the lists.
        if (!effect || effect->teamIndex != playerIndex || !effect->_unit) continue;
        ShowHighlight(capturePointHighlights[i], FieldPoint(effect->_unit->Position), isPlayable);
    }
}

// Lights at most one kind of target: the farthest point if the context names one, otherwise the
// castle. Both lists are built up front because which of them is needed is known only after the
// context has answered.
void CardPlayableZone::HighlightFarthestOwnedCapturePoint(int32_t playerIndex, GameSimulationContext& context,
                                                          bool isPlayable) {
    BuildCapturePoints(context);
    BuildBases(context);
    HideAll();
    if (Unit* farthest = context.GetFarthestCapturePoint(playerIndex)) {
        const CapturePointEffect* effect = farthest->GetAlwaysUpdateEffect<CapturePointEffect>();
        // The context returns a unit while the list holds effects, so the ring is found by
        // comparing effect pointers. The null test keeps an empty slot from matching when the unit
        // has no effect.
        for (size_t i = 0; i < capturePoints.size(); ++i)
            if (capturePoints[i] && capturePoints[i] == effect)
                ShowHighlight(capturePointHighlights[i], FieldPoint(farthest->Position), isPlayable);
        return;
    }
    // The castle ring lies at a fixed spot for the player's side, not at the castle's own
    // position. The castle unit just decides whether it appears: once it has fallen, nothing is
    // lit.
    const Lockstep::Math::Vector2Fixed enhancement = playerIndex == 0 ? GameConstants::redCastleEnhancementPosition
                                                                      : GameConstants::blueCastleEnhancementPosition;
    for (size_t i = 0; i < bases.size(); ++i) {
        const Unit* castle = bases[i];
        if (castle && castle->playerIndex() == playerIndex && castle->Alive)
            ShowHighlight(baseHighlights[i], FieldPoint(enhancement), isPlayable);
    }
}

void CardPlayableZone::HighlightBunkers(int32_t playerIndex, GameSimulationContext& context, bool isPlayable) {
    BuildBunkers(context);
    HideAll();
    for (size_t i = 0; i < bunkers.size(); ++i) {
        // Owner and life are checked on each call, so a tower that falls loses its ring at the
        // next call although it stays in the list.
        const Unit* tower = bunkers[i];
        if (tower && tower->playerIndex() == playerIndex && tower->Alive)
            ShowHighlight(bunkerHighlights[i], FieldPoint(tower->Position), isPlayable);
    }
}

// ----- CardPlayableZonePreview -----

void CardPlayableZonePreview::Initialize(int32_t playZoneChangeDelay) {
    extendedZoneOffset = 48.0f;
    extendedZoneMaxZ = 65.0f;
    // Milliseconds to seconds. A delay of 2000 gives a wait of 2 s and fades of 1 s, so a delayed
    // hide takes about 3 s in all.
    fadeOutDelayDuration = static_cast<float>(playZoneChangeDelay) / 1000.0f;
    fadeDuration = fadeOutDelayDuration * 0.5f;
}

// Takes a factor from 0 to 1 and keeps it as given for alpha(), while the materials receive it
// times baseAlpha: 0.5 with a base of 0.6 writes 0.3. The renderers' red, green and blue are kept.
void CardPlayableZonePreview::SetAlpha(float alpha) {
    alpha_ = alpha;
    // Every renderer below takes the alpha over the look's.
    const float a = baseAlpha * alpha;
    // Walks this object and its children to any depth. A lambda cannot name itself, so it is
    // handed itself as the second argument.
    const auto apply = [a](Platform::GameObject& o, const auto& self) -> void {
        for (size_t i = 0; i < o.ComponentCount(); ++i) {
            auto* renderer = dynamic_cast<Platform::Renderer*>(&o.ComponentAt(i));
            if (!renderer) continue;
            if (Platform::Material* own = renderer->material()) {
                glm::vec4 c = own->color();
                c.a = a;
                own->SetColor(c);
            }
        }
        for (size_t i = 0; i < o.transform().ChildCount(); ++i) self(o.transform().Child(i).object(), self);
    };
    apply(object(), apply);
}

void CardPlayableZonePreview::UpdatePlayableZonePreview(int32_t playerIndex) {
    GameCoordinator* coordinator = GameCoordinator::instance(engine());
    // Without a coordinator the edge rests at the middle of the field.
    const float z = coordinator ? coordinator->GetInterpolatedPlayZonePosition(playerIndex) : 0.0f;
    transform().SetPosition({0.0f, HighlightHeight, z});
    if (!extendedZone) return;
    Platform::Transform& marker = extendedZone->transform();
    // Set afresh on each call, because the clamp below moves the marker off this offset. Without
    // the reset, a marker clamped once would keep its shortened distance after the edge had drawn
    // back.
    marker.SetLocalPosition({0.0f, 0.0f, extendedZoneOffset});
    glm::vec3 world = marker.Position();
    // The limit applies to the world position, after the parent has been placed above. Unturned,
    // an edge at z = 30 puts the marker at 78, which is pulled back to 65; an edge at -20 gives
    // 28, which stands.
    if (world.z > extendedZoneMaxZ || world.z < -extendedZoneMaxZ) {
        world.z = std::clamp(world.z, -extendedZoneMaxZ, extendedZoneMaxZ);
        marker.SetPosition(world);
    }
}

void CardPlayableZonePreview::Show(bool zoneIncreasing, bool zoneDecreasing) {
    // A stopped coroutine does not reach its closing lines, so its id and flag are cleared here by
    // hand. With fadingOut left up, the next Hide(false) would start nothing.
    if (fadeOutRoutine) StopRoutine(fadeOutRoutine);
    fadeOutRoutine = {};
    fadingOut = false;
    // When both flags or neither is set there is no direction to show, and the arrows keep their
    // last rotation.
    if (zoneIncreasing != zoneDecreasing) {
        const glm::quat turn = zoneIncreasing ? glm::angleAxis(glm::pi<float>(), glm::vec3(0, 0, 1))
                                              : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        for (const auto& group : arrowGroups)
            if (group) group->transform().SetLocalRotation(turn);
    }
    if (!visible && !fadingIn) fadeInRoutine = StartRoutine(FadeIn());
}

void CardPlayableZonePreview::Hide(bool immediately) {
    // The fade-in is stopped on both paths, and its flag lowered here since the coroutine can no
    // longer do it. Left up, the flag would keep Show from starting another.
    if (fadeInRoutine) StopRoutine(fadeInRoutine);
    fadeInRoutine = {};
    fadingIn = false;
    if (immediately) {
        // A pending fade-out would otherwise show the preview again as it fades.
        if (fadeOutRoutine) StopRoutine(fadeOutRoutine);
        fadeOutRoutine = {};
        fadingOut = false;
        SetAlpha(0.0f);
        visible = false;
    } else if (!fadingOut) {
        // Raised at once, so that the hub's hide of every frame starts one fade-out only.
        fadingOut = true;
        fadeOutRoutine = StartRoutine(FadeOut());
    }
}

Platform::Routine CardPlayableZonePreview::FadeIn() {
    float progress = 0.0f;
    fadingIn = true;
    visible = true;
    // The loop's <= makes it run at least once, so a duration of zero still writes full alpha.
    // With 1 s and steps of 0.25 s it runs five times; the clamp holds the last step, 1.25, at 1.
    while (progress <= fadeDuration) {
        progress += engine().time().Delta();
        SetAlpha(fadeDuration > 0.0f ? std::clamp(progress / fadeDuration, 0.0f, 1.0f) : 1.0f);
        co_await Platform::NextFrame();
    }
    fadingIn = false;
    fadeInRoutine = {};
}

Platform::Routine CardPlayableZonePreview::FadeOut() {
    fadingOut = true;
    // The preview keeps its present alpha during the wait. Show can cancel the routine here before
    // anything has faded.
    co_await Platform::WaitSeconds(fadeOutDelayDuration);
    float progress = 0.0f;
    while (progress <= fadeDuration) {
        progress += engine().time().Delta();
        SetAlpha(fadeDuration > 0.0f ? 1.0f - std::clamp(progress / fadeDuration, 0.0f, 1.0f) : 0.0f);
        co_await Platform::NextFrame();
    }
    // Lowered only after the last fade step, so IsVisible stays true through both the wait and the
    // fade.
    visible = false;
    fadingOut = false;
    fadeOutRoutine = {};
}

// ----- templates -----

namespace {

using Toolkit::LineLook;
using Toolkit::Node;

// With loop set, the line also joins the last point to the first, so four corners are enough for a
// closed square.
LineLook Stroke(std::vector<glm::vec3> points, float width, glm::vec4 color, int queue, bool loop = false) {
    return {.points = std::move(points), .width = width, .loop = loop, .material = Toolkit::Unlit("", color, queue)};
}

// A band or the plate: a unit quad on the ground scaled to the band's width.
Node Band(const char* name, glm::vec4 color, const PlacementLook& look) {
    // A band starts one unit long at centre 0 with its width set; later calls to GroundRect::Set
    // give it its extent along the field.
    return Node(name).Mesh(UnitQuad(), Toolkit::Unlit("", color, look.quadQueue)).With<GroundRect>()
        .Configure<GroundRect>([width = look.bandWidth](GroundRect& rect) { rect.Set(width, 1.0f, 0.0f); });
}

}  // namespace

Platform::Prefab CapturePointHighlightTemplate(PlacementLook look) {
    return Toolkit::PrefabOf(
        Node("").Line(Stroke(Toolkit::RingPoints(look.highlightRadius), look.highlightWidth, look.highlightPlayable,
                             look.lineQueue, true))
            .With<CapturePointHighlight>()
            .Configure<CapturePointHighlight>([look](CapturePointHighlight& highlight) {
                // Blocked first, playable second, as ShowHighlight's 0 and 1 expect.
                highlight.colors = {look.highlightBlocked, look.highlightPlayable};
            }));
}

Platform::Prefab CardPlayableZoneTemplate(PlacementLook look) {
    // The corners of the same unit square as the plate's quad. The border is the plate's child and
    // is scaled with it: on a plate of 24 by 130 its corners fall at ±12 and ±65.
    const std::vector<glm::vec3> square{{-0.5f, 0.0f, -0.5f}, {-0.5f, 0.0f, 0.5f}, {0.5f, 0.0f, 0.5f}, {0.5f, 0.0f, -0.5f}};
    // The WholeMap node is bound twice, as the GroundRect to be sized and shown and as the
    // renderer to be coloured. It starts inactive, while the two bands do not.
    return Toolkit::PrefabOf(
        Node("").With<CardPlayableZone>()
            .Configure<CardPlayableZone>([look](CardPlayableZone& zone) {
                zone.wholeMapPlayableColor = look.wholeMapPlayable;
                zone.wholeMapUnlayableColor = look.wholeMapUnplayable;
                zone.wholeMapPlayableBorderColor = look.wholeMapPlayableBorder;
                zone.wholeMapUnlayableBorderColor = look.wholeMapUnplayableBorder;
                zone.capturePointHighlight = CapturePointHighlightTemplate(look);
            })
            .Children(Band("BlueSide", look.ownBand, look).Bind(&CardPlayableZone::blueSide),
                      Band("RedSide", look.enemyBand, look).Bind(&CardPlayableZone::redSide),
                      Band("WholeMap", look.wholeMapPlayable, look).Active(false)
                          .Bind(&CardPlayableZone::wholeMap).Bind(&CardPlayableZone::wholeMapFill)
                          .Children(Node("Border").Line(Stroke(square, look.borderWidth, look.wholeMapPlayableBorder,
                                                               look.lineQueue, true))
                                        .Bind(&CardPlayableZone::wholeMapBorder))));
}

Platform::Prefab CardPlayableZonePreviewTemplate(PlacementLook look) {
    const float l = look.previewHalfLength, a = look.previewArrowSize;
    const std::vector<glm::vec3> across{{-l, 0.0f, 0.0f}, {l, 0.0f, 0.0f}};
    // Two arrow groups pointing toward the enemy (turned about z to point back).
    const auto arrows = [&](int i) {
        // Both groups bind to the one arrowGroups list, which Show goes through; they stand at x =
        // -6 and x = 6 with the default look.
        return Node("Arrows" + std::to_string(i)).Position({i == 0 ? -look.previewArrowX : look.previewArrowX, 0.0f, 0.0f})
            .Bind(&CardPlayableZonePreview::arrowGroups)
            .Children(Node("Arrow").Line(Stroke({{-a, 0.0f, -a}, {0.0f, 0.0f, a}, {a, 0.0f, -a}}, look.previewArrowWidth,
                                                look.preview, look.lineQueue)));
    };
    return Toolkit::PrefabOf(
        Node("").With<CardPlayableZonePreview>()
            .Children(Node("Edge").Line(Stroke(across, look.previewEdgeWidth, look.preview, look.lineQueue)), arrows(0),
                      arrows(1),
                      Node("ExtendedZone").Line(Stroke(across, look.previewMarkerWidth, look.preview, look.lineQueue))
                          .Bind(&CardPlayableZonePreview::extendedZone))
            .ConfigureAfterChildren<CardPlayableZonePreview>([alpha = look.preview.a](CardPlayableZonePreview& preview) {
                // The base must be set before SetAlpha multiplies by it. This runs after the
                // children are made because SetAlpha walks them, and it leaves the preview
                // transparent, in step with visible being false.
                preview.baseAlpha = alpha;
                preview.SetAlpha(0.0f);
            }));
}

}  // namespace Quarrystone::Drovn::Game
