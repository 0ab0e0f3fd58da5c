// Health bars and the battlefield's wear in the SDL2 window: a unit's bar drawn after the battle
// camera renders, read back at chosen pixels (plate, fill, armour), hidden from the next frame by
// key B through SDL's event queue; and a crater decal drawn on the ground.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/backends/sdl2/tests/support/window_fixture.h"
#include "platform/render/camera.h"
#include "visuals/battle_visuals.h"
#include "visuals/destruction/destruction_manager.h"
#include "visuals/health/camera_health_bars.h"
#include "visuals/tests/support/camera_scene.h"

namespace Quarrystone::Drovn::Game::Visuals {
namespace {

using Platform::Testing::Near;
using Platform::Testing::PixelAt;
using Platform::Testing::Rgb;

constexpr int BattleScene = 1;
constexpr Rgb Ground{84, 107, 56};
constexpr Rgb Plate{0, 0, 0};
constexpr Rgb Fill{255, 0, 0};
constexpr Rgb Armour{255, 255, 255};
constexpr Rgb Crater{64, 38, 26};

class Registrant final : public Platform::Component {
public:
    HealthBar bar;

protected:
    void OnFrame() override {
        CameraHealthBars::AddHealthBar(engine(), bar.pt, bar.health, bar.side, bar.type, bar.armor, bar.unit, bar.altColor);
    }
};

class Setting final : public IHealthBarsSetting {
public:
    bool HideHealthBars() const override { return hidden; }
    void SetHideHealthBars(bool hide) override { hidden = hide; }
    bool hidden = false;
};

class WearWindow : public Platform::Testing::WindowTest {
protected:
    WearWindow() {
        CameraRigLook look;
        // A bar a quarter of the screen wide and 24 pixels high, its border 6 pixels high.
        look.healthBarWarrior = {0.25f, 0.1f, 0.025f};
        look.healthBarSide0 = {1, 0, 0, 1};
        window->scenes().Register(BattleScene, "Battle", [this, look](Platform::Scene& scene) {
            cameras.Build(scene, look);
            AddBattlefieldGround(scene.CreateRoot("Battlefield"));
            registrant = scene.CreateRoot("Unit").Add<Registrant>();
            Platform::GameObject& wear = scene.CreateRoot("DestructionManager");
            manager = wear.Add<DestructionManager>();
            for (const char* name : {"ScorchMarks", "Craters"}) {
                Platform::GameObject& pool = wear.AddChild(name);
                auto& ps = pool.Add<Platform::ParticleSystem>();
                ps.playOnAwake = false;
                ps.emissionEnabled = false;
                ps.renderMode = Platform::ParticleSystem::RenderMode::HorizontalBillboard;
                ps.startColor = {0.25f, 0.15f, 0.1f, 1};
                ps.SetMaxParticles(16);
                manager->decalPools.emplace_back(pool.Add<DecalPool>());
            }
        });
        window->scenes().Load(BattleScene, Platform::LoadMode::Single);
        window->Step(2);
        cameras.Bind(0);
        CameraHealthBars::shared(window->engine()).setting = &setting;
        window->Step(1);
        CameraHealthBars* bars = cameras.camera(0).object().Find<CameraHealthBars>();
        bars->color2 = {1, 1, 1, 1};
    }
    glm::vec2 Screen(glm::vec3 world) {
        const glm::vec3 s = cameras.camera(0).WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    Rgb Shot(const Platform::Texture& shot, glm::vec2 p) {
        return PixelAt(shot, static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
    }

    Testing::CameraScene cameras;
    Platform::Ref<Registrant> registrant;
    Platform::Ref<DestructionManager> manager;
    Setting setting;
};

TEST_F(WearWindow, AUnitsBarIsDrawnPlateFillAndArmourAndKeyBHidesIt) {
    const glm::vec3 at{0, 0, -10};
    registrant->bar = {at, 0.5f, 0, HealthBarType::Warrior, 0.5f, nullptr, false};
    window->Step(1);
    const Platform::Texture shot = window->Screenshot();
    const glm::vec2 c = Screen(at) + 0.5f;   // the bar's centre; it is 80 × 24, its border 6 × 4.5
    ASSERT_TRUE(c.x > 60 && c.x < Width - 60 && c.y > 40 && c.y < Height - 60) << c.x << ", " << c.y;
    EXPECT_TRUE(Near(Shot(shot, c + glm::vec2(-30, 0)), Fill)) << Shot(shot, c + glm::vec2(-30, 0));
    EXPECT_TRUE(Near(Shot(shot, c + glm::vec2(-5, -8)), Fill)) << Shot(shot, c + glm::vec2(-5, -8));
    // The missing half shows the plate, as does the border below the fill.
    EXPECT_TRUE(Near(Shot(shot, c + glm::vec2(20, 0)), Plate)) << Shot(shot, c + glm::vec2(20, 0));
    EXPECT_TRUE(Near(Shot(shot, c + glm::vec2(-30, -15)), Plate)) << Shot(shot, c + glm::vec2(-30, -15));
    // The armour sits on the fill, half the bar long; the plate is raised behind it.
    EXPECT_TRUE(Near(Shot(shot, c + glm::vec2(-30, 24)), Armour)) << Shot(shot, c + glm::vec2(-30, 24));
    EXPECT_TRUE(Near(Shot(shot, c + glm::vec2(20, 24)), Plate)) << Shot(shot, c + glm::vec2(20, 24));
    // Outside the plate the ground.
    EXPECT_TRUE(Near(Shot(shot, c + glm::vec2(-50, 0)), Ground)) << Shot(shot, c + glm::vec2(-50, 0));
    EXPECT_TRUE(Near(Shot(shot, c + glm::vec2(-30, 45)), Ground)) << Shot(shot, c + glm::vec2(-30, 45));

    screen.PressKey(Platform::KeyCode::B);
    EXPECT_TRUE(setting.hidden);
    const Platform::Texture hidden = window->Screenshot();
    EXPECT_TRUE(Near(Shot(hidden, c + glm::vec2(-30, 0)), Ground)) << Shot(hidden, c + glm::vec2(-30, 0));
    EXPECT_TRUE(Near(Shot(hidden, c + glm::vec2(20, 0)), Ground)) << Shot(hidden, c + glm::vec2(20, 0));
    screen.PressKey(Platform::KeyCode::B);
    EXPECT_FALSE(setting.hidden);
    EXPECT_TRUE(Near(Shot(window->Screenshot(), c + glm::vec2(-30, 0)), Fill));
}

TEST_F(WearWindow, ACraterIsDrawnOnTheGroundWhereItWasMade) {
    const glm::vec3 at{3, 0, -12};
    manager->SpawnDecal(DecalType::Crater, at, 3.0f);
    window->Step(1);
    const Platform::Texture shot = window->Screenshot();
    const glm::vec2 c = Screen({at.x, 0.25f, at.z});
    EXPECT_TRUE(Near(Shot(shot, c), Crater)) << Shot(shot, c);
    // Within a metre of its centre whatever its turn; three metres off the ground shows.
    EXPECT_TRUE(Near(Shot(shot, Screen({at.x + 1, 0.25f, at.z})), Crater));
    EXPECT_TRUE(Near(Shot(shot, Screen({at.x, 0.25f, at.z - 1})), Crater));
    EXPECT_TRUE(Near(Shot(shot, Screen({at.x + 3, 0, at.z})), Ground)) << Shot(shot, Screen({at.x + 3, 0, at.z}));
    EXPECT_TRUE(Near(Shot(shot, Screen({at.x - 3, 0, at.z})), Ground));
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Visuals
