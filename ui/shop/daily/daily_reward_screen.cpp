/*
 * Fills and runs the daily login popup. DisplayDailyLoginBonusMessage turns an inbox entry into
 * today's and tomorrow's DayRewards, PlanDayColumn makes plain row data of them and FillColumn
 * writes that to the views; then three leaderboard requests go out, whose handlers fill the
 * callout's pages. Collecting removes the inbox message and, when the store has daily deals,
 * reuses today's column as a teaser of the first one. TimerRefresh counts down to the next UTC day
 * and shows the new entry once it is there. OnCreate has to run before the first display, since
 * the layout is worked out from the sizes it records.
 */
#include "ui/shop/daily/daily_reward_screen.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/prefs/preferences.h"
#include "platform/text/localization.h"
#include "platform/text/number_format.h"
#include "platform/ui/layout.h"
#include "presentation/clan_social.h"
#include "rules/client_time.h"
#include "rules/player_profile.h"
#include "server/account_requests.h"
#include "server/clan_requests.h"
#include "server/leaderboard_requests.h"
#include "ui/toolkit/member_tween.h"
#include "ui/toolkit/sprite_manager.h"
#include "ui/toolkit/ui_string_utils.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;
using Platform::Localization;

namespace {

// Preference key of the season id at the last display. It is read and then overwritten within one
// DisplayDailyLoginBonusMessage call, so a new season counts as changed for one display.
constexpr std::string_view kLastLoginSeason = "LastLoginSeason";
// Shared by the callout's scaling and its fade, so that both end together.
constexpr float kCalloutSeconds = 0.4f;
constexpr glm::vec3 kCalloutStartScale{0.9f, 0.75f, 1};

// View references may be unset. This helper and the two after it pass over an empty one, so a
// layout without some part still works for the rest.
void DailySetActive(const Platform::Ref<Platform::GameObject>& object, bool active) {
    if (Platform::GameObject* o = object.get()) o->SetActive(active);
}
template <class T>
void DailySetActiveOf(const Platform::Ref<T>& component, bool active) {
    if (T* c = component.get()) c->object().SetActive(active);
}

void DailyWrite(const Platform::Ref<Platform::Text>& label, std::string_view text) {
    if (Platform::Text* t = label.get()) t->SetText(text);
}

// N0 formats without decimals, so 3 gives "x3". A card award without a quantity comes through as 0
// and shows "x0".
std::string TimesAmount(int64_t quantity) { return "x" + Platform::FormatNumber(quantity, "N0"); }

// The value is the index into a plan's shown and amount arrays, and VisitRefs and FillColumn cast
// indexes back to rows, so RewardRow has to run from 0 without gaps up to kRewardRowCount.
size_t RowIndex(RewardRow row) { return static_cast<size_t>(row); }

// A rectangle without a LayoutElement reports Unset, so OnCreate can record a value for a column
// in either case.
float PreferredHeightOf(const Platform::RectTransform& rect) {
    const auto* element = rect.object().Find<Platform::LayoutElement>();
    return element ? element->preferredHeight : Platform::LayoutElement::Unset;
}

}  // namespace

// ----- a day's rewards -----

DayRewards TodayRewards(const SDD::PlayerInboxEntry& entry) {
    // Only the first card counts, paired with the first quantity: cards 52 and 60 with quantities
    // 3 and 1 give card 52 three times. Without a quantity the card still counts as a reward, with
    // 0. For chests the first id is shown but the whole list is counted, so three entries give a
    // chestCount of 3.
    DayRewards day;
    day.gems = entry.GemAward;
    day.gold = entry.GoldAward;
    day.runes = entry.RuneAward;
    if (entry.CardAwards && !entry.CardAwards->empty()) {
        day.hasCard = true;
        day.cardId = entry.CardAwards->front();
        day.cardQuantity = entry.CardAwardQuantities && !entry.CardAwardQuantities->empty() ? entry.CardAwardQuantities->front() : 0;
    }
    if (entry.ChestAwards && !entry.ChestAwards->empty()) {
        day.chestId = entry.ChestAwards->front();
        // Capped before the cast, so that a size beyond the int32_t range cannot turn into a
        // negative count.
        day.chestCount = static_cast<int32_t>(std::min<size_t>(entry.ChestAwards->size(), std::numeric_limits<int32_t>::max()));
    }
    return day;
}

DayRewards TomorrowRewards(const SDD::LoginDayReward& reward) {
    // Brings a rule's day into the same form as an inbox entry, so that PlanDayColumn needs to
    // know only one. A card or chest id below 1 means none, and a chest named here is always a
    // single one.
    DayRewards day;
    day.gems = reward.GemAward;
    day.gold = reward.GoldAward;
    day.runes = reward.RuneAward;
    if (reward.CardAward >= 1) {
        day.hasCard = true;
        day.cardId = reward.CardAward;
        day.cardQuantity = reward.CardQuantity;
    }
    if (reward.ChestAward >= 1) {
        day.chestId = reward.ChestAward;
        day.chestCount = 1;
    }
    return day;
}

// Index of the entry after dayAward, held inside the list. With 7 entries, 2 gives 3, while 6 asks
// for 7 and gets 6, so the last day repeats. The sum is made in 64 bits, since adding 1 to the
// largest int32_t would overflow, and a negative result becomes 0. An empty list has no index to
// give.
std::optional<size_t> TomorrowIndex(size_t count, int32_t dayAward) {
    if (count == 0) return std::nullopt;
    const int64_t wanted = std::max<int64_t>(int64_t{dayAward} + 1, 0);
    return static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(count) - 1, wanted));
}

