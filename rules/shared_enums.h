/*
 * Gives the rules a fixed number for each kind of card, award, deal, message and status, and hands
 * the member names to the JSON layer. Every enum is paired with a macro line that repeats its
 * members, so a member that is added, renamed or removed has to change in both. Numbers and names
 * are both part of the wire format, so existing ones must keep their meaning. The underlying type
 * is int32_t throughout, so a variable can hold a number that no member names, and a switch needs
 * an answer for it. Related enums may number the same idea differently, so don't cast from one to
 * another.
 */
#pragma once
// The enumerations shared with the game server. Each travels in JSON as its integer value and
// is read from the integer or the member's name; map keys of these types are written as member
// names. Members named MAX count the members before them and never stand for a real item.

#include <cstdint>

#include "rules/json/record.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {

// Game content and battle

enum class KingdomId : int32_t {
    // None is -1, so a zero-initialized KingdomId is Poland and not None. The real kingdoms run
    // from 0 to 8 without gaps, which is what makes MAX their count.
    None = -1, Poland = 0, Algeria = 1, Ukraine = 2, France = 3, Egypt = 4, Stalingrad = 5,
    Germany = 6, Normandy = 7, Berlin = 8, MAX = 9
};
DROVN_JSON_ENUM(KingdomId, None, Poland, Algeria, Ukraine, France, Egypt, Stalingrad, Germany,
                Normandy, Berlin, MAX)

enum class Rarity : int32_t { Common = 0, Uncommon = 1, Rare = 2, Heroic = 3, Ulmog = 4, MAX = 5 };
DROVN_JSON_ENUM(Rarity, Common, Uncommon, Rare, Heroic, Ulmog, MAX)

// The order in which chest card counts are worked out; SharedConstants converts to Rarity.
enum class RarityPriority : int32_t { Common = 0, Uncommon = 1, Ulmog = 2, Rare = 3, Heroic = 4, MAX = 5 };
// Ulmog sits between Uncommon and Rare here but after Heroic in Rarity. The number 2 is therefore
// Ulmog as a priority and Rare as a rarity, so a loop over priorities has to convert each one
// before using it as a Rarity.
DROVN_JSON_ENUM(RarityPriority, Common, Uncommon, Ulmog, Rare, Heroic, MAX)

enum class CardType : int32_t { Troop = 0, Spell = 1, Universal = 2, Any = 3, Unplayable = 4 };
DROVN_JSON_ENUM(CardType, Troop, Spell, Universal, Any, Unplayable)

enum class CardStyle : int32_t {
    // Ulmog is 3 here, 4 in Rarity and 2 in RarityPriority.
    Hurt = 0, Heal = 1, Buff = 2, Ulmog = 3, BuffBuilding = 4, BuildingAttack = 5,
    BuildingDefend = 6, BuildingSafe = 7, EnhanceSafeCapturePoint = 8, EnhanceWeakCapturePoint = 9,
    Assist = 10, BuffEngaged = 11, BuffBunker = 12
};
DROVN_JSON_ENUM(CardStyle, Hurt, Heal, Buff, Ulmog, BuffBuilding, BuildingAttack, BuildingDefend,
                BuildingSafe, EnhanceSafeCapturePoint, EnhanceWeakCapturePoint, Assist, BuffEngaged,
                BuffBunker)

enum class CardBounds : int32_t {
    // Anywhere (1) and Everywhere (3) are separate values, as are CapturePoint (6) and
    // FarthestCapturePoint (8), so a check for one does not cover the other.
    Untargeted = 0, Anywhere = 1, TowerLimited = 2, Everywhere = 3, GroundLimited = 4,
    AirLimited = 5, CapturePoint = 6, Bunker = 7, FarthestCapturePoint = 8
};
DROVN_JSON_ENUM(CardBounds, Untargeted, Anywhere, TowerLimited, Everywhere, GroundLimited,
                AirLimited, CapturePoint, Bunker, FarthestCapturePoint)

enum class WavePattern : int32_t {
    // The spelling AtCasteEdge is also the JSON name, so changing it would change which text is
    // accepted.
    AtCasteEdge = 0, Single = 1, Footman = 2, Archer = 3, Horseman = 4, Drovn = 5, Ninjutsu = 6,
    Bramble = 7, Landmine = 8, BarbedWire = 9, Infantry = 10, DragonsTeeth = 11
};
DROVN_JSON_ENUM(WavePattern, AtCasteEdge, Single, Footman, Archer, Horseman, Drovn, Ninjutsu,
                Bramble, Landmine, BarbedWire, Infantry, DragonsTeeth)

