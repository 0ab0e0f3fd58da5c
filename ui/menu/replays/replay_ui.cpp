/*
 * Runs the replay list: it fetches battle headers, makes an item for each on the own or the
 * featured page, and handles watching and sharing. Show calls Initialize, which sends the request;
 * the reply reaches OnReplaysLoaded, which rebuilds the items and has each fill its texts, panels
 * and share button. The viewed markers are one set shared through the engine, loaded once from the
 * preferences, then pruned and saved when a battle is first watched. To share, an item gives the
 * screen its index, and OnSharePress turns that item's header into a clan message. Game master,
 * coordinator and menu are looked up at each use and may be absent.
 */
#include "ui/menu/replays/replay_ui.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <utility>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/prefs/preferences.h"
#include "platform/text/localization.h"
#include "platform/text/number_format.h"
#include "rules/client_time.h"
#include "rules/clan_message.h"
#include "rules/json/read_document.h"
#include "rules/json/record.h"
#include "server/replay_requests.h"
#include "ui/menu/profile/profile_screen.h"
#include "ui/toolkit/member_tween.h"
#include "ui/toolkit/sprite_manager.h"
#include "ui/toolkit/timeline.h"
#include "ui/toolkit/ui_string_utils.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;
using Platform::Color;

namespace {

constexpr std::string_view kViewedPreference = "viewedBattles";
// A marker older than this is dropped at the next save, after which the battle counts as not
// watched again.
constexpr int64_t kViewedKeepTicks = 7 * DateTime::TicksPerDay;
// Counted in frames, not time: at 60 frames a second the ages are renewed every 5 seconds, at 30
// every 10.
constexpr int64_t kTimeAgoFrames = 300;
constexpr Color kWhite{1, 1, 1, 1};
constexpr float kOpenScale = 0.85f, kOpenSeconds = 0.25f;
// The shade takes twice as long as the body's 0.25 seconds, so the share popup stands at full size
// while the background is still darkening.
constexpr float kShadeAlpha = 0.75f, kShadeSeconds = 0.5f;
// Items come to rest at 0.95, not 1, so an item 360 high is drawn 342 high and the column shows
// wider gaps than its spacing alone.
constexpr float kItemStartScale = 0.8f, kItemEndScale = 0.95f, kItemSeconds = 0.8f;

// This and the two helpers below skip a reference with nothing behind it, so the code that fills a
// view need not test each part of it.
void ReplaySetText(const Platform::Ref<Platform::Text>& text, std::string_view value) {
    if (Platform::Text* t = text.get()) t->SetText(value);
}
void ReplaySetActive(const Platform::Ref<Platform::GameObject>& o, bool active) {
    if (Platform::GameObject* g = o.get()) g->SetActive(active);
}
void ReplayPaint(const Platform::Ref<Platform::Image>& image, Color color) {
    if (Platform::Image* i = image.get()) i->color = color;
}

// The header's two players; a missing one reads as an empty profile.
const SDD::PlayerProfile& PlayerAt(const SDD::BattleHeader& header, size_t i) {
    // Static because a reference to it is returned; a local would be gone by the time the caller
    // reads it.
    static const SDD::PlayerProfile kNobody;
    return header.players && i < header.players->size() ? (*header.players)[i] : kNobody;
}
// An absent list, or one too short for the index, reads as 0, so such a header still gives a score
// like "0 - 0".
int32_t ValueAt(const std::optional<std::vector<int32_t>>& values, size_t i) {
    return values && i < values->size() ? (*values)[i] : 0;
}
// An empty id matches nobody. Without that test, a profile with an empty id would pass for the
// local player while no player is loaded.
bool IsPlayer(const SDD::PlayerProfile& p, std::string_view id) { return !id.empty() && p.PlayerProfileID == id; }

GameMaster* Master(Platform::Engine& engine) { return GameMaster::instance(engine); }
// Null until there is a game master with a coordinator. The local player, clan and menu lookups
// below all go through here, so they answer empty, false or null in that case.
PlayerModelCoordinator* AppCoordinator(Platform::Engine& engine) {
    GameMaster* master = Master(engine);
    return master ? master->pmc.get() : nullptr;
}
// With no player loaded the id is empty, which IsPlayer turns into "did not play", and so each
// battle is sorted as featured.
std::string LocalProfileId(Platform::Engine& engine) {
    PlayerModelCoordinator* pmc = AppCoordinator(engine);
    return pmc && pmc->player ? pmc->player->PublicProfileID.value_or("") : std::string();
}
bool LocalHasClan(Platform::Engine& engine) {
    PlayerModelCoordinator* pmc = AppCoordinator(engine);
    return pmc && pmc->player && !pmc->player->ClanID.value_or("").empty();
}
MainMenuUI* Menu(Platform::Engine& engine) {
    PlayerModelCoordinator* pmc = AppCoordinator(engine);
    return pmc ? pmc->mainMenu.get() : nullptr;
}
// Asks the clan hub, which hangs off the menu's clan screen. If a link of that chain is missing
// the answer is false, so "not shared" can also mean that it can't be known.
bool AlreadyShared(Platform::Engine& engine, std::string_view matchId) {
    MainMenuUI* menu = Menu(engine);
    const ClanHubUI* hub = menu && menu->clanScreen ? menu->clanScreen->clanHub.get() : nullptr;
    return hub && hub->HasSharedReplay(matchId);
}
void Float(Platform::Engine& engine, std::string_view key) {
    if (MainMenuUI* menu = Menu(engine)) menu->ShowFloatingText(Platform::Localization::Of(engine).Get(key), kWhite);
}
// Uses the game master's client time so that markers are written and aged by the same clock; the
// system's UTC time stands in when there is no game master.
DateTime Now(Platform::Engine& engine) {
    GameMaster* master = Master(engine);
    return master ? ToDateTime(master->ClientTimeUTC()) : DateTime::UtcNow();
}
std::string Trimmed(std::string_view text) {
    // These six characters are compared directly, so the bytes of a multi-byte UTF-8 letter can't
    // be mistaken for space, whatever the locale.
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    // Space inside the text stays: "  well  played \n" becomes "well  played". Text made of space
    // alone ends up empty, which OnSharePress relies on to refuse it.
    return std::string(text);
}

}  // namespace

