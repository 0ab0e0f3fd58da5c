/*
 * Holds secrets as text in memory and writes each change straight to an owner-only file. Values
 * are registered with the log's redactor on loading and at the start of Set, before a failed write
 * could log anything. unwritten_ remembers keys whose last Set did not reach the file, so that
 * setting the same value again retries the write.
 */
#include "platform/prefs/secret_store.h"

#include <random>

#include "platform/log/logger.h"

namespace Quarrystone::Platform {

SecretStore::SecretStore(std::filesystem::path path, Logger& log)
    : file_(std::move(path), log, "Secret store", true, Detail::Durability::PowerLoss), log_(log), values_(file_.TakeLoaded()) {
    // Dropping other types here is what lets Get and Set call std::get<std::string> without a
    // check.
    for (auto it = values_.begin(); it != values_.end();) {
        if (const auto* s = std::get_if<std::string>(&it->second)) {
            log_.redactor().Register(*s);
            ++it;
        } else {
            it = values_.erase(it);   // only texts are kept here
        }
    }
}

std::string SecretStore::Get(std::string_view key, std::string_view defaultValue) const {
    const auto it = values_.find(key);
    return it == values_.end() ? std::string(defaultValue) : std::get<std::string>(it->second);
}

bool SecretStore::Has(std::string_view key) const { return values_.find(key) != values_.end(); }

bool SecretStore::Set(std::string_view key, std::string_view value) {
    log_.redactor().Register(value);
    const auto held = values_.find(key);
    // An equal value in memory proves nothing if its write failed, hence the look at unwritten_.
    if (held != values_.end() && std::get<std::string>(held->second) == value && !unwritten_.contains(key)) return true;
    values_.insert_or_assign(std::string(key), std::string(value));
    const bool written = file_.Write(key, Detail::StoredValue(std::string(value)));
    if (written) {
        if (const auto it = unwritten_.find(key); it != unwritten_.end()) unwritten_.erase(it);
    } else {
        unwritten_.emplace(key);
    }
    return written;
}

bool SecretStore::Delete(std::string_view key) {
    // The value stays registered with the redactor: a forgotten secret is still one.
    const auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
    // The key no longer has a value here, so no failed write is left to retry.
    if (const auto unwritten = unwritten_.find(key); unwritten != unwritten_.end()) unwritten_.erase(unwritten);
    return file_.Write(key, std::nullopt);
}

std::string SecretStore::DeviceId() {
    std::string id = Get(SecretKeys::DeviceId);
    if (!id.empty()) return id;
    std::random_device entropy;
    constexpr char digits[] = "0123456789abcdef";
    for (int i = 0; i < 32; i += 8) {
        const uint32_t word = entropy();
        // Takes four bits at a time, lowest first: the word 0x1234abcd gives "dcba4321". Four
        // words make 32 digits.
        for (int d = 0; d < 8; ++d) id += digits[(word >> (4 * d)) & 15];
    }
    Set(SecretKeys::DeviceId, id);
    return id;
}

}  // namespace Quarrystone::Platform
