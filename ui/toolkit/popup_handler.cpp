/*
 * Ties a popup's visibility to the back stack and the scroll lock. SetIsDisplayed is where all
 * three change together, and Show and Hide reach it only on a real change. The back key runs an
 * action from the stack, which raises the component's event; closing the popup is left to whoever
 * listens. The stack, the id counter and the lock source are kept in the engine's statics, shared
 * by the handlers of that engine.
 */
#include "ui/toolkit/popup_handler.h"

#include <algorithm>

#include "platform/ui/ui_system.h"

namespace Quarrystone::Drovn::Game {

namespace {

struct BackStackState {
    std::vector<BackButtonComponent::ActionPtr> backStack;
};

struct PopupState {
    int32_t handlerCount = 0;
    PopupHandler::ScrollLockSource scrollLock;
};

}  // namespace

// ----- BackButtonComponent -----

std::vector<BackButtonComponent::ActionPtr>& BackButtonComponent::BackStack(Platform::Engine& engine) {
    return engine.Statics<BackStackState>().backStack;
}

bool BackButtonComponent::ActivateBackButton(Platform::Engine& engine) {
    const auto& stack = BackStack(engine);
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        // Skips both a null pointer and a pointer to an empty function, which would throw when
        // called.
        if (!*it || !**it) continue;
        // The copied pointer keeps the function alive if its entry is erased while it runs. The
        // iterator may be invalid afterwards, hence the immediate return.
        const ActionPtr action = *it;   // the action may unregister itself
        (*action)();
        return true;
    }
    return false;
}

// Functions can't be compared, so the stack entry is found again by its pointer; one shared action
// per component makes that work. It holds a testable reference because the stack may keep it
// longer than the component lives.
const BackButtonComponent::ActionPtr& BackButtonComponent::BackAction() {
    if (!backAction_) {
        Platform::Ref<BackButtonComponent> self(*this);
        backAction_ = std::make_shared<const Action>([self] {
            if (self) self->OnBackButton.Raise();
        });
    }
    return backAction_;
}

void BackButtonComponent::Register() {
    BackStack(engine()).push_back(BackAction());
}

void BackButtonComponent::Unregister() {
    auto& stack = BackStack(engine());
    const auto found = std::find(stack.begin(), stack.end(), BackAction());
    if (found != stack.end()) stack.erase(found);
}

// ----- BackButtonProcessor -----

void BackButtonProcessor::OnFrame() {
    // On the frame the key goes down, not while it is held: a held key would close one popup a frame.
    if (Platform::UiSystem::Of(engine()).input().GetKeyDown(Platform::KeyCode::Escape))
        BackButtonComponent::ActivateBackButton(engine());
}

// ----- PopupHandler -----

void PopupHandler::SetScrollLockSource(Platform::Engine& engine, ScrollLockSource source) {
    engine.Statics<PopupState>().scrollLock = std::move(source);
}

int32_t PopupHandler::HandlerCount(Platform::Engine& engine) {
    return engine.Statics<PopupState>().handlerCount;
}

bool PopupHandler::IsDisplayed() const {
    switch (disableType) {
    case UIDisableType::CanvasDisable:
        return canvasDisabler && canvasDisabler->Enabled();
    case UIDisableType::GameObjectDeactivate:
        return disabler && disabler->ActiveSelf();
    }
    return false;
}

// Runs in full even when the value is unchanged: a second true appends the back action again, and
// Unregister takes off one entry at a time.
void PopupHandler::SetIsDisplayed(bool value) {
    if (disableType == UIDisableType::CanvasDisable) {
        if (canvasDisabler) canvasDisabler->SetEnabled(value);
    } else if (disableType == UIDisableType::GameObjectDeactivate) {
        if (disabler) disabler->SetActive(value);
    }
    if (backButtonHandler) {
        if (value) backButtonHandler->Register();
        else backButtonHandler->Unregister();
    }
    // The source is asked on each call and its answer is not kept, so the lock may differ or be
    // absent from one call to the next.
    const ScrollLockSource& source = engine().Statics<PopupState>().scrollLock;
    if (IScrollLock* lock = source ? source() : nullptr) lock->SetScrollLock(value, handlerID_);
}

void PopupHandler::OnCreate() {
    int32_t& count = engine().Statics<PopupState>().handlerCount;
    // The id is taken before Hide, which may pass it to the scroll lock; otherwise the lock would
    // see -1. The counter only goes up here, so the first handler gets 0, the next 1, and no id is
    // handed out again when a popup is destroyed.
    handlerID_ = count;
    ++count;
    Hide();
}

}  // namespace Quarrystone::Drovn::Game
