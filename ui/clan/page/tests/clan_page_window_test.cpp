// The clan page in the client's menu scene, on both backends, as a player reaches it from the
// footer: a clan member's hub on the real chat connection to the fake chat server, rows of three
// kinds drawn in their colours, the chat box opened by its button, a typed text sent with Return
// and its echo drawn as an own row, Escape closing the box for one frame's worth of back key, and
// a drag down past 200 asking for older messages. The locked label below level 2.

#include <gtest/gtest.h>

#include <string>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "coordinators/live/tests/support/fake_chat_server.h"
#include "ui/clan/hub/clan_hub.h"
#include "ui/clan/page/clan_page.h"
#include "ui/clan/page/clan_page_template.h"
#include "ui/menu/main_menu_ui.h"
#include "ui/menu/menu_kit.h"
#include "ui/testing/menu/menu_scene.h"
#include "ui/clan/page/tests/support/clan_window_fixture.h"
#include "ui/testing/screenshot_file.h"

namespace Quarrystone::Drovn::Game::ScreenTesting {
namespace {

namespace SDD = SharedDataDefinitions;
using Type = SDD::ClanMessageType;
using Testing::FakeChatServer;

constexpr const char* kHub = "ClanPage/ClanUI/ClanHubUI";

SDD::ClanMessage Line(Type type, std::string id, std::string from, std::string text) {
    SDD::ClanMessage m;
    m.messageType = type;
    m.id = std::move(id);
    m.InitiatingPlayer = std::move(from);
    m.InitiatingPlayerRank = SDD::ClanRank::Member;
    m.PlayerName = "Bo";
    m.MessageText = std::move(text);
    return m;
}

class ClanPageWindow : public ClanWindowTest {
protected:
    // The demonstration player as a clan member at level 3, on the chat server.
    void JoinClan() {
        SDD::Player& player = *pmc().player;
        player.ClanID = "clan-1";
        player.PublicProfileID = "pp-1";
        player.PlayerProgress->Level = 3;
        page().Initialize(&pmc());
        ConnectChat();
    }
    // The texts of the shown rows of a kind (pooled rows are inactive), top first.
    std::vector<std::string> RowTexts(const std::string& content, const std::string& row) {
        std::vector<std::string> texts;
        for (Platform::GameObject* r : screen.FindAll(content + "/" + row + "/Text"))
            if (r->ActiveInHierarchy()) texts.push_back(r->Find<Platform::Text>()->text());
        return texts;
    }
    // A pixel of the shown row of a kind at a fraction of its rectangle.
    Rgb RowPixel(const std::string& content, const std::string& row, glm::vec2 fraction) {
        for (Platform::GameObject* r : screen.FindAll(content + "/" + row))
            if (r->ActiveInHierarchy()) {
                const Platform::Rect rect = screen.ScreenRect(*r);
                const glm::vec2 p = rect.min() + rect.size() * fraction;
                return screen.Pixel({static_cast<int>(p.x), static_cast<int>(p.y)});
            }
        return {};
    }
};

TEST_P(ClanPageWindow, BelowLevelTwoThePageShowsOnlyTheLockedLabel) {
    pmc().player->PlayerProgress->Level = 1;
    pmc().player->ClanID = "clan-1";
    page().Initialize(&pmc());
    OpenPage();
    EXPECT_TRUE(page().lockedScreen->object().ActiveInHierarchy());
    EXPECT_FALSE(hub().object().ActiveSelf());
    EXPECT_EQ(screen.ReadText("ClanPage/ClanUI/LockedClanLabel/Label"), "Clans unlock at level 3");
}

TEST_P(ClanPageWindow, TheHubDrawsItsRowsAndSendsTheTypedText) {
    JoinClan();
    OpenPage();
    ASSERT_EQ(menu().currentPage, 3);
    chat.Push(Line(Type::Chat, "m1", "pp-2", "hello from Bo"));
    SDD::ClanMessage joined = Line(Type::SystemNotification, "a1", "pp-3", "ClanJoinPlayerMsg");
    joined.affectedPlayerName = "Cy";
    chat.Push(joined);
    chat.Push(Line(Type::Chat, "m2", "pp-1", "my own words"));
    chat.Push(Line(Type::HeartBeat, "hb", "", ""));
    ASSERT_TRUE(StepUntil([&] { return hub().readyForNewMessages && hub().list->entryUIs.size() == 3; }));
    Step(5);
    // The hub fills its page: its bar right above the menu's footer, the list from there up to
    // under the hub's own header (itself under the menu's header), the rows' content at the
    // list's top left.
    const Platform::Rect footer = screen.ScreenRect("Footer");
    const Platform::Rect bar = screen.ScreenRect(std::string(kHub) + "/Bar");
    const Platform::Rect header = screen.ScreenRect(std::string(kHub) + "/HeaderArea");
    const Platform::Rect view = screen.ScreenRect(std::string(kHub) + "/ChatView");
    const Platform::Rect rows = screen.ScreenRect(std::string(kHub) + "/ChatView/List/Viewport/Content");
    EXPECT_NEAR(bar.y, footer.y + footer.height, 1);
    EXPECT_NEAR(view.y, bar.y + bar.height, 1);
    EXPECT_NEAR(view.x, 0, 1);
    EXPECT_NEAR(view.width, screen.Size().x, 1);
    EXPECT_NEAR(header.y + header.height, screen.Size().y * (1 - 170.0f / 1920), 1);
    EXPECT_NEAR(view.y + view.height, header.y, 1);
    EXPECT_NEAR(rows.x, view.x, 1);
    // The content's top at the list's top, less how far the list has scrolled.
    const float scrolled = hub().list->scrollRect->content->anchoredPosition().y * screen.Size().x / 1080;
    EXPECT_NEAR(rows.y + rows.height - scrolled, view.y + view.height, 1);
    const std::string content = std::string(kHub) + "/ChatView/List/Viewport/Content";
    EXPECT_EQ(RowTexts(content, "MemberChatRow"), std::vector<std::string>{"hello from Bo"});
    EXPECT_EQ(RowTexts(content, "ActivityRow"), std::vector<std::string>{"Cy joined the clan"});
    EXPECT_EQ(RowTexts(content, "OwnChatRow"), std::vector<std::string>{"my own words"});
    if (screen.HasPixels()) {
        // Each row in its own colour, read at its left edge below its name line.
        EXPECT_TRUE(Near(RowPixel(content, "MemberChatRow", {0.01f, 0.1f}), {41, 61, 107}));
        EXPECT_TRUE(Near(RowPixel(content, "ActivityRow", {0.01f, 0.1f}), {64, 115, 166}));
        EXPECT_TRUE(Near(RowPixel(content, "OwnChatRow", {0.01f, 0.1f}), {46, 107, 61}));
    }
    SaveCheckedFrame(screen, "clan-hub-rows");

    // A plain member's name stands where the rank icon would be; a leader's beside the icon.
    for (const Platform::Ref<VirtualListEntry>& row : hub().list->entryUIs)
        if (auto* line = dynamic_cast<ClanMessageUI*>(row.get())) {
            EXPECT_FALSE(line->rankIcon->object().ActiveSelf());
            EXPECT_FLOAT_EQ(Platform::RectOf(line->nameLabel->object()).anchoredPosition().x, line->memberOffset);
        }
    SDD::ClanMessage leader = Line(Type::Chat, "m3", "pp-4", "from the top");
    leader.InitiatingPlayerRank = SDD::ClanRank::Leader;
    chat.Push(leader);
    ASSERT_TRUE(StepUntil([&] { return hub().chatMessageData.size() == 3; }));
    Step(10);
    bool leaderShown = false;
    for (const Platform::Ref<VirtualListEntry>& row : hub().list->entryUIs)
        if (auto* line = dynamic_cast<ClanMessageUI*>(row.get()); line && line->contentsLabel->text() == "from the top") {
            leaderShown = true;
            EXPECT_TRUE(line->rankIcon->object().ActiveSelf());
            // The icon at its row's top left, however wide the list.
            const float unit = static_cast<float>(screen.Size().x) / 1080;
            const Platform::Rect icon = screen.ScreenRect(line->rankIcon->object());
            const Platform::Rect whole = screen.ScreenRect(line->object());
            EXPECT_NEAR(icon.x - whole.x, 24 * unit, 1);
            EXPECT_NEAR(whole.y + whole.height - (icon.y + icon.height), 10 * unit, 1);
            EXPECT_FLOAT_EQ(Platform::RectOf(line->nameLabel->object()).anchoredPosition().x, line->nonMemberOffset);
        }
    EXPECT_TRUE(leaderShown);

    // The chat button opens the box; the typed text goes with Return.
    screen.Click(std::string(kHub) + "/Bar/OpenChat");
    Step();
    ASSERT_TRUE(hub().chatBox->ActiveInHierarchy());
    EXPECT_TRUE(hub().messageInputField->isFocused());
    screen.Type("gg all");
    screen.TapKey(Platform::KeyCode::Return);
    ASSERT_TRUE(StepUntil([&] { return !Sent(Type::Chat).empty(); }));
    EXPECT_EQ(Sent(Type::Chat)[0].MessageText, "gg all");
    EXPECT_FALSE(hub().chatBox->ActiveInHierarchy());
    SDD::ClanMessage echo = Sent(Type::Chat)[0];
    echo.id = "e1";
    chat.Push(echo);
    ASSERT_TRUE(StepUntil([&] { return hub().chatMessageData.size() == 4; }));
    Step(10);
    EXPECT_EQ(RowTexts(content, "OwnChatRow"), (std::vector<std::string>{"my own words", "gg all"}));
    SaveCheckedFrame(screen, "clan-hub-echo");

    // Escape closes the box, and the menu does not take it as a request to leave.
    screen.Click(std::string(kHub) + "/Bar/OpenChat");
    Step();
    ASSERT_TRUE(hub().chatBox->ActiveInHierarchy());
    screen.TapKey(Platform::KeyCode::Escape);
    EXPECT_FALSE(hub().chatBox->ActiveInHierarchy());
    EXPECT_TRUE(hub().inputFieldCanceled);
    Step();
    EXPECT_FALSE(hub().inputFieldCanceled);
    EXPECT_EQ(screen.TryFind("InfoPopupUI/Panel") && screen.Find("InfoPopupUI/Panel").ActiveInHierarchy(), false);

    // A drag down past 200 asks for older messages.
    const glm::vec2 from = screen.PointIn(std::string(kHub) + "/ChatView/List", {0.5f, 0.8f});
    screen.Press(from);
    screen.MoveTo(from - glm::vec2(0, screen.Size().y * 0.45f), 10);
    const bool asked = StepUntil([&] { return !Sent(Type::LoadMoreChatHistory).empty(); }, 20);
    screen.Release();
    SaveCheckedFrame(screen, "clan-hub-pulled");
    ASSERT_TRUE(asked) << hub().list->scrollRect->content->anchoredPosition().y;
    EXPECT_EQ(Sent(Type::LoadMoreChatHistory)[0].targetClanMessageId, "m1");
}

INSTANTIATE_TEST_SUITE_P(Backends, ClanPageWindow, BothBackends, BackendName);

}  // namespace
}  // namespace Quarrystone::Drovn::Game::ScreenTesting
