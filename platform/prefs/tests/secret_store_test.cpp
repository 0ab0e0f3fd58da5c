#include "platform/prefs/secret_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/log/logger.h"
#include "platform/prefs/tests/support/recorded_log.h"
#include "platform/prefs/tests/support/temp_dir.h"

namespace Quarrystone::Platform {
namespace {

using Testing::TempDir;

struct SecretStoreTest : ::testing::Test, Testing::RecordedLog {
    TempDir dir;
    std::filesystem::path path = dir.path() / "secrets.db";
};

unsigned Mode(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return 0;
    return st.st_mode & 07777;
}

TEST_F(SecretStoreTest, TheFileAndItsLogAreReadableByTheOwnerOnly) {
    const mode_t old = ::umask(0);   // the store must not rely on the process's mask
    {
        SecretStore secrets(path, log);
        ASSERT_TRUE(secrets.Set(SecretKeys::SessionToken, "token-value-1"));
        EXPECT_EQ(Mode(path), 0600u);
        for (const char* suffix : {"-wal", "-shm"}) {
            std::filesystem::path journal = path;
            journal += suffix;
            EXPECT_TRUE(std::filesystem::exists(journal)) << suffix;
            EXPECT_EQ(Mode(journal), 0600u) << suffix;
        }
    }
    // A file left readable by others (an older build, a copied backup) is tightened on open.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read | std::filesystem::perms::others_read);
    SecretStore secrets(path, log);
    ::umask(old);
    EXPECT_EQ(Mode(path), 0600u);
    EXPECT_EQ(secrets.Get(SecretKeys::SessionToken), "token-value-1");
}

TEST_F(SecretStoreTest, EverySetIsCommittedBeforeItReturns) {
    SecretStore writer(path, log);
    ASSERT_TRUE(writer.Set(SecretKeys::CurrentBattle, "10.0.0.1:9000:bracket:guid:1.0:x"));
    ASSERT_TRUE(writer.Set(SecretKeys::CurrentBattleSecret, "6f1c2a4e-8b3d-4c5e-9a7f-0123456789ab"));
    ASSERT_TRUE(writer.Delete(SecretKeys::CurrentBattle));
    // A second reader of the same file, while the writer is still open and has done nothing else.
    SecretStore reader(path, log);
    EXPECT_FALSE(reader.Has(SecretKeys::CurrentBattle));
    EXPECT_EQ(reader.Get(SecretKeys::CurrentBattleSecret), "6f1c2a4e-8b3d-4c5e-9a7f-0123456789ab");
    EXPECT_EQ(reader.Get(SecretKeys::SessionToken, "none"), "none");
}

TEST_F(SecretStoreTest, SettingTheValueItHoldsWritesNothing) {
    std::filesystem::path journal = path;
    journal += "-wal";
    SecretStore secrets(path, log);
    ASSERT_TRUE(secrets.Set(SecretKeys::CurrentBattleSecret, "6f1c2a4e-8b3d-4c5e-9a7f-0123456789ab"));
    const auto once = std::filesystem::last_write_time(journal);
    // A file's times move in steps of a few milliseconds: a write after this shows.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // A battle's every connection attempt sets its secret again.
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(secrets.Set(SecretKeys::CurrentBattleSecret, "6f1c2a4e-8b3d-4c5e-9a7f-0123456789ab"));
    EXPECT_EQ(std::filesystem::last_write_time(journal), once);
    ASSERT_TRUE(secrets.Set(SecretKeys::CurrentBattleSecret, "another"));
    EXPECT_NE(std::filesystem::last_write_time(journal), once);
    EXPECT_EQ(SecretStore(path, log).Get(SecretKeys::CurrentBattleSecret), "another");
}

// A set-up cut short leaves an empty file, perhaps with a log of nothing useful beside it: the
// next open starts afresh and keeps what is set then.
TEST_F(SecretStoreTest, ASetUpCutShortStartsAfresh) {
    { std::ofstream(path, std::ios::binary); }
    { std::ofstream(path.string() + "-wal", std::ios::binary) << "not a log"; }
    {
        SecretStore secrets(path, log);
        ASSERT_TRUE(secrets.Durable());
        ASSERT_TRUE(secrets.Set("CurrentBattle", "token"));
    }
    SecretStore secrets(path, log);
    EXPECT_EQ(secrets.Get("CurrentBattle"), "token");
}

TEST_F(SecretStoreTest, StoredValuesAreRedactedFromTheLogOnceLoadedAndOnceSet) {
    { SecretStore(path, log).Set(SecretKeys::SessionToken, "stored-token:42"); }
    Logger fresh;   // a new run: nothing registered until the store loads
    auto freshSink = std::make_shared<RecordingLogSink>();
    fresh.ClearSinks();
    fresh.AddSink(freshSink);
    SecretStore secrets(path, fresh);
    secrets.Set(SecretKeys::CurrentBattleSecret, "new battle secret");
    fresh.Info("login with stored-token:42");
    fresh.Info("POST https://game.example/api/player/stored-token%3A42/ping");
    fresh.Info("secret=new+battle+secret");
    for (const auto& line : freshSink->Lines()) {
        EXPECT_EQ(line.text.find("stored-token"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("battle"), std::string::npos) << line.text;
    }
    EXPECT_EQ(freshSink->Lines().size(), 3u);
}

TEST_F(SecretStoreTest, TheDeviceIdIsMadeOnceAndKept) {
    std::string id;
    {
        SecretStore secrets(path, log);
        id = secrets.DeviceId();
        EXPECT_EQ(secrets.DeviceId(), id);
    }
    ASSERT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    SecretStore secrets(path, log);
    EXPECT_EQ(secrets.DeviceId(), id);
    EXPECT_EQ(secrets.Get(SecretKeys::DeviceId), id);
    log.Info("device " + id);
    EXPECT_EQ(sink->Lines().back().text, "device [redacted]");
}

TEST_F(SecretStoreTest, AnUnreadableFileIsMovedAsideAndTheFreshOneIsOwnerOnlyToo) {
    { std::ofstream(path) << "garbage that is no database at all, token=abcdef"; }
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    SecretStore secrets(path, log);
    EXPECT_TRUE(secrets.Durable());
    EXPECT_TRUE(sink->Contains("moved aside"));
    EXPECT_TRUE(secrets.Set(SecretKeys::SessionToken, "after-recovery"));
    EXPECT_EQ(Mode(path), 0600u);
    std::filesystem::path aside = path;
    aside += ".broken";
    EXPECT_EQ(Mode(aside), 0600u);
}

}  // namespace
}  // namespace Quarrystone::Platform
