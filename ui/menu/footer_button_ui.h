#pragma once
// One footer button of the main menu (shop, deck, battle, clan, challenges): it grows into its
// selected look when its page becomes the shown page and shrinks back when the page is left, and
// turns gold while a callout points at its page. The selected button is S times its height and
// width; its icon, highlight, label and badge are scaled by 1/S so that they keep their
// proportions, and only the selected button shows its label.

#include "platform/engine/engine.h"
#include "platform/tween/tween.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout.h"

namespace Quarrystone::Drovn::Game {

class MainMenuFooterButtonUI final : public Platform::Component {
public:
    Platform::Sequence unpopTweenSequence;   // the running selection animation
    Platform::Ref<Platform::Image> selectionHighlight;
    Platform::Ref<Platform::Image> icon;
    Platform::Ref<Platform::GameObject> name;   // the label
    Platform::Ref<Platform::GameObject> pill;   // the badge; may be absent
    float buttonSelectedSize = 1.2f;
    float buttonTweenDuration = 0.15f;
    Platform::Ease buttonTweenEase = Platform::Ease::InOutBounce;
    std::string grayscaleMat;   // the gold look's material (the sprite manager's when empty)
    float initialPreferredWidth = 0;
    Platform::Ref<Platform::Image> bgImage;
    bool selected = false;
    Platform::Ref<Platform::LayoutElement> layout;

private:
    bool partsTaken_ = false;

public:
    void ActivateSelectionVisuals();
    void DeactivateSelectionVisuals();
    void MakeGold();
    void MakeUnGold();

protected:
    void OnCreate() override { TakeOwnParts(); }
    void VisitRefs(Platform::RefVisitor& visit) override {
        visit(selectionHighlight);
        visit(icon);
        visit(name);
        visit(pill);
        visit(bgImage);
        visit(layout);
    }

private:
    // Its own image and layout element and the layout's width, once (the menu may animate the
    // button before the button's own creation hook has run).
    void TakeOwnParts();
    // Stops the running animation where it stands and starts the one to `selectedLook`.
    void Animate(bool selectedLook);
};

}  // namespace Quarrystone::Drovn::Game
