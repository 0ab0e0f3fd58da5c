/*
 * Searches for clans and shows the answers as rows of a virtual list, next to one extra row that
 * edits the search criteria. The browser holds the criteria; the options row reads them, passes
 * its presses and typed values on to the browser, and rewrites its texts when the browser has
 * changed something. Showing the browser or pressing search sends a request; GotClans then
 * rebuilds the list and adds the options row again, while SearchFailed puts up a notice instead. A
 * click on a clan row looks that clan up and hands the result to the clan page. The requests, the
 * menu and the player are reached through GameMaster, and a missing link on that path ends the
 * action quietly.
 */
#include "ui/clan/browse/browse_clans.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <map>

#include "app/game_master.h"
#include "platform/text/number_format.h"
#include "rules/shared_constants.h"
#include "server/clan_requests.h"
#include "ui/clan/lines/clan_lines.h"
#include "ui/toolkit/member_tween.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;
using SDD::ClanLocationType;
using SDD::ClanRecruitmentSearch;
using SDD::ClanSearchSortOrder;
using SDD::SharedConstants;

namespace {

// Show compares the menu's current page with this, so that being set up behind another page does
// not start the first search.
constexpr int32_t kBrowseClanPageIndex = 3;   // the clan page among the menu's pages
// This is also the upper bound of the clamp in BrowseThreshold, so the threshold table must hold
// at least one entry.
constexpr int32_t kBrowseLastScoreIndex = static_cast<int32_t>(SharedConstants::clanScoreSearchThresholds.size()) - 1;
const std::vector<std::string> kBrowseKeptChildren{"AdvancedSearchContainer", "NoResultsContainer"};

// An index outside the table gives the nearest end: -1 reads the first threshold, and one past the
// end reads the last.
int32_t BrowseThreshold(int32_t index) {
    return SharedConstants::clanScoreSearchThresholds[static_cast<size_t>(std::clamp(index, 0, kBrowseLastScoreIndex))];
}

// A threshold as the options row writes it: grouped, the no-limit one as more than the one before.
std::string BrowseScoreText(int32_t index) {
    // With thresholds ending in 4000 and 5000, the last index reads ">4,000". ReadTypedValue knows
    // the ">" again and turns such a text into the largest int32.
    if (index >= kBrowseLastScoreIndex) return ">" + Platform::FormatNumber(BrowseThreshold(kBrowseLastScoreIndex - 1), "N0");
    return Platform::FormatNumber(BrowseThreshold(index), "N0");
}

// Placeholder English while the localization table has none of these.
const std::map<std::string, std::string, std::less<>>& BrowsePlaceholderTexts() {
    // Built once, on first use. The transparent comparator lets a string_view key be looked up
    // without making a string of it.
    static const std::map<std::string, std::string, std::less<>> texts{
        {"More", "More"}, {"Less", "Less"}, {"SelectRegion", "Select a region"}, {"_Any", "Anywhere"},
        {"_International", "International"}, {"SortOrder0", "Name A-Z"}, {"SortOrder1", "Name Z-A"},
        {"SortOrder2", "Most members"}, {"SortOrder3", "Highest score"}, {"RecruitmentSearch0", "Every clan"},
        {"RecruitmentSearch1", "Open clans"}, {"RecruitmentSearch2", "Closed clans"},
        {"RecruitmentSearch3", "Invitation only"}, {"Recruitment0", "Open"}, {"Recruitment1", "Invitation only"},
        {"Recruitment2", "Closed"}, {"ClanRecruitment0", "Open"}, {"ClanRecruitment1", "Invitation only"},
        {"ClanRecruitment2", "Closed"}, {"ClanCreation", "Create a clan"}, {"ClanOptions", "Clan settings"},
        {"EmptyClanNameWarning", "Your clan needs a name"}, {"NoClansFound", "No clans found"},
        {"ClanSearchFailed", "The search failed. Press Search to try again."},
    };
    return texts;
}

// The table's text of a key, else placeholder English, else the key.
std::string BrowsePlainText(Platform::Engine& engine, std::string_view key) {
    // Getting the key itself back counts as a miss, so a table text that happens to equal its key
    // also goes on to the placeholders.
    std::string text = ClanText(engine, key);
    if (text != key) return text;
    const auto& placeholders = BrowsePlaceholderTexts();
    if (auto found = placeholders.find(key); found != placeholders.end()) return found->second;
    return text;
}

}  // namespace

// The localized text of a key: the table's, else placeholder English, else a location's name.
std::string BrowseText(Platform::Engine& engine, std::string_view key) {
    // The location names come last because finding one means walking the whole location list. A
    // key whose placeholder equals it, such as "More", falls through every step and still comes
    // back right.
    std::string text = BrowsePlainText(engine, key);
    if (text != key) return text;
    if (key.starts_with("Country_") || key.starts_with("Continent_"))
        for (const auto& [location, label] : GameMaster::GetLocationCodeStrings(engine))
            if (location == key && !label.empty()) return label;
    return text;
}

