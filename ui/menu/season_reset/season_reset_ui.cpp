/*
 * Runs the screen that closes one season and opens the next, along with the rows for new cards and
 * kingdoms and a small tier marker. The first opening resets the reply flags, copies the prestige
 * award out of the inbox, fills the texts and sends five requests. Each reply sets its own flag,
 * and the last one to arrive, in whatever order they come, reveals the last-season contents and
 * starts the show sequence. Later openings reuse what was built and only reset the paging and
 * replay the animations. Claiming the award empties the screen's own copy, which back presses and
 * the chest button depend on.
 */
#include "ui/menu/season_reset/season_reset_ui.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <memory>
#include <utility>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/image/texture.h"
#include "platform/render/texture.h"
#include "platform/net/web_download.h"
#include "platform/prefs/preferences.h"
#include "platform/text/localization.h"
#include "platform/text/number_format.h"
#include "presentation/battle_presentation.h"
#include "presentation/collection.h"
#include "rules/battle_ruleset.h"
#include "rules/json/record.h"
#include "rules/names.h"
#include "rules/player_profile.h"
#include "server/account_requests.h"
#include "server/leaderboard_requests.h"
#include "server/web_api_request.h"
#include "ui/menu/leaderboard/leaderboard_ui.h"
#include "ui/toolkit/member_tween.h"
#include "ui/toolkit/picture_texture.h"
#include "ui/toolkit/sprite_manager.h"
#include "ui/toolkit/ui_string_utils.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;
using Platform::Localization;

namespace {

constexpr std::string_view kImageFolder = "news";
constexpr size_t kVideoIdLimit = 64;
constexpr int32_t kLastSeasonTier = 8;   // tier indexes above it are prestige tiers
// The popup starts at 85% of its size and grows to full size in a quarter of a second; turning the
// page takes as long.
constexpr float kOpenScale = 0.85f, kOpenSeconds = 0.25f, kPageSeconds = 0.25f;

// The four slots' preference keys: this season's place and the season before's.
constexpr std::string_view kRankKeys[] = {"LastSeasonRankGlobal", "LastSeasonRankRegion", "LastSeasonRankFriend",
                                          "LastSeasonRankClan"};
// Matches kRankKeys index by index, and both arrays are indexed by the Slot value, so the order of
// the four entries must stay the same in each.
constexpr std::string_view kPreviousRankKeys[] = {"LastLastSeasonRankGlobal", "LastLastSeasonRankRegion",
                                                  "LastLastSeasonRankFriend", "LastLastSeasonRankClan"};

bool IsPrestigeAward(const SDD::PlayerInboxEntry& entry) { return entry.EntryType == SDD::InboxEntryType::PrestigeAward; }

// The pointer leads into the player's own inbox and holds only while that list is unchanged, so a
// caller that needs the award later has to copy it. Null covers a missing player, a missing inbox
// and an inbox with no such entry alike.
const SDD::PlayerInboxEntry* FirstPrestigeAward(const SDD::Player* player) {
    if (!player || !player->Inbox || !player->Inbox->entries) return nullptr;
    for (const auto& entry : *player->Inbox->entries)
        if (IsPrestigeAward(entry)) return &entry;
    return nullptr;
}

// Characters such as '/', '?', '&' and '=' fail here, so a link with further parameters after its
// id, for example one ending in "&t=30", yields no thumbnail at all rather than a wrong image
// address.
bool VideoIdCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// An unset reference is passed over silently here and in the helpers below, so a layout may leave
// out an element without each caller having to test for it.
void SetActive(const Platform::Ref<Platform::GameObject>& object, bool active) {
    if (Platform::GameObject* o = object.get()) o->SetActive(active);
}

void Write(const Platform::Ref<Platform::Text>& text, std::string_view value) {
    if (Platform::Text* t = text.get()) t->SetText(value);
}

void StopAndClear(const Platform::Ref<Platform::ParticleSystem>& effect) {
    // Clearing as well as stopping removes the particles already in the air, which would otherwise
    // stay on view after the page turns or the screen hides.
    if (effect) effect->Stop(true, Platform::ParticleSystem::StopBehavior::StopEmittingAndClear);
}

void DestroyChildren(Platform::Engine& engine, const Platform::Ref<Platform::RectTransform>& parent) {
    Platform::RectTransform* p = parent.get();
    if (!p) return;
    Platform::Transform& t = p->object().transform();
    // Counting down keeps the remaining indexes valid whether a destroyed child leaves its parent
    // at once or later.
    for (size_t i = t.ChildCount(); i-- > 0;) engine.Destroy(t.Child(i).object());
}

std::string N0(int64_t value) { return Platform::FormatNumber(value, "N0"); }

}  // namespace

// Turns a watch link into an image address and a cache file name. With a prefix of 32 characters
// and a link of 43, the last 11 characters are the id; the name is then "/" + id + ".jpg". The
// domain test accepts the domain anywhere in the link, so the length and character tests that
// follow decide whether the remainder is usable.
std::optional<VideoThumbnail> SeasonVideoThumbnail(std::string_view videoLink, const ServerSettings& settings) {
    if (videoLink.empty() || settings.videoDomain.empty() || videoLink.find(settings.videoDomain) == std::string_view::npos)
        return std::nullopt;
    // The link is cut after the watch page's prefix, not searched for it: a link shorter than
    // the prefix, or whose rest is no video id, has no thumbnail.
    if (videoLink.size() <= settings.videoWatchPrefix.size()) return std::nullopt;
    const std::string_view id = videoLink.substr(settings.videoWatchPrefix.size());
    if (id.size() > kVideoIdLimit || !std::all_of(id.begin(), id.end(), VideoIdCharacter)) return std::nullopt;
    std::string base = settings.videoImageBase;
    // Drops one trailing slash, so a base written with or without it gives the same address once
    // "/vi/" is added.
    if (!base.empty() && base.back() == '/') base.pop_back();
    return VideoThumbnail{base + "/vi/" + std::string(id) + "/maxresdefault.jpg", "/" + std::string(id) + ".jpg"};
}


// ---------------------------------------------------------------------------------------------

