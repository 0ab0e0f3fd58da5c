/*
 * Describes the main menu as a tree of toolkit nodes, takes its numbers from a MainMenuLayout, and
 * wraps the tree in a prefab. MainMenuTree sets the pages in a row inside a clipped scroll area
 * and adds the footer, the callouts and the blocker, while small helpers build the repeated
 * pieces. Bind ties nodes to members of MainMenu or of a footer button, which is how the menu code
 * reaches them later. Pages and buttons are added in page order, and MainMenu uses that order as
 * its page index.
 */
#include "ui/menu/main_menu_template.h"

#include "platform/ui/canvas.h"
#include "ui/menu/footer_button_ui.h"
#include "ui/menu/main_menu_ui.h"
#include "ui/toolkit/popup_handler.h"
#include "ui/toolkit/screen_parts.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Toolkit::Node;
namespace Anchor = Toolkit::Anchor;
using M = MainMenu;
using F = MainMenuFooterButtonUI;

// One page: a coloured panel with its title. It has a canvas of its own so that the menu can
// switch off the drawing of a page out of view without deactivating its objects.
Node Page(size_t index, const MainMenuLayout& l) {
    Node page(l.pageNames[index]);
    page.Canvas(Platform::RenderMode::ScreenSpaceOverlay, l.sortingOrder)
        .Image(l.pageColors[index])
        .Bind(&M::pageCanvases)
        .Children(Toolkit::Label("Title", l.titleAt, l.titleSize, l.titleFontSize, Platform::Colors::White, l.pageTitles[index]));
    return page;
}

// An unselected button's label: no height until its button is selected.
void HiddenLabel(Platform::GameObject& label) { label.transform().SetLocalScale({1, 0, 1}); }

// The button binds itself into the menu's pageButtons and its parts into its own F component. The
// pill is bound twice, to the button and to the menu's pills list, and starts inactive. Highlight,
// icon and pill take no hits, so a press on them reaches the button beneath.
Node FooterButton(size_t index, const MainMenuLayout& l) {
    return Node(l.buttonNames[index])
               .Pivot({0.5f, 0})
               .Size(l.buttonSize)
               .Image(l.buttonColor)
               .Button()
               .Preferred(l.buttonSize.x, l.buttonSize.y)
               .With<F>()
               .Bind(&M::pageButtons)
               .Children(Node("Highlight").Stretch().Image(l.highlightColor).Hits(false).Bind(&F::selectionHighlight),
                                   Node("Icon")
                                       .Anchor(Anchor::Center)
                                       .At(l.iconAt)
                                       .Size(l.iconSize)
                                       .Image(l.iconColors[index])
                                       .Hits(false)
                                       .Bind(&F::icon),
                                   Toolkit::Label("Name", l.pageTitles[index], l.nameFontSize, Platform::Colors::White)
                                       .Anchor(Anchor::Bottom)
                                       .At(l.nameAt)
                                       .Size(l.nameSize)
                                       .Template(HiddenLabel)
                                       .Bind(&F::name),
                                   Node("Pill")
                                       .Anchor(Anchor::TopRight)
                                       .At(l.pillAt)
                                       .Size(l.pillSize)
                                       .Image(l.pillColor)
                                       .Hits(false)
                                       .Active(false)
                                       .Bind(&F::pill)
                                       .Bind(&M::pills)
                                       .Children(Toolkit::Label("Label", "0", l.pillFontSize, Platform::Colors::White).Stretch()
                                                     .Bind(&M::pillLabels)));
}

// A callout over the footer: a tag with its text, hidden until raised.
Node Callout(std::string name, float x, std::string text, const MainMenuLayout& l) {
    // With the pivot at the centre, x and calloutY place the middle of the tag, measured from the
    // bottom left corner. With the default layout a height of 70 at y 240 spans 205 to 275, just
    // clear of the 200 high footer.
    return Node(std::move(name))
               .Anchor(Anchor::BottomLeft)
               .Pivot({0.5f, 0.5f})
               .At({x, l.calloutY})
               .Size(l.calloutSize)
               .Image(l.calloutColor)
               .Hits(false)
               .Active(false)
               .Children(Toolkit::Label("Text", text, l.calloutFontSize, l.calloutTextColor).Stretch());
}

