#pragma once
// One way to build a screen: a tree of nodes described as a value, built in one call, that hands
// back typed Refs to the nodes the screen uses. No screen wires its references by hand or looks a
// node up by name at run time.
//
//   struct ShopRefs { Ref<Button> buy; Ref<Text> price; };
//   constexpr struct { glm::vec2 buySize{300, 120}, buyAt{0, 40}; Color buyColour{0.2f, 0.6f, 0.2f, 1}; } N;
//
//   ShopRefs refs = Toolkit::Build<ShopRefs>(canvas,
//       Node("Shop").Stretch().Children(
//           Node("Buy").Anchor(Anchor::Bottom).At(N.buyAt).Size(N.buySize).Image(N.buyColour).Button()
//               .Bind(&ShopRefs::buy)
//               .Children(Node("Price").Stretch().Text("120").FontSize(40).Bind(&ShopRefs::price))));
//
// A node is an object: its name, its placement (a node given any placement, graphic or control
// gets a RectTransform; one given none is a plain object), its components in the order named,
// its children. Placement: Anchor(p) puts both anchors and the pivot at p (a fraction of the
// parent's rectangle, y up: Anchor::BottomLeft is (0, 0)); At is the anchored position, Size the
// size delta; Stretch fills the parent inside insets. Graphic settings (Color, FontSize, Sprite ...)
// apply to the node's graphic and controls take the node's graphic as their target graphic.
//
// The parts of a control are nodes below it marked with a role: a toggle's check mark, a
// slider's fill and handle, a scroll area's viewport and content, an input field's text and
// placeholder; each goes to the nearest control above it that has that part. A toggle joins the
// toggle group of the nearest node above it that has one.
//
// Bind(&S::member) hands the node (a Ref<GameObject>), its RectTransform or a component of the
// bound type on the node to a member:
//   - of the struct the build returns, when S is a plain struct (Build<S>);
//   - of the component S at or above the node, when S is a component (a screen's own fields,
//     as the editor would fill them: Node("Hub").With<ClanHubUI>().Bind(&ClanUI::clanHub)).
// A member of type std::vector<Ref<T>> collects every node bound to it, in tree order.
//
// A build makes the whole tree inactive, sets everything, wires the parts and the bindings, and
// only then activates it: every component's hooks run once the tree is whole, parents first, as
// for a prefab's copy. A fault in the description (a setting for a graphic the node lacks, a part
// with no control above it, a binding with nothing of its type on the node) throws
// std::logic_error naming the node's path, and the half-built tree is destroyed.

#include <glm/vec2.hpp>

#include <array>
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/event.h"
#include "platform/engine/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/widgets.h"
#include "ui/toolkit/bound_events.h"
#include "ui/toolkit/builder_world.h"
#include "ui/toolkit/popup_handler.h"

namespace Quarrystone::Drovn::Game::Toolkit {

// Fractions of the parent's rectangle, y up.
namespace Anchor {
inline constexpr glm::vec2 BottomLeft{0.0f, 0.0f};
inline constexpr glm::vec2 Bottom{0.5f, 0.0f};
inline constexpr glm::vec2 BottomRight{1.0f, 0.0f};
inline constexpr glm::vec2 Left{0.0f, 0.5f};
inline constexpr glm::vec2 Center{0.5f, 0.5f};
inline constexpr glm::vec2 Right{1.0f, 0.5f};
inline constexpr glm::vec2 TopLeft{0.0f, 1.0f};
inline constexpr glm::vec2 Top{0.5f, 1.0f};
inline constexpr glm::vec2 TopRight{1.0f, 1.0f};
}  // namespace Anchor

// The parts of a control (see above).
// A dropdown's parts: its caption text, its list (hidden while closed) and the list's items (the
// n-th item node below the dropdown picks option n).
enum class Role { None, CheckMark, SliderFill, SliderHandle, Viewport, Content, InputText, Placeholder,
                  DropdownCaption, DropdownList, DropdownItem };

class Node;

namespace detail {
class Builder;
Platform::GameObject& BuildChild(Platform::GameObject& parent, const Node& node, void* refs, std::type_index refsType);
Platform::GameObject& BuildRoot(Platform::Engine& engine, const Node& node, void* refs, std::type_index refsType);
void BuildOn(Platform::GameObject& object, const Node& node, void* refs, std::type_index refsType);
std::string TypeName(const std::type_info& type);

// A handler's parameter for an event argument (by-value ones as const references).
template <class E>
using EventArg = Platform::detail::EventParam<E>;
template <class... P>
struct LastOf;
template <class P>
struct LastOf<P> {
    using type = P;
};
template <class P, class... R>
struct LastOf<P, R...> : LastOf<R...> {};
template <class... P>
using Last = typename LastOf<P...>::type;

template <class T>
Platform::Ref<T> Resolve(Platform::GameObject& object, const std::string& path) {
    if constexpr (std::is_same_v<T, Platform::GameObject>) {
        return Platform::Ref<T>(object);
    } else {
        T* found = object.Find<T>();
        if (!found) throw std::logic_error(path + ": nothing of the bound type " + TypeName(typeid(T)) + " on the node");
        return Platform::Ref<T>(*found);
    }
}
}  // namespace detail

class Node {
public:
    explicit Node(std::string name);