void SeasonResetScreen::OnCreate() { RegisterInstance<SeasonResetUI>(*this); }

// References are grouped by type because a braced list in a range-for must hold pointers of a
// single type. A reference added to the class has to be added here too if the visitor is to reach
// it.
void SeasonResetScreen::VisitRefs(Platform::RefVisitor& visit) {
    visit(disabler);
    visit(popupTransform);
    for (auto* r : {&statContainer, &videoContainer, &blogContainer, &startingTierContainer, &prestigeContainer,
                    &opsContainer, &resetContainer, &scrollBlock, &playerRankingContainer, &loadingIcon, &topPlayersContent,
                    &topClansContent, &selfContent, &statsContent, &prestigeAwardContent})
        visit(*r);
    visit(pageScroll);
    visit(lastSeasonScroll);
    visit(newSeasonScroll);
    for (auto* r : {&topPlayersScroll, &topClansScroll, &coolStatsScroll, &newSeasonContent, &headerBackground,
                    &headerCenterReference, &coinLeft, &coinRight})
        visit(*r);
    for (auto* r : {&globalRanking, &regionalRanking, &friendRanking, &clanRanking}) visit(*r);
    visit(prestigeChest);
    visit(prestigeChestButtonLabel);
    visit(prestigeChestButtonBG);
    for (auto* r : {&runePointsLabel, &oldSeasonTitle, &newSeasonTitle, &seasonRuneTitle,
                    &seasonTopPlayers, &seasonTopClans, &seasonSubLabel, &nextButtonText, &newTierText, &newVictoryPoints,
                    &newPrestigePoints, &prestigeDiff, &watchSeasonLabel, &startingRunePointsText, &playerNameText,
                    &playerNameText2})
        visit(*r);
    visit(seasonRewardLabel);
    visit(seasonVideoImage);
    visit(openExplosion);
    visit(openParticles);
    visit(sectionRects);
    visit(scrollBarCanvas);
    visit(coinLeftImage);
    visit(coinRightImage);
}

// Null means the game master, the coordinator or the player record is not there yet, and callers
// must test for it. The const_cast is there only because engine() is needed from a const method.
const SDD::Player* SeasonResetScreen::Player() const {
    GameMaster* master = GameMaster::instance(const_cast<SeasonResetScreen*>(this)->engine());
    return master && master->pmc ? master->pmc->player.get() : nullptr;
}

const SDD::MetaRuleset* SeasonResetScreen::Rules() const {
    GameMaster* master = GameMaster::instance(const_cast<SeasonResetScreen*>(this)->engine());
    return master && master->MetaRuleset ? &*master->MetaRuleset : nullptr;
}

void SeasonResetScreen::PlaySound(const std::string& name) {
    if (AudioManager* audio = AudioManager::instance(engine())) audio->PlayUISound(name, 1.0f);
}

// ----- the prestige chest -----

bool SeasonResetScreen::ShowChest() const {
    // Two grounds show the chest: an unclaimed award that carries both a chest and a tier, or a
    // reset tier above 8. The second does not depend on the award, so for such a player the chest
    // stays on view, marked as claimed, after the award is gone.
    if (prestigeAwardMessage && prestigeAwardMessage->ChestAwards && !prestigeAwardMessage->ChestAwards->empty() &&
        prestigeAwardMessage->ChestAwardTiers && !prestigeAwardMessage->ChestAwardTiers->empty())
        return true;
    const SDD::Player* player = Player();
    return player && player->PlayerProgress && player->PlayerProgress->SeasonResetTier > kLastSeasonTier;
}

// Counts prestige tiers from 0. The award's own tier wins; otherwise a best tier of 11 last season
// gives 11 - 9 = 2, and a best tier of 9 or lower gives 0.
int32_t SeasonResetScreen::ChestTier() const {
    if (prestigeAwardMessage && prestigeAwardMessage->ChestAwardTiers && !prestigeAwardMessage->ChestAwardTiers->empty())
        return prestigeAwardMessage->ChestAwardTiers->front();
    if (!ShowChest()) return 0;
    // No null test is needed: the award has no tiers at this point, so ShowChest can only have
    // been true through the progress record, which proves that both the player and the progress
    // exist.
    const SDD::Player* player = Player();
    return std::max(player->PlayerProgress->LastSeasonBestTier - (kLastSeasonTier + 1), 0);
}

int32_t SeasonResetScreen::ChestId() const {
    if (prestigeAwardMessage && prestigeAwardMessage->ChestAwards && !prestigeAwardMessage->ChestAwards->empty())
        return prestigeAwardMessage->ChestAwards->front();
    // Without an awarded chest the id is looked up by the prestige chest's name, and 0 is returned
    // while no rules are loaded.
    const SDD::MetaRuleset* rules = Rules();
    return rules ? rules->GetChestIDByName(SpriteManager::PrestigeChestName) : 0;
}

// Sets the label and look together. An empty material name takes the grey away again, which
// matters when the button had been shown as claimed before; if no sprite manager exists, the
// constant material name is used instead.
void SeasonResetScreen::SetChestButton(bool claimable) {
    const Localization& table = Localization::Of(engine());
    Write(prestigeChestButtonLabel, table.Get(claimable ? "OpenNow" : "Claimed"));
    if (Platform::Image* bg = prestigeChestButtonBG.get()) {
        const SpriteManager* sprites = SpriteManager::instance(engine());
        bg->material = claimable ? std::string() : (sprites ? sprites->grayscaleMat : std::string(SpriteManager::GrayscaleMaterial));
    }
}

