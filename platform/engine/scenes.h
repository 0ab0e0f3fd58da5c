#pragma once
// Scenes by build index. Each build index is registered with a name and a builder that fills a
// fresh scene with its objects (no hooks run until the builder returns).
//
// A background load (LoadAsync) takes the scene's load frames (1 unless set) while its progress
// rises to 0.9; then, in the scene phase, the scene is built and its hooks run, and the operation
// reaches 1 and Done and `loaded` is raised. An operation whose activation is held stays at 0.9
// until released, and holds back the activation of every later load. A Single load replaces
// every loaded scene (the persistent one excepted) and becomes the active scene; it cancels
// every operation still pending. An Additive load keeps the active scene. Unloading destroys the
// scene's objects in the frame's flush.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/event.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"

namespace Quarrystone::Platform {

enum class LoadMode { Single, Additive };

class Scene {
    struct Key {};

public:
    Scene(Engine& engine, int buildIndex, std::string name, Key);
    ~Scene();

    int BuildIndex() const noexcept { return buildIndex_; }   // -1: the start-up and persistent scenes
    const std::string& Name() const noexcept { return name_; }
    bool IsLoaded() const noexcept { return loaded_; }

    size_t RootCount() const noexcept { return roots_.size(); }
    GameObject& Root(size_t index) const { return *roots_.at(index); }

    // A new root object. Inside the scene's builder it waits for the builder like the rest of
    // the scene; afterwards it is live at once. A builder places a prefab's copy in its scene
    // with `prefab(scene.CreateRoot(name))` (Engine::Instantiate puts copies in the active scene).
    GameObject& CreateRoot(std::string name);

private:
    friend class Engine;
    friend class Scenes;
    friend class Transform;

    Engine* engine_;
    int buildIndex_;
    std::string name_;
    bool loaded_ = true;
    bool building_ = false;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

class SceneOp final : public AsyncOperation {
public:
    float Progress() const noexcept { return progress_; }
    bool Done() const noexcept override { return done_; }
    bool Cancelled() const noexcept override { return cancelled_; }
    // Holds the activation of a load at 0.9 (true) or lets it go on (false).
    void HoldActivation(bool hold) noexcept { held_ = hold; }
    bool ActivationHeld() const noexcept { return held_; }
    int BuildIndex() const noexcept { return buildIndex_; }

private:
    friend class Scenes;
    enum class Kind { Load, Unload };

    Kind kind_ = Kind::Load;
    int buildIndex_ = -1;
    LoadMode mode_ = LoadMode::Single;
    Scene* target_ = nullptr;   // unloads
    int framesLeft_ = 1;
    int framesTotal_ = 1;
    float progress_ = 0.0f;
    bool held_ = false;
    bool done_ = false;
    bool cancelled_ = false;
    bool unloading_ = false;    // its objects are queued for this frame's flush
};

class Scenes {
public:
    explicit Scenes(Engine& engine);
    ~Scenes();
    Scenes(const Scenes&) = delete;
    Scenes& operator=(const Scenes&) = delete;

    void Register(int buildIndex, std::string name, std::function<void(Scene&)> builder);
    // How many frames a background load of the scene takes (at least 1).
    void SetLoadFrames(int buildIndex, int frames);
    bool IsRegistered(int buildIndex) const noexcept;

    // Null, with an error logged, for a build index or name that was never registered.
    std::shared_ptr<SceneOp> LoadAsync(int buildIndex, LoadMode mode);
    std::shared_ptr<SceneOp> LoadAsync(std::string_view name, LoadMode mode);
    // Null, with an error logged, for a scene that is not loaded or is the last one loaded.
    std::shared_ptr<SceneOp> UnloadAsync(Scene& scene);
    // Nothing to release here: an operation that is already done.
    std::shared_ptr<SceneOp> ReleaseUnusedAssets();
    // Loads at this frame's flush (at once before the first frame).
    void Load(int buildIndex, LoadMode mode);

    Scene& Active() const noexcept { return *active_; }
    // Refused (false) for a scene that is not loaded.
    bool SetActive(Scene& scene);
    // The loaded scenes in load order (the persistent scene is not among them).
    int Count() const noexcept { return static_cast<int>(loaded_.size()); }
    Scene& At(int position) const { return *loaded_.at(static_cast<size_t>(position)); }
    // The loaded scene of that build index (the first, if several), or null.
    Scene* Find(int buildIndex) const noexcept;
    // Where objects kept across loads live.
    Scene& Persistent() const noexcept { return *persistent_; }

    Event<Scene&> loaded;
    Event<Scene&> unloaded;
    Event<Scene*, Scene&> activeChanged;   // (previous, new); previous may be unloaded already

private:
    friend class Engine;
    struct Entry {
        int buildIndex;
        std::string name;
        std::function<void(Scene&)> builder;
        int loadFrames = 1;
    };

    const Entry* Lookup(int buildIndex) const noexcept;
    std::shared_ptr<SceneOp> Enqueue(const Entry& entry, LoadMode mode);
    void CancelPending();
    Scene& Build(Entry entry, LoadMode mode);   // builds, runs hooks, raises events
    void ChangeActive(Scene& scene);
    void RunPhase();       // the frame's scene phase
    void RunFlush();       // the flush: synchronous loads, finished unloads
    bool FlushPending() const noexcept;
    size_t StayingLoaded() const noexcept;
    void DestroyAll();     // quit and shut-down: every scene, the persistent one too

    Engine& engine_;
    std::vector<Entry> entries_;
    std::vector<std::unique_ptr<Scene>> scenes_;   // every scene ever made: Scene& stays valid
    std::vector<Scene*> loaded_;
    Scene* active_ = nullptr;
    Scene* persistent_ = nullptr;
    std::vector<std::shared_ptr<SceneOp>> ops_;
    std::vector<std::pair<int, LoadMode>> syncLoads_;
};

}  // namespace Quarrystone::Platform
