// The battle display's emotes, the opponent's plays and the building strip in a real trainer
// battle, headless on the manual clock: bubbles limited, muted, lined up and faded; the picker's
// presses; what an emote button sends; the strip's markers, orbs and scores; the opponent's spell
// and unit cards.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/simulation/card_factory.h"
#include "battle/simulation/card_stat.h"
#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/tests/support/battle_context_fixture.h"
#include "battle/simulation/tests/support/battle_setup_support.h"
#include "battle/units/components/unit_life.h"
#include "battle/units/unit.h"
#include "coordinators/game/tests/support/local_battle_fixture.h"
#include "lockstep/simulation/lockstep_simulation.h"
#include "platform/ui/ui_system.h"
#include "presentation/headless/battle_presentation.h"
#include "ui/battle/building_state_ui.h"
#include "ui/battle/emote_ui.h"
#include "ui/battle/end_game_ui.h"
#include "ui/battle/gameplay_hud.h"
#include "ui/battle/spawn_unit_button.h"
#include "ui/battle/hand_cards.h"
#include "ui/battle/emote_staging.h"
#include "ui/battle/gameplay_template.h"
#include "ui/battle/hud_flights.h"
#include "ui/battle/opponent_card_ui.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

namespace SDD = SharedDataDefinitions;

// A test calls Start first, since hud is null until then. It then calls the display directly
// (ShowEmote, a button's OnPress, the picker's presses), steps the engine so that tweens and
// removals happen, and reads the display's public lists, positions and colours. Bubbles are held
// by Refs that test false once the object is gone, so living ones are counted through Alive. The
// building strip and tutorial fixtures build on this one, while the replay test sets up its own
// scene.
class EmoteBattleTest : public LocalBattleTest {
protected:
    // The fight is prepared here, before Start boots the scene that plays it.
    void SetUp() override { TrainerGameCoordinator::SetupTrainerFight(engine(), BundledProfiles()[0], 0); }

    // The trainer scene with the real display and a sprite registry of twelve emotes.
    bool Start() {
        eng.Boot(TrainerScene);
        // Without a trainer coordinator there is no battle to wait for, so the test's ASSERT_TRUE
        // on Start ends it here.
        if (!trainer) return false;
        SpriteArtLayout art;
        art.emotes = 12;
        BuildSpriteManager(engine().CreateObject("Sprites"), art);
        Platform::UiSystem::Of(engine()).SetScreen({1080.0f, 1920.0f});
        hud = engine().Instantiate(GameplayTemplate()).Find<GameplayHud>();
        host.gameplay = *hud;
        // The context may not exist in the first steps, so it is checked before its score is read.
        // After 200 steps without a running game, Start gives false.
        return eng.StepUntil([this] { return context() && context()->score.gameRunning; }, 200);
    }
    GameSimulationContext* context() { return trainer ? trainer->gameSimulationContext.get() : nullptr; }
    // The raw pointers hold only as long as the bubbles do, so tests call this again after
    // stepping instead of keeping the result.
    std::vector<Emote*> Alive(const std::vector<Platform::Ref<Emote>>& list) {
        std::vector<Emote*> out;
        for (const auto& e : list)
            if (e) out.push_back(e.get());
        return out;
    }
    size_t Warnings(std::string_view fragment) const {
        size_t n = 0;
        for (const auto& line : eng.logs().Lines())
            if (line.level == Platform::LogLevel::Warning && line.text.find(fragment) != std::string::npos) ++n;
        return n;
    }
    float X(const Emote* e) { return e->rectTrans->anchoredPosition().x; }

    GameplayHud* hud = nullptr;
};

