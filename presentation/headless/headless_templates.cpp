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
#include "platform/text/localization.h"
#include "rules/names.h"
#include "ui/toolkit/button_limiter.h"
#include "ui/toolkit/popup_handler.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Toolkit::Node;

// The stand-ins' places on the pages' 1080 x 1920 canvas.
constexpr struct {
    // Applies to every node made by Target, whatever icon, shield or chest it stands for.
    glm::vec2 targetSize{100, 100};
    glm::vec2 victoryPointsAt{0, 700}, victoryPointsSize{300, 80};
} N;

// A child carrying one stand-in.
template <class T>
Node Holding(std::string name) {
    // T is the concrete headless class, while the bindings further down name members of the
    // interface it derives from, such as BattleScreenUI::chests.
    return Node(std::move(name)).With<T>();
}

// A screen's stand-in in its slot: built on the root the menu's assembly makes (a node named ""
// keeps the slot's name).
ScreenTemplate Screen(Node node) { return {Toolkit::PrefabOf(std::move(node))}; }

// A popup handler that shows its screen's panel (the child "Panel") by activating it.
void PanelHandler(Platform::GameObject& screen) {
    screen.Add<PopupHandler>().disableType = UIDisableType::GameObjectDeactivate;
}

// A rectangle of the pages' 1080 x 1920 canvas that a reward flies to.
Node Target(std::string name, glm::vec2 at) {
    // The position is measured from the centre of the parent, so on a canvas 1080 wide x runs from
    // -540 to 540 and {-380, 300} lies left of the middle.
    return Node(std::move(name)).Anchor(Toolkit::Anchor::Center).At(at).Size(N.targetSize);
}

// The battle page with the targets of the victory reward animation: the rune counter's icon,
// the champion chest's shield and four chest slots, on a canvas of its own.
Node BattlePageStandIn() {
    Node slots("Chests");
    slots.Stretch();
    // The slots are 270 apart and centred on the page: x is -405, -135, 135 and 405. All four bind
    // to the same chests member, in slot order, while chestParent and chestUI belong to the
    // HeadlessChestUnlockUI of their own slot.
    for (int slot = 0; slot < 4; ++slot)
        slots.Children(Target("Slot" + std::to_string(slot), {-405.0f + 270.0f * slot, -520})
                           .With<HeadlessChestUnlockUI>()
                           .Bind(&BattleScreenUI::chests)
                           .Children(Node("ChestParent").Stretch().Bind(&ChestUnlockUI::chestParent).Children(
                                         Target("Chest", {0, 0}).Bind(&ChestUnlockUI::chestUI))));
    // The label for the victory points has to exist for its binding, but its colour has alpha 0,
    // so it stays invisible. The replay list is a child here because replayPopup is a member of
    // the battle screen.
    return Holding<HeadlessBattleScreenUI>("")
               .Stretch()
               .Canvas(Platform::RenderMode::ScreenSpaceOverlay, 0)
               .Scaler({1080, 1920}, 1)
               .Children(Holding<HeadlessReplayUI>("ReplayUI").Bind(&BattleScreenUI::replayPopup),
                                   Node("VictoryPoints").Anchor(Toolkit::Anchor::Center).At(N.victoryPointsAt).Size(N.victoryPointsSize)
                                       .Text("").Color({1, 1, 1, 0}).Bind(&BattleScreenUI::victoryPointAmtLabel),
                                   Target("RunePointIcon", {380, 700}).Bind(&BattleScreenUI::runePointIcon),
                                   Target("ChampionChestShield", {-380, 300}).Bind(&BattleScreenUI::championChestShield),
                                   std::move(slots));
}

// The challenges page's progress track with the targets of the animation.
Node ChallengeProgressStandIn() {
    // Bound to a member of ChallengesUI, so this node has to sit under the challenges page, where
    // HeadlessMenuScreens puts it. Icon and Shield are at {0, 0} in their parents and therefore
    // share their centres, 300 to the right and 300 to the left of the middle.
    return Holding<HeadlessChallengeProgressUI>("ChallengeProgressUI")
               .Stretch()
               .Canvas(Platform::RenderMode::ScreenSpaceOverlay, 0)
               .Scaler({1080, 1920}, 1)
               .Bind(&ChallengesUI::challengeProgressUI)
               .Children(Target("RunePoints", {300, 500}).Bind(&ChallengeProgressUI::runePointsUI).Children(
                                       Target("Icon", {0, 0}).Bind(&ChallengeProgressUI::runePointsIcon)),
                                   Target("ChampionChestProgress", {-300, 500})
                                       .Bind(&ChallengeProgressUI::championChestProgressUI)
                                       .Children(Target("Shield", {0, 0}).Bind(&ChallengeProgressUI::championChestShield)));
}

}  // namespace

