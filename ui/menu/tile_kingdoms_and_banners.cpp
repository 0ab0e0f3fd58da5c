// The battle page's card-of-the-day tile, its rune button, its kingdom choice and its banner
// carousel (BattlePage).

#include <algorithm>
#include <array>
#include <string_view>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "presentation/tutorial.h"
#include "platform/text/localization.h"
#include "rules/json/record.h"
#include "ui/menu/battle_screen_ui.h"
#include "ui/toolkit/button_limiter.h"
#include "ui/toolkit/member_tween.h"
#include "ui/toolkit/sprite_manager.h"
#include "ui/toolkit/timeline.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;

namespace {

// The kingdom change's punches: how far each part swells, over how long, and when the benefit
// panel's starts; the old banner's fade.
constexpr struct {
    // Each swell is a fraction of the part's resting scale of 1, so 0.02 is a barely visible nudge
    // and 0.1 a clear bounce.
    float border = 0.02f, container = 0.02f, name = 0.1f, bonus = 0.1f;
    // With these values the old banner has faded at 0.2 s, the border, image and name settle at
    // 0.3 s, and the benefit panel, starting at 0.05 s, settles last at 0.35 s.
    float seconds = 0.3f, bonusAt = 0.05f, fadeSeconds = 0.2f;
} kPunch;

// Lets callers read progress fields without a null check: a player without a progress record gets
// one shared, default-constructed record. The result is a reference, either into the player or to
// that static, so it must not be kept past a change of the player's record.
const SDD::PlayerProgress& ProgressOrNone(const SDD::Player& player) {
    static const SDD::PlayerProgress none{};
    return player.PlayerProgress ? *player.PlayerProgress : none;
}

// Falls back to the key itself when formatting throws or yields an empty text, so the player sees
// an odd label instead of an empty one and a bad table entry never breaks a button press.
std::string Formatted(const Platform::Localization& table, std::string_view key, int32_t value) {
    try {
        const std::string text = table.Format(key, {value});
        if (!text.empty()) return text;
    } catch (const std::exception&) {
    }
    return std::string(key);
}

}  // namespace

// Both events lead to the same redraw. The handler holds a Ref to the page and tests it before the
// call, because the coordinator's events may fire after the page is gone. Without a coordinator
// nothing is subscribed, so pmc has to be set first.
void BattlePage::SubscribeCardOfTheDay() {
    if (!pmc) return;
    Platform::Ref<BattlePage> self(*this);
    const auto redraw = [self](const SDD::CardOfTheDayPayload& payload) {
        if (self) self->CardOfTheDayRefreshed(payload);
    };
    cotdChanged_ = pmc->OnCardOfTheDayChanged.SubscribeScoped(redraw);
    cotdRefreshed_ = pmc->OnCardOfTheDayRefreshed.SubscribeScoped(redraw);
}

// Hides the old-banner layer the first time the page is enabled. The flag makes later enables
// leave its alpha alone, which kingdomUpdateAnimation controls from then on.
void BattlePage::OnEnabled() {
    if (foregroundCleared_) return;
    foregroundCleared_ = true;
    if (kingdomImageForeground) kingdomImageForeground->SetAlpha(0);
}

// ----- the card-of-the-day tile -----

void BattlePage::CardOfTheDayRefreshed(const SDD::CardOfTheDayPayload& payload) {
    const GameMaster* master = GameMaster::instance(engine());
    const SDD::Player* player = pmc ? pmc->player.get() : nullptr;
    // Null unless both the battle ruleset and its match part are there, so the one test of match
    // below covers both.
    const SDD::MatchRuleset* match =
        master && master->BattleRuleset && master->BattleRuleset->MatchRuleset ? &*master->BattleRuleset->MatchRuleset : nullptr;
    const int32_t card = payload.CardOfTheDay;
    // The order matters: match and MetaRuleset are tested before they are dereferenced in the same
    // expression. Past the early return below, player, match and MetaRuleset are known to be set,
    // and the rest of the method uses match and MetaRuleset without further checks.
    const bool shown = player && match && master->MetaRuleset && player->DisplayLevel() >= match->CardOfTheDayMinPlayerDisplayLevel &&
                       master->MetaRuleset->IsCardPlayable(card);
    // The border and the placeholder are switched as opposites, so one of the two stands in the
    // tile whichever way the test goes.
    if (cotdBorder) cotdBorder->object().SetActive(shown);
    if (cotdPlaceholder) cotdPlaceholder->SetActive(!shown);
    if (!shown) return;
    if (cotdBonus) cotdBonus->SetText("+" + std::to_string(match->CardOfTheDayLevelBoost));
    const SpriteManager* sprites = SpriteManager::instance(engine());
    // A card or rarity past the sprite lists shows no sprite.
    const auto at = [](const std::vector<std::string>& list, int64_t index) {
        return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)] : std::string();
    };
    if (cotdImage) cotdImage->sprite = sprites ? at(sprites->cardSprites, card) : std::string();
    const SDD::MetaCardRule* rule = master->MetaRuleset->GetCardRule(card);
    // A card without a rule gets rarity -1, which fails the range checks: the rarity sprite is
    // emptied and the border keeps the colour it had.
    const auto rarity = rule ? static_cast<int64_t>(rule->Rarity) : -1;
    if (cotdRarity) cotdRarity->sprite = sprites ? at(sprites->raritySprites, rarity) : std::string();
    if (cotdBorder && sprites && rarity >= 0 && static_cast<size_t>(rarity) < sprites->cardRarityColor.size())
        cotdBorder->SetColor(sprites->cardRarityColor[static_cast<size_t>(rarity)]);
}

