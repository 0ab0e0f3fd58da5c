// The opponent's spell and unit cards kept from play to play, in a real trainer battle, headless:
// a kept card shown again shows and moves as a fresh copy of the template shown in the same frame
// (texts, colours, art, frames, alpha, place), whatever it showed before; more plays at once than
// there are kept cards all show, and what is kept is the most that were on screen at once.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "battle/simulation/card_factory.h"
#include "battle/simulation/card_stat.h"
#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/tests/support/battle_setup_support.h"
#include "coordinators/game/tests/support/local_battle_fixture.h"
#include "lockstep/simulation/lockstep_simulation.h"
#include "platform/assets/assets.h"
#include "platform/ui/ui_system.h"
#include "presentation/headless/headless_templates.h"
#include "ui/battle/gameplay_hud.h"
#include "ui/battle/gameplay_template.h"
#include "ui/battle/opponent_card_ui.h"
#include "ui/battle/tests/opponent_card_timeline.h"
#include "ui/toolkit/chest_ui.h"
#include "ui/toolkit/sprite_manager.h"
#include "ui/toolkit/tests/support/table_sprite_rules.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

namespace SDD = SharedDataDefinitions;

class OpponentCardsTest : public LocalBattleTest {
protected:
    void SetUp() override { TrainerGameCoordinator::SetupTrainerFight(engine(), BundledProfiles()[0], 0); }

    // The trainer battle with the real display and card art from the sprite registry (the
    // opponent's second spell a universal card, its first with a material); the computer opponent
    // is stopped, so that only the test's plays show.
    bool Start() {
        rules = std::make_shared<TableSpriteRules>();
        SpriteManager::SetRules(engine(), rules);
        eng.Boot(TrainerScene);
        if (!trainer) return false;
        BuildSpriteManager(engine().CreateObject("Sprites"), {.cardNames = CardFaceNames(engine())});
        Platform::UiSystem::Of(engine()).SetScreen({1080.0f, 1920.0f});
        hud = engine().Instantiate(GameplayTemplate()).Find<GameplayHud>();
        host.gameplay = *hud;
        if (!eng.StepUntil([this] { return context() && context()->score.gameRunning; }, 200)) return false;
        if (trainer->GetBot()) context()->lockstepSimulation->RemovePostFrameObserver(*trainer->GetBot());
        const auto& spells = *OpponentDeck().SpellCards;
        if (spells.size() < 3) return false;
        for (const SDD::PublicCard& card : spells) rules->cards[card.CardId].battleRarity = 1;
        rules->cards[spells[1].CardId] = {.battleRarity = 4, .universal = true};
        SpriteManager::instance(engine())->cardMaterials.push_back({spells[0].CardId, "UI/OpponentsFirstSpellMaterial"});
        return true;
    }
    std::shared_ptr<TableSpriteRules> rules;
    GameSimulationContext* context() { return trainer ? trainer->gameSimulationContext.get() : nullptr; }
    const SDD::PublicDeck& OpponentDeck() { return *context()->playerProfiles[1]->ActiveDeck; }
    std::function<void()> Stepper() {
        return [this] { eng.Step(); };
    }
    // The unit cards in a slot, by path (kept ones switched off included).
    std::vector<OpponentUnitCardUI*> UnitCards(size_t slot) {
        std::vector<OpponentUnitCardUI*> cards;
        const std::string path = "OpponentSpawnDisplay/Slot" + std::to_string(slot) + "/OpponentUnitCard";
        for (Platform::GameObject* o : ScreenTesting::FindAllByPath(engine(), path))
            if (auto* card = o->Find<OpponentUnitCardUI>()) cards.push_back(card);
        return cards;
    }

    GameplayHud* hud = nullptr;
};

// The art of every card either deck holds (the hand's and the opponent's plays) is made as the
// display is set up, so that the frame that first shows one of them makes no picture.
TEST_F(OpponentCardsTest, BothDecksArtIsMadeAsTheDisplayIsSetUp) {
    ASSERT_TRUE(Start());
    Platform::PlaceholderAssets& assets = Platform::PlaceholderAssets::Of(engine());
    const SpriteManager& sprites = *SpriteManager::instance(engine());
    size_t checked = 0;
    for (const auto& profile : context()->playerProfiles)
        for (const auto* cards : {&profile->ActiveDeck->TroopCards, &profile->ActiveDeck->SpellCards})
            for (const SDD::PublicCard& card : **cards) {
                ASSERT_LT(static_cast<size_t>(card.CardId), sprites.cardSprites.size());
                const std::string& art = sprites.cardSprites[static_cast<size_t>(card.CardId)];
                const size_t before = assets.CachedCount();
                EXPECT_TRUE(assets.Load(art)) << art;
                EXPECT_EQ(assets.CachedCount(), before) << art << " was made only when asked for";
                ++checked;
            }
    EXPECT_GE(checked, 8u);
}

