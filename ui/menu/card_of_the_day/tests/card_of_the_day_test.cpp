// The card of the day's popup and its vote in the menu scene on both backends: the automatic
// opening's conditions, a showing on demand, the level and playability checks, the deal notice,
// the opening and its refused close, the countdown; the vote's once a day, its shuffle and the
// server-order index it sends to the fake game server, more candidates than slots, the no-vote and
// the fade. In the window, the dealt faces are drawn and clicked.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/prefs/preferences.h"
#include "platform/text/date_format.h"
#include "platform/text/localization.h"
#include "presentation/headless/main_menu.h"
#include "server/tests/support/fake_game_server.h"
#include "server/web_api_request.h"
#include "ui/menu/card_of_the_day/card_of_day_voting_ui.h"
#include "ui/menu/card_of_the_day/card_of_the_day_ui.h"
#include "ui/menu/main_menu_ui.h"
#include "ui/menu/menu_kit.h"
#include "ui/testing/menu/menu_scene.h"
#include "ui/toolkit/popup_handler.h"
#include "ui/toolkit/ui_string_utils.h"

namespace Quarrystone::Drovn::Game::ScreenTesting {
namespace {

namespace SDD = SharedDataDefinitions;
using Testing::Answer;
using Testing::FakeGameServer;
using Toolkit::TimelineStep;

// 60 frames of 0.05 s make 3 s, which also covers the popup's opening with the deal notice, 0.25 s
// longer than without it.
constexpr int kOpenFrames = 60;   // past every opening (the popup's 1.6 s, the vote's 1.6 s) at 0.05 s

// Builds the menu scene with both screens, ties the web client to a fake server and leaves a state
// in which the popup may open: level reached, an hour to the next card, first load over. Each test
// then changes the one condition it is about. It runs once per backend.
class CardOfTheDay : public MenuSceneTest {
protected:
    CardOfTheDay()
        : MenuSceneTest(
              [](ClientKit& kit) {
                  PutMainMenu(kit);
                  kit.menuScreens.cardOfTheDay = CardOfTheDayScreenTemplate();
                  kit.menuScreens.cardOfDayVoting = CardOfDayVotingScreenTemplate();
              },
              {.width = 360, .height = 640}) {
        Platform::Engine& eng = screen.engine();
        EXPECT_TRUE(WebAPIRequest::ConfigureServer(eng, server.Settings()));
        WebAPIRequest::SetUpHttpClient(eng);
        // Online: offline the client sends nothing.
        if (GameMaster* master = GameMaster::instance(eng)) master->offlineMode = false;
        // Becomes part of the request path, so the tests look for votes under "cardoftheday/tok/"
        // and the index.
        pmc().sessionToken = "tok";
        // Gives the description a known text, so a test can predict it from the ruleset's level
        // boost.
        Platform::Localization::Of(eng).Set("en", "CardOfTheDayDesc", "Fights {0} levels up");
        const SDD::MetaRuleset& meta = *master().MetaRuleset;
        // Takes the first five playable ids from the ruleset instead of fixed ones. Five are
        // needed by the test that offers more candidates than slots.
        for (int32_t id = 1; id < 124 && playable.size() < 5; ++id)
            if (meta.IsCardPlayable(id)) playable.push_back(id);
        EXPECT_GE(playable.size(), 5u);
        minimum = master().BattleRuleset->MatchRuleset->CardOfTheDayMinPlayerDisplayLevel;
        // At least 1, because the stored level is one lower than the displayed one and would
        // otherwise become -1.
        SetDisplayLevel(std::max(minimum, 1));
        // The card clock an hour before its midnight, with the menu past its first load.
        ClockLeft(60);
        mainMenu().finishedFirstLoadSequence = true;
    }
    // The body runs before the server member is destroyed, while the engine in the base class
    // lives a little longer. Letting go of the client here keeps the engine from holding one that
    // is tied to a server already gone.
    ~CardOfTheDay() override { WebAPIRequest::Services(screen.engine()).http = nullptr; }

