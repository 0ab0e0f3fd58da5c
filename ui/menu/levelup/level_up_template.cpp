/*
 * Builds the node tree of the level-up screen and wires its nodes to members of LevelUpScreen and
 * KingdomBonusUI through member pointers. LevelUpDescription is the root; it calls StatBox for the
 * castle and the towers, StatBox calls StatRow, and StatRow calls Part, with the member pointers
 * handed down so that the same helpers serve four different rows. Sizes, colours and positions
 * come from kLook. Much of the tree starts transparent or inactive, because the show in
 * LevelUpScreen reveals and moves it at run time.
 */
#include "ui/menu/levelup/level_up_template.h"

#include "ui/menu/levelup/level_up_ui.h"
#include "ui/toolkit/popup_handler.h"
#include "ui/toolkit/screen_parts.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Toolkit::Node;
using Toolkit::Label;
using Platform::Color;
using Row = LevelUpScreen::Row;
using TextRef = Platform::Ref<Platform::Text> LevelUpScreen::*;

// Positions and sizes are in the units of the 1080 by 1920 reference given to Scaler below. The
// rows of a box are 130 high with centres 150 apart (30 and -120), which leaves 20 between them,
// so a taller rowSize needs new row positions too.
constexpr struct {
    int order = 70;   // over the header (60)
    Color dim{0.02f, 0.03f, 0.08f, 0.92f}, panel{0.14f, 0.17f, 0.26f, 1}, row{0.2f, 0.24f, 0.36f, 1};
    // The glow's alpha is 0 because the image must stay unseen until BuildHeader tweens that alpha
    // up.
    Color icon{0.95f, 0.75f, 0.2f, 1}, glow{1, 1, 1, 0}, text{1, 1, 1, 1}, rise{0.4f, 1, 0.45f, 1};
    Color kingdomDim{0, 0, 0, 1}, banner{0.55f, 0.4f, 0.25f, 1}, light{1, 0.9f, 0.5f, 0.5f};
    glm::vec2 headerSize{700, 560}, captionSize{600, 110}, iconSize{240, 240};
    float captionFont = 80, numberFont = 120, titleFont = 44, valueFont = 52, boxTitleFont = 48;
    glm::vec2 boxSize{420, 360}, rowSize{380, 130};
    glm::vec2 headerAt{0, 420};
    glm::vec2 boxTitleAt{0, 140}, firstRowAt{0, 30}, secondRowAt{0, -120};
    glm::vec2 bannerAt{0, -260}, bannerSize{760, 360}, bonusAt{0, -110}, bonusSize{700, 90}, captionAt{0, 180};
    glm::vec2 bonusIconAt{50, 0}, bonusIconSize{80, 80};   // from the bonus's left edge
} kLook;

// A faded part (its own opacity) holding one text.
Node Part(const char* name, glm::vec2 at, glm::vec2 size, float font, Color color, std::string_view text,
          Platform::Ref<Platform::CanvasGroup> Row::*member, Row LevelUpScreen::*row) {
    // The opacity group lives inside a Row, so the binding takes two steps: the screen's row, then
    // the group in it. It begins at 0 and AddRow fades it in.
    return Label(name, at, size, font, color, text).Group(0, false, false).Bind(row, member);
}

// The opacity groups are bound inside Row, but the two texts are bound straight to the screen,
// since the counting tween is given a text member of LevelUpScreen. Value is 190 wide around x -60
// and Rise 150 wide around 110, so they meet at 35; a rowSize.x above 380 would make them overlap.
Node StatRow(const char* name, glm::vec2 at, const char* title, Row LevelUpScreen::*row, TextRef value, TextRef rise) {
    const float w = kLook.rowSize.x;
    return Node(name).Anchor(Toolkit::Anchor::Center).At(at).Size(kLook.rowSize).Image(kLook.row).Hits(false)
               .Group(0, false, false).Bind(row, &Row::group).Children(
                             Part("Title", {0, 40}, {w, 50}, kLook.titleFont, kLook.text, title, &Row::title, row),
                             Part("Value", {-60, -25}, {w / 2, 60}, kLook.valueFont, kLook.text, "", &Row::value, row).Bind(value),
                             Part("Rise", {110, -25}, {w / 2 - 40, 60}, kLook.valueFont, kLook.rise, "", &Row::rise, row).Bind(rise));
}

