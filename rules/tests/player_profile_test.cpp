/*
 * Checks a player profile as it is read from JSON, written back, copied under a new identity and
 * shown to the user, and then the choice of battlefield from tiers. The profile tests start either
 * from one full JSON text, so that a lost or reordered field shows up, or from a default profile,
 * for the empty cases. The copy tests sort the fields into those carried over and those left at
 * their defaults, and tie the short hash to the new id.
 */
#include "rules/player_profile.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "rules/guid.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {
namespace {

// The written form is compared with this text character by character, so key order, number format
// and date format all matter. A new field in the profile has to be added here at the place where
// it is written.
const std::string kProfile =
    R"({"PlayerProfileID":"6f1c2a9e-0b7d-4c3e-9a55-2d8e1f0b7c41","DisplayName":"Anna","CurrentKingdom":3,)"
    R"("CurrentDeck":1,"Level":7,"Tier":4,"VictoryPoints":1520,)"
    R"("ActiveDeck":{"SpellCards":[{"CardId":101,"Level":3}],"TroopCards":[{"CardId":1,"Level":5}],)"
    R"("RuneId":2,"RuneLevel":1,"TroopsBoosted":false,"SpellsBoosted":true},)"
    R"("Wins":40,"Draws":2,"Losses":30,"WeeklyWins":5,"AlltimeBattles":80,"CardsFound":33,)"
    R"("HighestVictoryPoints":1600,"PlayerIDHash":"#6F1C2A9E","ClanID":"c-17","ClanName":"Wolves",)"
    R"("ClanIcon":4,"ClanBackground":2,"ClanBorder":1,"Donations":120,"TotalRuneContribution":50,)"
    R"("WeeklyDonations":12,"BestSeasonRank":9,"LastSeasonRank":15,"PrestigePoints":6,"BestTier":5,)"
    R"("LastClientVersion":"1.15.76","ProfileCreationTimestamp":"2023-01-02T03:04:05Z",)"
    R"("LastLogin":"2024-05-06T07:08:09.5Z","NextWeeklyStatReset":"2024-05-13T00:00:00Z",)"
    R"("NextClanChestReset":"2024-05-10T00:00:00Z","ClanJoinDate":"2023-06-07T08:09:10Z","CountryCode":"PL",)"
    R"("WeeklyLog":{"LastLog":"2024-05-06T00:00:00Z","Donations":[1,2,3,4,5,6,7],)"
    R"("ClanChestContributions":[0,0,0,0,0,0,0],"RuneDonations":[0,0,0,0,0,0,1],"Battles":[5,4,3,2,1,0,9]}})";

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. If the read fails,
// the caller gets an empty profile and its own checks fail, instead of an empty optional being
// dereferenced.
PlayerProfile Anna() {
    auto profile = Json::ReadJson<PlayerProfile>(kProfile);
    EXPECT_TRUE(profile.has_value());
    return profile.value_or(PlayerProfile());
}

TEST(PlayerProfileTest, TheServersFormReadsAndWritesBackUnchanged) {
    const PlayerProfile profile = Anna();
    EXPECT_EQ(profile.ToString(), kProfile);
    EXPECT_EQ(profile.ActiveDeck->SpellCards->at(0).Level, 3);
    // Half a second is 5,000,000 ticks of 100 nanoseconds; the text above also shows that it is
    // written back as .5 without trailing zeros.
    EXPECT_EQ(profile.LastLogin.FractionTicks(), 5'000'000);
    EXPECT_EQ(profile.WeeklyLog->Battles->at(6), 9);
}

TEST(PlayerProfileTest, ACopyGetsANewIdentityAndThePublicPicture) {
    const PlayerProfile original = Anna();
    const PlayerProfile copy = PlayerProfile::CopyWithNewIdentity(original);

    ASSERT_TRUE(copy.PlayerProfileID.has_value());
    const auto id = Guid::TryParse(*copy.PlayerProfileID);
    ASSERT_TRUE(id.has_value());
    EXPECT_EQ(id->Version(), 4);
    // Parsing and printing again gives the same text, so the new id is already in the form that
    // Guid itself writes.
    EXPECT_EQ(id->ToString(), *copy.PlayerProfileID);
    EXPECT_NE(copy.PlayerProfileID, original.PlayerProfileID);

    // Copied.
    EXPECT_EQ(copy.DisplayName, "Anna");
    EXPECT_EQ(copy.CurrentKingdom, 3);
    EXPECT_EQ(copy.CurrentDeck, 1);
    EXPECT_EQ(copy.Level, 7);
    EXPECT_EQ(copy.Tier, 4);
    EXPECT_EQ(copy.VictoryPoints, 1520);
    // Decks are compared by content, so this also covers the cards in the deck.
    EXPECT_EQ(copy.ActiveDeck, original.ActiveDeck);
    EXPECT_EQ(copy.Wins, 40);
    EXPECT_EQ(copy.Draws, 2);
    EXPECT_EQ(copy.Losses, 30);
    EXPECT_EQ(copy.WeeklyWins, 5);
    EXPECT_EQ(copy.AlltimeBattles, 80);
    EXPECT_EQ(copy.Donations, 120);
    EXPECT_EQ(copy.WeeklyDonations, 12);
    EXPECT_EQ(copy.BestSeasonRank, 9);
    EXPECT_EQ(copy.LastSeasonRank, 15);
    EXPECT_EQ(copy.PrestigePoints, 6);
    EXPECT_EQ(copy.BestTier, 5);
    EXPECT_EQ(copy.LastLogin, original.LastLogin);
    EXPECT_EQ(copy.NextWeeklyStatReset, original.NextWeeklyStatReset);
    EXPECT_EQ(copy.NextClanChestReset, original.NextClanChestReset);
    EXPECT_EQ(copy.ClanJoinDate, original.ClanJoinDate);
    EXPECT_EQ(copy.CountryCode, "PL");
    EXPECT_EQ(copy.WeeklyLog, original.WeeklyLog);

    // Left empty.
    EXPECT_EQ(copy.CardsFound, 0);
    EXPECT_EQ(copy.HighestVictoryPoints, 0);
    EXPECT_FALSE(copy.ClanID.has_value());
    EXPECT_FALSE(copy.ClanName.has_value());
    EXPECT_EQ(copy.ClanIcon, 0);
    EXPECT_EQ(copy.ClanBackground, 0);
    EXPECT_EQ(copy.ClanBorder, 0);
    EXPECT_EQ(copy.TotalRuneContribution, 0);
    EXPECT_FALSE(copy.LastClientVersion.has_value());
    EXPECT_EQ(copy.ProfileCreationTimestamp, DateTime());
}

TEST(PlayerProfileTest, TwoCopiesHaveDifferentIdsEachWithItsOwnHash) {
    const PlayerProfile original = Anna();
    const PlayerProfile first = PlayerProfile::CopyWithNewIdentity(original);
    const PlayerProfile second = PlayerProfile::CopyWithNewIdentity(original);
    EXPECT_NE(first.PlayerProfileID, second.PlayerProfileID);
    for (const PlayerProfile* copy : {&first, &second}) {
        const std::string& id = *copy->PlayerProfileID;
        const std::string& hash = *copy->PlayerIDHash;
        // One '#' and eight hex digits. The check stops the test on a wrong length, so the loop
        // below cannot index past the end of the hash.
        ASSERT_EQ(hash.size(), 9u);
        EXPECT_EQ(hash[0], '#');
        // The '#' shifts the hash by one, so hash[1] belongs to id[0]. The positions match
        // directly because the first hyphen of a GUID comes after its eighth digit.
        for (size_t i = 1; i < hash.size(); ++i) {
            // The cast is needed because the character functions are undefined for negative
            // values, which a plain char can hold.
            EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(hash[i])) || (hash[i] >= 'A' && hash[i] <= 'F')) << hash;
            EXPECT_EQ(hash[i], std::toupper(static_cast<unsigned char>(id[i - 1]))) << id << " " << hash;
        }
    }
}

