#pragma once
// Small helpers shared by the battle display's source files.

#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"
#include "platform/render/camera.h"
#include "presentation/battle_presentation.h"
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