TEST_F(OpponentCardsTest, ACardShownAgainShowsAndMovesAsAFreshCopyWhateverItShowedBefore) {
    ASSERT_TRUE(Start());
    const auto& spells = *OpponentDeck().SpellCards;
    ASSERT_GE(spells.size(), 2u);
    // A has a material, B is a universal card (its own frame, no border), C is plain.
    const int32_t a = spells[0].CardId, b = spells[1].CardId, c = spells[2].CardId;
    // Not one of the opponent's spells: a fresh copy keeps the template's level and art for it.
    const int32_t other = (*OpponentDeck().TroopCards)[0].CardId;
    // A re-costed A shows a yellow level: the next cards must not keep it.
    const SDD::CardRule* rule = context()->ruleset->GetCardRule(a);
    ASSERT_NE(rule, nullptr);
    context()->battleServices.cardFactory->GetCardStat(1, a)->manaCost = rule->ManaCost + 2;

    const size_t kept = OpponentCardsByPath(engine()).size();
    EXPECT_EQ(kept, OpponentPlays::opponentCardsKept) << "made at the set-up";
    for (OpponentCardUI* card : OpponentCardsByPath(engine())) EXPECT_FALSE(card->object().ActiveSelf());

    const Platform::Ref<OpponentCardUI> first = ExpectPlayLooksFresh(engine(), *hud, a, Stepper(), "A, first");
    const OpponentCardLook shownA = [&] {
        hud->opponentPlays->ShowOpponentCardPlayed(a);
        return LookOf(engine(), first);
    }();
    EXPECT_FALSE(shownA.level.empty());
    EXPECT_EQ(shownA.levelColor, BoostedLevelColor);
    EXPECT_EQ(shownA.artMaterial, "UI/OpponentsFirstSpellMaterial");
    EXPECT_EQ(shownA.cost, std::to_string(rule->ManaCost + 2));
    eng.Step(70);
    ASSERT_EQ(OpponentCardsOnScreen(engine()), 0u);

    OpponentCardLook lookB, lookC, lookX;
    const auto b1 = ExpectPlayLooksFresh(engine(), *hud, b, Stepper(), "B after A", &lookB);
    EXPECT_EQ(b1.get(), first.get()) << "the card A showed is shown again";
    EXPECT_FALSE(lookB.borderEnabled);
    EXPECT_FALSE(lookB.ulmog.empty()) << "the universal card's frame";
    EXPECT_NE(lookB.art, shownA.art);
    const auto c1 = ExpectPlayLooksFresh(engine(), *hud, c, Stepper(), "C after the universal B", &lookC);
    EXPECT_EQ(c1.get(), first.get());
    EXPECT_TRUE(lookC.borderEnabled);
    EXPECT_TRUE(lookC.ulmog.empty());
    EXPECT_EQ(lookC.artMaterial, "");
    const auto x = ExpectPlayLooksFresh(engine(), *hud, other, Stepper(), "a card not in the deck after C", &lookX);
    EXPECT_EQ(x.get(), first.get());
    EXPECT_NE(lookX.art, lookC.art) << "the template's art, not C's";
    EXPECT_NE(lookX.level, lookC.level);
    const auto a2 = ExpectPlayLooksFresh(engine(), *hud, a, Stepper(), "A again");
    EXPECT_EQ(a2.get(), first.get());
    EXPECT_EQ(OpponentCardsByPath(engine()).size(), kept) << "no card made past the kept ones";
}

