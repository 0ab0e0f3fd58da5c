/*
 * Builds the end-of-battle screen as one prefab with EndGameUI on its root, whose fields the Binds
 * throughout the tree fill. Two helpers make the parts that both sides share, a shield and a name
 * banner, and EndGameTemplate puts them together with the outcome, the rewards and the close
 * button. The tree holds only the starting state: much of it begins at alpha 0 or inactive, and it
 * is for EndGameUI to reveal it. Nodes are built from the inside out, since a node moved into its
 * parent can no longer be changed through its old name.
 */
#include "ui/battle/end_game_template.h"

#include "ui/battle/end_game_ui.h"
#include "ui/toolkit/builder.h"
#include "ui/toolkit/chest_ui.h"
#include "ui/toolkit/screen_parts.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Toolkit::Node;
namespace Anchor = Toolkit::Anchor;
using Platform::Color;
using S = EndGameUI;

// The two member pointers say which fields of EndGameUI this shield fills, so one helper serves
// the towers and castles of both sides. The effect is a child of the shield and moves along with
// it.
Node Shield(std::string name, glm::vec2 at, float size, Color color, Platform::Ref<Platform::CanvasGroup> S::*group,
            Platform::Ref<Platform::ParticleSystem> S::*effect) {
    // The group starts at alpha 0, so the shield takes its place in the layout but is not seen
    // until its group's alpha is raised.
    return Node(std::move(name))
        .Anchor(Anchor::Center)
        .At(at)
        .Size({size, size})
        .Image(color)
        .Hits(false)
        .Group(0, false, false)
        .Bind(group)
        .Children(Node("Effect").With<Platform::ParticleSystem>().Bind(effect));
}

// A player's banner: the plate with name and clan, the clan badge and the flag.
Node EndGameBanner(const EndGameLayout& l, bool player, Color color) {
    Node plate = Node(player ? "PlayerNamePlate" : "OpponentNamePlate")
                     .Anchor(Anchor::Center)
                     .Size({l.bannerWidth, l.bannerHeight})
                     .Image(color)
                     .Hits(false);
    // Here and below, the choice between two member pointers compiles only while the player's
    // field and the opponent's have the same type, so a change to one declaration needs the same
    // change to the other.
    plate.Bind(player ? &S::playerNamePlate : &S::opponentNamePlate);
    // The name is centred at y 30 and 60 high, so it covers 0 to 60. The clan line below covers
    // -60 to -10, which leaves a gap of 10 between them. Both are 20 narrower than the banner, 10
    // at each end.
    Node name = Toolkit::Label("Name", {0, 30}, {l.bannerWidth - 20, 60}, 40, Platform::Colors::White);
    name.Bind(player ? &S::playerNameLabel : &S::opponentNameLabel);
    Node clan = Toolkit::Label("Clan", {0, -35}, {l.bannerWidth - 20, 50}, 30, Platform::Colors::White);
    clan.Bind(player ? &S::playerClanLabel : &S::opponentClanLabel);
    Node badge = Node("ClanBackground").Anchor(Anchor::Left).At(l.clanBadgeAt).Size(l.clanBadgeSize).Image({0.3f, 0.3f, 0.3f, 1}).Hits(false);
    badge.Bind(player ? &S::playerClanBackground : &S::opponentClanBackground);
    Node border = Node("ClanBorder").Stretch().Image({1, 1, 1, 0.3f}).Hits(false);
    border.Bind(player ? &S::playerClanBorder : &S::opponentClanBorder);
    Node icon = Node("ClanIcon").Anchor(Anchor::Center).Size(l.clanIconSize).Image({1, 1, 1, 0.8f}).Hits(false);
    icon.Bind(player ? &S::playerClanIcon : &S::opponentClanIcon);
    // The icon comes after the border so that it is drawn over it. The badge has to be complete
    // here, because the next line moves it into the plate.
    badge.Children(std::move(border), std::move(icon));
    plate.Children(std::move(name), std::move(clan), std::move(badge));
    // The flag is a sibling of the plate and not its child: moving the container takes both along,
    // while a change to the plate alone leaves the flag as it is. It starts inactive and without a
    // picture.
    Node flag = Node("Flag").Anchor(Anchor::Left).At({-l.bannerWidth / 2 - 50, 0}).Size(l.flagSize).Image().Hits(false).Active(false);
    flag.Bind(player ? &S::playerFlag : &S::opponentFlag);
    return Node(player ? "PlayerNameContainer" : "OpponentNameContainer")
        .Anchor(Anchor::Center)
        .Size({l.bannerWidth, l.bannerHeight})
        .Children(std::move(plate), std::move(flag));
}

}  // namespace

