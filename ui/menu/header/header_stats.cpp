/*
 * Shows the player's gold, gems, XP, dust and runes, animates rewards flying into those counters,
 * and shows queued notices. The menu's reward event leads to AnimateRewards, which puts each
 * amount in a queue of differences and starts texts, icons and counting routines. A shown total is
 * the player's record less the queued differences, so a counter lags behind the record until its
 * routine or tween takes the entry off again. Counters of running routines let OnDisabled settle
 * the entries of routines that end with the hidden object. Notices show one at a time, spaced by a
 * waiting routine that a dismissal can cut short.
 */
#include "ui/menu/header/header_stats.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <utility>

#include <glm/gtc/quaternion.hpp>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/engine/instance.h"
#include "platform/text/localization.h"
#include "platform/text/number_format.h"
#include "platform/ui/ui_system.h"
#include "ui/toolkit/member_tween.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;
using Platform::Ease;

// ----- the tables -----

namespace HeaderCounts {

// The number of counting steps, no more than the amount, so that each step adds at least 1: 7
// gives 7, 500 gives 15, 5000 gives 30. Above 100000 it is 0, and UpdateGoldDisplay then skips its
// loop, division included, and goes straight to the final total.
int32_t GoldSteps(int32_t amount) noexcept {
    if (amount <= 1000) return std::min(amount, 15);
    if (amount <= 10000) return std::min(amount, 30);
    if (amount <= 100000) return std::min(amount, 50);
    return 0;
}

// Above 40 just the five listed amounts are counted up. Another one, such as 100, gives 0 steps,
// and the label changes when the entry is taken off the queue.
int32_t GemSteps(int32_t amount) noexcept {
    if (amount <= 40) return std::min(amount, 7);
    switch (amount) {
        case 250: return 13;
        case 600: return 17;
        case 1250: return 25;
        case 3250: return 30;
        case 7000: return 35;
        default: return 0;
    }
}

// Unlike the steps, the icons never drop to 0 for a positive amount: 200000 gold sends 50 icons
// although it has no counting steps. A negative amount gives none.
int32_t GoldIcons(int32_t amount) noexcept {
    if (amount < 16) return std::max(amount, 0);
    if (amount <= 1000) return 15;
    if (amount <= 10000) return 30;
    return 50;
}

// Ranges here, not exact amounts: 100 gems send 13 icons, while GemSteps gives 0 for the same
// amount.
int32_t GemIcons(int32_t amount) noexcept {
    if (amount < 41) return std::clamp(amount, 0, 7);
    if (amount <= 250) return 13;
    if (amount <= 600) return 17;
    if (amount <= 1250) return 25;
    if (amount <= 3250) return 30;
    return 35;
}

// Fewer steps than sounds per spawn would give a spacing of 0: every step then sounds.
int32_t GemSoundSpacing(int32_t steps) noexcept { return std::max(steps / HeaderStats::soundsPerSpawn, 1); }

float ClampFloatingX(float x, float canvasWidth, float textWidth) noexcept {
    // The bounds mirror each other around 0. Without the buffer, a canvas of 1000 and a text of
    // 200 allow -300 to 300.
    const float low = textWidth - canvasWidth / 2 + HeaderStats::floatingTextSideBuffer;
    const float high = canvasWidth / 2 - textWidth - HeaderStats::floatingTextSideBuffer;
    // A text too wide for the canvas makes low exceed high, which std::clamp does not allow, so
    // such a text goes to the middle.
    return low <= high ? std::clamp(x, low, high) : 0.0f;
}

}  // namespace HeaderCounts

