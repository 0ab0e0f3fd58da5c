/*
 * Gives a computer opponent its view of the battle, its choice of a next action and the means to
 * carry it out. PickNextAction stores a kind, a slot and an amount of mana in the nextAction
 * fields; DoNextAction uses them up, sends the command through the forwarder, and sets the index
 * back to -1. For a card, the style selects a finder that returns a unit and a position, or an
 * empty target when nothing fits. The finders share the lists Candidates and Ulmogs, so their
 * contents last only until the next search. Chance comes from the one generator rng, so adding,
 * dropping or reordering a draw changes the decisions that follow.
 */
#include "battle/simulation/bots/bot_base.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/units/capture_points/capture_point_effect.h"
#include "battle/simulation/card_factory.h"
#include "battle/simulation/command_forwarder.h"
#include "battle/simulation/deck_dealer.h"
#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/mana_manager.h"
#include "battle/units/components/unit_attack.h"
#include "battle/units/components/unit_life.h"
#include "battle/units/life/life_stat.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"
#include "battle/units/unit_tracker.h"
#include "lockstep/errors.h"
#include "lockstep/math/wrapping.h"
#include "rules/battle_ruleset.h"
#include "rules/player_profile.h"

namespace Quarrystone::Drovn::Game {

namespace {

using SharedDataDefinitions::CardStyle;
using SharedDataDefinitions::Rarity;

// Turns a null pointer into an exception that names what is absent. This matters because some
// battles are set up without mana, decks, cards or a ruleset.
template <class T>
T& BotRequire(T* pointer, const char* what) {
    if (pointer == nullptr) throw InvalidOperationException(std::string("Bot: the battle has no ") + what);
    return *pointer;
}

// Throws for a unit without life stats, and so do BotIsBuilding and IsUlmogClass, which read
// through it.
const LifeStatModifier& BotLifeModifierOf(const Unit& unit) {
    if (!unit.unitStatsModifier || !unit.unitStatsModifier->lifeStat) {
        throw InvalidOperationException("Bot: a unit has no life stats");
    }
    return *unit.unitStatsModifier->lifeStat;
}

bool BotIsBuilding(const Unit& unit) { return BotLifeModifierOf(unit).isBuilding; }
bool IsUlmogClass(const Unit& unit) { return BotLifeModifierOf(unit).isUlmog; }

const IUnitLife& BotLifeOf(const Unit& unit) {
    if (unit.unitLife == nullptr) throw InvalidOperationException("Bot: a unit has no life component");
    return *unit.unitLife;
}

int64_t CurrentLife(const Unit* unit) { return BotLifeOf(*unit).currentLife(); }
int64_t LifeFraction(const Unit& unit) { return BotLifeOf(unit).currentLifeFraction(); }

// The unit's attack target, or null when it has no attack or no target.
Unit* AttackTargetOf(const Unit& unit) {
    return unit.unitAttack == nullptr ? nullptr : unit.unitAttack->currentTarget();
}

// True in the starting and the finishing phase of an attack, false in other phases and for a unit
// without an attack.
bool InAttackSwing(const Unit& unit) {
    if (unit.unitAttack == nullptr) return false;
    const AttackPhase phase = unit.unitAttack->currentAttackPhase();
    return phase == AttackPhase::StartingAttack || phase == AttackPhase::FinishingAttack;
}

// A stable sort in place: the same order as std::stable_sort, without its scratch buffer, so
// that a bot's decision takes nothing from the heap. The lists are the units on the field.
template <class Before>
void StableSortInPlace(std::vector<Unit*>& units, Before before) {
    // Insertion sort: everything left of i is in order, and the unit moves left past those it must
    // precede. The test has to be strict, so that equals stay put: lives 30, 10a, 10b become 10a,
    // 10b, 30. Its cost grows with the square of the length, which suits lists as short as these.
    for (std::size_t i = 1; i < units.size(); ++i) {
        Unit* const unit = units[i];
        std::size_t at = i;
        for (; at > 0 && before(unit, units[at - 1]); --at) units[at] = units[at - 1];
        units[at] = unit;
    }
}

// Each direction has its own strict comparison. Negating the ascending one would make equal lives
// swap places and lose the stable order.
void SortByLife(std::vector<Unit*>& units, bool ascending) {
    if (ascending)
        StableSortInPlace(units, [](const Unit* a, const Unit* b) { return CurrentLife(a) < CurrentLife(b); });
    else
        StableSortInPlace(units, [](const Unit* a, const Unit* b) { return CurrentLife(a) > CurrentLife(b); });
}

}  // namespace

BotBase::BotBase(GameSimulationContext& c, ICommandForwarder& commandForwarder, uint32_t seed)
    : context(c),
      commandForwarder(commandForwarder),
      rng(seed),
      pindex(commandForwarder.commandPlayerId()),
      eindex(1 - commandForwarder.commandPlayerId()) {
    // Views index arrays of two by pindex and eindex, so an index outside 0 and 1 is refused
    // before anything uses it.
    if (pindex != 0 && pindex != 1) {
        throw ArgumentOutOfRangeException("Bot: player index " + std::to_string(pindex) + " is not 0 or 1");
    }
    // Room for a crowded field, so that the lists never grow in mid-battle.
    Candidates.reserve(128);
    Ulmogs.reserve(32);
}

// Runs ThinkFrame at most once per simulation frame, however often it is called. The frame is
// noted after thinking, so a frame whose thinking threw is not counted as done.
void BotBase::Think() {
    const int64_t frame = CurrentFrame();
    if (frame == lastSimFrame) return;
    ThinkFrame();
    lastSimFrame = frame;
}

// Emotes do not influence the bot at this level.
void BotBase::EmoteReceived(int32_t /*playerIndex*/, int32_t /*emoteIndex*/) {}

int64_t BotBase::CurrentFrame() const {
    return BotRequire(context.lockstepSimulation, "lockstep simulation").SimulationFrame();
}

// ---- Views --------------------------------------------------------------------------------

int64_t BotBase::Mana() const {
    const ManaManager& mana = BotRequire(context.battleServices.manaManager.get(), "mana manager");
    // What is left to spend: mana of 9 with 3 already spent gives 6.
    return mana.playerMana[pindex] - mana.playerSpentMana[pindex];
}

int32_t BotBase::MyTowerCount() const {
    return pindex == 0 ? context.score.towerCounts[0] : context.score.towerCounts[1];
}
int32_t BotBase::EnemyTowerCount() const {
    return pindex == 0 ? context.score.towerCounts[1] : context.score.towerCounts[0];
}

Unit& BotBase::MyCastle() const {
    return BotRequire(pindex == 0 ? context.battlefield.castleUnits[0] : context.battlefield.castleUnits[1],
                   "castle for the bot");
}

Unit& BotBase::EnemyCastle() const {
    return BotRequire(pindex == 0 ? context.battlefield.castleUnits[1] : context.battlefield.castleUnits[0],
                   "castle for the bot's enemy");
}

int32_t BotBase::DisplayTier() const {
    const auto& profile = context.playerProfiles[static_cast<size_t>(pindex)];
    if (!profile) throw InvalidOperationException("Bot: the bot player has no profile");
    // Shifts the stored tier up by one, so tier 0 counts as 1. The mana reserve in PickNextAction
    // and the aim in DoNextAction are both computed from this shifted value.
    return profile->Tier + 1;
}

const SharedDataDefinitions::PlayerProfile& BotBase::HumanPlayerProfile() const {
    const auto& profile = context.playerProfiles[static_cast<size_t>(1 - pindex)];
    if (!profile) throw InvalidOperationException("Bot: the bot's opponent has no profile");
    return *profile;
}

int32_t BotBase::UnitInSlot(int32_t slot) const {
    return BotRequire(context.battleServices.deckDealer.get(), "deck dealer").GetUnitInSlot(pindex, slot);
}

int32_t BotBase::CardInSlot(int32_t slot) const {
    return BotRequire(context.battleServices.deckDealer.get(), "deck dealer").GetCardInSlot(pindex, slot);
}

int32_t BotBase::ManaNeededForCard(int32_t cardId) const {
    return BotRequire(context.battleServices.cardFactory.get(), "card factory").GetCardManaCost(cardId, pindex);
}

BotBase::Vector2Fixed BotBase::RestrictCardToPlayableBounds(int32_t cardId, Vector2Fixed position) const {
    return BotRequire(context.battleServices.cardFactory.get(), "card factory")
        .RestrictCardToPlayableBounds(cardId, pindex, position);
}

// Judges the card by its own rarity, whereas SpawnsUlmogCard looks at the unit that the card puts
// on the field.
bool BotBase::IsUlmogCard(int32_t cardId) const {
    const auto* rule = BotRequire(context.ruleset.get(), "ruleset").GetCardRule(cardId);
    if (rule == nullptr) throw InvalidOperationException("Bot: no rule for card " + std::to_string(cardId));
    return rule->Rarity == Rarity::Ulmog;
}

// Follows the card to its unit and reads the first value of the stat isUlmog. A card that spawns
// no known unit, a unit without stats, and stats without that entry all count as no; an entry with
// an empty list is an error.
bool BotBase::SpawnsUlmogCard(int32_t cardId) const {
    const auto& ruleset = BotRequire(context.ruleset.get(), "ruleset");
    const auto* card = ruleset.GetCardRule(cardId);
    if (card == nullptr) throw InvalidOperationException("Bot: no rule for card " + std::to_string(cardId));
    const auto* unit = ruleset.GetUnitRule(card->SpawnsUnit);
    if (unit == nullptr || !unit->Stats) return false;
    const auto stat = unit->Stats->find("isUlmog");
    if (stat == unit->Stats->end()) return false;
    if (stat->second.empty()) {
        throw IndexOutOfRangeException("Bot: the stat isUlmog of unit " + std::to_string(unit->UnitId) + " is empty");
    }
    return stat->second.front() > 0;
}

// Estimates where the unit will be when a command sent now takes effect. The lead in frames is
// turned into milliseconds at 50 per frame, so 4 frames move the unit on by its velocity times
// 200. It assumes the unit keeps its present velocity.
BotBase::Vector2Fixed BotBase::ExtrapolateUnitPosition(const Unit& unit) const {
    const int64_t milliseconds = Lockstep::Math::WrapMul(context.gameActionFrameOffset, int64_t{50});
    return unit.Position + unit.Velocity * milliseconds;
}

// Compares Y alone, and strictly: with a limit of 5000, player 0 reaches a unit at 4999 but not
// one at 5000. Player 1 plays in the other direction, so the comparison is reversed.
bool BotBase::UnitInCastableRange(Vector2Fixed maximumCastPosition, const Unit& unit) const {
    return pindex == 0 ? unit.Position.Y < maximumCastPosition.Y : unit.Position.Y > maximumCastPosition.Y;
}

const std::vector<Unit*>& BotBase::OwnUnits() const {
    return BotRequire(context.services.unitTracker.get(), "unit tracker").activePlayerUnits[static_cast<size_t>(pindex)];
}

const std::vector<Unit*>& BotBase::EnemyUnits() const {
    return BotRequire(context.services.unitTracker.get(), "unit tracker").activePlayerUnits[static_cast<size_t>(eindex)];
}

// ---- Choosing and acting ------------------------------------------------------------------

void BotBase::PickNextAction() {
    const UnitTracker& tracker = BotRequire(context.services.unitTracker.get(), "unit tracker");
    const int32_t ownUnits = tracker.activePlayerUnitCount[static_cast<size_t>(pindex)];
    const int32_t ownUlmogs = tracker.activePlayerUlmogCount[static_cast<size_t>(pindex)];
    // Few units on the field: deploy; the more there are, the likelier a spell.
    const double deployShare = static_cast<double>(static_cast<float>(ownUnits) / 10.0f);

    // Up to six tries, because a card may be turned down below and call for a fresh draw of kind
    // and slot.
    for (int32_t tries = 0; tries < 6; ++tries) {
        const double draw = rng.NextDouble();
        // A draw above the share deploys; otherwise an even draw picks between the two kinds. With
        // 4 own units the share is 0.4, so a try comes out as a spell about one time in five.
        nextActionType = draw > deployShare ? NextActionType::Warrior : static_cast<NextActionType>(rng.Next(2));

        if (nextActionType == NextActionType::Card) {
            nextActionIndex = rng.Next(3);
            nextActionCardId = CardInSlot(nextActionIndex);
            if (IsUlmogCard(nextActionCardId)) {
                bool retry = false;
                // How readily an ulmog card is given up. Level 1 allows it while fewer than two
                // own ulmogs are out, level 2 while there is none. With one out, level 3 keeps the
                // card for 26 of 100 draws and level 4 for 51. Level 5 turns it down regardless,
                // and other levels accept it. In levels 3 and 4 the number is drawn only when an
                // own ulmog is out, so the test order affects the later draws.
                switch (AIGimpLevel) {
                    case 1: retry = ownUlmogs >= 2; break;
                    case 2: retry = ownUlmogs >= 1; break;
                    case 3: retry = ownUlmogs >= 1 && rng.Next(100) >= 26; break;
                    case 4: retry = ownUlmogs >= 1 && rng.Next(100) >= 51; break;
                    case 5: retry = true; break;
                    default: break;
                }
                if (retry) continue;
            }
        } else {
            nextActionIndex = rng.Next(4);
            nextActionCardId = UnitInSlot(nextActionIndex);
            // At the limit of own ulmogs, looks for another slot whose unit is not one.
            if (ownUlmogs >= context.Match().MaxBotUlmogs && SpawnsUlmogCard(nextActionCardId)) {
                const int32_t first = nextActionIndex;
                for (int32_t step = 1; step <= 4; ++step) {
                    const int32_t slot = (first + step) % 4;
                    const int32_t card = UnitInSlot(slot);
                    // From slot 2 the search visits 3, 0, 1 and then 2 again. The fourth step is
                    // back at the first choice and accepts it, so a hand of nothing but ulmogs
                    // still gives a valid slot.
                    if (step == 4 || !SpawnsUlmogCard(card)) {
                        nextActionIndex = slot;
                        nextActionCardId = card;
                        break;
                    }
                }
            }
        }

        // Sometimes save up more than the card costs.
        const int32_t saved = rng.Next(std::max(12 - DisplayTier(), 3));
        nextActionManaNeeded = std::max<int64_t>(ManaNeededForCard(nextActionCardId), saved);
        return;
    }
}

// Expects nextActionIndex to hold a slot that PickNextAction chose. A deployment goes out
// directly, while a card first needs a target. The index is -1 again afterwards, whether or not a
// command was sent.
void BotBase::DoNextAction() {
    if (nextActionType == NextActionType::Warrior) {
        commandForwarder.PlayerActionSpawnUnit(nextActionIndex);
        // The waits add up in milliseconds and are divided down to whole frames of 50: 1230 gives
        // 24 frames.
        nextActionSimulationFrame =
            CurrentFrame() +
            (rng.Next(millisecondExtraWaitRange) + millisecondExtraGimpWait + millisecondWaitAfterSpawningUnit) / 50;
        nextActionIndex = -1;
        return;
    }

    // Reads the slot again, so that the rule, the bounds and the target fit the card that is in
    // the slot now, not the one seen when the action was picked.
    nextActionCardId = CardInSlot(nextActionIndex);
    const auto* rule = BotRequire(context.ruleset.get(), "ruleset").GetCardRule(nextActionCardId);
    if (rule == nullptr) {
        // Cleared before the throw, so that the failed action is not left pending.
        nextActionIndex = -1;
        throw InvalidOperationException("Bot: no rule for card " + std::to_string(nextActionCardId));
    }
    // Asking for the enemy castle's position and letting the card's bounds pull it back gives the
    // farthest point this card may be cast at. The finders use its Y as their limit.
    const Vector2Fixed maximumCastPosition = RestrictCardToPlayableBounds(nextActionCardId, EnemyCastle().Position);

    SpellTarget target;
    // Styles without a case of their own are treated like Hurt.
    switch (rule->Style) {
        case CardStyle::Heal: target = FindUnitToHeal(maximumCastPosition); break;
        case CardStyle::Buff: target = FindUnitToSupercharge(maximumCastPosition); break;
        case CardStyle::Ulmog: target = FindUlmogSpawnArea(maximumCastPosition); break;
        case CardStyle::BuffBuilding: target = FindBuildingToSupercharge(maximumCastPosition); break;
        case CardStyle::BuildingAttack: target = FindBuildingAttackArea(maximumCastPosition); break;
        case CardStyle::BuildingDefend: target = FindBuildingDefenseArea(maximumCastPosition); break;
        case CardStyle::BuildingSafe: target = FindBuildingSafeArea(maximumCastPosition); break;
        case CardStyle::EnhanceSafeCapturePoint: target = FindSafeCapturePointToEnhance(maximumCastPosition); break;
        case CardStyle::EnhanceWeakCapturePoint: target = FindWeakCapturePointToEnhance(maximumCastPosition); break;
        case CardStyle::Assist: target = FindAssistArea(maximumCastPosition); break;
        case CardStyle::BuffEngaged: target = FindEngagedUnitToBuff(maximumCastPosition); break;
        case CardStyle::BuffBunker: target = FindBunkerToBuff(maximumCastPosition); break;
        case CardStyle::Hurt:
        default: target = FindGoodTargetToHurt(maximumCastPosition); break;
    }

    // Without a target no command is sent and no new waiting time is set; the action is simply
    // dropped.
    if (target.targetUnit != nullptr) {
        // The weaker the bot, the wider its aim.
        const int32_t spread = std::max(9 - DisplayTier(), 1);
        const int64_t dx = rng.Next(spread * 200) - spread * 100;
        const int64_t dy = rng.Next(spread * 800) - spread * 400;
        // The shift can push the aim past the card's bounds, so the position is restricted once
        // more.
        const Vector2Fixed aimed = RestrictCardToPlayableBounds(nextActionCardId, target.position + Vector2Fixed(dx, dy));
        commandForwarder.PlayerActionPlayCard(nextActionIndex, aimed);
        nextActionSimulationFrame =
            CurrentFrame() +
            (rng.Next(millisecondExtraWaitRange) + millisecondExtraGimpWait + millisecondWaitAfterCastingSpell) / 50;
    }
    nextActionIndex = -1;
}

// ---- Target finders -----------------------------------------------------------------------

BotBase::SpellTarget BotBase::RandomPick(const std::vector<Unit*>& units, bool extrapolate) {
    // The draw is an index, so the order of the list decides which unit a given draw names. A unit
    // listed twice is twice as likely.
    Unit* unit = units[static_cast<size_t>(rng.Next(static_cast<int32_t>(units.size())))];
    return {unit, extrapolate ? ExtrapolateUnitPosition(*unit) : unit->Position};
}

// Goes through groups of enemies in order of importance and stops at the first that offers a
// castable unit. Later groups are looked at only while the list is empty.
BotBase::SpellTarget BotBase::FindGoodTargetToHurt(Vector2Fixed maximumCastPosition) {
    const UnitTracker& tracker = BotRequire(context.services.unitTracker.get(), "unit tracker");
    const std::vector<Unit*>& enemies = EnemyUnits();
    const int32_t enemyUlmogs = tracker.activePlayerUlmogCount[static_cast<size_t>(eindex)];

    // Enemy ulmogs first.
    Candidates.clear();
    if (enemyUlmogs > 0) {
        int32_t met = 0;
        for (Unit* unit : enemies) {
            if (!unit->Alive || !IsUlmogClass(*unit)) continue;
            if (UnitInCastableRange(maximumCastPosition, *unit)) Candidates.push_back(unit);
            // Counts living ulmogs whether or not they can be reached, so the loop ends once the
            // tracker's number has been met.
            if (++met >= enemyUlmogs) break;
        }
    }

    // Then whoever is fighting the bot's ulmogs, doubly so when mid-swing.
    if (Candidates.empty() && tracker.activePlayerUlmogCount[static_cast<size_t>(pindex)] > 0) {
        Candidates.clear();
        for (Unit* unit : enemies) {
            Unit* target = AttackTargetOf(*unit);
            if (target == nullptr || !unit->doAvoidance || !unit->Alive) continue;
            if (BotIsBuilding(*target) || !IsUlmogClass(*target)) continue;
            if (!UnitInCastableRange(maximumCastPosition, *unit)) continue;
            Candidates.push_back(unit);
            // The second entry doubles the chance: with one attacker in mid-swing and one not, the
            // first is picked two times out of three.
            if (InAttackSwing(*unit)) Candidates.push_back(unit);
        }
    }

    // Then troops attacking a building.
    if (Candidates.empty()) {
        Candidates.clear();
        for (Unit* unit : enemies) {
            Unit* target = AttackTargetOf(*unit);
            if (target == nullptr || !unit->doAvoidance || !unit->Alive) continue;
            if (BotIsBuilding(*unit) || !BotIsBuilding(*target)) continue;
            if (UnitInCastableRange(maximumCastPosition, *unit)) Candidates.push_back(unit);
        }
    }

    if (!Candidates.empty()) return RandomPick(Candidates, true);

    // Last, any enemy troop at random.
    const int32_t enemyCount = tracker.activePlayerUnitCount[static_cast<size_t>(eindex)];
    // A single draw with no second attempt: if the unit it names is dead, a building or out of
    // range, the search ends without a target.
    if (enemyCount >= 1) {
        const int32_t i = rng.Next(enemyCount);
        // The index is drawn from the tracker's count, not from the list's length, so it is
        // checked before use.
        if (i < static_cast<int32_t>(enemies.size())) {
            Unit* unit = enemies[static_cast<size_t>(i)];
            if (unit != nullptr && unit->Alive && !BotIsBuilding(*unit) &&
                UnitInCastableRange(maximumCastPosition, *unit)) {
                return {unit, ExtrapolateUnitPosition(*unit)};
            }
        }
    }
    return {};
}

// Shared search of the heal and buff finders. Living own troops in range are sorted into ulmogs
// and others, and the others are considered only when no ulmog qualifies.
BotBase::SpellTarget BotBase::PickOwnUnit(Vector2Fixed maximumCastPosition, LifeBand band, bool ascending) {
    Candidates.clear();
    Ulmogs.clear();
    for (Unit* unit : OwnUnits()) {
        if (!unit->Alive || BotIsBuilding(*unit) || !UnitInCastableRange(maximumCastPosition, *unit)) continue;
        const int64_t fraction = LifeFraction(*unit);
        // AtMost499 keeps fractions up to 499, the other two bands keep 251 and above. A unit at
        // 400 therefore qualifies for healing as well as for a buff.
        if (band == LifeBand::AtMost499 ? fraction > 499 : fraction < 251) continue;
        if (band == LifeBand::Engaged) {
            if (!InAttackSwing(*unit)) continue;
            const Unit* target = AttackTargetOf(*unit);
            // Engaged also asks that the unit's target belongs to the enemy player, so striking at
            // something neutral does not count.
            if (target == nullptr || !target->unitStatsModifier || !target->unitStatsModifier->unitStats ||
                target->unitStatsModifier->unitStats->playerIndex != eindex) {
                continue;
            }
        }
        (IsUlmogClass(*unit) ? Ulmogs : Candidates).push_back(unit);
    }
    std::vector<Unit*>& chosen = Ulmogs.empty() ? Candidates : Ulmogs;
    if (chosen.empty()) return {};
    SortByLife(chosen, ascending);
    return RandomPick(chosen, true);
}

BotBase::SpellTarget BotBase::FindUnitToHeal(Vector2Fixed maximumCastPosition) {
    return PickOwnUnit(maximumCastPosition, LifeBand::AtMost499, true);
}

BotBase::SpellTarget BotBase::FindUnitToSupercharge(Vector2Fixed maximumCastPosition) {
    return PickOwnUnit(maximumCastPosition, LifeBand::AtLeast251, false);
}

BotBase::SpellTarget BotBase::FindEngagedUnitToBuff(Vector2Fixed maximumCastPosition) {
    return PickOwnUnit(maximumCastPosition, LifeBand::Engaged, false);
}

// Considers living own buildings with a life fraction of 749 or less. The aim is the present
// position, without looking ahead.
BotBase::SpellTarget BotBase::FindBuildingToSupercharge(Vector2Fixed maximumCastPosition) {
    Candidates.clear();
    for (Unit* unit : OwnUnits()) {
        if (unit->Alive && BotIsBuilding(*unit) && UnitInCastableRange(maximumCastPosition, *unit) &&
            LifeFraction(*unit) <= 749) {
            Candidates.push_back(unit);
        }
    }
    if (Candidates.empty()) return {};
    SortByLife(Candidates, true);
    return RandomPick(Candidates, false);
}

int64_t BotBase::DrawFieldX() {
    const int32_t limit = context.Match().FieldSpawnMaximumX;
    return rng.Next(-limit, limit);
}

// Finds the foremost own unit within the limit and spawns level with it, or level with the castle
// when there is none.
BotBase::SpellTarget BotBase::FindUlmogSpawnArea(Vector2Fixed maximumCastPosition) {
    Unit& castle = MyCastle();
    const int64_t s = Side();
    // Multiplying by Side() lets one maximum serve both players. With -1, a castle at 60000 and
    // units at 30000 and 12000 become -60000, -30000 and -12000; the largest is -12000, which
    // multiplied back gives 12000.
    int64_t best = s * castle.Position.Y;
    for (Unit* unit : OwnUnits()) {
        if (UnitInCastableRange(maximumCastPosition, *unit)) best = std::max(best, s * unit->Position.Y);
    }
    const int64_t x = DrawFieldX();
    // The castle fills the unit's place because DoNextAction takes a null unit as no target. The
    // cast goes to the position, not to the castle.
    return {&castle, Vector2Fixed(x, s * best)};
}

// Like FindUlmogSpawnArea, but gives no target when no own unit is within the limit, and then
// draws no number either.
BotBase::SpellTarget BotBase::FindAssistArea(Vector2Fixed maximumCastPosition) {
    Unit& castle = MyCastle();
    const int64_t s = Side();
    int64_t best = s * castle.Position.Y;
    const int64_t limit = s * maximumCastPosition.Y;
    bool found = false;
    for (Unit* unit : OwnUnits()) {
        if (s * unit->Position.Y < limit) {
            best = std::max(best, s * unit->Position.Y);
            found = true;
        }
    }
    if (!found) return {};
    const int64_t x = DrawFieldX();
    return {&castle, Vector2Fixed(x, s * best)};
}

// Places the building as far forward as the card's limit permits.
BotBase::SpellTarget BotBase::FindBuildingAttackArea(Vector2Fixed maximumCastPosition) {
    const int64_t x = DrawFieldX();
    return {&MyCastle(), Vector2Fixed(x, maximumCastPosition.Y)};
}

BotBase::SpellTarget BotBase::FindBuildingDefenseArea(Vector2Fixed /*maximumCastPosition*/) {
    Unit& castle = MyCastle();
    const int32_t towers = MyTowerCount();
    Unit* fore = pindex == 0 ? context.battlefield.foreTowerUnits[0] : context.battlefield.foreTowerUnits[1];
    Unit* back = pindex == 0 ? context.battlefield.backTowerUnits[0] : context.battlefield.backTowerUnits[1];
    const int64_t x = DrawFieldX();
    if (towers >= 1) {
        // With two or more towers the fore tower is the one to defend, with one left the back
        // tower.
        const Unit& tower = BotRequire(towers >= 2 ? fore : back, "tower for the bot");
        // The edge of the tower that faces the enemy.
        const int64_t edge = pindex == 0 ? tower.Position.Y + tower.spRadius() : tower.Position.Y - tower.spRadius();
        return {&castle, Vector2Fixed(x, edge)};
    }
    // With no tower left, a fixed line on the bot's own side is used.
    return {&castle, Vector2Fixed(x, pindex == 0 ? -65000 : 65000)};
}

// Places the building level with the castle, at one of two X positions. Once the towers are gone
// there is no target.
BotBase::SpellTarget BotBase::FindBuildingSafeArea(Vector2Fixed /*maximumCastPosition*/) {
    if (MyTowerCount() < 1) return {};
    Unit& castle = MyCastle();
    // The placement limit brings X = 80000 back to the field's edge.
    const int64_t x = rng.Next(2) != 0 ? 80000 : 10000;
    return {&castle, Vector2Fixed(x, castle.Position.Y)};
}

// Fills Candidates for the two capture point finders, which sort it in their own way. Points held
// by the other side or by nobody are left out.
void BotBase::ListCastableOwnCapturePoints(Vector2Fixed maximumCastPosition) {
    Candidates.clear();
    for (Unit* point : context.battlefield.capturePoints) {
        const auto* effect = point->GetAlwaysUpdateEffect<CapturePointEffect>();
        if (effect == nullptr) throw InvalidOperationException("Bot: a capture point has no capture point effect");
        if (effect->teamIndex == pindex && UnitInCastableRange(maximumCastPosition, *point)) Candidates.push_back(point);
    }
}

BotBase::SpellTarget BotBase::FindSafeCapturePointToEnhance(Vector2Fixed maximumCastPosition) {
    ListCastableOwnCapturePoints(maximumCastPosition);
    if (Candidates.empty()) return {};
    const int64_t castleY = MyCastle().Position.Y;
    // Measures distance along Y only. With the castle at -60000, a point at -20000 is 40000 away
    // and comes before one at 10000, which is 70000 away.
    StableSortInPlace(Candidates, [castleY](const Unit* a, const Unit* b) {
        return std::abs(a->Position.Y - castleY) < std::abs(b->Position.Y - castleY);
    });
    return RandomPick(Candidates, false);
}

BotBase::SpellTarget BotBase::FindWeakCapturePointToEnhance(Vector2Fixed maximumCastPosition) {
    ListCastableOwnCapturePoints(maximumCastPosition);
    if (Candidates.empty()) return {};
    // Same list as in the finder above, but ordered by life, the weakest first.
    SortByLife(Candidates, true);
    return RandomPick(Candidates, false);
}

// Chooses the tower by the number still standing, fore tower first, as FindBuildingDefenseArea
// does, but aims at its centre. The cast limit is not tested here; DoNextAction restricts the
// final position.
BotBase::SpellTarget BotBase::FindBunkerToBuff(Vector2Fixed /*maximumCastPosition*/) {
    const int32_t towers = MyTowerCount();
    Unit* tower = nullptr;
    if (towers >= 2)
        tower = pindex == 0 ? context.battlefield.foreTowerUnits[0] : context.battlefield.foreTowerUnits[1];
    else if (towers == 1)
        tower = pindex == 0 ? context.battlefield.backTowerUnits[0] : context.battlefield.backTowerUnits[1];
    if (tower == nullptr) return {};
    return {tower, tower->Position};
}

}  // namespace Quarrystone::Drovn::Game
