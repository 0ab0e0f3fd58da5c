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

SplashStatics& Statics(Platform::Engine& engine) { return engine.Statics<SplashStatics>(); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// The loading bar

SplashLoadingUI* SplashLoadingUI::instance(Platform::Engine& engine) { return Statics(engine).loading.get(); }

void SplashLoadingUI::OnCreate() {
    SplashStatics& statics = Statics(engine());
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

void SplashLoadingUI::ShowInitialLoad(float loadPercent, std::string_view) {
    if (tempHide) return;
    stayActive = true;
    if (disablerObject) disablerObject->SetActive(true);
    loadSlider = loadPercent;
    // Ties go to the even neighbour (0.125 shows "12%"). A fraction outside 0..1 shows the
    // nearest end of the table instead of reading past it.
    const double rounded = std::nearbyint(static_cast<double>(loadPercent * 100.0f));
    const double index = std::isfinite(rounded) ? std::clamp(rounded, 0.0, 100.0) : 0.0;
    percentText = percentStrings_[static_cast<size_t>(index)];
}

void SplashLoadingUI::DoneInitialLoad() {
    if (disablerObject) disablerObject->SetActive(false);
}

void SplashLoadingUI::OnFrame() {
    if (!Visible()) return;
    if (tempHide) {
        disablerObject->SetActive(false);
        return;
    }
    loads = 0;
    for (const auto& load : asyncLoads)
        if (load && !load->Done()) ++loads;
    if (!asyncLoads.empty() && loads == 0) asyncLoads.clear();
    if (loads == 0 && stayActive) return;
    disablerObject->SetActive(loads >= 1);
}

// ---------------------------------------------------------------------------------------------
// The logo

SplashAnimation* SplashAnimation::instance(Platform::Engine& engine) { return Statics(engine).animation.get(); }

void SplashAnimation::OnCreate() { Statics(engine()).animation = *this; }

void SplashAnimation::OnStart() {
    if (GameMaster::Shared(engine()).hasAlreadyStartedUp) {
        Hide();
        return;
    }
    if (disabler) disabler->SetActive(true);
    isAnimating_ = true;
    StartRoutine(Sequence());
}

Platform::Routine SplashAnimation::Fade(float to, float seconds) {
    const float from = logoAlpha;
    const double start = engine().time().Now();
    while (true) {
        const float t = static_cast<float>((engine().time().Now() - start) / seconds);
        if (t >= 1.0f) break;
        logoAlpha = from + (to - from) * t;
        co_await Platform::NextFrame();
    }
    logoAlpha = to;
}

Platform::Routine SplashAnimation::Sequence() {
    co_await Platform::WaitSeconds(0.25f);
    co_await Platform::WaitFor(StartRoutine(Fade(1.0f, 0.25f)));
    co_await Platform::WaitSeconds(1.0f);
    co_await Platform::WaitFor(StartRoutine(Fade(0.0f, 0.25f)));
    Hide();
}

void SplashAnimation::Hide() {
    isAnimating_ = false;
    if (disabler) disabler->SetActive(false);
}

// ---------------------------------------------------------------------------------------------
// The boot error panels

BootErrorCanvas* BootErrorCanvas::instance(Platform::Engine& engine) { return Statics(engine).bootErrors.get(); }

void BootErrorCanvas::OnCreate() {
    Statics(engine()).bootErrors = *this;
    HidePanels();
}

void BootErrorCanvas::HidePanels() {
    if (versionErrorDisplay) versionErrorDisplay->SetActive(false);
    if (serverStatusDisplay) serverStatusDisplay->SetActive(false);
}

// ---------------------------------------------------------------------------------------------
// Removal once the main menu exists

void DestroyOnMenuLoad::OnStart() {
    Platform::Ref<DestroyOnMenuLoad> self = *this;
    subscription_ = engine().scenes().loaded.Subscribe([self](Platform::Scene& scene) {
        DestroyOnMenuLoad* live = self.get();
        if (!live) return;
        Platform::Scenes& scenes = live->engine().scenes();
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

void DestroyOnMenuLoad::OnDestroyed() {
    if (subscription_) engine().scenes().loaded.Unsubscribe(subscription_);
}

}  // namespace Quarrystone::Drovn::Game
