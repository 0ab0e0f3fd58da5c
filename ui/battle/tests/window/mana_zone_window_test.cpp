// The battle display's mana bar and placement visuals in a real SDL2 window, in a trainer battle:
// the crystals and count read back against the mana, a staged zone card's own band drawn blue and
// the enemy band red, the drag reticle under a mouse drag through SDL's event queue, and the red
// frame of a castle hit.

#include <gtest/gtest.h>

#include <algorithm>
#include "ui/battle/card_reticles.h"
#include "ui/battle/card_ui.h"
#include "ui/battle/hand_cards.h"
#include "ui/battle/mana_display.h"
#include "ui/battle/placement_zone.h"
#include "ui/battle/tests/window/support/trainer_battle_window.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

namespace SDD = SharedDataDefinitions;
using Platform::Testing::Rgb;

class ManaZoneWindowTest : public TrainerBattleWindowTest {
protected:
    ManaZoneWindowTest() : TrainerBattleWindowTest(11, "Drovn mana and zone") {}

    // Whether some pixel within `reach` of (x, y) passes the test.
    template <class Test>
    bool Near(const Platform::Texture& shot, glm::ivec2 at, int reach, Test&& test) {
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx) {
                const int x = at.x + dx, y = at.y + dy;
                if (x < 0 || y < 0 || x >= W || y >= H) continue;
                if (test(Platform::Testing::PixelAt(shot, x, y))) return true;
            }
        return false;
    }
};

TEST_F(ManaZoneWindowTest, TheCrystalsAndTheCountShowTheMana) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StepUntil([&] { return Mana() >= 3.2f && Mana() < 8.0f; }, 3000));
    window->Step(1, 0.05f);
    const int shown = static_cast<int>(std::floor(Mana()));
    const Platform::Texture shot = window->Screenshot();
    EXPECT_EQ(hud->mana->currentManaText->text(), std::to_string(shown));
    // A full crystal is white over its lit frame; an empty one shows the bar's dark back.
    for (int i = 0; i < 10; ++i) {
        const glm::ivec2 at = Centre(*hud->mana->manaCrystalFill[static_cast<size_t>(i)]->rectTransform());
        const Rgb pixel = Platform::Testing::PixelAt(shot, at.x, at.y);
        if (i < shown) {
            EXPECT_GT(pixel.r, 200) << "crystal " << i + 1 << ' ' << pixel;
            EXPECT_GT(pixel.g, 200) << "crystal " << i + 1 << ' ' << pixel;
        } else if (i > shown) {
            EXPECT_LT(pixel.r, 60) << "crystal " << i + 1 << ' ' << pixel;
            EXPECT_LT(pixel.g, 60) << "crystal " << i + 1 << ' ' << pixel;
        }
        // The lit frame shows around the crystals below the count only.
        const glm::ivec2 frame = Centre(Platform::RectOf(*hud->mana->filledManaSlots[static_cast<size_t>(i)]));
        const Rgb edge = Platform::Testing::PixelAt(shot, frame.x, frame.y + 13);   // above the crystal, inside the frame
        if (i < shown) { EXPECT_GT(edge.b, edge.g + 60) << "frame " << i + 1 << ' ' << edge; }
        else EXPECT_LT(edge.b, 60) << "frame " << i + 1 << ' ' << edge;
    }
}

