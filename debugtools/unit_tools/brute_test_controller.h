#pragma once
// Drives one animated unit model from the keyboard, to try its animations: W walks (the bool
// "Walk"), A and D turn, S plays "Entrance", Space attacks ("Attack", to alternate sides by the
// float "AttackSide"); while an attack runs, the model neither walks nor turns.

#include "platform/engine/engine.h"
#include "platform/render/animator.h"

namespace Quarrystone::Drovn::Game {

class DrovnBruteTestController final : public Platform::Component {
public:
    // ----- set in the scene -----
    Platform::Ref<Platform::Animator> animator;
    float walkSpeed = 2.0f;        // units per second
    float turnSpeed = 90.0f;       // degrees per second
    float attackDuration = 1.0f;   // seconds

    // ----- state -----
    bool walking = false;
    bool attacking = false;
    float turnDir = 0;      // -1, 0 or +1
    float attackSide = 1;

protected:
    void OnFrame() override;
    void VisitRefs(Platform::RefVisitor& visit) override { visit(animator); }

private:
    Platform::Routine EndAttack();
};

}  // namespace Quarrystone::Drovn::Game
