#include "tutorial/tutorial_second_tour.h"

#include <memory>
#include <utility>

#include <functional>
#include <optional>
#include <string>

#include "app/player_model_coordinator.h"
#include "presentation/main_menu.h"
#include "presentation/shop.h"
#include "ui/collection/cardinfo/info_panel_ui.h"
#include "ui/collection/deck/deck_building_page.h"
#include "ui/menu/battle_screen_ui.h"
#include "ui/menu/main_menu_ui.h"
#include "ui/shop/chest_unlock/unlock_chest_screen.h"
#include "ui/shop/page/shop_screen.h"
#include "server/account_requests.h"
#include "server/web_api_request.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Tutorial = SharedDataDefinitions::Tutorial;

// ----- the numbers of the tour -----

constexpr Tutorial SecondTourTutorial = Tutorial::TutorialSecondMetagame;
// The second tutorial chest's award number.
constexpr int32_t SecondTourChestNumber = 2;
// The chest's slot, the shop's deal slot the tour buys, and the cards it places.
constexpr int32_t SecondTourChestSlot = 0;
constexpr int32_t SecondTourDealSlot = 2;
constexpr int32_t SecondTourBoughtCard = 79;
constexpr int32_t SecondTourReplacedCard = 0;
// The end: the counter past the tour, and the step the server keeps for a finished tutorial.
constexpr int32_t SecondTourPastEnd = 67;
constexpr int32_t SecondTourServerFinished = 200;

// Where the labels stand.
constexpr glm::vec2 SecondTourGetGemsAt{0, -100};
constexpr glm::vec2 SecondTourFirstOneAt{0, 125};
constexpr glm::vec2 SecondTourOpenNowAt{0, -100};
constexpr glm::vec2 SecondTourNewTacticAt{0, -100};
constexpr glm::vec2 SecondTourAddToHandAt{0, 0};
constexpr glm::vec2 SecondTourRealOpponentAt{0, 150};

// The waits (s of game time).
constexpr float SecondTourPopupSettle = 0.1f;
constexpr float SecondTourLabelDelay = 1.0f;
constexpr float SecondTourGemShopSettle = 2.1f;
constexpr float SecondTourPageSettle = 1.6f;
constexpr float SecondTourDealPopupSettle = 0.75f;
constexpr float SecondTourAfterDealMove = 1.0f;
constexpr float SecondTourDeckScrollDelay = 1.0f;
constexpr float SecondTourFinishDelay = 0.7f;
// The cut-out of step 64: off the screen, so that all of it is dark and no tap counts.
constexpr float SecondTourNoCutLeft = -1, SecondTourNoCutRight = 0, SecondTourNoCutBottom = -1, SecondTourNoCutTop = 0;

// ----- provisional: the targets, their frames and pointers (until the shared tour targets) -----

enum class SecondTourTarget {
    ChestSlot0, UnlockButton, OpenNowButton, ShopPageButton, DeckPageButton, BattlePageButton, FirstGemTile, DealTile2,
    BuyButton, LibraryTile79, DeckTile0, UseButton, BattleButton
};

struct SecondTourMargins {
    float left = 0, right = 0, bottom = 0, top = 0;
};

MainMenu* SecondTourMenu(TutorialDriver& d) { return dynamic_cast<MainMenu*>(d.RegisteredMainMenuUI()); }

BattlePage* SecondTourBattlePage(TutorialDriver& d) {
    MainMenu* menu = SecondTourMenu(d);
    return menu ? dynamic_cast<BattlePage*>(menu->battleScreen.get()) : nullptr;
}

UnlockChestScreen* SecondTourUnlockPopup(TutorialDriver& d) {
    MainMenu* menu = SecondTourMenu(d);
    return menu ? dynamic_cast<UnlockChestScreen*>(menu->unlockChestPopup.get()) : nullptr;
}

ShopScreen* SecondTourShop(TutorialDriver& d) { return dynamic_cast<ShopScreen*>(ShopUI::instance(d.engine())); }

