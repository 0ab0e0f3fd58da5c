// The season rune screen in the client's menu scene (the menu of the client's kit with this screen
// in its rune slot), on both backends, on a client clock of the test's own: the screen reached from
// the battle page's rune button with its four columns of tiles, its two modes and three ways out,
// the season countdown, the season end warning and the help page once. In the window the columns
// are drawn in placeholder art and read back at chosen pixels.

#include "ui/collection/runes/info/rune_info_ui.h"
#include "ui/collection/runes/tests/rune_scene.h"

namespace Quarrystone::Drovn::Game::ScreenTesting {
namespace {

// ----- reaching the screen, its modes and ways out -----

TEST_P(RuneScreen, TheBattlePagesRuneButtonOpensTheScreenInMenuModeWithItsFourColumns) {
    screen.Click("BattleScreenUI/Foreground/RuneButton");
    screen.Step(40, 0.05f);
    ASSERT_TRUE(runes().popupHandler->IsDisplayed());
    EXPECT_FALSE(runes().battlePending);
    EXPECT_TRUE(Shown(std::string(kContent) + "/Close"));
    EXPECT_FALSE(Shown(std::string(kContent) + "/Battle"));
    EXPECT_FALSE(Shown(std::string(kContent) + "/Return"));
    // The bundled season: four clan runes and four rank-one runes, in their columns in list order.
    for (int32_t id : {1, 2, 3, 4}) EXPECT_TRUE(Shown(Tile("Clan", id))) << id;
    for (int32_t id : {5, 6, 7, 8}) EXPECT_TRUE(Shown(Tile("RankOne", id))) << id;
    EXPECT_EQ(runes().runeEntryUIs.size(), 8u);
    if (screen.HasPixels()) {
        // Each column's back in the placeholder art; the columns without tiles show it whole.
        const Rgb back{51, 46, 77};
        for (const char* column : {"RankTwo", "RankThree"})
            EXPECT_TRUE(Near(screen.PixelIn(Column(column) + "/Back", {0.5f, 0.4f}), back)) << column << screen.PixelIn(Column(column) + "/Back", {0.5f, 0.4f});
        EXPECT_FALSE(Near(screen.PixelIn(Tile("RankOne", 5) + "/Content/Frame", {0.08f, 0.5f}), back));
    }
    EXPECT_EQ(screen.ReadText(Column("RankOne") + "/Title"), RuneSupport::Format(L("RuneRankLabel"), "1"));
    EXPECT_EQ(screen.ReadText(Column("RankThree") + "/Title"), RuneSupport::Format(L("RuneRankLabel"), "3"));
    EXPECT_EQ(screen.ReadText(Column("Clan") + "/Title"), L("ClanRunes"));
    EXPECT_EQ(screen.ReadText(Column("Clan") + "/Spacer"), screen.ReadText(Column("RankThree") + "/Title"));
    EXPECT_EQ(screen.ReadText(std::string(kContent) + "/Title"), RuneSupport::Format(L("SeasonRunesTitle"), "1"));
    EXPECT_EQ(screen.ReadText(std::string(kContent) + "/Points"),
              RuneSupport::Count(int64_t{player().Season->RunePoints} + player().PlayerProgress->PermanentRunePoints));
    EXPECT_FALSE(Shown(std::string(kContent) + "/PurchasedOps"));
    EXPECT_NE(runes().purchasedOpsLabel->PlainText().find(RuneSupport::Format(L("EarnedOpPoints"), std::to_string(player().Season->RunePoints))),
              std::string::npos);
    // A tile's press opens the rune info popup on its rune.
    screen.Click(Tile("RankOne", 6));
    screen.Step(20, 0.05f);
    RuneInfoUI& popup = *runes().runeInfoPopup;
    EXPECT_NE(dynamic_cast<RuneInfoScreen*>(&popup), nullptr) << "the screen's own rune info popup";
    EXPECT_TRUE(popup.object().ActiveInHierarchy());
    EXPECT_EQ(popup.runeId, 6);
    // The close button ends menu mode without a battle; its fade ends in Hide.
    runes().runeInfoPopup->Hide();
    screen.Click(std::string(kContent) + "/Close");
    screen.Step(30, 0.05f);
    EXPECT_FALSE(runes().popupHandler->IsDisplayed());
}

TEST_P(RuneScreen, BelowTheRuneLevelTheRuneButtonOpensNothing) {
    player().PlayerProgress->Level = meta().RuneUnlockLevel - 1;
    screen.Click("BattleScreenUI/Foreground/RuneButton");
    screen.Step(10, 0.05f);
    EXPECT_FALSE(runes().popupHandler->IsDisplayed());
}

TEST_P(RuneScreen, TheBattleButtonRunsTheCallbackOnceAtOnceAndTheCloseClearsBothPendingFlags) {
    prefs().SetInt("RuneId", 6);
    DeckBuildingUI::shared(screen.engine()).PlayTrainerPending = true;
    ClanHubUI::shared(screen.engine()).FriendlyBattlePending = true;
    int runs = 0;
    Open(true, [&runs] { ++runs; });
    EXPECT_EQ(pmc().selectedRuneId, 6) << "the selected rune comes from the preferences";
    EXPECT_TRUE(Shown(std::string(kContent) + "/Battle"));
    EXPECT_TRUE(Shown(std::string(kContent) + "/Return"));
    EXPECT_FALSE(Shown(std::string(kContent) + "/Close"));
    // Only the selected rune's tile carries the mark, and only in battle mode.
    EXPECT_TRUE(tile(6).runeSelectedGlow->ActiveSelf());
    EXPECT_FALSE(tile(5).runeSelectedGlow->ActiveSelf());
    screen.Click(std::string(kContent) + "/Battle");
    EXPECT_EQ(runs, 1) << "the battle starts while the screen fades";
    EXPECT_FALSE(runes().battleButtonComponent->interactable);
    screen.Click(std::string(kContent) + "/Battle");
    EXPECT_EQ(runs, 1);
    screen.Step(30, 0.05f);
    EXPECT_FALSE(runes().popupHandler->IsDisplayed());
    EXPECT_FALSE(DeckBuildingUI::shared(screen.engine()).PlayTrainerPending);
    EXPECT_FALSE(ClanHubUI::shared(screen.engine()).FriendlyBattlePending);
    // Menu mode marks no tile.
    Open();
    EXPECT_FALSE(tile(6).runeSelectedGlow->ActiveSelf());
    EXPECT_TRUE(runes().battleButtonComponent->interactable) << "every Show makes the button pressable again";
}

TEST_P(RuneScreen, TheReturnButtonClosesTheLoadingScreenOnlyWhenItIsUp) {
    LoadingUI* loading = LoadingUI::instance(screen.engine());
    ASSERT_NE(loading, nullptr);
    Platform::GameObject* icon = menu().battleScreen->battleButtonIcon.get();
    ASSERT_NE(icon, nullptr);
    for (bool loadingUp : {false, true}) {
        SCOPED_TRACE(loadingUp);
        if (loadingUp) loading->ShowInitialLoad(0);
        icon->SetActive(false);
        int runs = 0;
        Open(true, [&runs] { ++runs; });
        ASSERT_TRUE(Shown(std::string(kContent) + "/Return"));
        screen.Click(std::string(kContent) + "/Return");
        screen.Step(30, 0.05f);
        EXPECT_FALSE(runes().popupHandler->IsDisplayed());
        EXPECT_EQ(runs, 0) << "no battle";
        EXPECT_FALSE(loading->canvas->Enabled());
        EXPECT_EQ(icon->ActiveSelf(), loadingUp);
    }
}

// Every pressable control the screen shows, in hierarchy order.
void RunesButtons(Platform::GameObject& o, std::vector<Platform::GameObject*>& out) {
    if (!o.ActiveInHierarchy()) return;
    if (o.Find<Platform::Button>()) out.push_back(&o);
    Platform::Transform& t = o.transform();
    for (size_t i = 0; i < t.ChildCount(); ++i) RunesButtons(t.Child(i).object(), out);
}

bool RunesAbove(Platform::GameObject& ancestor, Platform::GameObject& o) {
    for (Platform::Transform* t = o.transform().parent(); t; t = t->parent())
        if (&t->object() == &ancestor) return true;
    return false;
}

TEST_P(RuneScreen, NoTwoButtonsOfTheScreenOverlapInEitherMode) {
    const SDD::Award gold{std::vector<SDD::AwardPart>{{SDD::AwardType::Gold, 0, 10}}};
    season().RuneRankCompleteAwards = std::vector<SDD::Award>{gold, gold, gold, gold};
    for (bool battle : {false, true}) {
        SCOPED_TRACE(battle ? "battle mode" : "menu mode");
        Open(battle, [] {});
        std::vector<Platform::GameObject*> buttons;
        RunesButtons(screen.Find(kContent), buttons);
        ASSERT_GE(buttons.size(), 10u);
        for (size_t i = 0; i < buttons.size(); ++i)
            for (size_t j = i + 1; j < buttons.size(); ++j) {
                // A slot's own collect button lies inside it.
                if (RunesAbove(*buttons[i], *buttons[j]) || RunesAbove(*buttons[j], *buttons[i])) continue;
                const Platform::Rect a = screen.ScreenRect(*buttons[i]), b = screen.ScreenRect(*buttons[j]);
                const bool overlap = a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
                EXPECT_FALSE(overlap) << buttons[i]->name() << " and " << buttons[j]->name();
            }
    }
}

// ----- the countdown, the warning and the help page -----

TEST_P(RuneScreen, TheCountdownShowsTheTimeLeftTheNextSeasonOrDelayed) {
    const std::string label = std::string(kContent) + "/Countdown";
    const auto expect = [&](const std::string& value) { return RuneSupport::Format(L("SeasonRuneCountdown"), value); };
    season().ActiveSeasonEndDate = Now().AddTicks(10 * kDay + 3 * DateTime::TicksPerHour);
    Open();
    EXPECT_EQ(screen.ReadText(label), expect(TimeString(10 * kDay + 3 * DateTime::TicksPerHour)));
    EXPECT_NE(runes().seasonCountdownLabel->text().find("<color=#BEC382FF>"), std::string::npos);
    // The active end on the previous end's calendar day: the next season's name.
    season().PreviousSeasonEndDate = season().ActiveSeasonEndDate.AddTicks(3 * DateTime::TicksPerHour);
    Open();
    EXPECT_EQ(screen.ReadText(label), expect(RuneSupport::Format(L("Season"), "2")));
    season().PreviousSeasonEndDate = Now().AddTicks(-90 * kDay);
    season().ActiveSeasonEndDate = Now().AddTicks(-kDay);
    Open();
    EXPECT_EQ(screen.ReadText(label), expect(L("Delayed")));
}

TEST_P(RuneScreen, TheSeasonEndWarningShowsAtMostOnceInFourDaysStrictly) {
    struct Case {
        const char* what;
        double daysLeft;       // at the opening
        double sinceWarning;   // days since the stored warning, negative: none stored
        bool warned;
    };
    const Case cases[] = {
        {"3.9 days left, none stored", 3.9, -1, true},
        {"exactly 4.0 days left", 4.0, -1, false},
        {"a day left, warned an hour ago", 1, 1.0 / 24, false},
        {"a day left, warned exactly 4 days ago", 1, 4, false},
        {"a day left, warned 4.5 days ago", 1, 4.5, true},
        {"ended, warned 4.5 days ago", -2, 4.5, true},
        {"ended, warned a day ago", -2, 1, false},
        {"10 days left, none stored", 10, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (InfoPopupUI* info = InfoPopupUI::instance(screen.engine())) info->Close();
        season().ActiveSeasonEndDate = Now().AddTicks(static_cast<int64_t>(c.daysLeft * kDay));
        season().PreviousSeasonEndDate = Now().AddTicks(-90 * kDay);
        if (c.sinceWarning < 0) prefs().Delete("LastSeasonWarning");
        else
            prefs().SetString("LastSeasonWarning",
                              Platform::FormatDate(clock.now - Platform::UtcTicks(static_cast<int64_t>(c.sinceWarning * kDay)), "u"));
        const std::string before = prefs().GetString("LastSeasonWarning");
        Open();
        EXPECT_EQ(InfoShown(), c.warned);
        if (c.warned) {
            EXPECT_EQ(prefs().GetString("LastSeasonWarning"), Platform::FormatDate(clock.now, "u"));
            InfoPopupUI* info = InfoPopupUI::instance(screen.engine());
            EXPECT_EQ(info->titleText->PlainText(), L("SeasonReset"));
            const std::string left = c.daysLeft >= 0 ? TimeString(static_cast<int64_t>(c.daysLeft * kDay)) : L("Delayed");
            EXPECT_EQ(info->infoText->PlainText(), RuneSupport::Format(L("OpsWarning"), left));
            // Opening again the same moment warns no more.
            info->Close();
            Open();
            EXPECT_FALSE(InfoShown());
        } else {
            EXPECT_EQ(prefs().GetString("LastSeasonWarning"), before);
        }
    }
}

TEST_P(RuneScreen, AnUnreadableStoredWarningCountsAsNone) {
    season().ActiveSeasonEndDate = Now().AddTicks(2 * kDay);
    prefs().SetString("LastSeasonWarning", "2026-12-30T12:00:00Z");   // not the "u" form
    Open();
    EXPECT_TRUE(InfoShown());
}

TEST_P(RuneScreen, TheHelpPageOpensAtTheFirstOpeningOnly) {
    prefs().Delete("RuneHelpSeen");
    Open();
    EXPECT_TRUE(runes().helpDisabler->IsDisplayed());
    EXPECT_EQ(prefs().GetInt("RuneHelpSeen", 0), 1);
    screen.Click("RuneSelectionUI/Panel/Help/HelpPanel/Window/Close");
    EXPECT_FALSE(runes().helpDisabler->IsDisplayed());
    Open();
    EXPECT_FALSE(runes().helpDisabler->IsDisplayed());
    screen.Click(std::string(kContent) + "/Help");
    EXPECT_TRUE(runes().helpDisabler->IsDisplayed());
}

// The menu rebuilds the tiles when its player is loaded again, which may come while the open
// sequence still waits to fade and punch the old ones: the sequence goes on without them and the
// new tiles stand whole.
TEST_P(RuneScreen, TilesRebuiltWhileTheScreenOpensLeaveTheOpeningUnharmed) {
    runes().Show(true, {});
    screen.Step(2, 0.05f);
    const Platform::Ref<RuneProgressEntry> old = runes().runeEntryUIs.at(5);
    runes().RefreshRunes(true);
    screen.Step(40, 0.05f);
    EXPECT_FALSE(old) << "the old tile is gone";
    EXPECT_FALSE(runes().openSequence.IsActive());
    EXPECT_EQ(runes().mainCanvasGroup->alpha, 1.0f);
    for (int32_t id : {1, 5, 8}) {
        EXPECT_TRUE(Shown(Tile(id < 5 ? "Clan" : "RankOne", id))) << id;
        EXPECT_EQ(tile(id).mainCanvasGroup->alpha, 1.0f) << id;
        EXPECT_EQ(tile(id).contentParent->transform().localScale(), glm::vec3(1)) << id;
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, RuneScreen, ScreenTesting::BothBackends, ScreenTesting::BackendName);

}  // namespace
}  // namespace Quarrystone::Drovn::Game::ScreenTesting
