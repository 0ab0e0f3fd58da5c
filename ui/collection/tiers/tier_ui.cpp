/*
 * Builds the list of tiers and plays the animations for opening it and for moving up or down a
 * tier. TierScreen::Show makes the entries top tier first, lays them out bare, then has
 * TierEntryUI::Initialize fill them with rule data and card tiles. The entries of one build share
 * a single list of upcoming card ids, and they draw on spare tiles that TierScreen::MakeAhead
 * prepares while the list is closed. A tier change runs from CheckDelayedTierChange through
 * DoTierChangeAnimation and Show to TierUp or TierDown. Show raises `build`, and the delayed steps
 * check it so that one left from an earlier build does nothing to the new entries.
 */
#include "ui/collection/tiers/tier_ui.h"

#include <algorithm>
#include <type_traits>
#include <limits>
#include <optional>
#include <stdexcept>
#include <unordered_map>

#include "app/player_model_coordinator.h"
#include "platform/text/localization.h"
#include "platform/text/number_format.h"
#include "platform/text/text_format.h"
#include "platform/ui/ui_system.h"
#include "presentation/battle_presentation.h"
#include "presentation/main_menu.h"
#include "presentation/shop.h"
#include "rules/json/record.h"
#include "rules/player_profile.h"
#include "rules/shared_constants.h"
#include "ui/collection/deck/deck_card_ui.h"
#include "ui/collection/deck/deck_support.h"
#include "ui/toolkit/chest_ui.h"
#include "ui/toolkit/member_tween.h"
#include "ui/toolkit/popup_handler.h"
#include "ui/toolkit/screen_parts.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;
using Platform::Ease;
using Tile = DeckBuildingCardUI;

