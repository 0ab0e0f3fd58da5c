/*
 * Describes the options popup as one tree of toolkit nodes, wired to OptionsScreen and
 * LanguageSwitch by member pointers. Small helpers make a button, a row's label, a slider, a
 * toggle and a language cell; the page and the device link panel are put together from them.
 * OptionsDescription hangs both under one dimmed panel, on a root that carries the screen
 * component, so the helpers' bindings have their target there. Every node that the screen later
 * changes is reached through a bound reference, so a node without its Bind leaves that reference
 * unset.
 */
#include "ui/menu/options/options_template.h"

#include <utility>

#include "ui/menu/menu_template_parts.h"
#include "ui/menu/options/options_screen.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Toolkit::Node;
using Toolkit::Role;
namespace Anchor = Toolkit::Anchor;
using Platform::Color;
using MenuParts::Label;

// The layout's numbers, in units of the reference size. Places are offsets from the parent's
// centre, with y growing upward: the title sits at 700 on a page whose half height is 780.
// Changing one size usually means checking its neighbours, as nothing here computes one from
// another.
constexpr struct {
    int order = 70;   // over the pages and the header
    glm::vec2 reference{1080, 1920};
    Color dim{0, 0, 0, 0.6f}, page{0.13f, 0.15f, 0.22f, 1}, button{0.25f, 0.32f, 0.5f, 1}, close{0.7f, 0.25f, 0.25f, 1};
    Color track{0.08f, 0.08f, 0.12f, 1}, fill{0.35f, 0.75f, 1.0f, 1}, handle{0.95f, 0.95f, 1.0f, 1};
    Color box{0.2f, 0.22f, 0.3f, 1}, check{0.4f, 0.9f, 0.45f, 1}, badge{0.9f, 0.2f, 0.2f, 1}, text{1, 1, 1, 1};
    Color field{0.05f, 0.05f, 0.08f, 1}, error{1.0f, 0.45f, 0.4f, 1};
    glm::vec2 pageSize{940, 1560};
    float titleY = 700, titleFont = 64, font = 40, smallFont = 34;
    glm::vec2 closeAt{400, 700}, closeSize{100, 100};
    // A row's label and control meet without overlapping: the label spans -250 ± 180, that is -430
    // to -70, and the slider 170 ± 240, that is -70 to 410. Widening either needs a shift of its
    // x.
    float labelX = -250, controlX = 170;
    glm::vec2 labelSize{360, 90}, sliderSize{480, 50}, handleSize{50, 80}, toggleSize{90, 90}, checkInset{18, 18};
    float sfxY = 540, musicY = 420, qualityY = 300, redZoneY = 180;
    // Five columns take 5 * 160 + 4 * 14 = 856 of the page's 940. Ten codes make two rows, 194
    // high, so the grid covers -117 to 77. A third row would still fit between the red-zone
    // toggle, which ends at 135, and the buttons, which begin at -185; a fourth would not.
    glm::vec2 languagesAt{0, -20}, languageCell{160, 90}, languageSpacing{14, 14};
    int languageColumns = 5;
    glm::vec2 wideButton{400, 110};
    // Two columns of wide buttons: at ±220 with a half width of 200 they leave 40 between them,
    // and rows 140 apart leave 30 between buttons 110 high.
    glm::vec2 deviceLinkAt{-220, -240}, facebookAt{220, -240}, supportAt{-220, -380}, creditsAt{220, -380},
        privacyAt{-220, -520}, termsAt{220, -520};
    // Relative to the support button, whose half size is 200 by 55: the badge reaches 212 and 72,
    // so it overhangs the upper right corner on purpose of being seen.
    glm::vec2 badgeAt{180, 40}, badgeSize{64, 64};
    glm::vec2 linkBoxSize{860, 760};
    glm::vec2 linkTextAt{0, 180}, linkTextSize{760, 200}, linkCodeAt{0, -20}, linkCodeSize{700, 120};
    glm::vec2 linkFieldAt{0, 0}, linkFieldSize{700, 110}, linkLeftAt{-200, -200}, linkRightAt{200, -200},
        linkEnterAt{0, -200};
    glm::vec2 linkCloseAt{370, 320};
    float codeFont = 56;
} N;

// Returns the node by value, so that the caller can go on chaining OnClick, Bind or further
// children, as the support button does to add its badge. The label's box is the button's whole
// size.
Node PlainButton(std::string name, glm::vec2 at, glm::vec2 size, Color color, std::string_view label) {
    Node node(std::move(name));
    node.Anchor(Anchor::Center).At(at).Size(size).Image(color).Button().Children(
        Label("Label", {0, 0}, size, N.smallFont, N.text, label));
    return node;
}

// Takes the same y as the control of its row; the text is aligned left so that all labels begin at
// one edge whatever their length.
Node SettingLabel(std::string name, float y, std::string_view text) {
    return Label(std::move(name), {N.labelX, y}, N.labelSize, N.font, N.text, text, Platform::TextAnchor::MiddleLeft);
}