    // Placement (any of them gives the node a RectTransform). Unset parts keep the engine's
    // defaults: anchors and pivot at the centre, a size of 100 × 100 at the anchors.
    Node& Anchor(glm::vec2 point) &;                  // both anchors and the pivot
    Node& Anchors(glm::vec2 min, glm::vec2 max) &;    // the anchors only
    Node& Pivot(glm::vec2 pivot) &;
    Node& At(glm::vec2 anchoredPosition) &;
    Node& Size(glm::vec2 sizeDelta) &;
    // Anchors at the parent's corners, the edges `insets` inside the parent's.
    Node& Stretch(Platform::Padding insets = {}) &;
    // The edges from the anchors: lower-left corner at `min`, upper-right at `max`.
    Node& Offsets(glm::vec2 min, glm::vec2 max) &;
    Node& Rect() &;                                   // a RectTransform with the defaults
    Node& Active(bool active) &;

    // Graphics: at most one per node.
    Node& Image(Platform::Color color = Platform::Colors::White) &;
    Node& RawImage(std::string texture, Platform::Color color = Platform::Colors::White) &;
    Node& Text(std::string_view text) &;   // on a node with a text already, sets its words
    Node& RichText(std::string_view text) &;
    // Settings of the node's graphic.
    Node& Color(Platform::Color color) &;
    Node& Hits(bool raycastTarget) &;                 // whether it takes pointer hits
    Node& Material(std::string name) &;
    Node& Sprite(std::string name) &;                 // images
    Node& Fill(Platform::Image::FillMethod method, int origin, float amount) &;   // images
    Node& PreserveAspect(bool preserve = true) &;     // images
    Node& Font(std::string name) &;                   // texts
    Node& FontSize(float size) &;                     // texts (a plain text takes whole sizes)
    Node& Align(Platform::TextAnchor alignment) &;    // texts

    // Controls; the target graphic is the node's own graphic.
    Node& Button() &;
    Node& Toggle(bool on = false) &;
    Node& ToggleGroup(bool allowSwitchOff = false) &;
    Node& Slider(float min, float max, float value, bool wholeNumbers = false,
                 Platform::Slider::Direction direction = Platform::Slider::Direction::LeftToRight) &;
    Node& ScrollArea(bool horizontal, bool vertical,
                     Platform::ScrollRect::MovementType movement = Platform::ScrollRect::MovementType::Elastic) &;
    Node& InputField(Platform::InputField::LineType lineType = Platform::InputField::LineType::SingleLine,
                     int characterLimit = 0) &;
    // A choice among `options`, `value` chosen (clamped into them); its parts by role (above).
    Node& Dropdown(std::vector<std::string> options, int value = 0) &;
    Node& Interactable(bool interactable) &;
    // This node is a part of the nearest control above it.
    Node& Part(Role role) &;

    // Layout groups and the sizes they read (grids and content fitters: below, with the events).
    Node& Row(float spacing = 0, Platform::Padding padding = {}) &;
    Node& Column(float spacing = 0, Platform::Padding padding = {}) &;
    Node& ChildAlign(Platform::TextAnchor alignment) &;   // rows, columns and grids
    Node& ControlChildSize(bool width, bool height) &;
    Node& ExpandChildren(bool width, bool height) &;
    Node& MinSize(float width, float height) &;       // LayoutElement::Unset leaves one unset
    Node& Preferred(float width, float height) &;
    Node& Flexible(float width, float height) &;
    Node& IgnoreLayout(bool ignore = true) &;

