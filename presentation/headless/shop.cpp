/*
 * Skips the reward display: QueueRewards logs the request and marks the queue as ending, and the
 * next OnFrame turns the challenge dividers back on if they were disabled.
 */
#include "presentation/headless/shop.h"

#include "presentation/main_menu.h"

namespace Quarrystone::Drovn::Game {

void HeadlessChestPopupUI::QueueRewards(const Cards& cards, const Chests& chests,
                                        const SharedDataDefinitions::Player* player, IOfferSource* offerSource) {
    Record(engine(), "QueueRewards", cards, chests, player, ObjectText(offerSource, "IOfferSource"));
    // Absent and empty lists count alike. With nothing to show, the offer source is told at once
    // that its animation is over.
    const bool nothing = (!cards || cards->empty()) && (!chests || chests->empty());
    if (nothing && offerSource) offerSource->FinishSpecialOfferRewardAnimation();
    queueEnding_ = true;
}

void HeadlessChestPopupUI::OnFrame() {
    if (!queueEnding_) return;
    // Lowered first, so several queues within one frame end together, once.
    queueEnding_ = false;
    if (!ChallengeProgressUI::shared(engine()).disableDividerRendering) return;
    if (ChallengesUI* challenges = ChallengesUI::instance(engine()); challenges && challenges->challengeProgressUI)
        challenges->challengeProgressUI->SetDividerCanvases(true);
}

}  // namespace Quarrystone::Drovn::Game
