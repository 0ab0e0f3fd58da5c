#pragma once
// Game objects, their transforms and their components.
//
// A scene owns its root objects, an object its children and its components. The engine calls a
// component's hooks in this order:
//   OnCreate, OnEnabled  when its object is first active in the hierarchy (at once for a component
//                        added to a live active object; after the builder for a scene or a prefab,
//                        parents first, each component OnCreate then OnEnabled);
//   OnStart              in the next frame, before its first OnFrame;
//   OnFrame, OnLateFrame, OnAfterRender   once per frame while active and enabled;
//   OnDisabled           when it or its object stops being active (routines of an object going
//                        inactive end first);
//   OnDestroyed          in the end-of-frame flush after Destroy; Refs to it read null afterwards;
//   OnAppPause, OnAppFocus, OnAppQuit     in the event phase and at quit, while active and enabled.
// Within a phase components run by execution band, then in order of creation. A hook that throws
// is logged with its object's name and the frame goes on.

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

namespace Quarrystone::Platform {

class Component;
class Engine;
class GameObject;
class Scene;

namespace detail {
GameObject& InertObject();
Component* InertComponent(std::type_index type, std::unique_ptr<Component> (*make)());
}  // namespace detail

// Execution bands: lower bands run first in every phase.
namespace ExecutionBand {
inline constexpr int Coordinator = -200;
inline constexpr int Default = 0;
inline constexpr int Camera = 100;
inline constexpr int LateAudio = 1000;
}  // namespace ExecutionBand

// The per-frame hooks (OnFrame, OnLateFrame, OnAfterRender) a component type has. The frame's
// walks pass by the components whose type says it has none of a kind. A type says so in its own
// definition, naming itself:
//     using FrameHooks = FrameHooksOf<RectTransform, FrameHook::None>;
// A type derived from it that does not say so itself counts as having every hook, so that a
// subclass that adds one is never passed by.
namespace FrameHook {
inline constexpr uint8_t None = 0;
inline constexpr uint8_t Frame = 1;
inline constexpr uint8_t LateFrame = 2;
inline constexpr uint8_t AfterRender = 4;
inline constexpr uint8_t All = Frame | LateFrame | AfterRender;
}  // namespace FrameHook

template <class T, uint8_t Hooks>
struct FrameHooksOf {
    using Type = T;
    static constexpr uint8_t value = Hooks;
};

template <class T>
constexpr uint8_t DeclaredFrameHooks() {
    if constexpr (requires { typename T::FrameHooks::Type; }) {
        if constexpr (std::is_same_v<typename T::FrameHooks::Type, T>) return T::FrameHooks::value;
        else return FrameHook::All;
    } else {
        return FrameHook::All;
    }
}

// Hands each of a component's Refs to a copy: Engine::Clone points those that reach into the
// copied subtree at the copies.
class RefVisitor {
public:
    template <class T>
    void operator()(Ref<T>& ref) {
        T* target = ref.get();
        if (!target) {
            // A Ref of a generation given up by Engine::Reissue: to the same object again.
            if (EngineObject* again = Reissued(ref.table_, ref.index_, ref.generation_))
                if (auto* same = dynamic_cast<std::remove_const_t<T>*>(again)) ref = Ref<T>(*same);
            return;
        }
        EngineObject* mapped = Map(static_cast<EngineObject*>(const_cast<std::remove_const_t<T>*>(target)));
        if (mapped && mapped != target)
            if (auto* copy = dynamic_cast<std::remove_const_t<T>*>(mapped)) ref = Ref<T>(*copy);
    }
    template <class T>
    void operator()(std::vector<Ref<T>>& refs) {
        for (Ref<T>& r : refs) (*this)(r);
    }

protected:
    ~RefVisitor() = default;
    // The copy of an original, or null when it lies outside the copied subtree.
    virtual EngineObject* Map(EngineObject* original) = 0;
    // The object a dead Ref named before its generation was reissued; null for any other.
    virtual EngineObject* Reissued(const RefTable* /*table*/, uint32_t /*index*/, uint32_t /*generation*/) { return nullptr; }
};

// Builds a prefab's copy under the root it is given: names, placement, children and components.
// It runs no hooks; they run once the whole copy is built.
using Prefab = std::function<void(GameObject& root)>;

// An object's placement relative to its parent (or the world, for a root) and its place among
// its siblings. Rotations are unit quaternions; the world transform is parent × T × R × S.
class Transform {
public:
    GameObject& object() const noexcept { return *object_; }
    Transform* parent() const noexcept;

