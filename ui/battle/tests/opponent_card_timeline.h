#pragma once
// What the opponent's spell cards show, frame by frame, read by path ("OpponentCardArea/
// OpponentCard" and the card's parts), for the tests that hold a kept card against a fresh copy of
// the template shown in the same frame: on both backends, the headless battle and the window.

#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "ui/battle/gameplay_hud.h"
#include "ui/battle/opponent_card_ui.h"
#include "ui/testing/screen.h"
#include "ui/toolkit/chest_ui.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game::Testing {

struct OpponentCardLook {
    bool shown = false;
    std::string name, cost, level;
    Platform::Color levelColor{};
    std::string art, artMaterial, border, ulmog;
    Platform::Color artColor{}, ulmogColor{};
    bool borderEnabled = false, ulmogOn = false;
    size_t frames = 0;   // card-of-the-day frames
    float alpha = 0;
    glm::vec3 position{0.0f}, scale{0.0f};

    friend bool operator==(const OpponentCardLook&, const OpponentCardLook&) = default;
    friend std::ostream& operator<<(std::ostream& os, const OpponentCardLook& l) {
        if (!l.shown) return os << "(not shown)";
        return os << "{" << l.name << " cost " << l.cost << " level '" << l.level << "' (" << l.levelColor.r << ","
                  << l.levelColor.g << "," << l.levelColor.b << ") art " << l.art << "/" << l.artMaterial << " border "
                  << l.border << (l.borderEnabled ? " on" : " off") << " ulmog " << l.ulmog << (l.ulmogOn ? " on" : " off")
                  << " frames " << l.frames << " alpha " << l.alpha << " at " << l.position.x << "," << l.position.y
                  << " scale " << l.scale.x << "}";
    }
};

// The spell cards in the opponent's area (kept ones switched off included), by path.
inline std::vector<OpponentCardUI*> OpponentCardsByPath(Platform::Engine& engine) {
    std::vector<OpponentCardUI*> cards;
    for (Platform::GameObject* o : ScreenTesting::FindAllByPath(engine, "OpponentCardArea/OpponentCard"))
        if (OpponentCardUI* card = o->Find<OpponentCardUI>()) cards.push_back(card);
    return cards;
}

inline size_t OpponentCardsOnScreen(Platform::Engine& engine) {
    size_t n = 0;
    for (OpponentCardUI* card : OpponentCardsByPath(engine)) n += card->object().ActiveInHierarchy();
    return n;
}

// The card's look as drawn: what its parts show; a card switched off (or destroyed) is not shown.
inline OpponentCardLook LookOf(Platform::Engine& engine, const Platform::Ref<OpponentCardUI>& ref) {
    OpponentCardLook look;
    OpponentCardUI* card = ref.get();
    if (!card || card->object().IsDestroyed() || !card->object().ActiveInHierarchy()) return look;
    look.shown = true;
    Platform::GameObject& o = card->object();
    const auto part = [&](const char* name) -> Platform::GameObject& {
        for (Platform::GameObject* p : ScreenTesting::FindAllByPath(engine, std::string("OpponentCardArea/OpponentCard/") + name))
            if (p->parent() == &o) return *p;
        throw std::runtime_error(std::string("no part ") + name);
    };
    look.name = part("Name").Find<Platform::Text>()->text();
    look.cost = part("Cost").Find<Platform::Text>()->text();
    const Platform::Text& level = *part("Level").Find<Platform::Text>();
    look.level = level.text();
    look.levelColor = level.color;
    const Platform::Image& art = *part("Art").Find<Platform::Image>();
    look.art = art.sprite;
    look.artMaterial = art.material;
    look.artColor = art.color;
    const Platform::Image& border = *o.Find<Platform::Image>();
    look.border = border.sprite;
    look.borderEnabled = border.Enabled();
    Platform::GameObject& ulmogObject = part("UlmogBorder");
    const Platform::Image& ulmog = *ulmogObject.Find<Platform::Image>();
    look.ulmog = ulmog.sprite;
    look.ulmogColor = ulmog.color;
    look.ulmogOn = ulmogObject.ActiveInHierarchy() && ulmog.Enabled();
    for (size_t i = 0; i < o.transform().ChildCount(); ++i) {
        Platform::GameObject& child = o.transform().Child(i).object();
        look.frames += !child.IsDestroyed() && child.ActiveInHierarchy() && child.Find<CardOfTheDayBorder>() != nullptr;
    }
    look.alpha = o.Find<Platform::CanvasGroup>()->alpha;
    look.position = o.transform().localPosition();
    look.scale = o.transform().localScale();
    return look;
}

// A fresh copy of the template in the area, shown as the display showed every play before it kept
// its cards: it destroys itself at the end of its time.
inline Platform::Ref<OpponentCardUI> ShowFreshOpponentCard(Platform::Engine& engine, GameplayHud& hud, int32_t cardId) {
    Platform::GameObject& made = engine.Instantiate(hud.opponentPlays->opponentCardTemplate, &hud.opponentPlays->opponentCardContainer->transform(), false);
    made.transform().SetLocalScale({1, 1, 1});
    if (auto* rect = made.Find<Platform::RectTransform>()) rect->SetAnchoredPosition({0, 0});
    OpponentCardUI& card = *made.Find<OpponentCardUI>();
    card.InitializeUI(cardId, 1 - hud.playerId, hud.context, &hud);
    return card;
}

// The display's play of `cardId` (a kept card) and a fresh copy's, in the same frame: the two show
// the same, frame by frame, until both have gone. Returns the kept card.
inline Platform::Ref<OpponentCardUI> ExpectPlayLooksFresh(Platform::Engine& engine, GameplayHud& hud, int32_t cardId,
                                                          const std::function<void()>& step, const char* what,
                                                          OpponentCardLook* firstLook = nullptr) {
    hud.opponentPlays->ShowOpponentCardPlayed(cardId);
    Platform::Ref<OpponentCardUI> kept;
    for (OpponentCardUI* card : OpponentCardsByPath(engine))
        if (card->Kept() && card->Showing() && card->transform().SiblingIndex() + 1 == card->transform().parent()->ChildCount())
            kept = *card;
    EXPECT_TRUE(kept) << what << ": the play shows a kept card, drawn last";
    const Platform::Ref<OpponentCardUI> fresh = ShowFreshOpponentCard(engine, hud, cardId);
    int frames = 0;
    for (; frames < 100; ++frames) {
        const OpponentCardLook a = LookOf(engine, kept), b = LookOf(engine, fresh);
        if (frames == 1 && firstLook) *firstLook = a;   // after its first frame (frames made then are drawn)
        EXPECT_EQ(a, b) << what << " at frame " << frames;
        if (a != b || (!a.shown && !b.shown)) break;
        step();
    }
    EXPECT_GT(frames, 50) << what << ": both were on screen for their 3 s";
    EXPECT_LT(frames, 100) << what << ": both went";
    return kept;
}

}  // namespace Quarrystone::Drovn::Game::Testing