// ----- the viewed markers -----

ViewedBattles ReadViewedBattles(std::string_view json, std::string* problem) {
    // Filled entry by entry and returned as far as it got, so one bad entry doesn't cost the
    // others.
    ViewedBattles viewed;
    // Keeps the first problem and ignores later ones, so the caller must pass in an empty string
    // to hear of any. A null pointer is allowed and drops the report.
    const auto unreadable = [problem](std::string why) {
        if (problem && problem->empty()) *problem = std::move(why);
    };
    std::optional<Json::Document> document;
    try {
        document = Json::ReadDocument(json, "the viewed replays");
    } catch (const std::exception& error) {
        unreadable(error.what());
        return viewed;
    }
    // No document is not a problem: the result is empty and nothing is reported.
    if (!document) return viewed;
    const Json::Value object = document->Root();
    if (!object.is_object()) {
        unreadable("not an object of match ids and times");
        return viewed;
    }
    // If entry "a" holds a readable time and entry "b" holds the number 5, the result has "a"
    // alone and the problem names "b".
    for (const Json::Value time : object) {
        std::optional<DateTime> at = time.is_string() ? DateTime::TryParseIso(time.string()) : std::nullopt;
        if (!at) {
            unreadable("the time of \"" + std::string(time.key()) + "\" is not a date");
            continue;
        }
        // A repeated id keeps its last time, as the object it was written from held it.
        viewed.insert_or_assign(std::string(time.key()), *at);
    }
    return viewed;
}

// Writes the form that ReadViewedBattles reads. An empty set gives "{}", which reads back as empty
// without a problem.
std::string WriteViewedBattles(const ViewedBattles& viewed) {
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [id, time] : viewed) object[id] = time.ToIsoString();
    return object.dump();
}

void PruneViewedBattles(ViewedBattles& viewed, DateTime now) {
    // The comparison below is strict, so a marker exactly seven days old is kept and one a tick
    // older goes.
    const int64_t oldest = now.Ticks() - kViewedKeepTicks;
    std::erase_if(viewed, [oldest](const auto& marker) { return marker.second.Ticks() < oldest; });
}

std::string VictoryPointChangeText(int32_t delta) {
    // The plus sign has to be added by hand, while a minus comes with the number: 12 gives "+12",
    // 0 gives "0" and -5 gives "-5".
    return delta >= 1 ? "+" + std::to_string(delta) : Platform::FormatNumber(delta, "N0");
}

