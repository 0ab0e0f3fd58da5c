#pragma once
// The challenge progress track until the track itself is built: a panel that names the joined
// challenge with its wins and losses, a return button to the list and an info button to the
// challenge's popup, and the points the victory reward animation flies rune points and shields to.
// A win or loss step it is handed clears its mark and redraws the page.

#include "platform/ui/graphic.h"
#include "presentation/main_menu.h"

namespace Quarrystone::Drovn::Game {

class ChallengeProgressPlaceholder final : public ChallengeProgressUI {
public:
    void Show(const SharedDataDefinitions::ChallengeRule& challenge, bool showRewardAnimation) override;
    void Hide() override;
    void ShowRunePoints() override { SetShown(runePointsUI, true); }
    void HideRunePoints() override { SetShown(runePointsUI, false); }
    void ShowChampionChestProgress() override { SetShown(championChestProgressUI, true); }
    void HideChampionChestProgress() override { SetShown(championChestProgressUI, false); }
    void AnimateWin() override;
    void AnimateLoss() override;
    // The return button: the list of challenges (the player stays in the challenge).
    void OnProgressReturnButtonPress();
    // The info button: the challenge's popup (its join button hidden while in a challenge).
    void OnInfoClick();

    Platform::Ref<Platform::Text> progressChallengeTitle, recordLabel;
    SharedDataDefinitions::ChallengeRule challenge;
    // Whether the last Show asked for the end chest's display, and how many Shows came with the
    // opening asked for (the track to come plays both).
    bool rewardAnimationAsked = false;
    int openings = 0;

private:
    static void SetShown(const Platform::Ref<Platform::GameObject>& object, bool shown) {
        if (object && object->ActiveSelf() != shown) object->SetActive(shown);
    }
};

}  // namespace Quarrystone::Drovn::Game
