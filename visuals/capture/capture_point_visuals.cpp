/*
 * Shows the state of a capture point and of its occupants by reading the battle simulation once
 * per frame and writing to the bound images, flags and walls. Init stores the unit, its effect and
 * the battle it was made in, lays out the slot markers and sets the neutral look; Init has to run
 * before the other updates have anything to read. From then on OnFrame polls life, armour and
 * occupants, while TickEffect recolours the point for the side that holds it. Units are held by
 * plain pointer, so reads of them after Init first check that the same battle is still running. A
 * switch kept per engine hides the panels of its capture points, yet the sandbag walls go on
 * following the armour.
 */
#include "visuals/capture/capture_point_visuals.h"

#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>

#include "battle/simulation/game_simulation_context.h"
#include "battle/units/capture_points/capture_point_effect.h"
#include "battle/units/capture_points/capture_point_unit_effect.h"
#include "battle/units/components/unit_life.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"
#include "coordinators/game/game_coordinator.h"
#include "lockstep/simulation/simulation_manager_interface.h"
#include "platform/render/camera.h"
#include "platform/render/render_world.h"
#include "platform/ui/rect_transform.h"
#include "visuals/effects/effect_math.h"
#include "visuals/units/unit_visualizer.h"

namespace Quarrystone::Drovn::Game {

namespace {

// An index into the three-colour arrays, after the sides 0 and 1. It is not a team number: an
// unheld point is reported by the effect as kNoTeam, and TickEffect translates that into this
// index.
constexpr int32_t CaptureNeutral = 2;

// Without stats the id is -1, which has no icon, so the marker treats such a unit as one whose
// icon is hidden.
int32_t CaptureUnitIdOf(const Unit& unit) {
    return unit.unitStatsModifier && unit.unitStatsModifier->unitStats ? unit.unitStatsModifier->unitStats->unitId : -1;
}

// The battle a visual was made in, to tell later whether its units may still be read.
const GameSimulationContext* CaptureContextOf(Platform::Engine& engine, bool& hadCoordinator) {
    GameCoordinator* coordinator = GameCoordinator::instance(engine);
    // The flag separates two cases that both return null: no coordinator at all, where units stay
    // readable, and a coordinator without a battle, where they don't.
    hadCoordinator = coordinator != nullptr;
    return coordinator ? coordinator->gameSimulationContext.get() : nullptr;
}

// A visual made outside any battle (a test's loose units) reads its units throughout; one made in
// a battle only while that battle runs: once it is left its units are gone.
bool CaptureBattleReadable(Platform::Engine& engine, bool hadCoordinator, const GameSimulationContext* context) {
    if (!hadCoordinator) return true;
    GameCoordinator* coordinator = GameCoordinator::instance(engine);
    // The stored context is only compared by address and never dereferenced, so the check can be
    // made after that battle has been destroyed.
    return coordinator && coordinator->gameSimulationContext && coordinator->gameSimulationContext.get() == context;
}

}  // namespace

// ----- occupant marker -----

int32_t CapturePointOccupantMarker::IconIndexOf(int32_t unitId) noexcept {
    // Maps unit ids to positions in occupantIcons, which the template fills in the same order. Any
    // other id, including the -1 passed for an empty slot, gives -1 and hides the icon.
    switch (unitId) {
        case 36: return 0;   // Sniper
        case 50: return 1;   // RocketLauncher
        case 59: return 2;   // CombatEngineer
        case 83: return 3;   // WarHero
        case 73: return 4;   // Grenadier
        default: return -1;
    }
}

void CapturePointOccupantMarker::SetIcon(int32_t unitId) {
    const int32_t index = IconIndexOf(unitId);
    for (Platform::Image* icon : {iconColor.get(), iconBlack.get()}) {
        if (!icon) continue;
        // The sprite is changed only for a valid index; otherwise both images are disabled and
        // keep their last sprite, so -1 is never used as an array index.
        icon->SetEnabled(index >= 0);
        if (index >= 0) icon->sprite = occupantIcons[static_cast<size_t>(index)];
    }
}

void CapturePointOccupantMarker::SetFill(float fillValue) {
    if (Platform::Image* image = fill.get()) image->SetFillAmount(fillValue);
}

void CapturePointOccupantMarker::SetColor(int32_t colorIndex) {
    // An index outside the three colours is ignored and the marker keeps its present colour. The
    // black icon is left out below because it serves as the shadow behind the coloured one.
    if (colorIndex < 0 || colorIndex > 2) return;
    const glm::vec4 color = teamColors[static_cast<size_t>(colorIndex)];
    if (Platform::Image* image = fill.get()) image->SetColor(color);
    if (Platform::Image* icon = iconColor.get()) icon->SetColor(color);
}

// ----- the panel's camera -----

glm::vec2 CapturePanelCamera::WorldToScreenPoint(glm::vec3 world) const {
    // The main camera is looked up on each call rather than stored, so the panel follows a change
    // of main camera. Without one the result is the screen origin.
    const Platform::Camera* camera = Platform::RenderWorld::Of(engine()).MainCamera();
    return camera ? glm::vec2(camera->WorldToScreenPoint(world)) : glm::vec2(0.0f);
}

void CapturePanelCamera::ScreenPointToRay(glm::vec2 screen, glm::vec3& origin, glm::vec3& direction) const {
    const Platform::Camera* camera = Platform::RenderWorld::Of(engine()).MainCamera();
    if (!camera) {
        // With no main camera the outputs are still set, to a ray from the origin along +z, so the
        // caller never reads uninitialised values.
        origin = glm::vec3(0.0f);
        direction = glm::vec3(0.0f, 0.0f, 1.0f);
        return;
    }
    const Platform::Ray ray = camera->ScreenPointToRay(screen);
    origin = ray.origin;
    direction = ray.direction;
}

float CapturePanelCamera::Depth() const {
    const Platform::Camera* camera = Platform::RenderWorld::Of(engine()).MainCamera();
    return camera ? camera->depth : 0.0f;
}

// ----- the point -----

void CapturePointEffectVisualizer::SetVisualizersDisabled(Platform::Engine& engine, bool setDisabled) {
    // The flag belongs to the engine and not to one visual. Setting it changes nothing at once;
    // each point notices it in its next OnFrame through FollowDisableSwitch.
    engine.Statics<CapturePointVisualizerStatics>().visualizerDisableTrigger = setDisabled;
}

bool CapturePointEffectVisualizer::visualizerDisableTrigger(Platform::Engine& engine) {
    return engine.Statics<CapturePointVisualizerStatics>().visualizerDisableTrigger;
}

// Turns armour in thousandths into the index of the last raised wall, or -1 when there is no
// armour. For example 600 gives 0.6 and level 2, so walls 0, 1 and 2 stand. The limits are
// exclusive: exactly 750 is still level 2.
int32_t CapturePointEffectVisualizer::ArmorLevelOf(int64_t armorFraction) noexcept {
    const float a = static_cast<float>(armorFraction) / 1000.0f;
    if (a > 0.75f) return 3;
    if (a > 0.5f) return 2;
    if (a > 0.25f) return 1;
    if (a > 0.0f) return 0;
    return -1;
}

// Uses the larger of life and armour, and counts downwards: 0 is the fullest icon, 3 the emptiest.
// Life 400 with armour 800 gives 0.8 and icon 0; life 250 without armour gives 0.25 and icon 3.
// The result is always a valid index for four icons.
int32_t CapturePointEffectVisualizer::ArmorIconLevelOf(int64_t lifeFraction, int64_t armorFraction) noexcept {
    const float m = static_cast<float>(std::max(lifeFraction, armorFraction)) / 1000.0f;
    if (m > 0.75f) return 0;
    if (m > 0.5f) return 1;
    if (m > 0.25f) return 2;
    return 3;
}

bool CapturePointEffectVisualizer::SimulationReadable() const {
    return _unit && CaptureBattleReadable(engine(), hadCoordinator_, context_);
}

// The order of the steps matters: the markers and the active flag must exist before SetNeutral
// colours them, and the markers must have their positions before FlipUI mirrors them.
void CapturePointEffectVisualizer::Init(Unit& unit) {
    UnitEffectVisualizer::Init(unit);
    _unit = &unit;
    context_ = CaptureContextOf(engine(), hadCoordinator_);
    // The effect is looked for first among those that always update, then among the ordinary ones.
    // If neither has it, the point gets no slots and TickEffect does nothing, but the health and
    // armour bars still work.
    capturePointEffect = unit.GetAlwaysUpdateEffect<CapturePointEffect>();
    if (!capturePointEffect) capturePointEffect = unit.GetUnitEffect<CapturePointEffect>();

    // One marker per slot, slot 0 at +c/2 and the last at -c/2; a single slot sits in the middle.
    occupantMarkers.clear();
    // The simulation's slot count is limited to 0..MaxMarkers, so neither a negative nor an
    // oversized value reaches the layout.
    const int32_t n = capturePointEffect ? std::clamp(capturePointEffect->maxOccupants, 0, MaxMarkers) : 0;
    if (CapturePointOccupantMarker* base = baseMarker.get()) {
        const float w = Platform::RectOf(base->object()).size().x;
        // With markers 100 wide and a padding of 20, three slots give c = 360 and positions 180, 0
        // and -180; two slots give c = 240 and positions 120 and -120.
        const float c = (w + markerPadding) * static_cast<float>(n);
        for (int32_t i = 0; i < n; ++i) {
            CapturePointOccupantMarker* marker = base;
            // Slot 0 uses the base marker itself, and the later slots are copies of it, placed
            // under the marker root or, without one, beside the base.
            if (i > 0) {
                Platform::Transform* parent = markerRoot ? &markerRoot->transform() : base->transform().parent();
                Platform::GameObject& copy = engine().Clone(base->object(), parent);
                marker = copy.Find<CapturePointOccupantMarker>();
                if (!marker) continue;
            }
            const float x = n > 1 ? c * (1.0f - static_cast<float>(i) / static_cast<float>(n - 1)) - c / 2.0f : 0.0f;
            Platform::RectOf(marker->object()).SetAnchoredPosition({x, 0.0f});
            // The icon stays hidden until OnFrame finds an occupant in this slot.
            marker->SetIcon(-1);
            occupantMarkers.emplace_back(*marker);
        }
        // A point without slots shows no marker.
        if (n == 0) base->object().SetActive(false);
    }

    // A unit at exactly 0 counts as south. Only the chosen flag is kept in flagMesh and recoloured
    // later; the other is switched off here and stays untouched.
    const bool south = unit.Position.Y <= 0;
    flagMesh = flagMeshes[south ? 0 : 1];
    if (Platform::MeshRenderer* other = flagMeshes[south ? 1 : 0].get()) other->object().SetActive(false);

    SetNeutral();

    // Only a local player with an index other than 0 gets the turned panel. Without a coordinator,
    // a battle or a simulation manager the panel keeps its original facing.
    if (GameCoordinator* coordinator = GameCoordinator::instance(engine()))
        if (const GameSimulationContext* context = coordinator->gameSimulationContext.get();
            context && context->simulationManager && context->simulationManager->localPlayerIndex() != 0)
            FlipUI();

    // The walls start sunk, and UpdateSandbags raises them from here when the armour level calls
    // for it.
    for (const auto& wall : sandbagRoots)
        if (wall) wall->transform().SetLocalPosition({0.0f, -sandbagsSinkDepth, 0.0f});
}

// The index is used unchecked for several arrays, so it must be 0, 1 or 2. The callers pass
// CaptureNeutral or the side worked out from the holding team.
void CapturePointEffectVisualizer::ShowSide(int32_t colorIndex) {
    const size_t s = static_cast<size_t>(colorIndex);
    if (Platform::MeshRenderer* flag = flagMesh.get(); flag && flagMaterials[s]) flag->SetSharedMaterial(flagMaterials[s]);
    for (const auto& marker : occupantMarkers)
        if (marker) marker->SetColor(colorIndex);
    // The team colours are stored on the marker, so the base marker is read even when it is
    // inactive because the point has no slots. Without a base marker the tint is white.
    const glm::vec4 team = baseMarker ? baseMarker->teamColors[s] : glm::vec4(1.0f);
    if (Platform::Image* bar = healthBar.get()) bar->SetColor(team);
    // While neutral, the armour bar takes the team colour for neutral instead of the third entry
    // of armorBarColors.
    if (Platform::Image* bar = armorBar.get()) bar->SetColor(colorIndex == CaptureNeutral ? team : armorBarColors[s]);
    if (Platform::Image* icon = armorIcon.get()) icon->SetColor(team);
}

void CapturePointEffectVisualizer::SetNeutral() {
    // Both bursts are switched off along with the colours, so none keeps playing on a point that
    // nobody holds.
    for (const auto& particles : playOnTick)
        if (particles) particles->object().SetActive(false);
    ShowSide(CaptureNeutral);
}

void CapturePointEffectVisualizer::TickEffect() {
    if (!capturePointEffect || !SimulationReadable()) return;
    const int32_t team = capturePointEffect->teamIndex;
    if (team == CapturePointEffect::kNoTeam) {
        SetNeutral();
        return;
    }
    // The side is 0 or 1, which lets 1 - s below name the opposite burst.
    const int32_t s = UnitTeamSideOf(engine(), team);
    // One tick effect per side; with fewer the particles are left as they are.
    if (playOnTick.size() >= 2) {
        if (Platform::ParticleSystem* other = playOnTick[static_cast<size_t>(1 - s)].get()) other->object().SetActive(false);
        if (Platform::ParticleSystem* own = playOnTick[static_cast<size_t>(s)].get()) {
            // Activation comes before Play because SetNeutral or a tick of the other side may have
            // switched this object off.
            own->object().SetActive(true);
            own->Play();
        }
    }
    ShowSide(s);
}

// Turns the panel half round about the vertical axis, then negates each marker's x. The two cancel
// out for the markers: slot 0 at 180 moves to -180 on the turned panel and so stays over the same
// side of the field. A second call would undo the first, so it must run once per visual.
void CapturePointEffectVisualizer::FlipUI() {
    if (Platform::GameObject* ui = uiTransform.get())
        ui->transform().SetRotation(glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)) * ui->transform().Rotation());
    for (const auto& marker : occupantMarkers) {
        if (!marker) continue;
        Platform::RectTransform& rect = Platform::RectOf(marker->object());
        const glm::vec2 at = rect.anchoredPosition();
        rect.SetAnchoredPosition({-at.x, at.y});
    }
}

