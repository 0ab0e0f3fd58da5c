/*
 * Runs a graphics test scene: it loads two kingdoms beside the current scenes, spawns test units,
 * and measures frame rate while attacks and spells play. The interface setters copy widget values
 * into fields, which OnFrame and the Loading coroutine then use. SetActiveUnits rebuilds
 * currentActiveUnits, the list that skin changes and attack animations work through. Loading
 * handles the red side before the blue one, and each side's static meshes are regrouped by
 * material name for batching.
 */
#include "debugtools/graphics_test/graphics_test_kingdom_loader.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <glm/gtc/quaternion.hpp>

#include "platform/render/material.h"
#include "platform/render/particles.h"
#include "platform/render/render_world.h"
#include "platform/render/static_batching.h"
#include "platform/text/number_format.h"
#include "presentation/battle_presentation.h"

namespace Quarrystone::Drovn::Game {

namespace {
// Depth-first walk that includes the object itself and does not skip inactive objects, so spawners
// in a switched-off group are found too. Results are appended, so callers clear the list between
// groups.
void GraphicsTestSpawners(Platform::GameObject& o, std::vector<RenderTestUnitSpawner*>& out) {
    if (auto* s = o.Find<RenderTestUnitSpawner>()) out.push_back(s);
    Platform::Transform& t = o.transform();
    for (size_t i = 0; i < t.ChildCount(); ++i) GraphicsTestSpawners(t.Child(i).object(), out);
}
void GraphicsTestRenderers(Platform::GameObject& o, std::vector<Platform::MeshRenderer*>& out) {
    // An inactive object ends the walk for its whole subtree, which keeps hidden meshes out of the
    // batches.
    if (!o.ActiveInHierarchy()) return;
    for (size_t i = 0; i < o.ComponentCount(); ++i)
        if (auto* r = dynamic_cast<Platform::MeshRenderer*>(&o.ComponentAt(i))) out.push_back(r);
    Platform::Transform& t = o.transform();
    for (size_t i = 0; i < t.ChildCount(); ++i) GraphicsTestRenderers(t.Child(i).object(), out);
}
float GraphicsTestRandomIn(Platform::Engine& engine, glm::vec2 range) { return engine.random().Range(range.x, range.y); }
}  // namespace

void GraphicsTestKingdomLoader::OnCreate() {
    SetBlueSideIndex();
    SetRedSideIndex();
    if (Platform::GameObject* root = actionRoot.get()) root->SetActive(true);
    SetActiveUnits();
    if (Platform::GameObject* ui = kingdomSelectUI.get()) ui->SetActive(true);
    if (Platform::GameObject* ui = loadingUI.get()) ui->SetActive(false);
    if (Platform::GameObject* ui = settingsUI.get()) ui->SetActive(false);
    if (engine().scenes().IsRegistered(NoMansLandScene)) engine().scenes().LoadAsync(NoMansLandScene, Platform::LoadMode::Additive);
    startRes = Platform::RenderWorld::Of(engine()).ScreenSize();
    // Both sizes are taken once from the starting screen. Switching back and forth therefore
    // returns to the same pair, such as 1920x1080 and 960x540, instead of halving again.
    halfRes = startRes / 2;
    // The first attack and the first spell wait for a random delay as well.
    animationCooldown = GraphicsTestRandomIn(engine(), unitAnimationDelay);
    spellCooldown = GraphicsTestRandomIn(engine(), spellEffectDelay);
}

int32_t GraphicsTestKingdomLoader::KingdomChoice(const Platform::Ref<Platform::Dropdown>& dropdown) const {
    const int32_t value = dropdown ? dropdown->value() : 0;
    // This return must precede the clamp, whose upper bound would be -1 for an empty list. With
    // three kingdoms, a dropdown value of 5 becomes 2; a missing dropdown counts as 0.
    if (sceneIndexesByKingdom.empty()) return 0;
    return std::clamp<int32_t>(value, 0, static_cast<int32_t>(sceneIndexesByKingdom.size()) - 1);
}

void GraphicsTestKingdomLoader::SetBlueSideIndex() { blueSideIndex = KingdomChoice(blueKingdomDropdown); }
void GraphicsTestKingdomLoader::SetRedSideIndex() { redSideIndex = KingdomChoice(redKingdomDropdown); }

// Rebuilds the units from scratch: every group and heavy spawner is emptied and switched off, then
// the chosen number is switched on and spawned. Calling it again therefore replaces units and
// never adds to the earlier ones.
void GraphicsTestKingdomLoader::SetActiveUnits() {
    std::vector<RenderTestUnitSpawner*> spawners;
    for (const auto& group : unitGroups) {
        Platform::GameObject* g = group.get();
        if (!g) continue;
        spawners.clear();
        GraphicsTestSpawners(*g, spawners);
        for (RenderTestUnitSpawner* s : spawners) s->DespawnUnit();
        g->SetActive(false);
    }
    for (const auto& heavy : ulmogSpawners)
        if (RenderTestUnitSpawner* s = heavy.get()) {
            s->DespawnUnit();
            s->object().SetActive(false);
        }
    // Cleared after the despawning so that the list holds only units from the spawning below.
    currentActiveUnits.clear();

    // Values past the groups or the heavy spawners are held to them.
    const int32_t groups = std::clamp<int32_t>(unitCountDropdown ? unitCountDropdown->value() : 0, 0, static_cast<int32_t>(unitGroups.size()));
    activeUnitGroup = groups;
    for (int32_t i = 0; i < groups; ++i) {
        Platform::GameObject* g = unitGroups[static_cast<size_t>(i)].get();
        if (!g) continue;
        g->SetActive(true);
        spawners.clear();
        GraphicsTestSpawners(*g, spawners);
        for (RenderTestUnitSpawner* s : spawners) {
            s->SpawnUnit();
            if (RenderTestUnit* unit = s->spawnedUnit.get()) {
                // Units spawned after the toggle was changed pick up the stored setting here.
                unit->SetNoSkin(noSkin);
                currentActiveUnits.emplace_back(*unit);
            }
        }
    }
    const int32_t heavies =
        std::clamp<int32_t>(ulmogCountDropdown ? ulmogCountDropdown->value() : 0, 0, static_cast<int32_t>(ulmogSpawners.size()));
    for (int32_t i = 0; i < heavies; ++i) {
        RenderTestUnitSpawner* s = ulmogSpawners[static_cast<size_t>(i)].get();
        if (!s) continue;
        s->object().SetActive(true);
        s->SpawnUnit();
        if (RenderTestUnit* unit = s->spawnedUnit.get()) currentActiveUnits.emplace_back(*unit);
    }
}

// A missing toggle counts as off, here and in the other toggle setters.
void GraphicsTestKingdomLoader::SetAnimate() { animateUnits = animateToggle && animateToggle->isOn(); }
void GraphicsTestKingdomLoader::SetSpells() { castSpells = spellToggle && spellToggle->isOn(); }

void GraphicsTestKingdomLoader::SetHalfRes() {
    drawHalfRes = halfResToggle && halfResToggle->isOn();
    Platform::RenderWorld::Of(engine()).SetResolution(drawHalfRes ? halfRes : startRes, true);
}

void GraphicsTestKingdomLoader::SetNoSkin() {
    noSkin = noSkinToggle && noSkinToggle->isOn();
    for (const auto& unit : currentActiveUnits)
        if (RenderTestUnit* u = unit.get()) u->SetNoSkin(noSkin);
}

void GraphicsTestKingdomLoader::SetActionRootPosition() {
    Platform::GameObject* root = actionRoot.get();
    if (!root) return;
    const float t = actionRootSlider ? actionRootSlider->value() : 0;
    // Maps the slider from +actionMaxOffset at 0 to -actionMaxOffset at 1. With an offset of 40, a
    // value of 0.25 gives 40 - 80 * 0.25 = 20, and 0.5 gives the centre.
    root->transform().SetPosition({0, 0, actionMaxOffset + (-actionMaxOffset - actionMaxOffset) * t});
}

void GraphicsTestKingdomLoader::MaxAction() {
    // The dropdowns must be set before SetActiveUnits, which reads its counts from them. Setting
    // them without notification leaves the one explicit call to do the rebuild.
    if (unitCountDropdown) unitCountDropdown->SetValueWithoutNotify(4);
    if (ulmogCountDropdown) ulmogCountDropdown->SetValueWithoutNotify(4);
    SetActiveUnits();
    // The flags are written directly, so they take effect even where the toggles are missing.
    animateUnits = castSpells = true;
    if (animateToggle) animateToggle->SetIsOnWithoutNotify(true);
    if (spellToggle) spellToggle->SetIsOnWithoutNotify(true);
}

void GraphicsTestKingdomLoader::NoAction() {
    if (unitCountDropdown) unitCountDropdown->SetValueWithoutNotify(0);
    if (ulmogCountDropdown) ulmogCountDropdown->SetValueWithoutNotify(0);
    SetActiveUnits();
    // Stops new attacks and spells; OnFrame leaves both cooldowns where they stand until the flags
    // are on again.
    animateUnits = castSpells = false;
    if (animateToggle) animateToggle->SetIsOnWithoutNotify(false);
    if (spellToggle) spellToggle->SetIsOnWithoutNotify(false);
}

void GraphicsTestKingdomLoader::OpenSettings() {
    if (Platform::GameObject* ui = settingsUI.get()) ui->SetActive(true);
}
void GraphicsTestKingdomLoader::CloseSettings() {
    if (Platform::GameObject* ui = settingsUI.get()) ui->SetActive(false);
}

void GraphicsTestKingdomLoader::LoadKingdoms() {
    // Ignores a repeated request while a load is running. Loading itself sets the flag and clears
    // it as its last step.
    if (loading_) return;
    if (Platform::GameObject* ui = kingdomSelectUI.get()) ui->SetActive(false);
    if (Platform::GameObject* ui = loadingUI.get()) ui->SetActive(true);
    StartRoutine(Loading());
}

void GraphicsTestKingdomLoader::UnloadKingdoms() { engine().scenes().Load(BootScene, Platform::LoadMode::Single); }

// Coroutine that loads red, then blue, waiting frame by frame for each. The lambdas capture locals
// by reference, which is sound across the waits because those locals live in the coroutine's
// frame.
Platform::Routine GraphicsTestKingdomLoader::Loading() {
    loading_ = true;
    Platform::Scenes& scenes = engine().scenes();
    // The scene count before loading serves as the red scene's position, with blue expected right
    // after it: with two scenes open, red is looked for at 2 and blue at 3. Swapping the two loads
    // would turn the wrong side.
    const int n = scenes.Count();
    const double start = engine().time().Now();
    const auto load = [&](int32_t side) -> std::shared_ptr<Platform::SceneOp> {
        if (sceneIndexesByKingdom.empty()) return nullptr;
        // KingdomChoice has already clamped the side to the list, so the subscript needs no
        // further check as long as the list keeps its size.
        const int index = sceneIndexesByKingdom[static_cast<size_t>(side)];
        if (!scenes.IsRegistered(index)) return nullptr;
        return scenes.LoadAsync(index, Platform::LoadMode::Additive);
    };
    const auto trackerRoots = [&](int position, bool turn) {
        if (position >= scenes.Count()) return;
        Platform::Scene& scene = scenes.At(position);
        // The roots are copied first because StaticBatch reparents objects, which could change the
        // scene's root list during the walk.
        std::vector<Platform::GameObject*> roots;
        for (size_t i = 0; i < scene.RootCount(); ++i) roots.push_back(&scene.Root(i));
        for (Platform::GameObject* root : roots) {
            if (!root->Find<KingdomAssetTracker>()) continue;
            // The half turn has to come before batching. Afterwards the renderers hang under this
            // loader's object, and turning the kingdom's root would no longer move them.
            if (turn)
                root->transform().SetLocalRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)) *
                                                   root->transform().localRotation());
            if (Platform::GameObject* statics = staticMeshesOf ? staticMeshesOf(*root) : nullptr) StaticBatch(*statics);
        }
    };

    // A null operation, from an empty list or an unregistered scene, skips the wait. A cancelled
    // one ends it, so the routine cannot wait forever on it.
    if (auto op = load(redSideIndex))
        while (!op->Done() && !op->Cancelled()) co_await Platform::NextFrame();
    trackerRoots(n, true);
    co_await Platform::NextFrame();
    if (auto op = load(blueSideIndex))
        while (!op->Done() && !op->Cancelled()) co_await Platform::NextFrame();
    trackerRoots(n + 1, false);

    // Replaces the units that were there during the load with fresh ones.
    SetActiveUnits();
    if (Platform::GameObject* ui = loadingUI.get()) ui->SetActive(false);
    // The time covers both loads, the batching and the respawning, including the frames waited in
    // between.
    loadingSeconds = engine().time().Now() - start;
    if (Platform::Text* t = loadingTime.get()) t->SetText(Platform::FormatNumber(loadingSeconds, "F2") + " s");
    loading_ = false;
}