void SeasonResetScreen::OnPrestigeChestOpenPress() {
    if (!prestigeAwardMessage) return;
    SetChestButton(false);
    // The award is moved out and the member emptied before the popup and the request, so a second
    // press returns at the first line and cannot open the chest or send the removal again.
    // Emptying it also lets OnBackPress close the screen.
    const SDD::PlayerInboxEntry award = std::move(*prestigeAwardMessage);
    prestigeAwardMessage.reset();
    // An award without a chest opens none; its claim only removes the entry.
    if (award.ChestAwards && !award.ChestAwards->empty()) {
        // A chest that comes without a tier opens as tier 0.
        const int32_t tier = award.ChestAwardTiers && !award.ChestAwardTiers->empty() ? award.ChestAwardTiers->front() : 0;
        GameMaster* master = GameMaster::instance(engine());
        MainMenuUI* menu = master && master->pmc ? master->pmc->mainMenu.get() : nullptr;
        if (ChestPopupUI* popup = menu ? menu->chestPopupUI.get() : nullptr) popup->Initialize(award.ChestAwards->front(), tier);
    }
    std::make_shared<RemoveInboxMessageRequest>(engine())->Send(award.id.value_or(""), nullptr);
}

void SeasonResetScreen::OnChestInfoPress() {
    // Follows ShowChest and not the award, so the details can still be opened after the claim when
    // the reset tier alone shows the chest.
    if (!ShowChest()) return;
    GameMaster* master = GameMaster::instance(engine());
    PlayerModelCoordinator* pmc = master ? master->pmc.get() : nullptr;
    MainMenuUI* menu = pmc ? pmc->mainMenu.get() : nullptr;
    if (UnlockChestPopup* popup = menu ? menu->unlockChestPopup.get() : nullptr)
        popup->Show(pmc, Localization::Of(engine()).Get("Prestige_Name"), ChestId(), ChestTier(),
                    std::numeric_limits<int32_t>::max(), false, false, {}, {}, {});
}

// ----- opening -----

void SeasonResetScreen::Initialize(bool seasonChanged) {
    // Both tests have to come first: FirstOpening dereferences Rules() without checking it, and
    // the disabling rule must stop later openings as well as the first.
    const SDD::MetaRuleset* rules = Rules();
    if (!rules || rules->DisableSeasonResetUI) return;
    // A reopening sends no requests and builds no rows; seasonChanged is not looked at on this
    // path. The button text and page number go back together, since OnNextPress picks its action
    // from currentPage alone.
    if (initialized) {
        Write(nextButtonText, Localization::Of(engine()).Get("Next"));
        if (disabler) disabler->Show();
        if (pageScroll) pageScroll->SetHorizontalNormalizedPosition(0);
        currentPage = 0;
        if (lastSeasonScroll) lastSeasonScroll->SetVerticalNormalizedPosition(1);
        if (newSeasonScroll) newSeasonScroll->SetVerticalNormalizedPosition(1);
        PlayOpenTween();
        PlayShowSequence();
        return;
    }
    // An exception leaves initialized false, so the next call goes through the whole first opening
    // again instead of replaying a half-built screen.
    try {
        FirstOpening(seasonChanged);
    } catch (const std::exception& e) {
        engine().log().Error(std::string("The season reset screen could not open: ") + e.what());
    }
}

