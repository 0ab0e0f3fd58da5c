// The player profile popup in the menu scene, on both backends: the own profile from the battle
// page's profile button with its twelve card faces, a tap on a card reaching the information panel, the
// shown numbers (stats at the profile's level, tiers, the invite rule, the weekly reset), the
// clan buttons by rank, the promotion's confirmation, the deck copy's choice, animation and
// warning, and what hiding resets.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/text/localization.h"
#include "platform/ui/graphic.h"
#include "presentation/collection.h"
#include "rules/client_time.h"
#include "ui/menu/battle_screen_template.h"
#include "ui/menu/menu_kit.h"
#include "ui/menu/profile/profile_screen.h"
#include "ui/menu/profile/profile_template.h"
#include "ui/testing/menu/menu_scene.h"
#include "ui/toolkit/info_popup.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game::ScreenTesting {
namespace {

namespace SDD = SharedDataDefinitions;
using Rank = SDD::ClanRank;

// The information panel: the public cards it was asked to open.
class RecordingPanel final : public InfoPanelUI {
public:
    void ShowUpgrade(int32_t, const SDD::Card&) override {}
    void RefreshUI() override {}
    void OnClosePress() override {}
    void InitializeCardUI(const SDD::Card&, bool) override {}
    // Writes one line per opened card, for instance "5 L2", and adds a word for each flag that is
    // set. A plain "5 L2" therefore also proves that all three flags were false.
    void InitializeCardUI(const SDD::PublicCard& card, bool showProg, bool forceShowBoosted, bool showButtons) override {
        opened.push_back(std::to_string(card.CardId) + " L" + std::to_string(card.Level) + (showProg ? " prog" : "") +
                         (forceShowBoosted ? " boosted" : "") + (showButtons ? " buttons" : ""));
    }
    std::vector<std::string> opened;
};

// The slots are set after PutMainMenu, so the profile, the battle page and the recording panel
// given here are the ones the menu gets.
void KitWithProfile(ClientKit& kit) {
    PutMainMenu(kit);
    kit.menuScreens.battleScreen = {BattlePageTemplate()};
    kit.menuScreens.playerProfile = PlayerProfileScreenTemplate();
    kit.menuScreens.infoPanel = {Toolkit::PrefabOf(Toolkit::Node("").With<RecordingPanel>())};
}

// Runs the whole menu with the profile popup in it. Tests change a copy of the own profile, hand
// it to Show() and read the result by node path.
class Profile : public MenuSceneTest {
protected:
    // Half the popup's reference size in both directions, so one unit of the template is half a
    // pixel here. The texts set below are the ones whose wording the tests compare; a key without
    // a text is shown as the key itself.
    Profile() : MenuSceneTest(KitWithProfile, {.width = 540, .height = 960}) {
        Platform::Localization& table = Platform::Localization::Of(screen.engine());
        table.Set("en", "CountdownSeconds", "{0}s");
        table.Set("en", "TierNumber", "Tier {0}");
        table.Set("en", "PrestigeTier_0", "Champion");
        table.Set("en", "DeckCopied", "Copied to deck {0}");
        table.Set("en", "MissingCardsWarning", "Cards missing");
        table.Set("en", "LeaderPromotionWarning", "Make {0} leader?");
    }

