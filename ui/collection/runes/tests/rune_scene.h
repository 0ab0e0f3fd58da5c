/*
 * Stands the rune screen up in a known state and gives tests short ways to change that state and
 * read the result. The constructor alters the live scene after the base class has built it: it
 * hands the engine the fixture's own clock, sets the player's level, countdown texts, runes and
 * preferences, then steps two frames. Tests change the player and season through accessors that
 * return references into the model, open the screen with Open, and look objects up by path. Frames
 * and clock time move separately, so a countdown test has to advance both.
 */
#pragma once
// The rune screen's tests' fixture: the client's menu scene with the rune screen in its rune slot,
// the battle page and the loading screen, on a client clock of the test's own, the player at the
// rune unlock level and the help page seen.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/client_clock.h"
#include "platform/prefs/preferences.h"
#include "platform/text/date_format.h"
#include "platform/text/localization.h"
#include "presentation/clan_social.h"
#include "rules/client_time.h"
#include "ui/collection/deck/deck_support.h"
#include "ui/collection/runes/rune_progress_entry.h"
#include "ui/collection/runes/rune_selection_screen.h"
#include "ui/collection/runes/rune_support.h"
#include "ui/collection/runes/rune_templates.h"
#include "ui/menu/battle_screen_template.h"
#include "ui/menu/loading_template.h"
#include "ui/menu/loading_ui.h"
#include "ui/menu/menu_kit.h"
#include "ui/testing/menu/menu_scene.h"
#include "ui/toolkit/info_popup.h"
#include "ui/toolkit/popup_handler.h"
#include "ui/toolkit/sprite_manager.h"
#include "ui/toolkit/ui_string_utils.h"

namespace Quarrystone::Drovn::Game::ScreenTesting {

namespace SDD = SharedDataDefinitions;

inline constexpr int W = 540, H = 960;
inline constexpr const char* kContent = "RuneSelectionUI/Panel/Content";
inline constexpr const char* kColumns = "RuneSelectionUI/Panel/Content/Columns";
inline constexpr int64_t kDay = DateTime::TicksPerDay;

class ManualClock final : public Platform::IClientClock {
public:
    // Time stands still here until a test calls Advance, however many frames are stepped, so a
    // time left worked out before opening still holds afterwards.
    Platform::UtcTime now = ToUtcTime(DateTime::FromParts(2026, 12, 30, 12, 0, 0));
    Platform::UtcTime ClientTimeUTC() const override { return now; }
    // The product is cut to whole ticks.
    void Advance(double seconds) { now += Platform::UtcTicks(static_cast<int64_t>(seconds * DateTime::TicksPerSecond)); }
};

inline std::string Column(std::string_view name) { return std::string(kColumns) + "/" + std::string(name); }
// Tile("Clan", 1) gives "RuneSelectionUI/Panel/Content/Columns/Clan/Runes/Rune1".
inline std::string Tile(std::string_view column, int32_t runeId) { return Column(column) + "/Runes/Rune" + std::to_string(runeId); }

class RuneScreen : public MenuSceneTest {
protected:
    RuneScreen()
        : MenuSceneTest(
              [](ClientKit& kit) {
                  PutMainMenu(kit);
                  kit.menuScreens.battleScreen = {BattlePageTemplate()};
                  kit.menuScreens.runeSelection = RuneSelectionScreenTemplate();
                  kit.loadingUI = LoadingScreenTemplate();
              },
              {.width = W, .height = H, .audio = false, .steppedClock = true}) {
        // The clock is a member of this class, so it does not exist yet while the base constructor
        // builds the scene; it can be handed over only here.
        DeckSupport::Clock(screen.engine()).clock = &clock;
        player().PlayerProgress->Level = master().MetaRuleset->RuneUnlockLevel;
        Platform::Localization& texts = Platform::Localization::Of(screen.engine());
        // The first element names std::pair so that the type of the list can be deduced; the bare
        // braces after it rely on that.
        for (const auto& [key, text] : {std::pair{"CountdownDays", "{0}d"}, {"CountdownDaysHours", "{0}d {1}h"}, {"CountdownHours", "{0}h"},
                                        {"CountdownHoursMinutes", "{0}h {1}m"}, {"countdownMinutes", "{0}m"},
                                        {"CountdownMinutesSeconds", "{0}m {1}s"}, {"CountdownSeconds", "{0}s"},
                                        {"SeasonRuneCountdown", "Season ends in {0}"}, {"Season", "Season {0}"}, {"Delayed", "Delayed"}})
            texts.Set("en", key, text);
        // No rune of the season unlocked yet, unless a test gives it.
        player().Season->Runes->clear();
        // The help page has been seen, unless a test says otherwise.
        prefs().SetInt("RuneHelpSeen", 1);
        screen.Step(2);
    }
    // The member clock is destroyed before the base class takes the scene down, so the engine must
    // let go of the pointer first.
    ~RuneScreen() override { DeckSupport::Clock(screen.engine()).clock = nullptr; }

    RuneSelectionScreen& runes() { return dynamic_cast<RuneSelectionScreen&>(*menu().runeSelectionUI); }
    GameMaster& master() { return *GameMaster::instance(screen.engine()); }
    PlayerModelCoordinator& pmc() { return *master().pmc; }
    SDD::Player& player() { return *pmc().player; }
    SDD::MetaRuleset& meta() { return *master().MetaRuleset; }
    SDD::SeasonRule& season() { return *meta().SeasonRule; }
    Platform::Preferences& prefs() { return *GameMaster::Services(screen.engine()).prefs; }
    // Throws for a rune without a tile. A rebuild of the tiles replaces the object, so fetch it
    // again rather than keep the reference.
    RuneProgressEntry& tile(int32_t runeId) { return *runes().runeEntryUIs.at(runeId); }
    std::string L(std::string_view key) { return RuneSupport::Localized(screen.engine(), key); }
    std::string TimeString(int64_t ticks, bool zeros = false) {
        return UIStringUtils::TimeStringForSeconds(Platform::Localization::Of(screen.engine()), Platform::UtcTicks(ticks), zeros, true);
    }
    DateTime Now() { return ToDateTime(clock.now); }

    // Appends a record without looking for an earlier one of the same rune. Levels count from 0:
    // level 2 shows as display level 3.
    void Give(int32_t runeId, int32_t level, DateTime lastUsed = {}) {
        SDD::RuneStat stat;
        stat.RuneId = runeId;
        stat.Level = level;
        stat.LastUsed = lastUsed;
        player().Season->Runes->push_back(stat);
    }
    // Opens the screen and lets its open sequence end.
    void Open(bool battle = false, std::function<void()> callback = {}) {
        runes().Show(battle, std::move(callback));
        // 40 frames of 0.05 s make 2 s.
        screen.Step(40, 0.05f);
    }
    // False for a missing object as well as for one switched off, itself or through a parent.
    bool Shown(std::string_view path) {
        Platform::GameObject* o = screen.TryFind(path);
        return o && o->ActiveInHierarchy();
    }
    bool InfoShown() {
        InfoPopupUI* info = InfoPopupUI::instance(screen.engine());
        return info && info->disabler && info->disabler->IsDisplayed();
    }

    ManualClock clock;
};

}  // namespace Quarrystone::Drovn::Game::ScreenTesting
