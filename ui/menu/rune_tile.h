#pragma once
// A rune's small tile, as the loading screen's banners show the rune a player brings: the rune's
// icon and name and one lit mark per level.

#include <cstdint>
#include <vector>

#include "platform/ui/graphic.h"
#include "presentation/collection.h"

namespace Quarrystone::Drovn::Game {

class RuneTile final : public RuneProgressEntryUI {
public:
    void InitializeSimple(const SharedDataDefinitions::SeasonRuneInfo& runeInfo, int32_t runeCurrentLevel) override;

    Platform::Ref<Platform::Image> runeIcon;
    Platform::Ref<Platform::Text> runeName;
    std::vector<Platform::Ref<Platform::Image>> levelMarks;   // in level order
    Platform::Color litColor{1, 1, 1, 1}, unlitColor{1, 1, 1, 0.25f};
};

}  // namespace Quarrystone::Drovn::Game
