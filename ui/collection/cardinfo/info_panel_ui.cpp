/*
 * Fills and runs a card's detail panel: its art, rarity colours, stat rows, upgrade and craft
 * controls, preview picture and unit popup. InitializeCardUI does the main work. It stores the
 * card, reads its meta and battle rules, turns them into rows through InfoGenerator, hands each
 * row to an InfoStatUI and then fills the progress area. The button handlers act on the stored
 * cardId, so a card must have been set up before they run. Upgrades share the menu's pending
 * flags: UpgradeCard raises cardLevelUpPending before asking the coordinator, and ShowUpgrade
 * lowers it again on either of its paths.
 */
#include "ui/collection/cardinfo/info_panel_ui.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <utility>

#include "app/player_model_coordinator.h"
#include "platform/engine/application.h"
#include "platform/image/texture.h"
#include "platform/text/localization.h"
#include "platform/text/number_format.h"
#include "platform/text/text_format.h"
#include "platform/ui/ui_system.h"
#include "presentation/main_menu.h"
#include "presentation/shop.h"
#include "rules/json/record.h"
#include "rules/names.h"
#include "server/web_api_request.h"
#include "ui/collection/cardinfo/card_info_support.h"
#include "ui/collection/cardinfo/card_level_up_ui.h"
#include "ui/collection/cardinfo/info_generator.h"
#include "ui/collection/deck/deck_support.h"
#include "ui/toolkit/member_tween.h"
#include "ui/toolkit/picture_texture.h"
#include "ui/toolkit/popup_handler.h"
#include "ui/toolkit/sprite_manager.h"
#include "ui/toolkit/timeline.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;
using Platform::Ease;

