// The rank unlocks and rank awards of the season rune screen, in the client's menu scene on both
// backends: the one-time presentation of a newly unlocked rank (the highest of those unlocked
// together, again in a new season, never for a rank without requirements), the rank info rows by
// their requirement kinds, the clan rank's clan row, the award slots by award type with their
// popups (the opening tap leaves one, the next closes it) and collect buttons, and rules that
// change while the screen is open.

#include "app/game_master.h"
#include "ui/collection/runes/tests/rune_scene.h"

#include <map>

#include "server/queued_web_api_request.h"

namespace Quarrystone::Drovn::Game::ScreenTesting {
namespace {

constexpr const char* kRankInfo = "RuneSelectionUI/Panel/RankInfo";

class RuneRanks : public RuneScreen {
protected:
    void Require(int32_t rank, std::string method, int32_t value) {
        if (!season().RuneRankUnlocks) season().RuneRankUnlocks.emplace();
        season().RuneRankUnlocks->push_back({static_cast<SDD::RuneRank>(rank), std::move(method), value});
    }
    std::string Row(std::string_view name) { return std::string(kRankInfo) + "/Window/Rows/" + std::string(name); }
    // A row's box: shown, met (the check, white) or not (the x, red).
    void ExpectBox(size_t row, bool met) {
        const Platform::Image& box = *runes().runeRequirementBox[row];
        EXPECT_TRUE(box.object().ActiveInHierarchy()) << row;
        EXPECT_EQ(box.sprite, met ? runes().checkSprite : runes().xSprite) << row;
        EXPECT_EQ(box.color, met ? Platform::Color(1, 1, 1, 1) : Platform::Color(1, 0, 0, 1)) << row;
    }
    int32_t SeasonId() { return player().Season->SeasonId; }
    SDD::AwardPart Part(SDD::AwardType type, int32_t id, int32_t count) { return {type, id, count}; }
    void Awards(std::vector<std::vector<SDD::AwardPart>> parts) {
        season().RuneRankCompleteAwards.emplace();
        for (auto& p : parts) season().RuneRankCompleteAwards->push_back(SDD::Award{std::move(p)});
    }
};

TEST_P(RuneRanks, RanksUnlockedTogetherAreMarkedAndOnlyTheHighestIsPresentedOnce) {
    Require(1, "Tier", 1);
    Require(2, "Tier", 1);
    Open();
    EXPECT_EQ(prefs().GetInt("Unlock1Seen", -1), SeasonId());
    EXPECT_EQ(prefs().GetInt("Unlock2Seen", -1), SeasonId());
    EXPECT_FALSE(prefs().Has("Unlock3Seen")) << "a rank without requirements is never presented";
    EXPECT_FALSE(prefs().Has("Unlock0Seen")) << "the clan rank is locked without a clan";
    EXPECT_EQ(runes().rankUnlockPending, 2);
    // The open sequence ends in the requirement list of the presented rank, its marks popping.
    ASSERT_TRUE(Shown(kRankInfo));
    EXPECT_EQ(screen.ReadText(std::string(kRankInfo) + "/Window/Title"), RuneSupport::Format(L("UnlockRuneRank"), "2"));
    ExpectBox(0, true);
    // Rank one is drawn unlocked at once.
    EXPECT_FALSE(Shown(Column("RankOne") + "/Info"));
    EXPECT_NE(tile(5).rankColorImages.front()->color, Platform::Color(0.5f, 0.5f, 0.5f, 1));
    // While the presentation waits, a refresh does nothing.
    tile(5).nameLabel->SetText("");
    runes().RefreshRunes(false);
    EXPECT_EQ(tile(5).nameLabel->text(), "");
    // Closed by the player: the unlock animation, then nothing pending.
    screen.Click(std::string(kRankInfo) + "/Window/Close");
    screen.Step(10, 0.05f);
    EXPECT_FALSE(Shown(kRankInfo));
    EXPECT_TRUE(Shown(std::string(kContent) + "/Locks/Lock2")) << "the lock icon shows over the rank";
    screen.Step(80, 0.05f);
    EXPECT_EQ(runes().rankUnlockPending, -1);
    EXPECT_FALSE(Shown(std::string(kContent) + "/Locks/Lock2"));
    std::vector<std::string> steps;
    for (const auto& s : runes().unlockSteps) steps.push_back(s.what);
    EXPECT_EQ(steps, (std::vector<std::string>{"info button hides", "lock fades in", "lock grows", "lock shakes", "unlock burst",
                                               "lock punches", "lock fades out", "unlock done"}));
    // Opened again the same season: nothing to present.
    Open();
    EXPECT_EQ(runes().rankUnlockPending, -1);
    EXPECT_FALSE(Shown(kRankInfo));
    // A new season presents the unlocked ranks once more, the highest first.
    player().Season->SeasonId += 1;
    Open();
    EXPECT_EQ(runes().rankUnlockPending, 2);
    EXPECT_EQ(prefs().GetInt("Unlock1Seen", -1), SeasonId());
}

TEST_P(RuneRanks, ThePresentedRanksTilesTurnUnlockedOneAfterTheOther) {
    Require(1, "Tier", 1);
    Open();
    ASSERT_EQ(runes().rankUnlockPending, 1);
    for (int32_t id : {5, 6, 7, 8}) EXPECT_EQ(tile(id).rankColorImages.front()->color, Platform::Color(0.5f, 0.5f, 0.5f, 1)) << id;
    runes().OnCloseRankInfoPress();
    screen.Step(100, 0.05f);
    std::vector<std::string> tiles;
    for (const auto& s : runes().unlockSteps)
        if (s.what.find(" unlocks") != std::string::npos) tiles.push_back(s.what);
    EXPECT_EQ(tiles, (std::vector<std::string>{"Rune5 unlocks", "Rune6 unlocks", "Rune7 unlocks", "Rune8 unlocks"}));
    for (int32_t id : {5, 6, 7, 8}) EXPECT_NE(tile(id).rankColorImages.front()->color, Platform::Color(0.5f, 0.5f, 0.5f, 1)) << id;
    EXPECT_EQ(runes().rankOneImages.front()->material, "") << "the column's images lose their grey";
}

TEST_P(RuneRanks, TheTierRowShowsTheTierByItsNumberOrItsPrestigeName) {
    struct Case {
        int32_t value, highestTier;
        std::string label;
        int icon;   // entry of the tier icons, -1: none
        bool met;
    };
    const Case cases[] = {
        {9, 20, L("PrestigeTier_0"), 8, true},
        {5, 4, RuneSupport::Format(L("TierNumber"), "5"), 4, true},
        {5, 3, RuneSupport::Format(L("TierNumber"), "5"), 4, false},
        {0, 3, RuneSupport::Format(L("TierNumber"), "0"), -1, true},
        {99, 3, L("PrestigeTier_90"), -1, false},
    };
    const SpriteManager& sprites = *SpriteManager::instance(screen.engine());
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        season().RuneRankUnlocks = std::vector<SDD::RuneRankUnlockRequirement>{{SDD::RuneRank::RankThree, "Tier", c.value}};
        player().PlayerProgress->HighestTier = c.highestTier;
        runes().OnRankInfoPress(3);
        EXPECT_EQ(screen.ReadText(Row("ReachTier") + "/Tier"), c.label);
        EXPECT_EQ(Shown(Row("ReachTier") + "/TierIcon"), c.icon >= 0);
        if (c.icon >= 0) { EXPECT_EQ(runes().runeRequirementTier->sprite, sprites.tierIcons.at(static_cast<size_t>(c.icon))); }
        ExpectBox(0, c.met);
        for (const char* other : {"SpendRunePoints", "DonateCards", "UnlockRuneRank", "ReachRuneLevel", "JoinClan"})
            EXPECT_FALSE(Shown(Row(other))) << other;
        runes().OnCloseRankInfoPress();
        screen.Step(10, 0.05f);
    }
}

TEST_P(RuneRanks, ALockedRanksInfoButtonListsItsRequirementsMetAndUnmet) {
    // Rank one holds three runes: at levels 2, 1 and locked.
    auto& runeInfo = *season().RuneInfo;
    runeInfo.erase(std::remove_if(runeInfo.begin(), runeInfo.end(), [](const auto& e) { return e.RuneId == 8; }), runeInfo.end());
    Give(5, 2);
    Give(6, 1);
    player().Season->RunePointsSpent = 35;
    player().Season->CardsDonated = 3;
    Require(2, "UpgradePreviousRankToLevel", 3);
    Require(2, "SpendRP", 30);
    Require(2, "DonateCard", 5);
    Require(2, "UnlockRank", 1);
    Require(2, "Sing", 1);   // not a kind: no row
    Open();
    ASSERT_TRUE(Shown(Column("RankTwo") + "/Info"));
    screen.Click(Column("RankTwo") + "/Info");
    screen.Step(10, 0.05f);
    ASSERT_TRUE(Shown(kRankInfo));
    EXPECT_EQ(screen.ReadText(Row("ReachRuneLevel") + "/Progress"), "1/3");
    EXPECT_EQ(screen.ReadText(Row("ReachRuneLevel") + "/Levels"), RuneSupport::Format(L("ReachRuneLevel"), "3", "1"));
    ExpectBox(4, false);
    EXPECT_EQ(screen.ReadText(Row("SpendRunePoints") + "/Progress"), "35/30");
    ExpectBox(1, true);
    EXPECT_EQ(screen.ReadText(Row("DonateCards") + "/Progress"), "3/5");
    ExpectBox(2, false);
    EXPECT_EQ(screen.ReadText(Row("UnlockRuneRank") + "/Rank"), RuneSupport::Format(L("UnlockRuneRank"), "1"));
    ExpectBox(3, false);   // rune 7 is locked
    EXPECT_FALSE(Shown(Row("ReachTier")));
    EXPECT_FALSE(Shown(Row("JoinClan")));
    // Closed: the screen is drawn again.
    tile(5).nameLabel->SetText("");
    screen.Click(std::string(kRankInfo) + "/Window/Close");
    screen.Step(10, 0.05f);
    EXPECT_FALSE(Shown(kRankInfo));
    EXPECT_EQ(tile(5).nameLabel->text(), L("RuneName_5"));
}

TEST_P(RuneRanks, TheClanRanksListShowsTheClanRowUnmetWithoutAClan) {
    Require(0, "SpendRP", 10);
    player().Season->RunePointsSpent = 35;
    Open();
    screen.Click(Column("Clan") + "/Info");
    screen.Step(10, 0.05f);
    EXPECT_EQ(screen.ReadText(std::string(kRankInfo) + "/Window/Title"), L("UnlockClanRank"));
    ExpectBox(5, false);
    ExpectBox(1, true);
    runes().OnCloseRankInfoPress();
    screen.Step(10, 0.05f);
    pmc().playerClan.emplace();
    runes().OnRankInfoPress(0);
    ExpectBox(5, true);
}

TEST_P(RuneRanks, TheAwardSlotsShowTheFirstPartOfEachRanksAwardByItsType) {
    const int32_t unowned = 67, owned = player().PlayerProgress->Cards->front().CardId;
    Awards({{Part(SDD::AwardType::Gold, 0, 1500)},
            {Part(SDD::AwardType::Card, unowned, 3), Part(SDD::AwardType::Gold, 0, 5)},
            {Part(SDD::AwardType::Chest, 2, 1)},
            {Part(SDD::AwardType::Experience, 0, 10)}});
    player().Season->RankCompleteAwardCollected = std::vector<SDD::RuneRank>{SDD::RuneRank::RankTwo};
    Open();
    const auto slot = [&](std::string_view column) { return Column(column) + "/Award"; };
    EXPECT_EQ(screen.ReadText(slot("Clan") + "/Amount"), RuneSupport::Count(1500));
    EXPECT_EQ(screen.ReadText(slot("Clan") + "/Name"), L("Gold"));
    EXPECT_EQ(runes().rankAwardImage[0]->sprite, SpriteManager::instance(screen.engine())->goldCardSprite);
    EXPECT_EQ(screen.ReadText(slot("RankOne") + "/Amount"), "2") << "a card the player does not own yet counts one less";
    EXPECT_EQ(screen.ReadText(slot("RankOne") + "/Name"), L(std::to_string(unowned) + "_Name"));
    EXPECT_TRUE(Shown(slot("RankOne") + "/Frame"));
    EXPECT_FALSE(Shown(slot("RankOne") + "/ChestFrame"));
    // A chest shows its chest view in place of the picture.
    EXPECT_FALSE(Shown(slot("RankTwo") + "/Frame"));
    EXPECT_TRUE(Shown(slot("RankTwo") + "/ChestFrame"));
    EXPECT_EQ(screen.ReadText(slot("RankTwo") + "/Name"), L("Silver_Name"));
    EXPECT_EQ(screen.ReadText(slot("RankTwo") + "/Amount"), "");
    EXPECT_TRUE(Shown(slot("RankTwo") + "/Collected"));
    EXPECT_FALSE(Shown(slot("RankTwo") + "/Collect")) << "collected";
    // An award of another type shows no slot.
    EXPECT_FALSE(Shown(slot("RankThree")));
    // Rank one is not complete (its runes are locked): no collect button, no glow, no pulse.
    EXPECT_FALSE(Shown(slot("RankOne") + "/Collect"));
    EXPECT_FALSE(Shown(slot("RankOne") + "/Glow"));
    EXPECT_FALSE(runes().rankAwardScalers[1]->playing());
    // The owned card counts whole.
    season().RuneRankCompleteAwards->at(1).Parts->front().AwardId = owned;
    Open();
    EXPECT_EQ(screen.ReadText(slot("RankOne") + "/Amount"), "3");
}

TEST_P(RuneRanks, ACompleteRanksAwardPulsesWithItsCollectButtonAndOnlyAnAvailableAwardIsAskedFor) {
    Awards({{}, {Part(SDD::AwardType::Gold, 0, 100)}, {Part(SDD::AwardType::Gems, 0, 5)}, {}});
    // Rank one complete: every rune at its last level.
    for (int32_t id : {5, 6, 7, 8}) {
        for (auto& e : *season().RuneInfo)
            if (e.RuneId == id) Give(id, static_cast<int32_t>(e.Cost->size()) - 1);
    }
    player().Season->RankCompleteAwardCollected = std::vector<SDD::RuneRank>{SDD::RuneRank::RankTwo};
    Open();
    EXPECT_FALSE(Shown(Column("Clan") + "/Award")) << "an empty award shows no slot";
    EXPECT_TRUE(Shown(Column("RankOne") + "/Award/Collect"));
    EXPECT_TRUE(Shown(Column("RankOne") + "/Award/Glow"));
    EXPECT_TRUE(runes().rankAwardScalers[1]->playing());
    EXPECT_FALSE(Shown(Column("RankTwo") + "/Award/Collect"));
    // Online: offline the client sends nothing.
    GameMaster::instance(screen.engine())->offlineMode = false;
    const size_t queued = QueuedWebAPIRequest::QueuedCount(screen.engine());
    const bool enroute = QueuedWebAPIRequest::requestEnroute(screen.engine());
    runes().OnRankAwardCollectPress(2);   // collected already
    runes().OnRankAwardCollectPress(7);   // no such rank
    EXPECT_EQ(QueuedWebAPIRequest::QueuedCount(screen.engine()), queued);
    EXPECT_EQ(QueuedWebAPIRequest::requestEnroute(screen.engine()), enroute);
    screen.Click(Column("RankOne") + "/Award/Collect");
    EXPECT_TRUE(QueuedWebAPIRequest::QueuedCount(screen.engine()) > queued || QueuedWebAPIRequest::requestEnroute(screen.engine()))
        << "the collect request is on its way";
}

TEST_P(RuneRanks, TheTapThatOpensAnAwardPopupLeavesItTheNextTapAnywhereClosesIt) {
    Awards({{Part(SDD::AwardType::Gold, 0, 1)}, {Part(SDD::AwardType::Gold, 0, 2)}, {Part(SDD::AwardType::Dust, 0, 3)}, {}});
    Open();
    screen.Click(Column("RankOne") + "/Award");
    EXPECT_TRUE(Shown(Column("RankOne") + "/AwardPopupParent/AwardPopup"));
    screen.Step(10, 0.05f);
    EXPECT_TRUE(Shown(Column("RankOne") + "/AwardPopupParent/AwardPopup"));
    // Another slot: its popup alone.
    screen.Click(Column("Clan") + "/Award");
    EXPECT_TRUE(Shown(Column("Clan") + "/AwardPopupParent/AwardPopup"));
    EXPECT_FALSE(Shown(Column("RankOne") + "/AwardPopupParent/AwardPopup"));
    screen.Click(std::string(kContent) + "/Title");
    EXPECT_FALSE(Shown(Column("Clan") + "/AwardPopupParent/AwardPopup"));
    // Every Show hides them.
    screen.Click(Column("RankTwo") + "/Award");
    Open();
    EXPECT_FALSE(Shown(Column("RankTwo") + "/AwardPopupParent/AwardPopup"));
}

TEST_P(RuneRanks, ARuneListChangedWhileOpenIsDrawnAsFarAsItHasTilesAndMatchedAtTheNextOpening) {
    Open();
    screen.Click(Tile("RankOne", 6));
    ASSERT_TRUE(runes().runeInfoPopup->object().ActiveSelf());
    auto& runeInfo = *season().RuneInfo;
    runeInfo.erase(std::remove_if(runeInfo.begin(), runeInfo.end(), [](const auto& e) { return e.RuneId == 6; }), runeInfo.end());
    runeInfo.push_back({9, SDD::RuneRank::RankTwo, std::vector<int32_t>{10, 20}});
    runeInfo.push_back({10, static_cast<SDD::RuneRank>(7), std::vector<int32_t>{10}});   // no such rank
    runes().RefreshRunes(false);
    EXPECT_FALSE(runes().runeInfoPopup->object().ActiveSelf()) << "its rune is no longer listed";
    EXPECT_EQ(runes().runeEntryUIs.count(9), 0u);
    Open();
    EXPECT_EQ(runes().runeEntryUIs.size(), 9u);
    EXPECT_FALSE(screen.TryFind(Tile("RankOne", 6)));
    EXPECT_TRUE(Shown(Tile("RankTwo", 9)));
    EXPECT_TRUE(Shown(Tile("RankOne", 10))) << "a rank outside the four goes to rank one's column";
    // The open sequence: each column from the top, rank one's column first and the clan's last.
    std::map<int32_t, float> at;
    for (const auto& s : runes().openSteps)
        if (s.what.rfind("Rune", 0) == 0 && s.what.find(" fades in") != std::string::npos) at[std::stoi(s.what.substr(4))] = s.at;
    ASSERT_EQ(at.size(), 9u);
    EXPECT_LT(at[5], at[7]);
    EXPECT_LT(at[7], at[8]);
    EXPECT_LT(at[8], at[10]);
    EXPECT_LT(at[5], at[9]);
    EXPECT_LT(at[9], at[1]);
    EXPECT_LT(at[1], at[2]);
    EXPECT_LT(at[3], at[4]);
}

INSTANTIATE_TEST_SUITE_P(Backends, RuneRanks, ScreenTesting::BothBackends, ScreenTesting::BackendName);

}  // namespace
}  // namespace Quarrystone::Drovn::Game::ScreenTesting
