// The clan rows' texts as tables of their cases: the activity codes with their colours and
// arguments, the rune notice's two forms and its shown level, members' texts filled in without
// being read again, the age labels' units, and the rune background's dimmed value.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/backends/headless/headless_engine.h"
#include "ui/clan/lines/clan_lines.h"
#include "ui/clan/lines/clan_replay_popup.h"
#include "ui/toolkit/ui_string_utils.h"

namespace Quarrystone::Drovn::Game {
namespace {

namespace SDD = SharedDataDefinitions;

// GoogleTest builds a new fixture for each test, so each one starts with its own headless engine.
class ClanLines : public ::testing::Test {
protected:
    Platform::Engine& engine() { return eng.engine(); }
    Platform::HeadlessEngine eng;
};

// Ada is the one who acts and Bo the one affected, so an expected text shows which of the two
// names went into which place. The rank only matters to the codes that print it.
SDD::ClanMessage Activity(std::string code, SDD::ClanRank rank = SDD::ClanRank::Veteran) {
    SDD::ClanMessage m;
    m.messageType = SDD::ClanMessageType::SystemNotification;
    m.MessageText = std::move(code);
    m.PlayerName = "Ada";
    m.affectedPlayerName = "Bo";
    m.affectedPlayerRank = rank;
    return m;
}

TEST_F(ClanLines, EachActivityCodeHasItsColourAndItsArguments) {
    Platform::Localization& texts = Platform::Localization::Of(engine());
    // The bare pattern exposes the argument order: {0} is the acting player, {1} the affected one
    // and {2} the name of the rank.
    texts.Set(texts.Language(), "ClanPromotedMessage", "{0}>{1}@{2}");
    // The default rank, Veteran, is looked up under this key, so both the promotion and the
    // demotion rows end in "Vet".
    texts.Set(texts.Language(), "ClanRank2", "Vet");
    struct Case {
        std::string code;
        ActivityColour colour;
        std::optional<std::string> text;
    };
    // Leaving and joining name only Bo, while the other known codes name Ada first. An unknown
    // code still gets a colour, the joining one, but no text at all, which is different from an
    // empty text.
    const std::vector<Case> cases = {
        {"ClanLeavePlayerMsg", ActivityColour::Leaving, "Bo left the clan"},
        {"ClanKickPlayerMsg", ActivityColour::Kicked, "Ada kicked Bo from the clan"},
        {"ClanPromotePlayerMsg", ActivityColour::Promoted, "Ada>Bo@Vet"},
        {"ClanDemotePlayerMsg", ActivityColour::Demoted, "Ada demoted Bo to Vet"},
        {"ClanJoinPlayerMsg", ActivityColour::Joining, "Bo joined the clan"},
        {"SomethingNew", ActivityColour::Joining, std::nullopt},
    };
    for (const Case& c : cases) {
        // Adds the code to a failure's message, since all rows share the same expectations.
        SCOPED_TRACE(c.code);
        const ActivityLook look = ActivityLineFor(engine(), Activity(c.code));
        EXPECT_EQ(look.colour, c.colour);
        EXPECT_EQ(look.text, c.text);
    }
    // A rank out of the enumeration's range names the nearest rank key instead of a missing one.
    EXPECT_EQ(ActivityLineFor(engine(), Activity("ClanPromotePlayerMsg", static_cast<SDD::ClanRank>(9))).text,
              "Ada>Bo@Member");
}

TEST_F(ClanLines, TheRuneNoticeNamesANewRuneOrItsShownLevel) {
    struct Case {
        int32_t level;
        std::string text;
    };
    // The shown level is the stored one plus one, so 1 reads as level 2, while 0 and below
    // announce a new rune. The last row is the largest int32_t: its sum, 2147483648, only fits a
    // wider type, so adding in 32 bits would overflow.
    const std::vector<Case> cases = {
        {-1, "RuneName_7 unlocked!"},
        {0, "RuneName_7 unlocked!"},
        {1, "RuneName_7 reached level 2"},
        {4, "RuneName_7 reached level 5"},
        {2147483647, "RuneName_7 reached level 2147483648"},
    };
    for (const Case& c : cases) {
        SDD::ClanMessage m;
        m.RuneId = 7;
        m.RuneLevel = c.level;
        EXPECT_EQ(RuneUpgradeText(engine(), m), c.text) << c.level;
    }
}

TEST_F(ClanLines, MembersTextsAreFilledInAsTheyStand) {
    // A name that looks like a placeholder or markup is not read again.
    EXPECT_EQ(ClanFill("{0} kicked {1}", {"{1}", "<b>x</b>"}), "{1} kicked <b>x</b>");
    // Anything that isn't a complete placeholder with a matching argument stays as written: an
    // index past the arguments, a letter, empty braces and an unclosed brace.
    EXPECT_EQ(ClanFill("{2} {x} {} {0", {"a"}), "{2} {x} {} {0");
    // The index is read with all its digits; stopping after the first would pick argument "1"
    // instead of "ten".
    EXPECT_EQ(ClanFill("{10}", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "ten"}), "ten");
}

// Below an hour only the minutes are shown, so 59 minutes 5 seconds loses its seconds. The hour
// itself already belongs to the two-unit form and keeps its zero minutes, "1h 0m".
TEST_F(ClanLines, AgesShowTwoUnitsOnlyFromOneHour) {
    Platform::Localization& texts = Platform::Localization::Of(engine());
    for (const auto& [key, text] : {std::pair{"CountdownHoursMinutes", "{0}h {1}m"}, std::pair{"CountdownHours", "{0}h"},
                                    std::pair{"CountdownMinutesSeconds", "{0}m {1}s"}, std::pair{"countdownMinutes", "{0}m"}})
        texts.Set(texts.Language(), key, text);
    using namespace std::chrono;
    EXPECT_EQ(ClanAgeText(texts, minutes(59) + seconds(5)), "59m");
    EXPECT_EQ(ClanAgeText(texts, hours(1)), "1h 0m");
    const std::string under = ClanAgeText(texts, minutes(59) + seconds(5));
    const std::string over = ClanAgeText(texts, hours(1) + minutes(5));
    EXPECT_EQ(under, UIStringUtils::TimeStringForSeconds(texts, minutes(59) + seconds(5), true, false));
    EXPECT_EQ(over, UIStringUtils::TimeStringForSeconds(texts, hours(1) + minutes(5), true, true));
    // Proves that the last argument matters for this duration; if both values gave the same
    // string, the check for the shorter age could not tell which one was used.
    EXPECT_NE(UIStringUtils::TimeStringForSeconds(texts, minutes(59) + seconds(5), true, true), under);
}

// Each colour channel is multiplied by 0.75 (0.8 becomes 0.6), which keeps their ratios and so the
// hue. Alpha isn't scaled: 0.5 goes in and 1 comes out.
TEST_F(ClanLines, TheRuneBackgroundKeepsItsHueAtThreeQuartersOfItsValue) {
    const Platform::Color dimmed = DimmedRankColour({0.8f, 0.4f, 0.2f, 0.5f});
    EXPECT_FLOAT_EQ(dimmed.r, 0.6f);
    EXPECT_FLOAT_EQ(dimmed.g, 0.3f);
    EXPECT_FLOAT_EQ(dimmed.b, 0.15f);
    EXPECT_FLOAT_EQ(dimmed.a, 1.0f);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game

namespace Quarrystone::Drovn::Game {
namespace {

namespace SDD = SharedDataDefinitions;

// The two kingdoms differ, so the kingdom in a view tells which player was taken as the higher
// tier: 2 for the first, 6 for the second. Points and changes are given in player order, not from
// the viewpoint.
SDD::BattleHeader PopupHeader(int32_t tier0, int32_t tier1, std::vector<int32_t> points, std::vector<int32_t> change) {
    SDD::BattleHeader h;
    h.matchGUID = "battle-1";
    // The list is optional, so it has to be created with its two default profiles before the lines
    // below may dereference it.
    h.players.emplace(2);
    (*h.players)[0].PlayerProfileID = "pp-a";
    (*h.players)[1].PlayerProfileID = "pp-b";
    (*h.players)[0].Tier = tier0;
    (*h.players)[1].Tier = tier1;
    (*h.players)[0].CurrentKingdom = 2;
    (*h.players)[1].CurrentKingdom = 6;
    h.playerDestructionPoints = std::move(points);
    h.playerVictoryPointDelta = std::move(change);
    return h;
}

TEST(ClanReplayPopupView, TheViewpointTheHiddenResultAndTheHigherTier) {
    struct Case {
        std::string name;
        SDD::BattleHeader header;
        std::string player;
        bool watched;
        size_t icons;
        size_t viewpoint;
        bool result;
        std::string score, change;
        int32_t tierIcon, kingdom;
    };
    // The viewpoint and the higher tier are chosen independently: in the loss row the player is
    // second, so the score turns to "1 - 3", yet the kingdom is the first player's, whose tier 7
    // beats 3. Equal tiers also give the first player's kingdom. A header without players yields
    // icon 0, not -1, because its default tier of 0 is a valid index when icons exist.
    const std::vector<Case> cases = {
        {"others, unwatched", PopupHeader(3, 7, {1, 2}, {12, -12}), "pp-x", false, 10, 0, false, "1 - 2", "+12", 7, 6},
        {"others, watched", PopupHeader(3, 7, {1, 2}, {12, -12}), "pp-x", true, 10, 0, true, "1 - 2", "+12", 7, 6},
        {"the player second, a loss", PopupHeader(7, 3, {3, 1}, {8, -8}), "pp-b", false, 10, 1, true, "1 - 3", "-8", 7, 2},
        {"the player first, no change", PopupHeader(4, 4, {2, 2}, {0, 0}), "pp-a", false, 10, 0, true, "2 - 2", "0", 4, 2},
        {"a tier past the icons", PopupHeader(3, 12, {0, 0}, {0, 0}), "", false, 5, 0, false, "0 - 0", "0", 4, 6},
        {"no icons", PopupHeader(3, 7, {0, 0}, {-1234, 0}), "", false, 0, 0, false, "0 - 0", "-1,234", -1, 6},
        {"a header without players", SDD::BattleHeader{}, "pp-a", false, 10, 0, false, "0 - 0", "0", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The view needs neither an engine nor widgets, which is why these cases run without the
        // fixture.
        const ReplayPopupView view = ReplayPopupViewOf(c.header, c.player, c.watched, c.icons);
        EXPECT_EQ(view.viewpoint, c.viewpoint);
        EXPECT_EQ(view.showResult, c.result);
        EXPECT_EQ(view.score, c.score);
        EXPECT_EQ(view.change, c.change);
        EXPECT_EQ(view.tierIcon, c.tierIcon);
        EXPECT_EQ(view.kingdom, c.kingdom);
    }
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
