// The debug keys and the small development components on a headless engine: the interface hider,
// the screenshot and clean-view keys with and without an application controller, the screenshot's
// file name on a fixed clock, the screen-size preferences, the level progress mock and the link
// handler.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <fstream>
#include <iterator>
#include <vector>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "debugtools/debug_hooks.h"
#include "debugtools/debug_tools_template.h"
#include "debugtools/mock_gameplay_ui.h"
#include "platform/backends/headless/headless_engine.h"
#include "platform/image/texture.h"
#include "platform/prefs/preferences.h"
#include "platform/text/number_format.h"
#include "platform/ui/headless_input.h"
#include "platform/ui/ui_system.h"
#include "server/tests/support/test_files.h"

namespace Quarrystone::Drovn::Game {
namespace {

using Platform::KeyCode;
using Testing::TempFolder;
namespace fs = std::filesystem;

// Builds a fixed wall-clock time from calendar parts. A local_days value carries no time zone, so
// the result is the same whatever zone the test machine is set to. The sum is in milliseconds and
// the cast brings it to the tick length that LocalTime uses.
Platform::LocalTime LocalAt(int year, unsigned month, unsigned day, int h, int m, int s, int ms = 0) {
    const auto date = std::chrono::local_days{std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day}};
    return std::chrono::time_point_cast<Platform::UtcTicks>(date + std::chrono::hours(h) + std::chrono::minutes(m) +
                                                            std::chrono::seconds(s) + std::chrono::milliseconds(ms));
}

TEST(ScreenshotFileName, IsTheLocalTimeToTheSecond) {
    struct Case {
        Platform::LocalTime at;
        const char* name;
    };
    // Single digits must come out padded to two places, as in the 7:05:04 case. Rounding
    // 23:59:59.999 up would carry the name into 2027, so the fraction has to be cut off.
    const Case cases[] = {
        {LocalAt(2026, 1, 1, 1, 0, 0), "Screenshot-2026.01.01.01.00.00.png"},
        {LocalAt(2026, 12, 31, 23, 59, 59, 999), "Screenshot-2026.12.31.23.59.59.png"},   // not rounded up
        {LocalAt(2027, 3, 9, 7, 5, 4, 500), "Screenshot-2027.03.09.07.05.04.png"},
        {LocalAt(2028, 2, 29, 12, 30, 0), "Screenshot-2028.02.29.12.30.00.png"},
    };
    for (const Case& c : cases) EXPECT_EQ(ScreenshotFileName(c.at), c.name);
}

TEST(ScreenshotFileName, ALaterCaptureOfTheSameSecondKeepsTheEarlierOnes) {
    TempFolder folder("drovn-shots");
    const Platform::LocalTime at = LocalAt(2026, 5, 6, 7, 8, 9);
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) {
        const fs::path path = FreeScreenshotPath(folder.path(), at);
        names.push_back(path.filename().string());
        // The file has to exist before the next pass, because a taken name is what moves the
        // suffix on: plain, then -2, then -3. The temporary stream closes at the end of the
        // statement, so the file is on disk by then.
        std::ofstream(path) << "x";
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Screenshot-2026.05.06.07.08.09.png", "Screenshot-2026.05.06.07.08.09-2.png",
                                               "Screenshot-2026.05.06.07.08.09-3.png"}));
    // The next second starts again from the plain name.
    EXPECT_EQ(FreeScreenshotPath(folder.path(), LocalAt(2026, 5, 6, 7, 8, 10)).filename(), "Screenshot-2026.05.06.07.08.10.png");
}

