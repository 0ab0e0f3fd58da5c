/*
 * Builds the challenges page as trees of toolkit nodes: the page, a list entry, the info popup,
 * the joined challenge's track and one slot of its bar. Each description adds its component to the
 * root and binds nodes below it to that component's members, so the component can fill them in
 * later. The trees end up as prefabs nested in one another: the track's component holds the
 * divider's, and the page's component holds the track's, the entry's and the popup's. Sizes,
 * places and colours come from one table, C, whose numbers depend on their neighbours. Later
 * children draw over earlier ones, so the order of nodes matters.
 */
#include "ui/menu/challenges/challenges_template.h"

#include <string>
#include <utility>

#include "ui/menu/challenges/challenge_progress_ui.h"
#include "ui/menu/challenges/challenges_ui.h"
#include "ui/menu/menu_template_parts.h"
#include "ui/toolkit/chest_ui.h"
#include "ui/toolkit/popup_handler.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Toolkit::Node;
namespace Anchor = Toolkit::Anchor;
using Platform::Color;
using MenuParts::Box;
using MenuParts::Label;
using MenuParts::OneShotEffect;
using Fit = Platform::ContentSizeFitter::FitMode;
using E = ChallengeEntryUI;
using P = ChallengeInfoPopupUI;

// The page's numbers, on the menu's 1080 × 1920 page; the header covers its top, the footer its
// bottom.
constexpr struct {
    // The footer's bar: the menu's page width over its height.
    float footerAspectRatio = 1080.0f / 200.0f;
    Color locked{0.16f, 0.12f, 0.14f, 1};
    glm::vec2 lockedTextSize{900, 240};
    float lockedFont = 48;
    Color text{1, 1, 1, 1}, darkText{0.1f, 0.08f, 0.06f, 1};
    // The last two values keep 120 + 220 = 340 units of the page's height free for the header and
    // the footer, which leaves 1580 of 1920 for the two lists.
    Platform::Padding selection{0, 0, 120, 220};
    glm::vec2 foregroundSize{0, 1920};   // as wide as the page; fitted above the footer once the page is drawn
    // Width 0 goes with anchors that stretch across the parent: the size is then what is added to
    // the parent's width, so 0 means exactly as wide. The other sizes here with a zero width work
    // the same way.
    glm::vec2 specialSize{0, 600};
    float sectionGap = 20;
    Color section{0.1f, 0.08f, 0.1f, 0.55f};
    // The list starts 70 units down because the title is 70 high; change the two together or the
    // first entry slides under the title or leaves a gap.
    glm::vec2 sectionTitleSize{0, 70}, listAt{0, -70};   // a section's list under its title
    float sectionTitleFont = 40;
    float listSpacing = 16;
    Platform::Padding listPadding{0, 0, 10, 10};

    // An entry.
    glm::vec2 entrySize{960, 240};
    // The entry is 240 high, so its content runs from -120 to 120 about the centre and the strip
    // takes 60 to 120. What sits below has to stay under 60.
    glm::vec2 stripSize{0, 60};   // across the entry's top
    float titleFont = 38;
    glm::vec2 bannerAt{-60, 0}, bannerSize{120, 44};
    // Centred at -30 and 170 high, the icon spans -115 to 55: 5 units clear of the strip above and
    // of the entry's lower edge.
    glm::vec2 iconAt{-375, -30}, iconSize{170, 170};
    glm::vec2 prizeAt{-30, -10}, prizeSize{440, 60};
    glm::vec2 goldIconAt{-190, 0}, cardIconAt{30, 0}, smallIcon{44, 44};
    glm::vec2 goldLabelAt{-100, 0}, cardLabelAt{120, 0}, prizeLabelSize{130, 56};
    float prizeFont = 32;
    glm::vec2 timeAt{-30, -80}, timeSize{440, 44};
    float timeFont = 28;
    // Spans 230 to 460 across, inside the entry's half width of 480 and clear of the prize box,
    // which ends at -30 + 220 = 190.
    glm::vec2 feeAt{345, -30}, feeSize{230, 160};
    glm::vec2 freeAt{0, 55}, freeSize{200, 40};
    Color freeRibbon{0.95f, 0.75f, 0.15f, 1};
    glm::vec2 gemAt{0, 10}, gemSize{56, 56};
    Color gem{0.3f, 0.95f, 0.45f, 1}, gold{1.0f, 0.8f, 0.15f, 1}, card{0.5f, 0.7f, 0.95f, 1};
    glm::vec2 feeLabelAt{0, -45}, feeLabelSize{220, 56};
    float feeFont = 34;
    glm::vec2 winsAt{0, 35}, winsSize{220, 60};
    float winsFont = 40;
    glm::vec2 lossesAt{0, -40}, lossSlot{56, 56}, lossBox{40, 40};
    float lossSpacing = 12;
    // The row built in FeeOrObjective has a width written out for three slots, so this count and
    // that width change together.
    int lossSlots = 3;
    Color slot{0.25f, 0.25f, 0.28f, 1}, loss{0.9f, 0.2f, 0.15f, 1};

    // The info popup.
    Color fade{0, 0, 0, 0.55f};
    glm::vec2 contentSize{960, 1400};
    Color content{0.93f, 0.9f, 0.84f, 1};
    // The content's half size is 480 by 700; the button reaches 425 + 45 = 470 and 645 + 45 = 690,
    // which leaves a margin of 10 at both edges of the corner.
    glm::vec2 closeAt{425, 645}, closeSize{90, 90};
    Color close{0.75f, 0.2f, 0.15f, 1};
    // 760 wide about the centre, the title ends at 380, just where the close button begins (425 -
    // 45). A wider title would run under the button.
    glm::vec2 infoTitleAt{0, 620}, infoTitleSize{760, 80};
    float infoTitleFont = 48;
    glm::vec2 subtitleAt{0, 545}, subtitleSize{880, 56};
    float subtitleFont = 32;
    glm::vec2 descriptionAt{0, 440}, descriptionSize{880, 140};
    float descriptionFont = 28;
    // The two rules lie at either side of the spacer: the left one ends at -240 + 190 = -50, the
    // spacer covers -20 to 20, and the right one starts at 50.
    glm::vec2 cotdAt{-240, 320}, spacerAt{0, 320}, runeAt{240, 320}, ruleSize{380, 70}, spacerSize{40, 70};
    glm::vec2 ruleIconAt{-150, 0}, ruleIconSize{50, 50}, ruleLabelAt{40, 0}, ruleLabelSize{280, 60};
    float ruleFont = 28;
    Color allowed{0.3f, 0.75f, 0.35f, 1}, notAllowed{0.55f, 0.55f, 0.55f, 1};
    float prizeRowWidth = 880, prizeRowHeight = 70;
    glm::vec2 guaranteedAt{0, 200}, topAt{0, 110};
    glm::vec2 rowCoinsAt{-220, 0}, rowCardsAt{0, 0}, rowAtWinsAt{260, 0}, rowCell{200, 60};
    float rowFont = 32;
    Color row{0.85f, 0.8f, 0.72f, 1};
    // Four slots of 200 and three gaps of 20 take 860 of the 900 units, so a fifth slot would not
    // fit at this size.
    glm::vec2 rewardsAt{0, -90}, rewardsSize{900, 220};
    int rewardSlots = 4;
    glm::vec2 rewardSlot{200, 210};
    float rewardSlotSpacing = 20;
    Color rewardSlotColor{0.8f, 0.74f, 0.65f, 1};
    glm::vec2 rewardIconAt{0, 25}, rewardIconSize{100, 100}, rewardAmountAt{0, -50}, rewardAtWinsAt{0, 80}, rewardLabel{190, 44};
    float rewardFont = 28;
    // From -465 to -235 in height, this panel lies between the reward slots, which end at -90 -
    // 110 = -200, and the join button, whose top is at -585 + 70 = -515.
    glm::vec2 topRewardAt{0, -350}, topRewardSize{620, 230};
    Color topReward{0.82f, 0.7f, 0.5f, 1};
    glm::vec2 topIconAt{-180, 0}, topIconSize{150, 150}, chestSize{128, 128};
    glm::vec2 topLabelAt{60, -30}, winsRewardAt{60, 50}, topLabelSize{300, 60};
    float topFont = 34;
    glm::vec2 joinAt{0, -585}, joinSize{440, 140};
    Color join{0.2f, 0.65f, 0.3f, 1};
    glm::vec2 joinLabelAt{0, 25}, joinLabelSize{400, 60};
    float joinFont = 44;
    glm::vec2 joinGemsAt{0, -35}, joinGemsSize{240, 56}, joinGemAt{-60, 0}, joinGemSize{44, 44}, joinFeeAt{30, 0}, joinFeeSize{150, 52};
    float joinFeeFont = 34;

    // The track.
    glm::vec2 bannerAtTrack{0, 700}, bannerSizeTrack{1000, 160};
    Color banner{0.35f, 0.22f, 0.32f, 1};
    glm::vec2 trackIconAt{-420, 0}, trackIconSize{130, 130};
    glm::vec2 countdownAt{0, 590}, countdownSize{800, 50};
    float countdownFont = 30;
    // As wide as the info panel below it. The win slots share these 960 units equally, so the more
    // wins a challenge has, the narrower each slot.
    glm::vec2 barAt{0, 450}, barSize{960, 90};
    Color barBack{0.15f, 0.1f, 0.14f, 1}, barFill{0.95f, 0.7f, 0.2f, 1};
    // Twelve slots in the 960-unit bar come to 80 units each, the width given here. The divider
    // and its line are as high as the bar, 90.
    glm::vec2 dividerSize{80, 90}, lineSize{4, 90};
    Color line{0.1f, 0.05f, 0.08f, 1};
    glm::vec2 markerSize{70, 70};
    Color glow{1, 0.95f, 0.5f, 0.6f};
    // A marker's popup, above the bar: narrow enough that the last slot's, 24 units inwards, stays
    // on the page.
    glm::vec2 popupAt{0, 180}, popupSize{160, 230};
    Color popup{0.93f, 0.9f, 0.84f, 1};
    glm::vec2 popupArtAt{0, 35}, popupArtSize{140, 130}, popupIconAt{0, 12}, popupIconSize{90, 90};
    glm::vec2 popupAmountAt{0, -48}, popupAmountSize{140, 34};
    glm::vec2 popupChestSize{100, 100}, popupChestAmountAt{40, -45}, popupChestAmountSize{70, 34};
    // In a body reaching down to -115, the name covers -75 to -35 and the collect line -108 to
    // -76. They are one unit apart, so a taller name needs the collect line moved down.
    glm::vec2 popupNameAt{0, -55}, popupNameSize{150, 40}, popupCollectAt{0, -92}, popupCollectSize{150, 32};
    float popupFont = 26, popupNameFont = 24, popupCollectFont = 22;
    Color collect{0.2f, 0.55f, 0.25f, 1};
    // Spans 0 to 360 in height: the wins fill the part above 55 %, from 198 up, and the losses the
    // lower half, up to 180, with 18 units between them.
    glm::vec2 infoAtTrack{0, 180}, infoSizeTrack{960, 360};
    Color info{0.28f, 0.18f, 0.26f, 1};
    glm::vec2 winsRowSize{400, 120};
    float winsTrackFont = 64;
    glm::vec2 lossSlotTrack{70, 70}, lossMarkTrack{50, 50};
    float lossSpacingTrack = 20;
    int lossMarksTrack = 3;
    // Each counter is 400 wide, so the gold one covers -440 to -40 and the card one 40 to 440.
    // Their tops, at -65, stay below the info panel's lower edge at 0.
    glm::vec2 goldAt{-240, -120}, cardsAt{240, -120}, counterSize{400, 110};
    // The count ends at -40 + 110 = 70, where the box for the next win's amount begins (130 - 60).
    // Widening either one makes the two numbers overlap.
    glm::vec2 counterLabelAt{-40, 0}, counterLabelSize{220, 80}, nextAt{130, 0}, nextSize{120, 60};
    float counterFont = 44, nextFont = 32;
    glm::vec2 battleAt{0, -420}, battleSize{480, 170}, battleIconSize{90, 90};
    Color battle{0.85f, 0.55f, 0.15f, 1};
    // The same centre as the battle button, so the two are meant to be seen one at a time; the
    // chest starts inactive.
    glm::vec2 trackChestAt{0, -420}, trackChestSize{200, 200};
    // The completion display over the whole track: the fade, the text with its glow at the
    // middle, the end chest where the battle button was.
    Color completionFade{0, 0, 0, 1};
    glm::vec2 completeTextSize{800, 120}, completeGlowSize{880, 180};
    float completeFont = 72;
    Color completeGlow{1, 0.85f, 0.3f, 0.5f};

    Color track{0.22f, 0.14f, 0.2f, 1};
    glm::vec2 trackTitleSize{760, 100};
    float trackTitleFont = 56;
    // Between the counters and the battle button, clear of both.
    glm::vec2 backAt{-220, -250}, infoAt{220, -250}, trackButton{360, 100};
    Color button{0.35f, 0.3f, 0.45f, 1};
    float buttonFont = 40;
    // These lie over the info panel, at either side of its rows: each begins 250 units from the
    // middle, while the wins row reaches 200 and the row of losses 125.
    glm::vec2 runePointsAt{300, 150}, championAt{-300, 150}, targetSize{100, 100};
} C;

