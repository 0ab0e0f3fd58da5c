/*
 * Describes the rune tile and the whole rune selection screen as trees of nodes and turns them
 * into prefabs. RuneScreenLayout supplies the sizes, places and colours; Bind connects the built
 * parts to fields of the screen, the tile or a popup handler, and OnClick connects buttons to
 * their methods. RuneSelectionDescription assembles the columns, locks and popups from the
 * helpers, and hands the tile over as a prefab in progressPrefab. Parts that exist per rank or per
 * requirement are bound by index, so the tables here must keep the order of those indices.
 */
#include "ui/collection/runes/rune_templates.h"

#include <string>
#include <utility>

#include "ui/collection/runes/info/rune_info_templates.h"
#include "ui/collection/runes/rune_progress_entry.h"
#include "ui/collection/runes/rune_selection_screen.h"
#include "ui/toolkit/popup_handler.h"
#include "ui/toolkit/screen_parts.h"
#include "ui/toolkit/tween_behaviours.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Toolkit::Node;
namespace Anchor = Toolkit::Anchor;
using Platform::Color;
using T = RuneProgressEntry;
using S = RuneSelectionScreen;

// Indexed by rank value, with the clan at 0, and not by place on the screen. Column uses one index
// for this table, kColumnSlot and kRankImages, so all three must keep the same order.
constexpr const char* kColumnNames[S::Ranks] = {"Clan", "RankOne", "RankTwo", "RankThree"};
// The columns' places from the left: rank one, two, three, then the clan's.
constexpr int kColumnSlot[S::Ranks] = {3, 0, 1, 2};
// In the order of the RuneUnlockType values, as is kRowTexts: RequirementRow casts the same index
// to that enum to choose the parts of the row.
constexpr const char* kRowNames[S::Requirements] = {"ReachTier", "SpendRunePoints", "DonateCards",
                                                    "UnlockRuneRank", "ReachRuneLevel", "JoinClan"};
// The column images live in four separate vectors, not in an array, so this table of member
// pointers lets Column choose the right one by rank.
constexpr std::vector<Platform::Ref<Platform::Image>> S::*kRankImages[S::Ranks] = {&S::clanRankImages, &S::rankOneImages,
                                                                                 &S::rankTwoImages, &S::rankThreeImages};
// The fixed descriptive texts of the requirement rows.
constexpr const char* kRowTexts[S::Requirements] = {"Reach", "Spend rune points", "Donate cards", "", "", "Join a clan"};

using Toolkit::Label;
using Toolkit::Box;

// The caption is a child stretched over the button's image. The caller adds the click handler, the
// binding and the initial visibility to the returned node.
Node RunesButton(std::string name, glm::vec2 anchor, glm::vec2 at, glm::vec2 size, Color color, std::string_view caption,
                 float fontSize, Color text) {
    return Node(std::move(name)).Anchor(anchor).At(at).Size(size).Image(color).Button().Children(
        Label("Label", caption, fontSize, text).Stretch());
}

// The outer node sits at the centre of the tile and the dot hangs blipRadius above it, so turning
// the outer node carries the dot around the rune: a quarter turn moves it from the top to the
// side. Each call binds one entry to blips and one to blipCenters; keep the two together. The
// inner centre starts hidden.
Node Blip(int i, const RuneScreenLayout& l) {
    return Node("Blip" + std::to_string(i)).Anchor(Anchor::Center).Size(l.point).Bind(&T::blips).Children(
        Box("Dot", Anchor::Center, {0, l.blipRadius}, l.blipSize, l.blip).Children(
            Box("Center", Anchor::Center, {0, 0}, l.blipSize * 0.6f, l.blipCenter).Active(false).Bind(&T::blipCenters)));
}

