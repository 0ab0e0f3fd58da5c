/*
 * Schedules local notifications for the time the application is out of focus and passes the push
 * registration token to the server. Push callbacks only put their results into a locked inbox,
 * which OnFrame drains, so they never touch the manager directly. Initialize comes first: it
 * registers the channel and starts the dependency check, whose success leads to the token
 * subscription and from there to UpdatePushToken. Losing focus or quitting cancels what is
 * scheduled and works out a new set from the player's record; regaining focus only cancels. Posted
 * ids go into the preferences, so a later run can cancel them too.
 */
#include "app/notification_manager.h"

#include <cstdio>
#include <limits>

#include <nlohmann/json.hpp>

#include "app/game_master.h"
#include "platform/engine/instance.h"
#include "rules/client_time.h"
#include "rules/json/read_document.h"
#include "server/social_requests.h"

namespace Quarrystone::Drovn::Game {
namespace {

namespace SDD = SharedDataDefinitions;
using SDD::TimeSpanTicks;

// "yyyy MM dd HH:mm:ss" of a tick count since the epoch.
template <class Clock>
std::string DateText(std::chrono::time_point<Clock, Platform::UtcTicks> time) {
    // Rounding down, not toward zero, keeps the time of day from going negative before the epoch:
    // one second before it gives the previous day and 23:59:59.
    const auto day = std::chrono::floor<std::chrono::days>(time);
    const std::chrono::year_month_day date{day};
    const std::chrono::hh_mm_ss<std::chrono::seconds> clock{std::chrono::floor<std::chrono::seconds>(time - day)};
    char text[32];
    std::snprintf(text, sizeof text, "%04d %02u %02u %02d:%02d:%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    return text;
}

TimeSpanTicks Between(DateTime later, DateTime earlier) { return TimeSpanTicks(later.Ticks() - earlier.Ticks()); }

}  // namespace

NotificationManager* NotificationManager::instance(Platform::Engine& engine) { return InstanceOf<NotificationManager>(engine); }

void NotificationManager::OnCreate() {
    // An instance that is not the live one loads no ids here and later ignores focus changes and
    // quitting.
    live_ = RegisterInstance<NotificationManager>(*this);
    if (!live_) return;
    Platform::Preferences* prefs = GameMaster::Services(engine()).prefs;
    const std::string stored = prefs ? prefs->GetString(IdsKey, "") : std::string();
    if (stored.empty()) return;
    // Read within the records' reader's bounds, as any text from outside the program is.
    std::optional<Json::Document> document;
    // A read error leaves the document empty, so it ends in the same warning as a document that is
    // not an array.
    try {
        document = Json::ReadDocument(stored, "Stored notification ids");
    } catch (const std::exception&) {
    }
    if (!document || !document->Root().is_array()) {
        engine().log().Warning("The stored notification ids could not be read");
        return;
    }
    androidNotificationIDs.clear();
    // Entries that are not whole numbers within int's range are skipped, not cut down to fit.
    // Signed and unsigned values are tested apart so that each is compared in its own type: 42 and
    // -5 are kept, 3000000000 is dropped.
    for (const Json::Value id : document->Root())
        if (id.is_integer() && !id.is_unsigned() && id.integer() >= std::numeric_limits<int>::min() &&
            id.integer() <= std::numeric_limits<int>::max())
            androidNotificationIDs.push_back(static_cast<int>(id.integer()));
        else if (id.is_unsigned() && id.unsigned_integer() <= static_cast<uint64_t>(std::numeric_limits<int>::max()))
            androidNotificationIDs.push_back(static_cast<int>(id.unsigned_integer()));
}

void NotificationManager::OnDestroyed() {
    // Zero stands for no subscription, here and in DependenciesChecked.
    if (Platform::IPushService* push = NotificationServices::Of(engine()).push; push && tokenSubscription_)
        push->tokenReceived().Unsubscribe(tokenSubscription_);
    tokenSubscription_ = 0;
}

void NotificationManager::Initialize() {
    if (hasInitialized) return;
    // Set before the work, so a second call neither registers the channel nor starts the check
    // again. The flag also opens the focus and quit handlers, even when there is no scheduler or
    // push service.
    hasInitialized = true;
    NotificationServices& services = NotificationServices::Of(engine());
    if (services.scheduler)
        services.scheduler->RegisterChannel({.id = std::string(CHANEL_ID),
                                             .name = std::string(CHANEL_NAME),
                                             .description = std::string(CHANEL_NAME),
                                             .importance = Platform::NotificationImportance::High,
                                             .lights = true,
                                             .vibration = true});
    if (!services.push) return;
    // The callback may come after the manager is gone. Holding the inbox weakly, and not capturing
    // this, means such a late result is just dropped.
    std::weak_ptr<Inbox> inbox = inbox_;
    services.push->CheckDependencies([inbox](Platform::ServiceResult result) {
        if (std::shared_ptr<Inbox> box = inbox.lock()) {
            std::lock_guard held(box->lock);
            box->checks.push_back(result);
        }
    });
}

void NotificationManager::OnFrame() { DrainInbox(); }

void NotificationManager::DrainInbox() {
    std::vector<Platform::ServiceResult> checks;
    std::vector<std::string> tokens;
    {
        // The lists are swapped out under the lock and handled after it is released, so a callback
        // that arrives meanwhile, even one raised by a handler below, does not meet a lock held
        // here.
        std::lock_guard held(inbox_->lock);
        checks.swap(inbox_->checks);
        tokens.swap(inbox_->tokens);
    }
    // Checks go first because a successful one makes the token subscription. A token delivered
    // during that call lands in the inbox and is handled on the next frame, as the lists were
    // already taken.
    for (Platform::ServiceResult result : checks) DependenciesChecked(result);
    for (const std::string& token : tokens) OnTokenReceived(token);
}

void NotificationManager::DependenciesChecked(Platform::ServiceResult result) {
    if (result != Platform::ServiceResult::Success) {
        engine().log().Error("Could not resolve all push messaging dependencies: " +
                             std::string(Platform::ServiceResultName(result)));
        return;
    }
    Platform::IPushService* push = NotificationServices::Of(engine()).push;
    // An existing subscription ends the method, so a further successful check does not make every
    // token arrive twice.
    if (!push || tokenSubscription_ || !instance(engine())) return;
    std::weak_ptr<Inbox> inbox = inbox_;
    tokenSubscription_ = push->tokenReceived().Subscribe([inbox](const std::string& token) {
        if (std::shared_ptr<Inbox> box = inbox.lock()) {
            std::lock_guard held(box->lock);
            box->tokens.push_back(token);
        }
    });
}

void NotificationManager::OnTokenReceived(const std::string& token) {
    engine().log().Info("Received a push registration token");
    // The token is kept in the shared state, not just passed on: when UpdatePushToken has to give
    // up, a later call still finds it there.
    GameMaster::Shared(engine()).pushRegistration = token;
    if (instance(engine())) UpdatePushToken();
}

void NotificationManager::UpdatePushToken() {
    Platform::Engine& eng = engine();
    eng.log().Info("Attempting a push token update");
    const std::string& token = GameMaster::Shared(eng).pushRegistration;
    GameMaster* master = GameMaster::instance(eng);
    PlayerModelCoordinator* pmc = master ? master->pmc.get() : nullptr;
    // Nothing is sent without a token and a loaded player, nor during a battle or while rejoining
    // one.
    if (token.empty() || !pmc || !pmc->player || master->IsInABattle() || pmc->isReJoiningBattle) return;
    eng.log().Info("updatecheck1complete");
    const SDD::Player& player = *pmc->player;
    // A match with either stored token means the record already holds it, and the request is
    // spared.
    if (token == player.iOSPushToken || token == player.GcmRegistrationID) return;
    eng.log().Info("sendingtokenrequest");
    std::make_shared<PushTokenUpdateWebRequest>(eng)->Send(master->GetPlatform(), token);
}

void NotificationManager::SchedulePlayerNotifications() {
    GameMaster* master = GameMaster::instance(engine());
    PlayerModelCoordinator* pmc = master ? master->pmc.get() : nullptr;
    // A missing controller or coordinator is passed on as null, so the overload still cancels the
    // old notifications before it gives up.
    SchedulePlayerNotifications(pmc ? pmc->player.get() : nullptr);
}

void NotificationManager::SchedulePlayerNotifications(const SDD::Player* player) {
    // Cancelling comes before the null checks: the old set goes even when no new one can be worked
    // out, and a new set never stands beside the old.
    CancelAllNotifications();
    Platform::Logger& log = engine().log();
    log.Info("SchedulePlayerNotifications called");
    GameMaster* master = GameMaster::instance(engine());
    if (!player || !master) {
        log.Info("Player or Gamemaster instance is null");
        return;
    }
    // All spans below are measured from this one instant; ScheduleNotification then adds them to
    // its own reading of the clock.
    const DateTime now = ToDateTime(master->ClientTimeUTC());
    const SDD::MetaRuleset* rules = master->MetaRuleset ? &*master->MetaRuleset : nullptr;

    log.Info("Checking chests");
    bool chestExists = false;
    bool chestUnlocking = false;
    if (player->PlayerProgress && player->PlayerProgress->CurrentChests) {
        for (const std::optional<SDD::ChestSlot>& slot : *player->PlayerProgress->CurrentChests) {
            if (!slot) continue;
            chestExists = true;
            if (!slot->IsUnlocking) continue;
            // Set before the rule is looked up, so an unlocking chest without a rule still holds
            // back the forgotten-unlock reminder.
            chestUnlocking = true;
            const SDD::ChestContentsRarityRule* chest = rules ? rules->GetChestById(slot->Rarity) : nullptr;
            if (!rules || !chest) {
                log.Warning("No chest rule for an unlocking chest: " + std::to_string(slot->Rarity));
                continue;
            }
            // The subterm is itself a text key: a chest named "Gold" looks up "Gold_Name".
            ScheduleLocalNotification(slot->TimeToOpen(*rules, now), "ChestUnlocked",
                                      chest->ChestName.value_or("") + "_Name");
        }
    }

    log.Info("Checking forgot");
    // The reminder needs at least one held chest and none unlocking; empty slots do not count.
    if (chestExists && !chestUnlocking) ScheduleLocalNotification(std::chrono::seconds(30), "ForgotUnlock");

    log.Info("Checking champion chests");
    if (player->ChampionChestCount <= 0)
        ScheduleLocalNotification(Between(player->NextChampionChest, now), "ChampionChestReady");

    log.Info("Checking donation requests");
    // Players without a clan are left out, and so is a request time that has already been reached.
    if (!player->ClanName.value_or("").empty() && player->NextDonationRequestTime.Ticks() > now.Ticks())
        ScheduleLocalNotification(Between(player->NextDonationRequestTime, now), "DonationRequestAvailable");

    log.Info("Checking runes");
    if (rules && player->Season && player->Season->Runes) {
        for (const SDD::RuneStat& rune : *player->Season->Runes) {
            const SDD::MetaRuneRule* rule = rules->GetRuneRule(rune.RuneId);
            if (!rule) continue;
            const TimeSpanTicks remaining = player->GetRuneCooldownRemaining(*rules, *rule, rune.RuneId, now);
            // A rune that is not cooling down has nothing to announce.
            if (remaining <= TimeSpanTicks::zero()) continue;
            std::string text = Localized("RuneReadyNotif");
            const std::string name = Localized("RuneName_" + std::to_string(rune.RuneId));
            if (const size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, name);
            ScheduleNotification(remaining, text);
        }
    }
}

void NotificationManager::ScheduleLocalNotification(TimeSpanTicks span, std::string_view term,
                                                    std::optional<std::string_view> subterm) {
    std::string line = "Scheduling notification: " + std::string(term);
    if (subterm) line += " " + std::string(*subterm);
    engine().log().Info(line + " in : " + SpanText(span));
    std::string text = Localized(term);
    if (subterm) {
        const std::string argument = Localized(*subterm);
        // The search goes on behind the inserted argument, so an argument that itself contains
        // "{0}" cannot keep the loop going. With "{0} and {0}" and "Box", the first hit is at 0,
        // the search resumes at 3, finds the next at 8 and ends with "Box and Box".
        for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + argument.size()))
            text.replace(at, 3, argument);
    }
    ScheduleNotification(span, text);
}

