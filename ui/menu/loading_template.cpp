/*
 * Builds the loading screen's prefab as one tree of nodes, with positions, sizes and colours taken
 * mostly from the layout passed in. Each part is bound to a member of the screen component, which
 * is how the running screen reaches its texts, images and buttons. The two player banners come
 * from one builder that is told through member pointers whose fields to fill. Parts that belong to
 * a later moment, such as the opponent, the buttons and the gates, start inactive, and the buttons
 * call the screen's own methods.
 */
#include "ui/menu/loading_template.h"

#include <string>
#include <utility>

#include "ui/menu/loading_ui.h"
#include "ui/menu/menu_template_parts.h"
#include "ui/menu/rune_tile.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Toolkit::Node;
namespace Anchor = Toolkit::Anchor;
using Platform::Color;
using S = LoadingScreen;
using MenuParts::Box;
using MenuParts::Label;

// One player's banner; the members it fills are the local player's or the opponent's.
struct BannerFields {
    // Member pointers name a field without needing a screen object, so the tables can be written
    // before any screen exists and one builder can serve both players.
    Platform::Ref<Platform::Text> S::*name;
    Platform::Ref<Platform::Text> S::*clan;
    Platform::Ref<Platform::Text> S::*vp;
    Platform::Ref<Platform::Text> S::*level;
    Platform::Ref<Platform::Image> S::*levelIcon;   // null: none
    Platform::Ref<Platform::Image> S::*clanBackground;
    Platform::Ref<Platform::Image> S::*clanBorder;
    Platform::Ref<Platform::Image> S::*clanIcon;
    Platform::Ref<Platform::Image> S::*flag;
    Platform::Ref<RuneProgressEntryUI> S::*rune;
};

// The tile of the rune a player brings: its icon, its name to the left, its level marks below.
Node RuneTileNode(glm::vec2 at, const LoadingLayout& l) {
    // `step` is the distance from one mark's centre to the next, gap included.
    const float size = l.runeTileSize, mark = l.runeMarkSize, step = l.runeMarkSize + l.runeMarkGap;
    Node marks("Levels");
    // Y grows upwards. The row's centre sits a full mark below the icon's bottom edge, which
    // leaves half a mark free between them: with a tile of 100 and marks of 20, the centre is at
    // -70 and the marks span -60 to -80.
    const glm::vec2 underIcon{0, -size / 2 - mark};
    marks.Anchor(Anchor::Center).At(underIcon).Size({step * static_cast<float>(l.runeMarks), mark});
    // Centres the row whatever the number of marks: three sit at -step, 0 and +step, four at -1.5,
    // -0.5, 0.5 and 1.5 steps. The division by 2.0f keeps the half step that an even count needs.
    // All marks bind to the same member, added from the lowest level up.
    for (int i = 0; i < l.runeMarks; ++i)
        marks.Children(Box("Level" + std::to_string(i + 1), {(static_cast<float>(i) - (l.runeMarks - 1) / 2.0f) * step, 0},
                           {mark, mark}, l.fill)
                           .Bind(&RuneTile::levelMarks));
    // The name lies outside the tile's own square: its box ends 10 left of the icon's edge and the
    // text is right-aligned, so short names stay next to the icon. With a tile of 100 and a name
    // width of 200, the box is centred at -160 and spans -260 to -60. The tile starts hidden.
    return Node("Rune").Anchor(Anchor::Center).At(at).Size({size, size}).With<RuneTile>().Active(false).Children(
        Node("Icon").Stretch().Image(l.fill).PreserveAspect().Hits(false).Bind(&RuneTile::runeIcon),
        Label("Name", {-size / 2 - l.runeNameWidth / 2 - 10, 0}, {l.runeNameWidth, size}, l.runeFontSize, l.text, "",
              Platform::TextAnchor::MiddleRight)
            .Bind(&RuneTile::runeName),
        std::move(marks));
}