// Works out a column without touching a view: which rows show, their amounts, and one deal for the
// single tile. Each row found overwrites the deal's type and quantity, so with several rows these
// describe the last one. 50 gems and one chest give 2 rows, "x50" and "x1", and a deal of type
// Chest. FillColumn therefore hands the deal to the tile only when there is one row, but reads its
// card and chest ids in either case.
DayColumnPlan PlanDayColumn(const DayRewards& rewards, const SDD::MetaRuleset& rules, std::optional<int32_t> prestigeTier) {
    DayColumnPlan plan;
    SDD::DailyDeal& deal = plan.deal;
    deal.Locked = false;
    deal.Purchased = false;
    deal.Price = 0;
    deal.DisplayUnlockLevel = 0;
    // An amount below 1 adds no row and leaves the deal as it was, so the row count stays equal to
    // the number of rows shown.
    const auto currency = [&](int32_t amount, SDD::DailyDealType type, RewardRow row) {
        if (amount < 1) return;
        deal.DealType = type;
        deal.Quantity = amount;
        plan.amount[RowIndex(row)] = TimesAmount(amount);
        plan.shown[RowIndex(row)] = true;
        ++plan.rows;
    };
    currency(rewards.gems, SDD::DailyDealType::Gems, RewardRow::Gems);
    currency(rewards.gold, SDD::DailyDealType::Gold, RewardRow::Gold);
    currency(rewards.runes, SDD::DailyDealType::Runes, RewardRow::Runes);
    // A card the rules do not know adds no row and sets no rarity, and FillColumn then skips the
    // card's icons.
    if (rewards.hasCard)
        if (const SDD::MetaCardRule* card = rules.GetCardRule(rewards.cardId)) {
            deal.Quantity = rewards.cardQuantity;
            deal.CardId = rewards.cardId;
            plan.cardRarity = static_cast<int32_t>(card->Rarity);
            const RewardRow row = card->CardType == SDD::CardType::Universal ? RewardRow::Universal : RewardRow::Card;
            deal.DealType = row == RewardRow::Universal ? SDD::DailyDealType::UniversalCard : SDD::DailyDealType::SpecificCard;
            plan.amount[RowIndex(row)] = TimesAmount(rewards.cardQuantity);
            plan.shown[RowIndex(row)] = true;
            ++plan.rows;
        }
    if (rewards.chestCount >= 1)
        if (const SDD::ChestContentsRarityRule* chest = rules.GetChestById(rewards.chestId)) {
            deal.DealType = SDD::DailyDealType::Chest;
            deal.Quantity = rewards.chestCount;
            deal.ChestId = rewards.chestId;
            // Only the prestige chest takes the tier, and only when the entry brought one; for
            // other chests the deal keeps the value it started with.
            if (chest->ChestName && *chest->ChestName == SpriteManager::PrestigeChestName && prestigeTier)
                deal.ChestPrestigeTier = *prestigeTier;
            plan.amount[RowIndex(RewardRow::Chest)] = TimesAmount(rewards.chestCount);
            plan.shown[RowIndex(RewardRow::Chest)] = true;
            ++plan.rows;
        }
    return plan;
}

// Returns the member itself and not a copy, so VisitRefs can visit it through this call. Chest
// breaks out to the last return, which also serves a value outside the enumeration.
Platform::Ref<Platform::GameObject>& DayColumnParts::RowObject(RewardRow row) {
    switch (row) {
        case RewardRow::Gems: return multiRewardGems;
        case RewardRow::Gold: return multiRewardGold;
        case RewardRow::Runes: return multiRewardRune;
        case RewardRow::Universal: return multiRewardUniversal;
        case RewardRow::Card: return multiRewardCard;
        case RewardRow::Chest: break;
    }
    return multiRewardChest;
}

// Has to pair with RowObject row by row, since FillColumn shows a row through one and writes its
// amount through the other.
Platform::Ref<Platform::Text>& DayColumnParts::Amount(RewardRow row) {
    switch (row) {
        case RewardRow::Gems: return multiGemsAmt;
        case RewardRow::Gold: return multiGoldAmt;
        case RewardRow::Runes: return multiRuneAmt;
        case RewardRow::Universal: return multiUniversalAmt;
        case RewardRow::Card: return multiCardAmt;
        case RewardRow::Chest: break;
    }
    return multiChestAmt;
}

// ----- the deal tile -----

void RewardDealTile::VisitRefs(Platform::RefVisitor& visit) {
    visit(art);
    for (auto* r : {&amount, &price, &caption}) visit(*r);
}

// Draws one deal, be it a day's only reward or the shop's first deal after collecting. The same
// tile serves both in turn, so the price's visibility, the sprite and the colour are set anew on
// each call.
void RewardDealTile::Setup(const SDD::DailyDeal& deal) {
    shownDeal = deal;
    Platform::Engine& eng = engine();
    const Localization& table = Localization::Of(eng);
    DailyWrite(amount, TimesAmount(deal.Quantity));
    DailyWrite(price, Platform::FormatNumber(deal.Price, "N0"));
    // A reward's deal is free: its tile shows no price.
    if (Platform::Text* label = price.get()) label->object().SetActive(deal.Price > 0);
    // The key is built from the enumerator's name, so Gems looks up "DealType_Gems". A value
    // without a name looks up the bare "DealType_".
    DailyWrite(caption, table.Get("DealType_" + std::string(Json::EnumName(deal.DealType).value_or(""))));
    Platform::Image* image = art.get();
    if (!image) return;
    SpriteManager* sprites = SpriteManager::instance(eng);
    // Currencies and chests are drawn as a plain colour. Without this, card art left by an earlier
    // deal would stay and take their tint.
    image->sprite.clear();
    switch (deal.DealType) {
        case SDD::DailyDealType::Gold: image->color = {0.95f, 0.78f, 0.25f, 1}; break;
        case SDD::DailyDealType::Gems: image->color = {0.35f, 0.85f, 0.5f, 1}; break;
        case SDD::DailyDealType::Runes: image->color = {0.6f, 0.4f, 0.9f, 1}; break;
        case SDD::DailyDealType::Chest: image->color = {0.75f, 0.5f, 0.25f, 1}; break;
        // Card deals, and other types not named above, get white so that the art keeps its own
        // colours.
        default:
            image->color = {1, 1, 1, 1};
            if (sprites) sprites->SetCardArt(deal.CardId, image);
            break;
    }
}

// ----- the popup -----

void DailyRewardScreen::VisitRefs(Platform::RefVisitor& visit) {
    visit(disabler);
    visit(backgroundFade);
    visit(seasonStatusUI);
    for (auto* r : {&collectButton, &shopButton, &okayButton, &closeButton, &seasonEndsContainer}) visit(*r);
    for (auto* r : {&background, &foregroundRewards, &leaderboardCalloutRect, &leaderboardBackground, &topPlayerContainer,
                    &topClanContainer, &globalRankingContainer, &friendRankingContainer, &clanRankingContainer})
        visit(*r);
    for (auto* r : {&title, &countdownLabel, &leftHeaderText}) visit(*r);
    visit(lbCalloutScroll);
    visit(rowsParking);
    for (auto* r : {&topPlayer, &topClan, &globalRanking, &friendRanking, &clanRanking}) visit(*r);
    // Row references are reached through RowObject and Amount, so a new kind of row is visited
    // once both know it and kRewardRowCount includes it.
    for (DayColumnParts& c : columns) {
        visit(c.column);
        visit(c.multiRewardContainer);
        for (size_t r = 0; r < kRewardRowCount; ++r) {
            visit(c.RowObject(static_cast<RewardRow>(r)));
            visit(c.Amount(static_cast<RewardRow>(r)));
        }
        visit(c.singleRewardUI);
        for (auto* r : {&c.universalIcon, &c.cardIcon, &c.cardRarityIcon}) visit(*r);
        visit(c.chestUI);
    }
}