enum class ActionType : int32_t { PlayCard = 0, PlayEmote = 1, PlayRune = 2, SetBoostedCard = 3, Surrender = 4 };
DROVN_JSON_ENUM(ActionType, PlayCard, PlayEmote, PlayRune, SetBoostedCard, Surrender)

enum class BattleCompletedReason : int32_t { GameComplete = 0, LostConnection = 1, BadState = 2 };
// A zero-initialized reason reads as GameComplete, not as unset.
DROVN_JSON_ENUM(BattleCompletedReason, GameComplete, LostConnection, BadState)

enum class WinningPlayer : int32_t { Draw = 0, Player0 = 1, Player1 = 2 };
// Draw takes 0, which shifts the players by one: Player0 is 1 and Player1 is 2. Subtract 1 to get
// the player's number, but rule out a draw first, as it would give -1.
DROVN_JSON_ENUM(WinningPlayer, Draw, Player0, Player1)

enum class EmoteEmotion : int32_t {
    Grin = 0, Laugh = 1, Tongue = 2, ThumbsUp = 3, Wink = 4, Cool = 5, Sleeping = 6, Meh = 7,
    Shocked = 8, Cry = 9, Angry = 10
};
DROVN_JSON_ENUM(EmoteEmotion, Grin, Laugh, Tongue, ThumbsUp, Wink, Cool, Sleeping, Meh, Shocked, Cry, Angry)

enum class EmoteEvent : int32_t {
    EmoteReceived = 0, MatchBegin = 1, MatchEnd = 2, LostOwnTower = 3, DestroyedEnemyTower = 4
};
DROVN_JSON_ENUM(EmoteEvent, EmoteReceived, MatchBegin, MatchEnd, LostOwnTower, DestroyedEnemyTower)

enum class RuneRank : int32_t { Clan = 0, RankOne = 1, RankTwo = 2, RankThree = 3 };
// Clan takes 0, so each numbered rank equals its number: RankTwo is 2.
DROVN_JSON_ENUM(RuneRank, Clan, RankOne, RankTwo, RankThree)

// Player, rewards and store

enum class Tutorial : int32_t {
    // Both matches are numbered before both metagame parts, so TutorialSecondMatch (2) compares as
    // less than TutorialFirstMetagame (3).
    None = 0, TutorialFirstMatch = 1, TutorialSecondMatch = 2, TutorialFirstMetagame = 3,
    TutorialSecondMetagame = 4
};
DROVN_JSON_ENUM(Tutorial, None, TutorialFirstMatch, TutorialSecondMatch, TutorialFirstMetagame,
                TutorialSecondMetagame)

enum class InboxEntryType : int32_t {
    JoinClanRequest = 0, ClanInvite = 1, ClanMessage = 2, CustomerServiceMessage = 3,
    KickNotification = 4, PrestigeAward = 5, ClanMessageDirect = 6, DailyLoginBonus = 7
};
DROVN_JSON_ENUM(InboxEntryType, JoinClanRequest, ClanInvite, ClanMessage, CustomerServiceMessage,
                KickNotification, PrestigeAward, ClanMessageDirect, DailyLoginBonus)

enum class AwardType : int32_t {
    // Of the names shared with DailyDealType, only Dust has the same number (2). Gold is 0 here
    // and 4 there, Gems 1 and 3, Chest 4 and 5.
    Gold = 0, Gems = 1, Dust = 2, Card = 3, Chest = 4, Experience = 5, VictoryPoints = 6, RunePoints = 7
};
DROVN_JSON_ENUM(AwardType, Gold, Gems, Dust, Card, Chest, Experience, VictoryPoints, RunePoints)

enum class AchievementId : int32_t {
    // Five groups of three steps, in order. The value divided by 3 gives the group and the
    // remainder gives the step: UpgradeB is 7, so group 2 and step 1. A member inserted in the
    // middle would break this pattern and renumber the rest.
    WinA = 0, WinB = 1, WinC = 2, TierA = 3, TierB = 4, TierC = 5, UpgradeA = 6, UpgradeB = 7,
    UpgradeC = 8, ChestsA = 9, ChestsB = 10, ChestsC = 11, LevelA = 12, LevelB = 13, LevelC = 14
};
DROVN_JSON_ENUM(AchievementId, WinA, WinB, WinC, TierA, TierB, TierC, UpgradeA, UpgradeB, UpgradeC,
                ChestsA, ChestsB, ChestsC, LevelA, LevelB, LevelC)