// Both volume sliders come from here; the caller hands over the handler and the reference that
// tell them apart. The range of 0 to 1 also bounds a stored volume: 3 shows as 1 and -1 as 0. Fill
// and handle take no hits, so a press anywhere on them lands on the track, which carries the
// slider.
Node Volume(const char* name, float y, void (OptionsScreen::*changed)(float),
            Platform::Ref<Platform::Slider> OptionsScreen::*member) {
    return Node(name).Anchor(Anchor::Center).At({N.controlX, y}).Size(N.sliderSize).Image(N.track)
               .Slider(0, 1, 1).OnValueChanged(changed).Bind(member).Children(
                             Node("Fill").Anchors({0, 0}, {1, 1}).Offsets({0, 0}, {0, 0}).Image(N.fill).Hits(false)
                                 .Part(Role::SliderFill),
                             Node("Handle").Anchor(Anchor::Left).Size(N.handleSize).Image(N.handle).Hits(false)
                                 .Part(Role::SliderHandle));
}

// The box of 90 with insets of 18 leaves a mark of 54. The mark takes no hits, leaving the press
// to the box. No state is chosen here: the screen sets the toggle from the preferences.
Node Check(const char* name, float y, void (OptionsScreen::*changed)(bool),
           Platform::Ref<Platform::Toggle> OptionsScreen::*member) {
    return Node(name).Anchor(Anchor::Center).At({N.controlX, y}).Size(N.toggleSize).Image(N.box).Toggle()
               .OnValueChanged(changed).Bind(member).Children(
                             Node("Check").Stretch({N.checkInset.x, N.checkInset.y, N.checkInset.x, N.checkInset.y})
                                 .Image(N.check).Hits(false).Part(Role::CheckMark));
}

// The node is named by its code, which makes it reachable as "Languages/fr". The lambda holds its
// own copy of the code, so it does not depend on how long the reference lives. The toggle is bound
// to the LanguageSwitch on the same node, not to OptionsScreen: each language handles its own
// change. The index that Repeat passes is not needed.
Node Language(const std::string& code, size_t) {
    return Node(code).Image(N.box).Toggle().With<LanguageSwitch>()
               .Configure<LanguageSwitch>([code](LanguageSwitch& s) { s.Language = code; })
               .Bind(&LanguageSwitch::toggle).OnValueChanged(&LanguageSwitch::LanguageToggleChange)
               .Children(Node("Check").Stretch({6, 6, 6, 6}).Image(N.check).Hits(false).Part(Role::CheckMark),
                                   Label("Label", {0, 0}, N.languageCell, N.smallFont, N.text, code));
}

// Has no OptionsScreen of its own, so its bindings work only below the root that
// OptionsDescription makes. The badge starts inactive with a placeholder "0" and waits for
// UpdateSupportBadge.
Node Page() {
    return Node("Page").Anchor(Anchor::Center).Size(N.pageSize).Image(N.page).Bind(&OptionsScreen::pageContainer).Children(
        Label("Title", {0, N.titleY}, {600, 100}, N.titleFont, N.text, "Options"),
        PlainButton("Close", N.closeAt, N.closeSize, N.close, "X").OnClick(&OptionsScreen::Hide),
        SettingLabel("SoundLabel", N.sfxY, "Sound"),
        Volume("Sound", N.sfxY, &OptionsScreen::OnSXFVolumeChange, &OptionsScreen::sfxSlider),
        SettingLabel("MusicLabel", N.musicY, "Music"),
        Volume("Music", N.musicY, &OptionsScreen::OnMusicVolumeChange, &OptionsScreen::musicSlider),
        SettingLabel("LowQualityLabel", N.qualityY, "Low quality"),
        Check("LowQuality", N.qualityY, &OptionsScreen::OnQualityChanged, &OptionsScreen::lowQualityToggle),
        SettingLabel("RedZoneLabel", N.redZoneY, "Red-zone tactics"),
        Check("RedZone", N.redZoneY, &OptionsScreen::OnRedZoneChanged, &OptionsScreen::redZoneToggle),
        Node("Languages").Anchor(Anchor::Center).At(N.languagesAt)
            .Grid(N.languageCell, N.languageSpacing, N.languageColumns)
            .FitContent(Platform::ContentSizeFitter::FitMode::PreferredSize, Platform::ContentSizeFitter::FitMode::PreferredSize)
            .ToggleGroup(true).Bind(&OptionsScreen::langToggles)   // switched off: no toggle turns on by itself
            .Repeat(OptionsLanguages(), Language),
        PlainButton("DeviceLink", N.deviceLinkAt, N.wideButton, N.button, "Link a device")
            .OnClick(&OptionsScreen::ShowDeviceLinkOptions),
        PlainButton("Facebook", N.facebookAt, N.wideButton, N.button, "").OnClick(&OptionsScreen::FacebookClick)
            .Bind(&OptionsScreen::facebookButton),
        PlainButton("Support", N.supportAt, N.wideButton, N.button, "Support").OnClick(&OptionsScreen::SupportClick)
            .Children(Node("Badge").Active(false).Anchor(Anchor::Center).At(N.badgeAt).Size(N.badgeSize)
                                    .Image(N.badge).Hits(false).Bind(&OptionsScreen::supportBadge).Children(
                                        Label("Count", {0, 0}, N.badgeSize, N.smallFont, N.text, "0")
                                            .Bind(&OptionsScreen::supportBadgeText))),
        PlainButton("Credits", N.creditsAt, N.wideButton, N.button, "Credits").OnClick(&OptionsScreen::OnCreditsPress),
        PlainButton("Privacy", N.privacyAt, N.wideButton, N.button, "Privacy")
            .OnClick(&OptionsScreen::OnPrivacyPolicyPress),
        PlainButton("Terms", N.termsAt, N.wideButton, N.button, "Terms").OnClick(&OptionsScreen::OnTermsConditionsPress));
}