// Records sizes and positions as built, before a display changes them.
// DisplayDailyLoginBonusMessage and FillColumn work from these values and not from the current
// sizes, so the shrinking of one day does not add to that of the next.
void DailyRewardScreen::OnCreate() {
    if (background) bgStartSizeDelta = background->sizeDelta();
    if (foregroundRewards) {
        foregroundStartSizeDelta_ = foregroundRewards->sizeDelta();
        foregroundStartPosition_ = foregroundRewards->anchoredPosition();
    }
    for (size_t i = 0; i < columns.size(); ++i) {
        DayColumnParts& c = columns[i];
        if (c.singleRewardUI) c.singleStartSizeDelta = Platform::RectOf(c.singleRewardUI->object()).sizeDelta();
        if (c.multiRewardContainer) c.multiStartSizeDelta = c.multiRewardContainer->sizeDelta();
        columnStartPreferred_[i] = c.column ? PreferredHeightOf(*c.column) : Platform::LayoutElement::Unset;
    }
}

// Each enabling starts the countdown afresh, with the next midnight and the entry already seen
// worked out again. Disabling stops it along with the component's other routines.
void DailyRewardScreen::OnEnabled() { StartRoutine(TimerRefresh()); }
void DailyRewardScreen::OnDisabled() { StopAllRoutines(); }

// A clock set on the screen goes first, then the game's client time; the device's time serves only
// while there is no GameMaster. TimerRefresh takes the day's end and the inbox lookup from here,
// so both follow the same clock.
Platform::UtcTime DailyRewardScreen::Now() const {
    if (clock) return clock->ClientTimeUTC();
    const GameMaster* master = GameMaster::instance(const_cast<DailyRewardScreen*>(this)->engine());
    return master ? master->ClientTimeUTC() : Platform::DeviceUtcNow();
}

// Fills one column, 0 for today and 1 for tomorrow. The master and its MetaRuleset are used
// unchecked, so the caller must have tested them, as DisplayDailyLoginBonusMessage does. One row
// goes to the single tile, two or more go to the list, and a day without rows hides both.
void DailyRewardScreen::FillColumn(size_t index, const DayRewards& rewards, std::optional<int32_t> prestigeTier) {
    Platform::Engine& eng = engine();
    const GameMaster* master = GameMaster::instance(eng);
    DayColumnParts& parts = columns[index];
    const DayColumnPlan plan = PlanDayColumn(rewards, *master->MetaRuleset, prestigeTier);
    SpriteManager* sprites = SpriteManager::instance(eng);
    // Rows outside the plan are switched off too, since the views still carry what an earlier day
    // showed. Their old texts can stay, as a row gets a new amount whenever it is shown.
    for (size_t r = 0; r < kRewardRowCount; ++r) {
        DailySetActive(parts.RowObject(static_cast<RewardRow>(r)), plan.shown[r]);
        if (plan.shown[r]) DailyWrite(parts.Amount(static_cast<RewardRow>(r)), plan.amount[r]);
    }
    if (sprites && plan.cardRarity >= 0) {
        if (plan.shown[RowIndex(RewardRow::Universal)] && parts.universalIcon) {
            const auto& colours = sprites->cardRarityColor;
            // A rarity beyond the colour table leaves the icon as it is instead of reading past
            // the end.
            if (static_cast<size_t>(plan.cardRarity) < colours.size()) parts.universalIcon->color = colours[static_cast<size_t>(plan.cardRarity)];
        }
        if (plan.shown[RowIndex(RewardRow::Card)]) {
            if (parts.cardIcon) parts.cardIcon->sprite = sprites->SpriteAt(sprites->cardSprites, plan.deal.CardId, "cardSprites");
            if (parts.cardRarityIcon)
                parts.cardRarityIcon->sprite = sprites->SpriteAt(sprites->raritySprites, plan.cardRarity, "raritySprites");
        }
    }
    // A day without a chest keeps no chest of an earlier day for its information button.
    (index == 0 ? todayChestId : tomorrowChestId) = 0;
    // The id is stored before the art is dealt with, so the information button has its chest even
    // where there is no chest view or sprite manager.
    if (plan.shown[RowIndex(RewardRow::Chest)]) {
        (index == 0 ? todayChestId : tomorrowChestId) = plan.deal.ChestId;
        if (sprites && parts.chestUI) {
            // The new view takes the old one's place in the row, its rectangle too.
            const Platform::RectTransform& was = Platform::RectOf(parts.chestUI->object());
            // Taken as values before the replacement, because `was` refers to the view that is
            // about to be replaced.
            const glm::vec2 anchorMin = was.anchorMin(), anchorMax = was.anchorMax(), pivot = was.pivot(),
                            position = was.anchoredPosition(), size = was.sizeDelta();
            // When no new view is made, the old one and its reference stay in place.
            if (ChestUI* replaced = sprites->ReplaceChestUI(plan.deal.ChestId, plan.deal.ChestPrestigeTier, *parts.chestUI)) {
                // The reference has to move to the new view, as the next fill reads the rectangle
                // from it and replaces it in turn.
                parts.chestUI = *replaced;
                Platform::RectTransform& now = Platform::RectOf(replaced->object());
                // Anchors and pivot go first, since size and position are measured against them.
                now.SetAnchors(anchorMin, anchorMax);
                now.SetPivot(pivot);
                now.SetSizeDelta(size);
                now.SetAnchoredPosition(position);
            }
        }
    }

    DailySetActiveOf(parts.multiRewardContainer, plan.rows > 1);
    DailySetActiveOf(parts.singleRewardUI, plan.rows == 1);
    if (plan.rows == 1 && parts.singleRewardUI) {
        parts.singleRewardUI->Setup(plan.deal);
        // Starts from the built size, so the currency offset comes off once however often the tile
        // is filled, and a card or chest after a currency gets its full height back.
        glm::vec2 size = parts.singleStartSizeDelta;
        const SDD::DailyDealType type = plan.deal.DealType;
        if (type == SDD::DailyDealType::Gems || type == SDD::DailyDealType::Gold || type == SDD::DailyDealType::Runes)
            size.y -= SMALL_SPRITE_OFFSET;
        Platform::RectOf(parts.singleRewardUI->object()).SetSizeDelta(size);
    } else if (Platform::RectTransform* list = parts.multiRewardContainer.get()) {
        // The height follows the row count with 8 units to spare, so 3 rows take three entry
        // heights plus 8. DisplayDailyLoginBonusMessage compares this height with the built one to
        // find how far the column shrank.
        list->SetSizeDelta({list->sizeDelta().x, multiEntryHeight * static_cast<float>(plan.rows) + 8});
    }
}

