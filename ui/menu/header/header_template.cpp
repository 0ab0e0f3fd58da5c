/*
 * Builds the node tree of the header: a bar with five counters, the notice area, and the inactive
 * templates and effects that HeaderStats brings to life. The tree meets its behaviour through
 * member pointers, each Bind naming the HeaderStats or HeaderNotice field that receives the built
 * object. Sizes, places, colours and effect numbers come from the table N, and Counter, Effect and
 * Flying make the repeated pieces from it. HeaderDescription assembles them, and HeaderScreen
 * wraps the result as a prefab.
 */
#include "ui/menu/header/header_template.h"

#include "platform/render/particles.h"
#include "ui/menu/header/header_stats.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Toolkit::Node;
using Platform::Color;

constexpr struct {
    int order = 60;   // over the menu's pages
    glm::vec2 headerSize{0, 96};   // across the top
    Color bar{0.08f, 0.09f, 0.14f, 0.92f};
    glm::vec2 counterSize{170, 52};
    // Offsets from the bar's top centre; y -48 is half the bar's height of 96. Gold, gems and dust
    // stand 190 apart, which leaves 20 between counters 170 wide, so a counterSize wider than 190
    // makes them overlap.
    glm::vec2 goldAt{-120, -48}, gemsAt{-310, -48}, xpAt{200, -48}, dustAt{-500, -48};
    Color counter{0.16f, 0.18f, 0.26f, 1};
    Color gold{1.0f, 0.8f, 0.15f, 1}, gem{0.3f, 0.95f, 0.45f, 1}, xp{0.35f, 0.6f, 1.0f, 1}, dust{0.75f, 0.45f, 1.0f, 1},
        rune{1.0f, 0.45f, 0.25f, 1};
    // White at alpha 0: the overlay is present all the time but shows only while its alpha is
    // raised.
    Color flash{1, 1, 1, 0};
    float fontSize = 26;
    // Measured from the left edge of the experience counter, so -64 puts the level badge outside
    // it.
    glm::vec2 levelSize{44, 44}, levelAt{-64, 0};
    glm::vec2 barSize{150, 36};
    // Added to xpAt: {200, -48} + {200, 0} gives {400, -48}, so moving the experience counter
    // moves the rune counter with it.
    glm::vec2 runeBarAt{200, 0};
    glm::vec2 iconSize{34, 34};
    glm::vec2 numberSize{100, 44};
    float numberFont = 30;
    glm::vec2 noticeAreaSize{720, 64}, noticeAreaAt{0, -132};
    // noticeHiddenAt is relative to the notice area: {0, 120} + {0, -132} places the template at
    // {0, -12}, 120 above the area's own position.
    glm::vec2 noticeSize{700, 56}, noticeHiddenAt{0, 120};
    Color notice{0.1f, 0.1f, 0.1f, 0.92f};
    // The effects: a burst of sparks from a counter as a reward reaches it, a longer, slower one
    // where a reward of experience, dust or rune points sets off.
    glm::vec2 effectSize{0, 0};   // an effect's holder is a point
    int burst = 14, trailBurst = 10;
    float burstSeconds = 0.1f;
    float sparkLife = 0.6f, sparkSpeed = 90, sparkSize = 10;
    float trailLife = 0.9f, trailSpeed = 40, trailSize = 8;
} N;

// The three member pointers say which HeaderStats fields this counter fills. Callers add their own
// overlays, bars and effects to the returned node.
Node Counter(const char* name, glm::vec2 at, Color accent, Platform::Ref<Platform::RectTransform> HeaderStats::*target,
             Platform::Ref<Platform::RectTransform> HeaderStats::*punch, Platform::Ref<Platform::Text> HeaderStats::*text) {
    Node counter = Node(name).Anchor({0.5f, 1}).At(at).Size(N.counterSize).Image(N.counter);
    // The rune counter passes nullptr, as HeaderStats has no icon target field for runes.
    if (target) counter.Bind(target);
    // Icon and text sit under a node of their own because the header punches that node's scale;
    // the background, flash and effect beside it keep their size.
    counter.Children(Node("Punch").Stretch().Bind(punch).Children(
        Node("Icon").Anchor({0, 0.5f}).Size(N.iconSize).At({N.iconSize.x / 2 + 6, 0}).Image(accent).Hits(false),
        Node("Text").Stretch().Text("0").FontSize(N.fontSize).Align(Platform::TextAnchor::MiddleCenter).Hits(false).Bind(text)));
    return counter;
}

