/*
 * Finds a card's template by looking its id up in one static table of member pointers, so the id
 * list, the copies and the shared templates all follow the same rows. CreateVisualizer builds a
 * copy in the scene and gives the simulation a Handle, which forwards calls while the copy lives.
 * GetSpellVisualizer builds a template once under an inactive holder and returns that same object
 * on later calls. Handles and built templates are only ever added here, and they go with the
 * factory.
 */
#include "battle/view/visuals/spells/spell_visualizer_factory.h"

#include <string>
#include <utility>

#include "battle/simulation/spells/spell.h"
#include "battle/simulation/spells/strafing_run_card.h"
#include "battle/view/visuals/spells/moving_strike_visualizations.h"
#include "battle/view/visuals/spells/spell_parts.h"

namespace Quarrystone::Drovn::Game::Visuals {

namespace {

using Field = Platform::Prefab SpellVisualizerFactory::*;

// Holds a pointer to a member, not to a template, so one static table serves any factory instance;
// TemplateOf applies it to its own object.
struct Entry {
    int32_t cardId;
    Field field;
};

// Built on the first call and searched from the top, so if an id stood in two rows the later one
// would never be found. Id 82, for example, gives the factory's fireBombVisualizer field.
const std::vector<Entry>& Table() {
    static const std::vector<Entry> table{
        {67, &SpellVisualizerFactory::landminesVisualizer},
        {75, &SpellVisualizerFactory::bombingRunVisualizer},
        {76, &SpellVisualizerFactory::strafingRunVisualizer},
        {77, &SpellVisualizerFactory::paratroopersVisualizer},
        {78, &SpellVisualizerFactory::barbedWireVisualizer},
        {82, &SpellVisualizerFactory::fireBombVisualizer},
        {83, &SpellVisualizerFactory::artilleryBarrageVisualizer},
        {89, &SpellVisualizerFactory::tankTrapsVisualizer},
        {90, &SpellVisualizerFactory::antiArmorMinesVisualizer},
        {96, &SpellVisualizerFactory::radioTowerVisualizer},
        {101, &SpellVisualizerFactory::chargeVisualizer},
        {102, &SpellVisualizerFactory::fortifyVisualizer},
        {105, &SpellVisualizerFactory::rocketStrikeVisualizer},
        {106, &SpellVisualizerFactory::carpetBombVisualizer},
        {107, &SpellVisualizerFactory::lastStandVisualizer},
        {110, &SpellVisualizerFactory::diveBombVisualizer},
        {113, &SpellVisualizerFactory::bunkerRocketsVisualizer},
        {116, &SpellVisualizerFactory::whitePhosphorousVisualizer},
        {117, &SpellVisualizerFactory::foxholeVisualizer},
        {119, &SpellVisualizerFactory::watchTowerVisualizer},
        {121, &SpellVisualizerFactory::bunkerBusterVisualizer},
        {122, &SpellVisualizerFactory::dragonsTeethVisualizer},
    };
    return table;
}

}  // namespace

// What the spell keeps: its calls go to the visualization while it lives and are dropped after.
class SpellVisualizerFactory::Handle final : public ISpellVisualizer {
public:
    // Reads the radius at once, so that reticle_ has an answer even if the visualization goes
    // before the first query.
    explicit Handle(SpellVisualization& visualization)
        : visualization_(visualization), reticle_(visualization.GetTargetReticleRadius()) {}

    void InitializeFieldEffect(const CardStat& cardStats, Lockstep::Math::Vector2Fixed origin) override {
        if (SpellVisualization* v = Live()) v->InitializeFieldEffect(cardStats, origin);
    }
    void InitializeUnitEffect(Unit& unit) override {
        if (SpellVisualization* v = Live()) v->InitializeUnitEffect(unit);
    }
    void RemoveFieldEffectNow() override {
        if (SpellVisualization* v = Live()) v->RemoveFieldEffectNow();
    }
    void RemoveUnitEffectNow(Unit& unit) override {
        if (SpellVisualization* v = Live()) v->RemoveUnitEffectNow(unit);
    }
    // Refreshes the stored radius while the visualization lives; afterwards the last value read is
    // returned instead of zero.
    int64_t GetTargetReticleRadius() override {
        if (SpellVisualization* v = Live()) reticle_ = v->GetTargetReticleRadius();
        return reticle_;
    }

private:
    // Null once the visualization's object has begun to go: a destroyed visualization does
    // nothing more.
    SpellVisualization* Live() const {
        SpellVisualization* v = visualization_.get();
        return v && !v->object().IsDestroyed() ? v : nullptr;
    }

