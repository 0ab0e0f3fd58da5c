#include "ui/menu/network_issue_template.h"

#include <utility>

#include "app/network_issue_display.h"
#include "platform/text/localization.h"
#include "ui/menu/menu_template_parts.h"
#include "ui/toolkit/motion_behaviours.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Toolkit::Node;
namespace Anchor = Toolkit::Anchor;
using Platform::Color;
using MenuParts::Box;
using MenuParts::Label;
using S = NetworkIssueDisplay;

constexpr struct {
    glm::vec2 reference{1080, 1920};
    int sortingOrder = 110;   // over every screen and popup (the info popup is at 100)
    // The network-issue panel: a card in the middle of the dimmed screen.
    glm::vec2 issueCardSize{860, 420}, issueSpinnerAt{0, 70}, issueWordsAt{0, -110}, issueWordsSize{780, 140};
    // The waiting panel: a strip low on the screen.
    glm::vec2 waitingStripAt{0, 260}, waitingStripSize{760, 150}, waitingSpinnerAt{-290, 0}, waitingWordsAt{70, 0}, waitingWordsSize{560, 120};
    float spinnerSize = 110, spinnerDotSize = 30, spinnerDegreesPerSecond = -300;
    float font = 46;
    Color dim{0, 0, 0, 0.6f}, card{0.12f, 0.14f, 0.22f, 0.95f}, ring{0.3f, 0.34f, 0.5f, 1}, dot{0.95f, 0.75f, 0.2f, 1},
        text{1, 1, 1, 1};
} kOverlay;

// A square turning about its middle with a bright dot at its edge: the dot goes round.
Node Spinner(glm::vec2 at) {
    const auto& k = kOverlay;
    const float offset = (k.spinnerSize - k.spinnerDotSize) / 2;
    const float speed = k.spinnerDegreesPerSecond;
    return Box("Spinner", at, {k.spinnerSize, k.spinnerSize}, k.ring)
               .With<UIRotator>()
               .Configure<UIRotator>([speed](UIRotator& rotator) { rotator.rotationSpeed = speed; })
               .Children(Box("Dot", {0, offset}, {k.spinnerDotSize, k.spinnerDotSize}, k.dot));
}

Node Panel(std::string name, NetworkIssuePanel::Kind kind) {
    Node panel(std::move(name));
    panel.Active(false).With<NetworkIssuePanel>().Configure<NetworkIssuePanel>([kind](NetworkIssuePanel& p) { p.kind = kind; });
    return panel;
}

Node IssuePanel() {
    const auto& k = kOverlay;
    return Panel("Issue", NetworkIssuePanel::Kind::Issue)
               .Stretch()
               .Image(k.dim)
               .Bind(&S::disabler)
               .Children(Box("Card", {0, 0}, k.issueCardSize, k.card).Children(
                             Spinner(k.issueSpinnerAt),
                             Label("Words", k.issueWordsAt, k.issueWordsSize, k.font, k.text).Bind(&NetworkIssuePanel::words)));
}

Node WaitingPanel() {
    const auto& k = kOverlay;
    return Panel("Waiting", NetworkIssuePanel::Kind::Waiting)
               .Anchor(Anchor::Bottom)
               .At(k.waitingStripAt)
               .Size(k.waitingStripSize)
               .Image(k.card)
               .Hits(false)
               .Bind(&S::waitingDisabler)
               .Children(Spinner(k.waitingSpinnerAt),
                                   Label("Words", k.waitingWordsAt, k.waitingWordsSize, k.font, k.text).Bind(&NetworkIssuePanel::words));
}

}  // namespace

void NetworkIssuePanel::OnEnabled() {
    if (words) words->SetText(Words(kind == Kind::Issue ? "NetworkIssueRetrying" : "NetworkIssueWaiting"));
}

const std::string& NetworkIssuePanel::Words(std::string_view key) { return Platform::Localization::Of(engine()).Get(key); }

Platform::Prefab NetworkIssueDisplayTemplate() {
    const auto& k = kOverlay;
    return Toolkit::PrefabOf(Node("")
                                 .Stretch()
                                 .Canvas(Platform::RenderMode::ScreenSpaceOverlay, k.sortingOrder)
                                 .Scaler(k.reference, 1)
                                 .With<NetworkIssueDisplay>()
                                 .Children(IssuePanel(), WaitingPanel()));
}

}  // namespace Quarrystone::Drovn::Game