TEST_F(EmoteBattleTest, EachSideKeepsItsNewestFourBubblesAndAMutedOpponentShowsNone) {
    ASSERT_TRUE(Start());
    // One opponent bubble goes up first, so that the check below can tell whether the local side's
    // limit also removes from the other list.
    hud->ShowEmote(false, 2);
    for (int32_t i = 0; i < 4; ++i) hud->ShowEmote(true, i);
    // This pointer is used for comparing addresses only. It must not be dereferenced once the
    // fifth emote has pushed the bubble out.
    const Emote* oldest = hud->emotes->selfActiveEmotes.front().get();
    ASSERT_EQ(hud->emotes->selfActiveEmotes.size(), 4u);
    hud->ShowEmote(true, 5);   // the fifth: the oldest goes first
    eng.Step();
    ASSERT_EQ(Alive(hud->emotes->selfActiveEmotes).size(), 4u);
    for (const Emote* e : Alive(hud->emotes->selfActiveEmotes)) EXPECT_NE(e, oldest);
    EXPECT_EQ(Alive(hud->emotes->opponentActiveEmotes).size(), 1u) << "the other side's list is untouched";
    EXPECT_EQ(hud->emotes->selfEmoteOrigin->transform().ChildCount(), 4u) << "the oldest bubble's object is gone";

    // Mute: the opponent's emotes make nothing, the local ones still show.
    hud->emotes->OnEmoteMutePress();
    EXPECT_EQ(hud->emotes->muteCircle->color, hud->emotes->muteActiveColor);
    EXPECT_TRUE(hud->emotes->muteForeground->material.empty());
    // The children are counted as well as the list, so a bubble that was made but not listed would
    // still be noticed.
    const size_t enemyChildren = hud->emotes->enemyEmoteOrigin->transform().ChildCount();
    hud->ShowEmote(false, 3);
    // Four local bubbles are already up, so this one pushes out another and the count stays at
    // four.
    hud->ShowEmote(true, 6);
    eng.Step();
    EXPECT_EQ(hud->emotes->enemyEmoteOrigin->transform().ChildCount(), enemyChildren);
    EXPECT_EQ(Alive(hud->emotes->opponentActiveEmotes).size(), 1u);
    EXPECT_EQ(Alive(hud->emotes->selfActiveEmotes).size(), 4u);
    // The same press switches mute off again. The foreground has the grayscale material while mute
    // is off and no material while it is on.
    hud->emotes->OnEmoteMutePress();
    EXPECT_EQ(hud->emotes->muteCircle->color, hud->emotes->muteInactiveColor);
    EXPECT_EQ(hud->emotes->muteForeground->material, SpriteManager::GrayscaleMaterial);
}

TEST_F(EmoteBattleTest, AnIndexOutsideTheSetIsDroppedWithOneWarningPerBattle) {
    ASSERT_TRUE(Start());
    // Valid indexes run from 0 to 11. All four calls are out of range, and 12 comes twice, yet
    // together they may log just one warning.
    for (const int32_t index : {12, -1, 1000000, 12}) hud->ShowEmote(false, index);
    eng.Step();
    EXPECT_TRUE(Alive(hud->emotes->opponentActiveEmotes).empty());
    EXPECT_EQ(hud->emotes->enemyEmoteOrigin->transform().ChildCount(), 0u);
    EXPECT_EQ(Warnings("is not one of the 12 of the current set"), 1u);
    hud->ShowEmote(false, 11);   // the last of the set is fine
    EXPECT_EQ(Alive(hud->emotes->opponentActiveEmotes).size(), 1u);
}

TEST_F(EmoteBattleTest, BubblesLineUpCentredAndTravelTheirSidesDistance) {
    ASSERT_TRUE(Start());
    hud->ShowEmote(true, 0);
    // A step is 0.05 s, so ten steps give the tween 0.5 s.
    eng.Step(10);   // the line-up's tween is done
    ASSERT_EQ(Alive(hud->emotes->selfActiveEmotes).size(), 1u);
    EXPECT_NEAR(X(hud->emotes->selfActiveEmotes[0].get()), 0.0f, 0.01f);
    hud->ShowEmote(true, 1);
    hud->ShowEmote(true, 2);
    eng.Step(10);
    const auto three = Alive(hud->emotes->selfActiveEmotes);
    ASSERT_EQ(three.size(), 3u);
    // Neighbours stand 200 apart around the middle: bubble i of n sits at (i - (n - 1) / 2) * 200.
    // For three that gives -200, 0 and 200, and a single bubble sits at 0.
    EXPECT_NEAR(X(three[0]), -200.0f, 0.01f);
    EXPECT_NEAR(X(three[1]), 0.0f, 0.01f);
    EXPECT_NEAR(X(three[2]), 200.0f, 0.01f);

    // The travel: 200 or -350, changed by at most 12 either way, and where the bubble ends.
    struct Side {
        bool self;
        float low, high;
    };
    // The bounds are 200 - 12 = 188 to 200 + 12 = 212 for the local side, and -350 - 12 = -362 to
    // -350 + 12 = -338 for the opponent's.
    for (const Side side : {Side{true, 188, 212}, Side{false, -362, -338}}) {
        // The change differs from bubble to bubble, so twelve are sampled on each side. Indexes 0
        // to 11 are all in the set, so none is dropped.
        for (int i = 0; i < 12; ++i) {
            hud->ShowEmote(side.self, i);
            const auto& list = side.self ? hud->emotes->selfActiveEmotes : hud->emotes->opponentActiveEmotes;
            // The new bubble is read at once, because four later emotes on the same side would
            // remove it.
            const Emote* made = list.back().get();
            EXPECT_GE(made->travel, side.low);
            EXPECT_LE(made->travel, side.high);
        }
    }
    const Emote* last = hud->emotes->opponentActiveEmotes.back().get();
    // Start and travel are copied while the bubble surely exists. After stepping, only the Ref can
    // tell whether it is still there.
    const float start = last->startY, travel = last->travel;
    const Platform::Ref<Emote> watched(*hud->emotes->opponentActiveEmotes.back());
    const float lifetime = watched->tweenDuration;
    // This stops two steps before the end of the bubble's life. A life of 2 s would be 40 steps,
    // so 38 are taken.
    eng.Step(static_cast<int>(std::lround(lifetime / 0.05f)) - 2);
    ASSERT_TRUE(watched);
    // The travel is not quite finished two steps before the end, which is why the tolerance is 6
    // and not a hundredth.
    EXPECT_NEAR(watched->rectTrans->anchoredPosition().y, start + travel, 6.0f);
    // At the end of its fade the bubble removes itself from the list and goes.
    eng.Step(6);
    EXPECT_FALSE(watched);
    EXPECT_TRUE(Alive(hud->emotes->opponentActiveEmotes).empty());
    // The list itself must be empty, not just free of living bubbles: a finished bubble takes its
    // entry out and leaves no dead Ref behind.
    EXPECT_TRUE(hud->emotes->opponentActiveEmotes.empty());
}

