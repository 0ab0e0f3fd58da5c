#pragma once
// What the battle knows of a computer opponent: it thinks after every simulated frame and
// hears of every emote shown.

#include <cstdint>

namespace Quarrystone::Drovn::Game {

class IBot {
public:
    virtual ~IBot() = default;

    virtual void Think() = 0;
    virtual void EmoteReceived(int32_t playerIndex, int32_t emoteIndex) = 0;
};

}  // namespace Quarrystone::Drovn::Game