    // Canvases (with a raycaster), groups, masks.
    Node& Canvas(Platform::RenderMode mode = Platform::RenderMode::ScreenSpaceOverlay, int sortingOrder = 0) &;
    Node& Scaler(glm::vec2 referenceResolution, float matchWidthOrHeight) &;
    Node& Group(float alpha = 1.0f, bool interactable = true, bool blocksRaycasts = true) &;
    Node& Mask() &;

    // ----- World space: the objects of a visual (builder_world.cpp) -----
    // A world node has no RectTransform: its placement is its transform's local pose.
    Node& Place(const Pose& pose) &;
    Node& Position(glm::vec3 position) &;
    Node& Rotation(glm::quat rotation) &;
    Node& Scale(glm::vec3 scale) &;
    Node& Layer(int layer) &;                         // the object's layer (a camera's culling mask)
    // A mesh (shared by every build: meshes are not changed once made) and its renderer, drawn in
    // a material made for this build from the look, in one made once for the build and shared
    // with other nodes, or in none yet (the visual gives it its side's). A renderer given a
    // material casts no shadow unless told so.
    Node& Mesh(Platform::MeshPtr mesh, const MaterialLook& material) &;
    Node& Mesh(Platform::MeshPtr mesh, Platform::MaterialPtr material) &;
    Node& Mesh(Platform::MeshPtr mesh) &;
    Node& CastShadows(bool cast) &;                   // the node's renderer
    Node& SortingLayer(std::string layer) &;          // the node's renderer
    Node& Particles(const ParticleLook& look) &;
    Node& Trail(const TrailLook& look) &;
    Node& Line(const LineLook& look) &;
    // Binds into a member of a member (a visual's part struct): the same as Bind otherwise.
    template <class S, class M, class T>
    Node& Bind(M S::*outer, Platform::Ref<T> M::*inner) & {
        return AddBinding<S>([outer, inner](void* refs, Platform::GameObject& o, const std::string& path) {
            (Target<S>(refs, o, path).*outer).*inner = detail::Resolve<T>(o, path);
        });
    }

    // ----- events, repeated children, grids and fitters -----

    // A handler on an event of the node's control: the method of the component S at or above the
    // node, with `bound` before the event's own arguments (a row's item, say). The subscription
    // lives on the node (BoundEvents) and ends with it; a screen destroyed first is not called.
    //   Node("Buy").Image(N.buyColour).Button().OnClick(&ShopScreen::Buy)
    //   Node("Offer").Button().OnClick(&ShopScreen::BuyOffer, offer.id)   // void BuyOffer(int id)
    //   Node("Volume").Slider(0, 1, 0.5f).OnValueChanged(&OptionsScreen::SetVolume)   // (float)
    template <class C, class... E, class S, class... P, class... A>
    Node& On(Platform::Event<E...> C::*event, void (S::*method)(P...), A... bound) & {
        static_assert(std::is_base_of_v<Platform::Component, S>, "a handler is a method of a component at or above the node");
        static_assert(std::is_invocable_v<void (S::*)(P...), S&, const A&..., detail::EventArg<E>...>,
                      "the method takes the bound values, then the event's arguments");
        return Step([event, method, bound...](Platform::GameObject& o, const std::string& path) {
            if (!o.Find<C>())
                throw std::logic_error(path + ": an event handler on a node without a " + detail::TypeName(typeid(C)));
            if (!o.FindInParents<S>())
                throw std::logic_error(path + ": a handler of " + detail::TypeName(typeid(S)) + ", which no node at or above it has");
            Toolkit::BoundEvents* events = o.Find<Toolkit::BoundEvents>();
            if (!events) events = &o.Add<Toolkit::BoundEvents>();
            events->Add([event, method, bound...](Platform::GameObject& node) -> Platform::Subscription {
                C* control = node.Find<C>();
                S* screen = node.FindInParents<S>();
                if (!control || !screen) return {};
                return (control->*event).SubscribeScoped(
                    [owner = Platform::Ref<S>(*screen), method, bound...](detail::EventArg<E>... args) {
                        if (S* live = owner.get()) (live->*method)(bound..., args...);
                    });
            });
        });
    }
    template <class S, class... P, class... A>
    Node& OnClick(void (S::*method)(P...), A... bound) & {
        return On(&Platform::Button::onClick, method, std::move(bound)...);
    }
    // A toggle's (bool), a slider's (float), a dropdown's (int) or an input field's (text) new
    // value, by the method's last parameter.
    template <class S, class... P, class... A>
    Node& OnValueChanged(void (S::*method)(P...), A... bound) & {
        using Value = std::remove_cvref_t<detail::Last<P...>>;
        if constexpr (std::is_same_v<Value, bool>) return On(&Platform::Toggle::onValueChanged, method, std::move(bound)...);
        else if constexpr (std::is_same_v<Value, float>) return On(&Platform::Slider::onValueChanged, method, std::move(bound)...);
        else if constexpr (std::is_same_v<Value, int>) return On(&Platform::Dropdown::onValueChanged, method, std::move(bound)...);
        else {
            static_assert(std::is_same_v<Value, std::string>, "OnValueChanged takes a bool, float, int or text last parameter");
            return On(&Platform::InputField::onValueChanged, method, std::move(bound)...);
        }
    }
    template <class S, class... P, class... A>
    Node& OnEndEdit(void (S::*method)(P...), A... bound) & {
        return On(&Platform::InputField::onEndEdit, method, std::move(bound)...);
    }

