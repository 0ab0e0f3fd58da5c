/*
 * Gathers the health bars registered during a frame into one list shared through the engine, and
 * draws that list after a camera has rendered. AddHealthBar fills the list; OnAfterRender draws
 * the plates and fills first, then the pulsing repair icons, then the hero stars. Drawing doesn't
 * empty the list: it lasts until the first registration of a later frame, so more than one camera
 * can draw it. The materials live in the same shared state and are made by whichever component
 * starts first.
 */
#include "visuals/health/camera_health_bars.h"

#include <glm/common.hpp>

#include <cmath>
#include <optional>
#include <string>

#include "app/game_master.h"
#include "battle/units/effects/life_effects.h"
#include "battle/units/kits/war_hero.h"
#include "battle/units/unit.h"
#include "platform/assets/assets.h"
#include "platform/render/camera.h"
#include "platform/render/render_world.h"
#include "platform/ui/ui_system.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game::Visuals {

namespace {

// The icon textures: the sprite manager's, or (without one in the scene) the placeholder art's
// icons of the same names.
Platform::TexturePtr IconTexture(Platform::Engine& engine, bool repair) {
    std::string name = repair ? "icons/repairIcon" : "icons/starIcon";
    if (const SpriteManager* sprites = SpriteManager::instance(engine)) name = repair ? sprites->repairIcon : sprites->starIcon;
    return Platform::PlaceholderAssets::Of(engine).Load(name);
}

Platform::MaterialPtr IconMaterial(Platform::Engine& engine, bool repair) {
    auto m = std::make_shared<Platform::Material>("Custom/Unlit-Alpha-NoFog");
    m->name = repair ? "repairIconMaterial" : "starIconMaterial";
    m->SetMainTexture(IconTexture(engine, repair));
    return m;
}

// The application controller's setting, when there is a controller.
std::optional<bool> Hidden(Platform::Engine& engine) {
    // The shared setting takes precedence over the game master, and SetHidden follows the same
    // order, so a toggle writes to the place it was read from. An empty result means there is
    // nowhere to store the choice: the key then does nothing and the bars are drawn.
    if (const IHealthBarsSetting* setting = CameraHealthBars::shared(engine).setting) return setting->HideHealthBars();
    if (const GameMaster* master = GameMaster::instance(engine)) return master->hideHealthBars;
    return std::nullopt;
}

void SetHidden(Platform::Engine& engine, bool hide) {
    if (IHealthBarsSetting* setting = CameraHealthBars::shared(engine).setting) setting->SetHideHealthBars(hide);
    else if (GameMaster* master = GameMaster::instance(engine)) master->hideHealthBars = hide;
}

}  // namespace

void CameraHealthBars::AddHealthBar(Platform::Engine& engine, glm::vec3 p, float health, int side, HealthBarType type,
                                    float armor, const Unit* unit, bool altColor) {
    // This return comes before the frame check, so a bar of type None leaves an older list
    // standing. A bar without health returns after it and so still clears the older list.
    if (type == HealthBarType::None) return;
    Shared& s = shared(engine);
    const int64_t frame = engine.time().FrameCount();
    // The first registration of a new frame restarts the list. Only the count goes back to zero;
    // the slots are kept and overwritten.
    if (frame != s.lastFrameRateCount) {
        s.lastFrameRateCount = frame;
        s.healthBarCount = 0;
    }
    // Written as a negation so that a NaN health is rejected too.
    if (!(health > 0)) return;
    // Relies on a free slot at the count, which the growth below restores after each write: with 4
    // slots, the fourth bar makes the count 4 and the list grows to 8. The list must therefore
    // never start out empty, as doubling zero adds nothing.
    s.healthBars[static_cast<size_t>(s.healthBarCount)] = HealthBar{p, health, side, type, armor, unit, altColor};
    ++s.healthBarCount;
    if (static_cast<size_t>(s.healthBarCount) == s.healthBars.size()) s.healthBars.resize(s.healthBars.size() * 2);
}

Platform::Camera* CameraHealthBars::cam() const { return cam_.get(); }

// In the result x and y are the bar's width and height as fractions of the screen, and z is the
// border's thickness as a fraction of its height.
glm::vec3 CameraHealthBars::SizeOf(HealthBarType type) const noexcept {
    switch (type) {
        case HealthBarType::Ulmog: return hbSizeUlmog;
        case HealthBarType::Tower: return hbSizeTower;
        case HealthBarType::Castle: return hbSizeCastle;
        default: return hbSizeWarrior;
    }
}

