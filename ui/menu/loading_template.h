#pragma once
// The loading screen's template: a LoadingScreen on its root, on a 1080 × 1920 canvas of its own
// over the battle's screens (placeholder art).

#include "platform/engine/game_object.h"
#include "platform/ui/ui_types.h"

namespace Quarrystone::Drovn::Game {

struct LoadingLayout {
    int sortingOrder = 30;   // over the battle display (10) and its notices (20)
    float bannerWidth = 900, bannerHeight = 300;
    glm::vec2 myBannerAt{0, 520}, opponentBannerAt{0, -220};
    glm::vec2 clanSize{120, 120}, clanIconSize{80, 80};   // a banner's clan badge
    float nameFontSize = 56, smallFontSize = 40, statusFontSize = 48, percentFontSize = 52, vsFontSize = 110;
    glm::vec2 barAt{0, -560}, barSize{860, 60};
    float tipY = -720;
    // While matching, the cancel button in the opponent banner's place, the bot button under it.
    glm::vec2 matchButtonSize{420, 140}, botButtonOffset{0, -180};
    glm::vec2 stripsAt{0, 150}, stripsSize{1080, 240}, stripSize{0, 120};   // two strips across the screen
    float gateWidth = 540;
    // A banner's rune tile: its icon, the level marks under it, the name to its left.
    float runeTileSize = 80, runeMarkSize = 14, runeMarkGap = 4, runeNameWidth = 240, runeFontSize = 32;
    int runeMarks = 5;
    int tipsAndTricksCount = 5;   // the text table's "TipsAndTricks_1" to "TipsAndTricks_5"
    glm::vec2 loadingFillRange{0.0f, 1.0f};
    Platform::Color background{0.08f, 0.1f, 0.16f, 1}, banner{0.15f, 0.25f, 0.45f, 1}, opponent{0.45f, 0.15f, 0.15f, 1},
        bar{0.2f, 0.2f, 0.25f, 1}, fill{0.95f, 0.7f, 0.15f, 1}, strip{0.4f, 0.6f, 1.0f, 0.5f}, text{1, 1, 1, 1},
        cancel{0.7f, 0.25f, 0.2f, 1}, gate{0.35f, 0.3f, 0.25f, 1};
};

Platform::Prefab LoadingScreenTemplate(LoadingLayout layout = {});

}  // namespace Quarrystone::Drovn::Game
