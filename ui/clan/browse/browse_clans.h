#pragma once
// The clan browser: the clan page's panel for finding clans. It sends the default search (the
// player's country) when the clan page is first shown, searches by name or by the criteria of the
// advanced options row at the top of its list, lists the results as rows and opens a clan's
// information when a row is pressed. The criteria live here; the options row only shows them and
// forwards its buttons. Its tab strip switches to the creation form and back to the hub.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/player_model_coordinator.h"
#include "platform/engine/engine.h"
#include "platform/engine/routine.h"
#include "platform/tween/tween.h"
#include "platform/ui/graphic.h"
#include "platform/ui/widgets.h"
#include "presentation/clan_social.h"
#include "rules/clan.h"
#include "rules/shared_enums.h"
#include "ui/toolkit/virtual_list_scroller.h"

namespace Quarrystone::Drovn::Game {

class BrowseClansScreen;

// The localized text of a clan search key (labels, sort orders, recruitment kinds, locations).
std::string BrowseText(Platform::Engine& engine, std::string_view key);

// A result row's record: the clan as the search found it.
class ClanEntry final : public VirtualEntryData {
public:
    SharedDataDefinitions::Clan Clan;
    PlayerModelCoordinator* Pmc = nullptr;
};

// A result row: badge, name, member count, recruitment type and score.
class ClanEntryUI final : public VirtualListEntry {
public:
    void SetupItemData(std::shared_ptr<VirtualEntryData> record) override;
    // Looks the clan up and opens its information; nothing while a lookup is under way.
    void OnClick();

    Platform::Ref<Platform::Text> clanName, memberCount, score, recruitment;
    Platform::Ref<Platform::Image> background, clanIcon, clanBorder, clanBackground;
    std::optional<SharedDataDefinitions::Clan> clanInfo;

    // True while a result's information lookup is under way (one for every row of every list).
    static bool outstandingClanInfoRequest;

protected:
    void VisitRefs(Platform::RefVisitor& visit) override;
};

// The options row's record: the browser it belongs to.
class AdvancedOptionsEntry final : public VirtualEntryData {
public:
    Platform::Ref<BrowseClansScreen> BrowseClansUi;
};

// The options row: collapsed a bar with its "More" button, expanded the search criteria.
class AdvancedOptionsUI final : public VirtualListEntry {
public:
    void SetupItemData(std::shared_ptr<VirtualEntryData> record) override;
    void RefreshUI();
    void RefreshTextComponents();

    // ----- buttons -----
    void OnShowAdvancedPress();
    void OnClansICanJoinPress();
    void OnSortIncrememntPress();
    void OnMinMemberIncrementPress();
    void OnMinMemberDecrementPress();
    void OnMaxMemberIncrementPress();
    void OnMaxMemberDecrementPress();
    void OnMinScoreIncrementPress();
    void OnMinScoreDecrementPress();
    void OnMaxScoreIncrementPress();
    void OnMaxScoreDecrementPress();
    void OnLocationPress();
    // ----- text fields, at the end of editing -----
    void OnMinPlayersSet(const std::string& text);
    void OnMaxPlayersSet(const std::string& text);
    void OnMinScoreSet(const std::string& text);
    void OnMaxScoreSet(const std::string& text);

    // A typed number: a plain decimal 32-bit integer, optionally signed and surrounded by blanks,
    // else 0; with `score`, a text holding ">" is the no-limit value.
    static int32_t ReadTypedValue(std::string_view text, bool score);

    Platform::Ref<BrowseClansScreen> browseClansUI;
    Platform::Ref<Platform::GameObject> expandedOptionsDisplay;
    Platform::Ref<Platform::Text> minMembersLabel, maxMembersLabel, minScoreLabel, maxScoreLabel;
    Platform::Ref<Platform::InputField> minMembersInput, maxMembersInput, minScoreInput, maxScoreInput;
    Platform::Ref<Platform::Text> showHideLabel, canJoinLabel, locationText, sortLabel;
    float collapsedHeight = 75, expandedHeight = 600;

protected:
    void OnEnabled() override { refreshTextsNextFrame_ = true; }
    void OnFrame() override;
    void VisitRefs(Platform::RefVisitor& visit) override;

private:
    bool refreshNextFrame_ = false, refreshTextsNextFrame_ = false;
};

class BrowseClansScreen final : public BrowseClansUI {
public:
    // ----- BrowseClansUI -----
    void GotClans(const std::optional<std::vector<SharedDataDefinitions::Clan>>& clans) override;
    void RunDefaultSearch(std::string_view matchString) override;
    // The "Searching..." display gives way to the no-results entry saying that the search failed;
    // the search button (or the page's next showing) searches again.
    void SearchFailed() override;
    void Show() override;
    void Hide() override;