// Moves the renderers under one new child per material name, then combines each child. Names
// decide, not material objects: two materials with the same name share a group, and renderers
// without a material share the group with the empty name. The map is local, so separate calls
// never mix their groups.
void GraphicsTestKingdomLoader::StaticBatch(Platform::GameObject& root) {
    std::vector<Platform::MeshRenderer*> renderers;
    // The list is complete before the first reparenting, so moving objects cannot disturb the
    // walk.
    GraphicsTestRenderers(root, renderers);
    std::map<std::string, Platform::GameObject*> groups;
    std::vector<Platform::GameObject*> order;
    for (Platform::MeshRenderer* r : renderers) {
        const Platform::MaterialPtr material = r->sharedMaterial();
        const std::string name = material ? material->name : std::string();
        auto [it, added] = groups.try_emplace(name, nullptr);
        if (added) {
            Platform::GameObject& group = object().AddChild("MeshCombine -- " + name);
            group.transform().SetLocalPosition({0, 0, 0});
            it->second = &group;
            // Keeps the groups in the order they were first met, whereas the map would give them
            // sorted by name.
            order.push_back(&group);
        }
        r->transform().SetParent(&it->second->transform(), true);
    }
    // Combining waits until every renderer has been moved, so each group is complete.
    for (Platform::GameObject* group : order) Platform::StaticBatchingUtility::Combine(*group);
}

