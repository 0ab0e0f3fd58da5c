// The currency popups in the client's offline menu (the main menu from the kit), on both backends:
// the gem price of missing gold, the gold-for-gems confirmation with and without the gems, the gem
// shortage popup's way to the shop (and what it closes even when the menu refuses to move), and
// the gold pack confirmation.

#include <gtest/gtest.h>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/text/localization.h"
#include "presentation/headless/call_log.h"
#include "presentation/headless/headless_templates.h"
#include "rules/store_rules.h"
#include "ui/collection/runes/rune_templates.h"
#include "ui/menu/battle_screen_template.h"
#include "ui/menu/main_menu_ui.h"
#include "ui/menu/menu_kit.h"
#include "ui/shop/chest_unlock/chest_unlock_template.h"
#include "ui/shop/chest_unlock/unlock_chest_screen.h"
#include "ui/shop/shortage/shortage_popups.h"
#include "ui/shop/shortage/shortage_templates.h"
#include "ui/testing/menu/menu_scene.h"

namespace Quarrystone::Drovn::Game::ScreenTesting {
namespace {

namespace SDD = SharedDataDefinitions;

// None of the three paths has a leading slash, so each matches by its chain of parent names. The
// closing slash lets a test append the name of a child.
constexpr const char* kGems = "MainMenuUI/NotEnoughGemsPopup/Panel/Window/";
constexpr const char* kGold = "MainMenuUI/PurchaseCoinsForGemsPopup/Panel/Window/";
constexpr const char* kPack = "MainMenuUI/PurchaseCoinsPopup/Panel/Window/";

// Rounds each float channel to 0..255, so 0.35 becomes 89 (89.25 rounded), and drops the alpha,
// which a read pixel does not carry either.
Rgb ShortageRgb(Platform::Color c) {
    const auto channel = [](float v) { return static_cast<int>(std::lround(v * 255)); };
    return {channel(c.r), channel(c.g), channel(c.b)};
}

// With 10 gold to the gem and 200 gold owned, a cost of 501 lacks 301 gold and so takes 31 gems. A
// cost at or below the balance (200, 150) gives 0, not a negative count.
TEST(GemsForMissingGold, EachGemBuysItsGoldAndAPartGemCountsWhole) {
    SDD::StoreRule store;
    store.GoldPerGem = 10;
    SDD::PlayerProgress progress;
    progress.Gold = 200;
    struct Row {
        int32_t cost, gems;
    };
    for (const Row& r : {Row{500, 30}, Row{501, 31}, Row{200, 0}, Row{150, 0}, Row{201, 1}}) {
        SCOPED_TRACE(r.cost);
        EXPECT_EQ(store.GemsRequiredForGoldBalance(r.cost, progress), r.gems);
    }
}

class Shortage : public MenuSceneTest {
protected:
    // The base constructor registers the scenes with these entries and boots the menu before the
    // body runs, so the body may already use the game master and the player.
    Shortage()
        : MenuSceneTest(
              [](ClientKit& kit) {
                  PutMainMenu(kit);
                  kit.menuScreens.runeSelection = RuneSelectionScreenTemplate();
                  kit.menuScreens.unlockChestPopup = UnlockChestScreenTemplate();
                  kit.menuScreens.notEnoughGems = NotEnoughGemsScreenTemplate();
                  kit.menuScreens.purchaseCoinsForGems = PurchaseCoinsForGemsScreenTemplate();
                  kit.menuScreens.purchaseCoins = PurchaseCoinsScreenTemplate();
                  // The clan hub's stand-in, whose friendly battle the menu waits for.
                  kit.menuScreens.clan = HeadlessMenuScreens(false).clan;
                  // The shop's stand-in: its colours and its gold purchase.
                  kit.menuScreens.shop = HeadlessMenuScreens(false).shop;
              },
              {.width = 540, .height = 960, .audio = false, .steppedClock = true}) {
        for (int i = 0; i < 400 && !master().pmc->mainMenu; ++i) screen.Step(1, 0.05f);
        // The starting balance for tests that set none of their own. The log is emptied so that
        // calls made while booting do not count in a test.
        progress().Gems = 20;
        CallLog::Of(screen.engine()).Clear();
    }

