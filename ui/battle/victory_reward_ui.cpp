/*
 * Plays the reward after a battle as two tween sequences that share one set of shields and a
 * chest. Initialize keeps a snapshot of the player's points and gold and puts the parts back at
 * their start places. AnimateEndGame darkens the screen, takes shields and chest over from the end
 * screen where they stand, then leaves the battle. AnimateRewards clears the dimmer and flies
 * them, with rune icons, onto the battle page, counting up from the snapshot. The
 * objectivesComplete and chestReceived left by the first sequence decide what the second one
 * flies. An exception in either ends in a logged warning and a hidden overlay.
 */
#include "ui/battle/victory_reward_ui.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <stdexcept>
#include <utility>

#include "app/game_master.h"
#include "coordinators/game/battle_relay_game_coordinator.h"
#include "coordinators/game/game_coordinator.h"
#include "coordinators/game/local_battle_host.h"
#include "platform/render/particles.h"
#include "platform/text/number_format.h"
#include "platform/ui/ui_system.h"
#include "presentation/collection.h"
#include "presentation/main_menu.h"
#include "presentation/tutorial.h"
#include "rules/client_time.h"
#include "ui/battle/end_game_ui.h"
#include "ui/toolkit/chest_ui.h"
#include "ui/toolkit/member_tween.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;
using Platform::RectTransform;
using Platform::Tweens;

namespace {

// A part a step reads is missing: the step's failure path, with this as its message.
[[noreturn]] void Missing(const char* what) { throw std::runtime_error(std::string("no ") + what); }

// Turns a part that may be absent into a reference, or throws with its name. The steps lean on
// this: a missing part ends the step in its catch block instead of being read through null.
template <class T>
T& Need(T* part, const char* what) {
    if (!part) Missing(what);
    return *part;
}
// The same for a Ref. Callbacks that run long after they were built use this form to look their
// target up again at that moment.
template <class T>
T& Need(const Platform::Ref<T>& part, const char* what) {
    return Need(part.get(), what);
}

// Gives the shortest text that reads back as the same float, so 12.5 becomes "12.5". Such text
// stays well below 32 characters, which is why the error code of to_chars is not read.
std::string RewardSeconds(double seconds) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, static_cast<float>(seconds)).ptr;
    return std::string(text, end);
}

// Narrows to 32 bits by holding at the limits instead of wrapping: 2,147,483,000 + 1,000 comes out
// as 2,147,483,647. Callers must do their sum in 64 bits first, or it has overflowed before it
// gets here.
int32_t Saturated(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// Season and permanent rune points of the record.
int32_t RunePointsOf(const SDD::Player& player) {
    // Either half of the record may be absent and then counts as 0.
    const int64_t season = player.Season ? player.Season->RunePoints : 0;
    const int64_t permanent = player.PlayerProgress ? player.PlayerProgress->PermanentRunePoints : 0;
    return Saturated(season + permanent);
}

// Null without a local battle host, or when the host has no record. AnimateEndGame then leaves the
// objective count as it is, and AnimateRewards takes the gain as 0 and makes no rune icons.
const SDD::Player* PlayerRecord(Platform::Engine& engine) {
    ILocalBattleHost* host = LocalBattleHost(engine);
    return host ? host->PlayerRecord() : nullptr;
}

bool VictoryIsTutorialMatch(SDD::Tutorial tutorial) {
    return tutorial == SDD::Tutorial::TutorialFirstMatch || tutorial == SDD::Tutorial::TutorialSecondMatch;
}

// The game master's clock comes first; the device clock serves while there is no game master. The
// wait for the next champion chest is measured against this time.
DateTime ClientNow(Platform::Engine& engine) {
    if (GameMaster* master = GameMaster::instance(engine)) return ToDateTime(master->ClientTimeUTC());
    return ToDateTime(engine.time().DeviceUtcNow());
}

// The gold of the one-time challenge reward waiting on the progress track: its own and that of
// each of its chests.
int64_t PendingChallengeGold(Platform::Engine& engine) {
    // A reward of 100 gold with chests of 50 and 25 gives 175. No pending reward gives 0, and a
    // chest without a reward adds nothing.
    const auto& reward = ChallengeProgressUI::shared(engine).pendingOneTimeReward;
    if (!reward) return 0;
    int64_t gold = reward->GoldAwarded;
    if (reward->ChestPayloads)
        for (const SDD::ChestOpenPayload& chest : *reward->ChestPayloads)
            if (chest.Reward) gold += chest.Reward->Gold;
    return gold;
}

}  // namespace

// ----- life -----

