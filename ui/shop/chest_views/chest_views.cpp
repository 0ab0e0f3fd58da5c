/*
 * Drives two chest widgets: a card that may drop, and a panel of guaranteed card counts. The card
 * remembers the id it was given, and a click looks that id up in the player's collection to open
 * the main menu's info panel. The counts panel works as a toggle: Initialize prepares one paused
 * slide, and OnInfoButtonPress plays it forward to open or backward to close, so Initialize has to
 * run first for the slide to exist.
 */
#include "ui/shop/chest_views/chest_views.h"

#include <string>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/text/localization.h"
#include "presentation/collection.h"
#include "presentation/main_menu.h"
#include "rules/client_time.h"
#include "ui/toolkit/member_tween.h"
#include "ui/toolkit/screen_parts.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;

namespace {


}  // namespace

// ----- a possible card -----

void ChestPopupCard::Initialize(int32_t card, int32_t quantity, int32_t chance) {
    Platform::Engine& app = engine();
    object().SetActive(true);
    cardId = card;
    // Undoes SetEmpty, as the same card object may be filled again after being emptied.
    if (emptyHider) emptyHider->SetActive(true);
    GameMaster* master = GameMaster::instance(app);
    const SDD::MetaCardRule* rule = master && master->MetaRuleset ? master->MetaRuleset->GetCardRule(card) : nullptr;
    // Without a rule the card keeps what it showed.
    if (!rule) return;
    if (SpriteManager* sprites = SpriteManager::instance(app)) {
        sprites->SetCardArt(cardId, icon.get(), border.get(), ulmogBorder.get());
        if (rarity) rarity->sprite = sprites->SpriteAt(sprites->raritySprites, static_cast<int32_t>(rule->Rarity), "raritySprites");
    }
    if (quantityText) quantityText->SetText("x" + std::to_string(quantity));
    if (chanceText) {
        // Exactly 100 gets the guaranteed wording; 35 goes through the table's percent text, or
        // reads "35%" without it.
        if (chance == 100) {
            chanceText->SetText(Toolkit::TextOrKey(app, "Guaranteed"));
        } else {
            const Platform::Localization& table = Platform::Localization::Of(app);
            // A language without the text still shows the chance.
            chanceText->SetText(table.Get("PercentChance").empty() ? std::to_string(chance) + "%"
                                                                   : table.Format("PercentChance", {chance}));
        }
    }
    // Universal cards cannot be clicked, so they do not reach OnClick through this button.
    if (button) button->interactable = rule->CardType != SDD::CardType::Universal;
}

// Hides only the inner content; the card's own object stays active and keeps its id.
void ChestPopupCard::SetEmpty() {
    if (emptyHider) emptyHider->SetActive(false);
}

void ChestPopupCard::OnClick() {
    GameMaster* master = GameMaster::instance(engine());
    PlayerModelCoordinator* pmc = master ? master->pmc.get() : nullptr;
    MainMenuUI* menu = pmc ? pmc->mainMenu.get() : nullptr;
    // The info panel belongs to the main menu, so a click does nothing while either is absent.
    if (!menu || !menu->infoPanel) return;
    const SDD::Card* owned = pmc->player ? std::as_const(*pmc->player).GetCardById(cardId) : nullptr;
    // A card the player does not own is shown at level 0, with the ownership argument false.
    const SDD::PublicCard card{.CardId = cardId, .Level = owned ? owned->Level : 0};
    menu->infoPanel->InitializeCardUI(card, owned != nullptr, false, false);
}

// ----- the guaranteed contents panel -----

void ChestInfoPanelUI::Initialize() {
    // Without a target no slide is built, and presses then switch the panel's object without one.
    if (!tweenTarget) return;
    // Has to be read before the slide moves the target, because Disable returns it to this height.
    initialYPos = tweenTarget->anchoredPosition().y;
    buttonTween.Kill();
    const Platform::Ref<ChestInfoPanelUI> self(*this);
    // The displacement is relative: from a height of 50, a displacement of 30 ends at 80.
    // Auto-kill is off because the finished tween is needed again for the backward run.
    buttonTween = Toolkit::TweenAnchoredY(Platform::Tweens::Of(engine()), *tweenTarget, tweenDisplacement, kSlideSeconds)
                      .SetRelative()
                      .SetEase(Platform::Ease::InOutQuart)
                      .SetAutoKill(false)
                      .OnComplete([self] {
                          // Only the forward run opens anything: it activates the panel, then
                          // grows the bubble. A backward finish must not reactivate a panel that
                          // is closing.
                          if (!self || self->buttonTween.IsBackwards()) return;
                          self->object().SetActive(true);
                          if (self->infoDialogueRect)
                              Toolkit::TweenLocalScale(Platform::Tweens::Of(self->engine()), self->infoDialogueRect->transform(), glm::vec3(1.0f),
                                                  kBubbleSeconds)
                                  .SetEase(Platform::Ease::OutBack);
                      });
    // Holds the slide until the first press.
    buttonTween.Pause();
    if (infoDialogueRect) infoDialogueRect->transform().SetLocalScale(glm::vec3(0.0f));
}

