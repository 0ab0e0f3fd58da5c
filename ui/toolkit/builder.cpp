/*
 * Turns a description of a user interface tree into live objects. The Node setters touch no engine
 * object: they record placement values and queue closures, and the build functions further up
 * replay them through Builder::Apply, which visits the tree depth first, parents before children.
 * Because closures run in the order the setters were called, a setter that adjusts a component has
 * to come after the one that adds it. A control and its parts are joined while the walk goes down,
 * through the list of objects above the current one. A description that does not fit together
 * throws std::logic_error with the path of the node at fault.
 */
#include "ui/toolkit/builder.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <memory>

namespace Quarrystone::Drovn::Game::Toolkit {

using Platform::GameObject;

namespace detail {

namespace {
std::string Demangled(const char* mangled) {
    int status = 0;
    // With a null buffer, __cxa_demangle allocates the result with malloc, so the pointer's
    // deleter is std::free, not delete.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    // If demangling fails, the raw name is returned, so an error message still has something to
    // show.
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}
}  // namespace

std::string TypeName(const std::type_info& type) { return Demangled(type.name()); }

// Builds one tree: each node's placement, its components in order, its part of the control
// above it, its bindings, its children; then what needs the children (a slider's value shown
// by its fill and handle, the node's own steps that wait for its children).
class Builder {
public:
    Builder(void* refs, std::type_index refsType) : refs_(refs), refsType_(refsType) {}

    // Builds one node onto `o` and recurses into its children. `path` is the names from the top
    // joined by slashes, such as "Menu/Row/Start"; it is handed to the steps and bindings and
    // opens the error messages.
    void Apply(GameObject& o, const Node& node, const std::string& path) {
        if (node.rect_) {
            // Asked before RectOf, which has to yield a transform even where Find sees none; asked
            // afterwards, a new element could no longer be told from one that already had its
            // position.
            const bool placed = o.Find<Platform::RectTransform>() != nullptr;
            Place(Platform::RectOf(o), node, placed);
        }
        // Steps run in the order the setters were called. On a new node, Color before Image
        // throws, since there is no graphic yet when the Color step runs; Image before Color
        // works.
        for (const Node::StepFn& step : node.steps_) step(o, path);
        // A rich text's runs take the colour and size it has when its text is set: read the text
        // again with the node's final settings.
        if (auto* rich = o.Find<Platform::RichText>()) rich->SetText(std::string(rich->text()));
        // A control with no target graphic takes the one on its own node. As this waits for all
        // the steps, Button and Image may be called in either order, and a target set by a step is
        // kept.
        if (auto* selectable = o.Find<Platform::Selectable>(); selectable && !selectable->targetGraphic) {
            if (auto* graphic = o.Find<Platform::Graphic>()) selectable->targetGraphic = *graphic;
        }
        // Also after the steps, so the component a part needs is already on the node. The node
        // itself is not yet in above_, so it can only become part of a control further up.
        if (node.role_ != Role::None) TakePart(o, node.role_, path);
        if (auto* toggle = o.Find<Platform::Toggle>()) {
            // Searched from the innermost object outwards, so the nearest group wins. Only objects
            // of this build are in the list: a group above the build's top object is not found,
            // and without any group the toggle stays ungrouped.
            for (auto it = above_.rbegin(); it != above_.rend(); ++it)
                if (auto* group = (*it)->Find<Platform::ToggleGroup>()) {
                    toggle->SetGroup(group);
                    break;
                }
        }
        // Bindings run before the children exist; work that needs the children belongs in finals_.
        for (const Node::Binding& bind : node.binds_) {
            // refs_ is an untyped pointer, so this comparison is what keeps a binding from writing
            // into a struct of another type. An owner of void marks a binding that belongs to no
            // struct and fits any build.
            if (bind.owner != std::type_index(typeid(void)) && bind.owner != refsType_) {
                throw std::logic_error(path + ": bound to a member of " + Name(bind.owner) + " in a build that returns " +
                                       (refsType_ == std::type_index(typeid(void)) ? std::string("nothing") : Name(refsType_)));
            }
            bind.apply(refs_, o, path);
        }
        // From here until the pop, the node counts as an ancestor, so its children can find it as
        // their control or toggle group.
        above_.push_back(&o);
        for (const Node& child : node.children_) {
            GameObject& c = o.AddChild(child.name_);
            c.SetActive(child.active_);
            Apply(c, child, path + "/" + child.name_);
        }
        above_.pop_back();
        // The children are complete here, and the node is off the list again, so above_ holds just
        // its own ancestors.
        for (const Node::StepFn& step : node.finals_) step(o, path);
        // The Slider step set the value before the fill and handle children had attached
        // themselves. Setting the same value again lets them show it, and the variant without
        // notification keeps handlers bound meanwhile from being called.
        if (auto* slider = o.Find<Platform::Slider>()) slider->SetValueWithoutNotify(slider->value());
        // The same for a dropdown, whose caption text is a child that attached itself after the
        // value was first set.
        if (auto* dropdown = o.Find<Platform::Dropdown>()) dropdown->SetValueWithoutNotify(dropdown->value());
    }

private:
    static std::string Name(std::type_index type) { return Demangled(type.name()); }

