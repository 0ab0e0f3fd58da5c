#pragma once
// The player profile popup: one player's public profile (identity, tier, victory points, their
// castle and towers at their level, results, season history, weekly clan activity, last login)
// and the twelve cards of their deck, each a tile that opens the card information panel. From it
// the viewer copies the deck into one of their own, invites a clanless player, and within their
// own clan kicks, promotes, demotes or messages the member and (as leader) sets their immunity
// from automatic kicking. Its slot of the main menu (MenuScreens::playerProfile).
//
// The clan buttons follow the ranks for display only: the chat server decides every action.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/widgets.h"
#include "presentation/main_menu.h"
#include "rules/player_profile.h"
#include "rules/shared_enums.h"
#include "ui/toolkit/popup_handler.h"
#include "ui/toolkit/timeline.h"

namespace Quarrystone::Platform {
class Localization;
}

namespace Quarrystone::Drovn::Game {

// One card of a profile's deck.
class ProfileCardUI final : public Platform::Component {
public:
    void Initialize(PlayerModelCoordinator* coordinator, int32_t cId, int32_t level, int32_t playerLevel);
    // The replay list's form: the boosted card shows its card-of-the-day mark.
    void Initialize(PlayerModelCoordinator* coordinator, int32_t cId, int32_t level, int32_t playerLevel,
                    int32_t boostedCard);
    // The tile: the card in the information panel at its level, without progress or buttons.
    void OnClick();

    Platform::Ref<Platform::RectTransform> contentRoot;   // what the deck-copy animation moves
    Platform::Ref<Platform::CanvasGroup> group;
    Platform::Ref<Platform::Image> cardImage, border, ulmogDecoration, raritySprite;
    int32_t cardId = 0;
    int32_t cardLevel = 0;
    bool showBoosted = false;
    PlayerModelCoordinator* pmc = nullptr;

private:
    void Fill(PlayerModelCoordinator* coordinator, int32_t cId, int32_t level, std::optional<int32_t> playerLevel,
              bool cardOfTheDay);
};

class PlayerProfileScreen final : public PlayerProfileUI {
public:
    using ClanRank = SharedDataDefinitions::ClanRank;

    // Which clan controls a viewer of rank `viewer` sees for a member of rank `target`.
    struct ClanControls {
        bool demote = false, promote = false, kick = false, group = false, autokick = false, directMessage = false;
        friend bool operator==(const ClanControls&, const ClanControls&) = default;
    };
    static ClanControls ClanControlsFor(ClanRank viewer, ClanRank target, bool targetIsViewer);
    // When the deck-copy animation's tile i (spells first, then troops) starts moving.
    static float CopyStartSeconds(int i, float deckIntroOffset);
    // A unit rule's stat at the level (0 past its list: the profile is the server's).
    static int32_t StatAt(const std::vector<int32_t>* stat, int32_t level);
    static std::string GetAttackDurationString(const Platform::Localization& table, int32_t duration);
    static std::string GetAttackRangeString(int32_t range);

    // ----- PlayerProfileUI -----
    void Show(const SharedDataDefinitions::PlayerProfile& profile) override;
    void ShowClanButtons(PlayerModelCoordinator* coordinator) override;
    void Hide() override;

    // ----- the controls -----
    void OnInvitePress();
    void OnKickPress();
    void OnDemotePress();
    void OnPromotePress();
    void OnDirectMessagePress();
    void OnAutokickToggleChange(bool on);
    void EnableCopySelection();
    void OnDeckCopyPress(int deckIndex);
    void OnBackgroundPress() { DisableCopySelection(); }
    void SetInviteButton(bool shouldShow);
    void DisableCopySelection();
    void AnimateCardCopy();

    // ----- set in the scene -----
    Platform::Ref<PopupHandler> disabler;
    Platform::Ref<Platform::ScrollRect> scroll;
    Platform::Ref<Platform::Image> tierImage, clanIcon, clanBorder, clanBackground, prestigeIcon, kingdomImage;
    Platform::Ref<Platform::Text> playerName, clanName, playerHash, playerTierLabel, prestigeTierLabel, playerLevel,
        castleHealth, castleRange, castleAttackSpeed, castleDamage, towerHealth, towerRange, towerAttackSpeed,
        towerDamage, Wins, Draws, Losses, CardsFound, highVP, vpText, kingdomText, bestSeasonText, lastSeasonText,
        prestigeText, weeklyWins, weeklyDonations, donations, lastOnlineText;
    std::vector<Platform::Ref<ProfileCardUI>> warriorCards, spellCards;   // 4 and 8
    Platform::Ref<Platform::GameObject> clanButtons, directMessageButton, kickButton, promoteButton, demoteButton,
        inviteButton, seasonHistoryDisplay, bestSeasonDisplay, lastSeasonDisplay, DeckCopyPopup, autokickContainer,
        prestigeDisplay;
    Platform::Ref<Platform::RectTransform> foregroundContainer, deckCopyBox;
    Platform::Ref<Platform::Image> backgroundFade, copyDeckButton, copyDeckIcon;
    Platform::Ref<Platform::Toggle> autokickToggle;
    float deckIntroOffset = 0.02f, deckIntroMoveDuration = 0.25f, deckStartX = 0, deckStartY = 160;
    Platform::Ease deckIntroMoveEase = Platform::Ease::OutCubic;
    float openScale = 0.85f, fadeAlpha = 0.75f, fadeSeconds = 0.5f, scaleSeconds = 0.25f, tileScale = 1.1f,
          tileScaleSeconds = 0.2f;

    std::optional<SharedDataDefinitions::PlayerProfile> currentProfile;
    PlayerModelCoordinator* pmc = nullptr;
    bool canCopyDeck = false;
    // The deck-copy animation's steps as it laid them out, for tests.
    std::vector<Toolkit::TimelineStep> copySteps;

private:
    std::string Localized(std::string_view key);
    void FillStats();
    void CloseAfterClanAction();
    std::string ShownId() const;
    // The shown player's and the viewer's ranks when both are members of the viewer's clan,
    // which is the shown player's.
    struct Ranks {
        ClanRank viewer, target;
        bool self;
    };
    std::optional<Ranks> ClanRanks() const;
    std::vector<ProfileCardUI*> Tiles() const;

    Platform::Sequence openSequence, copyDeckAnimation, copyPopupSequence;
};

}  // namespace Quarrystone::Drovn::Game
