#pragma once
// Small helpers shared by the battle display's source files.

#include <glm/vec3.hpp>

#include <cstdint>
#include <string>

#include "lockstep/math/vector2_fixed.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"
#include "platform/render/camera.h"
#include "platform/text/localization.h"
#include "presentation/battle_presentation.h"
#include "rules/names.h"
#include "rules/shared_enums.h"

namespace Quarrystone::Drovn::Game::HudSupport {

inline void Show(const Platform::Ref<Platform::GameObject>& object, bool shown) {
    if (object && object->ActiveSelf() != shown) object->SetActive(shown);
}
inline bool Shown(const Platform::Ref<Platform::GameObject>& object) { return object && object->ActiveSelf(); }

// The camera the side's battle camera control drives (its own, else one below it), or null.
inline Platform::Camera* ViewOf(const Platform::Ref<DrovnCameraControl>& control) {
    if (!control) return nullptr;
    if (Platform::Camera* view = control->theCamera.get()) return view;
    return control->object().FindInChildren<Platform::Camera>();
}

// A card's title: the localized text of its name key, its name where the texts have none, its id
// outside the name table.
inline std::string CardTitle(Platform::Engine& engine, int32_t cardId) {
    const auto& names = SharedDataDefinitions::Names::CardNames;
    if (cardId < 0 || static_cast<size_t>(cardId) >= names.size()) return std::to_string(cardId);
    const std::string name(names[static_cast<size_t>(cardId)]);
    const std::string& text = Platform::Localization::Of(engine).Get(name + "_Name");
    return text.empty() ? name : text;
}

// A battlefield point (milli-units) as an engine point on the ground.
inline glm::vec3 EnginePoint(Lockstep::Math::Vector2Fixed v) {
    return {static_cast<float>(v.X) / 1000.0f, 0.0f, static_cast<float>(v.Y) / 1000.0f};
}

// Whether a card of these bounds may land only in its playable zone.
inline bool ZoneRestricted(SharedDataDefinitions::CardBounds bounds) {
    using SharedDataDefinitions::CardBounds;
    switch (bounds) {
        case CardBounds::TowerLimited:
        case CardBounds::GroundLimited:
        case CardBounds::AirLimited:
        case CardBounds::CapturePoint:
        case CardBounds::Bunker:
        case CardBounds::FarthestCapturePoint: return true;
        default: return false;
    }
}

}  // namespace Quarrystone::Drovn::Game::HudSupport