void CapturePointEffectVisualizer::FollowDisableSwitch() {
    const bool trigger = visualizerDisableTrigger(engine());
    // Only a change of the switch is acted on. The member remembers the state last applied, so the
    // rest runs once per change and not on every frame.
    if (visualizersDisabled == trigger) return;
    visualizersDisabled = trigger;
    const auto parentOf = [](Platform::Component& c) -> Platform::GameObject* {
        Platform::Transform* parent = c.transform().parent();
        return parent ? &parent->object() : nullptr;
    };
    Platform::Image* bar = healthBar.get();
    Platform::Image* icon = armorIcon.get();
    if (trigger) {
        for (const auto& marker : occupantMarkers) {
            if (!marker) continue;
            marker->SetFill(0);
            if (Platform::Image* fill = marker->fill.get()) fill->SetColor(Platform::Colors::Clear);
            // The markers share a parent, so repeated calls just set the same state again. Hiding
            // that parent takes the whole row away, backs included.
            if (Platform::GameObject* parent = parentOf(*marker)) parent->SetActive(false);
        }
        if (bar) {
            if (Platform::GameObject* parent = parentOf(*bar)) parent->SetActive(false);
            bar->SetFillAmount(0);
            bar->SetColor(Platform::Colors::Clear);
        }
        // This has no counterpart in the branch that shows the panel again, because OnFrame
        // decides on each frame from the armour whether the background is visible.
        if (armorBackground) armorBackground->SetActive(false);
        if (icon) icon->SetColor(Platform::Colors::Clear);
        return;
    }
    for (const auto& marker : occupantMarkers)
        if (marker)
            if (Platform::GameObject* parent = parentOf(*marker)) parent->SetActive(true);
    if (bar)
        if (Platform::GameObject* parent = parentOf(*bar)) parent->SetActive(true);
    if (icon) icon->SetColor(Platform::Colors::White);
}

