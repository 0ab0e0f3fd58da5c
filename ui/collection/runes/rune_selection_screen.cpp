/*
 * Shows the season's runes as tiles in one column per rank, together with rune points, rank
 * awards, the season countdown and the animation of a newly unlocked rank. Show opens the screen:
 * RefreshRunes builds the tiles first, then PlayOpenSequence animates them, so that order matters.
 * The field rankUnlockPending ties the rest together: RefreshRunes sets it from
 * CheckRankUnlockSeen, and while it is not negative further refreshes return at once. The pending
 * rank then passes through OnRankInfoPress, the closing of that popup and PlayRankUnlockSequence,
 * whose last callback sets it back to -1. The season rules, the player and the preferences are
 * looked up anew by the methods that need them.
 */
#include "ui/collection/runes/rune_selection_screen.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/prefs/preferences.h"
#include "platform/text/date_format.h"
#include "platform/text/localization.h"
#include "presentation/clan_social.h"
#include "presentation/main_menu.h"
#include "rules/client_time.h"
#include "server/store_requests.h"
#include "ui/collection/runes/rune_progress_entry.h"
#include "ui/collection/runes/rune_support.h"
#include "ui/toolkit/info_popup.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_system.h"
#include "ui/toolkit/member_tween.h"
#include "ui/toolkit/popup_handler.h"
#include "ui/toolkit/screen_parts.h"
#include "ui/toolkit/sprite_manager.h"
#include "ui/toolkit/ui_string_utils.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;
using Platform::Ease;

namespace {

// The screen's fixed values.
constexpr struct {
    // SeasonEndWarning multiplies this by the ticks of a day and uses the product twice: as the
    // time left below which it warns, and as the least time between two warnings.
    int64_t warningDays = 4;                    // the season end warning's window and spacing
    Platform::Color dimShown{0, 0, 0, 0.5f}, clear{0, 0, 0, 0}, black{0, 0, 0, 1};
    Platform::Color met{1, 1, 1, 1}, unmet{1, 0, 0, 1}, white{1, 1, 1, 1};
    float rankInfoClosedScale = 0.75f;
    int checkPunchVibrato = 5;
    float checkPunchElasticity = 0.25f;
    glm::vec3 lockShakeStrength{15, 15, 0};
    int lockShakeVibrato = 10;
    float lockShakeExtra = 0.5f, lockStartScale = 0.5f;
    int unlockPunchVibrato = 5;
    float unlockPunchElasticity = 0.25f;
    int runePunchVibrato = 10;
    float runePunchElasticity = 1;
    float unlockEffectSeconds = 0.8f;
    float awardPopupStartScale = 0.85f, awardPopupSeconds = 0.3f;
    Platform::Color fallbackRank{0.6f, 0.6f, 0.7f, 1};
} kRunes;

// Show reads this key into the coordinator's selectedRuneId, with 0 when nothing is stored.
constexpr const char* kRuneIdKey = "RuneId";
constexpr const char* kLastWarningKey = "LastSeasonWarning";
constexpr const char* kHelpSeenKey = "RuneHelpSeen";

// An unset label is skipped, so callers may pass labels that a layout leaves out. The same holds
// for the overload below.
void RunesWrite(const Platform::Ref<Platform::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}
void RunesWrite(const Platform::Ref<Platform::RichText>& text, const std::string& value) {
    if (text) text->SetText(value);
}

// The result may be null, and the callers test it before reading or writing a key.
Platform::Preferences* RunesPrefs(Platform::Engine& engine) { return GameMaster::Services(engine).prefs; }

// The column a rune's rank puts its tile in: every rank but the clan, two and three in rank one's.
size_t RunesColumn(SDD::RuneRank rank) {
    // A rank from 0 up to Ranks - 1 is its own column index. A negative or larger one falls back
    // to column 1, so the result can index the per-rank arrays without a further check.
    const auto r = static_cast<int32_t>(rank);
    return r >= 0 && r < static_cast<int32_t>(RuneSelectionScreen::Ranks) ? static_cast<size_t>(r) : 1;
}

// The order in which the open sequence fades the columns in: rank one first, the clan last.
int32_t RunesFadeOrder(size_t column) { return column == 0 ? 4 : static_cast<int32_t>(column); }

// Progress text for the requirement rows: 35 done of 100 gives "35/100". Both numbers are 64-bit,
// so 32-bit counts and totals fit alike.
std::string RunesOf(int64_t done, int64_t of) { return RuneSupport::Format("{0}/{1}", std::to_string(done), std::to_string(of)); }

}  // namespace

// ----- the screen -----

void RuneSelectionScreen::OnStart() {
    // The canvas of the topmost object above the screen.
    for (Platform::Transform* t = &object().transform(); t; t = t->parent())
        if (auto* canvas = t->object().Find<Platform::Canvas>()) canv = Platform::Ref<Platform::Canvas>(*canvas);
    // Kept as the resting position, because the open sequence and the unlock shake both move
    // contentRoot. Show and PlayOpenSequence go back to this value.
    if (contentRoot) rootAnchoredPosition = contentRoot->anchoredPosition();
    // Negative means that no rank is waiting for its unlock animation; 0 is already taken by the
    // clan rank.
    rankUnlockPending = -1;
}

