/*
 * Builds the challenges menu from the current rules and player state: a list of entries, an info
 * popup with rewards and a join button, and a page that switches between locked, selection and
 * progress views. RefreshUI rebuilds the entries, and a pressed entry leads to the popup or the
 * progress view. ChallengeContext gathers borrowed pointers to rules, player and menu afresh in
 * each handler, so nearly every step copes with null. Timed entries run a countdown routine that
 * re-tints them and hides them at their end. Joining goes through a web request after a local gem
 * check.
 */
#include "ui/menu/challenges/challenges_ui.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/text/localization.h"
#include "platform/text/number_format.h"
#include "platform/text/text_format.h"
#include "presentation/collection.h"
#include "presentation/shop.h"
#include "rules/client_time.h"
#include "rules/meta_ruleset.h"
#include "server/challenge_requests.h"
#include "ui/toolkit/member_tween.h"
#include "ui/toolkit/sprite_manager.h"
#include "ui/toolkit/ui_string_utils.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;

// ---------------------------------------------------------------------------------------------
// What the screens read

ChallengeContext ChallengeContext::Of(Platform::Engine& engine) {
    // The pointers are filled as far as the chain of objects reaches, so a context can hold rules
    // without a player. They are borrowed from the game master; take a new context for each use
    // instead of keeping one.
    ChallengeContext c;
    GameMaster* master = GameMaster::instance(engine);
    if (!master) return c;
    if (master->CurrentChallenges) c.current = &*master->CurrentChallenges;
    c.pmc = master->pmc.get();
    if (c.pmc) {
        c.player = c.pmc->player.get();
        c.menu = c.pmc->mainMenu.get();
    }
    return c;
}

// With no rules loaded the minimum is 0, and level() also falls back to 0, so the level gate stays
// open in that state. Messages add one: a stored minimum of 4 is shown as level 5.
int32_t ChallengeContext::minPlayerLevel() const noexcept { return current ? current->minPlayerLevel : 0; }

int32_t ChallengeContext::level() const noexcept {
    return player && player->PlayerProgress ? player->PlayerProgress->Level : 0;
}

int32_t ChallengeContext::gems() const noexcept {
    return player && player->PlayerProgress ? player->PlayerProgress->Gems : 0;
}

// An empty string stands for "not in a challenge", whether the player, the state or the id is
// missing. A non-empty result therefore proves that player and ChallengeState both exist, which
// ChallengeEntryUI::Initialize relies on.
std::string ChallengeContext::joinedId() const {
    return player && player->ChallengeState ? player->ChallengeState->id.value_or(std::string()) : std::string();
}

// Null has two causes: the player is in no challenge, or the joined id is not among the current
// rules. Callers that must tell these apart need joinedId(). The pointer refers into the current
// rules.
const SDD::ChallengeRule* ChallengeContext::joined() const {
    const std::string id = joinedId();
    return id.empty() || !current ? nullptr : current->FindChallenge(id);
}

// Without a game master this yields a default DateTime, not the real time, which is why the
// countdown waits for the master before reading it.
DateTime ChallengeNow(Platform::Engine& engine) {
    const GameMaster* master = GameMaster::instance(engine);
    return master ? ToDateTime(master->ClientTimeUTC()) : DateTime();
}

// The entry is free when the rule offers it and the history holds no entry for this id. A missing
// player, history or id counts as zero entries; a stored count of 1 makes the fee apply.
bool ChallengeRules::EntryIsFree(const SDD::ChallengeRule& rule, const SDD::Player* player) {
    if (!rule.FirstEntryFree) return false;
    const auto& counts = player && player->ChallengeHistory ? player->ChallengeHistory->ChallengeEntryCount : std::nullopt;
    if (!counts) return true;
    const auto count = counts->find(rule.Id.value_or(std::string()));
    return count == counts->end() || count->second == 0;
}

// Both bounds are inclusive, and an upcoming challenge appears from its display date. With display
// day 7, start day 10 and end day 20, day 6 is not listed, day 8 is listed as upcoming, and the
// exact end moment is still listed.
bool ChallengeRules::Listed(const SDD::ChallengeRule& rule, DateTime now) {
    if (now > rule.EndDate) return false;
    return !(now < rule.StartDate && now < rule.DisplayUpcomingStart);
}

// ---------------------------------------------------------------------------------------------
// Texts

void ChallengeParts::SetShown(Platform::GameObject* object, bool shown) {
    // Compares the object's own flag, so SetActive runs on a real change and repeated refreshes
    // cause no needless switching. Null objects are ignored, which lets callers pass optional
    // parts unchecked.
    if (object && object->ActiveSelf() != shown) object->SetActive(shown);
}

void ChallengeParts::SetText(const Platform::Ref<Platform::Text>& label, std::string_view text) {
    if (label) label->SetText(text);
}