// Looks at the battle from the local player's side. If neither player is the local one, it takes
// the side of player 0, and localPlayed tells the two cases apart.
ReplayItemTexts ReplayTextsFor(const Platform::Localization& table, const SDD::BattleHeader& header,
                               std::string_view localProfileId) {
    ReplayItemTexts t;
    const SDD::PlayerProfile& first = PlayerAt(header, 0);
    const SDD::PlayerProfile& second = PlayerAt(header, 1);
    const bool localIsSecond = IsPlayer(second, localProfileId);
    t.m = localIsSecond ? 1 : 0;
    t.localPlayed = localIsSecond || IsPlayer(first, localProfileId);
    // For a battle the local player wasn't in, this says whether player 0 won. It is false for a
    // draw too, so a caller must test for a draw before reading it as a defeat.
    t.localWon = header.winningPlayer == (localIsSecond ? SDD::WinningPlayer::Player1 : SDD::WinningPlayer::Player0);
    // The indices are just 0 and 1, so 1 - m is the opponent. With points 2 and 3 and the local
    // player second, m is 1 and the score reads "3 - 2".
    const auto m = static_cast<size_t>(t.m), other = 1 - m;
    t.score = std::to_string(ValueAt(header.playerDestructionPoints, m)) + " - " +
              std::to_string(ValueAt(header.playerDestructionPoints, other));
    t.vp = VictoryPointChangeText(ValueAt(header.playerVictoryPointDelta, m));
    // The battle is shown under the higher of the two players' tiers, whichever side that is.
    t.tier = UIStringUtils::TierName(table, std::max(first.Tier, second.Tier));
    return t;
}

// ----- a player's panel -----

void ReplayProfileUIItem::Initialize(PlayerModelCoordinator* coordinator, const SDD::PlayerProfile& profile,
                                     int32_t boostedCard) {
    pmc = coordinator;
    const Platform::Localization& table = Platform::Localization::Of(engine());
    const auto localize = [&table](std::string_view key) { return table.Get(key); };
    ReplaySetText(nameText, profile.GetDisplayName(localize).value_or(""));
    ReplaySetText(vpText, Platform::FormatNumber(profile.VictoryPoints, "N0"));
    // Walks the views, not the cards. With four views and three cards the fourth view is hidden,
    // and cards beyond the last view are left out. SetActive is called in both cases, so a panel
    // filled a second time brings back views it had hidden.
    const auto fill = [&](const std::vector<Platform::Ref<ProfileCardUI>>& views,
                          const std::optional<std::vector<SDD::PublicCard>>& cards) {
        for (size_t i = 0; i < views.size(); ++i) {
            ProfileCardUI* view = views[i].get();
            if (!view) continue;
            const bool has = cards && i < cards->size();
            view->object().SetActive(has);
            if (has) view->Initialize(coordinator, (*cards)[i].CardId, (*cards)[i].Level, profile.DisplayLevel(), boostedCard);
        }
    };
    // A profile without an active deck passes an empty list, which hides all the views. The value
    // passed is a temporary, which lives until fill returns, so fill must not keep a reference to
    // it.
    fill(warriorCards, profile.ActiveDeck ? profile.ActiveDeck->TroopCards : std::nullopt);
    fill(spellCards, profile.ActiveDeck ? profile.ActiveDeck->SpellCards : std::nullopt);
    SpriteManager* sprites = SpriteManager::instance(engine());
    if (sprites)
        sprites->SetClanArt(profile.ClanBorder, profile.ClanBackground, profile.ClanIcon, clanBorder.get(), clanBackground.get(),
                            clanIcon.get());
    // Having a clan is decided by the id, not the name: an empty id gives the "No Clan" text even
    // if a name is present.
    ReplaySetText(clanName, profile.ClanID.value_or("").empty() ? table.Get("No Clan") : profile.ClanName.value_or(""));
    if (Platform::Image* flag = countryFlag.get()) {
        // A country with no flag sprite, or no sprite manager, leaves this empty; the flag is then
        // hidden rather than drawn as a blank box.
        const SpriteManager::Sprite found = sprites ? sprites->GetFlag(profile.CountryCode.value_or("")) : SpriteManager::Sprite();
        if (!found.empty()) flag->sprite = found;
        flag->object().SetActive(!found.empty());
    }
}

// ----- an item -----

