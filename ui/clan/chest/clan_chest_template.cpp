/*
 * Describes the clan chest screen as a tree of nodes whose colours, places and sizes come from one
 * constant table. ClanChestDescription puts the screen component on the root, binds nodes to its
 * fields and ties the buttons to its press methods. Its last child is the member list, which gets
 * one row description as a prefab and fills it with the clan's members at run time. The same table
 * also feeds the components through Configure, so the looks they switch between match the ones
 * drawn at the start.
 */
#include "ui/clan/chest/clan_chest_template.h"

#include "ui/clan/chest/clan_chest.h"
#include "ui/clan/info/clan_info_template.h"
#include "ui/toolkit/screen_parts.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Toolkit::Node;
using Toolkit::Label;
using Platform::Color;
using Platform::TextAnchor;
namespace Anchor = Toolkit::Anchor;
using C = ClanChestScreen;
using E = ClanChestProgressEntryUI;

// The screen's numbers, in canvas units of the 1080-wide page (CC: one name per table across the
// folder). Places are from the body's top left (y down is negative).
constexpr struct {
    Color body{0.11f, 0.12f, 0.21f, 1}, text{1, 1, 1, 1}, dim{0.75f, 0.78f, 0.88f, 1};
    Color back{0.45f, 0.3f, 0.3f, 1}, fill{0.95f, 0.7f, 0.2f, 1}, info{0.3f, 0.45f, 0.85f, 1};
    Color collect{0.3f, 0.8f, 0.35f, 1}, inProgress{0.3f, 0.3f, 0.4f, 1}, inProgressButton{0.6f, 0.6f, 0.65f, 1};
    Color list{0.07f, 0.08f, 0.13f, 1}, row{0.17f, 0.19f, 0.31f, 1};
    Color online{0.3f, 0.85f, 0.35f, 1}, offline{0.45f, 0.45f, 0.5f, 1};
    float titleFont = 44, font = 32, smallFont = 28;
    // backAt is measured from the body's top right corner, hence the negative x.
    glm::vec2 titleAt{40, -20}, titleSize{600, 70}, backAt{-20, -20}, backSize{160, 80};
    // infoAt is measured from the top right corner of the chest button, the icon's parent, so the
    // icon moves with the chest.
    glm::vec2 chestAt{40, -110}, chestSize{240, 240}, infoAt{-8, -8}, infoSize{56, 56};
    glm::vec2 levelAt{320, -110}, levelSize{400, 60};
    glm::vec2 sliderAt{320, -180}, sliderSize{700, 64};
    glm::vec2 totalAt{320, -260}, totalSize{700, 50}, countdownAt{320, -310}, countdownSize{700, 50};
    // The header label ends at 380 + 60 = 440, which leaves 10 units above the list at listTop
    // 450. Moving one means checking the other.
    glm::vec2 headerAt{40, -380}, headerSize{1000, 60};
    float listTop = 450, listSide = 20, listBottom = 20;
    float rowHeight = 110, spacing = 6;
    // The row's anchors span its parent, so a width of 0 adds nothing to the parent's width.
    // Members are initialised in order of declaration, so rowHeight has to stay above this line.
    glm::vec2 rowSize{0, rowHeight};   // across the list
    int32_t buffer = 2;
    // The x of the name without and with a rank icon. The icon runs from 84 to 84 + 40 = 124, so a
    // name at 131 clears it by 7 units, while a plain member's name takes the icon's place at 84.
    float memberOffset = 84, nonMemberOffset = 131;
    // The y values centre the parts in a row of 110: 23 + 64 + 23 for the dot, 35 + 40 + 35 for
    // the rank and 33 + 44 + 33 for the texts. They are not derived from rowHeight, so a new
    // height needs new values here.
    glm::vec2 dotAt{10, -23}, dotSize{64, 64}, rankAt{84, -35}, rankSize{40, 40};
    float nameY = -33, nameHeight = 44, nameWidth = 520;
    glm::vec2 shieldsAt{-30, -33}, shieldsSize{260, 44};
} CC;


// Anchored along the parent's top edge with the pivot on top, so a row is placed by its top and
// grows downwards. The dot, its number and the shields take no hits, which lets a press on them
// reach the row's own button.
Node ProgressRow() {
    return Node("MemberRow").Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size(CC.rowSize).Image(CC.row).With<E>()
        .Configure<E>([](E& row) {
            // The component needs both colours and both offsets because a row is filled for
            // different members and has to switch its look then.
            row.onlineColor = CC.online;
            row.offlineColor = CC.offline;
            row.memberRankOffset = CC.memberOffset;
            row.nonmemberRankOffset = CC.nonMemberOffset;
        })
        .Button().OnClick(&E::OnPress)
        .Children(
            Node("Dot").Anchor(Anchor::TopLeft).At(CC.dotAt).Size(CC.dotSize).Image(CC.offline).Hits(false)
                .Bind(&E::indexIcon)
                .Children(Node("Index").Stretch().Text("").FontSize(CC.smallFont).Color(CC.text)
                                        .Align(TextAnchor::MiddleCenter).Hits(false).Bind(&E::indexLabel)),
            ClanRankIconNode("Rank", CC.rankAt, CC.rankSize).Bind(&E::rankIcon),
            Label("Name", Anchor::TopLeft, {CC.memberOffset, CC.nameY}, {CC.nameWidth, CC.nameHeight},
                  CC.font, CC.text, "", TextAnchor::MiddleLeft)
                .Bind(&E::nameLabel),
            Node("Shields").Anchor(Anchor::TopRight).At(CC.shieldsAt).Size(CC.shieldsSize).Text("")
                .FontSize(CC.font).Color(CC.text).Align(TextAnchor::MiddleRight).Hits(false)
                .Bind(&E::shieldLabel));
}

