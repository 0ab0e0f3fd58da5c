/*
 * Builds a word filter from the scene's list and answers text queries through one readiness check,
 * which logs a warning on each query made too early.
 */
#include "ui/toolkit/china_censor.h"

namespace Quarrystone::Drovn::Game {

void ChinaCensor::DoBannedWords() { censor.emplace(Platform::Censor::SplitLines(chinaBannedWords)); }

bool ChinaCensor::Ready() const {
    if (censor) return true;
    engine().log().Warning("ChinaCensor: DoBannedWords has not run; the text is not filtered");
    return false;
}

std::string ChinaCensor::CleanupString(std::string_view original) const {
    return Ready() ? censor->CensorText(original) : std::string(original);
}

bool ChinaCensor::ContainsBannedWords(std::string_view checkString) const {
    // Ready() comes first, because the filter is an empty optional until built.
    return Ready() && censor->ContainsBannedWords(checkString);
}

}  // namespace Quarrystone::Drovn::Game
