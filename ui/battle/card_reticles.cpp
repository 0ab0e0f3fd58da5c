/*
 * Assembles the drag reticle, the out-of-zone warning and the landing reticle from lines and
 * particle bursts, with their measures gathered in one layout. The templates build prefabs and
 * bind the parts that other code switches later, such as the reticle's arrow and the warning's
 * arrow renderers. The one behaviour here is turning the warning's arrows on and off.
 */
#include "ui/battle/card_reticles.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/render/lines.h"
#include "ui/toolkit/builder.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Toolkit::LineLook;
using Toolkit::Node;
using Toolkit::ParticleLook;

// The reticles' drawn parts, in units of the ring's radius (the card's reticle radius scales them).
struct ReticleLayout {
    // Radius 1 makes an object's scale its radius: a scale of 3 gives a ring 3 units in radius.
    float ringRadius = 1.0f;
    float dragRingWidth = 0.15f;
    float windupRingWidth = 0.2f;
    int lineQueue = 2500;   // drawn over the field's bands
    // One burst at the start of a cycle that does not loop.
    ParticleLook burst = ParticleLook{}.Looping(false).Rate(0.0f);
    // Copied from burst, and members are initialised in the order they are declared, so burst must
    // stay above these two.
    ParticleLook dragBurst = burst.Duration(0.5f).Lifetime(0.4f).Size(0.6f).Burst(8);
    ParticleLook windupBurst = burst.Duration(1.0f).Lifetime(0.6f).Size(0.8f).Burst(12);
    // An arrow: a chevron pointing along +z, its tip `arrowDepth` beyond its base at `z`.
    float arrowHalfWidth = 0.3f, arrowDepth = 0.4f, arrowWidth = 0.12f;
    float dragArrowZ = 1.2f;
    float warningArrowZ = 1.3f, warningArrowStep = 0.5f;
    int warningArrows = 2;
    float crossHalf = 0.6f, crossWidth = 0.15f;
};
const ReticleLayout R;

LineLook Ring(float width, glm::vec4 color) {
    return {.points = Toolkit::RingPoints(R.ringRadius), .width = width, .loop = true,
            .material = Toolkit::Unlit("", color, R.lineQueue)};
}
LineLook Stroke(std::vector<glm::vec3> points, float width, glm::vec4 color) {
    return {.points = std::move(points), .width = width, .material = Toolkit::Unlit("", color, R.lineQueue)};
}
LineLook Arrow(float z, glm::vec4 color) {
    // Base corner, tip, base corner. The drag arrow runs from z = 1.2 to 1.6, clear of the ring at
    // 1.
    return Stroke({{-R.arrowHalfWidth, 0.0f, z}, {0.0f, 0.0f, z + R.arrowDepth}, {R.arrowHalfWidth, 0.0f, z}}, R.arrowWidth, color);
}

}  // namespace

void CardDragWarning::HideArrows() {
    // Disables the renderers, not the objects, so the warning's ring and cross stay in view.
    for (const auto& renderer : arrows)
        if (renderer) renderer->SetEnabled(false);
}

void CardDragWarning::ShowArrows() {
    for (const auto& renderer : arrows)
        if (renderer) renderer->SetEnabled(true);
}

Platform::Prefab CardDragReticleTemplate(glm::vec4 color) {
    // The arrow starts inactive while the ring shows at once.
    return Toolkit::PrefabOf(Node("").With<CardDragReticle>().Children(
        Node("MainReticle").Line(Ring(R.dragRingWidth, color)).Particles(R.dragBurst.Color(color))
            .Bind(&CardDragReticle::mainReticle).Bind(&CardDragReticle::mainReticleParticles),
        Node("Arrow").Line(Arrow(R.dragArrowZ, color)).Active(false).Bind(&CardDragReticle::arrow)));
}

Platform::Prefab CardDragWarningTemplate(PlacementLook look) {
    // The strokes' ends lie at about 0.85 from the centre (0.6 times the root of 2), inside the
    // ring.
    const float c = R.crossHalf;
    Node warning = Node("").With<CardDragWarning>().Line(Ring(R.dragRingWidth, look.warning)).Children(
        Node("Cross").Line(Stroke({{-c, 0.0f, -c}, {c, 0.0f, c}}, R.crossWidth, look.warning))
            .Children(Node("Other").Line(Stroke({{-c, 0.0f, c}, {c, 0.0f, -c}}, R.crossWidth, look.warning))));
    for (int i = 0; i < R.warningArrows; ++i) {
        // The first arrow spans 1.3 to 1.7 and the second 1.8 to 2.2, which leaves a gap of 0.1.
        const float z = R.warningArrowZ + R.warningArrowStep * static_cast<float>(i);
        warning.Children(Node("Arrow" + std::to_string(i)).Line(Arrow(z, look.warning)).Bind(&CardDragWarning::arrows));
    }
    return Toolkit::PrefabOf(std::move(warning));
}

Platform::Prefab SpellWindupTemplate(glm::vec4 color) {
    return Toolkit::PrefabOf(Node("").Line(Ring(R.windupRingWidth, color)).Particles(R.windupBurst.Color(color)));
}

}  // namespace Quarrystone::Drovn::Game
