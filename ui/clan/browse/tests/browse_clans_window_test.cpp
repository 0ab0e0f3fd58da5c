// The clan browser in the client's menu scene, on both backends, as a player without a clan
// reaches it from the footer: the search results drawn as rows under the options row, "More"
// expanding the row to the criteria (its height read back and its step buttons drawn), a step
// click rewriting its label, and the tabs of a clanless player; the creation form growing open,
// its badge editor's step, random and tile clicks changing the preview and the form's badge; and
// online against the fake game server, the page reset's default search and a criteria search
// whose score fields were confirmed with their shown texts ("2,000" reads 0, ">20,000" no limit).

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/ui/widgets.h"
#include "server/tests/support/fake_game_server.h"
#include "server/web_api_request.h"
#include "ui/clan/browse/browse_clans.h"
#include "ui/clan/browse/clan_creation.h"
#include "ui/clan/browse/list_selection.h"
#include "ui/clan/page/clan_page.h"
#include "ui/clan/page/clan_page_template.h"
#include "ui/menu/main_menu_ui.h"
#include "ui/menu/menu_kit.h"
#include "ui/testing/menu/menu_scene.h"
#include "ui/testing/screenshot_file.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game::ScreenTesting {
namespace {

namespace SDD = SharedDataDefinitions;

// Scene path of the browser's root node. The helpers and tests append child names to it, and a
// name is matched as spelled, so renaming a node in the scene means changing the string here.
constexpr const char* kBrowser = "ClanPage/ClanUI/BrowseClansUI";
const std::string kContent = std::string(kBrowser) + "/List/Viewport/Content";

// Builds one search result. The member ids run pp-0, pp-1 and so on, so each is a distinct key and
// the map's size equals the count asked for: Found("c1", "Wolves", 5000, 12) is what the row later
// shows as "12/50". Members is dereferenced on a fresh clan, so a default clan has to come with
// its map in place.
SDD::Clan Found(std::string id, std::string name, int32_t score, int members) {
    SDD::Clan clan;
    clan.id = std::move(id);
    clan.Name = std::move(name);
    clan.Score = score;
    for (int i = 0; i < members; ++i) (*clan.Members)["pp-" + std::to_string(i)] = SDD::ClanRank::Member;
    return clan;
}

class BrowseClansWindow : public MenuSceneTest {
protected:
    // The kit callback puts the main menu and the clan page into the scene. The stepped clock
    // makes time move only by the amounts passed to Step, so animations and delays land on the
    // same frames in each run.
    BrowseClansWindow()
        : MenuSceneTest(
              [](ClientKit& kit) {
                  PutMainMenu(kit);
                  kit.menuScreens.clan = ClanPageScreen();
              },
              {.width = 540, .height = 960, .audio = false, .steppedClock = true}) {
        // The clan screen may appear some frames after the scene starts, and page() dereferences
        // it, so the constructor steps until it is there. The bound of 200 frames, 10.0 on the
        // scene clock, keeps a missing screen from hanging the run.
        for (int i = 0; i < 200 && !menu().clanScreen; ++i) screen.Step(1, 0.05f);
    }
    PlayerModelCoordinator& pmc() { return *GameMaster::instance(screen.engine())->pmc; }
    // The casts to references throw std::bad_cast when the scene holds another type, so a wrong
    // setup fails at the accessor and not later through a bad pointer.
    ClanPage& page() { return dynamic_cast<ClanPage&>(*menu().clanScreen); }
    BrowseClansScreen& browser() { return dynamic_cast<BrowseClansScreen&>(*page().clanBrowser); }
    MainMenu& Menu() { return dynamic_cast<MainMenu&>(menu()); }
    // Moves the scene clock by 0.05 a frame, so Step(20) covers 1.0. Tests that need a finer first
    // reading call screen.Step themselves.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) screen.Step(1, 0.05f);
    }
    // A clanless player at level 3 on the clan page, by the footer's clan button.
    void OpenPage() {
        // The player is made clanless before Initialize, so the page is set up from that state and
        // not switched to it afterwards.
        SDD::Player& player = *pmc().player;
        player.ClanID.reset();
        player.ClanName.reset();
        player.PlayerProgress->Level = 3;
        page().Initialize(&pmc());
        // Holds the footer click back until the menu's start delay has run out on the unscaled
        // clock, for at most 100 frames or 5.0. The 40 frames after the click leave 2.0 for the
        // change of page.
        for (int i = 0; i < 100 && screen.engine().time().UnscaledNow() < Menu().startTime + Menu().startDelay; ++i) Step();
        screen.Click("Footer/ClanButton");
        Step(40);
    }
    std::vector<std::string> RowNames() {
        // Rows present in the tree but inactive are left out, so the result is what the player
        // sees. The order is the one FindAll returns, and the caller compares it as a sequence.
        std::vector<std::string> names;
        for (Platform::GameObject* r : screen.FindAll(kContent + "/ClanRow/Name"))
            if (r->ActiveInHierarchy()) names.push_back(r->Find<Platform::Text>()->text());
        return names;
    }
    // The list's shown row at a position (0 the options row, 1 the first result).
    Platform::GameObject& Shown(size_t index) { return browser().list->entryUIs.at(index)->object(); }
    // The fraction runs from the rect's minimum corner, with y growing upward. A rect at (10, 20)
    // of size (100, 40) gives (60, 40) for the default centre and (10, 20) for {0, 0}.
    glm::vec2 PointOf(Platform::GameObject& node, glm::vec2 fraction = {0.5f, 0.5f}) {
        const Platform::Rect rect = screen.ScreenRect(node);
        return rect.min() + rect.size() * fraction;
    }
    // Truncates to a whole pixel. Callers ask HasPixels() first, since a backend without pixels
    // has no colour to compare.
    Rgb PixelOf(Platform::GameObject& node, glm::vec2 fraction) {
        const glm::vec2 p = PointOf(node, fraction);
        return screen.Pixel({static_cast<int>(p.x), static_cast<int>(p.y)});
    }
    // The height as laid out on screen, so it includes the canvas scale; compare it with another
    // measured height and not with a design size.
    float OptionsRowHeight() { return screen.ScreenRect(kContent + "/AdvancedOptionsRow").size().y; }
};