TEST_F(OpponentCardsTest, ACardOfTheDayFrameGoesWithTheCardThatHadIt) {
    ASSERT_TRUE(Start());
    SpriteManager* sprites = SpriteManager::instance(engine());
    ASSERT_NE(sprites, nullptr);
    ASSERT_TRUE(sprites->cardOfTheDayBorderPrefab);
    const auto& spells = *OpponentDeck().SpellCards;
    const int32_t a = spells[0].CardId, b = spells[1].CardId;
    sprites->debugCardOfDay = a;   // A's art gets the card-of-the-day frame
    hud->opponentPlays->ShowOpponentCardPlayed(a);
    Platform::Ref<OpponentCardUI> card;
    for (OpponentCardUI* c : OpponentCardsByPath(engine()))
        if (c->Showing()) card = *c;
    ASSERT_TRUE(card);
    eng.Step();
    EXPECT_EQ(LookOf(engine(), card).frames, 1u);
    eng.Step(70);
    sprites->debugCardOfDay = -1;
    const auto again = ExpectPlayLooksFresh(engine(), *hud, b, Stepper(), "B after a card of the day");
    EXPECT_EQ(again.get(), card.get());
    // A card not among the opponent's spells sets no art (its frames are not looked at either).
    sprites->debugCardOfDay = a;
    hud->opponentPlays->ShowOpponentCardPlayed(a);
    eng.Step(70);
    sprites->debugCardOfDay = -1;
    const int32_t notASpell = (*OpponentDeck().TroopCards)[0].CardId;
    const auto plain = ExpectPlayLooksFresh(engine(), *hud, notASpell, Stepper(), "a card not in the deck after one of the day");
    EXPECT_EQ(plain.get(), card.get());
}

TEST_F(OpponentCardsTest, MorePlaysAtOnceThanKeptCardsAllShowAndTheKeptOnesGrowOnlyToThePeak) {
    ASSERT_TRUE(Start());
    const int32_t spell = OpponentDeck().SpellCards->front().CardId;
    const size_t peak = OpponentPlays::opponentCardsKept + 2;
    for (size_t i = 0; i < peak; ++i) hud->opponentPlays->ShowOpponentCardPlayed(spell);
    EXPECT_EQ(OpponentCardsOnScreen(engine()), peak);
    std::set<OpponentCardUI*> made;
    for (OpponentCardUI* card : OpponentCardsByPath(engine())) {
        made.insert(card);
        EXPECT_TRUE(card->Showing());
    }
    EXPECT_EQ(made.size(), peak);
    eng.Step(10);
    EXPECT_EQ(OpponentCardsOnScreen(engine()), peak);
    eng.Step(60);
    EXPECT_EQ(OpponentCardsOnScreen(engine()), 0u);

    // Again as many, then fewer, then more than were ever on screen at once.
    for (size_t i = 0; i < peak; ++i) hud->opponentPlays->ShowOpponentCardPlayed(spell);
    EXPECT_EQ(OpponentCardsOnScreen(engine()), peak);
    std::set<OpponentCardUI*> reused;
    for (OpponentCardUI* card : OpponentCardsByPath(engine())) reused.insert(card);
    EXPECT_EQ(reused, made) << "the same cards, none made";
    eng.Step(70);
    hud->opponentPlays->ShowOpponentCardPlayed(spell);
    hud->opponentPlays->ShowOpponentCardPlayed(spell);
    EXPECT_EQ(OpponentCardsByPath(engine()).size(), peak);
    eng.Step(5);
    for (size_t i = 0; i < peak; ++i) hud->opponentPlays->ShowOpponentCardPlayed(spell);
    EXPECT_EQ(OpponentCardsOnScreen(engine()), peak + 2);
    EXPECT_EQ(OpponentCardsByPath(engine()).size(), peak + 2);
    // The newest is drawn over the others.
    const auto cards = OpponentCardsByPath(engine());
    OpponentCardUI* newest = nullptr;
    for (OpponentCardUI* card : cards)
        if (card->transform().SiblingIndex() + 1 == card->transform().parent()->ChildCount()) newest = card;
    ASSERT_NE(newest, nullptr);
    EXPECT_EQ(newest->canvasGroup->alpha, 1.0f);
    EXPECT_GT(newest->transform().localPosition().y, 0.0f) << "just begun its slide";
}

TEST_F(OpponentCardsTest, ACardSwitchedOffWithItsAreaGoesAndStaysOffWhenTheAreaReturns) {
    ASSERT_TRUE(Start());
    const int32_t spell = OpponentDeck().SpellCards->front().CardId;
    hud->opponentPlays->ShowOpponentCardPlayed(spell);
    eng.Step(5);
    ASSERT_EQ(OpponentCardsOnScreen(engine()), 1u);
    Platform::GameObject& area = hud->opponentPlays->opponentCardContainer->object();
    area.SetActive(false);
    eng.Step();
    area.SetActive(true);
    eng.Step();
    EXPECT_EQ(OpponentCardsOnScreen(engine()), 0u);
    for (OpponentCardUI* card : OpponentCardsByPath(engine())) EXPECT_FALSE(card->Showing());
    // And it is shown again, from the start, at the next play.
    const auto again = ExpectPlayLooksFresh(engine(), *hud, spell, Stepper(), "after the area came back");
    EXPECT_TRUE(again);
}

