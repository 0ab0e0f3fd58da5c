/*
 * Builds the tree of nodes from which the player profile popup is made, and holds no behaviour of
 * its own. Small builders each return one block, PlayerProfileDescription() nests them into one
 * tree, and PlayerProfileScreenTemplate() wraps that tree as a prefab. Member pointers tie the
 * tree to its code: Bind() names the field of PlayerProfileScreen or ProfileCardUI that a node
 * fills, and OnClick() the method that a press runs. Sizes, places and colours come largely from
 * the shared constant N. Several nodes start inactive, since whether they show depends on the
 * profile and on the viewer.
 */
#include "ui/menu/profile/profile_template.h"

#include <string>
#include <utility>

#include "ui/menu/menu_template_parts.h"
#include "ui/menu/profile/profile_screen.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Toolkit::Node;
using Toolkit::Role;
namespace Anchor = Toolkit::Anchor;
using Platform::Color;
using MenuParts::Box;
using MenuParts::Label;
using Screen = PlayerProfileScreen;
using TextRef = Platform::Ref<Platform::Text> PlayerProfileScreen::*;

// Measures are in units of the 1080 by 1920 reference screen, counted from the parent's centre for
// nodes anchored there, with y growing upwards. The close button at {440, 860}, 100 across, thus
// ends at 490 and 910, inside a page whose edges lie at 500 and 920.
constexpr struct {
    int order = 72;   // over the pages, the header and the options popup
    glm::vec2 reference{1080, 1920};
    Color dim{0, 0, 0, 1}, page{0.12f, 0.14f, 0.2f, 1}, box{0.2f, 0.22f, 0.3f, 1}, button{0.25f, 0.32f, 0.5f, 1};
    Color close{0.7f, 0.25f, 0.25f, 1}, clan{0.35f, 0.25f, 0.45f, 1}, tile{0.3f, 0.3f, 0.36f, 1}, text{1, 1, 1, 1};
    Color caption{0.7f, 0.75f, 0.85f, 1}, check{0.4f, 0.9f, 0.45f, 1}, art{1, 1, 1, 1}, clear{1, 1, 1, 0};
    glm::vec2 bodySize{1000, 1840};
    float titleFont = 56, font = 38, smallFont = 30;
    glm::vec2 closeAt{440, 860}, closeSize{100, 100};
    glm::vec2 nameAt{-100, 800}, nameSize{600, 80}, hashAt{-100, 730}, hashSize{600, 50};
    glm::vec2 levelAt{-420, 780}, levelSize{100, 100};
    glm::vec2 tierIconAt{330, 790}, tierIconSize{100, 100}, tierAt{330, 710}, vpAt{330, 650}, sideSize{300, 50};
    glm::vec2 clanAt{-420, 650}, clanSize{80, 80}, clanNameAt{-100, 650}, clanNameSize{500, 60};
    glm::vec2 prestigeAt{330, 590}, prestigeIconSize{50, 50}, prestigeLabelAt{80, 0};
    float castleX = -250, towerX = 250, unitY = 380;
    glm::vec2 unitSize{460, 300};
    float unitTitleY = 120, healthY = 60, damageY = 0, speedY = -60, rangeY = -120;
    glm::vec2 unitLineSize{440, 50};
    // From here down the blocks are stacked by hand with small gaps: the results cover 225 to 135,
    // kingdom and weekly 130 to 10, the last login 5 to -45, the history -50 to -110, the clan row
    // -125 to -195, and the troops start at -205. Making one taller means moving its neighbours.
    glm::vec2 resultsAt{0, 180}, resultsSize{960, 90};
    float resultStep = 190;
    glm::vec2 kingdomAt{-250, 70}, kingdomSize{420, 120}, weeklyAt{250, 70}, weeklySize{420, 120};
    glm::vec2 bannerAt{-130, 0}, bannerSize{160, 120}, kingdomNameAt{85, 0}, kingdomNameSize{250, 120};
    glm::vec2 lastOnlineAt{0, -20}, lastOnlineSize{900, 50};
    glm::vec2 historyAt{0, -80}, historySize{900, 60};
    float historyStep = 300;
    glm::vec2 clanRowAt{0, -160}, actionSize{170, 70};
    float actionStep = 185;
    int clanActions = 5;   // kick, promote, demote, message and the immunity toggle, side by side
    glm::vec2 tileSize{150, 190}, raritySize{40, 40};
    // Tiles are 150 by 190, so the step of 170 leaves 20 between columns and the row step of 200
    // leaves 10 between rows. The second spell row ends at -795, just above the copy and invite
    // buttons, whose top edge is at -815.
    float tileStep = 170, troopY = -300, spellY = -500, spellRowStep = 200;
    glm::vec2 copyAt{-220, -860}, inviteAt{220, -860}, wideButton{380, 90};
    glm::vec2 copyBoxSize{700, 300}, deckButtonSize{180, 120};
    float deckButtonStep = 210;
} N;