// Takes children from the end until the list is empty. The move to the holder is what ends the
// loop and makes ChildCount right at once, because Destroy leaves the object in place until later.
// The holder must not be the list itself.
void ChallengeParts::ClearChildren(Platform::Transform& list, Platform::Transform& holder) {
    while (list.ChildCount() > 0) {
        Platform::GameObject& child = list.Child(list.ChildCount() - 1).object();
        child.SetActive(false);
        child.transform().SetParent(&holder, false);
        list.object().engine().Destroy(child);
    }
}

std::string ChallengeParts::LowerLanguage(Platform::Engine& engine) {
    std::string code = Platform::Localization::Of(engine).Language();
    // The lambda takes unsigned char because std::tolower has undefined behaviour for negative
    // values, which a plain char can hold.
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return code;
}

namespace {

using namespace ChallengeParts;

// The screens' own texts, for a table that has none of them.
struct DefaultText {
    std::string_view key, text;
};
// Each {0} is filled by the single argument that Formatted passes, so a text here must not use {1}
// or higher.
constexpr DefaultText kDefaultTexts[] = {
    {"UnlockChallenges", "Challenges unlock at level {0}"},
    {"StartsIn", "Starts in {0}"},
    {"EndsIn", "Ends in {0}"},
    {"FirstEntryFree", "First entry free"},
    {"Free", "Free"},
    {"AtWins", "At {0} wins"},
    {"WinsReward", "{0} wins reward"},
    {"ChallengeLvlTooLowErr", "Challenges open at level {0}"},
    {"ChallengeInProgressErr", "Finish your challenge first"},
    {"Join", "Join"},
    {"Collect", "Tap to collect"},
    {"ChallengeComplete", "Challenge complete!"},
};

// Looks in the localization table first, then in the defaults above, and finally returns the key
// itself, so a label shows something even for an unknown key.
std::string TextOf(Platform::Engine& engine, std::string_view key) {
    const std::string& text = Platform::Localization::Of(engine).Get(key);
    if (!text.empty()) return text;
    for (const DefaultText& d : kDefaultTexts)
        if (d.key == key) return std::string(d.text);
    return std::string(key);
}

// Puts one argument into the text: "{0} wins reward" with 12 gives "12 wins reward". A translated
// text with a broken placeholder throws in the formatter; the catch then shows it unformatted so
// that the screen still fills.
std::string Formatted(Platform::Engine& engine, std::string_view key, Platform::FormatArg arg) {
    const std::string text = TextOf(engine, key);
    try {
        return Platform::FormatText(text, {std::move(arg)});
    } catch (const std::exception&) {
        return text;
    }
}

std::string N0(int32_t value) { return Platform::FormatNumber(value, "N0"); }
std::string Times(int32_t value) { return "x" + std::to_string(value); }

// The parent object of a component's node (the slot of an icon, the holder of a fee).
Platform::GameObject* ParentOf(const Platform::Component* c) { return c ? c->object().parent() : nullptr; }

void SetText(const Platform::Ref<Platform::Text>& label, std::string_view text, Platform::Color color) {
    if (!label) return;
    label->SetText(text);
    label->SetColor(color);
}

// An index outside the list, negative ones included, gives white, so a short colour table or an
// unexpected rarity does not read past the end.
Platform::Color ColorIn(const std::vector<Platform::Color>& list, int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)]
                                                                  : Platform::Colors::White;
}

// The built-in colours apply while no shop instance exists; otherwise both are replaced by the
// shop's, so fees look alike in both places.
struct FeeColors {
    Platform::Color canAfford{1, 1, 1, 1}, cantAfford{1, 0.3f, 0.25f, 1};
};
FeeColors FeeColorsOf(Platform::Engine& engine) {
    FeeColors colors;
    if (const ShopUI* shop = ShopUI::instance(engine)) {
        colors.canAfford = shop->canAffordColor;
        colors.cantAfford = shop->cantAffordColor;
    }
    return colors;
}

const SDD::MetaRuleset* MetaRules(Platform::Engine& engine) {
    const GameMaster* master = GameMaster::instance(engine);
    return master && master->MetaRuleset ? &*master->MetaRuleset : nullptr;
}

}  // namespace

// Points into the reward, so it is valid only while the reward lives and its card list is
// unchanged. Null means no card, which callers use to move on to the chest.
const std::pair<int32_t, int32_t>* ChallengeParts::FirstCard(const SDD::OneTimeChallengeRewardRule& reward) {
    return reward.CardAward && !reward.CardAward->empty() ? &*reward.CardAward->begin() : nullptr;
}

const SDD::GenericChestAward* ChallengeParts::FirstChest(const SDD::OneTimeChallengeRewardRule& reward) {
    return reward.ChestAwards && !reward.ChestAwards->empty() ? &reward.ChestAwards->front() : nullptr;
}

