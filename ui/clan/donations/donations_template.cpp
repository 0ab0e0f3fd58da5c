/*
 * Describes the donation request row and the card picker as trees of nodes and turns each tree
 * into a prefab. Places, sizes and most colours come from the table Q; Bind ties a node to a field
 * of the component that drives it, and OnClick ties a button to one of that component's methods,
 * so behaviour stays in the components and structure stays here. Small helpers return subtrees
 * that the two large descriptions put together. The picker's grid cell becomes a prefab of its own
 * first and is handed to the picker component as its tile template.
 */
#include "ui/clan/donations/donations_template.h"

#include <string>

#include "presentation/collection.h"
#include "ui/clan/donations/donation_request_row.h"
#include "ui/clan/donations/donation_selection.h"
#include "ui/toolkit/screen_parts.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Toolkit::Node;
using Toolkit::Label;
using Toolkit::RichLabel;
using Platform::Color;
using Platform::TextAnchor;
namespace Anchor = Toolkit::Anchor;
using D = DonationRequestMessageUI;
using P = DonationSelectionUI;

// The request row's and the picker's numbers, in canvas units of the 1080-wide page (Q: one name
// per table across the folder).
constexpr struct {
    // The row (a live row animates in from its own height below: kept under the hub's history
    // pull of 200 units).
    float height = 190;
    // The width is 0 because the row's anchors span its parent, so the size adds nothing to the
    // parent's width. The initializer reads height, which therefore has to stay declared above it.
    glm::vec2 rowSize{0, height};   // across the list
    Color background{0.2f, 0.19f, 0.28f, 1}, strip{1, 0.7887365f, 0.1397059f, 1};
    Color name{0.15f, 0.1f, 0.05f, 1}, text{1, 1, 1, 1}, time{0.3f, 0.22f, 0.1f, 1};
    Color barBack{0.1f, 0.1f, 0.14f, 1}, barFill{0.35f, 0.75f, 0.35f, 1}, card{0.6f, 0.6f, 0.7f, 1};
    Color active{0.25f, 0.65f, 0.3f, 1}, disabled{0.4f, 0.4f, 0.42f, 1}, info{0.3f, 0.35f, 0.55f, 1};
    Color box{0.1f, 0.1f, 0.16f, 0.95f}, complete{0.95f, 0.8f, 0.3f, 1};
    float side = 24, font = 28, smallFont = 24;
    glm::vec2 stripSize{0, 44};   // across the row's top
    // Offsets run from the anchor, with y negative downwards; -52 leaves 8 units under the 44-high
    // strip. The x values form a chain: 24 + 86 + a gap of 8 gives 118 for the rarity mark, and
    // 118 + 28 + 4 gives 150 for the bar. Widening the card means moving everything to its right.
    glm::vec2 cardAt{24, -52}, cardSize{86, 110}, rarityAt{118, -52}, raritySize{28, 28};
    glm::vec2 barAt{150, -60}, barSize{520, 38}, copiesAt{150, -108}, copiesSize{520, 38};
    // 5 above + 34 high leaves 5 below in the 44-high strip. The label takes 24 + 260 = 284 units
    // from the right edge, which is why the header text stops 300 short of it.
    glm::vec2 timeAt{-24, -5}, timeSize{260, 34};
    // Both are measured from the right edge: Donate ends 24 + 240 = 264 units in, so Info at 280
    // keeps a gap of 16.
    glm::vec2 donateAt{-24, -56}, donateSize{240, 96}, infoAt{-280, -60}, infoSize{60, 60};
    // The box spans y 52 to 152 and so covers both the bar (60 to 98) and the copies line (108 to
    // 146). The complete label has the Donate button's right offset and width.
    glm::vec2 boxAt{150, -52}, boxSize{600, 100}, completeAt{-24, -60}, completeSize{240, 90};
    float holdDelay = 1, slideDuration = 0.5f, boxDuration = 0.25f, alpha = 0.5f, partialAlpha = 0.5f;

    // The picker.
    Color dim{0, 0, 0, 0.63f}, main{0.14f, 0.16f, 0.26f, 1}, title{1.0f, 0.85f, 0.4f, 1};
    Color countBox{0.2f, 0.22f, 0.34f, 1}, close{0.7f, 0.25f, 0.2f, 1}, panel{0.24f, 0.26f, 0.4f, 1};
    Color request{0.25f, 0.65f, 0.3f, 1}, list{0.09f, 0.1f, 0.16f, 1};
    // The width has to hold two things: four tiles, 4 * 230 + 3 * 20 + 2 * 20 = 1020, and five
    // counts, 5 * 190 + 4 * 12 + 2 * 20 = 1038. The counts leave 2 units to spare, so a wider
    // count or gap needs a wider panel.
    glm::vec2 mainSize{1040, 1400};
    float titleHeight = 90, countsHeight = 110, titleFont = 40, countFont = 30;
    // The title and the counts across the panel's top, the cards' list under them.
    glm::vec2 titleSize{0, titleHeight}, countsAt{0, -titleHeight}, countsSize{0, countsHeight};
    glm::vec2 closeSize{90, 70}, closeAt{-16, -10};
    // 96 high plus the counts row's padding of 7 above and below fills countsHeight, 110, exactly.
    glm::vec2 countSize{190, 96};
    float countSpacing = 12;
    glm::vec2 cell{230, 320}, cellSpacing{20, 30};
    int columns = 4;
    // gridSide is also the counts row's side padding and the margin under the scroll area, so
    // changing it moves more than the tiles.
    float gridSide = 20, gridTop = 20;
    // The selection panel: as wide as a tile and a bit, the tile's small copy beside its buttons.
    glm::vec2 panelSize{270, 200};
    // The full-size cell is scaled down rather than laid out again: 230 by 320 becomes 80.5 by
    // 112. With the offset of 44 above, 44 remain below in the 200-high panel.
    float infoCardScale = 0.35f;
    glm::vec2 infoCardAt{10, -44}, panelButtonSize{150, 80}, infoButtonSize{150, 64};
    // The countdown repeats the request button's offset and size so that one can stand in for the
    // other without a shift. Change them together.
    glm::vec2 infoButtonAt{-10, -14}, requestAt{-10, -100}, countdownAt{-10, -100}, countdownSize{150, 80};
    // These are written over the picker component's own defaults when it is configured, so a
    // change to the defaults alone has no effect on this template.
    float selectAwake = 0.3f, select = 0.5f;
} Q;