// Label with white as the default colour and no caption. It serves labels whose text is set later,
// by the component or by a Template step; a caption known here goes to Label directly, as in
// RuleIcon and the section titles. On the light panels pass C.darkText.
Node Text(std::string name, glm::vec2 at, glm::vec2 size, float font, Color color = C.text) {
    return Label(std::move(name), at, size, font, color);
}

// A particle effect that plays until stopped, from when it is told to.
Node LoopingEffect(std::string name) {
    // Automatic play is off because the completion's text shine sits under a node that is active
    // from the start: it would otherwise run as soon as the track is shown, long before the run is
    // over. As it loops, whoever starts it also has to stop it.
    Node node(std::move(name));
    node.Rect().With<Platform::ParticleSystem>().Configure<Platform::ParticleSystem>([](Platform::ParticleSystem& p) {
        p.playOnAwake = false;
        p.loop = true;
    });
    return node;
}

// ----- an entry -----

Node FeeOrObjective() {
    // Builds the right side of an entry, which has two faces filling the same box: the fee to
    // join, and the wins and losses of a joined challenge. The objective starts inactive, so a new
    // entry shows the fee; showing both at once would draw them over each other.
    Node slots("Losses");
    // Three slots of 56 and two gaps of 12 make 192 units, which fits the 230 of the box around
    // it.
    slots.Anchor(Anchor::Center).At(C.lossesAt).Size({C.lossSlot.x * 3 + C.lossSpacing * 2, C.lossSlot.y}).Row(C.lossSpacing)
        .ChildAlign(Platform::TextAnchor::MiddleCenter).Bind(&E::objectiveLossesContainer);
    // The slot's dark square stays in place and the red box inside it is what gets bound, one per
    // slot, so a loss can be shown or hidden without the row closing up.
    for (int k = 0; k < C.lossSlots; ++k)
        slots.Children(Node("Slot" + std::to_string(k)).Size(C.lossSlot).Image(C.slot).Hits(false)
                           .Preferred(C.lossSlot.x, C.lossSlot.y)
                           .Children(Box("Loss", {0, 0}, C.lossBox, C.loss).Bind(&E::lossBoxes)));
    // The slots go in by move, so they must be complete by now; slots is empty afterwards and
    // cannot be used for a second row.
    return Node("Right").Anchor(Anchor::Center).At(C.feeAt).Size(C.feeSize).Children(
        Node("EntryFee").Stretch().Bind(&E::entryFeeContainer).Children(
            Box("FreeLabel", C.freeAt, C.freeSize, C.freeRibbon).Bind(&E::freeFeeLabel),
            Node("Fee").Anchor(Anchor::Center).At(C.gemAt).Size(C.gemSize).Children(
                Box("Gem", {0, 0}, C.gemSize, C.gem).Bind(&E::gemImage)),
            Text("FeeLabel", C.feeLabelAt, C.feeLabelSize, C.feeFont).Bind(&E::entryFeeLabel)),
        Node("Objective").Stretch().Active(false).Bind(&E::objectiveContainer).Children(
            Text("Wins", C.winsAt, C.winsSize, C.winsFont).Bind(&E::winsProgressLabel), std::move(slots)));
}