Platform::Prefab EndGameTemplate(EndGameLayout l) {
    // Half a banner plus 40 keeps the two sides apart: a banner 400 wide would have its centre 240
    // from the middle and its inner edge at 40, so the gap between the banners is 80 at any width.
    const float bannerX = l.bannerWidth / 2 + 40;
    Node playerNames = EndGameBanner(l, true, l.bannerColor);
    // Bound here and not in the helper, which returns the container without a binding. It must
    // happen before the node is moved into playerInfo below.
    playerNames.Bind(&S::playerNameContainer);
    // Each banner slides to x 0 of its side's place.
    Node playerInfo = Node("PlayerInfo")
                          .Anchor(Anchor::Center)
                          .Size({l.bannerWidth, l.bannerHeight})
                          .Bind(&S::playerInfoContainer)
                          .Children(std::move(playerNames),
                                    Shield("TowerLeft", {-l.shieldSize, l.shieldsY}, l.shieldSize, l.shieldColor,
                                           &S::playerTowerLeft, &S::playerTowerLeftEffect),
                                    Shield("TowerRight", {0, l.shieldsY}, l.shieldSize, l.shieldColor,
                                           &S::playerTowerRight, &S::playerTowerRightEffect),
                                    Shield("Castle", {0, l.shieldsY}, l.shieldSize * 1.3f, l.shieldColor,
                                           &S::playerCastle, &S::playerCastleEffect));
    // The shields use the same offsets as on the player's side, not mirrored ones: the left tower
    // is one shield size to the left on both. A change to the player's shield places has to be
    // repeated here to keep the sides alike.
    Node opponentInfo = Node("OpponentInfo")
                            .Anchor(Anchor::Center)
                            .Size({l.bannerWidth, l.bannerHeight})
                            .Bind(&S::opponentInfoContainer)
                            .Children(EndGameBanner(l, false, l.opponentBannerColor),
                                      Shield("TowerLeft", {-l.shieldSize, l.shieldsY}, l.shieldSize,
                                             l.opponentShieldColor, &S::opponentTowerLeft, &S::opponentTowerLeftEffect),
                                      Shield("TowerRight", {0, l.shieldsY}, l.shieldSize, l.opponentShieldColor,
                                             &S::opponentTowerRight, &S::opponentTowerRightEffect),
                                      Shield("Castle", {0, l.shieldsY}, l.shieldSize * 1.3f, l.opponentShieldColor,
                                             &S::opponentCastle, &S::opponentCastleEffect));
    // The outcome's group starts at alpha 1, unlike those of the rewards, so the text can be seen
    // as soon as its container is in view.
    Node outcome = Toolkit::Label("Outcome", {0, 260}, {900, 140}, 96, Platform::Colors::White);
    outcome.Group(1, false, false).Bind(&S::outcomeLabel);
    // This one is held back by being inactive and not by its alpha, so activating it is enough to
    // show it. It covers y 115 to 185, just under the outcome, whose lower edge is at 260 - 70 =
    // 190.
    Node surrendered = Toolkit::Label("Surrendered", {0, 150}, {900, 70}, 40, {1, 0.85f, 0.4f, 1});
    surrendered.Group(1, false, false).Active(false).Bind(&S::surrenderedLabel);
    // One node fills two fields, its rect for moving or scaling the box and its group for fading
    // it. The label is a child and follows both.
    Node victoryPoints = Node("VictoryPoints")
                             .Anchor(Anchor::Center)
                             .At(l.victoryPointsAt)
                             .Size(l.victoryPointsSize)
                             .Image({0, 0, 0, 0.5f})
                             .Hits(false)
                             .Group(0, false, false)
                             .Bind(&S::victoryPointsRect)
                             .Bind(&S::victoryPointsGroup)
                             .Children(Toolkit::Label("Points", {0, 0}, l.victoryPointsSize, 56, Platform::Colors::White)
                                           .Bind(&S::victoryPointsLabel));

    // The warning for full slots stretches over the whole row and comes last, so it covers the
    // chest and its name once active. Its own alpha is 1, but it sits inside the row's group and
    // so stays unseen while the row is at 0.
    Node chestRow =
        Node("ChestReward")
            .Anchor(Anchor::Center)
            .At(l.chestRowAt)
            .Size(l.rewardRowSize)
            .Group(0, false, false)
            .Bind(&S::chestRewardGroup)
            .Children(Node("Chest")
                          .Anchor(Anchor::Left)
                          .At(l.rewardIconAt)
                          .Size(l.chestSize)
                          .Image(l.chestColor)
                          .Hits(false)
                          .With<ChestUI>()
                          .Bind(&S::chestUI),
                      Toolkit::Label("ChestName", {60, 0}, {260, 60}, 34, Platform::Colors::White).Bind(&S::chestLabel),
                      Node("SlotsFull")
                          .Stretch()
                          .Image({0.5f, 0.1f, 0.1f, 0.8f})
                          .Hits(false)
                          .Group(1, false, false)
                          .Active(false)
                          .Bind(&S::chestWarning)
                          .Children(Toolkit::Label("Text", {0, 0}, {380, 60}, 30, Platform::Colors::White, "Chest slots full")));
    // Amount and Cap are two contents for the same space, both stretched over the row. Only Amount
    // starts active; showing the cap's text calls for Amount to be switched off, or the two would
    // overlap. The row's group fades whichever is shown.
    Node goldRow =
        Node("GoldReward")
            .Anchor(Anchor::Center)
            .At(l.goldRowAt)
            .Size(l.rewardRowSize)
            .Group(0, false, false)
            .Bind(&S::goldRewardGroup)
            .Children(Node("Amount")
                          .Stretch()
                          .Bind(&S::goldRewardContainer)
                          .Children(Node("Gold")
                                        .Anchor(Anchor::Left)
                                        .At(l.rewardIconAt)
                                        .Size(l.goldIconSize)
                                        .Image(l.goldColor)
                                        .Hits(false)
                                        .Bind(&S::goldImage),
                                    Toolkit::Label("Value", {60, 0}, {200, 70}, 48, l.goldColor).Bind(&S::goldRewardAmount)),
                      Node("Cap")
                          .Stretch()
                          .Active(false)
                          .Bind(&S::goldRewardCapObject)
                          .Children(Toolkit::Label("Text", {0, 0}, {390, 120}, 28, Platform::Colors::White)
                                        .Bind(&S::goldRewardCapText)));

    // The button is both inactive and at alpha 0, so showing it takes two steps: activating the
    // object and raising the group's alpha. Activating it alone would leave a button that cannot
    // be seen.
    Node close = Node("Close")
                     .Anchor(Anchor::Bottom)
                     .At(l.closeAt)
                     .Size(l.closeSize)
                     .Image(l.closeColor)
                     .Button()
                     .OnClick(&S::CloseEndGameUI)
                     .Group(0, true, true)
                     .Active(false)
                     .Bind(&S::closeButtonGroup)
                     .Bind(&S::closeButton)
                     .Children(Toolkit::Label("Text", {0, 0}, l.closeSize, 48, Platform::Colors::White, "OK"));

    // The start height handed to EndGameUI is the same value that places OutcomeContainer, so the
    // screen's idea of the start cannot drift from the layout. The layout is captured by value
    // because the lambda can run after this function returns. The order of the children is the
    // drawing order: the emote dimmer lies over the outcome and the rewards, and the close button
    // comes after it and stays undimmed. The dimmer takes no hits, so it does not block what lies
    // under it.
    Node root = Node("")
                    .Stretch()
                    .With<EndGameUI>()
                    .Configure<EndGameUI>([l](EndGameUI& screen) { screen.outcomeContainerStartY = l.outcomeStartAt.y; })
                    .Children(Node("Background").Stretch().Image({0, 0, 0, 0}).Bind(&S::background),
                              Node("OutcomeContainer")
                                  .Anchor(Anchor::Center)
                                  .At(l.outcomeStartAt)
                                  .Size(l.outcomeContainerSize)
                                  .Bind(&S::outcomeContainer)
                                  .Children(std::move(outcome), std::move(surrendered),
                                            Node("PlayerSide")
                                                .Anchor(Anchor::Center)
                                                .At({-bannerX, l.bannerY})
                                                .Size({l.bannerWidth, l.bannerHeight})
                                                .Children(std::move(playerInfo)),
                                            Node("OpponentSide")
                                                .Anchor(Anchor::Center)
                                                .At({bannerX, l.bannerY})
                                                .Size({l.bannerWidth, l.bannerHeight})
                                                .Children(std::move(opponentInfo)),
                                            std::move(victoryPoints)),
                              std::move(chestRow), std::move(goldRow),
                              Node("EmoteDimmer").Stretch().Image({0, 0, 0, 0.3f}).Hits(false).Active(false).Bind(
                                  &S::emoteDimmer),
                              std::move(close));
    return Toolkit::PrefabOf(std::move(root));
}

}  // namespace Quarrystone::Drovn::Game
