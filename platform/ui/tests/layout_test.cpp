// Rect transforms, root canvases and layout groups against hand-computed rectangles.

#include "platform/ui/tests/support/ui_fixture.h"

#include <cmath>
#include <functional>

namespace Quarrystone::Platform {
namespace {

// A child's box from its parent's top-left corner: left, top (downwards), width, height.
struct LayoutBox {
    // Top grows downwards while the transforms' y grows upwards, so LayoutBoxOf turns the vertical
    // axis round.
    float left, top, width, height;
};

// Both rectangles are measured from their own pivots, and the local position is the child's pivot
// seen from the parent's. For a 1060 × 1880 child centred in a 1080 × 1920 parent, left is 0 - 530
// + 540 = 10 and top is -960 + 1920 - (0 - 940 + 1880) = 20. Scale and rotation are not taken into
// account.
LayoutBox LayoutBoxOf(const RectTransform& child) {
    const Rect parent = child.parentRect();
    const Rect own = child.rect();
    const glm::vec3 p = child.transform().localPosition();
    return {p.x + own.x - parent.x, parent.y + parent.height - (p.y + own.y + own.height), own.width, own.height};
}

// The checks are EXPECTs, so one wrong side does not hide the others; the text passed in names the
// case in each message.
void ExpectLayoutBox(const RectTransform& r, LayoutBox expected, const std::string& what) {
    const LayoutBox b = LayoutBoxOf(r);
    EXPECT_NEAR(b.left, expected.left, 1e-3) << what;
    EXPECT_NEAR(b.top, expected.top, 1e-3) << what;
    EXPECT_NEAR(b.width, expected.width, 1e-3) << what;
    EXPECT_NEAR(b.height, expected.height, 1e-3) << what;
}

using Layouts = Testing::UiTest;

TEST_F(Layouts, RootCanvasesCoverTheScreenAtTheirScale) {
    RectTransform& root = *canvasObject->Find<RectTransform>();
    // Without a scaler one canvas unit is one pixel, so the root is as large as the 1080 × 1920
    // screen and its centre pivot lies at (540, 960).
    EXPECT_EQ(root.sizeDelta(), glm::vec2(1080, 1920));
    EXPECT_EQ(root.transform().localPosition(), glm::vec3(540, 960, 0));

    CanvasScaler& scaler = canvasObject->Add<CanvasScaler>();
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {1080, 1920};
    struct Case {
        glm::vec2 screen;
        float match, scale;
    };
    // Match 0 follows the width, 1 the height, and 0.5 takes the geometric mean. On 1080 × 2340
    // the ratios to the reference are 1 and 1.21875, which gives scales of 1, 1.21875 and about
    // 1.104.
    const Case cases[] = {
        {{1080, 1920}, 0, 1},      {{540, 960}, 0.5f, 0.5f},  {{1080, 2340}, 0, 1},
        {{1080, 2340}, 1, 2340.0f / 1920}, {{1080, 2340}, 0.5f, std::sqrt(2340.0f / 1920)}, {{2160, 1920}, 0, 2},
    };
    for (const auto& c : cases) {
        // The third to fifth cases share one screen and differ in the match alone, so a new match
        // has to take effect even when SetScreen is given the size it already has.
        scaler.matchWidthOrHeight = c.match;
        ui.SetScreen(c.screen);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5) << c.screen.x << "x" << c.screen.y << " match " << c.match;
        // The root is measured in canvas units: a 540 × 960 screen at scale 0.5 still gives a root
        // of 1080 × 1920.
        EXPECT_NEAR(root.sizeDelta().x, c.screen.x / c.scale, 1e-2);
        EXPECT_NEAR(root.sizeDelta().y, c.screen.y / c.scale, 1e-2);
        // A child at the canvas's centre is at the screen's centre.
        EXPECT_EQ(root.LocalToScreen({0, 0}), c.screen / 2.0f);
    }
}

TEST_F(Layouts, AnchorsPivotsAndOffsets) {
    GameObject& panel = canvasObject->AddChild("Panel");
    RectTransform& r = RectOf(panel);
    r.SetAnchors({0, 0}, {1, 1});
    // With the anchors on opposite corners the size delta is added to the parent's size: 1080 - 20
    // = 1060 and 1920 - 40 = 1880. Position zero then splits the margins evenly, 10 at each side
    // and 20 above and below.
    r.SetSizeDelta({-20, -40});
    r.SetAnchoredPosition({0, 0});
    EXPECT_EQ(r.rect(), (Rect{-530, -940, 1060, 1880}));
    ExpectLayoutBox(r, {10, 20, 1060, 1880}, "stretched with margins");

    // The minimum offset is taken from the lower-left anchor and the maximum from the upper-right
    // one. The box so starts 10 from the left and 40 from the top, with a width of 1080 - 10 - 30
    // = 1040 and a height of 1920 - 20 - 40 = 1860.
    r.SetOffsetMin({10, 20});
    r.SetOffsetMax({-30, -40});
    ExpectLayoutBox(r, {10, 40, 1040, 1860}, "offsets");
    EXPECT_EQ(r.offsetMin(), glm::vec2(10, 20));
    EXPECT_EQ(r.offsetMax(), glm::vec2(-30, -40));

    // The call also moves both horizontal anchors to the chosen edge. The rectangle was stretched
    // until now, so a maximum anchor left at 1 would show here.
    r.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 15, 100);
    EXPECT_EQ(r.anchorMin().x, 0);
    EXPECT_EQ(r.anchorMax().x, 0);
    EXPECT_NEAR(LayoutBoxOf(r).left, 15, 1e-4);
    EXPECT_NEAR(LayoutBoxOf(r).width, 100, 1e-4);
    r.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 5, 50);
    EXPECT_NEAR(LayoutBoxOf(r).top, 5, 1e-4);
    EXPECT_NEAR(LayoutBoxOf(r).height, 50, 1e-4);

    // A pivot change keeps the anchored position: the rectangle moves round its pivot.
    r.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    r.SetSizeDelta({200, 100});
    r.SetAnchoredPosition({0, 0});
    // The anchor point is the parent's centre, (540, 960). With the lower-left corner placed on
    // it, the box's left is 540 and its top is 960 - 100 = 860.
    r.SetPivot({0, 0});
    ExpectLayoutBox(r, {540, 860, 200, 100}, "pivot at the lower left");
    // Only the named axis may change, so the height stays 100.
    r.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
    EXPECT_EQ(r.size(), glm::vec2(300, 100));
}

