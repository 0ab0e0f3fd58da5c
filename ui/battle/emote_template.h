#pragma once
// The emote parts of the battle display in placeholder art: a bubble, a picker button, and the
// panel (the open and mute buttons, the picker grid over them, the two sides' bubble origins and
// the container the parts move to while the end-of-battle screen shows).

#include "platform/engine/game_object.h"

namespace Quarrystone::Drovn::Game {

class GameplayHud;

Platform::Prefab EmoteTemplate();
Platform::Prefab EmoteButtonTemplate();

// Builds the panel into the display: the end-screen container under `endScreenLayer` (beneath the
// end-of-battle screen in the hierarchy, so that only the parts' own layer lifts them over it), the
// gameplay container and the local side's origin under `inGame`, the opponent's origin as
// `inGame`'s first child.
void BuildEmotePanel(Platform::GameObject& endScreenLayer, Platform::GameObject& inGame, GameplayHud& hud);

}  // namespace Quarrystone::Drovn::Game
