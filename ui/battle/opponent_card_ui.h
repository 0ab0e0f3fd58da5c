#pragma once
// What the opponent has just played: a spell card that slides into the opponent card area, holds,
// fades and goes (OpponentCardUI); a troop as a small unit card in the slot of its troop card,
// sliding in, waiting, fading, or replaced at once by the next deployment of that slot
// (OpponentSpawnDisplayUI with an OpponentUnitCardUI per slot). Placeholder templates below.
//
// Both kinds of card are kept for the next play rather than destroyed: the hub makes its spell
// cards, and the display its unit cards, when the battle is set up; a card that has gone is only
// switched off, and the next play shows it again with the template's look put back first, so that
// it looks and acts as a fresh copy. More plays at once than there are kept cards make one more
// card each, kept as well: what is kept is the most that were on screen at once.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "ui/battle/hud_template_parts.h"
#include "ui/toolkit/builder.h"
#include "ui/toolkit/fold_out.h"

namespace Quarrystone::Drovn::Game {

class GameSimulationContext;
class GameplayHud;

class OpponentCardUI;
class OpponentSpawnDisplayUI;

// The battle display's part that shows the opponent's plays: its spell cards (kept for the next
// play), the troop strip, the level lines and titles made at the set-up. It lives on the
// display's root beside the hub (GameplayHud), whose binding to the battle it reads.
class OpponentPlays final : public Platform::Component {
public:
    void ShowOpponentCardPlayed(int32_t cardId);
    void ShowOpponentUnitPlayed(int32_t cardId, int32_t index, int32_t playerIndex);
    // The set-up's share: the kept spell cards, the level lines, the titles.
    void PrepareOpponentPlays();
    // The spell cards kept for the opponent's plays, made at the battle's set-up: enough for a
    // hand of three spells played at once and one more bought by the mana of a card's 3 s.
    static constexpr size_t opponentCardsKept = 4;
    // The opponent's level line for a shown level ("LevelDisplay"), from the table made at the
    // set-up; null past its end.
    const std::string* OpponentLevelLine(int32_t shownLevel) const;
    // The title of an opponent's spell (its localized name), made at the set-up; null for a card
    // not in the opponent's deck.
    const std::string* OpponentSpellTitle(int32_t cardId) const;

    Platform::Ref<GameplayHud> hub;

    Platform::Prefab opponentCardTemplate;
    Platform::Ref<Platform::RectTransform> opponentCardContainer;
    Platform::Ref<OpponentSpawnDisplayUI> opponentSpawnDisplayUI;

private:
    std::vector<Platform::Ref<OpponentCardUI>> opponentCards_;
    std::vector<std::string> opponentLevelLines_;
    std::vector<std::pair<int32_t, std::string>> opponentSpellTitles_;
};

// The level colour of a boosted, card-of-the-day or re-costed card.
inline constexpr Platform::Color BoostedLevelColor{1.0f, 0.92f, 0.016f, 1.0f};

// The parts of an image that showing a card changes, as the template made them.
struct OpponentGraphicLook {
    std::string sprite, material;
    Platform::Color color = Platform::Colors::White;
    bool enabled = true, active = true;

    void Keep(const Platform::Image& image);
    void PutBack(Platform::Image& image) const;
};

class OpponentCardUI : public Platform::Component {
public:
    void InitializeUI(int32_t cardId, int32_t opponentPlayerId, GameSimulationContext* context, GameplayHud* gameUI);

    // A card kept for the next play: once it has gone it is switched off instead of destroyed.
    // Called once, on the fresh copy, before its first play: it notes the template's look.
    void KeepForReuse();
    bool Kept() const noexcept { return kept_; }
    // Between InitializeUI and the end of the card's time on screen.
    bool Showing() const noexcept { return showing_; }
    // A kept card before its next play: the template's look back (texts, colours, art, frames,
    // alpha, scale, place), its object on and last among its siblings, as a fresh copy is.
    void PrepareForReuse();
    // Gives the card's strings the room the art and texts of these cards need, so that showing
    // them takes nothing from the heap; the template's look is put back afterwards.
    void WarmFor(const std::vector<int32_t>& cardIds, int32_t opponentPlayerId, GameSimulationContext* context,
                 GameplayHud* hub);

    Platform::Ref<Platform::Text> displayName, manaCost, levelText;
    Platform::Ref<Platform::Image> border, ulmogBorder, cardArt;
    Platform::Ref<Platform::CanvasGroup> canvasGroup;
    float opponentCardSlideInTime = 0.5f;
    float opponentCardHoldInTime = 2.0f;
    float opponentCardFadeTime = 0.5f;
    float yOffset = -16.0f;
    Platform::Ref<GameplayHud> gameUI;

protected:
    void OnDisabled() override;

private:
    Platform::Routine ShowOpponentCardPlayed();
    void SetTexts(int32_t cardId, int32_t opponentPlayerId, GameSimulationContext* context, GameplayHud* hub);
    // The card's time is up (the moment a fresh copy would have been destroyed).
    bool Due() const;
    // A kept card switches itself off, a fresh copy goes.
    void Finish();

