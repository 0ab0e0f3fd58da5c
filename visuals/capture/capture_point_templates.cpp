/*
 * Builds the prefabs for a capture point and for a unit occupying one as trees of toolkit nodes,
 * and binds the finished parts to the fields that the visual components drive later. Nothing here
 * reads the battle: each part starts in a neutral or empty state, and the visual's Init and frame
 * updates change it from there. Several lists are joined by index only, so the order of icons,
 * flags, walls and tick bursts must agree with the index arithmetic in the visual. Colours and
 * sizes come from the look, which is copied into the prefab, while fixed proportions come from the
 * constants at the top.
 */
#include "visuals/capture/capture_point_templates.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/render/material.h"
#include "platform/render/particles.h"
#include "ui/toolkit/builder.h"
#include "visuals/capture/capture_point_visuals.h"
#include "visuals/visual_presets.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Toolkit::Node;
using CapturePointFill = Platform::Image::FillMethod;
using CaptureVisual = CapturePointEffectVisualizer;
namespace Anchor = Toolkit::Anchor;

// What the look leaves to the template: the props' shapes, the panel's frame, the sprites.
constexpr struct {
    float boxEndShade = 0.6f, boxSideShade = 0.75f;
    glm::vec3 poleSize{0.15f, 3.0f, 0.15f};
    glm::vec3 clothAt{0.6f, 2.2f, 0.0f}, clothSize{1.2f, 0.7f, 0.05f};
    glm::vec3 flagAt[2]{{-1.5f, 0.0f, -1.0f}, {1.5f, 0.0f, 1.0f}};   // south, north
    // The walls' long side runs along x in the mesh, so walls 1 and 3, which stand on the x axis,
    // need turns of 90 and 270 degrees to close the square.
    float wallTurn = 90.0f;                                         // degrees from one wall to the next
    glm::vec2 panelSize{400, 260};
    float markerIconScale = 0.6f;                                   // of the marker
    glm::vec2 iconShadowAt{3, -3};
    Platform::Padding healthInsets{4, 4, 4, 4}, armorInsets{3, 3, 3, 3};
    float destroyVisualDelay = 1.0f;
    float scale = 1.0f;   // a point is as big as its scenery: the panel and walls keep their own size
} kCaptureProps;

// The order is that of CapturePointOccupantMarker::IconIndexOf: the index it returns selects the
// sprite from this list, so a new occupant needs an entry at the same position in both.
constexpr const char* kOccupantIcons[] = {"CapturePoint/Sniper", "CapturePoint/RocketLauncher", "CapturePoint/CombatEngineer",
                                          "CapturePoint/WarHero", "CapturePoint/Grenadier"};
// Indexed by ArmorIconLevelOf, where 0 stands for the fullest point and 3 for the most worn one.
// This runs opposite to ArmorLevelOf, which counts the raised walls.
constexpr const char* kArmorIcons[] = {"CapturePoint/Armor0", "CapturePoint/Armor1", "CapturePoint/Armor2", "CapturePoint/Armor3"};

Platform::MeshPtr CapturePointBox(glm::vec3 size) {
    return Toolkit::BoxMesh("capture point box", size, kCaptureProps.boxEndShade, kCaptureProps.boxSideShade);
}

// A flag on a pole; the cloth's renderer is the visual's flag mesh `slot` (its material shows the holder).
Node FlagNode(const char* name, size_t slot, const CapturePointLook& look) {
    // The slot picks the position and the place in flagMeshes alike: 0 is south, 1 is north. Init
    // keeps the one that fits the unit's position and hides the other.
    return Node(name).Position(kCaptureProps.flagAt[slot]).Children(
        Node("Pole").Mesh(CapturePointBox(kCaptureProps.poleSize), Toolkit::Unlit("capture pole", look.poleColor)),
        Node("Cloth").Position(kCaptureProps.clothAt).Mesh(CapturePointBox(kCaptureProps.clothSize), Toolkit::Unlit("capture flag", look.teamColors[2]))
            .Bind(&CaptureVisual::flagMeshes, slot));
}

