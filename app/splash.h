#pragma once
// The boot scene's displays: the loading bar with its percentage (which outlives the boot scene
// until the main menu is built), the maker's logo faded in and out once, the boot error panels
// that stay hidden, a component that removes its object once the main menu exists, and the
// frame-rate component, which does nothing (the controller sets the rate).

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine.h"

namespace Quarrystone::Drovn::Game {

class SplashLoadingUI final : public Platform::Component {
public:
    // The display's canvas is `disablerObject`: shown exactly while it is active.
    explicit SplashLoadingUI(Platform::GameObject& disablerObject) : disablerObject(disablerObject) {}

    static SplashLoadingUI* instance(Platform::Engine& engine);

    // A progress report: `loadPercent` from 0 to 1 sets the bar and the label (rounded to the
    // nearest percent, a tie to the even one); `eventName` names the step and is not shown.
    // Nothing while tempHide is set.
    void ShowInitialLoad(float loadPercent, std::string_view eventName);
    void DoneInitialLoad();
    bool Visible() const { return disablerObject && disablerObject->ActiveSelf(); }

    // Every progress report that was shown, for the debug tools and tests.
    Platform::Event<float, std::string_view> reported;

    std::vector<std::shared_ptr<Platform::SceneOp>> asyncLoads;
    float loadSlider = 0.0f;
    std::string percentText;
    Platform::Ref<Platform::GameObject> disablerObject;
    bool stayActive = false;
    bool tempHide = false;
    int32_t loads = 0;

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    std::array<std::string, 101> percentStrings_{};
};

class SplashAnimation final : public Platform::Component {
public:
    static constexpr float SequenceSeconds = 1.75f;

    // `disabler` is the splash panel behind the logo.
    explicit SplashAnimation(Platform::GameObject& disabler) : disabler(disabler) {}
    static SplashAnimation* instance(Platform::Engine& engine);

    bool IsAnimating() const noexcept { return isAnimating_; }
    void Hide();

    float logoAlpha = 0.0f;   // the logo's opacity
    Platform::Ref<Platform::GameObject> disabler;

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    Platform::Routine Sequence();
    bool isAnimating_ = false;
};

class BootErrorCanvas final : public Platform::Component {
public:
    BootErrorCanvas(Platform::GameObject& versionErrorDisplay, Platform::GameObject& serverStatusDisplay)
        : versionErrorDisplay(versionErrorDisplay), serverStatusDisplay(serverStatusDisplay) {}
    static BootErrorCanvas* instance(Platform::Engine& engine);
    void HidePanels();

    Platform::Ref<Platform::GameObject> versionErrorDisplay;
    Platform::Ref<Platform::GameObject> serverStatusDisplay;

protected:
    void OnCreate() override;
};

// Removes its object once a scene loads at `loadingSceneID` (a position in the loaded scenes)
// with more than one scene loaded, and the controller's main menu exists.
class DestroyOnMenuLoad final : public Platform::Component {
public:
    explicit DestroyOnMenuLoad(int32_t loadingSceneID) : loadingSceneID(loadingSceneID) {}

    int32_t loadingSceneID;
    bool checkForMainMenu = false;

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    uint64_t subscription_ = 0;
};

class SetApplicationFrameRate final : public Platform::Component {};

}  // namespace Quarrystone::Drovn::Game
