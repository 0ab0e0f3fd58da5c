#pragma once
// The season reset screen: the full-screen popup after a season has ended. Its first page shows
// the player's last-season places on the global, regional, country and clan boards with the
// change against the season before, the top three players and clans, and the server's season
// statistics; its second page the new season: the tier, victory and prestige points the reset
// left, the starting rune points, the new cards and kingdoms, the season video's thumbnail, the
// blog link and the prestige chest, which the player claims here.
//
// The first opening of a run builds everything and sends the five requests at once; the
// last-season page stays behind its loading icon until all five replies are in, in any order.
// Every later opening only replays the open tween and the show sequence. Its slot of the main
// menu (MenuScreens::seasonReset).

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/routine.h"
#include "platform/render/particles.h"
#include "platform/text/localization.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "presentation/main_menu.h"
#include "rules/meta_ruleset.h"
#include "rules/player.h"
#include "server/server_paths.h"
#include "ui/menu/leaderboard/leaderboard_entry_ui.h"
#include "ui/toolkit/chest_ui.h"
#include "ui/toolkit/popup_handler.h"
#include "ui/toolkit/timeline.h"

namespace Quarrystone::Drovn::Game {

// The season video's thumbnail: where to fetch it and the file the image cache keeps it under.
struct VideoThumbnail {
    std::string imageURL;
    std::string imageName;
    friend bool operator==(const VideoThumbnail&, const VideoThumbnail&) = default;
};
// A link holding the video site's domain is cut after the watch page's prefix; what follows is
// the id, which must be 1 to 64 letters, digits, "-" and "_". Nothing for any other link.
std::optional<VideoThumbnail> SeasonVideoThumbnail(std::string_view videoLink, const ServerSettings& settings);

class SeasonResetScreen final : public SeasonResetUI {
public:
    static constexpr int32_t TOP_POSITIONS_SHOWN = 3;

    // SeasonResetUI
    void Initialize(bool seasonChanged) override;
    void OnPrestigeChestOpenPress() override;
    // Shown now.
    bool IsDisplayed() const { return disabler && disabler->IsDisplayed(); }

    // The page button: "Next" on the first page, "Close" on the second.
    void OnNextPress();
    // The back key: hides the screen unless a prestige award waits to be claimed.
    void OnBackPress();
    void OnChestInfoPress();
    void OnBlogPress();
    void OnVideoPress();
    void OnBlogOpenPress() {}
    void Hide();
    void StopEffects();

    bool ShowChest() const;
    int32_t ChestTier() const;
    int32_t ChestId() const;

    // The replies of the opening (rows: a JSON array; the view is not read).
    void GlobalLeaderboardReceived(const SharedDataDefinitions::LeaderboardRows& rows, SharedDataDefinitions::LeaderboardView view);
    void RegionalLeaderboardReceived(const SharedDataDefinitions::LeaderboardRows& rows, SharedDataDefinitions::LeaderboardView view);
    void FriendLeaderboardReceived(const SharedDataDefinitions::LeaderboardRows& rows, SharedDataDefinitions::LeaderboardView view);
    void ClanLeaderboardReceived(const SharedDataDefinitions::LeaderboardRows& rows, SharedDataDefinitions::LeaderboardView view);
    void SetStatLabels(const std::vector<SharedDataDefinitions::ServerStatTranslation>& stats);
    void TryShowLastSeasonContents();
    void PlayOpenTween();
    void PlayShowSequence();
    // Loads the thumbnail from the "news" cache or the web into seasonVideoImage.
    Platform::Routine FillImage(std::string imageURL, std::string imageName);

    // ----- the layout -----
    Platform::Prefab topRowTemplate, statRowTemplate, newCardTemplate, newKingdomTemplate;
    Platform::Ref<Platform::RectTransform> popupTransform;   // what the open tween scales
    Platform::Ref<Platform::GameObject> statContainer, videoContainer, blogContainer, startingTierContainer,
        prestigeContainer, opsContainer, resetContainer, scrollBlock, playerRankingContainer, loadingIcon;
    Platform::Ref<Platform::ScrollRect> pageScroll, lastSeasonScroll, newSeasonScroll;
    Platform::Ref<Platform::RectTransform> topPlayersScroll, topClansScroll, coolStatsScroll, newSeasonContent;
    Platform::Ref<Platform::GameObject> topPlayersContent, topClansContent, selfContent, statsContent, prestigeAwardContent;
    Platform::Ref<LeaderboardEntryUI> globalRanking, regionalRanking, friendRanking, clanRanking;
    Platform::Ref<ChestUI> prestigeChest;
    Platform::Ref<Platform::Text> prestigeChestButtonLabel;
    Platform::Ref<Platform::Image> prestigeChestButtonBG;
    Platform::Ref<Platform::Text> runePointsLabel, oldSeasonTitle, newSeasonTitle, seasonRuneTitle,
        seasonTopPlayers, seasonTopClans, seasonSubLabel, nextButtonText, newTierText, newVictoryPoints, newPrestigePoints,
        prestigeDiff, watchSeasonLabel, startingRunePointsText, playerNameText, playerNameText2;
    Platform::Ref<Platform::RichText> seasonRewardLabel;   // the tier name in its colour
    Platform::Ref<Platform::RawImage> seasonVideoImage;   // the thumbnail, once one is loaded
    Platform::Ref<Platform::RectTransform> headerBackground, headerCenterReference, coinLeft, coinRight;
    Platform::Ref<Platform::ParticleSystem> openExplosion;
    std::vector<Platform::Ref<Platform::ParticleSystem>> openParticles;
    std::vector<Platform::Ref<Platform::RectTransform>> sectionRects;
    Platform::Ref<Platform::CanvasGroup> scrollBarCanvas;
    std::string openExplosionSound = "SeasonResetExplosion", openBurstSound = "SeasonResetBurst";

