#pragma once
// The clan chest screen, a child of the clan hub: the clan's shields towards the next chest level,
// the level reached of the number of levels, the total, a countdown to the end of the earning
// window (or to the next period), and the members by the shields each earned. Its chest button
// opens the chest when the player may collect it, and otherwise shows the next level's contents.
//
// The player may collect when the chest is ready at the server clock, the player last opened one
// before the clan's next reset, and joined the clan before the current period began. The drawn
// progress takes readiness from the screen's record and the two times from the player model's clan
// record; the countdown and the chest button take all three from the player model's record.
//
// Rules with no chest levels show no progress; a level of 0 shields shows an empty slider.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/routine.h"
#include "platform/ui/graphic.h"
#include "platform/ui/widgets.h"
#include "presentation/clan_social.h"
#include "rules/clan.h"
#include "rules/player.h"
#include "ui/clan/info/clan_info.h"
#include "ui/toolkit/virtual_list_scroller.h"

namespace Quarrystone::Drovn::Game {

class PlayerModelCoordinator;

// ----- the rules of the screen, as values -----

// Whether the player may open the clan chest now: `ready` from one clan record, the two times
// from another (the same record for the countdown and the button).
bool MayCollectClanChest(const SharedDataDefinitions::ClanRuleset& rules, const SharedDataDefinitions::Clan& readiness,
                         const SharedDataDefinitions::Clan& times, const SharedDataDefinitions::Player& player,
                         DateTime now);

// The progress part's texts for a shield total.
struct ClanChestProgressView {
    std::string progress;   // "{0}/{1}" towards the next level (the last level's size twice at the top); empty without levels
    float slider = 0;
    std::string level;      // "{0}/{1}" levels reached of the number of levels
};
ClanChestProgressView ClanChestProgressOf(const SharedDataDefinitions::ClanRuleset& rules, int32_t total);

// The chest tier the information popup shows: the next level's, at most the last one, at least 0.
int32_t ClanChestInfoTier(const SharedDataDefinitions::ClanRuleset& rules, int32_t total);

// The record's members by their shields, most first; a member without an entry counts -1 (after
// every member with one); equal counts keep the record's order.
std::vector<const SharedDataDefinitions::PlayerProfile*> MembersByShields(const SharedDataDefinitions::ClanInfoPayload& record);

// A member row's shields: the count, "0" for a member for the whole period who earned nothing,
// "·" for one who joined during the period.
std::string ClanChestShieldText(const SharedDataDefinitions::Clan& clan, const SharedDataDefinitions::PlayerProfile& member);

// ----- the rows -----

class ClanChestProgressEntry final : public VirtualEntryData {
public:
    SharedDataDefinitions::ClanRank Rank = SharedDataDefinitions::ClanRank::Member;
    SharedDataDefinitions::PlayerProfile Member;
    std::shared_ptr<const SharedDataDefinitions::ClanInfoPayload> ClanInfo;
    PlayerModelCoordinator* Pmc = nullptr;
    int32_t Index = 0;   // from 1
};

class ClanChestProgressEntryUI final : public VirtualListEntry {
public:
    Platform::Ref<Platform::Text> nameLabel, indexLabel, shieldLabel;
    Platform::Ref<ClanRankInfoUI> rankIcon;
    Platform::Ref<Platform::Image> indexIcon;
    Platform::Color onlineColor{0.3f, 0.85f, 0.35f, 1}, offlineColor{0.45f, 0.45f, 0.5f, 1};
    float memberRankOffset = 84, nonmemberRankOffset = 131;

    std::shared_ptr<ClanChestProgressEntry> entry;

    void SetupItemData(std::shared_ptr<VirtualEntryData> record) override;
    // The member's profile; the clan buttons too for a leader or moderator of the row's clan.
    void OnPress();

protected:
    void VisitRefs(Platform::RefVisitor& visit) override;
};

// ----- the screen -----

class ClanChestScreen final : public ClanChestUI {
public:
    // ----- ClanChestUI -----
    void Show(PlayerModelCoordinator* coordinator, const SharedDataDefinitions::ClanInfoPayload& clanInfoPayload) override;
    void RefreshInfo(const SharedDataDefinitions::ClanInfoPayload& clanInfoPayload) override;
    void RefreshUI() override;
    void Hide() override;

    void RefreshMemberList();
    // The control back to the clan information.
    void OnClanInfoPress() { Hide(); }
    // The chest button: opens the chest, or shows the next level's contents.
    void OnClanBannerPress();

    // ----- set in the template -----
    Platform::Ref<VirtualListScroller> list;
    Platform::Ref<Platform::Slider> currentShieldSlider;
    Platform::Ref<Platform::Image> sliderBackground, buttonBackground;
    Platform::Ref<Platform::Text> currentShieldProgress, totalShieldProgress, currentChestLevel, headerLabel, countdownLabel;
    Platform::Ref<Platform::GameObject> infoIcon, disabler;
    Platform::Color collectColor{0.3f, 0.8f, 0.35f, 1}, inProgressColor{0.3f, 0.3f, 0.4f, 1},
        inProgressButtonColor{0.6f, 0.6f, 0.65f, 1};
    std::string collectSprite, inProgressSprite;

    // ----- state -----
    std::shared_ptr<const SharedDataDefinitions::ClanInfoPayload> clanInfo;
    Platform::Ref<PlayerModelCoordinator> pmc;
    bool chestCurrent = false;
    std::shared_ptr<VirtualListScroller::EntryList> memberData = std::make_shared<VirtualListScroller::EntryList>();

protected:
    void OnEnabled() override;
    void OnDisabled() override { StopAllRoutines(); }
    // Rows built while the list had no layout yet (the screen just opened) are shown once it has.
    void OnFrame() override;
    void VisitRefs(Platform::RefVisitor& visit) override;

private:
    Platform::Routine Countdown();
    // The collect rule on the player model's clan record (none: the player may not).
    bool MayCollectNow();
};

}  // namespace Quarrystone::Drovn::Game
