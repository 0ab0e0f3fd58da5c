#pragma once
// The application-wide overlay: the network-issue panel (shown while a failed server call is
// retried, or while a battle waits for the relay) and the waiting panel (shown while a queued
// server call has been out for more than a second). Each shown panel locks the main menu's
// scrolling under its own id. The first overlay created lives across every scene load and serves
// the server calls; a copy in a later scene (the reloaded boot scene after a restart) removes
// itself.

#include <functional>

#include "platform/engine/engine.h"
#include "server/web_api_request.h"

namespace Quarrystone::Drovn::Game {

// The main menu's scroll lock: a set of lock ids, scrolling is off while any is held.
class IMainMenuScrollLock {
public:
    virtual ~IMainMenuScrollLock() = default;
    virtual void SetScrollLock(bool isLocked, int handlerID) = 0;
};

class NetworkIssueDisplay final : public Platform::Component, public INetworkIssueOverlay {
public:
    static constexpr int IssueLockId = -20;
    static constexpr int WaitingLockId = -30;

    // ----- set in the scene: the two panels, objects of the overlay's scene, each shown exactly
    // while active (the kit's template builds them with their words, app/client_kit.h) -----
    Platform::Ref<Platform::GameObject> disabler;          // the network-issue panel
    Platform::Ref<Platform::GameObject> waitingDisabler;   // the waiting panel

    NetworkIssueDisplay() = default;
    NetworkIssueDisplay(Platform::GameObject& issuePanel, Platform::GameObject& waitingPanel)
        : disabler(issuePanel), waitingDisabler(waitingPanel) {}

    // The live overlay, or null.
    static NetworkIssueDisplay* instance(Platform::Engine& engine);
    // How the overlay finds the main menu: through the application controller and its player
    // model coordinator, null while any of them is missing. Without one the panels still show;
    // only the locks are skipped.
    static void SetMainMenuLocator(Platform::Engine& engine, std::function<IMainMenuScrollLock*()> locator);

    void ShowIssueDisplay() override;
    void HideIssueDisplay() override;
    bool IssueDisplayVisible() const;
    void ShowWaitingDisplay();
    void HideWaitingDisplay();

protected:
    void OnCreate() override;
    void OnDestroyed() override;
    void VisitRefs(Platform::RefVisitor& visit) override {
        visit(disabler);
        visit(waitingDisabler);
    }

private:
    IMainMenuScrollLock* MainMenu() const;
};

}  // namespace Quarrystone::Drovn::Game
