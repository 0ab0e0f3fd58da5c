/*
 * Describes the chest slot and the unlock popup as node trees, with places, sizes and colours
 * taken from two constant tables. Bind ties a node to a member of the view or popup class through
 * a pointer to member, so those classes reach their objects without looking up paths. Binding
 * several nodes to one list member fills the list in tree order, which ChestSlotView relies on
 * when it picks objects by index. The places are written as offsets from the parent's centre with
 * y upwards, except where a node sets another anchor.
 */
#include "ui/shop/chest_unlock/chest_unlock_template.h"

#include <utility>

#include "ui/shop/chest_unlock/chest_slot_view.h"
#include "ui/shop/chest_unlock/unlock_chest_screen.h"
#include "ui/shop/shop_parts.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Toolkit::Node;
using Platform::Color;
using ShopParts::Box;
using ShopParts::Label;

// The slot, for the battle page's 200 square (the frame fills whatever square it is given).
constexpr struct {
    glm::vec2 artAt{0, 14}, artSize{130, 130};
    float font = 30, smallFont = 26;
    // The time to open, the countdown and the "Open" caption share this place, since they belong
    // to different states and do not show together.
    glm::vec2 lineAt{0, -78}, lineSize{200, 40};
    // The tab lies on the same place as the countdown label. The flash is as tall as the tab, so
    // it covers the full height as it sweeps.
    glm::vec2 tabAt{0, -78}, tabSize{190, 40}, flashSize{36, 40}, maskSize{32, 32};
    // The gem price and its icon take the top edge while unlocking; the ready tab below uses the
    // same height once the countdown is over.
    glm::vec2 gemsAt{50, 78}, gemsSize{90, 40}, gemIconAt{0, 78}, gemIconSize{28, 28};
    glm::vec2 readyTabAt{0, 78}, readyTabSize{150, 40};
    Color frame{1, 1, 1, 0.08f}, tab{0.15f, 0.45f, 0.75f, 1}, flash{1, 1, 1, 0.35f}, gem{0.3f, 0.85f, 0.45f, 1},
        ready{0.95f, 0.75f, 0.2f, 1}, text{1, 1, 1, 1}, dimText{0.75f, 0.78f, 0.85f, 1};
} kSlot;

// The popup.
constexpr struct {
    int order = 26;   // over the pages, under the gem shortage popup
    // Measured from the centre, the window spans x from -450 to 450 and y from -660 to 660. The
    // places below have to stay inside that: the close button at {390, 600} with size 100 ends at
    // 440 and 650, 10 units from both edges.
    glm::vec2 windowSize{900, 1320};
    float titleFont = 60, font = 44, smallFont = 36;
    glm::vec2 nameAt{0, 570}, nameSize{700, 90}, tierAt{0, 490}, tierSize{600, 60}, closeAt{390, 600};
    float closeSize = 100;
    glm::vec2 chestAt{0, 300}, chestSize{260, 260};
    // The box spans y from -290 to 150. The chest above it ends at 300 - 130 = 170 and the
    // open-now block below begins at -470 + 130 = -340, so a taller box soon meets one of them.
    glm::vec2 infoAt{0, -70}, infoSize{840, 440};
    glm::vec2 rowSize{380, 60};
    // Offsets from the centre of the information box, not of the window. The box reaches 220 up
    // and down, and the bonus cards, 80 high at -180, end exactly on its lower edge.
    glm::vec2 goldAt{0, 170}, gemsAt{0, 100}, cardsAt{0, 30}, raritiesAt{0, -80}, bonusAt{0, -180};   // down the information box
    glm::vec2 raritySize{800, 80}, rarityBoxSize{170, 70}, pointerSize{30, 30}, pointerAt{-420, 0};
    glm::vec2 bonusSize{800, 90}, bonusCardSize{250, 80};
    // Both button forms stand at buttonAt. In the open-now block the time line spans 50 to 110 and
    // the button -125 to 45, which fits the block's height of 260 with 5 units between them.
    glm::vec2 buttonAt{0, -470}, buttonSize{440, 170}, openNowSize{840, 260}, timeLeftAt{0, 80}, openNowButtonAt{0, -40};
    Color dim{0, 0, 0, 0.7f}, panel{0.18f, 0.2f, 0.3f, 1}, info{0.12f, 0.14f, 0.22f, 1}, unlock{0.3f, 0.7f, 0.35f, 1},
        openNow{0.3f, 0.85f, 0.45f, 1}, close{0.7f, 0.25f, 0.2f, 1}, text{1, 1, 1, 1}, gold{0.95f, 0.8f, 0.3f, 1},
        gems{0.4f, 0.9f, 0.55f, 1};
    // Uncommon, ulmog, rare, heroic.
    Color rarity[4] = {{0.3f, 0.8f, 0.35f, 1}, {0.95f, 0.65f, 0.15f, 1}, {0.3f, 0.5f, 0.95f, 1}, {0.7f, 0.35f, 0.9f, 1}};
} kPopup;

using Slot = ChestSlotView;
using Popup = UnlockChestScreen;

}  // namespace

