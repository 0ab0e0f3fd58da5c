#pragma once
// What a capture point shows: its holder on a flag and in colours, a panel in the world with the
// point's health and armour bars, an armour icon and one marker per occupant slot (the
// occupant's icon and health), and sandbag walls that rise and sink with its armour. Infantry
// sitting in a point hide their own health bar (the slot marker shows it).
//
// Colour index throughout: 0 the red side, 1 the blue side, 2 neutral. All panels follow one
// class-wide switch (the tutorial's and the screenshot tool's), one frame after it is set; the
// switch outlives battles.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "battle/view/capture_point_visuals_switch.h"
#include "platform/engine/engine.h"
#include "platform/render/material.h"
#include "platform/tween/ease.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "visuals/units/unit_effect_visualizer.h"

namespace Quarrystone::Drovn::Game {

class CapturePointEffect;
class CapturePointUnitEffect;
class GameSimulationContext;
class UnitVisualizer;

// One slot of the panel: the occupant's icon in two layers (tinted by the holder, and black) and
// its health fill.
class CapturePointOccupantMarker final : public Platform::Component {
public:
    // ----- set on the template -----
    Platform::Ref<Platform::Image> fill;
    Platform::Ref<Platform::Image> iconColor, iconBlack;
    // Sprite names: [0] Sniper (unit id 36), [1] RocketLauncher (50), [2] CombatEngineer (59),
    // [3] WarHero (83), [4] Grenadier (73).
    std::array<std::string, 5> occupantIcons{};
    std::array<glm::vec4, 3> teamColors{glm::vec4(1), glm::vec4(1), glm::vec4(1)};   // by colour index

    // The icon of the unit id; any other id (-1: no occupant) hides both layers.
    void SetIcon(int32_t unitId);
    void SetFill(float fillValue);
    // An index outside 0 ... 2 changes nothing.
    void SetColor(int32_t colorIndex);

    // The icon slot of a unit id, or -1.
    static int32_t IconIndexOf(int32_t unitId) noexcept;

protected:
    void VisitRefs(Platform::RefVisitor& visit) override {
        visit(fill);
        visit(iconColor);
        visit(iconBlack);
    }
};

// The interface camera of a panel in the world: the render world's main camera at the time.
class CapturePanelCamera final : public Platform::Component, public Platform::IUiCamera {
public:
    glm::vec2 WorldToScreenPoint(glm::vec3 world) const override;
    void ScreenPointToRay(glm::vec2 screen, glm::vec3& origin, glm::vec3& direction) const override;
    float Depth() const override;
};

// The class-wide switch of every capture point panel.
struct CapturePointVisualizerStatics {
    bool visualizerDisableTrigger = false;
};

class CapturePointEffectVisualizer : public UnitEffectVisualizer {
public:
    // ----- set on the template -----
    std::array<Platform::Ref<Platform::MeshRenderer>, 2> flagMeshes;   // [0] at field Y <= 0, [1] above
    std::array<Platform::MaterialPtr, 3> flagMaterials{};               // by colour index
    Platform::Ref<Platform::GameObject> uiTransform;
    Platform::Ref<Platform::Image> healthBar;
    Platform::Ref<Platform::GameObject> armorBackground;
    Platform::Ref<Platform::Image> armorBar;
    std::array<glm::vec4, 3> armorBarColors{glm::vec4(1), glm::vec4(1), glm::vec4(1)};
    Platform::Ref<Platform::Image> armorIcon;
    std::array<std::string, 4> armorIconLevels{};   // sprite names, strongest first
    Platform::Ref<Platform::GameObject> markerRoot;
    Platform::Ref<CapturePointOccupantMarker> baseMarker;
    float markerPadding = 10;
    std::vector<Platform::Ref<Platform::GameObject>> sandbagRoots;   // armour levels 0 to 3
    float sandbagsSinkDepth = 1.0f;
    float sandbagsSinkDuration = 0.5f;
    Platform::AnimationCurve sandbagsRiseCurve = Platform::AnimationCurve::Linear();
    Platform::AnimationCurve sandbagsSinkCurve = Platform::AnimationCurve::Linear();

    // ----- state -----
    Platform::Ref<Platform::MeshRenderer> flagMesh;
    Unit* _unit = nullptr;
    CapturePointEffect* capturePointEffect = nullptr;
    std::vector<Platform::Ref<CapturePointOccupantMarker>> occupantMarkers;
    int32_t nextArmorLevel = -1, currentArmorLevel = -1;
    bool visualizersDisabled = false;

    // More slots than this get no marker of their own (the rules give three).
    static constexpr int32_t MaxMarkers = 16;

    void Init(Unit& unit) override;
    void RemoveEffect() override { UnitEffectVisualizer::RemoveEffect(); }
    void UpdateEffect(Unit& unit, int64_t elapsedMilliseconds) override { UnitEffectVisualizer::UpdateEffect(unit, elapsedMilliseconds); }
    // The holder changed (neutral included).
    void TickEffect() override;

    // Every panel hides (or shows) at its next frame.
    static void SetVisualizersDisabled(Platform::Engine& engine, bool setDisabled);
    static bool visualizerDisableTrigger(Platform::Engine& engine);

    void SetNeutral();
    // Turns the panel for the second player's view.
    void FlipUI();
    void UpdateSandbags();
    // The wall of an armour fraction (per mille): 3 above 750, 2 above 500, 1 above 250, 0 above
    // nothing, -1 without armour.
    static int32_t ArmorLevelOf(int64_t armorFraction) noexcept;
    // The armour icon of the strongest of life and armour (per mille): 0 above 750 … 3.
    static int32_t ArmorIconLevelOf(int64_t lifeFraction, int64_t armorFraction) noexcept;

protected:
    void OnFrame() override;
    void VisitRefs(Platform::RefVisitor& visit) override;

private:
    Platform::Routine MoveSandbags(Platform::Ref<Platform::GameObject> sandbagsRoot, glm::vec3 startPos, glm::vec3 endPos,
                                   Platform::AnimationCurve curve);
    void ShowSide(int32_t colorIndex);
    void FollowDisableSwitch();
    bool SimulationReadable() const;
    const GameSimulationContext* context_ = nullptr;
    bool hadCoordinator_ = false;
};

// On an infantry unit that can occupy points: its own health bar is hidden while it sits in one.
class CapturePointUnitEffectVisualizer : public UnitEffectVisualizer {
public:
    Platform::Ref<UnitVisualizer> unitVis;
    CapturePointUnitEffect* capPointUnitEffect = nullptr;

    void Init(Unit& unit) override;
    void RemoveEffect() override { UnitEffectVisualizer::RemoveEffect(); }
    void UpdateEffect(Unit& unit, int64_t elapsedMilliseconds) override { UnitEffectVisualizer::UpdateEffect(unit, elapsedMilliseconds); }
    void TickEffect() override { UnitEffectVisualizer::TickEffect(); }

protected:
    void OnFrame() override;
    void VisitRefs(Platform::RefVisitor& visit) override;

private:
    const GameSimulationContext* context_ = nullptr;
    bool hadCoordinator_ = false;
};

// The scene's switch of every capture point's visuals, on the unit visualizer factory's object:
// the battle hands it to the tutorial's scripted opponent.
class CapturePointVisualsSwitch final : public Platform::Component, public ICapturePointVisualsSwitch {
public:
    void SetVisualizersDisabled(bool disabled) override {
        CapturePointEffectVisualizer::SetVisualizersDisabled(engine(), disabled);
    }
};

}  // namespace Quarrystone::Drovn::Game
