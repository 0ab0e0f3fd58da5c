/*
 * Assembles the main menu from a template for the menu itself and a kit of optional screens.
 * MainMenuTemplate returns a prefab that first builds the menu on its root and then passes the
 * slots to BuildScreen, which makes a root for the screen, runs its template and stores the
 * interface found there in the menu's member. Screens reached by their class-wide instance come
 * from a table and are not stored. The replay list is bound by hand, because its reference sits on
 * the battle page. A missing interface is logged and the build goes on.
 */
#include "presentation/main_menu.h"

#include <string>
#include <utility>

namespace Quarrystone::Drovn::Game {

// The closing call is virtual, so a screen with gates runs its own ending; the base version only
// sets loadingDelayFinished_.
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
    // An empty slot creates no object and leaves the menu's member as it was.
    if (!screen) return;
    Platform::GameObject* root = nullptr;
    if (screen.place == ScreenTemplate::Place::BesideMenu) {
        // Made under the menu's parent, so switching the menu off does not hide it. The name is
        // set after the template has run, whereas a child of the menu has its name before.
        root = &menuRoot.engine().Instantiate(screen.make, menuRoot.transform().parent());
        root->SetName(name);
    } else {
        root = &menuRoot.AddChild(name);
        screen.make(*root);
    }
    // Without a member there is nothing to bind, and without a menu there is nowhere to store it;
    // the screen has been built in both cases.
    if (!member || !menu) return;
    // On a miss the member is left untouched, so users of these references must be ready for an
    // empty one.
    if (I* found = root->Find<I>())
        menu->*member = *found;
    else
        menuRoot.engine().log().Error(std::string("The main menu's screen ") + name + " has no interface of its slot at its root");
}

// The screens the menu holds no member for (each reached by its class-wide instance), in slot order.
constexpr std::pair<ScreenTemplate MenuScreens::*, const char*> kInstanceScreens[] = {
    {&MenuScreens::loading, "LoadingUI"},
    {&MenuScreens::login, "LoginUI"},
    {&MenuScreens::news, "NewsUI"},
    {&MenuScreens::options, "OptionsUI"},
    {&MenuScreens::gamesService, "GPGSUI"},
    {&MenuScreens::leaderboard, "LeaderboardUI"},
    {&MenuScreens::headerStats, "HeaderStatAnimationUI"},
    {&MenuScreens::cardRelease, "CardReleasePopup"},
    {&MenuScreens::associateDevice, "AssociateDeviceUI"},
    {&MenuScreens::notEnoughGems, "NotEnoughGemsPopup"},
    {&MenuScreens::shop, "ShopUI"},
    {&MenuScreens::infoPopup, "InfoPopupUI"},
    {&MenuScreens::championChest, "ChampionChestUI"},
    {&MenuScreens::purchaseCoinsForGems, "PurchaseCoinsForGemsPopup"},
    {&MenuScreens::purchaseCoins, "PurchaseCoinsPopup"},
    {&MenuScreens::optionsDropdown, "OptionsDropdownUI"},
};

}  // namespace

Platform::Prefab MainMenuTemplate(Platform::Prefab menuTemplate, MenuScreens screens) {
    // The prefab owns its template and kit, so it can outlive the caller's arguments and be
    // instantiated repeatedly.
    return [menuTemplate = std::move(menuTemplate), s = std::move(screens)](Platform::GameObject& root) {
        // Has to run before the lookup below, since it is what puts the MainMenuUI on the root.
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
        BuildScreen(root, menu, s.levelUp, "LevelUpUI", &MainMenuUI::levelUpUI);
        // No member is passed, so BuildScreen stops after building.
        for (const auto& [slot, name] : kInstanceScreens) BuildScreen(root, menu, s.*slot, name);
        BuildScreen(root, menu, s.playerProfile, "PlayerProfileUI", &MainMenuUI::playerProfileUI);
        BuildScreen(root, menu, s.cardOfTheDay, "CardOfTheDayUI", &MainMenuUI::cardOfTheDayUI);
        BuildScreen(root, menu, s.cardOfDayVoting, "CardOfDayVotingUI", &MainMenuUI::cardOfDayVotingUI);
        BuildScreen(root, menu, s.seasonReset, "SeasonResetUI", &MainMenuUI::seasonResetUI);
        BuildScreen(root, menu, s.credits, "EndCreditsCrawl", &MainMenuUI::creditsUI);
        // Always a child of the menu; the slot's place is not read.
        if (s.replays) {
            Platform::GameObject& replays = root.AddChild("ReplayUI");
            s.replays.make(replays);
            ReplayUI* list = replays.Find<ReplayUI>();
            if (!list) root.engine().log().Error("The main menu's screen ReplayUI has no interface of its slot at its root");
            // Needs the battle page built above, so the battleScreen slot must stay ahead of this
            // one. Without that page the list exists but is not bound.
            if (list && menu && menu->battleScreen) menu->battleScreen->replayPopup = *list;
        }
        BuildScreen(root, menu, s.dailyReward, "DailyRewardUI", &MainMenuUI::dailyRewardUI);
        BuildScreen(root, menu, s.launchCarousel, "LaunchCarousel", &MainMenuUI::launchCarousel);
    };
}

}  // namespace Quarrystone::Drovn::Game