    Platform::Ref<SpellVisualization> visualization_;
    int64_t reticle_;
};

// Both are defined here because Handle is complete only in this file, and destroying the vector of
// unique_ptr<Handle> needs the complete type.
SpellVisualizerFactory::SpellVisualizerFactory() = default;
SpellVisualizerFactory::~SpellVisualizerFactory() = default;

const std::vector<int32_t>& SpellVisualizerFactory::CardIds() {
    static const std::vector<int32_t> ids = [] {
        std::vector<int32_t> out;
        for (const Entry& e : Table()) out.push_back(e.cardId);
        return out;
    }();
    return ids;
}

// A non-null answer means only that the id is in the table. The field it points to may still be
// empty, so callers test both the pointer and the template.
Platform::Prefab* SpellVisualizerFactory::TemplateOf(int32_t cardId) {
    for (const Entry& e : Table())
        if (e.cardId == cardId) return &(this->*e.field);
    return nullptr;
}

ISpellVisualizer* SpellVisualizerFactory::CreateVisualizer(int32_t cardId, Spell& spell) {
    const Platform::Prefab* prefab = TemplateOf(cardId);
    if (!prefab || !*prefab) {
        engine().log().Error("SpellVisualizerFactory.CreateVisualizer: " +
                             std::string(prefab ? "an empty template for card id " : "no visualization for card id ") +
                             std::to_string(cardId) + "; the spell is not drawn");
        return nullptr;
    }
    Platform::GameObject& copy = CopyAt(engine(), *prefab, Vector2FixedEngineExtensions::ToVector3(spell.position));
    SpellVisualization* visualization = copy.Find<SpellVisualization>();
    if (!visualization) {
        engine().log().Error("SpellVisualizerFactory.CreateVisualizer: the template of card id " +
                             std::to_string(cardId) + " makes no spell visualization; the spell is not drawn");
        // Whether a template makes a visualization is known only after it has run, so the useless
        // copy has to be removed from the scene again.
        engine().Destroy(copy);
        return nullptr;
    }
    // Both casts may fail without harm: another visualization type skips the assignment, and a
    // spell that is not a StrafingRunCard leaves the card pointer null.
    if (cardId == 76)
        if (auto* strafing = dynamic_cast<StrafingRunVisualization*>(visualization))
            strafing->strafingRunCard = dynamic_cast<const StrafingRunCard*>(&spell);
    // Each handle is allocated on its own, so the raw pointer returned stays valid when the vector
    // grows and moves its elements.
    handles_.push_back(std::make_unique<Handle>(*visualization));
    return handles_.back().get();
}

// Remembers results by the address of the template field. A template that makes no visualization
// is recorded with null and not built again, while an empty one is not recorded, so a field filled
// later is still picked up.
SpellVisualization* SpellVisualizerFactory::BuiltTemplate(Platform::Prefab& prefab) {
    for (const Built& b : built_)
        if (b.prefab == &prefab) return b.visualization.get();
    if (!prefab) return nullptr;
    if (!templates_) {
        Platform::GameObject& holder = object().AddChild("Templates");
        holder.SetActive(false);   // the templates never run
        templates_ = holder;
    }
    Platform::GameObject& built = engine().Instantiate(prefab, &templates_->transform());
    SpellVisualization* visualization = built.Find<SpellVisualization>();
    built_.push_back({&prefab, RefTo(visualization)});
    return visualization;
}

// The fallback depends on the id, not on the template: an id outside the table gets
// nullVisualizer, but a listed id with an empty field gets null.
ISpellVisualizer* SpellVisualizerFactory::GetSpellVisualizer(int32_t cardId) {
    Platform::Prefab* prefab = TemplateOf(cardId);
    return BuiltTemplate(prefab ? *prefab : nullVisualizer);
}

// Returns the bare object without a handle, a log entry or a check that it holds a visualization.
Platform::GameObject* SpellVisualizerFactory::CreateDummyVisualizer(int32_t cardId) {
    const Platform::Prefab* prefab = TemplateOf(cardId);
    if (!prefab || !*prefab) return nullptr;
    return &CopyAt(engine(), *prefab, glm::vec3(0.0f));
}

}  // namespace Quarrystone::Drovn::Game::Visuals
