#pragma once
// Small scene components of the menu and battle scenes, acting through scene callbacks and the
// buttons and pointer events wired to them: three hide an object by the battle's state, one plays
// a click sound, one opens the links of a rich text, one switches the fallback font of the current
// language, and the rest are generic: a show/hide toggle, a draggable tile, a decorative clock
// countdown, a delayed self-disabler and an image localizer that does nothing.
//
// What they need of the application controller, the battle coordinator and the audio manager
// they reach through the engine's BehaviourHost (behaviour_host.h); without one, as when none of
// those exists.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/event.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/ui/events.h"
#include "platform/ui/font_asset.h"
#include "platform/ui/graphic.h"

namespace Quarrystone::Drovn::Game {

// Shows its object in the menu and hides it while a battle scene is loaded, on the controller's
// notifications. Created while there is no controller, it never reacts.
class HideDuringBattle : public Platform::Component {
public:
    HideDuringBattle() = default;
    // A copy subscribes on its own creation.
    HideDuringBattle(const HideDuringBattle& other) : Platform::Component(other), disablerObject(other.disablerObject) {}

    Platform::Ref<Platform::GameObject> disablerObject;
    Platform::Ref<Platform::Component> savedInstance;   // the controller seen at creation

    void OnMenuSceneActivated();
    void OnMenuSceneDeactivated();

protected:
    void OnCreate() override;
    // Unsubscribes from the remembered controller while it lives (a restart destroys it first).
    void OnDestroyed() override;
    void VisitRefs(Platform::RefVisitor& visit) override {
        visit(disablerObject);
        visit(savedInstance);
    }

private:
    Platform::Subscription activated_, deactivated_;
};

// Each frame: its object shown unless a battle coordinator with a simulation context exists.
class HideForLocalBattle : public Platform::Component {
public:
    Platform::Ref<Platform::GameObject> disablerObject;

protected:
    void OnFrame() override;
    void VisitRefs(Platform::RefVisitor& visit) override { visit(disablerObject); }
};

// Hides its object once the battle is running or complete, once: it never shows it again.
class HideOnBattleStart : public Platform::Component {
public:
    Platform::Ref<Platform::GameObject> disablerObject;
    bool checkForHide = true;

protected:
    void OnFrame() override;
    void VisitRefs(Platform::RefVisitor& visit) override { visit(disablerObject); }
};

// Bound to a button: plays an interface sound of the audio manager, at pitch 1.
class PlayOnClick : public Platform::Component {
public:
    std::string audioClipName;
    void PlaySound();
};

// Opens the link of the rich text on its object that a click lands on, through the application's
// URL opener (which opens only https:, market: and mailto: links and logs the others). Seen
// through the camera of the canvas on its topmost ancestor, found at creation: on a canvas drawn
// without a camera links do not open.
class OpenHyperlinks : public Platform::Component, public Platform::IPointerClickHandler {
public:
    Platform::Ref<Platform::Component> pCamera;

    void OnPointerClick(Platform::PointerEventData& e) override;

protected:
    void OnCreate() override;
    void VisitRefs(Platform::RefVisitor& visit) override { visit(pCamera); }
};

// Kept for the scenes that carry it: it changes nothing.
class LocalizeSprite : public Platform::Component {
public:
    Platform::Ref<Platform::Image> image;
    std::string chinaSpriteAsset, chinaTraditionalSpriteAsset;   // sprites by name

protected:
    void VisitRefs(Platform::RefVisitor& visit) override { visit(image); }
};

struct FontFallback {
    std::string languageCode;
    std::shared_ptr<Platform::FontAsset> fontAsset;
};

// Makes the main font fall back, after its own first fallback, to the font of the current
// language: on every change of the localization's language, the last entry of fontFallbacks whose
// code equals the language exactly gives the font. One switcher listens at a time (the first of
// the run, and when it is destroyed the next one created); at quit it lets go and trims the main
// font's fallbacks to the first.
class FontFallbackSwitcher : public Platform::Component {
public:
    FontFallbackSwitcher() = default;
    FontFallbackSwitcher(const FontFallbackSwitcher& other)
        : Platform::Component(other), mainFontAsset(other.mainFontAsset), fontFallbacks(other.fontFallbacks) {}

