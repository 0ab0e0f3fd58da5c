// The crafting screen in the client's menu scene (the menu of the client's kit with the deck page,
// the card info panel and this screen in their slots) against the fake game server, on both
// backends: opening on the dust or the universal tab and its two layouts; a craft whose reply comes
// before or after its sequence; the salvage's corner card and its dust count-up; a failed and an
// unanswered reply; the cap message; the universal flips; the deck page's crafting button; the
// slider dragged and the craft played in the window.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <thread>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/text/number_format.h"
#include "presentation/headless/call_log.h"
#include "presentation/shop.h"
#include "rules/json/record.h"
#include "server/tests/support/fake_game_server.h"
#include "server/web_api_request.h"
#include "ui/collection/cardinfo/cardinfo_templates.h"
#include "ui/collection/crafting/crafting_template.h"
#include "ui/collection/crafting/crafting_ui.h"
#include "ui/collection/deck/deck_building_page.h"
#include "ui/collection/deck/deck_card_ui.h"
#include "ui/collection/deck/deck_support.h"
#include "ui/collection/deck/deck_templates.h"
#include "ui/menu/main_menu_ui.h"
#include "ui/menu/menu_kit.h"
#include "ui/testing/menu/menu_scene.h"
#include "ui/testing/screenshot_file.h"
#include "ui/toolkit/popup_handler.h"

namespace Quarrystone::Drovn::Game::ScreenTesting {
namespace {

namespace SDD = SharedDataDefinitions;
using nlohmann::json;
using Testing::Answer;
using Testing::FakeGameServer;

constexpr int W = 540, H = 960;
constexpr int32_t kCard = 76;   // an uncommon spell of the starting hand
constexpr const char* kBody = "CraftingUI/Panel/Foreground";
// The middle part is the session token the fixture sets below; the two must match, or the standing
// answers would wait on a path the client does not ask for.
constexpr const char* kPath = "player/tok/performcrafting";

// Each test starts from a known record: 800 gold, 400 dust, player level 3 and no copy of the test
// card. Two clocks run side by side: the screen's sequences move with screen.Step, while the
// server's delays pass in real time.
class Crafting : public MenuSceneTest {
protected:
    Crafting()
        : MenuSceneTest(
              [](ClientKit& kit) {
                  PutMainMenu(kit);
                  kit.menuScreens.deckBuilding = DeckBuildingScreen();
                  kit.menuScreens.infoPanel = InfoPanelScreenTemplate();
                  kit.menuScreens.crafting = CraftingScreenTemplate();
              },
              {.width = W, .height = H, .audio = false, .steppedClock = true}) {
        Platform::Engine& eng = screen.engine();
        EXPECT_TRUE(WebAPIRequest::ConfigureServer(eng, server.Settings()));
        WebAPIRequest::SetUpHttpClient(eng);
        // Online: offline the client sends nothing.
        if (GameMaster* master = GameMaster::instance(eng)) master->offlineMode = false;
        master().pmc->sessionToken = "tok";
        // Uncommon: 40 dust and 80 gold a copy, 3 to 8 dust from each salvaged one.
        rule() = {3, 8, 40, 80};
        // At 80 gold and 40 dust a copy these balances pay for 10 copies each, fewer than the 34
        // the card lacks, so the balances set the slider's maximum.
        progress().Gold = 800;
        progress().CraftingDust = 400;
        progress().Level = 3;   // card 76 at level 0 lacks 4 + 10 + 20 copies
        Own(kCard).Quantity = 0;
        CallLog::Of(eng).Clear();
    }
    // The body runs before the server member is destroyed and before the base takes the scene
    // down, so the client is let go while the server still stands.
    ~Crafting() override { WebAPIRequest::Services(screen.engine()).http = nullptr; }

