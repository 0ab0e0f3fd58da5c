/*
 * Runs queued player actions against the battle on the simulation's frame clock, and fires delayed
 * callbacks on that same clock. FrameEnd walks the pending list and passes each due action to
 * ExecuteAction, which takes a verdict from CheckAction and then either logs a RejectionWarning or
 * hands the action to the card factory, the rune factory, the emote event or Surrender. Initialize
 * must come first, since it stores the context that FrameEnd and ExecuteAction work on and
 * registers for the frame calls. A missing service throws InvalidOperationException, while a bad
 * action is only dropped.
 */
#include "battle/simulation/game_action_executor.h"

#include <charconv>
#include <iterator>
#include <limits>
#include <string>
#include <utility>

#include "battle/simulation/card_factory.h"
#include "battle/simulation/deck_dealer.h"
#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/mana_manager.h"
#include "battle/simulation/rune_factory.h"
#include "battle/units/components/unit_life.h"
#include "battle/units/unit.h"
#include "lockstep/errors.h"
#include "lockstep/math/vector2_fixed.h"
#include "lockstep/math/wrapping.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

using SharedDataDefinitions::ActionType;
using SharedDataDefinitions::GameAction;

namespace {

// One simulation frame; delayed actions count down in whole frames.
constexpr int32_t kExecutorFrameMilliseconds = 50;

bool ExecutorIsPlayer(int32_t playerIndex) { return playerIndex == 0 || playerIndex == 1; }

// An enum variable can hold a number that names no enumerator. Such a value matches no case here
// and ends at the final return. CheckAction depends on this test, because its own switch accepts
// every type it does not list.
bool IsKnownActionType(ActionType type) {
    switch (type) {
        case ActionType::PlayCard:
        case ActionType::PlayEmote:
        case ActionType::PlayRune:
        case ActionType::SetBoostedCard:
        case ActionType::Surrender: return true;
    }
    return false;
}

// Turns a missing service into an exception that names it, so callers can use the result without a
// null check of their own. The name completes the sentence, as in "The battle context has no mana
// manager."
template <class T>
T& ExecutorRequire(T* service, const char* name) {
    if (service == nullptr) throw InvalidOperationException(std::string("The battle context has no ") + name + ".");
    return *service;
}

// For services held by unique_ptr. Ownership stays with the holder; the caller only borrows a
// reference.
template <class T>
T& ExecutorRequire(const std::unique_ptr<T>& service, const char* name) {
    return ExecutorRequire(service.get(), name);
}

// The number's decimal digits at the end of `text`, as std::to_string writes them.
void ExecutorAppendNumber(std::string& text, int64_t number) {
    // The longest int64_t takes 20 characters, a minus sign and 19 digits, so to_chars cannot run
    // out of room and its error code needs no check.
    char digits[24];
    const auto written = std::to_chars(std::begin(digits), std::end(digits), number);
    text.append(digits, written.ptr);
}

}  // namespace

// The context is stored before the handler is registered, so a frame call cannot find it null. It
// is kept as a plain pointer and must outlive the frame calls.
void GameActionExecutor::Initialize(GameSimulationContext& context) {
    gameSimulationContext = &context;
    // Room for a busy turn's actions, so that queueing them takes nothing from the heap.
    gameActionList.reserve(16);
    lateWarning_.reserve(128);   // the longest late warning is about 100 characters
    ExecutorRequire(context.lockstepSimulation, "lockstep simulation").AddFrameHandler(*this);
}

