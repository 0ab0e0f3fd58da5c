/*
 * Drives a user interface in a test, either on the headless engine or in an SDL window with
 * software rendering. Nodes are found by a path of names, turned into screen points, and pressed,
 * dragged or typed into; each input call also steps frames, so its effect can be checked on
 * return. Headless input goes through the scripted input object, while the window gets SDL events.
 * The last pointer position, the button state and the fingers' positions are kept between calls to
 * build those events. Pixels can be read only from the window.
 */
#include "ui/testing/screen.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "platform/backends/headless/headless_engine.h"
#include "platform/backends/sdl2/sdl_engine.h"
#include "platform/render/render_world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/headless_input.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"
#include "ui/testing/sdl_events.h"

namespace Quarrystone::Drovn::Game::ScreenTesting {

using Platform::GameObject;

std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// The tolerance applies to each channel separately and includes its limit: with 12, a channel may
// differ by 12 but not by 13.
bool Near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Screen points count y from the opposite edge to the texture's rows, hence the flip: in a shot
// 960 high, y 0 reads row 959. Red sits in the top byte, and the lowest byte is left out.
Rgb PixelAt(const Platform::Texture& shot, int x, int y) {
    const uint32_t p = shot.PixelAt(x, shot.height - 1 - y);
    return {static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF)};
}

void UseTestDrivers() {
    // A window on the desktop only when asked for by name (scripts/test asks for x11 on its
    // virtual display); a developer's test run opens none.
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "dummy", 1);
    // Set only when the environment names no driver, and before the SDL engine is created, because
    // SDL reads the variable when it starts its audio.
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
}

std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Headless ? "Headless" : "Window";
}

// Exactly one of the two engines is created. The scenes must be registered before Boot(0), so a
// configuration that brings its own has to register scene 0; without one, an empty boot scene
// takes that place.
Screen::Screen(Backend backend, ScreenConfig config) : backend_(backend), config_(std::move(config)) {
    const auto empty = [](Platform::Scene&) {};
    if (backend_ == Backend::Headless) {
        headless_ = std::make_unique<Platform::HeadlessEngine>(Platform::HeadlessConfig{.seed = config_.seed, .dataPath = config_.dataPath});
        if (config_.scenes) config_.scenes(engine());
        else headless_->scenes().Register(0, config_.bootScene, empty);
        headless_->Boot(0);
        // The window's size, so that layouts and points agree with the window's.
        Platform::UiSystem::Of(engine()).SetScreen({static_cast<float>(config_.width), static_cast<float>(config_.height)});
        Platform::RenderWorld::Of(engine()).SetScreenSize({config_.width, config_.height});
        Platform::UiSystem::Of(engine()).SetSafeArea(config_.safeArea);
        // Exists only headless; the input methods below test this pointer to choose between the
        // script and SDL events.
        input_ = std::make_unique<Platform::HeadlessInput>(engine());
    } else {
        UseTestDrivers();
        window_ = std::make_unique<Platform::SdlEngine>(Platform::SdlConfig{.title = config_.title,
                                                                            .width = config_.width,
                                                                            .height = config_.height,
                                                                            .softwareRenderer = true,
                                                                            .audio = config_.audio,
                                                                            .seed = config_.seed,
                                                                            .dataPath = config_.dataPath,
                                                                            .echoLog = false,
                                                                            .safeArea = config_.safeArea,
                                                                            .steppedClock = config_.steppedClock});
        if (config_.scenes) config_.scenes(engine());
        else window_->scenes().Register(0, config_.bootScene, empty);
        window_->Boot(0);
    }
}

Screen::~Screen() = default;

// Relies on the constructor having created one engine; the window is used whenever there is no
// headless one.
Platform::Engine& Screen::engine() noexcept { return headless_ ? headless_->engine() : window_->engine(); }

Platform::HeadlessInput& Screen::script() {
    if (!input_) throw std::logic_error("the input script is the headless backend's");
    return *input_;
}

glm::ivec2 Screen::Size() const noexcept {
    // The window reports its real size in pixels, the headless screen the configured one.
    return window_ ? window_->PixelSize() : glm::ivec2(config_.width, config_.height);
}

