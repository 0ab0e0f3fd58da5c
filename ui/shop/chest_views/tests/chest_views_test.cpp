// The shared chest views in the menu scene, on both backends: the chest art's grey state, a
// possible card's quantity, chance and press by card type, and the guaranteed contents panel's
// counts, its hidden block and its slide in and out with and without a slide target.

#include <gtest/gtest.h>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "ui/shop/chest_views/chest_views.h"
#include "ui/shop/chest_views/chest_views_template.h"
#include "ui/testing/menu/menu_scene.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game::ScreenTesting {
namespace {

namespace SDD = SharedDataDefinitions;
using Toolkit::Node;

constexpr float kFrame = 0.02f;
// A common troop of the bundled rules.
constexpr int32_t kTroop = 52;

class ChestViews : public MenuSceneTest {
protected:
    ChestViews()
        : MenuSceneTest([](ClientKit& kit) { kit.menuScreens.infoPanel = OpenedInfoPanelScreen(); },
                        {.width = 540, .height = 960, .audio = false, .steppedClock = true}) {}

    GameMaster& master() { return *GameMaster::instance(screen.engine()); }
    SDD::MetaRuleset& Rules() { return *master().MetaRuleset; }
    // On a canvas of its own over the menu's screens, under "MainMenuUI/Views".
    template <class T>
    T& Place(Node node) {
        Platform::GameObject& made = Toolkit::Build(menu().object(), std::move(Node("Views").Stretch()
            .Canvas(Platform::RenderMode::ScreenSpaceOverlay, 90).Children(std::move(node))));
        screen.Step(1, kFrame);
        return *made.FindInChildren<T>(true);
    }
    void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += kFrame) screen.Step(1, kFrame);
    }
};

TEST_P(ChestViews, OnlyTheClosedPictureTurnsGreyAndTheGreyOnlyPartsComeBack) {
    ChestUI& chest = Place<ChestUI>(std::move(Node("Chest").Anchor(Toolkit::Anchor::Center).Size({200, 200}).With<ChestUI>().Children(
        Node("Closed").Stretch().Image().Bind(&ChestUI::imageClosed), Node("Open").Stretch().Image().Active(false).Bind(&ChestUI::imageOpen),
        Node("Count").Size({40, 40}).Image().Bind(&ChestUI::disableWhenGray))));
    const std::string grey = SpriteManager::instance(screen.engine())->grayscaleMat;
    chest.SetGrayscale(true);
    EXPECT_TRUE(chest.isGray());
    EXPECT_EQ(chest.imageClosed->material, grey);
    EXPECT_EQ(chest.imageOpen->material, "");
    EXPECT_FALSE(chest.disableWhenGray[0]->ActiveSelf());
    chest.SetGrayscale(false);
    EXPECT_FALSE(chest.isGray());
    EXPECT_EQ(chest.imageClosed->material, "");
    EXPECT_TRUE(chest.disableWhenGray[0]->ActiveSelf());
    chest.ShowChestOpen();
    EXPECT_TRUE(chest.imageOpen->object().ActiveSelf());
    EXPECT_FALSE(chest.imageClosed->object().ActiveSelf());
    EXPECT_EQ(chest.GetImage(), chest.imageClosed.get());
}

