/*
 * Fills and animates a popup that compares the player's current champion chest with the next grade
 * and lets the player open the current one. Showing it works out both chest ids from the player
 * and the rules, and the info buttons later reuse those ids. The coordinator passed in is kept as
 * well, because closing refreshes the battle page through it and the info popup is reached through
 * its menu. The opening is one tween sequence, killed on closing and before each new opening, so
 * two never pull at the same scales.
 */
#include "ui/shop/champion_chest/champion_chest_screen.h"

#include <climits>
#include <memory>
#include <string>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/text/localization.h"
#include "server/card_requests.h"
#include "ui/toolkit/member_tween.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;

namespace {

// With these values the current chest grows from 0 to 0.35 s, the next from 0.055 to 0.405 s and
// the arrow from 0.3 to 0.6 s, so the arrow starts while both chests are still growing.
constexpr struct {
    float chestSeconds = 0.35f, nextAfter = 0.055f, arrowAfter = 0.3f, arrowSeconds = 0.3f;
} kChampionOpening;

// The information popup's price of a chest that is not for sale.
constexpr int32_t kInformationOnly = INT32_MAX;

// Equal ends collapse into one number: 50 and 50 give "50", while 50 and 80 give "50-80".
std::string ChampionGoldRange(int32_t least, int32_t most) {
    return least == most ? std::to_string(least) : std::to_string(least) + "-" + std::to_string(most);
}

void ChampionWrite(const Platform::Ref<Platform::Text>& label, const std::string& text) {
    if (label) label->SetText(text);
}

// Cards, gold and gems all depend on the player's tier. The gem range is written from 0, with the
// rule's value for the tier as its upper end.
void ChampionFill(const SDD::ChestContentsRarityRule& rule, int32_t tier, const Platform::Ref<Platform::Text>& cards,
                  const Platform::Ref<Platform::Text>& gold, const Platform::Ref<Platform::Text>& gems) {
    ChampionWrite(cards, std::to_string(rule.CardCountForTier(tier)));
    ChampionWrite(gold, ChampionGoldRange(rule.GoldMinForTier(tier), rule.GoldMaxForTier(tier)));
    ChampionWrite(gems, "0-" + std::to_string(rule.GemsForTier(tier)));
}

// The reference is updated in place, so the caller's member names the new art and the next showing
// replaces that one. When no replacement comes back, the old art stays.
void ChampionReplaceArt(Platform::Engine& engine, int32_t chestId, Platform::Ref<ChestUI>& art) {
    SpriteManager* sprites = SpriteManager::instance(engine);
    if (!sprites || !art) return;
    if (ChestUI* replaced = sprites->ReplaceChestUI(chestId, 0, *art)) art = *replaced;
}

}  // namespace