// Shows the popup for one inbox entry, in the numbered steps below. Without a master, player or
// rules it returns before changing anything, so the earlier message and layout stay. TimerRefresh
// calls it again for a new day on the same views, so it must undo what the last display and its
// teaser left behind.
void DailyRewardScreen::DisplayDailyLoginBonusMessage(const SDD::PlayerInboxEntry& entry) {
    Platform::Engine& eng = engine();
    GameMaster* master = GameMaster::instance(eng);
    PlayerModelCoordinator* pmc = master ? master->pmc.get() : nullptr;
    const SDD::Player* player = pmc ? pmc->player.get() : nullptr;
    if (!master || !pmc || !player || !master->MetaRuleset) return;
    const SDD::MetaRuleset& rules = *master->MetaRuleset;
    const Localization& table = Localization::Of(eng);

    // 1, 2.
    message = entry;
    // The popup opens with collecting as the only choice. OnCollectPress brings the close button,
    // and the teaser later swaps the collect button for the shop button and hides tomorrow's
    // column, which is why that is switched on here as well.
    DailySetActive(collectButton, true);
    DailySetActive(shopButton, false);
    DailySetActiveOf(columns[1].column, true);
    DailySetActive(closeButton, false);
    DailySetActive(okayButton, false);
    // What a teaser of an earlier day changed, back as built.
    showShopDealSequence_.Kill();
    // The teaser's sequence has to be stopped before these resets, or it would go on writing
    // scales and sizes over them.
    for (const DayColumnParts& c : columns)
        if (c.column) c.column->transform().SetLocalScale(glm::vec3(1));
    if (foregroundRewards) {
        foregroundRewards->SetSizeDelta(foregroundStartSizeDelta_);
        foregroundRewards->SetAnchoredPosition(foregroundStartPosition_);
    }

    // 3.
    DailyWrite(title, table.Format("LoginRewardHeading", {int64_t{entry.DayAward} + 1}));
    DailyWrite(leftHeaderText, table.Get("LoginRewardToday"));

    // 4. Today's column, then tomorrow's; a day list without tomorrow's entry hides its column.
    const std::optional<int32_t> prestigeTier =
        entry.ChestAwardTiers && !entry.ChestAwardTiers->empty() ? std::optional<int32_t>(entry.ChestAwardTiers->front()) : std::nullopt;
    // Today's column is filled in any case. Tomorrow's is drawn with the same tier, taken from
    // today's entry.
    FillColumn(0, TodayRewards(entry), prestigeTier);
    // A named empty list, so that `days` can refer to it when the rules have none. TomorrowIndex
    // then gives nothing and the column hides.
    const std::vector<SDD::LoginDayReward> noDays;
    const std::vector<SDD::LoginDayReward>& days = rules.ConsecutiveLoginDayRewards ? *rules.ConsecutiveLoginDayRewards : noDays;
    const std::optional<size_t> tomorrow = TomorrowIndex(days.size(), entry.DayAward);
    if (tomorrow) FillColumn(1, TomorrowRewards(days[*tomorrow]), prestigeTier);
    else DailySetActiveOf(columns[1].column, false);

    // 5. The column heights: the one that shrank more stops filling and loses its shrink.
    std::array<float, 2> shrink{};
    // Shrink is the built height less the height in use: built 300 with a list of 200 gives 100,
    // and a list taller than built gives a negative number. The layout element first goes back to
    // filling at its built height, as an earlier day may have lowered it.
    for (size_t i = 0; i < columns.size(); ++i) {
        const DayColumnParts& c = columns[i];
        const bool listShown = c.multiRewardContainer && c.multiRewardContainer->object().ActiveSelf();
        if (listShown) shrink[i] = c.multiStartSizeDelta.y - c.multiRewardContainer->sizeDelta().y;
        else if (c.singleRewardUI) shrink[i] = c.singleStartSizeDelta.y - Platform::RectOf(c.singleRewardUI->object()).sizeDelta().y;
        if (c.column)
            if (auto* element = c.column->object().Find<Platform::LayoutElement>()) {
                element->flexibleHeight = 1;
                element->preferredHeight = columnStartPreferred_[i];
            }
    }
    // With a flexible height of 0 the layout does not stretch the column back over the space it
    // gave up.
    const auto lower = [&](size_t i, float by) {
        if (!columns[i].column) return;
        if (auto* element = columns[i].column->object().Find<Platform::LayoutElement>()) {
            element->flexibleHeight = 0;
            element->preferredHeight = columnStartPreferred_[i] - by;
        }
    };
    if (tomorrow && shrink[0] < shrink[1]) lower(1, shrink[1] - FOOTER_OFFSET);
    else if (tomorrow && shrink[0] > shrink[1]) lower(0, shrink[0]);
    // The background can lose only what both columns gave up. With shrinks of 40 and 100 it loses
    // 40, and tomorrow's column is lowered by 100 less FOOTER_OFFSET. Without tomorrow, today's
    // shrink counts alone.
    const float shrunk = tomorrow ? std::min(shrink[0], shrink[1]) : shrink[0];
    if (background) background->SetSizeDelta({bgStartSizeDelta.x, bgStartSizeDelta.y - shrunk});

    // 6. The season part: the callout waits for the three boards.
    DailySetActiveOf(lbCalloutScroll, false);
    // Pages leaves out a row when its holder or the row itself is inactive, so both are switched
    // off before the answers come. A board handler shows the holder again when it has something
    // for it.
    for (const auto* container : {&globalRankingContainer, &friendRankingContainer, &clanRankingContainer, &topPlayerContainer,
                                  &topClanContainer})
        DailySetActiveOf(*container, false);
    // Rows of an earlier day that no board fills again are no page of this one.
    for (const auto* row : {&topPlayer, &topClan, &globalRanking, &friendRanking, &clanRanking}) DailySetActiveOf(*row, false);
    if (seasonStatusUI) seasonStatusUI->Initialize();
    if (Platform::RectTransform* board = leaderboardBackground.get()) {
        // Read after seasonStatusUI->Initialize, so that a container switched there is counted in
        // its new state.
        const bool seasonEnds = seasonEndsContainer && seasonEndsContainer->ActiveSelf();
        board->SetSizeDelta({board->sizeDelta().x, seasonEnds ? LEADERBOARD_BG_DEFAULT_HEIGHT : LEADERBOARD_BG_SHORT_HEIGHT});
    }

    // 7. Shown, fading and growing in.
    if (disabler) disabler->Show();
    // A sequence left over from an earlier display would go on writing the same alpha and scale.
    openSequence_.Kill();
    Platform::Tweens& tweens = Platform::Tweens::Of(eng);
    Toolkit::Timeline t{tweens};
    openSequence_ = t.sequence;
    if (Platform::Image* fade = backgroundFade.get()) {
        fade->color.a = 0;
        t.Append(Toolkit::TweenAlpha(tweens, *fade, FADE_TWEEN_AMT, FADE_TWEEN_DURATION).SetEase(Platform::Ease::OutQuint), "fade fades");
    }
    if (Platform::RectTransform* box = background.get()) {
        // FADE_TWEEN_AMT serves twice, as the fade's final alpha and as the box's starting scale,
        // so changing it alters both. Join lets the box grow while the background fades.
        box->transform().SetLocalScale(glm::vec3(FADE_TWEEN_AMT));
        t.Join(Toolkit::TweenLocalScale(tweens, box->transform(), glm::vec3(1), MOTION_TWEEN_DURATION)
                               .SetEase(Platform::Ease::OutBack), "box scales");
    }

    // 8 to 10. The season check, the three boards, the season seen.
    const int32_t seasonId = rules.SeasonRule ? rules.SeasonRule->SeasonId : 0;
    Platform::Preferences* prefs = GameMaster::Services(eng).prefs;
    // The current id is also the default, so a player with no stored season counts as unchanged.
    // This has to come before the requests, whose handlers pass seasonChanged on, and before the
    // id is stored below, after which the two would be equal.
    seasonChanged = prefs && prefs->GetInt(kLastLoginSeason, seasonId) != seasonId;
    const Platform::Ref<DailyRewardScreen> self(*this);
    // The answers come later and may find the screen gone, so the callback holds a Ref and looks
    // the screen up before it calls the handler. Taking the handler as an argument lets one lambda
    // serve the three boards.
    const auto board = [self](void (DailyRewardScreen::*handler)(const SDD::LeaderboardRows&, SDD::LeaderboardView)) {
        return [self, handler](const SDD::LeaderboardRows& rows, SDD::LeaderboardView view) {
            if (DailyRewardScreen* screen = self.get()) (screen->*handler)(rows, view);
        };
    };
    std::make_shared<LeaderboadWebRequest>(eng)->Send(SDD::LeaderboardView::Player, SDD::LeaderboardFilter::Global, *player,
                                                      board(&DailyRewardScreen::GlobalLeaderboardReceived));
    std::make_shared<LeaderboadWebRequest>(eng)->SendFriendLB(board(&DailyRewardScreen::FriendLeaderboardReceived));
    std::make_shared<LeaderboadWebRequest>(eng)->Send(SDD::LeaderboardView::Clans, SDD::LeaderboardFilter::Global, *player,
                                                      board(&DailyRewardScreen::ClanLeaderboardReceived));
    if (prefs) prefs->SetInt(kLastLoginSeason, seasonId);
}

