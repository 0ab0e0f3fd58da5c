#pragma once
// Popups and the back key.
//
// Every popup owns a PopupHandler, which shows and hides it (by enabling a canvas or by activating
// an object). While it is shown the popup's BackButtonComponent (if any) stands on the class-wide
// back stack, whose topmost action the back key runs, and the popup holds a scroll lock, keyed by
// its handler id, that stops the main menu from swiping between its pages. There is no popup stack
// of its own: the order of popups is the order of the back stack.
//
// The toolkit sees the engine layer only, so the main menu's lock set is reached through a small
// interface of its own: the application names where the lock of the moment is (SetScrollLockSource),
// answering none while the controller, its player model or the main menu is missing.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/event.h"
#include "platform/ui/canvas.h"

namespace Quarrystone::Drovn::Game {

// How a popup is shown: by enabling a canvas, or by activating an object.
enum class UIDisableType : int32_t { CanvasDisable = 0, GameObjectDeactivate = 1 };

// The main menu's set of lock ids: swiping between its pages stops while the set is not empty.
class IScrollLock {
public:
    virtual ~IScrollLock() = default;
    // isLocked adds the id when it is not yet in the set, otherwise removes it when it is.
    virtual void SetScrollLock(bool isLocked, int32_t handlerID) = 0;
};

class BackButtonComponent : public Platform::Component {
public:
    using Action = std::function<void()>;
    using ActionPtr = std::shared_ptr<const Action>;

    // The class-wide back stack: its last entry is the top.
    static std::vector<ActionPtr>& BackStack(Platform::Engine& engine);

    // Runs the topmost entry that is not null and says true; false when there is none. The entry
    // stays: it goes when its popup unregisters (normally through the action itself).
    static bool ActivateBackButton(Platform::Engine& engine);

    // What the component does when the back key reaches it (typically its popup's close).
    Platform::Event<> OnBackButton;
    bool registerOnEnable = true;

    // Appends the component's one action to the back stack (also when it is already there).
    void Register();
    // Removes the first occurrence of the component's action (nothing when it is not there).
    void Unregister();

    std::string ToString() const { return "BackButtonComponent: " + object().name(); }

protected:
    void OnEnabled() override {
        if (registerOnEnable) Register();
    }
    void OnDisabled() override {
        if (registerOnEnable) Unregister();
    }

private:
    const ActionPtr& BackAction();
    ActionPtr backAction_;   // made at the first Register or Unregister; found again by identity
};

// Turns the back key (Escape) into ActivateBackButton calls: once on the frame the key goes down.
class BackButtonProcessor : public Platform::Component {
protected:
    void OnFrame() override;
};

class PopupHandler : public Platform::Component {
public:
    using ScrollLockSource = std::function<IScrollLock*()>;

    // Where popups find the main menu's lock (see above); an empty source locks nothing.
    static void SetScrollLockSource(Platform::Engine& engine, ScrollLockSource source);
    // The next handler id to hand out (0 at the start of the run).
    static int32_t HandlerCount(Platform::Engine& engine);

    Platform::Ref<Platform::Canvas> canvasDisabler;     // CanvasDisable; may be missing
    Platform::Ref<BackButtonComponent> backButtonHandler;   // optional
    Platform::Ref<Platform::GameObject> disabler;       // GameObjectDeactivate
    UIDisableType disableType = UIDisableType::CanvasDisable;

    int32_t handlerID() const noexcept { return handlerID_; }

    // The canvas's enabled flag, or the disabler's own active flag (not whether it is active in
    // the hierarchy); false without either.
    bool IsDisplayed() const;
    // Shows or hides, registers or unregisters the back button and takes or releases the scroll
    // lock, whatever the state was before.
    void SetIsDisplayed(bool value);
    // Only when the state changes, so that a popup already shown (hidden) touches neither the back
    // stack nor the scroll lock.
    void Show() {
        if (!IsDisplayed()) SetIsDisplayed(true);
    }
    void Hide() {
        if (IsDisplayed()) SetIsDisplayed(false);
    }

protected:
    // Takes the next id, then hides: a popup whose scene state is shown starts hidden.
    void OnCreate() override;
    // Releases its back button and scroll lock even when it reads as hidden.
    void OnDestroyed() override { SetIsDisplayed(false); }

private:
    int32_t handlerID_ = -1;
};

}  // namespace Quarrystone::Drovn::Game