enum class DailyDealType : int32_t {
    // The card kinds are 0, 1, 6, 7 and 8, so no single range check finds them.
    // DailyDeal::GrantsCard lists them by name, and a new card kind has to be added there or it
    // counts as granting no card.
    RandomCard = 0, SpecificCard = 1, Dust = 2, Gems = 3, Gold = 4, Chest = 5, UniversalCard = 6,
    MysteryCard = 7, CardOfTheDay = 8, Runes = 9
};
DROVN_JSON_ENUM(DailyDealType, RandomCard, SpecificCard, Dust, Gems, Gold, Chest, UniversalCard,
                MysteryCard, CardOfTheDay, Runes)

enum class PurchaseType : int32_t { Gold = 0, Gems = 1, SKU = 2, Free = 3, AdFree = 4 };
// Not interchangeable with OfferPurchaseType: Free is 3 here, and 3 there is Coin.
DROVN_JSON_ENUM(PurchaseType, Gold, Gems, SKU, Free, AdFree)

enum class CraftingType : int32_t { Dust = 0, UniversalCard = 1, Salvage = 2 };
DROVN_JSON_ENUM(CraftingType, Dust, UniversalCard, Salvage)

enum class GemId : int32_t { Package1 = 0, Package2 = 1, Package3 = 2, Package4 = 3, Package5 = 4, Package6 = 5 };
// The values start at 0 and the names at 1, so Package1 is 0 and Package6 is 5.
DROVN_JSON_ENUM(GemId, Package1, Package2, Package3, Package4, Package5, Package6)

enum class GoldStoreItemId : int32_t { None = 0, GoldStoreItem1 = 1, GoldStoreItem2 = 2, GoldStoreItem3 = 3 };
// None takes 0, so each item's value equals the number in its name.
DROVN_JSON_ENUM(GoldStoreItemId, None, GoldStoreItem1, GoldStoreItem2, GoldStoreItem3)

enum class TierBundleID : int32_t {
    None = 0, Tier1 = 1, Tier2 = 2, Tier3 = 3, Tier4 = 4, Tier5 = 5, Tier6 = 6, Tier7 = 7, Tier8 = 8, Tier9 = 9
};
// The value of a tier is its own number, with 0 left for None. StoreRule::GetTierBundleRuleV2
// looks bundles up by a text id and not by this enum.
DROVN_JSON_ENUM(TierBundleID, None, Tier1, Tier2, Tier3, Tier4, Tier5, Tier6, Tier7, Tier8, Tier9)

// The three enumerations that the server declares inside CurrentOffer; the CurrentOffer record
// names them as its members (CurrentOffer::OfferPurchaseType and so on).
enum class OfferPurchaseType : int32_t { Free = 0, IAP = 1, Gem = 2, Coin = 3, NONE = 4 };
// NONE comes last with 4, so a zero-initialized value means Free and not a missing purchase type.
// The quoted name keeps the server's nesting, which the C++ declaration at namespace level does
// not show.
DROVN_JSON_ENUM_NAMED(OfferPurchaseType, "CurrentOffer.OfferPurchaseType", Free, IAP, Gem, Coin, NONE)

enum class OfferTimerMode : int32_t { Off = 0, End = 1, Maximum = 2, Minimum = 3 };
DROVN_JSON_ENUM_NAMED(OfferTimerMode, "CurrentOffer.OfferTimerMode", Off, End, Maximum, Minimum)

enum class PromoMode : int32_t { None = 0, Tab = 1, GoStore = 2, PopUp = 3 };
DROVN_JSON_ENUM_NAMED(PromoMode, "CurrentOffer.PromoMode", None, Tab, GoStore, PopUp)

// Server, social and clans

enum class VersionCeckStatus : int32_t {
    // The status decides how VersionCheckPayload::updateURL is read: a store link for an update,
    // an API base for VERSION_AHEAD. A number outside 0 to 6 can still be held, and
    // VersionCheckAction::UnknownStatus exists for that case.
    OKAY = 0, CAN_UPDATE = 1, MUST_UPDATE = 2, VERSION_AHEAD = 3, PASSCODE_FAIL = 4,
    ERROR_CONFIG_STRINGS = 5, ERROR_CLIENT_STRING = 6
};
DROVN_JSON_ENUM(VersionCeckStatus, OKAY, CAN_UPDATE, MUST_UPDATE, VERSION_AHEAD, PASSCODE_FAIL,
                ERROR_CONFIG_STRINGS, ERROR_CLIENT_STRING)