// The rank index serves twice: as the array index for the bindings and as the argument the info,
// award and collect buttons pass to their handlers. A mismatch would make a button act on another
// column's rank.
Node Column(size_t r, const RuneScreenLayout& l) {
    const int rank = static_cast<int>(r);
    // Subtracting 1.5 centres the four slots on the parent. With a step of 200, slots 0 to 3 lie
    // at -300, -100, 100 and 300, so rank one is leftmost and the clan, in slot 3, rightmost.
    const float x = (static_cast<float>(kColumnSlot[r]) - 1.5f) * l.columnStep;
    const float h = l.columnHeight;
    Node column(kColumnNames[r]);
    // Some parts share a place and must not be shown together: the collect button and the
    // "Collected" label, which both start hidden, and the award image and the chest, of which the
    // chest starts hidden. The popup's height offset adds half the award, half the popup and 10:
    // with heights of 200 and 100 that is 160, so the popup's lower edge clears the award's top by
    // 10. The popup takes no hits, so it does not block what lies under it.
    column.Anchor(Anchor::Top).At({x, 0}).Size({l.columnWidth, h}).Children(
        Box("Back", Anchor::Center, {0, 0}, {l.columnWidth, h}, l.columnBack).Bind(kRankImages[r]),
        Label("Title", "", l.fontSize, l.text).Anchor(Anchor::Top).Size({l.columnWidth, l.columnTitleHeight}).Bind(&S::rankLabels, r),
        Node("Runes").Anchor(Anchor::Top).At(l.runesAt).Size({l.columnWidth, l.runesHeight})
            .Column(l.runeSpacing).ChildAlign(Platform::TextAnchor::UpperCenter).ControlChildSize(false, false).ExpandChildren(false, false)
            .Bind(&S::runeContainers, r),
        RunesButton("Info", Anchor::TopRight, l.infoAt, l.infoSize, l.info, "?", l.fontSize, l.text)
            .OnClick(&S::OnRankInfoPress, rank).Bind(&S::runeInfoButtons, r),
        Node("Target").Anchor(Anchor::Center).At(l.unlockTargetAt).Size(l.point).Bind(&S::rankUnlockTargets, r),
        Node("Award").Anchor(Anchor::Bottom).At(l.awardAt).Size(l.awardSize).Image(l.frame).Button()
            .OnClick(&S::OnRankAwardPress, rank)
            .With<UIScaler>()
            .Configure<UIScaler>([l](UIScaler& s) {
                // The lambda holds its own copy of the layout, so these values do not depend on
                // the caller's layout still existing when the scaler is configured.
                s.scriptEnabled = true;
                s.scaleSize = l.awardPulse;
                s.scaleTime = l.awardPulseSeconds;
                s.scaleDelay = 0;
            })
            .Bind(&S::rankAwardContainer, r).Bind(&S::rankAwardScalers, r)
            .Children(Box("Glow", Anchor::Center, {0, 0}, l.awardSize + glm::vec2(16), l.glow).Active(false).Bind(&S::rankAwardGlowImage, r),
                      Node("Frame").Anchor(Anchor::Center).At(l.awardArtAt).Size(l.awardArtSize).Children(
                          Node("Holder").Stretch().Children(
                              Node("Image").Stretch().Image(l.icon).PreserveAspect().Hits(false).Bind(&S::rankAwardImage, r))),
                      Node("ChestFrame").Anchor(Anchor::Center).At(l.awardArtAt).Size(l.awardArtSize).Active(false).Children(
                          Node("Chest").Stretch().With<ChestUI>().Bind(&S::chestAwards, r)),
                      Box("Icon", Anchor::TopLeft, {30, -30}, l.awardIconSize, l.text).Bind(&S::rankAwardIcon, r),
                      Label("Amount", "", l.smallFontSize, l.text).Anchor(Anchor::TopRight).At(l.amountAt).Size(l.amountSize)
                          .Bind(&S::rankRewardAmount, r),
                      Label("Name", "", l.smallFontSize, l.text).Anchor(Anchor::Bottom).At(l.awardNameAt).Size(l.awardNameSize)
                          .Bind(&S::rankRewardNameLabel, r),
                      RunesButton("Collect", Anchor::Bottom, l.collectAt, l.collectSize, l.collect, "Collect", l.smallFontSize, l.text)
                          .OnClick(&S::OnRankAwardCollectPress, rank).Active(false).Bind(&S::collectButton, r),
                      Label("Collected", "Collected", l.smallFontSize, l.accent).Anchor(Anchor::Bottom).At(l.collectAt)
                          .Size(l.collectSize).Active(false).Bind(&S::collectedLabel, r)),
        Node("AwardPopupParent").Anchor(Anchor::Bottom).At(l.awardAt + glm::vec2(0, l.awardSize.y / 2 + l.popupSize.y / 2 + 10))
            .Size(l.popupSize).Children(
                Node("AwardPopup").Stretch().Image(l.popup).Hits(false).Active(false).Bind(&S::rankAwardPopup, r).Children(
                    Label("Text", "Complete every rune of the rank to earn this award", l.smallFontSize, l.text).Stretch({12, 12, 12, 12}))));
    // Only the clan column, rank 0, gets this label. Its colour has zero opacity, so its text is
    // never seen. It is a child of the column and not of "Runes", so it takes no part in the
    // stacking of the tiles.
    if (r == 0) column.Children(Label("Spacer", "", l.smallFontSize, Color{1, 1, 1, 0}).Anchor(Anchor::Top)
                                    .At({0, -l.columnTitleHeight}).Size({l.columnWidth, l.spacerHeight}).Bind(&S::clanRuneSpacerLabel));
    return column;
}

