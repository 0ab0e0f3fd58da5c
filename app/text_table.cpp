/*
 * Turns per-language JSON files into entries of the localization table. A language code is checked
 * before it becomes a path, and a file is measured, parsed and checked whole before its first
 * entry is stored. ServeTexts does this for English at once, then leaves the table a callback that
 * does the same for other languages. Errors travel as strings that begin with the file's path, and
 * an empty string means there was nothing to complain about.
 */
#include "app/text_table.h"

#include <fstream>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/text/localization.h"
#include "rules/json/read_document.h"

namespace Quarrystone::Drovn::Game {
namespace fs = std::filesystem;

namespace {

constexpr size_t kMaximumCodeLength = 16;

// Keeps a code from steering the path: without '.', '/' or '\\' it cannot leave the text folder.
// "pt-br" passes; "../en", "en_US" and "-en" do not.
bool PlainCode(std::string_view code) {
    if (code.empty() || code.size() > kMaximumCodeLength || code.front() == '-') return false;
    for (const char c : code)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
    return true;
}

}  // namespace

fs::path TextFileOf(const fs::path& dataFolder, std::string_view language) {
    if (!PlainCode(language)) return {};
    return dataFolder / "text" / (std::string(language) + ".json");
}

std::string ReadTextFile(Platform::Localization& table, const fs::path& dataFolder, std::string_view language) {
    const fs::path path = TextFileOf(dataFolder, language);
    if (path.empty()) return {};
    std::error_code error;
    if (!fs::exists(path, error)) return {};
    const std::uintmax_t size = fs::file_size(path, error);
    if (error) return path.string() + ": " + error.message();
    // Checked before the buffer is allocated, so an oversized file costs no memory. Exactly
    // 4194304 bytes is still accepted.
    if (size > kMaximumTextFileBytes)
        return path.string() + ": " + std::to_string(size) + " bytes, and a text file is read up to " +
               std::to_string(kMaximumTextFileBytes);
    std::ifstream in(path, std::ios::binary);
    std::string text(static_cast<size_t>(size), '\0');
    // Also catches a file that could not be opened or that shrank after it was measured, since
    // fewer bytes than asked for counts as failure.
    if (!in.read(text.data(), static_cast<std::streamsize>(text.size()))) return path.string() + ": cannot be read";

    std::optional<Json::Document> document;
    try {
        document = Json::ReadDocument(text, path.filename().string());
    } catch (const std::exception& e) {
        return path.string() + ": " + e.what();
    }
    if (!document || !document->Root().is_object()) return path.string() + ": not an object of keys and texts";
    // A full pass before anything is stored: {"Ok": "OK", "Count": 3} fails on "Count", and "Ok"
    // is not added either.
    for (const Json::Value entry : document->Root())
        if (!entry.is_string()) return path.string() + ": the text of \"" + std::string(entry.key()) + "\" is not a string";
    for (const Json::Value entry : document->Root()) table.Set(language, entry.key(), entry.string());
    return {};
}

std::string ServeTexts(Platform::Localization& table, fs::path dataFolder, std::function<void(const std::string&)> report) {
    std::string englishError = ReadTextFile(table, dataFolder, Platform::Localization::DefaultLanguage);
    // ReadTextFile treats a missing file as success, which suits a translation but not English, so
    // its absence is looked up separately.
    if (englishError.empty() && !fs::exists(TextFileOf(dataFolder, Platform::Localization::DefaultLanguage)))
        englishError = TextFileOf(dataFolder, Platform::Localization::DefaultLanguage).string() + ": missing";
    // Has to precede ReadWith, whose callback takes report and the folder by move.
    if (!englishError.empty() && report) report(englishError);
    // The callback owns the folder and the report function, so whatever report captures must live
    // as long as the table may call it.
    table.ReadWith([folder = std::move(dataFolder), report = std::move(report)](Platform::Localization& t,
                                                                                 const std::string& language) {
        if (language == Platform::Localization::DefaultLanguage) return;   // read once, above
        const std::string error = ReadTextFile(t, folder, language);
        if (!error.empty() && report) report(error);
    });
    return englishError;
}

}  // namespace Quarrystone::Drovn::Game
