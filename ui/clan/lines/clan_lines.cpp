/*
 * Fills the rows of the clan list from their message records and answers presses on them. A row's
 * SetupItemData casts the record to the entry type it expects, hands it to the base class, then
 * writes labels, sprites and colours; a record of another type leaves the row as it was. The game
 * master, menu and hub are looked up through the engine at each use, because any of them may be
 * null, and web replies look them up again on arrival. Rows with an age must set timeSent before
 * UpdateTime, which derives the label from it.
 */
#include "ui/clan/lines/clan_lines.h"

#include "ui/clan/lines/clan_replay_popup.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_metrics.h"
#include "platform/ui/ui_system.h"
#include "presentation/clan_social.h"
#include "presentation/collection.h"
#include "presentation/main_menu.h"
#include "rules/client_time.h"
#include "rules/json/record.h"
#include "server/account_requests.h"
#include "server/replay_requests.h"
#include "ui/toolkit/sprite_manager.h"
#include "ui/toolkit/ui_string_utils.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;

namespace {

// Placeholder English while the localization table has none of these.
const std::map<std::string, std::string, std::less<>>& LinesPlaceholderTexts() {
    // Built once, on the first call. The transparent comparator lets find take a string_view
    // without building a std::string for each lookup.
    static const std::map<std::string, std::string, std::less<>> texts = {
        {"ClanLeaveMessage", "{0} left the clan"},
        {"ClanKickedMessage", "{0} kicked {1} from the clan"},
        {"ClanPromotedMessage", "{0} promoted {1} to {2}"},
        {"ClanDemotedMessage", "{0} demoted {1} to {2}"},
        {"ClanJoinedMessage", "{0} joined the clan"},
        {"ClanRank0", "Leader"},
        {"ClanRank1", "Co-leader"},
        {"ClanRank2", "Veteran"},
        {"ClanRank3", "Member"},
        {"ChestUnlocked", "{0} unlocked!"},
        {"RuneUpgradeMessage", "{0} reached level {1}"},
        {"NoClan", "No clan"},
        {"FriendlyBattleWaitingError", "Your friendly battle challenge is waiting"},
        {"FriendlyBattleNotification", "{0} wants a friendly battle!"},
        {"UnlockRunes", "Runes unlock at level {0}"},
        {"CantLoadMessages", "No older messages"},
        {"ClanLocked", "Clans unlock at level 3"},
        {"ClanChatOpen", "Chat"},
        {"ClanChatSend", "Send"},
        {"ClanRequestCards", "Request"},
        {"ClanFriendlyBattle", "Battle"},
        {"ClanLoading", "Loading..."},
        {"ClanBrowserPlaceholder", "Find a clan to join"},
        {"ReplayWatch", "Watch"},
        {"ClanChest", "Clan chest"},
        {"Hide", "Hide"},
        {"OpenNow", "Open now!"},
        {"EndsIn", "Ends in {0}"},
        {"StartsIn", "Starts in {0}"},
        {"LetsFight", "Let's fight!"},
        {"DonationRequestHeader", "{0} asks for {1}"},
        {"NotUnlocked", "{0} not found yet"},
        {"DonationGoldRemaining", "Donation gold left today: {0}/{1}"},
        {"DonationGoldLimit", "You have earned today's donation gold"},
        {"NoCardsToDonate", "You have no {0} to give"},
        {"ClanChangeDonationWarning", "New clan members can donate in {0}"},
        {"DonationExpired", "This request has ended"},
        {"DonationsReceived", "{0}/{1}"},
        {"DonationReceivedNotification", "You received {0} {1}"},
        {"DonationsAvailableNotification", "You can request cards again"},
        {"NextRequestAvailable", "Next request in {0}"},
    };
    return texts;
}

// The pointer is borrowed from the player model coordinator, so use it at once and do not keep it.
// Null when the master, its coordinator or the player is absent.
const SDD::Player* LinesPlayer(Platform::Engine& engine) {
    GameMaster* master = GameMaster::instance(engine);
    return master && master->pmc ? master->pmc->player.get() : nullptr;
}

MainMenuUI* LinesMenu(Platform::Engine& engine) {
    GameMaster* master = GameMaster::instance(engine);
    return master && master->pmc ? master->pmc->mainMenu.get() : nullptr;
}

// Without a menu there is nowhere to show the text, and it is dropped silently.
void LinesFloatingText(Platform::Engine& engine, std::string text) {
    if (MainMenuUI* menu = LinesMenu(engine)) menu->ShowFloatingText(text, Platform::Color{1, 1, 1, 1});
}

// Passes over an unbound label, and does not set a text that is already shown, so repeated binds
// and age refreshes with the same result cost only a comparison.
void SetLabel(const Platform::Ref<Platform::Text>& label, std::string_view text) {
    if (label && label->text() != text) label->SetText(text);
}

// Gives a reference to avoid a copy: it points into the optional passed in, or to a shared empty
// string when there is none. The optional must therefore outlive the result, so do not keep the
// result of a call on a temporary.
const std::string& Or(const std::optional<std::string>& text) {
    static const std::string empty;
    return text ? *text : empty;
}

}  // namespace

