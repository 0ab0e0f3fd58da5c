#pragma once
// The development keys inside the game's own scenes, and the small development components:
//
// - UIHider, on the battle interface's root: U flips the controller's hideGameUI, and the root's
//   canvas group goes transparent while it is on (its alpha written only when the flag changes).
// - ScreenShot, kept across loads: keypad plus writes a capture at UpScale times the screen to
//   "<data>/Screenshots/Screenshot-yyyy.MM.dd.HH.mm.ss.png"; keypad minus (with a controller) flips
//   hideGameUI and hideHealthBars and switches the capture points' effects off while the bars are
//   hidden: a clean view for pictures.
// - ScreenSizeAdjuster reads the "halfSize" and "iPadMode" preferences when created;
//   TEMP_LevelProgressRandomizer shows a made-up level and progress at its start; Test logs a
//   clicked text link. ScriptTemplate, DeviceLogUI, DebugReplayUI and DebugReplayEntryUI have no
//   behaviour of their own.
//
// None of them reaches the battle simulation: they change presentation flags only.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/widgets.h"
#include "ui/toolkit/virtual_list_scroller.h"

namespace Quarrystone::Drovn::Game {

class UIHider final : public Platform::Component {
public:
    Platform::Ref<Platform::CanvasGroup> canvG;   // of its own object, fetched when created
    bool lastState = false;                       // the hidden state last applied

protected:
    void OnCreate() override;
    void OnFrame() override;
    void VisitRefs(Platform::RefVisitor& visit) override { visit(canvG); }
};

// "Screenshot-" + the local time as "yyyy.MM.dd.HH.mm.ss" + ".png".
std::string ScreenshotFileName(Platform::LocalTime now);
// The file a capture at `now` goes to in `folder`: the plain name, or, when a capture of the same
// second is there already, the name with "-2", "-3" ... before ".png" (the first free one), so
// that two captures within a second keep both pictures.
std::filesystem::path FreeScreenshotPath(const std::filesystem::path& folder, Platform::LocalTime now);

class ScreenShot final : public Platform::Component {
public:
    int UpScale = 2;
    // The capture points' effect visuals switched off (true) or on: the battle visuals' switch,
    // handed in by the program (the visuals are a kit folder of their own). Empty: none.
    std::function<void(Platform::Engine&, bool disabled)> setCapturePointVisualsDisabled;
    // The capture of this frame: the folder made when missing, the file named by the local time.
    // False when the folder cannot be made or the platform cannot capture.
    bool TakeScreenshot();
    // The clean view: hideGameUI and hideHealthBars flipped, the capture points' effects off while
    // the bars are hidden. Nothing without an application controller.
    void ToggleCleanView();

protected:
    void OnFrame() override;
};

class ScreenSizeAdjuster final : public Platform::Component {
public:
    int iPadWidth = 0, iPadHeight = 0, iPhoneWidth = 0, iPhoneHeight = 0;   // not read
    bool iPadMode = true;
    bool halfSize = false;

protected:
    void OnCreate() override;
};

class TEMP_LevelProgressRandomizer final : public Platform::Component {
public:
    struct LevelBand {
        int32_t minCount = 0;
        int32_t maxCount = 0;
    };
    std::array<LevelBand, 10> levels{{{0, 20},
                                      {21, 51},
                                      {52, 102},
                                      {103, 203},
                                      {204, 504},
                                      {505, 1005},
                                      {1006, 2006},
                                      {2007, 5007},
                                      {5008, 10008},
                                      {10009, 20009}}};
    Platform::Ref<Platform::Text> levelText;           // optional
    Platform::Ref<Platform::Slider> progresSlider;     // optional
    Platform::Ref<Platform::Text> levelProgressText;   // optional

protected:
    void OnStart() override;
    void VisitRefs(Platform::RefVisitor& visit) override {
        visit(levelText);
        visit(progresSlider);
        visit(levelProgressText);
    }
};

class Test final : public Platform::Component {
public:
    // A clicked text link: logged.
    void OnHrefClicked(std::string_view href);
};

class ScriptTemplate final : public Platform::Component {};

class DeviceLogUI final : public Platform::Component {
public:
    Platform::Ref<Platform::Text> textUI;

protected:
    void VisitRefs(Platform::RefVisitor& visit) override { visit(textUI); }
};

class DebugReplayUI final : public VirtualListScroller {};
class DebugReplayEntryUI final : public VirtualListEntry {};

}  // namespace Quarrystone::Drovn::Game
