/*
 * Carries simulation positions and events over to the scene: coordinate conversion, camera shakes,
 * highlight colours and castle damage. The conversions are plain arithmetic, and the way back to
 * integers goes through a local helper that guards the cast. Shakes and damage reports both walk
 * the two class-wide camera slots and skip unusable ones, so with both slots empty they do
 * nothing. A highlight's colour is pushed recursively down its object tree.
 */
#include "presentation/battle_presentation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/render/material.h"
#include "presentation/battle_interface.h"

namespace Quarrystone::Drovn::Game {

glm::vec3 Vector2FixedEngineExtensions::ToVector3(Lockstep::Math::Vector2Fixed vector) noexcept {
    return {static_cast<float>(vector.X) / 1000.0f, 0.0f, static_cast<float>(vector.Y) / 1000.0f};
}

glm::vec2 Vector2FixedEngineExtensions::ToVector2(Lockstep::Math::Vector2Fixed vector) noexcept {
    return {static_cast<float>(vector.X) / 1000.0f, static_cast<float>(vector.Y) / 1000.0f};
}

namespace {

// Truncated toward zero; the range's ends beyond it, 0 for not a number (a plain conversion of
// those would be undefined).
int64_t MilliUnits(float engineUnits) noexcept {
    const float scaled = engineUnits * 1000.0f;
    if (std::isnan(scaled)) return 0;
    constexpr float limit = 9.2233720368547758e18f;   // 2^63
    // 2^63 is exact as a float but one more than the largest int64_t, so equality must be caught
    // here as well or the cast below would overflow. Infinities end in these two branches too.
    if (scaled >= limit) return std::numeric_limits<int64_t>::max();
    if (scaled <= -limit) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(scaled);
}

}  // namespace

Lockstep::Math::Vector2Fixed Vector2FixedEngineExtensions::ToVector2Fixed(glm::vec3 vector) noexcept {
    // For example, (1.5, 7, -2.25) becomes (1500, -2250).
    return Lockstep::Math::Vector2Fixed{MilliUnits(vector.x), MilliUnits(vector.z)};
}

void DrovnCameraControl::ShakeCameras(Platform::Engine& engine, float duration, float speed, float magnitude) {
    for (const Platform::Ref<DrovnCameraControl>& slot : drovnCameras(engine))
        if (slot && slot->object().ActiveSelf()) slot->PlayShake(duration, speed, magnitude);
}

namespace {

void Tint(Platform::GameObject& object, glm::vec4 color) {
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        auto* renderer = dynamic_cast<Platform::Renderer*>(&object.ComponentAt(i));
        if (!renderer) continue;
        for (const Platform::MaterialPtr& material : renderer->materials()) {
            if (!material) continue;
            // Alpha is read back from each material, so differently transparent parts stay so
            // under one colour.
            material->SetColor(glm::vec4(glm::vec3(color), material->color().a));
        }
    }
    for (size_t i = 0; i < object.transform().ChildCount(); ++i) Tint(object.transform().Child(i).object(), color);
}

}  // namespace

void CapturePointHighlight::SetColor(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= colors.size()) {
        engine().log().Warning("CapturePointHighlight: no colour " + std::to_string(index));
        return;
    }
    // Set only after the range check, so a refused index leaves the previous colour and colorIndex
    // in place.
    colorIndex = index;
    Tint(object(), colors[static_cast<size_t>(index)]);
}

void ReportCastleDamaged(Platform::Engine& engine, int32_t damagedPlayerIndex) {
    std::array<GameplayUI*, 2> told{nullptr, nullptr};
    size_t count = 0;
    for (const Platform::Ref<DrovnCameraControl>& slot : DrovnCameraControl::drovnCameras(engine)) {
        if (!slot || !slot->gameplayUI) continue;
        GameplayUI* ui = slot->gameplayUI.get();
        // Both cameras may share one display. Only the first count entries are searched: if slot 0
        // stored it, count is 1 and slot 1 finds it and skips the second call.
        if (std::find(told.begin(), told.begin() + static_cast<std::ptrdiff_t>(count), ui) !=
            told.begin() + static_cast<std::ptrdiff_t>(count))
            continue;
        told[count++] = ui;
        ui->CastleDamaged(damagedPlayerIndex);
    }
}

}  // namespace Quarrystone::Drovn::Game
