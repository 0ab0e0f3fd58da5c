// The rune info popup in the client's menu scene (the menu of the client's kit, the rune screen's
// placeholder carrying the popup), on both backends, on a manual client clock: a tile opens the
// popup on its rune; what the refresh draws for a locked, a maxed, a cooling and a clan rune; the
// clan contribution's figures and buttons; the presses and their refusals; the contributor list;
// the stat popup; the rune point flight and the level-up that waits for it; the boost and the
// countdown to the cooldown's end.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/client_clock.h"
#include "platform/log/logger.h"
#include "platform/text/localization.h"
#include "presentation/clan_social.h"
#include "ui/collection/deck/deck_support.h"
#include "ui/collection/runes/info/rune_info_templates.h"
#include "ui/collection/runes/info/rune_info_ui.h"
#include "ui/menu/battle_screen_template.h"
#include "ui/menu/menu_kit.h"
#include "ui/menu/rune_selection_placeholder.h"
#include "ui/testing/menu/menu_scene.h"
#include "ui/toolkit/popup_handler.h"
#include "ui/toolkit/sprite_manager.h"
#include "ui/toolkit/ui_string_utils.h"

namespace Quarrystone::Drovn::Game::ScreenTesting {
namespace {

namespace SDD = SharedDataDefinitions;
using Ticks = SDD::TimeSpanTicks;

// A portrait window. The pixel checks take their points as fractions of a node's rectangle, so
// they do not depend on these numbers directly.
constexpr int W = 540, H = 960;
constexpr const char* kPopup = "RuneSelectionUI/Panel/RuneInfoUI";
constexpr std::string_view kSprite = "\xEF\xBF\xBC";   // a sprite glyph in a read rich text

// Turns a path inside the popup into a full path of the scene. Shown and Row go through it, so
// their arguments start at "Body" or "StatPopup".
std::string P(std::string_view rest) { return std::string(kPopup) + "/" + std::string(rest); }

class RuneInfo : public MenuSceneTest {
protected:
    // Gives every test the same start: a fixed time, 60-minute cooldowns, no runes, no rune points
    // and no clan. Each test then adds what it needs with Give and InClan before Open, since the
    // popup draws what it finds when it opens.
    RuneInfo()
        : MenuSceneTest(
              [](ClientKit& kit) {
                  PutMainMenu(kit);
                  // The placeholder stands in for the rune screen and carries the real popup, so
                  // the popup is tested without the full screen around it.
                  kit.menuScreens.runeSelection = {RuneSelectionPlaceholderTemplate({}, RuneInfoPopupTemplate())};
              },
              {.width = W, .height = H, .audio = false, .steppedClock = true}) {
        screen.engine().log().AddSink(log);
        // The countdowns' texts, so that different times read differently.
        Platform::Localization& texts = Platform::Localization::Of(screen.engine());
        // The formats decide the strings expected below: 35 minutes left read "35m 0s" in the form
        // with seconds.
        for (const auto& [key, text] : {std::pair{"CountdownHoursMinutes", "{0}h {1}m"}, std::pair{"CountdownHours", "{0}h"},
                                        std::pair{"CountdownMinutesSeconds", "{0}m {1}s"}, std::pair{"countdownMinutes", "{0}m"},
                                        std::pair{"CountdownSeconds", "{0}s"}})
            texts.Set(Platform::Localization::DefaultLanguage, key, text);
        clock.Set(Platform::UtcTime(std::chrono::duration_cast<Platform::UtcTicks>(std::chrono::hours(24 * 365 * 57))));
        // The engine keeps a plain pointer to a member of this fixture, which the destructor has
        // to take back.
        DeckSupport::Clock(screen.engine()).clock = &clock;
        // Runes 1, 5 and 10 get a cooldown of 60 minutes. Rune 1 serves as the clan rune, 5 as the
        // personal one and 10 as the one with a card's stats.
        meta().RuneRules = std::vector<SDD::MetaRuneRule>{{1, 60, {}}, {5, 60, {}}, {10, 60, {}}};
        // A boost takes 25 percent of the full cooldown: 15 of 60 minutes, so a boosted rune is
        // ready after 45.
        meta().RuneCooldownPercentageReduced = 25;
        // One gem per minute left makes the boost's price equal the minutes on the countdown.
        meta().RuneCooldownMinutesPerGem = 1;
        // An empty list rather than none, because Give appends through it without a check.
        player().Season->Runes = std::vector<SDD::RuneStat>{};
        player().Season->RunePoints = 0;
        // Cleared so that the RunePoints a test sets are all the player can spend.
        player().PlayerProgress->PermanentRunePoints = 0;
        // The clan is known in two places, the player's id and the coordinator's record; InClan
        // sets both again.
        player().ClanID.reset();
        master().pmc->playerClan.reset();
    }
    // Members of this class are destroyed before the base class with its scene, so the engine must
    // let go of the clock here or it would be left pointing at a dead object.
    ~RuneInfo() override { DeckSupport::Clock(screen.engine()).clock = nullptr; }

