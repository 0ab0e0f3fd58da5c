// The rune tiles of the season rune screen, in the client's menu scene on both backends: a cooling
// rune's countdown falling once a second to its end, cooldowns ignored while a trainer fight or a
// friendly battle waits, the clan's funding bar, the blips fanned around the icon, the colours and
// materials of locked, cooling and locked-rank runes, the selection mark replayed on every redraw,
// the small form and the downgraded form. In the window the tiles' colours are read back.

#include "ui/collection/runes/tests/rune_scene.h"

namespace Quarrystone::Drovn::Game::ScreenTesting {
namespace {

class RuneTiles : public RuneScreen {
protected:
    // Rune 5 cools down for `minutes` after a use.
    void Cooldown(int32_t runeId, int32_t minutes) { meta().CreateRuneRule(runeId).CooldownMinutes = minutes; }
    Platform::Color FrameColour(int32_t runeId) { return tile(runeId).rankColorImages.front()->color; }
    Platform::Color RankColour(int32_t rank) { return SpriteManager::instance(screen.engine())->runeRankColors.at(static_cast<size_t>(rank)); }
    bool Grey(int32_t runeId) { return tile(runeId).runeIcon->material == std::string(SpriteManager::GrayscaleMaterial); }
    SDD::SeasonRuneInfo& Info(int32_t runeId) {
        for (SDD::SeasonRuneInfo& e : *season().RuneInfo)
            if (e.RuneId == runeId) return e;
        throw std::logic_error("no rune " + std::to_string(runeId));
    }
    // One second of real time in frames.
    void Second() { screen.Step(20, 0.05f); }
};

void ExpectColour(Platform::Color actual, Platform::Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-4f);
    EXPECT_NEAR(actual.g, expected.g, 1e-4f);
    EXPECT_NEAR(actual.b, expected.b, 1e-4f);
    EXPECT_NEAR(actual.a, expected.a, 1e-4f);
}

TEST_P(RuneTiles, ACoolingRuneCountsDownOnceASecondThenItsActionAreaShows) {
    Cooldown(5, 30);
    Give(5, 1, Now().AddTicks(-10 * DateTime::TicksPerMinute));   // 20 minutes left
    runes().Show(false, {});
    const std::string label = Tile("RankOne", 5) + "/Content/TimeLeft";
    ASSERT_TRUE(Shown(label));
    EXPECT_TRUE(tile(5).inCooldown);
    EXPECT_EQ(screen.ReadText(label), "20m 0s");
    clock.Advance(1);
    Second();
    EXPECT_EQ(screen.ReadText(label), "19m 59s") << "the label falls once a second";
    // Cooling: grey materials and the rank colour at half its brightness.
    EXPECT_TRUE(Grey(5));
    ExpectColour(FrameColour(5), RuneSupport::ScaleValue(RankColour(1), 0.5f));
    EXPECT_TRUE(Grey(6)) << "a rune without a record is locked";
    tile(5).buttonContainer->SetActive(false);
    clock.Advance(20 * 60);
    Second();
    // The zero value shows for one more second, then the label hides, the action area shows and
    // the completion effect plays.
    EXPECT_EQ(screen.ReadText(label), "0s");
    EXPECT_TRUE(Shown(label));
    for (int i = 0; i < 40 && Shown(label); ++i) screen.Step(1, 0.05f);
    EXPECT_FALSE(Shown(label));
    EXPECT_FALSE(tile(5).inCooldown);
    EXPECT_TRUE(tile(5).buttonContainer->ActiveSelf());
    EXPECT_TRUE(tile(5).cooldownCompleteEffect->ActiveSelf());
}

TEST_P(RuneTiles, ARuneAtItsLastLevelKeepsItsActionAreaHiddenAfterItsCooldown) {
    Cooldown(5, 1);
    Give(5, RuneSupport::RuneLevels(screen.engine()) - 1, Now().AddTicks(-59 * DateTime::TicksPerSecond));
    Open();
    tile(5).buttonContainer->SetActive(false);
    clock.Advance(5);
    for (int i = 0; i < 4; ++i) Second();
    EXPECT_FALSE(tile(5).inCooldown);
    EXPECT_FALSE(tile(5).buttonContainer->ActiveSelf());
}

TEST_P(RuneTiles, APendingTrainerFightOrFriendlyBattleIgnoresCooldowns) {
    Cooldown(5, 30);
    Give(5, 1, Now().AddTicks(-10 * DateTime::TicksPerMinute));
    for (bool trainer : {true, false}) {
        SCOPED_TRACE(trainer ? "trainer" : "friendly battle");
        (trainer ? DeckBuildingUI::shared(screen.engine()).PlayTrainerPending : ClanHubUI::shared(screen.engine()).FriendlyBattlePending) = true;
        Open(true, [] {});
        EXPECT_FALSE(Shown(Tile("RankOne", 5) + "/Content/TimeLeft"));
        EXPECT_FALSE(Grey(5));
        ExpectColour(FrameColour(5), RankColour(1));
        runes().Hide();   // clears both flags
        EXPECT_FALSE(DeckBuildingUI::shared(screen.engine()).PlayTrainerPending);
        EXPECT_FALSE(ClanHubUI::shared(screen.engine()).FriendlyBattlePending);
    }
}

TEST_P(RuneTiles, TheClanBarShowsTheFundingOfTheNextLevelAndAMaxedClanRuneNone) {
    Info(1).Cost = std::vector<int32_t>{100, 200, 400};
    SDD::Clan clan;
    clan.Season.emplace();
    SDD::ClanRuneStat stat;
    stat.RuneId = 1;
    stat.Level = 1;
    stat.Unlocked = true;
    stat.RunePointsSpent = 450;
    clan.Season->Runes = std::vector<SDD::ClanRuneStat>{stat};
    pmc().playerClan = clan;
    player().ClanID = "c0ffee00";
    // The clan rank's unlock was presented this season already.
    prefs().SetInt("Unlock0Seen", player().Season->SeasonId);
    Give(2, RuneSupport::RuneLevels(screen.engine()) - 1);   // rune 2 maxed
    Open();
    // paid 2, next 400, progress 450 - 300 = 150: 150 / 400 of the level's fill.
    EXPECT_FLOAT_EQ(tile(1).progressBar->value(), 0.15625f);
    EXPECT_TRUE(Shown(Tile("Clan", 1) + "/Bar"));
    EXPECT_EQ(tile(1).contentParent->anchoredPosition(), glm::vec2(0, 0));
    EXPECT_FALSE(Shown(Tile("Clan", 2) + "/Bar"));
    EXPECT_EQ(tile(2).contentParent->anchoredPosition(), glm::vec2(0, 10));
    // A clan rune's colour is darker still.
    ExpectColour(FrameColour(2), RuneSupport::ScaleValue(RankColour(0), 0.65f));
    // Without a clan no bar, and the content sits higher.
    pmc().playerClan.reset();
    player().ClanID.reset();
    Open();
    EXPECT_FALSE(Shown(Tile("Clan", 1) + "/Bar"));
    EXPECT_EQ(tile(1).contentParent->anchoredPosition(), glm::vec2(0, 10));
}

TEST_P(RuneTiles, TheBlipsFanAroundTheIconAndTheDisplayLevelLightsThem) {
    ASSERT_EQ(RuneSupport::RuneLevels(screen.engine()), 5);
    Give(6, 2);   // display level 3
    Open();
    const RuneProgressEntry& t = tile(6);
    ASSERT_GE(t.blips.size(), 6u);
    const float degrees[5] = {-40, -20, 0, 20, 40};
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(t.blips[i]->ActiveSelf());
        const glm::quat q = t.blips[i]->transform().localRotation();
        EXPECT_NEAR(glm::degrees(glm::roll(q)), degrees[i], 1e-3f);
        EXPECT_EQ(t.blipCenters[i]->ActiveSelf(), i < 3);
    }
    EXPECT_FALSE(t.blips[5]->ActiveSelf()) << "blips past the rune levels hide";
    // The downgraded form lights one fewer; the small form what it is given.
    tile(6).ShowDowngraded(Info(6), player());
    EXPECT_TRUE(t.blipCenters[1]->ActiveSelf());
    EXPECT_FALSE(t.blipCenters[2]->ActiveSelf());
    tile(6).InitializeSimple(Info(6), 5);
    for (size_t i = 0; i < 5; ++i) EXPECT_TRUE(t.blipCenters[i]->ActiveSelf()) << i;
    EXPECT_FALSE(Shown(Tile("RankOne", 6) + "/Content/TimeLeft"));
    EXPECT_EQ(screen.ReadText(Tile("RankOne", 6) + "/Content/Name"), L("RuneName_6"));
}