void SeasonResetScreen::FirstOpening(bool seasonChanged) {
    Platform::Engine& eng = engine();
    const SDD::MetaRuleset& rules = *Rules();
    const SDD::Player* player = Player();
    if (!player || !player->PlayerProgress) throw std::runtime_error("no player record");
    const SDD::PlayerProgress& progress = *player->PlayerProgress;
    const Localization& table = Localization::Of(eng);

    // 1. The header's start: its half width, the coins' places and the titles' colours.
    if (headerBackground) {
        headerHalfWidth = headerBackground->rect().width / 2;
        eng.log().Info("Season Reset Header  Half-Width = " + Platform::FormatNumber(headerHalfWidth));
        // Zero width hides the header until PlayShowSequence widens it to 1.
        headerBackground->transform().SetLocalScale({0, 1, 1});
    }
    // The coins' layout places have to be read before PlayShowSequence moves both coins to the
    // centre; they are the targets the coins slide back out to.
    if (coinLeft) coinLeftPosition = coinLeft->anchoredPosition();
    if (coinRight) coinRightPosition = coinRight->anchoredPosition();
    for (const auto& image : {coinLeftImage, coinRightImage})
        if (image) image->color = clearWhite;
    // The old title takes the new title's colour. The clear variant keeps the same red, green and
    // blue with zero alpha, so the fade changes only the opacity and not the hue.
    if (newSeasonTitle) titleColor = newSeasonTitle->color;
    titleColorClear = {titleColor.r, titleColor.g, titleColor.b, 0};
    if (oldSeasonTitle) oldSeasonTitle->color = titleColorClear;

    // 2, 3. The replies to come, the links and the award.
    globalLBReceived = clanLBReceived = regionalLBReceived = friendLBReceived = statsLoaded = false;
    currentPage = 0;
    const SDD::SeasonRule season = rules.SeasonRule.value_or(SDD::SeasonRule{});
    blogLink = season.BlogLink.value_or("");
    videoLink = season.SeasonVideoLink.value_or("");
    // Copied, since the inbox may change while the screen is open. This has to precede every use
    // of ShowChest, ChestId and ChestTier below, as all three read the copy first.
    if (const SDD::PlayerInboxEntry* award = FirstPrestigeAward(player)) prestigeAwardMessage = *award;
    else prestigeAwardMessage.reset();
    SetActive(prestigeAwardContent, ShowChest());

    // 4. The last-season page behind its loading icon; the pages move only by the button.
    for (const auto* hidden : {&topPlayersContent, &topClansContent, &statsContent, &scrollBlock, &playerRankingContainer,
                               &selfContent})
        SetActive(*hidden, false);
    // The container two levels above the clan row starts hidden, and BoardReceived shows it only
    // when the player's clan is found on the board. A player without a listed clan therefore sees
    // no empty row.
    if (Platform::Transform* holder = clanRanking ? clanRanking->transform().parent() : nullptr)
        if (Platform::Transform* container = holder->parent()) container->object().SetActive(false);
    if (pageScroll) {
        pageScroll->SetEnabled(true);
        pageScroll->SetHorizontalNormalizedPosition(0);
        pageScroll->SetEnabled(false);
    }
    SetActive(loadingIcon, true);

    // 5. The places of the season before, the base of the changes shown.
    if (Platform::Preferences* prefs = GameMaster::Services(eng).prefs; prefs && seasonChanged)
        for (size_t i = 0; i < std::size(kRankKeys); ++i) prefs->SetInt(kPreviousRankKeys[i], prefs->GetInt(kRankKeys[i], -1));

    // 6. The awarded chest.
    if (ShowChest() && prestigeChest) {
        if (SpriteManager* sprites = SpriteManager::instance(eng))
            if (ChestUI* replaced = sprites->ReplaceChestUI(ChestId(), ChestTier(), *prestigeChest)) prestigeChest = *replaced;
    }

    // 7. The reset's summary.
    const bool startingTier = progress.SeasonResetTier > kLastSeasonTier;
    const bool prestige = progress.PrestigePoints != progress.LastSeasonPrestigePoints;
    // Starting runes are mentioned only to players who have also reached the level that unlocks
    // runes.
    const bool ops = progress.StartingRunes >= 1 && progress.Level >= rules.RuneUnlockLevel;
    SetActive(startingTierContainer, startingTier);
    SetActive(prestigeContainer, prestige);
    SetActive(opsContainer, ops);
    SetActive(resetContainer, startingTier || prestige || ops);
    SetActive(videoContainer, false);
    SetActive(blogContainer, !blogLink.empty());

    // 8, 9. The chest button, the page button, the rows of an earlier build.
    SetChestButton(prestigeAwardMessage.has_value() || !ShowChest());
    Write(nextButtonText, table.Get("Next"));
    // Rows can already exist here when an earlier first opening failed partway. Without this they
    // would appear twice.
    DestroyChildren(eng, topPlayersScroll);
    DestroyChildren(eng, topClansScroll);
    if (Platform::RectTransform* content = newSeasonContent.get()) {
        Platform::Transform& t = content->object().transform();
        for (size_t i = t.ChildCount(); i-- > 0;) {
            // Entries are recognised by their object names, so the names of the card and kingdom
            // templates must contain these words. Other children of the same parent are kept.
            const std::string& name = t.Child(i).object().name();
            if (name.find("NewCard") != std::string::npos || name.find("NewKingdom") != std::string::npos)
                eng.Destroy(t.Child(i).object());
        }
    }

    // 10. The texts, of this season S and the one that ended.
    const int32_t s = season.SeasonId;
    Write(runePointsLabel, table.Format("SeasonRunePoints", {s}));
    Write(oldSeasonTitle, table.Format("SeasonResults", {s - 1}));
    Write(newSeasonTitle, table.Format("SeasonBegins", {s}));
    Write(seasonTopPlayers, table.Format("SeasonTopPlayers", {s - 1}));
    Write(seasonTopClans, table.Format("SeasonTopClans", {s - 1}));
    Write(seasonSubLabel, table.Format("Season", {s - 1}));
    Write(seasonRuneTitle, table.Format("SeasonRuneTitle", {s}));
    Write(watchSeasonLabel, table.Format("WatchSeasonVideo", {s}));
    const std::string name = player->DisplayName.value_or("");
    Write(playerNameText, name);
    Write(playerNameText2, name);
    Write(newTierText, UIStringUtils::TierName(table, progress.SeasonResetTier));
    Write(newVictoryPoints, N0(progress.SeasonResetVP));
    Write(newPrestigePoints, N0(progress.PrestigePoints));
    // Widened to 64 bits before subtracting, so the difference of two large values cannot
    // overflow; it is negative when points were lost.
    Write(prestigeDiff, N0(int64_t{progress.PrestigePoints} - progress.LastSeasonPrestigePoints));
    Write(startingRunePointsText, N0(int64_t{progress.StartingRunes} + progress.PermanentRunePoints));
    // The 9 added back undoes the subtraction in ChestTier: chest tier 2 is named as tier index
    // 11.
    if (Platform::RichText* reward = seasonRewardLabel.get(); reward && ShowChest())
        reward->SetText(
              table.Format("SeasonRewardUI",
                           {s - 1, "<color=#FFECB2>" + UIStringUtils::TierName(table, ChestTier() + 9) + "</color>"}));

    // 11. The five requests, at once; each reply comes back only while this screen lives.
    const Platform::Ref<SeasonResetScreen> self(*this);
    // Wraps a member function as a reply handler. The reference is resolved when the reply
    // arrives, not when the request is sent, so a reply that comes after the screen is gone does
    // nothing.
    const auto board = [self](void (SeasonResetScreen::*handler)(const SDD::LeaderboardRows&, SDD::LeaderboardView)) {
        return [self, handler](const SDD::LeaderboardRows& rows, SDD::LeaderboardView view) {
            if (SeasonResetScreen* screen = self.get()) (screen->*handler)(rows, view);
        };
    };
    // Sent only after the flags are cleared, the old places are saved and the old rows are
    // removed, because a handler touches all three.
    std::make_shared<LastSeasonLeaderboadWebRequest>(eng)->Send(board(&SeasonResetScreen::GlobalLeaderboardReceived));
    std::make_shared<LastSeasonClanLeaderboadWebRequest>(eng)->Send(board(&SeasonResetScreen::ClanLeaderboardReceived));
    std::make_shared<LastSeasonRegionLeaderboadWebRequest>(eng)->Send(board(&SeasonResetScreen::RegionalLeaderboardReceived));
    // The country board fills the slot whose fields and preference keys are named for friends.
    std::make_shared<LastSeasonCountryLeaderboadWebRequest>(eng)->Send(board(&SeasonResetScreen::FriendLeaderboardReceived));
    std::make_shared<SeasonStatsWebRequest>(eng)->Send([self](const std::vector<SDD::ServerStatTranslation>& stats) {
        if (SeasonResetScreen* screen = self.get()) screen->SetStatLabels(stats);
    });

    // 12. The season's new cards and kingdoms, then the video and the blog link.
    if (Platform::RectTransform* content = newSeasonContent.get()) {
        Platform::Transform& parent = content->object().transform();
        if (season.NewCards && newCardTemplate)
            for (const SDD::SeasonNewCardRule& card : *season.NewCards) {
                Platform::GameObject& entry = eng.Instantiate(newCardTemplate, &parent);
                if (auto* ui = entry.Find<SeasonResetNewCardUI>()) ui->Initialize(card.CardId, card.UnlockTier, card.NowTier);
            }
        if (season.NewKingdomIds && newKingdomTemplate)
            for (const int32_t id : *season.NewKingdomIds) {
                Platform::GameObject& entry = eng.Instantiate(newKingdomTemplate, &parent);
                if (auto* ui = entry.Find<SeasonResetNewKingdomUI>()) ui->Initialize(id);
            }
        // The new entries were added at the end of the list, so the video and then the blog link
        // are moved behind them; the blog link ends up last.
        if (videoContainer) videoContainer->transform().SetAsLastSibling();
        if (blogContainer) blogContainer->transform().SetAsLastSibling();
    }

    // 13 to 15.
    if (disabler) disabler->Show();
    PlayOpenTween();
    // The video block was hidden above and appears at once only if its picture is already there or
    // there is no image element to fill. Otherwise FillImage shows it when the picture arrives,
    // and a link without a thumbnail leaves it hidden.
    if (seasonVideoImage && !seasonVideoImage->runtimeTexture) {
        if (const auto thumbnail = SeasonVideoThumbnail(videoLink, WebAPIRequest::Settings(eng)))
            StartRoutine(FillImage(thumbnail->imageURL, thumbnail->imageName));
    } else if (!videoLink.empty()) {
        SetActive(videoContainer, true);
    }
    // Set last, so only an opening that ran to the end counts as done.
    initialized = true;
}