// Labels that change are bound twice: to a group list, by which ApplyDisplay shows or hides them,
// and to a field of their own, by which SlotRefresh sets their text. ChestParent belongs to no
// group; the animations move it, while the chest below it is switched on its own and its art can
// be swapped. The countdown tab is a mask, so the flash is cut off at its edges.
Node ChestSlotViewDescription(std::string name) {
    // New objects go after those the view finds by index: Frame first in its group, CountdownTab
    // fourth, ReadyTab second. The chest picture in the tab sits at -95 + 16 + 4 = -75, 4 units in
    // from the left edge.
    const auto& s = kSlot;
    // Each group's objects in tree order: the order their lists give them.
    return Node(std::move(name)).With<Slot>().Children(
        Node("Frame").Stretch().Image(s.frame).Hits(false).Bind(&Slot::enableOnChestInSlot),
        Node("ChestParent").Stretch().Bind(&ChestUnlockUI::chestParent).Children(
            Node("Chest").Anchor(Toolkit::Anchor::Center).At(s.artAt).Size(s.artSize).Active(false)
                .Bind(&ChestUnlockUI::chestUI)
                .Children(Node("Art").Template(PlaceholderChestTemplate("Chest", s.artSize)).Anchor(Toolkit::Anchor::Center)
                              .Size(s.artSize))),
        Label("TimeToOpen", s.lineAt, s.lineSize, s.font, s.text).Bind(&Slot::enableOnChestInSlot).Bind(&Slot::timeToOpenLabel),
        Label("Countdown", s.lineAt, s.lineSize, s.font, s.text).Active(false).Bind(&Slot::enableOnChestCountdown)
            .Bind(&Slot::countdownTimerLabel),
        Label("GemsToOpen", s.gemsAt, s.gemsSize, s.font, s.text).Active(false).Bind(&Slot::enableOnChestCountdown)
            .Bind(&Slot::gemsToUnlockLabel),
        Box("GemIcon", s.gemIconAt, s.gemIconSize, s.gem).Active(false).Bind(&Slot::enableOnChestCountdown),
        Box("CountdownTab", s.tabAt, s.tabSize, s.tab).Active(false).Mask().Bind(&Slot::enableOnChestCountdown).Children(
            Box("ChestMask", {-s.tabSize.x / 2 + s.maskSize.x / 2 + 4, 0}, s.maskSize, s.text).Bind(&Slot::countdownMask),
            Node("Flash").Anchor({0, 0.5f}).Pivot({0.5f, 0.5f}).At({0, 0}).Size(s.flashSize).Image(s.flash).Hits(false)
                .Bind(&Slot::countdownInProgressFlash)),
        Label("Open", s.lineAt, s.lineSize, s.font, s.ready, "Open").Active(false).Bind(&Slot::enableOnChestUnlocked),
        Box("ReadyTab", s.readyTabAt, s.readyTabSize, s.ready).Active(false).Bind(&Slot::enableOnChestUnlocked)
            .Children(Label("Label", {0, 0}, s.readyTabSize, s.smallFont, s.text, "Ready")),
        Label("Empty", {0, 0}, s.lineSize, s.smallFont, s.dimText, "Empty").Bind(&Slot::disableOnChestInSlot));
}