// A card wins over a chest when a reward has both, matching the order in which the popup picks its
// icon. A reward of gems, gold or dust alone opens nothing.
void ChallengeParts::OpenRewardInformation(Platform::Engine& eng, const SDD::OneTimeChallengeRewardRule& reward) {
    const ChallengeContext context = ChallengeContext::Of(eng);
    if (!context.menu) return;
    if (const auto* card = FirstCard(reward)) {
        if (!context.menu->infoPanel) return;
        SDD::Card shown;
        shown.CardId = card->first;
        shown.Level = 0;
        context.menu->infoPanel->InitializeCardUI(shown, false);
    } else if (const SDD::GenericChestAward* chest = FirstChest(reward)) {
        if (!context.menu->unlockChestPopup) return;
        const SDD::MetaRuleset* meta = MetaRules(eng);
        const SDD::ChestContentsRarityRule* chestRule = meta ? meta->GetChestById(chest->ChestId) : nullptr;
        // A chest the rules lack is described without a name.
        const std::string name = chestRule && chestRule->ChestName ? TextOf(eng, *chestRule->ChestName + "_Name") : std::string();
        const int32_t playerTier = context.player && context.player->PlayerProgress ? context.player->PlayerProgress->Tier : 0;
        // The player's tier is capped at the highest regular tier: with a cap of 10, tier 12
        // becomes 10. A chest that does not use the player's tier keeps its own ChestTier
        // uncapped.
        const int32_t tier = chest->UsePlayerTier ? std::min(playerTier, SDD::PlayerProgress::HighestRegularTier) : chest->ChestTier;
        context.menu->unlockChestPopup->Show(context.pmc, name, chest->ChestId, tier, ChallengeInfoPopupUI::kInformationGems, false,
                                             false, {}, {}, {});
    }
}

std::string ChallengeTexts::Get(Platform::Engine& engine, std::string_view key) { return TextOf(engine, key); }

std::string ChallengeTexts::Format(Platform::Engine& engine, std::string_view key, int64_t value) {
    // The cast fixes the argument type, since int64_t is long on some platforms and long long on
    // others.
    return Formatted(engine, key, static_cast<long long>(value));
}

// ---------------------------------------------------------------------------------------------
// The entry

void ChallengeEntryUI::OnEnabled() {
    // Deactivating the entry ends its countdown, so it has to be started again whenever the entry
    // is enabled.
    if (isTimed) DoTimerUpdate();
}

// The same index picks a colour from three separate tables, so the dark, light and darkest tables
// must keep their colours in the same order.
void ChallengeEntryUI::Tint(int32_t colors) {
    const SpriteManager* sprites = SpriteManager::instance(engine());
    if (!sprites) return;
    const auto tint = [](const std::vector<Platform::Ref<Platform::Image>>& images, Platform::Color color) {
        for (const auto& image : images)
            if (image) image->SetColor(color);
    };
    tint(darkTintedImages, ColorIn(sprites->challengesDarkColors, colors));
    tint(lightTintedImages, ColorIn(sprites->challengesLightColors, colors));
    tint(darkestTintedImages, ColorIn(sprites->challengesDarkestColors, colors));
}

// Fills the entry for one challenge and may run again on the same entry. Rule, times and isTimed
// are stored first because the countdown started at the end reads them.
void ChallengeEntryUI::Initialize(const SDD::ChallengeRule& challenge) {
    Platform::Engine& eng = engine();
    const ChallengeContext context = ChallengeContext::Of(eng);
    rule = challenge;
    endTime = challenge.EndDate;
    startTime = challenge.StartDate;
    isTimed = !challenge.isStandard;
    SetShown(timeRemainingContainer, isTimed);

    // Every entry starts in the running colours; the countdown re-tints an upcoming one.
    Tint(ChallengeRules::RunningColors);
    if (const SpriteManager* sprites = SpriteManager::instance(eng); sprites && challengeIcon)
        challengeIcon->sprite = sprites->GetChallengeIcon(challenge.Id.value_or(std::string()));

    SetText(title, challenge.GetDisplayName(LowerLanguage(eng)));
    SetText(goldPrizeLabel, N0(challenge.MaxGoldAward()));
    SetText(cardPrizeLabel, N0(challenge.MaxCardsAward()));

    const FeeColors colors = FeeColorsOf(eng);
    // The icon's parent holds the whole fee display, so hiding it removes icon and amount
    // together, while freeFeeLabel takes its place.
    Platform::GameObject* fee = ParentOf(gemImage.get());
    if (ChallengeRules::EntryIsFree(challenge, context.player)) {
        SetText(entryFeeLabel, TextOf(eng, "FirstEntryFree"), colors.canAfford);
        SetShown(fee, false);
        SetShown(freeFeeLabel, true);
    } else {
        SetShown(fee, true);
        SetShown(freeFeeLabel, false);
        SetText(entryFeeLabel, N0(challenge.GemEntryFee),
                context.gems() < challenge.GemEntryFee ? colors.cantAfford : colors.canAfford);
    }

    const std::string joinedId = context.joinedId();
    // The fee is shown until the player is in this very challenge; then the objective with wins
    // and losses replaces it.
    const bool joined = !joinedId.empty() && challenge.Id && *challenge.Id == joinedId;
    SetShown(entryFeeContainer, !joined);
    SetShown(objectiveContainer, joined);
    if (joined) {
        const SDD::ChallengeState& state = *context.player->ChallengeState;
        // Zero MaxLosses means there is no loss limit to draw, so the loss row is hidden and the
        // wins alone are shown.
        if (challenge.MaxLosses != 0) {
            for (size_t k = 0; k < lossBoxes.size(); ++k) {
                const auto& box = lossBoxes[k];
                if (!box) continue;
                const auto index = static_cast<int64_t>(k);
                // The box marks a loss and its parent is the slot around it. With MaxLosses 3,
                // Losses 1 and five boxes, slots 0 to 2 show, box 0 is marked, and slots 3 and 4
                // are hidden.
                const bool lost = index < state.Losses;
                SetShown(box, lost);
                SetShown(box->parent(), lost || index < challenge.MaxLosses);
            }
            SetShown(objectiveLossesContainer, true);
        } else {
            SetShown(objectiveLossesContainer, false);
        }
        SetText(winsProgressLabel, N0(state.Wins));
    }

    // Enabling may already have started a countdown, and a second Initialize would add another, so
    // running ones are stopped before a new one starts. An inactive entry gets its countdown from
    // OnEnabled.
    StopAllRoutines();
    if (isTimed && IsActiveAndEnabled()) DoTimerUpdate();
}

