// The news document's filters and texts, the unseen marker, faulty documents, the rows' picture
// addresses and the daily login bonus text, as tables of edge cases.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/meta_ruleset.h"
#include "ui/menu/news/news_document.h"
#include "ui/menu/news/news_item.h"
#include "ui/menu/news/news_ui.h"

namespace Quarrystone::Drovn::Game {
namespace {

namespace SDD = SharedDataDefinitions;
using News::ReadNewsDocument;

// The clock is a fixed noon, so the dates in the tables can sit one second to either side of a
// limit and give the same result on any day.
const DateTime kNow = DateTime::FromParts(2026, 6, 15, 12, 0, 0, 0, DateTimeKind::Utc);

// The items go in as raw text, neither separated nor escaped. A caller with several items puts the
// commas between them, and a fault test can pass something that is no item at all.
std::string Doc(const std::string& items) { return R"({"news":[)" + items + "]}"; }
// The extra text lands straight after the languages value, so it must bring its own leading comma,
// as in ,"platform":"ALL". The default block is English.
std::string Item(const std::string& date, const std::string& extra = "",
                 const std::string& languages = R"([{"language":"en","headline":"H","text":"T"}])") {
    return R"({"date":")" + date + R"(","languages":)" + languages + extra + "}";
}

// The reader's language is French, yet the default English block still makes a row, because en
// blocks are read as well. With a marker of 0, a shown item dated a minute or more into 2001
// counts as unseen.
News::ReadingContext Context(int32_t latestSeen = 0) {
    return {.now = kNow, .platform = "Android", .language = "fr", .latestSeen = latestSeen, .rows = true};
}

// Rows and unseen news are expected separately, because an item can pass the filters and count as
// news while none of its blocks gives a row.
struct FilterCase {
    const char* name;
    std::string document;
    size_t rows;
    bool hasNews;
};

// A start date is inclusive and an end date exclusive: an item dated 12:00:00 shows at that
// second, while one ending then is gone. An item without an end lasts less than 365 days. From
// 2025-06-15 12:00:00 to the fixed clock is exactly 365 days, so it is dropped, and one second
// later it still shows.
TEST(NewsDocument, FiltersItemsByTimePlatformAndBuild) {
    const std::vector<FilterCase> cases = {
        {"shown", Doc(Item("2026-06-01T00:00:00Z")), 1, true},
        {"dated in the future", Doc(Item("2026-06-15T12:00:01Z")), 0, false},
        {"dated now", Doc(Item("2026-06-15T12:00:00Z")), 1, true},
        {"ended now", Doc(Item("2026-06-01T00:00:00Z", R"(,"endDate":"2026-06-15T12:00:00Z")")), 0, false},
        {"ends later", Doc(Item("2026-06-01T00:00:00Z", R"(,"endDate":"2026-06-15T12:00:01Z")")), 1, true},
        {"365 days without an end", Doc(Item("2025-06-15T12:00:01Z")), 1, true},
        {"past 365 days without an end", Doc(Item("2025-06-15T12:00:00Z")), 0, false},
        {"platform ALL", Doc(Item("2026-06-01T00:00:00Z", R"(,"platform":"ALL")")), 1, true},
        {"platform android in another case", Doc(Item("2026-06-01T00:00:00Z", R"(,"platform":"aNdRoId")")), 1, true},
        {"another platform", Doc(Item("2026-06-01T00:00:00Z", R"(,"platform":"ios")")), 0, false},
        {"build chinaonly", Doc(Item("2026-06-01T00:00:00Z", R"(,"build":"ChinaOnly")")), 0, false},
        {"another build", Doc(Item("2026-06-01T00:00:00Z", R"(,"build":"beta")")), 1, true},
        {"no block of the languages: unseen, no row",
         Doc(Item("2026-06-01T00:00:00Z", "", R"([{"language":"de","headline":"H","text":"T"}])")), 0, true},
        {"a null headline: unseen, no row",
         Doc(Item("2026-06-01T00:00:00Z", "", R"([{"language":"en","headline":null,"text":"T"}])")), 0, true},
    };
    for (const FilterCase& c : cases) {
        const std::optional<News::Reading> r = ReadNewsDocument(c.document, Context());
        // The assertion ends the test at the first refused document, since the lines after it
        // dereference the result.
        ASSERT_TRUE(r) << c.name;
        EXPECT_EQ(r->items.size(), c.rows) << c.name;
        EXPECT_EQ(r->hasNews, c.hasNews) << c.name;
    }
}

// Blocks are read in document order, and each one in the current language or in en overwrites the
// headline, so position decides and not preference. Button text and link change only as a pair:
// "Vas-y" has no link, so "Go" and its address stay. An image likewise survives a later block that
// has none.
TEST(NewsDocument, TheLastMatchingBlockWinsAndAButtonNeedsItsLink) {
    struct Case {
        const char* name;
        std::string languages;
        std::string headline, buttonText, link, image;
    };
    const std::vector<Case> cases = {
        {"current language first, then en: en",
         R"([{"language":"fr","headline":"Bonjour","text":"t"},{"language":"en","headline":"Hello","text":"t"}])", "Hello",
         "", "", ""},
        {"en first: the current language",
         R"([{"language":"en","headline":"Hello","text":"t"},{"language":"fr","headline":"Bonjour","text":"t"}])", "Bonjour",
         "", "", ""},
        {"a button without its link keeps the earlier one",
         R"([{"language":"en","headline":"A","text":"t","button":"Go","link":"https://a.example/x"},)"
         R"({"language":"fr","headline":"B","text":"t","button":"Vas-y"}])",
         "B", "Go", "https://a.example/x", ""},
        {"the last block with an image",
         R"([{"language":"en","headline":"A","text":"t","image":"https://i/1.png"},{"language":"fr","headline":"B","text":"t"}])",
         "B", "", "", "https://i/1.png"},
        {"another language is not read",
         R"([{"language":"en","headline":"A","text":"t"},{"language":"de","headline":"C","text":"t"}])", "A", "", "", ""},
    };
    for (const Case& c : cases) {
        const std::optional<News::Reading> r = ReadNewsDocument(Doc(Item("2026-06-01T00:00:00Z", "", c.languages)), Context());
        // Both halves are needed before items[0] is read: the document was accepted, and it gave
        // exactly one row.
        ASSERT_TRUE(r && r->items.size() == 1) << c.name;
        const News::Item& item = r->items[0];
        // No case expects "-", so a missing headline fails here instead of passing for an empty
        // one.
        EXPECT_EQ(item.headline.value_or("-"), c.headline) << c.name;
        EXPECT_EQ(item.buttonText, c.buttonText) << c.name;
        EXPECT_EQ(item.link.value_or(""), c.link) << c.name;
        EXPECT_EQ(item.image, c.image) << c.name;
    }
}

// The marker is a count of whole minutes with the seconds cut off, so 00:01:59 gives 1. An item is
// new only if its minute is greater than the marker.
TEST(NewsDocument, TheMarkerCountsWholeMinutesAndTakesTheNewestFilteredDate) {
    // This marker is 10:30 on 1 June. The items at 10:30:20 and 10:30:50 fall in the same minute
    // and so are already seen.
    const int32_t minute = News::MinutesSince2001(DateTime::FromParts(2026, 6, 1, 10, 30));
    EXPECT_EQ(News::MinutesSince2001(DateTime::FromParts(2001, 1, 1)), 0);
    EXPECT_EQ(News::MinutesSince2001(DateTime::FromParts(2001, 1, 1, 0, 1, 59)), 1);
    // Two items in the marker's own minute are not new; a later one is, even without a row.
    const std::string doc = Doc(Item("2026-06-01T10:30:20Z") + "," + Item("2026-06-01T10:30:50Z") + "," +
                                Item("2026-06-02T00:00:00Z", "", R"([{"language":"de","headline":"H","text":"T"}])") + "," +
                                Item("2026-07-01T00:00:00Z"));
    const std::optional<News::Reading> seen = ReadNewsDocument(doc, Context(minute));
    ASSERT_TRUE(seen);
    EXPECT_TRUE(seen->hasNews);
    // The German item of 2 June makes no row but still moves the marker. The item of 1 July lies
    // after the clock and is filtered out, so it must not move it.
    EXPECT_EQ(seen->latestSeen, News::MinutesSince2001(DateTime::FromParts(2026, 6, 2)));
    const std::optional<News::Reading> none =
        ReadNewsDocument(Doc(Item("2026-06-01T10:30:20Z") + "," + Item("2026-06-01T10:30:50Z")), Context(minute));
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->hasNews);
    // With nothing newer, the marker comes back as it was passed in.
    EXPECT_EQ(none->latestSeen, minute);
}

// Turning rows off skips only the building of items. The filters still run and still set the
// unseen flag.
TEST(NewsDocument, AHiddenPopupCountsButMakesNoRows) {
    News::ReadingContext hidden = Context();
    hidden.rows = false;
    const std::optional<News::Reading> r = ReadNewsDocument(Doc(Item("2026-06-01T00:00:00Z")), hidden);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->hasNews);
    EXPECT_TRUE(r->items.empty());
}

