// The battle display's mana, flights and placement visuals in a real trainer battle, headless on
// the manual clock: the crystals and count against the mana manager, affordability and the staged
// card's readiness, the low-mana warning, the mana-boost and medal flights, the castle flash, the
// zone highlight and its preview, the drag reticle with its warning and arrow, and the reticle's
// radius from the card's stats.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <vector>

#include "battle/base/game_constants.h"
#include "battle/simulation/card_factory.h"
#include "battle/simulation/deck_dealer.h"
#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/mana_manager.h"
#include "battle/simulation/tests/support/battle_setup_support.h"
#include "battle/units/unit.h"
#include "coordinators/game/tests/support/local_battle_fixture.h"
#include "platform/log/logger.h"
#include "platform/render/camera.h"
#include "platform/render/render_world.h"
#include "platform/ui/ui_system.h"
#include "presentation/headless/battle_presentation.h"
#include "presentation/tutorial.h"
#include "ui/battle/card_playable_zone.h"
#include "ui/battle/card_reticles.h"
#include "ui/battle/card_ui.h"
#include "ui/battle/gameplay_hud.h"
#include "ui/battle/hand_cards.h"
#include "ui/battle/placement_zone.h"
#include "ui/battle/mana_display.h"
#include "ui/battle/gameplay_template.h"
#include "ui/battle/hud_flights.h"
#include "ui/battle/spawn_unit_button.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

namespace SDD = SharedDataDefinitions;
using Lockstep::Math::Vector2Fixed;

// Fixture for a real trainer battle with the real display. The tests reach into the display's and
// the simulation's fields directly and call the update methods by hand, so a check depends on the
// values just written and not on how the battle happens to go. `hud` and `camera` are null until
// Start has run.
class ManaZoneTest : public LocalBattleTest {
protected:
    // The fight is set up on the engine before Start boots the trainer scene, so the scene finds
    // its opponent when it loads.
    void SetUp() override { TrainerGameCoordinator::SetupTrainerFight(engine(), BundledProfiles()[0], 0); }

    // Returns false when the scene gives no trainer or the battle isn't running within 200 steps.
    // The tests wrap it in ASSERT_TRUE because `mana()`, `SetMana` and `StageWith` dereference the
    // context without a check.
    bool Start() {
        eng.Boot(TrainerScene);
        if (!trainer) return false;
        hud = engine().Instantiate(GameplayTemplate()).Find<GameplayHud>();
        host.gameplay = *hud;
        // The interface and the render world get the same size, so a point from WorldToScreenPoint
        // can be handed to the display as a pointer position without scaling.
        Platform::UiSystem::Of(engine()).SetScreen({1080.0f, 1920.0f});
        Platform::RenderWorld::Of(engine()).SetScreenSize({1080, 1920});
        // At height 60 and z = -110, pitched down by 45 degrees, the middle of the view meets the
        // ground at z = -110 + 60 = -50. That is near the own line at -45, which keeps the spots
        // used by the reticle tests on the screen.
        Platform::Camera& view = cameras[0]->object().Add<Platform::Camera>();
        view.transform().SetPosition({0.0f, 60.0f, -110.0f});
        view.transform().SetRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(1, 0, 0)));
        camera = &view;
        DrovnCameraControl::drovnCameras(engine())[0] = cameras[0];
        // The context may not exist during the first steps, so the condition tests it for null
        // before it reads the score.
        return eng.StepUntil([this] { return context() && context()->score.gameRunning; }, 200);
    }
    GameSimulationContext* context() { return trainer ? trainer->gameSimulationContext.get() : nullptr; }
    ManaManager& mana() { return *context()->battleServices.manaManager; }
    // The local player's mana and spends in flight, in milli-mana.
    void SetMana(int64_t milli, int64_t pending = 0) {
        // Writes player 0's balance straight into the manager; 1000 is one mana. The balance grows
        // as frames run, so a test that needs an exact value updates the display right after this
        // call, with no engine step in between.
        mana().currentPlayerMilliMana[0] = milli;
        mana().playerPendingSpentMana[0] = pending;
    }
    glm::vec2 ScreenOf(glm::vec3 world) {
        const glm::vec3 p = camera->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    // A card of the hand made to behave as one of these bounds and stats, staged.
    CardUI& StageWith(int slot, SDD::CardBounds bounds) {
        CardUI& card = *hud->hand->cardDisplays[static_cast<size_t>(slot)];
        // The bounds are written through the ruleset's pointer, so they change the rule itself and
        // not just this display. It must happen before DisplayCard, which picks the zone's look
        // from the bounds.
        context()->ruleset->GetCardRule(card.cardId)->Bounds = bounds;
        hud->hand->DisplayCard(slot);
        return card;
    }
    // Counts the objects under `root`, itself included, that carry a T. An object counts once
    // however many T it has, and inactive objects count too, since their active state isn't looked
    // at.
    template <class T>
    size_t CountUnder(Platform::GameObject& root) {
        size_t n = 0;
        // A lambda can't call itself by name, so it takes itself as the parameter `self`.
        const auto walk = [&](Platform::GameObject& o, const auto& self) -> void {
            // An object marked destroyed may still hang in the tree until the engine removes it,
            // so it is left out here, though its children are still walked.
            if (o.Find<T>() && !o.IsDestroyed()) ++n;
            for (size_t i = 0; i < o.transform().ChildCount(); ++i) self(o.transform().Child(i).object(), self);
        };
        walk(root, walk);
        return n;
    }
    Platform::GameObject& Main() { return hud->mainRect->object(); }
    glm::vec4 ColorOf(Platform::GameObject& object) {
        // The fallback of -1 in all channels matches no real colour, so a missing renderer or
        // material fails the comparison and can't pass by chance.
        Platform::Renderer* renderer = object.FindInChildren<Platform::Renderer>();
        return renderer && renderer->material() ? renderer->material()->color() : glm::vec4(-1.0f);
    }

    GameplayHud* hud = nullptr;
    Platform::Camera* camera = nullptr;
};

// ----- the mana display -----

