/*
 * Shows how both sides' buildings stand: the fill of each marker, the score texts, and a burst of
 * orbs when a tower of the local player falls. SetCommandForwarder stores the battle and resets
 * the state; from then on OnFrame reads the battlefield every frame. Cached life values limit
 * marker work to changes, and two flags limit each tower to one burst per binding.
 * BuildingStateStrip builds the nodes and binds them to the members that the update methods write,
 * so the tower indices must agree in both places.
 */
#include "ui/battle/building_state_ui.h"

#include <string>

#include "battle/simulation/command_forwarder.h"
#include "battle/simulation/game_simulation_context.h"
#include "battle/units/components/unit_life.h"
#include "battle/units/unit.h"
#include "platform/engine/engine.h"
#include "platform/render/particles.h"
#include "platform/tween/tween.h"
#include "ui/battle/hud_flights.h"
#include "ui/toolkit/member_tween.h"

namespace Quarrystone::Drovn::Game {

namespace {

// The local player's side, or -1 without a binding.
int32_t StripLocalSide(const ICommandForwarder* forwarder) {
    const int32_t side = forwarder ? forwarder->commandPlayerId() : -1;
    // Callers use the side as an array index and take 1 - side for the opponent, so any value but
    // 0 and 1 must become -1.
    return side == 0 || side == 1 ? side : -1;
}

bool BuildingFallen(const Unit* unit) { return unit && !unit->Alive; }

// One world axis of an orb (0 x, 1 y), killed with it.
Platform::Tween OrbAxis(Platform::Engine& engine, Platform::GameObject& orb, int axis, float end, float duration) {
    return TweenPositionAlong(Platform::Tweens::Of(engine), orb.transform(), axis, end, duration);
}

}  // namespace

void BuildingStateUI::SetCommandForwarder(GameSimulationContext* simContext, ICommandForwarder* forwarder) {
    context = simContext;
    commandForwarder = forwarder;
    // A standing or fallen building's life should never match -1, so the first frame after a
    // binding sees a change and sets each marker afresh.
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
    // Setting the flag suppresses only the shake and the orbs: the reset cache still makes the
    // next frame empty the fallen tower's marker.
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
    // The last argument is both the number of orbs and the key to the tower: 2 means the local
    // fore tower, 3 the local back tower. Castles and the opponent's buildings pass 0 and get no
    // burst. In the tower arrays index 1 is the fore tower and index 0 the back tower.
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

// Returns early while the life equals the cached one, so what follows runs once per change and not
// once per frame. The cache is a reference to the caller's member, one for each building.
void BuildingStateUI::SetImageFill(Unit* unit, int64_t& cachedLife, Platform::Image* marker, int32_t orbCount) {
    // Buildings the battlefield lacks are passed over.
    if (!unit || !unit->unitLife) return;
    const int64_t life = unit->unitLife->currentLife();
    if (life == cachedLife) return;
    cachedLife = life;
    if (unit->Alive) {
        // A living building has just two looks: half full below minimumFullBlipThreshold, full at
        // or above it. Zero is kept for a fallen one.
        if (marker) marker->SetFillAmount(unit->unitLife->currentLifeFraction() < minimumFullBlipThreshold ? 0.5f : 1.0f);
        return;
    }
    if (marker) marker->SetFillAmount(0.0f);
    // The flag is set at the first sight of the fall, so later life changes of the same tower
    // cannot start a second burst.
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
    // The holder is shaken and not the marker itself; StripBlip gives every fill such a parent.
    if (Platform::GameObject* holder = marker->object().parent())
        Toolkit::ShakeLocalPosition(Platform::Tweens::Of(engine()), holder->transform(), {5.0f, 5.0f, 0.0f}, 0.5f, 4);
    ShowOrbs(*marker, orbCount);
}

void BuildingStateUI::ShowOrbs(Platform::Image& marker, int32_t count) {
    if (!manaBoost || !manaBoostTarget) return;
    Platform::GameObject* stripParent = object().parent();
    const glm::vec3 from = marker.transform().Position();
    const glm::vec3 to = manaBoostTarget->transform().Position();
    Platform::Engine* eng = &engine();
    // Orbs leave the marker 0.25 s apart and fly for 1 s each: three of them start at 0, 0.25 and
    // 0.5 s, and the last arrives at 1.5 s. The first plays the primary start effect, the others
    // the secondary.
    for (int32_t i = 0; i < count; ++i) {
        Platform::GameObject& orb = engine().Instantiate(manaBoost, stripParent ? &stripParent->transform() : nullptr, true);
        orb.transform().SetPosition(from);
        orb.transform().SetLocalScale({1, 1, 1});
        // An orb without this component still flies and is still destroyed, only without effects.
        auto* parts = orb.FindInChildren<MedalBunkerEffect>(true);
        const Platform::Ref<MedalBunkerEffect> holder = parts ? Platform::Ref<MedalBunkerEffect>(*parts) : Platform::Ref<MedalBunkerEffect>();
        if (holder) {
            const auto& start = i == 0 ? holder->primaryStartEffect : holder->secondaryStartEffect;
            if (start) start->Play();
        }
        const float delay = static_cast<float>(i) * 0.25f;
        // Height and sideways movement are separate tweens so that x can have its own easing.
        // Delay and duration must stay equal in both, because the x tween's completion alone ends
        // the orb.
        OrbAxis(engine(), orb, 1, to.y, 1.0f).SetDelay(delay);
        const Platform::Ref<Platform::GameObject> ref(orb);
        OrbAxis(engine(), orb, 0, to.x, 1.0f)
            .SetDelay(delay)
            .SetEase(Platform::Ease::InOutCubic)
            .OnStart([holder] {
                if (holder && holder->trailEffect) holder->trailEffect->Play();
            })
            .OnComplete([eng, ref, holder] {
                // The orb may be gone by now, so it is reached through a Ref. It is destroyed only
                // after the end effect's duration, or without delay when there is no such effect.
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

using Toolkit::Node;
namespace Anchor = Toolkit::Anchor;
using B = BuildingStateUI;
using Blips = std::array<Platform::Ref<Platform::Image>, 2> B::*;

// A building's marker: a holder at its place along the row, the fill over it.
Node StripBlip(const BuildingStripLook& l, const char* name, float x, Platform::Color color, Node fill) {
    // The fill is a child stretched over the holder, so the holder can be moved while the fill
    // amount changes independently.
    return Node(name).Anchors(Anchor::Left, Anchor::Left).Size(l.blipSize).At({x, 0}).Children(
        std::move(fill.Stretch().Image(color).Hits(false).Fill(Platform::Image::FillMethod::Horizontal, 0, 1)));
}

// A side's row: castle, fore tower and back tower from the left, the score at the right.
Node StripRow(const BuildingStripLook& l, const char* name, glm::vec2 at, Platform::Color color,
              Platform::Ref<Platform::Image> B::*castle, Blips towers, Platform::Ref<Platform::Text> B::*score) {
    // Member pointers let one builder serve both rows. The fore tower binds to element 1 and the
    // back tower to element 0, the order UpdateScoreIndicators relies on; swapping them here would
    // show one tower's life on the other's marker.
    return Node(name)
        .Anchors(Anchor::TopLeft, Anchor::TopRight)
        .Pivot(Anchor::Top)
        .Size(l.rowSize)
        .At(at)
        .Children(StripBlip(l, "Castle", l.castleX, color, Node("Fill").Bind(castle)),
                  StripBlip(l, "ForeTower", l.foreTowerX, color, Node("Fill").Bind(towers, 1)),
                  StripBlip(l, "BackTower", l.backTowerX, color, Node("Fill").Bind(towers, 0)),
                  Node("Score")
                      .Anchors(Anchor::Right, Anchor::Right)
                      .Size(l.scoreSize)
                      .At(l.scoreAt)
                      .Text("0")
                      .FontSize(l.scoreFontSize)
                      .Align(Platform::TextAnchor::MiddleCenter)
                      .Hits(false)
                      .Bind(score));
}

}  // namespace

Toolkit::Node BuildingStateStrip(BuildingStripLook l) {
    // The opponent's buildings above, the local player's below, castle first.
    return Node("BuildingState")
               .Anchor(Anchor::Top)
               .Size(l.size)
               .At(l.at)
               .With<BuildingStateUI>()
               .Configure<BuildingStateUI>([boost = l.manaBoostColor](BuildingStateUI& ui) {
                             // The colour is captured by value because the look parameter ends
                             // with this call. manaBoostTarget is not bound in this tree, and
                             // ShowOrbs does nothing until it is set.
                             ui.manaBoost = MedalEffectTemplate(boost);
               })
               .Children(StripRow(l, "Opponent", l.opponentRowAt, l.opponentColor, &B::opponentCastleBlip,
                                            &B::opponentTowerBlips, &B::bluePlayerScore),
                                   StripRow(l, "Player", l.playerRowAt, l.playerColor, &B::playerCastleBlip,
                                            &B::playerTowerBlips, &B::redPlayerScore));
}

}  // namespace Quarrystone::Drovn::Game
