// The player level-up screen in the menu scene, on both backends, on the virtual clock: the stat
// table's edges, the level number, the show's length with and without a kingdom, the close
// control held until the show ends and the back key at any time, the header's redraw and the
// card-of-the-day popup at its level; in the window, the rows drawn one after another.

#include <gtest/gtest.h>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "presentation/headless/call_log.h"
#include "ui/menu/levelup/level_up_template.h"
#include "ui/menu/levelup/level_up_ui.h"
#include "ui/testing/menu/menu_scene.h"
#include "ui/toolkit/popup_handler.h"

namespace Quarrystone::Drovn::Game::ScreenTesting {
namespace {

namespace SDD = SharedDataDefinitions;

// RunTo and the clicks act on this screen in the menu scene; Text() adds "/Panel/" and a path to
// it, so the paths in the tests start below the panel.
constexpr const char* kScreen = "MainMenuUI/LevelUpUI";
// The step RunTo advances by. RunTo stops on the first frame at or past its target, less than one
// frame late, so the 0.05 s margins used around the show's end are worth about five frames.
constexpr float kFrame = 0.01f;

// Sets up the menu scene with the real level-up template put into the kit. The stepped clock moves
// only when a test steps it, so a time read right after Initialize is the show's start.
class LevelUp : public MenuSceneTest {
protected:
    LevelUp()
        : MenuSceneTest([](ClientKit& kit) { kit.menuScreens.levelUp = LevelUpScreenTemplate(); },
                        {.width = 540, .height = 960, .audio = false, .steppedClock = true}) {}