// The switch is followed first, so the panel can still be hidden after the battle has ended.
// Everything below it reads units and therefore waits for the check.
void CapturePointEffectVisualizer::OnFrame() {
    FollowDisableSwitch();
    if (!SimulationReadable()) return;
    if (!visualizerDisableTrigger(engine())) {
        if (capturePointEffect) {
            // Taking the smaller count keeps the index valid in both lists when the effect has
            // more occupant places than there are markers, or fewer.
            const size_t slots = std::min(occupantMarkers.size(), capturePointEffect->occupants.size());
            for (size_t i = 0; i < slots; ++i) {
                CapturePointOccupantMarker* marker = occupantMarkers[i].get();
                if (!marker) continue;
                const Unit* occupant = capturePointEffect->occupants[i];
                if (occupant) {
                    marker->SetIcon(CaptureUnitIdOf(*occupant));
                    // Life comes in thousandths, so 500 fills half the marker; an occupant without
                    // a life component shows an empty one.
                    marker->SetFill(occupant->unitLife ? static_cast<float>(occupant->unitLife->currentLifeFraction()) / 1000.0f : 0.0f);
                } else {
                    marker->SetIcon(-1);
                    marker->SetFill(0);
                }
            }
        }
        // A unit without a life component is treated as having 0 life and 0 armour: an empty bar,
        // no armour background and the last armour icon.
        const int64_t life = _unit->unitLife ? _unit->unitLife->currentLifeFraction() : 0;
        const int64_t armor = _unit->unitLife ? _unit->unitLife->currentArmorFraction() : 0;
        if (Platform::Image* bar = healthBar.get()) bar->SetFillAmount(static_cast<float>(life) / 1000.0f);
        if (armor <= 0) {
            // The armour bar is a child of this background in the template, so hiding the
            // background hides both.
            if (armorBackground) armorBackground->SetActive(false);
        } else {
            if (armorBackground) armorBackground->SetActive(true);
            if (Platform::Image* bar = armorBar.get()) bar->SetFillAmount(static_cast<float>(armor) / 1000.0f);
        }
        if (Platform::Image* icon = armorIcon.get()) icon->sprite = armorIconLevels[static_cast<size_t>(ArmorIconLevelOf(life, armor))];
    }
    // Runs outside the panel's condition, so the walls keep moving while the panel is switched
    // off.
    UpdateSandbags();
}

