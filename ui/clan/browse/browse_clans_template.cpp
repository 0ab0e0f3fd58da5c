/*
 * Builds the prefabs of the clan browser, the clan form and the list picker as trees of Toolkit
 * nodes. Small builders return one node each, the three public functions put them together, and
 * PrefabOf turns a finished tree into a prefab. Bind ties a node to a Ref member of the screen's
 * component, OnClick and its kin tie input to that component's methods, and Configure hands it
 * numbers, colours and nested prefabs. The shared sizes and colours come from the table W, and the
 * caller's layout supplies the header and footer heights. List rows and tabs are known by their
 * position, so their order here must match what the screens expect.
 */
#include "ui/clan/browse/browse_clans_template.h"

#include "ui/clan/browse/browse_clans.h"
#include "ui/clan/browse/clan_creation.h"
#include "ui/clan/browse/list_selection.h"
#include "ui/toolkit/builder.h"
#include "ui/toolkit/screen_parts.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Toolkit::Node;
using Toolkit::ColumnItem;
using Toolkit::Label;
using Platform::Color;
using Platform::TextAnchor;
namespace Anchor = Toolkit::Anchor;
using B = BrowseClansScreen;
using O = AdvancedOptionsUI;

// The browser's numbers, in canvas units of the 1080-wide page (W: one name per table across the folder).
constexpr struct {
    Color panel{0.1f, 0.12f, 0.2f, 1}, list{0.07f, 0.08f, 0.13f, 1}, text{1, 1, 1, 1}, dim{0.7f, 0.72f, 0.8f, 1};
    Color blueDark{0.12f, 0.2f, 0.4f, 1}, blueLight{0.25f, 0.4f, 0.7f, 1};
    Color greenDark{0.1f, 0.3f, 0.16f, 1}, greenLight{0.25f, 0.6f, 0.35f, 1};
    // Alpha 0 keeps the glows unseen until the browser lights one. The array is copied whole into
    // tabGlowColors, one entry per tab index, so another tab needs another entry.
    Color glow[4] = {{1, 1, 1, 0}, {1, 1, 1, 0}, {1, 1, 1, 0}, {1, 1, 1, 0}};   // hub, home, creation, browse
    Color edge{0.95f, 0.75f, 0.3f, 1};
    Color input{0.95f, 0.95f, 0.97f, 1}, inputText{0.05f, 0.05f, 0.1f, 1}, search{0.2f, 0.55f, 0.3f, 1};
    Color row{0.16f, 0.24f, 0.42f, 1}, options{0.2f, 0.2f, 0.3f, 1}, expanded{0.14f, 0.15f, 0.24f, 1};
    Color step{0.3f, 0.42f, 0.62f, 1}, choice{0.25f, 0.3f, 0.5f, 1}, more{0.55f, 0.4f, 0.15f, 1};
    Color badgeBack{0.4f, 0.3f, 0.2f, 1}, badgeBorder{0.8f, 0.7f, 0.3f, 0.5f}, badgeIcon{0.9f, 0.9f, 0.9f, 1};
    Color noResults{0.3f, 0.15f, 0.15f, 1};
    float font = 36, smallFont = 28, tabFont = 40;
    // The tabs sit left and right of the page's middle: centred on 270 and 520 wide, the right one
    // spans 10 to 530 of the 540-unit half page, which leaves 20 between the two and 10 at the
    // page's edge.
    float tabHeight = 120, tabWidth = 520, tabX = 270, edgeHeight = 8;
    // Values derived from other members need those declared above them, because default
    // initializers run in declaration order. Here the edge takes 120 to 128 under the panel's top,
    // directly below the tabs.
    glm::vec2 edgeAt{0, -tabHeight}, edgeSize{0, edgeHeight};   // under the tabs, across its anchors
    // The strips under the tabs, across the page.
    glm::vec2 promptAt{0, -130}, promptSize{0, 80};
    float searchHeight = 110, searchWidth = 230, margin = 16;
    // The strips are stacked by hand from the panel's top: prompt 130 to 210, search bar 216 to
    // 326, list from 340. Changing one height means moving whatever lies below it.
    glm::vec2 searchAt{0, -216}, searchBarSize{0, searchHeight};
    float listTop = 340;
    float spacing = 8, sidePadding = 12, topPadding = 8, bottomPadding = 8;
    int32_t buffer = 2;
    // The same length as the clan form's name input, so a full name can be typed into the search.
    int searchLimit = 20;
    // Result rows.
    float rowHeight = 170, badge = 130, badgeX = 24, badgeInset = 25, textX = 180;
    // With anchors on both sides of the parent, the x of a size is added to the parent's width: 0
    // fills it, and the -32 of noResultsSize leaves 16 free on each side.
    glm::vec2 rowSize{0, rowHeight};   // across the list
    // Across a row of 1056 (1080 less the two side paddings of 12) the badge ends at 154, the name
    // runs from 180 to 700 and the right column starts at 1056 - 24 - 300 = 732, so the two text
    // columns don't meet.
    float nameWidth = 520, lineHeight = 50, nameY = -20, membersY = -90, rightWidth = 300, rightX = -24;
    // The options row.
    float collapsedHeight = 75, expandedHeight = 560, lineStep = 95;
    // The lines start under the collapsed bar. Five of them end at 80 + 5 * 95 = 555, inside the
    // expanded height of 560; a sixth would need at least 650.
    glm::vec2 collapsedSize{0, collapsedHeight}, firstLineAt{0, -80}, lineSize{0, lineStep};   // across the row
    float moreWidth = 240, captionX = 20, captionWidth = 220;
    // Inside a line of 95 the field takes 4 to 60 from the bottom and the label the top 30, from
    // 65 up, so they stay 5 apart.
    float stepSize = 70, fieldWidth = 200, fieldHeight = 56, labelHeight = 30;
    // 2 * 70 + 200 + 20 = 360 wide.
    glm::vec2 groupSize{2 * stepSize + fieldWidth + 20, lineStep};   // minus, the field and plus, 10 apart
    // The Min group spans 250 to 610 and the Max group 640 to 1000. The choice buttons run from
    // 250 to 1000 as well, so all the controls share their outer edges, clear of the captions that
    // end at 240.
    float groupX[2] = {250, 640};
    float choiceX = 250, choiceWidth = 750;
    // Just below a collapsed options row at the top of the list, which ends at 8 + 75 = 83. An
    // expanded row reaches far past this point.
    glm::vec2 noResultsAt{0, -90}, noResultsSize{-2 * margin, 120};
    // Goes to the browser, while the list gets rowHeight. Both are 170; change them together so
    // that the two agree on a row's height.
    float defaultEntryHeight = 170;
    // The list picker.
    Color dimmer{0, 0, 0, 0.7f}, popup{0.14f, 0.16f, 0.28f, 1}, entry{0.3f, 0.3f, 0.34f, 1};
    Color generic{0.45f, 0.35f, 0.6f, 1}, continent{0.2f, 0.45f, 0.55f, 1}, country{0.22f, 0.3f, 0.5f, 1};
    glm::vec2 popupSize{900, 1500};
    float headerHeight = 120, entryHeight = 90, entrySpacing = 8, entryPadding = 12;
    glm::vec2 headerSize{0, headerHeight};   // across the panel
    // The clan form.
    Color form{0.1f, 0.22f, 0.14f, 1}, darkened{0, 0, 0, 0.38f}, create{0.2f, 0.55f, 0.3f, 1}, close{0.7f, 0.2f, 0.2f, 1};
    // The form's height is worked out from this canvas and the layout's header and footer, before
    // the form resizes itself to the real screen.
    float referenceWidth = 1080, referenceHeight = 1920;   // the canvas the form's page is laid out for before it fits
    // 128 is the tab height plus the edge height (120 + 8), so the form begins right under the
    // browser's tab strip. It isn't derived from them and has to follow when either changes.
    float formTop = 128, formLine = 110, formLabelX = 40, formValueX = 300, formValueWidth = 700, descriptionHeight = 160;
    // The form's badge spans 300 to 450 from the left, and the button that edits it starts 30
    // further on, at 480.
    float badgeSize = 150, buttonWidth = 420, buttonHeight = 110, closeSize = 90, editX = 480, editWidth = 300;
    // The form's lines across the page, the first a line under its top, each a line under the last.
    glm::vec2 firstFormLineAt{0, -formLine}, formLineSize{0, formLine}, descriptionLineSize{0, descriptionHeight},
        badgeLineSize{0, badgeSize};
    // The badge editor.
    Color editorDim{0, 0, 0, 0.63f}, editor{0.16f, 0.2f, 0.3f, 1}, tile{0.25f, 0.3f, 0.45f, 1};
    // Down the editor's 1300: title to 100, preview 110 to 350, three selector rows 380 to 760,
    // three tile rows 790 to 1106, and the buttons from 1170 to 1270. Another selector or tile row
    // needs a taller editor and new offsets.
    glm::vec2 editorSize{960, 1300};
    glm::vec2 editorTitleSize{0, 100}, previewAt{0, -110};
    float previewSize = 240, previewInset = 45;
    float selectorRowHeight = 120, selectorSize = 110, selectorInset = 20;
    glm::vec2 selectorRowAt{0, -380}, selectorRowStep{0, 130}, selectorRowSize{0, selectorRowHeight};   // across the editor
    // Distance from the selector's centre to a step button's centre. The selector reaches 55 out
    // and the button begins at 130 - 35 = 95, so there are 40 between them.
    float stepGap = 130;
    float tileSize = 96, tileSpacing = 12, tileInset = 8;
    // A tile row is 960 - 32 = 928 wide. Eight tiles take 8 * 96 + 7 * 12 = 852 and fit at full
    // size; nine would need 960.
    glm::vec2 tileRowAt{0, -790}, tileRowStep{0, 110}, tileRowSize{-2 * margin, tileSize};
    // Three buttons of 280 centred at -300, 0 and 300 stand 20 apart and reach 440 to each side,
    // within the editor's half width of 480.
    float editorButtonWidth = 280, editorButtonHeight = 100, editorButtonStep = 300, editorButtonY = 30;
} W;