    // Moves the object under `parent` (null: a root of its scene), as its last child. With
    // keepWorld its world placement stays, otherwise its local placement. A parent inside the
    // object's own subtree or in another engine is refused with a warning.
    void SetParent(Transform* parent, bool keepWorld);

    size_t ChildCount() const noexcept;
    Transform& Child(size_t index) const;
    size_t SiblingIndex() const noexcept;
    void SetSiblingIndex(size_t index);   // clamped to the last place
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    glm::vec3 localPosition() const noexcept { return localPosition_; }
    glm::quat localRotation() const noexcept { return localRotation_; }
    glm::vec3 localScale() const noexcept { return localScale_; }
    void SetLocalPosition(glm::vec3 p) noexcept {
        localPosition_ = p;
        Moved();
    }
    void SetLocalRotation(glm::quat r) noexcept {
        localRotation_ = r;
        Moved();
    }
    void SetLocalScale(glm::vec3 s) noexcept {
        localScale_ = s;
        Moved();
    }

    glm::mat4 LocalToWorld() const noexcept;
    glm::vec3 Position() const noexcept;
    glm::quat Rotation() const noexcept;
    glm::vec3 LossyScale() const noexcept;
    void SetPosition(glm::vec3 world) noexcept;
    void SetRotation(glm::quat world) noexcept;

private:
    friend class Engine;
    friend class GameObject;
    explicit Transform(GameObject& object) noexcept : object_(&object) {}
    // Every change of a local placement or of a parent: the engine's world placements are computed
    // anew when next asked.
    void Moved() noexcept;

    GameObject* object_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    // LocalToWorld as computed while the engine's placements stood at worldEpoch_ (0: never).
    mutable glm::mat4 world_{1.0f};
    mutable uint64_t worldEpoch_ = 0;
};

class GameObject final : public EngineObject {
    struct Key {};

public:
    GameObject(Engine& engine, std::string name, Key);
    GameObject(const GameObject&) = delete;
    ~GameObject() override;

    Engine& engine() const noexcept { return *engine_; }
    Transform& transform() noexcept { return transform_; }
    const Transform& transform() const noexcept { return transform_; }
    const std::string& name() const noexcept { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    GameObject* parent() const noexcept { return parent_; }
    // The scene the object's root belongs to (null while a prefab's copy is being built).
    Scene* scene() const noexcept;

    bool ActiveSelf() const noexcept { return activeSelf_; }
    bool ActiveInHierarchy() const noexcept { return activeInHierarchy_; }
    void SetActive(bool active);
    // Destruction has begun (it completes in this frame's flush).
    bool IsDestroyed() const noexcept { return destroyQueued_ || destroyed_; }

    // The object's layer, 0 to 31 (0, "Default", unless set): a camera draws only the objects of
    // the layers in its culling mask. A copy keeps its original's layer; children keep their own.
    int layer() const noexcept { return layer_; }
    // A layer outside 0 to 31 is refused with a warning.
    void SetLayer(int layer);

    // A new empty child, last among the children, with an identity local placement.
    GameObject& AddChild(std::string name);

    template <class T, class... A>
    T& Add(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "Add takes a component type");
        auto component = std::make_unique<T>(std::forward<A>(args)...);
        T& result = *component;
        SetCopier<T>(result);
        SetFrameHooks(result, DeclaredFrameHooks<T>());
        Attach(std::move(component));
        return result;
    }

    // The first component of type T on this object.
    template <class T>
    T* Find() const {
        for (const auto& c : components_)
            if (auto* found = Cast<T>(*c)) return found;
        return nullptr;
    }
    // The first of type T on this object or below it, depth first; inactive objects are skipped
    // unless includeInactive.
    template <class T>
    T* FindInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* found = Find<T>()) return found;
        for (const auto& child : children_)
            if (T* found = child->FindInChildren<T>(includeInactive)) return found;
        return nullptr;
    }
    // The first of type T on this object or above it.
    template <class T>
    T* FindInParents() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* found = o->Find<T>()) return found;
        return nullptr;
    }

    size_t ComponentCount() const noexcept { return components_.size(); }
    Component& ComponentAt(size_t index) const { return *components_.at(index); }

private:
    friend class Engine;
    friend class Transform;
    friend class Scene;
    friend class Scenes;
    friend GameObject& detail::InertObject();
    friend Component* detail::InertComponent(std::type_index, std::unique_ptr<Component> (*)());

    template <class T>
    static T* Cast(Component& c);
    template <class T>
    static void SetCopier(Component& c);
    void Attach(std::unique_ptr<Component> component);
    static void SetFrameHooks(Component& c, uint8_t hooks) noexcept;

    Engine* engine_;
    std::string name_;
    Transform transform_;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;   // roots only
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool building_ = true;       // a copy under construction: its hooks wait for the builder
    bool destroyQueued_ = false;
    bool destroyed_ = false;
};