// Builds one hidden row: the box and the fixed text on the left, then whatever the requirement
// type needs on the right. The index must be below Requirements, as it reads the tables and
// selects the bound array entries.
Node RequirementRow(size_t i, const RuneScreenLayout& l) {
    Node row(kRowNames[i]);
    // The text's centre is set so that its left edge falls at box width plus gap. With a box 60
    // wide, a gap of 30 and a text width of 400, the box spans 10 to 70 and the text starts at 90,
    // leaving 20 between them.
    row.Rect().Preferred(l.rowSize.x, l.rowSize.y).Active(false).Bind(&S::runeUnlockRequirement, i).Children(
        Box("Box", Anchor::Left, {l.boxSize.x / 2 + 10, 0}, l.boxSize, l.text).Bind(&S::runeRequirementBox, i),
        Label("Text", kRowTexts[i], l.fontSize, l.text, Platform::TextAnchor::MiddleLeft).Anchor(Anchor::Left)
            .At({l.boxSize.x + l.requirementGap + l.requirementWidth / 2, 0}).Size({l.requirementWidth, l.rowSize.y}));
    // A lambda, so that only the rows that show progress create the label. Entries 1, 2 and 4 of
    // runeUnlockLabel are bound this way; this template leaves 0, 3 and 5 unbound, so code that
    // walks the array must allow for that.
    const auto progress = [&] {
        return Label("Progress", "", l.fontSize, l.accent).Anchor(Anchor::Right).At(l.progressAt)
                   .Size({l.progressWidth, l.rowSize.y}).Bind(&S::runeUnlockLabel, i);
    };
    // There is no default case, so a compiler that checks enum switches can point out a newly
    // added requirement type.
    switch (static_cast<S::RuneUnlockType>(i)) {
        case S::RuneUnlockType::ReachTier:
            row.Children(Box("TierIcon", Anchor::Right, {-260, 0}, l.tierIconSize, l.text).Bind(&S::runeRequirementTier),
                         Label("Tier", "", l.fontSize, l.accent).Anchor(Anchor::Right).At(l.tierLabelAt)
                             .Size({l.tierLabelWidth, l.rowSize.y}).Bind(&S::runeRequirementTierLabel));
            break;
        case S::RuneUnlockType::SpendRunePoints:
        case S::RuneUnlockType::DonateCards: row.Children(progress()); break;
        case S::RuneUnlockType::UnlockRuneRank:
            row.Children(Label("Rank", "", l.fontSize, l.accent).Anchor(Anchor::Right).At(l.rankLabelAt)
                             .Size({l.rankLabelWidth, l.rowSize.y}).Bind(&S::unlockRankText));
            break;
        case S::RuneUnlockType::ReachRuneLevel:
            // This row has two labels on its right side, the levels text and the progress;
            // levelsLabelAt and progressAt have to keep them apart.
            row.Children(Label("Levels", "", l.smallFontSize, l.text).Anchor(Anchor::Right).At(l.levelsLabelAt)
                             .Size({l.levelsLabelWidth, l.rowSize.y}).Bind(&S::unlockRuneLevelsText),
                         progress());
            break;
        case S::RuneUnlockType::JoinClan: break;
    }
    return row;
}