TEST_P(RuneTiles, ALockedRankIsGreyWhateverTheRankWhileTheMaterialsFollowThePlayersRunes) {
    Give(5, 0);
    Give(1, 0);
    Open();
    ASSERT_FALSE(player().IsRuneRankUnlocked(meta(), SDD::RuneRank::Clan)) << "no clan";
    ExpectColour(FrameColour(1), {0.5f, 0.5f, 0.5f, 1});
    ExpectColour(FrameColour(2), {0.5f, 0.5f, 0.5f, 1});
    EXPECT_FALSE(Grey(1)) << "unlocked and ready";
    EXPECT_TRUE(Grey(2)) << "no record";
    ExpectColour(FrameColour(5), RankColour(1));
    ExpectColour(FrameColour(6), RuneSupport::ScaleValue(RankColour(1), 0.5f));
    EXPECT_TRUE(Shown(Column("Clan") + "/Info")) << "a locked rank's info button";
    EXPECT_FALSE(Shown(Column("RankOne") + "/Info"));
    if (screen.HasPixels()) {
        const auto rgb = [](Platform::Color c) { return Rgb{int(std::lround(c.r * 255)), int(std::lround(c.g * 255)), int(std::lround(c.b * 255))}; };
        const glm::vec2 side{0.08f, 0.5f};
        EXPECT_TRUE(Near(screen.PixelIn(Tile("RankOne", 5) + "/Content/Frame", side), rgb(RankColour(1)), 10))
            << screen.PixelIn(Tile("RankOne", 5) + "/Content/Frame", side);
        EXPECT_TRUE(Near(screen.PixelIn(Tile("Clan", 1) + "/Content/Frame", side), {128, 128, 128}, 10))
            << screen.PixelIn(Tile("Clan", 1) + "/Content/Frame", side);
        // A locked rune: grey, and darker than the unlocked one.
        const Rgb locked = screen.PixelIn(Tile("RankOne", 6) + "/Content/Frame", side);
        EXPECT_LE(std::abs(locked.r - locked.b), 2) << locked;
        EXPECT_LT(locked.r + locked.g + locked.b, 128 * 3) << locked;
    }
}

