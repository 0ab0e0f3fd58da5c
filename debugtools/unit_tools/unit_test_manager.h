#pragma once
// Development tools for performance and look checks of unit models, outside any battle.
//
// UnitTestManager stands rows of copies of one unit model (1, 10, 50, 100, 200 or 400 of them)
// and shows the mean frame time and frame rate. Its dropdowns choose the model and the count.

#include <cstdint>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/ui/graphic.h"
#include "platform/ui/widgets.h"

namespace Quarrystone::Drovn::Game {

class UnitTestManager final : public Platform::Component {
public:
    // ----- set in the scene -----
    std::vector<Platform::Ref<Platform::GameObject>> testUnits;   // the unit templates
    Platform::Ref<Platform::Text> avgFrameTime, frameRate;
    Platform::Ref<Platform::Dropdown> unitDropdown, unitCountDropdown, unitMaterialDropdown;
    int32_t frameTimeSampleSize = 10;
    int32_t fpsSampleSize = 30;
    float rowWidth = 2;      // the spacing of the rows (the last placement's)
    float columnWidth = 2;   // the spacing of the copies in a row

    // ----- state -----
    std::vector<float> sampleFrames, fpsSampleFrames;
    int32_t framesSampled = 0;
    int32_t currentUnitIndex = 0;
    int32_t currentUnitCount = 1;
    std::vector<Platform::Ref<Platform::GameObject>> currentUnits;   // the placed copies

    // The unit dropdown's value as the model (clamped into the templates), then the units placed.
    void SetUnits();
    // The count dropdown's value 0 to 5 as 1, 10, 50, 100, 200 or 400 units (other values keep
    // the count), then the units placed.
    void SetUnitCount();
    // The material dropdown has no effect.
    void SetUnitMaterials() {}
    // The dropdowns' handlers (their new value is read from the dropdown itself).
    void UnitChosen(int) { SetUnits(); }
    void UnitCountChosen(int) { SetUnitCount(); }
    void UnitMaterialChosen(int) { SetUnitMaterials(); }

    // The copies of the chosen template for the current count; the template alone under 2 units.
    void PlaceUnits();

    // The count a count dropdown value selects (-1: none, the count stays).
    static int32_t CountOfChoice(int32_t value) noexcept;

protected:
    void OnStart() override;
    void OnFrame() override;
    void VisitRefs(Platform::RefVisitor& visit) override;

private:
    Platform::GameObject* Template() const;
};

}  // namespace Quarrystone::Drovn::Game
