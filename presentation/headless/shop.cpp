#include "presentation/headless/shop.h"

namespace Quarrystone::Drovn::Game {

void HeadlessChestPopupUI::QueueRewards(const Cards& cards, const Chests& chests,
                                        const SharedDataDefinitions::Player* player, IOfferSource* offerSource) {
    Record(engine(), "QueueRewards", cards, chests, player, ObjectText(offerSource, "IOfferSource"));
    const bool nothing = (!cards || cards->empty()) && (!chests || chests->empty());
    if (nothing && offerSource) offerSource->FinishSpecialOfferRewardAnimation();
}

}  // namespace Quarrystone::Drovn::Game
