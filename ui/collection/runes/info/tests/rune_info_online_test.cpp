// The rune info popup on a logged-in client, against the fake game server and the fake chat
// server: the upgrade's reply flies its points and levels the rune up to the server's record; a
// contribution goes out as one clan message, a second press waits, and the player's and the
// clan's updates, in either order, end the popup at the server's values with its buttons usable
// again.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/game_master.h"
#include "app/headless/headless_client_kit.h"
#include "app/tests/support/logged_in_client.h"
#include "platform/prefs/preferences.h"
#include "coordinators/live/tests/support/fake_chat_server.h"
#include "presentation/headless/headless_templates.h"
#include "ui/collection/runes/info/rune_info_templates.h"
#include "ui/collection/runes/info/rune_info_ui.h"
#include "ui/collection/runes/rune_progress_entry.h"
#include "ui/collection/runes/rune_selection_screen.h"
#include "ui/collection/runes/rune_templates.h"
#include "ui/menu/battle_screen_template.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

namespace SDD = SharedDataDefinitions;
using nlohmann::json;
using Type = SDD::ClanMessageType;

// The path is relative, so the tests have to run from the directory that holds data/. A file that
// cannot be opened yields an empty string here, and the trouble then shows later, where the rules
// are used.
std::string RuneInfoBundledMeta() {
    std::ifstream in("data/rules/local_meta_rules.json", std::ios::binary);
    std::stringstream read;
    read << in.rdbuf();
    return read.str();
}

// One player record in the shape the server sends. The login, the upgrade's reply and the action
// queue's reply are all built from it, so they differ just in the points and the runes passed in.
// ClanID has to match the id in RuneInfoClan.
json RuneInfoRecord(int32_t runePoints, json runes) {
    return {{"DisplayName", "Ada"},
            {"PublicProfileID", "pp-1"},
            {"ClanID", "clan-1"},
            {"currentActiveTutorial", 0},
            {"Season", {{"SeasonId", 1}, {"RunePoints", runePoints}, {"Runes", std::move(runes)}}},
            {"PlayerProgress", {{"Level", 3}}}};
}

// The clan information's answer, with the clan and its members side by side; the login takes the
// "clan" part alone. json::array is spelled out because a bare braced list of pairs would become
// an object instead of a list with one record.
json RuneInfoClan(int32_t spent) {
    return {{"clan", {{"id", "clan-1"}, {"Season", {{"SeasonId", 1}, {"Runes", json::array({{{"RuneId", 1}, {"RunePointsSpent", spent}, {"Level", 0}}})}}}}},
            {"members", json::array({{{"PlayerProfileID", "pp-1"}, {"DisplayName", "Ada"}}})}};
}