// Runs an engine over an empty scene, to which each test adds just the pieces it needs. A test
// that never calls AddController runs without a GameMaster, which is a case of its own here. Each
// frame is 0.05 s, so 20 steps make one second of engine time.
class DebugHooks : public ::testing::Test {
protected:
    DebugHooks()
        : eng({.frameSeconds = 0.05f, .dataPath = data.path() / "data", .screenWidth = 24, .screenHeight = 16}),
          input(eng.engine()) {
        eng.scenes().Register(0, "Scene", [](Platform::Scene&) {});
        eng.Boot(0);
        eng.Step();
    }
    // The step after adding gives the new components a frame before a test presses keys or writes
    // their flags.
    GameMaster& AddController() {
        Platform::GameObject& root = eng.engine().CreateObject("GameMaster");
        GameMaster& master = root.Add<GameMaster>(root.Add<PlayerModelCoordinator>(), true);
        eng.Step();
        return master;
    }
    // The battle interface's root with its hider, as the development kit makes it.
    Platform::CanvasGroup& AddHiddenInterface() {
        Platform::GameObject& root = eng.engine().CreateObject("GameplayUI");
        // WithUIHider returns a function that is run on the root, and the canvas group found below
        // is there afterwards. The interface starts shown, with alpha 1, until a flag hides it.
        WithUIHider({})(root);
        eng.Step();
        return *root.Find<Platform::CanvasGroup>();
    }
    ScreenShot& AddDebugTools() {
        Platform::GameObject& root = eng.engine().CreateObject("DebugTools");
        // The callback only records the flag it is given, so a test can check both the values and
        // how often the capture point effects were switched.
        DebugToolsTemplate({.setCapturePointVisualsDisabled = [this](Platform::Engine&, bool disabled) { switched.push_back(disabled); }})(root);
        eng.Step();
        return *root.Find<ScreenShot>();
    }
    // Every tap runs two frames and so moves the engine's clock on by 0.1 s, which matters to the
    // tests that check times in file names.
    void Tap(KeyCode key) {
        input.KeyTap(key);
        eng.Step(2);
    }
    // Gives the bare file names, or an empty list while the folder does not exist. They are sorted
    // because a directory iterator promises no order.
    std::vector<fs::path> Shots() const {
        std::vector<fs::path> files;
        const fs::path folder = data.path() / "data" / "Screenshots";
        if (fs::exists(folder))
            for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path().filename());
        std::sort(files.begin(), files.end());
        return files;
    }

    // Declared before the engine because the engine's data path is built from it in the
    // constructor's initializer list. Members are destroyed in reverse, so the folder also
    // outlasts the engine that writes into it.
    TempFolder data{"drovn-hooks"};
    Platform::HeadlessEngine eng;
    Platform::HeadlessInput input;
    std::vector<bool> switched;
};

TEST_F(DebugHooks, UTwiceHidesTheInterfaceAndShowsItAgain) {
    GameMaster& master = AddController();
    Platform::CanvasGroup& group = AddHiddenInterface();
    Tap(KeyCode::U);
    // Both ends of the path are checked: the key flips the flag on the GameMaster, and the hider
    // turns that flag into the group's alpha.
    EXPECT_TRUE(master.hideGameUI);
    EXPECT_EQ(group.alpha, 0.0f);
    Tap(KeyCode::U);
    EXPECT_FALSE(master.hideGameUI);
    EXPECT_EQ(group.alpha, 1.0f);
}

TEST_F(DebugHooks, TheHiderWritesTheAlphaOnlyWhenTheFlagChanges) {
    GameMaster& master = AddController();
    Platform::CanvasGroup& group = AddHiddenInterface();
    // A fade of the interface's own is left alone while the flag stays.
    group.alpha = 0.5f;
    // The flag is still false over these three frames. A hider that wrote on every frame would put
    // the alpha back to 1.
    eng.Step(3);
    EXPECT_EQ(group.alpha, 0.5f);
    // The clean view (another key) changes the flag: the hider follows it.
    master.hideGameUI = true;
    eng.Step();
    EXPECT_EQ(group.alpha, 0.0f);
    group.alpha = 0.25f;
    // The same holds on the hidden side: with the flag staying true, the alpha is not forced back
    // to 0.
    eng.Step(3);
    EXPECT_EQ(group.alpha, 0.25f);
}

TEST_F(DebugHooks, WithoutAControllerOnlyTheScreenshotKeyWorks) {
    Platform::CanvasGroup& group = AddHiddenInterface();
    AddDebugTools();
    // The flags that U and keypad minus flip live on the GameMaster. With none present, both keys
    // must leave the interface and the capture point effects alone, while a screenshot needs no
    // flags at all.
    Tap(KeyCode::U);
    EXPECT_EQ(group.alpha, 1.0f);
    Tap(KeyCode::KeypadMinus);
    EXPECT_TRUE(switched.empty());
    Tap(KeyCode::KeypadPlus);
    EXPECT_EQ(Shots().size(), 1u);
}

TEST_F(DebugHooks, KeypadMinusFlipsTheCleanViewAndTheCapturePointEffects) {
    GameMaster& master = AddController();
    Platform::CanvasGroup& group = AddHiddenInterface();
    AddDebugTools();
    Tap(KeyCode::KeypadMinus);
    EXPECT_TRUE(master.hideGameUI);
    EXPECT_TRUE(master.hideHealthBars);
    EXPECT_EQ(group.alpha, 0.0f);
    // A bar hidden already (a tutorial step) flips the other way from the interface.
    master.hideHealthBars = false;
    Tap(KeyCode::KeypadMinus);
    EXPECT_FALSE(master.hideGameUI);
    EXPECT_TRUE(master.hideHealthBars);
    EXPECT_EQ(group.alpha, 1.0f);
    // The second entry is true although the interface has just come back. The recorded value goes
    // with the health bar flag, which went from false to true, and not with hideGameUI, which went
    // from true to false.
    EXPECT_EQ(switched, (std::vector<bool>{true, true}));
    Tap(KeyCode::KeypadMinus);
    // Now the health bar flag goes from true to false, so the effects are switched back on.
    EXPECT_EQ(switched, (std::vector<bool>{true, true, false}));
}

