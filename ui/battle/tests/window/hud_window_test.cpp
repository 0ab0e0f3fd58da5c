// The battle display in a real SDL2 window, in a trainer battle: the hand and the troop buttons
// drawn in placeholder art where the template puts them, and a mouse click on a troop button and
// a mouse drag of a hand card onto the field, and a finger's tap on a card then on the field, all
// through SDL's event queue, reaching the simulation as the player's game actions; the surrender
// menu giving the battle up.

#include <gtest/gtest.h>

#include "rules/names.h"
#include "ui/battle/card_ui.h"
#include "ui/battle/hand_cards.h"
#include "ui/battle/spawn_unit_button.h"
#include "ui/battle/tests/window/support/trainer_battle_window.h"
#include "ui/toolkit/tests/support/table_sprite_rules.h"
#include "ui/toolkit/expanding_menu.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

namespace SDD = SharedDataDefinitions;
using Platform::Testing::Rgb;

class HudWindowTest : public TrainerBattleWindowTest {
protected:
    HudWindowTest() : TrainerBattleWindowTest(7, "Drovn battle display") {
        // The client's card faces, drawn for cards the rules know.
        withSprites = true;
        SpriteManager::SetRules(engine(), std::make_shared<TableSpriteRules>());
    }

};

TEST_F(HudWindowTest, TheHandAndTheTroopButtonsAreDrawnAndTakeTheMouse) {
    ASSERT_TRUE(Start());
    window->Step(3, 0.05f);
    // Placeholder art: the hand cards are amber (dimmed to grey-amber while unaffordable), the
    // troop buttons green.
    const Platform::Texture shot = window->Screenshot();
    const glm::ivec2 button = Centre(*hud->units->spawnButtons[0]->object().Find<Platform::RectTransform>());
    const Rgb buttonPixel = Platform::Testing::PixelAt(shot, button.x, button.y + 20);
    EXPECT_GT(buttonPixel.g, buttonPixel.r) << buttonPixel;
    const glm::ivec2 card = Centre(*hud->hand->cardDisplays[0]->uiTrans);
    const Rgb cardPixel = Platform::Testing::PixelAt(shot, card.x, card.y + 40);
    EXPECT_GT(cardPixel.r, cardPixel.b) << cardPixel;
    // Each face names its card (the texts have none of their own here: the card's name) beside
    // its cost, and so does each troop's.
    for (const auto& display : hud->hand->cardDisplays) {
        const std::string name(SDD::Names::CardNames[static_cast<size_t>(display->cardId)]);
        EXPECT_EQ(display->cardArt->sprite, "cards/" + name + "/-1");
        EXPECT_EQ(display->titleText->text(), name);
        EXPECT_EQ(display->manaCostText->text(), std::to_string(display->GetManaCost()));
    }
    for (const auto& troop : hud->units->spawnButtons)
        EXPECT_EQ(troop->portrait->sprite, "cards/" + std::string(SDD::Names::CardNames[static_cast<size_t>(troop->unitId)]) + "/-1");

    // A click on troop button 2 deploys slot 2's troop.
    SpawnUnitButton& spawn = *hud->units->spawnButtons[2];
    ASSERT_TRUE(StepUntil([&] { return Mana() >= static_cast<float>(spawn.manaCost); }, 2000));
    window->Step(1, 0.05f);
    const glm::ivec2 at = Centre(*spawn.object().Find<Platform::RectTransform>());
    PushMouseMove(at.x, at.y);
    window->Step(1, 0.05f);
    Click(at.x, at.y);
    ASSERT_TRUE(StepUntil([&] { return !PlayerActions().empty(); }, 60));
    EXPECT_EQ(PlayerActions()[0].actionNumber, spawn.unitId);

    // A drag of hand card 1 onto the own half plays it there.
    CardUI& dragged = *hud->hand->cardDisplays[1];
    const int32_t cardId = dragged.cardId;
    ASSERT_TRUE(StepUntil([&] { return Mana() >= static_cast<float>(dragged.GetManaCost()); }, 3000));
    const glm::ivec2 from = Centre(*dragged.uiTrans);
    const glm::vec3 target = camera->WorldToScreenPoint({2.0f, 0.0f, -58.0f});
    const glm::ivec2 to{static_cast<int>(target.x), static_cast<int>(target.y - CardUI::DragRaise)};
    PushMouseMove(from.x, from.y);
    window->Step(1, 0.05f);
    PushMouse(true, from.x, from.y);
    window->Step(1, 0.05f);
    for (int i = 1; i <= 8; ++i) {
        PushMouseMove(from.x + (to.x - from.x) * i / 8, from.y + (to.y - from.y) * i / 8);
        window->Step(1, 0.05f);
    }
    PushMouse(false, to.x, to.y);
    window->Step(1, 0.05f);
    ASSERT_TRUE(StepUntil([&] { return PlayerActions().size() >= 2; }, 60));
    EXPECT_EQ(PlayerActions()[1].actionNumber, cardId);
}

