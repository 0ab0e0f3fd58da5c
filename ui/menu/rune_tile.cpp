/*
 * Draws one rune's icon, name and level marks on a tile, skipping each part whose reference is not
 * set.
 */
#include "ui/menu/rune_tile.h"

#include <string>

#include "platform/text/localization.h"
#include "ui/toolkit/screen_parts.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game {

void RuneTile::InitializeSimple(const SharedDataDefinitions::SeasonRuneInfo& runeInfo, int32_t runeCurrentLevel) {
    const int32_t runeId = runeInfo.RuneId;
    if (runeIcon) {
        // Rune ids count from 1; an id without an icon shows none rather than a plain square.
        const SpriteManager* sprites = SpriteManager::instance(engine());
        // Widening to 64 bits first keeps the subtraction from overflowing for the lowest id. Id 1
        // reads icon 0, and id 0 gives -1, which counts as unknown.
        const int64_t index = int64_t{runeId} - 1;
        const bool known = sprites && index >= 0 && index < static_cast<int64_t>(sprites->runeIcons.size());
        if (known) runeIcon->sprite = sprites->runeIcons[static_cast<size_t>(index)];
        else runeIcon->sprite.clear();
        runeIcon->SetEnabled(known);
    }
    if (runeName) {
        runeName->SetText(Toolkit::TextOrKey(engine(), "RuneName_" + std::to_string(runeId)));
    }
    // At level 2 marks 0 and 1 are lit; a level above the number of marks lights them all.
    for (size_t level = 0; level < levelMarks.size(); ++level)
        if (levelMarks[level]) levelMarks[level]->color = static_cast<int64_t>(level) < runeCurrentLevel ? litColor : unlitColor;
}

}  // namespace Quarrystone::Drovn::Game
