#pragma once
// Walking an effect's tree for the parts the spell visualizations tune: every component of a
// type on an object and below it (inactive objects included), depth first, and the first one.

#include "platform/engine/game_object.h"

namespace Quarrystone::Drovn::Game::Visuals {

// A Ref to what the pointer points at, or an empty one.
template <class T>
Platform::Ref<T> RefTo(T* target) {
    return target ? Platform::Ref<T>(*target) : Platform::Ref<T>();
}

template <class T, class F>
void ForEachInTree(Platform::GameObject& root, F&& f) {
    for (size_t i = 0; i < root.ComponentCount(); ++i)
        if (auto* found = dynamic_cast<T*>(&root.ComponentAt(i))) f(*found);
    Platform::Transform& t = root.transform();
    for (size_t i = 0; i < t.ChildCount(); ++i) ForEachInTree<T>(t.Child(i).object(), f);
}

// The first T strictly below the object (its own components left out), inactive objects included.
template <class T>
T* FindInDescendants(Platform::GameObject& root) {
    Platform::Transform& t = root.transform();
    for (size_t i = 0; i < t.ChildCount(); ++i)
        if (T* found = t.Child(i).object().FindInChildren<T>(true)) return found;
    return nullptr;
}

}  // namespace Quarrystone::Drovn::Game::Visuals
