// The rune button and the kingdom benefit panel on their own templates, headless on the manual
// clock: the marks, the cost and the colours a rune is shown with, the fold-out panel's states,
// the mana radial, the entrance, the countdown, the activation flight and the exits.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "battle/simulation/tests/support/battle_setup_support.h"
#include "coordinators/game/tests/support/local_battle_fixture.h"
#include "platform/backends/headless/headless_engine.h"
#include "platform/text/localization.h"
#include "platform/ui/ui_system.h"
#include "presentation/headless/battle_presentation.h"
#include "presentation/headless/call_log.h"
#include "presentation/headless/tutorial.h"
#include "ui/battle/kingdom_benefit_ui.h"
#include "ui/battle/rune_activation_ui.h"
#include "ui/battle/rune_templates.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

namespace SDD = SharedDataDefinitions;
using Platform::GameObject;

// The fixture tests single panels without a battle: it boots an empty scene on a 1080 by 1920
// screen and supplies just what the panels look up, namely the ruleset, the sprites, the audio
// log, the season's rune list and some texts. MakeRune and MakeKingdom put a panel on a fresh
// canvas, Init binds a rune to it, and Seconds moves the manual clock. Tests then call the panel's
// methods directly and compare its widgets at chosen moments of the animation. What a test changes
// in rules or host.meta has to be in place before the panel is initialized.
class RunePanelTest : public ::testing::Test {
protected:
    RunePanelTest() {
        // Booting needs a registered scene; this one builds nothing, so the tests add their own
        // objects.
        eng.scenes().Register(0, "Battle", [](Platform::Scene&) {});
        eng.Boot(0);
        Platform::UiSystem::Of(engine()).SetScreen({1080, 1920});
        rules = BundledRuleset();
        // Built before any panel, because Initialize reads the icons and rank colours from it.
        BuildSpriteManager(engine().CreateObject("SpriteManager"));
        // This audio manager writes its calls to the call log, where the tests look for the
        // sounds.
        engine().CreateObject("AudioManager").Add<HeadlessAudioManager>();
        // The season lists rune 7 at rank two.
        host.meta.emplace();
        host.meta->SeasonRule.emplace();
        host.meta->SeasonRule->RuneInfo = std::vector<SDD::SeasonRuneInfo>{{.RuneId = 7, .Rank = SDD::RuneRank::RankTwo, .Cost = {}}};
        // The slot keeps a plain pointer to a member of the fixture, so the destructor clears it
        // before the host is destroyed.
        LocalBattleHost(engine()) = &host;
        auto& table = Platform::Localization::Of(engine());
        // Only the keys set here have a text. A name without one appears as its key, as the test
        // for records outside the lists expects.
        table.Set("en", "RuneName_7", "Seven");
        // The two placeholders show whether the rune's stats were filled in.
        table.Set("en", "RuneDescription_7", "Seven: {0} and {1}");
        table.Set("en", "France_Description", "Cheaper towers");
        table.Set("en", "Egypt_Description", "Faster mana");
    }
    ~RunePanelTest() override { LocalBattleHost(engine()) = nullptr; }

