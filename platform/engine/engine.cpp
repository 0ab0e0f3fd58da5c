/*
 * Runs game objects and their components frame by frame. A new component waits in a pending list,
 * is merged into lists sorted by band and creation number when the next frame begins, and gets its
 * hooks from walks over those lists. Destroy queues a reference, Flush runs the closing hooks
 * through DestroyNow, and Compact frees the memory once the lists have let go of it. Hooks may
 * add, switch or destroy objects during a walk, so the walks go by index and test a component's
 * flags before they call it. Routines live in reused slots, told apart by a generation.
 */
#include "platform/engine/engine.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <map>
#include <random>

#include "platform/engine/structure_version.h"

namespace Quarrystone::Platform {
namespace {

// Two draws of 32 bits make the seed: the first is shifted into the upper half, the second fills
// the lower.
uint64_t EntropySeed() {
    std::random_device device;
    const uint64_t high = device();
    return (high << 32) ^ device();
}

std::string FreshDeviceId() {
    std::random_device device;
    static constexpr char digits[] = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 4; ++i) {   // 128 bits
        // Each draw gives four bytes, lowest first, and each byte two digits, high half first:
        // 0x12345678 is written "78563412". Four draws make 32 characters.
        uint32_t bits = device();
        for (int j = 0; j < 4; ++j, bits >>= 8) {
            id += digits[(bits >> 4) & 0xF];
            id += digits[bits & 0xF];
        }
    }
    return id;
}

// A lower band goes first whatever the creation numbers: band 0 with number 9 comes before band 1
// with number 2. Within a band the older component goes first.
bool Before(int bandA, int bandB, uint64_t seqA, uint64_t seqB) {
    return bandA != bandB ? bandA < bandB : seqA < seqB;
}

// The engine of the inert stand-ins: it never runs a frame.
struct InertBackend final : IEngineBackend {
    UtcTime DeviceUtcNow() const override { return UtcTime(UtcTicks(0)); }
    UtcTicks LocalUtcOffset() const override { return UtcTicks(0); }
    std::chrono::steady_clock::time_point MonotonicNow() const override { return {}; }
    bool KeyboardVisible() const override { return false; }
    bool OpenUrl(std::string_view) override { return false; }
};

// Members are destroyed in reverse order, so the object goes before its engine and the engine
// before the backend it refers to. The fixed seed and id spare the engine any draw of entropy, and
// the empty data path keeps it from making a folder.
struct InertWorld {
    InertBackend backend;
    Engine engine{EngineConfig{.seed = 1, .dataPath = {}, .device = {.id = "inert"}}, backend};
    std::unique_ptr<GameObject> object;
    std::map<std::type_index, Component*> components;
};

InertWorld& Inert() {
    static InertWorld world;
    return world;
}

std::string Demangled(const char* name) {
    int status = 0;
    // The demangler returns a buffer from malloc, which the caller must free; on failure it is
    // null, which free accepts, and the raw name is used instead.
    char* plain = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string out = status == 0 && plain ? plain : name;
    std::free(plain);
    return out;
}

}  // namespace

namespace detail {

// Building the text may itself throw, and an exception leaving a noexcept function would end the
// process. So all of it sits inside the try, and a failure costs no more than the warning.
void WarnDeadRef(const RefTable* table, const char* type) noexcept {
    try {
        const std::string line = "A reference to a " + Demangled(type) +
                                 " that no longer exists was used: the call does nothing";
        if (table && table->log()) table->log()->Warning(line);
        else ConsoleLogSink().Write(LogLevel::Warning, line);
    } catch (...) {
    }
}

// The object is made once, then marked destroyed and switched off and its table entry released, so
// the engine's checks treat it as already gone.
GameObject& InertObject() {
    InertWorld& w = Inert();
    if (!w.object) {
        w.object = w.engine.NewObject("(inert)");
        w.object->destroyed_ = true;
        w.object->activeSelf_ = false;
        w.engine.refs_.Release(*w.object);
    }
    return *w.object;
}

Component* InertComponent(std::type_index type, std::unique_ptr<Component> (*make)()) {
    InertWorld& w = Inert();
    if (auto it = w.components.find(type); it != w.components.end()) return it->second;
    GameObject& o = InertObject();
    auto component = make();
    Component* c = component.get();
    c->object_ = &o;
    c->dead_ = true;
    c->enabled_ = false;
    o.components_.push_back(std::move(component));
    w.components.emplace(type, c);
    return c;
}

}  // namespace detail

// The counter is shared by all engines in the process and atomic, so engines on different threads
// get different numbers, from 0 up.
size_t Engine::NextStaticsId() noexcept {
    static std::atomic<size_t> next{0};
    return next++;
}

Engine::Engine(EngineConfig config, IEngineBackend& backend)
    : backend_(backend),
      random_(config.seed ? *config.seed : EntropySeed()),
      time_(backend),
      application_(*this, backend, std::move(config.device), std::move(config.dataPath)),
      scenes_(*this) {
    refs_.SetLog(&log_);
    // An id from the configuration goes through the setter as well, because that is what registers
    // it with the log's redactor.
    application_.SetDeviceId(application_.device_.id.empty() ? FreshDeviceId() : application_.device_.id);
    // The destroy buffers start with room for a busy frame's destroys (a battle's deaths, shots
    // and effects ending together), so that a game's frames do not grow them; they still grow past it.
    for (auto* queue : {&destroyQueue_, &flushQueue_}) queue->reserve(kDestroysPrepared);
    for (auto* graves : {&graveyard_, &burying_}) graves->reserve(kDestroysPrepared);
    delayed_.reserve(kDestroysPrepared);
    objectLists_.resize(kObjectListsPrepared);
    for (std::vector<GameObject*>& list : objectLists_) list.reserve(kObjectListRoom);
}

Engine::~Engine() { Teardown(); }

// The flag goes up before any hook runs: from then on Frame and Flush return at once, so a hook of
// the teardown cannot start either again. A second call does nothing.
void Engine::Teardown() {
    if (tornDown_) return;
    tornDown_ = true;
    scenes_.DestroyAll();
    // The size is read anew at each step, since a closing hook may queue further objects. Entries
    // whose object went with its scene resolve to null and are passed over.
    for (size_t i = 0; i < destroyQueue_.size(); ++i)
        if (GameObject* o = destroyQueue_[i].get()) DestroyNow(*o);
    for (uint32_t i = 0; i < routines_.size(); ++i) EndRoutine(i);
    Compact();
}

