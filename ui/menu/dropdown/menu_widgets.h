#pragma once
// The battle page's options dropdown (the options popup, the replay list, the games service, the
// news and the leaderboards, with the news and support badges and the client's version), the
// games service popup (sign in or out, achievements), the account chooser shown when the social
// account signed in to belongs to another character, and the end credits.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/tween/tween.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "presentation/main_menu.h"
#include "ui/toolkit/popup_handler.h"

namespace Quarrystone::Drovn::Game {

class OptionsDropdownScreen final : public OptionsDropdownUI {
public:
    static constexpr float kClosedScale = 0.25f, kOpenSeconds = 0.35f;

    void Show(PlayerModelCoordinator* coordinator) override;
    void Hide() override;
    void updateBadges(bool hasNews, bool hasSupport) override;
    void PlayOpenTween();
    // The entries: each closes the dropdown first.
    void OpenOptionsPopup();
    void OpenReplayPopup();
    void OpenAchievements();
    void OpenNews();
    void OpenOpenLeaderboard();

    Platform::Ref<PopupHandler> disabler;
    Platform::Ref<Platform::RectTransform> dropdownContainer;
    Platform::Ref<Platform::GameObject> supportNotif, newsNotif;
    Platform::Ref<Platform::Image> achievementButtonImage;
    Platform::Sequence openSequence;

protected:
    void OnCreate() override { RegisterInstance<OptionsDropdownUI>(*this); }

private:
    BattleScreenUI* battleScreenUI();
};

// The client's version: "v" and the controller's version, set when the label starts.
class VersionUI final : public Platform::Component {
public:
    Platform::Ref<Platform::Text> label;

protected:
    void OnStart() override;
};

class GPGSScreen final : public GPGSUI {
public:
    void SetGPGConnectionState(bool isConnected) override;
    void Show() override;
    void Hide() override;
    void OnGPGButtonPress();
    void OnGPAchievementsButtonClick();

    Platform::Ref<PopupHandler> disabler;
    Platform::Color gpSignedInColor{0.3f, 0.7f, 0.35f, 1}, gpSignedOutColor{0.5f, 0.5f, 0.55f, 1};
    Platform::Color gpAchSignedInColor{0.95f, 0.75f, 0.25f, 1}, gpAchSignedOutColor{0.4f, 0.4f, 0.45f, 1};
    Platform::Ref<Platform::Image> gpButtonSprite, gpAchievementsButtonSprite;
    Platform::Ref<Platform::Text> gpButtonText;
    Platform::Ref<Platform::Button> GPGSAchievementsButton;

protected:
    void OnCreate() override;

private:
    // Until the social manager exists, a frame at a time; then its sign-in look.
    Platform::Routine WaitForSocialManager();
};

class AssociateDeviceScreen final : public AssociateDeviceUI {
public:
    static constexpr int32_t ThisCharacter = 0, OtherCharacter = 1;

    void Show(const SharedDataDefinitions::AssociateSocialIDPayload& payload,
              SharedDataDefinitions::SocialSource platform) override;
    void CurrentCharButtonClick() { Choose(ThisCharacter); }
    void OtherCharButtonClick() { Choose(OtherCharacter); }
    void ConfirmButtonClick();
    void Close();
    void BackButton();

    Platform::Ref<Platform::Text> DescriptionText;
    std::vector<Platform::Color> BGColors{{0.25f, 0.27f, 0.35f, 1}, {0.3f, 0.6f, 0.35f, 1}};
    Platform::Ref<PopupHandler> disabler;
    std::vector<Platform::Ref<Platform::Text>> Name, TierLabel, LevelText;
    std::vector<Platform::Ref<Platform::GameObject>> SelectButton;
    std::vector<Platform::Ref<Platform::Image>> Arrow, CharBackground;
    Platform::Ref<Platform::GameObject> ChooseText, ConfirmButton;
    int32_t currentChoice = -1;
    std::string platformString;

protected:
    void OnCreate() override;

private:
    void Choose(int32_t i);
};

class EndCreditsScreen final : public EndCreditsCrawl {
public:
    void Enable() override;
    void ExitCredits() override;

    float disallowExitForSeconds = 3;
    Platform::Ref<PopupHandler> disabler;
    Platform::Ref<Platform::RectTransform> t;            // the scrolling body
    float Speed = 1;                                      // local units per second of game time
    Platform::Ref<Platform::RectTransform> container;    // holds the credit texts
    Platform::Ref<Platform::RectTransform> Bottom;       // marks their end
    glm::vec3 lastgoodpos{0.0f};
    double allowExitTime = 0;
    Platform::Ref<Platform::RectTransform> parentTrans;

protected:
    void OnFrame() override;
};

}  // namespace Quarrystone::Drovn::Game