// ----- the info popup -----

Node RuleIcon(const char* name, const char* text, glm::vec2 at, Platform::Ref<Platform::CanvasGroup> P::*group,
              Platform::Ref<Platform::GameObject> P::*on, Platform::Ref<Platform::GameObject> P::*off) {
    // Both icons take the same place and neither is made inactive here. They are bound separately
    // so that the popup can show the one that applies. The group spans the icons and the caption,
    // so a single alpha dims the rule as a whole.
    return Node(name).Anchor(Anchor::Center).At(at).Size(C.ruleSize).Group().Bind(group).Children(
        Box("On", C.ruleIconAt, C.ruleIconSize, C.allowed).Bind(on),
        Box("Off", C.ruleIconAt, C.ruleIconSize, C.notAllowed).Bind(off),
        Label("Label", C.ruleLabelAt, C.ruleLabelSize, C.ruleFont, C.darkText, text, Platform::TextAnchor::MiddleLeft));
}

// One line of the prize table: coins, cards and the win count they belong to. The members to bind
// come in as parameters, which lets the guaranteed and the top prizes share one layout.
Node PrizeRow(const char* name, glm::vec2 at, Platform::Ref<Platform::Text> P::*coins, Platform::Ref<Platform::Text> P::*cards,
              Platform::Ref<Platform::Text> P::*atWins) {
    // The cells are placed by hand at -220, 0 and 260, each 200 wide: they cover -320 to -120,
    // -100 to 100 and 160 to 360. The wider gap sets the win count apart from the prizes.
    return Box(name, at, {C.prizeRowWidth, C.prizeRowHeight}, C.row).Children(
        Text("Coins", C.rowCoinsAt, C.rowCell, C.rowFont, C.darkText).Bind(coins),
        Text("Cards", C.rowCardsAt, C.rowCell, C.rowFont, C.darkText).Bind(cards),
        Text("AtWins", C.rowAtWinsAt, C.rowCell, C.rowFont, C.darkText).Bind(atWins));
}

