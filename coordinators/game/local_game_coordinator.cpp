/*
 * Runs a battle between two people on one device, from its start to the two end screens.
 * StartBattle draws a seed, InitializeGame builds the context and binds one interface per side,
 * and Reinitialize seeds and deals. Once the kingdoms are loaded, KingdomsLoaded starts the gate
 * routine, which calls the base class's StartBattle after its wait. An empty gameSimulationContext
 * stands for no battle, and the later steps test it before they act. Both command forwarders write
 * to one queue, the context's.
 */
#include "coordinators/game/local_game_coordinator.h"

#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "battle/simulation/card_factory.h"
#include "battle/simulation/deck_dealer.h"
#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/z83_card_implementation.h"
#include "battle/units/projectile_factory.h"
#include "battle/units/unit_factory.h"
#include "coordinators/game/local_battle_host.h"
#include "coordinators/game/local_battles.h"
#include "lockstep/errors.h"

namespace Quarrystone::Drovn::Game {

using SharedDataDefinitions::PlayerBattleRewardPayload;
using SharedDataDefinitions::WinningPlayer;

void LocalGameCoordinator::StartBattle() {
    // A context left from a first call makes a second one do nothing, so the running battle keeps
    // its seed and forwarders.
    if (gameSimulationContext) return;
    if (pmcPlayer0 == nullptr || pmcPlayer1 == nullptr || sceneUIFactory == nullptr || player2UIFactory == nullptr) {
        engine().log().Error("The side-by-side battle's scene lacks its players or interfaces.");
        return;
    }
    sideBySideNetworkManager = SideBySideNetworkMessenger();
    gameSeed = LocalBattles::DrawSeed(engine());
    InitializeGame(sideBySideNetworkManager, gameSeed);
    // InitializeGame reports a failure only through the log and an empty context, so this test is
    // what keeps Reinitialize and the menu changes from going on.
    if (!gameSimulationContext) return;
    Reinitialize();
    for (ILocalPlayerModel* pmc : {pmcPlayer0, pmcPlayer1})
        if (MainMenuUI* menu = pmc->mainMenu()) menu->object().SetActive(false);
}

void LocalGameCoordinator::InitializeGame(Lockstep::Simulation::INetworkMessenger& networkMessenger, uint32_t randomSeed) {
    ILocalBattleHost* host = LocalBattleHost(engine());
    BattleSetup setup = LocalBattles::SceneSetup(*this);
    setup.ruleset = host ? host->BattleRules() : nullptr;
    SharedDataDefinitions::PlayerProfile profile0 = pmcPlayer0->GetPlayerProfile();
    SharedDataDefinitions::PlayerProfile profile1 = pmcPlayer1->GetPlayerProfile();
    // The profile gets the rune now selected in the player's model; without an active deck there
    // is nowhere to put it, and the choice is dropped.
    if (profile0.ActiveDeck) profile0.ActiveDeck->RuneId = pmcPlayer0->selectedRuneId();
    if (profile1.ActiveDeck) profile1.ActiveDeck->RuneId = pmcPlayer1->selectedRuneId();
    setup.playerProfiles = {std::move(profile0), std::move(profile1)};
    setup.networkMessenger = &networkMessenger;
    // One lockstep participant stands for both people, since their actions reach the simulation
    // merged; the two sides are told apart by the forwarders' indices 0 and 1.
    setup.playerCount = 1;
    setup.playerIndex = 0;
    setup.randomSeed = randomSeed;
    try {
        // Thrown inside the try so that a missing ruleset takes the same way out as a failed
        // set-up: logged, context emptied, return.
        if (!setup.ruleset) throw InvalidOperationException("There is no battle ruleset to set up the battle from.");
        gameSimulationContext = SetUpBattle(std::move(setup));
    } catch (const std::exception& error) {
        engine().log().Error(std::string("The side-by-side battle cannot be set up: ") + error.what());
        gameSimulationContext.reset();
        return;
    }
    GameSimulationContext& context = *gameSimulationContext;
    // The queue comes first because both forwarders keep a pointer to it, and it must be the same
    // queue the context's commandQueue names.
    MergedCommandQueue& queue = context.Spawn<MergedCommandQueue>();
    context.commandQueue = &queue;
    player0CommandForwarder = &context.Spawn<LocalCommandForwarder>(context, 0, queue);
    player1CommandForwarder = &context.Spawn<LocalCommandForwarder>(context, 1, queue);
    BindSide(*pmcPlayer0, *sceneUIFactory, *player0CommandForwarder, sceneCameraControls[0].get(), player0GameUI);
    BindSide(*pmcPlayer1, *player2UIFactory, *player1CommandForwarder, sceneCameraControls[1].get(), player1GameUI);
    LoadKingdoms();
}

void LocalGameCoordinator::BindSide(ILocalPlayerModel& pmc, ILocalUIFactory& factory, LocalCommandForwarder& forwarder,
                                    DrovnCameraControl* camera, Platform::Ref<GameplayUI>& slot) {
    MainMenuUI* menu = pmc.mainMenu();
    if (menu != nullptr) menu->object().SetActive(false);
    GameplayUI* ui = factory.FactoryGameUI();
    // The slot is emptied when the factory makes no interface, so it cannot go on naming one from
    // before.
    slot = ui ? Platform::Ref<GameplayUI>(*ui) : Platform::Ref<GameplayUI>();
    if (ui == nullptr) return;
    ui->InitializeGameUI(&forwarder, camera, gameSimulationContext.get());
    if (camera != nullptr) camera->RegisterGameplayUI(ui);
    if (menu != nullptr && menu->victoryRewardUI) {
        menu->victoryRewardUI->Initialize(pmc.player());
        ui->victoryRewardUI = menu->victoryRewardUI;
    }
}

void LocalGameCoordinator::Reinitialize() {
    if (!gameSimulationContext) return;
    GameSimulationContext& context = *gameSimulationContext;
    // Seeding comes before the dealer and the factories, so that whatever they draw from the
    // generator follows from gameSeed.
    context.services.randomSystem->init_genrand(gameSeed);
    context.battleServices.deckDealer->Initialize(context);
    context.services.unitFactory->Initialize(context);
    context.services.projectileFactory->Initialize(context);
    context.battleServices.cardFactory->Initialize(context, std::make_unique<Z83CardImplementation>());
}

void LocalGameCoordinator::OnFrame() {
    try {
        GameCoordinator::OnFrame();
    } catch (const std::exception& error) {
        LocalBattles::FrameFailed(*this, error);
    }
}

void LocalGameCoordinator::KingdomsLoaded() {
    GameCoordinator::KingdomsLoaded();
    if (gameSimulationContext) StartRoutine(RunGates());
}

Platform::Routine LocalGameCoordinator::RunGates() {
    for (auto* ui : {player0GameUI.get(), player1GameUI.get()})
        if (ui != nullptr) ui->StartGameGates();
    co_await Platform::WaitRealSeconds(GateSeconds);
    for (auto* ui : {player0GameUI.get(), player1GameUI.get()})
        if (ui != nullptr) ui->RemoveGameGates();
    // The base version is named outright: this class's own StartBattle would return at once, as
    // the context already exists.
    GameCoordinator::StartBattle();
}

void LocalGameCoordinator::OnBattleCompleted() {
    GameCoordinator::OnBattleCompleted();
    GameSimulationContext* context = gameSimulationContext.get();
    if (context == nullptr || pmcPlayer0 == nullptr || pmcPlayer1 == nullptr) return;
    SharedDataDefinitions::ChestSlot chest;
    chest.Rarity = WinnerChestRarity;
    std::array<PlayerBattleRewardPayload, 2> payloads;
    payloads[0].Player = std::make_unique<SharedDataDefinitions::Player>(pmcPlayer0->player());
    payloads[1].Player = std::make_unique<SharedDataDefinitions::Player>(pmcPlayer1->player());
    for (size_t i = 0; i < 2; ++i) payloads[i].DestructionPoints = context->score.playerDestructionPoints[i];
    // A result that names neither player gives -1: no payload gets the chest, points or gold, and
    // both end screens are told of no win.
    const int winner = context->score.winner == WinningPlayer::Player0 ? 0 : context->score.winner == WinningPlayer::Player1 ? 1 : -1;
    if (winner >= 0) {
        PlayerBattleRewardPayload& won = payloads[static_cast<size_t>(winner)];
        won.Chest = chest;
        won.VictoryPoints = WinnerVictoryPoints;
        won.GoldAward = WinnerGold;
    }
    // The cast keeps the fraction: 3650 frames at 20 per second are 182.5 seconds.
    const double seconds = static_cast<double>(context->lockstepSimulation->SimulationFrame()) /
                           context->lockstepSimulation->SimulationFramesPerSecond();
    std::array<GameplayUI*, 2> screens{};
    for (size_t i = 0; i < 2; ++i) {
        // Both controls come from the scene's factory, index 1 included; player2UIFactory is not
        // asked.
        DrovnCameraControl* camera = sceneUIFactory ? sceneUIFactory->CameraControl(i) : nullptr;
        screens[i] = camera ? camera->gameplayUI.get() : nullptr;
        if (screens[i] != nullptr)
            screens[i]->EndGame(context, winner == static_cast<int>(i), static_cast<float>(seconds), &payloads[i]);
    }
    // A second loop, so that both end screens have been given the context before either interface
    // lets go of it.
    for (GameplayUI* screen : screens)
        if (screen != nullptr) screen->OnContextRemoved();
}

void LocalGameCoordinator::AddAllCards() {
    if (pmcPlayer0) pmcPlayer0->AddAllCards();
    if (pmcPlayer1) pmcPlayer1->AddAllCards();
}

void LocalGameCoordinator::ResetPlayers() {
    if (pmcPlayer0) ResetPlayerCards(*pmcPlayer0);
    if (pmcPlayer1) ResetPlayerCards(*pmcPlayer1);
}

void LocalGameCoordinator::ResetPlayerCards(ILocalPlayerModel& pmc) {
    pmc.AddAllCards();
    ILocalBattleHost* host = LocalBattleHost(engine());
    const SharedDataDefinitions::MetaRuleset* meta = host ? host->MetaRules() : nullptr;
    // Without a starting hand the reset stops here, and the cards added above are all it does.
    if (meta == nullptr || !meta->StartingHand) return;
    SharedDataDefinitions::Deck deck;
    deck.SpellCards = meta->StartingHand->SpellCards;
    deck.TroopCards = meta->StartingHand->TroopCards;
    SharedDataDefinitions::Player& player = pmc.player();
    player.Decks = std::vector<SharedDataDefinitions::Deck>{deck, deck, deck};
    pmc.RefreshRemotePlayer(player);
    pmc.AddAllCards();
}

void LocalGameCoordinator::LeaveBattle() {
    // The inherited leave sequence does not run: the scene starts over.
    if (gameSimulationContext && gameSimulationContext->simulationManager) gameSimulationContext->simulationManager->PauseGame();
    // With no loader set the battle stays paused and the scene is not reloaded.
    if (loadSceneSingle) loadSceneSingle(sceneName);
}

}  // namespace Quarrystone::Drovn::Game