// Four walls round the point, south, east, north, west, in one material: each root at zero when raised.
Node SandbagsNode(const CapturePointLook& look) {
    // One material and one mesh serve all four walls, so a change to either shows on the whole
    // ring.
    const Platform::MaterialPtr sand = Toolkit::MakeMaterial(Toolkit::Unlit("sandbags", look.sandbagColor));
    const Platform::MeshPtr bags = CapturePointBox(look.sandbagSize);
    const float r = look.sandbagsRing;
    // The ring offset sits on the inner Bags node and not on the bound root. The visual can
    // therefore move each root between height 0 and the sunk depth without knowing where its wall
    // stands.
    const glm::vec3 at[4] = {{0, 0, -r}, {r, 0, 0}, {0, 0, r}, {-r, 0, 0}};
    std::vector<Node> walls;
    // The order matters, because UpdateSandbags raises walls by their index in sandbagRoots: the
    // lowest armour level raises the south wall alone, and east, north and west follow as armour
    // grows.
    for (int i = 0; i < 4; ++i)
        walls.push_back(Node("Wall" + std::to_string(i)).Bind(&CaptureVisual::sandbagRoots).Children(
            Node("Bags").Position(at[i]).Rotation(Toolkit::Turn(kCaptureProps.wallTurn * static_cast<float>(i), {0, 1, 0})).Mesh(bags, sand)));
    return Node("Sandbags").Children(std::move(walls));
}

// TickEffect picks a burst from playOnTick by side, so the red node has to be built before the
// blue one.
Node TickNode(const char* name, glm::vec4 color) {
    return Node(name).Particles(Visuals::Presets.burst.Color(color)).Bind(&UnitEffectVisualizer::playOnTick);
}

// Builds a single marker that also serves as the pattern: Init uses it for slot 0 and clones it
// for the others. Its fill starts at 0, so an unoccupied slot shows just the dark back.
Node CapturePointMarkerNode(const CapturePointLook& look) {
    // With the default look the icon is 100 * 0.6 = 60 units square, centred in the marker.
    const glm::vec2 icon = look.markerSize * kCaptureProps.markerIconScale;
    const auto colors = look.teamColors;
    return Node("Marker")
        .Anchor(Anchor::Center)
        .Size(look.markerSize)
        .With<CapturePointOccupantMarker>()
        .Configure<CapturePointOccupantMarker>([colors](CapturePointOccupantMarker& marker) {
            // These colours reach beyond the marker: ShowSide also reads them from the base marker
            // to tint the health bar, the armour icon and, while the point is neutral, the armour
            // bar.
            marker.teamColors = colors;
            // The copy has no bounds check, so occupantIcons must hold at least as many entries as
            // the list above.
            std::copy(std::begin(kOccupantIcons), std::end(kOccupantIcons), marker.occupantIcons.begin());
        })
        .Bind(&CaptureVisual::baseMarker)
        .Children(Node("Back").Stretch().Image(look.barBackground).Hits(false),
                  Node("Fill")
                      .Stretch()
                      .Image(look.teamColors[2])
                      .Fill(CapturePointFill::Vertical, 0, 0.0f)
                      .Hits(false)
                      .Bind(&CapturePointOccupantMarker::fill),
                  Node("IconBlack").Anchor(Anchor::Center).At(kCaptureProps.iconShadowAt).Size(icon).Image(Platform::Colors::Black).Hits(false)
                      .Bind(&CapturePointOccupantMarker::iconBlack),
                  Node("IconColor").Anchor(Anchor::Center).Size(icon).Image(look.teamColors[2]).Hits(false)
                      .Bind(&CapturePointOccupantMarker::iconColor));
}

