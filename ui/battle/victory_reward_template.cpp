/*
 * Builds the reward overlay as a tree of nodes from one layout struct and turns it into a prefab,
 * then pairs that prefab with its place beside the menu. Nodes the overlay must reach later are
 * bound to fields of the component on the root, so code finds them through those fields and not by
 * name. The tree only sets a starting state: the root, the chest and the rune template are
 * inactive, and the shields' groups start at 0.
 */
#include "ui/battle/victory_reward_template.h"

#include "platform/render/particles.h"
#include "platform/ui/canvas.h"
#include "presentation/main_menu.h"
#include "ui/battle/victory_reward_ui.h"
#include "ui/toolkit/builder.h"
#include "ui/toolkit/chest_ui.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Toolkit::Node;
namespace Anchor = Toolkit::Anchor;
using V = VictoryRewardOverlay;

// The group parameter is a pointer to a member, so one helper serves the three shields and each
// call picks the overlay field that receives its canvas group.
Node RewardShield(std::string name, glm::vec2 at, float size, Platform::Color color,
                  Platform::Ref<Platform::CanvasGroup> V::*group) {
    // The group starts at 0 where the loading text's starts at 1, and neither the image nor the
    // group takes input.
    return Node(std::move(name))
               .Anchor(Anchor::Center)
               .At(at)
               .Size({size, size})
               .Image(color)
               .Hits(false)
               .Group(0, false, false)
               .Bind(group);
}

// A marker that turns a place of the battle page into the overlay's space.
Node Marker(std::string name, glm::vec2 size, Platform::Ref<Platform::RectTransform> V::*member) {
    // With no image there is nothing to draw, and with no offset the marker starts at its anchor
    // in the centre.
    return Node(std::move(name)).Anchor(Anchor::Center).Size(size).Bind(member);
}

}  // namespace

Platform::Prefab VictoryRewardTemplate(VictoryRewardLayout l) {
    // Built apart from the tree and moved into it once below, so this variable must not be used
    // after that.
    Node rune = Node("RuneTemplate")
                    .Anchor(Anchor::Center)
                    .Size({l.runeSize, l.runeSize})
                    .Active(false)
                    .Bind(&V::runeTemplate)
                    .Children(Node("Icon").Stretch().Image(l.runeColor).Hits(false),
                              Node("Effect").With<Platform::ParticleSystem>());
    // Sizes and offsets are in units of a 1080 by 1920 page: in a 540 by 960 window the scale is
    // one half, so 200 units cover 100 pixels. Of the images below, only the dimmer leaves out
    // Hits(false).
    Node root = Node("")
                    .Stretch()
                    .Canvas(Platform::RenderMode::ScreenSpaceOverlay, l.sortingOrder)
                    .Scaler({1080, 1920}, 1)
                    .With<Platform::GraphicRaycaster>()
                    .With<VictoryRewardOverlay>()
                    .Active(false)
                    .Children(Node("Dimmer").Stretch().Image(l.dimmerColor).Bind(&V::dimmer),
                              Node("LoadingText")
                                  .Anchor(Anchor::Bottom)
                                  .At(l.loadingAt)
                                  .Size(l.loadingSize)
                                  .Text("Loading")
                                  .FontSize(l.loadingFontSize)
                                  .Align(Platform::TextAnchor::MiddleCenter)
                                  .Hits(false)
                                  .Group(1, false, false)
                                  .Bind(&V::loadingText),
                              RewardShield("TowerLeft", l.towerLeftAt, l.shieldSize, l.shieldColor, &V::towerLeftShield),
                              RewardShield("Castle", l.castleAt, l.castleShieldSize, l.shieldColor, &V::castleShield),
                              RewardShield("TowerRight", l.towerRightAt, l.shieldSize, l.shieldColor, &V::towerRightShield),
                              Node("Chest")
                                  .Anchor(Anchor::Center)
                                  .At(l.chestAt)
                                  .Size({l.chestSize, l.chestSize})
                                  .Image(l.chestColor)
                                  .Hits(false)
                                  .With<ChestUI>()
                                  .Active(false)
                                  .Bind(&V::chestUI),
                              std::move(rune), Marker("ShieldTarget", l.markerSize, &V::shieldTargetRect),
                              Marker("ChestTarget", l.markerSize, &V::chestTargetRect),
                              Marker("RunePointTarget", l.markerSize, &V::runePointTargetRect));
    return Toolkit::PrefabOf(std::move(root));
}

ScreenTemplate VictoryRewardScreen(VictoryRewardLayout layout) {
    return {VictoryRewardTemplate(layout), ScreenTemplate::Place::BesideMenu};
}

}  // namespace Quarrystone::Drovn::Game