    // A popup the player can close: a PopupHandler on the node (Bind hands it on) that shows the
    // child bound to PopupHandler::disabler by activating it, with its back button, which stands on
    // the back stack while the popup shows, so that the back key runs `close` (the method of the
    // component S at or above the node, what the popup's own close control does) before anything
    // else. A popup the player cannot close takes a plain PopupHandler.
    //   Node("").With<NewsScreen>().Popup(&NewsScreen::Hide).Bind(&NewsScreen::disabler)
    template <class S>
    Node& Popup(void (S::*close)()) & {
        With<PopupHandler>().Configure<PopupHandler>([](PopupHandler& h) { h.disableType = UIDisableType::GameObjectDeactivate; });
        // Registered while shown, by the handler, not whenever the node is enabled.
        With<BackButtonComponent>().Configure<BackButtonComponent>([](BackButtonComponent& b) { b.registerOnEnable = false; });
        return On(&BackButtonComponent::OnBackButton, close).Bind(&PopupHandler::backButtonHandler);
    }

    // A panel shown by activating its own node (a chooser inside a popup, say): its back button
    // stands on the back stack while the node is active, so that the back key runs `close` first.
    template <class S>
    Node& ClosesOnBack(void (S::*close)()) & {
        return With<BackButtonComponent>().On(&BackButtonComponent::OnBackButton, close);
    }

    // A child per item, in order: row(item) or row(item, index) describes it.
    //   Node("Offers").Column(N.spacing).Repeat(offers, [](const Offer& o, size_t i) { return OfferRow(o, i); })
    template <class Items, class Row>
    Node& Repeat(const Items& items, Row&& row) & {
        size_t index = 0;
        for (const auto& item : items) {
            if constexpr (std::is_invocable_v<Row&, decltype(item), size_t>) children_.push_back(row(item, index));
            else children_.push_back(row(item));
            ++index;
        }
        return *this;
    }

    // A grid of cells of one size, filled row by row from the upper left; `columns` fixes their
    // number (0: as many as fit the node's width).
    Node& Grid(glm::vec2 cellSize, glm::vec2 spacing = {0, 0}, int columns = 0, Platform::Padding padding = {}) &;
    Node& GridStart(Platform::GridLayoutGroup::Corner corner, Platform::GridLayoutGroup::Axis axis) &;
    // The node's rectangle sized to its content (its layout group's sizes, or its text's) along
    // the axes given; a list's content grows with its rows.
    Node& FitContent(Platform::ContentSizeFitter::FitMode horizontal, Platform::ContentSizeFitter::FitMode vertical) &;

