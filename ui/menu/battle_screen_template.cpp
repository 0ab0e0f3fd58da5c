#include "ui/menu/battle_screen_template.h"

#include <string>
#include <utility>

#include "ui/menu/battle_screen_ui.h"
#include "ui/menu/rune_selection_placeholder.h"
#include "ui/menu/menu_template_parts.h"
#include "ui/toolkit/builder.h"
#include "ui/toolkit/popup_handler.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Toolkit::Node;
namespace Anchor = Toolkit::Anchor;
using Platform::Color;
using MenuParts::Box;
using MenuParts::Label;
using MenuParts::PanelPopup;

Node PlayerInfo(const BattlePageLayout& l) {
    const float inset = l.playerInfoInset;
    return std::move(
        Node("PlayerInfo")
            .Anchors({0, 1}, {1, 1})
            .Pivot({0.5f, 1})
            .Size({0, l.playerInfoHeight})
            .Image(l.panel)
            .Hits(false)
            .Bind(&BattlePage::playerInfoPannel)
            .Children(Node("SubPlayerInfo")
                          .Stretch({inset, inset, inset, inset})
                          .Bind(&BattlePage::subPlayerInfoPannel)
                          .Children(Box("Avatar", {-380, 170}, {l.avatarSize, l.avatarSize}, l.kingdom).Bind(&BattlePage::playerAvatar),
                                    Label("DisplayName", {60, 220}, {600, 70}, l.nameFontSize, l.text, "",
                                          Platform::TextAnchor::MiddleLeft)
                                        .Bind(&BattlePage::playerDisplayName),
                                    Node("Clan").Anchor(Anchor::Center).At({-140, 120}).Size({70, 70}).Children(
                                        Box("Background", {0, 0}, {70, 70}, l.banner).Bind(&BattlePage::clanBackground),
                                        Box("Border", {0, 0}, {70, 70}, l.text).Bind(&BattlePage::clanBorder),
                                        Box("Icon", {0, 0}, {50, 50}, l.text).Bind(&BattlePage::clanIcon)),
                                    Label("ClanName", {120, 120}, {460, 60}, l.smallFontSize, l.text, "",
                                          Platform::TextAnchor::MiddleLeft)
                                        .Bind(&BattlePage::playerClanName),
                                    Label("VictoryPoints", {-200, 20}, {300, 60}, l.smallFontSize, l.text)
                                        .Bind(&BattlePage::victoryPointAmtLabel),
                                    Label("Tier", {150, 20}, {300, 60}, l.smallFontSize, l.text).Bind(&BattlePage::tierLabel),
                                    Box("RunePointIcon", {300, -60}, {60, 60}, l.battleIcon).Bind(&BattleScreenUI::runePointIcon),
                                    Label("RunePoints", {400, -60}, {140, 60}, l.smallFontSize, l.text).Bind(&BattlePage::runePoints))));
}

Node Kingdom(const BattlePageLayout& l) {
    Node buttons[2] = {Node("Previous"), Node("Next")};
    for (int i = 0; i < 2; ++i) {
        const float x = (i == 0 ? -1.0f : 1.0f) * (l.kingdomSize.x / 2 - l.kingdomButtonSize / 2);
        buttons[i]
            .Anchor(Anchor::Center)
            .At({x, 0})
            .Size({l.kingdomButtonSize, l.kingdomButtonSize})
            .Image(l.panel)
            .Button()
            .Bind(&BattlePage::kingdomButtons)
            .Children(Box("Foreground", {0, 0}, {l.kingdomButtonSize * 0.6f, l.kingdomButtonSize * 0.6f}, l.text)
                          .Bind(&BattlePage::kingdomButtonForegrounds));
    }
    return std::move(Node("Kingdom")
                         .Anchor(Anchor::Center)
                         .At(l.kingdomAt)
                         .Size(l.kingdomSize)
                         .Bind(&BattlePage::kingdomFrame)
                         .Children(Box("Banner", {0, 0}, l.kingdomSize, l.kingdom).Bind(&BattlePage::kingdomImage),
                                   Label("KingdomName", {0, -l.kingdomSize.y / 2 + 50}, {l.kingdomSize.x - 260, 80},
                                         l.kingdomNameFontSize, l.text)
                                       .Bind(&BattlePage::kingdomName),
                                   Node("KingdomBonus").Anchor(Anchor::Center).At(l.kingdomBonusAt).Size(glm::vec2{l.kingdomBonusSize})
                                       .Bind(&BattlePage::kingdomBonusRect),
                                   std::move(buttons[0]), std::move(buttons[1])));
}

Node ChestSlots(const BattlePageLayout& l) {
    Node slots("Chests");
    slots.Anchors({0, 0}, {1, 1}).Offsets({0, 0}, {0, 0});
    for (int slot = 0; slot < 4; ++slot) {
        const float x = (static_cast<float>(slot) - 1.5f) * l.chestSlotSpacing;
        slots.Children(std::move(Box("Slot" + std::to_string(slot), {x, l.chestRowY}, {l.chestSlotSize, l.chestSlotSize}, l.chestSlot)
                                     .With<ChestUnlockUI>()
                                     .Bind(&BattleScreenUI::chests)
                                     .Children(Node("ChestParent").Stretch().Bind(&ChestUnlockUI::chestParent).Children(
                                         Node("Chest").Anchor(Anchor::Center).Size({160, 160}).Bind(&ChestUnlockUI::chestUI)))));
    }
    return slots;
}

