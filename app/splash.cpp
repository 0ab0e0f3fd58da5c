/*
 * Drives the boot displays from the engine's create, start and frame calls, with one statics
 * record per engine through which other code looks them up. The loading bar is moved from two
 * sides: progress reports set its text and show it, while the frame call counts unfinished scene
 * loads and can hide it. The logo follows the game clock in a routine. The removal component takes
 * two steps: a scene load raises a flag, then each frame asks whether the main menu exists yet.
 */
#include "app/splash.h"

#include <algorithm>
#include <cmath>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"

namespace Quarrystone::Drovn::Game {
namespace {

struct SplashStatics {
    Platform::Ref<SplashLoadingUI> loading;
    Platform::Ref<SplashAnimation> animation;
    Platform::Ref<BootErrorCanvas> bootErrors;
};

SplashStatics& SplashStaticsOf(Platform::Engine& engine) { return engine.Statics<SplashStatics>(); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// The loading bar

SplashLoadingUI* SplashLoadingUI::instance(Platform::Engine& engine) { return SplashStaticsOf(engine).loading.get(); }

// The first bar wins: a later one destroys its own object and returns before it touches the record
// or the kept root. The logo and the error panels do the reverse, the latest taking the place in
// the record.
void SplashLoadingUI::OnCreate() {
    SplashStatics& statics = SplashStaticsOf(engine());
    if (statics.loading && statics.loading.get() != this) {
        engine().Destroy(object());
        return;
    }
    statics.loading = *this;
    for (size_t i = 0; i < percentStrings_.size(); ++i) percentStrings_[i] = std::to_string(i) + "%";
    Platform::GameObject* root = &object();
    while (root->parent()) root = root->parent();
    engine().KeepAcrossLoads(*root);
    asyncLoads.clear();
}

// A report dropped by tempHide raises no event either. stayActive remains set after
// DoneInitialLoad, so OnFrame no longer hides a shown bar for want of loads.
void SplashLoadingUI::ShowInitialLoad(float loadPercent, std::string_view eventName) {
    if (tempHide) return;
    stayActive = true;
    if (disablerObject) disablerObject->SetActive(true);
    loadSlider = loadPercent;
    // Ties go to the even neighbour (0.125 shows "12%"). A fraction outside 0..1 shows the
    // nearest end of the table instead of reading past it.
    const double rounded = std::nearbyint(static_cast<double>(loadPercent * 100.0f));
    // The finite check comes first because clamp lets NaN through and casting NaN to an index is
    // undefined. 0.375 gives 37.5, then 38; 1.2 gives 120, then 100.
    const double index = std::isfinite(rounded) ? std::clamp(rounded, 0.0, 100.0) : 0.0;
    percentText = percentStrings_[static_cast<size_t>(index)];
    reported.Raise(loadPercent, eventName);
}

void SplashLoadingUI::DoneInitialLoad() {
    if (disablerObject) disablerObject->SetActive(false);
}

// Works on a visible bar only, so it can hide the bar but not bring it back. Visible() also proves
// disablerObject is set for the calls below.
void SplashLoadingUI::OnFrame() {
    if (!Visible()) return;
    if (tempHide) {
        disablerObject->SetActive(false);
        return;
    }
    loads = 0;
    for (const auto& load : asyncLoads)
        if (load && !load->Done()) ++loads;
    // Finished loads stay listed until the last one is done; null entries count as done.
    if (!asyncLoads.empty() && loads == 0) asyncLoads.clear();
    if (loads == 0 && stayActive) return;
    disablerObject->SetActive(loads >= 1);
}

// ---------------------------------------------------------------------------------------------
// The logo

SplashAnimation* SplashAnimation::instance(Platform::Engine& engine) { return SplashStaticsOf(engine).animation.get(); }

void SplashAnimation::OnCreate() { SplashStaticsOf(engine()).animation = *this; }

void SplashAnimation::OnStart() {
    if (GameMaster::Shared(engine()).hasAlreadyStartedUp) {
        Hide();
        return;
    }
    if (disabler) disabler->SetActive(true);
    isAnimating_ = true;
    StartRoutine(Sequence());
}

Platform::Routine SplashAnimation::Sequence() {
    // Wait 0.25 s, fade in over 0.25 s, hold 1 s, fade out over 0.25 s: read off the game clock
    // each frame, so the sequence ends 1.75 s after it began whatever the frame lengths.
    const double start = engine().time().Now();
    while (true) {
        const double t = engine().time().Now() - start;
        if (t >= SequenceSeconds) break;
        // At 0.375 s and again at 1.625 s the opacity is 0.5. A long frame may skip a phase, never
        // stretch it.
        if (t < 0.25) logoAlpha = 0.0f;
        else if (t < 0.5) logoAlpha = static_cast<float>((t - 0.25) / 0.25);
        else if (t < 1.5) logoAlpha = 1.0f;
        else logoAlpha = static_cast<float>((SequenceSeconds - t) / 0.25);
        co_await Platform::NextFrame();
    }
    // The last frame in the loop leaves a remainder, such as 0.06 at 1.735 s.
    logoAlpha = 0.0f;
    Hide();
}

void SplashAnimation::Hide() {
    isAnimating_ = false;
    if (disabler) disabler->SetActive(false);
}

// ---------------------------------------------------------------------------------------------
// The boot error panels

BootErrorCanvas* BootErrorCanvas::instance(Platform::Engine& engine) { return SplashStaticsOf(engine).bootErrors.get(); }

void BootErrorCanvas::OnCreate() {
    SplashStaticsOf(engine()).bootErrors = *this;
    HidePanels();
}

void BootErrorCanvas::HidePanels() {
    if (versionErrorDisplay) versionErrorDisplay->SetActive(false);
    if (serverStatusDisplay) serverStatusDisplay->SetActive(false);
}

// ---------------------------------------------------------------------------------------------
// Removal once the main menu exists

void DestroyOnMenuLoad::OnStart() {
    // The handler holds a reference instead of `this`, so a call after the component is gone finds
    // null and returns.
    Platform::Ref<DestroyOnMenuLoad> self = *this;
    subscription_ = engine().scenes().loaded.Subscribe([self](Platform::Scene& scene) {
        DestroyOnMenuLoad* live = self.get();
        if (!live) return;
        Platform::Scenes& scenes = live->engine().scenes();
        // The range checks must precede At(). Comparing addresses ignores loads of scenes at other
        // positions.
        if (scenes.Count() > 1 && live->loadingSceneID >= 0 && live->loadingSceneID < scenes.Count() &&
            &scenes.At(live->loadingSceneID) == &scene)
            live->checkForMainMenu = true;
    });
}

void DestroyOnMenuLoad::OnFrame() {
    if (!checkForMainMenu) return;
    GameMaster* master = GameMaster::instance(engine());
    if (master && master->pmc && master->pmc->mainMenu) engine().Destroy(object());
}

// Zero means OnStart never subscribed.
void DestroyOnMenuLoad::OnDestroyed() {
    if (subscription_) engine().scenes().loaded.Unsubscribe(subscription_);
}

}  // namespace Quarrystone::Drovn::Game