void ReplayDisplayItem::Initialize(const SDD::BattleHeader& battle, PlayerModelCoordinator*, bool isFeatured) {
    Platform::Engine& eng = engine();
    // Copied, since the age, the share button, watching and sharing all read the header long after
    // the reply's list is gone.
    header = battle;
    featured = isFeatured;
    PlayerModelCoordinator* coordinator = AppCoordinator(eng);
    const Platform::Localization& table = Platform::Localization::Of(eng);
    const ReplayItemTexts t = ReplayTextsFor(table, header, LocalProfileId(eng));
    // Kept for OnPressWatch, which passes it to PlayReplay, so the replay is started with the same
    // side the item shows first.
    playerHeaderIndex = t.m;

    Platform::Text* result = resultText.get();
    // A featured battle has no win or loss for the viewer, so its result text is emptied and its
    // victory point area hidden. Both branches set the same views, which leaves nothing behind
    // from an earlier Initialize.
    if (featured) {
        ReplayPaint(bgImage, bgColorFeatured);
        ReplayPaint(watchBtnImage, bgColorFeatured);
        ReplayPaint(kingdomBorder, kBorderColorFeatured);
        if (result) {
            result->color = wonColor;
            result->SetText("");
        }
        ReplaySetActive(vpArea, false);
    } else {
        ReplayPaint(bgImage, bgColorMine);
        ReplayPaint(watchBtnImage, bgColorMine);
        ReplayPaint(kingdomBorder, kBorderColorMine);
        if (result) {
            // Tested first because localWon is false for a draw, which would otherwise read as
            // "Defeat" in the losing colour.
            const bool draw = header.winningPlayer == SDD::WinningPlayer::Draw;
            result->color = draw ? drawColor : t.localWon ? wonColor : lostColor;
            result->SetText(table.Get(draw ? "Draw" : t.localWon ? "Victory" : "Defeat"));
        }
        ReplaySetActive(vpArea, true);
    }
    const bool watched = ReplayScreen::viewed(eng).battles.contains(MatchId());
    ReplaySetActive(resultArea, watched || t.localPlayed);

    // The local player goes to the left panel even when the header lists them second, to agree
    // with the order of the score.
    const SDD::PlayerProfile& local = PlayerAt(header, static_cast<size_t>(t.m));
    const SDD::PlayerProfile& other = PlayerAt(header, static_cast<size_t>(1 - t.m));
    // The pair goes in as the header has it, not local player first, so the choice of battlefield
    // doesn't depend on who is looking.
    const SDD::KingdomId kingdom = SDD::KingdomLogic::GetKingdomForProfilePair(PlayerAt(header, 0), PlayerAt(header, 1));
    // A kingdom value without a name falls back to "None", so the label is looked up as
    // "None_Name".
    const std::string kingdomKey(Json::EnumName(kingdom).value_or("None"));
    ReplaySetText(kingdomLabel, table.Get(kingdomKey + "_Name"));
    const SpriteManager* sprites = SpriteManager::instance(eng);
    if (Platform::Image* banner = kingdomImage.get()) {
        const auto k = static_cast<int32_t>(kingdom);
        // The kingdom's number serves as an index into the banners. It is checked at both ends,
        // and one outside the list clears the banner instead of leaving an old one.
        const bool known = sprites && k >= 0 && static_cast<size_t>(k) < sprites->kingdomBanners.size();
        banner->sprite = known ? sprites->kingdomBanners[static_cast<size_t>(k)] : SpriteManager::Sprite();
    }
    ReplaySetText(tierLabel, t.tier);
    ReplaySetText(scoreText, t.score);
    RefreshTimeAgo();
    ReplaySetText(vpText, t.vp);
    if (ReplayProfileUIItem* panel = replayProfiles.size() > 0 ? replayProfiles[0].get() : nullptr)
        panel->Initialize(coordinator, local, header.boostedCard);
    if (ReplayProfileUIItem* panel = replayProfiles.size() > 1 ? replayProfiles[1].get() : nullptr)
        panel->Initialize(coordinator, other, header.boostedCard);
    RefreshShareButton();
}

void ReplayDisplayItem::RefreshTimeAgo() {
    GameMaster* master = Master(engine());
    // The clock goes in as a pointer, null when there is no game master.
    ReplaySetText(matchTimeText, UIStringUtils::TimeAgo(Platform::Localization::Of(engine()),
                                                        master ? &master->clientClock() : nullptr, ToUtcTime(header.matchTime)));
}

void ReplayDisplayItem::OnFrame() {
    // The engine's frame count is shared, so all the items renew their text in the same frame
    // rather than each on its own beat.
    if (engine().time().FrameCount() % kTimeAgoFrames == 0) RefreshTimeAgo();
}

void ReplayDisplayItem::RefreshShareButton() {
    Platform::GameObject* button = shareButton.get();
    if (!button) return;
    Platform::Engine& eng = engine();
    const std::string local = LocalProfileId(eng);
    // Showing the button and enabling it are separate questions: it is shown for a battle the
    // local player fought or has watched, and enabled if they are in a clan and haven't shared it
    // yet.
    const bool played = IsPlayer(PlayerAt(header, 0), local) || IsPlayer(PlayerAt(header, 1), local);
    button->SetActive(played || ReplayScreen::viewed(eng).battles.contains(MatchId()));
    shareEnabled = LocalHasClan(eng) && !AlreadyShared(eng, MatchId());
    if (Platform::Image* image = shareButtonImage.get()) {
        const SpriteManager* sprites = SpriteManager::instance(eng);
        // A disabled button is merely drawn grey and still takes presses, which lets OnSharePress
        // tell the player why sharing is refused. An empty material name takes the grey off again;
        // without a sprite manager there is no grey to apply.
        image->material = shareEnabled || !sprites ? std::string() : sprites->grayscaleMat;
    }
}