// The argument pending says that a battle waits behind this screen. It decides which buttons
// appear and whether HideWithCallback runs the callback, which stays stored until the next Show
// replaces it.
void RuneSelectionScreen::Show(bool pending, std::function<void()> callback) {
    Platform::Engine& eng = engine();
    closeCallback = std::move(callback);
    battlePending = pending;
    if (popupHandler) popupHandler->Show();
    // HideWithCallback switches the button off to stop a second press, so each opening has to
    // switch it on again.
    if (battleButtonComponent) battleButtonComponent->interactable = true;

    PlayerModelCoordinator* pmc = RuneSupport::Coordinator(eng);
    Platform::Preferences* prefs = RunesPrefs(eng);
    // Set before the tiles are built below, so that the selection is already in place when they
    // are first drawn.
    if (pmc) pmc->selectedRuneId = prefs ? prefs->GetInt(kRuneIdKey, 0) : 0;

    // Must be set before RefreshRunes. It keeps the refresh from opening the rank info at once
    // when it finds a newly unlocked rank; PlayOpenSequence opens it after its animations instead.
    openSequencePending = true;
    RefreshRunes(true);

    for (auto& popup : rankAwardPopup) Toolkit::Show(popup, false);
    Toolkit::Show(returnButton, battlePending);

    const SDD::SeasonRule* season = RuneSupport::Season(eng);
    const int32_t seasonId = season ? season->SeasonId : 0;
    RunesWrite(seasonTitleLabel, RuneSupport::Format(RuneSupport::Localized(eng, "SeasonRunesTitle"), std::to_string(seasonId)));

    // The countdown to the season's end: the next season's name when the end is not after the
    // previous one's day, the time left, or "Delayed" once it has passed.
    const DateTime now = RuneSupport::Now(eng);
    // Without a season this is 0, which counts as time left rather than as delayed in the choice
    // below.
    const int64_t ticksLeft = season ? season->ActiveSeasonEndDate.Ticks() - now.Ticks() : 0;
    const Platform::Localization& texts = Platform::Localization::Of(eng);
    std::string shown;
    // Dividing ticks by the ticks of a day drops the time of day, so only whole days are compared.
    // If both ends fall on day 100, one at 02:00 and the other at 10:00, the test holds and season
    // 7 shows the name of season 8.
    if (season && season->ActiveSeasonEndDate.Ticks() / DateTime::TicksPerDay <=
                      season->PreviousSeasonEndDate.Ticks() / DateTime::TicksPerDay) {
        shown = RuneSupport::Format(RuneSupport::Localized(eng, "Season"), std::to_string(seasonId + 1));
    } else if (ticksLeft >= 0) {
        shown = UIStringUtils::TimeStringForSeconds(texts, Platform::UtcTicks(ticksLeft), false, true);
    } else {
        shown = RuneSupport::Localized(eng, "Delayed");
    }
    RunesWrite(seasonCountdownLabel, RuneSupport::Format(RuneSupport::Localized(eng, "SeasonRuneCountdown"),
                                                         RuneSupport::Format("<color=#BEC382FF>{0}</color>", shown)));
    // The warning gets the same ticksLeft as the countdown, which may be negative; without a
    // season there is nothing to warn about.
    if (season) SeasonEndWarning(ticksLeft);

    // A close that faded to black leaves the fader active and opaque, and it would cover the
    // reopened screen.
    if (faderImage) {
        faderImage->SetColor(kRunes.clear);
        faderImage->object().SetActive(false);
    }
    // Undoes an offset or scale left by an animation that was stopped halfway, before the open
    // sequence sets its own starting values.
    if (contentRoot) {
        contentRoot->transform().SetLocalScale(glm::vec3(1));
        contentRoot->SetAnchoredPosition(rootAnchoredPosition);
    }
    // Has to follow RefreshRunes, since it finds the tiles to animate through runeEntryUIs and
    // reads rankUnlockPending.
    PlayOpenSequence();

    // The key is written before the help opens, so it opens by itself just once for these
    // preferences. Without preferences it does not open by itself at all, because there would be
    // no way to remember it.
    if (prefs && !prefs->Has(kHelpSeenKey)) {
        prefs->SetInt(kHelpSeenKey, 1);
        OnHelpPress();
    }
}

void RuneSelectionScreen::SeasonEndWarning(int64_t ticksLeft) {
    Platform::Engine& eng = engine();
    Platform::Preferences* prefs = RunesPrefs(eng);
    // Without preferences the last warning could not be remembered and the popup would come back
    // at each opening, so there is no warning.
    if (!prefs) return;
    const Platform::UtcTime now = ToUtcTime(RuneSupport::Now(eng));
    const std::optional<Platform::UtcTime> stored =
        prefs->Has(kLastWarningKey) ? Platform::ParseUniversalSortable(prefs->GetString(kLastWarningKey)) : std::nullopt;
    // A missing or unreadable date becomes the earliest date, which makes the last warning count
    // as long past.
    const Platform::UtcTime last = stored.value_or(Platform::MinDate());
    // Both sides of the next test are in ticks. With 3 days left and a warning 5 days old the
    // popup appears; with 3 days left and a warning 2 days old it does not.
    const int64_t window = kRunes.warningDays * DateTime::TicksPerDay;
    // Both strict: exactly four days left warns not, and neither does a warning exactly four days old.
    if (!(ticksLeft < window && (now - last).count() > window)) return;
    // Written in the universal sortable form that ParseUniversalSortable reads back above. It is
    // stored even if there turns out to be no popup to show the text.
    prefs->SetString(kLastWarningKey, Platform::FormatDate(now, "u"));
    const std::string left = ticksLeft >= 0 ? UIStringUtils::TimeStringForSeconds(Platform::Localization::Of(eng),
                                                                                    Platform::UtcTicks(ticksLeft), false, true)
                                            : RuneSupport::Localized(eng, "Delayed");
    if (InfoPopupUI* info = InfoPopupUI::instance(eng))
        info->ShowInfo(RuneSupport::Format(RuneSupport::Localized(eng, "OpsWarning"), left), RuneSupport::Localized(eng, "SeasonReset"));
}

