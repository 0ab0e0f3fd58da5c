#pragma once
// The rune selection screen until the collection screens bring it: a panel whose battle button
// closes it, switches itself off and runs the pending battle's callback; its close button leaves
// without a battle.

#include <functional>

#include "platform/ui/widgets.h"
#include "presentation/collection.h"

namespace Quarrystone::Drovn::Game {

class RuneSelectionPlaceholder final : public RuneSelectionUI {
public:
    Platform::Ref<Platform::Button> battleButton;   // runs OnBattlePress; set in the scene

    void RefreshRunes(bool /*destroyOldEntries*/) override {}
    void Show(bool battlePending, std::function<void()> closeCallback) override;
    void OnBattlePress();
    void Close();
    void Hide() override { Close(); }


private:
    std::function<void()> pending_;
};

}  // namespace Quarrystone::Drovn::Game