    // Any component, made with these arguments (copied into the description).
    template <class T, class... A>
    Node& With(A... args) & {
        static_assert(std::is_base_of_v<Platform::Component, T>, "With takes a component type");
        return Step([args = std::make_tuple(std::move(args)...)](Platform::GameObject& o, const std::string&) {
            std::apply([&o](const auto&... a) { o.Add<T>(a...); }, args);
        });
    }
    // Runs a template function on the node's object, as a widget that builds itself is made (the
    // sprite manager's art lists, say).
    Node& Template(Platform::Prefab prefab) & {
        return Step([prefab = std::move(prefab)](Platform::GameObject& o, const std::string&) { prefab(o); });
    }
    // Changes the node's component of type T (which an earlier setting or With made).
    template <class T>
    Node& Configure(std::function<void(T&)> configure) & {
        return Step([configure = std::move(configure)](Platform::GameObject& o, const std::string& path) {
            T* c = o.Find<T>();
            if (!c) throw std::logic_error(path + ": Configure of " + detail::TypeName(typeid(T)) + ", which the node lacks");
            configure(*c);
        });
    }

    // The same once the node's children are built and bound, for what reads them (a preview's
    // first alpha over its lines, say).
    template <class T>
    Node& ConfigureAfterChildren(std::function<void(T&)> configure) & {
        finals_.push_back([configure = std::move(configure)](Platform::GameObject& o, const std::string& path) {
            T* c = o.Find<T>();
            if (!c) throw std::logic_error(path + ": Configure of " + detail::TypeName(typeid(T)) + ", which the node lacks");
            configure(*c);
        });
        return *this;
    }

    template <class S, class T>
    Node& Bind(Platform::Ref<T> S::*member) & {
        return AddBinding<S>([member](void* refs, Platform::GameObject& o, const std::string& path) {
            Target<S>(refs, o, path).*member = detail::Resolve<T>(o, path);
        });
    }
    template <class S, class T>
    Node& Bind(std::vector<Platform::Ref<T>> S::*member) & {
        return AddBinding<S>([member](void* refs, Platform::GameObject& o, const std::string& path) {
            (Target<S>(refs, o, path).*member).push_back(detail::Resolve<T>(o, path));
        });
    }

    // One slot of a fixed array of Refs (the hub's three cards, its ten mana crystals).
    template <class S, class T, std::size_t N>
    Node& Bind(std::array<Platform::Ref<T>, N> S::*member, std::size_t index) & {
        return AddBinding<S>([member, index](void* refs, Platform::GameObject& o, const std::string& path) {
            if (index >= N) throw std::logic_error(path + ": bound to slot " + std::to_string(index) + " of " + std::to_string(N));
            (Target<S>(refs, o, path).*member)[index] = detail::Resolve<T>(o, path);
        });
    }
    // A member of one slot of a fixed array of part structs (a popup's three candidate slots).
    template <class S, class M, std::size_t N, class T>
    Node& Bind(std::array<M, N> S::*outer, std::size_t index, Platform::Ref<T> M::*inner) & {
        return AddBinding<S>([outer, index, inner](void* refs, Platform::GameObject& o, const std::string& path) {
            if (index >= N) throw std::logic_error(path + ": bound to slot " + std::to_string(index) + " of " + std::to_string(N));
            ((Target<S>(refs, o, path).*outer)[index]).*inner = detail::Resolve<T>(o, path);
        });
    }
    // The other way round: the nearest T at or above the node (the hub a part reports to) handed to
    // a member of the component S at or above it.
    template <class S, class T>
    Node& BindAbove(Platform::Ref<T> S::*member) & {
        return AddBinding<S>([member](void* refs, Platform::GameObject& o, const std::string& path) {
            T* found = o.FindInParents<T>();
            if (!found) throw std::logic_error(path + ": nothing of the type " + detail::TypeName(typeid(T)) + " at or above it");
            Target<S>(refs, o, path).*member = Platform::Ref<T>(*found);
        });
    }

    template <class... N>
        requires(std::is_same_v<std::remove_cvref_t<N>, Node> && ...)
    Node& Children(N&&... nodes) & {
        (children_.emplace_back(std::forward<N>(nodes)), ...);
        return *this;
    }
    Node& Children(std::vector<Node> nodes) &;

    const std::string& name() const noexcept { return name_; }
    bool active() const noexcept { return active_; }

