/*
 * Runs the form in which a player founds a clan or, when already in one, edits its settings, plus
 * the badge editor opened from it. Show picks the mode and fills the fields, the button handlers
 * change them and redraw, and CreateClan or OnSavePress sends them off and hides the form. The
 * badge is held twice: the clan indices are what gets sent, while the selection indices are a
 * working copy that ShowIconSelection fills and ClanIconSubmit writes back. Badge indices start at
 * 1, and the tier is held one higher than in the clan's data.
 */
#include "ui/clan/browse/clan_creation.h"

#include <algorithm>

#include "app/game_master.h"
#include "platform/text/number_format.h"
#include "platform/ui/canvas.h"
#include "presentation/shop.h"
#include "rules/shared_constants.h"
#include "server/clan_requests.h"
#include "ui/clan/browse/browse_clans.h"
#include "ui/clan/lines/clan_lines.h"
#include "ui/toolkit/member_tween.h"
#include "ui/toolkit/placed_copy.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;

namespace {

// The form's tier runs from 1 to this value and wraps at both ends; it is sent less one, so 0 to
// 8.
constexpr int32_t kCreationMaxTier = 9;
constexpr float kCreationReservedHeight = 68;   // canvas units the page leaves besides the footer's buttons
// Show puts these on the two input fields each time the form opens; nothing here checks the
// lengths again before sending.
constexpr int kCreationNameLimit = 20, kCreationDescriptionLimit = 100;

// The open animations: the dimming image fades in while the content grows to its size.
constexpr struct {
    // The two fade values are the final opacity of the dimming image, lighter behind the form than
    // behind the badge editor. Both windows share the durations and the starting scale.
    float formFade = 0.38f, editorFade = 0.63f, fadeSeconds = 0.5f;
    float scaleFrom = 0.85f, scaleSeconds = 0.25f;
} kCreationOpen;

// The values are the part numbers LastIndex and StepSelection take. LastIndex compares with plain
// 0 and 1 and treats any other number as the background, so the order here must stay in step with
// it.
enum CreationBadgePart { kCreationIcon = 0, kCreationBorder = 1, kCreationBackground = 2 };

// A reference that is not set is skipped, so a form laid out without some of these objects still
// works.
void CreationSetActive(const Platform::Ref<Platform::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

// There is no general body, so an enum type without its own specialization fails to link instead
// of giving a wrong name.
template <class E>
std::string CreationEnumName(E value);
template <>
std::string CreationEnumName(SDD::ClanLocationType value) {
    // These words become the first half of a location key, as in "Country_" plus a code, so
    // changing one changes the key that OnLocationSelection has to take apart.
    switch (value) {
        case SDD::ClanLocationType::Continent: return "Continent";
        case SDD::ClanLocationType::Country: return "Country";
        case SDD::ClanLocationType::All: return "All";
        default: return "International";
    }
}

// Null without a coordinator or without a menu, so callers test the result before using it.
MainMenuUI* CreationMenu(PlayerModelCoordinator* pmc) { return pmc ? pmc->mainMenu.get() : nullptr; }

// Bounds-checked access: a negative index or one past the end gives null. The pointer goes into
// the list itself and holds only as long as the list is not changed.
template <class T>
const T* CreationAt(const std::vector<T>& list, int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < list.size() ? &list[static_cast<size_t>(index)] : nullptr;
}

// The images of one badge (any may be missing): the icon, the border in its colour and with the
// border material, the mask that goes with the border, the background.
struct CreationBadgeImages {
    // Plain pointers, filled for a single paint call and not kept. A null one means that part is
    // not drawn.
    Platform::Image *icon = nullptr, *border = nullptr, *mask = nullptr, *background = nullptr;
};

// An index outside its list leaves the image's previous sprite in place. The sprite lists are
// checked one by one, so a border without a matching colour still gets its sprite.
void CreationPaintBadge(const SpriteManager& sprites, const CreationBadgeImages& images, int32_t icon, int32_t border,
                        int32_t background) {
    if (images.icon)
        if (const auto* sprite = CreationAt(sprites.clanIcons, icon)) images.icon->sprite = *sprite;
    if (images.border) {
        if (const auto* sprite = CreationAt(sprites.clanBorders, border)) images.border->sprite = *sprite;
        if (const auto* colour = CreationAt(sprites.clanBorderColors, border)) images.border->SetColor(*colour);
        // Set whatever the index, unlike the sprite and the colour.
        images.border->material = sprites.clanBorderMaterial;
    }
    // The mask has no index of its own: it is looked up by the border's, so the two lists must run
    // in the same order.
    if (images.mask)
        if (const auto* sprite = CreationAt(sprites.clanMasks, border)) images.mask->sprite = *sprite;
    if (images.background)
        if (const auto* sprite = CreationAt(sprites.clanBackgrounds, background)) images.background->sprite = *sprite;
}

}  // namespace

const SDD::Player* ClanCreationOptionsUI::Player() const { return pmc ? pmc->player.get() : nullptr; }

// The highest index that may be chosen for a part. With 12 icons it is 11, and entry 0 is never
// offered. An empty or one-entry list still gives 1, because the callers clamp to 1..LastIndex and
// std::clamp needs a lower bound no greater than the upper.
int32_t ClanCreationOptionsUI::LastIndex(int part) const {
    SpriteManager* sprites = SpriteManager::instance(engine());
    if (!sprites) return 1;
    const size_t size = part == 0 ? sprites->clanIcons.size() : part == 1 ? sprites->clanBorders.size() : sprites->clanBackgrounds.size();
    return std::max<int32_t>(1, static_cast<int32_t>(size) - 1);
}

// Sets the page's height to what is left of the root canvas between the page's top offset and the
// footer buttons. On a canvas 1080 wide and 1920 high, with the page at y -170 and a button ratio
// of 5.4, the buttons take 1080 / 5.4 = 200 and the page gets 1920 - 170 - 68 - 200 = 1482.
void ClanCreationOptionsUI::ResizePage() {
    // The ratio is a divisor below, so zero or less leaves the page at its present size.
    if (!resizeCanvasToScreen || !pageContainer || footerButtonsAspectRatio <= 0) return;
    const Platform::Canvas* canvas = object().FindInParents<Platform::Canvas>();
    if (!canvas) return;
    // Measured on the root canvas, as the nearest one up the tree may be nested and smaller than
    // the screen.
    const Platform::Rect root = Platform::RectOf(canvas->rootCanvas().object()).rect();
    const float height = root.height + pageContainer->anchoredPosition().y - kCreationReservedHeight -
                         root.width / footerButtonsAspectRatio;
    // On a very short canvas the sum can drop below zero; the height then stops at 0.
    pageContainer->SetSizeWithCurrentAnchors(Platform::RectTransform::Axis::Vertical, std::max(0.0f, height));
}

// Fills the fields before activating the object, so the form does not appear with the values of
// its last use. A null coordinator keeps the one from an earlier call.
void ClanCreationOptionsUI::Show(PlayerModelCoordinator* coordinator) {
    if (coordinator) pmc = *coordinator;
    if (nameInput) nameInput->characterLimit = kCreationNameLimit;
    if (descriptionInput) descriptionInput->characterLimit = kCreationDescriptionLimit;
    Platform::Engine& eng = engine();
    const SDD::Player* player = Player();
    // Settings mode needs both the clan's data and a non-empty clan ID on the player; if either is
    // missing the form opens for creation. From here on a null clan means creation.
    const SDD::Clan* clan = pmc && pmc->playerClan && player && player->ClanID && !player->ClanID->empty() ? &*pmc->playerClan : nullptr;
    CreationSetActive(closeButton, clan);
    CreationSetActive(darkenedPanel, clan);
    CreationSetActive(createButton, !clan);
    CreationSetActive(nameField, !clan);
    CreationSetActive(saveButton, clan);
    if (titleLabel) titleLabel->SetText(BrowseText(eng, clan ? "ClanOptions" : "ClanCreation"));
    std::string location;
    if (clan) {
        clanIconIndex = clan->Icon;
        clanBackgroundIndex = clan->Background;
        clanBorderIndex = clan->Border;
        // Rebuilds the key that the location picker would deliver, so both ways in go through
        // OnLocationSelection. International has nothing before the underscore and ignores any
        // stored location; a country with code "DE" gives "Country_DE".
        location = clan->LocationType == SDD::ClanLocationType::International
                       ? "_International"
                       : CreationEnumName(clan->LocationType) + "_" + clan->Location.value_or("");
        recruitmentType = clan->Recruitment;
        // The clan counts tiers from 0 and the form from 1, so a stored 0 shows as 1. SendCreation
        // and OnSavePress take the one off again.
        minimumTier = clan->MinimumTier + 1;
        inactiveDaysAutoKick = clan->InactiveDaysAutoKick;
        inactiveDaysAutoDemote = clan->InactiveDaysAutoDemote;
        if (descriptionInput) descriptionInput->SetText(clan->Description.value_or(""));
    } else {
        clanIconIndex = clanBackgroundIndex = clanBorderIndex = 1;
        // The player's own country is the suggested location; with no country code known, the new
        // clan starts as international.
        const bool hasCountry = player && player->Info && player->Info->CountryCode && !player->Info->CountryCode->empty();
        location = hasCountry ? "Country_" + *player->Info->CountryCode : "_International";
        GameMaster* master = GameMaster::instance(eng);
        const SDD::MetaRuleset* meta = master && master->MetaRuleset ? &*master->MetaRuleset : nullptr;
        // Without the rules the price shown is 0. CreateClan works out the cost in the same way,
        // so the label and the charge agree.
        const int32_t cost = meta && meta->clanRuleset ? meta->clanRuleset->creationGoldCost : 0;
        if (costLabel) costLabel->SetText(Platform::FormatNumber(cost, "N0"));
    }
    // Must follow the branches above, which only prepare the key: this call sets the type, the
    // code and the label.
    OnLocationSelection(location);
    RefreshLabels();
    ShowBadge();
    object().SetActive(true);
    isShowing_ = true;
    if (contentRoot) PlayOpen();
}

// Uses contentRoot without a test, so the caller has to make sure it is set, as Show does.
void ClanCreationOptionsUI::PlayOpen() {
    // Stops a run still in progress, which would otherwise go on writing the same opacity and
    // scale as the new one.
    openSequence.Kill();
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    openSteps.clear();
    Toolkit::Timeline t{tweens, &openSteps};
    if (contentFade) {
        contentFade->SetAlpha(0);
        t.Append(Toolkit::TweenAlpha(tweens, *contentFade, kCreationOpen.formFade, kCreationOpen.fadeSeconds)
                     .SetEase(Platform::Ease::OutQuint),
                 "dimmer fades in");
    }
    Platform::Transform& content = contentRoot->transform();
    content.SetLocalScale(glm::vec3(kCreationOpen.scaleFrom));
    // Joined rather than appended, so the growth runs alongside the fade: the content reaches full
    // size after 0.25 seconds while the dimming goes on to 0.5. OutBack overshoots the full size
    // slightly before settling.
    t.Join(Toolkit::TweenLocalScale(tweens, content, glm::vec3(1), kCreationOpen.scaleSeconds).SetEase(Platform::Ease::OutBack),
           "content grows");
    openSequence = t.sequence;
    openSequence.SetTarget(*this);
}

// The badge editor is closed first, so it is not still open when the form is next shown. Choices
// not submitted there are dropped.
void ClanCreationOptionsUI::Hide() {
    CloseIconSelection();
    object().SetActive(false);
    isShowing_ = false;
}

void ClanCreationOptionsUI::RefreshLabels() {
    Platform::Engine& eng = engine();
    // The text key ends in the enum's number, so type 1 looks up "ClanRecruitment1". Renumbering
    // the enum would change which text appears.
    if (recruitmentLabel)
        recruitmentLabel->SetText(BrowseText(eng, "ClanRecruitment" + std::to_string(static_cast<int32_t>(recruitmentType))));
    if (tierLabel) tierLabel->SetText(std::to_string(minimumTier));
    // Zero days stands for no automatic kick and is shown as a dash.
    if (autoKickLabel) autoKickLabel->SetText(inactiveDaysAutoKick == 0 ? "-" : std::to_string(inactiveDaysAutoKick));
}

// Clamps the stored indices themselves, not just the ones painted, so what is sent later is in
// range too. With a last index of 11, a clan's icon 40 becomes 11 and 0 becomes 1.
void ClanCreationOptionsUI::ShowBadge() {
    clanIconIndex = std::clamp(clanIconIndex, 1, LastIndex(kCreationIcon));
    clanBorderIndex = std::clamp(clanBorderIndex, 1, LastIndex(kCreationBorder));
    clanBackgroundIndex = std::clamp(clanBackgroundIndex, 1, LastIndex(kCreationBackground));
    if (const SpriteManager* sprites = SpriteManager::instance(engine()))
        CreationPaintBadge(*sprites, {clanIcon.get(), clanBorder.get(), clanMask.get(), clanBackground.get()}, clanIconIndex,
                           clanBorderIndex, clanBackgroundIndex);
}

// A tile press goes straight to the form's badge and closes the editor. The working copy is passed
// over, so changes stepped to for the other two parts are lost.
void ClanCreationOptionsUI::SetClanIcon(int32_t index) {
    clanIconIndex = index;
    CloseIconSelection();
    ShowBadge();
}
void ClanCreationOptionsUI::SetClanBorder(int32_t index) {
    clanBorderIndex = index;
    CloseIconSelection();
    ShowBadge();
}
void ClanCreationOptionsUI::SetClanBackground(int32_t index) {
    clanBackgroundIndex = index;
    CloseIconSelection();
    ShowBadge();
}

// ----- the badge editor -----

void ClanCreationOptionsUI::ShowIconSelection() {
    // Without its object the editor cannot open, and the form's badge stays as it is.
    if (!iconSelectionUI) return;
    iconSelectionUI->SetActive(true);
    MakeTiles();
    // The working copy starts from the form's badge on each opening, which discards whatever an
    // earlier, cancelled session left behind.
    selectionClanIconIndex = clanIconIndex;
    selectionClanBorderIndex = clanBorderIndex;
    selectionClanBackgroundIndex = clanBackgroundIndex;
    ShowSelection();
    PlayIconSelectionOpen();
}

void ClanCreationOptionsUI::PlayIconSelectionOpen() {
    // The editor has its own sequence and step list, so opening it does not disturb the form's
    // animation. Unlike contentRoot, the container is optional here.
    iconCreateOpenSequence.Kill();
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    iconOpenSteps.clear();
    Toolkit::Timeline t{tweens, &iconOpenSteps};
    if (iconSelectionFade) {
        iconSelectionFade->SetAlpha(0);
        t.Append(Toolkit::TweenAlpha(tweens, *iconSelectionFade, kCreationOpen.editorFade, kCreationOpen.fadeSeconds)
                     .SetEase(Platform::Ease::OutQuint),
                 "dimmer fades in");
    }
    if (iconSelectionContainer) {
        Platform::Transform& container = iconSelectionContainer->transform();
        container.SetLocalScale(glm::vec3(kCreationOpen.scaleFrom));
        t.Join(Toolkit::TweenLocalScale(tweens, container, glm::vec3(1), kCreationOpen.scaleSeconds)
                   .SetEase(Platform::Ease::OutBack),
               "container grows");
    }
    iconCreateOpenSequence = t.sequence;
    iconCreateOpenSequence.SetTarget(*this);
}

// One tile per index of each part, made once (the lists do not change while the page lives).
void ClanCreationOptionsUI::MakeTiles() {
    // If the sprites are not there yet the list stays empty, and the next opening tries again.
    if (!tiles.empty()) return;
    const SpriteManager* sprites = SpriteManager::instance(engine());
    if (!sprites) return;
    // Pairs each part with its template and its row. The templates are held by reference, which is
    // fine for a table that lives only within this call.
    const struct {
        const Platform::Prefab& prefab;
        Platform::RectTransform* row;
        int part;
    } rows[] = {{iconTileTemplate, iconTiles.get(), kCreationIcon},
                {borderTileTemplate, borderTiles.get(), kCreationBorder},
                {backgroundTileTemplate, backgroundTiles.get(), kCreationBackground}};
    for (const auto& row : rows) {
        if (!row.prefab || !row.row) continue;
        // Starts at 1 and includes the last index, the same range the steppers cover: 12 icons
        // make 11 tiles.
        for (int32_t index = 1; index <= LastIndex(row.part); ++index) {
            Platform::GameObject& made = Toolkit::InstantiateUnder(engine(), row.prefab, row.row->transform());
            made.transform().SetLocalScale(glm::vec3(1.0f));
            // The number keeps copies of one template apart by name.
            made.SetName(made.name() + std::to_string(index));
            ClanIconSelectionEntry* tile = made.Find<ClanIconSelectionEntry>();
            if (!tile) continue;
            tile->Initialize(*this, index);
            tiles.emplace_back(*tile);
            // Only the image of this row's part is filled in and the rest stay null, so passing
            // the same index three times below paints just one picture. A border tile also gets
            // its colour and material that way.
            CreationBadgeImages images;
            Platform::Image* picture = tile->icon.get();
            (row.part == kCreationIcon ? images.icon : row.part == kCreationBorder ? images.border : images.background) = picture;
            CreationPaintBadge(*sprites, images, index, index, index);
        }
    }
}

// Paints the working copy onto two badges, the selector and the preview, from the same indices so
// that they cannot differ. The form's own badge is left alone.
void ClanCreationOptionsUI::ShowSelection() {
    selectionClanIconIndex = std::clamp(selectionClanIconIndex, 1, LastIndex(kCreationIcon));
    selectionClanBorderIndex = std::clamp(selectionClanBorderIndex, 1, LastIndex(kCreationBorder));
    selectionClanBackgroundIndex = std::clamp(selectionClanBackgroundIndex, 1, LastIndex(kCreationBackground));
    const SpriteManager* sprites = SpriteManager::instance(engine());
    if (!sprites) return;
    CreationPaintBadge(*sprites, {clanIconSelector.get(), clanBorderSelector.get(), clanMaskSelector.get(), clanBackgroundSelector.get()},
                       selectionClanIconIndex, selectionClanBorderIndex, selectionClanBackgroundIndex);
    CreationPaintBadge(*sprites, {clanIconPreivew.get(), clanBorderPreview.get(), clanMaskPreview.get(), clanBackgroundPreview.get()},
                       selectionClanIconIndex, selectionClanBorderIndex, selectionClanBackgroundIndex);
}

void ClanCreationOptionsUI::StepSelection(int part, int delta) {
    // A reference, so the step and the wrap below write straight into the chosen part's field.
    int32_t& index = part == kCreationIcon     ? selectionClanIconIndex
                     : part == kCreationBorder ? selectionClanBorderIndex
                                               : selectionClanBackgroundIndex;
    const int32_t last = LastIndex(part);
    index += delta;
    // Wraps at both ends: with a last index of 11, a step up from 11 gives 12 and then 1, and a
    // step down from 1 gives 0 and then 11. When the last index is 1, each step ends on 1 again.
    if (index > last) index = 1;
    if (index < 1) index = last;
    ShowSelection();
}

void ClanCreationOptionsUI::IncrementIconSelection() { StepSelection(kCreationIcon, 1); }
void ClanCreationOptionsUI::DecrementIconSelection() { StepSelection(kCreationIcon, -1); }
void ClanCreationOptionsUI::IncrementBorderSelection() { StepSelection(kCreationBorder, 1); }
void ClanCreationOptionsUI::DecrementBorderSelection() { StepSelection(kCreationBorder, -1); }
void ClanCreationOptionsUI::IncrementBackgroundSelection() { StepSelection(kCreationBackground, 1); }
void ClanCreationOptionsUI::DecrementBackgroundSelection() { StepSelection(kCreationBackground, -1); }

void ClanCreationOptionsUI::RandomizeClanIcon() {
    // The engine's general generator: the battle's own never serves the menus.
    Platform::Random& random = engine().random();
    // The parts are drawn independently, and only for the working copy: the form's badge changes
    // once the player submits. ShowSelection clamps the results to 1..LastIndex.
    selectionClanIconIndex = random.Range(1, LastIndex(kCreationIcon) + 1);
    selectionClanBorderIndex = random.Range(1, LastIndex(kCreationBorder) + 1);
    selectionClanBackgroundIndex = random.Range(1, LastIndex(kCreationBackground) + 1);
    ShowSelection();
}

// Takes the working copy over into the form's badge. Nothing goes to the server until the clan is
// created or saved.
void ClanCreationOptionsUI::ClanIconSubmit() {
    clanIconIndex = selectionClanIconIndex;
    clanBorderIndex = selectionClanBorderIndex;
    clanBackgroundIndex = selectionClanBackgroundIndex;
    ShowBadge();
    CloseIconSelection();
}

// The way out without submitting: the form's indices were never touched, so there is nothing to
// restore.
void ClanCreationOptionsUI::DisableIconSelection() { CloseIconSelection(); }

// Also reached from Hide and from tile presses, so it has to do no harm when the editor is already
// closed.
void ClanCreationOptionsUI::CloseIconSelection() {
    iconCreateOpenSequence.Kill();
    CreationSetActive(iconSelectionUI, false);
}

// ----- a badge tile -----

void ClanIconSelectionEntry::Initialize(ClanCreationOptionsUI& options, int32_t index) {
    // The index alone does not say which part it belongs to; that depends on which of the press
    // handlers below is called.
    clanOptions = options;
    selectionIndex = index;
}

// The form is looked up at the moment of the press, and a press after it has gone does nothing.
void ClanIconSelectionEntry::OnPress() {
    if (ClanCreationOptionsUI* form = clanOptions.get()) form->SetClanIcon(selectionIndex);
}
void ClanIconSelectionEntry::OnPressBorder() {
    if (ClanCreationOptionsUI* form = clanOptions.get()) form->SetClanBorder(selectionIndex);
}
void ClanIconSelectionEntry::OnPressBackground() {
    if (ClanCreationOptionsUI* form = clanOptions.get()) form->SetClanBackground(selectionIndex);
}

void ClanIconSelectionEntry::VisitRefs(Platform::RefVisitor& visit) {
    visit(icon);
    visit(clanOptions);
}

void ClanCreationOptionsUI::OnRecruitmentIncrememntPress() {
    // Worked out as a number so that the wrap comes before the cast: after 2 comes 0, and 3 never
    // becomes an enum value. A new recruitment type needs the limit of 2 raised here and in the
    // decrement.
    const int32_t next = static_cast<int32_t>(recruitmentType) + 1;
    recruitmentType = static_cast<SDD::ClanRecruitmentType>(next > 2 ? 0 : next);
    RefreshLabels();
}
void ClanCreationOptionsUI::OnRecruitmentDecrementPress() {
    // The mirror case: below 0 it goes on at 2.
    const int32_t next = static_cast<int32_t>(recruitmentType) - 1;
    recruitmentType = static_cast<SDD::ClanRecruitmentType>(next < 0 ? 2 : next);
    RefreshLabels();
}
void ClanCreationOptionsUI::OnTierIncrememntPress() {
    // After 9 comes 1. The comparison also brings a value above the limit, as a clan's data might
    // hold, back to 1.
    minimumTier = minimumTier >= kCreationMaxTier ? 1 : minimumTier + 1;
    RefreshLabels();
}
void ClanCreationOptionsUI::OnTierDecrementPress() {
    minimumTier = minimumTier <= 1 ? kCreationMaxTier : minimumTier - 1;
    RefreshLabels();
}
void ClanCreationOptionsUI::OnAutokickIncrememntPress() {
    // Zero is part of the cycle: after the maximum comes 0, the dash, and a step down from 0 goes
    // to the maximum.
    inactiveDaysAutoKick = inactiveDaysAutoKick >= SDD::SharedConstants::MaxInactiveDaysAutoKick ? 0 : inactiveDaysAutoKick + 1;
    RefreshLabels();
}
void ClanCreationOptionsUI::OnAutokickDecrementPress() {
    inactiveDaysAutoKick = inactiveDaysAutoKick <= 0 ? SDD::SharedConstants::MaxInactiveDaysAutoKick : inactiveDaysAutoKick - 1;
    RefreshLabels();
}

void ClanCreationOptionsUI::OnLocationPress() {
    Platform::Engine& eng = engine();
    MainMenuUI* menu = CreationMenu(pmc.get());
    ClanUI* page = menu ? menu->clanScreen.get() : nullptr;
    // The picker belongs to the clan page, so without that page there is nothing to open.
    if (!page) return;
    std::vector<std::pair<std::string, std::string>> entries;
    // A location with no label is listed under its key, so that its row is not blank.
    for (auto& [key, label] : GameMaster::GetLocationCodeStrings(eng))
        entries.emplace_back(key, label.empty() ? key : std::move(label));
    // The picker keeps the callback until a choice is made, and by then the form may be gone; the
    // Ref lets the callback notice that.
    Platform::Ref<ClanCreationOptionsUI> self(*this);
    page->ShowListSelection(std::move(entries), BrowseText(eng, "SelectRegion"), [self](std::string_view key) {
        if (ClanCreationOptionsUI* form = self.get()) form->OnLocationSelection(key);
    });
}

// Takes a whole key such as "_International" or "Country_DE". Type and code are replaced together,
// since a code makes sense only with its own type, while the label is looked up by the undivided
// key.
void ClanCreationOptionsUI::OnLocationSelection(std::string_view key) {
    auto [type, code] = BrowseClansScreen::GetLocationInfo(key);
    locationType = type;
    locationCode = std::move(code);
    if (locationLabel) locationLabel->SetText(BrowseText(engine(), key));
}

// Serves both inputs: the passed text is ignored, and both fields are read afresh and copied to
// their emoji texts. The flags then ask OnFrame to watch for a field becoming empty.
void ClanCreationOptionsUI::ValueChanged(const std::string&) {
    if (nameEmojiText) nameEmojiText->SetText(nameInput ? nameInput->text() : std::string());
    if (descriptionEmojiText) descriptionEmojiText->SetText(descriptionInput ? descriptionInput->text() : std::string());
    needscleara = needsclearb = true;
}

void ClanCreationOptionsUI::OnFrame() {
    // Clears the copied text once the input is found empty, then drops the flag so that later
    // frames do no work. While the field holds text the flag stays up and the check repeats each
    // frame.
    if (needscleara && nameInput && nameInput->text().empty()) {
        if (nameEmojiText) nameEmojiText->SetText("");
        needscleara = false;
    }
    if (needsclearb && descriptionInput && descriptionInput->text().empty()) {
        if (descriptionEmojiText) descriptionEmojiText->SetText("");
        needsclearb = false;
    }
}

// Reads the fields at the moment of sending, so after the gem popup it is the form's current state
// that goes out. The form hides as soon as the request is on its way, without waiting for the
// outcome.
void ClanCreationOptionsUI::SendCreation(bool useGems) {
    CreateClanOptions o;
    o.clanName = nameInput ? nameInput->text() : std::string();
    o.locType = locationType;
    o.locString = locationCode;
    o.desc = descriptionInput ? descriptionInput->text() : std::string();
    o.icon = clanIconIndex;
    o.background = clanBackgroundIndex;
    o.border = clanBorderIndex;
    // Back to counting from 0: tier 1 on the form is sent as 0.
    o.minTier = minimumTier - 1;
    o.recruitment = recruitmentType;
    o.inactiveDaysAutoKick = inactiveDaysAutoKick;
    o.inactiveDaysAutoDemote = inactiveDaysAutoDemote;
    o.useGems = useGems;
    std::make_shared<CreateClanWebRequest>(engine())->Send(o);
    Hide();
}

// Pays with gold if there is enough, otherwise offers to cover the gap with gems. With a cost of
// 1000, a player holding 1000 creates the clan at once, while one holding 400 gets the popup
// first.
void ClanCreationOptionsUI::CreateClan() {
    Platform::Engine& eng = engine();
    const SDD::Player* player = Player();
    GameMaster* master = GameMaster::instance(eng);
    if (!player || !master) return;
    // Tested before any price is worked out, so a missing name never leads to the purchase popup.
    // The form stays open for the player to fill it in.
    if (!nameInput || nameInput->text().empty()) {
        if (MainMenuUI* menu = CreationMenu(pmc.get()))
            menu->ShowFloatingText(BrowseText(eng, "EmptyClanNameWarning"), Platform::Color{1, 1, 1, 1});
        return;
    }
    const SDD::MetaRuleset* meta = master->MetaRuleset ? &*master->MetaRuleset : nullptr;
    // With no rules loaded the cost is 0 and the gold test below passes. Missing progress counts
    // as no gold.
    const int32_t cost = meta && meta->clanRuleset ? meta->clanRuleset->creationGoldCost : 0;
    const int32_t gold = player->PlayerProgress ? player->PlayerProgress->Gold : 0;
    if (gold >= cost) {
        SendCreation(false);
        return;
    }
    if (!meta || !meta->StoreRules || !player->PlayerProgress) return;
    int32_t gems = 0;
    // The price lookup can throw. Caught here, it ends the attempt with a log entry and leaves the
    // form open, with nothing sent.
    try {
        // Takes the full cost along with the player's progress, not the difference, so the gold
        // already held must not be subtracted beforehand.
        gems = meta->StoreRules->GemsRequiredForGoldBalance(cost, *player->PlayerProgress);
    } catch (const std::exception& error) {
        eng.log().Warning(std::string("No gem price for the missing gold: ") + error.what());
        return;
    }
    PurchaseCoinsForGemsPopup* popup = PurchaseCoinsForGemsPopup::instance(eng);
    if (!popup) return;
    // The popup waits for the player, so the form is held by a Ref and tested again on
    // confirmation. If the player declines, this callback sends nothing.
    Platform::Ref<ClanCreationOptionsUI> self(*this);
    popup->ShowPopup(gems, [self] {
        if (ClanCreationOptionsUI* form = self.get()) form->SendCreation(true);
    }, pmc.get());
}

void ClanCreationOptionsUI::OnSavePress() {
    PlayerModelCoordinator* coordinator = pmc.get();
    if (!coordinator) return;
    SDD::ClanOptions options;
    options.Recruitment = recruitmentType;
    options.Background = clanBackgroundIndex;
    options.Border = clanBorderIndex;
    options.Icon = clanIconIndex;
    options.Description = descriptionInput ? descriptionInput->text() : std::string();
    options.MinimumTier = minimumTier - 1;
    // The name field is hidden in settings mode, so the name is carried over from the clan rather
    // than read from the input.
    options.Name = coordinator->playerClan ? coordinator->playerClan->Name : std::nullopt;
    options.Location = locationCode;
    options.LocationType = locationType;
    options.InactiveDaysAutoKick = inactiveDaysAutoKick;
    options.InactiveDaysAutoDemote = inactiveDaysAutoDemote;
    SDD::ClanMessage message;
    message.messageType = SDD::ClanMessageType::ChangeClanOptions;
    message.newClanOptions = options;
    coordinator->SendClanMessage(message);
    Hide();
    MainMenuUI* menu = CreationMenu(coordinator);
    // The clan's info page closes together with the form; each link on the way to it may be
    // missing.
    if (ClanUI* page = menu ? menu->clanScreen.get() : nullptr; page && page->clanInfo) page->clanInfo->Hide();
}

// Hands over the references the form holds. The tiles are made at run time, so their number
// depends on whether the badge editor has been opened.
void ClanCreationOptionsUI::VisitRefs(Platform::RefVisitor& visit) {
    visit(pmc);
    visit(nameInput);
    visit(descriptionInput);
    visit(nameEmojiText);
    visit(descriptionEmojiText);
    visit(recruitmentLabel);
    visit(tierLabel);
    visit(autoKickLabel);
    visit(titleLabel);
    visit(locationLabel);
    visit(costLabel);
    visit(createButton);
    visit(saveButton);
    visit(closeButton);
    visit(darkenedPanel);
    visit(nameField);
    visit(clanIcon);
    visit(clanBorder);
    visit(clanMask);
    visit(clanBackground);
    visit(contentRoot);
    visit(contentFade);
    visit(pageContainer);
    visit(iconSelectionUI);
    visit(iconSelectionContainer);
    visit(iconSelectionFade);
    visit(clanIconSelector);
    visit(clanBorderSelector);
    visit(clanMaskSelector);
    visit(clanBackgroundSelector);
    visit(clanIconPreivew);
    visit(clanBorderPreview);
    visit(clanMaskPreview);
    visit(clanBackgroundPreview);
    visit(iconTiles);
    visit(borderTiles);
    visit(backgroundTiles);
    for (auto& tile : tiles) visit(tile);
}

}  // namespace Quarrystone::Drovn::Game