// A tab: its glow and label; its rect and glow are the browser's tab index's.
Node Tab(std::string name, float x, std::string_view label, Platform::Ref<Platform::GameObject> B::*member) {
    // Both the rect and the glow go into lists, so a tab's index is its place among the Tab calls
    // in BrowseClansTemplate. The tab's own image joins lightBackgroundImages, to be recoloured
    // with the rest. The glow ignores hits, so presses on it still count for the tab.
    return Node(std::move(name)).Anchor(Anchor::Top).At({x, 0}).Size({W.tabWidth, W.tabHeight}).Image(W.blueLight)
               .Button().Bind(member).Bind(&B::tabRects).Bind(&B::lightBackgroundImages)
               .Children(Node("Glow").Stretch().Image(W.glow[0]).Hits(false).Bind(&B::tabGlows),
                                   Label("Label", label, W.tabFont, W.text).Stretch());
}

// The anchors choose which half of the page the strip underlines, and the pivot at its top makes
// it hang from the tabs' lower side. The two left edges cover the same place; separate members let
// the browser show either one.
Node Edge(std::string name, glm::vec2 anchorMin, glm::vec2 anchorMax, Platform::Ref<Platform::GameObject> B::*member) {
    return Node(std::move(name)).Anchors(anchorMin, anchorMax).Pivot({0.5f, 1}).At(W.edgeAt).Size(W.edgeSize).Image(W.edge)
               .Hits(false).Bind(member);
}