TEST_F(EmoteBattleTest, OnlyTheAngryEmoteShakesFromOneSecondUntilItHasFaded) {
    ASSERT_TRUE(Start());
    hud->ShowEmote(true, 3);
    // The two emotes go to different sides, so each is the last of its own list and neither counts
    // towards the other's limit.
    hud->ShowEmote(false, Emote::AngryEmoteIndex);
    const Platform::Ref<Emote> calm(*hud->emotes->selfActiveEmotes.back()), angry(*hud->emotes->opponentActiveEmotes.back());
    // The bubble's travel moves its own rectangle, while the shake moves the sprite inside it. The
    // sprite's distance from its local zero therefore measures the shake alone.
    const auto offset = [](const Platform::Ref<Emote>& e) { return glm::length(e->sprite->transform().localPosition()); };
    float calmMost = 0, angryBefore = 0, angryAfter = 0;
    // The loop ends 0.1 s before the bubble's life does. Offsets are split at the shake's delay:
    // with a delay of 1 s, frame 19 (0.95 s) counts as before and frame 20 (1.0 s) as after.
    for (int frame = 1; frame * 0.05f < angry->tweenDuration - 0.1f; ++frame) {
        eng.Step();
        // The loop condition reads the angry bubble's duration, so the loop must be left before a
        // dead Ref is dereferenced.
        if (!calm || !angry) break;
        calmMost = std::max(calmMost, offset(calm));
        (frame * 0.05f < angry->shakeDelay - 0.01f ? angryBefore : angryAfter) =
            std::max(frame * 0.05f < angry->shakeDelay - 0.01f ? angryBefore : angryAfter, offset(angry));
    }
    EXPECT_EQ(calmMost, 0.0f);
    EXPECT_EQ(angryBefore, 0.0f);
    // The largest offset is compared, since a shaking sprite may pass close to its centre in any
    // single frame.
    EXPECT_GT(angryAfter, 0.5f);
}

TEST_F(EmoteBattleTest, ThePickerOpensAndClosesButNotWhileACardIsStaged) {
    ASSERT_TRUE(Start());
    ASSERT_EQ(hud->emotes->emoteButtons.size(), 12u) << "one button per emote of the set";
    EXPECT_FALSE(hud->emotes->emoteButtonGrid->ActiveSelf());
    // An index of 0 or more means a card is staged, and -1 means none is. The press has to leave
    // the picker closed while one is.
    hud->hand->DisplayedCardIndex = 1;   // a card staged
    hud->emotes->OnEmoteSelectionPress();
    EXPECT_FALSE(hud->emotes->emoteButtonGrid->ActiveSelf());
    hud->hand->DisplayedCardIndex = -1;
    hud->emotes->OnEmoteSelectionPress();
    EXPECT_TRUE(hud->emotes->emoteButtonGrid->ActiveSelf());
    eng.Step(8);
    EXPECT_NEAR(hud->emotes->emoteButtonCanvas->alpha, 1.0f, 1e-4f);
    const Platform::Rect panel = hud->emotes->emoteContainerParent->rect();
    // The open panel's height follows from its own rectangle. With a height of 400 and a rect y of
    // -200 it would stand at 200 + 200 = 400.
    EXPECT_NEAR(hud->emotes->emoteContainerParent->anchoredPosition().y, panel.height * 0.5f - panel.y, 0.01f);
    hud->emotes->OnEmoteSelectionPress();   // open: the press closes it
    EXPECT_FALSE(hud->emotes->emoteButtonGrid->ActiveSelf());
    eng.Step(8);
    EXPECT_NEAR(hud->emotes->emoteButtonCanvas->alpha, 0.0f, 1e-4f);
    EXPECT_NEAR(hud->emotes->emoteContainerParent->anchoredPosition().y, hud->emotes->emoteContainerParentBaseY, 0.01f);

    // A tap on the field with the picker open closes it and brings the strip back up.
    hud->emotes->OnEmoteSelectionPress();
    // The strip is put down by hand, so that finding it at 0 later shows that the tap raised it.
    hud->units->spawnButtonScroll->SetAnchoredPosition({0, -100});
    eng.Step(8);
    // The tap is handed straight to the hand's handler, without going through pointer input.
    hud->hand->PlayfieldClicked(glm::vec2{540.0f, 1500.0f});
    EXPECT_FALSE(hud->emotes->emoteButtonGrid->ActiveSelf());
    eng.Step(8);
    EXPECT_NEAR(hud->emotes->emoteButtonCanvas->alpha, 0.0f, 1e-4f);
    EXPECT_NEAR(hud->units->spawnButtonScroll->anchoredPosition().y, 0.0f, 0.01f);
}