// The row of one-time rewards in the info popup. Icons, amounts and win counts are bound to three
// parallel lists, one element per slot, and the slot's button passes its own index, so that the
// same number picks the same reward in all of them.
Node OneTimeRewards() {
    Node rewards("OneTimeRewards");
    rewards.Anchor(Anchor::Center).At(C.rewardsAt).Size(C.rewardsSize).Row(C.rewardSlotSpacing)
        .ChildAlign(Platform::TextAnchor::MiddleCenter).Bind(&P::challengeInfo1TimeRewardsContainer);
    // A part added to one slot has to be added to all of them: a slot without its icon or label
    // would shift the lists against each other and against the index the button sends.
    for (int i = 0; i < C.rewardSlots; ++i)
        rewards.Children(Node("Slot" + std::to_string(i)).Size(C.rewardSlot).Preferred(C.rewardSlot.x, C.rewardSlot.y)
                             .Image(C.rewardSlotColor).Button().OnClick(&P::OnOneTimeRewardInfoPress, int32_t{i})
                             .Children(Box("Icon", C.rewardIconAt, C.rewardIconSize, Platform::Colors::White)
                                                     .Bind(&P::oneTimeRewardIcons),
                                                 Text("Amount", C.rewardAmountAt, C.rewardLabel, C.rewardFont, C.darkText)
                                                     .Bind(&P::oneTimeRewardAmountLabels),
                                                 Text("AtWins", C.rewardAtWinsAt, C.rewardLabel, C.rewardFont, C.darkText)
                                                     .Bind(&P::oneTimeRewardAtWinsLabels)));
    return rewards;
}

}  // namespace

// An entry of the challenge lists; the whole card is the button. Its images are white because a
// tint multiplies the image's colour, and white shows the tint unchanged. The card, the strip and
// the prize box go to separate lists for a dark, a light and a darkest shade. The card, the strip
// and the icon are also in the greyout list, so an image can belong to two lists and the colour
// written last is the one seen.
Node ChallengeEntryDescription() {
    // Preferred repeats the size for the list's layout, which asks its children for their
    // preferred size. The strip and the banner take no hits, so a press on them reaches the card's
    // button.
    return Node("Entry").Size(C.entrySize).Preferred(C.entrySize.x, C.entrySize.y).Image(Platform::Colors::White).With<E>()
        .Button().OnClick(&E::OnEventPressed).Bind(&E::darkTintedImages).Bind(&E::greyoutImages)
        .Children(
            Node("Strip").Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).At({0, 0}).Size(C.stripSize).Image(Platform::Colors::White)
                .Hits(false).Bind(&E::lightTintedImages).Bind(&E::greyoutImages)
                .Children(Text("Title", {0, 0}, {C.entrySize.x - 2 * C.bannerSize.x, C.stripSize.y}, C.titleFont).Bind(&E::title),
                          Node("Banner").Anchor(Anchor::Right).At(C.bannerAt).Size(C.bannerSize).Image(Platform::Colors::White)
                              .Hits(false).Bind(&E::bannerIcon)),
            Box("Icon", C.iconAt, C.iconSize, Platform::Colors::White).Bind(&E::challengeIcon).Bind(&E::greyoutImages),
            Box("Prize", C.prizeAt, C.prizeSize, Platform::Colors::White).Bind(&E::darkestTintedImages).Children(
                Box("GoldIcon", C.goldIconAt, C.smallIcon, C.gold),
                Text("Gold", C.goldLabelAt, C.prizeLabelSize, C.prizeFont).Bind(&E::goldPrizeLabel),
                Box("CardIcon", C.cardIconAt, C.smallIcon, C.card),
                Text("Cards", C.cardLabelAt, C.prizeLabelSize, C.prizeFont).Bind(&E::cardPrizeLabel)),
            Node("TimeRemaining").Anchor(Anchor::Center).At(C.timeAt).Size(C.timeSize).Active(false)
                .Bind(&E::timeRemainingContainer)
                .Children(Text("Label", {0, 0}, C.timeSize, C.timeFont).Bind(&E::timeRemainingLabel)),
            FeeOrObjective());
}

