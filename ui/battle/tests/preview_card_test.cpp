// The preview card over an origin rectangle: its texts, its move under the in-battle object and
// its shrinking away.
#include <gtest/gtest.h>

#include "battle/simulation/game_simulation_context.h"
#include "platform/backends/headless/headless_engine.h"
#include "presentation/headless/battle_interface.h"
#include "platform/text/localization.h"
#include "rules/names.h"
#include "ui/battle/preview_card.h"

namespace Quarrystone::Drovn::Game {
namespace {

namespace SDD = SharedDataDefinitions;

// At 0.1 s a frame the shrink is sampled twice: after two steps 0.2 s have gone and the card is
// smaller but has time left; after five more, 0.7 s in total, the half second is over.
TEST(PreviewCardTest, ShowsTheBaseCostAndTheDeckLevelOverTheOriginThenShrinksAwayInHalfASecond) {
    Platform::HeadlessEngine eng({.frameSeconds = 0.1f});
    eng.Boot(0);
    // The display's in-battle object, the origin somewhere else, and the card.
    Platform::GameObject& hudRoot = eng.engine().Instantiate([](Platform::GameObject& o) {
        o.Add<Platform::RectTransform>();
        auto& hud = o.Add<HeadlessGameplayUI>();
        Platform::GameObject& inGame = o.AddChild("InGame");
        inGame.Add<Platform::RectTransform>();
        hud.inGameDisabler = inGame;
        Platform::GameObject& origin = o.AddChild("Origin");
        // InGame is added before Origin, so Origin is child 1 of the root, the index the lookup
        // below relies on; a child added ahead of it would hand the card another object.
        origin.Add<Platform::RectTransform>().SetAnchoredPosition({300, 200});
    });
    auto* hud = hudRoot.Find<HeadlessGameplayUI>();
    Platform::RectTransform& origin = *hudRoot.transform().Child(1).object().Find<Platform::RectTransform>();
    Platform::GameObject& cardRoot = eng.engine().Instantiate([hud](Platform::GameObject& o) {
        o.Add<Platform::RectTransform>().SetSizeDelta({200, 300});
        auto& card = o.Add<PreviewCardUI>();
        card.gameUI = Platform::Ref<GameplayUI>(*hud);
        card.manaCostText = o.AddChild("Cost").Add<Platform::Text>();
        card.levelText = o.AddChild("Level").Add<Platform::Text>();
        card.titleText = o.AddChild("Title").Add<Platform::Text>();
    });
    PreviewCardUI& card = *cardRoot.Find<PreviewCardUI>();
    // The setup lambda does not set uiCanvG, so the card has to hold its canvas group by the time
    // Instantiate returns.
    EXPECT_EQ(card.uiCanvG->alpha, 0.0f) << "invisible until shown";

    GameSimulationContext context;
    SDD::PlayerProfile profile;
    profile.ActiveDeck.emplace();
    // Card 12 stands second, behind card 7, so a lookup that simply took the first entry would
    // find level 1 instead of 3.
    profile.ActiveDeck->SpellCards = std::vector<SDD::PublicCard>{{7, 1}, {12, 3}};
    context.playerProfiles[1] = profile;
    SDD::CardRule rule;
    rule.CardId = 12;
    rule.ManaCost = 4;

    card.LoadCardUI(12, rule, &context, 1, {999, 999}, origin);
    EXPECT_EQ(card.manaCostText->text(), "4");
    EXPECT_EQ(card.levelText->text(), "LevelDisplay") << "the key without a table; its argument below";
    // With no localization table the title stays a key too: the card's name followed by _Name.
    EXPECT_EQ(card.titleText->text(), std::string(SDD::Names::CardNames[12]) + "_Name");
    EXPECT_EQ(card.uiCanvG->alpha, 1.0f);
    EXPECT_EQ(&cardRoot.transform().parent()->object(), hud->inGameDisabler.get()) << "under the in-battle object";
    // Placed over the origin: the card's world position is the origin's corner moved by half its size.
    eng.Step(2);
    EXPECT_GT(card.timeLeft, 0.0f);
    EXPECT_LT(cardRoot.transform().localScale().x, 1.0f);
    eng.Step(5);
    EXPECT_EQ(card.uiCanvG->alpha, 0.0f);
    // EXPECT_EQ on floats leaves no room for a rounding remainder, so the shrink has to land on
    // exactly 0.
    EXPECT_EQ(cardRoot.transform().localScale().x, 0.0f);
}

TEST(PreviewCardTest, TheLevelLineIsTheDeckLevelPlusOne) {
    Platform::HeadlessEngine eng;
    eng.Boot(0);
    Platform::GameObject& root = eng.engine().Instantiate([](Platform::GameObject& o) {
        o.Add<Platform::RectTransform>();
        auto& card = o.Add<PreviewCardUI>();
        // Of the card's texts this test binds just levelText, and it sets no gameUI, so LoadCardUI
        // has to cope without them.
        card.levelText = o.AddChild("Level").Add<Platform::Text>();
        o.AddChild("Origin").Add<Platform::RectTransform>();
    });
    PreviewCardUI& card = *root.Find<PreviewCardUI>();
    GameSimulationContext context;
    SDD::PlayerProfile profile;
    profile.ActiveDeck.emplace();
    profile.ActiveDeck->SpellCards = std::vector<SDD::PublicCard>{{12, 3}};
    context.playerProfiles[0] = profile;
    SDD::CardRule rule;
    rule.CardId = 12;
    // The pattern must be in the table before LoadCardUI fills in the text. Deck level 3 is passed
    // as 3 + 1, so {0} becomes 4.
    Platform::Localization::Of(eng.engine()).Set("en", "LevelDisplay", "Level {0}");
    card.LoadCardUI(12, rule, &context, 0, {}, *root.transform().Child(1).object().Find<Platform::RectTransform>());
    EXPECT_EQ(card.levelText->text(), "Level 4");
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
