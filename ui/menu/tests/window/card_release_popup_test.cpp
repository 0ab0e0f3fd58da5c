// The card release popup in the menu scene on both backends: the arrival's steps in order, the
// queue of cards announced at once, the skip during the fly-in, the tap on the card, the scroll
// lock and the pending mark; in the window, the card's face drawn and its button clicked.

#include <gtest/gtest.h>

#include "platform/text/localization.h"
#include "presentation/headless/call_log.h"
#include "presentation/headless/main_menu.h"
#include "presentation/tutorial.h"
#include "rules/names.h"
#include "ui/menu/card_release_popup.h"
#include "ui/testing/menu/menu_scene.h"
#include "ui/toolkit/builder.h"

namespace Quarrystone::Drovn::Game::ScreenTesting {
namespace {

namespace SDD = SharedDataDefinitions;
using Toolkit::TimelineStep;

// Longer than the whole arrival (3.7 s with the template's durations).
constexpr int kArrivalFrames = 90;

// Tests announce cards with Show, move time on with Arrive or single steps, and then read the
// popup's own fields next to what the scene displays. The info panel is a recording one, so a tap
// that opens it can be checked by its arguments.
class CardRelease : public MenuSceneTest {
protected:
    CardRelease()
        : MenuSceneTest(
              [](ClientKit& kit) {
                  kit.menuScreens.cardRelease = CardReleaseScreenTemplate();
                  kit.menuScreens.infoPanel = OpenedInfoPanelScreen();
              },
              {.width = 360, .height = 640}) {}

    // The popup is looked up through the engine on each call. The cast gives null for a missing or
    // different popup, and the throw turns that into a readable failure instead of a crash.
    CardReleaseScreen& popup() {
        auto* p = dynamic_cast<CardReleaseScreen*>(CardReleasePopup::instance(screen.engine()));
        if (!p) throw std::logic_error("no card release popup of the kit");
        return *p;
    }
    HeadlessMainMenuUI& headlessMenu() { return dynamic_cast<HeadlessMainMenuUI&>(menu()); }
    bool Shown() { return screen.Find("CardReleasePopup/Panel").ActiveSelf(); }
    // Card ids index the names table directly, so the id must lie within it. The text is fetched
    // under the card's name plus "_Name".
    std::string NameOf(int32_t card) {
        return Platform::Localization::Of(screen.engine()).Get(std::string(SDD::Names::CardNames[static_cast<size_t>(card)]) + "_Name");
    }
    // Looks for the popup's own lock id, so locks held by others do not count.
    bool Locked() {
        const auto& locks = headlessMenu().scrollLocks;
        return std::find(locks.begin(), locks.end(), CardReleaseScreen::kScrollLockId) != locks.end();
    }
    // A tap on the popup away from the card and its button.
    void TapBeside() { screen.ClickAt(screen.PointIn("CardReleasePopup/Panel", {0.05f, 0.5f})); }
    // 90 frames of 0.05 s make 4.5 s, enough to pass the last step at 3.7 s.
    void Arrive() { screen.Step(kArrivalFrames, 0.05f); }
};

// The timeline is compared as data first, before any frame runs, and then played to its end to
// check where everything comes to rest.
TEST_P(CardRelease, TheArrivalRunsItsTenStepsInOrder) {
    popup().Show(3);
    // Each row gives a start and a duration in seconds; rows with the same start run side by side.
    // A later group starts where the one before ends: the punch ends at 0.6 + 0.3 = 0.9, the pause
    // at 1.9, the contraction at 2.1, the return at 2.4, the second pause at 3.4 and the button at
    // 3.7.
    const std::vector<TimelineStep> expected = {
        {"card flies in: x", 0, 0.6f},  {"card flies in: y", 0, 0.6f},   {"card grows", 0, 0.6f},
        {"card turns", 0, 0.6f},        {"header grows", 0, 0.6f},       {"header fades in", 0.3f, 0.3f},
        {"card hits", 0.6f, 0},         {"card punches", 0.6f, 0.3f},    {"pause", 0.9f, 1},
        {"card contracts", 1.9f, 0.2f},
        {"card revealed", 2.1f, 0},     {"footer fades in", 2.1f, 0.3f}, {"card returns", 2.1f, 0.3f},
        {"name effects", 2.4f, 0},      {"pause", 2.4f, 1},              {"button fades in", 3.4f, 0.3f}, {"button grows", 3.4f, 0.3f},
        {"button opens", 3.7f, 0},
    };
    // Asserted, because the loop below indexes both lists by the same number.
    ASSERT_EQ(popup().steps.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].what);
        EXPECT_EQ(popup().steps[i].what, expected[i].what);
        EXPECT_NEAR(popup().steps[i].at, expected[i].at, 1e-4f);
        EXPECT_NEAR(popup().steps[i].duration, expected[i].duration, 1e-4f);
    }
    // It starts away and turned, its button closed and shut.
    EXPECT_EQ(popup().card->anchoredPosition(), popup().cardStartPos);
    // Read before the first step, while the popup is still in its starting state.
    EXPECT_FALSE(popup().button->interactable);
    EXPECT_FLOAT_EQ(popup().buttonCanvasGroup->alpha, 0);
    Arrive();
    EXPECT_NEAR(popup().card->transform().localScale().x, 1, 1e-3f);
    EXPECT_NEAR(popup().card->anchoredPosition().y, 120, 1e-3f);
    EXPECT_NEAR(glm::degrees(glm::roll(popup().card->transform().localRotation())), 0, 1e-2f);
    EXPECT_TRUE(popup().button->interactable) << "the button opens when its fade ends";
    EXPECT_FLOAT_EQ(popup().buttonCanvasGroup->alpha, 1);
    EXPECT_TRUE(popup().showSequencePlaying) << "until the first skip";
}