TEST_F(ManaZoneTest, TheCrystalsAndTheCountFollowTheManaLessItsPendingSpends) {
    ASSERT_TRUE(Start());
    struct Case {
        int64_t milli, pending;
        const char* count;
        int full;          // crystals full and lit
        float partial;     // the next crystal's fill
        bool fullBar;
    };
    // First row: 6400 - 2000 leaves 4400, so the label reads 4, crystals 0 to 3 are full, crystal
    // 4 stands at 0.4 and the rest are empty. With 9990 the count is cut down to 9, not rounded
    // up, and the full bar stays off.
    const Case cases[] = {
        {6400, 2000, "4", 4, 0.4f, false},
        {10000, 0, "10", 10, 0.0f, true},
        {9990, 0, "9", 9, 0.99f, false},
        {1000, 3000, "0", 0, 0.0f, false},   // spends beyond the mana: nothing shown
        {3000, 0, "3", 3, 0.0f, false},
    };
    // All rows run on one display in this order, so the changes between them are tested as well:
    // going from 10000 to 9990 has to take the full bar down again.
    for (const Case& c : cases) {
        SetMana(c.milli, c.pending);
        hud->UpdateManaUI();
        SCOPED_TRACE(c.count);
        EXPECT_EQ(hud->mana->currentManaText->text(), c.count);
        for (int i = 0; i < 10; ++i) {
            const Platform::Image& crystal = *hud->mana->manaCrystalFill[static_cast<size_t>(i)];
            if (i < c.full) {
                EXPECT_FLOAT_EQ(crystal.fillAmount(), 1.0f) << i;
                EXPECT_EQ(crystal.color, Platform::Color(1, 1, 1, 1)) << i;
                EXPECT_TRUE(hud->mana->filledManaSlots[static_cast<size_t>(i)]->ActiveSelf()) << i;
            } else if (i == c.full) {
                // The partly filled crystal is checked for its fill alone. Its tint depends on
                // what it showed before, because fills between empty and full leave the colour as
                // it was. At 10 mana this branch isn't reached, as no crystal has index 10.
                EXPECT_NEAR(crystal.fillAmount(), c.partial, 1e-3) << i;
            } else {
                EXPECT_FLOAT_EQ(crystal.fillAmount(), 0.0f) << i;
                EXPECT_EQ(crystal.color, Platform::Color(0.65f, 0.65f, 0.65f, 1)) << i;
                EXPECT_FALSE(hud->mana->filledManaSlots[static_cast<size_t>(i)]->ActiveSelf()) << i;
            }
        }
        EXPECT_EQ(hud->mana->manaFullBar->ActiveSelf(), c.fullBar);
        EXPECT_EQ(hud->mana->manaFullCrystal->ActiveSelf(), c.fullBar);
        EXPECT_EQ(hud->mana->manaFullShine1Tween.IsPlaying(), c.fullBar);
    }
}

TEST_F(ManaZoneTest, TheFullBarsShineSweepsEveryOneAndAHalfSeconds) {
    ASSERT_TRUE(Start());
    SetMana(10000);
    hud->UpdateManaUI();
    const float start = hud->mana->manaFullShine1->anchoredPosition().x;
    EXPECT_FLOAT_EQ(start, hud->mana->manaFullShineStartPos.x);
    EXPECT_FLOAT_EQ(hud->mana->manaFullShine1Tween.Duration(), 1.5f);
    EXPECT_EQ(hud->mana->manaFullShine1Tween.Duration(true), -1.0f);   // loops without end
    // The bar's lit mana stays at 10 while the battle runs: the sweep goes on and returns.
    eng.Step(30, 1.0f / 20);   // 1.5 s
    EXPECT_TRUE(hud->mana->manaFullShine1Tween.IsPlaying());
    EXPECT_GE(hud->mana->manaFullShine1Tween.CompletedLoops(), 1);
    // Ten thousandths below the full bar is enough to end the sweep. The tween is checked as no
    // longer active, which is more than paused.
    SetMana(9990);
    hud->UpdateManaUI();
    EXPECT_FALSE(hud->mana->manaFullShine1Tween.IsActive());
    EXPECT_FALSE(hud->mana->manaFullBar->ActiveSelf());
}

TEST_F(ManaZoneTest, ACrystalIsWrittenOnlyWhenItsFillChanges) {
    ASSERT_TRUE(Start());
    // Crystals are numbered from 1 here, while the image list starts at 0, so crystal 3 is entry
    // 2.
    hud->mana->SetManaCrystalFill(3, 0.5f);
    Platform::Image& crystal = *hud->mana->manaCrystalFill[2];
    EXPECT_FLOAT_EQ(crystal.fillAmount(), 0.5f);
    // The image is changed behind the display's back. If the next call with the same fill wrote to
    // it, the fill would go back to 0.5 and the green would be lost.
    crystal.SetFillAmount(0.25f);
    crystal.SetColor({0, 1, 0, 1});
    hud->mana->SetManaCrystalFill(3, 0.5f);   // the same fill: skipped
    EXPECT_FLOAT_EQ(crystal.fillAmount(), 0.25f);
    EXPECT_EQ(crystal.color, Platform::Color(0, 1, 0, 1));
    // A fill of 0.005 already counts as empty and brings the grey tint, although it isn't exactly
    // 0.
    hud->mana->SetManaCrystalFill(3, 0.005f);
    EXPECT_EQ(crystal.color, Platform::Color(0.65f, 0.65f, 0.65f, 1));
    hud->mana->SetManaCrystalFill(3, 0.5f);   // in between the tint stays
    EXPECT_EQ(crystal.color, Platform::Color(0.65f, 0.65f, 0.65f, 1));
    hud->mana->SetManaCrystalFill(11, 1.0f);   // no such crystal
    // Number 0 would be entry -1 and 11 would be entry 10 of ten. Both calls have to return
    // without touching the list.
    hud->mana->SetManaCrystalFill(0, 1.0f);
}

TEST_F(ManaZoneTest, TheCountAndLastManaAgreeAcrossBattles) {
    ASSERT_TRUE(Start());
    SetMana(5000);
    hud->UpdateManaUI();
    EXPECT_EQ(hud->mana->lastmana, 5);
    EXPECT_EQ(hud->mana->currentManaText->text(), "5");
    // The next battle's set-up keeps the count and lastmana; only a change rewrites the label.
    hud->InitializeGameUI(hud->commandForwarder, cameras[0].get(), context());
    // The label and `lastmana` must survive the set-up together. If just the label were cleared,
    // an update at an unchanged 5 would see no difference and leave it blank.
    EXPECT_EQ(hud->mana->lastmana, 5);
    hud->UpdateManaUI();
    EXPECT_EQ(hud->mana->currentManaText->text(), "5");
    // No mana gives a fill of -1, so an entry still holding it would be a crystal that the update
    // after the set-up had skipped.
    for (float crystal : hud->mana->lastManaCrystalFill) EXPECT_NE(crystal, -1.0f);   // every crystal rewritten
}

