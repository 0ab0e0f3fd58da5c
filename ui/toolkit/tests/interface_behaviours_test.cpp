// The small interface behaviours on a host of the test's own: hiding by the controller's
// notifications and by the battle's state, the click sound, links through the URL opener, the
// font fallback switcher, the toggle, the draggable tile, the clock and the disabler.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/text/localization.h"
#include "platform/ui/headless_input.h"
#include "ui/toolkit/behaviour_host.h"
#include "ui/toolkit/interface_behaviours.h"
#include "ui/toolkit/tests/support/toolkit_fixture.h"

namespace Quarrystone::Drovn::Game {
namespace {

using namespace Quarrystone::Platform;

// A controller of the test: only its two notifications.
class FakeController : public Component {
public:
    Event<> menuSceneActivated, menuSceneDeactivated;
};

// Answers the behaviours from plain fields that a test sets directly, and records the sounds it is
// asked for instead of playing them.
class TableHost final : public BehaviourHost {
public:
    Ref<FakeController> controller;
    Battle battle = Battle::None;
    std::vector<std::pair<std::string, float>> sounds;

    // The two event pointers reach into the controller component, so they hold only as long as it
    // lives. An empty Ref, before MakeController has run or after the controller was destroyed,
    // gives no controller at all.
    std::optional<Controller> ApplicationController() override {
        if (!controller) return std::nullopt;
        return Controller{Ref<Component>(*controller.get()), &controller->menuSceneActivated,
                          &controller->menuSceneDeactivated};
    }
    Battle BattleState() override { return battle; }
    void PlayUISound(std::string_view name, float pitch) override { sounds.emplace_back(std::string(name), pitch); }
};

class Behaviours : public Testing::ToolkitTest {
protected:
    // The host is installed before a test body creates its first object, because HideDuringBattle
    // asks for the controller while it is being created.
    Behaviours() {
        host = std::make_shared<TableHost>();
        BehaviourHost::Set(eng.engine(), host);
    }
    Engine& engine() { return eng.engine(); }
    // Must run before the behaviour under test is instantiated if that behaviour is to see the
    // controller; the tests rely on both orders.
    FakeController& MakeController() {
        FakeController& c = engine().CreateObject("GameMaster").Add<FakeController>();
        host->controller = c;
        return c;
    }
    GameObject& Target() { return engine().CreateObject("Target"); }
    std::shared_ptr<TableHost> host;
};

// ---- hiding ---------------------------------------------------------------------------------

TEST_F(Behaviours, HideDuringBattleFollowsTheControllersNotificationsAndLetsGo) {
    FakeController& controller = MakeController();
    GameObject& target = Target();
    // The callback fills the fields before the new object wakes, so the behaviour already has its
    // target when it looks for the controller.
    GameObject& o = engine().Instantiate([&](GameObject& root) { root.Add<HideDuringBattle>().disablerObject = target; });
    // No frame has passed yet: the controller is found and remembered during Instantiate itself.
    EXPECT_EQ(o.Find<HideDuringBattle>()->savedInstance.get(), &controller);
    controller.menuSceneDeactivated.Raise();
    EXPECT_FALSE(target.ActiveSelf());
    controller.menuSceneActivated.Raise();
    EXPECT_TRUE(target.ActiveSelf());
    engine().Destroy(o);
    // The destruction is carried out in the frame, and only then can the two subscriptions be
    // counted as gone.
    eng.Step();
    EXPECT_EQ(controller.menuSceneActivated.Count(), 0u);
    EXPECT_EQ(controller.menuSceneDeactivated.Count(), 0u);
}

TEST_F(Behaviours, HideDuringBattleWithoutAControllerNeverReacts) {
    GameObject& target = Target();
    engine().Instantiate([&](GameObject& root) { root.Add<HideDuringBattle>().disablerObject = target; });
    FakeController& late = MakeController();   // a controller made afterwards is not the one seen
    late.menuSceneDeactivated.Raise();
    EXPECT_TRUE(target.ActiveSelf());
    // The count shows that the behaviour never subscribed, which the unchanged target alone would
    // not prove.
    EXPECT_EQ(late.menuSceneDeactivated.Count(), 0u);
}

TEST_F(Behaviours, HideDuringBattleOutlivingItsControllerGoesQuietly) {
    FakeController& controller = MakeController();
    GameObject& target = Target();
    GameObject& o = engine().Instantiate([&](GameObject& root) { root.Add<HideDuringBattle>().disablerObject = target; });
    engine().Destroy(controller.object());   // a restart destroys the controller first
    eng.Step();
    // The saved reference empties itself with the controller. The behaviour's own destruction
    // below depends on that, since the events it subscribed to are gone too.
    EXPECT_FALSE(o.Find<HideDuringBattle>()->savedInstance);
    engine().Destroy(o);
    eng.Step();   // nothing to unsubscribe from, nothing touched
    EXPECT_TRUE(target.ActiveSelf());
}

TEST_F(Behaviours, HideForLocalBattleShowsOnlyWithoutABattle) {
    GameObject& target = Target();
    engine().Instantiate([&](GameObject& root) { root.Add<HideForLocalBattle>().disablerObject = target; });
    // A case without a battle stands between the two hiding ones, so each hiding starts from a
    // shown target and each showing from a hidden one.
    struct Case {
        BehaviourHost::Battle battle;
        bool shown;
    } cases[] = {{BehaviourHost::Battle::Waiting, false}, {BehaviourHost::Battle::None, true},
                 {BehaviourHost::Battle::Started, false}, {BehaviourHost::Battle::None, true}};
    for (const Case& c : cases) {
        host->battle = c.battle;
        eng.Step();
        EXPECT_EQ(target.ActiveSelf(), c.shown) << static_cast<int>(c.battle);
    }
}

TEST_F(Behaviours, HideOnBattleStartHidesOnceTheBattleRunsAndNeverShowsAgain) {
    GameObject& target = Target();
    GameObject& o = engine().Instantiate([&](GameObject& root) { root.Add<HideOnBattleStart>().disablerObject = target; });
    eng.Step(20);   // a menu without a coordinator: shown for ever
    EXPECT_TRUE(target.ActiveSelf());
    host->battle = BehaviourHost::Battle::Waiting;
    // Waiting is not enough for this behaviour, unlike HideForLocalBattle, which hides in that
    // state as well.
    eng.Step(3);
    EXPECT_TRUE(target.ActiveSelf());
    host->battle = BehaviourHost::Battle::Started;
    eng.Step();
    EXPECT_FALSE(target.ActiveSelf());
    // The cleared flag is what makes the hiding happen once.
    EXPECT_FALSE(o.Find<HideOnBattleStart>()->checkForHide);
    // Shown again by hand and taken through a second start of a battle: a behaviour that still
    // watched the state would hide the target here.
    target.SetActive(true);
    host->battle = BehaviourHost::Battle::None;
    eng.Step();
    host->battle = BehaviourHost::Battle::Started;
    eng.Step();
    EXPECT_TRUE(target.ActiveSelf());   // it acted once
}

TEST_F(Behaviours, NoHostActsAsNoControllerNoBattleAndNoAudio) {
    // Replaces the host that the fixture's constructor installed, so each behaviour below has to
    // manage without one.
    BehaviourHost::Set(engine(), nullptr);
    GameObject& shown = Target();
    GameObject& kept = Target();
    engine().Instantiate([&](GameObject& root) {
        root.Add<HideForLocalBattle>().disablerObject = shown;
        root.Add<HideOnBattleStart>().disablerObject = kept;
        root.Add<PlayOnClick>().audioClipName = "Click";
    });
    // Hidden by hand first, so that the check after the frame proves HideForLocalBattle turned it
    // on and did not merely leave it alone. The other target starts shown and has to stay so.
    shown.SetActive(false);
    eng.Step();
    EXPECT_TRUE(shown.ActiveSelf());
    EXPECT_TRUE(kept.ActiveSelf());
    engine().CreateObject("Button").Add<PlayOnClick>().PlaySound();   // nothing to play on
}

// ---- sounds, toggles ------------------------------------------------------------------------

TEST_F(Behaviours, PlayOnClickPlaysItsInterfaceSoundAtPitchOne) {
    PlayOnClick& click = engine().CreateObject("Button").Add<PlayOnClick>();
    click.audioClipName = "ButtonClick";
    click.PlaySound();
    // Asserted rather than expected, because the next line reads the first element.
    ASSERT_EQ(host->sounds.size(), 1u);
    EXPECT_EQ(host->sounds[0], (std::pair<std::string, float>{"ButtonClick", 1.0f}));
}

TEST_F(Behaviours, ToggleUIButtonFlipsItsObjectsOwnFlag) {
    GameObject& parent = Target();
    GameObject& panel = parent.AddChild("Panel");
    ToggleUIButton& toggle = engine().CreateObject("Button").Add<ToggleUIButton>();
    toggle.toggle = panel;
    // With the parent off, the panel is inactive in the hierarchy while its own flag is still
    // true. A toggle that read the hierarchy would set the flag to true on the first call, and the
    // check for false would fail.
    parent.SetActive(false);   // its own flag, not the hierarchy's
    toggle.ToggleUI();
    EXPECT_FALSE(panel.ActiveSelf());
    toggle.ToggleUI();
    EXPECT_TRUE(panel.ActiveSelf());
    toggle.toggle = {};
    toggle.ToggleUI();   // none set: nothing
}

// ---- links ----------------------------------------------------------------------------------

// Looks down the z axis: screen pixels are world x and y.
class FlatCamera : public Component, public IUiCamera {
public:
    // Depth is dropped, so a point keeps its x and y as pixels whatever its z is.
    glm::vec2 WorldToScreenPoint(glm::vec3 w) const override { return {w.x, w.y}; }
    void ScreenPointToRay(glm::vec2 s, glm::vec3& origin, glm::vec3& direction) const override {
        // The ray starts at z = -10 and runs towards positive z, so it meets a canvas at z = 0 at
        // exactly the pixel's x and y.
        origin = {s.x, s.y, -10.0f};
        direction = {0, 0, 1};
    }
};

class Links : public Behaviours {
protected:
    // A rich text of two links, each 8 characters of size 20 (80 wide) on one line, on a canvas of
    // its own at the screen's lower-left corner, drawn through a camera or not.
    GameObject& MakeLinks(bool withCamera, const std::string& second = "https://example.com/b") {
        // The camera is made before the canvas so that it can be assigned inside the callback,
        // before OpenHyperlinks wakes and looks for it.
        Component* camera = withCamera ? &engine().CreateObject("Camera").Add<FlatCamera>() : nullptr;
        return engine().Instantiate([&, camera](GameObject& root) {
            root.SetName("LinkCanvas");
            RectOf(root);
            Canvas& canvas = root.Add<Canvas>();
            if (camera) {
                canvas.renderMode = RenderMode::ScreenSpaceCamera;
                canvas.SetWorldCamera(camera);
            }
            root.Add<GraphicRaycaster>();
            GameObject& text = root.AddChild("News");
            RectTransform& r = RectOf(text);
            // With anchors and pivot in the lower-left corner, the box covers x from 0 to 400 and
            // y from 0 to 100, so tap coordinates can be read straight off the text.
            r.SetAnchors({0, 0}, {0, 0});
            r.SetPivot({0, 0});
            r.SetSizeDelta({400, 100});
            RichText& rich = text.Add<RichText>();
            rich.fontSize = 20;
            // The first link covers x from 0 to 80 and the second from 80 to 160. Taps at 20 and
            // 120 therefore hit one each, and a tap at 300 is inside the box but past both.
            rich.SetText("<link=\"https://example.com/a\">LinkOne.</link><link=\"" + second + "\">LinkTwo.</link>");
            text.Add<OpenHyperlinks>();
        });
    }
    // A tap at a height inside the text's first line (its box's top is at 100).
    void TapAt(float x) {
        // The text is 20 high and starts at the top edge of 100, so 90 is the middle of its first
        // line. The frames that follow let the press and the release be handled before the caller
        // looks at the result.
        HeadlessInput(engine()).Tap({x, 90});
        eng.Step(3);
    }
};

TEST_F(Links, AClickOpensTheLinkUnderThePointer) {
    GameObject& canvas = MakeLinks(true);
    // The camera is taken from the canvas during creation, before a frame has run.
    EXPECT_TRUE(canvas.transform().Child(0).object().Find<OpenHyperlinks>()->pCamera);
    eng.Step();
    // The second link is tapped first, so the recorded order can only come from the pointer's
    // position and not from the order of the links in the text.
    TapAt(120);
    TapAt(20);
    TapAt(300);   // beyond the links: nothing
    ASSERT_EQ(eng.OpenedUrls().size(), 2u);
    EXPECT_EQ(eng.OpenedUrls()[0], "https://example.com/b");
    EXPECT_EQ(eng.OpenedUrls()[1], "https://example.com/a");
}

TEST_F(Links, WithoutACameraNoLinkOpens) {
    MakeLinks(false);
    eng.Step();
    // The same spot opens the first link when the canvas has a camera, so the missing camera is
    // the only difference.
    TapAt(20);
    EXPECT_TRUE(eng.OpenedUrls().empty());
}

TEST_F(Links, ALinkOfAnotherSchemeIsRefusedAndNeverPassedOn) {
    MakeLinks(true, "javascript:alert(1)");
    eng.Step();
    // x = 120 lies on the second link, the one with the other scheme. The list of opened addresses
    // stays empty, so the link was stopped before it reached the opener.
    TapAt(120);
    EXPECT_TRUE(eng.OpenedUrls().empty());
}

// ---- the font fallback switcher -------------------------------------------------------------

class Fallbacks : public Behaviours {
protected:
    Fallbacks() {
        main = Font("Main");
        first = Font("First");
        // The second entry is there to be replaced: the tests can tell a fallback table that was
        // rebuilt from one that was only added to.
        main->fallbackFontAssetTable = {first, Font("Stale")};
    }
    static std::shared_ptr<FontAsset> Font(std::string name) {
        // Each call makes a new asset, even for a name used before, so the tests compare fonts by
        // name and not by pointer.
        return std::make_shared<FontAsset>(FontAsset{.name = std::move(name), .face = "DejaVuSans"});
    }
    FontFallbackSwitcher& MakeSwitcher(std::vector<FontFallback> fallbacks, std::shared_ptr<FontAsset> font = nullptr) {
        GameObject& o = engine().Instantiate([&](GameObject& root) {
            FontFallbackSwitcher& s = root.Add<FontFallbackSwitcher>();
            // Without a font of its own the switcher works on the shared main font, whose table
            // the test then inspects.
            s.mainFontAsset = font ? font : main;
            s.fontFallbacks = std::move(fallbacks);
        });
        return *o.Find<FontFallbackSwitcher>();
    }
    std::vector<std::string> Names(const std::shared_ptr<FontAsset>& font) const {
        std::vector<std::string> names;
        for (const auto& f : font->fallbackFontAssetTable) names.push_back(f->name);
        return names;
    }
    Localization& table() { return Localization::Of(engine()); }
    std::shared_ptr<FontAsset> main, first;
};

TEST_F(Fallbacks, TheLastEntryOfTheExactCodeFollowsTheFirstFallback) {
    // For "ja" there are two exact matches, and the later one wins. "JA" comes after both, so a
    // comparison that ignored case would pick "Upper" and fail the check below.
    MakeSwitcher({{"ja", Font("JapaneseOld")}, {"ko", Font("Korean")}, {"ja", Font("Japanese")}, {"JA", Font("Upper")}});
    EXPECT_TRUE(FontFallbackSwitcher::hasRegistered(engine()));
    table().SetLanguage("ja");
    // The first fallback keeps its place and everything behind it is replaced, which is why
    // "Stale" is gone.
    EXPECT_EQ(Names(main), (std::vector<std::string>{"First", "Japanese"}));
    table().SetLanguage("ko");
    // Korean takes the place of Japanese; languages do not pile up behind the first fallback.
    EXPECT_EQ(Names(main), (std::vector<std::string>{"First", "Korean"}));
    table().SetLanguage("fr");   // no entry: untouched
    EXPECT_EQ(Names(main), (std::vector<std::string>{"First", "Korean"}));
    table().SetLanguage("ja-JP");   // codes compare exactly
    EXPECT_EQ(Names(main), (std::vector<std::string>{"First", "Korean"}));

    auto bare = Font("Bare");   // a main font without fallbacks gets the language's alone
    FontFallbackSwitcher& s = MakeSwitcher({{"ja", Font("Japanese")}}, bare);
    // Called by hand because the first switcher holds the only subscription. The method itself
    // works on a switcher that does not listen.
    s.OnLocalize();
    EXPECT_EQ(Names(bare), std::vector<std::string>{});   // "ja-JP" is current: no entry
    table().SetLanguage("ja");
    EXPECT_EQ(Names(bare), std::vector<std::string>{});   // the second switcher does not listen
    s.OnLocalize();
    EXPECT_EQ(Names(bare), std::vector<std::string>{"Japanese"});
}

TEST_F(Fallbacks, OneSwitcherListensAndTheNextTakesOverWhenItIsDestroyed) {
    FontFallbackSwitcher& a = MakeSwitcher({{"ja", Font("A")}});
    auto other = Font("Other");
    // It has a different font, so the table that changes tells which of the two switchers reacted.
    MakeSwitcher({{"ja", Font("B")}}, other);
    table().SetLanguage("ja");
    EXPECT_EQ(Names(main), (std::vector<std::string>{"First", "A"}));
    EXPECT_EQ(other->fallbackFontAssetTable.size(), 0u);
    // One subscription for two living switchers: the second found the place taken when it was
    // created.
    EXPECT_EQ(table().changed.Count(), 1u);

    engine().Destroy(a.object());   // a restart destroys it
    eng.Step();
    // The second switcher is still alive but does not step in. The place stays free until another
    // switcher is created, as below.
    EXPECT_FALSE(FontFallbackSwitcher::hasRegistered(engine()));
    EXPECT_EQ(table().changed.Count(), 0u);
    // Works on the font of the idle second switcher, whose table is still empty, so "C" can only
    // come from the new one.
    MakeSwitcher({{"ko", Font("C")}}, other);
    table().SetLanguage("ko");
    EXPECT_EQ(Names(other), std::vector<std::string>{"C"});
}

TEST_F(Fallbacks, AtQuitItLetsGoAndTrimsTheMainFontToItsFirstFallback) {
    MakeSwitcher({{"ja", Font("Japanese")}});
    table().SetLanguage("ja");
    // Makes sure there is a second entry to trim; otherwise the check after quitting would prove
    // nothing.
    ASSERT_EQ(main->fallbackFontAssetTable.size(), 2u);
    engine().application().Quit();
    eng.Step();
    EXPECT_EQ(Names(main), std::vector<std::string>{"First"});
    EXPECT_EQ(table().changed.Count(), 0u);
}

// ---- the draggable tile ---------------------------------------------------------------------

class Dragging : public Behaviours {
protected:
    // A 100 × 100 tile centred at (200, 200) on an overlay canvas that takes hits.
    UIDraggable& MakeTile() {
        canvasObject->Add<GraphicRaycaster>();
        GameObject& tile = Element("Tile", {0, 0}, {100, 100});
        RectTransform& r = RectOf(tile);
        // Anchored to the lower-left corner, the tile has an anchored position that equals its
        // place on the screen, so the pointer can press it at (200, 200).
        r.SetAnchors({0, 0}, {0, 0});
        r.SetAnchoredPosition({200, 200});
        tile.Add<Image>();
        UIDraggable& d = tile.Add<UIDraggable>();
        // This offset is added to the pointer's position while the tile follows; its two parts
        // differ so that a swapped axis would show.
        d.dragAnchor = {5, -5};
        eng.Step();
        return d;
    }
};

TEST_F(Dragging, TheTileFollowsOnlyBeyondTheSwipeDistance) {
    // The distance is the straight line from the press, and it has to exceed 40: exactly 40 does
    // not move the tile. The last case goes 24 across and 33 up, which is 40.8, so it moves
    // although neither axis reaches 40 alone.
    struct Case {
        glm::vec2 to;
        bool moves;
    } cases[] = {{{240, 200}, false}, {{200, 160}, false}, {{241, 200}, true}, {{224, 233}, true}};   // 40, 40, 41, 40.8
    for (const Case& c : cases) {
        UIDraggable& d = MakeTile();
        HeadlessInput(engine()).Press({200, 200}).MoveTo(c.to, 4);
        eng.Step(6);
        // The drag vector follows the pointer even while the tile itself stays put.
        EXPECT_EQ(d.dragVector, c.to - glm::vec2(200, 200));
        // Once it follows, the tile sits at the pointer plus the anchor and not at its start plus
        // the travel: for (241, 200) that is (246, 195).
        const glm::vec3 expected = c.moves ? glm::vec3(c.to.x + 5, c.to.y - 5, 0) : glm::vec3(200, 200, 0);
        EXPECT_EQ(d.transform().Position(), expected) << c.to.x << "," << c.to.y;
        HeadlessInput(engine()).Release();
        eng.Step(2);
        engine().Destroy(d.object());
        eng.Step();
    }
}

TEST_F(Dragging, AtTheEndTheCallbacksRunInOrderThenTheTileGoes) {
    UIDraggable& d = MakeTile();
    // Held as a Ref so that it can still be asked after the tile has been destroyed, when the
    // plain reference no longer may be.
    Ref<GameObject> tile = d.object();
    GameObject& image = engine().CreateObject("Icon");
    d.graphicDisplay2 = image.Add<Image>();
    d.displayText1 = image.Add<Text>();
    // Only the second image and the first text are attached, so the call has to pass over the
    // displays that are not set.
    d.Initialize("one", "two", "three", "first", "second", "third", true);
    EXPECT_EQ(image.Find<Image>()->sprite, "two");
    EXPECT_EQ(image.Find<Text>()->text(), "first");
    std::vector<int> calls;
    d.AddOnDragEndCallback([&] { calls.push_back(1); });
    // An empty callback between two real ones must neither be called nor keep the next from
    // running.
    d.AddOnDragEndCallback(nullptr);
    d.AddOnDragEndCallback([&] {
        calls.push_back(2);
        EXPECT_TRUE(tile);   // still there while the callbacks run
    });
    // A travel of 100 is well beyond the swipe distance, and the release ends the drag.
    HeadlessInput(engine()).Press({200, 200}).MoveTo({300, 200}, 2).Release();
    eng.Step(8);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_FALSE(tile);
}

// ---- the clock and the disabler -------------------------------------------------------------

TEST(ClockText, HoursMinutesAndSecondsInTwoDigitsAtLeast) {
    // 3725 is 1 x 3600 + 2 x 60 + 5. A fraction is cut off and not rounded, so 59.9 stays below
    // the minute, and hours neither wrap at a day nor stop at two digits.
    struct Case {
        float seconds;
        const char* text;
    } cases[] = {{3725, "01:02:05"}, {0, "00:00:00"}, {59.9f, "00:00:59"}, {86399, "23:59:59"}, {360000, "100:00:00"}};
    for (const Case& c : cases) EXPECT_EQ(UIClockTextCounter::ClockText(c.seconds), c.text) << c.seconds;
}

TEST_F(Behaviours, TheClockCountsDownFromItsRandomStartOnGameTime) {
    GameObject& o = engine().Instantiate([](GameObject& root) {
        root.Add<Text>();
        UIClockTextCounter& clock = root.Add<UIClockTextCounter>();
        clock.minSeconds = 3725;
        clock.maxSeconds = 3726;   // the start is drawn from [min, max): 3725
    });
    UIClockTextCounter& clock = *o.Find<UIClockTextCounter>();
    // The clock found the text on its own object, as nothing assigned it.
    EXPECT_EQ(clock.clockText.get(), o.Find<Text>());
    EXPECT_EQ(clock.rSeconds, 3725.0f);
    StepTo(2.0);   // 2 s of game time
    // The extra frame takes the time past 2 s, so slightly less than 3723 s are left. With the
    // fraction cut off, the text ends in 02 and not in 03.
    eng.Step();
    EXPECT_EQ(o.Find<Text>()->text(), "01:02:02");

    // The default range: a whole start from an hour up to a day.
    for (int i = 0; i < 20; ++i) {
        // Added to an object that already exists, the clock draws its start at once with its
        // default range. A single random draw would say little, hence the twenty.
        UIClockTextCounter& c = engine().CreateObject("Clock").Add<UIClockTextCounter>();
        EXPECT_GE(c.rSeconds, 3600.0f);
        EXPECT_LT(c.rSeconds, 86400.0f);
        EXPECT_EQ(c.rSeconds, std::floor(c.rSeconds));
    }
}

class Disabler : public Behaviours {
protected:
    // Both fields are set before the object wakes, since the disabler decides at that moment
    // whether and when to act.
    GameObject& MakeDisabler(bool onAwake, float delay) {
        return engine().Instantiate([&](GameObject& root) {
            UIDisabler& d = root.Add<UIDisabler>();
            d.disableOnAwake = onAwake;
            d.disableOnAwakeDelay = delay;
        });
    }
};

TEST_F(Disabler, ADelayEndsOnTheFirstFrameWhoseTimeReachesIt) {
    GameObject& o = MakeDisabler(true, 0.5f);   // frames of 0.125 s: the fourth reaches 0.5
    // Three frames make 0.375 s, still short of the delay; the next makes exactly 0.5, and
    // reaching it is enough.
    eng.Step(3);
    EXPECT_TRUE(o.ActiveSelf());
    eng.Step();
    EXPECT_FALSE(o.ActiveSelf());
}

TEST_F(Disabler, AtTimeScaleZeroItNeverDisables) {
    // Set before the disabler exists, so none of its delay can pass at normal speed.
    eng.time().SetScale(0);
    eng.Step();
    GameObject& o = MakeDisabler(true, 0.5f);
    // The delay would be over after four frames at normal speed; a hundred leave no doubt that it
    // runs on game time.
    eng.Step(100);
    EXPECT_TRUE(o.ActiveSelf());
}

TEST_F(Disabler, NoDelayDisablesAtOnceAndOffLeavesItShown) {
    // There is no frame between creation and check: without a delay the object is already off when
    // Instantiate returns.
    EXPECT_FALSE(MakeDisabler(true, 0).ActiveSelf());
    GameObject& kept = MakeDisabler(false, 0.5f);
    // Ten frames are 1.25 s, far past the delay, which counts for nothing while disabling on awake
    // is off.
    eng.Step(10);
    EXPECT_TRUE(kept.ActiveSelf());
    kept.Find<UIDisabler>()->DisableObject();
    EXPECT_FALSE(kept.ActiveSelf());
    // The component is still found on its inactive object and can switch it back on.
    kept.Find<UIDisabler>()->EnableObject();
    EXPECT_TRUE(kept.ActiveSelf());
    EXPECT_TRUE(kept.Find<UIDisabler>()->IsActive());
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
