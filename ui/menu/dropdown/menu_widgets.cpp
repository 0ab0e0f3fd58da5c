/*
 * Runs the dropdown, the games service popup, the account chooser and the credits; showing and
 * hiding go through the PopupHandler in each screen's disabler. Dropdown entries hide their own
 * popup, then look up the battle page through GameMaster, its coordinator and the main menu, and
 * hand over to it. The games service popup and the chooser pass their requests to SocialManager.
 * The chooser keeps its state between calls: Show sets the platform string, Choose sets the
 * choice, and ConfirmButtonClick uses both. The credits move a little each frame and refuse to
 * close until a set time has passed.
 */
#include "ui/menu/dropdown/menu_widgets.h"

#include <string>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "app/social_manager.h"
#include "platform/engine/routine.h"
#include "platform/text/localization.h"
#include "platform/ui/ui_system.h"
#include "ui/toolkit/member_tween.h"
#include "ui/toolkit/sprite_manager.h"
#include "ui/toolkit/timeline.h"
#include "ui/toolkit/ui_string_utils.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;

namespace {

void WidgetSetActive(const Platform::Ref<Platform::GameObject>& o, bool active) {
    if (Platform::GameObject* g = o.get()) g->SetActive(active);
}
void WidgetSetText(const Platform::Ref<Platform::Text>& text, std::string_view value) {
    if (Platform::Text* t = text.get()) t->SetText(value);
}
// Returns null both for an index past the end and for an empty reference, so callers need one
// check. The chooser's lists may therefore hold fewer than two items; the missing widgets are
// skipped.
template <class T>
T* WidgetAt(const std::vector<Platform::Ref<T>>& list, size_t i) {
    return i < list.size() ? list[i].get() : nullptr;
}
PlayerModelCoordinator* WidgetCoordinator(Platform::Engine& engine) {
    GameMaster* master = GameMaster::instance(engine);
    return master ? master->pmc.get() : nullptr;
}

}  // namespace

// ----- the dropdown -----

BattleScreenUI* OptionsDropdownScreen::battleScreenUI() {
    // The page is looked up again on each call, and any missing link gives null. An entry pressed
    // then just closes the dropdown.
    PlayerModelCoordinator* pmc = WidgetCoordinator(engine());
    return pmc && pmc->mainMenu ? pmc->mainMenu->battleScreen.get() : nullptr;
}

void OptionsDropdownScreen::Show(PlayerModelCoordinator*) {
    // Without a sprite manager the icon keeps the sprite it had.
    if (Platform::Image* icon = achievementButtonImage.get())
        if (const SpriteManager* sprites = SpriteManager::instance(engine())) icon->sprite = sprites->GPGSSprite;
    if (disabler) disabler->Show();
    PlayOpenTween();
}

void OptionsDropdownScreen::PlayOpenTween() {
    // A sequence left from an earlier opening is stopped first, or two tweens would drive the same
    // scale. Hide leaves the sequence alone, so reopening within 0.35 s can meet one still
    // running.
    openSequence.Kill();
    Platform::RectTransform* body = dropdownContainer.get();
    if (!body) return;
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    // The body is set to a quarter of its size before the tween is made, so each opening grows
    // from 0.25 to 1, wherever the last one stopped.
    body->transform().SetLocalScale(glm::vec3(kClosedScale));
    Toolkit::Timeline t{tweens};
    openSequence = t.sequence;
    t.Join(Toolkit::TweenLocalScale(tweens, body->transform(), glm::vec3(1), kOpenSeconds).SetEase(Platform::Ease::OutBounce), "body scales");
}

void OptionsDropdownScreen::Hide() {
    if (disabler) disabler->Hide();
}

void OptionsDropdownScreen::updateBadges(bool hasNews, bool hasSupport) {
    WidgetSetActive(newsNotif, hasNews);
    WidgetSetActive(supportNotif, hasSupport);
}

void OptionsDropdownScreen::OpenOptionsPopup() {
    Hide();
    if (BattleScreenUI* page = battleScreenUI()) page->OpenOptions();
}
void OptionsDropdownScreen::OpenReplayPopup() {
    Hide();
    if (BattleScreenUI* page = battleScreenUI(); page && page->replayPopup) page->replayPopup->Show();
}
void OptionsDropdownScreen::OpenAchievements() {
    Hide();
    if (BattleScreenUI* page = battleScreenUI()) page->ShowAchievements();
}
void OptionsDropdownScreen::OpenNews() {
    Hide();
    if (BattleScreenUI* page = battleScreenUI()) page->ShowNewsUI();
}
void OptionsDropdownScreen::OpenOpenLeaderboard() {
    Hide();
    if (BattleScreenUI* page = battleScreenUI()) page->OpenLeaderboard();
}

