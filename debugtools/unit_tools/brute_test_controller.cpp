/*
 * Drives a character from the keyboard, turning key changes into walking and turning state and
 * then moving the transform by it. An attack holds back movement until its routine ends.
 */
#include "debugtools/unit_tools/brute_test_controller.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/ui/input.h"
#include "platform/ui/ui_system.h"

namespace Quarrystone::Drovn::Game {

using Platform::KeyCode;

void DrovnBruteTestController::OnFrame() {
    Platform::Input& input = Platform::UiSystem::Of(engine()).input();
    Platform::Animator* anim = animator.get();
    if (input.GetKeyDown(KeyCode::W)) {
        walking = true;
        if (anim) anim->SetBool("Walk", true);
    }
    if (input.GetKeyUp(KeyCode::W)) {
        walking = false;
        if (anim) anim->SetBool("Walk", false);
    }
    // Press and release cancel out: A then D held gives 0, and letting go of A leaves 1.
    if (input.GetKeyDown(KeyCode::A)) turnDir -= 1;
    if (input.GetKeyUp(KeyCode::A)) turnDir += 1;
    if (input.GetKeyDown(KeyCode::D)) turnDir += 1;
    if (input.GetKeyUp(KeyCode::D)) turnDir -= 1;
    if (input.GetKeyDown(KeyCode::S) && anim) anim->SetTrigger("Entrance");

    // Comes after the walk and turn keys, so a key released during an attack still counts.
    if (attacking) return;
    if (input.GetKeyDown(KeyCode::Space)) {
        attackSide = -attackSide;
        if (anim) {
            // The side is set before the trigger so that the attack starts with it.
            anim->SetFloat("AttackSide", attackSide);
            anim->SetTrigger("Attack");
        }
        attacking = true;
        StartRoutine(EndAttack());
    }

    const float dt = engine().time().Delta();
    Platform::Transform& t = transform();
    if (walking) t.SetLocalPosition(t.localPosition() + t.localRotation() * glm::vec3(0, 0, 1) * (walkSpeed * dt));
    // Turns about the parent's y axis: speed 90, 0.02 seconds and direction -1 give -1.8 degrees.
    t.SetLocalRotation(glm::angleAxis(glm::radians(turnSpeed * dt * turnDir), glm::vec3(0, 1, 0)) * t.localRotation());
}

Platform::Routine DrovnBruteTestController::EndAttack() {
    co_await Platform::WaitSeconds(attackDuration);
    attacking = false;
}

}  // namespace Quarrystone::Drovn::Game
