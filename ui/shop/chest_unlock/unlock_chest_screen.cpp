/*
 * Fills and runs the chest popup. Show stores its caller's callbacks, has FillContents write the
 * rewards, chooses between the unlock button and the open-now area, then shows the canvas and
 * starts the opening tweens. In the open-now case a routine keeps rewriting the remaining time;
 * countdown_ holds its id, and both Show and Hide stop it before clearing that id. The two click
 * handlers use the callbacks stored by the latest Show, which Hide leaves in place.
 */
#include "ui/shop/chest_unlock/unlock_chest_screen.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include <glm/gtc/quaternion.hpp>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/text/localization.h"
#include "platform/text/number_format.h"
#include "rules/client_time.h"
#include "rules/names.h"
#include "ui/shop/price_colour.h"
#include "ui/toolkit/member_tween.h"
#include "ui/toolkit/screen_animations.h"
#include "ui/toolkit/screen_parts.h"
#include "ui/toolkit/sprite_manager.h"
#include "ui/toolkit/ui_string_utils.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;
using Platform::Ease;

namespace {

// The chests whose tier is a prestige tier, by their rules' names.
constexpr std::array<std::string_view, 10> kPrestigeChestNames = {
    "Prestige",         "LegendBattle1",    "LegendBattle2",    "LegendBattle3",   "ConquerorBattle1",
    "ConquerorBattle2", "ConquerorBattle3", "GuardianBattle1", "GuardianBattle2", "GuardianBattle3"};

// The contents of a prestige chest are shown for the player's tier, at most this one.
constexpr int32_t kHighestContentsTier = 8;

// The opening animation.
constexpr struct {
    // infoSeconds times the information area's growth from zero to full size; the other values go
    // to JoinChestDropIn as they stand.
    float chestStartX = 40, chestDrop = 100, chestTurn = -25;
    float infoSeconds = 0.3f, chestSeconds = 0.7f;
} kUnlockOpening;


// Lets callers write without testing first: a label the template left unset is skipped.
void UnlockWrite(const Platform::Ref<Platform::Text>& label, std::string_view text) {
    if (label) label->SetText(text);
}

// "TierNumber" filled with the number ("Tier {0}" while the table lacks it or breaks it).
std::string UnlockTierNumber(const Platform::Localization& texts, int32_t number) {
    // An empty lookup counts as a missing entry. If Format throws on a malformed text, control
    // falls through to the plain wording, so number 3 still reads "Tier 3".
    if (!texts.Get("TierNumber").empty()) {
        try {
            return texts.Format("TierNumber", {number});
        } catch (const std::exception&) {
        }
    }
    return "Tier " + std::to_string(number);
}

// Carries the raw tick count over without scaling, so it relies on both types using the same tick
// length.
Platform::UtcTicks UnlockSpan(SDD::TimeSpanTicks t) { return Platform::UtcTicks(t.count()); }

}  // namespace

// ----- a bonus card -----

void UnlockBonusCard::Initialize(int32_t cardId, int32_t quantity, int32_t chance) {
    const Platform::Localization& texts = Platform::Localization::Of(engine());
    std::string name = "Card" + std::to_string(cardId);
    // Ids outside CardNames keep the fallback name, so id -1 reads "Card-1"; the range test also
    // guards the array index below.
    if (cardId >= 0 && static_cast<size_t>(cardId) < SDD::Names::CardNames.size())
        name = Toolkit::TextOrKey(texts, std::string(SDD::Names::CardNames[static_cast<size_t>(cardId)]) + "_Name");
    UnlockWrite(nameLabel, name + " x" + Platform::FormatNumber(quantity, "N0"));
    // A chance of 100 or more gets the guaranteed wording, while 99 reads "99%".
    UnlockWrite(chanceLabel, chance >= 100 ? Toolkit::TextOrKey(texts, "Guaranteed") : std::to_string(chance) + "%");
    // FillContents switches every display off before filling, so this is what brings a used one
    // back.
    object().SetActive(true);
}

