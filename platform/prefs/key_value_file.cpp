/*
 * Keeps typed entries in one SQLite table. The constructor opens and checks the file and reads its
 * rows into loaded_; after that the file is only written to, through two statements prepared once.
 * TryOpen tells unreadable content, which is moved aside before one more try, from other failures,
 * which leave db_ null. Both forms of Write test that null before touching SQLite, and both go
 * through Put, the map form inside a transaction.
 */
#include "platform/prefs/key_value_file.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <system_error>

#include "platform/log/logger.h"

namespace Quarrystone::Platform::Detail {

namespace {

// These numbers are stored in the type column, so renumbering them would make entries in existing
// files fail the checks in TryOpen.
enum TypeCode : int { IntType = 0, FloatType = 1, StringType = 2 };

constexpr const char* JournalSuffixes[] = {"-wal", "-shm", "-journal"};

// Appends to the name itself, with no separator: "prefs.db" and "-wal" give "prefs.db-wal", the
// name SQLite looks for.
std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path out = path;
    out += std::string(suffix);
    return out;
}

// Content errors: the file is there and can be read, but what it holds is not a store of ours.
bool IsUnreadable(int rc) {
    // The low byte of an extended code is its primary code: SQLITE_CORRUPT_VTAB, 267, gives 11,
    // SQLITE_CORRUPT. SQLITE_ERROR counts as content because an entries table with other columns
    // makes the SELECT fail with it.
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT ||
           primary == SQLITE_ERROR;
}

// Creates the file if needed and makes it and any journal beside it owner-only. A symbolic
// link in its place is refused.
bool RestrictToOwner(const std::filesystem::path& path, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    // The mode given to open applies only to a file it creates; this also narrows one that existed
    // already.
    const bool ok = ::fchmod(fd, 0600) == 0;
    if (!ok) error = std::strerror(errno);
    ::close(fd);
    for (const char* suffix : JournalSuffixes) {
        // Without O_CREAT a missing journal is skipped, not made. Only the main file decides the
        // result.
        const int journal = ::open(WithSuffix(path, suffix).c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
        if (journal < 0) continue;
        (void)::fchmod(journal, 0600);
        ::close(journal);
    }
    return ok;
}

}  // namespace

KeyValueFile::KeyValueFile(std::filesystem::path path, Logger& log, std::string_view what, bool ownerOnly,
                           Durability durability)
    : path_(std::move(path)), log_(log), what_(what), ownerOnly_(ownerOnly), durability_(durability) {
    std::string error;
    OpenResult result = TryOpen(error);
    // Unreadable content gets one second try. The connection is closed before the rename, and
    // loaded_ is cleared because rows read before the damage was met may already be in it.
    if (result == OpenResult::Unreadable) {
        Close();
        loaded_.clear();
        MoveAside(error);
        error.clear();
        result = TryOpen(error);
    }
    if (result != OpenResult::Ok) {
        Close();
        loaded_.clear();
        log_.Error(what_ + " file " + path_.string() + " could not be opened (" + error +
                   "); its values last for this run only");
    }
}

KeyValueFile::~KeyValueFile() { Close(); }

// Works on a half-opened store, since SQLite ignores null in these calls. Resetting the pointers
// lets TryOpen run again and makes Durable report false.
void KeyValueFile::Close() noexcept {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(erase_);
    upsert_ = erase_ = nullptr;
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

KeyValueFile::OpenResult KeyValueFile::TryOpen(std::string& error) {
    std::error_code ec;
    if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
    // Comes before SQLite opens the file, so that its contents are never written under a wider
    // mode, and because closing a descriptor drops the process's POSIX locks on that file.
    if (ownerOnly_ && !RestrictToOwner(path_, error)) return OpenResult::Unavailable;
    // A new file holds nothing yet: it is set up without syncing, since a set-up cut short is
    // unreadable and simply started afresh at the next open.
    const bool fresh = std::filesystem::file_size(path_, ec) == 0 || ec;

    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW;
    int rc = sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr);
    // A failed open usually still yields a connection, which holds the message and is released
    // later by Close. The code picks the outcome: SQLITE_NOTADB is Unreadable, while SQLITE_BUSY
    // is Unavailable, so a file that is merely locked is not moved aside.
    auto fail = [&](int code) {
        error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        return IsUnreadable(code) ? OpenResult::Unreadable : OpenResult::Unavailable;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db_, 1);
    // Waits up to two seconds for another connection's lock before giving SQLITE_BUSY.
    sqlite3_busy_timeout(db_, 2000);

    // In the write-ahead log a commit is in the operating system's hands when it returns, so a
    // killed process keeps it; FULL also syncs the log at every commit, against the loss of power.
    const char* level = durability_ == Durability::PowerLoss ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL";
    // SQLite reads the file lazily, so content that is no database first shows here, not at the
    // open. The value column has no declared type, which keeps each value in the storage class it
    // was bound with.
    for (const char* sql : {fresh ? "PRAGMA synchronous=OFF" : level, "PRAGMA journal_mode=WAL",
                            "CREATE TABLE IF NOT EXISTS entries(key TEXT PRIMARY KEY NOT NULL, "
                            "type INTEGER NOT NULL, value) WITHOUT ROWID"}) {
        if ((rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc);
    }
    // The sync level belongs to the connection, so the OFF used for the set-up must be replaced
    // before the first real write.
    if (fresh) {
        if ((rc = sqlite3_exec(db_, level, nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc);
        // A file whose first commit is to survive the loss of power needs its header on the disk
        // first: a log beside an empty file is thrown away when the file is opened.
        if (durability_ == Durability::PowerLoss &&
            (rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr)) != SQLITE_OK)
            return fail(rc);
    }

    sqlite3_stmt* stmt = nullptr;
    // A sound file gives one row, "ok"; otherwise the first row describes a problem and becomes
    // the reason in the log.
    if ((rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &stmt, nullptr)) != SQLITE_OK) return fail(rc);
    rc = sqlite3_step(stmt);
    const bool healthy = rc == SQLITE_ROW && sqlite3_column_text(stmt, 0) &&
                         std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "ok") == 0;
    // Copied before the finalize, which frees the column's text.
    if (!healthy && rc == SQLITE_ROW) error = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW) return fail(rc);
    if (!healthy) return OpenResult::Unreadable;