// ----- unit cards -----

TEST_F(OpponentCardsTest, AUnitCardShownAgainInItsSlotEntersAsItsFirstShowingDid) {
    ASSERT_TRUE(Start());
    const auto& troops = *OpponentDeck().TroopCards;
    OpponentSpawnDisplayUI& display = *hud->opponentPlays->opponentSpawnDisplayUI;
    EXPECT_EQ(UnitCards(1).size(), OpponentSpawnDisplayUI::cardsKeptPerSlot) << "made at the set-up";
    struct UnitLook {
        std::string level;
        Platform::Color levelColor;
        std::string icon;
        float alpha;
        glm::vec2 at;
        AnimState state;
        bool operator==(const UnitLook&) const = default;
    };
    const auto look = [](const OpponentUnitCardUI& card) {
        return UnitLook{card.cardLevel->text(), card.cardLevel->color, card.cardIcon->sprite, card.canvasGroup->alpha,
                        card.object().Find<Platform::RectTransform>()->anchoredPosition(), card.state};
    };
    // The first showing of troop 1 in slot 1, its entry frame by frame.
    const auto entry = [&](int32_t troop) {
        hud->opponentPlays->ShowOpponentUnitPlayed(troops[static_cast<size_t>(troop)].CardId, 1, 1);
        std::vector<UnitLook> frames;
        const Platform::Ref<OpponentUnitCardUI> card = display.activeOpponentUIs[1];
        for (int i = 0; i < 12 && card; ++i) {
            frames.push_back(look(*card));
            eng.Step();
        }
        return std::pair{card, frames};
    };
    const auto [first, firstEntry] = entry(1);
    ASSERT_TRUE(first);
    EXPECT_EQ(firstEntry.front().alpha, 0.0f);
    EXPECT_EQ(firstEntry.front().at.y, display.startingYOffset);
    EXPECT_EQ(firstEntry.back().state, AnimState::Delaying);
    // A second deployment in the slot within the delay: the other kept card; the first fades.
    const auto [second, secondEntry] = entry(0);
    EXPECT_NE(second.get(), first.get());
    EXPECT_EQ(first->state, AnimState::Exiting);
    EXPECT_NE(secondEntry.front().icon, firstEntry.front().icon);
    eng.Step(10);
    EXPECT_TRUE(first->Free());
    // The third: the first card again, entering exactly as it did the first time.
    const auto [third, thirdEntry] = entry(1);
    EXPECT_EQ(third.get(), first.get());
    EXPECT_EQ(thirdEntry, firstEntry);
    EXPECT_EQ(second->state, AnimState::Exiting);
    EXPECT_EQ(third->transform().SiblingIndex() + 1, third->transform().parent()->ChildCount()) << "drawn over the fading one";
    // Many more deployments: the slot never holds more than the two.
    for (int i = 0; i < 6; ++i) {
        hud->opponentPlays->ShowOpponentUnitPlayed(troops[1].CardId, 1, 1);
        eng.Step(8);
    }
    EXPECT_EQ(UnitCards(1).size(), OpponentSpawnDisplayUI::cardsKeptPerSlot);
    // Three deployments within one fade: three fading and the newest on screen at once, two
    // more cards, kept from then on.
    for (int i = 0; i < 3; ++i) hud->opponentPlays->ShowOpponentUnitPlayed(troops[1].CardId, 1, 1);
    EXPECT_EQ(UnitCards(1).size(), OpponentSpawnDisplayUI::cardsKeptPerSlot + 2);
    EXPECT_EQ(display.KeptCards(1), OpponentSpawnDisplayUI::cardsKeptPerSlot + 2);
    eng.Step(20);
    for (int i = 0; i < 3; ++i) hud->opponentPlays->ShowOpponentUnitPlayed(troops[1].CardId, 1, 1);
    EXPECT_EQ(UnitCards(1).size(), OpponentSpawnDisplayUI::cardsKeptPerSlot + 2) << "no more than the peak";
    eng.Step(80);
    for (OpponentUnitCardUI* card : UnitCards(1)) EXPECT_TRUE(card->Free());
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
