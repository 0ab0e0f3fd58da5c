#pragma once
// The small pieces every screen is written with: a label, a plain box, showing a part and the
// text of a key. Kept here, below every screen folder, so that no folder copies them (sibling
// folders may not include one another, and a unity build would find the copies' names clash).
//
//   Label("Title", N.titleAt, N.titleSize, N.titleFont, N.text)     // centred on its spot
//   Label("Caption", caption, N.font, N.text).Stretch()             // placed by the caller
//   Box("Frame", Anchor::Top, N.frameAt, N.frameSize, N.frame)
//   Show(screen.closeButton, !busy);
//   okLabel->SetText(TextOrKey(engine, "Ok"));

#include <glm/vec2.hpp>

#include <string>
#include <string_view>
#include <type_traits>

#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"
#include "ui/toolkit/builder.h"

namespace Quarrystone::Platform {
class Engine;
class Localization;
}  // namespace Quarrystone::Platform

namespace Quarrystone::Drovn::Game::Toolkit {

// A text that takes no pointer hits, placed by the caller.
Node Label(std::string name, std::string_view text, float fontSize, Platform::Color color,
           Platform::TextAnchor align = Platform::TextAnchor::MiddleCenter);
// The same with its anchors and pivot at the parent's centre, at `at`, of `size`.
Node Label(std::string name, glm::vec2 at, glm::vec2 size, float fontSize, Platform::Color color, std::string_view text = "",
           Platform::TextAnchor align = Platform::TextAnchor::MiddleCenter);
// The same with its anchors and pivot at `anchor` (a corner or an edge of the parent).
Node Label(std::string name, glm::vec2 anchor, glm::vec2 at, glm::vec2 size, float fontSize, Platform::Color color,
           std::string_view text = "", Platform::TextAnchor align = Platform::TextAnchor::MiddleCenter);
// A label that reads its text's markup (colours, sizes in percent), placed by the caller; and the
// same centred at `at`, of `size`.
Node RichLabel(std::string name, std::string_view text, float fontSize, Platform::Color color,
               Platform::TextAnchor align = Platform::TextAnchor::MiddleCenter);
Node RichLabel(std::string name, glm::vec2 at, glm::vec2 size, float fontSize, Platform::Color color, std::string_view text = "",
               Platform::TextAnchor align = Platform::TextAnchor::MiddleCenter);

// A plain rectangle of one colour that takes no pointer hits, its anchors and pivot at `anchor`
// (the parent's centre when not given), at `at`, of `size`.
Node Box(std::string name, glm::vec2 anchor, glm::vec2 at, glm::vec2 size, Platform::Color color);
Node Box(std::string name, glm::vec2 at, glm::vec2 size, Platform::Color color);

// Activates or deactivates a part's object (nothing for an empty Ref).
template <class C>
void Show(const Platform::Ref<C>& part, bool shown) {
    if (!part) return;
    if constexpr (std::is_same_v<C, Platform::GameObject>) part->SetActive(shown);
    else part->object().SetActive(shown);
}

// The text of `key` in the current language, or the key itself when the table has none.
std::string TextOrKey(const Platform::Localization& texts, std::string_view key);
std::string TextOrKey(Platform::Engine& engine, std::string_view key);

// An item of a column: as wide as the column lays it out, `height` high (its height and its
// preferred height, so that it keeps it in a column that sizes its children and in one that does not).
Node ColumnItem(std::string name, float height);
// A text that takes no pointer hits as such an item.
Node ColumnLabel(std::string name, float height, std::string_view text, float fontSize, Platform::Color color,
                 Platform::TextAnchor align = Platform::TextAnchor::MiddleCenter);

}  // namespace Quarrystone::Drovn::Game::Toolkit