void VictoryRewardOverlay::CaptureStart() {
    // The start places are read once, before a sequence has moved the parts. A second reading
    // could take a place in mid-flight for the resting place, and Initialize would then restore
    // the wrong one. OnCreate, Initialize and both sequences call this, so whichever comes first
    // does the reading.
    if (startCaptured_) return;
    startCaptured_ = true;
    if (towerLeftShield) towerLeftShieldRect = Platform::RectOf(towerLeftShield->object());
    if (towerRightShield) towerRightShieldRect = Platform::RectOf(towerRightShield->object());
    if (castleShield) castleShieldRect = Platform::RectOf(castleShield->object());
    if (chestUI) chestUIRect = Platform::RectOf(chestUI->object());
    if (towerLeftShieldRect) {
        towerLeftShieldStartPos = towerLeftShieldRect->anchoredPosition();
        towerLeftShieldStartSize = glm::vec3(towerLeftShieldRect->sizeDelta(), 0);
    }
    if (towerRightShieldRect) {
        towerRightShieldStartPos = towerRightShieldRect->anchoredPosition();
        towerRightShieldStartSize = glm::vec3(towerRightShieldRect->sizeDelta(), 0);
    }
    if (castleShieldRect) {
        castleShieldStartPos = castleShieldRect->anchoredPosition();
        castleShieldStartSize = castleShieldRect->sizeDelta();
    }
    if (chestUIRect) {
        chestUIStartPos = chestUIRect->anchoredPosition();
        // For the chest the scale is kept, where the shields keep their sizeDelta, because the
        // chest's flights change localScale.
        chestUIStartSize = chestUIRect->transform().localScale();
    }
}

void VictoryRewardOverlay::OnCreate() { CaptureStart(); }

// ShowUI locks the menu's scrolling and HideUI releases it. An overlay destroyed while still shown
// never reaches HideUI, so the lock is released here.
void VictoryRewardOverlay::OnDestroyed() {
    if (MainMenuUI* menu = Menu()) menu->SetScrollLock(false, -40);
}

// Looked up anew at every call, as the menu may come and go. Null without a coordinator host or
// without a menu, so callers test the result.
MainMenuUI* VictoryRewardOverlay::Menu() {
    IGameCoordinatorHost* host = GameCoordinator::Host(engine());
    return host ? host->MainMenu() : nullptr;
}

// ----- the snapshot, showing and hiding -----

void VictoryRewardOverlay::Initialize(const SDD::Player& player) {
    // Must run on a record from before the battle's rewards are added: AnimateRewards takes the
    // gain as the record's rune points minus the ones kept here.
    CaptureStart();
    const auto restore = [](const Platform::Ref<RectTransform>& rect, glm::vec2 at, glm::vec2 size) {
        if (!rect) return;
        rect->SetAnchoredPosition(at);
        rect->SetSizeDelta(size);
    };
    restore(towerLeftShieldRect, towerLeftShieldStartPos, towerLeftShieldStartSize);
    restore(towerRightShieldRect, towerRightShieldStartPos, towerRightShieldStartSize);
    restore(castleShieldRect, castleShieldStartPos, castleShieldStartSize);
    if (chestUIRect) {
        chestUIRect->SetAnchoredPosition(chestUIStartPos);
        chestUIRect->transform().SetLocalScale(chestUIStartSize);
    }
    if (dimmer) dimmer->color = {0, 0, 0, 0};

    // Index of the first empty slot, or -1 when the slots are all full or the record has no list.
    // Slots of full, empty, empty give 1. AnimateRewards drops the won chest there and throws if
    // it finds -1.
    openChestSlot = -1;
    const SDD::PlayerProgress* progress = player.PlayerProgress ? &*player.PlayerProgress : nullptr;
    if (progress && progress->CurrentChests) {
        const auto& slots = *progress->CurrentChests;
        for (size_t i = 0; i < slots.size(); ++i)
            if (!slots[i]) {
                openChestSlot = static_cast<int32_t>(i);
                break;
            }
    }
    ChampionChestPoints = player.ChampionChestPoints;
    ChampionChestCount = player.ChampionChestCount;
    ChampionChestRarityBump = player.ChampionChestRarityBump;
    // Without progress the old amounts count as 0. These are the values the page shows again until
    // the counting steps run.
    prevVictoryPoints = progress ? progress->VictoryPoints : 0;
    prevGoldAmount = progress ? progress->Gold : 0;
    runePoints = RunePointsOf(player);
    HideUI();
}

void VictoryRewardOverlay::ShowUI() {
    // Set ahead of the early return, so a call on an overlay that is already shown still raises
    // the flag.
    TierUI::shared(engine()).tierChangeAnimationWait = true;
    if (object().ActiveSelf()) return;
    if (MainMenuUI* menu = Menu()) menu->SetScrollLock(true, -40);
    object().SetActive(true);
    visible = true;
}

void VictoryRewardOverlay::HideUI() {
    // Cleared ahead of the early return, so Initialize and the failure path lower the flag even
    // when the overlay is hidden already.
    TierUI::shared(engine()).tierChangeAnimationWait = false;
    // The unlock below answers the lock in ShowUI. Leaving here when the overlay is already off
    // keeps a repeated hide from sending the menu another unlock.
    if (!object().ActiveSelf()) return;
    object().SetActive(false);
    visible = false;
    if (MainMenuUI* menu = Menu()) menu->SetScrollLock(false, -40);
}

// ----- helpers -----

void VictoryRewardOverlay::Fail(const char* message, const std::exception& error, BattleScreenUI* page) {
    // The error's text takes the place of the first {0}; a message without one is logged as it
    // stands.
    std::string line = message;
    if (const size_t at = line.find("{0}"); at != std::string::npos) line.replace(at, 3, error.what());
    engine().log().Warning(line);
    // Comes before the call to the page, so that a page that throws can't keep the overlay on the
    // screen.
    HideUI();
    if (!page) return;
    // Fail is itself called from catch blocks. An exception let out here would pass through
    // Guarded into whatever runs the callback, so it is logged and ends here.
    try {
        page->EndVictoryRewardSequence();
    } catch (const std::exception& again) {
        engine().log().Warning(std::string("VictoryRewardUI: the battle page's reward sequence did not end: ") + again.what());
    }
}

