/*
 * Connects the player requests to the application controller through one host pointer kept per
 * engine, and presents the rewards their replies grant. The small helpers look that host up on
 * each call and do nothing, or return an empty result, while it is missing. A reward runs in two
 * stages: RunRewardPresentation copies what it needs from the reply, sets any locks and hands the
 * menu a callback along with the header amounts. That callback later lifts the locks and queues
 * cards and chests in the chest popup.
 */
#include "server/player_requests.h"

#include <utility>

#include "presentation/interface_toolkit.h"
#include "ui/toolkit/info_popup.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;
using Platform::Engine;

// The host starts out null, and the functions below read it from here each time instead of keeping
// it, so a controller that registers or leaves later is noticed.
PlayerRequestServices& PlayerRequests(Engine& engine) { return engine.Statics<PlayerRequestServices>(); }

namespace PlayerRequestDetail {

IPlayerRequestHost* Host(Engine& engine) { return PlayerRequests(engine).host; }

// The session token goes in front of the caller's arguments, so {0} is the token and a caller's
// first argument is {1}. Without a host the token is empty and the URL is still built.
std::string ApiUrl(Engine& engine, std::string_view pathTemplate, std::initializer_list<std::string_view> args) {
    IPlayerRequestHost* host = Host(engine);
    const std::string token = host ? host->SessionToken() : std::string();
    // The views point into the local token and the caller's strings, so the list must not outlive
    // this call.
    std::vector<std::string_view> all{token};
    all.insert(all.end(), args.begin(), args.end());
    // FormatPath takes an initializer list: at most four arguments follow the token here.
    auto at = [&](size_t i) { return i < all.size() ? all[i] : std::string_view(); };
    // Five values are passed however many the caller gave. A template that names {3} with only two
    // caller arguments therefore gets an empty segment there, while {5} makes FormatPath throw.
    return WebAPIRequest::serverPaths(engine).APIUrl + FormatPath(pathTemplate, {at(0), at(1), at(2), at(3), at(4)});
}

std::string_view BoolText(bool value) noexcept { return value ? "True" : "False"; }

void Install(Engine& engine, std::unique_ptr<SDD::Player> player) {
    if (IPlayerRequestHost* host = Host(engine)) host->RefreshRemotePlayer(std::move(player));
}

void ReportAchievements(Engine& engine, const std::optional<std::vector<SDD::AchievementReportPayload>>& reports) {
    if (IPlayerRequestHost* host = Host(engine)) host->ReportAchievements(reports);
}

// Both a missing host and an empty translation fall back to the key, so the caller has text to
// show as long as the key itself isn't empty.
std::string Localized(Engine& engine, std::string_view key) {
    IServerCallHost* host = WebAPIRequest::Services(engine).host;
    std::string text = host ? host->LocalizedText(key) : std::string();
    return text.empty() ? std::string(key) : text;
}

void ShowInfo(Engine& engine, std::string_view text, std::string_view title) {
    if (InfoPopupUI* popup = InfoPopupUI::instance(engine)) popup->ShowInfo(text, title, false);
}

void TutorialEvent(Engine& engine, SDD::Tutorial tutorial, TutorialAction action) {
    if (TutorialUI* driver = TutorialUI::instance(engine)) driver->TriggerTutorialEvent(tutorial, action);
}

// Null when the host, its main menu or the menu's popup is missing, so callers must check the
// result.
ChestPopupUI* ChestPopup(Engine& engine) {
    IPlayerRequestHost* host = Host(engine);
    MainMenuUI* menu = host ? host->MainMenu() : nullptr;
    return menu ? menu->chestPopupUI.get() : nullptr;
}

std::optional<glm::vec3> WorldPosition(const Platform::Ref<Platform::GameObject>& image) {
    if (Platform::GameObject* object = image.get()) return object->transform().Position();
    return std::nullopt;
}

}  // namespace PlayerRequestDetail

// ---------------------------------------------------------------------------------------------
// The reward presentation

bool GrantsAnything(const SDD::GenericRewardPayload& payload) noexcept {
    return payload.DustAwarded > 0 || payload.GoldAwarded > 0 || payload.GemsAwarded > 0 || payload.RunesAwarded > 0 ||
           payload.ChestPayloads.has_value() || payload.CardPayloads.has_value();
}

