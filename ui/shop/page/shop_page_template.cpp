/*
 * Builds the node tree of the shop page: a scrolling column of deal, chest, gold and gem sections
 * with two offer carousels between them, and two popups on canvases of their own. One table of
 * constants, kShop, gives the places, sizes and colours that the section builders turn into nodes.
 * Bind ties a node to a member of a component such as ShopScreen, ShopCardUI or ShopChestPopup,
 * which is how the page's code later reaches its parts, and OnClick ties a tile to a handler
 * together with its index. ShopPageDescription joins the sections and popups, and ShopPageScreen
 * wraps the result as a prefab.
 */
#include "ui/shop/page/shop_page_template.h"

#include <string>
#include <utility>

#include "ui/shop/offers/special_offer_template.h"
#include "ui/shop/page/shop_screen.h"
#include "ui/shop/shop_parts.h"
#include "ui/toolkit/screen_parts.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game {

namespace {

namespace Anchor = Toolkit::Anchor;
using Toolkit::Node;
using Platform::Color;
using ShopParts::Box;
using ShopParts::Label;
using Toolkit::RichLabel;
using S = ShopScreen;
using Tile = ShopCardUI;
using ChestPopup = ShopChestPopup;

// Places are offsets with y pointing up, so a place below a top edge is negative. The section tops
// are positive distances downwards instead, and get their sign in Section and CarouselPlace. The
// arrays are read by tile number without a range check, so a larger tile count in ShopScreen needs
// longer arrays here.
constexpr struct {
    glm::vec2 reference{1080, 1920};
    int sortingOrder = 12;   // as the other pages: over the battle display, under the overlays
    int chestPopupOrder = 27, dealPopupOrder = 28;   // over the unlock popup (26), under the shortage popups (40, 45)
    // Both heights are cut from the scroll area: at the reference height 1920 - 170 - 200 leaves a
    // viewport of 1550. ShopScreen::ScrollTo reads that height from the viewport at run time, so a
    // change here needs no change there.
    float headerHeight = 170, footerHeight = 200;
    float titleFont = 56, font = 36, smallFont = 28;

    // The sections, from the content's top: deals, carousel A, chests, gold, carousel B, gems.
    float dealsTop = 0, dealsHeight = 1060, carouselATop = 1060, carouselHeight = 320, chestsTop = 1380, chestsHeight = 560,
          goldTop = 1940, goldHeight = 560, carouselBTop = 2500, gemsTop = 2820, gemsHeight = 480;
    // The height must equal the last section's top plus its height, 2820 + 480 = 3300. The tops
    // are running sums written out by hand: a taller deals section shifts each top after it and
    // this height by the same amount, or sections overlap and the end of the page cannot be
    // scrolled into view.
    glm::vec2 contentSize{0, 3300};   // as wide as the page
    float sectionWidth = 1040;
    glm::vec2 sectionTitleAt{-260, -45}, sectionTitleSize{480, 70};
    glm::vec2 resetLabelAt{260, -30}, resetTimerAt{260, -75}, resetSize{460, 44};

    // The deal tiles: three to a row.
    glm::vec2 tileSize{320, 440};
    // Column centres. A tile is 320 wide, so a step of 340 leaves a gap of 20, and the outer edges
    // at -500 and 500 stay inside the section's width of 1040.
    float columnX[3] = {-340, 0, 340};
    // Row centres below the section's top. With tiles 440 high the first row covers 110 to 550 and
    // the second 580 to 1020, which leaves a gap of 30 between them and 40 under the last row of
    // the 1060 high section.
    float rowY[2] = {-330, -800};
    glm::vec2 nameAt{0, 190}, nameSize{300, 46}, artAt{0, 10}, artSize{200, 200}, cardAt{0, 10}, cardSize{230, 320};
    glm::vec2 quantityAt{0, -130}, quantitySize{280, 40}, rarityAt{0, -160}, raritySize{280, 36}, rarityIconAt{120, 160},
        rarityIconSize{44, 44};
    glm::vec2 xpAt{0, -165}, xpSize{260, 20}, priceAt{0, -195}, priceSize{300, 46}, discountAt{110, 150}, discountSize{120, 50};
    glm::vec2 chestTierAt{0, -110}, chestTierSize{280, 36}, draftAt{-110, 150}, draftSize{70, 40};

    // The chest and gold tiles.
    glm::vec2 shopTileSize{320, 440};
    // The tile's centre, so the row covers 50 to 490 of the section's 560.
    float shopTileY = -270;
    glm::vec2 shopNameAt{0, 180}, shopNameSize{300, 50}, shopTierAt{0, 135}, shopTierSize{300, 40}, shopArtAt{0, 20},
        shopArtSize{180, 180}, shopAmountAt{0, -100}, shopAmountSize{300, 50}, shopCostAt{20, -180}, shopCostSize{200, 60},
        shopGemAt{-90, -180}, shopGemSize{40, 40}, shopDiscountAt{110, 150}, shopDiscountSize{130, 60};

    // The gem tiles and the carousels' places.
    glm::vec2 gemTileSize{320, 360};
    // Centre again: a tile 360 high covers 70 to 430 of the section's 480.
    float gemTileY = -250;
    glm::vec2 carouselSize{1000, 280};

    // The deal popup.
    glm::vec2 dealWindowSize{760, 1100}, dealCardAt{0, 170}, dealProgressAt{0, -150}, dealProgressSize{500, 40},
        dealBuyAt{0, -360}, dealBuySize{420, 150}, dealInfoAt{-300, 480}, dealCloseAt{300, 480};
    float dealButtonSize = 100;

    // The shop chest popup.
    glm::vec2 chestWindowSize{900, 1300}, chestNameAt{0, 560}, chestNameSize{700, 90}, popupTierAt{0, 480},
        popupTierSize{600, 60}, chestArtAt{0, 290}, chestArtSize{260, 260}, chestInfoAt{0, -90}, chestInfoSize{840, 420},
        chestRowSize{380, 60}, chestRaritySize{800, 80}, chestRarityBoxSize{170, 70}, chestPointerAt{-420, 0},
        chestPointerSize{30, 30}, chestBuyAt{0, -470}, chestBuySize{440, 170}, chestCloseAt{390, 590};
    // Rows 60 high in steps of 70, measured from the middle of the box. The box is 420 high, so
    // its top edge lies at 210 and the gold row ends at 180.
    glm::vec2 chestGoldAt{0, 150}, chestGemsAt{0, 80}, chestCardsAt{0, 10}, chestRaritiesAt{0, -100};   // down the information box
    float chestCloseSize = 100;

    Color background{0.55f, 0.4f, 0.15f, 1}, section{0, 0, 0, 0.18f}, tile{0.22f, 0.24f, 0.34f, 1}, lock{0.1f, 0.1f, 0.12f, 0.92f},
        resource{0.35f, 0.3f, 0.5f, 1}, mystery{0.15f, 0.15f, 0.25f, 1}, xp{0.35f, 0.8f, 0.4f, 1}, discount{0.85f, 0.2f, 0.2f, 1},
        draft{0.3f, 0.6f, 0.95f, 1}, chestTile{0.3f, 0.22f, 0.14f, 1}, goldTile{0.42f, 0.33f, 0.1f, 1}, gemTile{0.14f, 0.36f, 0.3f, 1},
        gold{0.95f, 0.8f, 0.3f, 1}, gems{0.4f, 0.9f, 0.55f, 1}, carousel{0.2f, 0.2f, 0.28f, 0.8f}, dim{0, 0, 0, 1},
        panel{0.18f, 0.2f, 0.3f, 1}, info{0.12f, 0.14f, 0.22f, 1}, buy{0.3f, 0.7f, 0.35f, 1}, infoButton{0.3f, 0.5f, 0.8f, 1},
        close{0.7f, 0.25f, 0.2f, 1}, text{1, 1, 1, 1}, free{0.6f, 1, 0.6f, 1}, blackBackground{0, 0, 0, 0.75f};
    // Uncommon, ulmog, rare, heroic.
    Color rarity[4] = {{0.3f, 0.8f, 0.35f, 1}, {0.95f, 0.65f, 0.15f, 1}, {0.3f, 0.5f, 0.95f, 1}, {0.7f, 0.35f, 0.9f, 1}};
    // The chests the chest tiles sell.
    int32_t chestIds[ShopScreen::kChestTiles] = {1, 2, 3};
} kShop;


// A section of the content: its top at `top` from the content's top, its title.
Node Section(const char* name, float top, float height, const char* title) {
    const auto& k = kShop;
    // The top is negated here, so a section at 1940 stands at y -1940. The page's ScrollToGold and
    // its siblings negate that position again to get the scroll distance, so a section must stay a
    // direct child of the content and keep its place in this form.
    return Node(name).Anchor(Anchor::Top).At({0, -top}).Size({k.sectionWidth, height}).Image(k.section).Hits(false)
               .Children(Label("Title", k.sectionTitleAt, k.sectionTitleSize, k.titleFont, k.text, title)
                                       .Anchor(Anchor::Top).At(k.sectionTitleAt));
}

// The pivot is set after the anchor so that `at` means the tile's centre, measured from the middle
// of the section's top edge. The row and column constants are centres and depend on this. The
// setters hand back a reference to the parameter, hence the move into the returned node.
Node Placed(Node node, glm::vec2 at) { return std::move(node.Anchor(Anchor::Top).Pivot({0.5f, 0.5f}).At(at)); }

// A deal tile: its parts over its background; with a button it takes presses.
Node DealTile(std::string name, const ShopCardViewDescription& cardView, bool withButton) {
    const auto& k = kShop;
    Node tile(std::move(name));
    // The ShopCardUI goes on the tile's root before any part is bound to its members. The group is
    // what DoDealAnimations and SetDealsNormal look up on this same object to fade the tile, so it
    // has to stay on the root.
    tile.Size(k.tileSize).Image(k.tile).Group(1).With<Tile>().Bind(&Tile::bgImage);
    // The deal popup's card is built without a button. ShopCardUI::OnCreate then finds none, and
    // its EnableButton and DisableButton do nothing for that card.
    if (withButton) tile.Button().Bind(&Tile::button);
    else tile.Hits(false);
    // Starts hidden, as do the other parts that depend on the deal's type. RefreshUI hides them
    // again before each draw and shows the ones the deal needs.
    Node card("CardContainer");
    card.Anchor(Anchor::Center).At(k.cardAt).Size(k.cardSize).Active(false).Bind(&Tile::cardContainer);
    // The function is called once per tile, and again for the popup's card, so it has to return a
    // fresh node on each call. An empty function leaves cardUI unbound, which DrawCard, Initialize
    // and DealTileCardView check for.
    if (cardView) card.Children(std::move(cardView().Anchor(Anchor::Center).Size(k.cardSize).Bind(&Tile::cardUI)));
    // Price, Free, AdFree and Purchased share one place. That works because RefreshUI hides the
    // four and then shows at most one of them: the price for gold and gem deals, a label for free
    // and ad deals, or the purchased text once the deal is taken.
    tile.Children(
        RichLabel("Name", k.nameAt, k.nameSize, k.font, k.text).Bind(&Tile::dealName), std::move(card),
        Box("ObjectBG", k.artAt, k.artSize, k.resource).Active(false).Bind(&Tile::objectBG).Children(
            Node("Picture").Stretch({20, 20, 20, 20}).Image(k.text).Hits(false).Bind(&Tile::objectImage)),
        Node("ChestDisplay").Anchor(Anchor::Center).At(k.artAt).Size(k.artSize).Active(false).Bind(&Tile::chestDisplay).Children(
            Node("Art").Template(PlaceholderChestTemplate("Chest", k.artSize)).Anchor(Anchor::Center).Size(k.artSize).Bind(&Tile::chestUI),
            RichLabel("Tier", k.chestTierAt, k.chestTierSize, k.smallFont, k.gold).Bind(&Tile::chestTier),
            Box("DraftBadge", k.draftAt, k.draftSize, k.draft).Active(false).Bind(&Tile::draftChestBadge)
                .Children(Label("Label", {0, 0}, k.draftSize, k.smallFont, k.text, "Draft"))),
        Box("MysteryCard", k.cardAt, k.cardSize, k.mystery).Active(false).Bind(&Tile::mysteryCardBG).Children(
            Box("Rarity", {0, 20}, {120, 120}, k.text).Bind(&Tile::mysteryRarity),
            RichLabel("RarityText", {0, -90}, k.raritySize, k.smallFont, k.text).Bind(&Tile::mysteryCardRarityText),
            Label("Mark", {0, 110}, {200, 60}, k.titleFont, k.text, "?")),
        RichLabel("Quantity", k.quantityAt, k.quantitySize, k.font, k.text).Bind(&Tile::cardQuantityText),
        RichLabel("Rarity", k.rarityAt, k.raritySize, k.smallFont, k.text).Active(false).Bind(&Tile::rarityText),
        Box("RarityIcon", k.rarityIconAt, k.rarityIconSize, k.text).Active(false).Bind(&Tile::raritySprite),
        Box("XP", k.xpAt, k.xpSize, k.xp).Active(false).Bind(&Tile::xpSection),
        Node("Cost").Anchor(Anchor::Center).At(k.priceAt).Size(k.priceSize).Active(false).Bind(&Tile::costSection).Children(
            RichLabel("Price", {0, 0}, k.priceSize, k.font, k.text).Bind(&Tile::goldCostText)),
        Box("Discount", k.discountAt, k.discountSize, k.discount).Active(false).Bind(&Tile::goldDiscount),
        Label("Free", k.priceAt, k.priceSize, k.font, k.free, "Free").Active(false).Bind(&Tile::freeText),
        Label("AdFree", k.priceAt, k.priceSize, k.font, k.free, "Watch").Active(false).Bind(&Tile::adFreeText),
        RichLabel("Purchased", k.priceAt, k.priceSize, k.font, k.text).Active(false).Bind(&Tile::purchasedText));
    return tile;
}

Node DealsSection(const ShopCardViewDescription& cardView) {
    const auto& k = kShop;
    Node deals = Section("Deals", k.dealsTop, k.dealsHeight, "Daily deals");
    // ScrollToDeals reads the position of the node bound as cardContainer, so the binding belongs
    // on the section itself and not on a child.
    deals.Bind(&S::cardContainer).Children(
        Label("ResetLabel", {0, 0}, k.resetSize, k.smallFont, k.text, "New deals in").Anchor(Anchor::Top).At(k.resetLabelAt)
            .Bind(&S::shopResetLabel),
        RichLabel("ResetTimer", {0, 0}, k.resetSize, k.font, k.gold).Anchor(Anchor::Top).At(k.resetTimerAt).Bind(&S::shopResetTimer));
    for (size_t i = 0; i < static_cast<size_t>(S::kDealSlots); ++i) {
        // Slots fill the rows from the left: slot 4 gives column 4 % 3 = 1 and row 4 / 3 = 1, so
        // its centre is at x 0, y -800.
        const glm::vec2 at{k.columnX[i % 3], k.rowY[i / 3]};
        const int32_t slot = static_cast<int32_t>(i);
        // The tile and its lock plate stand at the same place under the same index.
        // UpdateCardContents switches one of them on for a slot the contents carry, and both off
        // for a slot they lack. The index handed to PopupCard is also the deal's position in the
        // store's list of daily deals.
        deals.Children(
            Placed(DealTile("Deal" + std::to_string(i), cardView, true), at).OnClick(&S::PopupCard, slot)
                .Bind(&S::shopCardUIs, i),
            Placed(Box(("Lock" + std::to_string(i)).c_str(), {0, 0}, k.tileSize, k.lock), at).Active(false)
                .Bind(&S::locksprites, i)
                .Children(RichLabel("Text", {0, 0}, {280, 120}, k.font, k.text).Bind(&S::lockTexts, i)));
    }
    return deals;
}

Node ChestsSection() {
    const auto& k = kShop;
    Node chests = Section("Chests", k.chestsTop, k.chestsHeight, "Chests");
    chests.Bind(&S::chestContainer);
    for (size_t i = 0; i < static_cast<size_t>(S::kChestTiles); ++i) {
        using Item = ChestUIItem;
        // The press carries the tile's index and not a chest id. OpenChestPopup passes it on, and
        // the popup and PurchaseChest look the id up in chestUIItems, which ShopSellsItsChests has
        // filled. The parts are bound through the same index into that item, so one index leads to
        // the tile's labels, its art and its id.
        chests.Children(
            Placed(Node("Chest" + std::to_string(i)).Size(k.shopTileSize).Image(k.chestTile).Button(), {k.columnX[i], k.shopTileY})
                .OnClick(&S::OpenChestPopup, static_cast<int32_t>(i)).Bind(&S::chestUIItems, i, &Item::purchaseButton)
                .Children(Label("Name", k.shopNameAt, k.shopNameSize, k.font, k.text).Bind(&S::chestUIItems, i, &Item::chestNameText),
                          Label("Tier", k.shopTierAt, k.shopTierSize, k.smallFont, k.gold).Bind(&S::chestUIItems, i, &Item::chestTierText),
                          Node("Art").Template(PlaceholderChestTemplate("Chest", k.shopArtSize)).Anchor(Anchor::Center).At(k.shopArtAt)
                              .Size(k.shopArtSize).Bind(&S::chestUIItems, i, &Item::chestUI),
                          Box("GemIcon", k.shopGemAt, k.shopGemSize, k.gems),
                          Label("Cost", k.shopCostAt, k.shopCostSize, k.font, k.text).Bind(&S::chestUIItems, i, &Item::gemCostText),
                          Box("Discount", k.shopDiscountAt, k.shopDiscountSize, k.discount).Active(false)
                              .Bind(&S::chestUIItems, i, &Item::discountSection)
                              .Children(Label("Full", {0, 0}, k.shopDiscountSize, k.smallFont, k.text)
                                                      .Bind(&S::chestUIItems, i, &Item::discountText)),
                          Box("CountLeft", k.shopAmountAt, k.shopAmountSize, k.info).Active(false)
                              .Bind(&S::chestUIItems, i, &Item::chestCountLeft)
                              .Children(Label("Label", {0, 0}, k.shopAmountSize, k.smallFont, k.text)
                                                      .Bind(&S::chestUIItems, i, &Item::chestCountLeftLabel))));
    }
    return chests;
}

Node GoldSection() {
    const auto& k = kShop;
    Node gold = Section("Gold", k.goldTop, k.goldHeight, "Gold");
    gold.Bind(&S::goldContainer);
    for (size_t i = 0; i < static_cast<size_t>(S::kGoldTiles); ++i) {
        using T = ShopGoldTile;
        // The index is the pack's position in the rules' gold items, which RefreshGold and
        // ShowPurchaseGold both use. The root is bound twice: as the object that RefreshGold hides
        // when the rules have no such pack, and as the button. The picture is bound twice too,
        // once for goldUIItems and once for setting its sprite.
        gold.Children(
            Placed(Node("Gold" + std::to_string(i)).Size(k.shopTileSize).Image(k.goldTile).Button(), {k.columnX[i], k.shopTileY})
                .OnClick(&S::ShowPurchaseGold, static_cast<int32_t>(i)).Bind(&S::goldTiles, i, &T::root).Bind(&S::goldTiles, i, &T::purchaseButton)
                .Children(Label("Name", k.shopNameAt, k.shopNameSize, k.font, k.text).Bind(&S::goldTiles, i, &T::goldNameText),
                          Box("Picture", k.shopArtAt, k.shopArtSize, k.gold).Bind(&S::goldTiles, i, &T::goldImage)
                              .Bind(&S::goldTiles, i, &T::goldPicture),
                          Label("Amount", k.shopAmountAt, k.shopAmountSize, k.font, k.gold).Bind(&S::goldTiles, i, &T::goldAmountText),
                          Box("GemIcon", k.shopGemAt, k.shopGemSize, k.gems),
                          Label("Cost", k.shopCostAt, k.shopCostSize, k.font, k.text).Bind(&S::goldTiles, i, &T::gemCostText),
                          Box("Discount", k.shopDiscountAt, k.shopDiscountSize, k.discount).Active(false)
                              .Bind(&S::goldTiles, i, &T::discountSection)
                              .Children(Label("Full", {0, 0}, k.shopDiscountSize, k.smallFont, k.text)
                                                      .Bind(&S::goldTiles, i, &T::discountText))));
    }
    return gold;
}

Node GemsSection() {
    const auto& k = kShop;
    Node gems = Section("Gems", k.gemsTop, k.gemsHeight, "Gems");
    gems.Bind(&S::gemsContainer);
    // The label has to stay a direct child of its tile: ShopScreen::OnCreate takes the label's
    // parent as the gem item's image object.
    for (size_t i = 0; i < static_cast<size_t>(S::kGemTiles); ++i)
        gems.Children(Placed(Box(("Gem" + std::to_string(i)).c_str(), {0, 0}, k.gemTileSize, k.gemTile), {k.columnX[i], k.gemTileY})
                          .Children(Box("Picture", k.shopArtAt, k.shopArtSize, k.gems),
                                              Label("Label", k.shopAmountAt, k.shopAmountSize, k.font, k.text)
                                                  .Bind(&S::gemLabels, i)));
    return gems;
}

// A carousel's place: its label while closed, the carousel of its tracks over it.
Node CarouselPlace(const char* name, float top, Platform::Ref<SpecialOfferCarouselUI> ShopUI::*carousel,
                   const std::vector<std::string>& tracks) {
    const auto& k = kShop;
    OfferCarouselLook look;
    look.size = k.carouselSize;
    // The pivot is the centre, so half the band's height is added to the top: carousel A stands at
    // -1060 - 160 = -1220. Its 280 then cover 1080 to 1360 and leave 20 free above and below
    // inside the band of 320. The member pointer is one of ShopUI, the page's base, which is where
    // the carousels are declared.
    return Node(name).Anchor(Anchor::Top).At({0, -top - k.carouselHeight / 2}).Pivot({0.5f, 0.5f}).Size(k.carouselSize)
               .Image(k.carousel).Hits(false)
               .Children(Label("Label", {0, 0}, k.carouselSize, k.font, k.text, "Special offers"),
                                   SpecialOfferCarouselDescription("Carousel", tracks, look).Bind(carousel));
}

// Gives a popup's root a canvas of its own order and a back action. C is the component whose
// method closes the popup: ShopScreen for the deal popup, ShopChestPopup for the chest popup.
template <class C>
Node PopupOn(Node root, int order, void (C::*back)()) {
    root.Stretch().Canvas(Platform::RenderMode::ScreenSpaceOverlay, order);
    // The popup stands inside the page, whose canvas has order 12. This step is there so that the
    // popup's own 27 or 28 decides what it covers.
    root.Configure<Platform::Canvas>(ShopParts::SortsByItsOwnOrder);
    root.Popup(back);
    return root;
}

Node RoundButton(const char* name, glm::vec2 at, float size, Color colour, const char* caption, void (S::*press)()) {
    // The handler type is fixed to ShopScreen, so these buttons serve the deal popup. The chest
    // popup closes through a method of its own class and builds its button directly.
    const auto& k = kShop;
    return ShopParts::CaptionButton(name, at, {size, size}, colour, press)
               .Children(Label("Label", {0, 0}, {size, size}, k.font, k.text, caption));
}

Node DealPopup(const ShopCardViewDescription& cardView) {
    const auto& k = kShop;
    // The root stays active and the Panel below it, bound as the handler's disabler, is what gets
    // switched. The Dim starts with a group alpha of 0 and PopupCard fades it to 0.75. The Window
    // is a sibling of the Dim and not its child, so it does not fade along with it.
    return PopupOn(Node("DealPopup"), k.dealPopupOrder, &S::ClosePopup).Bind(&S::buyCardPopup).Children(
        Node("Panel").Stretch().Active(false).Bind(&PopupHandler::disabler).Children(
            Node("Dim").Stretch().Image(k.dim).Group(0).Bind(&S::newCardBG),
            Node("Window").Anchor(Anchor::Center).Size(k.dealWindowSize).Image(k.panel).Bind(&S::buyCardPopupScaler).Children(
                DealTile("Card", cardView, false).Anchor(Anchor::Center).At(k.dealCardAt).Bind(&S::shopPopupCard),
                Box("Progress", k.dealProgressAt, k.dealProgressSize, k.xp).Bind(&S::popUpCardXPRect),
                ShopParts::CaptionButton("Buy", k.dealBuyAt, k.dealBuySize, k.buy, &S::PurchaseSlot).Bind(&S::buyCardButton)
                    .Children(Label("Caption", {0, 0}, k.dealBuySize, k.titleFont, k.text, "Buy")),
                RoundButton("Info", k.dealInfoAt, k.dealButtonSize, k.infoButton, "i", &S::PopupInfo),
                RoundButton("Close", k.dealCloseAt, k.dealButtonSize, k.close, "X", &S::ClosePopup))));
}

Node ChestPopupNode() {
    const auto& k = kShop;
    using P = ChestPopup;
    // The text sits inside a row node of its own because ShopChestPopup::Show hides the gem row by
    // switching off the text's parent. Bound directly under the information box, an empty gem text
    // would take the whole box with it.
    const auto row = [&](const char* name, glm::vec2 at, Color colour, Platform::Ref<Platform::Text> P::*text) {
        return Node(name).Anchor(Anchor::Center).At(at).Size(k.chestRowSize).Children(
            Label("Value", {0, 0}, k.chestRowSize, k.font, colour).Bind(text));
    };
    const auto rarityBox = [&](const char* name, int i, Platform::Ref<Platform::GameObject> P::*box, Platform::Ref<Platform::Text> P::*count) {
        // Centres four boxes around 0: with a step of 170 + 20 = 190 they stand at -285, -95, 95
        // and 285. The 1.5 is half of 4 - 1, so another number of boxes needs another offset.
        const float x = (static_cast<float>(i) - 1.5f) * (k.chestRarityBoxSize.x + 20);
        return Box(name, {x, 0}, k.chestRarityBoxSize, k.rarity[i]).Bind(box).Children(
            Label("Count", {0, 0}, k.chestRarityBoxSize, k.font, k.text).Bind(count));
    };
    Node root("ShopChestPopup");
    // The component is added before PopupOn so that the bindings and the Hide handler find it on
    // this root. It also sits outside the Panel that is switched off while the popup is closed.
    root.With<P>();
    return PopupOn(std::move(root), k.chestPopupOrder, &P::Hide).Bind(&P::disabler).Bind(&S::chestPopup).Children(
        Node("Panel").Stretch().Image(k.blackBackground).Active(false).Bind(&PopupHandler::disabler).Bind(&P::blackBackground).Children(
            Node("Window").Anchor(Anchor::Center).Size(k.chestWindowSize).Image(k.panel).Bind(&P::container).Children(
                Label("Name", k.chestNameAt, k.chestNameSize, k.titleFont, k.text).Bind(&P::nameText),
                Label("Tier", k.popupTierAt, k.popupTierSize, k.font, k.gold).Bind(&P::tierText),
                Node("Chest").Anchor(Anchor::Center).At(k.chestArtAt).Size(k.chestArtSize).Bind(&S::chestPopupRect).Children(
                    Node("Art").Template(PlaceholderChestTemplate("Chest", k.chestArtSize)).Anchor(Anchor::Center).Size(k.chestArtSize)
                        .Bind(&P::chestUI)),
                Node("Info").Anchor(Anchor::Center).At(k.chestInfoAt).Size(k.chestInfoSize).Image(k.info).Hits(false).Children(
                    row("Gold", k.chestGoldAt, k.gold, &P::goldText), row("Gems", k.chestGemsAt, k.gems, &P::gemsText),
                    row("Cards", k.chestCardsAt, k.text, &P::cardsText),
                    Node("Rarities").Anchor(Anchor::Center).At(k.chestRaritiesAt).Size(k.chestRaritySize).Bind(&P::rarityContainer).Children(
                        Box("Pointer", k.chestPointerAt, k.chestPointerSize, k.text).Bind(&P::rarityPointer),
                        rarityBox("Uncommon", 0, &P::uncommonContainer, &P::uncommonCountText),
                        rarityBox("Ulmog", 1, &P::ulmogContainer, &P::ulmogCountText),
                        rarityBox("Rare", 2, &P::rareContainer, &P::rareCountText),
                        rarityBox("Heroic", 3, &P::heroicContainer, &P::heroicCountText))),
                ShopParts::CaptionButton("Buy", k.chestBuyAt, k.chestBuySize, k.buy, &P::OpenWithGemsClick).Children(
                    Box("GemIcon", {-130, 0}, k.shopGemSize, k.gems),
                    Label("Cost", {30, 0}, {260, 100}, k.titleFont, k.text).Bind(&P::costToOpenText)),
                ShopParts::CaptionButton("Close", k.chestCloseAt, {k.chestCloseSize, k.chestCloseSize}, k.close, &P::Hide)
                    .Children(Label("Label", {0, 0}, {k.chestCloseSize, k.chestCloseSize}, k.titleFont, k.text, "X")))));
}

// Runs when the page's component is configured and writes the chest ids, which are data and not
// nodes, so that Bind cannot supply them. Tile 1 gets chest id 2. The loop goes by the size of
// chestUIItems, which must not exceed the kChestTiles entries of chestIds.
void ShopSellsItsChests(S& shop) {
    for (size_t i = 0; i < shop.chestUIItems.size(); ++i) shop.chestUIItems[i].chestId = kShop.chestIds[i];
}

}  // namespace