// ----- the boards -----

void DailyRewardScreen::GlobalLeaderboardReceived(const SDD::LeaderboardRows& data, SDD::LeaderboardView) {
    // Fills up to two pages: the leader's, and the player's own when the board lists them. Ranks
    // are passed counting from 0, so the leader is 0 and a player in the fifth row is 4.
    globalLBReceived = true;
    const GameMaster* master = GameMaster::instance(engine());
    const SDD::Player* player = master && master->pmc ? master->pmc->player.get() : nullptr;
    const std::vector<BoardRow> rows = ReadBoardRows(data);
    if (!rows.empty()) {
                firstPlaceId = rows.front().id;
        if (topPlayer) topPlayer->Init(rows.front().name, 0, rows.front().points, RankingProgressUI::TopRankingKey, seasonChanged, rows);
        DailySetActiveOf(topPlayerContainer, true);
        const std::string own = player ? player->PublicProfileID.value_or("") : "";
        // An empty id ends the search at once, so a player without one is not matched to a row
        // whose id is empty too. A non-empty id also means that player is not null, which the Init
        // call below relies on.
        for (size_t i = 0; i < rows.size() && !own.empty(); ++i)
            if (rows[i].id == own) {
                if (globalRanking)
                    globalRanking->Init(player->DisplayName.value_or(""), static_cast<int32_t>(i), rows[i].points, "PreviousGlobalRank",
                                        seasonChanged, rows);
                DailySetActiveOf(globalRankingContainer, true);
                break;
            }
    }
    MaybeShowCallout();
}

// The page shows only when the list has more than one row and the player is among them; with a
// single row there is nobody to be ranked against. There is no leader page for friends.
void DailyRewardScreen::FriendLeaderboardReceived(const SDD::LeaderboardRows& data, SDD::LeaderboardView) {
    friendLBReceived = true;
    const GameMaster* master = GameMaster::instance(engine());
    const SDD::Player* player = master && master->pmc ? master->pmc->player.get() : nullptr;
    const std::vector<BoardRow> rows = ReadBoardRows(data);
    const std::string own = player ? player->PublicProfileID.value_or("") : "";
    if (rows.size() > 1 && !own.empty()) {
                for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].id == own) {
                if (friendRanking)
                    friendRanking->Init(player->DisplayName.value_or(""), static_cast<int32_t>(i), rows[i].points, "PreviousFriendRank",
                                        seasonChanged, rows);
                DailySetActiveOf(friendRankingContainer, true);
                break;
            }
    }
    MaybeShowCallout();
}

// Works like the global board, but finds the own row by ClanID, so a player without a clan gets
// only the top clan's page from this board. firstPlaceClanId is kept for OnTopClanPress.
void DailyRewardScreen::ClanLeaderboardReceived(const SDD::LeaderboardRows& data, SDD::LeaderboardView) {
    clanLBReceived = true;
    const GameMaster* master = GameMaster::instance(engine());
    const SDD::Player* player = master && master->pmc ? master->pmc->player.get() : nullptr;
    const std::vector<BoardRow> rows = ReadBoardRows(data);
    if (!rows.empty()) {
                firstPlaceClanId = rows.front().id;
        if (topClan) topClan->Init(rows.front().name, 0, rows.front().points, RankingProgressUI::TopClanKey, seasonChanged, rows);
        DailySetActiveOf(topClanContainer, true);
        const std::string own = player ? player->ClanID.value_or("") : "";
        for (size_t i = 0; i < rows.size() && !own.empty(); ++i)
            if (rows[i].id == own) {
                if (clanRanking)
                    clanRanking->Init(player->ClanName.value_or(""), static_cast<int32_t>(i), rows[i].points, "PreviousClanRank",
                                      seasonChanged, rows);
                DailySetActiveOf(clanRankingContainer, true);
                break;
            }
    }
    MaybeShowCallout();
}

// The three handlers call this at their end, also when the board was empty or did not list the
// player, so a board with nothing to show does not hold the callout back.
void DailyRewardScreen::MaybeShowCallout() {
    if (globalLBReceived && friendLBReceived && clanLBReceived) ShowLeaderboardCallout();
}

// ----- the callout -----

std::vector<RankingProgressUI*> DailyRewardScreen::Pages() const {
    // Built anew on each call, in a fixed order with the hidden rows left out: when only the top
    // player and the friend ranking show, the friend ranking is page 1. ItemCount, Populate and
    // OnFrame use this same list, so that an index means the same row to all three.
    std::vector<RankingProgressUI*> pages;
    for (const auto* row : {&topPlayer, &topClan, &globalRanking, &friendRanking, &clanRanking}) {
        RankingProgressUI* r = row->get();
        Platform::RectTransform* holder = r ? PageHolder(r) : nullptr;
        // Asks for the objects' own state and not that of the hierarchy, so a holder still counts
        // as a page while its parent, such as the parking place, is inactive.
        if (r && holder && r->object().ActiveSelf() && holder->object().ActiveSelf()) pages.push_back(r);
    }
    return pages;
}

