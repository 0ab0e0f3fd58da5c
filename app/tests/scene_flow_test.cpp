// The scene flow in the headless engine: entering trainer, tutorial, replay and relay battles on
// top of the menu scene with stand-in coordinators, leaving them, the flags of each state, the
// refused entries, and the held menu scene of the start-up.

#include <gtest/gtest.h>

#include <optional>

#include "app/battle_entry.h"
#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "coordinators/game/game_coordinator.h"
#include "platform/backends/headless/headless_engine.h"
#include "presentation/headless/call_log.h"
#include "presentation/headless/headless_templates.h"
#include "server/tests/support/fake_game_server.h"

namespace Quarrystone::Drovn::Game {
namespace {

namespace SDD = SharedDataDefinitions;

// The coordinator of every battle scene here: it records a battle start and leaves on request.
class StandInCoordinator final : public GameCoordinator {
public:
    // Goes into the call log that also holds the interface's calls, so one list shows whether an
    // entry started the current battle or left it alone.
    void StartBattle() override { CallLog::Of(engine()).Add("StandInCoordinator.StartBattle()"); }
};

// Fills the display name alone; every other field keeps its default, which is enough where a test
// counts profiles or needs a filled list.
SDD::PlayerProfile NamedProfile(std::string name) {
    SDD::PlayerProfile profile;
    profile.DisplayName = std::move(name);
    return profile;
}

// A record that makes a battle profile: progress, statistics and one deck; rune 7 at level 2.
std::unique_ptr<SDD::Player> FightingPlayer() {
    // The refusal cases break this record in one place each: without Decks, or with CurrentDeck at
    // 4 where there is a single deck, no battle profile can be made and the entry is refused.
    auto player = std::make_unique<SDD::Player>();
    player->DisplayName = "Ada";
    player->PlayerProgress.emplace();
    player->Stats.emplace();
    player->Decks.emplace(1);
    player->Season.emplace();
    // Season and its Runes are both optional, so each has to be emplaced before the push_back
    // below can reach the list.
    player->Season->Runes.emplace();
    SDD::RuneStat rune;
    rune.RuneId = 7;
    rune.Level = 2;
    player->Season->Runes->push_back(rune);
    return player;
}

// A count of 0 gives a list that is present but empty, a different case from having no rules at
// all. Names count from 0, so three trainers are "Trainer 0" to "Trainer 2" and the last valid
// index is 2.
SDD::MetaRuleset RulesWithOpponents(size_t trainers, size_t tutorials) {
    SDD::MetaRuleset rules;
    rules.TrainerProfiles.emplace();
    for (size_t i = 0; i < trainers; ++i) rules.TrainerProfiles->push_back(NamedProfile("Trainer " + std::to_string(i)));
    rules.TutorialProfiles.emplace();
    for (size_t i = 0; i < tutorials; ++i) rules.TutorialProfiles->push_back(NamedProfile("Tutor " + std::to_string(i)));
    return rules;
}

// A snapshot of the three state flags, compared as a whole so that a test sees a wrong combination
// and not just one wrong flag. The member order is the order of the values in the constants below.
struct Flags {
    bool okToLoadBattle;
    bool loadInProgress;
    bool isInBattle;
    friend bool operator==(const Flags&, const Flags&) = default;
};

// Lets a failed comparison print its flags by name; Menu, for example, reads "{ok 1, loading 0,
// inBattle 0}".
std::ostream& operator<<(std::ostream& out, const Flags& f) {
    return out << "{ok " << f.okToLoadBattle << ", loading " << f.loadInProgress << ", inBattle " << f.isInBattle << "}";
}

// A battle walks Menu, Loading, InBattle, Returning and back to Menu. The in-battle flag is
// already set while the scene loads and is cleared as soon as the return starts, whereas loading
// stays set until the battle scene is gone. MenuHeld is the online start-up: nothing loads in the
// sense of the flag, yet battles are not allowed.
constexpr Flags Menu{true, false, false};
constexpr Flags Loading{false, true, true};
constexpr Flags InBattle{false, false, true};
constexpr Flags Returning{false, true, false};
constexpr Flags MenuHeld{false, false, false};

// One application: the boot scene holds the controller with its coordinator, the three
// interface trees and the presentation services; scenes 2, 3 and 4 hold a stand-in coordinator
// each and take three frames to load. The battle entry points record what reaches them.
class SceneClient {
public:
    // Registers scenes and entry points but does not boot; BootIntoMenu or the online fixture does
    // that afterwards. The callbacks capture this, so the object must stay at its address while
    // the engine can call them.
    explicit SceneClient(bool offline = true) {
        // The map is read at each lookup, so a test may add texts after construction. An unknown
        // key gives an empty string.
        GameMaster::Services(engine()) = {.alerts = &alerts, .localize = [this](std::string_view key) {
                                              auto found = localized.find(std::string(key));
                                              return found == localized.end() ? std::string() : found->second;
                                          }};
        eng.scenes().Register(0, "Boot", [offline](Platform::Scene& scene) {
            Platform::GameObject& root = scene.CreateRoot("GameMaster");
            // The player model coordinator is added first because the controller takes a reference
            // to it when it is constructed.
            auto& coordinator = root.Add<PlayerModelCoordinator>();
            root.Add<GameMaster>(coordinator, offline);
            // Offline the boot scene doubles as the menu scene, so the interface is built here and
            // the active index before and after a battle is that of the boot scene.
            if (offline) BuildInterface(scene, coordinator);
        });
        // Online the interface comes with the menu scene, which replaces the boot scene.
        eng.scenes().Register(1, "Menu", [this](Platform::Scene& scene) {
            // The controller is looked up when the scene is built, not captured at registration,
            // because a restart replaces it. Without a live controller there is no coordinator to
            // attach an interface to, and the scene stays empty.
            if (GameMaster* live = GameMaster::instance(engine())) BuildInterface(scene, *live->pmc);
        });
        // The tests meet these as the relay battle (2), the trainer fight (3) and the replay (4).
        for (int index : {2, 3, 4}) {
            eng.scenes().Register(index, "Battle" + std::to_string(index), [](Platform::Scene& scene) {
                scene.CreateRoot("Coordinator").Add<StandInCoordinator>();
            });
            // Three frames of loading leave a gap between the entry call and the active scene, in
            // which the tests can try a second entry, a return or a restart.
            eng.scenes().SetLoadFrames(index, 3);
        }

        // The entry points belong to the engine, not to a controller, so they keep recording after
        // a restart. Each adds one line to setups, which makes the order of setups checkable
        // across the kinds of battle.
        BattleEntryPoints& entries = BattleEntryPoints::Of(engine());
        entries.setupTrainerFight = [this](SDD::PlayerProfile player, int32_t index) {
            setups.push_back("trainer " + std::to_string(index));
            // Keeps the deck exactly as it reaches the entry point, for the test of the selected
            // rune.
            trainerDeck = player.ActiveDeck;
        };
        entries.setupTutorialFight = [this](SDD::PlayerProfile, int32_t index) {
            setups.push_back("tutorial " + std::to_string(index));
        };
        // Two profiles, matching the [2] in the expected loading screen lines.
        entries.trainerPlayerProfiles = [] { return std::vector{NamedProfile("me"), NamedProfile("trainer")}; };
        entries.setupReplay = [this](SDD::BattleLog log, int32_t viewpoint) {
            setups.push_back("replay seed " + std::to_string(log.gameSeed) + " viewpoint " + std::to_string(viewpoint));
        };
        entries.replayPlayerProfiles = [] { return std::vector{NamedProfile("p0"), NamedProfile("p1")}; };
        // The download is not answered here. The receiver is kept, and the test delivers the log
        // by calling pendingLog at the moment it wants, for instance after another battle has
        // begun to load.
        entries.fetchBattleLog = [this](const std::string& guid, BattleEntryPoints::LogReceiver onLog) {
            setups.push_back("fetch " + guid);
            pendingLog = std::move(onLog);
        };
        entries.relayTokenReceived = [this](const SDD::BattleTokenPayload& token) {
            setups.push_back("relay token " + token.battleToken.value_or("none"));
        };
        // The token receiver is dropped, so no token comes back for a join. The relay test still
        // reaches the battle scene, which shows that the load does not wait for the token.
        entries.sendJoinBattle = [this](bool challenge, int32_t rune, BattleEntryPoints::TokenReceiver) {
            setups.push_back(std::string(challenge ? "join challenge" : "join") + " rune " + std::to_string(rune));
        };
    }