    Platform::Engine& engine() { return eng.engine(); }
    // A button on a canvas of its own, its flight target up and to the right.
    RuneActivationUI& MakeRune(bool opponents, RuneButtonLook look = {}) {
        GameObject& canvas = engine().Instantiate([&](GameObject& root) {
            Platform::RectOf(root).Stretch();
            root.Add<Platform::Canvas>();
            GameObject& target = root.AddChild("Target");
            Platform::RectTransform& targetRect = Platform::RectOf(target);
            // Anchored to the middle with no offset, the target sits at the canvas centre, while
            // the button hangs from the bottom left corner. The distance between them is therefore
            // known exactly.
            targetRect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
            targetRect.SetAnchoredPosition({0, 0});
            GameObject& button = root.AddChild("Rune");
            Platform::RectTransform& rect = Platform::RectOf(button);
            rect.SetAnchors({0, 0}, {0, 0});
            rect.SetAnchoredPosition({200, 400});
            Toolkit::BuildOn(button, RuneButton("", look, opponents, false));
            // The flight reads its destination from this reference, so it is set before the button
            // is handed to the test.
            button.Find<RuneActivationUI>()->activationMoveTarget = targetRect;
        });
        // The engine owns the canvas, so the reference stays good after this returns. Each call
        // makes a separate canvas, which lets a test hold a local and an opponent's button
        // together.
        return *canvas.FindInChildren<RuneActivationUI>();
    }
    KingdomBenefitUI& MakeKingdom() {
        GameObject& canvas = engine().Instantiate([&](GameObject& root) {
            Platform::RectOf(root).Stretch();
            root.Add<Platform::Canvas>();
            Toolkit::Build(root, KingdomBenefit("Kingdom", {}, false));
        });
        return *canvas.FindInChildren<KingdomBenefitUI>();
    }
    // Passes the button's current isOpponentsUI back to it. Tests that need an opponent's button
    // call Initialize themselves with true.
    void Init(RuneActivationUI& rune, int32_t runeId = 7, int32_t level = 0) {
        rune.Initialize(nullptr, runeId, *rules, rune.isOpponentsUI, 1, level);
    }
    // Counts the log lines that contain the text, whatever their severity. The log keeps earlier
    // lines, so callers compare the count before and after a call.
    size_t Warnings(std::string_view part) {
        size_t n = 0;
        for (const auto& line : eng.logs().Lines()) n += line.text.find(part) != std::string::npos;
        return n;
    }
    // Rounds up to whole steps, so at least the asked time passes: 0.12 seconds become 3 steps, or
    // 0.15. The 0.05 has to match the frameSeconds given to eng. The return value is the time
    // asked for, not the time that passed.
    float Seconds(float s) {
        eng.Step(static_cast<int>(std::ceil(s / 0.05f)));
        return s;
    }
    // The rotation about the z axis, the one a mark on a flat canvas is turned by.
    static float Degrees(const GameObject& o) { return glm::degrees(glm::roll(o.transform().localRotation())); }

    // Declared first because host is built from its engine; members are destroyed in reverse
    // order, so the engine also outlives the host.
    Platform::HeadlessEngine eng{{.frameSeconds = 0.05f}};
    std::shared_ptr<SDD::BattleRuleset> rules;
    TestBattleHost host{eng.engine()};
};

// ----- what a rune is shown with -----

TEST_F(RunePanelTest, TheLevelMarksFanAboutUprightAndTheReachedLevelsAreFilled) {
    struct Case {
        int32_t levels, runeLevel;
        std::vector<float> angles;   // of the shown marks, in order
        std::vector<bool> centres;   // of the shown marks
    };
    // Marks stand 20 degrees apart and the first is at -(levels - 1) * 10: five levels start at
    // -40, three at -20. Eight levels start at -70, but with five marks the row stops at 10.
    // Levels count from 0, so runeLevel 1 fills two centres and 4 fills five.
    const Case cases[] = {
        {5, 0, {-40, -20, 0, 20, 40}, {true, false, false, false, false}},
        {5, 4, {-40, -20, 0, 20, 40}, {true, true, true, true, true}},
        {1, 0, {0}, {true}},
        {3, 1, {-20, 0, 20}, {true, true, false}},
        {8, 2, {-70, -50, -30, -10, 10}, {true, true, true, false, false}},   // more levels than marks
    };
    // One button serves all the cases, so going from five marks to one and back to three also
    // shows that Initialize resets what the case before left.
    RuneActivationUI& rune = MakeRune(false);
    for (const Case& c : cases) {
        rules->MatchRuleset->RuneLevels = c.levels;
        Init(rune, 7, c.runeLevel);
        size_t shown = 0;
        for (size_t i = 0; i < rune.blips.size(); ++i) {
            // The test does not fix which of the marks are used, only the angles and centres of
            // the shown ones in order.
            if (!rune.blips[i]->ActiveSelf()) continue;
            // Stops the test before a surplus mark would index past the expected lists; the count
            // after the loop catches a missing one.
            ASSERT_LT(shown, c.angles.size()) << c.levels << " levels";
            EXPECT_NEAR(Degrees(*rune.blips[i]), c.angles[shown], 0.01f) << c.levels << " levels, mark " << i;
            EXPECT_EQ(rune.blipCenters[i]->ActiveInHierarchy(), c.centres[shown]) << c.levels << " levels, mark " << i;
            ++shown;
        }
        EXPECT_EQ(shown, c.angles.size()) << c.levels << " levels";
    }
}