// ----- the result row (template 0) -----

Node ClanRow() {
    using R = ClanEntryUI;
    // The whole row is the button: its badge and texts ignore hits, so a press on them lands on
    // the row. The texts start empty and the row's component fills them from its record, since a
    // virtual list gives the same row different clans as it scrolls. The icon is inset by 25,
    // which leaves 80 of the badge's 130.
    return Node("ClanRow").Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size(W.rowSize).Image(W.row).Button().With<R>()
        .Bind(&R::background).OnClick(&R::OnClick)
        .Children(Node("Badge").Anchor(Anchor::Left).At({W.badgeX, 0}).Size({W.badge, W.badge}).Image(W.badgeBack).Hits(false)
                      .Children(Node("Background").Stretch().Image(W.badgeBack).Hits(false).Bind(&R::clanBackground),
                                Node("Border").Stretch().Image(W.badgeBorder).Hits(false).Bind(&R::clanBorder),
                                Node("Icon").Stretch({W.badgeInset, W.badgeInset, W.badgeInset, W.badgeInset})
                                    .Image(W.badgeIcon).Hits(false).Bind(&R::clanIcon)),
                  Node("Name").Anchor(Anchor::TopLeft).At({W.textX, W.nameY}).Size({W.nameWidth, W.lineHeight})
                      .Text("").FontSize(W.font).Color(W.text).Align(TextAnchor::MiddleLeft).Hits(false).Bind(&R::clanName),
                  Node("Members").Anchor(Anchor::TopLeft).At({W.textX, W.membersY}).Size({W.nameWidth, W.lineHeight})
                      .Text("").FontSize(W.smallFont).Color(W.dim).Align(TextAnchor::MiddleLeft).Hits(false)
                      .Bind(&R::memberCount),
                  Node("Score").Anchor(Anchor::TopRight).At({W.rightX, W.nameY}).Size({W.rightWidth, W.lineHeight})
                      .Text("").FontSize(W.font).Color(W.text).Align(TextAnchor::MiddleRight).Hits(false).Bind(&R::score),
                  Node("Recruitment").Anchor(Anchor::TopRight).At({W.rightX, W.membersY}).Size({W.rightWidth, W.lineHeight})
                      .Text("").FontSize(W.smallFont).Color(W.dim).Align(TextAnchor::MiddleRight).Hits(false)
                      .Bind(&R::recruitment));
}

// ----- the options row (template 1) -----

Node OptionsLine(std::string name, int line, std::string_view caption) {
    return Node(std::move(name)).Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1})
               .At(W.firstLineAt - static_cast<float>(line) * W.lineSize).Size(W.lineSize)
               .Children(Node("Caption").Anchor(Anchor::Left).At({W.captionX, 0}).Size({W.captionWidth, W.lineStep})
                                       .Text(caption).FontSize(W.smallFont).Color(W.dim).Align(TextAnchor::MiddleLeft)
                                       .Hits(false));
}

// The handler is a method of the options row's component, not of the button, so the button has to
// be built inside OptionsRow, whose root carries that component.
Node StepButton(std::string name, float x, std::string_view sign, void (O::*press)()) {
    return Node(std::move(name)).Anchor(Anchor::Left).At({x, 0}).Size({W.stepSize, W.stepSize}).Image(W.step)
               .Button().OnClick(press).Children(Label("Label", sign, W.font, W.text).Stretch());
}

// Minus, the label over the typed field, plus.
Node ValueGroup(std::string prefix, int group, void (O::*minus)(), void (O::*plus)(), Platform::Ref<Platform::Text> O::*label,
                Platform::Ref<Platform::InputField> O::*field, void (O::*typed)(const std::string&)) {
    // Group 0 is the left place and 1 the right; groupX has no other entries. The minus and plus
    // handlers have the same type, so swapping them compiles and just reverses the buttons. The
    // typed handler runs at the end of editing, which keeps a half-typed number from being taken
    // as a criterion. The 12 characters leave room for any signed 32-bit number, at most 11 long.
    const float x = W.groupX[group];
    return Node(prefix).Anchor(Anchor::Left).At({x, 0}).Size(W.groupSize).Children(
        StepButton("Minus", 0, "-", minus),
        Node("Label").Anchor(Anchor::TopLeft).At({W.stepSize + 10, 0}).Size({W.fieldWidth, W.labelHeight}).Text("")
            .FontSize(W.smallFont * 0.8f).Color(W.dim).Align(TextAnchor::MiddleCenter).Hits(false).Bind(label),
        Node("Field").Anchor(Anchor::BottomLeft).At({W.stepSize + 10, 4}).Size({W.fieldWidth, W.fieldHeight}).Image(W.input)
            .InputField(Platform::InputField::LineType::SingleLine, 12).Bind(field).OnEndEdit(typed)
            .Children(Node("Text").Stretch({8, 8, 0, 0}).Text("").FontSize(W.smallFont).Color(W.inputText)
                          .Align(TextAnchor::MiddleCenter).Hits(false).Part(Toolkit::Role::InputText)),
        StepButton("Plus", W.stepSize + W.fieldWidth + 20, "+", plus));
}

