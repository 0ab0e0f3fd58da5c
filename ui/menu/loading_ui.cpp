/*
 * Fills the two banners, the progress bar, the status line and the tip, and shows or hides the
 * screen by enabling its canvas. Calls such as ShowLoadPercent and DisplayOpponent set a starting
 * percentage and the banners; OnFrame then follows the relay coordinator's state, adds the
 * progress of pending loads to that percentage and moves the energy strips. HandleRelayState acts
 * on a change of state, after which OnFrame decides again whether the canvas shows, so their order
 * matters. gatesAnimating ties the gate routine to that decision: it holds the screen open until
 * EndGameGatesClosing releases it.
 */
#include "ui/menu/loading_ui.h"

#include <algorithm>
#include <cmath>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/text/localization.h"
#include "platform/text/number_format.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"
#include "presentation/battle_presentation.h"
#include "presentation/tutorial.h"
#include "ui/toolkit/screen_parts.h"
#include "ui/toolkit/sprite_manager.h"
#include "ui/toolkit/member_tween.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;

namespace {

// Both gates' slide and the routine's wait use this, so the screen goes when the gates have met; a
// slide longer than the wait would be cut off by EndGameGatesClosing.
constexpr float kGateSeconds = 1.5f;
constexpr float kShakeSeconds = 0.3f, kShakeStrength = 12;
constexpr int kShakeVibrato = 25;
// The share of a pending load's progress in the bar, and the bar's stop short of the end.
constexpr float kLoadShare = 0.25f, kLoadCap = 0.99f;

// Scene references may be unset: this helper and the two below skip a null one, so callers pass
// their parts without a check of their own.
void SetPartShown(const Platform::Ref<Platform::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void SetPartShown(const Platform::Ref<RuneProgressEntryUI>& tile, bool shown) {
    if (tile) tile->object().SetActive(shown);
}

void SetLabel(const Platform::Ref<Platform::Text>& label, std::string_view text) {
    if (label) label->SetText(text);
}

}  // namespace

void LoadingScreen::OnCreate() {
    RegisterInstance<LoadingUI>(*this);
    // Made once because the label may change in each frame while loads run; PercentString then
    // hands out a reference instead of building a string.
    for (int n = 0; n <= 100; ++n) percentStrings_[static_cast<size_t>(n)] = std::to_string(n) + "%";
    asyncLoads.clear();
    SetPartShown(battleABotButton, false);
    SetPartShown(reconnectingMsg, false);
    SetStatus("Loading");
    SetCanvas(false);
}

std::string LoadingScreen::Localized(std::string_view key) {
    return Toolkit::TextOrKey(engine(), key);
}

const std::string& LoadingScreen::PercentString(double fraction) const {
    // Rounds to a whole percent, a half going to the even neighbour: 0.125 gives 12.5 and so
    // "12%", 0.375 gives 37.5 and so "38%". The clamp keeps the index inside the 101 entries, so
    // 1.3 reads "100%".
    const int64_t n = std::clamp<int64_t>(Platform::RoundHalfEvenToInt(fraction * 100.0), 0, 100);
    return percentStrings_[static_cast<size_t>(n)];
}

void LoadingScreen::SetCanvas(bool enabled) {
    if (canvas) canvas->SetEnabled(enabled);
}

void LoadingScreen::SetStatus(std::string_view key) { SetLabel(connectionStatusValueText, Localized(key)); }

// Moves on to the next tip as well, which ShowLoadPercent does not: later progress calls leave the
// tip standing.
void LoadingScreen::ShowInitialLoad(float loadPercent) {
    HideOpponentInfo();
    ShowLoadPercent(loadPercent);
    SetStatus("Loading");
    PrepareTipsAndTricks();
}

void LoadingScreen::ShowLoadPercent(float loadPercent) {
    SetCanvas(true);
    const float fraction = std::clamp(loadPercent, 0.0f, 1.0f);
    // Maps the fraction into the fill range: with a range of 0.1 to 0.9, a fraction of 0.25 fills
    // 0.1 + 0.8 × 0.25 = 0.3. The amount is written outright, so a smaller percentage moves the
    // bar back, unlike the pending loads in OnFrame.
    if (loadingFill) loadingFill->SetFillAmount(loadingFillRange.x + (loadingFillRange.y - loadingFillRange.x) * fraction);
    if (loadingText) loadingText->object().SetActive(true);
    if (vsText) vsText->object().SetActive(false);
    SetLabel(loadingText, PercentString(loadPercent));
    // The base to which OnFrame adds the pending loads' share, kept as passed in, without the
    // clamp above.
    lastPercent = loadPercent;
    SetSkipTutorialShown(false);
}

void LoadingScreen::SetSkipTutorialShown(bool shown) {
    if (TutorialUI* tutorial = TutorialUI::instance(engine())) tutorial->SetSkipTutorialActive(shown);
}

void LoadingScreen::HideOpponentInfo() {
    for (const auto& part : opponentInfoObjects) SetPartShown(part, false);
    SetPartShown(opponentRune, false);
}

// Leaves the rune tile alone, although HideOpponentInfo hides it: ShowRune decides on the tile
// from the rune and the rules.
void LoadingScreen::ShowOpponentInfo() {
    for (const auto& part : opponentInfoObjects) SetPartShown(part, true);
}

void LoadingScreen::PrepareTipsAndTricks() {
    GameMaster* master = GameMaster::instance(engine());
    // A rejoin shows no tip and leaves tipId where it was.
    if (master && master->pmc && master->pmc->isReJoiningBattle) {
        SetLabel(tipsAndTricks, "");
        return;
    }
    if (tipsAndTricksCount < 1) {
        SetLabel(tipsAndTricks, "");
        return;
    }
    // The first call draws a random start, later ones go on in order. With five tips, showing tip
    // 5 leaves tipId at 6, and the next call wraps to 1.
    if (tipId == 0) tipId = engine().random().Range(1, tipsAndTricksCount + 1);
    else if (tipId > tipsAndTricksCount) tipId = 1;
    SetLabel(tipsAndTricks, Localized("TipsAndTricks_" + std::to_string(tipId)));
    ++tipId;
}

// Fills the local banner from the player model instead of a battle profile, so it needs no
// opponent yet and ends by hiding the opponent's parts. Without a player it returns at once and
// changes nothing.
void LoadingScreen::DisplayMyLoadingScreen() {
    GameMaster* master = GameMaster::instance(engine());
    PlayerModelCoordinator* pmc = master ? master->pmc.get() : nullptr;
    const SDD::Player* player = pmc ? pmc->player.get() : nullptr;
    if (!player) return;
    Platform::Engine& app = engine();
    const auto localize = [&app](std::string_view key) { return Platform::Localization::Of(app).Get(key); };
    SetLabel(myName, player->GetDisplayName(localize).value_or(""));
    SetLabel(myVPText, std::to_string(player->PlayerProgress ? player->PlayerProgress->VictoryPoints : 0));
    // The stored level counts from 0, the shown one from 1: a stored 4 reads "5", and a player
    // without progress reads "1".
    SetLabel(myLevelText, std::to_string(player->PlayerProgress ? player->PlayerProgress->Level + 1 : 1));
    const SDD::Clan* clan = pmc->playerClan ? &*pmc->playerClan : nullptr;
    SpriteManager* sprites = SpriteManager::instance(app);
    if (sprites) sprites->SetClanArt(clan, myClanBorder.get(), myClanBackground.get(), myClanIcon.get());
    SetLabel(myClan, clan && clan->Name ? *clan->Name : Localized("No Clan"));
    const std::string flag = sprites && player->Info ? sprites->GetFlag(player->Info->CountryCode.value_or("")) : std::string();
    // An empty sprite name, as when the sprite manager or the player's info is missing, hides the
    // flag's object.
    if (myFlag) {
        myFlag->sprite = flag;
        myFlag->object().SetActive(!flag.empty());
    }
    ShowRune(myRune, pmc->selectedRuneId, player->GetRuneDisplayLevel(pmc->selectedRuneId));
    HideOpponentInfo();
}

// Fills both banners from the battle's profiles. Offline neither profile is read: the local banner
// keeps what it had, while the opponent's parts still show.
void LoadingScreen::DisplayOpponent(const std::vector<SDD::PlayerProfile>& playerProfiles, int32_t playerIndex) {
    Platform::Engine& app = engine();
    if (BattleTransitionUI* transition = BattleTransitionUI::instance(app)) transition->HideUI();
    GameMaster* master = GameMaster::instance(app);
    const bool offline = master && master->offlineMode;
    SpriteManager* sprites = SpriteManager::instance(app);
    const auto localize = [&app](std::string_view key) { return Platform::Localization::Of(app).Get(key); };
    // A profile the list does not hold leaves its banner as it is.
    const auto profileAt = [&playerProfiles](int64_t i) -> const SDD::PlayerProfile* {
        return i >= 0 && i < static_cast<int64_t>(playerProfiles.size()) ? &playerProfiles[static_cast<size_t>(i)] : nullptr;
    };
    // Serves both sides, each passing its own widgets. The level stays outside because the sides
    // differ: the local one gets its text, the opponent's icon is hidden.
    const auto fill = [&](const SDD::PlayerProfile& p, const Platform::Ref<Platform::Text>& name,
                          const Platform::Ref<Platform::Text>& clanName, const Platform::Ref<Platform::Text>& vp,
                          const Platform::Ref<Platform::Image>& border, const Platform::Ref<Platform::Image>& background,
                          const Platform::Ref<Platform::Image>& icon, const Platform::Ref<Platform::Image>& flag,
                          const Platform::Ref<RuneProgressEntryUI>& rune) {
        SetLabel(name, p.GetDisplayName(localize).value_or(""));
        SetLabel(clanName, p.ClanID && !p.ClanID->empty() ? p.ClanName.value_or("") : Localized("No Clan"));
        SetLabel(vp, std::to_string(p.VictoryPoints));
        if (sprites) sprites->SetClanArt(p.ClanBorder, p.ClanBackground, p.ClanIcon, border.get(), background.get(), icon.get());
        const std::string sprite = sprites ? sprites->GetFlag(p.CountryCode.value_or("")) : std::string();
        if (flag) {
            flag->sprite = sprite;
            flag->object().SetActive(!sprite.empty());
        }
        // Without an active deck the id is 0, for which ShowRune hides the tile.
        const int32_t runeId = p.ActiveDeck ? p.ActiveDeck->RuneId : 0;
        ShowRune(rune, runeId, p.ActiveDeck ? p.ActiveDeck->RuneLevel + 1 : 1);
    };
    if (!offline)
        if (const SDD::PlayerProfile* mine = profileAt(playerIndex)) {
            fill(*mine, myName, myClan, myVPText, myClanBorder, myClanBackground, myClanIcon, myFlag, myRune);
            SetLabel(myLevelText, std::to_string(mine->DisplayLevel()));
        }
    // Comes before the opponent's fill, so that the fill has the last word where it hides an empty
    // flag or the level icon.
    ShowOpponentInfo();
    // The other of two players is 1 - playerIndex: 0 gives 1 and 1 gives 0. The 64-bit subtraction
    // cannot overflow, and an index of 5 gives -4, which profileAt answers with null.
    if (!offline)
        if (const SDD::PlayerProfile* theirs = profileAt(1 - static_cast<int64_t>(playerIndex))) {
            fill(*theirs, opponentName, opponentClan, opponentVPText, opponentClanBorder, opponentClanBackground,
                 opponentClanIcon, opponentFlag, opponentRune);
            if (opponentLevelIcon) opponentLevelIcon->object().SetActive(false);
        }
}

void LoadingScreen::ShowRune(const Platform::Ref<RuneProgressEntryUI>& tile, int32_t runeId, int32_t level) {
    if (!tile) return;
    const GameMaster* master = GameMaster::instance(engine());
    const SDD::MetaRuleset* rules = master && master->MetaRuleset ? &*master->MetaRuleset : nullptr;
    // Visibility and content are decided apart: with ShowRunesOnLoad off, the tile is hidden but
    // still filled below when the season has the rune.
    SetPartShown(tile, runeId >= 1 && rules && rules->ShowRunesOnLoad);
    if (runeId < 1 || !rules || !rules->SeasonRule || !rules->SeasonRule->RuneInfo) return;
    const auto& runes = *rules->SeasonRule->RuneInfo;
    const auto info = std::find_if(runes.begin(), runes.end(), [runeId](const SDD::SeasonRuneInfo& r) { return r.RuneId == runeId; });
    if (info != runes.end()) tile->InitializeSimple(*info, level);
}

void LoadingScreen::CancelMatchmaking() {
    // The cast gives null for a coordinator of another kind, and the call then does nothing.
    auto* relay = dynamic_cast<BattleRelayGameCoordinator*>(GameCoordinator::instance(engine()));
    if (!relay) return;
    MainMenuUI::shared(engine()).DisableCOTDVoteTrigger = true;
    // The buttons go first: the request the coordinator sends may fail at once.
    SetPartShown(battleABotButton, false);
    SetPartShown(cancelMatchButton, false);
    relay->CancelMatchmaking();
}

void LoadingScreen::CloseUI() {
    SetCanvas(false);
    if (BattleTransitionUI* transition = BattleTransitionUI::instance(engine())) transition->FadeOut();
    SetSkipTutorialShown(true);
}

void LoadingScreen::EndGameGatesClosing() {
    if (gates) {
        // The shake displaces this object, so it returns to its origin before the next run.
        gates->SetAnchoredPosition({0, 0});
        gates->object().SetActive(false);
    }
    // From here OnFrame no longer holds the canvas open for the gates.
    gatesAnimating = false;
    SetCanvas(false);
    HideOpponentInfo();
    // The qualified name runs the base class's own step; an unqualified call would recurse without
    // end.
    LoadingUI::EndGameGatesClosing();
    SetSkipTutorialShown(true);
}

Platform::Routine LoadingScreen::GameGatesClosing() {
    // Set before the wait, so that OnFrame keeps the canvas enabled even once the relay is ready
    // to display the battle.
    gatesAnimating = true;
    if (gates && leftGate && rightGate) {
        Platform::Tweens& tweens = Platform::Tweens::Of(engine());
        const float leftWidth = leftGate->rect().size().x, rightWidth = rightGate->rect().size().x;
        // Each gate jumps outwards by its own width and slides back to where it stood. A left gate
        // 540 wide resting at x = -270 starts at -810 and returns to -270, so the resting
        // positions in the scene are the closed ones.
        leftGate->SetAnchoredPosition(leftGate->anchoredPosition() - glm::vec2(leftWidth, 0));
        rightGate->SetAnchoredPosition(rightGate->anchoredPosition() + glm::vec2(rightWidth, 0));
        gates->object().SetActive(true);
        if (AudioManager* audio = AudioManager::instance(engine()); audio && !gatesSfx.empty()) audio->PlayUISound(gatesSfx, 1.0f);
        Toolkit::ShakeLocalPosition(tweens, gates->object().transform(), {kShakeStrength, kShakeStrength, 0}, kShakeSeconds,
                                     kShakeVibrato)
            .SetTarget(*gates);
        TweenAnchoredPosition(tweens, *leftGate, leftGate->anchoredPosition() + glm::vec2(leftWidth, 0), kGateSeconds)
            .SetEase(Platform::Ease::InQuad);
        TweenAnchoredPosition(tweens, *rightGate, rightGate->anchoredPosition() - glm::vec2(rightWidth, 0), kGateSeconds)
            .SetEase(Platform::Ease::InQuad);
    }
    // Outside the check above: without gates the routine still waits its full time and then closes
    // the screen.
    co_await Platform::WaitSeconds(kGateSeconds);
    EndGameGatesClosing();
}

void LoadingScreen::HandleRelayState(BattleRelayGameCoordinator& relay) {
    const CoordinatorState state = relay.state;
    // The steps below run once per change, not per frame, so what other calls set in between is
    // not overwritten.
    if (state == lastCoordinatorState) return;
    SetPartShown(battleABotButton, false);
    const bool cancelable = BattleRelayGameCoordinator::BattleJoinIsCancelable(engine());
    switch (state) {
        case CoordinatorState::WaitingForOpponent:
            SetPartShown(cancelMatchButton, cancelable);
            SetStatus("Waiting for Opponent");
            if (loadingText) loadingText->object().SetActive(false);
            if (vsText) vsText->object().SetActive(true);
            // Waiting for an opponent has no percentage to show, so the bar stands full and the
            // "vs" text replaces the number.
            if (loadingFill) loadingFill->SetFillAmount(1);
            break;
        case CoordinatorState::PreparingForBattle:
            SetPartShown(cancelMatchButton, false);
            SetStatus("Setting Up");
            break;
        case CoordinatorState::ReadyForBattle: SetStatus("Opponent Getting Ready"); break;
        case CoordinatorState::Battling:
        case CoordinatorState::HandlingBattleResults:
        case CoordinatorState::LeavingBattle:
        case CoordinatorState::DisconnectedDuringPrepare:
            SetCanvas(false);
            // The rejoin ends here. OnFrame sets the reconnecting message before it handles the
            // state, so the message follows on the next frame.
            if (GameMaster* master = GameMaster::instance(engine()); master && master->pmc) master->pmc->isReJoiningBattle = false;
            break;
        case CoordinatorState::StartingUp:
        case CoordinatorState::GettingTokenFromWeb:
        case CoordinatorState::ConnectingToRelay:
        case CoordinatorState::GettingBattleRuleset:
        case CoordinatorState::ReconnectingToRelay:
            SetPartShown(cancelMatchButton, cancelable);
            SetCanvas(true);
            HideOpponentInfo();
            SetStatus("Connecting");
            break;
    }
    lastCoordinatorState = state;
}

void LoadingScreen::OnFrame() {
    Platform::Engine& app = engine();
    GameMaster* master = GameMaster::instance(app);
    if (master && master->pmc) SetPartShown(reconnectingMsg, master->pmc->isReJoiningBattle);
    auto* relay = dynamic_cast<BattleRelayGameCoordinator*>(GameCoordinator::instance(app));
    // Handled before the back key, so that the key meets the cancel button as the current state
    // leaves it.
    if (relay) HandleRelayState(*relay);

    // A back key press waits for the cancel button, however late it shows.
    if (Shown() && (backbuttonhit || Platform::UiSystem::Of(app).input().GetKeyDown(Platform::KeyCode::Escape))) {
        backbuttonhit = true;
        if (cancelMatchButton && cancelMatchButton->ActiveInHierarchy()) {
            // Cleared before the call, so that one press cancels once.
            backbuttonhit = false;
            CancelMatchmaking();
        }
    }
    // Overrides the canvas that HandleRelayState may just have disabled: on entering Battling the
    // screen stays up while the battle is not ready to display or the gates still move.
    if (relay && (relay->state == CoordinatorState::ReadyForBattle || relay->state == CoordinatorState::Battling))
        SetCanvas(!relay->ReadyToDisplayBattle() || gatesAnimating);
    if (!Shown()) return;

    int32_t loads = 0;
    float totalProgress = 0;
    for (const auto& load : asyncLoads)
        if (load && !load->Done()) {
            ++loads;
            totalProgress += load->Progress();
        }
    // Reached once no entry is pending, null entries included; the finished loads are then let go.
    if (!asyncLoads.empty() && loads == 0) asyncLoads.clear();
    if (loads > 0) {
        // Each pending load adds a quarter of its progress: two at 0.5 and 0.3 on a base of 0.5
        // give 0.8 × 0.25 + 0.5 = 0.7. The cap keeps the bar from looking finished while a load
        // still runs.
        const float p = std::min(totalProgress * kLoadShare + lastPercent, kLoadCap);
        percent = loadingFillRange.x + (loadingFillRange.y - loadingFillRange.x) * p;
        // A load that finishes drops out of the sum, which can shrink it; the larger value keeps
        // the bar from sliding back.
        if (loadingFill) loadingFill->SetFillAmount(std::max(loadingFill->fillAmount(), percent));
        SetLabel(loadingText, PercentString(percent));
    }
    AnimateEnergy();
}

void LoadingScreen::AnimateEnergy() {
    Platform::Engine& app = engine();
    const float now = static_cast<float>(app.time().Now());
    const float delta = app.time().Delta();
    for (size_t j = 0; j < loadingEnergy.size(); ++j) {
        Platform::RawImage* strip = loadingEnergy[j].get();
        if (!strip) continue;
        Platform::Transform& t = strip->object().transform();
        const glm::vec3 scale = t.localScale();
        // Strips follow the same curve 1.5 seconds apart, so they do not pulse together: at time
        // 10 the first reads the curve at 10, the second at 11.5.
        t.SetLocalScale({scale.x, animateCurve.Evaluate(static_cast<float>(j) * 1.5f + now), scale.z});
        const float speed = j % 2 == 0 ? scrollspeed : scrollspeed2;
        // The remainder keeps the offset between -1 and 1, so it does not grow and lose precision
        // over a long wait. With speed 0.25 and a delta of 0.4, -0.95 goes to -1.05 and wraps to
        // -0.05.
        strip->uvRect.x = std::fmod(strip->uvRect.x - delta * speed, 1.0f);
    }
}

}  // namespace Quarrystone::Drovn::Game