void VictoryRewardOverlay::Guarded(const char* message, BattleScreenUI* page, const std::function<void()>& step) {
    // Sequence callbacks run after the method that built them has returned, so that method's try
    // block no longer covers them; this one does. It catches what derives from std::exception, and
    // anything else passes through.
    try {
        step();
    } catch (const std::exception& error) {
        Fail(message, error, page);
    }
}

Platform::Tween VictoryRewardOverlay::MoveTo(RectTransform& rect, glm::vec2 target, float duration, Platform::Ease ease) {
    return TweenAnchoredPosition(Tweens::Of(engine()), rect, target, duration).SetEase(ease);
}

glm::vec2 VictoryRewardOverlay::OverlayPositionOf(RectTransform& marker, RectTransform& under, glm::vec2 at) {
    // Converts a place under one parent into the overlay's coordinates. The marker is put under
    // the target's parent without keeping its own place, set to the target's position, then moved
    // back under the overlay with its place on the screen kept (true). Its anchoredPosition is now
    // a value that MoveTo can use for a child of the overlay. The canvases must be laid out
    // beforehand, or a stale place is read.
    marker.transform().SetParent(&under.transform(), false);
    marker.SetAnchoredPosition(at);
    marker.transform().SetParent(&transform(), true);
    return marker.anchoredPosition();
}

VictoryRewardOverlay::RuneIcon& VictoryRewardOverlay::AddRuneIcon(glm::vec2 at, int32_t share, bool last) {
    // Clones the template under the overlay and lists the copy with the points it brings on
    // landing. Callers note its index right after, since the landing callback finds the icon
    // through the list.
    RectTransform& source = Need(runeTemplate, "rune icon template");
    Platform::GameObject& copy = engine().Clone(source.object(), &transform(), false);
    copy.SetActive(true);
    RectTransform& rect = Platform::RectOf(copy);
    rect.SetAnchoredPosition(at);
    runeIcons.push_back({Platform::Ref<RectTransform>(rect), share, last});
    return runeIcons.back();
}

// ----- from the end screen -----

void VictoryRewardOverlay::AnimateEndGame(IEndGameUI& endGameUI, int32_t playerObjectivesComplete, int32_t chestId) {
    Platform::Engine& app = engine();
    Tweens& tweens = Tweens::Of(app);
    timeline.clear();
    try {
        CaptureStart();
        // 1.
        Need(towerLeftShield, "left shield").SetAlpha(0);
        Need(towerRightShield, "right shield").SetAlpha(0);
        Need(castleShield, "castle shield").SetAlpha(0);
        // Stays off until TakeOverChest switches it on, which happens when chestId is not 0.
        if (chestUI) chestUI->object().SetActive(false);
        objectivesComplete = playerObjectivesComplete;
        Toolkit::Timeline b{tweens, &timeline};
        endGameSequence = b.sequence;
        Platform::Image& dim = Need(dimmer, "dimmer");
        dim.color = {0, 0, 0, 0};
        b.Append(TweenAlpha(tweens, dim, 1, 0.5f), "dimmer");

        // 2. No champion chest and its next time still ahead: the shields wait.
        const SDD::Player* player = PlayerRecord(app);
        // With a chest count of 0 and a next time one hour ahead, completed objectives are set to
        // 0 and no shield flies. A count of 1, or a time already reached, leaves them alone, as
        // does a missing record.
        if (player && player->ChampionChestCount < 1 && player->NextChampionChest.Ticks() - ClientNow(app).Ticks() > 0)
            objectivesComplete = 0;

        // 3. Shields fly only in a relay battle that is not a friendly one.
        EndGameUI* endGame = dynamic_cast<EndGameUI*>(&endGameUI);
        if (inFriendlyBattle) {
            // The flag holds for one battle: it is used up here so that the next one starts
            // without it.
            inFriendlyBattle = false;
            objectivesComplete = 0;
        } else if (objectivesComplete < 1 || !dynamic_cast<BattleRelayGameCoordinator*>(GameCoordinator::instance(app))) {
            objectivesComplete = 0;
        } else {
            // The cast result is tested here and not where it is made, because an end screen of
            // another type is no failure as long as nothing has to be taken from it.
            TakeOverShields(Need(endGame, "end screen"), b);
        }

        // 4. The chest won.
        if (chestId != 0) TakeOverChest(Need(endGame, "end screen"), b);
        else chestReceived = false;

        // 5. Then the battle is left.
        if (loadingText) loadingText->SetAlpha(0);
        Platform::Component* screen = dynamic_cast<Platform::Component*>(&endGameUI);
        // The interface pointer in leaving can't tell whether the screen still exists when the
        // callback runs. A Ref to the same object, seen as a Component, can. If the screen is not
        // a Component there is nothing to test, and checked is false.
        Platform::Ref<Platform::Component> screenAlive;
        if (screen) screenAlive = *screen;
        IEndGameUI* leaving = &endGameUI;
        b.Callback([self = Platform::Ref<VictoryRewardOverlay>(*this), screenAlive, leaving, checked = screen != nullptr] {
            if (!self) return;
            self->Guarded("VictoyRewardException Y {0}", nullptr, [&] {
                if (checked && !screenAlive) Missing("end screen");
                self->LeaveBattle(*leaving);
            });
        }, "leave battle");
        endGameSequence.SetTarget(*this);
        endGameSequence.Play();
    } catch (const std::exception& error) {
        // Killed before the direct ExitBattle below, so the sequence's own "leave battle" step
        // can't call it a second time.
        endGameSequence.Kill();
        Fail("VictoyRewardException Z {0}", error, nullptr);
        // Nothing flies now: the battle is still left, or the player stays on a closed end screen.
        try {
            endGameUI.ExitBattle();
        } catch (const std::exception& again) {
            app.log().Warning(std::string("VictoryRewardUI: leaving the battle failed: ") + again.what());
        }
    }
}