TEST_F(RunePanelTest, TheCostHolderShowsOnlyACostAboveZeroWithItsDigitsGrouped) {
    RuneActivationUI& rune = MakeRune(false);
    // The holder is the text's parent. At cost 0 it is hidden, yet the text is still written, so
    // the text is checked in each case.
    GameObject& holder = *rune.manaCostText->object().parent();
    struct Case { int32_t cost; bool shown; const char* text; };
    for (const Case& c : {Case{0, false, "0"}, Case{3, true, "3"}, Case{12500, true, "12,500"}}) {
        rules->GetRuneRule(7)->ManaCost = c.cost;
        Init(rune);
        EXPECT_EQ(holder.ActiveSelf(), c.shown) << c.cost;
        EXPECT_EQ(rune.manaCostText->text(), c.text);
    }
}

TEST_F(RunePanelTest, TheLocalButtonTakesItsRanksColourAndTheOpponentsKeepsTheScenes) {
    RuneActivationUI& mine = MakeRune(false);
    RuneActivationUI& theirs = MakeRune(true);
    // Read before Initialize, which recolours the local button's background and would hide what
    // the scene had set.
    const Platform::Color sceneColour = theirs.iconBackground->color;
    mine.Initialize(nullptr, 7, *rules, false, 1, 0);
    theirs.Initialize(nullptr, 7, *rules, true, 1, 0);
    const SpriteManager& sprites = *SpriteManager::instance(engine());
    // The season lists rune 7 at RankTwo, which picks index 2 of the rank colours. The background,
    // the icon and the countdown bar all have to follow it.
    EXPECT_EQ(mine.rankColor, sprites.runeRankColors[2]);
    EXPECT_EQ(mine.iconBackground->color, sprites.runeRankColors[2]);
    EXPECT_EQ(mine.benefitIcon->color, sprites.runeRankColors[2]);
    EXPECT_EQ(mine.timeoutSliderFill->color, sprites.runeRankColors[2]);
    EXPECT_EQ(theirs.rankColor, sceneColour);
    EXPECT_EQ(theirs.benefitIcon->color, sceneColour);
    for (RuneActivationUI* rune : {&mine, &theirs}) {
        // Rune ids start at 1 and the icon list at 0, so rune 7 has the icon at index 6.
        EXPECT_EQ(rune->benefitIcon->sprite, sprites.runeIcons[6]);
        EXPECT_EQ(rune->runeName->text(), "Seven");
        // Rune 7's description filled with its stats at level 0.
        EXPECT_EQ(rune->benefitDescription->text().rfind("Seven: ", 0), 0u) << rune->benefitDescription->text();
        EXPECT_EQ(rune->benefitDescription->text().find('{'), std::string::npos);
    }
    // The mana display only on the local button.
    EXPECT_TRUE(mine.portraitCooldown->object().parent()->ActiveSelf());
    EXPECT_FALSE(theirs.portraitCooldown->object().parent()->ActiveSelf());
    // The opponent's button is built without a use button, so code that touches it has to check
    // the reference first.
    EXPECT_FALSE(theirs.useButton);
}

TEST_F(RunePanelTest, RecordsOutsideTheListsShowNoIconAndTheScenesColourWithAWarning) {
    struct Case { int32_t runeId; bool rule; bool icon; };
    RuneActivationUI& rune = MakeRune(false);
    const Platform::Color sceneColour = rune.iconBackground->color;
    // Rune 3 has a rule and an icon but no season entry; 0 and 99 have neither.
    for (const Case& c : {Case{3, true, true}, Case{0, false, false}, Case{99, false, false}}) {
        // The background is also where the fallback colour comes from, so each pass starts from
        // the scene's colour and not from what the pass before left.
        rune.iconBackground->color = sceneColour;
        const size_t before = Warnings("RuneActivationUI");
        Init(rune, c.runeId);
        EXPECT_EQ(rune.rankColor, sceneColour) << c.runeId;
        EXPECT_EQ(rune.benefitIcon->Enabled(), c.icon) << c.runeId;
        // Greater than, not an exact number, because an id absent from several lists may be
        // reported more than once.
        EXPECT_GT(Warnings("RuneActivationUI"), before) << c.runeId;
        EXPECT_EQ(rune.runeName->text(), "RuneName_" + std::to_string(c.runeId));
        if (!c.rule) {
            EXPECT_EQ(rune.benefitDescription->text(), "") << c.runeId;
        }
    }
    // A rank beyond the colour list keeps the scene's colour too.
    host.meta->SeasonRule->RuneInfo->front().Rank = static_cast<SDD::RuneRank>(40);
    Init(rune, 7);
    EXPECT_EQ(rune.rankColor, sceneColour);
}