class Component : public EngineObject {
public:
    GameObject& object() const noexcept { return *object_; }
    Engine& engine() const noexcept { return object_->engine(); }
    Transform& transform() const noexcept { return object_->transform(); }

    bool Enabled() const noexcept { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const noexcept { return enabled_ && object_ && object_->ActiveInHierarchy(); }

    // Runs the routine's body at once up to its first wait. On an inactive object it warns and
    // does nothing (the id names no routine); so does a constructor's call, before the component
    // is on its object.
    RoutineId StartRoutine(Routine routine);
    // Ends one of this component's routines (any other id is ignored).
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

protected:
    Component() = default;
    // A copy (Engine::Clone's) keeps only the enabled flag of the engine's state: it is new.
    Component(const Component& other) noexcept : EngineObject(other), enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;

    // Reports every Ref the component holds to objects or components (call the base's too), so
    // that a clone's Refs into the cloned subtree point at the copies.
    virtual void VisitRefs(RefVisitor& /*visit*/) {}

    virtual void OnCreate() {}
    virtual void OnEnabled() {}
    virtual void OnStart() {}
    virtual void OnFrame() {}
    virtual void OnLateFrame() {}
    virtual void OnAfterRender() {}
    virtual void OnDisabled() {}
    virtual void OnDestroyed() {}
    virtual void OnAppQuit() {}
    virtual void OnAppPause(bool /*paused*/) {}
    virtual void OnAppFocus(bool /*focused*/) {}
    // The execution band; read once, when the component is added.
    virtual int ExecutionOrder() const { return ExecutionBand::Default; }

private:
    friend class Engine;
    friend class GameObject;

    friend Component* detail::InertComponent(std::type_index, std::unique_ptr<Component> (*)());
    using Copier = std::unique_ptr<Component> (*)(const Component&);
    GameObject* object_ = nullptr;
    Copier copier_ = nullptr;   // set by Add for a copyable type; null: Clone leaves it out
    uint64_t sequence_ = 0;   // creation order
    int band_ = 0;
    int liveRoutines_ = 0;
    uint8_t frameHooks_ = FrameHook::All;   // those its type has (FrameHooksOf)
    bool enabled_ = true;
    bool created_ = false;    // OnCreate has run
    bool on_ = false;         // OnEnabled has run, OnDisabled not yet
    bool started_ = false;
    bool startListed_ = false;   // in the engine's list of those that may be waiting for OnStart
    bool renewing_ = false;      // leaving the frame's lists to join them again (Engine::Renew)
    bool dead_ = false;
};

inline void GameObject::SetFrameHooks(Component& c, uint8_t hooks) noexcept { c.frameHooks_ = hooks; }

template <class T>
void GameObject::SetCopier(Component& c) {
    if constexpr (std::is_copy_constructible_v<T>)
        c.copier_ = [](const Component& original) -> std::unique_ptr<Component> {
            return std::make_unique<T>(static_cast<const T&>(original));
        };
}

namespace detail {
// The inert stand-ins of dead Refs (see ref.h): a destroyed object of a private engine that
// belongs to no scene, and one dead component of each type on it.
GameObject& InertObject();
Component* InertComponent(std::type_index type, std::unique_ptr<Component> (*make)());

template <class T>
T* InertOf() {
    if constexpr (std::is_same_v<T, GameObject>) {
        return &InertObject();
    } else if constexpr (std::is_base_of_v<Component, T> && std::is_default_constructible_v<T> &&
                         !std::is_abstract_v<T>) {
        return static_cast<T*>(InertComponent(typeid(T), []() -> std::unique_ptr<Component> { return std::make_unique<T>(); }));
    } else {
        return nullptr;
    }
}
}  // namespace detail

template <class T>
T* GameObject::Cast(Component& c) {
    if (c.dead_) return nullptr;
    if constexpr (std::is_same_v<T, Component>) return &c;
    // A final type is found by its exact type, which costs less than a cast through the hierarchy.
    else if constexpr (std::is_final_v<T>) return typeid(c) == typeid(T) ? static_cast<T*>(&c) : nullptr;
    else return dynamic_cast<T*>(&c);
}

}  // namespace Quarrystone::Platform
