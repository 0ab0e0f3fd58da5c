/*
 * Builds the emote parts as node trees: two prefabs, the bubble and the picker button, and three
 * plain nodes for the display's own template to take in as children. The bubble and the button
 * bring the component whose fields their Binds fill. The panel's nodes bind fields and handlers of
 * EmoteStaging without adding one, so they belong in a tree that has it.
 */
#include "ui/battle/emote_template.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout.h"
#include "platform/ui/widgets.h"
#include "ui/battle/emote_staging.h"
#include "ui/battle/emote_ui.h"
#include "ui/battle/gameplay_hud.h"
#include "ui/battle/hud_template_parts.h"

namespace Quarrystone::Drovn::Game {

namespace {

using namespace Platform;
using HudParts::At;
using Toolkit::Node;
namespace Anchor = Toolkit::Anchor;
using E = EmoteStaging;

using HudParts::Zero;

}  // namespace

// Both the rect and the group are bound on the root, since SetupEmote moves the whole bubble
// through one and fades it through the other. The picture is a child so that it can shake on its
// own inside the moving bubble.
Prefab EmoteTemplate(EmoteLook l) {
    return Toolkit::PrefabOf(std::move(
        Node("")
            .Anchor(Anchor::Center)
            .At(Zero)
            .Size(l.bubbleSize)
            .With<Emote>()
            .Group(1, true, false)
            .Image(l.bubble)   // the bubble
            .Hits(false)
            .Bind(&Emote::rectTrans)
            .Bind(&Emote::canvG)
            .Children(
                At("Picture", Anchor::Center, Anchor::Center, Zero, l.bubblePictureSize).Image().Hits(false).Bind(&Emote::sprite))));
}

// The picture's anchors span the button, so its size is a change to the button's: the default
// inset of -12 makes it 98 wide on a button 110 wide.
Prefab EmoteButtonTemplate(EmoteLook l) {
    return Toolkit::PrefabOf(
        Node("")
            .Size(l.buttonSize)
            .Image(l.buttonBack)
            .Button()
            .With<EmoteButton>()
            .OnClick(&EmoteButton::OnPress)
            .Children(Node("Picture")
                          .Anchors(Anchor::BottomLeft, Anchor::TopRight)
                          .Size(l.buttonPictureInset)
                          .Image()
                          .Hits(false)
                          .Bind(&EmoteButton::sprite)));
}

Toolkit::Node EndgameEmotes() { return Node("EndgameEmotes").Stretch().Bind(&E::endgameEmoteContainer); }

Toolkit::Node EnemyEmoteOrigin(EmoteLook l) {
    return At("EnemyEmoteOrigin", Anchor::Top, Anchor::Center, l.enemyOriginAt, Zero).Bind(&E::enemyEmoteOrigin);
}

Toolkit::Node GameplayEmotes(EmoteLook l) {
    // The container: the open (load) button and the mute in its bottom left, the picker's panel
    // over them, raised when it opens.
    Node open = At("EmoteOpen", Anchor::BottomLeft, Anchor::BottomLeft, Zero, l.openSize)
                    .Image(l.open)
                    .Button()
                    .OnClick(&E::OnEmoteSelectionPress)
                    .Bind(&E::loadEmotesButton);
    // By default the mute's centre is at 15 + 80 / 2 = 55, level with that of the 110 high open
    // button.
    Node mute = At("EmoteMute", Anchor::BottomLeft, Anchor::BottomLeft, l.muteAt, l.muteSize)
                    .Image(l.muteInactive)
                    .Bind(&E::muteCircle)
                    .Button()
                    .OnClick(&E::OnEmoteMutePress);
    // The lambda below takes the turn by value, as it can run after this function has returned.
    const glm::quat lineTurn = glm::angleAxis(glm::radians(l.muteLineDegrees), glm::vec3(0, 0, 1));
    mute.Children(At("Icon", Anchor::Center, Anchor::Center, Zero, l.muteIconSize).Image(l.muteIcon).Hits(false).Bind(&E::muteForeground),
                  At("Line", Anchor::Center, Anchor::Center, Zero, l.muteLineSize)
                      .Image(l.muteInactive)
                      .Hits(false)
                      .Configure<RectTransform>([lineTurn](RectTransform& r) { r.object().transform().SetLocalRotation(lineTurn); })
                      .Bind(&E::muteLine));
    // The panel starts at alpha 0 and its grid inactive, so showing the picker has to undo both.
    // The default grid fits closely: four cells of 120 and three gaps of 10 take 510 of the
    // panel's 540, and two rows take 250 of its 260.
    return Node("GameplayEmotes")
        .Stretch()
        .Bind(&E::gameplayEmoteContainer)
        .Children(At("SelfEmoteOrigin", Anchor::Bottom, Anchor::Center, l.selfOriginAt, Zero).Bind(&E::selfEmoteOrigin),
                  At("EmoteButtonContainer", Anchor::BottomLeft, Anchor::BottomLeft, l.containerAt, l.containerSize)
                      .Bind(&E::emoteButtonContainer)
                      .Children(At("EmotePanel", Anchor::BottomLeft, Anchor::BottomLeft, Zero, l.panelSize)
                                    .Group(0)
                                    .Bind(&E::emoteContainerParent)
                                    .Bind(&E::emoteButtonCanvas)
                                    .Children(Node("EmoteGrid")
                                                  .Stretch()
                                                  .Image(l.grid)
                                                  .Hits(false)
                                                  .Grid(l.gridCell, l.gridSpacing, l.gridColumns)
                                                  .Active(false)
                                                  .Bind(&E::emoteButtonGrid)),
                                std::move(open), std::move(mute)));
}

}  // namespace Quarrystone::Drovn::Game
