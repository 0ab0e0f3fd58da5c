#pragma once
// The handlers a built tree binds to its controls' events (Node::OnClick and kin, builder.h): the
// component on the control's node holds each subscription, so the handler ends with the node. A
// copy of the node (Engine::Clone, a prefab's copy) takes the recipes and subscribes them anew,
// to its own control and screen, when it is created.

#include <functional>
#include <utility>
#include <vector>

#include "platform/engine/event.h"
#include "platform/engine/game_object.h"

namespace Quarrystone::Drovn::Game::Toolkit {

class BoundEvents final : public Platform::Component {
public:
    // No per-frame hook: the frame's walks pass it by.
    using FrameHooks = Platform::FrameHooksOf<BoundEvents, Platform::FrameHook::None>;
    // Subscribes a handler on the node it is given; an empty subscription when the node lacks
    // what it needs (a copied tree may; the build checked the tree it was described for).
    using Recipe = std::function<Platform::Subscription(Platform::GameObject& node)>;

    BoundEvents() = default;
    BoundEvents(const BoundEvents& other) : Component(other), recipes_(other.recipes_) {}

    // Subscribes at once and keeps the recipe for copies.
    void Add(Recipe recipe) {
        recipes_.push_back(std::move(recipe));
        subscriptions_.push_back(recipes_.back()(object()));
    }
    size_t Count() const noexcept { return recipes_.size(); }

protected:
    void OnCreate() override {
        while (subscriptions_.size() < recipes_.size()) subscriptions_.push_back(recipes_[subscriptions_.size()](object()));
    }

private:
    std::vector<Recipe> recipes_;
    std::vector<Platform::Subscription> subscriptions_;
};

}  // namespace Quarrystone::Drovn::Game::Toolkit
