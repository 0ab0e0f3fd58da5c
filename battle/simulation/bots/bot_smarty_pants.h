#pragma once
// The normal computer opponent of trainer battles and bot-against-bot runs. It waits between
// actions by its strength, picks an action when it has none, carries it out once it has the
// mana, and shows emotes through the battle's network messenger. Against a newer opponent
// (fewer than 5 wins) it is slower and avoids ulmog-rarity spells more strictly.
//
//     BotSmartyPants& bot = context.Spawn<BotSmartyPants>(context, forwarder, seed);
//     context.lockstepSimulation->AddPostFrameObserver(bot);   // it now thinks after every frame

#include <cstdint>
#include <string>

#include "battle/simulation/bots/bot_base.h"
#include "battle/simulation/bots/bot_emote_ai.h"

namespace Quarrystone::Drovn::Game {

class BotSmartyPants : public BotBase {
public:
    // Per mille of castle life below which the match is about to end.
    static constexpr int32_t castleLossThreshhold = 50;
    static constexpr int32_t gameStartEventDelay = 500;

    // seed drives the bot's choices and, through a derived seed, its emotes. Needs the
    // profiles of both players (the bot's tier, the opponent's wins).
    BotSmartyPants(GameSimulationContext& c, ICommandForwarder& commandForwarder,
                   uint32_t seed = BotRandom::ClockSeed());

    // Answers the other player's emotes.
    void EmoteReceived(int32_t playerIndex, int32_t emoteIndex) override;
    // A newly loaded emote replaces one still waiting.
    void LoadNextEmote(int32_t ndx, int64_t targetFrame) noexcept;
    // "cast" / "Cast" for a spell, "spawn" / "Spawn" otherwise; descriptive only.
    std::string nextActionName() const;
    std::string nextActionNameIC() const;
    // The current frame of the battle (the emote AI times its emotes with it).
    int64_t Frame() const { return CurrentFrame(); }

    int64_t nextEmoteSimulationFrame = 0;
    int32_t loadedEmoteIndex = -1;
    BotEmoteAI emoteAI;
    // Events already reported, each once.
    bool lostFrontTower = false;
    bool lostBackTower = false;
    bool destroyedFrontTower = false;
    bool destroyedBackTower = false;
    bool gameStartEmoteTrigger = false;
    bool gameOverImminent = false;

protected:
    void ThinkFrame() override;

private:
    void CheckBuildingState();
};

}  // namespace Quarrystone::Drovn::Game