void SeasonResetScreen::PlayOpenTween() {
    // Ending the earlier tween first keeps two of them from driving the same scale when the screen
    // is reopened quickly.
    openSequence.Kill();
    Platform::RectTransform* popup = popupTransform.get();
    if (!popup) return;
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    popup->transform().SetLocalScale(glm::vec3(kOpenScale));
    Toolkit::Timeline t{tweens};
    openSequence = t.sequence;
    t.Append(Toolkit::TweenLocalScale(tweens, popup->transform(), glm::vec3(1), kOpenSeconds)
                            .SetEase(Platform::Ease::OutBack), "popup scales");
}

// ----- the last season's replies -----

void SeasonResetScreen::GlobalLeaderboardReceived(const SDD::LeaderboardRows& rows, SDD::LeaderboardView) {
    // The flag goes up before BoardReceived, which ends by checking all five; set afterwards, the
    // last reply would never reveal the page. The three handlers below keep the same order.
    globalLBReceived = true;
    BoardReceived(Slot::Global, rows);
}
void SeasonResetScreen::RegionalLeaderboardReceived(const SDD::LeaderboardRows& rows, SDD::LeaderboardView) {
    regionalLBReceived = true;
    BoardReceived(Slot::Regional, rows);
}
void SeasonResetScreen::FriendLeaderboardReceived(const SDD::LeaderboardRows& rows, SDD::LeaderboardView) {
    friendLBReceived = true;
    BoardReceived(Slot::Country, rows);
}
void SeasonResetScreen::ClanLeaderboardReceived(const SDD::LeaderboardRows& rows, SDD::LeaderboardView) {
    clanLBReceived = true;
    BoardReceived(Slot::Clan, rows);
}

// Common path for the four boards: finds the player's or clan's own row, stores its place, shows
// the change since last season and, for the global and clan boards, builds the top list.
void SeasonResetScreen::BoardReceived(Slot slot, const SDD::LeaderboardRows& rows) {
    Platform::Engine& eng = engine();
    const SDD::Player* player = Player();
    const bool clan = slot == Slot::Clan;
    const auto index = static_cast<size_t>(slot);
    LeaderboardEntryUI* own = (slot == Slot::Global     ? globalRanking
                               : slot == Slot::Regional ? regionalRanking
                               : slot == Slot::Country  ? friendRanking
                                                        : clanRanking).get();
    // An empty id, such as that of a player without a clan, is never matched below, so a record
    // that also lacks an id cannot pass for the player's own.
    const std::string ownId = player ? (clan ? player->ClanID : player->PublicProfileID).value_or("") : "";
    Platform::Preferences* prefs = GameMaster::Services(eng).prefs;
    GameMaster* master = GameMaster::instance(eng);
    MainMenuUI* menu = master && master->pmc ? master->pmc->mainMenu.get() : nullptr;
    const Platform::Ref<BattleScreenUI> battleScreen = menu ? menu->battleScreen : Platform::Ref<BattleScreenUI>();

    const std::vector<LeaderboardEntryData> records =
        LeaderboardRecords(rows, clan ? SDD::LeaderboardView::Clans : SDD::LeaderboardView::Player);
    bool found = false;
    for (const LeaderboardEntryData& data : records) {
        // Ranks count from 1 and positions from 0; the preferences hold positions, so 0 stored
        // means first place.
        const int32_t position = data.rank - 1;
        // Only the first matching record is taken; a duplicate further down cannot overwrite the
        // row or the stored place.
        if (!found && !ownId.empty() && data.Id == ownId && own) {
            found = true;
            own->SetupItemData(data, position, false);
            if (clan)
                if (Platform::Transform* holder = own->transform().parent())
                    if (Platform::Transform* container = holder->parent()) container->object().SetActive(true);
            if (prefs) {
                prefs->SetInt(kRankKeys[index], position);
                const int32_t before = prefs->GetInt(kPreviousRankKeys[index], -1);
                // A positive difference is a climb: position 14 before and 9 now gives 5. With -1
                // stored there is nothing to compare, so no change is shown.
                if (before != -1) own->ShowDiff(before - position);
            }
        }
        const Platform::Ref<Platform::RectTransform>& topParent = clan ? topClansScroll : topPlayersScroll;
        // Only these two boards have a top list; regional and country replies fill just the
        // player's own row.
        if ((slot == Slot::Global || clan) && position < TOP_POSITIONS_SHOWN && topParent && topRowTemplate) {
            Platform::GameObject& copy = eng.Instantiate(topRowTemplate, &topParent->object().transform());
            if (auto* top = copy.Find<LeaderboardEntryUI>()) {
                top->BattleScreenUi = battleScreen;
                top->SetupItemData(data, position, true);
            }
        }
    }
    if (!found) {
        // A board with records but without the player clears the stored place to -1. An empty
        // reply says nothing about the player, so the stored value is left as it was.
        if (prefs && !records.empty()) prefs->SetInt(kRankKeys[index], -1);
        // Players missing from a board still get a row, with their own name, ">200" as the rank
        // and last season's points, or "-" when those are below 1. Clans get none, as their
        // container simply stays hidden.
        if (!clan && own && player) {
            LeaderboardEntryData substitute;
            substitute.name = player->DisplayName.value_or("");
            const int32_t lastSeasonVP = player->Stats ? player->Stats->LastSeasonVP : 0;
            substitute.scoreString = lastSeasonVP < 1 ? "-" : std::to_string(lastSeasonVP);
            substitute.rankString = ">200";
            substitute.Id = player->PublicProfileID.value_or("");
            substitute.lbViewType = SDD::LeaderboardView::Player;
            own->SetupItemData(substitute, 0, false);
        }
    }
    if (own) own->BattleScreenUi = battleScreen;
    TryShowLastSeasonContents();
}

