/*
 * Describes the clan page as a prefab: a root with its own canvas, a background and the ClanPage
 * component. Configuring that component gives it one template per panel, and ClanPage::Initialize
 * later makes the panels from them. All of them get the same header and footer heights from G, so
 * a change there moves every panel alike.
 */
#include "ui/clan/page/clan_page_template.h"

#include "ui/clan/browse/browse_clans_template.h"
#include "ui/clan/hub/clan_hub_template.h"
#include "ui/clan/info/clan_info_template.h"
#include "ui/clan/page/clan_page.h"
#include "ui/toolkit/builder.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Toolkit::Node;
using Platform::Color;
using Platform::TextAnchor;
namespace Anchor = Toolkit::Anchor;
using C = ClanPage;

// The page's numbers (G: one name per table across the folder).
constexpr struct {
    glm::vec2 reference{1080, 1920};
    int sortingOrder = 12;   // as the other pages: over the battle display, under the overlays
    Color background{0.1f, 0.12f, 0.2f, 1}, panel{0.12f, 0.14f, 0.24f, 1}, text{1, 1, 1, 1};
    float font = 40;
    float headerHeight = 170, footerHeight = 200;
} G;

// Takes no hits, so the text doesn't catch presses meant for what lies behind it.
Node PanelText(std::string_view text) {
    return Node("Label").Stretch().Text(text).FontSize(G.font).Color(G.text).Align(TextAnchor::MiddleCenter)
               .Hits(false);
}

// The text starts empty; binding the node to LockedClanLabel::label gives the component the label
// it can fill. At the reference height the insets leave 1920 - 170 - 200 = 1550 units.
Platform::Prefab LockedLabel() {
    return Toolkit::PrefabOf(Node("LockedClanLabel").Stretch({0, 0, G.headerHeight, G.footerHeight}).With<LockedClanLabel>()
                                 .Children(PanelText("").Bind(&LockedClanLabel::label)));
}

// The card view is captured by copy, so the configuring function doesn't depend on the caller's
// object still existing when it runs.
Node ClanPageDescription(const DonationCardViewDescription& cardView) {
    return std::move(
        // The page's own size, as the deck page's: laid out before the menu moves it into its page.
        Node("").Anchor(Anchor::Center).Size(G.reference).Canvas(Platform::RenderMode::ScreenSpaceOverlay, G.sortingOrder)
            .Scaler(G.reference, 1).With<C>()
            .Configure<C>([cardView](C& page) {
                page.lockedTemplate = LockedLabel();
                page.hubTemplate = ClanHubTemplate({.headerHeight = G.headerHeight, .footerHeight = G.footerHeight});
                page.browserTemplate = BrowseClansTemplate({.headerHeight = G.headerHeight, .footerHeight = G.footerHeight});
                page.infoTemplate = ClanInfoTemplate({.headerHeight = G.headerHeight, .footerHeight = G.footerHeight});
                // Creation and options share one builder and differ here only in the name;
                // ClanPage keeps them in two references of the same type.
                page.creationTemplate = ClanCreationTemplate("ClanCreationUI", {.headerHeight = G.headerHeight, .footerHeight = G.footerHeight});
                page.optionsTemplate = ClanCreationTemplate("ClanOptionsUI", {.headerHeight = G.headerHeight, .footerHeight = G.footerHeight});
                page.donationSelectionTemplate =
                    DonationSelectionTemplate(cardView, {.headerHeight = G.headerHeight, .footerHeight = G.footerHeight});
                page.selectionTemplate = ListSelectionTemplate({.headerHeight = G.headerHeight, .footerHeight = G.footerHeight});
            })
            .Children(Node("Background").Stretch().Image(G.background).Hits(false)));
}

}  // namespace

ScreenTemplate ClanPageScreen(const DonationCardViewDescription& cardView) {
    return {Toolkit::PrefabOf(ClanPageDescription(cardView))};
}

}  // namespace Quarrystone::Drovn::Game