// A label without text of its own: the screen writes it through the bound member. The TextRef type
// lets the compiler refuse a member that is not a text of the screen.
Node Line(std::string name, glm::vec2 at, glm::vec2 size, TextRef member, float font = N.smallFont) {
    return Label(std::move(name), at, size, font, N.text).Bind(member);
}

// Callers chain further calls on the returned node, such as a new Size for Close and Invite. That
// resizes the button alone; the label inside keeps actionSize.
Node Action(std::string name, glm::vec2 at, std::string_view label, void (Screen::*click)()) {
    Node node(std::move(name));
    node.Anchor(Anchor::Center).At(at).Size(N.actionSize).Image(N.button).Button().OnClick(click).Children(
        Label("Label", {0, 0}, N.actionSize, N.smallFont, N.text, label));
    return node;
}

// The four members share one type, so the compiler cannot catch a swapped pair. Keep the order
// health, damage, speed, range at the call.
Node UnitBlock(const char* name, float x, std::string_view title, TextRef health, TextRef damage, TextRef speed, TextRef range) {
    return Node(name).Anchor(Anchor::Center).At({x, N.unitY}).Size(N.unitSize).Image(N.box).Hits(false).Children(
        Label("Title", {0, N.unitTitleY}, N.unitLineSize, N.font, N.caption, title),
        Line("Health", {0, N.healthY}, N.unitLineSize, health), Line("Damage", {0, N.damageY}, N.unitLineSize, damage),
        Line("Speed", {0, N.speedY}, N.unitLineSize, speed), Line("Range", {0, N.rangeY}, N.unitLineSize, range));
}

// The tile's own image has zero alpha, so it is unseen but takes the tap; the art and its overlays
// let hits through. The visible parts hang under Content because the deck copy's animation moves
// contentRoot while the tile keeps its place. Each tile joins the vector named by list, so the
// order in which tiles are made is their index there.
Node Tile(std::string name, glm::vec2 at, std::vector<Platform::Ref<ProfileCardUI>> Screen::*list) {
    return Node(std::move(name)).Anchor(Anchor::Center).At(at).Size(N.tileSize).Image(N.clear).Button()
               .With<ProfileCardUI>().OnClick(&ProfileCardUI::OnClick).Bind(list).Children(
                             Node("Content").Anchor(Anchor::Center).Size(N.tileSize).Group().Bind(&ProfileCardUI::contentRoot)
                                 .Bind(&ProfileCardUI::group).Children(
                                     Node("Art").Stretch().Image(N.art).Hits(false).Bind(&ProfileCardUI::cardImage),
                                     Node("Border").Stretch().Image(N.clear).Hits(false).Bind(&ProfileCardUI::border),
                                     Node("Ulmog").Stretch().Image(N.clear).Hits(false).Bind(&ProfileCardUI::ulmogDecoration),
                                     Node("Rarity").Anchor(Anchor::Bottom).Size(N.raritySize).Image(N.clear).Hits(false)
                                         .Bind(&ProfileCardUI::raritySprite)));
}