void ReplayDisplayItem::OnPressWatch() {
    Platform::Engine& eng = engine();
    // The marker is saved and the starting page set before PlayReplay, so both are in place by the
    // time the replay begins.
    ReplayScreen::MarkViewed(eng, MatchId());
    MainMenuUI::shared(eng).startingPage = ReplayScreen::kWatchStartingPage;
    if (GameMaster* master = Master(eng)) master->PlayReplay(MatchId(), playerHeaderIndex);
}

void ReplayDisplayItem::OnSharePress() {
    Platform::Engine& eng = engine();
    if (!AppCoordinator(eng)) return;
    // Float returns nothing, so this form shows the message and leaves in one statement. The clan
    // is tested first: a player without one gets that reason even if the battle also counts as
    // shared.
    if (!LocalHasClan(eng)) return Float(eng, "ReplayNotInClanError");
    if (AlreadyShared(eng, MatchId())) return Float(eng, "ReplayAlreadySharedError");
    MainMenuUI* menu = Menu(eng);
    // The menu holds the popup under a more general type, so the cast finds out whether it is this
    // list. If it isn't, the press does nothing.
    auto* list = menu && menu->battleScreen ? dynamic_cast<ReplayScreen*>(menu->battleScreen->replayPopup.get()) : nullptr;
    if (list) list->ShowSharePopup(list->IndexOf(*this));
}

void ReplayDisplayItem::itemAnimateIn() {
    // Selecting a tab can restart the animation while it runs. Without the kills, the old and new
    // tweens would both write the same alpha and scale.
    fadeTween.Kill();
    scaleTween.Kill();
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    if (Platform::CanvasGroup* fade = replayItemFade.get()) {
        fade->SetAlpha(0);
        fadeTween = Toolkit::TweenAlpha(tweens, *fade, 1, kItemSeconds).SetEase(Platform::Ease::OutQuad);
    }
    if (Platform::RectTransform* rect = replayItemRect.get()) {
        rect->transform().SetLocalScale(glm::vec3(kItemStartScale));
        scaleTween = Toolkit::TweenLocalScale(tweens, rect->transform(), glm::vec3(kItemEndScale), kItemSeconds)
                         .SetEase(Platform::Ease::OutQuad);
    }
}

// ----- the list -----

void ReplayScreen::MarkViewed(Platform::Engine& engine, const std::string& matchId) {
    ViewedBattles& battles = viewed(engine).battles;
    // The first watching sets the time. Watching again neither renews the seven days nor writes
    // the preferences.
    if (battles.contains(matchId)) return;
    battles.emplace(matchId, Now(engine));
    SaveViewedBattles(engine);
}

void ReplayScreen::SaveViewedBattles(Platform::Engine& engine) {
    ViewedBattles& battles = viewed(engine).battles;
    // Pruning works on the shared set itself, so old markers leave memory along with the stored
    // copy, even if there are no preferences to write to.
    PruneViewedBattles(battles, Now(engine));
    GameMaster* master = Master(engine);
    if (Platform::Preferences* prefs = master ? GameMaster::Services(engine).prefs : nullptr)
        prefs->SetString(kViewedPreference, WriteViewedBattles(battles));
}

void ReplayScreen::OnCreate() {
    // The featured tab, as every list starts: one page, its marker and its colours from the
    // first opening on, offline too (where no list is ever made).
    SelectTab(true, false);
    // The markers outlive a single screen. A second screen stops at the loaded flag and so doesn't
    // put the stored set over what is in memory, but its tab has been set up by then.
    Viewed& markers = viewed(engine());
    if (markers.loaded) return;
    // Set before the reading, so unreadable markers are tried and warned about once, not by each
    // screen that is created.
    markers.loaded = true;
    const Platform::Preferences* prefs = GameMaster::Services(engine()).prefs;
    const std::string stored = prefs ? prefs->GetString(kViewedPreference) : std::string();
    std::string problem;
    // The set in memory is replaced if something could be read; an empty result leaves it as it
    // is.
    if (ViewedBattles read = ReadViewedBattles(stored, &problem); !read.empty()) markers.battles = std::move(read);
    if (!problem.empty())
        engine().log().Warning("The stored viewed replays (\"" + std::string(kViewedPreference) + "\") are not all readable: " +
                               problem + "; the markers that could be read are kept");
}

