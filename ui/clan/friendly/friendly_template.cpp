/*
 * Describes the look of the challenge row as a tree of nodes and turns it into a prefab. One table
 * holds the sizes, offsets and colours, and the description binds each node to the field of the
 * row component that fills it. The labels start empty because the component writes them when a
 * record is bound, apart from the button's fixed caption.
 */
#include "ui/clan/friendly/friendly_template.h"

#include "ui/clan/friendly/friendly_battle.h"
#include "ui/toolkit/screen_parts.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Toolkit::Node;
using Toolkit::Label;
using Platform::Color;
using Platform::TextAnchor;
namespace Anchor = Toolkit::Anchor;
using FB = FriendlyBattleMessageUI;

// The challenge row's numbers, in canvas units of the 1080-wide page (F: one name per table
// across the folder).
constexpr struct {
    // Must stay ahead of rowSize, whose initializer reads it: members are initialized in the order
    // they are declared.
    float height = 200;
    glm::vec2 rowSize{0, height};   // across the list
    Color background{0.42f, 0.26f, 0.14f, 1};
    Color name{1.0f, 0.85f, 0.4f, 1}, text{1, 1, 1, 1}, detail{0.85f, 0.8f, 0.7f, 1}, time{0.75f, 0.72f, 0.66f, 1};
    Color tier{0.6f, 0.6f, 0.65f, 1}, battle{0.85f, 0.45f, 0.15f, 1};
    float nameFont = 30, textFont = 30, detailFont = 24, timeFont = 22;
    // Offsets count down from the top edge as negative y. The message starts at 10 + 2 * 38 + 10 =
    // 96 and is 76 high, so it ends at 172 within the row's 200.
    float side = 24, top = 10, line = 38;
    glm::vec2 tierSize{72, 72};
    glm::vec2 tierAt{24, -56};
    // textLeft leaves a gap of 16 beside the tier icon: 24 + 72 + 16 = 112. The points follow the
    // rank at 112 + 200 = 312.
    float textLeft = 112, nameWidth = 420, rankWidth = 200, pointsWidth = 180, timeWidth = 240, textWidth = 600;
    glm::vec2 battleSize{220, 84};
    glm::vec2 battleAt{-24, 0};
} F;

}  // namespace

Node FriendlyBattleRowDescription() {
    // The anchors span the parent's width, so the zero width in rowSize means as wide as the list.
    return Node("FriendlyBattleRow").Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size(F.rowSize).Image(F.background)
        .With<FB>()
        .Children(
            Node("Tier").Anchor(Anchor::TopLeft).At(F.tierAt).Size(F.tierSize).Image(F.tier).Hits(false)
                .Bind(&FB::tierIcon),
            Label("Name", "", F.nameFont, F.name, TextAnchor::MiddleLeft).Anchor(Anchor::TopLeft)
                .At({F.textLeft, -F.top}).Size({F.nameWidth, F.line}).Bind(&FB::nameText),
            Label("Time", "", F.timeFont, F.time, TextAnchor::MiddleRight).Anchor(Anchor::TopRight)
                .At({-F.side, -F.top}).Size({F.timeWidth, F.line}).Bind(&FB::timeStampLabel),
            Label("Rank", "", F.detailFont, F.detail, TextAnchor::MiddleLeft).Anchor(Anchor::TopLeft)
                .At({F.textLeft, -F.top - F.line}).Size({F.rankWidth, F.line}).Bind(&FB::rankText),
            Label("VictoryPoints", "", F.detailFont, F.detail, TextAnchor::MiddleLeft).Anchor(Anchor::TopLeft)
                .At({F.textLeft + F.rankWidth, -F.top - F.line}).Size({F.pointsWidth, F.line})
                .Bind(&FB::victoryPointsText),
            Label("Text", "", F.textFont, F.text, TextAnchor::UpperLeft).Anchor(Anchor::TopLeft)
                .At({F.textLeft, -F.top - 2 * F.line - F.top}).Size({F.textWidth, 2 * F.line})
                .Bind(&FB::challengeText),
            Node("Battle").Anchor(Anchor::Right).At(F.battleAt).Size(F.battleSize).Image(F.battle).Button()
                .OnClick(&FB::OnBattlePress).Bind(&FB::battleButton).Bind(&FB::buttonImage)
                .Children(Label("Label", "", F.textFont, F.text, TextAnchor::MiddleCenter).Stretch()
                              .Text("Fight")));
}

Platform::Prefab FriendlyBattleRowTemplate() { return Toolkit::PrefabOf(FriendlyBattleRowDescription()); }

// Read from the same table as the prefab, so the height a list reserves and the height drawn
// cannot drift apart.
float FriendlyBattleRowHeight() { return F.height; }

}  // namespace Quarrystone::Drovn::Game