// The strip and the panel make way for a card: by the fixed drop, or by a share of the strip's
// height while dragging, in real time (a paused game still moves them); raising the strip kills
// the drop that is still running.
TEST_F(EmoteBattleTest, TheStripAndThePanelDropOutOfTheWayInRealTime) {
    ASSERT_TRUE(Start());
    const float stripHeight = hud->units->spawnButtonScroll->rect().height;
    struct Case {
        bool dragging;
        float expected;
    };
    // With the time scale at 0 a tween that runs on game time would stand still, and the positions
    // below would not be reached.
    engine().time().SetScale(0.0f);
    // A staged card lowers both by a fixed 100, a dragged one by 80% of the strip's height: 240
    // for a strip 300 high. The panel too uses the strip's height. The second case starts from
    // where the first ended.
    for (const Case c : {Case{false, -100.0f}, Case{true, -0.8f * stripHeight}}) {
        SCOPED_TRACE(c.dragging ? "dragging" : "staged");
        hud->emotes->LowerUnitButtonContainer(c.dragging);
        hud->emotes->LowerEmoteUI(c.dragging);
        eng.Step(8);
        EXPECT_NEAR(hud->units->spawnButtonScroll->anchoredPosition().y, c.expected, 0.01f);
        EXPECT_NEAR(hud->emotes->emoteContainerParent->anchoredPosition().y, c.expected, 0.01f);
    }
    engine().time().SetScale(1.0f);
    hud->emotes->LowerUnitButtonContainer(false);
    // Two steps are 0.1 s, which leaves the drop unfinished. If raising did not kill it, both
    // tweens would write the same position and the strip could end at -100.
    eng.Step(2);
    hud->emotes->RaiseUnitButtonContainer();
    eng.Step(8);
    EXPECT_NEAR(hud->units->spawnButtonScroll->anchoredPosition().y, 0.0f, 0.01f);
    hud->emotes->moveEmoteContainerToOriginalPosition(0.5f);
    // Twelve steps are 0.6 s, a little more than the 0.5 s asked for.
    eng.Step(12);
    EXPECT_NEAR(hud->emotes->emoteContainerParent->anchoredPosition().y, hud->emotes->emoteContainerParent->rect().y, 0.01f);
}

TEST_F(EmoteBattleTest, AButtonSendsItsEmoteWithTheTurnShowsItAndClosesThePicker) {
    ASSERT_TRUE(Start());
    hud->emotes->OnEmoteSelectionPress();
    hud->units->spawnButtonScroll->SetAnchoredPosition({0, -100});
    RecordingNetworkMessenger recorder;
    Lockstep::Simulation::INetworkMessenger* own = context()->networkMessenger;
    // The recorder takes the place of the battle's messenger for this one press, so the emote is
    // caught instead of sent.
    context()->networkMessenger = &recorder;
    EmoteButton& button = *hud->emotes->emoteButtons[7];
    button.OnPress();
    // The battle's own messenger goes back before the first assertion that could leave the test.
    // The recorder is a local, and the context must not keep a pointer to it.
    context()->networkMessenger = own;
    ASSERT_EQ(recorder.emotes.size(), 1u);
    EXPECT_EQ(recorder.emotes[0].emoteID, 7);
    // No step has run since the press, so the turn in the message must equal the simulation's
    // present one.
    EXPECT_EQ(recorder.emotes[0].lockstepTurnID, context()->lockstepSimulation->LockStepTurnID());
    ASSERT_EQ(Alive(hud->emotes->selfActiveEmotes).size(), 1u);
    EXPECT_EQ(hud->emotes->selfActiveEmotes[0]->sprite->sprite, SpriteManager::instance(engine())->currentEmotes()[7]);
    EXPECT_FALSE(hud->emotes->emoteButtonGrid->ActiveSelf());
    eng.Step(8);
    EXPECT_NEAR(hud->units->spawnButtonScroll->anchoredPosition().y, 0.0f, 0.01f) << "the strip comes back up";
}

