/*
 * Builds in code the two visual templates of a capture point: a full one for the point itself and
 * a bare one for its unit. The full template adds the visualizer component first, copies tuning
 * values from the look into it, then grows flags, sandbag walls, tick bursts and last the
 * world-space panel under the same root. Meshes and particle systems reach the visualizer by
 * direct assignment, the panel's nodes through Bind. Entry 2 of the team colours is the starting
 * colour of the flags, marker, health bar and armour icon; entries 0 and 1 are red and blue.
 */
#include "battle/view/visuals/capture/capture_point_templates.h"

#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <string>

#include "battle/view/visuals/capture/capture_point_visuals.h"
#include "battle/view/visuals/placeholder_box.h"
#include "platform/render/material.h"
#include "platform/render/particles.h"
#include "ui/toolkit/builder.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Toolkit::Node;
using CapturePointFill = Platform::Image::FillMethod;

Platform::MaterialPtr CapturePointMaterial(std::string name, glm::vec4 color) {
    return Visuals::PlaceholderColorMaterial(std::move(name), color);
}

// The material comes in by pointer, so boxes share one only where the caller passes the same
// pointer, as the four sandbag walls do.
Platform::MeshRenderer& CapturePointAddBox(Platform::GameObject& o, glm::vec3 size, Platform::MaterialPtr material) {
    return Visuals::PlaceholderAddMesh(o, Visuals::PlaceholderBox("capture point box", size, 0.6f, 0.75f), std::move(material));
}

// A flag on a pole, the cloth's renderer returned (its material shows the holder).
Platform::MeshRenderer& CapturePointFlag(Platform::GameObject& root, std::string name, glm::vec3 at, const CapturePointLook& look) {
    Platform::GameObject& flag = root.AddChild(std::move(name));
    flag.transform().SetLocalPosition(at);
    CapturePointAddBox(flag.AddChild("Pole"), {0.15f, 3.0f, 0.15f}, CapturePointMaterial("capture pole", look.poleColor));
    Platform::GameObject& cloth = flag.AddChild("Cloth");
    // The x offset of 0.6 is half the cloth's width of 1.2, which puts the cloth to one side of
    // the pole instead of across it.
    cloth.transform().SetLocalPosition({0.6f, 2.2f, 0.0f});
    return CapturePointAddBox(cloth, {1.2f, 0.7f, 0.05f}, CapturePointMaterial("capture flag", look.teamColors[2]));
}

// Made silent: with playOnAwake off and a rate of 0, nothing appears until someone plays the
// system. One play then gives a single burst of 20 particles at time 0, and at speed 2.5 for a
// lifetime of 1 second they travel about 2.5 units outward from the sphere.
Platform::ParticleSystem& CapturePointTickBurst(Platform::GameObject& root, std::string name, glm::vec4 color) {
    Platform::GameObject& o = root.AddChild(std::move(name));
    auto& particles = o.Add<Platform::ParticleSystem>();
    particles.playOnAwake = false;
    particles.loop = false;
    particles.duration = 1.0f;
    particles.startLifetime = 1.0f;
    particles.startColor = color;
    particles.startSize = 0.4f;
    particles.startSpeed = 2.5f;
    particles.moveParticles = true;
    particles.rateOverTime = 0;
    particles.bursts = {{0.0f, 20}};
    particles.renderMode = Platform::ParticleSystem::RenderMode::Billboard;
    particles.shape.shapeType = Platform::ParticleSystem::ShapeType::Sphere;
    particles.shape.radius = 1.0f;
    return particles;
}