// Matches by address. A null row would match an unset reference, so callers pass one that is not
// null, as Pages ensures.
Platform::RectTransform* DailyRewardScreen::PageHolder(RankingProgressUI* row) const {
    if (row == topPlayer.get()) return topPlayerContainer.get();
    if (row == topClan.get()) return topClanContainer.get();
    if (row == globalRanking.get()) return globalRankingContainer.get();
    if (row == friendRanking.get()) return friendRankingContainer.get();
    if (row == clanRanking.get()) return clanRankingContainer.get();
    return nullptr;
}

int32_t DailyRewardScreen::ItemCount() const { return static_cast<int32_t>(Pages().size()); }

// Puts the row of an index into a page of the scroller, which has this screen as its adapter. The
// holder itself moves and is not copied, so it can be in one page at a time and goes to the one
// filled last. An index outside the list leaves the page as it is.
void DailyRewardScreen::Populate(Platform::GameObject& page, int32_t index) {
    const std::vector<RankingProgressUI*> pages = Pages();
    if (index < 0 || static_cast<size_t>(index) >= pages.size()) return;
    Platform::RectTransform* wanted = PageHolder(pages[static_cast<size_t>(index)]);
    // A page holds one row's holder: the one it held goes back among the parked ones.
    Platform::Transform& pageTransform = page.transform();
    // Runs backwards, because SetParent takes the child out of this list and would shift the ones
    // still to be visited.
    for (size_t i = pageTransform.ChildCount(); i-- > 0;) {
        Platform::Transform& child = pageTransform.Child(i);
        if (wanted && &child == &wanted->transform()) continue;
        if (rowsParking) child.SetParent(&rowsParking->transform(), false);
    }
    if (!wanted) return;
    if (wanted->transform().parent() != &pageTransform) wanted->transform().SetParent(&pageTransform, false);
    // Anchors in opposite corners with zero offsets make the holder fill the page, whatever
    // rectangle it had before.
    wanted->SetAnchors({0, 0}, {1, 1});
    wanted->SetOffsetMin({0, 0});
    wanted->SetOffsetMax({0, 0});
}

// Opens the callout. The scroller is switched on and given its adapter first, so it pages even in
// a layout without the callout's rectangle; only the growing, the fade and the slider's move need
// that.
void DailyRewardScreen::ShowLeaderboardCallout() {
    Platform::Engine& eng = engine();
    if (InfinitePageScroller* scroller = lbCalloutScroll.get()) {
        scroller->object().SetActive(true);
        scroller->SetAdapter(this);
    }
    // No page has this index, so OnFrame will call OnScrollCentered for the first page the
    // scroller rests on, even if it is the one of the last showing.
    centredIndex = -1;
    showLeaderboardSequence_.Kill();
    Platform::RectTransform* callout = leaderboardCalloutRect.get();
    if (!callout) return;
    Platform::Tweens& tweens = Platform::Tweens::Of(eng);
    callout->transform().SetLocalScale(kCalloutStartScale);
    Toolkit::Timeline t{tweens};
    showLeaderboardSequence_ = t.sequence;
    t.Append(
        Toolkit::TweenLocalScale(tweens, callout->transform(), glm::vec3(1), kCalloutSeconds).SetEase(Platform::Ease::OutBack), "callout scales");
    // Only a callout with a CanvasGroup fades. The alpha is set to 0 at once, so the callout is
    // not seen at full strength before the tween begins.
    if (auto* group = callout->object().Find<Platform::CanvasGroup>()) {
        group->SetAlpha(0);
        t.Join(Toolkit::TweenAlpha(tweens, *group, 1, kCalloutSeconds), "group fades");
    }
    if (seasonStatusUI) {
        // The callback runs later in the sequence, when the screen or its status view may be gone,
        // so both are checked again inside it.
        const Platform::Ref<DailyRewardScreen> self(*this);
        t.Callback([self] {
            if (self && self->seasonStatusUI) self->seasonStatusUI->DoSliderTween();
        }, "slider moves");
    }
}

// Has two jobs while the scroller is visible: it tells a row when its page has come to rest, and
// it turns the page when nothing has moved for longer than kPageSeconds.
void DailyRewardScreen::OnFrame() {
    InfinitePageScroller* scroller = lbCalloutScroll.get();
    if (!scroller || !scroller->object().ActiveInHierarchy()) return;
    const int32_t count = scroller->ItemCount();
    // centredIndex holds the last page told, so a resting page gets its call once and not on every
    // frame.
    if (count > 0 && !scroller->IsMoving() && scroller->CurrentIndex() != centredIndex) {
        centredIndex = scroller->CurrentIndex();
        const std::vector<RankingProgressUI*> pages = Pages();
        // The cast turns a negative index into a very large one, so this single test covers both
        // ends of the list.
        if (static_cast<size_t>(centredIndex) < pages.size()) pages[static_cast<size_t>(centredIndex)]->OnScrollCentered();
    }
    // A single page has nowhere to go. The wait is counted from the last move in unscaled time, so
    // slowing or stopping the game's time does not hold the pages.
    if (count >= 2 && !scroller->IsMoving() && engine().time().UnscaledNow() - scroller->LastMoveTime() > kPageSeconds)
        scroller->Step(1);
}

// ----- collecting and the deal teaser -----

void DailyRewardScreen::OnCollectPress() {
    // Before the first display there is no message to collect. The close button comes with the
    // press and not with the answer, so the popup can be left while the request is under way.
    if (!message) return;
    DailySetActive(closeButton, true);
    const Platform::Ref<DailyRewardScreen> self(*this);
    std::make_shared<RemoveInboxMessageRequest>(engine())->Send(message->id.value_or(""), [self] {
        if (DailyRewardScreen* screen = self.get()) screen->OnRewardCollectComplete();
    });
}

