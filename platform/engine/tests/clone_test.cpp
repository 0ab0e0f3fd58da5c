// Clone of a live object: what is copied, the Refs into the copied subtree pointing at the copies,
// the hooks of the copies, and the Ref that reaches through to an inert stand-in once dead.

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/tests/support/probe.h"

namespace Quarrystone::Platform {
namespace {

using Testing::Only;
using Testing::Probe;
using Testing::Trace;

// A component that holds Refs: to its own object's sibling, to a component, and to something.
class Linker : public Component {
public:
    Ref<GameObject> object;
    Ref<Probe> probe;
    std::vector<Ref<Component>> list;
    int value = 0;

protected:
    void VisitRefs(RefVisitor& visit) override {
        visit(object);
        visit(probe);
        visit(list);
    }
};

// A component whose copies are refused (it owns something it cannot share).
class Owner : public Component {
public:
    std::unique_ptr<int> owned = std::make_unique<int>(1);
    Owner() = default;
    Owner(const Owner&) = delete;
};

class Clones : public ::testing::Test {
protected:
    Clones() {
        eng.scenes().Register(0, "Boot", [](Scene&) {});
        eng.Boot(0);
    }
    Trace trace;
    HeadlessEngine eng;
};

TEST_F(Clones, RefsIntoTheSubtreePointAtTheCopiesAndTheOthersStay) {
    GameObject& outside = eng.engine().CreateObject("Outside");
    Probe& outsideProbe = outside.Add<Probe>(trace, "outside");
    GameObject& card = eng.engine().CreateObject("Card");
    card.transform().SetLocalPosition({1, 2, 3});
    GameObject& art = card.AddChild("Art");
    GameObject& hidden = card.AddChild("Hidden");
    hidden.SetActive(false);
    Probe& artProbe = art.Add<Probe>(trace, "art");
    Linker& link = card.Add<Linker>();
    link.value = 7;
    link.list = {Ref<Component>(artProbe), Ref<Component>(outsideProbe)};

    struct Case {
        const char* what;
        GameObject* object;
        Probe* probe;
        bool objectInside, probeInside;
    };
    const Case cases[] = {
        {"both inside", &art, &artProbe, true, true},
        {"object inside, probe outside", &hidden, &outsideProbe, true, false},
        {"both outside", &outside, &outsideProbe, false, false},
        {"the root itself", &card, &artProbe, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        link.object = *c.object;
        link.probe = *c.probe;
        GameObject& copy = eng.engine().Clone(card);
        Linker* twin = copy.Find<Linker>();
        ASSERT_NE(twin, nullptr);
        EXPECT_NE(twin, &link);
        EXPECT_EQ(twin->value, 7);
        EXPECT_EQ(copy.name(), "Card");
        EXPECT_EQ(copy.transform().localPosition(), glm::vec3(1, 2, 3));
        ASSERT_EQ(copy.transform().ChildCount(), 2u);
        GameObject& twinArt = copy.transform().Child(0).object();
        GameObject& twinHidden = copy.transform().Child(1).object();
        EXPECT_EQ(twinArt.name(), "Art");
        EXPECT_FALSE(twinHidden.ActiveSelf());
        EXPECT_TRUE(twinArt.ActiveInHierarchy());

        GameObject* expectedObject = c.object;
        if (c.objectInside)
            expectedObject = c.object == &card ? &copy : c.object == &art ? &twinArt : &twinHidden;
        EXPECT_EQ(twin->object.get(), expectedObject);
        EXPECT_EQ(twin->probe.get(), c.probeInside ? twinArt.Find<Probe>() : c.probe);
        ASSERT_EQ(twin->list.size(), 2u);
        EXPECT_EQ(twin->list[0].get(), twinArt.Find<Probe>());   // inside: the copy
        EXPECT_EQ(twin->list[1].get(), &outsideProbe);           // outside: kept
        // The copied tree is untouched.
        EXPECT_EQ(link.object.get(), c.object);
        EXPECT_EQ(link.list[0].get(), &artProbe);
        eng.engine().Destroy(copy);
        eng.Step();
    }
}

TEST_F(Clones, CopiesStartAsNewComponentsUnderTheParentGiven) {
    GameObject& parent = eng.engine().CreateObject("Parent");
    parent.transform().SetLocalPosition({10, 0, 0});
    GameObject& card = eng.engine().CreateObject("Card");
    card.transform().SetLocalPosition({1, 0, 0});
    Probe& probe = card.Add<Probe>(trace, "card");
    probe.SetEnabled(true);
    GameObject& off = card.AddChild("Off");
    Probe& offProbe = off.Add<Probe>(trace, "off");
    offProbe.SetEnabled(false);
    card.Add<Owner>();
    eng.Step();
    trace.clear();

    struct Case {
        const char* what;
        bool keepWorld;
        float x;
    };
    for (const Case& c : {Case{"local placement kept", false, 11}, Case{"world placement kept", true, 1}}) {
        SCOPED_TRACE(c.what);
        trace.clear();
        GameObject& copy = eng.engine().Clone(card, &parent.transform(), c.keepWorld);
        EXPECT_EQ(copy.parent(), &parent);
        EXPECT_NEAR(copy.transform().Position().x, c.x, 1e-5);
        // The copy's hooks now, its start in the next frame; a disabled component stays disabled.
        EXPECT_EQ(trace, (Trace{"card OnCreate", "card OnEnabled", "off OnCreate"}));
        EXPECT_FALSE(copy.transform().Child(0).object().Find<Probe>()->Enabled());
        EXPECT_EQ(copy.Find<Owner>(), nullptr);   // not copyable: left out
        EXPECT_TRUE(eng.logs().Contains("Clone of Card: a component that cannot be copied is left out"));
        trace.clear();
        eng.Step();
        EXPECT_EQ(trace, (Trace{"card OnStart"}));
    }
}

TEST_F(Clones, ACopyKeepsEachObjectsLayerAndALayerOutsideTheMaskIsRefused) {
    GameObject& block = eng.engine().CreateObject("Block");
    block.SetLayer(9);
    GameObject& child = block.AddChild("Child");
    child.SetLayer(31);
    block.SetLayer(32);
    child.SetLayer(-1);
    EXPECT_EQ(block.layer(), 9);
    EXPECT_EQ(child.layer(), 31);
    EXPECT_TRUE(eng.logs().Contains("Layer 32 of Block is outside 0 to 31; left at 9"));
    GameObject& copy = eng.engine().Clone(block, nullptr, false);
    EXPECT_EQ(copy.layer(), 9);
    EXPECT_EQ(copy.transform().Child(0).object().layer(), 31);
    EXPECT_EQ(eng.engine().CreateObject("Plain").layer(), 0);
}

TEST_F(Clones, ADeadRefWarnsOnceAndItsCallsReachAnInertStandIn) {
    GameObject& o = eng.engine().CreateObject("Gone");
    Linker& link = o.Add<Linker>();
    Ref<Linker> first = link, second = link, quiet = link;
    Ref<GameObject> object = o;
    eng.engine().Destroy(o);
    eng.Step();
    ASSERT_FALSE(first);
    EXPECT_EQ(first.get(), nullptr);   // still reads null for "does it still exist"

    first->value = 5;                 // lands on the stand-in
    first->value = 6;
    (*second).value = 1;
    object->SetActive(true);
    object->AddChild("child").Add<Probe>(trace, "never");
    object->Add<Probe>(trace, "never either");
    object->transform().SetLocalPosition({1, 1, 1});
    eng.Step();
    EXPECT_TRUE(trace.empty()) << trace.front();
    size_t warnings = 0;
    for (const auto& line : eng.logs().Lines())
        warnings += line.text.find("that no longer exists was used: the call does nothing") != std::string::npos;
    EXPECT_EQ(warnings, 3u);   // once for each of the three Refs
    // Having warned changes nothing of what a Ref names: it equals one that never warned.
    EXPECT_TRUE(first == quiet);
    EXPECT_TRUE(Ref<Linker>(first) == quiet);
    EXPECT_FALSE(quiet);
    // A never-set Ref has a stand-in too.
    Ref<Linker> none;
    none->value = 2;
    EXPECT_FALSE(none);
}

// Reissue of an object kept for reuse: Refs from outside read null as after a destruction, those
// of the subtree's own components into it still reach their targets, and new Refs work.
TEST_F(Clones, AReissuedObjectsOutsideRefsReadNullItsOwnStayAndNewOnesReachIt) {
    GameObject& outside = eng.engine().CreateObject("Outside");
    Linker& holder = outside.Add<Linker>();
    GameObject& kept = eng.engine().CreateObject("Kept");
    GameObject& part = kept.AddChild("Part");
    Probe& partProbe = part.Add<Probe>(trace, "part");
    Linker& inner = kept.Add<Linker>();
    inner.object = part;
    inner.probe = partProbe;
    inner.list = {Ref<Component>(holder), Ref<Component>(partProbe)};
    holder.object = kept;
    holder.probe = partProbe;
    holder.list = {Ref<Component>(inner)};
    const Ref<GameObject> keptBefore = kept, partBefore = part;

    ASSERT_TRUE(eng.engine().Reissue(kept));
    // Outside: null, as after a destruction, though the objects live.
    EXPECT_FALSE(holder.object);
    EXPECT_FALSE(holder.probe);
    EXPECT_FALSE(holder.list[0]);
    EXPECT_FALSE(keptBefore);
    EXPECT_FALSE(partBefore);
    // Inside: the same targets.
    EXPECT_EQ(inner.object.get(), &part);
    EXPECT_EQ(inner.probe.get(), &partProbe);
    EXPECT_EQ(inner.list[0].get(), &holder);   // outside the subtree: kept as it was
    EXPECT_EQ(inner.list[1].get(), &partProbe);
    // New Refs reach them; a second reissue again leaves only the inside ones.
    const Ref<GameObject> keptAfter = kept;
    EXPECT_EQ(keptAfter.get(), &kept);
    ASSERT_TRUE(eng.engine().Reissue(kept));
    EXPECT_FALSE(keptAfter);
    EXPECT_EQ(inner.probe.get(), &partProbe);
    // Destroyed later, all read null.
    const Ref<Linker> innerRef = inner;
    eng.engine().Destroy(kept);
    EXPECT_FALSE(eng.engine().Reissue(kept));   // going: refused
    eng.Step();
    EXPECT_FALSE(innerRef);
}

}  // namespace
}  // namespace Quarrystone::Platform
