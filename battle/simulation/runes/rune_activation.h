#pragma once
// What one rune activation works with, and the patterns the sixteen rune effects share: the
// rune's stats at its level, the level of what a rune summons, actions scheduled after a
// number of milliseconds of battle time, repeated strikes, a random point of the field and a
// walk over every unit of the battle.
//
// Scheduled actions are one-shot frame handlers of the battle (ApplyActionAfterDuration),
// one per action, in the order they are scheduled; what they need they hold themselves, so
// an activation's state lives as long as its last action or subscription.

#include <cstdint>
#include <functional>
#include <string_view>

#include "lockstep/math/vector2_fixed.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {
struct PlayerProfile;
struct PublicDeck;
struct RuneRule;
}  // namespace Quarrystone::Drovn::SharedDataDefinitions

namespace Quarrystone::Drovn::Game {

class GameSimulationContext;
class Unit;

struct RuneActivation {
    GameSimulationContext* context = nullptr;
    int32_t playerIndex = 0;
    const SharedDataDefinitions::RuneRule* runeRule = nullptr;
    int32_t runeLevel = 0;

    // The rune's stat at its level, unclamped: KeyNotFoundException for a missing key,
    // IndexOutOfRangeException for a level beyond its list.
    int32_t S(std::string_view key) const;
    // S(key), which must be at least 1: ArgumentOutOfRangeException naming the key otherwise.
    int32_t PositiveS(std::string_view key) const;
    // S(key) for a value that counts what the battle creates: ArgumentOutOfRangeException
    // above StatReader::maximumCount.
    int32_t CountS(std::string_view key) const;

    // The battle's copy of the activating player's profile and its active deck.
    // InvalidOperationException when either is missing.
    SharedDataDefinitions::PlayerProfile& Profile() const;
    SharedDataDefinitions::PublicDeck& Deck() const;

    // The level of what the rune summons in place of cardId: the player's level plus
    // "levelAdjustment", plus the match's card-of-the-day boost when cardId is the battle's
    // boosted card.
    int32_t SummonLevel(int32_t cardId) const;

    // Runs action once after applyInMilliseconds of battle time.
    void Schedule(int32_t applyInMilliseconds, std::function<void()> action) const;
    // Runs action at interval, 2 * interval, ... count times (nothing for a count below 1).
    // ArgumentOutOfRangeException, before scheduling anything, for a count above
    // kMaximumRepetitions: the battle keeps one frame handler per repetition.
    void ScheduleRepeated(int32_t interval, int32_t count, const std::function<void()>& action) const;
    static constexpr int32_t kMaximumRepetitions = 1000;
    // The ArgumentOutOfRangeException of ScheduleRepeated, for a check before any change.
    static void CheckRepetitions(int32_t count);

    // x then y, drawn in that order from the battle's generator: x in [-X, X), y in
    // [-(65000 - X), 65000 - X) with X the match's FieldSpawnMaximumX.
    Lockstep::Math::Vector2Fixed RandomFieldPoint() const;

    // Calls action for every unit among the simulation's simulants, in list order.
    void ForEachUnit(const std::function<void(Unit&)>& action) const;
};

// The effect of one rune id.
using RuneEffect = void (*)(const RuneActivation& activation);

// The effect of runeId, or null for an id outside 1..16.
RuneEffect RuneEffectOf(int32_t runeId) noexcept;

}  // namespace Quarrystone::Drovn::Game