TEST_F(ManaZoneTest, AHandCardIsPlayableAtItsCostButTheStagedCardIsReadyOnlyAboveIt) {
    ASSERT_TRUE(Start());
    const DeckDealer& dealer = *context()->battleServices.deckDealer;
    const int32_t cost = context()->battleServices.cardFactory->GetCardManaCost(dealer.GetCardInSlot(0, 0), 0);
    // With a cost of 0 the limits tested below would fall together with an empty balance and prove
    // little.
    ASSERT_GT(cost, 0);
    CardUI& card = StageWith(0, SDD::CardBounds::GroundLimited);
    // Exactly the cost is the boundary between the two rules. For a cost of 4, 4000 makes the hand
    // card playable but leaves the staged card not ready; 4001 makes it ready; 4001 with 1000
    // pending leaves 3001, which is too little to be playable, yet the staged card stays ready.
    SetMana(cost * 1000);
    hud->mana->UpdateCardManaUI();
    EXPECT_TRUE(card.isPlayable);
    EXPECT_FALSE(hud->mana->displayedCardManaReady);
    SetMana(cost * 1000 + 1);
    hud->mana->UpdateCardManaUI();
    EXPECT_TRUE(hud->mana->displayedCardManaReady);
    // Pending spends count for playability, not for readiness.
    SetMana(cost * 1000 + 1, 1000);
    hud->mana->UpdateCardManaUI();
    EXPECT_FALSE(card.isPlayable);
    EXPECT_TRUE(hud->mana->displayedCardManaReady);
    // Readiness belongs to the staged card. With none staged it has to fall back to false, even
    // though the mana hasn't changed.
    hud->hand->CancelActivationUI();
    hud->mana->UpdateCardManaUI();
    EXPECT_FALSE(hud->mana->displayedCardManaReady);
}

TEST_F(ManaZoneTest, TheCostRadialsAreTheShareOfTheCostStillMissing) {
    ASSERT_TRUE(Start());
    SpawnUnitButton& button = *hud->units->spawnButtons[0];
    const float cost = static_cast<float>(button.manaCost);
    // The test gives the player 1 mana, so the cost must be higher or nothing would be missing and
    // the share would be 0.
    ASSERT_GT(cost, 1.0f);
    SetMana(1000);
    hud->mana->UpdateCooldownRadials();
    EXPECT_NEAR(button.lastFillAmount, 1.0f - 1.0f / cost, 1e-4);
    // For a cost of 4, one mana gave 1 - 1/4 = 0.75. Ten mana would give 1 - 10/4 = -1.5, which
    // the button floors at 0.
    SetMana(10000);
    hud->mana->UpdateCooldownRadials();
    EXPECT_FLOAT_EQ(button.lastFillAmount, 0.0f);
    // A hand card has no floor: more than its cost gives a value below 0.
    CardUI& card = *hud->hand->cardDisplays[0];
    EXPECT_LT(card.lastCooldownValue, 0.0f);
}

TEST_F(ManaZoneTest, ALowManaWarningSpansTheCostAndRestartsOnASecondOne) {
    ASSERT_TRUE(Start());
    // A crystal takes a tenth of the bar's width, so a cost of 7 puts the right anchor at 0.7.
    hud->mana->ShowLowManaWarning(7);
    EXPECT_FLOAT_EQ(hud->mana->lowManaBorderRect->anchorMax().x, 0.7f);
    EXPECT_FLOAT_EQ(hud->mana->lowManaBorderRect->anchorMax().y, 1.0f);
    eng.Step(6, 0.05f);   // 0.3 s: faded in
    EXPECT_FLOAT_EQ(hud->mana->lowManaWarning->alpha, 1.0f);
    EXPECT_GT(hud->mana->lowManaBorderGroup->alpha, 0.0f);
    eng.Step(20, 0.05f);   // 1.3 s: fading out, the border still pulsing
    EXPECT_LT(hud->mana->lowManaWarning->alpha, 1.0f);
    EXPECT_TRUE(hud->mana->lowManaBorderTween.IsActive());
    eng.Step(6, 0.05f);   // 1.6 s: six legs of 0.25 s are over
    EXPECT_FLOAT_EQ(hud->mana->lowManaWarning->alpha, 0.0f);
    // Six legs are an even number, so the pulse ends where it began, at an alpha of 0, and the
    // border leaves nothing on the screen.
    EXPECT_FLOAT_EQ(hud->mana->lowManaBorderGroup->alpha, 0.0f);
    EXPECT_FALSE(hud->mana->lowManaBorderTween.IsActive());

    // Timeline of the second half: the warning for 3 starts at 0 s and would end by 1.6 s. The
    // warning for 5 comes at 1.0 s and takes over the width. At 2.0 s the display must still be
    // warning, and 1.6 s after the second call it must be over.
    hud->mana->ShowLowManaWarning(3);
    eng.Step(20, 0.05f);   // 1.0 s in, a second warning
    hud->mana->ShowLowManaWarning(5);
    EXPECT_FLOAT_EQ(hud->mana->lowManaBorderRect->anchorMax().x, 0.5f);
    eng.Step(20, 0.05f);   // 1.0 s after the second: the first would be over, this one is not
    EXPECT_TRUE(hud->mana->lowManaBorderTween.IsActive());
    EXPECT_GT(hud->mana->lowManaWarning->alpha, 0.0f);
    eng.Step(12, 0.05f);
    EXPECT_FLOAT_EQ(hud->mana->lowManaWarning->alpha, 0.0f);
    EXPECT_FALSE(hud->mana->lowManaBorderTween.IsActive());
}

// ----- flights and the castle flash -----

TEST_F(ManaZoneTest, PendingBoostsFlyOnceToTheirOwnersAndTheSparksDestroyThemselves) {
    ASSERT_TRUE(Start());
    mana().AddManaBoost(0, Vector2Fixed(2000, -50000));
    mana().AddManaBoost(0, Vector2Fixed(-2000, -50000));
    mana().AddManaBoost(1, Vector2Fixed(0, 50000));
    // This call turns the pending boosts into sparks, without an engine step, so all three can be
    // counted before the simulation has a chance to clear its lists.
    hud->UpdateManaUI();
    EXPECT_EQ(CountUnder<ManaBoostEffect>(Main()), 3u);
    // The lists stay until the next simulation frame begins; shown once, they fly no more.
    hud->UpdateManaUI();
    // Two more updates while the boosts are still pending: the count must stay at 3, or a spark
    // would be made again on each drawn frame.
    hud->UpdateManaUI();
    EXPECT_EQ(CountUnder<ManaBoostEffect>(Main()), 3u);
    eng.Step(1);
    EXPECT_FALSE(mana().ManaBoostsArePending());
    // Delay below 0.6 s, one second of flight, then the end effect's 0.3 s.
    eng.Step(40, 0.05f);
    // The longest spark needs less than 0.6 + 1.0 + 0.3 = 1.9 s, and the 40 steps alone make 2.0
    // s.
    EXPECT_EQ(CountUnder<ManaBoostEffect>(Main()), 0u);
}

TEST_F(ManaZoneTest, TheSparksDelaysComeFromTheEnginesGeneratorNeverTheBattles) {
    ASSERT_TRUE(Start());
    // The battle's generator feeds the simulation. A draw from it for a mere visual would shift
    // the random results that follow in the battle, so its state must be the same before and
    // after.
    const uint32_t battleDraws = context()->services.randomSystem->peek_state();
    // The generator is copied by value. Drawing from the copies later compares their states
    // without moving the engine's own.
    Platform::Random engineBefore = engine().random();
    mana().AddManaBoost(0, Vector2Fixed(0, -50000));
    hud->UpdateManaUI();
    // Without this check the test could pass with no spark made, and so with no delay drawn.
    ASSERT_EQ(CountUnder<ManaBoostEffect>(Main()), 1u);
    Platform::Random engineAfter = engine().random();
    EXPECT_NE(engineBefore.Next(), engineAfter.Next());   // the engine's generator moved
    EXPECT_EQ(context()->services.randomSystem->peek_state(), battleDraws);
}

