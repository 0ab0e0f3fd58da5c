#include "ui/shop/chest_views/chest_views_template.h"

#include <string>
#include <utility>

#include "ui/shop/chest_views/chest_views.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Toolkit::Node;
using Platform::Color;
namespace Anchor = Toolkit::Anchor;

constexpr struct {
    Color frame{1, 1, 1, 1}, art{0.85f, 0.85f, 0.9f, 1}, text{1, 1, 1, 1}, bubble{0.1f, 0.12f, 0.2f, 0.95f};
    Color block{0.2f, 0.24f, 0.36f, 1}, rare{0.3f, 0.5f, 0.95f, 1}, uncommon{0.3f, 0.8f, 0.35f, 1};
    glm::vec2 cardSize{160, 220}, rarityAt{0, -70}, raritySize{36, 36}, quantityAt{0, 80}, chanceAt{0, -125};
    glm::vec2 lineSize{200, 36};
    float font = 28;
    glm::vec2 panelSize{420, 260}, countAt{0, 80}, blockAt{0, -40}, blockSize{380, 120}, rowSize{360, 50};
    float uncommonY = 25, rareY = -30;
} kViews;

Node ViewLabel(std::string name, glm::vec2 at, glm::vec2 size, std::string_view text = "") {
    return Node(std::move(name)).Anchor(Anchor::Center).At(at).Size(size).Text(text).FontSize(kViews.font)
               .Color(kViews.text).Align(Platform::TextAnchor::MiddleCenter).Hits(false);
}

}  // namespace

Node ChestPopupCardDescription(std::string name) {
    using C = ChestPopupCard;
    return Node(std::move(name)).Anchor(Anchor::Center).Size(kViews.cardSize).With<C>().Image(kViews.frame).Button()
               .OnClick(&C::OnClick).Bind(&C::button).Children(
                             Node("Content").Stretch().Bind(&C::emptyHider).Children(
                                 Node("Border").Stretch().Image(kViews.frame).Hits(false).Bind(&C::border),
                                 Node("UlmogBorder").Stretch().Image(kViews.frame).Hits(false).Active(false).Bind(&C::ulmogBorder),
                                 Node("Icon").Stretch({10, 10, 40, 40}).Image(kViews.art).Hits(false).Bind(&C::icon),
                                 Node("Rarity").Anchor(Anchor::Center).At(kViews.rarityAt).Size(kViews.raritySize)
                                     .Image(kViews.frame).Hits(false).Bind(&C::rarity),
                                 ViewLabel("Quantity", kViews.quantityAt, kViews.lineSize).Bind(&C::quantityText),
                                 ViewLabel("Chance", kViews.chanceAt, kViews.lineSize).Bind(&C::chanceText)));
}

Node ChestInfoPanelDescription(std::string name) {
    using P = ChestInfoPanelUI;
    return Node(std::move(name)).Anchor(Anchor::Center).Size(kViews.panelSize).Active(false).With<P>().Children(
            Node("Bubble").Stretch().Image(kViews.bubble).Hits(false).Bind(&P::infoDialogueRect).Children(
                ViewLabel("CardCount", kViews.countAt, kViews.rowSize).Bind(&P::cardGuaranteeLabel),
                Node("Guaranteed").Anchor(Anchor::Center).At(kViews.blockAt).Size(kViews.blockSize).Image(kViews.block).Hits(false)
                    .Bind(&P::guaranteeContainer).Children(
                        Node("Uncommon").Anchor(Anchor::Center).At({0, kViews.uncommonY}).Size(kViews.rowSize).Image(kViews.uncommon)
                            .Hits(false).Children(ViewLabel("Count", {0, 0}, kViews.rowSize).Bind(&P::uncommonGuaranteeLabel)),
                        Node("Rare").Anchor(Anchor::Center).At({0, kViews.rareY}).Size(kViews.rowSize).Image(kViews.rare).Hits(false)
                            .Children(ViewLabel("Count", {0, 0}, kViews.rowSize).Bind(&P::rareGuaranteeLabel)))));
}

}  // namespace Quarrystone::Drovn::Game