// Example at frame 10 with target frames 12, 10, 15, 9: 12 stays in slot 0, 10 runs, 15 moves to
// slot 1, and 9 runs with the late warning. The walk ends with kept 2 and index 4, so slots 2 and
// 3 are erased and 12, 15 remain in order.
void GameActionExecutor::FrameEnd() {
    GameSimulationContext& context = ExecutorRequire(gameSimulationContext, "battle context");
    const int64_t currentFrame = ExecutorRequire(context.lockstepSimulation, "lockstep simulation").SimulationFrame();

    // One pass that keeps the actions of later frames at the front, in their order, and runs
    // the due ones: removing each from the middle would make a frame quadratic in its actions.
    // By index, with the count read anew: an action may add actions while it runs, and those
    // land behind the walk and are reached in turn. The actions run leave the list even when
    // one throws; that one stays, as it has not run.
    struct Compaction {
        std::vector<GameAction>& list;
        std::size_t kept = 0;
        std::size_t index = 0;
        // Runs on a normal exit and while an exception unwinds. The slots from kept up to index
        // hold actions that have run or been copied forward, so erasing exactly that range loses
        // no pending action.
        ~Compaction() {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(kept),
                       list.begin() + static_cast<std::ptrdiff_t>(index));
        }
    } walk{gameActionList};
    // These are references into walk, not copies, so the destructor sees how far the loop got.
    std::size_t& kept = walk.kept;
    for (std::size_t& index = walk.index; index < gameActionList.size(); ++index) {
        const int64_t targetFrame = gameActionList[index].targetSimulationFrame;
        if (currentFrame < targetFrame) {
            // kept never passes index, and when they differ the slot at kept has already been run
            // or moved, so this overwrites nothing still needed.
            if (kept != index) gameActionList[kept] = gameActionList[index];
            ++kept;
            continue;
        }
        // A copy, not a reference: an action that adds another can make the vector reallocate,
        // which would leave a reference dangling while the action still runs.
        const GameAction action = gameActionList[index];

        // Actions for later frames were kept above, so a difference here means that the target
        // frame has passed.
        if (currentFrame != targetFrame && context.log != nullptr) {
            lateWarning_.assign("Game Action scheduled for simulation frame ");
            ExecutorAppendNumber(lateWarning_, targetFrame);
            lateWarning_.append(", but executed on simulation frame ");
            ExecutorAppendNumber(lateWarning_, currentFrame);
            context.log->LogWarning(lateWarning_);
        }

        ExecuteAction(action);
    }
}

void GameActionExecutor::ExecuteAction(const GameAction& action) {
    GameSimulationContext& context = ExecutorRequire(gameSimulationContext, "battle context");

    const GameActionRejection rejection = CheckAction(context, action);
    if (rejection != GameActionRejection::None) {
        if (context.log != nullptr) context.log->LogWarning(RejectionWarning(rejection, action));
        // The sender's booking is display only; release it as for a play that failed.
        if (ExecutorIsPlayer(action.playerId) && action.actionType == ActionType::PlayCard)
            ExecutorRequire(context.battleServices.manaManager, "mana manager")
                .ActionExecuted(action.playerId, action.actionId);
        return;
    }

    // CheckAction has passed the action, so the player is 0 or 1 and the type is one of the five
    // listed; no default is needed.
    switch (action.actionType) {
        case ActionType::PlayCard:
            // actionNumber is the card id here and the emote index for PlayEmote. actionId is
            // separate: it identifies the booking to release.
            ExecutorRequire(context.battleServices.cardFactory, "card factory")
                .PlayCard(action.actionNumber, action.playerId,
                          Lockstep::Math::Vector2Fixed(action.actionPositionX, action.actionPositionY));
            ExecutorRequire(context.battleServices.manaManager, "mana manager")
                .ActionExecuted(action.playerId, action.actionId);
            break;
        case ActionType::PlayEmote:
            context.ShowPlayerEmote(action.playerId, action.actionNumber);
            break;
        case ActionType::PlayRune:
            ExecutorRequire(context.battleServices.runeFactory, "rune factory").PlayRune(action.playerId);
            ExecutorRequire(context.battleServices.manaManager, "mana manager")
                .ActionExecuted(action.playerId, action.actionId);
            break;
        case ActionType::SetBoostedCard:
            break;
        case ActionType::Surrender:
            Surrender(action.playerId);
            break;
    }
}

// Reached only through ExecuteAction, which has checked the context pointer and the player, so the
// pointer is used directly and any player other than 0 is 1. The surrender is written to the score
// before the castle is damaged, so whatever the damage sets off can already see it.
void GameActionExecutor::Surrender(int32_t playerId) {
    GameSimulationContext& context = *gameSimulationContext;
    context.score.surrenderedPlayerId = playerId;
    context.score.HasSomeoneSurrendered = true;

    Unit* castle = playerId == 0 ? context.battlefield.castleUnits[0] : context.battlefield.castleUnits[1];
    if (castle == nullptr)
        throw InvalidOperationException("Player " + std::to_string(playerId) + " surrendered without a castle.");
    if (castle->unitLife == nullptr)
        throw InvalidOperationException("The castle of player " + std::to_string(playerId) + " has no life.");
    // The largest int64_t stands for "all of it", so the castle's remaining life need not be read
    // first.
    castle->unitLife->TakeUnresistableDamage(*castle, std::numeric_limits<int64_t>::max());
}