// Greys the images and sets a flag but leaves the entry pressable, so that OnEventPressed can
// explain why it cannot be joined. An empty material name takes the grey off again.
void ChallengeEntryUI::SetDisabled(bool disabled) {
    const SpriteManager* sprites = SpriteManager::instance(engine());
    const std::string grey = sprites ? sprites->grayscaleMat : std::string(SpriteManager::GrayscaleMaterial);
    for (const auto& image : greyoutImages)
        if (image) image->material = disabled ? grey : std::string();
    isDisabled = disabled;
}

void ChallengeEntryUI::DoTimerUpdate() {
    if (IsActiveAndEnabled()) StartRoutine(Countdown());
}

// Runs once a second until the challenge ends, moving from "starts in" to "ends in" by itself. The
// start moment already counts as running and the end moment as over.
Platform::Routine ChallengeEntryUI::Countdown() {
    for (;;) {
        // Without a master the time would be a default value and the entry would wrongly look
        // upcoming, so the routine tries again on the next frame.
        if (!GameMaster::instance(engine())) {
            co_await Platform::NextFrame();
            continue;
        }
        const DateTime now = ChallengeNow(engine());
        int32_t colors = 0;
        std::string text;
        const Platform::Localization& texts = Platform::Localization::Of(engine());
        if (now < startTime) {
            colors = ChallengeRules::UpcomingColors;
            text = Formatted(engine(), "StartsIn",
                             UIStringUtils::TimeStringForSeconds(texts, Platform::UtcTicks(startTime.Ticks() - now.Ticks()), true, true));
        } else if (now < endTime) {
            colors = ChallengeRules::RunningColors;
            text = Formatted(engine(), "EndsIn",
                             UIStringUtils::TimeStringForSeconds(texts, Platform::UtcTicks(endTime.Ticks() - now.Ticks()), true, true));
        } else {
            // Deactivating ends this routine.
            object().SetActive(false);
            co_return;
        }
        SetText(timeRemainingLabel, text);
        if (const SpriteManager* sprites = SpriteManager::instance(engine())) {
            // The first image stands for its whole list. Comparing it with the target avoids
            // re-tinting every second, and an empty list or a null first image counts as
            // unchanged.
            const auto differs = [](const std::vector<Platform::Ref<Platform::Image>>& images, Platform::Color target) {
                return !images.empty() && images.front() && images.front()->color != target;
            };
            if (differs(darkTintedImages, ColorIn(sprites->challengesDarkColors, colors)) ||
                differs(lightTintedImages, ColorIn(sprites->challengesLightColors, colors))) {
                Tint(colors);
                // The banner changes together with the tint, and colors serves as the index here,
                // so bannerSprites needs an element for both the running and the upcoming colours.
                if (bannerIcon) bannerIcon->sprite = bannerSprites[static_cast<size_t>(colors)];
            }
        }
        co_await Platform::WaitSeconds(1.0f);
    }
}

// The checks run from the broadest obstacle to the narrowest: level too low, then busy with
// another challenge. After them the joined challenge opens its progress and any other opens the
// popup.
void ChallengeEntryUI::OnEventPressed() {
    Platform::Engine& eng = engine();
    const ChallengeContext context = ChallengeContext::Of(eng);
    if (!context) return;
    if (context.level() < context.minPlayerLevel()) {
        if (context.menu)
            context.menu->ShowFloatingText(Formatted(eng, "ChallengeLvlTooLowErr", context.minPlayerLevel() + 1),
                                           Color{1, 1, 1, 1});
        return;
    }
    if (isDisabled) {
        if (context.menu) context.menu->ShowFloatingText(TextOf(eng, "ChallengeInProgressErr"), Color{1, 1, 1, 1});
        return;
    }
    ChallengesUI* page = ChallengesUI::instance(eng);
    if (!page) return;
    const std::string joinedId = context.joinedId();
    if (!joinedId.empty() && rule.Id && *rule.Id == joinedId) {
        // Set before the progress is shown, so the flag is already in place when Show runs.
        if (page->challengeProgressUI) page->challengeProgressUI->openPending = true;
        page->ShowChallengeProgress(false);
    } else if (page->infoPopup) {
        page->infoPopup->Show(rule);
    }
}