// Works from the coordinator's stored payload, not from what the tile last drew, and repeats the
// tile's two conditions to choose an answer. The level is tested first, so a player below the
// minimum reads about the level even if the card is unplayable too. The info panel opens when both
// tests pass.
void BattlePage::OnCardOfTheDayPress() {
    const GameMaster* master = GameMaster::instance(engine());
    if (!master || !master->pmc || !master->pmc->cardOfTheDayInfo) return;
    const SDD::CardOfTheDayPayload& payload = *master->pmc->cardOfTheDayInfo;
    const SDD::Player* player = master->pmc->player.get();
    MainMenuUI* menu = Menu();
    if (!player || !menu || !master->BattleRuleset || !master->BattleRuleset->MatchRuleset || !master->MetaRuleset) return;
    const int32_t minimum = master->BattleRuleset->MatchRuleset->CardOfTheDayMinPlayerDisplayLevel;
    const Platform::Localization& table = Platform::Localization::Of(engine());
    if (player->DisplayLevel() < minimum) {
        menu->ShowFloatingText(Formatted(table, "CardOfTheDayUnlock", minimum), Color{1, 1, 1, 1});
    } else if (!master->MetaRuleset->IsCardPlayable(payload.CardOfTheDay)) {
        menu->ShowFloatingText(Localized("CardOfTheDayUnavailable"), Color{1, 1, 1, 1});
    } else if (menu->cardOfTheDayUI) {
        menu->cardOfTheDayUI->Show(payload);
    }
}

// ----- the rune button -----

void BattlePage::OnRuneSelectionPress() {
    // The page's own pmc is not used here; the coordinator is taken from the game master.
    const GameMaster* master = GameMaster::instance(engine());
    if (!master || !master->pmc) return;
    const SDD::Player* player = master->pmc->player.get();
    // Without a meta ruleset the threshold is 0, so a player whose level is 0 or more gets the
    // rune screen.
    const int32_t unlock = master->MetaRuleset ? master->MetaRuleset->RuneUnlockLevel : 0;
    MainMenuUI* menu = Menu();
    if (!menu) return;
    if (player && ProgressOrNone(*player).Level >= unlock) {
        if (menu->runeSelectionUI) menu->runeSelectionUI->Show(false, nullptr);
        return;
    }
    // The text names one level more than the value compared: with a RuneUnlockLevel of 4, a stored
    // Level of 3 is turned away and the message is formatted with 5. A missing player ends up here
    // as well.
    menu->ShowFloatingText(Formatted(Platform::Localization::Of(engine()), "UnlockRunes", unlock + 1), Color{1, 1, 1, 1});
}

// ----- the kingdom choice -----

size_t BattlePage::NextKingdomIndex(const std::vector<SDD::KingdomId>& awarded, SDD::KingdomId current, bool changeForward) {
    // Steps through the awarded list in a ring. With three kingdoms, forward from index 2 gives 0
    // and back from index 0 gives 2. A current kingdom that is not in the list counts as index 0,
    // so forward then gives 1. The list must not be empty, since the result is used as an index;
    // ChangeKingdom calls this with at least two entries.
    const auto found = std::find(awarded.begin(), awarded.end(), current);
    const size_t i = found == awarded.end() ? 0 : static_cast<size_t>(found - awarded.begin());
    if (changeForward) return i + 1 < awarded.size() ? i + 1 : 0;
    return i > 0 ? i - 1 : awarded.size() - 1;
}

