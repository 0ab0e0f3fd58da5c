/*
 * Runs the first menu tour: the player opens a chest, puts a new spell into the deck, upgrades two
 * cards and starts the second tutorial battle. FirstMetagameScript gives the driver a closure over
 * FirstTourStep, which handles one event against the step in completedTutorialActions. A step that
 * gets its event carries out the tap's effect on the menu, places the next pointer and frame, and
 * moves the counter at once or in a delayed callback. Chosen steps save a resume point to the
 * server. After a restart, InitializeFirstMetagame sets initializationTrigger, which stands in for
 * the event a resumed step would otherwise wait for.
 */
#include "tutorial/tutorial_first_tour.h"

#include <memory>
#include <optional>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/engine/routine.h"
#include "presentation/collection.h"
#include "presentation/main_menu.h"
#include "presentation/shop.h"
#include "rules/client_time.h"
#include "server/account_requests.h"
#include "server/web_api_request.h"
#include "tutorial/tutorial_tour_targets.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Tutorial = SharedDataDefinitions::Tutorial;
using FirstTourAction = TutorialAction;
namespace FTT = TourTargets;

// Every number of the tour: its cards, margins (pixels), pointer offsets (world units up),
// waits (seconds of game time) and label positions.
constexpr struct {
    int32_t chestNumber = 1;
    // emptySlot goes in the same argument as the card numbers (DeckTile and PressDeckCard take 0
    // just as they take 82), so it is not an index into the deck.
    int32_t newSpell = 77, emptySlot = 0, firebomb = 82, riflemen = 70;
    // Used twice: step 31 saves it as the resume point and step 34 sets the counter to it, so a
    // restart and an uninterrupted run enter the second battle's script at the same step.
    int32_t secondMatchStart = 35;

    float chestTop = 32, pageTop = 16, useBottom = 48, useTop = 16, upgradeTop = 16, tabSide = 32;

    // Heights above the target's own position. centreDown is stored positive and negated where it
    // is used, which puts that pointer 2.5 units below the screen centre.
    float chestUp = 0.3f, pageUp = 0.5f, tileUp = 0.8f, useUp = 0.3f, upgradeUp = 0.55f, battleUp = 0.5f;
    float centreUp = 1.3f, centreDown = 2.5f;
    glm::vec2 unlockOffset{0.5f, 0.15f};

    // Pointer delays count from the moment the pointer is requested, which is often inside a
    // callback that has already waited. After the tap in step 24 the upgrade button is framed at
    // 0.1 s and its pointer is due at 0.1 + 0.75 = 0.85 s.
    float chestPointerDelay = 1.5f, unlockPointerDelay = 0.5f, revealPointerDelay = 2, revealWaitingDelay = 6;
    float deckPagePointerDelay = 1, usePointerDelay = 0.75f, tilePointerDelay = 1.5f, upgradePointerDelay = 0.75f;
    float closePointerDelay = 3, riflemenResumePointerDelay = 1.3f, secondUpgradePointerDelay = 1.5f;
    float battlePagePointerDelay = 1.5f, battleButtonPointerDelay = 1.5f;

    // Waits that let the menu finish its own motion, such as a popup opening or a page scrolling,
    // before a target on it is framed.
    float popupDelay = 0.1f, deckPageDelay = 1, resumeDelay = 1.6f, tabDelay = 0.1f, labelViewWarriorsDelay = 2.5f,
          warriorsTabDelay = 1.5f, riflemenLabelDelay = 0.25f, battlePageDelay = 1.6f;
    float deckListTop = 0.9f, deckListSeconds = 0.15f;

    glm::vec2 upgradableLabelAt{0, -50}, viewWarriorsAt{0, 250}, tryNewTacticAt{0, 150};
} FT;

// What the tour keeps between events: the one waiting pointer of the reveal (steps 16 and 18)
// and whether step 15's poll runs.
struct FirstTourState {
    // Kept so that a new tap can cancel a pointer that is still due. It is not cleared when the
    // pointer appears, so it may name a routine that has already ended.
    std::optional<Platform::RoutineId> waitingPointer;
    bool polling = false;
};

// The step is where a restart should resume, which is not always the current one: step 23 saves 24
// and step 26 saves 29. Nothing here waits for the reply, and without a connection the tour goes
// on unsaved.
void FirstTourSave(TutorialDriver& d, Tutorial tutorial, int32_t step) {
    if (!WebAPIRequest::Services(d.engine()).http) {
        d.engine().log().Warning("Tutorial: no server connection to save the tour's progress");
        return;
    }
    std::make_shared<UpdateTutorialWebRequest>(d.engine())->Send(tutorial, step);
}