void ChampionChestScreen::Show(PlayerModelCoordinator* coordinator) {
    // Stored before the checks below, so Hide and ShowInfo use this coordinator even if the rest
    // of the method returns early.
    pmc_ = coordinator;
    Platform::Engine& app = engine();
    GameMaster* master = GameMaster::instance(app);
    const SDD::Player* player = coordinator ? coordinator->player.get() : nullptr;
    if (!master || !master->MetaRuleset || !player) return;
    const SDD::MetaRuleset& rules = *master->MetaRuleset;
    const int32_t tier = player->PlayerProgress ? player->PlayerProgress->Tier : 0;
    currentChestId = player->CurrentChampionChestRarity(rules);
    // Relies on champion grades having consecutive ids; whether the next id really has a chest is
    // tested further down.
    nextChestId = currentChestId + 1;

    Platform::Tweens& tweens = Platform::Tweens::Of(app);
    championChestPopupSequence_.Kill();
    // The timeline records its steps in this list, so the previous opening's steps have to go
    // first.
    openingSteps.clear();
    Toolkit::Timeline t{tweens, &openingSteps};
    const auto grow = [&](const Platform::Ref<Platform::RectTransform>& rect, float at, float seconds, Platform::Ease ease,
                          const char* what) {
        if (!rect) return;
        // Set at once, not by the tween: a part that starts later, such as the arrow at 0.3 s,
        // would otherwise stand at full size until its turn.
        rect->transform().SetLocalScale(glm::vec3(0.0f));
        t.At(at, Toolkit::TweenLocalScale(tweens, rect->transform(), glm::vec3(1.0f), seconds).SetEase(ease), what);
    };
    grow(currentChestContainer, 0, kChampionOpening.chestSeconds, championChestPopupCurve, "current chest grows");
    grow(nextChestContainer, kChampionOpening.nextAfter, kChampionOpening.chestSeconds, championChestPopupCurve, "next chest grows");
    grow(bigArrowRect, kChampionOpening.arrowAfter, kChampionOpening.arrowSeconds, bigArrowPopupCurve, "arrow grows");
    t.sequence.SetTarget(*this);
    championChestPopupSequence_ = t.sequence;

    ChampionReplaceArt(app, currentChestId, currentChestUI);
    if (const SDD::ChestContentsRarityRule* current = rules.GetChestById(currentChestId))
        ChampionFill(*current, tier, currentCardAmtLabel, currentGoldAmtLabel, currentGemAmtLabel);

    // The next grade shows while the ladder has one: below its top, with a rule for the next id.
    const SDD::ChestContentsRarityRule* next = rules.GetChestById(nextChestId);
    // Both halves are needed: the name test stops at the top grade even if the following id
    // belongs to another chest, and the rule test covers an id without contents.
    const bool hasNext = currentChestId != rules.GetChestIDByName("Champion7") && next;
    if (hasNext) {
        const auto& chests = rules.ChestRewardRuleset;
        const std::vector<int32_t>* required =
            chests && chests->ChampionUpgradePointsRequired ? &*chests->ChampionUpgradePointsRequired : nullptr;
        const int32_t bump = player->ChampionChestRarityBump;
        // A grade without its points requirement, or with none to reach, reads as a full bar.
        const int32_t need = required && bump >= 0 && static_cast<size_t>(bump) < required->size() ? (*required)[static_cast<size_t>(bump)] : 0;
        ChampionWrite(upgradeProgressLabel, std::to_string(player->ChampionChestPoints) + "/" + std::to_string(need));
        if (upgradeProgressSlider)
            upgradeProgressSlider->SetNormalizedValue(need > 0 ? static_cast<float>(player->ChampionChestPoints) / static_cast<float>(need) : 1.0f);
        ChampionReplaceArt(app, nextChestId, nextChestUI);
        ChampionFill(*next, tier, nextCardAmtLabel, nextGoldAmtLabel, nextGemAmtLabel);
    }
    // Set both ways on each showing, so parts hidden at the top grade come back when a later
    // showing has a next one.
    if (nextChestContainer) nextChestContainer->object().SetActive(hasNext);
    if (upgradeProgressContainer) upgradeProgressContainer->object().SetActive(hasNext);
    if (bigArrowRect) bigArrowRect->object().SetActive(hasNext);
    if (disabler) disabler->Show();
}

// The battle page is refreshed on closing, through a chain that may be missing at any link.
// Killing the sequence can leave parts half grown, which does no harm because Show starts them
// from zero again.
void ChampionChestScreen::Hide() {
    if (disabler) disabler->Hide();
    if (pmc_ && pmc_->mainMenu && pmc_->mainMenu->battleScreen) pmc_->mainMenu->battleScreen->RefreshUI();
    championChestPopupSequence_.Kill();
}

// Closes the popup without waiting for the server's answer. Offline no request is sent and the
// press only closes it.
void ChampionChestScreen::OnOpenNowPress() {
    GameMaster* master = GameMaster::instance(engine());
    if (!master) return;
    if (!master->offlineMode) std::make_shared<OpenChampionChestWebRequest>(engine())->Send();
    Hide();
}

void ChampionChestScreen::OnCurrentChestInfoPress() { ShowInfo(currentChestId); }
void ChampionChestScreen::OnNextChestInfoPress() { ShowInfo(nextChestId); }

// Opens the shared chest popup with the information-only price, so it describes the chest without
// selling it. If the name has no translation, its key is shown, and a player without progress
// counts as tier 0.
void ChampionChestScreen::ShowInfo(int32_t chestId) {
    GameMaster* master = GameMaster::instance(engine());
    MainMenuUI* menu = pmc_ ? pmc_->mainMenu.get() : nullptr;
    const SDD::Player* player = pmc_ ? pmc_->player.get() : nullptr;
    if (!master || !menu || !menu->unlockChestPopup || !player) return;
    const std::string& name = Platform::Localization::Of(engine()).Get("Champion_Name");
    menu->unlockChestPopup->Show(pmc_, name.empty() ? std::string("Champion_Name") : name, chestId,
                                 player->PlayerProgress ? player->PlayerProgress->Tier : 0, kInformationOnly, false, false, {}, {},
                                 {});
}

}  // namespace Quarrystone::Drovn::Game
