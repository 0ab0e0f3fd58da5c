/*
 * Plays a fixed script against the human: the constructor deals the hands and links planned
 * actions into an endless ring, and ThinkFrame then weakens the buildings once, runs one-shot
 * actions and, when not paused, steps through the ring. Both chains point into actions_ and share
 * one deadline, nextActionMilliseconds, so a one-shot action pushes back the planned ones. A
 * tutorialIndex other than 0 or 1 gets no ring, and the bot picks actions as mana allows.
 */
#include "battle/simulation/bots/tutorial_bot.h"

#include <algorithm>
#include <array>

#include "battle/units/capture_points/capture_point_effect.h"
#include "battle/view/capture_point_visuals_switch.h"
#include "battle/simulation/command_forwarder.h"
#include "battle/simulation/deck_dealer.h"
#include "battle/base/game_constants.h"
#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/game_time_frame_handler.h"
#include "battle/units/components/unit_life.h"
#include "battle/units/life/life_stat.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"
#include "battle/units/unit_factory.h"
#include "battle/units/unit_tracker.h"
#include "lockstep/errors.h"
#include "rules/player_profile.h"

namespace Quarrystone::Drovn::Game {

namespace {

constexpr int32_t kHumanFirstBattleSpell = 82;
constexpr int32_t kHumanSecondBattleSpell = 83;
constexpr int32_t kHalvedBotUnit = 55;
// Position matters: the entry at index 2, 81, is placed in troop slot 2 when the deck holds it.
constexpr std::array<int32_t, 4> kHumanTroopSlots{70, 71, 81, 73};

const SharedDataDefinitions::PublicDeck& TutorialBotActiveDeckOf(const GameSimulationContext& context, int32_t player) {
    const auto& profile = context.playerProfiles[static_cast<size_t>(player)];
    if (!profile || !profile->ActiveDeck) {
        throw InvalidOperationException("TutorialBot: player " + std::to_string(player) + " has no active deck");
    }
    return *profile->ActiveDeck;
}

std::vector<int32_t> CardIds(const std::optional<std::vector<SharedDataDefinitions::PublicCard>>& cards) {
    std::vector<int32_t> ids;
    if (cards) {
        for (const auto& card : *cards) ids.push_back(card.CardId);
    }
    return ids;
}

IUnitLife& TutorialBotLifeOf(Unit& unit) {
    if (unit.unitLife == nullptr) throw InvalidOperationException("TutorialBot: a unit has no life component");
    return *unit.unitLife;
}

LifeStatModifier& TutorialBotLifeModifierOf(Unit& unit) {
    if (!unit.unitStatsModifier || !unit.unitStatsModifier->lifeStat) {
        throw InvalidOperationException("TutorialBot: a unit has no life stats");
    }
    return *unit.unitStatsModifier->lifeStat;
}

bool IsTower(const Unit& unit) {
    return unit.unitStatsModifier && unit.unitStatsModifier->unitStats &&
           unit.unitStatsModifier->unitStats->lifeStat && unit.unitStatsModifier->unitStats->lifeStat->isTower;
}

// Half the maximum health, and half the present life taken away.
void Halve(Unit& unit) {
    TutorialBotLifeModifierOf(unit).maxHealth.SubtractMultiplier(500);
    IUnitLife& life = TutorialBotLifeOf(unit);
    // The life is read after the maximum was cut, and the division rounds down: 101 left gives 50
    // damage.
    life.TakeDamage(unit, life.currentLife() / 2);
}

}  // namespace

TutorialBot::TutorialBot(GameSimulationContext& c, ICommandForwarder& commandForwarder, int32_t tutorialIndex,
                         uint32_t seed)
    : BotBase(c, commandForwarder, seed), tutorialIndex(tutorialIndex) {
    AdjustDecksAndRules();
}

TutorialBot::PlannedAction& TutorialBot::NewAction(int32_t delay, NextActionType type, int32_t index,
                                                   Vector2Fixed position) {
    // Each action gets its own heap object, so pointers and references to it stay valid when
    // actions_ grows. AdjustDecksAndRules relies on this when it takes the addresses of several
    // new actions in one call.
    auto action = std::make_unique<PlannedAction>();
    action->millisecondDelayBeforeAction = delay;
    action->actionType = type;
    action->actionIndex = index;
    action->actionPosition = position;
    actions_.push_back(std::move(action));
    return *actions_.back();
}

void TutorialBot::BuildLoop(std::vector<PlannedAction*> chain) {
    // The modulo closes the ring: of five entries, index 4 leads to (4 + 1) % 5 = 0. The chain
    // must not be empty. The deadline is left alone, so the first entry's own delay counts only
    // when the ring comes round to it or a one-shot chain runs out before it.
    for (size_t i = 0; i < chain.size(); ++i) chain[i]->nextAction = chain[(i + 1) % chain.size()];
    plannedAction = chain.front();
}

void TutorialBot::AdjustDecksAndRules() {
    if (context.battleServices.deckDealer == nullptr)
        throw InvalidOperationException("TutorialBot: the battle has no deck dealer");
    DeckDealer& dealer = *context.battleServices.deckDealer;

    // The bot plays its own deck in deck order.
    const auto& botDeck = TutorialBotActiveDeckOf(context, 1);
    const std::vector<int32_t> botTroops = CardIds(botDeck.TroopCards);
    const std::vector<int32_t> botSpells = CardIds(botDeck.SpellCards);
    dealer.SetHandForTutorial(1, botTroops, botSpells);

    // The human's troops: the lesson's troops in fixed slots when the deck has them, the
    // rest of the deck filling the gaps in deck order.
    const auto& humanDeck = TutorialBotActiveDeckOf(context, 0);
    const std::vector<int32_t> deckTroops = CardIds(humanDeck.TroopCards);
    const std::vector<int32_t> deckSpells = CardIds(humanDeck.SpellCards);
    std::array<int32_t, 4> troops{0, 0, 0, 0};
    // First pass: lesson troops go to their own slots, and 0 marks a gap. A deck of 71, 12, 70, 5
    // gives 70, 71, 0, 0, which the second pass turns into 70, 71, 12, 5.
    for (size_t slot = 0; slot < troops.size(); ++slot) {
        if (std::find(deckTroops.begin(), deckTroops.end(), kHumanTroopSlots[slot]) != deckTroops.end()) {
            troops[slot] = kHumanTroopSlots[slot];
        }
    }
    auto isLessonTroop = [](int32_t id) {
        return std::find(kHumanTroopSlots.begin(), kHumanTroopSlots.end(), id) != kHumanTroopSlots.end();
    };
    // Kept across slots, so a deck entry fills at most one gap. When the deck runs out, the
    // remaining gaps stay 0.
    size_t nextDeckTroop = 0;
    for (int32_t& slot : troops) {
        if (slot != 0) continue;
        while (nextDeckTroop < deckTroops.size()) {
            const int32_t id = deckTroops[nextDeckTroop++];
            if (id != 0 && !isLessonTroop(id)) {
                slot = id;
                break;
            }
        }
    }

    std::vector<int32_t> spells;
    if (tutorialIndex == 1) {
        // The lesson's spell is always the third card.
        int32_t count = 0;
        for (const int32_t id : deckSpells) {
            if (id == 0 || id == kHumanSecondBattleSpell) continue;
            if (count >= 8) break;
            spells.push_back(id);
            ++count;
            // Deck spells 1, 2, 4 become 1, 2, 83, 4. Both increments count towards the limit of
            // 8, which leaves room for seven deck spells.
            if (count == 2) {
                spells.push_back(kHumanSecondBattleSpell);
                ++count;
            }
        }
        dealer.SetHandForTutorial(0, troops, spells);

        // Drawn once, from 0 to 2, so each round of the ring plays the same hand slot.
        const int32_t handSlot = rng.Next(3);
        // A delay of 0 still means a later frame, because ThinkFrame runs at most one planned
        // action per call and needs a time past the deadline.
        BuildLoop({&NewAction(30000, NextActionType::Warrior, 0), &NewAction(0, NextActionType::Warrior, 1),
                   &NewAction(30000, NextActionType::Warrior, 0), &NewAction(0, NextActionType::Warrior, 3),
                   &NewAction(0, NextActionType::Card, handSlot)});
    } else if (tutorialIndex == 0) {
        if (context.battleServices.gameTimeFrameHandler == nullptr) {
            throw InvalidOperationException("TutorialBot: the battle has no time handler");
        }
        context.battleServices.gameTimeFrameHandler->OverrideGameTimeLimitForTutorial();

        // The lesson's spell comes first.
        spells.push_back(kHumanFirstBattleSpell);
        // The lesson's spell is already counted, so up to seven deck spells follow.
        int32_t count = 1;
        for (const int32_t id : deckSpells) {
            if (id == 0 || id == kHumanFirstBattleSpell) continue;
            if (count >= 8) break;
            spells.push_back(id);
            ++count;
        }
        dealer.SetHandForTutorial(0, troops, spells);

        BuildLoop({&NewAction(30000, NextActionType::Warrior, 0), &NewAction(0, NextActionType::Warrior, 1)});
    } else {
        // Leaves the human's hand undealt and the bot unpaused, with no planned action; ThinkFrame
        // then picks its own.
        return;
    }
    pauseTutorialAI_ = true;
}

void TutorialBot::AddOneShotAction(NextActionType actType, int32_t actIndex, Vector2Fixed actPosition,
                                   int32_t actDelay) {
    PlannedAction& action = NewAction(actDelay, actType, actIndex, actPosition);
    if (oneShotAction == nullptr) {
        oneShotAction = &action;
        // Replaces whatever deadline the planned ring had. A delay of 1000 at frame 200 gives
        // 11000, and the action runs at frame 221, the first whose time is greater.
        nextActionMilliseconds = static_cast<int32_t>(actDelay + CurrentFrame() * 50);
        return;
    }
    PlannedAction* last = oneShotAction;
    while (last->nextAction != nullptr) last = last->nextAction;
    // The deadline stays as it is: this delay starts to count when its predecessor has run.
    // One-shot chains end in null, so the walk to the last entry ends.
    last->nextAction = &action;
}

void TutorialBot::CarryOut(const PlannedAction& action) {
    switch (action.actionType) {
        case NextActionType::Warrior: commandForwarder.PlayerActionSpawnUnit(action.actionIndex); break;
        case NextActionType::Card:
            commandForwarder.PlayerActionPlayCard(action.actionIndex, action.actionPosition);
            break;
        case NextActionType::PauseAI: pauseTutorialAI_ = true; break;
        case NextActionType::UnpauseAI: pauseTutorialAI_ = false; break;
    }
}

void TutorialBot::ApplyDamage() {
    // Set before the checks, so an exception below does not lead to a second attempt that would
    // halve buildings again.
    appliedDamage = true;
    if (context.battlefield.castleUnits[1] == nullptr)
        throw InvalidOperationException("TutorialBot: the battle has no blue castle");
    if (context.services.unitTracker == nullptr)
        throw InvalidOperationException("TutorialBot: the battle has no unit tracker");
    // A copy: a tower destroyed here leaves the tracker's list while it is walked.
    const std::vector<Unit*> botUnits = context.services.unitTracker->activePlayerUnits[static_cast<size_t>(pindex)];

    if (tutorialIndex == 1) {
        Halve(*context.battlefield.castleUnits[1]);
        for (Unit* unit : botUnits) {
            if (IsTower(*unit)) Halve(*unit);
        }
        if (context.services.unitFactory == nullptr)
            throw InvalidOperationException("TutorialBot: the battle has no unit factory");
        const auto& stats = context.services.unitFactory->GetUnitStatForTutorial(kHalvedBotUnit, 1);
        if (!stats || !stats->lifeStat) throw InvalidOperationException("TutorialBot: unit 55 has no life stats");
        stats->lifeStat->maxHealth /= 2;
        ShowCapturePointVisuals(true);
    } else if (tutorialIndex == 0) {
        Halve(*context.battlefield.castleUnits[1]);
        for (Unit* unit : botUnits) {
            if (!IsTower(*unit)) continue;
            // Of the bot's towers, the front one takes its whole present life as damage and the
            // back one is halved; a tower at neither position is left alone.
            if (unit->Position == GameConstants::blueFrontTowerPosition) {
                TutorialBotLifeOf(*unit).TakeDamage(*unit, TutorialBotLifeOf(*unit).currentLife());
            } else if (unit->Position == GameConstants::blueBackTowerPosition) {
                Halve(*unit);
            }
        }
        // Every point belongs to the human and cannot be taken.
        for (Unit* point : context.battlefield.capturePoints) {
            auto* effect = point->GetAlwaysUpdateEffect<CapturePointEffect>();
            if (effect == nullptr) throw InvalidOperationException("TutorialBot: a capture point has no capture point effect");
            effect->teamIndex = 0;
            effect->maxOccupants = 0;
        }
        context.playZones.capturePointChanged[0] = true;
        ShowCapturePointVisuals(false);
    }
}

void TutorialBot::ShowCapturePointVisuals(bool shown) const {
    // The switch takes the opposite sense: shown as true passes false. Without a switch nothing
    // happens.
    if (ICapturePointVisualsSwitch* visuals = context.services.capturePointVisuals) visuals->SetVisualizersDisabled(!shown);
}

void TutorialBot::ThinkFrame() {
    const int64_t frame = CurrentFrame();
    const int64_t t = frame * 50;

    // Comes before the pause test, since the bot starts paused and the buildings must be weak from
    // its first frame.
    if (!appliedDamage) ApplyDamage();

    // At most one one-shot action runs per frame. With delays of 0 or more, the planned ring
    // cannot act while one is waiting, as both test the same deadline and this block moves it
    // first.
    if (oneShotAction != nullptr && t > nextActionMilliseconds) {
        const PlannedAction& head = *oneShotAction;
        CarryOut(head);
        oneShotAction = head.nextAction;
        if (oneShotAction != nullptr) {
            nextActionMilliseconds = static_cast<int32_t>(oneShotAction->millisecondDelayBeforeAction + t);
        } else if (plannedAction != nullptr) {
            nextActionMilliseconds = static_cast<int32_t>(plannedAction->millisecondDelayBeforeAction + t);
        }
    }

    // Tested after the one-shot block, so an unpause carried out there counts in the same frame.
    if (pauseTutorialAI_) return;
    if (frame < delayUntilFirstAction) return;

    if (plannedAction == nullptr) {
        if (frame >= nextActionSimulationFrame) {
            if (nextActionIndex == -1) PickNextAction();
            if (Mana() >= nextActionManaNeeded) DoNextAction();
        }
        return;
    }

    if (t <= nextActionMilliseconds) return;
    if (context.services.unitTracker == nullptr)
        throw InvalidOperationException("TutorialBot: the battle has no unit tracker");
    const UnitTracker& tracker = *context.services.unitTracker;
    // The planned action waits until the bot has fewer active units than the human: 2 against 2
    // holds it back, 2 against 3 lets it go. The deadline stays passed, so it runs in the first
    // frame where that holds.
    if (tracker.activePlayerUnitCount[1] >= tracker.activePlayerUnitCount[0]) return;
    CarryOut(*plannedAction);
    plannedAction = plannedAction->nextAction;
    if (plannedAction != nullptr) {
        nextActionMilliseconds = static_cast<int32_t>(plannedAction->millisecondDelayBeforeAction + t);
    }
}

}  // namespace Quarrystone::Drovn::Game
