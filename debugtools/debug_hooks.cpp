/*
 * Polls development keys every frame and turns them into flags on the shared GameMaster or into
 * captures on disk. UIHider follows the hideGameUI flag itself, so a change made by ScreenShot's
 * clean view reaches the canvas group just as its own key does. A capture goes from the key
 * through a folder check and a search for a free name to the application. The other components do
 * one small job at creation, at start or on a click.
 */
#include "debugtools/debug_hooks.h"

#include <system_error>

#include "app/game_master.h"
#include "platform/text/date_format.h"
#include "platform/text/number_format.h"
#include "platform/ui/ui_system.h"

namespace Quarrystone::Drovn::Game {
namespace {

bool DebugHookKeyDown(Platform::Engine& engine, Platform::KeyCode key) {
    return Platform::UiSystem::Of(engine).input().GetKeyDown(key);
}

// Past this many captures within one second the last name is written over (a bound on the walk).
constexpr int kScreenshotsPerSecond = 1000;

}  // namespace

// ----- UIHider -----

void UIHider::OnCreate() {
    if (auto* group = object().Find<Platform::CanvasGroup>()) canvG = *group;
}

void UIHider::OnFrame() {
    GameMaster* master = GameMaster::instance(engine());
    if (!master) return;
    if (DebugHookKeyDown(engine(), Platform::KeyCode::U)) master->hideGameUI = !master->hideGameUI;
    // Comparing with lastState instead of reacting to the key catches changes made elsewhere, such
    // as in ToggleCleanView. lastState advances even without a canvas group.
    if (master->hideGameUI == lastState) return;
    if (canvG) canvG->alpha = master->hideGameUI ? 0.0f : 1.0f;
    lastState = master->hideGameUI;
}

// ----- ScreenShot -----

std::string ScreenshotFileName(Platform::LocalTime now) {
    // The local wall-clock time written as it stands.
    return "Screenshot-" + Platform::FormatDate(Platform::UtcTime(now.time_since_epoch()), "yyyy.MM.dd.HH.mm.ss") + ".png";
}

std::filesystem::path FreeScreenshotPath(const std::filesystem::path& folder, Platform::LocalTime now) {
    const std::string name = ScreenshotFileName(now);
    std::filesystem::path path = folder / name;
    const std::string stem = name.substr(0, name.size() - 4);   // without ".png"
    std::error_code error;
    // The error_code overload keeps a failed lookup from throwing. If the plain name and "-2" are
    // taken, the third test finds "-3" free and the walk stops there.
    for (int n = 2; std::filesystem::exists(path, error) && n <= kScreenshotsPerSecond; ++n)
        path = folder / (stem + "-" + std::to_string(n) + ".png");
    return path;
}

bool ScreenShot::TakeScreenshot() {
    Platform::Application& app = engine().application();
    const std::filesystem::path folder = app.DataPath() / "Screenshots";
    std::error_code error;
    // A folder that already exists sets no error, so repeated captures pass straight through.
    std::filesystem::create_directories(folder, error);
    if (error) {
        engine().log().Warning("The screenshot folder " + folder.string() + " cannot be made: " + error.message());
        return false;
    }
    return app.CaptureScreenshot(FreeScreenshotPath(folder, engine().time().LocalNow()), UpScale);
}

void ScreenShot::ToggleCleanView() {
    GameMaster* master = GameMaster::instance(engine());
    if (!master) return;
    master->hideGameUI = !master->hideGameUI;
    master->hideHealthBars = !master->hideHealthBars;
    // Must follow the flips above, because it passes on the new value of hideHealthBars.
    if (setCapturePointVisualsDisabled) setCapturePointVisualsDisabled(engine(), master->hideHealthBars);
}

void ScreenShot::OnFrame() {
    if (DebugHookKeyDown(engine(), Platform::KeyCode::KeypadPlus)) TakeScreenshot();
    if (DebugHookKeyDown(engine(), Platform::KeyCode::KeypadMinus)) ToggleCleanView();
}

// ----- the small components -----

void ScreenSizeAdjuster::OnCreate() {
    const Platform::Preferences* prefs = GameMaster::Services(engine()).prefs;
    // Only a stored 1 reads as true. Without a preferences service the fallbacks give halfSize
    // false and iPadMode true.
    halfSize = (prefs ? prefs->GetInt("halfSize", 0) : 0) == 1;
    iPadMode = (prefs ? prefs->GetInt("iPadMode", 1) : 1) == 1;
}

void TEMP_LevelProgressRandomizer::OnStart() {
    Platform::Random& random = engine().random();
    const int32_t a = random.Range(0, static_cast<int32_t>(levels.size()));
    const LevelBand& band = levels[static_cast<size_t>(a)];
    // The + 1 lets maxCount itself be drawn. Band {21, 51} with a count of 36 gives progress 15
    // and span 30, so the slider shows 0.5 and the text "15 / 30".
    const int32_t count = random.Range(band.minCount, band.maxCount + 1);
    const int32_t progress = count - band.minCount;
    const int32_t span = band.maxCount - band.minCount;
    if (levelText) levelText->SetText(std::to_string(a + 1));
    // Needs a band whose maxCount is above its minCount, as in all the default bands.
    if (progresSlider) progresSlider->SetValue(static_cast<float>(progress) / static_cast<float>(span));
    if (levelProgressText)
        levelProgressText->SetText(Platform::FormatNumber(progress, "N0") + " / " + Platform::FormatNumber(span, "N0"));
}

void Test::OnHrefClicked(std::string_view href) { engine().log().Info("Href clicked: " + std::string(href)); }

}  // namespace Quarrystone::Drovn::Game