void BattlePage::ChangeKingdom(bool changeForward) {
    SDD::Player* player = pmc ? pmc->player.get() : nullptr;
    MainMenuUI* menu = Menu();
    // Points at the optional list inside the record, or at the empty default record's list when
    // the player has no progress; either way the test below can dereference it.
    const auto* awarded = player ? &ProgressOrNone(*player).AwardedKingdoms : nullptr;
    if (!player || !*awarded || (*awarded)->size() < 2) {
        if (menu) menu->ShowFloatingText(Localized("UnlockMoreKingdomsWarning"), Color{1, 1, 1, 1});
        return;
    }
    // Runs only once a change is certain, so a refused press shows its warning without any punch
    // or fade.
    kingdomUpdateAnimation();
    const std::vector<SDD::KingdomId>& kingdoms = **awarded;
    const SDD::KingdomId old = player->CurrentKingdom;
    const SDD::KingdomId next = kingdoms[NextKingdomIndex(kingdoms, old, changeForward)];
    const SpriteManager* sprites = SpriteManager::instance(engine());
    // Gives null for a kingdom outside the banner list or when there is no sprite manager, so the
    // caller can tell a missing banner from one to show.
    const auto banner = [sprites](SDD::KingdomId kingdom) -> const std::string* {
        const auto i = static_cast<int64_t>(kingdom);
        return sprites && i >= 0 && static_cast<size_t>(i) < sprites->kingdomBanners.size() ? &sprites->kingdomBanners[static_cast<size_t>(i)]
                                                                                           : nullptr;
    };
    if (const std::string* shown = banner(next)) {
        // The old banner goes on the foreground, which the animation has just made opaque, and the
        // new one beneath it. As the foreground fades, the new banner comes through.
        const std::string* before = banner(old);
        if (kingdomImageForeground) kingdomImageForeground->sprite = before ? *before : std::string();
        if (kingdomImage) kingdomImage->sprite = *shown;
    } else if (kingdomImage) {
        kingdomImage->sprite.clear();
    }
    if (kingdomName) {
        // The enum's name doubles as the stem of the localization key and as the label when the
        // table has no text for it.
        const std::string id(Json::EnumName(next).value_or("None"));
        const std::string& text = Platform::Localization::Of(engine()).Get(id + "_Name");
        kingdomName->SetText(text.empty() ? id : text);
    }
    if (const GameMaster* master = GameMaster::instance(engine()); kingdomBonusUI && master && master->BattleRuleset) {
        const auto& match = master->BattleRuleset->MatchRuleset;
        kingdomBonusUI->Initialize(next, *master->BattleRuleset, match ? match->StartGameEndTime / 1000 : 0, false);
    }
    // Handed over last: old and the kingdoms reference were read from the player's record, and
    // that record may change with this call.
    pmc->SetPlayerKingdom(static_cast<int32_t>(next));
}

// Restarts the whole effect on each kingdom change. The foreground turns opaque first so that it
// can cover the new banner, then a sequence still running is killed and the scales are reset
// before new tweens start.
void BattlePage::kingdomUpdateAnimation() {
    if (kingdomImageForeground) kingdomImageForeground->SetAlpha(1);
    kingdomUpdateAnimationOver();
    Platform::Transform* name = kingdomName ? &kingdomName->object().transform() : nullptr;
    // A punch killed halfway leaves its part slightly swollen or shrunk. Without this reset, quick
    // repeated presses would start from that size and the parts could drift away from scale 1.
    for (Platform::Transform* t : {kingdomBorder ? &kingdomBorder->transform() : nullptr,
                                   kingdomImageContainer ? &kingdomImageContainer->transform() : nullptr,
                                   kingdomBonusRect ? &kingdomBonusRect->transform() : nullptr, name})
        if (t) t->SetLocalScale(glm::vec3(1));
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    Toolkit::Timeline t{tweens};
    // The handle is kept so that the next kingdom change can stop this sequence.
    changeKingdomPunch = t.sequence;
    const auto punch = [&tweens](Platform::Transform& t, float by) {
        return Toolkit::PunchLocalScale(tweens, t, glm::vec3(by), kPunch.seconds, 0, 1);
    };
    if (kingdomBorder) t.Append(punch(kingdomBorder->transform(), kPunch.border), "border punches");
    if (kingdomImageForeground) t.Join(TweenAlpha(tweens, *kingdomImageForeground, 0.0f, kPunch.fadeSeconds), "kingdomImageForeground fades");
    if (kingdomImageContainer) t.Join(punch(kingdomImageContainer->transform(), kPunch.container), "image punches");
    if (name) t.Join(punch(*name, kPunch.name), "name punches");
    if (kingdomBonusRect) t.At(kPunch.bonusAt, punch(kingdomBonusRect->transform(), kPunch.bonus), "bonus punches");
}

// Clears the handle after the kill, so the member does not go on naming a sequence that has ended.
void BattlePage::kingdomUpdateAnimationOver() {
    changeKingdomPunch.Kill();
    changeKingdomPunch = {};
}

