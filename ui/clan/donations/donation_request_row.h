#pragma once
// A clan member's card request as a row of the clan hub's list (template 3), and its donate
// button, pressed or held.
//
// The row shows the requester and the card, the copies received of those allowed (a slider and a
// label), the player's own copies of the card, the request's age and, in its information box, the
// player's donation gold left today. Another member's open request has a donate button in one of
// five states; a press donates one copy when it may, or tells why not. One donation is in flight
// at a time across all rows: sending one turns every donate button off until its reply. A
// completed request (0 allowed) shows a full slider, the received count alone and the completed
// look.
//
// The donate button donates once on release; held for `holdDelay` seconds of unscaled time it
// donates again each time the buttons come back on (one per reply) until the request is full,
// and only to the request the press began on. Sliding off the button donates nothing.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/client_clock.h"
#include "platform/engine/engine.h"
#include "platform/text/date_format.h"
#include "platform/tween/tween.h"
#include "platform/ui/events.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "ui/clan/donations/donation_rules.h"
#include "ui/clan/lines/clan_entries.h"
#include "ui/clan/lines/clan_lines.h"

namespace Quarrystone::Drovn::Game {

// The localized name of a card: its entry of the card name table and "_Name".
std::string DonationCardName(Platform::Engine& engine, int32_t cardId);

// Class-wide: whether donate buttons may be pressed (off while a donation is on its way).
struct DonationButtonsShared {
    bool active = true;
};

class DonationRequestMessageUI final : public ClanTimedRow {
public:
    static bool& DonationButtonsActive(Platform::Engine& engine) { return engine.Statics<DonationButtonsShared>().active; }
    // The completed and open colours of the header strip.
    static constexpr Platform::Color CompleteStripColor{0.613f, 0.4849161f, 0.08643298f, 1};
    static constexpr Platform::Color OpenStripColor{1, 0.7887365f, 0.1397059f, 1};

    // ----- set in the template -----
    Platform::Ref<Platform::Text> headerText;
    Platform::Ref<Platform::RectTransform> donationsRemainingContainer;
    Platform::Ref<Platform::RichText> donationsReceivedText, donationsRemainingText, cardsRemainingText;
    Platform::Ref<Platform::GameObject> donateButton, cardsRemainingContainer, completeLabel;
    Platform::Ref<Platform::Image> cardSprite, raritySprite, donationButtonBackground;
    std::vector<Platform::Ref<Platform::Image>> greyscaleTargets;
    std::vector<Platform::Ref<Platform::RichText>> textAlphaTargets, textPartialAlphaTargets;
    std::vector<Platform::Ref<Platform::Text>> uTextPartialAlphaTargets;
    Platform::Ref<Platform::Slider> donationsReceivedSlider;
    Platform::Ref<Platform::Button> donationSendButton;
    Platform::Color buttonActiveColor{}, buttonDisabledColor{};
    float slideDuration = 0.5f;
    float donationsTweenDuration = 0.25f;
    float alphaTarget = 0.5f;
    float partialAlphaTarget = 0.5f;
    Platform::Ease slideEase = Platform::Ease::Linear;
    Platform::AnimationCurve donationsTweenEase = Platform::AnimationCurve::EaseInOut();

    // ----- state -----
    std::string id;
    int32_t totalDonated = 0, totalAllowed = 0;
    Platform::Tween sliderTween;
    int32_t requestedCard = 0;
    std::string initiatingPlayer;
    DonationButtonState buttonState = DonationButtonState::CanDonate;
    std::shared_ptr<DonationRequestEntryData> donationData;
    Platform::UtcTime clanChangeTime = Platform::MinDate();
    bool infoDisplayed = false;
    bool animateIncrease = false;

    void SetupItemData(std::shared_ptr<VirtualEntryData> record) override;
    void RefreshUI();
    void UpdateTimeStamp() { UpdateTime(); }
    void SetButtonInteractible(bool isInteractible);
    void AnimateReward(int32_t goldReward, int32_t xpReward);
    void DonatePress();
    void OnInfoPress();
    void Remove();
    void AddDonationReceived();
    void SetComplete();
    void SetIncomplete();
    void UpdateButtonUI();
    void SendAddDonation();
    void TweenInDonationsContainer(Platform::RectTransform& rect);

protected:
    void OnEnabled() override;
    void OnFrame() override;
    void VisitRefs(Platform::RefVisitor& visit) override;

private:
    bool OwnRequest() const;
    std::string CardName() const;
    void FadeTargets(bool complete);
    Platform::Tween infoTween_;
};

class DonateButtonUI final : public Platform::Component, public Platform::IPointerDownHandler,
                             public Platform::IPointerUpHandler, public Platform::IPointerExitHandler {
public:
    static constexpr float NeverPressed = 10'000'000.0f;

    Platform::Ref<DonationRequestMessageUI> donationUI;
    float lastPress = NeverPressed;
    float holdDelay = 1;
    bool pointerDown = false;
    std::string pressDownId;

    void OnPointerDown(Platform::PointerEventData& eventData) override;
    void OnPointerUp(Platform::PointerEventData& eventData) override;
    void OnPointerExit(Platform::PointerEventData& eventData) override;

protected:
    void OnFrame() override;
    void VisitRefs(Platform::RefVisitor& visit) override { visit(donationUI); }
};

}  // namespace Quarrystone::Drovn::Game