// With destroyOldEntries the tiles are built anew from the season's list; without it the existing
// tiles are only drawn again with the player's present state. Labels, awards and rank images are
// redrawn in both cases.
void RuneSelectionScreen::RefreshRunes(bool destroyOldEntries) {
    // A refresh in the middle of an unlock would colour the rank before its animation.
    // CheckRankUnlockSeen has also marked the rank as seen by then, so asking again would return
    // -1 and the animation would be lost.
    if (rankUnlockPending >= 0) return;
    Platform::Engine& eng = engine();
    const SDD::Player* player = RuneSupport::PlayerOf(eng);
    const SDD::MetaRuleset* meta = RuneSupport::MetaRules(eng);
    if (!player || !meta) return;
    // Gives the reference below something lasting to bind to when the season has no rune list, so
    // the loops simply run zero times.
    static const std::vector<SDD::SeasonRuneInfo> kNone;
    const std::vector<SDD::SeasonRuneInfo>& runes = meta->SeasonRule && meta->SeasonRule->RuneInfo ? *meta->SeasonRule->RuneInfo : kNone;
    const auto rankUnlocked = [&](int32_t rank) { return player->IsRuneRankUnlocked(*meta, static_cast<SDD::RuneRank>(rank)); };

    if (destroyOldEntries) {
        for (auto& container : runeContainers) {
            if (!container) continue;
            Platform::Transform& t = container->transform();
            // Counting down keeps the remaining indexes right even if a destroyed child leaves the
            // list at once. The test comes before the decrement takes effect, so the unsigned
            // index ends after child 0 and an empty container is skipped.
            for (size_t i = t.ChildCount(); i-- > 0;) eng.Destroy(t.Child(i).object());
        }
        // The map refers to the tiles just destroyed. It must be empty before the loop, or the
        // check for known ids would take the old runes as present and build no tiles for them.
        runeEntryUIs.clear();
        for (const SDD::SeasonRuneInfo& entry : runes) {
            const Platform::Ref<Platform::RectTransform>& container = runeContainers[RunesColumn(entry.Rank)];
            // If an id is listed twice, the first entry gets the tile and later ones are passed
            // over.
            if (!container || !progressPrefab || runeEntryUIs.count(entry.RuneId)) continue;
            Platform::GameObject& tile = eng.Instantiate(progressPrefab, &container->transform());
            tile.SetName("Rune" + std::to_string(entry.RuneId));
            // A tile is registered only if it carries a RuneProgressEntry. One without it stays in
            // the column but is neither initialized nor animated from here.
            if (auto* entryUI = tile.Find<RuneProgressEntry>()) runeEntryUIs[entry.RuneId] = Platform::Ref<RuneProgressEntry>(*entryUI);
        }
    }

    // A rune the season lists but that has no tile (the list changed while the screen is open)
    // waits for the next opening.
    const auto tileOf = [&](int32_t runeId) -> RuneProgressEntry* {
        // Null covers two cases: the id is not in the map, or the stored reference no longer leads
        // to a tile. Callers need a single check.
        auto found = runeEntryUIs.find(runeId);
        return found == runeEntryUIs.end() ? nullptr : found->second.get();
    };
    // Runs after a rebuild as well as without one, since creating a tile above does not fill it
    // with the rune's data.
    for (const SDD::SeasonRuneInfo& entry : runes)
        if (RuneProgressEntry* tile = tileOf(entry.RuneId)) tile->Initialize(entry, *player, this, rankUnlocked(static_cast<int32_t>(entry.Rank)), true);

    // Rune points: the spendable total; the breakdown stays hidden.
    const int32_t seasonPoints = player->Season ? player->Season->RunePoints : 0;
    const int32_t permanent = player->PlayerProgress ? player->PlayerProgress->PermanentRunePoints : 0;
    // One summand is widened to 64 bits first, so two large point totals cannot overflow the
    // addition.
    RunesWrite(runePointsLabel, RuneSupport::Count(int64_t{seasonPoints} + permanent));
    Toolkit::Show(purchasedOpsLabel, false);
    RunesWrite(purchasedOpsLabel,
               RuneSupport::Format(RuneSupport::Localized(eng, "EarnedOpPoints"), std::to_string(seasonPoints)) +
                   RuneSupport::Format("<color=#6EDCF4FF>{0}</color>",
                                       " + " + RuneSupport::Format(RuneSupport::Localized(eng, "PurchasedOpPoints"), std::to_string(permanent))));

    Toolkit::Show(battleButtonIcon, true);
    // The two buttons exclude each other: with a battle waiting the battle button shows, otherwise
    // the close button does.
    Toolkit::Show(battleButton, battlePending);
    Toolkit::Show(closeButton, !battlePending);
    // Hides the popup before it is decided further down whether to open it again for a new rank.
    CloseRankInfo();

    // Index 0 is the clan, which gets its own name after the loop instead of a number.
    for (size_t r = 1; r < Ranks; ++r)
        RunesWrite(rankLabels[r], RuneSupport::Format(RuneSupport::Localized(eng, "RuneRankLabel"), std::to_string(r)));
    RunesWrite(rankLabels[0], RuneSupport::Localized(eng, "ClanRunes"));
    // Copies the text of rank three's label, so it must come after the loop has written that label
    // in the current language.
    if (clanRuneSpacerLabel && rankLabels[3]) clanRuneSpacerLabel->SetText(rankLabels[3]->text());

    for (size_t r = 0; r < Ranks; ++r) {
        const bool unlocked = rankUnlocked(static_cast<int32_t>(r));
        // The button that explains the requirements is offered just for locked ranks.
        Toolkit::Show(runeInfoButtons[r], !unlocked);
        SetRankImagesGrey(r, !unlocked);
        FillAwardSlot(r, *meta, *player);
    }

    // This call also writes the seen marks to the preferences, so it is not a mere query. A second
    // call right after it would find nothing new, which is why the result is kept in the field.
    rankUnlockPending = CheckRankUnlockSeen();
    if (rankUnlockPending >= 0) {
        // The newly unlocked rank stays drawn locked until its unlock animation frees it.
        SetRankImagesGrey(static_cast<size_t>(rankUnlockPending), true);
        for (const SDD::SeasonRuneInfo& entry : runes)
            if (static_cast<int32_t>(entry.Rank) == rankUnlockPending)
                if (RuneProgressEntry* tile = tileOf(entry.RuneId)) tile->Initialize(entry, *player, this, false, true);
    }

    // The popup holds data of one rune, so an upgrade or a changed season has to be passed on to
    // it here.
    if (runeInfoPopup && runeInfoPopup->object().ActiveSelf()) {
        // The popup's rune drawn again; a rune the season no longer lists closes it.
        const auto shown = std::find_if(runes.begin(), runes.end(), [&](const SDD::SeasonRuneInfo& e) { return e.RuneId == runeInfoPopup->runeId; });
        if (shown != runes.end()) runeInfoPopup->Initialize(*shown, this);
        else runeInfoPopup->Hide();
    }

    // Otherwise the rank info opens at the end of the open sequence, or when the rune info popup closes.
    const bool popupBusy = runeInfoPopup && (runeInfoPopup->pendingUpgradeAnimation || runeInfoPopup->upgradePlaying ||
                                             runeInfoPopup->object().ActiveSelf());
    if (rankUnlockPending >= 0 && !openSequencePending && !popupBusy) OnRankInfoPress(rankUnlockPending);
}

// Greying falls back to the constant material name when there is no sprite manager, so locked
// ranks look locked even then. Unset images in the list are skipped.
void RuneSelectionScreen::SetRankImagesGrey(size_t rank, bool grey) {
    const SpriteManager* sprites = SpriteManager::instance(engine());
    const std::string material = grey ? (sprites ? sprites->grayscaleMat : std::string(SpriteManager::GrayscaleMaterial)) : std::string();
    for (auto& image : RankImages(rank))
        if (image) image->material = material;
}

// Returns the list itself, not a copy, so SetRankImagesGrey changes the real images. Rank 1 and
// unexpected values share the default case, which matches the fallback of RunesColumn.
std::vector<Platform::Ref<Platform::Image>>& RuneSelectionScreen::RankImages(size_t rank) {
    switch (rank) {
        case 0: return clanRankImages;
        case 2: return rankTwoImages;
        case 3: return rankThreeImages;
        default: return rankOneImages;
    }
}