    GameMaster& master() { return *GameMaster::instance(screen.engine()); }
    SDD::MetaRuleset& meta() { return *master().MetaRuleset; }
    SDD::Player& player() { return *master().pmc->player; }
    RuneSelectionPlaceholder& runes() { return dynamic_cast<RuneSelectionPlaceholder&>(*menu().runeSelectionUI); }
    RuneInfoScreen& popup() { return dynamic_cast<RuneInfoScreen&>(*runes().runeInfoPopup); }
    // Reads the same clock that the tests advance, so the times written by Give agree with what
    // the popup measures.
    DateTime Now() { return DeckSupport::Now(screen.engine()); }
    // Returns the entry of the live rules, not a copy: a change of its costs shows at the popup's
    // next redraw. An unknown rune throws, which ends the test with the rune's number.
    SDD::SeasonRuneInfo& Season(int32_t runeId) {
        for (SDD::SeasonRuneInfo& info : *meta().SeasonRule->RuneInfo)
            if (info.RuneId == runeId) return info;
        throw std::logic_error("no season rune " + std::to_string(runeId));
    }
    // The tiles' nodes are named after the position in the season's list, not after the rune's id;
    // -1 means that the season has no such rune.
    int Slot(int32_t runeId) {
        const auto& all = *meta().SeasonRule->RuneInfo;
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i].RuneId == runeId) return static_cast<int>(i);
        return -1;
    }
    // The player's record of the rune: its level and how long ago it was used.
    SDD::RuneStat& Give(int32_t runeId, int32_t level, int64_t minutesAgo = 100000, bool boosted = false) {
        // Levels count from 0, so level 0 is an unlocked rune shown as "Level 1", and a locked
        // rune has no record at all. The default of 100000 minutes lies far beyond the 60-minute
        // cooldown and leaves the rune ready. The returned reference lasts until the list next
        // grows or is cleared.
        SDD::RuneStat stat;
        stat.RuneId = runeId;
        stat.Level = level;
        stat.LastUsed = DateTime(Now().Ticks() - minutesAgo * DateTime::TicksPerMinute, DateTimeKind::Utc);
        stat.CooldownBoosted = boosted;
        player().Season->Runes->push_back(stat);
        return player().Season->Runes->back();
    }
    // Puts the player into a fresh clan with a single rune record, replacing any clan from an
    // earlier call. Without contributions the field keeps its default instead of receiving an
    // empty map.
    void InClan(int32_t runeId, int32_t spent, int32_t level, Json::OrderedMap<std::string, int32_t> contributions = {}) {
        player().ClanID = "clan-1";
        SDD::Clan clan;
        SDD::ClanRuneStat stat;
        stat.RuneId = runeId;
        stat.RunePointsSpent = spent;
        stat.Level = level;
        if (!contributions.empty()) stat.RuneContributions = std::move(contributions);
        clan.Season->Runes->push_back(stat);
        master().pmc->playerClan = clan;
    }
    // The rune screen with a battle waiting, then the rune's tile pressed by the player.
    void Open(int32_t runeId, bool battlePending = true) {
        // Show has to come first and gets a quarter of a second of frames before the tile is
        // clicked. The full second afterwards outlasts the popup's opening fade and scale of about
        // 0.3 s, so tests see it at rest.
        runes().Show(battlePending, [] {});
        screen.Step(5, 0.05f);
        screen.Click("RuneSelectionUI/Panel/Window/Runes/Rune" + std::to_string(Slot(runeId)));
        screen.Step(20, 0.05f);
    }
    // A node that does not exist counts as not shown, and so does one whose parent is inactive.
    bool Shown(std::string_view rest) {
        Platform::GameObject* node = screen.TryFind(P(rest));
        return node && node->ActiveInHierarchy();
    }
    // Compares the material, which is a matter of looks: a grey button still takes presses, and
    // several tests rely on that.
    bool Grey(const Platform::Ref<Platform::Image>& image) { return image && image->material == SpriteManager::GrayscaleMaterial; }
    // The level is an index from 0, while the row's "Rank" text starts at 1: row 1 reads "2".
    std::string Row(int level, const char* part) { return screen.ReadText(P("Body/Lists/Upgrades/Entries/Level" + std::to_string(level) + "/" + part)); }
    bool Ticked(int level) { return Shown("Body/Lists/Upgrades/Entries/Level" + std::to_string(level) + "/Check"); }
    // The whole main menu is searched, since a floating text need not sit inside the popup.
    bool Floated(std::string_view text) { return HasText(screen.Find("MainMenuUI"), text); }
    // Searches depth first for a label with exactly this text. An inactive label does not count,
    // so a leftover hidden text cannot satisfy a test.
    static bool HasText(Platform::GameObject& object, std::string_view text) {
        if (auto* label = object.Find<Platform::Text>(); label && label->text() == text && object.ActiveInHierarchy()) return true;
        Platform::Transform& t = object.transform();
        for (size_t i = 0; i < t.ChildCount(); ++i)
            if (HasText(t.Child(i).object(), text)) return true;
        return false;
    }
    std::vector<std::string> Steps() {
        std::vector<std::string> what;
        for (const auto& s : popup().timeline) what.push_back(s.what);
        return what;
    }
    // The time of the first step with this name. Steps can start at 0, so a missing one gives -1.
    float StepAt(std::string_view what) {
        for (const auto& s : popup().timeline)
            if (s.what == what) return s.at;
        return -1;
    }

    Platform::ManualClientClock clock;
    std::shared_ptr<Platform::RecordingLogSink> log = std::make_shared<Platform::RecordingLogSink>();
};

