// The chest reward popup in the logged-in menu against the fake game server: a slot's open request
// drops the chest before its reply, the reply opens it; a reward without cards sends its trace; a
// flip with nothing left sends the flip trace and closes; the picks of two draft chests leave in
// one request when the last reward closes; every close reports to both menu tutorials.

#include <gtest/gtest.h>

#include "app/headless/headless_client_kit.h"
#include "app/tests/support/logged_in_client.h"
#include "presentation/headless/headless_templates.h"
#include "server/queued_web_api_request.h"
#include "ui/shop/chest_popup/chest_popup_template.h"
#include "ui/shop/chest_popup/chest_reward_popup.h"
#include "ui/toolkit/popup_handler.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

namespace SDD = SharedDataDefinitions;
using nlohmann::json;

// NewCard is false because a new card holds its reveal until another tap.
json Card(int id, int quantity) { return {{"CardId", id}, {"Rarity", 0}, {"Quantity", quantity}, {"NewCard", false}}; }

class ChestPopupOnline : public ::testing::Test {
protected:
    void SetUp() override {
        // Only slot 0 holds a chest, and its unlock time is long past; the other three slots are
        // null.
        ScriptLogin(server, {{"Player", {{"DisplayName", "Ada"},
                                         {"currentActiveTutorial", 0},
                                         {"PlayerProgress",
                                          {{"Gold", 500},
                                           {"CurrentChests", {{{"Rarity", 1}, {"IsUnlocking", true}, {"OpenTargetTime", "2020-01-01T00:00:00Z"}},
                                                              nullptr, nullptr, nullptr}}}}}}});
        server.Standing("maintenance/trace/session-1/Client: Chest Reward Missing", Answer::Json(json::object()));
        server.Standing("maintenance/trace/session-1/Client: Flip Card Error", Answer::Json(json::object()));
        server.Standing(kDraft, Answer::Json(json::object()));
        // The popup screen has to be set before the screens are moved into the menu template, and
        // the template before BuildUI.
        MenuScreens screens = HeadlessMenuScreens();
        screens.chestPopup = ChestPopupScreen();
        client.mainMenuUI = HeadlessClientMainMenuTemplate(std::move(screens));
        // A fatal failure here keeps the test body from running, so popup() is not called on a
        // menu that was never built.
        ASSERT_TRUE(client.LogIn());
        ASSERT_TRUE(client.BuildUI());
    }
    // The cast to a reference throws std::bad_cast if the menu holds another kind of popup,
    // instead of yielding null.
    ChestRewardPopup& popup() { return dynamic_cast<ChestRewardPopup&>(*client.pmc()->mainMenu->chestPopupUI); }
    bool Shown() { return popup().disabler->IsDisplayed(); }
    // Opens slot 0, answered with `reward`, and waits until the cards are dealt and taps count.
    ::testing::AssertionResult OpenSlot(const json& reward) {
        // The delayed reply leaves a gap in which the drop can be seen while no answer has
        // arrived.
        server.Standing(kOpen, Answer::Json({{"Succeeded", true}, {"ChestId", 1}, {"Reward", reward}}).After(std::chrono::milliseconds(200)));
        client.pmc()->OpenChest(0, false);
        // Checked straight after OpenChest, before the client runs again, so a drop that waits for
        // the reply fails here.
        if (!popup().chestDropping) return ::testing::AssertionFailure() << "the chest did not drop before the reply";
        // All three flags must be down: the reply is in, the chest has landed and the opening has
        // ended. A tap before that is dropped.
        return client.RunUntil([&] {
            return !popup().waitingForReward && !popup().chestDropping && !popup().chestOpening && !server.RequestsTo(kOpen).empty();
        });
    }
    ::testing::AssertionResult Settled() {
        // Waiting out a request still on its way matters to callers that then expect none: one
        // sent too early has reached the server's list by then.
        return client.RunUntil([&] { return !popup().cardFlipping && !popup().draftSelectionPending && !QueuedWebAPIRequest::requestEnroute(client.engine()); });
    }

    // The path must match OpenChest(0, false): slot 0, then the flag spelled with a capital.
    static constexpr const char* kOpen = "player/session-1/openchest/0/False";
    static constexpr const char* kDraft = "player/session-1/draftselection";
    // Declared before the client, which is built on it, so it is also destroyed after it.
    FakeGameServer server;
    LoggedInClient client{server};
};

