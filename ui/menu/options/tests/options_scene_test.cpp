// The options popup in the menu scene, on both backends: reached from the battle page's button,
// the stored settings it shows and the ones it stores, the quality's frame rates, the click
// sound's quiet start, the device link's four views, the support mail's escaping and its lock,
// the support badge, and the language toggles with the restart into the chosen language.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "app/splash.h"
#include "platform/backends/headless/headless_engine.h"
#include "platform/backends/sdl2/sdl_engine.h"
#include "platform/engine/instance.h"
#include "platform/text/localization.h"
#include "presentation/battle_presentation.h"
#include "presentation/headless/call_log.h"
#include "ui/menu/battle_screen_template.h"
#include "ui/menu/menu_kit.h"
#include "ui/menu/options/options_screen.h"
#include "ui/menu/dropdown/menu_widgets_template.h"
#include "ui/menu/options/options_template.h"
#include "ui/testing/menu/menu_scene.h"

namespace Quarrystone::Drovn::Game::ScreenTesting {
namespace {

namespace SDD = SharedDataDefinitions;

// The Panel and not the root, because the Panel is what opening and closing switches.
constexpr const char* kPopup = "OptionsUI/Panel";

// The interface sounds asked for, by name.
class RecordingAudio final : public AudioManager {
public:
    using AudioManager::PlayUISound;
    void PauseAudio(bool) override {}
    void MuteNonCardAudio(float) override {}
    void RebuildAudioDictionary() override {}
    // Adds " once" when the caller asks not to play over a sound already playing, so that one
    // string checks both the name and the flag.
    void PlayUISound(std::string_view name, bool playIfPlaying) override {
        sounds.push_back(std::string(name) + (playIfPlaying ? "" : " once"));
    }
    void SetSFXVolume(float v) override { sfx = v; }
    void SetMusicVolume(float v) override { music = v; }
    std::vector<std::string> sounds;
    // -1 lies outside the sliders' range and so means that no volume was ever set.
    float sfx = -1, music = -1;
};

// The popup is reached through two other screens, the battle page with its button and the dropdown
// with its Options entry, so the kit needs all three.
void KitWithOptions(ClientKit& kit) {
    PutMainMenu(kit);
    kit.menuScreens.battleScreen = {BattlePageTemplate()};
    kit.menuScreens.options = OptionsScreenTemplate();
    kit.menuScreens.optionsDropdown = OptionsDropdownScreenTemplate();
}

class Options : public MenuSceneTest {
protected:
    // 540 by 960 is exactly half of the popup's 1080 by 1920 reference on both axes. With a
    // window, opened addresses are caught in windowUrls; the opener accepts whatever it is given,
    // so an address missing from the list was stopped before it got here.
    Options() : MenuSceneTest(KitWithOptions, {.width = 540, .height = 960}) {
        if (screen.window()) screen.window()->SetUrlOpener([this](std::string_view url) {
            windowUrls.emplace_back(url);
            return true;
        });
    }

