/*
 * Assembles the placeholder unit models and drives their attack, look and side colours. A template
 * is a function that builds the node tree on a given root and binds the parts to the unit's
 * references, with either an animator or a legacy clip animation. A spawner runs such a template
 * below itself, colours the copy and remembers it, so that the next spawn or despawn can remove
 * it. The unit's methods check each reference before use, which lets one class serve both kinds of
 * model.
 */
#include "debugtools/graphics_test/render_test_unit.h"

#include <vector>

#include "ui/toolkit/builder.h"

namespace Quarrystone::Drovn::Game {

using Toolkit::Node;

void RenderTestUnit::OnCreate() {
    // The ids are shared by all units of an engine, so only the first unit created looks the names
    // up.
    RenderTestUnitHashes& h = Hashes(engine());
    if (!h.hashesSet) {
        h.animVariationHash = Platform::Animator::StringToHash("Variation");
        h.animAttackHash = Platform::Animator::StringToHash("Attack");
        h.animIdleHash = Platform::Animator::StringToHash("Idle");
        h.animCycleHash = Platform::Animator::StringToHash("Cycle");
        h.hashesSet = true;
    }
    if (Platform::ClipAnimation* legacy = legacyAnimation.get())
        if (Platform::ClipAnimation::State* attack = (*legacy)["Attack"]) {
            // Played once on a layer above the default 0, the attack overrides the idle clip and
            // then gives way to it again.
            attack->wrap = Platform::ClipAnimation::Wrap::Once;
            attack->layer = 1;
        }
}

void RenderTestUnit::AnimateAttack() {
    if (Platform::Animator* anim = modelAnimator.get()) {
        const RenderTestUnitHashes& h = Hashes(engine());
        anim->SetFloat(h.animVariationHash, static_cast<float>(engine().random().Range(0, 2)));
        anim->SetTrigger(h.animAttackHash);
    }
    if (Platform::ClipAnimation* legacy = legacyAnimation.get()) legacy->CrossFade("Attack", 0.25f);
}

void RenderTestUnit::SetNoSkin(bool value) {
    if (value) {
        // The body is hidden only if there is an idle pose to take its place, so a unit without
        // one stays visible.
        if (Platform::Renderer* idle = noSkinIdle.get()) {
            idle->SetEnabled(true);
            if (Platform::Renderer* body = mesh.get()) body->SetEnabled(false);
        }
    } else {
        if (Platform::Renderer* body = mesh.get()) body->SetEnabled(true);
        if (Platform::Renderer* idle = noSkinIdle.get()) idle->SetEnabled(false);
    }
}

namespace {
void RenderTestColourBelow(Platform::GameObject& o, const Platform::MaterialPtr& material) {
    // Only this object's own renderer is spared; the walk still goes on to its children.
    if (!o.Find<RenderTestUnitShadow>())
        if (auto* renderer = o.Find<Platform::MeshRenderer>()) renderer->SetSharedMaterial(material);
    Platform::Transform& t = o.transform();
    for (size_t i = 0; i < t.ChildCount(); ++i) RenderTestColourBelow(t.Child(i).object(), material);
}
}  // namespace

void RenderTestUnit::SetTeamColor(bool blueTeam) {
    const Platform::MaterialPtr& material = blueTeam ? blueMaterial : redMaterial;
    if (Platform::Renderer* body = mesh.get()) body->SetSharedMaterial(material);
    // This walk also recolours the minimap quad, so the minimap material has to be set after it.
    RenderTestColourBelow(object(), material);
    if (Platform::Renderer* minimap = minimapRenderer.get())
        minimap->SetSharedMaterial(blueTeam ? blueMinimapMaterial : redMinimapMaterial);
}

// Every Ref field of the unit is passed on here; a new one needs its own line.
void RenderTestUnit::VisitRefs(Platform::RefVisitor& visit) {
    visit(mesh);
    visit(modelAnimator);
    visit(legacyAnimation);
    visit(minimapRenderer);
    visit(noSkinIdle);
}

void RenderTestUnitSpawner::SpawnUnit() {
    // Runs before the template check, so spawning with an empty template just clears the place.
    DespawnUnit();
    if (!unitTemplate) return;
    Platform::GameObject& copy = engine().Instantiate(unitTemplate, &transform());
    RenderTestUnit* unit = copy.Find<RenderTestUnit>();
    if (!unit) return;
    unit->SetTeamColor(blueTeam);
    spawnedUnit = *unit;
}

void RenderTestUnitSpawner::DespawnUnit() {
    if (RenderTestUnit* unit = spawnedUnit.get()) engine().Destroy(unit->object());
    // Clearing the reference makes a second call do nothing.
    spawnedUnit = {};
}

std::shared_ptr<const Platform::AnimatorController> RenderTestUnitController(const RenderTestUnitLook& look) {
    using Platform::AnimatorCondition;
    using Platform::AnimatorParameterType;
    auto c = std::make_shared<Platform::AnimatorController>();
    c->parameters = {{"Variation", AnimatorParameterType::Float},
                     {"Cycle", AnimatorParameterType::Float},
                     {"Idle", AnimatorParameterType::Trigger},
                     {"Attack", AnimatorParameterType::Trigger}};
    // Transitions name states by their position here, Idle 0 and Attack 1, so reordering the list
    // means changing them too.
    c->states = {{"Idle", look.idleSeconds, 1.0f, true, "", {}}, {"Attack", look.attackSeconds, 1.0f, false, "", {}}};
    Platform::AnimatorTransition attack;
    attack.to = 1;
    attack.conditions = {{"Attack", AnimatorCondition::Mode::If, 0}};
    // A new trigger during an attack starts the attack again instead of being held back by the
    // running one.
    attack.canTransitionToSelf = true;
    Platform::AnimatorTransition idle;
    idle.to = 0;
    idle.conditions = {{"Idle", AnimatorCondition::Mode::If, 0}};
    Platform::AnimatorTransition back;
    back.from = 1;
    back.to = 0;
    // Has no condition: the return to Idle comes from the attack running out.
    back.hasExitTime = true;
    c->transitions = {attack, idle, back};
    return c;
}

Platform::Prefab RenderTestUnitTemplate(std::string name, const RenderTestUnitLook& look) {
    // Name and look are captured by copy, as the template is run long after this function returns.
    return [name = std::move(name), look](Platform::GameObject& root) {
        const auto side = [&](const char* what, glm::vec4 colour) {
            return Toolkit::MakeMaterial(Toolkit::Unlit(name + " " + what, colour));
        };
        Platform::MaterialPtr blue = side("blue", look.blue), red = side("red", look.red);
        Platform::MaterialPtr blueMini = side("minimap blue", look.blue), redMini = side("minimap red", look.red);
        // Half the edge of the square shadow and minimap quads: 0.8 * 1.3 / 2 = 0.52 for the
        // default size, 1.04 for a width of 1.6.
        const float half = look.size.x * look.shadowScale / 2;
        Node unit = Node("RenderTestUnit").With<RenderTestUnit>().Children(
            Node("Skin").Mesh(Toolkit::BoxMesh(name + " skin", look.size, 0.85f, 0.7f), blue).Bind(&RenderTestUnit::mesh),
            Node("NoSkinIdle").Mesh(Toolkit::BoxMesh(name + " idle", look.size * glm::vec3(1, 0.8f, 1), 0.85f, 0.7f), blue)
                .Bind(&RenderTestUnit::noSkinIdle),
            Node("Shadow").With<RenderTestUnitShadow>().Mesh(Toolkit::FlatRectMesh(name + " shadow", 0.02f, -half, half, -half, half),
                                                                      Toolkit::Unlit(name + " shadow", look.shadow, 3000)),
            Node("Minimap").Layer(look.minimapLayer)
                .Mesh(Toolkit::FlatRectMesh(name + " minimap", 0.05f, -half, half, -half, half), blueMini)
                .Bind(&RenderTestUnit::minimapRenderer));
        // Both sides' materials go to the unit, so SetTeamColor can switch sides later; the meshes
        // start out blue.
        unit.Configure<RenderTestUnit>([blue, red, blueMini, redMini](RenderTestUnit& u) {
            u.blueMaterial = blue;
            u.redMaterial = red;
            u.blueMinimapMaterial = blueMini;
            u.redMinimapMaterial = redMini;
        });
        // Exactly one of the two animation references gets bound, and AnimateAttack acts on
        // whichever is present.
        if (look.legacy) {
            unit.With<Platform::ClipAnimation>().Configure<Platform::ClipAnimation>([look](Platform::ClipAnimation& clips) {
                clips.AddClip("Idle", look.idleSeconds);
                clips.AddClip("Attack", look.attackSeconds);
                clips.Play("Idle");
            });
            unit.Bind(&RenderTestUnit::legacyAnimation);
        } else {
            unit.With<Platform::Animator>().Configure<Platform::Animator>(
                [controller = RenderTestUnitController(look)](Platform::Animator& a) { a.SetController(controller); });
            unit.Bind(&RenderTestUnit::modelAnimator);
        }
        Toolkit::BuildOn(root, unit);
        // The skin and the idle box are both built at the same place, so one must be hidden. This
        // has to follow the build, which creates the unit and its parts.
        if (auto* u = root.Find<RenderTestUnit>()) u->SetNoSkin(false);
    };
}

}  // namespace Quarrystone::Drovn::Game