// Lays the overlay's shields over the end screen's, switches those off and lets its own move to
// their resting places. The eye sees one set of shields throughout. Called with objectivesComplete
// at 1 or more.
void VictoryRewardOverlay::TakeOverShields(EndGameUI& endGame, Toolkit::Timeline& b) {
    Tweens& tweens = Tweens::Of(engine());
    RectTransform& endRoot = Platform::RectOf(endGame.object());
    // Moved right under the end screen's root with its place on the screen kept, a shield gives an
    // anchoredPosition measured from that root. Read under its old parent, the value would not fit
    // the overlay.
    const auto takeOut = [&](const Platform::Ref<Platform::CanvasGroup>& shield, const char* what) -> RectTransform& {
        RectTransform& rect = Platform::RectOf(Need(shield, what).object());
        rect.transform().SetParent(&endRoot.transform(), true);
        return rect;
    };
    RectTransform& endLeft = takeOut(endGame.playerTowerLeft, "end-screen left shield");
    RectTransform& endRight = takeOut(endGame.playerTowerRight, "end-screen right shield");
    RectTransform& endCastle = takeOut(endGame.playerCastle, "end-screen castle shield");
    RectTransform& left = Need(towerLeftShieldRect, "left shield");
    RectTransform& right = Need(towerRightShieldRect, "right shield");
    RectTransform& castle = Need(castleShieldRect, "castle shield");
    // Both roots cover the same screen: the shields take over the end screen's places.
    left.SetAnchoredPosition(endLeft.anchoredPosition());
    left.transform().SetLocalRotation(endLeft.transform().localRotation());
    right.SetAnchoredPosition(endRight.anchoredPosition());
    right.transform().SetLocalRotation(endRight.transform().localRotation());
    castle.SetAnchoredPosition(endCastle.anchoredPosition());
    // The castle takes over a size where the towers take over a rotation. The tweens below bring
    // back just these: size for the castle, a turn to 0 for the towers.
    castle.SetSizeDelta(endCastle.sizeDelta());
    // AnimateEndGame made the overlay's three shields invisible. They are shown as the count asks:
    // left from 1, right from 2, castle from 3.
    towerLeftShield->SetAlpha(1);
    // These go even with one objective complete, since from here on the overlay's own shields
    // stand for the result.
    for (RectTransform* shown : {&endLeft, &endRight, &endCastle}) shown->object().SetActive(false);

    const int32_t n = objectivesComplete;
    // The shields rest centred for their number. From a start x of -170, a lone shield goes to 0,
    // one of two to -85, and with three it goes to -170 itself. The height stays the same.
    const glm::vec2 leftTarget = n == 1   ? glm::vec2(0, towerLeftShieldStartPos.y)
                                 : n == 2 ? glm::vec2(towerLeftShieldStartPos.x / 2, towerLeftShieldStartPos.y)
                                          : towerLeftShieldStartPos;
    // The starts are staggered by 0.03 s in the order left, castle, right. They are set at fixed
    // times, so they fall within the dimmer's first 0.5 s instead of waiting for it.
    b.At(0.03f, MoveTo(left, leftTarget, endGameMoveDuration, endGameMoveEase), "left shield moves");
    b.At(0.03f, TweenRotationZ(tweens, left.transform(), 0, endGameMoveDuration).SetEase(endGameMoveEase),
         "left shield turns");
    if (n < 2) return;
    towerRightShield->SetAlpha(1);
    // Mirrors the left side: with two shields and a start x of 170 this one rests at 85.
    const glm::vec2 rightTarget =
        n == 2 ? glm::vec2(towerRightShieldStartPos.x / 2, towerRightShieldStartPos.y) : towerRightShieldStartPos;
    if (n >= 3) {
        castleShield->SetAlpha(1);
        b.At(0.06f, MoveTo(castle, castleShieldStartPos, endGameMoveDuration, endGameMoveEase), "castle shield moves");
        b.At(0.06f, TweenSizeDelta(tweens, castle, castleShieldStartSize, endGameMoveDuration).SetEase(endGameMoveEase),
             "castle shield sizes");
    }
    b.At(0.09f, MoveTo(right, rightTarget, endGameMoveDuration, endGameMoveEase), "right shield moves");
    b.At(0.09f, TweenRotationZ(tweens, right.transform(), 0, endGameMoveDuration).SetEase(endGameMoveEase),
         "right shield turns");
}

