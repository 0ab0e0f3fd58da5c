/*
 * Places copies of a unit template in rows and shows averaged frame times and rates. Both dropdown
 * handlers store their choice and then call PlaceUnits, which rebuilds the whole placement from
 * the current index and count. OnStart sizes the sample arrays before the frames write into them.
 */
#include "debugtools/unit_tools/unit_test_manager.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "platform/text/number_format.h"

namespace Quarrystone::Drovn::Game {

namespace {
// Per count: the rows, their spacing and the first row's offset along x.
struct UnitRowsLayout {
    int32_t count, rows;
    float spacing, offset;
};
// Each count must equal its rows times kUnitsPerRow, since the count picks the entry but the rows
// decide how many copies are made. Ten units need no entry: one row at offset 0 is the default.
constexpr std::array<UnitRowsLayout, 4> kUnitRows{{{50, 5, 2.0f, -4.0f}, {100, 10, 2.0f, -8.0f},
                                                   {200, 20, 1.75f, -14.0f}, {400, 40, 1.25f, -22.0f}}};
constexpr int32_t kUnitsPerRow = 10;
constexpr float kUnitRowsFirstZ = -10.0f;
// The dropdown's value is the index here, so its options must keep this order.
constexpr std::array<int32_t, 6> kUnitCountChoices{1, 10, 50, 100, 200, 400};

std::string UnitToolNumber(double value, int decimals) { return Platform::FormatNumber(value, "F" + std::to_string(decimals)); }
}  // namespace

int32_t UnitTestManager::CountOfChoice(int32_t value) noexcept {
    if (value < 0 || value >= static_cast<int32_t>(kUnitCountChoices.size())) return -1;
    return kUnitCountChoices[static_cast<size_t>(value)];
}

void UnitTestManager::OnStart() {
    // Sizes below 1 would make empty sample arrays that the frames then write into.
    if (frameTimeSampleSize < 1) frameTimeSampleSize = 10;
    if (fpsSampleSize < 1) fpsSampleSize = 30;
    sampleFrames.assign(static_cast<size_t>(frameTimeSampleSize), 0.0f);
    fpsSampleFrames.assign(static_cast<size_t>(fpsSampleSize), 0.0f);
    framesSampled = 0;
    PlaceUnits();
}

void UnitTestManager::SetUnits() {
    if (Platform::Dropdown* d = unitDropdown.get()) currentUnitIndex = d->value();
    PlaceUnits();
}

void UnitTestManager::SetUnitCount() {
    if (Platform::Dropdown* d = unitCountDropdown.get())
        if (const int32_t count = CountOfChoice(d->value()); count > 0) currentUnitCount = count;
    PlaceUnits();
}

Platform::GameObject* UnitTestManager::Template() const {
    // An empty list must leave first, as the clamp below needs an upper bound of at least 0. With
    // three templates, index 9 gives 2.
    if (testUnits.empty()) return nullptr;
    const size_t index = static_cast<size_t>(std::clamp<int32_t>(currentUnitIndex, 0, static_cast<int32_t>(testUnits.size()) - 1));
    return testUnits[index].get();
}

void UnitTestManager::PlaceUnits() {
    for (auto it = currentUnits.rbegin(); it != currentUnits.rend(); ++it)
        if (Platform::GameObject* copy = it->get()) engine().Destroy(*copy);
    currentUnits.clear();
    for (const auto& unit : testUnits)
        if (Platform::GameObject* t = unit.get()) t->SetActive(false);
    Platform::GameObject* model = Template();
    if (!model) return;
    // Switched on before cloning, so that the copies come out active; the template is hidden again
    // once they stand.
    model->SetActive(true);
    if (currentUnitCount < 2) return;

    int32_t rows = 1;
    float offset = 0;
    for (const UnitRowsLayout& layout : kUnitRows)
        if (layout.count == currentUnitCount) {
            rows = layout.rows;
            rowWidth = layout.spacing;
            offset = layout.offset;
        }
    // From the template's position just the height is used; x and z come from the layout. For 400
    // units the last copy is at x = -22 + 39 × 1.25 = 26.75 and z = 9 × 2 - 10 = 8.
    const glm::vec3 at = model->transform().Position();
    const glm::quat turn = model->transform().Rotation();
    currentUnits.reserve(static_cast<size_t>(rows * kUnitsPerRow));
    for (int32_t i = 0; i < rows; ++i)
        for (int32_t j = 0; j < kUnitsPerRow; ++j) {
            Platform::GameObject& copy = engine().Clone(*model);
            copy.transform().SetPosition({offset + rowWidth * static_cast<float>(i), at.y,
                                          columnWidth * static_cast<float>(j) + kUnitRowsFirstZ});
            copy.transform().SetRotation(turn);
            currentUnits.emplace_back(copy);
        }
    model->SetActive(false);
}

void UnitTestManager::OnFrame() {
    const float dt = engine().time().Delta();
    if (!sampleFrames.empty()) {
        // The oldest sample moves to the end and is overwritten. The zeros from OnStart count in
        // the mean until the window is full: a first frame of 0.02 s among ten shows 0.0020.
        std::rotate(sampleFrames.begin(), sampleFrames.begin() + 1, sampleFrames.end());
        sampleFrames.back() = dt;
        const double mean = std::accumulate(sampleFrames.begin(), sampleFrames.end(), 0.0) / static_cast<double>(sampleFrames.size());
        if (Platform::Text* t = avgFrameTime.get()) t->SetText(UnitToolNumber(mean, 4));
    }
    // A frame of no time has no rate: it gives no sample.
    if (dt <= 0 || fpsSampleFrames.empty()) return;
    // framesSampled stays below the array's size, because it returns to 0 as soon as it reaches
    // it. The rate text therefore changes once per full set, not every frame.
    fpsSampleFrames[static_cast<size_t>(framesSampled)] = 1.0f / dt;
    if (++framesSampled >= static_cast<int32_t>(fpsSampleFrames.size())) {
        const double mean =
            std::accumulate(fpsSampleFrames.begin(), fpsSampleFrames.end(), 0.0) / static_cast<double>(fpsSampleFrames.size());
        if (Platform::Text* t = frameRate.get()) t->SetText(UnitToolNumber(mean, 1));
        framesSampled = 0;
    }
}

void UnitTestManager::VisitRefs(Platform::RefVisitor& visit) {
    visit(testUnits);
    visit(avgFrameTime);
    visit(frameRate);
    visit(unitDropdown);
    visit(unitCountDropdown);
    visit(unitMaterialDropdown);
    visit(currentUnits);
}

}  // namespace Quarrystone::Drovn::Game