// The popup with a challenge's rules, prizes and join button. The popup handler, the fade and the
// close button all lead to OnInfoPopupClosePress, so closing has one path. The fade comes before
// the content: the content lies over it and takes the presses that land on it, and only a press
// beside it closes the popup. The top reward has an icon and a chest in the same place, both
// inactive at first. The chest's reference points inside its inactive slot, so the slot, its
// parent, must be activated for the chest to show.
Node ChallengeInfoPopupDescription() {
    return Node("ChallengeInfoPopup").Stretch().With<P>().Popup(&P::OnInfoPopupClosePress).Bind(&P::popupHandler)
        .Children(Node("Panel").Stretch().Bind(&PopupHandler::disabler).Children(
            Node("Fade").Stretch().Image(C.fade).Button().OnClick(&P::OnInfoPopupClosePress).Bind(&P::backgroundFade),
            Node("Content").Anchor(Anchor::Center).Size(C.contentSize).Image(C.content).Bind(&P::mainContentContainer).Children(
                Text("Title", C.infoTitleAt, C.infoTitleSize, C.infoTitleFont, C.darkText).Bind(&P::infoChallengeTitle),
                Text("Subtitle", C.subtitleAt, C.subtitleSize, C.subtitleFont, C.darkText).Bind(&P::infoChallengeSubtitle),
                Text("Description", C.descriptionAt, C.descriptionSize, C.descriptionFont, C.darkText)
                    .Bind(&P::infoChallengeDescription),
                RuleIcon("CardOfTheDay", "Card of the day", C.cotdAt, &P::cotdContainer, &P::cotdOnIcon, &P::cotdOffIcon),
                Node("Spacer").Anchor(Anchor::Center).At(C.spacerAt).Size(C.spacerSize).Bind(&P::cotdSpacer),
                RuleIcon("Runes", "Runes", C.runeAt, &P::runeContainer, &P::runeOnIcon, &P::runeOffIcon),
                PrizeRow("Guaranteed", C.guaranteedAt, &P::guaranteedWinsCoinsLabel, &P::guaranteedWinsCardsLabel,
                         &P::guaranteedAtWinsLabel),
                PrizeRow("Top", C.topAt, &P::topWinsCoinsLabel, &P::topWinsCardsLabel, &P::topAtWinsLabel),
                OneTimeRewards(),
                Box("TopReward", C.topRewardAt, C.topRewardSize, C.topReward).Children(
                    Box("Icon", C.topIconAt, C.topIconSize, Platform::Colors::White).Active(false).Bind(&P::topOneTimeRewardIcon),
                    Node("ChestSlot").Anchor(Anchor::Center).At(C.topIconAt).Size(C.chestSize).Active(false).Children(
                        Node("Chest").Anchor(Anchor::Center).Size(C.chestSize).With<ChestUI>().Bind(&P::topOneTimeRewardChest)),
                    Text("Label", C.topLabelAt, C.topLabelSize, C.topFont, C.darkText).Bind(&P::topOneTimeRewardLabel),
                    Text("WinsReward", C.winsRewardAt, C.topLabelSize, C.topFont, C.darkText).Bind(&P::winsRewardLabel)),
                Node("JoinButton").Anchor(Anchor::Center).At(C.joinAt).Size(C.joinSize).Image(C.join).Button()
                    .OnClick(&P::OnJoinPress)
                    .Children(Text("Label", C.joinLabelAt, C.joinLabelSize, C.joinFont).Template([](Platform::GameObject& o) {
                                  // The text is looked up through the engine, which the
                                  // description does not have, so this waits for a step that is
                                  // handed the object itself. Without a text component the step
                                  // does nothing.
                                  if (auto* t = o.Find<Platform::Text>()) t->SetText(ChallengeTexts::Get(o.engine(), "Join"));
                              }),
                              Node("Gems").Anchor(Anchor::Center).At(C.joinGemsAt).Size(C.joinGemsSize)
                                  .Bind(&P::joinButtonGemsContainer)
                                  .Children(Box("Gem", C.joinGemAt, C.joinGemSize, C.gem).Bind(&P::buttonGemsImage),
                                            Text("Fee", C.joinFeeAt, C.joinFeeSize, C.joinFeeFont).Bind(&P::buttonGemsLabel))),
                Node("Close").Anchor(Anchor::Center).At(C.closeAt).Size(C.closeSize).Image(C.close).Button()
                    .OnClick(&P::OnInfoPopupClosePress))));
}