TEST_F(Layouts, ChildrenKeepTheirAnchoredPlacesWhenTheParentChanges) {
    GameObject& panel = Element(*canvasObject, "Panel", {540, 960}, {400, 400}, false);
    GameObject& corner = panel.AddChild("Corner");
    RectTransform& c = RectOf(corner);
    c.SetAnchors({1, 1}, {1, 1});
    c.SetSizeDelta({20, 20});
    c.SetAnchoredPosition({-50, -50});
    GameObject& fill = panel.AddChild("Fill");
    RectTransform& f = RectOf(fill);
    f.Stretch();
    RectTransform& p = *panel.Find<RectTransform>();
    // The panel's upper-right corner is at (540 + 200, 960 + 200) = (740, 1160), and the child's
    // centre lies 50 inside it on both axes.
    EXPECT_EQ(c.LocalToScreen({0, 0}), glm::vec2(690, 1110));
    // Resizing about the centre puts that corner at (540 + 300, 960 + 100) = (840, 1060). The
    // child keeps its distance of 50 from it, and the stretched child takes the new size.
    p.SetSizeDelta({600, 200});
    EXPECT_EQ(c.anchoredPosition(), glm::vec2(-50, -50));
    EXPECT_EQ(c.LocalToScreen({0, 0}), glm::vec2(790, 1010));
    EXPECT_EQ(f.size(), glm::vec2(600, 200));
    p.SetPivot({0, 0});   // the panel moves; its children go with it
    // The panel's lower-left corner now sits at (540, 960), so its upper-right one is at (1140,
    // 1160), less 50 on each axis.
    EXPECT_EQ(c.LocalToScreen({0, 0}), glm::vec2(1090, 1110));
    // A plain transform move is read back as the anchored position.
    corner.transform().SetLocalPosition({0, 0, 0});
    // Local zero is the panel's pivot, now its lower-left corner, while the anchor is the
    // upper-right corner 600 × 200 away.
    EXPECT_EQ(c.anchoredPosition(), glm::vec2(-600, -200));   // from the panel's upper-right corner
}

