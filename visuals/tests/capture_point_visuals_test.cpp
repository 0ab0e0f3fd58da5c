// The capture point's visuals on the headless engine, on loose units: the slot markers' layout and
// the second player's turned panel, the flag by side of the field, the holder's colours, the
// armour icon and the sandbag walls by armour level, the occupants' icons and fills, the class-wide
// switch followed the next frame, and the occupant's own bar hidden while it sits in a point.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <array>
#include <deque>
#include <memory>
#include <vector>

#include "battle/base/game_constants.h"
#include "battle/units/capture_points/capture_point_effect.h"
#include "battle/units/capture_points/capture_point_unit_effect.h"
#include "battle/units/tests/support/inert_components.h"
#include "platform/backends/headless/headless_engine.h"
#include "platform/ui/rect_transform.h"
#include "visuals/audio_manager.h"
#include "visuals/capture/capture_point_templates.h"
#include "visuals/capture/capture_point_visuals.h"
#include "visuals/tests/support/loose_unit.h"
#include "visuals/units/unit_visualizer.h"
#include "visuals/units/unit_visualizer_templates.h"

namespace Quarrystone::Drovn::Game {
namespace {

using Testing::LooseUnit;

// Life and armour of a point, set by the test (per mille).
class CapturePointTestLife final : public Testing::InertUnitLife {
public:
    int64_t currentLife() const override { return life; }
    int64_t currentLifeFraction() const override { return life; }
    int64_t currentArmorFraction() const override { return armor; }
    int64_t life = 1000;
    int64_t armor = 0;
};

class CapturePointTest : public ::testing::Test {
protected:
    CapturePointTest() {
        eng.scenes().Register(0, "Battle", [](Platform::Scene& scene) { scene.CreateRoot("AudioManager").Add<Visuals::AudioManager>(); });
        eng.Boot(0);
    }

    // A capture point at field Y, with its visual of a unit template and n slots.
    CapturePointEffectVisualizer& Point(int64_t y = -5000, int32_t slots = 3, const CapturePointLook& look = {}) {
        effect = &effects.emplace_back();
        points.push_back(std::make_unique<LooseUnit>(0, Lockstep::Math::Vector2Fixed{0, y}, 1500));
        LooseUnit* point = points.back().get();
        point->unit.unitLife = &life;
        effect->maxOccupants = slots;
        point->unit.AddAlwaysUpdateEffect(*effect);
        UnitVisualizer& visual = *eng.engine().Instantiate(UnitVisualizerTemplate(5)).Find<UnitVisualizer>();
        point->unit.Alive = true;
        visual.Init(point->unit);
        point->unit.unitVisualizer = &visual;
        auto& v = *eng.engine().Instantiate(CapturePointEffectVisualizerTemplate(look)).Find<CapturePointEffectVisualizer>();
        v.Init(point->unit);
        return v;
    }
    static float MarkerX(const Platform::Ref<CapturePointOccupantMarker>& m) {
        return Platform::RectOf(m->object()).anchoredPosition().x;
    }
    // Where each wall is heading: raised (at zero) or lowered, once the moves have run.
    std::vector<bool> WallsRaised(const CapturePointEffectVisualizer& v) {
        eng.Step(20);
        std::vector<bool> raised;
        for (const auto& wall : v.sandbagRoots) raised.push_back(wall->transform().localPosition().y > -1e-4f);
        return raised;
    }

