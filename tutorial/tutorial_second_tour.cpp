/*
 * Runs the second menu tour as a state machine over the driver's step counter, from 42 to 66: a
 * chest is awarded and opened with gems, a card is bought and put into the deck, and the first
 * real battle is started. Each call handles one event for the current step and ignores those the
 * step does not wait for. A step usually performs the screen's operation, clears the overlays, and
 * frames the next target in a timed call once the screen has settled. Requests to the server are
 * answered by later events, so the steps after them only wait. Progress is saved at 43, 50, 59 and
 * 64, and those steps also accept the initialization trigger, which lets a restart rebuild their
 * overlays.
 */
#include "tutorial/tutorial_second_tour.h"

#include <memory>
#include <optional>
#include <string>

#include "app/player_model_coordinator.h"
#include "presentation/main_menu.h"
#include "presentation/shop.h"
#include "presentation/collection.h"
#include "server/account_requests.h"
#include "server/web_api_request.h"
#include "tutorial/tutorial_tour_targets.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Tutorial = SharedDataDefinitions::Tutorial;
namespace STT = TourTargets;

constexpr Tutorial SecondTourTutorial = Tutorial::TutorialSecondMetagame;

// Every number of the tour: its chest, deal and cards, margins (pixels), pointer offsets (world
// units), waits (seconds of game time), label positions, and the off-screen cut-out of the name
// step (all of the screen dark, nothing to tap).
constexpr struct {
    int32_t chestNumber = 2, chestSlot = 0, dealSlot = 2, boughtCard = 79, emptySlot = 0;
    // The last step is 66, so 67 matches no case and later events do nothing. The server is given
    // 200 instead, together with no active tutorial.
    int32_t pastEnd = 67, serverFinished = 200;

    float chestTop = 32, pageTop = 16, useBottom = 48, useTop = 16;

    float chestUp = 0.3f, pageUp = 0.5f, dealUp = 0.5f, buyUp = 0.3f, tileUp = 0.8f, useUp = 0.3f, battleUp = 0.5f;
    glm::vec2 unlockOffset{0.5f, 0.15f}, gemTileOffset{0.5f, 0.5f}, openNowOffset{0.5f, 0.5f};

    float chestPointerDelay = 1.5f, unlockPointerDelay = 0.75f, shopPointerDelay = 1.25f, gemTilePointerDelay = 0.75f,
          gemsBattlePagePointerDelay = 2.75f, openNowChestPointerDelay = 0.75f, openNowPointerDelay = 0.75f,
          newTacticPointerDelay = 0.75f, dealPointerDelay = 0, buyPointerDelay = 0, addToHandPointerDelay = 1.25f,
          libraryPointerDelay = 0.75f, usePointerDelay = 0.75f, deckTilePointerDelay = 0, swapBattlePagePointerDelay = 0.75f,
          battleButtonPointerDelay = 0;

    float popupDelay = 0.1f, labelDelay = 1, gemShopDelay = 2.1f, pageDelay = 1.6f, dealPopupDelay = 0.75f,
          afterDealMoveDelay = 1, deckPageDelay = 1, finishDelay = 0.7f;
    float deckListTop = 0.9f, deckListSeconds = 0.15f;

    glm::vec2 getGemsAt{0, -100}, firstOneAt{0, 125}, openNowAt{0, -100}, newTacticAt{0, -100}, addToHandAt{0, 0},
        realOpponentAt{0, 150};

    // With the right edge at 0, the right panel runs from 0 to 1 and covers the whole screen. The
    // faux button spans -1 to 0 pixels both ways, so it lies just outside and cannot be tapped.
    float noCutLeft = -1, noCutRight = 0, noCutBottom = -1, noCutTop = 0;
} ST;

// ----- the server -----

bool SecondTourOnline(TutorialDriver& d, const char* what) {
    // The text completes the warning, as in "no server connection to award the tour's gems".
    // Offline, the request is skipped but the step goes on; a step that needs the reply then stays
    // where it is.
    if (WebAPIRequest::Services(d.engine()).http) return true;
    d.engine().log().Warning(std::string("Tutorial: no server connection to ") + what);
    return false;
}