Node CapturePointMarkerNode(const CapturePointLook& look) {
    const glm::vec2 icon = look.markerSize * 0.6f;
    // Copied out of the look so that the configure callback below holds its own colours and
    // doesn't depend on how long the look lives.
    const auto colors = look.teamColors;
    return Node("Marker")
        .Anchor(Toolkit::Anchor::Center)
        .Size(look.markerSize)
        .With<CapturePointOccupantMarker>()
        .Configure<CapturePointOccupantMarker>([colors](CapturePointOccupantMarker& marker) {
            marker.teamColors = colors;
            // The position in this list is the icon's index, so reordering the names changes which
            // occupant gets which icon.
            marker.occupantIcons = {"CapturePoint/Sniper", "CapturePoint/RocketLauncher", "CapturePoint/CombatEngineer",
                                    "CapturePoint/WarHero", "CapturePoint/Grenadier"};
        })
        .Bind(&CapturePointEffectVisualizer::baseMarker)
        .Children(Node("Back").Stretch().Image(look.barBackground).Hits(false),
                  Node("Fill")
                      .Stretch()
                      .Image(look.teamColors[2])
                      .Fill(CapturePointFill::Vertical, 0, 0.0f)
                      .Hits(false)
                      .Bind(&CapturePointOccupantMarker::fill),
                  Node("IconBlack").Anchor(Toolkit::Anchor::Center).At({3, -3}).Size(icon).Image(Platform::Colors::Black).Hits(false)
                      .Bind(&CapturePointOccupantMarker::iconBlack),
                  Node("IconColor").Anchor(Toolkit::Anchor::Center).Size(icon).Image(look.teamColors[2]).Hits(false)
                      .Bind(&CapturePointOccupantMarker::iconColor));
}

Node CapturePointPanelNode(const CapturePointLook& look) {
    // Plain copies for the canvas callback, which captures them by value. The node size below is
    // in canvas units and the scale turns it into world units: at a scale of 0.01 the 400 by 260
    // panel would be 4 by 2.6 units.
    const float scale = look.panelScale, height = look.panelHeight;
    return Node("Panel")
        .Size({400, 260})
        .Canvas(Platform::RenderMode::WorldSpace)
        .With<CapturePanelCamera>()
        .Configure<Platform::Canvas>([scale, height](Platform::Canvas& canvas) {
            // The canvas takes its camera from the CapturePanelCamera on its own object, which is
            // why that component is added to the node before this callback is declared.
            canvas.SetWorldCamera(canvas.object().Find<CapturePanelCamera>());
            canvas.transform().SetLocalPosition({0.0f, height, 0.0f});
            canvas.transform().SetLocalScale(glm::vec3(scale));
        })
        .Bind(&CapturePointEffectVisualizer::uiTransform)
        .Children(Node("HealthFrame")
                      .Anchor(Toolkit::Anchor::Center)
                      .At(look.healthBarAt)
                      .Size(look.healthBarSize)
                      .Image(look.barBackground)
                      .Hits(false)
                      .Children(Node("Health")
                                    .Stretch({4, 4, 4, 4})
                                    .Image(look.teamColors[2])
                                    .Fill(CapturePointFill::Horizontal, 0, 1.0f)
                                    .Hits(false)
                                    .Bind(&CapturePointEffectVisualizer::healthBar)),
                  Node("ArmorBackground")
                      .Anchor(Toolkit::Anchor::Center)
                      .At(look.armorBarAt)
                      .Size(look.armorBarSize)
                      .Image(look.barBackground)
                      .Hits(false)
                      .Active(false)
                      .Bind(&CapturePointEffectVisualizer::armorBackground)
                      .Children(Node("Armor")
                                    .Stretch({3, 3, 3, 3})
                                    .Image(look.armorBarColors[2])
                                    .Fill(CapturePointFill::Horizontal, 0, 0.0f)
                                    .Hits(false)
                                    .Bind(&CapturePointEffectVisualizer::armorBar)),
                  Node("ArmorIcon")
                      .Anchor(Toolkit::Anchor::Center)
                      .At(look.armorIconAt)
                      .Size(look.armorIconSize)
                      .Image(look.teamColors[2])
                      .Hits(false)
                      .Bind(&CapturePointEffectVisualizer::armorIcon),
                  Node("Markers")
                      .Anchor(Toolkit::Anchor::Center)
                      .At(look.markersAt)
                      .Size({look.markerSize.x * 3 + look.markerPadding * 2, look.markerSize.y})
                      .Bind(&CapturePointEffectVisualizer::markerRoot)
                      .Children(CapturePointMarkerNode(look)));
}

}  // namespace