Node QBox(std::string name, glm::vec2 anchor, glm::vec2 at, glm::vec2 size) {
    return Node(std::move(name)).Anchor(anchor).At(at).Size(size);
}

// ----- the card views of the picker -----

// The card's name on a plain card, while no collection view is handed in.
class DonationPlainCardView final : public CardViewUI {
public:
    Platform::Ref<Platform::Text> label;
    void SetPMC(PlayerModelCoordinator*) override {}
    // Needs only the card's id, since the name is looked up through the engine; that is why SetPMC
    // can ignore the coordinator. The label stays blank until the first call.
    void RefreshUI(int32_t cardId, bool) override {
        if (label) label->SetText(DonationCardName(engine(), cardId));
    }
    void SetLevelUpArrowShown(bool) override {}
    void SetProgress(std::string_view, float) override {}

protected:
    void VisitRefs(Platform::RefVisitor& visit) override { visit(label); }
};

// Takes no hits, so a press on the card reaches the button of the cell around it.
Node PlainCardView() {
    return Node("Card").Size(Q.cell).Image(Q.card).Hits(false).With<DonationPlainCardView>().Children(
        Label("Name", "", Q.smallFont, Color{0.05f, 0.05f, 0.1f, 1}).Stretch().Bind(&DonationPlainCardView::label));
}