// ---- hooks ----

template <class Hook>
void Engine::Call(Component& c, const char* hook, Hook&& call) {
    // An exception ends this one hook call, not the walk that made it: it is logged with the
    // hook's and the object's names and the next component gets its turn.
    try {
        call(c);
    } catch (const std::exception& e) {
        log_.Error(std::string("Exception in ") + hook + " of " + c.object().name() + ": " + e.what());
    } catch (...) {
        log_.Error(std::string("Exception in ") + hook + " of " + c.object().name());
    }
}

// With `needStarted` false, components that are on but have not had OnStart are called too, as the
// focus, pause and quit events want. Components still in pending_ are not reached, which is why
// Quitting walks that list itself.
template <class Hook>
void Engine::ForEachRunning(const char* hook, bool needStarted, Hook&& call) {
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.on_ && !c.dead_ && (c.started_ || !needStarted)) Call(c, hook, call);
    }
}

// Takes one of the lists narrowed to the types that have the hook. A component that has not had
// its OnStart is passed over, so no frame hook comes before it.
template <class Hook>
void Engine::ForEachRunningIn(const std::vector<Component*>& list, const char* hook, Hook&& call) {
    for (size_t i = 0; i < list.size(); ++i) {
        Component& c = *list[i];
        if (c.on_ && !c.dead_ && c.started_) Call(c, hook, call);
    }
}

template <class Notify>
void Engine::NotifyListeners(Notify&& notify) {
    // A removed listener leaves a null entry, so removal during a notification does not shift the
    // others. One added during it lands at the end and is notified in the same walk.
    for (size_t i = 0; i < listeners_.size(); ++i) {
        if (!listeners_[i]) continue;
        try {
            notify(*listeners_[i]);
        } catch (const std::exception& e) {
            log_.Error(std::string("Exception in a lifecycle listener: ") + e.what());
        } catch (...) {
            log_.Error("Exception in a lifecycle listener");
        }
    }
}

void Engine::RunPumps(FramePhase phase) {
    // Cleaning and sorting move entries about, so they wait until no walk is under way; a pump
    // that leads to another RunPumps finds the count above zero. The stable sort keeps pumps of
    // the same phase and order in the order they were added.
    if (pumping_ == 0) {
        std::erase_if(pumps_, [](const PumpEntry& e) { return e.pump == nullptr; });
        if (!pumpsSorted_) {
            std::stable_sort(pumps_.begin(), pumps_.end(), [](const PumpEntry& a, const PumpEntry& b) {
                return a.phase != b.phase ? a.phase < b.phase : a.order < b.order;
            });
            pumpsSorted_ = true;
        }
    }
    ++pumping_;
    struct PumpingEnd {
        int& pumping;
        ~PumpingEnd() { --pumping; }
    } pumpingEnd{pumping_};
    for (size_t i = 0; i < pumps_.size(); ++i) {
        const PumpEntry entry = pumps_[i];
        IFramePump* pump = entry.pump;
        if (!pump || entry.phase != phase) continue;
        try {
            pump->Pump();
        } catch (const std::exception& e) {
            log_.Error(std::string("Exception in a frame pump: ") + e.what());
        } catch (...) {
            log_.Error("Exception in a frame pump");
        }
    }
}

void Engine::Activate(Component& c) {
    if (c.dead_) return;
    // OnCreate runs once in a component's life, and also for a component that is disabled, since
    // this comes before the test of enabled_.
    if (!c.created_) {
        c.created_ = true;
        Call(c, "OnCreate", [](Component& x) { x.OnCreate(); });
    }
    // Everything is tested after OnCreate because that hook may have destroyed or disabled the
    // component, switched its object off, or already brought it here again through a nested call.
    if (c.dead_ || c.on_ || !c.enabled_ || !c.object_->activeInHierarchy_) return;
    c.on_ = true;
    // A component switched off and on again before its OnStart is still in the list; the mark
    // keeps it from being entered twice.
    if (!c.started_ && !c.startListed_) {
        c.startListed_ = true;
        starting_.push_back(&c);
    }
    Call(c, "OnEnabled", [](Component& x) { x.OnEnabled(); });
}

void Engine::Deactivate(Component& c) {
    if (!c.on_) return;
    // Cleared before the hook, so a hook that switches its own object off again does not get a
    // second OnDisabled.
    c.on_ = false;
    Call(c, "OnDisabled", [](Component& x) { x.OnDisabled(); });
}

// ---- objects ----

std::unique_ptr<GameObject> Engine::NewObject(std::string name) {
    auto object = std::make_unique<GameObject>(*this, std::move(name), GameObject::Key{});
    refs_.Bind(*object);
    return object;
}

void Engine::Attach(GameObject& object, std::unique_ptr<Component> component) {
    StructureChanged();
    Component& c = *component;
    c.object_ = &object;
    refs_.Bind(c);
    // The band is read once, here; a component whose ExecutionOrder answers differently later
    // keeps its place. The creation number breaks ties within the band.
    c.band_ = c.ExecutionOrder();
    c.sequence_ = nextSequence_++;
    object.components_.push_back(std::move(component));
    // The object still takes ownership, but the component enters no list, and being dead it is
    // turned away by Activate.
    if (object.destroyed_) {
        log_.Warning("Component added to " + object.name() + " after its destruction: it never runs");
        c.dead_ = true;
        refs_.Release(c);
        return;
    }
    // The component waits here for the next frame's merge, yet on an active object OnCreate and
    // OnEnabled run before this call returns. On one still being built or inactive they wait for
    // Propagate.
    pending_.push_back(&c);
    if (!object.building_ && object.activeInHierarchy_) Activate(c);
}

// Changes the links only; switching the object on is left to Propagate. A child has no scene of
// its own and is reached through its parent, so `scene` is ignored when there is a parent and must
// not be null when there is none.
void Engine::AttachTo(std::unique_ptr<GameObject> object, GameObject* parent, Scene* scene) {
    StructureChanged();
    GameObject& o = *object;
    o.parent_ = parent;
    o.scene_ = parent ? nullptr : scene;
    o.transform_.Moved();
    if (parent) parent->children_.push_back(std::move(object));
    else scene->roots_.push_back(std::move(object));
}

