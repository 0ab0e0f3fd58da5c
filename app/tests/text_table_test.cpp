// The client's text table: its files read into the localization table (English under every other
// language, a new language read at its switch), and every key the code and the bundled data can
// ask for has its English text. The keys are gathered here from the sources and the data, so that
// a key added to a screen without its text fails this test.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/text_table.h"
#include "platform/backends/headless/headless_engine.h"
#include "platform/text/localization.h"
#include "platform/text/text_format.h"
#include "rules/names.h"
#include "rules/shared_enums.h"

namespace Quarrystone::Drovn::Game {
namespace {
namespace fs = std::filesystem;
namespace SDD = SharedDataDefinitions;

// The tests run in the source tree.
const fs::path kData = "data";

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Folder {
    Folder() {
        path = fs::temp_directory_path() / ("drovn-texts-" + std::to_string(::getpid()));
        fs::remove_all(path);
        fs::create_directories(path / "text");
    }
    ~Folder() { fs::remove_all(path); }
    void Write(const std::string& name, const std::string& text) const { std::ofstream(path / "text" / name) << text; }
    fs::path path;
};

TEST(TextTable, EnglishStandsUnderTheLanguageAndANewOneIsReadAtItsSwitch) {
    Folder data;
    data.Write("en.json", R"({"Ok": "OK", "TierNumber": "Tier {0}", "Next": "Next"})");
    data.Write("fr.json", R"({"Next": "Suivant"})");
    Platform::HeadlessEngine eng;
    Platform::Localization& table = Platform::Localization::Of(eng.engine());
    std::vector<std::string> errors;
    EXPECT_EQ(ServeTexts(table, data.path, [&](const std::string& e) { errors.push_back(e); }), "");
    EXPECT_EQ(table.Format("TierNumber", {3}), "Tier 3");

    std::string heard;
    table.changed.Subscribe([&](const std::string&) { heard = table.Get("Next"); });
    table.SetLanguage("fr");
    EXPECT_EQ(heard, "Suivant");   // read before the switch is heard
    EXPECT_EQ(table.Get("Ok"), "OK");   // French lacks it: English
    table.SetLanguage("ru");   // no file: every text English
    EXPECT_EQ(table.Get("Next"), "Next");
    EXPECT_TRUE(errors.empty());
    table.ReadWith({});
}

TEST(TextTable, BadFilesAndCodesAddNothingAndSaySo) {
    const std::pair<const char*, const char*> cases[] = {
        {"{", "malformed"},
        {"[]", "not an object"},
        {R"({"a": "A", "b": 2})", "\"b\" is not a string"},
        {R"({"a": {"b": "B"}})", "\"a\" is not a string"},
    };
    for (const auto& [text, reason] : cases) {
        Folder data;
        data.Write("en.json", text);
        Platform::HeadlessEngine eng;
        Platform::Localization& table = Platform::Localization::Of(eng.engine());
        const std::string error = ReadTextFile(table, data.path, "en");
        EXPECT_NE(error.find(reason), std::string::npos) << text << ": " << error;
        EXPECT_TRUE(table.Languages().empty()) << text;
    }
    Folder data;
    Platform::HeadlessEngine eng;
    Platform::Localization& table = Platform::Localization::Of(eng.engine());
    std::vector<std::string> errors;
    EXPECT_NE(ServeTexts(table, data.path, [&](const std::string& e) { errors.push_back(e); }).find("missing"), std::string::npos);
    EXPECT_EQ(errors.size(), 1u);
    table.ReadWith({});
    // A language code from the preferences names a file only when it is a plain code.
    for (const char* code : {"../en", "en/x", "", "EN", "-x", "a-very-long-language-code"})
        EXPECT_TRUE(TextFileOf("data", code).empty()) << code;
    EXPECT_EQ(TextFileOf("data", "pt-br"), fs::path("data/text/pt-br.json"));
    // Too long a file is not read.
    Folder big;
    big.Write("en.json", "{\"a\": \"" + std::string(kMaximumTextFileBytes, 'x') + "\"}");
    EXPECT_NE(ReadTextFile(table, big.path, "en").find("read up to"), std::string::npos);
}

// ----- the keys the code and the data ask for -----

struct Asked {
    std::map<std::string, std::string> keys;       // key → where it was asked for
    std::map<std::string, std::string> prefixes;   // "RuneName_" + ... → where
    std::map<std::string, size_t> formatArgs;      // key → the arguments a call fills in
};

// The position of the argument that closes at `close` (the index of ')' or ',') within `text`.
size_t ArgumentEnd(const std::string& text, size_t from) {
    int depth = 0;
    bool quoted = false;
    for (size_t i = from; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '\\') ++i;
            else if (c == '"') quoted = false;
            continue;
        }
        if (c == '"') quoted = true;
        else if (c == '(' || c == '{' || c == '[') ++depth;
        else if (c == ')' || c == '}' || c == ']') {
            if (depth == 0) return i;
            --depth;
        } else if (c == ',' && depth == 0) return i;
    }
    return text.size();
}