TEST_F(ManaZoneTest, AMedalFliesForAsLongAsItsHeightBelowTheTargetAndGoesOnTopLate) {
    ASSERT_TRUE(Start());
    struct Case {
        float unitsBelow;
        float duration;
    };
    // The two heights give a long and a short flight. Each medal has destroyed itself by the end
    // of its pass, so the search in the next pass finds the new one.
    for (const Case c : {Case{10.0f, 1.7f}, Case{2.0f, 0.75f}}) {
        SCOPED_TRACE(c.unitsBelow);
        // A battlefield point under the target's screen point, unitsBelow flight units lower.
        const glm::vec3 target = hud->flights->blueMedalTarget->transform().Position();
        const glm::vec2 screen{target.x, target.y - c.unitsBelow * FlightUnit};
        // ShowMedalEffect takes a point on the battlefield, so the wanted screen point is cast
        // back onto the ground first. The ray can miss, which is why the result is checked before
        // use.
        const std::optional<glm::vec3> ground = camera->ScreenPointToGround(screen);
        ASSERT_TRUE(ground);
        hud->flights->ShowMedalEffect(*ground, true);
        MedalBunkerEffect* medal = Main().FindInChildren<MedalBunkerEffect>();
        ASSERT_NE(medal, nullptr);
        // The reference turns false once the object is destroyed, so it can be asked at any time.
        // The plain pointer `medal` may be used only while the object lives, hence the asserts
        // before it is read.
        Platform::Ref<Platform::GameObject> object(medal->object());
        // As first sibling the medal is drawn behind the rest of the interface, until it is moved
        // to the end of the list during its flight.
        EXPECT_EQ(object->transform().SiblingIndex(), 0u);
        EXPECT_NEAR(object->transform().Position().y, screen.y, 1.0f);
        const float frame = 0.01f;
        float t = 0.0f;
        // Times are measured from the launch and `t` carries over between calls, so the targets
        // must rise. The 1e-4 absorbs the rounding of many added frames, which could otherwise
        // cost the last one.
        const auto runTo = [&](float until) {
            while (t + frame <= until + 1e-4f) {
                eng.Step(1, frame);
                t += frame;
            }
        };
        // A wait of 0.2 s comes before the flight, and the change of order is due after 55 % of
        // it. For 1.7 s that is 0.2 + 0.935 = 1.135 s, so the checks stand at about 1.10 and 1.16
        // s. Frames of 0.01 s are needed to hit so narrow a window.
        runTo(c.duration * 0.55f + 0.2f - 0.03f);
        EXPECT_EQ(object->transform().SiblingIndex(), 0u);
        runTo(c.duration * 0.55f + 0.2f + 0.03f);
        EXPECT_EQ(object->transform().SiblingIndex(), Main().transform().ChildCount() - 1);
        runTo(0.2f + c.duration - 0.05f);
        ASSERT_TRUE(object);
        EXPECT_GT(medal->image->color.a, 0.0f);
        runTo(0.2f + c.duration + 0.05f);
        ASSERT_TRUE(object);
        EXPECT_EQ(medal->image->color.a, 0.0f);   // arrived: transparent, the end effect plays
        EXPECT_TRUE(medal->endEffect->IsPlaying());
        EXPECT_NEAR(object->transform().Position().x, target.x, 2.0f);
        EXPECT_NEAR(object->transform().Position().y, target.y, 2.0f);
        // The object outlives its arrival so the end effect can play, and is gone 0.4 s after it.
        runTo(0.2f + c.duration + 0.4f);
        EXPECT_FALSE(object);
    }
}

TEST_F(ManaZoneTest, AFallenTowerFliesOneMedalButNoneInTheFirstTutorialMatch) {
    ASSERT_TRUE(Start());
    Unit* tower = context()->battlefield.foreTowerUnits[1];
    ASSERT_NE(tower, nullptr);
    TutorialUI::shared(engine()).activeTutorial = SDD::Tutorial::TutorialFirstMatch;
    tower->Alive = false;
    hud->Refresh(0.016f);
    // The fall is recorded although the tutorial suppresses the medal. That keeps the tower from
    // sending one later, when the tutorial has ended and the display refreshes again.
    EXPECT_TRUE(hud->frontEnemyTowerDown);
    EXPECT_EQ(CountUnder<MedalBunkerEffect>(Main()), 0u);
    TutorialUI::shared(engine()).activeTutorial = SDD::Tutorial::None;
    Unit* own = context()->battlefield.backTowerUnits[0];
    own->Alive = false;
    hud->Refresh(0.016f);
    // A second refresh with the same towers down must add nothing. The one medal counted below is
    // the own tower's.
    hud->Refresh(0.016f);
    EXPECT_TRUE(hud->backOwnTowerDown);
    EXPECT_EQ(CountUnder<MedalBunkerEffect>(Main()), 1u);
    tower->Alive = own->Alive = true;
}

TEST_F(ManaZoneTest, TwoCastleHitsInOneFlashRestartItOnceAndTheOpponentsNever) {
    ASSERT_TRUE(Start());
    Platform::Image& frame = *hud->flights->castleDamageFrame;
    EXPECT_FALSE(frame.Enabled());
    ReportCastleDamaged(engine(), 1);   // the opponent's castle
    EXPECT_FALSE(frame.Enabled());
    ReportCastleDamaged(engine(), 0);
    EXPECT_TRUE(frame.Enabled());
    eng.Step(2, 0.05f);
    ReportCastleDamaged(engine(), 0);   // 0.1 s later
    ReportCastleDamaged(engine(), 0);
    // Both hits set the same flag, so they ask for one more flash together and don't queue up. The
    // running flash isn't cut short.
    EXPECT_TRUE(hud->flights->scheduleTweenRestart);
    eng.Step(3, 0.05f);   // 0.25 s: half way back
    EXPECT_GT(frame.color.a, 0.0f);
    eng.Step(4, 0.05f);   // 0.45 s: the first flash ended and one more started
    // The flag is cleared as the next flash starts; left set, it would restart the flash without
    // end.
    EXPECT_FALSE(hud->flights->scheduleTweenRestart);
    EXPECT_TRUE(frame.Enabled());
    EXPECT_TRUE(hud->flights->castleDamageTween.IsActive());
    eng.Step(5, 0.05f);   // 0.7 s: at its peak
    // The tolerance is wide because steps of 0.05 s needn't land exactly on the peak.
    EXPECT_NEAR(frame.color.a, hud->flights->castleDamageTweenAlpha, 0.15f);
    eng.Step(6, 0.05f);   // 1.0 s: over, no third
    EXPECT_FLOAT_EQ(frame.color.a, 0.0f);
    EXPECT_FALSE(frame.Enabled());
    EXPECT_FALSE(hud->flights->castleDamageTween.IsActive());
}

