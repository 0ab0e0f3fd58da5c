#pragma once
// Canvases and what governs the elements below them: the scaler of a root canvas, the receiver of
// pointer hits, group alpha and flags, and rectangular masks.
//
// An element is drawn on, and hit through, the nearest enabled canvas above it. Root canvases
// (those with no canvas above) of the overlay and camera kinds cover the screen: their world units
// are screen pixels and a camera canvas differs from an overlay one only in being drawn with its
// camera, below every overlay canvas. A world canvas is placed by its transform and seen through
// its camera. A nested canvas with override sorting sorts by its own layer and order; without, by
// its root's. Within a kind of canvas, sorting layers come first (see SortingLayers), then orders.

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/game_object.h"
#include "platform/engine/structure_version.h"
#include "platform/ui/rect_transform.h"

namespace Quarrystone::Platform {

// What the interface needs of a camera: implemented by the renderer's camera component.
class IUiCamera {
public:
    virtual ~IUiCamera() = default;
    virtual glm::vec2 WorldToScreenPoint(glm::vec3 world) const = 0;
    // The ray from the camera through a screen point (direction need not be unit length).
    virtual void ScreenPointToRay(glm::vec2 screen, glm::vec3& origin, glm::vec3& direction) const = 0;
    // Cameras of higher depth draw later, on top.
    virtual float Depth() const { return 0.0f; }
};

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

// The sorting layers a canvas can name, bottom to top. A name outside the list sorts as "Default".
struct SortingLayers {
    static constexpr std::string_view Default = "Default";
    static constexpr std::string_view Effects = "Effects";
    static constexpr std::string_view EffectsForeGround = "Effects_ForeGround";
    // The layer's place from the bottom ("Default" 0).
    static int Rank(std::string_view name) noexcept;
};

// Set the render mode before the canvas is enabled (in the prefab that builds it): a screen canvas
// places its object over the screen when it is enabled.
class Canvas : public Component {
public:
    // No per-frame hook: the frame's walks pass it by.
    using FrameHooks = FrameHooksOf<Canvas, FrameHook::None>;
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    bool overrideSorting = false;
    int sortingOrder = 0;
    std::string sortingLayerName = "Default";
    float planeDistance = 100.0f;

    // The camera of a camera or world canvas: a component that implements IUiCamera (or null).
    void SetWorldCamera(Component* camera);
    IUiCamera* worldCamera() const;

    bool IsRoot() const;
    Canvas& rootCanvas();
    const Canvas& rootCanvas() const;
    // The order it sorts by: its own with override sorting or at the root, else its root's.
    int EffectiveSortingOrder() const;
    // The rank of the layer it sorts in, by the same rule (SortingLayers::Rank).
    int EffectiveSortingLayer() const;
    // Canvas units to screen pixels (a root's scaler sets it; nested canvases take the root's).
    float scaleFactor() const;
    // A world point of this canvas's elements on the screen: through the camera of a world canvas,
    // else its x and y (screen canvases are laid out in screen pixels).
    glm::vec2 WorldToScreen(glm::vec3 world) const;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void VisitRefs(RefVisitor& visit) override { visit(camera_); }

private:
    friend class UiSystem;
    // The nearest canvas on an object above (null at a root) and the root, kept while the
    // objects' structure stands.
    struct Above {
        const Canvas* nearest = nullptr;
        const Canvas* root = nullptr;
    };
    const Above& CanvasesAbove() const;
    Ref<Component> camera_;
    float scaleFactor_ = 1.0f;
    StructureCached<Above> above_;
};

// Scales a root screen canvas with the screen.
class CanvasScaler : public Component {
public:
    // No per-frame hook: the frame's walks pass it by.
    using FrameHooks = FrameHooksOf<CanvasScaler, FrameHook::None>;
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;                        // ConstantPixelSize
    glm::vec2 referenceResolution{800.0f, 600.0f};   // ScaleWithScreenSize
    float matchWidthOrHeight = 0.0f;                 // 0 matches the width, 1 the height

    // The scale for a screen of this size.
    float ScaleFor(glm::vec2 screen) const;
};

// A canvas receives pointer hits only with an enabled GraphicRaycaster on its object.
class GraphicRaycaster : public Component {
public:
    // No per-frame hook: the frame's walks pass it by.
    using FrameHooks = FrameHooksOf<GraphicRaycaster, FrameHook::None>;
    bool ignoreReversedGraphics = true;
};

// Alpha and flags for an element and everything below it, multiplied with the groups above unless
// ignoreParentGroups.
class CanvasGroup : public Component {
public:
    // No per-frame hook: the frame's walks pass it by.
    using FrameHooks = FrameHooksOf<CanvasGroup, FrameHook::None>;
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    void SetAlpha(float a) noexcept { alpha = a; }
};

// What the groups above an object allow, together.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState GroupStateOf(const GameObject& object);

// Clips hits (and drawing) to its element's rectangle, for everything below it.
class RectMask : public Component {};

}  // namespace Quarrystone::Platform