    // The entry points and the localisation callback use members of this object. Members are
    // destroyed in reverse order, with eng last, so without this reset the engine would still hold
    // callbacks into destroyed strings and lists while it shuts down.
    ~SceneClient() {
        BattleEntryPoints::Of(engine()) = {};
        GameMaster::Services(engine()) = {};
    }

    // Boots and gives the controller the rules and a player who can fight.
    void BootIntoMenu(size_t trainers = 3, size_t tutorials = 2) {
        // The boot has to come first, since master() dereferences the controller that the boot
        // scene creates. The log is cleared last, so a test sees none of the start-up calls.
        eng.Boot(0);
        eng.Step();
        master().MetaRuleset = RulesWithOpponents(trainers, tutorials);
        master().pmc->player = FightingPlayer();
        calls().Clear();
    }

    Platform::Engine& engine() { return eng.engine(); }
    // Looks the controller up anew on each call. After a restart a reference taken earlier refers
    // to the old controller, so the restart test goes through this method each time. It must not
    // be called before the boot.
    GameMaster& master() { return *GameMaster::instance(engine()); }
    CallLog& calls() { return CallLog::Of(engine()); }
    // Two flags come from the controller and loadInProgress from the state shared through the
    // engine. That one is not tied to a single controller object, which is why the restart test
    // checks it with a new controller.
    Flags flags() {
        return {master().okToLoadBattle, GameMaster::Shared(engine()).loadInProgress, master().isInBattle};
    }
    int ActiveIndex() { return eng.scenes().Active().BuildIndex(); }
    bool Loaded(int index) { return eng.scenes().Find(index) != nullptr; }
    // Counts matching lines, not matches: a line that holds the fragment twice counts once.
    size_t LogCount(std::string_view fragment) const {
        size_t n = 0;
        for (const auto& line : eng.logs().Lines()) n += line.text.find(fragment) != std::string::npos;
        return n;
    }
    // Steps until the flags read `expected`, at most 20 frames.
    bool StepUntil(Flags expected) {
        // A battle scene loads in three frames, so 20 leaves ample room for a load followed by an
        // unload. If the state is not reached the result is false and the test fails instead of
        // looping forever.
        return eng.StepUntil([&] { return flags() == expected; }, 20);
    }