// Runs when the removal request reports back. Without daily deals the popup just closes. Otherwise
// the teaser plays in two halves of MOTION_TWEEN_DURATION each: both columns shrink away while the
// frame changes size, then today's column grows back with the first deal in it.
void DailyRewardScreen::OnRewardCollectComplete() {
    Platform::Engine& eng = engine();
    const GameMaster* master = GameMaster::instance(eng);
    const SDD::Player* player = master && master->pmc ? master->pmc->player.get() : nullptr;
    const SDD::StoreContents* store = player && player->StoreContents ? &*player->StoreContents : nullptr;
    if (!store || !store->DailyDeals || store->DailyDeals->empty()) {
        Hide();
        return;
    }
    // Copied, because the tile is filled only when the shrink ends, and the store's list may have
    // changed by then.
    const SDD::DailyDeal firstDeal = store->DailyDeals->front();
    // An earlier teaser has to stop before the new targets are worked out, since two of them start
    // from the current size and position.
    showShopDealSequence_.Kill();
    Platform::Tweens& tweens = Platform::Tweens::Of(eng);
    teaserSteps.clear();
    Toolkit::Timeline t{tweens, &teaserSteps};
    const auto out = [](Platform::Tween tween) { return tween.SetEase(Platform::Ease::OutBack); };
    const Platform::Ref<DailyRewardScreen> self(*this);
    if (Platform::RectTransform* rewards = foregroundRewards.get()) {
        // Added to the current size, which the last display put back as built, so the growth does
        // not pile up from one day to the next.
        t.At(0, out(Toolkit::TweenSizeDelta(tweens, *rewards, rewards->sizeDelta() + glm::vec2(0, SUBTITLE_OFFSET), MOTION_TWEEN_DURATION)),
             "rewards grow");
        t.At(0, out(Toolkit::TweenAnchoredY(tweens, *rewards, rewards->anchoredPosition().y + SUBTITLE_OFFSET / 2, MOTION_TWEEN_DURATION)),
             "rewards move up");
    }
    // The content is changed at scale 0, when nothing of it can be seen: the reward list goes, the
    // deal comes in, and the shop button takes the place of the collect button. From then on the
    // active shop button is the sign that the teaser has run, which GoToShop,
    // HideIfShopButtonActive and OnTodayChestInfoPress read.
    if (Platform::RectTransform* today = columns[0].column.get())
        t.At(0, out(Toolkit::TweenLocalScale(tweens, today->transform(), glm::vec3(0), MOTION_TWEEN_DURATION)).OnComplete([self, firstDeal] {
            DailyRewardScreen* screen = self.get();
            if (!screen) return;
            DayColumnParts& c = screen->columns[0];
            DailySetActiveOf(c.multiRewardContainer, false);
            if (RewardDealTile* tile = c.singleRewardUI.get()) {
                tile->object().SetActive(true);
                // A currency reward may have left the tile shorter by SMALL_SPRITE_OFFSET, so it
                // gets its built size back for the deal.
                Platform::RectOf(tile->object()).SetSizeDelta(c.singleStartSizeDelta);
                tile->Setup(firstDeal);
            }
            DailySetActive(screen->collectButton, false);
            DailySetActive(screen->shopButton, true);
            DailyWrite(screen->leftHeaderText, Localization::Of(screen->engine()).Get("DailyDealAvailable"));
            if (c.column)
                if (auto* element = c.column->object().Find<Platform::LayoutElement>()) element->flexibleHeight = 1;
        }), "today shrinks");
    // Switched off only when the tween completes, so that the shrinking is seen. The next display
    // switches the column on again and restores its scale.
    if (Platform::RectTransform* tomorrow = columns[1].column.get())
        t.At(0, out(Toolkit::TweenLocalScale(tweens, tomorrow->transform(), glm::vec3(0), MOTION_TWEEN_DURATION)).OnComplete([self] {
            DailyRewardScreen* screen = self.get();
            if (!screen) return;
            DayColumnParts& c = screen->columns[1];
            DailySetActiveOf(c.column, false);
            DailySetActiveOf(c.singleRewardUI, false);
            DailySetActiveOf(c.multiRewardContainer, false);
        }), "tomorrow shrinks");
    // Measured from the built size and not the current one, which may already be smaller by the
    // day's shrink.
    if (Platform::RectTransform* box = background.get())
        t.At(0, out(Toolkit::TweenSizeDelta(tweens, *box, bgStartSizeDelta - glm::vec2(0, SUBTITLE_OFFSET), MOTION_TWEEN_DURATION)),
             "background shrinks");
    // Starts at the moment the shrink above ends, when the column is at scale 0 and its callback
    // puts the deal in place.
    if (Platform::RectTransform* today = columns[0].column.get())
        t.At(MOTION_TWEEN_DURATION, out(Toolkit::TweenLocalScale(tweens, today->transform(), glm::vec3(1), MOTION_TWEEN_DURATION)),
             "today grows back");
    // Kept so that the next display or teaser can stop this one.
    showShopDealSequence_ = t.sequence;
}

// ----- the other buttons -----

void DailyRewardScreen::GoToShop() {
    // Does nothing until the teaser has brought the shop button. The popup hides even when there
    // is no menu to scroll.
    if (!shopButton || !shopButton->ActiveSelf()) return;
    Hide();
    const GameMaster* master = GameMaster::instance(engine());
    MainMenuUI* menu = master && master->pmc ? master->pmc->mainMenu.get() : nullptr;
    if (!menu) return;
    // Asked before the move, so that the page's arrival finds it.
    menu->scrollToDeals = true;
    menu->ScrollToShopPage(false);
}

// Before the teaser this does nothing, so a press that leads here does not close the popup over an
// uncollected reward.
void DailyRewardScreen::HideIfShopButtonActive() {
    if (shopButton && shopButton->ActiveSelf()) Hide();
}

void DailyRewardScreen::Hide() {
    if (disabler) disabler->Hide();
}

// Opens the chest popup for an id at the player's tier, or at tier 0 without any progress. Today's
// reward, the teaser's deal and tomorrow's reward all come through here, so the checks for a
// missing menu, player or rule are made once.
void DailyRewardScreen::ShowChestInfo(int32_t chestId) {
    Platform::Engine& eng = engine();
    GameMaster* master = GameMaster::instance(eng);
    PlayerModelCoordinator* pmc = master ? master->pmc.get() : nullptr;
    const SDD::Player* player = pmc ? pmc->player.get() : nullptr;
    MainMenuUI* menu = pmc ? pmc->mainMenu.get() : nullptr;
    UnlockChestPopup* popup = menu ? menu->unlockChestPopup.get() : nullptr;
    if (!popup || !player || !master->MetaRuleset) return;
    const SDD::ChestContentsRarityRule* rule = master->MetaRuleset->GetChestById(chestId);
    // No chest (or one the rules do not know): nothing to describe.
    if (!rule) return;
    // The key is the chest's ChestName with "_Name" after it, so a chest called Gold would look up
    // "Gold_Name".
    const std::string name = Localization::Of(eng).Get(rule->ChestName.value_or("") + "_Name");
    const int32_t tier = player->PlayerProgress ? player->PlayerProgress->Tier : 0;
    popup->Show(pmc, name, chestId, tier, std::numeric_limits<int32_t>::max(), false, false, {}, {}, {});
}