// Offline, Initialize returns at once, and the popup still opens, on the tab that OnCreate
// selected. The scroll lock is taken under kScrollLockId, the id Hide releases it by, so the two
// must keep using the same one.
void ReplayScreen::Show() {
    Initialize(AppCoordinator(engine()));
    if (MainMenuUI* menu = Menu(engine())) menu->SetScrollLock(true, kScrollLockId);
    if (disabler) disabler->Show();
    PlayOpenTween();
}

void ReplayScreen::Hide() {
    if (MainMenuUI* menu = Menu(engine())) menu->SetScrollLock(false, kScrollLockId);
    if (disabler) disabler->Hide();
}

void ReplayScreen::ResetUI() {
    // Hides a list that is on display and otherwise leaves the menu's scroll lock alone.
    if (disabler && disabler->IsDisplayed()) Hide();
}

void ReplayScreen::Initialize(PlayerModelCoordinator* coordinator) {
    GameMaster* master = Master(engine());
    if (master && master->offlineMode) return;
    pmc = coordinator;
    initialized_ = true;
    ReplaySetActive(noplayerreplays, false);
    ReplaySetActive(nofeaturedreplays, false);
    // The three signs go off before the request, because SendHeaderRequest switches the loading
    // sign on again. With no player there is no request, and the sign stays off.
    ReplaySetActive(loadingIcon, false);
    // The items are cleared after sending, so this counts on the reply coming later than this
    // call; items made by an immediate reply would be destroyed again below.
    if (pmc && pmc->player) SendHeaderRequest();
    ClearItems();
    SelectFeatured(false);
}

void ReplayScreen::LoadReplayHeaders() {
    GameMaster* master = Master(engine());
    // The coordinator is the one Initialize stored, so this does nothing until the list has been
    // opened online. Unlike Initialize it leaves the old items up until the reply replaces them.
    if ((master && master->offlineMode) || !pmc || !pmc->player) return;
    SendHeaderRequest();
}

// Reads pmc->player without a test, so callers must have checked both pointers, as the two above
// do. If two requests overlap, each reply rebuilds the list and the later one stays.
void ReplayScreen::SendHeaderRequest() {
    ReplaySetActive(loadingIcon, true);
    // The reply may come after the screen is gone. The reference then gives null and the reply is
    // dropped, which a captured "this" could not tell.
    Platform::Ref<ReplayScreen> self(*this);
    std::make_shared<FetchReplayHeaders>(engine())->Send(
        pmc->player->PublicProfileID.value_or(""), [self](std::optional<std::vector<SDD::BattleHeader>> headers) {
            // A reply without a list lists nothing.
            if (ReplayScreen* list = self.get()) list->OnReplaysLoaded(headers.value_or(std::vector<SDD::BattleHeader>{}));
        });
}

void ReplayScreen::ClearItems() {
    for (const auto& item : replayDisplayItems)
        if (ReplayDisplayItem* i = item.get()) engine().Destroy(i->object());
    replayDisplayItems.clear();
}

void ReplayScreen::OnReplaysLoaded(const std::vector<SDD::BattleHeader>& headers) {
    ClearItems();
    // Both notices go on first, and each header then switches off the one for its page. A reply
    // with featured battles alone therefore leaves "No battles yet" showing.
    ReplaySetActive(noplayerreplays, true);
    ReplaySetActive(nofeaturedreplays, true);
    ReplaySetActive(loadingIcon, false);
    const std::string local = LocalProfileId(engine());
    replayDisplayItems.reserve(headers.size());
    for (const SDD::BattleHeader& header : headers) {
        // Nothing in the header is asked whether it is featured: a battle in which neither player
        // is the local one counts as such.
        const bool isFeatured = !IsPlayer(PlayerAt(header, 0), local) && !IsPlayer(PlayerAt(header, 1), local);
        ReplaySetActive(isFeatured ? nofeaturedreplays : noplayerreplays, false);
        Platform::RectTransform* container = (isFeatured ? featuredContainer : replaysContainer).get();
        if (!container || !itemTemplate) continue;
        Platform::GameObject& made = engine().Instantiate(itemTemplate, &container->transform());
        ReplayDisplayItem* item = made.Find<ReplayDisplayItem>();
        if (!item) continue;
        // Named by its place in the list, so that each item has a path of its own.
        made.SetName("Replay" + std::to_string(replayDisplayItems.size()));
        made.transform().SetLocalScale(glm::vec3(1));
        // Called once the item is under its container and before it joins the list, so the tab
        // selection below finds each item in the list filled.
        item->Initialize(header, pmc, isFeatured);
        replayDisplayItems.emplace_back(*item);
    }
    // Runs after the loop so that the new items animate in with the rest. Each load ends on the
    // featured tab, whichever one was open before.
    SelectFeatured(false);
}