    GameMaster& master() { return *GameMaster::instance(screen.engine()); }
    PlayerModelCoordinator& pmc() { return *master().pmc; }
    // The casts to references throw on a wrong type, so a scene built with another screen fails at
    // once instead of handing out a null.
    MainMenu& mainMenu() { return dynamic_cast<MainMenu&>(menu()); }
    Platform::Preferences& prefs() { return *GameMaster::Services(screen.engine()).prefs; }
    CardOfTheDayScreen& popup() { return dynamic_cast<CardOfTheDayScreen&>(*menu().cardOfTheDayUI); }
    CardOfDayVotingScreen& vote() { return dynamic_cast<CardOfDayVotingScreen&>(*menu().cardOfDayVotingUI); }
    bool PopupShown() { return popup().disabler->IsDisplayed(); }
    bool VoteShown() { return vote().disabler->IsDisplayed(); }

    void SetDisplayLevel(int32_t level) { pmc().player->PlayerProgress->Level = level - 1; }
    // Moves the card clock to `minutes` before its next midnight.
    void ClockLeft(double minutes) {
        // The client clock in DateTime ticks, so that the day arithmetic below can start from its
        // midnight.
        const auto now = master().ClientTimeUTC().time_since_epoch().count() + DateTime::UnixEpochTicks;
        const int64_t target = now - now % DateTime::TicksPerDay + DateTime::TicksPerDay -
                               static_cast<int64_t>(minutes * static_cast<double>(DateTime::TicksPerMinute));
        // The difference is client time minus card clock, in seconds. With the client at 15:00 and
        // 60 minutes asked for, the target is 23:00 and the difference -28800. A float of that
        // size is exact to a few thousandths of a second, so tests should keep clear of exact
        // limits.
        pmc().cardOfTheDayTimeDiff = static_cast<float>(static_cast<double>(now - target) / DateTime::TicksPerSecond);
    }
    std::string CardDate(int64_t daysFromToday = 0) {
        // Follows the card clock, not the client's, so the result depends on the last ClockLeft;
        // -1 gives the day before. The text uses the popup's own format and can be compared
        // directly with the stored preference.
        const DateTime day = CardOfTheDayScreen::DateOf(pmc().cardOfTheDayTime()).AddTicks(daysFromToday * DateTime::TicksPerDay);
        return CardOfTheDayScreen::DateText(day, popup().shownDateFormat);
    }
    SDD::CardOfTheDayPayload Payload(int32_t card, std::vector<int32_t> candidates = {}) {
        SDD::CardOfTheDayPayload p;
        p.CardOfTheDay = card;
        p.CardsToVoteForTomorrow = std::move(candidates);
        return p;
    }
    void ClosePopup() {
        // The opening has to run out first, since Hide is refused until then.
        screen.Step(kOpenFrames, 0.05f);
        popup().Hide();
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_FALSE(PopupShown());
    }
    // The card dealt onto a slot, read back from its face.
    std::string SlotName(int slot) { return screen.ReadText("CardOfDayVotingUI/Panel/Slot" + std::to_string(slot) + "/Card/Scale/Border/Name"); }