    // `placed`: the object had a RectTransform before the build (an existing object built on),
    // whose position stands unless the node gives one.
    static void Place(Platform::RectTransform& r, const Node& node, bool placed) {
        if (node.anchors_) r.SetAnchors(node.anchorMin_, node.anchorMax_);
        if (node.pivot_) r.SetPivot(node.pivotValue_);
        if (node.size_) r.SetSizeDelta(node.sizeValue_);
        // A new element sits at its anchors unless told otherwise: its transform starts at its
        // parent's origin, which lies off the anchors under a parent whose pivot is not its centre.
        if (node.position_) {
            r.SetAnchoredPosition(node.positionValue_);
        } else if (!placed) {
            r.SetAnchoredPosition(glm::vec2(0.0f));
        }
        // Offsets are applied last, so where a node gives them together with a size or position,
        // they are set over those.
        if (node.offsets_) {
            r.SetOffsetMin(node.offsetMin_);
            r.SetOffsetMax(node.offsetMax_);
        }
    }

    // The nearest object above with a component C.
    template <class C>
    C* Control(const std::string& path, const char* part) {
        // Walks from the direct parent outwards, so with one scroll area inside another, the inner
        // viewport goes to the inner area.
        for (auto it = above_.rbegin(); it != above_.rend(); ++it)
            if (auto* c = (*it)->Find<C>()) return c;
        // A part without its control is a mistake in the description; throwing ends the whole
        // build instead of leaving a control half connected.
        throw std::logic_error(path + ": a " + part + " with no " + TypeName(typeid(C)) + " above it");
    }
    // The component G that a part must carry on its own node, for roles where the control refers
    // to the component and not to the node's transform or object.
    template <class G>
    static G& Own(GameObject& o, const std::string& path, const char* part) {
        G* g = o.Find<G>();
        if (!g) throw std::logic_error(path + ": a " + part + " without a " + TypeName(typeid(G)));
        return *g;
    }