ChestPopupUI* SecondTourChestPopup(TutorialDriver& d) {
    MainMenu* menu = SecondTourMenu(d);
    return menu ? menu->chestPopupUI.get() : nullptr;
}

DeckBuildingPage* SecondTourDeckPage(TutorialDriver& d) {
    MainMenu* menu = SecondTourMenu(d);
    return menu ? dynamic_cast<DeckBuildingPage*>(menu->deckBuilder.get()) : nullptr;
}

DeckBuildingSpellTab* SecondTourSpellTab(TutorialDriver& d) {
    DeckBuildingPage* page = SecondTourDeckPage(d);
    return page ? page->spellTab() : nullptr;
}

Platform::GameObject* SecondTourFooterIcon(TutorialDriver& d, size_t page) {
    MainMenu* menu = SecondTourMenu(d);
    if (!menu || page >= menu->pageButtons.size() || !menu->pageButtons[page] || !menu->pageButtons[page]->icon) return nullptr;
    return &menu->pageButtons[page]->icon->object();
}

Platform::GameObject* SecondTourObject(TutorialDriver& d, SecondTourTarget t) {
    auto of = [](auto& ref) -> Platform::GameObject* { return ref ? &ref->object() : nullptr; };
    switch (t) {
        case SecondTourTarget::ChestSlot0: {
            BattlePage* page = SecondTourBattlePage(d);
            return page && !page->chests.empty() ? of(page->chests[0]) : nullptr;
        }
        case SecondTourTarget::UnlockButton: {
            UnlockChestScreen* popup = SecondTourUnlockPopup(d);
            return popup ? popup->unlockButton.get() : nullptr;
        }
        case SecondTourTarget::OpenNowButton: {
            UnlockChestScreen* popup = SecondTourUnlockPopup(d);
            return popup ? popup->openNowButton.get() : nullptr;
        }
        case SecondTourTarget::ShopPageButton: return SecondTourFooterIcon(d, 0);
        case SecondTourTarget::DeckPageButton: return SecondTourFooterIcon(d, 1);
        case SecondTourTarget::BattlePageButton: return SecondTourFooterIcon(d, 2);
        case SecondTourTarget::FirstGemTile: {
            ShopScreen* shop = SecondTourShop(d);
            Platform::GameObject* image = shop && !shop->gemUIItems.empty() ? shop->gemUIItems[0].gemImage.get() : nullptr;
            Platform::Transform* parent = image ? image->transform().parent() : nullptr;
            return parent ? &parent->object() : nullptr;
        }
        case SecondTourTarget::DealTile2: {
            ShopScreen* shop = SecondTourShop(d);
            ShopCardUI* tile = shop ? shop->shopCardUIs[2].get() : nullptr;
            Platform::Transform* parent = tile && tile->cardUI ? tile->cardUI->object().transform().parent() : nullptr;
            return parent ? &parent->object() : nullptr;
        }
        case SecondTourTarget::BuyButton: {
            ShopScreen* shop = SecondTourShop(d);
            return shop ? shop->buyCardButton.get() : nullptr;
        }
        case SecondTourTarget::LibraryTile79: {
            DeckBuildingSpellTab* tab = SecondTourSpellTab(d);
            DeckBuildingCardUI* tile = tab ? tab->GetLibraryCard(SecondTourBoughtCard) : nullptr;
            return tile ? of(tile->selection) : nullptr;
        }
        case SecondTourTarget::DeckTile0: {
            DeckBuildingSpellTab* tab = SecondTourSpellTab(d);
            DeckBuildingCardUI* tile = tab ? tab->GetDeckCard(SecondTourReplacedCard) : nullptr;
            return tile ? of(tile->selection) : nullptr;
        }
        case SecondTourTarget::UseButton: {
            MainMenu* menu = SecondTourMenu(d);
            auto* panel = menu ? dynamic_cast<InfoPanelScreen*>(menu->infoPanel.get()) : nullptr;
            return panel ? of(panel->useButton) : nullptr;
        }
        case SecondTourTarget::BattleButton: {
            BattlePage* page = SecondTourBattlePage(d);
            return page ? of(page->battleButtonContainer) : nullptr;
        }
    }
    return nullptr;
}

