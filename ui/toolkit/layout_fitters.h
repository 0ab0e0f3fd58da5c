#pragma once
// Components that fit interface rectangles once, when their screen starts, to tall screens with a
// notch and to the space between fixed elements:
//   - IphoneXCanvasFixer shrinks chosen panels to the screen's safe area (and, on very tall
//     screens, changes its canvas's width-or-height match);
//   - AntiIphoneXCanvasFixer lets an element inside such a panel span its whole parent again;
//   - UINegativeSpaceFitter sizes an element to the gap between neighbouring elements;
//   - UIPanelResizer sizes a panel to the canvas height left above the footer button bar.
// None reacts to later changes of the screen or its safe area.
//
// The safe area is the interface's (UiSystem::SafeArea, in pixels from the bottom-left corner).
// A phone's notch does not exist on the desktop: a window started with a safe area of its own
// (SdlConfig::safeArea; SimulatedNotch gives the tall phone's) stands in for one.

#include <array>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_types.h"

namespace Quarrystone::Drovn::Game {

// A safe area as fractions of the screen: x, y, width and height.
struct SafeAreaFractions {
    float x, y, width, height;
};

// The two simulated safe areas of a tall phone with a notch; only the first is used.
inline constexpr std::array<SafeAreaFractions, 2> NSA_iPhoneX{{
    {0.0f, 0.04187192f, 1.0f, 0.9039409f},
    {0.054187194f, 0.056f, 0.89162564f, 0.944f},
}};

// The first simulated safe area on a screen of this size, in pixels: a window's start setting.
Platform::Rect SimulatedNotch(glm::vec2 screen);

class IphoneXCanvasFixer : public Platform::Component {
public:
    // Below this width-to-height ratio the canvas's scaler takes `widthOrHeight`.
    static constexpr float TallScreenRatio = 0.55f;

    std::vector<Platform::Ref<Platform::RectTransform>> panelsToShorten;   // set in the scene
    float widthOrHeight = 0.0f;   // the scaler's width-or-height match on tall screens

    // The panel's anchors to the safe area's fractions of the screen; its size delta and position
    // stay, so that a panel with no size delta covers the safe area exactly.
    void ApplySafeArea(Platform::RectTransform& panel);

protected:
    void OnCreate() override;
    void VisitRefs(Platform::RefVisitor& visit) override { visit(panelsToShorten); }
};

class AntiIphoneXCanvasFixer : public Platform::Component {
public:
    // The rectangle to adjust; none: the component's own.
    Platform::Ref<Platform::RectTransform> panel;

    // Anchors over the whole parent, the anchored position raised by the safe area's bottom inset.
    void ApplySafeArea();

protected:
    void OnEnabled() override;
    void VisitRefs(Platform::RefVisitor& visit) override { visit(panel); }
};

class UINegativeSpaceFitter : public Platform::Component {
public:
    enum class LocalBoundary { Left = 0, Right = 1, Top = 2, Bottom = 3 };
    struct Padding {
        float top = 0, bottom = 0, left = 0, right = 0;
    };

    // Optional neighbours, siblings of the fitted element (their local positions share its
    // parent's space): a pair of them fits that axis, a missing one stretches the element over it.
    Platform::Ref<Platform::RectTransform> top, bottom, left, right;
    Padding padding;
    Platform::Ref<Platform::RectTransform> trans;   // the fitted element: its own rectangle

    // One edge of a rectangle in its parent's space, from its local position, size and pivot.
    static float GetBound(const Platform::RectTransform& rect, LocalBoundary bound);

    // The fit, as it runs before the first rendered frame.
    void Fit();

protected:
    void OnStart() override { Fit(); }
    void VisitRefs(Platform::RefVisitor& visit) override {
        visit(top);
        visit(bottom);
        visit(left);
        visit(right);
        visit(trans);
    }
};

class UIPanelResizer : public Platform::Component {
public:
    static constexpr float footerButtonsAspectRatio = 6.07f;   // the footer button bar's width : height
    static constexpr float ReservedHeight = 68.0f;             // canvas units the panel leaves besides the bar

    // Own height = canvas height + own anchored y − 68 − canvas width / 6.07, the canvas's size
    // taken from its rectangle's size delta. Nothing without a canvas at the top.
    void Resize();

protected:
    void OnStart() override { Resize(); }
};

}  // namespace Quarrystone::Drovn::Game