// An empty list leaves the statistics block hidden but still counts as a reply, so the boards are
// not held up by it.
void SeasonResetScreen::SetStatLabels(const std::vector<SDD::ServerStatTranslation>& stats) {
    Platform::Engine& eng = engine();
    DestroyChildren(eng, coolStatsScroll);
    if (!stats.empty()) SetActive(statsContent, true);
    const std::string& language = Localization::Of(eng).Language();
    if (coolStatsScroll && statRowTemplate) {
        for (size_t i = 0; i < stats.size(); ++i) {
            Platform::GameObject& copy = eng.Instantiate(statRowTemplate, &coolStatsScroll->object().transform());
            auto* row = copy.Find<LeaderboardEntryUI>();
            if (!row) continue;
            LeaderboardEntryData data;
            data.name = stats[i].NameFor(language);
            data.score = stats[i].StatValue;
            data.scoreString = stats[i].StatValueString.value_or("");
            row->SetupItemData(data, static_cast<int32_t>(i), true);
        }
    }
    statsLoaded = true;
    TryShowLastSeasonContents();
}

// Called at the end of each of the five replies; all calls but the one that completes the set
// return here.
void SeasonResetScreen::TryShowLastSeasonContents() {
    if (!globalLBReceived || !clanLBReceived || !regionalLBReceived || !friendLBReceived || !statsLoaded) return;
    for (const auto* shown : {&selfContent, &playerRankingContainer, &topPlayersContent, &topClansContent})
        SetActive(*shown, true);
    // The containers are activated before the sequence is built, because PlayShowSequence animates
    // only sections that are active at that moment.
    SetActive(loadingIcon, false);
    PlayShowSequence();
}

// ----- the show sequence -----

void SeasonResetScreen::PlayShowSequence() {
    // Kills a running sequence and puts every element back to its starting state before building
    // the new one, so a replay looks like the first run wherever the old one stopped.
    showSequence.Kill();
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    if (oldSeasonTitle) {
        oldSeasonTitle->color = titleColorClear;
        Platform::RectOf(oldSeasonTitle->object()).SetAnchoredPosition({0, -256});
        oldSeasonTitle->transform().SetLocalScale(glm::vec3(0.3f));
    }
    // Both coins start on the same spot, so they look like one until they part. Only their x is
    // animated afterwards, so they keep the centre's y.
    const glm::vec2 centre = headerCenterReference ? headerCenterReference->anchoredPosition() : glm::vec2(0);
    for (const auto& coin : {coinLeft, coinRight})
        if (coin) coin->SetAnchoredPosition(centre);
    for (const auto& image : {coinLeftImage, coinRightImage})
        if (image) image->color = clearWhite;
    if (coinRight) coinRight->transform().SetLocalScale(glm::vec3(0.3f));
    if (headerBackground) headerBackground->transform().SetLocalScale({0, 1, 1});
    // Inactive sections are left out, so they take no place in the stagger and leave no gap in the
    // timing.
    std::vector<Platform::RectTransform*> sections;
    for (const auto& section : sectionRects) {
        Platform::RectTransform* rect = section.get();
        if (!rect || !rect->object().ActiveInHierarchy()) continue;
        sections.push_back(rect);
        rect->transform().SetLocalScale({1, 0.25f, 1});
        if (auto* group = rect->object().Find<Platform::CanvasGroup>()) group->SetAlpha(0);
    }
    // The scroll bar is faded back in together with the first section, so with no sections it must
    // not be hidden, as nothing would bring it back.
    if (!sections.empty() && scrollBarCanvas) scrollBarCanvas->SetAlpha(0);

    showSteps.clear();
    Toolkit::Timeline t{tweens, &showSteps};
    t.Callback([this] {
        if (openExplosion) openExplosion->Play();
        PlaySound(openExplosionSound);
    }, "explosion");
    if (oldSeasonTitle) {
        // The title appears small and low at 0.5 s, grows to double size, then from 1.75 s moves
        // to its resting place while shrinking to normal size.
        t.At(0.5f, Toolkit::TweenColor(tweens, *oldSeasonTitle, titleColor, 0.25f), "old title fades in");
        t.Join(Toolkit::TweenLocalScale(tweens, oldSeasonTitle->transform(), glm::vec3(2), 0.25f).SetEase(Platform::Ease::OutBack),
               "old title grows");
    }
    if (coinRight) {
        t.At(1.25f, Toolkit::TweenLocalScale(tweens, coinRight->transform(), glm::vec3(1), 0.5f).SetEase(Platform::Ease::OutBack),
             "right coin grows");
        if (coinRightImage) t.Join(Toolkit::TweenColor(tweens, *coinRightImage, {1, 1, 1, 1}, 0.5f), "right coin shows");
    }
    // The time is set by hand, here and at 2.25 below, so that the following callback falls at the
    // same moment even when a coin or title is missing and its tweens were not added.
    t.end = 1.75f;
    t.Callback([this] {
        if (coinLeftImage) coinLeftImage->color = {1, 1, 1, 1};
        PlaySound(openBurstSound);
    }, "left coin shows, burst");
    if (coinLeft)
        t.At(1.75f, Toolkit::TweenAnchoredX(tweens, *coinLeft, coinLeftPosition.x, 0.5f).SetEase(Platform::Ease::InOutCubic),
             "left coin slides");
    if (coinRight)
        t.At(1.75f, Toolkit::TweenAnchoredX(tweens, *coinRight, coinRightPosition.x, 0.5f).SetEase(Platform::Ease::InOutCubic),
             "right coin slides");
    if (headerBackground)
        t.At(1.75f, Toolkit::TweenScaleX(tweens, headerBackground->transform(), 1, 0.5f).SetEase(Platform::Ease::InOutCubic),
             "header widens");
    if (oldSeasonTitle) {
        t.At(1.75f, Toolkit::TweenAnchoredPosition(tweens, Platform::RectOf(oldSeasonTitle->object()), {0, 0}, 0.5f)
                        .SetEase(Platform::Ease::InCubic),
             "old title settles");
        t.Join(Toolkit::TweenLocalScale(tweens, oldSeasonTitle->transform(), glm::vec3(1), 0.5f).SetEase(Platform::Ease::InCubic),
               "old title shrinks");
    }
    t.end = 2.25f;
    t.Callback([this] {
        for (const auto& particles : openParticles)
            if (particles) particles->Play();
    }, "particles");
    // Read once before the loop, so the tweens added inside cannot shift the base. From 2.25 s the
    // third section, k = 2, starts at 2.45 s and is done at 2.7 s.
    const float sectionsAt = t.end;
    for (size_t k = 0; k < sections.size(); ++k) {
        Platform::RectTransform& rect = *sections[k];
        const float at = sectionsAt + 0.1f * static_cast<float>(k);
        t.At(at, Toolkit::TweenLocalScale(tweens, rect.transform(), glm::vec3(1), 0.25f), "section " + std::to_string(k) + " grows");
        if (auto* group = rect.object().Find<Platform::CanvasGroup>())
            t.Join(Toolkit::TweenAlpha(tweens, *group, 1, 0.25f), "section " + std::to_string(k) + " fades in");
        if (k == 0 && scrollBarCanvas) t.Join(Toolkit::TweenAlpha(tweens, *scrollBarCanvas, 1, 0.25f), "scroll bar fades in");
    }
    showSequence = t.sequence;
}

