#pragma once
// The application's preferences: typed values under text keys, kept in a SQLite file.
//
// A Set lands in memory and is read back at once; Save() commits every change since the last
// save in one transaction, so a process killed at any moment keeps everything up to its last
// Save and never a half-written value. The loss of power may take the last saves back: they are
// settings, and syncing every save to the disk cost the start-up most of its time. The engine saves on pause, focus loss and
// quit through the OnApp* hooks. A Get of a key that holds another type returns the default.
// Main thread only.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/prefs/key_value_file.h"

namespace Quarrystone::Platform {

class Logger;

class Preferences {
public:
    // Opens or creates the file; never fails start-up (see KeyValueFile).
    Preferences(std::filesystem::path path, Logger& log);
    ~Preferences();   // saves what is pending
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool Has(std::string_view key) const;
    void Delete(std::string_view key);

    // Commits the pending changes. False (an error logged, the changes kept for the next
    // Save) when they could not be written.
    bool Save();
    bool HasUnsavedChanges() const noexcept { return !pending_.empty(); }
    // False when the file could not be opened and the values last for this run only.
    bool Durable() const noexcept { return file_.Durable(); }

    // Keeps a value that does not read back as what it should be in a file of its own beside
    // the preferences, "<file>.<key>.broken" (or the first free ".broken.1", ".broken.2" ...), so
    // that a value replaced afresh is not lost. The file's path; nothing when it could not be
    // written.
    std::optional<std::filesystem::path> KeepAside(std::string_view key, std::string_view text) const;

    // Engine hooks: a pause, a loss of focus and the quit each save.
    void OnAppPause(bool paused);
    void OnAppFocus(bool hasFocus);
    void OnAppQuit();

private:
    void Set(std::string_view key, Detail::StoredValue value);
    template <typename T>
    const T* Find(std::string_view key) const;

    Detail::KeyValueFile file_;
    Detail::StoredMap values_;
    Detail::ChangeMap pending_;
};

}  // namespace Quarrystone::Platform