TEST_F(DebugHooks, KeypadPlusWritesTheScreenAtTwiceItsSizeUnderTheDataFolder) {
    AddDebugTools();
    // Adding the tools does not create the folder; the first capture does.
    EXPECT_FALSE(fs::exists(data.path() / "data" / "Screenshots"));
    // The engine's clock: 2026-01-01 00:00 UTC, an hour east; the frames so far are under a second.
    Tap(KeyCode::KeypadPlus);
    Tap(KeyCode::KeypadPlus);
    eng.Step(20);   // a second on
    // The steps and taps so far come to about 0.3 s and the 20 frames add 1 s, so this capture
    // falls at about 1.3 s and is named for second 01.
    Tap(KeyCode::KeypadPlus);
    // The -2 name sorts ahead of the plain one because '-' comes before '.' in the character
    // order, although it was written later.
    EXPECT_EQ(Shots(), (std::vector<fs::path>{"Screenshot-2026.01.01.01.00.00-2.png", "Screenshot-2026.01.01.01.00.00.png",
                                              "Screenshot-2026.01.01.01.00.01.png"}));
    std::ifstream in(data.path() / "data" / "Screenshots" / "Screenshot-2026.01.01.01.00.00.png", std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The 1 by 1 size is only a start; loading the image replaces it with the size stored in the
    // file. The 24 by 16 screen must give 48 by 32.
    Platform::Texture2D picture(1, 1);
    ASSERT_TRUE(picture.LoadImage(bytes));
    EXPECT_EQ(picture.Width(), 48);
    EXPECT_EQ(picture.Height(), 32);
    EXPECT_EQ(eng.Screenshots().size(), 3u);
}

TEST_F(DebugHooks, AScreenshotFolderThatCannotBeMadeIsAWarning) {
    // An ordinary file under the folder's name makes creating the directory fail.
    std::ofstream(data.path() / "data" / "Screenshots") << "a file where the folder goes";
    AddDebugTools();
    Tap(KeyCode::KeypadPlus);
    // The engine is not even asked for a picture once the folder has failed.
    EXPECT_TRUE(eng.Screenshots().empty());
    EXPECT_TRUE(eng.logs().Contains("The screenshot folder"));
}

TEST_F(DebugHooks, ScreenSizeAdjusterReadsItsPreferences) {
    struct Case {
        std::optional<int> halfSize, iPadMode;
        bool half, iPad;
    };
    // Only the value 1 counts as on, so 2 reads as false for both. The defaults differ when
    // nothing is stored: halfSize is off and iPadMode is on.
    const Case cases[] = {
        {std::nullopt, std::nullopt, false, true}, {1, 0, true, false}, {2, 1, false, true}, {0, 2, false, false}};
    int n = 0;
    for (const Case& c : cases) {
        // Each case gets a database file of its own, so that a value stored by one case cannot
        // stand in for a missing one in another.
        Platform::Preferences prefs(data.path() / ("prefs" + std::to_string(n++) + ".db"), eng.log());
        if (c.halfSize) prefs.SetInt("halfSize", *c.halfSize);
        if (c.iPadMode) prefs.SetInt("iPadMode", *c.iPadMode);
        // Must be set before the adjuster is added: the checks follow without a step, so the
        // preferences are read as the component is added.
        GameMaster::Services(eng.engine()).prefs = &prefs;
        ScreenSizeAdjuster& adjuster = eng.engine().CreateObject("Adjuster").Add<ScreenSizeAdjuster>();
        EXPECT_EQ(adjuster.halfSize, c.half);
        EXPECT_EQ(adjuster.iPadMode, c.iPad);
        // The preferences object ends with this pass of the loop, while the services stay with the
        // engine, so the pointer is cleared first.
        GameMaster::Services(eng.engine()).prefs = nullptr;
    }
}

TEST_F(DebugHooks, TheLevelProgressMockShowsALevelOfItsBands) {
    const std::array<TEMP_LevelProgressRandomizer::LevelBand, 10> bands = TEMP_LevelProgressRandomizer{}.levels;
    std::set<std::string> levels;
    bool grouped = false;
    // The level is drawn at random, so one run proves little. Forty mocks give the range checks
    // and the two totals after the loop something to work on.
    for (int i = 0; i < 40; ++i) {
        Platform::GameObject& root = eng.engine().CreateObject("Level");
        auto& mock = root.Add<TEMP_LevelProgressRandomizer>();
        // The widgets are handed over after Add and before the step, because the mock fills them
        // in on its first frame.
        mock.levelText = root.AddChild("Level").Add<Platform::Text>();
        mock.progresSlider = root.AddChild("Progress").Add<Platform::Slider>();
        mock.levelProgressText = root.AddChild("Count").Add<Platform::Text>();
        eng.Step();
        const int level = std::stoi(mock.levelText->text());
        ASSERT_GE(level, 1);
        ASSERT_LE(level, 10);
        levels.insert(mock.levelText->text());
        // Levels count from 1 and the bands from 0.
        const auto& band = bands[static_cast<size_t>(level - 1)];
        const std::string span = Platform::FormatNumber(band.maxCount - band.minCount, "N0");
        const std::string shown = mock.levelProgressText->text();
        ASSERT_TRUE(shown.ends_with(" / " + span)) << shown;
        // The 3 is the length of " / ". For "1,234 / 5,000", 13 characters less 5 and 3 leave the
        // first 5, "1,234".
        std::string progress = shown.substr(0, shown.size() - span.size() - 3);
        grouped = grouped || progress.find(',') != std::string::npos;
        // std::stof stops at a comma and would read "1,234" as 1. With the comma gone, 1234 of
        // 5000 must put the slider at 0.2468.
        std::erase(progress, ',');
        EXPECT_NEAR(mock.progresSlider->value(), std::stof(progress) / static_cast<float>(band.maxCount - band.minCount), 1e-6f);
    }
    EXPECT_GT(levels.size(), 5u);   // the band is drawn, not fixed
    EXPECT_TRUE(grouped);           // thousands are grouped
}

TEST_F(DebugHooks, TheMockShowsTheLocalPlayersCardsAndNoSpriteForAnUnknownCard) {
    Platform::GameObject& root = eng.engine().CreateObject("MockGameplayUI");
    // Three sprites cover cards 0 to 2, so card 3 is the first without one.
    MockGameplayTemplate(MockCardSprites(3))(root);
    MockGameplayUI& mock = *root.Find<MockGameplayUI>();
    eng.Step();
    struct Case {
        int32_t player, card, index;
        const char* sprites[3];
        bool warned;
    };
    // The rows run in order on one mock, so each expects what the rows before it left in the hand.
    // The fourth row clears the MockCard2 that the first put in slot 1.
    const Case cases[] = {
        {0, 2, 1, {"", "MockCard2", ""}, false},
        {1, 1, 0, {"", "MockCard2", ""}, false},          // the opponent's hand: not shown
        {0, 1, 3, {"", "MockCard2", ""}, false},          // past the hand's slots: ignored
        {0, 3, 1, {"", "", ""}, true},                    // past the sprites: none, with a warning
        {0, 0, 2, {"", "", "MockCard0"}, false},
    };
    for (const Case& c : cases) {
        const size_t before = eng.logs().Lines().size();
        mock.CardEnteredHand(c.player, c.card, c.index);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(mock.cardImages[i]->sprite, c.sprites[i]) << c.card << " in " << c.index;
        bool warned = false;
        // Only lines logged since this row began are searched, so a warning from an earlier row
        // does not count.
        for (size_t i = before; i < eng.logs().Lines().size(); ++i)
            warned = warned || eng.logs().Lines()[i].text.find("no sprite for card " + std::to_string(c.card)) != std::string::npos;
        EXPECT_EQ(warned, c.warned) << c.card;
    }
    // A selection outside the hand is ignored; a second click on the selected card only deselects.
    mock.SelectCard(3);
    mock.SelectCard(-1);
    EXPECT_EQ(mock.currentSelectedCard, -1);
    mock.CardClicked(2);
    mock.CardClicked(2);
    EXPECT_EQ(mock.currentSelectedCard, -1);
    // Deselecting must also give the button its ordinary colour back.
    EXPECT_EQ(mock.cardButtons[2]->targetGraphic->color, mock.cardColor);
}

TEST_F(DebugHooks, ALinkClickIsLogged) {
    eng.engine().CreateObject("Test").Add<Game::Test>().OnHrefClicked("https://example.org/news");
    EXPECT_TRUE(eng.logs().Contains("Href clicked: https://example.org/news"));
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
