#pragma once
// The header bar over every page of the main menu: the gold, gem, experience, dust and rune
// counters, the reward fly-in that counts them up, and the sliding notices.
//
// A counter shows its visual total: the record's value minus the differences still queued for an
// animation. A reply installs the new record at once; the fly-in's count-up takes its difference
// off the queue when it ends, and the counter reaches the record.
//
// Hiding the header ends its waiting routines; what they would have taken or released (their
// differences, the scheduled icons, the counted sounds and the sound flags) is settled then, so
// the header never stays short or silent afterwards.

#include <glm/vec3.hpp>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/routine.h"
#include "platform/render/particles.h"
#include "platform/tween/tween.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "presentation/main_menu.h"
#include "ui/toolkit/timeline.h"

namespace Quarrystone::Drovn::Game {

// The step and icon tables of the count-ups and the fly-in.
namespace HeaderCounts {
// Steps of a gold count-up; 0: the counter jumps at the end.
int32_t GoldSteps(int32_t amount) noexcept;
// Steps of a gem count-up: small amounts and a few exact bundle sizes count, others jump.
int32_t GemSteps(int32_t amount) noexcept;
int32_t GoldIcons(int32_t amount) noexcept;
int32_t GemIcons(int32_t amount) noexcept;
// Every how many gem steps a landing sound plays (at least 1).
int32_t GemSoundSpacing(int32_t steps) noexcept;
// The floating number's anchored x pulled inside the canvas, a side margin kept.
float ClampFloatingX(float x, float canvasWidth, float textWidth) noexcept;
}  // namespace HeaderCounts

class HeaderStats;

// One sliding notice: down from above the header, a rest, back up; then it destroys itself.
class HeaderNotice final : public Platform::Component {
public:
    Platform::Ref<Platform::Text> label;   // plain text: the notices carry other players' names
    float moveTime = 0.25f;
    Platform::Ease tweenEase = Platform::Ease::OutQuad;

    float moveDelay() const noexcept { return 10.5f - 2.0f * moveTime; }
    void Initialize(const std::string& text, HeaderStats& header);
    // Slides the notice out at once; nothing when it is already going.
    void Dismiss();

protected:
    void OnDisabled() override;

private:
    void MoveUnderHeader();
    void SlideOut(Toolkit::Timeline& steps);
    Platform::Ref<HeaderStats> header_;
    Platform::Sequence sequence_;
    float starty_ = 0.0f;
    bool dismissed_ = false;
};

class HeaderStats final : public HeaderStatAnimationUI {
public:
    using Callback = std::function<void()>;

    // ----- set by the description -----
    Platform::Ref<Platform::Text> goldText, gemsText, levelText, xpText, dustText, runeText;
    // The containers whose scale is punched on arrivals.
    Platform::Ref<Platform::RectTransform> goldPunch, gemPunch, xpPunch, dustPunch, runePunch;
    Platform::Ref<Platform::Image> xpFill;   // the experience bar: its fill amount is the bar's value
    Platform::Ref<Platform::Image> recieveGoldFlash, recieveGemFlash;
    Platform::Ref<Platform::RectTransform> dustBar, runeBar;
    Platform::Ref<Platform::RectTransform> goldIconTarget, gemsIconTarget, xpIconTarget, dustIconTarget;
    // Inactive templates: the icons of each kind, the floating number, the notice.
    Platform::Ref<Platform::GameObject> goldIcon, gemIcon, xpIcon, dustIcon, runeIcon, floatingNumber, noticeTemplate;
    Platform::Ref<Platform::RectTransform> scrollContentRect;   // holds a resting notice
    // The effects: on the counters as experience, dust and rune points land; on the gold and gem
    // counters and at the origin of the other kinds (their trails) as a reward sets off. Each
    // stays inactive until played and goes inactive again once its last particle has died, so the
    // header at rest runs none of them.
    Platform::Ref<Platform::ParticleSystem> xpUpdateParticleSystem, dustUpdateParticleSystem, runeUpdateParticleSystem,
        goldUpdateParticleSystem, gemUpdateParticleSystem, xpTrailParticles, dustTrailParticles, runeTrailParticles;
    Platform::Ref<Platform::ScrollRect> scrollRect;

