#pragma once
// The clan form: a player without a clan founds a clan with it (name, description, badge,
// location, recruitment, required tier, auto-kick days, at the clan rules' gold price); a leader
// opens the same form to change the clan's settings (everything but the name), sent through the
// clan chat. The clan page holds one of each; each decides its mode by the player's clan. A badge
// editor inside the form picks the badge's three parts by step buttons, at random or by tiles.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/player_model_coordinator.h"
#include "platform/engine/engine.h"
#include "platform/ui/graphic.h"
#include "platform/ui/widgets.h"
#include "platform/tween/tween.h"
#include "rules/shared_enums.h"
#include "ui/toolkit/timeline.h"

namespace Quarrystone::Drovn::Game {

class ClanIconSelectionEntry;

class ClanCreationOptionsUI final : public Platform::Component {
public:
    void Show(PlayerModelCoordinator* pmc);
    void Hide();
    bool isShowing() const noexcept { return isShowing_; }

    // ----- buttons -----
    void CreateClan();
    void OnSavePress();
    void OnRecruitmentIncrememntPress();
    void OnRecruitmentDecrementPress();
    void OnTierIncrememntPress();
    void OnTierDecrementPress();
    void OnAutokickIncrememntPress();
    void OnAutokickDecrementPress();
    void OnLocationPress();
    void OnLocationSelection(std::string_view key);
    // Either input field changed: both texts into their emoji displays.
    void ValueChanged(const std::string& changed);
    // The badge's parts, each clamped to 1 .. its list's size − 1 and shown on the form; each
    // closes the badge editor (the tiles call them).
    void SetClanIcon(int32_t index);
    void SetClanBorder(int32_t index);
    void SetClanBackground(int32_t index);

    // ----- the badge editor -----
    // Opens it on a working copy of the form's badge.
    void ShowIconSelection();
    // One working index by one: plus from the list's last index to 1, minus from 1 to the last.
    void IncrementIconSelection();
    void DecrementIconSelection();
    void IncrementBorderSelection();
    void DecrementBorderSelection();
    void IncrementBackgroundSelection();
    void DecrementBackgroundSelection();
    // Each working index drawn from 1 .. its list's last index by the engine's general random.
    void RandomizeClanIcon();
    // The working copy onto the form, then closed.
    void ClanIconSubmit();
    // Closed, the form's badge as it was.
    void DisableIconSelection();

    // ----- state -----
    int32_t minimumTier = 1;   // as shown, 1 to 9; sent as this − 1
    int32_t clanIconIndex = 1, clanBackgroundIndex = 1, clanBorderIndex = 1;
    int32_t selectionClanIconIndex = 1, selectionClanBackgroundIndex = 1, selectionClanBorderIndex = 1;
    SharedDataDefinitions::ClanRecruitmentType recruitmentType = SharedDataDefinitions::ClanRecruitmentType::Public;
    SharedDataDefinitions::ClanLocationType locationType = SharedDataDefinitions::ClanLocationType::International;
    int32_t inactiveDaysAutoKick = 0;
    int32_t inactiveDaysAutoDemote = 30;
    std::string locationCode;
    Platform::Ref<PlayerModelCoordinator> pmc;
    // Fits the page container above the footer: the root canvas's height + the container's
    // anchored y − 68 − the canvas's width / footerButtonsAspectRatio, its width kept. Runs when
    // the form is created, only with resizeCanvasToScreen set.
    void ResizePage();

    // The running open animations (the form's, the badge editor's) and their steps, for tests.
    Platform::Sequence openSequence, iconCreateOpenSequence;
    std::vector<Toolkit::TimelineStep> openSteps, iconOpenSteps;
    // The name's and the description's text changed since its emoji display was last reset.
    bool needscleara = false, needsclearb = false;

    // ----- set in the template -----
    Platform::Ref<Platform::InputField> nameInput, descriptionInput;
    Platform::Ref<Platform::Text> nameEmojiText, descriptionEmojiText;
    Platform::Ref<Platform::Text> recruitmentLabel, tierLabel, autoKickLabel, titleLabel, locationLabel, costLabel;
    Platform::Ref<Platform::GameObject> createButton, saveButton, closeButton, darkenedPanel, nameField;
    Platform::Ref<Platform::Image> clanIcon, clanBorder, clanMask, clanBackground;
    // The form's content and the image that dims what lies under it while it opens.
    Platform::Ref<Platform::RectTransform> contentRoot;
    // The part of the form that fills the canvas down to the footer's buttons.
    Platform::Ref<Platform::RectTransform> pageContainer;
    bool resizeCanvasToScreen = true;
    float footerButtonsAspectRatio = 6.07f;
    Platform::Ref<Platform::Image> contentFade;
    // The badge editor: its panel, container and dimming image; the selector of each part and the
    // preview of the whole badge; the rows its tiles are made in, from the tile templates.
    Platform::Ref<Platform::GameObject> iconSelectionUI;
    Platform::Ref<Platform::RectTransform> iconSelectionContainer;
    Platform::Ref<Platform::Image> iconSelectionFade;
    Platform::Ref<Platform::Image> clanIconSelector, clanBorderSelector, clanMaskSelector, clanBackgroundSelector;
    Platform::Ref<Platform::Image> clanIconPreivew, clanBorderPreview, clanMaskPreview, clanBackgroundPreview;
    Platform::Ref<Platform::RectTransform> iconTiles, borderTiles, backgroundTiles;
    Platform::Prefab iconTileTemplate, borderTileTemplate, backgroundTileTemplate;
    std::vector<Platform::Ref<ClanIconSelectionEntry>> tiles;

protected:
    void OnStart() override { ResizePage(); }
    void OnFrame() override;
    void VisitRefs(Platform::RefVisitor& visit) override;

private:
    const SharedDataDefinitions::Player* Player() const;
    void SendCreation(bool useGems);
    void RefreshLabels();
    void ShowBadge();
    void ShowSelection();
    void StepSelection(int part, int delta);
    void PlayOpen();
    void PlayIconSelectionOpen();
    void MakeTiles();
    void CloseIconSelection();
    int32_t LastIndex(int part) const;   // 0 icon, 1 border, 2 background

    bool isShowing_ = false;
};

// A badge tile: one index of one badge part; its press sets that part on the form.
class ClanIconSelectionEntry final : public Platform::Component {
public:
    void Initialize(ClanCreationOptionsUI& options, int32_t index);
    void OnPress();
    void OnPressBorder();
    void OnPressBackground();

    int32_t selectionIndex = 0;
    Platform::Ref<Platform::Image> icon;
    Platform::Ref<ClanCreationOptionsUI> clanOptions;

protected:
    void VisitRefs(Platform::RefVisitor& visit) override;
};

}  // namespace Quarrystone::Drovn::Game