    // Connects a node to its control by writing a reference into the control above. The control
    // has no list of its parts to check, so a part that is never described simply leaves that
    // reference as it was.
    void TakePart(GameObject& o, Role role, const std::string& path) {
        switch (role) {
            case Role::None: break;
            case Role::CheckMark:
                Control<Platform::Toggle>(path, "check mark")->graphic = Own<Platform::Graphic>(o, path, "check mark");
                break;
            case Role::SliderFill: Control<Platform::Slider>(path, "slider fill")->fillRect = Platform::RectOf(o); break;
            case Role::SliderHandle: Control<Platform::Slider>(path, "slider handle")->handleRect = Platform::RectOf(o); break;
            case Role::Viewport: Control<Platform::ScrollRect>(path, "viewport")->viewport = Platform::RectOf(o); break;
            case Role::Content: Control<Platform::ScrollRect>(path, "content")->content = Platform::RectOf(o); break;
            case Role::InputText:
                Control<Platform::InputField>(path, "field text")->textComponent = Own<Platform::Text>(o, path, "field text");
                break;
            case Role::Placeholder:
                Control<Platform::InputField>(path, "placeholder")->placeholder = Own<Platform::Graphic>(o, path, "placeholder");
                break;
            case Role::DropdownCaption:
                Control<Platform::Dropdown>(path, "dropdown caption")->captionText = Own<Platform::Text>(o, path, "dropdown caption");
                break;
            case Role::DropdownList: Control<Platform::Dropdown>(path, "dropdown list")->list = Platform::Ref<GameObject>(o); break;
            case Role::DropdownItem: {
                Platform::Dropdown* dropdown = Control<Platform::Dropdown>(path, "dropdown item");
                // Items are numbered in tree order, separately for each dropdown: the map starts a
                // new dropdown at 0, so its first item gets 0 and its second 1, even when another
                // dropdown in the same build already has items.
                o.Add<Platform::DropdownItem>().index = items_[dropdown]++;
                break;
            }
        }
    }