// ---------------------------------------------------------------------------------------------
// The info popup

void ChallengeInfoPopupUI::Hide() {
    if (popupHandler) popupHandler->Hide();
}

// Fills the popup and displays it. RefreshUI also calls this for a popup that is already open, so
// each part must be set for both outcomes, such as free and paid.
void ChallengeInfoPopupUI::Show(const SDD::ChallengeRule& challenge) {
    Platform::Engine& eng = engine();
    const ChallengeContext context = ChallengeContext::Of(eng);
    // A copy: the popup outlives the list it was opened from.
    challengeRule = challenge;
    const SDD::ChallengeRule& rule = *challengeRule;
    const std::string language = LowerLanguage(eng);
    SetText(infoChallengeTitle, rule.GetDisplayName(language));
    const std::string subtitle = rule.GetSubtitle(language), description = rule.GetDescription(language);
    SetText(infoChallengeSubtitle, subtitle);
    SetText(infoChallengeDescription, description);
    // An empty subtitle or description hides its label's object as well as clearing the text.
    if (infoChallengeSubtitle) SetShown(&infoChallengeSubtitle->object(), !subtitle.empty());
    if (infoChallengeDescription) SetShown(&infoChallengeDescription->object(), !description.empty());

    // An upcoming challenge can be read but not joined, nor one while in another.
    const bool joinable = context.joinedId().empty() && rule.StartDate <= ChallengeNow(eng);
    if (joinButtonGemsContainer) SetShown(joinButtonGemsContainer->parent(), joinable);
    SetShown(cotdSpacer, joinable);

    SetShown(cotdOnIcon, rule.allowCardOfTheDay);
    SetShown(cotdOffIcon, !rule.allowCardOfTheDay);
    if (cotdContainer) cotdContainer->SetAlpha(rule.allowCardOfTheDay ? kAllowedAlpha : kNotAllowedAlpha);
    SetShown(runeOnIcon, rule.allowRune);
    SetShown(runeOffIcon, !rule.allowRune);
    if (runeContainer) runeContainer->SetAlpha(rule.allowRune ? kAllowedAlpha : kNotAllowedAlpha);

    // Declared outside the conditional so the reference below stays valid to the end of the
    // method; a rule without chest contents then shows the default amounts.
    const SDD::ChestContentsRarityRule noChest;
    const SDD::ChestContentsRarityRule& chest = rule.ChestContents ? *rule.ChestContents : noChest;
    SetText(guaranteedWinsCoinsLabel, N0(chest.GoldMinBase));
    SetText(guaranteedWinsCardsLabel, N0(chest.CardCountBase));
    // The guaranteed reward is the one for zero wins, so the pair of columns reads from "At 0
    // wins" to the rule's MaxWins.
    SetText(guaranteedAtWinsLabel, Formatted(eng, "AtWins", 0));
    SetText(topWinsCoinsLabel, N0(rule.MaxGoldAward()));
    SetText(topWinsCardsLabel, N0(rule.MaxCardsAward()));
    SetText(topAtWinsLabel, Formatted(eng, "AtWins", rule.MaxWins));

    const FeeColors colors = FeeColorsOf(eng);
    if (ChallengeRules::EntryIsFree(rule, context.player)) {
        SetText(buttonGemsLabel, TextOf(eng, "Free"), colors.canAfford);
        if (buttonGemsImage) SetShown(&buttonGemsImage->object(), false);
    } else {
        SetText(buttonGemsLabel, N0(rule.GemEntryFee), context.gems() < rule.GemEntryFee ? colors.cantAfford : colors.canAfford);
        if (buttonGemsImage) SetShown(&buttonGemsImage->object(), true);
    }

    FillOneTimeRewards(rule);
    FillTopReward(rule);
    // Tested before the handler shows the popup, so a refresh of one already on screen updates its
    // contents without replaying the opening.
    if (!IsDisplayed()) PlayOpening();
    if (popupHandler) popupHandler->Show();
}