// An empty table text counts as missing, which is what lets the placeholder and then the key take
// over.
std::string ClanText(Platform::Engine& engine, std::string_view key) {
    const std::string& text = Platform::Localization::Of(engine).Get(key);
    if (!text.empty()) return text;
    const auto& placeholders = LinesPlaceholderTexts();
    if (const auto found = placeholders.find(key); found != placeholders.end()) return found->second;
    return std::string(key);
}

// One pass from left to right that writes to a separate string, so a player named "{1}" is copied
// out and not filled in turn. "{0} kicked {1} from the clan" with Ann and Bob gives "Ann kicked
// Bob from the clan".
std::string ClanFill(std::string_view text, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{') {
            const size_t close = text.find('}', i);
            // Accepts one or two characters between the braces. For "{12}" the closing brace is 3
            // places on and passes; "{}" and "{100}" fail and are copied as plain text. The limit
            // also keeps the index below 100, so it cannot overflow.
            if (close != std::string_view::npos && close > i + 1 && close - i <= 3) {
                size_t index = 0;
                bool digits = true;
                for (size_t j = i + 1; j < close; ++j) {
                    if (text[j] < '0' || text[j] > '9') digits = false;
                    else index = index * 10 + static_cast<size_t>(text[j] - '0');
                }
                // A non-number or an index without an argument falls through to the plain copy
                // below, so "{5}" with two arguments stays visible as "{5}".
                if (digits && index < args.size()) {
                    out += args[index];
                    // Stops on the closing brace; the loop's own increment then steps past it.
                    i = close;
                    continue;
                }
            }
        }
        out += text[i];
    }
    return out;
}

std::string ClanAgeText(const Platform::Localization& texts, Platform::UtcTicks age) {
    return UIStringUtils::TimeStringForSeconds(texts, age, true, age >= std::chrono::hours(1));
}

ClanHubUI* TheClanHub(Platform::Engine& engine) {
    MainMenuUI* menu = LinesMenu(engine);
    return menu && menu->clanScreen ? menu->clanScreen->clanHub.get() : nullptr;
}

// A missing hub counts as not waiting, so presses are not refused on its account.
bool WaitingForFriendlyBattle(Platform::Engine& engine) {
    const ClanHubUI* hub = TheClanHub(engine);
    return hub && hub->waitingForFriendlyBattle;
}