// A negative frame time stands for the default: the window takes 1/60 s, and the headless engine
// is handed the value as it is.
void Screen::Step(int frames, float seconds) {
    if (headless_) headless_->Step(frames, seconds);
    else window_->Step(frames, seconds < 0 ? 1.0f / 60.0f : seconds);
}

// Created on first use, then shared by later calls. If the kept handle no longer gives an object,
// a new canvas is made.
GameObject& Screen::canvas() {
    if (GameObject* live = canvas_.get()) return *live;
    GameObject& o = engine().CreateObject("Canvas");
    Platform::RectOf(o);
    o.Add<Platform::Canvas>();
    o.Add<Platform::GraphicRaycaster>();
    canvas_ = o;
    return o;
}

namespace {

// "A/B" gives A and B, and a trailing slash adds no empty name. The views point into the caller's
// text, which must outlive them.
std::vector<std::string_view> Split(std::string_view path) {
    std::vector<std::string_view> names;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        names.push_back(path.substr(0, slash));
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return names;
}

// Whether `o` and its ancestors carry the names, the last name on `o`.
bool Matches(const GameObject& o, const std::vector<std::string_view>& names, bool rooted) {
    const GameObject* at = &o;
    // Compares from the last name upwards. For "A/B" the node must be called B and its parent A;
    // running out of parents early is no match.
    for (size_t i = names.size(); i-- > 0;) {
        if (!at || at->name() != names[i]) return false;
        // There is no climb after the first name, so `at` ends on the node that carries it and the
        // rooted check looks at that node's own parent.
        if (i > 0) at = at->parent();
    }
    return !rooted || at->parent() == nullptr;
}

void Collect(GameObject& o, const std::vector<std::string_view>& names, bool rooted, std::vector<GameObject*>& out) {
    // A destroyed object is skipped together with everything below it, so a path cannot match a
    // node that is on its way out.
    if (o.IsDestroyed()) return;
    if (Matches(o, names, rooted)) out.push_back(&o);
    Platform::Transform& t = o.transform();
    for (size_t i = 0; i < t.ChildCount(); ++i) Collect(t.Child(i).object(), names, rooted, out);
}

}  // namespace

// A leading slash ties the first name to a scene root; without it the path may start at any depth.
// An empty path, or a lone slash, finds nothing.
std::vector<GameObject*> FindAllByPath(Platform::Engine& engine, std::string_view path) {
    const bool rooted = !path.empty() && path.front() == '/';
    if (rooted) path.remove_prefix(1);
    const std::vector<std::string_view> names = Split(path);
    std::vector<GameObject*> found;
    if (names.empty()) return found;
    Platform::Scenes& scenes = engine.scenes();
    std::vector<Platform::Scene*> searched;
    for (int i = 0; i < scenes.Count(); ++i) searched.push_back(&scenes.At(i));
    // The persistent scene is added only if it is not already listed. Searching it twice would
    // report each of its nodes twice and make a unique path look ambiguous.
    if (std::find(searched.begin(), searched.end(), &scenes.Persistent()) == searched.end())
        searched.push_back(&scenes.Persistent());
    for (Platform::Scene* scene : searched)
        for (size_t i = 0; i < scene->RootCount(); ++i) Collect(scene->Root(i), names, rooted, found);
    return found;
}

GameObject* TryFindByPath(Platform::Engine& engine, std::string_view path) {
    const auto found = FindAllByPath(engine, path);
    // Null means no match or several; FindAllByPath tells the two apart.
    return found.size() == 1 ? found.front() : nullptr;
}

// Throws unless exactly one node matches, so a test never acts on an arbitrary one of several; the
// message gives the count.
GameObject& FindByPath(Platform::Engine& engine, std::string_view path) {
    const auto found = FindAllByPath(engine, path);
    if (found.size() != 1) {
        throw std::runtime_error("the path \"" + std::string(path) + "\" names " + std::to_string(found.size()) +
                                 " nodes, not one");
    }
    return *found.front();
}

std::vector<GameObject*> Screen::FindAll(std::string_view path) { return FindAllByPath(engine(), path); }

GameObject* Screen::TryFind(std::string_view path) { return TryFindByPath(engine(), path); }