TEST_F(ManaZoneWindowTest, AStagedZoneCardDrawsTheOwnBandBlueAndTheEnemyBandRed) {
    ASSERT_TRUE(Start());
    CardUI& card = *hud->hand->cardDisplays[0];
    context()->ruleset->GetCardRule(card.cardId)->Bounds = SDD::CardBounds::GroundLimited;
    const glm::ivec2 own = ScreenOf({0.0f, 0.5f, -52.0f});
    const glm::ivec2 enemy = ScreenOf({0.0f, 0.5f, -30.0f});
    const Rgb ownBefore = Platform::Testing::PixelAt(window->Screenshot(), own.x, own.y);
    hud->hand->DisplayCard(0);
    window->Step(2, 0.05f);
    const Platform::Texture shot = window->Screenshot();
    const Rgb ownPixel = Platform::Testing::PixelAt(shot, own.x, own.y);
    const Rgb enemyPixel = Platform::Testing::PixelAt(shot, enemy.x, enemy.y);
    EXPECT_GT(ownPixel.b, ownPixel.r + 40) << ownPixel;
    EXPECT_GT(ownPixel.b, ownBefore.b + 40) << ownPixel << " before " << ownBefore;
    EXPECT_GT(enemyPixel.r, enemyPixel.b + 40) << enemyPixel;
    hud->hand->CancelActivationUI();
    window->Step(2, 0.05f);
    const Rgb ownAfter = Platform::Testing::PixelAt(window->Screenshot(), own.x, own.y);
    EXPECT_LT(ownAfter.b, ownPixel.b - 40) << ownAfter;
}

TEST_F(ManaZoneWindowTest, AMouseDragShowsTheReticleAboveThePointer) {
    ASSERT_TRUE(Start());
    CardUI& card = *hud->hand->cardDisplays[1];
    ASSERT_TRUE(StepUntil([&] { return Mana() > static_cast<float>(card.GetManaCost()) + 0.5f; }, 3000));
    const glm::ivec2 from = Centre(*card.uiTrans);
    const glm::vec3 spot{2.0f, 0.0f, -55.0f};
    const glm::ivec2 drop = ScreenOf(spot);
    const glm::ivec2 to{drop.x, drop.y - static_cast<int>(CardUI::DragRaise)};
    PushMouseMove(from.x, from.y);
    window->Step(1, 0.05f);
    PushMouse(true, from.x, from.y);
    window->Step(1, 0.05f);
    for (int i = 1; i <= 8; ++i) {
        PushMouseMove(from.x + (to.x - from.x) * i / 8, from.y + (to.y - from.y) * i / 8);
        window->Step(1, 0.05f);
    }
    window->Step(1, 0.05f);
    ASSERT_TRUE(hud->placement->dragReticle);
    const glm::vec3 at = hud->placement->dragReticle->transform().Position();
    EXPECT_NEAR(at.x, spot.x, 1.0f);
    EXPECT_NEAR(at.z, spot.z, 1.0f);
    // The ring (blue: the card is affordable) is drawn around the raised point, not the pointer.
    const float radius = hud->placement->dragReticle->transform().localScale().x;
    const glm::ivec2 ring = ScreenOf({at.x + radius, 0.5f, at.z});
    const Platform::Texture shot = window->Screenshot();
    EXPECT_TRUE(Near(shot, ring, 3, [](Rgb p) { return p.b > 180 && p.b > p.r + 80; }))
        << Platform::Testing::PixelAt(shot, ring.x, ring.y);
    PushMouse(false, to.x, to.y);
    window->Step(2, 0.05f);
    EXPECT_FALSE(hud->placement->dragReticle);
}

TEST_F(ManaZoneWindowTest, ACastleHitTintsTheScreensFrameRed) {
    ASSERT_TRUE(Start());
    const glm::ivec2 corner{W - 20, H / 2};
    const Rgb before = Platform::Testing::PixelAt(window->Screenshot(), corner.x, corner.y);
    ReportCastleDamaged(engine(), 0);
    window->Step(4, 0.05f);   // 0.2 s: at the flash's peak
    const Rgb hit = Platform::Testing::PixelAt(window->Screenshot(), corner.x, corner.y);
    EXPECT_GT(hit.r, before.r + 60) << hit << " before " << before;
    window->Step(10, 0.05f);
    const Rgb after = Platform::Testing::PixelAt(window->Screenshot(), corner.x, corner.y);
    EXPECT_LT(after.r, before.r + 10) << after;
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
