#include "presentation/headless/main_menu.h"

#include <algorithm>

namespace Quarrystone::Drovn::Game {

void HeadlessMainMenuUI::InitializeGameUI(ICommandForwarder* commandForwarder, DrovnCameraControl* camera,
                                          GameSimulationContext* gameSimulationContext) {
    Record(engine(), "InitializeGameUI", ObjectText(commandForwarder, "ICommandForwarder"),
           ObjectText(camera, "DrovnCameraControl"), ObjectText(gameSimulationContext, "GameSimulationContext"));
}

Platform::Routine HeadlessMainMenuUI::InitializeMenuUI(PlayerModelCoordinator* coordinator, Camera* camera) {
    Record(engine(), "InitializeMenuUI", ObjectText(coordinator, "PlayerModelCoordinator"), ObjectText(camera, "Camera"));
    if (registerWithCoordinator) registerWithCoordinator(coordinator, *this);
    // A copy, so changing progress during the waits does not disturb the loop. With the defaults,
    // 0.56 is reported before the two frames and 0.99 after them.
    const std::vector<float> steps = progress;
    if (!steps.empty() && reportProgress) reportProgress(steps.front(), "MainMenu");
    for (int f = 0; f < menuFrames; ++f) co_await Platform::NextFrame();
    for (size_t i = 1; i < steps.size(); ++i)
        if (reportProgress) reportProgress(steps[i], "MainMenu");
    // Set after the last report and before the log entry, so whoever sees MenuBuilt in the log
    // also finds the menu constructed.
    constructed = true;
    Record(engine(), "MenuBuilt");
}

void HeadlessMainMenuUI::AddHeaderStats(int32_t goldAdded, int32_t gemsAdded, int32_t xpAdded, int32_t dustAdded,
                                        int32_t runesAdded, glm::vec3 goldOrigin, glm::vec3 gemOrigin, glm::vec3 xpOrigin,
                                        glm::vec3 dustOrigin, glm::vec3 runeOrigin, std::function<void()> callback) {
    Record(engine(), "AddHeaderStats", goldAdded, gemsAdded, xpAdded, dustAdded, runesAdded, callback);
    headerOrigins.push_back({goldOrigin, gemOrigin, xpOrigin, dustOrigin, runeOrigin});
    // Dust and runes do not count here: a call that adds only 50 dust runs its callback at once,
    // while one that adds 1 gold keeps it until RunHeaderStatCallbacks.
    if (goldAdded == 0 && gemsAdded == 0 && xpAdded == 0) {
        if (callback) callback();
    } else if (callback) {
        pendingHeaderCallbacks.push_back(std::move(callback));
    }
}

void HeadlessBattleScreenUI::Initialize(PlayerModelCoordinator* coordinator) {
    Record(engine(), "Initialize", ObjectText(coordinator, "PlayerModelCoordinator"));
    MainMenuUI* menu = object().FindInParents<MainMenuUI>();
    VictoryRewardUI* reward = menu ? menu->victoryRewardUI.get() : nullptr;
    // Without a visible overlay there is no hand-off; only the champion chest mark is reset, the
    // other two keep their values.
    if (!reward || !reward->visible) {
        pendingChampionChestUpdate = false;
        return;
    }
    // The marks must be up before AnimateRewards, which receives this page and can call the steps
    // that lower them.
    pendingChestSlotUpdate = reward->openChestSlot;
    pendingHeaderUpdate = true;
    pendingChampionChestUpdate = true;
    reward->AnimateRewards(*this);
}

void HeadlessBattleScreenUI::InitializeChestSlot(int32_t slot, bool animate) {
    Record(engine(), "InitializeChestSlot", slot, animate);
    // -1 stands for no slot held back. With slot 2 pending, only (2, true) releases it; (2, false)
    // or (1, true) leaves it pending.
    if (animate && slot == pendingChestSlotUpdate) pendingChestSlotUpdate = -1;
}

void HeadlessLevelUpUI::Initialize(int32_t newLevel) {
    Record(engine(), "Initialize", newLevel);
    if (MainMenuUI* menu = object().FindInParents<MainMenuUI>()) menu->levelUpPending = false;
}

void HeadlessBattleScreenUI::CancelPendingChampionChestUpdate() {
    Record(engine(), "CancelPendingChampionChestUpdate");
    pendingChampionChestUpdate = false;
}

float HeadlessBattleScreenUI::GetGoldIncreaseDuration(int32_t prevGoldAmount) {
    RecordAnswer(engine(), CallArgText(goldIncreaseSeconds), "GetGoldIncreaseDuration", prevGoldAmount);
    return goldIncreaseSeconds;
}

void HeadlessBattleScreenUI::DoGoldIncrease(int32_t prevGoldAmount) {
    Record(engine(), "DoGoldIncrease", prevGoldAmount);
    pendingHeaderUpdate = false;
}

// Drops both chest marks whatever steps have run; pendingHeaderUpdate is left to DoGoldIncrease.
void HeadlessBattleScreenUI::EndVictoryRewardSequence() {
    Record(engine(), "EndVictoryRewardSequence");
    pendingChampionChestUpdate = false;
    pendingChestSlotUpdate = -1;
}

void HeadlessMainMenuUI::RunHeaderStatCallbacks() {
    // Takes the list away before running it, so a callback may call AddHeaderStats again without
    // upsetting the loop; what it adds waits for the next run.
    auto callbacks = std::move(pendingHeaderCallbacks);
    pendingHeaderCallbacks.clear();
    for (auto& callback : callbacks) callback();
}

void HeadlessMainMenuUI::SetScrollLock(bool isLocked, int32_t handlerID) {
    Record(engine(), "SetScrollLock", isLocked, handlerID);
    // An id is held at most once, so locks do not nest: locking 3 twice and unlocking it once
    // frees it. Unlocking an id that is not held changes nothing.
    const auto held = std::find(scrollLocks.begin(), scrollLocks.end(), handlerID);
    if (isLocked && held == scrollLocks.end()) scrollLocks.push_back(handlerID);
    if (!isLocked && held != scrollLocks.end()) scrollLocks.erase(held);
}

void HeadlessMainMenuUI::ShowFloatingText(std::string_view text, Color color) {
    Record(engine(), "ShowFloatingText", text,
           RecordText{"(" + detail::FloatText(color.r) + ", " + detail::FloatText(color.g) + ", " +
                      detail::FloatText(color.b) + ", " + detail::FloatText(color.a) + ")"});
}

}  // namespace Quarrystone::Drovn::Game