    // ----- scene values -----
    float floatingTextCallbackDelay = 0.3f, floatingTextHeight = 60.0f;
    glm::vec3 goldIconSpawnDisplacement{0, 48, 0}, gemsIconSpawnDisplacement{48, 48, 0}, otherIconSpawnDisplacement{-48, 48, 0};
    float iconSpawnDisplacementVariance = 15.0f;
    float gemRotMin = -30, gemRotMax = 30, gemRotAmtMin = -180, gemRotAmtMax = 180, gemRotDurMin = 0.6f, gemRotDurMax = 1.2f;
    float dustBarStartY = 0, dustBarEndY = -40, runeBarStartY = 0, runeBarEndY = -40;
    Platform::Color xpFillColor{0.3f, 0.6f, 1, 1}, xpFlashColor{1, 1, 1, 1};
    Platform::Color goldTextColor{1, 0.85f, 0.2f, 1}, gemsTextColor{0.4f, 1, 0.5f, 1}, xpTextColor{0.5f, 0.8f, 1, 1},
        dustTextColor{0.8f, 0.5f, 1, 1}, runeTextColor{1, 0.5f, 0.3f, 1};
    std::string goldRewardApplySound = "GoldApply", gemRewardApplySound = "GemApply", xpRewardApplySound = "XpApply",
                dustRewardApplySound = "DustApply", runeRewardApplySound = "RuneApply";
    std::string goldRewardSpawnSound = "GoldSpawn", gemRewardSpawnSound = "GemSpawn", xpRewardSpawnSound = "XpSpawn",
                dustRewardSpawnSound = "DustSpawn", runeRewardSpawnSound = "RuneSpawn";
    std::string goldRewardMoveSound = "GoldMove", gemRewardMoveSound = "GemMove", xpRewardMoveSound = "XpMove",
                dustRewardMoveSound = "DustMove", runeRewardMoveSound = "RuneMove";
    float startingPitch = 0.8f, pitchIncrease = 0.01f;

    static constexpr int32_t activeGoldMax = 50, activeGemMax = 50, soundsPerSpawn = 3;
    static constexpr float floatingTextSideBuffer = 64.0f;
    static constexpr float NOTIFICATION_DURATION = 10.5f;
    static constexpr float dismissDragHeight = 1.0f;

    // ----- the seam -----
    void AddGoldDiff(int32_t diff) override { goldDiffs.push_back(diff); }
    void AddGemDiff(int32_t diff) override { gemDiffs.push_back(diff); }
    void AddXPDiff(int32_t diff) override { xpDiffs.push_back(diff); }
    void SetGoldUI(int32_t gold) override;

    void RemoveGoldDiff(int32_t diff) override { RemoveFirst(goldDiffs, diff); }
    void RemoveGemDiff(int32_t diff) override { RemoveFirst(gemDiffs, diff); }
    void RemoveXPDiff(int32_t diff) { RemoveFirst(xpDiffs, diff); }
    void SetGemUI(int32_t gems);

    int32_t visualGoldTotal() const;
    int32_t visualGemTotal() const;
    int32_t dustVisualTotal() const;
    int32_t runeVisualTotal() const;
    int32_t xpVisualTotal() const;

    void RefreshHeaderStats();
    void RefreshGold();
    void RefreshGems();
    void RefreshXp();
    void RefreshDust();
    void RefreshRunes();
    void CancelUpdateXPDisplay() override;
    // Hides the header once the latest floating number has finished.
    void Disable();

    // The fly-in of every kind above 0; the callback at once (no gold, gems or experience), after
    // the icons' flight and the number's delay (no gold), or when the gold count-up ends.
    void AnimateRewards(int32_t gold, int32_t gems, int32_t xp, int32_t dust, int32_t runes, glm::vec3 goldOrigin,
                        glm::vec3 gemOrigin, glm::vec3 xpOrigin, glm::vec3 dustOrigin, glm::vec3 runeOrigin,
                        Callback callback);

    // Shows the notice now, or queues it behind the one shown (10.5 s apart, real time).
    void LoadNotification(const std::string& notification) override;
    void SetTimePassedNearComplete() noexcept { notificationTimePassed = 10.25f; }