int32_t ReplayScreen::IndexOf(const ReplayDisplayItem& item) const {
    // Compares addresses, not match ids, so it finds this very item. The index holds until the
    // list is rebuilt; an item that isn't in it gives -1.
    for (size_t i = 0; i < replayDisplayItems.size(); ++i)
        if (replayDisplayItems[i].get() == &item) return static_cast<int32_t>(i);
    return -1;
}

void ReplayScreen::SelectFeatured(bool animateTab) { SelectTab(true, animateTab); }
void ReplayScreen::SelectReplays(bool animateTab) { SelectTab(false, animateTab); }

void ReplayScreen::SelectTab(bool featured, bool animateTab) {
    for (const auto& image : lightRecolorTargets) ReplayPaint(image, featured ? featureReplayLightColor : selfReplayLightColor);
    for (const auto& image : darkRecolorTargets) ReplayPaint(image, featured ? featureReplayDarkColor : selfReplayDarkColor);
    ReplaySetActive(leftTopEdge, !featured);
    ReplaySetActive(rightTopEdge, featured);
    // Items on both pages are animated, those on the page about to be hidden as well.
    for (const auto& item : replayDisplayItems)
        if (ReplayDisplayItem* i = item.get()) i->itemAnimateIn();
    // The open tab's button is switched off, so pressing it again can't restart the animations;
    // the other one is the way back.
    if (Platform::Button* b = replaysButton.get()) b->interactable = featured;
    if (Platform::Button* b = featuredButton.get()) b->interactable = !featured;
    ReplaySetActive(replayDisplay, !featured);
    ReplaySetActive(featuredDisplay, featured);
    // The other tab's button goes behind.
    if (Platform::Button* other = (featured ? replaysButton : featuredButton).get())
        if (Platform::Transform* parent = other->transform().parent()) parent->SetAsFirstSibling();
    // Comes before the early return, so the lists scroll to their start and the share buttons are
    // renewed without tab animation too.
    RefreshUI();
    if (!animateTab) return;
    // Needed before the punch: a scale left over from an interrupted one would become the base of
    // the next, and quick switching would leave a tab misshapen.
    ResetTabTweens();
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    if (Platform::RectTransform* rect = (featured ? featuredRect : replayRect).get())
        tabPunchTween = Toolkit::PunchLocalScale(tweens, rect->transform(), {tabScaleX, tabScaleY, 0}, tabScaleDuration, 5, 1);
    if (Platform::Image* glow = (featured ? featuredGlow : replayGlow).get()) {
        const Color colour = featured ? featuredGlowColor : replayGlowColor;
        // Starts from the tab's glow colour at full alpha and fades to that colour's own alpha,
        // which gives a flash that settles.
        glow->color = {colour.r, colour.g, colour.b, 1};
        tabGlowTween = Toolkit::TweenColor(tweens, *glow, colour, tabGlowDuration).SetEase(Platform::Ease::OutCubic);
    }
}

void ReplayScreen::ResetTabTweens() {
    tabPunchTween.Kill();
    tabGlowTween.Kill();
    // A killed tween leaves its value where it was, so scale and glow are put back by hand, for
    // both tabs, as either may have been the one moving.
    for (Platform::RectTransform* rect : {featuredRect.get(), replayRect.get()})
        if (rect) rect->transform().SetLocalScale(glm::vec3(1));
    ReplayPaint(featuredGlow, featuredGlowColor);
    ReplayPaint(replayGlow, replayGlowColor);
}

void ReplayScreen::RefreshUI() {
    // The contents hang from the top of their viewports, so (0, 0) scrolls both pages back to the
    // first item.
    for (Platform::RectTransform* container : {replaysContainer.get(), featuredContainer.get()})
        if (container) container->SetAnchoredPosition({0, 0});
    RefreshShareButtons();
}

void ReplayScreen::RefreshShareButtons() {
    // OnCreate's tab selection comes through here before Initialize has run, and offline the flag
    // stays false.
    if (!initialized_) return;
    for (const auto& item : replayDisplayItems)
        if (ReplayDisplayItem* i = item.get()) i->RefreshShareButton();
}

void ReplayScreen::PlayOpenTween() {
    // The list and the share popup use this one sequence, so starting either opening stops the
    // other.
    openSequence.Kill();
    Platform::RectTransform* body = popupBody.get();
    if (!body) return;
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    // Set at once, so the first frame already shows the body small. OutBack then carries it
    // slightly past 1 before it settles.
    body->transform().SetLocalScale(glm::vec3(kOpenScale));
    Toolkit::Timeline t{tweens};
    openSequence = t.sequence;
    t.Append(Toolkit::TweenLocalScale(tweens, body->transform(), glm::vec3(1), kOpenSeconds).SetEase(Platform::Ease::OutBack), "body scales");
}

