/*
 * Plays the end-of-battle screen as one tween sequence and then passes control on to the victory
 * rewards or out of the battle. Initialize fixes the starting state of the elements at once and
 * adds timed steps to a Toolkit::Timeline, with GetShieldDisplaySequence building the shield rows
 * and ShowRewards the chest and gold; the sequence is played once the last step is in. Initialize
 * also stores the HUD, the win state, the objective count and the chest id, which CloseEndGameUI
 * reads later, so it has to run first. ExitBattle leads through the HUD to
 * EndOfBattle::RestartGameClick, which leaves the battle. EndOfBattle also makes a fresh screen
 * from the template.
 */
#include "ui/battle/end_game_ui.h"

#include <charconv>
#include <utility>

#include "app/game_master.h"
#include "battle/simulation/game_simulation_context.h"
#include "coordinators/game/battle_relay_game_coordinator.h"
#include "coordinators/game/game_coordinator.h"
#include "coordinators/game/replay_game_coordinator.h"
#include "platform/text/localization.h"
#include "presentation/battle_presentation.h"
#include "presentation/main_menu.h"
#include "presentation/tutorial.h"
#include "rules/json/record.h"
#include "ui/battle/emote_staging.h"
#include "ui/battle/gameplay_hud.h"
#include "ui/toolkit/placed_copy.h"
#include "ui/toolkit/chest_ui.h"
#include "ui/toolkit/member_tween.h"
#include "ui/toolkit/screen_parts.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;
using Platform::CanvasGroup;
using Platform::Ease;
using Platform::Tweens;

namespace {

// Narrowing to float keeps the text short: std::to_chars writes the fewest digits that read back
// as the same float, so 12.5 gives "12.5", whatever the locale.
std::string EndGameSecondsText(double seconds) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, static_cast<float>(seconds)).ptr;
    // to_chars writes no terminating zero, so the string is built from the pointer range.
    return std::string(text, end);
}

// Null when the label is missing or its object has no CanvasGroup; callers then leave out the
// alpha tween but still do the rest of the step.
CanvasGroup* GroupOf(const Platform::Ref<Platform::Text>& label) {
    return label ? label->object().Find<CanvasGroup>() : nullptr;
}

// Accepts a reference to an object or to one of its components; for a component the whole owning
// object is switched. An empty reference is ignored, so optional parts of the template need no
// check at the call.
template <class T>
void ShowObject(const Platform::Ref<T>& ref, bool shown) {
    if (!ref) return;
    if constexpr (std::is_same_v<T, Platform::GameObject>) ref->SetActive(shown);
    else ref->object().SetActive(shown);
}

// Decides two things in Initialize: whether a win gets the fixed reward, and whether the objective
// count is zeroed before the rewards screen sees it.
bool EndGameIsTutorialMatch(SDD::Tutorial tutorial) {
    return tutorial == SDD::Tutorial::TutorialFirstMatch || tutorial == SDD::Tutorial::TutorialSecondMatch;
}

// The relay coordinator of a battle against another player, when that is what runs.
BattleRelayGameCoordinator* RelayBattle(Platform::Engine& engine) {
    // dynamic_cast of a null pointer gives null, so "no coordinator" and "another kind of
    // coordinator" look the same to callers.
    return dynamic_cast<BattleRelayGameCoordinator*>(GameCoordinator::instance(engine));
}

// The bracket of a running relay battle holds "challenge" (an absent connector's does not).
bool ChallengeBracket(BattleRelayGameCoordinator* relay) {
    // A null relay is accepted and counts as no challenge. The search is a case-sensitive
    // substring match: a bracket such as "challenge_3" matches, "Challenge" does not.
    const BattleRelayConnector* connector = relay ? relay->battleRelayConnector() : nullptr;
    return connector && connector->matchBracket().find("challenge") != std::string::npos;
}

}  // namespace

// ----- helpers -----

std::string EndGameUI::Localized(const std::string& key) const {
    // A key the table lacks shows as itself (the keys of these texts are readable English).
    return Toolkit::TextOrKey(const_cast<EndGameUI*>(this)->engine(), key);
}

void EndGameUI::PlaySound(const std::string& name) {
    if (AudioManager* audio = AudioManager::instance(engine())) audio->PlayUISound(name, 1.0f);
}

// Win states other than these three stay silent.
void EndGameUI::PlayOutcomeSound(WinState winState) {
    switch (winState) {
        case WinState::Win: PlaySound(victorySound); break;
        case WinState::Loss: PlaySound(defeatSound); break;
        case WinState::Draw: PlaySound(drawSound); break;
        default: break;
    }
}