// One wide button whose label shows the current choice. The label starts empty because its text
// depends on the browser's criteria, which the row writes when it refreshes.
Node ChoiceButton(std::string name, void (O::*press)(), Platform::Ref<Platform::Text> O::*label) {
    return Node(std::move(name)).Anchor(Anchor::Left).At({W.choiceX, 0}).Size({W.choiceWidth, W.stepSize})
               .Image(W.choice).Button().OnClick(press)
               .Children(Label("Label", "", W.smallFont, W.text).Stretch().Bind(label));
}

// The row starts collapsed, in step with the browser's optionsCollapsed: its size is the bar's and
// the Expanded node is inactive. The "More" button is kept outside Expanded so that it can be
// pressed in both states. Expanded covers the whole row, bar included, but has no image of its own
// to catch presses meant for that button.
Node OptionsRow() {
    return Node("AdvancedOptionsRow").Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size(W.collapsedSize).Image(W.options)
        .With<O>()
        .Configure<O>([](O& row) {
            // These replace the defaults in the class, where the expanded height is 600. The row's
            // starting size uses the same collapsed height, so the two must not drift apart.
            row.collapsedHeight = W.collapsedHeight;
            row.expandedHeight = W.expandedHeight;
        })
        .Children(
            Node("Caption").Anchors({0, 1}, {1, 1}).Pivot({0, 1}).At({W.captionX, 0}).Size(W.collapsedSize)
                .Text("Search options").FontSize(W.smallFont).Color(W.dim).Align(TextAnchor::MiddleLeft).Hits(false),
            Node("ShowHide").Anchor(Anchor::TopRight).At({-W.margin, -4}).Size({W.moreWidth, W.collapsedHeight - 8})
                .Image(W.more).Button().OnClick(&O::OnShowAdvancedPress)
                .Children(Label("Label", "", W.smallFont, W.text).Stretch().Bind(&O::showHideLabel)),
            Node("Expanded").Stretch().Active(false).Bind(&O::expandedOptionsDisplay).Children(
                OptionsLine("Members", 0, "Members").Children(
                    ValueGroup("Min", 0, &O::OnMinMemberDecrementPress, &O::OnMinMemberIncrementPress, &O::minMembersLabel,
                               &O::minMembersInput, &O::OnMinPlayersSet),
                    ValueGroup("Max", 1, &O::OnMaxMemberDecrementPress, &O::OnMaxMemberIncrementPress, &O::maxMembersLabel,
                               &O::maxMembersInput, &O::OnMaxPlayersSet)),
                OptionsLine("Score", 1, "Score").Children(
                    ValueGroup("Min", 0, &O::OnMinScoreDecrementPress, &O::OnMinScoreIncrementPress, &O::minScoreLabel,
                               &O::minScoreInput, &O::OnMinScoreSet),
                    ValueGroup("Max", 1, &O::OnMaxScoreDecrementPress, &O::OnMaxScoreIncrementPress, &O::maxScoreLabel,
                               &O::maxScoreInput, &O::OnMaxScoreSet)),
                OptionsLine("Location", 2, "Location").Children(ChoiceButton("Choose", &O::OnLocationPress, &O::locationText)),
                OptionsLine("Recruitment", 3, "Recruitment")
                    .Children(ChoiceButton("Choose", &O::OnClansICanJoinPress, &O::canJoinLabel)),
                OptionsLine("Sort", 4, "Sort by").Children(ChoiceButton("Choose", &O::OnSortIncrememntPress, &O::sortLabel))));
}

Node ResultList() {
    // The position is the row's template index: 0 a clan, 1 the options. Swapping the two would
    // build the wrong row for a record.
    std::vector<Platform::Prefab> rows{Toolkit::PrefabOf(ClanRow()), Toolkit::PrefabOf(OptionsRow())};
    // The no-results entry and the loading display are children of the list itself rather than of
    // its scrolled content, so they stay put while the rows scroll and aren't rows to the virtual
    // list. Both start inactive. The list's image joins darkBackgroundImages, to change colour
    // with the page.
    return Node("List").Stretch({0, 0, W.listTop, 0}).Image(W.list).Bind(&B::darkBackgroundImages)
        .ScrollArea(false, true, Platform::ScrollRect::MovementType::Elastic)
        .With<VirtualListScroller>()
        .Configure<VirtualListScroller>([rows](VirtualListScroller& list) {
            // The prefabs are captured by value, because the vector is local to ResultList and the
            // lambda may run after it has returned.
            list.entryPrefabs = rows;
            // A starting height for records. The options row is the exception among them, 75 or
            // 560 high instead of 170.
            list.defaultEntryHeight = W.rowHeight;
            list.entrySpacing = W.spacing;
            list.leftPadding = W.sidePadding;
            list.rightPadding = W.sidePadding;
            list.topPadding = W.topPadding;
            list.bottomPadding = W.bottomPadding;
            list.shownEntriesBuffer = W.buffer;
            list.forceChildExpand = true;
        })
        .Bind(&VirtualListScroller::scrollRect).Bind(&B::list)
        .On(&Platform::ScrollRect::onValueChanged, &VirtualListScroller::OnScroll)
        .Children(Node("Viewport").Stretch().Pivot({0, 1}).Image(Color{0, 0, 0, 0}).Mask().Part(Toolkit::Role::Viewport)
                      .Children(Node("Content").Anchors({0, 1}, {1, 1}).Pivot({0, 1}).Size({0, 0})
                                    .Part(Toolkit::Role::Content)),
                  Node("NoResultsContainer").Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).At(W.noResultsAt)
                      .Size(W.noResultsSize).Image(W.noResults).Active(false).Hits(false)
                      .Bind(&B::noResultsContainer).Children(Label("Label", "No clans found", W.font, W.text).Stretch()),
                  Node("Loading").Stretch().Active(false).Bind(&B::loadingImage)
                      .Children(Label("Label", "Searching...", W.font, W.text).Stretch()));
}