namespace {

Platform::Tweens& TweensOf(Platform::Engine& engine) { return Platform::Tweens::Of(engine); }

std::string N0(int64_t value) { return Platform::FormatNumber(value, "N0"); }

// Added up in 64 bits, so that several large rewards in the queue cannot overflow before Saturated
// brings the result back into range.
int64_t Sum(const std::deque<int32_t>& diffs) { return std::accumulate(diffs.begin(), diffs.end(), int64_t{0}); }

int32_t Saturated(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// Borrowed pointers into the live game state. They are looked up again for each use and must not
// be kept across a co_await, since the player or the menu may be replaced meanwhile.
struct Record {
    const SDD::Player* player = nullptr;
    const SDD::MetaRuleset* rules = nullptr;
    MainMenuUI* menu = nullptr;
    const SDD::PlayerProgress* progress() const { return player && player->PlayerProgress ? &*player->PlayerProgress : nullptr; }
};

Record RecordOf(Platform::Engine& engine) {
    Record r;
    GameMaster* master = GameMaster::instance(engine);
    // With no master or coordinator the record stays all null, and progress() is then null too.
    // Callers test that one pointer before reading a total.
    if (!master || !master->pmc) return r;
    r.player = master->pmc->player.get();
    r.rules = master->MetaRuleset ? &*master->MetaRuleset : nullptr;
    r.menu = master->pmc->mainMenu.get();
    return r;
}

// Entry `level` of the progression table; 0 when the table or the entry is missing.
int32_t Needed(const Record& r, int32_t level) {
    if (!r.rules || !r.rules->ProgressionRules || level < 0) return 0;
    const auto& table = *r.rules->ProgressionRules;
    return static_cast<size_t>(level) < table.size() ? table[static_cast<size_t>(level)] : 0;
}

// A bar of a missing or zero entry is full.
float Fraction(int32_t value, int32_t needed) { return needed > 0 ? static_cast<float>(value) / static_cast<float>(needed) : 1.0f; }

void Write(const Platform::Ref<Platform::Text>& text, std::string_view value) {
    if (text) text->SetText(value);
}

std::string XpLine(int64_t value, int32_t needed) { return N0(value) + " / " + N0(needed); }

std::string MaxedOut(Platform::Engine& engine) {
    const std::string& text = Platform::Localization::Of(engine).Get("MaxedOut");
    // A missing translation falls back to the key itself, so the label does not go blank.
    return text.empty() ? std::string("MaxedOut") : text;
}

constexpr int32_t kMaxDisplayLevel = 20;

}  // namespace

// ----- the counters -----

void HeaderStats::OnCreate() { RegisterInstance<HeaderStatAnimationUI>(*this); }

void HeaderStats::OnEnabled() {
    // The menu may not stand yet: each frame looks for it until it does (OnFrame).
    TrySubscribe();
    // Both bars wait hidden at their start height, and AnimateBar shows them when a reward of
    // their kind arrives. Only y is set; x keeps its place.
    for (auto [bar, y] : {std::pair{dustBar.get(), dustBarStartY}, std::pair{runeBar.get(), runeBarStartY}}) {
        if (!bar) continue;
        bar->SetAnchoredPosition({bar->anchoredPosition().x, y});
        bar->object().SetActive(false);
    }
}

void HeaderStats::TrySubscribe() {
    MainMenuUI* found = RecordOf(engine()).menu;
    // Once per menu: a menu built anew (a restart's) is listened to in place of the old one.
    if (!found || (subscribed_ && subscribedMenu_.get() == found)) return;
    MainMenuUI& menu = *found;
    subscribedMenu_ = menu;
    // The handler passes the event's values straight on to AnimateRewards, which expects the
    // record to include the rewards already, since the totals subtract them.
    addedSubscription_ = menu.OnHeaderStatsAdded.SubscribeScoped(
        [this](int32_t gold, int32_t gems, int32_t xp, int32_t dust, int32_t runes, glm::vec3 goldOrigin, glm::vec3 gemOrigin,
               glm::vec3 xpOrigin, glm::vec3 dustOrigin, glm::vec3 runeOrigin, const Callback& callback) {
            AnimateRewards(gold, gems, xp, dust, runes, goldOrigin, gemOrigin, xpOrigin, dustOrigin, runeOrigin, callback);
        });
    refreshSubscription_ = menu.OnHeaderStatsRefreshed.SubscribeScoped([this] { RefreshHeaderStats(); });
    subscribed_ = true;
    // Refreshes at once, because the counters may have changed before this menu was being listened
    // to.
    RefreshHeaderStats();
}

void HeaderStats::OnDisabled() {
    if (subscribed_) pendingNotifications.clear();
    // Cleared so that the next enabling subscribes again, even to the same menu.
    subscribed_ = false;
    subscribedMenu_ = {};
    addedSubscription_.Reset();
    refreshSubscription_.Reset();
    // What waits for a fly-in's end (a scroll lock's release, say) goes on now: the fly-in is over.
    // Not while the header is destroyed (the scene's end): what the callbacks reach may be gone.
    auto waiting = std::move(waitingCallbacks_);
    // The list is moved out first: a callback that starts another fly-in adds to the emptied
    // member, not to the list being walked.
    waitingCallbacks_.clear();
    if (!object().IsDestroyed())
        for (const auto& callback : waiting) Fire(callback);
    // The routines end with the hidden object: settle what they would have taken and released.
    for (int32_t i = 0; i < goldCounting_; ++i) TakeFirst(goldDiffs);
    // Each waiting gem routine owes one entry, and so does the display that is counting: two
    // waiting and one running take three.
    for (int32_t i = 0; i < gemWaiting_ + (updateGemDisplayRunning_ ? 1 : 0); ++i) TakeFirst(gemDiffs);
    for (int32_t i = 0; i < dustCounting_; ++i) TakeFirst(dustDiffs);
    for (int32_t i = 0; i < runeCounting_; ++i) TakeFirst(runeDiffs);
    for (int32_t i = 0; i < xpCounting_; ++i) TakeFirst(xpDiffs);
    goldCounting_ = gemWaiting_ = dustCounting_ = runeCounting_ = xpCounting_ = 0;
    updateGemDisplayRunning_ = waitingForGem_ = false;
    xpDisplays_.clear();
    // Icons scheduled but not yet flying were already counted as active, and their IconAfter
    // routines will not come to release them. With 10 active and 4 of them scheduled, 6 remain for
    // the icons in flight, whose timelines release their own.
    activeGoldCount = std::max(activeGoldCount - goldScheduled_, 0);
    activeGemCount = std::max(activeGemCount - gemScheduled_, 0);
    goldScheduled_ = gemScheduled_ = 0;
    goldSfxCount = gemSfxCount = 0;
    // PlayOnce would have cleared these flags after the clip. Left set, they would mute spawn and
    // move sounds for good once the header is shown again.
    spawnSoundPlaying = moveSoundPlaying = false;
    // And the effects they would have put away.
    if (!object().IsDestroyed())
        for (const Platform::Ref<Platform::ParticleSystem>* effect :
             {&xpUpdateParticleSystem, &dustUpdateParticleSystem, &runeUpdateParticleSystem, &goldUpdateParticleSystem,
              &gemUpdateParticleSystem, &xpTrailParticles, &dustTrailParticles, &runeTrailParticles})
            if (Platform::ParticleSystem* system = effect->get()) {
                system->Stop(true, Platform::ParticleSystem::StopBehavior::StopEmittingAndClear);
                system->object().SetActive(false);
            }
    delayRunning_ = false;
}

// Takes out one matching entry: {5, 5} less 5 leaves {5}. A value that is not in the queue changes
// nothing.
void HeaderStats::RemoveFirst(std::deque<int32_t>& diffs, int32_t diff) {
    auto found = std::find(diffs.begin(), diffs.end(), diff);
    if (found != diffs.end()) diffs.erase(found);
}

int32_t HeaderStats::visualGoldTotal() const {
    const Record r = RecordOf(engine());
    // A record of 150 with a queued 50 shows 100, the total from before the reward, until the
    // counting ends.
    return r.progress() ? Saturated(r.progress()->Gold - Sum(goldDiffs)) : 0;
}
int32_t HeaderStats::visualGemTotal() const {
    const Record r = RecordOf(engine());
    return r.progress() ? Saturated(r.progress()->Gems - Sum(gemDiffs)) : 0;
}
int32_t HeaderStats::dustVisualTotal() const {
    const Record r = RecordOf(engine());
    return r.progress() ? Saturated(r.progress()->CraftingDust - Sum(dustDiffs)) : 0;
}
int32_t HeaderStats::runeVisualTotal() const {
    const Record r = RecordOf(engine());
    if (!r.progress()) return 0;
    // The shown runes join the season's points and the permanent ones; without a season just the
    // permanent ones count. The progress test above also guarantees that player is set.
    const int64_t season = r.player->Season ? r.player->Season->RunePoints : 0;
    return Saturated(season + r.progress()->PermanentRunePoints - Sum(runeDiffs));
}
int32_t HeaderStats::xpVisualTotal() const {
    const Record r = RecordOf(engine());
    if (!r.progress()) return 0;
    int64_t value = r.progress()->Experience - Sum(xpDiffs);
    // Experience is counted within a level, so a negative value means that the queued XP crossed a
    // level. With 10 in the new level, 30 queued and a previous level of 100, -20 becomes 80. It
    // goes back one level only.
    if (value < 0) value += Needed(r, std::max(0, r.progress()->Level - 1));
    return Saturated(value);
}

void HeaderStats::SetGoldUI(int32_t gold) { Write(goldText, N0(gold)); }
void HeaderStats::SetGemUI(int32_t gems) { Write(gemsText, N0(gems)); }

void HeaderStats::RefreshHeaderStats() {
    RefreshGold();
    RefreshGems();
    RefreshXp();
    RefreshDust();
    RefreshRunes();
}

void HeaderStats::RefreshGold() {
    const Record r = RecordOf(engine());
    // The gold label stays as it is while the battle screen has a header update pending, and also
    // while there is no menu or battle screen. The other counters need just the player's progress.
    if (!r.progress() || !r.menu || !r.menu->battleScreen || r.menu->battleScreen->pendingHeaderUpdate) return;
    Write(goldText, N0(visualGoldTotal()));
}
void HeaderStats::RefreshGems() {
    if (RecordOf(engine()).progress()) Write(gemsText, N0(visualGemTotal()));
}
void HeaderStats::RefreshDust() {
    if (RecordOf(engine()).progress()) Write(dustText, N0(dustVisualTotal()));
}
void HeaderStats::RefreshRunes() {
    if (RecordOf(engine()).progress()) Write(runeText, N0(runeVisualTotal()));
}

void HeaderStats::RefreshXp() {
    const Record r = RecordOf(engine());
    const SDD::PlayerProgress* p = r.progress();
    if (!p) return;
    const int32_t display = r.player->DisplayLevel();
    Write(levelText, std::to_string(display));
    // At the top level there is no next entry to fill towards, so the bar is full and the text
    // replaces the numbers.
    if (display == kMaxDisplayLevel) {
        if (xpFill) xpFill->SetFillAmount(1.0f);
        Write(xpText, MaxedOut(engine()));
        return;
    }
    int32_t needed = Needed(r, p->Level);
    int64_t value = p->Experience - Sum(xpDiffs);
    // The same step back as in xpVisualTotal, but the needed amount must change with it: 80 is
    // then shown out of the previous level's 100, not out of the new level's amount.
    if (value < 0) {
        needed = Needed(r, std::max(0, p->Level - 1));
        value += needed;
    }
    if (xpFill) xpFill->SetFillAmount(Fraction(Saturated(value), needed));
    Write(xpText, XpLine(value, needed));
}

void HeaderStats::CancelUpdateXPDisplay() {
    // The list also holds the ids of displays that have finished, since it is emptied only here
    // and in OnDisabled.
    for (Platform::RoutineId id : xpDisplays_) StopRoutine(id);
    xpDisplays_.clear();
    // With the queue emptied, the next refresh shows the full recorded XP. The count must go to 0
    // as well, or OnDisabled would take entries that belong to later rewards.
    xpDiffs.clear();
    xpCounting_ = 0;
}

void HeaderStats::Disable() {
    // Does nothing while a floating text is still running, so a caller that needs the header
    // hidden has to ask again after the text ends.
    if (!goldTextSequenceComplete) return;
    goldAmountTextSequence_.Kill();
    object().SetActive(false);
}

void HeaderStats::UpdateXPLabel(int32_t amount) {
    const Record r = RecordOf(engine());
    const SDD::PlayerProgress* p = r.progress();
    if (!p) return;
    const bool levelUpPending = r.menu && r.menu->levelUpPending;
    Write(levelText, std::to_string(r.player->DisplayLevel()));
    if (r.player->DisplayLevel() == kMaxDisplayLevel && !levelUpPending) {
        if (xpFill) xpFill->SetFillAmount(1.0f);
        Write(xpText, MaxedOut(engine()));
        return;
    }
    int32_t needed = Needed(r, p->Level);
    // Read while this reward is still queued, so it is the total before the reward: 20 plus an
    // amount of 30 moves a bar of 100 from 0.2 to 0.5.
    const int32_t before = xpVisualTotal();
    int64_t end = int64_t{before} + amount;
    // While a level-up waits to be shown, the bar fills the previous level to its end: from 80 of
    // 100 it goes to 100, whatever the amount, and the rest appears with the refresh after the
    // tween.
    if (levelUpPending) {
        Write(levelText, std::to_string(p->Level));
        needed = Needed(r, std::max(0, p->Level - 1));
        end = needed;
    }
    if (xpFill) xpFill->SetFillAmount(Fraction(before, needed));
    if (xpSliderTween_.IsActive()) {
        // The earlier tween's completion handler takes its entry off xpDiffs, so the text below
        // reads the total afresh instead of reusing the value from before.
        xpSliderTween_.Complete();
        xpSliderTween_.Kill();
    }
    Write(xpText, XpLine(xpVisualTotal(), needed));
    if (!xpFill) return;
    xpSliderTween_ = Toolkit::TweenMember(xpFill, &Platform::Image::fillAmount, &Platform::Image::SetFillAmount,
                                 Fraction(Saturated(end), needed), 0.5f)
                         .OnUpdate([this, needed] {
                             // The numbers follow the bar instead of running on a clock of their
                             // own: a fill of 0.25 with 200 needed shows 50.
                             if (xpFill) Write(xpText, XpLine(static_cast<int64_t>(xpFill->fillAmount() * needed), needed));
                         })
                         .OnComplete([this] {
                             // The entry leaves the queue before the refresh, which therefore
                             // shows the total with this reward included.
                             TakeFirst(xpDiffs);
                             RefreshHeaderStats();
                             MainMenuUI* menu = RecordOf(engine()).menu;
                             // The level-up screen opens after the bar has filled, and not while a
                             // card's level-up is pending or being shown.
                             if (menu && menu->levelUpPending && !menu->cardLevelUpPending && !menu->cardLevelingUp)
                                 menu->ShowLevelUpUI();
                         });
}

void HeaderStats::StartXpFillflashSequence() {
    if (!xpFill) return;
    xpFillColor.a = xpFlashColor.a = 1.0f;
    Platform::Tweens& tweens = TweensOf(engine());
    Toolkit::Timeline steps{tweens};
    xpFillflashSequence_ = steps.sequence;
    // After the first flash, the steps at 0.8, 0.84 and 0.88 each start before the one before has
    // ended, which makes a short flicker. The last one ends latest and leaves the bar in its fill
    // color.
    steps.Append(TweenColor(tweens, *xpFill, xpFlashColor, 0.12f), "flashes");
    steps.At(0.8f, TweenColor(tweens, *xpFill, xpFillColor, 0.17f), "fills");
    steps.At(0.84f, TweenColor(tweens, *xpFill, xpFlashColor, 0.1f), "flashes");
    steps.At(0.88f, TweenColor(tweens, *xpFill, xpFillColor, 0.2f), "fills");
    xpFillflashSequence_.OnComplete([this] { xpFlashColor.a = 0.1f; }).SetTarget(*xpFill);
}

bool HeaderStats::Punch(const Platform::Ref<Platform::RectTransform>& container, bool small) {
    if (!container) return false;
    Platform::Transform& t = container->transform();
    // A scale other than 1 means that a punch is still running, and a second one on top would
    // distort the size. The false result also tells callers to leave out their flash or sound, so
    // those keep pace with the punches.
    if (t.localScale() != glm::vec3(1.0f)) return false;
    Platform::Transform* target = &t;
    const glm::vec3 amount(small ? 0.07f : 0.15f);
    PunchLocalScale(TweensOf(engine()), t, amount, small ? 0.1f : spawnDelayInterval, small ? 0 : 10, 1.0f)
        .OnComplete([target] { target->SetLocalScale(glm::vec3(1.0f)); });
    return true;
}

void HeaderStats::Flash(const Platform::Ref<Platform::Image>& flash, float in, float out) {
    if (!flash) return;
    Platform::Tweens& tweens = TweensOf(engine());
    Toolkit::Timeline steps{tweens};
    Platform::Sequence s = steps.sequence;
    steps.Append(TweenAlpha(tweens, *flash, 0.4f, in).SetEase(Ease::OutQuad), "flash shows");
    steps.Append(TweenAlpha(tweens, *flash, 0.0f, out).SetEase(Ease::InQuad), "flash fades");
    s.SetTarget(*flash);
}

Platform::Routine HeaderStats::UpdateGoldDisplay(int32_t amount, Callback callback) {
    // Tells OnDisabled that this routine owes one TakeFirst.
    ++goldCounting_;
    // The time an icon takes to spread and fly, so the counting begins as the first icon lands.
    co_await Platform::WaitSeconds(spreadDuration + moveDuration);
    const int32_t steps = HeaderCounts::GoldSteps(amount);
    for (int32_t i = 0; i < steps; ++i) {
        // Adds a growing share to the total without this reward: 100 gold in 15 steps adds 6 first
        // and the full 100 last. Multiplying in 64 bits before dividing avoids overflow and keeps
        // rounding from adding up.
        SetGoldUI(Saturated(visualGoldTotal() + int64_t{amount} * (i + 1) / steps));
        if (Punch(goldPunch, true)) {
            Flash(recieveGoldFlash, 0.04f, 0.05f);
            PlayGoldSound();
        }
        co_await Platform::WaitSeconds(spawnDelayInterval);
    }
    // The count and the queue entry go together, with no co_await between them. If the routine
    // could end there, OnDisabled would leave the entry in the queue and the shown total would
    // stay too low.
    --goldCounting_;
    TakeFirst(goldDiffs);
    // With other rewards still queued the refreshed total would leave them out, so the label keeps
    // its last step until the queue is empty.
    if (goldDiffs.empty()) RefreshGold();
    if (callback) callback();
}

Platform::Routine HeaderStats::WaitForGemMove(int32_t amount) {
    ++gemWaiting_;
    co_await Platform::WaitSeconds(spreadDuration + moveDuration);
    --gemWaiting_;
    // One gem count runs at a time. A later reward stops the earlier count and settles its entry
    // at once, so the new count starts from a total that includes the earlier gems.
    if (updateGemDisplayRunning_) {
        StopRoutine(gemTextAnimation_);
        OnGemAnimationStop();
    }
    gemTextAnimation_ = StartRoutine(UpdateGemDisplay(amount));
}

Platform::Routine HeaderStats::UpdateGemDisplay(int32_t amount) {
    updateGemDisplayRunning_ = true;
    const int32_t steps = HeaderCounts::GemSteps(amount);
    // Sounds play on every spacing-th step, and just when the punch started too. With 0 steps the
    // spacing is still 1, so the remainder below never divides by 0.
    const int32_t spacing = HeaderCounts::GemSoundSpacing(steps);
    for (int32_t i = 0; i < steps; ++i) {
        SetGemUI(Saturated(visualGemTotal() + int64_t{amount} * (i + 1) / steps));
        if (Punch(gemPunch, true)) {
            Flash(recieveGemFlash, 0.025f, 0.03f);
            if (i % spacing == 0) PlayGemSound();
        }
        co_await Platform::WaitSeconds(spawnDelayInterval);
    }
    OnGemAnimationStop();
}

void HeaderStats::OnGemAnimationStop() {
    // Called both when the count ends and when a new reward cuts it short, so that each display
    // gives back one entry either way.
    TakeFirst(gemDiffs);
    if (gemDiffs.empty()) RefreshGems();
    updateGemDisplayRunning_ = false;
}

Platform::Routine HeaderStats::UpdateXPDisplay(int32_t amount) {
    ++xpCounting_;
    // The same wait as for gold, so the bar moves when the icon arrives.
    co_await Platform::WaitSeconds(spreadDuration + moveDuration);
    // The bar tween takes the difference now (or never, at the top level).
    --xpCounting_;
    UpdateXPLabel(amount);
    StartXpFillflashSequence();
    PlayEffect(xpUpdateParticleSystem);
    if (Punch(xpPunch, false)) PlayApply(xpRewardApplySound, xpPitch_);
}

Platform::Routine HeaderStats::UpdateBarDisplay(int32_t amount, bool dust) {
    int32_t& counting = dust ? dustCounting_ : runeCounting_;
    ++counting;
    co_await Platform::WaitSeconds(spreadDuration + moveDuration);
    --counting;
    // The label first shows the reward's own amount. The total replaces it in the refresh below,
    // once no other reward of this kind is queued.
    Write(dust ? dustText : runeText, N0(amount));
    PlayEffect(dust ? dustUpdateParticleSystem : runeUpdateParticleSystem);
    if (Punch(dust ? dustPunch : runePunch, false)) PlayApply(dust ? dustRewardApplySound : runeRewardApplySound, dust ? dustPitch_ : runePitch_);
    std::deque<int32_t>& diffs = dust ? dustDiffs : runeDiffs;
    TakeFirst(diffs);
    // The last reward in the queue puts the bar away; earlier ones leave it out for those that
    // follow.
    if (!diffs.empty()) co_return;
    if (dust) RefreshDust();
    else RefreshRunes();
    Platform::Tween& bar = dust ? dustBarTween_ : runeBarTween_;
    if (!bar.IsActive()) co_return;
    co_await Platform::WaitSeconds(1.0f);
    // Completed first, so that the way back starts from the bar's end position even if it has not
    // got there yet.
    bar.Complete();
    bar.PlayBackwards();
}

// ----- sounds -----

float HeaderStats::ClipLength(const std::string& name) {
    AudioManager* audio = AudioManager::instance(engine());
    Platform::AudioClipPtr clip = audio ? audio->FindAudioClipByName(name) : nullptr;
    // A missing audio manager or clip counts as 0 seconds, so the routines that wait for a clip go
    // on without delay.
    return clip ? clip->length : 0.0f;
}

void HeaderStats::PlayApply(const std::string& clip, Pitch& pitch) {
    const double now = engine().time().Now();
    // Sounds in quick succession climb in pitch, and each one extends the window by half a second.
    // Plays at 0, 0.3 and 0.6 seconds rise step by step; the next at 1.2 is past the cooldown of
    // 1.1 and starts over.
    pitch.pitch = now > pitch.cooldown ? startingPitch : pitch.pitch + pitchIncrease;
    pitch.cooldown = now + 0.5;
    if (AudioManager* audio = AudioManager::instance(engine())) audio->PlayUISound(clip, pitch.pitch);
}

void HeaderStats::PlayGoldSound() {
    // Counts from 0 to 5 pass, so up to six gold sounds overlap and further ones are dropped, not
    // delayed.
    if (goldSfxCount > 5) return;
    StartRoutine(SetSfxCount(true));
    PlayApply(goldRewardApplySound, goldPitch_);
}

void HeaderStats::PlayGemSound() {
    if (gemSfxCount > 5) return;
    StartRoutine(SetSfxCount(false));
    PlayApply(gemRewardApplySound, gemPitch_);
}

Platform::Routine HeaderStats::SetSfxCount(bool gold) {
    int32_t& count = gold ? goldSfxCount : gemSfxCount;
    ++count;
    // The slot is held for the length of the clip and then given back; the floor of 0 keeps the
    // count from going negative.
    co_await Platform::WaitSeconds(ClipLength(gold ? goldRewardApplySound : gemRewardApplySound));
    count = std::max(count - 1, 0);
}

void HeaderStats::PlaySpawnSfx(const std::string& name) {
    // One flag serves all kinds of reward: when gold and gems arrive together, the gold sound
    // plays and the gem sound is left out.
    if (!AudioManager::instance(engine()) || name.empty() || spawnSoundPlaying) return;
    StartRoutine(PlayOnce(name, true));
}

void HeaderStats::PlayMoveSfx(const std::string& name) {
    if (!AudioManager::instance(engine()) || name.empty() || moveSoundPlaying) return;
    StartRoutine(PlayOnce(name, false));
}

// The name is taken by value because the coroutine needs it again after the caller has returned.
Platform::Routine HeaderStats::PlayOnce(std::string name, bool spawn) {
    bool& playing = spawn ? spawnSoundPlaying : moveSoundPlaying;
    playing = true;
    if (AudioManager* audio = AudioManager::instance(engine())) audio->PlayUISound(name, 1.0f);
    co_await Platform::WaitSeconds(ClipLength(name));
    playing = false;
}

// ----- the fly-in -----

Platform::Routine HeaderStats::CallbackAfter(Callback callback, float delay) {
    co_await Platform::WaitSeconds(delay);
    // Called without a test, so callers must pass a callback that is not empty.
    callback();
}

HeaderStats::Callback HeaderStats::Waiting(Callback callback) {
    if (!callback) return {};
    // The returned function and the waiting list share one holder, so the callback runs once,
    // whether the fly-in ends normally or OnDisabled fires it early.
    auto once = std::make_shared<Callback>(std::move(callback));
    // Drops the holders whose callback has already run, so the list does not grow with each
    // reward.
    std::erase_if(waitingCallbacks_, [](const std::shared_ptr<Callback>& c) { return !*c; });
    waitingCallbacks_.push_back(once);
    return [once] { Fire(once); };
}

void HeaderStats::Fire(const std::shared_ptr<Callback>& once) {
    if (!*once) return;
    // The holder is emptied before the call, so a callback that hides the header, and so leads
    // back here, does not run a second time.
    const Callback callback = std::exchange(*once, {});
    callback();
}

void HeaderStats::AnimateRewards(int32_t gold, int32_t gems, int32_t xp, int32_t dust, int32_t runes, glm::vec3 goldOrigin,
                                 glm::vec3 gemOrigin, glm::vec3 xpOrigin, glm::vec3 dustOrigin, glm::vec3 runeOrigin,
                                 Callback callback) {
    if (callback) {
        // Three cases: without gold, gems or XP it runs at once, even if dust or runes fly;
        // without gold it runs after the time of a text and a flight; with gold it is passed on
        // and runs when the gold count ends.
        if (gold <= 0 && gems <= 0 && xp <= 0) callback();
        else if (gold <= 0) StartRoutine(CallbackAfter(Waiting(std::move(callback)), spreadDuration + moveDuration + floatingTextCallbackDelay));
        else callback = Waiting(std::move(callback));
    }
    if (gold > 0) {
        // Queued before the animation starts, so that a refresh during the floating text still
        // shows the old total.
        goldDiffs.push_back(gold);
        AnimateFloatingText(gold, goldOrigin, goldIconSpawnDisplacement, goldTextColor,
                            [this, gold, goldOrigin, callback] { AnimateGold(gold, goldOrigin, callback); });
        PlaySpawnSfx(goldRewardSpawnSound);
        PlayEffect(goldUpdateParticleSystem);
    }
    if (gems > 0) {
        gemDiffs.push_back(gems);
        AnimateFloatingText(gems, gemOrigin, gemsIconSpawnDisplacement, gemsTextColor,
                            [this, gems, gemOrigin] { AnimateGems(gems, gemOrigin); });
        PlaySpawnSfx(gemRewardSpawnSound);
        PlayEffect(gemUpdateParticleSystem);
    }
    if (xp > 0) {
        xpDiffs.push_back(xp);
        // XP, dust and runes send a single icon right away, while gold and gems start theirs from
        // the floating text's callback.
        AnimateIconToTarget(xpIconTarget.get(), xpOrigin, xpIcon.get(), Kind::Other);
        xpDisplays_.push_back(StartRoutine(UpdateXPDisplay(xp)));
        PlayMoveSfx(xpRewardMoveSound);
        PlayEffect(xpTrailParticles, &xpOrigin);
        AnimateFloatingText(xp, xpOrigin, otherIconSpawnDisplacement, xpTextColor, {});
        PlaySpawnSfx(xpRewardSpawnSound);
    }
    if (dust > 0) {
        AnimateBar(dustBar, dustBarTween_, dustBarEndY, Ease::InQuad);
        dustDiffs.push_back(dust);
        AnimateIconToTarget(dustIconTarget.get(), dustOrigin, dustIcon.get(), Kind::Other);
        StartRoutine(UpdateBarDisplay(dust, true));
        PlayMoveSfx(dustRewardMoveSound);
        PlayEffect(dustTrailParticles, &dustOrigin);
        AnimateFloatingText(dust, dustOrigin, otherIconSpawnDisplacement, dustTextColor, {});
        PlaySpawnSfx(dustRewardSpawnSound);
    }
    if (runes > 0) {
        AnimateBar(runeBar, runeBarTween_, runeBarEndY, Ease::OutBack);
        runeDiffs.push_back(runes);
        AnimateIconToTarget(xpIconTarget.get(), runeOrigin, runeIcon.get(), Kind::Other);
        StartRoutine(UpdateBarDisplay(runes, false));
        PlayMoveSfx(runeRewardMoveSound);
        PlayEffect(runeTrailParticles, &runeOrigin);
        AnimateFloatingText(runes, runeOrigin, otherIconSpawnDisplacement, runeTextColor, {});
        PlaySpawnSfx(runeRewardSpawnSound);
    }
}

void HeaderStats::AnimateFloatingText(int32_t amount, glm::vec3 origin, glm::vec3 displacement, Platform::Color color,
                                      Callback then) {
    if (!floatingNumber) {
        // Without a text template the next step must still come, at the same delay, or the gold
        // would never be counted and its callback never run.
        if (then) StartRoutine(CallbackAfter(then, floatingTextCallbackDelay));
        return;
    }
    Platform::GameObject& copy = engine().Clone(*floatingNumber, &transform());
    copy.SetActive(true);
    Platform::Transform& t = copy.transform();
    t.SetLocalScale(glm::vec3(0.0f));
    t.SetPosition(origin + displacement);
    auto* rect = copy.Find<Platform::RectTransform>();
    auto* canvasRect = object().Find<Platform::RectTransform>();
    if (rect && canvasRect) {
        const glm::vec2 at = rect->anchoredPosition();
        // Limits x only, after the text has been placed in the world, so a reward near the side of
        // the screen keeps its text inside the canvas.
        rect->SetAnchoredPosition({HeaderCounts::ClampFloatingX(at.x, canvasRect->rect().width, rect->rect().width), at.y});
    }
    auto* text = copy.FindInChildren<Platform::Text>(true);
    auto* group = copy.Find<Platform::CanvasGroup>();
    if (group) group->SetAlpha(0.0f);
    if (text) {
        text->SetColor(color);
        text->SetText(N0(amount));
    }
    // Stays false until the sequence completes; Disable refuses to hide the header until then.
    goldTextSequenceComplete = false;
    Platform::Tweens& tweens = TweensOf(engine());
    Toolkit::Timeline steps{tweens};
    Platform::Sequence s = steps.sequence;
    steps.Append(TweenPosition(tweens, t, t.Position() + glm::vec3(0, floatingTextHeight, 0), moveDuration).SetEase(Ease::OutCubic), "text rises");
    if (group) {
        steps.Join(TweenAlpha(tweens, *group, 1.0f, 0.5f).SetEase(Ease::OutBack).OnStart([&tweens, &t] {
            TweenLocalScale(tweens, t, glm::vec3(2.2f), 0.6f).SetEase(Ease::OutBack);
        }), "text shows");
        // Without a canvas group nothing can fade, so the other branch removes the copy at 1.2
        // seconds, the moment this fade would end (0.7 + 0.5).
        steps.At(0.7f, TweenAlpha(tweens, *group, 0.0f, 0.5f).OnComplete([this, &copy] { engine().Destroy(copy); }), "text fades");
    } else {
        steps.CallbackAt(1.2f, [this, &copy] { engine().Destroy(copy); }, "text goes");
    }
    steps.At(0.7f, TweenLocalScale(tweens, t, glm::vec3(2.0f), 0.5f).SetEase(Ease::Linear), "text shrinks");
    if (then) steps.CallbackAt(floatingTextCallbackDelay, std::move(then), "then");
    s.OnComplete([this] { goldTextSequenceComplete = true; });
    s.SetTarget(copy);
    // Keeps the latest text's sequence only; an earlier one runs on by itself and is not reached
    // by Disable.
    goldAmountTextSequence_ = s;
}

// One icon every spawnDelayInterval; a slot whose kind has more than its maximum in flight stays empty.
void HeaderStats::StartIcons(int32_t icons, glm::vec3 origin, bool gold) {
    int32_t& active = gold ? activeGoldCount : activeGemCount;
    for (int32_t i = 0; i < icons; ++i) {
        if (active > (gold ? activeGoldMax : activeGemMax)) continue;
        // Counted when scheduled, not when it appears, so that rewards arriving close together
        // share one limit. The scheduled count is the part OnDisabled has to give back.
        ++active;
        ++(gold ? goldScheduled_ : gemScheduled_);
        // The delay follows the slot and not the icons started: the first leaves at 0, the next
        // one interval later.
        StartRoutine(IconAfter(spawnDelayInterval * static_cast<float>(i), origin, gold));
    }
}

void HeaderStats::AnimateGold(int32_t amount, glm::vec3 origin, Callback callback) {
    StartIcons(HeaderCounts::GoldIcons(amount), origin, true);
    PlayMoveSfx(goldRewardMoveSound);
    // Started together with the icons, since the routine itself waits for the first one to land.
    StartRoutine(UpdateGoldDisplay(amount, std::move(callback)));
}

void HeaderStats::AnimateGems(int32_t amount, glm::vec3 origin) {
    StartIcons(HeaderCounts::GemIcons(amount), origin, false);
    PlayMoveSfx(gemRewardMoveSound);
    // Gems go through a waiting routine first, because an earlier count may still be running when
    // these icons land.
    StartRoutine(WaitForGemMove(amount));
}

Platform::Routine HeaderStats::IconAfter(float delay, glm::vec3 origin, bool gold) {
    co_await Platform::WaitSeconds(delay);
    // From here the icon is no longer scheduled but in flight, and AnimateIconToTarget takes over
    // releasing its active slot.
    --(gold ? goldScheduled_ : gemScheduled_);
    if (gold) AnimateIconToTarget(goldIconTarget.get(), origin, goldIcon.get(), Kind::Gold);
    else AnimateIconToTarget(gemsIconTarget.get(), origin, gemIcon.get(), Kind::Gems);
}

void HeaderStats::AnimateIconToTarget(Platform::RectTransform* target, glm::vec3 origin, Platform::GameObject* icon, Kind kind) {
    auto release = [this, kind] {
        if (kind == Kind::Gold) activeGoldCount = std::max(activeGoldCount - 1, 0);
        if (kind == Kind::Gems) activeGemCount = std::max(activeGemCount - 1, 0);
    };
    // Nothing will fly, so the slot is released at once; otherwise the active count would stay too
    // high and block later icons.
    if (!target || !icon) return release();
    Platform::Random& random = engine().random();
    // The corners in world space: 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right.
    const auto corners = target->WorldCorners();
    const float top = corners[1].y, bottom = corners[0].y;
    // Aims at a random height on the target's edge, so a stream of icons does not land on a single
    // point.
    const glm::vec3 right(corners[3].x, random.Range(bottom, top), 0);
    const glm::vec3 left(corners[1].x, random.Range(bottom, top), 0);

    Platform::GameObject& copy = engine().Clone(*icon, &transform());
    copy.SetActive(true);
    Platform::Transform& t = copy.transform();
    t.SetLocalScale(glm::vec3(1.0f));
    t.SetPosition(origin);
    const float v = iconSpawnDisplacementVariance;
    const glm::vec3 d(random.Range(-v, v), random.Range(-v, v), 0);
    auto* image = copy.FindInChildren<Platform::Image>(true);
    Platform::Tweens& tweens = TweensOf(engine());
    const float spinTo = random.Range(gemRotAmtMin, gemRotAmtMax), spinFor = random.Range(gemRotDurMin, gemRotDurMax);
    const float gemScale = random.Range(1.5f, 2.5f);
    if (kind == Kind::Gems) t.SetLocalRotation(glm::angleAxis(glm::radians(random.Range(gemRotMin, gemRotMax)), glm::vec3(0, 0, 1)));

    Toolkit::Timeline steps{tweens};
    Platform::Sequence s = steps.sequence;
    // Gold and gems scatter three times as far as the single icons of the other kinds: an offset
    // of 10 becomes 30.
    steps.Append(TweenPosition(tweens, t, origin + (kind == Kind::Other ? d : 3.0f * d), spreadDuration)
                 .SetEase(Ease::OutCirc)
                 .OnStart([&tweens, &t, image, kind, gemScale, spinTo, spinFor, spread = spreadDuration] {
                     if (image) TweenAlpha(tweens, *image, 1.0f, 0.05f);
                     TweenLocalScale(tweens, t, glm::vec3(kind == Kind::Gems ? gemScale : 2.0f), spread).SetEase(Ease::OutCubic);
                     if (kind == Kind::Gems) TweenRotationZ(tweens, t, spinTo, spinFor).SetEase(Ease::InQuart);
                 }), "icon spreads");
    steps.Callback([&tweens, &t] { TweenLocalScale(tweens, t, glm::vec3(1.2f), 0.1f); }, "icon shrinks");
    if (kind == Kind::Other) {
        // A bent path: the two axes on eases of their own.
        steps.Append(TweenPosition(tweens, t, left, moveDuration).SetEase(Ease::InSine), "icon flies");
    } else {
        steps.Append(TweenPosition(tweens, t, right, moveDuration).SetEase(Ease::InCubic), "icon flies");
    }
    // Released on landing, before the fade, so the slot is free for another icon while this one
    // disappears.
    steps.Callback(release, "icon lands");
    if (image) steps.Append(TweenAlpha(tweens, *image, 0.0f, 0.05f), "icon fades");
    s.OnComplete([this, &copy] { engine().Destroy(copy); });
    s.SetTarget(copy);
}

void HeaderStats::PlayEffect(const Platform::Ref<Platform::ParticleSystem>& effect, const glm::vec3* at) {
    Platform::ParticleSystem* system = effect.get();
    if (!system) return;
    Platform::GameObject& o = system->object();
    if (at) o.transform().SetPosition(*at);
    // Read before the object is shown. An effect that was already active has its own end, perhaps
    // an earlier PutAwayWhenDone, so no second routine is started to hide it.
    const bool away = !o.ActiveSelf();
    o.SetActive(true);
    system->Play();
    if (away) StartRoutine(PutAwayWhenDone(effect));
}

// Holds its own copy of the reference through the wait; if the effect is destroyed meanwhile, the
// reference tests empty, the wait ends and nothing is hidden.
Platform::Routine HeaderStats::PutAwayWhenDone(Platform::Ref<Platform::ParticleSystem> effect) {
    co_await Platform::WaitWhile([effect] { return effect && effect->IsAlive(); });
    if (effect) effect->object().SetActive(false);
}

void HeaderStats::AnimateBar(const Platform::Ref<Platform::RectTransform>& bar, Platform::Tween& tween, float endY, Ease ease) {
    if (!bar) return;
    // A bar on its way out or back is stopped where it stands, and the new tween takes it on from
    // there.
    tween.Kill();
    bar->object().SetActive(true);
    // Auto-kill is off because UpdateBarDisplay plays this same tween backwards after it has
    // finished.
    tween = TweenAnchoredY(TweensOf(engine()), *bar, endY, 2.0f * spreadDuration).SetEase(ease).SetAutoKill(false);
}

// ----- the notices -----

void HeaderStats::LoadNotification(const std::string& notification) {
    // A hidden header drops the notice instead of queueing it.
    if (!object().ActiveInHierarchy()) return;
    const double now = engine().time().UnscaledNow();
    if (now - lastNotificationTime < NOTIFICATION_DURATION) {
        pendingNotifications.push_back(notification);
        // One routine serves the whole queue, so it starts with the first entry and not while an
        // earlier one is running.
        if (pendingNotifications.size() == 1 && !delayRunning_) StartRoutine(DelayNotification());
        return;
    }
    ShowNotice(notification);
    lastNotificationTime = now;
}

Platform::Routine HeaderStats::DelayNotification() {
    delayRunning_ = true;
    while (!pendingNotifications.empty()) {
        // Waits for what is left of the last notice's time: one second after it was shown, the
        // full duration less one second remains.
        const double wait = std::max(NOTIFICATION_DURATION - (engine().time().UnscaledNow() - lastNotificationTime), 0.0);
        notificationTimePassed = 0.0f;
        // The counter is a member so that a dismissal can reach it: setting it to 10.25 ends the
        // wait once that exceeds the time left.
        while (notificationTimePassed < wait) {
            co_await Platform::NextFrame();
            notificationTimePassed += engine().time().Delta();
        }
        // Shown before it is erased, since the text is passed by reference into the queue.
        ShowNotice(pendingNotifications.front());
        lastNotificationTime = engine().time().UnscaledNow();
        pendingNotifications.erase(pendingNotifications.begin());
    }
    delayRunning_ = false;
}

void HeaderStats::ShowNotice(const std::string& text) {
    if (!noticeTemplate) return;
    Platform::GameObject& copy = engine().Clone(*noticeTemplate, &transform());
    copy.SetActive(true);
    if (auto* notice = copy.Find<HeaderNotice>()) notice->Initialize(text, *this);
}

void HeaderStats::OnFrame() {
    TrySubscribe();
    const Platform::Input& input = Platform::UiSystem::Of(engine()).input();
    if (input.GetKeyDown(Platform::KeyCode::KeypadEnter)) LoadNotification("test");
    // Notices enter the scroll content after sliding in, so without children there is nothing to
    // dismiss.
    if (!scrollContentRect || scrollContentRect->transform().ChildCount() == 0) return;
    if (scrollContentRect->anchoredPosition().y <= dismissDragHeight) return;
    // Acts once the finger or button is let go, so the notice is not pulled away during the drag.
    if (input.TouchCount() > 0 || input.GetMouseButton(0)) return;
    if (auto* notice = scrollContentRect->transform().Child(0).object().Find<HeaderNotice>()) notice->Dismiss();
    notificationTimePassed = 10.25f;
}

void HeaderNotice::Initialize(const std::string& text, HeaderStats& header) {
    header_ = Platform::Ref<HeaderStats>(header);
    if (label) label->SetText(text);
    auto* rect = object().Find<Platform::RectTransform>();
    if (!rect) return;
    // Remembers where the template sits below its header; SlideOut returns to this height.
    starty_ = rect->anchoredPosition().y;
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    Toolkit::Timeline steps{tweens};
    sequence_ = steps.sequence;
    // The notice changes parent after it has arrived at 0, keeping its world position, so the
    // slide itself is measured against the header.
    steps.Append(TweenAnchoredY(tweens, *rect, 0.0f, moveTime).SetEase(tweenEase).OnComplete([this] {
        // Into the scroll content, where the player can drag it.
        if (header_ && header_->scrollContentRect) transform().SetParent(&header_->scrollContentRect->transform(), true);
    }), "slides in");
    steps.Pause(moveDelay());
    SlideOut(steps);
    sequence_.SetTarget(object());
}

void HeaderNotice::MoveUnderHeader() {
    if (header_) transform().SetParent(&header_->transform(), true);
}

void HeaderNotice::SlideOut(Toolkit::Timeline& steps) {
    auto* rect = object().Find<Platform::RectTransform>();
    // Back under the header first: the starting height was measured there and would mean another
    // place inside the scroll content.
    steps.Callback([this] { MoveUnderHeader(); }, "under the header");
    if (rect) steps.Append(TweenAnchoredY(Platform::Tweens::Of(engine()), *rect, starty_, moveTime).SetEase(tweenEase), "slides out");
    // The notice removes itself when the timeline ends; without a rect there is no slide, just the
    // removal.
    steps.sequence.OnComplete([this] { engine().Destroy(object()); });
}

void HeaderNotice::Dismiss() {
    // OnFrame can ask again on each frame while the content is still scrolled past the limit;
    // without the flag each call would restart the slide.
    if (dismissed_) return;
    dismissed_ = true;
    // The first sequence still holds its pause and its own slide out, which would compete with the
    // one built here.
    sequence_.Kill();
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    Toolkit::Timeline steps{tweens};
    sequence_ = steps.sequence;
    SlideOut(steps);
    sequence_.SetTarget(object());
    // Cuts the waiting routine short, so the next queued notice need not wait out the full
    // duration.
    if (header_) header_->notificationTimePassed = 10.25f;
}

void HeaderNotice::OnDisabled() {
    // Killed before the object goes, so no step of the sequence runs on a destroyed notice. A
    // hidden notice is not shown again.
    sequence_.Kill();
    engine().Destroy(object());
}

}  // namespace Quarrystone::Drovn::Game
