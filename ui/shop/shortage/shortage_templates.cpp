/*
 * Describes the node trees of the three price popups and wraps each as a screen template. The
 * layout comes mostly from one constant table, so the popups share window, button and close button
 * places. The two shortage popups go through a common builder that takes their differing parts and
 * action; the gold pack confirmation builds its own tree, since its screen animates the backdrop
 * and the window. Bind calls tie nodes to the screen's fields, which the screen code then fills
 * and shows.
 */
#include "ui/shop/shortage/shortage_templates.h"

#include <utility>

#include "ui/shop/shop_parts.h"
#include "ui/shop/shortage/shortage_popups.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Toolkit::Node;
using Platform::Color;
using ShopParts::Box;
using ShopParts::CaptionButton;
using ShopParts::Label;

// Places count from the window's centre, with y growing upwards: the title at 220 stands above the
// message at 90, the button at -200 below both.
constexpr struct {
    // Over the unlock popup (26) and the rune screen (25); the gem shortage over the gold ones.
    int gemsOrder = 45, goldOrder = 40;
    // In the units of the popup root's 1080 by 1920 scaler: at that width the window leaves (1080
    // - 820) / 2 = 130 on either side.
    glm::vec2 windowSize{820, 640};
    float titleFont = 60, font = 48;
    glm::vec2 titleAt{0, 220}, titleSize{720, 90}, messageAt{0, 90}, messageSize{720, 120};
    glm::vec2 priceAt{0, -20}, priceSize{400, 80}, gemIconAt{-150, -20}, gemIconSize{60, 60};
    glm::vec2 buttonAt{0, -200}, buttonSize{420, 150}, closeAt{350, 260};
    float closeSize = 90;
    glm::vec2 goldImageAt{0, 140}, goldImageSize{160, 160}, rewardAt{0, 20}, rewardSize{720, 70};
    Color dim{0, 0, 0, 0.7f}, blackBackground{0, 0, 0, 0.75f}, panel{0.18f, 0.2f, 0.3f, 1}, action{0.3f, 0.7f, 0.35f, 1},
        gems{0.3f, 0.85f, 0.45f, 1}, gold{0.95f, 0.8f, 0.3f, 1}, close{0.7f, 0.25f, 0.2f, 1}, text{1, 1, 1, 1};
} kShortage;

// S is the screen that owns the handler, so one description serves screens whose close methods
// have different names.
template <class S>
Node CloseButton(void (S::*close)()) {
    const auto& k = kShortage;
    return CaptionButton("Close", k.closeAt, {k.closeSize, k.closeSize}, k.close, close)
               .Children(Label("Label", {0, 0}, {k.closeSize, k.closeSize}, k.titleFont, k.text, "X"));
}

// The caption's box is as large as the button, so both share one centre.
template <class S>
Node ActionButton(const char* caption, Color colour, void (S::*press)()) {
    const auto& k = kShortage;
    return CaptionButton("Action", k.buttonAt, k.buttonSize, colour, press)
               .Children(Label("Caption", {0, 0}, k.buttonSize, k.font, k.text, caption));
}

// A shortage popup: its title and message over its own parts, its action and its close button.
template <class S>
Node ShortagePopup(int order, Platform::Ref<PopupHandler> S::*handler, void (S::*close)(), const char* title, const char* message,
                   Node parts, Node action) {
    // The root binds the screen's handler, and the panel is bound as that handler's disabler. The
    // panel starts inactive and stays hidden until the screen calls Show, while the root with the
    // screen on it stays active. The close button and the back key run the same method.
    const auto& k = kShortage;
    return ShopParts::PopupRoot(order, handler, close).Children(
        Node("Panel").Stretch().Image(k.dim).Active(false).Bind(&PopupHandler::disabler).Children(
            Node("Window").Anchor(Toolkit::Anchor::Center).Size(k.windowSize).Image(k.panel).Children(
                Label("Title", k.titleAt, k.titleSize, k.titleFont, k.text, title),
                Label("Message", k.messageAt, k.messageSize, k.font, k.text, message), std::move(parts), std::move(action),
                CloseButton(close))));
}

}  // namespace

// Its higher order matters when the gold-for-gems popup opens it: that one stays displayed
// underneath. The gem icon sits in the middle here, as no price stands beside it.
Node NotEnoughGemsDescription() {
    using S = NotEnoughGemsScreen;
    const auto& k = kShortage;
    return ShortagePopup(k.gemsOrder, &S::disabler, &S::CloseWindow, "Not enough gems", "Get more gems in the shop",
                         Box("GemIcon", {0, -20}, k.gemIconSize, k.gems), ActionButton("Shop", k.action, &S::VisitStoreButtonclick));
}

Node PurchaseCoinsForGemsDescription() {
    using S = PurchaseCoinsForGemsScreen;
    const auto& k = kShortage;
    // The builder takes a single node for the parts, so a stretched node groups icon and price;
    // filling the window, it keeps their places relative to the window's centre. The price label
    // has no text until ShowPopup writes the amount.
    return ShortagePopup(k.goldOrder, &S::disabler, &S::CloseWindow, "Not enough gold", "Pay the rest with gems?",
                         Node("Price").Stretch().Children(Box("GemIcon", k.gemIconAt, k.gemIconSize, k.gems),
                                                          Label("Gems", k.priceAt, k.priceSize, k.titleFont, k.text)
                                                              .Bind(&S::gemsText)),
                         ActionButton("Use gems", k.gems, &S::UseGemsButtonClick));
}

// The panel carries two bindings: the handler switches it on and off, and the screen fades its
// image. The window is bound as the container that Show scales. The texts are empty here because
// Show writes them for the chosen pack.
Node PurchaseCoinsDescription() {
    using S = PurchaseCoinsScreen;
    // In the button the icon, 60 wide at -130, ends at -100, just where the cost label, 260 wide
    // at 30, begins; together they run from -160 to 160 within a button reaching 210 either way.
    const auto& k = kShortage;
    return ShopParts::PopupRoot(k.goldOrder, &S::disabler, &S::Hide).Children(
        Node("Panel").Stretch().Image(k.blackBackground).Active(false).Bind(&PopupHandler::disabler).Bind(&S::blackBackground).Children(
            Node("Window").Anchor(Toolkit::Anchor::Center).Size(k.windowSize).Image(k.panel).Bind(&S::container).Children(
                Label("Purchase", k.titleAt, k.titleSize, k.font, k.text).Bind(&S::purchaseText),
                Box("GoldImage", k.goldImageAt, k.goldImageSize, k.gold).Bind(&S::goldImage),
                Label("Reward", k.rewardAt, k.rewardSize, k.font, k.gold).Bind(&S::rewardText),
                CaptionButton("Action", k.buttonAt, k.buttonSize, k.gems, &S::PurchaseClick).Children(
                    Box("GemIcon", {-130, 0}, k.gemIconSize, k.text),
                    Label("Cost", {30, 0}, {260, 100}, k.titleFont, k.text).Bind(&S::goldCostText)),
                CloseButton(&S::Hide))));
}

// The prefab is all a template needs here, as the popup root already carries the screen component.
ScreenTemplate NotEnoughGemsScreenTemplate() { return {Toolkit::PrefabOf(NotEnoughGemsDescription())}; }
ScreenTemplate PurchaseCoinsForGemsScreenTemplate() { return {Toolkit::PrefabOf(PurchaseCoinsForGemsDescription())}; }
ScreenTemplate PurchaseCoinsScreenTemplate() { return {Toolkit::PrefabOf(PurchaseCoinsDescription())}; }

}  // namespace Quarrystone::Drovn::Game