    // Looks the popup up on each call, so a test gets the current one after Remade or a restart. A
    // null instance fails the cast too and throws.
    OptionsScreen& options() {
        auto* o = dynamic_cast<OptionsScreen*>(OptionsUI::instance(screen.engine()));
        if (!o) throw std::logic_error("no options popup of the kit");
        return *o;
    }
    Platform::Preferences& prefs() { return *GameMaster::Services(screen.engine()).prefs; }
    // Not to be kept across a restart, which may destroy the GameMaster behind the reference.
    GameMaster& master() { return *GameMaster::instance(screen.engine()); }
    // Counts the parents as well: a section that is active inside a closed panel is not shown.
    bool Shown(const char* path) { return screen.Find(path).ActiveInHierarchy(); }
    // Takes the player's way through the dropdown instead of calling Show. The steps before the
    // first click let the menu come up, and those after each click let what it opened settle. It
    // works again after a restart for the same reason.
    void Open() {
        screen.Step(30);
        // The options button's dropdown, then its Options entry.
        screen.Click("Openers/OptionsButton");
        screen.Step(20);
        screen.Click("OptionsDropdownUI/Panel/Dropdown/Options");
        screen.Step(20);
    }
    // The headless backend keeps its own list of opened addresses; the other one goes through the
    // opener set in the constructor.
    const std::vector<std::string>& Opened() {
        return screen.headless() ? screen.headless()->OpenedUrls() : windowUrls;
    }
    // Puts the recorder in the slot that AudioManager's instance is read from, so later sounds and
    // volumes arrive here. Call it before the action under test.
    RecordingAudio& Audio() {
        auto& audio = screen.engine().CreateObject("RecordingAudio").Add<RecordingAudio>();
        screen.engine().Statics<Platform::InstanceSlot<AudioManager>>().live = Platform::Ref<AudioManager>(audio);
        return audio;
    }
    // A second popup made now reads the preferences as they stand.
    OptionsScreen& Remade() {
        screen.engine().Instantiate(OptionsScreenTemplate().make).SetName("OptionsAgain");
        screen.Step();
        return options();
    }
    std::vector<std::string> windowUrls;
};

TEST_P(Options, TheBattlePagesButtonOpensThePopupWithTheFreshInstallsSettings) {
    EXPECT_FALSE(Shown(kPopup));
    Open();
    ASSERT_TRUE(Shown(kPopup));
    EXPECT_FLOAT_EQ(screen.Find("OptionsUI/Panel/Page/Sound").Find<Platform::Slider>()->value(), 1.0f);
    EXPECT_FLOAT_EQ(screen.Find("OptionsUI/Panel/Page/Music").Find<Platform::Slider>()->value(), 1.0f);
    // Low quality on is quality level 0, so a fresh install starts with this toggle on.
    EXPECT_TRUE(options().lowQualityToggle->isOn());
    EXPECT_FALSE(options().redZoneToggle->isOn());
    // The controller's start: quality 0 at 45 frames per second, red-zone tactics off.
    EXPECT_EQ(screen.engine().application().QualityLevel(), 0);
    EXPECT_EQ(screen.engine().application().TargetFrameRate(), 45);
    EXPECT_FALSE(master().isRedZoneTacticsAllowed);
    if (screen.HasPixels()) {
        // The page's colour in bytes: 0.13 * 255 = 33, 0.15 * 255 = 38 and 0.22 * 255 = 56. The
        // point is one that no control covers.
        EXPECT_TRUE(Near(screen.PixelIn("OptionsUI/Panel/Page", {0.5f, 0.02f}), {33, 38, 56})) << screen.PixelIn("OptionsUI/Panel/Page", {0.5f, 0.02f});
    }
    screen.Click("OptionsUI/Panel/Page/Close");
    screen.Step();
    EXPECT_FALSE(Shown(kPopup));
}

TEST_P(Options, ThePopupReadsTheStoredSettings) {
    // The second row shows that only 1 turns red-zone tactics on, as 2 reads as off. The third
    // goes out of range: volumes of 3 and -1 show as 1 and 0, and quality 7 counts as not low,
    // since only 0 is low.
    const struct {
        float sfx, music;
        int quality, redZone;
        bool low, red;
    } rows[] = {{0.25f, 0.5f, 0, 1, true, true}, {1, 0, 1, 2, false, false}, {3, -1, 7, 0, false, false}};
    for (const auto& r : rows) {
        prefs().SetFloat("sfxVolume", r.sfx);
        prefs().SetFloat("musicVolume", r.music);
        prefs().SetInt("QualityLevel", r.quality);
        prefs().SetInt("RedZoneTactics", r.redZone);
        OptionsScreen& o = Remade();
        // One bound for each slider is enough here, because the rows exceed the range only upward
        // for sound and only downward for music.
        EXPECT_FLOAT_EQ(o.sfxSlider->value(), std::min(r.sfx, 1.0f)) << r.sfx;
        EXPECT_FLOAT_EQ(o.musicSlider->value(), std::max(r.music, 0.0f)) << r.music;
        EXPECT_EQ(o.lowQualityToggle->isOn(), r.low) << r.quality;
        EXPECT_EQ(o.redZoneToggle->isOn(), r.red) << r.redZone;
    }
}

TEST_P(Options, TheTogglesStoreQualityWithItsFrameRateAndRedZoneTactics) {
    Open();
    Platform::Application& app = screen.engine().application();
    // The toggle starts on, so this first click turns low quality off: level 1 at 60 frames per
    // second. The next one goes back to level 0 and 45.
    screen.Click("OptionsUI/Panel/Page/LowQuality");
    EXPECT_EQ(prefs().GetInt("QualityLevel", -1), 1);
    EXPECT_EQ(app.QualityLevel(), 1);
    EXPECT_EQ(app.TargetFrameRate(), 60);
    screen.Click("OptionsUI/Panel/Page/LowQuality");
    EXPECT_EQ(prefs().GetInt("QualityLevel", -1), 0);
    EXPECT_EQ(app.QualityLevel(), 0);
    EXPECT_EQ(app.TargetFrameRate(), 45);

    // Starts off. Each click must reach both the stored preference, for the next start, and the
    // running GameMaster's flag.
    screen.Click("OptionsUI/Panel/Page/RedZone");
    EXPECT_EQ(prefs().GetInt("RedZoneTactics", -1), 1);
    EXPECT_TRUE(master().isRedZoneTacticsAllowed);
    screen.Click("OptionsUI/Panel/Page/RedZone");
    EXPECT_EQ(prefs().GetInt("RedZoneTactics", -1), 0);
    EXPECT_FALSE(master().isRedZoneTacticsAllowed);
}

TEST_P(Options, DraggingTheSoundSliderStoresTheVolumeAndClicksOnlyAfterTheFirstTwoSeconds) {
    RecordingAudio& audio = Audio();
    Open();
    // A call before the game's second 2 stores quietly (the fixture's boot may already be past it).
    if (screen.engine().time().Now() <= OptionsScreen::kQuietStartSeconds) {
        // The quiet time only silences the click; the volume is stored all the same. The bound is
        // inclusive, so a change at exactly 2.0 seconds is still silent.
        options().OnSXFVolumeChange(0.8f);
        EXPECT_TRUE(audio.sounds.empty());
        EXPECT_FLOAT_EQ(prefs().GetFloat("sfxVolume", -1), 0.8f);
    }
    while (screen.engine().time().Now() <= OptionsScreen::kQuietStartSeconds) screen.Step();
    const Platform::Rect bar = screen.ScreenRect("OptionsUI/Panel/Page/Sound");
    // Drags along the bar's middle line from 90% to 30% of its width, so the value should end near
    // 0.3; the tolerance below allows for how the pointer's place becomes a value.
    screen.DragAt({bar.x + bar.width * 0.9f, bar.y + bar.height / 2}, {bar.x + bar.width * 0.3f, bar.y + bar.height / 2}, 6);
    // The fallback of -1 would fail the next check if nothing had been stored.
    const float stored = prefs().GetFloat("sfxVolume", -1);
    EXPECT_NEAR(stored, 0.3f, 0.05f);
    EXPECT_FLOAT_EQ(audio.sfx, stored);
    EXPECT_FLOAT_EQ(options().sfxSlider->value(), stored);
    ASSERT_FALSE(audio.sounds.empty());
    // A drag changes the value several times and may ask for the sound more than once, so just the
    // first request is compared.
    EXPECT_EQ(audio.sounds.front(), "Select_Button once");

    // The music slider stores its own key and plays nothing.
    audio.sounds.clear();
    // A click lands in the middle of the bar, which gives about 0.5. The sounds were cleared
    // first, so whatever is recorded now would come from the music slider.
    screen.Click("OptionsUI/Panel/Page/Music");
    EXPECT_NEAR(prefs().GetFloat("musicVolume", -1), 0.5f, 0.05f);
    EXPECT_FLOAT_EQ(audio.music, prefs().GetFloat("musicVolume", -1));
    EXPECT_TRUE(audio.sounds.empty());
}

TEST_P(Options, TheDeviceLinkPanelShowsOneViewAtATime) {
    Open();
    // Lists every view shown, so a second one left active would break the comparison with a single
    // name.
    const auto views = [&] {
        std::string shown;
        for (const char* v : {"Initial", "OldDeviceSection", "NewDeviceSection", "ErrorSection"})
            if (Shown((std::string("DeviceLinkPopup/Box/") + v).c_str())) shown += std::string(shown.empty() ? "" : " ") + v;
        return shown;
    };
    EXPECT_FALSE(Shown("OptionsUI/Panel/DeviceLinkPopup"));
    screen.Click("OptionsUI/Panel/Page/DeviceLink");
    EXPECT_EQ(views(), "Initial");
    screen.Click("DeviceLinkPopup/Box/Initial/NewDevice");
    EXPECT_EQ(views(), "NewDeviceSection");
    // The replies are handed to the popup directly, so the views can be checked without a server.
    // The code arrives while the error is up and must replace it.
    options().GotDeviceLinkError();
    EXPECT_EQ(views(), "ErrorSection");
    options().GotDeviceLinkString("K7-QX-93");
    EXPECT_EQ(views(), "OldDeviceSection");
    EXPECT_EQ(screen.ReadText("OldDeviceSection/Code"), "K7-QX-93");
    // The code leaves the screen with its panel.
    screen.Click("DeviceLinkPopup/Box/Close");
    EXPECT_FALSE(Shown("OptionsUI/Panel/DeviceLinkPopup"));
    // Hiding the panel is not enough: the label itself must be emptied, because whoever has the
    // code can move the account.
    EXPECT_EQ(screen.ReadText("OldDeviceSection/Code"), "");
    screen.Click("OptionsUI/Panel/Page/DeviceLink");
    // Reopening begins at the first choice, not at the view that was last open.
    EXPECT_EQ(views(), "Initial");
}

TEST(OptionsMail, EscapesLikeAFormWithEverySpaceAsPercentTwenty) {
    // "a+b" guards the order of the two passes: a typed plus must become %2B before the pluses
    // that stand for spaces turn into %20, or it would end up as a space. The last row shows that
    // escaping goes byte by byte: one accented letter is two bytes in UTF-8 and gives two escapes.
    const struct {
        const char* in;
        const char* out;
    } rows[] = {{"Big Bo", "Big%20Bo"}, {"a+b", "a%2Bb"}, {"x&y=z?", "x%26y%3Dz%3F"}, {"safe-_.*", "safe-_.*"},
                {"line\nbreak", "line%0Abreak"}, {"(#0A1B2C3D)", "%28%230A1B2C3D%29"}, {"\xC3\xA9", "%C3%A9"}};
    for (const auto& r : rows) EXPECT_EQ(OptionsScreen::MyEscapeURL(r.in), r.out) << r.in;
}

TEST(OptionsMail, TheSupportMailNamesThePlayerInSubjectAndBody) {
    const std::string url = OptionsScreen::SupportMailUrl("help@drovn.example", "Big Bo", "#0A1B2C3D");
    // The name and hash appear twice, escaped both times: "(#" becomes %28%23. The line of 50
    // dashes stays as it is, since a dash is not escaped, and each line break is %0A.
    EXPECT_EQ(url,
              "mailto:help@drovn.example?subject=Customer%20Support%20Request%20From%3A%20Big%20Bo%20%28%230A1B2C3D%29"
              "&body=Player%3A%20Big%20Bo%20%28%230A1B2C3D%29%20%0A" +
                  std::string(50, '-') + "%0APlease%20describe%20your%20issue...%0A%0A");
    // Mail programs show a plus in a mailto address as a plus, not as a space, so none may be
    // left.
    EXPECT_EQ(url.find('+'), std::string::npos);
    EXPECT_TRUE(Platform::IsOpenableUrl(url));
}

TEST_P(Options, SupportOpensTheMailOnceASecondAndTheLinksOnlyThroughTheOpener) {
    // The rules are filled in before anything is clicked, as the address and both links come from
    // them.
    master().MetaRuleset->askReviewRuleset = SDD::ReviewAskCriteriaRules{};
    auto& review = *master().MetaRuleset->askReviewRuleset;
    review.supportEmail = "help@drovn.example";
    review.privacyPolicyLink = "https://drovn.example/privacy";
    review.TOSLink = "javascript:alert(1)";
    master().pmc->player->DisplayName = "Big Bo";
    Open();
    screen.Click("OptionsUI/Panel/Page/Support");
    // Falls within the one-second lock of the first click, so it opens nothing and the count stays
    // 1.
    screen.Click("OptionsUI/Panel/Page/Support");
    ASSERT_EQ(Opened().size(), 1u);
    // Compares the beginning only, because what follows is the hash of the test's player.
    EXPECT_EQ(Opened()[0].rfind("mailto:help@drovn.example?subject=Customer%20Support%20Request%20From%3A%20Big%20Bo%20", 0), 0u);
    // 1.0 / 0.01 + 5 = 105 steps of 0.01 seconds, or 1.05 seconds, which is just past the lock.
    screen.Step(static_cast<int>(OptionsScreen::kSupportLockSeconds / 0.01) + 5, 0.01f);
    screen.Click("OptionsUI/Panel/Page/Support");
    EXPECT_EQ(Opened().size(), 2u);

    screen.Click("OptionsUI/Panel/Page/Privacy");
    ASSERT_EQ(Opened().size(), 3u);
    EXPECT_EQ(Opened()[2], "https://drovn.example/privacy");
    // A terms link of another scheme is refused by the opener.
    screen.Click("OptionsUI/Panel/Page/Terms");
    EXPECT_EQ(Opened().size(), 3u);
}

TEST_P(Options, TheSupportBadgeFollowsTheUnreadCountToTheBattlePage) {
    Open();
    options().UpdateSupportBadge(3);
    // The badge is updated by a routine, so it needs frames to run before the result can be read.
    screen.Step(2);
    EXPECT_EQ(screen.ReadText("Support/Badge/Count"), "3");
    EXPECT_TRUE(Shown("Support/Badge"));
    EXPECT_TRUE(options().hasUnreadMessages());
    EXPECT_TRUE(screen.Find("OptionsButton/Notification").ActiveSelf());
    options().UpdateSupportBadge(0);
    screen.Step(2);
    // Asks for the badge's own state, so that a hidden parent cannot make this pass.
    EXPECT_FALSE(screen.Find("Support/Badge").ActiveSelf());
    EXPECT_FALSE(options().hasUnreadMessages());
    EXPECT_FALSE(screen.Find("OptionsButton/Notification").ActiveSelf());
}

TEST_P(Options, ExactlyTheCurrentLanguagesToggleIsOnAndAnotherRestartsIntoItsLanguage) {
    Platform::Localization& table = Platform::Localization::Of(screen.engine());
    ASSERT_EQ(table.Language(), "en");
    std::vector<std::pair<float, std::string>> reported;
    // Declared after the vector it reports into, so it is destroyed first and its callback cannot
    // write to a vector that is gone. Without a splash it stays empty and the report is not
    // checked.
    Platform::Subscription watching;
    if (SplashLoadingUI* splash = SplashLoadingUI::instance(screen.engine()))
        watching = splash->reported.SubscribeScoped([&](float f, std::string_view what) { reported.emplace_back(f, what); });
    Open();
    screen.Step(2);
    for (const std::string& code : OptionsLanguages())
        EXPECT_EQ(screen.Find("Languages/" + code).Find<Platform::Toggle>()->isOn(), code == "en") << code;
    EXPECT_FALSE(master().isRestarting);
    // Turning the current one on again, or it off, does nothing.
    screen.Click("Languages/en");
    screen.Click("Languages/en");
    EXPECT_EQ(table.Language(), "en");
    ASSERT_TRUE(GameMaster::instance(screen.engine()));
    EXPECT_FALSE(master().isRestarting);

    screen.Click("Languages/fr");
    // The language is already switched when the click returns, before the restart has run.
    EXPECT_EQ(table.Language(), "fr");
    if (SplashLoadingUI::instance(screen.engine())) {
        ASSERT_FALSE(reported.empty());
        EXPECT_EQ(reported.back(), (std::pair<float, std::string>{0.01f, "Restarting due to language change"}));
    }
    // The restart builds the menu again; its popup shows the new language's toggle on.
    for (int i = 0; i < kMenuFrames && !(TryMenu() && TryMenu()->battleScreen); ++i) screen.Step();
    // The loop above also ends when its frames run out, so this tells a menu that never came back
    // from one that did.
    ASSERT_TRUE(TryMenu());
    Open();
    screen.Step(2);
    // Asked of the engine again instead of using the reference taken before the restart.
    EXPECT_EQ(Platform::Localization::Of(screen.engine()).Language(), "fr");
    for (const std::string& code : OptionsLanguages())
        EXPECT_EQ(screen.Find("Languages/" + code).Find<Platform::Toggle>()->isOn(), code == "fr") << code;
}

TEST_P(Options, ALanguageCodeDifferingOnlyInCaseShowsOffAndRestarts) {
    // A switch on its own outside the popup, since the popup's list has no code in upper case.
    Platform::GameObject& node = Toolkit::Build(screen.canvas(), Toolkit::Node("EnglishUpper").Size({50, 50}).Image().Toggle()
                                                                     .With<LanguageSwitch>()
                                                                     .Configure<LanguageSwitch>([](LanguageSwitch& s) { s.Language = "EN"; })
                                                                     .Bind(&LanguageSwitch::toggle)
                                                                     .OnValueChanged(&LanguageSwitch::LanguageToggleChange));
    screen.Step(2);
    // The current language is "en", so an exact comparison leaves "EN" off; setting that state
    // must not count as the player's choice and restart.
    EXPECT_FALSE(node.Find<Platform::Toggle>()->isOn());
    EXPECT_FALSE(master().isRestarting);
    node.Find<Platform::Toggle>()->SetIsOn(true);
    // The code is passed on as written, not matched to the "en" it resembles.
    EXPECT_EQ(Platform::Localization::Of(screen.engine()).Language(), "EN");
}

// Runs each of the fixture's tests once for either backend. The mail tests are plain ones, as they
// call static functions and need no scene.
INSTANTIATE_TEST_SUITE_P(Backends, Options, BothBackends, BackendName);

// The popup alone from the application's start, on the game clock: the sound slider's click
// waits for the game's third second.
class OptionsFromTheStart : public ScreenTest {};

TEST_P(OptionsFromTheStart, TheSoundSliderIsQuietForTheFirstTwoSeconds) {
    auto& audio = screen.engine().CreateObject("RecordingAudio").Add<RecordingAudio>();
    screen.engine().Statics<Platform::InstanceSlot<AudioManager>>().live = Platform::Ref<AudioManager>(audio);
    Platform::GameObject& popup = Toolkit::Build(screen.canvas(), OptionsDescription());
    auto& options = *popup.Find<OptionsScreen>();
    // A single step of 0.1 seconds puts the clock well inside the quiet time, which the menu's
    // fixture cannot promise after its boot.
    screen.Step(1, 0.1f);
    ASSERT_LT(screen.engine().time().Now(), OptionsScreen::kQuietStartSeconds);
    options.OnSXFVolumeChange(0.4f);
    EXPECT_FLOAT_EQ(audio.sfx, 0.4f);
    EXPECT_TRUE(audio.sounds.empty());
    while (screen.engine().time().Now() <= OptionsScreen::kQuietStartSeconds) screen.Step(1, 0.1f);
    options.OnSXFVolumeChange(0.6f);
    // Comparing the whole list proves that one change asks for one sound, and that the quiet
    // change before it left nothing to be played later.
    EXPECT_EQ(audio.sounds, std::vector<std::string>{"Select_Button once"});
}

INSTANTIATE_TEST_SUITE_P(Backends, OptionsFromTheStart, BothBackends, BackendName);

}  // namespace
}  // namespace Quarrystone::Drovn::Game::ScreenTesting