void SecondTourSave(TutorialDriver& d, Tutorial tutorial, int32_t step) {
    // The step saved is the one a restart should run, which need not be the current counter. It
    // must be a step that accepts the initialization trigger, or the restart would find nothing
    // framed.
    if (SecondTourOnline(d, "save the tour's progress")) std::make_shared<UpdateTutorialWebRequest>(d.engine())->Send(tutorial, step);
}

void SecondTourAwardChest(TutorialDriver& d) {
    if (SecondTourOnline(d, "award the tour's chest"))
        std::make_shared<AwardTutorialChestWebRequest>(d.engine())->Send(ST.chestNumber);
}

void SecondTourAwardGems(TutorialDriver& d) {
    if (SecondTourOnline(d, "award the tour's gems")) std::make_shared<AwardTutorialGemsWebRequest>(d.engine())->Send();
}

// ----- the player's record -----

const SharedDataDefinitions::Player* SecondTourPlayer(TutorialDriver& d) {
    PlayerModelCoordinator* pmc = d.RegisteredCoordinator();
    // Null both without a coordinator and before the record has arrived; the callers below take
    // either as a plain no.
    return pmc ? pmc->player.get() : nullptr;
}

// The store skips every gem check (the server decides): the gems come without the shop.
bool SecondTourGemFree(TutorialDriver& d) {
    const SharedDataDefinitions::Player* player = SecondTourPlayer(d);
    // With any part of the record missing the answer is no, and the tour takes the longer way
    // through the gem shop.
    return player && player->StoreContents && player->StoreContents->IsGemFree();
}

bool SecondTourHasGems(TutorialDriver& d) {
    const SharedDataDefinitions::Player* player = SecondTourPlayer(d);
    // Asks for any gems at all, not for the awarded amount, so a player who already holds some
    // passes at once.
    return player && player->PlayerProgress && player->PlayerProgress->Gems > 0;
}

// ----- the screens -----

void SecondTourStartOpenChest(TutorialDriver& d) {
    // Used twice on the same slot: in step 44 to start the unlocking, and in step 51 to reach the
    // open-now button while it runs.
    if (BattleScreenUI* page = STT::BattlePage(d)) page->StartOpenChest(ST.chestSlot);
}

void SecondTourPressDeckTile(TutorialDriver& d, bool library, int32_t cardId) {
    DeckBuildingCardTabUI* tab = STT::DeckTab(d, true);
    // For the deck the number is a place and not a card: step 62 passes the empty slot 0 here,
    // while step 60 passes card 79 for the library.
    const bool pressed = tab && (library ? tab->PressLibraryCard(cardId) : tab->PressDeckCard(cardId));
    if (!pressed) d.engine().log().Warning("Tutorial: the target " + std::string(library ? "library" : "deck") + " tile " +
                                           std::to_string(cardId) + " is gone");
}

float SecondTourSelectAwake(TutorialDriver& d) {
    DeckBuildingCardTabUI* tab = STT::DeckTab(d, true);
    // Without the tab the wait is 0, so the delayed call that moves the counter still comes and
    // the tour does not hang on a missing screen. The two durations below follow the same rule.
    return tab ? tab->SelectAwakeTweenDuration() : 0;
}

float SecondTourSelect(TutorialDriver& d) {
    DeckBuildingCardTabUI* tab = STT::DeckTab(d, true);
    return tab ? tab->SelectTweenDuration() : 0;
}

float SecondTourDealMove(TutorialDriver& d) {
    ShopUI* shop = STT::Shop(d);
    return shop ? shop->PopUpCardNewMoveDuration() : 0;
}

// ----- the finish -----

void SecondTourFinish(TutorialDriver& d) {
    // The overlays and the active tutorial are cleared at once, while the battle starts only 0.7 s
    // later. The click blocker stays up in between, so nothing else can be pressed on the menu.
    d.DisableDarkenedFrame();
    d.DisableLabel();
    TutorialUI::shared(d.engine()).activeTutorial = Tutorial::None;
    d.SetSkipTutorialActive(false);
    d.DestroyPointer();
    // Holding the driver by reference is sound because timed calls end with the driver. The same
    // goes for all the delayed calls in the steps.
    d.InvokeInSeconds(ST.finishDelay, [&d] {
        if (d.clickBlock) d.clickBlock->SetActive(false);
        d.completedTutorialActions = ST.pastEnd;
        SecondTourSave(d, Tutorial::None, ST.serverFinished);
        if (BattleScreenUI* page = STT::BattlePage(d)) page->StartBattle();
        d.ReportTutorialCompletion("play");
    });
}