Node Deck() {
    Node deck("Deck");
    deck.Stretch();
    for (int i = 0; i < 4; ++i)
        deck.Children(Tile("Troop" + std::to_string(i), {(static_cast<float>(i) - 1.5f) * N.tileStep, N.troopY}, &Screen::warriorCards));
    // Two rows of four, with i / 4 as an integer division. Spell5 gets column 1 and row 1, which
    // gives x = -85 and y = -500 - 200 = -700.
    for (int i = 0; i < 8; ++i)
        deck.Children(Tile("Spell" + std::to_string(i),
                           {(static_cast<float>(i % 4) - 1.5f) * N.tileStep, N.spellY - static_cast<float>(i / 4) * N.spellRowStep},
                           &Screen::spellCards));
    return deck;
}

// The clan emblem is three boxes in one place, from back to front background, border and an icon
// at 0.7 of the size, 56 units. Prestige starts inactive and is switched on through
// prestigeDisplay once the best tier is high enough.
Node Identity() {
    return Node("Identity").Stretch().Children(
        Line("Name", N.nameAt, N.nameSize, &Screen::playerName, N.titleFont),
        Line("Hash", N.hashAt, N.hashSize, &Screen::playerHash),
        Box("Level", N.levelAt, N.levelSize, N.box).Children(Line("Text", {0, 0}, N.levelSize, &Screen::playerLevel, N.font)),
        Box("TierIcon", N.tierIconAt, N.tierIconSize, N.art).Bind(&Screen::tierImage),
        Line("Tier", N.tierAt, N.sideSize, &Screen::playerTierLabel),
        Line("VictoryPoints", N.vpAt, N.sideSize, &Screen::vpText),
        Node("Clan").Anchor(Anchor::Center).At(N.clanAt).Size(N.clanSize).Children(
            Box("Background", {0, 0}, N.clanSize, N.clan).Bind(&Screen::clanBackground),
            Box("Border", {0, 0}, N.clanSize, N.art).Bind(&Screen::clanBorder),
            Box("Icon", {0, 0}, N.clanSize * 0.7f, N.art).Bind(&Screen::clanIcon)),
        Line("ClanName", N.clanNameAt, N.clanNameSize, &Screen::clanName, N.font),
        Node("Prestige").Active(false).Anchor(Anchor::Center).At(N.prestigeAt).Size(N.sideSize).Bind(&Screen::prestigeDisplay)
            .Children(Box("Icon", {-N.sideSize.x / 2, 0}, N.prestigeIconSize, N.art).Bind(&Screen::prestigeIcon),
                                Line("Label", N.prestigeLabelAt, N.sideSize, &Screen::prestigeTierLabel)));
}

Node Results() {
    // Index 2 is the middle of five cells, so x runs from -380 to 380. With cells 180 wide the row
    // takes 940 of the box's 960; a sixth cell would need a new middle and a smaller step.
    const auto at = [](int i) { return glm::vec2{(static_cast<float>(i) - 2) * N.resultStep, 0}; };
    const glm::vec2 cell{N.resultStep - 10, N.resultsSize.y};
    return Node("Results").Anchor(Anchor::Center).At(N.resultsAt).Size(N.resultsSize).Image(N.box).Hits(false).Children(
        Line("Wins", at(0), cell, &Screen::Wins), Line("Draws", at(1), cell, &Screen::Draws), Line("Losses", at(2), cell, &Screen::Losses),
        Line("CardsFound", at(3), cell, &Screen::CardsFound), Line("HighVP", at(4), cell, &Screen::highVP));
}

