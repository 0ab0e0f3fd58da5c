#pragma once
// The small controls the development scenes' canvases share: a dropdown whose list opens to its
// right, one item per option below one another ("<name>/List/Item<i>"), and a labelled button.

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/ui/ui_types.h"
#include "ui/toolkit/builder.h"

namespace Quarrystone::Drovn::Game {

struct DevControlLook {
    glm::vec2 size{220, 44};          // a dropdown's or a button's
    float itemHeight = 40;            // of a dropdown's list items
    float listGap = 6;                // between a dropdown and its list
    float fontSize = 24;
    Platform::Color back{0.18f, 0.2f, 0.26f, 0.95f};
    Platform::Color item{0.26f, 0.3f, 0.4f, 1.0f};
    Platform::Color text{1, 1, 1, 1};
};

// A dropdown node anchored at the canvas's upper left at `at` (its upper left corner), its
// caption "<name>/Label"; the caller adds OnValueChanged and Bind.
Toolkit::Node DevDropdown(std::string name, const std::vector<std::string>& options, int value, glm::vec2 at,
                          const DevControlLook& look = {});
// A button anchored at the upper left at `at`, its label "<name>/Label"; the caller adds OnClick.
Toolkit::Node DevButton(std::string name, std::string label, glm::vec2 at, const DevControlLook& look = {});
// A text anchored at the upper left at `at`, of the look's size and colour.
Toolkit::Node DevText(std::string name, std::string text, glm::vec2 at, const DevControlLook& look = {});

}  // namespace Quarrystone::Drovn::Game