GameObject& Screen::Find(std::string_view path) { return FindByPath(engine(), path); }

Platform::Rect Screen::ScreenRect(GameObject& node) {
    const auto* r = node.Find<Platform::RectTransform>();
    if (!r) throw std::runtime_error("the node " + node.name() + " has no rectangle");
    const Platform::Canvas* c = r->canvas();
    // Starts inverted, so the first corner sets both bounds. Taking the minimum and maximum over
    // the corners gives the upright box around a rotated node too.
    glm::vec2 lo(INFINITY), hi(-INFINITY);
    for (const glm::vec3& corner : r->WorldCorners()) {
        // Without a canvas the world coordinates are taken as screen points directly.
        const glm::vec2 p = c ? c->WorldToScreen(corner) : glm::vec2(corner.x, corner.y);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// The fraction runs from the rectangle's minimum corner: 0.5 of a node at x 100 and 80 wide is x
// 140.
glm::vec2 Screen::PointIn(std::string_view path, glm::vec2 fraction) {
    const Platform::Rect r = ScreenRect(path);
    return r.min() + fraction * r.size();
}

std::string Screen::ReadText(std::string_view path) {
    GameObject& o = Find(path);
    // The input field is asked first, so a node that also carries a text component gives the
    // field's own content.
    if (const auto* field = o.Find<Platform::InputField>()) return field->text();
    if (const auto* text = o.Find<Platform::Text>()) return text->text();
    if (const auto* rich = o.Find<Platform::RichText>()) return rich->PlainText();
    throw std::runtime_error("the node \"" + std::string(path) + "\" shows no text");
}

// The press and the release each step a frame, so the interface sees the button down in one frame
// and up in a later one.
void Screen::ClickAt(glm::vec2 point) {
    Press(point);
    Release();
}

void Screen::Press(glm::vec2 point) {
    if (input_) {
        input_->Press(point);
    } else {
        // The move goes first, so the pointer is already over the target when the button goes
        // down.
        PushMouseMove(point);
        PushMouse(true, point);
    }
    pointer_ = point;
    held_ = true;
    Step(1);
}

void Screen::MoveTo(glm::vec2 point, int frames) {
    // At least one frame, which also keeps the division below away from zero.
    frames = std::max(frames, 1);
    if (input_) {
        input_->MoveTo(point, frames);
        pointer_ = point;
        Step(frames);
        return;
    }
    const glm::vec2 from = pointer_;
    // Counting from 1 makes the last event land exactly on the target: from x 0 to 100 in 4 frames
    // the pointer passes 25, 50, 75 and 100.
    for (int i = 1; i <= frames; ++i) {
        // Passes on whether the button is down, which tells a drag from a plain move.
        PushMouseMove(from + (point - from) * (static_cast<float>(i) / static_cast<float>(frames)), held_);
        Step(1);
    }
    pointer_ = point;
}

// The window's event is sent at the last pointer position, so a drag ends where MoveTo left it.
void Screen::Release() {
    if (input_) input_->Release();
    else PushMouse(false, pointer_);
    held_ = false;
    Step(1);
}

void Screen::Drag(std::string_view path, glm::vec2 by, int frames) {
    const glm::vec2 from = PointIn(path);
    DragAt(from, from + by, frames);
}

void Screen::DragAt(glm::vec2 from, glm::vec2 to, int frames) {
    Press(from);
    MoveTo(to, frames);
    Release();
}

void Screen::TouchDown(int finger, glm::vec2 point) {
    if (input_) input_->TouchDown(finger, point);
    else ScreenTesting::PushFinger(*window_, SDL_FINGERDOWN, finger, point);
    // Kept for both backends; the window's later move and lift events take their starting position
    // from here.
    fingers_[finger] = point;
    Step(1);
}

void Screen::TouchMoveTo(int finger, glm::vec2 point, int frames) {
    frames = std::max(frames, 1);
    if (input_) {
        input_->TouchMoveTo(finger, point, frames);
        fingers_[finger] = point;
        Step(frames);
        return;
    }
    // The finger must have been put down with TouchDown, which stores the position this move
    // starts from.
    const glm::vec2 from = fingers_[finger];
    for (int i = 1; i <= frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        ScreenTesting::PushFinger(*window_, SDL_FINGERMOTION, finger, from + (point - from) * t);
        Step(1);
    }
    fingers_[finger] = point;
}

void Screen::TouchUp(int finger) {
    // Read before the entry is erased, as the window's lift event has to carry the finger's last
    // position.
    const glm::vec2 at = fingers_[finger];
    if (input_) input_->TouchUp(finger);
    else ScreenTesting::PushFinger(*window_, SDL_FINGERUP, finger, at);
    fingers_.erase(finger);
    Step(1);
}

void Screen::Scroll(glm::vec2 steps) {
    if (input_) input_->Scroll(steps);
    else ScreenTesting::PushWheel(*window_, steps);
    Step(1);
}

void Screen::Type(std::string_view text) {
    if (input_) input_->Type(std::string(text));
    else PushText(text);
    Step(1);
}

// The key goes down and up before a single frame is stepped, so both events reach the same frame;
// PressKey spreads them over two.
void Screen::TapKey(Platform::KeyCode key) {
    if (input_) {
        input_->KeyTap(key);
    } else {
        PushKey(true, key);
        PushKey(false, key);
    }
    Step(1);
}

void Screen::PressKey(Platform::KeyCode key) {
    if (input_) {
        input_->KeyPress(key);
        Step(2);
        return;
    }
    // One frame per event, so code that looks at the held state sees the key down for a frame.
    // Both backends step two frames in all.
    for (const bool down : {true, false}) {
        PushKey(down, key);
        Step(1);
    }
}

// Turns a window-only call on the headless backend into an exception that names the call, before
// the null window is used.
void Screen::RequireWindow(const char* what) const {
    if (!window_) throw std::logic_error(std::string(what) + " needs the window: nothing is drawn headless");
}

Platform::Texture Screen::Screenshot() {
    RequireWindow("Screenshot");
    return window_->Screenshot();
}

// Takes a whole new screenshot for one pixel; to look at many, CountPixels reads a single shot.
Rgb Screen::Pixel(glm::ivec2 point) { return PixelAt(Screenshot(), point.x, point.y); }

Rgb Screen::PixelIn(std::string_view path, glm::vec2 fraction) {
    const glm::vec2 p = PointIn(path, fraction);
    // Rounds down to the pixel that contains the point, so 12.9 reads pixel 12.
    return Pixel({static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y))});
}