    LevelUpScreen& levelUp() { return *screen.Find(kScreen).Find<LevelUpScreen>(); }
    GameMaster& master() { return *GameMaster::instance(screen.engine()); }
    SDD::BattleRuleset& battleRules() { return *master().BattleRuleset; }
    SDD::PlayerProgress& progress() { return *master().pmc->player->PlayerProgress; }
    // The castle's and the towers' stat lists.
    void SetStats(std::vector<int32_t> castleHealth, std::vector<int32_t> castleDamage, std::vector<int32_t> towerHealth,
                  std::vector<int32_t> towerDamage) {
        // The values are thousandths, as the rules store them. Only the two keys are overwritten,
        // so other stats of the unit stay. The ASSERT returns from this lambda alone: a missing
        // rule fails the test, but SetStats goes on to the next unit.
        const auto set = [&](int32_t unit, std::vector<int32_t> health, std::vector<int32_t> damage) {
            SDD::UnitRule* rule = battleRules().GetUnitRule(unit);
            ASSERT_NE(rule, nullptr);
            if (!rule->Stats) rule->Stats.emplace();
            (*rule->Stats)["maxHealth"] = std::move(health);
            (*rule->Stats)["damage"] = std::move(damage);
        };
        set(battleRules().MatchRuleset->CastleUnit, std::move(castleHealth), std::move(castleDamage));
        set(battleRules().MatchRuleset->TowerUnit, std::move(towerHealth), std::move(towerDamage));
    }
    // The list is indexed by the level handed to Initialize, so Initialize(2) awards the third
    // entry.
    void Awards(std::vector<SDD::KingdomId> awards) { master().MetaRuleset->KingdomAwards = std::move(awards); }
    bool Shown() { return levelUp().disabler->IsDisplayed(); }
    double Now() { return screen.engine().time().Now(); }
    // Steps until `seconds` have passed since `from`.
    void RunTo(double from, double seconds) {
        while (Now() - from < seconds - 1e-6) screen.Step(1, kFrame);
    }
    std::string Text(const std::string& path) { return screen.ReadText(std::string(kScreen) + "/Panel/" + path); }
};

// Calls the two static lookups directly, without starting a show.
TEST_P(LevelUp, StatsDropTheirThousandthsBeforeSubtractingAndMissingEntriesCountZero) {
    // The numbers are picked so that the order of rounding shows. Castle damage goes from 1999 to
    // 3000: dropped first, that is 3 - 1 = 2, while subtracting first would give 1001 and then 1.
    // Tower hit points go from 800 to 1200: 1 - 0 = 1, where subtracting first would give 0.
    SetStats({1500, 2900, 4100}, {1999, 3000}, {800, 1200}, {40000, 41999});
    // Level 1 reads entries 0 and 1. At level 2 only castle health has an entry 2, so the other
    // three rises are 0 minus the value before, as in 0 - 41 = -41. Level 9 lies past both entries
    // of every list and gives all zeros.
    const struct {
        int32_t level;
        LevelUpScreen::Stats stats;
    } rows[] = {
        {1, {.castleHP = 1, .castleDamage = 1, .towerHP = 0, .towerDamage = 40, .castleHPDiff = 1, .castleDamageDiff = 2,
             .towerHPDiff = 1, .towerDamageDiff = 1}},
        {2, {.castleHP = 2, .castleDamage = 3, .towerHP = 1, .towerDamage = 41, .castleHPDiff = 2, .castleDamageDiff = -3,
             .towerHPDiff = -1, .towerDamageDiff = -41}},
        {9, {}},
    };
    for (const auto& r : rows) {
        const LevelUpScreen::Stats s = LevelUpScreen::StatsFor(battleRules(), r.level);
        EXPECT_EQ(s.castleHP, r.stats.castleHP) << r.level;
        EXPECT_EQ(s.castleHPDiff, r.stats.castleHPDiff) << r.level;
        EXPECT_EQ(s.castleDamage, r.stats.castleDamage) << r.level;
        EXPECT_EQ(s.castleDamageDiff, r.stats.castleDamageDiff) << r.level;
        EXPECT_EQ(s.towerHP, r.stats.towerHP) << r.level;
        EXPECT_EQ(s.towerHPDiff, r.stats.towerHPDiff) << r.level;
        EXPECT_EQ(s.towerDamage, r.stats.towerDamage) << r.level;
        EXPECT_EQ(s.towerDamageDiff, r.stats.towerDamageDiff) << r.level;
    }
    // KingdomFor uses the level itself as the index, unlike the value before in StatsFor, which
    // sits one entry lower. With two awards, level 1 is the last that finds one and level 2 falls
    // back to None.
    Awards({SDD::KingdomId::None, SDD::KingdomId::Algeria});
    EXPECT_EQ(LevelUpScreen::KingdomFor(*master().MetaRuleset, 1), SDD::KingdomId::Algeria);
    EXPECT_EQ(LevelUpScreen::KingdomFor(*master().MetaRuleset, 0), SDD::KingdomId::None);
    EXPECT_EQ(LevelUpScreen::KingdomFor(*master().MetaRuleset, 2), SDD::KingdomId::None) << "past the list";
}

TEST_P(LevelUp, LevelZeroShowsOneThenTwoAndTheStatsOfEntriesZeroAndOne) {
    // Tower hit points are large so that grouping shows: 1,000,000 thousandths is 1,000 and the
    // rise is 250.
    SetStats({1500, 2900}, {12000, 13000}, {1'000'000, 1'250'000}, {900, 1900});
    Awards({});
    // Raised by hand so that the check after Initialize proves that opening the screen clears it.
    menu().levelUpPending = true;
    levelUp().Initialize(0);
    EXPECT_FALSE(menu().levelUpPending);
    EXPECT_TRUE(Shown());
    // No frame has been stepped yet, so these texts must be written by Initialize itself and not
    // by the first tick of the show.
    EXPECT_EQ(Text("Header/Level"), "1");
    EXPECT_EQ(Text("CastleStats/HitPoints/Value"), "1");
    EXPECT_EQ(Text("CastleStats/HitPoints/Rise"), "+1");
    EXPECT_EQ(Text("TowerStats/HitPoints/Value"), "1,000") << "hit points grouped from the start";
    EXPECT_EQ(Text("TowerStats/HitPoints/Rise"), "+250");
    EXPECT_EQ(Text("CastleStats/Attack/Value"), "12") << "attack plain";
    EXPECT_EQ(Text("CastleStats/Attack/Rise"), "+1");
    const double t0 = Now();
    // The number must flip between 1.40 and 1.50 s; the test pins that window and not the exact
    // frame.
    RunTo(t0, 1.40);
    EXPECT_EQ(Text("Header/Level"), "1");
    RunTo(t0, 1.50);
    EXPECT_EQ(Text("Header/Level"), "2");
    // The tower's hit points count up from 2.65 + 3.3 s.
    RunTo(t0, 2.65 + 3.3 + 0.25);
    // 0.25 s into a 0.5 s count. The check asks only that the value has left its start, so it
    // doesn't depend on the count's easing.
    EXPECT_NE(Text("TowerStats/HitPoints/Value"), "1,000");
    RunTo(t0, 2.65 + 3.8 + 0.05);
    EXPECT_EQ(Text("TowerStats/HitPoints/Value"), "1,250");
}

TEST_P(LevelUp, TheShowEndsAfterTheStatsWithoutAKingdomAndAfterItsBannerWithOne) {
    // Both passes use the same screen, so the second also shows that a finished and closed show
    // can be started again with another outcome.
    for (const bool kingdom : {false, true}) {
        SCOPED_TRACE(kingdom ? "a kingdom" : "no kingdom");
        Awards(kingdom ? std::vector<SDD::KingdomId>{SDD::KingdomId::None, SDD::KingdomId::None, SDD::KingdomId::Ukraine}
                       : std::vector<SDD::KingdomId>{SDD::KingdomId::None, SDD::KingdomId::None, SDD::KingdomId::None});
        levelUp().Initialize(2);
        // With a kingdom the show runs 5.52 s longer.
        const double end = kingdom ? 12.87 : 7.35;
        const double t0 = Now();
        RunTo(t0, end - 0.05);
        EXPECT_FALSE(levelUp().sequenceComplete);
        // A tap during the show is ignored.
        screen.Click(std::string(kScreen) + "/Panel");
        EXPECT_TRUE(Shown());
        RunTo(t0, end + 0.05);
        EXPECT_TRUE(levelUp().sequenceComplete);
        EXPECT_EQ(levelUp().awardedKingdom, kingdom ? SDD::KingdomId::Ukraine : SDD::KingdomId::None);
        if (kingdom) {
            EXPECT_EQ(Text("Kingdom/Name"), "Ukraine_Name");
        }
        // The four count-ups start at 1.9, 2.8, 3.3 and 4.2 s of the stats.
        std::vector<float> counts;
        // Step times count from the show's start, while the rows are laid out from the start of
        // the stats at 2.65 s; hence the sum in each check below.
        for (const auto& step : levelUp().timeline)
            if (step.what == "row counts") counts.push_back(step.at);
        // Stops here if the count is off, since the lines below index four entries. Getting four
        // again on the second pass also means the timeline is not carried over from the first
        // show.
        ASSERT_EQ(counts.size(), 4u);
        EXPECT_NEAR(counts[0], 2.65 + 1.9, 1e-4);
        EXPECT_NEAR(counts[1], 2.65 + 2.8, 1e-4);
        EXPECT_NEAR(counts[2], 2.65 + 3.3, 1e-4);
        EXPECT_NEAR(counts[3], 2.65 + 4.2, 1e-4);
        // The same click that was ignored during the show now closes it, which also leaves the
        // screen closed for the next pass.
        screen.Click(std::string(kScreen) + "/Panel");
        EXPECT_FALSE(Shown());
    }
}

TEST_P(LevelUp, TheBackKeyClosesAtOnceAndTheHeaderRedraws) {
    int redraws = 0;
    // Declared after the counter, so it is destroyed before the variable its lambda refers to.
    Platform::Subscription counting = menu().OnHeaderStatsRefreshed.SubscribeScoped([&] { ++redraws; });
    Awards({});
    levelUp().Initialize(3);
    // 30 frames are 0.3 s, well inside the show, where a tap would still be ignored.
    screen.Step(30, kFrame);
    ASSERT_TRUE(Shown());
    EXPECT_TRUE(BackButtonComponent::ActivateBackButton(screen.engine()));
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(levelUp().sequenceComplete);
    EXPECT_EQ(redraws, 1);
    EXPECT_FALSE(BackButtonComponent::ActivateBackButton(screen.engine())) << "its back action is gone with it";
}

// The popup belongs to one exact display level, not to that level and above: minimum + 1 must open
// nothing.
TEST_P(LevelUp, ClosingAtTheCardOfTheDaysLevelOpensItsPopup) {
    Awards({});
    const int32_t minimum = battleRules().MatchRuleset->CardOfTheDayMinPlayerDisplayLevel;
    // The card is present in both passes, so the level is the only thing that differs between
    // them.
    master().pmc->cardOfTheDayInfo = SDD::CardOfTheDayPayload{};
    master().pmc->cardOfTheDayInfo->CardOfTheDay = 17;
    for (const int32_t displayLevel : {minimum + 1, minimum}) {
        // The stored level is one below the displayed one.
        progress().Level = displayLevel - 1;
        // Without clearing, calls logged in one pass would count in the next.
        CallLog::Of(screen.engine()).Clear();
        levelUp().Initialize(progress().Level);
        levelUp().OnBackButtonPress();
        const auto shown = CallLog::Of(screen.engine()).LinesStartingWith("CardOfTheDayUI.Show");
        EXPECT_EQ(shown.size(), displayLevel == minimum ? 1u : 0u) << displayLevel;
    }
}

TEST_P(LevelUp, TheRowsAppearOneAfterAnother) {
    Awards({});
    levelUp().Initialize(4);
    const double t0 = Now();
    const std::string rows[4] = {"CastleStats/HitPoints", "CastleStats/Attack", "TowerStats/HitPoints", "TowerStats/Attack"};
    // Row starts in seconds from the start of the stats. Each lies 0.8 s before that row's
    // count-up, for example 1.1 against 1.9.
    const double at[4] = {1.1, 2.0, 2.5, 3.4};
    LevelUpScreen& s = levelUp();
    const Platform::CanvasGroup* groups[4] = {s.castleHitPoints.group.get(), s.castleAttack.group.get(), s.towerHitPoints.group.get(),
                                              s.towerAttack.group.get()};
    for (int i = 0; i < 4; ++i) {
        RunTo(t0, 2.65 + at[i] + 0.12);
        // Checks both directions: rows up to i are fully opaque and later ones are not. The sample
        // 0.12 s after a row starts comes before the next row, as the closest two are 0.5 s apart.
        for (int j = 0; j < 4; ++j) EXPECT_EQ(groups[j]->alpha >= 1.0f, j <= i) << "row " << j << " at row " << i;
        // Only a backend that draws can be sampled; the other is covered by the opacity check
        // above. The blue limits, over 80 for a shown row and under 75 for a hidden one, leave a
        // gap so that a borderline colour passes neither.
        if (screen.HasPixels()) {
            // The shown row is drawn in its colour over its box; the next one not yet (the box's colour).
            const Rgb shown = screen.PixelIn(std::string(kScreen) + "/Panel/" + rows[i], {0.1f, 0.5f});
            EXPECT_GT(shown.b, 80) << rows[i];
            if (i < 3) {
                EXPECT_LT(screen.PixelIn(std::string(kScreen) + "/Panel/" + rows[i + 1], {0.1f, 0.5f}).b, 75) << rows[i + 1];
            }
        }
    }
    // Just past the 7.35 s of a show without a kingdom, so the tap is accepted.
    RunTo(t0, 7.4);
    screen.Click(std::string(kScreen) + "/Panel");
    EXPECT_FALSE(Shown());
}

// Runs every test of the fixture once per backend.
INSTANTIATE_TEST_SUITE_P(Backends, LevelUp, BothBackends, BackendName);

}  // namespace
}  // namespace Quarrystone::Drovn::Game::ScreenTesting
