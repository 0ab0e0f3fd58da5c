#pragma once
// A placed mine that its owner's opponent sees only for moments. The viewing player's own mines
// (side 1) stay plain; an opponent's mine (side 0), and in offline mode every mine, is shown
// whole when it is placed and when it is hit and dissolves away with its shadow over the show
// time, then hides. Once triggered it shows fully, plays its side's triggered effect and a warning
// sound every triggeredAudioLoopDuration seconds until the battle ends or the mine is gone.
//
// In offline mode hiding only moves the mine's model and shadow to the minimap layer of its side
// ("MinimapPlayer2" for side 1, "MinimapPlayer1" for side 0), which the battle cameras leave out
// and only the minimap corner of that side's player draws, and showing moves them back to
// "Default".

#include <string_view>
#include <vector>

#include "visuals/units/unit_visualizer.h"

namespace Quarrystone::Drovn::Game {

class LandmineUnitVisualizer final : public UnitVisualizer {
public:
    // ----- set on the template -----
    // By team side (0 red, 1 blue).
    std::vector<Platform::Ref<Platform::ParticleSystem>> triggeredEffects;
    Platform::AudioClipPtr triggeredAudioClip;
    float triggeredAudioLoopDuration = 1.0f;
    Platform::Ref<Platform::MeshRenderer> shadow;
    float spawnShowTime = 3.0f;
    float damageShowTime = 2.0f;

    // ----- state -----
    bool activated = false;
    glm::vec4 shadowColor{0.0f};
    Platform::Ref<Platform::ParticleSystem> triggeredEffect;
    Platform::RoutineId showRoutine, triggeredAudioRoutine;

    void Init(Unit& unit) override;
    void HandleDamage() override;
    void RunDeathSequence() override;
    void PlayCelebration(bool winner) override;
    void HideUnit() override;
    void UnhideUnit() override;
    // The mine is triggered (whatever the mode).
    void SetAnimationMode(int32_t mode) override;

    // Shows the mine whole and dissolves it over showDuration seconds; nothing once triggered.
    void ShowUnit(float showDuration);

    // The layer of the names the mine uses in offline mode: "MinimapPlayer1" and "MinimapPlayer2"
    // are the kingdom's minimap layers of the view of the player on side 0 and on side 1 (the
    // battle's sides; outside a battle player p is on side p), "Default" is 0; -1 for any other.
    static int LayerOf(Platform::Engine& engine, std::string_view name);
    // Whether the application runs without the game server.
    bool OfflineMode() const;

protected:
    void VisitRefs(Platform::RefVisitor& visit) override;

private:
    Platform::Routine ShowUnitForDuration(float showDuration);
    Platform::Routine PlayTriggeredAudio(float loopDuration);
    void MoveToLayer(std::string_view name);
    // "_DissolveAmount" of the model's own material and "_Color" of the shadow's.
    void SetLook(float dissolve, glm::vec4 shadowLook);
};

}  // namespace Quarrystone::Drovn::Game