// The object must hang under a parent or in a scene, since the search result is used as it is. The
// caller receives ownership of the whole subtree; no hook runs.
std::unique_ptr<GameObject> Engine::Detach(GameObject& object) {
    StructureChanged();
    auto& list = object.parent_ ? object.parent_->children_ : object.scene_->roots_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &object; });
    std::unique_ptr<GameObject> owned = std::move(*it);
    list.erase(it);
    object.parent_ = nullptr;
    object.scene_ = nullptr;
    object.transform_.Moved();
    return owned;
}

void Engine::Propagate(GameObject& root) {
    // The changed objects go on a stack kept between calls, so that switching an object on or off
    // takes nothing from the heap once the stack has grown; a hook that switches other objects
    // (of this engine or another on the thread) stacks its own above this call's and takes them
    // off again before this call goes on.
    thread_local std::vector<GameObject*> propagated;
    const size_t begin = propagated.size();
    // Pass 1: every object whose state changes gets its new state (those going inactive lose their
    // routines at once); pass 2: their components' hooks, parents first.
    auto recompute = [&](auto& self, GameObject& o) -> void {
        // An object with neither parent nor scene is inactive, so a tree that is being put
        // together stays quiet until it is attached.
        const bool parentActive = o.parent_ ? o.parent_->activeInHierarchy_ : o.scene_ != nullptr;
        const bool want = !o.building_ && !o.destroyed_ && o.activeSelf_ && parentActive;
        // Where the state does not change, nothing below can change either, so the subtree is
        // skipped: a child switched off by itself stays off when its parent comes on, along with
        // all under it.
        if (want == o.activeInHierarchy_) return;
        StructureChanged();
        o.activeInHierarchy_ = want;
        if (!want)
            for (auto& c : o.components_) StopRoutines(*c);
        propagated.push_back(&o);
        for (size_t i = 0; i < o.children_.size(); ++i) self(self, *o.children_[i]);
    };
    struct Unstack {
        std::vector<GameObject*>& stack;
        size_t begin;
        ~Unstack() { stack.resize(begin); }
    } unstack{propagated, begin};
    recompute(recompute, root);
    const size_t end = propagated.size();
    for (size_t k = begin; k < end; ++k) {
        // Taken by index, because a nested call may grow the stack and move its storage.
        GameObject* o = propagated[k];
        // Read now, not in the first pass: an earlier hook may have switched the object again.
        // Activate and Deactivate call no hook twice for a state the component is already in.
        const bool active = o->activeInHierarchy_;
        // If a hook flips this object, the nested Propagate has already given its components the
        // hooks of the new state, and the rest of this round is dropped.
        for (size_t i = 0; i < o->components_.size() && o->activeInHierarchy_ == active; ++i) {
            Component& c = *o->components_[i];
            if (active) Activate(c);
            else Deactivate(c);
        }
    }
}

// Must come before Propagate, which holds an object that is still being built inactive.
void Engine::SetLive(GameObject& object) {
    object.building_ = false;
    for (auto& child : object.children_) SetLive(*child);
}

GameObject& Engine::CreateObject(std::string name) {
    auto object = NewObject(std::move(name));
    GameObject& o = *object;
    o.building_ = false;
    AttachTo(std::move(object), nullptr, &scenes_.Active());
    Propagate(o);
    return o;
}

GameObject& Engine::Instantiate(const Prefab& prefab, Transform* parent, bool keepWorld) {
    auto object = NewObject("");
    GameObject& o = *object;
    try {
        // The prefab fills an object that hangs nowhere yet, so the components it adds are not
        // activated and no hook sees a half-built tree. Their hooks come from Propagate at the
        // end.
        if (prefab) prefab(o);
    } catch (...) {
        // Nothing of the copy ran: take it apart without hooks and let the caller see the error.
        std::vector<GameObject*> tree{&o};
        for (size_t i = 0; i < tree.size(); ++i)
            for (auto& child : tree[i]->children_) tree.push_back(child.get());
        for (GameObject* t : tree) {
            t->destroyed_ = true;
            for (auto& c : t->components_) {
                c->dead_ = true;
                StopRoutines(*c);
                refs_.Release(*c);
            }
            refs_.Release(*t);
        }
        anyDead_ = true;
        StructureChanged();
        // The copy's components are still in pending_, so it cannot be freed here: Compact, told
        // by anyDead_, strikes them from the lists first and then empties the graveyard.
        graveyard_.push_back(std::move(object));
        throw;
    }
    if (parent && (parent->object().destroyed_ || &parent->object().engine() != this)) {
        log_.Warning("Instantiate of " + o.name() + ": the parent is gone; the copy becomes a root");
        parent = nullptr;
    }
    // Taken before attaching: with `keepWorld` the placement that the prefab gave as local is read
    // as a place in the world. A root needs no conversion, its local and world placement being the
    // same.
    const glm::vec3 position = o.transform_.localPosition_;
    const glm::quat rotation = o.transform_.localRotation_;
    const bool parentBuilding = parent && parent->object().building_;
    AttachTo(std::move(object), parent ? &parent->object() : nullptr, parent ? nullptr : &scenes_.Active());
    if (keepWorld && parent) {
        o.transform_.SetPosition(position);
        o.transform_.SetRotation(rotation);
        // Dividing by the parent's scale cancels it: a copy of scale 2 under a parent of scale 4
        // gets 0.5. On an axis where the parent's scale is zero the copy keeps its own.
        const glm::vec3 ps = parent->LossyScale();
        const glm::vec3 s = o.transform_.localScale_;
        o.transform_.localScale_ = glm::vec3(ps.x != 0 ? s.x / ps.x : s.x, ps.y != 0 ? s.y / ps.y : s.y,
                                             ps.z != 0 ? s.z / ps.z : s.z);
        o.transform_.Moved();
    }
    // Under a parent still being built the copy stays in the building state; the SetLive and
    // Propagate of the outermost call reach it along with the rest.
    if (!parentBuilding) {
        SetLive(o);
        Propagate(o);
    }
    return o;
}

