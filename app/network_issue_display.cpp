/*
 * Shows and hides two panels and mirrors each into a scroll lock on the main menu. The live
 * overlay and the function that finds the menu are kept per engine, so the locator can be set
 * before an overlay exists. Creation claims the instance and registers with the web request
 * services; destruction undoes both, but only for the overlay that made the claim.
 */
#include "app/network_issue_display.h"

namespace Quarrystone::Drovn::Game {
namespace {

struct OverlayStatics {
    Platform::Ref<NetworkIssueDisplay> instance;
    std::function<IMainMenuScrollLock*()> mainMenu;
};

OverlayStatics& Statics(Platform::Engine& engine) { return engine.Statics<OverlayStatics>(); }

}  // namespace

NetworkIssueDisplay* NetworkIssueDisplay::instance(Platform::Engine& engine) { return Statics(engine).instance.get(); }

void NetworkIssueDisplay::SetMainMenuLocator(Platform::Engine& engine, std::function<IMainMenuScrollLock*()> locator) {
    Statics(engine).mainMenu = std::move(locator);
}

IMainMenuScrollLock* NetworkIssueDisplay::MainMenu() const {
    const auto& locate = Statics(engine()).mainMenu;
    return locate ? locate() : nullptr;
}

void NetworkIssueDisplay::OnCreate() {
    OverlayStatics& statics = Statics(engine());
    // The early return leaves the instance and the services' overlay pointing at the first one.
    if (statics.instance && statics.instance.get() != this) {
        engine().Destroy(object());
        return;
    }
    statics.instance = *this;
    // The overlay may sit below other objects, so the topmost ancestor is the one kept across
    // loads.
    Platform::GameObject* root = &object();
    while (root->parent()) root = root->parent();
    engine().KeepAcrossLoads(*root);
    WebAPIRequest::Services(engine()).overlay = this;
}

void NetworkIssueDisplay::OnDestroyed() {
    // Only the live overlay owns the locks; a copy that removes itself leaves them alone.
    OverlayStatics& statics = Statics(engine());
    if (statics.instance.get() != this) return;
    // The menu can outlast the overlay, and a lock left behind would have no one to release it.
    if (IMainMenuScrollLock* menu = MainMenu()) {
        menu->SetScrollLock(false, IssueLockId);
        menu->SetScrollLock(false, WaitingLockId);
    }
    statics.instance.reset();
    WebApiServices& services = WebAPIRequest::Services(engine());
    if (services.overlay == this) services.overlay = nullptr;
}

void NetworkIssueDisplay::ShowIssueDisplay() {
    if (disabler) disabler->SetActive(true);
    if (IMainMenuScrollLock* menu = MainMenu()) menu->SetScrollLock(true, IssueLockId);
}

void NetworkIssueDisplay::HideIssueDisplay() {
    if (IMainMenuScrollLock* menu = MainMenu()) menu->SetScrollLock(false, IssueLockId);
    if (disabler) disabler->SetActive(false);
}

bool NetworkIssueDisplay::IssueDisplayVisible() const { return disabler && disabler->ActiveSelf(); }

void NetworkIssueDisplay::ShowWaitingDisplay() {
    // An already visible panel returns here, so the lock changes only together with the panel's
    // state.
    if (!waitingDisabler || waitingDisabler->ActiveSelf()) return;
    waitingDisabler->SetActive(true);
    if (IMainMenuScrollLock* menu = MainMenu()) menu->SetScrollLock(true, WaitingLockId);
}

void NetworkIssueDisplay::HideWaitingDisplay() {
    if (!waitingDisabler || !waitingDisabler->ActiveSelf()) return;
    if (IMainMenuScrollLock* menu = MainMenu()) menu->SetScrollLock(false, WaitingLockId);
    waitingDisabler->SetActive(false);
}

}  // namespace Quarrystone::Drovn::Game
