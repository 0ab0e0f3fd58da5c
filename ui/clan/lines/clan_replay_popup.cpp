/*
 * Turns one battle header into display values and puts them on the popup's widgets.
 * ReplayPopupViewOf does the deciding from plain arguments, while Show collects those arguments
 * from the game master, the sprite manager and the replay list, fills the widgets and activates
 * the object. Show also keeps a copy of the header, and OnWatchPress takes the battle's id from
 * that copy, so a press plays whatever was shown last. The viewed marker goes round the same way:
 * OnWatchPress sets it in the replay list and the next Show reads it there.
 */
#include "ui/clan/lines/clan_replay_popup.h"

#include <algorithm>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/text/localization.h"
#include "platform/text/text_format.h"
#include "presentation/main_menu.h"
#include "rules/client_time.h"
#include "rules/json/record.h"
#include "ui/clan/lines/clan_lines.h"
#include "ui/toolkit/sprite_manager.h"
#include "ui/toolkit/ui_string_utils.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;

namespace {

// Yields a default T when the list is absent or too short, so a header with missing fields reads
// as zeros and blank profiles, not as an out-of-range access.
template <class T>
T PopupAt(const std::optional<std::vector<T>>& values, size_t index) {
    return values && index < values->size() ? (*values)[index] : T{};
}

// Skips a missing label, and leaves one alone that already shows the text.
void PopupLabel(const Platform::Ref<Platform::Text>& label, const std::string& text) {
    if (label && label->text() != text) label->SetText(text);
}

}  // namespace

// Each link of the chain may be absent, and the first one missing makes the result null, so
// callers test it before use.
ReplayUI* ReplayList(Platform::Engine& engine) {
    GameMaster* master = GameMaster::instance(engine);
    MainMenuUI* menu = master && master->pmc ? master->pmc->mainMenu.get() : nullptr;
    return menu && menu->battleScreen ? menu->battleScreen->replayPopup.get() : nullptr;
}

ReplayPopupView ReplayPopupViewOf(const SDD::BattleHeader& header, const std::string& playerId, bool watched,
                                  size_t tierIconCount) {
    ReplayPopupView view;
    const SDD::PlayerProfile first = PopupAt(header.players, 0);
    const SDD::PlayerProfile second = PopupAt(header.players, 1);
    // An empty player id is ruled out first, so that a player without an id can't match a profile
    // whose id is blank.
    const bool playerIsSecond = !playerId.empty() && second.PlayerProfileID == playerId;
    const bool playerFought = playerIsSecond || (!playerId.empty() && first.PlayerProfileID == playerId);
    view.viewpoint = playerIsSecond ? 1 : 0;
    // The viewpoint is 0 or 1, so this is the opposite index; with the player second, points {3,
    // 1} read "1 - 3".
    const size_t other = 1 - view.viewpoint;
    view.showResult = watched || playerFought;
    view.score = std::to_string(PopupAt(header.playerDestructionPoints, view.viewpoint)) + " - " +
                 std::to_string(PopupAt(header.playerDestructionPoints, other));
    const int32_t change = PopupAt(header.playerVictoryPointDelta, view.viewpoint);
    // Zero and losses go through the formatter, which brings its own minus and grouping (-1234
    // gives "-1,234"); only a gain needs the plus added.
    view.change = change < 1 ? Platform::FormatText("{0:N0}", {change}) : "+" + std::to_string(change);
    // The comparison is strict, so equal tiers pick the first player.
    view.higherTier = first.Tier < second.Tier ? 1 : 0;
    const SDD::PlayerProfile& higher = view.higherTier == 1 ? second : first;
    // Tier 12 with 5 icons gives icon 4, and a negative tier gives icon 0. Without icons the upper
    // bound would be -1, below the lower one, which std::clamp doesn't allow; the index then stays
    // -1.
    if (tierIconCount > 0)
        view.tierIcon = static_cast<int32_t>(std::clamp<int64_t>(higher.Tier, 0, static_cast<int64_t>(tierIconCount) - 1));
    view.kingdom = higher.CurrentKingdom;
    return view;
}