    // Dereferences the instance without a check, so it may be used only once the scene has booted.
    GameMaster& master() { return *GameMaster::instance(screen.engine()); }
    SDD::PlayerProgress& progress() { return *master().pmc->player->PlayerProgress; }
    MainMenu& mainMenu() { return dynamic_cast<MainMenu&>(menu()); }
    NotEnoughGemsScreen& gems() { return dynamic_cast<NotEnoughGemsScreen&>(*NotEnoughGemsPopup::instance(screen.engine())); }
    PurchaseCoinsForGemsScreen& gold() {
        return dynamic_cast<PurchaseCoinsForGemsScreen&>(*PurchaseCoinsForGemsPopup::instance(screen.engine()));
    }
    PurchaseCoinsScreen& pack() { return dynamic_cast<PurchaseCoinsScreen&>(*PurchaseCoinsPopup::instance(screen.engine())); }
    UnlockChestScreen& unlock() { return dynamic_cast<UnlockChestScreen&>(*menu().unlockChestPopup); }
    // A missing handler counts as not shown, so an EXPECT_FALSE on it also passes when there is no
    // handler at all.
    bool Shows(PopupHandler* handler) { return handler && handler->IsDisplayed(); }
    // Twenty frames of 0.05 s make one second, enough for the pop-in tested below to reach its
    // full size.
    void Settle() { screen.Step(20, 0.05f); }
};

// Each row asks the same price of 20 gems and changes only the balance and whether gems are free.
// Pressing the action must either run the callback and close the confirmation, or leave it open
// with the gem shortage on top.
TEST_P(Shortage, GoldForGemsRunsTheActionOnlyWithTheGemsOrWhenGemsAreFree) {
    struct Row {
        const char* name;
        int32_t gems;
        bool free;
        bool runs;
    };
    // A balance of exactly 20 is the boundary and must be enough. The row with 10 free gems runs
    // the action too, although its price still shows the colour for too few.
    const Row rows[] = {{"too few", 10, false, false}, {"too few, gems free", 10, true, true}, {"enough", 20, false, true},
                        {"more", 25, false, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        progress().Gems = r.gems;
        // The store contents are optional and outlive a row, so rows without free gems must reset
        // what an earlier row put there.
        if (r.free)
            master().pmc->player->StoreContents.emplace().Morvesk = 1;
        else
            master().pmc->player->StoreContents.reset();
        // Counted anew for each row. The callback holds a reference to this local, so the popup
        // must not run it after the row ends.
        int runs = 0;
        gold().ShowPopup(20, [&] { ++runs; }, master().pmc.get());
        Settle();
        EXPECT_EQ(screen.ReadText(std::string(kGold) + "Price/Gems"), "20");
        const ShopUI* shop = ShopUI::instance(screen.engine());
        // The expected colour is the shop's own when there is a shop, and a fixed red otherwise.
        const Platform::Color cant = shop ? shop->cantAffordColor : Platform::Color{1, 0.3f, 0.25f, 1};
        // Compares with the balance alone: free gems let the action run but do not change the
        // colour.
        EXPECT_EQ(gold().gemsText->color == cant, r.gems < 20);
        screen.Click(std::string(kGold) + "Action");
        Settle();
        EXPECT_EQ(runs, r.runs ? 1 : 0);
        EXPECT_EQ(Shows(gold().disabler.get()), !r.runs) << "short of gems it stays under the shortage";
        EXPECT_EQ(Shows(gems().disabler.get()), !r.runs);
        // Only the window backend draws, so the headless run skips the check of what lies on top.
        if (!r.runs && screen.HasPixels()) {
            // The gem shortage is drawn over the gold confirmation.
            EXPECT_TRUE(Near(screen.PixelIn(std::string(kGems) + "Action"), ShortageRgb({0.3f, 0.7f, 0.35f, 1}), 12));
        }
        // Both are closed whatever the row did, so that the next row starts with neither shown. In
        // rows where the action ran, the close reaches popups that are already hidden.
        gems().CloseWindow();
        gold().CloseWindow();
        Settle();
    }
}

// Opens the gold confirmation, the rune selection and the chest popup first and the gem shortage
// last, so one press has to close all four and turn the menu to page 0.
TEST_P(Shortage, TheShopButtonGoesToTheGemsAndClosesWhatLiesUnder) {
    gold().ShowPopup(50, [] {}, master().pmc.get());
    menu().runeSelectionUI->Show(false, {});
    unlock().Show(master().pmc.get(), "Wooden", 1, 0, INT32_MAX, false, false, {}, {}, {});
    gems().ShowPopup(master().pmc.get());
    Settle();
    screen.Click(std::string(kGems) + "Action");
    // Three seconds of frames, longer than Settle, as the menu changes page here besides closing
    // the popups.
    screen.Step(60, 0.05f);
    EXPECT_EQ(mainMenu().currentPage, 0) << "the shop page";
    EXPECT_FALSE(Shows(gems().disabler.get()));
    EXPECT_FALSE(Shows(gold().disabler.get()));
    EXPECT_FALSE(Shows(menu().runeSelectionUI->popupHandler.get()));
    EXPECT_FALSE(Shows(unlock().myCanvas.get()));
}

// The waiting flag makes the menu refuse to change page. Closing the popups must not depend on
// that move, or they would stay open over the old page.
TEST_P(Shortage, AwaitingAFriendlyBattleTheMenuStaysButThePopupsStillClose) {
    // Stops the test here if the clan slot is empty, since the next line dereferences both
    // pointers.
    ASSERT_TRUE(menu().clanScreen && menu().clanScreen->clanHub);
    menu().clanScreen->clanHub->waitingForFriendlyBattle = true;
    // Read before the press, so the test needs no fixed number for the page the menu starts on.
    const int32_t page = mainMenu().currentPage;
    gold().ShowPopup(50, [] {}, master().pmc.get());
    unlock().Show(master().pmc.get(), "Wooden", 1, 0, INT32_MAX, false, false, {}, {}, {});
    gems().ShowPopup(master().pmc.get());
    Settle();
    screen.Click(std::string(kGems) + "Action");
    screen.Step(60, 0.05f);
    EXPECT_EQ(mainMenu().currentPage, page);
    EXPECT_FALSE(Shows(gems().disabler.get()));
    EXPECT_FALSE(Shows(gold().disabler.get()));
    EXPECT_FALSE(Shows(unlock().myCanvas.get()));
}

// The texts are set here so that the expected strings do not depend on the bundled ones. The
// item's name fills {0} of the question, 25000 appears as "25,000" and 1200 as "1,200", and the
// index 1 passed to Show comes back in PurchaseGold(1).
TEST_P(Shortage, TheGoldPackConfirmationShowsThePassedAffordabilityAndBuysOnPurchase) {
    Platform::Localization& texts = Platform::Localization::Of(screen.engine());
    texts.Set("en", "GoldPurchaseConfirm", "Buy {0}?");
    texts.Set("en", "GoldPurchaseConfirmAward", "You get {0} gold");
    texts.Set("en", "GoldStoreItem2_Name", "Gold chest");
    pack().Show(SDD::GoldStoreItemId::GoldStoreItem2, 1200, 25000, 1, false);
    // Read before any frame is stepped, while the container still has its starting scale; after
    // Settle it is 1.
    EXPECT_NEAR(pack().container->transform().localScale().x, 0.1f, 1e-4f) << "it pops in from a tenth";
    Settle();
    ASSERT_TRUE(Shows(pack().disabler.get()));
    EXPECT_EQ(screen.ReadText(std::string(kPack) + "Purchase"), "Buy Gold chest?");
    EXPECT_EQ(screen.ReadText(std::string(kPack) + "Reward"), "You get 25,000 gold");
    EXPECT_EQ(screen.ReadText(std::string(kPack) + "Action/Cost"), "1,200");
    const ShopUI* shop = ShopUI::instance(screen.engine());
    ASSERT_TRUE(shop);
    EXPECT_EQ(pack().goldCostText->color, shop->cantAffordColor) << "the colour the shop passed, whatever the balance";
    EXPECT_NEAR(pack().container->transform().localScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(pack().blackBackground->color.a, 0.75f, 1e-3f);
    // Emptied just before the press, so the exact comparison below also fails on a second
    // purchase.
    CallLog::Of(screen.engine()).Clear();
    screen.Click(std::string(kPack) + "Action");
    Settle();
    EXPECT_FALSE(Shows(pack().disabler.get()));
    EXPECT_EQ(CallLog::Of(screen.engine()).LinesStartingWith("ShopUI."), std::vector<std::string>{"ShopUI.PurchaseGold(1)"});
}

// Runs each TEST_P of the fixture once per backend; the plain TEST of the gem price needs no
// screen and runs once.
INSTANTIATE_TEST_SUITE_P(Backends, Shortage, BothBackends, BackendName);

}  // namespace
}  // namespace Quarrystone::Drovn::Game::ScreenTesting