// In an activity message MessageText holds a code that picks the wording and colour, not text to
// show. The names are references into the message and are used only within this call.
ActivityLook ActivityLineFor(Platform::Engine& engine, const SDD::ClanMessage& message) {
    const std::string& code = Or(message.MessageText);
    const std::string& actor = Or(message.PlayerName);
    const std::string& affected = Or(message.affectedPlayerName);
    const auto rankName = [&] {
        // Keeps the key within ClanRank0 to ClanRank3: a rank of 7 would read as ClanRank3,
        // "Member". The name is looked up only for promotions and demotions, the two texts with a
        // "{2}".
        const int32_t rank = std::clamp(static_cast<int32_t>(message.affectedPlayerRank), 0, 3);
        return ClanText(engine, "ClanRank" + std::to_string(rank));
    };
    const auto fill = [&](std::string_view key, const std::vector<std::string>& args) {
        return ClanFill(ClanText(engine, key), args);
    };
    // Leaving and joining name just the affected player. The actor is used where one member acts
    // on another, and then goes first, since the placeholder texts take the actor as "{0}".
    if (code == "ClanLeavePlayerMsg") return {ActivityColour::Leaving, fill("ClanLeaveMessage", {affected})};
    if (code == "ClanKickPlayerMsg") return {ActivityColour::Kicked, fill("ClanKickedMessage", {actor, affected})};
    if (code == "ClanPromotePlayerMsg")
        return {ActivityColour::Promoted, fill("ClanPromotedMessage", {actor, affected, rankName()})};
    if (code == "ClanDemotePlayerMsg")
        return {ActivityColour::Demoted, fill("ClanDemotedMessage", {actor, affected, rankName()})};
    if (code == "ClanJoinPlayerMsg") return {ActivityColour::Joining, fill("ClanJoinedMessage", {affected})};
    return {ActivityColour::Joining, std::nullopt};
}

std::string RuneUpgradeText(Platform::Engine& engine, const SDD::ClanMessage& message) {
    // The key is built from the id, so rune 4 asks for "RuneName_4". The placeholders hold no rune
    // names, so without a table entry the key itself appears in the notice.
    const std::string name = ClanText(engine, "RuneName_" + std::to_string(message.RuneId));
    // Level 0 takes the unlocked wording. Level 1 is the first to take the level wording, where it
    // is shown as 2.
    if (message.RuneLevel < 1) return ClanFill(ClanText(engine, "ChestUnlocked"), {name});
    // The displayed level counts from 1; a level at the top of the range stays there.
    const int64_t shown = static_cast<int64_t>(message.RuneLevel) + 1;
    return ClanFill(ClanText(engine, "RuneUpgradeMessage"), {name, std::to_string(shown)});
}

// A colour of (0.8, 0.4, 0.2) becomes (0.6, 0.3, 0.15). The incoming alpha is ignored.
Platform::Color DimmedRankColour(Platform::Color c) {
    // Hue and saturation kept, the value (the largest channel) scaled: every channel scales with it.
    return Platform::Color{c.r * 0.75f, c.g * 0.75f, c.b * 0.75f, 1.0f};
}

// ---------------------------------------------------------------------------------------------
// Rows

void ClanTimedRow::UpdateTime() {
    GameMaster* master = GameMaster::instance(engine());
    // The master supplies the clock, so without it the label keeps its last text.
    if (!master || !timeStampLabel) return;
    SetLabel(timeStampLabel, ClanAgeText(Platform::Localization::Of(engine()), master->ClientTimeUTC() - timeSent));
}

// Derived timed rows call this version first, so that the inherited label is visited along with
// their own references.
void ClanTimedRow::VisitRefs(Platform::RefVisitor& visit) {
    VirtualListEntry::VisitRefs(visit);
    visit(timeStampLabel);
}

void ClanMessageUI::SetupItemData(std::shared_ptr<VirtualEntryData> record) {
    // Chat lines of the player and of other members share this record type, so one cast serves
    // both chat templates.
    auto entry = std::dynamic_pointer_cast<ChatMessageEntryData>(record);
    if (!entry) return;
    VirtualListEntry::SetupItemData(record);
    const SDD::ClanMessage& m = entry->Message;
    SetLabel(nameLabel, Or(m.PlayerName));
    const bool member = m.InitiatingPlayerRank == SDD::ClanRank::Member;
    if (rankIcon) {
        rankIcon->object().SetActive(!member);
        const SpriteManager* sprites = SpriteManager::instance(engine());
        // The clamp guards against ranks outside 0 to 3, and the size check below against a
        // shorter icon list; in that case the image keeps its former sprite.
        const auto rank = static_cast<size_t>(std::clamp(static_cast<int32_t>(m.InitiatingPlayerRank), 0, 3));
        if (sprites && rank < sprites->rankIcons.size()) rankIcon->sprite = sprites->rankIcons[rank];
    }
    // Only x changes. A plain member has no icon, so the name takes the offset meant for that
    // case; y stays as the template placed it.
    if (nameLabel) {
        Platform::RectTransform& rect = Platform::RectOf(nameLabel->object());
        rect.SetAnchoredPosition({member ? memberOffset : nonMemberOffset, rect.anchoredPosition().y});
    }
    SetLabel(contentsLabel, Or(m.MessageText));
    timeSent = ToUtcTime(m.Date);
    UpdateTime();
}