namespace {

// The enum's number becomes part of the key: a sort order of value 2 gives "SortOrder2".
// Renumbering an enum therefore changes which text its values show, in the table and in the
// placeholders alike.
template <class E>
std::string BrowseKey(std::string_view prefix, E value) {
    return std::string(prefix) + std::to_string(static_cast<int32_t>(value));
}

void BrowseSetText(const Platform::Ref<Platform::Text>& text, std::string_view value) {
    if (text) text->SetText(value);
}

// The refresh writes the stored values back into fields whose edits lead to the typed-value
// handlers, so it uses the write that does not notify.
void BrowseSetField(const Platform::Ref<Platform::InputField>& field, std::string_view value) {
    if (field) field->SetTextWithoutNotify(value);
}

void BrowseSetActive(const Platform::Ref<Platform::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

// ----- result rows -----

bool ClanEntryUI::outstandingClanInfoRequest = false;

// The clan is copied into clanInfo for a later OnClick. A record of another kind leaves the texts
// and clanInfo as they were.
void ClanEntryUI::SetupItemData(std::shared_ptr<VirtualEntryData> record) {
    VirtualListEntry::SetupItemData(record);
    auto* entry = dynamic_cast<ClanEntry*>(data.get());
    if (!entry) return;
    const SDD::Clan& clan = entry->Clan;
    clanInfo = clan;
    Platform::Engine& eng = engine();
    BrowseSetText(clanName, clan.Name.value_or(""));
    BrowseSetText(memberCount, std::to_string(clan.MemberCount()) + "/" + std::to_string(SharedConstants::MaxClanSize));
    BrowseSetText(recruitment, BrowseText(eng, BrowseKey("Recruitment", clan.Recruitment)));
    BrowseSetText(score, Platform::FormatNumber(clan.Score, "N0"));
    if (SpriteManager* sprites = SpriteManager::instance(eng)) {
        // A negative value turns into a huge index here, so the one range test below covers both
        // ends; a value without a sprite keeps the background the row already has.
        const auto index = static_cast<size_t>(clan.Recruitment);
        if (background && index < sprites->clanSearchBackgrounds.size())
            background->sprite = sprites->clanSearchBackgrounds[index];
        sprites->SetClanArt(&clan, clanBorder.get(), clanBackground.get(), clanIcon.get());
    }
}

// The flag is static and so shared by all rows: while one lookup is running, clicks on every row
// are ignored. Both the answer and the failure path must clear it, or no row would open again.
void ClanEntryUI::OnClick() {
    if (outstandingClanInfoRequest || !clanInfo || !clanInfo->id) return;
    outstandingClanInfoRequest = true;
    Platform::Engine& eng = engine();
    auto request = std::make_shared<ClanInfoWebRequest>(eng);
    // A lookup that ends without a record lets the rows open again.
    request->failed = [] { outstandingClanInfoRequest = false; };
    // The callback holds the engine and not the row, since the row may be gone or show another
    // clan by the time the answer comes.
    request->Send(
        *clanInfo->id,
        [&eng](const SDD::ClanInfoPayload& info) {
            // Cleared before the page is looked for, so that an answer arriving without a menu or
            // clan page still unlocks the rows.
            outstandingClanInfoRequest = false;
            GameMaster* master = GameMaster::instance(eng);
            PlayerModelCoordinator* pmc = master ? master->pmc.get() : nullptr;
            MainMenuUI* menu = pmc ? pmc->mainMenu.get() : nullptr;
            if (ClanUI* page = menu ? menu->clanScreen.get() : nullptr) page->ShowClanInfo(info);
        },
        0);
}

// A reference field added to the row has to be added here as well, or the visitor will not see it.
void ClanEntryUI::VisitRefs(Platform::RefVisitor& visit) {
    VirtualListEntry::VisitRefs(visit);
    visit(clanName);
    visit(memberCount);
    visit(score);
    visit(recruitment);
    visit(background);
    visit(clanIcon);
    visit(clanBorder);
    visit(clanBackground);
}

// ----- the options row -----

int32_t AdvancedOptionsUI::ReadTypedValue(std::string_view text, bool score) {
    // Checked before any parsing, because a text such as ">4,000" is not a number. For member
    // counts the sign has no meaning, and the text ends up as 0 below.
    if (score && text.find('>') != std::string_view::npos) return std::numeric_limits<int32_t>::max();
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    // A plus sign stands only before a digit ("+-5" is no integer).
    if (text.size() > 1 && text.front() == '+' && std::isdigit(static_cast<unsigned char>(text[1])) != 0) text.remove_prefix(1);
    int32_t value = 0;
    // from_chars takes a minus but no plus, which is why the plus was removed above. The whole
    // text has to be used up: " +5 " gives 5 and "-5" gives -5, while "12a", an empty text and a
    // number too large for int32 give 0.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return 0;
    return value;
}

// Ties the row and the browser together in both directions: the record names the browser, and the
// browser is told which row to refresh. A record of another kind leaves the row without a browser,
// and its handlers then do nothing.
void AdvancedOptionsUI::SetupItemData(std::shared_ptr<VirtualEntryData> record) {
    VirtualListEntry::SetupItemData(record);
    auto* entry = dynamic_cast<AdvancedOptionsEntry*>(data.get());
    browseClansUI = entry ? entry->BrowseClansUi : Platform::Ref<BrowseClansScreen>();
    BrowseClansScreen* browser = browseClansUI.get();
    if (browser) {
        browser->advancedOptionsContainer = *this;
        // Replaces the starting height GotClans gave the record, so that a rebuilt list keeps the
        // options open or closed as they were. A browser can only have come from a valid entry, so
        // entry is not null here.
        entry->EntryHeight = browser->optionsCollapsed ? collapsedHeight : expandedHeight;
    }
    RefreshUI();
    // Asks OnFrame for a second refresh one frame later; a row that is not active in the hierarchy
    // does without it.
    if (object().ActiveInHierarchy()) refreshNextFrame_ = true;
}

void AdvancedOptionsUI::OnFrame() {
    if (refreshNextFrame_) {
        // Cleared before the refresh, so that a request made while it runs would be kept for the
        // next frame.
        refreshNextFrame_ = false;
        RefreshUI();
    }
    if (refreshTextsNextFrame_) {
        refreshTextsNextFrame_ = false;
        RefreshTextComponents();
    }
}

void AdvancedOptionsUI::RefreshUI() {
    RefreshTextComponents();
    if (BrowseClansScreen* browser = browseClansUI.get()) BrowseSetActive(expandedOptionsDisplay, !browser->optionsCollapsed);
}

// Labels and input fields are written from the same stored criteria, so a typed value the browser
// has corrected is replaced on screen too: after 0 is entered as the minimum member count, the
// field reads "1".
void AdvancedOptionsUI::RefreshTextComponents() {
    BrowseClansScreen* browser = browseClansUI.get();
    if (!browser) return;
    Platform::Engine& eng = engine();
    BrowseSetText(showHideLabel, BrowseText(eng, browser->optionsCollapsed ? "More" : "Less"));
    BrowseSetText(sortLabel, BrowseText(eng, BrowseKey("SortOrder", browser->sortOrder)));
    BrowseSetText(minMembersLabel, std::to_string(browser->minMembers));
    BrowseSetText(maxMembersLabel, std::to_string(browser->maxMembers));
    BrowseSetField(minMembersInput, std::to_string(browser->minMembers));
    BrowseSetField(maxMembersInput, std::to_string(browser->maxMembers));
    BrowseSetText(minScoreLabel, BrowseScoreText(browser->minScoreIndex));
    BrowseSetText(maxScoreLabel, BrowseScoreText(browser->maxScoreIndex));
    BrowseSetField(minScoreInput, BrowseScoreText(browser->minScoreIndex));
    BrowseSetField(maxScoreInput, BrowseScoreText(browser->maxScoreIndex));
    BrowseSetText(canJoinLabel, BrowseText(eng, BrowseKey("RecruitmentSearch", browser->recruitmentSearch)));
    BrowseSetText(locationText, BrowseText(eng, browser->locationString));
}

// Besides the look of the row, the toggled state decides whether OnSearchPress uses the criteria
// at all.
void AdvancedOptionsUI::OnShowAdvancedPress() {
    BrowseClansScreen* browser = browseClansUI.get();
    if (!browser) return;
    browser->optionsCollapsed = !browser->optionsCollapsed;
    VirtualListScroller* list = browser->list.get();
    if (data) {
        // The record's height has to change before the content height is calculated, or the
        // container would be sized for the old state of the row.
        data->EntryHeight = browser->optionsCollapsed ? collapsedHeight : expandedHeight;
        if (list) list->SetContainerHeight(list->CalculateContentHeight());
    }
    if (expandedOptionsDisplay) {
        expandedOptionsDisplay->SetActive(!browser->optionsCollapsed);
        BrowseSetText(showHideLabel, BrowseText(engine(), browser->optionsCollapsed ? "More" : "Less"));
        // Comes after the panel was switched and the container resized, so that the list redraws
        // with the new sizes.
        if (list) list->ForceDisplayRefresh();
    }
    // Run here as well because the label above is updated only when there is an expanded panel.
    RefreshUI();
}

// Defines a row method that calls the browser's method of the same name, so a name used here must
// exist in both classes. Without a browser the press does nothing.
#define DROVN_BROWSE_FORWARD(name)                                     \
    void AdvancedOptionsUI::name() {                                   \
        if (BrowseClansScreen* browser = browseClansUI.get()) browser->name(); \
    }
DROVN_BROWSE_FORWARD(OnClansICanJoinPress)
DROVN_BROWSE_FORWARD(OnSortIncrememntPress)
DROVN_BROWSE_FORWARD(OnMinMemberIncrementPress)
DROVN_BROWSE_FORWARD(OnMinMemberDecrementPress)
DROVN_BROWSE_FORWARD(OnMaxMemberIncrementPress)
DROVN_BROWSE_FORWARD(OnMaxMemberDecrementPress)
DROVN_BROWSE_FORWARD(OnMinScoreIncrementPress)
DROVN_BROWSE_FORWARD(OnMinScoreDecrementPress)
DROVN_BROWSE_FORWARD(OnMaxScoreIncrementPress)
DROVN_BROWSE_FORWARD(OnMaxScoreDecrementPress)
DROVN_BROWSE_FORWARD(OnLocationPress)
#undef DROVN_BROWSE_FORWARD

void AdvancedOptionsUI::OnMinPlayersSet(const std::string& text) {
    if (BrowseClansScreen* browser = browseClansUI.get()) browser->OnMinPlayersSet(ReadTypedValue(text, false));
}
void AdvancedOptionsUI::OnMaxPlayersSet(const std::string& text) {
    // Text that is no number arrives as 0, which the browser raises to the current minimum: with a
    // minimum of 5, entering "abc" sets the maximum to 5.
    if (BrowseClansScreen* browser = browseClansUI.get()) browser->OnMaxPlayersSet(ReadTypedValue(text, false));
}
void AdvancedOptionsUI::OnMinScoreSet(const std::string& text) {
    if (BrowseClansScreen* browser = browseClansUI.get()) browser->OnMinScoreSet(ReadTypedValue(text, true));
}
void AdvancedOptionsUI::OnMaxScoreSet(const std::string& text) {
    if (BrowseClansScreen* browser = browseClansUI.get()) browser->OnMaxScoreSet(ReadTypedValue(text, true));
}

void AdvancedOptionsUI::VisitRefs(Platform::RefVisitor& visit) {
    VirtualListEntry::VisitRefs(visit);
    visit(browseClansUI);
    visit(expandedOptionsDisplay);
    visit(minMembersLabel);
    visit(maxMembersLabel);
    visit(minScoreLabel);
    visit(maxScoreLabel);
    visit(minMembersInput);
    visit(maxMembersInput);
    visit(minScoreInput);
    visit(maxScoreInput);
    visit(showHideLabel);
    visit(canJoinLabel);
    visit(locationText);
    visit(sortLabel);
}

// ----- the browser -----

PlayerModelCoordinator* BrowseClansScreen::Pmc() const {
    GameMaster* master = GameMaster::instance(engine());
    return master ? master->pmc.get() : nullptr;
}

const SDD::Player* BrowseClansScreen::Player() const {
    PlayerModelCoordinator* pmc = Pmc();
    return pmc ? pmc->player.get() : nullptr;
}

bool BrowseClansScreen::HasClan() const {
    const SDD::Player* player = Player();
    // An id that is present but empty counts as having no clan.
    return player && player->ClanID && !player->ClanID->empty();
}

// The two special keys are compared whole, since both begin with "_" and would split into an empty
// first part. "Country_FR" gives the country type with "FR", and "Country_FR_x" gives the same. An
// unknown prefix falls back to International without a code.
std::pair<ClanLocationType, std::string> BrowseClansScreen::GetLocationInfo(std::string_view key) {
    if (key == "_International") return {ClanLocationType::International, {}};
    if (key == "_Any") return {ClanLocationType::All, {}};
    const size_t split = key.find('_');
    const std::string_view first = key.substr(0, split);
    const std::string_view second = split == std::string_view::npos ? std::string_view() : key.substr(split + 1);
    // Only the part up to a further "_" is the code.
    const std::string code(second.substr(0, second.find('_')));
    if (first == "Continent") return {ClanLocationType::Continent, code};
    if (first == "Country") return {ClanLocationType::Country, code};
    return {ClanLocationType::International, {}};
}

// Green goes with a clan member's view and with the creation form, blue with browsing by a player
// who has no clan.
void BrowseClansScreen::SetBackgrounds(bool green) {
    for (const auto& image : darkBackgroundImages)
        if (image) image->color = green ? greenDarkBackground : blueDarkBackground;
    for (const auto& image : lightBackgroundImages)
        if (image) image->color = green ? greenLightBackground : blueLightBackground;
}

void BrowseClansScreen::MoveFirst(Platform::GameObject* tab) {
    if (tab) tab->transform().SetAsFirstSibling();
}

bool BrowseClansScreen::CreationShowing() const {
    PlayerModelCoordinator* pmc = Pmc();
    MainMenuUI* menu = pmc ? pmc->mainMenu.get() : nullptr;
    ClanUI* page = menu ? menu->clanScreen.get() : nullptr;
    return page && page->CreationFormShowing();
}

void BrowseClansScreen::Show() {
    if (emojiText) emojiText->SetText("");
    const SDD::Player* player = Player();
    // Filled in only while empty, so a region the player has chosen survives hiding and showing. A
    // country code "FR" becomes "Country_FR", the form GetLocationInfo takes apart again.
    if (locationString.empty()) {
        const bool hasCountry = player && player->Info && player->Info->CountryCode && !player->Info->CountryCode->empty();
        locationString = hasCountry ? "Country_" + *player->Info->CountryCode : "_Any";
    }
    const bool member = HasClan();
    BrowseSetActive(clanPrompt, !member);
    BrowseSetActive(creationTab, !member);
    BrowseSetActive(homeTab, !member);
    BrowseSetActive(browseTab, member);
    BrowseSetActive(hubTab, member);
    MoveFirst(member ? hubTab.get() : creationTab.get());
    BrowseSetActive(rightTopEdge, !member);
    BrowseSetActive(browseLeftTopEdge, member);
    BrowseSetActive(creationLeftTopEdge, false);
    SetBackgrounds(member);
    GameMaster* master = GameMaster::instance(engine());
    if (master && !master->offlineMode) {
        PlayerModelCoordinator* pmc = Pmc();
        MainMenuUI* menu = pmc ? pmc->mainMenu.get() : nullptr;
        // RunDefaultSearch sets initialSearchMade, so later showings keep the results already
        // there until a failed search resets it.
        if (!initialSearchMade && menu && menu->currentPage == kBrowseClanPageIndex) RunDefaultSearch("");
        optionsCollapsed = true;
    }
    BrowseSetActive(noResultsContainer, false);
    object().SetActive(true);
}

void BrowseClansScreen::Hide() { object().SetActive(false); }

// Drops the options row's record along with the clans; GotClans adds a new one when it fills the
// list.
void BrowseClansScreen::ClearList() {
    if (!list) return;
    list->ClearContents(&kBrowseKeptChildren);
    list->Initialize(std::make_shared<VirtualListScroller::EntryList>());
}

void BrowseClansScreen::RunDefaultSearch(std::string_view) {
    GameMaster* master = GameMaster::instance(engine());
    if (master && !master->offlineMode) {
        const SDD::Player* player = Player();
        const SDD::PlayerInformation* info = player && player->Info ? &*player->Info : nullptr;
        // An empty code is treated like a missing one, and the search then covers all locations
        // instead of the player's country.
        const bool hasCountry = info && info->CountryCode && !info->CountryCode->empty();
        auto request = std::make_shared<SearchClansDefaultWebRequest>(engine());
        if (hasCountry)
            request->Send(ClanLocationType::Country, *info->CountryCode, info->ContinentCode.value_or(""), ClanSearchSortOrder::Score);
        else
            request->Send(ClanLocationType::All, "", "", ClanSearchSortOrder::Score);
    }
    // GotClans or SearchFailed must come after these lines: if either ran during Send, its rows or
    // notice would be wiped out and the loading image left showing.
    ClearList();
    BrowseSetActive(noResultsContainer, false);
    BrowseSetActive(loadingImage, true);
    initialSearchMade = true;
}

void BrowseClansScreen::OnSearchPress() {
    BrowseSetActive(noResultsContainer, false);
    const std::string text = clanSearchInput ? clanSearchInput->text() : std::string();
    // With the options closed and no text there is nothing to search by, so the press repeats the
    // default search.
    if (optionsCollapsed && text.empty()) {
        RunDefaultSearch("");
        return;
    }
    ClanSearchOptions options;
    options.searchString = text;
    options.sorting = ClanSearchSortOrder::Score;
    // Closed options are not visible to the player, so their stored values are ignored and the
    // widest ranges are sent. The values themselves stay and apply again once the row is opened.
    if (optionsCollapsed) {
        options.minScore = BrowseThreshold(0);
        options.maxScore = BrowseThreshold(kBrowseLastScoreIndex);
        options.locType = ClanLocationType::All;
        options.minMembers = 1;
        options.maxMembers = SharedConstants::MaxClanSize;
        options.isOpen = options.isPrivate = options.isClosed = true;
    } else {
        options.minScore = BrowseThreshold(minScoreIndex);
        options.maxScore = BrowseThreshold(maxScoreIndex);
        // At most one of the two codes is filled in; for International and All both keep their
        // defaults.
        auto [type, code] = GetLocationInfo(locationString);
        options.locType = type;
        if (type == ClanLocationType::Country) options.locCountry = code;
        if (type == ClanLocationType::Continent) options.locContinent = code;
        options.minMembers = minMembers;
        options.maxMembers = maxMembers;
        options.sorting = sortOrder;
        switch (recruitmentSearch) {
            case ClanRecruitmentSearch::OnlyPublic: options.isOpen = true; break;
            case ClanRecruitmentSearch::OnlyClosed: options.isClosed = true; break;
            case ClanRecruitmentSearch::OnlyPrivate: options.isPrivate = true; break;
            // Searching for every clan means setting all three flags, because each flag admits one
            // kind of recruitment.
            default: options.isOpen = options.isPrivate = options.isClosed = true; break;
        }
    }
    // Unlike the default search, this one leaves the current rows in place until GotClans replaces
    // them.
    std::make_shared<SearchClansWebRequest>(engine())->Send(options);
}

void BrowseClansScreen::SearchFailed() {
    BrowseSetActive(loadingImage, false);
    SetNoResultsText("ClanSearchFailed");
    BrowseSetActive(noResultsContainer, true);
    // The page's next showing searches again, as the first one did.
    initialSearchMade = false;
}

// Callers set the text before they activate the container, so the label has to be found while it
// is still hidden.
void BrowseClansScreen::SetNoResultsText(std::string_view key) {
    Platform::GameObject* container = noResultsContainer.get();
    if (Platform::Text* label = container ? container->FindInChildren<Platform::Text>(true) : nullptr)
        label->SetText(BrowsePlainText(engine(), key));
}

// A missing list of clans is handled like an empty one: the notice appears, and the list is still
// rebuilt with the options row so that the criteria can be changed.
void BrowseClansScreen::GotClans(const std::optional<std::vector<SDD::Clan>>& clans) {
    BrowseSetActive(loadingImage, false);
    SetNoResultsText("NoClansFound");
    if (!clans || clans->empty()) BrowseSetActive(noResultsContainer, true);
    if (!list) return;
    list->ClearContents(&kBrowseKeptChildren);
    auto entries = std::make_shared<VirtualListScroller::EntryList>();
    PlayerModelCoordinator* pmc = Pmc();
    if (clans)
        for (const SDD::Clan& clan : *clans) {
            auto entry = std::make_shared<ClanEntry>();
            entry->Clan = clan;
            entry->Pmc = pmc;
            entry->EntryHeight = defaultEntryHeight;
            // The prefab index has to match the record type: 0 goes with ClanEntry and 1 with
            // AdvancedOptionsEntry below, and each row casts its record to its own type.
            entry->UiPrefabIndex = 0;
            entries->push_back(std::move(entry));
        }
    list->Initialize(entries);
    auto options = std::make_shared<AdvancedOptionsEntry>();
    options->BrowseClansUi = *this;
    options->UiPrefabIndex = 1;
    // A starting value; the row's SetupItemData replaces it with its collapsed or expanded height.
    options->EntryHeight = 75;
    list->AddData(options, true);
}

void BrowseClansScreen::OnCreateTabPress() {
    // A second press while the form is open must not show it again or restart the tab's animation.
    if (CreationShowing()) return;
    PlayerModelCoordinator* pmc = Pmc();
    MainMenuUI* menu = pmc ? pmc->mainMenu.get() : nullptr;
    if (ClanUI* page = menu ? menu->clanScreen.get() : nullptr) page->ShowClanCreationForm();
    BrowseSetActive(creationLeftTopEdge, true);
    BrowseSetActive(browseLeftTopEdge, false);
    BrowseSetActive(rightTopEdge, false);
    MoveFirst(homeTab.get());
    SetBackgrounds(true);
    AnimateTab(2);
}

// The cases are tried in order: an open creation form is closed and the browser stays, an active
// hub is uncovered by hiding the browser, and otherwise a player with a clan name goes to the home
// screen. A player without one sees no change.
void BrowseClansScreen::OnHomeTabPress() {
    PlayerModelCoordinator* pmc = Pmc();
    MainMenuUI* menu = pmc ? pmc->mainMenu.get() : nullptr;
    ClanUI* page = menu ? menu->clanScreen.get() : nullptr;
    if (CreationShowing()) {
        // The page needs no check here, since CreationShowing returns true only after reaching it
        // by the same path.
        page->HideClanCreationForm();
        BrowseSetActive(rightTopEdge, true);
        BrowseSetActive(creationLeftTopEdge, false);
        BrowseSetActive(browseLeftTopEdge, false);
        MoveFirst(creationTab.get());
        SetBackgrounds(false);
        AnimateTab(1);
        return;
    }
    if (page && page->clanHub && page->clanHub->object().ActiveInHierarchy()) {
        Hide();
        page->clanHub->AnimateClanTab();
        return;
    }
    const SDD::Player* player = Player();
    if (page && player && player->ClanName && !player->ClanName->empty()) {
        Hide();
        page->ShowHomeScreen();
    }
}

void BrowseClansScreen::OnHidePress() {
    // A player without a clan cannot close the browser this way.
    if (HasClan()) Hide();
}

void BrowseClansScreen::AnimateTab(int tabIndex) {
    // A hidden browser has nothing to highlight (a routine would not start on it).
    if (object().ActiveInHierarchy()) StartRoutine(HighlightTab(tabIndex));
}

// Waits a frame before touching anything. When two presses fall in one frame both routines run,
// and the later one ends the tweens of the earlier and resets its tab.
Platform::Routine BrowseClansScreen::HighlightTab(int tabIndex) {
    co_await Platform::NextFrame();
    // The old tweens must end before the scales and colours are reset, or they would go on writing
    // over them. The reset then makes sure a punch cut off midway does not become the starting
    // scale of the next.
    tabPunchTween.Kill();
    tabGlowTween.Kill();
    for (const auto& rect : tabRects)
        if (rect) rect->transform().SetLocalScale(glm::vec3(1.0f));
    for (size_t i = 0; i < tabGlows.size() && i < tabGlowColors.size(); ++i)
        if (tabGlows[i]) tabGlows[i]->color = tabGlowColors[i];
    highlightedTab = tabIndex;
    const auto tab = static_cast<size_t>(tabIndex);
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    if (tab < tabRects.size() && tabRects[tab])
        tabPunchTween = Toolkit::PunchLocalScale(tweens, tabRects[tab]->transform(), {tabScaleX, tabScaleY, 0}, tabScaleDuration, 5, 1);
    if (tab < tabGlows.size() && tab < tabGlowColors.size() && tabGlows[tab]) {
        const Platform::Color colour = tabGlowColors[tab];
        // The glow jumps to full opacity and fades back to its resting colour, which is read from
        // tabGlowColors and not from the image, whose colour may be mid-fade.
        tabGlows[tab]->color = {colour.r, colour.g, colour.b, 1};
        tabGlowTween = Toolkit::TweenColor(tweens, *tabGlows[tab], colour, tabGlowDuration).SetEase(Platform::Ease::OutCubic);
    }
}

void BrowseClansScreen::ValueChanged(const std::string& text) {
    if (emojiText) emojiText->SetText(text);
    needsclear = true;
}

void BrowseClansScreen::OnFrame() {
    // The flag stays set while the field holds text, so the copy in emojiText is also emptied when
    // the field is cleared without a call to ValueChanged. After that the check costs nothing
    // until the next edit.
    if (needsclear && clanSearchInput && clanSearchInput->text().empty()) {
        if (emojiText) emojiText->SetText("");
        needsclear = false;
    }
}

// ----- the criteria -----

void BrowseClansScreen::RefreshOptions() {
    if (AdvancedOptionsUI* row = advancedOptionsContainer.get()) row->RefreshTextComponents();
}

// Steps through the values and wraps to 0 after OnlyPrivate, which therefore has to stay the
// highest value of the enum.
void BrowseClansScreen::OnClansICanJoinPress() {
    const int32_t next = static_cast<int32_t>(recruitmentSearch) + 1;
    recruitmentSearch = static_cast<ClanRecruitmentSearch>(next > static_cast<int32_t>(ClanRecruitmentSearch::OnlyPrivate) ? 0 : next);
    RefreshOptions();
}

// Wraps in the same way after Score, which has to remain the last sort order.
void BrowseClansScreen::OnSortIncrememntPress() {
    const int32_t next = static_cast<int32_t>(sortOrder) + 1;
    sortOrder = static_cast<ClanSearchSortOrder>(next > static_cast<int32_t>(ClanSearchSortOrder::Score) ? 0 : next);
    RefreshOptions();
}

// The four member steps keep 1 <= minMembers <= maxMembers <= MaxClanSize by wrapping inside the
// range the other bound allows. With 5 to 5, raising the minimum gives 1.
void BrowseClansScreen::OnMinMemberIncrementPress() {
    minMembers = minMembers >= maxMembers ? 1 : minMembers + 1;
    RefreshOptions();
}

void BrowseClansScreen::OnMinMemberDecrementPress() {
    minMembers = minMembers <= 1 ? maxMembers : minMembers - 1;
    RefreshOptions();
}

void BrowseClansScreen::OnMaxMemberIncrementPress() {
    // The maximum wraps down to the minimum and not to 1, so the two cannot cross.
    maxMembers = maxMembers >= SharedConstants::MaxClanSize ? minMembers : maxMembers + 1;
    RefreshOptions();
}

void BrowseClansScreen::OnMaxMemberDecrementPress() {
    maxMembers = maxMembers <= minMembers ? SharedConstants::MaxClanSize : maxMembers - 1;
    RefreshOptions();
}

// The score steps follow the same pattern on threshold indices, from 0 to the last index, and
// never on the scores themselves.
void BrowseClansScreen::OnMinScoreIncrementPress() {
    minScoreIndex = minScoreIndex >= maxScoreIndex ? 0 : minScoreIndex + 1;
    RefreshOptions();
}

void BrowseClansScreen::OnMinScoreDecrementPress() {
    minScoreIndex = minScoreIndex <= 0 ? maxScoreIndex : minScoreIndex - 1;
    RefreshOptions();
}

void BrowseClansScreen::OnMaxScoreIncrementPress() {
    maxScoreIndex = maxScoreIndex >= kBrowseLastScoreIndex ? minScoreIndex : maxScoreIndex + 1;
    RefreshOptions();
}

void BrowseClansScreen::OnMaxScoreDecrementPress() {
    maxScoreIndex = maxScoreIndex <= minScoreIndex ? kBrowseLastScoreIndex : maxScoreIndex - 1;
    RefreshOptions();
}

// Typed values are clamped where the buttons wrap. With a maximum of 20, entering 35 gives 20, 7
// stays 7, and 0 or a negative number gives 1.
void BrowseClansScreen::OnMinPlayersSet(int32_t value) {
    if (value > maxMembers) minMembers = maxMembers;
    else if (value < 2) minMembers = 1;
    else minMembers = value;
    RefreshOptions();
}

void BrowseClansScreen::OnMaxPlayersSet(int32_t value) {
    // The size limit is tested first; a value under the minimum is then raised to it, and the
    // minimum itself is not moved.
    if (value > SharedConstants::MaxClanSize) maxMembers = SharedConstants::MaxClanSize;
    else if (value < minMembers) maxMembers = minMembers;
    else maxMembers = value;
    RefreshOptions();
}

namespace {

// The first index i below `below` whose threshold range [i, i + 1] holds the value: i, or i + 1
// when it is exactly the next threshold; -1 when none does.
int32_t BrowseMatchThreshold(int32_t value, int32_t below) {
    // Needs the thresholds in ascending order. With 0, 100, 200 and `below` 2, a value of 150
    // gives 1, 200 gives 2, and 250 or -1 gives -1. The result can thus equal `below` but not
    // exceed it.
    for (int32_t i = 0; i < below; ++i) {
        if (value == BrowseThreshold(i)) return i;
        if (value == BrowseThreshold(i + 1)) return i + 1;
        if (value > BrowseThreshold(i) && value < BrowseThreshold(i + 1)) return i;
    }
    return -1;
}

}  // namespace

void BrowseClansScreen::OnMinScoreSet(int32_t value) {
    // Passing maxScoreIndex as the limit keeps the minimum from going past the maximum. A value
    // that matches nothing, such as one above the maximum's threshold, sets the minimum to the
    // first index.
    const int32_t index = BrowseMatchThreshold(value, maxScoreIndex);
    minScoreIndex = index < 0 ? 0 : index;
    RefreshOptions();
}

void BrowseClansScreen::OnMaxScoreSet(int32_t value) {
    const int32_t index = BrowseMatchThreshold(value, kBrowseLastScoreIndex);
    // Here a value without a match leaves the old maximum in place, while a match below the
    // minimum is raised to it on the next line.
    if (index >= 0) maxScoreIndex = index;
    if (maxScoreIndex < minScoreIndex) maxScoreIndex = minScoreIndex;
    RefreshOptions();
}

void BrowseClansScreen::OnLocationPress() {
    Platform::Engine& eng = engine();
    std::vector<std::pair<std::string, std::string>> entries{{"_Any", BrowseText(eng, "_Any")}};
    for (auto& [key, label] : GameMaster::GetLocationCodeStrings(eng))
        entries.emplace_back(key, label.empty() ? BrowsePlainText(eng, key) : std::move(label));
    PlayerModelCoordinator* pmc = Pmc();
    MainMenuUI* menu = pmc ? pmc->mainMenu.get() : nullptr;
    ClanUI* page = menu ? menu->clanScreen.get() : nullptr;
    if (!page) return;
    // The selection may be made after the browser is gone; the reference then gives null and the
    // choice is dropped.
    Platform::Ref<BrowseClansScreen> self(*this);
    page->ShowListSelection(entries, BrowseText(eng, "SelectRegion"), [self](std::string_view key) {
        if (BrowseClansScreen* browser = self.get()) browser->OnLocationSelection(key);
    });
}

// Stores the key and updates the row's text without searching; the new region takes effect at the
// next search with the options open.
void BrowseClansScreen::OnLocationSelection(std::string_view key) {
    locationString = std::string(key);
    if (AdvancedOptionsUI* row = advancedOptionsContainer.get())
        BrowseSetText(row->locationText, BrowseText(engine(), locationString));
}

void BrowseClansScreen::VisitRefs(Platform::RefVisitor& visit) {
    BrowseClansUI::VisitRefs(visit);
    visit(advancedOptionsContainer);
    visit(list);
    visit(clanSearchInput);
    visit(emojiText);
    visit(loadingImage);
    visit(noResultsContainer);
    visit(clanPrompt);
    visit(homeTab);
    visit(creationTab);
    visit(browseTab);
    visit(hubTab);
    visit(rightTopEdge);
    visit(creationLeftTopEdge);
    visit(browseLeftTopEdge);
    // The vectors' elements are visited by reference, so the visitor gets the stored references
    // and not copies.
    for (auto& image : darkBackgroundImages) visit(image);
    for (auto& image : lightBackgroundImages) visit(image);
    for (auto& rect : tabRects) visit(rect);
    for (auto& glow : tabGlows) visit(glow);
}

}  // namespace Quarrystone::Drovn::Game