TEST_P(BrowseClansWindow, AClanlessPlayerFindsTheResultsUnderTheOptionsRowAndMoreExpandsIt) {
    OpenPage();
    ASSERT_EQ(menu().currentPage, 3);
    ASSERT_TRUE(browser().object().ActiveInHierarchy());
    EXPECT_FALSE(page().clanHub->object().ActiveInHierarchy());
    // A clanless player's tabs: home and create, not browse and hub.
    EXPECT_TRUE(screen.Find(std::string(kBrowser) + "/CreationTab").ActiveInHierarchy());
    EXPECT_TRUE(screen.Find(std::string(kBrowser) + "/HomeTab").ActiveInHierarchy());
    EXPECT_FALSE(screen.Find(std::string(kBrowser) + "/HubTab").ActiveSelf());
    EXPECT_FALSE(screen.Find(std::string(kBrowser) + "/BrowseTab").ActiveSelf());

    // The search's reply, as the request hands it over (sorted).
    browser().GotClans(std::vector<SDD::Clan>{Found("c1", "Wolves", 5000, 12), Found("c2", "Foxes", 300, 3)});
    Step(5);
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"Wolves", "Foxes"}));
    EXPECT_EQ(dynamic_cast<ClanEntryUI&>(*browser().list->entryUIs.at(1)).memberCount->text(), "12/50");
    EXPECT_EQ(screen.ReadText(kContent + "/AdvancedOptionsRow/ShowHide/Label"), "More");
    // Kept as the baseline for both later height checks: the expanded row is a ratio of it, and
    // the collapsed row must return to it.
    const float collapsed = OptionsRowHeight();
    const Platform::Rect rowRect = screen.ScreenRect(Shown(1));
    const Platform::Rect optionsRect = screen.ScreenRect(kContent + "/AdvancedOptionsRow");
    EXPECT_GT(optionsRect.max().y, rowRect.max().y) << "the options row above the first result";
    // Colour is checked only where the backend draws pixels; the text and geometry checks around
    // it run on both. The sample point sits near the button's corner, away from the middle.
    if (screen.HasPixels()) {
        const Rgb more = screen.PixelIn(kContent + "/AdvancedOptionsRow/ShowHide", {0.06f, 0.2f});
        EXPECT_TRUE(Near(more, {140, 102, 38})) << more;
    }
    SaveCheckedFrame(screen, "clan-browser-rows");

    screen.Click(kContent + "/AdvancedOptionsRow/ShowHide");
    Step(3);
    EXPECT_FALSE(browser().optionsCollapsed);
    EXPECT_EQ(screen.ReadText(kContent + "/AdvancedOptionsRow/ShowHide/Label"), "Less");
    // The design heights are 75 collapsed and 560 expanded. Using their ratio cancels the screen
    // scale: a row measured at 60 collapsed has to measure 448 expanded, give or take 2.
    EXPECT_NEAR(OptionsRowHeight(), collapsed * 560.0f / 75.0f, 2.0f);
    const std::string members = kContent + "/AdvancedOptionsRow/Expanded/Members";
    EXPECT_EQ(screen.ReadText(members + "/Min/Label"), "10");
    EXPECT_EQ(screen.ReadText(members + "/Max/Field"), "40");
    if (screen.HasPixels()) {
        EXPECT_TRUE(Near(screen.PixelIn(members + "/Min/Plus", {0.2f, 0.2f}), {77, 107, 158}));
    }
    screen.Click(members + "/Min/Plus");
    Step(2);
    // Both the stored criterion and its label are checked, because a click that changed just one
    // of them would leave the search and the display disagreeing.
    EXPECT_EQ(browser().minMembers, 11);
    EXPECT_EQ(screen.ReadText(members + "/Min/Label"), "11");
    screen.Click(kContent + "/AdvancedOptionsRow/Expanded/Recruitment/Choose");
    Step(2);
    EXPECT_EQ(browser().recruitmentSearch, SDD::ClanRecruitmentSearch::OnlyClosed);
    // The first result moved down below the expanded row.
    const Platform::Rect movedRow = screen.ScreenRect(Shown(1));
    // Screen y grows upward, so a row pushed down has a smaller top edge than the one measured
    // before expanding.
    EXPECT_LT(movedRow.max().y, rowRect.max().y);
    SaveCheckedFrame(screen, "clan-browser-expanded");

    // The location picker: its entries a frame after it opens, "_Any" first, then "_International",
    // the continents and the countries, each kind in its colour.
    screen.Click(kContent + "/AdvancedOptionsRow/Expanded/Location/Choose");
    // The picker belongs to the page and not to the browser. The reference outlives its closing,
    // which lets the same object be checked as inactive and empty further down.
    ListSelectionUI& picker = *page().selectionUI;
    EXPECT_TRUE(picker.object().ActiveInHierarchy());
    Step(2);
    // Fatal on failure, because the checks below index entries 0 to 2 and the last one directly.
    ASSERT_GT(picker.selectionEntries.size(), 10u);
    const auto key = [&](size_t i) { return picker.selectionEntries[i]->selectionValue; };
    EXPECT_EQ(key(0), "_Any");
    EXPECT_EQ(key(1), "_International");
    EXPECT_TRUE(key(2).starts_with("Continent_")) << key(2);
    EXPECT_TRUE(key(picker.selectionEntries.size() - 1).starts_with("Country_"));
    EXPECT_EQ(picker.selectionEntries[0]->background->color, picker.selectionEntries[1]->background->color);
    EXPECT_NE(picker.selectionEntries[1]->background->color, picker.selectionEntries[2]->background->color);
    if (screen.HasPixels()) {
        const Rgb continentColour = PixelOf(picker.selectionEntries[2]->object(), {0.03f, 0.2f});
        EXPECT_TRUE(Near(continentColour, {51, 115, 140})) << continentColour;
    }
    SaveCheckedFrame(screen, "clan-browser-locations");
    // Copied before the click, since choosing an entry empties selectionEntries and key(2) would
    // then index past the end.
    const std::string continent = key(2);
    screen.ClickAt(PointOf(picker.selectionEntries[2]->object()));
    Step(2);
    EXPECT_EQ(browser().locationString, continent);
    EXPECT_FALSE(picker.object().ActiveInHierarchy());
    EXPECT_TRUE(picker.selectionEntries.empty());
    // The expected label comes from the same text lookup for the chosen key, so the check doesn't
    // depend on which continent is listed first or how it is worded.
    EXPECT_EQ(screen.ReadText(kContent + "/AdvancedOptionsRow/Expanded/Location/Choose/Label"),
              BrowseText(screen.engine(), continent));

    screen.Click(kContent + "/AdvancedOptionsRow/ShowHide");
    Step(3);
    EXPECT_EQ(screen.ReadText(kContent + "/AdvancedOptionsRow/ShowHide/Label"), "More");
    EXPECT_NEAR(OptionsRowHeight(), collapsed, 1.0f);
}