// Measures the text now in the contents label, so SetupItemData must have run for the record in
// question. With margins of 56 and 14 and a text 70.3 high the sum is 140.3, rounded up to 141 so
// that a fraction of a unit is not cut off.
float ClanMessageUI::LayoutHeight() {
    if (!contentsLabel) return 0;
    const float width = Platform::RectOf(contentsLabel->object()).rect().width;
    if (width <= 0) return 0;
    Platform::ITextMetrics& metrics = Platform::UiSystem::Of(engine()).textMetrics();
    const glm::vec2 size = Platform::MeasureText(metrics, contentsLabel->font, contentsLabel->fontSize, false,
                                                 contentsLabel->text(), width);
    return std::ceil(topMargin + size.y + bottomMargin);
}

void ClanMessageUI::VisitRefs(Platform::RefVisitor& visit) {
    ClanTimedRow::VisitRefs(visit);
    visit(nameLabel);
    visit(contentsLabel);
    visit(rankIcon);
}

void ClanJoinLeaveMessageUI::SetupItemData(std::shared_ptr<VirtualEntryData> record) {
    auto entry = std::dynamic_pointer_cast<ClanActivityEntryData>(record);
    if (!entry) return;
    VirtualListEntry::SetupItemData(record);
    // Kept so that OnPress, which gets no record, knows whose profile to ask for.
    activityData = entry;
    const ActivityLook look = ActivityLineFor(engine(), entry->Message);
    // The enum value is the index, so the colours must be stored in the order of ActivityColour.
    if (background) background->color = colours[static_cast<size_t>(look.colour)];
    if (look.text) SetLabel(messageLabel, *look.text);
}

void ClanJoinLeaveMessageUI::OnPress() {
    if (!activityData || !GameMaster::instance(engine())) return;
    Platform::Engine& eng = engine();
    // The reply captures the engine and not the row, which may show another record or be gone by
    // then. The menu is looked up afresh for the same reason.
    std::make_shared<PublicProfileWebRequest>(eng)->Send(Or(activityData->Message.affectedPlayerId),
                                                         [&eng](const SDD::PlayerProfile& profile) {
                                                             MainMenuUI* menu = LinesMenu(eng);
                                                             if (menu && menu->playerProfileUI)
                                                                 menu->playerProfileUI->Show(profile);
                                                         });
}

void ClanJoinLeaveMessageUI::VisitRefs(Platform::RefVisitor& visit) {
    VirtualListEntry::VisitRefs(visit);
    visit(messageLabel);
    visit(background);
}