TEST_P(RuneTiles, InBattleModeEveryRedrawReplaysTheSelectedTilesMark) {
    prefs().SetInt("RuneId", 7);
    Open(true, [] {});
    ASSERT_TRUE(tile(7).runeSelectedGlow->ActiveSelf());
    screen.Step(30, 0.05f);
    EXPECT_FALSE(tile(7).runeSelectedEffect->ActiveSelf()) << "the effect has played";
    runes().RefreshRunes(false);
    EXPECT_TRUE(tile(7).runeSelectedEffect->ActiveSelf());
    EXPECT_FALSE(tile(5).runeSelectedEffect->ActiveSelf());
    // The selection changes: the marks follow.
    pmc().selectedRuneId = 5;
    runes().RefreshSelectedRune();
    EXPECT_TRUE(tile(5).runeSelectedGlow->ActiveSelf());
    EXPECT_FALSE(tile(7).runeSelectedGlow->ActiveSelf());
}

TEST_P(RuneTiles, ATileWithoutAScreenIgnoresItsPress) {
    auto& made = Toolkit::Build(screen.canvas(), std::move(RuneTileDescription().Anchor(Toolkit::Anchor::Center)));
    auto* loose = made.Find<RuneProgressEntry>();
    ASSERT_NE(loose, nullptr);
    loose->Initialize(Info(5), player(), nullptr, true, false);
    screen.ClickAt(screen.ScreenRect(made).center());
    screen.Step(5);
    EXPECT_FALSE(runes().runeInfoPopup->object().ActiveInHierarchy()) << "no popup opened";
    EXPECT_FALSE(loose->runeSelectedGlow->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Backends, RuneTiles, ScreenTesting::BothBackends, ScreenTesting::BackendName);

}  // namespace
}  // namespace Quarrystone::Drovn::Game::ScreenTesting