Toolkit::Node HeadlessMainMenuRoot() {
    // The card names are gathered inside the SpriteManager's template step because CardFaceNames
    // needs the engine, which is reached through the game object being built.
    return Node("MainMenuUI").With<HeadlessMainMenuUI>().Children(
        // A button that starts a server request, switched off while one is pending.
        Node("ServerButton").With<Platform::Button>().With<ButtonLimiter>(),
        Node("SpriteManager").Template([](Platform::GameObject& o) { BuildSpriteManager(o, {.cardNames = CardFaceNames(o.engine())}); }));
}

// A slot that is not assigned here keeps what a default MenuScreens holds; that is the case for
// infoPopup when infoPopupStandIn is false.
MenuScreens HeadlessMenuScreens(bool infoPopupStandIn) {
    MenuScreens s;
    s.battleScreen = Screen(BattlePageStandIn());
    s.chestPopup = Screen(Holding<HeadlessChestPopupUI>(""));
    s.unlockChestPopup = Screen(Holding<HeadlessUnlockChestPopup>(""));
    s.crafting = Screen(Holding<HeadlessCraftingUI>(""));
    // The tabs are children of the deck builder so that it reaches them through spellTabUI and
    // warriorTabUI, and calls to them are logged under their own names.
    s.deckBuilding = Screen(Holding<HeadlessDeckBuildingUI>("").Children(
        Holding<HeadlessDeckBuildingSpellTabUI>("DeckBuildingSpellTabUI").Bind(&DeckBuildingUI::spellTabUI),
        Holding<HeadlessDeckBuildingWarriorTabUI>("DeckBuildingWarriorTabUI").Bind(&DeckBuildingUI::warriorTabUI)));
    s.infoPanel = Screen(Holding<HeadlessInfoPanelUI>(""));
    s.tiers = Screen(Holding<HeadlessTierUI>(""));
    // Two bindings work together: the screen's own node, which PanelHandler gives a PopupHandler,
    // is bound as popupHandler, and the Panel child is bound as that handler's disabler. This
    // panel is not switched off at the start, unlike those of the arrival popups further down.
    s.runeSelection = Screen(Holding<HeadlessRuneSelectionUI>("")
        .Template(PanelHandler).Bind(&RuneSelectionUI::popupHandler).Children(
            Node("Panel").Bind(&PopupHandler::disabler),
            Holding<HeadlessRuneInfoUI>("RuneInfoUI").Bind(&RuneSelectionUI::runeInfoPopup)));
    s.challenges = Screen(Holding<HeadlessChallengesUI>("").Children(ChallengeProgressStandIn()));
    // The nesting follows the classes that own the references: the hub, browser and information
    // pages are members of ClanUI, but replayPopup is a member of ClanHubUI, so its node belongs
    // under the hub.
    s.clan = Screen(Holding<HeadlessClanUI>("").Children(
        Holding<HeadlessClanHubUI>("ClanHubUI").Bind(&ClanUI::clanHub).Children(
            Holding<HeadlessClanReplayPopupUI>("ClanReplayPopupUI").Bind(&ClanHubUI::replayPopup)),
        Holding<HeadlessBrowseClansUI>("BrowseClansUI").Bind(&ClanUI::clanBrowser),
        Holding<HeadlessClanInfoUI>("ClanInfoUI").Bind(&ClanUI::clanInfo)));
    // Here the screen's own node starts inactive, not just a panel within it.
    s.victoryReward = Screen(Holding<HeadlessVictoryRewardUI>("").Active(false));
    s.loading = Screen(Holding<HeadlessLoadingUI>(""));
    s.login = Screen(Holding<HeadlessLoginUI>("").Children(Node("LoginPanel").Active(false).Bind(&LoginUI::disabler)));
    s.news = Screen(Holding<HeadlessNewsUI>(""));
    s.options = Screen(Holding<HeadlessOptionsUI>(""));
    s.gamesService = Screen(Holding<HeadlessGPGSUI>(""));
    s.leaderboard = Screen(Holding<HeadlessLeaderboardUI>("").Template(PanelHandler).Bind(&LeaderboardUI::disabler)
        .Children(Node("Panel").Bind(&PopupHandler::disabler)));
    s.headerStats = Screen(Holding<HeadlessHeaderStatAnimationUI>(""));
    s.cardRelease = Screen(Holding<HeadlessCardReleasePopup>(""));
    s.associateDevice = Screen(Holding<HeadlessAssociateDeviceUI>(""));
    s.notEnoughGems = Screen(Holding<HeadlessNotEnoughGemsPopup>(""));
    s.shop = Screen(Holding<HeadlessShopUI>(""));
    s.levelUp = Screen(Holding<HeadlessLevelUpUI>(""));
    s.championChest = Screen(Holding<HeadlessChampionChestUI>(""));
    s.playerProfile = Screen(Holding<HeadlessPlayerProfileUI>(""));
    if (infoPopupStandIn) s.infoPopup = Screen(Holding<HeadlessInfoPopupUI>(""));
    // The popups the menu's arrival waits for: each shows its panel through its handler.
    s.cardOfTheDay = Screen(Holding<HeadlessCardOfTheDayUI>("").Template(PanelHandler).Bind(&CardOfTheDayUI::disabler)
        .Children(Node("Panel").Active(false).Bind(&PopupHandler::disabler)));
    s.cardOfDayVoting = Screen(Holding<HeadlessCardOfDayVotingUI>("").Template(PanelHandler)
        .Bind(&CardOfDayVotingUI::disabler).Children(Node("Panel").Active(false).Bind(&PopupHandler::disabler)));
    s.seasonReset = Screen(Holding<HeadlessSeasonResetUI>("").Template(PanelHandler).Bind(&SeasonResetUI::disabler)
        .Children(Node("Panel").Active(false).Bind(&PopupHandler::disabler)));
    s.purchaseCoinsForGems = Screen(Holding<HeadlessPurchaseCoinsForGemsPopup>(""));
    s.purchaseCoins = Screen(Holding<HeadlessPurchaseCoinsPopup>(""));
    // The battle page's stand-in holds its own replay list: no replays slot.
    s.optionsDropdown = Screen(Holding<HeadlessOptionsDropdownUI>(""));
    s.credits = Screen(Holding<HeadlessEndCreditsCrawl>(""));
    return s;
}