// The arguments of the call whose '(' is at `open`.
std::vector<std::string> Arguments(const std::string& text, size_t open) {
    std::vector<std::string> out;
    size_t at = open + 1;
    while (at < text.size()) {
        const size_t end = ArgumentEnd(text, at);
        out.push_back(text.substr(at, end - at));
        if (end >= text.size() || text[end] == ')' || text[end] == '}' || text[end] == ']') break;
        at = end + 1;
    }
    return out;
}

std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\n");
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t\n") - a + 1);
}

struct Lookup {
    std::string name;
    size_t position = 0;   // of the key among the parameters
    fs::path file;         // where it is defined (empty: seen everywhere)
    bool member = false;   // called on an object: the table's Get, Format and Has, a class's method
};

// Whether the code of `user` sees what `file` defines: a file of the same folder, or one that
// includes its header.
bool Sees(const fs::path& user, const std::string& userText, const fs::path& file) {
    if (file.empty() || user.parent_path() == file.parent_path()) return true;
    fs::path header = file;
    header.replace_extension(".h");
    const std::string include = "#include \"" + header.string() + "\"";
    if (userText.find(include) != std::string::npos) return true;
    // Through the user's own header.
    fs::path own = user;
    own.replace_extension(".h");
    return own != user && fs::exists(own) && ReadAll(own).find(include) != std::string::npos;
}

// The functions and lambdas that take a key and look it up in the localization table (or hand it
// to one that does), with the position of their key parameter.
std::vector<Lookup> Lookups(const std::map<fs::path, std::string>& sources) {
    // The table's Get, Format and Has, and the controller's text source (its services' `localize`).
    std::vector<Lookup> found{{"Get", 0, {}, true}, {"Format", 0, {}, true}, {"Has", 0, {}, true}, {"localize", 0, {}, false}};
    const auto known = [&](const std::string& name, const fs::path& file) {
        for (const Lookup& l : found)
            if (l.name == name && l.file == file) return true;
        return false;
    };
    static const std::regex function(R"((::)?\b([A-Za-z_]\w*)\s*\(([^()]*\bstd::string(?:_view)?\s*&?\s*key\b[^()]*)\)\s*(?:const\s*)?(?:->[^{;]*)?\{)");
    static const std::regex lambda(R"(\bauto\s+(\w+)\s*=\s*\[[^\]]*\]\s*\(([^()]*\bstd::string(?:_view)?\s*&?\s*key\b[^()]*)\)\s*(?:->[^{;]*)?\{)");
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [path, text] : sources) {
            for (const std::regex* form : {&function, &lambda}) {
                for (auto m = std::sregex_iterator(text.begin(), text.end(), *form); m != std::sregex_iterator(); ++m) {
                    const bool lambdaForm = form == &lambda;
                    const std::string name = (*m)[lambdaForm ? 1 : 2];
                    // A class's method is called through its objects, wherever they are.
                    const bool method = !lambdaForm && (*m)[1].matched;
                    const fs::path& where = path;
                    if (known(name, where)) continue;
                    // The body, to its closing brace.
                    const size_t open = static_cast<size_t>(m->position(0) + m->length(0)) - 1;
                    const size_t close = ArgumentEnd(text, open + 1);
                    const std::string body = text.substr(open, close - open);
                    bool looksUp = false;
                    for (const Lookup& lookup : found) {
                        if (!lookup.member && !Sees(path, text, lookup.file)) continue;
                        const std::regex call("\\b" + lookup.name + "\\(([^()]*,\\s*)?(std::string\\()?key\\b");
                        if (std::regex_search(body, call)) looksUp = true;
                    }
                    if (!looksUp) continue;
                    // The key's position among the parameters.
                    const std::string params = (*m)[lambdaForm ? 2 : 3];
                    size_t position = 0;
                    for (size_t i = 0, at = 0;; ++i) {
                        const size_t end = ArgumentEnd(params + ")", at);
                        if (std::regex_search(params.substr(at, end - at), std::regex(R"(\bkey\b)"))) {
                            position = i;
                            break;
                        }
                        if (end >= params.size()) break;
                        at = end + 1;
                    }
                    found.push_back(Lookup{name, position, where, method});
                    grew = true;
                }
            }
        }
    }
    return found;
}