// An empty function selects the plain card. The result is bound to a DonationCardTile's view, so
// it belongs under a node that carries that component. The function is called once for the grid
// cell and once for the selection panel's small copy, so it must return a fresh node each time.
Node CardView(const DonationCardViewDescription& cardView) {
    Node view = cardView ? cardView() : PlainCardView();
    return std::move(view.Anchor(Anchor::Center).At({0, 0}).Bind(&DonationCardTile::view));
}

// A cell of the grid: its pivot at its top, so that its anchored position is its top edge.
Node Cell(const DonationCardViewDescription& cardView) {
    // The image is fully transparent: it gives the button a surface to press while the card view
    // inside supplies the picture.
    return Node("Tile").Size(Q.cell).Pivot({0.5f, 1}).Image(Color{0, 0, 0, 0}).Button().With<DonationCardTile>()
               .OnClick(&DonationCardTile::OnPress).Children(CardView(cardView));
}

// The member pointer picks which of the picker's count fields receives the number's text. Title
// and number share the box by halves, and the size is given as a preferred one because the row
// layout places the box.
Node Count(std::string name, std::string_view title, Platform::Ref<Platform::RichText> P::*member) {
    return Node(std::move(name)).Preferred(Q.countSize.x, Q.countSize.y).Image(Q.countBox).Hits(false).Children(
        Label("Name", title, Q.smallFont, Q.text).Anchors({0, 0.5f}, {1, 1}).Offsets({0, 0}, {0, 0}),
        RichLabel("Count", "", Q.countFont, Q.title).Anchors({0, 0}, {1, 0.5f}).Offsets({0, 0}, {0, 0}).Bind(member));
}