// ----- the popup -----

bool UnlockChestScreen::IsPrestigeChest(int32_t chestId, const SDD::MetaRuleset& rules) {
    // A name the rules lack reads as id 0, which is no chest: it matches nothing.
    return chestId != 0 && std::any_of(kPrestigeChestNames.begin(), kPrestigeChestNames.end(),
                                       [&](std::string_view name) { return chestId == rules.GetChestIDByName(name); });
}

void UnlockChestScreen::Show(PlayerModelCoordinator* coordinator, std::string_view chestName, int32_t chestId, int32_t chestTier,
                             int32_t gemsToOpen, bool somethingIsUnlocking, bool isUnlockable, std::function<void()> onStartOpen,
                             std::function<void()> onOpenNow, TimeLeft timeLeft) {
    // The stored functions are replaced before anything below reads them, because both the unlock
    // time and the countdown call timeLeft_.
    timeLeft_ = std::move(timeLeft);
    onStartOpenCallback_ = std::move(onStartOpen);
    onOpenNowCallback_ = std::move(onOpenNow);
    pmc_ = coordinator;
    FillContents(chestId, chestTier);
    UnlockWrite(nameText, chestName);

    const Platform::Localization& texts = Platform::Localization::Of(engine());
    // A second Show without a Hide in between would otherwise leave two routines writing the same
    // label.
    if (countdown_ != Platform::RoutineId{}) StopRoutine(countdown_);
    countdown_ = {};
    // This case wins over isUnlockable, which is read only in the other branch.
    if (somethingIsUnlocking) {
        Toolkit::Show(unlockButton, false);
        Toolkit::Show(openNowContainer, true);
        GameMaster* master = GameMaster::instance(engine());
        const SDD::Player* player = master && master->pmc ? master->pmc->player.get() : nullptr;
        // Without a loaded player the balance counts as 0. A balance equal to the price is enough:
        // 60 gems against a price of 60 passes true to ShopPriceColour, 59 passes false.
        const int32_t gems = player && player->PlayerProgress ? player->PlayerProgress->Gems : 0;
        if (costToOpenText) {
            costToOpenText->SetText(std::to_string(gemsToOpen));
            costToOpenText->SetColor(ShopPriceColour(engine(), gems >= gemsToOpen));
        }
        countdown_ = StartRoutine(UnlockCountdown());
    } else {
        Toolkit::Show(openNowContainer, false);
        // Read once, since no routine runs in this branch: the unlock time stays fixed while the
        // popup is open.
        if (isUnlockable && timeLeft_) UnlockWrite(timeToOpenText, UIStringUtils::TimeStringForSeconds(texts, UnlockSpan(timeLeft_()), false, true));
        Toolkit::Show(unlockButton, isUnlockable);
    }
    if (myCanvas) myCanvas->Show();
    PlayOpening();
}