Node RankInfo(const RuneScreenLayout& l) {
    Node rows("Rows");
    // The 6 stands for S::Requirements and must change with it. The height allows one spacing per
    // row: with rows of 80 and a spacing of 10 it is 540, slightly more than the 530 that six rows
    // and five gaps fill.
    rows.Anchor(Anchor::Top).At(l.rowsAt).Size({l.rowSize.x, 6 * (l.rowSize.y + l.rowSpacing)})
        .Column(l.rowSpacing).ChildAlign(Platform::TextAnchor::UpperCenter).ControlChildSize(false, false).ExpandChildren(false, false);
    for (size_t i = 0; i < S::Requirements; ++i) rows.Children(RequirementRow(i, l));
    // The back key and the Close button both lead to OnCloseRankInfoPress, so there is one way to
    // close. The dimmer precedes the window, so it draws beneath it, and it starts fully
    // transparent.
    return Node("RankInfo").Stretch().Active(false).ClosesOnBack(&S::OnCloseRankInfoPress).Bind(&S::rankInfoPopup).Children(
        Node("Dimmer").Stretch().Image(Color{0, 0, 0, 0}).Bind(&S::rankUnlockDimmer),
        Node("Window").Anchor(Anchor::Center).Size(l.rankInfoSize).Image(l.rankInfoPanel).Bind(&S::rankUnlockRect).Children(
            Label("Title", "", l.titleFontSize, l.text).Anchor(Anchor::Top).At(l.rankTitleAt).Size({l.rankInfoSize.x - 40, 90})
                .Bind(&S::runeInfoTitle),
            std::move(rows),
            RunesButton("Close", Anchor::Bottom, {0, 80}, {300, 100}, l.close, "Close", l.fontSize, l.text)
                .OnClick(&S::OnCloseRankInfoPress)));
}

// The popup handler sits on the outer node and its disabler is the inner HelpPanel, so hiding the
// panel leaves the handler's own node active. This handler is separate from the screen's, whose
// disabler is "Panel"; HelpPanel has to stay inside "Help" so that the binding reaches the right
// one.
Node Help(const RuneScreenLayout& l) {
    return Node("Help").Stretch().Popup(&S::OnCloseHelpPress).Bind(&S::helpDisabler).Children(
        Node("HelpPanel").Stretch().Image(l.dim).Active(false).Bind(&PopupHandler::disabler).Children(
            Node("Window").Anchor(Anchor::Center).Size(l.helpSize).Image(l.panel).Children(
                Label("Text",
                                     "Choose the rune you bring into battle. Runes rise with the rune points you spend; "
                                     "clan runes with your clan's.",
                                     l.fontSize, l.text)
                    .Anchor(Anchor::Center).At(l.helpTextAt).Size({l.helpSize.x - 80, 400}),
                RunesButton("Close", Anchor::Bottom, {0, 90}, {300, 100}, l.close, "Close", l.fontSize, l.text)
                    .OnClick(&S::OnCloseHelpPress))));
}

Node RuneInfoPopup(Platform::Prefab popup) {
    // An empty prefab means the standard rune info popup, so a caller passes one only to replace
    // it.
    if (!popup) popup = RuneInfoPopupTemplate();
    return Node("RuneInfoUI").Stretch().Template(std::move(popup)).Bind(&RuneSelectionUI::runeInfoPopup);
}

}  // namespace

