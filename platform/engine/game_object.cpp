/*
 * Implements the object tree: placement and sibling order in Transform, activity and children in
 * GameObject, enabling and routines in Component. The links themselves sit in GameObject, so a
 * Transform reaches its parent and siblings through its owner. Work that touches ownership, hooks
 * or routines is handed to the Engine, usually after the local flag has been written. World
 * placements are derived from local ones on request, and a counter in the engine tells whether a
 * stored matrix is still current.
 */
#include "platform/engine/game_object.h"

#include <algorithm>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/structure_version.h"

namespace Quarrystone::Platform {

// ---- Transform ----

Transform* Transform::parent() const noexcept {
    return object_->parent_ ? &object_->parent_->transform_ : nullptr;
}

// A frame reads the world placements of its objects far more often than it moves them (a drawing
// reads every object's, and each child's takes its parent's): each one is kept until the engine's
// next change of a placement or a parent.
glm::mat4 Transform::LocalToWorld() const noexcept {
    const uint64_t epoch = object_->engine().transformEpoch_;
    // The counter is shared by the whole engine, so moving one object outdates every stored
    // matrix, descendants included, without visiting them.
    if (worldEpoch_ == epoch) return world_;
    // Translation times rotation times scale, composed in place: the rotation's columns scaled, the
    // position as the last column (the products with the identity's zeros and ones add nothing).
    glm::mat4 local = glm::mat4_cast(localRotation_);
    local[0] *= localScale_.x;
    local[1] *= localScale_.y;
    local[2] *= localScale_.z;
    local[3] = glm::vec4(localPosition_, 1.0f);
    const Transform* p = parent();
    // The recursion also refreshes each ancestor's stored matrix, so siblings asked next multiply
    // only once.
    world_ = p ? p->LocalToWorld() * local : local;
    worldEpoch_ = epoch;
    return world_;
}

void Transform::Moved() noexcept { ++object_->engine().transformEpoch_; }

glm::vec3 Transform::Position() const noexcept {
    const Transform* p = parent();
    // Goes through the parent's matrix only, so reading a position does not build this object's
    // own.
    return p ? glm::vec3(p->LocalToWorld() * glm::vec4(localPosition_, 1.0f)) : localPosition_;
}

glm::quat Transform::Rotation() const noexcept {
    const Transform* p = parent();
    // Multiplied up the chain rather than extracted from the matrix, where scale would be mixed
    // in.
    return p ? p->Rotation() * localRotation_ : localRotation_;
}

glm::vec3 Transform::LossyScale() const noexcept {
    const Transform* p = parent();
    // A product per axis that ignores rotation: under a parent scaled (2,1,1), a child turned 90
    // degrees about z still reads (2,1,1), though it is its own y axis that is stretched.
    return p ? p->LossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(glm::vec3 world) noexcept {
    const Transform* p = parent();
    // With an unrotated parent at (10,0,0) scaled by 2, world (14,0,0) becomes local (2,0,0).
    localPosition_ = p ? glm::vec3(glm::inverse(p->LocalToWorld()) * glm::vec4(world, 1.0f)) : world;
    Moved();
}

void Transform::SetRotation(glm::quat world) noexcept {
    const Transform* p = parent();
    localRotation_ = p ? glm::inverse(p->Rotation()) * world : world;
    Moved();
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
    GameObject& self = *object_;
    Engine& engine = self.engine();
    if (self.IsDestroyed()) return;
    if (!self.scene()) {
        engine.log().Warning("SetParent refused for " + self.name() + ": its copy is still being built");
        return;
    }
    if (newParent) {
        if (&newParent->object().engine() != &engine || newParent->object().IsDestroyed() ||
            !newParent->object().scene()) {
            engine.log().Warning("SetParent refused for " + self.name() + ": the parent is gone or of another engine");
            return;
        }
        // The walk starts at the new parent itself, so making an object its own parent is refused
        // too.
        for (const GameObject* o = &newParent->object(); o; o = o->parent_)
            if (o == &self) {
                engine.log().Warning("SetParent refused for " + self.name() + ": the parent is inside its own subtree");
                return;
            }
    }
    // Already in place: only the sibling order changes, and the object is neither detached nor
    // propagated.
    if (newParent == parent() && (newParent || self.scene_)) {
        SetAsLastSibling();
        return;
    }
    // World values and the scene are read while the old parent is still linked; after the move the
    // same calls would answer for the new one.
    const glm::vec3 position = Position();
    const glm::quat rotation = Rotation();
    const glm::vec3 scale = LossyScale();
    Scene* scene = newParent ? nullptr : self.scene();
    auto owned = engine.Detach(self);
    engine.AttachTo(std::move(owned), newParent ? &newParent->object() : nullptr, newParent ? nullptr : scene);
    if (keepWorld) {
        SetPosition(position);
        SetRotation(rotation);
        const glm::vec3 parentScale = newParent ? newParent->LossyScale() : glm::vec3(1.0f);
        // A world scale of 6 under a parent scaled 2 gives local 3. An axis on which the parent's
        // scale is zero takes the world value undivided.
        localScale_ = glm::vec3(parentScale.x != 0 ? scale.x / parentScale.x : scale.x,
                                parentScale.y != 0 ? scale.y / parentScale.y : scale.y,
                                parentScale.z != 0 ? scale.z / parentScale.z : scale.z);
        Moved();
    }
    // Comes last, so whatever it sets off finds the final parent and placement.
    engine.Propagate(self);
}

size_t Transform::ChildCount() const noexcept { return object_->children_.size(); }

// An index past the last child throws std::out_of_range.
Transform& Transform::Child(size_t index) const { return object_->children_.at(index)->transform_; }

size_t Transform::SiblingIndex() const noexcept {
    // With neither parent nor scene the search falls to the object's own children, where it cannot
    // be found, and the result is 0.
    const auto& list = object_->parent_ ? object_->parent_->children_
                                        : (object_->scene_ ? object_->scene_->roots_ : object_->children_);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == object_) return i;
    return 0;
}

void Transform::SetSiblingIndex(size_t index) {
    auto* list = object_->parent_ ? &object_->parent_->children_ : (object_->scene_ ? &object_->scene_->roots_ : nullptr);
    // The empty check must precede the clamp below, as size() - 1 would wrap around.
    if (!list || list->empty()) return;
    const size_t from = SiblingIndex();
    const size_t to = std::min(index, list->size() - 1);
    if (from == to) return;
    StructureChanged();
    auto moving = std::move((*list)[from]);
    list->erase(list->begin() + static_cast<std::ptrdiff_t>(from));
    // The index counts places after the removal: in A B C D, moving A to 2 leaves B C D, then
    // gives B C A D.
    list->insert(list->begin() + static_cast<std::ptrdiff_t>(to), std::move(moving));
}

// The largest size_t, which the clamp turns into the last place.
void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<size_t>(-1)); }

