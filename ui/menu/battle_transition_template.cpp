/*
 * Builds the tree for the battle transition: a root carrying BattleTransition, with two sibling
 * overlay canvases under it, one for the black and one for the emblem. The Bind calls tie the
 * nodes to the component's references, which its animation code then works through.
 */
#include "ui/menu/battle_transition_template.h"

#include <utility>

#include "ui/menu/battle_transition_ui.h"
#include "ui/toolkit/builder.h"

namespace Quarrystone::Drovn::Game {

using Toolkit::Node;
namespace Anchor = Toolkit::Anchor;

// With the default layout the emblem's canvas (41) sorts above the dimmer's (40), so the emblem
// stays visible while the screen goes black; a caller that changes one order has to keep that
// relation. Sword and Shield are children of ShieldSword, so moving or scaling that one node
// carries both. mainCanvas is bound through BattleTransitionUI because BattleTransition does not
// declare it itself.
Platform::Prefab BattleTransitionTemplate(BattleTransitionLayout l) {
    return Toolkit::PrefabOf(
        Node("")
            .Rect()
            .With<BattleTransition>()
            .Children(Node("Dimmer")
                          .Stretch()
                          .Canvas(Platform::RenderMode::ScreenSpaceOverlay, l.dimmerSortingOrder)
                          .Scaler({1080, 1920}, 1)
                          .Group(0)
                          .Bind(&BattleTransitionUI::mainCanvas)
                          .Bind(&BattleTransition::dimmer)
                          .Children(Node("Black").Stretch().Image(l.black)),
                      Node("Emblem")
                          .Stretch()
                          .Canvas(Platform::RenderMode::ScreenSpaceOverlay, l.shieldSortingOrder)
                          .Scaler({1080, 1920}, 1)
                          .Group(1, false, false)
                          .Bind(&BattleTransition::shieldCanvas)
                          .Bind(&BattleTransition::shieldCanvasGroup)
                          .Children(Node("ShieldSword")
                                        .Anchor(Anchor::Center)
                                        .Size(l.emblemSize)
                                        .Bind(&BattleTransition::shieldSwordRoot)
                                        .Children(Node("Sword").Anchor(Anchor::Center).Size(l.swordSize).Image(l.sword).Hits(false),
                                                  Node("Shield")
                                                      .Anchor(Anchor::Center)
                                                      .Size(l.shieldSize)
                                                      .Image(l.shield)
                                                      .Hits(false)
                                                      .Bind(&BattleTransition::shield)))));
}

}  // namespace Quarrystone::Drovn::Game