// A burst that stays put away (inactive) until the header plays it.
Node Effect(const char* name, Color color, bool trail, Platform::Ref<Platform::ParticleSystem> HeaderStats::*member) {
    Node effect(name);
    // Color and trail are captured by value, so the configuring function stays valid after Effect
    // returns.
    effect.Anchor(Toolkit::Anchor::Center).Size(N.effectSize).Active(false).With<Platform::ParticleSystem>()
        .Configure<Platform::ParticleSystem>([color, trail](Platform::ParticleSystem& p) {
            // Activating the object must not set it off by itself; the header decides when it
            // plays.
            p.playOnAwake = false;
            // A looping effect would never die down, and the header puts an effect away only after
            // its last particle is gone.
            p.loop = false;
            p.duration = N.burstSeconds;
            // No steady emission: the single burst at time 0 is the whole effect, 14 sparks on a
            // counter or 10 for a trail.
            p.rateOverTime = 0;
            p.bursts = {{0, trail ? N.trailBurst : N.burst}};
            p.SetMaxParticles(trail ? N.trailBurst : N.burst);   // room for one burst, made as it is built
            p.startLifetime = trail ? N.trailLife : N.sparkLife;
            p.startSpeed = trail ? N.trailSpeed : N.sparkSpeed;
            p.startSize = trail ? N.trailSize : N.sparkSize;
            p.startColor = color;
            p.moveParticles = true;
            p.renderMode = Platform::ParticleSystem::RenderMode::Billboard;
        })
        .Bind(member);
    return effect;
}

// A template for one flying icon. The outer node is what gets bound; its image keeps the kind's
// colour but starts at alpha 0, so a copy stays invisible after activation until its alpha is
// raised.
Node Flying(const char* name, Color color, Platform::Ref<Platform::GameObject> HeaderStats::*member) {
    return Node(name).Active(false).Size(N.iconSize).Bind(member).Children(
        Node("Image").Stretch().Image(Color{color.r, color.g, color.b, 0}).Hits(false));
}

}  // namespace

// Each reference the header uses from here arrives through a Bind, so a new HeaderStats field of
// this sort needs one as well or it stays unset.
Node HeaderDescription() {
    // HeaderStats sits on the root, above the nodes bound to it, while the notice's label binds to
    // the HeaderNotice on its own template. The trails and flying icons hang from the root instead
    // of a counter, since they start at a reward's origin. The notice area's image is fully
    // transparent but, unlike the decorative ones, is not marked Hits(false), so a drag has
    // something to land on.
    return Node("").Stretch().Canvas(Platform::RenderMode::ScreenSpaceOverlay, N.order).With<HeaderStats>().Children(
        Node("Bar").Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size(N.headerSize).Image(N.bar).Children(
            Counter("Gold", N.goldAt, N.gold, &HeaderStats::goldIconTarget, &HeaderStats::goldPunch, &HeaderStats::goldText)
                .Children(Node("Flash").Stretch().Image(N.flash).Hits(false).Bind(&HeaderStats::recieveGoldFlash),
                Effect("Effect", N.gold, false, &HeaderStats::goldUpdateParticleSystem)),
            Counter("Gems", N.gemsAt, N.gem, &HeaderStats::gemsIconTarget, &HeaderStats::gemPunch, &HeaderStats::gemsText)
                .Children(Node("Flash").Stretch().Image(N.flash).Hits(false).Bind(&HeaderStats::recieveGemFlash),
                Effect("Effect", N.gem, false, &HeaderStats::gemUpdateParticleSystem)),
            Counter("Xp", N.xpAt, N.xp, &HeaderStats::xpIconTarget, &HeaderStats::xpPunch, &HeaderStats::xpText).Children(
                Node("Fill").Stretch().Image(N.xp).Fill(Platform::Image::FillMethod::Horizontal, 0, 0).Hits(false)
                    .Bind(&HeaderStats::xpFill),
                Node("Level").Anchor({0, 0.5f}).At(N.levelAt).Size(N.levelSize).Image(N.xp).Children(
                    Node("Text").Stretch().Text("1").FontSize(N.fontSize).Align(Platform::TextAnchor::MiddleCenter)
                        .Bind(&HeaderStats::levelText)),
                Effect("Effect", N.xp, false, &HeaderStats::xpUpdateParticleSystem)),
            Counter("Dust", N.dustAt, N.dust, &HeaderStats::dustIconTarget, &HeaderStats::dustPunch, &HeaderStats::dustText)
                .Children(Node("DustBar").Anchor({0.5f, 0}).Size(N.barSize).Image(N.dust).Bind(&HeaderStats::dustBar),
                Effect("Effect", N.dust, false, &HeaderStats::dustUpdateParticleSystem)),
            Counter("Runes", N.xpAt + N.runeBarAt, N.rune, nullptr, &HeaderStats::runePunch, &HeaderStats::runeText)
                .Children(Node("RuneBar").Anchor({0.5f, 0}).Size(N.barSize).Image(N.rune).Bind(&HeaderStats::runeBar),
                Effect("Effect", N.rune, false, &HeaderStats::runeUpdateParticleSystem))),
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
        Flying("RuneIcon", N.rune, &HeaderStats::runeIcon), Effect("XpTrail", N.xp, true, &HeaderStats::xpTrailParticles),
        Effect("DustTrail", N.dust, true, &HeaderStats::dustTrailParticles),
        Effect("RuneTrail", N.rune, true, &HeaderStats::runeTrailParticles));
}

ScreenTemplate HeaderScreen() { return {Toolkit::PrefabOf(HeaderDescription())}; }

}  // namespace Quarrystone::Drovn::Game