TEST(PlayerProfileTest, ACopyOfAProfileWithoutALogGetsAnEmptyOne) {
    const PlayerProfile copy = PlayerProfile::CopyWithNewIdentity(PlayerProfile());
    // A missing log is replaced by an empty one, but a missing deck stays missing, so users of a
    // copy must still check the deck.
    EXPECT_EQ(copy.WeeklyLog, SevenDayLog::Empty());
    EXPECT_FALSE(copy.ActiveDeck.has_value());
}

TEST(PlayerProfileTest, IdHashSkipsHyphens) {
    // Eight digits are taken across the hyphen: 0d3c and 6e1a. A shorter id gives a shorter hash
    // without padding.
    EXPECT_EQ(PlayerProfile::IdHashOf("0d3c-6e1a-7b2f-4f7d"), "#0D3C6E1A");
    EXPECT_EQ(PlayerProfile::IdHashOf("ab"), "#AB");
}

TEST(PlayerProfileTest, ANewPlayerShowsAsTheLocalizedYou) {
    // Returns the key in angle brackets, so the result shows both that the localizer was called
    // and with which key.
    const auto localize = [](std::string_view key) { return "<" + std::string(key) + ">"; };
    PlayerProfile profile;
    // Without a name there is nothing to translate, and the result is absent, not an empty string.
    EXPECT_FALSE(profile.GetDisplayName(localize).has_value());
    profile.DisplayName = "NewPlayer";
    EXPECT_EQ(profile.GetDisplayName(localize), "<YOU>");
    // The match is exact: a different case, a trailing space or an empty name is returned as it
    // stands.
    for (const char* name : {"Anna", "newplayer", "NewPlayer ", ""}) {
        profile.DisplayName = name;
        EXPECT_EQ(profile.GetDisplayName(localize), name);
    }
}

