// The application: focus and pause, quit, the URL opener, the device, the data folder, class-wide
// state, the general random generator and the per-phase pumps.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "platform/engine/tests/support/probe.h"

namespace Quarrystone::Platform {
namespace {

using Testing::Only;
using Testing::Probe;
using Testing::Scripted;
using Testing::Trace;
using namespace std::chrono_literals;

// Its entries start with "prefs" and the fixture's probe writes "app", so one shared trace shows
// which of the two was told first.
struct Listener final : IAppLifecycleListener {
    explicit Listener(Trace& t) : trace(&t) {}
    void OnAppPause(bool paused) override { trace->push_back(paused ? "prefs pause true" : "prefs pause false"); }
    void OnAppFocus(bool focused) override { trace->push_back(focused ? "prefs focus true" : "prefs focus false"); }
    void OnAppQuit() override { trace->push_back("prefs quit"); }
    Trace* trace;
};

class App : public ::testing::Test {
protected:
    // The listener takes the address of `trace`, so `trace` has to stay declared above it.
    App() : listener(trace) {
        eng.scenes().Register(0, "Boot", [this](Scene& s) { s.CreateRoot("app").Add<Probe>(trace, "app"); });
        eng.Boot(0);
        eng.engine().AddLifecycleListener(listener);
        // The first frame uses up the probe's creation and start hooks; clearing afterwards leaves
        // each test only the entries it causes itself.
        eng.Step();
        trace.clear();
    }
    Trace trace;
    Listener listener;
    // Declared last and so destroyed first: the trace and the listener still exist while the
    // engine shuts down.
    HeadlessEngine eng;
};

TEST_F(App, FocusAndPauseArriveInTheNextFrameInOrderBeforeTheListeners) {
    eng.GoToBackground();
    EXPECT_TRUE(eng.application().HasFocus()) << "nothing changes before the next event phase";
    EXPECT_TRUE(trace.empty());
    eng.Step();
    EXPECT_FALSE(eng.application().HasFocus());
    EXPECT_TRUE(eng.application().IsPaused());
    // Going away reports the lost focus before the pause; coming back lifts the pause before focus
    // returns. Within each pair the component hears it ahead of the listener.
    EXPECT_EQ(trace, (Trace{"app OnAppFocus false", "prefs focus false", "app OnAppPause true", "prefs pause true"}));
    trace.clear();
    eng.ReturnFromBackground();
    eng.Step();
    EXPECT_EQ(trace, (Trace{"app OnAppPause false", "prefs pause false", "app OnAppFocus true", "prefs focus true"}));
    EXPECT_TRUE(eng.application().HasFocus());
}

// Measures an absence the way the application controller does: local time at focus loss, local
// time when focus returns.
class AbsenceMeter : public Component {
public:
    std::vector<bool> restarts;

protected:
    void OnAppFocus(bool focused) override {
        const LocalTime now = engine().time().LocalNow();
        if (!focused) {
            lostAt_ = now;
            return;
        }
        // Strictly more than five minutes counts, so an absence of exactly 300 s would record
        // false. A loss must come before the first return, or the gap would be measured from the
        // zero time in `lostAt_`.
        restarts.push_back(now - lostAt_ > std::chrono::minutes(5));
    }

private:
    LocalTime lostAt_{};
};

TEST_F(App, AnAbsenceOfFourFiftyNineIsNotFiveOhOne) {
    auto& meter = eng.engine().CreateObject("meter").Add<AbsenceMeter>();
    for (const auto away : {299s, 301s}) {
        eng.SetFocus(false);
        eng.Step();
        // One frame is taken off because the step that delivers the return adds its own frame
        // time. The measured gaps are then about 299 s and 301 s, on either side of the 300 s
        // limit.
        eng.AdvanceRealtime(static_cast<double>(away.count()) - eng.FrameSeconds());
        eng.SetFocus(true);
        eng.Step();
    }
    EXPECT_EQ(meter.restarts, (std::vector<bool>{false, true}));
}

TEST_F(App, QuitHappensOnceAtTheFlush) {
    auto& quitter = eng.engine().CreateObject("quitter").Add<Scripted>();
    quitter.onFrame = [&](Scripted& s) {
        s.engine().application().Quit();
        s.engine().application().Quit();
        trace.push_back("asked twice");
    };
    // Runs in the same frame after both requests and must still see a running application, since a
    // quit only takes effect at the flush.
    quitter.onLateFrame = [&](Scripted& s) {
        trace.push_back(s.engine().application().HasQuit() ? "late: quit" : "late: running");
    };
    eng.Step();
    EXPECT_TRUE(eng.application().HasQuit());
    // The quit hooks come before the teardown, so components can still act on OnAppQuit while
    // enabled; OnDisabled and OnDestroyed follow.
    EXPECT_EQ(trace, (Trace{"asked twice", "late: running", "app OnAppQuit", "prefs quit", "app OnDisabled",
                            "app OnDestroyed"}));
    const int64_t frames = eng.FrameCount();
    eng.application().Quit();
    eng.Step(3);
    EXPECT_EQ(eng.FrameCount(), frames) << "no frame runs after the quit";
    // Still one after three requests, two inside the frame and one after the quit.
    EXPECT_EQ(Only(trace, "OnAppQuit").size(), 1u);
}

TEST(Urls, OnlyHttpsMarketAndMailtoLinksOpen) {
    // Each row pairs a link with whether it opens. The scheme's case does not matter, https needs
    // two slashes and a host, a bare "market:" or "mailto:" is too little, and a space or line
    // break refuses the link.
    const std::pair<const char*, bool> table[] = {
        {"https://example.com/news?id=1", true},
        {"HTTPS://example.com", true},
        {"market://details?id=com.example.game", true},
        {"mailto:support@example.com", true},
        {"http://example.com", false},
        {"https:example.com", false},
        {"https:///path", false},
        {"https://", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"market:", false},
        {"mailto:", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n", false},
        {"", false},
        {"example.com", false},
        {" https://example.com", false},
    };
    HeadlessEngine eng;
    std::vector<std::string> expectedOpened;
    for (const auto& [url, opens] : table) {
        SCOPED_TRACE(url);
        EXPECT_EQ(IsOpenableUrl(url), opens);
        // The free check and the application must agree on each row, so neither can change its
        // rule alone.
        EXPECT_EQ(eng.application().OpenUrl(url), opens);
        if (opens) expectedOpened.emplace_back(url);
    }
    // Accepted links are passed on in order and exactly as written: the upper-case scheme must not
    // come out in lower case.
    EXPECT_EQ(eng.OpenedUrls(), expectedOpened);
    EXPECT_TRUE(eng.logs().Contains("Refused to open a link"));
}

TEST(Device, TheIdIsASecretAndOneIsMadeWhenNoneIsGiven) {
    HeadlessEngine given;
    EXPECT_EQ(given.application().Device().id, "headless-device-0001");
    given.log().Info("login with device headless-device-0001");
    EXPECT_TRUE(given.logs().Contains("login with device [redacted]"));

    std::set<std::string> made;
    for (int i = 0; i < 2; ++i) {
        // An empty device makes the engine generate an id of 32 characters, which the log has to
        // hide just like a given one.
        HeadlessEngine fresh({.device = {}});
        const std::string id = fresh.application().Device().id;
        EXPECT_EQ(id.size(), 32u);
        fresh.log().Info("id " + id);
        EXPECT_FALSE(fresh.logs().Contains(id));
        made.insert(id);
    }
    // A set drops duplicates, so two entries mean the two engines made different ids.
    EXPECT_EQ(made.size(), 2u);
}

TEST(Device, SettingsAndTheDataFolder) {
    const auto dir = std::filesystem::temp_directory_path() / ("drovn-engine-" + std::to_string(::getpid()));
    // Clears what an earlier run with the same process id may have left, so the directory check
    // below proves that the engine made the folder.
    std::filesystem::remove_all(dir);
    {
        HeadlessEngine eng({.dataPath = dir / "data"});
        EXPECT_TRUE(std::filesystem::is_directory(eng.application().DataPath()));
        Application& app = eng.application();
        app.SetQualityLevel(1);
        // Reads the level back on purpose: had the setting not held, the rate would be 45 and the
        // check for 60 would fail.
        app.SetTargetFrameRate(app.QualityLevel() == 1 ? 60 : 45);
        app.SetMultiTouch(false);
        app.SetScreenSleep(false);
        EXPECT_EQ(app.TargetFrameRate(), 60);
        EXPECT_FALSE(app.MultiTouch());
        EXPECT_FALSE(app.ScreenSleep());
        EXPECT_EQ(app.Device().platform, "Android");
        EXPECT_FALSE(app.KeyboardVisible());
        eng.SetKeyboardVisible(true);
        EXPECT_TRUE(app.KeyboardVisible());
    }
    // The block above has ended, so the engine is gone before its folder is removed.
    std::filesystem::remove_all(dir);
}

struct LaunchStatics {
    int launches = 0;
    bool sentStart = false;
};

TEST(Statics, ClassWideStateSurvivesRestartsAndStartsFreshPerEngine) {
    for (int run = 0; run < 2; ++run) {
        HeadlessEngine eng;
        eng.scenes().Register(0, "Boot", [](Scene& s) {
            s.CreateRoot("controller").Add<Scripted>().onCreate = [](Scripted& c) {
                // The state is found by its type and made with its defaults on first use. The
                // reference must be kept as one, since a copy would lose the increment.
                auto& statics = c.engine().Statics<LaunchStatics>();
                ++statics.launches;
                statics.sentStart = true;
            };
        });
        EXPECT_FALSE(eng.engine().Statics<LaunchStatics>().sentStart) << "a new engine starts fresh";
        eng.Boot(0);
        eng.Step();
        eng.scenes().Load(0, LoadMode::Single);   // a restart
        eng.Step();
        // The boot creates one controller and the reload another, giving 2. The second run also
        // ends at 2, not 4, because its engine began with new state.
        EXPECT_EQ(eng.engine().Statics<LaunchStatics>().launches, 2);
    }
}

TEST(RandomNumbers, TheSameSeedGivesTheSameDrawsWithinBounds) {
    auto draws = [](uint64_t seed) {
        HeadlessEngine eng({.seed = seed});
        std::vector<int32_t> out;
        // For integers the upper bound is left out: -3 to 4 yields the seven values -3 to 3, and
        // 200 draws are plenty to meet them all.
        for (int i = 0; i < 200; ++i) out.push_back(eng.engine().random().Range(-3, 4));
        return out;
    };
    const auto a = draws(7), b = draws(7), c = draws(8);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    std::set<int32_t> seen(a.begin(), a.end());
    EXPECT_EQ(seen, (std::set<int32_t>{-3, -2, -1, 0, 1, 2, 3}));
    Random r(1);
    // An empty range gives back its bound.
    EXPECT_EQ(r.Range(5, 5), 5);
    for (int i = 0; i < 1000; ++i) {
        const float f = r.Range(2.0f, 3.0f);
        ASSERT_GE(f, 2.0f);
        // For floats the upper bound itself is allowed, unlike the integer form.
        ASSERT_LE(f, 3.0f);
    }
}

struct PhasePump final : IFramePump {
    PhasePump(Trace& t, std::string n) : trace(&t), name(std::move(n)) {}
    void Pump() override { trace->push_back(name); }
    Trace* trace;
    std::string name;
};

TEST(Pumps, EachRunsInItsPhase) {
    Trace trace;
    HeadlessEngine eng;
    PhasePump events(trace, "events pump"), net(trace, "net pump"), tweens(trace, "tweens pump"),
        render(trace, "render pump");
    // Registered out of phase order: the phase decides.
    eng.engine().AddPump(FramePhase::Render, render);
    eng.engine().AddPump(FramePhase::Tweens, tweens);
    eng.engine().AddPump(FramePhase::Net, net);
    eng.engine().AddPump(FramePhase::Events, events);
    auto& probe = eng.engine().CreateObject("p").Add<Probe>(trace, "p");
    // Turns on the per-frame entries, which the probe otherwise leaves out of the trace.
    probe.TraceFrames(true);
    auto& s = eng.engine().CreateObject("s").Add<Scripted>();
    // The trace is passed as a parameter, not captured: the lambda is a temporary that dies with
    // this statement, while parameters are copied into the coroutine's own frame and last as long
    // as the routine.
    s.Run([](Trace* t) -> Routine {
        for (;;) {
            co_await NextFrame();
            t->push_back("routine");
        }
    }(&trace));
    trace.clear();
    eng.Step();
    // The routine resumes after OnFrame and before the tweens, so tweens see what both have set in
    // this frame.
    EXPECT_EQ(trace, (Trace{"events pump", "net pump", "p OnStart", "p OnFrame", "routine", "tweens pump",
                            "p OnLateFrame", "render pump", "p OnAfterRender"}));
    trace.clear();
    eng.engine().RemovePump(net);
    eng.engine().RemovePump(render);
    eng.Step();
    EXPECT_EQ(Only(trace, "pump"), (Trace{"events pump", "tweens pump"}));
}

TEST(Pumps, APumpOrListenerThatThrowsAnythingIsLoggedAndTheFrameGoesOn) {
    // Throws plain integers, so a handler that catches only std::exception would let them through
    // and end the frame.
    struct Throwing final : IFramePump, IAppLifecycleListener {
        void Pump() override { throw 7; }
        void OnAppFocus(bool) override { throw 8; }
    } throwing;
    Trace trace;
    HeadlessEngine eng;
    eng.engine().AddPump(FramePhase::Net, throwing);
    eng.engine().AddLifecycleListener(throwing);
    eng.engine().CreateObject("p").Add<Probe>(trace, "p");
    eng.SetFocus(false);
    EXPECT_NO_THROW(eng.Step());
    // The listener throws in the event phase and the pump in the net phase, both ahead of OnStart;
    // that last entry shows the frame carried on past the two.
    EXPECT_EQ(trace, (Trace{"p OnCreate", "p OnEnabled", "p OnAppFocus false", "p OnStart"}));
    EXPECT_TRUE(eng.logs().Contains("Exception in a frame pump"));
    EXPECT_TRUE(eng.logs().Contains("Exception in a lifecycle listener"));
}

}  // namespace
}  // namespace Quarrystone::Platform
