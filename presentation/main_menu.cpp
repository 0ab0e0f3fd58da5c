#include "presentation/main_menu.h"

#include <string>

namespace Quarrystone::Drovn::Game {

Platform::Routine LoadingUI::GameGatesClosing() {
    co_await Platform::WaitSeconds(1.5f);
    EndGameGatesClosing();
}

namespace {

// Builds one slot's screen on its own root and hands its interface to the menu's member (none
// for a screen reached by its class-wide instance).
template <class I = Platform::Component>
void BuildScreen(Platform::GameObject& menuRoot, MainMenuUI* menu, const ScreenTemplate& screen, const char* name,
                 Platform::Ref<I> MainMenuUI::*member = nullptr) {
    if (!screen) return;
    Platform::GameObject* root = nullptr;
    if (screen.place == ScreenTemplate::Place::BesideMenu) {
        root = &menuRoot.engine().Instantiate(screen.make, menuRoot.transform().parent());
        root->SetName(name);
    } else {
        root = &menuRoot.AddChild(name);
        screen.make(*root);
    }
    if (!member || !menu) return;
    if (I* found = root->Find<I>())
        menu->*member = *found;
    else
        menuRoot.engine().log().Error(std::string("The main menu's screen ") + name + " has no interface of its slot at its root");
}

}  // namespace

Platform::Prefab MainMenuTemplate(Platform::Prefab menuTemplate, MenuScreens screens) {
    return [menuTemplate = std::move(menuTemplate), s = std::move(screens)](Platform::GameObject& root) {
        if (menuTemplate) menuTemplate(root);
        MainMenuUI* menu = root.Find<MainMenuUI>();
        if (!menu) root.engine().log().Error("The main menu's template puts no MainMenuUI at its root");
        BuildScreen(root, menu, s.battleScreen, "BattleScreenUI", &MainMenuUI::battleScreen);
        BuildScreen(root, menu, s.chestPopup, "ChestPopupUI", &MainMenuUI::chestPopupUI);
        BuildScreen(root, menu, s.unlockChestPopup, "UnlockChestPopup", &MainMenuUI::unlockChestPopup);
        BuildScreen(root, menu, s.crafting, "CraftingUI", &MainMenuUI::craftingUI);
        BuildScreen(root, menu, s.deckBuilding, "DeckBuildingUI", &MainMenuUI::deckBuilder);
        BuildScreen(root, menu, s.infoPanel, "InfoPanelUI", &MainMenuUI::infoPanel);
        BuildScreen(root, menu, s.tiers, "TierUI", &MainMenuUI::tierUI);
        BuildScreen(root, menu, s.runeSelection, "RuneSelectionUI", &MainMenuUI::runeSelectionUI);
        BuildScreen(root, menu, s.challenges, "ChallengesUI", &MainMenuUI::challengeUI);
        BuildScreen(root, menu, s.clan, "ClanUI", &MainMenuUI::clanScreen);
        BuildScreen(root, menu, s.victoryReward, "VictoryRewardUI", &MainMenuUI::victoryRewardUI);
        BuildScreen(root, menu, s.loading, "LoadingUI");
        BuildScreen(root, menu, s.login, "LoginUI");
        BuildScreen(root, menu, s.news, "NewsUI");
        BuildScreen(root, menu, s.options, "OptionsUI");
        BuildScreen(root, menu, s.gamesService, "GPGSUI");
        BuildScreen(root, menu, s.leaderboard, "LeaderboardUI");
        BuildScreen(root, menu, s.headerStats, "HeaderStatAnimationUI");
        BuildScreen(root, menu, s.cardRelease, "CardReleasePopup");
        BuildScreen(root, menu, s.associateDevice, "AssociateDeviceUI");
        BuildScreen(root, menu, s.notEnoughGems, "NotEnoughGemsPopup");
        BuildScreen(root, menu, s.shop, "ShopUI");
        BuildScreen(root, menu, s.infoPopup, "InfoPopupUI");
    };
}

}  // namespace Quarrystone::Drovn::Game