TEST_F(Layouts, AnElementTurnedEdgeOnTakesNoHits) {
    GameObject& card = Element(*canvasObject, "Card", {500, 500}, {100, 100});
    // The hit before the turn shows that the card can be found at this point, so the empty result
    // below comes from the scale.
    EXPECT_EQ(ui.Raycast({500, 500}).size(), 1u);
    // A zero x scale flattens the card to a line. No inverse maps a screen point back onto it, so
    // ScreenToLocal must give no result instead of dividing by zero.
    card.transform().SetLocalScale({0, 1, 1});   // half-way through a flip
    EXPECT_FALSE(card.Find<RectTransform>()->ScreenToLocal({500, 500}));
    EXPECT_TRUE(ui.Raycast({500, 500}).empty());
}

class Groups : public Testing::UiTest {
protected:
    // A group element 500 × 100 at the canvas's centre with three children of given preferred sizes.
    template <class Group>
    Group& Make(glm::vec2 size, int children) {
        GameObject& o = Element(*canvasObject, "Group", {540, 960}, size, false);
        Group& g = o.Add<Group>();
        for (int i = 0; i < children; ++i) {
            GameObject& child = o.AddChild("Child" + std::to_string(i));
            RectOf(child).SetSizeDelta({50, 50});
            // kids[i] and elements[i] belong to the same child. The index is the order of creation
            // and does not follow later changes of the sibling order.
            kids.push_back(child.Find<RectTransform>());
            elements.push_back(&child.Add<LayoutElement>());
        }
        return g;
    }
    // These pointers own nothing; the objects belong to the tree, so a test that destroys a child
    // must not use its entries afterwards.
    std::vector<RectTransform*> kids;
    std::vector<LayoutElement*> elements;
};

// The frame's layout pass and draw list keep their walk of the tree between frames: each change of
// the tree's structure shows in the next frame as it would in a fresh walk.
TEST_F(Groups, TheFramesSeeEveryChangeOfTheTreeTheyWalk) {
    auto& g = Make<HorizontalLayoutGroup>({500, 100}, 3);
    g.childControlWidth = g.childControlHeight = true;
    g.childForceExpandWidth = false;
    for (LayoutElement* e : elements) e->preferredWidth = 100;
    GameObject& group = g.object();
    // Compares addresses, so an object with the same name or place does not count as drawn.
    const auto drawn = [&](const GameObject& o) {
        for (const UiDrawItem& item : ui.FrameDrawList())
            if (&item.graphic->object() == &o) return true;
        return false;
    };
    const auto left = [&](size_t kid) { return LayoutBoxOf(*kids[kid]).left; };
    eng.Step(2);
    // Two children of 100 stand before the third, with no spacing or padding set.
    EXPECT_NEAR(left(2), 200, 1e-3);
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<bool()> seen;
    };
    // Filled in by the case that adds a child. After the object is destroyed the last check asks
    // for an empty draw list, so the pointer is not followed again.
    GameObject* added = nullptr;
    // The cases run in order on one tree, each starting from what the last one left. After the
    // third, the row's order is kids 2, 0, 1.
    const Case cases[] = {
        {"a child switched off leaves the row", [&] { kids[1]->object().SetActive(false); }, [&] { return std::abs(left(2) - 100) < 1e-3f; }},
        {"switched on again it comes back", [&] { kids[1]->object().SetActive(true); }, [&] { return std::abs(left(2) - 200) < 1e-3f; }},
        {"a child moved first takes the first place", [&] { kids[2]->transform().SetSiblingIndex(0); },
         [&] { return std::abs(left(2)) < 1e-3f && std::abs(left(0) - 100) < 1e-3f; }},
        {"the group disabled lays out nothing more",
         [&] {
             g.SetEnabled(false);
             // A group still at work would set the width back to 100, so a width that stays at 7
             // shows that the disabled group was left out.
             kids[0]->SetSizeDelta({7, 7});
         },
         [&] { return std::abs(kids[0]->rect().width - 7) < 1e-3f; }},
        {"enabled again it lays out", [&] { g.SetEnabled(true); }, [&] { return std::abs(kids[0]->rect().width - 100) < 1e-3f; }},
        {"a child added is drawn and laid out",
         [&] {
             // This element is created with an image, which the next cases switch off and on. It
             // comes fourth in the row, after three widths of 100, so its left is 300.
             added = &Element(group, "Added", {0, 0}, {50, 50});
             added->Add<LayoutElement>().preferredWidth = 100;
         },
         [&] { return drawn(*added) && std::abs(LayoutBoxOf(RectOf(*added)).left - 300) < 1e-3f; }},
        {"its image disabled is no longer drawn", [&] { added->Find<Image>()->SetEnabled(false); }, [&] { return !drawn(*added); }},
        {"its image enabled again is drawn", [&] { added->Find<Image>()->SetEnabled(true); }, [&] { return drawn(*added); }},
        {"destroyed it is drawn no more", [&] { eng.engine().Destroy(*added); }, [&] { return ui.FrameDrawList().empty(); }},
    };
    // Two frames each: a destruction is carried out at the end of the frame that asks for it.
    for (const Case& c : cases) {
        c.change();
        eng.Step(2);
        EXPECT_TRUE(c.seen()) << c.what;
    }
}