    // Each template has to run before the Find that follows it, because it puts the component on
    // the root object; the result is dereferenced without a check. The coordinator then refers to
    // the three trees, so it must belong to the controller that will use them.
    static void BuildInterface(Platform::Scene& scene, PlayerModelCoordinator& coordinator) {
        Platform::GameObject& menu = scene.CreateRoot("MainMenu");
        HeadlessMainMenuTemplate()(menu);
        coordinator.mainMenu = *menu.Find<MainMenuUI>();
        Platform::GameObject& gameplay = scene.CreateRoot("Gameplay");
        HeadlessGameplayTemplate()(gameplay);
        coordinator.gameplayUI = *gameplay.Find<GameplayUI>();
        Platform::GameObject& tutorial = scene.CreateRoot("Tutorial");
        HeadlessTutorialTemplate()(tutorial);
        coordinator.tutorialUI = *tutorial.Find<TutorialUI>();
        HeadlessPresentationServices()(scene.CreateRoot("Services"));
    }

    // Declared first and therefore destroyed last, after the members that its callbacks write to.
    Platform::HeadlessEngine eng;
    Platform::NativeAlerts alerts;
    std::map<std::string, std::string> localized;
    std::vector<std::string> setups;
    std::optional<SDD::PublicDeck> trainerDeck;
    // Empty until a replay has been requested; calling it before that throws
    // std::bad_function_call.
    BattleEntryPoints::LogReceiver pendingLog;
};

// Follows one battle through all four states and checks at each step which effects come at once
// and which wait for frames to run.
TEST(SceneFlowTest, ATrainerFightWalksTheStateTableThereAndBack) {
    SceneClient client;
    client.BootIntoMenu();
    GameMaster& master = client.master();
    const int menuIndex = client.ActiveIndex();
    ASSERT_EQ(client.flags(), Menu);
    int deactivated = 0;
    int activated = 0;
    master.menuSceneDeactivated.Subscribe([&] { ++deactivated; });
    master.menuSceneActivated.Subscribe([&] { ++activated; });

    master.PlayTrainer(99);   // past the three trainers: the last one
    // No frame has run since the entry, so the flags, the setup, the hidden menu and the loading
    // screen must all be the work of the call itself.
    EXPECT_EQ(client.flags(), Loading);
    EXPECT_EQ(client.setups, std::vector<std::string>{"trainer 2"});
    EXPECT_TRUE(GameMaster::Shared(client.engine()).playingTrainer);
    EXPECT_FALSE(master.pmc->mainMenu->object().ActiveSelf());
    EXPECT_EQ(deactivated, 1);
    EXPECT_EQ(client.calls().Lines(), (std::vector<std::string>{"LoadingUI.DisplayOpponent([2], 0)",
                                                                "LoadingUI.ShowLoadPercent(0)"}));
    EXPECT_EQ(client.LogCount("Waiting for scene load operation to complete for scene 3"), 1u);

    ASSERT_TRUE(client.StepUntil(InBattle));
    EXPECT_EQ(client.ActiveIndex(), 3);
    EXPECT_EQ(client.LogCount("Scene load completed for scene 3"), 1u);
    GameCoordinator* coordinator = GameCoordinator::instance(client.engine());
    ASSERT_NE(coordinator, nullptr);

    // Cleared so that the list compared below holds the calls of leaving and nothing from the
    // entry.
    client.calls().Clear();
    coordinator->LeaveBattle();   // ends in GoBackToMenuScene through the coordinator host
    EXPECT_EQ(client.flags(), Returning);
    // The menu scene is active again within the same call, while the battle scene is still loaded.
    // That is why the flags read Returning here and not yet Menu.
    EXPECT_EQ(client.ActiveIndex(), menuIndex);
    EXPECT_TRUE(master.pmc->mainMenu->object().ActiveSelf());
    EXPECT_EQ(activated, 1);
    // The whole order is compared, not just the presence of the calls: the gameplay interface is
    // reset and the loading screen closed before the main menu is told that its scene is active.
    const std::vector<std::string> leaving = {"GameplayUI.OnContextRemoved()",
                                              "ReplayUI.RefreshShareButtons()",
                                              "AudioManager.PauseAudio(false)",
                                              "GameplayUI.ResetUI()",
                                              "LoadingUI.CloseUI()",
                                              "BattleScreenUI.Initialize({PlayerModelCoordinator})",
                                              "MainMenuUI.OnMenuSceneActivated(false)",
                                              "TutorialUI.Initialize()"};
    EXPECT_EQ(client.calls().Lines(), leaving);

    // Leaving twice: the second return does nothing; a battle entry waits for the unload.
    master.GoBackToMenuScene();
    master.PlayTrainer(0);
    EXPECT_EQ(client.calls().Lines(), leaving);
    EXPECT_EQ(client.setups.size(), 1u);
    EXPECT_EQ(client.flags(), Returning);

    // Battles are allowed again once the battle scene has been unloaded. The audio dictionary is
    // rebuilt after that, and the check for a tutorial fight comes last.
    ASSERT_TRUE(client.StepUntil(Menu));
    EXPECT_FALSE(client.Loaded(3));
    EXPECT_EQ(client.calls().Count("AudioManager.RebuildAudioDictionary()"), 1u);
    EXPECT_EQ(client.calls().Lines().back(), "TutorialUI.CheckForTutorialFight()");
    // Still one: the event was raised when the return began and is not raised again when the
    // unload ends.
    EXPECT_EQ(activated, 1);

    master.PlayTrainer(0);   // allowed again
    EXPECT_EQ(client.flags(), Loading);
    EXPECT_EQ(client.setups.back(), "trainer 0");
}

TEST(SceneFlowTest, OnlyTheFirstOfTwoEntriesInOneFrameStartsALoad) {
    // Each way into a battle is tried as the second entry; the first is a tutorial in every round,
    // so any other setup line betrays a second load.
    const std::vector<std::pair<std::string, std::function<void(GameMaster&)>>> seconds = {
        {"trainer", [](GameMaster& m) { m.PlayTrainer(1); }},
        {"tutorial", [](GameMaster& m) { m.PlayTutorial(0); }},
        {"replay log", [](GameMaster& m) { m.OnReplayLogDownloaded({}, 0); }},
        {"relay", [](GameMaster& m) { m.LoadBattleRelayScene(false, nullptr); }},
    };
    for (const auto& [name, second] : seconds) {
        SCOPED_TRACE(name);
        SceneClient client;
        client.BootIntoMenu();
        GameMaster& master = client.master();
        // Set so that the relay entry has something to clear; the other refused entries must leave
        // it alone.
        master.inFriendlyBattle = true;
        master.PlayTutorial(1);
        // Runs without a step in between, so the refusal has to rest on flags that the first entry
        // set immediately, not on the state of the loading scene.
        second(master);
        EXPECT_EQ(client.setups, std::vector<std::string>{"tutorial 1"});
        EXPECT_EQ(client.LogCount("Waiting for scene load operation"), 1u);
        // A refused entry must not mark the battle as a trainer fight or a replay, or the tutorial
        // would go on under the wrong mode.
        EXPECT_FALSE(GameMaster::Shared(client.engine()).playingTrainer);
        EXPECT_FALSE(GameMaster::Shared(client.engine()).playingReplay);
        // Offline, a relay entry only starts the current battle; during a load it is refused
        // and leaves the friendly battle.
        EXPECT_EQ(master.inFriendlyBattle, name != "relay");
        // Offline an accepted relay entry would call this on the current coordinator; the refusal
        // has to come before that.
        EXPECT_EQ(client.calls().Count("StandInCoordinator.StartBattle()"), 0u);
        ASSERT_TRUE(client.StepUntil(InBattle));
        EXPECT_EQ(client.eng.scenes().Count(), 2);   // the boot scene and one battle scene
    }
}

// The two kinds of opponent treat a high index differently: a trainer index past the end is
// lowered to the last one, as 99 becomes 2 in the first test, while tutorial index 2 of two
// tutorials is refused. Negative indices are refused for both.
TEST(SceneFlowTest, RefusedEntriesLeaveEverythingAsItWas) {
    struct Case {
        std::string name;
        size_t trainers;
        size_t tutorials;
        std::function<void(SceneClient&)> prepare;
        std::function<void(GameMaster&)> entry;
    };
    const auto none = [](SceneClient&) {};
    const std::vector<Case> cases = {
        {"negative trainer index", 3, 2, none, [](GameMaster& m) { m.PlayTrainer(-1); }},
        {"lowest trainer index", 3, 2, none, [](GameMaster& m) { m.PlayTrainer(INT32_MIN); }},
        {"no trainers", 0, 2, none, [](GameMaster& m) { m.PlayTrainer(0); }},
        {"negative tutorial index", 3, 2, none, [](GameMaster& m) { m.PlayTutorial(-1); }},
        {"tutorial index equal to the count", 3, 2, none, [](GameMaster& m) { m.PlayTutorial(2); }},
        {"no tutorials", 3, 0, none, [](GameMaster& m) { m.PlayTutorial(0); }},
        {"trainer without meta rules", 3, 2, [](SceneClient& c) { c.master().MetaRuleset.reset(); },
         [](GameMaster& m) { m.PlayTrainer(0); }},
        {"tutorial without meta rules", 3, 2, [](SceneClient& c) { c.master().MetaRuleset.reset(); },
         [](GameMaster& m) { m.PlayTutorial(0); }},
        {"trainer with a record that makes no profile", 3, 2,
         [](SceneClient& c) { c.master().pmc->player->Decks.reset(); }, [](GameMaster& m) { m.PlayTrainer(0); }},
        {"tutorial with a record that makes no profile", 3, 2,
         [](SceneClient& c) { c.master().pmc->player->CurrentDeck = 4; }, [](GameMaster& m) { m.PlayTutorial(0); }},
        {"trainer without a player", 3, 2, [](SceneClient& c) { c.master().pmc->player.reset(); },
         [](GameMaster& m) { m.PlayTrainer(0); }},
        {"leaving while in the menu", 3, 2, none, [](GameMaster& m) { m.GoBackToMenuScene(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneClient client;
        client.BootIntoMenu(c.trainers, c.tutorials);
        // Runs after the boot has supplied rules and player, so each case takes away exactly the
        // one thing it is about.
        c.prepare(client);
        const int active = client.ActiveIndex();
        c.entry(client.master());
        // Five frames are more than a battle scene needs to load, so a load started by mistake
        // would have changed the flags or the active scene by now.
        client.eng.Step(5);
        EXPECT_EQ(client.flags(), Menu);
        EXPECT_TRUE(client.setups.empty());
        EXPECT_TRUE(client.calls().Lines().empty()) << client.calls().Text();
        EXPECT_FALSE(GameMaster::Shared(client.engine()).playingTrainer);
        EXPECT_EQ(client.ActiveIndex(), active);
    }
}

// Level 0 counts as unlocked: rune 7 at level 0 joins the deck as (7, 0). At level -1 it is
// locked, and rune 9 is not in the record at all; both leave the deck at (0, 0).
TEST(SceneFlowTest, TheSelectedRuneJoinsTheTrainerDeckOnlyWhenUnlocked) {
    const struct {
        int32_t selected;
        int32_t runeLevel;   // of rune 7 in the record; below 0: locked
        int32_t expectedRune;
        int32_t expectedLevel;
    } cases[] = {{7, 2, 7, 2}, {7, 0, 7, 0}, {7, -1, 0, 0}, {9, 2, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.selected) + " at " + std::to_string(c.runeLevel));
        SceneClient client;
        client.BootIntoMenu();
        // The record's one rune is changed in place, before PlayTrainer makes the battle profile
        // from it.
        client.master().pmc->player->Season->Runes->at(0).Level = c.runeLevel;
        client.master().pmc->selectedRuneId = c.selected;
        client.master().PlayTrainer(0);
        // Stops the case if the entry was refused, since the lines below dereference the deck.
        ASSERT_TRUE(client.trainerDeck);
        EXPECT_EQ(client.trainerDeck->RuneId, c.expectedRune);
        EXPECT_EQ(client.trainerDeck->RuneLevel, c.expectedLevel);
    }
}

TEST(SceneFlowTest, AReplayLoadsWhenItsLogArrivesUnlessAnotherBattleIsLoading) {
    SceneClient client;
    client.BootIntoMenu();
    GameMaster& master = client.master();

    // Waiting for the log changes nothing.
    master.PlayReplay("match-1", 1);
    EXPECT_EQ(client.setups, std::vector<std::string>{"fetch match-1"});
    client.eng.Step(3);
    EXPECT_EQ(client.flags(), Menu);

    SDD::BattleLog log;
    log.gameSeed = 42;
    // Delivering the log starts the load inside this call, so the flags are checked without a
    // step. The viewpoint given to PlayReplay has been kept since then and reaches both the setup
    // and the loading screen.
    client.pendingLog(log);
    EXPECT_EQ(client.flags(), Loading);
    EXPECT_TRUE(GameMaster::Shared(client.engine()).playingReplay);
    EXPECT_EQ(client.setups.back(), "replay seed 42 viewpoint 1");
    EXPECT_TRUE(client.calls().Contains("LoadingUI.DisplayOpponent([2], 1)"));
    ASSERT_TRUE(client.StepUntil(InBattle));
    EXPECT_EQ(client.ActiveIndex(), 4);
    GameCoordinator::instance(client.engine())->LeaveBattle();
    // The second part needs the menu state, as the trainer fight would otherwise be refused during
    // the unload.
    ASSERT_TRUE(client.StepUntil(Menu));

    // A replay chosen while a trainer fight loads: fetched, then refused on arrival.
    master.PlayReplay("match-2", 0);
    master.PlayTrainer(0);
    client.pendingLog(log);
    // The last line is still the trainer's and the fetch stands right before it, so the late log
    // added no replay setup. The active scene then confirms it: 3, not 4.
    EXPECT_EQ(client.setups.back(), "trainer 0");
    EXPECT_EQ(client.setups[client.setups.size() - 2], "fetch match-2");
    ASSERT_TRUE(client.StepUntil(InBattle));
    EXPECT_EQ(client.ActiveIndex(), 3);
}

TEST(SceneFlowTest, IsInABattleFollowsTheRelayStateWhileARelayCoordinatorLives) {
    SceneClient client;
    client.BootIntoMenu();
    GameMaster& master = client.master();
    std::optional<int32_t> state;
    BattleEntryPoints::Of(client.engine()).relayCoordinatorState = [&] { return state; };
    // Covers both edges of the range: states 4 and 9 give false, 5 and 8 give true. The
    // controller's own flag is tried with both values and must make no difference while a state is
    // reported.
    for (int32_t s = 0; s <= 11; ++s) {
        state = s;
        for (bool inBattle : {false, true}) {
            master.isInBattle = inBattle;
            EXPECT_EQ(master.IsInABattle(), s >= 5 && s <= 8) << "state " << s;
        }
    }
    // With no relay coordinator there is no state, and the answer falls back to the controller's
    // own flag.
    state.reset();
    for (bool inBattle : {false, true}) {
        master.isInBattle = inBattle;
        EXPECT_EQ(master.IsInABattle(), inBattle);
    }
}

TEST(SceneFlowTest, OfflineARelayEntryStartsTheCurrentBattle) {
    SceneClient client;
    client.BootIntoMenu();
    GameMaster& master = client.master();
    master.PlayTrainer(0);
    ASSERT_TRUE(client.StepUntil(InBattle));
    client.calls().Clear();
    // Nothing is loaded or joined here: the setups still hold the trainer's line alone. The kind
    // of request is recorded all the same, unlike for an entry refused during a load.
    master.LoadBattleRelayScene(true, nullptr);
    EXPECT_TRUE(master.latestBattleRequestIsChallenge);
    EXPECT_EQ(client.calls().Lines(), std::vector<std::string>{"StandInCoordinator.StartBattle()"});
    EXPECT_EQ(client.setups, std::vector<std::string>{"trainer 0"});
    EXPECT_EQ(client.flags(), InBattle);
}

TEST(SceneFlowTest, ABattleLeftWhileItsSceneLoadsGoesBackOnceLoaded) {
    SceneClient client;
    client.BootIntoMenu();
    GameMaster& master = client.master();
    const int menuIndex = client.ActiveIndex();
    master.PlayTrainer(0);
    ASSERT_EQ(client.flags(), Loading);
    // Left twice before the scene is active (its coordinator gave up at once): one return.
    master.GoBackToMenuScene();
    master.GoBackToMenuScene();
    // The return asked for during the load is carried out after the scene has come up, so this
    // wait spans the rest of the load and the unload. A single rebuild of the audio dictionary
    // shows that the two requests were merged.
    ASSERT_TRUE(client.StepUntil(Menu));
    EXPECT_EQ(client.ActiveIndex(), menuIndex);
    EXPECT_FALSE(client.Loaded(3));
    EXPECT_EQ(client.calls().Count("AudioManager.RebuildAudioDictionary()"), 1u);
    master.PlayTrainer(0);   // battles allowed again
    EXPECT_EQ(client.flags(), Loading);
}

// The loading flag is shared through the engine, so a restart in the middle of a load or unload
// could leave it set with no one to clear it. The new controller would then refuse every battle.
TEST(SceneFlowTest, ARestartDuringABattleLoadLeavesTheNewControllerFreeToEnterBattles) {
    for (const bool whileReturning : {false, true}) {
        SCOPED_TRACE(whileReturning ? "returning" : "loading");
        SceneClient client;
        client.BootIntoMenu();
        client.master().PlayTrainer(0);
        if (whileReturning) {
            ASSERT_TRUE(client.StepUntil(InBattle));
            client.master().GoBackToMenuScene();
            ASSERT_EQ(client.flags(), Returning);
        }
        client.master().TryARestart();
        client.eng.Step(5);
        ASSERT_NE(GameMaster::instance(client.engine()), nullptr);
        // The new controller does not have the rules and player that the test gave the old one;
        // without them the entry below would be refused for that reason.
        client.master().MetaRuleset = RulesWithOpponents(1, 1);
        client.master().pmc->player = FightingPlayer();
        EXPECT_EQ(client.flags(), Menu);
        EXPECT_FALSE(client.Loaded(3));
        client.master().PlayTrainer(0);
        EXPECT_EQ(client.flags(), Loading);
    }
}

// ----- online: the held menu scene and the relay entry -----

class OnlineSceneTest : public ::testing::Test {
protected:
    // The server is configured before the boot, so requests made from the first frame on have
    // somewhere to go. The rules stay unset here, and rune 7 is selected because the record holds
    // it unlocked.
    void SetUp() override {
        ASSERT_TRUE(WebAPIRequest::ConfigureServer(client.engine(), server.Settings()));
        client.eng.scenes().SetLoadFrames(1, 2);
        client.eng.Boot(0);
        client.master().pmc->player = FightingPlayer();
        client.master().pmc->selectedRuneId = 7;
    }
    void TearDown() override { WebAPIRequest::Services(client.engine()) = {}; }

    // Once the flag allows it, the held scene becomes active and the state turns from MenuHeld to
    // Menu. The calls made by building the menu are then cleared from the log.
    void ActivateMenu() {
        client.master().allowMenuLoadToFinish = true;
        ASSERT_TRUE(client.eng.StepUntil([&] { return client.flags() == Menu; }, 20));
        client.calls().Clear();
    }

    // Declared before the client, so it is destroyed after it and outlives the engine that sends
    // it requests.
    Testing::FakeGameServer server;
    SceneClient client{false};
};

TEST_F(OnlineSceneTest, TheMenuSceneWaitsForItsReleaseAndThenAllowsBattles) {
    GameMaster& master = client.master();
    // The menu scene needs two frames to load, so after ten it is the hold alone that keeps it
    // from becoming active.
    client.eng.Step(10);
    EXPECT_EQ(client.flags(), MenuHeld);
    ASSERT_TRUE(master.menuSceneLoad);
    EXPECT_TRUE(master.menuSceneLoad->ActivationHeld());
    EXPECT_FALSE(client.Loaded(1));
    // With rules and a player in place, the refusal below can only come from the state of the
    // flags.
    master.MetaRuleset = RulesWithOpponents(1, 1);
    master.PlayTrainer(0);
    EXPECT_TRUE(client.setups.empty());

    ActivateMenu();
    EXPECT_EQ(client.ActiveIndex(), 1);
    EXPECT_EQ(master.menuScene, client.eng.scenes().Find(1));
    EXPECT_EQ(&master, GameMaster::instance(client.engine()));   // kept across the single load
}

TEST_F(OnlineSceneTest, ARelayEntryAsksToJoinOrHandsOverItsTokenAndLoadsSceneTwo) {
    struct Case {
        std::string name;
        bool challenge;
        std::optional<std::string> token;
        std::string expected;
    };
    const Case cases[] = {{"new match", false, std::nullopt, "join rune 7"},
                          {"new challenge", true, std::nullopt, "join challenge rune 7"},
                          {"ready token", false, "host:1:bracket:guid:v:x", "relay token host:1:bracket:guid:v:x"}};
    ActivateMenu();
    GameMaster& master = client.master();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        client.setups.clear();
        client.calls().Clear();
        SDD::BattleTokenPayload payload;
        payload.battleToken = c.token;
        // A null payload means that a token has to be asked for; a payload with a token is handed
        // over and no join is sent.
        master.LoadBattleRelayScene(c.challenge, c.token ? &payload : nullptr);
        EXPECT_EQ(master.latestBattleRequestIsChallenge, c.challenge);
        EXPECT_EQ(client.setups, std::vector<std::string>{c.expected});
        EXPECT_EQ(client.calls().Lines().at(0), "LoadingUI.DisplayMyLoadingScreen()");
        EXPECT_EQ(client.flags(), Loading);

        // Refused while loading: the friendly battle flag goes, nothing else happens.
        master.inFriendlyBattle = true;
        // Passes true so that, in the two cases that are not challenges, a refused entry that
        // still recorded its kind would show up below.
        master.LoadBattleRelayScene(true, nullptr);
        EXPECT_FALSE(master.inFriendlyBattle);
        EXPECT_EQ(master.latestBattleRequestIsChallenge, c.challenge);
        EXPECT_EQ(client.setups.size(), 1u);

        ASSERT_TRUE(client.StepUntil(InBattle));
        EXPECT_EQ(client.ActiveIndex(), 2);
        // Returns to the menu so that the next case starts from a state that allows entries.
        // Online that is scene 1, not the boot scene.
        GameCoordinator::instance(client.engine())->LeaveBattle();
        ASSERT_TRUE(client.StepUntil(Menu));
        EXPECT_EQ(client.ActiveIndex(), 1);
        EXPECT_FALSE(client.Loaded(2));
    }
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
