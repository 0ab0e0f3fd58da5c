/*
 * Drives the network overlay's issue and waiting panels on a headless engine and checks both what
 * is visible and which scroll locks the main menu holds. The fixture boots a scene containing the
 * overlay, which reaches a recording menu through a locator function. Showing a panel takes a lock
 * under that panel's own id, -20 for issue and -30 for waiting, and hiding it releases that id.
 * The later tests cover the overlay's lifetime: a scene reload must leave the first instance in
 * charge, and its destruction must free both locks.
 */
#include "app/network_issue_display.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "platform/backends/headless/headless_engine.h"

namespace Quarrystone::Drovn::Game {
namespace {

using Platform::GameObject;
using Platform::LoadMode;
using Platform::Scene;

// The main menu's lock set, with every call kept.
struct RecordingMenu final : IMainMenuScrollLock {
    // held behaves as a set, so locking an id twice holds it once and releasing an id not held
    // changes nothing. calls keeps the repeats, which lets a test see a redundant call that held
    // would hide.
    void SetScrollLock(bool isLocked, int handlerID) override {
        calls.emplace_back(isLocked, handlerID);
        if (isLocked) {
            held.insert(handlerID);
        } else {
            held.erase(handlerID);
        }
    }
    std::set<int> held;
    std::vector<std::pair<bool, int>> calls;
};

class NetworkIssueDisplayTest : public ::testing::Test {
protected:
    NetworkIssueDisplayTest() {
        // Every load of the boot scene brings its own copy of the overlay.
        eng.scenes().Register(0, "Boot", [](Scene& scene) {
            GameObject& root = scene.CreateRoot("NetworkIssueDisplay");
            GameObject& issue = root.AddChild("issue");
            // Must stay the second child, because Waiting() finds the panel as Child(1).
            GameObject& waiting = root.AddChild("waiting");
            issue.SetActive(false);
            waiting.SetActive(false);
            root.Add<NetworkIssueDisplay>(issue, waiting);
        });
        // Set before the boot so the overlay has it from its first frame. The lambda reads
        // menuExists at each call, so a test can take the menu away after the boot.
        NetworkIssueDisplay::SetMainMenuLocator(eng.engine(), [this]() -> IMainMenuScrollLock* {
            return menuExists ? &menu : nullptr;
        });
        eng.Boot(0);
        eng.Step();
    }

    // Needs a living overlay; the destruction test therefore asks instance() directly once the
    // overlay is gone.
    NetworkIssueDisplay& overlay() { return *NetworkIssueDisplay::instance(eng.engine()); }
    GameObject& Waiting() { return overlay().transform().Child(1).object(); }

    // Declared before the engine: the overlay's end at the engine's end still reaches them.
    RecordingMenu menu;
    bool menuExists = true;
    Platform::HeadlessEngine eng;
};

// Shows are not counted: one hide undoes two shows, for the panel and for its lock.
TEST_F(NetworkIssueDisplayTest, ShowShowHideLeavesThePanelHiddenAndItsLockReleased) {
    ASSERT_NE(NetworkIssueDisplay::instance(eng.engine()), nullptr);
    EXPECT_FALSE(overlay().IssueDisplayVisible());
    overlay().ShowIssueDisplay();
    overlay().ShowIssueDisplay();
    EXPECT_TRUE(overlay().IssueDisplayVisible());
    EXPECT_EQ(menu.held, (std::set<int>{-20}));
    overlay().HideIssueDisplay();
    EXPECT_FALSE(overlay().IssueDisplayVisible());
    EXPECT_TRUE(menu.held.empty());
    overlay().HideIssueDisplay();   // a hide without a show releases a lock not held: harmless
    EXPECT_TRUE(menu.held.empty());
}

TEST_F(NetworkIssueDisplayTest, WaitingPanelIsLockedOnceAndHiddenOnlyWhenShown) {
    overlay().HideWaitingDisplay();
    EXPECT_TRUE(menu.calls.empty());
    overlay().ShowWaitingDisplay();
    overlay().ShowWaitingDisplay();
    EXPECT_TRUE(Waiting().ActiveSelf());
    // The early hide and the second show left no trace in the call list, so the waiting panel
    // calls the menu only when its state changes.
    EXPECT_EQ(menu.calls, (std::vector<std::pair<bool, int>>{{true, -30}}));
    overlay().HideWaitingDisplay();
    EXPECT_FALSE(Waiting().ActiveSelf());
    EXPECT_EQ(menu.calls.back(), std::make_pair(false, -30));
}

TEST_F(NetworkIssueDisplayTest, PanelsAreIndependent) {
    overlay().ShowIssueDisplay();
    overlay().ShowWaitingDisplay();
    overlay().HideIssueDisplay();
    EXPECT_TRUE(Waiting().ActiveSelf());
    EXPECT_FALSE(overlay().IssueDisplayVisible());
    // Separate ids keep the locks apart: releasing -20 leaves -30 held, so the menu remains locked
    // for the waiting panel.
    EXPECT_EQ(menu.held, (std::set<int>{-30}));
}

TEST_F(NetworkIssueDisplayTest, WithoutAMainMenuThePanelsStillShow) {
    menuExists = false;
    overlay().ShowIssueDisplay();
    overlay().ShowWaitingDisplay();
    EXPECT_TRUE(overlay().IssueDisplayVisible());
    EXPECT_TRUE(Waiting().ActiveSelf());
    EXPECT_TRUE(menu.calls.empty());
}

TEST_F(NetworkIssueDisplayTest, ACopyInAReloadedSceneRemovesItselfAndTheFirstKeepsServing) {
    NetworkIssueDisplay* first = &overlay();
    EXPECT_EQ(WebAPIRequest::Services(eng.engine()).overlay, first);
    first->ShowIssueDisplay();
    eng.scenes().Load(0, LoadMode::Single);   // what a restart does
    // Gives the load and the copy's removal of itself frames to finish before the checks.
    eng.Step(2);
    EXPECT_EQ(NetworkIssueDisplay::instance(eng.engine()), first);
    EXPECT_EQ(WebAPIRequest::Services(eng.engine()).overlay, first);
    EXPECT_TRUE(first->IssueDisplayVisible());
    EXPECT_EQ(menu.held, (std::set<int>{-20}));   // the copy's end did not release the first's lock
    // The scene contributes one component per load, so a count of 2 would mean that the copy is
    // still alive.
    EXPECT_EQ(eng.engine().LiveComponentCount(), 1u);
    first->HideIssueDisplay();
    EXPECT_FALSE(first->IssueDisplayVisible());
}

TEST_F(NetworkIssueDisplayTest, DestroyingTheOverlayReleasesBothLocks) {
    overlay().ShowIssueDisplay();
    overlay().ShowWaitingDisplay();
    // The overlay ends with both panels still shown, so its own end has to release the locks. The
    // service pointer must become null too, or requests would keep pointing at a destroyed object.
    eng.engine().Destroy(overlay().object());
    eng.Step();
    EXPECT_EQ(NetworkIssueDisplay::instance(eng.engine()), nullptr);
    EXPECT_EQ(WebAPIRequest::Services(eng.engine()).overlay, nullptr);
    EXPECT_TRUE(menu.held.empty());
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