// The box starts opaque, unlike its rows, and gets no position here: LevelUpScreen::ResetParts
// sets its side and starting height.
Node StatBox(const char* name, const char* title, Platform::Ref<Platform::CanvasGroup> LevelUpScreen::*box, Row LevelUpScreen::*hp,
             TextRef hpValue, TextRef hpRise, Row LevelUpScreen::*attack, TextRef attackValue, TextRef attackRise) {
    return Node(name).Anchor(Toolkit::Anchor::Center).Size(kLook.boxSize).Image(kLook.panel).Hits(false).Group(1, false, false)
               .Bind(box).Children(Label("Title", kLook.boxTitleAt, {kLook.boxSize.x, 60}, kLook.boxTitleFont, kLook.text, title),
                                             StatRow("HitPoints", kLook.firstRowAt, "Hit points", hp, hpValue, hpRise),
                                             StatRow("Attack", kLook.secondRowAt, "Attack", attack, attackValue, attackRise));
}

}  // namespace

// Sibling order matters: the dimmer comes after the header and stat boxes but before the light,
// banner and caption, so it darkens the former and leaves the latter bright.
Node LevelUpDescription() {
    using S = LevelUpScreen;
    // The back button and a tap take different routes: OnBackButtonPress closes at any moment,
    // while the panel's click goes to Disable, which ignores it during the show. Images laid over
    // the panel turn hits off so that they don't swallow that tap.
    return Node("").Stretch().Canvas(Platform::RenderMode::ScreenSpaceOverlay, kLook.order).Scaler({1080, 1920}, 1).With<S>()
        .Popup(&S::OnBackButtonPress)
        .Bind(&S::disabler)
        .Children(Node("Panel").Stretch().Image(kLook.dim).Active(false).Button().OnClick(&S::Disable).Bind(&PopupHandler::disabler).Children(
            Node("Header").Anchor(Toolkit::Anchor::Center).At(kLook.headerAt).Size(kLook.headerSize).Bind(&S::playerLevelContainer).Children(
                Label("Caption", {0, 0}, kLook.captionSize, kLook.captionFont, kLook.icon, "Level up!").Bind(&S::levelUpRect),
                Node("Icon").Anchor(Toolkit::Anchor::Center).Size(kLook.iconSize).Image(kLook.icon).Hits(false).Bind(&S::levelUpImageRect),
                Label("Level", {0, 0}, kLook.iconSize, kLook.numberFont, kLook.text).Bind(&S::playerLevelLableRect).Bind(&S::playerLevelLabel),
                Node("Glow").Anchor(Toolkit::Anchor::Center).Size(kLook.iconSize * 1.4f).Image(kLook.glow).Hits(false).Bind(&S::levelUpBrightness)),
            StatBox("CastleStats", "Castle", &S::castleStatsGroup, &S::castleHitPoints, &S::castleHealthLabel,
                    &S::castleHealthDiffLabel, &S::castleAttack, &S::castleAttackLabel, &S::castleAttackDiffLabel),
            StatBox("TowerStats", "Towers", &S::towerStatsGroup, &S::towerHitPoints, &S::towerHealthLabel,
                    &S::towerHealthDiffLabel, &S::towerAttack, &S::towerAttackLabel, &S::towerAttackDiffLabel),
            Node("KingdomDimmer").Stretch().Image(kLook.kingdomDim).Hits(false).Group(0, false, false).Bind(&S::kingdomDimmer),
            Node("NewKingdomLight").Anchor(Toolkit::Anchor::Center).At(kLook.bannerAt).Size(kLook.bannerSize * 1.2f).Image(kLook.light)
                .Hits(false).Group(0, false, false).Bind(&S::newKingdomLight),
            Node("Kingdom").Anchor(Toolkit::Anchor::Center).At(kLook.bannerAt).Size(kLook.bannerSize).Group(0, false, false)
                .Bind(&S::kingdomImageGroup).Children(
                    Node("Banner").Stretch().Image(kLook.banner).Hits(false).Bind(&S::kingdomImage),
                    Label("Name", {0, 120}, {kLook.bannerSize.x, 80}, kLook.captionFont, kLook.text).Bind(&S::kingdomNameText),
                    Node("Bonus").Anchor(Toolkit::Anchor::Center).At(kLook.bonusAt).Size(kLook.bonusSize).With<KingdomBonusUI>()
                        .Bind(&S::kingdomBonusUI).Children(
                            Node("Icon").Anchor(Toolkit::Anchor::Left).At(kLook.bonusIconAt).Size(kLook.bonusIconSize)
                                .Image(kLook.icon).Hits(false)
                                .Bind(&KingdomBonusUI::bonusIcon),
                            Label("Description", {50, 0}, {kLook.bonusSize.x - 120, 80}, kLook.titleFont, kLook.text)
                                .Bind(&KingdomBonusUI::bonusDescription))),
            Label("NewKingdom", kLook.captionAt, {kLook.bannerSize.x, 90}, kLook.captionFont, kLook.icon, "New kingdom!")
                .Group(0, false, false).Bind(&S::newKingdomText)));
}

ScreenTemplate LevelUpScreenTemplate() { return {Toolkit::PrefabOf(LevelUpDescription())}; }

}  // namespace Quarrystone::Drovn::Game