Node SelectionEntry() {
    using E = ListSelectionEntryUI;
    // A local alias: further down the namespace has an E of its own, which stands for the badge
    // tiles' component, so code moved out of this function would change meaning.
    return ColumnItem("Entry", W.entryHeight).Image(W.entry).Button().With<E>()
               .Configure<E>([](E& entry) {
                             // An entry's kind picks one of these three colours, which the
                             // component puts on the image bound as its background.
                             entry.genericColor = W.generic;
                             entry.continentColor = W.continent;
                             entry.countryColor = W.country;
               })
               .Bind(&E::background).OnClick(&E::OnButtonPress)
               .Children(Label("Label", "", W.smallFont, W.text).Stretch().Bind(&E::selectionText));
}

using F = ClanCreationOptionsUI;

Node FormLine(std::string name, float line, std::string_view caption, glm::vec2 size = W.formLineSize) {
    return Node(std::move(name)).Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1})
               .At(W.firstFormLineAt - line * W.formLineSize).Size(size)
               .Children(Node("Caption").Anchor(Anchor::Left).At({W.formLabelX, 0}).Size({W.captionWidth, W.formLine})
                                       .Text(caption).FontSize(W.smallFont).Color(W.dim).Align(TextAnchor::MiddleLeft)
                                       .Hits(false));
}

// The height is that of the line the input stands in, and the 20 taken off leave 10 free above and
// below: 90 for the name, 140 for the description. Both inputs report changes to the same handler.
// The emoji text starts hidden, as a separate node beside the text that is typed into.
Node FormInput(std::string name, int limit, Platform::Ref<Platform::InputField> F::*field, Platform::Ref<Platform::Text> F::*emoji,
               float height) {
    return Node(std::move(name)).Anchor(Anchor::Left).At({W.formValueX, 0}).Size({W.formValueWidth, height - 20})
               .Image(W.input).InputField(Platform::InputField::LineType::SingleLine, limit).Bind(field)
               .OnValueChanged(&F::ValueChanged)
               .Children(Node("Text").Stretch({W.margin, W.margin, 0, 0}).Text("").FontSize(W.smallFont)
                                       .Color(W.inputText).Align(TextAnchor::MiddleLeft).Hits(false)
                                       .Part(Toolkit::Role::InputText),
                                   Node("Emoji").Rect().Active(false).Text("").Bind(emoji));
}

// Minus, the value, plus.
Node FormStepper(void (F::*minus)(), void (F::*plus)(), Platform::Ref<Platform::Text> F::*label) {
    // The label is inset by a button's width on each side, leaving 700 - 2 * 70 = 560 for the
    // value between the buttons. As in ValueGroup, swapped handlers would compile and reverse the
    // buttons.
    return Node("Value").Anchor(Anchor::Left).At({W.formValueX, 0}).Size({W.formValueWidth, W.stepSize}).Children(
        Node("Minus").Anchor(Anchor::Left).Size({W.stepSize, W.stepSize}).Image(W.step).Button().OnClick(minus)
            .Children(Label("Label", "-", W.font, W.text).Stretch()),
        Node("Label").Stretch({W.stepSize, W.stepSize, 0, 0}).Text("").FontSize(W.font).Color(W.text)
            .Align(TextAnchor::MiddleCenter).Hits(false).Bind(label),
        Node("Plus").Anchor(Anchor::Right).Size({W.stepSize, W.stepSize}).Image(W.step).Button().OnClick(plus)
            .Children(Label("Label", "+", W.font, W.text).Stretch()));
}

// Create and Save are both built at x 0 and would lie on top of each other. Save starts inactive,
// and whatever shows one of them has to hide the other; the bound members are there for that.
Node FormButton(std::string name, float x, Color colour, std::string_view label, void (F::*press)(),
                Platform::Ref<Platform::GameObject> F::*member) {
    return Node(std::move(name)).Anchor(Anchor::Bottom).At({x, 40}).Size({W.buttonWidth, W.buttonHeight}).Image(colour)
               .Button().OnClick(press).Bind(member).Children(Label("Label", label, W.font, W.text).Stretch());
}

using E = ClanIconSelectionEntry;

// A badge: the mask (the node's own image) under the background, the border and the icon.
Node Badge(std::string name, float size, float inset, Platform::Ref<Platform::Image> F::*mask,
           Platform::Ref<Platform::Image> F::*background, Platform::Ref<Platform::Image> F::*border,
           Platform::Ref<Platform::Image> F::*icon) {
    // Children are drawn in order, so the icon has to come last to stay on top. The four images
    // share one type, and the compiler won't notice if they are passed in the wrong order.
    // Position and anchor are left to the caller, since the form and the editor place their badges
    // differently.
    return Node(std::move(name)).Size({size, size}).Image(W.badgeBack).Hits(false).Bind(mask).Children(
        Node("Background").Stretch().Image(W.badgeBack).Hits(false).Bind(background),
        Node("Border").Stretch().Image(W.badgeBorder).Hits(false).Bind(border),
        Node("Icon").Stretch({inset, inset, inset, inset}).Image(W.badgeIcon).Hits(false).Bind(icon));
}