// Fills the fixed icon slots from the reward list by equal index. With three slots and two
// rewards, slots 0 and 1 are filled and the third slot's parent is hidden.
void ChallengeInfoPopupUI::FillOneTimeRewards(const SDD::ChallengeRule& rule) {
    Platform::Engine& eng = engine();
    const std::vector<SDD::OneTimeChallengeRewardRule> none;
    const auto& rewards = rule.OneTimeRewards ? *rule.OneTimeRewards : none;
    SetShown(challengeInfo1TimeRewardsContainer, !rewards.empty());
    const SpriteManager* sprites = SpriteManager::instance(eng);
    const SDD::MetaRuleset* meta = MetaRules(eng);
    // The slots there are; a challenge with more rewards shows the first ones.
    for (size_t i = 0; i < oneTimeRewardIcons.size(); ++i) {
        Platform::Image* icon = oneTimeRewardIcons[i].get();
        if (!icon) continue;
        const bool used = i < rewards.size();
        SetShown(ParentOf(icon), used);
        if (!used) continue;
        const SDD::OneTimeChallengeRewardRule& reward = rewards[i];
        // A null label stands in when the label lists are shorter than the icon list; SetText
        // ignores it.
        const Platform::Ref<Platform::Text> noLabel;
        const auto& atWins = i < oneTimeRewardAtWinsLabels.size() ? oneTimeRewardAtWinsLabels[i] : noLabel;
        const auto& amount = i < oneTimeRewardAmountLabels.size() ? oneTimeRewardAmountLabels[i] : noLabel;
        SetText(atWins, Formatted(eng, "AtWins", reward.WinsRequired));
        // Slots are reused from one challenge to the next, so the tint of an earlier card rarity
        // must be cleared before a chest or gem icon goes in.
        icon->SetColor(Platform::Colors::White);
        if (!sprites) continue;
        // The first kind found decides the slot, in the order card, chest, gems, gold, dust. A
        // reward with a card and 50 gems shows just the card.
        if (const auto* card = FirstCard(reward)) {
            icon->sprite = sprites->cardIcon;
            // A card the rules lack keeps the icon untinted.
            if (const SDD::MetaCardRule* cardRule = meta ? meta->GetCardRule(card->first) : nullptr)
                icon->SetColor(ColorIn(sprites->cardRarityColor, static_cast<int32_t>(cardRule->Rarity)));
            SetText(amount, Times(card->second));
        } else if (FirstChest(reward)) {
            icon->sprite = sprites->chestIcon;
            // The amount is the number of chest awards, so three chests read "x3" whatever their
            // types.
            SetText(amount, Times(static_cast<int32_t>(reward.ChestAwards->size())));
        } else if (reward.GemAward >= 1) {
            icon->sprite = sprites->gemIcon;
            SetText(amount, Times(reward.GemAward));
        } else if (reward.GoldAward >= 1) {
            icon->sprite = sprites->goldIcon;
            SetText(amount, Times(reward.GoldAward));
        } else if (reward.DustAward >= 1) {
            icon->sprite = sprites->dustIcon;
            SetText(amount, Times(reward.DustAward));
        }
    }
}

void ChallengeInfoPopupUI::FillTopReward(const SDD::ChallengeRule& rule) {
    if (!rule.OneTimeRewards || rule.OneTimeRewards->empty()) return;
    Platform::Engine& eng = engine();
    // The top reward is the last in the list, not the one with the highest WinsRequired, so the
    // rules must list rewards in rising order for this to fit.
    const SDD::OneTimeChallengeRewardRule& reward = rule.OneTimeRewards->back();
    SetText(winsRewardLabel, Formatted(eng, "WinsReward", reward.WinsRequired));
    // Both displays are hidden first and the matching branch reveals one, so a chest from the
    // previous challenge does not remain beside a card.
    SetShown(ParentOf(topOneTimeRewardChest.get()), false);
    if (topOneTimeRewardIcon) SetShown(&topOneTimeRewardIcon->object(), false);
    SpriteManager* sprites = SpriteManager::instance(eng);
    if (!sprites) return;
    const auto showIcon = [this](const std::string& sprite, int32_t amount) {
        if (!topOneTimeRewardIcon) return;
        topOneTimeRewardIcon->sprite = sprite;
        SetShown(&topOneTimeRewardIcon->object(), true);
        SetText(topOneTimeRewardLabel, Times(amount));
    };
    if (const auto* card = FirstCard(reward)) {
        showIcon(sprites->SpriteAt(sprites->cardSprites, card->first, "cardSprites"), card->second);
    } else if (const SDD::GenericChestAward* chest = FirstChest(reward)) {
        if (topOneTimeRewardChest)
            if (ChestUI* replaced = sprites->ReplaceChestUI(chest->ChestId, 0, *topOneTimeRewardChest))
                topOneTimeRewardChest = *replaced;
        SetShown(ParentOf(topOneTimeRewardChest.get()), true);
        const auto count = static_cast<int32_t>(reward.ChestAwards->size());
        // A single chest carries no amount; from two on the label reads "x2" and so forth.
        SetText(topOneTimeRewardLabel, count >= 2 ? Times(count) : std::string());
    } else if (reward.GemAward >= 1) {
        showIcon(sprites->gemCardSprite, reward.GemAward);
    } else if (reward.GoldAward >= 1) {
        showIcon(sprites->goldCardSprite, reward.GoldAward);
    } else if (reward.DustAward >= 1) {
        showIcon(sprites->dustIcon, reward.DustAward);
    }
}

