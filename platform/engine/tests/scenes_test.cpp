// Scenes by build index: background loads, held activation, additive loads, unloads, restarts.

#include <gtest/gtest.h>

#include "platform/engine/tests/support/probe.h"

namespace Quarrystone::Platform {
namespace {

using Testing::Only;
using Testing::Probe;
using Testing::Scripted;
using Testing::Trace;

// A live single instance that keeps itself across loads, as the splash display does; a copy
// made while one lives removes itself.
struct SplashStatics {
    // Empty until the first splash is created. It lives in the engine's statics, not in a scene,
    // so it is still set when the boot scene is built a second time.
    Ref<GameObject> instance;
};

class Splash : public Component {
protected:
    // The first splash records its object and moves it out of the boot scene; each later one finds
    // the record and goes away. The boot builder adds a splash every time it runs, so a restart
    // takes the second path.
    void OnCreate() override {
        auto& statics = engine().Statics<SplashStatics>();
        if (statics.instance) {
            engine().Destroy(object());
            // Without this return the copy would overwrite the recorded instance and be kept as
            // well, and the persistent scene would end up with two roots.
            return;
        }
        statics.instance = object();
        engine().KeepAcrossLoads(object());
    }
};

// Every test begins with Boot loaded and both traces empty. Boot's probe has been created and
// enabled by then but not started, so "boot OnStart" turns up in the first frame a test steps.
class SceneLoads : public ::testing::Test {
protected:
    SceneLoads() {
        // The inner lambda outlives this call, so it copies the label pointer; that holds because
        // the labels passed are string literals.
        auto withProbe = [this](const char* label) {
            return [this, label](Scene& scene) { scene.CreateRoot(label).Add<Probe>(trace, label); };
        };
        eng.scenes().Register(0, "Boot", [this](Scene& scene) {
            scene.CreateRoot("boot").Add<Probe>(trace, "boot");
            scene.CreateRoot("splash").Add<Splash>();
        });
        eng.scenes().Register(1, "Menu", withProbe("menu"));
        eng.scenes().Register(2, "Battle", withProbe("battle"));
        eng.scenes().activeChanged.Subscribe([this](Scene* previous, Scene& now) {
            changes.push_back((previous ? previous->Name() : std::string("none")) + " -> " + now.Name());
        });
        // Scene events go into the same trace as the component hooks, so one comparison checks how
        // the two interleave.
        eng.scenes().loaded.Subscribe([this](Scene& s) { trace.push_back("loaded " + s.Name()); });
        eng.scenes().unloaded.Subscribe([this](Scene& s) { trace.push_back("unloaded " + s.Name()); });
        // Comes after the registrations, since it loads index 0. What booting itself traced is
        // then dropped.
        eng.Boot(0);
        trace.clear();
        changes.clear();
    }

    // Joins the names in list order with commas: with Boot and Menu loaded, i = 0 adds "Boot" and
    // i = 1 adds ",Menu".
    std::string Loaded() const {
        std::string names;
        for (int i = 0; i < eng.scenes().Count(); ++i) names += (i ? "," : "") + eng.scenes().At(i).Name();
        return names;
    }