// The plain case: a ready personal rune that the player can afford to upgrade. The hidden parts
// are checked as well, since the popup's one set of nodes serves every kind of rune.
TEST_P(RuneInfo, ATileOpensThePopupOnItsRuneAndCloseHidesIt) {
    Give(5, 0);
    player().Season->RunePoints = 30;
    Open(5);
    ASSERT_TRUE(popup().object().ActiveInHierarchy());
    EXPECT_EQ(popup().runeInfo.RuneId, 5);
    EXPECT_EQ(screen.ReadText(P("Body/Header/Name")), "RuneName_5");
    EXPECT_EQ(screen.ReadText(P("Body/Header/Level")), "Level 1");
    EXPECT_EQ(popup().levelRows.size(), 5u);
    EXPECT_TRUE(Ticked(0));
    EXPECT_FALSE(Ticked(1));
    EXPECT_EQ(Row(1, "Points/Amount"), "20");
    EXPECT_EQ(Row(1, "Rank"), "2");
    // The highest reached row is the one at the rune's own level index, here 0.
    EXPECT_EQ(popup().highestUpgradedEntry.get(), popup().levelRows[0].get());
    EXPECT_EQ(screen.ReadText(P("Body/Buttons/Upgrade/Label")), "Upgrade");
    // The price is a rich text whose icon reads back as one glyph, hence the appended sprite.
    EXPECT_EQ(screen.ReadText(P("Body/Buttons/Upgrade/Amount")), "20 " + std::string(kSprite));
    EXPECT_TRUE(Shown("Body/Buttons/Upgrade"));
    EXPECT_FALSE(Grey(popup().upgradeButton));
    EXPECT_TRUE(Shown("Body/Select"));
    EXPECT_EQ(screen.ReadText(P("Body/Select/Label")), "Select");
    EXPECT_FALSE(Shown("Body/Info")) << "rune 5 takes no card's stats";
    EXPECT_FALSE(Shown("Body/Slider"));
    EXPECT_NEAR(popup().contentRect->transform().localScale().x, 1.0f, 1e-3f) << "the open animation has run";
    EXPECT_NEAR(popup().dimmer->color.a, 0.75f, 1e-3f);
    // Just the backend that really draws can be asked for colours; the other stops at the scene's
    // state.
    if (screen.HasPixels()) {
        EXPECT_TRUE(Near(screen.PixelIn(P("Body"), {0.97f, 0.03f}), Rgb{43, 36, 66})) << screen.PixelIn(P("Body"), {0.97f, 0.03f});
        EXPECT_TRUE(Near(screen.PixelIn(P("Body/Buttons/Upgrade"), {0.05f, 0.5f}), Rgb{77, 179, 89}))
            << screen.PixelIn(P("Body/Buttons/Upgrade"), {0.05f, 0.5f});
    }
    screen.Click(P("Body/Close"));
    screen.Step(20, 0.05f);
    EXPECT_FALSE(popup().object().ActiveSelf());
    EXPECT_TRUE(runes().popupHandler->IsDisplayed()) << "the rune screen stays";
}

// No record for the rune means locked. The price is then the first entry of the costs, 10, instead
// of the one after the current level.
TEST_P(RuneInfo, ALockedRuneShowsItsUnlockPriceAndNoSelection) {
    player().Season->RunePoints = 5;
    Open(5);
    EXPECT_EQ(screen.ReadText(P("Body/Header/Level")), "Locked");
    for (int level = 0; level < 5; ++level) EXPECT_FALSE(Ticked(level)) << level;
    EXPECT_FALSE(popup().highestUpgradedEntry);
    EXPECT_EQ(screen.ReadText(P("Body/Buttons/Upgrade/Label")), "Unlock");
    EXPECT_EQ(popup().currentUpgradeCost, 10);
    EXPECT_TRUE(Grey(popup().upgradeButton)) << "5 points do not pay 10";
    EXPECT_FALSE(Shown("Body/Select"));
    // Greyed, it stays pressable and answers with the floating text.
    screen.Click(P("Body/Buttons/Upgrade"));
    screen.Step(2);
    EXPECT_TRUE(Floated("Not enough rune points"));
}

TEST_P(RuneInfo, AMaxedRuneTicksEveryRowAndOffersNothing) {
    Give(5, 4);
    // With 500 points the missing upgrade button cannot be put down to the price: level index 4 is
    // the last of five.
    player().Season->RunePoints = 500;
    Open(5);
    for (int level = 0; level < 5; ++level) EXPECT_TRUE(Ticked(level)) << level;
    EXPECT_EQ(popup().highestUpgradedEntry.get(), popup().levelRows[4].get());
    EXPECT_FALSE(Shown("Body/Buttons/Upgrade"));
    EXPECT_FALSE(Shown("Body/Buttons"));
    EXPECT_FALSE(Shown("Body/Contribute"));
    EXPECT_FALSE(Shown("Body/Slider"));
}

TEST_P(RuneInfo, ShortAndEmptyCostsRepeatTheirLastEntryOrPriceNothing) {
    Give(5, 1);
    // The rune is at level index 1, so its next price would be entry 2 of a list with one entry;
    // the last entry, 15, stands in for it.
    Season(5).Cost = std::vector<int32_t>{15};
    Open(5);
    for (int level = 0; level < 5; ++level) {
        // Reached rows carry a tick, and their price is not part of this check.
        if (Ticked(level)) continue;
        EXPECT_EQ(Row(level, "Points/Amount"), "15") << level;
    }
    EXPECT_EQ(popup().currentUpgradeCost, 15);
    EXPECT_TRUE(Grey(popup().upgradeButton)) << "the rules price no level past the costs";
    Season(5).Cost = std::vector<int32_t>{};
    // Redraws the open popup from the changed rules, without closing it and pressing the tile
    // again.
    runes().RefreshRunes(false);
    EXPECT_EQ(popup().currentUpgradeCost, 0);
    EXPECT_EQ(Row(4, "Points/Amount"), "0");
    // Costs that are absent altogether are priced like an empty list.
    Season(5).Cost.reset();
    runes().RefreshRunes(false);
    EXPECT_EQ(screen.ReadText(P("Body/Buttons/Upgrade/Amount")), "0 " + std::string(kSprite));
}

TEST_P(RuneInfo, ABoostedCooldownHidesTheBoostAndGreysTheSelection) {
    Give(5, 0, 10, true);   // 45 boosted minutes, 35 left
    Open(5);
    EXPECT_FALSE(Shown("Body/Buttons/Boost"));
    EXPECT_FALSE(Shown("Body/Buttons/Upgrade"));
    EXPECT_TRUE(Shown("Body/Slider"));
    EXPECT_TRUE(Grey(popup().selectButtonImage));
    EXPECT_EQ(screen.ReadText(P("Body/Slider/Label")), "35m 0s") << "the countdown's first tick";
    screen.Click(P("Body/Select"));
    screen.Step(2);
    EXPECT_TRUE(Floated("This rune is cooling down"));
    // The press was refused: 0 stands for no rune chosen.
    EXPECT_EQ(master().pmc->selectedRuneId, 0);
}