// Offsets are from the banner's centre. The name sits at the upper quarter, the clan name in the
// middle, the level and victory points at the lower quarter. The name boxes are w - 300 wide
// around x = 60, so they begin 210 from the left edge, clear of the clan emblem's centre at 90,
// and end 90 from the right edge whatever the width.
Node Banner(std::string name, glm::vec2 at, Color color, const BannerFields& f, const LoadingLayout& l) {
    const float w = l.bannerWidth, h = l.bannerHeight;
    // Built apart from the tree because its binding is conditional. The level number is placed
    // later at the same spot and size, in the background colour, so that it reads on top of this
    // box.
    Node level = Box("LevelIcon", {-w / 2 + 230, -h / 4}, {70, 70}, l.fill);
    // Without a member the box is still created and shown; the screen just gets no reference to
    // it.
    if (f.levelIcon) level.Bind(f.levelIcon);
    return Node(std::move(name))
               .Anchor(Anchor::Center)
               .At(at)
               .Size({w, h})
               .Image(color)
               .Hits(false)
               .Children(Node("Clan").Anchor(Anchor::Center).At({-w / 2 + 90, 0}).Size(l.clanSize).Children(
                                       Box("Background", {0, 0}, l.clanSize, l.bar).Bind(f.clanBackground),
                                       Box("Border", {0, 0}, l.clanSize, l.text).Bind(f.clanBorder),
                                       Box("Icon", {0, 0}, l.clanIconSize, l.text).Bind(f.clanIcon)),
                                   Label("Name", {60, h / 4}, {w - 300, 80}, l.nameFontSize, l.text).Bind(f.name),
                                   Label("ClanName", {60, 0}, {w - 300, 60}, l.smallFontSize, l.text).Bind(f.clan),
                                   std::move(level),
                                   Label("Level", {-w / 2 + 230, -h / 4}, {70, 70}, l.smallFontSize, l.background).Bind(f.level),
                                   Label("VictoryPoints", {60, -h / 4}, {300, 60}, l.smallFontSize, l.text).Bind(f.vp),
                                   Box("Flag", {w / 2 - 80, h / 4}, {90, 60}, l.text).Bind(f.flag),
                                   RuneTileNode({w / 2 - 80, -h / 4}, l).Bind(f.rune));
}

}  // namespace