void RuneUpgradeMessageUI::SetupItemData(std::shared_ptr<VirtualEntryData> record) {
    auto entry = std::dynamic_pointer_cast<RuneUpgradeEntryData>(record);
    if (!entry) return;
    VirtualListEntry::SetupItemData(record);
    const SDD::ClanMessage& m = entry->Message;
    // The text comes first because the lookups below may return early; the notice is then still
    // readable, while the image and background keep what they had.
    SetLabel(messageLabel, RuneUpgradeText(engine(), m));
    const GameMaster* master = GameMaster::instance(engine());
    // The conditional yields a temporary optional, whose life the reference extends to the end of
    // the call. RuneInfo below is read from that copy.
    const auto& season = master && master->MetaRuleset ? master->MetaRuleset->SeasonRule : std::nullopt;
    if (!season || !season->RuneInfo) return;
    const auto& infos = *season->RuneInfo;
    const auto info = std::find_if(infos.begin(), infos.end(), [&](const auto& i) { return i.RuneId == m.RuneId; });
    if (info == infos.end()) return;
    const SpriteManager* sprites = SpriteManager::instance(engine());
    if (!sprites) return;
    // The negative test must come before the cast, which would turn a negative id into a huge
    // index.
    if (rune && m.RuneId >= 0 && static_cast<size_t>(m.RuneId) < sprites->runeIcons.size())
        rune->sprite = sprites->runeIcons[static_cast<size_t>(m.RuneId)];
    const auto& colours = sprites->runeRankColors;
    if (background && !colours.empty()) {
        // With 4 colours a rank of 9 uses index 3 and a rank of -1 uses index 0. The empty check
        // above is needed because the upper bound would otherwise be -1, below the lower one.
        const auto rank = static_cast<size_t>(std::clamp<int64_t>(static_cast<int64_t>(info->Rank), 0, static_cast<int64_t>(colours.size()) - 1));
        background->color = DimmedRankColour(colours[rank]);
    }
}

// An open friendly battle challenge is tested before the level, so its message wins when both
// would refuse.
void RuneUpgradeMessageUI::OnPress() {
    Platform::Engine& eng = engine();
    const GameMaster* master = GameMaster::instance(eng);
    const SDD::Player* player = LinesPlayer(eng);
    if (!master || !player) return;
    if (WaitingForFriendlyBattle(eng)) {
        LinesFloatingText(eng, ClanText(eng, "FriendlyBattleWaitingError"));
        return;
    }
    const int32_t unlock = master->MetaRuleset ? master->MetaRuleset->RuneUnlockLevel : 0;
    // Missing progress counts as level 0 and a missing ruleset as an unlock level of 0, so without
    // a ruleset a player at level 0 gets in.
    if ((player->PlayerProgress ? player->PlayerProgress->Level : 0) >= unlock) {
        MainMenuUI* menu = LinesMenu(eng);
        if (menu && menu->runeSelectionUI) menu->runeSelectionUI->Show(false, {});
        return;
    }
    // The stored level counts from 0 and the text from 1: an unlock level of 4 is compared as 4
    // above but reads "Runes unlock at level 5".
    LinesFloatingText(eng, ClanFill(ClanText(eng, "UnlockRunes"), {std::to_string(static_cast<int64_t>(unlock) + 1)}));
}

void RuneUpgradeMessageUI::VisitRefs(Platform::RefVisitor& visit) {
    VirtualListEntry::VisitRefs(visit);
    visit(messageLabel);
    visit(rune);
    visit(background);
}

void ClanReplayMessageUI::SetupItemData(std::shared_ptr<VirtualEntryData> record) {
    auto entry = std::dynamic_pointer_cast<ReplayMessageEntryData>(record);
    if (!entry) return;
    VirtualListEntry::SetupItemData(record);
    const SDD::ClanMessage& m = entry->Message;
    // Taken before the payload is parsed, so both buttons refer to this record's match even when
    // its text cannot be read.
    matchGUID = Or(m.ReplayID);
    if (m.MessageText && !m.MessageText->empty()) {
        std::optional<SDD::ReplayDisplayPayload> payload;
        try {
            payload = Json::ReadJson<SDD::ReplayDisplayPayload>(*m.MessageText);
        } catch (const std::exception&) {
            payload.reset();   // the hub drops these; a row bound to one keeps its widgets
        }
        if (payload) {
            const auto clanName = [&](const std::optional<std::string>& name) {
                // An absent name and an empty one are treated alike.
                return name && !name->empty() ? *name : ClanText(engine(), "NoClan");
            };
            SetLabel(shareMessageText, Or(payload->ShareMessage));
            SetLabel(p1NameText, Or(payload->P1DisplayName));
            SetLabel(p2NameText, Or(payload->P2DisplayName));
            SetLabel(p1ClanText, clanName(payload->P1ClanName));
            SetLabel(p2ClanText, clanName(payload->P2ClanName));
            if (SpriteManager* sprites = SpriteManager::instance(engine())) {
                sprites->SetClanArt(payload->P1ClanBorder, payload->P1ClanBackground, payload->P1ClanIcon,
                                    p1ClanBorder.get(), p1ClanBackground.get(), p1ClanIcon.get());
                sprites->SetClanArt(payload->P2ClanBorder, payload->P2ClanBackground, payload->P2ClanIcon,
                                    p2ClanBorder.get(), p2ClanBackground.get(), p2ClanIcon.get());
            }
        }
    }
    timeSent = ToUtcTime(m.Date);
    UpdateTime();
    // Sets the look once per bind; a change in the challenge afterwards shows only when
    // SetButtonGreyscale is called again.
    SetButtonGreyscale(WaitingForFriendlyBattle(engine()));
}