TEST_F(HudWindowTest, AFingersTapOnACardThenOnTheFieldPlaysItThere) {
    ASSERT_TRUE(Start());
    CardUI& card = *hud->hand->cardDisplays[2];
    const int32_t cardId = card.cardId;
    ASSERT_TRUE(StepUntil([&] { return Mana() >= static_cast<float>(card.GetManaCost()); }, 3000));
    screen.TouchDown(77, Centre(*card.uiTrans));
    screen.TouchUp(77);
    EXPECT_EQ(hud->hand->DisplayedCardIndex, 2);
    window->Step(10, 0.05f);   // the staging animation
    ASSERT_TRUE(card.isStaged);
    // The staged card's title shows once, above the card, clear of the name its face carries.
    EXPECT_EQ(card.titleText->color.a, 1.0f);
    const Platform::Rect title = screen.ScreenRect(card.titleText->object());
    const Platform::Rect face = screen.ScreenRect(card.uiTrans->object());
    EXPECT_GE(title.y, face.y + face.height - 1) << "above the card's top edge";
    EXPECT_LE(title.y + title.height, static_cast<float>(H));
    const glm::vec3 field = camera->WorldToScreenPoint({-4.0f, 0.0f, -55.0f});
    screen.TouchDown(77, {static_cast<int>(field.x), static_cast<int>(field.y)});
    screen.TouchUp(77);
    ASSERT_TRUE(StepUntil([&] { return !PlayerActions().empty(); }, 60));
    EXPECT_EQ(PlayerActions()[0].actionNumber, cardId);
}

// The surrender menu on the right: shown, since the bundled rules offer surrender; not
// interactable in a trainer battle, whose coordinator disables it, and dimmed then; where it is
// enabled, its button
// opens the menu and the menu's Surrender button gives the battle up.
TEST_F(HudWindowTest, TheSurrenderButtonOpensItsMenuWhoseButtonGivesTheBattleUp) {
    ASSERT_TRUE(Start());
    window->Step(2, 0.05f);
    ASSERT_TRUE(hud->surrenderButton && hud->surrenderButton->ActiveInHierarchy());
    const Platform::Rect button = screen.ScreenRect("InGame/Surrender");
    EXPECT_GE(button.x, W / 2.0f);
    EXPECT_LE(button.x + button.width, static_cast<float>(W));
    EXPECT_LE(button.y + button.height, static_cast<float>(H));
    EXPECT_GE(button.y, H * 0.55f) << "on the right, above the middle";
    // Disabled, it looks disabled: dimmed over the field, its grey only once enabled.
    const Rgb dimmed = screen.PixelIn("InGame/Surrender", {0.1f, 0.1f});
    EXPECT_FALSE(Platform::Testing::Near(dimmed, {89, 89, 107}, 12)) << dimmed;
    ExpandingMenuUI& menu = *hud->surrenderButton->Find<ExpandingMenuUI>();
    screen.Click("InGame/Surrender");
    window->Step(5, 0.05f);
    EXPECT_EQ(menu.retractState(), ExpandingMenuUI::AnimState::Begin) << "the trainer disabled it";

    hud->EnableSurrenderButton();
    window->Step(1, 0.05f);
    const Rgb grey = screen.PixelIn("InGame/Surrender", {0.1f, 0.1f});
    EXPECT_TRUE(Platform::Testing::Near(grey, {89, 89, 107}, 12)) << grey;
    screen.Click("InGame/Surrender");
    ASSERT_TRUE(StepUntil([&] { return menu.retractState() == ExpandingMenuUI::AnimState::Delaying; }, 60));
    window->Step(1, 0.05f);
    const Rgb red = screen.PixelIn("Surrender/Container/Contents/Confirm", {0.1f, 0.5f});
    EXPECT_GT(red.r, 150) << red;
    EXPECT_LT(red.g, 100) << red;
    screen.Click("Surrender/Container/Contents/Confirm");
    ASSERT_TRUE(StepUntil([&] { return context()->score.gameComplete; }, 100));
    ASSERT_FALSE(PlayerActions().empty());
    EXPECT_EQ(PlayerActions().back().actionType, SDD::ActionType::Surrender);
    EXPECT_EQ(context()->score.winner, SDD::WinningPlayer::Player1);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
