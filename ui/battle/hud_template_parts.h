#pragma once
// The description vocabulary the battle display's templates share.

#include <glm/vec2.hpp>

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/render/particles.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "ui/toolkit/builder.h"

namespace Quarrystone::Drovn::Game::HudParts {

// No offset; with stretched anchors, no size beyond the parent's.
inline constexpr glm::vec2 Zero{0.0f};

// A label's place: its anchor point (the pivot at its centre), the position from it, its size
// and font size.
struct LabelSpot {
    glm::vec2 anchor, at, size;
    float fontSize = 40;
};

// A node placed at one anchor point with its pivot elsewhere; a new one so placed.
inline Toolkit::Node Place(Toolkit::Node node, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 at, glm::vec2 size) {
    return std::move(node.Anchors(anchor, anchor).Pivot(pivot).At(at).Size(size));
}
inline Toolkit::Node At(std::string name, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 at, glm::vec2 size) {
    return Place(Toolkit::Node(std::move(name)), anchor, pivot, at, size);
}

// A label that takes no hits, centred on its spot.
inline Toolkit::Node Label(std::string name, const LabelSpot& spot, std::string_view text = "") {
    return At(std::move(name), spot.anchor, Toolkit::Anchor::Center, spot.at, spot.size)
               .Text(text)
               .FontSize(spot.fontSize)
               .Align(Platform::TextAnchor::MiddleCenter)
               .Hits(false);
}

// A particle effect of a display's part: still until played, on an object of its own.
struct EffectLook {
    bool loop = false;
    float duration = 1.0f;   // of a cycle, and each particle's life
    int burst = 0;           // particles at the start
    float size = 0.4f;
    float loopRate = 12.0f;  // particles a second while looping
    Platform::Color color = Platform::Colors::White;
};

inline Toolkit::Node Effect(std::string name, const EffectLook& e) {
    return Toolkit::Node(std::move(name)).With<Platform::ParticleSystem>().Configure<Platform::ParticleSystem>(
        [e](Platform::ParticleSystem& effect) {
            effect.playOnAwake = false;
            effect.loop = e.loop;
            effect.duration = e.duration;
            effect.startLifetime = e.duration;
            effect.startSize = e.size;
            effect.startColor = e.color;
            effect.rateOverTime = e.loop ? e.loopRate : 0.0f;
            if (e.burst > 0) effect.bursts = {{0.0f, e.burst}};
        });
}

// A tower's or the castle's shield of the end of a battle: a square of `size` centred at `at`, hidden
// behind its own opacity group (which takes no hits) bound to `group` of the display S; with
// `effect`, an "Effect" particle system under it, bound there too.
template <class S>
Toolkit::Node Shield(std::string name, glm::vec2 at, float size, Platform::Color color,
                     Platform::Ref<Platform::CanvasGroup> S::*group,
                     std::type_identity_t<Platform::Ref<Platform::ParticleSystem> S::*> effect = nullptr) {
    Toolkit::Node shield(std::move(name));
    shield.Anchor(Toolkit::Anchor::Center).At(at).Size({size, size}).Image(color).Hits(false).Group(0, false, false).Bind(group);
    if (effect) shield.Children(Toolkit::Node("Effect").With<Platform::ParticleSystem>().Bind(effect));
    return shield;
}

// A plain colour over the whole parent that takes no hits.
inline Toolkit::Node Tint(std::string name, Platform::Color color) {
    return Toolkit::Node(std::move(name)).Stretch().Image(color).Hits(false);
}

}  // namespace Quarrystone::Drovn::Game::HudParts