class RuneInfoOnline : public ::testing::Test {
protected:
    // The answers and the menu template are in place before Start logs in and builds the UI. The
    // player starts with 30 points, and runes 5 and 1 at level index 0; the clan has spent 25
    // points on rune 1.
    RuneInfoOnline() {
        chat.sessionToken = "session-1";
        ScriptLogin(server, {{"Player", RuneInfoRecord(30, json::array({{{"RuneId", 5}, {"Level", 0}}, {{"RuneId", 1}, {"Level", 0}}}))},
                             {"playerClan", RuneInfoClan(25)["clan"]}});
        server.Standing("currentmetarules/session-1/nocache", Answer::Json({{"metaRulesJSON", RuneInfoBundledMeta()}, {"metaRulesHash", "mh1"}}));
        server.Standing("clans/getclanchattoken/session-1", Answer::Text(chat.Token()));
        MenuScreens screens = HeadlessMenuScreens();
        screens.runeSelection = RuneSelectionScreenTemplate({}, RuneInfoPopupTemplate());
        client.mainMenuUI = HeadlessClientMainMenuTemplate(std::move(screens));
    }
    ::testing::AssertionResult Run(const std::function<bool()>& done) {
        // The chat server is pumped before each check of the condition, so chat traffic moves on
        // while a test waits for something that depends on it.
        return client.RunUntil([&] {
            chat.Pump();
            return done();
        });
    }
    // The helper returns void because a failing ASSERT leaves its function with a plain return.
    void Start() {
        ASSERT_TRUE(client.LogIn());
        ASSERT_TRUE(client.BuildUI());
    }
    PlayerModelCoordinator& pmc() { return *client.pmc(); }
    RuneSelectionScreen& runes() { return dynamic_cast<RuneSelectionScreen&>(*pmc().mainMenu->runeSelectionUI); }
    RuneInfoScreen& popup() { return dynamic_cast<RuneInfoScreen&>(*runes().runeInfoPopup); }
    // The rune screen with a battle waiting (its help page and rank unlocks seen before), then the
    // rune's tile pressed.
    void Open(int32_t runeId) {
        Platform::Preferences& prefs = *GameMaster::Services(client.engine()).prefs;
        prefs.SetInt("RuneHelpSeen", 1);
        // The preference holds the id of the season in which the unlock was seen, not a yes or no.
        for (int rank = 0; rank < static_cast<int>(RuneSelectionScreen::Ranks); ++rank)
            prefs.SetInt("Unlock" + std::to_string(rank) + "Seen", pmc().player->Season->SeasonId);
        runes().Show(true, [] {});
        // Checked before at(), which would throw for a missing tile without naming the rune.
        ASSERT_TRUE(runes().runeEntryUIs.count(runeId)) << "no tile of rune " << runeId;
        runes().runeEntryUIs.at(runeId)->OnRuneProgressPress();
        ASSERT_TRUE(popup().object().ActiveInHierarchy());
    }
    bool Grey(size_t button) { return popup().contributeButtons[button]->material == SpriteManager::GrayscaleMaterial; }
    // At rest means no icon still to land, no level-up playing, no contribution awaiting its reply
    // and no icon object left. Waiting for fewer of these could read the popup between two
    // animations.
    bool Settled() {
        return popup().pendingRunePointAnimations == 0 && !popup().upgradePlaying && popup().lastDonateButtonPressed == -1 &&
               popup().animatingRunePoints.empty();
    }

    // Streamed behind an ASSERT, so it is built just when that assertion fails.
    std::string Dump() {
        std::string out;
        for (const auto& r : server.Requests()) out += "REQ " + r.path + "\n";
        for (const auto& c : client.Calls("")) out += "CALL " + c + "\n";
        for (const auto& l : client.requestLog) out += "LOG " + l + "\n";
        return out;
    }
    // The client is built on the server and therefore declared after it: members are destroyed in
    // reverse order, so the client goes first.
    FakeGameServer server;
    FakeChatServer chat;
    LoggedInClient client{server};
};

TEST_F(RuneInfoOnline, TheUpgradeReplyFliesItsPointsAndLevelsTheRuneUpToTheServersRecord) {
    // The reply leaves 10 of the 30 points, a price of 20, and raises rune 5 from level index 0 to
    // 1, which the popup shows as "Level 2".
    server.Standing("upgraderune/session-1/5",
                    Answer::Json(RuneInfoRecord(10, json::array({{{"RuneId", 5}, {"Level", 1}}, {{"RuneId", 1}, {"Level", 0}}}))));
    Start();
    Open(5);
    ASSERT_EQ(popup().runeLevelLabel->text(), "Level 1");
    popup().OnRuneUpgradePress();
    // Icons in flight prove that the reply has arrived, so the label checked next is held back
    // although the new record is known.
    ASSERT_TRUE(Run([&] { return popup().pendingRunePointAnimations > 0; })) << Dump();
    EXPECT_EQ(popup().runeLevelLabel->text(), "Level 1") << "held while the points fly";
    popup().OnRuneUpgradePress();   // ignored while they fly
    ASSERT_TRUE(Run([&] { return Settled() && popup().runeLevelLabel->text() == "Level 2"; }));
    EXPECT_EQ(server.RequestsTo("upgraderune/session-1/5").size(), 1u);
    EXPECT_EQ(popup().currentUpgradeCost, 40);
    EXPECT_EQ(popup().upgradeButton->material, SpriteManager::GrayscaleMaterial) << "10 points left do not pay 40";
}

class RuneInfoContribution : public RuneInfoOnline, public ::testing::WithParamInterface<bool> {};