// ----- the zone highlight and its preview -----

TEST_F(ManaZoneTest, TheZoneLiesOnTheSpawnLineWithTheOwnAndEnemyPartsAndIsMirroredForPlayerOne) {
    ASSERT_TRUE(Start());
    StageWith(0, SDD::CardBounds::GroundLimited);
    ASSERT_TRUE(hud->placement->playableZone);
    struct Case {
        int32_t player;
        float z, own, enemy;
        bool turned;
    };
    // The field is 130 units long, from -65 to 65. With player 0's line at -45 the own part is 65
    // - 45 = 20 and the enemy part 65 + 45 = 110; player 1's line at 45 gives the same lengths,
    // mirrored.
    for (const Case c : {Case{0, -45.0f, 20.0f, 110.0f, false}, Case{1, 45.0f, 20.0f, 110.0f, true}}) {
        SCOPED_TRACE(c.player);
        // The display is told that it belongs to the other player, so one battle can check both
        // sides. It is set back to 0 after the loop.
        hud->playerId = c.player;
        // Marks the zone as changed so the update lays it out again for this player. The update
        // uses the flag up, as the check after it shows.
        context()->playZones.capturePointChanged[static_cast<size_t>(c.player)] = true;
        ASSERT_EQ(context()->GetFieldSpawnMaxY(c.player), static_cast<int64_t>(c.z * 1000));
        hud->placement->UpdatePlayableZone(true, false);
        EXPECT_FALSE(context()->playZones.capturePointChanged[static_cast<size_t>(c.player)]);
        const Platform::Transform& zone = hud->placement->playableZoneObject->transform();
        EXPECT_FLOAT_EQ(zone.Position().z, c.z);
        EXPECT_FLOAT_EQ(zone.Position().y, 0.5f);
        const glm::vec3 forward = zone.Rotation() * glm::vec3(0, 0, 1);
        // A half turn about the vertical axis points the zone's forward direction at -z for player
        // 1, so the same parts serve both sides.
        EXPECT_NEAR(forward.z, c.turned ? -1.0f : 1.0f, 1e-5);
        const CardPlayableZone& parts = *hud->placement->playableZone;
        EXPECT_FLOAT_EQ(parts.blueSide->length(), c.own);
        EXPECT_FLOAT_EQ(parts.redSide->length(), c.enemy);
        EXPECT_FLOAT_EQ(parts.wholeMap->length(), 130.0f);
        // The own band reaches back from the line to the own end of the field.
        const glm::vec3 ownEnd = parts.blueSide->transform().LocalToWorld() * glm::vec4(0, 0, -0.5f, 1);
        // The band's back end is at -45 - 20 = -65 for player 0 and at 45 + 20 = 65 for player 1.
        // The sign is checked separately, as a band laid the wrong way round would otherwise be
        // easy to miss.
        EXPECT_NEAR(std::abs(ownEnd.z), 65.0f, 1e-3);
        EXPECT_LT(ownEnd.z * (c.player == 0 ? 1.0f : -1.0f), 0.0f);
    }
    hud->playerId = 0;
}

TEST_F(ManaZoneTest, AZoneCardShowsTheBandsAndAWholeFieldCardThePlateInItsAffordability) {
    ASSERT_TRUE(Start());
    // No mana at all, so the whole-field plate staged further down begins in its unplayable
    // colour.
    SetMana(0);
    StageWith(0, SDD::CardBounds::GroundLimited);
    ASSERT_TRUE(hud->placement->playableZoneObject->ActiveSelf());
    CardPlayableZone& zone = *hud->placement->playableZone;
    EXPECT_TRUE(zone.blueSide->object().ActiveSelf());
    EXPECT_TRUE(zone.redSide->object().ActiveSelf());
    EXPECT_FALSE(zone.wholeMap->object().ActiveSelf());
    hud->hand->CancelActivationUI();
    EXPECT_FALSE(hud->placement->playableZoneObject->ActiveSelf());

    StageWith(1, SDD::CardBounds::Everywhere);
    EXPECT_TRUE(zone.wholeMap->object().ActiveSelf());
    EXPECT_FALSE(zone.blueSide->object().ActiveSelf());
    EXPECT_EQ(zone.wholeMapFill->material()->color(), zone.wholeMapUnlayableColor);
    SetMana(10000);
    // The card stays staged while the mana rises, so the colour has to change through the mana
    // update and not through staging it again.
    hud->mana->UpdateCardManaUI();
    EXPECT_EQ(zone.wholeMapFill->material()->color(), zone.wholeMapPlayableColor);
    EXPECT_EQ(zone.wholeMapBorder->material()->color(), zone.wholeMapPlayableBorderColor);
}

