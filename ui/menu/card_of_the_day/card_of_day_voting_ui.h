#pragma once
// The vote for tomorrow's card of the day: the server's candidates, shuffled with the engine's
// general generator, are dealt one after another onto their slots; each slot then offers its vote
// button, and a no-vote button follows. A vote goes to the server as the candidate's place in the
// server's own order; its reply, or a no-vote at once, stores today's client date as
// "lastVotedDate" ("MM/dd/yyyy"), and the popup fades out. Its slot of the main menu
// (MenuScreens::cardOfDayVoting).

#include <glm/vec2.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"
#include "ui/menu/card_of_the_day/card_of_the_day_ui.h"
#include "ui/toolkit/timeline.h"

namespace Quarrystone::Drovn::Game {

// One candidate slot of the vote.
struct CardVotingOpions {
    // The slot's card tile.
    Platform::Ref<Platform::RectTransform> cardRect;
    Platform::Ref<Platform::CanvasGroup> cardGroup;
    Platform::Ref<Platform::Image> cardArt, cardBorder;
    Platform::Ref<Platform::Text> cardName, cardLevel;
    Platform::Ref<Platform::Button> voteButton;
    Platform::Ref<Platform::GameObject> checkmark;
    Platform::Ref<Platform::RectTransform> scaleRect;
    Platform::Ref<Platform::RectTransform> voteControls;
    Platform::Ref<Platform::CanvasGroup> voteControlsGroup;

    // Shows the card in the slot's tile and hides the name, the vote button and the check mark.
    void Setup(Platform::Engine& engine, int32_t cardId) const;
    CardFace cardUI() const { return {cardRect, cardGroup, cardArt, cardBorder, cardName, cardLevel}; }
};

class CardOfDayVotingScreen final : public CardOfDayVotingUI {
public:
    static constexpr std::string_view lastVotedDayPrefKey = "lastVotedDate";
    static constexpr int kSlots = 3;

    // ----- CardOfDayVotingUI -----
    void ShowVotingUI(const std::vector<int32_t>& intArrayCardOptions) override;
    bool VotedToday() override;

    // The vote button of a slot, the no-vote button.
    void Vote(int32_t cardIndex);
    void NoVote();
    // The vote request's reply.
    void VotingComplete();

    void RandomizeOrder();
    void AnimateOpen();
    void FadeAndHide();
    // The client clock's UTC date as "MM/dd/yyyy".
    std::string GetDateString();

    // ----- set in the scene -----
    std::array<CardVotingOpions, kSlots> votingOptions;
    Platform::Ref<Platform::GameObject> noVoteButton;
    Platform::Ref<Platform::CanvasGroup> fader;
    Platform::Ref<Platform::RectTransform> titleRect;
    float titleFadeDuration = 0.4f, titlePauseDuration = 0.2f, cardStartRot = 90, cardMoveDuration = 0.4f,
          cardMoveOffset = 0.15f, cardVotePunchScale = 0.2f, voteControlsStartX = -200, controlsMoveDuration = 0.3f,
          controlsMoveDelay = 0.05f;
    glm::vec2 cardStartPos{0, -900};
    Platform::Ease cardMoveCurveX = Platform::Ease::OutCubic, cardMoveCurveY = Platform::Ease::OutBack,
                   controlsMoveCurve = Platform::Ease::OutCubic, controlsFadeCurve = Platform::Ease::Linear;
    std::string titleAppearSound = "TitleAppear", cardFlipSound = "CardFlip", voteButtonMoveSound = "ButtonMove",
                castVoteSound = "CastVote", castNoVoteSound = "CastNoVote";

    std::vector<int32_t> _originalOptions;   // the server's order
    std::vector<int32_t> _cardOptions;       // shuffled: slot i shows _cardOptions[i]
    // The opening's steps as it laid them out, for tests.
    std::vector<Toolkit::TimelineStep> steps;

protected:
    void OnCreate() override;

private:
    void PlaySound(const std::string& name);
    void StoreToday();

    Platform::Sequence openSequence, fadeSequence;
    Platform::Tween votePunch;
    // Each slot's tile and controls where the layout put them.
    std::vector<glm::vec2> tileHomes, controlsHomes;
};

ScreenTemplate CardOfDayVotingScreenTemplate();

}  // namespace Quarrystone::Drovn::Game