Node MemberList() {
    // The list is given the same height that the row is built with. With the spacing, the rows
    // follow one another every 110 + 6 = 116 units.
    return ClanMemberListNode(Toolkit::PrefabOf(ProgressRow()),
                                        {.rowHeight = CC.rowHeight, .spacing = CC.spacing, .buffer = CC.buffer,
                                         .insets = {CC.listSide, CC.listSide, CC.listTop, CC.listBottom}, .background = CC.list})
               .Bind(&C::list);
}

}  // namespace

// The layout's heights become the top and bottom insets of the body, 170 and 200 by default, so
// the page keeps clear of the menu's header and footer.
Node ClanChestDescription(const ClanChestLayout& l) {
    // The component sits on the root and not on the body, so switching the body off hides the page
    // without switching off the component's own object.
    return Node("ClanChestUI").Stretch().With<C>()
        .Configure<C>([](C& screen) {
            // The chest button and the progress background start in the in-progress colours, and
            // the screen swaps them when the chest can be collected.
            screen.collectColor = CC.collect;
            screen.inProgressColor = CC.inProgress;
            screen.inProgressButtonColor = CC.inProgressButton;
        })
        .Children(
            Node("Body").Stretch({0, 0, l.headerHeight, l.footerHeight}).Image(CC.body).Active(false).Bind(&C::disabler)
                .Children(
                    Label("Title", Anchor::TopLeft, CC.titleAt, CC.titleSize, CC.titleFont, CC.text, "", TextAnchor::MiddleLeft)
                        .Text("Clan chest"),
                    Node("Back").Anchor(Anchor::TopRight).At(CC.backAt).Size(CC.backSize).Image(CC.back)
                        .Button().OnClick(&C::OnClanInfoPress)
                        .Children(Node("Label").Stretch().Text("Back").FontSize(CC.font).Color(CC.text)
                                                .Align(TextAnchor::MiddleCenter).Hits(false)),
                    Node("Chest").Anchor(Anchor::TopLeft).At(CC.chestAt).Size(CC.chestSize)
                        .Image(CC.inProgressButton).Button().OnClick(&C::OnClanBannerPress)
                        .Bind(&C::buttonBackground)
                        .Children(Node("Info").Anchor(Anchor::TopRight).At(CC.infoAt).Size(CC.infoSize)
                                                .Image(CC.info).Hits(false).Bind(&C::infoIcon)),
                    Label("Level", Anchor::TopLeft, CC.levelAt, CC.levelSize, CC.font, CC.text, "", TextAnchor::MiddleLeft)
                        .Bind(&C::currentChestLevel),
                    Node("Progress").Anchor(Anchor::TopLeft).At(CC.sliderAt).Size(CC.sliderSize)
                        .Image(CC.inProgress).Hits(false).Bind(&C::sliderBackground)
                        .Children(Node("Bar").Stretch().Slider(0, 1, 0).Interactable(false)
                                                .Bind(&C::currentShieldSlider)
                                                .Children(Node("Fill").Stretch().Image(CC.fill).Hits(false)
                                                                        .Part(Toolkit::Role::SliderFill)),
                                            Node("Text").Stretch().Text("").FontSize(CC.font).Color(CC.text)
                                                .Align(TextAnchor::MiddleCenter).Hits(false)
                                                .Bind(&C::currentShieldProgress)),
                    Label("Total", Anchor::TopLeft, CC.totalAt, CC.totalSize, CC.smallFont, CC.dim, "", TextAnchor::MiddleLeft)
                        .Bind(&C::totalShieldProgress),
                    Label("Countdown", Anchor::TopLeft, CC.countdownAt, CC.countdownSize,
                          CC.smallFont, CC.text, "", TextAnchor::MiddleLeft)
                        .Bind(&C::countdownLabel),
                    Label("Header", Anchor::TopLeft, CC.headerAt, CC.headerSize, CC.font, CC.text, "", TextAnchor::MiddleLeft)
                        .Bind(&C::headerLabel),
                    MemberList()));
}

}  // namespace Quarrystone::Drovn::Game