TEST_F(EmoteBattleTest, TheEndScreenTakesThePanelAndItsFirstPressRaisesTheLoadButtonFirst) {
    ASSERT_TRUE(Start());
    hud->EndGame(context(), true, 30.0f, nullptr);
    eng.Step();
    ASSERT_TRUE(hud->endOfBattle->EndGameShown());
    ASSERT_TRUE(hud->emotes->EmotesOnEndScreen());
    // Each part needs a canvas of its own that overrides sorting, to be drawn on the foreground
    // layer and not with the rest of the display, and a raycaster for its presses.
    for (const auto* part : {&hud->emotes->selfEmoteOrigin, &hud->emotes->emoteButtonContainer, &hud->emotes->enemyEmoteOrigin}) {
        const Platform::Canvas* canvas = (*part)->object().Find<Platform::Canvas>();
        ASSERT_NE(canvas, nullptr);
        EXPECT_TRUE(canvas->overrideSorting);
        EXPECT_EQ(canvas->sortingLayerName, "Effects_ForeGround");
        EXPECT_NE((*part)->object().Find<Platform::GraphicRaycaster>(), nullptr);
    }
    // The lowered height is kept because closing the picker must bring the button back to exactly
    // this place.
    const float lowered = hud->emotes->loadEmotesButton->anchoredPosition().y;
    EXPECT_LT(lowered, 0.0f);
    hud->emotes->OnEmoteSelectionPress();
    EXPECT_FALSE(hud->emotes->emoteButtonGrid->ActiveSelf()) << "the load button goes up first";
    EXPECT_NEAR(hud->emotes->loadEmotesButtonTween.Duration(), 0.07f, 1e-5f);
    // The raise takes 0.07 s, so two steps finish it. The picker opens at its end, not at the
    // press.
    eng.Step(2);   // 0.1 s
    EXPECT_NEAR(hud->emotes->loadEmotesButton->anchoredPosition().y, 0.0f, 0.01f);
    EXPECT_TRUE(hud->emotes->emoteButtonGrid->ActiveSelf());
    EndGameUI* screen = hud->endOfBattle->endGameUI->Find<EndGameUI>();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->emoteDimmer->ActiveSelf());
    hud->emotes->OnEmoteSelectionPress();   // closing lowers it again, over /2.5 of its duration
    EXPECT_NEAR(hud->emotes->loadEmotesButtonTween.Duration(), 0.14f, 1e-5f);
    // Four steps are 0.2 s, enough for the 0.14 s drop, which is twice as long as the raise.
    eng.Step(4);
    EXPECT_NEAR(hud->emotes->loadEmotesButton->anchoredPosition().y, lowered, 0.01f);
    EXPECT_FALSE(screen->emoteDimmer->ActiveSelf());

    // Closing the screen brings the parts back into the battle, drawn with the display again.
    screen->CloseEndGameUI();
    EXPECT_FALSE(hud->emotes->EmotesOnEndScreen());
    EXPECT_EQ(hud->emotes->enemyEmoteOrigin->object().parent(), hud->inGameDisabler.get());
    EXPECT_EQ(hud->emotes->enemyEmoteOrigin->transform().SiblingIndex(), 0u);
    // The canvas stays on the part after the return. Only its override is switched off, so it
    // sorts with its parents again.
    EXPECT_FALSE(hud->emotes->emoteButtonContainer->object().Find<Platform::Canvas>()->overrideSorting);
    // No step runs after the close, so the button must be set to 0 directly. A tween would not
    // have arrived yet.
    EXPECT_EQ(hud->emotes->loadEmotesButton->anchoredPosition().y, 0.0f);
}

// Once the battle's context is gone, neither the strip nor a button (the picker works on the end
// screen) reaches it: a press still shows its bubble.
TEST_F(EmoteBattleTest, AfterTheContextIsRemovedAPressShowsItsBubbleAndReachesNoBattle) {
    ASSERT_TRUE(Start());
    hud->EndGame(context(), false, 20.0f, nullptr);
    eng.Step();
    // The end screen comes first and the context goes afterwards, which leaves the picker usable
    // with no battle behind it.
    hud->OnContextRemoved();
    EXPECT_EQ(hud->buildingStateUI->context, nullptr);
    hud->emotes->emoteButtons[3]->OnPress();
    eng.Step(2);
    EXPECT_EQ(Alive(hud->emotes->selfActiveEmotes).size(), 1u);
    // Each button holds its own context pointer, so every one has to be cleared. One left behind
    // would point to a battle that has gone.
    for (const auto& button : hud->emotes->emoteButtons) EXPECT_EQ(button->context, nullptr);
}

// ----- the building strip -----

class BuildingStripTest : public EmoteBattleTest {
protected:
    BuildingStateUI& strip() { return *hud->buildingStateUI; }
    Unit& Own(std::array<Unit*, 2>& units) { return *units[0]; }   // the trainer's local player is 0
    // Orbs in flight: the strip's parent's children that carry an orb.
    std::vector<Platform::GameObject*> Orbs() {
        std::vector<Platform::GameObject*> out;
        Platform::Transform& parent = strip().object().parent()->transform();
        for (size_t i = 0; i < parent.ChildCount(); ++i)
            if (parent.Child(i).object().Find<MedalBunkerEffect>()) out.push_back(&parent.Child(i).object());
        return out;
    }
    // The unit takes exactly its remaining life as damage, with itself as the source. The step
    // afterwards lets the strip notice the fall, so callers can check markers, scores and orbs at
    // once.
    void Kill(Unit& unit) {
        unit.unitLife->TakeUnresistableDamage(unit, unit.unitLife->currentLife());
        eng.Step();
    }
};