// The weekly box is cut into three lines of 40 units, placed at 40, 0 and -40. In the kingdom
// block the banner ends at x = -50 and the name begins at -40, which keeps them apart. Best and
// Last in the season history have containers of their own, so one can be hidden while the row
// stays.
Node Activity() {
    const glm::vec2 line{N.weeklySize.x, N.weeklySize.y / 3};
    return Node("Activity").Stretch().Children(
        // The banner beside its name: the banner's art carries writing of its own.
        Node("Kingdom").Anchor(Anchor::Center).At(N.kingdomAt).Size(N.kingdomSize).Children(
            Box("Banner", N.bannerAt, N.bannerSize, N.art).Bind(&Screen::kingdomImage),
            Line("Name", N.kingdomNameAt, N.kingdomNameSize, &Screen::kingdomText, N.font)),
        Node("Weekly").Anchor(Anchor::Center).At(N.weeklyAt).Size(N.weeklySize).Image(N.box).Hits(false).Children(
            Line("Wins", {0, line.y}, line, &Screen::weeklyWins), Line("Donations", {0, 0}, line, &Screen::weeklyDonations),
            Line("AllDonations", {0, -line.y}, line, &Screen::donations)),
        Line("LastOnline", N.lastOnlineAt, N.lastOnlineSize, &Screen::lastOnlineText),
        Node("SeasonHistory").Active(false).Anchor(Anchor::Center).At(N.historyAt).Size(N.historySize)
            .Bind(&Screen::seasonHistoryDisplay).Children(
                          Node("Best").Anchor(Anchor::Center).At({-N.historyStep, 0}).Size({N.historyStep, N.historySize.y})
                              .Bind(&Screen::bestSeasonDisplay)
                              .Children(Line("Text", {0, 0}, {N.historyStep, N.historySize.y}, &Screen::bestSeasonText)),
                          Node("Last").Anchor(Anchor::Center).Size({N.historyStep, N.historySize.y})
                              .Bind(&Screen::lastSeasonDisplay)
                              .Children(Line("Text", {0, 0}, {N.historyStep, N.historySize.y}, &Screen::lastSeasonText)),
                          Line("PrestigePoints", {N.historyStep, 0}, {N.historyStep, N.historySize.y}, &Screen::prestigeText)));
}

// Kick, Promote and Demote need two switches to be seen, their own and that of ClanButtons around
// them. Message and the immunity toggle sit outside that group and can show without it.
// ClanButtons stretches over the whole row, so the offsets from at() mean the same place in both
// parents.
Node ClanRow() {
    const auto at = [](int i) { return glm::vec2{(static_cast<float>(i) - 2) * N.actionStep, 0}; };
    // Five steps of 185 make the row 925 wide. The 2 in at() is the middle index for five slots,
    // so it has to change together with clanActions.
    const glm::vec2 size{static_cast<float>(N.clanActions) * N.actionStep, N.actionSize.y};
    return Node("ClanRow").Anchor(Anchor::Center).At(N.clanRowAt).Size(size).Children(
        Node("ClanButtons").Stretch().Active(false).Bind(&Screen::clanButtons).Children(
            Action("Kick", at(0), "Kick", &Screen::OnKickPress).Active(false).Bind(&Screen::kickButton),
            Action("Promote", at(1), "Promote", &Screen::OnPromotePress).Active(false).Bind(&Screen::promoteButton),
            Action("Demote", at(2), "Demote", &Screen::OnDemotePress).Active(false).Bind(&Screen::demoteButton)),
        Action("DirectMessage", at(3), "Message", &Screen::OnDirectMessagePress).Active(false)
            .Bind(&Screen::directMessageButton),
        Node("Autokick").Active(false).Anchor(Anchor::Center).At(at(4)).Size(N.actionSize).Bind(&Screen::autokickContainer)
            .Children(Node("Toggle").Anchor(Anchor::Left).Size({N.actionSize.y, N.actionSize.y}).Image(N.box).Toggle()
                                    .OnValueChanged(&Screen::OnAutokickToggleChange).Bind(&Screen::autokickToggle)
                                    .Children(Node("Check").Stretch({10, 10, 10, 10}).Image(N.check).Hits(false).Part(Role::CheckMark)),
                                Label("Label", {N.actionSize.y / 2, 0}, {N.actionSize.x - N.actionSize.y, N.actionSize.y},
                                      N.smallFont, N.text, "Immune")));
}

