#include "ui/toolkit/screen_parts.h"

#include <utility>

#include "platform/text/localization.h"

namespace Quarrystone::Drovn::Game::Toolkit {

Node Label(std::string name, std::string_view text, float fontSize, Platform::Color color, Platform::TextAnchor align) {
    Node node(std::move(name));
    node.Text(text).FontSize(fontSize).Color(color).Align(align).Hits(false);
    return node;
}

Node Label(std::string name, glm::vec2 at, glm::vec2 size, float fontSize, Platform::Color color, std::string_view text,
           Platform::TextAnchor align) {
    Node node = Label(std::move(name), text, fontSize, color, align);
    node.Anchor(Anchor::Center).At(at).Size(size);
    return node;
}

Node Box(std::string name, glm::vec2 anchor, glm::vec2 at, glm::vec2 size, Platform::Color color) {
    Node node(std::move(name));
    node.Anchor(anchor).At(at).Size(size).Image(color).Hits(false);
    return node;
}

Node Box(std::string name, glm::vec2 at, glm::vec2 size, Platform::Color color) {
    return Box(std::move(name), Anchor::Center, at, size, color);
}

std::string TextOrKey(const Platform::Localization& texts, std::string_view key) {
    const std::string& text = texts.Get(key);
    return text.empty() ? std::string(key) : text;
}

std::string TextOrKey(Platform::Engine& engine, std::string_view key) { return TextOrKey(Platform::Localization::Of(engine), key); }

Node ColumnItem(std::string name, float height) {
    Node node(std::move(name));
    node.Size({0, height}).Preferred(-1, height);
    return node;
}

Node ColumnLabel(std::string name, float height, std::string_view text, float fontSize, Platform::Color color,
                 Platform::TextAnchor align) {
    Node node = ColumnItem(std::move(name), height);
    node.Text(text).FontSize(fontSize).Color(color).Align(align).Hits(false);
    return node;
}

}  // namespace Quarrystone::Drovn::Game::Toolkit
