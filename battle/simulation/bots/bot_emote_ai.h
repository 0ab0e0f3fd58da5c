#pragma once
// Decides whether and which emotes a trainer bot shows: at the start and end of a match,
// when towers fall and when the opponent sends one. It has a generator of its own, apart
// from the bot's and from the battle's, and a per-match budget of emotes drawn at set-up
// (often none at all).

#include <array>
#include <cstdint>

#include "battle/simulation/bots/bot_random.h"
#include "rules/shared_enums.h"

namespace Quarrystone::Drovn::Game {

class BotSmartyPants;

class BotEmoteAI {
public:
    using EmoteEmotion = SharedDataDefinitions::EmoteEmotion;
    using EmoteEvent = SharedDataDefinitions::EmoteEvent;

    static constexpr int32_t maxEmoteLimit = 10;
    // Per mille.
    static constexpr int32_t baseEmoteUseChance = 50;
    static constexpr int32_t responseSilenceDuration = 9000;
    static constexpr int32_t millisecondWaitAfterPressingEmote = 500;
    static constexpr int32_t millisecondRandomWaitEmote = 4500;
    static constexpr int32_t millisecondRandomWaitEmoteBegin = 4250;

    explicit BotEmoteAI(uint32_t seed = BotRandom::ClockSeed()) noexcept : r(seed) {}

    // Draws the budget and whether the match start and end get an emote (counted now).
    void Initialize(BotSmartyPants& bot);
    // The current frame plus a random wait of 500 to 4999 ms, in frames.
    int64_t GetNextRandomEmoteFrame();
    // Loads an emote on the bot when the event calls for one and the budget allows.
    // eventId is the received emote for EmoteReceived, 0 otherwise.
    void OnEmoteEvent(EmoteEvent ev, int32_t eventId);

    int32_t emoteLimit = 0;
    int32_t emotesUsed = 0;
    bool doMatchBegunEmote = false;
    bool doMatchEndEmote = false;
    BotSmartyPants* botAI = nullptr;
    static constexpr std::array<EmoteEmotion, 4> happyEmotes{EmoteEmotion::Grin, EmoteEmotion::Laugh,
                                                             EmoteEmotion::Tongue, EmoteEmotion::ThumbsUp};
    static constexpr std::array<EmoteEmotion, 3> upsetEmotes{EmoteEmotion::Angry, EmoteEmotion::Cry,
                                                             EmoteEmotion::Meh};
    static constexpr std::array<EmoteEmotion, 4> battleCompleteEmotes{EmoteEmotion::Cry, EmoteEmotion::Grin,
                                                                      EmoteEmotion::Laugh, EmoteEmotion::ThumbsUp};
    BotRandom r;

private:
    int64_t CurrentFrame() const;
    BotSmartyPants& Bot() const;
};

}  // namespace Quarrystone::Drovn::Game
