/*
 * Builds a menu scene with the challenges page in it and gives tests the means to change its input
 * and read its output. Rule makes dates around the scene's clock, Join writes the player's record,
 * and Refresh installs the rules and has the page read it all. Changes to the record therefore
 * belong before Refresh. Titles then reads back what the page lists.
 */
#include "ui/menu/challenges/tests/support/challenges_scene.h"

#include <cmath>
#include <stdexcept>

#include "platform/ui/graphic.h"
#include "ui/menu/challenges/challenges_template.h"
#include "ui/menu/menu_kit.h"

namespace Quarrystone::Drovn::Game::ScreenTesting {

ChallengesScene::ChallengesScene(bool clientMenu, ScreenConfig config)
    : MenuSceneTest(
          [clientMenu](ClientKit& kit) {
              if (clientMenu) PutMainMenu(kit);
              kit.menuScreens.challenges = ChallengesScreenTemplate();
          },
          std::move(config)),
      root_(clientMenu ? "ChallengesPage/ChallengesUI" : "MainMenuUI/ChallengesUI") {
    // The client's menu joins the coordinator at the first of its construction's frames: the
    // rest of them first.
    if (clientMenu) screen.Step(kConstructionFrames, 0.05f);
}

// Throws when the menu holds another kind of page, so a wrong setup fails with a reason and not on
// a null pointer.
ChallengesPageUI& ChallengesScene::page() {
    auto* p = dynamic_cast<ChallengesPageUI*>(menu().challengeUI.get());
    if (!p) throw std::logic_error("the menu holds no challenges page of the kit");
    return *p;
}

ChallengeInfoPopupUI& ChallengesScene::popup() {
    auto* p = dynamic_cast<ChallengeInfoPopupUI*>(page().infoPopup.get());
    if (!p) throw std::logic_error("the page made no info popup");
    return *p;
}

SDD::ChallengeRule ChallengesScene::Rule(std::string id, bool standard, double startHours, double endHours,
                                         std::optional<double> upcomingHours) {
    const DateTime now = Now();
    // Rounds to whole ticks, so fractions of an hour can be used, and 0 gives exactly now.
    const auto at = [now](double hours) { return now.AddTicks(static_cast<int64_t>(std::llround(hours * kHour))); };
    SDD::ChallengeRule rule;
    rule.Id = id;
    rule.isStandard = standard;
    rule.StartDate = at(startHours);
    rule.EndDate = at(endHours);
    // Counted back from the start, not from now: a start in 5 hours with 6 upcoming hours gives a
    // display that began an hour ago.
    if (upcomingHours) rule.DisplayUpcomingStart = at(startHours - *upcomingHours);
    rule.DisplayName = SDD::LocalizedTexts{};
    rule.DisplayName->Add("en", id);
    return rule;
}

void ChallengesScene::Refresh(std::vector<SDD::ChallengeRule> rules) {
    // An existing list is kept, so a minimum level set earlier survives.
    if (!master().CurrentChallenges) master().CurrentChallenges.emplace();
    master().CurrentChallenges->Challenges = std::move(rules);
    // Passes the stored list, because rules has been moved from.
    page().RefreshUI(*master().CurrentChallenges->Challenges);
    screen.Step();
}

void ChallengesScene::Join(const std::string& id, int32_t wins, int32_t losses) {
    player().ChallengeState = SDD::ChallengeState{.id = id, .Wins = wins, .Losses = losses};
}

std::vector<std::string> ChallengesScene::Titles(const std::string& section) {
    std::vector<std::string> titles;
    for (Platform::GameObject* entry : screen.FindAll(section + "/Content/Entry"))
        if (entry->ActiveSelf())
            if (const ChallengeEntryUI* e = entry->Find<ChallengeEntryUI>(); e && e->title) titles.push_back(e->title->text());
    return titles;
}

}  // namespace Quarrystone::Drovn::Game::ScreenTesting