// Fills one side's banner; each target may be null and is then skipped. Without a profile nothing
// is touched, so the banner keeps what the template gave it.
void EndGameUI::FillBanner(const SDD::PlayerProfile* profile, Platform::Text* name, Platform::Text* clan,
                           Platform::Image* border, Platform::Image* clanBackground, Platform::Image* icon,
                           Platform::Image* flag, Platform::RectTransform* plate) {
    if (!profile) return;
    Platform::Engine& app = engine();
    // A key the texts lack reads as itself, and a player without a name (an offline record) as
    // one not yet named: "YOU", never a blank banner.
    const auto localize = [&app](std::string_view key) { return Toolkit::TextOrKey(app, key); };
    if (name) name->SetText(profile->GetDisplayName(localize).value_or(localize("YOU")));
    SpriteManager* sprites = SpriteManager::instance(app);
    if (profile->ClanID) {
        if (clan) clan->SetText(profile->ClanName.value_or(""));
        if (sprites) sprites->SetClanArt(profile->ClanBorder, profile->ClanBackground, profile->ClanIcon, border,
                                         clanBackground, icon);
    } else {
        // A player without a clan still goes through SetClanArt, with zero for each art id, so
        // both branches write the label and the art.
        if (clan) clan->SetText(Localized("No Clan"));
        if (sprites) sprites->SetClanArt(0, 0, 0, border, clanBackground, icon);
    }
    // An empty sprite name means there is no flag to show, which is also the result without a
    // sprite manager. The flag object is then hidden instead of keeping its earlier sprite.
    const std::string sprite = sprites ? sprites->GetFlag(profile->CountryCode.value_or("")) : std::string();
    const bool flagShown = !sprite.empty();
    if (flag) {
        if (flagShown) flag->sprite = sprite;
        flag->object().SetActive(flagShown);
    }
    if (plate) {
        // The plate moves right by half the flag's width to make room for it: a flag 90 wide puts
        // it at x 45, no flag at x 0. Its y is kept.
        const float half = flag && flagShown ? flag->object().Find<Platform::RectTransform>()->rect().width / 2 : 0.0f;
        plate->SetAnchoredPosition({half, plate->anchoredPosition().y});
    }
}

// ----- the sequence -----