    if ((rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM entries", -1, &stmt, nullptr)) != SQLITE_OK)
        return fail(rc);
    std::size_t skipped = 0;
    // A row that fits its type code ends in a continue; the rest fall through to the skipped
    // count. An IntType row holding 5000000000 is outside int32_t and is skipped, without
    // condemning the file.
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        if (!keyText) {
            ++skipped;
            continue;
        }
        std::string key(keyText, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
        const int type = sqlite3_column_int(stmt, 1);
        const int storage = sqlite3_column_type(stmt, 2);
        if (type == IntType && storage == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
            if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
                loaded_.insert_or_assign(std::move(key), static_cast<int32_t>(v));
                continue;
            }
        } else if (type == FloatType && storage == SQLITE_INTEGER) {
            // A float is stored as its 32 bits read as an unsigned number: 1.0f is 1065353216. A
            // negative or larger number cannot be such a pattern.
            const sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
            if (v >= 0 && v <= std::numeric_limits<uint32_t>::max()) {
                const auto bits = static_cast<uint32_t>(v);
                float f;
                std::memcpy(&f, &bits, sizeof f);
                loaded_.insert_or_assign(std::move(key), f);
                continue;
            }
        } else if (type == StringType && (storage == SQLITE_TEXT || storage == SQLITE_BLOB)) {
            const void* data = storage == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(stmt, 2))
                                                      : sqlite3_column_blob(stmt, 2);
            // Asked for after the text or blob, so that it is the length of that form. Taking the
            // length from SQLite keeps embedded NUL bytes.
            const auto size = static_cast<std::size_t>(sqlite3_column_bytes(stmt, 2));
            loaded_.insert_or_assign(std::move(key), size ? std::string(static_cast<const char*>(data), size)
                                                          : std::string());
            continue;
        }
        ++skipped;
    }
    sqlite3_finalize(stmt);
    // Any end but SQLITE_DONE means the read broke off, and the constructor then clears the partly
    // filled map.
    if (rc != SQLITE_DONE) return fail(rc);
    if (skipped) log_.Warning(what_ + " file " + path_.string() + ": " + std::to_string(skipped) +
                              " unreadable entries skipped");

    if ((rc = sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO entries(key, type, value) VALUES(?, ?, ?)", -1,
                                 &upsert_, nullptr)) != SQLITE_OK ||
        (rc = sqlite3_prepare_v2(db_, "DELETE FROM entries WHERE key = ?", -1, &erase_, nullptr)) != SQLITE_OK)
        return fail(rc);
    return OpenResult::Ok;
}