// What an element finds above and beside it (its canvas, its root's order, its parent's rectangle,
// a group's children and what sizes them, a text's mesh modifiers) is kept between frames: each
// change of the structure shows at once as a fresh look would find it.
class Shifter : public Component, public IMeshModifier {
public:
    // Every vertex moves by one unit. The test asks only whether the text has a modifier; the
    // shift itself is not measured.
    void ModifyMesh(std::vector<UiVertex>& triangles) override {
        for (UiVertex& v : triangles) v.position.x += 1.0f;
    }
};

TEST_F(Groups, WhatElementsFindAboveAndBesideFollowsTheStructure) {
    auto& g = Make<HorizontalLayoutGroup>({500, 100}, 2);
    g.childControlWidth = g.childControlHeight = true;
    g.childForceExpandWidth = false;
    for (LayoutElement* e : elements) e->preferredWidth = 100;
    GameObject& group = g.object();
    GameObject& nested = Element(*canvasObject, "Nested", {540, 500}, {300, 300}, false);
    GameObject& label = Element(*canvasObject, "Label", {540, 1500}, {300, 100}, false);
    Text& text = label.Add<Text>();
    text.SetText("words");
    RectTransform& kid = *kids[1];
    // Gives the order of the object's first item in the draw list, or -100 if it has none, a value
    // that matches neither of the orders expected below.
    const auto orderOf = [&](const GameObject& o) {
        for (const UiDrawItem& item : ui.DrawList())
            if (&item.graphic->object() == &o) return item.sortingOrder;
        return -100;
    };
    eng.Step(2);
    // An ASSERT, because the later cases compare with this canvas and would say little if the
    // start were wrong.
    ASSERT_EQ(kid.canvas(), canvas);
    EXPECT_NEAR(LayoutBoxOf(kid).width, 100, 1e-3);
    // Asking before the modifier exists makes the last case meaningful: an answer of no that was
    // kept from here must be renewed.
    EXPECT_FALSE(text.HasMeshModifiers());
    Canvas* inner = nullptr;
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<bool()> seen;
    };
    const Case cases[] = {
        {"a canvas added above an element is its canvas", [&] { inner = &nested.Add<Canvas>(); },
         [&] { return nested.Find<RectTransform>()->canvas() == inner && !inner->IsRoot() && &inner->rootCanvas() == canvas; }},
        {"an element moved under it is drawn on it, by the root's order",
         [&] {
             // The root gets an order of its own, so that the label's 3 can be told from a
             // default. The nested canvas does not override sorting yet and has to pass the root's
             // order on.
             canvas->sortingOrder = 3;
             label.transform().SetParent(&nested.transform(), false);
         },
         [&] { return label.Find<RectTransform>()->canvas() == inner && orderOf(label) == 3; }},
        {"the nested canvas overriding sorts by its own", [&] {
             // The root stays at 3, so 7 can come only from the nested canvas.
             inner->overrideSorting = true;
             inner->sortingOrder = 7;
         },
         [&] { return orderOf(label) == 7 && inner->EffectiveSortingOrder() == 7; }},
        {"the nested canvas disabled leaves its elements on the root", [&] { inner->SetEnabled(false); },
         [&] { return label.Find<RectTransform>()->canvas() == canvas; }},
        {"a child moved out of the group keeps its own size and the parent's rectangle",
         [&] {
             // The case before disabled the nested canvas; it is switched on again before the
             // child moves under it.
             inner->SetEnabled(true);
             kid.transform().SetParent(&nested.transform(), false);
             // The new parent has no layout group, so nothing may put this width back to the 100
             // the old group gave.
             kid.SetSizeDelta({40, 40});
         },
         [&] { return kid.parentRectTransform() == nested.Find<RectTransform>() && std::abs(kid.rect().width - 40) < 1e-3f; }},
        {"moved back it is laid out again",
         [&] { kid.transform().SetParent(&group.transform(), false); },
         [&] { return kid.parentRectTransform() == group.Find<RectTransform>() && std::abs(kid.rect().width - 100) < 1e-3f; }},
        {"its element asking for more, it gets more", [&] { elements[1]->preferredWidth = 120; },
         [&] { return std::abs(kid.rect().width - 120) < 1e-3f; }},
        {"its element switched off, it asks for nothing", [&] { elements[1]->SetEnabled(false); },
         [&] { return std::abs(kid.rect().width) < 1e-3f; }},
        {"a text given a child: the group measures the text",
         [&] {
             // The size set by hand is 10 wide. A wider result therefore means that the group
             // measured the text, which has no LayoutElement to speak for it.
             GameObject& words = group.AddChild("Words");
             RectOf(words).SetSizeDelta({10, 10});
             words.Add<Text>().SetText("many words here");
         },
         [&] {
             // The group's third child: the two made at the start come first, the second having
             // been moved back before this one was added.
             const RectTransform& words = *group.transform().Child(2).object().Find<RectTransform>();
             return words.rect().width > 10.0f;
         }},
        {"a mesh modifier added to a text changes its mesh", [&] { label.Add<Shifter>(); }, [&] { return text.HasMeshModifiers(); }},
    };
    for (const Case& c : cases) {
        c.change();
        eng.Step(2);
        EXPECT_TRUE(c.seen()) << c.what;
    }
}

