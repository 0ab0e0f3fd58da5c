#pragma once
// The shared replay popup: one shared battle's header, seen from the player when the player
// fought in it (else from the first player), its result hidden until the player has watched a
// battle of others, the higher tier's icon and kingdom, and a watch button that plays it and
// brings the menu back on the replays page.

#include <cstdint>
#include <string>

#include "platform/engine/engine.h"
#include "platform/ui/graphic.h"
#include "presentation/clan_social.h"
#include "rules/battle_log.h"

namespace Quarrystone::Drovn::Game {

class ReplayUI;

// What the popup shows of a header.
struct ReplayPopupView {
    size_t viewpoint = 0;        // the player index shown first
    bool showResult = false;     // the result area
    std::string score;           // "{viewpoint's} - {other's}" destruction points
    std::string change;          // the viewpoint's victory point change: "+12", "-8", "0"
    size_t higherTier = 0;       // the player index of the higher tier (the first on a tie)
    int32_t tierIcon = -1;       // into the sprite manager's tier icons; -1: none
    int32_t kingdom = 0;         // the higher-tier player's current kingdom
};
ReplayPopupView ReplayPopupViewOf(const SharedDataDefinitions::BattleHeader& header, const std::string& playerId,
                                  bool watched, size_t tierIconCount);

// The battle page's replay list, which keeps the viewed markers of the list and of the shared
// replays alike; null without a menu.
ReplayUI* ReplayList(Platform::Engine& engine);

class ClanReplayPopup final : public ClanReplayPopupUI {
public:
    void Show(const SharedDataDefinitions::BattleHeader& header) override;
    void Hide();
    void OnWatchPress();
    void SetButtonGreyscale(bool isGreyscale);

    SharedDataDefinitions::BattleHeader header;
    Platform::Ref<Platform::Text> p1Name, p2Name, scoreText, vpText, matchTimeText, resultText, kingdomText;
    Platform::Ref<Platform::GameObject> vpArea, resultArea;
    Platform::Ref<Platform::Image> tierIcon, buttonImage, kingdomImage;

protected:
    void VisitRefs(Platform::RefVisitor& visit) override;
};

}  // namespace Quarrystone::Drovn::Game