// Builds the copy detached, so Attach runs no hooks. `map` gains a pair of original and copy for
// each object and component copied; dead components and destroyed children are left out and have
// no pair.
std::unique_ptr<GameObject> Engine::CopyTree(const GameObject& original,
                                             std::vector<std::pair<EngineObject*, EngineObject*>>& map) {
    auto copy = NewObject(original.name_);
    GameObject& o = *copy;
    map.emplace_back(const_cast<GameObject*>(&original), &o);
    o.activeSelf_ = original.activeSelf_;
    o.layer_ = original.layer_;
    o.transform_.localPosition_ = original.transform_.localPosition_;
    o.transform_.localRotation_ = original.transform_.localRotation_;
    o.transform_.localScale_ = original.transform_.localScale_;
    o.transform_.Moved();
    for (const auto& c : original.components_) {
        if (c->dead_) continue;
        std::unique_ptr<Component> twin = c->copier_ ? c->copier_(*c) : nullptr;
        if (!twin) {
            log_.Warning("Clone of " + original.name_ + ": a component that cannot be copied is left out");
            continue;
        }
        // Carried over so that the copy can be cloned in its turn and joins the lists of its frame
        // hooks at the next merge. Both must be there before that merge reads them.
        twin->copier_ = c->copier_;
        twin->frameHooks_ = c->frameHooks_;
        Component& t = *twin;
        Attach(o, std::move(twin));
        map.emplace_back(c.get(), &t);
    }
    for (const auto& child : original.children_) {
        if (child->destroyed_) continue;
        auto twin = CopyTree(*child, map);
        AttachTo(std::move(twin), &o, nullptr);
    }
    return copy;
}

GameObject& Engine::Clone(GameObject& original, Transform* parent, bool keepWorld) {
    std::vector<std::pair<EngineObject*, EngineObject*>> map;
    auto copy = CopyTree(original, map);
    GameObject& o = *copy;
    // The copies' Refs into the subtree: originals sorted by address for the look-ups.
    std::sort(map.begin(), map.end());
    struct Remap final : RefVisitor {
        const std::vector<std::pair<EngineObject*, EngineObject*>>* map;
        EngineObject* Map(EngineObject* from) override {
            // The null second half makes the search land at the pair that starts with `from`, if
            // there is one. Null is the answer for anything that was not copied, such as an object
            // outside the subtree.
            const auto it = std::lower_bound(map->begin(), map->end(), std::make_pair(from, static_cast<EngineObject*>(nullptr)));
            return it != map->end() && it->first == from ? it->second : nullptr;
        }
    } remap;
    remap.map = &map;
    // Runs before the copy is attached and activated, so the hooks already see references that
    // point into the copy.
    for (const auto& [from, to] : map)
        if (auto* c = dynamic_cast<Component*>(to)) {
            try {
                c->VisitRefs(remap);
            } catch (const std::exception& e) {
                log_.Error("Exception in VisitRefs of " + o.name() + ": " + e.what());
            }
        }
    if (parent && (parent->object().destroyed_ || &parent->object().engine() != this)) {
        log_.Warning("Clone of " + o.name() + ": the parent is gone; the copy becomes a root");
        parent = nullptr;
    }
    // World values come from the original, since the copy has no parent yet and could only give
    // local ones.
    const glm::vec3 position = keepWorld ? original.transform_.Position() : o.transform_.localPosition_;
    const glm::quat rotation = keepWorld ? original.transform_.Rotation() : o.transform_.localRotation_;
    const glm::vec3 scale = keepWorld ? original.transform_.LossyScale() : o.transform_.localScale_;
    const bool parentBuilding = parent && parent->object().building_;
    AttachTo(std::move(copy), parent ? &parent->object() : nullptr, parent ? nullptr : &scenes_.Active());
    // Needed for a root too, unlike in Instantiate: an original of local scale 1 under a parent of
    // scale 3 must become a root of scale 3.
    if (keepWorld) {
        o.transform_.SetPosition(position);
        o.transform_.SetRotation(rotation);
        const glm::vec3 ps = parent ? parent->LossyScale() : glm::vec3(1.0f);
        o.transform_.localScale_ = glm::vec3(ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                                             ps.z != 0 ? scale.z / ps.z : scale.z);
        o.transform_.Moved();
    }
    if (!parentBuilding) {
        SetLive(o);
        Propagate(o);
    }
    return o;
}

void Engine::Destroy(GameObject& object, float delay) {
    if (object.destroyQueued_ || object.destroyed_) return;
    if (delay > 0.0f) {
        // A reference is kept, not a pointer, so an object destroyed in the meantime simply drops
        // out when Flush looks. Of several delayed destroys the earliest takes effect.
        delayed_.push_back({Ref<GameObject>(object), time_.Now() + static_cast<double>(delay)});
        return;
    }
    // The mark turns away further requests, so an object is queued once. The object stays alive
    // and keeps getting hooks until the flush.
    object.destroyQueued_ = true;
    destroyQueue_.emplace_back(object);
}

void Engine::PutAway(GameObject& object, float delay) {
    if (object.destroyQueued_ || object.destroyed_) return;
    // A delay of zero or less is due at the next flush, not at once. Flush then switches the
    // object off and leaves it alive.
    delayed_.push_back({Ref<GameObject>(object), time_.Now() + static_cast<double>(std::max(delay, 0.0f)), true});
}

void Engine::Destroy(const Ref<GameObject>& object, float delay) {
    if (GameObject* o = object.get()) Destroy(*o, delay);
    else log_.Warning("Destroy of an object that no longer exists");
}

void Engine::KeepAcrossLoads(GameObject& root) {
    if (root.destroyed_) return;
    if (root.parent_) {
        log_.Warning("KeepAcrossLoads works only on root objects: " + root.name() + " is not one");
        return;
    }
    Scene* persistent = &scenes_.Persistent();
    // A root without a scene is still being put together and is left where it is.
    if (root.scene_ == persistent || !root.scene_) return;
    // No Propagate is needed: a root's active state depends on its having a scene, not on which.
    AttachTo(Detach(root), nullptr, persistent);
}

