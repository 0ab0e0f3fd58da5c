/*
 * Describes the node trees from which the offer carousels are built, with one panel per track. The
 * Bind calls fill the references that SpecialOfferCarousel and SpecialOfferUI work with, so a
 * node's place and parts must match what their code looks up. OfferContainer makes the banner, the
 * masked row of panels and the blips. Two roots wrap it: one stretches it over a carousel placed
 * inside a page, the other puts the launch carousel on a canvas of its own. Panels, container and
 * blips start inactive or get switched by the carousel at run time.
 */
#include "ui/shop/offers/special_offer_template.h"

#include <algorithm>
#include <utility>

#include "app/main_menu_horizontal_scroll_lock.h"
#include "ui/shop/offers/special_offer_ui.h"
#include "ui/toolkit/builder.h"
#include "ui/toolkit/screen_parts.h"

namespace Quarrystone::Drovn::Game {

namespace {

namespace Anchor = Toolkit::Anchor;
using Toolkit::Node;
using Toolkit::RichLabel;
using Platform::Color;
using Panel = SpecialOfferUI;
using Carousel = SpecialOfferCarousel;

constexpr struct {
    glm::vec2 reference{1080, 1920};
    int launchOrder = 20;   // over the menu's pages (12), under its popups (26 and up)
    glm::vec2 launchAt{0, -260};   // the launch carousel's top under the header
    // In the order of OfferCarouselLook: size, page width, picture height and number of blips.
    OfferCarouselLook launch{{1000, 620}, 1000, 420, 4};

    float font = 36, smallFont = 28;
    float blipsHeight = 30, blipSize = 22, blipSpacing = 14, blipMark = 14;
    float endsHeight = 44, buttonHeight = 80, buttonWidth = 300, iconSize = 44, gap = 8;
    // The shine's anchors span the picture from bottom to top, so a height of 0 means as tall as
    // the picture.
    glm::vec2 shineSize{120, 0};

    Color banner{0.12f, 0.1f, 0.2f, 0.92f}, picture{1, 1, 1, 1}, shine{1, 1, 1, 0.25f}, ends{0, 0, 0, 0.45f},
        endsText{1, 1, 1, 1}, buy{0.3f, 0.7f, 0.35f, 1}, link{0.3f, 0.5f, 0.85f, 1}, label{1, 1, 1, 1},
        gem{0.4f, 0.9f, 0.55f, 1}, gold{0.95f, 0.8f, 0.3f, 1}, blip{1, 1, 1, 0.35f}, mark{1, 1, 1, 1};
} kOffers;


// One panel of the track: the picture at the top, the countdown over it, the buttons below.
Node OfferPanel(const std::string& track, size_t index, const OfferCarouselLook& look) {
    const auto& k = kOffers;
    const float width = look.pageWidth;
    // The strip at the bottom is left to the blips: a look 280 high gives panels of 250.
    const float height = look.size.y - k.blipsHeight;
    // Positions are measured from the panel's centre. At a height of 250 the buttons' centre is
    // -125 + 40 + 8 = -77.
    const float buttonsY = -height / 2 + k.buttonHeight / 2 + k.gap;
    // The picture keeps clear of the buttons below it.
    const float pictureHeight = std::min(look.pictureHeight, height - k.buttonHeight - 2 * k.gap);
    const float pictureY = height / 2 - pictureHeight / 2;
    // The button fills a separate place node because the panel's Init takes the rect to scale from
    // the button's parent and the group to fade from the button itself. The two icons share one
    // spot, as SetUp shows one of them at most.
    Node buy = Node("Buy").Stretch().Image(k.buy).Button().Group(1).OnClick(&Panel::OnSpecialOfferButtonPress)
                   .Bind(&Panel::specialOfferButton)
                   .Children(RichLabel("Label", "", k.font, k.label).Stretch().Bind(&Panel::specialOfferButtonLabel),
                                       Node("GemIcon").Anchor(Anchor::Left).At({k.iconSize, 0}).Size({k.iconSize, k.iconSize})
                                           .Image(k.gem).Hits(false).Active(false).Bind(&Panel::specialOfferGemIcon),
                                       Node("GoldIcon").Anchor(Anchor::Left).At({k.iconSize, 0}).Size({k.iconSize, k.iconSize})
                                           .Image(k.gold).Hits(false).Active(false).Bind(&Panel::specialOfferGoldIcon));
    // Built like the purchase button, with the same split between place and button, but without
    // price icons.
    Node link = Node("Link").Stretch().Image(k.link).Button().Group(1).OnClick(&Panel::OnLinkPress)
                    .Bind(&Panel::specialOfferLinkButton)
                    .Children(RichLabel("Label", "", k.font, k.label).Stretch().Bind(&Panel::specialOfferLinkButtonLabel));
    // Starts inactive, and SetUp switches it on once the picture is there. The left anchor and
    // pivot let Init place it by its left edge at index times the page width. The track is
    // captured by copy, so the configure step does not depend on the caller's string. The two
    // button places sit at 158 to either side of the centre, leaving 16 between them.
    return Node("Offer" + std::to_string(index)).Anchor(Anchor::Left).Pivot({0, 0.5f}).Size({width, height}).Active(false)
        .With<Panel>().Configure<Panel>([track](Panel& p) { p.trackId = track; }).Bind(&Carousel::specialOfferContainers)
        .Children(
            Node("Picture").Anchor(Anchor::Center).At({0, pictureY}).Size({width, pictureHeight})
                .RawImage(std::string(Panel::kPlaceholderTexture), k.picture).Group(1).Hits(false)
                .Preferred(width, pictureHeight).Bind(&Panel::specialOfferImage).Bind(&Panel::specialOfferImageLayout)
                .Children(Node("Shine").Anchors({0, 0}, {0, 1}).Pivot({0, 0.5f}).Size(k.shineSize)
                                        .Image(k.shine).Group(1).Hits(false).Bind(&Panel::specialOfferImageShine)),
            Node("Ends").Anchor(Anchor::Center).At({0, pictureY + pictureHeight / 2 - k.endsHeight / 2})
                .Size({width, k.endsHeight}).Image(k.ends).Group(1).Hits(false).Active(false)
                .Bind(&Panel::specialOfferEndsContainer)
                .Children(RichLabel("Label", "", k.smallFont, k.endsText).Stretch().Bind(&Panel::specialOfferEndsLabel)),
            Node("ButtonPlace").Anchor(Anchor::Center).At({k.buttonWidth / 2 + k.gap, buttonsY})
                .Size({k.buttonWidth, k.buttonHeight}).Children(std::move(buy)),
            Node("LinkPlace").Anchor(Anchor::Center).At({-k.buttonWidth / 2 - k.gap, buttonsY})
                .Size({k.buttonWidth, k.buttonHeight}).Children(std::move(link)));
}

}  // namespace

namespace {

// The carousel's row, its banner and its blips: shown while the carousel is open or animating.
Node OfferContainer(const std::vector<std::string>& tracks, const OfferCarouselLook& look) {
    const auto& k = kOffers;
    std::vector<Node> panels;
    // This order becomes the page order. The first track gives the panel that the carousel treats
    // as its own.
    for (size_t i = 0; i < tracks.size(); ++i) panels.push_back(OfferPanel(tracks[i], i, look));
    // The number of blips comes from the look, not from the tracks. UIUpdate hides the surplus, so
    // it should be at least the number of tracks for every page to have one.
    std::vector<Node> blips;
    for (int32_t i = 0; i < look.blips; ++i)
        blips.push_back(Node("Blip" + std::to_string(i)).Size({k.blipSize, k.blipSize}).Image(k.blip).Hits(false)
                            .Bind(&Carousel::blips)
                            .Children(Node("Mark").Anchor(Anchor::Center).Size({k.blipMark, k.blipMark})
                                                    .Image(k.mark).Hits(false).Active(false)));
    // Must equal the height worked out in OfferPanel, so that the panels fill the viewport.
    const float rowHeight = look.size.y - k.blipsHeight;
    // The layout element starts disabled because the carousel enables it just for its height
    // animations. The viewport masks the row to the look's width. The row hangs from the left
    // edge, so x 0 shows the first page, and carries the layout element whose height
    // UpdateScrollSize sets.
    return Node("Container").Active(false).With<Platform::LayoutElement>()
        .Configure<Platform::LayoutElement>([](Platform::LayoutElement& l) { l.SetEnabled(false); })
        .Bind(&SpecialOfferCarouselUI::specialOfferContainer).Bind(&Carousel::soContainerRect).Bind(&Carousel::soContainerLayout)
        .Children(
            // The banner takes the row's drags where no button is.
            Node("Banner").Anchor(Anchor::Top).Pivot({0.5f, 1}).Size({look.size.x, rowHeight}).Image(k.banner)
                .Group(1).Bind(&Carousel::specialOfferBannerCanvas),
            Node("Viewport").Anchor(Anchor::Top).Pivot({0.5f, 1}).Size({look.size.x, rowHeight}).Image(k.banner)
                .Mask().Hits(false)
                .Children(Node("Row").Anchor(Anchor::Left).Pivot({0, 0.5f}).Size({look.pageWidth, rowHeight})
                                        .With<Platform::LayoutElement>().Bind(&Carousel::content)
                                        .Children(std::move(panels))),
            Node("Blips").Anchor(Anchor::Bottom).Pivot({0.5f, 0}).Size({look.size.x, k.blipsHeight})
                .Row(k.blipSpacing).ChildAlign(Platform::TextAnchor::MiddleCenter).ControlChildSize(false, false)
                .Active(false).Bind(&Carousel::blipContainer).Children(std::move(blips)));
}

// Lets the canvas sort by the order given to it and not by that of a canvas above it.
void OfferSortsByItsOwnOrder(Platform::Canvas& c) { c.overrideSorting = true; }

}  // namespace

Node SpecialOfferCarouselDescription(std::string name, const std::vector<std::string>& tracks, const OfferCarouselLook& look) {
    // Copied out so that the configure step holds a plain number and no reference to the look,
    // which may be a temporary from the default argument. Init spaces the panels by this value, so
    // it must be the width they were built with.
    const float pageWidth = look.pageWidth;
    // A drag on it turns the offers and holds the menu's pages still.
    return Node(std::move(name)).Anchor(Anchor::Center).Size(look.size).With<Carousel>().With<MainMenuHorizontalScrollLock>()
               .Configure<Carousel>([pageWidth](Carousel& c) { c.pageWidth = pageWidth; })
               .Children(OfferContainer(tracks, look).Stretch());
}

// Here the carousel sits on the canvas root itself and has no scroll lock component beside it. The
// container is hung from the top at a fixed size, unlike the stretched one above.
Node LaunchCarouselDescription() {
    const auto& k = kOffers;
    const float pageWidth = k.launch.pageWidth;
    Node root("");
    root.Stretch().Canvas(Platform::RenderMode::ScreenSpaceOverlay, k.launchOrder).Scaler(k.reference, 1);
    root.Configure<Platform::Canvas>(OfferSortsByItsOwnOrder);
    root.With<Carousel>().Configure<Carousel>([pageWidth](Carousel& c) { c.pageWidth = pageWidth; });
    root.Children(OfferContainer({"launch"}, k.launch).Anchor(Anchor::Top).Pivot({0.5f, 1}).At(k.launchAt)
                      .Size(k.launch.size));
    return root;
}

ScreenTemplate LaunchCarouselScreen() {
    return {Toolkit::PrefabOf(LaunchCarouselDescription())};
}

// The order matters: the first track is the one recorded as shown once and animated on opening.
std::vector<std::string> ShopCarouselTracksA() { return {"shopb1", "shopb2", "shopb3"}; }
std::vector<std::string> ShopCarouselTracksB() { return {"shopc1", "shopc2", "shopc3"}; }

}  // namespace Quarrystone::Drovn::Game
