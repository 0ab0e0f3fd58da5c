#pragma once
// The client's text table: one file per language in the data folder, text/<code>.json, each an
// object of key → text, e.g. {"Ok": "OK", "TierNumber": "Tier {0}"}. English (en.json) holds every
// key; another language holds the keys it translates, and the rest read in English.
//
//   std::string error = Game::ServeTexts(Localization::Of(engine), dataFolder);
//
// reads English and the current language now, and the new language at every switch, before the
// switch is heard. Files are bundled data but read as outside input: at most kMaximumTextFileBytes,
// through the bounded JSON reader, and a language code is only a file name when it is plainly one.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace Quarrystone::Platform {
class Localization;
}

namespace Quarrystone::Drovn::Game {

inline constexpr std::uintmax_t kMaximumTextFileBytes = 4u * 1024u * 1024u;

// The file of a language's texts under the data folder; empty for a code that is no plain name
// (lower-case letters, digits and '-', at most 16 characters).
std::filesystem::path TextFileOf(const std::filesystem::path& dataFolder, std::string_view language);

// Reads one language's file into the table (its entries replace those already there). A missing
// file reads as nothing; the error of an unreadable or malformed one is returned, and then nothing
// of it is added. Empty: read.
std::string ReadTextFile(Platform::Localization& table, const std::filesystem::path& dataFolder, std::string_view language);

// Reads the texts of English and of the current language now and of each new current language;
// the errors go to `report` (and the first of the English file is returned: without it the
// screens have no words).
std::string ServeTexts(Platform::Localization& table, std::filesystem::path dataFolder,
                       std::function<void(const std::string&)> report = {});

}  // namespace Quarrystone::Drovn::Game