Node FloatingText(const MainMenuLayout& l) {
    // Built on a canvas of its own with its own sorting order. By default that is 95, above the
    // blocker's 90, so the text shows over a raised blocker.
    return Node("FloatingText")
               .Anchor(Anchor::Center)
               .Size(l.floatingTextSize)
               .Group(0, false, false)
               .Canvas(Platform::RenderMode::ScreenSpaceOverlay, l.floatingTextSortingOrder)
               .Children(Toolkit::Label("Text", "", l.floatingTextFontSize, Platform::Colors::White).Stretch());
}

}  // namespace

Toolkit::Node MainMenuTree(const MainMenuLayout& l) {
    Node container("Container");
    // The right anchor at CanvasCount makes the content that many viewports wide, and the row
    // shares the width equally, so each page fills the view exactly once. The same node is bound
    // both as the rectangle to size and as the layout to switch off later.
    container.Part(Toolkit::Role::Content)
        .Anchors({0, 0}, {MainMenu::CanvasCount, 1})
        .Offsets({0, 0}, {0, 0})
        .Row()
        .ControlChildSize(true, true)
        .ExpandChildren(true, true)
        .Bind(&M::menuContainer)
        .Bind(&M::pageLayout);
    // The order matters: MainMenu finds a page's canvas by its index in pageCanvases.
    for (size_t i = 0; i < l.pageNames.size(); ++i) container.Children(Page(i, l));

    Node footer("Footer");
    footer.Anchors({0, 0}, {1, 0})
        .Pivot({0.5f, 0})
        .Size(l.footerSize)
        .Image(l.footerColor)
        .Row()
        .ChildAlign(Platform::TextAnchor::LowerCenter)
        .ControlChildSize(true, false)
        .ExpandChildren(false, false);
    // The buttons follow the page order, 0 shop to 4 challenges, because the menu highlights
    // pageButtons[currentPage]. A button moved here without its page would light up for the wrong
    // one. The shop handler takes a bool, hence the extra argument.
    footer.Children(FooterButton(0, l).OnClick(&M::ScrollToShopPage, false),
                    FooterButton(1, l).OnClick(&M::ScrollToDeckBuildingPage),
                    FooterButton(2, l).OnClick(&M::ScrollToBattlePage),
                    FooterButton(3, l).OnClick(&M::ScrollToClanPage),
                    FooterButton(4, l).OnClick(&M::ScrollToChallengesPage));

    const Platform::Prefab floating = Toolkit::PrefabOf(FloatingText(l));
    // Copied out of the layout because the lambda below outlives this call inside the prefab,
    // while the layout may be the temporary of a default argument.
    const float rise = l.floatingTextHeight, seconds = l.floatingTextSeconds;
    Node menu = Node("MainMenuUI")
                    .Stretch()
                    .Canvas(Platform::RenderMode::ScreenSpaceOverlay, l.sortingOrder)
                    .Scaler(l.reference, 1)
                    .With<MainMenu>()
                    .Configure<MainMenu>([floating, rise, seconds](MainMenu& m) {
                        m.floatingTextTemplate = floating;
                        m.floatingTextHeight = rise;
                        m.moveDuration = seconds;
                    })
                    .Children(Node("Pages")
                                  .Stretch()
                                  .ScrollArea(false, false, Platform::ScrollRect::MovementType::Clamped)
                                  .Configure<Platform::ScrollRect>([](Platform::ScrollRect& s) { s.inertia = false; })
                                  .Bind(&M::scroll)
                                  .Children(Node("Viewport")
                                                .Stretch()
                                                .Part(Toolkit::Role::Viewport)
                                                .Mask()
                                                .Bind(&M::screenmask)
                                                .Children(std::move(container))),
                              std::move(footer),
                              Callout("ShopCallout", l.calloutX[0], "New!", l).Bind(&M::specialShopOffer),
                              Callout("ClanCallout", l.calloutX[1], "Clans!", l).Bind(&M::clanCalloutObjects),
                              Callout("ChallengeCallout", l.calloutX[2], "New!", l).Bind(&M::specialChallengeCallout),
                              Node("GenericBlocker")
                                  .Stretch()
                                  .Canvas(Platform::RenderMode::ScreenSpaceOverlay, l.blockerSortingOrder)
                                  .Image(l.blockerColor)
                                  .With<PopupHandler>()
                                  .Bind(&PopupHandler::canvasDisabler)
                                  .Bind(&M::genericBlocker));
    return menu;
}

Platform::Prefab MainMenuRoot(const MainMenuLayout& layout) { return Toolkit::PrefabOf(MainMenuTree(layout)); }

}  // namespace Quarrystone::Drovn::Game
