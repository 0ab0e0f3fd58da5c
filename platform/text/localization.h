#pragma once
// The localization table: a text per key and language, and the current language.
//
//   Localization& table = Localization::Of(engine);      // one per engine, kept across restarts
//   table.Set("fr", "Ok", "D'accord");                   // the text files' reader fills it
//   table.Get("Ok");                                     // the current language's text, "" if none
//   table.Format("TierNumber", {tier + 1});              // looked up, then {0}, {1} filled
//   table.SetLanguage("fr");                             // raises `changed` with the new code
//   table.ReadWith(reader);                              // texts read now and at every switch
//
// Language codes compare exactly (case-sensitive). A key that the current language lacks reads as
// its English text, and as the empty text when English lacks it too: callers that have a built-in
// fallback test for it. With a reader, the texts of a language are read when it becomes current,
// before `changed` is raised, so that whoever hears of the switch finds them. With Remember(prefs) the
// current language is read from the preferences once and written (and saved) on every change, so
// that it survives the application's restarts.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/event.h"
#include "platform/text/text_format.h"

namespace Quarrystone::Platform {

class Engine;
class Preferences;

class Localization {
public:
    static constexpr std::string_view DefaultLanguage = "en";
    static constexpr std::string_view LanguagePreference = "LocalizationLanguage";

    // The engine's table (made at first use; it lives as long as the engine).
    static Localization& Of(Engine& engine);

    // The texts come from outside (the data folder's text files): the application reads them,
    // bounded, and sets them here one by one (app/text_table.h); the table parses nothing.
    void Set(std::string_view language, std::string_view key, std::string_view text);
    void Clear() noexcept { table_.clear(); }

    // The current language's text, else the English one, else the empty text.
    const std::string& Get(std::string_view key) const;
    // Whether Get finds a text (in the current language or in English).
    bool Has(std::string_view key) const;
    // Get, then FormatText (which throws FormatError on a broken text).
    std::string Format(std::string_view key, std::initializer_list<FormatArg> args) const;

    const std::string& Language() const noexcept { return language_; }
    // Makes `code` current (it need not have texts yet); `changed` is raised when it differs.
    void SetLanguage(std::string_view code);
    // The languages that have texts, in code order.
    std::vector<std::string> Languages() const;

    // Reads the texts of a language into the table (English as well, for the keys a language lacks).
    using Reader = std::function<void(Localization& table, const std::string& language)>;
    // Calls `reader` now for the current language and again each time another becomes current, before
    // `changed` is raised; an empty reader stops it.
    void ReadWith(Reader reader);

    // Keeps the current language in `prefs` (which must outlive this table or be forgotten with
    // Remember(nullptr)): takes the stored one now when there is one.
    void Remember(Preferences* prefs);

    Event<const std::string&> changed;

private:
    using Texts = std::map<std::string, std::string, std::less<>>;
    const std::string* Find(std::string_view language, std::string_view key) const;

    std::map<std::string, Texts, std::less<>> table_;
    std::string language_{DefaultLanguage};
    Preferences* prefs_ = nullptr;
    Reader reader_;
};

}  // namespace Quarrystone::Platform
