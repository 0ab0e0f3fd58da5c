#pragma once
// The card-of-the-day popup: today's boosted card on its tile, the boost, a countdown to the next
// card and, while the shop's card-of-the-day deal is still open, a notice. It opens by itself once
// per card-of-the-day date when a new card arrives, on demand from the battle page's tile, and
// after the level-up screen that reaches the feature's level. Its slot of the main menu
// (MenuScreens::cardOfTheDay).
//
// The dates: "LastCOTDDate" keeps the date (midnight) of the card clock of every showing, written
// in the device's date-and-time form (`shownDateFormat`, the invariant culture's general form
// here); a missing or unreadable value counts as the earliest date.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/event.h"
#include "platform/render/particles.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "presentation/main_menu.h"
#include "rules/json/date_time.h"
#include "ui/toolkit/timeline.h"

namespace Quarrystone::Drovn::Game {

class PlayerModelCoordinator;

// A card tile as the card-of-the-day screens show it: the art with its border, the name and the
// level line.
struct CardFace {
    Platform::Ref<Platform::RectTransform> rect;
    Platform::Ref<Platform::CanvasGroup> group;
    Platform::Ref<Platform::Image> art, border;
    Platform::Ref<Platform::Text> name, level;
};

class CardOfTheDayScreen final : public CardOfTheDayUI {
public:
    static constexpr std::string_view LastShownKey = "LastCOTDDate";
    // The automatic opening leaves a card alone that changes sooner than this.
    static constexpr int64_t MinTicksBeforeChange = 10 * DateTime::TicksPerMinute;

    // ----- CardOfTheDayUI -----
    void Show(const SharedDataDefinitions::CardOfTheDayPayload& payload) override;
    void ShowIfNotChangingSoon(const SharedDataDefinitions::CardOfTheDayPayload& payload) override;
    void Hide() override;

    // The close button.
    void OnButtonPress() { Hide(); }
    // Redraws the card and the description.
    void RefreshUI(const SharedDataDefinitions::CardOfTheDayPayload& payload);
    // The countdown: at once, then every second of real time.
    Platform::Routine TimerRefresh();

    // ----- the rules, for the screen and its tests -----
    // The date part (midnight) of a time.
    static DateTime DateOf(DateTime time) noexcept;
    // From the card clock to the next midnight of it.
    static int64_t TicksToNextCard(DateTime cardClock) noexcept;
    // The date a stored "LastCOTDDate" names, or the earliest date when it cannot be read.
    static DateTime StoredDate(std::string_view stored, std::string_view format);
    static std::string DateText(DateTime date, std::string_view format);
    // The shop's card-of-the-day deal (daily-deal slot 1) offers the card and is not bought.
    static bool DealOpen(const SharedDataDefinitions::Player* player, int32_t card) noexcept;

    // ----- set in the scene -----
    CardFace cardUI;
    Platform::Ref<Platform::Text> title, description, countdownTimer, cardName, cardOfDayDealNotification;
    Platform::Ref<Platform::Image> background;
    Platform::Ref<Platform::RectTransform> cardRect, descRect;
    Platform::Ref<Platform::CanvasGroup> cardCanvasGroup, buttonCanvas;
    Platform::Ref<Platform::ParticleSystem> cardEffect;
    std::string cardDisplaySound = "CardReveal";
    float backgroundFadeDuration = 0.25f, cardScaleInDuration = 0.25f, cardScaleOutDuration = 0.2f,
          descPunchDuration = 0.3f, buttonFadeDuration = 0.25f, pauseBeforeCard = 0.1f, pauseBeforeDesc = 0.1f,
          pauseBeforeTimer = 0.1f;
    float cardPunchScale = 0.15f, descStartScale = 0.5f, descPunchScale = 0.15f;
    // The device's date-and-time form of "LastCOTDDate".
    std::string shownDateFormat = "MM/dd/yyyy HH:mm:ss";

    bool openAnimating = false;
    // The opening's steps as it laid them out, for tests.
    std::vector<Toolkit::TimelineStep> steps;

protected:
    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    PlayerModelCoordinator* Coordinator();
    void Countdown();
    void Open();

    Platform::Sequence openSequence;
    Platform::Subscription changed, refreshed;
    Platform::RoutineId timer{};
    // The layout's own look, kept at creation: the sequence returns to it.
    Platform::Color backgroundColor{}, titleColor{}, cardNameColor{}, descriptionColor{}, noticeColor{}, timerColor{};
    glm::vec3 cardScale{1.0f}, descScale{1.0f};
};

ScreenTemplate CardOfTheDayScreenTemplate();

}  // namespace Quarrystone::Drovn::Game
