#pragma once
// The card request picker: the troop and spell cards the player owns that may be requested today
// (heroic cards only on the rules' heroic day, when weekly heroic requests are on), the copies a
// request of each rarity may receive at the player's tier, and the card chosen, with a small panel
// under its tile for its information and the request. The request goes to the clan chat as a
// `DonationRequest` message carrying the tier's limit for the card's rarity, and the picker
// closes; it comes back through the chat as a request row. A countdown to the next allowed
// request stands in the request button's place while one is not allowed yet.
//
// The tiles are card views of the collection (CardViewUI) inside a pressable cell of the picker's
// own (DonationCardTile), so that the picker takes their presses.

#include <cstdint>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"
#include "presentation/collection.h"
#include "rules/battle_ruleset.h"
#include "rules/meta_ruleset.h"

namespace Quarrystone::Drovn::Game {

class PlayerModelCoordinator;
class DonationSelectionUI;

// One cell of the picker's grid: the card it shows and its view.
class DonationCardTile final : public Platform::Component {
public:
    Platform::Ref<CardViewUI> view;
    int32_t cardId = 0;
    const SharedDataDefinitions::MetaCardRule* metaCardRule = nullptr;
    const SharedDataDefinitions::CardRule* battleCardRule = nullptr;
    int32_t slotIndex = 0;

    void Initialize(PlayerModelCoordinator* pmc, const SharedDataDefinitions::MetaCardRule* metaRule,
                    const SharedDataDefinitions::CardRule* battleRule, int32_t sIndex);
    // The cell's button: the picker above it takes the press.
    void OnPress();

protected:
    void VisitRefs(Platform::RefVisitor& visit) override { visit(view); }
};

class DonationSelectionUI : public Platform::Component {
public:
    // The selection panel's place under its tile and the grid's room below the last row.
    static constexpr float PanelDrop = 40, PanelPadding = 250, RestPadding = 65, ScrollFloor = 780;
    static constexpr float PressedTileScale = 0.8f;

    // ----- set in the template -----
    Platform::Prefab spellCardUITemplate, warriorCardUITemplate;
    Platform::Ref<Platform::RectTransform> cardUIContainer;
    Platform::Ref<Platform::RichText> commonCountText, uncommonCountText, rareCountText, ulmogCountText, heroicCountText;
    Platform::Ref<Platform::RectTransform> cardSelectionUI, cardSelectionUIInfo;
    Platform::Ref<Platform::RichText> timeTilNextDonationText;
    Platform::Ref<Platform::RectTransform> scroll;
    Platform::Ref<DonationCardTile> infoCard;
    Platform::Ref<Platform::GameObject> requestButton;
    float selectAwakeTweenDuration = 0.3f;
    float selectTweenDuration = 0.5f;
    float selectionPositionY = 0;
    Platform::AnimationCurve useCardDeckSnapEaseCurve = Platform::AnimationCurve::EaseInOut();
    Platform::Ref<Platform::RectTransform> mainContentContainer;
    Platform::Ref<Platform::Image> backgroundFade;
    Platform::Ease selectAwakeTweenEase = Platform::Ease::InOutBack;

    // ----- state -----
    int32_t selectedCard = 0;
    Platform::Sequence selectButtonAwake, openSequence;
    Platform::Tween selectionPromptTween, selectionScrollTween;
    std::vector<Platform::Ref<DonationCardTile>> cards;
    Platform::Ref<PlayerModelCoordinator> pmc;

    void Show(PlayerModelCoordinator* coordinator);
    void Disable();
    void OnCardPress(DonationCardTile& cardUI);
    void OnDonationPress();
    void OnInfoButtonPress();
    void OpenCardInfoWithId(int32_t cardId);
    void AnimateScrollToSelectionPosition();
    Platform::Routine TimeToDonationCounter();
    virtual void AdjustScrollToCard();
    virtual void DeactivateCardSelectionUI();
    void AddCardUI(const SharedDataDefinitions::CardRule& cardRule);
    void SetSelectedCard(DonationCardTile& card);
    void ActivateSelectionUI(glm::vec2 position, DonationCardTile& cardUI);
    void DeselectLibraryCards();

protected:
    void VisitRefs(Platform::RefVisitor& visit) override;

private:
    bool HeroicDay() const;
    Platform::GridLayoutGroup* Grid() const;
};

}  // namespace Quarrystone::Drovn::Game