    FakeGameServer server;
    std::vector<int32_t> playable;
    int32_t minimum = 0;
};

TEST_P(CardOfTheDay, TheAutomaticOpeningWaitsForItsConditions) {
    struct Case {
        const char* name;
        double minutesLeft;
        const char* stored;   // "today", "yesterday", "none" or a text of its own
        bool firstLoadDone, releasePending;
        bool shown;
    };
    // The two time cases stay half a minute away from the ten-minute limit, so neither rounding of
    // the clock offset nor the time the test takes can tip them. The unreadable dates open the
    // popup because they count as the earliest date.
    const Case cases[] = {
        {"10 minutes and a half to the next card", 10.5, "none", true, false, true},
        {"9 minutes and a half to the next card", 9.5, "none", true, false, false},
        {"shown already on this date", 60, "today", true, false, false},
        {"last shown the day before", 60, "yesterday", true, false, true},
        {"a date written in another culture", 60, "30.12.2026 00:00:00", true, false, true},
        {"an unreadable date", 60, "not a date", true, false, true},
        {"the menu's first load not over", 60, "none", false, false, false},
        {"a card release pending", 60, "none", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClockLeft(c.minutesLeft);
        // Worked out after ClockLeft, because CardDate reads the clock that was just moved.
        const std::string stored = c.stored == std::string("today") ? CardDate() : c.stored == std::string("yesterday") ? CardDate(-1) : c.stored;
        // "none" removes the key to test a missing value; other texts are stored as they stand,
        // readable or not.
        if (stored == "none") prefs().Delete(CardOfTheDayScreen::LastShownKey);
        else prefs().SetString(CardOfTheDayScreen::LastShownKey, stored);
        // Each case sets both flags itself, so nothing carries over from the one before.
        mainMenu().finishedFirstLoadSequence = c.firstLoadDone;
        CardReleasePopup::instance(screen.engine())->pendingNewCardReleasePopup = c.releasePending;
        popup().ShowIfNotChangingSoon(Payload(playable[0]));
        EXPECT_EQ(PopupShown(), c.shown);
        if (c.shown) {
            EXPECT_EQ(prefs().GetString(CardOfTheDayScreen::LastShownKey), CardDate()) << "the showing's date is kept";
            // Closes the popup so that the next case starts hidden; otherwise a refused opening
            // would still look shown.
            ClosePopup();
        }
        CardReleasePopup::instance(screen.engine())->pendingNewCardReleasePopup = false;
    }
}

// Show stores the date whoever calls it, so opening the popup by hand uses up the automatic
// opening of that date.
TEST_P(CardOfTheDay, AShowingOnDemandAlsoCountsForTheDate) {
    prefs().Delete(CardOfTheDayScreen::LastShownKey);
    popup().Show(Payload(playable[0]));
    ASSERT_TRUE(PopupShown());
    EXPECT_EQ(prefs().GetString(CardOfTheDayScreen::LastShownKey), CardDate());
    ClosePopup();
    // Another card on purpose: the stored date decides, not which card was shown.
    popup().ShowIfNotChangingSoon(Payload(playable[1]));
    EXPECT_FALSE(PopupShown()) << "a new card on the same date waits for the next date";
}

// These two rules sit in Show itself and so bind the opening on demand as well as the automatic
// one, which ends in the same call.
TEST_P(CardOfTheDay, ShowWantsTheFeaturesLevelAndAPlayableCard) {
    const struct {
        const char* name;
        int32_t levelAboveMinimum;
        bool playableCard;
        bool shown;
    } cases[] = {
        {"at the minimum level", 0, true, true},
        {"one level below", -1, true, false},
        {"a card that is not playable", 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set from the ruleset's minimum, so the case one level below stays on the limit when the
        // ruleset changes.
        SetDisplayLevel(minimum + c.levelAboveMinimum);
        popup().Show(Payload(c.playableCard ? playable[0] : 9999));
        EXPECT_EQ(PopupShown(), c.shown);
        if (c.shown) ClosePopup();
    }
}

TEST_P(CardOfTheDay, TheDealNoticeShowsOnlyForTheOpenDealOfThisCard) {
    const int32_t card = playable[0];
    const struct {
        const char* name;
        int32_t dealCard;
        bool bought;
        bool notice;
    } cases[] = {
        {"this card, not bought", card, false, true},
        {"this card, bought", card, true, false},
        {"another card", playable[1], false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Three default deals, of which only index 1 is filled in, since that is the slot DealOpen
        // reads.
        pmc().player->StoreContents->DailyDeals = std::vector<SDD::DailyDeal>(3);
        (*pmc().player->StoreContents->DailyDeals)[1].CardId = c.dealCard;
        (*pmc().player->StoreContents->DailyDeals)[1].Purchased = c.bought;
        popup().Show(Payload(card));
        ASSERT_TRUE(PopupShown());
        EXPECT_EQ(screen.Find("CardOfTheDayUI/Panel/Window/DealNotice").ActiveSelf(), c.notice);
        // The step is checked beside the object's active state because Open lays it out only for
        // an active notice; the two have to agree.
        const bool step = std::any_of(popup().steps.begin(), popup().steps.end(),
                                      [](const TimelineStep& s) { return s.what == "notice fades in"; });
        EXPECT_EQ(step, c.notice);
        ClosePopup();
    }
    // Without a list DealOpen returns before it looks at any slot; as a static rule it needs no
    // showing.
    pmc().player->StoreContents->DailyDeals.reset();
    EXPECT_FALSE(CardOfTheDayScreen::DealOpen(pmc().player.get(), card)) << "no deals at all";
}

TEST_P(CardOfTheDay, TheOpeningRunsInOrderAndRefusesTheCloseUntilItEnds) {
    popup().Show(Payload(playable[0]));
    // Joined steps are listed right after the step they run beside, and each pause has its own
    // entry. There is no notice step, since this test sets up no deal.
    const std::vector<std::string> order = {"pause",          "background fades in", "pause",          "card grows",
                                            "card fades in",  "card effect",         "card settles",   "title fades in",
                                            "name fades in",  "pause",               "description grows",
                                            "description fades in", "description settles", "pause",   "countdown fades in",
                                            "buttons fade in", "open"};
    std::vector<std::string> steps;
    for (const TimelineStep& s : popup().steps) steps.push_back(s.what);
    EXPECT_EQ(steps, order);
    // The last step is a callback that takes no time, so its start is the length of the whole
    // opening.
    const float end = popup().steps.back().at;
    // The sum is 1.65 s, made of the pauses and appended steps in order; joined steps add nothing.
    // The terms repeat the screen's default durations, so changing a default means changing them
    // here.
    EXPECT_NEAR(end, 0.1f + 0.25f + 0.1f + 0.25f + 0.2f + 0.1f + 0.3f + 0.1f + 0.25f, 1e-4f);
    EXPECT_TRUE(popup().openAnimating);
    EXPECT_FLOAT_EQ(popup().buttonCanvas->alpha, 0);
    // Clicked before any frame has run, when openAnimating is already set; the same click works
    // once the sequence has ended.
    screen.Click("CardOfTheDayUI/Panel/Window/Buttons/Close");
    EXPECT_TRUE(PopupShown()) << "the close waits for the opening";
    screen.Step(kOpenFrames, 0.05f);
    EXPECT_FALSE(popup().openAnimating);
    EXPECT_FLOAT_EQ(popup().buttonCanvas->alpha, 1);
    EXPECT_EQ(screen.ReadText("CardOfTheDayUI/Panel/Window/Description"),
              "Fights " + std::to_string(master().BattleRuleset->MatchRuleset->CardOfTheDayLevelBoost) + " levels up");
    EXPECT_FALSE(screen.ReadText("CardOfTheDayUI/Panel/Window/CardName").empty());
    if (screen.HasPixels()) {
        // Sampled a tenth of the way in from the left edge, to stay clear of the "OK" in the
        // middle.
        EXPECT_TRUE(Near(screen.PixelIn("CardOfTheDayUI/Panel/Window/Buttons/Close", {0.1f, 0.5f}), {51, 166, 77}, 12));
    }
    screen.Click("CardOfTheDayUI/Panel/Window/Buttons/Close");
    EXPECT_FALSE(PopupShown());
}

TEST_P(CardOfTheDay, TheCountdownShowsTheTimeToTheNextCardEverySecond) {
    ClockLeft(90);
    popup().Show(Payload(playable[0]));
    const Platform::Localization& table = Platform::Localization::Of(screen.engine());
    // Read without a step in between: Show writes the text itself and does not wait for the
    // routine.
    const std::string first = screen.ReadText("CardOfTheDayUI/Panel/Window/Countdown");
    EXPECT_EQ(first, UIStringUtils::TimeStringForSeconds(table, Platform::UtcTicks(90 * DateTime::TicksPerMinute), true, true));
    // Jumps the clock by an hour, which a countdown that merely took off elapsed seconds would
    // miss.
    ClockLeft(30);
    // 30 frames of 0.05 s are 1.5 s, past the routine's wait of one second.
    screen.Step(30, 0.05f);
    screen.Step(1, 0.05f);
    EXPECT_EQ(screen.ReadText("CardOfTheDayUI/Panel/Window/Countdown"),
              UIStringUtils::TimeStringForSeconds(table, Platform::UtcTicks(30 * DateTime::TicksPerMinute), true, true));
}

TEST_P(CardOfTheDay, TheVoteOpensOncePerClientDate) {
    const std::vector<int32_t> candidates(playable.begin(), playable.begin() + 3);
    vote().ShowVotingUI(candidates);
    ASSERT_TRUE(VoteShown());
    screen.Step(kOpenFrames, 0.05f);
    ASSERT_TRUE(screen.Find("CardOfDayVotingUI/Panel/NoVote").ActiveSelf()) << "the no-vote button closes the opening";
    screen.Click("CardOfDayVotingUI/Panel/NoVote");
    EXPECT_EQ(prefs().GetString(CardOfDayVotingScreen::lastVotedDayPrefKey),
              Platform::FormatDate(master().ClientTimeUTC(), "MM/dd/yyyy")) << "at once";
    EXPECT_TRUE(vote().VotedToday());
    // 25 frames of 0.05 s are 1.25 s, a little more than the second the fade may take.
    screen.Step(25, 0.05f);
    EXPECT_FALSE(VoteShown()) << "faded out within its second";
    // A request for a no-vote would carry -1 as its index, so this path has to stay unused.
    EXPECT_TRUE(server.RequestsTo("cardoftheday/tok/-1").empty()) << "a no-vote sends nothing";
    vote().ShowVotingUI(candidates);
    EXPECT_FALSE(VoteShown()) << "the second opening on the same date";
    // An older stored date has the effect of a new day without moving the client clock.
    prefs().SetString(CardOfDayVotingScreen::lastVotedDayPrefKey, "01/01/2001");
    vote().ShowVotingUI(candidates);
    EXPECT_TRUE(VoteShown()) << "another date's vote";
}

TEST_P(CardOfTheDay, AnyCandidateMayLeadAndTheVoteSendsItsPlaceInTheServersOrder) {
    const std::vector<int32_t> candidates(playable.begin(), playable.begin() + 3);
    std::set<int32_t> leaders;
    // Tries seeds until each of the three candidates has been dealt to slot 0, and gives up after
    // 39.
    for (uint64_t seed = 1; seed < 40 && leaders.size() < candidates.size(); ++seed) {
        // Seeded directly before the call, so the shuffle gets the generator's first draws. Any
        // other draw from it ahead of the shuffle would break the comparison with the copy below.
        screen.engine().random().Seed(seed);
        vote().ShowVotingUI(candidates);
        // The same shuffle by hand: for n from the count down to 2, j in [0, n), swap j and n - 1.
        Platform::Random same(seed);
        std::vector<int32_t> expected = candidates;
        // With {a, b, c} and the draws 0 and 1, n = 3 swaps places 0 and 2 to give {c, b, a}, and
        // n = 2 swaps place 1 with itself. Both the number of draws and their ranges must match
        // the screen's.
        for (int32_t n = 3; n >= 2; --n) std::swap(expected[static_cast<size_t>(same.Range(0, n))], expected[static_cast<size_t>(n - 1)]);
        EXPECT_EQ(vote()._cardOptions, expected) << seed;
        // The server's order must survive the shuffle, because the index sent is a place in it.
        EXPECT_EQ(vote()._originalOptions, candidates);
        leaders.insert(vote()._cardOptions[0]);
        // Hidden through its handler and not by a vote, so no date is stored and the next seed can
        // open it again.
        vote().disabler->Hide();
    }
    EXPECT_EQ(leaders.size(), candidates.size()) << "each candidate leads under some seed";

    screen.engine().random().Seed(7);
    vote().ShowVotingUI(candidates);
    screen.Step(kOpenFrames, 0.05f);
    const int32_t chosen = vote()._cardOptions[0];
    // The place of slot 0's card in the server's order: if the server sent {1, 2, 3} and slot 0
    // shows 3, the path ends in 2, although the slot clicked is 0.
    const auto index = std::find(candidates.begin(), candidates.end(), chosen) - candidates.begin();
    const std::string path = "cardoftheday/tok/" + std::to_string(index);
    // Registered before the click, so the answer is ready whenever the request arrives.
    server.Standing(path, Answer::Text("voted"));
    if (screen.HasPixels()) {
        // The dealt face is drawn over the dark dimmer.
        const Platform::Rect face = screen.ScreenRect("CardOfDayVotingUI/Panel/Slot0/Card");
        // A pixel counts as lit when its three channels add up to more than 150; over half of the
        // tile's area has to be, which the dimmer alone would not reach.
        const int lit = screen.CountPixels("CardOfDayVotingUI/Panel/Slot0/Card", [](Rgb c) { return c.r + c.g + c.b > 150; });
        EXPECT_GT(lit, static_cast<int>(face.width * face.height / 2)) << lit;
    }
    screen.Click("CardOfDayVotingUI/Panel/Slot0/VoteControls/Vote");
    EXPECT_TRUE(screen.Find("CardOfDayVotingUI/Panel/Slot0/VoteControls/Checkmark").ActiveSelf());
    EXPECT_FALSE(screen.Find("CardOfDayVotingUI/Panel/Slot1/VoteControls/Checkmark").ActiveSelf());
    EXPECT_FALSE(screen.Find("CardOfDayVotingUI/Panel/Slot1/VoteControls/Vote").ActiveSelf()) << "one vote";
    EXPECT_FALSE(prefs().Has(CardOfDayVotingScreen::lastVotedDayPrefKey)) << "not before the reply";
    // Request and reply take an unknown number of frames, so both loops step in small frames and
    // stop as soon as they see the result, after at most 400 frames or 4 s of game time.
    for (int frame = 0; frame < 400 && server.RequestsTo(path).empty(); ++frame) screen.Step(1, 0.01f);
    ASSERT_EQ(server.RequestsTo(path).size(), 1u);
    for (int frame = 0; frame < 400 && !prefs().Has(CardOfDayVotingScreen::lastVotedDayPrefKey); ++frame) screen.Step(1, 0.01f);
    EXPECT_TRUE(vote().VotedToday()) << "the reply stores the date";
    EXPECT_TRUE(VoteShown());
    EXPECT_LT(vote().fader->alpha, 1.0f + 1e-6f);
    // The date is stored on the reply and the popup is still shown then; only these 1.25 s of
    // frames let it fade out.
    screen.Step(25, 0.05f);
    EXPECT_FALSE(VoteShown()) << "then the fade";
}

TEST_P(CardOfTheDay, OnlyAsManyCandidatesAsSlotsAreDealt) {
    const std::vector<int32_t> candidates(playable.begin(), playable.begin() + 5);
    vote().ShowVotingUI(candidates);
    ASSERT_TRUE(VoteShown());
    ASSERT_EQ(vote()._cardOptions.size(), static_cast<size_t>(CardOfDayVotingScreen::kSlots));
    // The list is cut to the slots before it is shuffled: only the first three candidates are
    // dealt, in some order, and the fourth and fifth never appear.
    for (int32_t card : vote()._cardOptions)
        EXPECT_NE(std::find(candidates.begin(), candidates.begin() + 3, card), candidates.begin() + 3) << card;
    // Opened again over the first showing, which works because no vote has stored a date. Slot 2
    // was in use a moment ago, so this also shows that a slot left without a card is switched off
    // again.
    vote().ShowVotingUI({playable[0], playable[1]});
    EXPECT_FALSE(screen.Find("CardOfDayVotingUI/Panel/Slot2").ActiveSelf()) << "an empty slot stays away";
    screen.Step(kOpenFrames, 0.05f);
    EXPECT_TRUE(screen.Find("CardOfDayVotingUI/Panel/Slot1/VoteControls/Vote").ActiveSelf());
    EXPECT_FALSE(SlotName(0).empty());
}

// Runs each TEST_P above once per backend. The date test below is a plain TEST, as its static
// rules need no scene.
INSTANTIATE_TEST_SUITE_P(Backends, CardOfTheDay, BothBackends, BackendName);

// The dates' rules on their own.
TEST(CardOfTheDayDates, MidnightTheNextCardAndTheStoredForm) {
    const DateTime t = DateTime::FromParts(2026, 12, 30, 23, 51, 0);
    EXPECT_EQ(CardOfTheDayScreen::DateOf(t), DateTime::FromParts(2026, 12, 30));
    // From 23:51 to midnight.
    EXPECT_EQ(CardOfTheDayScreen::TicksToNextCard(t), 9 * DateTime::TicksPerMinute);
    const std::string general = "MM/dd/yyyy HH:mm:ss";
    EXPECT_EQ(CardOfTheDayScreen::DateText(DateTime::FromParts(2026, 12, 30), general), "12/30/2026 00:00:00");
    EXPECT_EQ(CardOfTheDayScreen::StoredDate("12/30/2026 00:00:00", general), DateTime::FromParts(2026, 12, 30));
    // Day and month swapped make a month 30, which cannot be read and so falls back to the default
    // date.
    EXPECT_EQ(CardOfTheDayScreen::StoredDate("30/12/2026 00:00:00", general), DateTime()) << "the earliest date";
    EXPECT_EQ(CardOfTheDayScreen::StoredDate("", general), DateTime());
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::ScreenTesting
