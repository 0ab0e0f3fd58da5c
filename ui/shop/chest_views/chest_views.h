#pragma once
// The small views every chest screen shares beside the chest art (ChestUI, ui/toolkit/chest_ui.h):
//
// - ChestPopupCard: a card a chest may give, with its quantity ("x" and the count) and its chance
//   ("Guaranteed" at 100, else the "PercentChance" text filled with it); pressing it opens the
//   card's information panel, on the player's own level when owned. Universal cards take no press.
// - ChestInfoPanelUI: a chest's card count and least Uncommon and Rare cards at a tier, in a
//   bubble that scales in once its slide (a relative move of `tweenTarget`'s y) has run; a second
//   press slides it back and hides it. Without `tweenTarget` it shows and hides at once.
// - ChestUIItem and ChestSlotUI: the view references of a shop chest entry and of a chest slot.

#include <cstdint>

#include "platform/tween/tween.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "rules/meta_ruleset.h"
#include "ui/toolkit/chest_ui.h"

namespace Quarrystone::Drovn::Game {

class ChestPopupCard final : public Platform::Component {
public:
    void Initialize(int32_t card, int32_t quantity, int32_t chance);
    // An empty place in a fixed row of cards.
    void SetEmpty();
    // The card's button: its information panel.
    void OnClick();

    Platform::Ref<Platform::Text> chanceText, quantityText;
    Platform::Ref<Platform::Image> border, ulmogBorder, icon, rarity;
    Platform::Ref<Platform::GameObject> emptyHider;
    Platform::Ref<Platform::Button> button;

    int32_t cardId = 0;
};

class ChestInfoPanelUI final : public Platform::Component {
public:
    static constexpr float kSlideSeconds = 0.5f, kBubbleSeconds = 0.2f;

    // Prepares the slide (the owner calls it when it opens).
    void Initialize();
    // Hidden, `tweenTarget` back where it was (the owner calls it when it closes).
    void Disable();
    // Toggles the panel for the chest at the tier; the last argument changes nothing.
    void OnInfoButtonPress(const SharedDataDefinitions::MetaRuleset& rules, int32_t chestId, int32_t playerTier,
                           bool doButtonTween);

    Platform::Ref<Platform::Text> cardGuaranteeLabel, uncommonGuaranteeLabel, rareGuaranteeLabel;
    Platform::Ref<Platform::RectTransform> guaranteeContainer, infoDialogueRect, tweenTarget;
    float tweenDisplacement = 120;
    Platform::Tween buttonTween;
    float initialYPos = 0;
};

// A shop chest entry's views, filled by the shop screen.
struct ChestUIItem {
    Platform::Ref<ChestUI> chestUI;
    int32_t chestId = 0;
    Platform::Ref<Platform::Text> chestNameText, chestTierText, gemCostText;
    Platform::Ref<Platform::GameObject> discountSection;
    Platform::Ref<Platform::Text> discountText;
    Platform::Ref<Platform::Button> purchaseButton;
    Platform::Ref<Platform::GameObject> chestCountLeft;
    Platform::Ref<Platform::Text> chestCountLeftLabel;
};

// A chest slot's views (the battle page's slots are ChestUnlockUI views).
struct ChestSlotUI {
    Platform::Ref<Platform::Image> slotBG, chestImage;
    Platform::Ref<Platform::Text> timeToOpenLocked, openCost;
};

}  // namespace Quarrystone::Drovn::Game