TEST_F(BuildingStripTest, AMarkerIsHalfBelowThreeQuartersOfItsLifeAndFullFromThere) {
    ASSERT_TRUE(Start());
    Unit& tower = Own(context()->battlefield.foreTowerUnits);
    eng.Step();
    // Markers are ordered castle, fore, back, so index 1 is the fore tower.
    Platform::Image& marker = *strip().playerTowerBlips[1];
    EXPECT_EQ(marker.fillAmount(), 1.0f);
    // The amount left is three quarters rounded up, so that the first blow does not overshoot: for
    // 1001 it is (3003 + 3) / 4 = 751. The loops then take single points until the fraction is
    // exactly 750, and later 749.
    const int64_t full = tower.unitLife->currentLife();
    // Down to exactly 750 per mille, then a little below.
    tower.unitLife->TakeUnresistableDamage(tower, full - (full * 3 + 3) / 4);
    while (tower.unitLife->currentLifeFraction() > 750) tower.unitLife->TakeUnresistableDamage(tower, 1);
    ASSERT_EQ(tower.unitLife->currentLifeFraction(), 750);
    eng.Step();
    // Exactly 750 still counts as full. The marker changes at 749, the first value below the
    // limit.
    EXPECT_EQ(marker.fillAmount(), 1.0f);
    while (tower.unitLife->currentLifeFraction() >= 750) tower.unitLife->TakeUnresistableDamage(tower, 1);
    ASSERT_EQ(tower.unitLife->currentLifeFraction(), 749);
    eng.Step();
    EXPECT_EQ(marker.fillAmount(), 0.5f);
    EXPECT_TRUE(Orbs().empty());
}

TEST_F(BuildingStripTest, FallenLocalTowersFlyTheirOrbsOnceAQuarterSecondApartAndScore) {
    ASSERT_TRUE(Start());
    auto& field = context()->battlefield;
    Kill(*field.foreTowerUnits[1]);   // the opponent's: no orbs
    EXPECT_TRUE(Orbs().empty());
    EXPECT_EQ(strip().bluePlayerScore->text(), "1");
    EXPECT_EQ(strip().redPlayerScore->text(), "0");

    Kill(Own(field.foreTowerUnits));
    EXPECT_EQ(strip().playerTowerBlips[1]->fillAmount(), 0.0f);
    auto orbs = Orbs();
    // The fore tower gives two orbs, the back tower below gives three.
    ASSERT_EQ(orbs.size(), 2u);
    EXPECT_EQ(strip().redPlayerScore->text(), "1");
    // The start is read from the second orb, which is still waiting. Both begin at the same point,
    // so it serves to check the first one too.
    const glm::vec3 start = orbs[1]->transform().Position();
    eng.Step(3);   // 0.15 s: the first flies, the second waits its 0.25 s
    EXPECT_NE(orbs[0]->transform().Position(), start);
    EXPECT_EQ(orbs[1]->transform().Position(), start);
    // Six steps in all are 0.3 s, just past the second orb's wait of 0.25 s.
    eng.Step(3);
    EXPECT_NE(orbs[1]->transform().Position(), start);
    eng.Step(40);   // landed, their end effects played out
    EXPECT_TRUE(Orbs().empty());

    Kill(Own(field.backTowerUnits));
    EXPECT_EQ(Orbs().size(), 3u);
    EXPECT_EQ(strip().redPlayerScore->text(), "2") << "the last fallen in castle, fore, back order";
    // The tower stays fallen during these 60 steps (3 s), so a strip that fired on the state and
    // not on the change would have new orbs in flight at the end.
    eng.Step(60);
    // Each burst once: the strip writes nothing more for a fallen tower.
    EXPECT_TRUE(Orbs().empty());
}

TEST_F(BuildingStripTest, BindingToABattleWithAFallenTowerShowsItEmptyWithoutOrbs) {
    ASSERT_TRUE(Start());
    auto& field = context()->battlefield;
    // With no context bound, the strip does not see the tower fall, as happens when a player joins
    // a battle already under way.
    strip().SetCommandForwarder(nullptr, nullptr);   // as between battles
    Unit& fore = Own(field.foreTowerUnits);
    fore.unitLife->TakeUnresistableDamage(fore, fore.unitLife->currentLife());
    eng.Step();
    strip().SetCommandForwarder(context(), trainer->playerCommandForwarder);   // the rejoin
    // Binding marks the orbs of a tower that is already down as shown, so the next step does not
    // fly them. The back tower still stands, and its mark stays clear for a later fall.
    EXPECT_TRUE(strip().playerForeTowerBoostShown);
    EXPECT_FALSE(strip().playerBackTowerBoostShown);
    eng.Step();
    EXPECT_EQ(strip().playerTowerBlips[1]->fillAmount(), 0.0f);
    EXPECT_TRUE(Orbs().empty());
    EXPECT_EQ(strip().redPlayerScore->text(), "1");
}

