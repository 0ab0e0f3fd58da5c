/*
 * Instantiates a prefab, notes the anchored position of every rectangle in the copy, moves the
 * copy under its parent and writes the noted positions back.
 */
#include "ui/toolkit/placed_copy.h"

#include <utility>
#include <vector>

#include "platform/ui/rect_transform.h"

namespace Quarrystone::Drovn::Game::Toolkit {

namespace {

// Walks the whole tree, passing through objects that have no rectangle to reach those below them.
// The raw pointers serve only within the one InstantiateUnder call.
void KeepCopyPositions(Platform::Transform& t, std::vector<std::pair<Platform::RectTransform*, glm::vec2>>& into) {
    if (auto* rect = t.object().Find<Platform::RectTransform>()) into.emplace_back(rect, rect->anchoredPosition());
    for (size_t i = 0; i < t.ChildCount(); ++i) KeepCopyPositions(t.Child(i), into);
}

}  // namespace

Platform::GameObject& InstantiateUnder(Platform::Engine& engine, const Platform::Prefab& prefab, Platform::Transform& parent) {
    Platform::GameObject& made = engine.Instantiate(prefab);
    std::vector<std::pair<Platform::RectTransform*, glm::vec2>> kept;
    // Must run before SetParent, which can change the very positions being noted.
    KeepCopyPositions(made.transform(), kept);
    made.transform().SetParent(&parent, false);
    for (const auto& [element, position] : kept) element->SetAnchoredPosition(position);
    return made;
}

}  // namespace Quarrystone::Drovn::Game::Toolkit
