#pragma once
// The rune info popup's description: built as a child of the rune screen, which binds it as its
// runeInfoPopup (the screen's template takes it as a prefab). Placeholder art; every number in
// RuneInfoLayout.
//
//   RuneInfoUI
//     Dimmer  MoveTarget
//     Body / Tile (IconRoot/Icon Marks/Mark0..4 Progress/Fill)  Name Level LevelSmall LevelLarge
//            Description Info Close Toggle (ClanSymbol (Border Background Icon) UpgradeSymbol)
//            Upgrades (UpgradesLabel Spacer Level0..)  Contributors/Viewport/Content (Row...)
//            Slider (Bar (Fill Glow) Label)  Buttons (Upgrade (Label Amount) Boost (Label Amount))
//            Contribute (Button0..2/Label)  Select/Label  PointTarget
//     StatPopup (Pointer Grid (Border Background WarriorTitle Stat0..))
//
// A list row: Background Rank Content Check Points/Amount.

#include <glm/vec2.hpp>

#include "platform/ui/ui_types.h"
#include "ui/toolkit/builder.h"

namespace Quarrystone::Drovn::Game {

struct RuneInfoLayout {
    Platform::Color dim{0, 0, 0, 0}, body{0.17f, 0.14f, 0.26f, 1}, text{1, 1, 1, 1}, accent{0.95f, 0.75f, 0.3f, 1},
        row{0.22f, 0.2f, 0.32f, 1}, check{0.35f, 0.8f, 0.4f, 1}, points{0.45f, 0.3f, 0.75f, 1}, bar{0.08f, 0.08f, 0.12f, 1},
        fill{0.55f, 0.4f, 0.95f, 1}, glow{1, 1, 1, 0}, upgrade{0.3f, 0.7f, 0.35f, 1}, boost{0.25f, 0.55f, 0.9f, 1},
        contribute{0.55f, 0.35f, 0.8f, 1}, select{0.95f, 0.7f, 0.15f, 1}, close{0.7f, 0.25f, 0.2f, 1}, toggle{0.3f, 0.3f, 0.45f, 1},
        tile{0.12f, 0.1f, 0.18f, 1}, mark{1, 1, 1, 1}, markSlot{1, 1, 1, 0.15f}, runePoint{0.75f, 0.55f, 1, 1},
        popup{0.1f, 0.1f, 0.16f, 0.98f}, popupBorder{0.95f, 0.75f, 0.3f, 1}, clear{0, 0, 0, 0}, boostValue{0.4f, 0.85f, 1, 1};
    // Dark rows by rune rank (clan, one, two, three).
    Platform::Color darkRows[4] = {{0.16f, 0.13f, 0.2f, 1}, {0.13f, 0.15f, 0.2f, 1}, {0.14f, 0.18f, 0.15f, 1}, {0.2f, 0.14f, 0.13f, 1}};
    float fontSize = 38, smallFontSize = 30, titleFontSize = 52;

    glm::vec2 bodySize{960, 1500};
    glm::vec2 tileAt{-330, 560}, tileSize{220, 220}, iconSize{150, 150}, markSize{26, 26}, progressSize{200, 16};
    glm::vec2 iconAt{0, 20}, marksAt{0, -78}, progressAt{0, -100};
    float markSpacing = 36;
    int marks = 5;
    glm::vec2 nameAt{100, 640}, nameSize{560, 80}, levelAt{100, 560}, levelSize{560, 60}, descriptionAt{100, 440},
        descriptionSize{600, 150};
    glm::vec2 infoAt{440, 580}, infoSize{80, 80}, closeAt{440, 700}, closeSize{90, 90};
    glm::vec2 toggleAt{-330, 395}, toggleSize{220, 70};
    glm::vec2 listAt{0, 40}, listSize{880, 560};
    float rowHeight = 80, rowSpacing = 8, listLabelHeight = 60, spacerHeight = 8;
    glm::vec2 sliderAt{0, -300}, sliderSize{800, 60};
    glm::vec2 buttonsAt{0, -430}, buttonsSize{880, 150}, actionSize{380, 130};
    float upgradeX = -220, boostX = 220;
    float buttonContainerPreferredHeight = 150;
    glm::vec2 contributeSize{260, 130};
    float contributeStep = 300;
    glm::vec2 selectAt{0, -620}, selectSize{400, 120};
    glm::vec2 pointSize{40, 40}, pointTargetSize{60, 60};
    glm::vec2 statPopupAt{120, 300}, statPopupSize{700, 900}, pointerAt{320, 500}, pointerSize{40, 40};
    float statRowHeight = 90;
    glm::vec2 contentStartPos{0, 0};
};

// The popup's description, and the same as a prefab for the rune screen's template.
Toolkit::Node RuneInfoPopupDescription(const RuneInfoLayout& layout = {});
Platform::Prefab RuneInfoPopupTemplate(const RuneInfoLayout& layout = {});
// One row of either list.
Toolkit::Node RuneInfoRowDescription(const RuneInfoLayout& layout = {});

}  // namespace Quarrystone::Drovn::Game
