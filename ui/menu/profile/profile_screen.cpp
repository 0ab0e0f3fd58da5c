/*
 * Fills a popup from a stored copy of a player's profile and turns its button presses into
 * coordinator messages, a deck-copy request and tween animations. Show comes first: it stores the
 * profile and coordinator that the later handlers read, hides the clan controls and builds the
 * opening animation. ShowClanButtons then finds both ranks through ClanRanks and switches on what
 * ClanControlsFor allows, and the promote and autokick handlers look the ranks up again when
 * pressed. canCopyDeck, also set by Show, decides whether EnableCopySelection opens the slot
 * choice or only warns. Hide stops the copy animation and puts the card tiles back in their
 * resting state.
 */
#include "ui/menu/profile/profile_screen.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/text/localization.h"
#include "platform/text/number_format.h"
#include "platform/text/text_format.h"
#include "platform/ui/scroll_rect.h"
#include "presentation/clan_social.h"
#include "presentation/collection.h"
#include "rules/client_time.h"
#include "rules/json/record.h"
#include "server/card_requests.h"
#include "ui/toolkit/info_popup.h"
#include "ui/toolkit/member_tween.h"
#include "ui/toolkit/screen_parts.h"
#include "ui/toolkit/sprite_manager.h"
#include "ui/toolkit/ui_string_utils.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;