void DailyRewardScreen::OnTodayChestInfoPress() {
    // Before the teaser tomorrow's column shows; a day list without tomorrow hides it from the
    // start, so the teaser's shop button tells the two apart there.
    const bool tomorrowShown = columns[1].column && columns[1].column->object().ActiveInHierarchy();
    if (tomorrowShown || !(shopButton && shopButton->ActiveSelf())) {
        ShowChestInfo(todayChestId);
        return;
    }
    // After collecting, today's column draws the shop's first deal.
    const GameMaster* master = GameMaster::instance(engine());
    const SDD::Player* player = master && master->pmc ? master->pmc->player.get() : nullptr;
    // The deals are read from the store at the press, so the list is tested again; if it has
    // become empty, the press does nothing.
    if (player && player->StoreContents && player->StoreContents->DailyDeals && !player->StoreContents->DailyDeals->empty())
        ShowChestInfo(player->StoreContents->DailyDeals->front().ChestId);
}

void DailyRewardScreen::OnTomorrowChestInfoPress() { ShowChestInfo(tomorrowChestId); }

// firstPlaceId stays empty until a global board with rows has come, and a press before that sends
// nothing. The profile is fetched by request and shown only if the screen and the menu's popup
// still exist when it arrives.
void DailyRewardScreen::OnTopLeaderPress() {
    if (firstPlaceId.empty()) return;
    const Platform::Ref<DailyRewardScreen> self(*this);
    std::make_shared<PublicProfileWebRequest>(engine())->Send(firstPlaceId, [self](const SDD::PlayerProfile& profile) {
        if (!self) return;
        const GameMaster* master = GameMaster::instance(self->engine());
        MainMenuUI* menu = master && master->pmc ? master->pmc->mainMenu.get() : nullptr;
        if (PlayerProfileUI* popup = menu ? menu->playerProfileUI.get() : nullptr) popup->Show(profile);
    });
}

// Needs no request, unlike the leader's profile: this one is made from the local player and the
// rules.
void DailyRewardScreen::OnMyRankingPress() {
    const GameMaster* master = GameMaster::instance(engine());
    PlayerModelCoordinator* pmc = master ? master->pmc.get() : nullptr;
    MainMenuUI* menu = pmc ? pmc->mainMenu.get() : nullptr;
    PlayerProfileUI* popup = menu ? menu->playerProfileUI.get() : nullptr;
    if (popup && pmc->player && master->MetaRuleset) popup->Show(pmc->player->GetPlayerProfile(*master->MetaRuleset));
}

namespace {
// Serves both the top clan and the player's own. An empty id, from a board not yet filled or a
// player without a clan, sends nothing. The callback holds the engine and not the screen, so the
// clan can open after the popup is gone, and the engine has to outlive the request.
void DailyShowClan(Platform::Engine& engine, const std::string& clanId) {
    if (clanId.empty()) return;
    std::make_shared<ClanInfoWebRequest>(engine)->Send(clanId, [&engine](const SDD::ClanInfoPayload& info) {
        const GameMaster* master = GameMaster::instance(engine);
        MainMenuUI* menu = master && master->pmc ? master->pmc->mainMenu.get() : nullptr;
        if (ClanUI* clans = menu ? menu->clanScreen.get() : nullptr) clans->ShowClanInfo(info);
    }, 0);
}
}  // namespace

void DailyRewardScreen::OnTopClanPress() { DailyShowClan(engine(), firstPlaceClanId); }

void DailyRewardScreen::OnMyClanPress() {
    const GameMaster* master = GameMaster::instance(engine());
    const SDD::Player* player = master && master->pmc ? master->pmc->player.get() : nullptr;
    if (player) DailyShowClan(engine(), player->ClanID.value_or(""));
}

// ----- the day's turn -----

Platform::Routine DailyRewardScreen::TimerRefresh() {
    // Works in two phases: it counts down to the next UTC midnight, then looks once a second for a
    // login entry other than the one seen at the start. When it finds one it shows it, starts a
    // new run for the following day and ends.
    Platform::Engine& eng = engine();
    // Looks the entry up through the master each time, since player and inbox may change between
    // two waits. The pointer it returns is therefore used before the next co_await and not kept
    // across it.
    const auto entryOf = [&eng](Platform::UtcTime at) -> const SDD::PlayerInboxEntry* {
        const GameMaster* master = GameMaster::instance(eng);
        const SDD::Player* player = master && master->pmc ? master->pmc->player.get() : nullptr;
        return player && player->Inbox ? player->Inbox->GetLoginEntryToday(ToDateTime(at)) : nullptr;
    };
    const auto ready = [&eng] {
        const GameMaster* master = GameMaster::instance(eng);
        return master && master->pmc && master->pmc->player;
    };
    Platform::UtcTime now = Now();
    const int64_t perDay = DateTime::TicksPerDay;
    const int64_t ticks = now.time_since_epoch().count();
    // Integer division rounds towards zero, so times before the epoch need the shift to round
    // down: tick -1 belongs to day -1, where plain division would give 0.
    const int64_t today = ticks >= 0 ? ticks / perDay : (ticks - perDay + 1) / perDay;
    const Platform::UtcTime nextDay{Platform::UtcTicks((today + 1) * perDay)};
    std::string seenId;
    while (!ready()) co_await Platform::NextFrame();
    // The entry already there at the start counts as seen, so it is not shown a second time. With
    // none, seenId stays empty and a later entry with an id counts as new.
    if (const SDD::PlayerInboxEntry* entry = entryOf(now)) seenId = entry->id.value_or("");

    // The first pass does not wait, so the label is right at once. With exactly 0 left it still
    // writes the label; the first negative value ends the countdown.
    for (bool first = true, turned = false; !turned; first = false) {
        if (!first) co_await Platform::WaitRealSeconds(1);
        // Without a player the pass is skipped, but `first` still becomes false, so the loop goes
        // on waiting a second at a time instead of spinning.
        if (!ready()) continue;
        now = Now();
        const Platform::UtcTicks remaining = nextDay - now;
        if (remaining.count() >= 0)
            DailyWrite(countdownLabel, UIStringUtils::TimeStringForSeconds(Localization::Of(eng), remaining, true, true));
        else
            turned = true;
    }
    // Read again after the turn, so that the lookups below ask for the new day and not for the one
    // that has just ended.
    now = Now();
    for (bool first = true;; first = false) {
        if (!first) co_await Platform::WaitRealSeconds(1);
        const SDD::PlayerInboxEntry* entry = entryOf(now);
        // The new entry may come some time after midnight. Until then the lookup gives null or the
        // seen id, and the loop keeps asking.
        if (entry && entry->id.value_or("") != seenId) {
            // Copied, so that the display does not depend on an entry that belongs to the inbox.
            const SDD::PlayerInboxEntry found = *entry;
            DisplayDailyLoginBonusMessage(found);
            // The new run works out its own midnight and takes the entry just shown as seen, so
            // this one can end.
            StartRoutine(TimerRefresh());
            co_return;
        }
    }
}

}  // namespace Quarrystone::Drovn::Game
