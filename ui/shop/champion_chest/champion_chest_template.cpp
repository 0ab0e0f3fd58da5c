/*
 * Builds the popup's node tree and wraps it as the prefab that the menu kit takes. Bind writes the
 * created objects into ChampionChestScreen's fields, and the buttons name its methods, so a
 * renamed field or method has to change here too. Two chest blocks with the same layout stand on
 * either side of an arrow, above the points gauge and the open button. Text that depends on the
 * player has no wording here, while captions that stay the same are written in place.
 */
#include "ui/shop/champion_chest/champion_chest_template.h"

#include <utility>

#include "ui/shop/champion_chest/champion_chest_screen.h"
#include "ui/shop/shop_parts.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Toolkit::Node;
using Platform::Color;
using ShopParts::Box;
using ShopParts::CaptionButton;
using ShopParts::Label;
using S = ChampionChestScreen;
using TextRef = Platform::Ref<Platform::Text> S::*;

constexpr struct {
    int order = 23;   // over the pages, under the unlock popup (26) that its information buttons open
    glm::vec2 windowSize{940, 1240};
    float titleFont = 60, font = 44, smallFont = 36;
    glm::vec2 titleAt{0, 540}, titleSize{700, 90}, closeAt{410, 560};
    float closeSize = 90;
    // The blocks stand at -235 and 235 and are 360 wide, so their inner edges lie at -55 and 55.
    // That leaves 110 units for the arrow, which is 90 wide.
    float chestX = 235, chestY = 200;
    glm::vec2 chestBlockSize{360, 520}, artSize{220, 220};
    // Offsets from the block's own centre. The block reaches 260 down, and the information button
    // ends at -225 - 30 = -255, so another line needs a taller block.
    glm::vec2 artAt{0, 120}, cardsAt{0, -40}, goldAt{0, -100}, gemsAt{0, -160}, infoAt{0, -225};   // down a chest's block
    glm::vec2 lineSize{340, 56}, infoSize{200, 60};
    glm::vec2 arrowAt{0, 220}, arrowSize{90, 90};
    glm::vec2 progressAt{0, -170}, progressSize{800, 150}, progressLabelAt{0, 40}, sliderAt{0, -30}, sliderSize{700, 40};
    glm::vec2 openAt{0, -440}, openSize{460, 170};
    Color dim{0, 0, 0, 0.7f}, panel{0.18f, 0.2f, 0.3f, 1}, block{0.12f, 0.14f, 0.22f, 1}, arrow{0.95f, 0.75f, 0.2f, 1},
        gaugeBack{0.05f, 0.06f, 0.1f, 1}, gaugeFill{0.95f, 0.55f, 0.15f, 1}, open{0.3f, 0.7f, 0.35f, 1}, info{0.25f, 0.45f, 0.75f, 1},
        close{0.7f, 0.25f, 0.2f, 1}, text{1, 1, 1, 1}, gold{0.95f, 0.8f, 0.3f, 1}, gems{0.4f, 0.9f, 0.55f, 1};
} kChampion;

// The member pointers choose which of the screen's fields this block fills, which lets one layout
// serve both chests. The background takes no hits, so the information button is the part meant for
// clicks.
Node ChestBlock(const char* name, float x, Platform::Ref<Platform::RectTransform> S::*container, Platform::Ref<ChestUI> S::*art,
                TextRef cards, TextRef gold, TextRef gems, void (S::*info)()) {
    const auto& k = kChampion;
    return Node(name).Anchor(Toolkit::Anchor::Center).At({x, k.chestY}).Size(k.chestBlockSize).Image(k.block).Hits(false)
               .Bind(container).Children(
                             Node("Art").Template(PlaceholderChestTemplate("Chest", k.artSize)).Anchor(Toolkit::Anchor::Center)
                                 .At(k.artAt).Size(k.artSize).Bind(art),
                             Label("Cards", k.cardsAt, k.lineSize, k.font, k.text).Bind(cards),
                             Label("Gold", k.goldAt, k.lineSize, k.font, k.gold).Bind(gold),
                             Label("Gems", k.gemsAt, k.lineSize, k.font, k.gems).Bind(gems),
                             CaptionButton("Info", k.infoAt, k.infoSize, k.info, info)
                                 .Children(Label("Label", {0, 0}, k.infoSize, k.smallFont, k.text, "Info")));
}

}  // namespace

Node ChampionChestDescription() {
    const auto& k = kChampion;
    return ShopParts::PopupRoot(k.order, &S::disabler, &S::Hide).Children(
        Node("Panel").Stretch().Image(k.dim).Active(false).Bind(&PopupHandler::disabler).Children(
            Node("Window").Anchor(Toolkit::Anchor::Center).Size(k.windowSize).Image(k.panel).Children(
                Label("Title", k.titleAt, k.titleSize, k.titleFont, k.text, "Champion chest"),
                ChestBlock("Current", -k.chestX, &S::currentChestContainer, &S::currentChestUI, &S::currentCardAmtLabel,
                           &S::currentGoldAmtLabel, &S::currentGemAmtLabel, &S::OnCurrentChestInfoPress),
                Box("Arrow", k.arrowAt, k.arrowSize, k.arrow).Bind(&S::bigArrowRect),
                ChestBlock("Next", k.chestX, &S::nextChestContainer, &S::nextChestUI, &S::nextCardAmtLabel, &S::nextGoldAmtLabel,
                           &S::nextGemAmtLabel, &S::OnNextChestInfoPress),
                Node("Progress").Anchor(Toolkit::Anchor::Center).At(k.progressAt).Size(k.progressSize).Bind(&S::upgradeProgressContainer)
                    .Children(Label("Points", k.progressLabelAt, {k.progressSize.x, 60}, k.font, k.text).Bind(&S::upgradeProgressLabel),
                              Node("Gauge").Anchor(Toolkit::Anchor::Center).At(k.sliderAt).Size(k.sliderSize).Image(k.gaugeBack).Hits(false)
                                  .Slider(0, 1, 0).Bind(&S::upgradeProgressSlider).Children(
                                      Node("Area").Stretch().Children(
                                          Node("Fill").Stretch().Image(k.gaugeFill).Hits(false).Part(Toolkit::Role::SliderFill)))),
                CaptionButton("OpenNow", k.openAt, k.openSize, k.open, &S::OnOpenNowPress)
                    .Children(Label("Caption", {0, 0}, k.openSize, k.font, k.text, "Open now")),
                CaptionButton("Close", k.closeAt, {k.closeSize, k.closeSize}, k.close, &S::Hide)
                    .Children(Label("Label", {0, 0}, {k.closeSize, k.closeSize}, k.titleFont, k.text, "X")))));
}

ScreenTemplate ChampionChestScreenTemplate() { return {Toolkit::PrefabOf(ChampionChestDescription())}; }

}  // namespace Quarrystone::Drovn::Game