Node ShopPageDescription(const ShopCardViewDescription& cardView) {
    const auto& k = kShop;
    Node root("");
    // The page's own size (not stretched), as the deck page: the menu moves it into its page.
    root.Anchor(Anchor::Center).Size(k.reference).Canvas(Platform::RenderMode::ScreenSpaceOverlay, k.sortingOrder).Scaler(k.reference, 1)
        .With<S>().Bind(&S::canvas);
    root.Configure<S>(ShopSellsItsChests);
    // The content hangs from its top edge with a top pivot, so a scroll position of 0 is the top
    // of the page and a growing y moves the content up, as ScrollTo expects. The transparent image
    // on Scroll gives drags a surface in the gaps between tiles, since the section backgrounds
    // take no hits. The popups are siblings of the scroll area, which keeps them out of its mask
    // and its movement.
    return std::move(root.Children(
        Node("Background").Stretch().Image(k.background).Hits(false),
        Node("Scroll").Stretch({0, 0, k.headerHeight, k.footerHeight}).Image(Color{0, 0, 0, 0})
            .ScrollArea(false, true, Platform::ScrollRect::MovementType::Clamped)
            .Children(Node("Viewport").Stretch().Part(Toolkit::Role::Viewport).Mask().Children(
                Node("Content").Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size(k.contentSize).Part(Toolkit::Role::Content)
                    .Bind(&S::scrollerTransform)
                    .Children(DealsSection(cardView),
                              CarouselPlace("CarouselA", k.carouselATop, &ShopUI::specialOfferCarouselA, ShopCarouselTracksA()),
                              ChestsSection(), GoldSection(),
                              CarouselPlace("CarouselB", k.carouselBTop, &ShopUI::specialOfferCarouselB, ShopCarouselTracksB()),
                              GemsSection()))),
        DealPopup(cardView), ChestPopupNode()));
}

// Builds the description and turns it into a prefab at once, so cardView is used during this call
// for the tiles' card views.
ScreenTemplate ShopPageScreen(const ShopCardViewDescription& cardView) { return {Toolkit::PrefabOf(ShopPageDescription(cardView))}; }

}  // namespace Quarrystone::Drovn::Game