// The bar is a sibling of "Content", not a child, so moving or scaling contentParent leaves it in
// place. The frame, the icon and the mana box are all bound to visuals; a new part that should be
// treated like them needs the same binding.
Node RuneTileDescription(const RuneScreenLayout& l) {
    Node blips("Blips");
    blips.Anchor(Anchor::Center).Size(l.point);
    for (int i = 0; i < l.blips; ++i) blips.Children(Blip(i, l));
    // The description is anchored to the tile's bottom and shifted down by this full tile height,
    // so it lies below the tile and not over it. It starts hidden.
    const float h = l.tileSize.y;
    // The clear image gives the button a surface as large as the whole tile. The slider is not
    // interactable because it only displays progress. With a tile width of 200 and an inset of 10
    // the bar is 180 wide, and raising it by half its height rests it on the tile's bottom edge.
    return Node("Rune").Rect().Size(l.tileSize).Image(Color{0, 0, 0, 0}).Button().Group(1).With<T>()
        .Configure<T>([](T& t) { t.selectedSound = "RuneSelected"; })
        .OnClick(&T::OnRuneProgressPress)
        .Bind(&T::mainCanvasGroup)
        .Children(
            Node("Bar").Anchor(Anchor::Bottom).At({0, l.barHeight / 2}).Size({l.tileSize.x - 2 * l.barInset, l.barHeight}).Image(l.bar)
                .Hits(false).Slider(0, 1, 0).Interactable(false).Active(false).Bind(&T::progressBar).Children(
                    Node("Fill").Stretch().Image(l.fill).Hits(false).Part(Toolkit::Role::SliderFill)),
            Node("Content").Anchor(Anchor::Center).At(l.tileRaise).Size(l.tileSize).Bind(&RuneProgressEntryUI::contentParent).Children(
                Box("Glow", Anchor::Center, {0, 10}, l.tileSize + glm::vec2(10), l.selected).Active(false).Bind(&T::runeSelectedGlow),
                Box("Frame", Anchor::Center, {0, 10}, l.iconSize + glm::vec2(40), l.tileFrame).Bind(&T::rankColorImages).Bind(&T::visuals),
                std::move(blips),
                Node("IconRoot").Anchor(Anchor::Center).At(l.tileRaise).Size(l.iconSize).Children(
                    Node("Icon").Stretch().Image(l.icon).PreserveAspect().Hits(false).Bind(&T::runeIcon).Bind(&T::visuals)),
                Box("SelectedEffect", Anchor::Center, {0, 10}, l.iconSize + glm::vec2(60), l.effect).Active(false).Bind(&T::runeSelectedEffect),
                Box("CompleteEffect", Anchor::Center, {0, 10}, l.iconSize + glm::vec2(60), l.effect).Active(false)
                    .Bind(&T::cooldownCompleteEffect),
                Label("TimeLeft", "", l.tileFontSize, l.text).Anchor(Anchor::Center).At(l.tileRaise).Size({l.tileSize.x, 40})
                    .Active(false).Bind(&T::timeLeftLabel),
                Box("Mana", Anchor::TopLeft, {l.manaSize.x / 2 + 6, -l.manaSize.y / 2 - 6}, l.manaSize, l.mana)
                    .Bind(&T::visuals)
                    .Children(Label("Cost", "", l.tileFontSize, l.text).Stretch().Bind(&T::manaCostLabel)),
                Label("Name", "", l.tileFontSize, l.text).Anchor(Anchor::Bottom).At(l.tileNameAt).Size({l.tileSize.x, 36})
                    .Bind(&T::nameLabel),
                Label("Description", "", l.tileFontSize, l.text).Anchor(Anchor::Bottom).At({0, -h}).Size({l.tileSize.x, l.descriptionHeight})
                    .Active(false).Bind(&T::descriptionLabel),
                Node("Buttons").Anchor(Anchor::Bottom).At(l.origin).Size({l.tileSize.x, 0}).Bind(&T::buttonContainer)));
}

