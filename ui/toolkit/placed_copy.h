#pragma once
// A template's copy made under a parent with its elements where the template put them at their
// anchors. Engine::Instantiate builds a copy apart and then keeps its local positions in space:
// an element anchored to a corner or an edge of a rectangle that grows as it moves in (a row in a
// list's content, a panel in a page) then lands off its place by the growth.
//
//   Platform::GameObject& row = Toolkit::InstantiateUnder(engine, rowTemplate, content.transform());

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace Quarrystone::Drovn::Game::Toolkit {

Platform::GameObject& InstantiateUnder(Platform::Engine& engine, const Platform::Prefab& prefab, Platform::Transform& parent);

}  // namespace Quarrystone::Drovn::Game::Toolkit