// Fills one rank's award display from the first part of that rank's award; further parts are not
// shown. The slot is hidden if there is no such part or its type is not handled.
void RuneSelectionScreen::FillAwardSlot(size_t r, const SDD::MetaRuleset& meta, const SDD::Player& player) {
    Platform::Engine& eng = engine();
    const SDD::SeasonRule* season = meta.SeasonRule ? &*meta.SeasonRule : nullptr;
    const SDD::AwardPart* part = nullptr;
    // The awards are indexed by rank. With two awards in the list, ranks 0 and 1 get a slot and
    // rank 2 fails the size test, so the list is never read past its end.
    if (season && season->RuneRankCompleteAwards && season->RuneRankCompleteAwards->size() > r) {
        const SDD::Award& award = (*season->RuneRankCompleteAwards)[r];
        if (award.Parts && !award.Parts->empty()) part = &award.Parts->front();
    }
    if (!part) {
        Toolkit::Show(rankAwardContainer[r], false);
        return;
    }
    const auto rank = static_cast<SDD::RuneRank>(r);
    const bool available = player.IsRuneRankAwardAvailable(meta, rank);

    Toolkit::Show(rankAwardContainer[r], true);
    Platform::Transform* pictureFrame = nullptr;
    // The picture's frame is the grandparent of the image, while the chest's frame is the direct
    // parent of the chest. The picture frame is turned on and the chest frame off here; the chest
    // case swaps them.
    if (rankAwardImage[r])
        if (Platform::Transform* p = rankAwardImage[r]->transform().parent()) pictureFrame = p->parent();
    if (pictureFrame) pictureFrame->object().SetActive(true);
    Platform::Transform* chestFrame = chestAwards[r] ? chestAwards[r]->transform().parent() : nullptr;
    if (chestFrame) chestFrame->object().SetActive(false);
    // The card case tints this icon by rarity. Without the reset a slot that later shows gold or a
    // chest would keep the tint.
    if (rankAwardIcon[r]) rankAwardIcon[r]->SetColor(kRunes.white);

    SpriteManager* sprites = SpriteManager::instance(eng);
    const auto setImage = [&](const Platform::Ref<Platform::Image>& image, const std::string& sprite) {
        if (image) image->sprite = sprite;
    };
    // Takes a pointer to a member, so the sprite name is read only once the manager is known to
    // exist.
    const auto spriteOr = [&](const std::string SpriteManager::*member) { return sprites ? sprites->*member : std::string(); };
    switch (part->Type) {
        case SDD::AwardType::Gold:
        case SDD::AwardType::Gems:
        case SDD::AwardType::Dust: {
            // The three currencies differ only in sprites and name. Each choice tests gold, then
            // gems, and what remains is dust.
            const bool gold = part->Type == SDD::AwardType::Gold, gems = part->Type == SDD::AwardType::Gems;
            RunesWrite(rankRewardAmount[r], RuneSupport::Count(part->AwardCount));
            setImage(rankAwardImage[r], spriteOr(gold ? &SpriteManager::goldCardSprite : gems ? &SpriteManager::gemCardSprite : &SpriteManager::dustCardSprite));
            setImage(rankAwardIcon[r], spriteOr(gold ? &SpriteManager::goldIcon : gems ? &SpriteManager::gemIcon : &SpriteManager::dustIcon));
            RunesWrite(rankRewardNameLabel[r], RuneSupport::Localized(eng, gold ? "Gold" : gems ? "Gems" : "Dust"));
            break;
        }
        case SDD::AwardType::Card: {
            // A card the player does not have yet shows one copy less than the award holds: for an
            // award of 10 the label reads 9, and for an owned card it reads 10.
            const int32_t count = player.GetCardById(part->AwardId) ? part->AwardCount : part->AwardCount - 1;
            RunesWrite(rankRewardAmount[r], RuneSupport::Count(count));
            const SDD::MetaCardRule* card = meta.GetCardRule(part->AwardId);
            // Without a card rule the award counts as not universal and takes its picture from the
            // card's id.
            const bool universal = card && card->CardType == SDD::CardType::Universal;
            if (sprites) {
                if (universal) {
                    const SDD::Rarity rarity = card->Rarity;
                    setImage(rankAwardImage[r], rarity == SDD::Rarity::Common     ? sprites->universalCommon
                                                : rarity == SDD::Rarity::Uncommon ? sprites->universalUncommon
                                                : rarity == SDD::Rarity::Rare     ? sprites->universalRare
                                                : rarity == SDD::Rarity::Heroic   ? sprites->universalHeroic
                                                                                  : sprites->universalUlmog);
                } else {
                    setImage(rankAwardImage[r], sprites->SpriteAt(sprites->cardSprites, part->AwardId, "cardSprites"));
                }
                setImage(rankAwardIcon[r], sprites->cardIcon);
                // An unknown card counts as rarity 0. The bounds check that follows leaves the
                // icon white when the colour list has no entry for the rarity.
                const int64_t rarity = card ? static_cast<int64_t>(card->Rarity) : 0;
                if (rankAwardIcon[r] && rarity >= 0 && static_cast<size_t>(rarity) < sprites->cardRarityColor.size())
                    rankAwardIcon[r]->SetColor(sprites->cardRarityColor[static_cast<size_t>(rarity)]);
            }
            // The text key is built from the id: card 12 uses "12_Name", and a universal card with
            // the same id would use "12_NameRarity".
            RunesWrite(rankRewardNameLabel[r], RuneSupport::Localized(eng, std::to_string(part->AwardId) + (universal ? "_NameRarity" : "_Name")));
            break;
        }
        case SDD::AwardType::Chest: {
            RunesWrite(rankRewardAmount[r], "");
            // A chest is drawn by its own object and not as a sprite, so the two frames trade
            // places, and no amount is shown.
            if (pictureFrame) pictureFrame->object().SetActive(false);
            if (chestFrame) chestFrame->object().SetActive(true);
            // The replacement may hand back a different object. Its reference has to be stored,
            // because the next refresh passes this field in again as the chest to replace.
            if (chestAwards[r] && sprites)
                if (ChestUI* fresh = sprites->ReplaceChestUI(part->AwardId, 0, *chestAwards[r])) chestAwards[r] = Platform::Ref<ChestUI>(*fresh);
            setImage(rankAwardIcon[r], spriteOr(&SpriteManager::chestIcon));
            const SDD::ChestContentsRarityRule* chest = meta.GetChestById(part->AwardId);
            RunesWrite(rankRewardNameLabel[r], RuneSupport::Localized(eng, (chest && chest->ChestName ? *chest->ChestName : std::string()) + "_Name"));
            break;
        }
        default:
            // Takes back the container shown above. Returning here also skips the collect button,
            // glow and label, which would belong to an award that is not displayed.
            Toolkit::Show(rankAwardContainer[r], false);
            return;
    }

    Toolkit::Show(collectButton[r], available);
    Toolkit::Show(rankAwardGlowImage[r], available);
    // A running pulse is left alone, so repeated refreshes do not start it over. When the award is
    // not available the scaler is reset, whether it was playing or not.
    if (UIScaler* scaler = rankAwardScalers[r].get()) {
        if (available && !scaler->playing()) scaler->Play();
        else if (!available) scaler->Reset();
    }
    // The conditional yields a temporary optional, and binding it to a const reference keeps it
    // alive to the end of the method. It is empty without season data, and then the label stays
    // hidden.
    const auto& collected = player.Season ? player.Season->RankCompleteAwardCollected : std::nullopt;
    Toolkit::Show(collectedLabel[r], collected && std::find(collected->begin(), collected->end(), rank) != collected->end());
}

// Lighter than RefreshRunes: the tiles only update their selection mark, and nothing is rebuilt or
// read from the rules.
void RuneSelectionScreen::RefreshSelectedRune() {
    for (auto& [id, tile] : runeEntryUIs)
        if (tile) tile->RefreshSelection();
}

