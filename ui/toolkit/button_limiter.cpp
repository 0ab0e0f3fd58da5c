/*
 * Switches a group of buttons off together and later restores the ones it switched off. Limiters
 * enter the collection on creation and leave both lists on destruction; the disabling pass moves
 * work from the collection to the remembered list, which the enabling pass consumes. Both lists
 * live in the engine's statics, so the static methods and the component hooks see the same state.
 */
#include "ui/toolkit/button_limiter.h"

#include <algorithm>

namespace Quarrystone::Drovn::Game {

namespace {

struct LimiterState {
    std::vector<Platform::Ref<ButtonLimiter>> buttonCollection;
    std::vector<Platform::Ref<ButtonLimiter>> disabledButtons;
};

LimiterState& State(Platform::Engine& engine) { return engine.Statics<LimiterState>(); }

}  // namespace

const std::vector<Platform::Ref<ButtonLimiter>>& ButtonLimiter::ButtonCollection(Platform::Engine& engine) {
    return State(engine).buttonCollection;
}

const std::vector<Platform::Ref<ButtonLimiter>>& ButtonLimiter::DisabledButtons(Platform::Engine& engine) {
    return State(engine).disabledButtons;
}

void ButtonLimiter::DisableServerButtons(Platform::Engine& engine, std::string_view /*reason*/) {
    LimiterState& state = State(engine);
    // The actions may create or destroy limiters: the collection as it stands now is walked.
    const std::vector<Platform::Ref<ButtonLimiter>> collection = state.buttonCollection;
    for (const Platform::Ref<ButtonLimiter>& limiter : collection) {
        // This also keeps a second disabling pass from remembering a button twice, as the first
        // pass has already made it non-interactable.
        if (!limiter || !limiter->myButton || !limiter->myButton->interactable) continue;
        limiter->myButton->interactable = false;
        if (limiter->onUninteractible) limiter->onUninteractible();
        state.disabledButtons.push_back(limiter);
    }
}

void ButtonLimiter::EnableServerButtons(Platform::Engine& engine) {
    LimiterState& state = State(engine);
    // The list is taken out before any action runs, so an action that starts a new disabling pass
    // fills a fresh list and does not disturb this loop.
    const std::vector<Platform::Ref<ButtonLimiter>> disabled = std::move(state.disabledButtons);
    state.disabledButtons.clear();
    for (const Platform::Ref<ButtonLimiter>& limiter : disabled) {
        if (!limiter) continue;
        if (limiter->myButton) limiter->myButton->interactable = true;
        if (limiter->onInteractible) limiter->onInteractible();
    }
}

void ButtonLimiter::OnCreate() {
    // A limiter on an object without a button still joins the collection; the disabling pass skips
    // it.
    if (Platform::Button* button = object().Find<Platform::Button>()) myButton = *button;
    State(engine()).buttonCollection.push_back(*this);
}

void ButtonLimiter::OnDestroyed() {
    LimiterState& state = State(engine());
    const Platform::Ref<ButtonLimiter> self(*this);
    std::erase(state.buttonCollection, self);
    std::erase(state.disabledButtons, self);
}

}  // namespace Quarrystone::Drovn::Game
