/*
 * Builds the rune popup as a tree of toolkit nodes and turns it into a prefab. The tree is put
 * together from one helper per area, and its nodes are bound to fields of RuneInfoScreen,
 * RuneInfoTile and RuneInfoListEntryUI, which fill and show them at run time. The row, stat and
 * point prefabs are made first, because the popup's configure step hands them to the screen. Areas
 * that share a place start with one of them hidden, and the screen's refresh picks which is seen.
 * The screen code relies on some node names and parent links.
 */
#include "ui/collection/runes/info/rune_info_templates.h"

#include <string>
#include <utility>

#include "platform/render/particles.h"
#include "ui/collection/cardinfo/cardinfo_templates.h"
#include "ui/collection/runes/info/rune_info_ui.h"
#include "ui/toolkit/screen_parts.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Toolkit::Node;
namespace Anchor = Toolkit::Anchor;
using Platform::Color;
using R = RuneInfoScreen;
using E = RuneInfoListEntryUI;
using T = RuneInfoTile;
using Fit = Platform::ContentSizeFitter::FitMode;

using Toolkit::Label;
using Toolkit::Box;
using Toolkit::RichLabel;
using Toolkit::ColumnItem;

// An effect's placeholder: a particle system the popup tints and plays.
Platform::Prefab RuneInfoEffect(std::string name) {
    return Toolkit::PrefabOf(Node(std::move(name)).Anchor(Anchor::Center).Size({0, 0}).With<Platform::ParticleSystem>());
}

// The marks are bound from left to right because RuneInfoTile reads blipCenters by level, entry 0
// being the first level's mark. A slot lies at the same place as its mark and is bound to nothing,
// so it remains when the mark is switched off.
Node Tile(const RuneInfoLayout& l) {
    Node marks("Marks");
    marks.Anchor(Anchor::Center).At(l.marksAt).Size({l.tileSize.x, l.markSize.y});
    // Centres the row on its parent. With 5 marks spaced 36 apart the first lies at -72 and the
    // others follow at -36, 0, 36 and 72; a single mark lands at 0.
    const float first = -l.markSpacing * static_cast<float>(l.marks - 1) / 2;
    for (int i = 0; i < l.marks; ++i) {
        const glm::vec2 at{first + l.markSpacing * static_cast<float>(i), 0};
        marks.Children(Box("Slot" + std::to_string(i), at, l.markSize, l.markSlot),
                       Box("Mark" + std::to_string(i), at, l.markSize, l.mark).Bind(&T::blipCenters));
    }
    // The tile serves two owners: its parts are bound to RuneInfoTile, while the tile as a whole
    // becomes the screen's runeDisplay, through which Initialize fills it.
    return Box("Tile", l.tileAt, l.tileSize, l.tile).With<T>().Bind(&T::contentParent).Bind(&R::runeDisplay).Children(
        Node("IconRoot").Anchor(Anchor::Center).At(l.iconAt).Size(l.iconSize).Bind(&T::runeIconRoot).Children(
            Node("Icon").Stretch().Image(l.mark).PreserveAspect().Hits(false).Bind(&T::runeIcon)),
        std::move(marks),
        Box("Progress", l.progressAt, l.progressSize, l.bar).Children(
            Node("Fill").Stretch().Image(l.fill).Fill(Platform::Image::FillMethod::Horizontal, 0, 0).Hits(false).Bind(&T::progressBar)));
}

// The three level labels share one place and size. The screen's Initialize sets the small and
// large copies to alpha 0, so that just the plain one is read. The name is also bound to
// textColorables, which is how it gets the rank's colour.
Node Header(const RuneInfoLayout& l) {
    return Node("Header").Stretch().Children(
        Label("Name", l.nameAt, l.nameSize, l.titleFontSize, l.text).Bind(&R::runeNameLabel).Bind(&R::textColorables),
        Label("Level", l.levelAt, l.levelSize, l.fontSize, l.text).Bind(&R::runeLevelLabel),
        Label("LevelSmall", l.levelAt, l.levelSize, l.fontSize, l.text).Bind(&R::upgradeLevelTextSmall),
        Label("LevelLarge", l.levelAt, l.levelSize, l.fontSize, l.text).Bind(&R::upgradeLevelTextLarge),
        RichLabel("Description", l.descriptionAt, l.descriptionSize, l.smallFontSize, l.text, "", Platform::TextAnchor::UpperLeft)
            .Bind(&R::runeDescriptionLabel));
}