// One win slot. The marker sits on the slot's right edge, where the bar stands once that win is
// reached: the third of twelve slots ends at 3 × 80 = 240 of 960 units. The marker and the popup
// start inactive, so a slot without a reward shows just its line. In the popup, the art and the
// chest share one place, for a reward drawn as an icon or as a chest.
Node ChallengeProgressDividerDescription() {
    using D = ChallengeProgressDivider;
    // Shadows the use of Text in this function to make dark the default colour, since the popup's
    // body is light.
    const auto text = [](const char* name, glm::vec2 at, glm::vec2 size, float font, Color color = C.darkText) {
        return Text(name, at, size, font, color);
    };
    // Flexible width 1 on each slot makes the row divide the bar evenly, whatever their number.
    // The popup hangs beside the marker and not inside it, so turning off the marker's canvas
    // leaves the popup drawn. The glow is 1.3 times the marker, 91 units against 70, and comes
    // before the icon, so just its rim shows.
    return Node("Divider").Size(C.dividerSize).Flexible(1, 0).With<D>().Children(
        Box("Line", {-C.dividerSize.x / 2, 0}, C.lineSize, C.line).Bind(&D::dividerIcon),
        // The marker draws on its own canvas, which the track turns off while the chest popup shows.
        Node("Reward").Anchor(Anchor::Right).Size(C.markerSize).Canvas().Active(false).Bind(&D::dividerOneTimeContainer).Children(
            Box("Glow", {0, 0}, C.markerSize * 1.3f, C.glow).Active(false).Bind(&D::glow),
            Node("Icon").Anchor(Anchor::Center).Size(C.markerSize).Image(Platform::Colors::White).Button().OnClick(&D::OnRewardPress)
                .Bind(&D::dividerRewardIcon),
            OneShotEffect("Effect").Anchor(Anchor::Center).Size(C.markerSize).Bind(&D::earnRewardEffect)),
        Node("Popup").Anchor(Anchor::Right).At(C.popupAt).Size(C.popupSize).Active(false).Bind(&D::rewardDisplayPopup).Children(
            Node("Body").Stretch().Image(C.popup).Button().OnClick(&D::OnPopupPress).Bind(&D::rewardDisplayRect).Children(
                Node("Art").Anchor(Anchor::Center).At(C.popupArtAt).Size(C.popupArtSize).Bind(&D::rewardArtContainer).Children(
                    Box("Icon", C.popupIconAt, C.popupIconSize, Platform::Colors::White).Bind(&D::rewardDisplayIcon),
                    text("Amount", C.popupAmountAt, C.popupAmountSize, C.popupFont).Bind(&D::rewardAmountLabel)),
                Node("ChestSlot").Anchor(Anchor::Center).At(C.popupArtAt).Size(C.popupChestSize).Active(false).Children(
                    Node("Chest").Anchor(Anchor::Center).Size(C.popupChestSize).With<ChestUI>().Bind(&D::rewardChestPopup),
                    text("Amount", C.popupChestAmountAt, C.popupChestAmountSize, C.popupFont).Bind(&D::chestAmountLabel)),
                text("Name", C.popupNameAt, C.popupNameSize, C.popupNameFont).Bind(&D::nameLabel),
                text("Collect", C.popupCollectAt, C.popupCollectSize, C.popupCollectFont, C.collect).Active(false)
                    .Template([](Platform::GameObject& o) {
                        // Set ahead of time although the label starts inactive: the component then
                        // has nothing to do but show it for a reward that can be collected.
                        if (auto* t = o.Find<Platform::Text>()) t->SetText(ChallengeTexts::Get(o.engine(), "Collect"));
                    })
                    .Bind(&D::collectLabel))));
}

