// The information popup: its labels and buttons, callbacks that accumulate until a close, the
// no-close mode, clicks through the pointer, and the back key.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backends/headless/headless_engine.h"
#include "platform/text/localization.h"
#include "platform/ui/headless_input.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "ui/toolkit/info_popup.h"

namespace Quarrystone::Drovn::Game {
namespace {

// Builds the popup from its template in a booted engine. Tests drive it by direct calls, by
// pointer taps or by the back key, and read in ran which actions were run.
class InfoPopup : public ::testing::Test {
protected:
    // The order matters: the scene is registered before the boot, the "Ok" text and the back key's
    // processor exist before the popup is made, and the popup is fetched only after its first
    // frame.
    InfoPopup() {
        eng.scenes().Register(0, "Menu", [](Platform::Scene&) {});
        eng.Boot(0);
        Platform::UiSystem::Of(engine()).SetScreen({540, 960});
        // The source of the "OK" label that the primary button shows when a call gives it no text.
        Platform::Localization::Of(engine()).Set("en", "Ok", "OK");
        engine().CreateObject("BackButtonProcessor").Add<BackButtonProcessor>();
        engine().Instantiate(InfoPopupTemplate());
        eng.Step(1);   // its first frame: the box starts closed
        popup = InfoPopupUI::instance(engine());
    }
    Platform::Engine& engine() { return eng.engine(); }
    bool Shown() const { return popup->disabler->IsDisplayed(); }
    // Reads the object's own flag, not its parents', so it tells what the popup chose for that one
    // button.
    bool Visible(const Platform::Ref<Platform::GameObject>& o) const { return o->ActiveSelf(); }
    // An action that appends its label to ran. The label is captured by value, since the action
    // outlives this call.
    InfoPopupUI::Action Note(std::string what) {
        return [this, what] { ran.push_back(what); };
    }
    // The layout is brought up to date first; otherwise the centre could come from a rectangle not
    // yet laid out and the tap would miss.
    glm::vec2 CentreOf(const Platform::Ref<Platform::GameObject>& o) {
        Platform::UiSystem::Of(engine()).ForceUpdateCanvases();
        auto* rect = o->Find<Platform::RectTransform>();
        return rect->LocalToScreen(rect->rect().center());
    }