void ClanReplayPopup::Show(const SDD::BattleHeader& shown) {
    Platform::Engine& eng = engine();
    GameMaster* master = GameMaster::instance(eng);
    header = shown;
    const SDD::Player* player = master && master->pmc ? master->pmc->player.get() : nullptr;
    const std::string playerId = player && player->PublicProfileID ? *player->PublicProfileID : std::string();
    const std::string id = header.matchGUID.value_or(std::string());
    const SpriteManager* sprites = SpriteManager::instance(eng);
    ReplayUI* list = ReplayList(eng);
    // Without a replay list the battle counts as unwatched, and without a sprite manager the icon
    // count is 0, which keeps tierIcon at -1.
    const ReplayPopupView view = ReplayPopupViewOf(header, playerId, list && list->HasViewed(id),
                                                   sprites ? sprites->tierIcons.size() : 0);
    PopupLabel(resultText, "");
    if (vpArea) vpArea->SetActive(false);
    if (resultArea) resultArea->SetActive(view.showResult);
    // The index was clamped against the size of this same vector, so only -1 has to be ruled out
    // here.
    if (tierIcon && sprites && view.tierIcon >= 0) tierIcon->sprite = sprites->tierIcons[static_cast<size_t>(view.tierIcon)];
    PopupLabel(scoreText, view.score);
    PopupLabel(matchTimeText, master ? UIStringUtils::TimeAgo(Platform::Localization::Of(eng), &master->clientClock(),
                                                              ToUtcTime(header.matchTime))
                                     : std::string());
    PopupLabel(vpText, view.change);
    // Names follow the viewpoint as the score does: for a player who is second in the header,
    // p1Name shows players[1].
    const auto name = [&](size_t index) { return PopupAt(header.players, index).DisplayName.value_or(std::string()); };
    PopupLabel(p1Name, name(view.viewpoint));
    PopupLabel(p2Name, name(1 - view.viewpoint));
    // A kingdom value without an enumeration name falls back to the key "None_Name".
    const auto kingdom = Json::EnumName(static_cast<SDD::KingdomId>(view.kingdom));
    PopupLabel(kingdomText, ClanText(eng, std::string(kingdom.value_or("None")) + "_Name"));
    if (kingdomImage && sprites && view.kingdom >= 0 && static_cast<size_t>(view.kingdom) < sprites->kingdomBanners.size())
        kingdomImage->sprite = sprites->kingdomBanners[static_cast<size_t>(view.kingdom)];
    object().SetActive(true);
}

void ClanReplayPopup::Hide() { object().SetActive(false); }

void ClanReplayPopup::OnWatchPress() {
    Platform::Engine& eng = engine();
    GameMaster* master = GameMaster::instance(eng);
    if (!master) return;
    // Checked before anything is changed: a press refused here leaves the battle unmarked and the
    // starting page as it was.
    if (WaitingForFriendlyBattle(eng)) {
        if (master->pmc && master->pmc->mainMenu)
            master->pmc->mainMenu->ShowFloatingText(ClanText(eng, "FriendlyBattleWaitingError"), Platform::Color{1, 1, 1, 1});
        return;
    }
    const std::string id = header.matchGUID.value_or(std::string());
    if (ReplayUI* list = ReplayList(eng)) list->MarkViewed(id);
    MainMenuUI::shared(eng).startingPage = 4;
    master->PlayReplay(id, 0);
}

// Turning the greyscale off, or having no sprite manager, puts the default material back.
void ClanReplayPopup::SetButtonGreyscale(bool isGreyscale) {
    if (!buttonImage) return;
    const SpriteManager* sprites = SpriteManager::instance(engine());
    buttonImage->material = isGreyscale && sprites ? sprites->grayscaleMat : SpriteManager::Material{};
}

void ClanReplayPopup::VisitRefs(Platform::RefVisitor& visit) {
    ClanReplayPopupUI::VisitRefs(visit);
    for (auto* r : {&p1Name, &p2Name, &scoreText, &vpText, &matchTimeText, &resultText, &kingdomText}) visit(*r);
    visit(vpArea);
    visit(resultArea);
    for (auto* r : {&tierIcon, &buttonImage, &kingdomImage}) visit(*r);
}

}  // namespace Quarrystone::Drovn::Game