void EndGameUI::Initialize(GameplayHud* parentUI, GameSimulationContext* context, int32_t playerId, WinState winState,
                           const SDD::PlayerBattleRewardPayload* rewardPayload) {
    // Plain setters below take effect while the sequence is being built; whatever must wait for
    // its moment sits in an OnStart or OnComplete callback. Keep that difference in mind when
    // moving a line, as a setter outside a callback shows its result from the first frame.
    Platform::Engine& app = engine();
    Tweens& tweens = Tweens::Of(app);
    gamePlayUI = parentUI;
    // _winState keeps the result as passed in and is what CloseEndGameUI reads. shownOutcome
    // starts equal but may be changed by the sign of the victory points further down.
    _winState = winState;
    shownOutcome = winState;
    // The step log describes a single run, so entries from an earlier call are dropped.
    timeline.clear();
    // Sides index the score and profile arrays. Player id 1 is side 1 and other ids fall to side
    // 0, which keeps both indexes at 0 or 1.
    const int32_t local = playerId == 1 ? 1 : 0;
    const int32_t other = 1 - local;

    // 2. The tutorial's events; a won tutorial match gets its fixed reward.
    if (TutorialUI* tutorial = TutorialUI::instance(app)) {
        tutorial->TriggerTutorialEvent(SDD::Tutorial::TutorialFirstMatch, TutorialAction::MatchComplete);
        tutorial->TriggerTutorialEvent(SDD::Tutorial::TutorialSecondMatch, TutorialAction::MatchComplete);
    }
    const SDD::Tutorial activeTutorial = TutorialUI::shared(app).activeTutorial;
    GameMaster* master = GameMaster::instance(app);
    if (EndGameIsTutorialMatch(activeTutorial) && winState == WinState::Win) {
        // The member owns this payload, and it replaces whatever the caller passed. With zero
        // victory points the outcome below falls back to the win state, so a tutorial win still
        // reads "Victory".
        tutorialReward_ = std::make_unique<SDD::PlayerBattleRewardPayload>();
        if (const SDD::Player* player = master ? master->CurrentPlayer() : nullptr)
            tutorialReward_->Player = std::make_unique<SDD::Player>(*player);
        tutorialReward_->VictoryPoints = 0;
        tutorialReward_->Chest = SDD::ChestSlot{};
        tutorialReward_->Chest->Rarity = 2;
        tutorialReward_->GoldAward = 10;
        tutorialReward_->DestructionPoints = context ? context->score.playerDestructionPoints[0] : 0;
        rewardPayload = tutorialReward_.get();
    }
    // A missing payload is read through one shared default object, so the steps below and
    // ShowRewards can use the reference without null checks.
    static const SDD::PlayerBattleRewardPayload noReward;
    const SDD::PlayerBattleRewardPayload& reward = rewardPayload ? *rewardPayload : noReward;

    // 3. "Match Over".
    Toolkit::Timeline b{tweens, &timeline};
    // Steps are added through b but playback is started through this member, so both have to refer
    // to the same underlying sequence.
    endGameSequence = b.sequence;
    if (outcomeContainer) outcomeContainer->SetAnchoredPosition({0, outcomeContainerStartY});
    if (outcomeLabel) {
        outcomeLabel->SetText(Localized("Match Over"));
        // Starts at 0.4 of its width and grows to 1; OutBack overshoots slightly before it
        // settles.
        outcomeLabel->transform().SetLocalScale({0.4f, 1, 1});
        b.Append(TweenScaleX(tweens, outcomeLabel->transform(), 1, 0.3f).SetEase(Ease::OutBack),
                 "Match Over");
    }
    b.Pause(1.2f);

    // 4. The notice of an opponent who surrendered.
    const bool opponentSurrendered =
        context && context->score.HasSomeoneSurrendered && context->score.surrenderedPlayerId != playerId;
    // The score also records a surrender by this player. In that case the notice is left out
    // together with its 1.7 second hold.
    if (opponentSurrendered && surrenderedLabel) {
        surrenderedLabel->object().SetActive(true);
        surrenderedLabel->transform().SetLocalScale({0, 1, 1});
        b.Append(TweenScaleX(tweens, surrenderedLabel->transform(), 1, 0.3f).SetEase(Ease::OutBack),
                 "surrendered");
        b.Pause(1.7f);
    }

    // 5. The backdrop, with the banner going.
    if (background) {
        background->color = {0, 0, 0, 0};
        b.Append(TweenAlpha(tweens, *background, 0.62f, 0.3f), "background");
    }
    // The fades are joined, not appended, so the labels leave while the backdrop darkens.
    // OnComplete puts the scale back to 1 because the outcome reuses the same label; without it
    // "Victory" would appear at 0.4 of its width. The label's alpha stays at 0 until the outcome
    // step fades it in.
    const auto fadeAway = [&](const Platform::Ref<Platform::Text>& label, const std::string& what) {
        if (!label) return;
        if (CanvasGroup* group = GroupOf(label)) b.Join(TweenAlpha(tweens, *group, 0, 0.3f), what + " fades");
        Platform::Transform* t = &label->transform();
        b.Join(TweenScaleX(tweens, *t, 0.4f, 0.3f).SetEase(Ease::InBack).OnComplete([t] {
            t->SetLocalScale({1, 1, 1});
        }),
               what + " narrows");
    };
    fadeAway(outcomeLabel, "Match Over");
    if (opponentSurrendered) fadeAway(surrenderedLabel, "surrendered");

    // 6. Both banners slide in.
    const auto slideIn = [&](const Platform::Ref<Platform::RectTransform>& container, float fromX, const char* what) {
        // The banner is parked at its offset and hidden while the sequence is built, and switched
        // on only as its slide starts, so it isn't seen waiting at the side. The two calls pass
        // opposite signs, which brings the banners in from opposite sides.
        if (!container) return;
        container->SetAnchoredPosition({fromX, container->anchoredPosition().y});
        container->object().SetActive(false);
        Platform::GameObject* shown = &container->object();
        b.Join(TweenAnchoredX(tweens, *container, 0, playerInfoSlideDuration)
                   .SetEase(playerInfoSlideEase)
                   .OnStart([shown] { shown->SetActive(true); }),
               what);
    };
    slideIn(playerInfoContainer, -playerInfoSlideOffset, "player banner");
    slideIn(opponentInfoContainer, playerInfoSlideOffset, "opponent banner");
    b.Pause(0.5f);

    // 7, 8. The banners' names, clans and flags.
    const auto profileOf = [&](int32_t side) -> const SDD::PlayerProfile* {
        // Null without a context or when that side has no profile; FillBanner accepts both.
        return context && context->playerProfiles[side] ? &*context->playerProfiles[side] : nullptr;
    };
    FillBanner(profileOf(local), playerNameLabel.get(), playerClanLabel.get(), playerClanBorder.get(),
               playerClanBackground.get(), playerClanIcon.get(), playerFlag.get(), playerNamePlate.get());
    FillBanner(profileOf(other), opponentNameLabel.get(), opponentClanLabel.get(), opponentClanBorder.get(),
               opponentClanBackground.get(), opponentClanIcon.get(), opponentFlag.get(), opponentNamePlate.get());

    // 9-12. The shield rows.
    if (playerNameContainer) playerNameContainer->SetAnchoredPosition({0, 200});
    // All six shields start invisible, so a shield that the points don't reach never shows.
    for (auto* shield : {&playerTowerLeft, &playerTowerRight, &playerCastle, &opponentTowerLeft, &opponentTowerRight,
                         &opponentCastle})
        if (*shield) (*shield)->SetAlpha(0);
    // GetShieldDisplaySequence logs its steps through rowLog_ with times counted from the row's
    // own start. The log is pointed at a local list for the call and restored afterwards, then
    // each step is copied to the main log with the row's start added: a step at 0.5 in a row that
    // begins at 6.0 is logged at 6.5.
    const auto appendRow = [&](int32_t points, bool isPlayer) {
        std::vector<Step> rowSteps;
        std::vector<Step>* saved = std::exchange(rowLog_, &rowSteps);
        Platform::Sequence row =
            isPlayer ? GetShieldDisplaySequence(points, playerTowerLeft.get(), playerTowerRight.get(), playerCastle.get(), true)
                     : GetShieldDisplaySequence(points, opponentTowerLeft.get(), opponentTowerRight.get(),
                                                opponentCastle.get(), false);
        rowLog_ = saved;
        // Has to be read before Append, which moves the end of the timeline past the row.
        const float at = b.end;
        b.Append(row, isPlayer ? "player shields" : "opponent shields");
        for (Step& step : rowSteps) timeline.push_back({std::move(step.what), at + step.at, step.duration});
    };
    const int32_t opponentPoints = context ? context->score.playerDestructionPoints[other] : 0;
    const bool opponentRow = opponentPoints > 0;
    if (opponentRow) appendRow(opponentPoints, false);
    // In a friendly battle the player's points come from the simulation's score; otherwise the
    // reward payload supplies them, and a missing payload supplies its defaults.
    const int32_t playerPoints = master && master->inFriendlyBattle && context
                                     ? context->score.playerDestructionPoints[local]
                                     : reward.DestructionPoints;
    // Kept for CloseEndGameUI, which hands it to the rewards screen.
    objectivesComplete = playerPoints;
    const bool playerRow = playerPoints > 0;
    if (playerRow) {
        // The gap separates two rows, so it is left out when the player's row is the only one.
        if (opponentRow) b.Pause(0.25f);
        appendRow(playerPoints, true);
    }
    if (opponentRow || playerRow) b.Pause(0.5f);

    // 13, 14. The outcome, which the victory points decide.
    const int32_t vp = reward.VictoryPoints;
    // Non-zero victory points overrule the win state: 30 gives "+30" and a win, -20 gives "-20"
    // and a loss, whatever was passed in. At zero the passed state decides. std::to_string writes
    // the minus itself, so only gains need a sign added.
    std::string vpText, outcomeKey;
    Platform::Color vpColor = vpLabelColorWin;
    if (vp > 0) {
        shownOutcome = WinState::Win;
        vpText = "+" + std::to_string(vp);
    } else if (vp < 0) {
        shownOutcome = WinState::Loss;
        vpText = std::to_string(vp);
        vpColor = vpLabelColorLoss;
    } else if (shownOutcome == WinState::Draw) {
        vpText = "+0";
        vpColor = vpLabelColorDraw;
    } else if (shownOutcome == WinState::Loss) {
        vpText = "0";
        vpColor = vpLabelColorLoss;
    } else {
        vpText = "+0";
    }
    outcomeKey = shownOutcome == WinState::Win ? "Victory" : shownOutcome == WinState::Loss ? "Defeat" : "Draw";
    if (victoryPointsLabel) {
        victoryPointsLabel->SetText(vpText);
        victoryPointsLabel->color = vpColor;
    }
    if (outcomeLabel) {
        Platform::Ref<Platform::Text> label = outcomeLabel;
        const std::string shownText = Localized(outcomeKey);
        // The text is swapped when the step starts, because the same label still has to read
        // "Match Over" earlier in the sequence. The callback holds a reference of its own and
        // checks it, as the label may be gone by then.
        b.Append(Toolkit::PunchLocalScale(tweens, outcomeLabel->transform(), {0.3f, 0, 0}, 0.3f, 10, 1)
                     .OnStart([label, shownText] {
                         if (!label) return;
                         label->SetText(shownText);
                         label->object().SetActive(true);
                     }),
                 "outcome " + shownText);
        if (CanvasGroup* group = GroupOf(outcomeLabel)) {
            // The outcome's sound hangs on this fade, so it is heard as the word appears; without
            // a label or its CanvasGroup it does not play. The shown outcome is captured by value,
            // and the screen is checked before use.
            Platform::Ref<EndGameUI> self(*this);
            const WinState shown = shownOutcome;
            b.Join(TweenAlpha(tweens, *group, 1, 0.3f).OnStart([self, shown] {
                if (self) self->PlayOutcomeSound(shown);
            }),
                   "outcome fades in");
        }
    }
    b.Pause(0.5f);

    // 15. The victory points won or lost.
    if (vp != 0) {
        ShowObject(victoryPointsRect, true);
        if (victoryPointsGroup) {
            victoryPointsGroup->SetAlpha(0);
            b.Join(TweenAlpha(tweens, *victoryPointsGroup, 1, 0.25f), "victory points " + vpText);
        }
    } else {
        ShowObject(victoryPointsRect, false);
    }

    // Adds to the same timeline, which places the reward steps ahead of the close button.
    ShowRewards(b, reward);

    // 21. The close button, last.
    if (closeButtonGroup) {
        // Invisible from the start, and its object is switched on only when the fade begins, after
        // the other steps.
        closeButtonGroup->SetAlpha(0);
        Platform::GameObject* button = &closeButtonGroup->object();
        b.Append(TweenAlpha(tweens, *closeButtonGroup, 1, 0.25f).OnStart([button] { button->SetActive(true); }),
                 "close button");
    }
    endGameSequence.SetTarget(*this);
    endGameSequence.Play();

    // 22-25.
    PlaySound(endGameSound);
    // The player's shield row was already built from the real count; the zero affects only what
    // the rewards screen receives later.
    if (EndGameIsTutorialMatch(activeTutorial)) objectivesComplete = 0;
    // The emote panel comes along onto the screen (not in a replay, where there is none).
    GameCoordinator* running = GameCoordinator::instance(app);
    const bool replay = running && dynamic_cast<ReplayGameCoordinator*>(running) != nullptr;
    // The EmotesOnEndScreen check keeps the panel from being moved a second time.
    if (gamePlayUI && !replay && !gamePlayUI->emotes->EmotesOnEndScreen()) gamePlayUI->emotes->MoveEmoteContainerToEndgame();
    // Read after the move, since ActiveInHierarchy depends on the parents the grid now has.
    if (gamePlayUI && emoteDimmer)
        emoteDimmer->SetActive(gamePlayUI->emotes->emoteButtonGrid && gamePlayUI->emotes->emoteButtonGrid->ActiveInHierarchy());
    ChallengeProgressUI::Shared& challenges = ChallengeProgressUI::shared(app);
    // Cleared first, so a reward left from an earlier battle can't be taken for this one's.
    // CloseEndGameUI treats a filled slot as a reward still to be shown.
    challenges.pendingOneTimeReward.reset();
    // The copy is made by writing the record to JSON and reading it back. If the reading fails,
    // the slot stays empty.
    if (reward.ChallengeRewards) {
        // The reply's records own their player copies: the slot keeps a copy of its own.
        if (auto copy = Json::ReadJson<SDD::GenericRewardPayload>(Json::WriteJson(*reward.ChallengeRewards)))
            challenges.pendingOneTimeReward = std::make_shared<const SDD::GenericRewardPayload>(std::move(*copy));
    }
}