void Gather(Asked& asked, const std::string& argument, const std::string& where, size_t formatArgs) {
    static const std::regex literal(R"re("((?:[^"\\]|\\.)*)")re");
    const std::string arg = Trim(argument);
    for (auto m = std::sregex_iterator(arg.begin(), arg.end(), literal); m != std::sregex_iterator(); ++m) {
        const std::string key = (*m)[1];
        const size_t begin = static_cast<size_t>(m->position(0));
        const size_t end = begin + static_cast<size_t>(m->length(0));
        const std::string before = Trim(arg.substr(0, begin)), after = Trim(arg.substr(end));
        // A literal inside a nested call or parentheses, or after a '+', is part of a key built
        // there (from the data, or by a helper gathered on its own).
        int depth = 0;
        for (const char c : before) depth += (c == '(' || c == '{' || c == '[') ? 1 : (c == ')' || c == '}' || c == ']') ? -1 : 0;
        if (depth != 0 || before.find('+') != std::string::npos) continue;
        if (!after.empty() && after.front() == '+') {
            asked.prefixes.emplace(key, where);
            continue;
        }
        if (key.empty()) continue;
        asked.keys.emplace(key, where);
        if (formatArgs > 0) asked.formatArgs[key] = std::max(asked.formatArgs[key], formatArgs);
    }
}

std::map<fs::path, std::string> Sources() {
    std::map<fs::path, std::string> sources;
    for (const char* dir : {"app", "ui", "presentation", "tutorial", "server", "coordinators", "battle/view"}) {
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            const fs::path& p = entry.path();
            if (p.string().find("/tests/") != std::string::npos || p.string().find("/testing/") != std::string::npos) continue;
            if (p.extension() != ".cpp" && p.extension() != ".h") continue;
            sources.emplace(p, ReadAll(p));
        }
    }
    return sources;
}

Asked AskedByTheCode() {
    const std::map<fs::path, std::string> sources = Sources();
    const std::vector<Lookup> lookups = Lookups(sources);
    Asked asked;
    for (const auto& [path, text] : sources) {
        // Of the lookups of one name, the nearest: the file's own, then one whose header it
        // includes or of its folder, then the table's; a method also through a pointer from anywhere.
        std::map<std::string, std::pair<int, const Lookup*>> nearest;
        for (const Lookup& lookup : lookups) {
            const int rank = lookup.file == path ? 4 : lookup.file.empty() ? 2 : Sees(path, text, lookup.file) ? 3 : lookup.member ? 1 : 0;
            auto& best = nearest[lookup.name];
            if (rank > best.first) best = {rank, &lookup};
        }
        for (const auto& [name, ranked] : nearest) {
            if (ranked.first == 0) continue;
            const Lookup& lookup = *ranked.second;
            const size_t position = lookup.position;
            // The table's own lookups are members; another lookup is called by name or on an object
            // through a pointer, never as a member of a value (a node's Text is no lookup).
            const std::regex call(lookup.file.empty() && lookup.member
                                      ? "(?:\\.|->)" + name + "\\("
                                      : ranked.first == 1 ? "->" + name + "\\("
                                      : lookup.member ? "(?:^|[^.\\w]|->|::)" + name + "\\("
                                                      : "(?:^|[^.\\w])" + name + "\\(");
            for (auto m = std::sregex_iterator(text.begin(), text.end(), call); m != std::sregex_iterator(); ++m) {
                const size_t open = static_cast<size_t>(m->position(0) + m->length(0)) - 1;
                // A declaration or definition of the lookup itself is no call.
                const std::vector<std::string> args = Arguments(text, open);
                if (position >= args.size() || args[position].find("std::string") != std::string::npos) continue;
                size_t filled = 0;
                if (position + 1 < args.size()) {
                    const std::string next = Trim(args[position + 1]);
                    if (!next.empty() && next.front() == '{') filled = Arguments(next, 0).size();
                }
                Gather(asked, args[position], path.string(), filled);
            }
        }
    }
    return asked;
}

// The keys built from the bundled data: names and descriptions of what the rules hold.
std::set<std::string> AskedByTheData() {
    std::set<std::string> keys;
    const nlohmann::json meta = nlohmann::json::parse(ReadAll(kData / "rules" / "local_meta_rules.json"));
    const nlohmann::json battle = nlohmann::json::parse(ReadAll(kData / "rules" / "battle_rules.json"));
    for (const auto& card : meta.at("Cards")) {
        const std::string_view name = SDD::Names::CardNames.at(card.at("CardId").get<size_t>());
        keys.insert(std::string(name) + "_Name");
        keys.insert(std::string(name) + "_Description");
        keys.insert("CardRelease_" + std::string(name));
        keys.insert("Rarity_" + std::to_string(card.at("Rarity").get<int>()));
        keys.insert("CardType_" + std::string(*Json::EnumName(static_cast<SDD::CardType>(card.at("CardType").get<int>()))));
    }
    for (const std::string_view unit : SDD::Names::UnitNames)
        if (unit != "None") keys.insert(std::string(unit) + "_Name");
    // Every chest the rules name, wherever they name it.
    const std::function<void(const nlohmann::json&)> chests = [&](const nlohmann::json& j) {
        if (j.is_object()) {
            for (const auto& [k, v] : j.items()) {
                if (k == "ChestName" && v.is_string()) keys.insert(v.get<std::string>() + "_Name");
                chests(v);
            }
        } else if (j.is_array()) {
            for (const auto& v : j) chests(v);
        }
    };
    chests(meta);
    for (const auto& rune : battle.at("Runes")) {
        const int id = rune.at("RuneId").get<int>();
        for (const char* prefix : {"RuneName_", "RuneDescription_", "RuneStatUpgrade_"}) keys.insert(prefix + std::to_string(id));
    }
    // The trophy road's tiers past the ninth are prestige tiers.
    for (size_t tier = 9; tier < meta.at("TierRules").size(); ++tier) keys.insert("PrestigeTier_" + std::to_string(tier - 9));
    for (int k = 0; k < static_cast<int>(SDD::KingdomId::MAX); ++k) {
        const std::string name(*Json::EnumName(static_cast<SDD::KingdomId>(k)));
        keys.insert(name + "_Name");
        keys.insert(name + "_Description");
    }
    for (int g = 0; g <= static_cast<int>(SDD::GemId::Package6); ++g)
        keys.insert(std::string(*Json::EnumName(static_cast<SDD::GemId>(g))) + "_Name");
    for (int g = 1; g <= static_cast<int>(SDD::GoldStoreItemId::GoldStoreItem3); ++g)
        keys.insert(std::string(*Json::EnumName(static_cast<SDD::GoldStoreItemId>(g))) + "_Name");
    for (int d = 0; d <= static_cast<int>(SDD::DailyDealType::Runes); ++d)
        keys.insert("DealType_" + std::string(*Json::EnumName(static_cast<SDD::DailyDealType>(d))));
    for (int a = 0; a <= static_cast<int>(SDD::AchievementId::LevelC); ++a) {
        const std::string name(*Json::EnumName(static_cast<SDD::AchievementId>(a)));
        keys.insert(name + "_Name");
        keys.insert(name + "_Description");
    }
    return keys;
}

class EnglishTexts : public ::testing::Test {
protected:
    EnglishTexts() {
        EXPECT_EQ(ReadTextFile(table(), kData, "en"), "");
    }
    Platform::Localization& table() { return Platform::Localization::Of(eng.engine()); }
    Platform::HeadlessEngine eng;
};

TEST_F(EnglishTexts, EveryKeyTheCodeAsksForHasItsText) {
    const Asked asked = AskedByTheCode();
    EXPECT_GT(asked.keys.size(), 150u);   // the gathering finds the screens' keys
    for (const auto& [key, where] : asked.keys)
        EXPECT_FALSE(table().Get(key).empty()) << "\"" << key << "\" (asked for in " << where << ") has no English text";
    const nlohmann::json english = nlohmann::json::parse(ReadAll(kData / "text" / "en.json"));
    for (const auto& [prefix, where] : asked.prefixes) {
        bool any = false;
        for (const auto& [k, v] : english.items()) any |= k.starts_with(prefix);
        EXPECT_TRUE(any) << "no English text begins with \"" << prefix << "\" (built in " << where << ")";
    }
    // A format's text takes the arguments its callers fill in.
    for (const auto& [key, count] : asked.formatArgs) {
        const std::string& text = table().Get(key);
        if (text.empty()) continue;
        switch (count) {
            case 1: EXPECT_NO_THROW(Platform::FormatText(text, {1})) << key; break;
            case 2: EXPECT_NO_THROW(Platform::FormatText(text, {1, 2})) << key; break;
            default: EXPECT_NO_THROW(Platform::FormatText(text, {1, 2, 3})) << key; break;
        }
        EXPECT_NE(text.find("{" + std::to_string(count - 1)), std::string::npos) << "\"" << key << "\" shows less than it is given: " << text;
    }
}

TEST_F(EnglishTexts, EveryKeyTheBundledDataBuildsHasItsText) {
    for (const std::string& key : AskedByTheData())
        EXPECT_FALSE(table().Get(key).empty()) << "\"" << key << "\" has no English text";
}

TEST_F(EnglishTexts, EveryLanguageOfTheOptionsHasItsFileAndTranslatesOnlyKeysEnglishHas) {
    const nlohmann::json english = nlohmann::json::parse(ReadAll(kData / "text" / "en.json"));
    for (const char* code : {"es", "id", "fr", "pt-br", "ru", "ko", "ja", "zh-cn", "zh-tw"}) {
        const fs::path file = TextFileOf(kData, code);
        ASSERT_TRUE(fs::exists(file)) << file;
        EXPECT_EQ(ReadTextFile(table(), kData, code), "") << code;
        const nlohmann::json texts = nlohmann::json::parse(ReadAll(file));
        for (const auto& [key, text] : texts.items()) {
            ASSERT_TRUE(english.contains(key)) << code << ": \"" << key << "\" is no English key";
            // The same placeholders as the English text.
            const std::regex placeholder(R"(\{(\d)[^}]*\})");
            std::set<std::string> own, theirs;
            const std::string t = text.get<std::string>(), e = english[key].get<std::string>();
            for (auto m = std::sregex_iterator(t.begin(), t.end(), placeholder); m != std::sregex_iterator(); ++m) own.insert((*m)[1]);
            for (auto m = std::sregex_iterator(e.begin(), e.end(), placeholder); m != std::sregex_iterator(); ++m) theirs.insert((*m)[1]);
            EXPECT_EQ(own, theirs) << code << ": \"" << key << "\"";
            EXPECT_FALSE(t.empty()) << code << ": \"" << key << "\" is empty";
        }
    }
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