    void OnSearchPress();
    void OnCreateTabPress();
    void OnHomeTabPress();
    void OnHidePress();
    // The tab's highlight a frame later: its scale punched, its glow lit and fading back.
    void AnimateTab(int tabIndex) override;
    void ValueChanged(const std::string& text);

    // A location key as (type, code): "_International" and "_Any" without a code, "Continent_XX"
    // and "Country_XX" with it, anything else International.
    static std::pair<SharedDataDefinitions::ClanLocationType, std::string> GetLocationInfo(std::string_view locationString);

    // ----- the criteria's handlers (the options row forwards to them) -----
    void OnClansICanJoinPress();
    void OnSortIncrememntPress();
    void OnMinMemberIncrementPress();
    void OnMinMemberDecrementPress();
    void OnMaxMemberIncrementPress();
    void OnMaxMemberDecrementPress();
    void OnMinScoreIncrementPress();
    void OnMinScoreDecrementPress();
    void OnMaxScoreIncrementPress();
    void OnMaxScoreDecrementPress();
    void OnMinPlayersSet(int32_t value);
    void OnMaxPlayersSet(int32_t value);
    void OnMinScoreSet(int32_t value);
    void OnMaxScoreSet(int32_t value);
    void OnLocationPress();
    void OnLocationSelection(std::string_view key);

    // The player model: the clan page's.
    PlayerModelCoordinator* Pmc() const;

    // ----- the search criteria -----
    int32_t minMembers = 10, maxMembers = 40;
    int32_t minScoreIndex = 4, maxScoreIndex = 19;
    std::string locationString;
    SharedDataDefinitions::ClanSearchSortOrder sortOrder = SharedDataDefinitions::ClanSearchSortOrder::Score;
    SharedDataDefinitions::ClanRecruitmentSearch recruitmentSearch = SharedDataDefinitions::ClanRecruitmentSearch::OnlyPublic;
    bool optionsCollapsed = true;
    bool needsclear = false;
    Platform::Ref<AdvancedOptionsUI> advancedOptionsContainer;

    // ----- set in the template -----
    Platform::Ref<VirtualListScroller> list;
    Platform::Ref<Platform::InputField> clanSearchInput;
    Platform::Ref<Platform::Text> emojiText;
    Platform::Ref<Platform::GameObject> loadingImage, noResultsContainer, clanPrompt;
    Platform::Ref<Platform::GameObject> homeTab, creationTab, browseTab, hubTab;
    Platform::Ref<Platform::GameObject> rightTopEdge, creationLeftTopEdge, browseLeftTopEdge;
    std::vector<Platform::Ref<Platform::Image>> darkBackgroundImages, lightBackgroundImages;
    Platform::Color blueLightBackground{}, blueDarkBackground{}, greenLightBackground{}, greenDarkBackground{};
    std::vector<Platform::Ref<Platform::RectTransform>> tabRects;
    std::vector<Platform::Ref<Platform::Image>> tabGlows;
    std::vector<Platform::Color> tabGlowColors;
    float tabScaleDuration = 0.3f, tabScaleX = 0.1f, tabScaleY = 0.1f, tabGlowDuration = 0.5f;
    float defaultEntryHeight = 170;

    // The highlighted tab of the last AnimateTab (-1 none yet) and its two running tweens.
    int highlightedTab = -1;
    Platform::Tween tabPunchTween, tabGlowTween;

protected:
    void OnFrame() override;
    void VisitRefs(Platform::RefVisitor& visit) override;

private:
    const SharedDataDefinitions::Player* Player() const;
    bool HasClan() const;
    void ClearList();
    void SetBackgrounds(bool green);
    // The no-results entry's text: the key's text of the table, else placeholder English.
    void SetNoResultsText(std::string_view key);
    void MoveFirst(Platform::GameObject* tab);
    void RefreshOptions();
    bool CreationShowing() const;
    Platform::Routine HighlightTab(int tabIndex);
};

}  // namespace Quarrystone::Drovn::Game