// Starts hidden. Initialize switches this button on through the parent of clanSymbol, so
// ClanSymbol has to stay a direct child of it. The two symbols start in opposite states because a
// press flips both, and equal states would show both or neither.
Node Toggle(const RuneInfoLayout& l) {
    return Node("Toggle").Anchor(Anchor::Center).At(l.toggleAt).Size(l.toggleSize).Image(l.toggle).Button()
               .OnClick(&R::OnContributeTogglePress).Active(false).Children(
        Node("ClanSymbol").Stretch().Bind(&R::clanSymbol).Children(
            Box("Border", {-70, 0}, {56, 56}, l.text).Bind(&R::clanBorder),
            Box("Background", {-70, 0}, {48, 48}, l.tile).Bind(&R::clanBackground),
            Box("Icon", {-70, 0}, {36, 36}, l.text).Bind(&R::clanIcon),
            Label("Label", {30, 0}, {140, l.toggleSize.y}, l.smallFontSize, l.text, "Clan")),
        Node("UpgradeSymbol").Stretch().Active(false).Bind(&R::upgradeSymbol).Children(
            Label("Label", {0, 0}, l.toggleSize, l.smallFontSize, l.text, "Levels")));
}

// Both lists fill the same rectangle and use the same row prefab. The level list is a plain column
// that grows downwards from its top edge with its rows, while the contributor list scrolls and
// reuses entries through VirtualListScroller.
Node Lists(const RuneInfoLayout& l, const Platform::Prefab& row) {
    Node levels("Upgrades");
    // RebuildLevelRows clears this column by name and spares UpgradesLabel and Spacer. A renamed
    // heading or spacer would be destroyed at the first refresh.
    levels.Anchor(Anchor::Center).At(l.listAt).Size(l.listSize).Bind(&R::upgradeContainer).Children(
        Node("Entries").Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Column(l.rowSpacing).ControlChildSize(true, true)
            .ExpandChildren(true, false).FitContent(Fit::Unconstrained, Fit::PreferredSize).Bind(&R::upgradeEntriesContainer)
            .Children(Node("UpgradesLabel").Text("Levels").FontSize(l.fontSize).Color(l.accent).Hits(false)
                                    .Preferred(-1, l.listLabelHeight),
                                Node("Spacer").Rect().Preferred(-1, l.spacerHeight)));
    Node contributors("Contributors");
    contributors.Anchor(Anchor::Center).At(l.listAt).Size(l.listSize).Active(false).Bind(&R::contributorContainer).Children(
        Node("List").Stretch().Image(l.clear)
            .ScrollArea(false, true, Platform::ScrollRect::MovementType::Clamped)
            .With<VirtualListScroller>()
            .Configure<VirtualListScroller>([row, l](VirtualListScroller& list) {
                          // The lambda holds copies of the row and the layout, since the caller's
                          // layout may be the temporary made by a default argument. The default
                          // height set here is also what OnContributeTogglePress gives its
                          // entries.
                          list.entryPrefabs = {row};
                          list.defaultEntryHeight = l.rowHeight;
                          list.entrySpacing = l.rowSpacing;
                          list.shownEntriesBuffer = 2;
                          list.forceChildExpand = true;
            })
            .Bind(&VirtualListScroller::scrollRect).Bind(&R::contributorList)
            .On(&Platform::ScrollRect::onValueChanged, &VirtualListScroller::OnScroll)
            .Children(Node("Viewport").Stretch().Pivot({0, 1}).Image(l.clear).Mask().Part(Toolkit::Role::Viewport)
                                    .Children(Node("Content").Anchors({0, 1}, {1, 1}).Pivot({0, 1}).Size({0, 0}).Part(Toolkit::Role::Content))));
    return Node("Lists").Stretch().Children(std::move(levels), std::move(contributors));
}

// A display, not a control: the user cannot drag it. The range 0 to 1 is a starting value that
// ShowSliderFigure replaces with the level's cost. The fill is bound to imageColorables too, so it
// takes the rank's colour.
Node SliderArea(const RuneInfoLayout& l) {
    return Node("Slider").Anchor(Anchor::Center).At(l.sliderAt).Size(l.sliderSize).Active(false).Bind(&R::sliderContainer).Children(
        Node("Bar").Stretch().Image(l.bar).Slider(0, 1, 0).Interactable(false).Bind(&R::slider).Children(
            Node("Fill").Stretch().Image(l.fill).Hits(false).Part(Toolkit::Role::SliderFill).Bind(&R::sliderFill).Bind(&R::imageColorables),
            Node("Glow").Stretch().Image(l.glow).Hits(false).Active(false).Bind(&R::sliderGlow)),
        Label("Label", {0, 0}, l.sliderSize, l.smallFontSize, l.text).Bind(&R::sliderLabel));
}

