// The seams of the presentation: the call log's text, the single instances per application,
// the headless templates and the stand-ins that answer or act.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/backends/headless/headless_engine.h"
#include "presentation/headless/battle_interface.h"
#include "presentation/headless/battle_presentation.h"
#include "presentation/headless/headless_templates.h"
#include "presentation/headless/interface_toolkit.h"
#include "presentation/headless/main_menu.h"
#include "presentation/headless/shop.h"
#include "presentation/headless/tutorial.h"

namespace Quarrystone::Drovn::Game {
namespace {

using Platform::HeadlessEngine;
using Strings = std::vector<std::string>;

// Has a value other than zero, to show that an enum prints as its number and not as its name.
enum class Sample : int32_t { Seven = 7 };

// Pins the text format that the other tests compare against; a change to it breaks their expected
// lines too.
TEST(CallLogTest, ArgumentsPrintAsTheirText) {
    const std::optional<std::string> none;
    const std::optional<int32_t> five = 5;
    const std::vector<int> three{1, 2, 3};
    const std::function<void()> action = [] {};
    const std::function<void()> noAction;
    // A null pointer prints as null, any other as what it points to. In the cases below &five
    // takes two steps, from pointer to optional to 5.
    const int* nullInt = nullptr;
    // An empty type with no text of its own, which prints as {}.
    const struct Record {
    } record;

    // Each pair is the produced text and the expected one. The 64-bit case exceeds the 32-bit
    // range, 0.56f must not show the digits that widening to double would add, strings are quoted,
    // and a vector prints only its size: {1, 2, 3} becomes [3].
    const std::vector<std::pair<std::string, std::string>> cases = {
        {CallLine("T", "Op"), "T.Op()"},
        {CallLine("T", "Op", true, false), "T.Op(true, false)"},
        {CallLine("T", "Op", int32_t{-3}, int64_t{9'000'000'000}), "T.Op(-3, 9000000000)"},
        {CallLine("T", "Op", 0.56f, 0.125, 3600.0f), "T.Op(0.56, 0.125, 3600)"},
        {CallLine("T", "Op", std::string("a b"), std::string_view("c")), "T.Op(\"a b\", \"c\")"},
        {CallLine("T", "Op", none, five), "T.Op(null, 5)"},
        {CallLine("T", "Op", three, Strings{}), "T.Op([3], [0])"},
        {CallLine("T", "Op", Sample::Seven), "T.Op(7)"},
        {CallLine("T", "Op", action, noAction), "T.Op(action, null)"},
        {CallLine("T", "Op", nullInt, &five), "T.Op(null, 5)"},
        {CallLine("T", "Op", record, RecordText{"{Player}"}), "T.Op({}, {Player})"},
        {CallLine("T", "Op", ObjectText(&record, "Record"), ObjectText(nullptr, "Record")), "T.Op({Record}, null)"},
    };
    for (const auto& [line, expected] : cases) EXPECT_EQ(line, expected);
}

// Two engines live side by side in one process, so a log or an instance kept in a plain static
// would show up in both.
TEST(CallLogTest, EachApplicationKeepsItsOwnLogAndInstances) {
    HeadlessEngine first;
    HeadlessEngine second;
    first.Boot(0);
    second.Boot(0);
    // Only the first application gets the services; the second stays booted but empty.
    first.engine().Instantiate(HeadlessPresentationServices());

    // An ASSERT, because the pointer is dereferenced below and the test has to stop if it is null.
    ASSERT_NE(AudioManager::instance(first.engine()), nullptr);
    EXPECT_EQ(AudioManager::instance(second.engine()), nullptr);

    AudioManager::instance(first.engine())->MuteNonCardAudio(3600);
    // Compares the whole log, which also shows that building the services records nothing by
    // itself.
    EXPECT_EQ(CallLog::Of(first.engine()).Lines(), Strings{"AudioManager.MuteNonCardAudio(3600)"});
    EXPECT_TRUE(CallLog::Of(second.engine()).Lines().empty());
}

// Both copies come from the same template, so both contain a ReplayControlUI competing for one
// slot.
TEST(InstanceSlotTest, TheFirstCopyHoldsTheSlotUntilItIsDestroyed) {
    HeadlessEngine eng;
    eng.Boot(0);
    auto& first = eng.engine().Instantiate(HeadlessGameplayTemplate());
    auto& second = eng.engine().Instantiate(HeadlessGameplayTemplate());
    auto* firstReplay = first.FindInChildren<ReplayControlUI>();
    ASSERT_NE(firstReplay, nullptr);
    EXPECT_EQ(ReplayControlUI::instance(eng.engine()), firstReplay);

    // Destroying is deferred: the object and its slot survive this call and go in the next Step.
    eng.engine().Destroy(first);
    EXPECT_EQ(ReplayControlUI::instance(eng.engine()), firstReplay) << "lives until the flush";
    eng.Step();
    // The slot is not passed on. The second copy is still alive here, yet the instance is null
    // until some new copy registers.
    EXPECT_EQ(ReplayControlUI::instance(eng.engine()), nullptr) << "the second copy never took the slot";
    (void)second;
}

TEST(HeadlessTemplatesTest, TheMainMenuTreeIsWiredAndItsSingleScreensRegistered) {
    HeadlessEngine eng;
    eng.Boot(0);
    auto& root = eng.engine().Instantiate(HeadlessMainMenuTemplate());
    // Looked up by the interface, the way MainMenuTemplate finds the menu to bind its screens to.
    auto* menu = root.Find<MainMenuUI>();
    ASSERT_NE(menu, nullptr);
    EXPECT_NE(dynamic_cast<IGameUI*>(menu), nullptr);

    // The && stops at the first empty reference, so a missing battle screen fails the check
    // without being followed to its replay list.
    EXPECT_TRUE(menu->battleScreen && menu->battleScreen->replayPopup);
    EXPECT_TRUE(menu->chestPopupUI && menu->unlockChestPopup && menu->craftingUI && menu->infoPanel);
    EXPECT_TRUE(menu->deckBuilder && menu->deckBuilder->spellTabUI && menu->deckBuilder->warriorTabUI);
    EXPECT_TRUE(menu->runeSelectionUI && menu->runeSelectionUI->popupHandler && menu->runeSelectionUI->runeInfoPopup);
    EXPECT_TRUE(menu->clanScreen && menu->clanScreen->clanHub && menu->clanScreen->clanBrowser &&
                menu->clanScreen->clanInfo && menu->clanScreen->clanHub->replayPopup);
    EXPECT_TRUE(menu->tierUI && menu->challengeUI && menu->victoryRewardUI);

    // The screens checked from here on have no member in the menu; their class-wide instance is
    // the only way to reach them.
    Platform::Engine& e = eng.engine();
    EXPECT_NE(LoadingUI::instance(e), nullptr);
    EXPECT_NE(LoginUI::instance(e), nullptr);
    // A freshly built menu must not start with the name entry or the leaderboard open.
    EXPECT_FALSE(LoginUI::instance(e)->disabler->ActiveSelf());
    EXPECT_NE(NewsUI::instance(e), nullptr);
    EXPECT_NE(OptionsUI::instance(e), nullptr);
    EXPECT_NE(GPGSUI::instance(e), nullptr);
    EXPECT_NE(LeaderboardUI::instance(e), nullptr);
    EXPECT_FALSE(LeaderboardUI::instance(e)->disabler->IsDisplayed());
    EXPECT_NE(HeaderStatAnimationUI::instance(e), nullptr);
    EXPECT_NE(CardReleasePopup::instance(e), nullptr);
    EXPECT_NE(AssociateDeviceUI::instance(e), nullptr);
    EXPECT_NE(NotEnoughGemsPopup::instance(e), nullptr);
    EXPECT_NE(ShopUI::instance(e), nullptr);
    EXPECT_NE(InfoPopupUI::instance(e), nullptr);
    EXPECT_EQ(ButtonLimiter::ButtonCollection(e).size(), 1u);
    EXPECT_NE(SpriteManager::instance(e), nullptr);
}

// Runs one routine on the menu's own component, as the factory does.
TEST(HeadlessTemplatesTest, TheMenuRoutineReportsItsProgressAcrossFrames) {
    HeadlessEngine eng;
    eng.Boot(0);
    auto& root = eng.engine().Instantiate(HeadlessMainMenuTemplate());
    auto& menu = *root.Find<HeadlessMainMenuUI>();
    std::vector<std::pair<float, std::string>> reports;
    // The name arrives as a view and is copied into a string here, so the reports do not depend on
    // how long the caller's text lives.
    menu.reportProgress = [&](float fraction, std::string_view name) { reports.emplace_back(fraction, name); };
    // Set before the routine starts, as it decides how many frames the routine lasts.
    menu.menuFrames = 3;

    const auto id = menu.StartRoutine(menu.InitializeMenuUI(nullptr, nullptr));
    // Reported before any Step: StartRoutine runs the routine up to its first wait within the
    // call.
    EXPECT_EQ(reports, (std::vector<std::pair<float, std::string>>{{0.56f, "MainMenu"}}));
    // Two of the three frames leave the routine waiting; the third, below, ends it.
    eng.Step(2);
    EXPECT_TRUE(eng.engine().IsRoutineLive(id));
    eng.Step();
    EXPECT_FALSE(eng.engine().IsRoutineLive(id));
    EXPECT_EQ(reports.back(), (std::pair<float, std::string>{0.99f, "MainMenu"}));
    EXPECT_EQ(CallLog::Of(eng.engine()).LinesStartingWith("MainMenuUI."),
              (Strings{"MainMenuUI.InitializeMenuUI(null, null)", "MainMenuUI.MenuBuilt()"}));
}

// The held ids go {-20}, {-20}, {-20, -30}, {-30}; releasing 7, which is not held, changes
// nothing, and releasing -30 empties the set.
TEST(HeadlessStandInTest, TheScrollLockIsASetOfIds) {
    HeadlessEngine eng;
    eng.Boot(0);
    auto& menu = *eng.engine().Instantiate(HeadlessMainMenuTemplate()).Find<HeadlessMainMenuUI>();
    menu.SetScrollLock(true, -20);
    menu.SetScrollLock(true, -20);
    menu.SetScrollLock(true, -30);
    // One release is enough although -20 was locked twice, since a set holds an id once.
    menu.SetScrollLock(false, -20);
    EXPECT_TRUE(menu.ScrollLocked());
    menu.SetScrollLock(false, 7);
    menu.SetScrollLock(false, -30);
    EXPECT_FALSE(menu.ScrollLocked());
    // The log counts calls and not changes, so the repeated lock appears as well.
    EXPECT_EQ(CallLog::Of(eng.engine()).Count("MainMenuUI.SetScrollLock(true, -20)"), 2u);
}

TEST(HeadlessStandInTest, AnEmptyRewardQueueFinishesTheOfferAnimation) {
    HeadlessEngine eng;
    eng.Boot(0);
    auto& menu = *eng.engine().Instantiate(HeadlessMainMenuTemplate()).Find<MainMenuUI>();
    // Declared after the engine it refers to, so it is destroyed first.
    RecordingOfferSource offer(eng.engine(), "OfferSource#1");
    // A single default card: the popup's log line shows only the list's size.
    ChestPopupUI::Cards oneCard{std::vector<SharedDataDefinitions::CardRewardObject>(1)};

    // Three kinds of input: a card to show, an empty list, and no list at all with no source to
    // tell. The log keeps the last two apart as [0] and null.
    menu.chestPopupUI->QueueRewards(oneCard, std::nullopt, nullptr, &offer);
    menu.chestPopupUI->QueueRewards(ChestPopupUI::Cards{std::vector<SharedDataDefinitions::CardRewardObject>{}},
                                    std::nullopt, nullptr, &offer);
    menu.chestPopupUI->QueueRewards(std::nullopt, std::nullopt, nullptr, nullptr);

    // The full log fixes the order: the finish follows the empty call directly, with no Step in
    // between, and the call with a card produces none.
    EXPECT_EQ(CallLog::Of(eng.engine()).Lines(), (Strings{
                  "ChestPopupUI.QueueRewards([1], null, null, {IOfferSource})",
                  "ChestPopupUI.QueueRewards([0], null, null, {IOfferSource})",
                  "OfferSource#1.FinishSpecialOfferRewardAnimation()",
                  "ChestPopupUI.QueueRewards(null, null, null, null)",
              }));
}

TEST(HeadlessStandInTest, TheInfoPopupShowsOnlyTheButtonsItWasGiven) {
    HeadlessEngine eng;
    eng.Boot(0);
    eng.engine().Instantiate(HeadlessMainMenuTemplate());
    // The downcast holds only because the headless template registered this instance; with another
    // InfoPopupUI in the slot it would be undefined behaviour.
    auto& popup = static_cast<HeadlessInfoPopupUI&>(*InfoPopupUI::instance(eng.engine()));
    InfoPopupUI& shown = popup;   // callers reach it through the interface, with its defaults
    int secondaryPresses = 0;

    // The third argument is noClose. The secondary button is the only one given an action, so it
    // is the only one a press can find.
    shown.ShowInfo("text", "title", true, {}, std::nullopt, [&] { ++secondaryPresses; }, "Later");
    EXPECT_FALSE(popup.PressPrimary()) << "noClose hides the primary button";
    EXPECT_FALSE(popup.PressTertiary());
    // A press returns whether the button was there. This one runs the action once and leaves the
    // popup open, as checked below.
    EXPECT_TRUE(popup.PressSecondary());
    EXPECT_EQ(secondaryPresses, 1);
    EXPECT_TRUE(popup.shown);

    // With noClose left at its default the primary button is back, and pressing it closes the
    // popup.
    shown.ShowInfo("text", "title");
    EXPECT_TRUE(popup.PressPrimary());
    EXPECT_FALSE(popup.shown);
    // The first line belongs to the first ShowInfo. It lists all nine parameters, defaults
    // included, with the empty {} printed as null.
    EXPECT_EQ(CallLog::Of(eng.engine()).Lines().front(),
              "InfoPopupUI.ShowInfo(\"text\", \"title\", true, null, null, action, \"Later\", null, null)");
}

TEST(HeadlessStandInTest, TheTutorialResetsLiveInTheApplicationsSharedState) {
    HeadlessEngine eng;
    eng.Boot(0);
    eng.engine().Instantiate(HeadlessTutorialTemplate());
    TutorialUI& tutorial = *TutorialUI::instance(eng.engine());
    EXPECT_FALSE(tutorial.clickBlock->ActiveSelf());

    // The second match goes first so that both resets make a visible change: the count goes to 35
    // and then back to 0, which a reset that did nothing would not achieve.
    tutorial.ResetSecondMatchState();
    EXPECT_EQ(TutorialUI::shared(eng.engine()).activeTutorial, SharedDataDefinitions::Tutorial::TutorialSecondMatch);
    EXPECT_EQ(tutorial.completedTutorialActions, 35);
    tutorial.ResetFirstMatchState();
    EXPECT_EQ(TutorialUI::shared(eng.engine()).activeTutorial, SharedDataDefinitions::Tutorial::TutorialFirstMatch);
    EXPECT_EQ(tutorial.completedTutorialActions, 0);

    tutorial.TriggerTutorialEvent(SharedDataDefinitions::Tutorial::TutorialFirstMetagame, TutorialAction::ChestOpened);
    // Enums are logged as numbers: TutorialFirstMetagame is 3 and ChestOpened is 21, so
    // renumbering either changes this line.
    EXPECT_TRUE(CallLog::Of(eng.engine()).Contains("TutorialUI.TriggerTutorialEvent(3, 21)"));
}

TEST(HeadlessStandInTest, TheKingdomLoaderCallsBackAfterItsFrames) {
    HeadlessEngine eng;
    eng.Boot(0);
    eng.engine().Instantiate(HeadlessPresentationServices());
    auto& loader = static_cast<HeadlessKingdomLoader&>(*KingdomLoader::instance(eng.engine()));
    // Set before LoadKingdoms, so the callback is due on the second Step and not on the first.
    loader.loadFrames = 2;
    int loaded = 0;

    // The context is only passed through; the stand-in never reads it.
    alignas(std::max_align_t) unsigned char storage[1];
    loader.LoadKingdoms(reinterpret_cast<GameSimulationContext&>(storage), [&] { ++loaded; });
    eng.Step();
    EXPECT_EQ(loaded, 0);
    eng.Step();
    EXPECT_EQ(loaded, 1);

    // The returned id stays live until the next frame, so a caller can wait for the unloading.
    const auto unloading = loader.UnloadKingdoms();
    EXPECT_TRUE(eng.engine().IsRoutineLive(unloading));
    eng.Step();
    EXPECT_FALSE(eng.engine().IsRoutineLive(unloading));
    // The callback is left out of the LoadKingdoms line, and each operation logs a second line
    // when it completes.
    EXPECT_EQ(CallLog::Of(eng.engine()).LinesStartingWith("KingdomLoader."),
              (Strings{"KingdomLoader.LoadKingdoms({GameSimulationContext})", "KingdomLoader.KingdomsLoaded()",
                       "KingdomLoader.UnloadKingdoms()", "KingdomLoader.KingdomsUnloaded()"}));
}

TEST(HeadlessStandInTest, VisualizersAreNamedInCreationOrderAndRecordTheirCalls) {
    HeadlessEngine eng;
    eng.Boot(0);
    // Not a component of any tree, so it is handed the engine whose log it writes to.
    HeadlessUnitVisualizerFactory units(eng.engine());
    alignas(std::max_align_t) unsigned char storage[1];
    // No Unit is ever constructed; the bytes only provide something to refer to, and the log shows
    // no more than {Unit}. Code that read the unit's fields would break this test.
    auto& unit = reinterpret_cast<Unit&>(storage);

    // Numbers follow the order of creation, starting at 1, and not the first argument: 11 becomes
    // #1 and 12 becomes #2.
    IUnitVisualizer* first = units.CreateVisualizer(11, unit, 0);
    IUnitVisualizer* second = units.CreateVisualizer(12, unit, 1);
    // A cast across to another interface of the same object. It would give null, and crash here,
    // if the visualizer did not implement attacks.
    dynamic_cast<IUnitAttackVisualizer*>(first)->AttackStarted(0, second);
    second->HandleDeath();
    // A dummy is named after its id and takes no number, and its log line carries no "->" part.
    EXPECT_EQ(units.CreateDummyVisualizer(11)->name(), "Dummy unit 11");

    EXPECT_EQ(CallLog::Of(eng.engine()).Lines(), (Strings{
                  "UnitVisualizerFactory.CreateVisualizer(11, {Unit}, 0) -> UnitVisualizer#1",
                  "UnitVisualizerFactory.CreateVisualizer(12, {Unit}, 1) -> UnitVisualizer#2",
                  "UnitVisualizer#1.AttackStarted(0, UnitVisualizer#2)",
                  "UnitVisualizer#2.HandleDeath()",
                  "UnitVisualizerFactory.CreateDummyVisualizer(11)",
              }));
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