Node BattleButton(const BattlePageLayout& l) {
    return std::move(Node("BattleButton")
                         .Anchor(Anchor::Bottom)
                         .At(l.battleButtonAt)
                         .Size(l.battleButtonSize)
                         .Image(l.battle)
                         .Button()
                         .OnClick(&BattlePage::TryStartBattle)
                         .Bind(&BattlePage::battleButton)
                         .Bind(&BattlePage::battleButtonContainer)
                         .Children(Box("Icon", {-170, 0}, {120, 120}, l.battleIcon).Bind(&BattleScreenUI::battleButtonIcon),
                                   Label("Label", {50, 0}, {320, 120}, l.battleFontSize, l.text, "Battle")));
}

Node ChestSlotsFullWarning(const BattlePageLayout& l) {
    const float w = l.warningSize.x, h = l.warningSize.y;
    return std::move(
        Node("ChestSlotsFullWarning")
            .Stretch()
            .Template(PanelPopup)
            .Bind(&BattlePage::chestSlotsFullWarning)
            .Children(Node("Panel").Stretch().Image(l.dim).Bind(&PopupHandler::disabler).Children(
                Node("Dialogue")
                    .Anchor(Anchor::Center)
                    .Size(l.warningSize)
                    .Image(l.panel)
                    .Bind(&BattlePage::chestSlotFullDialogue)
                    .Children(Label("Text", {0, h / 4}, {w - 80, h / 2 - 40}, l.smallFontSize, l.text, "Chest slots full"),
                              Node("Confirm").Anchor(Anchor::Center).At({-w / 4, -h / 4}).Size({w / 2 - 80, 140})
                                  .Image(l.confirm).Button().OnClick(&BattlePage::StartBattle)
                                  .Children(Label("Text", {0, 0}, {w / 2 - 80, 140}, l.smallFontSize, l.text, "Battle")),
                              Node("Close").Anchor(Anchor::Center).At({w / 4, -h / 4}).Size({w / 2 - 80, 140})
                                  .Image(l.close).Button().OnClick(&BattlePage::HideChestSlotsFullWarning)
                                  .Children(Label("Text", {0, 0}, {w / 2 - 80, 140}, l.smallFontSize, l.text, "Back"))))));
}

}  // namespace

Platform::Prefab BattlePageTemplate(BattlePageLayout l, Platform::Prefab kingdomBenefit) {
    return Toolkit::PrefabOf(std::move(
        Node("")
            .Stretch()
            .Canvas(Platform::RenderMode::ScreenSpaceOverlay, l.sortingOrder)
            .Scaler({1080, 1920}, 1)
            .With<BattlePage>()
            .Configure<BattlePage>([kingdomBenefit](BattlePage& page) { page.kingdomBonusTemplate = kingdomBenefit; })
            .Children(Node("Background").Stretch().Image(l.background).Hits(false),
                      Node("Foreground")
                          .Anchors({0, 1}, {1, 1})
                          .Pivot({0.5f, 1})
                          .Size({0, 1920 - l.footerHeight})
                          .Bind(&BattlePage::foregroundContainer)
                          .Children(PlayerInfo(l),
                                    Node("Banners")
                                        .Anchors({0, 1}, {1, 1})
                                        .Pivot({0.5f, 1})
                                        .At({0, -l.playerInfoHeight})
                                        .Size({0, l.bannerHeight})
                                        .Image(l.banner)
                                        .Hits(false)
                                        .Bind(&BattlePage::bannerGroup),
                                    Kingdom(l), ChestSlots(l),
                                    Box("ChampionChestShield", {-380, -150}, {100, 100}, l.chestSlot)
                                        .Bind(&BattleScreenUI::championChestShield),
                                    BattleButton(l)),
                      ChestSlotsFullWarning(l))));
}

Platform::Prefab RuneSelectionPlaceholderTemplate(RuneSelectionLayout l) {
    return Toolkit::PrefabOf(std::move(
        Node("")
            .Stretch()
            .Canvas(Platform::RenderMode::ScreenSpaceOverlay, l.sortingOrder)
            .Scaler({1080, 1920}, 1)
            .With<RuneSelectionPlaceholder>()
            .Template(PanelPopup)
            .Bind(&RuneSelectionUI::popupHandler)
            .Children(Node("Panel").Stretch().Image(l.dim).Bind(&PopupHandler::disabler).Children(
                Node("Window").Anchor(Anchor::Center).Size(l.panelSize).Image(l.panel).Children(
                    Label("Title", {0, l.panelSize.y / 2 - 120}, {l.panelSize.x - 240, 100}, l.titleFontSize, l.text, "Runes"),
                    Node("BattleButton").Anchor(Anchor::Center).At(l.buttonAt).Size(l.buttonSize).Image(l.battle).Button()
                        .OnClick(&RuneSelectionPlaceholder::OnBattlePress)
                        .Bind(&RuneSelectionPlaceholder::battleButton)
                        .Children(Box("Icon", {-150, 0}, {110, 110}, l.battleIcon).Bind(&RuneSelectionUI::battleButtonIcon),
                                  Label("Label", {50, 0}, {280, 110}, l.titleFontSize, l.text, "Battle")),
                    Node("Close").Anchor(Anchor::Center).At(l.closeAt).Size({l.closeSize, l.closeSize}).Image(l.close).Button()
                        .OnClick(&RuneSelectionPlaceholder::Close)
                        .Children(Label("Label", {0, 0}, {l.closeSize, l.closeSize}, l.titleFontSize, l.text, "X")))))));
}

}  // namespace Quarrystone::Drovn::Game
