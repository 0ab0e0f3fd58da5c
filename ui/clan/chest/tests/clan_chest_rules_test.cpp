// The clan chest screen's rules as tables: the progress texts and slider for [100, 150, 200] at
// several totals, rules without levels or with a level of 0, the info popup's tier, readiness and
// the collect rule before and after the end of the earning window, the members by shields with
// none after 0, and a row's shields ("0" for the whole period, "·" for a late joiner).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/clan/chest/clan_chest.h"

namespace Quarrystone::Drovn::Game {
namespace {

namespace SDD = SharedDataDefinitions;

// The levels are steps and not running totals: {100, 150, 200} means that the levels are finished
// at 100, 250 and 450 shields.
SDD::ClanRuleset Rules(std::vector<int32_t> levels) {
    SDD::ClanRuleset rules;
    rules.clanChestProgress = std::move(levels);
    return rules;
}

TEST(ClanChestRules, ProgressTowardsTheNextLevelAndTheTopLevel) {
    // A total of 249 has finished the first step and holds 249 - 100 = 149 of the next 150. At
    // exactly 100 the level counts as finished and the next one starts from 0. From 450 on, the
    // last step stays shown as full.
    const SDD::ClanRuleset rules = Rules({100, 150, 200});
    struct Case {
        int32_t total;
        const char* progress;
        float slider;
        const char* level;
    } cases[] = {
        {60, "60/100", 0.6f, "0/3"},   {100, "0/150", 0, "1/3"},        {249, "149/150", 149.0f / 150, "1/3"},
        {450, "200/200", 1, "3/3"},    {1200, "200/200", 1, "3/3"},     {0, "0/100", 0, "0/3"},
        {2500, "200/200", 1, "3/3"},
    };
    // The total is streamed into each check, so a failure names its case.
    for (const Case& c : cases) {
        const ClanChestProgressView view = ClanChestProgressOf(rules, c.total);
        EXPECT_EQ(view.progress, c.progress) << c.total;
        EXPECT_FLOAT_EQ(view.slider, c.slider) << c.total;
        EXPECT_EQ(view.level, c.level) << c.total;
    }
    // Both numbers get a thousands separator. 1,200 is still inside the first step of 1,500.
    const ClanChestProgressView thousands = ClanChestProgressOf(Rules({1500, 2500}), 1200);
    EXPECT_EQ(thousands.progress, "1,200/1,500");
}

TEST(ClanChestRules, NoLevelsShowNoProgressAndALevelOfZeroAnEmptySlider) {
    const ClanChestProgressView none = ClanChestProgressOf(Rules({}), 40);
    EXPECT_EQ(none.progress, "");
    EXPECT_EQ(none.slider, 0);
    EXPECT_EQ(none.level, "0/0");
    SDD::ClanRuleset absent;
    // An absent list has to behave like an empty one, for the texts as for the tier.
    absent.clanChestProgress.reset();
    EXPECT_EQ(ClanChestProgressOf(absent, 40).progress, "");
    EXPECT_EQ(ClanChestInfoTier(absent, 40), 0);
    // The step of 0 lies behind the unfinished step of 100, so it has no effect yet.
    const ClanChestProgressView zeroStep = ClanChestProgressOf(Rules({100, 0, 50}), 60);
    EXPECT_EQ(zeroStep.progress, "60/100");
    // A total of -5 falls short even of a step of 0, which leaves that step current and would make
    // it the slider's divisor.
    EXPECT_EQ(ClanChestProgressOf(Rules({0, 0, 50}), -5).slider, 0) << "a step of 0 shields divides nothing";
}

TEST(ClanChestRules, TheInfoPopupShowsTheNextLevelsChestAtMostTheLast) {
    // The tier is an index from 0 and equals the number of finished levels, held at the last
    // index. 450 finishes three levels, but the last chest has index 2.
    const SDD::ClanRuleset rules = Rules({100, 150, 200});
    EXPECT_EQ(ClanChestInfoTier(rules, 60), 0);
    EXPECT_EQ(ClanChestInfoTier(rules, 100), 1);
    EXPECT_EQ(ClanChestInfoTier(rules, 250), 2);
    EXPECT_EQ(ClanChestInfoTier(rules, 450), 2);
}

// A clan and a player who may collect as far as the dates go, so a test changes just the fact it
// is about. The earning window ends on 1 January and the period on 3 January, with one moment on
// either side of the window's end.
class ClanChestCollect : public ::testing::Test {
protected:
    ClanChestCollect() {
        clan.ChestNextResetTime = DateTime::FromParts(2027, 1, 3);
        clan.ChestEndTime = DateTime::FromParts(2027, 1, 1);
        player.ClanJoinDate = DateTime::FromParts(2026, 12, 1);
        // This differs from the clan's next reset time, so the chest counts as not yet opened in
        // the current period.
        player.LastClanChestOpenPeriod = DateTime::FromParts(2026, 12, 20);
    }
    // Clears first, so a second call replaces the total and does not add to it. One member holds
    // the whole sum.
    void Shields(int32_t total) {
        clan.ClanChestProgress->Clear();
        clan.ClanChestProgress->Add("a", total);
    }
    // The clan stands for both records here, the one for readiness and the one for the times.
    bool May(DateTime now) { return MayCollectClanChest(rules, clan, clan, player, now); }