TEST_P(RuneInfo, ABattleThatIgnoresCooldownsShowsNoCooldownAndSelects) {
    // Either kind of battle must be enough by itself, so just one of the two flags is set in each
    // pass.
    for (bool trainer : {true, false}) {
        SCOPED_TRACE(trainer ? "trainer" : "friendly");
        // Without this the second pass would add a second record of rune 5 beside the first.
        player().Season->Runes->clear();
        Give(5, 0, 10);
        DeckBuildingUI::shared(screen.engine()).PlayTrainerPending = trainer;
        ClanHubUI::shared(screen.engine()).FriendlyBattlePending = !trainer;
        // The first pass leaves rune 5 chosen, and a press on the chosen rune would deselect it.
        master().pmc->selectedRuneId = 0;
        Open(5);
        EXPECT_FALSE(Shown("Body/Slider"));
        EXPECT_TRUE(Shown("Body/Buttons/Upgrade"));
        EXPECT_FALSE(Grey(popup().selectButtonImage));
        screen.Click(P("Body/Select"));
        screen.Step(20, 0.05f);
        EXPECT_EQ(master().pmc->selectedRuneId, 5);
        // The choice is also written to the preferences.
        EXPECT_EQ(GameMaster::Services(screen.engine()).prefs->GetInt("RuneId"), 5);
        EXPECT_FALSE(popup().object().ActiveSelf()) << "selecting closes the popup";
        runes().Close();
    }
    // The flags live with the engine's shared screens rather than with this test, so they are put
    // back.
    DeckBuildingUI::shared(screen.engine()).PlayTrainerPending = false;
    ClanHubUI::shared(screen.engine()).FriendlyBattlePending = false;
}

TEST_P(RuneInfo, SelectingTheChosenRuneDeselectsIt) {
    Give(5, 0);
    master().pmc->selectedRuneId = 5;
    Open(5);
    EXPECT_EQ(screen.ReadText(P("Body/Select/Label")), "Deselect");
    screen.Click(P("Body/Select"));
    screen.Step(20, 0.05f);
    EXPECT_EQ(master().pmc->selectedRuneId, 0);
    // The default of -1 tells a stored 0 from a preference that was not written at all.
    EXPECT_EQ(GameMaster::Services(screen.engine()).prefs->GetInt("RuneId", -1), 0);
}

// A clan rune levels with the clan's points, so without a clan none of the contribution parts has
// anything to show, and a personal upgrade is not offered either.
TEST_P(RuneInfo, AClanRuneWithoutAClanShowsNoContributionNoSliderNoToggle) {
    Give(1, 0);
    Open(1);
    EXPECT_FALSE(Shown("Body/Contribute"));
    EXPECT_FALSE(Shown("Body/Slider"));
    EXPECT_FALSE(Shown("Body/Toggle"));
    EXPECT_FALSE(Shown("Body/Buttons/Upgrade"));
}

