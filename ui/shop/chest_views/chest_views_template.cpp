/*
 * Builds the node trees of a chest's card and of its contents panel from one table of sizes and
 * colours, and binds the nodes to members of the component on each root. No card, count or chance
 * is filled in here; the components write them later through the bound references, so a node that
 * loses its Bind stays as built.
 */
#include "ui/shop/chest_views/chest_views_template.h"

#include <string>
#include <utility>

#include "ui/shop/chest_views/chest_views.h"
#include "ui/toolkit/screen_parts.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Toolkit::Node;
using Toolkit::Label;
using Platform::Color;
namespace Anchor = Toolkit::Anchor;

constexpr struct {
    Color frame{1, 1, 1, 1}, art{0.85f, 0.85f, 0.9f, 1}, text{1, 1, 1, 1}, bubble{0.1f, 0.12f, 0.2f, 0.95f};
    Color block{0.2f, 0.24f, 0.36f, 1}, rare{0.3f, 0.5f, 0.95f, 1}, uncommon{0.3f, 0.8f, 0.35f, 1};
    glm::vec2 cardSize{160, 220}, rarityAt{0, -70}, raritySize{36, 36}, quantityAt{0, 80}, chanceAt{0, -125};
    glm::vec2 lineSize{200, 36};
    float font = 28;
    glm::vec2 panelSize{420, 260}, countAt{0, 80}, blockAt{0, -40}, blockSize{380, 120}, rowSize{360, 50};
    // Seen from the block's centre, rows 50 high at 25 and -30 cover 0 to 50 and -55 to -5, which
    // leaves a gap of 5 and stays inside the block's height of 120.
    glm::vec2 uncommonAt{0, 25}, rareAt{0, -30};   // the guaranteed rows, in their block
} kViews;

}  // namespace

// Everything a card shows sits under "Content", bound as emptyHider, so hiding that one node
// empties the place while the root keeps its size in the row.
Node ChestPopupCardDescription(std::string name) {
    using C = ChestPopupCard;
    // The images below the root take no hits, so a press on the art reaches the button on the
    // root.
    return Node(std::move(name)).Anchor(Anchor::Center).Size(kViews.cardSize).With<C>().Image(kViews.frame).Button()
               .OnClick(&C::OnClick).Bind(&C::button).Children(
                             Node("Content").Stretch().Bind(&C::emptyHider).Children(
                                 Node("Border").Stretch().Image(kViews.frame).Hits(false).Bind(&C::border),
                                 Node("UlmogBorder").Stretch().Image(kViews.frame).Hits(false).Active(false).Bind(&C::ulmogBorder),
                                 Node("Icon").Stretch({10, 10, 40, 40}).Image(kViews.art).Hits(false).Bind(&C::icon),
                                 Node("Rarity").Anchor(Anchor::Center).At(kViews.rarityAt).Size(kViews.raritySize)
                                     .Image(kViews.frame).Hits(false).Bind(&C::rarity),
                                 Label("Quantity", kViews.quantityAt, kViews.lineSize, kViews.font, kViews.text)
                                     .Bind(&C::quantityText),
                                 Label("Chance", kViews.chanceAt, kViews.lineSize, kViews.font, kViews.text).Bind(&C::chanceText)));
}

// The root starts inactive and the bubble is a child of its own, so it can be scaled apart from
// the root. The guaranteed block is bound apart from the card count, which therefore stays when
// the block hides.
Node ChestInfoPanelDescription(std::string name) {
    using P = ChestInfoPanelUI;
    return Node(std::move(name)).Anchor(Anchor::Center).Size(kViews.panelSize).Active(false).With<P>().Children(
            Node("Bubble").Stretch().Image(kViews.bubble).Hits(false).Bind(&P::infoDialogueRect).Children(
                Label("CardCount", kViews.countAt, kViews.rowSize, kViews.font, kViews.text).Bind(&P::cardGuaranteeLabel),
                Node("Guaranteed").Anchor(Anchor::Center).At(kViews.blockAt).Size(kViews.blockSize).Image(kViews.block).Hits(false)
                    .Bind(&P::guaranteeContainer).Children(
                        Node("Uncommon").Anchor(Anchor::Center).At(kViews.uncommonAt).Size(kViews.rowSize).Image(kViews.uncommon)
                            .Hits(false).Children(Label("Count", {0, 0}, kViews.rowSize, kViews.font, kViews.text)
                                                      .Bind(&P::uncommonGuaranteeLabel)),
                        Node("Rare").Anchor(Anchor::Center).At(kViews.rareAt).Size(kViews.rowSize).Image(kViews.rare).Hits(false)
                            .Children(Label("Count", {0, 0}, kViews.rowSize, kViews.font, kViews.text)
                                          .Bind(&P::rareGuaranteeLabel)))));
}

}  // namespace Quarrystone::Drovn::Game
