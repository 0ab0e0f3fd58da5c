#pragma once
// The network-issue overlay's template (root "NetworkIssueDisplay" of the boot scene, kept across
// every load): a NetworkIssueDisplay over a 1080 × 1920 canvas of its own above every screen and
// popup, with its two panels hidden. The network-issue panel dims the whole screen, takes the
// taps meant for what lies behind it while a failed server call is tried again (or a battle waits
// for the relay), and says so beside a spinner; the waiting panel, shown while a queued call has
// been out for more than a second, is a strip with a spinner and its words that lets taps through
// (the server buttons are held while calls are queued). Placeholder art.

#include <string>
#include <string_view>

#include "platform/engine/game_object.h"
#include "platform/ui/graphic.h"

namespace Quarrystone::Drovn::Game {

// A panel of the overlay: each time it is shown it reads its words from the text table, so that
// it speaks the language current at that moment.
class NetworkIssuePanel final : public Platform::Component {
public:
    enum class Kind { Issue, Waiting };

    // ----- set in the scene -----
    Kind kind = Kind::Issue;
    Platform::Ref<Platform::Text> words;

protected:
    void OnEnabled() override;
    void VisitRefs(Platform::RefVisitor& visit) override { visit(words); }

private:
    const std::string& Words(std::string_view key);
};

Platform::Prefab NetworkIssueDisplayTemplate();

}  // namespace Quarrystone::Drovn::Game