// Frees the path so that the second TryOpen creates a new file there. If the rename fails, that
// try meets the same file again.
void KeyValueFile::MoveAside(const std::string& reason) {
    // The first free name of "<file>.broken", "<file>.broken.1", ...; the journals go with it,
    // since a stale log replayed into a fresh file would bring the damage back.
    std::error_code ec;
    std::filesystem::path aside;
    for (int n = 0; n < 1000; ++n) {
        aside = WithSuffix(path_, n == 0 ? ".broken" : ".broken." + std::to_string(n));
        if (!std::filesystem::exists(aside, ec)) break;
    }
    std::filesystem::rename(path_, aside, ec);
    // Returns before the journals are touched, so they stay beside the file they belong to.
    if (ec) {
        log_.Error(what_ + " file " + path_.string() + " is unreadable (" + reason +
                   ") and could not be moved aside (" + ec.message() + ")");
        return;
    }
    // The journals take the new name too, "prefs.db-wal" becoming "prefs.db.broken-wal", so SQLite
    // still pairs them with the moved file.
    for (const char* suffix : JournalSuffixes) {
        std::error_code journal;
        if (std::filesystem::exists(WithSuffix(path_, suffix), journal))
            std::filesystem::rename(WithSuffix(path_, suffix), WithSuffix(aside, suffix), journal);
    }
    log_.Error(what_ + " file " + path_.string() + " is unreadable (" + reason + "); moved aside to " +
               aside.string() + " and started afresh");
}

// Binds without copying (SQLITE_STATIC), so key and value must stay alive until the bindings are
// cleared below. Deleting a key that is absent succeeds.
bool KeyValueFile::Put(std::string_view key, const std::optional<StoredValue>& value, std::string& error) {
    sqlite3_stmt* stmt = value ? upsert_ : erase_;
    sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (value) {
        if (const auto* i = std::get_if<int32_t>(&*value)) {
            sqlite3_bind_int(stmt, 2, IntType);
            sqlite3_bind_int64(stmt, 3, *i);
        } else if (const auto* f = std::get_if<float>(&*value)) {
            // The bit pattern, so that every value (negative zero and NaN too) comes back exactly.
            uint32_t bits;
            // Bound as 64 bits because the pattern may exceed int32_t: negative zero is
            // 2147483648, and a negative number would be refused on loading. Bound as a double,
            // NaN would become NULL.
            std::memcpy(&bits, f, sizeof bits);
            sqlite3_bind_int(stmt, 2, FloatType);
            sqlite3_bind_int64(stmt, 3, bits);
        } else {
            const auto& s = std::get<std::string>(*value);
            sqlite3_bind_int(stmt, 2, StringType);
            sqlite3_bind_text64(stmt, 3, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
        }
    }
    const int rc = sqlite3_step(stmt);
    // Makes the statement ready for the next Put; clearing the bindings then drops the pointers
    // into the caller's text.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc == SQLITE_DONE) return true;
    error = sqlite3_errmsg(db_);
    return false;
}

// With no BEGIN, SQLite commits the single statement by itself.
bool KeyValueFile::Write(std::string_view key, const std::optional<StoredValue>& value) {
    if (!db_) return false;
    std::string error;
    if (Put(key, value, error)) return true;
    log_.Error(what_ + " file " + path_.string() + ": a change could not be saved (" + error + ")");
    return false;
}

bool KeyValueFile::Write(const ChangeMap& changes) {
    if (!db_) return false;
    if (changes.empty()) return true;
    std::string error;
    // IMMEDIATE takes the write lock now, so a busy file is met before the first Put instead of
    // midway.
    bool ok = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) error = sqlite3_errmsg(db_);
    for (auto it = changes.begin(); ok && it != changes.end(); ++it) ok = Put(it->first, it->second, error);
    if (ok && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        ok = false;
        error = sqlite3_errmsg(db_);
    }
    if (ok) return true;
    // Some errors, such as a full disk, can make SQLite roll back by itself; autocommit is then on
    // again and ROLLBACK would fail. Otherwise the transaction must be ended here, or the next
    // BEGIN would fail.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    log_.Error(what_ + " file " + path_.string() + ": changes could not be saved (" + error + ")");
    return false;
}

}  // namespace Quarrystone::Platform::Detail
