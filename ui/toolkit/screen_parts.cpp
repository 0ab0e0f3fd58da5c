/*
 * Builds the nodes for labels, boxes and column items, and looks up display text. The overloads
 * lead into one another: a placed label first makes the unplaced one, which gets its look from
 * StyleText, and PlaceAt then sets anchor, position and size. Overloads without an anchor pass
 * Anchor::Center on to the same path.
 */
#include "ui/toolkit/screen_parts.h"

#include <utility>

#include "platform/text/localization.h"

namespace Quarrystone::Drovn::Game::Toolkit {

namespace {

// Sizes, colours and aligns a node's text, which takes no pointer hits.
Node StyleText(Node node, float fontSize, Platform::Color color, Platform::TextAnchor align) {
    // The setters work on the by-value parameter, which is then returned by name, so it can be
    // moved out.
    node.FontSize(fontSize).Color(color).Align(align).Hits(false);
    return node;
}

// Shared by the placed plain and rich labels; Box sets the same three properties itself.
Node PlaceAt(Node node, glm::vec2 anchor, glm::vec2 at, glm::vec2 size) {
    node.Anchor(anchor).At(at).Size(size);
    return node;
}

}  // namespace

Node Label(std::string name, std::string_view text, float fontSize, Platform::Color color, Platform::TextAnchor align) {
    return StyleText(Node(std::move(name)).Text(text), fontSize, color, align);
}

// The second argument tells the overloads apart: a text means an unplaced label, one vec2 pair a
// centred label, and a further vec2 in front an anchored one.
Node Label(std::string name, glm::vec2 at, glm::vec2 size, float fontSize, Platform::Color color, std::string_view text,
           Platform::TextAnchor align) {
    return Label(std::move(name), Anchor::Center, at, size, fontSize, color, text, align);
}

Node Label(std::string name, glm::vec2 anchor, glm::vec2 at, glm::vec2 size, float fontSize, Platform::Color color,
           std::string_view text, Platform::TextAnchor align) {
    return PlaceAt(Label(std::move(name), text, fontSize, color, align), anchor, at, size);
}

Node RichLabel(std::string name, std::string_view text, float fontSize, Platform::Color color, Platform::TextAnchor align) {
    return StyleText(Node(std::move(name)).RichText(text), fontSize, color, align);
}

Node RichLabel(std::string name, glm::vec2 at, glm::vec2 size, float fontSize, Platform::Color color, std::string_view text,
               Platform::TextAnchor align) {
    return PlaceAt(RichLabel(std::move(name), text, fontSize, color, align), Anchor::Center, at, size);
}

Node Box(std::string name, glm::vec2 anchor, glm::vec2 at, glm::vec2 size, Platform::Color color) {
    Node node(std::move(name));
    node.Anchor(anchor).At(at).Size(size).Image(color).Hits(false);
    return node;
}

Node Box(std::string name, glm::vec2 at, glm::vec2 size, Platform::Color color) {
    return Box(std::move(name), Anchor::Center, at, size, color);
}

Node ColumnItem(std::string name, float height) {
    Node node(std::move(name));
    node.Size({0, height}).Preferred(-1, height);
    return node;
}

Node ColumnLabel(std::string name, float height, std::string_view text, float fontSize, Platform::Color color,
                 Platform::TextAnchor align) {
    // The item's height is fixed before the text goes in, so it comes from `height` and not from
    // the font size.
    return StyleText(ColumnItem(std::move(name), height).Text(text), fontSize, color, align);
}

std::string TextOrKey(const Platform::Localization& texts, std::string_view key) {
    // An entry whose text is empty counts as missing too: if Get gives an empty string for "Ok",
    // the result is "Ok". The result is a new string, so it stays valid when the table changes.
    const std::string& text = texts.Get(key);
    return text.empty() ? std::string(key) : text;
}

std::string TextOrKey(Platform::Engine& engine, std::string_view key) { return TextOrKey(Platform::Localization::Of(engine), key); }

}  // namespace Quarrystone::Drovn::Game::Toolkit
