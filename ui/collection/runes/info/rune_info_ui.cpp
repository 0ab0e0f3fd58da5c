/*
 * Fills the rune popup from the rules, the player and the clan, and answers its buttons.
 * OpenFromTile clears the contribution state, then Initialize draws the whole popup and
 * PlayOpenSequence animates it in. Later refreshes go through Initialize too, whose first tests
 * drop the redraw or turn it into an animation while an upgrade, a boost or a contribution is
 * under way. The upgrade, boost and contribute presses send a request and leave the player's data
 * alone, so a result appears with a later refresh. Hide resets the flags behind those tests, or
 * the next refresh would be held back.
 */
#include "ui/collection/runes/info/rune_info_ui.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <unordered_map>
#include <utility>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/prefs/preferences.h"
#include "platform/text/localization.h"
#include "platform/text/number_format.h"
#include "platform/text/text_format.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_system.h"
#include "presentation/clan_social.h"
#include "presentation/main_menu.h"
#include "presentation/shop.h"
#include "rules/names.h"
#include "server/store_requests.h"
#include "ui/collection/cardinfo/card_info_support.h"
#include "ui/collection/cardinfo/info_generator.h"
#include "ui/collection/cardinfo/info_panel_ui.h"
#include "ui/collection/deck/deck_support.h"
#include "ui/toolkit/member_tween.h"
#include "ui/toolkit/screen_parts.h"
#include "ui/toolkit/sprite_manager.h"
#include "ui/toolkit/ui_string_utils.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;
using Platform::Color;
using Platform::Ease;
using TimeSpanTicks = SDD::TimeSpanTicks;

namespace {

// The popup's fixed values.
constexpr struct {
    // Opening fades the dimmer from clear to 0.75, while closing sets it to 0.5 first and fades
    // from there. The body grows from 0.75 to full size and shrinks back to 0.75.
    float openDimAlpha = 0.75f, closeDimAlpha = 0.5f, smallScale = 0.75f;
    float rowSaturation = 0.5f;
    // Rows of the level list at most, whatever the rules say (each is a scene object).
    int32_t maxLevelRows = 100;
    // More stat rows than this show the popup's frame.
    size_t framedStatRows = 8;
} kInfo;

// Placeholder English of the popup's keys while the localization has none.
constexpr std::pair<std::string_view, std::string_view> kRuneInfoDefaults[] = {
    {"Locked", "Locked"},
    {"Upgrade", "Upgrade"},
    {"Unlock", "Unlock"},
    {"Select", "Select"},
    {"Deselect", "Deselect"},
    {"BoostCooldown", "Boost"},
    {"NotEnoughRunePoints", "Not enough rune points"},
    {"RuneInCooldown", "This rune is cooling down"},
    {"RuneNotUnlocked", "This rune is not unlocked"},
    {"NoRunePointsAvailable", "Not enough rune points"},
};

// Looks at the part's own switch and ignores its parents. Initialize depends on this: with
// buttonContainer hidden, a test that included parents would find its buttons hidden as well and
// the container could not come back.
template <class C>
bool InfoShown(const Platform::Ref<C>& part) {
    return part && part->object().ActiveSelf();
}
template <class T>
void InfoWrite(const Platform::Ref<T>& text, std::string_view value) {
    if (text) text->SetText(value);
}

// The format with its {0} filled; a broken format shows the value alone.
std::string InfoFormat(std::string_view format, const std::string& value) { return FormatOr(std::string(format), value); }

std::string InfoN0(int64_t value) { return Platform::FormatNumber(value, "N0"); }

// The icon is a rich text sprite tag behind the number, so the labels that show prices have to be
// rich labels, as the template makes them.
std::string InfoGemPrice(int64_t gems) { return InfoFormat("{0} <sprite=\"Gem\" index=0>", InfoN0(gems)); }
std::string InfoPointsPrice(int64_t points) { return InfoFormat("{0} <sprite=\"RunePoints\" index=0>", InfoN0(points)); }

// The rune texts' places {0}, {1}, ... filled in order.
std::string InfoFillPlaces(std::string text, const std::vector<std::string>& arguments) {
    // Fills every occurrence of a place, so "{0} of {1}" with 3 and 10 gives "3 of 10". A place
    // without an argument stays as written.
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string place = "{" + std::to_string(i) + "}";
        // The search goes on behind the inserted text. An argument that contains its own place
        // would otherwise be filled again without end.
        for (size_t at = text.find(place); at != std::string::npos; at = text.find(place, at + arguments[i].size()))
            text.replace(at, place.size(), arguments[i]);
    }
    return text;
}

// Player::IsRuneUpgradeable; false (not a throw) for costs shorter than the rune's levels, which
// the popup shows repeating their last entry.
bool Upgradeable(const SDD::Player& player, const SDD::MetaRuleset& meta, const SDD::BattleRuleset& battle, int32_t runeId) noexcept {
    // Just standard exceptions are turned into false; since the function is noexcept, an exception
    // of another kind would end the program.
    try {
        return player.IsRuneUpgradeable(meta, battle, runeId);
    } catch (const std::exception&) {
        return false;
    }
}

// Destroys the children of `parent` but those named in `keep`, from the last to the first; a
// destroyed child is renamed and hidden at once, as its removal waits for the frame's end.
void InfoClearChildren(Platform::Engine& engine, Platform::RectTransform* parent, std::initializer_list<std::string_view> keep) {
    if (!parent) return;
    Platform::Transform& t = parent->transform();
    // Counting down keeps the remaining indexes valid even if a child leaves the list at once. The
    // test before the decrement also handles a parent without children, where an unsigned index
    // would otherwise wrap.
    for (size_t i = t.ChildCount(); i-- > 0;) {
        Platform::GameObject& child = t.Child(i).object();
        if (std::find(keep.begin(), keep.end(), child.name()) != keep.end()) continue;
        // New rows may take the same names in the same frame, such as Level0, so the old ones give
        // theirs up.
        child.SetName("(removed)");
        child.SetActive(false);
        engine.Destroy(child);
    }
}

}  // namespace

// ----- a row -----

void RuneInfoListEntryUI::Initialize(int32_t rank, const std::string& content, int32_t runePoints, bool showCheck, Color color) {
    // The check and the points are exclusive: a reached level shows its check, an open one its
    // cost, and a contributor the points given.
    Toolkit::Show(checkContainer, showCheck);
    Toolkit::Show(runePointContainer, !showCheck);
    InfoWrite(rankLabel, InfoN0(rank));
    InfoWrite(contentLabel, content);
    InfoWrite(runePointAmountLabel, InfoN0(runePoints));
    for (const auto& image : backgroundImages)
        if (image) image->color = color;
}