TEST_P(RuneInfo, TheClanContributionFollowsTheClanRecordAndTheSpendablePoints) {
    // The expected maximum is the smaller of the points the level still lacks and the points the
    // player can spend. The flags in shown belong to the buttons for 1 point, 10 points and the
    // maximum.
    struct Case {
        const char* name;
        int32_t spendable;
        bool unlocked;
        int32_t clanLevel, spent;
        std::string label;
        int32_t max;
        bool shown[3];
    };
    // With the rune unlocked, the costs are read one entry past the clan's level. Level 0 with 25
    // spent: 25 - 20 = 5 of 30, so 25 can be given. Level 7 with 250 spent: the eight entries
    // below take 20 + 7 * 30 = 230, which leaves 20 of 30 and room for 10. Not unlocked, the first
    // entry counts: 5 of 20, room for 15. With 10 spendable points the third button would repeat
    // the second and stays hidden.
    const Case cases[] = {
        {"25 spent of 20 + 30", 40, true, 0, 25, "Upgrade 5/30", 25, {true, true, true}},
        {"exactly ten spendable", 10, true, 0, 25, "Upgrade 5/30", 10, {true, true, false}},
        {"one to give", 1, true, 0, 25, "Upgrade 5/30", 1, {true, false, false}},
        {"not unlocked, clan level 0", 40, false, 0, 5, "Upgrade 5/20", 15, {true, true, true}},
        {"a clan level past the costs", 100, true, 7, 250, "Upgrade 20/30", 10, {true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player().Season->Runes->clear();
        // The unlocked cases need a record of rune 1; leaving it out is what makes the rune
        // locked.
        if (c.unlocked) Give(1, 0);
        Season(1).Cost = std::vector<int32_t>{20, 30};
        player().Season->RunePoints = c.spendable;
        InClan(1, c.spent, c.clanLevel);
        Open(1);
        EXPECT_TRUE(Shown("Body/Contribute"));
        EXPECT_TRUE(Shown("Body/Slider"));
        EXPECT_TRUE(Shown("Body/Toggle"));
        EXPECT_EQ(screen.ReadText(P("Body/Slider/Label")), c.label);
        EXPECT_EQ(popup().maxRuneContribute, c.max);
        for (int b = 0; b < 3; ++b) EXPECT_EQ(Shown("Body/Contribute/Button" + std::to_string(b)), c.shown[b]) << b;
        // The label is read even where the button is hidden, as in the case with one point to
        // give.
        EXPECT_EQ(screen.ReadText(P("Body/Contribute/Button1/Label")), "10 " + std::string(kSprite));
        runes().Close();
    }
}

TEST_P(RuneInfo, AContributionTheChatCannotSendLeavesTheButtonsUsable) {
    Give(1, 0);
    Season(1).Cost = std::vector<int32_t>{20, 30};
    player().Season->RunePoints = 40;
    InClan(1, 25, 0);
    Open(1);
    // The test rests on this: no chat server runs here, so the press cannot be sent.
    ASSERT_FALSE(master().pmc->ClanChatIsAvailable());
    screen.Click(P("Body/Contribute/Button0"));
    screen.Step(2);
    // A press that was not sent must not count as waiting, or the three buttons would stay grey
    // for a reply that cannot come.
    EXPECT_EQ(popup().lastDonateButtonPressed, -1);
    for (const auto& button : popup().contributeButtons) EXPECT_FALSE(Grey(button));
    // A contribution past the spendable points is refused before anything is sent.
    player().Season->RunePoints = 5;
    // The popup is not redrawn after the points drop to 5, so the button for 10 is still there to
    // press. The refusal therefore comes from the player's points at the time of the press, not
    // from what was drawn.
    screen.Click(P("Body/Contribute/Button1"));
    screen.Step(2);
    EXPECT_TRUE(Floated("Not enough rune points"));
}

TEST_P(RuneInfo, TheContributorListRanksTheMembersStillInTheClan) {
    Give(1, 0);
    // Three contributors, but pp-a will be missing from the members. pp-a and pp-c have equal
    // points, so dropping pp-a also shows whether the places close up.
    InClan(1, 180, 0, Json::OrderedMap<std::string, int32_t>{{"pp-a", 50}, {"pp-b", 80}, {"pp-c", 50}});
    Open(1);
    screen.Click(P("Body/Toggle"));
    EXPECT_FALSE(Shown("Body/Lists/Contributors")) << "nothing before the clan's first information";
    SDD::ClanInfoPayload info;
    SDD::PlayerProfile b, c;
    b.PlayerProfileID = "pp-b";
    b.DisplayName = "Bo";
    c.PlayerProfileID = "pp-c";
    c.DisplayName = "Cy";
    // The members come in another order than the ranking, so a list that merely followed them
    // would fail.
    info.members = std::vector<SDD::PlayerProfile>{c, b};
    popup().OnClanInfoUpdated(info);
    screen.Click(P("Body/Toggle"));
    screen.Step(3);
    ASSERT_TRUE(Shown("Body/Lists/Contributors"));
    EXPECT_FALSE(Shown("Body/Lists/Upgrades"));
    EXPECT_TRUE(Shown("Body/Toggle/UpgradeSymbol"));
    // These are the records behind the virtual list, which exist apart from the row objects that
    // display them; the rows follow further down.
    const auto& list = *popup().contributorList->entryData;
    ASSERT_EQ(list.size(), 2u);
    const auto& first = dynamic_cast<const ContributeEntry&>(*list[0]);
    const auto& second = dynamic_cast<const ContributeEntry&>(*list[1]);
    EXPECT_EQ(first.content, "Bo");
    EXPECT_EQ(first.rank, 1);
    EXPECT_EQ(first.runePoints, 80);
    EXPECT_EQ(second.content, "Cy");
    EXPECT_EQ(second.rank, 2);
    // Neighbouring rows take the bright and the dark colour of the rune's rank, which is index 0
    // here.
    EXPECT_EQ(first.color, SpriteManager::instance(screen.engine())->runeRankColors[0]);
    EXPECT_EQ(second.color, popup().darkRowColors[0]);
    // The rows the list shows.
    std::vector<std::string> names;
    // The list may hold row objects that are not in use, so inactive ones are skipped.
    for (Platform::GameObject* row : screen.FindAll(P("Body/Lists/Contributors/List/Viewport/Content/Row")))
        if (row->ActiveInHierarchy())
            if (auto* entry = row->Find<RuneInfoListEntryUI>(); entry && entry->contentLabel) names.push_back(entry->contentLabel->PlainText());
    EXPECT_EQ(names, (std::vector<std::string>{"Bo", "Cy"}));
    // A refresh returns to the level list.
    runes().RefreshRunes(false);
    EXPECT_TRUE(Shown("Body/Lists/Upgrades"));
    EXPECT_FALSE(Shown("Body/Lists/Contributors"));
}

TEST_P(RuneInfo, TheStatPopupShowsTheRuneCardsRowsAndClosesOnTheNextRelease) {
    // Renumbers the season's rune 8, so its tile and its costs now belong to rune 10, for which
    // the fixture has a cooldown rule. From here on Season(8) would throw.
    Season(8).RuneId = 10;   // a rune whose effect is a card's
    Give(10, 0);
    Open(10);
    ASSERT_TRUE(Shown("Body/Info"));
    screen.Click(P("Body/Info"));
    screen.Step(2);
    ASSERT_TRUE(Shown("StatPopup"));
    EXPECT_TRUE(Shown("StatPopup/Pointer"));
    EXPECT_FALSE(popup().statRows.empty());
    // The border depends on the number of rows: it appears with more than eight.
    EXPECT_EQ(Shown("StatPopup/Grid/Border"), popup().statRows.size() > 8);
    EXPECT_FALSE(screen.ReadText(P("StatPopup/Grid/WarriorTitle")).empty());
    // Opened again: the rows are made anew, not added to.
    const size_t rows = popup().statRows.size();
    // Called directly instead of clicked, so that no pointer release takes part; a release is what
    // closes the stat popup.
    popup().OnInfoPress();
    screen.Step(2);
    EXPECT_EQ(popup().statRows.size(), rows);
    // The click lands on the rune's name, outside the stat popup, to show that its release is
    // enough to close it.
    screen.ClickAt(screen.PointIn(P("Body/Header/Name")));
    screen.Step(2);
    EXPECT_FALSE(Shown("StatPopup"));
}

// Needs no scene, since the ranking is a static function of its two arguments. A and D are no
// members, and C takes place 2 directly behind B because places count the rows that are kept.
TEST(RuneInfoFigures, ContributorsRankByPointsKeepingTheMapsOrderAndSkipLeftMembers) {
    SDD::PlayerProfile b, c;
    b.PlayerProfileID = "B";
    b.DisplayName = "Bo";
    c.PlayerProfileID = "C";
    c.DisplayName = "Cy";
    const auto rows = RuneInfoScreen::RankContributors({{"A", 50}, {"B", 80}, {"C", 50}, {"D", 50}}, {b, c});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "Bo");
    EXPECT_EQ(rows[0].place, 1);
    EXPECT_EQ(rows[1].name, "Cy");
    EXPECT_EQ(rows[1].place, 2);
    EXPECT_EQ(rows[1].points, 50);
}

TEST(RuneInfoFigures, CostsAndColours) {
    EXPECT_EQ(RuneInfoScreen::CostAt({}, 3), 0);
    // An index below the list takes the first entry, one past its end the last.
    EXPECT_EQ(RuneInfoScreen::CostAt({10, 20}, -1), 10);
    EXPECT_EQ(RuneInfoScreen::CostAt({10, 20}, 9), 20);
    EXPECT_EQ(RuneInfoScreen::CostBelow({20, 30}, 1), 20);
    // Four levels lie below index 4: 20 for the first and 30 for each of the other three, 110 in
    // all.
    EXPECT_EQ(RuneInfoScreen::CostBelow({20, 30}, 4), 20 + 30 * 3);
    // The sum is 59,999,999,990, too large for 32 bits, and a loop over two billion levels would
    // hang the popup.
    EXPECT_EQ(RuneInfoScreen::CostBelow({20, 30}, 2'000'000'000), 20 + 30 * int64_t{1'999'999'999}) << "no walk of the levels";
    // Half of 255 is 127.5, which rounds up to 80 in hexadecimal.
    EXPECT_EQ(RuneInfoScreen::HexRgba({1, 0.5f, 0, 1}), "FF8000FF");
    // Halving the saturation keeps the brightest channel and lifts the others halfway towards it,
    // so pure red turns to 1, 0.5, 0.5.
    const Platform::Color half = RuneInfoScreen::HalfSaturated({1, 0, 0, 1});
    EXPECT_NEAR(half.r, 1, 1e-5f);
    EXPECT_NEAR(half.g, 0.5f, 1e-5f);
    EXPECT_NEAR(half.b, 0.5f, 1e-5f);
}

// ----- the sequences -----

TEST_P(RuneInfo, AnUpgradeFliesAtMostTheIconsThenLevelsUpAfterTheLastLanding) {
    Give(5, 0);
    // With these costs the step from level index 0 to 1 takes 25 points, more than the ten icons
    // allowed, so the flight has to be capped.
    Season(5).Cost = std::vector<int32_t>{10, 25, 40};
    player().Season->RunePoints = 30;
    Open(5);
    ASSERT_EQ(popup().currentUpgradeCost, 25);
    ASSERT_EQ(popup().maxAnimatedPoints, 10);
    // The upgrade reply's order: the flag, the flight, then the new record's redraw (held).
    popup().pendingUpgradeAnimation = true;
    popup().ShowUpgradeRunePoints();
    player().Season->Runes->back().Level = 1;
    player().Season->RunePoints = 5;
    runes().RefreshRunes(false);
    // 25 points fly as ten icons. The count of landings still to come and the list of icon objects
    // are separate, and both start at ten.
    EXPECT_EQ(popup().pendingRunePointAnimations, 10);
    EXPECT_EQ(popup().animatingRunePoints.size(), 10u);
    EXPECT_EQ(screen.ReadText(P("Body/Header/Level")), "Level 1") << "held while the points fly";
    // The last icon leaves at 0.95 s and lands upgradeMoveDuration later.
    const float last = 0.95f + popup().upgradeMoveDuration;
    screen.Step(6, 0.05f);
    if (screen.HasPixels()) {
        // The first icon on its way, drawn over the popup.
        Platform::GameObject& icon = *popup().animatingRunePoints.front();
        const glm::vec2 at = screen.ScreenRect(icon).center();
        EXPECT_TRUE(Near(screen.Pixel(glm::ivec2(at)), Rgb{191, 140, 255})) << screen.Pixel(glm::ivec2(at));
    }
    // Together with the six steps before, this stops about 0.1 s short of the last landing, which
    // comes at 0.95 + 0.6 = 1.55 s.
    screen.Step(static_cast<int>((last - 0.1f) / 0.05f) - 6, 0.05f);
    EXPECT_GE(popup().pendingRunePointAnimations, 1);
    EXPECT_TRUE(popup().timeline.empty()) << "no level-up before the last landing";
    // Another 0.3 s carries the scene past the last landing, and the level-up starts from it.
    screen.Step(6, 0.05f);
    EXPECT_EQ(popup().pendingRunePointAnimations, 0);
    EXPECT_TRUE(popup().upgradePlaying);
    const std::vector<std::string> order = {"A: the level's effect", "B: the new level", "C: done"};
    std::vector<std::string> callbacks;
    // The timeline also holds steps such as the shake and the glow, so just those marked A, B and
    // C are kept for the check of the order.
    for (const std::string& s : Steps())
        if (s.rfind("A:", 0) == 0 || s.rfind("B:", 0) == 0 || s.rfind("C:", 0) == 0) callbacks.push_back(s);
    EXPECT_EQ(callbacks, order);
    const RuneInfoScreen& p = popup();
    // The times count from the start of the level-up, not of the flight: B at 0.3 s, after the
    // icon has shrunk, and C at 0.3 + 0.35 + 0.3 = 0.95 s.
    EXPECT_FLOAT_EQ(StepAt("B: the new level"), p.upgradeScaleDownDuration);
    EXPECT_FLOAT_EQ(StepAt("C: done"), p.upgradeScaleDownDuration + p.upgradeScaleUpDuration + p.upgradeLevelTextDuration);
    // Two seconds outlast the sequence and its final redraw, which is what brings the new level
    // and its tick.
    screen.Step(40, 0.05f);
    EXPECT_FALSE(popup().upgradePlaying);
    EXPECT_EQ(screen.ReadText(P("Body/Header/Level")), "Level 2");
    EXPECT_TRUE(Ticked(1));
    EXPECT_EQ(popup().highestUpgradedEntry.get(), popup().levelRows[1].get());
    // Level index 1: the shake at 2 of 5; the glow on the new mark (mark 1).
    EXPECT_NE(std::find(popup().timeline.begin(), popup().timeline.end(), Toolkit::TimelineStep{"glow on mark 1", 0, 0}),
              popup().timeline.end());
    EXPECT_TRUE(std::any_of(popup().timeline.begin(), popup().timeline.end(),
                            [](const auto& s) { return s.what == "screen shakes at 0.400000"; }));
    EXPECT_NEAR(popup().runeLevelLabel->color.a, 1.0f, 1e-3f) << "the level text is back at full colour";
    EXPECT_TRUE(popup().animatingRunePoints.empty());
}

// The shake is the new level's share of the five: unlocking gives 1 / 5 = 0.2, and the step to
// level index 4 gives 5 / 5 = 1. The last level has no single new mark to point out, so no glow is
// expected.
TEST_P(RuneInfo, TheFirstLevelShakesAFifthAndTheLastLightsEveryMarkWithoutAGlow) {
    struct Case {
        int32_t from;
        const char* shake;
        bool glow;
    };
    for (const Case& c : {Case{-1, "screen shakes at 0.200000", true}, Case{3, "screen shakes at 1.000000", false}}) {
        SCOPED_TRACE(c.from);
        player().Season->Runes->clear();
        if (c.from >= 0) Give(5, c.from);
        Open(5);
        // Unlocking brings the first record of the rune, while an upgrade changes the one that
        // exists.
        if (c.from < 0) Give(5, 0);
        else player().Season->Runes->back().Level = c.from + 1;
        // Just the flag is set and no points fly, so the refresh has nothing to wait for and plays
        // the level-up at once.
        popup().pendingUpgradeAnimation = true;
        runes().RefreshRunes(false);
        screen.Step(40, 0.05f);
        EXPECT_TRUE(std::any_of(popup().timeline.begin(), popup().timeline.end(), [&](const auto& s) { return s.what == c.shake; }))
            << ::testing::PrintToString(Steps());
        const bool glowed = std::any_of(popup().timeline.begin(), popup().timeline.end(),
                                        [](const auto& s) { return s.what.rfind("glow on mark", 0) == 0; });
        EXPECT_EQ(glowed, c.glow);
        runes().Close();
    }
}

TEST_P(RuneInfo, ALevelPastTheEffectsPlaysTheSequenceWithoutAnEffect) {
    Give(5, 0);
    Open(5);
    // The effects are looked up by the new level, here index 1, so an empty list puts it past the
    // end. The sequence must still run to its close, because the popup holds its redraws until
    // then.
    popup().upgradeEffects.clear();
    player().Season->Runes->back().Level = 1;
    popup().pendingUpgradeAnimation = true;
    runes().RefreshRunes(false);
    screen.Step(40, 0.05f);
    EXPECT_FALSE(popup().upgradePlaying);
    EXPECT_FALSE(popup().upgradeRuneEffect);
    EXPECT_EQ(screen.ReadText(P("Body/Header/Level")), "Level 2");
}

TEST_P(RuneInfo, ABoostMovesTheBarCountsTheTimeDownAndCollapsesTheButtonRow) {
    Give(5, 0, 35);   // 25 of 60 minutes left
    player().PlayerProgress->Gems = 100;
    Open(5);
    ASSERT_TRUE(Shown("Body/Buttons/Boost"));
    // 25 minutes at one gem each; with 100 gems the button is not grey.
    EXPECT_EQ(screen.ReadText(P("Body/Buttons/Boost/Amount")), "25 " + std::string(kSprite));
    EXPECT_FALSE(Grey(popup().boostCooldownButton));
    EXPECT_NEAR(popup().slider->maxValue(), 3600, 1e-3f);
    // The bar counts the seconds that have passed, 3600 - 1500 = 2100. The tolerance of 2 leaves
    // room for its movement within the countdown's current second.
    EXPECT_NEAR(popup().slider->value(), 3600 - 25 * 60, 2);
    // The boost reply: the flag, then the boosted record's redraw (45 minutes, 10 left).
    popup().showCooldownBoost = true;
    player().Season->Runes->back().CooldownBoosted = true;
    runes().RefreshRunes(false);
    // The refresh uses up the request flag and raises the one for the running animation, so a
    // further refresh does not start the boost again.
    EXPECT_TRUE(popup().cooldownBoostPlaying);
    EXPECT_FALSE(popup().showCooldownBoost);
    // The boost lasts 0.8 s, and the extra step makes sure its end is passed.
    screen.Step(static_cast<int>(popup().cooldownBoostDuration / 0.05f) + 1, 0.05f);
    // The bar keeps the full 3600 seconds as its scale even though the boosted cooldown is 45
    // minutes: 10 minutes left stand at 3600 - 600.
    EXPECT_NEAR(popup().slider->value(), 3000, 2);
    EXPECT_EQ(screen.ReadText(P("Body/Slider/Label")), "10m 0s");
    EXPECT_FALSE(Shown("Body/Buttons/Boost"));
    // A few frames later the row must already be lower than its full height, which shows that it
    // shrinks while the sequence still has steps to go.
    screen.Step(3, 0.05f);
    EXPECT_LT(popup().buttonContainer->preferredHeight, popup().buttonContainerPreferredHeight);
    screen.Step(5, 0.05f);
    EXPECT_FALSE(popup().cooldownBoostPlaying);
    const std::vector<std::string> steps = Steps();
    EXPECT_EQ(steps.back(), "the countdown resumes");
    EXPECT_FLOAT_EQ(StepAt("the button row collapses"), popup().cooldownBoostDuration);
    EXPECT_FALSE(Shown("Body/Buttons/Boost")) << "a cooldown is boosted once";
}

TEST_P(RuneInfo, TheBoostLineShowsTheSavingUntilLessIsLeft) {
    // The boost is worth 15 minutes, but no more than what is left. After 20 minutes 40 remain and
    // the full 15 are shown; after 50 just 10 remain, so the line says 10.
    for (const auto& [minutesAgo, saving] : {std::pair{20, "15m"}, std::pair{50, "10m"}}) {
        SCOPED_TRACE(minutesAgo);
        player().Season->Runes->clear();
        Give(5, 0, minutesAgo);
        Open(5);
        EXPECT_EQ(screen.ReadText(P("Body/Buttons/Boost/Label")), "Boost\n-" + std::string(saving));
        runes().Close();
    }
}

TEST_P(RuneInfo, ACooldownEndingWhileOpenShowsZeroThenTheUpgradeButton) {
    // Used 59 minutes ago, the rune has 60 seconds left, and the advance by 59 leaves one.
    Give(5, 0, 59);
    clock.Advance(std::chrono::seconds(59));   // one second left
    player().Season->RunePoints = 30;
    Open(5);
    EXPECT_TRUE(Shown("Body/Buttons/Boost"));
    clock.Advance(std::chrono::seconds(1));
    // The next tick shows nothing left; the buttons change one second later.
    const std::string zero = "0s";
    EXPECT_EQ(screen.ReadText(P("Body/Slider/Label")), "1s");
    // Stepping frame by frame finds the tick wherever the countdown stands within its second; the
    // limit of 30 frames, 1.5 s, ends the search if it does not come.
    for (int i = 0; i < 30 && screen.ReadText(P("Body/Slider/Label")) != zero; ++i) screen.Step(1, 0.05f);
    EXPECT_EQ(screen.ReadText(P("Body/Slider/Label")), zero);
    EXPECT_TRUE(Shown("Body/Buttons/Boost"));
    // 0.8 s after the zero appears the buttons must be unchanged; the six steps further on bring
    // it to 1.1 s and past the change.
    screen.Step(16, 0.05f);
    EXPECT_TRUE(Shown("Body/Buttons/Boost")) << "not before the second is over";
    screen.Step(6, 0.05f);
    EXPECT_FALSE(Shown("Body/Buttons/Boost"));
    EXPECT_TRUE(Shown("Body/Buttons/Upgrade"));
    EXPECT_TRUE(Shown("Body/Buttons"));
    // The end is recorded exactly once.
    EXPECT_EQ(Steps(), std::vector<std::string>{"the cooldown ended"});
}

TEST_P(RuneInfo, AnUpgradeReplyForAClosedPopupLeavesItClosed) {
    Give(5, 0);
    Open(5);
    // Closing before the reply is the point of the test: the flag, the flight and the refresh
    // below all reach a hidden popup.
    runes().Close();
    // The reply's order, after the player has left the screen.
    popup().pendingUpgradeAnimation = true;
    popup().ShowUpgradeRunePoints();
    player().Season->Runes->back().Level = 1;
    runes().RefreshRunes(false);
    screen.Step(40, 0.05f);
    EXPECT_FALSE(popup().object().ActiveSelf());
    // The flag must not outlive the reply, or the next opening would play a level-up the player is
    // no longer waiting for.
    EXPECT_FALSE(popup().pendingUpgradeAnimation);
    Open(5);
    EXPECT_EQ(screen.ReadText(P("Body/Header/Level")), "Level 2") << "opened again: a plain redraw";
    EXPECT_FALSE(popup().upgradePlaying);
}

TEST_P(RuneInfo, HidingClearsEveryFlag) {
    Give(5, 0);
    Open(5);
    // Each flag would hold back or redirect a later refresh if it survived, so all are raised by
    // hand, whether or not play could combine them, and icons are sent flying as well.
    popup().pendingUpgradeAnimation = true;
    popup().waitingForUpgradeMessage = true;
    popup().showCooldownBoost = true;
    popup().lastDonateButtonPressed = 1;
    popup().ShowUpgradeRunePoints();
    // Closes the whole rune screen rather than the popup, and the popup has to be cleaned up along
    // with it.
    runes().Close();
    EXPECT_FALSE(popup().pendingUpgradeAnimation);
    EXPECT_FALSE(popup().waitingForUpgradeMessage);
    EXPECT_FALSE(popup().showCooldownBoost);
    EXPECT_FALSE(popup().upgradePlaying);
    EXPECT_EQ(popup().lastDonateButtonPressed, -1);
    EXPECT_EQ(popup().pendingRunePointAnimations, 0);
    EXPECT_TRUE(popup().animatingRunePoints.empty());
    EXPECT_FALSE(popup().object().ActiveSelf());
}

// Each TEST_P runs once per backend; the two RuneInfoFigures tests use no scene and run once.
INSTANTIATE_TEST_SUITE_P(Backends, RuneInfo, BothBackends, BackendName);

}  // namespace
}  // namespace Quarrystone::Drovn::Game::ScreenTesting