// Sizes inside the panel are in panel units: at the default scale of 0.01 its 400 by 260 units
// cover 4 by 2.6 world units. The marker row is sized for three markers and two gaps, 3 * 100 + 2
// * 20 = 340 units. The armour background starts inactive and is switched on by OnFrame once there
// is armour to show.
Node CapturePointPanelNode(const CapturePointLook& look) {
    const float scale = look.panelScale, height = look.panelHeight;
    return Node("Panel")
        .Size(kCaptureProps.panelSize)
        .Canvas(Platform::RenderMode::WorldSpace)
        .With<CapturePanelCamera>()
        .Configure<Platform::Canvas>([scale, height](Platform::Canvas& canvas) {
            // The camera is looked up on the canvas's own object, so the node must carry
            // CapturePanelCamera as well as the canvas.
            canvas.SetWorldCamera(canvas.object().Find<CapturePanelCamera>());
            canvas.transform().SetLocalPosition({0.0f, height, 0.0f});
            canvas.transform().SetLocalScale(glm::vec3(scale));
        })
        .Bind(&CaptureVisual::uiTransform)
        .Children(Node("HealthFrame")
                      .Anchor(Anchor::Center)
                      .At(look.healthBarAt)
                      .Size(look.healthBarSize)
                      .Image(look.barBackground)
                      .Hits(false)
                      .Children(Node("Health")
                                    .Stretch(kCaptureProps.healthInsets)
                                    .Image(look.teamColors[2])
                                    .Fill(CapturePointFill::Horizontal, 0, 1.0f)
                                    .Hits(false)
                                    .Bind(&CaptureVisual::healthBar)),
                  Node("ArmorBackground")
                      .Anchor(Anchor::Center)
                      .At(look.armorBarAt)
                      .Size(look.armorBarSize)
                      .Image(look.barBackground)
                      .Hits(false)
                      .Active(false)
                      .Bind(&CaptureVisual::armorBackground)
                      .Children(Node("Armor")
                                    .Stretch(kCaptureProps.armorInsets)
                                    .Image(look.armorBarColors[2])
                                    .Fill(CapturePointFill::Horizontal, 0, 0.0f)
                                    .Hits(false)
                                    .Bind(&CaptureVisual::armorBar)),
                  Node("ArmorIcon")
                      .Anchor(Anchor::Center)
                      .At(look.armorIconAt)
                      .Size(look.armorIconSize)
                      .Image(look.teamColors[2])
                      .Hits(false)
                      .Bind(&CaptureVisual::armorIcon),
                  Node("Markers")
                      .Anchor(Anchor::Center)
                      .At(look.markersAt)
                      .Size({look.markerSize.x * 3 + look.markerPadding * 2, look.markerSize.y})
                      .Bind(&CaptureVisual::markerRoot)
                      .Children(CapturePointMarkerNode(look)));
}

// Puts the whole point together under one root that carries the visual. The look is captured by
// value, so the configuration step doesn't depend on the lifetime of the reference passed in.
Node CapturePointNode(const CapturePointLook& look) {
    return Node("UnitEffectCapturePoint")
        .With<CaptureVisual>()
        .Configure<CaptureVisual>([look](CaptureVisual& visual) {
            // Equal limits leave no range between the smallest and the largest scale.
            visual.minScale = visual.maxScale = kCaptureProps.scale;
            visual.destroyVisualDelay = kCaptureProps.destroyVisualDelay;
            visual.markerPadding = look.markerPadding;
            visual.armorBarColors = look.armorBarColors;
            // The copy is unchecked, so armorIconLevels needs room for all four armour icons.
            std::copy(std::begin(kArmorIcons), std::end(kArmorIcons), visual.armorIconLevels.begin());
            visual.sandbagsSinkDepth = look.sandbagsSinkDepth;
            visual.sandbagsSinkDuration = look.sandbagsSinkDuration;
            visual.sandbagsRiseCurve = Platform::AnimationCurve::EaseInOut();
            visual.sandbagsSinkCurve = Platform::AnimationCurve::EaseInOut();
            // One material per colour index, red, blue and neutral. ShowSide changes the holder's
            // flag by swapping the whole material, so the cloth's initial material only matters
            // until Init calls SetNeutral.
            for (size_t i = 0; i < visual.flagMaterials.size(); ++i)
                visual.flagMaterials[i] = Toolkit::MakeMaterial(Toolkit::Unlit("capture flag " + std::to_string(i), look.teamColors[i]));
        })
        .Children(FlagNode("FlagSouth", 0, look), FlagNode("FlagNorth", 1, look), SandbagsNode(look),
                  TickNode("TickRed", look.teamColors[0]), TickNode("TickBlue", look.teamColors[1]), CapturePointPanelNode(look));
}

}  // namespace

// The prefab keeps its own copy of the look. That is needed because the default argument is a
// temporary, which is gone by the time the prefab is run.
Platform::Prefab CapturePointEffectVisualizerTemplate(const CapturePointLook& look) {
    return [look](Platform::GameObject& root) { Toolkit::BuildOn(root, CapturePointNode(look)); };
}

// The occupant's effect has no visible parts, so it sets no delay for its removal, unlike the
// point itself with its 1.0.
Platform::Prefab CapturePointUnitEffectVisualizerTemplate() {
    return Toolkit::PrefabOf(Node("UnitEffectCapturePointUnit").With<CapturePointUnitEffectVisualizer>().Configure<CapturePointUnitEffectVisualizer>(
        [](CapturePointUnitEffectVisualizer& visual) { visual.destroyVisualDelay = 0.0f; }));
}

}  // namespace Quarrystone::Drovn::Game