TEST_F(Groups, HorizontalRowsAgainstHandComputedBoxes) {
    auto& g = Make<HorizontalLayoutGroup>({500, 100}, 3);
    // The order is left, right, top, bottom. Of the group's height of 100, 5 above and 5 below
    // leave 90 for each child whose height the row controls.
    g.padding = {10, 20, 5, 5};
    g.spacing = 10;
    g.childControlWidth = g.childControlHeight = true;
    g.childForceExpandWidth = false;
    const float preferred[] = {100, 50, 80};
    // The widths add up to 230; with 20 of spacing and 30 of padding the row needs 280 of its 500.
    // Centring puts half the surplus of 220 on the left, so the first child moves from 10 to 120.
    for (int i = 0; i < 3; ++i) elements[static_cast<size_t>(i)]->preferredWidth = preferred[i];
    struct Case {
        const char* name;
        std::function<void()> setUp;
        LayoutBox boxes[3];
    };
    const Case cases[] = {
        {"preferred sizes, packed left", [] {}, {{10, 5, 100, 90}, {120, 5, 50, 90}, {180, 5, 80, 90}}},
        {"centred", [&] { g.childAlignment = TextAnchor::MiddleCenter; },
         {{120, 5, 100, 90}, {230, 5, 50, 90}, {290, 5, 80, 90}}},
        {"the surplus shared by flexible sizes",
         [&] {
             g.childAlignment = TextAnchor::UpperLeft;
             // The surplus of 220 is shared 1 to 3, as 55 and 165: the widths become 50 + 55 = 105
             // and 80 + 165 = 245, while the first child, with no share, stays at 100.
             elements[1]->flexibleWidth = 1;
             elements[2]->flexibleWidth = 3;
         },
         {{10, 5, 100, 90}, {120, 5, 105, 90}, {235, 5, 245, 90}}},
        {"force expand makes every child flexible",
         [&] {
             // The shares of the case before are taken away, so that force expand alone divides
             // the surplus, 220 / 3 for each child.
             elements[1]->flexibleWidth = LayoutElement::Unset;
             elements[2]->flexibleWidth = LayoutElement::Unset;
             g.childForceExpandWidth = true;
         },
         {{10, 5, 100 + 220.0f / 3, 90}, {120 + 220.0f / 3, 5, 50 + 220.0f / 3, 90}, {180 + 440.0f / 3, 5, 80 + 220.0f / 3, 90}}},
        {"heights kept by their preferred size, aligned low",
         [&] {
             g.childForceExpandWidth = false;
             g.childForceExpandHeight = false;
             // Low alignment puts the top at 100 - 5 - 40 = 55.
             g.childAlignment = TextAnchor::LowerLeft;
             for (auto* e : elements) e->preferredHeight = 40;
         },
         {{10, 55, 100, 40}, {120, 55, 50, 40}, {180, 55, 80, 40}}},
        {"sizes not controlled: children keep theirs, centred in their cells",
         [&] {
             g.childControlWidth = g.childControlHeight = false;
             g.childAlignment = TextAnchor::MiddleCenter;
             // Earlier passes have written other sizes into the children, so each is set to 50 ×
             // 50 again before the row reads it. Vertically they centre in the 90 between the
             // paddings: 5 + (90 - 50) / 2 = 25.
             for (auto* k : kids) k->SetSizeDelta({50, 50});
         },
         // Cells of 50 each (the children's own size) packed and centred: 150 + 20 spacing + 30
         // padding leave 300 of the 500, half of it on the left.
         {{160, 25, 50, 50}, {220, 25, 50, 50}, {280, 25, 50, 50}}},
    };
    for (const auto& c : cases) {
        // Settings pile up from case to case, so their order matters. The rebuild lays the group
        // out at once, without a frame.
        c.setUp();
        ui.ForceRebuildLayout(*g.object().Find<RectTransform>());
        for (size_t i = 0; i < 3; ++i) ExpectLayoutBox(*kids[i], c.boxes[i], std::string(c.name) + " child " + std::to_string(i));
    }
}