void VersionUI::OnStart() {
    // Cleared first, so that without a GameMaster the label stays blank. The version is read once
    // here; a later change of GameVersion does not reach the label.
    WidgetSetText(label, "");
    if (GameMaster* master = GameMaster::instance(engine())) WidgetSetText(label, "v" + master->GameVersion);
}

// ----- the games service -----

void GPGSScreen::OnCreate() {
    RegisterInstance<GPGSUI>(*this);
    StartRoutine(WaitForSocialManager());
}

// The popup can be made before SocialManager exists, so this checks once per frame and sets the
// look a single time. Later changes of the sign-in state need their own call to
// SetGPGConnectionState.
Platform::Routine GPGSScreen::WaitForSocialManager() {
    while (!SocialManager::instance(engine())) co_await Platform::NextFrame();
    SetGPGConnectionState(SocialManager::instance(engine())->sociallyAuthenticated);
}

void GPGSScreen::SetGPGConnectionState(bool isConnected) {
    if (Platform::Image* image = gpButtonSprite.get()) image->color = isConnected ? gpSignedInColor : gpSignedOutColor;
    WidgetSetText(gpButtonText, Platform::Localization::Of(engine()).Get(isConnected ? "Connected" : "Disconnected"));
    // Only the achievements button is disabled when signed out. The other button stays usable,
    // since it is also the way to sign in.
    if (Platform::Button* button = GPGSAchievementsButton.get()) button->interactable = isConnected;
    if (Platform::Image* image = gpAchievementsButtonSprite.get())
        image->color = isConnected ? gpAchSignedInColor : gpAchSignedOutColor;
}

void GPGSScreen::Show() {
    if (disabler) disabler->Show();
}
void GPGSScreen::Hide() {
    if (disabler) disabler->Hide();
}

void GPGSScreen::OnGPGButtonPress() {
    SocialManager* social = SocialManager::instance(engine());
    if (!social) return;
    // One button serves both directions, chosen by the manager's current state and not by the look
    // of the popup. The look is not changed here.
    if (social->sociallyAuthenticated) social->LogOutSocial();
    else social->DoSocialAuthentication();
}

void GPGSScreen::OnGPAchievementsButtonClick() {
    SocialManager* social = SocialManager::instance(engine());
    // The sign-in state is asked again, because the button's interactable flag only reflects the
    // last SetGPGConnectionState call.
    if (social && social->sociallyAuthenticated) social->ShowAchievementsUI();
}

// ----- the account chooser -----

void AssociateDeviceScreen::OnCreate() {
    RegisterInstance<AssociateDeviceUI>(*this);
    if (disabler) disabler->Hide();
}

void AssociateDeviceScreen::Show(const SDD::AssociateSocialIDPayload& payload, SDD::SocialSource platform) {
    // Every source other than Facebook counts as the games platform. The string is kept because it
    // serves twice: as the end of the description's localization key and as the argument of the
    // request sent on confirming.
    platformString = std::string(platform == SDD::SocialSource::Facebook ? SocialManager::NetworkPlatform : SocialManager::GamesPlatform);
    const Platform::Localization& table = Platform::Localization::Of(engine());
    PlayerModelCoordinator* pmc = WidgetCoordinator(engine());
    // With no player or no progress, this side's labels keep their former text while the other
    // side is still filled.
    if (const SDD::Player* player = pmc ? pmc->player.get() : nullptr; player && player->PlayerProgress) {
        if (Platform::Text* text = WidgetAt(Name, ThisCharacter)) text->SetText(player->DisplayName.value_or(""));
        // The player's own tier counts from 0 and is passed unchanged. An own tier of 10 thus gets
        // the same name as a payload tier of 11.
        if (Platform::Text* text = WidgetAt(TierLabel, ThisCharacter))
            text->SetText(UIStringUtils::TierName(table, player->PlayerProgress->Tier));
        if (Platform::Text* text = WidgetAt(LevelText, ThisCharacter)) text->SetText(std::to_string(player->DisplayLevel()));
    }
    if (Platform::Text* text = WidgetAt(Name, OtherCharacter)) text->SetText(payload.OtherPlayerName.value_or(""));
    // The payload's tier counts from 1.
    if (Platform::Text* text = WidgetAt(TierLabel, OtherCharacter)) text->SetText(UIStringUtils::TierName(table, payload.OtherPlayerTier - 1));
    if (Platform::Text* text = WidgetAt(LevelText, OtherCharacter)) text->SetText(std::to_string(payload.OtherPlayerLevel));
    // Undoes what Choose did in an earlier showing: both select buttons return, both arrows go,
    // and both backgrounds take the second colour, which Choose later leaves to the selected side
    // alone.
    for (size_t i = 0; i < 2; ++i) {
        if (Platform::GameObject* button = WidgetAt(SelectButton, i)) button->SetActive(true);
        if (Platform::Image* arrow = WidgetAt(Arrow, i)) arrow->object().SetActive(false);
        if (Platform::Image* background = WidgetAt(CharBackground, i); background && BGColors.size() > 1)
            background->color = BGColors[1];
    }
    WidgetSetText(DescriptionText, table.Get("ChooseCharacter" + platformString));
    WidgetSetActive(ChooseText, true);
    WidgetSetActive(ConfirmButton, false);
    if (disabler) disabler->Show();
}

