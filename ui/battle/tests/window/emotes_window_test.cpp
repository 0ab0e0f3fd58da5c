// The battle display's emotes, the opponent's plays and the building strip in a real SDL2 window,
// in a trainer battle: a click on the emote button opens the picker and a click on an emote draws
// its bubble (through SDL's event queue); the opponent's spell and unit cards drawn in their
// areas; a fallen tower's marker read back empty; and on the end-of-battle screen the emote
// button drawn over the screen by its layer.

#include <gtest/gtest.h>

#include "battle/units/components/unit_life.h"
#include "battle/units/unit.h"
#include "lockstep/simulation/lockstep_simulation.h"
#include "ui/battle/building_state_ui.h"
#include "ui/battle/emote_ui.h"
#include "ui/battle/opponent_card_ui.h"
#include "ui/battle/tests/opponent_card_timeline.h"
#include "ui/battle/tests/window/support/trainer_battle_window.h"
#include "ui/battle/emote_staging.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

using Platform::Testing::Rgb;

class EmotesWindowTest : public TrainerBattleWindowTest {
protected:
    EmotesWindowTest() : TrainerBattleWindowTest(13, "Drovn emotes") {}

    // Start with a registry of emotes in place before the display is bound.
    bool StartWithEmotes() {
        window->Boot(3);
        if (!trainer) return false;
        BuildSpriteManager(engine().CreateObject("Sprites"));
        hud = engine().Instantiate(GameplayTemplate()).Find<GameplayHud>();
        host->gameplay = *hud;
        return StepUntil([&] { return context() && context()->score.gameRunning; }, 800);
    }
    Rgb Pixel(glm::ivec2 at) { return Platform::Testing::PixelAt(window->Screenshot(), at.x, at.y); }
    glm::ivec2 CentreOf(const Platform::RectTransform& rect) { return Centre(rect); }
};

TEST_F(EmotesWindowTest, AClickOpensThePickerAndAClickOnAnEmoteDrawsItsBubble) {
    ASSERT_TRUE(StartWithEmotes());
    ASSERT_FALSE(hud->emotes->emoteButtons.empty());
    const glm::ivec2 open = CentreOf(*hud->emotes->loadEmotesButton);
    PushMouseMove(open.x, open.y);
    window->Step(1, 0.05f);
    Click(open.x, open.y);
    ASSERT_TRUE(hud->emotes->emoteButtonGrid->ActiveSelf());
    window->Step(8, 0.05f);   // the panel rises and fades in
    const Platform::RectTransform& button = *hud->emotes->emoteButtons[2]->object().Find<Platform::RectTransform>();
    const glm::ivec2 at = CentreOf(button);
    // The picker's cells: the light button face in the rim around the picture (canvas units 49 to
    // 55 from the centre, at half scale in this window).
    const Rgb face = Pixel({at.x - 26, at.y});
    EXPECT_GT(face.r, 200) << face;
    EXPECT_GT(face.g, 200) << face;
    PushMouseMove(at.x, at.y);
    window->Step(1, 0.05f);
    Click(at.x, at.y);
    ASSERT_EQ(hud->emotes->selfActiveEmotes.size(), 1u);
    EXPECT_FALSE(hud->emotes->emoteButtonGrid->ActiveSelf());
    window->Step(4, 0.05f);
    const Emote& bubble = *hud->emotes->selfActiveEmotes.front();
    const Rgb drawn = Pixel(CentreOf(*bubble.rectTrans) + glm::ivec2(30, 0));
    EXPECT_GT(drawn.r, 180) << drawn;
    EXPECT_GT(drawn.b, 180) << drawn;   // the white bubble over the green field
}