// A tile of one badge part; its press sets the part on the form.
Node BadgeTile(std::string name, void (E::*press)()) {
    // The preferred size is what counts in a tile row, because the row sets its children's sizes
    // itself. The three kinds of tile share one component and differ only in the press method,
    // which decides the badge part that is set.
    return Node(std::move(name)).Size({W.tileSize, W.tileSize}).Preferred(W.tileSize, W.tileSize).Image(W.tile)
               .Button().With<E>().OnClick(press)
               .Children(Node("Picture").Stretch({W.tileInset, W.tileInset, W.tileInset, W.tileInset}).Image()
                                       .Hits(false).Bind(&E::icon));
}

// One part's line of the editor: minus, the part's selector, plus.
Node SelectorRow(std::string name, int row, std::string_view caption, void (F::*minus)(), void (F::*plus)(), Node selector) {
    // The selector comes in with only its look; its place and size are set here so that the three
    // rows line up. It is a named parameter, hence the move, which hands the node over instead of
    // copying it.
    return Node(std::move(name)).Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1})
        .At(W.selectorRowAt - static_cast<float>(row) * W.selectorRowStep).Size(W.selectorRowSize)
        .Children(Node("Caption").Anchor(Anchor::Left).At({W.formLabelX, 0}).Size({W.captionWidth, W.selectorRowHeight})
                      .Text(caption).FontSize(W.smallFont).Color(W.dim).Align(TextAnchor::MiddleLeft).Hits(false),
                  Node("Minus").Anchor(Anchor::Center).At({-W.stepGap, 0}).Size({W.stepSize, W.stepSize}).Image(W.step)
                      .Button().OnClick(minus).Children(Label("Label", "-", W.font, W.text).Stretch()),
                  std::move(selector.Anchor(Anchor::Center).Size({W.selectorSize, W.selectorSize})),
                  Node("Plus").Anchor(Anchor::Center).At({W.stepGap, 0}).Size({W.stepSize, W.stepSize}).Image(W.step)
                      .Button().OnClick(plus).Children(Label("Label", "+", W.font, W.text).Stretch()));
}

// The row the form makes one part's tiles in.
Node TileRow(std::string name, int row, Platform::Ref<Platform::RectTransform> F::*member) {
    // Built empty: the form fills it with copies of the tile template for this part. The row sizes
    // tiles to their preferred size and doesn't stretch them, so a few tiles stay square and
    // centred.
    return Node(std::move(name)).Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1})
               .At(W.tileRowAt - static_cast<float>(row) * W.tileRowStep).Size(W.tileRowSize)
               .Row(W.tileSpacing).ChildAlign(TextAnchor::MiddleCenter).ControlChildSize(true, true)
               .ExpandChildren(false, false).Bind(member);
}

Node EditorButton(std::string name, float x, Color colour, std::string_view label, void (F::*press)()) {
    return Node(std::move(name)).Anchor(Anchor::Bottom).At({x, W.editorButtonY})
               .Size({W.editorButtonWidth, W.editorButtonHeight}).Image(colour).Button().OnClick(press)
               .Children(Label("Label", label, W.font, W.text).Stretch());
}

// The badge editor over the form: the preview of the whole badge, a selector per part with its
// steps, the tiles and the random, done and close buttons.
Node BadgeEditor(const BrowseClansLayout& l) {
    // Starts inactive, and the back action closes it the same way as its Close button. The dim
    // layer comes before the container, so it is drawn behind it and over the form. A border
    // choice has two images, the mask and the border on top of it, which is why that selector has
    // a child while the others are single images.
    return Node("IconSelection").Stretch({0, 0, l.headerHeight, l.footerHeight}).Active(false)
               .ClosesOnBack(&F::DisableIconSelection).Bind(&F::iconSelectionUI).Children(
        Node("Dim").Stretch().Image(W.editorDim).Bind(&F::iconSelectionFade),
        Node("Container").Anchor(Anchor::Center).Size(W.editorSize).Image(W.editor).Bind(&F::iconSelectionContainer).Children(
            Node("Title").Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size(W.editorTitleSize).Text("Badge").FontSize(W.tabFont)
                .Color(W.text).Align(TextAnchor::MiddleCenter).Hits(false),
            Badge("Preview", W.previewSize, W.previewInset, &F::clanMaskPreview, &F::clanBackgroundPreview,
                            &F::clanBorderPreview, &F::clanIconPreivew)
                .Anchor(Anchor::Top).At(W.previewAt),
            SelectorRow("Icon", 0, "Icon", &F::DecrementIconSelection, &F::IncrementIconSelection,
                        Node("Selector").Image(W.badgeIcon).Hits(false).Bind(&F::clanIconSelector)),
            SelectorRow("Border", 1, "Border", &F::DecrementBorderSelection, &F::IncrementBorderSelection,
                        Node("Selector").Image(W.badgeBack).Hits(false).Bind(&F::clanMaskSelector)
                            .Children(Node("Border").Stretch().Image(W.badgeBorder).Hits(false)
                                                    .Bind(&F::clanBorderSelector))),
            SelectorRow("Background", 2, "Background", &F::DecrementBackgroundSelection, &F::IncrementBackgroundSelection,
                        Node("Selector").Image(W.badgeBack).Hits(false).Bind(&F::clanBackgroundSelector)),
            TileRow("IconTiles", 0, &F::iconTiles),
            TileRow("BorderTiles", 1, &F::borderTiles),
            TileRow("BackgroundTiles", 2, &F::backgroundTiles),
            EditorButton("Random", -W.editorButtonStep, W.more, "Random", &F::RandomizeClanIcon),
            EditorButton("Done", 0, W.create, "Done", &F::ClanIconSubmit),
            EditorButton("Close", W.editorButtonStep, W.close, "Close", &F::DisableIconSelection)));
}

}  // namespace

