#pragma once
// The shared machinery of the computer opponents: it reads the battle, chooses what to do
// next (a troop from a unit slot or a spell from the hand, and how much mana to save up
// first), finds a target for a spell by the card's play style, and sends its choices as
// ordinary player commands through its command forwarder, exactly as a player's interface
// does. It never changes the simulation itself, and every decision draws from the bot's own
// generator, never from the battle's.
//
// The variants decide when to pick and when to act; the battle calls Think once after every
// simulated frame, the bot being one of the loop's post-frame observers.
//
// Failures: state the bot must read but cannot (a missing castle, profile, card rule or unit
// component) is an InvalidOperationException; thrown from a frame, it latches the battle's
// bad state like any other failure of the frame.

#include <cstdint>
#include <vector>

#include "battle/simulation/bots/bot.h"
#include "battle/simulation/bots/bot_random.h"
#include "lockstep/math/vector2_fixed.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {
struct PlayerProfile;
}

namespace Quarrystone::Drovn::Game {

class GameSimulationContext;
class ICommandForwarder;
class Unit;

class BotBase : public IBot {
public:
    using Vector2Fixed = Lockstep::Math::Vector2Fixed;

    static constexpr int32_t millisecondWaitAfterSpawningUnit = 200;
    static constexpr int32_t millisecondWaitAfterCastingSpell = 1000;

    enum class NextActionType : int32_t { Warrior = 0, Card = 1, PauseAI = 2, UnpauseAI = 3 };

    // Where a spell goes. Without a unit no target was found.
    struct SpellTarget {
        Unit* targetUnit = nullptr;
        Vector2Fixed position = Vector2Fixed::Zero;
    };

    // The bot plays as commandForwarder.commandPlayerId(). Both must outlive the bot.
    BotBase(GameSimulationContext& c, ICommandForwarder& commandForwarder,
            uint32_t seed = BotRandom::ClockSeed());
    BotBase(const BotBase&) = delete;
    BotBase& operator=(const BotBase&) = delete;
    ~BotBase() override = default;

    // ThinkFrame at most once per simulation frame.
    void Think() override;
    // Nothing here; the variants that answer emotes override it.
    void EmoteReceived(int32_t playerIndex, int32_t emoteIndex) override;

    // Chooses nextActionType, nextActionIndex, nextActionCardId and nextActionManaNeeded.
    void PickNextAction();
    // Carries out the chosen action (a spell only when its finder finds a target) and
    // always clears the choice.
    void DoNextAction();

    // ---- Views of the battle, for the bot's own side unless named otherwise -------------

    // Whole mana less the mana of the bot's sent, not yet executed commands.
    int64_t Mana() const;
    int32_t MyTowerCount() const;
    int32_t EnemyTowerCount() const;
    Unit& MyCastle() const;
    Unit& EnemyCastle() const;
    // The bot player's tier as shown (stored tier + 1).
    int32_t DisplayTier() const;
    const SharedDataDefinitions::PlayerProfile& HumanPlayerProfile() const;
    int32_t UnitInSlot(int32_t slot) const;
    int32_t CardInSlot(int32_t slot) const;
    virtual int32_t ManaNeededForCard(int32_t cardId) const;
    // The card factory's placement limit for the bot's card.
    virtual Vector2Fixed RestrictCardToPlayableBounds(int32_t cardId, Vector2Fixed position) const;
    bool IsUlmogCard(int32_t cardId) const;
    bool SpawnsUlmogCard(int32_t cardId) const;
    // Where the unit will be when a command sent now runs.
    Vector2Fixed ExtrapolateUnitPosition(const Unit& unit) const;
    // Strictly short of maximumCastPosition.Y, seen from the bot's side.
    bool UnitInCastableRange(Vector2Fixed maximumCastPosition, const Unit& unit) const;

    // ---- Target finders ------------------------------------------------------------------

    SpellTarget FindGoodTargetToHurt(Vector2Fixed maximumCastPosition);
    SpellTarget FindUnitToHeal(Vector2Fixed maximumCastPosition);
    SpellTarget FindUnitToSupercharge(Vector2Fixed maximumCastPosition);
    SpellTarget FindEngagedUnitToBuff(Vector2Fixed maximumCastPosition);
    SpellTarget FindBuildingToSupercharge(Vector2Fixed maximumCastPosition);
    SpellTarget FindUlmogSpawnArea(Vector2Fixed maximumCastPosition);
    SpellTarget FindAssistArea(Vector2Fixed maximumCastPosition);
    SpellTarget FindBuildingAttackArea(Vector2Fixed maximumCastPosition);
    SpellTarget FindBuildingDefenseArea(Vector2Fixed maximumCastPosition);
    SpellTarget FindBuildingSafeArea(Vector2Fixed maximumCastPosition);
    SpellTarget FindSafeCapturePointToEnhance(Vector2Fixed maximumCastPosition);
    SpellTarget FindWeakCapturePointToEnhance(Vector2Fixed maximumCastPosition);
    SpellTarget FindBunkerToBuff(Vector2Fixed maximumCastPosition);

    // ---- State ---------------------------------------------------------------------------

    GameSimulationContext& context;
    ICommandForwarder& commandForwarder;
    BotRandom rng;
    int32_t pindex;
    int32_t eindex;
    int64_t lastSimFrame = -1;
    NextActionType nextActionType = NextActionType::Warrior;
    int32_t nextActionCardId = 0;
    int32_t nextActionIndex = -1;
    int32_t millisecondExtraWaitRange = 0;
    int32_t millisecondExtraGimpWait = 0;
    // 0 to 5: how strictly ulmog-rarity spells are avoided.
    int32_t AIGimpLevel = 0;
    int64_t nextActionManaNeeded = 0;
    int64_t nextActionSimulationFrame = 0;
    // Scratch lists of the finders.
    std::vector<Unit*> Candidates;
    std::vector<Unit*> Ulmogs;

protected:
    // The variant's thinking, once per frame; nothing here.
    virtual void ThinkFrame() {}

    int64_t CurrentFrame() const;

private:
    // Units filtered for the heal and buff finders, ulmog-class ones apart.
    enum class LifeBand { AtMost499, AtLeast251, Engaged };
    SpellTarget PickOwnUnit(Vector2Fixed maximumCastPosition, LifeBand band, bool ascending);
    // The entry at rng.Next(size) of a list already in order.
    SpellTarget RandomPick(const std::vector<Unit*>& units, bool extrapolate);
    // Into Candidates, which it clears first.
    void ListCastableOwnCapturePoints(Vector2Fixed maximumCastPosition);
    // rng.Next(-FieldSpawnMaximumX, FieldSpawnMaximumX).
    int64_t DrawFieldX();
    // +1 for player 0, -1 for player 1.
    int64_t Side() const noexcept { return pindex == 0 ? 1 : -1; }
    const std::vector<Unit*>& OwnUnits() const;
    const std::vector<Unit*>& EnemyUnits() const;
};

}  // namespace Quarrystone::Drovn::Game
