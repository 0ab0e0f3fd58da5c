#pragma once
// The health bars of every unit and building, drawn as flat screen quads after the battle camera
// has rendered, with the pulsing repair icon of a regenerating tower or castle and the row of
// stars above a heavy unit. Visualizers own no bar: each registers its bar anew every rendered
// frame (AddHealthBar), and every camera carrying the component draws the one class-wide list.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/render/material.h"

namespace Quarrystone::Platform {
class Camera;
}

namespace Quarrystone::Drovn::Game {
class Unit;
}

namespace Quarrystone::Drovn::Game::Visuals {

enum class HealthBarType { Warrior = 0, Ulmog = 1, Tower = 2, Castle = 3, None = 4 };

// One registered bar.
struct HealthBar {
    glm::vec3 pt{0.0f};   // the world point the bar is centred on
    float health = 0;     // remaining fraction, 0..1
    int side = 0;         // team side: 0 the first colour of each pair, any other the second
    HealthBarType type = HealthBarType::Warrior;
    float armor = 0;      // remaining fraction; 0 or less: no armour bar
    // The simulated unit, for the icons (may be null). Read only in the frame it was registered
    // in, while the simulation keeps it.
    const Unit* unit = nullptr;
    bool altColor = false;
};

// The controller's hideHealthBars as the bars read and flip it.
class IHealthBarsSetting {
public:
    virtual ~IHealthBarsSetting() = default;
    virtual bool HideHealthBars() const = 0;
    virtual void SetHideHealthBars(bool hide) = 0;
};

class CameraHealthBars final : public Platform::Component {
public:
    static constexpr size_t InitialCapacity = 400;

    // The class-wide state: the bars of the most recent frame anything was registered in, and
    // the materials made once.
    struct Shared {
        std::vector<HealthBar> healthBars = std::vector<HealthBar>(InitialCapacity);
        int healthBarCount = 0;
        int64_t lastFrameRateCount = -1;
        Platform::MaterialPtr lineMaterial, repairIconMaterial, starIconMaterial;
        bool showDebugStats = false;
        // Where hideHealthBars lives; null: the application controller's (none without one).
        IHealthBarsSetting* setting = nullptr;
    };
    static Shared& shared(Platform::Engine& engine) { return engine.Statics<Shared>(); }

    // Registers a bar for the current rendered frame: a None type starts nothing; the frame's
    // first registration empties the list; health 0 or below is not listed.
    static void AddHealthBar(Platform::Engine& engine, glm::vec3 p, float health, int side, HealthBarType type, float armor,
                             const Unit* unit, bool altColor);

    // ----- scene data (construction defaults are placeholders) -----
    glm::vec3 hbSizeWarrior{0.01f, 0.001f, 0.0001f}, hbSizeUlmog{0.01f, 0.001f, 0.0001f},
        hbSizeTower{0.01f, 0.001f, 0.0001f}, hbSizeCastle{0.01f, 0.001f, 0.0001f};
    float armorScale = 1;
    float repairIconSizeTower = 0.01f, repairIconSizeCastle = 0.02f;
    float starIconSize = 0.01f;
    glm::vec4 colorPlate{0, 0, 0, 1};
    glm::vec4 color0{0, 1, 1, 1}, color1{1, 0, 0, 1};
    glm::vec4 color2{0, 1, 0, 1}, color3{0, 1, 0, 1};
    glm::vec4 color4{0, 1, 0, 1}, color5{0, 1, 0, 1};

    Platform::Camera* cam() const;
    glm::vec3 SizeOf(HealthBarType type) const noexcept;

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnAfterRender() override;

private:
    void DrawBars(const Platform::Camera& camera, const Shared& s);
    void DrawRepairIcons(const Platform::Camera& camera, const Shared& s, bool unitsCurrent);
    void DrawStars(const Platform::Camera& camera, const Shared& s, bool unitsCurrent);

    Platform::Ref<Platform::Camera> cam_;
};

}  // namespace Quarrystone::Drovn::Game::Visuals
