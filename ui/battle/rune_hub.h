#pragma once
// The battle display's rune buttons and kingdom benefit panels: their set-up at each battle, the
// rune window's availability, the rune factory's activations, the local button's mana radial and
// its use. It lives on the display's root beside the hub (GameplayHud), whose binding to the
// battle it reads; the clock keeps the displays in step with the rune window.

#include <cstdint>
#include <limits>

#include "platform/engine/engine.h"
#include "platform/engine/ref.h"
#include "ui/toolkit/event_bridge.h"

namespace Quarrystone::Drovn::Game {

class GameplayHud;
class KingdomBenefitUI;
class RuneActivationUI;

class BattleRunePanels final : public Platform::Component {
public:
    // The set-up's share: the fade flags cleared, no rune display running, both decks' runes read
    // and both rune buttons shown or gone, bound to their decks' runes.
    void BindBattle();
    // Later in the set-up: the rune factory followed, and past the start phase (a rejoined battle)
    // both kingdom panels gone at once.
    void FollowRuneFactory();
    void DisableKingdomBenefitsPastStart();
    // The battle's context is going: the rune factory goes with it, and its subscription.
    void ContextRemoved();
    void SetUpRuneDisplays();
    // Once per rendered frame: the local button's radial of the mana its rune still misses.
    void UpdateRuneCooldownRadial();
    bool RuneAvailable(bool isPlayerRune) const;
    bool RuneActive(bool isPlayerRune) const;
    // The local rune button's use: the rune played when available and affordable, else the
    // low-mana warning when the mana is short.
    void PlayRune();
    // A kingdom benefit panel with that player's current kingdom; the opponent's when pId is not
    // the local side. The battle's set-up does not call it.
    void InitializeKingdomBenefitUI(int32_t pId, KingdomBenefitUI& benefitUI);

    Platform::Ref<GameplayHud> hub;

    Platform::Ref<RuneActivationUI> playerRune, opponentRune;
    Platform::Ref<KingdomBenefitUI> playerKingdomBenefit, opponentKingdomBenefit;
    int32_t pRuneId = 0, oRuneId = 0;
    int32_t kingdomBenefitDuration = 0;
    bool playingPlayerRuneTimeout = false, playingOpponentRuneTimeout = false;
    bool playingPlayerKBenefitTimeout = false, playingOpponentKBenefitTimeout = false;
    int64_t lastRuneFramePlayer = std::numeric_limits<int64_t>::max();
    int64_t lastRuneFrameOpponent = std::numeric_limits<int64_t>::max();

protected:
    void OnCreate() override;

private:
    void RuneActivated(int32_t id, int64_t endDisplayFrame);

    // The rune factory's event as the interface's own, attached at each binding to the battle.
    Toolkit::EventBridge<int32_t, int64_t> runeActivated_;
};

}  // namespace Quarrystone::Drovn::Game
