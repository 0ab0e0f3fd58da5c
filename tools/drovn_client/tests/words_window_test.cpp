// drovn-client in its window reads words from its text table (data/text), as a new player meets
// them: the quit question of the back key on the bare menu, the deck page and the shop's deals
// offline; online, the name entry refusing a short name, and a name the server refuses with its
// error key. On each, every label shown is read: the ones that take a text from the table carry it,
// and none shows a raw key (a label equal to a key whose English text differs) or an unfilled {0}.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ui/graphic.h"
#include "server/tests/support/fake_game_server.h"
#include "server/tests/support/test_files.h"
#include "tools/drovn_client/tests/support/online_answers.h"
#include "tools/drovn_client/tests/support/window_client.h"
#include "tools/drovn_replay/replay_tool.h"
#include "ui/collection/deck/deck_building_page.h"
#include "ui/menu/login_ui.h"
#include "ui/shop/offers/special_offer_ui.h"
#include "ui/shop/page/shop_screen.h"
#include "ui/shop/shortage/shortage_popups.h"
#include "ui/toolkit/info_popup.h"

namespace Quarrystone::Drovn::Tools::WordsWindow {
namespace {

using Game::Testing::Answer;
using Game::Testing::FakeGameServer;
using Game::Testing::TempFolder;
using nlohmann::json;

// Parsed at the first call and kept for the rest of the process. A file that can't be read leaves
// the text empty, and json::parse then throws, so the test fails there instead of comparing with
// an empty table.
const json& English() {
    static const json english = [] {
        std::ifstream in(BundledDataDirectory() / "text" / "en.json", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return json::parse(text.str());
    }();
    return english;
}

// at() throws for a key the table lacks, so a misspelt or removed key fails the test rather than
// passing as an empty text.
std::string Text(const std::string& key) { return English().at(key).get<std::string>(); }

// The texts of the labels shown at or below `root`, each with its object's name.
void Labels(Platform::GameObject& root, std::vector<std::pair<std::string, std::string>>& out) {
    // A hidden object hides all below it, so the walk turns back here and the texts of closed
    // popups and pages are not judged.
    if (!root.ActiveInHierarchy()) return;
    // An object that carries both kinds of text gives two entries under the same name, and a
    // parent's entries come before its children's.
    if (const auto* text = root.Find<Platform::Text>()) out.emplace_back(root.name(), text->text());
    if (const auto* rich = root.Find<Platform::RichText>()) out.emplace_back(root.name(), rich->text());
    for (size_t i = 0; i < root.transform().ChildCount(); ++i) Labels(root.transform().Child(i).object(), out);
}

// What is wrong with the labels below `root`: a raw key or an unfilled placeholder. Empty: words.
std::string RawLabels(Platform::GameObject& root) {
    std::vector<std::pair<std::string, std::string>> labels;
    Labels(root, labels);
    // The findings are gathered in one string instead of stopping at the first, so a failed
    // comparison with "" prints each faulty label with its object's name.
    std::string wrong;
    for (const auto& [name, text] : labels) {
        // The shown text is looked up as a key. Where a key's English is the key itself, a raw key
        // and its words look the same, so such a label is let through.
        const auto english = English().find(text);
        if (english != English().end() && english->get<std::string>() != text) wrong += name + " shows the key \"" + text + "\"; ";
        if (text.find("{0}") != std::string::npos || text.find("{1}") != std::string::npos)
            wrong += name + " shows an unfilled \"" + text + "\"; ";
    }
    return wrong;
}

// A missing label reads as "(none)", so a comparison with the expected words fails with something
// readable instead of dereferencing null.
std::string Label(const Platform::Ref<Platform::Text>& text) { return text ? text->text() : "(none)"; }
std::string Label(const Platform::Ref<Platform::RichText>& text) { return text ? text->text() : "(none)"; }

// Used on the countdowns, whose exact time depends on when the test runs: that a digit is shown is
// all that can be expected of them.
bool HasDigit(const std::string& text) { return text.find_first_of("0123456789") != std::string::npos; }

// The information popup standing with a title.
bool InfoShown(Testing::ClientFrame& f) {
    // Each pointer is tested before it is used, so a step can ask this on frames where the popup
    // does not exist yet. The title must have its text as well, or a step could read the popup
    // before its words are in.
    Game::InfoPopupUI* popup = Game::InfoPopupUI::instance(f.engine());
    return popup && popup->disabler && popup->disabler->IsDisplayed() && popup->titleText && !popup->titleText->text().empty();
}

// The server is new for each test, so the standing answers one test sets are not met by the next.
// Each test makes its own data folder and sets its answers before it runs the client.
class WordsWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Testing::UseWindowDrivers(); }
    FakeGameServer server;
};

TEST_F(WordsWindow, TheQuitQuestionTheDeckPageAndTheShopSpeakWords) {
    TempFolder data;
    Testing::ClientWindow client(Testing::OfflineWindowOptions(data.path(), server, 4));
    client.options().autoplay = false;
    // The steps only note what they read, and the checks come after Run. An empty "wrong" string
    // means that no fault was found, but it is also what a step never taken leaves behind.
    std::string title, question, yes, no, popupWrong, deckWrong, shopWrong;
    size_t deckLabels = 0;
    const auto popupShown = InfoShown;
    // The cast gives null while there is no deck page of this type, so the wait below tests the
    // result before it looks at the cards.
    const auto deckOf = [](Testing::ClientFrame& f) { return dynamic_cast<Game::DeckBuildingPage*>(f.menu()->deckBuilder.get()); };
    // Waiting for the spell tab's cards here matters later: the deck page step only lets 40 frames
    // pass and does not ask again whether the cards are there.
    client.ToMenu([&](Testing::ClientFrame& f) { return deckOf(f) && !deckOf(f)->spellTab()->deckCards.empty(); })
        .Then("a moment on the bare menu", {.atLeast = 10}, [](Testing::ClientFrame& f) { f.Key(Platform::KeyCode::Escape); })
        .When("the quit question", popupShown, [&](Testing::ClientFrame& f) {
            Game::InfoPopupUI& popup = *Game::InfoPopupUI::instance(f.engine());
            title = Label(popup.titleText);
            question = Label(popup.infoText);
            yes = Label(popup.primaryButtonText);
            no = Label(popup.secondaryButtonText);
            popupWrong = RawLabels(popup.object());
            f.Click(*popup.secondaryButton);   // "No": the game goes on
        })
        .Then("the question closed", {.atLeast = 10, .until = [&](Testing::ClientFrame& f) { return !popupShown(f); }})
        .Footer(1)
        .Then("the deck page", {.atLeast = 40}, [&](Testing::ClientFrame& f) {
            // Labels is called for its count as well, since RawLabels returns "" both for a page
            // of good labels and for one that shows none. More than 10 labels are expected, which
            // tells the two apart.
            std::vector<std::pair<std::string, std::string>> labels;
            Labels(deckOf(f)->object(), labels);
            deckLabels = labels.size();
            deckWrong = RawLabels(deckOf(f)->object());
        })
        .Footer(0)
        .Then("the shop", {.atLeast = 40}, [&](Testing::ClientFrame& f) { shopWrong = RawLabels(f.menu()->object()); })
        .CloseWindow();
    const int code = client.Run();
    ASSERT_EQ(code, kClientExitRun) << client.err();
    // This gives the empty strings below their meaning: only when the steps were all taken does ""
    // say that the labels were read and found good.
    EXPECT_TRUE(client.Finished()) << client.Report();
    EXPECT_EQ(title, Text("Close_Application_Title"));
    EXPECT_EQ(question, Text("Close_Application_Message"));
    EXPECT_EQ(yes, Text("Yes"));
    EXPECT_EQ(no, Text("No"));
    EXPECT_EQ(popupWrong, "");
    EXPECT_GT(deckLabels, 10u);
    EXPECT_EQ(deckWrong, "");
    EXPECT_EQ(shopWrong, "");
}

TEST_F(WordsWindow, TheNameEntrySaysWhyANameIsRefused) {
    const Testing::OnlineRules rules;
    Testing::AnswerUnnamedPlayer(server, rules);
    const std::string setName = "player/S1/setnamev2";
    // The server refuses with the same key whose words the client shows for a short name, so the
    // two refusals read alike. What marks the second as the server's is the step that waits for a
    // request to this path before the label is read again.
    server.Standing(setName, Answer::Json({{"Succeeded", false}, {"errorCode", "NameLengthIssue"}}));

    TempFolder data;
    Testing::ClientWindow client(Testing::WindowOptions(data.path(), server, 6));
    std::string button, tooShort, refused, entryWrong;
    // Null while there is no login screen. The later steps use the result untested, which holds
    // because the first two wait for `shown`.
    const auto entryOf = [](Testing::ClientFrame& f) { return dynamic_cast<Game::LoginScreen*>(Game::LoginUI::instance(f.engine())); };
    const auto shown = [&](Testing::ClientFrame& f) {
        Game::LoginScreen* entry = entryOf(f);
        return entry && entry->disabler && entry->disabler->ActiveInHierarchy();
    };
    // The label is a child of the button, so the click goes to the label's parent object. This
    // needs a loginLabel that has a parent.
    const auto send = [&](Testing::ClientFrame& f) { f.QuickClick(entryOf(f)->loginLabel->object().transform().parent()->object()); };
    client.When("the name entry", shown)
        .Then("the name entry drawn", {.atLeast = 2, .until = shown}, [&](Testing::ClientFrame& f) {
            // The click gives the field the keyboard. Typing is left to the next step, at least
            // two frames later, so that the click has been handled first.
            button = Label(entryOf(f)->loginLabel);
            f.QuickClick(entryOf(f)->usernameField->object());
        })
        .Then("the field's click", {.atLeast = 2}, [](Testing::ClientFrame& f) { f.Type("Al"); })
        .Then("a name too short typed", {.atLeast = 2}, send)
        .Then("the short name refused", {.atLeast = 4}, [&](Testing::ClientFrame& f) {
            // The error is read before anything else is clicked, because the next send clears it.
            // The typing that follows adds only "ander", and the test does not empty the field
            // before it.
            tooShort = Label(entryOf(f)->errorText);
            f.QuickClick(entryOf(f)->usernameField->object());
        })
        .Then("the field's second click", {.atLeast = 2}, [](Testing::ClientFrame& f) { f.Type("ander"); })
        .Then("a long enough name typed", {.atLeast = 2}, send)
        // The click cleared the short name's error before it sent the name.
        .Then("the name sent", {.until = [&](Testing::ClientFrame&) { return server.RequestsTo(setName).size() == 1; }})
        .Then("the server's refusal", {.until = [&](Testing::ClientFrame& f) { return !Label(entryOf(f)->errorText).empty(); }},
              [&](Testing::ClientFrame& f) {
                  // The labels belong to the running client, so they are read before Quit ends the
                  // run.
                  refused = Label(entryOf(f)->errorText);
                  entryWrong = RawLabels(entryOf(f)->object());
                  f.Quit();
              });
    const int code = client.Run();
    ASSERT_EQ(code, kClientExitRun) << client.err();
    EXPECT_TRUE(client.Finished()) << client.Report();
    EXPECT_EQ(button, Text("Ok"));
    EXPECT_EQ(tooShort, Text("NameLengthIssue"));
    EXPECT_EQ(refused, Text("NameLengthIssue"));   // the server's error key, in words
    EXPECT_EQ(entryWrong, "");
}

// Online, the shop with a rotation of deals and an offer with a countdown: every label reads as
// words, both countdowns show their time. A gold deal beyond the balance leads to the gold shortage
// popup, whose gems button sends the deal's purchase paid with gems; the server refuses it with its
// error key, and the popup that says so reads the key's words.
TEST_F(WordsWindow, TheShopsDealsOfferAndAPurchaseRefusedByTheServerSpeakWords) {
    Testing::OnlineRules rules;
    // The rules hold this part as JSON text, so it is parsed, changed and written back. That must
    // be done before AnswerPlayer below is given the rules.
    json meta = json::parse(rules.metaText);
    // GoldPerGem sets the price of missing gold: the deal bought below costs 300, the player has
    // 100, and the 200 missing make 200 / 10 = 20 gems. The extra braces around the gold item make
    // GoldItems an array with one object; with one pair fewer it would be the object itself.
    meta["StoreRules"] = {{"GoldPerGem", 10}, {"GoldItems", {{{"GoldId", 1}, {"GemCost", 100}, {"GoldAmount", 1000}}}}};
    rules.metaText = meta.dump();
    Testing::AnswerStartUp(server);
    // The usual player reply serves as the base: its body is parsed, altered below and set as the
    // answer to "authenticate" once it is complete.
    json reply = json::parse(Testing::AnswerPlayer(server, rules, "S1", "p1", 10).reply.body);
    reply["Player"]["PlayerProgress"]["Gold"] = 100;
    // 40 gems cover the 20 that the shortage costs, so the refusal for too few gems comes from the
    // server's answer and not from the player's balance.
    reply["Player"]["PlayerProgress"]["Gems"] = 40;
    // The deals share their quantity and card; what varies is the type, the way of paying, the
    // price and the id.
    const auto deal = [](int type, int purchase, int price, int id) {
        return json{{"DealType", type}, {"PurchaseType", purchase}, {"Price", price}, {"Quantity", 3}, {"CardId", 52}, {"DailyDealID", id}};
    };
    // The six deals have six different types, so the label check meets the words of each. The
    // second one, 300 with PurchaseType 0, is the gold deal beyond the balance. The rotation date
    // has to lie ahead of the clock for the countdown to have time to show.
    reply["Player"]["StoreContents"] = {
        {"RotationCount", 3},
        {"NextStoreRotation", "2031-01-01T00:00:00Z"},
        {"DailyDeals", {deal(2, 3, 0, 1), deal(0, 0, 300, 2), deal(3, 0, 200, 3), deal(4, 1, 20, 4), deal(9, 0, 100, 5), deal(1, 1, 30, 6)}}};
    reply["Player"]["OfferState"] = {
        {"CurrentOffers",
         {{"shopa1", Testing::OfferRecord("shopa1", "11", Testing::OfferPictureUrl(server, "shopa1"), "Take")},
          {"shopa2", Testing::OfferRecord("shopa2", "12", Testing::OfferPictureUrl(server, "shopa2"), "Take")},
          {"shopb1", Testing::OfferRecord("shopb1", "21", Testing::OfferPictureUrl(server, "shopb1"), "Take")}}}};
    // The answer is made from the reply as it stands at this point, so the balances, deals and
    // offers must already be in it.
    server.Standing("authenticate", Answer::Json(reply));
    Testing::AnswerOffers(server, "S1", {}, reply["Player"], {"shopa1", "shopa2", "shopb1"});
    // The path serves twice: here to set the refusal, and after the run to count the requests that
    // reached it.
    const std::string withGems = "purchasedailydeal/S1/1/True/3";
    server.Standing(withGems, Answer::Json({{"Succeeded", false}, {"ErrorMessage", "NotEnoughGems"}}));

    TempFolder data;
    Testing::ClientWindow client(Testing::WindowOptions(data.path(), server, 8));
    std::string shopWrong, resetLabel, resetTimer, offerEnds, shortageWrong, shortageGems, title, info, infoWrong;
    const auto shopOf = [](Testing::ClientFrame& f) { return dynamic_cast<Game::ShopScreen*>(Game::ShopUI::instance(f.engine())); };
    const auto coinsOf = [](Testing::ClientFrame& f) {
        return dynamic_cast<Game::PurchaseCoinsForGemsScreen*>(Game::PurchaseCoinsForGemsPopup::instance(f.engine()));
    };
    // Dereferences the shop without a test, so it may be called only after the first step, which
    // waits until the shop exists. It gives null while the carousel shows no offer, which lets a
    // step use it as a condition.
    const auto offerOf = [&](Testing::ClientFrame& f) -> Game::SpecialOfferUI* {
        auto* carousel = dynamic_cast<Game::SpecialOfferCarousel*>(shopOf(f)->specialOfferCarouselA.get());
        return carousel && carousel->specialOfferShowing && !carousel->specialOfferContainers.empty()
                   ? carousel->specialOfferContainers.front().get()
                   : nullptr;
    };
    client
        .Then("the main menu signed in, its shop button",
              {.atLeast = 30,
               .until =
                   [&](Testing::ClientFrame& f) {
                       // All that the action and the later steps dereference untested is awaited
                       // here: the shop, the gold shortage popup, though it is used only three
                       // steps on, and the button to click. The menu is tested first because the
                       // rest reads through it.
                       Game::MainMenu* menu = f.menu();
                       return menu && shopOf(f) && coinsOf(f) && menu->constructed && menu->socialAuthDone &&
                              Testing::FindNamed(menu->object(), "ShopButton");
                   }},
              [&](Testing::ClientFrame& f) { f.Click(*Testing::FindNamed(f.menu()->object(), "ShopButton")); })
        .Then("the shop page, its deals revealed and its offer shown",
              {.atLeast = 60,
               .until =
                   [&](Testing::ClientFrame& f) {
                       // The deals are revealed by an animation, and NORMAL is awaited so that the
                       // cards are read and clicked at rest. The offer and a filled timer are part
                       // of the condition because the action reads both.
                       Game::ShopScreen* shop = shopOf(f);
                       return f.menu()->currentPage == 0 && shop->dealAnimState == Game::ShopScreen::DealAnimState::NORMAL &&
                              offerOf(f) && shop->shopResetTimer && !shop->shopResetTimer->text().empty();
                   }},
              [&](Testing::ClientFrame& f) {
                  Game::ShopScreen* shop = shopOf(f);
                  shopWrong = RawLabels(shop->object());
                  // The reset label is reached through its object, which may lack a Text, so both
                  // steps are tested and either gap reads as "(none)".
                  const auto* reset = shop->shopResetLabel ? shop->shopResetLabel->Find<Platform::Text>() : nullptr;
                  resetLabel = reset ? reset->text() : "(none)";
                  resetTimer = Label(shop->shopResetTimer);
                  offerEnds = Label(offerOf(f)->specialOfferEndsLabel);
                  f.Click(shop->shopCardUIs[1]->object());   // 300 gold with 100
              })
        .Then("the deal popup",
              {.atLeast = 20, .until = [&](Testing::ClientFrame& f) { return shopOf(f)->buyCardPopup->IsDisplayed(); }},
              [&](Testing::ClientFrame& f) { f.Click(*shopOf(f)->buyCardButton); })
        .Then("the gold shortage popup",
              {.atLeast = 10, .until = [&](Testing::ClientFrame& f) { return coinsOf(f)->disabler->IsDisplayed(); }},
              [&](Testing::ClientFrame& f) {
                  // The popup is read before its button is pressed. "Action" is the gems button:
                  // its click sends the purchase whose refusal the next step waits for.
                  shortageWrong = RawLabels(coinsOf(f)->object());
                  shortageGems = Label(coinsOf(f)->gemsText);
                  f.Click(*Testing::FindNamed(coinsOf(f)->object(), "Action"));
              })
        .Then("the server's refusal", {.atLeast = 10, .until = InfoShown}, [&](Testing::ClientFrame& f) {
            // InfoShown held on this frame, so the instance exists and can be dereferenced.
            Game::InfoPopupUI& popup = *Game::InfoPopupUI::instance(f.engine());
            title = Label(popup.titleText);
            info = Label(popup.infoText);
            infoWrong = RawLabels(popup.object());
            f.Quit();
        });
    const int code = client.Run();
    ASSERT_EQ(code, kClientExitRun) << client.err();
    // ASSERT, because with steps left untaken the empty "wrong" strings would pass and the other
    // checks would fail without saying why.
    ASSERT_TRUE(client.Finished()) << client.Report();
    EXPECT_EQ(shopWrong, "");
    // This text is written out and not looked up in the table, so a change to the label's English
    // has to be made here too.
    EXPECT_EQ(resetLabel, "New deals in");
    EXPECT_TRUE(HasDigit(resetTimer)) << "the deals' countdown shows its time: " << resetTimer;
    // rfind from position 0 can match only at the very start, so the result is 0 exactly when the
    // label begins with the table's words and a space. The time follows them.
    EXPECT_EQ(offerEnds.rfind(Text("OfferEnds") + " ", 0), 0u) << offerEnds;
    EXPECT_TRUE(HasDigit(offerEnds)) << "the offer's countdown shows its time: " << offerEnds;
    EXPECT_EQ(shortageWrong, "");
    EXPECT_EQ(shortageGems, "20") << "the 200 gold missing at 10 gold a gem";
    EXPECT_EQ(server.RequestsTo(withGems).size(), 1u) << "the gems button sent the deal's purchase paid with gems";
    EXPECT_EQ(title, Text("IAPErrorTitle"));
    EXPECT_EQ(info, Text("NotEnoughGems")) << "the server's error key, in words";
    EXPECT_EQ(infoWrong, "");
}

}  // namespace
}  // namespace Quarrystone::Drovn::Tools::WordsWindow