void CapturePointEffectVisualizer::UpdateSandbags() {
    if (!SimulationReadable()) return;
    const int64_t armor = _unit->unitLife ? _unit->unitLife->currentArmorFraction() : 0;
    const int32_t level = ArmorLevelOf(armor);
    nextArmorLevel = level;
    // Without this early return the moves would be restarted on every frame and begin their curve
    // anew each time.
    if (level == currentArmorLevel) return;
    // Moves under way stop where they are; every wall then heads for its new place.
    StopAllRoutines();
    // All walls are restarted, since the stop above also halted those whose target hasn't changed.
    // Each begins at its current position, so an interrupted wall turns round without a jump.
    for (size_t i = 0; i < sandbagRoots.size(); ++i) {
        Platform::GameObject* wall = sandbagRoots[i].get();
        if (!wall) continue;
        // At level 1 walls 0 and 1 are raised and 2 and 3 sink; at level -1 no index qualifies and
        // all of them sink.
        const bool raised = static_cast<int32_t>(i) <= level;
        StartRoutine(MoveSandbags(sandbagRoots[i], wall->transform().localPosition(),
                                  raised ? glm::vec3(0.0f) : glm::vec3(0.0f, -sandbagsSinkDepth, 0.0f),
                                  raised ? sandbagsRiseCurve : sandbagsSinkCurve));
    }
    currentArmorLevel = level;
}

