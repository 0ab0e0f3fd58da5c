/*
 * Tests the preferences against real files in a temporary folder, mostly by writing through one
 * instance, letting it go out of scope and reading through a second one on the same path. A
 * recording sink stands in for the log's outputs, so a test can demand an error or demand silence.
 * The harder cases kill a forked writer, damage the file's bytes or block its path, then check
 * what the next open makes of it.
 */
#include "platform/prefs/preferences.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>

#include "platform/log/logger.h"
#include "platform/prefs/tests/support/temp_dir.h"

namespace Quarrystone::Platform {
namespace {

using Testing::TempDir;

struct PreferencesTest : ::testing::Test {
    // Declared before path, which is built from it.
    TempDir dir;
    Logger log;
    std::shared_ptr<RecordingLogSink> sink = std::make_shared<RecordingLogSink>();
    std::filesystem::path path = dir.path() / "prefs.db";

    PreferencesTest() {
        // Leaves the recording sink as the sole one, so its lines are all that the test's logger
        // puts out.
        log.ClearSinks();
        log.AddSink(sink);
    }
    bool LoggedError(std::string_view fragment) const {
        for (const auto& line : sink->Lines())
            if (line.level == LogLevel::Error && line.text.find(fragment) != std::string::npos) return true;
        return false;
    }
};

TEST_F(PreferencesTest, TypedValuesComeBackAfterReopenAndOtherTypesGiveTheDefault) {
    // The length is given because a plain literal would end at the NUL.
    const std::string withNul("a\0b", 3);
    {
        Preferences prefs(path, log);
        prefs.SetInt("QualityLevel", 1);
        prefs.SetInt("Min", std::numeric_limits<int32_t>::min());
        prefs.SetFloat("Volume", 0.1f);
        // Equal to 0.0f under ==, so the check below looks at the sign bit instead.
        prefs.SetFloat("NegativeZero", -0.0f);
        prefs.SetFloat("NaN", std::numeric_limits<float>::quiet_NaN());
        prefs.SetString("DeclinedUpdateToVersion", "1.15.77");
        prefs.SetString("Empty", "");
        prefs.SetString("WithNul", withNul);
        prefs.SetString("RuneId", "not an int");
        ASSERT_TRUE(prefs.Save());
    }
    Preferences prefs(path, log);
    EXPECT_EQ(prefs.GetInt("QualityLevel"), 1);
    EXPECT_EQ(prefs.GetInt("Min"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(prefs.GetFloat("Volume"), 0.1f);
    EXPECT_TRUE(std::signbit(prefs.GetFloat("NegativeZero")));
    // The default is a number, so a NaN here can only have come from the file.
    EXPECT_TRUE(std::isnan(prefs.GetFloat("NaN", 1.0f)));
    EXPECT_EQ(prefs.GetString("DeclinedUpdateToVersion"), "1.15.77");
    EXPECT_TRUE(prefs.Has("Empty"));
    // A default that differs from the stored value shows that an empty string is kept as a value,
    // not treated as missing.
    EXPECT_EQ(prefs.GetString("Empty", "default"), "");
    EXPECT_EQ(prefs.GetString("WithNul"), withNul);

    // Missing keys and keys of another type give the caller's default.
    EXPECT_EQ(prefs.GetInt("AppRunNumber"), 0);
    EXPECT_EQ(prefs.GetString("AUTO_SOCIAL_AUTH", "YES"), "YES");
    // The key exists but holds text, so the getter falls back to 7 while Has still finds it.
    EXPECT_EQ(prefs.GetInt("RuneId", 7), 7);
    EXPECT_EQ(prefs.GetFloat("QualityLevel", 2.5f), 2.5f);
    EXPECT_EQ(prefs.GetString("Volume", "none"), "none");
    EXPECT_TRUE(prefs.Has("RuneId"));
    EXPECT_FALSE(prefs.Has("AppRunNumber"));
    // Neither a fresh file nor a wrong type may log anything.
    EXPECT_TRUE(sink->Lines().empty());
}

TEST_F(PreferencesTest, SetsAreReadAtOnceAndDeletesAndTypeChangesLastAfterSave) {
    {
        Preferences prefs(path, log);
        prefs.SetInt("a", 1);
        prefs.SetInt("b", 2);
        prefs.SetString("c", "x");
        ASSERT_TRUE(prefs.Save());

        // Several changes to one key before a save leave only the last: "c" goes from 3 to deleted
        // to 4, and 4 is what is written. Deleting a key that was never set adds nothing.
        prefs.Delete("a");
        prefs.SetString("b", "two");
        prefs.SetInt("c", 3);
        prefs.Delete("c");
        prefs.SetInt("c", 4);
        prefs.Delete("never set");
        EXPECT_FALSE(prefs.Has("a"));
        EXPECT_EQ(prefs.GetString("b"), "two");
        EXPECT_EQ(prefs.GetInt("b", -1), -1);
        ASSERT_TRUE(prefs.Save());
    }
    Preferences prefs(path, log);
    EXPECT_FALSE(prefs.Has("a"));
    EXPECT_EQ(prefs.GetString("b"), "two");
    EXPECT_EQ(prefs.GetInt("c"), 4);
    // Loading fills the values without marking them as changes.
    EXPECT_FALSE(prefs.HasUnsavedChanges());
}

TEST_F(PreferencesTest, PauseFocusLossAndQuitSaveButResumeAndFocusGainDoNot) {
    struct Case {
        const char* name;
        // Lambdas that capture nothing convert to plain function pointers, which keeps the table
        // simple.
        void (*hook)(Preferences&);
        bool saves;
    };
    const Case cases[] = {
        {"paused", [](Preferences& p) { p.OnAppPause(true); }, true},
        {"resumed", [](Preferences& p) { p.OnAppPause(false); }, false},
        {"focus lost", [](Preferences& p) { p.OnAppFocus(false); }, true},
        {"focus gained", [](Preferences& p) { p.OnAppFocus(true); }, false},
        {"quit", [](Preferences& p) { p.OnAppQuit(); }, true},
    };
    for (const Case& c : cases) {
        Preferences prefs(path, log);
        prefs.SetString("hook", c.name);
        c.hook(prefs);
        // Read before prefs goes out of scope, since its destructor saves too and would hide a
        // hook that did nothing.
        EXPECT_EQ(prefs.HasUnsavedChanges(), !c.saves) << c.name;
    }
}

// The child sets and saves a batch, then keeps rewriting two related values, saving each
// pair in one transaction, until it is killed. The reopened file holds the batch whole and a
// pair from one transaction, never one value without the other or a partial text.
TEST_F(PreferencesTest, AKilledProcessKeepsEverySavedValueAndNoHalfWrittenOne) {
    for (int round = 0; round < 3; ++round) {
        std::filesystem::remove(path);
        // The pipe lets the child report that its first batch is committed; the parent must not
        // kill it sooner.
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            // The child logs to no sink, so its output cannot mix with the test's.
            Logger quiet;
            quiet.ClearSinks();
            Preferences prefs(path, quiet);
            for (int i = 0; i < 50; ++i) prefs.SetInt("saved" + std::to_string(i), i);
            prefs.SetString("CachedMetaRules", std::string(200000, 'm'));
            // _exit ends the child without running the destructors and exit handlers it inherited
            // from the test process. The codes 3 and 4 tell the two failures apart.
            if (!prefs.Save()) _exit(3);
            prefs.SetString("unsaved", "lost or not");
            if (write(ready[1], "r", 1) != 1) _exit(4);
            for (int32_t n = 1;; ++n) {
                prefs.SetInt("counter", n);
                // Length and letter both follow from the counter, so the parent can rebuild the
                // text: 1 gives 10001 times 'b', 27 gives 10027 times 'b'.
                prefs.SetString("text", std::string(10000 + n % 5000, static_cast<char>('a' + n % 26)));
                prefs.Save();
            }
        }
        // The parent drops its own write end; otherwise the read below would wait for ever if the
        // child died before writing its byte.
        close(ready[1]);
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        // Waits at least 20, 35 and 50 milliseconds in the three rounds, so that the kill lands at
        // different points of the rewriting.
        usleep(20000 + round * 15000);
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Proves that the signal ended the child, not one of its own exits.
        ASSERT_TRUE(WIFSIGNALED(status));

        Preferences prefs(path, log);
        EXPECT_TRUE(prefs.Durable());
        for (int i = 0; i < 50; ++i) EXPECT_EQ(prefs.GetInt("saved" + std::to_string(i), -1), i);
        EXPECT_EQ(prefs.GetString("CachedMetaRules"), std::string(200000, 'm'));
        // Zero means the kill came before the first pair was committed, so its text must be
        // missing too. The key "unsaved" is not checked, as it goes out with that first pair.
        const int32_t n = prefs.GetInt("counter", 0);
        if (n == 0) {
            EXPECT_FALSE(prefs.Has("text"));
        } else {
            EXPECT_EQ(prefs.GetString("text"), std::string(10000 + n % 5000, static_cast<char>('a' + n % 26)))
                << "counter " << n;
        }
        // A log left behind by a kill is ordinary recovery and must not send the file aside.
        EXPECT_FALSE(LoggedError("unreadable"));
    }
}

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(PreferencesTest, AnUnreadableFileIsMovedAsideAndAFreshOneStarted) {
    struct Case {
        const char* name;
        void (*spoil)(const std::filesystem::path&);
    };
    const Case cases[] = {
        {"not a database", [](const std::filesystem::path& p) { WriteFile(p, "{\"QualityLevel\": 1}\n"); }},
        {"truncated",
         [](const std::filesystem::path& p) {
             {
                 Logger quiet;
                 quiet.ClearSinks();
                 Preferences prefs(p, quiet);
                 // About 100000 bytes of values, enough to spread over many pages. The inner scope
                 // closes the database, which moves the log into the file before it is damaged.
                 for (int i = 0; i < 200; ++i) prefs.SetString("k" + std::to_string(i), std::string(500, 'v'));
                 prefs.Save();
             }
             // Keeps 4196 bytes: the start of the file with its header, and a fragment of what
             // follows.
             std::filesystem::resize_file(p, 4096 + 100);
         }},
        {"pages overwritten",
         [](const std::filesystem::path& p) {
             {
                 Logger quiet;
                 quiet.ClearSinks();
                 Preferences prefs(p, quiet);
                 for (int i = 0; i < 200; ++i) prefs.SetString("k" + std::to_string(i), std::string(500, 'v'));
                 prefs.Save();
             }
             std::string bytes = ReadFile(p);
             // Starts at 4096 so that the SQLite header survives: the file still passes for a
             // database, and the damage must be found further in. Every seventh byte is changed.
             for (std::size_t at = 4096; at < bytes.size(); at += 7) bytes[at] = static_cast<char>(at * 31);
             WriteFile(p, bytes);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder, so the moved file gets the plain ".broken" name.
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove(entry);
        c.spoil(path);
        // Taken before the open, to show below that the moved file has the same bytes.
        const std::string spoiled = ReadFile(path);
        sink->Clear();
        {
            Preferences prefs(path, log);
            EXPECT_TRUE(prefs.Durable());
            EXPECT_TRUE(LoggedError("moved aside")) << (sink->Lines().empty() ? "" : sink->Lines()[0].text);
            EXPECT_FALSE(prefs.Has("k0"));
            prefs.SetInt("AppRunNumber", 1);
            EXPECT_TRUE(prefs.Save());
        }
        EXPECT_EQ(ReadFile(dir.path() / "prefs.db.broken"), spoiled);
        // Clears the expected error, so the silence checked below belongs to the second open
        // alone.
        sink->Clear();
        Preferences prefs(path, log);
        EXPECT_EQ(prefs.GetInt("AppRunNumber"), 1);
        EXPECT_TRUE(sink->Lines().empty());
    }
}

TEST_F(PreferencesTest, ASecondBrokenFileDoesNotOverwriteTheFirstOneMovedAside) {
    // Each short-lived instance moves the broken text aside and leaves a fresh database, which the
    // next WriteFile overwrites.
    WriteFile(path, "first broken file, long enough to be no database");
    { Preferences prefs(path, log); }
    WriteFile(path, "second broken file, long enough to be no database");
    { Preferences prefs(path, log); }
    EXPECT_EQ(ReadFile(dir.path() / "prefs.db.broken"), "first broken file, long enough to be no database");
    EXPECT_EQ(ReadFile(dir.path() / "prefs.db.broken.1"), "second broken file, long enough to be no database");
}

TEST_F(PreferencesTest, AFileThatCannotBeOpenedIsLeftAloneAndTheValuesLastForTheRun) {
    // The folder is not empty, and SQLite cannot open a folder as a file. That is a failure to
    // open, not bad content, so nothing is moved aside.
    std::filesystem::create_directories(path / "in the way");   // a folder where the file should be
    Preferences prefs(path, log);
    EXPECT_FALSE(prefs.Durable());
    EXPECT_TRUE(LoggedError("could not be opened"));
    EXPECT_TRUE(std::filesystem::is_directory(path / "in the way"));
    prefs.SetInt("QualityLevel", 2);
    EXPECT_EQ(prefs.GetInt("QualityLevel"), 2);
    // With no database the write is refused, and the change stays pending while reads still see
    // it.
    EXPECT_FALSE(prefs.Save());
    EXPECT_TRUE(prefs.HasUnsavedChanges());
}

}  // namespace
}  // namespace Quarrystone::Platform