void ReplayScreen::ShowSharePopup(int32_t replayIndex) {
    // Remembered for OnSharePress, since the popup itself doesn't know which battle it was opened
    // for.
    selectedReplayIndex = replayIndex;
    ReplaySetActive(shareReplayPopup, true);
    if (Platform::InputField* field = replayShareMessage.get()) field->SetText("");
    openSequence.Kill();
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    Toolkit::Timeline t{tweens};
    openSequence = t.sequence;
    if (Platform::Image* shade = shareReplayShade.get()) {
        // The shade is cleared before its fade, as the template gives it the full alpha and the
        // popup is already active.
        shade->color.a = 0;
        t.Append(Toolkit::TweenAlpha(tweens, *shade, kShadeAlpha, kShadeSeconds).SetEase(Platform::Ease::OutQuint), "shade fades");
    }
    if (Platform::RectTransform* body = shareReplayBody.get()) {
        body->transform().SetLocalScale(glm::vec3(kOpenScale));
        // Join starts this together with the fade instead of after it: the body is in place at
        // 0.25 seconds, the shade at 0.5.
        t.Join(Toolkit::TweenLocalScale(tweens, body->transform(), glm::vec3(1), kOpenSeconds).SetEase(Platform::Ease::OutBack), "body scales");
    }
}

// The index and the typed text remain; ShowSharePopup resets both when it next opens.
void ReplayScreen::HideSharePopup() { ReplaySetActive(shareReplayPopup, false); }

void ReplayScreen::ValueChanged(const std::string& text) { ReplaySetText(replayEmojiText, text); }

void ReplayScreen::OnSharePress() {
    Platform::Engine& eng = engine();
    PlayerModelCoordinator* coordinator = AppCoordinator(eng);
    // IndexOf gives -1 for an unknown item and the list may have shrunk since the popup opened, so
    // both ends are checked. The sign comes first, because -1 cast to size_t would be a huge
    // number.
    if (!coordinator || selectedReplayIndex < 0 || static_cast<size_t>(selectedReplayIndex) >= replayDisplayItems.size()) return;
    const ReplayDisplayItem* item = replayDisplayItems[static_cast<size_t>(selectedReplayIndex)].get();
    if (!item) return;
    const std::string matchId = item->header.matchGUID.value_or("");
    // The item checked clan and sharing before it opened the popup, but both can change while the
    // player types, so they are checked again before sending.
    if (!LocalHasClan(eng)) return Float(eng, "ReplayNotInClanError");
    if (AlreadyShared(eng, matchId)) return Float(eng, "ReplayAlreadySharedError");
    const std::string message = Trimmed(replayShareMessage ? replayShareMessage->text() : std::string_view());
    // This return leaves the popup open, so the player can still write a message.
    if (message.empty()) return Float(eng, "EmptyMessageWarning");

    const SDD::PlayerProfile& p1 = PlayerAt(item->header, 0);
    const SDD::PlayerProfile& p2 = PlayerAt(item->header, 1);
    // Carries names and clan art of both players, in the header's order and not local player
    // first, along with the message. Cards and score are not in it; the battle is referred to by
    // its id.
    SDD::ReplayDisplayPayload payload;
    payload.ShareMessage = message;
    payload.P1DisplayName = p1.DisplayName;
    payload.P1ClanName = p1.ClanName;
    payload.P1ClanBackground = p1.ClanBackground;
    payload.P1ClanBorder = p1.ClanBorder;
    payload.P1ClanIcon = p1.ClanIcon;
    payload.P2DisplayName = p2.DisplayName;
    payload.P2ClanName = p2.ClanName;
    payload.P2ClanBackground = p2.ClanBackground;
    payload.P2ClanBorder = p2.ClanBorder;
    payload.P2ClanIcon = p2.ClanIcon;
    const std::string text = Json::WriteJson(payload);
    if (!text.empty()) {
        SDD::ClanMessage share;
        share.messageType = SDD::ClanMessageType::ShareReplay;
        share.ReplayID = matchId;
        // The whole payload travels as JSON in the message's text, so a reader has to parse it
        // according to the message type, while the match id has a field of its own.
        share.MessageText = text;
        coordinator->SendClanMessage(share);
    }
    HideSharePopup();
    if (MainMenuUI* menu = Menu(eng)) menu->ScrollToClanPage();
}

}  // namespace Quarrystone::Drovn::Game