// ---- GameObject ----

GameObject::GameObject(Engine& engine, std::string name, Key)
    : engine_(&engine), name_(std::move(name)), transform_(*this) {}

// Members are destroyed in reverse order of declaration, so an object's components go before its
// children.
GameObject::~GameObject() = default;

Scene* GameObject::scene() const noexcept {
    // Only a root has scene_ set, hence the climb.
    const GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o->scene_;
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        engine_->log().Warning("Layer " + std::to_string(layer) + " of " + name_ + " is outside 0 to 31; left at " +
                               std::to_string(layer_));
        return;
    }
    layer_ = layer;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    activeSelf_ = active;
    // During building only the flag is stored.
    if (!building_) engine_->Propagate(*this);
}

GameObject& GameObject::AddChild(std::string name) {
    auto child = engine_->NewObject(std::move(name));
    GameObject& result = *child;
    // Under a parent still being built the child waits with it; under a live one it is propagated
    // below at once.
    child->building_ = building_;
    if (destroyed_) {
        // Goes with its parent: no hook ever reaches it and Refs to it read null at once.
        engine_->log().Warning("Child " + result.name() + " added to " + name_ + " after its destruction");
        child->destroyed_ = true;
        engine_->refs_.Release(*child);
    }
    engine_->AttachTo(std::move(child), this, nullptr);
    if (!building_) engine_->Propagate(result);
    return result;
}

// Lets the Add template in the header reach the engine, which is only declared there.
void GameObject::Attach(std::unique_ptr<Component> component) { engine_->Attach(*this, std::move(component)); }

// ---- Component ----

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled || dead_) return;
    enabled_ = enabled;
    StructureChanged();
    if (!object_ || !created_) return;   // a constructor may set it: it counts from OnCreate
    Engine& engine = object_->engine();
    // Enabling on an inactive object just records the flag, whereas disabling is passed on
    // whatever the object's state.
    if (enabled && object_->ActiveInHierarchy()) engine.Activate(*this);
    if (!enabled) engine.Deactivate(*this);
}

RoutineId Component::StartRoutine(Routine routine) {
    if (!object_) return {};   // not on an object yet (a constructor): never runs
    return object_->engine().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
    if (object_) object_->engine().StopRoutine(*this, id);
}

void Component::StopAllRoutines() {
    if (object_) object_->engine().StopRoutines(*this);
}

}  // namespace Quarrystone::Platform