void UnlockChestScreen::FillContents(int32_t chestId, int32_t chestTier) {
    Platform::Engine& app = engine();
    const Platform::Localization& texts = Platform::Localization::Of(app);
    GameMaster* master = GameMaster::instance(app);
    const SDD::MetaRuleset* rules = master && master->MetaRuleset ? &*master->MetaRuleset : nullptr;
    const SDD::Player* player = master && master->pmc ? master->pmc->player.get() : nullptr;
    const SDD::PlayerProgress* progress = player && player->PlayerProgress ? &*player->PlayerProgress : nullptr;

    // The replacement has to be stored, so that the next call hands over the chest now on display
    // and not the one it replaced. A null result keeps the current one.
    if (chestUI)
        if (SpriteManager* sprites = SpriteManager::instance(app))
            if (ChestUI* replaced = sprites->ReplaceChestUI(chestId, chestTier, *chestUI)) chestUI = *replaced;
    const bool prestige = rules && IsPrestigeChest(chestId, *rules);
    // Prestige tiers use the tier unchanged in their text key. Other tiers count from zero and are
    // shown one higher, so chestTier 0 reads as tier 1.
    if (prestige)
        UnlockWrite(tierText, Toolkit::TextOrKey(texts, "PrestigeTier_" + std::to_string(chestTier)));
    else
        UnlockWrite(tierText, UnlockTierNumber(texts, chestTier + 1));

    const SDD::ChestRewardRuleset* chests = rules && rules->ChestRewardRuleset ? &*rules->ChestRewardRuleset : nullptr;
    const SDD::ChestContentsRarityRule* rule = rules ? rules->GetChestById(chestId) : nullptr;
    std::string gold, gems, cards;
    std::array<int32_t, 4> counts{};
    // The strings start empty and the counts at zero, and each is assigned separately. If the
    // third rarity throws, the first two counts and the reward strings survive and the rest stay
    // zero.
    try {
        if (chests) {
            gold = chests->PotentialCoinStringForChest(chestId, chestTier);
            gems = chests->PotentialGemStringForChest(chestId, chestTier);
            cards = chests->PotentialCardStringForChest(chestId, chestTier);
        }
        if (rule) {
            // A prestige chest uses the player's own tier, capped: tier 11 gives 8, tier 5 gives
            // 5, and missing progress gives 0. Other chests pass -1.
            const int32_t tierOverride = prestige ? std::min(progress ? progress->Tier : 0, kHighestContentsTier) : -1;
            // master cannot be null here, because rule was reached through its ruleset.
            const DateTime now = ToDateTime(master->ClientTimeUTC());
            constexpr std::array<SDD::Rarity, 4> kShown = {SDD::Rarity::Uncommon, SDD::Rarity::Ulmog, SDD::Rarity::Rare,
                                                           SDD::Rarity::Heroic};
            for (size_t i = 0; i < kShown.size(); ++i)
                counts[i] = rule->MinimumCardCountForRarity(chestId, kShown[i], chestTier, *rules, progress, tierOverride, now);
        }
    } catch (const std::exception& error) {
        // A chest the rules cannot describe: what could be worked out shows.
        app.log().Warning(std::string("The chest popup cannot show the chest's contents: ") + error.what());
    }
    UnlockWrite(goldText, gold);
    UnlockWrite(gemsText, gems);
    // The label's parent is switched too, so a chest without gems hides the whole gem entry and
    // not just its text.
    if (gemsText && gemsText->transform().parent()) gemsText->transform().parent()->object().SetActive(!gems.empty());
    UnlockWrite(cardsText, cards);

    // The order must match kShown above, since counts[i] belongs to rows[i]; reordering one alone
    // would put counts under the wrong rarity.
    const std::array<std::pair<const Platform::Ref<Platform::Text>*, const Platform::Ref<Platform::GameObject>*>, 4> rows = {{
        {&uncommonCountText, &uncommonContainer}, {&ulmogCountText, &ulmogContainer}, {&rareCountText, &rareContainer},
        {&heroicCountText, &heroicContainer}}};
    // Wide enough that four 32-bit counts cannot overflow it.
    int64_t sum = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        UnlockWrite(*rows[i].first, Platform::FormatNumber(counts[i], "N0"));
        Toolkit::Show(*rows[i].second, counts[i] > 0);
        sum += counts[i];
    }
    Toolkit::Show(rarityContainer, sum != 0);
    Toolkit::Show(rarityPointer, sum != 0);

    const auto* bonus = rule && rule->BonusCardAwards ? &*rule->BonusCardAwards : nullptr;
    Toolkit::Show(bonusCardArea, bonus && !bonus->empty());
    // Displays are cleared first because the popup is reused: after a chest with three bonus
    // cards, one with a single card would still show two old ones.
    for (const auto& display : bonusCardDisplays)
        if (display) display->object().SetActive(false);
    // A rule may list more bonus cards than the popup has displays: the rest are not shown.
    const size_t shown = bonus ? std::min(bonus->size(), bonusCardDisplays.size()) : 0;
    for (size_t k = 0; k < shown; ++k)
        if (UnlockBonusCard* display = bonusCardDisplays[k].get())
            display->Initialize((*bonus)[k].CardId, (*bonus)[k].CardQuantity, (*bonus)[k].IntChance);
}