namespace {

// What the end of the header animation needs, copied out of the reply.
struct PendingReward {
    ChestPopupUI::Cards cards;
    ChestPopupUI::Chests chests;
    std::unique_ptr<SDD::Player> player;
};

// Keeps the difference between no list and an empty one, since the callback tests presence when it
// decides whether to queue.
std::optional<std::vector<SDD::ChestOpenPayload>> CopyChests(const std::optional<std::vector<SDD::ChestOpenPayload>>& chests) {
    if (!chests) return std::nullopt;
    // A reply's chests are move-only (they hold records): copy each field by field.
    std::vector<SDD::ChestOpenPayload> copy;
    copy.reserve(chests->size());
    for (const SDD::ChestOpenPayload& chest : *chests) {
        SDD::ChestOpenPayload& c = copy.emplace_back();
        // A deep copy of the record, so the copied chest shares no ownership with the reply.
        if (chest.Player) c.Player = std::make_unique<SDD::Player>(*chest.Player);
        c.Succeeded = chest.Succeeded;
        c.ErrorMessage = chest.ErrorMessage;
        c.ChestId = chest.ChestId;
        c.Tier = chest.Tier;
        c.Reward = chest.Reward;
        c.gemsSpent = chest.gemsSpent;
        c.achievementPayloads = std::nullopt;   // the popup shows chests, it reports nothing
    }
    return copy;
}

// Does nothing when the tutorial driver or its click block is missing.
void SetBlocker(Engine& engine, bool active) {
    TutorialUI* driver = TutorialUI::instance(engine);
    if (Platform::GameObject* block = driver ? driver->clickBlock.get() : nullptr) block->SetActive(active);
}

}  // namespace

void RunRewardPresentation(Engine& engine, RewardVariant variant, const SDD::GenericRewardPayload& payload,
                           IOfferSource* offerSource) {
    IPlayerRequestHost* host = PlayerRequestDetail::Host(engine);
    MainMenuUI* menu = host ? host->MainMenu() : nullptr;
    if (!menu) return;
    constexpr int32_t LockId = -100;
    const bool amounts = payload.DustAwarded > 0 || payload.GoldAwarded > 0 || payload.GemsAwarded > 0 || payload.RunesAwarded > 0;
    const bool items = (payload.ChestPayloads && !payload.ChestPayloads->empty()) ||
                       (payload.CardPayloads && !payload.CardPayloads->empty());
    // The lock covers the gap between the counters and the popup, so it needs both parts. 50 gold
    // with one chest locks; 50 gold with an empty chest list does not.
    const bool lockForSecondaryReward = amounts && items;
    if (lockForSecondaryReward) {
        SetBlocker(engine, true);
        menu->SetScrollLock(true, LockId);
    }
    if (variant == RewardVariant::SpecialOffer && offerSource) offerSource->SetRewardAnimating(true);

    auto pending = std::make_shared<PendingReward>();
    pending->cards = payload.CardPayloads;
    pending->chests = CopyChests(payload.ChestPayloads);
    if (payload.Player) pending->player = std::make_unique<SDD::Player>(*payload.Player);
    Platform::Ref<MainMenuUI> menuRef = *menu;
    // An offer source passed with another variant is ignored, both here and for the animating flag
    // above.
    IOfferSource* source = variant == RewardVariant::SpecialOffer ? offerSource : nullptr;

    // Runs after this function has returned, so it holds copies and a menu reference that is
    // checked again through get(). The engine is captured by reference and must outlive the
    // animation.
    auto callback = [&engine, variant, lockForSecondaryReward, pending, menuRef, source] {
        MainMenuUI* live = menuRef.get();
        if (lockForSecondaryReward) {
            bool release = true;
            // A daily deal can be part of a tutorial. While one is active the input blocker stays
            // on, but the scroll lock is still lifted below. Without a host or a current record
            // the blocker is released.
            if (variant == RewardVariant::DailyDeal) {
                IPlayerRequestHost* h = PlayerRequestDetail::Host(engine);
                const SDD::Player* player = h ? h->CurrentPlayer() : nullptr;
                release = !player || player->currentActiveTutorial == SDD::Tutorial::None;
            }
            if (release) SetBlocker(engine, false);
            if (live) live->SetScrollLock(false, LockId);
        }
        const bool alwaysQueue = variant == RewardVariant::DailyDeal || variant == RewardVariant::SpecialOffer;
        // The two shop variants queue even with nothing to show, which also hands the offer source
        // to the popup. The others need a record and a list: a rune rank award with cards but no
        // player record animates its counters and queues nothing.
        const bool queue = alwaysQueue || (pending->player && (pending->cards || pending->chests));
        ChestPopupUI* popup = live ? live->chestPopupUI.get() : nullptr;
        if (queue && popup) popup->QueueRewards(pending->cards, pending->chests, pending->player.get(), source);
    };
    menu->AddHeaderStats(payload.GoldAwarded, payload.GemsAwarded, 0, payload.DustAwarded, payload.RunesAwarded,
                         GoldRewardOrigin, GemRewardOrigin, XpRewardOrigin, DustRewardOrigin, RuneRewardOrigin,
                         std::move(callback));
}

}  // namespace Quarrystone::Drovn::Game