bool Engine::Renew(GameObject& object) {
    bool going = false;
    // A destroyed ancestor takes the object with it, so the whole chain of parents is looked at.
    for (const GameObject* o = &object; o && !going; o = o->parent_) going = o->IsDestroyed();
    if (going || object.building_ || object.activeInHierarchy_) {
        log_.Warning("Renew of " + object.name() + " refused: only a live object that is not active can start again");
        return false;
    }
    // Put away early by hand, it starts again: its pending put-away would end the new use.
    std::erase_if(delayed_, [&](const DelayedDestroy& d) { return d.putAway && d.object.get() == &object; });
    std::vector<GameObject*> tree = BorrowObjectList();
    tree.push_back(&object);
    for (size_t i = 0; i < tree.size(); ++i)
        for (auto& child : tree[i]->children_) tree.push_back(child.get());
    bool anyMerged = false;
    for (GameObject* o : tree)
        for (auto& c : o->components_) {
            if (c->dead_) continue;
            // Those merged into the frame's lists leave them; those still waiting to join (added
            // since this frame's merge) are already where a new one goes.
            if (c->sequence_ < mergedBefore_) {
                // With mergedBefore_ at 50, component 12 is in the frame's lists and moves to
                // pending_, while 53 is in pending_ already and would be there twice if pushed.
                c->renewing_ = true;
                anyMerged = true;
                pending_.push_back(c.get());
            }
            // Set after the comparison above, which needs the old number. The new one is not below
            // mergedBefore_, so StartPending holds OnStart back until a later frame, and a second
            // Renew before the merge does not push the component again.
            c->sequence_ = nextSequence_++;
            // OnStart will run again, but OnCreate will not, since created_ is left as it is.
            c->started_ = false;
        }
    if (anyMerged) {
        const auto leaving = [](const Component* c) { return c->renewing_; };
        // The lists are sorted by creation number, which has just changed, so the renewed ones
        // must leave before the next merge puts them in at their new places.
        for (std::vector<Component*>* list : {&components_, &frameHooks_, &lateFrameHooks_, &afterRenderHooks_})
            std::erase_if(*list, leaving);
        for (GameObject* o : tree)
            for (auto& c : o->components_) c->renewing_ = false;
    }
    ReturnObjectList(std::move(tree));
    return true;
}

// Each user takes a list of its own, so a hook that destroys or renews something inside a
// DestroyNow does not disturb the outer walk. With the pool empty a new list is made, and it joins
// the pool when returned.
std::vector<GameObject*> Engine::BorrowObjectList() {
    if (objectLists_.empty()) return {};
    std::vector<GameObject*> list = std::move(objectLists_.back());
    objectLists_.pop_back();
    return list;
}

void Engine::ReturnObjectList(std::vector<GameObject*> list) {
    // Clearing keeps the capacity, which is what makes the pool worth having.
    list.clear();
    objectLists_.push_back(std::move(list));
}

void Engine::DestroyNow(GameObject& object) {
    if (object.destroyed_) return;
    StructureChanged();
    std::vector<GameObject*> tree = BorrowObjectList();
    tree.push_back(&object);
    for (size_t i = 0; i < tree.size(); ++i)
        for (auto& child : tree[i]->children_) tree.push_back(child.get());
    // The whole subtree counts as gone from here on: no hook reaches it twice, nothing new starts.
    for (GameObject* o : tree) {
        // Set on the whole tree before any closing hook, so a Destroy of any of these objects from
        // such a hook returns at once and a component added to one is dead from the start.
        o->destroyed_ = true;
        for (auto& c : o->components_) StopRoutines(*c);
    }
    // Every OnDisabled of the subtree runs before the first OnDestroyed, parents first in both
    // rounds, so no component is torn down while another is still switched on.
    for (GameObject* o : tree) o->activeInHierarchy_ = false;
    for (GameObject* o : tree)
        for (size_t i = 0; i < o->components_.size(); ++i) Deactivate(*o->components_[i]);
    for (GameObject* o : tree)
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            // A component whose object was never active has had no OnCreate and so gets no
            // OnDestroyed.
            if (c.created_ && !c.dead_) Call(c, "OnDestroyed", [](Component& x) { x.OnDestroyed(); });
        }
    for (GameObject* o : tree) {
        for (auto& c : o->components_) {
            StopRoutines(*c);   // any a hook started
            c->dead_ = true;
            // Released after all hooks have run, so that until then they can still reach the other
            // objects of the subtree through their references.
            refs_.Release(*c);
        }
        refs_.Release(*o);
    }
    anyDead_ = true;
    // The lists still point to these components, perhaps in the middle of a walk, so the memory is
    // kept until Compact.
    graveyard_.push_back(Detach(object));
    ReturnObjectList(std::move(tree));
}

// ---- frame ----

void Engine::Boot(int buildIndex) { scenes_.Load(buildIndex, LoadMode::Single); }

