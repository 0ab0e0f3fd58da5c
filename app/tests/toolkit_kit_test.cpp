// drovn-client's kit on the client's own offline scenes: the menu scene holds the toolkit's
// information popup, back key, sprite manager and server buttons, and a popup shown there locks
// the main menu's page swiping through the controller's way to the menu.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "app/client_scenes.h"
#include "app/game_master.h"
#include "app/headless/headless_client_kit.h"
#include "platform/backends/headless/headless_engine.h"
#include "platform/ui/headless_input.h"
#include "presentation/headless/battle_presentation.h"
#include "presentation/headless/interface_toolkit.h"
#include "presentation/headless/main_menu.h"
#include "ui/toolkit/info_popup.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game {
namespace {

// An unopened file yields an empty string rather than a failure here, so a wrong working directory
// shows up later as missing rules: the callers pass paths relative to it.
std::string ReadKitFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives each test its own engine, preferences file and offline scenes. The constructor only
// registers the scenes; nothing runs until the test calls Boot.
class ToolkitKit : public ::testing::Test {
protected:
    ToolkitKit() {
        std::random_device entropy;
        // Two random numbers in the name keep test processes running side by side from sharing one
        // prefs.db.
        dir = std::filesystem::temp_directory_path() / ("drovn-kit-" + std::to_string(entropy()) + std::to_string(entropy()));
        std::filesystem::create_directories(dir);
        prefs = std::make_unique<Platform::Preferences>(dir / "prefs.db", eng.log());
        ClientServices& services = GameMaster::Services(engine());
        // Reset before filling, so no service set earlier stays beside the ones given here. The
        // struct gets plain pointers to the fixture's members and owns neither.
        services = {};
        services.prefs = prefs.get();
        services.alerts = &alerts;
        RegisterClientScenes(engine(), {.offline = true,
                                        .playerId = 1,
                                        .localMetaRulesJson = ReadKitFile("data/rules/local_meta_rules.json"),
                                        .localBattleRulesJson = ReadKitFile("data/rules/battle_rules.json"),
                                        .localChallengeRulesJson = ReadKitFile("data/rules/local_challenges.json")},
                             ToolkitClientKit());
    }
    ~ToolkitKit() override {
        // Must come before the members are destroyed: the services still point at prefs and
        // alerts, which go as soon as this body ends.
        GameMaster::Services(engine()) = {};
        // A folder that cannot be removed is left behind without failing the test; the overload
        // without an error code would throw out of a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    Platform::Engine& engine() { return eng.engine(); }
    // Null until the controller, its player model coordinator and the menu all exist, and also
    // when the menu is another class than the headless one. The tests therefore step the engine
    // until this returns something.
    HeadlessMainMenuUI* Menu() {
        GameMaster* master = GameMaster::instance(engine());
        return master && master->pmc ? dynamic_cast<HeadlessMainMenuUI*>(master->pmc->mainMenu.get()) : nullptr;
    }

    std::filesystem::path dir;
    // Declared before prefs, which is built with this engine's log; members are destroyed in
    // reverse order, so the preferences go while the log still exists.
    Platform::HeadlessEngine eng{{.frameSeconds = 0.05f, .seed = 3}};
    std::unique_ptr<Platform::Preferences> prefs;
    Platform::NativeAlerts alerts;
};

TEST_F(ToolkitKit, TheMenuSceneHoldsTheToolkitsOwnComponents) {
    eng.Boot(0);
    ASSERT_TRUE(eng.StepUntil([&] { return Menu() != nullptr; }, 200));
    InfoPopupUI* popup = InfoPopupUI::instance(engine());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(dynamic_cast<HeadlessInfoPopupUI*>(popup), nullptr) << "the toolkit's own, not the stand-in";
    ASSERT_NE(SpriteManager::instance(engine()), nullptr);
    EXPECT_FALSE(SpriteManager::instance(engine())->cardSprites.empty());
    EXPECT_EQ(ButtonLimiter::ButtonCollection(engine()).size(), 1u);
    EXPECT_TRUE(SpriteManager::Rules(engine())->HasBattleRules()) << "the offline rules reach the sprite manager";

    // Shown, the box locks the menu's swiping under its handler id; the back key closes it and
    // releases the lock.
    HeadlessMainMenuUI& menu = *Menu();
    popup->ShowInfo("Offline", "Drovn");
    const int32_t id = popup->disabler->handlerID();
    EXPECT_TRUE(menu.ScrollLocked());
    // Comparing the whole vector also proves that showing the popup took one lock only: a second
    // entry, even with the same id, would fail here.
    EXPECT_EQ(menu.scrollLocks, std::vector<int32_t>{id});
    Platform::HeadlessInput(engine()).KeyPress(Platform::KeyCode::Escape);
    eng.Step(2);
    EXPECT_FALSE(popup->disabler->IsDisplayed());
    EXPECT_FALSE(menu.ScrollLocked());
}

TEST_F(ToolkitKit, TheBootScenesAudioManagerIsKeptAcrossLoadsAndMadeOnce) {
    eng.Boot(0);
    ASSERT_TRUE(eng.StepUntil([&] { return Menu() != nullptr; }, 200));
    AudioManager* audio = AudioManager::instance(engine());
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->object().name(), "AudioManager");
    // Compared by address: the object must sit in the persistent scene itself, which is what
    // carries it over the restart below.
    EXPECT_EQ(audio->object().scene(), &engine().scenes().Persistent());

    // A restart loads the boot scene again: it finds the manager and makes no second one.
    const Platform::Ref<AudioManager> first = *audio;
    GameMaster::instance(engine())->TryARestart();
    // Menu() alone could still be answered by the menu from before the restart, so the
    // controller's readiness flag is awaited too. The controller is dereferenced only after Menu()
    // has shown that it exists.
    ASSERT_TRUE(eng.StepUntil([&] { return Menu() != nullptr && GameMaster::instance(engine())->okToLoadBattle; }, 400));
    // A Ref turns false once its object is destroyed, so this checks that the first manager
    // survived; the next line checks that it is still the registered one.
    EXPECT_TRUE(first);
    EXPECT_EQ(AudioManager::instance(engine()), first.get());
    size_t roots = 0;
    // Both scenes are searched because a duplicate made by the second boot could sit in either.
    // Each match adds 1, so a kept manager plus a new one would give 2.
    for (Platform::Scene* scene : {&engine().scenes().Active(), &engine().scenes().Persistent()})
        for (size_t i = 0; i < scene->RootCount(); ++i) roots += scene->Root(i).name() == "AudioManager";
    EXPECT_EQ(roots, 1u);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
