#pragma once
// The battle display's mana: the ten crystals and the count, the hand cards' affordability, the
// cost radials, the mana-boost flights and the low-mana warning. It lives on the display's root
// beside the hub (GameplayHud), whose binding to the battle it reads.

#include <glm/vec2.hpp>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/ref.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace Quarrystone::Drovn::Game {

class GameplayHud;

class ManaDisplay final : public Platform::Component {
public:
    // The set-up's share: every crystal written afresh by the next refresh, the full bar and the
    // warning hidden.
    void BindBattle();
    void UpdateManaUI();
    void UpdateCardManaUI();
    void UpdateCooldownRadials();
    void ShowLowManaWarning(int32_t requiredMana);
    void HideLowManaWarning();
    void ShowManaFull();
    void HideManaFull();
    void StartManaPopTween();
    // Slots 1 to 10; only a changed fill is written.
    void SetManaCrystalFill(int32_t manaSlot, float fillAmount);

    Platform::Ref<GameplayHud> hub;

    std::array<Platform::Ref<Platform::GameObject>, 10> filledManaSlots;
    std::array<Platform::Ref<Platform::Image>, 10> manaCrystalFill;
    std::vector<float> lastManaCrystalFill;
    Platform::Ref<Platform::Text> currentManaText;
    int32_t lastmana = 0;
    Platform::Ref<Platform::GameObject> manaFullCrystal, manaFullBar, manaSpeedBoost;
    Platform::Ref<Platform::RectTransform> manaFullShine1, manaTotalContainer, lowManaBorderRect;
    Platform::Ref<Platform::CanvasGroup> lowManaWarning, lowManaBorderGroup;
    glm::vec2 manaFullShineStartPos{0.0f};
    Platform::Tween manaFullShine1Tween, manaPopTween, lowManaWarningFadeIn, lowManaWarningFadeOut,
        lowManaBorderTween;
    float manaPopTweenSize = -100.0f;   // the template sets the real punch
    float manaPopTweenDuration = 0.25f;
    // Whether the staged card's cost is covered (pending spends not subtracted).
    bool displayedCardManaReady = false;
    // The simulation frame whose pending mana boosts have flown (they stay listed until the next
    // frame begins; -1: none yet).
    int64_t manaBoostsFlownFrame = -1;
};

}  // namespace Quarrystone::Drovn::Game