void VictoryRewardOverlay::TakeOverChest(EndGameUI& endGame, Toolkit::Timeline& b) {
    Platform::Engine& app = engine();
    Tweens& tweens = Tweens::Of(app);
    RectTransform& endRoot = Platform::RectOf(endGame.object());
    ChestUI& endChest = Need(endGame.chestUI, "end-screen chest");
    RectTransform& endChestRect = Platform::RectOf(endChest.object());
    endChestRect.transform().SetParent(&endRoot.transform(), true);
    chestReceived = true;
    ChestUI* chest = &Need(chestUI, "chest");
    chest->object().SetActive(true);
    // The sprite manager may hand back another chest object in place of the overlay's own. With no
    // manager or no replacement, the present one is used.
    if (SpriteManager* sprites = SpriteManager::instance(app))
        if (ChestUI* replaced = sprites->ReplaceChestUI(endGame.rewardChestId, 0, *chest)) chest = replaced;
    // Both references must follow the chest now in use: AnimateRewards flies chestUIRect, and its
    // landing step hides chestUI.
    chestUI = *chest;
    chestUIRect = Platform::RectOf(chest->object());
    RectTransform& rect = *chestUIRect;
    // The end screen's chest may hang from another anchor than the overlay's: its place on the
    // screen is what carries over.
    rect.transform().SetPosition(endChestRect.transform().Position());
    rect.transform().SetLocalScale(endChestRect.transform().localScale());
    endChest.object().SetActive(false);

    // x and y are separate tweens so that each can have its own ease, which bends the path into a
    // curve.
    Platform::Tween x = TweenAnchoredX(tweens, rect, chestUIStartPos.x, endGameMoveDuration).SetEase(endGameChestXMoveEase);
    // With shields in flight the chest moves along with them. Without them it is appended and so
    // waits until the dimmer has finished.
    if (objectivesComplete < 1) b.Append(x, "chest moves in x");
    else b.Join(x, "chest moves in x");
    b.Join(TweenAnchoredY(tweens, rect, chestUIStartPos.y, endGameMoveDuration).SetEase(endGameChestYMoveEase),
           "chest moves in y");
    b.Join(Toolkit::TweenLocalScale(tweens, rect.transform(), chestUIStartSize, endGameMoveDuration).SetEase(endGameMoveEase),
           "chest scales");
}

void VictoryRewardOverlay::LeaveBattle(IEndGameUI& endGameUI) {
    Platform::Engine& app = engine();
    // After a tutorial match that was not won, the overlay is gone before the battle is left.
    if (VictoryIsTutorialMatch(TutorialUI::shared(app).activeTutorial) && !victory) HideUI();
    app.log().Info("**Calling Exit Battle: " + RewardSeconds(app.time().Now()));
    endGameUI.ExitBattle();
    MainMenuUI* menu = Menu();
    // The replay headers are loaded when menu, battle page and replay popup exist; a missing link
    // in this chain skips the load without an error.
    BattleScreenUI* page = menu ? menu->battleScreen.get() : nullptr;
    if (ReplayUI* replays = page ? page->replayPopup.get() : nullptr) replays->LoadReplayHeaders();
}

// ----- onto the battle page -----

