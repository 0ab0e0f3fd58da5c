/*
 * Shows the joined challenge's title and record from the player's state and passes its buttons on
 * to the challenges page. Show keeps the rule it is given, which OnInfoClick later hands to the
 * info popup. Page calls are skipped when no page instance exists.
 */
#include "ui/menu/challenges/challenge_progress_placeholder.h"

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/text/localization.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;

void ChallengeProgressPlaceholder::Show(const SDD::ChallengeRule& shown, bool showRewardAnimation) {
    challenge = shown;
    rewardAnimationAsked = showRewardAnimation;
    if (openPending) ++openings;
    openPending = false;
    if (progressChallengeTitle) progressChallengeTitle->SetText(shown.GetDisplayName(Platform::Localization::Of(engine()).Language()));
    const GameMaster* master = GameMaster::instance(engine());
    const SDD::Player* player = master && master->pmc ? master->pmc->player.get() : nullptr;
    const SDD::ChallengeState state = player && player->ChallengeState ? *player->ChallengeState : SDD::ChallengeState{};
    // A result whose animation is still pending is held back from the record. With 3 wins stored
    // and victoryPending set the label says 2, and after AnimateWin the next Show says 3.
    const int32_t wins = state.Wins - (victoryPending ? 1 : 0), losses = state.Losses - (lossPending ? 1 : 0);
    // A MaxLosses of 0 drops the limit from the text: "1 losses" instead of "1 / 3 losses".
    if (recordLabel)
        recordLabel->SetText(std::to_string(wins) + " / " + std::to_string(shown.MaxWins) + " wins, " + std::to_string(losses) +
                             (shown.MaxLosses != 0 ? " / " + std::to_string(shown.MaxLosses) : std::string()) + " losses");
    if (!object().ActiveSelf()) object().SetActive(true);
}

void ChallengeProgressPlaceholder::Hide() {
    if (object().ActiveSelf()) object().SetActive(false);
}

void ChallengeProgressPlaceholder::AnimateWin() {
    // Cleared before the page redraws, since Show would otherwise still subtract this win.
    victoryPending = false;
    if (ChallengesUI* page = ChallengesUI::instance(engine())) page->ShowChallengeProgress(true);
}

void ChallengeProgressPlaceholder::AnimateLoss() {
    // Same order as for a win: the loss must count by the time the record is drawn again.
    lossPending = false;
    if (ChallengesUI* page = ChallengesUI::instance(engine())) page->ShowChallengeProgress(true);
}

void ChallengeProgressPlaceholder::OnProgressReturnButtonPress() {
    if (ChallengesUI* page = ChallengesUI::instance(engine())) page->ShowChallengeSelectionScreen();
}

void ChallengeProgressPlaceholder::OnInfoClick() {
    if (ChallengesUI* page = ChallengesUI::instance(engine()); page && page->infoPopup) page->infoPopup->Show(challenge);
}

}  // namespace Quarrystone::Drovn::Game
