#pragma once
// The battle page (page 2 of the main menu, the page it opens on): who the player is and how far
// they have come, and the battle button. The button goes through the rune selection screen once
// runes are unlocked, then the battle transition, then the battle entry of the controller.
//
// The chest slots, the champion chest, the card-of-the-day tile, the kingdom choice and the
// banner carousel are further parts of the page; here they keep the state the victory reward
// hand-off reads and writes.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/routine.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "presentation/main_menu.h"
#include "presentation/shop.h"

namespace Quarrystone::Platform {
class Localization;
}

namespace Quarrystone::Drovn::Game {

class PopupHandler;

class BattlePage final : public BattleScreenUI, public IOfferSource {
public:
    // ----- set in the scene -----
    Platform::Ref<Platform::Button> battleButton;                   // runs TryStartBattle
    Platform::Ref<Platform::RectTransform> battleButtonContainer;   // the battle button
    Platform::Ref<Platform::RectTransform> foregroundContainer;     // the page body above the footer
    Platform::Ref<Platform::RectTransform> playerInfoPannel, subPlayerInfoPannel;
    float footerButtonsAspectRatio = 6.07f;   // the footer bar's width over its height
    Platform::Ref<Platform::Text> playerDisplayName, playerClanName;
    Platform::Ref<Platform::Image> clanIcon, clanBorder, clanBackground, playerAvatar;
    Platform::Ref<Platform::GameObject> bannerGroup;               // the home banner carousel
    Platform::Ref<Platform::Text> runePoints;
    Platform::Ref<Platform::Image> kingdomImage;
    std::vector<Platform::Ref<Platform::Image>> kingdomButtonForegrounds;
    std::vector<Platform::Ref<Platform::Button>> kingdomButtons;
    Platform::Ref<Platform::Text> kingdomName, tierLabel;
    Platform::Ref<Platform::RectTransform> kingdomFrame;
    // The kingdom benefit panel: made from its template under its rectangle when the page is made.
    Platform::Ref<Platform::RectTransform> kingdomBonusRect;
    Platform::Prefab kingdomBonusTemplate;
    Platform::Ref<KingdomBenefitDisplay> kingdomBonusUI;
    Platform::Ref<PopupHandler> chestSlotsFullWarning;
    Platform::Ref<Platform::RectTransform> chestSlotFullDialogue;
    float chestFullPopupSeconds = 0.4f;

    // Class-wide: the avatar picture, kept across reloads of the menu.
    struct Avatar {
        Sprite mySprite;
    };
    static Avatar& avatar(Platform::Engine& engine) { return engine.Statics<Avatar>(); }

    // What creation does to the page's layout.
    struct CreationLayout {
        bool bannerShown = false;
        float playerInfoHeight = 0;
        glm::vec2 subPlayerInfoOffsetMax{0.0f};
        float scale = 1;   // of the kingdom frame and the battle button
    };
    static CreationLayout LayoutFor(bool hideHomeBanner, float screenHeight) noexcept;
    // The tier line: "TierNumber" with the capped display tier, from tier 9 "PrestigeTier_{0}".
    static std::string TierText(const Platform::Localization& table, int32_t tier);

    // ----- BattleScreenUI -----
    void SetPlayerAvatarSprite(const Sprite& sp) override;
    void Initialize(PlayerModelCoordinator* coordinator) override;
    void RefreshUI() override;
    void OpenLeaderboard() override;
    void ResetUI() override;
    void TryStartBattle() override;
    void StartBattle() override;
    void RefreshRunePoints(int32_t currentRunePoints, bool playPunchEffect) override;
    void RefreshChampionChest(bool animate) override;
    void InitializeChestSlot(int32_t slot, bool animate) override;
    void CancelPendingChampionChestUpdate() override;
    void DoVictoryPointChange(int32_t oldPoints) override;
    float GetGoldIncreaseDuration(int32_t prevGoldAmount) override;
    void DoGoldIncrease(int32_t prevGoldAmount) override;
    void EndVictoryRewardSequence() override;

    void ShowChestSlotsFullWarning();
    void HideChestSlotsFullWarning();

    // ----- IOfferSource -----
    void SetPendingPurchase(bool pending) override { bannerOfferPurchasePending = pending; }
    void SetRewardAnimating(bool animating) override { bannerOfferRewardAnimating = animating; }
    void FinishSpecialOfferRewardAnimation() override { bannerOfferRewardAnimating = false; }

    PlayerModelCoordinator* pmc = nullptr;
    bool bannerOfferPurchasePending = false;
    bool bannerOfferRewardAnimating = false;

protected:
    void OnCreate() override;

private:
    Platform::Routine DoStartBattle(bool fromRuneUI);
    std::string Localized(std::string_view key);
    MainMenuUI* Menu();
};

}  // namespace Quarrystone::Drovn::Game