void RuneSelectionScreen::PlayOpenSequence() {
    Platform::Engine& eng = engine();
    Platform::Tweens& tweens = Platform::Tweens::Of(eng);
    // A sequence from an earlier opening would go on driving the same alphas and positions, so it
    // is stopped and its recorded steps are dropped before new ones are added.
    openSequence.Kill();
    openSteps.clear();
    Toolkit::Timeline t{tweens, &openSteps};
    openSequence = t.sequence;
    // From here on RefreshRunes may open the rank info itself, since the opening no longer speaks
    // for it.
    openSequencePending = false;
    if (mainCanvasGroup) mainCanvasGroup->SetAlpha(0);
    if (contentRoot) {
        // Moves the content to its starting pose at once; the tweens below bring it back to
        // rootAnchoredPosition and full scale.
        contentRoot->SetAnchoredPosition(rootAnchoredPosition + glm::vec2(0, showMoveOffset));
        contentRoot->transform().SetLocalScale({1, showScaleOffset, 1});
    }
    if (mainCanvasGroup) t.Append(Toolkit::TweenMember(mainCanvasGroup, &Platform::CanvasGroup::alpha, 1.0f, showFadeDuration), "screen fades in");
    if (contentRoot) {
        // Joined to the fade, so moving, scaling and fading run together over showFadeDuration.
        t.Join(Toolkit::TweenAnchoredPosition(tweens, *contentRoot, rootAnchoredPosition, showFadeDuration).SetEase(Ease::InQuad), "content moves in");
        t.Join(Toolkit::TweenLocalScale(tweens, contentRoot->transform(), glm::vec3(1), showFadeDuration).SetEase(Ease::InQuad), "content scales in");
    }

    // Each column fades in from top to bottom, rank one first and the clan last.
    std::array<int32_t, Ranks> counted{};
    const SDD::SeasonRule* season = RuneSupport::Season(eng);
    if (season && season->RuneInfo)
        for (const SDD::SeasonRuneInfo& entry : *season->RuneInfo) {
            auto found = runeEntryUIs.find(entry.RuneId);
            RuneProgressEntry* tile = found == runeEntryUIs.end() ? nullptr : found->second.get();
            // A listed rune without a tile is skipped before the counter goes up, so it leaves no
            // gap in its column's timing.
            if (!tile) continue;
            const size_t column = RunesColumn(entry.Rank);
            const int32_t n = ++counted[column];
            // The count starts at 1 in each column. The second tile of rank one starts at
            // runeFadeDelay * 1 + runeFadeOffset * 2, and the first clan tile at runeFadeDelay * 4
            // + runeFadeOffset * 1.
            const float at = runeFadeDelay * static_cast<float>(RunesFadeOrder(column)) + runeFadeOffset * static_cast<float>(n);
            const std::string name = "Rune" + std::to_string(entry.RuneId);
            if (tile->mainCanvasGroup) {
                // Hidden right away, not when its own tween starts; otherwise the tile would be
                // visible until its turn and then vanish and fade in.
                tile->mainCanvasGroup->SetAlpha(0);
                t.At(at, Toolkit::TweenMember(tile->mainCanvasGroup, &Platform::CanvasGroup::alpha, 1.0f, runeFadeDuration), name + " fades in");
            }
            if (tile->contentParent)
                t.At(at, Toolkit::PunchLocalScale(tweens, tile->contentParent->transform(), glm::vec3(runePunchScale), runePunchDuration,
                                                   kRunes.runePunchVibrato, kRunes.runePunchElasticity),
                     name + " punches");
        }
    // Clears lock icons that an interrupted unlock animation may have left on.
    for (auto& icon : rankUnlockIcons) Toolkit::Show(icon, false);
    if (rankUnlockPending >= 0)
        t.Callback([self = Platform::Ref<RuneSelectionScreen>(*this)] {
            // The pending rank is tested again because the callback runs later, and the unlock may
            // have been finished by then.
            if (self && self->rankUnlockPending >= 0) self->OnRankInfoPress(self->rankUnlockPending);
        }, "rank info opens");
}

// With fadeToBlack the fader darkens first and the content fades out after it, two spans of
// hideFadeDuration. With 0.25 seconds Hide comes after 0.5 seconds; without black it comes after
// 0.25.
void RuneSelectionScreen::PlayCloseSequence(bool fadeToBlack) {
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    closeSequence.Kill();
    Toolkit::Timeline t{tweens};
    closeSequence = t.sequence;
    if (faderImage) {
        // Activated and cleared in both modes, so a fade to black starts from transparent.
        faderImage->object().SetActive(true);
        faderImage->SetColor(kRunes.clear);
        if (fadeToBlack) t.Append(Toolkit::TweenColor(tweens, *faderImage, kRunes.black, hideFadeDuration), "fades to black");
    } else if (fadeToBlack) {
        // Stands in for the missing fader, so the later steps keep their timing.
        t.Pause(hideFadeDuration);
    }
    if (mainCanvasGroup) t.Append(Toolkit::TweenMember(mainCanvasGroup, &Platform::CanvasGroup::alpha, 0.0f, hideFadeDuration), "fades out");
    else t.Pause(hideFadeDuration);
    t.Callback([self = Platform::Ref<RuneSelectionScreen>(*this)] {
        if (self) self->Hide();
    }, "hides");
}

// Closes the popups at once and drops the two flags for a waiting trainer or friendly battle, so
// neither carries over to a later opening. The animated ways out end up here through the last
// callback of PlayCloseSequence.
void RuneSelectionScreen::Hide() {
    Platform::Engine& eng = engine();
    if (popupHandler) popupHandler->Hide();
    if (runeInfoPopup) runeInfoPopup->Hide();
    DeckBuildingUI::shared(eng).PlayTrainerPending = false;
    ClanHubUI::shared(eng).FriendlyBattlePending = false;
}

void RuneSelectionScreen::HideWithFadeOut() { PlayCloseSequence(false); }

void RuneSelectionScreen::HideWithCallback() {
    // The screen remains visible while it fades, and a second press in that time would run the
    // callback again.
    if (battleButtonComponent) battleButtonComponent->interactable = false;
    PlayCloseSequence(true);
    // The battle starts at once, while the screen fades; the callback stays stored.
    if (battlePending && closeCallback) {
        // The call goes through a local copy, so the function stays alive while it runs even if it
        // leads to Show, which overwrites closeCallback.
        std::function<void()> run = closeCallback;
        run();
    }
}

void RuneSelectionScreen::HideWithLoadingExit() {
    Platform::Engine& eng = engine();
    PlayCloseSequence(true);
    // The close animation runs in either case; what follows concerns only a waiting battle whose
    // loading screen is open.
    if (!battlePending) return;
    LoadingUI* loading = LoadingUI::instance(eng);
    if (!loading || !loading->canvas || !loading->canvas->IsActiveAndEnabled()) return;
    loading->CloseUI();
    PlayerModelCoordinator* pmc = RuneSupport::Coordinator(eng);
    MainMenuUI* menu = pmc ? pmc->mainMenu.get() : nullptr;
    // With the loading screen closed the player is back at the menu, so the battle button's icon
    // is turned on again there.
    if (menu && menu->battleScreen && menu->battleScreen->battleButtonIcon) menu->battleScreen->battleButtonIcon->SetActive(true);
}

void RuneSelectionScreen::OnHelpPress() {
    if (helpDisabler) helpDisabler->Show();
}

void RuneSelectionScreen::OnCloseHelpPress() {
    if (helpDisabler) helpDisabler->Hide();
}

// Hides the popup without animation. The animated way is OnCloseRankInfoPress, which calls this at
// its end.
void RuneSelectionScreen::CloseRankInfo() { Toolkit::Show(rankInfoPopup, false); }

// ----- rank unlocks -----

