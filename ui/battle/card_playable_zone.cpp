#include "ui/battle/card_playable_zone.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <memory>

#include "battle/base/game_constants.h"
#include "battle/simulation/game_simulation_context.h"
#include "battle/units/capture_points/capture_point_effect.h"
#include "battle/units/unit.h"
#include "coordinators/game/game_coordinator.h"
#include "platform/render/lines.h"
#include "presentation/battle_presentation.h"

namespace Quarrystone::Drovn::Game {

namespace {

template <class T>
void ShowOwner(const Platform::Ref<T>& component, bool shown) {
    if (component) component->object().SetActive(shown);
}

constexpr float HighlightHeight = 0.5f;

glm::vec3 FieldPoint(Lockstep::Math::Vector2Fixed v) {
    glm::vec3 p = Vector2FixedEngineExtensions::ToVector3(v);
    p.y = HighlightHeight;
    return p;
}

std::shared_ptr<Platform::Mesh> UnitQuad() {
    static const std::shared_ptr<Platform::Mesh> quad = [] {
        auto mesh = std::make_shared<Platform::Mesh>();
        mesh->name = "ground quad";
        mesh->vertices = {{-0.5f, 0.0f, -0.5f}, {-0.5f, 0.0f, 0.5f}, {0.5f, 0.0f, 0.5f}, {0.5f, 0.0f, -0.5f}};
        mesh->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        mesh->triangles = {0, 1, 2, 0, 2, 3};
        return mesh;
    }();
    return quad;
}

Platform::MaterialPtr ColorMaterial(glm::vec4 color, int renderQueue) {
    auto material = std::make_shared<Platform::Material>("Unlit/Color");
    material->SetColor(color);
    material->renderQueue = renderQueue;
    return material;
}

}  // namespace

Platform::MeshRenderer& AddGroundQuad(Platform::GameObject& object, glm::vec4 color, int renderQueue) {
    object.Add<Platform::MeshFilter>().mesh = UnitQuad();
    Platform::MeshRenderer& renderer = object.Add<Platform::MeshRenderer>();
    // Each its own material: a zone's colours change apart from every other's.
    renderer.SetMaterials({ColorMaterial(color, renderQueue)});
    renderer.castShadows = false;
    return renderer;
}

Platform::Renderer& AddGroundRing(Platform::GameObject& object, float radius, glm::vec4 color, float width) {
    Platform::LineRenderer& ring = object.Add<Platform::LineRenderer>();
    ring.useWorldSpace = false;
    ring.loop = true;
    ring.startWidth = ring.endWidth = width;
    constexpr int Points = 24;
    std::vector<glm::vec3> points;
    points.reserve(Points);
    for (int i = 0; i < Points; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / Points;
        points.push_back({radius * std::cos(a), 0.0f, radius * std::sin(a)});
    }
    ring.SetPositions(points);
    ring.SetMaterials({ColorMaterial(color, 2500)});
    ring.castShadows = false;
    return ring;
}

// ----- GroundRect -----

void GroundRect::Set(float width, float length, float centre) {
    transform().SetLocalScale({width, 1.0f, length});
    glm::vec3 p = transform().localPosition();
    p.z = centre;
    transform().SetLocalPosition(p);
}

// ----- CardPlayableZone -----

void CardPlayableZone::HideAll() {
    ShowOwner(blueSide, false);
    ShowOwner(redSide, false);
    ShowOwner(wholeMap, false);
    HideCapturePointHighights();
    HideBunkerHighights();
}

void CardPlayableZone::TurnOnWholeMap(bool isPlayable) {
    HideAll();
    ShowOwner(wholeMap, true);
    UpdateWholeMapColor(isPlayable);
}

void CardPlayableZone::UpdateWholeMapColor(bool isPlayable) {
    if (wholeMapBorder)
        if (Platform::Material* m = wholeMapBorder->material())
            m->SetColor(isPlayable ? wholeMapPlayableBorderColor : wholeMapUnlayableBorderColor);
    if (wholeMapFill)
        if (Platform::Material* m = wholeMapFill->material())
            m->SetColor(isPlayable ? wholeMapPlayableColor : wholeMapUnlayableColor);
}

void CardPlayableZone::TurnOnZoneRestriction() {
    HideAll();
    ShowOwner(blueSide, true);
    ShowOwner(redSide, true);
}

void CardPlayableZone::HideCapturePointHighights() {
    for (const auto& h : capturePointHighlights) ShowOwner(h, false);
    for (const auto& h : baseHighlights) ShowOwner(h, false);
}

void CardPlayableZone::HideBunkerHighights() {
    for (const auto& h : bunkerHighlights) ShowOwner(h, false);
}

void CardPlayableZone::ForgetBattle() {
    for (auto* list : {&capturePointHighlights, &bunkerHighlights, &baseHighlights}) {
        for (const auto& highlight : *list)
            if (highlight) {
                Platform::GameObject* root = &highlight->object();
                while (root->parent() && root->parent() != &object()) root = root->parent();
                engine().Destroy(*root);
            }
        list->clear();
    }
    capturePoints.clear();
    bunkers.clear();
    bases.clear();
    capturePointsBuilt = bunkersBuilt = basesBuilt = false;
}

Platform::Ref<CapturePointHighlight> CardPlayableZone::MakeHighlight() {
    if (!capturePointHighlight) return {};
    Platform::GameObject& made = engine().Instantiate(capturePointHighlight, &transform(), true);
    made.SetActive(false);
    CapturePointHighlight* highlight = made.FindInChildren<CapturePointHighlight>(true);
    return highlight ? Platform::Ref<CapturePointHighlight>(*highlight) : Platform::Ref<CapturePointHighlight>();
}

void CardPlayableZone::BuildCapturePoints(GameSimulationContext& context) {
    if (capturePointsBuilt) return;
    capturePointsBuilt = true;
    const auto& points = context.battlefield.capturePoints;
    capturePoints.reserve(points.size());
    capturePointHighlights.reserve(points.size());
    for (Unit* point : points) {
        capturePoints.push_back(point ? point->GetAlwaysUpdateEffect<CapturePointEffect>() : nullptr);
        capturePointHighlights.push_back(MakeHighlight());
    }
}

void CardPlayableZone::BuildBases(GameSimulationContext& context) {
    if (basesBuilt) return;
    basesBuilt = true;
    bases = {context.battlefield.castleUnits[0], context.battlefield.castleUnits[1]};
    baseHighlights = {MakeHighlight(), MakeHighlight()};
}

void CardPlayableZone::BuildBunkers(GameSimulationContext& context) {
    if (bunkersBuilt) return;
    bunkersBuilt = true;
    const auto& field = context.battlefield;
    bunkers = {field.foreTowerUnits[0], field.backTowerUnits[0], field.foreTowerUnits[1], field.backTowerUnits[1]};
    bunkerHighlights = {MakeHighlight(), MakeHighlight(), MakeHighlight(), MakeHighlight()};
}

void CardPlayableZone::ShowHighlight(const Platform::Ref<CapturePointHighlight>& highlight, glm::vec3 at,
                                     bool isPlayable) {
    if (!highlight) return;
    Platform::GameObject& object = highlight->object();
    // The copy's root holds the highlight or a parent of it: place the root.
    Platform::GameObject* root = &object;
    while (root->parent() && root->parent() != &this->object()) root = root->parent();
    root->transform().SetPosition(at);
    root->SetActive(true);
    highlight->SetColor(isPlayable ? 1 : 0);
}

void CardPlayableZone::HighlightOwnedCapturePoints(int32_t playerIndex, GameSimulationContext& context,
                                                   bool isPlayable) {
    BuildCapturePoints(context);
    HideAll();
    for (size_t i = 0; i < capturePoints.size(); ++i) {
        const CapturePointEffect* effect = capturePoints[i];
        if (!effect || effect->teamIndex != playerIndex || !effect->_unit) continue;
        ShowHighlight(capturePointHighlights[i], FieldPoint(effect->_unit->Position), isPlayable);
    }
}

void CardPlayableZone::HighlightFarthestOwnedCapturePoint(int32_t playerIndex, GameSimulationContext& context,
                                                          bool isPlayable) {
    BuildCapturePoints(context);
    BuildBases(context);
    HideAll();
    if (Unit* farthest = context.GetFarthestCapturePoint(playerIndex)) {
        const CapturePointEffect* effect = farthest->GetAlwaysUpdateEffect<CapturePointEffect>();
        for (size_t i = 0; i < capturePoints.size(); ++i)
            if (capturePoints[i] && capturePoints[i] == effect)
                ShowHighlight(capturePointHighlights[i], FieldPoint(farthest->Position), isPlayable);
        return;
    }
    const Lockstep::Math::Vector2Fixed enhancement = playerIndex == 0 ? GameConstants::redCastleEnhancementPosition
                                                                      : GameConstants::blueCastleEnhancementPosition;
    for (size_t i = 0; i < bases.size(); ++i) {
        const Unit* castle = bases[i];
        if (castle && castle->playerIndex() == playerIndex && castle->Alive)
            ShowHighlight(baseHighlights[i], FieldPoint(enhancement), isPlayable);
    }
}

void CardPlayableZone::HighlightBunkers(int32_t playerIndex, GameSimulationContext& context, bool isPlayable) {
    BuildBunkers(context);
    HideAll();
    for (size_t i = 0; i < bunkers.size(); ++i) {
        const Unit* tower = bunkers[i];
        if (tower && tower->playerIndex() == playerIndex && tower->Alive)
            ShowHighlight(bunkerHighlights[i], FieldPoint(tower->Position), isPlayable);
    }
}

// ----- CardPlayableZonePreview -----

void CardPlayableZonePreview::Initialize(int32_t playZoneChangeDelay) {
    extendedZoneOffset = 48.0f;
    extendedZoneMaxZ = 65.0f;
    fadeOutDelayDuration = static_cast<float>(playZoneChangeDelay) / 1000.0f;
    fadeDuration = fadeOutDelayDuration * 0.5f;
}

void CardPlayableZonePreview::SetAlpha(float alpha) {
    alpha_ = alpha;
    // Every renderer below takes the alpha over the look's.
    const float a = baseAlpha * alpha;
    const auto apply = [a](Platform::GameObject& o, const auto& self) -> void {
        for (size_t i = 0; i < o.ComponentCount(); ++i) {
            auto* renderer = dynamic_cast<Platform::Renderer*>(&o.ComponentAt(i));
            if (!renderer) continue;
            if (Platform::Material* own = renderer->material()) {
                glm::vec4 c = own->color();
                c.a = a;
                own->SetColor(c);
            }
        }
        for (size_t i = 0; i < o.transform().ChildCount(); ++i) self(o.transform().Child(i).object(), self);
    };
    apply(object(), apply);
}

void CardPlayableZonePreview::UpdatePlayableZonePreview(int32_t playerIndex) {
    GameCoordinator* coordinator = GameCoordinator::instance(engine());
    const float z = coordinator ? coordinator->GetInterpolatedPlayZonePosition(playerIndex) : 0.0f;
    transform().SetPosition({0.0f, HighlightHeight, z});
    if (!extendedZone) return;
    Platform::Transform& marker = extendedZone->transform();
    marker.SetLocalPosition({0.0f, 0.0f, extendedZoneOffset});
    glm::vec3 world = marker.Position();
    if (world.z > extendedZoneMaxZ || world.z < -extendedZoneMaxZ) {
        world.z = std::clamp(world.z, -extendedZoneMaxZ, extendedZoneMaxZ);
        marker.SetPosition(world);
    }
}

void CardPlayableZonePreview::Show(bool zoneIncreasing, bool zoneDecreasing) {
    if (fadeOutRoutine) StopRoutine(fadeOutRoutine);
    fadeOutRoutine = {};
    fadingOut = false;
    if (zoneIncreasing != zoneDecreasing) {
        const glm::quat turn = zoneIncreasing ? glm::angleAxis(glm::pi<float>(), glm::vec3(0, 0, 1))
                                              : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        for (const auto& group : arrowGroups)
            if (group) group->transform().SetLocalRotation(turn);
    }
    if (!visible && !fadingIn) fadeInRoutine = StartRoutine(FadeIn());
}

void CardPlayableZonePreview::Hide(bool immediately) {
    if (fadeInRoutine) StopRoutine(fadeInRoutine);
    fadeInRoutine = {};
    fadingIn = false;
    if (immediately) {
        // A pending fade-out would otherwise show the preview again as it fades.
        if (fadeOutRoutine) StopRoutine(fadeOutRoutine);
        fadeOutRoutine = {};
        fadingOut = false;
        SetAlpha(0.0f);
        visible = false;
    } else if (!fadingOut) {
        // Raised at once, so that the hub's hide of every frame starts one fade-out only.
        fadingOut = true;
        fadeOutRoutine = StartRoutine(FadeOut());
    }
}

Platform::Routine CardPlayableZonePreview::FadeIn() {
    float progress = 0.0f;
    fadingIn = true;
    visible = true;
    while (progress <= fadeDuration) {
        progress += engine().time().Delta();
        SetAlpha(fadeDuration > 0.0f ? std::clamp(progress / fadeDuration, 0.0f, 1.0f) : 1.0f);
        co_await Platform::NextFrame();
    }
    fadingIn = false;
    fadeInRoutine = {};
}

Platform::Routine CardPlayableZonePreview::FadeOut() {
    fadingOut = true;
    co_await Platform::WaitSeconds(fadeOutDelayDuration);
    float progress = 0.0f;
    while (progress <= fadeDuration) {
        progress += engine().time().Delta();
        SetAlpha(fadeDuration > 0.0f ? 1.0f - std::clamp(progress / fadeDuration, 0.0f, 1.0f) : 0.0f);
        co_await Platform::NextFrame();
    }
    visible = false;
    fadingOut = false;
    fadeOutRoutine = {};
}

// ----- templates -----

Platform::Prefab CapturePointHighlightTemplate(PlacementLook look) {
    return [look](Platform::GameObject& root) {
        AddGroundRing(root, 2.0f, look.highlightPlayable, 0.4f);
        CapturePointHighlight& highlight = root.Add<CapturePointHighlight>();
        highlight.colors = {look.highlightBlocked, look.highlightPlayable};
    };
}

Platform::Prefab CardPlayableZoneTemplate(PlacementLook look) {
    return [look](Platform::GameObject& root) {
        CardPlayableZone& zone = root.Add<CardPlayableZone>();
        const auto band = [&](const char* name, glm::vec4 color) -> GroundRect& {
            Platform::GameObject& object = root.AddChild(name);
            AddGroundQuad(object, color);
            GroundRect& rect = object.Add<GroundRect>();
            rect.Set(look.bandWidth, 1.0f, 0.0f);
            return rect;
        };
        zone.blueSide = band("BlueSide", look.ownBand);
        zone.redSide = band("RedSide", look.enemyBand);
        GroundRect& plate = band("WholeMap", zone.wholeMapPlayableColor);
        zone.wholeMap = plate;
        zone.wholeMapFill = *plate.object().Find<Platform::MeshRenderer>();
        Platform::GameObject& border = plate.object().AddChild("Border");
        Platform::LineRenderer& line = border.Add<Platform::LineRenderer>();
        line.useWorldSpace = false;
        line.loop = true;
        line.startWidth = line.endWidth = 0.3f;
        line.SetPositions({{-0.5f, 0.0f, -0.5f}, {-0.5f, 0.0f, 0.5f}, {0.5f, 0.0f, 0.5f}, {0.5f, 0.0f, -0.5f}});
        line.SetMaterials({ColorMaterial(zone.wholeMapPlayableBorderColor, 2500)});
        zone.wholeMapBorder = line;
        zone.capturePointHighlight = CapturePointHighlightTemplate(look);
        plate.object().SetActive(false);
    };
}

Platform::Prefab CardPlayableZonePreviewTemplate(PlacementLook look) {
    return [look](Platform::GameObject& root) {
        CardPlayableZonePreview& preview = root.Add<CardPlayableZonePreview>();
        // The moving edge: a line across the field.
        Platform::GameObject& edge = root.AddChild("Edge");
        Platform::LineRenderer& line = edge.Add<Platform::LineRenderer>();
        line.useWorldSpace = false;
        line.startWidth = line.endWidth = 0.4f;
        line.SetPositions({{-12.0f, 0.0f, 0.0f}, {12.0f, 0.0f, 0.0f}});
        line.SetMaterials({ColorMaterial(look.preview, 2500)});
        // Two arrow groups pointing toward the enemy (turned about z to point back).
        for (int i = 0; i < 2; ++i) {
            Platform::GameObject& group = root.AddChild("Arrows" + std::to_string(i));
            group.transform().SetLocalPosition({i == 0 ? -6.0f : 6.0f, 0.0f, 0.0f});
            Platform::LineRenderer& arrow = group.AddChild("Arrow").Add<Platform::LineRenderer>();
            arrow.useWorldSpace = false;
            arrow.startWidth = arrow.endWidth = 0.3f;
            arrow.SetPositions({{-1.0f, 0.0f, -1.0f}, {0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, -1.0f}});
            arrow.SetMaterials({ColorMaterial(look.preview, 2500)});
            preview.arrowGroups.emplace_back(group);
        }
        Platform::GameObject& marker = root.AddChild("ExtendedZone");
        Platform::LineRenderer& markerLine = marker.Add<Platform::LineRenderer>();
        markerLine.useWorldSpace = false;
        markerLine.startWidth = markerLine.endWidth = 0.2f;
        markerLine.SetPositions({{-12.0f, 0.0f, 0.0f}, {12.0f, 0.0f, 0.0f}});
        markerLine.SetMaterials({ColorMaterial(look.preview, 2500)});
        preview.extendedZone = marker;
        preview.baseAlpha = look.preview.a;
        preview.SetAlpha(0.0f);
    };
}

}  // namespace Quarrystone::Drovn::Game