    std::shared_ptr<Platform::FontAsset> mainFontAsset;
    std::vector<FontFallback> fontFallbacks;

    // Class-wide: whether a switcher listens.
    static bool& hasRegistered(Platform::Engine& engine) { return engine.Statics<Shared>().hasRegistered; }

    void OnLocalize();

protected:
    void OnCreate() override;
    void OnAppQuit() override;
    void OnDestroyed() override;

private:
    struct Shared {
        bool hasRegistered = false;
    };
    void Unregister();
    Platform::Subscription localize_;
    bool registered_ = false;
};

// Bound to a button: flips the own active flag of `toggle`.
class ToggleUIButton : public Platform::Component {
public:
    Platform::Ref<Platform::GameObject> toggle;
    void ToggleUI();

protected:
    void VisitRefs(Platform::RefVisitor& visit) override { visit(toggle); }
};

// A tile the player drags: once the pointer is more than minSwipePixelDistance from where it was
// pressed the tile follows it (plus dragAnchor); at the end of the drag the callbacks run, in order,
// then the tile is destroyed when removeOnEnd.
class UIDraggable : public Platform::Component, public Platform::IBeginDragHandler, public Platform::IDragHandler,
                    public Platform::IEndDragHandler {
public:
    Platform::Ref<Platform::Image> graphicDisplay1, graphicDisplay2, graphicDisplay3;
    Platform::Ref<Platform::Text> displayText1, displayText2, displayText3;
    bool removeOnEnd = false;
    std::vector<std::function<void()>> onDragEndCallback;
    glm::vec2 dragVector{0.0f};
    glm::vec2 dragAnchor{0.0f};
    float minSwipePixelDistance = 40.0f;

    // Gives each present image its sprite and each present text its string, by number.
    void Initialize(const std::string& sprite1, const std::string& sprite2, const std::string& sprite3,
                    const std::string& text1, const std::string& text2, const std::string& text3,
                    bool removeObjectOnDragEnd);
    void AddOnDragEndCallback(std::function<void()> callback) { onDragEndCallback.push_back(std::move(callback)); }

    void OnBeginDrag(Platform::PointerEventData&) override {}
    void OnDrag(Platform::PointerEventData& e) override;
    void OnEndDrag(Platform::PointerEventData& e) override;

protected:
    void VisitRefs(Platform::RefVisitor& visit) override {
        visit(graphicDisplay1), visit(graphicDisplay2), visit(graphicDisplay3);
        visit(displayText1), visit(displayText2), visit(displayText3);
    }
};

// A decorative countdown in "hh:mm:ss" from a random start between minSeconds (included) and
// maxSeconds (excluded), on game time.
class UIClockTextCounter : public Platform::Component {
public:
    Platform::Ref<Platform::Text> clockText;   // the text on its object, found at creation
    int32_t maxSeconds = 86400;
    int32_t minSeconds = 3600;
    float rSeconds = 0;

    // "{0}:{1}:{2}": whole hours, minutes and seconds of `seconds`, each at least two digits.
    static std::string ClockText(float seconds);

protected:
    void OnCreate() override;
    void OnFrame() override;
    void VisitRefs(Platform::RefVisitor& visit) override { visit(clockText); }
};

// Deactivates its object at creation (after disableOnAwakeDelay seconds of game time when
// positive), and on the scenes' events.
class UIDisabler : public Platform::Component {
public:
    bool disableOnAwake = false;
    float disableOnAwakeDelay = 0;

    bool IsActive() const { return object().ActiveInHierarchy(); }
    // A routine: each frame, once the frames' game time since its start reaches `seconds`, the
    // object is deactivated (at time scale 0 never).
    Platform::Routine DisableInSeconds(float seconds);
    void DisableObject() { object().SetActive(false); }
    void EnableObject() { object().SetActive(true); }

protected:
    void OnCreate() override;
};

}  // namespace Quarrystone::Drovn::Game
