/*
 * Turns animator parameter names and material properties into integer ids and keeps them in the
 * engine's statics, where the visualizers read them. UnitVisualizerHashes fills its animator and
 * shader ids in two passes, each behind its own flag, while AnimationHashes rewrites a separate
 * Ids struct whenever a component is created. An id is 0 until its pass has run, so the setter
 * must come before the first use.
 */
#include "visuals/units/animation_hashes.h"

#include "platform/render/animator.h"
#include "platform/render/material.h"

namespace Quarrystone::Drovn::Game {

using Platform::Animator;

void UnitVisualizerHashes::SetAnimHashes() {
    if (hashesSet) return;
    animVariationHash = Animator::StringToHash("Variation");
    animMoveSpeedHash = Animator::StringToHash("MoveSpeed");
    animAttackSpeedHash = Animator::StringToHash("AttackSpeed");
    animAttackHash = Animator::StringToHash("Attack");
    animSpecialAttackHash = Animator::StringToHash("SpecialAttack");
    animIdleHash = Animator::StringToHash("Idle");
    animMovingHash = Animator::StringToHash("Moving");
    animRunHash = Animator::StringToHash("Run");
    animDeathHash = Animator::StringToHash("Death");
    animCycleHash = Animator::StringToHash("Cycle");
    animCelebrationHash = Animator::StringToHash("Celebration");
    // The one parameter whose name keeps the "Anim" prefix; the others drop it from the field's
    // name.
    animModeHash = Animator::StringToHash("AnimMode");
    animFallingHash = Animator::StringToHash("Falling");
    hashesSet = true;
}

// Has its own flag, so setting the animator ids leaves these unset, and the reverse.
void UnitVisualizerHashes::SetShaderHashes() {
    if (shaderHashesSet) return;
    mainTexHash = Platform::PropertyToId(Platform::MaterialProperty::MainTex);
    colorHash = Platform::PropertyToId(Platform::MaterialProperty::Color);
    teamColorHash = Platform::PropertyToId(Platform::MaterialProperty::TeamColor);
    damageColorHash = Platform::PropertyToId(Platform::MaterialProperty::DamageColor);
    shaderHashesSet = true;
}

void AnimationHashes::OnCreate() {
    // Needs no flag: the same names give the same ids, so a second component writes equal values.
    Ids& ids = engine().Statics<Ids>();
    ids.Variation = Animator::StringToHash("Variation");
    ids.AttackSpeed = Animator::StringToHash("AttackSpeed");
    ids.Attack = Animator::StringToHash("Attack");
    ids.SpecialAttack = Animator::StringToHash("SpecialAttack");
    ids.Idle = Animator::StringToHash("Idle");
    ids.Moving = Animator::StringToHash("Moving");
    ids.Run = Animator::StringToHash("Run");
    ids.Death = Animator::StringToHash("Death");
    ids.Cycle = Animator::StringToHash("Cycle");
    ids.Celebration = Animator::StringToHash("Celebration");
}

}  // namespace Quarrystone::Drovn::Game