    // ----- state -----
    Platform::Color clearWhite{1, 1, 1, 0};
    Platform::Color titleColor{1, 1, 1, 1}, titleColorClear{1, 1, 1, 0};
    float headerHalfWidth = 0;
    glm::vec2 coinLeftPosition{0}, coinRightPosition{0};
    Platform::Ref<Platform::Image> coinLeftImage, coinRightImage;
    bool globalLBReceived = false, clanLBReceived = false, regionalLBReceived = false, friendLBReceived = false,
         statsLoaded = false;
    int32_t currentPage = 0;
    std::string blogLink, videoLink;
    bool initialized = false;
    // The steps of the last show sequence as it laid them out, for tests.
    std::vector<Toolkit::TimelineStep> showSteps;

protected:
    void OnCreate() override;
    void VisitRefs(Platform::RefVisitor& visit) override;

private:
    void FirstOpening(bool seasonChanged);
    enum class Slot { Global, Regional, Country, Clan };
    void BoardReceived(Slot slot, const SharedDataDefinitions::LeaderboardRows& rows);
    void SetChestButton(bool claimable);
    void PlaySound(const std::string& name);
    const SharedDataDefinitions::Player* Player() const;
    const SharedDataDefinitions::MetaRuleset* Rules() const;
    void OpenUrl(const std::string& url);

    Platform::Sequence openSequence, showSequence;
};

// A new card of the season on the new-season page.
class SeasonResetNewCardUI : public Platform::Component {
public:
    void Initialize(int32_t cardId, int32_t unlockTier, int32_t nowTier);
    // The card's information panel at level 0.
    void OnCardPress();

    Platform::Ref<Platform::Text> cardName, cardDescription, cardTypeLabel, cardUnlockTierLabel, cardCostLabel,
        cardRarityLabel, title;
    Platform::Ref<Platform::Image> cardImage;
    Platform::Ref<Platform::GameObject> titleContainer;
    int32_t cId = 0;

protected:
    void VisitRefs(Platform::RefVisitor& visit) override;
};

// A new kingdom of the season on the new-season page.
class SeasonResetNewKingdomUI : public Platform::Component {
public:
    void Initialize(int32_t id);

    Platform::Ref<Platform::Text> kingdomTitle, kingdomDescription;
    Platform::Ref<Platform::Image> kingdomImage;

protected:
    void VisitRefs(Platform::RefVisitor& visit) override;
};

// The first tier from 0 to 17 whose kingdom is `kingdomId`, else 0.
int32_t KingdomUnlockTier(int32_t kingdomId);

// The marker that the tier track puts on the tier a season reset drops the player to.
class SeasonResetMarkerUI : public Platform::Component {
public:
    // Labels the marker with the tier that `victoryPointReset` victory points reach.
    void Initialize(int32_t victoryPointReset);
    void FadeIn();
    void FadeOut();

    Platform::Ref<Platform::Text> vpLabel;
    Platform::Ref<Platform::RectTransform> trans;
    Platform::Ref<Platform::CanvasGroup> canvG;
    float fadeDuration = 0.25f;
    Platform::Ease fadeEase = Platform::Ease::OutQuad;
    bool isShowing = false;
    int32_t victoryPointReset = 0;

protected:
    void VisitRefs(Platform::RefVisitor& visit) override;

private:
    void Fade(bool in);
    Platform::Tween fadeTween;
};

// The label of a tier marker: "TierNumber" with 1 below the first threshold, with i + 1 up to
// tier index 8, "PrestigeTier_" i − 9 from 9 on.
std::string SeasonResetMarkerLabel(const Platform::Localization& texts, const std::vector<int32_t>& tierRules,
                                   int32_t victoryPointReset);

ScreenTemplate SeasonResetScreenTemplate();

}  // namespace Quarrystone::Drovn::Game