    PlayerProfileScreen& profile() {
        auto* p = dynamic_cast<PlayerProfileScreen*>(menu().playerProfileUI.get());
        if (!p) throw std::logic_error("no profile popup of the kit");
        return *p;
    }
    // The cast is to a reference, so a panel of another type throws instead of giving null.
    RecordingPanel& panel() { return dynamic_cast<RecordingPanel&>(*menu().infoPanel); }
    GameMaster& master() { return *GameMaster::instance(screen.engine()); }
    PlayerModelCoordinator& pmc() { return *master().pmc; }
    bool Shown(const char* path) { return screen.Find(path).ActiveInHierarchy(); }
    std::string Read(const std::string& path) { return screen.ReadText(path); }
    // Returns a copy, so a test may change any field without touching the player model.
    SDD::PlayerProfile Own() { return *pmc().GetPlayerProfile(); }
    // A text the menu shows anywhere (the floating texts are copies under the menu's root).
    bool MenuShows(std::string_view text) {
        // Walks the whole tree below the menu's root and compares complete texts, so "Copied to
        // deck 2" does not match a longer sentence that contains it.
        bool found = false;
        const std::function<void(Platform::Transform&)> walk = [&](Platform::Transform& t) {
            if (auto* label = t.object().Find<Platform::Text>(); label && label->text() == text) found = true;
            for (size_t i = 0; i < t.ChildCount(); ++i) walk(t.Child(i));
        };
        walk(menu().object().transform());
        return found;
    }
    // Makes the viewer the member called "me", whose rank in the list decides what the popup
    // offers. The returned reference is to the clan stored in the player model, so later changes
    // through it are seen by the next ShowClanButtons().
    SDD::Clan& ClanOf(std::vector<std::pair<std::string, Rank>> members) {
        SDD::Clan clan;
        clan.id = "clan-1";
        clan.Name = "Stone";
        clan.Members.emplace();
        for (auto& [id, rank] : members) clan.Members->Add(id, rank);
        pmc().playerClan = clan;
        pmc().player->PublicProfileID = "me";
        return *pmc().playerClan;
    }
    // The own profile under another id, which leaves level and deck filled in.
    SDD::PlayerProfile Member(std::string id) {
        SDD::PlayerProfile p = Own();
        p.PlayerProfileID = std::move(id);
        p.ClanID = "clan-1";
        return p;
    }
    // Lists the buttons that can really be seen, in the fixed order of the array, such as "Kick
    // Promote DirectMessage". ActiveInHierarchy also counts the parents, so a button that is on
    // inside a hidden ClanButtons is not listed. The path differs because two of the five are
    // direct children of ClanRow.
    std::string Visible() {
        std::string shown;
        for (const char* b : {"Kick", "Promote", "Demote", "DirectMessage", "Autokick"})
            if (screen.Find(std::string("ClanRow/") + (b == std::string("DirectMessage") || b == std::string("Autokick") ? "" : "ClanButtons/") + b)
                    .ActiveInHierarchy())
                shown += std::string(shown.empty() ? "" : " ") + b;
        return shown;
    }
};

TEST_P(Profile, TheBattlePagesProfileButtonOpensTheOwnProfileWithTwelveCardFacesAndATapOpensTheCard) {
    EXPECT_FALSE(Shown("PlayerProfileUI/Panel"));
    screen.Step(30);   // the window takes its first frames before a click reaches it
    screen.Click("Openers/ProfileButton");
    screen.Step(30);
    ASSERT_TRUE(Shown("PlayerProfileUI/Panel"));
    const SDD::PlayerProfile own = Own();
    const auto localize = [&](std::string_view k) { return Platform::Localization::Of(screen.engine()).Get(k); };
    EXPECT_EQ(Read("Identity/Name"), own.GetDisplayName(localize).value_or(""));
    ASSERT_TRUE(own.ActiveDeck && own.ActiveDeck->TroopCards && own.ActiveDeck->SpellCards);
    ASSERT_EQ(own.ActiveDeck->TroopCards->size(), 4u);
    ASSERT_EQ(own.ActiveDeck->SpellCards->size(), 8u);
    const SpriteManager& sprites = *SpriteManager::instance(screen.engine());
    std::vector<std::string> tiles;
    for (int i = 0; i < 4; ++i) tiles.push_back("Troop" + std::to_string(i));
    for (int i = 0; i < 8; ++i) tiles.push_back("Spell" + std::to_string(i));
    // The first four tiles belong to the troops and the rest to the spells, shifted by four: tile
    // 9 is Spell5 and shows SpellCards[5].
    for (size_t i = 0; i < tiles.size(); ++i) {
        const SDD::PublicCard& card = i < 4 ? (*own.ActiveDeck->TroopCards)[i] : (*own.ActiveDeck->SpellCards)[i - 4];
        const auto* art = screen.Find("Deck/" + tiles[i] + "/Content/Art").Find<Platform::Image>();
        ASSERT_NE(art, nullptr);
        EXPECT_FALSE(art->sprite.empty()) << tiles[i];
        EXPECT_EQ(art->sprite, sprites.cardSprites.at(static_cast<size_t>(card.CardId))) << tiles[i];
        // The colour is the page's own, 0.12, 0.14 and 0.2 times 255, or 31, 36 and 51. Finding it
        // inside a tile would mean that no art was drawn there. The check runs where the backend
        // gives pixels.
        if (screen.HasPixels()) {
            EXPECT_FALSE(Near(screen.PixelIn("Deck/" + tiles[i] + "/Content/Art"), {31, 36, 51})) << tiles[i];
        }
    }
    screen.Click("Deck/Spell5");
    const SDD::PublicCard& tapped = (*own.ActiveDeck->SpellCards)[5];
    ASSERT_EQ(panel().opened.size(), 1u);
    // No words follow the level, so the tap asks for the card without progress, forced boosts or
    // buttons.
    EXPECT_EQ(panel().opened[0], std::to_string(tapped.CardId) + " L" + std::to_string(tapped.Level));
    screen.Click("Foreground/Close");
    screen.Step();
    EXPECT_FALSE(Shown("PlayerProfileUI/Panel"));
}

// The kingdom's banner and its name lie side by side: the banner's art carries writing of its
// own, which the name drawn over it would garble.
TEST_P(Profile, TheKingdomsNameStandsBesideItsBanner) {
    SpriteManager& sprites = *SpriteManager::instance(screen.engine());
    Platform::Localization& table = Platform::Localization::Of(screen.engine());
    table.Set(table.Language(), "France_Name", "France");
    SDD::PlayerProfile p = Own();
    p.CurrentKingdom = 3;
    profile().Show(p);
    screen.Step(5);
    EXPECT_EQ(profile().kingdomImage->sprite, sprites.kingdomBanners.at(3));
    EXPECT_EQ(Read("Activity/Kingdom/Name"), "France");
    const Platform::Rect banner = screen.ScreenRect("Activity/Kingdom/Banner");
    const Platform::Rect name = screen.ScreenRect("Activity/Kingdom/Name");
    EXPECT_GT(banner.width, 0);
    // By the template the banner ends 50 units left of the block's centre and the name begins 40
    // left of it. The gap of 10 units is 5 pixels at this size.
    EXPECT_GE(name.x, banner.x + banner.width) << "the name starts right of the banner";
}

// Each list holds one value per profile level in thousandths, and level 1 reads the second entry.
// Health and damage are cut, not rounded: 12345 shows as 12 and 2999 as 2. Speed and range keep a
// decimal, so 1500 becomes "1.5s" and 5500 becomes "5.5".
TEST_P(Profile, CastleAndTowerStrengthAtTheProfilesLevel) {
    SDD::BattleRuleset& rules = *master().BattleRuleset;
    // Returns a reference into the live ruleset, creating the stats where a unit has none, so the
    // assignments below take effect at the next Show().
    const auto stats = [&](int32_t unit) -> SDD::RuleStats& {
        SDD::UnitRule* rule = rules.GetUnitRule(unit);
        if (!rule) throw std::logic_error("no unit rule " + std::to_string(unit));
        if (!rule->Stats) rule->Stats.emplace();
        return *rule->Stats;
    };
    SDD::RuleStats& castle = stats(rules.MatchRuleset->CastleUnit);
    castle["maxHealth"] = {1000, 12345};
    castle["damage"] = {500, 2999};
    castle["attackDuration"] = {1000, 1500};
    castle["attackRange"] = {5000, 5500};
    SDD::RuleStats& tower = stats(rules.MatchRuleset->TowerUnit);
    tower["maxHealth"] = {7000};
    tower["damage"] = {100};
    tower["attackDuration"] = {800};
    tower["attackRange"] = {7000};
    SDD::PlayerProfile p = Own();
    p.Level = 1;
    profile().Show(p);
    EXPECT_EQ(Read("Castle/Health"), "12");
    EXPECT_EQ(Read("Castle/Damage"), "2");
    EXPECT_EQ(Read("Castle/Speed"), "1.5s");
    EXPECT_EQ(Read("Castle/Range"), "5.5");
    // The towers' lists end before level 1: nothing is read past them.
    EXPECT_EQ(Read("Tower/Health"), "0");
    EXPECT_EQ(Read("Tower/Speed"), "0.0s");
    EXPECT_EQ(Read("Tower/Range"), "0");
    // Level 0 reads the single entry the towers do have, which shows that the zeros above came
    // from the level and not from the unit.
    p.Level = 0;
    profile().Show(p);
    EXPECT_EQ(Read("Tower/Health"), "7");
    EXPECT_EQ(Read("Tower/Speed"), "0.8s");
    EXPECT_EQ(Read("Tower/Range"), "7");
}

TEST_P(Profile, TiersPrestigeWeeklyStatsAndLastLogin) {
    SpriteManager& sprites = *SpriteManager::instance(screen.engine());
    // Ten icons, with t9 as the last. Tiers 0 to 8 are named by number plus one; from 9 on the
    // name comes from the key PrestigeTier_ with the tier minus 9, so 14 asks for PrestigeTier_5.
    // That key has no text here and appears as it is, and the icon stays at t9.
    sprites.tierIcons = {"t0", "t1", "t2", "t3", "t4", "t5", "t6", "t7", "t8", "t9"};
    const struct {
        int32_t tier;
        const char* label;
        const char* icon;
    } rows[] = {{0, "Tier 1", "t0"}, {8, "Tier 9", "t8"}, {9, "Champion", "t9"}, {14, "PrestigeTier_5", "t9"}};
    SDD::PlayerProfile p = Own();
    for (const auto& r : rows) {
        p.Tier = r.tier;
        profile().Show(p);
        EXPECT_EQ(Read("Identity/Tier"), r.label) << r.tier;
        EXPECT_EQ(profile().tierImage->sprite, r.icon) << r.tier;
    }
    // The current tier is still 14 from the last row, yet the prestige display stays off: it
    // follows the best tier, and 9 is the first that counts.
    p.BestTier = 8;
    profile().Show(p);
    EXPECT_FALSE(profile().prestigeDisplay->ActiveSelf());
    p.BestTier = 9;
    profile().Show(p);
    EXPECT_TRUE(profile().prestigeDisplay->ActiveSelf());
    EXPECT_EQ(Read("Prestige/Label"), "Champion");

    // Taken from the client's clock, so that the reset lies a known time ahead or behind. An hour
    // ahead keeps the weekly counts.
    const DateTime now = ClientTimeUTC(master().clientClock());
    p.WeeklyWins = 7;
    p.WeeklyDonations = 1234;
    p.Donations = 56789;
    p.NextWeeklyStatReset = now.AddTicks(DateTime::TicksPerHour);
    profile().Show(p);
    EXPECT_EQ(Read("Weekly/Wins"), "7");
    EXPECT_EQ(Read("Weekly/Donations"), "1,234");
    // One second past the reset the stored weekly counts are out of date and show as 0, although
    // the profile still holds 7 and 1234. The total of all donations is not weekly and stays.
    p.NextWeeklyStatReset = now.AddTicks(-DateTime::TicksPerSecond);
    profile().Show(p);
    EXPECT_EQ(Read("Weekly/Wins"), "0");
    EXPECT_EQ(Read("Weekly/Donations"), "0");
    EXPECT_EQ(Read("Weekly/AllDonations"), "56,789");

    // With ranks and points all zero there is no history to show. A last season's rank alone then
    // brings the row back, while the best season stays hidden.
    p.BestSeasonRank = 0;
    p.LastSeasonRank = 0;
    p.PrestigePoints = 0;
    profile().Show(p);
    EXPECT_FALSE(profile().seasonHistoryDisplay->ActiveSelf());
    p.LastSeasonRank = 1500;
    profile().Show(p);
    EXPECT_TRUE(profile().seasonHistoryDisplay->ActiveSelf());
    EXPECT_FALSE(profile().bestSeasonDisplay->ActiveSelf());
    EXPECT_EQ(Read("SeasonHistory/Last/Text"), "1,500");
}

TEST_P(Profile, TheInviteNeedsAClanlessPlayerPastDisplayLevelTwo) {
    ClanOf({{"me", Rank::Leader}});
    if (!master().MetaRuleset->clanRuleset) master().MetaRuleset->clanRuleset.emplace();
    master().MetaRuleset->clanRuleset->maxMembers = 50;
    const struct {
        int32_t level;
        const char* clan;
        bool invite;
    } rows[] = {{1, "", false}, {2, "", true}, {2, "other", false}, {5, nullptr, true}};
    // An empty clan id and a missing one both count as clanless. Level 1 is refused and level 2
    // accepted. The last row leaves the button shown, which the click after the loop relies on.
    for (const auto& r : rows) {
        SDD::PlayerProfile p = Own();
        p.PlayerProfileID = "stranger";
        p.Level = r.level;
        p.ClanID = r.clan ? std::optional<std::string>(r.clan) : std::nullopt;
        profile().Show(p);
        EXPECT_EQ(profile().inviteButton->ActiveSelf(), r.invite) << r.level << " " << (r.clan ? r.clan : "null");
    }
    // Inviting sends (nothing while the chat is down) and hides the button.
    screen.Click("Body/Invite");
    EXPECT_FALSE(profile().inviteButton->ActiveSelf());
}

// Checks the rule alone, without a scene, as ClanControlsFor is static and needs just the two
// ranks and whether the profile is the viewer's own.
TEST(ProfileClanControls, FollowTheTwoRanks) {
    using C = PlayerProfileScreen::ClanControls;
    // The first flag goes with Demote, off for a plain member, who has no lower rank. The second
    // goes with Promote, which a moderator lacks for a veteran, and the fifth with the immunity
    // toggle, which is the leader's alone. An empty row expects the default: no controls on the
    // own profile, nor for viewers below moderator.
    const struct {
        Rank viewer, target;
        bool self;
        C shown;
    } rows[] = {
        {Rank::Leader, Rank::Moderator, false, {true, true, true, true, true, true}},
        {Rank::Leader, Rank::Veteran, false, {true, true, true, true, true, true}},
        {Rank::Leader, Rank::Member, false, {false, true, true, true, true, true}},
        {Rank::Leader, Rank::Leader, true, {}},
        {Rank::Moderator, Rank::Veteran, false, {true, false, true, true, false, true}},
        {Rank::Moderator, Rank::Member, false, {false, true, true, true, false, true}},
        {Rank::Moderator, Rank::Leader, false, {.directMessage = true}},
        {Rank::Moderator, Rank::Moderator, false, {.directMessage = true}},
        {Rank::Moderator, Rank::Moderator, true, {}},
        {Rank::Veteran, Rank::Member, false, {}},
        {Rank::Member, Rank::Veteran, false, {}},
    };
    for (const auto& r : rows)
        EXPECT_EQ(PlayerProfileScreen::ClanControlsFor(r.viewer, r.target, r.self), r.shown)
            << static_cast<int>(r.viewer) << " " << static_cast<int>(r.target) << " " << r.self;
}

// Both conditions are needed: the profile must name the viewer's clan, and that clan's member list
// must hold the player. "other" fails the first and "outsider" the second.
TEST_P(Profile, TheClanButtonsShowForAMemberOfTheViewersClanOnly) {
    SDD::Clan& clan = ClanOf({{"me", Rank::Moderator}, {"vet", Rank::Veteran}, {"mem", Rank::Member}});
    const struct {
        std::string id, clanId;
        const char* shown;
    } rows[] = {{"vet", "clan-1", "Kick Demote DirectMessage"}, {"mem", "clan-1", "Kick Promote DirectMessage"},
                {"mem", "other", ""}, {"outsider", "clan-1", ""}};
    // The rows share one popup, so the third also proves that buttons left on by the second are
    // cleared.
    for (const auto& r : rows) {
        SDD::PlayerProfile p = Member(r.id);
        p.ClanID = r.clanId;
        profile().Show(p);
        profile().ShowClanButtons(&pmc());
        EXPECT_EQ(Visible(), r.shown) << r.id << " " << r.clanId;
    }
    // A leader sees the immunity toggle with the member's state, and setting it shows no change.
    clan.Members->Remove("me");
    clan.Members->Add("me", Rank::Leader);
    SDD::MemberData vet;
    vet.PublicProfileId = "vet";
    vet.AutokickImmune = true;
    clan.MemberData->push_back(vet);
    profile().Show(Member("vet"));
    profile().ShowClanButtons(&pmc());
    EXPECT_EQ(Visible(), "Kick Promote Demote DirectMessage Autokick");
    EXPECT_TRUE(profile().autokickToggle->isOn());
}

// Promoting a moderator as leader asks first, and the profile stays open behind the question until
// "Yes". Promoting a plain member acts at once, closes the profile and leaves the question hidden.
TEST_P(Profile, TheLeaderConfirmsPromotingAModeratorAndAnyOtherPromotionCloses) {
    ClanOf({{"me", Rank::Leader}, {"mod", Rank::Moderator}, {"mem", Rank::Member}});
    SDD::PlayerProfile mod = Member("mod");
    mod.DisplayName = "Ada";
    profile().Show(mod);
    profile().ShowClanButtons(&pmc());
    screen.Click("ClanButtons/Promote");
    InfoPopupUI* popup = InfoPopupUI::instance(screen.engine());
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->disabler->IsDisplayed());
    EXPECT_TRUE(Shown("PlayerProfileUI/Panel"));
    popup->SecondaryButtonClick();   // "Yes": sent (nothing while the chat is down), then closed
    EXPECT_FALSE(Shown("PlayerProfileUI/Panel"));

