// The header bar in the menu scene, on both backends, on the virtual clock: the counters hold
// their queued differences and count them up as the fly-in lands, the callback times, the icons
// in flight, the experience bar, the notices' spacing and the drag that dismisses one, and what
// hiding the header settles.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/backends/sdl2/sdl_engine.h"
#include "platform/render/particles.h"
#include "platform/ui/headless_input.h"
#include "ui/menu/header/header_stats.h"
#include "ui/menu/header/header_template.h"
#include "ui/menu/main_menu_ui.h"
#include "ui/menu/menu_kit.h"
#include "presentation/headless/call_log.h"
#include "ui/testing/menu/menu_scene.h"

namespace Quarrystone::Drovn::Game::ScreenTesting {
namespace {

namespace SDD = SharedDataDefinitions;

// Every test steps the clock by this frame, and a routine's wait ends on the first frame at or
// past its time, so the tolerances below are written as multiples of it.
constexpr float kFrame = 0.01f;
constexpr const char* kHeader = "MainMenuUI/HeaderStatAnimationUI";

// Puts only the header into the menu's kit, so the tests drive it directly through header() and
// the player's record. HeaderInMenu further down adds the client's own menu for the paths that go
// through its events.
class Header : public MenuSceneTest {
protected:
    explicit Header(ScreenConfig config = {})
        : MenuSceneTest([](ClientKit& kit) { kit.menuScreens.headerStats = HeaderScreen(); }, config) {}