    Platform::HeadlessEngine eng;
    // Not owned: the popup belongs to the engine above.
    InfoPopupUI* popup = nullptr;
    std::vector<std::string> ran;
};

TEST_F(InfoPopup, StartsHiddenWithEmptyLists) {
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(popup->onPrimaryButtonClick.empty());
    EXPECT_TRUE(BackButtonComponent::BackStack(engine()).empty());
}

TEST_F(InfoPopup, ShowInfoSetsTheLabelsAndTheButtonsItWasGiven) {
    // The flags secondary and tertiary say whether an action is passed for that button; the fields
    // ending in Shown say what should then be visible.
    struct Case {
        const char* name;
        std::string info;
        bool secondary, tertiary, noClose;
        std::optional<std::string> primaryText;
        bool primaryShown, secondaryShown, tertiaryShown, textBackground;
        const char* primaryLabel;
    };
    const Case cases[] = {
        {"info only", "The text", false, false, false, {}, true, false, false, true, "OK"},
        {"empty info", "", false, false, false, {}, true, false, false, false, "OK"},
        {"two buttons", "x", true, false, false, "Yes", true, true, false, true, "Yes"},
        {"three buttons", "x", true, true, false, "Buy", true, true, true, true, "Buy"},
        {"no close hides every button", "x", true, true, true, {}, false, false, false, true, "OK"},
    };
    // One popup serves all the cases, so each show must also undo the one before. The last case,
    // for example, has to hide the three buttons its predecessor showed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A null action stands for a button that isn't wanted, while no primary text selects the
        // default label.
        popup->ShowInfo(c.info, "Title", c.noClose, {}, c.primaryText, c.secondary ? Note("2") : nullptr, "Later",
                        c.tertiary ? Note("3") : nullptr, std::nullopt);
        EXPECT_TRUE(Shown());
        EXPECT_EQ(popup->titleText->text(), "Title");
        EXPECT_EQ(popup->infoText->text(), c.info);
        EXPECT_EQ(popup->primaryButtonText->text(), c.primaryLabel);
        // The label is set even where the button stays hidden, as in the first case.
        EXPECT_EQ(popup->secondaryButtonText->text(), "Later");
        EXPECT_EQ(popup->tertiaryButtonText->text(), "");   // no text given: empty
        EXPECT_EQ(Visible(popup->primaryButton), c.primaryShown);
        EXPECT_EQ(Visible(popup->secondaryButton), c.secondaryShown);
        EXPECT_EQ(Visible(popup->tertiaryButton), c.tertiaryShown);
        // The background follows the text: only the case with empty info hides it.
        EXPECT_EQ(Visible(popup->textBackground), c.textBackground);
        EXPECT_EQ(popup->noCloseMode, c.noClose);
        popup->PrimaryButtonClick();   // closes in every mode
        EXPECT_FALSE(Shown());
    }
}

TEST_F(InfoPopup, CallbacksOfTwoShowsRunInOrderThenTheBoxCloses) {
    popup->ShowInfo("first", "T", false, Note("first"));
    // Shown again without a close in between: the text is replaced, but the primary list grows to
    // first, second.
    popup->ShowInfo("second", "T", false, Note("second"), {}, Note("second's secondary"));
    EXPECT_EQ(popup->infoText->text(), "second");
    popup->PrimaryButtonClick();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    EXPECT_FALSE(Shown());
    // The close reset all three lists: the secondary action is gone with them.
    popup->ShowInfo("third", "T");
    // With its list empty the click runs nothing, so ran stays at 2; a leftover action would make
    // it 3.
    popup->SecondaryButtonClick();
    EXPECT_EQ(ran.size(), 2u);
}

TEST_F(InfoPopup, NoCloseModeKeepsTheBoxOpenUntilAClosableShow) {
    popup->ShowInfo("Wait", "T", true, Note("primary"));
    // Refused because of the no-close mode; the same call succeeds after the closable show below.
    popup->Close();
    EXPECT_TRUE(Shown());
    Platform::HeadlessInput(engine()).KeyPress(Platform::KeyCode::Escape);
    eng.Step(2);
    EXPECT_TRUE(Shown());   // the back key asks it to close, and it stays
    // Showing with noClose false lifts the mode and brings the primary button back.
    popup->ShowInfo("Done", "T", false);
    EXPECT_TRUE(Visible(popup->primaryButton));
    popup->Close();
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(ran.empty());   // a close runs no callback
    // The action from the first show was still in the list, and Close dropped it without running
    // it.
    EXPECT_TRUE(popup->onPrimaryButtonClick.empty());
}

TEST_F(InfoPopup, AClickOnTheDrawnButtonRunsItsListAndCloses) {
    popup->ShowInfo("Are you sure?", "Quit", false, Note("quit"), "Quit", Note("stay"), "Stay");
    eng.Step(1);
    // Goes through the pointer and the laid-out canvas rather than calling the click method, so it
    // also checks that the drawn button is wired to its list.
    Platform::HeadlessInput(engine()).Tap(CentreOf(popup->secondaryButton));
    eng.Step(3);
    // Only the list of the tapped button runs; "quit" is discarded by the close.
    EXPECT_EQ(ran, std::vector<std::string>{"stay"});
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(BackButtonComponent::BackStack(engine()).empty());
}

TEST_F(InfoPopup, TheBackKeyClosesAClosableBox) {
    popup->ShowInfo("Info", "T", false, Note("primary"));
    // Showing the box puts one entry on the back stack, which is how the key finds it; closing
    // takes it off again.
    EXPECT_EQ(BackButtonComponent::BackStack(engine()).size(), 1u);
    Platform::HeadlessInput(engine()).KeyPress(Platform::KeyCode::Escape);
    eng.Step(2);
    EXPECT_FALSE(Shown());
    // Unlike a click on the primary button, the back key closes without running the primary
    // action.
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(BackButtonComponent::BackStack(engine()).empty());
}

TEST_F(InfoPopup, ACallbackThatShowsAgainIsClosedByTheClickAfterIt) {
    // The click's close steps follow its callbacks: a box shown from a callback closes with them.
    popup->ShowInfo("one", "T", false, [this] { popup->ShowInfo("two", "T", false, Note("two")); });
    // The callback shows "two" and adds its action to the list while the click is still at work.
    // The steps after the callbacks then empty the list and close the box.
    popup->PrimaryButtonClick();
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(popup->onPrimaryButtonClick.empty());
    // Note("two") was added too late for this click and dropped by the reset, so it never runs.
    EXPECT_TRUE(ran.empty());
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
