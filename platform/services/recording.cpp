/*
 * Finds the first waiting graph query of a path and hands its callback the test's result.
 */
#include "platform/services/recording.h"

#include <algorithm>

namespace Quarrystone::Platform {

bool RecordingSocialSdk::AnswerQuery(std::string_view path, const SocialGraphResult& result) {
    const auto it = std::find_if(queries.begin(), queries.end(), [&](const Query& q) { return q.path == path; });
    if (it == queries.end()) return false;
    // Moved out first, since erase destroys the element and its callback.
    auto done = std::move(it->done);
    queries.erase(it);   // before the answer, which may ask again
    if (done) done(result);
    return true;
}

}  // namespace Quarrystone::Platform
