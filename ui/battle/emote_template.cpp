#include "ui/battle/emote_template.h"

#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout.h"
#include "platform/ui/widgets.h"
#include "ui/battle/emote_ui.h"
#include "ui/battle/gameplay_hud.h"
#include "ui/battle/hud_template_parts.h"

namespace Quarrystone::Drovn::Game {

namespace {

using namespace Platform;
using HudParts::Filled;
using HudParts::Placed;

// A button that runs `press` on the display.
template <class Press>
void HubButton(GameObject& object, GameplayHud& hud, Press press) {
    Button& button = object.Add<Button>();
    button.targetGraphic = *object.Find<Image>();
    Ref<GameplayHud> ref(hud);
    button.onClick.Subscribe([ref, press] {
        if (ref) press(*ref);
    });
}

}  // namespace

Prefab EmoteTemplate() {
    return [](GameObject& root) {
        RectTransform& rect = Placed(root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {150, 150});
        Emote& emote = root.Add<Emote>();
        emote.rectTrans = rect;
        emote.canvG = root.Add<CanvasGroup>();
        emote.canvG->blocksRaycasts = false;
        Filled(root, {1, 1, 1, 0.9f}, false);   // the bubble
        GameObject& picture = root.AddChild("Picture");
        Placed(picture, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {120, 120});
        emote.sprite = Filled(picture, {1, 1, 1, 1}, false);
    };
}

Prefab EmoteButtonTemplate() {
    return [](GameObject& root) {
        RectOf(root).SetSizeDelta({110, 110});
        Image& back = Filled(root, {0.95f, 0.95f, 0.85f, 1}, true);
        Button& button = root.Add<Button>();
        button.targetGraphic = back;
        GameObject& picture = root.AddChild("Picture");
        RectOf(picture).Stretch();
        RectOf(picture).SetSizeDelta({-12, -12});
        EmoteButton& emote = root.Add<EmoteButton>();   // after the button: it binds its press
        emote.sprite = Filled(picture, {1, 1, 1, 1}, false);
    };
}

void BuildEmotePanel(GameObject& endScreenLayer, GameObject& inGame, GameplayHud& hud) {
    hud.emoteTemplate = EmoteTemplate();
    hud.emoteButtonTemplate = EmoteButtonTemplate();

    GameObject& endgame = endScreenLayer.AddChild("EndgameEmotes");
    RectOf(endgame).Stretch();
    hud.endgameEmoteContainer = RectOf(endgame);

    // The opponent's bubbles come down from below its header; the local ones rise above the mana.
    GameObject& enemyOrigin = inGame.AddChild("EnemyEmoteOrigin");
    hud.enemyEmoteOrigin = Placed(enemyOrigin, {0.5f, 1}, {0.5f, 0.5f}, {0, -330}, {0, 0});
    enemyOrigin.transform().SetAsFirstSibling();

    GameObject& gameplay = inGame.AddChild("GameplayEmotes");
    RectOf(gameplay).Stretch();
    hud.gameplayEmoteContainer = RectOf(gameplay);
    GameObject& selfOrigin = gameplay.AddChild("SelfEmoteOrigin");
    hud.selfEmoteOrigin = Placed(selfOrigin, {0.5f, 0}, {0.5f, 0.5f}, {0, 960}, {0, 0});

    // The container: the open (load) button and the mute in its bottom left, the picker's panel
    // over them, raised when it opens.
    GameObject& container = gameplay.AddChild("EmoteButtonContainer");
    hud.emoteButtonContainer = Placed(container, {0, 0}, {0, 0}, {20, 520}, {540, 400});
    GameObject& panel = container.AddChild("EmotePanel");
    hud.emoteContainerParent = Placed(panel, {0, 0}, {0, 0}, {0, 0}, {540, 260});
    hud.emoteContainerParentBaseY = 0.0f;
    hud.emoteButtonCanvas = panel.Add<CanvasGroup>();
    hud.emoteButtonCanvas->alpha = 0.0f;
    GameObject& grid = panel.AddChild("EmoteGrid");
    RectOf(grid).Stretch();
    Filled(grid, {0.1f, 0.1f, 0.15f, 0.85f}, false);
    GridLayoutGroup& cells = grid.Add<GridLayoutGroup>();
    cells.cellSize = {120, 120};
    cells.spacing = {10, 10};
    cells.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    cells.constraintCount = 4;
    grid.SetActive(false);
    hud.emoteButtonGrid = grid;

    GameObject& open = container.AddChild("EmoteOpen");
    hud.loadEmotesButton = Placed(open, {0, 0}, {0, 0}, {0, 0}, {110, 110});
    Filled(open, {1, 0.8f, 0.2f, 1}, true);
    HubButton(open, hud, [](GameplayHud& h) { h.OnEmoteSelectionPress(); });

    GameObject& mute = container.AddChild("EmoteMute");
    Placed(mute, {0, 0}, {0, 0}, {130, 15}, {80, 80});
    hud.muteCircle = Filled(mute, hud.muteInactiveColor, true);
    HubButton(mute, hud, [](GameplayHud& h) { h.OnEmoteMutePress(); });
    GameObject& icon = mute.AddChild("Icon");
    Placed(icon, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 50});
    hud.muteForeground = Filled(icon, {0.3f, 0.6f, 1, 1}, false);
    GameObject& line = mute.AddChild("Line");
    Placed(line, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {70, 8});
    hud.muteLine = Filled(line, hud.muteInactiveColor, false);
    line.transform().SetLocalRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1)));
}

}  // namespace Quarrystone::Drovn::Game