// One fault anywhere refuses the whole document; the faulty item is not just skipped. That holds
// for filtered items too: the one dated 2030 would not be shown, yet its en block without headline
// and text still spoils the document.
TEST(NewsDocument, AFaultyDocumentIsNoDocument) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"not JSON", "{\"news\":["},
        {"an empty text", ""},
        {"an array", "[]"},
        {"no news", R"({"items":[]})"},
        {"news not a list", R"({"news":{}})"},
        {"an item not an object", Doc("3")},
        {"no date", Doc(R"({"languages":[]})")},
        {"a date that is no date", Doc(Item("yesterday"))},
        {"an end that is no date", Doc(Item("2026-06-01T00:00:00Z", R"(,"endDate":5)"))},
        {"no languages", Doc(R"({"date":"2026-06-01T00:00:00Z"})")},
        {"a block without its language", Doc(Item("2026-06-01T00:00:00Z", "", R"([{"headline":"H","text":"T"}])"))},
        {"a matching block without text", Doc(Item("2026-06-01T00:00:00Z", "", R"([{"language":"en","headline":"H"}])"))},
        {"a fault in an item that is not shown", Doc(Item("2030-01-01T00:00:00Z", "", R"([{"language":"en"}])"))},
        {"nested past the reader's limits", Doc(std::string(5000, '[') + std::string(5000, ']'))},
    };
    for (const auto& [name, text] : cases) EXPECT_FALSE(ReadNewsDocument(text, Context())) << name;
    // An empty list is a valid document, so the refusals above come from the faults and not from
    // having nothing to show.
    EXPECT_TRUE(ReadNewsDocument(R"({"news":[]})", Context()));
}

