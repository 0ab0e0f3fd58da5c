#pragma once
// The rune selection screen until the collection screens bring it: a panel whose battle button
// closes it, switches itself off and runs the pending battle's callback; its close button leaves
// without a battle. Its rune tiles open the rune info popup when the screen carries one.

#include <functional>
#include <vector>

#include "platform/ui/widgets.h"
#include "presentation/collection.h"
#include "ui/menu/rune_tile.h"

namespace Quarrystone::Drovn::Game {

class RuneSelectionPlaceholder final : public RuneSelectionUI {
public:
    Platform::Ref<Platform::Button> battleButton;   // runs OnBattlePress; set in the scene

    // The tiles show the season's runes, in the rules' order; a shown info popup redraws.
    void RefreshRunes(bool destroyOldEntries) override;
    void Show(bool battlePending, std::function<void()> closeCallback) override;
    void OnBattlePress();
    void Close();
    void Hide() override { Close(); }
    // A rune tile: the info popup (when the screen has one) opens on that rune from the tile.
    void OnRunePress(int32_t slot);

    std::vector<Platform::Ref<RuneTile>> runeTiles;   // set in the scene, by the rules' rune order

private:
    std::function<void()> pending_;
};

}  // namespace Quarrystone::Drovn::Game
