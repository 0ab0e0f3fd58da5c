#pragma once
// The card info panel: one playable card with its name, level, rarity, type, description, mana
// cost, art and stat rows; for a card the player owns the progress toward the next level and the
// Use, Upgrade and Craft buttons. It owns the warrior stats popup (the rows about the unit the card
// deploys), the video link with its downloaded thumbnail, and the start of the card upgrade, which
// ends on the card level-up screen. The panel opens on a card from every screen that shows one,
// redraws with the menu, and hides for the screens that cover it.
//
// InfoStatUI: one stat row (icon, title, value, and the gain at the next level with a sweeping
// highlight); InfoStatConfig: a stat key's icon.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/routine.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/widgets.h"
#include "presentation/collection.h"
#include "rules/cards.h"

namespace Quarrystone::Drovn::Game {

class CardLevelUpUI;
class MainMenuUI;

struct InfoStatConfig {
    std::string key;
    std::string icon;   // a sprite
};

class InfoStatUI final : public Platform::Component {
public:
    // Whether a row of this key takes the damage colour: damage rows do, heal rows never.
    static bool IsDamageStat(std::string_view key);
    // A gain as the row shows it: "+" in front unless it is a loss.
    static std::string UpgradeText(std::string_view upgrade);

    void Initialize(const std::string& statKey, const std::string& staticon, const std::string& titleText,
                    const std::string& valueText, const std::string& upgrade, bool isUnit);
    void InitializeTween();
    // The row's warrior stats button.
    void OnWarriorStatsButtonClick();

    Platform::Ref<Platform::Image> background, icon;
    Platform::Ref<Platform::Text> title, value, upgradeText;
    Platform::Ref<Platform::RectTransform> upgradeFlash, warriorStatsButton;
    float tweenLength = 1.0f;
    Platform::Color damageStatColor{0.55f, 0.2f, 0.2f, 1};
    Platform::Sequence playTweenSequence;

protected:
    void OnDestroyed() override { playTweenSequence.Kill(); }
};

class InfoPanelScreen final : public InfoPanelUI {
public:
    // The id of a link's video: what follows the watch prefix, when the link holds the video
    // site's host, is longer than the prefix and the id is at most 64 letters, digits, '-' and '_';
    // empty otherwise.
    static std::string VideoId(std::string_view host, std::string_view watchPrefix, std::string_view link);

    // ----- InfoPanelUI -----
    using InfoPanelUI::InitializeCardUI;
    void InitializeCardUI(const SharedDataDefinitions::Card& card, bool showProg) override;
    void InitializeCardUI(const SharedDataDefinitions::PublicCard& card, bool showProg, bool forceShowBoosted,
                          bool showButtons) override;
    void InitializeInfoPanel(PlayerModelCoordinator* coordinator, Platform::Component* levelUpPopup) override;
    void ShowUpgrade(int32_t xpEarned, const SharedDataDefinitions::Card& cardProgress) override;
    void RefreshUI() override;
    void OnClosePress() override;
    void DisableUI() override;

    void OnUsePress() override;
    void UpgradeCard() override;
    Platform::RectTransform* UseButton() const override { return useButton ? &Platform::RectOf(useButton->object()) : nullptr; }
    Platform::RectTransform* UpgradeButton() const override {
        return upgradeButton ? &Platform::RectOf(upgradeButton->object()) : nullptr;
    }
    void CloseCardLevelUpWithoutPanel() override;

    // ----- the panel's controls -----
    void OnCraftPress();
    void VideoButtonPress();
    void ShowCardLevelUpUI(int32_t xpEarned, const SharedDataDefinitions::Card& cardProgress);
    void ShowWarriorStatsPopup(Platform::RectTransform& button);
    void CloseWarriorStatsPopup();
    // The icon of a stat key; the first configured icon (and an error) for a key without one.
    std::string FindInfoSprite(const std::string& key);
    void CheckUseButtonNecessity();
    void ShowProgressInfo(const SharedDataDefinitions::Card* progressData, const SharedDataDefinitions::MetaRuleset& rules);
    // The video's thumbnail from the image cache's "infobanner" folder, downloaded when missing.
    Platform::Routine FillImage(std::string imageURL, std::string imageName);

    // ----- set by the description -----
    Platform::Ref<Platform::Text> title, rankLabel, description, manaCost, upgradeCostText, upgradeRewardText, levelProgressText;
    Platform::Ref<Platform::Slider> progresSlider;
    Platform::Ref<Platform::Image> cardIcon, raritySprite, sliderFill, fillBG, levelUpArrow, ulmogDecoration, cardBG, cardArtBG,
        cardRarityBG, upgradeButtonBG, craftButtonBG, upgradeCoin, titleBanner;
    Platform::Ref<Platform::RawImage> videoLinkPreview;
    Platform::Ref<Platform::Button> useButton, upgradeButton;
    Platform::Prefab infoStatUiPrefab;
    Platform::Ref<Platform::RectTransform> statGrid;
    Platform::Ref<Platform::ScrollRect> statScroll;
    Platform::Ref<Platform::GameObject> warriorStatsPopup;
    Platform::Ref<Platform::RectTransform> warriorStatsContainer, warriorLeftPivotRect, warriorRightPivotRect;
    Platform::Ref<Platform::Text> warriorStatsTitle;
    std::vector<Platform::Ref<InfoStatUI>> warriorStatUis;
    Platform::Ref<Platform::Text> cardRarityText, cardTypeText;
    Platform::Ref<Platform::GameObject> xpArea, buttonArea, upgradeRewardContainer, videoLinkSection;
    Platform::Ref<Platform::RectTransform> foregroundContainer;
    Platform::Ref<Platform::CanvasGroup> backgroundFade;
    std::vector<Platform::Color> rarityHighlights;
    std::vector<InfoStatConfig> statConfigs;

    // ----- state -----
    SharedDataDefinitions::CardType cardType = SharedDataDefinitions::CardType::Troop;
    bool leftOpen = false;
    Platform::Ref<CardLevelUpUI> cardLevelUpUI;
    PlayerModelCoordinator* pmc = nullptr;
    bool showProgress = false;
    SharedDataDefinitions::PublicCard theCard;
    Platform::Sequence openSequence;
    std::string videoURL;
    // The rows made for the card shown (the stat grid's children).
    std::vector<Platform::Ref<InfoStatUI>> statRows;

protected:
    void OnDestroyed() override;

private:
    PlayerModelCoordinator* Coordinator();
    MainMenuUI* Menu();
    Platform::Tween warriorTween_;
};

}  // namespace Quarrystone::Drovn::Game