// Kills an opening still in progress, since two sequences would pull at the same alpha and scale.
// The start values are set at once, so the first frame does not show the finished state.
void ChallengeInfoPopupUI::PlayOpening() {
    openSequence.Kill();
    if (!backgroundFade || !mainContentContainer) return;
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    backgroundFade->SetAlpha(0);
    Platform::Transform& content = mainContentContainer->transform();
    content.SetLocalScale(glm::vec3(kContentStartScale));
    steps.clear();
    Toolkit::Timeline t{tweens, &steps};
    t.Append(Toolkit::TweenAlpha(tweens, *backgroundFade, kFadeAlpha, kFadeSeconds).SetEase(Platform::Ease::OutQuint),
             "background fades in");
    // Join starts the growth together with the fade instead of after it. OutBack overshoots full
    // size slightly before settling.
    t.Join(Toolkit::TweenLocalScale(tweens, content, glm::vec3(1), kContentSeconds).SetEase(Platform::Ease::OutBack),
           "content grows");
    openSequence = t.sequence;
}

// Checks the gems locally, then closes the popup and sends the request. The rule reference points
// into challengeRule, so that copy must stay in place until Send has taken the id.
void ChallengeInfoPopupUI::OnJoinPress() {
    Platform::Engine& eng = engine();
    const ChallengeContext context = ChallengeContext::Of(eng);
    if (!challengeRule || !context) return;
    const SDD::ChallengeRule& rule = *challengeRule;
    const bool gemFree = context.player->StoreContents && context.player->StoreContents->IsGemFree();
    // With a fee of 50 and 30 gems this opens the not-enough-gems popup and sends nothing. A rule
    // with a free first entry, or a gem-free store state, passes whatever the balance.
    if (!rule.FirstEntryFree && context.gems() < rule.GemEntryFee && !gemFree) {
        if (NotEnoughGemsPopup* popup = NotEnoughGemsPopup::instance(eng)) popup->ShowPopup(context.pmc);
        return;
    }
    Hide();
    // The flag is raised before the request goes out, so it is set by the time an answer can
    // arrive.
    if (ChallengesUI* page = ChallengesUI::instance(eng); page && page->challengeProgressUI)
        page->challengeProgressUI->openPending = true;
    // The server decides a free entry that is used up.
    std::make_shared<JoinChallengeWebRequest>(eng)->Send(rule.Id.value_or(std::string()));
}

// The index is the slot number, which equals the reward's place because FillOneTimeRewards pairs
// them by position. A negative index or one past the rewards is ignored.
void ChallengeInfoPopupUI::OnOneTimeRewardInfoPress(int32_t index) {
    if (!challengeRule || !challengeRule->OneTimeRewards || index < 0 ||
        static_cast<size_t>(index) >= challengeRule->OneTimeRewards->size())
        return;
    OpenRewardInformation(engine(), (*challengeRule->OneTimeRewards)[static_cast<size_t>(index)]);
}

// ---------------------------------------------------------------------------------------------
// The page

void ChallengesPageUI::OnCreate() {
    // Registers this page as the ChallengesUI instance, through which the entries and the popup
    // find it.
    ClaimInstance<ChallengesUI>(*this);
    Platform::Transform* foreground = foregroundContainer ? &foregroundContainer->transform() : &transform();
    // A copy sits at its anchors (its transform starts at the parent's pivot, the foreground's top).
    const auto make = [this, foreground](const Platform::Prefab& prefab) -> Platform::GameObject& {
        Platform::GameObject& made = engine().Instantiate(prefab, foreground);
        if (auto* rect = made.Find<Platform::RectTransform>()) rect->SetAnchoredPosition({0, 0});
        return made;
    };
    // A progress view that is already set is kept; the template is copied only when there is none.
    // The popup below follows the same rule.
    if (challengeProgressPageTemplate && !challengeProgressUI) {
        Platform::GameObject& made = make(challengeProgressPageTemplate);
        if (ChallengeProgressUI* progress = made.FindInChildren<ChallengeProgressUI>(true)) challengeProgressUI = *progress;
    }
    if (challengeInfoPopupTemplate && !infoPopup) {
        Platform::GameObject& made = make(challengeInfoPopupTemplate);
        if (ChallengeInfoPopupUI* popup = made.FindInChildren<ChallengeInfoPopupUI>(true)) {
            // Both references name the same popup: infoPopup is the one entries open, popup_ the
            // one Popup() returns to RefreshUI.
            popup_ = *popup;
            infoPopup = *popup;
        }
    }
}

void ChallengesPageUI::VisitRefs(Platform::RefVisitor& visit) {
    ChallengesUI::VisitRefs(visit);
    visit(challengeProgressUI);
    visit(infoPopup);
    visit(foregroundContainer);
    visit(challengeSelectionPage);
    visit(challengeLockedPage);
    visit(challengeScroll);
    visit(challengeScrollContent);
    visit(specialEventScrollContent);
    visit(lockedLabel);
    visit(entries);
    visit(popup_);
}

ChallengeInfoPopupUI* ChallengesPageUI::Popup() const { return popup_.get(); }