struct SecondTourRect {
    float left, right, bottom, top;
};

std::optional<SecondTourRect> SecondTourRectOf(TutorialDriver& d, SecondTourTarget t) {
    Platform::GameObject* object = SecondTourObject(d, t);
    if (!object) {
        d.engine().log().Warning("Tutorial: the tour's target " + std::to_string(static_cast<int>(t)) + " is gone");
        return std::nullopt;
    }
    const auto c = Platform::RectOf(*object).WorldCorners();
    return SecondTourRect{c[0].x, c[2].x, c[0].y, c[2].y};
}

void SecondTourFrameRect(TutorialDriver& d, SecondTourRect r, SecondTourMargins m) {
    d.EnableDarkenedFrame(r.left + m.left, r.right - m.right, r.bottom + m.bottom, r.top + m.top);
}

void SecondTourFrame(TutorialDriver& d, SecondTourTarget t, SecondTourMargins m) {
    if (std::optional<SecondTourRect> r = SecondTourRectOf(d, t)) SecondTourFrameRect(d, *r, m);
}

std::optional<glm::vec2> SecondTourScreenPoint(TutorialDriver& d, SecondTourTarget t) {
    Platform::GameObject* object = SecondTourObject(d, t);
    if (!object) return std::nullopt;
    const glm::vec3 p = object->transform().Position();
    return glm::vec2{p.x, p.y};
}

void SecondTourFrameAt(TutorialDriver& d, SecondTourTarget t, std::optional<glm::vec2> at, SecondTourMargins m) {
    std::optional<SecondTourRect> r = SecondTourRectOf(d, t);
    const std::optional<glm::vec2> now = SecondTourScreenPoint(d, t);
    if (!r || !at || !now) return;
    const glm::vec2 shift = *at - *now;
    SecondTourFrameRect(d, {r->left + shift.x, r->right + shift.x, r->bottom + shift.y, r->top + shift.y}, m);
}

constexpr float SecondTourWorldUnit = 100;

void SecondTourPointer(TutorialDriver& d, SecondTourTarget t, glm::vec2 offset, float delay, int32_t step) {
    Platform::GameObject* object = SecondTourObject(d, t);
    if (!object) return;
    d.SpawnPointerIfNotProgressed(*object, glm::vec3(offset * SecondTourWorldUnit, 0), delay, step);
}

void SecondTourSelectionFrame(TutorialDriver& d, SecondTourTarget t) {
    if (std::optional<SecondTourRect> r = SecondTourRectOf(d, t)) d.EnableSelectionFrame(r->left, r->right, r->bottom, r->top);
}

void SecondTourStartOpenChest(TutorialDriver& d) {
    if (BattlePage* page = SecondTourBattlePage(d)) page->StartOpenChest(SecondTourChestSlot);
}

void SecondTourStartUnlocking(TutorialDriver& d) {
    if (UnlockChestScreen* popup = SecondTourUnlockPopup(d)) popup->StartOpenClick();
}

void SecondTourOpenWithGems(TutorialDriver& d) {
    if (UnlockChestScreen* popup = SecondTourUnlockPopup(d)) popup->OpenWithGemsClick();
}

void SecondTourGotoGemShopSlow(TutorialDriver& d) {
    if (MainMenu* menu = SecondTourMenu(d)) menu->GotoGemShopSlow();
}

float SecondTourDealMoveSeconds(TutorialDriver& d) {
    ShopScreen* shop = SecondTourShop(d);
    return shop ? shop->popUpCardNewMoveDuration : 0;
}

float SecondTourSelectAwakeSeconds(TutorialDriver& d) {
    DeckBuildingSpellTab* tab = SecondTourSpellTab(d);
    return tab ? tab->selectAwakeTweenDuration : 0;
}

float SecondTourSelectSeconds(TutorialDriver& d) {
    DeckBuildingSpellTab* tab = SecondTourSpellTab(d);
    return tab ? tab->selectTweenDuration : 0;
}