void CameraHealthBars::OnStart() {
    if (auto* camera = object().Find<Platform::Camera>()) cam_ = *camera;
    engine().log().Info("Setting up for: " + (cam_ ? cam_->object().name() : std::string()));
    Shared& s = shared(engine());
    if (!s.lineMaterial) {
        s.lineMaterial = std::make_shared<Platform::Material>("Hidden/Internal-Colored");
        s.lineMaterial->name = "lineMaterial";
        s.lineMaterial->SetFloat("_Cull", 0);     // no face culling
        s.lineMaterial->SetFloat("_ZWrite", 0);   // no depth writes
    }
    if (!s.repairIconMaterial) s.repairIconMaterial = IconMaterial(engine(), true);
    if (!s.starIconMaterial) s.starIconMaterial = IconMaterial(engine(), false);
}

void CameraHealthBars::OnFrame() {
    const Platform::Input& input = Platform::UiSystem::Of(engine()).input();
    if (input.GetKeyDown(Platform::KeyCode::B))
        if (const std::optional<bool> hidden = Hidden(engine())) SetHidden(engine(), !*hidden);
    if (input.GetKeyDown(Platform::KeyCode::I)) shared(engine()).showDebugStats = !shared(engine()).showDebugStats;
}

void CameraHealthBars::OnAfterRender() {
    if (!cam_ || !cam_->IsActiveAndEnabled()) return;   // a camera that does not render draws nothing after it
    if (Hidden(engine()).value_or(false)) return;
    const Shared& s = shared(engine());
    if (s.healthBarCount == 0) return;
    Platform::RenderWorld& world = Platform::RenderWorld::Of(engine());
    // The previous drawing camera is put back at the end, so whatever draws next isn't left with
    // this one. An early return added in between would have to restore it as well.
    const Platform::Camera* before = world.DrawingCamera();
    world.SetDrawingCamera(cam_.get());
    // Needs no check of the list's age, since it reads only values copied at registration and
    // never the unit.
    DrawBars(*cam_, s);
    // The units of an older frame's list may be gone: their icons wait for a new registration.
    const bool unitsCurrent = s.lastFrameRateCount == engine().time().FrameCount();
    DrawRepairIcons(*cam_, s, unitsCurrent);
    DrawStars(*cam_, s, unitsCurrent);
    world.SetDrawingCamera(before);
}

void CameraHealthBars::DrawBars(const Platform::Camera& camera, const Shared& s) {
    Platform::ImmediateDraw& gl = Platform::RenderWorld::Of(engine()).draw();
    gl.PushMatrix();
    gl.SetMaterial(s.lineMaterial.get());
    gl.LoadOrtho();
    gl.Begin(Platform::DrawCommand::Kind::Triangles);
    const float W = camera.PixelWidth(), H = camera.PixelHeight();
    // Scales the border's horizontal thickness so that it has as many pixels as the vertical one.
    // At 1920 by 1080 a border of 0.002 is 2.16 pixels high, and 0.002 * 0.5625 * 1920 is also
    // 2.16 pixels wide.
    const float aspect = H / W;
    const auto rect = [&gl](float left, float right, float bottom, float top, glm::vec4 color) {
        gl.Color(color);
        gl.Vertex({left, bottom, 0});
        gl.Vertex({right, bottom, 0});
        gl.Vertex({left, top, 0});
        gl.Vertex({right, bottom, 0});
        gl.Vertex({right, top, 0});
        gl.Vertex({left, top, 0});
    };
    for (int i = 0; i < s.healthBarCount; ++i) {
        const HealthBar& bar = s.healthBars[static_cast<size_t>(i)];
        const glm::vec3 sp = camera.WorldToScreenPoint(bar.pt);
        // Turns pixels into the 0 to 1 coordinates that LoadOrtho sets up, shifted by half a
        // pixel.
        const glm::vec2 v{sp.x / W + 0.5f / W, sp.y / H + 0.5f / H};
        const glm::vec3 size = SizeOf(bar.type);
        const float hx = size.x / 2, hy = size.y / 2, b = size.z;
        const bool armored = bar.armor > 0;
        // The plate goes first so that the fill and the armour strip land on top of it. What they
        // leave uncovered shows as the border and as the lost health. An armoured bar's plate is
        // taller by the height of the strip.
        rect(v.x - hx - b * aspect, v.x + hx + b * aspect, v.y - hy - b, v.y + hy + b + (armored ? armorScale * size.y : 0.0f),
             colorPlate);
        const glm::vec4 fill = bar.altColor ? (bar.side == 0 ? color4 : color5) : (bar.side == 0 ? color0 : color1);
        // Health is a fraction of the full width, growing from the left edge: a width of 0.04 at
        // health 0.25 gives a fill 0.01 wide. Nothing clamps it here, so callers pass at most 1 to
        // stay within the plate.
        rect(v.x - hx, (v.x - hx) + bar.health * size.x, v.y - hy, v.y + hy, fill);
        if (armored)
            rect(v.x - hx, (v.x - hx) + bar.armor * size.x, v.y + hy, v.y + hy + armorScale * size.y,
                 bar.side == 0 ? color2 : color3);
    }
    gl.End();
    gl.PopMatrix();
}

