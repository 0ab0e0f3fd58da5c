#pragma once
// The secrets of the device: the session token, the current battle and its secret, the device
// id. They live in a file of their own that only its owner may read (mode 0600), every Set is
// committed at once and synced to the disk (losing the device id would lose the account made
// with it), and every value, as soon as it is loaded or set, is registered with the
// log's redactor so that it never reaches a log sink in clear. Values are never printed.
// Main thread only.

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "platform/prefs/key_value_file.h"

namespace Quarrystone::Platform {

class Logger;

namespace SecretKeys {
inline constexpr std::string_view SessionToken = "lastKnownSessionToken";
inline constexpr std::string_view CurrentBattle = "CurrentBattle";
inline constexpr std::string_view CurrentBattleSecret = "CurrentBattleSecret";
inline constexpr std::string_view DeviceId = "DeviceId";
}  // namespace SecretKeys

class SecretStore {
public:
    SecretStore(std::filesystem::path path, Logger& log);
    SecretStore(const SecretStore&) = delete;
    SecretStore& operator=(const SecretStore&) = delete;

    std::string Get(std::string_view key, std::string_view defaultValue = {}) const;
    bool Has(std::string_view key) const;
    // Both commit before they return; false (an error logged, the value kept in memory for
    // this run) when the file could not be written. A Set of the value the file holds already
    // writes nothing: every commit is synced to the disk.
    bool Set(std::string_view key, std::string_view value);
    bool Delete(std::string_view key);

    // The device's identifier: made once (32 random hexadecimal digits) and kept from then on.
    std::string DeviceId();

    bool Durable() const noexcept { return file_.Durable(); }

private:
    Detail::KeyValueFile file_;
    Logger& log_;
    Detail::StoredMap values_;
    // Keys whose value here the file could not take.
    std::set<std::string, std::less<>> unwritten_;
};

}  // namespace Quarrystone::Platform