// Prepares texts, visibility and start scales at once and adds only the animated part to the
// caller's timeline. The rows are joined, so they come in together with the outcome's move when
// there is one.
void EndGameUI::ShowRewards(Toolkit::Timeline& b, const SDD::PlayerBattleRewardPayload& reward) {
    Platform::Engine& app = engine();
    Tweens& tweens = Tweens::Of(app);
    GameMaster* master = GameMaster::instance(app);
    const SDD::MetaRuleset* meta = master ? master->MetaRules() : nullptr;

    // 16. The chest won, by its kind.
    if (chestRewardGroup) chestRewardGroup->SetAlpha(0);
    if (goldRewardGroup) goldRewardGroup->SetAlpha(0);
    if (reward.Chest) {
        // Kept for the rewards screen, where 0 stands for no chest. The art may be replaced by
        // another object here, so this has to come before the chest step below, which takes its
        // tween target from chestUI.
        rewardChestId = reward.Chest->Rarity;
        if (SpriteManager* sprites = SpriteManager::instance(app); sprites && chestUI)
            if (ChestUI* replaced = sprites->ReplaceChestUI(rewardChestId, 0, *chestUI)) chestUI = *replaced;
        // Without meta rules or a rule for the chest the label stays empty.
        const SDD::ChestContentsRarityRule* rule = meta ? meta->GetChestById(rewardChestId) : nullptr;
        if (!rule) app.log().Warning("EndGameUI: no chest rule for the reward's chest " + std::to_string(rewardChestId));
        // The text key is the rule's chest name with "_Name" added: a chest named "Silver" is
        // looked up as "Silver_Name".
        if (chestLabel) chestLabel->SetText(rule && rule->ChestName ? Localized(*rule->ChestName + "_Name") : "");
    } else {
        rewardChestId = 0;
    }

    // 17, 18.
    if (reward.GoldAward != 0 && goldRewardAmount) goldRewardAmount->SetText(std::to_string(reward.GoldAward));
    // Hidden by default; the full-slots case below turns it on again.
    ShowObject(chestWarning, false);
    // The outcome moves only when a chest or a gold row is coming; otherwise it stays where it is.
    if ((reward.Chest || reward.DestructionPoints > 0) && outcomeContainer)
        b.Append(TweenAnchoredY(tweens, *outcomeContainer, 180, 0.5f).SetEase(Ease::InOutCubic), "outcome rises");

    // 19. The chest row, or the notice that every slot is full.
    BattleRelayGameCoordinator* relay = RelayBattle(app);
    if (reward.Chest) {
        ShowObject(chestRewardGroup, true);
        ShowObject(chestUI, true);
        ShowObject(chestLabel, true);
        if (chestRewardGroup) b.Join(TweenAlpha(tweens, *chestRewardGroup, 1, rewardFadeDuration), "chest");
        if (chestUI) {
            Platform::Transform& art = chestUI->transform();
            // The art's own scale is read before it is shrunk, so the tween returns to it: a chest
            // at 0.8 starts at 0.2 and ends at 0.8. Reading it after the shrink would leave the
            // chest at a quarter of its size.
            const glm::vec3 full = art.localScale();
            art.SetLocalScale(full * 0.25f);
            b.Join(Toolkit::TweenLocalScale(tweens, art, full, rewardFadeDuration).SetEase(Ease::OutBack), "chest grows");
        }
    } else {
        // The notice needs a relay battle, a known player with no empty chest slot, and neither a
        // friendly battle nor a challenge bracket. In other cases without a chest, the row stays
        // at alpha 0.
        const SDD::Player* player = master && master->pmc ? master->CurrentPlayer() : nullptr;
        if (relay && player && player->EmptyChestSlots() == 0 && !(master && master->inFriendlyBattle) &&
            !ChallengeBracket(relay)) {
            ShowObject(chestRewardGroup, true);
            ShowObject(chestUI, false);
            ShowObject(chestLabel, false);
            ShowObject(chestWarning, true);
            if (chestRewardGroup) b.Join(TweenAlpha(tweens, *chestRewardGroup, 1, rewardFadeDuration), "chest slots full");
        }
    }

    // 20. The gold row, only with destruction points.
    if (reward.DestructionPoints > 0) {
        // Destruction points open the row, and the gold decides what it holds. With 2 points and
        // 10 gold it shows the amount; with 2 points and 0 gold in a relay battle outside a
        // challenge it shows the daily limit notice instead.
        if (goldRewardGroup) b.Join(TweenAlpha(tweens, *goldRewardGroup, 1, rewardFadeDuration), "gold row");
        if (reward.GoldAward >= 1) {
            ShowObject(goldRewardContainer, true);
            ShowObject(goldRewardCapObject, false);
            if (goldImage) {
                goldImage->transform().SetLocalScale({0.25f, 0.25f, 0.25f});
                b.Join(Toolkit::TweenLocalScale(tweens, goldImage->transform(), {1, 1, 1}, rewardFadeDuration)
                           .SetEase(Ease::OutBack),
                       "gold " + std::to_string(reward.GoldAward));
            }
        } else {
            ShowObject(goldRewardContainer, false);
            const bool capShown = relay && relay->battleRelayConnector() && !ChallengeBracket(relay);
            ShowObject(goldRewardCapObject, capShown);
            if (capShown && goldRewardCapText) {
                std::string text;
                const Platform::Localization& table = Platform::Localization::Of(app);
                const int64_t limit = meta ? meta->MaximumDailyGoldRewardedBattles : 0;
                // Formatting can throw on a malformed translation. Catching it here leaves the
                // label empty and lets Initialize go on; otherwise the exception would escape
                // before the sequence is played.
                try {
                    // Without a table entry the key and the number are shown: a limit of 20 reads
                    // "GoldCapReached 20".
                    text = table.Has("GoldCapReached") ? table.Format("GoldCapReached", {limit})
                                                       : "GoldCapReached " + std::to_string(limit);
                } catch (const std::exception& error) {
                    app.log().Warning(std::string("EndGameUI: the text of \"GoldCapReached\" is broken: ") + error.what());
                }
                goldRewardCapText->SetText(text);
            }
        }
    }
}

