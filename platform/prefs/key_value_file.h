#pragma once
// One SQLite file of typed key-value entries, shared by the preferences and the secret store.
// Opening never fails the caller: a file whose content is unreadable is moved aside with an
// error logged and a fresh one started; a file that cannot be opened at all (no rights, no
// space) is left alone and the store runs in memory for the run, its writes reporting false.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace Quarrystone::Platform {

class Logger;

namespace Detail {

using StoredValue = std::variant<int32_t, float, std::string>;
using StoredMap = std::map<std::string, StoredValue, std::less<>>;
// A value to store, or nullopt to delete the key.
using ChangeMap = std::map<std::string, std::optional<StoredValue>, std::less<>>;

// What a commit survives once Write has returned.
enum class Durability {
    // The loss of power too: the log is synced at every commit.
    PowerLoss,
    // A killed process, not the loss of power, which may take the last commits back (the log
    // is synced only when it is copied into the file).
    ProcessKill,
};

class KeyValueFile {
public:
    // `what` names the store in log lines. `ownerOnly` makes the file and its journals
    // readable and writable by the owner alone (mode 0600).
    KeyValueFile(std::filesystem::path path, Logger& log, std::string_view what, bool ownerOnly,
                 Durability durability);
    ~KeyValueFile();
    KeyValueFile(const KeyValueFile&) = delete;
    KeyValueFile& operator=(const KeyValueFile&) = delete;

    // False when the file could not be opened and the store lives in memory only.
    bool Durable() const noexcept { return db_ != nullptr; }
    const std::filesystem::path& Path() const noexcept { return path_; }

    // What the file held when it was opened; the caller takes it over.
    StoredMap TakeLoaded() { return std::move(loaded_); }

    // Commits every change in one durable transaction; all or nothing. False (and an error
    // logged) when nothing was written.
    bool Write(const ChangeMap& changes);
    bool Write(std::string_view key, const std::optional<StoredValue>& value);

private:
    enum class OpenResult { Ok, Unreadable, Unavailable };
    OpenResult TryOpen(std::string& error);
    void Close() noexcept;
    void MoveAside(const std::string& reason);
    bool Put(std::string_view key, const std::optional<StoredValue>& value, std::string& error);

    std::filesystem::path path_;
    Logger& log_;
    std::string what_;
    bool ownerOnly_;
    Durability durability_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    StoredMap loaded_;
};

}  // namespace Detail
}  // namespace Quarrystone::Platform