    bool kept_ = false, showing_ = false;
    double due_ = 0.0;
    struct FreshLook {
        OpponentGraphicLook border, ulmogBorder, cardArt;
        std::string levelText;
        Platform::Color levelColor = Platform::Colors::White;
        float alpha = 1.0f;
    } fresh_;
};

class OpponentUnitCardUI : public Platform::Component {
public:
    void Initialize(const std::string& cardLevel, int32_t cardId, int32_t cardIndex, bool cardBoosted,
                    bool cardOfTheDay);
    void DOEnter();
    void OnEnterComplete();
    // Fades out and destroys the card (a card still entering keeps sliding meanwhile); a kept card
    // is switched off instead.
    void Remove();

    // A card kept for the next deployment in its slot (see OpponentCardUI::KeepForReuse).
    void KeepForReuse();
    bool Kept() const noexcept { return kept_; }
    // Gone and switched off: free for the next deployment.
    bool Free() const;
    // The template's look back, tweens and wait stopped, at scale 1 and anchored (0, startY), on
    // and last among its siblings: as a fresh copy placed in the slot.
    void PrepareForReuse(float startY);
    // Gives the strings the room these cards' icons need (the template's look put back after).
    void WarmFor(const std::vector<int32_t>& cardIds);

    Platform::Ref<Platform::Text> cardLevel;
    Platform::Ref<Platform::Image> cardIcon;
    Platform::Ref<Platform::CanvasGroup> canvasGroup;
    float enterTweenDuration = 0.3f, fadeTweenDuration = 0.3f, removeDelay = 2.5f;
    Platform::Ease enterTweenEase = Platform::Ease::OutBack, fadeTweenEase = Platform::Ease::Linear;
    Platform::Tween enterTweener, fadeTweener;
    AnimState state = AnimState::Begin;

private:
    Platform::Routine WaitForDelay();
    // The fade-out's end: a kept card switches itself off, a fresh copy goes.
    void Finish();
    Platform::RoutineId wait_{};
    bool kept_ = false;
    OpponentGraphicLook freshIcon_;
    std::string freshLevel_;
    Platform::Color freshLevelColor_ = Platform::Colors::White;
    float freshAlpha_ = 0.0f;
};

class OpponentSpawnDisplayUI : public Platform::Component {
public:
    void ShowUnitSpawn(const std::string& cardLevel, int32_t cardId, int32_t cardIndex, bool cardBoosted,
                       bool cardOfTheDay);
    void ClearActiveUIs(int32_t cardIndex);
    // The battle's set-up: the kept unit cards of each slot, their strings warmed for the troop
    // cards of the opponent's deck.
    void PrepareCards(const std::vector<int32_t>& troopIds);
    // Per slot: one on screen and one fading out as the next deployment slides in.
    static constexpr size_t cardsKeptPerSlot = 2;
    // The unit cards made for a slot so far (kept, on screen or not).
    size_t KeptCards(size_t slot) const { return slot < keptCards_.size() ? keptCards_[slot].size() : 0; }

    std::array<Platform::Ref<Platform::RectTransform>, 4> unitCardPositions;
    std::array<Platform::Ref<OpponentUnitCardUI>, 4> activeOpponentUIs;
    Platform::Prefab unitCardTemplate;
    float startingYOffset = 120.0f;

private:
    OpponentUnitCardUI* NewCard(size_t slot);
    std::array<std::vector<Platform::Ref<OpponentUnitCardUI>>, 4> keptCards_;
};

// The placeholder cards' and areas' sizes, places and colours (y up).
struct OpponentPlayLook {
    glm::vec2 cardSize{150, 200};
    glm::vec2 cardArtInset{-16, -16};
    Platform::Color cardBorder{0.85f, 0.2f, 0.2f, 1}, cardArt{0.95f, 0.55f, 0.5f, 1}, cardUlmogBorder{1, 1, 1, 0};
    HudParts::LabelSpot cardCost{{0, 1}, {22, -22}, {40, 40}, 28};
    HudParts::LabelSpot cardName{{0.5f, 0}, {0, 24}, {150, 36}, 20};
    HudParts::LabelSpot cardLevel{{0.5f, 0}, {0, -16}, {150, 30}, 20};
    glm::vec2 unitSize{100, 100};
    Platform::Color unitIcon{0.9f, 0.3f, 0.6f, 1};
    HudParts::LabelSpot unitLevel{{0.5f, 0}, {0, 14}, {100, 28}, 22};
    glm::vec2 cardAreaAt{-30, -450};                 // from the top right, below the kingdom panel
    glm::vec2 slotsAt{20, -420}, slotsSize{110, 460};   // from the top left, below the rune panel
    glm::vec2 firstSlotAt{0, -60}, slotStep{0, -115};   // each slot one step below the one before
};

// Placeholder templates: a small spell card (frame, art, name, cost, level) and a unit card (icon
// and level).
Platform::Prefab OpponentCardTemplate(OpponentPlayLook look = {});
Platform::Prefab OpponentUnitCardTemplate(OpponentPlayLook look = {});
// The opponent card area (the spell cards' place, on the right) and the display of the four unit
// card slots (along the left edge).
Toolkit::Node OpponentCardArea(OpponentPlayLook look = {});
Toolkit::Node OpponentSpawnDisplay(OpponentPlayLook look = {});

}  // namespace Quarrystone::Drovn::Game
