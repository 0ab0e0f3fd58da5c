// The main menu's floating text (refusals and short notices over the menu, at most one per rise
// of real time) and the header events through which the counters redraw or fly rewards in.

#include "ui/menu/main_menu_ui.h"
#include "ui/toolkit/member_tween.h"
#include "ui/toolkit/timeline.h"

namespace Quarrystone::Drovn::Game {

namespace {
constexpr float FadeInSeconds = 0.5f;
constexpr float PopScale = 2.2f, PopSeconds = 0.6f;
constexpr float EndScale = 2.0f, EndSeconds = 0.5f;
constexpr float EndLead = 0.7f;   // the shrink and the fade-out start this long before the rise ends
}  // namespace

void MainMenu::ShowFloatingText(std::string_view text, Color color) {
    Platform::Engine& eng = engine();
    // Real time, so that a paused game or a slowed one still spaces the texts out.
    const double now = eng.time().UnscaledNow();
    if (now <= lastFloatingTextTime + moveDuration || !floatingTextTemplate) return;
    Platform::GameObject& floating = eng.Instantiate(floatingTextTemplate, &object().transform());
    Platform::Transform& t = floating.transform();
    t.SetLocalScale({0, 0, 0});
    t.SetPosition(object().transform().Position());
    Platform::CanvasGroup* group = floating.Find<Platform::CanvasGroup>();
    if (group) group->alpha = 0;
    if (auto* canvas = floating.Find<Platform::Canvas>()) canvas->overrideSorting = true;
    if (t.ChildCount() > 0)
        if (auto* label = t.Child(0).object().Find<Platform::Text>()) {
            label->color = Platform::Color{color.r, color.g, color.b, color.a};
            label->SetText(text);
        }

    Platform::Tweens& tweens = Platform::Tweens::Of(eng);
    Toolkit::Timeline timeline{tweens};
    timeline.Append(Toolkit::TweenPosition(tweens, t, {0, floatingTextHeight, 0}, moveDuration)
                        .SetRelative()
                        .SetEase(floatingTextEaseCurve),
                    "rises");
    Platform::Ref<Platform::GameObject> self(floating);
    if (group) {
        // The pop runs beside the timeline, started by the fade-in.
        const Platform::Ease popEase = floatingTextScaleEaseCurve;
        timeline.Join(TweenAlpha(tweens, *group, 1, FadeInSeconds).SetEase(floatingTextScaleEaseCurve).OnStart([self, popEase] {
            if (self)
                Toolkit::TweenLocalScale(Platform::Tweens::Of(self->engine()), self->transform(), glm::vec3(PopScale), PopSeconds)
                    .SetEase(popEase);
        }),
                      "fades in");
    }
    const float lead = timeline.end - EndLead;
    timeline.At(lead, Toolkit::TweenLocalScale(tweens, t, glm::vec3(EndScale), EndSeconds).SetEase(Platform::Ease::Linear),
                "shrinks");
    if (group)
        timeline.At(lead, TweenAlpha(tweens, *group, 0, EndSeconds).OnComplete([self] {
            if (self) self->engine().Destroy(*self);
        }),
                    "fades out");
    timeline.sequence.SetTarget(floating);
    goldAmountTextSequence = timeline.sequence;
    lastFloatingTextTime = now;
}

void MainMenu::AddHeaderStats(int32_t goldAdded, int32_t gemsAdded, int32_t xpAdded, int32_t dustAdded, int32_t runesAdded,
                              glm::vec3 goldOrigin, glm::vec3 gemOrigin, glm::vec3 xpOrigin, glm::vec3 dustOrigin,
                              glm::vec3 runeOrigin, std::function<void()> callback) {
    // Without a header to fly them in, the rewards have landed at once: what waits for the end of
    // the fly-in (a scroll lock's release, say) goes on now.
    if (!OnHeaderStatsAdded.HasSubscribers()) {
        if (callback) callback();
        return;
    }
    OnHeaderStatsAdded.Invoke(goldAdded, gemsAdded, xpAdded, dustAdded, runesAdded, goldOrigin, gemOrigin, xpOrigin,
                              dustOrigin, runeOrigin, callback);
}

void MainMenu::ShowLevelUpUI() {
    const SharedDataDefinitions::Player* player = PlayerRecord();
    if (levelUpUI) levelUpUI->Initialize(player && player->PlayerProgress ? player->PlayerProgress->Level : 0);
    if (battleScreen) battleScreen->RefreshUI();
}

void MainMenu::ShowGenericBlocker() {
    if (genericBlocker) genericBlocker->Show();
}

void MainMenu::HideGenericBlocker() {
    if (genericBlocker) genericBlocker->Hide();
}

}  // namespace Quarrystone::Drovn::Game