void BattlePage::SetKingdomButtonsGrey(bool grey) {
    const SpriteManager* sprites = SpriteManager::instance(engine());
    // An empty material takes the grey off again. It is also what grey gets without a sprite
    // manager, so the buttons then stay in colour.
    const std::string material = grey && sprites ? sprites->grayscaleMat : std::string();
    for (const auto& button : kingdomButtons)
        if (button)
            if (auto* image = button->object().Find<Platform::Image>()) image->material = material;
    for (const auto& image : kingdomButtonForegrounds)
        if (image) image->material = material;
}

void BattlePage::OnKingdomButtonsUninteractible() { SetKingdomButtonsGrey(true); }

// Uses the same threshold as ChangeKingdom, more than one awarded kingdom. A player with fewer
// keeps the buttons as they are, grey if they were greyed before.
void BattlePage::OnKingdomButtonsInteractible() {
    const SDD::Player* player = pmc ? pmc->player.get() : nullptr;
    if (player && ProgressOrNone(*player).AwardedKingdoms && ProgressOrNone(*player).AwardedKingdoms->size() > 1)
        SetKingdomButtonsGrey(false);
}

// ----- the banner carousel -----

namespace {

// The home banner's offer tracks, in display order.
constexpr std::array<std::string_view, 4> kBannerTracks = {"shopa1", "shopa2", "shopa3", "shopa4"};

}  // namespace

// Any missing link in the ruleset chain counts as not hidden. The const_cast is there to call
// engine() from a const method.
bool BattlePage::BannerHidden() const {
    const GameMaster* master = GameMaster::instance(const_cast<BattlePage*>(this)->engine());
    return master && master->MetaRuleset && master->MetaRuleset->StoreRules && master->MetaRuleset->StoreRules->hideHomeBanner;
}

// The offer goes to ValidateOffer as a pointer and is dereferenced only after passing, so a
// rejected track simply adds no banner.
void BattlePage::AddOffer(std::vector<BannerItem>& offers, const std::string& track) {
    SDD::Player* player = pmc ? pmc->player.get() : nullptr;
    if (!player || !player->OfferState) return;
    const SDD::CurrentOffer* offer = player->OfferState->GetCurrentOffer(track);
    if (BattleScreenBannerAdapter::ValidateOffer(engine(), offer)) offers.push_back({*offer});
}

// A refresh asked for while a purchase is pending or its reward is animating is dropped, not
// queued, so the banner being bought is not replaced under the player.
// FinishSpecialOfferRewardAnimation makes up for it after the reward.
void BattlePage::RefreshBannerUI() {
    Platform::Engine& eng = engine();
    const SDD::Tutorial tutorial = TutorialUI::shared(eng).activeTutorial;
    if (BannerHidden() || bannerOfferPurchasePending || bannerOfferRewardAnimating || tutorial == SDD::Tutorial::TutorialFirstMatch ||
        !bannerGroup || !bannerGroup->ActiveInHierarchy() || !bannerAdapter)
        return;
    std::vector<BannerItem> items;
    // During a tutorial no offers are gathered, and the carousel falls back to the empty banner
    // below.
    if (!TutorialUI::instance(eng) || tutorial == SDD::Tutorial::None)
        for (std::string_view track : kBannerTracks) AddOffer(items, std::string(track));
    // The adapter is thus given at least one item.
    if (items.empty()) items.push_back(EmptyBanner());
    bannerAdapter->SetItems(std::move(items));
}

void BattlePage::FinishSpecialOfferRewardAnimation() {
    if (!bannerOfferRewardAnimating) return;
    // Has to be cleared before the refresh, which returns at once while the flag is set. The check
    // above makes a second call do nothing.
    bannerOfferRewardAnimating = false;
    RefreshBannerUI();
}

// Moves the carousel on by itself, under the same holds as RefreshBannerUI for a hidden banner, a
// purchase and a reward. Fewer than two items leave nothing to turn to, and a scroller already
// moving is left to finish.
void BattlePage::OnFrame() {
    InfinitePageScroller* scroller = bannerScroll.get();
    if (BannerHidden() || bannerOfferRewardAnimating || bannerOfferPurchasePending || !scroller || scroller->ItemCount() < 2 ||
        scroller->IsMoving())
        return;
    // The wait is measured from the scroller's last move, on the unscaled clock, so changing the
    // game's time scale does not alter the pace.
    if (engine().time().UnscaledNow() > scroller->LastMoveTime() + kBannerAdvanceSeconds) scroller->Step(1);
}

}  // namespace Quarrystone::Drovn::Game