Node UnlockChestPopupDescription() {
    const auto& p = kPopup;
    // The pointer to member chooses which text field of the popup the row fills, so one helper
    // serves gold, gems and cards.
    const auto row = [&](const char* name, glm::vec2 at, Color colour, Platform::Ref<Platform::Text> Popup::*text) {
        return Node(name).Anchor(Toolkit::Anchor::Center).At(at).Size(p.rowSize).Children(
            Label("Value", {0, 0}, p.rowSize, p.font, colour).Bind(text));
    };
    const auto rarityBox = [&](const char* name, int i, Platform::Ref<Platform::GameObject> Popup::*container,
                               Platform::Ref<Platform::Text> Popup::*count) {
        // Centres four boxes around 0 with gaps of 20: for i from 0 to 3, x is -285, -95, 95 and
        // 285. The outer edges lie at 370, inside the row's 400.
        const float x = (static_cast<float>(i) - 1.5f) * (p.rarityBoxSize.x + 20);
        // The box and its count are bound separately, so the popup can hide a rarity as well as
        // set its number.
        return Box(name, {x, 0}, p.rarityBoxSize, p.rarity[i]).Bind(container).Children(
            Label("Count", {0, 0}, p.rarityBoxSize, p.font, p.text).Bind(count));
    };
    // Built ahead of the main tree because its cards come from a loop; it is moved into the
    // information box below and is not used after that.
    Node bonus("BonusCards");
    bonus.Anchor(Toolkit::Anchor::Center).At(p.bonusAt).Size(p.bonusSize).Bind(&Popup::bonusCardArea);
    // The number of cards is the number of bonus displays the popup has; awards beyond the third
    // are left out.
    for (int i = 0; i < 3; ++i) {
        // Gives x = -270, 0 and 270. The outer cards end at 270 + 125 = 395, just inside the
        // area's 400, so a wider card or a fourth one needs a new layout.
        const float x = (static_cast<float>(i) - 1) * (p.bonusCardSize.x + 20);
        // Cards start inactive and join bonusCardDisplays from left to right. The labels are bound
        // to the card's own component, not to the popup.
        bonus.Children(Box(("Card" + std::to_string(i)).c_str(), {x, 0}, p.bonusCardSize, p.info).With<UnlockBonusCard>()
                           .Active(false).Bind(&Popup::bonusCardDisplays).Children(
                                         Label("Name", {0, 15}, {p.bonusCardSize.x, 40}, p.smallFont, p.text)
                                             .Bind(&UnlockBonusCard::nameLabel),
                                         Label("Chance", {0, -22}, {p.bonusCardSize.x, 36}, p.smallFont, p.gold)
                                             .Bind(&UnlockBonusCard::chanceLabel)));
    }
    // The dimmed panel starts inactive and is bound as the disabler, apart from the root that
    // carries the canvas. Unlock and OpenNow overlap, so at most one of them may show; OpenNow
    // starts hidden, and a popup opened for information shows neither.
    return ShopParts::PopupRoot(p.order, &Popup::myCanvas, &Popup::Hide).Children(
        Node("Panel").Stretch().Image(p.dim).Active(false).Bind(&PopupHandler::disabler).Children(
            Node("Window").Anchor(Toolkit::Anchor::Center).Size(p.windowSize).Image(p.panel).Children(
                Label("Name", p.nameAt, p.nameSize, p.titleFont, p.text).Bind(&Popup::nameText),
                Label("Tier", p.tierAt, p.tierSize, p.font, p.gold).Bind(&Popup::tierText),
                Node("Chest").Anchor(Toolkit::Anchor::Center).At(p.chestAt).Size(p.chestSize).Bind(&Popup::animateChestRect).Children(
                    Node("Art").Template(PlaceholderChestTemplate("Chest", p.chestSize)).Anchor(Toolkit::Anchor::Center).Size(p.chestSize)
                        .Bind(&Popup::chestUI)),
                Node("Info").Anchor(Toolkit::Anchor::Center).At(p.infoAt).Size(p.infoSize).Image(p.info).Hits(false)
                    .Bind(&Popup::unlockChestScaleRect).Children(
                        row("Gold", p.goldAt, p.gold, &Popup::goldText), row("Gems", p.gemsAt, p.gems, &Popup::gemsText),
                        row("Cards", p.cardsAt, p.text, &Popup::cardsText),
                        Node("Rarities").Anchor(Toolkit::Anchor::Center).At(p.raritiesAt).Size(p.raritySize).Bind(&Popup::rarityContainer)
                            .Children(Box("Pointer", p.pointerAt, p.pointerSize, p.text).Bind(&Popup::rarityPointer),
                                      rarityBox("Uncommon", 0, &Popup::uncommonContainer, &Popup::uncommonCountText),
                                      rarityBox("Ulmog", 1, &Popup::ulmogContainer, &Popup::ulmogCountText),
                                      rarityBox("Rare", 2, &Popup::rareContainer, &Popup::rareCountText),
                                      rarityBox("Heroic", 3, &Popup::heroicContainer, &Popup::heroicCountText)),
                        std::move(bonus)),
                ShopParts::CaptionButton("Unlock", p.buttonAt, p.buttonSize, p.unlock, &Popup::StartOpenClick)
                    .Bind(&Popup::unlockButton)
                    .Children(Label("Caption", {0, 30}, {p.buttonSize.x, 70}, p.font, p.text, "Unlock"),
                                        Label("Time", {0, -40}, {p.buttonSize.x, 60}, p.smallFont, p.text).Bind(&Popup::timeToOpenText)),
                Node("OpenNow").Anchor(Toolkit::Anchor::Center).At(p.buttonAt).Size(p.openNowSize).Active(false).Bind(&Popup::openNowContainer)
                    .Children(Label("TimeLeft", p.timeLeftAt, {p.openNowSize.x, 60}, p.font, p.text).Bind(&Popup::timeLeftToUnlockText),
                              ShopParts::CaptionButton("Button", p.openNowButtonAt, p.buttonSize, p.openNow, &Popup::OpenWithGemsClick)
                                  .Bind(&Popup::openNowButton)
                                  .Children(Label("Caption", {0, 30}, {p.buttonSize.x, 70}, p.font, p.text, "Open now"),
                                                      Label("Cost", {0, -40}, {p.buttonSize.x, 60}, p.font, p.text)
                                                          .Bind(&Popup::costToOpenText))),
                ShopParts::CaptionButton("Close", p.closeAt, {p.closeSize, p.closeSize}, p.close, &Popup::Hide)
                    .Children(Label("Label", {0, 0}, {p.closeSize, p.closeSize}, p.titleFont, p.text, "X")))));
}

// Builds the description anew on each call and wraps it as a prefab for the menu's kit.
ScreenTemplate UnlockChestScreenTemplate() { return {Toolkit::PrefabOf(UnlockChestPopupDescription())}; }

}  // namespace Quarrystone::Drovn::Game