namespace {

// The list's fixed values (seconds unless said).
constexpr struct {
    // The drop and rise are distances, not seconds. The two shares split tierIconIntroDuration and
    // add up to 1, so changing one without the other changes the total length of the banner's
    // move.
    float introDrop = 250, introRise = 60, introUpShare = 0.7f, introDownShare = 0.3f, pointsFade = 0.2f;
    float shineX = 280, shineSeconds = 0.5f, shineAt = 1.6f;
    // cardDrop is a distance. cardRowStep is the extra delay per column, so a row of four starts
    // its tiles at 0, 0.05, 0.10 and 0.15 seconds past the common delay.
    float cardDrop = 250, cardRiseSeconds = 0.6f, cardRowStep = 0.05f;
    int cardsPerRow = 4;
    float upFade = 0.25f, upPause = 0.25f, upCardsAfter = 0.9f, upCardStep = 0.22f;
    float downPause = 1.2f, downLostPunchAt = 0.3f, downRest = 0.7f, downNewPunchAt = 2.2f, downEntryPunchAt = 2.3f;
    float downCardsAfter = 0.6f, downCardStep = 0.2f;
    glm::vec3 tilePunch{0.05f, 0.05f, 0.05f}, battlefieldPunch{0.05f, 0.05f, 0.05f}, entryPunch{0.02f, 0.02f, 0.02f};
    float tilePunchSeconds = 0.2f, openWait = 0.25f;
} kTier;

// Folds an out-of-range tier onto the nearest end, so -1 becomes 0. Callers rely on this before
// they index rule lists or entries.
int32_t TierClamp(int32_t tier) noexcept { return std::clamp(tier, 0, TierEntryUI::TopTier); }

std::string TierTextOf(Platform::Engine& engine, std::string_view key) { return DeckSupport::Localized(engine, key); }

// Null covers both a missing player and a player without progress. The pointer looks into the
// player's own data, so callers use it at once and don't keep it.
const SDD::PlayerProgress* TierProgress(Platform::Engine& engine, PlayerModelCoordinator* pmc) {
    const SDD::Player* player = DeckSupport::PlayerOf(engine, pmc);
    return player && player->PlayerProgress ? &*player->PlayerProgress : nullptr;
}

// Also false when no player is available, so cards then count as not owned.
bool TierOwns(Platform::Engine& engine, PlayerModelCoordinator* pmc, int32_t cardId) {
    const SDD::Player* player = DeckSupport::PlayerOf(engine, pmc);
    return player && player->GetCardById(cardId);
}


// Does nothing when the label is unset, which lets a template leave a label out.
void TierWrite(const Platform::Ref<Platform::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

// One tile of a tier: its card's rules and, for a coming-soon card, its place in the upcoming list.
struct TierCard {
    // Both pointers look into the rulesets and own nothing; TierCards fills in both, so its
    // callers dereference them without a check.
    const SDD::MetaCardRule* meta = nullptr;
    const SDD::CardRule* battle = nullptr;
    std::optional<int32_t> comingSoon;
};

// The tiles of tier `at` in order: its cards in the rules' order, then its coming-soon cards by
// release date.
std::vector<TierCard> TierCards(Platform::Engine& engine, PlayerModelCoordinator* pmc, int32_t at, const std::vector<int32_t>& upcoming) {
    // Works in two passes over different lists: the first takes the ordinary cards from the rules,
    // the second the coming-soon ones from `upcoming`.
    std::vector<TierCard> out;
    const SDD::MetaRuleset* meta = DeckSupport::MetaRules(engine);
    const SDD::BattleRuleset* battle = DeckSupport::BattleRules(engine);
    // Without both rulesets a tier has no tiles, and Initialize then hides the tile container.
    if (!meta || !battle || !meta->Cards) return out;
    const auto isUpcoming = [&upcoming](int32_t id) { return std::find(upcoming.begin(), upcoming.end(), id) != upcoming.end(); };
    for (const SDD::MetaCardRule& rule : *meta->Cards) {
        if (!meta->IsCardPlayable(rule.CardId) || rule.AvailableTier != at) continue;
        // An upcoming card the player already owns stays in this pass as an ordinary tile. One not
        // owned is left to the second pass, whose ownership test is the reverse, so an upcoming
        // card isn't listed by both.
        if (isUpcoming(rule.CardId) && !TierOwns(engine, pmc, rule.CardId)) continue;
        if (const SDD::CardRule* battleRule = battle->GetCardRule(rule.CardId)) out.push_back({&rule, battleRule, std::nullopt});
    }
    for (size_t idx = 0; idx < upcoming.size(); ++idx) {
        const int32_t id = upcoming[idx];
        const SDD::MetaCardRule* rule = meta->GetCardRule(id);
        const SDD::CardRule* battleRule = battle->GetCardRule(id);
        if (!rule || !battleRule || rule->AvailableTier != at || TierOwns(engine, pmc, id)) continue;
        // The stored place counts through the whole upcoming list, not this tier's share of it:
        // with upcoming ids {7, 9, 12} and only 12 in this tier, its place is 2.
        out.push_back({rule, battleRule, static_cast<int32_t>(idx)});
    }
    return out;
}

// A snapshot for the current clock. Cards released later are taken out of the shared copy by
// ComingSoonCheck, not by asking again.
std::vector<int32_t> UpcomingNow(Platform::Engine& engine) {
    const SDD::MetaRuleset* meta = DeckSupport::MetaRules(engine);
    return meta ? SDD::Card::GetUpcomingCards(*meta, DeckSupport::Now(engine), SDD::CardType::Any) : std::vector<int32_t>{};
}

bool IsSpell(const SDD::CardRule& rule) noexcept { return rule.CardType == SDD::CardType::Spell; }

// Made ahead where the list's layout will put it: the column and the grid anchor what they place at
// its parent's top left, an entry as wide as the list and as high as its tier's entry, a tile as
// large as it is made. The layout then only moves them, rather than reshaping each with everything
// inside it (a guess that misses costs a reshape, never a wrong place).
constexpr glm::vec2 kPlacedAnchor{0, 1};

// Puts both anchors on one point, so the size delta is the object's full size rather than a margin
// against its parent. Without `size` the object keeps the size delta it was made with.
void PlaceAhead(Platform::GameObject& object, std::optional<glm::vec2> size) {
    Platform::RectTransform* rect = object.Find<Platform::RectTransform>();
    if (!rect) return;
    rect->SetAnchors(kPlacedAnchor, kPlacedAnchor);
    if (size) rect->SetSizeDelta(*size);
}

// Takes a made-ahead object of `spares` (the first still alive), or null when none is left.
Platform::GameObject* TakeSpare(std::vector<Platform::Ref<Platform::GameObject>>& spares) {
    // Takes from the front because MakeAhead fills the entry pool from the top tier down and Show
    // asks in the same order, so a spare already has the height its tier needs. Destroyed objects
    // met on the way are dropped for good.
    while (!spares.empty()) {
        Platform::Ref<Platform::GameObject> next = spares.front();
        spares.erase(spares.begin());
        if (next && !next->IsDestroyed()) return next.get();
    }
    return nullptr;
}

Platform::Tween PunchContent(Platform::Tweens& tweens, Tile& tile, int vibrato, float elasticity) {
    // Scales the content inside the tile where there is one, leaving the tile's own scale, which
    // MakeTile sets to 1, untouched.
    Platform::Transform& t = tile.contentRoot ? tile.contentRoot->transform() : tile.transform();
    return Toolkit::PunchLocalScale(tweens, t, kTier.tilePunch, kTier.tilePunchSeconds, vibrato, elasticity);
}

}  // namespace

// ================================================================================================
// One entry

Platform::GameObject* SpareTiles::Take(bool spell) { return TakeSpare(kinds[spell ? 1 : 0]); }

// MakeAhead, Show and Initialize all take the height from here, so a spare, the first layout and
// the finished entry agree and nothing needs reshaping.
float TierEntryUI::HeightOf(int32_t tier) noexcept { return TierClamp(tier) >= FirstPrestigeTier ? PrestigeHeight : PlainHeight; }

// Index 0 counts the tiles that aren't spells, index 1 the spells, matching SpareTiles::kinds. The
// count goes through TierCards, as Initialize does, so the spares match what a build at this
// moment would ask for.
std::array<size_t, 2> TierEntryUI::TileCounts(Platform::Engine& engine, PlayerModelCoordinator* pmc) {
    std::array<size_t, 2> counts{};
    const std::vector<int32_t> upcoming = UpcomingNow(engine);
    for (int32_t tier = 0; tier <= TopTier; ++tier)
        for (const TierCard& card : TierCards(engine, pmc, tier, upcoming)) ++counts[IsSpell(*card.battle) ? 1 : 0];
    return counts;
}

// Ends the tweens that move this entry's parts, so that none goes on driving them after the entry
// is gone.
void TierEntryUI::OnDestroyed() {
    tierCardAnimation.Kill();
    for (Platform::Tween& rise : cardRises) rise.Kill();
}

// Looks in the list shared by the entries of a build, so a card that one entry has released stops
// being upcoming for the others too.
bool TierEntryUI::Upcoming(int32_t cardId) const {
    return upcomingCards && std::find(upcomingCards->begin(), upcomingCards->end(), cardId) != upcomingCards->end();
}

// Returns an empty reference when the template or the container is missing, and the caller skips
// that card.
Platform::Ref<Tile> TierEntryUI::MakeTile(const SDD::MetaCardRule& meta, const SDD::CardRule& rule, PlayerModelCoordinator* pmc) {
    const Platform::Prefab& prefab = IsSpell(rule) ? spellCardTemplate : warriorCardTemplate;
    if (!prefab || !cardUIContainer) return {};
    Platform::Transform& under = cardUIContainer->object().transform();
    // The pool is lent to the entry only while Show runs Initialize. Without a pool, or once it
    // has run out, the tile is instantiated from the template, so spares save time but are never
    // required.
    Platform::GameObject* spare = spareTiles ? spareTiles->Take(IsSpell(rule)) : nullptr;
    if (spare) spare->transform().SetParent(&under, false);
    Platform::GameObject& made = spare ? *spare : engine().Instantiate(prefab, &under);
    // A spare comes from another parent, so its scale is set explicitly to make it look the same
    // as a tile made in place.
    made.transform().SetLocalScale(glm::vec3(1));
    made.SetName(std::string(DeckSupport::CardName(engine(), rule.CardId)));
    Tile* tile = made.Find<Tile>();
    if (!tile) throw std::logic_error("the tier entry's card template has no card tile at its root");
    tile->SetUp();
    tile->Initialize(pmc, &meta, &rule, 0, Tile::DisplayLocation::TierUI);
    return Platform::Ref<Tile>(*tile);
}

// `tier` keeps the number as given, while `at` is the clamped one used for rule lookups. With
// doingTierChangeAnim the entry is filled in but plays no intro, since TierUp or TierDown animates
// the list instead.
void TierEntryUI::Initialize(int32_t t, PlayerModelCoordinator* pmc, int32_t playerTier, bool doingTierChangeAnim, UpcomingCards upcoming) {
    Platform::Engine& eng = engine();
    tier = t;
    const int32_t at = TierClamp(t);
    // A null list becomes an empty one, because the tile loop below dereferences it without a
    // check.
    upcomingCards = upcoming ? std::move(upcoming) : std::make_shared<std::vector<int32_t>>();
    cards.clear();
    comingSoonCards.clear();
    // The banner's resting height has to be read before PlayIntro moves the banner down, as the
    // intro uses it as its end point.
    battlefieldRect = battlefieldContainer;
    battlefieldPosY = battlefieldRect ? battlefieldRect->anchoredPosition().y : 0;
    Toolkit::Show(iconShine, false);

    const SDD::MetaRuleset* meta = DeckSupport::MetaRules(eng);
    const SDD::PlayerProgress* progress = TierProgress(eng, pmc);
    // The rule lists are indexed by tier. A missing or too short list gives no value and the label
    // is left blank: with 5 entries, tier 4 is the last to find one.
    const auto listAt = [at](const std::optional<std::vector<int32_t>>& list) -> std::optional<int32_t> {
        if (!list || static_cast<size_t>(at) >= list->size()) return std::nullopt;
        return (*list)[static_cast<size_t>(at)];
    };
    const std::optional<int32_t> points = meta ? listAt(meta->TierRules) : std::nullopt;
    TierWrite(requiredVictoryPoints, points ? Platform::FormatNumber(*points, "N0") : std::string());

    const SDD::KingdomId kingdom = SDD::KingdomLogic::GetKingdomForTier(at);
    SpriteManager* sprites = SpriteManager::instance(eng);
    if (battlefieldImage && sprites)
        battlefieldImage->sprite = sprites->SpriteAt(sprites->kingdomBanners, static_cast<int64_t>(kingdom), "kingdomBanners");
    if (battlefieldName) {
        // The kingdom's enum name doubles as the localization key's stem and as the fallback text,
        // so a missing translation shows the plain name instead of an empty label.
        const std::string id(Json::EnumName(kingdom).value_or("None"));
        const std::string& text = Platform::Localization::Of(eng).Get(id + "_Name");
        battlefieldName->SetText(text.empty() ? id : text);
    }

    const bool prestige = at >= FirstPrestigeTier;
    Toolkit::Show(tierLabel, !prestige);
    // Tiers count from 0 in the data and from 1 on screen, so tier 0 is shown as 1.
    if (!prestige) TierWrite(tierLabel, Platform::FormatText(TierTextOf(eng, "TierNumber"), {at + 1}));
    const std::optional<int32_t> reset = meta ? listAt(meta->TierResetRules) : std::nullopt;
    Toolkit::Show(seasonMarkerBar, prestige);
    if (prestige) TierWrite(seasonMarkerBar, reset ? Platform::FormatNumber(*reset, "N0") : std::string());

    // `cards` keeps the order of TierCards, and TierUp and TierDown later address the tiles by
    // their index in it.
    for (const TierCard& card : TierCards(eng, pmc, at, *upcomingCards)) {
        Platform::Ref<Tile> tile = MakeTile(*card.meta, *card.battle, pmc);
        if (!tile) continue;
        cards.push_back(tile);
        // A coming-soon tile goes in both lists: in `cards` so that it animates with the rest, and
        // in comingSoonCards so that ComingSoonCheck can refresh and release it.
        if (!card.comingSoon) continue;
        comingSoonCards.push_back(tile);
        tile->MarkCardComingSoon();
        tile->DoComingSoonUpdate(*card.comingSoon);
        tile->displayLocation = Tile::DisplayLocation::ComingSoon;
    }
    Toolkit::Show(cardUIContainer, !cards.empty());

    Toolkit::Show(prestigeChestRewardBackground, prestige);
    Toolkit::Show(prestigeBannerParent, prestige);
    // Show has already set this same height before its first layout, so for its entries this
    // changes nothing.
    if (Platform::LayoutElement* size = object().Find<Platform::LayoutElement>()) size->preferredHeight = HeightOf(tier);
    // Without progress the best tier is -1, which equals no tier in the list, so no entry gets the
    // look of the season's best. The current tier falls back to 0, the lowest.
    const int32_t best = progress ? progress->CurrentSeasonBestTier : -1;
    const int32_t current = progress ? progress->Tier : 0;
    // The slots start hidden, and those with an award are shown again below, so entries without
    // awards show none.
    for (const Platform::Ref<Platform::Image>& slot : bonusCards) Toolkit::Show(slot, false);
    if (prestige) {
        const int32_t p = at - FirstPrestigeTier;
        TierWrite(prestigeBannerLabel, TierTextOf(eng, "PrestigeTier_" + std::to_string(p)));
        const int32_t prestigeId = meta ? meta->GetChestIDByName(SpriteManager::PrestigeChestName) : 0;
        // The reference is pointed at the replacement chest, so that the graying here and the
        // later change in TierUp act on the chest on screen. If there is no replacement, the old
        // reference stays.
        if (sprites && prestigeChestReward)
            if (ChestUI* chest = sprites->ReplaceChestUI(prestigeId, p, *prestigeChestReward)) prestigeChestReward = *chest;
        prestigeChestGray = false;
        // This chest is in colour only on the season's best tier. During a tier change it starts
        // gray even there, which leaves TierUp's last step something to reveal.
        SetChestGray(prestigeChestReward, tier != best || doingTierChangeAnim, prestigeChestGray);
        const int32_t guardian = meta ? meta->GetChestIDByName("GuardianBattle3") : 0;
        // The battle chests have consecutive ids starting at GuardianBattle3: if that were 40, the
        // third prestige tier (p = 2) would use 42. An id of 0 or less skips the lookup.
        const SDD::ChestContentsRarityRule* battleChest = guardian > 0 && meta ? meta->GetChestById(guardian + p) : nullptr;
        if (sprites && prestigeBattleReward && guardian > 0)
            if (ChestUI* chest = sprites->ReplaceChestUI(guardian + p, p, *prestigeBattleReward)) prestigeBattleReward = *chest;
        prestigeBattleChestGray = false;
        // Unlike the season chest above, this one is in colour for the current tier and the
        // prestige tiers below it, except that the current tier's starts gray during a tier
        // change.
        SetChestGray(prestigeBattleReward, current < tier || (tier == current && doingTierChangeAnim), prestigeBattleChestGray);
        // Awards past the slots are dropped; a missing chest shows none.
        if (battleChest && battleChest->BonusCardAwards) {
            const auto& awards = *battleChest->BonusCardAwards;
            for (size_t i = 0; i < awards.size() && i < bonusCards.size(); ++i) {
                if (!bonusCards[i]) continue;
                Toolkit::Show(bonusCards[i], true);
                if (sprites) sprites->SetCardArt(awards[i].CardId, bonusCards[i].get());
                // The quantity and chance labels are separate lists that may be shorter than the
                // slots, so each is checked on its own.
                if (i < bonusCardQuantity.size()) TierWrite(bonusCardQuantity[i], "x" + Platform::FormatNumber(awards[i].CardQuantity, "N0"));
                if (i < bonusCardChance.size()) TierWrite(bonusCardChance[i], std::to_string(awards[i].IntChance) + "%");
            }
        }
        // Sets the slider without raising its change event, so listeners don't take this for input
        // by the player.
        if (dropRateSlider) dropRateSlider->SetValueWithoutNotify(static_cast<float>(tier - 8));
    }
    // Entries above the player's tier turn gray: with playerTier 5, tiers 6 and up do.
    SetGrayscale(pmc, playerTier < tier, false);
    // Has to follow SetGrayscale, which would otherwise put the gray material back if this image
    // is in its list. The best tier of the season can lie above the current one, so a gray entry
    // can still have this background in colour.
    if (seasonRewardBG && tier == best) seasonRewardBG->material.clear();
    if (doingTierChangeAnim) return;
    PlayIntro(playerTier);
    AnimateCardsUp();
}

// `state` records what was last asked for, even if there is no chest to apply it to. TierUp reads
// it to decide whether there is anything to reveal.
void TierEntryUI::SetChestGray(const Platform::Ref<ChestUI>& chest, bool gray, bool& state) {
    state = gray;
    if (chest) chest->SetGrayscale(gray);
}

// The banner starts below its place, overshoots it and settles back. For a resting height of 0 it
// goes from -250 up to 60 in the first 70% of the duration, then down to 0 in the rest.
void TierEntryUI::PlayIntro(int32_t playerTier) {
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    tierCardAnimation.Kill();
    // Stays false until the whole sequence has run, and Disable looks at it before killing the
    // sequence.
    tierUISequenceComplete = false;
    Toolkit::Timeline t{tweens};
    tierCardAnimation = t.sequence;
    const float d = tierIconIntroDuration;
    if (battlefieldRect) {
        battlefieldRect->SetAnchoredPosition({0, battlefieldPosY - kTier.introDrop});
        t.Append(TweenAnchoredY(tweens, *battlefieldRect, battlefieldPosY + kTier.introRise, d * kTier.introUpShare).SetEase(Ease::OutCubic), "battlefieldRect moves");
        t.Append(TweenAnchoredY(tweens, *battlefieldRect, battlefieldPosY, d * kTier.introDownShare).SetEase(Ease::InCubic), "battlefieldRect moves");
    }
    // Join starts the fade together with the tween appended just before it, so with a banner
    // present the points appear while it settles.
    if (victoryPointsAlpha) {
        victoryPointsAlpha->SetAlpha(0);
        t.Join(TweenAlpha(tweens, *victoryPointsAlpha, 1, kTier.pointsFade), "victoryPointsAlpha fades");
    }
    // Only the entry of the player's own tier gets the shine. It crosses from -280 to 280 and is
    // then hidden, so it doesn't stay parked beside the banner.
    if (tier == TierClamp(playerTier) && iconShine) {
        iconShine->object().SetActive(true);
        iconShine->SetAnchoredPosition({-kTier.shineX, 0});
        const Platform::Ref<Platform::RectTransform> shine = iconShine;
        t.Append(TweenAnchoredX(tweens, *iconShine, kTier.shineX, kTier.shineSeconds).OnComplete([shine] {
            Toolkit::Show(shine, false);
        }), "iconShine moves");
    }
    // Moves everything added so far back by the delay. The start positions above were set
    // directly, so the banner already waits in its lowered place meanwhile.
    tierCardAnimation.PrependInterval(tierIconIntroDelay);
    const Platform::Ref<TierEntryUI> self(*this);
    tierCardAnimation.OnComplete([self] {
        if (self) self->tierUISequenceComplete = true;
    });
    tierCardAnimation.SetTarget(*this);
}

void TierEntryUI::AnimateCardsUp() {
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    // Ends earlier rises first, so that two tweens don't pull the same content in different
    // directions.
    for (Platform::Tween& rise : cardRises) rise.Kill();
    cardRises.clear();
    for (size_t i = 0; i < cards.size(); ++i) {
        Tile* tile = cards[i].get();
        if (!tile || !tile->contentRoot) continue;
        // The content inside the tile is what moves, because the tile's own position belongs to
        // the grid that lays the tiles out.
        Platform::RectTransform& content = *tile->contentRoot;
        content.SetAnchoredPosition({0, -kTier.cardDrop});
        cardRises.push_back(TweenAnchoredY(tweens, content, 0, kTier.cardRiseSeconds)
                                .SetEase(Ease::OutBack)
                                .SetDelay(tierIconIntroDelay + static_cast<float>(i % kTier.cardsPerRow) * kTier.cardRowStep));
    }
}

// skipCards changes only the entry's images, which lets TierUp bring the banner back in colour
// while the tiles are still waiting for their own steps. Tiles of upcoming cards keep their look
// either way, and an empty material name stands for the default one.
void TierEntryUI::SetGrayscale(PlayerModelCoordinator*, bool isGray, bool skipCards) {
    if (!skipCards)
        for (const Platform::Ref<Tile>& tile : cards) {
            if (!tile || Upcoming(tile->cardId)) continue;
            if (isGray) tile->MarkCardUnfound();
            else tile->MarkCardFound();
        }
    for (const Platform::Ref<Platform::Image>& image : imagesToGreyscale)
        if (image) image->material = isGray ? std::string(Platform::UiMaterials::Grayscale) : std::string();
}

// Cheap to call often: until nextComingSoonUpdate has passed it returns before doing any work.
void TierEntryUI::ComingSoonCheck() {
    Platform::Engine& eng = engine();
    if (!upcomingCards || upcomingCards->empty()) return;
    const double now = eng.time().Now();
    if (now <= nextComingSoonUpdate) return;
    // The normal interval is set first. A tile whose update returns true replaces it with the
    // last-hour interval, and one such tile is enough for the whole entry.
    nextComingSoonUpdate = now + ComingSoonCheckSeconds;
    const SDD::MetaRuleset* meta = DeckSupport::MetaRules(eng);
    if (!meta) return;
    const DateTime clock = DeckSupport::Now(eng);
    // Released tiles are gathered first and handled afterwards, since erasing from comingSoonCards
    // inside the loop over it would invalidate the iteration.
    std::vector<Platform::Ref<Tile>> released;
    for (const Platform::Ref<Tile>& tile : comingSoonCards) {
        if (!tile) continue;
        // The place is looked up afresh each time because releases shift it: once the card at 0
        // has gone, the one at 3 moves to 2. A card that another entry has already taken out of
        // the shared list counts as released here.
        const auto at = std::find(upcomingCards->begin(), upcomingCards->end(), tile->cardId);
        const SDD::MetaCardRule* rule = meta->GetCardRule(tile->cardId);
        if (at != upcomingCards->end() && rule && SDD::SharedConstants::CardComingSoon(tile->cardId, *rule, clock)) {
            if (tile->DoComingSoonUpdate(static_cast<int32_t>(at - upcomingCards->begin()))) nextComingSoonUpdate = now + LastHourCheckSeconds;
        } else {
            released.push_back(tile);
        }
    }
    for (const Platform::Ref<Tile>& tile : released) {
        std::erase(comingSoonCards, tile);
        // Initializing again with the tile's own rules turns it back into an ordinary tier tile,
        // including its display location, which Initialize of the entry had set to ComingSoon.
        tile->Initialize(DeckSupport::Coordinator(eng), tile->metaCardRule, tile->battleCardRule, 0, Tile::DisplayLocation::TierUI);
        if (!TierOwns(eng, nullptr, tile->cardId)) tile->MarkCardUnfound();
        // The list is shared, so from here on Upcoming says no for this card in the other entries
        // as well.
        std::erase(*upcomingCards, tile->cardId);
    }
}

// The popup gets the tier as an offset from the first prestige tier, the same number Initialize
// uses for this chest's art.
void TierEntryUI::OnChestPress() {
    Platform::Engine& eng = engine();
    PlayerModelCoordinator* pmc = DeckSupport::Coordinator(eng);
    MainMenuUI* menu = pmc ? pmc->mainMenu.get() : nullptr;
    const SDD::MetaRuleset* meta = DeckSupport::MetaRules(eng);
    if (!menu || !menu->unlockChestPopup || !meta) return;
    menu->unlockChestPopup->Show(pmc, TierTextOf(eng, "Prestige_Name"), meta->GetChestIDByName(SpriteManager::PrestigeChestName),
                                 TierClamp(tier) - FirstPrestigeTier, std::numeric_limits<int32_t>::max(), false, false, {}, {}, {});
}

void TierEntryUI::OnBattleChestPress() {
    Platform::Engine& eng = engine();
    PlayerModelCoordinator* pmc = DeckSupport::Coordinator(eng);
    MainMenuUI* menu = pmc ? pmc->mainMenu.get() : nullptr;
    const SDD::MetaRuleset* meta = DeckSupport::MetaRules(eng);
    if (!menu || !menu->unlockChestPopup || !meta) return;
    // The same offset and id arithmetic as in Initialize, so the popup shows the chest that the
    // entry displays.
    const int32_t p = TierClamp(tier) - FirstPrestigeTier;
    const int32_t id = meta->GetChestIDByName("GuardianBattle3") + p;
    const SDD::ChestContentsRarityRule* rule = meta->GetChestById(id);
    const std::string name = rule && rule->ChestName ? *rule->ChestName : std::string();
    menu->unlockChestPopup->Show(pmc, TierTextOf(eng, name + "_Name"), id, p, std::numeric_limits<int32_t>::max(), false, false, {}, {}, {});
}

// An entry keeps no pointer to its list, so it goes through the main menu. If the menu's tier UI
// isn't a TierScreen, the cast gives null and nothing happens.
void TierEntryUI::OnBattleChestInfoPress() {
    PlayerModelCoordinator* pmc = DeckSupport::Coordinator(engine());
    MainMenuUI* menu = pmc ? pmc->mainMenu.get() : nullptr;
    if (auto* list = menu ? dynamic_cast<TierScreen*>(menu->tierUI.get()) : nullptr) list->ShowPrestigeBattleChestInfo();
}

// Only a finished intro is killed; one still running is left to go on.
void TierEntryUI::Disable() {
    if (tierUISequenceComplete) tierCardAnimation.Kill();
}

// ================================================================================================
// The list

int32_t TierScreen::InverseTierPosition(int32_t tier) noexcept { return TierEntryUI::TopTier - TierClamp(tier); }

// Turns an entry's place into a scroll position, with 1 at the top of the list and 0 at the
// bottom. H is the content's height, V the viewport's, and y is negative below the top. For H
// 3000, V 1000, y -1100, h 200 and no offset, the scrollable distance is 2000 and the result (2000
// - 1000) / 2000 = 0.5.
float TierScreen::ScrollPosition(int32_t tier, float H, float V, float y, float h, float offset) noexcept {
    // The two end tiers are pinned to the ends of the list, whatever the layout or the offset
    // says.
    if (tier <= 0) return 0;
    if (tier >= TierEntryUI::TopTier) return 1;
    const float D = H - V;
    // Content that fits the viewport has nothing to scroll, and the division below needs a
    // positive distance.
    if (D <= 0) return 0;
    return (D + offset + (y + h * 0.5f)) / D;
}

void TierScreen::OnDestroyed() {
    for (Platform::Sequence* s : {&tierUpSequence, &tierDownSequence, &scrollRoutine, &delayedRoutine, &changeRoutine}) s->Kill();
}

// Entries are stored top tier first, so the tier is turned round: with 18 entries, tier 17 is at
// index 0 and tier 0 at index 17. Gives null while no list has been built.
TierEntryUI* TierScreen::Entry(int32_t tier) const {
    const auto i = static_cast<size_t>(InverseTierPosition(tier));
    return i < tierEntries.size() ? tierEntries[i].get() : nullptr;
}

// Forces the layout first, because an entry's position and height mean nothing until the container
// has placed it. Without an entry or container the answer is the top for the top tier and the
// bottom for the others.
float TierScreen::GetTierScrollPos(int32_t tier) {
    TierEntryUI* entry = Entry(tier);
    if (!tierEntryContainer || !entry) return tier >= TierEntryUI::TopTier ? 1.0f : 0.0f;
    Platform::UiSystem::Of(engine()).ForceRebuildLayout(*tierEntryContainer);
    const float H = tierEntryContainer->rect().height;
    float V = 0;
    // Without a separate viewport, the scroll object's own rect serves as the visible area.
    if (scroll && scroll->viewport) V = scroll->viewport->rect().height;
    else if (scroll) V = Platform::RectOf(scroll->object()).rect().height;
    Platform::RectTransform& rect = Platform::RectOf(entry->object());
    return ScrollPosition(tier, H, V, rect.anchoredPosition().y, rect.rect().height, scrollPositionOffset);
}

// Show hides the header and Hide brings it back, so the two calls have to stay paired.
void TierScreen::SetHeaderShown(bool shown) {
    if (HeaderStatAnimationUI* header = HeaderStatAnimationUI::instance(engine())) header->object().SetActive(shown);
}

// Throws away the old entries and builds new ones on each call. Pass doingTierChangeAnim only when
// TierUp or TierDown follows, because the content is left transparent and they are what fades it
// in.
void TierScreen::Show(PlayerModelCoordinator* coordinator, bool doingTierChangeAnim) {
    Platform::Engine& eng = engine();
    if (disabler) disabler->Show();
    pmc = coordinator ? coordinator : DeckSupport::Coordinator(eng);
    const SDD::PlayerProgress* progress = TierProgress(eng, pmc);
    playerTier = progress ? progress->Tier : 0;
    if (tierEntryContainer) tierEntryContainer->transform().SetLocalPosition({0, 0, 0});
    // A new build: the routines of the old one end at their next step.
    ++build;
    // The old entries go: whatever still animates them ends here.
    for (Platform::Sequence* s : {&scrollRoutine, &changeRoutine, &tierUpSequence, &tierDownSequence}) s->Kill();
    for (const Platform::Ref<TierEntryUI>& entry : tierEntries) {
        if (!entry) continue;
        // Inactive objects take no part in layout, so an entry that lingers after Destroy can't
        // push the new ones out of place.
        entry->object().SetActive(false);
        eng.Destroy(entry->object());
    }
    tierEntries.clear();
    // One list for the whole build, so that a card released by one entry is released for the
    // others.
    auto upcoming = std::make_shared<std::vector<int32_t>>(UpcomingNow(eng));
    if (entryTemplate && tierEntryContainer) {
        // The entries stand first, at their heights, and are laid out before any tile is made in
        // them: the first layout then sizes 18 bare entries rather than moving every tile inside.
        Platform::Transform& under = tierEntryContainer->object().transform();
        std::vector<TierEntryUI*> made;
        made.reserve(TierCount);
        // Going from the top tier down puts the top tier first under the container and gives
        // tierEntries the order that InverseTierPosition expects.
        for (int32_t tier = TierEntryUI::TopTier; tier >= 0; --tier) {
            Platform::GameObject* spare = TakeSpare(spareEntries);
            if (spare) spare->transform().SetParent(&under, false);
            Platform::GameObject& object = spare ? *spare : eng.Instantiate(entryTemplate, &under);
            object.transform().SetLocalScale(glm::vec3(1));
            object.SetName("Tier" + std::to_string(tier));
            TierEntryUI* entry = object.Find<TierEntryUI>();
            if (!entry) throw std::logic_error("the tier list's entry template has no TierEntryUI at its root");
            if (Platform::LayoutElement* size = object.Find<Platform::LayoutElement>()) size->preferredHeight = TierEntryUI::HeightOf(tier);
            made.push_back(entry);
        }
        Platform::UiSystem::Of(eng).ForceRebuildLayout(*tierEntryContainer);
        int32_t tier = TierEntryUI::TopTier;
        // Runs in the order the entries were made, so counting down from the top tier gives each
        // the number it was named and sized for.
        for (TierEntryUI* entry : made) {
            // The pool is lent just for this call and taken back, so the entry doesn't hold on to
            // a pointer into the screen.
            entry->spareTiles = &spareTiles;
            entry->Initialize(tier--, pmc, playerTier, doingTierChangeAnim, upcoming);
            entry->spareTiles = nullptr;
            tierEntries.emplace_back(*entry);
        }
    }
    // The next build is made ahead again once the list closes, its tiles counted anew.
    tilesWanted.reset();
    // The content stays transparent until a later fade, which hides the jump to the player's tier.
    if (contentGroup) contentGroup->SetAlpha(0);
    if (!doingTierChangeAnim) StartScrollRoutine();
    SetHeaderShown(false);
}

// Does one small piece of work per call, to spread the cost of a build over many calls: first the
// entries one by one, then the tile count, then a few tiles at a time. It stops while the list is
// displayed.
void TierScreen::MakeAhead() {
    if (!entryTemplate || !spareHolder || (disabler && disabler->IsDisplayed())) return;
    Platform::Engine& eng = engine();
    Platform::Transform& holder = spareHolder->transform();
    std::erase_if(spareEntries, [](const Platform::Ref<Platform::GameObject>& o) { return !o || o->IsDestroyed(); });
    if (spareEntries.size() < TierCount) {
        Platform::GameObject& entry = eng.Instantiate(entryTemplate, &holder);
        // With n spares already there, the next one is for tier TopTier - n, the order in which
        // Show takes them, so its height fits.
        const int32_t tier = TierEntryUI::TopTier - static_cast<int32_t>(spareEntries.size());
        PlaceAhead(entry, tierEntryContainer ? std::optional(glm::vec2(tierEntryContainer->rect().width, TierEntryUI::HeightOf(tier)))
                                             : std::nullopt);
        spareEntries.emplace_back(entry);
        return;
    }
    // The tile templates are read from a spare entry, which is why the entries have to come before
    // the tiles. At this point the pool is full, so front() exists.
    const TierEntryUI* model = spareEntries.front()->Find<TierEntryUI>();
    if (!model) return;
    // Counting goes through the cards of all tiers, so it gets a call to itself and the result is
    // kept until Show clears it.
    if (!tilesWanted) {
        tilesWanted = TierEntryUI::TileCounts(eng, pmc ? pmc : DeckSupport::Coordinator(eng));
        return;
    }
    // One budget for both kinds: if the limit were 3 and one warrior tile were missing, two spell
    // tiles could still follow in the same call.
    size_t made = 0;
    for (const bool spell : {false, true}) {
        std::vector<Platform::Ref<Platform::GameObject>>& kind = spareTiles.kinds[spell ? 1 : 0];
        std::erase_if(kind, [](const Platform::Ref<Platform::GameObject>& o) { return !o || o->IsDestroyed(); });
        const Platform::Prefab& prefab = spell ? model->spellCardTemplate : model->warriorCardTemplate;
        // Spares left from before count towards the target, so only the shortfall is made. A
        // missing template skips its kind.
        for (; prefab && made < TilesAheadAFrame && kind.size() < (*tilesWanted)[spell ? 1 : 0]; ++made) {
            Platform::GameObject& tile = eng.Instantiate(prefab, &holder);
            PlaceAhead(tile, std::nullopt);
            kind.emplace_back(tile);
        }
    }
}

void TierScreen::StartScrollRoutine() {
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    scrollRoutine.Kill();
    Toolkit::Timeline t{tweens};
    scrollRoutine = t.sequence;
    const Platform::Ref<TierScreen> self(*this);
    // A copy of the build number at the time of scheduling. Show raises `build`, so a callback
    // still holding the old number ends without touching the new entries.
    const int32_t b = build;
    t.Callback([self, b] {
        if (!self || !self->Current(b)) return;
        if (self->scroll) self->scroll->SetVerticalNormalizedPosition(self->GetTierScrollPos(self->playerTier));
    }, "scrolls to tier");
    // The wait comes after the scroll and before the fade, so the list is already in place when it
    // becomes visible.
    t.Pause(kTier.openWait);
    if (contentGroup) t.Append(TweenAlpha(tweens, *contentGroup, 1, fadeInDuration), "contentGroup fades");
    scrollRoutine.SetTarget(*this);
}

void TierScreen::Hide() {
    tierUpSequence.Kill();
    if (disabler) disabler->Hide();
    SetHeaderShown(true);
}

void TierScreen::Reset() {
    playerTier = -1;
    Show(pmc, false);
}

void TierScreen::ShowPrestigeBattleChestInfo() {
    if (prestigeBattleChestInfo) prestigeBattleChestInfo->Show();
}

void TierScreen::HidePrestigeBattleChestInfo() {
    if (prestigeBattleChestInfo) prestigeBattleChestInfo->Hide();
}

void TierScreen::ScrollValueChanged(glm::vec2 value) {
    if (backgroundScroll) backgroundScroll->SetVerticalNormalizedPosition(backgroundScrollAmount * value.y);
}

// Clears the pending flag as soon as it picks the change up, so repeated calls start one animation
// per request. While the wait flag is set the request stays pending for a later call.
void TierScreen::CheckDelayedTierChange() {
    Shared& s = shared(engine());
    if (!s.tierChangeAnimationPending || s.tierChangeAnimationWait) return;
    s.tierChangeAnimationPending = false;
    // Stays true through the load delay and is cleared once the animation has been started.
    TierShowPending = true;
    delayedRoutine.Kill();
    Toolkit::Timeline t{Platform::Tweens::Of(engine())};
    delayedRoutine = t.sequence;
    t.Pause(tierChangeLoadDelay);
    const Platform::Ref<TierScreen> self(*this);
    t.Callback([self] {
        if (!self) return;
        // The previous tier is read when the delay ends, not when it was scheduled. This runs
        // inside delayedRoutine and leads to Show, which leaves that sequence out of those it
        // kills.
        self->DoTierChangeAnimation(self->pmc ? self->pmc : DeckSupport::Coordinator(self->engine()), shared(self->engine()).PreviousTier);
        self->TierShowPending = false;
    }, "tier changes");
    delayedRoutine.SetTarget(*this);
}

// Show has to come first: it reads the new playerTier that the comparison needs and builds the
// entries that get animated. Going from 7 to 8 runs TierUp; an equal or lower tier runs TierDown.
void TierScreen::DoTierChangeAnimation(PlayerModelCoordinator* coordinator, int32_t previousTier) {
    Show(coordinator, true);
    if (previousTier < playerTier) TierUp(previousTier);
    else TierDown(previousTier);
}

// Takes `duration` with or without a scroll view, so the steps appended after it keep their times.
Platform::Tween TierScreen::ScrollTo(float position, float duration) {
    if (!scroll) {
        // Nothing to scroll: the wait alone.
        Toolkit::Timeline wait{Platform::Tweens::Of(engine())};
        wait.Pause(duration);
        return wait.sequence;
    }
    return Toolkit::TweenMember(scroll, &Platform::ScrollRect::verticalNormalizedPosition, &Platform::ScrollRect::SetVerticalNormalizedPosition,
                                position, duration);
}

// Uses two timelines: `routine` holds the timed steps for the tiles and chests, and its first step
// builds tierUpSequence for the fade, scroll, punch and shine. Their times are tuned to each
// other, so a change to one usually needs a look at the other.
void TierScreen::TierUp(int32_t previousTier) {
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    const Platform::Ref<TierScreen> self(*this);
    const int32_t b = build, n = TierClamp(playerTier);
    TierEntryUI* entry = Entry(n);
    if (!entry) return;
    const Platform::Ref<TierEntryUI> E(*entry);
    // Both timelines of this change are given `timeline`, so it is emptied first of what an
    // earlier change left there.
    timeline.clear();
    Toolkit::Timeline routine{tweens, &timeline};
    routine.Callback([self, b, E, n, previousTier] {
        if (!self || !self->Current(b) || !E) return;
        TierScreen& list = *self;
        Platform::Tweens& tw = Platform::Tweens::Of(list.engine());
        if (AudioManager* audio = AudioManager::instance(list.engine())) audio->PlayUISound(list.tierSectionLevelupSfx, 1.0f);
        if (list.scroll) list.scroll->SetVerticalNormalizedPosition(list.GetTierScrollPos(previousTier));
        // Show has built the entry for the new tier, so it would already be in colour. It is
        // grayed here to look as it did before the player reached it.
        E->SetGrayscale(list.pmc, true, false);
        // SetGrayscale passes over upcoming cards, so they are darkened here too; their own step
        // below gives them back the coming-soon look.
        for (const Platform::Ref<Tile>& tile : E->cards)
            if (tile) tile->MarkCardUnfound();
        list.tierUpSequence.Kill();
        Toolkit::Timeline t{tw, &list.timeline};
        if (list.contentGroup) t.Append(TweenAlpha(tw, *list.contentGroup, 1, kTier.upFade), "content fades in");
        else t.Pause(kTier.upFade);
        t.Pause(kTier.upPause);
        const PlayerModelCoordinator* pmc = list.pmc;
        // Brings back only the entry's images when the scroll arrives. The tiles are skipped
        // because the steps below light them one after another.
        t.Append(list.ScrollTo(list.GetTierScrollPos(n), list.tierUpAnimDuration).SetEase(list.tierScrollAnimationCurve).OnComplete([E, pmc] {
            if (E) E->SetGrayscale(const_cast<PlayerModelCoordinator*>(pmc), false, true);
        }),
                 "scroll to the new tier");
        if (E->battlefieldRect)
            t.Append(Toolkit::PunchLocalScale(tw, E->battlefieldRect->transform(), list.iconPunchSize, list.punchDuration, 10, 1),
                     "battlefield punches");
        if (E->iconShine) {
            E->iconShine->object().SetActive(true);
            E->iconShine->SetAnchoredPosition({-kTier.shineX, 0});
            const Platform::Ref<Platform::RectTransform> shine = E->iconShine;
            t.At(kTier.shineAt, TweenAnchoredX(tw, *E->iconShine, kTier.shineX, kTier.shineSeconds).OnComplete([shine] {
                Toolkit::Show(shine, false);
            }), "shine sweeps");
        }
        t.sequence.SetTarget(list);
        list.tierUpSequence = t.sequence;
    }, "tier-up starts");
    // Tile times count from the start of `routine` and grow with the scroll's length: with a
    // scroll of 1 second, `first` is 1.9, and the tiles light up at 2.12, 2.34 and so on.
    const float first = tierUpAnimDuration + kTier.upCardsAfter;
    const size_t count = entry->cards.size();
    for (size_t i = 0; i < count; ++i) {
        routine.CallbackAt(first + kTier.upCardStep * static_cast<float>(i + 1), [self, b, E, i] {
            // The tile count was taken when the step was scheduled, so the index and the tile are
            // checked again when it runs.
            if (!self || !self->Current(b) || !E || i >= E->cards.size() || !E->cards[i]) return;
            Tile& tile = *E->cards[i];
            if (AudioManager* audio = AudioManager::instance(self->engine())) audio->PlayUISound(self->tierCardLevelupSfx, 1.0f);
            // A card still upcoming and not owned goes back to coming soon; the others show as
            // found.
            if (E->Upcoming(tile.cardId) && !TierOwns(self->engine(), self->pmc, tile.cardId)) tile.MarkCardComingSoon();
            else tile.MarkCardFound();
            PunchContent(Platform::Tweens::Of(self->engine()), tile, 1, 1);
        }, "card " + std::to_string(i) + " lights up");
    }
    // Falls at the same time as the last tile's step, or at `first` when the tier has no tiles.
    routine.CallbackAt(first + kTier.upCardStep * static_cast<float>(count), [self, b, E, n] {
        if (!self || !self->Current(b) || !E) return;
        const SDD::PlayerProgress* progress = TierProgress(self->engine(), self->pmc);
        // The chests open only if the tier just reached is the season's best and its chest is
        // still gray, so climbing back to a tier below the best reveals nothing.
        if (!progress || progress->CurrentSeasonBestTier != n || !E->prestigeChestGray) return;
        E->SetChestGray(E->prestigeChestReward, false, E->prestigeChestGray);
        Toolkit::Show(E->prestigeChestFanfare, true);
        E->SetChestGray(E->prestigeBattleReward, false, E->prestigeBattleChestGray);
    }, "prestige chests open");
    routine.sequence.SetTarget(*this);
    changeRoutine = routine.sequence;
}

// Built like TierUp, with two entries involved: E is the tier the player lands on and L the one
// just above it. After a fall of several tiers, L is still only n + 1, not the tier the player
// came from.
void TierScreen::TierDown(int32_t previousTier) {
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    const Platform::Ref<TierScreen> self(*this);
    const int32_t b = build, n = TierClamp(playerTier);
    TierEntryUI* entry = Entry(n);
    if (!entry) return;
    const Platform::Ref<TierEntryUI> E(*entry);
    // At the top tier there is no tier above to lose: its steps are skipped.
    TierEntryUI* lost = n < TierEntryUI::TopTier ? Entry(n + 1) : nullptr;
    const Platform::Ref<TierEntryUI> L = lost ? Platform::Ref<TierEntryUI>(*lost) : Platform::Ref<TierEntryUI>();
    timeline.clear();
    Toolkit::Timeline routine{tweens, &timeline};
    routine.Callback([self, b, E, L, n, previousTier] {
        if (!self || !self->Current(b) || !E) return;
        TierScreen& list = *self;
        Platform::Tweens& tw = Platform::Tweens::Of(list.engine());
        if (list.scroll) list.scroll->SetVerticalNormalizedPosition(list.GetTierScrollPos(previousTier));
        list.tierDownSequence.Kill();
        Toolkit::Timeline t{tw, &list.timeline};
        if (list.contentGroup) t.Append(TweenAlpha(tw, *list.contentGroup, 1, kTier.upFade), "content fades in");
        else t.Pause(kTier.upFade);
        t.Pause(kTier.downPause);
        // L is also empty when its entry is missing, so the steps that use it test it separately
        // from E.
        if (L && L->battlefieldRect)
            t.At(kTier.downLostPunchAt, Toolkit::PunchLocalScale(tw, L->battlefieldRect->transform(), kTier.battlefieldPunch, list.punchDuration, 10, 1),
                 "lost battlefield punches");
        t.Append(list.ScrollTo(list.GetTierScrollPos(n), list.tierUpAnimDuration).SetEase(list.tierScrollAnimationCurve), "scroll to the new tier");
        t.Pause(kTier.downRest);
        if (E->battlefieldRect)
            t.At(kTier.downNewPunchAt, Toolkit::PunchLocalScale(tw, E->battlefieldRect->transform(), kTier.battlefieldPunch, list.punchDuration, 10, 1),
                 "battlefield punches");
        t.At(kTier.downEntryPunchAt, Toolkit::PunchLocalScale(tw, E->transform(), kTier.entryPunch, list.punchDuration, 10, 1), "entry punches");
        PlayerModelCoordinator* pmc = list.pmc;
        // Runs when the whole sequence has ended, after the scroll and the punches, and covers the
        // lost entry's tiles as well as its images.
        t.sequence.OnComplete([L, pmc] {
            if (L) L->SetGrayscale(pmc, true, false);
        });
        t.sequence.SetTarget(list);
        list.tierDownSequence = t.sequence;
    }, "tier-down starts");
    // Without a lost entry no tile steps are scheduled. Otherwise the first tile follows at 0.8
    // seconds and the next at 1.0, counted from the start of `routine`.
    const size_t count = lost ? lost->cards.size() : 0;
    for (size_t i = 0; i < count; ++i) {
        routine.CallbackAt(kTier.downCardsAfter + kTier.downCardStep * static_cast<float>(i + 1), [self, b, L, i] {
            if (!self || !self->Current(b) || !L || i >= L->cards.size() || !L->cards[i]) return;
            Tile& tile = *L->cards[i];
            PunchContent(Platform::Tweens::Of(self->engine()), tile, 0, 0);
            if (L->Upcoming(tile.cardId)) tile.MarkCardComingSoon();
            else tile.MarkCardUnfound();
        }, "card " + std::to_string(i) + " darkens");
    }
    routine.sequence.SetTarget(*this);
    // Kept in the same member as TierUp's routine, so Show and OnDestroyed can end whichever of
    // the two is running.
    changeRoutine = routine.sequence;
}

}  // namespace Quarrystone::Drovn::Game