// The button passes the zero-based i while its name and label count from one: a press on Deck2
// calls OnDeckCopyPress with 1.
Node DeckCopyChoice() {
    Node box("Box");
    box.Anchor(Anchor::Center).Size(N.copyBoxSize).Image(N.page).Bind(&Screen::deckCopyBox);
    for (int i = 0; i < 3; ++i)
        box.Children(Node("Deck" + std::to_string(i + 1)).Anchor(Anchor::Center)
                         .At({(static_cast<float>(i) - 1) * N.deckButtonStep, 0}).Size(N.deckButtonSize).Image(N.button)
                         .Button().OnClick(&Screen::OnDeckCopyPress, i)
                         .Children(Label("Label", {0, 0}, N.deckButtonSize, N.font, N.text, std::to_string(i + 1))));
    // The half-dark layer is itself a full-size button, so a tap beside the box closes the choice,
    // and the back action runs the same handler. The box is moved in last, after its three buttons
    // have been added.
    return Node("DeckCopyPopup").Stretch().Active(false).Image(Color{0, 0, 0, 0.5f}).Button()
               .OnClick(&Screen::OnBackgroundPress).ClosesOnBack(&Screen::OnBackgroundPress).Bind(&Screen::DeckCopyPopup).Children(std::move(box));
}

}  // namespace

// Later siblings lie over earlier ones, so the opaque background comes first and the deck choice
// last, above the page. Showing and hiding works on Panel, while the root stays with its canvas
// and the screen component. Close is a sibling of Scroll and not part of Body, so it keeps its
// corner when the content scrolls.
Node PlayerProfileDescription() {
    return Node("").Stretch().Canvas(Platform::RenderMode::ScreenSpaceOverlay, N.order).Scaler(N.reference, 1)
        .With<PlayerProfileScreen>().Popup(&PlayerProfileScreen::Hide).Bind(&PlayerProfileScreen::disabler).Children(
            Node("Panel").Stretch().Bind(&PopupHandler::disabler).Children(
                Node("Background").Stretch().Image(N.dim).Bind(&Screen::backgroundFade),
                Node("Foreground").Anchor(Anchor::Center).Size(N.bodySize).Image(N.page).Bind(&Screen::foregroundContainer).Children(
                    Node("Scroll").Stretch().ScrollArea(false, true, Platform::ScrollRect::MovementType::Clamped)
                        .Bind(&Screen::scroll).Children(
                            Node("Body").Stretch().Part(Role::Content).Children(
                                Identity(),
                                UnitBlock("Castle", N.castleX, "Castle", &Screen::castleHealth, &Screen::castleDamage,
                                     &Screen::castleAttackSpeed, &Screen::castleRange),
                                UnitBlock("Tower", N.towerX, "Towers", &Screen::towerHealth, &Screen::towerDamage,
                                     &Screen::towerAttackSpeed, &Screen::towerRange),
                                Results(), Activity(), ClanRow(), Deck(),
                                Node("CopyDeck").Anchor(Anchor::Center).At(N.copyAt).Size(N.wideButton).Image(N.button)
                                    .Button().OnClick(&Screen::EnableCopySelection).Bind(&Screen::copyDeckButton)
                                    .Children(Box("Icon", {-N.wideButton.x / 2 + 50, 0}, {60, 60}, N.art)
                                                            .Bind(&Screen::copyDeckIcon),
                                                        Label("Label", {30, 0}, N.wideButton, N.smallFont, N.text, "Copy deck")),
                                Action("Invite", N.inviteAt, "Invite", &Screen::OnInvitePress).Size(N.wideButton)
                                    .Active(false).Bind(&Screen::inviteButton))),
                    Action("Close", N.closeAt, "X", &Screen::Hide).Size(N.closeSize)),
                DeckCopyChoice()));
}

// The prefab becomes the template's make, which is what gets instantiated, by the menu from its
// kit or directly by a test.
ScreenTemplate PlayerProfileScreenTemplate() { return {Toolkit::PrefabOf(PlayerProfileDescription())}; }

}  // namespace Quarrystone::Drovn::Game