// The look is captured by value, so the returned prefab stays usable after the caller's look is
// gone. Every run of the prefab makes new materials and objects; two points built from one prefab
// share none of the materials created here.
Platform::Prefab CapturePointEffectVisualizerTemplate(const CapturePointLook& look) {
    return [look](Platform::GameObject& root) {
        root.SetName("UnitEffectCapturePoint");
        // Added before the panel is built at the end, because the panel's Bind calls name fields
        // of this component.
        auto& visual = root.Add<CapturePointEffectVisualizer>();
        // A point is as big as its scenery: the panel and walls keep their own size.
        visual.minScale = visual.maxScale = 1.0f;
        visual.destroyVisualDelay = 1.0f;
        visual.markerPadding = look.markerPadding;
        visual.armorBarColors = look.armorBarColors;
        visual.armorIconLevels = {"CapturePoint/Armor0", "CapturePoint/Armor1", "CapturePoint/Armor2", "CapturePoint/Armor3"};
        visual.sandbagsSinkDepth = look.sandbagsSinkDepth;
        visual.sandbagsSinkDuration = look.sandbagsSinkDuration;
        visual.sandbagsRiseCurve = Platform::AnimationCurve::EaseInOut();
        visual.sandbagsSinkCurve = Platform::AnimationCurve::EaseInOut();
        // The index is the same as in teamColors, so a holder's number picks its cloth material
        // directly. Entry 2 has the colour the cloths are first built with.
        for (size_t i = 0; i < 3; ++i)
            visual.flagMaterials[i] = CapturePointMaterial("capture flag " + std::to_string(i), look.teamColors[i]);

        visual.flagMeshes[0] = CapturePointFlag(root, "FlagSouth", {-1.5f, 0.0f, -1.0f}, look);
        visual.flagMeshes[1] = CapturePointFlag(root, "FlagNorth", {1.5f, 0.0f, 1.0f}, look);

        // Four walls round the point, south, east, north, west: each root at zero when raised.
        Platform::GameObject& walls = root.AddChild("Sandbags");
        // One material for all four walls; a change to it shows on the whole ring.
        const Platform::MaterialPtr sand = CapturePointMaterial("sandbags", look.sandbagColor);
        const float r = look.sandbagsRing;
        // The order must match the quarter turns in the loop. Wall 0 sits at -r on z, unturned;
        // wall 1 sits at +r on x and is turned by 90 degrees, so its long side runs along z and
        // closes the ring's east side.
        const glm::vec3 at[4] = {{0, 0, -r}, {r, 0, 0}, {0, 0, r}, {-r, 0, 0}};
        for (int i = 0; i < 4; ++i) {
            // The place in the ring and the turn go on the child "Bags", not on the wall. The wall
            // root, which is what sandbagRoots stores, therefore keeps local zero as its raised
            // pose and can be lowered by its own position alone, with the same offset for all
            // four.
            Platform::GameObject& wall = walls.AddChild("Wall" + std::to_string(i));
            Platform::GameObject& bags = wall.AddChild("Bags");
            bags.transform().SetLocalPosition(at[i]);
            bags.transform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f * static_cast<float>(i)), glm::vec3(0, 1, 0)));
            CapturePointAddBox(bags, look.sandbagSize, sand);
            visual.sandbagRoots.emplace_back(wall);
        }

        // The order is that of the team colours, red at 0 and blue at 1, so a side's index selects
        // its burst.
        visual.playOnTick = {CapturePointTickBurst(root, "TickRed", look.teamColors[0]),
                             CapturePointTickBurst(root, "TickBlue", look.teamColors[1])};

        Toolkit::Build(root, CapturePointPanelNode(look));
    };
}

// Takes no look and builds no meshes: the root gets just a name and the component. The delay of 0
// replaces the 1 second that the point's own visual waits.
Platform::Prefab CapturePointUnitEffectVisualizerTemplate() {
    return [](Platform::GameObject& root) {
        root.SetName("UnitEffectCapturePointUnit");
        auto& visual = root.Add<CapturePointUnitEffectVisualizer>();
        visual.destroyVisualDelay = 0.0f;
    };
}

}  // namespace Quarrystone::Drovn::Game