// Walks the creation form from tab to tab: layout against the footer, length limits of the inputs,
// the step buttons, then closing by the home tab. The name checks come before the mirror check,
// which relies on the last name typed.
TEST_P(BrowseClansWindow, TheCreateTabOpensTheFormWhoseStepsRewriteTheirLabelsAndHomeClosesIt) {
    OpenPage();
    screen.Click(std::string(kBrowser) + "/CreationTab");
    Step(2);
    ClanCreationOptionsUI& form = *page().clanCreation;
    ASSERT_TRUE(form.isShowing());
    constexpr const char* kForm = "ClanPage/ClanUI/ClanCreationUI/Content";
    EXPECT_EQ(screen.ReadText(std::string(kForm) + "/Title"), "Create a clan");
    EXPECT_TRUE(screen.Find(std::string(kForm) + "/Create").ActiveInHierarchy());
    EXPECT_FALSE(screen.Find(std::string(kForm) + "/Save").ActiveSelf());
    // The page ends above the footer's buttons, its last line clear of the create button.
    const Platform::Rect create = screen.ScreenRect(std::string(kForm) + "/Create");
    // With y growing upward, the button's lower edge must lie at or above the footer's top, with
    // one pixel of slack for rounding; the cost line must in turn start at or above the button's
    // top.
    EXPECT_GE(create.min().y, screen.ScreenRect("Footer").max().y - 1);
    EXPECT_GE(screen.ScreenRect(std::string(kForm) + "/Cost").min().y, create.max().y);
    // The name takes 20 UTF-16 units, the description 100: a wolf's face takes two.
    struct Typed {
        // One case per entry: the input's path below the form, the text typed, and what the field
        // should hold afterwards. In the second case 18 letters and the two units of the emoji
        // make exactly 20, so the final "b" is dropped and the emoji is kept whole. Counting UTF-8
        // bytes would give 22 and cut it.
        const char* field;
        std::string text, kept;
    } typed[] = {
        {"/Name/Input", "ABCDEFGHIJKLMNOPQRSTUVWXY", "ABCDEFGHIJKLMNOPQRST"},
        {"/Name/Input", std::string(18, 'a') + "\U0001F43A" + "b", std::string(18, 'a') + "\U0001F43A"},
        {"/Description/Input", std::string(120, 'd'), std::string(100, 'd')},
    };
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.field);
        Platform::InputField& field = *screen.Find(std::string(kForm) + t.field).Find<Platform::InputField>();
        // The field is emptied first because the name input is used by two cases, and leftover
        // text would use up the limit. The click then gives it the focus, so the typed text goes
        // there.
        field.SetText("");
        screen.Click(std::string(kForm) + t.field);
        screen.Type(t.text);
        Step(1);
        EXPECT_EQ(field.text(), t.kept);
    }
    // The emoji case is the last one typed into the name; the description case after it uses
    // another input and leaves this text as it was.
    EXPECT_EQ(form.nameEmojiText->text(), std::string(18, 'a') + "\U0001F43A") << "mirrored as typed";
    EXPECT_EQ(screen.ReadText(std::string(kForm) + "/Tier/Value/Label"), "1");
    screen.Click(std::string(kForm) + "/Tier/Value/Minus");
    Step(1);
    // The tier wraps downward: minus on 1, the lowest, goes to 9.
    EXPECT_EQ(screen.ReadText(std::string(kForm) + "/Tier/Value/Label"), "9");
    screen.Click(std::string(kForm) + "/AutoKick/Value/Plus");
    Step(1);
    EXPECT_EQ(screen.ReadText(std::string(kForm) + "/AutoKick/Value/Label"), "1");
    screen.Click(std::string(kForm) + "/Recruitment/Value/Plus");
    Step(1);
    EXPECT_EQ(screen.ReadText(std::string(kForm) + "/Recruitment/Value/Label"), "Invitation only");
    if (screen.HasPixels()) {
        EXPECT_TRUE(Near(screen.PixelIn(std::string(kForm) + "/Create", {0.05f, 0.2f}), {51, 140, 77}));
    }
    SaveCheckedFrame(screen, "clan-creation-form");
    // The home tab (still above the form) closes it.
    screen.Click(std::string(kBrowser) + "/HomeTab");
    Step(2);
    EXPECT_FALSE(form.isShowing());
    EXPECT_TRUE(browser().object().ActiveInHierarchy());
}

