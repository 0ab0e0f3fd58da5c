/*
 * Holds the scenes and carries out their loads and unloads at fixed points of the frame. The
 * asynchronous calls only queue an op in ops_: RunPhase counts a load's frames down and builds its
 * scene, or begins an unload, which RunFlush finishes. Synchronous loads wait in syncLoads_ for
 * RunFlush. Both kinds of load meet in Build, which makes the scene, runs its builder and then
 * brings its roots to life. Nothing here takes a scene out of scenes_, so an op's target pointer
 * outlives the unload.
 */
#include "platform/engine/scenes.h"

#include <algorithm>

#include "platform/engine/engine.h"

namespace Quarrystone::Platform {
namespace {

// A handler that throws is logged; the load or unload goes on.
template <class... Args>
void RaiseLogged(Engine& engine, Event<Args...>& event, const char* name, Args... args) {
    try {
        event.Raise(args...);
    } catch (const std::exception& e) {
        engine.log().Error(std::string("Exception in a scene ") + name + " handler: " + e.what());
    } catch (...) {
        engine.log().Error(std::string("Exception in a scene ") + name + " handler");
    }
}

}  // namespace

// ---- Scene ----

Scene::Scene(Engine& engine, int buildIndex, std::string name, Key)
    : engine_(&engine), buildIndex_(buildIndex), name_(std::move(name)) {}

Scene::~Scene() = default;

GameObject& Scene::CreateRoot(std::string name) {
    Scene* scene = this;
    if (!loaded_) {
        engine_->log().Warning("CreateRoot on the unloaded scene " + name_ + ": " + name + " joins the active scene");
        scene = &engine_->scenes().Active();
    }
    auto object = engine_->NewObject(std::move(name));
    GameObject& o = *object;
    o.building_ = scene->building_;
    engine_->AttachTo(std::move(object), nullptr, scene);
    // While a builder runs, its roots carry building_ and are held back here; Build propagates
    // them together once the builder has returned.
    if (!o.building_) engine_->Propagate(o);
    return o;
}

// ---- Scenes ----

Scenes::Scenes(Engine& engine) : engine_(engine) {
    scenes_.push_back(std::make_unique<Scene>(engine, -1, "Untitled", Scene::Key{}));
    active_ = scenes_.back().get();
    loaded_.push_back(active_);
    scenes_.push_back(std::make_unique<Scene>(engine, -1, "Persistent", Scene::Key{}));
    persistent_ = scenes_.back().get();
}

Scenes::~Scenes() = default;

// Registering an index again replaces the name and builder in place and keeps the entry's load
// frames.
void Scenes::Register(int buildIndex, std::string name, std::function<void(Scene&)> builder) {
    if (buildIndex < 0 || !builder) {
        engine_.log().Error("Scene " + name + " not registered: it needs a build index of 0 or more and a builder");
        return;
    }
    for (auto& entry : entries_)
        if (entry.buildIndex == buildIndex) {
            entry.name = std::move(name);
            entry.builder = std::move(builder);
            return;
        }
    entries_.push_back({buildIndex, std::move(name), std::move(builder)});
}

// At least 1, since RunPhase divides by this count. Ops already queued keep the count they copied
// in Enqueue; an unregistered index is ignored.
void Scenes::SetLoadFrames(int buildIndex, int frames) {
    for (auto& entry : entries_)
        if (entry.buildIndex == buildIndex) entry.loadFrames = std::max(frames, 1);
}

bool Scenes::IsRegistered(int buildIndex) const noexcept { return Lookup(buildIndex) != nullptr; }

const Scenes::Entry* Scenes::Lookup(int buildIndex) const noexcept {
    for (const auto& entry : entries_)
        if (entry.buildIndex == buildIndex) return &entry;
    return nullptr;
}

// Cancels waiting loads and also unloads not yet begun. An unload under way is spared, because its
// roots are already being destroyed. The cancelled ops stay in ops_ until RunPhase drops them.
void Scenes::CancelPending() {
    for (auto& op : ops_)
        if (!op->done_ && !op->unloading_) op->cancelled_ = true;
}

std::shared_ptr<SceneOp> Scenes::Enqueue(const Entry& entry, LoadMode mode) {
    if (mode == LoadMode::Single) CancelPending();
    auto op = std::make_shared<SceneOp>();
    op->kind_ = SceneOp::Kind::Load;
    op->buildIndex_ = entry.buildIndex;
    op->mode_ = mode;
    op->framesLeft_ = op->framesTotal_ = entry.loadFrames;
    ops_.push_back(op);
    return op;
}

std::shared_ptr<SceneOp> Scenes::LoadAsync(int buildIndex, LoadMode mode) {
    const Entry* entry = Lookup(buildIndex);
    if (!entry) {
        engine_.log().Error("Scene with build index " + std::to_string(buildIndex) + " cannot be loaded: it is not registered");
        return nullptr;
    }
    return Enqueue(*entry, mode);
}

std::shared_ptr<SceneOp> Scenes::LoadAsync(std::string_view name, LoadMode mode) {
    for (const auto& entry : entries_)
        if (entry.name == name) return Enqueue(entry, mode);
    engine_.log().Error("Scene '" + std::string(name) + "' cannot be loaded: it is not registered");
    return nullptr;
}

std::shared_ptr<SceneOp> Scenes::UnloadAsync(Scene& scene) {
    const bool isLoaded = std::find(loaded_.begin(), loaded_.end(), &scene) != loaded_.end();
    // Unloads that are merely queued still count as loaded here, so two scenes can each have one
    // accepted; RunPhase tests again when each begins.
    if (!isLoaded || loaded_.size() < 2) {
        engine_.log().Error("Scene " + scene.Name() + " cannot be unloaded: " +
                            (isLoaded ? "it is the only one loaded" : "it is not loaded"));
        return nullptr;
    }
    // A second request for the same scene shares the first one's op.
    for (const auto& op : ops_)
        if (op->kind_ == SceneOp::Kind::Unload && op->target_ == &scene && !op->cancelled_) return op;
    auto op = std::make_shared<SceneOp>();
    op->kind_ = SceneOp::Kind::Unload;
    op->buildIndex_ = scene.BuildIndex();
    op->target_ = &scene;
    ops_.push_back(op);
    return op;
}

// The op is done from birth and never enters ops_.
std::shared_ptr<SceneOp> Scenes::ReleaseUnusedAssets() {
    auto op = std::make_shared<SceneOp>();
    op->progress_ = 1.0f;
    op->done_ = true;
    return op;
}

void Scenes::Load(int buildIndex, LoadMode mode) {
    if (!Lookup(buildIndex)) {
        engine_.log().Error("Scene with build index " + std::to_string(buildIndex) + " cannot be loaded: it is not registered");
        return;
    }
    if (mode == LoadMode::Single) CancelPending();
    syncLoads_.emplace_back(buildIndex, mode);
    // Within a frame the load stays in syncLoads_ until the flush, so the caller's scene is not
    // torn down under it.
    if (!engine_.inFrame_) engine_.Flush();
}

bool Scenes::SetActive(Scene& scene) {
    if (std::find(loaded_.begin(), loaded_.end(), &scene) == loaded_.end()) {
        engine_.log().Warning("Scene " + scene.Name() + " cannot become active: it is not loaded");
        return false;
    }
    ChangeActive(scene);
    return true;
}

void Scenes::ChangeActive(Scene& scene) {
    if (active_ == &scene) return;
    Scene* previous = active_;
    active_ = &scene;
    // The types are spelled out because deduction from the arguments would make scene a value, in
    // conflict with the event's Scene&. active_ already names the new scene when handlers run.
    RaiseLogged<Scene*, Scene&>(engine_, activeChanged, "activeChanged", previous, scene);
}

Scene* Scenes::Find(int buildIndex) const noexcept {
    for (Scene* scene : loaded_)
        if (scene->BuildIndex() == buildIndex) return scene;
    return nullptr;
}

namespace {

void DestroyRoots(Engine& engine, Scene& scene) {
    // The Refs are gathered first, so that the loop does not depend on the scene's root list while
    // objects are destroyed, and a root that went with an earlier one reads null.
    std::vector<Ref<GameObject>> roots;
    for (size_t i = 0; i < scene.RootCount(); ++i) roots.emplace_back(scene.Root(i));
    for (const auto& root : roots)
        if (root) engine.Destroy(*root);
}

}  // namespace

Scene& Scenes::Build(Entry entry, LoadMode mode) {   // a copy: the builder may register scenes
    scenes_.push_back(std::make_unique<Scene>(engine_, entry.buildIndex, entry.name, Scene::Key{}));
    Scene& scene = *scenes_.back();
    Scene* previous = active_;
    if (mode == LoadMode::Single) {
        // The new scene is active before the old ones go, so that whatever their hooks make lands
        // in it rather than in a scene on its way out.
        active_ = &scene;
        // A copy, since the loop erases from loaded_. Each scene's roots are copied for the same
        // reason: destroying them may change roots_.
        const std::vector<Scene*> old = loaded_;
        for (Scene* s : old) {
            std::vector<GameObject*> roots;
            for (auto& root : s->roots_) roots.push_back(root.get());
            for (GameObject* root : roots) engine_.DestroyNow(*root);
            s->loaded_ = false;
            std::erase(loaded_, s);
            RaiseLogged<Scene&>(engine_, unloaded, "unloaded", *s);
        }
    }
    loaded_.push_back(&scene);
    scene.building_ = true;
    // A builder that throws does not undo the load: the scene stays loaded with the roots made so
    // far, which go live below.
    try {
        entry.builder(scene);
    } catch (const std::exception& e) {
        engine_.log().Error("Building scene " + entry.name + " failed: " + e.what());
    } catch (...) {
        engine_.log().Error("Building scene " + entry.name + " failed");
    }
    scene.building_ = false;
    // The builder's roots, and any it kept across loads at once.
    std::vector<Ref<GameObject>> roots;
    // Two passes: every root is set live before the first is propagated, so that code run by one
    // root finds the others live. Refs are kept because that code may destroy a root still to
    // come.
    for (Scene* s : {&scene, persistent_})
        for (auto& root : s->roots_)
            if (root->building_) {
                engine_.SetLive(*root);
                roots.emplace_back(*root);
            }
    for (const auto& root : roots)
        if (root) engine_.Propagate(*root);
    // Raised only now, though active_ changed at the start, so that handlers see the built scene.
    // An additive load leaves the active scene as it was.
    if (mode == LoadMode::Single && previous != &scene) RaiseLogged<Scene*, Scene&>(engine_, activeChanged, "activeChanged", previous, scene);
    return scene;
}

void Scenes::RunPhase() {
    bool blocked = false;   // activations go in request order: a held or loading op holds back the rest
    for (size_t i = 0; i < ops_.size(); ++i) {
        // The index and the copied pointer withstand a builder or handler that queues another op
        // and makes ops_ grow; such an op is reached in this same pass.
        const std::shared_ptr<SceneOp> op = ops_[i];
        if (op->done_ || op->cancelled_) continue;
        if (op->kind_ == SceneOp::Kind::Unload) {
            if (!op->unloading_) {
                if (!op->target_->loaded_ || StayingLoaded() < 2) {
                    engine_.log().Error("Scene " + op->target_->Name() + " cannot be unloaded: it is the only one loaded");
                    op->cancelled_ = true;
                    continue;
                }
                op->unloading_ = true;
                op->progress_ = 0.5f;
                DestroyRoots(engine_, *op->target_);
            }
            // A begun unload stays queued until RunFlush marks it done. Unloads neither hold back
            // loads nor wait for them.
            continue;
        }
        // With 3 frames the progress reads 0.3, 0.6, then 0.9, and the third pass goes on to build
        // the scene. A held or blocked load counts down too, then rests at 0.9.
        if (op->framesLeft_ > 0) {
            --op->framesLeft_;
            op->progress_ = 0.9f * static_cast<float>(op->framesTotal_ - op->framesLeft_) /
                            static_cast<float>(op->framesTotal_);
        }
        if (op->framesLeft_ > 0 || op->held_ || blocked) {
            blocked = true;
            continue;
        }
        // Looked up afresh, so a builder registered again since the request is the one that runs.
        // It is found, because the index was registered when queued and entries are not removed.
        const Entry* entry = Lookup(op->buildIndex_);
        Scene& scene = Build(*entry, op->mode_);
        op->progress_ = 1.0f;
        op->done_ = true;
        RaiseLogged<Scene&>(engine_, loaded, "loaded", scene);
    }
    std::erase_if(ops_, [](const std::shared_ptr<SceneOp>& op) { return op->done_ || op->cancelled_; });
}

// The loaded scenes that no started unload is taking away.
size_t Scenes::StayingLoaded() const noexcept {
    size_t staying = loaded_.size();
    // A Single load may already have taken the target out of loaded_; without the loaded_ test it
    // would be subtracted twice. With three scenes loaded and one unload begun, 2 stay, so a
    // second may begin; then 1 stays and a third is refused.
    for (const auto& op : ops_)
        if (op->unloading_ && !op->done_ && op->target_->loaded_) --staying;
    return staying;
}

bool Scenes::FlushPending() const noexcept {
    if (!syncLoads_.empty()) return true;
    for (const auto& op : ops_)
        if (op->unloading_ && !op->done_) return true;
    return false;
}

void Scenes::RunFlush() {
    for (size_t i = 0; i < ops_.size(); ++i) {
        const std::shared_ptr<SceneOp> op = ops_[i];
        if (!op->unloading_ || op->done_) continue;
        Scene& scene = *op->target_;
        // Whatever was made in the scene since the unload began goes with it.
        std::vector<GameObject*> roots;
        for (auto& root : scene.roots_) roots.push_back(root.get());
        for (GameObject* root : roots) engine_.DestroyNow(*root);
        op->progress_ = 1.0f;
        op->done_ = true;
        // False when a Single load removed the scene after its unload began: Build has then raised
        // unloaded, and only the op is left to finish.
        if (scene.loaded_) {
            scene.loaded_ = false;
            std::erase(loaded_, &scene);
            // The scene has left loaded_ by now, so front() is another one; RunPhase begins an
            // unload only while two or more scenes stay.
            if (active_ == &scene) ChangeActive(*loaded_.front());
            RaiseLogged<Scene&>(engine_, unloaded, "unloaded", scene);
        }
    }
    std::vector<std::pair<int, LoadMode>> loads;
    // Swapped out first, so that a Load called by a builder or handler below waits for a later
    // flush instead of changing the list being walked.
    loads.swap(syncLoads_);
    for (const auto& [buildIndex, mode] : loads) {
        Scene& scene = Build(*Lookup(buildIndex), mode);
        RaiseLogged<Scene&>(engine_, loaded, "loaded", scene);
    }
}

// The persistent scene goes last, so its objects are still there while the others are destroyed.
// No event is raised and loaded_ is left as it is.
void Scenes::DestroyAll() {
    std::vector<Scene*> all = loaded_;
    all.push_back(persistent_);
    for (Scene* scene : all) {
        std::vector<GameObject*> roots;
        for (auto& root : scene->roots_) roots.push_back(root.get());
        for (GameObject* root : roots) engine_.DestroyNow(*root);
    }
}

}  // namespace Quarrystone::Platform
