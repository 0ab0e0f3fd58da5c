#include "ui/battle/building_state_ui.h"

#include <string>

#include "battle/simulation/command_forwarder.h"
#include "battle/simulation/game_simulation_context.h"
#include "battle/units/components/unit_life.h"
#include "battle/units/unit.h"
#include "platform/engine/engine.h"
#include "platform/render/particles.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween.h"
#include "ui/battle/hud_flights.h"

namespace Quarrystone::Drovn::Game {

namespace {

// The local player's side, or -1 without a binding.
int32_t StripLocalSide(const ICommandForwarder* forwarder) {
    const int32_t side = forwarder ? forwarder->commandPlayerId() : -1;
    return side == 0 || side == 1 ? side : -1;
}

bool BuildingFallen(const Unit* unit) { return unit && !unit->Alive; }

// One world axis of an orb (0 x, 1 y), killed with it.
Platform::Tween OrbAxis(Platform::Engine& engine, Platform::GameObject& orb, int axis, float end, float duration) {
    Platform::Ref<Platform::GameObject> ref(orb);
    return Platform::Tweens::Of(engine)
        .To<float>(
            [ref, axis] { return ref ? ref->transform().Position()[axis] : 0.0f; },
            [ref, axis](float v) {
                if (!ref) return;
                glm::vec3 p = ref->transform().Position();
                p[axis] = v;
                ref->transform().SetPosition(p);
            },
            end, duration)
        .SetTarget(orb);
}

}  // namespace

void BuildingStateUI::SetCommandForwarder(GameSimulationContext* simContext, ICommandForwarder* forwarder) {
    context = simContext;
    commandForwarder = forwarder;
    cachedPlayerCastleHealth = opponentPlayerCastleHealth = -1;
    cachedPlayerTowerHealth = opponentPlayerTowerHealth = {-1, -1};
    const int32_t side = StripLocalSide(forwarder);
    if (!context || side < 0) {
        playerForeTowerBoostShown = playerBackTowerBoostShown = false;
        return;
    }
    resetScore();
    // A battle rejoined after a tower fell replays no burst for it.
    Unit* fore = context->battlefield.foreTowerUnits[static_cast<size_t>(side)];
    Unit* back = context->battlefield.backTowerUnits[static_cast<size_t>(side)];
    playerForeTowerBoostShown = BuildingFallen(fore);
    playerBackTowerBoostShown = BuildingFallen(back);
}

void BuildingStateUI::resetScore() {
    if (redPlayerScore) redPlayerScore->SetText("0");
    if (bluePlayerScore) bluePlayerScore->SetText("0");
}

void BuildingStateUI::OnFrame() {
    if (!context || !commandForwarder) return;
    UpdateScoreIndicators();
    UpdateScore();
}

void BuildingStateUI::UpdateScoreIndicators() {
    const int32_t side = StripLocalSide(commandForwarder);
    if (!context || side < 0) return;
    const auto& field = context->battlefield;
    const auto mine = static_cast<size_t>(side), theirs = static_cast<size_t>(1 - side);
    SetImageFill(field.castleUnits[mine], cachedPlayerCastleHealth, playerCastleBlip.get(), 0);
    SetImageFill(field.foreTowerUnits[mine], cachedPlayerTowerHealth[1], playerTowerBlips[1].get(), 2);
    SetImageFill(field.backTowerUnits[mine], cachedPlayerTowerHealth[0], playerTowerBlips[0].get(), 3);
    SetImageFill(field.castleUnits[theirs], opponentPlayerCastleHealth, opponentCastleBlip.get(), 0);
    SetImageFill(field.foreTowerUnits[theirs], opponentPlayerTowerHealth[1], opponentTowerBlips[1].get(), 0);
    SetImageFill(field.backTowerUnits[theirs], opponentPlayerTowerHealth[0], opponentTowerBlips[0].get(), 0);
}

void BuildingStateUI::UpdateScore() {
    const int32_t side = StripLocalSide(commandForwarder);
    if (!context || side < 0) return;
    const auto& field = context->battlefield;
    for (int32_t player = 0; player < 2; ++player) {
        const auto p = static_cast<size_t>(player);
        const bool local = player == side;
        SetScore(field.castleUnits[p], local, 3);
        SetScore(field.foreTowerUnits[p], local, 1);
        SetScore(field.backTowerUnits[p], local, 2);
    }
}

void BuildingStateUI::SetScore(Unit* unit, bool isPlayerUnit, int32_t score) {
    if (!BuildingFallen(unit)) return;
    Platform::Text* label = (isPlayerUnit ? redPlayerScore : bluePlayerScore).get();
    if (label) label->SetText(std::to_string(score));
}

void BuildingStateUI::SetImageFill(Unit* unit, int64_t& cachedLife, Platform::Image* marker, int32_t orbCount) {
    // Buildings the battlefield lacks are passed over.
    if (!unit || !unit->unitLife) return;
    const int64_t life = unit->unitLife->currentLife();
    if (life == cachedLife) return;
    cachedLife = life;
    if (unit->Alive) {
        if (marker) marker->SetFillAmount(unit->unitLife->currentLifeFraction() < minimumFullBlipThreshold ? 0.5f : 1.0f);
        return;
    }
    if (marker) marker->SetFillAmount(0.0f);
    if (orbCount == 3) {
        if (playerBackTowerBoostShown) return;
        playerBackTowerBoostShown = true;
    } else if (orbCount == 2) {
        if (playerForeTowerBoostShown) return;
        playerForeTowerBoostShown = true;
    } else {
        return;
    }
    if (!marker) return;
    if (Platform::GameObject* holder = marker->object().parent())
        Platform::ShakeLocalPosition(Platform::Tweens::Of(engine()), holder->transform(), {5.0f, 5.0f, 0.0f}, 0.5f, 4);
    ShowOrbs(*marker, orbCount);
}

void BuildingStateUI::ShowOrbs(Platform::Image& marker, int32_t count) {
    if (!manaBoost || !manaBoostTarget) return;
    Platform::GameObject* stripParent = object().parent();
    const glm::vec3 from = marker.transform().Position();
    const glm::vec3 to = manaBoostTarget->transform().Position();
    Platform::Engine* eng = &engine();
    for (int32_t i = 0; i < count; ++i) {
        Platform::GameObject& orb = engine().Instantiate(manaBoost, stripParent ? &stripParent->transform() : nullptr, true);
        orb.transform().SetPosition(from);
        orb.transform().SetLocalScale({1, 1, 1});
        auto* parts = orb.FindInChildren<MedalBunkerEffect>(true);
        const Platform::Ref<MedalBunkerEffect> holder = parts ? Platform::Ref<MedalBunkerEffect>(*parts) : Platform::Ref<MedalBunkerEffect>();
        if (holder) {
            const auto& start = i == 0 ? holder->primaryStartEffect : holder->secondaryStartEffect;
            if (start) start->Play();
        }
        const float delay = static_cast<float>(i) * 0.25f;
        OrbAxis(engine(), orb, 1, to.y, 1.0f).SetDelay(delay);
        const Platform::Ref<Platform::GameObject> ref(orb);
        OrbAxis(engine(), orb, 0, to.x, 1.0f)
            .SetDelay(delay)
            .SetEase(Platform::Ease::InOutCubic)
            .OnStart([holder] {
                if (holder && holder->trailEffect) holder->trailEffect->Play();
            })
            .OnComplete([eng, ref, holder] {
                if (!ref) return;
                float linger = 0.0f;
                if (holder && holder->trailEffect) holder->trailEffect->Stop();
                if (holder && holder->endEffect) {
                    holder->endEffect->Play();
                    linger = holder->endEffect->duration;
                }
                eng->Destroy(*ref, linger);
            });
    }
}

// ----- the placeholder strip -----

namespace {

Platform::Image& StripBlip(Platform::GameObject& row, const char* name, float x, Platform::Color color) {
    Platform::GameObject& holder = row.AddChild(name);
    Platform::RectTransform& r = Platform::RectOf(holder);
    r.SetAnchors({0, 0.5f}, {0, 0.5f});
    r.SetSizeDelta({56, 44});
    r.SetAnchoredPosition({x, 0});
    Platform::GameObject& fill = holder.AddChild("Fill");
    Platform::RectOf(fill).Stretch();
    Platform::Image& image = fill.Add<Platform::Image>();
    image.color = color;
    image.raycastTarget = false;
    image.type = Platform::Image::Type::Filled;
    image.fillMethod = Platform::Image::FillMethod::Horizontal;
    image.SetFillAmount(1.0f);
    return image;
}

Platform::Text& StripScoreLabel(Platform::GameObject& row, const char* name) {
    Platform::GameObject& o = row.AddChild(name);
    Platform::RectTransform& r = Platform::RectOf(o);
    r.SetAnchors({1, 0.5f}, {1, 0.5f});
    r.SetSizeDelta({50, 50});
    r.SetAnchoredPosition({-25, 0});
    Platform::Text& text = o.Add<Platform::Text>();
    text.fontSize = 36;
    text.alignment = Platform::TextAnchor::MiddleCenter;
    text.raycastTarget = false;
    text.SetText("0");
    return text;
}

}  // namespace

BuildingStateUI& BuildBuildingStateStrip(Platform::GameObject& parent,
                                         const Platform::Ref<Platform::RectTransform>& boostTarget) {
    Platform::GameObject& strip = parent.AddChild("BuildingState");
    Platform::RectTransform& rect = Platform::RectOf(strip);
    rect.SetAnchors({0.5f, 1}, {0.5f, 1});   // under the opponent's header, between the rune and kingdom panels
    rect.SetPivot({0.5f, 1});
    rect.SetSizeDelta({300, 130});
    rect.SetAnchoredPosition({0, -170});
    BuildingStateUI& ui = strip.Add<BuildingStateUI>();
    const Platform::Color red{0.9f, 0.25f, 0.2f, 1}, blue{0.25f, 0.5f, 1, 1};
    const auto row = [&](const char* name, float y) -> Platform::GameObject& {
        Platform::GameObject& o = strip.AddChild(name);
        Platform::RectTransform& r = Platform::RectOf(o);
        r.SetAnchors({0, 1}, {1, 1});
        r.SetPivot({0.5f, 1});
        r.SetSizeDelta({0, 60});
        r.SetAnchoredPosition({0, y});
        return o;
    };
    // The opponent's buildings above, the local player's below, castle first.
    Platform::GameObject& theirs = row("Opponent", 0);
    ui.opponentCastleBlip = StripBlip(theirs, "Castle", 35, red);
    ui.opponentTowerBlips[1] = StripBlip(theirs, "ForeTower", 100, red);
    ui.opponentTowerBlips[0] = StripBlip(theirs, "BackTower", 165, red);
    ui.bluePlayerScore = StripScoreLabel(theirs, "Score");
    Platform::GameObject& mine = row("Player", -68);
    ui.playerCastleBlip = StripBlip(mine, "Castle", 35, blue);
    ui.playerTowerBlips[1] = StripBlip(mine, "ForeTower", 100, blue);
    ui.playerTowerBlips[0] = StripBlip(mine, "BackTower", 165, blue);
    ui.redPlayerScore = StripScoreLabel(mine, "Score");
    ui.manaBoost = MedalEffectTemplate({0.3f, 0.95f, 1.0f, 1.0f});
    ui.manaBoostTarget = boostTarget;
    return ui;
}

}  // namespace Quarrystone::Drovn::Game