// Builds one side's row and returns it unplayed, for the caller to append. The points work as
// thresholds: 1 brings the left tower shield, 2 adds the right one, 3 or more the castle. Zero or
// less returns an empty sequence. The shields are expected at alpha 0 on entry.
Platform::Sequence EndGameUI::GetShieldDisplaySequence(int32_t n, CanvasGroup* towerLeft, CanvasGroup* towerRight,
                                                       CanvasGroup* castle, bool isPlayer) {
    Tweens& tweens = Tweens::Of(engine());
    Toolkit::Timeline b{tweens, rowLog_};
    if (n <= 0) return b.sequence;
    const std::string side = isPlayer ? "player " : "opponent ";
    const auto effectOf = [&](const Platform::Ref<Platform::ParticleSystem>& player,
                              const Platform::Ref<Platform::ParticleSystem>& opponent) {
        return isPlayer ? player : opponent;
    };
    Platform::Ref<EndGameUI> self(*this);
    const auto shieldIn = [&](CanvasGroup& shield, Platform::Ref<Platform::ParticleSystem> effect, std::string sound,
                              const std::string& what) {
        // Effect and sound wait for the shield's own fade to start. Both references are checked
        // then, because the screen may have been destroyed in the meantime.
        b.Append(TweenAlpha(tweens, shield, 1, shieldFadeDuration).OnStart([self, effect, sound] {
            if (effect) effect->Play();
            if (self) self->PlaySound(sound);
        }),
                 side + what);
        // Set while the row is built, not when the step starts; the shield is still transparent,
        // so the jump in size isn't seen.
        shield.transform().SetLocalScale(glm::vec3(shieldScaleStart));
        b.Join(Toolkit::TweenLocalScale(tweens, shield.transform(), {1, 1, 1}, shieldFadeDuration).SetEase(shieldScaleEase),
               side + what + " grows");
    };
    const auto rectOf = [](CanvasGroup* shield) {
        return shield ? shield->object().Find<Platform::RectTransform>() : nullptr;
    };
    const std::string towerSound = isPlayer ? towerShieldBlueSound : towerShieldRedSound;
    if (towerLeft) {
        // The left shield starts centred and upright, as suits a row of one. Later steps move and
        // turn it, so both values are reset here; glm::quat takes w first, which makes this the
        // identity rotation.
        if (auto* rect = rectOf(towerLeft)) rect->SetAnchoredPosition({0, rect->anchoredPosition().y});
        towerLeft->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
        shieldIn(*towerLeft, effectOf(playerTowerLeftEffect, opponentTowerLeftEffect), towerSound, "left shield");
        if (isPlayer && playerNameContainer)
            b.Join(TweenAnchoredY(tweens, *playerNameContainer, 0, shieldFadeDuration), "player name rises");
    }
    if (n >= 2 && towerRight) {
        b.Pause(0.25f);
        // The right shield is placed at its spot straight away, while the left one slides from the
        // centre to the mirrored spot, so a row of two ends symmetric about x 0.
        if (auto* rect = rectOf(towerRight)) rect->SetAnchoredPosition({towerShieldOffset1, rect->anchoredPosition().y});
        shieldIn(*towerRight, effectOf(playerTowerRightEffect, opponentTowerRightEffect), towerSound, "right shield");
        if (auto* left = rectOf(towerLeft)) {
            b.Join(TweenAnchoredX(tweens, *left, -towerShieldOffset1, shieldFadeDuration), side + "left shield spreads");
            b.Join(TweenRotationZ(tweens, towerLeft->transform(), 15, shieldFadeDuration), side + "left shield turns");
        }
    }
    if (n >= 3 && castle) {
        b.Pause(0.25f);
        shieldIn(*castle, effectOf(playerCastleEffect, opponentCastleEffect),
                 isPlayer ? castleShieldBlueSound : castleShieldRedSound, "castle shield");
        // Both towers move out to the second offset as the castle shield fades in between them.
        if (auto* left = rectOf(towerLeft))
            b.Join(TweenAnchoredX(tweens, *left, -towerShieldOffset2, shieldFadeDuration), side + "towers spread");
        if (auto* right = rectOf(towerRight))
            b.Join(TweenAnchoredX(tweens, *right, towerShieldOffset2, shieldFadeDuration), side + "towers spread");
    }
    return b.sequence;
}