void Engine::Frame(float unscaledDelta) {
    // A hook that calls Frame while a frame is running gets nothing, rather than a second walk
    // over the same lists.
    if (application_.hasQuit_ || tornDown_ || inFrame_) return;
    inFrame_ = true;
    struct FrameEnd {
        bool& inFrame;
        ~FrameEnd() { inFrame = false; }
    } frameEnd{inFrame_};
    time_.BeginFrame(unscaledDelta);
    application_.nextFrameAtOnce_ = false;

    // Components added since the last frame join the order.
    if (!pending_.empty()) {
        auto byOrder = [](const Component* a, const Component* b) {
            return Before(a->band_, b->band_, a->sequence_, b->sequence_);
        };
        // The order is total (each component's creation number is its own): a plain sort. Each
        // list takes its newcomers through one kept buffer, a linear merge that needs nothing from
        // the heap once the buffer has grown (a merge in place would ask for a buffer each time).
        std::sort(pending_.begin(), pending_.end(), byOrder);
        auto mergeIn = [&](std::vector<Component*>& list, uint8_t hook) {
            mergeBuffer_.clear();
            auto next = pending_.begin();
            auto takeUntil = [&](const Component* c) {
                // Copies the newcomers that belong before `c`, or all that are left when it is
                // null. A list of 1, 4 and newcomers 2, 5 in one band come out as 1, 2, 4, 5; a
                // nonzero `hook` skips those whose type lacks that hook.
                for (; next != pending_.end() && (!c || byOrder(*next, c)); ++next)
                    if (hook == 0 || ((*next)->frameHooks_ & hook)) mergeBuffer_.push_back(*next);
            };
            // Both grow by doubling, never to the exact count: a list that gains a few components
            // in each of many frames is moved to a larger buffer only a few times.
            const auto roomFor = [](std::vector<Component*>& v, size_t n) {
                if (v.capacity() < n) v.reserve(std::max(n, 2 * v.capacity()));
            };
            roomFor(mergeBuffer_, list.size() + pending_.size());
            for (Component* c : list) {
                takeUntil(c);
                mergeBuffer_.push_back(c);
            }
            takeUntil(nullptr);
            roomFor(list, mergeBuffer_.size());
            list.assign(mergeBuffer_.begin(), mergeBuffer_.end());
        };
        mergeIn(components_, 0);
        // And the walks of the frame hooks that their types have.
        mergeIn(frameHooks_, FrameHook::Frame);
        mergeIn(lateFrameHooks_, FrameHook::LateFrame);
        mergeIn(afterRenderHooks_, FrameHook::AfterRender);
        pending_.clear();
    }
    // Components numbered from here on were added during or after this frame's merge. StartPending
    // makes them wait, and Renew knows by it that they are still in pending_.
    mergedBefore_ = nextSequence_;

    // Events.
    if (!appEvents_.empty()) {
        std::vector<AppEvent> events;
        // Swapped out first, so an event posted by a hook waits for the next frame and does not
        // disturb this walk.
        events.swap(appEvents_);
        for (const AppEvent& e : events) {
            const bool value = e.value;
            if (e.focus) {
                // Set before the hooks, so a hook that asks HasFocus gets the new answer.
                application_.focused_ = value;
                ForEachRunning("OnAppFocus", false, [value](Component& c) { c.OnAppFocus(value); });
            } else {
                application_.paused_ = value;
                ForEachRunning("OnAppPause", false, [value](Component& c) { c.OnAppPause(value); });
            }
            NotifyListeners([&e, value](IAppLifecycleListener& l) {
                if (e.focus) l.OnAppFocus(value);
                else l.OnAppPause(value);
            });
        }
        std::erase(listeners_, nullptr);
    }
    RunPumps(FramePhase::Events);
    RunPumps(FramePhase::Net);
    RunPumps(FramePhase::FixedStep);

    // Comes before OnFrame, so a component that starts in this frame also gets its first OnFrame
    // in it.
    StartPending();
    ForEachRunningIn(frameHooks_, "OnFrame", [](Component& c) { c.OnFrame(); });
    RunRoutines();
    scenes_.RunPhase();
    RunPumps(FramePhase::Tweens);
    ForEachRunningIn(lateFrameHooks_, "OnLateFrame", [](Component& c) { c.OnLateFrame(); });
    // Destroys, put-aways and loads asked for earlier in the frame are settled here, before the
    // Render pumps run.
    Flush();
    RunPumps(FramePhase::Render);
    ForEachRunningIn(afterRenderHooks_, "OnAfterRender", [](Component& c) { c.OnAfterRender(); });
}

// Starts, in the frame's order (band, then creation), those that were added before this frame, are
// active and enabled and are not being destroyed. It is one pass in that order over a set that the
// hooks may change as it goes: one enabled by an OnStart starts in this pass if it comes later in
// the order, and waits for the next frame if the pass has gone by its place; one added by a hook
// waits for the next frame.
void Engine::StartPending() {
    if (starting_.empty()) return;
    auto byOrder = [](const Component* a, const Component* b) {
        return Before(a->band_, b->band_, a->sequence_, b->sequence_);
    };
    std::sort(starting_.begin(), starting_.end(), byOrder);
    // The place of the pass: the band and creation number of the one whose OnStart ran last.
    bool begun = false;
    int lastBand = 0;
    uint64_t lastSequence = 0;
    size_t kept = 0;   // those still waiting, moved to the front
    for (size_t i = 0; i < starting_.size(); ++i) {
        Component& c = *starting_[i];
        // Started, dead or switched off: it leaves the list, and clearing the mark lets Activate
        // enter it again later.
        if (c.started_ || c.dead_ || !c.on_) {
            c.startListed_ = false;
            continue;
        }
        // If the last to start was in band 5 and its hook enables a component of band 0, that
        // one's place has gone by and it waits. Without `begun` the first one would be compared
        // with a place that does not exist yet.
        const bool passed = begun && Before(c.band_, lastBand, c.sequence_, lastSequence);
        if (c.sequence_ >= mergedBefore_ || c.object_->destroyQueued_ || passed) {
            // `kept` is never beyond `i`, so this overwrites no entry that is still to be read.
            starting_[kept++] = &c;
            continue;
        }
        c.started_ = true;
        c.startListed_ = false;
        begun = true;
        lastBand = c.band_;
        lastSequence = c.sequence_;
        const size_t listed = starting_.size();
        Call(c, "OnStart", [](Component& x) { x.OnStart(); });
        // Those the hook enabled join the rest of the pass in order.
        if (starting_.size() > listed)
            std::sort(starting_.begin() + static_cast<std::ptrdiff_t>(i) + 1, starting_.end(), byOrder);
    }
    starting_.resize(kept);
}