TEST_F(ManaZoneTest, TowerAndCastleHighlightsOnlyForTheOwnersLiveBuildings) {
    ASSERT_TRUE(Start());
    StageWith(0, SDD::CardBounds::Bunker);
    CardPlayableZone& zone = *hud->placement->playableZone;
    ASSERT_EQ(zone.bunkerHighlights.size(), 4u);
    // An entry counts as shown only if it exists and its parents are active too, so a highlight
    // inside a hidden zone reads false.
    const auto shown = [](const std::vector<Platform::Ref<CapturePointHighlight>>& list) {
        std::vector<bool> out;
        for (const auto& h : list) out.push_back(h && h->object().ActiveInHierarchy());
        return out;
    };
    // The list holds player 0's two towers first and the opponent's two after them, so the pattern
    // shows that the enemy towers stay dark.
    EXPECT_EQ(shown(zone.bunkerHighlights), (std::vector<bool>{true, true, false, false}));
    EXPECT_FALSE(zone.blueSide->object().ActiveSelf());
    Unit& fore = *context()->battlefield.foreTowerUnits[0];
    // Simulation positions are flat and in thousandths of a unit: their Y becomes the world's z
    // after division by 1000.
    EXPECT_NEAR(zone.bunkerHighlights[0]->transform().Position().z, static_cast<float>(fore.Position.Y) / 1000, 1e-3);
    EXPECT_FLOAT_EQ(zone.bunkerHighlights[0]->transform().Position().y, 0.5f);
    // The colour by affordability: index 1 when the card is affordable.
    SetMana(0);
    zone.HighlightBunkers(0, *context(), false);
    EXPECT_EQ(zone.bunkerHighlights[0]->colorIndex, 0);
    zone.HighlightBunkers(0, *context(), true);
    EXPECT_EQ(zone.bunkerHighlights[0]->colorIndex, 1);
    fore.Alive = false;
    zone.HighlightBunkers(0, *context(), true);
    EXPECT_EQ(shown(zone.bunkerHighlights), (std::vector<bool>{false, true, false, false}));
    fore.Alive = true;

    // With no capture point held, the farthest-point card marks the own castle at its side's
    // enhancement spot; a destroyed castle gets nothing.
    ASSERT_EQ(context()->GetFarthestCapturePoint(0), nullptr);
    // The affordability is passed in by hand, so the result doesn't hang on the mana set earlier.
    zone.HighlightFarthestOwnedCapturePoint(0, *context(), true);
    EXPECT_EQ(shown(zone.baseHighlights), (std::vector<bool>{true, false}));
    const glm::vec3 at = zone.baseHighlights[0]->transform().Position();
    EXPECT_FLOAT_EQ(at.x, GameConstants::redCastleEnhancementPosition.X / 1000.0f);
    EXPECT_FLOAT_EQ(at.z, GameConstants::redCastleEnhancementPosition.Y / 1000.0f);
    // Marking the castle must also switch off the tower rings that the previous call lit, or two
    // kinds of target would show at once.
    EXPECT_EQ(shown(zone.bunkerHighlights), (std::vector<bool>{false, false, false, false}));
    Unit& castle = *context()->battlefield.castleUnits[0];
    castle.Alive = false;
    zone.HighlightFarthestOwnedCapturePoint(0, *context(), true);
    EXPECT_EQ(shown(zone.baseHighlights), (std::vector<bool>{false, false}));
    castle.Alive = true;
    // The lists are built once.
    const size_t made = CountUnder<CapturePointHighlight>(*hud->placement->playableZoneObject);
    zone.HighlightBunkers(0, *context(), true);
    zone.HighlightOwnedCapturePoints(0, *context(), true);
    // Hidden rings are counted too, so a second set made and left inactive would be noticed.
    EXPECT_EQ(CountUnder<CapturePointHighlight>(*hud->placement->playableZoneObject), made);
    // The next battle's set-up drops the lists (they point at this battle's units) and their rings.
    hud->InitializeGameUI(hud->commandForwarder, cameras[0].get(), context());
    EXPECT_TRUE(zone.bunkers.empty());
    EXPECT_TRUE(zone.capturePointHighlights.empty());
    // The lists are empty right after the set-up. The step lets the engine finish removing the old
    // ring objects before they are counted.
    eng.Step(1);
    EXPECT_EQ(CountUnder<CapturePointHighlight>(*hud->placement->playableZoneObject), 0u);
    zone.HighlightBunkers(0, *context(), true);
    EXPECT_EQ(zone.bunkerHighlights.size(), 4u);
}

TEST_F(ManaZoneTest, ThePreviewFollowsAChangingZoneAndFadesOutAfterTheDelay) {
    ASSERT_TRUE(Start());
    eng.Step(1);
    ASSERT_TRUE(hud->placement->playableZonePreview);
    CardPlayableZonePreview& preview = *hud->placement->playableZonePreview;
    // The ruleset gives the delay in milliseconds. The preview waits for that long and then fades
    // for half as long: 1000 gives 1 s and 0.5 s.
    const float delay = static_cast<float>(context()->ruleset->MatchRuleset->PlayZoneChangeDelay) / 1000.0f;
    EXPECT_FLOAT_EQ(preview.fadeOutDelayDuration, delay);
    EXPECT_FLOAT_EQ(preview.fadeDuration, delay / 2);
    EXPECT_FALSE(preview.IsVisible());
    // The own zone's target moves toward the enemy: the preview shows, its arrows turned back.
    context()->playZones.targetPlayZones[0] = -30000;
    eng.Step(1);
    // The target of -30000 lies 15 units ahead of the line at -45, and one frame is enough for the
    // display to notice the difference.
    EXPECT_TRUE(preview.IsVisible());
    EXPECT_TRUE(preview.fadingIn);
    const glm::vec3 up = preview.arrowGroups[0]->transform().localRotation() * glm::vec3(0, 1, 0);
    EXPECT_NEAR(up.y, -1.0f, 1e-5);
    // A staged card's zone hides it at once.
    StageWith(0, SDD::CardBounds::GroundLimited);
    eng.Step(1);
    EXPECT_FALSE(preview.IsVisible());
    // The staged card's zone and the preview would overlap, so the preview drops to 0 in one frame
    // and skips its delay and fade.
    EXPECT_FLOAT_EQ(preview.alpha(), 0.0f);
    hud->hand->CancelActivationUI();
    eng.Step(1);
    // The target still differs from the present line, so the preview comes back by itself once no
    // card is staged.
    EXPECT_TRUE(preview.IsVisible());
}

TEST_F(ManaZoneTest, APreviewWaitsItsDelayThenFadesAndKeepsItsArrowsWhenTheDirectionIsUnclear) {
    ASSERT_TRUE(Start());
    // A preview of the test's own, apart from the display's, so the display's calls of each frame
    // don't disturb the timing.
    Platform::GameObject& object = engine().Instantiate(CardPlayableZonePreviewTemplate());
    CardPlayableZonePreview& preview = *object.Find<CardPlayableZonePreview>();
    preview.Initialize(1000);
    EXPECT_FLOAT_EQ(preview.fadeOutDelayDuration, 1.0f);
    EXPECT_FLOAT_EQ(preview.fadeDuration, 0.5f);
    preview.Show(false, true);
    eng.Step(6, 0.1f);   // 0.6 s: faded in
    EXPECT_FALSE(preview.fadingIn);
    EXPECT_FLOAT_EQ(preview.alpha(), 1.0f);
    const glm::quat before = preview.arrowGroups[0]->transform().localRotation();
    preview.Show(true, true);
    // Two equal flags name no direction, so the arrows have to keep the turn they got from the
    // earlier call with differing flags.
    preview.Show(false, false);
    EXPECT_EQ(preview.arrowGroups[0]->transform().localRotation(), before);
    preview.Hide(false);
    preview.Hide(false);   // the hub's hide of every frame starts no second fade-out
    eng.Step(9, 0.1f);   // 0.9 s: still waiting
    EXPECT_FLOAT_EQ(preview.alpha(), 1.0f);
    // At 1.3 s the 1 s wait is over and 0.3 s of the 0.5 s fade have passed, so the alpha lies
    // strictly between 0 and 1.
    eng.Step(4, 0.1f);   // 1.3 s: fading
    EXPECT_LT(preview.alpha(), 1.0f);
    EXPECT_GT(preview.alpha(), 0.0f);
    // Shown again during the fade: the fade-out stops, the preview stays visible.
    preview.Show(true, false);
    EXPECT_FALSE(preview.fadingOut);
    // The stopped fade had 0.2 s left. A full second later the preview must still be visible,
    // which shows that the fade didn't run on in the background.
    eng.Step(10, 0.1f);
    EXPECT_TRUE(preview.IsVisible());
    preview.Hide(false);
    eng.Step(17, 0.1f);   // 1 s + 0.5 s and a frame
    EXPECT_FALSE(preview.IsVisible());
    EXPECT_FLOAT_EQ(preview.alpha(), 0.0f);
    // The extended-zone marker stays within 65 units of the centre in depth.
    preview.extendedZoneOffset = 80.0f;
    // An offset of 80 would carry the marker past the end of the field at 65, so the position has
    // to be limited.
    preview.UpdatePlayableZonePreview(0);
    EXPECT_LE(std::abs(preview.extendedZone->transform().Position().z), 65.0f);
    engine().Destroy(object);
}