void VictoryRewardOverlay::AnimateRewards(BattleScreenUI& battleScreenUI) {
    Platform::Engine& app = engine();
    Tweens& tweens = Tweens::Of(app);
    app.log().Info("**Animating Rewards: " + RewardSeconds(app.time().Now()));
    timeline.clear();
    // Dropping the entries leaves no icon behind: each was given its timed Destroy after it was
    // made, or was destroyed by the catch block at the end.
    runeIcons.clear();
    try {
        CaptureStart();
        Toolkit::Timeline b{tweens, &timeline};
        rewardSequence = b.sequence;
        BattleScreenUI& page = battleScreenUI;
        // The callbacks run after this method has returned, so they hold Refs and test them. If
        // the overlay is gone they do nothing; if the page is gone they take the failure path.
        const Platform::Ref<BattleScreenUI> pageRef(page);
        const Platform::Ref<VictoryRewardOverlay> self(*this);
        // Rune points announced but still in the air: an icon's share is added when the icon is
        // made and taken off when it lands.
        int32_t& pendingRunePoints = BattleScreenUI::shared(app).pendingRunePoints;

        // 2. The challenge progress track, when the challenges page shows it.
        MainMenuUI* menu = Menu();
        ChallengesUI* challenges = menu ? menu->challengeUI.get() : nullptr;
        ChallengeProgressUI* track = challenges ? challenges->challengeProgressUI.get() : nullptr;
        // Settles the targets for the whole sequence: when true, runes and shields fly to the
        // icons on the progress track, otherwise to those on the battle page.
        challengeProgressShowing = menu && menu->currentPage == 4 && track && track->object().ActiveInHierarchy();
        if (challengeProgressShowing) {
            if (victory) track->victoryPending = true;
            else if (defeat) track->lossPending = true;
            track->openPending = true;
            challenges->ShowChallengeProgress(false);
        }

        // 3. The rune points gained, and where they fly.
        const SDD::Player* player = PlayerRecord(app);
        // 120 points on the record against 112 in the snapshot give a gain of 8. A gain of 0 or
        // less makes no icons.
        const int32_t gained = player ? Saturated(int64_t{RunePointsOf(*player)} - runePoints) : 0;
        const bool withRuneIcons = player && gained > 0;
        glm::vec2 runeTarget{0};
        if (withRuneIcons) {
            RectTransform* icon = page.runePointIcon.get();
            if (challengeProgressShowing) {
                track->ShowRunePoints();
                icon = track->runePointsIcon.get();
                if (objectivesComplete < 1 && track->championChestProgressUI) track->championChestProgressUI->SetActive(false);
            }
            // The track's icon may have been switched on a moment ago. Without this update its
            // place would be read before it is laid out, and the icons would fly to the wrong
            // spot.
            Platform::UiSystem::Of(app).ForceUpdateCanvases();
            runeTarget = OverlayPositionOf(Need(runePointTargetRect, "rune point marker"), Need(icon, "rune point icon"), {0, 0});
            // Puts the page back to the old amount so that the landings can count it up: a gain of
            // 8 without shields takes it from 112 to 114, 116 and 120.
            page.RefreshRunePoints(runePoints, false);
        } else if (challengeProgressShowing && track->runePointsUI) {
            track->runePointsUI->SetActive(false);
        }

        // 4.
        b.Append(TweenAlpha(tweens, Need(dimmer, "dimmer"), 0, 0.5f), "dimmer");
        // Victory points and gold also go back to their old values until steps 10 and 11 change
        // them.
        if (page.victoryPointAmtLabel) page.victoryPointAmtLabel->SetText(Platform::FormatNumber(prevVictoryPoints, "N0"));
        if (HeaderStatAnimationUI* header = HeaderStatAnimationUI::instance(app)) header->SetGoldUI(prevGoldAmount);

        // 5. The rune shares.
        const int32_t n = objectivesComplete;
        // Without shields, a gain of 1 to 3 flies as that many icons of one point each.
        if (gained <= 3 && n < 1) {
            objectiveRuneShare = 1;
            lastRuneShare = 1;
        } else if (n < 1) {
            // The remainder goes to the last icon so that no point is lost: 8 points become 2, 2
            // and 4.
            objectiveRuneShare = gained / 3;
            lastRuneShare = gained - 2 * (gained / 3);
        } else {
            // One icon goes with each shield: 5 points over 2 shields give 2 and 3. With 1 point
            // over 3 shields the shares are 0, 0 and 1, so an icon may fly without points.
            objectiveRuneShare = gained / n;
            lastRuneShare = gained - (n - 1) * (gained / n);
        }

        // 8. A rune icon lands: its points count onto the page.
        const auto runeArrival = [self, pageRef](size_t index, const char* message) {
            // The icon is found by its index at landing time and not held by reference, because
            // the list still grows after this callback is made.
            return [self, pageRef, index, message] {
                if (!self) return;
                self->Guarded(message, pageRef.get(), [&] {
                    BattleScreenUI& landed = Need(pageRef, "battle page");
                    if (index >= self->runeIcons.size()) Missing("rune icon");
                    const RuneIcon& icon = self->runeIcons[index];
                    RectTransform& rect = Need(icon.rect, "rune icon");
                    // The picture vanishes and the effect is stopped, but the object stays for
                    // another runeDestroyDelay before it is destroyed.
                    if (rect.transform().ChildCount() > 0)
                        if (auto* image = rect.transform().Child(0).object().Find<Platform::Image>()) image->SetEnabled(false);
                    if (auto* effect = rect.object().FindInChildren<Platform::ParticleSystem>(true)) effect->Stop();
                    // Counts from the snapshot, so once every icon has landed the value has risen
                    // by the sum of the shares.
                    self->runePoints = Saturated(int64_t{self->runePoints} + icon.share);
                    landed.RefreshRunePoints(self->runePoints, true);
                    BattleScreenUI::shared(self->engine()).pendingRunePoints -= icon.share;
                });
            };
        };
        // The time counts from now, while the sequence is being built. It must reach beyond the
        // landing, because the landing step fails on an icon that no longer exists.
        const auto destroyLater = [&](const RuneIcon& icon, float after) { app.Destroy(icon.rect->object(), after); };

        if (n < 1) {
            // 6. Without shields the icons rise from the shields' places.
            page.CancelPendingChampionChestUpdate();
            if (withRuneIcons) {
                const int32_t count = std::min(gained, 3);
                for (int32_t j = 0; j < count; ++j) {
                    // Follows the rule for resting shields in TakeOverShields: one icon starts in
                    // the middle, two start halfway out, and three start at the left, castle and
                    // right places.
                    glm::vec2 at{0, towerLeftShieldStartPos.y};
                    if (gained >= 3) {
                        at = j == 0 ? towerLeftShieldStartPos : j == 1 ? castleShieldStartPos : towerRightShieldStartPos;
                    } else if (gained == 2) {
                        at = j == 0 ? glm::vec2(towerLeftShieldStartPos.x / 2, towerLeftShieldStartPos.y)
                                    : glm::vec2(towerRightShieldStartPos.x / 2, towerRightShieldStartPos.y);
                    }
                    const bool last = j == count - 1;
                    const int32_t share = last ? lastRuneShare : objectiveRuneShare;
                    pendingRunePoints += share;
                    RuneIcon& icon = AddRuneIcon(at, share, last);
                    const size_t index = runeIcons.size() - 1;
                    const std::string name = "rune " + std::to_string(j);
                    RectTransform& rect = *icon.rect;
                    if (rect.transform().ChildCount() > 0)
                        if (auto* image = rect.transform().Child(0).object().Find<Platform::Image>()) {
                            image->color = {1, 1, 1, 0};
                            b.At(0.5f, TweenColor(tweens, *image, {1, 1, 1, 1}, 0.4f), name + " shows");
                        }
                    // The icons leave at 0.5, 0.75 and 1.0 s. Their pictures fade in together from
                    // 0.5 to 0.9 s, so the first appears while already under way.
                    const float leaves = 0.5f + 0.25f * static_cast<float>(j);
                    b.At(leaves,
                         MoveTo(rect, runeTarget, battleScreenMoveDuration, battleScreenMoveEase)
                             .OnComplete(runeArrival(index, "VictoyRewardException 2 {0}")),
                         name + " flies");
                    destroyLater(icon, leaves + battleScreenMoveDuration + runeDestroyDelay);
                }
            }
        } else {
            // 7. The shields fly to the champion chest's gauge.
            RectTransform* target = page.championChestShield.get();
            if (challengeProgressShowing) {
                track->ShowChampionChestProgress();
                target = track->championChestShield.get();
            }
            Platform::UiSystem::Of(app).ForceUpdateCanvases();
            RectTransform& aim = Need(target, "champion chest shield");
            // The shield's anchoredPosition is measured within its parent, so the marker has to be
            // placed under that parent. The rune marker above goes under the icon itself, at {0,
            // 0}.
            Platform::Transform& aimParent = Need(aim.transform().parent(), "champion chest shield's parent");
            const glm::vec2 shieldTarget =
                OverlayPositionOf(Need(shieldTargetRect, "shield marker"), Platform::RectOf(aimParent.object()), aim.anchoredPosition());
            pendingRunePoints = 0;

            // One shield's flight, with at as its start in seconds. carriesLast marks the shield
            // whose rune icon takes lastRuneShare. That need not be the last to leave: with three
            // shields it is the castle at 0.75 s, while the left one leaves at 1.0 s.
            struct Flight {
                Platform::Ref<Platform::CanvasGroup> group;
                Platform::Ref<RectTransform> rect;
                float at;
                const char* name;
                const char* arrivalMessage;
                const char* runeMessage;
                bool carriesLast;
            };
            std::vector<Flight> flights;
            // The left shield leaves after the others: with two shields right goes at 0.5 s and
            // left at 0.75 s, with three right at 0.5, castle at 0.75 and left at 1.0. A lone
            // shield goes at 0.5 s.
            flights.push_back({towerLeftShield, towerLeftShieldRect, n == 1 ? 0.5f : n == 2 ? 0.75f : 1.0f, "left shield",
                               "VictoyRewardException -4 {0}", "VictoyRewardException -3 {0}", n == 1});
            if (n >= 2)
                flights.push_back({towerRightShield, towerRightShieldRect, 0.5f, "right shield", "VictoyRewardException -2 {0}",
                                   "VictoyRewardException-1 {0}", n == 2});
            if (n >= 3)
                flights.push_back({castleShield, castleShieldRect, 0.75f, "castle shield", "VictoyRewardException 0 {0}",
                                   "VictoyRewardException 1 {0}", n == 3});
            for (const Flight& flight : flights) {
                // Tested while building, so a missing shield ends the method before anything
                // plays. The landing step tests the group again, as it may be gone by then.
                RectTransform& rect = Need(flight.rect, flight.name);
                Need(flight.group, flight.name);
                const Platform::Ref<Platform::CanvasGroup> group = flight.group;
                const char* message = flight.arrivalMessage;
                b.At(flight.at,
                     MoveTo(rect, shieldTarget, battleScreenMoveDuration, battleScreenMoveEase).OnComplete([self, pageRef, group, message] {
                         if (!self) return;
                         self->Guarded(message, pageRef.get(), [&] {
                             BattleScreenUI& landed = Need(pageRef, "battle page");
                             Need(group, "shield").SetAlpha(0);
                             // Each landing adds one point to the snapshot: from 4 points, three
                             // shields lead to 7, one step at a time.
                             self->ChampionChestPoints = Saturated(int64_t{self->ChampionChestPoints} + 1);
                             landed.RefreshChampionChest(true);
                         });
                     }),
                     std::string(flight.name) + " flies");
                b.Join(TweenSizeDelta(tweens, rect, shieldTargetScale, battleScreenMoveDuration).SetEase(battleScreenScaleEase),
                       std::string(flight.name) + " shrinks");
                // Without a gain in rune points the shields fly alone.
                if (!withRuneIcons) continue;
                const int32_t share = flight.carriesLast ? lastRuneShare : objectiveRuneShare;
                pendingRunePoints += share;
                // The icon starts where its shield stands now, and then travels to the rune target
                // while the shield goes to the gauge.
                RuneIcon& icon = AddRuneIcon(rect.anchoredPosition(), share, flight.carriesLast);
                const size_t index = runeIcons.size() - 1;
                // Under its shield.
                icon.rect->transform().SetSiblingIndex(rect.transform().SiblingIndex());
                b.Join(MoveTo(*icon.rect, runeTarget, battleScreenMoveDuration, battleScreenMoveEase)
                           .OnComplete(runeArrival(index, flight.runeMessage)),
                       std::string(flight.name) + " rune flies");
                // Reckoned from flight.at because the rune's tween is joined to its shield's. A
                // change to one start time has to be made in both places.
                destroyLater(icon, flight.at + battleScreenMoveDuration + runeDestroyDelay);
            }
        }

        // 9. The chest drops into the slot the snapshot found empty.
        if (chestReceived) {
            // A chest with nowhere to go stops the whole sequence: the throw lands in the catch
            // block below before anything has played.
            if (openChestSlot < 0 || static_cast<size_t>(openChestSlot) >= page.chests.size())
                throw std::runtime_error("no empty chest slot for the chest won (slot " + std::to_string(openChestSlot) + ")");
            ChestUnlockUI& slot = Need(page.chests[static_cast<size_t>(openChestSlot)], "chest slot");
            RectTransform& slotParent = Need(slot.chestParent, "chest slot's parent");
            RectTransform& slotChest = Need(slot.chestUI, "chest slot's chest");
            const glm::vec2 chestTarget =
                OverlayPositionOf(Need(chestTargetRect, "chest marker"), slotParent, slotChest.anchoredPosition());
            RectTransform& chest = Need(chestUIRect, "chest");
            const int32_t slotIndex = openChestSlot;
            // A Ref of its own, so the landing step hides the chest that flew even if chestUI has
            // been pointed at another one since.
            const Platform::Ref<ChestUI> flying = chestUI;
            // Appended, so the chest sets off after the flights above are through.
            b.Append(TweenAnchoredX(tweens, chest, chestTarget.x, battleScreenMoveDuration)
                         .SetEase(battleScreenMoveEaseX)
                         .OnComplete([self, pageRef, flying, slotIndex] {
                             if (!self) return;
                             self->Guarded("VictoyRewardException 3 {0}", pageRef.get(), [&] {
                                 BattleScreenUI& landed = Need(pageRef, "battle page");
                                 // The flying chest goes out just before the slot is set up, so
                                 // the two do not show one over the other.
                                 Need(flying, "chest").object().SetActive(false);
                                 landed.InitializeChestSlot(slotIndex, true);
                             });
                         }),
                     "chest flies in x");
            b.Join(TweenAnchoredY(tweens, chest, chestTarget.y, battleScreenMoveDuration).SetEase(battleScreenMoveEaseY),
                   "chest flies in y");
            b.Join(Toolkit::TweenLocalScale(tweens, chest.transform(), slotChest.transform().localScale(), battleScreenMoveDuration)
                       .SetEase(battleScreenMoveEaseY),
                   "chest scales");
        }

        // 10. The victory points.
        const int32_t oldPoints = prevVictoryPoints;
        b.Callback([self, pageRef, oldPoints] {
            if (!self) return;
            self->Guarded("VictoyRewardException 4 {0}", pageRef.get(),
                          [&] { Need(pageRef, "battle page").DoVictoryPointChange(oldPoints); });
        }, "victory points");

        // 11. The gold, with the one-time challenge reward's.
        const float goldSeconds = page.GetGoldIncreaseDuration(prevGoldAmount);
        if (goldSeconds > 0) {
            b.Pause(0.5f);
            const int32_t oldGold = prevGoldAmount;
            b.Callback([self, pageRef, oldGold] {
                if (!self) return;
                self->Guarded("VictoyRewardException 5 {0}", pageRef.get(), [&] {
                    BattleScreenUI& landed = Need(pageRef, "battle page");
                    // The challenge gold is read when this step runs, not when the sequence is
                    // built, so a reward that arrives in between is counted. With 500 old gold and
                    // 175 pending, the call gets 675.
                    landed.DoGoldIncrease(Saturated(int64_t{oldGold} + PendingChallengeGold(self->engine())));
                });
            }, "gold");
            b.Pause(goldSeconds);
        } else {
            page.pendingHeaderUpdate = false;
        }

        // 12. The end.
        const Platform::Ref<ChallengeProgressUI> trackRef = track ? Platform::Ref<ChallengeProgressUI>(*track)
                                                                   : Platform::Ref<ChallengeProgressUI>();
        const bool showing = challengeProgressShowing;
        b.Callback([self, pageRef, trackRef, showing] {
            if (!self) return;
            self->Guarded("VictoyRewardException 6 {0}", pageRef.get(), [&] {
                BattleScreenUI& landed = Need(pageRef, "battle page");
                if (showing) {
                    ChallengeProgressUI& progress = Need(trackRef, "challenge progress");
                    progress.HideChampionChestProgress();
                    progress.HideRunePoints();
                    if (self->victory) progress.AnimateWin();
                    else if (self->defeat) progress.AnimateLoss();
                }
                Platform::Logger& log = self->engine().log();
                log.Info("endvictorysequencestart");
                // The page is told before the overlay hides. If the call throws, Guarded's failure
                // path hides the overlay instead.
                landed.EndVictoryRewardSequence();
                log.Info("endvictorysequenceend");
                self->HideUI();
            });
        }, "end");
        rewardSequence.SetTarget(*this);
        rewardSequence.Play();
    } catch (const std::exception& error) {
        // It stops here: nothing of the sequence flies, so no rune points stay announced.
        rewardSequence.Kill();
        BattleScreenUI::shared(app).pendingRunePoints = 0;
        // Covers the icons whose timed Destroy is still to come as well as one made just before
        // the failure, which has none yet. Entries whose object is already gone are passed over.
        for (const RuneIcon& icon : runeIcons)
            if (icon.rect) app.Destroy(icon.rect->object());
        Fail("VictoyRewardException 7 {0}", error, nullptr);
    }
}

}  // namespace Quarrystone::Drovn::Game
