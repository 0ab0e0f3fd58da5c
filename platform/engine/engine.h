#pragma once
// The engine: one object that holds every service of the layer (no globals). A backend owns it,
// supplies the device's clocks and calls Frame once per rendered frame. Each frame runs these
// phases in order:
//   clocks → events (focus and pause, then the Events pumps) → net pumps → fixed steps →
//   OnStart → OnFrame → routines → scenes → tween pumps → OnLateFrame →
//   flush (destroys, Load, quit) → render pumps → OnAfterRender.
// Main thread only.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/client_clock.h"
#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/random.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/engine/scenes.h"
#include "platform/engine/time.h"
#include "platform/log/logger.h"

namespace Quarrystone::Platform {

// What the engine reads of the device. The headless backend moves these by hand.
class IEngineBackend {
public:
    virtual ~IEngineBackend() = default;
    virtual UtcTime DeviceUtcNow() const = 0;
    virtual UtcTicks LocalUtcOffset() const = 0;
    virtual std::chrono::steady_clock::time_point MonotonicNow() const = 0;
    // The clock the world outside lives on, read by the limits that guard against a silent peer
    // or server: the monotonic clock, unless a backend runs frames faster than real time while
    // it talks to real peers (a headless online run).
    virtual std::chrono::steady_clock::time_point WallNow() const { return MonotonicNow(); }
    virtual bool KeyboardVisible() const = 0;
    // Hands an already checked link to the platform; false when nothing could open it.
    virtual bool OpenUrl(std::string_view url) = 0;
    // Writes what the screen shows, `superSize` times its resolution each way, to a PNG file,
    // once the frame is drawn (Application::CaptureScreenshot); false when it cannot be done.
    virtual bool CaptureScreenshot(const std::filesystem::path& /*file*/, int /*superSize*/) { return false; }
};

// The phases in which modules outside the engine do their per-frame work.
enum class FramePhase {
    Events,      // after focus and pause: input, alert clicks
    Net,         // the HTTP and socket pumps
    FixedStep,   // after the net pumps, before OnStart: the physics' fixed steps
    Tweens,      // after the scene phase
    Render,      // after the flush, before OnAfterRender
};

// Where a pump runs within its phase: by this order, then in the order added. The engine's own
// modules take fixed places, so that which of them a game happens to use first never changes
// what a frame does.
namespace PumpOrder {
inline constexpr int Alerts = -200;    // Events: a button pressed on the window's alert panel
inline constexpr int Input = -100;     // Events: the interface's input and pointer events
inline constexpr int Layout = -100;    // Render: canvases, layout groups, then the draw list
inline constexpr int Default = 0;      // everything else (the HTTP pumps, the world's drawing)
}  // namespace PumpOrder

class IFramePump {
public:
    virtual ~IFramePump() = default;
    virtual void Pump() = 0;
};

// Told of pause, focus and quit after the components (the preferences save there).
class IAppLifecycleListener {
public:
    virtual ~IAppLifecycleListener() = default;
    virtual void OnAppPause(bool /*paused*/) {}
    virtual void OnAppFocus(bool /*focused*/) {}
    virtual void OnAppQuit() {}
};

struct EngineConfig {
    std::optional<uint64_t> seed{};     // of engine.random(); none: the device's entropy
    std::filesystem::path dataPath{};   // made if missing
    DeviceInfo device{};                // an empty id gets a fresh random one
};

class Engine {
public:
    Engine(EngineConfig config, IEngineBackend& backend);
    // Destroys every object, running OnDisabled and OnDestroyed: whatever those hooks touch must
    // outlive the engine.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // A copy of a live object and its subtree, placed as Instantiate places a prefab's copy
    // (under `parent` or as a root of the active scene, its local placement kept, or its world
    // one with keepWorld); then its hooks run. Names, active flags, placements and every
    // component that can be copied (by its copy constructor; a component that cannot is left
    // out with a warning) are copied; the copies start as new components do (OnCreate, OnEnabled
    // now, OnStart next frame), with no routines and no event subscribers. Each component's Refs
    // (those it reports through VisitRefs) that point into the copied subtree point at the
    // copies; the others are kept.
    GameObject& Clone(GameObject& source, Transform* parent = nullptr, bool keepWorld = false);

    // Loads the first scene at once, before the first frame.
    void Boot(int buildIndex);
    // One rendered frame of the given real length. Does nothing once the application has quit.
    void Frame(float unscaledDelta);

    Time& time() noexcept { return time_; }
    Scenes& scenes() noexcept { return scenes_; }
    Application& application() noexcept { return application_; }
    Logger& log() noexcept { return log_; }
    Random& random() noexcept { return random_; }

