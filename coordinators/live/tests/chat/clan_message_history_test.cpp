/*
 * Feeds messages to a bounded history and checks what a walk over it then yields. Each test builds
 * messages with only an id, a type and a text, adds them, and compares the walk flattened to
 * strings, so one comparison covers content and order together. The rules pinned down are the
 * limit of 75, replacement by id, the filter on message type, and how a walk already under way
 * reacts to later additions.
 */
#include "coordinators/live/clan_message_history.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "lockstep/errors.h"

namespace Quarrystone::Drovn::Game {
namespace {

using SharedDataDefinitions::ClanMessage;
using SharedDataDefinitions::ClanMessageType;

// The id is optional so that a test can tell a missing id from an empty one.
ClanMessage HistoryMessage(std::optional<std::string> id, ClanMessageType type = ClanMessageType::Chat,
                    const std::string& text = "") {
    ClanMessage m;
    m.id = std::move(id);
    m.messageType = type;
    m.MessageText = text;
    return m;
}

// The ids and texts of a full walk, as "id=text".
std::vector<std::string> Walked(const ClanMessageHistory& history) {
    std::vector<std::string> seen;
    for (const ClanMessage& m : history.GetMessageHistory()) {
        // A missing id prints as "<null>" and an empty one as nothing, so the two stay distinct in
        // the expected lists.
        seen.push_back(m.id.value_or("<null>") + "=" + m.MessageText.value_or(""));
    }
    return seen;
}

TEST(ClanMessageHistoryTest, KeepsTheLast75InArrivalOrder) {
    ClanMessageHistory history;
    EXPECT_TRUE(Walked(history).empty());
    for (int i = 1; i <= 75; ++i) history.AddMessage(HistoryMessage("m" + std::to_string(i)));
    std::vector<std::string> seen = Walked(history);
    ASSERT_EQ(seen.size(), 75u);
    EXPECT_EQ(seen.front(), "m1=");
    EXPECT_EQ(seen.back(), "m75=");
    // The 76th message pushes out the oldest, m1, so the count stays at 75 and m2 comes first.
    history.AddMessage(HistoryMessage("m76"));
    seen = Walked(history);
    ASSERT_EQ(seen.size(), 75u);
    EXPECT_EQ(seen.front(), "m2=");
    EXPECT_EQ(seen.back(), "m76=");
}

TEST(ClanMessageHistoryTest, AKnownIdIsReplacedInPlaceWithoutATrim) {
    struct Case {
        const char* name;
        std::vector<ClanMessage> added;
        std::vector<std::string> kept;
    };
    // A repeated id keeps the position of its first arrival but takes the new content, even when
    // the type differs: a, b, c and then b again gives a, the new b, c.
    const Case cases[] = {
        {"same id in the middle",
         {HistoryMessage("a", ClanMessageType::Chat, "1"), HistoryMessage("b", ClanMessageType::Chat, "2"),
          HistoryMessage("c", ClanMessageType::Chat, "3"), HistoryMessage("b", ClanMessageType::DonationRequest, "new")},
         {"a=1", "b=new", "c=3"}},
        {"two messages without an id are the same message",
         {HistoryMessage(std::nullopt, ClanMessageType::Chat, "1"), HistoryMessage("x", ClanMessageType::Chat, "2"),
          HistoryMessage(std::nullopt, ClanMessageType::RuneUpgraded, "3")},
         {"<null>=3", "x=2"}},
        {"an empty id is not a missing one",
         {HistoryMessage(std::nullopt, ClanMessageType::Chat, "1"), HistoryMessage("", ClanMessageType::Chat, "2")},
         {"<null>=1", "=2"}},
        {"ids compare exactly", {HistoryMessage("A"), HistoryMessage("a")}, {"A=", "a="}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClanMessageHistory history;
        for (const ClanMessage& m : c.added) history.AddMessage(m);
        EXPECT_EQ(Walked(history), c.kept);
    }

    // At the limit, a replacement trims nothing.
    ClanMessageHistory full;
    for (int i = 1; i <= 75; ++i) full.AddMessage(HistoryMessage("m" + std::to_string(i)));
    // m1 is the oldest entry, so a trim would remove it first. Finding it still in front with the
    // new text shows both the replacement and the absence of a trim.
    full.AddMessage(HistoryMessage("m1", ClanMessageType::Chat, "edited"));
    const std::vector<std::string> seen = Walked(full);
    ASSERT_EQ(seen.size(), 75u);
    EXPECT_EQ(seen.front(), "m1=edited");
}

TEST(ClanMessageHistoryTest, OnlyThePersistentTypesEnter) {
    ClanMessageHistory history;
    // The id carries the type number, so the expected list reads as the accepted types: 0 to 3 and
    // 22. The other 21 of the 26 are dropped without an error.
    for (int32_t type = 0; type <= 25; ++type) {
        history.AddMessage(HistoryMessage("t" + std::to_string(type), static_cast<ClanMessageType>(type)));
    }
    EXPECT_EQ(Walked(history), (std::vector<std::string>{"t0=", "t1=", "t2=", "t3=", "t22="}));
}

TEST(ClanMessageHistoryTest, AWalkReadsTheCountAtEveryStepAndCannotBeRestarted) {
    ClanMessageHistory history;
    history.AddMessage(HistoryMessage("a"));
    history.AddMessage(HistoryMessage("b"));
    // The walk is kept in a variable so that begin() can be called again after the loop has used
    // it once.
    ClanMessageHistory::Walk walk = history.GetMessageHistory();
    std::vector<std::string> seen;
    for (const ClanMessage& m : walk) {
        seen.push_back(*m.id);
        // A message added while the walk runs is still reached.
        if (*m.id == "a") history.AddMessage(HistoryMessage("c"));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_THROW(walk.begin(), InvalidOperationException);

    // A trim during the walk shifts the positions under it: the message after the current one
    // moves to the current position and is skipped.
    ClanMessageHistory full;
    for (int i = 1; i <= 75; ++i) full.AddMessage(HistoryMessage("m" + std::to_string(i)));
    seen.clear();
    for (const ClanMessage& m : full.GetMessageHistory()) {
        seen.push_back(*m.id);
        if (*m.id == "m1") full.AddMessage(HistoryMessage("m76"));
    }
    // The count is still 75 although m2 was missed: m1, then m3 to m76, which is 74 more.
    ASSERT_EQ(seen.size(), 75u);
    EXPECT_EQ(seen[0], "m1");
    EXPECT_EQ(seen[1], "m3");
    EXPECT_EQ(seen.back(), "m76");
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