    // The same calls on a temporary hand it on as one (a Node&&), so that a description reads as a
    // value and its nodes move into their parents and out of their functions without std::move:
    //   return Node("Title").Text("").FontSize(N.font);
    // A named node chains as an lvalue and is copied unless moved.
    Node&& Anchor(glm::vec2 point) && { return std::move(Anchor(point)); }
    Node&& Anchors(glm::vec2 min, glm::vec2 max) && { return std::move(Anchors(min, max)); }
    Node&& Pivot(glm::vec2 pivot) && { return std::move(Pivot(pivot)); }
    Node&& At(glm::vec2 anchoredPosition) && { return std::move(At(anchoredPosition)); }
    Node&& Size(glm::vec2 sizeDelta) && { return std::move(Size(sizeDelta)); }
    Node&& Stretch(Platform::Padding insets = {}) && { return std::move(Stretch(insets)); }
    Node&& Offsets(glm::vec2 min, glm::vec2 max) && { return std::move(Offsets(min, max)); }
    Node&& Rect() && { return std::move(Rect()); }
    Node&& Active(bool active) && { return std::move(Active(active)); }
    Node&& Image(Platform::Color color = Platform::Colors::White) && { return std::move(Image(color)); }
    Node&& RawImage(std::string texture, Platform::Color color = Platform::Colors::White) && { return std::move(RawImage(std::move(texture), color)); }
    Node&& Text(std::string_view text) && { return std::move(Text(text)); }
    Node&& RichText(std::string_view text) && { return std::move(RichText(text)); }
    Node&& Color(Platform::Color color) && { return std::move(Color(color)); }
    Node&& Hits(bool raycastTarget) && { return std::move(Hits(raycastTarget)); }
    Node&& Material(std::string name) && { return std::move(Material(std::move(name))); }
    Node&& Sprite(std::string name) && { return std::move(Sprite(std::move(name))); }
    Node&& Fill(Platform::Image::FillMethod method, int origin, float amount) && { return std::move(Fill(method, origin, amount)); }
    Node&& PreserveAspect(bool preserve = true) && { return std::move(PreserveAspect(preserve)); }
    Node&& Font(std::string name) && { return std::move(Font(std::move(name))); }
    Node&& FontSize(float size) && { return std::move(FontSize(size)); }
    Node&& Align(Platform::TextAnchor alignment) && { return std::move(Align(alignment)); }
    Node&& Button() && { return std::move(Button()); }
    Node&& Toggle(bool on = false) && { return std::move(Toggle(on)); }
    Node&& ToggleGroup(bool allowSwitchOff = false) && { return std::move(ToggleGroup(allowSwitchOff)); }
    Node&& Slider(float min, float max, float value, bool wholeNumbers = false, Platform::Slider::Direction direction = Platform::Slider::Direction::LeftToRight) && { return std::move(Slider(min, max, value, wholeNumbers, direction)); }
    Node&& ScrollArea(bool horizontal, bool vertical, Platform::ScrollRect::MovementType movement = Platform::ScrollRect::MovementType::Elastic) && { return std::move(ScrollArea(horizontal, vertical, movement)); }
    Node&& InputField(Platform::InputField::LineType lineType = Platform::InputField::LineType::SingleLine, int characterLimit = 0) && { return std::move(InputField(lineType, characterLimit)); }
    Node&& Dropdown(std::vector<std::string> options, int value = 0) && { return std::move(Dropdown(std::move(options), value)); }
    Node&& Interactable(bool interactable) && { return std::move(Interactable(interactable)); }
    Node&& Part(Role role) && { return std::move(Part(role)); }
    Node&& Row(float spacing = 0, Platform::Padding padding = {}) && { return std::move(Row(spacing, padding)); }
    Node&& Column(float spacing = 0, Platform::Padding padding = {}) && { return std::move(Column(spacing, padding)); }
    Node&& ChildAlign(Platform::TextAnchor alignment) && { return std::move(ChildAlign(alignment)); }
    Node&& ControlChildSize(bool width, bool height) && { return std::move(ControlChildSize(width, height)); }
    Node&& ExpandChildren(bool width, bool height) && { return std::move(ExpandChildren(width, height)); }
    Node&& MinSize(float width, float height) && { return std::move(MinSize(width, height)); }
    Node&& Preferred(float width, float height) && { return std::move(Preferred(width, height)); }
    Node&& Flexible(float width, float height) && { return std::move(Flexible(width, height)); }
    Node&& IgnoreLayout(bool ignore = true) && { return std::move(IgnoreLayout(ignore)); }
    Node&& Canvas(Platform::RenderMode mode = Platform::RenderMode::ScreenSpaceOverlay, int sortingOrder = 0) && { return std::move(Canvas(mode, sortingOrder)); }
    Node&& Scaler(glm::vec2 referenceResolution, float matchWidthOrHeight) && { return std::move(Scaler(referenceResolution, matchWidthOrHeight)); }
    Node&& Group(float alpha = 1.0f, bool interactable = true, bool blocksRaycasts = true) && { return std::move(Group(alpha, interactable, blocksRaycasts)); }
    Node&& Mask() && { return std::move(Mask()); }
    Node&& Place(const Pose& pose) && { return std::move(Place(pose)); }
    Node&& Position(glm::vec3 position) && { return std::move(Position(position)); }
    Node&& Rotation(glm::quat rotation) && { return std::move(Rotation(rotation)); }
    Node&& Scale(glm::vec3 scale) && { return std::move(Scale(scale)); }
    Node&& Layer(int layer) && { return std::move(Layer(layer)); }
    Node&& Mesh(Platform::MeshPtr mesh, const MaterialLook& material) && { return std::move(Mesh(std::move(mesh), material)); }
    Node&& Mesh(Platform::MeshPtr mesh, Platform::MaterialPtr material) && { return std::move(Mesh(std::move(mesh), std::move(material))); }
    Node&& Mesh(Platform::MeshPtr mesh) && { return std::move(Mesh(std::move(mesh))); }
    Node&& CastShadows(bool cast) && { return std::move(CastShadows(cast)); }
    Node&& SortingLayer(std::string layer) && { return std::move(SortingLayer(std::move(layer))); }
    Node&& Particles(const ParticleLook& look) && { return std::move(Particles(look)); }
    Node&& Trail(const TrailLook& look) && { return std::move(Trail(look)); }
    Node&& Line(const LineLook& look) && { return std::move(Line(look)); }
    Node&& Grid(glm::vec2 cellSize, glm::vec2 spacing = {0, 0}, int columns = 0, Platform::Padding padding = {}) && { return std::move(Grid(cellSize, spacing, columns, padding)); }
    Node&& GridStart(Platform::GridLayoutGroup::Corner corner, Platform::GridLayoutGroup::Axis axis) && { return std::move(GridStart(corner, axis)); }
    Node&& FitContent(Platform::ContentSizeFitter::FitMode horizontal, Platform::ContentSizeFitter::FitMode vertical) && { return std::move(FitContent(horizontal, vertical)); }
    Node&& Template(Platform::Prefab prefab) && { return std::move(Template(std::move(prefab))); }
    template <class T, class... A>
    Node&& With(A... args) && { return std::move(With<T>(std::move(args)...)); }
    template <class T>
    Node&& Configure(std::function<void(T&)> configure) && { return std::move(Configure<T>(std::move(configure))); }
    template <class T>
    Node&& ConfigureAfterChildren(std::function<void(T&)> configure) && { return std::move(ConfigureAfterChildren<T>(std::move(configure))); }
    template <class... A>
    Node&& Bind(A&&... args) && { return std::move(Bind(std::forward<A>(args)...)); }
    template <class S, class T>   // with its types named: Bind<Screen, GameObject>(&Screen::panel)
    Node&& Bind(Platform::Ref<T> S::*member) && { return std::move(Bind<S, T>(member)); }
    template <class... A>
    Node&& On(A&&... args) && { return std::move(On(std::forward<A>(args)...)); }
    template <class... A>
    Node&& OnClick(A&&... args) && { return std::move(OnClick(std::forward<A>(args)...)); }
    template <class... A>
    Node&& OnValueChanged(A&&... args) && { return std::move(OnValueChanged(std::forward<A>(args)...)); }
    template <class... A>
    Node&& OnEndEdit(A&&... args) && { return std::move(OnEndEdit(std::forward<A>(args)...)); }
    template <class... A>
    Node&& Popup(A&&... args) && { return std::move(Popup(std::forward<A>(args)...)); }
    template <class... A>
    Node&& ClosesOnBack(A&&... args) && { return std::move(ClosesOnBack(std::forward<A>(args)...)); }
    template <class... A>
    Node&& Repeat(A&&... args) && { return std::move(Repeat(std::forward<A>(args)...)); }
    template <class... A>
    Node&& BindAbove(A&&... args) && { return std::move(BindAbove(std::forward<A>(args)...)); }
    template <class... A>
    Node&& Children(A&&... args) && { return std::move(Children(std::forward<A>(args)...)); }

private:
    friend class detail::Builder;
    using StepFn = std::function<void(Platform::GameObject&, const std::string& path)>;
    struct Binding {
        std::type_index owner;   // the struct bound into; typeid(void) for a component at or above
        std::function<void(void* refs, Platform::GameObject&, const std::string& path)> apply;
    };