void SecondTourScrollDeckListUp(TutorialDriver& d, std::function<void()> then) {
    DeckBuildingPage* page = SecondTourDeckPage(d);
    if (!page || !page->scrollRect) {
        then();
        return;
    }
    page->scrollRect->SetNormalizedPosition({page->scrollRect->normalizedPosition().x, 0.9f});
    then();
}

void SecondTourPressLibraryTile(TutorialDriver& d, int32_t cardId) {
    DeckBuildingSpellTab* tab = SecondTourSpellTab(d);
    if (DeckBuildingCardUI* tile = tab ? tab->GetLibraryCard(cardId) : nullptr) tile->OnCardPress();
}

void SecondTourPressDeckTile(TutorialDriver& d, int32_t cardId) {
    DeckBuildingSpellTab* tab = SecondTourSpellTab(d);
    if (DeckBuildingCardUI* tile = tab ? tab->GetDeckCard(cardId) : nullptr) tile->OnCardPress();
}

void SecondTourUse(TutorialDriver& d) {
    MainMenu* menu = SecondTourMenu(d);
    if (InfoPanelUI* panel = menu ? menu->infoPanel.get() : nullptr) panel->OnUsePress();
}

// ----- the server -----

bool SecondTourOnline(TutorialDriver& d) { return static_cast<bool>(WebAPIRequest::Services(d.engine()).http); }

void SecondTourSave(TutorialDriver& d, Tutorial tutorial, int32_t step) {
    if (!SecondTourOnline(d)) return;
    std::make_shared<UpdateTutorialWebRequest>(d.engine())->Send(tutorial, step);
}

void SecondTourAwardChest(TutorialDriver& d) {
    if (SecondTourOnline(d)) std::make_shared<AwardTutorialChestWebRequest>(d.engine())->Send(SecondTourChestNumber);
}

void SecondTourAwardGems(TutorialDriver& d) {
    if (SecondTourOnline(d)) std::make_shared<AwardTutorialGemsWebRequest>(d.engine())->Send();
}

// ----- the player's record -----

const SharedDataDefinitions::Player* SecondTourPlayer(TutorialDriver& d) {
    PlayerModelCoordinator* pmc = d.RegisteredCoordinator();
    return pmc ? pmc->player.get() : nullptr;
}

// The store gives gems without asking (the server decides every gem price).
bool SecondTourGemFree(TutorialDriver& d) {
    const SharedDataDefinitions::Player* player = SecondTourPlayer(d);
    return player && player->StoreContents && player->StoreContents->IsGemFree();
}

bool SecondTourHasGems(TutorialDriver& d) {
    const SharedDataDefinitions::Player* player = SecondTourPlayer(d);
    return player && player->PlayerProgress && player->PlayerProgress->Gems > 0;
}

// ----- the steps -----

void SecondTourClear(TutorialDriver& d) {
    d.DestroyPointer();
    d.DisableDarkenedFrame();
}

void SecondTourWholeScreen(TutorialDriver& d) {
    const glm::vec2 size = d.OverlayPixels();
    d.EnableDarkenedFrame(0, size.x, 0, size.y);
}

void SecondTourFinish(TutorialDriver& d) {
    d.DisableDarkenedFrame();
    d.DisableLabel();
    TutorialUI::shared(d.engine()).activeTutorial = Tutorial::None;
    d.SetSkipTutorialActive(false);
    d.DestroyPointer();
    d.InvokeInSeconds(SecondTourFinishDelay, [&d] {
        if (d.clickBlock) d.clickBlock->SetActive(false);
        d.completedTutorialActions = SecondTourPastEnd;
        SecondTourSave(d, Tutorial::None, SecondTourServerFinished);
        if (BattleScreenUI* page = SecondTourBattlePage(d)) page->StartBattle();
        d.ReportTutorialCompletion("play");
    });
}