// Initialize shows at most one of these two buttons: the boost during a cooldown, otherwise the
// upgrade where it applies. The preferred height given here is written again by Initialize from
// the value handed over in the configure step.
Node ActionButtons(const RuneInfoLayout& l) {
    // Two lines to a button. At 380 by 130 a line is 380 by 65, with its centre 32.5 above or
    // below the middle.
    const glm::vec2 half{l.actionSize.x, l.actionSize.y / 2};
    return Node("Buttons").Anchor(Anchor::Center).At(l.buttonsAt).Size(l.buttonsSize).Preferred(-1, l.buttonContainerPreferredHeight)
               .Bind(&R::buttonContainer).Children(
        Node("Upgrade").Anchor(Anchor::Center).At({l.upgradeX, 0}).Size(l.actionSize).Image(l.upgrade).Button()
            .OnClick(&R::OnRuneUpgradePress).Bind(&R::upgradeButton).Children(
                          Label("Label", {0, l.actionSize.y / 4}, half, l.fontSize, l.text).Bind(&R::upgradeLabel),
                          RichLabel("Amount", {0, -l.actionSize.y / 4}, half, l.smallFontSize, l.text).Bind(&R::upgradeAmountLabel)),
        Node("Boost").Anchor(Anchor::Center).At({l.boostX, 0}).Size(l.actionSize).Image(l.boost).Button()
            .OnClick(&R::OnRuneBoostPress).Active(false).Bind(&R::boostCooldownButton).Children(
                          RichLabel("Label", {0, l.actionSize.y / 4}, half, l.smallFontSize, l.text).Bind(&R::boostLabel),
                          RichLabel("Amount", {0, -l.actionSize.y / 4}, half, l.smallFontSize, l.text).Bind(&R::boostAmountLabel)));
}

// Takes the same place as ActionButtons and starts hidden; Initialize shows it for clan runes that
// can still be raised. The place of a button in the row, its index in contributeButtons and
// contributeButtonLabels, and the number passed to OnContributePress have to agree.
Node ContributeButtons(const RuneInfoLayout& l) {
    Node area("Contribute");
    area.Anchor(Anchor::Center).At(l.buttonsAt).Size(l.buttonsSize).Active(false).Bind(&R::contributeButtonContainer);
    // Three buttons for the three amounts in ShowClanContribution. With a step of 300 they stand
    // at -300, 0 and 300.
    for (int i = 0; i < 3; ++i)
        area.Children(Node("Button" + std::to_string(i)).Anchor(Anchor::Center).At({l.contributeStep * static_cast<float>(i - 1), 0})
                          .Size(l.contributeSize).Image(l.contribute).Button().OnClick(&R::OnContributePress, int32_t{i})
                          .Bind(&R::contributeButtons).Children(
                                        RichLabel("Label", {0, 0}, l.contributeSize, l.fontSize, l.text).Bind(&R::contributeButtonLabels)));
    return area;
}

// The stat rows are added to Grid when the info button is pressed. Background and Border ignore
// the layout so that they frame the column instead of taking a place in it. OnInfoPress keeps the
// children named Border, Background and WarriorTitle when it clears old rows, so these names must
// match.
Node StatPopup(const RuneInfoLayout& l) {
    return Node("StatPopup").Stretch().Active(false).Bind(&R::statPopup).Children(
        Box("Pointer", l.pointerAt, l.pointerSize, l.popup).Active(false).Bind(&R::infoPointer),
        Node("Grid").Anchor(Anchor::Center).At(l.statPopupAt).Size(l.statPopupSize).Column(8, {20, 20, 20, 20})
            .ControlChildSize(true, true).ExpandChildren(true, false).Bind(&R::statGrid).Children(
                          Node("Background").Stretch().Image(l.popup).Hits(false).IgnoreLayout(),
                          Node("Border").Stretch({-6, -6, -6, -6}).Image(l.popupBorder).Hits(false).IgnoreLayout().Active(false)
                              .Bind(&R::popupBorder),
                          Node("WarriorTitle").Text("").FontSize(l.fontSize).Color(l.accent).Hits(false).Preferred(-1, l.rowHeight)
                              .Bind(&R::statsTitle)));
}

}  // namespace

