#pragma once
// The challenges page in the menu scene (the stand-in menu, or the client's own menu), with the
// record's and the challenge list's knobs the tests turn: rules made relative to the scene's clock,
// the player's level, gems, joined challenge and entry counts, and a refresh as the menu does it.

#include <string>
#include <vector>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "rules/challenges.h"
#include "rules/player.h"
#include "ui/menu/challenges/challenges_ui.h"
#include "ui/testing/menu/menu_scene.h"

namespace Quarrystone::Drovn::Game::ScreenTesting {

namespace SDD = SharedDataDefinitions;

inline constexpr int64_t kHour = DateTime::TicksPerHour;
// More than the client's menu takes to build itself, one step a frame.
inline constexpr int kConstructionFrames = 30;

class ChallengesScene : public MenuSceneTest {
protected:
    explicit ChallengesScene(bool clientMenu = false, ScreenConfig config = {.width = 540, .height = 960});

    GameMaster& master() { return *GameMaster::instance(screen.engine()); }
    SDD::Player& player() { return *master().pmc->player; }
    SDD::PlayerProgress& progress() { return *player().PlayerProgress; }
    ChallengesPageUI& page();
    ChallengeInfoPopupUI& popup();
    DateTime Now() { return ChallengeNow(screen.engine()); }

    // A rule named `id` (its English name too), starting and ending `startHours` and `endHours`
    // from now, listed from `upcomingHours` before its start (none: only once started).
    SDD::ChallengeRule Rule(std::string id, bool standard, double startHours = -1, double endHours = 24,
                            std::optional<double> upcomingHours = std::nullopt);
    // Installs the list as the current challenges and refreshes the page; a frame lets the old
    // entries go.
    void Refresh(std::vector<SDD::ChallengeRule> rules);
    void Join(const std::string& id, int32_t wins = 0, int32_t losses = 0);
    // The titles of one list's entries in order ("StandardSection" or "SpecialSection").
    std::vector<std::string> Titles(const std::string& section);
    std::string root() const { return root_; }

private:
    std::string root_;
};

}  // namespace Quarrystone::Drovn::Game::ScreenTesting