// A null record, or one that is not a ContributeEntry, fails the cast and leaves the row with the
// texts it had.
void RuneInfoListEntryUI::SetupItemData(std::shared_ptr<VirtualEntryData> record) {
    VirtualListEntry::SetupItemData(record);
    if (const auto* entry = dynamic_cast<const ContributeEntry*>(record.get()))
        Initialize(entry->rank, entry->content, entry->runePoints, entry->showCheck, entry->color);
}

// ----- the popup's tile -----

void RuneInfoTile::InitializeSimple(const SDD::SeasonRuneInfo& runeInfo, int32_t runeCurrentLevel) {
    // Rune ids start at 1 and the icon list at 0, so rune 1 uses icon 0. The subtraction is done
    // in 64 bits, where even the lowest id cannot overflow. An id of 0 gives -1 and is caught by
    // the range test below.
    const SpriteManager* sprites = SpriteManager::instance(engine());
    const int64_t index = int64_t{runeInfo.RuneId} - 1;
    const auto rank = static_cast<size_t>(runeInfo.Rank);
    if (runeIcon) {
        const bool known = sprites && index >= 0 && index < static_cast<int64_t>(sprites->runeIcons.size());
        if (known) runeIcon->sprite = sprites->runeIcons[static_cast<size_t>(index)];
        else runeIcon->sprite.clear();
        // A rank without a listed colour leaves the icon's colour unchanged, unlike the sprite,
        // which is cleared so that no other rune's icon remains.
        if (sprites && rank < sprites->runeRankColors.size()) runeIcon->color = sprites->runeRankColors[rank];
    }
    // Level 3 lights marks 0, 1 and 2. A level above the number of marks lights them all, and
    // level 0 lights none.
    for (size_t level = 0; level < blipCenters.size(); ++level)
        if (blipCenters[level]) {
            blipCenters[level]->object().SetActive(static_cast<int64_t>(level) < runeCurrentLevel);
            blipCenters[level]->color = litColor;
        }
}

// Without a player the tile shows level 0. The progress bar is emptied because the popup shows
// progress on its own slider.
void RuneInfoTile::Initialize(const SDD::SeasonRuneInfo& runeInfo, const SDD::Player* player, RuneSelectionUI* /*runeUI*/,
                              bool /*rankUnlocked*/, bool /*showSelection*/) {
    InitializeSimple(runeInfo, player ? player->GetRuneDisplayLevel(runeInfo.RuneId) : 0);
    if (progressBar) progressBar->SetFillAmount(0);
}

// ----- the popup: what it reads -----

const SDD::MetaRuneRule* RuneInfoScreen::RuneRule() const {
    const SDD::MetaRuleset* meta = DeckSupport::MetaRules(engine());
    return meta ? meta->GetRuneRule(runeInfo.RuneId) : nullptr;
}

// The two forms differ just when the season lists a rune twice: Initialize asks for the last
// record, OnSelectionPress for the first. The pointer leads into the player's data, so use it at
// once and do not store it across a refresh. Null means that the rune has no record.
const SDD::RuneStat* RuneInfoScreen::RuneRecord(bool last) const {
    const SDD::Player* player = DeckSupport::PlayerOf(engine(), nullptr);
    const SDD::RuneStat* record = nullptr;
    if (player && player->Season && player->Season->Runes)
        for (const SDD::RuneStat& r : *player->Season->Runes) {
            if (r.RuneId != runeInfo.RuneId) continue;
            record = &r;
            if (!last) break;
        }
    return record;
}

// Null without a clan, without a clan season or when the clan has not recorded this rune. The
// pointer leads into the coordinator's clan.
const SDD::ClanRuneStat* RuneInfoScreen::ClanRuneRecord() const {
    PlayerModelCoordinator* pmc = DeckSupport::Coordinator(engine());
    const SDD::Clan* clan = pmc && pmc->playerClan ? &*pmc->playerClan : nullptr;
    if (clan && clan->Season && clan->Season->Runes)
        for (const SDD::ClanRuneStat& r : *clan->Season->Runes)
            if (r.RuneId == runeInfo.RuneId) return &r;
    return nullptr;
}

// Missing rules or a missing player count as no time left. RuneReady answers true in the same
// cases, so the two agree and Initialize does not show a cooldown it cannot measure.
TimeSpanTicks RuneInfoScreen::CooldownRemaining() const {
    Platform::Engine& eng = engine();
    const SDD::MetaRuleset* meta = DeckSupport::MetaRules(eng);
    const SDD::Player* player = DeckSupport::PlayerOf(eng, nullptr);
    const SDD::MetaRuneRule* rule = RuneRule();
    if (!meta || !player || !rule) return TimeSpanTicks{0};
    return player->GetRuneCooldownRemaining(*meta, *rule, runeInfo.RuneId, DeckSupport::Now(eng));
}

bool RuneInfoScreen::RuneReady() const {
    Platform::Engine& eng = engine();
    const SDD::MetaRuleset* meta = DeckSupport::MetaRules(eng);
    const SDD::Player* player = DeckSupport::PlayerOf(eng, nullptr);
    const SDD::MetaRuneRule* rule = RuneRule();
    // Rules without the rune's cooldown have none to wait for.
    if (!meta || !player || !rule) return true;
    return player->IsRuneReady(*meta, *rule, runeInfo.RuneId, DeckSupport::Now(eng));
}

