/*
 * Describes the mock battle interface as a tree of toolkit nodes and turns it into a prefab. The
 * small helpers each build one slot, MockGameplayDescription puts them together, and
 * MockGameplayTemplate wraps the result. Bind connects nodes to fields of MockGameplayUI and
 * OnClick to its methods, so the screen holds no logic of its own. MockBattleBinder sits on the
 * same root object, because it looks for the interface there when a battle starts.
 */
#include "debugtools/mock_gameplay_ui.h"
#include "ui/toolkit/builder.h"

namespace Quarrystone::Drovn::Game {
namespace {

using Platform::Color;
using Toolkit::Node;
using Toolkit::Role;

// The mock's numbers: a portrait screen of 1080 by 1920, the hand and troops along the bottom.
constexpr struct {
    int order = 90;   // over the battle interface
    glm::vec2 reference{1080, 1920};
    Color field{0, 0, 0, 0};                 // the click surface: invisible
    Color cardColor{0.85f, 0.85f, 0.85f, 1}; // an unselected hand button
    Color card{0.3f, 0.35f, 0.6f, 1};
    Color troop{0.55f, 0.3f, 0.3f, 1};
    // Slots run from the first position by the step: hand slots at x -230, 0 and 230, which at a
    // width of 200 leaves gaps of 30. The troop row works the same way, at -255, -85, 85 and 255
    // with gaps of 20. Another slot count needs a new first position to stay centred.
    glm::vec2 handSize{200, 260}, handFirstAt{-230, 300};
    float handStep = 230;
    glm::vec2 cardInset{12, 12};
    glm::vec2 troopSize{150, 190}, troopFirstAt{-255, 110};
    float troopStep = 170;
    glm::vec2 costSize{60, 40};
    float costFont = 28;
    glm::vec2 manaTextSize{160, 60}, manaTextAt{-420, 300};
    float manaFont = 40;
    glm::vec2 sliderSize{900, 30}, sliderAt{0, 460};
    Color sliderBack{0.15f, 0.15f, 0.2f, 1}, sliderFill{0.75f, 0.3f, 1.0f, 1};
    float manaMax = 10;
    glm::vec2 panelSize{760, 420};
    Color panel{0.05f, 0.05f, 0.08f, 0.95f};
    glm::vec2 messageSize{700, 240}, messageAt{0, 60};
    float messageFont = 44;
    glm::vec2 restartSize{320, 90}, restartAt{0, -130};
    Color restart{0.25f, 0.6f, 0.3f, 1};
} N;

// Anchored to the parent's top right corner and moved in by half its own size, here 30 and 20. The
// text starts empty; ShowCard fills it by searching for a Text below the slot's image.
Node MockCost() {
    return Node("Cost").Anchor({1, 1}).Size(N.costSize).At({-N.costSize.x / 2, -N.costSize.y / 2}).Text("")
               .FontSize(N.costFont).Align(Platform::TextAnchor::MiddleCenter).Hits(false);
}

// The index given to CardClicked is also used to look up cardButtons and cardImages, so the slots
// have to be built in index order. The button's own image carries the selection tint, while the
// inset Card image shows the sprite and lets clicks through to the button.
Node MockHandSlot(int32_t i) {
    return Node("Hand" + std::to_string(i)).Anchor({0.5f, 0}).Size(N.handSize)
               .At(N.handFirstAt + glm::vec2{N.handStep * static_cast<float>(i), 0}).Image(N.cardColor).Button()
               .OnClick(&MockGameplayUI::CardClicked, i).Bind(&MockGameplayUI::cardButtons)
               .Children(Node("Card").Stretch({N.cardInset.x, N.cardInset.x, N.cardInset.y, N.cardInset.y})
                                       .Image(N.card).Hits(false).Bind(&MockGameplayUI::cardImages).Children(MockCost()));
}

Node MockTroopSlot(int32_t i) {
    return Node("Troop" + std::to_string(i)).Anchor({0.5f, 0}).Size(N.troopSize)
               .At(N.troopFirstAt + glm::vec2{N.troopStep * static_cast<float>(i), 0}).Image(N.troop).Button()
               .OnClick(&MockGameplayUI::UnitClicked, i).Bind(&MockGameplayUI::unitImages).Children(MockCost());
}

// The field comes first so that the slots and the panel lie over it and get their own clicks.
Node MockGameplayDescription(std::vector<std::string> cardSprites) {
    std::vector<Node> children;
    children.push_back(Node("Field").Stretch().Image(N.field).Button().OnClick(&MockGameplayUI::PlayfieldClicked));
    for (int32_t i = 0; i < 3; ++i) children.push_back(MockHandSlot(i));
    for (int32_t i = 0; i < 4; ++i) children.push_back(MockTroopSlot(i));
    children.push_back(Node("Mana").Anchor({0.5f, 0}).Size(N.manaTextSize).At(N.manaTextAt).Text("0").FontSize(N.manaFont)
                           .Align(Platform::TextAnchor::MiddleCenter).Hits(false).Bind(&MockGameplayUI::manaText));
    // Display only: OnFrame sets the value, so the player cannot drag it.
    children.push_back(
        Node("ManaSlider").Anchor({0.5f, 0}).Size(N.sliderSize).At(N.sliderAt).Image(N.sliderBack).Slider(0, N.manaMax, 0)
            .Interactable(false).Bind(&MockGameplayUI::manaSlider)
            .Children(Node("Fill").Anchors({0, 0}, {1, 1}).Offsets({0, 0}, {0, 0}).Image(N.sliderFill).Hits(false).Part(Role::SliderFill)));
    children.push_back(
        Node("ErrorPanel").Active(false).Size(N.panelSize).Image(N.panel).Bind(&MockGameplayUI::errorPanel).Children(
            Node("Message").Size(N.messageSize).At(N.messageAt).Text("").FontSize(N.messageFont)
                .Align(Platform::TextAnchor::MiddleCenter).Hits(false).Bind(&MockGameplayUI::errorText),
            Node("Restart").Size(N.restartSize).At(N.restartAt).Image(N.restart).Button().OnClick(&MockGameplayUI::RestartGameClick)
                .Children(Node("Label").Stretch().Text("Restart").FontSize(N.messageFont).Align(Platform::TextAnchor::MiddleCenter)
                              .Hits(false))));
    return Node("").Stretch().Canvas(Platform::RenderMode::ScreenSpaceOverlay, N.order).Scaler(N.reference, 1)
               .With<MockGameplayUI>().With<MockBattleBinder>()
               .Configure<MockGameplayUI>([sprites = std::move(cardSprites)](MockGameplayUI& mock) {
                             // Copied, not moved, so the captured list is still there for a
                             // further instance.
                             mock.cardSprites = sprites;
                             // Must match the colour the hand buttons are built with, since
                             // deselecting a card paints this one back.
                             mock.cardColor = N.cardColor;
               })
               .Children(std::move(children));
}

}  // namespace

// The position in the list is the card id: a count of 3 gives MockCard0 to MockCard2. A count of
// zero or less gives an empty list, and ShowCard then logs a warning for each card.
std::vector<std::string> MockCardSprites(int32_t count) {
    std::vector<std::string> sprites;
    for (int32_t id = 0; id < count; ++id) sprites.push_back("MockCard" + std::to_string(id));
    return sprites;
}

Platform::Prefab MockGameplayTemplate(std::vector<std::string> cardSprites) {
    return Toolkit::PrefabOf(MockGameplayDescription(std::move(cardSprites)));
}

}  // namespace Quarrystone::Drovn::Game