// ----- the steps -----

void SecondTourStep(TutorialDriver& d, TutorialAction action) {
    MainMenuUI* menu = d.RegisteredMainMenuUI();
    const bool press = action == TutorialAction::FauxButtonPress;
    // A reference to the driver's own counter, so an assignment takes effect at once. Steps that
    // must first wait for a screen leave it alone and set it in their delayed call instead.
    int32_t& step = d.completedTutorialActions;
    switch (step) {
        case 42:
            // The counter moves on without waiting for the reply. Step 43 then picks up the award
            // event, so the chest is asked for only once.
            if (action != TutorialAction::None) return;
            SecondTourAwardChest(d);
            step = 43;
            return;
        case 43:
            if (action != TutorialAction::ReceiveSecondTutorialChest && !d.initializationTrigger) return;
            // The trigger must be used up here. Left set, it would make step 54 take the first tap
            // of the reveal for a restart and skip to the shop.
            d.initializationTrigger = false;
            step = 44;
            TourFrame(d, STT::ChestSlot(ST.chestSlot), {.top = ST.chestTop});
            TourPointer(d, STT::ChestSlot(ST.chestSlot), TourUp(d, ST.chestUp), ST.chestPointerDelay, 44);
            // Saved as 43 although the counter is at 44: step 44 accepts only a press, and it is
            // step 43 that frames the chest. It is saved only now that the chest has arrived, so a
            // restart frames it without a second award.
            SecondTourSave(d, SecondTourTutorial, 43);
            return;
        case 44:
            if (!press) return;
            SecondTourStartOpenChest(d);
            TourClear(d);
            // The popup gets 0.1 s to appear before its button is looked up. Until then the
            // counter stays at 44, and further taps are dropped as repeats of that step.
            d.InvokeInSeconds(ST.popupDelay, [&d] {
                TourPointer(d, STT::UnlockButton(), TourOffset(d, ST.unlockOffset), ST.unlockPointerDelay, 45);
                TourFrame(d, STT::UnlockButton());
                d.completedTutorialActions = 45;
            });
            return;
        case 45:
            if (!press) return;
            if (UnlockChestPopup* popup = STT::UnlockPopup(d)) popup->StartOpenClick();
            TourClear(d);
            step = 46;
            return;
        case 46:
            if (action != TutorialAction::ChestUnlocking) return;
            if (SecondTourGemFree(d)) {
                // The gems come without the shop; the step waits for them however long it takes (a
                // refused award leaves it waiting, with the skip button as the way out). Then step
                // 50 runs at once, as if the battle page button had been pressed.
                SecondTourAwardGems(d);
                // A delay of 0 with a condition polls the player's record every frame, so this
                // path does not depend on the award's event as step 49 does.
                d.InvokeInSecondsConditioinal(
                    0,
                    [&d] {
                        d.completedTutorialActions = 50;
                        // Sent directly and not through OnFauxButtonPress, so the
                        // one-press-per-step check does not apply. The counter must be 50 first,
                        // since the event is handled by whichever step is current.
                        d.TriggerTutorialEvent(SecondTourTutorial, TutorialAction::FauxButtonPress);
                    },
                    [&d](int32_t) { return SecondTourHasGems(d); });
                return;
            }
            // The button is framed a second before the label and the counter follow. A tap in that
            // second reaches step 46, which ignores it, and the next one counts because the step
            // number has changed by then.
            TourFrame(d, STT::PageButtonIcon(STT::ShopPage));
            d.InvokeInSeconds(ST.labelDelay, [&d] {
                d.SetLabel("GetGems", ST.getGemsAt);
                TourPointer(d, STT::PageButtonIcon(STT::ShopPage), TourUp(d, ST.pageUp), ST.shopPointerDelay, 47);
                d.completedTutorialActions = 47;
            });
            return;
        case 47:
            if (!press && !d.initializationTrigger) return;
            d.DisableLabel();
            d.initializationTrigger = false;
            if (menu) menu->GotoGemShopSlow();
            d.DestroyPointer();
            // Set while the shop is still scrolling into view, so the tile already shows as free
            // when it is framed 2.1 s later.
            if (ShopUI* shop = STT::Shop(d)) shop->SetFirstGemOptionFree();
            d.DisableDarkenedFrame();
            d.InvokeInSeconds(ST.gemShopDelay, [&d] {
                d.SetLabel("FirstOneOnUs", ST.firstOneAt);
                TourPointer(d, STT::FirstGemTile(), TourOffset(d, ST.gemTileOffset), ST.gemTilePointerDelay, 48);
                TourFrame(d, STT::FirstGemTile());
                d.completedTutorialActions = 48;
            });
            return;
        case 48:
            if (!press) return;
            d.DisableLabel();
            // The tap on the free tile asks the server for the tutorial's gems; no purchase is
            // made. Step 49 waits for the reply.
            SecondTourAwardGems(d);
            TourClear(d);
            step = 49;
            return;
        case 49:
            // Only a successful award reports this; a refused one leaves the step waiting.
            if (action != TutorialAction::ReceivedTutorialGems) return;
            step = 50;
            TourPointer(d, STT::PageButtonIcon(STT::BattlePageIndex), TourUp(d, ST.pageUp), ST.gemsBattlePagePointerDelay, 50);
            TourFrame(d, STT::PageButtonIcon(STT::BattlePageIndex), {.top = ST.pageTop});
            // Saved once the gems have come, so a restart goes straight to the battle page and
            // does not ask for them again.
            SecondTourSave(d, SecondTourTutorial, 50);
            return;
        case 50:
            if (!press && !d.initializationTrigger) return;
            d.initializationTrigger = false;
            if (menu) menu->ScrollToBattlePage();
            TourClear(d);
            // The chest slot is located only after 1.6 s, when the page scroll has had time to
            // end; measured earlier, the frame would be placed where the slot was passing by.
            d.InvokeInSeconds(ST.pageDelay, [&d] {
                TourPointer(d, STT::ChestSlot(ST.chestSlot), TourUp(d, ST.chestUp), ST.openNowChestPointerDelay, 51);
                TourFrame(d, STT::ChestSlot(ST.chestSlot), {.top = ST.chestTop});
                d.SetLabel("OpenNowWithGems", ST.openNowAt);
                d.completedTutorialActions = 51;
            });
            return;
        case 51:
            if (!press && !d.initializationTrigger) return;
            d.DisableLabel();
            d.initializationTrigger = false;
            // The chest is still unlocking: its unlocking popup opens, with the open-now button.
            SecondTourStartOpenChest(d);
            TourClear(d);
            d.InvokeInSeconds(ST.popupDelay, [&d] {
                TourPointer(d, STT::OpenNowButton(), TourOffset(d, ST.openNowOffset), ST.openNowPointerDelay, 52);
                TourFrame(d, STT::OpenNowButton());
                d.completedTutorialActions = 52;
            });
            return;
        case 52:
            if (!press) return;
            if (UnlockChestPopup* popup = STT::UnlockPopup(d)) popup->OpenWithGemsClick();
            // The counter moves at once, because the next event is the server's answer to the
            // opening and not a tap.
            TourClear(d);
            step = 53;
            return;
        case 53:
            if (action != TutorialAction::ChestOpened) return;
            step = 54;
            // The whole screen becomes the button, so the reveal can be moved on by tapping
            // anywhere.
            TourWholeScreen(d);
            return;
        case 54:
            // Tested before the press, since a restart can arrive with any action. The closing of
            // the chest window, not a number of taps, ends this step, so it works for any number
            // of revealed cards.
            if (action == TutorialAction::ChestUnlockUIClosed || d.initializationTrigger) {
                d.initializationTrigger = false;
                step = 55;
                TourFrame(d, STT::PageButtonIcon(STT::ShopPage), {.top = ST.pageTop});
                d.InvokeInSeconds(ST.labelDelay, [&d] {
                    d.SetLabel("NewTactic", ST.newTacticAt);
                    TourPointer(d, STT::PageButtonIcon(STT::ShopPage), TourUp(d, ST.pageUp), ST.newTacticPointerDelay, 55);
                });
                return;
            }
            if (!press) return;
            // Every tap moves the reveal on (the faux button lets each one through here); this step
            // shows no pointer.
            d.DestroyPointer();
            TourWholeScreen(d);
            if (ChestPopupUI* popup = STT::ChestPopup(d)) popup->OnNextClick();
            return;
        case 55:
            if (!press) return;
            d.DisableLabel();
            if (menu) menu->ScrollToShopPage(false);
            // The list must stand at its top, as the shop may have been left scrolled down to the
            // gems, and the deal tile is framed by its place on the screen.
            if (ShopUI* shop = STT::Shop(d)) shop->ScrollToTop();
            TourClear(d);
            step = 56;
            d.InvokeInSeconds(ST.pageDelay, [&d] {
                TourPointer(d, STT::DealTile(ST.dealSlot), TourUp(d, ST.dealUp), ST.dealPointerDelay, 56);
                TourFrame(d, STT::DealTile(ST.dealSlot));
            });
            return;
        case 56:
            if (!press) return;
            if (ShopUI* shop = STT::Shop(d)) shop->PopupCard(ST.dealSlot);
            TourClear(d);
            step = 57;
            d.InvokeInSeconds(ST.dealPopupDelay, [&d] {
                TourPointer(d, STT::BuyCardButton(), TourUp(d, ST.buyUp), ST.buyPointerDelay, 57);
                TourFrame(d, STT::BuyCardButton());
            });
            return;
        case 57:
            // Only the request is sent here. The reply's event moves step 58 on, so the counter
            // goes there at once.
            if (!press) return;
            // Bought with gold (the deal of the current rotation); the deal popup closes.
            if (ShopUI* shop = STT::Shop(d)) shop->PurchaseDailyDeal(ST.dealSlot, shop->GetDealsRotationCount(), false);
            TourClear(d);
            step = 58;
            return;
        case 58:
            // The reply's event, whatever its outcome: a refused purchase moves on as well.
            if (action != TutorialAction::CardPurchased) return;
            // Saved before the step moves, which it does once the deck page button is framed.
            SecondTourSave(d, SecondTourTutorial, 59);
            // Waits for the shop's own card animation plus 1 s, so the popups are not closed in
            // the middle of it. Without a shop the first part is 0 and the wait is just the
            // second.
            d.InvokeInSeconds(SecondTourDealMove(d) + ST.afterDealMoveDelay, [&d] {
                if (ShopUI* shop = STT::Shop(d)) shop->ClosePopup();
                if (ChestPopupUI* popup = STT::ChestPopup(d)) popup->CloseUI();
                // Where the deck page button stands now: the frame comes there a second later.
                const TourTarget deckButton = STT::PageButtonIcon(STT::DeckPage);
                Platform::RectTransform* icon = deckButton.Find(d);
                // Empty when the button cannot be found. The frame is then left out, but the
                // label, the pointer and the step change still come. The rectangle is copied into
                // the delayed call, which outlives this scope.
                const std::optional<TourRect> noted =
                    icon ? std::optional<TourRect>(TourScreenRect(*icon, {.top = ST.pageTop})) : std::nullopt;
                d.InvokeInSeconds(ST.labelDelay, [&d, noted] {
                    d.SetLabel("AddToHand", ST.addToHandAt);
                    TourPointer(d, STT::PageButtonIcon(STT::DeckPage), TourUp(d, ST.pageUp), ST.addToHandPointerDelay, 59);
                    if (noted) TourFrameAt(d, *noted);
                    d.completedTutorialActions = 59;
                });
            });
            return;
        case 59:
            if (!press && !d.initializationTrigger) return;
            d.DisableLabel();
            d.initializationTrigger = false;
            if (menu) menu->ScrollToDeckBuildingPage();
            TourClear(d);
            step = 60;
            d.InvokeInSeconds(ST.deckPageDelay, [&d] {
                // Two waits in a row: 1 s for the page, then 0.15 s for the list to scroll. The
                // tile is framed in the scroll's own callback because its place on the screen is
                // not final before that.
                TourScrollDeckList(d, ST.deckListTop, ST.deckListSeconds, [&d] {
                    TourPointer(d, STT::LibraryTile(true, ST.boughtCard), TourUp(d, ST.tileUp), ST.libraryPointerDelay, 60);
                    TourFrame(d, STT::LibraryTile(true, ST.boughtCard));
                });
            });
            return;
        case 60:
            if (!press) return;
            // The library tile's press opens the card's information panel.
            SecondTourPressDeckTile(d, true, ST.boughtCard);
            TourClear(d);
            // The wait is as long as the tab's own opening animation, so the use button is framed
            // where it comes to rest.
            d.InvokeInSeconds(SecondTourSelectAwake(d), [&d] {
                TourPointer(d, STT::UseButton(), TourUp(d, ST.useUp), ST.usePointerDelay, 61);
                TourFrame(d, STT::UseButton(), {.bottom = ST.useBottom, .top = ST.useTop});
                d.completedTutorialActions = 61;
            });
            return;
        case 61:
            if (!press) return;
            if (InfoPanelUI* panel = STT::InfoPanel(d)) panel->OnUsePress();
            TourClear(d);
            // Pressing use starts the tab's selection animation. Only after it are the deck places
            // measured, and the empty one gets both the cut-out and the selection frame.
            d.InvokeInSeconds(SecondTourSelect(d), [&d] {
                TourPointer(d, STT::DeckTile(true, ST.emptySlot), TourUp(d, ST.tileUp), ST.deckTilePointerDelay, 62);
                TourFrame(d, STT::DeckTile(true, ST.emptySlot));
                TourSelect(d, STT::DeckTile(true, ST.emptySlot));
                d.completedTutorialActions = 62;
            });
            return;
        case 62:
            if (!press) return;
            // The empty deck place's press: the swap is asked for.
            SecondTourPressDeckTile(d, false, ST.emptySlot);
            d.DisableDarkenedFrame();
            // The selection frame was put up in step 61 for this one tap, so it is taken down
            // together with the rest.
            d.DisableSelectionFrame();
            d.DestroyPointer();
            step = 63;
            return;
        case 63:
            // Waits for the swap to be reported, not for the tap, so 64 is saved only when the
            // card is really in the deck.
            if (action != TutorialAction::CardSwapped) return;
            step = 64;
            TourPointer(d, STT::PageButtonIcon(STT::BattlePageIndex), TourUp(d, ST.pageUp), ST.swapBattlePagePointerDelay, 64);
            TourFrame(d, STT::PageButtonIcon(STT::BattlePageIndex), {.top = ST.pageTop});
            SecondTourSave(d, SecondTourTutorial, 64);
            return;
        case 64:
            if (!press && !d.initializationTrigger) return;
            d.initializationTrigger = false;
            if (menu) menu->ScrollToBattlePage();
            TourClear(d);
            // Darkens everything with no hole while the page scrolls and until the name panel
            // comes, so no tap can reach a faux button in between.
            d.EnableDarkenedFrame(ST.noCutLeft, ST.noCutRight, ST.noCutBottom, ST.noCutTop);
            d.InvokeInSeconds(ST.pageDelay, [&d] {
                // Without the panel only a warning is logged. The counter still moves to 65, which
                // then waits for the login event or a restart.
                if (LoginUI* login = LoginUI::instance(d.engine())) login->Show();
                else d.engine().log().Warning("Tutorial: the target name panel is gone");
                d.completedTutorialActions = 65;
            });
            return;
        case 65:
            // A restart at this step counts as a name already given, so the panel is not shown a
            // second time.
            if (action != TutorialAction::PlayerLogin && !d.initializationTrigger) return;
            d.initializationTrigger = false;
            d.DisableDarkenedFrame();
            if (d.darkenBackground) d.darkenBackground->SetActive(false);
            d.DestroyPointer();
            d.SetLabel("BattleRealOpponent", ST.realOpponentAt);
            // The counter is set before the pointer is asked for, so that the pointer's step and
            // the current step agree from the start.
            step = 66;
            TourPointer(d, STT::BattleButton(), TourUp(d, ST.battleUp), ST.battleButtonPointerDelay, 66);
            TourFrame(d, STT::BattleButton());
            return;
        case 66:
            if (!press) return;
            SecondTourFinish(d);
            return;
        default:
            // Reached by numbers outside the tour, such as the 67 set at its finish.
            return;
    }
}

}  // namespace

TutorialDriver::StepScript SecondMetagameScript() {
    // The script keeps no state of its own: the counter and the trigger live in the driver, so a
    // new copy goes on wherever the driver stands. The event's position is not used.
    return [](TutorialDriver& d, TutorialAction action, glm::vec2) { SecondTourStep(d, action); };
}

}  // namespace Quarrystone::Drovn::Game