// ----- closing -----

void EndGameUI::CloseEndGameUI() {
    // Hides this screen's parts, returns the emote panel to the gameplay zone, and then either
    // starts the victory rewards or leaves the battle directly.
    Platform::Engine& app = engine();
    ShowObject(playerInfoContainer, false);
    ShowObject(opponentInfoContainer, false);
    ShowObject(outcomeLabel, false);
    ShowObject(victoryPointsRect, false);
    if (chestRewardGroup) chestRewardGroup->SetAlpha(0);
    if (goldRewardGroup) goldRewardGroup->SetAlpha(0);
    ShowObject(closeButtonGroup, false);
    if (gamePlayUI) gamePlayUI->emotes->MoveEmoteContainerToGameplayZone();
    // With a challenge reward waiting, clicks are blocked and the main menu's scrolling is locked
    // before control moves on.
    if (ChallengeProgressUI::shared(app).pendingOneTimeReward) {
        if (TutorialUI* tutorial = TutorialUI::instance(app))
            if (tutorial->clickBlock) tutorial->clickBlock->SetActive(true);
        if (IGameCoordinatorHost* host = GameCoordinator::Host(app))
            if (MainMenuUI* menu = host->MainMenu()) menu->SetScrollLock(true, -110);
    }
    // Without a rewards screen there is nothing more to show, so the battle is left at once. The
    // same happens if that screen is already visible, which keeps its animation from being started
    // twice.
    VictoryRewardUI* reward = gamePlayUI ? gamePlayUI->victoryRewardUI.get() : nullptr;
    if (!reward || reward->object().ActiveInHierarchy()) {
        ExitBattle();
        return;
    }
    reward->ShowUI();
    app.log().Info("**Showing Victory Rewards UI: " + EndGameSecondsText(app.time().Now()));
    // Taken from the win state passed to Initialize, not from the outcome the victory points
    // decided. For a draw both flags are false.
    reward->victory = _winState == WinState::Win;
    reward->defeat = _winState == WinState::Loss;
    reward->AnimateEndGame(*this, objectivesComplete, rewardChestId);
}