    // ----- state, read by tests -----
    std::deque<int32_t> goldDiffs, gemDiffs, xpDiffs, dustDiffs, runeDiffs;
    int32_t activeGoldCount = 0, activeGemCount = 0;
    int32_t goldSfxCount = 0, gemSfxCount = 0;
    bool spawnSoundPlaying = false, moveSoundPlaying = false;
    bool goldTextSequenceComplete = true;
    std::vector<std::string> pendingNotifications;
    double lastNotificationTime = -1000.0;
    float notificationTimePassed = 0.0f;

protected:
    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;

private:
    friend class HeaderNotice;
    struct Pitch {
        float pitch = 0.8f;
        double cooldown = -1.0;
    };
    static void RemoveFirst(std::deque<int32_t>& diffs, int32_t diff);
    static void TakeFirst(std::deque<int32_t>& diffs) {
        if (!diffs.empty()) diffs.pop_front();
    }

    // Subscribes to the menu's events once it exists (and redraws), nothing before or after.
    void TrySubscribe();
    Platform::Routine UpdateGoldDisplay(int32_t amount, Callback callback);
    Platform::Routine WaitForGemMove(int32_t amount);
    Platform::Routine UpdateGemDisplay(int32_t amount);
    Platform::Routine UpdateXPDisplay(int32_t amount);
    Platform::Routine UpdateBarDisplay(int32_t amount, bool dust);
    Platform::Routine SetSfxCount(bool gold);
    Platform::Routine PlayOnce(std::string name, bool spawn);
    Platform::Routine IconAfter(float delay, glm::vec3 origin, bool gold);
    Platform::Routine CallbackAfter(Callback callback, float delay);
    Platform::Routine DelayNotification();

    // The callback runs once: when its fly-in ends, or when the header is hidden first.
    Callback Waiting(Callback callback);
    static void Fire(const std::shared_ptr<Callback>& once);
    void OnGemAnimationStop();
    void UpdateXPLabel(int32_t amount);
    void StartXpFillflashSequence();
    bool Punch(const Platform::Ref<Platform::RectTransform>& container, bool small);
    void Flash(const Platform::Ref<Platform::Image>& flash, float in, float out);
    void PlayApply(const std::string& clip, Pitch& pitch);
    void PlayGoldSound();
    void PlayGemSound();
    void PlaySpawnSfx(const std::string& name);
    void PlayMoveSfx(const std::string& name);
    void AnimateFloatingText(int32_t amount, glm::vec3 origin, glm::vec3 displacement, Platform::Color color, Callback then);
    void AnimateGold(int32_t amount, glm::vec3 origin, Callback callback);
    void AnimateGems(int32_t amount, glm::vec3 origin);
    void StartIcons(int32_t icons, glm::vec3 origin, bool gold);
    enum class Kind { Gold, Gems, Other };
    void AnimateIconToTarget(Platform::RectTransform* target, glm::vec3 origin, Platform::GameObject* icon, Kind kind);
    void AnimateBar(const Platform::Ref<Platform::RectTransform>& bar, Platform::Tween& tween, float endY, Platform::Ease ease);
    // Plays an effect (moved to `at` first, when given) and puts it away once it has died down.
    void PlayEffect(const Platform::Ref<Platform::ParticleSystem>& effect, const glm::vec3* at = nullptr);
    Platform::Routine PutAwayWhenDone(Platform::Ref<Platform::ParticleSystem> effect);
    void ShowNotice(const std::string& text);
    float ClipLength(const std::string& name);

    Pitch goldPitch_, gemPitch_, xpPitch_, dustPitch_, runePitch_;
    Platform::Tween xpSliderTween_, dustBarTween_, runeBarTween_;
    Platform::Sequence xpFillflashSequence_, goldAmountTextSequence_;
    std::vector<Platform::RoutineId> xpDisplays_;
    Platform::RoutineId gemTextAnimation_{};
    bool updateGemDisplayRunning_ = false;
    bool waitingForGem_ = false;
    bool subscribed_ = false;
    Platform::Subscription addedSubscription_, refreshSubscription_;
    Platform::Ref<MainMenuUI> subscribedMenu_;
    std::vector<std::shared_ptr<Callback>> waitingCallbacks_;
    // What the waiting routines would take or release, settled when the header is hidden.
    int32_t goldCounting_ = 0, gemWaiting_ = 0, xpCounting_ = 0, dustCounting_ = 0, runeCounting_ = 0;
    int32_t goldScheduled_ = 0, gemScheduled_ = 0;
    bool delayRunning_ = false;
};

}  // namespace Quarrystone::Drovn::Game
