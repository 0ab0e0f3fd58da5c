/*
 * Reports battle events to the emote AI, then carries out an action once its time and mana have
 * come, and otherwise sends a waiting emote. Emotes wait in a single slot, filled by LoadNextEmote
 * and emptied on sending. Acting ends the frame's thinking early, so actions go before emotes.
 */
#include "battle/simulation/bots/bot_smarty_pants.h"

#include <algorithm>

#include "battle/simulation/game_simulation_context.h"
#include "battle/units/components/unit_life.h"
#include "battle/units/unit.h"
#include "lockstep/errors.h"
#include "rules/player_profile.h"

namespace Quarrystone::Drovn::Game {

namespace {

bool Standing(const Unit* tower) {
    if (tower == nullptr) throw InvalidOperationException("Bot: the battle has no tower to watch");
    return tower->Alive;
}

int64_t CastleLifeFraction(const Unit* castle) {
    if (castle == nullptr || castle->unitLife == nullptr) {
        throw InvalidOperationException("Bot: the battle has no castle to watch");
    }
    return castle->unitLife->currentLifeFraction();
}

}  // namespace

BotSmartyPants::BotSmartyPants(GameSimulationContext& c, ICommandForwarder& commandForwarder, uint32_t seed)
    : BotBase(c, commandForwarder, seed), emoteAI(BotRandom::DeriveSeed(seed, 1)) {
    // The first action comes between frames 30 and 79.
    nextActionSimulationFrame = (rng.Next(2500) + 1500) / 50;
    // Tier 3 gives 600 ms; from tier 8 upwards it stays at 100.
    millisecondExtraWaitRange = std::max(9 - DisplayTier(), 1) * 100;
    emoteAI.Initialize(*this);
    const int32_t wins = HumanPlayerProfile().Wins;
    // An opponent with 2 wins gives 3, hence 4500 ms of extra wait; 5 or more wins give 0 and no
    // extra wait.
    const int32_t gimp = wins < 5 ? 5 - wins : 0;
    millisecondExtraGimpWait = gimp * 1500;
    AIGimpLevel = gimp;
}

void BotSmartyPants::ThinkFrame() {
    CheckBuildingState();

    const int64_t frame = CurrentFrame();
    if (frame >= nextActionSimulationFrame) {
        // -1 means nothing is picked. A picked action is kept while mana is short, so the bot
        // saves up for it instead of choosing again.
        if (nextActionIndex == -1) PickNextAction();
        if (Mana() >= nextActionManaNeeded) {
            DoNextAction();
            // A waiting emote goes out with the next frame's thinking.
            return;
        }
    }

    if (loadedEmoteIndex >= 0 && frame >= nextEmoteSimulationFrame) {
        if (context.networkMessenger == nullptr || context.lockstepSimulation == nullptr) {
            throw InvalidOperationException("Bot: the battle has no network messenger for emotes");
        }
        context.networkMessenger->SendEmoteMessage(context.lockstepSimulation->LockStepTurnID(), loadedEmoteIndex);
        // Frees the slot, so the emote goes out once.
        loadedEmoteIndex = -1;
    }
}

void BotSmartyPants::CheckBuildingState() {
    using SharedDataDefinitions::EmoteEvent;
    // 500 / 50 - 1 is 9, so the event fires at the first thinking from frame 10 on.
    if (!gameStartEmoteTrigger && CurrentFrame() > gameStartEventDelay / 50 - 1) {
        gameStartEmoteTrigger = true;
        emoteAI.OnEmoteEvent(EmoteEvent::MatchBegin, 0);
    }

    // The arrays are indexed by player, so the bot's own side and the enemy's swap with pindex.
    Unit* ownFore = pindex == 0 ? context.battlefield.foreTowerUnits[0] : context.battlefield.foreTowerUnits[1];
    Unit* ownBack = pindex == 0 ? context.battlefield.backTowerUnits[0] : context.battlefield.backTowerUnits[1];
    Unit* enemyFore = pindex == 0 ? context.battlefield.foreTowerUnits[1] : context.battlefield.foreTowerUnits[0];
    Unit* enemyBack = pindex == 0 ? context.battlefield.backTowerUnits[1] : context.battlefield.backTowerUnits[0];
    // The flag is tested first and set before the event, so a fallen tower is reported once and
    // not looked at again.
    if (!lostFrontTower && !Standing(ownFore)) {
        lostFrontTower = true;
        emoteAI.OnEmoteEvent(EmoteEvent::LostOwnTower, 0);
    }
    if (!lostBackTower && !Standing(ownBack)) {
        lostBackTower = true;
        emoteAI.OnEmoteEvent(EmoteEvent::LostOwnTower, 0);
    }
    if (!destroyedFrontTower && !Standing(enemyFore)) {
        destroyedFrontTower = true;
        emoteAI.OnEmoteEvent(EmoteEvent::DestroyedEnemyTower, 0);
    }
    if (!destroyedBackTower && !Standing(enemyBack)) {
        destroyedBackTower = true;
        emoteAI.OnEmoteEvent(EmoteEvent::DestroyedEnemyTower, 0);
    }

    // Either castle counts, the bot's own or the enemy's: 49 per mille triggers it, 50 does not.
    if (!gameOverImminent && (CastleLifeFraction(context.battlefield.castleUnits[0]) < castleLossThreshhold ||
                              CastleLifeFraction(context.battlefield.castleUnits[1]) < castleLossThreshhold)) {
        gameOverImminent = true;
        emoteAI.OnEmoteEvent(EmoteEvent::MatchEnd, 0);
    }
}

void BotSmartyPants::EmoteReceived(int32_t playerIndex, int32_t emoteIndex) {
    // The bot's own emotes are ignored, so it does not answer itself.
    if (playerIndex != pindex) emoteAI.OnEmoteEvent(SharedDataDefinitions::EmoteEvent::EmoteReceived, emoteIndex);
}

void BotSmartyPants::LoadNextEmote(int32_t ndx, int64_t targetFrame) noexcept {
    nextEmoteSimulationFrame = targetFrame;
    loadedEmoteIndex = ndx;
}

std::string BotSmartyPants::nextActionName() const {
    return nextActionType == NextActionType::Card ? "cast" : "spawn";
}

std::string BotSmartyPants::nextActionNameIC() const {
    return nextActionType == NextActionType::Card ? "Cast" : "Spawn";
}

}  // namespace Quarrystone::Drovn::Game