void GraphicsTestKingdomLoader::UpdateCumulativeMovingAverageFPS(float newFPS) {
    // The count restarts at 1 after AverageFrames samples, and the next sample then replaces the
    // average outright. Samples of 60, 30 and 60 from a restart give averages of 60, 45 and 50.
    qty = qty + 1 > AverageFrames ? 1 : qty + 1;
    currentAvgFPS += (newFPS - currentAvgFPS) / static_cast<float>(qty);
}

void GraphicsTestKingdomLoader::OnFrame() {
    const float dt = engine().time().Delta();
    // Moves the smoothed frame time a tenth of the way to the new one: 0.020 followed by a frame
    // of 0.030 becomes 0.021.
    fpsDeltaTime += (dt - fpsDeltaTime) * 0.1f;
    // Before any frame time there is no rate to average.
    if (fpsDeltaTime > 0) UpdateCumulativeMovingAverageFPS(1.0f / fpsDeltaTime);
    const int32_t whole = static_cast<int32_t>(std::floor(currentAvgFPS));
    // The label is rewritten only when the whole number changes, not on every frame.
    if (whole != lastIntFps) {
        if (Platform::Text* t = fpsText.get()) {
            // Up to 9 is slow, 10 to 29 fair, and 30 or more fast.
            t->SetColor(whole < 10 ? SlowColor : whole < 30 ? FairColor : FastColor);
            t->SetText(std::to_string(whole) + " fps)");
        }
        lastIntFps = whole;
    }
    if (Platform::Text* t = frameTime.get()) t->SetText(Platform::FormatNumber(fpsDeltaTime * 1000.0f, "F1"));

    if (animateUnits) {
        animationCooldown -= dt;
        if (animationCooldown <= 0) {
            for (const auto& unit : currentActiveUnits)
                if (RenderTestUnit* u = unit.get()) u->AnimateAttack();
            // The new delay starts from this frame and any overshoot is dropped, so a long frame
            // triggers one attack round at most.
            animationCooldown = GraphicsTestRandomIn(engine(), unitAnimationDelay);
        }
    }
    if (castSpells) {
        spellCooldown -= dt;
        if (spellCooldown <= 0) {
            CastSpell();
            spellCooldown = GraphicsTestRandomIn(engine(), spellEffectDelay);
        }
    }
}

