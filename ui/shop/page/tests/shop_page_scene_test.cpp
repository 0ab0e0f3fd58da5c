// The shop page in the offline menu scene on both backends: it takes the menu's first page, its
// six deal tiles, three chest tiles, three gold tiles and the two carousels' places stand drawn
// and clickable; offline it buys nothing. A tile shows its deal in the deal popup, a chest tile
// opens the shop chest popup, their close buttons close them.

#include <gtest/gtest.h>

#include "presentation/headless/call_log.h"
#include "ui/collection/deck/deck_templates.h"
#include "ui/menu/menu_kit.h"
#include "ui/shop/page/shop_page_template.h"
#include "ui/shop/page/shop_screen.h"
#include "ui/testing/menu/menu_scene.h"

namespace Quarrystone::Drovn::Game::ScreenTesting {
namespace {

namespace SDD = SharedDataDefinitions;

class ShopPageScene : public MenuSceneTest {
protected:
    ShopPageScene()
        : MenuSceneTest(
              [](ClientKit& kit) {
                  PutMainMenu(kit);
                  kit.menuScreens.shop = ShopPageScreen([] { return CardTileDescription({}, false); });
              },
              {.width = 540, .height = 960, .audio = false, .steppedClock = true}) {}
    ShopScreen& shop() { return dynamic_cast<ShopScreen&>(*ShopUI::instance(screen.engine())); }
    void ToTheShop() {
        menu().ScrollToShopPage(false);
        screen.Step(90);
    }
    static constexpr const char* kContent = "ShopUI/Scroll/Viewport/Content/";
    std::string At(std::string_view rest) { return std::string(kContent) + std::string(rest); }
};

TEST_P(ShopPageScene, ThePageStandsInTheFirstPageWithItsTilesDrawn) {
    EXPECT_EQ(menu().currentPage, 2);
    ToTheShop();
    ASSERT_EQ(menu().currentPage, 0);
    EXPECT_EQ(ShopUI::instance(screen.engine()), &shop());
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(screen.Find(At("Deals/Deal" + std::to_string(i))).ActiveInHierarchy()) << i;
    for (const char* tile : {"Chests/Chest0", "Chests/Chest2", "Gold/Gold0", "Gold/Gold2", "CarouselA", "CarouselB", "Gems/Gem1"})
        EXPECT_NE(screen.TryFind(At(tile)), nullptr) << tile;
    // The first row and the chests' top lie on the screen, inside the window.
    const Platform::Rect deal = screen.ScreenRect(At("Deals/Deal2"));
    EXPECT_GT(deal.x, 0);
    EXPECT_LT(deal.x + deal.width, static_cast<float>(screen.Size().x));
    EXPECT_GT(deal.y, 0);
    if (screen.HasPixels()) {
        const Rgb tile = screen.PixelIn(At("Deals/Deal0"), {0.03f, 0.03f});
        const Rgb page = screen.PixelIn("ShopUI/Background", {0.01f, 0.5f});
        EXPECT_NE(tile, page) << "the deal tile is drawn over the page";
        EXPECT_NEAR(tile.r, shop().normalDealColor.r * 255, 12);
        EXPECT_NEAR(tile.b, shop().normalDealColor.b * 255, 12);
    }
    // Offline nothing is bought.
    shop().PurchaseChest(0);
    shop().PurchaseGold(0);
    EXPECT_TRUE(CallLog::Of(screen.engine()).LinesStartingWith("NotEnoughGemsPopup").empty());
}

TEST_P(ShopPageScene, ATileOpensTheDealPopupAndAChestTileTheChestPopup) {
    ToTheShop();
    SDD::StoreContents contents;
    SDD::DailyDeal dust;
    dust.DealType = SDD::DailyDealType::Dust;
    dust.PurchaseType = SDD::PurchaseType::Gems;
    dust.Price = 1200;
    dust.Quantity = 7;
    contents.DailyDeals = std::vector<SDD::DailyDeal>(6, dust);
    shop().shopContents = contents;   // offline the page keeps its placeholders: the deals a test hands it
    screen.Click(At("Deals/Deal3"));
    ASSERT_TRUE(shop().buyCardPopup->IsDisplayed());
    EXPECT_EQ(shop().nowShowing, 3);
    screen.Step(30);
    EXPECT_EQ(screen.ReadText("ShopUI/DealPopup/Panel/Window/Card/Cost/Price"), "1,200\xEF\xBF\xBC");
    EXPECT_EQ(screen.ReadText("ShopUI/DealPopup/Panel/Window/Card/Quantity"), "x7");
    screen.Click("ShopUI/DealPopup/Panel/Window/Buy");
    EXPECT_TRUE(shop().buyCardPopup->IsDisplayed()) << "offline the buy button sends nothing";
    screen.Click("ShopUI/DealPopup/Panel/Window/Close");
    EXPECT_FALSE(shop().buyCardPopup->IsDisplayed());

    // The chests lie below the first screen: the section scroll (the in-app link's) brings them up.
    shop().ScrollToChests();
    screen.Step(40);
    screen.Click(At("Chests/Chest1"));
    ShopChestPopup& popup = *shop().chestPopup;
    ASSERT_TRUE(popup.disabler->IsDisplayed());
    EXPECT_EQ(popup.index, 1);
    screen.Step(40);
    EXPECT_FALSE(screen.ReadText("ShopUI/ShopChestPopup/Panel/Window/Name").empty());
    if (screen.HasPixels()) { EXPECT_NE(screen.PixelIn("ShopUI/ShopChestPopup/Panel/Window/Buy"), screen.PixelIn("ShopUI/ShopChestPopup/Panel/Window", {0.05f, 0.5f})); }
    screen.Click("ShopUI/ShopChestPopup/Panel/Window/Close");
    EXPECT_FALSE(popup.disabler->IsDisplayed());
}

INSTANTIATE_TEST_SUITE_P(Backends, ShopPageScene, BothBackends, BackendName);

}  // namespace
}  // namespace Quarrystone::Drovn::Game::ScreenTesting
