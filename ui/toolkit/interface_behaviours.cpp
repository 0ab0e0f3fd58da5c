/*
 * Hides objects around battles, plays click sounds, opens links, swaps fallback fonts, moves
 * dragged tiles and counts down clocks, each in a component of its own. The battle and sound
 * components reach the rest of the game through BehaviourHost and take its absence as no battle or
 * nothing to do. FontFallbackSwitcher shares one flag per engine so that a single instance
 * listens. Scene references are tested before use, so an unset one is skipped.
 */
#include "ui/toolkit/interface_behaviours.h"

#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/text/localization.h"
#include "platform/text/number_format.h"
#include "platform/ui/canvas.h"
#include "ui/toolkit/behaviour_host.h"

namespace Quarrystone::Drovn::Game {

namespace {

BehaviourHost::Battle BattleState(Platform::Engine& engine) {
    BehaviourHost* host = BehaviourHost::Of(engine);
    return host ? host->BattleState() : BehaviourHost::Battle::None;
}

}  // namespace

// ---- HideDuringBattle -----------------------------------------------------------------------

void HideDuringBattle::OnCreate() {
    BehaviourHost* host = BehaviourHost::Of(engine());
    const auto controller = host ? host->ApplicationController() : std::nullopt;
    if (!controller || !controller->instance) return;
    // Remembered so that OnDestroyed can tell whether the events subscribed to below still exist.
    savedInstance = controller->instance;
    if (controller->menuSceneActivated)
        activated_ = controller->menuSceneActivated->SubscribeScoped([this] { OnMenuSceneActivated(); });
    if (controller->menuSceneDeactivated)
        deactivated_ = controller->menuSceneDeactivated->SubscribeScoped([this] { OnMenuSceneDeactivated(); });
}

void HideDuringBattle::OnDestroyed() {
    if (savedInstance) {
        activated_.Reset();
        deactivated_.Reset();
    } else {
        // The controller has gone with its events: nothing to take the handlers from.
        activated_.Release();
        deactivated_.Release();
    }
}

void HideDuringBattle::OnMenuSceneActivated() {
    if (disablerObject) disablerObject->SetActive(true);
}

void HideDuringBattle::OnMenuSceneDeactivated() {
    if (disablerObject) disablerObject->SetActive(false);
}

// ---- HideForLocalBattle, HideOnBattleStart --------------------------------------------------

void HideForLocalBattle::OnFrame() {
    // Set in both directions on every frame, so the object returns when the battle is gone, and a
    // change made to its active flag elsewhere lasts only until the next OnFrame.
    if (disablerObject) disablerObject->SetActive(BattleState(engine()) == BehaviourHost::Battle::None);
}

void HideOnBattleStart::OnFrame() {
    if (!checkForHide || BattleState(engine()) != BehaviourHost::Battle::Started) return;
    checkForHide = false;
    if (disablerObject) disablerObject->SetActive(false);
}

// ---- PlayOnClick ----------------------------------------------------------------------------

void PlayOnClick::PlaySound() {
    if (BehaviourHost* host = BehaviourHost::Of(engine())) host->PlayUISound(audioClipName, 1.0f);
}

// ---- OpenHyperlinks -------------------------------------------------------------------------

void OpenHyperlinks::OnCreate() {
    Platform::GameObject* top = &object();
    while (top->parent()) top = top->parent();
    const Platform::Canvas* canvas = top->Find<Platform::Canvas>();
    Platform::IUiCamera* camera = canvas ? canvas->worldCamera() : nullptr;
    if (auto* component = dynamic_cast<Platform::Component*>(camera)) pCamera = *component;
}

void OpenHyperlinks::OnPointerClick(Platform::PointerEventData& e) {
    if (!pCamera) return;
    const Platform::RichText* text = object().Find<Platform::RichText>();
    if (!text) return;
    const int link = text->FindIntersectingLink(e.position);
    // A negative index means no link was hit, and must not reach the cast to size_t, where -1
    // would become a huge index.
    if (link < 0) return;
    // Link ids come from server texts: the opener lets only https:, market: and mailto: through.
    engine().application().OpenUrl(text->Links()[static_cast<size_t>(link)].id);
}

// ---- FontFallbackSwitcher -------------------------------------------------------------------

void FontFallbackSwitcher::OnCreate() {
    bool& registered = hasRegistered(engine());
    if (registered) return;
    localize_ = Platform::Localization::Of(engine()).changed.SubscribeScoped([this](const std::string&) { OnLocalize(); });
    registered = true;
    registered_ = true;
}

void FontFallbackSwitcher::OnLocalize() {
    const std::string& language = Platform::Localization::Of(engine()).Language();
    std::shared_ptr<Platform::FontAsset> font;
    for (const FontFallback& fallback : fontFallbacks)
        if (fallback.languageCode == language) font = fallback.fontAsset;
    // With no entry for the language, or a null font in the last matching one, the table keeps the
    // previous language's font.
    if (!font || !mainFontAsset) return;
    auto& table = mainFontAsset->fallbackFontAssetTable;
    if (table.size() > 1) table.erase(table.begin() + 1, table.end());
    table.push_back(std::move(font));
}

void FontFallbackSwitcher::Unregister() {
    localize_.Reset();
    // Only the instance that set the shared flag may clear it; if one that never listened did so,
    // the next switcher created would listen beside the first.
    if (registered_) hasRegistered(engine()) = false;   // the next switcher created listens
    registered_ = false;
}

void FontFallbackSwitcher::OnAppQuit() {
    Unregister();
    if (!mainFontAsset) return;
    auto& table = mainFontAsset->fallbackFontAssetTable;
    if (table.size() > 1) table.erase(table.begin() + 1, table.end());
}

void FontFallbackSwitcher::OnDestroyed() { Unregister(); }

// ---- ToggleUIButton -------------------------------------------------------------------------

void ToggleUIButton::ToggleUI() {
    // Uses the own flag because the state in the hierarchy is false under an inactive parent
    // whatever that flag says, so a toggle there could only switch on.
    if (toggle) toggle->SetActive(!toggle->ActiveSelf());
}

// ---- UIDraggable ----------------------------------------------------------------------------

void UIDraggable::Initialize(const std::string& sprite1, const std::string& sprite2, const std::string& sprite3,
                             const std::string& text1, const std::string& text2, const std::string& text3,
                             bool removeObjectOnDragEnd) {
    if (graphicDisplay1) graphicDisplay1->sprite = sprite1;
    if (graphicDisplay2) graphicDisplay2->sprite = sprite2;
    if (graphicDisplay3) graphicDisplay3->sprite = sprite3;
    if (displayText1) displayText1->SetText(text1);
    if (displayText2) displayText2->SetText(text2);
    if (displayText3) displayText3->SetText(text3);
    removeOnEnd = removeObjectOnDragEnd;
}

void UIDraggable::OnDrag(Platform::PointerEventData& e) {
    // Measured from the press, not from the last event. Pressed at (100, 100) with the default 40
    // pixels, the tile stays put at (130, 100) and jumps to the pointer at (150, 100); if the
    // pointer comes back inside, it stays where it was last placed.
    dragVector = e.position - e.pressPosition;
    if (glm::length(dragVector) > minSwipePixelDistance)
        transform().SetPosition({e.position.x + dragAnchor.x, e.position.y + dragAnchor.y, 0.0f});
}

void UIDraggable::OnEndDrag(Platform::PointerEventData&) {
    // By index: a callback may add more, which then run too.
    for (size_t i = 0; i < onDragEndCallback.size(); ++i)
        if (onDragEndCallback[i]) {
            // The copy outlives a reallocation of the vector, which an added callback can cause
            // while this one runs.
            const std::function<void()> callback = onDragEndCallback[i];
            callback();
        }
    if (removeOnEnd) engine().Destroy(object());
}

// ---- UIClockTextCounter ---------------------------------------------------------------------

std::string UIClockTextCounter::ClockText(float seconds) {
    // Truncated toward zero, kept inside the 32-bit range (and 0 for not a number).
    const auto whole = [](double v) -> int32_t {
        // Only not a number differs from itself. The range checks below precede the cast because
        // converting a double outside the int32_t range is undefined.
        if (!(v == v)) return 0;
        if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
        if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
        return static_cast<int32_t>(v);
    };
    // 3725 gives 1 hour, 62 % 60 = 2 minutes and 5 seconds, so 01:02:05. Hours do not wrap at 24,
    // and below zero the parts turn negative, as % keeps the sign: -65 gives 0, -1 and -5.
    const int32_t r = whole(seconds);
    const int32_t hours = r / 3600;
    const int32_t minutes = whole(static_cast<double>(seconds / 60.0f)) % 60;
    const int32_t secs = r % 60;
    return Platform::FormatNumber(hours, "00") + ":" + Platform::FormatNumber(minutes, "00") + ":" +
           Platform::FormatNumber(secs, "00");
}

void UIClockTextCounter::OnCreate() {
    if (Platform::Text* text = object().Find<Platform::Text>()) clockText = *text;
    rSeconds = static_cast<float>(engine().random().Range(minSeconds, maxSeconds));
}

void UIClockTextCounter::OnFrame() {
    if (!clockText) return;
    // Derived anew from the engine clock each frame, so no rounding error builds up: with rSeconds
    // 3600 and Now at 100 the text is 00:58:20.
    const float r = rSeconds - static_cast<float>(engine().time().Now());
    clockText->SetText(ClockText(r));
}

// ---- UIDisabler -----------------------------------------------------------------------------

void UIDisabler::OnCreate() {
    if (!IsActive() || !disableOnAwake) return;
    if (disableOnAwakeDelay > 0) StartRoutine(DisableInSeconds(disableOnAwakeDelay));
    else object().SetActive(false);
}

Platform::Routine UIDisabler::DisableInSeconds(float seconds) {
    float elapsed = 0;
    while (true) {
        // Tested before the first wait, so zero seconds acts at once; at 0.02 per frame, 0.05
        // seconds is passed on the third frame, at 0.06.
        if (elapsed >= seconds) {
            object().SetActive(false);
            co_return;
        }
        co_await Platform::NextFrame();
        elapsed += engine().time().Delta();
    }
}

}  // namespace Quarrystone::Drovn::Game
