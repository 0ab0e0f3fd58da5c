// The season reset read in the client's own English texts (data/text/en.json), on both backends:
// its button reads Next, then Close, its titles carry their season numbers, and no label shows a
// raw key or an unfilled placeholder.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "app/text_table.h"
#include "platform/text/localization.h"
#include "platform/ui/graphic.h"
#include "ui/menu/main_menu_ui.h"
#include "ui/menu/season_reset/season_reset_ui.h"
#include "ui/testing/menu/menu_scene.h"

namespace Quarrystone::Drovn::Game::ScreenTesting::SeasonResetWordsTest {
namespace {

namespace SDD = SharedDataDefinitions;

const std::string kBox = "MainMenuUI/SeasonResetUI/Panel/Box";

// The text file is read and parsed on the first call, and later calls share the same object. The
// path is relative, so the test must run from the directory that holds data. With the file
// missing, the stream yields no text and the parse throws instead of giving an empty table.
const nlohmann::json& English() {
    static const nlohmann::json english = [] {
        std::ifstream in("data/text/en.json", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return nlohmann::json::parse(text.str());
    }();
    return english;
}

// What is wrong with the labels shown at or below `root`: a raw key or an unfilled placeholder.
void RawLabels(Platform::GameObject& root, std::string& wrong) {
    // An inactive object hides its children too, so the walk stops here and the labels below it
    // are not judged.
    if (!root.ActiveInHierarchy()) return;
    std::vector<std::string> texts;
    if (const auto* t = root.Find<Platform::Text>()) texts.push_back(t->text());
    if (const auto* r = root.Find<Platform::RichText>()) texts.push_back(r->text());
    for (const std::string& text : texts) {
        const auto english = English().find(text);
        // A text that equals a key counts as raw only when that key's English value differs from
        // it. A key that reads the same as its own words must pass, or correct labels would be
        // reported.
        if (english != English().end() && english->get<std::string>() != text) wrong += root.name() + " shows the key \"" + text + "\"; ";
        if (text.find("{0}") != std::string::npos || text.find("{1}") != std::string::npos) wrong += root.name() + " shows \"" + text + "\"; ";
    }
    for (size_t i = 0; i < root.transform().ChildCount(); ++i) RawLabels(root.transform().Child(i).object(), wrong);
}

class SeasonResetWords : public MenuSceneTest {
protected:
    // The data is set in the constructor, before the test body calls Initialize, so the screen is
    // first filled from the season and the award given here.
    SeasonResetWords()
        : MenuSceneTest([](ClientKit& kit) { kit.menuScreens.seasonReset = SeasonResetScreenTemplate(); },
                        {.width = 540, .height = 960, .audio = false, .steppedClock = true}) {
        EXPECT_EQ(ReadTextFile(Platform::Localization::Of(screen.engine()), "data", "en"), "");
        GameMaster* master = GameMaster::instance(screen.engine());
        // Season 5 is the one that begins, so the titles checked below read 4 for the results and
        // 5 for the new season.
        master->MetaRuleset->SeasonRule->SeasonId = 5;
        master->MetaRuleset->DisableSeasonResetUI = false;
        SDD::Player& player = *master->pmc->player;
        if (!player.Stats) player.Stats.emplace();
        SDD::PlayerInboxEntry award;
        award.EntryType = SDD::InboxEntryType::PrestigeAward;
        award.id = "award-1";
        award.ChestAwards = {7};
        award.ChestAwardTiers = {2};
        player.Inbox->entries->push_back(award);
    }
    std::string Text(const std::string& key) const { return English().at(key).get<std::string>(); }
};

TEST_P(SeasonResetWords, ItsButtonTitlesAndLabelsReadAsWords) {
    auto* ui = dynamic_cast<SeasonResetScreen*>(menu().seasonResetUI.get());
    ASSERT_NE(ui, nullptr);
    ui->Initialize(true);
    // The clock is stepped by hand: 30 steps of 0.05 take the screen 1.5 forward before its labels
    // are read.
    for (int i = 0; i < 30; ++i) screen.Step(1, 0.05f);
    EXPECT_EQ(screen.ReadText(kBox + "/Next/Label"), Text("Next"));
    // A title that is not bound reads as an empty text, so the check fails with a message instead
    // of crashing on null.
    EXPECT_EQ(ui->oldSeasonTitle ? ui->oldSeasonTitle->text() : "", "Season 4 results");
    EXPECT_EQ(ui->newSeasonTitle ? ui->newSeasonTitle->text() : "", "Season 5 begins");
    std::string wrong;
    RawLabels(screen.Find("MainMenuUI/SeasonResetUI"), wrong);
    EXPECT_EQ(wrong, "");

    screen.Click(kBox + "/Next");
    for (int i = 0; i < 10; ++i) screen.Step(1, 0.05f);
    EXPECT_EQ(screen.ReadText(kBox + "/Next/Label"), Text("Close"));
    // RawLabels appends to its argument, so the findings of the first page are dropped before the
    // second is walked.
    wrong.clear();
    RawLabels(screen.Find("MainMenuUI/SeasonResetUI"), wrong);
    EXPECT_EQ(wrong, "");
}

INSTANTIATE_TEST_SUITE_P(Backends, SeasonResetWords, BothBackends, BackendName);

}  // namespace
}  // namespace Quarrystone::Drovn::Game::ScreenTesting::SeasonResetWordsTest