TEST_F(EmotesWindowTest, TheOpponentsCardsAreDrawnInTheirAreasAndAFallenTowersMarkerEmpties) {
    ASSERT_TRUE(StartWithEmotes());
    const auto& deck = *context()->playerProfiles[1]->ActiveDeck;
    hud->opponentPlays->ShowOpponentCardPlayed(deck.SpellCards->front().CardId);
    hud->opponentPlays->ShowOpponentUnitPlayed((*deck.TroopCards)[1].CardId, 1, 1);
    window->Step(12, 0.05f);   // both have slid in
    const Rgb card = Pixel(CentreOf(*hud->opponentPlays->opponentCardContainer) + glm::ivec2(0, 20));
    EXPECT_GT(card.r, card.g + 60) << card;
    const Rgb unit = Pixel(CentreOf(*hud->opponentPlays->opponentSpawnDisplayUI->unitCardPositions[1]) + glm::ivec2(0, 15));
    EXPECT_GT(unit.r, unit.g + 60) << unit;
    EXPECT_GT(unit.b, unit.g) << unit;

    BuildingStateUI& strip = *hud->buildingStateUI;
    Platform::Image& marker = *strip.playerTowerBlips[1];
    const glm::ivec2 blip = CentreOf(*marker.object().Find<Platform::RectTransform>());
    const Rgb full = Pixel(blip);
    EXPECT_GT(full.b, full.r + 80) << full;
    Unit& tower = *context()->battlefield.foreTowerUnits[0];
    tower.unitLife->TakeUnresistableDamage(tower, tower.unitLife->currentLife());
    window->Step(2, 0.05f);
    EXPECT_EQ(marker.fillAmount(), 0.0f);
    window->Step(30, 0.05f);   // the shake and the orbs are done
    const Rgb empty = Pixel(blip);
    EXPECT_LT(empty.b, full.b - 80) << empty;
}

TEST_F(EmotesWindowTest, AnOpponentsCardShownAgainIsDrawnAndMovesAsAFreshCopyAndGoesFromThePicture) {
    ASSERT_TRUE(StartWithEmotes());
    // Only the test's plays: the computer opponent stopped.
    if (trainer->GetBot()) context()->lockstepSimulation->RemovePostFrameObserver(*trainer->GetBot());
    const auto& spells = *context()->playerProfiles[1]->ActiveDeck->SpellCards;
    ASSERT_GE(spells.size(), 2u);
    const glm::ivec2 at = CentreOf(*hud->opponentPlays->opponentCardContainer) + glm::ivec2(0, 20);
    const Rgb field = Pixel(at);
    const auto step = [&] { window->Step(1, 0.05f); };
    const Platform::Ref<OpponentCardUI> first = ExpectPlayLooksFresh(engine(), *hud, spells[0].CardId, step, "A");
    window->Step(1, 0.05f);
    const Rgb afterA = Pixel(at);
    EXPECT_NEAR(afterA.r, field.r, 6) << afterA;
    EXPECT_NEAR(afterA.g, field.g, 6) << afterA;

    // B alone, on the card A had: drawn as the first card was, faded halfway at 2.75 s, then gone.
    hud->opponentPlays->ShowOpponentCardPlayed(spells[1].CardId);
    ASSERT_EQ(OpponentCardsOnScreen(engine()), 1u);
    EXPECT_TRUE(first->Showing()) << "the card A had";
    window->Step(12, 0.05f);
    const Rgb card = Pixel(at);
    EXPECT_GT(card.r, card.g + 60) << card;
    window->Step(43, 0.05f);
    const Rgb half = Pixel(at);
    EXPECT_NEAR(half.r, (card.r + field.r) / 2, 25) << half;
    EXPECT_NEAR(half.g, (card.g + field.g) / 2, 25) << half;
    window->Step(8, 0.05f);
    const Rgb gone = Pixel(at);
    EXPECT_FALSE(first->Showing());
    EXPECT_NEAR(gone.r, field.r, 6) << gone;
    EXPECT_NEAR(gone.g, field.g, 6) << gone;
    // And A again on it, as a fresh copy.
    ExpectPlayLooksFresh(engine(), *hud, spells[0].CardId, step, "A again");
}

TEST_F(EmotesWindowTest, OnTheEndScreenTheEmoteButtonIsDrawnOverTheScreen) {
    ASSERT_TRUE(StartWithEmotes());
    hud->EndGame(context(), true, 30.0f, nullptr);
    window->Step(60, 0.05f);   // the screen's sequence has drawn its backdrop
    ASSERT_TRUE(hud->emotes->EmotesOnEndScreen());
    const glm::ivec2 at = CentreOf(*hud->emotes->loadEmotesButton);
    const Rgb drawn = Pixel(at);
    // The amber button, not the screen's backdrop (the container lies below it in the hierarchy).
    EXPECT_GT(drawn.r, 200) << drawn;
    EXPECT_GT(drawn.g, 150) << drawn;
    EXPECT_LT(drawn.b, 110) << drawn;
    // The click reaches it through its own canvas: the load button rises, then the picker opens.
    PushMouseMove(at.x, at.y);
    window->Step(1, 0.05f);
    Click(at.x, at.y);
    window->Step(6, 0.05f);
    EXPECT_TRUE(hud->emotes->emoteButtonGrid->ActiveSelf());
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