void AssociateDeviceScreen::Choose(int32_t i) {
    currentChoice = i;
    // Turns 0 into 1 and 1 into 0, so i must be one of the two character constants.
    const auto chosen = static_cast<size_t>(i), other = 1 - chosen;
    // On the selected side the arrow replaces the select button, and on the other side the
    // reverse. Setting both sides lets the player change their mind any number of times before
    // confirming.
    if (Platform::GameObject* button = WidgetAt(SelectButton, chosen)) button->SetActive(false);
    if (Platform::Image* arrow = WidgetAt(Arrow, chosen)) arrow->object().SetActive(true);
    if (Platform::GameObject* button = WidgetAt(SelectButton, other)) button->SetActive(true);
    if (Platform::Image* arrow = WidgetAt(Arrow, other)) arrow->object().SetActive(false);
    if (BGColors.size() > 1) {
        if (Platform::Image* background = WidgetAt(CharBackground, chosen)) background->color = BGColors[1];
        if (Platform::Image* background = WidgetAt(CharBackground, other)) background->color = BGColors[0];
        if (Platform::Image* arrow = WidgetAt(Arrow, chosen)) arrow->color = BGColors[1];
    }
    WidgetSetActive(ChooseText, false);
    WidgetSetActive(ConfirmButton, true);
}

// Choosing the other character ties this device to it; choosing this one moves the social account
// here. A choice still at -1 sends nothing. The popup closes in all cases, without waiting for an
// answer.
void AssociateDeviceScreen::ConfirmButtonClick() {
    if (SocialManager* social = SocialManager::instance(engine())) {
        if (currentChoice == OtherCharacter) social->AssociateDeviceUsingSocialID(platformString);
        else if (currentChoice == ThisCharacter) social->MoveSocialIDToPlayer(platformString);
    }
    Close();
}

void AssociateDeviceScreen::Close() {
    if (disabler) disabler->Hide();
}

// This is a decision and not a plain cancel: it overwrites a selection of the other character and
// goes through ConfirmButtonClick, so the social account is moved. Close alone sends nothing.
void AssociateDeviceScreen::BackButton() {
    // Backing out stays with this device's character.
    currentChoice = ThisCharacter;
    ConfirmButtonClick();
    Close();
}

// ----- the credits -----

void EndCreditsScreen::Enable() {
    Platform::Transform* parent = t ? t->transform().parent() : nullptr;
    Platform::RectTransform* parentRect = parent ? parent->object().Find<Platform::RectTransform>() : nullptr;
    parentTrans = parentRect ? Platform::Ref<Platform::RectTransform>(*parentRect) : Platform::Ref<Platform::RectTransform>();
    if (disabler) disabler->Show();
    // Counted from this opening, so enabling the credits again starts the waiting time afresh.
    allowExitTime = engine().time().Now() + disallowExitForSeconds;
    if (Platform::RectTransform* body = t.get()) {
        glm::vec3 at = body->transform().localPosition();
        // Only the height is reset; x and z stay as laid out. The same position goes to
        // lastgoodpos, so a first frame that does not scroll has a valid place to hold.
        at.y = 0;
        body->transform().SetLocalPosition(at);
        lastgoodpos = at;
    }
}

void EndCreditsScreen::OnFrame() {
    Platform::RectTransform* body = t.get();
    if (!body || !disabler || !disabler->IsDisplayed()) return;
    const float screenHeight = Platform::UiSystem::Of(engine()).ScreenSize().y;
    // The body scrolls while the first corner of the end mark is below the screen's top. Without a
    // mark this is false and the body stays still.
    const bool bottomBelowTop = Bottom && Bottom->WorldCorners()[0].y < screenHeight;
    if (bottomBelowTop) {
        glm::vec3 at = body->transform().localPosition();
        // Scaled by the frame's length, so the pace does not depend on the frame rate: at speed
        // 150, a frame of 0.1 s moves the body 15 units.
        at.y += Speed * engine().time().Delta();
        body->transform().SetLocalPosition(at);
        lastgoodpos = at;
    } else {
        body->transform().SetLocalPosition(lastgoodpos);
    }
    const float heights = (container ? container->rect().height : 0) + (parentTrans ? parentTrans->rect().height : 0);
    if (body->anchoredPosition().y > heights) ExitCredits();
}

void EndCreditsScreen::ExitCredits() {
    // A call that comes too early is dropped and not remembered, so the player has to tap again
    // later.
    if (engine().time().Now() > allowExitTime && disabler) disabler->Hide();
}

}  // namespace Quarrystone::Drovn::Game