TEST_P(ChestViews, APossibleCardShowsItsCountAndChanceAndOnlyAPlayableOnePresses) {
    ChestPopupCard& card = Place<ChestPopupCard>(ChestPopupCardDescription("Bonus"));
    const std::string path = "MainMenuUI/Views/Bonus";
    const struct {
        int32_t quantity, chance;
        SDD::CardType type;
        const char* chanceText;
        bool pressable;
    } rows[] = {{3, 100, SDD::CardType::Troop, "Guaranteed", true}, {1, 35, SDD::CardType::Universal, "35%", false}};
    auto* rule = const_cast<SDD::MetaCardRule*>(Rules().GetCardRule(kTroop));
    ASSERT_NE(rule, nullptr);
    for (const auto& r : rows) {
        rule->CardType = r.type;
        card.Initialize(kTroop, r.quantity, r.chance);
        EXPECT_EQ(screen.ReadText(path + "/Content/Quantity"), "x" + std::to_string(r.quantity));
        EXPECT_EQ(screen.ReadText(path + "/Content/Chance"), r.chanceText);
        EXPECT_EQ(card.button->interactable, r.pressable);
    }
    // A card without a rule keeps what it showed.
    card.Initialize(9999, 7, 50);
    EXPECT_EQ(card.cardId, 9999);
    EXPECT_EQ(screen.ReadText(path + "/Content/Quantity"), "x1");
    card.SetEmpty();
    EXPECT_FALSE(screen.Find(path + "/Content").ActiveSelf());

    rule->CardType = SDD::CardType::Troop;
    master().pmc->player->GetCardById(kTroop, true)->Level = 4;
    card.Initialize(kTroop, 2, 100);
    screen.Click(path);
    auto& panel = dynamic_cast<OpenedInfoPanel&>(*menu().infoPanel);
    ASSERT_EQ(panel.opened.size(), 1u);
    EXPECT_EQ(panel.opened[0].first.CardId, kTroop);
    EXPECT_EQ(panel.opened[0].first.Level, 4);
}

TEST_P(ChestViews, TheInfoPanelCountsTheChestHidesAnEmptyBlockAndSlidesInAndOut) {
    ChestInfoPanelUI& panel = Place<ChestInfoPanelUI>(ChestInfoPanelDescription("Info"));
    const SDD::ChestContentsRarityRule* chest = Rules().GetChestById(1);
    ASSERT_NE(chest, nullptr);
    // No slide target: shown and hidden at once (the bubble scales away first).
    panel.OnInfoButtonPress(Rules(), 1, 0, true);
    EXPECT_TRUE(panel.object().ActiveSelf());
    EXPECT_EQ(panel.cardGuaranteeLabel->text(), std::to_string(chest->CardCountForTier(0)));
    panel.OnInfoButtonPress(Rules(), 1, 0, false);
    Run(ChestInfoPanelUI::kBubbleSeconds + 0.1f);
    EXPECT_FALSE(panel.object().ActiveSelf());

    // A chest of no rarity shares: the guaranteed block hides.
    SDD::ChestContentsRarityRule bare;
    bare.ChestId = 77;
    bare.CardCountBase = 4;
    Rules().ChestRewardRuleset->ChestRewardsV2->push_back(bare);
    panel.OnInfoButtonPress(Rules(), 77, 0, true);
    EXPECT_EQ(panel.cardGuaranteeLabel->text(), "4");
    EXPECT_FALSE(panel.guaranteeContainer->object().ActiveSelf());
    panel.Disable();

    // With a slide target: shown once the slide ends, the bubble scaled in; back down on the next press.
    Platform::GameObject& target = Toolkit::Build(menu().object(), Node("Target").Anchor(Toolkit::Anchor::Center).At({0, 40}).Size({10, 10}));
    panel.tweenTarget = *target.Find<Platform::RectTransform>();
    panel.Initialize();
    panel.OnInfoButtonPress(Rules(), 1, 0, true);
    EXPECT_FALSE(panel.object().ActiveSelf());
    Run(ChestInfoPanelUI::kSlideSeconds + ChestInfoPanelUI::kBubbleSeconds + 0.1f);
    EXPECT_TRUE(panel.object().ActiveSelf());
    EXPECT_FLOAT_EQ(panel.tweenTarget->anchoredPosition().y, 40 + panel.tweenDisplacement);
    EXPECT_FLOAT_EQ(panel.infoDialogueRect->transform().localScale().x, 1.0f);
    panel.OnInfoButtonPress(Rules(), 1, 0, true);
    Run(ChestInfoPanelUI::kSlideSeconds + 0.1f);
    EXPECT_FALSE(panel.object().ActiveSelf());
    EXPECT_FLOAT_EQ(panel.tweenTarget->anchoredPosition().y, 40);
    panel.Disable();
    EXPECT_FLOAT_EQ(panel.tweenTarget->anchoredPosition().y, 40);
}

INSTANTIATE_TEST_SUITE_P(Backends, ChestViews, BothBackends, BackendName);

}  // namespace
}  // namespace Quarrystone::Drovn::Game::ScreenTesting