    Platform::HeadlessEngine eng{{.frameSeconds = 0.1f}};
    CapturePointTestLife life;
    // Each point keeps its unit and effect for the whole test: its visual reads them every frame.
    std::deque<CapturePointEffect> effects;
    std::vector<std::unique_ptr<LooseUnit>> points;
    CapturePointEffect* effect = nullptr;   // the last point's
    CapturePointLook look;
};

TEST_F(CapturePointTest, MarkersSpreadOverTheSlotsAndTheSecondPlayersPanelIsTurnedAndMirrored) {
    look.markerSize = {100, 100};
    look.markerPadding = 20;
    struct Case {
        int32_t slots;
        std::vector<float> xs;
    };
    for (const Case& c : {Case{3, {180, 0, -180}}, Case{2, {120, -120}}, Case{1, {0}}}) {
        SCOPED_TRACE(c.slots);
        CapturePointEffectVisualizer& v = Point(-5000, c.slots, look);
        ASSERT_EQ(v.occupantMarkers.size(), c.xs.size());
        EXPECT_EQ(v.occupantMarkers[0].get(), v.baseMarker.get());
        for (size_t i = 0; i < c.xs.size(); ++i) {
            EXPECT_NEAR(MarkerX(v.occupantMarkers[i]), c.xs[i], 1e-3f) << i;
            EXPECT_EQ(v.occupantMarkers[i]->transform().parent(), &v.markerRoot->transform());
            EXPECT_FALSE(v.occupantMarkers[i]->iconColor->Enabled());
        }
        const glm::quat before = v.uiTransform->transform().Rotation();
        v.FlipUI();
        for (size_t i = 0; i < c.xs.size(); ++i) EXPECT_NEAR(MarkerX(v.occupantMarkers[i]), -c.xs[i], 1e-3f) << i;
        const glm::vec3 facing = v.uiTransform->transform().Rotation() * glm::vec3(0, 0, 1);
        const glm::vec3 was = before * glm::vec3(0, 0, 1);
        EXPECT_NEAR(glm::dot(facing, was), -1.0f, 1e-4f);
    }
}

TEST_F(CapturePointTest, TheFlagOfTheFieldsSideIsShownTheOtherHidden) {
    struct Case {
        int64_t y;
        size_t shown;
    };
    for (const Case& c : {Case{-3000, 0}, Case{0, 0}, Case{1, 1}, Case{8000, 1}}) {
        SCOPED_TRACE(c.y);
        CapturePointEffectVisualizer& v = Point(c.y);
        EXPECT_EQ(v.flagMesh.get(), v.flagMeshes[c.shown].get());
        EXPECT_TRUE(v.flagMeshes[c.shown]->object().ActiveSelf());
        EXPECT_FALSE(v.flagMeshes[1 - c.shown]->object().ActiveSelf());
    }
}

TEST_F(CapturePointTest, TheHolderColoursTheFlagMarkersAndBarsAndPlaysItsSidesEffect) {
    CapturePointEffectVisualizer& v = Point();
    const auto expectSide = [&](int32_t index) {
        EXPECT_EQ(v.flagMesh->sharedMaterial(), v.flagMaterials[static_cast<size_t>(index)]);
        for (const auto& marker : v.occupantMarkers) EXPECT_EQ(marker->fill->color, v.baseMarker->teamColors[static_cast<size_t>(index)]);
        EXPECT_EQ(v.healthBar->color, v.baseMarker->teamColors[static_cast<size_t>(index)]);
        EXPECT_EQ(v.armorIcon->color, v.baseMarker->teamColors[static_cast<size_t>(index)]);
        const glm::vec4 armor = index == 2 ? v.baseMarker->teamColors[2] : v.armorBarColors[static_cast<size_t>(index)];
        EXPECT_EQ(v.armorBar->color, armor);
    };
    expectSide(2);
    EXPECT_FALSE(v.playOnTick[0]->object().ActiveSelf());
    EXPECT_FALSE(v.playOnTick[1]->object().ActiveSelf());
    // Outside a battle player 0 is red and player 1 blue.
    effect->teamIndex = 1;
    v.TickEffect();
    expectSide(1);
    EXPECT_TRUE(v.playOnTick[1]->object().ActiveSelf());
    EXPECT_TRUE(v.playOnTick[1]->IsPlaying());
    EXPECT_FALSE(v.playOnTick[0]->object().ActiveSelf());
    effect->teamIndex = 0;
    v.TickEffect();
    expectSide(0);
    EXPECT_TRUE(v.playOnTick[0]->object().ActiveSelf());
    EXPECT_FALSE(v.playOnTick[1]->object().ActiveSelf());
    effect->teamIndex = CapturePointEffect::kNoTeam;
    v.TickEffect();
    expectSide(2);
    EXPECT_FALSE(v.playOnTick[0]->object().ActiveSelf());
    // A point with one tick effect only: its colours follow, its particles are left alone.
    v.playOnTick.resize(1);
    v.playOnTick[0]->object().SetActive(true);
    effect->teamIndex = 1;
    v.TickEffect();
    expectSide(1);
    EXPECT_TRUE(v.playOnTick[0]->object().ActiveSelf());
}

TEST_F(CapturePointTest, EveryArmourLevelChangeMovesEveryWallToItsPlace) {
    CapturePointEffectVisualizer& v = Point();
    for (const auto& wall : v.sandbagRoots) EXPECT_FLOAT_EQ(wall->transform().localPosition().y, -v.sandbagsSinkDepth);
    struct Case {
        int64_t armor;
        int32_t level;
        int32_t icon;
        std::vector<bool> raised;
    };
    life.life = 200;
    for (const Case& c : {Case{800, 3, 0, {true, true, true, true}}, Case{600, 2, 1, {true, true, true, false}},
                          Case{550, 2, 1, {true, true, true, false}}, Case{100, 0, 3, {true, false, false, false}},
                          Case{0, -1, 3, {false, false, false, false}}}) {
        SCOPED_TRACE(c.armor);
        life.armor = c.armor;
        const size_t before = eng.engine().LiveRoutineCount();
        eng.Step();
        EXPECT_EQ(v.currentArmorLevel, c.level);
        // A change of level starts a move for each of the four walls, in place or not; the same
        // level starts none.
        const bool changed = c.armor != 550;
        EXPECT_EQ(eng.engine().LiveRoutineCount() - before, changed ? 4u : 0u);
        EXPECT_EQ(WallsRaised(v), c.raised);
        EXPECT_EQ(v.armorIcon->sprite, v.armorIconLevels[static_cast<size_t>(c.icon)]);
        EXPECT_EQ(v.armorBackground->ActiveSelf(), c.armor > 0);
        if (c.armor > 0) {
            EXPECT_FLOAT_EQ(v.armorBar->fillAmount(), static_cast<float>(c.armor) / 1000.0f);
        }
    }
    // Life stronger than armour picks the icon.
    life.life = 900;
    eng.Step();
    EXPECT_EQ(v.armorIcon->sprite, v.armorIconLevels[0]);
    EXPECT_FLOAT_EQ(v.healthBar->fillAmount(), 0.9f);
}

TEST_F(CapturePointTest, AMoveUnderWayStopsWhereItIsAndTheNewOneStartsFromThere) {
    CapturePointEffectVisualizer& v = Point();
    life.armor = 1000;
    eng.Step(3);
    const float mid = v.sandbagRoots[0]->transform().localPosition().y;
    ASSERT_GT(mid, -v.sandbagsSinkDepth);
    ASSERT_LT(mid, 0.0f);
    life.armor = 0;
    eng.Step();
    // Turned back: from where it stood, down again.
    EXPECT_LE(v.sandbagRoots[0]->transform().localPosition().y, mid);
    EXPECT_GT(v.sandbagRoots[0]->transform().localPosition().y, -v.sandbagsSinkDepth);
    EXPECT_EQ(WallsRaised(v), (std::vector<bool>{false, false, false, false}));
}

TEST_F(CapturePointTest, OccupantsShowTheirIconAndHealthAndAnUnknownUnitOnlyItsHealth) {
    CapturePointEffectVisualizer& v = Point();
    CapturePointTestLife sniperLife, otherLife;
    sniperLife.life = 400;
    otherLife.life = 750;
    LooseUnit sniper(0), other(0);
    sniper.unit.unitStatsModifier->unitStats->unitId = 36;
    sniper.unit.unitLife = &sniperLife;
    other.unit.unitStatsModifier->unitStats->unitId = 49;
    other.unit.unitLife = &otherLife;
    effect->occupants = {&sniper.unit, nullptr, &other.unit};
    eng.Step();
    const auto& m = v.occupantMarkers;
    EXPECT_TRUE(m[0]->iconColor->Enabled());
    EXPECT_TRUE(m[0]->iconBlack->Enabled());
    EXPECT_EQ(m[0]->iconColor->sprite, m[0]->occupantIcons[0]);
    EXPECT_FLOAT_EQ(m[0]->fill->fillAmount(), 0.4f);
    EXPECT_FALSE(m[1]->iconColor->Enabled());
    EXPECT_FLOAT_EQ(m[1]->fill->fillAmount(), 0.0f);
    EXPECT_FALSE(m[2]->iconColor->Enabled());
    EXPECT_FALSE(m[2]->iconBlack->Enabled());
    EXPECT_FLOAT_EQ(m[2]->fill->fillAmount(), 0.75f);
    // Every listed unit id has its own icon slot.
    struct Icon {
        int32_t unitId;
        int32_t index;
    };
    for (const Icon& i : {Icon{36, 0}, Icon{50, 1}, Icon{59, 2}, Icon{83, 3}, Icon{73, 4}, Icon{49, -1}, Icon{-1, -1}})
        EXPECT_EQ(CapturePointOccupantMarker::IconIndexOf(i.unitId), i.index) << i.unitId;
    // A colour index outside the three changes nothing.
    const glm::vec4 before = m[0]->fill->color;
    m[0]->SetColor(3);
    m[0]->SetColor(-1);
    EXPECT_EQ(m[0]->fill->color, before);
}

TEST_F(CapturePointTest, TheClassWideSwitchIsFollowedTheNextFrameAndOutlivesThePanel) {
    CapturePointEffectVisualizer& v = Point();
    effect->teamIndex = 1;
    v.TickEffect();
    eng.Step();
    Platform::GameObject& markers = *v.markerRoot;
    Platform::GameObject& barFrame = v.healthBar->transform().parent()->object();
    CapturePointEffectVisualizer::SetVisualizersDisabled(eng.engine(), true);
    EXPECT_TRUE(markers.ActiveSelf());   // not before the next frame
    eng.Step();
    EXPECT_TRUE(v.visualizersDisabled);
    EXPECT_FALSE(markers.ActiveSelf());
    EXPECT_FALSE(barFrame.ActiveSelf());
    EXPECT_FLOAT_EQ(v.healthBar->fillAmount(), 0.0f);
    EXPECT_EQ(v.healthBar->color, Platform::Colors::Clear);
    EXPECT_EQ(v.armorIcon->color, Platform::Colors::Clear);
    EXPECT_EQ(v.occupantMarkers[0]->fill->color, Platform::Colors::Clear);
    // Disabled, the panel no longer follows the point's health.
    life.life = 500;
    eng.Step();
    EXPECT_FLOAT_EQ(v.healthBar->fillAmount(), 0.0f);
    CapturePointEffectVisualizer::SetVisualizersDisabled(eng.engine(), false);
    eng.Step();
    EXPECT_TRUE(markers.ActiveSelf());
    EXPECT_TRUE(barFrame.ActiveSelf());
    EXPECT_EQ(v.armorIcon->color, Platform::Colors::White);
    EXPECT_FLOAT_EQ(v.healthBar->fillAmount(), 0.5f);
    // The bar's colour comes back with the next change of holder.
    EXPECT_EQ(v.healthBar->color, Platform::Colors::Clear);
    v.TickEffect();
    EXPECT_EQ(v.healthBar->color, v.baseMarker->teamColors[1]);
    // The switch is the engine's: a panel made while it is set hides at its first frame.
    CapturePointEffectVisualizer::SetVisualizersDisabled(eng.engine(), true);
    CapturePointEffectVisualizer& later = Point();
    eng.Step();
    EXPECT_FALSE(later.markerRoot->ActiveSelf());
}

TEST_F(CapturePointTest, AnOccupantsOwnBarIsHiddenWhileItSitsInAPoint) {
    LooseUnit infantry(0);
    CapturePointUnitEffect state;
    infantry.unit.AddIntrinsicEffect(state);
    UnitVisualizer& visual = *eng.engine().Instantiate(UnitVisualizerTemplate(5)).Find<UnitVisualizer>();
    infantry.unit.Alive = true;
    visual.Init(infantry.unit);
    infantry.unit.unitVisualizer = &visual;
    auto& occupant = *eng.engine()
                          .Instantiate(CapturePointUnitEffectVisualizerTemplate())
                          .Find<CapturePointUnitEffectVisualizer>();
    occupant.Init(infantry.unit);
    ASSERT_EQ(occupant.unitVis.get(), &visual);
    ASSERT_EQ(occupant.capPointUnitEffect, &state);
    for (bool sitting : {true, false, true}) {
        state.occupyingPoint = sitting;
        eng.Step();
        EXPECT_EQ(visual.hideHealthBar, sitting);
    }
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