// The joined challenge's track, inactive until it is shown. The moving parts carry a canvas group
// next to their rect, so that an animation can shift and fade them as one.
Node ChallengeProgressTrackDescription() {
    using T = ChallengeProgressTrack;
    using Base = ChallengeProgressUI;
    // Built before the tree because its marks come from a loop; it is moved into the info panel
    // below, so everything it needs must be added before that point.
    Node losses("Losses");
    // Anchored to the lower half of the info panel with no offsets, so it follows the panel's
    // size. The node is bound twice, as the object to show or hide and as the rect to move.
    losses.Anchors({0, 0}, {1, 0.5f}).Offsets({0, 0}, {0, 0}).Row(C.lossSpacingTrack).ChildAlign(Platform::TextAnchor::MiddleCenter)
        .Bind(&T::lossesContainer).Bind(&T::lossLabelRect);
    // The slot stays put while its mark moves within it. Each mark has a group of its own, so that
    // it can be faded without touching the slot. The three marks agree with kLitLossMarks in the
    // component; change the two together.
    for (int k = 0; k < C.lossMarksTrack; ++k)
        losses.Children(Node("Slot" + std::to_string(k)).Size(C.lossSlotTrack).Preferred(C.lossSlotTrack.x, C.lossSlotTrack.y)
                            .Image(C.slot).Hits(false)
                            .Children(Box("Mark", {0, 0}, C.lossMarkTrack, C.loss).Group().Bind(&T::lossMarks)));
    // Builds the gold and the card counter alike: icon, current count and what the next win adds.
    // The two labels to bind come in as member pointers, so each counter fills its own.
    const auto counter = [](const char* name, glm::vec2 at, Color icon, Platform::Ref<Platform::Text> T::*current,
                            Platform::Ref<Platform::Text> T::*next) {
        return Node(name).Anchor(Anchor::Center).At(at).Size(C.counterSize).Children(
            Box("Icon", {-C.counterSize.x / 2 + 40, 0}, C.smallIcon, icon),
            Text("Count", C.counterLabelAt, C.counterLabelSize, C.counterFont).Bind(current),
            Node("Next").Anchor(Anchor::Center).At(C.nextAt).Size(C.nextSize).Children(
                Text("Label", {0, 0}, C.nextSize, C.nextFont).Bind(next)));
    };
    // Builds a plain captioned button for a handler without arguments. The node is returned so
    // that a caller can add to it, as the back button does to get its own reference.
    const auto button = [](const char* name, const char* label, glm::vec2 at, void (T::*press)()) {
        return Node(name).Anchor(Anchor::Center).At(at).Size(C.trackButton).Image(C.button).Button().OnClick(press)
            .Children(Text("Label", {0, 0}, C.trackButton, C.buttonFont, C.text).Template([label](Platform::GameObject& o) {
                // The capture holds the pointer and not a copy of the characters, so the caption
                // must outlive the prefab. String literals, as passed here, do.
                if (auto* t = o.Find<Platform::Text>()) t->SetText(label);
            }));
    };
    // The bar is a slider used for display alone: it is not interactable, and its fill comes
    // before the dividers so that the lines and markers stay visible over it. The two targets
    // start inactive and at zero alpha, ready to be faded in. In the completion display the fade
    // and the chest lead to the same handler, and both buttons start non-interactable, so a press
    // during the animation cannot open the chest early.
    return Node("ChallengeProgressUI").Stretch().Active(false).Image(C.track).With<T>()
        .Configure<T>([](T& track) { track.progressBarSeparatorTemplate = Toolkit::PrefabOf(ChallengeProgressDividerDescription()); })
        .Children(
            Node("Banner").Anchor(Anchor::Center).At(C.bannerAtTrack).Size(C.bannerSizeTrack).Image(C.banner).Group()
                .Bind(&T::bannerRect).Bind(&T::bannerGroup).Children(
                    Box("Icon", C.trackIconAt, C.trackIconSize, Platform::Colors::White).Bind(&T::progressChallengeIcon),
                    OneShotEffect("WinEffect").Anchor(Anchor::Center).At(C.trackIconAt).Size(C.trackIconSize).Bind(&T::winEffect),
                    Text("Title", {60, 0}, C.trackTitleSize, C.trackTitleFont).Bind(&T::progressChallengeTitle).Bind(&T::titleRect)),
            Text("TimeRemaining", C.countdownAt, C.countdownSize, C.countdownFont).Active(false).Bind(&T::timeRemainingLabel),
            Node("Bar").Anchor(Anchor::Center).At(C.barAt).Size(C.barSize).Image(C.barBack).Slider(0, 1, 0).Interactable(false)
                .Bind(&T::progressBar)
                .Children(Node("Fill").Stretch().Image(C.barFill).Hits(false).Part(Toolkit::Role::SliderFill),
                          Node("Dividers").Stretch().Row().ControlChildSize(true, true).ExpandChildren(true, true)
                              .Bind(&T::progressBarSeparatorParent)),
            Node("Info").Anchor(Anchor::Center).At(C.infoAtTrack).Size(C.infoSizeTrack).Image(C.info).Group()
                .Bind(&T::infoContainerRect).Bind(&T::infoContainerGroup).Children(
                    Node("WinsContainer").Anchors({0, 0.55f}, {1, 1}).Offsets({0, 0}, {0, 0}).Children(
                        Node("WinsRow").Anchor(Anchor::Center).Size(C.winsRowSize).Children(
                            Text("Wins", {0, 0}, C.winsRowSize, C.winsTrackFont).Bind(&T::winsLabel))),
                    std::move(losses)),
            counter("Gold", C.goldAt, C.gold, &T::currentGoldLabel, &T::nextGoldLabel),
            counter("Cards", C.cardsAt, C.card, &T::currentCardLabel, &T::nextCardLabel),
            Node("BattleButton").Anchor(Anchor::Center).At(C.battleAt).Size(C.battleSize).Image(C.battle).Button()
                .OnClick(&T::OnBattleButtonPress).Group().Bind(&T::battleButton).Bind(&T::battleButtonRect).Bind(&T::battleButtonGroup)
                .Children(Box("Icon", {0, 0}, C.battleIconSize, C.text).Bind(&T::battleButtonIcon)),
            button("Back", "Back", C.backAt, &T::OnProgressReturnButtonPress).Bind(&T::backButton),
            button("Info", "Info", C.infoAt, &T::OnInfoClick),
            Node("RunePoints").Anchor(Anchor::Center).At(C.runePointsAt).Size(C.targetSize).Group(0).Active(false)
                .Bind(&Base::runePointsUI)
                .Children(Node("Icon").Anchor(Anchor::Center).Size(C.targetSize).Bind(&Base::runePointsIcon)),
            Node("ChampionChestProgress").Anchor(Anchor::Center).At(C.championAt).Size(C.targetSize).Group(0).Active(false)
                .Bind(&Base::championChestProgressUI)
                .Children(Node("Shield").Anchor(Anchor::Center).Size(C.targetSize).Bind(&Base::championChestShield)),
            // Last, over everything: the end chest and the completion display around it.
            Node("Completion").Stretch().Canvas().Bind(&T::rewardCanvas).Children(
                Node("Fade").Stretch().Image(C.completionFade).Active(false).Button().Interactable(false)
                    .OnClick(&T::OnChallengeChestPress).Bind(&T::backgroundFade).Bind(&T::backgroundButton),
                Box("Glow", {0, 0}, C.completeGlowSize, C.completeGlow).Active(false).Bind(&T::textGlow),
                Text("Text", {0, 0}, C.completeTextSize, C.completeFont).Active(false).Bind(&T::text)
                    .Template([](Platform::GameObject& o) {
                        // The completion text is ready before the run ends; it stays inactive with
                        // its glow until the display begins.
                        if (auto* t = o.Find<Platform::Text>()) t->SetText(ChallengeTexts::Get(o.engine(), "ChallengeComplete"));
                    }),
                LoopingEffect("TextShine").Anchor(Anchor::Center).Size(C.completeTextSize).Bind(&T::textShine),
                OneShotEffect("TextEffect").Anchor(Anchor::Center).Size(C.completeTextSize).Bind(&T::textEffect),
                Node("RewardChest").Anchor(Anchor::Center).At(C.trackChestAt).Size(C.trackChestSize).Active(false)
                    .Bind(&T::rewardChestContainer)
                    .Children(LoopingEffect("Shine").Anchor(Anchor::Center).Size(C.trackChestSize).Bind(&T::shine),
                              Node("ButtonContainer").Stretch().Bind(&T::rewardButtonContainer).Children(
                                  Node("ChestButton").Stretch().Image(C.freeRibbon).Button().Interactable(false)
                                      .OnClick(&T::OnChallengeChestPress).Bind(&T::challengeChestButton)
                                      .Children(Node("Chest").Anchor(Anchor::Center).Size(C.chestSize).With<ChestUI>())))));
}

