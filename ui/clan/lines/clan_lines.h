#pragma once
// The rows of the clan hub's list, each bound to one record of clan_entries.h: the chat line
// (templates 0 and 1), the clan activity line (2), the shared replay line (4) and the rune upgrade
// notice (6); the card request row (3) shows the sender and text until its own row exists (the
// friendly battle row, 5, is ui/clan/friendly's, put in its place by the hub's template).
// Members' names and texts go into plain texts: never read as markup.
//
// The lines' texts come from the localization table, with placeholder English while it has none
// (ClanText). Ages read "{n} units" with zero parts shown, two units from one hour up.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/client_clock.h"
#include "platform/engine/engine.h"
#include "platform/text/localization.h"
#include "platform/ui/graphic.h"
#include "rules/clan_message.h"
#include "ui/clan/lines/clan_entries.h"
#include "ui/toolkit/virtual_list_scroller.h"

namespace Quarrystone::Drovn::Game {

class ClanHubUI;

// A localized text by key: the table's, else placeholder English, else the key itself.
std::string ClanText(Platform::Engine& engine, std::string_view key);
// The text with "{0}", "{1}" ... replaced by the arguments, as they stand (never read again).
std::string ClanFill(std::string_view text, const std::vector<std::string>& args);
// The age label of a clan row: two units only from one hour up, zero parts shown.
std::string ClanAgeText(const Platform::Localization& texts, Platform::UtcTicks age);
// The hub of the player's clan page (null before the menu is built).
ClanHubUI* TheClanHub(Platform::Engine& engine);
// Whether the player's own friendly battle challenge is open (rows refuse replays meanwhile).
bool WaitingForFriendlyBattle(Platform::Engine& engine);

// ----- the activity line's look -----

enum class ActivityColour { Leaving, Kicked, Promoted, Demoted, Joining };
struct ActivityLook {
    ActivityColour colour = ActivityColour::Joining;
    std::optional<std::string> text;   // none: the label keeps its text (an unknown code)
};
ActivityLook ActivityLineFor(Platform::Engine& engine, const SharedDataDefinitions::ClanMessage& message);

// ----- the rune notice's text and background -----

std::string RuneUpgradeText(Platform::Engine& engine, const SharedDataDefinitions::ClanMessage& message);
// The rank colour's value × 0.75, alpha 1.
Platform::Color DimmedRankColour(Platform::Color rankColour);

// ----- rows -----

// Rows that show an age and refresh it with the hub's timestamp refresher.
class ClanTimedRow : public VirtualListEntry {
public:
    Platform::Ref<Platform::Text> timeStampLabel;
    Platform::UtcTime timeSent{};
    void UpdateTime();

protected:
    void VisitRefs(Platform::RefVisitor& visit) override;
};

class ClanMessageUI final : public ClanTimedRow {
public:
    Platform::Ref<Platform::Text> nameLabel, contentsLabel;
    Platform::Ref<Platform::Image> rankIcon;   // the sender's rank, hidden for a plain member
    float memberOffset = 0, nonMemberOffset = 0;
    // The row's height for its text at the contents label's width (0 while that width is 0:
    // the layout is not ready).
    float topMargin = 0, bottomMargin = 0;

    void SetupItemData(std::shared_ptr<VirtualEntryData> record) override;
    float LayoutHeight();

protected:
    void VisitRefs(Platform::RefVisitor& visit) override;
};

class ClanJoinLeaveMessageUI final : public VirtualListEntry {
public:
    std::array<Platform::Color, 5> colours{};   // by ActivityColour
    Platform::Ref<Platform::Text> messageLabel;
    Platform::Ref<Platform::Image> background;
    std::shared_ptr<ClanActivityEntryData> activityData;

    void SetupItemData(std::shared_ptr<VirtualEntryData> record) override;
    // The affected player's profile, fetched and opened in the menu's profile popup.
    void OnPress();

protected:
    void VisitRefs(Platform::RefVisitor& visit) override;
};

class RuneUpgradeMessageUI final : public VirtualListEntry {
public:
    Platform::Ref<Platform::Text> messageLabel;
    Platform::Ref<Platform::Image> rune, background;

    void SetupItemData(std::shared_ptr<VirtualEntryData> record) override;
    void OnPress();

protected:
    void VisitRefs(Platform::RefVisitor& visit) override;
};

class ClanReplayMessageUI final : public ClanTimedRow {
public:
    Platform::Ref<Platform::Text> shareMessageText, p1NameText, p1ClanText, p2NameText, p2ClanText;
    Platform::Ref<Platform::Image> p1ClanBackground, p1ClanBorder, p1ClanIcon, p2ClanBackground, p2ClanBorder,
        p2ClanIcon, buttonImage;
    std::string matchGUID;

    void SetupItemData(std::shared_ptr<VirtualEntryData> record) override;
    void OnWatchPress();
    void OnInfoPress();
    void SetButtonGreyscale(bool isGreyscale);

protected:
    void VisitRefs(Platform::RefVisitor& visit) override;
};

// Card requests and friendly battle challenges, until their rows exist: the sender and the text.
class ClanPlainRow final : public ClanTimedRow {
public:
    Platform::Ref<Platform::Text> label;
    void SetupItemData(std::shared_ptr<VirtualEntryData> record) override;

protected:
    void VisitRefs(Platform::RefVisitor& visit) override;
};

}  // namespace Quarrystone::Drovn::Game
