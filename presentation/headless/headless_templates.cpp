#include "presentation/headless/headless_templates.h"

#include "presentation/headless/battle_interface.h"
#include "presentation/headless/battle_presentation.h"
#include "presentation/headless/clan_social.h"
#include "presentation/headless/collection.h"
#include "presentation/headless/interface_toolkit.h"
#include "presentation/headless/main_menu.h"
#include "presentation/headless/shop.h"
#include "presentation/headless/tutorial.h"
#include "ui/toolkit/button_limiter.h"
#include "ui/toolkit/popup_handler.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game {

namespace {

template <class T>
T& Child(Platform::GameObject& parent, std::string name) {
    return parent.AddChild(std::move(name)).Add<T>();
}

// A popup handler on `screen` that shows its panel by activating it.
PopupHandler& PanelHandler(Platform::GameObject& screen) {
    auto& handler = screen.Add<PopupHandler>();
    handler.disableType = UIDisableType::GameObjectDeactivate;
    handler.disabler = screen.AddChild("Panel");
    return handler;
}

}  // namespace

Platform::Prefab HeadlessMainMenuTemplate(bool infoPopupStandIn) {
    return [infoPopupStandIn](Platform::GameObject& root) {
        root.SetName("MainMenuUI");
        auto& menu = root.Add<HeadlessMainMenuUI>();

        auto& battleScreen = Child<HeadlessBattleScreenUI>(root, "BattleScreenUI");
        battleScreen.replayPopup = Child<HeadlessReplayUI>(battleScreen.object(), "ReplayUI");
        menu.battleScreen = battleScreen;
        menu.chestPopupUI = Child<HeadlessChestPopupUI>(root, "ChestPopupUI");
        menu.unlockChestPopup = Child<HeadlessUnlockChestPopup>(root, "UnlockChestPopup");
        menu.craftingUI = Child<HeadlessCraftingUI>(root, "CraftingUI");
        auto& deckBuilder = Child<HeadlessDeckBuildingUI>(root, "DeckBuildingUI");
        deckBuilder.spellTabUI = Child<HeadlessDeckBuildingSpellTabUI>(deckBuilder.object(), "DeckBuildingSpellTabUI");
        deckBuilder.warriorTabUI =
            Child<HeadlessDeckBuildingWarriorTabUI>(deckBuilder.object(), "DeckBuildingWarriorTabUI");
        menu.deckBuilder = deckBuilder;
        menu.infoPanel = Child<HeadlessInfoPanelUI>(root, "InfoPanelUI");
        menu.tierUI = Child<HeadlessTierUI>(root, "TierUI");
        auto& runes = Child<HeadlessRuneSelectionUI>(root, "RuneSelectionUI");
        runes.popupHandler = PanelHandler(runes.object());
        runes.runeInfoPopup = Child<HeadlessRuneInfoUI>(runes.object(), "RuneInfoUI");
        menu.runeSelectionUI = runes;
        menu.challengeUI = Child<HeadlessChallengesUI>(root, "ChallengesUI");
        auto& clan = Child<HeadlessClanUI>(root, "ClanUI");
        auto& hub = Child<HeadlessClanHubUI>(clan.object(), "ClanHubUI");
        hub.replayPopup = Child<HeadlessClanReplayPopupUI>(hub.object(), "ClanReplayPopupUI");
        clan.clanHub = hub;
        clan.clanBrowser = Child<HeadlessBrowseClansUI>(clan.object(), "BrowseClansUI");
        clan.clanInfo = Child<HeadlessClanInfoUI>(clan.object(), "ClanInfoUI");
        menu.clanScreen = clan;
        menu.victoryRewardUI = Child<HeadlessVictoryRewardUI>(root, "VictoryRewardUI");

        Child<HeadlessLoadingUI>(root, "LoadingUI");
        auto& login = Child<HeadlessLoginUI>(root, "LoginUI");
        auto& loginPanel = login.object().AddChild("LoginPanel");
        loginPanel.SetActive(false);
        login.disabler = loginPanel;
        Child<HeadlessNewsUI>(root, "NewsUI");
        Child<HeadlessOptionsUI>(root, "OptionsUI");
        Child<HeadlessGPGSUI>(root, "GPGSUI");
        auto& leaderboard = Child<HeadlessLeaderboardUI>(root, "LeaderboardUI");
        leaderboard.disabler = PanelHandler(leaderboard.object());
        Child<HeadlessHeaderStatAnimationUI>(root, "HeaderStatAnimationUI");
        Child<HeadlessCardReleasePopup>(root, "CardReleasePopup");
        Child<HeadlessAssociateDeviceUI>(root, "AssociateDeviceUI");
        Child<HeadlessNotEnoughGemsPopup>(root, "NotEnoughGemsPopup");
        Child<HeadlessShopUI>(root, "ShopUI");
        if (infoPopupStandIn) Child<HeadlessInfoPopupUI>(root, "InfoPopupUI");
        // A button that starts a server request, switched off while one is pending.
        auto& serverButton = root.AddChild("ServerButton");
        serverButton.Add<Platform::Button>();
        serverButton.Add<ButtonLimiter>();
        BuildSpriteManager(root.AddChild("SpriteManager"));
    };
}

Platform::Prefab HeadlessGameplayTemplate() {
    return [](Platform::GameObject& root) {
        root.SetName("GameplayUI");
        root.Add<HeadlessGameplayUI>();
        Child<HeadlessPlayerConnectNotificationUI>(root, "PlayerConnectNotificationUI");
        Child<HeadlessReplayControlUI>(root, "ReplayControlUI");
        Child<HeadlessTrainerControlUI>(root, "TrainerControlUI");
    };
}

Platform::Prefab HeadlessTutorialTemplate() {
    return [](Platform::GameObject& root) {
        root.SetName("TutorialUI");
        auto& tutorial = root.Add<HeadlessTutorialUI>();
        auto& block = root.AddChild("ClickBlock");
        block.SetActive(false);
        tutorial.clickBlock = block;
    };
}

Platform::Prefab HeadlessPresentationServices() {
    return [](Platform::GameObject& root) {
        root.SetName("PresentationServices");
        root.Add<HeadlessAudioManager>();
        root.Add<HeadlessKingdomLoader>();
    };
}

}  // namespace Quarrystone::Drovn::Game
