// The descriptions of the card-of-the-day popup and the vote, in placeholder art, each on a
// 1080 × 1920 canvas of its own over the menu's pages.

#include <string>
#include <utility>

#include "ui/menu/card_of_the_day/card_of_day_voting_ui.h"
#include "ui/menu/card_of_the_day/card_of_the_day_ui.h"
#include "ui/menu/menu_template_parts.h"
#include "ui/toolkit/builder.h"
#include "ui/toolkit/popup_handler.h"

namespace Quarrystone::Drovn::Game {

namespace {

namespace Anchor = Toolkit::Anchor;
using Toolkit::Node;
using MenuParts::Box;
using MenuParts::Label;
using MenuParts::OneShotEffect;
using MenuParts::PanelPopup;
using Platform::Color;

// The card-of-the-day popup's numbers.
constexpr struct {
    // One above the vote's 41, so the popup's canvas sorts over the vote's when both are
    // displayed.
    int sortingOrder = 42;
    glm::vec2 reference{1080, 1920};
    Color dimmer{0, 0, 0, 0.75f}, window{0.18f, 0.14f, 0.3f, 1}, text{1, 1, 1, 1}, notice{1, 0.85f, 0.3f, 1};
    glm::vec2 windowSize{900, 1300};
    glm::vec2 titleAt{0, 540}, titleSize{800, 110};
    float titleFont = 64, nameFont = 52, bodyFont = 40;
    // Heights count from the window's centre, and the column leaves small gaps: card 430 to -110,
    // name -120 to -200, description -210 to -310, notice -315 to -385, countdown -395 to -465,
    // close button -490 to -610, window edge at -650. Growing one of them means moving those below
    // it.
    glm::vec2 cardAt{0, 160}, cardSize{400, 540};
    Color cardBorder{0.85f, 0.7f, 0.35f, 1}, cardArt{0.35f, 0.5f, 0.85f, 1};
    Platform::Padding artInsets{20, 20, 20, 100};
    glm::vec2 levelAt{0, -220}, levelSize{360, 70};
    glm::vec2 nameAt{0, -160}, nameSize{800, 80};
    glm::vec2 descAt{0, -260}, descSize{800, 100};
    glm::vec2 noticeAt{0, -350}, noticeSize{800, 70};
    glm::vec2 countdownAt{0, -430}, countdownSize{800, 70};
    glm::vec2 buttonsAt{0, -550}, closeSize{360, 120};
    // The popup's test reads this colour back as the pixel {51, 166, 77}, which is 0.2, 0.65 and
    // 0.3 of 255, with a tolerance of 12. A new colour here needs a new value there.
    Color close{0.2f, 0.65f, 0.3f, 1};
} C;

// The vote's numbers; slot i sits at slotX[i].
constexpr struct {
    int sortingOrder = 41;
    glm::vec2 reference{1080, 1920};
    Color dimmer{0, 0, 0, 0.8f}, text{1, 1, 1, 1};
    glm::vec2 titleAt{0, 700}, titleSize{1000, 140};
    float titleFont = 64, nameFont = 32, buttonFont = 40;
    // Tiles are 300 wide and 340 apart, so 40 lies between neighbours and the outer edges reach
    // 490 on either side of the centre, inside the 540 of the reference width. A larger kSlots
    // without more places here would put the extra slots at 0, over the middle one.
    float slotX[CardOfDayVotingScreen::kSlots] = {-340, 0, 340};
    float slotY = 150;
    glm::vec2 slotSize{300, 420};
    Color cardBorder{0.85f, 0.7f, 0.35f, 1}, cardArt{0.35f, 0.5f, 0.85f, 1};
    Platform::Padding artInsets{16, 16, 16, 90};
    glm::vec2 nameAt{0, -150}, nameSize{280, 60}, levelAt{0, -185}, levelSize{280, 40};
    glm::vec2 controlsAt{0, -320}, controlsSize{260, 110};
    Color vote{0.2f, 0.65f, 0.3f, 1}, check{0.95f, 0.85f, 0.2f, 1};
    glm::vec2 checkSize{90, 90};
    glm::vec2 noVoteAt{0, -650}, noVoteSize{420, 120};
    Color noVote{0.55f, 0.25f, 0.2f, 1};
} V;

// One node may fill several members: Card is the rect that Open scales, the group it fades and the
// face's rect, so its border, art, level line and effect follow it. The name label likewise fills
// both cardName and cardUI.name. The texts below the card are siblings of it and are animated on
// their own.
Node CardOfTheDayTree() {
    using S = CardOfTheDayScreen;
    // The root has no name here, while the tests look the screen up as CardOfTheDayUI. The names
    // below it are parts of their paths, such as CardOfTheDayUI/Panel/Window/DealNotice, so
    // renaming or regrouping nodes breaks those lookups.
    return Node("").Stretch().Canvas(Platform::RenderMode::ScreenSpaceOverlay, C.sortingOrder).Scaler(C.reference, 1)
        .With<S>().Popup(&S::Hide).Bind(&CardOfTheDayUI::disabler)
        .Children(Node("Panel").Stretch().Bind(&PopupHandler::disabler).Children(
            Node("Background").Stretch().Image(C.dimmer).Bind(&S::background),
            Node("Window").Anchor(Anchor::Center).Size(C.windowSize).Image(C.window).Children(
                Label("Title", C.titleAt, C.titleSize, C.titleFont, C.text, "Card of the day").Bind(&S::title),
                Node("Card").Anchor(Anchor::Center).At(C.cardAt).Size(C.cardSize).Group()
                    .Bind(&S::cardRect).Bind(&S::cardCanvasGroup).Bind(&S::cardUI, &CardFace::rect)
                    .Children(Node("Border").Stretch().Image(C.cardBorder).Hits(false).Bind(&S::cardUI, &CardFace::border)
                                  .Children(Node("Art").Stretch(C.artInsets).Image(C.cardArt).Hits(false)
                                                .Bind(&S::cardUI, &CardFace::art),
                                            Label("Level", C.levelAt, C.levelSize, C.bodyFont, C.text)
                                                .Bind(&S::cardUI, &CardFace::level)),
                              OneShotEffect("CardEffect").Bind(&S::cardEffect)),
                Label("CardName", C.nameAt, C.nameSize, C.nameFont, C.text).Bind(&S::cardName).Bind(&S::cardUI, &CardFace::name),
                Label("Description", C.descAt, C.descSize, C.bodyFont, C.text).Bind(&S::description).Bind(&S::descRect),
                Label("DealNotice", C.noticeAt, C.noticeSize, C.bodyFont, C.notice, "Today's deal is in the shop")
                    .Bind(&S::cardOfDayDealNotification),
                Label("Countdown", C.countdownAt, C.countdownSize, C.bodyFont, C.text).Bind(&S::countdownTimer),
                Node("Buttons").Anchor(Anchor::Center).At(C.buttonsAt).Size(C.closeSize).Group().Bind(&S::buttonCanvas)
                    .Children(Node("Close").Stretch().Image(C.close).Button().OnClick(&S::OnButtonPress)
                                  .Children(Label("Label", {0, 0}, C.closeSize, C.bodyFont, C.text, "OK"))))));
}

// The tile and its vote controls are siblings, so moving or fading one leaves the other alone.
// Inside the tile, Scale is a separate node that can be scaled without touching the rect that
// moves. The button hands Vote its slot number, which is a place in the shuffled order and neither
// a card id nor a place in the server's order.
Node VotingSlot(int i) {
    using S = CardOfDayVotingScreen;
    const auto k = static_cast<size_t>(i);
    // Children are placed from the slot's centre: the controls at -320 in a slot at 150 end up at
    // -170 on the canvas.
    return Node("Slot" + std::to_string(i)).Anchor(Anchor::Center).At({V.slotX[k], V.slotY}).Size(V.slotSize).Children(
        Node("Card").Anchor(Anchor::Center).Size(V.slotSize).Group()
            .Bind(&S::votingOptions, k, &CardVotingOpions::cardRect).Bind(&S::votingOptions, k, &CardVotingOpions::cardGroup)
            .Children(Node("Scale").Stretch().Bind(&S::votingOptions, k, &CardVotingOpions::scaleRect).Children(
                Node("Border").Stretch().Image(V.cardBorder).Hits(false).Bind(&S::votingOptions, k, &CardVotingOpions::cardBorder)
                    .Children(Node("Art").Stretch(V.artInsets).Image(V.cardArt).Hits(false)
                                  .Bind(&S::votingOptions, k, &CardVotingOpions::cardArt),
                              Label("Name", V.nameAt, V.nameSize, V.nameFont, V.text)
                                  .Bind(&S::votingOptions, k, &CardVotingOpions::cardName),
                              Label("Level", V.levelAt, V.levelSize, V.nameFont, V.text)
                                  .Bind(&S::votingOptions, k, &CardVotingOpions::cardLevel)))),
        Node("VoteControls").Anchor(Anchor::Center).At(V.controlsAt).Size(V.controlsSize).Group()
            .Bind(&S::votingOptions, k, &CardVotingOpions::voteControls)
            .Bind(&S::votingOptions, k, &CardVotingOpions::voteControlsGroup)
            .Children(Node("Vote").Stretch().Image(V.vote).Button().OnClick(&S::Vote, static_cast<int32_t>(i))
                          .Bind(&S::votingOptions, k, &CardVotingOpions::voteButton)
                          .Children(Label("Label", {0, 0}, V.controlsSize, V.buttonFont, V.text, "Vote")),
                      Box("Checkmark", {0, 0}, V.checkSize, V.check).Active(false)
                          .Bind(&S::votingOptions, k, &CardVotingOpions::checkmark)));
}

// Panel carries the dimmer and the canvas group bound as fader, so a single alpha fades the
// dimmer, title, slots and no-vote button together.
Node VotingTree() {
    using S = CardOfDayVotingScreen;
    // A named node instead of one chained expression, because the loop below adds the slots one at
    // a time. Each Children call adds to the earlier ones, which gives title, slots, no-vote
    // button.
    Node panel("Panel");
    panel.Stretch().Image(V.dimmer).Group().Bind(&PopupHandler::disabler).Bind(&S::fader);
    panel.Children(Label("Title", V.titleAt, V.titleSize, V.titleFont, V.text, "Vote for tomorrow's card").Bind(&S::titleRect));
    for (int i = 0; i < CardOfDayVotingScreen::kSlots; ++i) panel.Children(VotingSlot(i));
    // Starts inactive; the opening turns it on as its end, and the tests take its being active as
    // the sign that the opening is over.
    panel.Children(Node("NoVote").Anchor(Anchor::Center).At(V.noVoteAt).Size(V.noVoteSize).Image(V.noVote).Button()
                       .OnClick(&S::NoVote).Active(false).Bind(&S::noVoteButton)
                       .Children(Label("Label", {0, 0}, V.noVoteSize, V.buttonFont, V.text, "No vote")));
    // The panel's subtree is moved into the root here, so it must be complete by now and cannot be
    // used afterwards.
    return Node("").Stretch().Canvas(Platform::RenderMode::ScreenSpaceOverlay, V.sortingOrder).Scaler(V.reference, 1)
               .With<S>().Template(PanelPopup).Bind(&CardOfDayVotingUI::disabler)
               .Children(std::move(panel));
}

}  // namespace

// The tree is built anew on each call, so callers share no nodes.
ScreenTemplate CardOfTheDayScreenTemplate() { return {Toolkit::PrefabOf(CardOfTheDayTree())}; }
ScreenTemplate CardOfDayVotingScreenTemplate() { return {Toolkit::PrefabOf(VotingTree())}; }

}  // namespace Quarrystone::Drovn::Game