    template <class S>
    static S& Target(void* refs, Platform::GameObject& o, const std::string& path) {
        if constexpr (std::is_base_of_v<Platform::Component, S>) {
            S* owner = o.FindInParents<S>();
            if (!owner) {
                throw std::logic_error(path + ": bound to a member of " + detail::TypeName(typeid(S)) +
                                       ", which no node at or above it has");
            }
            return *owner;
        } else {
            return *static_cast<S*>(refs);   // the build has checked the struct's type
        }
    }
    template <class S, class F>
    Node& AddBinding(F&& apply) {
        const std::type_index owner =
            std::is_base_of_v<Platform::Component, S> ? std::type_index(typeid(void)) : std::type_index(typeid(S));
        binds_.push_back({owner, std::forward<F>(apply)});
        return *this;
    }
    Node& Step(StepFn step);
    Node& OnGraphic(const char* setting, std::function<void(Platform::Graphic&)> change);
    template <class G>
    Node& OnGraphicOf(const char* setting, std::function<void(G&)> change);
    Node& OnLayoutElement(std::function<void(Platform::LayoutElement&)> change);
    Node& OnLayoutGroup(const char* setting, std::function<void(Platform::HorizontalOrVerticalLayoutGroup&)> change);

    std::string name_;
    bool active_ = true;
    bool rect_ = false;
    bool anchors_ = false, pivot_ = false, position_ = false, size_ = false, offsets_ = false;
    glm::vec2 anchorMin_{0.5f}, anchorMax_{0.5f}, pivotValue_{0.5f}, positionValue_{0.0f}, sizeValue_{100.0f};
    glm::vec2 offsetMin_{0.0f}, offsetMax_{0.0f};
    Role role_ = Role::None;
    std::vector<StepFn> steps_;
    std::vector<StepFn> finals_;   // after the children
    std::vector<Binding> binds_;
    std::vector<Node> children_;
};

// A new child of `parent` built from the node; the struct of Refs it bound.
template <class S>
S Build(Platform::GameObject& parent, const Node& node) {
    S refs{};
    detail::BuildChild(parent, node, &refs, typeid(S));
    return refs;
}
// The same without a struct: the new child.
inline Platform::GameObject& Build(Platform::GameObject& parent, const Node& node) {
    return detail::BuildChild(parent, node, nullptr, typeid(void));
}
// A new root object of the active scene built from the node.
template <class S>
S BuildRoot(Platform::Engine& engine, const Node& node) {
    S refs{};
    detail::BuildRoot(engine, node, &refs, typeid(S));
    return refs;
}
inline Platform::GameObject& BuildRoot(Platform::Engine& engine, const Node& node) {
    return detail::BuildRoot(engine, node, nullptr, typeid(void));
}
// The node built on an object that exists, which takes its name (a node named "" keeps the
// object's): a prefab's root, whose hooks wait for its builder. (On a live object each
// component's hooks would run as it is added.)
template <class S>
S BuildOn(Platform::GameObject& object, const Node& node) {
    S refs{};
    detail::BuildOn(object, node, &refs, typeid(S));
    return refs;
}
inline void BuildOn(Platform::GameObject& object, const Node& node) { detail::BuildOn(object, node, nullptr, typeid(void)); }
// A prefab that builds the node on its root (for Engine::Instantiate and the interface factory).
Platform::Prefab PrefabOf(Node node);

}  // namespace Quarrystone::Drovn::Game::Toolkit