TEST_F(ChestPopupOnline, ARewardWithoutCardsSendsItsTraceOpensAndTheTapClosesReportingToBothTutorials) {
    ASSERT_TRUE(OpenSlot({{"Gold", 0}, {"CardRewards", json::array()}}));
    EXPECT_TRUE(popup().faceDownCards.empty());
    ASSERT_TRUE(client.RunUntil([&] { return !server.RequestsTo("maintenance/trace/session-1/Client: Chest Reward Missing").empty(); }));
    EXPECT_EQ(server.RequestsTo("maintenance/trace/session-1/Client: Chest Reward Missing")[0].Field("message"),
              "Client tried to open a chest, but there were no reward cards");
    popup().OnNextClick();
    EXPECT_FALSE(Shown());
    // The whole list is compared, so an extra event or another order fails: 21 goes to 3 and 4,
    // then 19 to both.
    EXPECT_EQ(client.Calls("TutorialUI.TriggerTutorialEvent"),
              (std::vector<std::string>{"TutorialUI.TriggerTutorialEvent(3, 21)", "TutorialUI.TriggerTutorialEvent(4, 21)",
                                        "TutorialUI.TriggerTutorialEvent(3, 19)", "TutorialUI.TriggerTutorialEvent(4, 19)"}));
}

TEST_F(ChestPopupOnline, AFlipWithNothingLeftSendsTheFlipTraceAndCloses) {
    ASSERT_TRUE(OpenSlot({{"CardRewards", {Card(52, 1)}}}));
    ASSERT_EQ(popup().faceDownCards.size(), 1u);
    // faceDownCards still counts one, so the tap starts a flip instead of a plain close.
    popup().cardDiff.clear();   // the card the face-down one stood for is gone
    popup().OnNextClick();
    EXPECT_FALSE(Shown());
    ASSERT_TRUE(client.RunUntil([&] { return !server.RequestsTo("maintenance/trace/session-1/Client: Flip Card Error").empty(); }));
}

TEST_F(ChestPopupOnline, ThePicksOfTwoDraftChestsLeaveInOneRequestWhenTheLastCloses) {
    SDD::ChestReward draft;
    draft.CardRewards = std::vector<SDD::CardRewardObject>{};
    // Two options of one card each, so a chest takes a single pick, index 0 or 1.
    draft.CardRewardChoices = std::vector<std::vector<SDD::CardRewardObject>>{{{52, SDD::Rarity::Common, 1}}, {{80, SDD::Rarity::Common, 1}}};
    std::vector<SDD::ChestOpenPayload> chests(2);
    chests[0].ChestId = chests[1].ChestId = 1;
    chests[0].Reward = chests[1].Reward = draft;
    // The rewards are handed over directly, without an open request; there are no loose cards and
    // no offer source.
    popup().QueueRewards(std::nullopt, std::move(chests), client.pmc()->player.get(), nullptr);
    // The first chest takes option 0 and the second option 1, so swapped or merged lists would
    // show in the request.
    for (int32_t pick : {0, 1}) {
        ASSERT_TRUE(client.RunUntil([&] { return !popup().chestDropping && !popup().chestOpening && !popup().faceDownCards.empty(); }));
        popup().OnNextClick();
        // The tap only brings up the choice; its buttons can be pressed once they have become
        // interactable.
        ASSERT_TRUE(client.RunUntil([&] {
            return popup().draftChoiceButtons.size() == 2 && popup().draftChoiceButtons[1] && popup().draftChoiceButtons[1]->button->interactable;
        }));
        popup().draftChoiceButtons[static_cast<size_t>(pick)]->OnPress();
        ASSERT_TRUE(Settled());
        EXPECT_TRUE(server.RequestsTo(kDraft).empty()) << "sent before the last close";
        // The first pass brings on the queued second chest; the second finds the queue empty,
        // which releases the picks.
        popup().OnNextClick();
    }
    ASSERT_TRUE(client.RunUntil([&] { return !server.RequestsTo(kDraft).empty(); }));
    const auto sent = server.RequestsTo(kDraft);
    ASSERT_EQ(sent.size(), 1u);
    // The field is JSON text with one inner list per chest, in opening order: pick 0, then pick 1.
    EXPECT_EQ(sent[0].Field("draftChoices"), "[[0],[1]]");
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