// The order matters: the player and type tests come first, so the cases below can rely on both.
// Runes, boosted cards and surrenders need no further test and pass through the default.
GameActionRejection GameActionExecutor::CheckAction(const GameSimulationContext& context, const GameAction& action) {
    if (!ExecutorIsPlayer(action.playerId)) return GameActionRejection::UnknownPlayer;
    if (!IsKnownActionType(action.actionType)) return GameActionRejection::UnknownActionType;
    switch (action.actionType) {
        case ActionType::PlayCard: return CheckCardPlay(context, action.playerId, action.actionNumber);
        case ActionType::PlayEmote:
            // Both bounds are inclusive: 0 and 10 pass, -1 and 11 are rejected.
            if (action.actionNumber < firstEmoteIndex || action.actionNumber > lastEmoteIndex)
                return GameActionRejection::UnknownEmote;
            return GameActionRejection::None;
        default: return GameActionRejection::None;
    }
}

// The first failed test decides the reason, so a card missing from both the ruleset and the hand
// is reported as UnknownCard. A known spell that is still in the deck gives CardNotInHand.
GameActionRejection GameActionExecutor::CheckCardPlay(const GameSimulationContext& context, int32_t playerIndex,
                                                      int32_t cardId) {
    if (!ExecutorIsPlayer(playerIndex)) return GameActionRejection::UnknownPlayer;
    if (!context.ruleset) throw InvalidOperationException("The battle has no ruleset.");
    if (context.ruleset->GetCardRule(cardId) == nullptr) return GameActionRejection::UnknownCard;
    if (!ExecutorRequire(context.battleServices.deckDealer, "deck dealer").CardInHand(playerIndex, cardId))
        return GameActionRejection::CardNotInHand;
    return GameActionRejection::None;
}

// Example: action 7 of player 1 for frame 120 with emote 11 gives "Game Action 7 of player 1 for
// simulation frame 120 dropped: emote 11 is not between 0 and 10."
std::string GameActionExecutor::RejectionWarning(GameActionRejection rejection, const GameAction& action) {
    std::string reason;
    switch (rejection) {
        case GameActionRejection::None: reason = "nothing is wrong with it"; break;
        case GameActionRejection::UnknownPlayer: reason = "there is no such player"; break;
        case GameActionRejection::UnknownActionType:
            reason = "action type " + std::to_string(static_cast<int32_t>(action.actionType)) + " is unknown";
            break;
        case GameActionRejection::UnknownCard:
            reason = "card " + std::to_string(action.actionNumber) + " is not in the ruleset";
            break;
        case GameActionRejection::CardNotInHand:
            reason = "card " + std::to_string(action.actionNumber) + " is not in the player's hand";
            break;
        case GameActionRejection::UnknownEmote:
            reason = "emote " + std::to_string(action.actionNumber) + " is not between " +
                     std::to_string(firstEmoteIndex) + " and " + std::to_string(lastEmoteIndex);
            break;
    }
    return "Game Action " + std::to_string(action.actionId) + " of player " + std::to_string(action.playerId) +
           " for simulation frame " + std::to_string(action.targetSimulationFrame) + " dropped: " + reason + ".";
}

ApplyActionAfterDuration::ApplyActionAfterDuration(GameSimulationContext& context, int32_t applyInMilliseconds,
                                                   std::function<void()> action)
    : context(&context), action(std::move(action)), millisecondsTillAction(applyInMilliseconds) {}

// The loop is looked up before the handler is spawned, so a context without one throws and leaves
// no unregistered handler behind.
ApplyActionAfterDuration& ApplyActionAfterDuration::ScheduleAction(GameSimulationContext& context,
                                                                   int32_t applyInMilliseconds,
                                                                   std::function<void()> action) {
    auto& loop = ExecutorRequire(context.lockstepSimulation, "lockstep simulation");
    auto& handler = context.Spawn<ApplyActionAfterDuration>(context, applyInMilliseconds, std::move(action));
    loop.AddFrameHandler(handler);
    return handler;
}

// Time falls in whole frames, so a delay is rounded up to the next multiple of 50 ms. 120 ms goes
// to 70, 20 and then -30, and fires at the end of the third frame.
void ApplyActionAfterDuration::FrameBegin() {
    millisecondsTillAction = Lockstep::Math::WrapSub32(millisecondsTillAction, kExecutorFrameMilliseconds);
}

// A delay of zero or slightly below is already under 1 and fires at the first frame end.
void ApplyActionAfterDuration::FrameEnd() {
    if (millisecondsTillAction >= 1) return;
    // Calling an empty std::function would throw, so an empty one is skipped and the handler still
    // unregisters.
    if (action) action();
    ExecutorRequire(context->lockstepSimulation, "lockstep simulation").RemoveFrameHandler(*this);
}

}  // namespace Quarrystone::Drovn::Game
