// The rune button and the kingdom benefit panel in a real SDL2 window, in a trainer battle whose
// player brings rune 7: the button drawn in its rank's colour with its level marks, a click that
// folds its panel out and a click on its use button that the simulation runs as the rune; the
// kingdom panel folding out on a click and back after its delay.

#include <gtest/gtest.h>

#include "battle/simulation/rune_factory.h"
#include "ui/battle/kingdom_benefit_ui.h"
#include "ui/battle/rune_activation_ui.h"
#include "ui/battle/tests/window/support/trainer_battle_window.h"
#include "ui/battle/rune_hub.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

namespace SDD = SharedDataDefinitions;
using Platform::Testing::Rgb;

class RuneWindowTest : public TrainerBattleWindowTest {
protected:
    RuneWindowTest() : TrainerBattleWindowTest(11, "Drovn rune button", {.runeId = 7, .level = 0}) {}

    void ClickAt(glm::ivec2 at) {
        PushMouseMove(at.x, at.y);
        window->Step(1, 0.05f);
        Click(at.x, at.y);
    }
    size_t RunePlays() const {
        size_t n = 0;
        for (const auto& action : PlayerActions()) n += action.actionType == SDD::ActionType::PlayRune;
        return n;
    }
};

TEST_F(RuneWindowTest, TheButtonIsDrawnWithItsMarksOpensOnAClickAndItsUseButtonPlaysTheRune) {
    ASSERT_TRUE(Start());
    window->Step(3, 0.05f);
    RuneActivationUI& rune = *hud->runes->playerRune;
    ASSERT_TRUE(rune.object().ActiveInHierarchy());
    const Platform::Texture shot = window->Screenshot();
    // The disc beside the icon, in rank one's colour (blue over red and green).
    const glm::ivec2 disc = Centre(*rune.iconBackground->rectTransform());
    const Rgb discPixel = Platform::Testing::PixelAt(shot, disc.x - 28, disc.y);
    const Platform::Color rank = SpriteManager::instance(engine())->runeRankColors[1];
    EXPECT_NEAR(discPixel.r, rank.r * 255, 30) << discPixel;
    EXPECT_NEAR(discPixel.b, rank.b * 255, 30) << discPixel;
    // A level-0 rune: the first mark filled, the second empty.
    const glm::ivec2 first = Centre(Platform::RectOf(*rune.blipCenters[0]));
    const glm::ivec2 second = Centre(Platform::RectOf(*rune.blipCenters[1]));
    const Rgb filled = Platform::Testing::PixelAt(shot, first.x, first.y);
    const Rgb empty = Platform::Testing::PixelAt(shot, second.x, second.y);
    EXPECT_GT(filled.r, 200) << filled;
    EXPECT_GT(filled.g, 200) << filled;
    EXPECT_LT(empty.r, 60) << empty;

    // A click on the disc folds the panel out to its use button.
    const float closedWidth = rune.descriptionContainer->sizeDelta().x;
    ClickAt(disc);
    ASSERT_TRUE(StepUntil([&] { return rune.retractState() == AnimState::Delaying; }, 40));
    EXPECT_GT(rune.descriptionContainer->sizeDelta().x, closedWidth);
    EXPECT_FLOAT_EQ(rune.descriptionContainer->sizeDelta().x, 440.0f);
    window->Step(1, 0.05f);
    const glm::ivec2 use = Centre(Platform::RectOf(*rune.useButton));
    const Rgb usePixel = Platform::Testing::PixelAt(window->Screenshot(), use.x, use.y - 15);
    EXPECT_GT(usePixel.g, usePixel.r + 60) << usePixel;

    // A click on it sends the rune, which the simulation runs; the button flies.
    ASSERT_GE(Mana(), 3.0f);
    ClickAt(use);
    ASSERT_TRUE(StepUntil([&] { return context()->battleServices.runeFactory->runePlayed[0]; }, 60));
    EXPECT_EQ(RunePlays(), 1u);
    EXPECT_FALSE(rune.isOpen());
    EXPECT_TRUE(rune.isActivated);
    EXPECT_TRUE(StepUntil([&] { return rune.activatedShine->ActiveInHierarchy(); }, 40));
}

TEST_F(RuneWindowTest, TheKingdomPanelFoldsOutOnAClickAndBackAfterItsDelay) {
    ASSERT_TRUE(Start());
    KingdomBenefitUI& panel = *hud->runes->playerKingdomBenefit;
    panel.object().SetActive(true);
    hud->runes->InitializeKingdomBenefitUI(0, panel);
    window->Step(2, 0.05f);
    const glm::ivec2 icon = Centre(*panel.benefitIcon->rectTransform());
    // The panel's lower edge, left of the icon: the panel's colour once it is open.
    const glm::ivec2 inside{icon.x - 75, icon.y - 26};
    const Rgb before = Platform::Testing::PixelAt(window->Screenshot(), inside.x, inside.y);
    const glm::vec2 closed = panel.descriptionContainer->sizeDelta();
    ClickAt(icon);
    ASSERT_TRUE(StepUntil([&] { return panel.retractState() == AnimState::Delaying; }, 40));
    EXPECT_FLOAT_EQ(panel.descriptionContainer->sizeDelta().x, 440.0f);
    window->Step(1, 0.05f);
    const Rgb open = Platform::Testing::PixelAt(window->Screenshot(), inside.x, inside.y);
    EXPECT_GT(open.b, open.g) << open << " before " << before;
    // Back by itself after its delay.
    ASSERT_TRUE(StepUntil([&] { return panel.retractState() == AnimState::Begin; },
                          static_cast<int>((panel.autoRetractDelay + 1.0f) / 0.05f)));
    EXPECT_EQ(panel.descriptionContainer->sizeDelta(), closed);
    EXPECT_FLOAT_EQ(panel.descriptionCanvG->alpha, 0.0f);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