// ----- the reticles -----

TEST_F(ManaZoneTest, TheDragReticleSwapsColourWhenItsReadinessFlipsAndFollowsThePointer) {
    ASSERT_TRUE(Start());
    CardUI& card = StageWith(0, SDD::CardBounds::GroundLimited);
    const int32_t cost = card.GetManaCost();
    const PlacementLook look;
    SetMana(cost * 1000);   // not above the cost: not ready
    const glm::vec3 spot{3.0f, 0.0f, -55.0f};
    hud->placement->ShowDragSpellReticle(ScreenOf(spot), card.cardId, card.cardRule);
    ASSERT_TRUE(hud->placement->dragReticle);
    // Holds on to the first reticle, so the test can tell later whether it was moved or replaced,
    // and whether the replaced one was destroyed.
    Platform::Ref<CardDragReticle> red = hud->placement->dragReticle;
    EXPECT_EQ(ColorOf(*red->mainReticle), look.notReadyReticle);
    // The spot goes from the world to the screen and back to the ground, so a small rounding error
    // is allowed.
    EXPECT_NEAR(red->transform().Position().x, spot.x, 0.05f);
    EXPECT_NEAR(red->transform().Position().z, spot.z, 0.05f);
    EXPECT_FLOAT_EQ(red->transform().Position().y, 0.5f);
    // Player 0's reticle is turned about the vertical axis.
    EXPECT_NEAR((red->transform().Rotation() * glm::vec3(0, 0, 1)).z, -1.0f, 1e-5);
    const float radius = hud->placement->ReticleRadius(card.cardId, card.cardRule);
    EXPECT_FLOAT_EQ(red->transform().localScale().x, radius);

    hud->placement->ShowDragSpellReticle(ScreenOf(spot + glm::vec3(1, 0, 0)), card.cardId, card.cardRule);
    EXPECT_EQ(hud->placement->dragReticle.get(), red.get());   // unchanged readiness: the same one, moved
    EXPECT_NEAR(red->transform().Position().x, spot.x + 1.0f, 0.05f);
    // One thousandth above the cost flips the readiness. The colour is changed by making a new
    // reticle, so code that keeps a pointer to the old one across a call can't rely on it.
    SetMana(cost * 1000 + 1);
    hud->placement->ShowDragSpellReticle(ScreenOf(spot), card.cardId, card.cardRule);
    ASSERT_TRUE(hud->placement->dragReticle);
    EXPECT_NE(hud->placement->dragReticle.get(), red.get());
    EXPECT_EQ(ColorOf(*hud->placement->dragReticle->mainReticle), look.readyReticle);
    eng.Step(1);
    EXPECT_FALSE(red);
    hud->placement->EndDragSpellReticle();
    EXPECT_FALSE(hud->placement->dragReticle);
}

TEST_F(ManaZoneTest, AZoneCardDraggedPastTheLineWarnsAndAFarthestPointCardPointsButNeverWarns) {
    ASSERT_TRUE(Start());
    SetMana(10000);
    CardUI& card = StageWith(0, SDD::CardBounds::GroundLimited);
    // This spot lies 15 units beyond the own line at -45. The warning takes the place of the ring;
    // at -55, behind the line, the two swap back.
    hud->placement->ShowDragSpellReticle(ScreenOf({0.0f, 0.0f, -30.0f}), card.cardId, card.cardRule);
    ASSERT_TRUE(hud->placement->dragReticle);
    EXPECT_TRUE(hud->placement->dragReticle->warning);
    EXPECT_FALSE(hud->placement->dragReticle->mainReticle->ActiveSelf());
    hud->placement->ShowDragSpellReticle(ScreenOf({0.0f, 0.0f, -55.0f}), card.cardId, card.cardRule);
    EXPECT_FALSE(hud->placement->dragReticle->warning);
    EXPECT_TRUE(hud->placement->dragReticle->mainReticle->ActiveSelf());
    hud->hand->CancelActivationUI();
    hud->placement->EndDragSpellReticle();

    CardUI& far = StageWith(1, SDD::CardBounds::FarthestCapturePoint);
    const glm::vec3 spot{0.0f, 0.0f, -20.0f};
    hud->placement->ShowDragSpellReticle(ScreenOf(spot), far.cardId, far.cardRule);
    ASSERT_TRUE(hud->placement->dragReticle);
    // The spot is beyond the line as well, but this kind of card isn't bound to the place where it
    // is dropped, so it gets an arrow and no warning.
    EXPECT_FALSE(hud->placement->dragReticle->warning);
    ASSERT_TRUE(hud->placement->dragReticle->arrow->ActiveSelf());
    // No point held: the arrow points at the own castle's enhancement spot.
    const Platform::Transform& arrow = hud->placement->dragReticle->arrow->transform();
    const glm::vec3 towards = glm::normalize(
        glm::vec3(GameConstants::redCastleEnhancementPosition.X / 1000.0f, 0.0f,
                  GameConstants::redCastleEnhancementPosition.Y / 1000.0f) -
        glm::vec3(arrow.Position().x, 0.0f, arrow.Position().z));
    const glm::vec3 facing = arrow.Rotation() * glm::vec3(0, 0, 1);
    // Height is left out of both directions, so just the heading counts. A dot product above 0.999
    // allows an error of about 2.5 degrees.
    EXPECT_GT(glm::dot(glm::normalize(glm::vec3(facing.x, 0, facing.z)), towards), 0.999f);
}