void ClanReplayMessageUI::OnWatchPress() {
    Platform::Engine& eng = engine();
    GameMaster* master = GameMaster::instance(eng);
    if (!master) return;
    // Refuses before MarkViewed, so a replay that was not played is not marked as viewed.
    if (WaitingForFriendlyBattle(eng)) {
        LinesFloatingText(eng, ClanText(eng, "FriendlyBattleWaitingError"));
        return;
    }
    // Marking is optional: with no replay list the replay still plays.
    if (ReplayUI* list = ReplayList(eng)) list->MarkViewed(matchGUID);
    master->PlayReplay(matchGUID, 0);
}

// Unlike watching, this is not refused during an open challenge, as it only shows the match's
// details. The reply captures the engine alone and finds the popup again when it arrives.
void ClanReplayMessageUI::OnInfoPress() {
    Platform::Engine& eng = engine();
    if (!GameMaster::instance(eng)) return;
    std::make_shared<GetBattleHeaderWebRequest>(eng)->Send(matchGUID, [&eng](SDD::BattleHeader header) {
        ClanHubUI* hub = TheClanHub(eng);
        if (hub && hub->replayPopup) hub->replayPopup->Show(header);
    });
}

// Changes only the look. The button still takes presses, and OnWatchPress makes its own check.
void ClanReplayMessageUI::SetButtonGreyscale(bool isGreyscale) {
    if (!buttonImage) return;
    const SpriteManager* sprites = SpriteManager::instance(engine());
    // Assigned in both cases, because a row bound again may still carry the grey material from
    // before.
    buttonImage->material = isGreyscale && sprites ? sprites->grayscaleMat : SpriteManager::Material{};
}

void ClanReplayMessageUI::VisitRefs(Platform::RefVisitor& visit) {
    ClanTimedRow::VisitRefs(visit);
    // The loops go over pointers so that the references themselves are visited, not copies. Texts
    // and images need separate lists, as one braced list holds a single type.
    for (auto* r : {&shareMessageText, &p1NameText, &p1ClanText, &p2NameText, &p2ClanText}) visit(*r);
    for (auto* r : {&p1ClanBackground, &p1ClanBorder, &p1ClanIcon, &p2ClanBackground, &p2ClanBorder, &p2ClanIcon,
                    &buttonImage})
        visit(*r);
}

void ClanPlainRow::SetupItemData(std::shared_ptr<VirtualEntryData> record) {
    // Casts to the common base, so a record of any clan entry type can be shown, including both
    // kinds that use this row.
    auto entry = std::dynamic_pointer_cast<ClanEntryData>(record);
    if (!entry) return;
    VirtualListEntry::SetupItemData(record);
    // A missing name leaves the separator in place: the line then starts with ": ".
    SetLabel(label, Or(entry->Message.PlayerName) + ": " + Or(entry->Message.MessageText));
    timeSent = ToUtcTime(entry->Message.Date);
    UpdateTime();
}

void ClanPlainRow::VisitRefs(Platform::RefVisitor& visit) {
    ClanTimedRow::VisitRefs(visit);
    visit(label);
}

}  // namespace Quarrystone::Drovn::Game