// Lives among the tiles in the scrolled content, so it moves with them, while IgnoreLayout keeps
// it from taking a grid cell. Its pivot is the middle of its top edge, as a tile's is, so the two
// positions compare directly. It starts hidden, with the request button on and the countdown off.
// The small card copy has no button of its own; Info beside it takes the press.
Node SelectionPanel(const DonationCardViewDescription& cardView) {
    return Node("SelectionPanel").Anchors({0, 1}, {0, 1}).Pivot({0.5f, 1}).Size(Q.panelSize).IgnoreLayout().Image(Q.panel)
        .Group(1).Active(false).Bind(&P::cardSelectionUI)
        .Children(
            Node("InfoPart").Stretch().Rect().Bind(&P::cardSelectionUIInfo).Children(
                QBox("InfoCard", Anchor::TopLeft, Q.infoCardAt, Q.cell).Scale(glm::vec3(Q.infoCardScale)).Rect()
                    .With<DonationCardTile>().Bind(&P::infoCard).Children(CardView(cardView)),
                QBox("Info", Anchor::TopRight, Q.infoButtonAt, Q.infoButtonSize).Image(Q.info).Button()
                    .OnClick(&P::OnInfoButtonPress).Children(Label("Label", "i", Q.font, Q.text).Stretch())),
            QBox("Request", Anchor::TopRight, Q.requestAt, Q.panelButtonSize).Image(Q.request).Button()
                .OnClick(&P::OnDonationPress).Bind(&P::requestButton)
                .Children(Label("Label", "Request", Q.font, Q.text).Stretch()),
            RichLabel("Countdown", "", Q.smallFont, Q.text).Anchor(Anchor::TopRight).At(Q.countdownAt).Size(Q.countdownSize)
                .Active(false).Bind(&P::timeTilNextDonationText));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The row

Node DonationRequestRowDescription() {
    using B = DonateButtonUI;
    // The list members are bound from several nodes: greyscaleTargets gathers the root, strip,
    // card, rarity mark, bar and bar fill. A new image that should turn grey with the row has to
    // be bound there too. The slider runs from 0 to 1, so it expects a fraction, and it cannot be
    // dragged. Donate carries a component of its own, which BindAbove links back to the row.
    return Node("DonationRequestRow").Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size(Q.rowSize).Image(Q.background).With<D>()
        .Configure<D>([](D& row) {
            // The active colour is also the one the Donate image is built with, so the button
            // looks enabled until the row sets its state.
            row.buttonActiveColor = Q.active;
            row.buttonDisabledColor = Q.disabled;
            row.slideDuration = Q.slideDuration;
            row.donationsTweenDuration = Q.boxDuration;
            row.alphaTarget = Q.alpha;
            row.partialAlphaTarget = Q.partialAlpha;
        })
        .Bind(&D::greyscaleTargets)
        .Children(
            Node("HeaderStrip").Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size(Q.stripSize).Image(Q.strip).Hits(false)
                .Bind(&D::greyscaleTargets)
                .Children(Label("Header", "", Q.font, Q.name, TextAnchor::MiddleLeft).Stretch({Q.side, 300, 0, 0})
                              .Bind(&D::headerText).Bind(&D::uTextPartialAlphaTargets),
                          Label("Time", "", Q.smallFont, Q.time, TextAnchor::MiddleRight).Anchor(Anchor::TopRight)
                              .At(Q.timeAt).Size(Q.timeSize).Bind(&D::timeStampLabel).Bind(&D::uTextPartialAlphaTargets)),
            QBox("Card", Anchor::TopLeft, Q.cardAt, Q.cardSize).Image(Q.card).Hits(false).Bind(&D::cardSprite)
                .Bind(&D::greyscaleTargets),
            QBox("Rarity", Anchor::TopLeft, Q.rarityAt, Q.raritySize).Image(Q.text).Hits(false).Bind(&D::raritySprite)
                .Bind(&D::greyscaleTargets),
            QBox("Received", Anchor::TopLeft, Q.barAt, Q.barSize).Image(Q.barBack).Hits(false).Bind(&D::greyscaleTargets)
                .Children(Node("Bar").Stretch().Slider(0, 1, 0).Interactable(false).Bind(&D::donationsReceivedSlider)
                              .Children(Node("Fill").Stretch().Image(Q.barFill).Hits(false).Part(Toolkit::Role::SliderFill)
                                            .Bind(&D::greyscaleTargets)),
                          RichLabel("Count", "", Q.font, Q.text).Stretch().Bind(&D::donationsReceivedText)
                              .Bind(&D::textAlphaTargets)),
            QBox("CardsRemaining", Anchor::TopLeft, Q.copiesAt, Q.copiesSize).Rect().Bind(&D::cardsRemainingContainer)
                .Children(RichLabel("Text", "", Q.smallFont, Q.text, TextAnchor::MiddleLeft).Stretch()
                              .Bind(&D::cardsRemainingText).Bind(&D::textPartialAlphaTargets)),
            QBox("Info", Anchor::TopRight, Q.infoAt, Q.infoSize).Image(Q.info).Button().OnClick(&D::OnInfoPress)
                .Children(Label("Label", "i", Q.font, Q.text).Stretch()),
            QBox("Donate", Anchor::TopRight, Q.donateAt, Q.donateSize).Image(Q.active).Button()
                .Bind(&D::donateButton).Bind(&D::donationSendButton).Bind(&D::donationButtonBackground)
                .With<B>().BindAbove(&B::donationUI).Configure<B>([](B& button) { button.holdDelay = Q.holdDelay; })
                .Children(Label("Label", "Donate", Q.font, Q.text).Stretch()),
            QBox("Complete", Anchor::TopRight, Q.completeAt, Q.completeSize).Active(false).Bind(&D::completeLabel)
                .Children(Label("Label", "Complete", Q.font, Q.complete).Stretch()),
            QBox("InfoBox", Anchor::TopLeft, Q.boxAt, Q.boxSize).Image(Q.box).Hits(false).Active(false)
                .Bind(&D::donationsRemainingContainer)
                .Children(RichLabel("Text", "", Q.smallFont, Q.text).Stretch({12, 12, 8, 8}).Bind(&D::donationsRemainingText)));
}

Platform::Prefab DonationRequestRowTemplate() { return Toolkit::PrefabOf(DonationRequestRowDescription()); }

// Reads the number that sizes the row, so a list that reserves space by it stays in step with the
// template.
float DonationRequestRowHeight() { return Q.height; }

// ---------------------------------------------------------------------------------------------
// The picker

Node DonationSelectionDescription(const DonationCardViewDescription& cardView, const DonationSelectionLayout& l) {
    // Captured by copy in the configuring function below, which can then run after this function
    // has returned.
    const Platform::Prefab cell = Toolkit::PrefabOf(Cell(cardView));
    // 90 + 110 = 200, which leaves the list 1400 - 200 - 20 = 1180 units of height.
    const float listTop = Q.titleHeight + Q.countsHeight;
    // Back, the close button and a press on the dimmed background all end in Disable. The
    // background comes before Main so that it lies beneath it and gets just the presses that miss
    // the panel. Main is shifted by half the difference of the bars to sit midway between them:
    // (200 - 170) / 2 = 15 units up by default. Cards starts with no height and is fitted to its
    // rows; it is both the scrolled rectangle and the tiles' parent, hence its two bindings.
    return Node("DonationSelectionUI").Stretch().With<P>().ClosesOnBack(&P::Disable)
        .Configure<P>([cell](P& picker) {
            // Spell and warrior cards share one cell, so a different look for either needs a
            // second prefab here.
            picker.spellCardUITemplate = cell;
            picker.warriorCardUITemplate = cell;
            picker.selectAwakeTweenDuration = Q.selectAwake;
            picker.selectTweenDuration = Q.select;
        })
        .Children(
            Node("Background").Stretch().Image(Q.dim).Button().OnClick(&P::Disable).Bind(&P::backgroundFade),
            Node("Main").Anchor(Anchor::Center).At({0, (l.footerHeight - l.headerHeight) / 2}).Size(Q.mainSize).Image(Q.main)
                .Bind(&P::mainContentContainer)
                .Children(
                    Label("Title", "Request cards", Q.titleFont, Q.title).Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1})
                        .Size(Q.titleSize),
                    QBox("Close", Anchor::TopRight, Q.closeAt, Q.closeSize).Image(Q.close).Button().OnClick(&P::Disable)
                        .Children(Label("Label", "X", Q.font, Q.text).Stretch()),
                    Node("Counts").Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).At(Q.countsAt).Size(Q.countsSize)
                        .Row(Q.countSpacing, {Q.gridSide, Q.gridSide, 7, 7}).ChildAlign(TextAnchor::MiddleCenter)
                        .Children(Count("Common", "Common", &P::commonCountText),
                                  Count("Uncommon", "Uncommon", &P::uncommonCountText),
                                  Count("Rare", "Rare", &P::rareCountText), Count("Ulmog", "Ulmog", &P::ulmogCountText),
                                  Count("Heroic", "Heroic", &P::heroicCountText)),
                    Node("Scroll").Stretch({0, 0, listTop, Q.gridSide}).Image(Q.list)
                        .ScrollArea(false, true, Platform::ScrollRect::MovementType::Elastic)
                        .Children(Node("Viewport").Stretch().Pivot({0, 1}).Image(Color{0, 0, 0, 0}).Mask()
                                      .Part(Toolkit::Role::Viewport)
                                      .Children(Node("Cards").Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size({0, 0})
                                                    .Grid(Q.cell, Q.cellSpacing, Q.columns,
                                                          {Q.gridSide, Q.gridSide, Q.gridTop, P::RestPadding})
                                                    .FitContent(Platform::ContentSizeFitter::FitMode::Unconstrained,
                                                                Platform::ContentSizeFitter::FitMode::PreferredSize)
                                                    .Part(Toolkit::Role::Content)
                                                    .Bind(&P::scroll).Bind(&P::cardUIContainer)
                                                    .Children(SelectionPanel(cardView))))));
}

// With the default arguments this gives plain name cards and the default bar heights.
Platform::Prefab DonationSelectionTemplate(const DonationCardViewDescription& cardView, const DonationSelectionLayout& layout) {
    return Toolkit::PrefabOf(DonationSelectionDescription(cardView, layout));
}

}  // namespace Quarrystone::Drovn::Game