// ----- the description panel -----

TEST_F(RunePanelTest, ThePanelOpensWaitsAndClosesByItselfWithTheUseButtonAndTheName) {
    RuneActivationUI& rune = MakeRune(false);
    Init(rune);
    // Taken after Init and before the first tap, to compare with the size once the panel has
    // folded back.
    const glm::vec2 closed = rune.descriptionContainer->sizeDelta();
    rune.ToggleDisplay();
    // The tap changes the state at once, with no step of the clock in between.
    EXPECT_EQ(rune.retractState(), AnimState::Entering);
    EXPECT_TRUE(rune.isOpen());
    // The opening, the wait before the fade and the fade run one after another; the extra 0.15
    // seconds is margin, small enough to stay well before the panel closes by itself.
    Seconds(rune.openTime + rune.fadeDelay + rune.fadeTime + 0.1f + 0.05f);
    EXPECT_EQ(rune.retractState(), AnimState::Delaying);
    EXPECT_FLOAT_EQ(rune.descriptionContainer->sizeDelta().x, 440.0f);
    EXPECT_FLOAT_EQ(rune.descriptionCanvG->alpha, 1.0f);
    EXPECT_TRUE(rune.useButton->ActiveSelf());
    EXPECT_TRUE(rune.useText->ActiveSelf());
    EXPECT_TRUE(rune.runeName->object().ActiveSelf());
    Seconds(rune.autoRetractDelay + 0.05f);
    // isOpen turns false, and the button and the name go, as soon as the closing starts. The state
    // reaches Begin only when the folding has ended, hence the further second below.
    EXPECT_FALSE(rune.isOpen());
    EXPECT_FALSE(rune.useButton->ActiveSelf());
    EXPECT_FALSE(rune.runeName->object().ActiveSelf());
    Seconds(1.0f);
    EXPECT_EQ(rune.retractState(), AnimState::Begin);
    EXPECT_EQ(rune.descriptionContainer->sizeDelta(), closed);
    EXPECT_FLOAT_EQ(rune.descriptionCanvG->alpha, 0.0f);
}

TEST_F(RunePanelTest, ATapWhileOpeningEndsAtBeginAndTheNextTapOpensAgain) {
    RuneActivationUI& rune = MakeRune(false);
    Init(rune);
    rune.ToggleDisplay();
    // One step puts the second tap in the middle of the opening.
    eng.Step(1);
    rune.ToggleDisplay();
    // A tap during the opening returns to Begin directly, without passing through Exiting.
    EXPECT_EQ(rune.retractState(), AnimState::Begin);
    EXPECT_FALSE(rune.isOpen());
    EXPECT_FALSE(rune.useButton->ActiveSelf());
    // Long enough for the interrupted opening to have finished: had its animation survived the
    // tap, the state would have moved on to Delaying.
    Seconds(1.0f);
    EXPECT_EQ(rune.retractState(), AnimState::Begin);
    rune.ToggleDisplay();
    EXPECT_EQ(rune.retractState(), AnimState::Entering);
    Seconds(0.5f);
    EXPECT_EQ(rune.retractState(), AnimState::Delaying);
}

TEST_F(RunePanelTest, AnActivatedButtonOpensWithoutItsUseButton) {
    RuneActivationUI& rune = MakeRune(false);
    Init(rune);
    // Setting the field directly skips the flight, so a missing use button can only be due to the
    // flag.
    rune.isActivated = true;
    rune.ToggleDisplay();
    Seconds(0.5f);
    EXPECT_EQ(rune.retractState(), AnimState::Delaying);
    EXPECT_FALSE(rune.useButton->ActiveSelf());
    EXPECT_TRUE(rune.runeName->object().ActiveSelf());
}

