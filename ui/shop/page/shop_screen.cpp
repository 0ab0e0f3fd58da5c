/*
 * Runs the shop page: fills the deal, gold and chest tiles from the store contents and the rules,
 * counts down to the next rotation, and turns presses into popups and purchase requests.
 * Initialize and RefreshShopContents bring in the contents, and the page keeps its own copy in
 * shopContents, which the countdown, the popups and the purchases read. The countdown hides the
 * deals shortly before a rotation and asks for new contents after it; the refresh that follows can
 * then reveal the tiles. nowShowing holds the slot of the open deal popup, or -1, and
 * dealAnimState says whether the tiles are hidden, being revealed or at rest.
 */
#include "ui/shop/page/shop_screen.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include <glm/gtc/quaternion.hpp>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/text/localization.h"
#include "platform/text/number_format.h"
#include "presentation/battle_presentation.h"
#include "presentation/main_menu.h"
#include "rules/client_time.h"
#include "rules/json/record.h"
#include "server/session_requests.h"
#include "server/store_requests.h"
#include "ui/shop/price_colour.h"
#include "ui/toolkit/member_tween.h"
#include "ui/toolkit/screen_animations.h"
#include "ui/toolkit/screen_parts.h"
#include "ui/toolkit/sprite_manager.h"
#include "ui/toolkit/ui_string_utils.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;
using Platform::Ease;
using DealType = SDD::DailyDealType;
using PurchaseType = SDD::PurchaseType;