// ----- paging and closing -----

void SeasonResetScreen::OnNextPress() {
    // The one button has two roles: on the first page it turns the page and claims a pending
    // award, and on any later page it closes the screen.
    if (currentPage == 0) {
        StopEffects();
        Write(nextButtonText, Localization::Of(engine()).Get("Close"));
        if (Platform::ScrollRect* pages = pageScroll.get()) {
            // The scroll is enabled only while it moves, with the block laid over it; both are
            // undone once the second page is reached, so the player cannot drag the pages.
            pages->SetEnabled(true);
            SetActive(scrollBlock, true);
            const Platform::Ref<SeasonResetScreen> self(*this);
            Toolkit::TweenMember(pageScroll, &Platform::ScrollRect::horizontalNormalizedPosition,
                                 &Platform::ScrollRect::SetHorizontalNormalizedPosition, 1.0f, kPageSeconds)
                .OnComplete([self] {
                    // The tween can finish after the screen has gone, hence the lookup before
                    // anything is touched.
                    SeasonResetScreen* screen = self.get();
                    if (!screen) return;
                    if (screen->pageScroll) screen->pageScroll->SetEnabled(false);
                    SetActive(screen->scrollBlock, false);
                });
        }
        // Moving on claims the award by itself, so it cannot be left behind. If the player already
        // pressed the chest button, the inbox may still list the entry, but the emptied copy makes
        // this call return at once.
        if (FirstPrestigeAward(Player())) OnPrestigeChestOpenPress();
    } else {
        Hide();
    }
    ++currentPage;
}

void SeasonResetScreen::OnBackPress() {
    // While an award is unclaimed the back press does nothing; the player has to claim it through
    // the chest button or Next first.
    if (!prestigeAwardMessage) Hide();
}

void SeasonResetScreen::Hide() {
    StopEffects();
    if (disabler) disabler->Hide();
}

void SeasonResetScreen::StopEffects() {
    StopAndClear(openExplosion);
    for (const auto& particles : openParticles) StopAndClear(particles);
}

void SeasonResetScreen::OpenUrl(const std::string& url) {
    if (!url.empty()) engine().application().OpenUrl(url);
}
void SeasonResetScreen::OnBlogPress() { OpenUrl(blogLink); }
void SeasonResetScreen::OnVideoPress() { OpenUrl(videoLink); }

// ----- the thumbnail -----

Platform::Routine SeasonResetScreen::FillImage(std::string imageURL, std::string imageName) {
    const Platform::Ref<SeasonResetScreen> self(*this);
    // The name is copied into the handler and not moved, because it is also an argument of the
    // same call and the order in which arguments are evaluated is not fixed. With no picture, the
    // video block stays hidden.
    return WebAPIRequest::FetchCachedPicture(
        engine(), std::move(imageURL), imageName, std::string(kImageFolder), [self, imageName](std::optional<Platform::Texture2D> picture) {
            if (!self || !picture) return;
            if (Platform::RawImage* image = self->seasonVideoImage.get()) image->runtimeTexture = Toolkit::PictureTexture(*picture, imageName);
            SetActive(self->videoContainer, true);
        });
}

// ----- the new season's entries -----

void SeasonResetNewCardUI::VisitRefs(Platform::RefVisitor& visit) {
    for (auto* r : {&cardName, &cardDescription, &cardTypeLabel, &cardUnlockTierLabel, &cardCostLabel, &cardRarityLabel, &title})
        visit(*r);
    visit(cardImage);
    visit(titleContainer);
}