// All four views stretch over the same box, so two active at once would overlap. Each starts
// inactive, and the screen has to switch one on.
Node Section(const char* name, Platform::Ref<Platform::GameObject> OptionsScreen::*member) {
    return Node(name).Stretch().Active(false).Bind(member);
}

// Starts inactive above the page. Going back and the cross both end in HideDeviceLinkOptions, so
// either way runs the same cleanup. The cross is a sibling of the four sections and not part of
// one, which keeps it there in every view. The code's label is given no text here; it is filled
// when a code arrives.
Node DeviceLinkPanel() {
    const glm::vec2 text = N.linkTextSize;
    return Node("DeviceLinkPopup").Stretch().Image(N.dim).Active(false).ClosesOnBack(&OptionsScreen::HideDeviceLinkOptions)
        .Bind(&OptionsScreen::deviceLinkPopup).Children(
        Node("Box").Anchor(Anchor::Center).Size(N.linkBoxSize).Image(N.page).Children(
            Section("Initial", &OptionsScreen::initialOptions).Children(
                Label("Text", N.linkTextAt, text, N.font, N.text, "Move this account to another device?"),
                PlainButton("OldDevice", N.linkLeftAt, N.wideButton, N.button, "This is the old one")
                    .OnClick(&OptionsScreen::OldDeviceClick),
                PlainButton("NewDevice", N.linkRightAt, N.wideButton, N.button, "This is the new one")
                    .OnClick(&OptionsScreen::NewDeviceClick)),
            Section("OldDeviceSection", &OptionsScreen::oldDeviceLinkSection).Children(
                Label("Text", N.linkTextAt, text, N.font, N.text, "Enter this code on the new device"),
                Label("Code", N.linkCodeAt, N.linkCodeSize, N.codeFont, N.text).Bind(&OptionsScreen::deviceLinkDisplay)),
            Section("NewDeviceSection", &OptionsScreen::newDeviceLinkSection).Children(
                Label("Text", N.linkTextAt, text, N.font, N.text, "The code the old device shows"),
                Node("Input").Anchor(Anchor::Center).At(N.linkFieldAt).Size(N.linkFieldSize).Image(N.field)
                    .InputField(Platform::InputField::LineType::SingleLine, 64).Bind(&OptionsScreen::deviceLinkInput)
                    .Children(Node("Text").Stretch().Text("").FontSize(N.font).Color(N.text).Hits(false).Part(Role::InputText)),
                PlainButton("Enter", N.linkEnterAt, N.wideButton, N.button, "Link")
                    .OnClick(&OptionsScreen::EnterDeviceLinkString)),
            Section("ErrorSection", &OptionsScreen::errorSection).Children(
                Label("Text", N.linkTextAt, text, N.font, N.error, "The code was not accepted")),
            PlainButton("Close", N.linkCloseAt, N.closeSize, N.close, "X").OnClick(&OptionsScreen::HideDeviceLinkOptions)));
}

}  // namespace

// Built on the first call and kept for the program's life, so the returned reference stays valid.
// The codes are compared exactly, case included: "EN" here would not light up for a current
// language of "en".
const std::vector<std::string>& OptionsLanguages() {
    static const std::vector<std::string> codes{"en", "es", "id", "fr", "pt-br", "ru", "ko", "ja", "zh-cn", "zh-tw"};
    return codes;
}

// The root keeps the canvas and the components, while the handler's disabler is the Panel below
// it: closing the popup hides the Panel and leaves OptionsScreen alive to receive badge counts.
// The device link panel comes after the page so that it lies over it. The root has no name;
// whoever instantiates it gives one.
Node OptionsDescription() {
    return Node("").Stretch().Canvas(Platform::RenderMode::ScreenSpaceOverlay, N.order).Scaler(N.reference, 1)
               .With<OptionsScreen>().Popup(&OptionsScreen::Hide).Bind(&OptionsScreen::disabler).Children(
                             Node("Panel").Stretch().Image(N.dim).Bind(&PopupHandler::disabler).Children(
                                 Page(), DeviceLinkPanel()));
}

ScreenTemplate OptionsScreenTemplate() { return {Toolkit::PrefabOf(OptionsDescription())}; }

}  // namespace Quarrystone::Drovn::Game