// The first Show displays its card at once and later ones wait in the queue. Each click on the
// button brings up the next card, and the click on the last one closes the popup.
TEST_P(CardRelease, CardsAnnouncedAtOnceFollowInOrderEachAfterTheButton) {
    struct Case {
        std::string name;
        std::vector<int32_t> announced;
        std::vector<int32_t> shown;
    };
    // The second case shows that the queue keeps duplicates: 7 announced twice is shown twice.
    const std::vector<Case> cases = {
        {"three at once", {3, 7, 12}, {3, 7, 12}},
        {"one card twice while another is up", {3, 7, 7}, {3, 7, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int32_t card : c.announced) popup().Show(card);
        std::vector<int32_t> shown;
        // The bound lets one card too many through, so a stray extra appears as a difference in
        // the lists, and a popup that never closes cannot hang the test.
        while (Shown() && shown.size() <= c.announced.size()) {
            EXPECT_TRUE(popup().pendingNewCardReleasePopup);
            EXPECT_TRUE(Locked());
            shown.push_back(popup().theCard);
            EXPECT_EQ(screen.ReadText("CardCanvas/Card/Name"), NameOf(popup().theCard));
            // The button takes no click until the arrival's last step, so the time must pass
            // before the click below.
            Arrive();
            screen.Click("ButtonRoot/Button");
        }
        EXPECT_EQ(shown, c.shown);
        // The next case uses the same popup, so everything must be back at rest here: queue,
        // pending mark, lock and canvas.
        EXPECT_TRUE(popup().cardQueue.empty());
        EXPECT_FALSE(popup().pendingNewCardReleasePopup);
        EXPECT_FALSE(Locked()) << "the lock goes with the last card";
        EXPECT_FALSE(popup().cardCanvas->Enabled());
    }
}

TEST_P(CardRelease, ATapDuringTheFlyInPutsTheCardInPlaceAndASecondDoesNothing) {
    popup().Show(3);
    // Three frames are 0.15 s, a quarter of the 0.6 s flight.
    screen.Step(3, 0.05f);
    ASSERT_NE(popup().card->anchoredPosition(), glm::vec2(0, 120)) << "still flying";
    // The skip puts the end values in place directly, which is why position and scale are compared
    // exactly here and not within a tolerance.
    TapBeside();
    EXPECT_FALSE(popup().showSequencePlaying);
    EXPECT_EQ(popup().card->anchoredPosition(), glm::vec2(0, 120));
    EXPECT_EQ(popup().card->transform().localScale(), glm::vec3(1));
    EXPECT_TRUE(popup().button->interactable);
    EXPECT_FLOAT_EQ(popup().buttonCanvasGroup->alpha, 1);
    EXPECT_FLOAT_EQ(popup().headerCanvasGroup->alpha, 0);
    // Steps through the whole length of the arrival; a timeline still running after the skip would
    // move the card away again.
    screen.Step(kArrivalFrames, 0.05f);
    EXPECT_EQ(popup().card->anchoredPosition(), glm::vec2(0, 120)) << "the arrival is over";
    // The second tap changes nothing: the header stays faded, the card where it is.
    popup().headerCanvasGroup->SetAlpha(0.5f);
    // The header was set to 0.5, a value the skip does not leave behind, so a second skip would
    // show by putting it back to 0.
    TapBeside();
    EXPECT_FLOAT_EQ(popup().headerCanvasGroup->alpha, 0.5f);
    EXPECT_TRUE(Shown());
    screen.Click("ButtonRoot/Button");
    EXPECT_FALSE(Shown());
}

// The recording panel keeps a pair for each opening: the card, and whether its buttons are wanted.
TEST_P(CardRelease, ATapOnTheCardOpensItsInformationAtLevelZero) {
    popup().Show(12);
    Arrive();
    screen.Click("CardCanvas/Card");
    auto& panel = dynamic_cast<OpenedInfoPanel&>(*menu().infoPanel);
    // Asserted before the entry is read, and it also shows that one tap opens the panel just once.
    ASSERT_EQ(panel.opened.size(), 1u);
    EXPECT_EQ(panel.opened[0].first.CardId, 12);
    EXPECT_EQ(panel.opened[0].first.Level, 0);
    EXPECT_TRUE(panel.opened[0].second) << "with its buttons";
    EXPECT_TRUE(Shown()) << "the popup stays under the panel";
}

TEST_P(CardRelease, NothingShowsDuringATutorial) {
    // The tutorial state is shared through the engine, so it is set before Show and put back to
    // None at the end.
    TutorialUI::shared(screen.engine()).activeTutorial = SDD::Tutorial::TutorialSecondMetagame;
    popup().Show(3);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(popup().pendingNewCardReleasePopup);
    EXPECT_TRUE(popup().cardQueue.empty()) << "the card is not kept for later";
    TutorialUI::shared(screen.engine()).activeTutorial = SDD::Tutorial::None;
}

TEST_P(CardRelease, TheCardsFaceIsDrawnAndItsButtonClosesThePopup) {
    popup().Show(3);
    Arrive();
    // Colours exist just on the backend that draws; the click and the closing below are checked on
    // both.
    if (screen.HasPixels()) {
        EXPECT_TRUE(Near(screen.PixelIn("CardCanvas/Card/Art"), {89, 128, 217}, 12)) << screen.PixelIn("CardCanvas/Card/Art");
        EXPECT_TRUE(Near(screen.PixelIn("ButtonRoot/Button", {0.1f, 0.5f}), {51, 166, 77}, 12))
            << screen.PixelIn("ButtonRoot/Button", {0.1f, 0.5f});
    }
    screen.Click("ButtonRoot/Button");
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(popup().pendingNewCardReleasePopup);
}

INSTANTIATE_TEST_SUITE_P(Backends, CardRelease, BothBackends, BackendName);

}  // namespace
}  // namespace Quarrystone::Drovn::Game::ScreenTesting