Platform::Prefab HeadlessMainMenuTemplate(bool infoPopupStandIn) {
    return HeadlessMainMenuTemplate(HeadlessMenuScreens(infoPopupStandIn));
}

Platform::Prefab HeadlessMainMenuTemplate(MenuScreens screens) {
    // The screens are taken by value, so a caller can start from HeadlessMenuScreens, put other
    // screens in some slots and move the result in.
    return MainMenuTemplate(Toolkit::PrefabOf(HeadlessMainMenuRoot()), std::move(screens));
}

Platform::Prefab HeadlessGameplayTemplate() {
    // Made once and copied into the returned function, which can therefore run after this call has
    // ended and more than once.
    Platform::Prefab tree = Toolkit::PrefabOf(Node("GameplayUI").With<HeadlessGameplayUI>().Children(
        Node("InGame").Active(false).Bind(&GameplayUI::inGameDisabler),
        Holding<HeadlessPlayerConnectNotificationUI>("PlayerConnectNotificationUI"),
        Holding<HeadlessReplayControlUI>("ReplayControlUI"),
        Holding<HeadlessTrainerControlUI>("TrainerControlUI")));
    // The playfield's click surface lies under the in-game object: over the whole screen while a
    // battle is bound.
    return [tree](Platform::GameObject& root) {
        // Has to run first: it creates the HeadlessGameplayUI that Find looks for and binds
        // inGameDisabler. Both pointers are dereferenced without a test, so the tree must keep
        // that component and the InGame binding.
        tree(root);
        auto& gameplay = *root.Find<HeadlessGameplayUI>();
        AddPlayfieldClickSurface(*gameplay.inGameDisabler, gameplay);
    };
}

Platform::Prefab HeadlessTutorialTemplate() {
    // Starts inactive, so clicks are not blocked until something activates the object through
    // clickBlock.
    return Toolkit::PrefabOf(Node("TutorialUI").With<HeadlessTutorialUI>().Children(
        Node("ClickBlock").Active(false).Bind(&TutorialUI::clickBlock)));
}

std::vector<std::string> CardFaceNames(Platform::Engine& engine) {
    const Platform::Localization& texts = Platform::Localization::Of(engine);
    std::vector<std::string> names;
    names.reserve(SharedDataDefinitions::Names::CardNames.size());
    // Adds exactly one entry per table name, in table order, so the position in the result matches
    // the position in CardNames. Skipping a card without a text would shift the names of all cards
    // after it.
    for (const std::string_view name : SharedDataDefinitions::Names::CardNames) {
        // The text key is the table name with _Name added, so a card listed as Archer would be
        // looked up as Archer_Name.
        const std::string& text = texts.Get(std::string(name) + "_Name");
        names.emplace_back(text.empty() ? std::string(name) : text);
    }
    return names;
}

Platform::Prefab HeadlessPresentationServices() {
    // Both services share one node, so they are created together when the template runs.
    return Toolkit::PrefabOf(Node("PresentationServices").With<HeadlessAudioManager>().With<HeadlessKingdomLoader>());
}

}  // namespace Quarrystone::Drovn::Game