TEST_F(RunePanelTest, TheClosedSizeIsRecordedOnceAndRestoredOnEveryReset) {
    RuneActivationUI& rune = MakeRune(false);
    Init(rune);
    const glm::vec2 closed = rune.startingSizeDelta;
    EXPECT_EQ(closed, rune.descriptionContainer->sizeDelta());
    rune.ToggleDisplay();
    Seconds(0.5f);
    // The risk is that a second Initialize records the open size as the closed one; the panel
    // would then stay wide on every later reset.
    Init(rune);   // while open
    EXPECT_EQ(rune.startingSizeDelta, closed);
    EXPECT_EQ(rune.descriptionContainer->sizeDelta(), closed);
    EXPECT_EQ(rune.retractState(), AnimState::Begin);
    EXPECT_FALSE(rune.isOpen());
}

// ----- the mana radial -----

TEST_F(RunePanelTest, TheRadialPunchesOncePerBecomingAffordableAndGreysOnlyWhenItStopsBeing) {
    RuneActivationUI& rune = MakeRune(false);
    Init(rune);
    // The punch scales the whole mana display, which is the radial's parent, and not the radial
    // itself.
    Platform::Transform& mana = rune.portraitCooldown->object().parent()->transform();
    const std::string own = rune.portrait->material;
    // The fill is the part of the cost still missing, so 0 means affordable. The calls below run
    // through 0.5, 0, 0, 0.25 and 0: the glow comes at the first 0, the grey at 0.25, and the next
    // 0 brings the portrait's own material back.
    rune.SetPortraitCooldownRadial(0.5f);   // never affordable yet: nothing to grey
    EXPECT_EQ(rune.portrait->material, own);
    EXPECT_FLOAT_EQ(rune.portraitCooldown->fillAmount(), 0.5f);
    rune.SetPortraitCooldownRadial(0.0f);
    EXPECT_TRUE(rune.manaGlow->ActiveSelf());
    // The punch moves the scale only when the clock advances, so one step is needed before it can
    // be seen.
    eng.Step(1);
    const glm::vec3 punched = mana.localScale();
    EXPECT_NE(punched, glm::vec3(1.0f));
    rune.SetPortraitCooldownRadial(0.0f);   // no second punch: the first goes on
    // An exact comparison with no step in between: a restarted punch would have put the scale back
    // to its start.
    EXPECT_EQ(mana.localScale(), punched);
    Seconds(0.3f);
    EXPECT_NEAR(mana.localScale().x, 1.0f, 1e-4f);
    rune.SetPortraitCooldownRadial(0.25f);
    EXPECT_EQ(rune.portrait->material, rune.grayscaleMaterial);
    EXPECT_FALSE(rune.manaGlow->ActiveSelf());
    rune.SetPortraitCooldownRadial(0.0f);
    EXPECT_EQ(rune.portrait->material, own);
    EXPECT_TRUE(rune.manaGlow->ActiveSelf());
}

// ----- entrance, countdown, activation and exit -----

