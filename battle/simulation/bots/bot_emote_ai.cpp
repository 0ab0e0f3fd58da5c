/*
 * Turns match events into emotes loaded on the bot for a later frame. Initialize must come first:
 * it stores the bot pointer, draws the match's budget and reserves start and end emotes from it.
 * OnEmoteEvent then spends what is left on replies and tower events, each passing a 5% roll.
 */
#include "battle/simulation/bots/bot_emote_ai.h"

#include <cmath>

#include "battle/simulation/bots/bot_smarty_pants.h"
#include "lockstep/errors.h"

namespace Quarrystone::Drovn::Game {

namespace {

// Frames a first reply waits: the opponent's early emotes go unanswered.
constexpr int64_t kFirstAnsweringFrame = BotEmoteAI::responseSilenceDuration / 50 + 1;

}  // namespace

BotSmartyPants& BotEmoteAI::Bot() const {
    if (botAI == nullptr) throw InvalidOperationException("BotEmoteAI: not initialised");
    return *botAI;
}

int64_t BotEmoteAI::CurrentFrame() const { return Bot().Frame(); }

void BotEmoteAI::Initialize(BotSmartyPants& bot) {
    botAI = &bot;
    // A triangular spread: a full budget is rare, none at all is common.
    const int32_t x = r.Next(0, 66);
    // x = 0 gives 11, x = 55 gives 11 - 10 = 1, and 56 to 65 all round up to 11, leaving 0.
    emoteLimit = 11 - static_cast<int32_t>(std::ceil((std::sqrt(8.0 * x + 1.0) - 1.0) / 2.0));
    if (r.Next(0, 1000) <= 49 && emotesUsed < emoteLimit) {
        ++emotesUsed;
        doMatchBegunEmote = true;
    }
    // The start emote has already been counted, so with a limit of 1 it leaves no room for this
    // one.
    if (r.Next(0, 1000) <= 49 && emotesUsed < emoteLimit) {
        ++emotesUsed;
        doMatchEndEmote = true;
    }
}

int64_t BotEmoteAI::GetNextRandomEmoteFrame() {
    // Whole division turns 500 to 4999 ms into 10 to 99 frames of 50 ms.
    return CurrentFrame() + (r.Next(millisecondRandomWaitEmote) + millisecondWaitAfterPressingEmote) / 50;
}

void BotEmoteAI::OnEmoteEvent(EmoteEvent ev, int32_t eventId) {
    const EmoteEmotion* list = nullptr;
    int32_t length = 0;
    switch (ev) {
        case EmoteEvent::MatchBegin:
            // Counted at set-up.
            if (doMatchBegunEmote) {
                Bot().LoadNextEmote(static_cast<int32_t>(EmoteEmotion::ThumbsUp),
                                    CurrentFrame() + r.Next(millisecondRandomWaitEmoteBegin) / 50);
            }
            return;
        case EmoteEvent::MatchEnd:
            // No budget check here, since Initialize already counted this emote.
            if (doMatchEndEmote) {
                const EmoteEmotion emote = battleCompleteEmotes[static_cast<size_t>(r.Next(0, 4))];
                Bot().LoadNextEmote(static_cast<int32_t>(emote), CurrentFrame() + 1);
            }
            return;
        case EmoteEvent::EmoteReceived:
            // 9000 / 50 + 1 makes frame 181 the first that can be answered.
            if (CurrentFrame() < kFirstAnsweringFrame) return;
            if (r.Next(0, 1000) <= 49 && eventId >= 0 && eventId <= static_cast<int32_t>(EmoteEmotion::Angry)) {
                list = happyEmotes.data();
                length = static_cast<int32_t>(happyEmotes.size());
            }
            break;
        case EmoteEvent::LostOwnTower:
            if (r.Next(0, 1000) <= 49) {
                list = upsetEmotes.data();
                length = static_cast<int32_t>(upsetEmotes.size());
            }
            break;
        case EmoteEvent::DestroyedEnemyTower:
            if (r.Next(0, 1000) <= 49) {
                list = happyEmotes.data();
                length = static_cast<int32_t>(happyEmotes.size());
            }
            break;
    }
    // A null list means the roll failed or the received id was out of range.
    if (list == nullptr || emotesUsed >= emoteLimit) return;
    const EmoteEmotion emote = list[r.Next(0, length)];
    const int64_t frame = GetNextRandomEmoteFrame();
    Bot().LoadNextEmote(static_cast<int32_t>(emote), frame);
    ++emotesUsed;
}

}  // namespace Quarrystone::Drovn::Game