TEST_F(Groups, ATooSmallRowGivesEachChildBetweenItsMinimumAndPreferred) {
    auto& g = Make<HorizontalLayoutGroup>({200, 100}, 3);
    g.padding = {10, 20, 0, 0};
    g.spacing = 10;
    g.childControlWidth = true;
    g.childForceExpandWidth = false;
    const float mins[] = {20, 10, 30}, preferred[] = {100, 50, 80};
    for (size_t i = 0; i < 3; ++i) {
        elements[i]->minWidth = mins[i];
        elements[i]->preferredWidth = preferred[i];
    }
    ui.ForceRebuildLayout(*g.object().Find<RectTransform>());
    // Spacing and padding take 50, so the row needs 60 + 50 = 110 at least and would like 230 + 50
    // = 280. The 200 it has lies 90 / 170, about 0.53, of the way between, and each child goes
    // that far from its minimum to its preferred width.
    const float t = (200.0f - 110) / (280 - 110);
    float left = 10;
    for (size_t i = 0; i < 3; ++i) {
        const float width = mins[i] + (preferred[i] - mins[i]) * t;
        EXPECT_NEAR(LayoutBoxOf(*kids[i]).left, left, 1e-3) << i;
        EXPECT_NEAR(LayoutBoxOf(*kids[i]).width, width, 1e-3) << i;
        left += width + 10;
    }
    // The loop has added one spacing too many after the last child; that is taken off and the
    // right padding of 20 added.
    EXPECT_NEAR(left - 10 + 20, 200, 1e-3);   // exactly fills the row
    EXPECT_NEAR(g.minSize(0), 110, 1e-4);
    EXPECT_NEAR(g.preferredSize(0), 280, 1e-4);
}

