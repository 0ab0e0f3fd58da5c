/*
 * Serves reads from values_, which holds the file's content plus each change made since, and
 * collects unsaved changes in pending_. Set and Delete update both maps; Save hands pending_ to
 * the file as one transaction and empties it only on success. The destructor and the engine hooks
 * all end in Save.
 */
#include "platform/prefs/preferences.h"

#include <fstream>

namespace Quarrystone::Platform {

// file_ is declared before values_ and so is built first, which lets values_ take over what it
// loaded.
Preferences::Preferences(std::filesystem::path path, Logger& log)
    : file_(std::move(path), log, "Preferences", false, Detail::Durability::ProcessKill), values_(file_.TakeLoaded()) {}

Preferences::~Preferences() { Save(); }

std::optional<std::filesystem::path> Preferences::KeepAside(std::string_view key, std::string_view text) const {
    // The key as a file name: letters, digits, '-' and '_' as they are, anything else '_'.
    std::string name = file_.Path().filename().string() + ".";
    for (const char c : key) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        name += plain ? c : '_';
    }
    std::error_code ec;
    for (int n = 0; n < 1000; ++n) {
        std::filesystem::path aside = file_.Path().parent_path() / (name + (n == 0 ? ".broken" : ".broken." + std::to_string(n)));
        // A name that is taken or cannot be checked is passed over, so an earlier copy is kept.
        if (std::filesystem::exists(aside, ec) || ec) continue;
        std::ofstream out(aside, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.close();
        // Tested after the close, so that a failed flush counts as well.
        if (!out) return std::nullopt;
        return aside;
    }
    return std::nullopt;
}

template <typename T>
const T* Preferences::Find(std::string_view key) const {
    const auto it = values_.find(key);
    // get_if gives null for another type, so a wrong type looks like a missing key to the getters.
    return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

int32_t Preferences::GetInt(std::string_view key, int32_t defaultValue) const {
    const auto* v = Find<int32_t>(key);
    return v ? *v : defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
    const auto* v = Find<float>(key);
    return v ? *v : defaultValue;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto* v = Find<std::string>(key);
    return v ? *v : std::string(defaultValue);
}

void Preferences::Set(std::string_view key, Detail::StoredValue value) {
    auto it = values_.find(key);
    if (it == values_.end()) it = values_.emplace(std::string(key), value).first;
    else it->second = value;
    // A later change to the same key replaces the earlier one, so a save writes just the last
    // state.
    pending_.insert_or_assign(std::string(key), std::move(value));
}

void Preferences::SetInt(std::string_view key, int32_t value) { Set(key, value); }
void Preferences::SetFloat(std::string_view key, float value) { Set(key, value); }
void Preferences::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

bool Preferences::Has(std::string_view key) const { return values_.find(key) != values_.end(); }

void Preferences::Delete(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    // The nullopt stays in pending_ to tell the file to delete its row; a key absent from values_
    // needs none.
    pending_.insert_or_assign(std::string(key), std::nullopt);
}

bool Preferences::Save() {
    // With nothing to write, the result still tells whether the values are on file.
    if (pending_.empty()) return file_.Durable();
    if (!file_.Write(pending_)) return false;
    pending_.clear();
    return true;
}

void Preferences::OnAppPause(bool paused) {
    if (paused) Save();
}

void Preferences::OnAppFocus(bool hasFocus) {
    if (!hasFocus) Save();
}

void Preferences::OnAppQuit() { Save(); }

}  // namespace Quarrystone::Platform