// Separates two sets of indices: the selection the editor changes while open, and the badge the
// form keeps. Steps and random touch only the first; done copies it to the second, a tile sets its
// part of the second directly, and close leaves the second as it was.
TEST_P(BrowseClansWindow, TheBadgeEditorsClicksChangeThePreviewAndDoneTheFormsBadge) {
    OpenPage();
    screen.Click(std::string(kBrowser) + "/CreationTab");
    // A single short frame, so the width below is read while the form is still growing; one of the
    // usual longer steps would leave less of the growth to see.
    screen.Step(1, 0.02f);
    ClanCreationOptionsUI& form = *page().clanCreation;
    ASSERT_TRUE(form.isShowing());
    const std::string kForm = "ClanPage/ClanUI/ClanCreationUI";
    const std::string kContentRoot = kForm + "/Content";
    // The form grows open from 0.85 of its size.
    const float opening = screen.ScreenRect(kContentRoot).size().x;
    Step(20);
    const float open = screen.ScreenRect(kContentRoot).size().x;
    // The bound of 0.95 leaves room for the growth made in that first frame: against a final width
    // of 500, the first reading has to be under 475.
    EXPECT_LT(opening, open * 0.95f);
    EXPECT_NEAR(open, screen.ScreenRect(kForm).size().x, 1.0f);

    const SpriteManager& sprites = *SpriteManager::instance(screen.engine());
    const std::string editor = kForm + "/IconSelection/Container";
    screen.Click(kContentRoot + "/Badge/Edit");
    Step(20);
    ASSERT_TRUE(form.iconSelectionUI->ActiveInHierarchy());
    // The steps, the selectors and the tiles lie clear of one another.
    const std::vector<std::string> controls{editor + "/Icon/Minus",      editor + "/Icon/Selector",   editor + "/Icon/Plus",
                                            editor + "/Border/Minus",    editor + "/Border/Plus",     editor + "/Background/Plus",
                                            editor + "/IconTiles",       editor + "/BorderTiles",     editor + "/BackgroundTiles",
                                            editor + "/Random",          editor + "/Done",            editor + "/Close",
                                            editor + "/Preview"};
    // Compares each pair once, 78 pairs for the 13 controls. Two rects are apart if they are
    // separated on either axis, and edges that merely touch count as apart.
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j) {
            const Platform::Rect a = screen.ScreenRect(controls[i]), b = screen.ScreenRect(controls[j]);
            const bool apart = a.max().x <= b.min().x || b.max().x <= a.min().x || a.max().y <= b.min().y || b.max().y <= a.min().y;
            EXPECT_TRUE(apart) << controls[i] << " overlaps " << controls[j];
        }
    const std::string previewIcon = editor + "/Preview/Icon";
    // Reads the pixel anew at each call, at one fixed point of the preview icon, so readings taken
    // before and after a click can be compared.
    const auto previewPixel = [&] { return screen.PixelIn(previewIcon, {0.15f, 0.5f}); };
    EXPECT_EQ(form.clanIconPreivew->sprite, sprites.clanIcons[1]);
    // Stays a default colour on a backend without pixels, where it isn't used.
    const Rgb before = screen.HasPixels() ? previewPixel() : Rgb{};
    SaveCheckedFrame(screen, "clan-badge-editor");

    // The icon's minus wraps to the last icon; the preview and the selector show it.
    screen.Click(editor + "/Icon/Minus");
    Step(1);
    // The selection starts at 1 and index 0 is not part of the cycle: minus on 1 gives the last
    // index. With 30 sprites that is 29, and the two plus clicks below then go 29, 1, 2, which is
    // why 2 is expected.
    EXPECT_EQ(form.selectionClanIconIndex, static_cast<int32_t>(sprites.clanIcons.size()) - 1);
    EXPECT_EQ(form.clanIconPreivew->sprite, sprites.clanIcons.back());
    EXPECT_EQ(form.clanIconSelector->sprite, sprites.clanIcons.back());
    if (screen.HasPixels()) {
        EXPECT_FALSE(Near(previewPixel(), before, 4)) << previewPixel() << " stays " << before;
    }
    screen.Click(editor + "/Icon/Plus");
    screen.Click(editor + "/Icon/Plus");
    Step(1);
    EXPECT_EQ(form.selectionClanIconIndex, 2);
    screen.Click(editor + "/Border/Plus");
    Step(1);
    EXPECT_EQ(form.clanBorderPreview->sprite, sprites.clanBorders[2]);
    // The border and its mask share one index, so a border step has to change both; otherwise the
    // background would be cut to another border's shape.
    EXPECT_EQ(form.clanMaskPreview->sprite, sprites.clanMasks[2]);
    screen.Click(editor + "/Background/Minus");
    Step(1);
    // The background wraps the same way, from its first choice back to its last.
    EXPECT_EQ(form.clanBackgroundPreview->sprite, sprites.clanBackgrounds.back());
    EXPECT_EQ(form.clanIcon->sprite, sprites.clanIcons[1]) << "the form's badge waits for done";
    // Random keeps every part within 1 .. its last index.
    screen.Click(editor + "/Random");
    Step(1);
    EXPECT_GE(form.selectionClanIconIndex, 1);
    EXPECT_EQ(form.clanIconPreivew->sprite, sprites.clanIcons[static_cast<size_t>(form.selectionClanIconIndex)]);
    screen.Click(editor + "/Icon/Plus");
    Step(1);
    // The indices are read back and not computed, because random leaves them unknown and the plus
    // after it may have wrapped from the last icon to 1. They are taken before done, to compare
    // with what the form stores.
    const int32_t icon = form.selectionClanIconIndex, border = form.selectionClanBorderIndex;
    const int32_t background = form.selectionClanBackgroundIndex;
    // Done: the form's badge takes the preview's parts.
    screen.Click(editor + "/Done");
    Step(2);
    EXPECT_FALSE(form.iconSelectionUI->ActiveSelf());
    EXPECT_EQ(std::vector<int32_t>({form.clanIconIndex, form.clanBorderIndex, form.clanBackgroundIndex}),
              std::vector<int32_t>({icon, border, background}));
    EXPECT_EQ(form.clanIcon->sprite, sprites.clanIcons[static_cast<size_t>(icon)]);
    EXPECT_EQ(form.clanBorder->sprite, sprites.clanBorders[static_cast<size_t>(border)]);
    // Both branches reopen the editor, which the tile click below needs. Where there are pixels,
    // the form's badge is sampled first and the preview is then compared at the same fraction of
    // its own icon, with a tolerance of 10 because they are two separately drawn nodes.
    if (screen.HasPixels()) {
        const Rgb shown = screen.PixelIn(kContentRoot + "/Badge/Art/Icon", {0.15f, 0.5f});
        screen.Click(kContentRoot + "/Badge/Edit");
        Step(20);
        EXPECT_TRUE(Near(previewPixel(), shown, 10)) << "the preview reopens on the form's badge";
    } else {
        screen.Click(kContentRoot + "/Badge/Edit");
        Step(20);
    }
    // A tile sets its part at once and closes the editor; close leaves the badge alone.
    screen.Click(editor + "/BackgroundTiles/BackgroundTile1");
    Step(2);
    // The tile's number is the index it sets. Only the background changes, so the icon stored by
    // done still holds for the check after close.
    EXPECT_EQ(form.clanBackgroundIndex, 1);
    EXPECT_FALSE(form.iconSelectionUI->ActiveSelf());
    screen.Click(kContentRoot + "/Badge/Edit");
    Step(20);
    screen.Click(editor + "/Icon/Plus");
    screen.Click(editor + "/Close");
    Step(2);
    EXPECT_FALSE(form.iconSelectionUI->ActiveSelf());
    // The plus click had moved the editor's selection on by one; close drops that, and the form
    // keeps the icon it had.
    EXPECT_EQ(form.clanIconIndex, icon);
    SaveCheckedFrame(screen, "clan-creation-badge");
}