// Closes at once, without animation, restoring the target's height and leaving its horizontal
// position alone.
void ChestInfoPanelUI::Disable() {
    object().SetActive(false);
    if (tweenTarget) tweenTarget->SetAnchoredPosition({tweenTarget->anchoredPosition().x, initialYPos});
}

void ChestInfoPanelUI::OnInfoButtonPress(const SDD::MetaRuleset& rules, int32_t chestId, int32_t playerTier, bool /*doButtonTween*/) {
    Platform::Engine& app = engine();
    // Whether the panel is active decides the direction: an active one closes and returns before
    // any counts are worked out.
    if (object().ActiveInHierarchy()) {
        if (buttonTween.IsActive()) {
            // Jumping to the far end first makes the backward run cover the whole slide.
            buttonTween.Complete();
            buttonTween.PlayBackwards();
        }
        const Platform::Ref<ChestInfoPanelUI> self(*this);
        if (infoDialogueRect)
            Toolkit::TweenLocalScale(Platform::Tweens::Of(app), infoDialogueRect->transform(), glm::vec3(0.0f), kBubbleSeconds)
                .SetEase(Platform::Ease::InBack)
                .OnComplete([self] {
                    // Deactivation waits for the shrink to finish, since an inactive panel would
                    // vanish before it could be seen.
                    if (self) self->object().SetActive(false);
                });
        else
            object().SetActive(false);
        return;
    }
    const SDD::ChestContentsRarityRule* chest = rules.GetChestById(chestId);
    if (!chest) {
        app.log().Warning("The chest info panel has no rule for chest " + std::to_string(chestId));
        return;
    }
    if (cardGuaranteeLabel) cardGuaranteeLabel->SetText(std::to_string(chest->CardCountForTier(playerTier)));
    GameMaster* master = GameMaster::instance(app);
    // The device clock stands in when there is no game master to give the time.
    const DateTime now = ToDateTime(master ? master->ClientTimeUTC() : app.time().DeviceUtcNow());
    // Indexed by the rarity's numeric value; rarities not counted below stay at 0.
    int32_t least[5] = {};
    const struct {
        SDD::Rarity rarity;
        const char* line;
    } rarities[] = {{SDD::Rarity::Uncommon, "Uncommon: "}, {SDD::Rarity::Rare, "Rare: "}, {SDD::Rarity::Ulmog, "Ulmog: "}};
    for (const auto& r : rarities) {
        int32_t low = 0, high = 0;
        // A failure affects one rarity only. If the maximum throws after the minimum succeeded,
        // low keeps its value and high stays 0.
        try {
            low = chest->MinimumCardCountForRarity(chestId, r.rarity, playerTier, rules, nullptr, -1, now);
            high = chest->MaximumCardCountForRarity(chestId, r.rarity, playerTier, rules, now);
        } catch (const std::exception& error) {
            app.log().Warning(std::string("The chest info panel cannot count: ") + error.what());
        }
        least[static_cast<size_t>(r.rarity)] = low;
        app.log().Info(std::string(r.line) + std::to_string(low) + "-" + std::to_string(high));
    }
    // Only these two reach labels; the Ulmog range and all the maximums go to the log alone.
    const int32_t uncommon = least[static_cast<size_t>(SDD::Rarity::Uncommon)], rare = least[static_cast<size_t>(SDD::Rarity::Rare)];
    if (uncommonGuaranteeLabel) {
        uncommonGuaranteeLabel->SetText(std::to_string(uncommon));
        if (Platform::Transform* parent = uncommonGuaranteeLabel->transform().parent()) parent->object().SetActive(uncommon != 0);
    }
    if (rareGuaranteeLabel) {
        rareGuaranteeLabel->SetText(std::to_string(rare));
        if (Platform::Transform* parent = rareGuaranteeLabel->transform().parent()) parent->object().SetActive(rare != 0);
    }
    // With 0 uncommon and 2 rare, the uncommon entry hides but the container stays; it hides only
    // when both are zero.
    Toolkit::Show(guaranteeContainer, uncommon + rare != 0);
    // With a slide, its completion callback activates the panel; without one, that has to happen
    // here.
    if (buttonTween.IsActive()) buttonTween.PlayForward();
    else object().SetActive(true);
}

}  // namespace Quarrystone::Drovn::Game
