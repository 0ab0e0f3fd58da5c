/*
 * Decides what the three price popups show and what their buttons set off. A Show call stores what
 * its button will need later (an action, a coordinator or a pack index), fills the bound texts and
 * shows the panel through its PopupHandler. The buttons then use that stored state: confirming
 * gold for gems either runs the stored action or opens the gem shortage popup, whose own button
 * moves the menu to the gems and closes what lies in the way. Bound parts, singletons and menu
 * popups are tested for null before use.
 */
#include "ui/shop/shortage/shortage_popups.h"

#include <string>
#include <utility>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/text/localization.h"
#include "platform/text/number_format.h"
#include "rules/json/record.h"
#include "ui/shop/price_colour.h"
#include "ui/toolkit/member_tween.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;

namespace {

// The fade ends at the alpha the template gives the backdrop; the window grows from a tenth of its
// size.
constexpr float kDimmedAlpha = 0.75f, kPopInFrom = 0.1f;

// Null as soon as one link from the game master to the player is absent; the two helpers below
// accept that null.
const SDD::Player* ShortagePlayer(Platform::Engine& engine) {
    GameMaster* master = GameMaster::instance(engine);
    return master && master->pmc ? master->pmc->player.get() : nullptr;
}

// Without a player or progress the balance counts as 0, so a positive price is then out of reach.
int32_t ShortageGems(const SDD::Player* player) { return player && player->PlayerProgress ? player->PlayerProgress->Gems : 0; }

bool ShortageGemsFree(const SDD::Player* player) { return player && player->StoreContents && player->StoreContents->IsGemFree(); }

// An empty table entry counts as absent. In that case, or when formatting throws, the text is the
// key followed by each argument after a space, so the popup still shows the amounts.
std::string ShortageFormat(const Platform::Localization& texts, std::string_view key, std::initializer_list<Platform::FormatArg> args) {
    if (!texts.Get(key).empty()) {
        try {
            return texts.Format(key, args);
        } catch (const std::exception&) {
            // A broken text in the table: its key and arguments show instead.
        }
    }
    std::string text(key);
    for (const Platform::FormatArg& a : args) text += " " + a.Write({});
    return text;
}

}  // namespace

// ----- the gem shortage popup -----

void NotEnoughGemsScreen::ShowPopup(PlayerModelCoordinator* coordinator) {
    pmc_ = coordinator;
    if (disabler) disabler->Show();
}

void NotEnoughGemsScreen::CloseWindow() {
    if (disabler) disabler->Hide();
}

void NotEnoughGemsScreen::VisitStoreButtonclick() {
    GameMaster* master = GameMaster::instance(engine());
    // The menu may be null; the gold popup and this one still close then.
    MainMenuUI* menu = master && master->pmc ? master->pmc->mainMenu.get() : nullptr;
    if (menu) menu->GotoGemShop();
    if (PurchaseCoinsForGemsPopup* gold = PurchaseCoinsForGemsPopup::instance(engine())) gold->CloseWindow();
    if (menu && menu->runeSelectionUI) menu->runeSelectionUI->Hide();
    if (menu && menu->unlockChestPopup) menu->unlockChestPopup->Hide();
    CloseWindow();
}

// ----- gold for gems -----

void PurchaseCoinsForGemsScreen::ShowPopup(int32_t gems, std::function<void()> okayAction, PlayerModelCoordinator* coordinator) {
    gemsRequired_ = gems;
    if (gemsText) {
        gemsText->SetText(Platform::FormatNumber(gems, "N0"));
        // A balance equal to the price counts as affordable.
        gemsText->SetColor(ShopPriceColour(engine(), ShortageGems(ShortagePlayer(engine())) >= gemsRequired_));
    }
    callbackAction_ = std::move(okayAction);
    pmc_ = coordinator;
    if (disabler) disabler->Show();
}

void PurchaseCoinsForGemsScreen::CloseWindow() {
    // The gem shortage popup calls this without knowing whether this popup is open, hence the
    // test.
    if (disabler && disabler->IsDisplayed()) disabler->Hide();
}

void PurchaseCoinsForGemsScreen::UseGemsButtonClick() {
    const SDD::Player* player = ShortagePlayer(engine());
    // With 50 gems required, 50 pass and 49 open the gem shortage popup, unless gems are free. The
    // early return leaves this popup and its action in place, so the player can press again.
    if (ShortageGems(player) < gemsRequired_ && !ShortageGemsFree(player)) {
        if (NotEnoughGemsPopup* gems = NotEnoughGemsPopup::instance(engine())) gems->ShowPopup(pmc_);
        return;
    }
    // The copy keeps the running function alive should the action call ShowPopup, which assigns
    // callbackAction_.
    const std::function<void()> action = callbackAction_;
    if (action) action();
    CloseWindow();
}

// ----- the gold pack confirmation -----

void PurchaseCoinsScreen::Show(SDD::GoldStoreItemId item, int32_t cost, int32_t goldReward, int32_t index, bool canAfford) {
    Platform::Engine& app = engine();
    const Platform::Localization& texts = Platform::Localization::Of(app);
    goldItemIndex = index;
    if (SpriteManager* sprites = SpriteManager::instance(app); sprites && goldImage)
        goldImage->sprite = sprites->SpriteAt(sprites->goldPackageSprites, index, "goldPackageSprites");
    // The text key is the item's enum name plus "_Name", or "None_Name" for a value without a
    // name. The key itself stands in when the table has no text for it.
    const std::string packKey = std::string(Json::EnumName(item).value_or("None")) + "_Name";
    const std::string& packName = texts.Get(packKey);
    if (purchaseText) purchaseText->SetText(ShortageFormat(texts, "GoldPurchaseConfirm", {packName.empty() ? packKey : packName}));
    if (rewardText) rewardText->SetText(ShortageFormat(texts, "GoldPurchaseConfirmAward", {Platform::FormatNumber(goldReward, "N0")}));
    if (goldCostText) {
        goldCostText->SetText(Platform::FormatNumber(cost, "N0"));
        goldCostText->SetColor(ShopPriceColour(app, canAfford));
    }
    Platform::Tweens& tweens = Platform::Tweens::Of(app);
    // Tweens left from an earlier Show would go on writing the same scale and alpha, so they end
    // before the start values are set.
    popIn_.Kill();
    fadeIn_.Kill();
    if (container) {
        container->transform().SetLocalScale(glm::vec3(kPopInFrom));
        // The default OutBack ease overshoots full size a little before settling at 1.
        popIn_ = Toolkit::TweenLocalScale(tweens, container->transform(), glm::vec3(1.0f), popInDuration).SetEase(popInAnimCurve);
    }
    if (blackBackground) {
        blackBackground->SetAlpha(0.0f);
        fadeIn_ = Toolkit::TweenAlpha(tweens, *blackBackground, kDimmedAlpha, fadeInDuration).SetEase(Platform::Ease::OutQuint);
    }
    if (disabler) disabler->Show();
}

void PurchaseCoinsScreen::Hide() {
    if (disabler) disabler->Hide();
}

void PurchaseCoinsScreen::PurchaseClick() {
    // Hiding leaves goldItemIndex as Show set it, so the shop still receives the right pack.
    Hide();
    if (ShopUI* shop = ShopUI::instance(engine())) shop->PurchaseGold(goldItemIndex);
}

}  // namespace Quarrystone::Drovn::Game
