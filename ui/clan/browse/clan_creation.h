#pragma once
// The clan form: a player without a clan founds a clan with it (name, description, badge,
// location, recruitment, required tier, auto-kick days, at the clan rules' gold price); a leader
// opens the same form to change the clan's settings (everything but the name), sent through the
// clan chat. The clan page holds one of each; each decides its mode by the player's clan.

#include <cstdint>
#include <string>
#include <string_view>

#include "app/player_model_coordinator.h"
#include "platform/engine/engine.h"
#include "platform/ui/graphic.h"
#include "platform/ui/widgets.h"
#include "rules/shared_enums.h"

namespace Quarrystone::Drovn::Game {

class ClanCreationOptionsUI final : public Platform::Component {
public:
    void Show(PlayerModelCoordinator* pmc);
    void Hide();
    bool isShowing() const noexcept { return isShowing_; }

    // ----- buttons -----
    void CreateClan();
    void OnSavePress();
    void OnRecruitmentIncrememntPress();
    void OnRecruitmentDecrementPress();
    void OnTierIncrememntPress();
    void OnTierDecrementPress();
    void OnAutokickIncrememntPress();
    void OnAutokickDecrementPress();
    void OnLocationPress();
    void OnLocationSelection(std::string_view key);
    // The badge's parts, each clamped to 1 .. its list's size − 1.
    void SetClanIcon(int32_t index);
    void SetClanBorder(int32_t index);
    void SetClanBackground(int32_t index);

    // ----- state -----
    int32_t minimumTier = 1;   // as shown, 1 to 9; sent as this − 1
    int32_t clanIconIndex = 1, clanBackgroundIndex = 1, clanBorderIndex = 1;
    SharedDataDefinitions::ClanRecruitmentType recruitmentType = SharedDataDefinitions::ClanRecruitmentType::Public;
    SharedDataDefinitions::ClanLocationType locationType = SharedDataDefinitions::ClanLocationType::International;
    int32_t inactiveDaysAutoKick = 0;
    int32_t inactiveDaysAutoDemote = 30;
    std::string locationCode;
    Platform::Ref<PlayerModelCoordinator> pmc;

    // ----- set in the template -----
    Platform::Ref<Platform::InputField> nameInput, descriptionInput;
    Platform::Ref<Platform::Text> recruitmentLabel, tierLabel, autoKickLabel, titleLabel, locationLabel, costLabel;
    Platform::Ref<Platform::GameObject> createButton, saveButton, closeButton, darkenedPanel, nameField;
    Platform::Ref<Platform::Image> clanIcon, clanBorder, clanBackground;

protected:
    void VisitRefs(Platform::RefVisitor& visit) override;

private:
    const SharedDataDefinitions::Player* Player() const;
    void SendCreation(bool useGems);
    void RefreshLabels();
    void ShowBadge();
    int32_t LastIndex(int part) const;   // 0 icon, 1 border, 2 background

    bool isShowing_ = false;
};

}  // namespace Quarrystone::Drovn::Game