// Level and tier are stored from zero and shown from one, so a stored 19 appears as 20.
TEST(PlayerProfileTest, DisplayValuesCountFromOne) {
    PlayerProfile profile;
    EXPECT_EQ(profile.DisplayLevel(), 1);
    EXPECT_EQ(profile.DisplayTier(), 1);
    profile.Level = 19;
    profile.Tier = 9;
    EXPECT_EQ(profile.DisplayLevel(), 20);
    EXPECT_EQ(profile.DisplayTier(), 10);
}

TEST(KingdomLogicTest, EachTierAwardsABattlefield) {
    struct Case {
        int32_t tier;
        KingdomId kingdom;
    };
    // Tier 9 begins the battlefields again at Poland, 17, 18 and 30 all give Berlin, and a
    // negative tier gives None.
    const Case cases[] = {
        {0, KingdomId::Poland},  {1, KingdomId::Algeria}, {8, KingdomId::Berlin},  {9, KingdomId::Poland},
        {12, KingdomId::France}, {16, KingdomId::Normandy}, {17, KingdomId::Berlin}, {18, KingdomId::Berlin},
        {30, KingdomId::Berlin}, {-1, KingdomId::None},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KingdomLogic::GetKingdomForTier(c.tier), c.kingdom) << "tier " << c.tier;
    }
}

TEST(KingdomLogicTest, TwoPlayersMeetOnTheHigherTiersBattlefield) {
    PlayerProfile first;
    first.Tier = 4;
    first.CurrentKingdom = 2;
    PlayerProfile second;
    second.Tier = 4;
    second.CurrentKingdom = 6;
    // The tier only picks the player; the battlefield is that player's CurrentKingdom. Equal tiers
    // go to the first player, whose 2 is Ukraine. At tier 5 the second player's 6 gives Germany,
    // and at tier 6 the first player decides again.
    EXPECT_EQ(KingdomLogic::GetKingdomForProfilePair(first, second), KingdomId::Ukraine);
    second.Tier = 5;
    EXPECT_EQ(KingdomLogic::GetKingdomForProfilePair(first, second), KingdomId::Germany);
    first.Tier = 6;
    EXPECT_EQ(KingdomLogic::GetKingdomForProfilePair(first, second), KingdomId::Ukraine);
}

}  // namespace
}  // namespace Quarrystone::Drovn::SharedDataDefinitions