// Step 10 moves on whether or not the request could be sent; step 11 is the one that waits for the
// chest to arrive.
void FirstTourAwardChest(TutorialDriver& d) {
    if (!WebAPIRequest::Services(d.engine()).http) {
        d.engine().log().Warning("Tutorial: no server connection to award the tour's chest");
        return;
    }
    std::make_shared<AwardTutorialChestWebRequest>(d.engine())->Send(FT.chestNumber);
}

// Steps 19 to 22 take a tap only while the frame is up. Their counter stays put during the
// following animation, so this test is what rejects a press arriving with no frame shown. An
// unbound container counts as not shown.
bool FirstTourFrameShown(const TutorialDriver& d) {
    return d.darkenFrameContainer && d.darkenFrameContainer->ActiveSelf();
}

void FirstTourStopWaiting(TutorialDriver& d, FirstTourState& state) {
    if (state.waitingPointer) d.StopRoutine(*state.waitingPointer);
    state.waitingPointer.reset();
}

// At most one such pointer is pending, because the previous one is stopped first. It is tied to
// step 18, where the reveal's taps are handled, even when step 16's callback requests it.
void FirstTourWaitingPointer(TutorialDriver& d, FirstTourState& state, float delay) {
    FirstTourStopWaiting(d, state);
    state.waitingPointer = TourPointer(d, FTT::ScreenCentre(), TourUp(d, FT.centreUp), delay, 18);
}

// The first chest slot holds a chest whose countdown has run out, at the server clock.
bool FirstTourSlotUnlocked(TutorialDriver& d) {
    PlayerModelCoordinator* pmc = d.RegisteredCoordinator();
    GameMaster* master = GameMaster::instance(d.engine());
    // Progress or rules that are not there yet count as a locked slot, so the poll simply tries
    // again on the next frame.
    if (!pmc || !pmc->player || !pmc->player->PlayerProgress || !master || !master->MetaRuleset) return false;
    const auto& slots = pmc->player->PlayerProgress->CurrentChests;
    if (!slots || slots->empty() || !(*slots)[0]) return false;
    try {
        return (*slots)[0]->IsUnlocked(*master->MetaRuleset, ToDateTime(master->ClientTimeUTC()));
    } catch (const std::exception&) {
        // A chest without a rule never unlocks here: the step waits, the skip stays the way out.
        return false;
    }
}

// The slot is tested before the first wait, so a chest that is already unlocked is framed without
// losing a frame. The state is taken by shared pointer and by value, which keeps it alive for as
// long as the coroutine is suspended.
Platform::Routine FirstTourPollSlot(TutorialDriver& d, std::shared_ptr<FirstTourState> state) {
    while (!FirstTourSlotUnlocked(d)) co_await Platform::NextFrame();
    state->polling = false;
    TourPointerAtOnce(d, FTT::ChestSlot(0), TourUp(d, FT.chestUp));
    TourFrame(d, FTT::ChestSlot(0), {.top = FT.chestTop});
    d.completedTutorialActions = 16;
}

void FirstTourHideLabel(TutorialDriver& d) { d.DisableLabel(); }

// Steps 24 and 29 on the initialization trigger: back to the deck page after a restart.
void FirstTourResumeOnDeckPage(TutorialDriver& d) {
    // Step 27 resumes through here too. The trigger is cleared even when no menu is registered;
    // these steps test it before the tap, so a trigger left set would send the player's next tap
    // into the resume branch again.
    if (MainMenuUI* menu = d.RegisteredMainMenuUI()) menu->ScrollToDeckBuildingPage();
    d.initializationTrigger = false;
}