// The lowest line, the cost, ends 990 + 110 = 1100 below the form's top, and the buttons take the
// last 150 of its height. The form must therefore be at least 1250 high, so the header and footer
// together may take up to 1920 - 128 - 1250 = 542 before they overlap.
Platform::Prefab ClanCreationTemplate(std::string name, const BrowseClansLayout& l) {
    // The root holds no image: over the browser's tab strip its presses reach the tabs. It covers
    // the canvas, so the page's top is the canvas's and the page fits down to the footer's buttons.
    const float pageTop = l.headerHeight + W.formTop;
    // The form is anchored to the canvas's top and its height is what remains of 1920. With a
    // header of 200 and a footer of 150, pageTop is 328 and the height 1920 - 328 - 150 = 1442.
    // The editor comes last among the children, so it opens on top of the form.
    return Toolkit::PrefabOf(
        Node(std::move(name)).Stretch().With<F>()
            .Configure<F>([l](F& form) {
                // The layout is captured by value, since the caller's object may be gone by the
                // time the prefab is instantiated.
                form.resizeCanvasToScreen = true;
                // Width over height of the footer's button strip: a footer of 216 gives 1080 / 216
                // = 5. The footer height must not be 0.
                form.footerButtonsAspectRatio = W.referenceWidth / l.footerHeight;
                // The tiles are passed as prefabs rather than placed in the tree, because their
                // number depends on the badge parts the form offers.
                form.iconTileTemplate = Toolkit::PrefabOf(BadgeTile("IconTile", &E::OnPress));
                form.borderTileTemplate = Toolkit::PrefabOf(BadgeTile("BorderTile", &E::OnPressBorder));
                form.backgroundTileTemplate = Toolkit::PrefabOf(BadgeTile("BackgroundTile", &E::OnPressBackground));
            })
            .Children(
                Node("Darkened").Stretch({0, 0, l.headerHeight, l.footerHeight}).Image(W.darkened).Active(false)
                    .Bind(&F::darkenedPanel).Bind(&F::contentFade),
                Node("Content").Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).At({0, -pageTop})
                    .Size({0, W.referenceHeight - pageTop - l.footerHeight}).Image(W.form).Bind(&F::contentRoot)
                    .Bind(&F::pageContainer).Children(
                    Node("Title").Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size(W.formLineSize).Text("").FontSize(W.tabFont)
                        .Color(W.text).Align(TextAnchor::MiddleCenter).Hits(false).Bind(&F::titleLabel),
                    Node("Close").Anchor(Anchor::TopRight).At({-W.margin, -W.margin}).Size({W.closeSize, W.closeSize})
                        .Image(W.close).Button().OnClick(&F::Hide).Active(false).Bind(&F::closeButton)
                        .Children(Label("Label", "X", W.font, W.text).Stretch()),
                    FormLine("Name", 0, "Name").Bind(&F::nameField)
                        .Children(FormInput("Input", 20, &F::nameInput, &F::nameEmojiText, W.formLine)),
                    FormLine("Description", 1, "Description", W.descriptionLineSize)
                        .Children(FormInput("Input", 100, &F::descriptionInput, &F::descriptionEmojiText, W.descriptionHeight)),
                    FormLine("Badge", 2.5f, "Badge", W.badgeLineSize).Children(
                        Badge("Art", W.badgeSize, W.badgeInset, &F::clanMask, &F::clanBackground, &F::clanBorder,
                                        &F::clanIcon)
                            .Anchor(Anchor::Left).At({W.formValueX, 0}),
                        Node("Edit").Anchor(Anchor::Left).At({W.editX, 0}).Size({W.editWidth, W.stepSize}).Image(W.choice)
                            .Button().OnClick(&F::ShowIconSelection).Children(Label("Label", "Change", W.smallFont, W.text).Stretch())),
                    FormLine("Location", 4, "Location").Children(
                        Node("Choose").Anchor(Anchor::Left).At({W.formValueX, 0}).Size({W.formValueWidth, W.stepSize})
                            .Image(W.choice).Button().OnClick(&F::OnLocationPress)
                            .Children(Label("Label", "", W.smallFont, W.text).Stretch().Bind(&F::locationLabel))),
                    FormLine("Recruitment", 5, "Recruitment")
                        .Children(FormStepper(&F::OnRecruitmentDecrementPress, &F::OnRecruitmentIncrememntPress,
                                              &F::recruitmentLabel)),
                    FormLine("Tier", 6, "Required tier")
                        .Children(FormStepper(&F::OnTierDecrementPress, &F::OnTierIncrememntPress, &F::tierLabel)),
                    FormLine("AutoKick", 7, "Inactive days")
                        .Children(FormStepper(&F::OnAutokickDecrementPress, &F::OnAutokickIncrememntPress, &F::autoKickLabel)),
                    FormLine("Cost", 8, "Cost").Children(
                        Node("Gold").Anchor(Anchor::Left).At({W.formValueX, 0}).Size({W.formValueWidth, W.stepSize}).Text("")
                            .FontSize(W.font).Color(W.edge).Align(TextAnchor::MiddleLeft).Hits(false).Bind(&F::costLabel)),
                    FormButton("Create", 0, W.create, "Create", &F::CreateClan, &F::createButton),
                    FormButton("Save", 0, W.create, "Save", &F::OnSavePress, &F::saveButton).Active(false)),
                BadgeEditor(l)));
}

