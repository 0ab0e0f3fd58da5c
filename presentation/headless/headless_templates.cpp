#include "presentation/headless/headless_templates.h"

#include "presentation/headless/battle_interface.h"
#include "presentation/headless/battle_presentation.h"
#include "presentation/headless/clan_social.h"
#include "presentation/headless/collection.h"
#include "presentation/headless/interface_toolkit.h"
#include "presentation/headless/main_menu.h"
#include "presentation/headless/playfield_click_surface.h"
#include "presentation/headless/shop.h"
#include "presentation/headless/tutorial.h"
#include "ui/toolkit/button_limiter.h"
#include "ui/toolkit/popup_handler.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Toolkit::Node;

// A child carrying one stand-in.
template <class T>
Node Holding(std::string name) {
    return std::move(Node(std::move(name)).With<T>());
}

// A popup handler that shows its screen's panel (the child "Panel") by activating it.
void PanelHandler(Platform::GameObject& screen) {
    screen.Add<PopupHandler>().disableType = UIDisableType::GameObjectDeactivate;
}

}  // namespace

Toolkit::Node HeadlessMainMenuTree(bool infoPopupStandIn) {
    Node menu = Node("MainMenuUI").With<HeadlessMainMenuUI>().Children(
        Holding<HeadlessBattleScreenUI>("BattleScreenUI").Bind(&MainMenuUI::battleScreen).Children(
            Holding<HeadlessReplayUI>("ReplayUI").Bind(&BattleScreenUI::replayPopup)),
        Holding<HeadlessChestPopupUI>("ChestPopupUI").Bind(&MainMenuUI::chestPopupUI),
        Holding<HeadlessUnlockChestPopup>("UnlockChestPopup").Bind(&MainMenuUI::unlockChestPopup),
        Holding<HeadlessCraftingUI>("CraftingUI").Bind(&MainMenuUI::craftingUI),
        Holding<HeadlessDeckBuildingUI>("DeckBuildingUI").Bind(&MainMenuUI::deckBuilder).Children(
            Holding<HeadlessDeckBuildingSpellTabUI>("DeckBuildingSpellTabUI").Bind(&DeckBuildingUI::spellTabUI),
            Holding<HeadlessDeckBuildingWarriorTabUI>("DeckBuildingWarriorTabUI").Bind(&DeckBuildingUI::warriorTabUI)),
        Holding<HeadlessInfoPanelUI>("InfoPanelUI").Bind(&MainMenuUI::infoPanel),
        Holding<HeadlessTierUI>("TierUI").Bind(&MainMenuUI::tierUI),
        Holding<HeadlessRuneSelectionUI>("RuneSelectionUI").Bind(&MainMenuUI::runeSelectionUI)
            .Template(PanelHandler).Bind(&RuneSelectionUI::popupHandler).Children(
                Node("Panel").Bind(&PopupHandler::disabler),
                Holding<HeadlessRuneInfoUI>("RuneInfoUI").Bind(&RuneSelectionUI::runeInfoPopup)),
        Holding<HeadlessChallengesUI>("ChallengesUI").Bind(&MainMenuUI::challengeUI),
        Holding<HeadlessClanUI>("ClanUI").Bind(&MainMenuUI::clanScreen).Children(
            Holding<HeadlessClanHubUI>("ClanHubUI").Bind(&ClanUI::clanHub).Children(
                Holding<HeadlessClanReplayPopupUI>("ClanReplayPopupUI").Bind(&ClanHubUI::replayPopup)),
            Holding<HeadlessBrowseClansUI>("BrowseClansUI").Bind(&ClanUI::clanBrowser),
            Holding<HeadlessClanInfoUI>("ClanInfoUI").Bind(&ClanUI::clanInfo)),
        Holding<HeadlessVictoryRewardUI>("VictoryRewardUI").Active(false).Bind(&MainMenuUI::victoryRewardUI),
        Holding<HeadlessLoadingUI>("LoadingUI"),
        Holding<HeadlessLoginUI>("LoginUI").Children(Node("LoginPanel").Active(false).Bind(&LoginUI::disabler)),
        Holding<HeadlessNewsUI>("NewsUI"),
        Holding<HeadlessOptionsUI>("OptionsUI"),
        Holding<HeadlessGPGSUI>("GPGSUI"),
        Holding<HeadlessLeaderboardUI>("LeaderboardUI").Template(PanelHandler).Bind(&LeaderboardUI::disabler)
            .Children(Node("Panel").Bind(&PopupHandler::disabler)),
        Holding<HeadlessHeaderStatAnimationUI>("HeaderStatAnimationUI"),
        Holding<HeadlessCardReleasePopup>("CardReleasePopup"),
        Holding<HeadlessAssociateDeviceUI>("AssociateDeviceUI"),
        Holding<HeadlessNotEnoughGemsPopup>("NotEnoughGemsPopup"),
        Holding<HeadlessShopUI>("ShopUI"),
        // A button that starts a server request, switched off while one is pending.
        Node("ServerButton").With<Platform::Button>().With<ButtonLimiter>(),
        Node("SpriteManager").Template([](Platform::GameObject& o) { BuildSpriteManager(o); }));
    if (infoPopupStandIn) menu.Children(Holding<HeadlessInfoPopupUI>("InfoPopupUI"));
    return menu;
}

Platform::Prefab HeadlessMainMenuTemplate(bool infoPopupStandIn) {
    return Toolkit::PrefabOf(HeadlessMainMenuTree(infoPopupStandIn));
}

Platform::Prefab HeadlessGameplayTemplate() {
    Platform::Prefab tree = Toolkit::PrefabOf(Node("GameplayUI").With<HeadlessGameplayUI>().Children(
        Node("InGame").Active(false).Bind(&GameplayUI::inGameDisabler),
        Holding<HeadlessPlayerConnectNotificationUI>("PlayerConnectNotificationUI"),
        Holding<HeadlessReplayControlUI>("ReplayControlUI"),
        Holding<HeadlessTrainerControlUI>("TrainerControlUI")));
    // The playfield's click surface lies under the in-game object: over the whole screen while a
    // battle is bound.
    return [tree](Platform::GameObject& root) {
        tree(root);
        auto& gameplay = *root.Find<HeadlessGameplayUI>();
        AddPlayfieldClickSurface(*gameplay.inGameDisabler, gameplay);
    };
}

Platform::Prefab HeadlessTutorialTemplate() {
    return Toolkit::PrefabOf(Node("TutorialUI").With<HeadlessTutorialUI>().Children(
        Node("ClickBlock").Active(false).Bind(&TutorialUI::clickBlock)));
}

Platform::Prefab HeadlessPresentationServices() {
    return Toolkit::PrefabOf(Node("PresentationServices").With<HeadlessAudioManager>().With<HeadlessKingdomLoader>());
}

}  // namespace Quarrystone::Drovn::Game