void CameraHealthBars::DrawRepairIcons(const Platform::Camera& camera, const Shared& s, bool unitsCurrent) {
    if (!unitsCurrent) return;
    Platform::ImmediateDraw& gl = Platform::RenderWorld::Of(engine()).draw();
    // Maps the sine from -1..1 to 0..1, which gives a pulse about every 0.79 seconds. The weight
    // moves only the alpha, between the colour's own and 0.25, and all icons of a frame share it.
    const float w = (std::sin(8.0f * static_cast<float>(engine().time().Now())) + 1) / 2;
    const auto pulse = [w](glm::vec4 c) { return glm::mix(c, glm::vec4(c.r, c.g, c.b, 0.25f), w); };
    const glm::vec4 pulse0 = pulse(color0), pulse1 = pulse(color1);
    const float W = camera.PixelWidth();
    gl.PushMatrix();
    gl.SetMaterial(s.repairIconMaterial.get());
    gl.LoadPixelMatrix();
    const Platform::TexturePtr icon = s.repairIconMaterial ? s.repairIconMaterial->mainTexture() : nullptr;
    for (int i = 0; i < s.healthBarCount; ++i) {
        const HealthBar& bar = s.healthBars[static_cast<size_t>(i)];
        if (!(bar.health < 1) || !bar.unit || (bar.type != HealthBarType::Tower && bar.type != HealthBarType::Castle)) continue;
        const auto* regenerate = bar.unit->GetUnitEffect<RegenerateAfterDelayEffect>();
        // The icon appears only once the effect's current delay has passed its full regenerate
        // delay, so a damaged building that is still waiting shows none.
        if (!regenerate || !(regenerate->currentDelay > regenerate->regenerateDelayDuration)) continue;
        const glm::vec3 sp = camera.WorldToScreenPoint(bar.pt);
        const bool tower = bar.type == HealthBarType::Tower;
        const float bw = tower ? hbSizeTower.x : hbSizeCastle.x;
        const float size = 2 * W * (tower ? repairIconSizeTower : repairIconSizeCastle);
        // The icon's right edge touches the left end of the bar's fill. The negative height draws
        // it downwards from half its size above the bar's point, which centres it on the bar.
        gl.DrawTexture({sp.x - (bw / 2) * W - size, sp.y + size / 2, size, -size}, icon, bar.side == 0 ? pulse0 : pulse1);
    }
    gl.PopMatrix();
}

void CameraHealthBars::DrawStars(const Platform::Camera& camera, const Shared& s, bool unitsCurrent) {
    if (!unitsCurrent) return;
    Platform::ImmediateDraw& gl = Platform::RenderWorld::Of(engine()).draw();
    const float W = camera.PixelWidth();
    gl.PushMatrix();
    gl.SetMaterial(s.starIconMaterial.get());
    gl.LoadPixelMatrix();
    const Platform::TexturePtr star = s.starIconMaterial ? s.starIconMaterial->mainTexture() : nullptr;
    for (int i = 0; i < s.healthBarCount; ++i) {
        const HealthBar& bar = s.healthBars[static_cast<size_t>(i)];
        if (bar.type != HealthBarType::Ulmog || !bar.unit) continue;
        // The cast gives null for any other kind of attack and for a unit without one, so those
        // bars get no stars.
        const auto* hero = dynamic_cast<const WarHeroAttack*>(bar.unit->unitAttack);
        if (!hero || hero->currentStarCount() < 1) continue;
        const int n = hero->currentStarCount();
        const glm::vec3 sp = camera.WorldToScreenPoint(bar.pt);
        const float size = starIconSize * W * 1.5f;
        // The distance between the centres of the first and last star. Three stars of size 20 give
        // 40, and the offsets below come out as 20, 0 and -20, so the row is centred and drawn
        // from right to left. A single star is handled apart, since n - 1 would divide by zero.
        const float spread = size * static_cast<float>(n - 1);
        for (int k = 0; k < n; ++k) {
            const float offset =
                n < 2 ? 0.0f : (spread * (1 - static_cast<float>(k) / static_cast<float>(n - 1))) - spread / 2;
            // The stars' lower edge lies hbSizeUlmog.y times the screen width above the bar's
            // point. Using the width rather than the height lifts them clear of the bar on a wide
            // screen: for 0.01 at 1920 by 1080 that is 19.2 pixels, while the fill's top is at
            // 5.4.
            gl.DrawTexture({sp.x + offset - size / 2, sp.y + size + hbSizeUlmog.y * W, size, -size}, star,
                           bar.side == 0 ? color0 : color1);
        }
    }
    gl.PopMatrix();
}

}  // namespace Quarrystone::Drovn::Game::Visuals