namespace {

// Tiers count from zero. Tiers 0 to 8 are shown as the numbers 1 to 9, and from 9 on a tier is
// shown by name.
constexpr int32_t kFirstPrestigeTier = 9;
constexpr Color kWhite{1, 1, 1, 1};

std::string N0(int64_t value) { return Platform::FormatNumber(value, "N0"); }

// The localized text of `key` filled with `args`; `fallback` when the table has no (or a broken)
// text for it.
std::string FormatOr(const Platform::Localization& table, std::string_view key, std::initializer_list<Platform::FormatArg> args,
                     std::string fallback) {
    if (table.Get(key).empty()) return fallback;
    // Format can throw on a text whose placeholders don't suit the arguments. Catching it here
    // means a broken translation costs one label its wording and doesn't stop Show halfway
    // through.
    try {
        return table.Format(key, args);
    } catch (const std::exception&) {
        return fallback;
    }
}

// A prestige tier's name: the text of "PrestigeTier_" and the tier's place among the prestige
// tiers (the key itself when the table has none).
std::string PrestigeName(const Platform::Localization& table, int32_t tier) {
    // The key counts from zero, so tier 9 reads PrestigeTier_0 and tier 11 reads PrestigeTier_2.
    // The tier is widened before the subtraction so that no int32 value can overflow it.
    const std::string key = "PrestigeTier_" + std::to_string(int64_t{tier} - kFirstPrestigeTier);
    return Toolkit::TextOrKey(table, key);
}

// References set in the scene may be empty; this helper and SetActive skip those, so callers can
// fill labels without checking each one.
void SetText(const Platform::Ref<Platform::Text>& label, std::string_view text) {
    if (label) label->SetText(text);
}

void SetActive(const Platform::Ref<Platform::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

// Null when the game master, its coordinator or the player is absent. Callers must then treat the
// viewer as unable to invite or copy.
const SDD::Player* ViewingPlayer(Platform::Engine& engine) {
    GameMaster* master = GameMaster::instance(engine);
    return master && master->pmc ? master->pmc->player.get() : nullptr;
}

// Keeps the order and any duplicates of the list. An absent list gives an empty result, the same
// as a list with no cards.
std::vector<int32_t> CardIds(const std::optional<std::vector<SDD::PublicCard>>& cards) {
    std::vector<int32_t> ids;
    if (!cards) return ids;
    ids.reserve(cards->size());
    for (const SDD::PublicCard& c : *cards) ids.push_back(c.CardId);
    return ids;
}

}  // namespace

// ----- the tables -----

PlayerProfileScreen::ClanControls PlayerProfileScreen::ClanControlsFor(ClanRank viewer, ClanRank target, bool targetIsViewer) {
    // The rank comparisons below treat a larger enum number as a lower standing, with Member after
    // Veteran. Reordering ClanRank would silently change who sees which button.
    const auto t = static_cast<int>(target);
    ClanControls c;
    // A leader can act on anyone but themselves. Demote stops at Veteran because a plain Member
    // has no lower rank to go to: for a Veteran all six flags are set, for a Member all but
    // demote.
    if (viewer == ClanRank::Leader && !targetIsViewer) {
        c.demote = t <= static_cast<int>(ClanRank::Veteran);
        c.promote = c.kick = c.group = c.autokick = c.directMessage = true;
    } else if (viewer == ClanRank::Moderator && t >= static_cast<int>(ClanRank::Veteran)) {
        c.demote = target == ClanRank::Veteran;
        c.promote = target == ClanRank::Member;
        c.kick = c.group = c.directMessage = true;
    } else {
        // What is left is a leader viewing themselves, a moderator viewing someone of their own
        // rank or above, and viewers of lower rank. Only a moderator looking at somebody else gets
        // a control here, the direct message.
        c.directMessage = (viewer == ClanRank::Leader || viewer == ClanRank::Moderator) && !targetIsViewer;
    }
    return c;
}

float PlayerProfileScreen::CopyStartSeconds(int i, float offset) {
    // Tiles go in rows of four: each row starts 0.05 s after the one before, and each tile in a
    // row 2 * offset after its neighbour. With an offset of 0.02, tile 0 starts at 0.15, tile 5 at
    // 0.05 + 0.15 + 0.04 = 0.24 and tile 8 at 0.25. The integer division and remainder are what
    // make the rows.
    return static_cast<float>(i / 4) * 0.05f + 0.15f + offset * static_cast<float>((i % 4) * 2);
}

int32_t PlayerProfileScreen::StatAt(const std::vector<int32_t>* stat, int32_t level) {
    // The negative check must come before the cast, since a negative level would turn into a huge
    // size_t. A missing list gives 0 as well.
    if (!stat || level < 0 || static_cast<size_t>(level) >= stat->size()) return 0;
    return (*stat)[static_cast<size_t>(level)];
}

std::string PlayerProfileScreen::GetAttackDurationString(const Platform::Localization& table, int32_t duration) {
    // The duration is in milliseconds and is shown in seconds with one decimal, so 1500 gives 1.5.
    // The bare number is also the fallback when the table has no usable text to wrap it in.
    const std::string seconds = Platform::FormatText("{0:F1}", {static_cast<double>(duration) / 1000.0});
    return FormatOr(table, "CountdownSeconds", {seconds}, seconds);
}

std::string PlayerProfileScreen::GetAttackRangeString(int32_t range) {
    // Ranges are stored in thousandths, so 5500 is shown as 5.5.
    return Platform::FormatText("{0}", {static_cast<float>(range) / 1000.0f});
}

std::string PlayerProfileScreen::Localized(std::string_view key) {
    return Toolkit::TextOrKey(engine(), key);
}

// ----- showing -----

void PlayerProfileScreen::FillStats() {
    GameMaster* master = GameMaster::instance(engine());
    // The rules may not be loaded. Every lookup below then ends in a null unit and the labels show
    // zeros, rather than keeping the figures of the player shown before.
    const SDD::BattleRuleset* rules = master && master->BattleRuleset ? &*master->BattleRuleset : nullptr;
    const Platform::Localization& table = Platform::Localization::Of(engine());
    // This is the raw Level, used as a zero-based index into the stat lists. The level printed on
    // screen comes from DisplayLevel() instead, so the two must not be swapped.
    const int32_t level = currentProfile->Level;
    const auto fill = [&](int32_t unitId, const Platform::Ref<Platform::Text>& health, const Platform::Ref<Platform::Text>& damage,
                          const Platform::Ref<Platform::Text>& speed, const Platform::Ref<Platform::Text>& range) {
        const SDD::UnitRule* unit = rules ? rules->GetUnitRule(unitId) : nullptr;
        const auto stat = [&](std::string_view name) -> int32_t {
            if (!unit || !unit->Stats) return 0;
            const auto found = unit->Stats->find(std::string(name));
            return StatAt(found == unit->Stats->end() ? nullptr : &found->second, level);
        };
        // Health and damage are stored in thousandths too. The division is on integers and drops
        // the remainder: 1234567 is shown as 1234.
        SetText(health, N0(stat("maxHealth") / 1000));
        SetText(damage, N0(stat("damage") / 1000));
        SetText(speed, GetAttackDurationString(table, stat("attackDuration")));
        SetText(range, GetAttackRangeString(stat("attackRange")));
    };
    const SDD::MatchRuleset* match = rules && rules->MatchRuleset ? &*rules->MatchRuleset : nullptr;
    fill(match ? match->CastleUnit : 0, castleHealth, castleDamage, castleAttackSpeed, castleRange);
    fill(match ? match->TowerUnit : 0, towerHealth, towerDamage, towerAttackSpeed, towerRange);
}

void PlayerProfileScreen::Show(const SDD::PlayerProfile& profile) {
    Platform::Engine& app = engine();
    // Copied so that the button handlers can use the profile after the caller's object is gone.
    // FillStats reads this copy, so it must be stored before that call.
    currentProfile = profile;
    GameMaster* master = GameMaster::instance(app);
    pmc = master ? master->pmc.get() : nullptr;
    const SDD::MetaRuleset* meta = master && master->MetaRuleset ? &*master->MetaRuleset : nullptr;
    const SDD::Player* viewer = ViewingPlayer(app);
    const Platform::Localization& table = Platform::Localization::Of(app);
    SpriteManager* sprites = SpriteManager::instance(app);
    // Refers to the stored copy and not to the argument. It stays good until currentProfile is
    // assigned again.
    const SDD::PlayerProfile& p = *currentProfile;

    FillStats();

    const auto localize = [&table](std::string_view key) { return table.Get(key); };
    SetText(playerName, p.GetDisplayName(localize).value_or(""));
    SetText(playerLevel, N0(p.DisplayLevel()));
    SetText(playerHash, p.PlayerIDHash.value_or(""));
    SetText(vpText, N0(p.VictoryPoints));

    // The tier is clamped to the icons there are, so a tier past the last icon shows the last one.
    // The emptiness test is needed first, as clamping to an upper bound of -1 would be invalid.
    if (tierImage && sprites && !sprites->tierIcons.empty())
        tierImage->sprite = sprites->tierIcons[static_cast<size_t>(std::clamp<int32_t>(p.Tier, 0, static_cast<int32_t>(sprites->tierIcons.size()) - 1))];
    if (p.Tier >= kFirstPrestigeTier) {
        SetText(playerTierLabel, PrestigeName(table, p.Tier));
    } else {
        const int32_t shown = std::min(p.Tier, kFirstPrestigeTier - 1) + 1;
        SetText(playerTierLabel, FormatOr(table, "TierNumber", {shown}, std::to_string(shown)));
    }

    SetText(Wins, N0(p.Wins));
    SetText(Draws, N0(p.Draws));
    SetText(Losses, N0(p.Losses));
    // The total counts only cards that the rules call playable, so CardsFound reads as found out
    // of obtainable. Without the rules the total is 0.
    int32_t playable = 0;
    if (meta && meta->Cards)
        for (const SDD::MetaCardRule& card : *meta->Cards) playable += meta->IsCardPlayable(card.CardId) ? 1 : 0;
    SetText(CardsFound, std::to_string(p.CardsFound) + "/" + std::to_string(playable));
    SetText(highVP, N0(p.HighestVictoryPoints));

    const auto fillTiles = [&](const std::optional<std::vector<SDD::PublicCard>>& cards,
                               const std::vector<Platform::Ref<ProfileCardUI>>& tiles) {
        if (!cards) return;
        // Stops at the shorter of the two lists, so a deck larger than the scene's tiles doesn't
        // run past them. Tiles beyond a shorter deck are left as they were.
        for (size_t i = 0; i < cards->size() && i < tiles.size(); ++i)
            if (tiles[i]) tiles[i]->Initialize(pmc, (*cards)[i].CardId, (*cards)[i].Level, p.DisplayLevel());
    };
    if (p.ActiveDeck) {
        fillTiles(p.ActiveDeck->TroopCards, warriorCards);
        fillTiles(p.ActiveDeck->SpellCards, spellCards);
    }

    // A kingdom number with no enum name falls back to None, and the text key becomes None_Name.
    const std::string kingdom(Json::EnumName(static_cast<SDD::KingdomId>(p.CurrentKingdom)).value_or("None"));
    SetText(kingdomText, Localized(kingdom + "_Name"));
    if (kingdomImage) {
        const bool known = sprites && p.CurrentKingdom >= 0 && static_cast<size_t>(p.CurrentKingdom) < sprites->kingdomBanners.size();
        kingdomImage->sprite = known ? sprites->kingdomBanners[static_cast<size_t>(p.CurrentKingdom)] : std::string();
    }

    // Every clan control starts hidden, because the last player shown may have been a clan member
    // and this one may not. ShowClanButtons switches them on again, so it has to be called after
    // Show.
    for (const auto& hidden : {demoteButton, promoteButton, kickButton, clanButtons, directMessageButton, autokickContainer})
        SetActive(hidden, false);
    if (disabler) disabler->Show();

    if (sprites) sprites->SetClanArt(p.ClanBorder, p.ClanBackground, p.ClanIcon, clanBorder.get(), clanBackground.get(), clanIcon.get());
    const bool inAClan = p.ClanID && !p.ClanID->empty();
    SetText(clanName, inAClan ? p.ClanName.value_or("") : Localized("No Clan"));

    const SDD::Clan* viewerClan = pmc && pmc->playerClan ? &*pmc->playerClan : nullptr;
    // Inviting needs a loaded viewer and rules, the viewer's own permission, and a target who is
    // in no clan and above level 1.
    SetInviteButton(viewer && meta && viewer->CanInviteToClan(p.PlayerProfileID.value_or(""), viewerClan, *meta) && !inAClan &&
                    p.Level > 1);

    // The whole history block is hidden when all three figures are zero. Otherwise a rank of 0
    // means there is none for that season and hides only its own part.
    const bool history = p.BestSeasonRank != 0 || p.LastSeasonRank != 0 || p.PrestigePoints != 0;
    if (history) {
        SetText(bestSeasonText, N0(p.BestSeasonRank));
        SetText(lastSeasonText, N0(p.LastSeasonRank));
        SetText(prestigeText, N0(p.PrestigePoints));
        SetActive(bestSeasonDisplay, p.BestSeasonRank != 0);
        SetActive(lastSeasonDisplay, p.LastSeasonRank != 0);
    }
    SetActive(seasonHistoryDisplay, history);

    // An opening still playing from an earlier Show would go on driving the same fade and scale,
    // so it is killed before new tweens are made. Storing the new sequence lets the next Show do
    // the same.
    if (openSequence.IsActive()) openSequence.Kill();
    Platform::Tweens& tweens = Platform::Tweens::Of(app);
    Toolkit::Timeline t{tweens};
    openSequence = t.sequence;
    if (Platform::Image* fade = backgroundFade.get()) {
        Platform::Color c = fade->color;
        c.a = 0;
        fade->color = c;
        t.Append(Toolkit::TweenAlpha(tweens, *fade, fadeAlpha, fadeSeconds).SetEase(Platform::Ease::OutQuint), "fade fades");
    }
    if (Platform::RectTransform* body = foregroundContainer.get()) {
        body->transform().SetLocalScale(glm::vec3(openScale));
        t.Join(Toolkit::TweenLocalScale(tweens, body->transform(), glm::vec3(1), scaleSeconds).SetEase(Platform::Ease::OutBack), "body scales");
    }

    const std::vector<int32_t> troops = p.ActiveDeck ? CardIds(p.ActiveDeck->TroopCards) : std::vector<int32_t>{};
    const std::vector<int32_t> spells = p.ActiveDeck ? CardIds(p.ActiveDeck->SpellCards) : std::vector<int32_t>{};
    // The answer is kept for EnableCopySelection. The button is only greyed, not disabled, so a
    // press can still explain that cards are missing.
    canCopyDeck = viewer && meta && viewer->CanCopyDeck(*meta, troops, spells);
    const std::string grey = !canCopyDeck && sprites ? sprites->grayscaleMat : std::string();
    if (copyDeckButton) copyDeckButton->material = grey;
    if (copyDeckIcon) copyDeckIcon->material = grey;

    if (prestigeIcon) {
        // Unlike the tier image above, a tier with no icon is not clamped here; the sprite is
        // cleared instead.
        const bool known = sprites && p.Tier >= 0 && static_cast<size_t>(p.Tier) < sprites->tierIcons.size();
        prestigeIcon->sprite = known ? sprites->tierIcons[static_cast<size_t>(p.Tier)] : std::string();
    }
    // The block is shown by the best tier ever reached, while its icon follows the current tier.
    // The label is filled even when the block is hidden.
    SetActive(prestigeDisplay, p.BestTier >= kFirstPrestigeTier);
    SetText(prestigeTierLabel, PrestigeName(table, p.BestTier));

    const Platform::IClientClock* clock = master ? &master->clientClock() : nullptr;
    const DateTime now = clock ? ClientTimeUTC(*clock) : DateTime::UtcNow();
    // The weekly figures belong to the week that ends at NextWeeklyStatReset. Once that moment has
    // passed they are out of date and are shown as 0.
    const bool thisWeek = now <= p.NextWeeklyStatReset;
    SetText(weeklyWins, N0(thisWeek ? p.WeeklyWins : 0));
    SetText(weeklyDonations, N0(thisWeek ? p.WeeklyDonations : 0));
    SetText(donations, N0(p.Donations));
    const auto since = ToUtcTime(now) - ToUtcTime(p.LastLogin);
    const std::string ago = UIStringUtils::TimeStringForSeconds(table, since, true, false);
    SetText(lastOnlineText, FormatOr(table, "LastLogin", {ago}, ago));
}

void PlayerProfileScreen::SetInviteButton(bool shouldShow) { SetActive(inviteButton, shouldShow); }

// ----- the clan -----

std::string PlayerProfileScreen::ShownId() const {
    return currentProfile ? currentProfile->PlayerProfileID.value_or("") : std::string();
}

std::optional<PlayerProfileScreen::Ranks> PlayerProfileScreen::ClanRanks() const {
    const SDD::Player* viewer = pmc ? pmc->player.get() : nullptr;
    const SDD::Clan* clan = pmc && pmc->playerClan ? &*pmc->playerClan : nullptr;
    // The clan's own id must be present before the comparison; otherwise a clanless profile and a
    // clan without an id, both empty, would count as a match.
    if (!viewer || !clan || !clan->id || !clan->Members || !currentProfile || currentProfile->ClanID != clan->id)
        return std::nullopt;
    const std::string self = viewer->PublicProfileID.value_or("");
    const std::string shown = ShownId();
    ClanRank viewerRank{}, targetRank{};
    // Both must be in the member list, because a profile can name the clan while the list no
    // longer has that player, or not yet.
    if (!clan->Members->TryGetValue(self, viewerRank) || !clan->Members->TryGetValue(shown, targetRank)) return std::nullopt;
    return Ranks{viewerRank, targetRank, shown == self};
}

void PlayerProfileScreen::ShowClanButtons(PlayerModelCoordinator* coordinator) {
    // The coordinator is replaced first because ClanRanks reads it from this field. With no ranks
    // to go by, the buttons stay as Show left them, hidden.
    pmc = coordinator;
    const std::optional<Ranks> ranks = ClanRanks();
    if (!ranks) return;
    const ClanControls c = ClanControlsFor(ranks->viewer, ranks->target, ranks->self);
    SetActive(demoteButton, c.demote);
    SetActive(promoteButton, c.promote);
    SetActive(kickButton, c.kick);
    SetActive(clanButtons, c.group);
    SetActive(autokickContainer, c.autokick);
    SetActive(directMessageButton, c.directMessage);
    if (c.autokick && autokickToggle) {
        // A member with no entry in the member data counts as not immune.
        bool immune = false;
        const SDD::Clan& clan = *pmc->playerClan;
        if (clan.MemberData)
            for (const SDD::MemberData& m : *clan.MemberData)
                if (m.PublicProfileId == ShownId()) immune = m.AutokickImmune;
        // Showing the member's state is not a change of it: no message.
        autokickToggle->SetIsOnWithoutNotify(immune);
    }
}

void PlayerProfileScreen::CloseAfterClanAction() {
    Hide();
    MainMenuUI* menu = pmc && pmc->mainMenu ? pmc->mainMenu.get() : nullptr;
    ClanUI* clan = menu ? menu->clanScreen.get() : nullptr;
    if (clan && clan->clanInfo) clan->clanInfo->Hide();
}

void PlayerProfileScreen::OnKickPress() {
    InfoPopupUI* popup = InfoPopupUI::instance(engine());
    if (!popup) return;
    // The answer may come after the screen is gone, so the callback holds a Ref and not this, and
    // checks the screen, coordinator and player again before sending.
    Platform::Ref<PlayerProfileScreen> self(*this);
    popup->ShowInfo(Localized("KickConfirm"), Localized("Kick"), false, {}, Localized("No"),
                    [self] {
                        PlayerProfileScreen* live = self.get();
                        if (!live || !live->pmc || !live->pmc->player) return;
                        live->pmc->SendKickMessage(live->pmc->player->PublicProfileID.value_or(""), live->ShownId());
                        live->CloseAfterClanAction();
                    },
                    Localized("Yes"));
}

void PlayerProfileScreen::OnPromotePress() {
    if (!pmc || !pmc->player) return;
    Platform::Ref<PlayerProfileScreen> self(*this);
    // Shared by both paths below, at once or after a confirmation, so it does its own checks again
    // and doesn't rely on those made above.
    const auto promote = [self] {
        PlayerProfileScreen* live = self.get();
        if (!live || !live->pmc || !live->pmc->player) return;
        live->pmc->SendPromoteMessage(live->pmc->player->PublicProfileID.value_or(""), live->ShownId());
        live->CloseAfterClanAction();
    };
    const std::optional<Ranks> ranks = ClanRanks();
    InfoPopupUI* popup = InfoPopupUI::instance(engine());
    // Only a leader raising a moderator is asked first, since the next step up is the leader's own
    // rank. Other promotions are sent straight away. The ranks being found also proves that
    // currentProfile is set, which the name lookup needs.
    if (ranks && ranks->viewer == ClanRank::Leader && ranks->target == ClanRank::Moderator && popup) {
        const Platform::Localization& table = Platform::Localization::Of(engine());
        const auto localize = [&table](std::string_view key) { return table.Get(key); };
        const std::string name = currentProfile->GetDisplayName(localize).value_or("");
        popup->ShowInfo(FormatOr(table, "LeaderPromotionWarning", {name}, "LeaderPromotionWarning " + name), Localized("Promote"),
                        false, {}, Localized("No"), promote, Localized("Yes"));
        return;
    }
    promote();
}

void PlayerProfileScreen::OnDemotePress() {
    if (!pmc || !pmc->player) return;
    pmc->SendDemoteMessage(pmc->player->PublicProfileID.value_or(""), ShownId());
    CloseAfterClanAction();
}

void PlayerProfileScreen::OnInvitePress() {
    if (!pmc || !pmc->player) return;
    pmc->SendInviteMessage(pmc->player->PublicProfileID.value_or(""), ShownId());
    // Hidden at once so that the same showing can't send a second invitation. The next Show works
    // the button out afresh.
    SetInviteButton(false);
}

void PlayerProfileScreen::OnDirectMessagePress() {
    MainMenuUI* menu = pmc && pmc->mainMenu ? pmc->mainMenu.get() : nullptr;
    ClanUI* clan = menu ? menu->clanScreen.get() : nullptr;
    if (clan && clan->clanInfo) clan->clanInfo->ShowMessageUI(ShownId());
    Hide();
}

void PlayerProfileScreen::OnAutokickToggleChange(bool on) {
    const std::optional<Ranks> ranks = ClanRanks();
    // The toggle's state counts only when a leader changes it for another member. Ranks being
    // found means pmc is set, so it needs no check of its own below.
    if (!ranks || ranks->viewer != ClanRank::Leader || ranks->self) return;
    pmc->SendAutokickImmunityMessage(ShownId(), on);
}

// ----- the deck copy -----

void PlayerProfileScreen::EnableCopySelection() {
    if (!canCopyDeck) {
        if (MainMenuUI* menu = pmc && pmc->mainMenu ? pmc->mainMenu.get() : nullptr)
            menu->ShowFloatingText(Localized("MissingCardsWarning"), kWhite);
        return;
    }
    SetActive(DeckCopyPopup, true);
    // Reopening the box while it still grows would leave two tweens on one scale, so the older one
    // is stopped before the scale is set back to its start.
    if (copyPopupSequence.IsActive()) copyPopupSequence.Kill();
    if (Platform::RectTransform* box = deckCopyBox.get()) {
        Platform::Tweens& tweens = Platform::Tweens::Of(engine());
        box->transform().SetLocalScale(glm::vec3(openScale));
        Toolkit::Timeline t{tweens};
        copyPopupSequence = t.sequence;
        t.Append(Toolkit::TweenLocalScale(tweens, box->transform(), glm::vec3(1), scaleSeconds).SetEase(Platform::Ease::OutBack), "box scales");
    }
}

void PlayerProfileScreen::DisableCopySelection() { SetActive(DeckCopyPopup, false); }

void PlayerProfileScreen::OnDeckCopyPress(int deckIndex) {
    DisableCopySelection();
    AnimateCardCopy();
    const SDD::PublicDeck* deck = currentProfile && currentProfile->ActiveDeck ? &*currentProfile->ActiveDeck : nullptr;
    // The request takes the spells before the troops. Both are lists of the same type, so swapping
    // them would compile without complaint. The slot index counts from zero, and the message shows
    // it from one.
    std::make_shared<CopyDeckWebRequest>(engine())->Send(deckIndex, deck ? CardIds(deck->SpellCards) : std::vector<int32_t>{},
                                                         deck ? CardIds(deck->TroopCards) : std::vector<int32_t>{});
    if (MainMenuUI* menu = pmc && pmc->mainMenu ? pmc->mainMenu.get() : nullptr)
        menu->ShowFloatingText(FormatOr(Platform::Localization::Of(engine()), "DeckCopied", {deckIndex + 1},
                                        "DeckCopied " + std::to_string(deckIndex + 1)),
                               kWhite);
}

std::vector<ProfileCardUI*> PlayerProfileScreen::Tiles() const {
    std::vector<ProfileCardUI*> tiles;
    tiles.reserve(spellCards.size() + warriorCards.size());
    // Spells come before warriors, which fixes the order of the copy animation. Empty references
    // are dropped, so the tiles after them move up one place.
    for (const auto* list : {&spellCards, &warriorCards})
        for (const auto& tile : *list)
            if (tile) tiles.push_back(tile.get());
    return tiles;
}

void PlayerProfileScreen::AnimateCardCopy() {
    if (copyDeckAnimation.IsActive()) copyDeckAnimation.Kill();
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    // The timeline records into copySteps, so the list is emptied first or it would still hold the
    // steps of the last run.
    copySteps.clear();
    Toolkit::Timeline t{tweens, &copySteps};
    const std::vector<ProfileCardUI*> tiles = Tiles();
    for (size_t i = 0; i < tiles.size(); ++i) {
        Platform::RectTransform* root = tiles[i]->contentRoot.get();
        // A tile without a root is skipped but keeps its index, so the start times of the others
        // don't shift.
        if (!root) continue;
        const float at = CopyStartSeconds(static_cast<int>(i), deckIntroOffset);
        const std::string name = "tile " + std::to_string(i);
        // Each tile rises and grows, then returns and shrinks one move duration later. With the
        // default values tile 0 leaves at 0.15, turns at 0.40 and lands at 0.65. Growing takes 0.2
        // s, less than the 0.25 s move; were tileScaleSeconds the longer, growing and shrinking
        // would overlap on the same scale.
        t.At(at, Toolkit::TweenAnchoredPosition(tweens, *root, {deckStartX, deckStartY}, deckIntroMoveDuration).SetEase(deckIntroMoveEase),
             name + " rises");
        t.At(at, Toolkit::TweenLocalScale(tweens, root->transform(), glm::vec3(tileScale), tileScaleSeconds), name + " grows");
        t.At(at + deckIntroMoveDuration, Toolkit::TweenAnchoredPosition(tweens, *root, {0, 0}, deckIntroMoveDuration).SetEase(deckIntroMoveEase),
             name + " returns");
        t.At(at + deckIntroMoveDuration, Toolkit::TweenLocalScale(tweens, root->transform(), glm::vec3(1), tileScaleSeconds), name + " shrinks");
    }
    copyDeckAnimation = t.sequence;
}

// ----- hiding -----

void PlayerProfileScreen::Hide() {
    // Hiding a popup that isn't displayed does nothing, so a second call is harmless.
    if (!disabler || !disabler->IsDisplayed()) return;
    // The animation must stop before the tiles are reset, or its next step would move them again.
    // A copy cut short would otherwise leave tiles raised or enlarged at the next showing.
    if (copyDeckAnimation.IsActive()) copyDeckAnimation.Kill();
    for (ProfileCardUI* tile : Tiles()) {
        if (tile->group) tile->group->alpha = 1;
        if (Platform::RectTransform* root = tile->contentRoot.get()) {
            root->SetAnchoredPosition({0, 0});
            root->transform().SetLocalScale(glm::vec3(1));
        }
    }
    disabler->Hide();
    // A vertical position of 1 is the top, so the next profile opens unscrolled.
    if (scroll) scroll->SetVerticalNormalizedPosition(1);
    DisableCopySelection();
}

// ----- a card tile -----

void ProfileCardUI::Fill(PlayerModelCoordinator* coordinator, int32_t cId, int32_t level, std::optional<int32_t> playerLevel,
                         bool cardOfTheDay) {
    // Stored before the sprite check, so that OnClick has the right card even when no art can be
    // set.
    cardLevel = level;
    cardId = cId;
    pmc = coordinator;
    SpriteManager* sprites = SpriteManager::instance(engine());
    if (!sprites) return;
    // The two forms of SetCardArt differ in their last argument: a player level when one was
    // given, otherwise the card-of-the-day flag. Exactly one of the two Initialize overloads
    // supplies each.
    if (playerLevel) sprites->SetCardArt(cId, cardImage.get(), border.get(), ulmogDecoration.get(), *playerLevel);
    else sprites->SetCardArt(cId, cardImage.get(), border.get(), ulmogDecoration.get(), cardOfTheDay);
    GameMaster* master = GameMaster::instance(engine());
    const SDD::MetaCardRule* rule = master && master->MetaRuleset ? master->MetaRuleset->GetCardRule(cId) : nullptr;
    if (rule && raritySprite) {
        const auto rarity = static_cast<size_t>(rule->Rarity);
        // A rarity outside the sprite list keeps the current sprite. A negative one becomes a huge
        // size_t and fails this same test.
        if (rarity < sprites->raritySprites.size()) raritySprite->sprite = sprites->raritySprites[rarity];
    }
}

void ProfileCardUI::Initialize(PlayerModelCoordinator* coordinator, int32_t cId, int32_t level, int32_t playerLevel) {
    Fill(coordinator, cId, level, playerLevel, false);
}

void ProfileCardUI::Initialize(PlayerModelCoordinator* coordinator, int32_t cId, int32_t level, int32_t playerLevel,
                               int32_t boostedCard) {
    GameMaster* master = GameMaster::instance(engine());
    const int32_t minimum = master && master->BattleRuleset && master->BattleRuleset->MatchRuleset
                                ? master->BattleRuleset->MatchRuleset->CardOfTheDayMinPlayerDisplayLevel
                                : 0;
    // The mark needs both the matching card and a player of at least the minimum display level:
    // with a minimum of 5, a level 4 player's tile stays plain. Without the rules the minimum is
    // 0.
    showBoosted = cId == boostedCard && playerLevel >= minimum;
    Fill(coordinator, cId, level, std::nullopt, showBoosted);
}

void ProfileCardUI::OnClick() {
    MainMenuUI* menu = pmc && pmc->mainMenu ? pmc->mainMenu.get() : nullptr;
    // A tile whose own coordinator has no menu falls back to the game master's, so it can still
    // open the panel.
    if (!menu) {
        GameMaster* master = GameMaster::instance(engine());
        menu = master && master->pmc ? master->pmc->mainMenu.get() : nullptr;
    }
    if (!menu || !menu->infoPanel) return;
    SDD::PublicCard card;
    card.CardId = cardId;
    card.Level = cardLevel;
    menu->infoPanel->InitializeCardUI(card, false, showBoosted, false);
}

}  // namespace Quarrystone::Drovn::Game