// ----- the opponent's plays -----

TEST_F(EmoteBattleTest, AnOpponentsSpellShowsItsCostAndAYellowLevelWhenItsCostChanged) {
    ASSERT_TRUE(Start());
    const SDD::PlayerProfile& opponent = *context()->playerProfiles[1];
    ASSERT_TRUE(opponent.ActiveDeck && opponent.ActiveDeck->SpellCards && !opponent.ActiveDeck->SpellCards->empty());
    const SDD::PublicCard spell = opponent.ActiveDeck->SpellCards->front();
    const SDD::CardRule* rule = context()->ruleset->GetCardRule(spell.CardId);
    ASSERT_NE(rule, nullptr);
    // The cards on screen, in drawing order (the area keeps its cards, switched off, between plays).
    const auto shown = [&] {
        std::vector<OpponentCardUI*> on;
        const Platform::Transform& area = hud->opponentPlays->opponentCardContainer->transform();
        for (size_t i = 0; i < area.ChildCount(); ++i)
            if (area.Child(i).object().ActiveSelf()) on.push_back(area.Child(i).object().Find<OpponentCardUI>());
        return on;
    };
    const auto cardsShown = [&] { return shown().size(); };

    hud->opponentPlays->ShowOpponentCardPlayed(spell.CardId);
    ASSERT_EQ(cardsShown(), 1u);
    // The Ref is taken now because shown() lists active cards only, and this card is still
    // examined after it has been switched off.
    const Platform::Ref<OpponentCardUI> plain(*shown()[0]);
    EXPECT_EQ(plain->manaCost->text(), std::to_string(rule->ManaCost));
    EXPECT_EQ(plain->levelText->color, Platform::Colors::White);

    // Raising the cost in player 1's card stat makes it differ from the rule. The next card has to
    // show the stat's cost, while the first play was checked when both were equal.
    context()->battleServices.cardFactory->GetCardStat(1, spell.CardId)->manaCost = rule->ManaCost + 1;
    hud->opponentPlays->ShowOpponentCardPlayed(spell.CardId);
    ASSERT_EQ(cardsShown(), 2u);
    // The later play is drawn after the earlier one, so it is the second in the list.
    OpponentCardUI* recosted = shown()[1];
    EXPECT_EQ(recosted->manaCost->text(), std::to_string(rule->ManaCost + 1));
    EXPECT_EQ(recosted->levelText->color, BoostedLevelColor);
    // Slide 0.5 s, hold 2 s, fade 0.5 s, gone at 3 s.
    eng.Step(20);
    EXPECT_EQ(plain->transform().localPosition(), glm::vec3(0.0f));
    EXPECT_EQ(plain->canvasGroup->alpha, 1.0f);
    eng.Step(35);   // 2.75 s: half faded
    ASSERT_TRUE(plain);
    // At 2.75 s the fade has run for 0.25 of its 0.5 s. One step changes alpha by 0.05 / 0.5 =
    // 0.1, so the tolerance allows for being a step off.
    EXPECT_NEAR(plain->canvasGroup->alpha, 0.5f, 0.11f);
    // This brings the total to 61 steps, 3.05 s, just past the end of the fade.
    eng.Step(6);
    ASSERT_TRUE(plain) << "kept for the next play";
    EXPECT_FALSE(plain->object().ActiveSelf());
    EXPECT_FALSE(plain->Showing());
    EXPECT_EQ(cardsShown(), 0u);
}