// A loaded context without a challenge list still refreshes, with an empty list, so old entries
// disappear and the right view is chosen.
void ChallengesPageUI::Initialize() {
    const ChallengeContext context = ChallengeContext::Of(engine());
    if (!context) return;
    static const std::vector<SDD::ChallengeRule> none;
    RefreshUI(context.current && context.current->Challenges ? *context.current->Challenges : none);
    InitializeSizes();
}

void ChallengesPageUI::InitializeSizes() {
    const Platform::Canvas* canvas = object().FindInParents<Platform::Canvas>();
    // A ratio of zero or less would divide by zero or enlarge the area, so the size is left alone.
    if (!canvas || !foregroundContainer || footerButtonsAspectRatio <= 0) return;
    const Platform::Rect area = Platform::RectOf(canvas->rootCanvas().object()).rect();
    // Leaves room for the footer, whose height is the canvas width divided by its aspect ratio. On
    // a canvas of 1080 by 1920 with ratio 5 the footer takes 216, leaving 1704.
    foregroundContainer->SetSizeWithCurrentAnchors(Platform::RectTransform::Axis::Vertical,
                                                   area.height - area.width / footerButtonsAspectRatio);
}

// Rebuilds both lists, then picks the view, then refreshes an open popup. It can run at any time,
// as no entry is carried over from the previous call.
void ChallengesPageUI::RefreshUI(const std::vector<SDD::ChallengeRule>& challenges) {
    Platform::Engine& eng = engine();
    const ChallengeContext context = ChallengeContext::Of(eng);
    const SDD::ChallengeRule* joined = context.joined();
    // The id is used only if its rule was found. A joined challenge absent from the rules counts
    // as none here, so the entries are not greyed.
    const std::string joinedId = joined ? context.joinedId() : std::string();

    SetText(lockedLabel, Formatted(eng, "UnlockChallenges", context.minPlayerLevel() + 1));

    // The old entries leave the lists at once and go at the end of the frame.
    for (Platform::RectTransform* content : {challengeScrollContent.get(), specialEventScrollContent.get()})
        if (content) ClearChildren(content->transform(), transform());
    // These references point to the entries just handed over for destruction, so they are dropped
    // before new ones are added.
    entries.clear();

    for (const SDD::ChallengeRule& rule : challenges) {
        if (!ChallengeRules::Listed(rule, ChallengeNow(eng))) continue;
        Platform::RectTransform* content = rule.isStandard ? challengeScrollContent.get() : specialEventScrollContent.get();
        if (!content || !challengeEntryTemplate) continue;
        Platform::GameObject& made = eng.Instantiate(challengeEntryTemplate, &content->transform());
        ChallengeEntryUI* entry = made.Find<ChallengeEntryUI>();
        if (!entry) continue;
        entries.emplace_back(*entry);
        entry->Initialize(rule);
        // While the player is in one challenge the others are greyed; the joined one keeps its
        // colours and leads to the progress view.
        if (joined && rule.Id.value_or(std::string()) != joinedId) entry->SetDisabled(true);
    }

    // Each section, title included, is hidden when its list is empty. The count is right only
    // because ClearChildren moved the old entries out immediately.
    for (Platform::RectTransform* content : {specialEventScrollContent.get(), challengeScrollContent.get()})
        if (content) SetShown(content->object().parent(), content->transform().ChildCount() > 0);

    // The level gate comes first, so a player below the minimum sees the locked page even with a
    // challenge joined. Otherwise a joined challenge goes before the selection.
    if (context.level() < context.minPlayerLevel()) ShowChallengeLockedScreen();
    else if (joined) ShowChallengeProgress(checkForCompletedChallenge);
    else ShowChallengeSelectionScreen();

    // Passes a temporary copy because Show assigns its argument to challengeRule, which would
    // otherwise be the very object it reads from.
    if (ChallengeInfoPopupUI* popup = Popup(); popup && popup->IsDisplayed() && popup->challengeRule)
        popup->Show(SDD::ChallengeRule(*popup->challengeRule));
    // Cleared after the view was chosen, so the reward animation is asked for in one refresh and
    // not again in the next.
    checkForCompletedChallenge = false;
}

void ChallengesPageUI::ShowChallengeLockedScreen() {
    SetShown(challengeLockedPage, true);
    SetShown(challengeSelectionPage, false);
    if (challengeProgressUI) challengeProgressUI->Hide();
}

void ChallengesPageUI::ShowChallengeSelectionScreen() {
    SetShown(challengeLockedPage, false);
    SetShown(challengeSelectionPage, true);
    if (challengeProgressUI) challengeProgressUI->Hide();
}

// Looks the joined challenge up again, since entries call this directly, outside a refresh. If
// there is none, or its rule is absent, the current view stays as it is.
void ChallengesPageUI::ShowChallengeProgress(bool showRewardAnimation) {
    const ChallengeContext context = ChallengeContext::Of(engine());
    if (!context) return;
    const SDD::ChallengeRule* challenge = context.joined();
    if (!challenge) return;
    SetShown(challengeSelectionPage, false);
    if (challengeProgressUI) challengeProgressUI->Show(*challenge, showRewardAnimation);
}

}  // namespace Quarrystone::Drovn::Game
