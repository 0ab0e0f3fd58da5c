// The screen builder: where a built tree's rectangles lie, what its Refs point at, the parts and
// bindings it wires before any hook runs, the faults it names, and tweens of a Ref's member.

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/backends/headless/headless_engine.h"
#include "platform/ui/ui_system.h"
#include "ui/testing/screen.h"
#include "ui/toolkit/builder.h"
#include "ui/toolkit/member_tween.h"

namespace Quarrystone::Drovn::Game::Toolkit {
namespace {

using namespace Platform;
using ScreenTesting::Backend;
using ScreenTesting::Screen;

// Checks the screen builder on a headless engine, with a fresh screen and canvas for every test. A
// test describes a tree as nested Nodes, Build turns it into objects under the canvas, and the
// outcome is read by path through the screen or through the Refs that the description bound. A
// binding goes either to a struct that Build fills and returns or to a component on the bound node
// or above it, while a part marked with a Role is handed to the control above it. The last tests
// tween bound members and advance time by hand in frames of 0.25 s.
class Builder : public ::testing::Test {
protected:
    Screen screen{Backend::Headless};   // 320 × 240
    // Taken from `screen`, so it has to stay declared after it: members are initialised in the
    // order of their declaration.
    GameObject& canvas = screen.canvas();
};

// A plain struct serves as the target of bindings: the member pointer given to Bind names the
// struct as well as the field, and Build of that struct returns it filled.
struct TitleRefs {
    Ref<Text> title;
};

// A chain of calls on a temporary is a temporary, so that a description moves its nodes without
// std::move; on a named node it stays that node.
static_assert(std::is_same_v<decltype(Node("A").At({1, 2}).Text("t").Bind(&TitleRefs::title)), Node&&>);
static_assert(std::is_same_v<decltype(Node("A").With<CanvasGroup>().Configure<CanvasGroup>({})), Node&&>);
static_assert(std::is_same_v<decltype(std::declval<Node&>().Size({1, 2}).Children(Node("B"))), Node&>);

TEST_F(Builder, ANodeChainedAsATemporaryKeepsAllItWasGiven) {
    // `row` is a Node, not a reference. The chain yields a reference to a temporary that dies at
    // the semicolon, so its content has to be moved out here.
    Node row = Node("Row").Anchor(Anchor::BottomLeft).Size({40, 20}).Children(Node("Cell").Stretch().Text("7").Bind(&TitleRefs::title));
    // `row` has a name, so handing it on as a temporary takes an explicit move; it is not used
    // again.
    TitleRefs refs = Build<TitleRefs>(canvas, Node("Screen").Stretch().Children(std::move(row)));
    ASSERT_TRUE(refs.title);
    EXPECT_EQ(refs.title->text(), "7");
}

TEST_F(Builder, ABuiltTreeLiesWhereItsAnchorsPlaceIt) {
    using Toolkit::Anchor::BottomLeft;
    // Anchor sets the pivot together with the anchors: Corner hangs by its own top right corner.
    // Cell gives its own pivot and so is placed by its centre. For Strip, whose anchors span the
    // panel's width, the size's x is added to that width: 290 − 10 = 280.
    Build(canvas, Node("Panel").Stretch({.left = 10, .right = 20, .top = 30, .bottom = 40}).Children(
                      Node("Corner").Anchor(Anchor::TopRight).At({-5, -5}).Size({50, 20}),
                      Node("Middle").Size({60, 30}),
                      Node("Strip").Anchors({0, 0}, {1, 0}).Pivot({0.5f, 0}).Size({-10, 12}),
                      Node("Cell").Anchor(BottomLeft).Pivot(Anchor::Center).At({25, 25}).Size({10, 10})));
    // No frame is stepped in this test, so the layout has to be brought up to date by hand before
    // rectangles are read.
    UiSystem::Of(screen.engine()).ForceUpdateCanvases();

    struct Case {
        // The last parts of the path are enough to find an object, here and in the other lookups:
        // "Panel/Corner" stands for the one under Canvas/Panel.
        const char* path;
        Rect expected;   // screen pixels from the bottom-left corner
    };
    // Worked for Corner: the panel's top right is (10 + 290, 40 + 170) = (300, 210); 5 px inside
    // gives (295, 205), and taking off the size of 50 × 20 leaves (245, 185). Cell's centre is (10
    // + 25, 40 + 25) = (35, 65), and half its size less gives (30, 60).
    const Case cases[] = {
        {"Canvas/Panel", {10, 40, 290, 170}},          // 320 − 10 − 20 wide, 240 − 30 − 40 high
        {"Panel/Corner", {245, 185, 50, 20}},          // its top right 5 px inside the panel's
        {"Panel/Middle", {125, 110, 60, 30}},          // centred: the defaults
        {"Panel/Strip", {15, 40, 280, 12}},            // the panel's width less 10, on its bottom edge
        {"Panel/Cell", {30, 60, 10, 10}},              // centred 25 px from the panel's corner
    };
    for (const Case& c : cases) {
        const Rect r = screen.ScreenRect(c.path);
        EXPECT_NEAR(r.x, c.expected.x, 1e-3) << c.path;
        EXPECT_NEAR(r.y, c.expected.y, 1e-3) << c.path;
        EXPECT_NEAR(r.width, c.expected.width, 1e-3) << c.path;
        EXPECT_NEAR(r.height, c.expected.height, 1e-3) << c.path;
    }
    // A node with no placement, graphic or control is a plain object.
    Build(canvas, Node("Plain"));
    EXPECT_EQ(screen.Find("Canvas/Plain").Find<RectTransform>(), nullptr);
}

// The type of a member decides what its binding picks from the node: Ok is bound both as a Button
// and as an Image, and the form as the object itself.
struct FormRefs {
    Ref<GameObject> form;
    Ref<Button> ok;
    Ref<Image> okFace;
    Ref<Text> okLabel;
    // A list takes one entry for each node bound to it, so its length comes from the tree.
    std::vector<Ref<Toggle>> tabs;
    Ref<Slider> volume;
    Ref<RectTransform> volumeFill, volumeHandle;
    Ref<ScrollRect> list;
    Ref<RectTransform> listViewport, listContent;
    Ref<InputField> name;
    Ref<Text> nameText;
    // Bound to a node with a Text: a member of a base type accepts a component derived from it.
    Ref<Graphic> namePlaceholder;
};

// One control of each kind that needs parts. A part need not be a direct child: Fill and Handle
// reach the slider through the plain Area, and Content reaches the scroll area through the
// Viewport.
Node Form() {
    return Node("Form").Stretch().Bind(&FormRefs::form).Children(
        Node("Ok").Size({100, 40}).Image({0, 1, 0, 1}).Button().Bind(&FormRefs::ok).Bind(&FormRefs::okFace).Children(
            Node("Label").Stretch().Text("OK").Bind(&FormRefs::okLabel)),
        Node("Tabs").Row(4).ToggleGroup().Children(
            Node("First").Image().Toggle(true).Bind(&FormRefs::tabs).Children(Node("Mark").Image().Part(Role::CheckMark)),
            Node("Second").Image().Toggle().Bind(&FormRefs::tabs).Children(Node("Mark").Image().Part(Role::CheckMark))),
        Node("Volume").Size({200, 20}).Slider(0, 10, 5, true).Bind(&FormRefs::volume).Children(
            Node("Area").Stretch().Children(
                Node("Fill").Stretch().Image().Part(Role::SliderFill).Bind(&FormRefs::volumeFill),
                Node("Handle").Size({10, 0}).Image().Part(Role::SliderHandle).Bind(&FormRefs::volumeHandle))),
        Node("List").Size({100, 100}).ScrollArea(false, true).Bind(&FormRefs::list).Children(
            Node("Viewport").Stretch().Mask().Part(Role::Viewport).Bind(&FormRefs::listViewport).Children(
                Node("Content").Anchor(Anchor::Top).Size({100, 400}).Column().Part(Role::Content)
                    .Bind(&FormRefs::listContent))),
        Node("Name").Size({200, 30}).Image().InputField().Bind(&FormRefs::name).Children(
            Node("Text").Stretch().Text("").Part(Role::InputText).Bind(&FormRefs::nameText),
            Node("Hint").Stretch().Text("Your name").Part(Role::Placeholder).Bind(&FormRefs::namePlaceholder)));
}

TEST_F(Builder, TheRefsPointAtTheNodesAndThePartsAreWired) {
    const FormRefs refs = Build<FormRefs>(canvas, Form());
    screen.Step(1);
    // Gives the address, so that the checks compare identity: a Ref must point at this very object
    // or component, not at an equal one.
    const auto at = [&](const char* path) { return &screen.Find(path); };

    EXPECT_EQ(refs.form.get(), at("Canvas/Form"));
    EXPECT_EQ(&refs.ok->object(), at("Form/Ok"));
    EXPECT_EQ(refs.okFace.get(), at("Form/Ok")->Find<Image>());
    EXPECT_EQ(refs.ok->targetGraphic.get(), refs.okFace.get());   // the control's own graphic
    EXPECT_EQ(refs.okLabel.get(), at("Ok/Label")->Find<Text>());

    ASSERT_EQ(refs.tabs.size(), 2u);   // in tree order
    EXPECT_EQ(&refs.tabs[0]->object(), at("Tabs/First"));
    EXPECT_EQ(&refs.tabs[1]->object(), at("Tabs/Second"));
    EXPECT_EQ(refs.tabs[0]->graphic.get(), at("First/Mark")->Find<Image>());
    EXPECT_EQ(refs.tabs[1]->graphic.get(), at("Second/Mark")->Find<Image>());
    // Nothing in the description ties the toggles to the group; they take the one on the node
    // above them.
    EXPECT_EQ(refs.tabs[0]->group(), at("Form/Tabs")->Find<ToggleGroup>());
    EXPECT_EQ(refs.tabs[1]->group(), at("Form/Tabs")->Find<ToggleGroup>());
    EXPECT_TRUE(refs.tabs[0]->isOn());
    EXPECT_FALSE(refs.tabs[1]->isOn());

    EXPECT_EQ(refs.volume->fillRect.get(), refs.volumeFill.get());
    EXPECT_EQ(refs.volume->handleRect.get(), refs.volumeHandle.get());
    EXPECT_EQ(&refs.volumeFill->object(), at("Area/Fill"));
    EXPECT_EQ(refs.volume->value(), 5);
    EXPECT_TRUE(refs.volume->wholeNumbers());
    // The value is shown once the parts are there: the fill reaches half way.
    EXPECT_NEAR(refs.volumeFill->anchorMax().x, 0.5f, 1e-6);

    EXPECT_EQ(refs.list->viewport.get(), refs.listViewport.get());
    EXPECT_EQ(refs.list->content.get(), refs.listContent.get());
    EXPECT_FALSE(refs.list->horizontal);
    EXPECT_NE(at("List/Viewport")->Find<RectMask>(), nullptr);

    EXPECT_EQ(refs.name->textComponent.get(), refs.nameText.get());
    EXPECT_EQ(refs.name->placeholder.get(), refs.namePlaceholder.get());
    EXPECT_EQ(&refs.namePlaceholder->object(), at("Name/Hint"));
}

// Settings may come in any order because they are applied to the finished node, not at the moment
// they are named; Ok even names its Button before the Image that becomes its target.
TEST_F(Builder, GraphicSettingsApplyInAnyOrder) {
    struct Refs {
        Ref<RichText> rules;
        Ref<Text> title;
        Ref<Button> ok;
    };
    // Settings named before or after the graphic they change; a rich text's runs take the final
    // colour and size whichever came first.
    const Refs refs = Build<Refs>(canvas, Node("Panel").Rect().Children(
                                              Node("Rules").RichText("Read <b>these</b>").FontSize(20).Color({1, 0, 0, 1})
                                                  .Bind(&Refs::rules),
                                              Node("Title").Text("Title").Align(TextAnchor::LowerRight).FontSize(31.0f)
                                                  .Font("DejaVuSans-Bold").Hits(false).Bind(&Refs::title),
                                              Node("Ok").Button().Image({0, 0, 1, 1}).Bind(&Refs::ok)));
    // "Read " and the words inside the tag make one run each, the second one bold. The check has
    // to stop the test on a mismatch, since entry 1 is read below.
    ASSERT_EQ(refs.rules->Runs().size(), 2u);
    for (const RichText::Run& run : refs.rules->Runs()) {
        EXPECT_EQ(run.size, 20.0f);
        EXPECT_EQ(run.color, (Color{1, 0, 0, 1}));
    }
    EXPECT_TRUE(refs.rules->Runs()[1].bold);
    EXPECT_EQ(refs.title->fontSize, 31);
    EXPECT_EQ(refs.title->alignment, TextAnchor::LowerRight);
    EXPECT_EQ(refs.title->font, "DejaVuSans-Bold");
    EXPECT_FALSE(refs.title->raycastTarget);
    // A control named before its graphic still takes it as its target.
    EXPECT_EQ(refs.ok->targetGraphic.get(), screen.Find("Panel/Ok").Find<Image>());
}

// A label made by a helper and given its words after keeps one text, drawn as the helper set it.
TEST_F(Builder, WordsGivenToANodeWithATextAreItsOwnNotASecondText) {
    Build(canvas, Node("Label").Text("").FontSize(44).Color({1, 0, 0, 1}).Font("DejaVuSans-Bold").Text("Fight"));
    GameObject& label = screen.Find("Canvas/Label");
    // Collected by walking over the components, because Find returns a single one and would not
    // reveal a second text.
    std::vector<Text*> texts;
    for (size_t i = 0; i < label.ComponentCount(); ++i)
        if (auto* t = dynamic_cast<Text*>(&label.ComponentAt(i))) texts.push_back(t);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->text(), "Fight");
    EXPECT_EQ(texts[0]->fontSize, 44);
    EXPECT_EQ(texts[0]->color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(texts[0]->font, "DejaVuSans-Bold");
}

// A screen whose fields the tree fills, and that checks them when it is first enabled.
class Panel : public Component {
public:
    Ref<Text> title;
    Ref<Button> close;
    Ref<GameObject> body;
    bool wholeWhenEnabled = false;
    int enables = 0;

protected:
    void OnEnabled() override {
        // Counted because `wholeWhenEnabled` keeps only the latest result: with a count of 1, that
        // result belongs to the first and only enabling.
        ++enables;
        // The references are tested before `body` is followed, so an unfilled field gives false
        // instead of a null access. The body must also be inactive already, which shows that
        // Active(false) is applied before the hooks.
        wholeWhenEnabled = title && close && body && !body->ActiveSelf();
    }
};

TEST_F(Builder, AScreensFieldsAreFilledBeforeItsHooksRun) {
    // Build is given no struct here: the bindings name members of Panel, so they fill the
    // component on the tree's root, and the built root object is returned.
    GameObject& built = Build(canvas, Node("Panel").Stretch().With<Panel>().Children(
                                          Node("Title").Text("Options").Bind(&Panel::title),
                                          Node("Body").Active(false).Bind(&Panel::body).Children(
                                              Node("Close").Image().Button().Bind(&Panel::close))));
    const Panel& panel = *built.Find<Panel>();
    EXPECT_EQ(panel.enables, 1);
    EXPECT_TRUE(panel.wholeWhenEnabled);
    // Close lies under the inactive Body: a binding is filled whether or not its node is active.
    EXPECT_EQ(&panel.close->object(), &screen.Find("Panel/Body/Close"));
    EXPECT_TRUE(built.ActiveSelf());
    EXPECT_FALSE(screen.Find("Panel/Body").ActiveInHierarchy());

    // Built on a prefab's root: the same fields, the hooks after the copy is whole.
    GameObject& copy = screen.engine().Instantiate(PrefabOf(Node("Copy").With<Panel>().Children(
                                                       Node("Title").Text("Copy").Bind(&Panel::title),
                                                       Node("Close").Image().Button().Bind(&Panel::close),
                                                       Node("Body").Active(false).Bind(&Panel::body))),
                                                   &canvas.transform());
    // The copy carries the root node's name unchanged.
    EXPECT_EQ(copy.name(), "Copy");
    EXPECT_TRUE(copy.Find<Panel>()->wholeWhenEnabled);
}

// A hub with fixed slots for its parts, each of which reports back to it.
class Hub : public Component {
public:
    // A fixed array is bound by slot number, unlike a list, which grows with each binding.
    std::array<Ref<Text>, 2> slots;
};
class HubPart : public Component {
public:
    // Filled by BindAbove, which goes the other way from Bind: the node's own component receives a
    // reference to one above it.
    Ref<Hub> hub;
};

TEST_F(Builder, PartsTakeTheirSlotsOfTheHubAndTheHubAboveThem) {
    // The return type is deduced as a Node by value, so the chain's temporary is moved out before
    // it dies at the end of the statement.
    const auto part = [](std::string name, std::size_t slot) {
        return std::move(Node(std::move(name)).Text("x").With<HubPart>().Bind(&Hub::slots, slot).BindAbove(&HubPart::hub));
    };
    // Slot 1 comes first in the tree and slot 0 lies a level deeper, so only the given number, not
    // the tree order, can put the parts in their places.
    GameObject& built = Build(canvas, Node("Hub").Rect().With<Hub>().Children(
                                          part("Second", 1), Node("Row").Rect().Children(part("First", 0))));
    const Hub& hub = *built.Find<Hub>();
    EXPECT_EQ(&hub.slots[0]->object(), &screen.Find("Hub/Row/First"));
    EXPECT_EQ(&hub.slots[1]->object(), &screen.Find("Hub/Second"));
    EXPECT_EQ(screen.Find("Hub/Row/First").Find<HubPart>()->hub.get(), &hub);
}

// Neither the struct that Build is asked for below nor a component in the tree, so a binding to it
// has nowhere to go.
struct OtherRefs {
    Ref<Text> text;
};

// Faults are reported as a std::logic_error whose message starts with the node's path inside the
// description, such as "Bad/Child", without the canvas above it.
TEST_F(Builder, AFaultInTheDescriptionNamesTheNodeAndLeavesNothingBehind) {
    struct Case {
        const char* what;
        Node node;
        const char* message;
    };
    // The expected texts are only the beginnings of the messages. In the slot case the hub has two
    // slots, 0 and 1, so 2 is the first number past the end.
    const Case cases[] = {
        {"a colour without a graphic", Node("Bad").Children(Node("Child").Rect().Color({1, 0, 0, 1})),
         "Bad/Child: Color on a node without a graphic"},
        {"a font size on an image", Node("Bad").Image().FontSize(12), "Bad: FontSize on a node without a text"},
        {"a check mark without a toggle", Node("Bad").Children(Node("Mark").Image().Part(Role::CheckMark)),
         "Bad/Mark: a check mark with no"},
        {"a binding with nothing of its type", Node("Bad").Image().Bind(&FormRefs::ok),
         "Bad: nothing of the bound type"},
        {"a binding into another struct", Node("Bad").Text("x").Bind(&OtherRefs::text), "Bad: bound to a member of"},
        {"a screen field with no screen above", Node("Bad").Text("x").Bind(&Panel::title),
         "Bad: bound to a member of"},
        {"a slot past the array's end", Node("Bad").With<Hub>().Text("x").Bind(&Hub::slots, 2),
         "Bad: bound to slot 2 of 2"},
        {"a hub that is not above", Node("Bad").With<HubPart>().BindAbove(&HubPart::hub), "Bad: nothing of the type"},
    };
    for (const Case& c : cases) {
        try {
            Build<FormRefs>(canvas, c.node);
            // Reached only when Build did not throw; it records a failure and lets the remaining
            // cases run.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const std::logic_error& e) {
            // Searching backwards from position 0 can match only at the very start, so a result of
            // 0 means that the message begins with the expected text.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << c.what << ": " << e.what();
        }
    }
    // Destroyed objects go at the end of a frame, so one frame has to pass before looking for
    // leftovers.
    screen.Step(1);
    EXPECT_TRUE(screen.FindAll("Bad").empty());
}

TEST_F(Builder, ATweenOfAMemberMovesItAndStopsWithItsTarget) {
    struct Refs {
        Ref<Image> bar;
        Ref<CanvasGroup> group;
    };
    const Refs refs = Build<Refs>(canvas, Node("Hud").Rect().Group(1.0f).Bind(&Refs::group).Children(
                                              Node("Bar").Image({0, 0, 0, 1}).Fill(Image::FillMethod::Horizontal, 0, 0)
                                                  .Bind(&Refs::bar)));
    TweenMember(refs.bar, &Image::color, Color{1, 0, 0, 1}, 1.0f).SetEase(Ease::Linear);
    // The fill amount is reached through a getter and a setter, so the tween takes both; colour
    // and alpha are plain members and take a single pointer.
    TweenMember(refs.bar, &Image::fillAmount, &Image::SetFillAmount, 1.0f, 1.0f).SetEase(Ease::Linear);
    TweenMember(refs.group, &CanvasGroup::alpha, 0.0f, 0.5f).SetEase(Ease::Linear);
    screen.Step(1, 0.25f);
    // After 0.25 s the one-second tweens have done a quarter of their way from 0 to 1, and the
    // half-second fade is half way from 1 to 0.
    EXPECT_NEAR(refs.bar->color.r, 0.25f, 1e-5);
    EXPECT_NEAR(refs.bar->fillAmount(), 0.25f, 1e-5);
    EXPECT_NEAR(refs.group->alpha, 0.5f, 1e-5);
    screen.Step(1, 0.25f);
    // At 0.5 s the fade has run its full length, while the colour, with twice the duration, is
    // only half way.
    EXPECT_NEAR(refs.group->alpha, 0.0f, 1e-5);
    EXPECT_NEAR(refs.bar->color.r, 0.5f, 1e-5);

    // The bar goes: its tweens end with it, before writing again; a dead Ref makes no tween.
    const size_t before = Tweens::Of(screen.engine()).ActiveCount();
    screen.engine().Destroy(refs.bar->object());
    screen.Step(2, 0.25f);
    EXPECT_FALSE(refs.bar);
    EXPECT_EQ(Tweens::Of(screen.engine()).ActiveCount(), before - 2);
    EXPECT_FALSE(TweenMember(refs.bar, &Image::color, Color{1, 1, 1, 1}, 1.0f).IsActive());
}

// A part's tween given to the screen that owns it lives with the screen, and leaves the part
// alone once the part is gone (the sanitizers' build catches a write through a freed one).
TEST_F(Builder, APartsTweenOwnedByItsScreenStopsWritingWhenThePartGoes) {
    struct Refs {
        Ref<Image> art;
        Ref<RectTransform> rect;
    };
    // Art is bound twice, once for its image and once for its rectangle, since each tween below
    // drives a different component of the same object.
    const Refs refs = Build<Refs>(canvas, Node("Card").Rect().Children(Node("Art").Image({0, 0, 0, 1}).Bind(&Refs::art)
                                                                          .Bind(&Refs::rect)));
    GameObject& owner = refs.art->object().transform().parent()->object();
    Tweens& tweens = Tweens::Of(screen.engine());
    // SetTarget puts the card in place of the part as the object whose life the tween follows; the
    // image it writes to stays the same.
    const Tween colour = TweenColor(tweens, *refs.art, {1, 0, 0, 1}, 1.0f).SetEase(Ease::Linear).SetTarget(owner);
    const Tween rise = TweenAnchoredY(tweens, *refs.rect, 100.0f, 1.0f).SetEase(Ease::Linear).SetTarget(owner);
    screen.Step(1, 0.25f);
    EXPECT_NEAR(refs.art->color.r, 0.25f, 1e-5);
    // A quarter of the way from 0 to 100.
    EXPECT_NEAR(refs.rect->anchoredPosition().y, 25.0f, 1e-4);
    screen.engine().Destroy(refs.art->object());
    // Brings the time to 0.25 + 2 × 0.25 = 0.75 s, short of the tweens' full second, so they
    // cannot have ended by simply running out when they are checked below.
    screen.Step(2, 0.25f);
    EXPECT_FALSE(refs.art);
    EXPECT_TRUE(colour.IsActive()) << "its target, the card, lives";
    EXPECT_TRUE(rise.IsActive());
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Toolkit
