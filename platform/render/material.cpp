/*
 * Implements property storage for materials, the switch from shared to own materials in renderers,
 * a mesh check and level-of-detail switching. Properties sit in a short list searched by id, with
 * names turned into ids on the way in. A renderer keeps one list of materials, and own_ tells
 * whether materials() must still copy them before handing them out for changes.
 */
#include "platform/render/material.h"

#include <algorithm>

namespace Quarrystone::Platform {

Material::Material(std::string shader, std::vector<Property> declared)
    : shader_(std::move(shader)), properties_(std::move(declared)) {
    // Ids are worked out from the names here, so whatever id a caller put in a declared property
    // is overwritten.
    for (Property& p : properties_) p.id = PropertyToId(p.name);
}

const Material::Property* Material::Find(int32_t id) const noexcept {
    for (const Property& p : properties_)
        if (p.id == id) return &p;
    return nullptr;
}

void Material::Set(std::string_view name, Value v) {
    const int32_t id = PropertyToId(name);
    for (Property& p : properties_)
        if (p.id == id) {
            p.value = std::move(v);
            return;
        }
    properties_.push_back({id, std::string(name), std::move(v)});
}

void Material::Set(int32_t id, Value v) {
    for (Property& p : properties_)
        if (p.id == id) {
            p.value = std::move(v);
            return;
        }
    // Only the id is known on this path, so the new property's name stays empty.
    properties_.push_back({id, std::string(), std::move(v)});
}

glm::vec4 Material::GetColor(int32_t id) const noexcept {
    const Property* p = Find(id);
    if (!p) return glm::vec4(0.0f);
    if (const auto* v = std::get_if<glm::vec4>(&p->value)) return *v;
    return glm::vec4(0.0f);
}

float Material::GetFloat(int32_t id) const noexcept {
    const Property* p = Find(id);
    if (!p) return 0.0f;
    if (const auto* v = std::get_if<float>(&p->value)) return *v;
    return 0.0f;
}

TexturePtr Material::GetTexture(int32_t id) const {
    const Property* p = Find(id);
    if (!p) return nullptr;
    if (const auto* v = std::get_if<TexturePtr>(&p->value)) return *v;
    return nullptr;
}

void Material::CopyPropertiesFrom(const Material& other) {
    for (const Property& p : other.properties_) {
        bool found = false;
        for (Property& mine : properties_)
            if (mine.id == p.id) {
                mine.value = p.value;
                found = true;
            }
        // Properties that only this material has are kept; the copy adds and overwrites but
        // removes none.
        if (!found) properties_.push_back(p);
    }
    renderQueue = other.renderQueue;
}

void Renderer::SetSharedMaterials(std::vector<MaterialPtr> materials) {
    shared_ = std::move(materials);
    own_.value = false;
}

const std::vector<MaterialPtr>& Renderer::materials() {
    if (!own_.value) {
        // Taking the pointer by reference replaces it in the list, so other holders keep the
        // shared material. Null entries stay null, and a material listed twice becomes two
        // separate copies.
        for (MaterialPtr& m : shared_)
            if (m) m = std::make_shared<Material>(*m);
        own_.value = true;
    }
    return shared_;
}

Material* Renderer::material() {
    const auto& list = materials();
    return list.empty() ? nullptr : list.front().get();
}

void Renderer::CopyIntoOwnMaterial(const Material& source) {
    // Overwriting in place is allowed only for an own copy; in a shared material it would recolour
    // every renderer that holds it.
    if (own_.value && shared_.size() == 1 && shared_.front()) {
        if (shared_.front().get() != &source) *shared_.front() = source;
        return;
    }
    // The copy is made before the list is changed, so source may be one of the materials the list
    // is about to release.
    shared_.assign(1, std::make_shared<Material>(source));
    own_.value = true;
}

void Renderer::SetMaterials(std::vector<MaterialPtr> materials) {
    shared_ = std::move(materials);
    // Marked as own, these are handed out by material() as they are, so changes reach anyone else
    // still holding them.
    own_.value = true;
}

bool Mesh::IsValid() const noexcept {
    if (triangles.size() % 3 != 0) return false;
    if (!uv.empty() && uv.size() != vertices.size()) return false;
    if (!colors.empty() && colors.size() != vertices.size()) return false;
    return std::all_of(triangles.begin(), triangles.end(),
                       [&](int i) { return i >= 0 && static_cast<size_t>(i) < vertices.size(); });
}

void LodGroup::SetLevels(std::vector<Level> levels) {
    levels_ = std::move(levels);
    // With levels removed, a forced level 2 of only two left becomes 1; with none left it becomes
    // -1, which is automatic.
    if (forced_ >= LevelCount()) forced_ = LevelCount() - 1;
    Show();
}

void LodGroup::ForceLevel(int index) {
    forced_ = index < 0 || levels_.empty() ? -1 : std::min(index, LevelCount() - 1);
    Show();
}

void LodGroup::Show() {
    const int shown = ShownLevel();
    // A renderer shared by several levels shows when any shown level holds it.
    for (int i = 0; i < LevelCount(); ++i)
        if (i != shown)
            for (const auto& r : levels_[i].renderers)
                if (r) r->SetEnabled(false);
    // Showing comes after hiding, or a renderer shared with a hidden level would end up switched
    // off.
    if (shown >= 0)
        for (const auto& r : levels_[shown].renderers)
            if (r) r->SetEnabled(true);
}

}  // namespace Quarrystone::Platform
