// The downloaded-image cache on a temporary data path, with a manual client clock: which files
// and stamps each clear keeps, what a save and a load write, and the names it refuses.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/backends/headless/headless_engine.h"
#include "platform/client_clock.h"
#include "platform/prefs/preferences.h"
#include "rules/client_time.h"
#include "server/web_api_request.h"

namespace Quarrystone::Drovn::Game {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Platform::UtcTicks;
using Platform::UtcTime;

// Kept as a 64-bit value for the file sizes below. Five of these make 5242880 bytes, the limit
// named in the table.
constexpr int64_t MiB = 1 << 20;
// In seconds, the unit of the stamps' ages. Seven days come to 604800.
constexpr int64_t Day = 24 * 3600;
// 2026-03-01 12:00:00 UTC.
const UtcTime Start = UtcTime(UtcTicks(17'723'664'000'000'000));

// A 3 by 2 PNG.
const std::vector<uint8_t> SmallPng = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00,
    0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x9D, 0x74, 0x66, 0x1A, 0x00,
    0x00, 0x00, 0x1D, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0xF0, 0x1F, 0x0C, 0x19,
    0xFE, 0xFF, 0x67, 0xE0, 0x12, 0x91, 0xD3, 0x60, 0x60, 0x00, 0x31, 0xFF, 0xFF, 0x07, 0x00, 0x7F, 0x86,
    0x0A, 0x5B, 0xC5, 0x17, 0x89, 0xFA, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60,
    0x82};

// Owns a fresh folder for one test and deletes it with everything inside when the test ends.
class TempFolder {
public:
    TempFolder() {
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and the
        // path is taken from the string after the call.
        std::string pattern = (fs::temp_directory_path() / "drovn-cache-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const noexcept { return path_; }

private:
    fs::path path_;
};

// Writes a time in the same form as the image record, so that expected records can be built as
// text and compared exactly.
std::string Stamp(UtcTime time) { return ToDateTime(time).ToIsoString(); }

// Each test gets its own folder, engine, preferences and clock. The clock moves only when a test
// advances it, so stamps can be checked to the fraction of a second.
class ImageCacheTest : public ::testing::Test {
protected:
    ImageCacheTest() {
        fs::create_directories(data);
        WebApiServices& services = WebAPIRequest::Services(engine());
        services.prefs = &prefs;
        services.clock = &clock;
    }

    Platform::Engine& engine() { return eng.engine(); }
    fs::path File(std::string_view folder, std::string_view name) const { return data / folder / name; }

    // A file of `size` bytes written `writtenAgo` seconds before now (file times only order them).
    void PutFile(std::string_view folder, std::string_view name, int64_t size, int64_t writtenAgo = 0) {
        fs::create_directories(data / folder);
        { std::ofstream(File(folder, name), std::ios::binary); }
        // Sets the size without writing the content, which keeps the files of several MiB in the
        // table cheap to make.
        fs::resize_file(File(folder, name), static_cast<uintmax_t>(size));
        // The size clear reads these times to find the newest file. The age clear goes by the
        // stamps in the record instead.
        fs::last_write_time(File(folder, name), fs::file_time_type::clock::now() - std::chrono::seconds(writtenAgo));
    }
    // Directory iteration has no fixed order, hence the sort. Subfolders are listed too, which the
    // last row of the table relies on. A folder that does not exist counts as empty.
    std::vector<std::string> FilesIn(std::string_view folder) const {
        std::vector<std::string> names;
        if (!fs::exists(data / folder)) return names;
        for (const auto& entry : fs::directory_iterator(data / folder)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // The fallback text tells a missing record apart from an empty one, which reads "{}".
    std::string Record() const { return prefs.GetString("ImageRecord", "<none>"); }

    // The order of these members matters. The data path and the preferences need the folder, and
    // the preferences need the engine's log. Destruction runs backwards, so the preferences close
    // before the folder is deleted.
    TempFolder temp;
    fs::path data = temp.path() / "data";
    Platform::HeadlessEngine eng{{.dataPath = data}};
    Platform::Preferences prefs{temp.path() / "prefs.sqlite", eng.log()};
    Platform::ManualClientClock clock{Start};
};

// ----- the two clears -----

enum class Clear { Old, Oversized };

struct PutSpec {
    const char* folder;
    const char* name;
    int64_t size;
    int64_t writtenAgo;   // seconds; a larger one is older
};
struct StampSpec {
    const char* name;
    int64_t ago;   // seconds before now
};
// One row sets up files and stamps, runs one clear on one folder and lists what must remain. Files
// and stamps are listed apart, because either can outlast the other.
struct ClearCase {
    const char* what;
    std::vector<PutSpec> files;
    std::vector<StampSpec> stamps;
    Clear clear;
    const char* folder;
    std::vector<std::string> keptFiles;    // "folder/name", sorted
    std::vector<std::string> keptStamps;   // in the record's order
};

// The size clear walks from newest to oldest and adds up what it keeps. A file that would bring
// the sum to 5 MiB or more goes and is not counted, and the walk continues. In the first row 3 is
// kept, 3 + 3 = 6 goes, and 3 + 1 = 4 is kept. In the third, 4 + 1 = 5 reaches the limit and goes,
// while the one-byte file behind it still fits.
const ClearCase ClearCases[] = {
    {"newest first 3, 3, 1 MiB: the second goes with its stamp",
     {{"offers", "a", 3 * MiB, 10}, {"offers", "b", 3 * MiB, 20}, {"offers", "c", 1 * MiB, 30}},
     {{"a", 0}, {"b", 0}, {"c", 0}}, Clear::Oversized, "offers",
     {"offers/a", "offers/c"}, {"a", "c"}},
    {"a single 6 MiB file goes at once",
     {{"offers", "big", 6 * MiB, 0}}, {{"big", 0}}, Clear::Oversized, "offers", {}, {}},
    {"the file reaching exactly 5242880 bytes goes, the kept total stays below",
     {{"news", "new", 4 * MiB, 1}, {"news", "old", 1 * MiB, 2}, {"news", "small", 1, 3}},
     {{"new", 0}, {"old", 0}, {"small", 0}}, Clear::Oversized, "news",
     {"news/new", "news/small"}, {"new", "small"}},
    {"a file one byte below the rest of the limit stays",
     {{"news", "new", 4 * MiB, 1}, {"news", "old", 1 * MiB - 1, 2}},
     {{"new", 0}, {"old", 0}}, Clear::Oversized, "news", {"news/new", "news/old"}, {"new", "old"}},
    {"a file without a stamp goes at the size clear only when it does not fit",
     {{"offers", "kept", 1 * MiB, 1}, {"offers", "loose", 5 * MiB, 2}},
     {{"kept", 0}}, Clear::Oversized, "offers", {"offers/kept"}, {"kept"}},
    {"the size clear forgets stamps of 7 days in every folder, leaving their files",
     {{"offers", "fits", 1, 0}, {"news", "aged", 1, 0}},
     {{"fits", 7 * Day}, {"aged", 7 * Day}, {"young", 7 * Day - 1}}, Clear::Oversized, "offers",
     {"news/aged", "offers/fits"}, {"young"}},
    {"saved 7 days ago to the second: deleted with its stamp; 6 days ago: kept",
     {{"chests", "week", 10, 0}, {"chests", "six", 10, 0}},
     {{"week", 7 * Day}, {"six", 6 * Day}}, Clear::Old, "chests", {"chests/six"}, {"six"}},
    {"one second short of 7 days stays",
     {{"chests", "almost", 10, 0}}, {{"almost", 7 * Day - 1}}, Clear::Old, "chests",
     {"chests/almost"}, {"almost"}},
    {"a new file without a stamp is deleted",
     {{"news", "stray", 10, 0}, {"news", "known", 10, 0}}, {{"known", 0}}, Clear::Old, "news",
     {"news/known"}, {"known"}},
    {"clearing news forgets aged offers stamps; the offers files wait for their own clear",
     {{"news", "n1", 10, 0}, {"offers", "o1", 10, 0}},
     {{"n1", Day}, {"o1", 8 * Day}}, Clear::Old, "news", {"news/n1", "offers/o1"}, {"n1"}},
    {"the offers file without its stamp goes at the next clear of offers",
     {{"offers", "o1", 10, 0}}, {}, Clear::Old, "offers", {}, {}},
    {"a stamp without a file stays until it ages",
     {{"offers", "o2", 10, 0}}, {{"o2", 0}, {"gone", 2 * Day}}, Clear::Old, "offers", {"offers/o2"},
     {"o2", "gone"}},
    {"folders hold only files: a folder inside is left alone",
     {{"offers/sub", "x", 10, 0}}, {}, Clear::Old, "offers", {"offers/sub"}, {}},
};

TEST_F(ImageCacheTest, ClearsKeepWhatTheTableSays) {
    for (const ClearCase& c : ClearCases) {
        SCOPED_TRACE(c.what);
        // Starts every row from an empty data folder, since files kept by the row before would
        // count towards the next.
        fs::remove_all(data);
        fs::create_directories(data);
        // Built by hand so that the stamps stand in the table's order, which the clears are
        // expected to preserve.
        std::string record = "{";
        for (const StampSpec& s : c.stamps) {
            // A length above 1 means an entry already follows the opening brace, so a comma is
            // due. Without stamps the record becomes "{}".
            if (record.size() > 1) record += ",";
            record += "\"" + std::string(s.name) + "\":\"" + Stamp(Start - std::chrono::seconds(s.ago)) + "\"";
        }
        prefs.SetString("ImageRecord", record + "}");
        for (const PutSpec& f : c.files) PutFile(f.folder, f.name, f.size, f.writtenAgo);

        // The age clear deletes a file in its folder when its stamp is 604800 seconds old or more,
        // or when it has no stamp; at 604799 it stays. Both clears drop aged stamps across the
        // whole record but touch files in the named folder alone. An aged offers file thus
        // survives a news clear without its stamp, and goes when offers is cleared.
        if (c.clear == Clear::Old)
            WebAPIRequest::ClearOldImageRecords(engine(), c.folder);
        else
            WebAPIRequest::ClearOversizedImageRecords(engine(), c.folder);

        std::vector<std::string> kept;
        // The folders are visited in alphabetical order and each list is sorted, so the result
        // lines up with keptFiles.
        for (const char* folder : {"chests", "news", "offers"})
            for (const std::string& name : FilesIn(folder)) kept.push_back(std::string(folder) + "/" + name);
        EXPECT_EQ(kept, c.keptFiles);
        std::string expected = "{";
        for (const std::string& name : c.keptStamps) {
            // The expected stamp is rebuilt from its original age, so a clear that refreshed or
            // rewrote a kept time would fail.
            const auto spec = std::find_if(c.stamps.begin(), c.stamps.end(),
                                           [&](const StampSpec& s) { return s.name == name; });
            ASSERT_NE(spec, c.stamps.end());
            if (expected.size() > 1) expected += ",";
            expected += "\"" + name + "\":\"" + Stamp(Start - std::chrono::seconds(spec->ago)) + "\"";
        }
        // When no stamp is left the record is an empty object; the key itself is not deleted.
        EXPECT_EQ(Record(), expected + "}");
    }
}

TEST_F(ImageCacheTest, AMissingFolderIsMadeAndTheRecordLeftUntouched) {
    // At 30 days this stamp would be dropped by either clear on an existing folder. Its survival
    // shows that a missing folder ends the work before the record is touched.
    const std::string aged = "{\"old\":\"" + Stamp(Start - std::chrono::seconds(30 * Day)) + "\"}";
    for (Clear clear : {Clear::Old, Clear::Oversized}) {
        fs::remove_all(data / "news");
        prefs.SetString("ImageRecord", aged);
        if (clear == Clear::Old)
            WebAPIRequest::ClearOldImageRecords(engine(), "news");
        else
            WebAPIRequest::ClearOversizedImageRecords(engine(), "news");
        EXPECT_TRUE(fs::is_directory(data / "news"));
        EXPECT_EQ(Record(), aged);
    }
    // With no record at all the clears leave the key missing.
    prefs.Delete("ImageRecord");
    fs::remove_all(data / "news");
    WebAPIRequest::ClearOldImageRecords(engine(), "news");
    EXPECT_FALSE(prefs.Has("ImageRecord"));
}

// ----- saving and loading -----

TEST_F(ImageCacheTest, ASavedPictureLoadsAsATextureOfItsSizeAndStampsItsName) {
    const std::string url = "https://files.example.com/z83-chest/production/chest_open.png";
    // The cache takes the file name from the last part of the URL and ignores the host and the
    // directories before it.
    WebAPIRequest::SaveImageToCache(engine(), url, SmallPng, "chests");
    ASSERT_TRUE(fs::is_regular_file(File("chests", "chest_open.png")));
    EXPECT_EQ(fs::file_size(File("chests", "chest_open.png")), SmallPng.size());
    EXPECT_EQ(FilesIn("chests"), std::vector<std::string>{"chest_open.png"});   // nothing left beside it
    EXPECT_EQ(Record(), "{\"chest_open.png\":\"2026-03-01T12:00:00Z\"}");

    // The extra 250 milliseconds show that a load writes a new stamp and keeps the fraction:
    // 12:00:00 becomes 13:00:00.25.
    clock.Advance(std::chrono::hours(1) + std::chrono::milliseconds(250));
    std::optional<Platform::Texture2D> texture = WebAPIRequest::LoadImageFromCache(engine(), url, "chests");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Width(), 3);
    EXPECT_EQ(texture->Height(), 2);
    EXPECT_EQ(texture->Format(), Platform::TextureFormat::BGRA32);
    EXPECT_FALSE(texture->HasMipChain());
    EXPECT_EQ(texture->filterMode, Platform::FilterMode::Bilinear);
    EXPECT_EQ(Record(), "{\"chest_open.png\":\"2026-03-01T13:00:00.25Z\"}");
}

TEST_F(ImageCacheTest, EachLoadRefreshesTheStampSoAPictureInUseNeverAges) {
    const std::string url = "https://files.example.com/news/banner.jpg";
    WebAPIRequest::SaveImageToCache(engine(), url, SmallPng, "news");
    // Three rounds of 6 days make 18, well past the limit of 7. The load comes before the clear in
    // each round, so the stamp's age is zero whenever the clear looks at it.
    for (int week = 0; week < 3; ++week) {
        clock.Advance(std::chrono::hours(24 * 6));
        ASSERT_TRUE(WebAPIRequest::LoadImageFromCache(engine(), url, "news")) << week;
        WebAPIRequest::ClearOldImageRecords(engine(), "news");
    }
    EXPECT_EQ(FilesIn("news"), std::vector<std::string>{"banner.jpg"});
    // The same clear after 7 days without a load removes the picture, so it was the loads that
    // kept it.
    clock.Advance(std::chrono::hours(24 * 7));
    WebAPIRequest::ClearOldImageRecords(engine(), "news");
    EXPECT_EQ(FilesIn("news"), std::vector<std::string>{});
    EXPECT_FALSE(WebAPIRequest::LoadImageFromCache(engine(), url, "news"));
}

TEST_F(ImageCacheTest, ALoadFindsNothingWithoutBothStampAndFile) {
    const std::string url = "https://files.example.com/offers/deal.png";
    // A file without a stamp.
    PutFile("offers", "deal.png", 10);
    // The file alone is not enough, and a failed look-up must not create a record either.
    EXPECT_FALSE(WebAPIRequest::LoadImageFromCache(engine(), url, "offers"));
    EXPECT_FALSE(prefs.Has("ImageRecord"));
    // A stamp without a file (the same name in another folder shares the stamp).
    WebAPIRequest::SaveImageToCache(engine(), url, SmallPng, "banner_offers");
    // Stamps are keyed by bare file name without the folder. After this the stamp exists and the
    // banner_offers copy exists, but offers has no such file.
    fs::remove(File("offers", "deal.png"));
    const std::string record = Record();
    EXPECT_FALSE(WebAPIRequest::LoadImageFromCache(engine(), url, "offers"));
    // The failed load must leave the stamp in place, because the copy in banner_offers still
    // depends on it.
    EXPECT_EQ(Record(), record);
    EXPECT_TRUE(WebAPIRequest::LoadImageFromCache(engine(), url, "banner_offers"));
    // A missing folder is made by the look-up.
    EXPECT_FALSE(WebAPIRequest::LoadImageFromCache(engine(), url, "infobanner"));
    EXPECT_TRUE(fs::is_directory(data / "infobanner"));
}

TEST_F(ImageCacheTest, UndecodableBytesStillLoadAsTheTwoByTwoTexture) {
    const std::string url = "https://files.example.com/offers/broken.png";
    const std::vector<uint8_t> bytes = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
    WebAPIRequest::SaveImageToCache(engine(), url, bytes, "offers");
    std::optional<Platform::Texture2D> texture = WebAPIRequest::LoadImageFromCache(engine(), url, "offers");
    // A returned texture therefore does not prove that the bytes were a picture. The 2 by 2 size
    // is what marks the undecodable case here.
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Width(), 2);
    EXPECT_EQ(texture->Height(), 2);
}

TEST_F(ImageCacheTest, ASaveReplacesTheFileAndKeepsOneStampPerName) {
    const std::string url = "https://files.example.com/offers/deal.png";
    // The first content is 100 bytes of filler, a different length from the PNG, so the file size
    // tells which save is on disk.
    WebAPIRequest::SaveImageToCache(engine(), url, std::vector<uint8_t>(100, 1), "offers");
    clock.Advance(std::chrono::seconds(5));
    WebAPIRequest::SaveImageToCache(engine(), url, SmallPng, "offers");
    WebAPIRequest::SaveImageToCache(engine(), "https://files.example.com/x/other.png", SmallPng, "offers");
    EXPECT_EQ(fs::file_size(File("offers", "deal.png")), SmallPng.size());
    // The second save moves the stamp to 12:00:05 and adds no second entry. The replaced name
    // keeps its place ahead of the newer one.
    EXPECT_EQ(Record(), "{\"deal.png\":\"2026-03-01T12:00:05Z\",\"other.png\":\"2026-03-01T12:00:05Z\"}");
}

TEST_F(ImageCacheTest, FileNamesFromUrls) {
    // Query and fragment are cut first, then the text after the last slash is taken. It needs at
    // least two characters and may not be "..", nor hold a backslash, a colon or a control
    // character. The NUL row passes its length of 13, since a plain literal would end at the NUL.
    // The \x7f row is split in two literals because the b would otherwise be read as part of the
    // hex escape.
    const struct {
        std::string url;
        std::optional<std::string> name;
    } cases[] = {
        {"https://h/ab", "ab"},
        {"https://h/a", std::nullopt},               // one character after the last "/"
        {"https://h/", std::nullopt},
        {"ab.png", std::nullopt},                     // no "/" at all
        {"https://h/x.png?v=3/..", "x.png"},          // the query is cut first
        {"https://h/x.png#a/b", "x.png"},
        {"https://h/dir/?x", std::nullopt},
        {"https://h/..", std::nullopt},
        {"https://h/...", "..."},
        {"https://h/..\\..\\prefs.sqlite", std::nullopt},
        {"https://h/c:evil", std::nullopt},
        {std::string("https://h/a\0b", 13), std::nullopt},
        {"https://h/a\nb", std::nullopt},
        {"https://h/a\x7f" "b", std::nullopt},
        {"https://h/caf\xc3\xa9.png", "caf\xc3\xa9.png"},
        {"https://h/%2e%2e", "%2e%2e"},               // never decoded, so never a parent
    };
    for (const auto& c : cases) EXPECT_EQ(WebAPIRequest::ImageCacheFileName(c.url), c.name) << c.url;
}

TEST_F(ImageCacheTest, RefusedNamesAndEmptyBytesStoreNothingAnywhere) {
    // One URL for each kind of refusal: too short, a parent folder, backslashes, a colon, and no
    // slash at all.
    for (const char* url : {"https://h/a", "https://h/..", "https://h/..\\..\\prefs.sqlite", "https://h/c:x", "x"}) {
        WebAPIRequest::SaveImageToCache(engine(), url, SmallPng, "offers");
        EXPECT_FALSE(WebAPIRequest::LoadImageFromCache(engine(), url, "offers")) << url;
    }
    // Here the name is fine and the bytes are missing; in the next call the folder is what must be
    // refused.
    WebAPIRequest::SaveImageToCache(engine(), "https://h/empty.png", {}, "offers");
    WebAPIRequest::SaveImageToCache(engine(), "https://h/up.png", SmallPng, "..");
    EXPECT_EQ(FilesIn("offers"), std::vector<std::string>{});
    std::vector<std::string> outside;
    // The walk covers the folder above the data path, so a file written one level up would be
    // found. Names starting with prefs.sqlite are skipped because the database may keep side files
    // next to itself.
    for (const auto& entry : fs::recursive_directory_iterator(temp.path()))
        if (entry.is_regular_file() && entry.path().filename() != "prefs.sqlite" &&
            entry.path().filename().string().rfind("prefs.sqlite", 0) != 0)
            outside.push_back(entry.path().string());
    EXPECT_EQ(outside, std::vector<std::string>{});
    // A refused save must leave no stamp behind either.
    EXPECT_FALSE(prefs.Has("ImageRecord"));
}

TEST_F(ImageCacheTest, AnUnreadableRecordStartsAfreshWithoutPreferencesNothingIsKept) {
    // The JSON breaks off in the middle. The next save replaces it with a record holding just the
    // new picture and logs a line about it.
    prefs.SetString("ImageRecord", "{\"a.png\": 12, ");
    WebAPIRequest::SaveImageToCache(engine(), "https://h/b.png", SmallPng, "news");
    EXPECT_EQ(Record(), "{\"b.png\":\"2026-03-01T12:00:00Z\"}");
    EXPECT_TRUE(eng.logs().Contains("the image record cannot be read"));

    // Without preferences there is nowhere to keep a stamp, so a save writes no file, and a load
    // finds nothing even though b.png was stored just before.
    WebAPIRequest::Services(engine()).prefs = nullptr;
    WebAPIRequest::SaveImageToCache(engine(), "https://h/c.png", SmallPng, "news");
    EXPECT_FALSE(fs::exists(File("news", "c.png")));
    EXPECT_FALSE(WebAPIRequest::LoadImageFromCache(engine(), "https://h/b.png", "news"));
}

TEST_F(ImageCacheTest, WithoutAClientClockTheDeviceTimeStamps) {
    WebAPIRequest::Services(engine()).clock = nullptr;
    WebAPIRequest::SaveImageToCache(engine(), "https://h/b.png", SmallPng, "news");
    // The device time is read again after the save, so the test counts on the headless engine
    // giving the same moment both times.
    EXPECT_EQ(Record(), "{\"b.png\":\"" + Stamp(eng.engine().time().DeviceUtcNow()) + "\"}");
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
