/*
 * Keeps texts by language and key, and looks them up first in the current language and then in
 * DefaultLanguage. A change of language runs the reader, then saves the code if preferences are
 * attached, and raises changed last, so that handlers find the reader's work done.
 */
#include "platform/text/localization.h"

#include "platform/engine/engine.h"
#include "platform/prefs/preferences.h"

namespace Quarrystone::Platform {
namespace {

// Get returns a reference, so the empty text needs storage that outlives the call.
const std::string& Empty() {
    static const std::string empty;
    return empty;
}

}  // namespace

Localization& Localization::Of(Engine& engine) { return engine.Statics<Localization>(); }

void Localization::Set(std::string_view language, std::string_view key, std::string_view text) {
    auto lang = table_.find(language);
    if (lang == table_.end()) lang = table_.emplace(std::string(language), Texts{}).first;
    lang->second.insert_or_assign(std::string(key), std::string(text));
}

const std::string* Localization::Find(std::string_view language, std::string_view key) const {
    const auto lang = table_.find(language);
    if (lang == table_.end()) return nullptr;
    const auto text = lang->second.find(key);
    return text == lang->second.end() ? nullptr : &text->second;
}

// A key stored with an empty text counts as found and does not fall back. The reference points
// into table_, so a later Set of the same entry changes the text behind it.
const std::string& Localization::Get(std::string_view key) const {
    if (const std::string* text = Find(language_, key)) return *text;
    if (const std::string* english = Find(DefaultLanguage, key)) return *english;
    return Empty();
}

bool Localization::Has(std::string_view key) const {
    return Find(language_, key) || Find(DefaultLanguage, key);
}

std::string Localization::Format(std::string_view key, std::initializer_list<FormatArg> args) const {
    return FormatText(Get(key), args);
}

void Localization::SetLanguage(std::string_view code) {
    // Setting the current code again reads, saves and raises nothing.
    if (code == language_) return;
    language_ = std::string(code);
    if (reader_) reader_(*this, language_);
    if (prefs_) {
        prefs_->SetString(LanguagePreference, language_);
        prefs_->Save();
    }
    const std::string now = language_;   // a handler may change it again
    changed.Raise(now);
}

std::vector<std::string> Localization::Languages() const {
    std::vector<std::string> out;
    for (const auto& [language, texts] : table_) out.push_back(language);
    return out;
}

void Localization::ReadWith(Reader reader) {
    reader_ = std::move(reader);
    // Runs at once for the current language, because SetLanguage calls the reader just on a
    // change.
    if (reader_) reader_(*this, language_);
}

void Localization::Remember(Preferences* prefs) {
    // Detached while the stored language is applied, so that SetLanguage does not write back the
    // value it was just given. Passing null ends the saving. The pointer is kept, so the
    // preferences must outlive their use here.
    prefs_ = nullptr;
    if (prefs && prefs->Has(LanguagePreference)) SetLanguage(prefs->GetString(LanguagePreference, language_));
    prefs_ = prefs;
}

}  // namespace Quarrystone::Platform