TEST_F(ManaZoneTest, ABunkerCardNearAnOwnTowerDropsItsWarningAndReplaysTheRingsParticles) {
    ASSERT_TRUE(Start());
    SetMana(10000);
    CardUI& card = StageWith(0, SDD::CardBounds::Bunker);
    hud->placement->ShowDragSpellReticle(ScreenOf({0.0f, 0.0f, -20.0f}), card.cardId, card.cardRule);
    ASSERT_TRUE(hud->placement->dragReticle);
    ASSERT_TRUE(hud->placement->dragReticle->warning);
    // A bunker miss shows the warning without arrows.
    for (const auto& arrow : hud->placement->dragReticle->warning->arrows) EXPECT_FALSE(arrow->Enabled());
    const Unit& tower = *context()->battlefield.foreTowerUnits[0];
    // The fixed-point position of the tower is turned into world units before it is projected to
    // the screen.
    hud->placement->ShowDragSpellReticle(ScreenOf(Vector2FixedEngineExtensions::ToVector3(tower.Position)), card.cardId,
                              card.cardRule);
    EXPECT_FALSE(hud->placement->dragReticle->warning);
    EXPECT_TRUE(hud->placement->dragReticle->mainReticle->ActiveSelf());
    // The ring was switched off while the warning showed, so its particles must be running again
    // once it returns.
    EXPECT_TRUE(hud->placement->dragReticle->mainReticleParticles->IsPlaying());
}

TEST_F(ManaZoneTest, TheLandingReticleTakesTheSidesColourAndGoesAfterASecond) {
    ASSERT_TRUE(Start());
    CardUI& card = *hud->hand->cardDisplays[0];
    const PlacementLook look;
    hud->placement->ShowSpellReticle({2.0f, 0.0f, -50.0f}, card.cardId, card.cardRule);
    ASSERT_TRUE(hud->placement->go);
    Platform::Ref<Platform::GameObject> first = hud->placement->go;
    // The trainer gives the local player 0 the blue material (index 1).
    ASSERT_NE(trainer->teamMaterialIndex[0], 0);
    EXPECT_EQ(ColorOf(*first), look.readyReticle);
    EXPECT_FLOAT_EQ(first->transform().Position().y, 0.5f);
    hud->placement->ShowSpellReticle({2.0f, 0.0f, -40.0f}, card.cardId, card.cardRule);
    eng.Step(1);
    // A new landing reticle replaces the one before it even if its second isn't over, so two quick
    // casts don't leave two rings.
    EXPECT_FALSE(first);   // the previous one goes
    // The colour follows the side's material index and not the mana: index 0 gives the colour that
    // the drag reticle uses for not ready.
    trainer->teamMaterialIndex[0] = 0;
    hud->placement->ShowSpellReticle({2.0f, 0.0f, -40.0f}, card.cardId, card.cardRule);
    EXPECT_EQ(ColorOf(*hud->placement->go), look.notReadyReticle);
    // 25 steps of 0.05 s make 1.25 s, past the reticle's one second.
    eng.Step(25, 0.05f);
    EXPECT_FALSE(hud->placement->go);
}

TEST_F(ManaZoneTest, TheReticleRadiusComesFromTheCardsStatsAtItsDeckLevel) {
    ASSERT_TRUE(Start());
    const auto& spells = *context()->playerProfiles[0]->ActiveDeck->SpellCards;
    ASSERT_FALSE(spells.empty());
    const int32_t cardId = spells[0].CardId;
    const int32_t level = spells[0].Level;
    // A copy of the rule, so the stats changed below don't reach the battle's ruleset.
    SDD::CardRule rule = *context()->ruleset->GetCardRule(cardId);
    // Builds a stat list whose value sits at index `level`, with zeros before it. For level 3 and
    // 3500 it is {0, 0, 0, 3500}, so reading the wrong level would find 0 and not the expected
    // radius.
    const auto at = [&](int32_t value) {
        std::vector<int32_t> values(static_cast<size_t>(level) + 1, 0);
        values.back() = value;
        return values;
    };
    struct Case {
        const char* name;
        bool radius, width;
        float expected;
    };
    const Case cases[] = {
        {"rectWidth only", false, true, 4.0f},   // 8000 → half of 8
        {"both", true, true, 3.5f},              // spellRadius wins
        {"spellRadius only", true, false, 3.5f},
        {"neither", false, false, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case with an empty stat table, so the entries of the case before it don't
        // carry over.
        rule.Stats.emplace();
        if (c.radius) rule.Stats->Add("spellRadius", at(3500));
        if (c.width) rule.Stats->Add("rectWidth", at(8000));
        // The stats are in thousandths: 3500 gives a radius of 3.5, while a width of 8000 is 8
        // units across and so a radius of 4. With neither stat the default of 2 holds.
        EXPECT_FLOAT_EQ(hud->placement->ReticleRadius(cardId, &rule), c.expected);
    }
    // A level beyond the stat's list keeps the default.
    rule.Stats.emplace();
    // An empty list has no entry for any level, so this also covers a card whose level lies beyond
    // the values given.
    rule.Stats->Add("spellRadius", std::vector<int32_t>{});
    EXPECT_FLOAT_EQ(hud->placement->ReticleRadius(cardId, &rule), 2.0f);

    // Without the stats, the battle's spell visual of the card gives the radius in milli-units.
    struct Visuals final : SpellVisualizerFactory {
        explicit Visuals(Platform::Engine& engine) : visual(engine, "Reticle") { visual.reticleRadius = 2750; }
        Platform::GameObject* CreateDummyVisualizer(int32_t) override { return nullptr; }
        // Answers for the wanted card alone. The null for another id leads to the default radius,
        // which the check with `cardId + 1` relies on.
        ISpellVisualizer* GetSpellVisualizer(int32_t id) override { return id == wanted ? &visual : nullptr; }
        RecordingVisualizer visual;
        int32_t wanted = 0;
    } visuals(engine());
    visuals.wanted = cardId;
    // The battle's own factory is kept and put back at the end, because `visuals` is a local
    // object and the context would otherwise hold a pointer to it after the test has returned.
    ISpellVisualizerFactory* before = context()->services.spellVisualizerFactory;
    context()->services.spellVisualizerFactory = &visuals;
    rule.Stats.reset();
    EXPECT_FLOAT_EQ(hud->placement->ReticleRadius(cardId, &rule), 2.75f);
    EXPECT_FLOAT_EQ(hud->placement->ReticleRadius(cardId + 1, &rule), 2.0f);
    context()->services.spellVisualizerFactory = before;
}

TEST_F(ManaZoneTest, TheCancelMarkerSitsUnderThePointer) {
    ASSERT_TRUE(Start());
    Platform::InputEvent move;
    move.kind = Platform::InputEvent::Kind::MouseMove;
    move.position = {300.0f, 250.0f};
    // The event is queued, and the step after it lets the interface take up the new pointer
    // position. ShowCancelDrag gets no position, so it must find the pointer already moved.
    Platform::UiSystem::Of(engine()).input().Post(move);
    eng.Step(1);
    hud->placement->ShowCancelDrag();
    ASSERT_TRUE(hud->placement->cancelDragSprite->ActiveSelf());
    const glm::vec3 at = hud->placement->cancelDragSprite->transform().Position();
    EXPECT_NEAR(at.x, 300.0f, 1.0f);
    EXPECT_NEAR(at.y, 250.0f, 1.0f);
    hud->placement->HideCancelDrag();
    EXPECT_FALSE(hud->placement->cancelDragSprite->ActiveSelf());
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
