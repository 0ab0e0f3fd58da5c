#pragma once
// The card request row's description (template 3 of the clan hub's list) with its height, and the
// card request picker's, over the clan page; their numbers in one table beside them.
//
//   DonationRequestRow
//     HeaderStrip/Header  Time  Card  Rarity  Received(Bar/Fill, Count)  CardsRemaining/Text
//     Info  Donate/Label  Complete  InfoBox/Text
//   DonationSelectionUI
//     Background
//     Main / Title Close Counts(Common Uncommon Rare Ulmog Heroic: Name Count)
//            Scroll / Viewport / Cards (a tile per card, named after its card id; SelectionPanel:
//                                       InfoCard Info Request Countdown)

#include <functional>

#include "platform/engine/game_object.h"
#include "ui/toolkit/builder.h"

namespace Quarrystone::Drovn::Game {

Toolkit::Node DonationRequestRowDescription();
Platform::Prefab DonationRequestRowTemplate();
float DonationRequestRowHeight();

// A card view's description: a node with a CardViewUI (presentation/collection.h) at its root;
// none: a plain view of the card's name.
using DonationCardViewDescription = std::function<Toolkit::Node()>;

struct DonationSelectionLayout {
    float headerHeight = 170, footerHeight = 200;   // the menu's bars around the picker's body
};
Toolkit::Node DonationSelectionDescription(const DonationCardViewDescription& cardView = {},
                                           const DonationSelectionLayout& layout = {});
Platform::Prefab DonationSelectionTemplate(const DonationCardViewDescription& cardView = {},
                                           const DonationSelectionLayout& layout = {});

}  // namespace Quarrystone::Drovn::Game