void Engine::Flush() {
    // A load asked by a hook of this flush (or of the shut-down) outside a frame joins the
    // running flush rather than freeing objects under it.
    if (flushing_ || tornDown_) return;
    flushing_ = true;
    struct FlushEnd {
        bool& flushing;
        ~FlushEnd() { flushing = false; }
    } flushEnd{flushing_};
    if (!delayed_.empty()) {
        const double now = time_.Now();
        std::vector<GameObject*> due = BorrowObjectList();
        std::vector<GameObject*> away = BorrowObjectList();
        // The predicate only collects. Switching off and destroying may run hooks that add to
        // delayed_, which must not happen while it is being erased from.
        std::erase_if(delayed_, [&](const DelayedDestroy& d) {
            GameObject* o = d.object.get();
            if (!o) return true;
            if (d.due > now) return false;
            (d.putAway ? away : due).push_back(o);
            return true;
        });
        // The pointers stay valid although hooks run, since nothing is freed before the Compact at
        // the end. Put-aways go first, and one whose object a hook has destroyed or queued
        // meanwhile is skipped.
        for (GameObject* o : away)
            if (!o->destroyQueued_ && !o->destroyed_) o->SetActive(false);
        for (GameObject* o : due) Destroy(*o);
        ReturnObjectList(std::move(away));
        ReturnObjectList(std::move(due));
    }
    // Closing hooks and loads may queue more destroys, so rounds go on until both are empty. After
    // 100 rounds, numbered 0 to 99, the rest stays queued for the next flush; without a limit,
    // hooks that keep queuing would hang the frame.
    for (int round = 0; !destroyQueue_.empty() || scenes_.FlushPending(); ++round) {
        if (round == 100) {
            log_.Error("The end-of-frame flush did not settle: destroys and loads go on in the next frame");
            break;
        }
        // A flush runs alone (above): its queue is the engine's own buffer.
        flushQueue_.swap(destroyQueue_);
        // Hooks add to destroyQueue_, not to the list walked here. An object that already went
        // with its parent resolves to null.
        for (const auto& ref : flushQueue_)
            if (GameObject* o = ref.get()) DestroyNow(*o);
        flushQueue_.clear();
        scenes_.RunFlush();
    }
    if (application_.quitRequested_ && !application_.hasQuit_) Quitting();
    Compact();
}

void Engine::Quitting() {
    // Set first, so no later frame runs and the flush does not quit twice.
    application_.hasQuit_ = true;
    ForEachRunning("OnAppQuit", false, [](Component& c) { c.OnAppQuit(); });
    // Components added since the merge may be on already but are not in components_, so they are
    // told here.
    for (size_t i = 0; i < pending_.size(); ++i) {
        Component& c = *pending_[i];
        if (c.on_ && !c.dead_) Call(c, "OnAppQuit", [](Component& x) { x.OnAppQuit(); });
    }
    NotifyListeners([](IAppLifecycleListener& l) { l.OnAppQuit(); });
    scenes_.DestroyAll();
    for (size_t i = 0; i < destroyQueue_.size(); ++i)
        if (GameObject* o = destroyQueue_[i].get()) DestroyNow(*o);
    destroyQueue_.clear();
    delayed_.clear();
}

void Engine::Compact() {
    if (!anyDead_) return;
    anyDead_ = false;
    // These lists hold bare pointers and the test reads the component, so they must be cleared of
    // the dead before the graveyard frees them.
    std::erase_if(components_, [](const Component* c) { return c->dead_; });
    std::erase_if(pending_, [](const Component* c) { return c->dead_; });
    std::erase_if(starting_, [](const Component* c) { return c->dead_; });
    for (std::vector<Component*>* list : {&frameHooks_, &lateFrameHooks_, &afterRenderHooks_})
        std::erase_if(*list, [](const Component* c) { return c->dead_; });
    // Hooks of the freed objects have all run; routines that they owned are stopped.
    burying_.swap(graveyard_);
    // With two buffers, an object that reaches the graveyard while these are being freed lands in
    // the other one and is not touched by this clear.
    burying_.clear();
}

// ---- routines ----

RoutineId Engine::StartRoutine(Component& owner, Routine routine) {
    // From here on the handle belongs to this function, so each way out must store it in a slot or
    // destroy it.
    Routine::Handle handle = routine.Release();
    if (!handle) return {};
    if (owner.dead_ || owner.object_->destroyed_ || !owner.object_->activeInHierarchy_) {
        log_.Warning("Routine not started: " + owner.object().name() + " is not active");
        handle.destroy();
        return {};
    }
    uint32_t index;
    if (!freeRoutines_.empty()) {
        index = freeRoutines_.back();
        freeRoutines_.pop_back();
    } else {
        index = static_cast<uint32_t>(routines_.size());
        routines_.emplace_back();
    }
    RoutineSlot& slot = routines_[index];
    slot.handle = handle;
    slot.owner = &owner;
    slot.live = true;
    slot.running = false;
    handle.promise().engine = this;
    routineOrder_.push_back(index);
    ++owner.liveRoutines_;
    ++liveRoutines_;
    // Taken before the first step runs, which may start other routines and move the table under
    // `slot`. The body runs at once up to its first wait, so a short routine may be over by the
    // time the caller gets its id.
    const RoutineId id{index, slot.generation};
    Resume(index);
    return id;
}

void Engine::Resume(uint32_t index) {
    Routine::Handle handle = routines_[index].handle;
    // Tells EndRoutine that the body is on the stack: a routine that stops itself or destroys its
    // own object is marked as ended, but its frame must outlive the step.
    routines_[index].running = true;
    handle.resume();
    RoutineSlot& slot = routines_[index];   // the body may have grown the table
    slot.running = false;
    if (std::exception_ptr error = handle.promise().error) {
        // Cleared so that the exception is not held on by the routine's promise as well.
        handle.promise().error = nullptr;
        std::string what = "unknown error";
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        const std::string owner = slot.owner ? slot.owner->object().name() : std::string("a stopped routine");
        log_.Error("Exception in a routine of " + owner + ": " + what);
        EndRoutine(index);
    } else if (handle.done()) {
        EndRoutine(index);
    }
    RoutineSlot& after = routines_[index];
    // This is the case of a routine stopped during its own step that then reached a wait:
    // EndRoutine left the handle, and now that the body is suspended it can be destroyed.
    if (!after.live && after.handle) {   // ended or stopped while it ran
        after.handle.destroy();
        after.handle = {};
    }
}

void Engine::EndRoutine(uint32_t index) {
    RoutineSlot& slot = routines_[index];
    // Guards the counts, since a routine stopped while running comes here again if it then
    // finishes. The index is not freed here, because routineOrder_ still lists it; RunRoutines
    // does that.
    if (slot.live) {
        slot.live = false;
        if (slot.owner) --slot.owner->liveRoutines_;
        slot.owner = nullptr;
        --liveRoutines_;
    }
    if (!slot.running && slot.handle) {
        slot.handle.destroy();
        slot.handle = {};
    }
}