int Screen::CountPixels(std::string_view path, const std::function<bool(Rgb)>& predicate) {
    const Platform::Rect r = ScreenRect(path);
    const Platform::Texture shot = Screenshot();
    int count = 0;
    // Both edges are rounded and the far one is left out: x 10.4 with a width of 20 covers columns
    // 10 to 29. Neighbouring rectangles that share an edge therefore count no pixel twice.
    const int x0 = static_cast<int>(std::round(r.x)), x1 = static_cast<int>(std::round(r.x + r.width));
    const int y0 = static_cast<int>(std::round(r.y)), y1 = static_cast<int>(std::round(r.y + r.height));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) count += predicate(PixelAt(shot, x, y));
    return count;
}

void Screen::PushMouse(bool down, glm::vec2 point) {
    RequireWindow("PushMouse");
    // The namespace is needed here: inside the class the bare name means this member, which hides
    // the free function that posts the event.
    ScreenTesting::PushMouse(*window_, down, point);
}

void Screen::PushMouseMove(glm::vec2 point, bool held) {
    RequireWindow("PushMouseMove");
    ScreenTesting::PushMouseMove(*window_, point, held);
}

// Takes SDL's own window event number and passes it on unchanged.
void Screen::PushWindowEvent(int sdlWindowEvent) {
    RequireWindow("PushWindowEvent");
    ScreenTesting::PushWindowEvent(*window_, sdlWindowEvent);
}

void Screen::PushKey(bool down, Platform::KeyCode key) {
    RequireWindow("PushKey");
    ScreenTesting::PushKey(*window_, down, key);
}

void Screen::PushText(std::string_view text) {
    RequireWindow("PushText");
    ScreenTesting::PushText(*window_, text);
}

}  // namespace Quarrystone::Drovn::Game::ScreenTesting