TEST_P(BrowseClansWindow, OnlineThePageResetSearchesAndConfirmedScoreTextsReachTheCriteriaSearch) {
    // The answers, the server settings and the HTTP client are set up before offline mode is
    // switched off and the page initialised, so the first request already finds its answer. Both
    // searches return an empty list.
    Testing::FakeGameServer server;
    server.Standing("clans/defaultclansearch/", Testing::Answer::Json({{"Clans", nlohmann::json::array()}}));
    server.Standing("clans/searchclans/", Testing::Answer::Json({{"Clans", nlohmann::json::array()}}));
    ASSERT_TRUE(WebAPIRequest::ConfigureServer(screen.engine(), server.Settings()));
    WebAPIRequest::SetUpHttpClient(screen.engine());
    GameMaster::instance(screen.engine())->offlineMode = false;
    const auto requests = [&](std::string_view kind) {
        std::vector<Platform::Testing::RecordedRequest> found;
        // Filters by a part of the path and returns copies. "searchclans" doesn't occur in
        // "defaultclansearch", so neither filter counts the other search's requests.
        for (const auto& r : server.Requests())
            if (r.path.find(kind) != std::string::npos) found.push_back(r);
        return found;
    };
    const auto runUntil = [&](const std::function<bool()>& done) {
        // The server answers in real time while the scene runs on its stepped clock, so each round
        // advances the scene by 0.02 and also sleeps a millisecond. It gives up after 2000 rounds
        // and returns the condition's final state, so the caller's assertion reports a timeout.
        for (int i = 0; i < 2000 && !done(); ++i) {
            screen.Step(1, 0.02f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    };
    // The browser first shown while the battle page is current: no search until the page reset.
    SDD::Player& player = *pmc().player;
    // The steps of OpenPage are repeated here because this test has to look at the browser between
    // the page's initialisation and the footer click.
    player.ClanID.reset();
    player.ClanName.reset();
    player.PlayerProgress->Level = 3;
    ASSERT_NE(menu().currentPage, 3);
    page().Initialize(&pmc());
    for (int i = 0; i < 100 && screen.engine().time().UnscaledNow() < Menu().startTime + Menu().startDelay; ++i) Step();
    ASSERT_TRUE(browser().object().ActiveInHierarchy());
    EXPECT_FALSE(browser().initialSearchMade);
    Step(5);
    EXPECT_TRUE(requests("defaultclansearch").empty());
    screen.Click("Footer/ClanButton");
    ASSERT_TRUE(runUntil([&] { return !requests("defaultclansearch").empty(); })) << "the page reset's search";
    EXPECT_TRUE(browser().initialSearchMade);
    // The reply holds no clans, so what this waits for is the options row, which the next clicks
    // need.
    ASSERT_TRUE(runUntil([&] { return !browser().list->entryUIs.empty(); }));
    Step(5);

    // Expanded; the minimum score's field confirmed as it shows "2,000" reads 0, the maximum at
    // its no-limit step shows ">20,000" and, confirmed, stays there.
    screen.Click(kContent + "/AdvancedOptionsRow/ShowHide");
    Step(3);
    const std::string score = kContent + "/AdvancedOptionsRow/Expanded/Score";
    EXPECT_EQ(screen.ReadText(score + "/Min/Field"), "2,000");
    screen.Click(score + "/Min/Field");
    // Return confirms the field with the text it already shows, since nothing was typed after the
    // click.
    screen.TapKey(Platform::KeyCode::Return);
    Step(1);
    EXPECT_EQ(browser().minScoreIndex, 0);
    EXPECT_EQ(screen.ReadText(score + "/Min/Label"), "0");
    // Set directly to one step below the no-limit step, which saves clicking all the way up. The
    // real plus click then takes it to 41 and rewrites the label and the field.
    browser().maxScoreIndex = 40;
    screen.Click(score + "/Max/Plus");
    Step(1);
    EXPECT_EQ(screen.ReadText(score + "/Max/Label"), ">20,000");
    EXPECT_EQ(screen.ReadText(score + "/Max/Field"), ">20,000");
    screen.Click(score + "/Max/Field");
    screen.TapKey(Platform::KeyCode::Return);
    Step(1);
    EXPECT_EQ(browser().maxScoreIndex, 41);
    screen.Click(std::string(kBrowser) + "/SearchBar/Search");
    ASSERT_TRUE(runUntil([&] { return !requests("searchclans").empty(); }));
    const auto sent = requests("searchclans").back();
    EXPECT_EQ(sent.Field("minScore"), "0");
    // No limit is sent as the largest 32-bit signed value, so the request carries a number for the
    // maximum in this case too.
    EXPECT_EQ(sent.Field("maxScore"), "2147483647");
    EXPECT_EQ(sent.Field("open"), "1");
    EXPECT_EQ(sent.Field("private"), "0");
    // The criteria search must not set off a second default search, so the count is still the one
    // made by the page reset.
    EXPECT_EQ(requests("defaultclansearch").size(), 1u);
}

// Runs each test above once per backend, with the backend's name in the test's name.
INSTANTIATE_TEST_SUITE_P(Backends, BrowseClansWindow, BothBackends, BackendName);

}  // namespace
}  // namespace Quarrystone::Drovn::Game::ScreenTesting