void SecondTourStep(TutorialDriver& d, TutorialAction action) {
    const bool press = action == TutorialAction::FauxButtonPress;
    int32_t& step = d.completedTutorialActions;
    switch (step) {
        case 42:
            if (action != TutorialAction::None) return;
            step = 43;
            SecondTourAwardChest(d);
            return;
        case 43:
            if (action != TutorialAction::ReceiveSecondTutorialChest && !d.initializationTrigger) return;
            d.initializationTrigger = false;
            SecondTourFrame(d, SecondTourTarget::ChestSlot0, {.top = 32});
            SecondTourPointer(d, SecondTourTarget::ChestSlot0, {0, 0.3f}, 1.5f, 44);
            step = 44;
            SecondTourSave(d, SecondTourTutorial, 43);
            return;
        case 44:
            if (!press) return;
            SecondTourStartOpenChest(d);
            SecondTourClear(d);
            d.InvokeInSeconds(SecondTourPopupSettle, [&d] {
                SecondTourPointer(d, SecondTourTarget::UnlockButton, {0.5f, 0.15f}, 0.75f, 45);
                SecondTourFrame(d, SecondTourTarget::UnlockButton, {});
                d.completedTutorialActions = 45;
            });
            return;
        case 45:
            if (!press) return;
            SecondTourStartUnlocking(d);
            SecondTourClear(d);
            step = 46;
            return;
        case 46:
            if (action != TutorialAction::ChestUnlocking) return;
            if (SecondTourGemFree(d)) {
                // The gems come without the shop; the step waits for them, however long the award
                // takes (a refused award leaves it waiting: the skip button is the way out).
                SecondTourAwardGems(d);
                d.InvokeInSecondsConditioinal(
                    0,
                    [&d] {
                        d.completedTutorialActions = 50;
                        d.TriggerTutorialEvent(SecondTourTutorial, TutorialAction::FauxButtonPress);
                    },
                    [&d](int32_t) { return SecondTourHasGems(d); });
                return;
            }
            SecondTourFrame(d, SecondTourTarget::ShopPageButton, {});
            d.InvokeInSeconds(SecondTourLabelDelay, [&d] {
                d.SetLabel("GetGems", SecondTourGetGemsAt);
                SecondTourPointer(d, SecondTourTarget::ShopPageButton, {0, 0.5f}, 1.25f, 47);
                d.completedTutorialActions = 47;
            });
            return;
        case 47:
            if (!press && !d.initializationTrigger) return;
            d.DisableLabel();
            d.initializationTrigger = false;
            SecondTourGotoGemShopSlow(d);
            d.DestroyPointer();
            if (ShopUI* shop = SecondTourShop(d)) shop->SetFirstGemOptionFree();
            d.DisableDarkenedFrame();
            d.InvokeInSeconds(SecondTourGemShopSettle, [&d] {
                d.SetLabel("FirstOneOnUs", SecondTourFirstOneAt);
                SecondTourPointer(d, SecondTourTarget::FirstGemTile, {0.5f, 0.5f}, 0.75f, 48);
                SecondTourFrame(d, SecondTourTarget::FirstGemTile, {});
                d.completedTutorialActions = 48;
            });
            return;
        case 48:
            if (!press) return;
            d.DisableLabel();
            SecondTourAwardGems(d);
            SecondTourClear(d);
            step = 49;
            return;
        case 49:
            if (action != TutorialAction::ReceivedTutorialGems) return;
            step = 50;
            SecondTourPointer(d, SecondTourTarget::BattlePageButton, {0, 0.5f}, 2.75f, 50);
            SecondTourFrame(d, SecondTourTarget::BattlePageButton, {.top = 16});
            SecondTourSave(d, SecondTourTutorial, 50);
            return;
        case 50:
            if (!press && !d.initializationTrigger) return;
            d.initializationTrigger = false;
            if (MainMenuUI* menu = d.RegisteredMainMenuUI()) menu->ScrollToBattlePage();
            SecondTourClear(d);
            d.InvokeInSeconds(SecondTourPageSettle, [&d] {
                SecondTourPointer(d, SecondTourTarget::ChestSlot0, {0, 0.3f}, 0.75f, 51);
                SecondTourFrame(d, SecondTourTarget::ChestSlot0, {.top = 32});
                d.SetLabel("OpenNowWithGems", SecondTourOpenNowAt);
                d.completedTutorialActions = 51;
            });
            return;
        case 51:
            if (!press && !d.initializationTrigger) return;
            d.DisableLabel();
            d.initializationTrigger = false;
            SecondTourStartOpenChest(d);
            SecondTourClear(d);
            d.InvokeInSeconds(SecondTourPopupSettle, [&d] {
                SecondTourPointer(d, SecondTourTarget::OpenNowButton, {0.5f, 0.5f}, 0.75f, 52);
                SecondTourFrame(d, SecondTourTarget::OpenNowButton, {});
                d.completedTutorialActions = 52;
            });
            return;
        case 52:
            if (!press) return;
            SecondTourOpenWithGems(d);
            SecondTourClear(d);
            step = 53;
            return;
        case 53:
            if (action != TutorialAction::ChestOpened) return;
            step = 54;
            SecondTourWholeScreen(d);
            return;
        case 54:
            if (action == TutorialAction::ChestUnlockUIClosed || d.initializationTrigger) {
                d.initializationTrigger = false;
                step = 55;
                SecondTourFrame(d, SecondTourTarget::ShopPageButton, {.top = 16});
                d.InvokeInSeconds(SecondTourLabelDelay, [&d] {
                    d.SetLabel("NewTactic", SecondTourNewTacticAt);
                    SecondTourPointer(d, SecondTourTarget::ShopPageButton, {0, 0.5f}, 0.75f, 55);
                });
                return;
            }
            if (!press) return;
            // Every tap moves the reveal on; this step shows no pointer.
            d.DestroyPointer();
            SecondTourWholeScreen(d);
            if (ChestPopupUI* popup = SecondTourChestPopup(d)) popup->OnNextClick();
            return;
        case 55:
            if (!press) return;
            d.DisableLabel();
            if (MainMenuUI* menu = d.RegisteredMainMenuUI()) menu->ScrollToShopPage(false);
            if (ShopUI* shop = SecondTourShop(d)) shop->ScrollToTop();
            SecondTourClear(d);
            step = 56;
            d.InvokeInSeconds(SecondTourPageSettle, [&d] {
                SecondTourPointer(d, SecondTourTarget::DealTile2, {0, 0.5f}, 0, 56);
                SecondTourFrame(d, SecondTourTarget::DealTile2, {});
            });
            return;
        case 56:
            if (!press) return;
            if (ShopUI* shop = SecondTourShop(d)) shop->PopupCard(SecondTourDealSlot);
            SecondTourClear(d);
            step = 57;
            d.InvokeInSeconds(SecondTourDealPopupSettle, [&d] {
                SecondTourPointer(d, SecondTourTarget::BuyButton, {0, 0.3f}, 0, 57);
                SecondTourFrame(d, SecondTourTarget::BuyButton, {});
            });
            return;
        case 57:
            if (!press) return;
            if (ShopUI* shop = SecondTourShop(d)) shop->PurchaseDailyDeal(SecondTourDealSlot, shop->GetDealsRotationCount(), false);
            SecondTourClear(d);
            step = 58;
            return;
        case 58:
            // Whatever the purchase's outcome: a refused one moves on as well.
            if (action != TutorialAction::CardPurchased) return;
            SecondTourSave(d, SecondTourTutorial, 59);
            d.InvokeInSeconds(SecondTourDealMoveSeconds(d) + SecondTourAfterDealMove, [&d] {
                if (ShopUI* shop = SecondTourShop(d)) shop->ClosePopup();
                if (ChestPopupUI* popup = SecondTourChestPopup(d)) popup->CloseUI();
                const std::optional<glm::vec2> noted = SecondTourScreenPoint(d, SecondTourTarget::DeckPageButton);
                d.InvokeInSeconds(SecondTourLabelDelay, [&d, noted] {
                    d.SetLabel("AddToHand", SecondTourAddToHandAt);
                    SecondTourPointer(d, SecondTourTarget::DeckPageButton, {0, 0.5f}, 1.25f, 59);
                    SecondTourFrameAt(d, SecondTourTarget::DeckPageButton, noted, {.top = 16});
                    d.completedTutorialActions = 59;
                });
            });
            return;
        case 59:
            if (!press && !d.initializationTrigger) return;
            d.DisableLabel();
            d.initializationTrigger = false;
            if (MainMenuUI* menu = d.RegisteredMainMenuUI()) menu->ScrollToDeckBuildingPage();
            SecondTourClear(d);
            step = 60;
            d.InvokeInSeconds(SecondTourDeckScrollDelay, [&d] {
                SecondTourScrollDeckListUp(d, [&d] {
                    SecondTourPointer(d, SecondTourTarget::LibraryTile79, {0, 0.8f}, 0.75f, 60);
                    SecondTourFrame(d, SecondTourTarget::LibraryTile79, {});
                });
            });
            return;
        case 60:
            if (!press) return;
            SecondTourPressLibraryTile(d, SecondTourBoughtCard);
            SecondTourClear(d);
            d.InvokeInSeconds(SecondTourSelectAwakeSeconds(d), [&d] {
                SecondTourPointer(d, SecondTourTarget::UseButton, {0, 0.3f}, 0.75f, 61);
                SecondTourFrame(d, SecondTourTarget::UseButton, {.bottom = 48, .top = 16});
                d.completedTutorialActions = 61;
            });
            return;
        case 61:
            if (!press) return;
            SecondTourUse(d);
            SecondTourClear(d);
            d.InvokeInSeconds(SecondTourSelectSeconds(d), [&d] {
                SecondTourPointer(d, SecondTourTarget::DeckTile0, {0, 0.8f}, 0, 62);
                SecondTourFrame(d, SecondTourTarget::DeckTile0, {});
                SecondTourSelectionFrame(d, SecondTourTarget::DeckTile0);
                d.completedTutorialActions = 62;
            });
            return;
        case 62:
            if (!press) return;
            SecondTourPressDeckTile(d, SecondTourReplacedCard);
            d.DisableDarkenedFrame();
            d.DisableSelectionFrame();
            d.DestroyPointer();
            step = 63;
            return;
        case 63:
            if (action != TutorialAction::CardSwapped) return;
            step = 64;
            SecondTourPointer(d, SecondTourTarget::BattlePageButton, {0, 0.5f}, 0.75f, 64);
            SecondTourFrame(d, SecondTourTarget::BattlePageButton, {.top = 16});
            SecondTourSave(d, SecondTourTutorial, 64);
            return;
        case 64:
            if (!press && !d.initializationTrigger) return;
            d.initializationTrigger = false;
            if (MainMenuUI* menu = d.RegisteredMainMenuUI()) menu->ScrollToBattlePage();
            SecondTourClear(d);
            d.EnableDarkenedFrame(SecondTourNoCutLeft, SecondTourNoCutRight, SecondTourNoCutBottom, SecondTourNoCutTop);
            d.InvokeInSeconds(SecondTourPageSettle, [&d] {
                if (LoginUI* login = LoginUI::instance(d.engine())) login->Show();
                d.completedTutorialActions = 65;
            });
            return;
        case 65:
            if (action != TutorialAction::PlayerLogin && !d.initializationTrigger) return;
            d.initializationTrigger = false;
            d.DisableDarkenedFrame();
            if (d.darkenBackground) d.darkenBackground->SetActive(false);
            d.DestroyPointer();
            d.SetLabel("BattleRealOpponent", SecondTourRealOpponentAt);
            step = 66;
            SecondTourPointer(d, SecondTourTarget::BattleButton, {0, 0.5f}, 0, 66);
            SecondTourFrame(d, SecondTourTarget::BattleButton, {});
            return;
        case 66:
            if (!press) return;
            SecondTourFinish(d);
            return;
        default:
            return;
    }
}

}  // namespace

TutorialDriver::StepScript SecondMetagameScript() {
    return [](TutorialDriver& d, TutorialAction action, glm::vec2) { SecondTourStep(d, action); };
}

}  // namespace Quarrystone::Drovn::Game