int32_t RuneSelectionScreen::CheckRankUnlockSeen() {
    Platform::Engine& eng = engine();
    const SDD::Player* player = RuneSupport::PlayerOf(eng);
    const SDD::MetaRuleset* meta = RuneSupport::MetaRules(eng);
    Platform::Preferences* prefs = RunesPrefs(eng);
    // Without preferences no rank is reported as new, since a seen mark could not be kept and the
    // animation would repeat.
    if (!player || !meta || !prefs) return -1;
    // The season's id is the value of the seen marks, so a rank can be announced once per season.
    const int32_t season = player->Season ? player->Season->SeasonId : 0;
    const auto* unlocks = meta->SeasonRule && meta->SeasonRule->RuneRankUnlocks ? &*meta->SeasonRule->RuneRankUnlocks : nullptr;
    int32_t result = -1;
    for (int32_t i = 0; i < static_cast<int32_t>(Ranks); ++i) {
        const auto rank = static_cast<SDD::RuneRank>(i);
        if (!player->IsRuneRankUnlocked(*meta, rank)) continue;
        const bool listed = unlocks && std::any_of(unlocks->begin(), unlocks->end(), [rank](const auto& u) { return u.Rank == rank; });
        // An unlocked rank that has no requirement in the rules is not news to the player and is
        // passed over. The clan rank is the exception, because joining a clan is not required to
        // be in that list.
        if (!listed && rank != SDD::RuneRank::Clan) continue;
        const std::string key = "Unlock" + std::to_string(i) + "Seen";
        // If "Unlock2Seen" holds 6 and the season is 7, rank 2 is new and the mark becomes 7. The
        // next call compares 7 with 7 and reports nothing.
        if (!prefs->Has(key) || prefs->GetInt(key, 0) < season) {
            prefs->SetInt(key, season);
            // The loop goes on, so a later rank replaces an earlier one. If ranks 1 and 2 are both
            // new, both are marked and 2 is returned.
            result = i;
        }
    }
    return result;
}

void RuneSelectionScreen::SetBox(RuneUnlockType row, bool met) {
    // The enum value is the index into both the row and the box array, so its order must match the
    // order of the elements in the layout.
    const auto i = static_cast<size_t>(row);
    Toolkit::Show(runeUnlockRequirement[i], true);
    if (Platform::Image* box = runeRequirementBox[i].get()) {
        box->sprite = met ? checkSprite : xSprite;
        box->SetColor(met ? kRunes.met : kRunes.unmet);
    }
}

// Picks the row by the rule's method text, fills in its label and marks it through SetBox, which
// also makes the row visible. For an unknown method it returns false and touches no row.
bool RuneSelectionScreen::RequirementRow(const SDD::RuneRankUnlockRequirement& req, int32_t shownRank, const SDD::MetaRuleset& meta,
                                         const SDD::Player& player) {
    Platform::Engine& eng = engine();
    const std::string method = req.Method.value_or(std::string());
    const int32_t value = req.Value;
    const SDD::SeasonStats* stats = player.Season ? &*player.Season : nullptr;
    static const std::vector<SDD::SeasonRuneInfo> kNoRunes;
    const auto& runes = meta.SeasonRule && meta.SeasonRule->RuneInfo ? *meta.SeasonRule->RuneInfo : kNoRunes;
    if (method == "Tier") {
        const int32_t highest = player.PlayerProgress ? player.PlayerProgress->HighestTier : 0;
        // A tier outside the icon list shows no icon (not an entry before the first).
        const SpriteManager* sprites = SpriteManager::instance(eng);
        // Tiers count from 1 and the icon list from 0: tier 1 uses entry 0, and the last valid
        // tier equals the list's size.
        const bool icon = sprites && value >= 1 && static_cast<size_t>(value) <= sprites->tierIcons.size();
        if (runeRequirementTier) {
            runeRequirementTier->sprite = icon ? sprites->tierIcons[static_cast<size_t>(value - 1)] : std::string();
            runeRequirementTier->object().SetActive(icon);
        }
        // Tiers 1 to 8 are shown by number. From 9 on the name comes from a prestige text, counted
        // from 0: tier 9 reads "PrestigeTier_0" and tier 11 reads "PrestigeTier_2".
        RunesWrite(runeRequirementTierLabel, value > 8 ? RuneSupport::Localized(eng, "PrestigeTier_" + std::to_string(value - 9))
                                                       : RuneSupport::Format(RuneSupport::Localized(eng, "TierNumber"), std::to_string(value)));
        // HighestTier counts from 0, so a stored 4 meets a requirement of tier 5. The sum is done
        // in 64 bits and cannot overflow.
        SetBox(RuneUnlockType::ReachTier, int64_t{highest} + 1 >= value);
    } else if (method == "SpendRP") {
        // Without season data the progress counts as 0, here and for donated cards.
        const int32_t spent = stats ? stats->RunePointsSpent : 0;
        RunesWrite(runeUnlockLabel[1], RunesOf(spent, value));
        SetBox(RuneUnlockType::SpendRunePoints, spent >= value);
    } else if (method == "DonateCard") {
        const int32_t donated = stats ? stats->CardsDonated : 0;
        RunesWrite(runeUnlockLabel[2], RunesOf(donated, value));
        SetBox(RuneUnlockType::DonateCards, donated >= value);
    } else if (method == "UnlockRank") {
        // Runes of other ranks pass the test straight away, so only those of the required rank
        // count. If that rank has no runes, the requirement is met.
        const bool all = std::all_of(runes.begin(), runes.end(), [&](const SDD::SeasonRuneInfo& e) {
            return static_cast<int32_t>(e.Rank) != value || player.IsRuneUnlocked(e.RuneId);
        });
        RunesWrite(unlockRankText, RuneSupport::Format(RuneSupport::Localized(eng, "UnlockRuneRank"), std::to_string(value)));
        SetBox(RuneUnlockType::UnlockRuneRank, all);
    } else if (method == "UpgradePreviousRankToLevel") {
        // The requirement looks at the rank just below the one whose popup is open, not at a rank
        // named by the rule.
        const int32_t below = shownRank - 1;
        int64_t total = 0, reached = 0;
        for (const SDD::SeasonRuneInfo& e : runes) {
            if (static_cast<int32_t>(e.Rank) != below) continue;
            ++total;
            // Stored levels count from 0 while the rule counts from 1: a required level of 3 is
            // reached at a stored 2. A locked rune does not count whatever its level.
            if (player.IsRuneUnlocked(e.RuneId) && player.GetRuneLevel(e.RuneId) >= value - 1) ++reached;
        }
        RunesWrite(unlockRuneLevelsText,
                   RuneSupport::Format(RuneSupport::Localized(eng, "ReachRuneLevel"), std::to_string(value), std::to_string(below)));
        RunesWrite(runeUnlockLabel[4], RunesOf(reached, total));
        // With no runes in the rank below, both numbers are 0 and the row counts as met.
        SetBox(RuneUnlockType::ReachRuneLevel, reached == total);
    } else {
        return false;
    }
    return true;
}

// Opens the requirements popup for a rank, either from a press on a locked rank or by itself for a
// newly unlocked one. Index 0 is the clan and has a title without a number.
void RuneSelectionScreen::OnRankInfoPress(int32_t index) {
    Platform::Engine& eng = engine();
    Toolkit::Show(rankInfoPopup, true);
    RunesWrite(runeInfoTitle, index == 0 ? RuneSupport::Localized(eng, "UnlockClanRank")
                                         : RuneSupport::Format(RuneSupport::Localized(eng, "UnlockRuneRank"), std::to_string(index)));
    // SetBox only ever shows rows, so those of the previously opened rank have to be hidden first.
    for (auto& row : runeUnlockRequirement) Toolkit::Show(row, false);
    const SDD::Player* player = RuneSupport::PlayerOf(eng);
    const SDD::MetaRuleset* meta = RuneSupport::MetaRules(eng);
    if (player && meta && meta->SeasonRule && meta->SeasonRule->RuneRankUnlocks)
        for (const SDD::RuneRankUnlockRequirement& req : *meta->SeasonRule->RuneRankUnlocks)
            if (static_cast<int32_t>(req.Rank) == index) RequirementRow(req, index, *meta, *player);
    // Membership is read from the coordinator's clan and not from the rules, so this row appears
    // for the clan rank even when the list holds no requirement for it.
    if (index == 0) {
        PlayerModelCoordinator* pmc = RuneSupport::Coordinator(eng);
        SetBox(RuneUnlockType::JoinClan, pmc && pmc->playerClan.has_value());
    }
    // Comes last because the animation picks out the boxes that are active by now.
    PlayOpenRankUnlockSequence();
}