// An image address must start with the store's prefix and go on past it, and the cache name is its
// last part with the slash kept. A video's id is what follows the watch prefix; it becomes part of
// the thumbnail address and the cache name, so slashes and query characters are refused. Plain
// http is accepted in the loopback case.
TEST(NewsPictures, AddressesAndVideoIdsAreChecked) {
    const News::Addresses a;
    const std::string store = "https://files.example/news/";
    // An empty url means that no picture is expected, and the other expected fields are then not
    // compared.
    struct Case {
        const char* name;
        std::optional<News::Picture> got;
        std::string url, cacheName;
        bool video;
    };
    const std::string watch = a.videoWatchPrefix;
    const std::vector<Case> cases = {
        {"an image of the store", News::ImagePicture(store + "banner.png", store), store + "banner.png", "/banner.png", false},
        {"an address no longer than the prefix", News::ImagePicture(store, store), "", "", false},
        {"a shorter address", News::ImagePicture("https://f/", store), "", "", false},
        {"plain http elsewhere", News::ImagePicture("http://files.example/news/banner.png", store), "", "", false},
        {"plain http to loopback", News::ImagePicture("http://127.0.0.1:9/news/banner.png", "http://127.0.0.1:9/news/"),
         "http://127.0.0.1:9/news/banner.png", "/banner.png", false},
        {"a video", News::VideoPicture(watch + "Ab-_9", a), "https://thumbs.drovn.example/vi/Ab-_9/large.jpg", "/Ab-_9.jpg", true},
        {"a video id with a slash", News::VideoPicture(watch + "../x", a), "", "", false},
        {"a video id with a query", News::VideoPicture(watch + "abc&t=3", a), "", "", false},
        {"a video id of 65", News::VideoPicture(watch + std::string(65, 'a'), a), "", "", false},
        {"a video link no longer than the prefix", News::VideoPicture(watch, a), "", "", false},
        {"another host", News::VideoPicture("https://other.example/watch?v=abcdefghijklmnopqrstuvwxyzabcdef", a), "", "", false},
    };
    for (const Case& c : cases) {
        // This compares presence with expectation first, so a picture that should have been
        // refused fails here, before the loop skips the refused cases.
        ASSERT_EQ(c.got.has_value(), !c.url.empty()) << c.name;
        if (!c.got) continue;
        EXPECT_EQ(c.got->url, c.url) << c.name;
        EXPECT_EQ(c.got->cacheName, c.cacheName) << c.name;
        EXPECT_EQ(c.got->isVideo, c.video) << c.name;
    }
    // Together with the 65-character case this fixes the limit: 64 characters are still an id.
    EXPECT_TRUE(News::IsVideoId(std::string(64, 'z')));
}