// Seasonal and permanent points form one purse. They are added in 64 bits and then clamped, so
// 2,000,000,000 and 500,000,000 give 2,147,483,647 instead of wrapping to a negative number.
int32_t RuneInfoScreen::SpendableRunePoints() const {
    const SDD::Player* player = DeckSupport::PlayerOf(engine(), nullptr);
    if (!player) return 0;
    const int64_t season = player->Season ? player->Season->RunePoints : 0;
    const int64_t permanent = player->PlayerProgress ? player->PlayerProgress->PermanentRunePoints : 0;
    return static_cast<int32_t>(std::clamp<int64_t>(season + permanent, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// True while a trainer or a friendly battle is being set up. Initialize then hides the cooldown
// and OnSelectionPress lets the rune be chosen, so both have to ask here to stay in step.
bool RuneInfoScreen::BattleIgnoresCooldowns() const {
    return DeckBuildingUI::shared(engine()).PlayTrainerPending || ClanHubUI::shared(engine()).FriendlyBattlePending;
}

// An empty localized text counts as missing. The built-in English comes next, and keys outside
// that table, such as LevelDisplay, go on to the card texts.
std::string RuneInfoScreen::Text(std::string_view key) const {
    const std::string& text = Platform::Localization::Of(engine()).Get(key);
    if (!text.empty()) return text;
    for (const auto& [k, v] : kRuneInfoDefaults)
        if (k == key) return std::string(v);
    return CardInfoText(engine(), key);
}

// The returned object calls back into this popup through the captured pointers, so it must not
// outlive it. The callers here use it as a local variable.
Z83RuneImplementation RuneInfoScreen::RuneTexts() const {
    Platform::Engine* e = &engine();
    return Z83RuneImplementation(RuneTextSources{
        [e] { return DeckSupport::BattleRules(*e); },
        [this](const std::string& key, const std::vector<std::string>& arguments) { return InfoFillPlaces(Text(key), arguments); }});
}

void RuneInfoScreen::Floating(std::string_view key) {
    PlayerModelCoordinator* pmc = DeckSupport::Coordinator(engine());
    if (pmc && pmc->mainMenu) pmc->mainMenu->ShowFloatingText(Text(key), Platform::Colors::White);
}

// Changes the look alone. A grey button can still be pressed, which is why the press handlers test
// the costs again and answer with a floating text or a popup.
void RuneInfoScreen::Grey(const Platform::Ref<Platform::Image>& image, bool grey) const {
    if (image) image->material = grey ? std::string(SpriteManager::GrayscaleMaterial) : std::string();
}

Color RuneInfoScreen::RankColor() const {
    const SpriteManager* sprites = SpriteManager::instance(engine());
    const auto rank = static_cast<size_t>(runeInfo.Rank);
    return sprites && rank < sprites->runeRankColors.size() ? sprites->runeRankColors[rank] : Platform::Colors::White;
}

// ----- figures -----

int32_t RuneInfoScreen::CostAt(const std::vector<int32_t>& cost, int64_t index) noexcept {
    if (cost.empty()) return 0;
    const int64_t last = static_cast<int64_t>(cost.size()) - 1;
    return cost[static_cast<size_t>(std::clamp<int64_t>(index, 0, last))];
}

// The total price of the levels before levelIndex. For costs 10, 20 and 30 and index 5 it is 60
// for the listed levels plus twice 30, which makes 120. It extends the list in the same way as
// CostAt, and ShowClanContribution relies on the two agreeing.
int64_t RuneInfoScreen::CostBelow(const std::vector<int32_t>& cost, int64_t levelIndex) noexcept {
    if (cost.empty() || levelIndex <= 0) return 0;
    const int64_t listed = std::min<int64_t>(levelIndex, static_cast<int64_t>(cost.size()));
    int64_t sum = 0;
    for (int64_t k = 0; k < listed; ++k) sum += cost[static_cast<size_t>(k)];
    // The levels past the list each cost its last entry.
    return sum + (levelIndex - listed) * int64_t{cost.back()};
}

// Sorts the contributions by points and joins them with the member list for the names. Ids that
// are not among the members are left out and use up no place: with 50 points from one member, 40
// from a stranger and 30 from another member, the members get places 1 and 2.
std::vector<RuneInfoScreen::Contributor> RuneInfoScreen::RankContributors(const Json::OrderedMap<std::string, int32_t>& contributions,
                                                                          const std::vector<SDD::PlayerProfile>& members) {
    // The members by id, built once: a long map costs linear time, not a search per entry.
    std::unordered_map<std::string_view, const SDD::PlayerProfile*> byId;
    byId.reserve(members.size());
    // The keys are views into the members' own strings, so the list must stay unchanged while the
    // map is in use. Of two members with the same id the first is kept.
    for (const SDD::PlayerProfile& member : members)
        if (member.PlayerProfileID) byId.emplace(*member.PlayerProfileID, &member);
    std::vector<std::pair<std::string_view, int32_t>> ordered;
    ordered.reserve(contributions.size());
    for (const auto& [id, points] : contributions) ordered.emplace_back(id, points);
    // Highest points first. The stable sort leaves equal contributors in the order of the map, so
    // ties do not swap places between two openings of the list.
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::vector<Contributor> rows;
    int32_t place = 1;
    for (const auto& [id, points] : ordered) {
        const auto found = byId.find(id);
        if (found == byId.end()) continue;
        rows.push_back({place++, found->second->DisplayName.value_or(""), points});
    }
    return rows;
}

// The largest channel stays, and the others move halfway towards it; alpha is kept. For 0.2, 0.4,
// 0.8 the saturation falls from 0.75 to 0.375, the chroma becomes 0.3 and the result is 0.5, 0.6,
// 0.8.
Color RuneInfoScreen::HalfSaturated(Color c) {
    // To hue, saturation and value, the saturation halved, and back.
    const float maxC = std::max({c.r, c.g, c.b}), minC = std::min({c.r, c.g, c.b});
    const float value = maxC, delta = maxC - minC;
    // Black has no largest channel to divide by and counts as unsaturated.
    const float saturation = maxC > 0 ? delta / maxC : 0;
    float hue = 0;
    // A grey has no hue, and dividing by a delta of 0 must be avoided. Hue 0 does no harm there,
    // because the chroma is 0 as well.
    if (delta > 0) {
        if (maxC == c.r) hue = std::fmod((c.g - c.b) / delta, 6.0f);
        else if (maxC == c.g) hue = (c.b - c.r) / delta + 2;
        else hue = (c.r - c.g) / delta + 4;
        // The hue is counted in sixths of the circle. A red with more blue than green comes out
        // negative and is moved to the end of the range.
        if (hue < 0) hue += 6;
    }
    const float s = saturation * kInfo.rowSaturation;
    const float chroma = value * s;
    const float x = chroma * (1 - std::fabs(std::fmod(hue, 2.0f) - 1));
    const float m = value - chroma;
    float r = 0, g = 0, b = 0;
    // The remainder covers a tiny negative hue that rounds to exactly 6 after the addition; it
    // belongs to the first sixth.
    switch (static_cast<int>(hue) % 6) {
        case 0: r = chroma, g = x; break;
        case 1: r = x, g = chroma; break;
        case 2: g = chroma, b = x; break;
        case 3: g = x, b = chroma; break;
        case 4: r = x, b = chroma; break;
        default: r = chroma, b = x; break;
    }
    return {r + m, g + m, b + m, c.a};
}

// Eight hex digits and the closing zero fill the nine characters. The clamp keeps a channel to two
// digits. The colour 1, 0.5, 0, 1 becomes FF8000FF, as 127.5 rounds up to 128.
std::string RuneInfoScreen::HexRgba(Color c) {
    const auto byte = [](float v) { return static_cast<unsigned>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    char text[9];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    return text;
}

// ----- the refresh -----

void RuneInfoScreen::OpenFromTile(const SDD::SeasonRuneInfo& info, RuneSelectionUI& screen, Platform::RectTransform* from) {
    lastDonateButtonPressed = -1;
    pendingRunePointAnimations = 0;
    SetContributeButtonsGreyscale();
    Initialize(info, &screen);
    PlayOpenSequence(from);
}

// Draws the popup for a rune, unless something in progress takes precedence. The order of the
// tests matters: waiting drops the call, a pending upgrade or boost turns it into the matching
// sequence, and what is left is a full redraw.
void RuneInfoScreen::Initialize(const SDD::SeasonRuneInfo& info, RuneSelectionUI* screen) {
    // The call is dropped as a whole, so runeInfo keeps its old value too. OnContributePress and
    // ForceRefreshBeforeDonation set the count of flying points to 0 for a moment to get past this
    // line.
    if (waitingForUpgradeMessage || pendingRunePointAnimations >= 1) return;
    if (pendingUpgradeAnimation) {
        PlayUpgradeSequence(info, screen);
        return;
    }
    if (upgradeRefreshPending || lastDonateButtonPressed != -1) return;
    if (showCooldownBoost) {
        PlayCooldownBoostSequence(info, screen);
        return;
    }

    Platform::Engine& eng = engine();
    // From here on the new rune is the shown one. The argument can be runeInfo itself, as the
    // contribution methods pass it, so runeInfo must not be cleared before this copy.
    runeUI = screen;
    runeInfo = info;
    runeId = info.RuneId;   // the rune screen's refresh finds the shown rune by it
    const SDD::MetaRuleset* meta = DeckSupport::MetaRules(eng);
    const SDD::BattleRuleset* battle = DeckSupport::BattleRules(eng);
    PlayerModelCoordinator* pmc = DeckSupport::Coordinator(eng);
    const SDD::Player* player = DeckSupport::PlayerOf(eng, nullptr);
    // The visible state stays as it was, though the rune fields above have already changed.
    if (!meta || !battle || !player) {
        eng.log().Warning("RuneInfoUI: no rules or player to show rune " + std::to_string(info.RuneId));
        return;
    }
    const int32_t runeId = info.RuneId;
    const SDD::RuneRank rank = info.Rank;
    // A named empty list, because the reference below needs something that lives as long as the
    // function.
    const std::vector<int32_t> noCost;
    const std::vector<int32_t>& cost = info.Cost ? *info.Cost : noCost;
    const bool battlePending = runeUI && runeUI->battlePending;
    const bool rankUnlocked = player->IsRuneRankUnlocked(*meta, rank);
    const bool unlocked = player->IsRuneUnlocked(runeId);
    // The display level counts from 1, with 0 for a locked rune, while a record's Level counts
    // from 0. The sums below move between the two.
    const int32_t displayLevel = std::max(0, player->GetRuneDisplayLevel(runeId));
    const bool upgradeable = Upgradeable(*player, *meta, *battle, runeId);
    const bool ready = RuneReady();
    const SDD::Clan* clan = pmc && pmc->playerClan ? &*pmc->playerClan : nullptr;
    const SDD::ClanRuneStat* clanRune = ClanRuneRecord();
    const DateTime now = DeckSupport::Now(eng);
    const int32_t gemCost = player->GetGemCostToBoostRuneCooldown(*meta, runeId, now);
    const TimeSpanTicks remaining = CooldownRemaining();

    // The cooldown view is for unlocked runes that are not ready. A waiting trainer or friendly
    // battle switches it off again, since the cooldown does not count there.
    bool cooldownView = unlocked && !ready;
    if (remaining > TimeSpanTicks{0} && BattleIgnoresCooldowns()) cooldownView = false;

    const SDD::RuneStat* record = RuneRecord(true);

    // The index, in the cost list, of the level being paid for. A clan record at level 2 gives 3
    // if the player has unlocked the rune and 2 if not; without a clan record, a player's record
    // at level 2 gives 3. With neither it stays 0, the first level.
    int64_t levelIndex = 0;
    if (clanRune) levelIndex = std::max(0, clanRune->Level) + (unlocked ? 1 : 0);
    else if (record) levelIndex = std::max<int64_t>(0, int64_t{record->Level} + 1);

    const int32_t runeLevels = battle->MatchRuleset ? battle->MatchRuleset->RuneLevels : 0;
    // Record levels start at 0, so with 5 levels the last one is 4. A rune without a record is not
    // at its maximum.
    const bool maxLevel = record && record->Level == runeLevels - 1;
    const bool boosted = record && record->CooldownBoosted;

    // Reads the costs and the rank from runeInfo, so it has to follow the assignment above.
    RebuildLevelRows(displayLevel, runeLevels);
    if (runeDisplay) runeDisplay->Initialize(info, player, runeUI, rankUnlocked, false);

    InfoWrite(runeNameLabel, Text("RuneName_" + std::to_string(runeId)));
    InfoWrite(runeLevelLabel, displayLevel < 1 ? Text("Locked") : InfoFormat(Text("LevelDisplay"), std::to_string(displayLevel)));
    for (const auto* copy : {&upgradeLevelTextSmall, &upgradeLevelTextLarge})
        if (*copy) (*copy)->SetAlpha(0);
    if (runeDescriptionLabel) {
        std::string description;
        Z83RuneImplementation texts = RuneTexts();
        // A rune without a usable text gets a warning and an empty description, so the text of the
        // rune shown before does not remain. The texts count levels from 0, which makes a locked
        // rune ask for level -1.
        try {
            description = texts.GetRuneDescription(runeId, displayLevel - 1);
        } catch (const std::exception& error) {
            eng.log().Warning("RuneInfoUI: no description of rune " + std::to_string(runeId) + ": " + error.what());
        }
        runeDescriptionLabel->SetText(description);
    }

    InfoWrite(boostAmountLabel, InfoGemPrice(gemCost));
    InfoWrite(upgradeLabel, Text(unlocked ? "Upgrade" : "Unlock"));
    // The display level is also the index of the next cost: at level 2 with costs 10, 20 and 30
    // the next step costs 30, and a locked rune costs 10.
    currentUpgradeCost = CostAt(cost, displayLevel);
    InfoWrite(upgradeAmountLabel, InfoPointsPrice(currentUpgradeCost));
    InfoWrite(useLabel, Text(pmc && pmc->selectedRuneId == runeId ? "Deselect" : "Select"));

    const bool clanRank = rank == SDD::RuneRank::Clan;
    if (clanRank && clan) {
        if (SpriteManager* sprites = SpriteManager::instance(eng)) sprites->SetClanArt(clan, clanBorder.get(), clanBackground.get(), clanIcon.get());
    }
    // The parent is the toggle button itself, which is of use for a clan rune while the player is
    // in a clan.
    if (clanSymbol && clanSymbol->transform().parent()) clanSymbol->transform().parent()->object().SetActive(clanRank && clan);
    // Returns to the level list at each full redraw. These four states must be set together,
    // because OnContributeTogglePress just flips them.
    Toolkit::Show(clanSymbol, true);
    Toolkit::Show(upgradeSymbol, false);
    Toolkit::Show(upgradeContainer, true);
    Toolkit::Show(contributorContainer, false);

    Toolkit::Show(sliderContainer, cooldownView || (clanRank && !maxLevel && clan));
    // A popup about to open starts with an empty bar, while an open one keeps its value during the
    // redraw. For clan runes ShowClanContribution writes the true value further down.
    if (slider && !object().ActiveInHierarchy()) slider->SetValueWithoutNotify(0);

    if (cooldownView) {
        // One boost per cooldown: once the record is marked as boosted the button goes away.
        Toolkit::Show(boostCooldownButton, !boosted);
        const int32_t gems = player->PlayerProgress ? player->PlayerProgress->Gems : 0;
        Grey(boostCooldownButton, gems < gemCost);
        Toolkit::Show(upgradeButton, false);
        Toolkit::Show(contributeButtonContainer, false);
        InfoWrite(sliderLabel, InfoFormat(Text("BoostCooldown") + " {0}",
                                          UIStringUtils::TimeStringForSeconds(Platform::Localization::Of(eng), remaining, true, true)));
    } else {
        Toolkit::Show(boostCooldownButton, false);
        // Clan runes are raised by contributions, so the upgrade button gives way to the
        // contribution buttons. Without a clan neither is shown.
        if (!maxLevel && clanRank) {
            Toolkit::Show(upgradeButton, false);
            Toolkit::Show(contributeButtonContainer, clan != nullptr);
            ShowClanContribution(clanRune, levelIndex, false);
        } else if (!maxLevel) {
            // A locked rank hides the button; lacking points merely grey it.
            Toolkit::Show(upgradeButton, rankUnlocked);
            Grey(upgradeButton, !upgradeable);
            Toolkit::Show(contributeButtonContainer, false);
        } else {
            Toolkit::Show(upgradeButton, false);
            Grey(upgradeButton, !upgradeable);
            Toolkit::Show(contributeButtonContainer, false);
        }
    }

    Toolkit::Show(selectTab, battlePending && unlocked);
    Grey(selectButtonImage, cooldownView);
    if (buttonContainer) {
        buttonContainer->preferredHeight = buttonContainerPreferredHeight;
        // Must follow the choices above, because it reads the buttons' switches. With neither
        // button wanted, the container is hidden as well.
        buttonContainer->object().SetActive(InfoShown(boostCooldownButton) || InfoShown(upgradeButton));
    }
    const Color rankColor = RankColor();
    for (const auto& text : textColorables)
        if (text) text->color = rankColor;
    for (const auto& image : imageColorables)
        if (image) image->color = rankColor;
    // Shown for runes that have a card to describe. OnInfoPress tests the same id.
    Toolkit::Show(infoButton, Z83RuneImplementation::GetCardStatId(runeId) != 0);

    object().SetActive(true);
    // The old countdown ends before a new one begins, so repeated redraws do not leave several of
    // them running.
    StopCountdown();
    if (record && cooldownView) countdown = StartRoutine(CooldownCountdown());
}

// Builds the level list anew: reached levels get a check and the softened rank colour, later ones
// their cost and a dark colour. Both fields that refer to rows are emptied first, since the old
// rows are being destroyed.
void RuneInfoScreen::RebuildLevelRows(int32_t displayLevel, int32_t runeLevels) {
    Platform::Engine& eng = engine();
    InfoClearChildren(eng, upgradeEntriesContainer.get(), {"UpgradesLabel", "Spacer"});
    levelRows.clear();
    highestUpgradedEntry = {};
    if (!upgradeEntriesContainer || !listPrefab) return;
    // The costs do not limit the number of rows, as CostAt repeats the last one. With 250 levels
    // the list stops at 100.
    if (runeLevels > kInfo.maxLevelRows) {
        eng.log().Warning("RuneInfoUI: " + std::to_string(runeLevels) + " rune levels, the list shows the first " +
                          std::to_string(kInfo.maxLevelRows));
        runeLevels = kInfo.maxLevelRows;
    }
    const std::vector<int32_t> noCost;
    const std::vector<int32_t>& cost = runeInfo.Cost ? *runeInfo.Cost : noCost;
    const auto rank = static_cast<size_t>(runeInfo.Rank);
    const Color reached = HalfSaturated(RankColor());
    const Color dark = rank < darkRowColors.size() ? darkRowColors[rank] : Platform::Colors::Black;
    Z83RuneImplementation texts = RuneTexts();
    bool warned = false;
    for (int32_t level = 0; level < runeLevels; ++level) {
        Platform::GameObject& made = eng.Instantiate(listPrefab, &upgradeEntriesContainer->transform());
        made.SetName("Level" + std::to_string(level));
        RuneInfoListEntryUI* row = made.Find<RuneInfoListEntryUI>();
        // A prefab without the row component would fail for every level, so the object just made
        // is removed and the loop ends.
        if (!row) {
            eng.log().Error("RuneInfoUI: the level row template has no RuneInfoListEntryUI");
            eng.Destroy(made);
            return;
        }
        std::string content;
        try {
            content = texts.GetRuneUpgradeStat(runeInfo.RuneId, level);
        } catch (const std::exception& error) {
            // Logged once for a rebuild, as a rune without texts would fail in each row.
            if (!warned) eng.log().Warning("RuneInfoUI: no upgrade text of rune " + std::to_string(runeInfo.RuneId) + ": " + error.what());
            warned = true;
        }
        // At display level 2 the rows 0 and 1 are ticked and row 2 shows the next cost.
        const bool ticked = level < displayLevel;
        row->Initialize(level + 1, content, CostAt(cost, level), ticked, ticked ? reached : dark);
        levelRows.emplace_back(*row);
        // Stays empty for a locked rune, and also when the reached level lies beyond the rows
        // shown.
        if (level == displayLevel - 1) highestUpgradedEntry = Platform::Ref<RuneInfoListEntryUI>(*row);
    }
}

// Shows for example 40/100 behind the upgrade text. The range is set before the value, so that the
// value is measured against the new cost, and the quiet setter keeps the slider's listeners from
// running.
void RuneInfoScreen::ShowSliderFigure(int32_t spent, int32_t cost) {
    InfoWrite(sliderLabel, InfoFormat(Text("Upgrade") + " {0}", InfoN0(spent) + "/" + InfoN0(cost)));
    if (slider) {
        slider->SetRange(0, static_cast<float>(cost));
        slider->SetValueWithoutNotify(static_cast<float>(spent));
    }
}

// Turns the clan's running total into progress within the current level. With costs 100, 200 and
// 300, a total of 350 and index 2, the earlier levels took 300, so the bar shows 50 of 300. With
// keepCurrent set, the stored cost and progress are left as they were.
void RuneInfoScreen::ShowClanContribution(const SDD::ClanRuneStat* clanRune, int64_t levelIndex, bool keepCurrent) {
    const std::vector<int32_t> noCost;
    const std::vector<int32_t>& cost = runeInfo.Cost ? *runeInfo.Cost : noCost;
    const int32_t nextCost = CostAt(cost, levelIndex);
    const int64_t spent64 = int64_t{clanRune ? clanRune->RunePointsSpent : 0} - CostBelow(cost, levelIndex);
    const auto spent = static_cast<int32_t>(std::clamp<int64_t>(spent64, std::numeric_limits<int32_t>::min(),
                                                                std::numeric_limits<int32_t>::max()));
    ShowSliderFigure(spent, nextCost);
    if (!keepCurrent) {
        currentClanCost = nextCost;
        currentClanSpent = spent;
    }
    const int32_t spendable = SpendableRunePoints();
    // The largest useful gift: what the player has, but no more than the level still needs. In the
    // example 120 spendable points give 120, and 400 give 250.
    maxRuneContribute = static_cast<int32_t>(std::min<int64_t>(spendable, int64_t{nextCost} - spent));
    const int32_t amounts[3] = {CONTRIBUTE_MIN, CONTRIBUTE_MID, maxRuneContribute};
    for (size_t i = 0; i < contributeButtonLabels.size() && i < 3; ++i) InfoWrite(contributeButtonLabels[i], InfoPointsPrice(amounts[i]));
    if (contributeButtons.size() > 1) Toolkit::Show(contributeButtons[1], maxRuneContribute >= CONTRIBUTE_MID);
    // Below 2 the largest gift is not worth a button of its own. With exactly CONTRIBUTE_MID
    // points to spend it could not exceed the middle button's amount.
    if (contributeButtons.size() > 2) Toolkit::Show(contributeButtons[2], maxRuneContribute >= 2 && spendable != CONTRIBUTE_MID);
    if (contributeButtons.size() > 0) Grey(contributeButtons[0], spendable < CONTRIBUTE_MIN);
    if (contributeButtons.size() > 1) Grey(contributeButtons[1], spendable < CONTRIBUTE_MID);
    if (contributeButtons.size() > 2) Grey(contributeButtons[2], spendable <= 0);
}

// Applies the same limits as ShowClanContribution and greys all three while a press awaits its
// answer. Call it after changing lastDonateButtonPressed, where -1 means that no press is pending.
void RuneInfoScreen::SetContributeButtonsGreyscale() {
    PlayerModelCoordinator* pmc = DeckSupport::Coordinator(engine());
    if (!pmc || !pmc->player) return;
    const bool pending = lastDonateButtonPressed != -1;
    const int32_t spendable = SpendableRunePoints();
    if (contributeButtons.size() > 0) Grey(contributeButtons[0], pending || spendable < CONTRIBUTE_MIN);
    if (contributeButtons.size() > 1) Grey(contributeButtons[1], pending || spendable < CONTRIBUTE_MID);
    if (contributeButtons.size() > 2) Grey(contributeButtons[2], pending || spendable <= 0);
}

// Kept for the contributor list, which needs the members' names; until it has arrived the toggle
// does nothing.
void RuneInfoScreen::OnClanInfoUpdated(const SDD::ClanInfoPayload& payload) { clanInfo = payload; }

// ----- the controls -----

void RuneInfoScreen::OnRuneUpgradePress() {
    // Keeps a second request from going out while the result of an earlier one is still being
    // shown.
    if (pendingUpgradeAnimation || upgradePlaying || pendingRunePointAnimations >= 1) return;
    Platform::Engine& eng = engine();
    const SDD::MetaRuleset* meta = DeckSupport::MetaRules(eng);
    const SDD::BattleRuleset* battle = DeckSupport::BattleRules(eng);
    const SDD::Player* player = DeckSupport::PlayerOf(eng, nullptr);
    if (meta && battle && player && Upgradeable(*player, *meta, *battle, runeInfo.RuneId))
        std::make_shared<UpgradeRuneWebRequest>(eng)->Send(runeInfo.RuneId);
    else
        Floating("NotEnoughRunePoints");
}

void RuneInfoScreen::OnRuneBoostPress() {
    if (cooldownBoostPlaying) return;
    Platform::Engine& eng = engine();
    const SDD::MetaRuleset* meta = DeckSupport::MetaRules(eng);
    const SDD::Player* player = DeckSupport::PlayerOf(eng, nullptr);
    if (!meta || !player) return;
    const int32_t gems = player->PlayerProgress ? player->PlayerProgress->Gems : 0;
    const bool free = player->StoreContents && player->StoreContents->IsGemFree();
    // Enough gems or a store that is free of gems will do. The countdown stops once the request is
    // sent; a later Initialize starts it again if the rune is still cooling down.
    if (gems >= player->GetGemCostToBoostRuneCooldown(*meta, runeInfo.RuneId, DeckSupport::Now(eng)) || free) {
        std::make_shared<BoostRuneWebRequest>(eng)->Send(runeInfo.RuneId);
        StopCountdown();
    } else if (NotEnoughGemsPopup* popup = NotEnoughGemsPopup::instance(eng)) {
        popup->ShowPopup(DeckSupport::Coordinator(eng));
    }
}

// Selects the rune, deselects it if it is the selected one, or says why neither works. Deselecting
// does not ask for readiness, so a rune that began to cool down after it was chosen can still be
// dropped.
void RuneInfoScreen::OnSelectionPress() {
    Platform::Engine& eng = engine();
    PlayerModelCoordinator* pmc = DeckSupport::Coordinator(eng);
    const SDD::Player* player = DeckSupport::PlayerOf(eng, nullptr);
    if (!pmc || !player) return;
    const SDD::RuneStat* record = RuneRecord(false);
    bool ready = RuneReady();
    // The same exception as in Initialize; without it the button would look usable but refuse the
    // press.
    if (CooldownRemaining() > TimeSpanTicks{0} && BattleIgnoresCooldowns()) ready = true;
    Platform::Preferences* prefs = GameMaster::Services(eng).prefs;
    if (pmc->selectedRuneId != runeInfo.RuneId && record && ready) {
        pmc->selectedRuneId = runeInfo.RuneId;
        if (prefs) prefs->SetInt("RuneId", runeInfo.RuneId);
        if (runeUI) runeUI->RefreshSelectedRune();
        PlayCloseSequence();
    } else if (record && pmc->selectedRuneId == runeInfo.RuneId) {
        // Rune id 0 stands for no rune, in the coordinator as well as in the stored preference.
        pmc->selectedRuneId = 0;
        if (runeUI) runeUI->RefreshSelectedRune();
        if (prefs) prefs->SetInt("RuneId", 0);
        PlayCloseSequence();
    } else {
        Floating(record ? "RuneInCooldown" : "RuneNotUnlocked");
    }
}

void RuneInfoScreen::OnContributePress(int32_t buttonIndex) {
    if (lastDonateButtonPressed != -1 || pendingUpgradeAnimation) return;
    // An index outside 0 to 2 keeps the largest number, which the test for spendable points then
    // turns down.
    int32_t amount = std::numeric_limits<int32_t>::max();
    if (buttonIndex == 0) amount = CONTRIBUTE_MIN;
    else if (buttonIndex == 1) amount = CONTRIBUTE_MID;
    else if (buttonIndex == 2) amount = maxRuneContribute;
    if (SpendableRunePoints() < amount) {
        Floating("NoRunePointsAvailable");
        return;
    }
    PlayerModelCoordinator* pmc = DeckSupport::Coordinator(engine());
    // A message the chat could not send gets no reply: the press is kept only for one that went
    // out, so that the buttons do not stay grey and the redraws held until the popup reopens.
    if (!pmc || !pmc->SendSpendRunePointsMessage(runeInfo.RuneId, amount)) return;
    // Redraws the popup while points may still be flying. The count is set aside because
    // Initialize would return on it, and the press is recorded after the redraw for the same
    // reason. Greying comes last, since it reads the recorded press.
    const int32_t inFlight = pendingRunePointAnimations;
    pendingRunePointAnimations = 0;
    Initialize(runeInfo, runeUI);
    lastDonateButtonPressed = buttonIndex;
    pendingRunePointAnimations = inFlight;
    SetContributeButtonsGreyscale();
}

// Lifts just the count of flying points for one redraw; the other tests in Initialize still apply.
void RuneInfoScreen::ForceRefreshBeforeDonation() {
    const int32_t inFlight = pendingRunePointAnimations;
    pendingRunePointAnimations = 0;
    Initialize(runeInfo, runeUI);
    pendingRunePointAnimations = inFlight;
}

// Swaps the level list and the contributor list. The entries are rebuilt at each press, in both
// directions, so they reflect the clan record of that moment.
void RuneInfoScreen::OnContributeTogglePress() {
    if (!clanInfo) return;
    Platform::Engine& eng = engine();
    auto records = std::make_shared<VirtualListScroller::EntryList>();
    if (contributorList) contributorList->ClearContents();
    const SDD::ClanRuneStat* clanRune = ClanRuneRecord();
    if (clanRune && clanRune->RuneContributions) {
        const SpriteManager* sprites = SpriteManager::instance(eng);
        const Color odd = sprites && !sprites->runeRankColors.empty() ? sprites->runeRankColors[0] : Platform::Colors::White;
        const Color even = darkRowColors.empty() ? Platform::Colors::Black : darkRowColors[0];
        const std::vector<SDD::PlayerProfile> none;
        for (const Contributor& c : RankContributors(*clanRune->RuneContributions, clanInfo->members ? *clanInfo->members : none)) {
            auto entry = std::make_shared<ContributeEntry>();
            entry->rank = c.place;
            entry->content = c.name;
            entry->runePoints = c.points;
            entry->showCheck = false;
            // Places 1, 3 and 5 take the clan rank's colour, places 2 and 4 the dark one.
            entry->color = c.place % 2 == 1 ? odd : even;
            entry->EntryHeight = contributorList ? contributorList->defaultEntryHeight : 0;
            records->push_back(std::move(entry));
        }
    }
    if (contributorList) contributorList->Initialize(records);
    // Flips all four parts. As Initialize leaves one of each pair on, a press swaps them and a
    // second press swaps them back.
    for (const auto* part : {&clanSymbol, &upgradeSymbol, &upgradeContainer, &contributorContainer})
        if (*part) (*part)->SetActive(!(*part)->ActiveSelf());
}

void RuneInfoScreen::OnInfoPress() {
    const int32_t cardId = Z83RuneImplementation::GetCardStatId(runeInfo.RuneId);
    if (cardId == 0) return;
    Platform::Engine& eng = engine();
    // The kept names are those of the template's fixed children. Clearing comes before the checks
    // below, so a failed lookup leaves an empty grid and not the rows of another card.
    InfoClearChildren(eng, statGrid.get(), {"Border", "Background", "WarriorTitle"});
    statRows.clear();
    const SDD::MetaRuleset* meta = DeckSupport::MetaRules(eng);
    const SDD::BattleRuleset* battle = DeckSupport::BattleRules(eng);
    const SDD::Player* player = DeckSupport::PlayerOf(eng, nullptr);
    const SDD::MetaCardRule* metaRule = meta ? meta->GetCardRule(cardId) : nullptr;
    const SDD::CardRule* battleRule = battle ? battle->GetCardRule(cardId) : nullptr;
    if (!metaRule || !battleRule || !player) {
        eng.log().Warning("RuneInfoUI: no rules of card " + std::to_string(cardId) + " for rune " + std::to_string(runeInfo.RuneId));
        return;
    }
    const int32_t level = player->PlayerProgress ? player->PlayerProgress->Level : 0;
    const StatDisplay stats = InfoGenerator::GetCardStats(
        *battle, *metaRule, *battleRule, level, [&eng](std::string_view key) { return CardInfoText(eng, key); },
        [&eng](const std::string& warning) { eng.log().Warning(warning); });
    InfoWrite(statsTitle, CardInfoText(eng, std::string(DeckSupport::CardName(eng, cardId)) + "_Name"));
    const SpriteManager* sprites = SpriteManager::instance(eng);
    const auto rarity = static_cast<size_t>(metaRule->Rarity);
    PlayerModelCoordinator* pmc = DeckSupport::Coordinator(eng);
    // Supplies the stat icons. Without the panel the rows are still made, with an empty sprite
    // name.
    auto* panel = pmc && pmc->mainMenu ? dynamic_cast<InfoPanelScreen*>(pmc->mainMenu->infoPanel.get()) : nullptr;
    if (statGrid && infoStatUiPrefab)
        for (const StatDisplayDetail& row : stats.stats) {
            Platform::GameObject& made = eng.Instantiate(infoStatUiPrefab, &statGrid->transform());
            made.SetName("Stat" + std::to_string(statRows.size()));
            statRows.emplace_back(made);
            InfoStatUI* ui = made.Find<InfoStatUI>();
            if (!ui) continue;
            if (ui->background && sprites && rarity < sprites->cardHighlightColor.size())
                ui->background->color = sprites->cardHighlightColor[rarity];
            ui->Initialize(row.key, panel ? panel->FindInfoSprite(row.key) : std::string(), row.title, row.value, "", false);
        }
    // Eight rows stay without the frame, nine get it.
    Toolkit::Show(popupBorder, stats.stats.size() > kInfo.framedStatRows);
    Toolkit::Show(infoPointer, true);
    Toolkit::Show(statPopup, true);
    // The release that pressed the button may still be reported in this frame, and OnLateFrame
    // would close the popup at once. The flag makes it skip that one check.
    popupEnabledTrigger = true;
}

// Any release of the mouse or of the first touch closes the stat popup, wherever it happens. The
// flag is cleared at the end of each call, so it protects a single frame.
void RuneInfoScreen::OnLateFrame() {
    if (statPopup && statPopup->ActiveSelf() && !popupEnabledTrigger) {
        const Platform::Input& input = Platform::UiSystem::Of(engine()).input();
        const bool released = input.GetMouseButtonUp(0) ||
                              (input.TouchCount() > 0 && input.GetTouch(0).phase == Platform::TouchPhase::Ended);
        if (released) {
            Toolkit::Show(statPopup, false);
            Toolkit::Show(infoPointer, false);
        }
    }
    popupEnabledTrigger = false;
}

// ----- open and close -----

void RuneInfoScreen::PlayOpenSequence(Platform::RectTransform* runeRect) {
    // An opening still running would keep writing the same scale and position.
    openSequence.Kill();
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    Toolkit::Timeline t{tweens};
    openSequence = t.sequence;
    if (dimmer) {
        dimmer->color = Color{0, 0, 0, 0};
        t.Append(TweenColor(tweens, *dimmer, Color{0, 0, 0, kInfo.openDimAlpha}, showFadeDuration), "dimmer colour");
    }
    if (contentRect) {
        contentRect->transform().SetLocalScale(glm::vec3(kInfo.smallScale));
        t.Join(Toolkit::TweenLocalScale(tweens, contentRect->transform(), glm::vec3(1), showScaleDuration).SetEase(showScaleEase), "contentRect scales");
        contentRect->SetAnchoredPosition(contentStartPos);
        if (contentMoveTarget && runeRect) {
            Platform::Transform* former = contentMoveTarget->transform().parent();
            // Finds the tile's centre in the popup's own coordinates: the marker is put at the
            // tile's middle, then returned to its parent with its place in the world kept, and its
            // anchored position read. The order of the two moves is essential.
            contentMoveTarget->transform().SetParent(&runeRect->transform(), false);
            contentMoveTarget->SetAnchoredPosition({0, 0});
            contentMoveTarget->transform().SetParent(former, true);
            const glm::vec2 from = contentMoveTarget->anchoredPosition();
            // The offset tells how far along the way the body starts. With the tile at 200, -400,
            // the rest position at 0, 0 and an offset of 0.5 it starts at 100, -200; an offset of
            // 0 would start it on the tile.
            contentRect->SetAnchoredPosition(from + (contentStartPos - from) * showMoveOffset);
            t.Join(TweenAnchoredPosition(tweens, *contentRect, contentStartPos, showScaleDuration).SetEase(showMoveEase), "contentRect moves");
        }
    }
    openSequence.SetTarget(*this);
}

void RuneInfoScreen::PlayCloseSequence() {
    closeSequence.Kill();
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    Toolkit::Timeline t{tweens};
    closeSequence = t.sequence;
    // Effects and flying points are removed before the fade, so they do not hang over the
    // shrinking popup.
    CleanupUpgradeEffects();
    CleanupCooldownBoostEffects();
    CleanupAnimatingRunePoints();
    if (dimmer) {
        dimmer->color = Color{0, 0, 0, kInfo.closeDimAlpha};
        t.Append(TweenColor(tweens, *dimmer, Color{0, 0, 0, 0}, hideFadeDuration), "dimmer colour");
    }
    if (contentRect) {
        contentRect->transform().SetLocalScale(glm::vec3(1));
        t.Join(
            Toolkit::TweenLocalScale(tweens, contentRect->transform(), glm::vec3(kInfo.smallScale), hideScaleDuration).SetEase(hideScaleEase), "contentRect scales");
        contentRect->SetAnchoredPosition(contentStartPos);
        if (contentMoveTarget) {
            // The marker still stands where the last opening put it, so the body goes back towards
            // the tile it came from.
            const glm::vec2 from = contentMoveTarget->anchoredPosition();
            t.Join(
                TweenAnchoredPosition(tweens, *contentRect, from + (contentStartPos - from) * showMoveOffset, hideScaleDuration)
                    .SetEase(hideMoveEase), "contentRect moves");
        }
    }
    // Runs after the tweens. The popup is hidden first, and then the rank whose unlocking is
    // waiting is shown; a negative number means none.
    t.Callback([this] {
        Hide();
        if (runeUI && runeUI->rankUnlockPending >= 0) runeUI->OnRankInfoPress(runeUI->rankUnlockPending);
    }, "hides");
    closeSequence.SetTarget(*this);
}

// Ends whatever is running and returns the popup to its resting state. The flags have to be reset
// here, because any of them would make the next Initialize skip its redraw.
void RuneInfoScreen::Hide() {
    if (upgradePlaying) upgradeSequence.Kill();
    CleanupUpgradeEffects();
    CleanupAnimatingRunePoints();
    pendingUpgradeAnimation = false;
    upgradePlaying = false;
    upgradeRefreshPending = false;
    waitingForUpgradeMessage = false;
    lastDonateButtonPressed = -1;
    pendingRunePointAnimations = 0;
    // Follows the reset of lastDonateButtonPressed, or the buttons would stay grey.
    SetContributeButtonsGreyscale();
    if (cooldownBoostPlaying) cooldownBoostSequence.Kill();
    CleanupCooldownBoostEffects();
    cooldownBoostPlaying = false;
    showCooldownBoost = false;
    for (const auto* effect : {&donateEffect, &cooldownCompleteEffect})
        if (*effect) (*effect)->Clear();
    StopCountdown();
    object().SetActive(false);
}

void RuneInfoScreen::OnDestroyed() {
    // The sequences act on this object, and the closing one calls back into it, so they must not
    // run on after it is gone.
    for (Platform::Sequence* s : {&openSequence, &closeSequence, &upgradeSequence, &cooldownBoostSequence}) s->Kill();
    runePointApplyPunch.Kill();
}

}  // namespace Quarrystone::Drovn::Game
