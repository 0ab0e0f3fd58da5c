// Game objects, components and their hooks on the headless backend.

#include <gtest/gtest.h>

#include <functional>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/tests/support/probe.h"

namespace Quarrystone::Platform {
namespace {

using Testing::Only;
using Testing::Probe;
using Testing::Scripted;
using Testing::Trace;

// Builds small trees of objects on a headless engine, steps it frame by frame and checks which
// hooks ran, in what order, and what is left afterwards. Probes write their label and hook to the
// shared trace, and Scripted components run a test's own code inside a hook. The trace only grows,
// so a test clears it before the stretch it wants to read. Creating and switching run their hooks
// within the call, while OnStart, the frame hooks and the removal of destroyed objects wait for
// Step, so where a Step stands between two checks matters.
class Objects : public ::testing::Test {
protected:
    Objects() {
        // The boot scene's builder makes nothing, so root and component counts see only what a
        // test adds. It has to be registered before Boot asks for scene 0.
        eng.scenes().Register(0, "Boot", [](Scene&) {});
        eng.Boot(0);
    }
    Trace trace;   // outlives the engine, whose shut-down still runs hooks
    HeadlessEngine eng;
};

// One row: the three switches set while the prefab is built, then the hooks expected at four
// successive moments. The trace is cleared between the moments, so each list holds only what is
// new.
struct HookCase {
    const char* name;
    bool rootActive, childActive, rootEnabled;
    Trace built;          // right after Instantiate
    Trace firstFrame;     // in the frame after it
    Trace activated;      // after activating everything
    Trace nextFrame;      // in the frame after that
};

// The rows share one rule: an object's OnCreate is followed at once by its OnEnabled, parents
// before children, and OnStart waits for the next frame. An inactive object hears nothing, not
// even OnCreate, until it is activated. A disabled component on an active object does get
// OnCreate, but OnEnabled and OnStart wait until it is enabled.
TEST_F(Objects, HookOrderForActiveInactiveAndLateActivatedPrefabs) {
    const HookCase cases[] = {
        {"active", true, true, true,
         {"root OnCreate", "root OnEnabled", "child OnCreate", "child OnEnabled"},
         {"root OnStart", "child OnStart"}, {}, {}},
        {"inactive child", true, false, true,
         {"root OnCreate", "root OnEnabled"}, {"root OnStart"},
         {"child OnCreate", "child OnEnabled"}, {"child OnStart"}},
        {"inactive root", false, true, true, {}, {},
         {"root OnCreate", "root OnEnabled", "child OnCreate", "child OnEnabled"},
         {"root OnStart", "child OnStart"}},
        {"disabled root component", true, true, false,
         {"root OnCreate", "child OnCreate", "child OnEnabled"}, {"child OnStart"},
         {"root OnEnabled"}, {"root OnStart"}},
    };
    for (const HookCase& c : cases) {
        SCOPED_TRACE(c.name);
        trace.clear();
        Probe* rootProbe = nullptr;
        GameObject* child = nullptr;
        // The switches are set inside the builder because no hook has run there yet; set after
        // Instantiate, the root and child would already have had OnCreate and OnEnabled. The two
        // pointers are filled here for the activation step below.
        GameObject& root = eng.engine().Instantiate([&](GameObject& r) {
            r.SetName("root");
            rootProbe = &r.Add<Probe>(trace, "root");
            rootProbe->SetEnabled(c.rootEnabled);
            child = &r.AddChild("child");
            child->Add<Probe>(trace, "child");
            child->SetActive(c.childActive);
            r.SetActive(c.rootActive);
            EXPECT_TRUE(trace.empty()) << "a prefab's builder runs no hook";
        });
        EXPECT_EQ(trace, c.built);
        trace.clear();
        eng.Step();
        EXPECT_EQ(trace, c.firstFrame);
        trace.clear();
        // Hooks run inside these three calls, as the trace is read before the next Step. Switching
        // on what is already on adds nothing: the "active" row expects an empty list here.
        root.SetActive(true);
        child->SetActive(true);
        rootProbe->SetEnabled(true);
        EXPECT_EQ(trace, c.activated);
        trace.clear();
        eng.Step();
        EXPECT_EQ(trace, c.nextFrame);
        trace.clear();
        eng.engine().Destroy(root);
        eng.Step();
        // By now every row has both probes enabled and started, so one expectation fits them all:
        // the whole tree is disabled first, and only then destroyed, root before child each time.
        EXPECT_EQ(trace, (Trace{"root OnDisabled", "child OnDisabled", "root OnDestroyed", "child OnDestroyed"}));
    }
}

TEST_F(Objects, FrameHooksRunInPhaseOrder) {
    auto& probe = eng.engine().CreateObject("a").Add<Probe>(trace, "a");
    probe.TraceFrames(true);
    eng.Step(2);
    // Two frames: OnStart comes once, ahead of the first OnFrame, and then the three frame hooks
    // repeat.
    EXPECT_EQ(trace, (Trace{"a OnCreate", "a OnEnabled", "a OnStart", "a OnFrame", "a OnLateFrame",
                            "a OnAfterRender", "a OnFrame", "a OnLateFrame", "a OnAfterRender"}));
}

TEST_F(Objects, ASelfDestroyingCopyNeverStartsNorTicks) {
    const Prefab selfDestroying = [&](GameObject& root) {
        root.SetName("copy");
        root.Add<Probe>(trace, "copy").TraceFrames(true);
        // Destroy is called while the copy is still getting its creation hooks. It only marks the
        // object, so Instantiate can still return it.
        root.Add<Scripted>().onCreate = [](Scripted& s) { s.engine().Destroy(s.object()); };
    };
    // Made outside a frame, and from a component's frame hook.
    Ref<GameObject> outside = eng.engine().Instantiate(selfDestroying);
    Ref<GameObject> inside;
    // The spawner's OnStart runs within the first Step, so the second copy is made in the middle
    // of a frame.
    eng.engine().CreateObject("spawner").Add<Scripted>().onStart = [&](Scripted& s) {
        inside = s.engine().Instantiate(selfDestroying);
    };
    // Still alive although its own OnCreate asked for the destroy: the removal waits for a Step.
    EXPECT_TRUE(outside);
    eng.Step(3);
    EXPECT_FALSE(outside);
    EXPECT_FALSE(inside);
    EXPECT_EQ(Only(trace, "OnStart"), Trace{});
    EXPECT_EQ(Only(trace, "OnFrame"), Trace{});
    // One entry from each copy. This also proves that the inner copy was really made, since a Ref
    // that was never assigned would read false above as well.
    EXPECT_EQ(Only(trace, "OnDestroyed").size(), 2u);
}

TEST_F(Objects, ARefLivesUntilTheFlush) {
    GameObject& target = eng.engine().CreateObject("target");
    Ref<Probe> probe = target.Add<Probe>(trace, "target");
    Ref<GameObject> ref = target;
    std::vector<std::string> seen;
    auto& killer = eng.engine().CreateObject("killer").Add<Scripted>();
    // The Destroy comes in OnFrame and the Refs are read again right after it and in OnLateFrame.
    // Both still read alive, so hooks later in the same frame can go on using the object; only
    // after the Step are they null.
    killer.onFrame = [&](Scripted& s) {
        if (ref) s.engine().Destroy(*ref);
        seen.push_back(ref ? "frame: alive" : "frame: gone");
    };
    killer.onLateFrame = [&](Scripted&) { seen.push_back(probe ? "late: alive" : "late: gone"); };
    eng.Step();
    EXPECT_EQ(seen, (Trace{"frame: alive", "late: alive"}));
    EXPECT_FALSE(ref);
    // A Ref to a component goes null along with its object, though only the object was destroyed.
    EXPECT_FALSE(probe);
    EXPECT_EQ(probe.get(), nullptr);
    // A new object may reuse the slot: the old Ref still reads null.
    GameObject& next = eng.engine().CreateObject("next");
    EXPECT_FALSE(ref);
    EXPECT_TRUE(Ref<GameObject>(next));
}

TEST_F(Objects, BandsThenCreationOrderTheHooks) {
    struct Made {
        const char* label;
        int band;
    };
    // Listed in mixed order, so that creation order alone would put "audio" first. The two Default
    // entries show the tie within a band, and the plain number -201 shows that a band need not be
    // a named one: it sorts just ahead of the coordinator.
    const Made made[] = {{"audio", ExecutionBand::LateAudio}, {"coordinator", ExecutionBand::Coordinator},
                         {"first", ExecutionBand::Default},    {"camera", ExecutionBand::Camera},
                         {"second", ExecutionBand::Default},   {"early", -201}};
    for (const Made& m : made) eng.engine().CreateObject(m.label).Add<Probe>(trace, m.label, m.band).TraceFrames(true);
    trace.clear();
    eng.Step();
    EXPECT_EQ(Only(trace, "OnFrame"), (Trace{"early OnFrame", "coordinator OnFrame", "first OnFrame",
                                             "second OnFrame", "camera OnFrame", "audio OnFrame"}));
    // OnStart follows the bands as well: "early" was created last and starts first.
    EXPECT_EQ(Only(trace, "OnStart").front(), "early OnStart");
    // One added later joins its band, after the band's earlier members.
    eng.engine().CreateObject("third").Add<Probe>(trace, "third").TraceFrames(true);
    trace.clear();
    eng.Step();
    EXPECT_EQ(Only(trace, "OnLateFrame"),
              (Trace{"early OnLateFrame", "coordinator OnLateFrame", "first OnLateFrame", "second OnLateFrame",
                     "third OnLateFrame", "camera OnLateFrame", "audio OnLateFrame"}));
}

// Add runs OnCreate and OnEnabled at once, even in the middle of a frame, but the new component
// gets none of that frame's remaining hooks: no OnLateFrame follows until it has had its OnStart
// in the next frame.
TEST_F(Objects, AComponentAddedInAFrameStartsInTheNext) {
    Probe* late = nullptr;
    auto& adder = eng.engine().CreateObject("adder").Add<Scripted>();
    adder.onFrame = [&](Scripted& s) {
        // The pointer doubles as the "already added" flag; without the test, each frame would add
        // another probe.
        if (!late) {
            late = &s.object().Add<Probe>(trace, "late");
            late->TraceFrames(true);
        }
    };
    eng.Step();
    EXPECT_EQ(trace, (Trace{"late OnCreate", "late OnEnabled"}));
    trace.clear();
    eng.Step();
    EXPECT_EQ(trace, (Trace{"late OnStart", "late OnFrame", "late OnLateFrame", "late OnAfterRender"}));
}

// Compares by distance, because a quarter turn built from floats leaves tiny remainders where
// exact arithmetic gives 0.
bool Near(glm::vec3 a, glm::vec3 b) { return glm::length(a - b) < 1e-4f; }

TEST_F(Objects, ACopyUnderAParentKeepsItsLocalPlacementUnlessAskedForWorld) {
    GameObject& parent = eng.engine().CreateObject("parent");
    parent.transform().SetLocalPosition({10, 0, 0});
    parent.transform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    parent.transform().SetLocalScale(glm::vec3(2.0f));
    const Prefab prefab = [](GameObject& root) { root.transform().SetLocalPosition({1, 2, 3}); };

    GameObject& local = eng.engine().Instantiate(prefab, &parent.transform());
    EXPECT_EQ(local.parent(), &parent);
    EXPECT_TRUE(Near(local.transform().localPosition(), {1, 2, 3}));
    // Traced from the local {1, 2, 3}: the scale of 2 gives {2, 4, 6}, the quarter turn about y
    // takes x to -z and z to x, giving {6, 4, -2}, and the parent's position makes it {16, 4, -2}.
    EXPECT_TRUE(Near(local.transform().Position(), {10 + 2 * 3, 4, -2 * 1}));

    // With the last argument true, what the builder set is taken as the world placement. The
    // parent's scale of 2 must then be cancelled in the copy's local scale, hence a world scale of
    // 1.
    GameObject& world = eng.engine().Instantiate(prefab, &parent.transform(), true);
    EXPECT_TRUE(Near(world.transform().Position(), {1, 2, 3}));
    EXPECT_TRUE(Near(world.transform().LossyScale(), glm::vec3(1.0f)));

    // Moving an object keeps its world placement only when asked.
    GameObject& loose = eng.engine().CreateObject("loose");
    loose.transform().SetLocalPosition({1, 0, 0});
    loose.transform().SetParent(&parent.transform(), true);
    EXPECT_TRUE(Near(loose.transform().Position(), {1, 0, 0}));
    // Without a parent the object becomes a root of the active scene rather than belonging to
    // none.
    loose.transform().SetParent(nullptr, false);
    EXPECT_EQ(loose.parent(), nullptr);
    EXPECT_EQ(loose.scene(), &eng.scenes().Active());
}

// The world placement as composed from the local placements up the parents, with nothing kept.
glm::mat4 ComposedToWorld(const Transform& t) {
    // Read from the right: a point is scaled, then turned, then moved. Another order would let the
    // scale or the turn act on the position too.
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                            glm::scale(glm::mat4(1.0f), t.localScale());
    // The parent's matrix goes on the left, so the child's own placement applies first. The
    // recursion ends at a root, whose local placement is its world placement.
    return t.parent() ? ComposedToWorld(*t.parent()) * local : local;
}

// World placements are kept between changes: every kind of change, of any object up the line,
// reaches the next reading of every object below it.
TEST_F(Objects, AKeptWorldPlacementFollowsEveryChangeAboveIt) {
    Engine& e = eng.engine();
    GameObject& top = e.CreateObject("top");
    GameObject& middle = top.AddChild("middle");
    GameObject& low = middle.AddChild("low");
    GameObject& other = e.CreateObject("other");
    other.transform().SetLocalPosition({-4, 1, 0});
    other.transform().SetLocalScale({3, 3, 3});
    GameObject* copy = nullptr;
    const glm::quat quarter = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    // The rows run in order and build on each other: the copy is made under "other" so that the
    // last row, which moves "other", must reach it too. No row needs expected numbers, as each
    // result is compared with a fresh composition.
    const struct {
        const char* name;
        std::function<void()> change;
    } changes[] = {
        {"the top moved", [&] { top.transform().SetLocalPosition({5, 0, 0}); }},
        {"the top turned", [&] { top.transform().SetLocalRotation(quarter); }},
        {"the middle scaled", [&] { middle.transform().SetLocalScale({2, 1, 1}); }},
        {"the low moved", [&] { low.transform().SetLocalPosition({0, 1, 0}); }},
        {"the middle placed in the world", [&] { middle.transform().SetPosition({1, 2, 3}); }},
        {"the middle turned in the world", [&] { middle.transform().SetRotation(glm::inverse(quarter)); }},
        {"the middle moved under another, keeping its place", [&] { middle.transform().SetParent(&other.transform(), true); }},
        {"the middle moved back, keeping its local placement", [&] { middle.transform().SetParent(&top.transform(), false); }},
        {"the middle made a root", [&] { middle.transform().SetParent(nullptr, true); }},
        {"the middle copied under the other, in place", [&] { copy = &e.Clone(middle, &other.transform(), true); }},
        {"the other moved", [&] { other.transform().SetLocalPosition({0, 0, 7}); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        // Reading before the change makes sure there is a kept placement to go stale. Without
        // this, the reading after the change might simply be the first one, and a missed update
        // would not show.
        for (const GameObject* o : {&top, &middle, &low, &other}) (void)o->transform().LocalToWorld();   // kept
        // Null until the copying row has run.
        if (copy) (void)copy->transform().LocalToWorld();
        c.change();
        for (const GameObject* o : {&top, &middle, &low, &other}) {
            // Exact equality, not Near: the kept matrix must come from the same products in the
            // same order as the composed one.
            EXPECT_EQ(o->transform().LocalToWorld(), ComposedToWorld(o->transform())) << o->name();
            const Transform* parent = o->transform().parent();
            const glm::vec3 local = o->transform().localPosition();
            // The position is the local position carried through the parent's matrix; the 1 in the
            // fourth place makes the parent's translation count. A root's position is its local
            // one unchanged.
            EXPECT_EQ(o->transform().Position(), parent ? glm::vec3(ComposedToWorld(*parent) * glm::vec4(local, 1.0f)) : local)
                << o->name();
        }
        if (copy) {
            EXPECT_EQ(copy->transform().LocalToWorld(), ComposedToWorld(copy->transform()));
            // The copy's only child, made from "low": a change must reach below the copied object
            // as well.
            const Transform& copiedLow = copy->transform().Child(0);
            EXPECT_EQ(copiedLow.LocalToWorld(), ComposedToWorld(copiedLow));
        }
    }
}

TEST_F(Objects, SiblingOrderFollowsTheTransformCalls) {
    GameObject& parent = eng.engine().CreateObject("parent");
    for (const char* name : {"a", "b", "c"}) parent.AddChild(name);
    // Joins the one-letter names in sibling order, so that "cab" reads as c, a, b.
    auto order = [&] {
        std::string s;
        for (size_t i = 0; i < parent.transform().ChildCount(); ++i) s += parent.transform().Child(i).object().name();
        return s;
    };
    // Refers to the transform itself, not to the place at index 2, so it still means "c" after the
    // order changes.
    Transform& c = parent.transform().Child(2);
    c.SetAsFirstSibling();
    EXPECT_EQ(order(), "cab");
    EXPECT_EQ(c.SiblingIndex(), 0u);
    // An index past the end is taken as the last place.
    c.SetSiblingIndex(99);
    EXPECT_EQ(order(), "abc");
    // The index counts with the moved child taken out: "a" leaves "bc" and goes in at 1, giving
    // "bac".
    parent.transform().Child(0).SetSiblingIndex(1);
    EXPECT_EQ(order(), "bac");
    // Re-parenting onto the same parent moves to the end, as for any new child.
    parent.transform().Child(0).SetParent(&parent.transform(), false);
    EXPECT_EQ(order(), "acb");
}

TEST_F(Objects, AParentInsideTheOwnSubtreeIsRefused) {
    GameObject& root = eng.engine().CreateObject("root");
    GameObject& child = root.AddChild("child");
    // Would close a loop, the root under its own child. The call is refused with a log entry, does
    // not throw, and leaves both parents as they were.
    root.transform().SetParent(&child.transform(), false);
    EXPECT_EQ(root.parent(), nullptr);
    EXPECT_EQ(child.parent(), &root);
    EXPECT_TRUE(eng.logs().Contains("own subtree"));
}

TEST_F(Objects, ReparentingUnderAnInactiveParentDisables) {
    GameObject& hidden = eng.engine().CreateObject("hidden");
    hidden.SetActive(false);
    GameObject& moving = eng.engine().CreateObject("moving");
    moving.Add<Probe>(trace, "moving");
    trace.clear();
    moving.transform().SetParent(&hidden.transform(), false);
    EXPECT_FALSE(moving.ActiveInHierarchy());
    // The object's own switch is untouched; only the combined state, which takes in the parents,
    // has gone off. That is why activating the parent alone brings it back below.
    EXPECT_TRUE(moving.ActiveSelf());
    EXPECT_EQ(trace, Trace{"moving OnDisabled"});
    hidden.SetActive(true);
    // Only OnEnabled this time: OnCreate came when the probe was added and is not repeated.
    EXPECT_EQ(trace, (Trace{"moving OnDisabled", "moving OnEnabled"}));
}

TEST_F(Objects, FindLooksOnTheObjectBelowAndAbove) {
    GameObject& root = eng.engine().CreateObject("root");
    GameObject& mid = root.AddChild("mid");
    GameObject& leaf = mid.AddChild("leaf");
    Probe& deep = leaf.Add<Probe>(trace, "deep");
    Scripted& top = root.Add<Scripted>();
    // Find looks at the object itself and no further.
    EXPECT_EQ(root.Find<Probe>(), nullptr);
    EXPECT_EQ(root.FindInChildren<Probe>(), &deep);
    EXPECT_EQ(leaf.FindInParents<Scripted>(), &top);
    // The search goes by base class too, so asking for Component returns the root's Scripted.
    EXPECT_EQ(root.Find<Component>(), &top);
    // The leaf's own switch stays on, but an inactive parent is enough to hide it from the search
    // unless inactive objects are asked for.
    mid.SetActive(false);
    EXPECT_EQ(root.FindInChildren<Probe>(), nullptr);
    EXPECT_EQ(root.FindInChildren<Probe>(true), &deep);
}

TEST_F(Objects, ADelayedDestroyWaitsForGameTime) {
    Ref<GameObject> ref = eng.engine().CreateObject("doomed");
    eng.engine().Destroy(*ref, 0.5f);
    eng.Step(29);   // 29/60 s
    EXPECT_TRUE(ref);
    eng.time().SetScale(0);
    eng.Step(100);
    EXPECT_TRUE(ref) << "game time stands still at scale 0";
    eng.time().SetScale(1);
    // Scale 0 added nothing in 100 frames, so this is the 30th frame that counts: 30/60 s reaches
    // the 0.5 s delay.
    eng.Step(1);
    EXPECT_FALSE(ref);
}

// A copy put away after a delay goes inactive in the very frame a delayed destroy of its twin is
// gone, and hears OnDisabled then; a destroy before then wins, and a renewal calls it off.
TEST_F(Objects, APutAwayGoesInactiveInTheFrameADelayedDestroyWouldEnd) {
    Ref<GameObject> kept = eng.engine().CreateObject("kept");
    kept->Add<Probe>(trace, "kept");
    Ref<GameObject> twin = eng.engine().CreateObject("twin");
    eng.engine().PutAway(*kept, 0.5f);
    eng.engine().Destroy(*twin, 0.5f);
    // The twin sets the pace: the loop runs until its delayed destroy has happened, so no frame
    // number is assumed. The ASSERT ends the loop should the twin never go.
    for (int frame = 1; twin; ++frame) {
        trace.clear();
        eng.Step(1);
        ASSERT_LT(frame, 100);
        EXPECT_EQ(kept->ActiveSelf(), static_cast<bool>(twin)) << "frame " << frame;
        // Nothing in the earlier frames and one OnDisabled in the frame the twin goes, so the hook
        // comes neither early nor twice.
        EXPECT_EQ(Only(trace, "OnDisabled"), twin ? Trace{} : Trace{"kept OnDisabled"}) << "frame " << frame;
    }
    EXPECT_TRUE(kept) << "put away, not destroyed";

    // Taken again early by hand and renewed: the pending put-away no longer applies.
    kept->SetActive(true);
    eng.engine().PutAway(*kept, 0.2f);
    kept->SetActive(false);
    // Renewed while the put-away of 0.2 s is still pending. The 60 frames that follow are a full
    // second, well past its due time, and the object must stay active.
    ASSERT_TRUE(eng.engine().Renew(*kept));
    kept->SetActive(true);
    eng.Step(60);
    EXPECT_TRUE(kept->ActiveSelf());

    // Destroyed before its put-away is due: it is gone, and the put-away finds nothing.
    eng.engine().PutAway(*kept, 0.2f);
    eng.engine().Destroy(*kept);
    // Half a second, so the put-away comes due after its object has already been removed.
    eng.Step(30);
    EXPECT_FALSE(kept);
}

TEST_F(Objects, DestroysMadeInTheFlushRunInTheSameFlush) {
    Ref<GameObject> second = eng.engine().CreateObject("second");
    second->Add<Probe>(trace, "second");
    GameObject& first = eng.engine().CreateObject("first");
    // The second destroy is asked for while the first is being carried out. One Step must take
    // both; left for the next frame, the second object would still be alive at the check.
    first.Add<Scripted>().onDestroyed = [&](Scripted& s) {
        if (second) s.engine().Destroy(*second);
    };
    eng.engine().Destroy(first);
    eng.Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(Only(trace, "OnDestroyed"), Trace{"second OnDestroyed"});
}

TEST_F(Objects, WhatADyingObjectsHooksAddToItNeverRuns) {
    Ref<GameObject> child;
    Ref<Probe> added;
    GameObject& dying = eng.engine().CreateObject("dying");
    // Adding to an object that is being destroyed still returns usable references, so the hook
    // itself does not fail. What was added goes with the object, and the probe hears no hook at
    // all, not even OnDestroyed.
    dying.Add<Scripted>().onDestroyed = [&](Scripted& s) {
        child = s.object().AddChild("late child");
        added = s.object().Add<Probe>(trace, "late");
    };
    eng.engine().Destroy(dying);
    eng.Step(2);
    EXPECT_FALSE(child);
    EXPECT_FALSE(added);
    EXPECT_TRUE(trace.empty());
}

TEST_F(Objects, AThrowingHookIsLoggedWithItsObjectAndTheFrameGoesOn) {
    eng.engine().CreateObject("thrower").Add<Scripted>().onFrame = [](Scripted&) { throw std::runtime_error("boom"); };
    // Created after the thrower in the same band, so its OnFrame comes after the throw. Two frames
    // counted in two steps means the throw cost it none.
    auto& after = eng.engine().CreateObject("after").Add<Probe>(trace, "after");
    eng.Step(2);
    EXPECT_EQ(after.frames, 2);
    EXPECT_TRUE(eng.logs().Contains("Exception in OnFrame of thrower: boom"));
}

TEST_F(Objects, ACopyBeingBuiltCannotBeMovedOut) {
    GameObject& other = eng.engine().CreateObject("other");
    GameObject& copy = eng.engine().Instantiate([&](GameObject& root) {
        root.SetName("copy");
        // Both directions are tried: the copy moved out under another object, and an outside
        // object moved in under the copy. Each is refused with a log entry, and the build carries
        // on.
        root.transform().SetParent(&other.transform(), false);
        other.transform().SetParent(&root.transform(), false);
    });
    EXPECT_EQ(copy.parent(), nullptr);
    EXPECT_EQ(other.parent(), nullptr);
    EXPECT_TRUE(eng.logs().Contains("still being built"));
}

TEST_F(Objects, AFailingPrefabLeavesNothingBehind) {
    const size_t before = eng.engine().LiveComponentCount();
    // The builder's exception reaches the caller of Instantiate. The probe added before the throw
    // has had no OnCreate, so it gets no OnDestroyed either and the trace stays empty.
    EXPECT_THROW(eng.engine().Instantiate([&](GameObject& root) {
        root.Add<Probe>(trace, "half");
        throw std::runtime_error("bad prefab");
    }),
                 std::runtime_error);
    eng.Step();
    EXPECT_EQ(eng.engine().LiveComponentCount(), before);
    EXPECT_EQ(eng.scenes().Active().RootCount(), 0u);
    EXPECT_TRUE(trace.empty());
}

TEST_F(Objects, AHookThatSwitchesOtherObjectsLetsTheSwitchInProgressFinish) {
    GameObject& a = eng.engine().CreateObject("A");
    // Inactive before anything is added, so that OnCreate waits for the SetActive under test.
    a.SetActive(false);
    // Added before A's probe, so its OnCreate, and with it the switching of B and C, comes ahead
    // of the probe's.
    auto& script = a.Add<Scripted>();
    a.Add<Probe>(trace, "A");
    a.AddChild("a").Add<Probe>(trace, "a");
    GameObject& b = eng.engine().CreateObject("B");
    b.SetActive(false);
    b.Add<Probe>(trace, "B");
    b.AddChild("b").Add<Probe>(trace, "b");
    GameObject& c = eng.engine().CreateObject("C");
    c.Add<Probe>(trace, "C");
    c.AddChild("c").Add<Probe>(trace, "c");
    script.onCreate = [&](Scripted&) {
        b.SetActive(true);
        c.SetActive(false);
    };
    trace.clear();
    a.SetActive(true);
    // The switches made inside the hook run to their end, children included, before A's own goes
    // on from where it was.
    EXPECT_EQ(trace, (Trace{"B OnCreate", "B OnEnabled", "b OnCreate", "b OnEnabled", "C OnDisabled", "c OnDisabled",
                            "A OnCreate", "A OnEnabled", "a OnCreate", "a OnEnabled"}));
    trace.clear();
    a.SetActive(false);
    EXPECT_EQ(trace, (Trace{"A OnDisabled", "a OnDisabled"}));
}

}  // namespace
}  // namespace Quarrystone::Platform