namespace {

// The panel's fixed times and values (seconds).
constexpr std::string_view kImageFolder = "infobanner";

// Not every member is a time: the scales are factors, flashTravel is a multiple of the row's
// width, and flashMove, flashScaleSeconds and flashRest are multiplied by the row's tweenLength
// before use.
constexpr struct {
    float fadeFrom = 0, fadeTo = 0.75f, fadeSeconds = 0.5f, scaleFrom = 0.7f, scaleSeconds = 0.25f;
    float popupOpen = 0.4f, popupClose = 0.2f;
    // The travel comes to 1.5375 row widths. Move and rest add up to 0.75 + 0.25 = 1, so one loop
    // of the flash lasts one tweenLength, and the stretch takes the first half of the move.
    float flashTravel = 1.025f * 1.5f, flashMove = 0.75f, flashScale = 2, flashScaleSeconds = 0.375f, flashRest = 0.25f;
    // The two limits belong together: a card at display level 19 can still gain a level and shows
    // its gains, while at 20 UpgradeCard stops and no gain is shown. Change them as a pair.
    int32_t maxDisplayLevel = 20, lastUpgradeLevel = 19;
    size_t videoIdLimit = 64;
    // The price colours while the shop is absent.
    Platform::Color canAfford{1, 1, 1, 1}, cantAfford{1, 0.3f, 0.25f, 1};
} kPanel;

// The panel's parts are optional references, so a layout that leaves one out skips the call
// instead of failing; the helpers below do the same.
void PanelSetActive(const Platform::Ref<Platform::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

template <class C>
void PanelSetActiveOf(const Platform::Ref<C>& part, bool active) {
    if (part) part->object().SetActive(active);
}

void PanelWrite(const Platform::Ref<Platform::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

// An index past the end gives null, which lets callers treat bad rule data as "leave this part as
// it is". A negative enum cast to size_t becomes a huge index and ends up here as null too.
template <class T>
const T* PanelAt(const std::vector<T>& list, size_t index) {
    return index < list.size() ? &list[index] : nullptr;
}

std::string PanelLowerCase(std::string_view text) {
    std::string lower(text);
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char may hold for non-ASCII bytes.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

}  // namespace

// ----- one stat row -----

bool InfoStatUI::IsDamageStat(std::string_view key) {
    // The lower-case copy serves the loose searches for parts of a name; the comparisons with key
    // itself remain case-sensitive.
    const std::string lower = PanelLowerCase(key);
    // The healing test has to come before the damage test: "maxDamageIncrease" contains "damage"
    // and would otherwise be coloured as damage. "healWindupDuration" is the reverse case, kept
    // out here so that it reaches the list below and counts as damage.
    const bool heal = (lower.find("heal") != std::string::npos && key != "healWindupDuration") || key == "maxDamageIncrease" ||
                      key == "damageIncreaseEffectDuration";
    if (heal) return false;
    if (lower.find("damage") != std::string::npos || lower.find("maxspinattacks") != std::string::npos) return true;
    if (key.find("projectileSplashRadius") != std::string_view::npos || key.find("hpPercentReduction") != std::string_view::npos)
        return true;
    // Keys that count as damage though nothing in their names matches the searches above. They
    // need an exact match, so "splashRadius" is found here but "SplashRadius" is not.
    static constexpr std::string_view named[] = {"splashRadius",       "lineLength",         "lineJumpDistance",
                                                 "spinTickDuration",   "weaponAppearDuration", "healWindupDuration",
                                                 "stormTotalDuration", "manaPatchRadius",    "empowerMultiplier"};
    return std::find(std::begin(named), std::end(named), key) != std::end(named);
}

std::string InfoStatUI::UpgradeText(std::string_view upgrade) {
    // A gain of "5" becomes "+5", while "-0.2" keeps its own sign and an empty text stays empty
    // rather than turning into a lone plus.
    if (upgrade.empty() || upgrade.front() == '-') return std::string(upgrade);
    return "+" + std::string(upgrade);
}

// Rows are reused between cards, so everything a former card may have left visible is reset here:
// the button, the flash and the upgrade text. A caller that wants the warrior stats button must
// switch it on after this call.
void InfoStatUI::Initialize(const std::string& statKey, const std::string& staticon, const std::string& titleText,
                            const std::string& valueText, const std::string& upgrade, bool /*isUnit*/) {
    InitializeTween();
    PanelSetActiveOf(warriorStatsButton, false);
    if (icon) icon->sprite = staticon;
    PanelWrite(title, titleText);
    PanelWrite(value, valueText);
    PanelSetActiveOf(upgradeFlash, false);
    if (upgrade.empty()) {
        PanelWrite(upgradeText, "");
    } else {
        // InitializeTween leaves the sequence paused, so only rows with a gain animate; the others
        // keep a stopped sequence and a hidden flash.
        playTweenSequence.Play();
        PanelWrite(upgradeText, UpgradeText(upgrade));
        PanelSetActiveOf(upgradeFlash, true);
    }
    // Only damage rows are recoloured. Other rows keep the background they already have, which is
    // why the panel sets the rarity colour before it calls this method.
    if (background && IsDamageStat(statKey)) background->color = damageStatColor;
}

void InfoStatUI::InitializeTween() {
    // The sequence loops without end, so the one from an earlier use of this row must be stopped
    // first, or two of them would drive the same flash.
    playTweenSequence.Kill();
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    Toolkit::Timeline t{tweens};
    playTweenSequence = t.sequence;
    if (upgradeFlash) {
        Platform::RectTransform& flash = *upgradeFlash;
        // Each build starts from x = 0 and no width, since a killed sequence may have left the
        // flash halfway; the y position and the other scale axes are kept.
        flash.SetAnchoredPosition({0, flash.anchoredPosition().y});
        glm::vec3 scale = flash.transform().localScale();
        scale.x = 0;
        flash.transform().SetLocalScale(scale);
        // The width is read once, when the sequence is built. A row without a rectangle gives 0,
        // so its flash stretches but does not travel; a row 200 wide sends it to 200 * 1.5375 =
        // 307.5.
        const float width = object().Find<Platform::RectTransform>() ? object().Find<Platform::RectTransform>()->rect().width : 0;
        const float l = tweenLength;
        t.Append(Toolkit::TweenAnchoredX(tweens, flash, width * kPanel.flashTravel, kPanel.flashMove * l).SetEase(Ease::OutQuad), "flash moves");
        t.Join(Toolkit::TweenScaleX(tweens, flash.transform(), kPanel.flashScale, kPanel.flashScaleSeconds * l).SetEase(Ease::OutQuad), "flash scales");
        t.Pause(kPanel.flashRest * l);
    }
    // A loop count of -1 repeats forever, and Restart begins each round from the start values
    // rather than running backwards.
    playTweenSequence.SetLoops(-1, Platform::LoopType::Restart).SetTarget(*this);
    playTweenSequence.Pause();
}

void InfoStatUI::OnWarriorStatsButtonClick() {
    // The row holds no pointer to its panel and looks for it among its parents, so a row placed
    // outside a panel ignores the click. The button is passed on because the popup lines up with
    // it.
    InfoPanelScreen* panel = object().FindInParents<InfoPanelScreen>();
    if (panel && warriorStatsButton) panel->ShowWarriorStatsPopup(*warriorStatsButton);
}

// ----- the panel -----

std::string InfoPanelScreen::VideoId(std::string_view host, std::string_view watchPrefix, std::string_view link) {
    // An empty result means "no preview". The size test also guarantees at least one character
    // after the prefix length, so substr stays in range and the id is never empty.
    if (host.empty() || link.find(host) == std::string_view::npos || link.size() <= watchPrefix.size()) return {};
    const std::string_view id = link.substr(watchPrefix.size());
    // The id becomes part of both a web address and a file name, so only letters, digits, '-' and
    // '_' pass, up to 64 of them. An id followed by "&t=5" is refused whole, not cut at the '&'.
    const bool clean = id.size() <= kPanel.videoIdLimit && std::all_of(id.begin(), id.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
    });
    return clean ? std::string(id) : std::string();
}

Platform::Routine InfoPanelScreen::FillImage(std::string imageURL, std::string imageName) {
    // The picture arrives later through a callback, so the callback holds a reference it can test
    // instead of a bare this pointer.
    const Platform::Ref<InfoPanelScreen> self(*this);
    return WebAPIRequest::FetchCachedPicture(
        engine(), std::move(imageURL), imageName, std::string(kImageFolder), [self, imageName](std::optional<Platform::Texture2D> picture) {
            // With no picture the video section simply stays hidden, as InitializeCardUI left it.
            if (!self || !picture) return;
            if (Platform::RawImage* image = self->videoLinkPreview.get()) image->runtimeTexture = Toolkit::PictureTexture(*picture, imageName);
            // The section is shown only once its texture is set. It then takes up room in the
            // panel, hence the forced layout afterwards.
            PanelSetActive(self->videoLinkSection, true);
            if (self->cardBG)
                Platform::UiSystem::Of(self->engine()).ForceRebuildLayout(*self->cardBG->object().Find<Platform::RectTransform>());
        });
}

// The coordinator given to InitializeInfoPanel wins; without one the engine-wide lookup is used.
// The result can still be null, so callers test it.
PlayerModelCoordinator* InfoPanelScreen::Coordinator() { return pmc ? pmc : DeckSupport::Coordinator(engine()); }

MainMenuUI* InfoPanelScreen::Menu() {
    PlayerModelCoordinator* coordinator = Coordinator();
    return coordinator ? coordinator->mainMenu.get() : nullptr;
}

void InfoPanelScreen::InitializeInfoPanel(PlayerModelCoordinator* coordinator, Platform::Component* levelUpPopup) {
    pmc = coordinator;
    // The panel's own level-up screen stands unless the menu hands it another.
    if (auto* popup = dynamic_cast<CardLevelUpUI*>(levelUpPopup)) cardLevelUpUI = Platform::Ref<CardLevelUpUI>(*popup);
}

void InfoPanelScreen::InitializeCardUI(const SDD::Card& card, bool showProg) {
    // The player's own card is shown without forced boosted art and with the buttons allowed; they
    // still appear only if showProg is true.
    InitializeCardUI(SDD::PublicCard{card.CardId, card.Level}, showProg, false, true);
}

void InfoPanelScreen::InitializeCardUI(const SDD::PublicCard& card, bool showProg, bool forceShowBoosted, bool showButtons) {
    Platform::Engine& eng = engine();
    const SDD::MetaRuleset* meta = DeckSupport::MetaRules(eng);
    const SDD::BattleRuleset* battle = DeckSupport::BattleRules(eng);
    // This test runs before any member changes, so a card that cannot be played leaves the panel
    // with its former card and state.
    if (!meta || !meta->IsCardPlayable(card.CardId)) return;
    theCard = card;
    leftOpen = false;
    showProgress = showProg;
    cardId = card.CardId;
    const SDD::MetaCardRule* metaRule = meta->GetCardRule(cardId);
    const SDD::CardRule* battleRule = battle ? battle->GetCardRule(cardId) : nullptr;
    if (!metaRule || !battleRule) return;

    // Hidden for each new card, so that a former card's preview does not remain while the new
    // picture loads or when there is none.
    PanelSetActive(videoLinkSection, false);
    videoURL = metaRule->VideoLink.value_or("");
    const ServerSettings& site = WebAPIRequest::Settings(eng);
    if (const std::string id = VideoId(site.videoDomain, site.videoWatchPrefix, videoURL); !id.empty()) {
        std::string base = site.videoImageBase;
        // One trailing slash is dropped because the path added below begins with its own: "base/"
        // and "base" both lead to "base/vi/...".
        if (!base.empty() && base.back() == '/') base.pop_back();
        StartRoutine(FillImage(base + "/vi/" + id + "/maxresdefault.jpg", "/" + id + ".jpg"));
    }

    cardType = metaRule->CardType;
    // The rarity is used as an index into several colour and sprite lists; PanelAt guards each
    // use, so a rarity beyond a list leaves that part unchanged.
    const auto rarity = static_cast<size_t>(metaRule->Rarity);
    SpriteManager* sprites = SpriteManager::instance(eng);
    if (sprites) {
        if (const Platform::Color* c = PanelAt(sprites->cardHighlightColor, rarity)) {
            if (cardBG) cardBG->color = *c;
            if (cardRarityBG) cardRarityBG->color = *c;
        }
    }
    if (const Platform::Color* c = PanelAt(rarityHighlights, rarity); c && titleBanner) titleBanner->color = *c;

    // The opening animation plays only when the panel is not already displayed, so RefreshUI can
    // redraw an open panel without it fading and growing again. This must be decided before
    // disabler->Show() further down.
    if (!disabler || !disabler->IsDisplayed()) {
        openSequence.Kill();
        Platform::Tweens& tweens = Platform::Tweens::Of(eng);
        Toolkit::Timeline t{tweens};
        openSequence = t.sequence;
        if (backgroundFade) {
            // The start values are set at once, not by the tween, so the first visible frame
            // already begins from them.
            backgroundFade->SetAlpha(kPanel.fadeFrom);
            t.Append(Toolkit::TweenAlpha(tweens, *backgroundFade, kPanel.fadeTo, kPanel.fadeSeconds).SetEase(Ease::OutQuint), "backgroundFade fades");
        }
        if (foregroundContainer) {
            foregroundContainer->transform().SetLocalScale(glm::vec3(kPanel.scaleFrom));
            t.Join(Toolkit::TweenLocalScale(tweens, foregroundContainer->transform(), glm::vec3(1), kPanel.scaleSeconds)
                                  .SetEase(Ease::OutBack), "foregroundContainer scales");
        }
        openSequence.SetTarget(*this);
    }

    PanelWrite(cardRarityText, CardInfoText(eng, "Rarity_" + std::to_string(static_cast<int32_t>(metaRule->Rarity))));
    PanelWrite(cardTypeText, CardInfoText(eng, "CardType_" + std::string(Json::EnumName(cardType).value_or(""))));
    PanelSetActive(xpArea, showProgress);
    PanelSetActive(buttonArea, showProgress && showButtons);

    const SDD::Player* player = DeckSupport::PlayerOf(eng, pmc);
    // Null when the player does not have the card. The upgrade colours then fall back to the
    // normal ones, and ShowProgressInfo hides the upgrade parts.
    const SDD::Card* owned = player ? player->GetCardById(cardId) : nullptr;
    if (showProgress && sprites) {
        const bool can = owned && CanUpgrade(*owned, *meta);
        if (sliderFill) sliderFill->color = can ? sprites->XPBarUpgrade : sprites->XPBarNormal;
        if (fillBG) fillBG->sprite = can ? sprites->upgradeUpgradeBG : sprites->normalUpgradeBG;
        if (levelUpArrow) levelUpArrow->sprite = can ? sprites->upgradeUpgradeArrow : sprites->normalUpgradeArrow;
    }
    const std::string_view name = DeckSupport::CardName(eng, cardId);
    PanelWrite(description, Platform::Localization::Of(eng).Get(std::string(name) + "_Description"));
    PanelWrite(manaCost, std::to_string(battleRule->ManaCost));
    if (sprites) {
        sprites->SetCardArt(cardId, cardIcon.get(), cardArtBG.get(), ulmogDecoration.get(), forceShowBoosted);
        if (const std::string* s = PanelAt(sprites->raritySprites, rarity); s && raritySprite) raritySprite->sprite = *s;
    }

    // The rows: the grid's rows are reused, the ones left over hidden.
    const StatDisplay rows = InfoGenerator::GetCardStats(
        *battle, *metaRule, *battleRule, theCard.Level, [&eng](std::string_view key) { return CardInfoText(eng, key); },
        [&eng](const std::string& warning) { eng.log().Warning(warning); });
    // Gains are shown only along with progress and up to display level 19; at 20 there is no next
    // level to compare with.
    const bool upgrades = showProgress && theCard.DisplayLevel() <= kPanel.lastUpgradeLevel;
    const Platform::Color* highlight = sprites ? PanelAt(sprites->cardHighlightColor, rarity) : nullptr;
    size_t used = 0;
    for (const StatDisplayDetail& row : rows.stats) {
        if (!statGrid || !infoStatUiPrefab) break;
        // A row is made only when all existing ones are in use. With 4 rows made and 6 stats, the
        // first 4 are reused and 2 are added; they stay for later cards.
        if (used == statRows.size()) {
            Platform::GameObject& made = eng.Instantiate(infoStatUiPrefab, &statGrid->transform());
            InfoStatUI* ui = made.Find<InfoStatUI>();
            if (!ui) {
                eng.log().Error("The stat row template has no InfoStatUI");
                // The new object is destroyed because it never entered statRows, and nothing else
                // would hide or reuse it.
                eng.Destroy(made);
                break;
            }
            made.SetName("Stat" + std::to_string(statRows.size()));
            statRows.emplace_back(*ui);
        }
        InfoStatUI& ui = *statRows[used++];
        ui.object().SetActive(true);
        // This must come before Initialize, which may replace the colour for a damage stat. It
        // also clears the damage colour a reused row may have from an earlier card.
        if (ui.background && highlight) ui.background->color = *highlight;
        ui.Initialize(row.key, FindInfoSprite(row.key), row.title, row.value, upgrades ? row.upgrade : "", false);
        // This must come after Initialize, which hides the button on every call.
        if (row.displayPopupButton) PanelSetActiveOf(ui.warriorStatsButton, true);
    }
    for (size_t i = used; i < statRows.size(); ++i)
        if (statRows[i]) statRows[i]->object().SetActive(false);

    if (!rows.popupStats.empty()) {
        const std::string unitKey = std::string(UnitName(rows.unitId)) + "_Name";
        // A unit without a localized name is titled with its plain rule name, so the popup never
        // gets an empty title from a missing text.
        const std::string& unitName = Platform::Localization::Of(eng).Get(unitKey);
        PanelWrite(warriorStatsTitle, unitName.empty() ? std::string(UnitName(rows.unitId)) : unitName);
        // The popup has a fixed set of slots, unlike the growing grid. With 3 rows and 5 slots the
        // last 2 are hidden; rows beyond the slots are not shown.
        for (size_t i = 0; i < warriorStatUis.size(); ++i) {
            InfoStatUI* slot = warriorStatUis[i].get();
            if (!slot) continue;
            const StatDisplayDetail* row = PanelAt(rows.popupStats, i);
            slot->object().SetActive(row != nullptr);
            if (row) slot->Initialize(row->key, FindInfoSprite(row->key), row->title, row->value, upgrades ? row->upgrade : "", false);
        }
    }

    // Closes a popup still open from the former card, as its contents have just been replaced.
    CloseWarriorStatsPopup();
    CheckUseButtonNecessity();
    if (disabler) disabler->Show();
    if (showProgress) ShowProgressInfo(owned, *meta);
    PanelWrite(title, DeckSupport::CardDisplayName(eng, cardId));
    // Levels are stored from 0 and shown from 1, so level 0 reads as 1.
    PanelWrite(rankLabel, FormatOr(CardInfoText(eng, "LevelDisplay"), std::to_string(theCard.Level + 1)));
    if (cardBG) Platform::UiSystem::Of(eng).ForceRebuildLayout(*cardBG->object().Find<Platform::RectTransform>());
}

// A null progressData means the player lacks the card: the craft button turns grey, the upgrade
// parts are hidden and nothing else is touched.
void InfoPanelScreen::ShowProgressInfo(const SDD::Card* progressData, const SDD::MetaRuleset& rules) {
    Platform::Engine& eng = engine();
    const SDD::Player* player = DeckSupport::PlayerOf(eng, pmc);
    const int32_t playerLevel = player && player->PlayerProgress ? player->PlayerProgress->Level : 0;
    const int32_t unlock = rules.CraftingRules ? rules.CraftingRules->UnlockLevel : 0;
    // An empty material name removes the grey left by an earlier card, so it is written in both
    // cases.
    if (craftButtonBG) craftButtonBG->material = !progressData || playerLevel < unlock ? std::string(SpriteManager::GrayscaleMaterial) : "";
    PanelSetActive(upgradeRewardContainer, progressData != nullptr);
    PanelSetActiveOf(upgradeButton, progressData != nullptr);
    if (!progressData) return;
    // A failure in the progress figures is only logged; the cost, reward and button state below
    // are still filled in.
    try {
        if (progresSlider) progresSlider->SetValueWithoutNotify(progressData->ProgressBarValue(rules));
        PanelWrite(levelProgressText, progressData->ProgressBarDisplayText(rules, [&eng](std::string_view key) { return CardInfoText(eng, key); }));
    } catch (const std::exception& error) {
        eng.log().Warning("The progress of card " + std::to_string(progressData->CardId) + " cannot be shown: " + error.what());
    }
    // The level table is read at display level + 1, the same number UpgradeCard passes for its
    // price, so the price shown and the price charged must change together. At display level 3
    // this is entry 4.
    const int32_t next = progressData->DisplayLevel() + 1;
    const SDD::CardLevelRule* levelRule =
        rules.CardLevelsRule && next >= 0 ? PanelAt(*rules.CardLevelsRule, static_cast<size_t>(next)) : nullptr;
    if (levelRule) {
        const int32_t gold = player && player->PlayerProgress ? player->PlayerProgress->Gold : 0;
        const ShopUI* shop = ShopUI::instance(eng);
        PanelWrite(upgradeCostText, std::to_string(levelRule->UpgradeGoldCost));
        if (upgradeCostText)
            upgradeCostText->color = gold < levelRule->UpgradeGoldCost ? (shop ? shop->cantAffordColor : kPanel.cantAfford)
                                                                       : (shop ? shop->canAffordColor : kPanel.canAfford);
        PanelWrite(upgradeRewardText, FormatOr(CardInfoText(eng, "UpgradeExperienceAmount"), Platform::FormatNumber(levelRule->XPForUpgrade, "N0")));
    }
    // Overrides the visibility set at the top: an owned card with no further level rule loses both
    // its button and its reward.
    PanelSetActiveOf(upgradeButton, levelRule != nullptr);
    PanelSetActive(upgradeRewardContainer, levelRule != nullptr);
    const bool can = CanUpgrade(*progressData, rules);
    // The button stays visible but inert when the upgrade is not possible yet, with its background
    // and coin in grey to match.
    if (upgradeButton) upgradeButton->interactable = can;
    const std::string grey = can ? std::string() : std::string(SpriteManager::GrayscaleMaterial);
    if (upgradeButtonBG) upgradeButtonBG->material = grey;
    if (upgradeCoin) upgradeCoin->material = grey;
}

// Checks run from cheap to costly: the menu's flags, ownership, the level limit, then the price.
// Enough gold sends the upgrade at once; otherwise the player is offered the missing gold for
// gems.
void InfoPanelScreen::UpgradeCard() {
    Platform::Engine& eng = engine();
    MainMenuUI* menu = Menu();
    PlayerModelCoordinator* coordinator = Coordinator();
    const SDD::MetaRuleset* meta = DeckSupport::MetaRules(eng);
    if (!menu || !coordinator || !coordinator->player || !meta) return;
    // One level-up at a time: while any of the three flags is up, a further press only logs them,
    // which keeps a double press from sending two upgrades.
    if (menu->levelUpPending || menu->cardLevelUpPending || menu->cardLevelingUp) {
        const auto flag = [](bool b) { return std::string(b ? "True" : "False"); };
        eng.log().Info("leveluppending: " + flag(menu->levelUpPending));
        eng.log().Info("cardleveluppending: " + flag(menu->cardLevelUpPending));
        eng.log().Info("cardLevelingUp: " + flag(menu->cardLevelingUp));
        return;
    }
    const SDD::Card* owned = coordinator->player->GetCardById(cardId);
    if (!owned) {
        eng.log().Warning("No upgrade of card " + std::to_string(cardId) + ": the player has no such card");
        return;
    }
    const int32_t displayLevel = owned->DisplayLevel();
    if (displayLevel >= kPanel.maxDisplayLevel) {
        eng.log().Info("actualCardLevel: " + std::to_string(displayLevel));
        eng.log().Info("SharedConstants.MaxCardLevel: " + std::to_string(kPanel.maxDisplayLevel));
        return;
    }
    // -1 marks "no price". It survives when the lookup throws, so a failure ends at the same test
    // as a negative price, and a price of 0 still counts as valid.
    int32_t cost = -1;
    try {
        cost = meta->GetNextCardUpgradeCost(cardId, displayLevel + 1);
    } catch (const std::exception& error) {
        eng.log().Warning(std::string("No upgrade cost: ") + error.what());
    }
    if (cost < 0) return;   // past the level table: nothing to buy
    const SDD::PlayerProgress* progress = coordinator->player->PlayerProgress ? &*coordinator->player->PlayerProgress : nullptr;
    const int32_t gold = progress ? progress->Gold : 0;
    const Platform::Ref<InfoPanelScreen> self(*this);
    // The id is copied because the popup's callback may run after the panel has moved on to
    // another card; the purchase must stay with the card that was priced.
    const int32_t id = cardId;
    if (gold >= cost) {
        // Raised before the request, so that the check above already blocks the next press while
        // the request is under way.
        menu->cardLevelUpPending = true;
        coordinator->LevelUpCard(id, false);
        return;
    }
    eng.log().Info("need gold:" + std::to_string(gold));
    eng.log().Info("next cost:" + std::to_string(cost));
    // Missing progress counted as 0 gold above, which still allows a free upgrade; a gem price,
    // however, needs the real progress record.
    if (!meta->StoreRules || !progress) return;
    int32_t gems = 0;
    try {
        gems = meta->StoreRules->GemsRequiredForGoldBalance(cost, *progress);
    } catch (const std::exception& error) {
        eng.log().Warning(std::string("No gem price for the missing gold: ") + error.what());
        return;
    }
    PurchaseCoinsForGemsPopup* popup = PurchaseCoinsForGemsPopup::instance(eng);
    if (!popup) {
        eng.log().Warning("No popup to buy the missing gold with gems");
        return;
    }
    // The callback runs on the popup's terms, so it tests the panel and fetches menu and
    // coordinator afresh instead of keeping the pointers from this call. It passes true to
    // LevelUpCard where the gold path passes false.
    popup->ShowPopup(gems, [self, id] {
        if (!self) return;
        MainMenuUI* m = self->Menu();
        PlayerModelCoordinator* c = self->Coordinator();
        if (!m || !c) return;
        m->cardLevelUpPending = true;
        c->LevelUpCard(id, true);
    }, coordinator);
}

void InfoPanelScreen::ShowUpgrade(int32_t xpEarned, const SDD::Card& cardProgress) {
    MainMenuUI* menu = Menu();
    if (menu && menu->levelUpPending) {
        // The player level-up shows first; the card's view is dropped, and the flag that would
        // hold back the next upgrade and the player level-up itself goes with it.
        menu->cardLevelUpPending = false;
        return;
    }
    ShowCardLevelUpUI(xpEarned, cardProgress);
}

void InfoPanelScreen::CloseCardLevelUpWithoutPanel() {
    CardLevelUpUI* levelUp = cardLevelUpUI.get();
    if (!levelUp) return;
    // The flag is lowered before CloseWindow, so the window closes with it already false.
    levelUp->infoWasOpen = false;
    levelUp->CloseWindow();
}

void InfoPanelScreen::ShowCardLevelUpUI(int32_t xpEarned, const SDD::Card& cardProgress) {
    if (ShopUI* shop = ShopUI::instance(engine())) shop->ClosePopup();
    if (CardLevelUpUI* screen = cardLevelUpUI.get()) {
        // The screen's object is activated before it is initialized; keep this order, as the setup
        // runs on an active object.
        screen->object().SetActive(true);
        screen->Initialize(this, cardId, Coordinator(), xpEarned, cardProgress);
    }
    // The flag is lowered even when there is no level-up screen to show, since UpgradeCard would
    // otherwise refuse every later press.
    if (MainMenuUI* menu = Menu()) menu->cardLevelUpPending = false;
}

void InfoPanelScreen::RefreshUI() {
    // Card id 0 means no card has been set up yet. A hidden panel is left alone too, because
    // InitializeCardUI would show it.
    if (cardId == 0 || !disabler || !disabler->IsDisplayed()) return;
    const SDD::Player* player = DeckSupport::PlayerOf(engine(), pmc);
    const bool owned = player && player->GetCardById(cardId);
    InitializeCardUI(SDD::PublicCard{cardId, owned ? theCard.Level : 0}, showProgress, false, true);
}

void InfoPanelScreen::OnClosePress() { DisableUI(); }

void InfoPanelScreen::DisableUI() {
    // The scroll position is reset on closing, so the next card's rows do not open where this
    // one's were left.
    if (statScroll) statScroll->SetNormalizedPosition({0, 1});
    CloseWarriorStatsPopup();
    if (disabler) disabler->Hide();
}

void InfoPanelScreen::OnUsePress() {
    MainMenuUI* menu = Menu();
    DeckBuildingUI* deck = menu ? menu->deckBuilder.get() : nullptr;
    DeckBuildingCardTabUI* tab = nullptr;
    // Only troops and spells have a deck tab. Another card type returns without closing the panel,
    // while a missing tab still closes it.
    if (cardType == SDD::CardType::Troop) tab = deck ? deck->warriorTabUI.get() : nullptr;
    else if (cardType == SDD::CardType::Spell) tab = deck ? deck->spellTabUI.get() : nullptr;
    else return;
    if (tab) tab->OnUseButtonPress(cardId);
    DisableUI();
}

void InfoPanelScreen::OnCraftPress() {
    Platform::Engine& eng = engine();
    const SDD::MetaRuleset* meta = DeckSupport::MetaRules(eng);
    const SDD::Player* player = DeckSupport::PlayerOf(eng, pmc);
    MainMenuUI* menu = Menu();
    const int32_t unlock = meta && meta->CraftingRules ? meta->CraftingRules->UnlockLevel : 0;
    const SDD::Card* owned = player ? player->GetCardById(cardId) : nullptr;
    const int32_t level = player && player->PlayerProgress ? player->PlayerProgress->Level : 0;
    // Crafting needs both the card and the unlock level, the same condition that decides the grey
    // craft button in ShowProgressInfo.
    if (owned && level >= unlock) {
        if (CraftingUI* crafting = menu ? menu->craftingUI.get() : nullptr) crafting->InitializeCraftingUI(*owned);
        return;
    }
    // The level is shown one higher than stored, so an unlock level of 4 reads as 5.
    if (menu) menu->ShowFloatingText(FormatOr(CardInfoText(eng, "CantCraft"), std::to_string(unlock + 1)), Platform::Colors::White);
}

void InfoPanelScreen::CheckUseButtonNecessity() {
    if (!useButton) return;
    const SDD::Player* player = DeckSupport::PlayerOf(engine(), pmc);
    const SDD::Deck* deck = DeckSupport::CurrentDeck(player);
    const MainMenuUI* menu = Menu();
    // The button appears only for an owned card that is not in the current deck, while the menu is
    // on page 1. Having no deck counts as "not in it"; having no menu hides the button.
    const bool show = player && player->GetCardById(cardId) && !(deck && deck->ContainsCard(cardId, cardType)) && menu &&
                      menu->currentPage == 1;
    useButton->object().SetActive(show);
}

void InfoPanelScreen::VideoButtonPress() {
    if (!videoURL.empty()) engine().application().OpenUrl(videoURL);
}

std::string InfoPanelScreen::FindInfoSprite(const std::string& key) {
    for (const InfoStatConfig& config : statConfigs)
        if (config.key == key) return config.icon;
    // A missing icon is logged and replaced by the first configured one, so the row is still
    // drawn; the name is empty only when no icons are configured.
    engine().log().Error("Could not find sprite for key " + key);
    return statConfigs.empty() ? std::string() : statConfigs.front().icon;
}

void InfoPanelScreen::ShowWarriorStatsPopup(Platform::RectTransform& button) {
    if (warriorStatsContainer) {
        Platform::Transform& t = warriorStatsContainer->transform();
        // Only the height follows the clicked button; the container keeps its x, and z is set to
        // 0.
        t.SetPosition({t.Position().x, button.transform().Position().y, 0});
    }
    PanelSetActive(warriorStatsPopup, true);
    if (warriorRightPivotRect) warriorRightPivotRect->transform().SetLocalScale(glm::vec3(1));
    // A closing tween may still be running; left alive, it would shrink the popup again and hide
    // it on completion.
    warriorTween_.Kill();
    if (warriorLeftPivotRect) {
        warriorLeftPivotRect->transform().SetLocalScale(glm::vec3(0));
        warriorTween_ = Toolkit::TweenLocalScale(Platform::Tweens::Of(engine()), warriorLeftPivotRect->transform(), glm::vec3(1),
                                                  kPanel.popupOpen)
                            .SetEase(Ease::OutBack)
                            .SetTarget(*this);
    }
    leftOpen = true;
}

void InfoPanelScreen::CloseWarriorStatsPopup() {
    // Stops an opening tween before shrinking begins. Closing an already closed popup is allowed,
    // and InitializeCardUI and DisableUI rely on that.
    warriorTween_.Kill();
    const Platform::Ref<Platform::GameObject> popup = warriorStatsPopup;
    if (warriorLeftPivotRect) {
        warriorTween_ = Toolkit::TweenLocalScale(Platform::Tweens::Of(engine()), warriorLeftPivotRect->transform(), glm::vec3(0),
                                                  kPanel.popupClose)
                            .SetEase(Ease::InBack)
                            .OnComplete([popup] { PanelSetActive(popup, false); })
                            .SetTarget(*this);
    } else {
        PanelSetActive(popup, false);
    }
    leftOpen = false;
}

void InfoPanelScreen::OnDestroyed() {
    // Both animations act on parts of the panel, so they are stopped before it goes away.
    openSequence.Kill();
    warriorTween_.Kill();
}

}  // namespace Quarrystone::Drovn::Game