    // Class-wide state of T, default-constructed at first use. It lives as long as the engine:
    // it survives restarts and scene loads and starts fresh with every engine (every test).
    template <class T>
    T& Statics() {
        const size_t id = StaticsId<T>();
        if (id >= statics_.size()) statics_.resize(id + 1);
        if (!statics_[id]) statics_[id] = std::make_unique<StaticsHolder<T>>();
        return static_cast<StaticsHolder<T>&>(*statics_[id]).value;
    }

    // A new empty root object in the active scene, live at once.
    GameObject& CreateObject(std::string name);
    // A copy of a prefab: built, then placed under `parent` (or as a root of the active scene)
    // keeping its local placement, or its placement as a world placement with keepWorld; then
    // its hooks run. A builder that throws leaves nothing behind and the error goes on.
    GameObject& Instantiate(const Prefab& prefab, Transform* parent = nullptr, bool keepWorld = false);
    // Destroys the object and its subtree in the flush of the frame in which `delay` game seconds
    // have passed (this frame's for 0). Until then the object and its Refs live.
    void Destroy(GameObject& object, float delay = 0.0f);
    void Destroy(const Ref<GameObject>& object, float delay = 0.0f);
    // Sets the object inactive in the flush of the frame in which `delay` game seconds have
    // passed, where Destroy(object, delay) would destroy it: the end of a copy kept for reuse
    // rather than destroyed. A destroy before then wins; Renew of the object calls it off.
    void PutAway(GameObject& object, float delay);
    // Moves a root object to the persistent scene, which no load replaces.
    void KeepAcrossLoads(GameObject& root);
    // Makes the components of an inactive object and its subtree start again as if they had
    // just been added (for an object kept for reuse rather than destroyed): each takes a fresh
    // creation number, so that from the next frame it runs after every component created before
    // it, and runs OnStart again in the frame after the one it is next activated in. OnCreate does
    // not run again; what a component holds is its own to reset. An object that is active in the
    // hierarchy, destroyed or still being built is refused with a warning (false).
    bool Renew(GameObject& object);
    // For an object kept for reuse, where it would have been destroyed: every Ref to it and to
    // its subtree (objects and components) reads null from now on, as after a destruction, while
    // the subtree's own components' Refs into the subtree (those they report through VisitRefs)
    // go on reaching their targets. Nothing is taken from the heap once a subtree of this size
    // has been done. A destroyed object, or one still being built, is refused with a warning.
    bool Reissue(GameObject& object);

    // Pumps run in their phase by their order (PumpOrder), then in the order added; listeners
    // hear pause, focus and quit after the components. Either may be added or removed at any time,
    // also from inside a call (a pump added during its phase runs this frame, placed by order from
    // the next); remove one before it is destroyed.
    void AddPump(FramePhase phase, IFramePump& pump, int order = PumpOrder::Default);
    void RemovePump(IFramePump& pump);
    void AddLifecycleListener(IAppLifecycleListener& listener);
    void RemoveLifecycleListener(IAppLifecycleListener& listener);

    // From the backend: delivered in the next event phase, in this order.
    void PostFocus(bool focused);
    void PostPause(bool paused);

    // Live counts, for tests and the debug panel.
    size_t LiveComponentCount() const noexcept;
    size_t LiveRoutineCount() const noexcept;
    bool IsRoutineLive(RoutineId id) const noexcept;

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class Scene;
    friend class Scenes;
    friend class Application;
    friend class RoutineWait;
    friend bool WaitIsOver(Engine&, detail::WaitState&);
    friend GameObject& detail::InertObject();
    friend Component* detail::InertComponent(std::type_index, std::unique_ptr<Component> (*)());

    struct StaticsBase {
        virtual ~StaticsBase() = default;
    };
    template <class T>
    struct StaticsHolder final : StaticsBase {
        T value{};
    };
    static size_t NextStaticsId() noexcept;
    template <class T>
    static size_t StaticsId() noexcept {
        static const size_t id = NextStaticsId();
        return id;
    }

    struct RoutineSlot {
        Routine::Handle handle;
        Component* owner = nullptr;
        uint32_t generation = 1;
        bool live = false;
        bool running = false;
    };
    struct DelayedDestroy {
        Ref<GameObject> object;
        double due;
        bool putAway = false;   // set inactive rather than destroyed
    };
    struct AppEvent {
        bool focus;   // else pause
        bool value;
    };