// A default DateTime stands for no date and gives empty text. The second check asks only for some
// text, so it does not depend on the date format.
TEST(NewsRow, TheSmallestDateHasNoText) {
    EXPECT_EQ(NewsItem::DateText(DateTime()), "");
    EXPECT_FALSE(NewsItem::DateText(DateTime::FromParts(2026, 3, 5)).empty());
}

// The day is a zero-based index and tomorrow is the next row, held at the last one. Day 0 reads
// row 1, the 2 gems; day 2 would need row 3 of a three-row table, so it stays on row 2, the 7
// dust, as does day 9.
TEST(DailyLoginBonus, TodayAndTomorrowFromTheTable) {
    SDD::MetaRuleset rules;
    // Each row awards a different currency, so the expected text shows which row was read.
    rules.ConsecutiveLoginDayRewards = std::vector<SDD::LoginDayReward>{{.GoldAward = 10}, {.GemAward = 2}, {.DustAward = 7}};
    // The lookup returns the key in brackets, which keeps the expected text free of any
    // translation.
    const auto key = [](std::string_view k) { return "[" + std::string(k) + "]"; };
    SDD::PlayerInboxEntry entry;
    entry.EntryType = SDD::InboxEntryType::DailyLoginBonus;
    entry.GoldAward = 1500;
    entry.GemAward = 3;
    struct Case {
        const char* name;
        int32_t day;
        const SDD::MetaRuleset* rules;
        std::string tomorrow;
    };
    // Gems come before gold, and an award that is not set, here dust, gets no line. The heading
    // for tomorrow is part of the text even when no line follows it. Today's lines have a space
    // before the colon and tomorrow's do not.
    const std::string today = "[LoginRewardToday]\r\n\r\n[Gems] : x3\r\n[Gold] : x1500\r\n\r\n[LoginRewardTomorrow]\r\n\r\n";
    SDD::MetaRuleset empty;
    empty.ConsecutiveLoginDayRewards = std::vector<SDD::LoginDayReward>{};
    const std::vector<Case> cases = {
        {"the next day", 0, &rules, "[Gems]: x2\r\n"},
        {"the last day repeats", 2, &rules, "[Dust]: x7\r\n"},
        {"past the table: its last day", 9, &rules, "[Dust]: x7\r\n"},
        {"an empty table: no tomorrow", 0, &empty, ""},
        {"no rules: no tomorrow", 0, nullptr, ""},
    };
    for (const Case& c : cases) {
        // The entry is shared by the cases and only its day changes, so the part for today is the
        // same in each.
        entry.DayAward = c.day;
        EXPECT_EQ(DailyLoginBonusText(entry, c.rules, key), today + c.tomorrow) << c.name;
    }
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