// The parameters are taken by value because the routine outlives the call that starts it:
// references to the caller's locals would dangle after the first wait.
Platform::Routine CapturePointEffectVisualizer::MoveSandbags(Platform::Ref<Platform::GameObject> sandbagsRoot, glm::vec3 startPos,
                                                             glm::vec3 endPos, Platform::AnimationCurve curve) {
    float elapsed = 0;
    while (elapsed < sandbagsSinkDuration) {
        elapsed += engine().time().Delta();
        // The wall may be destroyed while the routine waits for a frame, so the reference is
        // tested again on each pass before use.
        if (!sandbagsRoot) co_return;
        // The clamp keeps the wall between its two ends even if the curve goes beyond 0 or 1. A
        // blend of 0.5 on the way from 0 to -1 puts the wall at -0.5.
        const float blend = Visuals::Clamp01(curve.Evaluate(Visuals::FractionOf(elapsed, sandbagsSinkDuration)));
        sandbagsRoot->transform().SetLocalPosition(glm::mix(startPos, endPos, blend));
        co_await Platform::NextFrame();
    }
    // The last pass needn't land exactly on the end, so the final position is set outright. With a
    // duration of 0 the loop is skipped and the wall goes there at once.
    if (sandbagsRoot) sandbagsRoot->transform().SetLocalPosition(endPos);
}