    std::unique_ptr<GameObject> NewObject(std::string name);
    std::unique_ptr<GameObject> CopyTree(const GameObject& source, std::vector<std::pair<EngineObject*, EngineObject*>>& map);
    void Attach(GameObject& object, std::unique_ptr<Component> component);
    void Activate(Component& c);
    void Deactivate(Component& c);
    void StartPending();   // the start phase: OnStart of those waiting, in the frame's order
    void Propagate(GameObject& object);         // after SetActive or a parent change
    void SetLive(GameObject& object);   // its hooks may run from now on
    void DestroyNow(GameObject& object);        // hooks now, memory at the flush
    std::unique_ptr<GameObject> Detach(GameObject& object);
    void AttachTo(std::unique_ptr<GameObject> object, GameObject* parent, Scene* scene);
    void Flush();
    void Compact();
    void Quitting();
    void Teardown();

    RoutineId StartRoutine(Component& owner, Routine routine);
    void StopRoutine(Component& owner, RoutineId id);
    void StopRoutines(Component& owner);
    void EndRoutine(uint32_t index);
    void Resume(uint32_t index);
    void RunRoutines();

    template <class Hook>
    void Call(Component& c, const char* hook, Hook&& call);
    template <class Hook>
    void ForEachRunning(const char* hook, bool needStarted, Hook&& call);
    template <class Hook>
    void ForEachRunningIn(const std::vector<Component*>& list, const char* hook, Hook&& call);
    void RunPumps(FramePhase phase);
    template <class Notify>
    void NotifyListeners(Notify&& notify);

    // Held for the engine's life though nothing reads it yet (clang says so once every member of
    // the class is compiled in one unit).
    [[maybe_unused]] IEngineBackend& backend_;
    Logger log_;
    RefTable refs_;
    Random random_;
    Time time_;
    Application application_;
    Scenes scenes_;

    std::vector<Component*> components_;   // by band, then creation; merged at the start phase
    std::vector<Component*> pending_;      // added since
    // Those of components_ whose type has OnFrame, OnLateFrame, OnAfterRender (FrameHooksOf), in
    // the same order: the frame's walks of those hooks.
    std::vector<Component*> frameHooks_;
    std::vector<Component*> lateFrameHooks_;
    std::vector<Component*> afterRenderHooks_;
    std::vector<Component*> mergeBuffer_;   // the merges of pending_ into the lists above
    // Those that may be waiting for OnStart: each became active and enabled while not started, and
    // is in the list once (Component::startListed_). One since disabled, started or destroyed
    // leaves it at the next start phase (at the flush, if destroyed), so that the start phase
    // walks what may start rather than every component.
    std::vector<Component*> starting_;
    uint64_t nextSequence_ = 0;
    // The first creation number of the components added after this frame's merge: those start
    // from the next frame on.
    uint64_t mergedBefore_ = 0;
    // Counts the changes of placements and parents (Transform::Moved): a kept world placement is good
    // while the count stands where it was computed.
    uint64_t transformEpoch_ = 1;
    bool anyDead_ = false;

    std::vector<RoutineSlot> routines_;
    std::vector<uint32_t> routineOrder_;  // start order
    std::vector<uint32_t> freeRoutines_;
    size_t liveRoutines_ = 0;

    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<DelayedDestroy> delayed_;
    std::vector<std::unique_ptr<GameObject>> graveyard_;
    // Buffers kept between uses, so that the destroys of a steady frame allocate nothing once
    // they have grown: the queue a flush works through, the graves being freed, and lists of
    // objects (a destroyed subtree, the delayed destroys that are due) lent out one per use, so
    // that a hook destroying again while one is out borrows another.
    std::vector<Ref<GameObject>> flushQueue_;
    std::vector<std::unique_ptr<GameObject>> burying_;
    std::vector<std::vector<GameObject*>> objectLists_;
    static constexpr size_t kDestroysPrepared = 64;
    // Lists lent at once (a flush's due list, a subtree, a hook destroying again) and their room.
    static constexpr size_t kObjectListsPrepared = 4;
    static constexpr size_t kObjectListRoom = 256;
    std::vector<GameObject*> BorrowObjectList();
    void ReturnObjectList(std::vector<GameObject*> list);
    std::vector<AppEvent> appEvents_;
    struct PumpEntry {
        FramePhase phase;
        int order;
        IFramePump* pump;
    };
    std::vector<PumpEntry> pumps_;
    bool pumpsSorted_ = true;
    int pumping_ = 0;
    std::vector<IAppLifecycleListener*> listeners_;
    std::vector<std::unique_ptr<StaticsBase>> statics_;
    bool inFrame_ = false;
    bool flushing_ = false;
    bool tornDown_ = false;
};

}  // namespace Quarrystone::Platform