// Stopping the routine here keeps it from polling a closed popup.
void UnlockChestScreen::Hide() {
    if (myCanvas) myCanvas->Hide();
    if (countdown_ != Platform::RoutineId{}) StopRoutine(countdown_);
    countdown_ = {};
}

void UnlockChestScreen::StartOpenClick() {
    // Calls a copy, because a callback that leads back into Show would replace the member while it
    // is still running.
    const std::function<void()> start = onStartOpenCallback_;
    if (start) start();
    Hide();
}

// Copies the callback for the same reason as StartOpenClick. The countdown keeps running until the
// popup is hidden or the time is up.
void UnlockChestScreen::OpenWithGemsClick() {
    const std::function<void()> openNow = onOpenNowCallback_;
    if (openNow) openNow();
}

// Asks timeLeft_ afresh on each pass instead of subtracting seconds, so a late wake-up adds no
// drift to the displayed time.
Platform::Routine UnlockChestScreen::UnlockCountdown() {
    const Platform::Localization& texts = Platform::Localization::Of(engine());
    for (;;) {
        if (!pmc_ || !timeLeft_) co_return;
        const SDD::TimeSpanTicks left = timeLeft_();
        // Ends before writing, so the label keeps its last text and the popup stays open when the
        // time runs out.
        if (left <= SDD::TimeSpanTicks::zero()) co_return;
        if (myCanvas && myCanvas->IsDisplayed()) {
            UnlockWrite(timeLeftToUnlockText, UIStringUtils::TimeStringForSeconds(texts, UnlockSpan(left), false, true));
            co_await Platform::WaitRealSeconds(1.0f);
        } else {
            // Show starts this routine before the canvas is shown. Checking every frame lets the
            // first text appear promptly, and without a wait here the loop would never yield.
            co_await Platform::NextFrame();
        }
    }
}

void UnlockChestScreen::PlayOpening() {
    // An opening still in progress must end first, or two sequences would drive the same
    // transforms.
    chestPopupSequence_.Kill();
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    openingSteps.clear();
    Toolkit::Timeline t{tweens, &openingSteps};
    if (unlockChestScaleRect) {
        // Set at once, so the information area starts from nothing even if it was left at full
        // size by the previous opening.
        unlockChestScaleRect->transform().SetLocalScale(glm::vec3(0.0f));
        t.Append(Toolkit::TweenLocalScale(tweens, unlockChestScaleRect->transform(), glm::vec3(1.0f), kUnlockOpening.infoSeconds)
                     .SetEase(infoScaleCurve),
                 "information grows");
    }
    if (animateChestRect) {
        // The chest rests where the template put it; an opening cut short starts from there again.
        if (!chestRestKnown_) chestRestY_ = animateChestRect->anchoredPosition().y, chestRestKnown_ = true;
        Toolkit::JoinChestDropIn(t, tweens, *animateChestRect, chestRestY_,
                                 {kUnlockOpening.chestStartX, kUnlockOpening.chestDrop, kUnlockOpening.chestTurn,
                                  kUnlockOpening.chestSeconds, chestPosAnimCurve, chestRotAnimCurve, chestScaleYAnimCurve,
                                  chestScaleXAnimCurve});
    }
    t.sequence.SetTarget(*this);
    // Kept so that the next opening can kill this one.
    chestPopupSequence_ = t.sequence;
}

}  // namespace Quarrystone::Drovn::Game
