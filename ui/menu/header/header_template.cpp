#include "ui/menu/header/header_template.h"

#include "ui/menu/header/header_stats.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Toolkit::Node;
using Platform::Color;

constexpr struct {
    int order = 60;   // over the menu's pages
    float barHeight = 96;
    Color bar{0.08f, 0.09f, 0.14f, 0.92f};
    glm::vec2 counterSize{170, 52};
    glm::vec2 goldAt{-120, -48}, gemsAt{-310, -48}, xpAt{200, -48}, dustAt{-500, -48};
    Color counter{0.16f, 0.18f, 0.26f, 1};
    Color gold{1.0f, 0.8f, 0.15f, 1}, gem{0.3f, 0.95f, 0.45f, 1}, xp{0.35f, 0.6f, 1.0f, 1}, dust{0.75f, 0.45f, 1.0f, 1},
        rune{1.0f, 0.45f, 0.25f, 1};
    Color flash{1, 1, 1, 0};
    float fontSize = 26;
    glm::vec2 levelSize{44, 44}, levelAt{-64, 0};
    glm::vec2 barSize{150, 36};
    glm::vec2 runeBarAt{200, 0};
    glm::vec2 iconSize{34, 34};
    glm::vec2 numberSize{100, 44};
    float numberFont = 30;
    glm::vec2 noticeAreaSize{720, 64}, noticeAreaAt{0, -132};
    glm::vec2 noticeSize{700, 56}, noticeHiddenAt{0, 120};
    Color notice{0.1f, 0.1f, 0.1f, 0.92f};
} N;

Node Counter(const char* name, glm::vec2 at, Color accent, Platform::Ref<Platform::RectTransform> HeaderStats::*target,
             Platform::Ref<Platform::RectTransform> HeaderStats::*punch, Platform::Ref<Platform::Text> HeaderStats::*text) {
    Node counter = Node(name).Anchor({0.5f, 1}).At(at).Size(N.counterSize).Image(N.counter);
    if (target) counter.Bind(target);
    counter.Children(Node("Punch").Stretch().Bind(punch).Children(
        Node("Icon").Anchor({0, 0.5f}).Size(N.iconSize).At({N.iconSize.x / 2 + 6, 0}).Image(accent).Hits(false),
        Node("Text").Stretch().Text("0").FontSize(N.fontSize).Align(Platform::TextAnchor::MiddleCenter).Hits(false).Bind(text)));
    return counter;
}

Node Flying(const char* name, Color color, Platform::Ref<Platform::GameObject> HeaderStats::*member) {
    return Node(name).Active(false).Size(N.iconSize).Bind(member).Children(
        Node("Image").Stretch().Image(Color{color.r, color.g, color.b, 0}).Hits(false));
}

}  // namespace

Node HeaderDescription() {
    return Node("").Stretch().Canvas(Platform::RenderMode::ScreenSpaceOverlay, N.order).With<HeaderStats>().Children(
        Node("Bar").Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size({0, N.barHeight}).Image(N.bar).Children(
            Counter("Gold", N.goldAt, N.gold, &HeaderStats::goldIconTarget, &HeaderStats::goldPunch, &HeaderStats::goldText)
                .Children(Node("Flash").Stretch().Image(N.flash).Hits(false).Bind(&HeaderStats::recieveGoldFlash)),
            Counter("Gems", N.gemsAt, N.gem, &HeaderStats::gemsIconTarget, &HeaderStats::gemPunch, &HeaderStats::gemsText)
                .Children(Node("Flash").Stretch().Image(N.flash).Hits(false).Bind(&HeaderStats::recieveGemFlash)),
            Counter("Xp", N.xpAt, N.xp, &HeaderStats::xpIconTarget, &HeaderStats::xpPunch, &HeaderStats::xpText).Children(
                Node("Fill").Stretch().Image(N.xp).Fill(Platform::Image::FillMethod::Horizontal, 0, 0).Hits(false)
                    .Bind(&HeaderStats::xpFill),
                Node("Level").Anchor({0, 0.5f}).At(N.levelAt).Size(N.levelSize).Image(N.xp).Children(
                    Node("Text").Stretch().Text("1").FontSize(N.fontSize).Align(Platform::TextAnchor::MiddleCenter)
                        .Bind(&HeaderStats::levelText))),
            Counter("Dust", N.dustAt, N.dust, &HeaderStats::dustIconTarget, &HeaderStats::dustPunch, &HeaderStats::dustText)
                .Children(Node("DustBar").Anchor({0.5f, 0}).Size(N.barSize).Image(N.dust).Bind(&HeaderStats::dustBar)),
            Counter("Runes", N.xpAt + N.runeBarAt, N.rune, nullptr, &HeaderStats::runePunch, &HeaderStats::runeText)
                .Children(Node("RuneBar").Anchor({0.5f, 0}).Size(N.barSize).Image(N.rune).Bind(&HeaderStats::runeBar))),
        Node("Notices").Anchor({0.5f, 1}).At(N.noticeAreaAt).Size(N.noticeAreaSize).Image(Color{0, 0, 0, 0})
            .ScrollArea(false, true, Platform::ScrollRect::MovementType::Elastic).Bind(&HeaderStats::scrollRect)
            .Children(Node("Content").Stretch().Part(Toolkit::Role::Content).Bind(&HeaderStats::scrollContentRect)),
        Node("Notice").Active(false).Anchor({0.5f, 1}).At(N.noticeHiddenAt + N.noticeAreaAt).Size(N.noticeSize).Image(N.notice)
            .Bind(&HeaderStats::noticeTemplate).With<HeaderNotice>().Children(
                Node("Text").Stretch().Text("").FontSize(N.fontSize).Align(Platform::TextAnchor::MiddleCenter).Hits(false)
                    .Bind(&HeaderNotice::label)),
        Node("FloatingNumber").Active(false).Size(N.numberSize).Group(1, false, false).Bind(&HeaderStats::floatingNumber)
            .Children(Node("Text").Stretch().Text("").FontSize(N.numberFont).Align(Platform::TextAnchor::MiddleCenter).Hits(false)),
        Flying("GoldIcon", N.gold, &HeaderStats::goldIcon), Flying("GemIcon", N.gem, &HeaderStats::gemIcon),
        Flying("XpIcon", N.xp, &HeaderStats::xpIcon), Flying("DustIcon", N.dust, &HeaderStats::dustIcon),
        Flying("RuneIcon", N.rune, &HeaderStats::runeIcon));
}

ScreenTemplate HeaderScreen() { return {Toolkit::PrefabOf(HeaderDescription())}; }

}  // namespace Quarrystone::Drovn::Game