void CapturePointEffectVisualizer::VisitRefs(Platform::RefVisitor& visit) {
    // The tick bursts are a member of the base class, which is why they don't appear in the list
    // below.
    UnitEffectVisualizer::VisitRefs(visit);
    for (auto& flag : flagMeshes) visit(flag);
    visit(uiTransform);
    visit(healthBar);
    visit(armorBackground);
    visit(armorBar);
    visit(armorIcon);
    visit(markerRoot);
    visit(baseMarker);
    visit(sandbagRoots);
    visit(flagMesh);
    visit(occupantMarkers);
}

// ----- an occupant -----

void CapturePointUnitEffectVisualizer::Init(Unit& unit) {
    UnitEffectVisualizer::Init(unit);
    context_ = CaptureContextOf(engine(), hadCoordinator_);
    // The cast gives null for a missing visualizer or one of another type. The reference then
    // stays empty and OnFrame does nothing.
    if (auto* visual = dynamic_cast<UnitVisualizer*>(unit.unitVisualizer)) unitVis = *visual;
    capPointUnitEffect = CaptureStateOf(unit);
}

void CapturePointUnitEffectVisualizer::OnFrame() {
    UnitVisualizer* visual = unitVis.get();
    // The effect is a plain pointer into the battle, so the battle has to be confirmed before the
    // next line reads through it.
    if (!visual || !capPointUnitEffect || !CaptureBattleReadable(engine(), hadCoordinator_, context_)) return;
    // Written on every frame in both directions, so the health bar comes back by itself as soon as
    // the unit no longer occupies a point.
    visual->hideHealthBar = capPointUnitEffect->occupyingPoint;
}

void CapturePointUnitEffectVisualizer::VisitRefs(Platform::RefVisitor& visit) {
    UnitEffectVisualizer::VisitRefs(visit);
    visit(unitVis);
}

}  // namespace Quarrystone::Drovn::Game