TEST_F(EmoteBattleTest, ASlotUsedAgainReplacesItsCardAndTheResetClearsThemAll) {
    ASSERT_TRUE(Start());
    const SDD::PlayerProfile& opponent = *context()->playerProfiles[1];
    const auto& troops = *opponent.ActiveDeck->TroopCards;
    OpponentSpawnDisplayUI& display = *hud->opponentPlays->opponentSpawnDisplayUI;
    hud->opponentPlays->ShowOpponentUnitPlayed(troops[2].CardId, 2, 1);
    const Platform::Ref<OpponentUnitCardUI> first = display.activeOpponentUIs[2];
    ASSERT_TRUE(first);
    // The profile counts levels from 0 and the card shows them from 1, so a Level of 0 reads "1".
    EXPECT_EQ(first->cardLevel->text(), std::to_string(troops[2].Level + 1));
    eng.Step(10);
    // After 0.5 s the card has finished entering and is waiting out its delay.
    EXPECT_EQ(first->state, AnimState::Delaying);
    hud->opponentPlays->ShowOpponentUnitPlayed(troops[2].CardId, 2, 1);   // within removeDelay
    const Platform::Ref<OpponentUnitCardUI> second = display.activeOpponentUIs[2];
    ASSERT_TRUE(second);
    // The same unit in the same slot gets another card object. The old one is not restarted but
    // leaves while the new one enters.
    EXPECT_NE(second.get(), first.get());
    EXPECT_EQ(first->state, AnimState::Exiting);
    EXPECT_EQ(second->state, AnimState::Entering);
    eng.Step(10);
    // The Ref can still be dereferenced: a card that has gone is marked free and its object
    // remains.
    EXPECT_TRUE(first->Free()) << "the first faded out and went";
    const auto onScreen = [&](size_t slot) {
        size_t n = 0;
        const Platform::Transform& place = display.unitCardPositions[slot]->transform();
        for (size_t i = 0; i < place.ChildCount(); ++i) n += place.Child(i).object().ActiveSelf();
        return n;
    };
    // Cards that have left may remain as inactive children of the slot, so only active ones are
    // counted.
    EXPECT_EQ(onScreen(2), 1u);

    hud->opponentPlays->ShowOpponentUnitPlayed(troops[0].CardId, 0, 1);
    const Platform::Ref<OpponentUnitCardUI> other = display.activeOpponentUIs[0];
    hud->ResetUI();
    // The reset empties the slots at once, while the cards themselves still play their exit. That
    // is why both Refs were kept beforehand.
    for (const auto& slot : display.activeOpponentUIs) EXPECT_FALSE(slot);
    EXPECT_EQ(other->state, AnimState::Exiting);
    EXPECT_EQ(second->state, AnimState::Exiting);
    eng.Step(10);
    EXPECT_TRUE(other->Free());
    EXPECT_TRUE(second->Free());
    EXPECT_EQ(onScreen(0), 0u);
    EXPECT_EQ(onScreen(2), 0u);
}

class FirstTutorialMatchTest : public EmoteBattleTest {
protected:
    // The flag is set in the constructor because GoogleTest runs it before SetUp, and so before
    // Start boots the scene.
    FirstTutorialMatchTest() { withTutorialUI = true; }
};

TEST_F(FirstTutorialMatchTest, NoOpponentUnitCardAppears) {
    ASSERT_TRUE(Start());
    TutorialUI* tutorial = TutorialUI::instance(engine());
    ASSERT_NE(tutorial, nullptr);
    tutorial->delayTimerUI = true;   // as the first tutorial match holds the timer back
    hud->opponentPlays->ShowOpponentUnitPlayed((*context()->playerProfiles[1]->ActiveDeck->TroopCards)[1].CardId, 1, 1);
    // All slots are checked, so a card placed in a slot other than the requested 1 would be found
    // too.
    for (const auto& slot : hud->opponentPlays->opponentSpawnDisplayUI->activeOpponentUIs) EXPECT_FALSE(slot);
}

// ----- a replay -----

class ReplayEmotesTest : public LocalBattleTest {};

TEST_F(ReplayEmotesTest, AReplayHidesThePickerSendsNothingAndKeepsThePanelOffTheEndScreen) {
    // The log holds a single entry, player 1's surrender at turn 4.
    ReplayGameCoordinator::SetupReplay(engine(), LogWithTurns({{4, {SurrenderOf(1)}}}), 0);
    eng.Boot(ReplayScene);
    SpriteArtLayout art;
    art.emotes = 12;
    BuildSpriteManager(engine().CreateObject("Sprites"), art);
    GameplayHud* hud = engine().Instantiate(GameplayTemplate()).Find<GameplayHud>();
    host.gameplay = *hud;
    // The replay's context and the display's binding to it are both awaited, because the checks
    // below read the display's side.
    ASSERT_TRUE(eng.StepUntil([&] { return replay && replay->gameSimulationContext && hud->context; }, 400));
    EXPECT_TRUE(hud->isReplay);
    EXPECT_FALSE(hud->emotes->emoteButtonContainer->object().ActiveSelf()) << "no picker in a replay";

    // A press (the buttons exist all the same) is shown locally and sent nowhere.
    RecordingNetworkMessenger recorder;
    GameSimulationContext& context = *replay->gameSimulationContext;
    Lockstep::Simulation::INetworkMessenger* own = context.networkMessenger;
    context.networkMessenger = &recorder;
    ASSERT_FALSE(hud->emotes->emoteButtons.empty());
    hud->emotes->emoteButtons[1]->OnPress();
    // The context outlives the local recorder, so its own messenger is put back before any more
    // steps.
    context.networkMessenger = own;
    EXPECT_TRUE(recorder.emotes.empty());
    EXPECT_EQ(hud->emotes->selfActiveEmotes.size(), 1u);

    hud->EndGame(&context, true, 1.0f, nullptr);
    eng.Step();
    ASSERT_TRUE(hud->endOfBattle->EndGameShown());
    // The same call in a trainer battle moves the emote parts onto the end screen. In a replay
    // they stay where they are.
    EXPECT_FALSE(hud->emotes->EmotesOnEndScreen());
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