void RuneSelectionScreen::PlayOpenRankUnlockSequence() {
    Platform::Engine& eng = engine();
    Platform::Tweens& tweens = Platform::Tweens::Of(eng);
    rankUnlockOpenSequence.Kill();
    Toolkit::Timeline t{tweens};
    rankUnlockOpenSequence = t.sequence;
    // Puts the popup in its closed pose first, so opening looks the same after an earlier
    // animation was cut off.
    if (rankUnlockDimmer) rankUnlockDimmer->SetColor(kRunes.clear);
    if (rankUnlockRect) rankUnlockRect->transform().SetLocalScale({1, kRunes.rankInfoClosedScale, 1});
    if (rankUnlockDimmer) t.Append(Toolkit::TweenColor(tweens, *rankUnlockDimmer, kRunes.dimShown, rankUnlockShowDuration), "dims");
    if (rankUnlockRect)
        t.Join(Toolkit::TweenScaleY(tweens, rankUnlockRect->transform(), 1.0f, rankUnlockShowDuration).SetEase(rankUnlockShowEase), "opens");
    // For a rank that is merely being looked up the popup just opens; the marks pop only when an
    // unlock is to be celebrated.
    if (rankUnlockPending < 0) return;
    // The met and unmet marks of a newly unlocked rank pop one after the other.
    int n = 0;
    for (auto& box : runeRequirementBox) {
        // Boxes in hidden rows are passed over without being counted, so the visible ones pop at
        // even intervals.
        if (!box || !box->IsActiveAndEnabled()) continue;
        ++n;
        // Back to full size before the punch, so a leftover scale from an interrupted one is not
        // taken as the resting size.
        box->transform().SetLocalScale(glm::vec3(1));
        Toolkit::PunchLocalScale(tweens, box->transform(), glm::vec3(checkmarkPunchScale), checkmarkPunchDuration, kRunes.checkPunchVibrato,
                                  kRunes.checkPunchElasticity)
            .SetDelay(checkmarkPunchDuration * 0.5f * static_cast<float>(n))
            .OnStart([&eng, sound = unlockRankCheckSound] { RuneSupport::PlaySound(eng, sound); });
    }
}

void RuneSelectionScreen::OnCloseRankInfoPress() {
    // The opening animation drives the same dimmer and scale as the closing one, so it has to stop
    // before that begins.
    rankUnlockOpenSequence.Kill();
    rankUnlockSequence.Kill();
    PlayCloseRankUnlockSequence();
}

void RuneSelectionScreen::PlayCloseRankUnlockSequence() {
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    rankUnlockCloseSequence.Kill();
    Toolkit::Timeline t{tweens};
    rankUnlockCloseSequence = t.sequence;
    // Starts from the fully open pose, because the opening may have been stopped halfway.
    if (rankUnlockDimmer) rankUnlockDimmer->SetColor(kRunes.dimShown);
    if (rankUnlockRect) rankUnlockRect->transform().SetLocalScale(glm::vec3(1));
    if (rankUnlockDimmer) t.Append(Toolkit::TweenColor(tweens, *rankUnlockDimmer, kRunes.clear, rankUnlockHideDuration), "undims");
    else t.Pause(rankUnlockHideDuration);
    if (rankUnlockRect)
        t.Join(Toolkit::TweenScaleY(tweens, rankUnlockRect->transform(), kRunes.rankInfoClosedScale, rankUnlockHideDuration)
                   .SetEase(rankUnlockHideEase),
               "closes");
    t.Callback([self = Platform::Ref<RuneSelectionScreen>(*this)] {
        if (!self) return;
        self->CloseRankInfo();
        // Closing decides what comes next. After a plain look the screen is refreshed with its
        // tiles kept; with a rank pending, a refresh would return at once, so the unlock animation
        // runs instead.
        if (self->rankUnlockPending < 0) self->RefreshRunes(false);
        else self->PlayRankUnlockSequence(self->rankUnlockPending);
    }, "closed");
}

void RuneSelectionScreen::PlayRankUnlockSequence(int32_t rank) {
    // The rank indexes several arrays below, so a value outside them ends the method before
    // anything is touched.
    if (rank < 0 || rank >= static_cast<int32_t>(Ranks)) return;
    Platform::Engine& eng = engine();
    Platform::Tweens& tweens = Platform::Tweens::Of(eng);
    const auto r = static_cast<size_t>(rank);
    rankUnlockSequence.Kill();
    unlockSteps.clear();
    Toolkit::Timeline t{tweens, &unlockSteps};
    rankUnlockSequence = t.sequence;
    // A copy of the reference, so the completion handler at the end can hide this icon later.
    const Platform::Ref<Platform::Image> icon = rankUnlockIcons[r];
    const Platform::Color colour = RuneSupport::RankColor(eng, rank, kRunes.fallbackRank);
    if (icon) {
        // The lock starts transparent and at half size over the rank's target. The colour keeps
        // its tone and only its alpha is 0, so the fade does not shift the hue.
        icon->object().SetActive(true);
        icon->sprite = rankLockSprite;
        icon->SetColor({colour.r, colour.g, colour.b, 0});
        if (rankUnlockTargets[r]) icon->transform().SetPosition(rankUnlockTargets[r]->transform().Position());
        icon->transform().SetLocalScale(glm::vec3(kRunes.lockStartScale));
    }
    const Platform::Ref<RuneSelectionScreen> self(*this);
    t.Callback([self, r] {
        if (self) Toolkit::Show(self->runeInfoButtons[r], false);
    }, "info button hides");
    if (icon) {
        t.Append(Toolkit::TweenColor(tweens, *icon, colour, rankUnlockFadeDuration), "lock fades in");
        t.Join(Toolkit::TweenLocalScale(tweens, icon->transform(), glm::vec3(1), rankUnlockScaleDuration), "lock grows");
        if (Platform::RectTransform* rect = icon->rectTransform()) {
            // The shake lasts half a second longer than the growth, so the lock still trembles at
            // full size.
            Platform::Tween shake = Toolkit::ShakeAnchoredPosition(tweens, *rect, kRunes.lockShakeStrength,
                                                                   rankUnlockScaleDuration + kRunes.lockShakeExtra, kRunes.lockShakeVibrato);
            t.Join(shake.SetTarget(*icon), "lock shakes");
        }
    }
    // Placed between the lock's arrival and its punch, so the sprite has already changed to the
    // open lock when it punches and fades out.
    t.Callback([self, rank] {
        if (self) self->UnlockBurst(rank);
    }, "unlock burst");
    if (icon) {
        t.Append(Toolkit::PunchLocalScale(tweens, icon->transform(), glm::vec3(rankUnlockPunchScale), rankUnlockPunchDuration,
                                           kRunes.unlockPunchVibrato, kRunes.unlockPunchElasticity),
                 "lock punches");
        t.Append(Toolkit::TweenColor(tweens, *icon, {colour.r, colour.g, colour.b, 0}, rankUnlockFadeDuration), "lock fades out");
    }
    // The rank's tiles turn unlocked one after the other.
    const SDD::SeasonRule* season = RuneSupport::Season(eng);
    if (season && season->RuneInfo)
        for (const SDD::SeasonRuneInfo& entry : *season->RuneInfo) {
            if (static_cast<int32_t>(entry.Rank) != rank) continue;
            auto found = runeEntryUIs.find(entry.RuneId);
            RuneProgressEntry* tile = found == runeEntryUIs.end() ? nullptr : found->second.get();
            // A tile without contentParent has nothing to punch and is skipped; its data is not
            // refreshed here either.
            if (!tile || !tile->contentParent) continue;
            const Platform::Ref<RuneProgressEntry> tileRef(*tile);
            Platform::Tween punch = Toolkit::PunchLocalScale(tweens, tile->contentParent->transform(), glm::vec3(runePunchScale),
                                                              runePunchDuration, kRunes.runePunchVibrato, kRunes.runePunchElasticity);
            // The tile is drawn unlocked when its own punch starts, which gives the one-by-one
            // effect. The rune entry is captured by value and the player looked up then, because
            // the callback runs well after this method has returned.
            punch.OnStart([tileRef, entry, &eng] {
                const SDD::Player* player = RuneSupport::PlayerOf(eng);
                if (tileRef && player) tileRef->Initialize(entry, *player, tileRef->runeUI.get(), true, true);
            });
            t.Append(punch, "Rune" + std::to_string(entry.RuneId) + " unlocks");
        }
    // Lets RefreshRunes work again. It comes after the last tile, since a refresh before that
    // would redraw the whole rank at once.
    t.Callback([self] {
        if (self) self->rankUnlockPending = -1;
    }, "unlock done");
    rankUnlockSequence.OnComplete([icon] { Toolkit::Show(icon, false); });
}

