#pragma once
// The rune tile: one season rune's icon and name, its level as a fan of blips around the icon, its
// mana cost, its rank colour, whether it is locked or cooling down with the countdown to the end of
// the cooldown, for a clan rune the clan's funding bar, and on the rune screen before a battle the
// mark of the selected rune. Pressing it on the rune screen opens the rune info popup from it.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/routine.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/widgets.h"
#include "presentation/collection.h"

namespace Quarrystone::Drovn::Game {

class RuneProgressEntry final : public RuneProgressEntryUI {
public:
    // The fill of the funding bar that stands for a fully funded level (5/12).
    static constexpr float MAX_PROGRESS_FILL = 0.41666666f;
    static constexpr float BLIP_DEGREE_SPACING = 20.0f;

    void Initialize(const SharedDataDefinitions::SeasonRuneInfo& runeInfo, const SharedDataDefinitions::Player& player,
                    RuneSelectionUI* runeUI, bool rankUnlocked, bool showDetails) override;
    void InitializeSimple(const SharedDataDefinitions::SeasonRuneInfo& runeInfo, int32_t runeCurrentLevel) override;
    // One blip fewer lit than the player's display level of the rune.
    void ShowDowngraded(const SharedDataDefinitions::SeasonRuneInfo& runeInfo, const SharedDataDefinitions::Player& player);
    void RefreshSelection() override;
    // The tile's press: the rune screen's rune info popup opens on this rune.
    void OnRuneProgressPress();

    // The tile's parts (set by its template).
    Platform::Ref<Platform::Slider> progressBar;
    Platform::Ref<Platform::Image> runeIcon;
    std::vector<Platform::Ref<Platform::Image>> visuals;           // grey while locked or cooling
    std::vector<Platform::Ref<Platform::Image>> rankColorImages;   // tinted with the rank colour
    std::vector<Platform::Ref<Platform::RawImage>> rankColorRawImages;
    Platform::Ref<Platform::GameObject> cooldownCompleteEffect;    // may be missing
    Platform::Ref<Platform::GameObject> buttonContainer;
    std::vector<Platform::Ref<Platform::GameObject>> blips, blipCenters;
    Platform::Ref<Platform::GameObject> runeSelectedGlow, runeSelectedEffect;
    Platform::Ref<Platform::Text> nameLabel, descriptionLabel, timeLeftLabel, manaCostLabel;
    Platform::Ref<Platform::CanvasGroup> mainCanvasGroup;
    std::string selectedSound;
    float effectSeconds = 0.6f;   // how long an effect shows once played

    // Run-time state.
    Platform::Ref<RuneSelectionUI> runeUI;
    SharedDataDefinitions::SeasonRuneInfo runeInfo;
    bool inCooldown = false;
    Platform::Ref<Platform::GameObject> runeIconRoot;   // the parent of runeIcon

protected:
    void OnDisabled() override;

private:
    Platform::Routine CooldownCountdown();
    void SetBlips(int32_t displayLevel);
    void SetIconAndName();
    bool Maxed(const SharedDataDefinitions::Player& player) const;
    void PlayEffect(const Platform::Ref<Platform::GameObject>& effect);

    Platform::Tween selectionPunch_;
};

}  // namespace Quarrystone::Drovn::Game