Platform::Prefab ListSelectionTemplate(const BrowseClansLayout& l) {
    using L = ListSelectionUI;
    // Built once and then captured by value, so the picker owns a prefab it can copy for each
    // entry. Nothing is listed until the picker fills the container.
    const Platform::Prefab entry = Toolkit::PrefabOf(SelectionEntry());
    // The content grows with its entries, which is what gives the scroll area its range. The
    // entries' area is 1500 - 120 - 16 = 1364 high: 13 entries take 13 * 90 + 12 * 8 + 24 = 1290
    // and fit, while a 14th makes it 1388 and the list scrolls. The dimmer is the root's own image
    // and covers the page between header and footer.
    return Toolkit::PrefabOf(
        Node("ListSelectionUI").Stretch({0, 0, l.headerHeight, l.footerHeight}).Image(W.dimmer).With<L>()
            .Configure<L>([entry](L& picker) { picker.entryTemplate = entry; })
            .Children(Node("Panel").Anchor(Anchor::Center).Size(W.popupSize).Image(W.popup).Children(
                Node("Header").Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size(W.headerSize).Text("").FontSize(W.tabFont)
                    .Color(W.text).Align(TextAnchor::MiddleCenter).Hits(false).Bind(&L::headerLabel),
                Node("Entries").Stretch({W.margin, W.margin, W.headerHeight, W.margin}).Image(W.list)
                    .ScrollArea(false, true, Platform::ScrollRect::MovementType::Clamped)
                    .Children(Node("Viewport").Stretch().Pivot({0, 1}).Image(Color{0, 0, 0, 0}).Mask()
                                  .Part(Toolkit::Role::Viewport)
                                  .Children(Node("Content").Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size({0, 0})
                                                .Column(W.entrySpacing, {W.entryPadding, W.entryPadding, W.entryPadding,
                                                                         W.entryPadding})
                                                .ControlChildSize(true, true).ExpandChildren(true, false)
                                                .FitContent(Platform::ContentSizeFitter::FitMode::Unconstrained,
                                                            Platform::ContentSizeFitter::FitMode::PreferredSize)
                                                .Part(Toolkit::Role::Content).Bind(&L::entryContainer))))));
}

Platform::Prefab BrowseClansTemplate(const BrowseClansLayout& l) {
    // The hub and creation tabs share the right-hand place, and the home and browse tabs the left,
    // so one of each pair has to be hidden. Hub and home use the same handler, and the browse tab
    // has none, being the page already open. The panel leaves the header and footer free, so the
    // offsets under it count from the header's lower side.
    return Toolkit::PrefabOf(
        Node("BrowseClansUI").Stretch({0, 0, l.headerHeight, l.footerHeight}).Image(W.panel).With<B>()
            .Configure<B>([](B& browser) {
                // The browser switches between the blue and the green pair for the images in its
                // dark and light lists. Until it does, they show the colours given in this tree.
                browser.blueDarkBackground = W.blueDark;
                browser.blueLightBackground = W.blueLight;
                browser.greenDarkBackground = W.greenDark;
                browser.greenLightBackground = W.greenLight;
                // The glow colours are a plain array in the table, hence the copy by range into
                // the vector. The order is the tab index's, the same as in the rect and glow
                // lists.
                browser.tabGlowColors.assign(std::begin(W.glow), std::end(W.glow));
                browser.defaultEntryHeight = W.defaultEntryHeight;
            })
            .Children(
                // Tab indices: 0 hub, 1 home, 2 creation, 3 browse (the rect and glow lists' order).
                Tab("HubTab", W.tabX, "Clan", &B::hubTab).OnClick(&B::OnHomeTabPress),
                Tab("HomeTab", -W.tabX, "Find a clan", &B::homeTab).OnClick(&B::OnHomeTabPress),
                Tab("CreationTab", W.tabX, "Create", &B::creationTab).OnClick(&B::OnCreateTabPress),
                Tab("BrowseTab", -W.tabX, "Browse", &B::browseTab),
                Edge("RightTopEdge", {0.5f, 1}, {1, 1}, &B::rightTopEdge),
                Edge("CreationLeftTopEdge", {0, 1}, {0.5f, 1}, &B::creationLeftTopEdge),
                Edge("BrowseLeftTopEdge", {0, 1}, {0.5f, 1}, &B::browseLeftTopEdge),
                Node("ClanPrompt").Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).At(W.promptAt).Size(W.promptSize)
                    .Text("Join a clan, or create your own").FontSize(W.smallFont).Color(W.dim)
                    .Align(TextAnchor::MiddleCenter).Hits(false).Bind(&B::clanPrompt),
                Node("SearchBar").Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).At(W.searchAt).Size(W.searchBarSize)
                    .Children(Node("Input").Stretch({W.margin, W.searchWidth + 2 * W.margin, W.margin, W.margin}).Image(W.input)
                                  .InputField(Platform::InputField::LineType::SingleLine, W.searchLimit)
                                  .Bind(&B::clanSearchInput).OnValueChanged(&B::ValueChanged)
                                  .Children(Node("Text").Stretch({W.margin, W.margin, 0, 0}).Text("").FontSize(W.font)
                                                .Color(W.inputText).Align(TextAnchor::MiddleLeft).Hits(false)
                                                .Part(Toolkit::Role::InputText),
                                            Node("Emoji").Rect().Active(false).Text("").Bind(&B::emojiText)),
                              Node("Search").Anchor(Anchor::Right).At({-W.margin, 0}).Size({W.searchWidth, W.searchHeight - 2 * W.margin})
                                  .Image(W.search).Button().OnClick(&B::OnSearchPress)
                                  .Children(Label("Label", "Search", W.font, W.text).Stretch())),
                ResultList()));
}

}  // namespace Quarrystone::Drovn::Game