enum class LeaderboardFilter : int32_t { Global = 0, Regional = 1, Country = 2 };
DROVN_JSON_ENUM(LeaderboardFilter, Global, Regional, Country)

enum class LeaderboardView : int32_t { Player = 0, Clans = 1, Friends = 2, LastSeason = 3 };
DROVN_JSON_ENUM(LeaderboardView, Player, Clans, Friends, LastSeason)

enum class SocialSource : int32_t { Facebook = 0, GameCenter = 1, GooglePlay = 2 };
// Facebook is 0 and also the default of the source fields in InfoFriendForRequest and
// DrovnSocialInfo, so a source that was never set looks the same as a real Facebook one.
DROVN_JSON_ENUM(SocialSource, Facebook, GameCenter, GooglePlay)

enum class ClanMessageType : int32_t {
    Chat = 0, ShareReplay = 1, DonationRequest = 2, SystemNotification = 3, ConnectionAccepted = 4,
    PlayerUpdated = 5, ClanUpdated = 6, DisplayClientMessage = 7, RequestAuthentication = 8,
    LeaveClan = 9, KickPlayer = 10, PromotePlayer = 11, DemotePlayer = 12, JoinFriendlyBattle = 13,
    HeartBeat = 14, InvitePlayer = 15, DonateCardToRequest = 16, ChangeClanOptions = 17,
    SendClanMessage = 18, LoadMoreChatHistory = 19, UpdateClanScore = 20, SpendRunePoints = 21,
    RuneUpgraded = 22, SetAutokickImmunity = 23
};
DROVN_JSON_ENUM(ClanMessageType, Chat, ShareReplay, DonationRequest, SystemNotification,
                ConnectionAccepted, PlayerUpdated, ClanUpdated, DisplayClientMessage,
                RequestAuthentication, LeaveClan, KickPlayer, PromotePlayer, DemotePlayer,
                JoinFriendlyBattle, HeartBeat, InvitePlayer, DonateCardToRequest, ChangeClanOptions,
                SendClanMessage, LoadMoreChatHistory, UpdateClanScore, SpendRunePoints, RuneUpgraded,
                SetAutokickImmunity)

enum class ClanRank : int32_t { Leader = 0, Moderator = 1, Veteran = 2, Member = 3 };
// The numbers run from the highest rank down, so a smaller value means a higher rank: Leader (0)
// is less than Member (3).
DROVN_JSON_ENUM(ClanRank, Leader, Moderator, Veteran, Member)

enum class ClanRecruitmentType : int32_t { Public = 0, Private = 1, Closed = 2, MAX = 3 };
DROVN_JSON_ENUM(ClanRecruitmentType, Public, Private, Closed, MAX)

enum class ClanRecruitmentSearch : int32_t { All = 0, OnlyPublic = 1, OnlyClosed = 2, OnlyPrivate = 3, MAX = 4 };
// Not ClanRecruitmentType plus one, because Private and Closed change places. Public goes from 0
// to 1, Private from 1 to 3, and Closed stays 2; adding 1 to Private would search for closed
// clans.
DROVN_JSON_ENUM(ClanRecruitmentSearch, All, OnlyPublic, OnlyClosed, OnlyPrivate, MAX)

enum class ClanSearchSortOrder : int32_t { NameAZ = 0, NameZA = 1, Members = 2, Score = 3, MAX = 4 };
// Only the name order has two directions; Members and Score have one value each.
DROVN_JSON_ENUM(ClanSearchSortOrder, NameAZ, NameZA, Members, Score, MAX)

enum class ClanLocationType : int32_t { International = 0, Continent = 1, Country = 2, All = 3 };
// All is 3, so a zero-initialized filter means International and not every location.
DROVN_JSON_ENUM(ClanLocationType, International, Continent, Country, All)

enum class JoinClanRequestResult : int32_t {
    Success = 0, ClanFull = 1, ClanClosed = 2, RequestPending = 3, NotMinimumTier = 4
};
// Success is 0, so compare with the member; the number used as a flag would read backwards.
DROVN_JSON_ENUM(JoinClanRequestResult, Success, ClanFull, ClanClosed, RequestPending, NotMinimumTier)

enum class ClanActivityMessageType : int32_t { Join = 0, Leave = 1, Kick = 2, Promote = 3, Demote = 4 };
// Numbered apart from ClanMessageType: Kick is 2 here, while KickPlayer is 10 there and 2 is
// DonationRequest.
DROVN_JSON_ENUM(ClanActivityMessageType, Join, Leave, Kick, Promote, Demote)

}  // namespace Quarrystone::Drovn::SharedDataDefinitions