    // The caller's struct that bindings fill in, with its type erased; refsType_ tells what it is,
    // or void for a build that returns nothing.
    void* refs_;
    std::type_index refsType_;
    // The ancestors of the current node within this build, outermost first. Empty while the top
    // node is being set up.
    std::vector<GameObject*> above_;
    std::map<const Platform::Dropdown*, int> items_;   // the items given to each dropdown so far
};

// Builds a new object under `parent`. It stays inactive until the tree is complete and only then
// takes the node's own active setting.
GameObject& BuildChild(GameObject& parent, const Node& node, void* refs, std::type_index refsType) {
    GameObject& o = parent.AddChild(node.name());
    o.SetActive(false);
    try {
        Builder(refs, refsType).Apply(o, node, node.name());
    } catch (...) {
        // A failed build leaves nothing behind under the parent: the partly built object is
        // destroyed before the error goes on to the caller.
        parent.engine().Destroy(o);
        throw;
    }
    o.SetActive(node.active());
    return o;
}

// As BuildChild, but the new object is created by the engine without a parent.
GameObject& BuildRoot(Platform::Engine& engine, const Node& node, void* refs, std::type_index refsType) {
    GameObject& o = engine.CreateObject(node.name());
    o.SetActive(false);
    try {
        Builder(refs, refsType).Apply(o, node, node.name());
    } catch (...) {
        engine.Destroy(o);
        throw;
    }
    o.SetActive(node.active());
    return o;
}

// Builds onto an object that already exists. An empty node name keeps the object's own. The object
// belongs to the caller, so it is neither switched off during the build nor destroyed if a step
// throws.
void BuildOn(GameObject& object, const Node& node, void* refs, std::type_index refsType) {
    if (!node.name().empty()) object.SetName(node.name());
    Builder(refs, refsType).Apply(object, node, object.name());
    // Can only switch the object off: a node that is active, as by default or by request, does not
    // wake an object that was inactive before.
    if (!node.active()) object.SetActive(false);
}

}  // namespace detail

Node::Node(std::string name) : name_(std::move(name)) {}

// Puts both anchors and the pivot on one point, so Anchor({1, 1}) ties the element's own top right
// corner to its parent's. A later Pivot call replaces the pivot alone.
Node& Node::Anchor(glm::vec2 point) & {
    rect_ = anchors_ = pivot_ = true;
    anchorMin_ = anchorMax_ = pivotValue_ = point;
    return *this;
}
// Unlike Anchor, this leaves the pivot as it is.
Node& Node::Anchors(glm::vec2 min, glm::vec2 max) & {
    rect_ = anchors_ = true;
    anchorMin_ = min;
    anchorMax_ = max;
    return *this;
}
Node& Node::Pivot(glm::vec2 pivot) & {
    rect_ = pivot_ = true;
    pivotValue_ = pivot;
    return *this;
}
Node& Node::At(glm::vec2 anchoredPosition) & {
    rect_ = position_ = true;
    positionValue_ = anchoredPosition;
    return *this;
}
Node& Node::Size(glm::vec2 sizeDelta) & {
    rect_ = size_ = true;
    sizeValue_ = sizeDelta;
    return *this;
}
// Insets count inwards from each edge, while offsets count along the axes, so right and top change
// sign: left 10, right 20, top 5, bottom 8 give a minimum of (10, 8) and a maximum of (-20, -5).
Node& Node::Stretch(Platform::Padding insets) & {
    Anchors({0, 0}, {1, 1});
    return Offsets({insets.left, insets.bottom}, {-insets.right, -insets.top});
}
Node& Node::Offsets(glm::vec2 min, glm::vec2 max) & {
    rect_ = offsets_ = true;
    offsetMin_ = min;
    offsetMax_ = max;
    return *this;
}
// Asks for a transform without placing it; on a new object, it then sits at its anchors.
Node& Node::Rect() & {
    rect_ = true;
    return *this;
}
Node& Node::Active(bool active) & {
    active_ = active;
    return *this;
}

// Queues work for the build. A step should change only the object it is given, as one description
// can be built many times.
Node& Node::Step(StepFn step) {
    steps_.push_back(std::move(step));
    return *this;
}

Node& Node::Image(Platform::Color color) & {
    rect_ = true;
    return Step([color](GameObject& o, const std::string&) { o.Add<Platform::Image>().color = color; });
}
// The closure assigns its captured name by copy, not by move, so that a second build from the same
// description still finds it.
Node& Node::RawImage(std::string texture, Platform::Color color) & {
    rect_ = true;
    return Step([texture = std::move(texture), color](GameObject& o, const std::string&) {
        auto& raw = o.Add<Platform::RawImage>();
        raw.texture = texture;
        raw.color = color;
    });
}
Node& Node::Text(std::string_view text) & {
    rect_ = true;
    // A node keeps one text: on a node that has one (a label made by a helper), it sets the words.
    return Step([text = std::string(text)](GameObject& o, const std::string&) {
        auto* existing = o.Find<Platform::Text>();
        (existing ? *existing : o.Add<Platform::Text>()).SetText(text);
    });
}
Node& Node::RichText(std::string_view text) & {
    rect_ = true;
    return Step([text = std::string(text)](GameObject& o, const std::string&) { o.Add<Platform::RichText>().SetText(text); });
}

// Queues a change for whichever graphic the node has. `setting` is kept as a bare pointer until
// the build runs, so it must be a string literal or live as long.
Node& Node::OnGraphic(const char* setting, std::function<void(Platform::Graphic&)> change) {
    return Step([setting, change = std::move(change)](GameObject& o, const std::string& path) {
        auto* g = o.Find<Platform::Graphic>();
        if (!g) throw std::logic_error(path + ": " + setting + " on a node without a graphic");
        change(*g);
    });
}

// As OnGraphic, but for one kind of graphic: Sprite on a node whose graphic is not an Image
// throws, while Color accepts it.
template <class G>
Node& Node::OnGraphicOf(const char* setting, std::function<void(G&)> change) {
    return Step([setting, change = std::move(change)](GameObject& o, const std::string& path) {
        auto* g = o.Find<G>();
        if (!g) throw std::logic_error(path + ": " + setting + " on a node without a " + detail::TypeName(typeid(G)));
        change(*g);
    });
}

Node& Node::Color(Platform::Color color) & {
    return OnGraphic("Color", [color](Platform::Graphic& g) { g.color = color; });
}
Node& Node::Hits(bool raycastTarget) & {
    return OnGraphic("Hits", [raycastTarget](Platform::Graphic& g) { g.raycastTarget = raycastTarget; });
}
Node& Node::Material(std::string name) & {
    return OnGraphic("Material", [name = std::move(name)](Platform::Graphic& g) { g.material = name; });
}
Node& Node::Sprite(std::string name) & {
    return OnGraphicOf<Platform::Image>("Sprite", [name = std::move(name)](Platform::Image& i) { i.sprite = name; });
}
// Also switches the image's type to Filled, so no other setter is needed for that.
Node& Node::Fill(Platform::Image::FillMethod method, int origin, float amount) & {
    return OnGraphicOf<Platform::Image>("Fill", [=](Platform::Image& i) {
        i.type = Platform::Image::Type::Filled;
        i.fillMethod = method;
        i.fillOrigin = origin;
        i.SetFillAmount(amount);
    });
}
Node& Node::PreserveAspect(bool preserve) & {
    return OnGraphicOf<Platform::Image>("PreserveAspect", [preserve](Platform::Image& i) { i.preserveAspect = preserve; });
}

namespace {
// A text setting for either kind of text.
template <class Change>
void OnAnyText(GameObject& o, const std::string& path, const char* setting, Change&& change) {
    // `change` is compiled for both text classes, so callers pass a generic lambda and may use
    // only members the two share. A node with both kinds has just its Text changed.
    if (auto* t = o.Find<Platform::Text>()) change(*t);
    else if (auto* r = o.Find<Platform::RichText>()) change(*r);
    else throw std::logic_error(path + ": " + setting + " on a node without a text");
}
}  // namespace

Node& Node::Font(std::string name) & {
    return Step([name = std::move(name)](GameObject& o, const std::string& path) {
        OnAnyText(o, path, "Font", [&](auto& t) { t.font = name; });
    });
}
Node& Node::FontSize(float size) & {
    return Step([size](GameObject& o, const std::string& path) {
        // Cast to the type each text class stores its size in; where that is an integer, 14.5
        // becomes 14.
        OnAnyText(o, path, "FontSize", [&](auto& t) { t.fontSize = static_cast<decltype(t.fontSize)>(size); });
    });
}
Node& Node::Align(Platform::TextAnchor alignment) & {
    return Step([alignment](GameObject& o, const std::string& path) {
        OnAnyText(o, path, "Align", [&](auto& t) { t.alignment = alignment; });
    });
}

Node& Node::Button() & {
    rect_ = true;
    return Step([](GameObject& o, const std::string&) { o.Add<Platform::Button>(); });
}
// Sets the starting state without notification. The toggle's group is not chosen here but by
// Apply, from the objects above.
Node& Node::Toggle(bool on) & {
    rect_ = true;
    return Step([on](GameObject& o, const std::string&) { o.Add<Platform::Toggle>().SetIsOnWithoutNotify(on); });
}
Node& Node::ToggleGroup(bool allowSwitchOff) & {
    return Step([allowSwitchOff](GameObject& o, const std::string&) { o.Add<Platform::ToggleGroup>().allowSwitchOff = allowSwitchOff; });
}
Node& Node::Slider(float min, float max, float value, bool wholeNumbers, Platform::Slider::Direction direction) & {
    rect_ = true;
    return Step([=](GameObject& o, const std::string&) {
        auto& s = o.Add<Platform::Slider>();
        s.direction = direction;
        // The range and the whole-number rule go in before the value, so the value is set under
        // the node's own limits and not the component's initial ones.
        s.SetRange(min, max);
        s.SetWholeNumbers(wholeNumbers);
        s.SetValueWithoutNotify(value);
    });
}
Node& Node::Dropdown(std::vector<std::string> options, int value) & {
    rect_ = true;
    return Step([options = std::move(options), value](GameObject& o, const std::string&) {
        auto& d = o.Add<Platform::Dropdown>();
        // Options first, so that the value is an index into a list that is already there.
        d.SetOptions(options);
        d.SetValueWithoutNotify(value);
    });
}
Node& Node::ScrollArea(bool horizontal, bool vertical, Platform::ScrollRect::MovementType movement) & {
    rect_ = true;
    return Step([=](GameObject& o, const std::string&) {
        auto& s = o.Add<Platform::ScrollRect>();
        s.horizontal = horizontal;
        s.vertical = vertical;
        s.movementType = movement;
    });
}
// Adds the bare field. Its text and placeholder are nodes below it, marked with the roles
// InputText and Placeholder.
Node& Node::InputField(Platform::InputField::LineType lineType, int characterLimit) & {
    rect_ = true;
    return Step([=](GameObject& o, const std::string&) {
        auto& f = o.Add<Platform::InputField>();
        f.lineType = lineType;
        f.characterLimit = characterLimit;
    });
}
// Works for any control derived from Selectable, and must be called after the setter that adds it.
Node& Node::Interactable(bool interactable) & {
    return Step([interactable](GameObject& o, const std::string& path) {
        auto* s = o.Find<Platform::Selectable>();
        if (!s) throw std::logic_error(path + ": Interactable on a node without a control");
        s->interactable = interactable;
    });
}
// A node plays one part at most: a second call replaces the role. As the role is stored and not
// queued, its place among the other setters does not matter.
Node& Node::Part(Role role) & {
    rect_ = true;
    role_ = role;
    return *this;
}

// Reaches a row or a column through their shared base; a grid is no such group, so these settings
// throw on one.
Node& Node::OnLayoutGroup(const char* setting, std::function<void(Platform::HorizontalOrVerticalLayoutGroup&)> change) {
    return Step([setting, change = std::move(change)](GameObject& o, const std::string& path) {
        auto* g = o.Find<Platform::HorizontalOrVerticalLayoutGroup>();
        if (!g) throw std::logic_error(path + ": " + setting + " on a node without a row or column");
        change(*g);
    });
}
Node& Node::Row(float spacing, Platform::Padding padding) & {
    rect_ = true;
    // Adding the group is a step of its own, queued first, so that the settings step after it
    // finds the group by its base class.
    Step([](GameObject& o, const std::string&) { o.Add<Platform::HorizontalLayoutGroup>(); });
    return OnLayoutGroup("Row", [=](Platform::HorizontalOrVerticalLayoutGroup& g) {
        g.spacing = spacing;
        g.padding = padding;
    });
}
Node& Node::Column(float spacing, Platform::Padding padding) & {
    rect_ = true;
    Step([](GameObject& o, const std::string&) { o.Add<Platform::VerticalLayoutGroup>(); });
    return OnLayoutGroup("Column", [=](Platform::HorizontalOrVerticalLayoutGroup& g) {
        g.spacing = spacing;
        g.padding = padding;
    });
}
Node& Node::ChildAlign(Platform::TextAnchor alignment) & {
    // Any layout group: a row's or column's children, a grid's block of cells.
    return Step([alignment](GameObject& o, const std::string& path) {
        auto* g = o.Find<Platform::LayoutGroup>();
        if (!g) throw std::logic_error(path + ": ChildAlign on a node without a row, column or grid");
        g->childAlignment = alignment;
    });
}
Node& Node::ControlChildSize(bool width, bool height) & {
    return OnLayoutGroup("ControlChildSize", [=](Platform::HorizontalOrVerticalLayoutGroup& g) {
        g.childControlWidth = width;
        g.childControlHeight = height;
    });
}
Node& Node::ExpandChildren(bool width, bool height) & {
    return OnLayoutGroup("ExpandChildren", [=](Platform::HorizontalOrVerticalLayoutGroup& g) {
        g.childForceExpandWidth = width;
        g.childForceExpandHeight = height;
    });
}

// Finds the node's layout element or adds one, so MinSize, Preferred, Flexible and IgnoreLayout
// add up on a single component in any order, each writing only its own fields.
Node& Node::OnLayoutElement(std::function<void(Platform::LayoutElement&)> change) {
    rect_ = true;
    return Step([change = std::move(change)](GameObject& o, const std::string&) {
        auto* e = o.Find<Platform::LayoutElement>();
        change(e ? *e : o.Add<Platform::LayoutElement>());
    });
}
Node& Node::MinSize(float width, float height) & {
    return OnLayoutElement([=](Platform::LayoutElement& e) {
        e.minWidth = width;
        e.minHeight = height;
    });
}
Node& Node::Preferred(float width, float height) & {
    return OnLayoutElement([=](Platform::LayoutElement& e) {
        e.preferredWidth = width;
        e.preferredHeight = height;
    });
}
Node& Node::Flexible(float width, float height) & {
    return OnLayoutElement([=](Platform::LayoutElement& e) {
        e.flexibleWidth = width;
        e.flexibleHeight = height;
    });
}
Node& Node::IgnoreLayout(bool ignore) & {
    return OnLayoutElement([=](Platform::LayoutElement& e) { e.ignoreLayout = ignore; });
}

Node& Node::Canvas(Platform::RenderMode mode, int sortingOrder) & {
    rect_ = true;
    return Step([=](GameObject& o, const std::string&) {
        auto& c = o.Add<Platform::Canvas>();
        c.renderMode = mode;
        c.sortingOrder = sortingOrder;
        o.Add<Platform::GraphicRaycaster>();
    });
}
Node& Node::Scaler(glm::vec2 referenceResolution, float matchWidthOrHeight) & {
    return Step([=](GameObject& o, const std::string&) {
        auto& s = o.Add<Platform::CanvasScaler>();
        s.uiScaleMode = Platform::CanvasScaler::ScaleMode::ScaleWithScreenSize;
        s.referenceResolution = referenceResolution;
        s.matchWidthOrHeight = matchWidthOrHeight;
    });
}
Node& Node::Group(float alpha, bool interactable, bool blocksRaycasts) & {
    return Step([=](GameObject& o, const std::string&) {
        auto& g = o.Add<Platform::CanvasGroup>();
        g.alpha = alpha;
        g.interactable = interactable;
        g.blocksRaycasts = blocksRaycasts;
    });
}
Node& Node::Mask() & {
    rect_ = true;
    return Step([](GameObject& o, const std::string&) { o.Add<Platform::RectMask>(); });
}

// ----- grids and fitters -----

Node& Node::Grid(glm::vec2 cellSize, glm::vec2 spacing, int columns, Platform::Padding padding) & {
    rect_ = true;
    return Step([=](GameObject& o, const std::string&) {
        auto& g = o.Add<Platform::GridLayoutGroup>();
        g.cellSize = cellSize;
        g.spacing = spacing;
        g.padding = padding;
        // A column count of zero or less leaves the grid's constraint as the component sets it
        // initially; 3 fixes it at three columns.
        if (columns > 0) {
            g.constraint = Platform::GridLayoutGroup::Constraint::FixedColumnCount;
            g.constraintCount = columns;
        }
    });
}
// Must come after Grid, whose step adds the component this one looks for.
Node& Node::GridStart(Platform::GridLayoutGroup::Corner corner, Platform::GridLayoutGroup::Axis axis) & {
    return Step([=](GameObject& o, const std::string& path) {
        auto* g = o.Find<Platform::GridLayoutGroup>();
        if (!g) throw std::logic_error(path + ": GridStart on a node without a grid");
        g->startCorner = corner;
        g->startAxis = axis;
    });
}
Node& Node::FitContent(Platform::ContentSizeFitter::FitMode horizontal, Platform::ContentSizeFitter::FitMode vertical) & {
    rect_ = true;
    return Step([=](GameObject& o, const std::string&) {
        auto& f = o.Add<Platform::ContentSizeFitter>();
        f.horizontalFit = horizontal;
        f.verticalFit = vertical;
    });
}

// Appends, so repeated calls add up. The order given is the order of building, which also decides
// the numbering of dropdown items.
Node& Node::Children(std::vector<Node> nodes) & {
    for (Node& n : nodes) children_.push_back(std::move(n));
    return *this;
}

// The prefab owns its copy of the description and builds it afresh on each root it is called with.
// A node with an empty name leaves the root's name alone.
Platform::Prefab PrefabOf(Node node) {
    return [node = std::move(node)](GameObject& root) { BuildOn(root, node); };
}

}  // namespace Quarrystone::Drovn::Game::Toolkit