    Trace trace;
    Trace changes;
    // Mutable so that the const Loaded() can query the scenes. Declared last and so destroyed
    // first, while the traces its hooks and handlers write to still exist.
    mutable HeadlessEngine eng;
};

TEST_F(SceneLoads, BootLoadsTheFirstSceneAtOnce) {
    EXPECT_EQ(Loaded(), "Boot");
    EXPECT_EQ(eng.scenes().Active().Name(), "Boot");
    EXPECT_EQ(eng.scenes().Active().BuildIndex(), 0);
    EXPECT_EQ(eng.scenes().Persistent().RootCount(), 1u);   // the splash
}

TEST_F(SceneLoads, AHeldLoadSitsAtNineTenthsWithNoObjects) {
    auto op = eng.scenes().LoadAsync(1, LoadMode::Single);
    ASSERT_TRUE(op);
    // Has to be set before the first step: an unheld load of this scene would finish within one
    // frame.
    op->HoldActivation(true);
    eng.Step(10);
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_FALSE(op->Done());
    EXPECT_EQ(Loaded(), "Boot");
    EXPECT_EQ(trace, Trace{"boot OnStart"});

    trace.clear();
    op->HoldActivation(false);
    eng.Step();
    EXPECT_TRUE(op->Done());
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    EXPECT_EQ(Loaded(), "Menu");
    EXPECT_EQ(changes, Trace{"Boot -> Menu"});
    // The old scene is torn down completely before the new one is created. There is no "menu
    // OnStart" yet, because the load completes after this frame's start phase.
    EXPECT_EQ(trace, (Trace{"boot OnDisabled", "boot OnDestroyed", "unloaded Boot", "menu OnCreate",
                            "menu OnEnabled", "loaded Menu"}));
    EXPECT_EQ(eng.scenes().Persistent().RootCount(), 1u) << "the splash survives a single load";
}

TEST_F(SceneLoads, ProgressRisesOverTheLoadFrames) {
    // Spread over three frames, each frame adds 0.9 / 3 = 0.3.
    eng.scenes().SetLoadFrames(1, 3);
    auto op = eng.scenes().LoadAsync(1, LoadMode::Single);
    std::vector<float> progress;
    for (int i = 0; i < 3; ++i) {
        eng.Step();
        progress.push_back(op->Progress());
    }
    EXPECT_FLOAT_EQ(progress[0], 0.3f);
    EXPECT_FLOAT_EQ(progress[1], 0.6f);
    EXPECT_FLOAT_EQ(progress[2], 1.0f);   // reached 0.9 and, not held, activated in the same phase
    EXPECT_TRUE(op->Done());
}

TEST_F(SceneLoads, AdditiveLoadAndUnloadLeaveTheMenuIntact) {
    eng.scenes().Load(1, LoadMode::Single);
    // Lets the menu's probe start before the trace is cleared; otherwise its OnStart would show up
    // later and break the check that the menu stayed untouched.
    eng.Step();
    Scene& menu = eng.scenes().Active();
    trace.clear();
    changes.clear();

    auto load = eng.scenes().LoadAsync(2, LoadMode::Additive);
    eng.Step();
    ASSERT_TRUE(load->Done());
    EXPECT_EQ(Loaded(), "Menu,Battle");
    EXPECT_EQ(&eng.scenes().Active(), &menu) << "an additive load keeps the active scene";
    Scene* battle = eng.scenes().Find(2);
    ASSERT_NE(battle, nullptr);
    EXPECT_TRUE(eng.scenes().SetActive(*battle));
    EXPECT_EQ(changes, Trace{"Menu -> Battle"});

    auto unload = eng.scenes().UnloadAsync(*battle);
    ASSERT_TRUE(unload);
    eng.Step();
    EXPECT_TRUE(unload->Done());
    EXPECT_FALSE(battle->IsLoaded());
    EXPECT_EQ(Loaded(), "Menu");
    // Unloading the active scene hands the active role to the one that remains, and that is
    // reported as a change too.
    EXPECT_EQ(changes, (Trace{"Menu -> Battle", "Battle -> Menu"}));
    // OnStart falls in the second step: that frame's start phase runs before the unload is carried
    // out.
    EXPECT_EQ(trace, (Trace{"battle OnCreate", "battle OnEnabled", "loaded Battle", "battle OnStart",
                            "battle OnDisabled", "battle OnDestroyed", "unloaded Battle"}));
    EXPECT_TRUE(Only(trace, "menu").empty()) << "nothing of the menu was touched";
    EXPECT_TRUE(menu.Root(0).ActiveInHierarchy());
}

TEST_F(SceneLoads, ScenesAreListedInLoadOrder) {
    // Asked for in the reverse of build index order, so a list sorted by index would read
    // "Boot,Menu,Battle" and fail.
    eng.scenes().LoadAsync(2, LoadMode::Additive);
    eng.scenes().LoadAsync(1, LoadMode::Additive);
    eng.Step();
    EXPECT_EQ(Loaded(), "Boot,Battle,Menu");
    EXPECT_EQ(eng.scenes().Active().Name(), "Boot");
}

TEST_F(SceneLoads, AHeldLoadHoldsBackTheLoadsAfterIt) {
    auto menu = eng.scenes().LoadAsync(1, LoadMode::Additive);
    menu->HoldActivation(true);
    auto battle = eng.scenes().LoadAsync(2, LoadMode::Additive);
    eng.Step(3);
    EXPECT_FALSE(battle->Done());
    // Battle has loaded as far as it can without activating; only the held load ahead of it keeps
    // it there.
    EXPECT_FLOAT_EQ(battle->Progress(), 0.9f);
    menu->HoldActivation(false);
    eng.Step();
    EXPECT_TRUE(menu->Done());
    EXPECT_TRUE(battle->Done());
    EXPECT_EQ(Loaded(), "Boot,Menu,Battle");
}

TEST_F(SceneLoads, ARestartKeepsPersistentObjectsAndCancelsTheHeldLoad) {
    Ref<GameObject> splash = eng.engine().Statics<SplashStatics>().instance;
    ASSERT_TRUE(splash);
    auto held = eng.scenes().LoadAsync(1, LoadMode::Single);
    held->HoldActivation(true);
    eng.Step(2);
    // The controller's destruction reloads the boot scene, as a restart does.
    GameObject& controller = eng.scenes().Active().CreateRoot("controller");
    // The hook runs inside the step below, when the destruction is carried out, so the restart is
    // requested in the middle of a frame while the menu load is still held.
    controller.Add<Scripted>().onDestroyed = [](Scripted& s) { s.engine().scenes().Load(0, LoadMode::Single); };
    eng.engine().Destroy(controller);
    trace.clear();
    eng.Step();
    EXPECT_TRUE(held->Cancelled());
    EXPECT_FALSE(held->Done());
    EXPECT_EQ(Loaded(), "Boot");
    EXPECT_TRUE(splash) << "the kept splash lives on";
    EXPECT_EQ(eng.engine().Statics<SplashStatics>().instance, splash);
    EXPECT_EQ(eng.scenes().Persistent().RootCount(), 1u) << "the new boot scene's splash removed itself";
    EXPECT_EQ(eng.scenes().Active().RootCount(), 1u);
    // No OnStart for the new boot object: it was created after this frame's start phase.
    EXPECT_EQ(Only(trace, "boot"), (Trace{"boot OnDisabled", "boot OnDestroyed", "boot OnCreate", "boot OnEnabled"}));
    eng.Step(5);
    EXPECT_EQ(Loaded(), "Boot") << "the cancelled load never activates";
}

TEST_F(SceneLoads, AnObjectKeptWhileItsSceneIsBuiltStillGetsItsHooks) {
    eng.scenes().Register(3, "Overlay", [this](Scene& s) {
        GameObject& overlay = s.CreateRoot("overlay");
        overlay.Add<Probe>(trace, "overlay");
        // Moves the object to the persistent scene while the builder is still running, before its
        // first hook.
        overlay.engine().KeepAcrossLoads(overlay);
        EXPECT_TRUE(Only(trace, "overlay").empty()) << "still no hooks inside the builder";
    });
    eng.scenes().Load(3, LoadMode::Single);
    eng.Step();
    EXPECT_EQ(Only(trace, "overlay"), (Trace{"overlay OnCreate", "overlay OnEnabled", "overlay OnStart"}));
    // The splash and the overlay.
    EXPECT_EQ(eng.scenes().Persistent().RootCount(), 2u);
    eng.scenes().Load(1, LoadMode::Single);
    eng.Step(2);
    EXPECT_EQ(Only(trace, "overlay"), (Trace{"overlay OnCreate", "overlay OnEnabled", "overlay OnStart"}))
        << "a kept object lives through a single load untouched";
}

TEST_F(SceneLoads, AThrowingSceneHandlerIsLoggedAndTheLoadGoesOn) {
    eng.scenes().loaded.Subscribe([](Scene&) { throw std::runtime_error("handler failed"); });
    auto op = eng.scenes().LoadAsync(1, LoadMode::Additive);
    eng.Step(2);
    EXPECT_TRUE(op->Done());
    EXPECT_EQ(Loaded(), "Boot,Menu");
    EXPECT_TRUE(eng.logs().Contains("Exception in a scene loaded handler: handler failed"));
    // The menu starts in the second of the two frames, so this also shows that the exception did
    // not stop the loop.
    EXPECT_EQ(Only(trace, "menu OnStart").size(), 1u) << "frames go on";
}

TEST_F(SceneLoads, BadRequestsAreRefusedWithAnError) {
    EXPECT_EQ(eng.scenes().LoadAsync(7, LoadMode::Single), nullptr);
    EXPECT_TRUE(eng.logs().Contains("Scene with build index 7 cannot be loaded"));
    EXPECT_EQ(eng.scenes().LoadAsync("Nowhere", LoadMode::Single), nullptr);
    EXPECT_EQ(eng.scenes().UnloadAsync(eng.scenes().Active()), nullptr);
    EXPECT_TRUE(eng.logs().Contains("it is the only one loaded"));
    // A refused request must leave nothing queued that a later frame would carry out.
    eng.Step();
    EXPECT_EQ(Loaded(), "Boot");
}

TEST_F(SceneLoads, ALoadByNameAndARoutineThatWaitsForIt) {
    auto& waiter = eng.scenes().Active().CreateRoot("waiter").Add<Scripted>();
    // The single load destroys what belongs to Boot; unless kept, the waiter would go with it and
    // its routine could not resume.
    eng.engine().KeepAcrossLoads(waiter.object());
    bool resumed = false;
    int64_t resumedAt = 0;
    // Captures nothing and takes all it needs as parameters, which are copied into the coroutine's
    // frame; captures would stay in the lambda object instead.
    auto wait = [](std::shared_ptr<SceneOp> op, bool* flag, int64_t* at, Engine* e) -> Routine {
        co_await WaitFor(op);
        *flag = op->Done();
        *at = e->time().FrameCount();
    };
    auto op = eng.scenes().LoadAsync("Battle", LoadMode::Single);
    waiter.Run(wait(op, &resumed, &resumedAt, &eng.engine()));
    eng.Step();
    EXPECT_TRUE(op->Done());
    EXPECT_FALSE(resumed) << "the routine phase comes before the scene phase";
    eng.Step();
    EXPECT_TRUE(resumed);
    // Frame 1 completes the load after its routine phase has passed, so the routine sees it in
    // frame 2.
    EXPECT_EQ(resumedAt, 2);
    EXPECT_EQ(eng.scenes().Active().Name(), "Battle");
}

TEST_F(SceneLoads, UnloadsOfEveryLoadedSceneInOneFrameLeaveTheLastOneLoaded) {
    auto load = eng.scenes().LoadAsync(2, LoadMode::Additive);
    eng.Step();
    ASSERT_TRUE(load->Done());
    Scene& boot = eng.scenes().At(0);
    Scene& battle = *eng.scenes().Find(2);
    ASSERT_TRUE(eng.scenes().SetActive(battle));
    // Both requests are accepted because two scenes are loaded when they are made. The check is
    // repeated when each is carried out: Boot goes, and Battle, by then the last, has its unload
    // cancelled.
    auto first = eng.scenes().UnloadAsync(boot);
    auto second = eng.scenes().UnloadAsync(battle);
    ASSERT_TRUE(first && second) << "each is refused only once it would leave no scene";
    eng.Step();
    EXPECT_TRUE(first->Done());
    EXPECT_TRUE(second->Cancelled());
    EXPECT_EQ(Loaded(), "Battle");
    EXPECT_EQ(&eng.scenes().Active(), &battle);
    EXPECT_TRUE(eng.logs().Contains("Scene Battle cannot be unloaded: it is the only one loaded"));
}

TEST_F(SceneLoads, ALoadAskedByADestroyHookOutsideAFrameWaitsForTheRunningOne) {
    int menus = 0;
    eng.scenes().Register(3, "Doomed", [this](Scene& scene) {
        // Fires while Doomed is being torn down for the Battle load, with "second" possibly still
        // to be destroyed. Running the Menu load right here would nest one teardown in another.
        scene.CreateRoot("first").Add<Scripted>().onDestroyed = [this](Scripted&) {
            eng.scenes().Load(1, LoadMode::Single);
        };
        scene.CreateRoot("second").Add<Probe>(trace, "second");
    });
    eng.scenes().loaded.Subscribe([&menus](Scene& s) { menus += s.Name() == "Menu"; });
    eng.scenes().Load(3, LoadMode::Single);
    eng.scenes().Load(2, LoadMode::Single);   // before any frame: the flush runs at once
    EXPECT_EQ(menus, 1) << "the hook's load ran once the running one was done";
    EXPECT_EQ(Loaded(), "Menu");
    // Exactly one line shows that the object was destroyed, and not twice.
    EXPECT_EQ(Only(trace, "second OnDestroyed").size(), 1u);
    // Nothing is left waiting: a further frame changes no scene.
    eng.Step();
    EXPECT_EQ(Loaded(), "Menu");
}

}  // namespace
}  // namespace Quarrystone::Platform