// The initial state matches menu mode: the close button is visible while the battle and return
// buttons are hidden, so battle mode has to switch all three. Later siblings draw over earlier
// ones, so the rank info, rune info and help popups follow the content, and the fader comes last
// to cover everything.
Node RuneSelectionDescription(const RuneScreenLayout& l, Platform::Prefab runeInfoPopup) {
    // Built once, ahead of the tree, so that the Configure step below can store it in the screen
    // as the prefab of every tile.
    const Platform::Prefab tile = Toolkit::PrefabOf(RuneTileDescription(l));
    Node columns("Columns");
    columns.Anchor(Anchor::Top).At(l.columnsAt).Size({l.contentSize.x, l.columnHeight});
    // Columns are added in rank order, clan first; where they appear comes from kColumnSlot alone.
    for (size_t r = 0; r < S::Ranks; ++r) columns.Children(Column(r, l));
    Node locks("Locks");
    // The locks get a layer of their own, added to the content after the columns, so a lock can be
    // drawn over any column. The effect goes in first and therefore lies behind the lock icons.
    locks.Stretch().Children(Node("UnlockEffect").Anchor(Anchor::Center).Size(l.lockSize * 2.0f).Image(Color{1, 1, 1, 0.6f}).Hits(false)
                                 .Active(false).Bind(&S::rankUnlockEffect));
    // Uses the same index as rankUnlockTargets, so lock r belongs to the target inside the column
    // of rank r.
    for (size_t r = 0; r < S::Ranks; ++r)
        locks.Children(Box("Lock" + std::to_string(r), Anchor::Center, {0, 0}, l.lockSize, l.lock).Active(false).Bind(&S::rankUnlockIcons, r));
    return std::move(
        Node("")
            .Stretch()
            .Canvas(Platform::RenderMode::ScreenSpaceOverlay, l.sortingOrder)
            .Scaler(l.reference, 1)
            // Built under the menu's canvas, it sorts by its own order.
            .Configure<Platform::Canvas>([](Platform::Canvas& c) { c.overrideSorting = true; })
            .With<S>()
            .Configure<S>([tile](S& s) {
                // The lambda keeps its own copy of the prefab handle, as the local variable is
                // gone once this function returns. The sprites and sounds are given by name here;
                // renaming an asset means changing it here too.
                s.progressPrefab = tile;
                s.checkSprite = "icons/checkIcon";
                s.xSprite = "icons/xIcon";
                s.rankLockSprite = "icons/rankLock";
                s.rankUnlockSprite = "icons/rankUnlock";
                s.unlockRankCheckSound = "RuneRankCheck";
                s.unlockRankSound = "RuneRankUnlock";
            })
            .Popup(&S::OnBackPress)
            .Bind(&RuneSelectionUI::popupHandler)
            .Children(Node("Panel").Stretch().Image(l.dim).Bind(&PopupHandler::disabler).Children(
                Node("Content").Anchor(Anchor::Center).Size(l.contentSize).Image(l.panel).Group(1)
                    .Bind(&RuneSelectionUI::contentRoot).Bind(&S::mainCanvasGroup)
                    .Children(Label("Title", "", l.titleFontSize, l.text).Anchor(Anchor::Top).At(l.titleAt).Size(l.seasonTitleSize)
                                  .Bind(&S::seasonTitleLabel),
                              Node("Countdown").Anchor(Anchor::Top).At(l.countdownAt).Size(l.countdownSize).RichText("").FontSize(l.fontSize)
                                  .Color(l.text).Hits(false).Bind(&S::seasonCountdownLabel),
                              Label("Points", "0", l.fontSize, l.accent).Anchor(Anchor::Top).At(l.pointsAt).Size(l.pointsSize)
                                  .Bind(&S::runePointsLabel),
                              Node("PurchasedOps").Anchor(Anchor::Top).At(l.purchasedAt).Size(l.purchasedSize).RichText("")
                                  .FontSize(l.smallFontSize).Color(l.text).Hits(false).Active(false).Bind(&S::purchasedOpsLabel),
                              RunesButton("Help", Anchor::Top, l.helpAt, l.cornerButton, l.info, "?", l.fontSize, l.text)
                                  .OnClick(&S::OnHelpPress),
                              RunesButton("Close", Anchor::Top, l.closeAt, l.cornerButton, l.close, "X", l.fontSize, l.text)
                                  .OnClick(&S::HideWithFadeOut).Bind(&S::closeButton),
                              std::move(columns),
                              Node("Battle").Anchor(Anchor::Bottom).At(l.battleAt).Size(l.battleSize).Image(l.battle).Button()
                                  .OnClick(&S::HideWithCallback).Active(false)
                                  .Bind(&S::battleButton).Bind(&S::battleButtonComponent)
                                  .Children(Box("Icon", Anchor::Left, {90, 0}, {100, 100}, l.battleIcon)
                                                          .Bind(&RuneSelectionUI::battleButtonIcon),
                                                      Label("Label", "Battle", l.titleFontSize, l.text).Anchor(Anchor::Center)
                                                          .At(l.battleLabelAt).Size(l.battleLabelSize)),
                              RunesButton("Return", Anchor::Bottom, l.returnAt, l.returnSize, l.ret, "Back", l.fontSize, l.text)
                                  .OnClick(&S::HideWithLoadingExit).Active(false).Bind(&S::returnButton),
                              std::move(locks)),
                RankInfo(l), RuneInfoPopup(std::move(runeInfoPopup)), Help(l),
                Node("Fader").Stretch().Image(Color{0, 0, 0, 0}).Active(false).Bind(&S::faderImage))));
}

// The layout is read while the description is built, so it need not outlive this call. An empty
// runeInfoPopup selects the standard popup.
ScreenTemplate RuneSelectionScreenTemplate(const RuneScreenLayout& layout, Platform::Prefab runeInfoPopup) {
    return {Toolkit::PrefabOf(RuneSelectionDescription(layout, std::move(runeInfoPopup)))};
}

}  // namespace Quarrystone::Drovn::Game