void EndGameUI::ExitBattle() {
    // Leaves through the HUD's endOfBattle part; without a HUD the call does nothing.
    if (gamePlayUI) gamePlayUI->endOfBattle->RestartGameClick();
}

// ----- the end of the battle, the hub's part -----

void EndOfBattle::MakeEndScreen() {
    // A new end screen for each battle, under the root at its place among the layers.
    if (endGameUI) engine().Destroy(endGameUI);
    // Cleared explicitly, so that with no template or root to build from, EndGameShown reports
    // false instead of consulting the destroyed screen.
    endGameUI = {};
    if (endGameUITemplate && hub->mainRect) {
        // Made in place: its elements anchored to the root's edges (the close button at the
        // bottom, the rows below the middle) land where the template puts them.
        Platform::GameObject& screen = Toolkit::InstantiateUnder(engine(), endGameUITemplate, hub->mainRect->transform());
        screen.transform().SetLocalScale({1, 1, 1});
        // Sibling indexes count from zero, so the screen becomes the third child of the root.
        screen.transform().SetSiblingIndex(2);
        endGameUI = screen;
    }
}

// True only while a screen exists and its own active flag is set.
bool EndOfBattle::EndGameShown() const { return endGameUI && endGameUI->ActiveSelf(); }

void EndOfBattle::RestartGameClick() {
    // The hub's end-of-game state is reset before the coordinator is told to leave. With no
    // coordinator running, the reset is all that happens.
    hub->ResetEndGame();
    if (GameCoordinator* coordinator = GameCoordinator::instance(engine())) coordinator->LeaveBattle();
}

}  // namespace Quarrystone::Drovn::Game