// Each call handles a single step and returns, so a step that has just been entered needs a new
// event. The faux button covers the framed control, which is why each tap step calls the control's
// action itself. Missing popups, panels or tabs are skipped and the counter still moves, so the
// tour does not stall on them.
void FirstTourStep(TutorialDriver& d, const std::shared_ptr<FirstTourState>& state, FirstTourAction action) {
    MainMenuUI* menu = d.RegisteredMainMenuUI();
    const bool press = action == FirstTourAction::FauxButtonPress;
    switch (d.completedTutorialActions) {
        case 10:
            // None is the event InitializeFirstMetagame sends, so entering the tour is enough to
            // request the chest.
            if (action != FirstTourAction::None) return;
            FirstTourAwardChest(d);
            d.completedTutorialActions = 11;
            return;
        case 11:
            if (action != FirstTourAction::ReceiveFirstTutorialChest && !d.initializationTrigger) return;
            d.initializationTrigger = false;
            TourFrame(d, FTT::ChestSlot(0), {.top = FT.chestTop});
            TourPointer(d, FTT::ChestSlot(0), TourUp(d, FT.chestUp), FT.chestPointerDelay, 12);
            // Saves 11 rather than 12: a restart comes back to this step, where the trigger
            // replaces the arrival event and the chest is framed again. The award is requested
            // only in step 10, so resuming here does not ask for a second chest.
            FirstTourSave(d, Tutorial::TutorialFirstMetagame, 11);
            d.completedTutorialActions = 12;
            return;
        case 12:
            if (!press) return;
            TourClear(d);
            if (BattleScreenUI* page = FTT::BattlePage(d)) page->StartOpenChest(0);
            // The unlock button belongs to the popup just opened, so it is framed after a short
            // wait, and the counter reaches 13 only together with that frame.
            d.InvokeInSeconds(FT.popupDelay, [&d] {
                TourPointer(d, FTT::UnlockButton(), TourOffset(d, FT.unlockOffset), FT.unlockPointerDelay, 13);
                TourFrame(d, FTT::UnlockButton());
                d.completedTutorialActions = 13;
            });
            return;
        case 13:
            if (!press) return;
            TourClear(d);
            if (UnlockChestPopup* popup = FTT::UnlockPopup(d)) popup->StartOpenClick();
            d.completedTutorialActions = 14;
            return;
        case 14:
            if (action != FirstTourAction::ChestUnlocking) return;
            d.completedTutorialActions = 15;
            return;
        case 15:
            if (action != FirstTourAction::ChestUnlocked && !d.initializationTrigger) return;
            d.initializationTrigger = false;
            // The counter stays at 15 until the poll ends, so further events can arrive here; the
            // flag keeps them from starting a second poll. The unlock event alone does not advance
            // the step, since the slot must also read as unlocked by the server clock.
            if (state->polling) return;
            state->polling = true;
            d.StartRoutine(FirstTourPollSlot(d, state));
            return;
        case 16:
            if (!press) return;
            TourClear(d);
            if (BattleScreenUI* page = FTT::BattlePage(d)) page->StartOpenChest(0);
            {
                ChestPopupUI* popup = FTT::ChestPopup(d);
                // The whole screen becomes the tap target once the opening animation is over, or
                // straight away when there is no popup to ask for its length.
                d.InvokeInSeconds(popup ? popup->ChestOpenDuration() : 0, [&d, state] {
                    TourWholeScreen(d);
                    FirstTourWaitingPointer(d, *state, FT.revealPointerDelay);
                });
            }
            // Moves on before the animation ends, so that ChestOpened finds step 17 waiting for it
            // whenever it comes.
            d.completedTutorialActions = 17;
            return;
        case 17:
            if (action != FirstTourAction::ChestOpened) return;
            d.fauxButtonTrigger = false;
            d.completedTutorialActions = 18;
            return;
        case 18:
            // Taps advance the reveal but not the tour; only the chest screen closing, or a
            // restart, leaves step 18. Each tap removes a pointer already shown and restarts the
            // wait for the next: a tap 5 s into the 6 s wait moves the pointer to 11 s, so a
            // player who keeps tapping does not see it.
            if (press) {
                d.DestroyPointer();
                TourWholeScreen(d);
                FirstTourWaitingPointer(d, *state, FT.revealWaitingDelay);
                if (ChestPopupUI* popup = FTT::ChestPopup(d)) popup->OnNextClick();
                return;
            }
            if (action != FirstTourAction::ChestUnlockUIClosed && !d.initializationTrigger) return;
            d.initializationTrigger = false;
            TourPointer(d, FTT::PageButtonIcon(FTT::DeckPage), TourUp(d, FT.pageUp), FT.deckPagePointerDelay, 19);
            TourFrame(d, FTT::PageButtonIcon(FTT::DeckPage), {.top = FT.pageTop});
            d.completedTutorialActions = 19;
            return;
        case 19:
            if (!press || !FirstTourFrameShown(d)) return;
            TourClear(d);
            if (menu) menu->ScrollToDeckBuildingPage();
            // The tile is framed only after the page has had 1 s to scroll and the list its 0.15
            // s, about 1.15 s after the tap. The counter stays at 19 until then.
            d.InvokeInSeconds(FT.deckPageDelay, [&d] {
                TourScrollDeckList(d, FT.deckListTop, FT.deckListSeconds, [&d] {
                    TourPointer(d, FTT::LibraryTile(true, FT.newSpell), TourUp(d, FT.tileUp), 0, 20);
                    TourFrame(d, FTT::LibraryTile(true, FT.newSpell));
                    d.completedTutorialActions = 20;
                });
            });
            return;
        case 20:
            if (!press || !FirstTourFrameShown(d)) return;
            TourClear(d);
            {
                DeckBuildingCardTabUI* spells = FTT::DeckTab(d, true);
                if (spells) spells->PressLibraryCard(FT.newSpell);
                // The use button is framed after the card's selection animation; without the tab
                // the wait is 0 and the tour continues.
                d.InvokeInSeconds(spells ? spells->SelectAwakeTweenDuration() : 0, [&d] {
                    TourPointer(d, FTT::UseButton(), TourUp(d, FT.useUp), FT.usePointerDelay, 21);
                    TourFrame(d, FTT::UseButton(), {.bottom = FT.useBottom, .top = FT.useTop});
                    d.completedTutorialActions = 21;
                });
            }
            return;
        case 21:
            if (!press || !FirstTourFrameShown(d)) return;
            TourClear(d);
            if (InfoPanelUI* panel = FTT::InfoPanel(d)) panel->OnUsePress();
            {
                DeckBuildingCardTabUI* spells = FTT::DeckTab(d, true);
                d.InvokeInSeconds(spells ? spells->SelectTweenDuration() : 0, [&d] {
                    TourPointer(d, FTT::DeckTile(true, FT.emptySlot), TourUp(d, FT.tileUp), 0, 22);
                    TourFrame(d, FTT::DeckTile(true, FT.emptySlot));
                    // A selection frame in addition to the darkened one. Step 22 takes it down
                    // with its own DisableSelectionFrame call.
                    TourSelect(d, FTT::DeckTile(true, FT.emptySlot));
                    d.completedTutorialActions = 22;
                });
            }
            return;
        case 22:
            if (!press || !FirstTourFrameShown(d)) return;
            TourClear(d);
            {
                DeckBuildingCardTabUI* spells = FTT::DeckTab(d, true);
                if (spells) spells->PressDeckCard(FT.emptySlot);
                d.DisableSelectionFrame();
                d.InvokeInSeconds(spells ? spells->SelectTweenDuration() : 0, [&d] {
                    d.SetLabel("FirebombUpgradable", FT.upgradableLabelAt);
                    TourFrame(d, FTT::DeckTile(true, FT.firebomb));
                    // The pointer carries step 24, not 23: step 23 waits only for the swap, and
                    // the tap on this tile is handled in step 24.
                    TourPointer(d, FTT::DeckTile(true, FT.firebomb), TourUp(d, FT.tileUp), FT.tilePointerDelay, 24);
                });
            }
            // Set outside the callback because CardSwapped may arrive before the animation is
            // over, and only step 23 listens for it.
            d.completedTutorialActions = 23;
            return;
        case 23:
            if (action != FirstTourAction::CardSwapped) return;
            // From here a restart resumes at the first upgrade and does not repeat the chest or
            // the swap.
            FirstTourSave(d, Tutorial::TutorialFirstMetagame, 24);
            d.completedTutorialActions = 24;
            return;
        case 24:
            // Only rebuilds the overlay after a restart. The counter stays at 24, and the tap that
            // follows takes the normal path below.
            if (d.initializationTrigger) {
                FirstTourResumeOnDeckPage(d);
                d.InvokeInSeconds(FT.resumeDelay, [&d] {
                    TourFrame(d, FTT::DeckTile(true, FT.firebomb));
                    d.SetLabel("FirebombUpgradable", FT.upgradableLabelAt);
                    TourPointer(d, FTT::DeckTile(true, FT.firebomb), TourUp(d, FT.tileUp), FT.tilePointerDelay, 24);
                });
                return;
            }
            if (!press) return;
            TourClear(d);
            if (DeckBuildingCardTabUI* spells = FTT::DeckTab(d, true)) spells->PressDeckCard(FT.firebomb);
            FirstTourHideLabel(d);
            d.InvokeInSeconds(FT.popupDelay, [&d] {
                TourPointer(d, FTT::UpgradeButton(), TourUp(d, FT.upgradeUp), FT.upgradePointerDelay, 25);
                TourFrame(d, FTT::UpgradeButton(), {.top = FT.upgradeTop});
                d.completedTutorialActions = 25;
            });
            return;
        case 25:
        // Both upgrades share this code, and the increment leads to 26 or 31. Those steps wait for
        // CardUpgraded, so progress is saved only once the upgrade is reported.
        case 30:
            if (!press) return;
            TourClear(d);
            if (InfoPanelUI* panel = FTT::InfoPanel(d)) panel->UpgradeCard();
            d.completedTutorialActions += 1;
            return;
        case 26:
        case 31:
            if (action != FirstTourAction::CardUpgraded) return;
            // After the first upgrade a restart goes straight to 29, the second card. After the
            // second upgrade the saved tutorial is already the second battle, so steps 32 to 34
            // are not resumed.
            if (d.completedTutorialActions == 26) FirstTourSave(d, Tutorial::TutorialFirstMetagame, 29);
            else FirstTourSave(d, Tutorial::TutorialSecondMatch, FT.secondMatchStart);
            if (InfoPanelUI* panel = FTT::InfoPanel(d)) panel->OnClosePress();
            // Computed before the counter is raised, so the pointer belongs to the step about to
            // begin: 27 from 26, or 32 from 31.
            TourPointer(d, FTT::ScreenCentre(), TourUp(d, -FT.centreDown), FT.closePointerDelay, d.completedTutorialActions + 1);
            TourWholeScreen(d);
            d.completedTutorialActions += 1;
            return;
        case 27:
            // A tap only closes the level-up screen. The step moves on when CardUpgradeUIClosed
            // reports that it has closed.
            if (press) {
                d.DestroyPointer();
                if (InfoPanelUI* panel = FTT::InfoPanel(d)) panel->CloseCardLevelUpWithoutPanel();
                return;
            }
            if (d.initializationTrigger) {
                // Back after the first upgrade (the server holds 29): the troop tile is framed as
                // at step 29, and the counter goes there once it is, so that the tap on the tile
                // opens its panel (left at 27, the tap would only close the level-up screen that
                // is no longer there, and the tour would wait for good).
                FirstTourResumeOnDeckPage(d);
                d.InvokeInSeconds(FT.resumeDelay, [&d] {
                    if (DeckBuildingUI* deck = FTT::DeckBuilder(d)) deck->ShowUnitScreen(false);
                    d.InvokeInSeconds(FT.tabDelay, [&d] {
                        d.SetLabel("RiflemenUpgradable", FT.upgradableLabelAt);
                        TourPointer(d, FTT::DeckTile(false, FT.riflemen), TourUp(d, FT.tileUp), FT.riflemenResumePointerDelay, 29);
                        TourFrame(d, FTT::DeckTile(false, FT.riflemen));
                        d.completedTutorialActions = 29;
                    });
                });
                return;
            }
            if (action != FirstTourAction::CardUpgradeUIClosed) return;
            d.DestroyPointer();
            // The label comes 2.5 s after the screen closes and the tab's frame 1.5 s later, so
            // the counter reaches 28 after 4 s.
            d.InvokeInSeconds(FT.labelViewWarriorsDelay, [&d] {
                d.SetLabel("ViewWarriors", FT.viewWarriorsAt);
                d.InvokeInSeconds(FT.warriorsTabDelay, [&d] {
                    TourPointerAtOnce(d, FTT::WarriorsTabButton(), TourUp(d, FT.tileUp));
                    TourFrame(d, FTT::WarriorsTabButton(), {.left = FT.tabSide, .right = -FT.tabSide});
                    d.completedTutorialActions = 28;
                });
            });
            return;
        case 28:
            if (!press) return;
            FirstTourHideLabel(d);
            if (DeckBuildingUI* deck = FTT::DeckBuilder(d)) deck->ShowUnitScreen(false);
            TourClear(d);
            d.InvokeInSeconds(FT.riflemenLabelDelay, [&d] {
                d.SetLabel("RiflemenUpgradable", FT.upgradableLabelAt);
                TourPointer(d, FTT::DeckTile(false, FT.riflemen), TourUp(d, FT.tileUp), FT.tilePointerDelay, 29);
                TourFrame(d, FTT::DeckTile(false, FT.riflemen));
            });
            d.completedTutorialActions = 29;
            return;
        case 29:
            if (d.initializationTrigger) {
                FirstTourResumeOnDeckPage(d);
                // The troop tab has to be showing before its tile can be framed. The frame appears
                // 1.6 + 0.1 = 1.7 s after the restart event and the pointer is due 1.5 s later, at
                // 3.2 s. The counter is already 29, so the callback leaves it alone.
                d.InvokeInSeconds(FT.resumeDelay, [&d] {
                    if (DeckBuildingUI* deck = FTT::DeckBuilder(d)) deck->ShowUnitScreen(false);
                    d.InvokeInSeconds(FT.tabDelay, [&d] {
                        TourPointer(d, FTT::DeckTile(false, FT.riflemen), TourUp(d, FT.tileUp), FT.tilePointerDelay, 29);
                        TourFrame(d, FTT::DeckTile(false, FT.riflemen));
                        d.SetLabel("RiflemenUpgradable", FT.upgradableLabelAt);
                    });
                });
                return;
            }
            if (!press) return;
            if (DeckBuildingCardTabUI* troops = FTT::DeckTab(d, false)) troops->PressDeckCard(FT.riflemen);
            TourClear(d);
            FirstTourHideLabel(d);
            d.InvokeInSeconds(FT.popupDelay, [&d] {
                TourPointer(d, FTT::UpgradeButton(), TourUp(d, FT.upgradeUp), FT.secondUpgradePointerDelay, 30);
                TourFrame(d, FTT::UpgradeButton(), {.top = FT.upgradeTop});
                d.completedTutorialActions = 30;
            });
            return;
        // Works like step 27 but has no restart branch, because step 31 has already saved the
        // second battle as the resume point.
        case 32:
            if (press) {
                d.DestroyPointer();
                if (InfoPanelUI* panel = FTT::InfoPanel(d)) panel->CloseCardLevelUpWithoutPanel();
                return;
            }
            if (action != FirstTourAction::CardUpgradeUIClosed) return;
            TourPointer(d, FTT::PageButtonIcon(FTT::BattlePageIndex), TourUp(d, FT.pageUp), FT.battlePagePointerDelay, 33);
            TourFrame(d, FTT::PageButtonIcon(FTT::BattlePageIndex), {.top = FT.pageTop});
            d.completedTutorialActions = 33;
            return;
        case 33:
            if (!press) return;
            TourClear(d);
            if (menu) menu->ScrollToBattlePage();
            d.InvokeInSeconds(FT.battlePageDelay, [&d] {
                d.SetLabel("TryNewTactic", FT.tryNewTacticAt);
                TourScrollDeckList(d, FT.deckListTop, FT.deckListSeconds, [&d] {
                    TourPointer(d, FTT::BattleButton(), TourUp(d, FT.battleUp), FT.battleButtonPointerDelay, 34);
                    TourFrame(d, FTT::BattleButton());
                });
            });
            d.completedTutorialActions = 34;
            return;
        case 34:
            if (!press) return;
            FirstTourHideLabel(d);
            TourClear(d);
            if (d.clickBlock) d.clickBlock->SetActive(false);
            // The active tutorial and the counter are switched before StartBattle, so that events
            // raised while the battle starts already belong to the second battle's script.
            TutorialUI::shared(d.engine()).activeTutorial = Tutorial::TutorialSecondMatch;
            d.completedTutorialActions = FT.secondMatchStart;
            if (BattleScreenUI* page = FTT::BattlePage(d)) page->StartBattle();
            return;
        // Steps 10 to 34 each have a case. Any other value, such as 35 once the battle has been
        // started, is ignored.
        default:
            return;
    }
}

}  // namespace

// The state is created once per script and shared by copies of the returned function and by the
// routines it starts, so it lasts from one event to the next. The point the event came from is not
// used in this tour.
TutorialDriver::StepScript FirstMetagameScript() {
    auto state = std::make_shared<FirstTourState>();
    return [state](TutorialDriver& d, TutorialAction action, glm::vec2) { FirstTourStep(d, state, action); };
}

void TutorialDriver::InitializeFirstMetagame() {
    // Must be set before the event is sent, because the script reads it while handling that event.
    // Steps 11, 15, 18, 24, 27 and 29 act on the trigger and clear it.
    initializationTrigger = true;
    TriggerTutorialEvent(Tutorial::TutorialFirstMetagame, TutorialAction::None);
}

}  // namespace Quarrystone::Drovn::Game