TEST_F(Groups, ColumnsSkipInactiveAndIgnoredChildrenAndNestedGroupsReportTheirSize) {
    auto& g = Make<VerticalLayoutGroup>({300, 1000}, 4);
    g.padding = {0, 0, 10, 0};
    g.spacing = 5;
    g.childControlHeight = true;
    g.childForceExpandHeight = false;
    g.childForceExpandWidth = false;
    g.childAlignment = TextAnchor::UpperRight;
    elements[0]->preferredHeight = 100;
    // Large enough that the column's preferred height and the last child's place would be far off
    // if the ignored child were counted.
    elements[1]->preferredHeight = 999;
    elements[1]->ignoreLayout = true;
    kids[2]->object().SetActive(false);
    // The last child is a row of its own whose height comes from its children.
    GameObject& row = kids[3]->object();
    auto& inner = row.Add<HorizontalLayoutGroup>();
    inner.padding = {0, 0, 4, 6};
    // The row then asks for its cells' preferred heights and not for their own 20: the taller
    // cell's 50, plus 4 above and 6 below, makes 60.
    inner.childControlHeight = true;
    inner.childForceExpandHeight = false;   // else the row would ask for the column's surplus
    for (float h : {30.0f, 50.0f}) {
        GameObject& cell = row.AddChild("Cell");
        RectOf(cell).SetSizeDelta({20, 20});
        cell.Add<LayoutElement>().preferredHeight = h;
    }
    eng.Step();   // groups lay out in the frame's render phase
    // The widths are not controlled, so each child keeps its 50 and right alignment puts its left
    // at 300 - 50 = 250.
    ExpectLayoutBox(*kids[0], {250, 10, 50, 100}, "first");
    // The top is 10 + 100 + 5 = 115. The two children passed over add neither height nor a
    // spacing.
    ExpectLayoutBox(*kids[3], {250, 115, 50, 60}, "the row, 50 + its padding of 10, right after the first");
    EXPECT_NEAR(inner.preferredSize(1), 60, 1e-4);
    EXPECT_NEAR(g.preferredSize(1), 10 + 100 + 5 + 60, 1e-4);
    EXPECT_EQ(LayoutBoxOf(*kids[1]).height, 50);   // ignored: left as it was
}


// A row that counts its passes.
class CountedRow : public HorizontalLayoutGroup {
public:
    // One call handles one axis, so a whole layout can add more than one to the count. The test
    // below compares it only with zero.
    void CalculateAlong(int axis) override {
        ++passes;
        HorizontalLayoutGroup::CalculateAlong(axis);
    }
    int passes = 0;
};