// Fills the row from three sources: the name table, the sprites and the battle rules. An id
// outside the name table gives blank name and description; an id without a rule leaves type, cost
// and rarity as the template has them.
void SeasonResetNewCardUI::Initialize(int32_t cardId, int32_t unlockTier, int32_t nowTier) {
    Platform::Engine& eng = engine();
    const Localization& table = Localization::Of(eng);
    cId = cardId;
    const bool named = cardId >= 0 && static_cast<size_t>(cardId) < SDD::Names::CardNames.size();
    const std::string key = named ? std::string(SDD::Names::CardNames[static_cast<size_t>(cardId)]) : std::string();
    Write(cardName, named ? table.Get(key + "_Name") : std::string());
    Write(cardDescription, named ? table.Get(key + "_Description") : std::string());
    if (SpriteManager* sprites = SpriteManager::instance(eng); sprites && cardImage) sprites->SetCardArt(cardId, cardImage.get());
    GameMaster* master = GameMaster::instance(eng);
    const SDD::CardRule* rule = master && master->BattleRuleset ? master->BattleRuleset->GetCardRule(cardId) : nullptr;
    if (rule) {
        Write(cardTypeLabel, table.Get("CardType_" + std::string(Json::EnumName(rule->CardType).value_or(""))));
        Write(cardCostLabel, table.Format("Cost", {rule->ManaCost}));
        Write(cardRarityLabel, table.Get("Rarity_" + std::to_string(static_cast<int32_t>(rule->Rarity))));
    }
    Write(title, table.Format("SeasonNewCardTitle", {UIStringUtils::TierName(table, nowTier)}));
    Write(cardUnlockTierLabel, table.Format("NewCardTierUnlock", {UIStringUtils::TierName(table, unlockTier)}));
    // A tier of -1 means there is none to announce, so the title written above is hidden with its
    // container.
    SetActive(titleContainer, nowTier != -1);
}

void SeasonResetNewCardUI::OnCardPress() {
    GameMaster* master = GameMaster::instance(engine());
    MainMenuUI* menu = master && master->pmc ? master->pmc->mainMenu.get() : nullptr;
    if (!menu || !menu->infoPanel) return;
    // Opens the info panel on the id that Initialize stored, as a card of level 0.
    SDD::Card card;
    card.CardId = cId;
    card.Level = 0;
    menu->infoPanel->InitializeCardUI(card, true);
}

// Tries tiers 0 to 17 in order and returns the first that maps to the kingdom. The result 0 also
// stands for a kingdom no tier maps to, so callers cannot tell that from a real tier 0.
int32_t KingdomUnlockTier(int32_t kingdomId) {
    for (int32_t tier = 0; tier <= 17; ++tier)
        if (static_cast<int32_t>(SDD::KingdomLogic::GetKingdomForTier(tier)) == kingdomId) return tier;
    return 0;
}

void SeasonResetNewKingdomUI::VisitRefs(Platform::RefVisitor& visit) {
    visit(kingdomTitle);
    visit(kingdomDescription);
    visit(kingdomImage);
}

void SeasonResetNewKingdomUI::Initialize(int32_t id) {
    Platform::Engine& eng = engine();
    const Localization& table = Localization::Of(eng);
    const auto name = Json::EnumName(static_cast<SDD::KingdomId>(id));
    const std::string kingdom = table.Get(std::string(name.value_or("")) + "_Name");
    Write(kingdomTitle, table.Format("NewKingdom", {kingdom}));
    Write(kingdomDescription,
          table.Format("SeasonKingdomDescription", {UIStringUtils::TierName(table, KingdomUnlockTier(id)), kingdom}));
    if (SpriteManager* sprites = SpriteManager::instance(eng); sprites && kingdomImage)
        kingdomImage->sprite = sprites->SpriteAt(sprites->kingdomBanners, id, "kingdomBanners");
}

// ----- the tier marker -----

std::string SeasonResetMarkerLabel(const Localization& texts, const std::vector<int32_t>& tierRules, int32_t victoryPointReset) {
    // Finds the highest index whose threshold is not above the points; the loop has no early exit,
    // so the last match wins. With thresholds 0, 100 and 200, 150 points reach index 1 and are
    // labelled tier 2.
    int32_t reached = -1;
    for (size_t i = 0; i < tierRules.size(); ++i)
        if (tierRules[i] <= victoryPointReset) reached = static_cast<int32_t>(i);
    // An empty rule list, or points below each threshold, is shown as tier 1. Indexes 0 to 8 are
    // numbered from 1, and from index 9 on the prestige names count from 0, so index 11 uses
    // "PrestigeTier_2".
    if (reached < 0) return texts.Format("TierNumber", {1});
    if (reached <= 8) return texts.Format("TierNumber", {reached + 1});
    return texts.Get("PrestigeTier_" + std::to_string(reached - 9));
}

void SeasonResetMarkerUI::VisitRefs(Platform::RefVisitor& visit) {
    visit(vpLabel);
    visit(trans);
    visit(canvG);
}

void SeasonResetMarkerUI::Initialize(int32_t value) {
    victoryPointReset = value;
    GameMaster* master = GameMaster::instance(engine());
    // Stands in while no tier rules are loaded. Being static, it outlives the reference bound to
    // it, and being empty, it gives the label for tier 1.
    static const std::vector<int32_t> kNone;
    const std::vector<int32_t>& tiers =
        master && master->MetaRuleset && master->MetaRuleset->TierRules ? *master->MetaRuleset->TierRules : kNone;
    Write(vpLabel, SeasonResetMarkerLabel(Localization::Of(engine()), tiers, value));
}

void SeasonResetMarkerUI::FadeIn() { Fade(true); }
void SeasonResetMarkerUI::FadeOut() { Fade(false); }

void SeasonResetMarkerUI::Fade(bool in) {
    // Stops a fade still under way, so that quick calls to FadeIn and FadeOut do not pull the
    // alpha both ways. isShowing changes at once and so tells where the marker is heading, not
    // whether the fade has finished.
    fadeTween.Kill();
    isShowing = in;
    if (Platform::CanvasGroup* group = canvG.get())
        fadeTween = Toolkit::TweenAlpha(Platform::Tweens::Of(engine()), *group, in ? 1.0f : 0.0f, fadeDuration).SetEase(fadeEase);
}

}  // namespace Quarrystone::Drovn::Game