void RuneSelectionScreen::UnlockBurst(int32_t rank) {
    Platform::Engine& eng = engine();
    const auto r = static_cast<size_t>(rank);
    const Platform::Color colour = RuneSupport::RankColor(eng, rank, kRunes.fallbackRank);
    // The closed lock becomes the open one; PlayRankUnlockSequence sets the closed sprite again
    // for the next rank.
    if (Platform::Image* icon = rankUnlockIcons[r].get()) icon->sprite = rankUnlockSprite;
    if (rankUnlockEffect) {
        // There is one effect object for all ranks, so it is moved under the icon of the rank
        // being unlocked and takes that rank's colour.
        if (rankUnlockIcons[r]) rankUnlockEffect->transform().SetParent(&rankUnlockIcons[r]->transform(), false);
        if (auto* image = rankUnlockEffect->Find<Platform::Image>()) image->SetColor(colour);
        rankUnlockEffect->SetActive(true);
        // Runs on its own timeline, so closing the popup or stopping the unlock sequence does not
        // keep the effect from being switched off.
        Toolkit::Timeline later{Platform::Tweens::Of(eng)};
        later.Pause(kRunes.unlockEffectSeconds);
        later.Callback([effect = rankUnlockEffect] {
            if (effect) effect->SetActive(false);
        }, "effect ends");
        later.sequence.SetTarget(*rankUnlockEffect);
    }
    if (contentRoot) {
        Toolkit::ShakeAnchoredPosition(Platform::Tweens::Of(eng), *contentRoot, glm::vec3(rankUnlockShakeStrength, rankUnlockShakeStrength, 0),
                                       rankUnlockShakeDuration, rankUnlockShakeVibrato);
    }
    RuneSupport::PlaySound(eng, unlockRankSound);
    // Ends the locked look that RefreshRunes had put back on the pending rank's images; the tiles
    // follow one by one afterwards.
    SetRankImagesGrey(r, false);
}

// ----- rank awards -----

void RuneSelectionScreen::OnRankAwardPress(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(Ranks)) return;
    // Closing the others first keeps one award popup open at a time.
    for (auto& popup : rankAwardPopup) Toolkit::Show(popup, false);
    Toolkit::Show(rankAwardPopup[static_cast<size_t>(index)], true);
    // Tells OnLateFrame that the popup was opened by the present press, whose release would
    // otherwise close it straight away.
    popupEnabledTrigger = true;
    ShowRankAwardPopup(index);
}

void RuneSelectionScreen::ShowRankAwardPopup(int32_t index) {
    const Platform::Ref<Platform::GameObject>& popup = rankAwardPopup[static_cast<size_t>(index)];
    // The popup's parent is scaled and not the popup itself. It starts at 85 percent of its
    // height, and OutBack carries it slightly past full size before it settles.
    Platform::Transform* parent = popup ? popup->transform().parent() : nullptr;
    if (!parent) return;
    parent->SetLocalScale({1, kRunes.awardPopupStartScale, 1});
    Toolkit::TweenLocalScale(Platform::Tweens::Of(engine()), *parent, glm::vec3(1), kRunes.awardPopupSeconds).SetEase(Ease::OutBack);
}

void RuneSelectionScreen::OnLateFrame() {
    // The tap that opened an award popup leaves it; the next release anywhere closes it.
    const bool open = std::any_of(rankAwardPopup.begin(), rankAwardPopup.end(), [](const auto& p) { return p && p->ActiveInHierarchy(); });
    if (open && !popupEnabledTrigger) {
        const Platform::Input& input = Platform::UiSystem::Of(engine()).input();
        // Either the left mouse button coming up or the first touch ending counts as a release.
        // The touch count is tested first, so touch 0 is read only if it exists.
        const bool released = input.GetMouseButtonUp(0) || (input.TouchCount() > 0 && input.GetTouch(0).phase == Platform::TouchPhase::Ended);
        if (released)
            for (auto& popup : rankAwardPopup) Toolkit::Show(popup, false);
    }
    // Cleared at the end of each late frame, so the protection lasts for one pass and the next
    // release closes the popup.
    popupEnabledTrigger = false;
}

void RuneSelectionScreen::OnRankAwardCollectPress(int32_t index) {
    Platform::Engine& eng = engine();
    const SDD::Player* player = RuneSupport::PlayerOf(eng);
    const SDD::MetaRuleset* meta = RuneSupport::MetaRules(eng);
    if (!player || !meta || index < 0 || index >= static_cast<int32_t>(Ranks)) return;
    const auto rank = static_cast<SDD::RuneRank>(index);
    // Asked again at the press, because the button shows the state of the last refresh and the
    // award may have been collected since.
    if (!player->IsRuneRankAwardAvailable(*meta, rank)) return;
    // Nothing on the screen changes here: the button and the collected label are set by
    // FillAwardSlot at the next refresh.
    std::make_shared<CollectRuneRankAwardWebRequest>(eng)->Send(rank);
}

}  // namespace Quarrystone::Drovn::Game
