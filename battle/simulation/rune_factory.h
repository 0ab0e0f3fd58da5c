#pragma once
// Each player's rune: a one-time battle power from the active deck, with its id and level.
// A player may activate it once per battle, inside the match rules' window (both ends
// included), for the rune's mana; the rune implementation then applies its effects. For the
// battle interface the factory keeps whether each rune was played and how long its
// activation is still shown, and raises RuneActivated.
//
// An activation the rune implementation refuses gives the mana back and leaves the rune
// unplayed, so a rune that cannot act costs nothing.
//
// The factory adds nothing to the frame hash; the rune's effects reach it through mana, units
// and card stats. One per battle, created and owned by the battle context.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "lockstep/event.h"
#include "lockstep/simulation/lockstep_frame_handler.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {
struct RuneRule;
}

namespace Quarrystone::Drovn::Game {

class GameSimulationContext;

// The game's rune rules.
class IGameRuneImplementation {
public:
    virtual ~IGameRuneImplementation() = default;

    // Prepares what the player's rune needs, at set-up.
    virtual void InitializeForRune(GameSimulationContext& context, int32_t playerIndex, int32_t runeId,
                                   int32_t runeLevel) = 0;
    // Applies the rune's effects now; false for a rune it does not know.
    virtual bool ActivateRune(GameSimulationContext& context, int32_t playerIndex, int32_t runeId,
                              int32_t runeLevel) = 0;
    // Texts for the screens.
    virtual std::string GetRuneDescription(int32_t runeId, int32_t runeLevel) = 0;
    virtual std::string GetRuneUpgradeStat(int32_t runeId, int32_t runeLevel) = 0;
};

class RuneFactory {
public:
    // Counts down one player's display time, one frame at every frame begin, and leaves the
    // loop's frame handlers once it has run out.
    class RuneActivactionCounter final : public Lockstep::Simulation::ILockstepFrameHandler {
    public:
        RuneActivactionCounter(RuneFactory& runeFactory, int32_t playerIndex) noexcept
            : runeFactory(&runeFactory), playerIndex(playerIndex) {}

        void FrameBegin() override;
        void FrameEnd() override {}

        RuneFactory* runeFactory;
        int32_t playerIndex;
    };

    RuneFactory() = default;
    RuneFactory(const RuneFactory&) = delete;
    RuneFactory& operator=(const RuneFactory&) = delete;

    // Keeps both and has the implementation prepare the rune of each player's active deck,
    // player 0 first. InvalidOperationException without both profiles and their active decks.
    void Initialize(GameSimulationContext& gameSimulationContext,
                    std::unique_ptr<IGameRuneImplementation> runeImplementation);

    // Carries out a play-rune game action; called by the game action executor. A rune played
    // before, a rune without a rule, a play outside the window and too little mana are
    // ignored. A missing "displayDuration" stat or a rune level beyond its list ends the battle
    // in its bad state. ArgumentOutOfRangeException for a player other than 0 and 1.
    void PlayRune(int32_t playerIndex);

    // The rule of the player's rune, or null. ArgumentOutOfRangeException for a player other
    // than 0 and 1; InvalidOperationException without the player's deck or the ruleset.
    const SharedDataDefinitions::RuneRule* GetRuneRule(int32_t playerIndex) const;

    // (player index, the simulation frame at which the activation's display ends).
    Lockstep::Event<int32_t, int64_t> RuneActivated;
    GameSimulationContext* gameSimulationContext = nullptr;
    std::unique_ptr<IGameRuneImplementation> runeImplementation;
    // Index = player: the rune has been activated.
    std::array<bool, 2> runePlayed{false, false};
    // Index = player: milliseconds for which the activation is still shown.
    std::array<int32_t, 2> runeActivationMsRemaining{0, 0};

private:
    GameSimulationContext& Context() const;
};

}  // namespace Quarrystone::Drovn::Game
