/*
 * Runs the daily vote from the deal to the closing fade. ShowVotingUI hides the screen if today's
 * date is already stored; otherwise it shuffles the candidates, fills the slots and starts the
 * opening timeline. Vote sends a choice and waits for the request's callback before storing the
 * day, while NoVote stores it at once; both end in FadeAndHide. OnCreate has to run before the
 * first opening, because it records the resting positions the tiles fly to.
 */
#include "ui/menu/card_of_the_day/card_of_day_voting_ui.h"

#include <algorithm>
#include <utility>

#include "app/game_master.h"
#include "platform/text/date_format.h"
#include "presentation/battle_presentation.h"
#include "server/card_of_the_day_requests.h"
#include "ui/menu/card_of_the_day/card_faces.h"
#include "ui/toolkit/member_tween.h"
#include "ui/toolkit/popup_handler.h"

namespace Quarrystone::Drovn::Game {

namespace {

// The slot's tile grows past its size as it lands, then settles over this time.
constexpr float kLandGrowth = 1.25f, kLandSettleSeconds = 0.25f;
constexpr float kTitleStartScale = 0.25f, kTitleOvershoot = 1.2f, kSlotStartScale = 0.25f;
constexpr float kVotePunchSeconds = 0.3f, kFadeSeconds = 1.0f;

void SetShown(const Platform::Ref<Platform::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

// Shows the plain face of a candidate, with no boost and no card-of-the-day border. The name and
// vote button stay hidden until AnimateOpen's callback for the landing tile, and the checkmark
// until Vote.
void CardVotingOpions::Setup(Platform::Engine& engine, int32_t cardId) const {
    ShowCardFace(engine, cardUI(), cardId, 0, false);
    if (cardName) cardName->object().SetActive(false);
    if (voteButton) voteButton->object().SetActive(false);
    SetShown(checkmark, false);
}

// The positions are read once, before AnimateOpen moves anything; read at a later opening, they
// could be those of a tile caught in mid-flight. A slot without a rect still adds a zero, which
// keeps both lists in step with votingOptions.
void CardOfDayVotingScreen::OnCreate() {
    for (const CardVotingOpions& slot : votingOptions) {
        tileHomes.push_back(slot.cardRect ? slot.cardRect->anchoredPosition() : glm::vec2(0));
        controlsHomes.push_back(slot.voteControls ? slot.voteControls->anchoredPosition() : glm::vec2(0));
    }
}

void CardOfDayVotingScreen::PlaySound(const std::string& name) {
    if (AudioManager* audio = AudioManager::instance(engine())) audio->PlayUISound(name, 1.0f);
}

// StoreToday writes this text and VotedToday compares against it, so both must use the same clock
// and format. The device's clock serves only when there is no GameMaster.
std::string CardOfDayVotingScreen::GetDateString() {
    const GameMaster* master = GameMaster::instance(engine());
    return Platform::FormatDate(master ? master->ClientTimeUTC() : Platform::DeviceUtcNow(), "d");
}

// Without preferences the answer is false, so the vote is offered.
bool CardOfDayVotingScreen::VotedToday() {
    const Platform::Preferences* prefs = GameMaster::Services(engine()).prefs;
    return prefs && prefs->Has(lastVotedDayPrefKey) && prefs->GetString(lastVotedDayPrefKey) == GetDateString();
}

void CardOfDayVotingScreen::StoreToday() {
    if (Platform::Preferences* prefs = GameMaster::Services(engine()).prefs) prefs->SetString(lastVotedDayPrefKey, GetDateString());
}

void CardOfDayVotingScreen::ShowVotingUI(const std::vector<int32_t>& intArrayCardOptions) {
    // Kept whole and in the order received, because Vote needs that order after _cardOptions has
    // been cut and shuffled.
    _originalOptions = intArrayCardOptions;
    if (VotedToday()) {
        if (disabler) disabler->Hide();
        return;
    }
    // Only as many candidates as there are slots are dealt.
    const size_t dealt = std::min(intArrayCardOptions.size(), votingOptions.size());
    // The cut comes before the shuffle: with five candidates and three slots, the first three are
    // shown in random order and the last two are left out.
    _cardOptions.assign(intArrayCardOptions.begin(), intArrayCardOptions.begin() + static_cast<std::ptrdiff_t>(dealt));
    // A closing fade still running would go on lowering the alpha and then hide the reopened
    // screen.
    fadeSequence.Kill();
    if (fader) fader->SetAlpha(1);
    if (disabler) disabler->Show();
    RandomizeOrder();
    for (size_t i = 0; i < votingOptions.size(); ++i) {
        const CardVotingOpions& slot = votingOptions[i];
        if (slot.cardRect && slot.cardRect->object().parent()) slot.cardRect->object().parent()->SetActive(i < dealt);
        if (i < dealt) slot.Setup(engine(), _cardOptions[i]);
    }
    SetShown(noVoteButton, false);
    AnimateOpen();
}

// Goes from the last place down, swapping each with a random place at or before it. This relies on
// Range leaving out its upper bound: for n = 3, j is 0, 1 or 2 and is swapped with place 2. A card
// may be swapped with itself, which keeps all orders equally likely.
void CardOfDayVotingScreen::RandomizeOrder() {
    Platform::Random& random = engine().random();
    for (auto n = static_cast<int32_t>(_cardOptions.size()); n >= 2; --n) {
        const int32_t j = random.Range(0, n);
        std::swap(_cardOptions[static_cast<size_t>(j)], _cardOptions[static_cast<size_t>(n - 1)]);
    }
}

void CardOfDayVotingScreen::AnimateOpen() {
    openSequence.Kill();
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    steps.clear();
    Toolkit::Timeline t{tweens, &steps};
    if (titleRect) titleRect->transform().SetLocalScale(glm::vec3(kTitleStartScale));
    t.Callback([this] { PlaySound(titleAppearSound); }, "title sound");
    if (titleRect) {
        Platform::Transform& title = titleRect->transform();
        t.Append(Toolkit::TweenLocalScale(tweens, title, glm::vec3(kTitleOvershoot), titleFadeDuration / 2).SetEase(Platform::Ease::InSine),
                 "title grows");
        t.Append(Toolkit::TweenLocalScale(tweens, title, glm::vec3(1), titleFadeDuration / 2).SetEase(Platform::Ease::OutSine),
                 "title settles");
    }
    // Slot times are counted from this sum, not from the end of the title's tweens, so the tiles
    // keep their timing even when there is no title rect.
    const float start = titleFadeDuration + titlePauseDuration;
    float last = start;
    for (size_t k = 0; k < _cardOptions.size(); ++k) {
        const CardVotingOpions& slot = votingOptions[k];
        // A slot lacking any of these parts is left out of the animation whole, and adds nothing
        // to the finishing time.
        if (!slot.cardRect || !slot.cardGroup || !slot.scaleRect || !slot.voteControls || !slot.voteControlsGroup) continue;
        Platform::RectTransform& tile = *slot.cardRect;
        const glm::vec2 home = k < tileHomes.size() ? tileHomes[k] : tile.anchoredPosition();
        const glm::vec2 controlsHome = k < controlsHomes.size() ? controlsHomes[k] : slot.voteControls->anchoredPosition();
        tile.SetAnchoredPosition(cardStartPos);
        tile.transform().SetLocalRotation(glm::angleAxis(glm::radians(cardStartRot), glm::vec3(0, 0, 1)));
        slot.cardGroup->SetAlpha(0);
        slot.scaleRect->transform().SetLocalScale(glm::vec3(kSlotStartScale));
        slot.voteControls->SetAnchoredPosition({voteControlsStartX, controlsHome.y});
        slot.voteControlsGroup->SetAlpha(0);

        // Starts are staggered: with an offset of 0.2, the third slot (k = 2) sets off 0.4 seconds
        // after the first. The moves overlap when the offset is shorter than a move.
        const float at = start + cardMoveOffset * static_cast<float>(k);
        const std::string n = "slot " + std::to_string(k) + ": ";
        t.At(at, TweenAnchoredX(tweens, tile, home.x, cardMoveDuration).SetEase(cardMoveCurveX), n + "tile moves: x");
        // The joined tweens start together with the x move placed just above. Separate curves for
        // x and y let the tile follow a bent path.
        t.Join(TweenAnchoredY(tweens, tile, home.y, cardMoveDuration).SetEase(cardMoveCurveY), n + "tile moves: y");
        t.Join(TweenRotationZ(tweens, tile.transform(), 0, cardMoveDuration).SetEase(Platform::Ease::InSine), n + "tile turns");
        t.Join(Toolkit::TweenLocalScale(tweens, slot.scaleRect->transform(), glm::vec3(kLandGrowth), cardMoveDuration),
               n + "tile grows");
        t.Join(TweenAlpha(tweens, *slot.cardGroup, 1.0f, cardMoveDuration), n + "tile fades in");
        t.CallbackAt(at, [this] { PlaySound(cardFlipSound); }, n + "flip sound");
        t.CallbackAt(at + cardMoveDuration, [name = slot.cardName, button = slot.voteButton] {
            if (name) name->object().SetActive(true);
            if (button) button->object().SetActive(true);
        }, n + "name and vote button show");
        t.At(at + cardMoveDuration, Toolkit::TweenLocalScale(tweens, slot.scaleRect->transform(), glm::vec3(1), kLandSettleSeconds),
             n + "tile settles");
        const float controlsAt = at + cardMoveDuration + controlsMoveDelay;
        t.At(controlsAt, TweenAnchoredX(tweens, *slot.voteControls, controlsHome.x, controlsMoveDuration).SetEase(controlsMoveCurve),
             n + "controls slide in");
        t.Join(TweenAlpha(tweens, *slot.voteControlsGroup, 1.0f, controlsMoveDuration).SetEase(controlsFadeCurve),
               n + "controls fade in");
        t.CallbackAt(controlsAt, [this] { PlaySound(voteButtonMoveSound); }, n + "controls sound");
        // Either the tile's settling or the controls' slide may finish last, depending on the
        // durations, so both are compared.
        last = std::max({last, at + cardMoveDuration + kLandSettleSeconds, controlsAt + controlsMoveDuration});
    }
    // The slots were placed at absolute times, so the end is set by hand to the latest finish; the
    // pause and the no-vote button then follow all the slots.
    t.end = last;
    t.Pause(cardMoveOffset);
    t.Callback([b = noVoteButton] { SetShown(b, true); }, "no-vote button shows");
    openSequence = t.sequence;
}

// The index is a place on the screen, that is, in the shuffled _cardOptions; one past the dealt
// cards is ignored.
void CardOfDayVotingScreen::Vote(int32_t cardIndex) {
    if (cardIndex < 0 || static_cast<size_t>(cardIndex) >= _cardOptions.size()) return;
    for (size_t i = 0; i < votingOptions.size(); ++i) {
        SetShown(votingOptions[i].checkmark, static_cast<int32_t>(i) == cardIndex);
        if (votingOptions[i].voteButton) votingOptions[i].voteButton->object().SetActive(false);
    }
    if (const auto& scale = votingOptions[static_cast<size_t>(cardIndex)].scaleRect) {
        votePunch.Kill();
        votePunch = Toolkit::PunchLocalScale(Platform::Tweens::Of(engine()), scale->transform(), glm::vec3(cardVotePunchScale),
                                              kVotePunchSeconds, 10, 1);
    }
    SetShown(noVoteButton, false);
    PlaySound(castVoteSound);
    const int32_t chosen = _cardOptions[static_cast<size_t>(cardIndex)];
    // The shuffled place means nothing outside this screen, so the card is looked up against the
    // received list. If {12, 7, 30} was dealt as {30, 12, 7}, a vote for slot 0 passes card 30
    // together with {12, 7, 30}.
    const int32_t voteIndex = CardOfTheDayVoteIndex(_originalOptions, chosen);
    // The answer may arrive after the screen is gone, so the callback holds a Ref and tests it.
    Platform::Ref<CardOfDayVotingScreen> self(*this);
    std::make_shared<VoteForCardOfDayWebRequest>(engine())->Send(voteIndex, [self] {
        if (self) self->VotingComplete();
    });
}

// The day is stored only here on the voting path, so until the request calls back today does not
// count as voted.
void CardOfDayVotingScreen::VotingComplete() {
    StoreToday();
    FadeAndHide();
}

// Declining uses up the day just as a vote does, but sends no request.
void CardOfDayVotingScreen::NoVote() {
    for (const CardVotingOpions& slot : votingOptions) {
        SetShown(slot.checkmark, false);
        if (slot.voteButton) slot.voteButton->object().SetActive(false);
    }
    SetShown(noVoteButton, false);
    StoreToday();
    PlaySound(castNoVoteSound);
    FadeAndHide();
}

// Hides the screen at once when there is no fader, and otherwise after a one-second fade. The
// alpha is left at 0, which is why ShowVotingUI sets it back to 1.
void CardOfDayVotingScreen::FadeAndHide() {
    fadeSequence.Kill();
    if (!fader) {
        if (disabler) disabler->Hide();
        return;
    }
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    Toolkit::Timeline t{tweens};
    fadeSequence = t.sequence;
    t.Append(TweenAlpha(tweens, *fader, 0.0f, kFadeSeconds).SetEase(Platform::Ease::InCubic), "fader fades");
    t.Callback([h = disabler] {
        if (h) h->Hide();
    }, "hides");
}

}  // namespace Quarrystone::Drovn::Game
