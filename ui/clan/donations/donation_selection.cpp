/*
 * Lets the player choose one of their cards and ask the clan for copies of it. Show stores the
 * coordinator, builds a tile for each eligible card and starts the countdown and the opening
 * animation. A tile press climbs to the picker, which puts its one selection panel below that tile
 * and scrolls it into view. Sending a request reads the selected card and then closes the picker
 * through Disable. The later steps find the player through the coordinator Show stored, and tiles
 * gather in one list that Disable empties, so a Disable belongs between two Shows.
 */
#include "ui/clan/donations/donation_selection.h"

#include <chrono>

#include <glm/gtc/matrix_transform.hpp>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/text/number_format.h"
#include "presentation/main_menu.h"
#include "rules/client_time.h"
#include "ui/clan/donations/donation_rules.h"
#include "ui/clan/lines/clan_lines.h"
#include "ui/toolkit/member_tween.h"
#include "ui/toolkit/placed_copy.h"
#include "ui/toolkit/timeline.h"
#include "ui/toolkit/ui_string_utils.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;

namespace {

// Null unless the game master, its meta ruleset and the clan rules are all present. The pointer
// leads into the master's own ruleset, so callers use it within one call and do not keep it.
const SDD::ClanRuleset* PickerClanRules(Platform::Engine& engine) {
    const GameMaster* master = GameMaster::instance(engine);
    return master && master->MetaRuleset && master->MetaRuleset->clanRuleset ? &*master->MetaRuleset->clanRuleset : nullptr;
}

// An unchanged text is not set again, which matters for the countdown, as it comes through here
// every second.
void PickerSetText(const Platform::Ref<Platform::RichText>& label, std::string_view text) {
    if (label && label->text() != text) label->SetText(text);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// A tile

void DonationCardTile::Initialize(PlayerModelCoordinator* coordinator, const SDD::MetaCardRule* metaRule,
                                  const SDD::CardRule* battleRule, int32_t sIndex) {
    metaCardRule = metaRule;
    battleCardRule = battleRule;
    slotIndex = sIndex;
    // The battle rule's id wins, then the meta rule's; 0 is left when both are null. The id must
    // be set before the view is initialized with it.
    cardId = battleRule ? battleRule->CardId : (metaRule ? metaRule->CardId : 0);
    if (view) view->InitializeForDonation(coordinator, cardId);
}

void DonationCardTile::OnPress() {
    // The picker is looked up at each press instead of being stored, so a tile that is not below a
    // picker in the object tree ignores its presses.
    if (DonationSelectionUI* picker = object().FindInParents<DonationSelectionUI>()) picker->OnCardPress(*this);
}

// ---------------------------------------------------------------------------------------------
// Opening and closing

bool DonationSelectionUI::HeroicDay() const {
    // The day is taken from the client clock in UTC, so the heroic day begins and ends at midnight
    // UTC, not at local midnight. Without a master or clan rules the answer is false, and heroic
    // cards stay out of the picker.
    const GameMaster* master = GameMaster::instance(engine());
    const SDD::ClanRuleset* rules = PickerClanRules(engine());
    return master && rules && rules->WeeklyHeroicDonations &&
           UtcDayOfWeek(master->ClientTimeUTC()) == rules->HeroicDonationDayOfWeek;
}

Platform::GridLayoutGroup* DonationSelectionUI::Grid() const {
    if (!cardSelectionUI || !cardSelectionUI->transform().parent()) return nullptr;
    // The selection panel shares its parent with the grid's tiles, so the grid is looked up from
    // that parent. Callers must accept null.
    return cardSelectionUI->transform().parent()->object().Find<Platform::GridLayoutGroup>();
}

void DonationSelectionUI::Show(PlayerModelCoordinator* coordinator) {
    Platform::Engine& eng = engine();
    // Stored before any tile is built, because AddCardUI and the countdown read the player through
    // it.
    pmc = coordinator ? Platform::Ref<PlayerModelCoordinator>(*coordinator) : Platform::Ref<PlayerModelCoordinator>();
    const GameMaster* master = GameMaster::instance(eng);
    const bool heroicDay = HeroicDay();
    Platform::RectTransform& self = Platform::RectOf(object());
    self.SetSizeDelta({0, 0});
    self.SetAnchoredPosition({0, 0});
    // Only the vertical offset is reset, so the list opens at its top and keeps its horizontal
    // place.
    if (scroll) scroll->SetAnchoredPosition({scroll->anchoredPosition().x, 0});
    const SDD::Player* player = coordinator ? coordinator->player.get() : nullptr;
    const int32_t tier = player ? DonationPlayerTier(*player) : 0;
    if (const SDD::ClanRuleset* rules = PickerClanRules(eng)) {
        PickerSetText(commonCountText, Platform::FormatNumber(DonationTierEntry(rules->commonCardRequestLimitByTier, tier), "N0"));
        PickerSetText(uncommonCountText, Platform::FormatNumber(DonationTierEntry(rules->uncommonCardRequestLimitByTier, tier), "N0"));
        PickerSetText(rareCountText, Platform::FormatNumber(DonationTierEntry(rules->rareCardRequestLimitByTier, tier), "N0"));
        PickerSetText(ulmogCountText, Platform::FormatNumber(DonationTierEntry(rules->ulmogCardRequestLimitByTier, tier), "N0"));
        PickerSetText(heroicCountText, Platform::FormatNumber(DonationTierEntry(rules->heroicCardRequestLimitByTier, tier), "N0"));
    }
    // The label's parent is switched, not the label alone, so whatever else sits under that parent
    // hides with the count on other days.
    if (heroicCountText && heroicCountText->transform().parent()) heroicCountText->transform().parent()->object().SetActive(heroicDay);
    if (master && master->MetaRuleset && master->MetaRuleset->Cards && master->BattleRuleset && player) {
        const SDD::MetaRuleset& meta = *master->MetaRuleset;
        // Two passes over the same rules put the troops before the spells while keeping the rules'
        // order within each type. Rules listing troop 1, spell 2, troop 3 give tiles 1, 3, 2. A
        // card of another type gets no tile.
        for (const SDD::CardType type : {SDD::CardType::Troop, SDD::CardType::Spell}) {
            for (const SDD::MetaCardRule& card : *meta.Cards) {
                // A card may have a meta rule but no battle rule, so the null test has to come
                // before the type and rarity are read.
                const SDD::CardRule* battle = master->BattleRuleset->GetCardRule(card.CardId);
                if (!battle || !meta.IsCardPlayable(card.CardId) || battle->CardType != type ||
                    !player->HasCard(card.CardId))
                    continue;
                if (battle->Rarity == SDD::Rarity::Heroic && !heroicDay) continue;
                AddCardUI(*battle);
            }
        }
    }
    object().SetActive(true);
    StartRoutine(TimeToDonationCounter());
    // An opening animation still running from before would go on driving the same fade and scale,
    // so it is stopped first.
    openSequence.Kill();
    Platform::Tweens& tweens = Platform::Tweens::Of(eng);
    Toolkit::Timeline t{tweens};
    openSequence = t.sequence;
    if (backgroundFade) {
        // The fade starts from alpha 0, and its target repeats the image's own red, green and
        // blue, so only the alpha moves, up to 0.63.
        backgroundFade->SetAlpha(0);
        t.Append(Toolkit::TweenMember(backgroundFade, &Platform::Image::color,
                                                 Platform::Color{backgroundFade->color.r, backgroundFade->color.g,
                                                                 backgroundFade->color.b, 0.63f},
                                                 0.5f)
                                .SetEase(Platform::Ease::OutQuint), "backgroundFade colour");
    }
    if (mainContentContainer) {
        Platform::Transform& body = mainContentContainer->transform();
        body.SetLocalScale(glm::vec3(0.85f));
        // Joined, so the content grows from 0.85 to full size alongside the fade and is done in
        // half the fade's time.
        t.Join(Toolkit::TweenLocalScale(tweens, body, glm::vec3(1.0f), 0.25f).SetEase(Platform::Ease::OutBack), "body scales");
    }
    openSequence.Play();
}

// Builds one tile under the container and records it in the list that Disable destroys. Without a
// container or a template it adds nothing.
void DonationSelectionUI::AddCardUI(const SDD::CardRule& cardRule) {
    if (!cardUIContainer) return;
    Platform::Engine& eng = engine();
    const Platform::Prefab& prefab = cardRule.CardType == SDD::CardType::Spell ? spellCardUITemplate : warriorCardUITemplate;
    if (!prefab) return;
    Platform::GameObject& made = Toolkit::InstantiateUnder(eng, prefab, cardUIContainer->transform());
    DonationCardTile* tile = made.Find<DonationCardTile>();
    if (!tile) {
        // A copy without a tile component could not be recorded, and so Disable would never remove
        // it; it is destroyed at once.
        eng.Destroy(made);
        return;
    }
    made.transform().SetLocalScale(glm::vec3(1.0f));
    made.SetName(std::to_string(cardRule.CardId));
    const GameMaster* master = GameMaster::instance(eng);
    // The meta rule may be null here; the tile then still gets its id from the battle rule.
    tile->Initialize(pmc.get(), master && master->MetaRuleset ? master->MetaRuleset->GetCardRule(cardRule.CardId) : nullptr,
                     &cardRule, 0);
    const SDD::Player* player = pmc ? pmc->player.get() : nullptr;
    if (tile->view && !(player && player->HasCard(cardRule.CardId))) tile->view->MarkUnfound();
    // The selection panel stays the grid's last child.
    if (cardSelectionUI && cardSelectionUI->object().ActiveSelf()) cardSelectionUI->transform().SetAsLastSibling();
    cards.push_back(Platform::Ref<DonationCardTile>(*tile));
}

// Undoes what Show set up: the tiles, the selection panel and the countdown. The list is cleared
// along with the objects, as the next Show appends to it. References whose tile is already gone
// are skipped.
void DonationSelectionUI::Disable() {
    for (const Platform::Ref<DonationCardTile>& tile : cards)
        if (tile) engine().Destroy(tile->object());
    cards.clear();
    DeactivateCardSelectionUI();
    StopAllRoutines();
    object().SetActive(false);
}

// ---------------------------------------------------------------------------------------------
// Selecting

void DonationSelectionUI::OnCardPress(DonationCardTile& cardUI) {
    const SDD::Player* player = pmc ? pmc->player.get() : nullptr;
    // Whether the player holds the card is checked at the press itself, so a tile for a card not
    // held selects nothing.
    if (player && player->HasCard(cardUI.cardId)) SetSelectedCard(cardUI);
}

void DonationSelectionUI::SetSelectedCard(DonationCardTile& card) {
    // Read before the deselection below, which sets the selected card to 0. This makes a second
    // press a toggle: with card 12 selected, pressing 12 clears it and stops at the comparison,
    // while pressing 15 moves the panel to 15.
    const int32_t previous = selectedCard;
    DeselectLibraryCards();
    DeactivateCardSelectionUI();
    if (card.cardId == previous) return;
    selectedCard = card.cardId;
    const Platform::RectTransform& rect = Platform::RectOf(card.object());
    // The panel's place is the tile's anchored position lowered by the tile's height: a tile at y
    // -100 and 200 high gives -300, from which ActivateSelectionUI takes PanelDrop as well.
    ActivateSelectionUI(rect.anchoredPosition() - glm::vec2(0, rect.rect().height), card);
    // Comes last because it measures the panel where ActivateSelectionUI has just put it.
    AdjustScrollToCard();
}

void DonationSelectionUI::ActivateSelectionUI(glm::vec2 position, DonationCardTile& cardUI) {
    if (!cardSelectionUI) return;
    Platform::Engine& eng = engine();
    const glm::vec2 at = position - glm::vec2(0, PanelDrop);
    Platform::Transform& tile = cardUI.transform();
    // The tile's scale, the panel's alpha and the panel's scale are set to their starting values
    // before the tweens are made, and the panel is activated only afterwards, so it does not
    // appear at full size first.
    tile.SetLocalScale(glm::vec3(PressedTileScale));
    if (cardSelectionUIInfo) cardSelectionUIInfo->object().SetActive(true);
    if (infoCard) {
        infoCard->Initialize(pmc.get(), cardUI.metaCardRule, cardUI.battleCardRule, cardUI.slotIndex);
    }
    Platform::CanvasGroup* group = cardSelectionUI->object().Find<Platform::CanvasGroup>();
    if (group) group->alpha = 0;
    cardSelectionUI->SetAnchoredPosition(at);
    cardSelectionUI->transform().SetLocalScale(glm::vec3(0));
    // There is one panel for all tiles, so a sequence left from the previous selection would
    // compete with the new one for its scale and alpha.
    selectButtonAwake.Kill();
    Platform::Tweens& tweens = Platform::Tweens::Of(eng);
    Toolkit::Timeline t{tweens};
    selectButtonAwake = t.sequence;
    t.Join(Toolkit::TweenLocalScale(tweens, cardSelectionUI->transform(), glm::vec3(1.0f), selectAwakeTweenDuration)
                               .SetEase(selectAwakeTweenEase), "cardSelectionUI scales");
    t.Join(Toolkit::TweenLocalScale(tweens, tile, glm::vec3(1.0f), selectAwakeTweenDuration).SetEase(selectAwakeTweenEase), "tile scales");
    if (group)
        t.Join(Toolkit::TweenMember(Platform::Ref<Platform::CanvasGroup>(*group), &Platform::CanvasGroup::alpha, 1.0f,
                                                    selectAwakeTweenDuration)
                                   .SetEase(selectAwakeTweenEase), "group fades");
    selectButtonAwake.Play();
    cardSelectionUI->object().SetActive(true);
    cardSelectionUI->transform().SetAsLastSibling();
    // The bottom padding changes while the panel is open, and DeactivateCardSelectionUI puts
    // RestPadding back. Any new way of closing the panel must go through that method, or the grid
    // keeps the wider setting.
    if (Platform::GridLayoutGroup* grid = Grid()) grid->padding.bottom = PanelPadding;
}

// Writes fixed values, so repeating it changes nothing; SetSelectedCard and Disable call it
// without asking whether the panel is open.
void DonationSelectionUI::DeactivateCardSelectionUI() {
    if (cardSelectionUI) cardSelectionUI->object().SetActive(false);
    if (Platform::GridLayoutGroup* grid = Grid()) grid->padding.bottom = RestPadding;
}

void DonationSelectionUI::DeselectLibraryCards() {
    for (const Platform::Ref<DonationCardTile>& tile : cards)
        if (tile && tile->view) tile->view->SetSelectionGlow(false);
    // Card id 0 stands for no selection.
    selectedCard = 0;
}

void DonationSelectionUI::AdjustScrollToCard() {
    selectionScrollTween.Kill();
    if (!cardSelectionUI || !scroll) return;
    Platform::Transform* parent = scroll->transform().parent();
    if (!parent) return;
    const glm::vec3 world = cardSelectionUI->transform().Position();
    // The panel's world position is brought into the space of the scroll's parent, which does not
    // move with the list, so the distance is measured against a fixed frame. The w of 1 makes the
    // matrix's translation count.
    const glm::vec4 local = glm::inverse(parent->LocalToWorld()) * glm::vec4(world, 1.0f);
    const float below = local.y - cardSelectionUI->rect().height + ScrollFloor;
    // Zero or more means the panel is already high enough, and the list stays put. If ScrollFloor
    // were 600, a panel at y -500 and 300 high would give -200, and the list would move up by 200.
    // This method never moves the list down.
    if (!(below < 0)) return;
    selectionScrollTween =
        Toolkit::TweenAnchoredPosition(Platform::Tweens::Of(engine()), *scroll, scroll->anchoredPosition() + glm::vec2(0, -below),
                                       selectTweenDuration)
            .SetEase(useCardDeckSnapEaseCurve);
}

void DonationSelectionUI::AnimateScrollToSelectionPosition() {
    selectionPromptTween.Kill();
    if (!scroll) return;
    // Goes to a fixed height whatever the present offset, unlike AdjustScrollToCard, which moves
    // by a measured distance; the horizontal place is kept.
    selectionPromptTween = Toolkit::TweenAnchoredPosition(Platform::Tweens::Of(engine()), *scroll,
                                                          {scroll->anchoredPosition().x, selectionPositionY}, selectTweenDuration)
                               .SetEase(useCardDeckSnapEaseCurve);
}

// ---------------------------------------------------------------------------------------------
// The card's information and the request

void DonationSelectionUI::OnInfoButtonPress() { OpenCardInfoWithId(selectedCard); }

void DonationSelectionUI::OpenCardInfoWithId(int32_t cardId) {
    const SDD::Player* player = pmc ? pmc->player.get() : nullptr;
    if (!pmc || !pmc->mainMenu || !pmc->mainMenu->infoPanel) return;
    SDD::PublicCard card;
    card.CardId = cardId;
    // The level is filled in only when the player has the card; otherwise the panel gets the level
    // a new PublicCard starts with.
    if (const SDD::Card* own = player ? player->GetCardById(cardId) : nullptr) card.Level = own->Level;
    pmc->mainMenu->infoPanel->InitializeCardUI(card, false, false, false);
}

void DonationSelectionUI::OnDonationPress() {
    const SDD::Player* player = pmc ? pmc->player.get() : nullptr;
    const GameMaster* master = GameMaster::instance(engine());
    if (pmc && player && master && master->MetaRuleset && player->HasCard(selectedCard)) {
        const SDD::MetaCardRule* rule = master->MetaRuleset->GetCardRule(selectedCard);
        const SDD::ClanRuleset* rules = PickerClanRules(engine());
        // A missing meta rule or missing clan rules give 0, which the test below treats like a
        // rarity without a limit. With rare limits of 1, 2 and 4, a tier 2 player asks for up to 4
        // copies.
        const int32_t limit = rule && rules ? CardRequestLimit(*rules, rule->Rarity, DonationPlayerTier(*player)) : 0;
        // A limit of 0 would post a request that reads as completed: none is posted.
        if (limit > 0) {
            SDD::ClanMessage request;
            request.messageType = SDD::ClanMessageType::DonationRequest;
            request.CardRequest = selectedCard;
            request.TotalAllowed = limit;
            (void)pmc->SendClanMessage(request);
        }
    }
    // The picker closes whether or not a request was sent, and only after the selected card has
    // been read.
    Disable();
}

// ---------------------------------------------------------------------------------------------
// The countdown

Platform::Routine DonationSelectionUI::TimeToDonationCounter() {
    for (;;) {
        const GameMaster* master = GameMaster::instance(engine());
        if (!master || !pmc || !pmc->player || !timeTilNextDonationText || !requestButton) co_return;
        const Platform::UtcTicks remaining = ToUtcTime(pmc->player->NextDonationRequestTime) - master->ClientTimeUTC();
        PickerSetText(timeTilNextDonationText,
                      ClanFill(ClanText(engine(), "NextRequestAvailable"),
                               {UIStringUtils::TimeStringForSeconds(Platform::Localization::Of(engine()), remaining, true, true)}));
        // Exactly zero counts as due. The button's present state is compared first, so the objects
        // are switched only when the answer changes. The loop goes on after the wait is over, so a
        // later request time hides the button again.
        const bool due = remaining <= Platform::UtcTicks::zero();
        if (due && !requestButton->ActiveSelf()) {
            requestButton->SetActive(true);
            timeTilNextDonationText->object().SetActive(false);
        } else if (!due && requestButton->ActiveSelf()) {
            requestButton->SetActive(false);
            timeTilNextDonationText->object().SetActive(true);
        }
        co_await Platform::WaitRealSeconds(1.0f);
    }
}

void DonationSelectionUI::VisitRefs(Platform::RefVisitor& visit) {
    // The base class's references are visited as well as the picker's own. A new reference field
    // needs its line here, or the visitor will not reach it.
    Platform::Component::VisitRefs(visit);
    visit(cardUIContainer);
    for (auto* r : {&commonCountText, &uncommonCountText, &rareCountText, &ulmogCountText, &heroicCountText, &timeTilNextDonationText})
        visit(*r);
    visit(cardSelectionUI);
    visit(cardSelectionUIInfo);
    visit(scroll);
    visit(infoCard);
    visit(requestButton);
    visit(mainContentContainer);
    visit(backgroundFade);
    visit(cards);
    visit(pmc);
}

}  // namespace Quarrystone::Drovn::Game