TEST_F(RunePanelTest, TheOpponentsEntranceLastsAQuarterSecondLonger) {
    RuneActivationUI& mine = MakeRune(false);
    RuneActivationUI& theirs = MakeRune(true);
    Init(mine);
    theirs.Initialize(nullptr, 7, *rules, true, 1, 0);
    mine.ShowRuneEntrance();
    theirs.ShowRuneEntrance();
    EXPECT_EQ(CallLog::Of(engine()).Count("AudioManager.PlayUISound(\"RuneAvailable\", 1)"), 2u);
    // Both values are set by the call itself, before any step, so the button does not flash at
    // full size for a frame.
    EXPECT_FLOAT_EQ(mine.contentGroup->alpha, 0.0f);
    EXPECT_FLOAT_EQ(mine.contentRoot->transform().localScale().x, mine.entranceStartScale);
    Seconds(mine.entranceDuration + 0.05f);
    EXPECT_FLOAT_EQ(mine.contentRoot->transform().localScale().x, 1.0f);
    // The scale comes down to 1 from above, so a value over 1 means the opponent's entrance is
    // still running when the local one is done.
    EXPECT_GT(theirs.contentRoot->transform().localScale().x, 1.0f);
    // The entrance effect in the rank's colour plays at the end.
    ASSERT_TRUE(mine.entranceEffectCopy());
    auto* burst = mine.entranceEffectCopy()->FindInChildren<Platform::ParticleSystem>();
    EXPECT_EQ(burst->startColor, mine.rankColor);
    EXPECT_TRUE(burst->IsPlaying());
    // With the 0.05 seconds of margin above this makes 0.35, more than the extra quarter second.
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(theirs.contentRoot->transform().localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(theirs.contentGroup->alpha, 1.0f);
}

TEST_F(RunePanelTest, TheCountdownFillsTheBarEmptiesItAndShowsTheArrowsOnlyWhenAsked) {
    for (const bool arrows : {true, false}) {
        RuneActivationUI& rune = MakeRune(false);
        Init(rune);
        rune.StartTimeoutFade(2.0f, arrows);
        // By now the group has faded in and the bar has begun to empty, so its fill lies strictly
        // between 0 and 1.
        Seconds(0.55f);
        EXPECT_FLOAT_EQ(rune.timeoutSliderGroup->alpha, 1.0f) << arrows;
        EXPECT_FLOAT_EQ(rune.timeoutArrows->alpha, arrows ? 1.0f : 0.0f);
        EXPECT_EQ(rune.timeoutEffect->IsPlaying(), arrows);
        EXPECT_LT(rune.timeoutSliderFill->fillAmount(), 1.0f);
        EXPECT_GT(rune.timeoutSliderFill->fillAmount(), 0.0f);
        EXPECT_LT(rune.benefitIcon->color.a, 1.0f);   // the pulse
        // 2.55 seconds after the start the two-second countdown has run out. The bar is empty
        // first, and the group fades out in the further 0.55 seconds.
        Seconds(2.0f);
        EXPECT_FLOAT_EQ(rune.timeoutSliderFill->fillAmount(), 0.0f);
        Seconds(0.55f);
        EXPECT_FLOAT_EQ(rune.timeoutSliderGroup->alpha, 0.0f);
        EXPECT_FLOAT_EQ(rune.timeoutArrows->alpha, 0.0f);
        // Checks only that no new particles come out; those already in the air may live a little
        // longer.
        EXPECT_FALSE(rune.timeoutEffect->IsEmitting());
    }
}

TEST_F(RunePanelTest, TheActivationFliesToItsTargetHitsAndComesBack) {
    RuneActivationUI& rune = MakeRune(false);
    Init(rune);
    // Puts the button in its settled state without playing the entrance, so that no other
    // animation moves contentRoot during the flight.
    rune.SetEntranceVisuals();
    // A running countdown gives SetActivated something to stop; the checks on the bar and the
    // icon's alpha below depend on it.
    rune.StartTimeoutFade(3.0f, true);
    eng.Step(2);
    rune.SetActivated(true);
    // Everything checked up to the flight has to hold directly after the call, without a step: the
    // mana display and the panel go, and the name appears.
    EXPECT_TRUE(rune.isActivated);
    EXPECT_FALSE(rune.portraitCooldown->object().parent()->ActiveSelf());
    EXPECT_FALSE(rune.descriptionContainer->object().ActiveSelf());
    EXPECT_TRUE(rune.runeName->object().ActiveSelf());
    EXPECT_FLOAT_EQ(rune.timeoutSliderGroup->alpha, 0.0f);
    EXPECT_FLOAT_EQ(rune.benefitIcon->color.a, 1.0f);   // the pulse ends with the countdown
    // Out: the canvas's centre in the button's parent's space.
    const glm::vec2 start = rune.rootStartPosition;
    Seconds(rune.activateMoveOutDuration + 0.05f);
    const glm::vec2 at = rune.contentRoot->anchoredPosition();
    // The target at the centre of a 1080 × 1920 canvas, the button's centre at (200, 400).
    EXPECT_NEAR(at.x, 540.0f - 200.0f, 1.0f);
    EXPECT_NEAR(at.y, 960.0f - 400.0f, 1.0f);
    // The hit comes after a pause at the target, so the shine is not expected on arrival.
    Seconds(rune.activatePauseDuration + 0.05f);
    // The hit.
    EXPECT_TRUE(rune.activatedShine->ActiveSelf());
    EXPECT_TRUE(rune.activatedBackgroundEffect->IsPlaying());
    ASSERT_TRUE(rune.activationEffect);
    EXPECT_EQ(rune.activationEffect->FindInChildren<Platform::ParticleSystem>()->startColor, rune.rankColor);
    EXPECT_TRUE(CallLog::Of(engine()).Contains("AudioManager.PlayUISound(\"RuneActivationHit\", 1)"));
    // The rest of the sequence is the punch, a second pause and the way back; the 0.6 seconds is
    // slack for what follows the landing.
    Seconds(rune.activatePunchDuration + rune.activatePauseDuration + rune.activateMoveInDuration + 0.6f);
    // Back home: the name gone, the panel back, the effect copy destroyed; the shine stays.
    EXPECT_NEAR(rune.contentRoot->anchoredPosition().x, start.x, 1e-3f);
    EXPECT_NEAR(rune.contentRoot->anchoredPosition().y, start.y, 1e-3f);
    EXPECT_NEAR(rune.contentRoot->transform().localScale().x, 1.0f, 1e-4f);
    EXPECT_FALSE(rune.runeName->object().ActiveSelf());
    EXPECT_TRUE(rune.descriptionContainer->object().ActiveSelf());
    // The reference turns empty once the engine has destroyed the copy, which shows that the
    // effect does not stay behind in the scene.
    EXPECT_FALSE(rune.activationEffect);
    EXPECT_FALSE(rune.showRuneName);
    EXPECT_TRUE(rune.activatedShine->ActiveSelf());
    rune.SetActivated(false);
    EXPECT_FALSE(rune.activatedShine->ActiveSelf());
    EXPECT_FALSE(rune.activatedBackgroundEffect->IsEmitting());
}

TEST_F(RunePanelTest, TheExitShrinksTheButtonAndDeactivatesIt) {
    RuneActivationUI& rune = MakeRune(false);
    Init(rune);
    rune.SetEntranceVisuals();
    // Shows the activated look without the flight, so Disable has a shine to remove.
    rune.ActivateEffectImmediate();
    EXPECT_TRUE(rune.activatedShine->ActiveSelf());
    // Leaves the panel half open, so Disable also has to fold it back and hide its text at once.
    rune.ToggleDisplay();
    eng.Step(2);
    rune.Disable();
    EXPECT_FALSE(rune.activatedShine->ActiveSelf());
    EXPECT_EQ(rune.descriptionContainer->sizeDelta(), rune.startingSizeDelta);
    EXPECT_FLOAT_EQ(rune.descriptionCanvG->alpha, 0.0f);
    // The object has to stay active while it shrinks, and is switched off only when the animation
    // ends.
    EXPECT_TRUE(rune.object().ActiveSelf());
    Seconds(0.45f);
    EXPECT_FALSE(rune.object().ActiveSelf());
    // The scale stays at 0 after the exit. Activating the object again is therefore not enough to
    // make it visible; SetEntranceVisuals has to follow, as below.
    EXPECT_FLOAT_EQ(rune.contentRoot->transform().localScale().x, 0.0f);
    // An entrance puts it back at full size.
    rune.object().SetActive(true);
    rune.SetEntranceVisuals();
    EXPECT_FLOAT_EQ(rune.contentRoot->transform().localScale().x, 1.0f);
}

// ----- the kingdom benefit panel -----

TEST_F(RunePanelTest, TheKingdomPanelShowsItsKingdomAndFoldsOutAndBack) {
    KingdomBenefitUI& panel = MakeKingdom();
    panel.Initialize(SDD::KingdomId::France, *rules, 10, false);
    EXPECT_EQ(panel.benefitDescription->text(), "Cheaper towers");
    EXPECT_EQ(panel.benefitIcon->sprite, SpriteManager::instance(engine())->kingdomBenefitIcons[3]);
    const glm::vec2 closed = panel.descriptionContainer->sizeDelta();
    panel.ToggleDisplay();
    EXPECT_EQ(panel.retractState(), AnimState::Entering);
    Seconds(0.5f);
    EXPECT_EQ(panel.retractState(), AnimState::Delaying);
    EXPECT_FLOAT_EQ(panel.descriptionContainer->sizeDelta().x, 440.0f);
    EXPECT_FLOAT_EQ(panel.kingdomBenefitText->color.a, 1.0f);
    // Only one step past the delay, so the panel is caught while it is still folding back.
    Seconds(panel.autoRetractDelay + 0.05f);
    EXPECT_EQ(panel.retractState(), AnimState::Exiting);
    Seconds(0.5f);
    EXPECT_EQ(panel.retractState(), AnimState::Begin);
    EXPECT_EQ(panel.descriptionContainer->sizeDelta(), closed);

    // Re-initialized while open: closed at once with the new kingdom, the first closed size kept.
    panel.ToggleDisplay();
    Seconds(0.5f);
    // Initialize does not wait for the folding animation: the state, the size and the alpha are
    // checked without a step.
    panel.Initialize(SDD::KingdomId::Egypt, *rules, 10, false);
    EXPECT_EQ(panel.retractState(), AnimState::Begin);
    EXPECT_FALSE(panel.isOpen());
    EXPECT_EQ(panel.descriptionContainer->sizeDelta(), closed);
    EXPECT_FLOAT_EQ(panel.descriptionCanvG->alpha, 0.0f);
    EXPECT_EQ(panel.benefitDescription->text(), "Faster mana");
    EXPECT_EQ(panel.benefitIcon->sprite, SpriteManager::instance(engine())->kingdomBenefitIcons[4]);
}

TEST_F(RunePanelTest, OnlyTheOwnKingdomPanelTellsTheTutorial) {
    // Logs the tutorial calls, so an event can be counted in the call log.
    engine().CreateObject("Tutorial").Add<HeadlessTutorialUI>();
    const std::string event = "TutorialUI.TriggerTutorialEvent(2, 9)";
    // The opponent's panel comes first because the log is not cleared between the passes: its
    // count of 0 would be spoiled by the event the own panel sends.
    for (const bool opponents : {true, false}) {
        KingdomBenefitUI& panel = MakeKingdom();
        panel.Initialize(SDD::KingdomId::Poland, *rules, 10, opponents);
        panel.ToggleDisplay();   // opens
        panel.ToggleDisplay();   // closes: no event
        EXPECT_EQ(CallLog::Of(engine()).Count(event), opponents ? 0u : 1u) << CallLog::Of(engine()).Lines().back();
    }
}

TEST_F(RunePanelTest, AKingdomOutsideTheIconListShowsNoIconWithAWarning) {
    KingdomBenefitUI& panel = MakeKingdom();
    // One id stands for no kingdom and the other lies past the end of the icon list; both have to
    // take the path without an icon.
    for (const auto id : {SDD::KingdomId::None, static_cast<SDD::KingdomId>(500)}) {
        const size_t before = Warnings("KingdomBenefitUI");
        panel.Initialize(id, *rules, 10, false);
        EXPECT_FALSE(panel.benefitIcon->Enabled());
        EXPECT_EQ(Warnings("KingdomBenefitUI"), before + 1);
    }
    // The text is that of the last pass. The id has no name in the enum, so its number becomes
    // part of the key, and the key is shown as it has no translation.
    EXPECT_EQ(panel.benefitDescription->text(), "500_Description");
    // The same panel gets a listed kingdom, which shows that the icon is switched on again and not
    // just left alone.
    panel.Initialize(SDD::KingdomId::Algeria, *rules, 10, false);
    EXPECT_TRUE(panel.benefitIcon->Enabled());
}

TEST_F(RunePanelTest, DisablingTheKingdomPanelMidPulseLeavesTheIconOpaque) {
    for (const bool immediately : {true, false}) {
        KingdomBenefitUI& panel = MakeKingdom();
        panel.Initialize(SDD::KingdomId::Poland, *rules, 10, false);
        panel.StartTimeoutFade();
        Seconds(0.2f);
        // Makes sure the pulse has really dimmed the icon; otherwise the checks below would pass
        // without testing anything.
        ASSERT_LT(panel.benefitIcon->color.a, 1.0f);
        panel.Disable(immediately);
        // Both ways of disabling have to stop the pulse at once and restore the alpha, or the icon
        // would be half transparent when the panel is next shown.
        EXPECT_FLOAT_EQ(panel.benefitIcon->color.a, 1.0f);
        // Disabled immediately, the object is off at once; otherwise it stays active until its
        // exit has played, which the 0.45 seconds below cover.
        EXPECT_EQ(panel.object().ActiveSelf(), !immediately);
        Seconds(0.45f);
        EXPECT_FALSE(panel.object().ActiveSelf());
        // Checked again after the wait, because a pulse that was still running would have changed
        // the alpha by now.
        EXPECT_FLOAT_EQ(panel.benefitIcon->color.a, 1.0f);
    }
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
