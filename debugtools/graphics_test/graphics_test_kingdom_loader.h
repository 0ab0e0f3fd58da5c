#pragma once
// The kingdom graphics test: loads two kingdom scenes face to face (the red one turned about the
// vertical, both statically batched), fills them with unit groups that play their attacks, casts
// spell effects at random, and shows the frame time and a smoothed frame rate. Its settings
// panel chooses the kingdoms, the unit and heavy-unit counts, animation, spells, half resolution,
// the idle poses and where the action stands.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "debugtools/graphics_test/render_test_unit.h"
#include "platform/engine/engine.h"
#include "platform/ui/graphic.h"
#include "platform/ui/widgets.h"

namespace Quarrystone::Drovn::Game {

class GraphicsTestKingdomLoader final : public Platform::Component {
public:
    // The frame rate's colours: red below 10, yellow from 10 to 29, green from 30.
    static constexpr Platform::Color SlowColor{1, 0, 0, 1}, FairColor{1, 0.92f, 0.016f, 1}, FastColor{0, 1, 0, 1};
    // The frames over which the frame-rate average runs before it starts over.
    static constexpr int32_t AverageFrames = 30;
    static constexpr int NoMansLandScene = 5;
    static constexpr int BootScene = 0;

    // ----- set in the scene -----
    Platform::Ref<Platform::GameObject> kingdomSelectUI, loadingUI, settingsUI;
    Platform::Ref<Platform::Text> loadingTime, frameTime, fpsText;
    std::vector<int> sceneIndexesByKingdom;
    Platform::Ref<Platform::Dropdown> blueKingdomDropdown, redKingdomDropdown, unitCountDropdown, ulmogCountDropdown;
    Platform::Ref<Platform::Toggle> noSkinToggle, animateToggle, spellToggle, halfResToggle;
    Platform::Ref<Platform::Slider> actionRootSlider;
    float actionMaxOffset = 38;
    glm::vec2 unitAnimationDelay{1.0f, 2.5f};   // min, max seconds
    glm::vec2 spellEffectDelay{0.3f, 1.2f};
    float spellRadius = 10;
    Platform::Ref<Platform::GameObject> actionRoot;
    std::vector<Platform::Ref<Platform::GameObject>> unitGroups;
    std::vector<Platform::Ref<RenderTestUnitSpawner>> ulmogSpawners;
    std::vector<Platform::Prefab> spellEffects;   // each a particle system at its root
    // The static meshes' parent of a kingdom scene's root that carries its asset tracker (the
    // tracker's staticMeshes), or null; from the program, which knows the battle's kingdom scenes.
    std::function<Platform::GameObject*(Platform::GameObject& trackerRoot)> staticMeshesOf;

    // ----- properties -----
    int32_t blueSideIndex = 0, redSideIndex = 0, activeUnitGroup = 0;
    bool animateUnits = false, castSpells = false, drawHalfRes = false, noSkin = false;

    // ----- run state -----
    std::vector<Platform::Ref<RenderTestUnit>> currentActiveUnits;
    int32_t lastIntFps = -1;
    float fpsDeltaTime = 0;
    int32_t qty = 0;
    float currentAvgFPS = 0;
    glm::ivec2 startRes{0}, halfRes{0};
    float spellCooldown = 0, animationCooldown = 0;
    double loadingSeconds = -1;   // the last load's time (-1 before any)

    // ----- the settings panel's handlers -----
    void SetBlueSideIndex();
    void SetRedSideIndex();
    void SetActiveUnits();
    void SetAnimate();
    void SetSpells();
    void SetHalfRes();
    void SetNoSkin();
    void SetActionRootPosition();
    void MaxAction();
    void NoAction();
    void LoadKingdoms();
    void UnloadKingdoms();
    void OpenSettings();
    void CloseSettings();
    // The controls' events (their values are read from the controls themselves).
    void BlueKingdomChosen(int) { SetBlueSideIndex(); }
    void RedKingdomChosen(int) { SetRedSideIndex(); }
    void UnitCountChosen(int) { SetActiveUnits(); }
    void AnimateChanged(bool) { SetAnimate(); }
    void SpellsChanged(bool) { SetSpells(); }
    void HalfResChanged(bool) { SetHalfRes(); }
    void NoSkinChanged(bool) { SetNoSkin(); }
    void ActionRootMoved(float) { SetActionRootPosition(); }

    // The running average of the frame rate: restarts every AverageFrames frames.
    void UpdateCumulativeMovingAverageFPS(float newFPS);
    // Groups the active mesh renderers below `root` by their material's name under new objects
    // "MeshCombine -- <name>" of this controller, each then statically batched.
    void StaticBatch(Platform::GameObject& root);

protected:
    void OnCreate() override;
    void OnFrame() override;
    void VisitRefs(Platform::RefVisitor& visit) override;

private:
    Platform::Routine Loading();
    int32_t KingdomChoice(const Platform::Ref<Platform::Dropdown>& dropdown) const;
    void CastSpell();
    bool loading_ = false;
};

}  // namespace Quarrystone::Drovn::Game