    SDD::ClanRuleset rules = Rules({100, 150, 200});
    SDD::Clan clan;
    SDD::Player player;
    const DateTime before = DateTime::FromParts(2026, 12, 31), after = DateTime::FromParts(2027, 1, 2);
};

TEST_F(ClanChestCollect, BeforeTheEndOnlyEveryLevelIsReadyAfterItTheFirst) {
    // One shield short of 100 + 150 + 200 = 450.
    Shields(449);
    EXPECT_FALSE(May(before));
    Shields(450);
    EXPECT_TRUE(May(before));
    // 100 finishes the first level, which is too little before the window's end and enough after
    // it. 99 finishes none.
    Shields(100);
    EXPECT_FALSE(May(before));
    EXPECT_TRUE(May(after));
    Shields(99);
    EXPECT_FALSE(May(after));
}

TEST_F(ClanChestCollect, ALateJoinerOrAChestOpenedThisPeriodCannotCollect) {
    Shields(450);
    player.ClanJoinDate = DateTime::FromParts(2026, 12, 28);   // after the period began (27 December)
    EXPECT_FALSE(May(after));
    player.ClanJoinDate = DateTime::FromParts(2026, 12, 1);
    // The opened period is stored as the reset time that closes it, so equality means opened in
    // this period.
    player.LastClanChestOpenPeriod = clan.ChestNextResetTime;
    EXPECT_FALSE(May(after));
    // Readiness from one record, the times from another: the screen's record may be newer.
    SDD::Clan times = clan;
    // The player's opened period is still 3 January, which no longer matches 10 January, so
    // collecting is allowed again.
    times.ChestNextResetTime = DateTime::FromParts(2027, 1, 10);
    EXPECT_TRUE(MayCollectClanChest(rules, clan, times, player, after));
}

// The default join date lies well before the period's start on 27 December.
SDD::PlayerProfile Member(std::string id, DateTime joined = DateTime::FromParts(2026, 12, 1)) {
    SDD::PlayerProfile p;
    p.PlayerProfileID = std::move(id);
    p.ClanJoinDate = joined;
    return p;
}

TEST(ClanChestRules, MembersGoByShieldsWithNoneAfterZeroAndTheirShieldTexts) {
    SDD::ClanInfoPayload record;
    record.clan = SDD::Clan{};
    record.clan->ChestNextResetTime = DateTime::FromParts(2027, 1, 3);
    record.clan->ClanChestProgress->Add("thirty", 30);
    record.clan->ClanChestProgress->Add("zero", 0);
    record.clan->ClanChestProgress->Add("many", 1500);
    // "none" and "late" have no entry in the progress. They are listed first, and in this order,
    // so the result shows that they move behind "zero" and keep their order between themselves.
    record.members = std::vector<SDD::PlayerProfile>{Member("none"), Member("late", DateTime::FromParts(2026, 12, 29)), Member("zero"),
                                                     Member("thirty"), Member("many")};
    std::vector<std::string> order, shields;
    for (const SDD::PlayerProfile* p : MembersByShields(record)) {
        order.push_back(*p->PlayerProfileID);
        shields.push_back(ClanChestShieldText(*record.clan, *p));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"many", "thirty", "zero", "none", "late"}));
    // "none" was there for the whole period and shows 0, while "late" joined on 29 December and
    // shows the dot.
    EXPECT_EQ(shields, (std::vector<std::string>{"1,500", "30", "0", "0", "\u00B7"}));
    // Without a reset time no one is known to have been there the whole period.
    record.clan->ChestNextResetTime = DateTime();
    EXPECT_EQ(ClanChestShieldText(*record.clan, Member("none")), "\u00B7");
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