    HeaderStats& header() {
        auto* h = screen.Find(kHeader).Find<HeaderStats>();
        EXPECT_NE(h, nullptr);
        return *h;
    }
    // The live record, not a copy. Tests write the state as it stands after the reward, because
    // the header subtracts what it still has queued.
    SDD::PlayerProgress& progress() { return *GameMaster::instance(screen.engine())->pmc->player->PlayerProgress; }
    // The rules may come without a progression table, so an empty one is put in place first and
    // tests can assign to the result.
    std::vector<int32_t>& progression() {
        auto& rules = *GameMaster::instance(screen.engine())->MetaRuleset;
        if (!rules.ProgressionRules) rules.ProgressionRules.emplace();
        return *rules.ProgressionRules;
    }
    std::string Text(const char* counter) { return screen.ReadText(std::string(kHeader) + "/Bar/" + counter); }
    double Now() { return screen.engine().time().Now(); }
    // Steps the clock until the predicate holds (or `limit` seconds pass); the time it held.
    template <class P>
    double RunUntil(P done, double limit = 30.0) {
        // The predicate is tested before the first step, so one that already holds returns 0
        // without running a frame. Running out of time is no failure here: the caller has to check
        // the state or the returned time. A predicate that returns false makes this a plain wait
        // of `limit` seconds.
        const double start = Now();
        while (!done() && Now() - start < limit) screen.Step(1, kFrame);
        return Now() - start;
    }
    std::vector<HeaderNotice*> Notices() {
        std::vector<HeaderNotice*> found;
        Collect(screen.Find(kHeader).transform(), found);
        return found;
    }
    // Walks the whole tree, also below inactive objects, and takes a notice when its own object is
    // switched on; an inactive parent does not rule it out.
    static void Collect(Platform::Transform& t, std::vector<HeaderNotice*>& found) {
        for (size_t i = 0; i < t.ChildCount(); ++i) {
            if (auto* n = t.Child(i).object().Find<HeaderNotice>(); n && t.Child(i).object().ActiveSelf()) found.push_back(n);
            Collect(t.Child(i), found);
        }
    }
    // Counts direct children of the header only. The templates the icons are made from are
    // inactive, so the ActiveSelf test leaves just the icons in flight.
    int Children(const char* name) {
        int n = 0;
        Platform::Transform& t = screen.Find(kHeader).transform();
        for (size_t i = 0; i < t.ChildCount(); ++i)
            if (t.Child(i).object().name() == name && t.Child(i).object().ActiveSelf()) ++n;
        return n;
    }
    // All five kinds set off from the same point; the tests that use this look at amounts and
    // times, not at where a flight begins.
    void Reward(int32_t gold, int32_t gems, int32_t xp, int32_t dust, int32_t runes, std::function<void()> done = {}) {
        const glm::vec3 at(640, 400, 0);
        header().AnimateRewards(gold, gems, xp, dust, runes, at, at, at, at, at, std::move(done));
    }
};

// The record already holds the reward (1,100), and the header shows it less the queued 100, so the
// counter starts at 1,000 and climbs back. A refresh in mid-flight must not give the final figure
// away.
TEST_P(Header, HoldsTheQueuedGoldAndCountsItUpInFifteenSteps) {
    progress().Gold = 1100;
    header().RefreshHeaderStats();
    EXPECT_EQ(Text("Gold/Punch/Text"), "1,100");
    bool done = false;
    Reward(100, 0, 0, 0, 0, [&] { done = true; });
    header().RefreshHeaderStats();
    EXPECT_EQ(Text("Gold/Punch/Text"), "1,000");
    std::vector<std::string> shown;
    // Keeps each text once, when it changes: the held 1,000 and then one entry per step, 1 + 15 =
    // 16 in all.
    const double took = RunUntil([&] {
        const std::string now = Text("Gold/Punch/Text");
        if (shown.empty() || shown.back() != now) shown.push_back(now);
        return done;
    });
    // The number's 0.3 s, the icons' 1.4 s flight, then 15 steps of 0.1 s (each wait ends on a
    // frame of 0.01 s: up to a frame late).
    EXPECT_GE(took, 0.3 + 1.4 + 1.5 - kFrame);
    // Seventeen waits can each end a frame late: the number's, the flight's and the fifteen
    // steps'.
    EXPECT_LE(took, 0.3 + 1.4 + 1.5 + 17 * kFrame);
    ASSERT_EQ(shown.size(), 16u);
    // 100 / 15 is 6.67 a step, and 1,006.67 shows as 1,006: the fraction is cut off, not rounded.
    EXPECT_EQ(shown[1], "1,006");
    EXPECT_EQ(shown.back(), "1,100");
    EXPECT_TRUE(header().goldDiffs.empty());
}

// Dust and runes call back at once, without waiting for their flight. 100 gems and experience call
// back on landing, at 0.3 + 1.4 = 1.7 s, since 100 gems have no count-up steps. 12 gold adds
// twelve steps of 0.1 s, so its callback comes at 2.9 s after 14 waits.
TEST_P(Header, CallbackTimes) {
    struct Case {
        int32_t gold, gems, xp, dust, runes;
        double at;
        int waits;   // each may end up to a frame late
    };
    const Case cases[] = {{0, 0, 0, 40, 0, 0.0, 0}, {0, 0, 0, 0, 7, 0.0, 0}, {0, 100, 0, 0, 0, 1.7, 1},
                          {12, 0, 0, 0, 0, 0.3 + 1.4 + 1.2, 14}, {0, 0, 30, 0, 0, 1.7, 1}};
    for (const Case& c : cases) {
        bool done = false;
        Reward(c.gold, c.gems, c.xp, c.dust, c.runes, [&] { done = true; });
        const double took = RunUntil([&] { return done; });
        EXPECT_GE(took, c.at - kFrame) << c.gold << " " << c.gems << " " << c.xp;
        EXPECT_LE(took, c.at + (c.waits + 1) * kFrame) << c.gold << " " << c.gems << " " << c.xp;
        // The callback can come before the icons have landed, as it does for dust and runes, so
        // the rest of the animation runs out here before the next case is timed.
        RunUntil([&] { return false; }, 3.0);
    }
}

// 20,000 gold asks for 50 icons, and they all become active in the same frame, which is why the
// count is already 50 when the first wait ends.
TEST_P(Header, IconsInFlightAreCappedAndReleased) {
    progress().Gold = 30000;
    Reward(20000, 0, 0, 0, 0);
    RunUntil([&] { return header().activeGoldCount > 0; });
    EXPECT_EQ(header().activeGoldCount, 50);
    // A second big reward while fifty fly: one more icon may join, the rest stay in the ground.
    Reward(20000, 0, 0, 0, 0);
    // The second reward's icons come 0.3 s after it, so 0.5 s is enough to see them, and it ends
    // well before the first fifty land 1.4 s after they took off.
    RunUntil([&] { return header().activeGoldCount > 50; }, 0.5);
    EXPECT_EQ(header().activeGoldCount, 51);
    RunUntil([&] { return header().activeGoldCount == 0; });
    EXPECT_EQ(header().activeGoldCount, 0);
    RunUntil([&] { return header().goldDiffs.empty(); });
    // The record alone decides the final text: 30,000, although 40,000 was flown in.
    EXPECT_EQ(Text("Gold/Punch/Text"), "30,000");
}

// 100 gems make 13 icons, the first with the end of the number's 0.3 s and the last twelve tenths
// later, at 1.5 s.
TEST_P(Header, GemIconsStartFromTheNumbersCallbackOneTenthApart) {
    Reward(0, 100, 0, 0, 0);
    std::vector<double> starts;
    int seen = 0;
    const double t0 = Now();
    RunUntil([&] {
        // This is the number in flight at the moment, not the number ever started. It serves as a
        // running count only because the last icon starts at 1.5 s, before the first lands at 1.7
        // s.
        const int now = Children("GemIcon");
        for (; seen < now; ++seen) starts.push_back(Now() - t0);
        return Now() - t0 > 2.0;
    });
    ASSERT_EQ(starts.size(), 13u);
    EXPECT_NEAR(starts.front(), 0.3, 0.03);
    EXPECT_NEAR(starts.back(), 0.3 + 1.2, 0.03);
}

// A visual total is the record less all queued differences: 500 - 200 - 100 = 200. Differences are
// removed by value, one entry at a time, so 300 matches nothing even though it is the sum of the
// two, and removing 100 leaves 500 - 200 = 300.
TEST_P(Header, VisualTotals) {
    progress().Gold = 500;
    header().AddGoldDiff(200);
    header().AddGoldDiff(100);
    EXPECT_EQ(header().visualGoldTotal(), 200);
    header().RemoveGoldDiff(300);   // not queued: nothing
    header().RemoveGoldDiff(100);
    EXPECT_EQ(header().visualGoldTotal(), 300);

    progress().Level = 4;
    progress().Experience = 30;
    progression() = {10, 20, 40, 100, 200};
    // 30 - 50 falls below zero, so the total is counted back into the level before: -20 plus that
    // level's 100, the entry at index Level - 1 = 3, gives 80.
    header().AddXPDiff(50);
    EXPECT_EQ(header().xpVisualTotal(), 80);
}

// The record's level counts from 0 and the label from 1, so 2 shows as 3. The bar's target is the
// entry at index Level: 200 for level 2.
TEST_P(Header, ExperienceBarAndTheMaxedOutLabel) {
    progress().Level = 2;
    progress().Experience = 50;
    progression() = {10, 20, 200, 300};
    header().RefreshHeaderStats();
    EXPECT_EQ(Text("Xp/Punch/Text"), "50 / 200");
    EXPECT_EQ(Text("Xp/Level/Text"), "3");
    // A missing entry shows a full bar, no division by zero.
    progression().resize(2);
    header().RefreshXp();
    EXPECT_FLOAT_EQ(header().xpFill->fillAmount(), 1.0f);
    EXPECT_EQ(Text("Xp/Punch/Text"), "50 / 0");

    progress().Level = 19;
    header().RefreshXp();
    EXPECT_EQ(Text("Xp/Punch/Text"), "MaxedOut");
    EXPECT_EQ(Text("Xp/Level/Text"), "20");
    // The landing of an experience reward writes the counter too, and at the top level it must
    // leave the label in place; 2.5 s reaches past the landing at 1.7 s.
    Reward(0, 0, 40, 0, 0);
    RunUntil([&] { return false; }, 2.5);
    EXPECT_EQ(Text("Xp/Punch/Text"), "MaxedOut");
}

// The record's 40 less the queued 30 shows as 10 of 100 until the landing takes the difference off
// the queue; then text and bar both stand at 40 of 100, a fill of 0.4.
TEST_P(Header, ExperienceFillsTheBarAndTakesItsDifference) {
    progress().Level = 1;
    progress().Experience = 40;   // the record after the reward
    progression() = {100, 100, 100};
    Reward(0, 0, 30, 0, 0);
    header().RefreshHeaderStats();
    EXPECT_EQ(Text("Xp/Punch/Text"), "10 / 100");
    RunUntil([&] { return header().xpDiffs.empty(); });
    EXPECT_EQ(Text("Xp/Punch/Text"), "40 / 100");
    EXPECT_FLOAT_EQ(header().xpFill->fillAmount(), 0.4f);
}

TEST_P(Header, PendingHeaderUpdateHoldsOnlyTheGold) {
    progress().Gold = 10;
    progress().Gems = 20;
    header().RefreshHeaderStats();
    // While the battle screen has this set, a refresh leaves the gold text as it was (10, not 99),
    // and the gems still follow the record.
    menu().battleScreen->pendingHeaderUpdate = true;
    progress().Gold = 99;
    progress().Gems = 77;
    header().RefreshHeaderStats();
    EXPECT_EQ(Text("Gold/Punch/Text"), "10");
    EXPECT_EQ(Text("Gems/Punch/Text"), "77");
}

// Both amounts are queued, so the counter starts at 130 - 30 = 100. The first landing shows its
// own amount, 10, while the other is still queued; the last one leaves the record's total, so 20
// is not among the texts seen.
TEST_P(Header, TwoDustRewardsShowTheirAmountsThenTheTotal) {
    progress().CraftingDust = 130;
    Reward(0, 0, 0, 10, 0);
    // A tenth of a second between the two rewards lets them land on different frames, so that the
    // 10 stays up long enough to be sampled.
    screen.Step(10, kFrame);
    Reward(0, 0, 0, 20, 0);
    header().RefreshDust();
    EXPECT_EQ(Text("Dust/Punch/Text"), "100");
    std::vector<std::string> shown;
    RunUntil([&] {
        const std::string now = Text("Dust/Punch/Text");
        if (shown.empty() || shown.back() != now) shown.push_back(now);
        return header().dustDiffs.empty();
    });
    EXPECT_EQ(shown, (std::vector<std::string>{"100", "10", "130"}));
}

// The gap is counted from one notice's showing to the next, not from when each was loaded: the
// second is loaded at 1 s and shows at 10.5 s, the third is loaded at 2 s and shows at 21 s.
TEST_P(Header, NoticesOneSecondApartShowTenAndAHalfSecondsApart) {
    std::map<std::string, double> shownAt;
    const double t0 = screen.engine().time().UnscaledNow();
    // Runs every frame. emplace leaves an existing key alone, so each label keeps the time of its
    // first sighting.
    auto watch = [&] {
        for (HeaderNotice* n : Notices())
            if (n->label) shownAt.emplace(n->label->text(), screen.engine().time().UnscaledNow() - t0);
    };
    header().LoadNotification("first");
    watch();
    RunUntil([&] { watch(); return false; }, 1.0);
    header().LoadNotification("second");
    RunUntil([&] { watch(); return false; }, 1.0);
    header().LoadNotification("third");
    // The default limit of 30 s matters here: the wait starts at 2 s and has to reach 21 s.
    RunUntil([&] { watch(); return shownAt.size() == 3; });
    ASSERT_EQ(shownAt.size(), 3u);
    EXPECT_NEAR(shownAt["first"], 0.0, 0.02);
    EXPECT_NEAR(shownAt["second"], 10.5, 0.05);
    EXPECT_NEAR(shownAt["third"], 21.0, 0.05);
}

// Eleven seconds is past the 10.5 s gap, so the notice skips the queue. No frame is stepped after
// loading it: the queue must be empty on return.
TEST_P(Header, ANoticeElevenSecondsLaterShowsAtOnce) {
    header().LoadNotification("first");
    RunUntil([] { return false; }, 11.0);
    header().LoadNotification("later");
    EXPECT_TRUE(header().pendingNotifications.empty());
}

TEST_P(Header, DraggingANoticeUpDismissesItOnRelease) {
    header().LoadNotification("drag me");
    header().LoadNotification("next");
    // The visible notice has to reach the draggable area before it can be grabbed.
    RunUntil([&] { return header().scrollContentRect->transform().ChildCount() > 0; }, 1.0);
    ASSERT_EQ(header().scrollContentRect->transform().ChildCount(), 1u);
    const glm::vec2 from = screen.PointIn(std::string(kHeader) + "/Notices");
    screen.Press(from);
    screen.MoveTo(from + glm::vec2(0, 40), 4);
    screen.Step(5, kFrame);
    // Held: still there.
    EXPECT_EQ(header().scrollContentRect->transform().ChildCount(), 1u);
    screen.Release();
    EXPECT_EQ(header().scrollContentRect->transform().ChildCount(), 0u) << "moved back under the header to slide out";
    // The queued notice follows within a slide out.
    const double follow = RunUntil([&] { return header().pendingNotifications.empty(); }, 1.0);
    EXPECT_LT(follow, 0.3);
}

TEST_P(Header, ANoticeDraggedUpWithAFingerStaysWhileTheFingerIsDownAndGoesOnLift) {
    if (screen.backend() != Backend::Headless) GTEST_SKIP() << "the scripted finger is headless";
    header().LoadNotification("touch me");
    RunUntil([&] { return header().scrollContentRect->transform().ChildCount() > 0; }, 1.0);
    ASSERT_EQ(header().scrollContentRect->transform().ChildCount(), 1u);
    const glm::vec2 from = screen.PointIn(std::string(kHeader) + "/Notices");
    screen.script().TouchDown(0, from);
    screen.Step(1, kFrame);
    screen.script().TouchMoveTo(0, from + glm::vec2(0, 40), 4);
    screen.Step(12, kFrame);
    // Shows that the drag has already gone far enough to dismiss, so the notice staying in the
    // next check is due to the finger still being down and not to a short drag.
    EXPECT_GT(header().scrollContentRect->anchoredPosition().y, HeaderStats::dismissDragHeight) << "dragged up";
    EXPECT_EQ(header().scrollContentRect->transform().ChildCount(), 1u) << "held by the finger";
    screen.script().TouchUp(0);
    screen.Step(2, kFrame);
    EXPECT_EQ(header().scrollContentRect->transform().ChildCount(), 0u) << "moved back under the header to slide out";
}

TEST_P(Header, TheKeypadEnterKeyShowsATestNotice) {
    if (screen.backend() != Backend::Headless) GTEST_SKIP() << "the scripted key is headless";
    // The key goes in through the scripted input, so the header's own polling is what has to pick
    // it up within the next frames.
    screen.script().KeyPress(Platform::KeyCode::KeypadEnter);
    screen.Step(3, kFrame);
    bool found = false;
    for (HeaderNotice* n : Notices())
        if (n->label && n->label->text() == "test") found = true;
    EXPECT_TRUE(found);
}

// Both rewards and the notice queue are cut off half way. Hiding must settle all of it by itself,
// and showing the header again must find the counters at the record's figures with no icon left
// over.
TEST_P(Header, HidingTheHeaderSettlesItsRoutines) {
    progress().Gold = 1100;
    progress().Gems = 300;
    Reward(100, 250, 0, 0, 0);
    header().LoadNotification("shown");
    header().LoadNotification("queued");
    // 0.5 s lies after the number's 0.3 s and before the landing at 1.7 s.
    screen.Step(50, kFrame);   // the icons have started, the count-ups wait
    HeaderStats& h = header();
    // The checks that follow run without a step in between, so the queues, the sound flag and the
    // sound count have to be settled inside SetActive itself.
    h.object().SetActive(false);
    EXPECT_TRUE(h.goldDiffs.empty());
    EXPECT_TRUE(h.gemDiffs.empty());
    EXPECT_TRUE(h.pendingNotifications.empty());
    EXPECT_FALSE(h.spawnSoundPlaying);
    EXPECT_EQ(h.goldSfxCount, 0);
    // A hidden header drops a notice instead of queueing it, so it does not turn up when the
    // header is shown again.
    h.LoadNotification("dropped");
    EXPECT_TRUE(h.pendingNotifications.empty());
    h.object().SetActive(true);
    RunUntil([] { return false; }, 3.0);
    EXPECT_EQ(h.activeGoldCount, 0);
    EXPECT_EQ(h.activeGemCount, 0);
    EXPECT_EQ(Text("Gold/Punch/Text"), "1,100");
    EXPECT_EQ(Text("Gems/Punch/Text"), "300");
}

// Looks for the coins on the screen itself: the pixel in the middle of each active icon is read
// every frame, and one strongly yellow hit during the flight is enough.
TEST_P(Header, AGoldRewardFliesCoinsToTheCounter) {
    if (!screen.HasPixels()) GTEST_SKIP() << "pixels: the window";
    progress().Gold = 112;
    header().RefreshHeaderStats();
    const glm::vec3 origin(640, 300, 0);
    header().AnimateRewards(12, 0, 0, 0, 0, origin, origin, origin, origin, origin, {});
    header().RefreshHeaderStats();
    EXPECT_EQ(Text("Gold/Punch/Text"), "100");
    bool sawCoin = false;
    RunUntil([&] {
        for (Platform::GameObject* icon : screen.FindAll(std::string(kHeader) + "/GoldIcon"))
            if (icon->ActiveSelf()) {
                const auto px = screen.Pixel(glm::ivec2(screen.ScreenRect(*icon).center()));
                if (px.r > 200 && px.g > 150 && px.b < 100) sawCoin = true;
            }
        return header().goldDiffs.empty();
    });
    EXPECT_TRUE(sawCoin);
    EXPECT_EQ(Text("Gold/Punch/Text"), "112");
}

// The effects by path: put away at rest; the gold and gem bursts and the trails of the other kinds
// (where their reward comes from) as the reward sets off, the experience, dust and rune bursts as
// it lands on the counter; all put away again once their sparks have died, or when the header is
// hidden.
TEST_P(Header, EachRewardPlaysItsEffectsWhereAndWhenItArrives) {
    const std::string at = std::string(kHeader) + "/";
    // playing() reports in this order and its result is compared as a whole, so the expected lists
    // in the cases have to keep the same order.
    const char* effects[] = {"Bar/Gold/Effect", "Bar/Gems/Effect", "Bar/Xp/Effect", "Bar/Dust/Effect", "Bar/Runes/Effect",
                             "XpTrail",         "DustTrail",       "RuneTrail"};
    // Being switched on is not enough: an effect counts when it is active up to the root and has
    // live particles to show.
    const auto playing = [&] {
        std::vector<std::string> shown;
        for (const char* e : effects) {
            Platform::GameObject& o = screen.Find(at + e);
            auto* p = o.Find<Platform::ParticleSystem>();
            if (o.ActiveInHierarchy() && p && p->IsAlive() && p->ParticleCount() > 0) shown.push_back(e);
        }
        return shown;
    };
    using Effects = std::vector<std::string>;
    const struct {
        const char* name;
        int32_t gold, gems, xp, dust, runes;
        Effects setOff, landed;   // at once, and once the icons have landed (1.4 s)
    } cases[] = {
        {"gold", 12, 0, 0, 0, 0, {"Bar/Gold/Effect"}, {}},
        {"gems", 0, 20, 0, 0, 0, {"Bar/Gems/Effect"}, {}},
        {"experience", 0, 0, 30, 0, 0, {"XpTrail"}, {"Bar/Xp/Effect"}},
        {"dust", 0, 0, 0, 40, 0, {"DustTrail"}, {"Bar/Dust/Effect"}},
        {"rune points", 0, 0, 0, 0, 7, {"RuneTrail"}, {"Bar/Runes/Effect"}},
        {"all five", 5, 5, 5, 5, 5, {"Bar/Gold/Effect", "Bar/Gems/Effect", "XpTrail", "DustTrail", "RuneTrail"},
         {"Bar/Xp/Effect", "Bar/Dust/Effect", "Bar/Runes/Effect"}},
    };
    for (const char* e : effects) EXPECT_FALSE(screen.Find(at + e).ActiveSelf()) << e << " at rest";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const glm::vec3 origin(300, 200, 0);
        header().AnimateRewards(c.gold, c.gems, c.xp, c.dust, c.runes, origin, origin, origin, origin, origin, {});
        screen.Step(2, kFrame);
        EXPECT_EQ(playing(), c.setOff);
        for (const char* trail : {"XpTrail", "DustTrail", "RuneTrail"})
            if (screen.Find(at + trail).ActiveSelf()) {
                EXPECT_EQ(screen.Find(at + trail).transform().Position(), origin) << trail;
            }
        // With the two frames before and after it, this reaches about 1.42 s after the reward,
        // just past the landing. The list is compared whole, so the effects of the setting off
        // must have died by then.
        RunUntil([] { return false; }, 1.4 - 2 * kFrame);
        screen.Step(2, kFrame);
        EXPECT_EQ(playing(), c.landed);
        // Waits for the gold and gem count-ups as well as the sparks, so that one case's leftovers
        // do not play into the next.
        RunUntil([&] { return header().goldDiffs.empty() && header().gemDiffs.empty() && playing().empty(); });
        screen.Step(2, kFrame);
        for (const char* e : effects) EXPECT_FALSE(screen.Find(at + e).ActiveSelf()) << e << " put away";
    }
    // Hidden mid-burst: put away with the header's routines.
    header().AnimateRewards(5, 0, 0, 0, 0, {}, {}, {}, {}, {}, {});
    screen.Step(2, kFrame);
    ASSERT_EQ(playing(), Effects{"Bar/Gold/Effect"});
    // Hidden and shown again with no frame in between: the burst must be off and emptied by the
    // hiding, or its old sparks would still be there on showing.
    HeaderStats& h = header();
    h.object().SetActive(false);
    h.object().SetActive(true);
    EXPECT_FALSE(screen.Find(at + "Bar/Gold/Effect").ActiveSelf());
    EXPECT_EQ(screen.Find(at + "Bar/Gold/Effect").Find<Platform::ParticleSystem>()->ParticleCount(), 0);
}

// The header in a window wide enough for all its counters.
class WideHeader : public Header {
protected:
    WideHeader() : Header(Wide()) {}
    // Static because it supplies the base constructor's argument, before the fixture's own object
    // is set up.
    static ScreenConfig Wide() {
        ScreenConfig config;
        config.width = 1280;
        config.height = 400;
        return config;
    }
};

// The sparks on the screen: a counter's burst over the counter while its reward sets off, at the
// counter and where each spark has flown, every frame drawn while they live; once they have died
// the counter looks as it did, and frames at rest are not drawn again.
TEST_P(WideHeader, ItsSparksAreDrawnOverTheCountersWhileARewardFlies) {
    if (!screen.HasPixels()) GTEST_SKIP() << "pixels: the window";
    const std::string at = std::string(kHeader) + "/Bar/";
    const struct {
        const char* effect;
        Rgb color;
    } bursts[] = {{"Gold/Effect", {255, 204, 38}}, {"Gems/Effect", {77, 242, 115}}};
    // Gives the scene time to come to rest, as both the reference pixels and the count of drawn
    // frames are taken from a still picture.
    RunUntil([] { return false; }, 0.5);
    std::vector<Rgb> rest;
    for (const auto& b : bursts) {
        const glm::ivec2 centre(screen.ScreenRect(at + b.effect).center());
        rest.push_back(screen.Pixel(centre));
        // If the counter looked like a spark at this point, the colour checks after the reward
        // would prove nothing.
        EXPECT_FALSE(Near(rest.back(), b.color)) << b.effect << " at rest: the counter, not a spark";
    }
    uint64_t drawn = screen.window()->FramesDrawn();
    screen.Step(5, kFrame);
    EXPECT_EQ(screen.window()->FramesDrawn(), drawn) << "at rest nothing is drawn";

    const glm::vec3 origin(300, 200, 0);
    header().AnimateRewards(12, 20, 0, 0, 0, origin, origin, origin, origin, origin, {});
    drawn = screen.window()->FramesDrawn();
    screen.Step(2, kFrame);
    // The two frames just stepped must both have been drawn, where the five at rest drew none.
    EXPECT_EQ(screen.window()->FramesDrawn(), drawn + 2);
    for (const auto& b : bursts) {
        SCOPED_TRACE(b.effect);
        EXPECT_TRUE(Near(screen.Pixel(glm::ivec2(screen.ScreenRect(at + b.effect).center())), b.color, 12)) << "set off";
    }
    drawn = screen.window()->FramesDrawn();
    // This ends 0.22 s after the reward, before the icons take off at 0.3 s, so no icon is in
    // flight over the sparks.
    screen.Step(20, kFrame);
    EXPECT_EQ(screen.window()->FramesDrawn(), drawn + 20) << "the sparks move: every frame is drawn";
    for (const auto& b : bursts) {
        SCOPED_TRACE(b.effect);
        const auto& sparks = *screen.Find(at + b.effect).Find<Platform::ParticleSystem>();
        std::vector<Platform::ParticleSystem::Particle> live(static_cast<size_t>(sparks.ParticleCount()));
        // GetParticles fills the buffer and returns how many it wrote; the buffer is cut to that,
        // so no blank particle is checked.
        live.resize(static_cast<size_t>(sparks.GetParticles(live)));
        ASSERT_FALSE(live.empty());
        const glm::vec2 centre = screen.ScreenRect(at + b.effect).center();
        // They fly in every direction: across the screen, or toward and away from it.
        int seen = 0, flown = 0;
        for (const auto& p : live) {
            // Sparks flying toward or away from the viewer hardly leave the centre on the screen,
            // so only some must be more than 8 pixels out, while all of them must be visible where
            // they are.
            flown += glm::distance(glm::vec2(p.position), centre) > 8.0f;
            seen += Near(screen.Pixel(glm::ivec2(glm::floor(glm::vec2(p.position)))), b.color, 12);
        }
        EXPECT_GT(flown, 0);
        EXPECT_EQ(seen, static_cast<int>(live.size())) << "each spark where it has flown";
    }
    RunUntil([&] { return header().goldDiffs.empty() && header().gemDiffs.empty(); });
    // The count-ups are over; one more second lets the last sparks die before the picture is
    // compared.
    RunUntil([] { return false; }, 1.0);
    // An exact match can be asked for, since the record was not changed and the counters return to
    // the same figures.
    for (size_t i = 0; i < std::size(bursts); ++i)
        EXPECT_EQ(screen.Pixel(glm::ivec2(screen.ScreenRect(at + bursts[i].effect).center())), rest[i]) << bursts[i].effect;
    drawn = screen.window()->FramesDrawn();
    screen.Step(5, kFrame);
    EXPECT_EQ(screen.window()->FramesDrawn(), drawn) << "at rest again nothing is drawn";
}

// Each test runs once per backend; those that need pixels or scripted input skip themselves on the
// other one.
INSTANTIATE_TEST_SUITE_P(Backends, Header, BothBackends, BackendName);
INSTANTIATE_TEST_SUITE_P(Backends, WideHeader, BothBackends, BackendName);

// The header under the client's own menu: it listens to the menu's reward and redraw events while
// shown, so that what waits for a fly-in's end (the scroll lock of a reward reply) waits for it.
class HeaderInMenu : public MenuSceneTest {
protected:
    HeaderInMenu()
        : MenuSceneTest([](ClientKit& kit) {
              PutMainMenu(kit);
              kit.menuScreens.headerStats = HeaderScreen();
          }) {
        screen.Step(2, kFrame);   // the header finds the menu in its next frame
    }
    HeaderStats& header() { return *screen.Find(kHeader).Find<HeaderStats>(); }
    // A reference cast, so a menu of another type throws here instead of giving a null pointer.
    MainMenu& Menu() { return dynamic_cast<MainMenu&>(menu()); }
    SDD::PlayerProgress& progress() { return *GameMaster::instance(screen.engine())->pmc->player->PlayerProgress; }
    bool Locked() { return std::find(Menu().scrollLocks.begin(), Menu().scrollLocks.end(), -100) != Menu().scrollLocks.end(); }
    // A reply's reward: the lock -100 while its gold flies in, released by the fly-in's callback.
    void RewardUnderLock(int32_t gold) {
        Menu().SetScrollLock(true, -100);
        const glm::vec3 at(0.0f);
        MainMenu* m = &Menu();
        Menu().AddHeaderStats(gold, 0, 0, 0, 0, at, at, at, at, at, [m] { m->SetScrollLock(false, -100); });
    }
    double RunUntil(const std::function<bool()>& done, double limit) {
        const double start = screen.engine().time().Now();
        while (!done() && screen.engine().time().Now() - start < limit) screen.Step(1, kFrame);
        return screen.engine().time().Now() - start;
    }
};

// The same timing as for a direct reward, reached through the menu's event. The difference is
// already queued when AddHeaderStats returns, with no frame in between.
TEST_P(HeaderInMenu, AFlyInHoldsTheRewardsScrollLockUntilItsCountUpEnds) {
    progress().Gold = 1100;
    RewardUnderLock(100);
    EXPECT_TRUE(Locked()) << "the header flies it in: the lock holds";
    EXPECT_EQ(header().goldDiffs.size(), 1u);
    const double took = RunUntil([&] { return !Locked(); }, 10.0);
    EXPECT_GE(took, 0.3 + 1.4 + 1.5 - kFrame);
    EXPECT_LE(took, 0.3 + 1.4 + 1.5 + 17 * kFrame);
    EXPECT_EQ(screen.ReadText(std::string(kHeader) + "/Bar/Gold/Punch/Text"), "1,100");
}

TEST_P(HeaderInMenu, HidingTheHeaderMidFlyInReleasesTheLockAndAHiddenHeaderLetsItGoAtOnce) {
    progress().Gold = 1100;
    RewardUnderLock(100);
    screen.Step(50, kFrame);
    ASSERT_TRUE(Locked());
    header().object().SetActive(false);
    EXPECT_FALSE(Locked()) << "hidden, the fly-in is over";
    // With no listener the menu runs the callback itself before returning, so the lock is set and
    // released within this one call.
    RewardUnderLock(100);
    EXPECT_FALSE(Locked()) << "nobody listens: at once";
    header().object().SetActive(true);
    // On being shown the header finds the menu again a frame later; a reward sent earlier would
    // not reach it.
    screen.Step(2, kFrame);
    RewardUnderLock(100);
    EXPECT_TRUE(Locked()) << "shown again, it listens again";
    RunUntil([&] { return !Locked(); }, 10.0);
    EXPECT_FALSE(Locked());
}

TEST_P(HeaderInMenu, TheMenusRedrawReachesTheCounters) {
    progress().Gems = 77;
    // The text is read without a step: the redraw reaches the counters within the call.
    Menu().RefreshHeaderStats();
    EXPECT_EQ(screen.ReadText(std::string(kHeader) + "/Bar/Gems/Punch/Text"), "77");
}

// 10 experience after a gain of 40 means that the level changed during the fly-in. With a card's
// level-up waiting the screen stays closed; without one it opens once the difference has landed.
TEST_P(HeaderInMenu, ExperienceThatCrossesALevelOpensTheLevelUpScreenUnlessACardLevelUpWaits) {
    progress().Level = 2;
    progress().Experience = 10;
    auto& rules = *GameMaster::instance(screen.engine())->MetaRuleset;
    rules.ProgressionRules = std::vector<int32_t>{100, 100, 100, 100};
    for (const bool cardWaits : {true, false}) {
        // Each pass counts only its own calls. After the loop the log still holds the second pass,
        // which the last checks read.
        CallLog::Of(screen.engine()).Clear();
        // Set again on every pass, because opening the screen clears it.
        Menu().levelUpPending = true;
        Menu().cardLevelUpPending = cardWaits;
        const glm::vec3 at(0.0f);
        Menu().AddHeaderStats(0, 0, 40, 0, 0, at, at, at, at, at, {});
        RunUntil([&] { return header().xpDiffs.empty(); }, 5.0);
        screen.Step(2, kFrame);
        EXPECT_EQ(CallLog::Of(screen.engine()).LinesStartingWith("LevelUpUI.Initialize").size(), cardWaits ? 0u : 1u) << cardWaits;
    }
    EXPECT_EQ(CallLog::Of(screen.engine()).LinesStartingWith("LevelUpUI.Initialize"),
              std::vector<std::string>{"LevelUpUI.Initialize(2)"});
    EXPECT_FALSE(Menu().levelUpPending);
}

INSTANTIATE_TEST_SUITE_P(Backends, HeaderInMenu, BothBackends, BackendName);

}  // namespace
}  // namespace Quarrystone::Drovn::Game::ScreenTesting