void Engine::StopRoutine(Component& owner, RoutineId id) {
    if (!id || id.index >= routines_.size()) return;
    const RoutineSlot& slot = routines_[id.index];
    // An id kept after its routine ended has an old generation, so it cannot stop whichever
    // routine uses the slot now. Nor can one component stop another's.
    if (slot.generation != id.generation || !slot.live || slot.owner != &owner) return;
    EndRoutine(id.index);
}

void Engine::StopRoutines(Component& owner) {
    if (owner.liveRoutines_ == 0) return;
    for (size_t i = 0; i < routineOrder_.size() && owner.liveRoutines_ > 0; ++i) {
        const uint32_t index = routineOrder_[i];
        if (routines_[index].live && routines_[index].owner == &owner) EndRoutine(index);
    }
}

void Engine::RunRoutines() {
    // Fixed before the walk: routines started during it have already run their first step and wait
    // for the next frame.
    const size_t end = routineOrder_.size();
    for (size_t i = 0; i < end; ++i) {
        const uint32_t index = routineOrder_[i];
        RoutineSlot& slot = routines_[index];
        if (!slot.live || slot.running) continue;
        detail::WaitState& wait = slot.handle.promise().wait;
        bool over;
        try {
            over = WaitIsOver(*this, wait);
        } catch (const std::exception& e) {
            log_.Error("Exception in the wait of a routine of " + slot.owner->object().name() + ": " + e.what());
            EndRoutine(index);
            continue;
        }
        if (!over) continue;
        // Cleared before the step, because the body sets its next wait while it runs.
        wait.kind = detail::WaitKind::None;
        if (wait.predicate) wait.predicate = nullptr;
        if (wait.operation) wait.operation.reset();
        Resume(index);
    }
    // Slots are recycled only after the walk and together with their entry in the order, so an
    // index is not listed twice. The raised generation makes old ids stale, and a wrap to zero is
    // moved on to 1.
    std::erase_if(routineOrder_, [this](uint32_t index) {
        RoutineSlot& slot = routines_[index];
        if (slot.live || slot.running) return false;
        if (++slot.generation == 0) slot.generation = 1;
        freeRoutines_.push_back(index);
        return true;
    });
}

// The merge moves a component from one list to the other, so adding both up counts it once; the
// dead ones that Compact has not yet removed are left out.
size_t Engine::LiveComponentCount() const noexcept {
    size_t n = 0;
    for (const Component* c : components_) n += !c->dead_;
    for (const Component* c : pending_) n += !c->dead_;
    return n;
}

size_t Engine::LiveRoutineCount() const noexcept { return liveRoutines_; }

bool Engine::IsRoutineLive(RoutineId id) const noexcept {
    return id && id.index < routines_.size() && routines_[id.index].generation == id.generation &&
           routines_[id.index].live;
}

// ---- pumps, listeners, events ----

void Engine::AddPump(FramePhase phase, IFramePump& pump, int order) {
    pumps_.push_back({phase, order, &pump});
    // The new entry sits at the end until a RunPumps that is not nested in another sorts it into
    // place.
    pumpsSorted_ = false;
}

void Engine::RemovePump(IFramePump& pump) {
    // Entries are emptied, not erased, because a pump may remove itself or another during the
    // walk. A pump added for several phases leaves all of them.
    for (auto& entry : pumps_)
        if (entry.pump == &pump) entry.pump = nullptr;
}

void Engine::AddLifecycleListener(IAppLifecycleListener& listener) { listeners_.push_back(&listener); }

void Engine::RemoveLifecycleListener(IAppLifecycleListener& listener) {
    for (auto& entry : listeners_)
        if (entry == &listener) entry = nullptr;
}

void Engine::PostFocus(bool focused) { appEvents_.push_back({true, focused}); }

void Engine::PostPause(bool paused) { appEvents_.push_back({false, paused}); }

// Gives the live objects and components of the subtree new generations, which cuts off references
// made before, then lets the subtree's components mend the ones they hold to each other.
bool Engine::Reissue(GameObject& object) {
    if (object.destroyed_ || object.destroyQueued_ || object.building_) {
        log_.Warning("Reissue of " + object.name() + " refused: only a live object can be reissued");
        return false;
    }
    // Each object and component of the subtree with the generation it gave up, kept between calls.
    struct Given {
        EngineObject* object;
        uint32_t generation;
    };
    thread_local std::vector<Given> given;
    const size_t begin = given.size();
    struct Unstack {
        std::vector<Given>& list;
        size_t begin;
        ~Unstack() { list.resize(begin); }
    } unstack{given, begin};
    auto reissue = [&](auto& self, GameObject& o) -> void {
        given.push_back({&o, refs_.Reissue(o)});
        for (auto& c : o.components_)
            if (!c->dead_) given.push_back({c.get(), refs_.Reissue(*c)});
        for (auto& child : o.children_)
            if (!child->destroyed_) self(self, *child);
    };
    // The whole subtree is renumbered before any reference is visited, so one that points to a
    // later sibling finds its target too.
    reissue(reissue, object);
    const size_t end = given.size();
    struct Again final : RefVisitor {
        const RefTable* table = nullptr;
        const std::vector<Given>* list = nullptr;
        size_t begin = 0, end = 0;
        EngineObject* Map(EngineObject*) override { return nullptr; }
        EngineObject* Reissued(const RefTable* t, uint32_t index, uint32_t generation) override {
            // Only references of this engine's table are mended. An old reference is known by its
            // index and the generation that was given up; one that leads out of the subtree
            // matches nothing and gets null.
            if (t != table) return nullptr;
            for (size_t i = begin; i < end; ++i) {
                const Given& g = (*list)[i];
                if (g.generation == generation && RefTable::IndexOf(*g.object) == index) return g.object;
            }
            return nullptr;
        }
    } again;
    again.table = &refs_;
    again.list = &given;
    again.begin = begin;
    again.end = end;
    for (size_t i = begin; i < end; ++i)
        if (auto* c = dynamic_cast<Component*>(given[i].object)) {
            try {
                c->VisitRefs(again);
            } catch (const std::exception& e) {
                log_.Error("Exception in VisitRefs of " + object.name() + ": " + e.what());
            }
        }
    return true;
}

}  // namespace Quarrystone::Platform