void NotificationManager::ScheduleNotification(TimeSpanTicks span, const std::string& text) {
    Platform::Engine& eng = engine();
    // Nothing is posted while the application has focus, so a scheduling pass made then only
    // cancels.
    if (eng.application().HasFocus()) return;
    GameMaster* master = GameMaster::instance(eng);
    if (!master) return;
    const int64_t seconds = std::chrono::duration_cast<std::chrono::seconds>(span).count();
    eng.log().Info("NotificationTime After Seconds " + std::to_string(seconds % 60));
    const Platform::UtcTime now = master->ClientTimeUTC();
    eng.log().Info("ClientTimeUTC " + DateText(now));
    eng.log().Info("DateTime.Now " + DateText(eng.time().LocalNow()));
    // Whole milliseconds of the span, rounded half away from zero.
    const int64_t ticks = span.count();
    // A tick is 100 nanoseconds, 10,000 to the millisecond. Half a millisecond is added away from
    // zero before the division cuts the rest off: 15,000 ticks become 25,000 less 5,000, that is
    // 20,000, and give 2; 14,999 give 1; -15,000 give -2.
    const int64_t millis = (ticks >= 0 ? ticks + 5'000 : ticks - 5'000) / 10'000;
    ShowAndroidNotification(text, now + std::chrono::milliseconds(millis));
}