// The whole page: the locked notice, the two scrolling lists and the foreground container, which
// comes last and so lies over the lists. A caller may hand in a track of its own to be used in
// place of the standard one.
Node ChallengesPageDescription(Platform::Prefab progressTemplate) {
    // An empty prefab means the standard track. It must be settled before the Configure step
    // below, which copies the prefab into its closure.
    if (!progressTemplate) progressTemplate = Toolkit::PrefabOf(ChallengeProgressTrackDescription());
    Platform::Prefab entry = Toolkit::PrefabOf(ChallengeEntryDescription());
    Platform::Prefab popup = Toolkit::PrefabOf(ChallengeInfoPopupDescription());
    // A titled box with a vertically scrolling list. The mask clips entries that run past the box,
    // and the title is a sibling of the content, so it does not move along with the list.
    const auto section = [](const char* name, const char* title, Node content) {
        return Node(name).Image(C.section).Mask().ScrollArea(false, true).Children(
            Label("Title", {0, 0}, C.sectionTitleSize, C.sectionTitleFont, C.text, title)
                .Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).At({0, 0}),
            std::move(content));
    };
    // The list inside a section, hung from the top so that it grows downwards. Its height is
    // fitted to the entries: two of 240 with a gap of 16 and 20 of padding make 516, which fits
    // the 530 units the events section has under its title; three make 772 and have to scroll.
    const auto content = [](Platform::Ref<Platform::RectTransform> ChallengesPageUI::*member) {
        return Node("Content").Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).At(C.listAt)
                   .Part(Toolkit::Role::Content).Column(C.listSpacing, C.listPadding)
                   .ChildAlign(Platform::TextAnchor::UpperCenter).FitContent(Fit::Unconstrained, Fit::PreferredSize)
                   .Bind(member);
    };
    // The prefabs go in by value and the page keeps them to create tracks, entries and popups
    // from. The events section has a fixed height of 600 and the other begins 620 below the top,
    // so on a taller page the challenges list gains the extra room: 1580 - 620 = 960 units on a
    // page of 1920.
    return Node("").Stretch().With<ChallengesPageUI>()
        .Configure<ChallengesPageUI>([progressTemplate, entry, popup](ChallengesPageUI& page) {
            page.challengeProgressPageTemplate = progressTemplate;
            page.challengeEntryTemplate = entry;
            page.challengeInfoPopupTemplate = popup;
            page.footerButtonsAspectRatio = C.footerAspectRatio;
        })
        .Children(
            Node("LockedPage").Stretch().Image(C.locked).Active(false).Bind(&ChallengesPageUI::challengeLockedPage).Children(
                Text("Text", {0, 0}, C.lockedTextSize, C.lockedFont).Bind(&ChallengesPageUI::lockedLabel)),
            Node("SelectionPage").Stretch(C.selection).Bind(&ChallengesPageUI::challengeSelectionPage).Children(
                std::move(section("SpecialSection", "Events", content(&ChallengesPageUI::specialEventScrollContent))
                              .Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).At({0, 0}).Size(C.specialSize)),
                std::move(section("StandardSection", "Challenges", content(&ChallengesPageUI::challengeScrollContent))
                              .Anchors({0, 0}, {1, 1}).Offsets({0, 0}, {0, -(C.specialSize.y + C.sectionGap)})
                              .Bind(&ChallengesPageUI::challengeScroll))),
            Node("Foreground").Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).At({0, 0}).Size(C.foregroundSize)
                .Bind(&ChallengesPageUI::foregroundContainer));
}

// One prefab is enough for the screen, as those of the track, the entry and the popup travel
// inside it as members of the page's component.
ScreenTemplate ChallengesScreenTemplate() { return {Toolkit::PrefabOf(ChallengesPageDescription())}; }

}  // namespace Quarrystone::Drovn::Game