// A frame whose layouts would change nothing leaves them out; a change of anything a group or
// fitter reads lays the tree out again, to the places a fresh pass finds.
TEST_F(Groups, APassIsLeftOutOnlyWhileNothingItReadsHasChanged) {
    // A column stretched over the canvas holding a counted row of an element, a text and a rich
    // text (each sized by the row), a fitted text, and a grid of two cells.
    GameObject& column = Element(*canvasObject, "Column", {540, 960}, {0, 0}, false);
    RectTransform& columnRect = RectOf(column);
    // Ties the column to the canvas's size, so that the later change of the screen reaches the
    // groups inside it.
    columnRect.Stretch();
    auto& col = column.Add<VerticalLayoutGroup>();
    col.childControlWidth = col.childControlHeight = true;
    col.childForceExpandHeight = false;
    GameObject& rowObject = Element(column, "Row", {0, 0}, {100, 100}, false);
    auto& row = rowObject.Add<CountedRow>();
    row.childControlWidth = row.childControlHeight = true;
    row.childForceExpandWidth = row.childForceExpandHeight = false;
    GameObject& cell = Element(rowObject, "Cell", {0, 0}, {10, 10});
    auto& element = cell.Add<LayoutElement>();
    element.preferredWidth = 120;
    // A later case sets a minimum height of 90, above this preferred 40, so the cell and the row
    // must both grow.
    element.preferredHeight = 40;
    auto& label = Element(rowObject, "Label", {0, 0}, {10, 10}, false).Add<Text>();
    label.SetText("seven");
    label.fontSize = 20;
    auto& rich = Element(rowObject, "Rich", {0, 0}, {10, 10}, false).Add<RichText>();
    rich.fontSize = 20;
    rich.SetText("<b>two</b> words");
    GameObject& fittedObject = Element(*canvasObject, "Fitted", {300, 300}, {10, 10}, false);
    auto& fitted = fittedObject.Add<Text>();
    fitted.SetText("fitted");
    auto& fitter = fittedObject.Add<ContentSizeFitter>();
    // Only the width is fitted at first. The height stays at the 10 given above until a later case
    // turns the vertical fit on.
    fitter.horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    GameObject& gridObject = Element(column, "Grid", {0, 0}, {100, 100}, false);
    auto& grid = gridObject.Add<GridLayoutGroup>();
    grid.cellSize = {50, 30};
    grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraintCount = 2;
    RectTransform* cells[2] = {&RectOf(Element(gridObject, "A", {0, 0}, {5, 5})), &RectOf(Element(gridObject, "B", {0, 0}, {5, 5}))};

    // One rectangle for each kind of sizing in the tree: the row and its three children, the
    // fitted text, and the grid with its cells. A change counts as seen when it moves or resizes
    // at least one of them.
    const std::vector<const RectTransform*> watched{&RectOf(rowObject), cell.Find<RectTransform>(), label.rectTransform(),
                                                    rich.rectTransform(), fittedObject.Find<RectTransform>(), &RectOf(gridObject),
                                                    cells[0], cells[1]};
    using Boxes = std::vector<float>;
    // Four floats for each watched rectangle, in a fixed order, so two snapshots can be compared
    // as a whole. The comparison is exact, with no tolerance.
    const auto boxes = [&] {
        Boxes out;
        for (const RectTransform* r : watched) {
            const LayoutBox b = LayoutBoxOf(*r);
            out.insert(out.end(), {b.left, b.top, b.width, b.height});
        }
        return out;
    };
    // What a pass made from nothing kept (the structure's count moved) finds now.
    const auto fresh = [&] {
        // Without this the forced update could reuse what was kept between frames, and the
        // comparison would test the kept state against itself.
        StructureChanged();
        ui.ForceUpdateCanvases();
        return boxes();
    };
    // Three frames let the layouts settle before the counter is cleared; the five after that must
    // not reach the row at all.
    eng.Step(3);
    row.passes = 0;
    eng.Step(5);
    EXPECT_EQ(row.passes, 0) << "steady frames lay nothing out";

    struct Case {
        const char* what;
        std::function<void()> change;
        // Where this is true the boxes must end up equal to those before the change, since the
        // group sets the child back; elsewhere at least one number must differ.
        bool undone = false;   // the layout puts back what the change moved
    };
    // Each case keeps what the earlier ones set. Many of the changes are plain assignments with no
    // call to announce them, so the layout must notice the new values by itself.
    const Case cases[] = {
        {"the row's padding", [&] { row.padding.left = 30; }},
        {"the row's spacing", [&] { row.spacing = 12; }},
        {"the row's alignment", [&] { row.childAlignment = TextAnchor::MiddleCenter; }},
        {"the row's widening of its children", [&] { row.childForceExpandWidth = true; }},
        {"and its end", [&] { row.childForceExpandWidth = false; }},
        {"an element's preferred width", [&] { element.preferredWidth = 200; }},
        {"an element's minimum height", [&] { element.minHeight = 90; }},
        {"an element left out of the layout", [&] { element.ignoreLayout = true; }},
        {"and taken back", [&] { element.ignoreLayout = false; }},
        {"a text's words", [&] { label.SetText("seventy-seven"); }},
        {"a text's size", [&] { label.fontSize = 32; }},
        {"a rich text's words", [&] { rich.SetText("<b>two</b> words and more"); }},
        {"a fitted text's words", [&] { fitted.SetText("fitted and longer"); }},
        {"a fitter's fit", [&] { fitter.verticalFit = ContentSizeFitter::FitMode::PreferredSize; }},
        {"a grid's cells", [&] { grid.cellSize = {70, 20}; }},
        {"a grid's spacing", [&] { grid.spacing = {4, 6}; }},
        {"a grid's column count", [&] { grid.constraintCount = 1; }},
        {"a laid-out child moved by hand", [&] { cells[1]->SetAnchoredPosition({400, -400}); }, true},
        {"a laid-out child resized by hand", [&] { cell.Find<RectTransform>()->SetSizeDelta({3, 3}); }, true},
        {"the column's rectangle", [&] { columnRect.SetSizeDelta({-200, -100}); }},
        {"the screen", [&] { ui.SetScreen({1080, 1500}); }},
    };
    for (const Case& c : cases) {
        // Taken anew for each case, because the changes pile up.
        const Boxes before = boxes();
        c.change();
        eng.Step(3);
        // The snapshot comes before the fresh pass. Taken afterwards, it would show the fresh
        // pass's places and hide a change the frames had missed.
        const Boxes after = boxes();
        if (c.undone) EXPECT_EQ(after, before) << c.what << " is put back";
        else EXPECT_NE(after, before) << c.what << " changes a place or size";
        EXPECT_EQ(after, fresh()) << c.what;
        // The fresh pass runs the row too, so the counter is cleared after it and before the
        // steady frames.
        row.passes = 0;
        eng.Step(2);
        EXPECT_EQ(row.passes, 0) << "after " << c.what << ", steady frames lay nothing out again";
    }
}

}  // namespace
}  // namespace Quarrystone::Platform