void NotificationManager::ShowAndroidNotification(const std::string& text, Platform::UtcTime fireTime) {
    Platform::ILocalNotifications* scheduler = NotificationServices::Of(engine()).scheduler;
    if (!scheduler) return;
    const int id = scheduler->Post({.title = std::string(Title),
                                    .text = text,
                                    .fireTime = fireTime,
                                    .smallIcon = "small_icon",
                                    .largeIcon = "large_icon"},
                                   CHANEL_ID);
    // The whole id list is saved after each post, not once at the end of a pass, so a process that
    // stops midway still leaves the ids posted so far for the next run to cancel.
    androidNotificationIDs.push_back(id);
    if (Platform::Preferences* prefs = GameMaster::Services(engine()).prefs) {
        prefs->SetString(IdsKey, nlohmann::json(androidNotificationIDs).dump());
        prefs->Save();
    }
}

void NotificationManager::CancelAllNotifications() {
    Platform::ILocalNotifications* scheduler = NotificationServices::Of(engine()).scheduler;
    if (scheduler)
        for (int id : androidNotificationIDs) scheduler->Cancel(id);
    // Only the list in memory is emptied; the stored text stays as it is until the next post
    // overwrites it.
    androidNotificationIDs.clear();
    // Follows the cancelling by id to reach notifications the list does not know, for instance
    // when the stored ids could not be read.
    if (scheduler) scheduler->CancelAll();
    engine().log().Info("CancelAllNotifications");
}