    GameMaster& master() { return *GameMaster::instance(screen.engine()); }
    SDD::MetaRuleset& meta() { return *master().MetaRuleset; }
    SDD::Player& player() { return *master().pmc->player; }
    SDD::PlayerProgress& progress() { return *player().PlayerProgress; }
    SDD::CraftingRarityRule& rule(SDD::Rarity r = SDD::Rarity::Uncommon) {
        return (*meta().CraftingRules->craftingRarityRules)[static_cast<size_t>(r)];
    }
    CraftingScreen& ui() { return dynamic_cast<CraftingScreen&>(*menu().craftingUI); }
    // Adds a record when the player has none, so the result can be written to at once. It refers
    // into the Cards vector: a later call that appends can move the elements, so set the fields
    // before asking for another card.
    SDD::Card& Own(int32_t id) {
        if (SDD::Card* card = player().GetCardById(id, false)) return *card;
        SDD::Card card;
        card.CardId = id;
        progress().Cards->push_back(card);
        return progress().Cards->back();
    }
    // Twenty steps of 0.05 s give the opening animation one second to finish before heights and
    // fade are read. Nothing is asserted here, so each test says for itself whether the screen
    // should show.
    void Open(int32_t id = kCard) {
        ui().InitializeCraftingUI(Own(id));
        screen.Step(20, 0.05f);
    }
    bool Shown() { return ui().disabler->IsDisplayed(); }
    std::string Read(std::string_view part) { return screen.ReadText(std::string(kBody) + "/" + std::string(part)); }
    std::vector<std::string> Calls(std::string_view prefix) { return CallLog::Of(screen.engine()).LinesStartingWith(prefix); }
    template <class F>
    bool StepUntil(F done, int frames = 2000) {
        // Each pass moves the scene by 0.05 s and sleeps a real millisecond, so that a reply on
        // the server's clock has time to come in. The default 2000 passes are 100 s for the
        // sequences and at least 2 s for the server, above the 600 ms delay that a test waits for.
        for (int i = 0; i < frames && !done(); ++i) {
            screen.Step(1, 0.05f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // The reply's record: the player's now, changed as the server would.
    json RecordWith(int32_t dust, int32_t quantity) {
        // Works on a copy, so the player's own record stays as it is until the client takes in the
        // reply. The gold and the other cards keep their present values. The card must already
        // have a record, since the lookup is dereferenced unchecked.
        SDD::Player after = player();
        after.PlayerProgress->CraftingDust = dust;
        after.GetCardById(kCard, false)->Quantity = quantity;
        return json::parse(Json::WriteJson(after));
    }
    // Pass the balance and the copies as they should stand after the craft, not the change: 2
    // copies at 40 dust from 400 give 320 and 2. The player is copied during this call, so set up
    // the record first.
    json Reply(SDD::CraftingType type, int32_t dust, int32_t quantity, int32_t gained = 0) {
        SDD::CraftingPayload reply;
        reply.Succeeded = true;
        reply.CraftType = type;
        SDD::CardRewardObject award;
        award.CardId = kCard;
        award.Quantity = 2;
        reply.cardAward = award;
        reply.DustGained = gained;
        json out = json::parse(Json::WriteJson(reply));
        out["Player"] = RecordWith(dust, quantity);
        return out;
    }
    bool Marked() { return ui().AnyMark(); }

    FakeGameServer server;
};

TEST_P(Crafting, OpensOnTheDustTabWithTheCardsCostsAndReopensWithoutItsAnimation) {
    Open();
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Read("Title"), "Craft " + DeckSupport::CardDisplayName(screen.engine(), kCard));
    EXPECT_EQ(Read("DustPage/DustPer"), "40");
    EXPECT_EQ(Read("DustPage/GoldPer"), "80");
    EXPECT_EQ(Read("DustPage/DustPerCard"), "3-8");
    EXPECT_EQ(Read("DustPage/TotalDust"), "400");
    EXPECT_EQ(Read("Tabs/UniversalTab/Label"), "Universal");
    EXPECT_TRUE(ui().dustPage->object().ActiveSelf());
    EXPECT_FALSE(ui().universalPage->object().ActiveSelf());
    EXPECT_TRUE(ui().normalDustBG->ActiveSelf());
    EXPECT_FALSE(ui().heroicDustBG->ActiveSelf());
    // Gold for 10, dust for 10, 34 still needed.
    EXPECT_FLOAT_EQ(ui().craftSlider->maxValue(), 10);
    EXPECT_NEAR(ui().backgroundFade->alpha, 0.75f, 1e-3f) << "the opening animation has run";
    EXPECT_NEAR(ui().foregroundContainer->sizeDelta().y, 1128, 0.5f);

    // Setting the slider must rewrite the labels by itself: 3 copies at 80 gold and 40 dust cost
    // 240 and 120.
    ui().craftSlider->SetValue(3);
    EXPECT_EQ(Read("DustPage/GoldCost"), "240");
    EXPECT_EQ(Read("DustPage/DustCost"), "120");
    EXPECT_EQ(Read("DustPage/CraftCount"), "3");
    // A marker value: had the second opening played the animation, the fade would have been driven
    // on towards 0.75.
    ui().backgroundFade->SetAlpha(0.5f);
    ui().InitializeCraftingUI(Own(kCard));
    screen.Step(2, 0.05f);
    EXPECT_FLOAT_EQ(ui().backgroundFade->alpha, 0.5f) << "shown already: no opening animation";
    EXPECT_FLOAT_EQ(ui().craftSlider->value(), 0) << "the sliders back to 0";
    EXPECT_EQ(Read("DustPage/GoldCost"), "0");
}

// Heroic opens on the universal tab but keeps its dust tab. With CraftingEnabled off the dust tab
// goes away, the universal tab no longer takes presses, and the panel shrinks from 1128 to 622.
TEST_P(Crafting, TheRarityAndTheRulesChooseTheTabAndTheLayout) {
    struct Case {
        const char* name;
        SDD::Rarity rarity;
        bool dustAllowed;
        bool universalPage, heroicBG, dustTab;
        float height;
    };
    const Case cases[] = {
        {"uncommon", SDD::Rarity::Uncommon, true, false, false, true, 1128},
        {"heroic", SDD::Rarity::Heroic, true, true, true, true, 1128},
        {"crafting with dust off", SDD::Rarity::Uncommon, false, true, false, false, 622},
    };
    SDD::MetaCardRule& card = const_cast<SDD::MetaCardRule&>(*meta().GetCardRule(kCard));
    for (const Case& c : cases) {
        card.Rarity = c.rarity;
        meta().CraftingRules->CraftingEnabled = c.dustAllowed;
        // An open screen would skip its opening, as the test above shows, so each case starts from
        // a closed one.
        ui().DisableUI();
        Open();
        EXPECT_EQ(ui().universalPage->object().ActiveSelf(), c.universalPage) << c.name;
        EXPECT_EQ(ui().dustPage->object().ActiveSelf(), !c.universalPage) << c.name;
        EXPECT_EQ(ui().dustTabButton->object().ActiveSelf(), c.dustTab) << c.name;
        EXPECT_EQ(ui().universalTabControl->interactable, c.dustAllowed) << c.name;
        EXPECT_NEAR(ui().foregroundContainer->sizeDelta().y, c.height, 0.5f) << c.name;
        ui().OnDustTabPress();
        EXPECT_EQ(ui().heroicDustBG->ActiveSelf(), c.heroicBG) << c.name;
        EXPECT_EQ(ui().normalDustBG->ActiveSelf(), !c.heroicBG) << c.name;
    }
}

TEST_P(Crafting, AnUlmogCardHasNoUniversalCardsAndARarityWithoutARuleOpensNothing) {
    SDD::MetaCardRule& card = const_cast<SDD::MetaCardRule&>(*meta().GetCardRule(kCard));
    // The level counts are copied along with the rarity, so the card still has levels to fill and
    // the 0 below is due to the universal cards.
    card.Rarity = SDD::Rarity::Ulmog;
    (*meta().CardLevelCounts)[SDD::Rarity::Ulmog] = (*meta().CardLevelCounts)[SDD::Rarity::Uncommon];
    Open();
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Read("UniversalPage/TotalUniversal"), "0");
    ui().OnUniversalUpPress();
    EXPECT_FLOAT_EQ(ui().universalSlider->value(), 0) << "the slider cannot leave 0";
    ui().DisableUI();
    screen.Step(2, 0.05f);
    meta().CraftingRules->craftingRarityRules->resize(4);   // no rule for Ulmog
    ui().InitializeCraftingUI(Own(kCard));
    screen.Step(2, 0.05f);
    EXPECT_FALSE(Shown());
    SDD::Card unknown;
    unknown.CardId = 9999;   // no meta rule
    ui().InitializeCraftingUI(unknown);
    EXPECT_FALSE(Shown());
}

// A craft of 2 copies, its reply before or after its sequence: the chest popup gets the card only
// once both are in, and the close is refused until then.
TEST_P(Crafting, ACraftFinishesWhenBothItsSequenceAndItsReplyAreInInEitherOrder) {
    for (const bool replyFirst : {true, false}) {
        SCOPED_TRACE(replyFirst ? "the reply first" : "the sequence first");
        // The log spans both rounds; cleared here, the single QueueRewards below is this round's
        // own.
        CallLog::Of(screen.engine()).Clear();
        // The craft takes 3 s of stepped time, 60 steps, against a reply sent at once, or 0.1 s,
        // two steps, against a reply held back 600 ms.
        ui().dustCraftDuration = replyFirst ? 3.0f : 0.1f;
        Answer answer = Answer::Json(Reply(SDD::CraftingType::Dust, 320, 2));
        server.Standing(kPath, replyFirst ? std::move(answer) : std::move(answer).After(std::chrono::milliseconds(600)));
        Open();
        ui().craftSlider->SetValue(2);
        screen.Click(std::string(kBody) + "/DustPage/Craft");
        EXPECT_TRUE(ui().craftingInProgress);
        EXPECT_TRUE(ui().craftingRequestPending);
        EXPECT_TRUE(ui().craftingProcessEffects->ActiveSelf());
        screen.Click(std::string(kBody) + "/Close");
        EXPECT_TRUE(Shown()) << "the close is refused while the craft runs";
        // Each branch stops when the first mark falls and checks that the other still stands,
        // which proves that the round ran in the order it is meant to test.
        if (replyFirst) {
            ASSERT_TRUE(StepUntil([&] { return !ui().craftingRequestPending; }));
            EXPECT_TRUE(ui().craftingInProgress);
        } else {
            ASSERT_TRUE(StepUntil([&] { return !ui().craftingInProgress; }));
            EXPECT_TRUE(ui().craftingRequestPending);
        }
        EXPECT_TRUE(Calls("ChestPopupUI.QueueRewards").empty()) << "nothing until both are in";
        ASSERT_TRUE(StepUntil([&] { return !Marked(); }));
        // Exactly one: the end that comes second queues the rewards, and the first must not have
        // done so too.
        EXPECT_EQ(Calls("ChestPopupUI.QueueRewards").size(), 1u);
        EXPECT_TRUE(menu().chestPopupUI->showCraftedCardEffect);
        EXPECT_FALSE(ui().craftingPayload.has_value()) << "the payload is dropped once used";
        EXPECT_FALSE(ui().craftingProcessEffects->ActiveSelf());
        EXPECT_EQ(Read("DustPage/TotalDust"), "320") << "redrawn from the installed record";
        const auto sent = server.RequestsTo(kPath);
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back().Field("craftingType"), "0");
        EXPECT_EQ(sent.back().Field("quantity"), "2");
        EXPECT_EQ(sent.back().Field("cardId"), std::to_string(kCard));
        menu().chestPopupUI->showCraftedCardEffect = false;
        ui().DisableUI();
        EXPECT_FALSE(Shown());
        progress().CraftingDust = 400;
    }
}

// The numbers fit together: 5 copies less 2 leave 3, and the gain of 12 lies within the 2 x 3 to 2
// x 8 dust on the label and takes 400 to 412.
TEST_P(Crafting, ASalvageShowsTheCopiesLeftAndCountsTheDustUpFromTheOldBalance) {
    Own(kCard).Quantity = 5;
    server.Standing(kPath, Answer::Json(Reply(SDD::CraftingType::Salvage, 412, 3, 12)));
    Open();
    ui().salvageSlider->SetValue(2);
    EXPECT_EQ(Read("DustPage/DustQuantity"), "6-16");
    screen.Click(std::string(kBody) + "/DustPage/Salvage");
    ASSERT_TRUE(ui().salvageInProgress);
    const auto localize = [this](std::string_view key) { return DeckSupport::Localized(screen.engine(), key); };
    EXPECT_EQ(ui().topCornerCard->levelProgressText->text(), Own(kCard).ProgressBarDisplayText(meta(), 3, localize))
        << "the corner card shows the copies that remain";
    const auto& steps = ui().timeline;
    // The steps carry their name in what, and the tests find them by it: a step renamed in the
    // screen must be renamed here too. The check against end() comes before the iterator is used.
    const auto turn = std::find_if(steps.begin(), steps.end(), [](const auto& s) { return s.what == "salvage card turns"; });
    ASSERT_NE(turn, steps.end());
    EXPECT_FLOAT_EQ(turn->duration, ui().salvageCardMoveDuration);
    ASSERT_TRUE(StepUntil([&] { return ui().salvageRewardInProgress; }));
    EXPECT_EQ(ui().currentDustQty, 400) << "the count starts at the balance before the gain";
    const auto& reward = ui().rewardTimeline;
    const auto count = std::find_if(reward.begin(), reward.end(), [](const auto& s) { return s.what == "dust counts up"; });
    ASSERT_NE(count, reward.end());
    EXPECT_FLOAT_EQ(count->duration, 1.0f);
    ASSERT_TRUE(StepUntil([&] { return !Marked(); }));
    EXPECT_EQ(Read("DustPage/TotalDust"), "412");
    EXPECT_FALSE(ui().salvageDustIcon->object().ActiveSelf());
    EXPECT_FALSE(ui().craftingProcessEffects->ActiveSelf());
}

TEST_P(Crafting, AFailedOrUnansweredReplyClearsTheMarksAndTheScreenCloses) {
    const json refused = {{"Succeeded", false}, {"ErrorMessage", "NotEnoughDust"}, {"Player", RecordWith(400, 0)}};
    int round = 0;
    // Four ways to fail: a refusal with its reason and record, no answer at all, a refusal with
    // neither, and an HTTP error. Each has to clear the marks, because a close is refused while a
    // craft runs.
    for (Answer answer : {Answer::Json(refused), Answer::Unanswered(), Answer::Json({{"Succeeded", false}}), Answer::Status(500)}) {
        SCOPED_TRACE("answer " + std::to_string(round++));
        server.Standing(kPath, std::move(answer));
        Open();
        // The wait below covers 400 steps, 20 s, and the craft is set to 30 s, so the marks have
        // to fall through the failure and not because the craft has run out.
        ui().dustCraftDuration = 30;
        ui().craftSlider->SetValue(1);
        // Emptied so that steps left from the round before can't pass for this round's craft.
        ui().timeline.clear();
        ui().OnCraftPress();   // the refusal's error popup covers the screen after the first round
        EXPECT_FALSE(ui().timeline.empty()) << "the craft started (a fast failure may have ended it already)";
        ASSERT_TRUE(StepUntil([&] { return !Marked(); }, 400)) << "the screen would stay unclosable";
        EXPECT_FALSE(ui().craftingProcessEffects->ActiveSelf());
        EXPECT_EQ(Read("DustPage/TotalDust"), "400") << "the unchanged record";
        EXPECT_TRUE(Calls("ChestPopupUI.QueueRewards").empty());
        ui().DisableUI();
        EXPECT_FALSE(Shown());
    }
}

TEST_P(Crafting, TheFirstArrivalAtTheCapOnlyArmsItsMessage) {
    progress().Level = 1;   // 10 copies to level 2, 6 held: 4 still needed
    Own(kCard).Quantity = 6;
    // Enough for 1250 copies in gold and 2500 in dust, so the copies still needed are what bounds
    // the slider.
    progress().Gold = progress().CraftingDust = 100000;
    Open();
    ASSERT_FLOAT_EQ(ui().craftSlider->maxValue(), 4);
    ui().craftSlider->SetValue(4);
    EXPECT_TRUE(ui().showCraftCapMessage);
    const auto floating = [this] {
        int n = 0;
        Platform::Transform& root = menu().object().transform();
        for (size_t i = 0; i < root.ChildCount(); ++i)
            if (Platform::Text* text = root.Child(i).object().FindInChildren<Platform::Text>(true);
                text && text->text() == "You have every copy this card needs")
                ++n;
        return n;
    };
    EXPECT_EQ(floating(), 0) << "armed, not shown";
    ui().OnCraftUpPress();   // at the cap: the message
    EXPECT_EQ(floating(), 1);
}

// The half lengths run evenly from 0.2 s down to a quarter of it, 0.05 s: two flips have 0.2 and
// 0.05, four have 0.2, 0.15, 0.1 and 0.05. Each flip counts four halves, so two flips last 1 s and
// four last 2 s; with none the count takes no time.
TEST_P(Crafting, TheUniversalFlipsShortenAndTheCountRunsOverThem) {
    struct Case {
        int32_t flips;
        float countSeconds;
    };
    progress().Level = 3;
    SDD::Card& universal = Own(SDD::Player::UniversalUncommonCard);
    // The replies are built from this record and leave its 9 as it is, so every round starts from
    // 9 and reads 7 after crafting 2.
    universal.Quantity = 9;
    ui().flipDuration = 0.4f;
    ui().universalMoveDuration = 0.5f;
    ui().universalPauseDuration = 0.3f;
    for (const Case c : {Case{0, 0}, Case{2, 4 * (0.2f + 0.05f)}, Case{4, 4 * (0.2f + 0.15f + 0.1f + 0.05f)}}) {
        server.Standing(kPath, Answer::Json(Reply(SDD::CraftingType::UniversalCard, 400, 1)));
        ui().flipCount = c.flips;
        Open();
        ui().OnUniversalTabPress();
        ui().universalSlider->SetValue(2);
        screen.Click(std::string(kBody) + "/UniversalPage/UniversalCraft");
        EXPECT_EQ(Read("UniversalPage/TotalUniversal"), "7");
        const auto& steps = ui().timeline;
        const auto count = std::find_if(steps.begin(), steps.end(), [](const auto& s) { return s.what == "copies count down"; });
        ASSERT_NE(count, steps.end());
        // The count waits for the move and the pause, 0.5 s + 0.3 s, whatever the number of flips.
        EXPECT_FLOAT_EQ(count->at, 0.8f) << c.flips;
        EXPECT_NEAR(count->duration, c.countSeconds, 1e-4f) << c.flips;
        const auto flips = std::count_if(steps.begin(), steps.end(), [](const auto& s) { return s.what.ends_with("shows the back"); });
        EXPECT_EQ(flips, c.flips);
        ASSERT_TRUE(StepUntil([&] { return !Marked(); }));
        ui().DisableUI();
    }
}

TEST_P(Crafting, TheDeckPagesCraftingButtonOpensTheScreenOnADeckCard) {
    MainMenu& m = dynamic_cast<MainMenu&>(menu());
    // Steps past the menu's start delay before the footer is clicked; at most 100 steps, 5 s, so a
    // delay that does not end can't hang the test.
    for (int i = 0; i < 100 && screen.engine().time().UnscaledNow() < m.startTime + m.startDelay; ++i) screen.Step(1, 0.05f);
    screen.Click("Footer/DeckButton");
    screen.Step(60);
    auto& page = dynamic_cast<DeckBuildingPage&>(*menu().deckBuilder);
    ASSERT_TRUE(page.craftingButton->ActiveSelf()) << "crafting is enabled in the rules";
    const int32_t first = page.spellTab()->deckCards[0]->cardId;
    screen.Click("DeckBuildingUI/Top/Crafting");
    screen.Step(10, 0.05f);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(ui().cardId, first);
    ui().DisableUI();
    progress().Level = 0;
    // Level 0 against an unlock level of 2: the press must stop at the message. The button itself
    // can still be clicked, since it goes by CraftingEnabled and not by the level.
    meta().CraftingRules->UnlockLevel = 2;
    screen.Click("DeckBuildingUI/Top/Crafting");
    screen.Step(2, 0.05f);
    EXPECT_FALSE(Shown()) << "below the unlock level only the unlock line shows";
}

TEST_P(Crafting, ADragOfTheCraftSliderWritesTheCostsAndCraftPlaysTheSequence) {
    // Held back 3 s so that the craft is still running when the checks read it. They don't use the
    // reply, so its 2 copies need not match the count the drag lands on.
    server.Standing(kPath, Answer::Json(Reply(SDD::CraftingType::Dust, 320, 2)).After(std::chrono::milliseconds(3000)));
    Open();
    const std::string slider = std::string(kBody) + "/DustPage/CraftSlider";
    const Platform::Rect track = screen.ScreenRect(slider);
    // Six moves to a point 55 % along the track. Where the slider lands decides the count, so the
    // test reads it back and works out the costs from it.
    screen.DragAt(screen.PointIn(slider + "/Handle"), {track.x + track.width * 0.55f, track.center().y}, 6);
    const int32_t c = static_cast<int32_t>(ui().craftSlider->value());
    ASSERT_GT(c, 0) << "the drag moved the slider";
    EXPECT_EQ(Read("DustPage/GoldCost"), Platform::FormatNumber(c * 80, "N0"));
    EXPECT_EQ(Read("DustPage/CraftCount"), std::to_string(c));
    if (screen.HasPixels() && std::getenv("CRAFT_SHOT")) SavePng(screen.Screenshot(), std::getenv("CRAFT_SHOT"));
    Rgb before{};
    if (screen.HasPixels()) before = screen.PixelIn(std::string(kBody) + "/DustPage", {0.5f, 0.02f});
    // The 20 steps below cover 1 s of these 20, which leaves the dust count still running when it
    // is read.
    ui().dustCraftDuration = 20;
    screen.Click(std::string(kBody) + "/DustPage/Craft");
    ASSERT_TRUE(ui().craftingInProgress);
    screen.Step(20, 0.05f);
    EXPECT_LT(ui().currentDustQty, 400) << "the dust counts down";
    if (screen.HasPixels()) {
        const Rgb after = screen.PixelIn(std::string(kBody) + "/DustPage", {0.5f, 0.02f});
        EXPECT_LT(after.r + after.g + after.b, before.r + before.g + before.b - 60) << before << " " << after << ": the backdrop darkens it";
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, Crafting, BothBackends, BackendName);

}  // namespace
}  // namespace Quarrystone::Drovn::Game::ScreenTesting
