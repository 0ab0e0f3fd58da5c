#pragma once
// Animator parameter ids and shader property ids, turned from names into ids once per engine
// run: the unit visualizers drive their animators and materials by id every frame.

#include <cstdint>

#include "platform/engine/engine.h"

namespace Quarrystone::Drovn::Game {

// The ids the unit visualizers (and their kinds) use, in the engine's class-wide state.
struct UnitVisualizerHashes {
    bool hashesSet = false;
    int32_t animVariationHash = 0, animMoveSpeedHash = 0, animAttackSpeedHash = 0, animAttackHash = 0,
            animSpecialAttackHash = 0, animIdleHash = 0, animMovingHash = 0, animRunHash = 0, animDeathHash = 0,
            animCycleHash = 0, animCelebrationHash = 0, animModeHash = 0, animFallingHash = 0;
    bool shaderHashesSet = false;
    int32_t mainTexHash = 0, colorHash = 0, teamColorHash = 0, damageColorHash = 0;

    static UnitVisualizerHashes& Of(Platform::Engine& engine) { return engine.Statics<UnitVisualizerHashes>(); }
    // Each set once; later calls keep the ids.
    void SetAnimHashes();
    void SetShaderHashes();
};

// On unit templates: registers the animator ids of ten parameters at creation. Nothing reads
// them; the visualizers keep their own (UnitVisualizerHashes).
class AnimationHashes final : public Platform::Component {
public:
    struct Ids {
        int32_t Variation = 0, AttackSpeed = 0, Attack = 0, SpecialAttack = 0, Idle = 0, Moving = 0, Run = 0, Death = 0,
                Cycle = 0, Celebration = 0;
    };
    static const Ids& ids(Platform::Engine& engine) { return engine.Statics<Ids>(); }

protected:
    void OnCreate() override;
};

}  // namespace Quarrystone::Drovn::Game