void NotificationManager::OnAppFocus(bool focused) {
    if (!live_) return;
    engine().log().Info(std::string("Application gaining focus: ") + (focused ? "True" : "False"));
    if (!hasInitialized) return;
    if (focused) {
        CancelAllNotifications();
        return;
    }
    GameMaster* master = GameMaster::instance(engine());
    PlayerModelCoordinator* pmc = master ? master->pmc.get() : nullptr;
    // Without a player this returns before anything is cancelled, unlike quitting, where the
    // overload without arguments cancels first.
    if (!pmc || !pmc->player) return;
    engine().log().Info("Application not focused and initialized");
    SchedulePlayerNotifications(pmc->player.get());
}

void NotificationManager::OnAppQuit() {
    if (!live_) return;
    engine().log().Info("Application quitting");
    if (hasInitialized) SchedulePlayerNotifications();
}

// Writes an optional minus, days with a dot, hh:mm:ss and a seven-digit fraction, leaving out days
// and fraction when they are zero. 900,615,000,000 ticks are 90,061 seconds and 5,000,000 ticks
// over, so the text is "1.01:01:01.5000000".
std::string NotificationManager::SpanText(TimeSpanTicks span) {
    const bool negative = span < TimeSpanTicks::zero();
    // The sign is removed in unsigned arithmetic because the most negative count has no positive
    // counterpart in int64_t, and negating it there would overflow.
    const uint64_t ticks = negative ? 0 - static_cast<uint64_t>(span.count()) : static_cast<uint64_t>(span.count());
    constexpr uint64_t perSecond = 10'000'000;
    const uint64_t totalSeconds = ticks / perSecond;
    const uint64_t fraction = ticks % perSecond;
    const uint64_t days = totalSeconds / 86400;
    char text[64];
    // n is the offset at which the next piece starts. The longest result, with eight digits of
    // days, takes 26 characters and fits the buffer.
    int n = std::snprintf(text, sizeof text, "%s", negative ? "-" : "");
    if (days) n += std::snprintf(text + n, sizeof text - n, "%llu.", static_cast<unsigned long long>(days));
    n += std::snprintf(text + n, sizeof text - n, "%02llu:%02llu:%02llu",
                       static_cast<unsigned long long>(totalSeconds / 3600 % 24),
                       static_cast<unsigned long long>(totalSeconds / 60 % 60),
                       static_cast<unsigned long long>(totalSeconds % 60));
    if (fraction) std::snprintf(text + n, sizeof text - n, ".%07llu", static_cast<unsigned long long>(fraction));
    return text;
}

std::string NotificationManager::Localized(std::string_view key) const {
    GameMaster* master = GameMaster::instance(const_cast<NotificationManager*>(this)->engine());
    std::string text = master ? master->LocalizedText(key) : std::string();
    // A key without a text, or a missing controller, gives the key itself, so a notification never
    // goes out blank for want of a translation.
    return text.empty() ? std::string(key) : text;
}

}  // namespace Quarrystone::Drovn::Game