// One row serves level and contributor entries. Check and Points overlap at the right edge, since
// RuneInfoListEntryUI shows one or the other.
Toolkit::Node RuneInfoRowDescription(const RuneInfoLayout& l) {
    // With a width of 880 the rank is centred at -390, the text covers -310 to 270 and the points
    // cover 315 to 425, so the three do not touch.
    const float w = l.listSize.x, h = l.rowHeight;
    return ColumnItem("Row", h).Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).With<E>().Children(
        Node("Background").Stretch().Image(l.row).Hits(false).Bind(&E::backgroundImages),
        Label("Rank", {-w / 2 + 50, 0}, {80, h}, l.fontSize, l.text).Bind(&E::rankLabel),
        RichLabel("Content", {-20, 0}, {w - 300, h}, l.smallFontSize, l.text, "", Platform::TextAnchor::MiddleLeft)
            .Bind(&E::contentLabel),
        Box("Check", {w / 2 - 70, 0}, {50, 50}, l.check).Active(false).Bind(&E::checkContainer),
        Box("Points", {w / 2 - 70, 0}, {110, 56}, l.points).Bind(&E::runePointContainer).Children(
            Label("Amount", {0, 0}, {110, 56}, l.smallFontSize, l.text).Bind(&E::runePointAmountLabel)));
}

Toolkit::Node RuneInfoPopupDescription(const RuneInfoLayout& l) {
    const Platform::Prefab row = Toolkit::PrefabOf(RuneInfoRowDescription(l));
    CardInfoLayout stat;
    // The grid pads 20 on the left and right, hence the 40: a popup 700 wide leaves rows of 660.
    stat.rowSize = {l.statPopupSize.x - 40, l.statRowHeight};
    const Platform::Prefab statRow = Toolkit::PrefabOf(InfoStatRowDescription(stat));
    const Platform::Prefab point = Toolkit::PrefabOf(Node("RunePoint").Anchor(Anchor::Center).Size(l.pointSize).Image(l.runePoint).Hits(false));
    // Starts inactive; the screen's Initialize activates it once there is something to show.
    return Node("RuneInfoUI").Stretch().Active(false).With<R>().ClosesOnBack(&R::PlayCloseSequence)
        .Configure<R>([l, row, statRow, point](R& popup) {
            popup.listPrefab = row;
            popup.infoStatUiPrefab = statRow;
            popup.runePointPrefab = point;
            // The order matters, as RebuildLevelRows picks the colour by the rune's rank number.
            popup.darkRowColors.assign(std::begin(l.darkRows), std::end(l.darkRows));
            popup.boostValueColor = l.boostValue;
            popup.contentStartPos = l.contentStartPos;
            popup.buttonContainerPreferredHeight = l.buttonContainerPreferredHeight;
            // Makes one effect for a mark on the tile, in level order, so the count follows the
            // layout's marks.
            for (int level = 0; level < l.marks; ++level) popup.upgradeEffects.push_back(RuneInfoEffect("UpgradeEffect" + std::to_string(level)));
            popup.cooldownBoostEffectPrefab = RuneInfoEffect("BoostEffect");
            popup.blipGlowEffect = RuneInfoEffect("BlipGlow");
        })
        .Children(
            Node("Dimmer").Stretch().Image(l.dim).Button().OnClick(&R::PlayCloseSequence).Bind(&R::dimmer),
            Node("MoveTarget").Anchor(Anchor::Center).Size({0, 0}).Bind(&R::contentMoveTarget),
            Node("Body").Anchor(Anchor::Center).At(l.contentStartPos).Size(l.bodySize).Image(l.body).Bind(&R::contentRect).Children(
                Tile(l), Header(l),
                Node("Info").Anchor(Anchor::Center).At(l.infoAt).Size(l.infoSize).Image(l.accent).Button().OnClick(&R::OnInfoPress)
                    .Active(false).Bind(&R::infoButton).Children(Label("Label", {0, 0}, l.infoSize, l.fontSize, l.text, "i")),
                Node("Close").Anchor(Anchor::Center).At(l.closeAt).Size(l.closeSize).Image(l.close).Button()
                    .OnClick(&R::PlayCloseSequence).Children(Label("Label", {0, 0}, l.closeSize, l.fontSize, l.text, "X")),
                Toggle(l), Lists(l, row), SliderArea(l), ActionButtons(l), ContributeButtons(l),
                Node("Select").Anchor(Anchor::Center).At(l.selectAt).Size(l.selectSize).Image(l.select).Button()
                    .OnClick(&R::OnSelectionPress).Active(false).Bind(&R::selectTab).Bind(&R::selectButtonImage).Children(
                                  Label("Label", {0, 0}, l.selectSize, l.fontSize, l.text).Bind(&R::useLabel)),
                Node("PointTarget").Anchor(Anchor::Center).At(l.tileAt).Size(l.pointTargetSize).Bind(&R::runePointTarget)),
            StatPopup(l));
}

Platform::Prefab RuneInfoPopupTemplate(const RuneInfoLayout& layout) { return Toolkit::PrefabOf(RuneInfoPopupDescription(layout)); }

}  // namespace Quarrystone::Drovn::Game
