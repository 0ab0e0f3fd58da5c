#pragma once
// The scene component that loads a banned-word list (one entry a line) and filters texts with it,
// over the engine's word filter. DoBannedWords must run before the other two; before it they pass
// every text through unchanged, with a warning.

#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/engine.h"
#include "platform/text/word_filter.h"

namespace Quarrystone::Drovn::Game {

class ChinaCensor : public Platform::Component {
public:
    // The word list file's text, set in the scene.
    std::string chinaBannedWords;
    std::optional<Platform::Censor> censor;

    // Builds the filter from the file's lines (CR LF, CR or LF; empty lines are skipped by it).
    void DoBannedWords();
    std::string CleanupString(std::string_view original) const;
    bool ContainsBannedWords(std::string_view checkString) const;

private:
    bool Ready() const;
};

}  // namespace Quarrystone::Drovn::Game