TEST_P(RuneInfoContribution, OneMessageGoesOutAndBothUpdatesInEitherOrderEndAtTheServersValues) {
    const bool playerFirst = GetParam();
    // Both answers show the same single point moved: the clan goes from 25 to 26, the player from
    // 30 to 29.
    server.Standing("clans/getclaninfo/clan-1/session-1", Answer::Json(RuneInfoClan(26)));
    server.Standing("player/session-1/processactionqueue",
                    Answer::Json({{"Player", RuneInfoRecord(29, json::array({{{"RuneId", 5}, {"Level", 0}}, {{"RuneId", 1}, {"Level", 0}}}))},
                                  {"ProcessedActions", json::array()}}));
    Start();
    ASSERT_TRUE(pmc().playerClan);
    ASSERT_TRUE(Run([&] { return pmc().ClanChatIsAvailable(); })) << Dump();
    // The rules arrive with the login, so the costs are replaced after Start and before Open draws
    // them. With 25 spent, the first 20 pay the first entry and 5 count towards the 30.
    auto& season = *client.master()->MetaRuleset->SeasonRule->RuneInfo;
    for (auto& info : season)
        if (info.RuneId == 1) info.Cost = std::vector<int32_t>{20, 30};
    Open(1);
    ASSERT_EQ(popup().sliderLabel->text(), "Upgrade 5/30");

    popup().OnContributePress(0);
    popup().OnContributePress(1);   // waits for the first one's reply
    ASSERT_TRUE(Run([&] { return !chat.FramesOfType(Type::SpendRunePoints).empty(); }));
    // That no second message goes out cannot be waited for as a condition, so the client gets a
    // fixed time in which it could have sent one.
    client.RunFor(std::chrono::milliseconds(50));
    chat.Pump();
    const auto sent = chat.FramesOfType(Type::SpendRunePoints);
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_TRUE(sent[0].message);
    EXPECT_EQ(sent[0].message->RuneId, 1);
    EXPECT_EQ(sent[0].message->RunePoints, 1);
    EXPECT_EQ(popup().lastDonateButtonPressed, 0);
    for (size_t b = 0; b < 3; ++b) EXPECT_TRUE(Grey(b)) << b;

    // The updates name just a type and a rune; the figures come from the request that each one
    // triggers.
    SDD::ClanMessage playerUpdate, clanUpdate;
    playerUpdate.messageType = Type::PlayerUpdated;
    playerUpdate.RuneId = 1;
    clanUpdate.messageType = Type::ClanUpdated;
    clanUpdate.RuneId = 1;
    chat.Push(playerFirst ? playerUpdate : clanUpdate);
    // Waiting for the first update's own request before pushing the second keeps the two orders
    // really different.
    if (playerFirst) { ASSERT_TRUE(Run([&] { return server.RequestsTo("player/session-1/processactionqueue").size() == 1; })); }
    else ASSERT_TRUE(Run([&] { return server.RequestsTo("clans/getclaninfo/clan-1/session-1").size() == 1; }));
    client.RunFor(std::chrono::milliseconds(30));
    chat.Push(playerFirst ? clanUpdate : playerUpdate);
    // Settled can hold before the clan's figures are in, so the label is awaited too: 26 spent
    // less 20 gives 6.
    ASSERT_TRUE(Run([&] {
        return Settled() && server.RequestsTo("player/session-1/processactionqueue").size() == 1 &&
               popup().sliderLabel->text() == "Upgrade 6/30";
    })) << popup().sliderLabel->text();
    // The level still lacks 30 - 6 = 24 points, which is less than the 29 the player has left.
    EXPECT_EQ(popup().maxRuneContribute, 24);
    for (size_t b = 0; b < 3; ++b) EXPECT_FALSE(Grey(b)) << b;
    popup().OnContributePress(0);
    ASSERT_TRUE(Run([&] { return chat.FramesOfType(Type::SpendRunePoints).size() == 2; })) << "the buttons work again";
}

INSTANTIATE_TEST_SUITE_P(Orders, RuneInfoContribution, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "PlayerFirst" : "ClanFirst"; });

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