namespace {

// A tick is 100 nanoseconds, so the three seconds below are 30,000,000 ticks. The rotation time
// and the client time are both compared in ticks.
constexpr int64_t kShopPageTicksPerSecond = 10'000'000;

// The countdown's last seconds, in which the tiles hide before the rotation.
constexpr int64_t kShopPageHideBeforeRotation = 3 * kShopPageTicksPerSecond;

// Durations are in seconds. The stagger is multiplied by the slot, so slot 5 starts its reveal 5 *
// 0.1 = 0.5 seconds after slot 0.
constexpr struct {
    float revealStagger = 0.1f, revealFade = 0.5f, revealGrow = 0.25f;
    float popupScaleFrom = 0.5f, dimmedAlpha = 0.75f;
    float chestStartX = 40, chestDrop = 200, chestTurn = -25, chestSeconds = 0.7f;
    float popInFrom = 0.1f;
    float scrollSeconds = 0.5f, dealsScrollDelay = 1.0f;
    float updateInterval = 1.0f;
} kShopPage;

GameMaster* ShopPageMaster(Platform::Engine& engine) { return GameMaster::instance(engine); }

// Null while there is no game controller, no coordinator or no player. The pointer is borrowed
// from the coordinator, and the methods below fetch it anew on each call instead of storing it.
SDD::Player* ShopPagePlayer(Platform::Engine& engine) {
    GameMaster* master = ShopPageMaster(engine);
    return master && master->pmc ? master->pmc->player.get() : nullptr;
}

// Points into the controller's own rules, so a result other than null also proves that the
// controller exists. ShopChestPopup::Show relies on that.
const SDD::MetaRuleset* ShopPageRules(Platform::Engine& engine) {
    GameMaster* master = ShopPageMaster(engine);
    return master && master->MetaRuleset ? &*master->MetaRuleset : nullptr;
}

const SDD::PlayerProgress* ShopPageProgress(const SDD::Player* player) {
    return player && player->PlayerProgress ? &*player->PlayerProgress : nullptr;
}

// Missing progress counts as 0 gems, so a positive price is out of reach and a price of 0 is not.
int32_t ShopPageGems(const SDD::Player* player) {
    const SDD::PlayerProgress* progress = ShopPageProgress(player);
    return progress ? progress->Gems : 0;
}

// No controller, or offline: the page does nothing.
bool ShopPageInert(Platform::Engine& engine) {
    GameMaster* master = ShopPageMaster(engine);
    return !master || master->offlineMode;
}

// The key's format filled with the number (the key and the number while the table lacks or breaks it).
std::string ShopPageFormat(const Platform::Localization& texts, std::string_view key, int32_t number) {
    // A missing text and a format that throws end in the same fallback: key "TierNumber" with 3
    // gives "TierNumber 3". A broken translation therefore shows on the label and does not stop
    // the refresh that asked for it.
    if (!texts.Get(key).empty()) {
        try {
            return texts.Format(key, {number});
        } catch (const std::exception&) {
        }
    }
    return std::string(key) + " " + std::to_string(number);
}

// A template over the label type because plain and rich labels are both written through it. An
// unbound label is skipped, so a page built without some part still refreshes the rest.
template <class T>
void ShopPageWrite(const Platform::Ref<T>& label, std::string_view text) {
    if (label) label->SetText(text);
}

// The entry of a sprite list, the placeholder for an empty list (never an index below 0).
std::string ShopPageSprite(const std::vector<std::string>& list, size_t index) {
    // The empty check has to come first: size() - 1 is unsigned and would wrap to a huge number.
    // An index past the end gives the last entry, so index 1 in a list of one returns entry 0.
    if (list.empty()) return std::string(SpriteManager::PlaceholderSprite);
    return list[std::min(index, list.size() - 1)];
}

std::string ShopPageChestName(const Platform::Localization& texts, const SDD::ChestContentsRarityRule* rule) {
    // A null rule is allowed and gives an empty name, so callers can pass the result of a lookup
    // straight in.
    return rule && rule->ChestName ? Toolkit::TextOrKey(texts, *rule->ChestName + "_Name") : std::string();
}

// The discount section of a tile: for a key of the map, hidden below 1, else shown with the
// regular price; a key the map lacks leaves it as it is.
void ShopPageDiscount(const std::optional<Json::OrderedMap<std::string, int32_t>>* discounts, const std::string& key,
                      int32_t price, const Platform::Ref<Platform::GameObject>& section, const Platform::Ref<Platform::Text>& text) {
    int32_t percentage = 0;
    // The map comes as a pointer to an optional, so a caller without store contents can pass null.
    // TryGetValue fills the percentage that the steps below depend on.
    if (!discounts || !*discounts || !(*discounts)->TryGetValue(key, percentage)) return;
    if (percentage < 1) {
        Toolkit::Show(section, false);
        return;
    }
    Toolkit::Show(section, true);
    // The price passed in is the one the tile charges. The regular price is worked back from it
    // and the percentage, and shown beside it.
    ShopPageWrite(text, Platform::FormatNumber(SDD::StoreContents::RegularPrice(price, percentage), "N0"));
}

ChestUI* ShopPageReplaceChest(Platform::Engine& engine, Platform::Ref<ChestUI>& view, int32_t chestId, int32_t prestigeTier) {
    SpriteManager* sprites = SpriteManager::instance(engine);
    if (!sprites || !view) return view.get();
    // The reference is pointed at the view that ReplaceChestUI returns, because the next refresh
    // has to start from the view now in place. On null the old view stays. This is why callers
    // pass their own member and not a copy.
    if (ChestUI* replaced = sprites->ReplaceChestUI(chestId, prestigeTier, *view)) view = *replaced;
    return view.get();
}

MainMenuUI* ShopPageMenu(Platform::Engine& engine) {
    GameMaster* master = ShopPageMaster(engine);
    return master && master->pmc ? master->pmc->mainMenu.get() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// A deal tile

void ShopCardUI::OnCreate() {
    // Looks on the tile's own object. The deal popup's card is built without a button, so myButton
    // stays unset there and the button methods check for that.
    if (Platform::Button* own = object().Find<Platform::Button>()) myButton = *own;
}

// Keeps a copy of the deal, so CanAfford and RefreshUI work from what this tile shows, whatever
// happens to the list it came from. PopupCard fills the popup's card this way.
void ShopCardUI::Setup(const SDD::DailyDeal& theDeal) {
    deal = theDeal;
    RefreshUI();
}

// Without progress, gold and gem deals count as out of reach. Other purchase types have no balance
// to check and pass. A price of 500 gold passes with exactly 500 and fails with 499.
bool ShopCardUI::CanAfford() const {
    const SDD::PlayerProgress* progress = ShopPageProgress(ShopPagePlayer(engine()));
    if (deal.PurchaseType == PurchaseType::Gems) return progress && progress->Gems >= deal.Price;
    if (deal.PurchaseType == PurchaseType::Gold) return progress && progress->Gold >= deal.Price;
    return true;
}

void ShopCardUI::DisableUIs(bool /*disableCard*/) {
    // The parts in the list share one reference type and fit a loop; the ones below have other
    // types and are hidden one by one. After this the drawing code has just to show what it needs.
    for (const auto* part : {&cardContainer, &freeText, &adFreeText, &costSection, &goldDiscount, &chestDisplay})
        Toolkit::Show(*part, false);
    Toolkit::Show(objectBG, false);
    Toolkit::Show(rarityText, false);
    Toolkit::Show(raritySprite, false);
    Toolkit::Show(mysteryCardBG, false);
    Toolkit::Show(purchasedText, false);
}

void ShopCardUI::DisableButton() {
    if (myButton) myButton->interactable = false;
}

void ShopCardUI::EnableButton() {
    if (myButton) myButton->interactable = true;
}

void ShopCardUI::RefreshUI() {
    Platform::Engine& app = engine();
    const Platform::Localization& texts = Platform::Localization::Of(app);
    app.log().Info(deal.ToString());
    // Tiles are drawn again for other deals, so the parts of the last deal are hidden and the
    // button is made usable first. The code below then adds the deal's own parts, and last its
    // purchase state, which may switch the button off again.
    DisableUIs(true);
    EnableButton();
    // A deal of another type leaves no name or amount of the last one behind.
    ShopPageWrite(dealName, "");
    ShopPageWrite(cardQuantityText, "");
    ShopUI* shop = ShopUI::instance(app);
    // The shop is registered under its base type ShopUI, while the two deal colours are read from
    // ShopScreen, hence the cast. Without a page the background keeps its colour.
    auto* page = dynamic_cast<ShopScreen*>(shop);
    if (bgImage && page) bgImage->SetColor(page->normalDealColor);

    SpriteManager* sprites = SpriteManager::instance(app);
    const SDD::MetaRuleset* rules = ShopPageRules(app);
    // Shared by the four kinds of resource deals: a picture, a name looked up by key and the
    // amount, so a quantity of 5 reads "x5".
    const auto resource = [&](std::string sprite, std::string_view name) {
        Toolkit::Show(objectBG, true);
        if (objectImage) objectImage->sprite = std::move(sprite);
        ShopPageWrite(dealName, Toolkit::TextOrKey(texts, name));
        ShopPageWrite(cardQuantityText, "x" + Platform::FormatNumber(deal.Quantity, "N0"));
    };
    switch (deal.DealType) {
        case DealType::Dust: resource(sprites ? sprites->dustIcon : std::string(), "BowlOfDust"); break;
        case DealType::Gems: resource(sprites ? ShopPageSprite(sprites->gemPackageSprites, 1) : std::string(), "Package2_Name"); break;
        case DealType::Gold: resource(sprites ? ShopPageSprite(sprites->goldPackageSprites, 0) : std::string(), "GoldStoreItem1_Name"); break;
        case DealType::Runes: resource(sprites ? sprites->runeIcon : std::string(), "RunePoints"); break;
        case DealType::Chest: {
            // Leaves the switch and not the method: without a chest id no chest or name is drawn,
            // but the price or the purchased text below still is.
            if (deal.ChestId == 0) break;
            Toolkit::Show(chestDisplay, true);
            // Takes the prestige tier from the deal, unlike the shop's own chest tiles, which pass
            // 0.
            ShopPageReplaceChest(app, chestUI, deal.ChestId, deal.ChestPrestigeTier);
            const SDD::ChestContentsRarityRule* rule = rules ? rules->GetChestById(deal.ChestId) : nullptr;
            ShopPageWrite(dealName, ShopPageChestName(texts, rule));
            ShopPageWrite(cardQuantityText, "");
            if (const SDD::Player* player = ShopPagePlayer(app); player && player->PlayerProgress)
                ShopPageWrite(chestTier, ShopPageFormat(texts, "TierNumber", player->DisplayTier()));
            Toolkit::Show(draftChestBadge, rule && rule->Drafts > 0);
            break;
        }
        case DealType::RandomCard:
        case DealType::SpecificCard:
        case DealType::UniversalCard:
        case DealType::MysteryCard:
        case DealType::CardOfTheDay:
            // Card deals need the card's rule for rarity and type, so without rules the tile shows
            // no card.
            if (rules) DrawCard(*rules);
            break;
    }

    // Runs after the switch on purpose: the purchase state applies to each type of deal and has to
    // override what the switch has drawn.
    if (!deal.Purchased) {
        if (deal.PurchaseType == PurchaseType::Gold || deal.PurchaseType == PurchaseType::Gems) {
            Toolkit::Show(costSection, true);
            const char* icon = deal.PurchaseType == PurchaseType::Gold ? "<size=80%><sprite=\"Coin\" index=0></size>"
                                                                        : "<size=80%><sprite=\"Gem\" index=0></size>";
            if (goldCostText) {
                goldCostText->SetText(Platform::FormatNumber(deal.Price, "N0") + icon);
                // Coloured from the balance at this moment. The colour is not watched, so a
                // changed balance shows after the next RefreshUI.
                goldCostText->SetColor(ShopPriceColour(app, CanAfford()));
            }
        } else if (deal.PurchaseType == PurchaseType::Free || deal.PurchaseType == PurchaseType::AdFree) {
            Toolkit::Show(deal.PurchaseType == PurchaseType::Free ? freeText : adFreeText, true);
            // Replaces the normal colour set near the top. Because that one is set on each
            // refresh, a tile that held a free deal before does not keep its colour.
            if (bgImage && page) bgImage->SetColor(page->freeDealColor);
        }
    } else {
        DisableButton();
        // Free and ad deals cost no currency, so the text says claimed instead of purchased.
        const bool claimed = deal.PurchaseType == PurchaseType::Free || deal.PurchaseType == PurchaseType::AdFree;
        ShopPageWrite(purchasedText, Toolkit::TextOrKey(texts, claimed ? "Claimed" : "Purchased"));
        Toolkit::Show(purchasedText, true);
        // DrawCard shows this bar for a random card, so it is hidden here, after the switch has
        // run.
        Toolkit::Show(xpSection, false);
    }
}

void ShopCardUI::DrawCard(const SDD::MetaRuleset& rules) {
    Platform::Engine& app = engine();
    const Platform::Localization& texts = Platform::Localization::Of(app);
    Toolkit::Show(xpSection, deal.DealType == DealType::RandomCard);
    Toolkit::Show(rarityText, true);
    Toolkit::Show(raritySprite, true);
    const SDD::MetaCardRule* rule = rules.GetCardRule(deal.CardId);
    // Rarity, colour and card type come from the rule, so the steps below cannot run without it.
    if (!rule) return;
    ShopPageWrite(cardQuantityText, "x" + Platform::FormatNumber(deal.Quantity, "N0"));
    SpriteManager* sprites = SpriteManager::instance(app);
    const auto rarity = static_cast<int32_t>(rule->Rarity);
    const std::string rarityName = Toolkit::TextOrKey(texts, "Rarity_" + std::to_string(rarity));
    // The rarity is used as an index, so both ends are checked; a rarity without an entry in the
    // colour list is drawn white.
    const Platform::Color rarityColour =
        sprites && rarity >= 0 && static_cast<size_t>(rarity) < sprites->cardRarityColor.size() ? sprites->cardRarityColor[static_cast<size_t>(rarity)]
                                                                                           : Platform::Colors::White;
    const std::string raritySpriteName = sprites ? sprites->SpriteAt(sprites->raritySprites, rarity, "raritySprites") : std::string();
    // A mystery deal hides its card until it is bought. After that the same deal takes this branch
    // and shows the card like any other.
    if (deal.DealType != DealType::MysteryCard || deal.Purchased) {
        if (rarityText) {
            rarityText->SetText(rarityName);
            rarityText->SetColor(rarityColour);
        }
        if (raritySprite) raritySprite->sprite = raritySpriteName;
        Toolkit::Show(cardContainer, true);
        if (CardViewUI* card = cardUI.get()) {
            card->RefreshUI(deal.CardId, true);
            card->SetLevelUpArrowShown(true);
            // A universal card counts against the player's stock for its rarity and not as a card
            // of its own. The progress and the arrow are set after the view's own refresh, so
            // these values are the last ones written.
            if (rule->CardType == SDD::CardType::Universal) {
                int32_t count = 0;
                if (SDD::Player* player = ShopPagePlayer(app)) count = player->GetUniversalCardCount(rule->Rarity);
                card->SetProgress(std::to_string(count), 0);
                card->SetLevelUpArrowShown(false);
            }
        }
    } else {
        if (mysteryCardRarityText) {
            mysteryCardRarityText->SetText(rarityName);
            mysteryCardRarityText->SetColor(rarityColour);
        }
        Toolkit::Show(mysteryCardBG, true);
        if (mysteryRarity) mysteryRarity->sprite = raritySpriteName;
        ShopPageWrite(dealName, Toolkit::TextOrKey(texts, "MysteryDeal"));
        // Assigned on each pass, for the other rarities too, so a tile that showed a heroic
        // mystery card before does not keep that material.
        if (mysteryCardBG)
            mysteryCardBG->material = rule->Rarity == SDD::Rarity::Heroic && sprites ? sprites->heroicUlmogBorderMaterial : std::string();
    }
}

// ---------------------------------------------------------------------------------------------
// The shop chest popup

void ShopChestPopup::Show(PlayerModelCoordinator* coordinator, int32_t slotIndex, ShopScreen& shopUI) {
    Platform::Engine& app = engine();
    const Platform::Localization& texts = Platform::Localization::Of(app);
    // Kept for the buttons: OpenWithGemsClick buys by this index through this shop and hands the
    // coordinator to the gem popup. An index outside the tiles returns below, before anything is
    // drawn or shown.
    pmc = coordinator;
    index = slotIndex;
    shop = shopUI;
    if (slotIndex < 0 || slotIndex >= static_cast<int32_t>(shopUI.chestUIItems.size())) return;
    const int32_t chestId = shopUI.chestUIItems[static_cast<size_t>(slotIndex)].chestId;
    const SDD::MetaRuleset* rules = ShopPageRules(app);
    const SDD::Player* player = ShopPagePlayer(app);
    const SDD::PlayerProgress* progress = ShopPageProgress(player);
    const int32_t tier = progress ? progress->Tier : 0;
    const SDD::ChestRewardRuleset* chests = rules && rules->ChestRewardRuleset ? &*rules->ChestRewardRuleset : nullptr;
    const SDD::ChestContentsRarityRule* rule = rules ? rules->GetChestById(chestId) : nullptr;

    std::string gold, gems, cards;
    // Everything starts out empty or at zero, so a calculation that fails halfway leaves values
    // the code below can still show.
    std::array<int32_t, 4> counts{};
    int32_t cost = 0;
    // The rules may throw for a chest or a tier they cannot work out. The texts and counts found
    // up to then are kept, the problem is logged and the popup opens all the same. PurchaseChest
    // works the price out again before it sends a request.
    try {
        if (chests) {
            gold = chests->PotentialCoinStringForChest(chestId, tier);
            gems = chests->PotentialGemStringForChest(chestId, tier);
            cards = chests->PotentialCardStringForChest(chestId, tier);
        }
        if (rule && rules) {
            // No null check is needed: rules come out of the controller, so having them means the
            // controller is there.
            GameMaster* master = ShopPageMaster(app);
            const DateTime now = ToDateTime(master->ClientTimeUTC());
            constexpr std::array<SDD::Rarity, 4> kShown = {SDD::Rarity::Uncommon, SDD::Rarity::Ulmog, SDD::Rarity::Rare,
                                                           SDD::Rarity::Heroic};
            // counts[i] belongs to kShown[i], and the rows array further down lists its labels in
            // the same order. A new rarity has to go into both at the same position, and the size
            // of the arrays has to grow with it.
            for (size_t i = 0; i < kShown.size(); ++i)
                counts[i] = rule->MinimumCardCountForRarity(chestId, kShown[i], tier, *rules, progress, -1, now);
            if (progress) cost = progress->GetChestCost(*rules, chestId);
        }
    } catch (const std::exception& error) {
        app.log().Warning(std::string("The shop chest popup cannot show the chest's contents: ") + error.what());
    }
    ShopPageWrite(goldText, gold);
    ShopPageWrite(gemsText, gems);
    // The value sits in a row node of its own, so switching off the parent removes the gem row and
    // leaves the rest of the box standing. It is set both ways, which brings the row back for a
    // chest that does hold gems.
    if (gemsText && gemsText->transform().parent()) gemsText->transform().parent()->object().SetActive(!gems.empty());
    ShopPageWrite(cardsText, cards);

    ShopPageReplaceChest(app, chestUI, chestId, 0);
    ShopPageWrite(nameText, ShopPageChestName(texts, rule));
    ShopPageWrite(tierText, ShopPageFormat(texts, "TierNumber", player && player->PlayerProgress ? player->CappedDisplayTier() : 1));

    // Addresses of the members, not copies, in the order uncommon, ulmog, rare, heroic that the
    // counts use.
    const std::array<std::pair<const Platform::Ref<Platform::Text>*, const Platform::Ref<Platform::GameObject>*>, 4> rows = {{
        {&uncommonCountText, &uncommonContainer}, {&ulmogCountText, &ulmogContainer}, {&rareCountText, &rareContainer},
        {&heroicCountText, &heroicContainer}}};
    // Counts of 0 hide their own box. With counts 10, 0, 2, 0 the first and third boxes show and
    // the sum is 12; with a sum of 0 the whole row and its pointer go.
    int64_t sum = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        ShopPageWrite(*rows[i].first, Platform::FormatNumber(counts[i], "N0"));
        Toolkit::Show(*rows[i].second, counts[i] > 0);
        sum += counts[i];
    }
    Toolkit::Show(rarityContainer, sum > 0);
    Toolkit::Show(rarityPointer, sum > 0);

    // Remembered for OpenWithGemsClick, which decides by this value and not by the balance at the
    // time of the press. With 90 gems and a cost of 100 it is false.
    canAfford = ShopPageGems(player) >= cost;
    if (costToOpenText) {
        costToOpenText->SetText(std::to_string(cost));
        costToOpenText->SetColor(ShopPriceColour(app, canAfford));
    }

    Platform::Tweens& tweens = Platform::Tweens::Of(app);
    // The popup may be opened again while the last opening still runs. Two tweens on one scale or
    // alpha would fight over it, so the old ones end before the start values are set.
    popIn_.Kill();
    fadeIn_.Kill();
    if (container) {
        container->transform().SetLocalScale(glm::vec3(kShopPage.popInFrom));
        popIn_ = Toolkit::TweenLocalScale(tweens, container->transform(), glm::vec3(1.0f), popInDuration).SetEase(popInAnimCurve);
    }
    if (blackBackground) {
        blackBackground->SetAlpha(0.0f);
        fadeIn_ = Toolkit::TweenAlpha(tweens, *blackBackground, kShopPage.dimmedAlpha, fadeInDuration).SetEase(Ease::OutQuint);
    }
    // Shown last, once the scale is 0.1 and the background's alpha 0, so the popup does not appear
    // at full size before its opening begins.
    if (disabler) disabler->Show();
}

void ShopChestPopup::Hide() {
    if (disabler) disabler->Hide();
}

void ShopChestPopup::OpenWithGemsClick() {
    // PurchaseChest checks the price and the balance once more, so a value that has grown stale
    // since Show does not decide the purchase alone. The popup closes after the call, since the
    // index it uses belongs to this opening.
    if (canAfford) {
        if (ShopScreen* page = shop.get()) page->PurchaseChest(index);
        Hide();
        return;
    }
    const SDD::Player* player = ShopPagePlayer(engine());
    if (player && player->StoreContents && player->StoreContents->IsGemFree()) return;
    if (NotEnoughGemsPopup* gems = NotEnoughGemsPopup::instance(engine())) gems->ShowPopup(pmc);
}

// ---------------------------------------------------------------------------------------------
// The page

void ShopScreen::OnCreate() {
    // Registered under the base type, which is why ShopUI::instance finds this page and callers
    // that need ShopScreen cast the result. The two lists after it are cleared before they are
    // filled, so they hold one entry per tile however often this runs.
    RegisterInstance<ShopUI>(*this);
    goldUIItems.clear();
    for (const ShopGoldTile& tile : goldTiles) goldUIItems.push_back({tile.goldImage});
    gemUIItems.clear();
    for (const auto& label : gemLabels) {
        GemUIItem item;
        // Relies on the template putting each gem label directly inside its tile. A label without
        // a parent still gets an item, with no image, so the items keep the same indices as the
        // labels.
        if (label && label->transform().parent()) item.gemImage = label->transform().parent()->object();
        gemUIItems.push_back(item);
    }
    // The canvas is normally bound by the template; this covers a page whose binding is missing by
    // looking on its own object.
    if (!canvas)
        if (Platform::Canvas* own = object().Find<Platform::Canvas>()) canvas = *own;
}

void ShopScreen::Initialize(PlayerModelCoordinator* coordinator) {
    if (ShopPageInert(engine())) return;
    pmc = coordinator;
    // The card views get the coordinator before any contents are drawn, since the refresh below
    // makes them draw cards.
    for (const auto& tile : shopCardUIs)
        if (tile && tile->cardUI) tile->cardUI->SetPMC(coordinator);
    if (shopPopupCard && shopPopupCard->cardUI) shopPopupCard->cardUI->SetPMC(coordinator);
    // Has to come before the refresh: it sets nowShowing to -1, and RefreshShopContents would
    // otherwise open the popup of the last shown slot again.
    ClosePopup();
    const SDD::Player* player = ShopPagePlayer(engine());
    if (player && player->StoreContents) {
        // Static, so that the reference handed on for a player without a deal state refers to an
        // object that outlives the call.
        static const SDD::PlayerStoreDealState kNoDealState{};
        RefreshShopContents(*player->StoreContents, player->StoreDealState ? *player->StoreDealState : kNoDealState, false);
    } else {
        // No store contents: the deal slots stay, the packs and chests show without discounts.
        UpdateCardContents(nullptr);
        RefreshGold(nullptr);
        RefreshChests(nullptr);
    }
    Platform::Preferences* prefs = GameMaster::Services(engine()).prefs;
    const int32_t revealed = prefs ? prefs->GetInt("StoreAnimationRotation", 0) : 0;
    // The preference holds the last rotation whose reveal was started. With 41 stored and contents
    // of rotation 42 the tiles stay hidden until OnScrollToComplete or a refresh reveals them;
    // with 42 stored they show at once. Without contents there is nothing to reveal, so the tiles
    // take their normal state.
    if (!shopContents || revealed == shopContents->RotationCount) SetDealsNormal();
    else SetDealsHidden();
}

void ShopScreen::RefreshShopContents(const SDD::StoreContents& contents, const SDD::PlayerStoreDealState& /*dealState*/,
                                     bool /*contentsAreNew*/) {
    if (ShopPageInert(engine())) return;
    // The page works on its own copy from here on. The pointers passed below lead into that copy,
    // so they stay valid when the caller's object goes away.
    shopContents = contents;
    UpdateCardContents(&*shopContents);
    MainMenuUI* menu = ShopPageMenu(engine());
    const std::array<SpecialOfferCarouselUI*, 3> carousels = {specialOfferCarouselA.get(), specialOfferCarouselB.get(),
                                                              menu ? menu->launchCarousel.get() : nullptr};
    // Two passes over the carousels: their offers are updated first, then the gold and chest tiles
    // and an open popup, and OnShopRefresh comes once the page shows the new contents. The menu's
    // launch carousel is served too, though it stands outside this page.
    for (SpecialOfferCarouselUI* carousel : carousels)
        if (carousel) carousel->UpdateSpecialOffers();
    RefreshGold(&*shopContents);
    RefreshChests(&*shopContents);
    // An open deal popup is redrawn for the same slot, so its price and buy button match the new
    // contents. isPopUpOpen_ keeps the window from growing in a second time.
    if (nowShowing != -1) PopupCard(nowShowing);
    for (SpecialOfferCarouselUI* carousel : carousels)
        if (carousel) carousel->OnShopRefresh();
    // Reveals the tiles when the countdown asked for these contents and had hidden the tiles
    // before. A refresh that comes for another reason does not start the reveal.
    if (doingRefresh && dealAnimState == DealAnimState::HIDDEN) {
        DoDealAnimations();
        doingRefresh = false;
    }
}

void ShopScreen::UpdateCardContents(const SDD::StoreContents* contents) {
    Platform::Engine& app = engine();
    // Leaves the tiles as they are. Initialize takes this path for a player without store
    // contents.
    if (!contents) {
        app.log().Info("contents = null");
        return;
    }
    const Platform::Localization& texts = Platform::Localization::Of(app);
    const std::vector<SDD::DailyDeal>* deals = contents->DailyDeals ? &*contents->DailyDeals : nullptr;
    const size_t count = deals ? deals->size() : 0;
    // A mismatch is logged but not fatal. With 4 deals the loop fills slots 0 to 3 and hides 4 and
    // 5; with 8 it fills the six slots and ignores the rest.
    if (count != static_cast<size_t>(kDealSlots))
        app.log().Warning("The store contents carry " + std::to_string(count) + " deal slots; the shop shows " +
                          std::to_string(std::min<size_t>(count, kDealSlots)) + " of its " + std::to_string(kDealSlots));
    for (size_t i = 0; i < static_cast<size_t>(kDealSlots); ++i) {
        ShopCardUI* tile = shopCardUIs[i].get();
        if (i >= count) {
            // A slot the contents lack: neither its tile nor its lock shows.
            if (tile) tile->object().SetActive(false);
            Toolkit::Show(locksprites[i], false);
            continue;
        }
        const SDD::DailyDeal& deal = (*deals)[i];
        if (i == 0 && deal.PurchaseType == PurchaseType::Free) {
            // -1 means that no free deal has been seen yet, so the first contents after a start
            // give no notice. Later a changed id in slot 0 does, once, because the id is stored
            // right after.
            if (lastFreeDailyDeal != -1 && lastFreeDailyDeal != deal.DailyDealID)
                if (HeaderStatAnimationUI* header = HeaderStatAnimationUI::instance(app))
                    header->LoadNotification(Toolkit::TextOrKey(texts, "DailyDealAvailable"));
            lastFreeDailyDeal = deal.DailyDealID;
        }
        if (deal.Locked) {
            if (tile) tile->object().SetActive(false);
            Toolkit::Show(locksprites[i], true);
            ShopPageWrite(lockTexts[i], ShopPageFormat(texts, "UnlocksAtLevel", deal.DisplayUnlockLevel));
        } else {
            // Both parts are set in each branch, since a slot can go from locked to open between
            // two refreshes. The scale that the reveal works on is separate, so an active tile can
            // still be invisible while the deals are hidden.
            if (tile) tile->object().SetActive(true);
            Toolkit::Show(locksprites[i], false);
            if (tile) {
                tile->deal = deal;
                tile->RefreshUI();
            }
        }
    }
}

void ShopScreen::RefreshGold(const SDD::StoreContents* contents) {
    Platform::Engine& app = engine();
    const Platform::Localization& texts = Platform::Localization::Of(app);
    const SDD::MetaRuleset* rules = ShopPageRules(app);
    const std::vector<SDD::GoldStoreItemRule>* items =
        rules && rules->StoreRules && rules->StoreRules->GoldItems ? &*rules->StoreRules->GoldItems : nullptr;
    const SDD::PlayerProgress* progress = ShopPageProgress(ShopPagePlayer(app));
    SpriteManager* sprites = SpriteManager::instance(app);
    for (size_t i = 0; i < goldTiles.size(); ++i) {
        // Tile and pack are matched by index: tile 2 sells the third pack of the rules.
        // ShowPurchaseGold uses the same index.
        const ShopGoldTile& tile = goldTiles[i];
        // A tile without a pack of the rules stays hidden.
        const bool sold = items && i < items->size();
        Toolkit::Show(tile.root, sold);
        if (!sold) continue;
        const SDD::GoldStoreItemRule& rule = (*items)[i];
        if (tile.gemCostText) {
            tile.gemCostText->SetText(Platform::FormatNumber(rule.GemCost, "N0"));
            // Without progress the price takes the colour for a price out of reach.
            tile.gemCostText->SetColor(ShopPriceColour(app, progress && progress->CanAfforGold(rule)));
        }
        ShopPageWrite(tile.goldAmountText, Platform::FormatNumber(rule.GoldAmount, "N0"));
        // The name of the pack's enum value serves twice: with "_Name" added as the text key, and
        // as it is as the key into the gold discounts.
        const std::string member(Json::EnumName(rule.GoldId).value_or("None"));
        ShopPageWrite(tile.goldNameText, Toolkit::TextOrKey(texts, member + "_Name"));
        if (sprites && tile.goldPicture) tile.goldPicture->sprite = ShopPageSprite(sprites->goldPackageSprites, i);
        ShopPageDiscount(contents ? &contents->GoldDiscounts : nullptr, member, rule.GemCost, tile.discountSection, tile.discountText);
    }
}

void ShopScreen::RefreshChests(const SDD::StoreContents* contents) {
    Platform::Engine& app = engine();
    const Platform::Localization& texts = Platform::Localization::Of(app);
    const SDD::MetaRuleset* rules = ShopPageRules(app);
    const SDD::Player* player = ShopPagePlayer(app);
    const SDD::PlayerProgress* progress = ShopPageProgress(player);
    // Prices depend on both the rules and the player's progress, so without either the chest tiles
    // stay as they were.
    if (!rules || !progress) return;
    // The item is taken by reference because ShopPageReplaceChest may point its chest view at
    // another object, and the next refresh has to find that one.
    for (ChestUIItem& item : chestUIItems) {
        const SDD::ChestContentsRarityRule* rule = rules->GetChestById(item.chestId);
        if (!rule) {
            app.log().Warning("The shop has no chest rule for its chest tile of chest " + std::to_string(item.chestId));
            continue;
        }
        const int32_t cost = progress->GetChestCost(*rules, item.chestId);
        ShopPageWrite(item.chestTierText, ShopPageFormat(texts, "TierNumber", player->CappedDisplayTier()));
        ShopPageReplaceChest(app, item.chestUI, item.chestId, 0);
        ShopPageWrite(item.chestNameText, ShopPageChestName(texts, rule));
        if (item.gemCostText) {
            item.gemCostText->SetText(Platform::FormatNumber(cost, "N0"));
            item.gemCostText->SetColor(ShopPriceColour(app, progress->Gems >= cost));
        }
        // Chest discounts are keyed by the chest's name from the rules, not by its id as the tiles
        // are. A chest without a name is looked up under an empty key.
        ShopPageDiscount(contents ? &contents->ChestDiscounts : nullptr, rule->ChestName.value_or(std::string()), cost,
                         item.discountSection, item.discountText);
        Toolkit::Show(item.chestCountLeft, false);
    }
}

// ----- the countdown -----

void ShopScreen::OnFrame() { UpdateCountdown(); }

void ShopScreen::UpdateCountdown() {
    Platform::Engine& app = engine();
    GameMaster* master = ShopPageMaster(app);
    // Without a copy of the contents there is no rotation time to count to, and offline the
    // request for new contents would make no sense.
    if (!master || !shopContents || master->offlineMode) return;
    const SDD::Player* player = ShopPagePlayer(app);
    if (!player) return;
    if (player->currentActiveTutorial != SDD::Tutorial::None) {
        // Runs each frame during a tutorial, so the text is compared first and set once. The label
        // comes back further down as soon as the tutorial is over.
        if (shopResetTimer && !shopResetTimer->text().empty()) shopResetTimer->SetText("");
        Toolkit::Show(shopResetLabel, false);
        return;
    }
    if (shopResetLabel && !shopResetLabel->ActiveSelf()) shopResetLabel->SetActive(true);
    MainMenuUI* menu = ShopPageMenu(app);
    // Stands before the one second gate below, so the carousels are updated on each frame outside
    // tutorials.
    for (SpecialOfferCarouselUI* carousel : {specialOfferCarouselA.get(), specialOfferCarouselB.get(),
                                             menu ? menu->launchCarousel.get() : nullptr})
        if (carousel) carousel->UIUpdate();
    // Reads the clock anew on each call. It is called twice below, so the second result can be
    // slightly smaller than the first.
    const auto remaining = [&] { return shopContents->NextStoreRotation.Ticks() - ToDateTime(master->ClientTimeUTC()).Ticks(); };
    const double now = app.time().UnscaledNow();
    // Uses unscaled time, so pausing or speeding up the game does not change how often the
    // countdown runs.
    if (now < nextShopTimerUpdate) return;
    // The page's canvas: the menu's page the shop stands in (disabled while another page shows), or
    // the shop's own standing alone.
    const Platform::Transform* parent = transform().parent();
    const Platform::Canvas* page = parent ? parent->object().FindInParents<Platform::Canvas>() : nullptr;
    // Visibility decides just whether the text is written. Hiding the deals and fetching new
    // contents below go on while another page of the menu is showing, so the shop is up to date
    // when the player comes back.
    const bool shown = canvas && canvas->Enabled() && (!page || page->Enabled());
    // After the rotation one request is sent, and doingRefresh holds back further ones while this
    // branch runs again each second. Exactly 0 ticks goes to the other branch, where it neither
    // hides nor fetches.
    if (const int64_t left = remaining(); left < 0) {
        if (!doingRefresh) {
            std::make_shared<FetchStoreContentsWebRequest>(app)->Send();
            doingRefresh = true;
        }
        if (shown) ShopPageWrite(shopResetTimer, "0s");
    } else {
        // In the last three seconds the tiles go away and the popup closes, so a player does not
        // press buy on a deal that is about to change. With 2.5 seconds left, 25,000,000 ticks are
        // below the limit of 30,000,000. The branch repeats each second until the rotation, and
        // hiding tiles that are hidden already changes nothing.
        if (left > 0 && left < kShopPageHideBeforeRotation) {
            SetDealsHidden();
            nowShowing = -1;
            ClosePopup();
        }
        // The time is read again for the text and held at 0, because it may have run out since the
        // check above and would otherwise be negative.
        if (shown)
            ShopPageWrite(shopResetTimer, UIStringUtils::TimeStringForSeconds(Platform::Localization::Of(app),
                                                                              Platform::UtcTicks(std::max<int64_t>(remaining(), 0)), true, true));
    }
    // Counted from now and not from the last due time, so after a long stall there is one update
    // and no burst to catch up.
    nextShopTimerUpdate = now + kShopPage.updateInterval;
}

// ----- the deal reveal -----

void ShopScreen::SetDealsHidden() {
    engine().log().Info("setting deals hidden");
    // The running sequences end first, or they would scale the tiles back up. Their final
    // callbacks then no longer count down, so the counter is reset by hand.
    for (Platform::Sequence& s : reveal_) s.Kill();
    reveal_.clear();
    revealRunning_ = 0;
    for (const auto& tile : shopCardUIs)
        if (tile) tile->transform().SetLocalScale(glm::vec3(0.0f));
    dealAnimState = DealAnimState::HIDDEN;
}

void ShopScreen::SetDealsNormal() {
    engine().log().Info("setting deals normal");
    for (const auto& tile : shopCardUIs) {
        if (!tile) continue;
        tile->transform().SetLocalScale(glm::vec3(1.0f));
        // A reveal cut short can leave a tile half faded, so the alpha is restored along with the
        // scale. This also makes the method fit both as the end of a reveal and as a way to skip
        // it.
        if (Platform::CanvasGroup* group = tile->object().Find<Platform::CanvasGroup>()) group->alpha = 1;
        if (tile->myButton) tile->myButton->SetEnabled(true);
    }
    dealAnimState = DealAnimState::NORMAL;
}

void ShopScreen::DoDealAnimations() {
    Platform::Engine& app = engine();
    app.log().Info("setting deals animations");
    dealAnimState = DealAnimState::ANIMATING;
    // Starts from a clean state: a reveal still running is dropped and its steps are cleared
    // before new ones are recorded. The counter below has to start at 0 for the last tile to be
    // recognised.
    for (Platform::Sequence& s : reveal_) s.Kill();
    reveal_.clear();
    revealSteps.clear();
    revealRunning_ = 0;
    Platform::Tweens& tweens = Platform::Tweens::Of(app);
    // The callbacks hold a reference that turns null when the page is destroyed, not a plain this.
    // Each callback asks it before touching the page.
    const Platform::Ref<ShopScreen> self(*this);
    for (size_t i = 0; i < shopCardUIs.size(); ++i) {
        ShopCardUI* tile = shopCardUIs[i].get();
        if (!tile) continue;
        Platform::CanvasGroup* group = tile->object().Find<Platform::CanvasGroup>();
        if (group) group->alpha = 0;
        tile->transform().SetLocalScale(glm::vec3(0.0f));
        const std::string n = std::to_string(i);
        Toolkit::Timeline t{tweens, &revealSteps};
        t.Pause(static_cast<float>(i) * kShopPage.revealStagger);
        // A tile without a group waits as long as the fade would take, so its flip sound and its
        // growth keep the rhythm of the other tiles.
        if (group) t.Append(Toolkit::TweenAlpha(tweens, *group, 1.0f, kShopPage.revealFade).SetEase(Ease::OutQuint), "tile " + n + " fades in");
        else t.Pause(kShopPage.revealFade);
        t.Callback([self] {
            if (ShopScreen* page = self.get())
                if (AudioManager* audio = AudioManager::instance(page->engine())) audio->PlayUISound(page->flipCardOverSound, 1.0f);
        }, "tile " + n + " flips");
        t.Join(Toolkit::TweenLocalScale(tweens, tile->transform(), glm::vec3(1.0f), kShopPage.revealGrow).SetEase(Ease::OutBack), "tile " + n + " grows");
        t.Callback([self] {
            ShopScreen* page = self.get();
            // Each tile counts down when it is done, and the one that reaches 0 puts the page into
            // its normal state. With six tiles the counter goes from 6 to 0.
            if (page && --page->revealRunning_ == 0) page->SetDealsNormal();
        }, "tile " + n + " done");
        t.sequence.SetTarget(*this);
        reveal_.push_back(t.sequence);
        ++revealRunning_;
    }
    // Without a single tile no callback would ever arrive, so the state is settled here.
    if (revealRunning_ == 0) SetDealsNormal();
    // Stored when the reveal starts, not when it ends. A player who leaves halfway finds the tiles
    // in place next time instead of seeing the reveal again for the same rotation.
    if (Platform::Preferences* prefs = GameMaster::Services(app).prefs; prefs && shopContents) {
        prefs->SetInt("StoreAnimationRotation", shopContents->RotationCount);
        prefs->Save();
    }
}

void ShopScreen::ShowWaitingOffers() {
    // Shows an offer that is pending in a carousel of this page, unless its container is visible
    // already. The menu's launch carousel is left out, since it does not belong to the page being
    // scrolled.
    for (SpecialOfferCarouselUI* carousel : {specialOfferCarouselA.get(), specialOfferCarouselB.get()})
        if (carousel && carousel->showSpecialOfferPending &&
            !(carousel->specialOfferContainer && carousel->specialOfferContainer->ActiveInHierarchy()))
            carousel->ShowSpecialOffer();
}

void ShopScreen::OnScrollToComplete() {
    ShowWaitingOffers();
    // Counterpart to Initialize, which leaves the deals of a new rotation hidden: the reveal waits
    // until the page has come into view. In the other states nothing starts, so a second call
    // during a reveal does not restart it.
    if (dealAnimState == DealAnimState::HIDDEN) DoDealAnimations();
}

// ----- the deal popup -----

void ShopScreen::PopupCard(int32_t slot) {
    // Takes presses on the tiles and also the redraw from RefreshShopContents, whose new contents
    // may have fewer deals. That is why the slot is checked against the list and not against the
    // number of tiles.
    const std::vector<SDD::DailyDeal>* deals = shopContents && shopContents->DailyDeals ? &*shopContents->DailyDeals : nullptr;
    if (!deals || slot < 0 || static_cast<size_t>(slot) >= deals->size()) {
        engine().log().Warning("The shop has no deal in slot " + std::to_string(slot) + " to show");
        return;
    }
    // From here on PurchaseSlot, PopupInfo and a refresh refer to this slot, until ClosePopup sets
    // it back to -1.
    nowShowing = slot;
    const SDD::DailyDeal& deal = (*deals)[static_cast<size_t>(slot)];
    if (buyCardPopup) buyCardPopup->Show();
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    // The growth from half size belongs to a fresh opening. The flag is set when the tween starts
    // and cleared by ClosePopup, so a redraw of the open popup leaves the window at its size.
    if (!isPopUpOpen_ && buyCardPopupScaler) {
        buyCardPopupScaler->transform().SetLocalScale(glm::vec3(kShopPage.popupScaleFrom));
        const Platform::Ref<ShopScreen> self(*this);
        popupScale_.Kill();
        popupScale_ = Toolkit::TweenLocalScale(tweens, buyCardPopupScaler->transform(), glm::vec3(1.0f), scaleInDuration)
                          .SetEase(scaleInAnimCurve)
                          .OnStart([self] {
                              if (ShopScreen* page = self.get()) page->isPopUpOpen_ = true;
                          });
    }
    if (shopPopupCard) shopPopupCard->Setup(deal);
    if (newCardBG) {
        popupFade_.Kill();
        // Fades from the present alpha, so a redraw of the open popup, already at 0.75, causes no
        // flicker.
        popupFade_ = Toolkit::TweenAlpha(tweens, *newCardBG, kShopPage.dimmedAlpha, fadeInDuration).SetEase(Ease::OutQuint);
    }
    Toolkit::Show(buyCardButton, !deal.Purchased);
    // The progress bar makes sense for cards, so the five kinds of packs go without it. An
    // unbought mystery card goes without it as well, because its progress would hint at the card;
    // once bought, the same deal shows the bar.
    const bool pack = deal.DealType == DealType::Dust || deal.DealType == DealType::Gems || deal.DealType == DealType::Gold ||
                      deal.DealType == DealType::Chest || deal.DealType == DealType::Runes;
    Toolkit::Show(popUpCardXPRect, !pack && !(deal.DealType == DealType::MysteryCard && !deal.Purchased));
}

void ShopScreen::ClosePopup() {
    for (PopUpCard& card : popUpCards) {
        // The sequence ends before its object is destroyed, so no tween is left moving an object
        // that is gone.
        card.moveSequence.Kill();
        if (Platform::GameObject* go = card.go.get()) engine().Destroy(*go);
    }
    popUpCards.clear();
    isPopUpOpen_ = false;
    // This reset is what keeps the next refresh from opening the popup again. The method may be
    // called when nothing is open, as Initialize and ScrollTo do.
    nowShowing = -1;
    if (buyCardPopup) buyCardPopup->Hide();
}

void ShopScreen::RemovePopUpCard(const PopUpCard& card) {
    // Compares by the game object, so a copy of the entry finds it too. The argument may also be
    // an element of the list itself: it is not read any more once the entry is erased.
    const auto found = std::find_if(popUpCards.begin(), popUpCards.end(), [&](const PopUpCard& c) { return c.go == card.go; });
    if (found == popUpCards.end()) return;
    found->moveSequence.Kill();
    if (Platform::GameObject* go = found->go.get()) engine().Destroy(*go);
    popUpCards.erase(found);
}

void ShopScreen::PopupInfo() {
    // The slot is checked again at the press, because the contents may have been replaced since
    // the popup opened.
    if (nowShowing < 0 || !shopContents || !shopContents->DailyDeals ||
        static_cast<size_t>(nowShowing) >= shopContents->DailyDeals->size())
        return;
    Platform::Engine& app = engine();
    const SDD::DailyDeal& deal = (*shopContents->DailyDeals)[static_cast<size_t>(nowShowing)];
    MainMenuUI* menu = ShopPageMenu(app);
    SDD::Player* player = ShopPagePlayer(app);
    if (!menu || !player) return;
    switch (deal.DealType) {
        case DealType::Chest: {
            const SDD::MetaRuleset* rules = ShopPageRules(app);
            const std::string name = ShopPageChestName(Platform::Localization::Of(app), rules ? rules->GetChestById(deal.ChestId) : nullptr);
            const SDD::PlayerProgress* progress = ShopPageProgress(player);
            if (menu->unlockChestPopup)
                menu->unlockChestPopup->Show(pmc, name, deal.ChestId, progress ? progress->Tier : 0, 0, false, false, {}, {}, {});
            return;
        }
        case DealType::RandomCard:
        case DealType::SpecificCard:
        case DealType::CardOfTheDay: {
            const SDD::Card* own = player->GetCardById(deal.CardId, false);
            // A card the player does not own is shown at level 0, and the panel is told separately
            // whether it is owned.
            SDD::PublicCard card{deal.CardId, own ? own->Level : 0};
            if (menu->infoPanel) menu->infoPanel->InitializeCardUI(card, own != nullptr, false, false);
            return;
        }
        // Resource packs, universal cards and mystery cards have no information window, so the
        // button does nothing for them.
        default:
            return;
    }
}

void ShopScreen::PurchaseSlot() {
    if (ShopPageInert(engine())) return;
    // Slot and rotation are copied now, since a purchase through the gem popup finishes later. By
    // then the deal popup may be closed, which sets nowShowing to -1, or the contents may have
    // changed.
    const int32_t s = nowShowing;
    if (s < 0 || s >= kDealSlots || !shopContents) return;
    ShopCardUI* tile = shopCardUIs[static_cast<size_t>(s)].get();
    // The popup's card was set up with the same deal, so it can stand in for a missing tile when
    // the price is checked.
    if (!tile) tile = shopPopupCard.get();
    if (!tile) return;
    const int32_t rotation = shopContents->RotationCount;
    if (tile->CanAfford()) {
        PurchaseDailyDeal(s, rotation, false);
        return;
    }
    if (tile->deal.PurchaseType != PurchaseType::Gold) return;   // a gem deal beyond the balance: nothing
    Platform::Engine& app = engine();
    const SDD::MetaRuleset* rules = ShopPageRules(app);
    const SDD::PlayerProgress* progress = ShopPageProgress(ShopPagePlayer(app));
    if (!rules || !rules->StoreRules || !progress) return;
    int32_t gems = 0;
    try {
        // Reached for a gold deal the player cannot pay, for example 1000 gold with a balance of
        // 800. The rules turn the shortfall into a gem price, which the popup shows for
        // confirmation.
        gems = rules->StoreRules->GemsRequiredForGoldBalance(tile->deal.Price, *progress);
    } catch (const std::exception& error) {
        app.log().Warning(std::string("The shop cannot price the missing gold: ") + error.what());
        return;
    }
    if (PurchaseCoinsForGemsPopup* popup = PurchaseCoinsForGemsPopup::instance(app)) {
        const Platform::Ref<ShopScreen> self(*this);
        // Runs when the player confirms. The page may be gone by then, so it is asked for through
        // the reference, and the purchase uses the slot and rotation captured before the popup
        // opened.
        popup->ShowPopup(gems, [self, s, rotation] {
            if (ShopScreen* page = self.get()) page->PurchaseDailyDeal(s, rotation, true);
        }, pmc);
    }
}

// Sends the rotation along with the slot, because a slot number alone says nothing about which set
// of deals it was read from. The popup closes right after sending and does not wait for an answer.
void ShopScreen::PurchaseDailyDeal(int32_t slot, int32_t rotation, bool useGems) {
    std::make_shared<PurchaseDailyDealWebRequest>(engine())->Send(slot, rotation, useGems);
    ClosePopup();
}

int32_t ShopScreen::GetDealsRotationCount() const { return shopContents ? shopContents->RotationCount : 0; }

// ----- gold and chests -----

void ShopScreen::ShowPurchaseGold(int32_t index) {
    Platform::Engine& app = engine();
    const SDD::MetaRuleset* rules = ShopPageRules(app);
    const std::vector<SDD::GoldStoreItemRule>* items =
        rules && rules->StoreRules && rules->StoreRules->GoldItems ? &*rules->StoreRules->GoldItems : nullptr;
    // The index comes from the tile and is checked against the rules, not against the number of
    // tiles, as the rules may hold fewer packs.
    if (!items || index < 0 || static_cast<size_t>(index) >= items->size()) return;
    const SDD::GoldStoreItemRule& rule = (*items)[static_cast<size_t>(index)];
    const SDD::PlayerProgress* progress = ShopPageProgress(ShopPagePlayer(app));
    if (PurchaseCoinsPopup* popup = PurchaseCoinsPopup::instance(app))
        popup->Show(rule.GoldId, rule.GemCost, rule.GoldAmount, index, progress && progress->CanAfforGold(rule));
}

// The buying step after ShowPurchaseGold. It checks the index and the balance again, since time
// has passed while the popup was open.
void ShopScreen::PurchaseGold(int32_t goldItemIndex) {
    Platform::Engine& app = engine();
    if (ShopPageInert(app)) return;
    const SDD::MetaRuleset* rules = ShopPageRules(app);
    const std::vector<SDD::GoldStoreItemRule>* items =
        rules && rules->StoreRules && rules->StoreRules->GoldItems ? &*rules->StoreRules->GoldItems : nullptr;
    if (!items || goldItemIndex < 0 || static_cast<size_t>(goldItemIndex) >= items->size()) return;
    const SDD::GoldStoreItemRule& rule = (*items)[static_cast<size_t>(goldItemIndex)];
    const SDD::Player* player = ShopPagePlayer(app);
    const bool gemsFree = player && player->StoreContents && player->StoreContents->IsGemFree();
    // A player whose store has gems for free passes whatever the balance. Otherwise a balance
    // below the cost leads to the shortage popup and no request is sent.
    if (ShopPageGems(player) < rule.GemCost && !gemsFree) {
        if (NotEnoughGemsPopup* gems = NotEnoughGemsPopup::instance(app)) gems->ShowPopup(pmc);
        return;
    }
    // Sends the pack's id from the rules, not the index of the tile.
    std::make_shared<PurchaseGoldWebRequest>(app)->Send(rule.GoldId);
}

void ShopScreen::OpenChestPopup(int32_t index) {
    if (index < 0 || index >= kChestTiles) return;
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    // An opening still under way is ended and its recorded steps are cleared, so one sequence at a
    // time moves the chest.
    chestPurchaseSequence_.Kill();
    chestOpeningSteps.clear();
    Toolkit::Timeline t{tweens, &chestOpeningSteps};
    if (Platform::RectTransform* rect = chestPopupRect.get()) {
        // The chest rests where the template put it; an opening cut short starts from there again.
        if (!chestPopupRestKnown_) chestPopupRestY_ = rect->anchoredPosition().y, chestPopupRestKnown_ = true;
        // Works from the remembered resting height and not from the present position. Opened again
        // halfway through a drop, the chest would otherwise come to rest higher each time.
        Toolkit::JoinChestDropIn(t, tweens, *rect, chestPopupRestY_,
                                 {kShopPage.chestStartX, kShopPage.chestDrop, kShopPage.chestTurn, kShopPage.chestSeconds,
                                  chestPosAnimCurve, chestRotAnimCurve, chestScaleYAnimCurve, chestScaleXAnimCurve});
    }
    t.sequence.SetTarget(*this);
    chestPurchaseSequence_ = t.sequence;
    // The index was checked against the tile count at the top, so Show can look the chest up by
    // it.
    if (ShopChestPopup* popup = chestPopup.get()) popup->Show(pmc, index, *this);
}

// Called by the chest popup with the tile's index. Price and balance are worked out from the
// present rules and progress, and the request carries the chest's id.
void ShopScreen::PurchaseChest(int32_t index) {
    Platform::Engine& app = engine();
    if (ShopPageInert(app) || index < 0 || index >= kChestTiles) return;
    const int32_t chestId = chestUIItems[static_cast<size_t>(index)].chestId;
    const SDD::MetaRuleset* rules = ShopPageRules(app);
    const SDD::Player* player = ShopPagePlayer(app);
    const SDD::PlayerProgress* progress = ShopPageProgress(player);
    if (!rules || !progress) return;
    int32_t cost = 0;
    // A price that cannot be worked out ends the purchase here, unlike in the popup, where a
    // failure still lets the window open.
    try {
        cost = progress->GetChestCost(*rules, chestId);
    } catch (const std::exception& error) {
        app.log().Warning(std::string("The shop cannot price its chest: ") + error.what());
        return;
    }
    // The player needs no check of its own, because progress was found through it.
    const bool gemsFree = player->StoreContents && player->StoreContents->IsGemFree();
    if (progress->Gems < cost && !gemsFree) {
        if (NotEnoughGemsPopup* gems = NotEnoughGemsPopup::instance(app)) gems->ShowPopup(pmc);
        return;
    }
    std::make_shared<PurchaseChestWebRequest>(app)->Send(chestId);
}

void ShopScreen::SetFirstGemOptionFree() {
    // The first gem tile is the first package's.
    if (!gemLabels.empty()) ShopPageWrite(gemLabels[0], Toolkit::TextOrKey(Platform::Localization::Of(engine()), "Free"));
}

Platform::RectTransform* ShopScreen::DealTileCardView(int32_t slot) const {
    // Null for a slot outside the range, a missing tile or a tile built without a card view, so
    // callers have to check. The pointer belongs to the tile's card view and should not be kept.
    if (slot < 0 || slot >= kDealSlots) return nullptr;
    const ShopCardUI* tile = shopCardUIs[static_cast<size_t>(slot)].get();
    return tile && tile->cardUI ? &Platform::RectOf(tile->cardUI->object()) : nullptr;
}

void ShopScreen::SetCardButtonsInteractable(bool enabled) {
    for (const auto& tile : shopCardUIs)
        if (tile && tile->button) tile->button->interactable = enabled;
}

// ----- the section scrolls -----

void ShopScreen::ScrollTo(float target) {
    // Both popups close first, because the page is about to move away from what they were opened
    // on.
    ClosePopup();
    if (ShopChestPopup* popup = chestPopup.get()) popup->Hide();
    Platform::RectTransform* content = scrollerTransform.get();
    if (!content) return;
    const float contentHeight = content->rect().height;
    const Platform::Transform* parent = content->transform().parent();
    const float viewportHeight = parent ? Platform::RectOf(parent->object()).rect().height : 0.0f;
    // Limits the target to what can be scrolled. With a content of 3300 and a viewport of 1550 the
    // farthest position is 1750, so the gold section at 1940 ends at 1750 and the chests at 1380
    // are reached exactly. The outer max covers content shorter than the viewport, where the
    // difference is negative and the result has to be 0.
    const float y = std::max(0.0f, std::min(target, contentHeight - viewportHeight));
    // A scroll that is still running is dropped, so the last request decides where the page stops.
    // Its completion step is tied to that tween, and the new one brings its own.
    scrollTween_.Kill();
    const Platform::Ref<ShopScreen> self(*this);
    scrollTween_ = Toolkit::TweenAnchoredPosition(Platform::Tweens::Of(engine()), *content, {0, y}, kShopPage.scrollSeconds)
                       .OnComplete([self] {
                           if (ShopScreen* page = self.get()) page->ShowWaitingOffers();
                       });
}

void ShopScreen::ScrollToGemsSlow() {
    // Sections stand at a negative y below the content's top, so negating it gives the distance to
    // scroll. The three methods after this one work the same way for their own sections.
    if (gemsContainer) ScrollTo(-gemsContainer->anchoredPosition().y);
}
void ShopScreen::ScrollToGold() {
    if (goldContainer) ScrollTo(-goldContainer->anchoredPosition().y);
}
void ShopScreen::ScrollToChests() {
    if (chestContainer) ScrollTo(-chestContainer->anchoredPosition().y);
}
void ShopScreen::ScrollToDeals() {
    if (cardContainer) ScrollTo(-cardContainer->anchoredPosition().y);
}
void ShopScreen::ScrollToTop() { ScrollTo(0); }

void ShopScreen::ScrollToDealsDelayed() { StartRoutine(DealsAfterASecond()); }

Platform::Routine ShopScreen::DealsAfterASecond() {
    // Waits in real time, so the delay of one second does not depend on the game's time scale.
    co_await Platform::WaitRealSeconds(kShopPage.dealsScrollDelay);
    ScrollToDeals();
}

// Puts the page back to its top without an animation. The scroll tween has to end before the
// position is set, or its next step would move the content away again.
void ShopScreen::ResetUI() {
    Platform::Engine& app = engine();
    if (PurchaseCoinsForGemsPopup* gold = PurchaseCoinsForGemsPopup::instance(app)) gold->CloseWindow();
    if (NotEnoughGemsPopup* gems = NotEnoughGemsPopup::instance(app)) gems->CloseWindow();
    chestPurchaseSequence_.Kill();
    scrollTween_.Kill();
    if (scrollerTransform) scrollerTransform->SetAnchoredPosition({0, 0});
}

}  // namespace Quarrystone::Drovn::Game