// The layout is a by-value copy that ends with this call, so whatever a screen needs later must be
// copied into the prefab.
Platform::Prefab LoadingScreenTemplate(LoadingLayout l) {
    // The entries are matched by position. Most members share the types Text or Image, so two
    // swapped entries would still compile and fill the wrong fields; keep the order of
    // BannerFields.
    const BannerFields mine{&S::myName,      &S::myClan,         &S::myVPText,   &S::myLevelText, nullptr,
                            &S::myClanBackground, &S::myClanBorder, &S::myClanIcon, &S::myFlag, &S::myRune};
    const BannerFields theirs{&S::opponentName,           &S::opponentClan,      &S::opponentVPText,
                              &S::opponentLevelText,      &S::opponentLevelIcon, &S::opponentClanBackground,
                              &S::opponentClanBorder,     &S::opponentClanIcon,  &S::opponentFlag,
                              &S::opponentRune};
    // Must be complete before the return expression, which moves it into the tree. Both strips
    // bind to the same member, the first one first.
    Node strips("Energy");
    strips.Anchor(Anchor::Center).At(l.stripsAt).Size(l.stripsSize);
    for (int j = 0; j < 2; ++j)
        strips.Children(Node("Strip" + std::to_string(j))
                            .Anchors({0, 0.5f}, {1, 0.5f})
                            .Size(l.stripSize)
                            .RawImage("", l.strip)
                            .Hits(false)
                            .Bind(&S::loadingEnergy));
    // Copied out so that the configure lambda holds two small values and not a reference to the
    // layout.
    const glm::vec2 range = l.loadingFillRange;
    const int tips = l.tipsAndTricksCount;
    // The cancel button takes the opponent banner's position and the bot button is placed relative
    // to it, so these parts share one area and all start inactive. "VS" hangs under the local
    // banner: its centre is 110 below the banner's bottom edge and it is 140 high, which leaves 40
    // between them. Each gate has its anchor and pivot on its own side of the screen, so a change
    // of width grows it inwards from that edge.
    return Toolkit::PrefabOf(
        Node("")
            .Stretch()
            .Canvas(Platform::RenderMode::ScreenSpaceOverlay, l.sortingOrder)
            .Scaler({1080, 1920}, 1)
            .With<LoadingScreen>()
            .Configure<LoadingScreen>([range, tips](LoadingScreen& screen) {
                screen.loadingFillRange = range;
                screen.tipsAndTricksCount = tips;
                // Rises from 0.8 to 1.2 and returns to 0.8 at 2, so the curve ends on its starting
                // value and can be repeated without a jump.
                screen.animateCurve = Platform::AnimationCurve({{0, 0.8f}, {1, 1.2f}, {2, 0.8f}});
            })
            .Bind(&LoadingUI::canvas)
            .Children(Node("Background").Stretch().Image(l.background),
                      std::move(strips),
                      Banner("MyBanner", l.myBannerAt, l.banner, mine, l),
                      Label("Versus", {0, l.myBannerAt.y - l.bannerHeight / 2 - 110}, {300, 140}, l.vsFontSize, l.text, "VS")
                          .Active(false)
                          .Bind(&S::vsText),
                      Banner("OpponentBanner", l.opponentBannerAt, l.opponent, theirs, l).Active(false).Bind(&S::opponentInfoObjects),
                      Label("Status", {0, l.barAt.y + 110}, {l.barSize.x, 80}, l.statusFontSize, l.text).Bind(&S::connectionStatusValueText),
                      Node("Bar").Anchor(Anchor::Center).At(l.barAt).Size(l.barSize).Image(l.bar).Hits(false).Children(
                          Node("Fill").Stretch().Image(l.fill).Fill(Platform::Image::FillMethod::Horizontal, 0, 0).Hits(false)
                              .Bind(&S::loadingFill),
                          Label("Percent", {0, 0}, l.barSize, l.percentFontSize, l.text).Bind(&S::loadingText)),
                      Label("Tip", {0, l.tipY}, {l.barSize.x, 120}, l.smallFontSize, l.text).Bind(&S::tipsAndTricks),
                      Label("Reconnecting", {0, l.barAt.y + 200}, {l.barSize.x, 80}, l.statusFontSize, l.fill, "Reconnecting")
                          .Active(false)
                          .Bind(&S::reconnectingMsg),
                      Node("Cancel").Anchor(Anchor::Center).At(l.opponentBannerAt).Size(l.matchButtonSize).Image(l.cancel).Button()
                          .OnClick(&S::CancelMatchmaking)
                          .Active(false)
                          .Bind(&S::cancelMatchButton)
                          .Children(Label("Text", {0, 0}, l.matchButtonSize, l.statusFontSize, l.text, "Cancel")),
                      Node("BattleABot").Anchor(Anchor::Center).At(l.opponentBannerAt + l.botButtonOffset).Size(l.matchButtonSize).Image(l.bar)
                          .Button()
                          .OnClick(&S::BattleABotButtonClick)
                          .Active(false)
                          .Bind(&S::battleABotButton),
                      Node("Gates").Stretch().Active(false).Bind(&S::gates).Children(
                          Node("Left").Anchors({0, 0}, {0, 1}).Pivot({0, 0.5f}).Size({l.gateWidth, 0}).Image(l.gate).Bind(&S::leftGate),
                          Node("Right").Anchors({1, 0}, {1, 1}).Pivot({1, 0.5f}).Size({l.gateWidth, 0}).Image(l.gate)
                              .Bind(&S::rightGate))));
}

}  // namespace Quarrystone::Drovn::Game