void GraphicsTestKingdomLoader::CastSpell() {
    if (spellEffects.empty()) return;
    const glm::vec3 origin = actionRoot ? actionRoot->transform().Position() : glm::vec3(0.0f);
    // A point inside the unit sphere, by rejection.
    glm::vec3 p;
    // Draws from the surrounding cube until a point falls within the sphere; about half of the
    // draws do, so the loop is short on average.
    do {
        p = {engine().random().Range(-1.0f, 1.0f), engine().random().Range(-1.0f, 1.0f), engine().random().Range(-1.0f, 1.0f)};
    } while (glm::dot(p, p) > 1.0f);
    const glm::vec3 at = origin + p * spellRadius;
    const auto pick = static_cast<size_t>(engine().random().Range(0, static_cast<int32_t>(spellEffects.size())));
    Platform::GameObject& effect = engine().Instantiate(spellEffects[pick]);
    // The height is dropped and the effect placed at y 0. Flattening a sphere this way makes
    // spells denser near the centre than at the rim.
    effect.transform().SetPosition({at.x, 0, at.z});
    // The quaternion's w comes first, so this is the identity rotation.
    effect.transform().SetRotation(glm::quat(1, 0, 0, 0));
    float duration = 0;
    if (auto* system = effect.Find<Platform::ParticleSystem>()) {
        // An effect that is already playing is left alone.
        if (!system->IsPlaying()) system->Play();
        duration = system->duration;
    }
    // Without a particle system on the effect's own object the duration stays 0, and the effect is
    // destroyed with no delay.
    engine().Destroy(effect, duration);
}

void GraphicsTestKingdomLoader::VisitRefs(Platform::RefVisitor& visit) {
    visit(kingdomSelectUI);
    visit(loadingUI);
    visit(settingsUI);
    visit(loadingTime);
    visit(frameTime);
    visit(fpsText);
    visit(blueKingdomDropdown);
    visit(redKingdomDropdown);
    visit(unitCountDropdown);
    visit(ulmogCountDropdown);
    visit(noSkinToggle);
    visit(animateToggle);
    visit(spellToggle);
    visit(halfResToggle);
    visit(actionRootSlider);
    visit(actionRoot);
    visit(unitGroups);
    visit(ulmogSpawners);
    // The spawned units are visited too, since this list keeps references to them between calls of
    // SetActiveUnits.
    visit(currentActiveUnits);
}

}  // namespace Quarrystone::Drovn::Game