    profile().Show(Member("mem"));
    profile().ShowClanButtons(&pmc());
    screen.Click("ClanButtons/Promote");
    EXPECT_FALSE(popup->disabler->IsDisplayed());
    EXPECT_FALSE(Shown("PlayerProfileUI/Panel"));
}

// Goes through the copy in order: open the choice, dismiss it, choose a deck, check the planned
// animation, hide in the middle of it, then try a deck that cannot be copied.
TEST_P(Profile, TheDeckCopyChoosesADeckAnimatesTheTilesAndSaysSo) {
    screen.Step(60, 0.05f);   // the menu's floating texts start once its first rise could have ended
    profile().Show(Own());
    ASSERT_TRUE(profile().canCopyDeck);
    EXPECT_EQ(profile().copyDeckButton->material, "");
    screen.Click("Body/CopyDeck");
    ASSERT_TRUE(Shown("PlayerProfileUI/Panel/DeckCopyPopup"));
    // A tap beside the choice closes it.
    screen.ClickAt(screen.PointIn("PlayerProfileUI/Panel/DeckCopyPopup", {0.5f, 0.05f}));
    EXPECT_FALSE(Shown("PlayerProfileUI/Panel/DeckCopyPopup"));
    screen.Click("Body/CopyDeck");
    // Deck2 hands over index 1, and the message counts from one again, hence "deck 2".
    screen.Click("DeckCopyPopup/Box/Deck2");
    EXPECT_FALSE(Shown("PlayerProfileUI/Panel/DeckCopyPopup"));
    EXPECT_TRUE(MenuShows("Copied to deck 2"));
    // Tile 9 (the second troop) starts at 2 × 0.05 + 0.15 + offset × 2.
    const float offset = profile().deckIntroOffset;
    const auto& steps = profile().copySteps;
    // Four steps for each of the twelve tiles, stored tile by tile, so tile 9 begins at index 36.
    // Spells take numbers 0 to 7 and troops 8 to 11, which makes tile 9 the same as
    // warriorCards[1] below.
    ASSERT_EQ(steps.size(), 48u);
    EXPECT_EQ(steps[9 * 4].what, "tile 9 rises");
    EXPECT_FLOAT_EQ(steps[9 * 4].at, 2 * 0.05f + 0.15f + offset * 2);
    EXPECT_FLOAT_EQ(PlayerProfileScreen::CopyStartSeconds(9, offset), 2 * 0.05f + 0.15f + offset * 2);
    EXPECT_FLOAT_EQ(steps[9 * 4 + 2].at, steps[9 * 4].at + profile().deckIntroMoveDuration);

    // Hiding mid-way puts every tile back.
    screen.Step(8, 0.05f);
    ProfileCardUI& tile = *profile().warriorCards[1];
    EXPECT_NE(tile.contentRoot->anchoredPosition(), glm::vec2(0, 0));
    profile().Hide();
    for (const auto* list : {&profile().warriorCards, &profile().spellCards})
        for (const auto& t : *list) {
            EXPECT_EQ(t->contentRoot->anchoredPosition(), glm::vec2(0, 0));
            EXPECT_EQ(t->contentRoot->transform().localScale(), glm::vec3(1));
        }
    // Another half second passes after hiding: steps still planned must not move a tile that has
    // been put back.
    screen.Step(10, 0.05f);
    EXPECT_EQ(tile.contentRoot->anchoredPosition(), glm::vec2(0, 0));

    // A deck the viewer cannot build greys the button and only warns.
    SDD::PlayerProfile p = Own();
    (*p.ActiveDeck->SpellCards)[0].CardId = (*p.ActiveDeck->SpellCards)[1].CardId;
    // The first two spells are now the same card, which is enough to make the deck impossible to
    // copy.
    profile().Show(p);
    EXPECT_FALSE(profile().canCopyDeck);
    EXPECT_EQ(profile().copyDeckButton->material, SpriteManager::instance(screen.engine())->grayscaleMat);
    screen.Step(40, 0.05f);   // past the last floating text
    // The grey button still takes the click, and answers with the warning instead of the choice.
    screen.Click("Body/CopyDeck");
    EXPECT_FALSE(Shown("PlayerProfileUI/Panel/DeckCopyPopup"));
    EXPECT_TRUE(MenuShows("Cards missing"));
}

// Runs the TEST_P cases once on each backend. The rank table above is a plain TEST and runs a
// single time.
INSTANTIATE_TEST_SUITE_P(Backends, Profile, BothBackends, BackendName);

}  // namespace
}  // namespace Quarrystone::Drovn::Game::ScreenTesting
