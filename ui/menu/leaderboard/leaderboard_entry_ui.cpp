/*
 * Fills leaderboard rows, answers their clicks, and steps a short season board through its
 * positions. ShowLeaderboard gives the list a row count and two callbacks: one binds a row to its
 * entry through SetupItemData, the other hands it the battle screen that OnClick needs. ShowDiff
 * is a separate step after binding, since binding a new entry hides the arrow and the difference.
 * The season board runs on its own: enabling it starts a routine that alternates Stop and Move
 * until it is disabled.
 */
#include "ui/menu/leaderboard/leaderboard_entry_ui.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <span>
#include <utility>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/text/number_format.h"
#include "rules/json/record.h"
#include "server/clan_requests.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;

namespace {

// Returns a view into the caller's text, so it must not outlive it. Blank text gives an empty
// view.
std::string_view Trimmed(std::string_view text) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

// A number with an optional sign, digits, a fraction and an exponent, all of the text.
std::optional<double> ReadNumber(std::string_view text) {
    text = Trimmed(text);
    // from_chars takes a leading minus but not a plus, so the plus is removed first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // The whole text must be used up, so "12 pts" is refused. from_chars also reads "inf" and
    // "nan", which the last test turns away.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// A row layout may lack any of these texts; a missing one is skipped.
void Write(const Platform::Ref<Platform::Text>& text, std::string_view value) {
    if (Platform::Text* t = text.get()) t->SetText(value);
}

}  // namespace

std::string LeaderboardScoreText(const LeaderboardEntryData& data) {
    if (data.scoreString.empty()) return Platform::FormatNumber(data.score, "N0");
    // Tried before ReadNumber, which would accept the same digits and show them with two decimals.
    // Text that neither can read is returned as it came, untrimmed.
    if (const auto whole = Json::detail::TryParseDecimal(Trimmed(data.scoreString)))
        return Platform::FormatNumber(*whole, "N0");
    if (const auto number = ReadNumber(data.scoreString)) return Platform::FormatNumber(*number, "N2");
    return data.scoreString;
}

// A reference added to the row has to be passed here as well, or the visitor will not reach it.
void LeaderboardEntryUI::VisitRefs(Platform::RefVisitor& visit) {
    visit(BattleScreenUi);
    visit(bgImages);
    visit(rankDisplay);
    visit(nameDisplay);
    visit(victoryPointDisplay);
    visit(profileImage);
    visit(ownImage);
    visit(arrow);
    visit(diffT);
}

void LeaderboardEntryUI::SetupItemData(const LeaderboardEntryData& data, int32_t count, bool tint) {
    // Binding the same Id again changes nothing, so an arrow set by ShowDiff stays. hasData_ keeps
    // a fresh row from matching an entry whose Id equals the default one.
    if (hasData_ && myData_.Id == data.Id) return;
    const bool odd = count % 2 != 0;
    if (!disableEntrySpriteChange) {
        if (const SpriteManager* sprites = SpriteManager::instance(engine())) {
            const std::string& sprite = sprites->SpriteAt(sprites->leaderboardSprites, odd ? 1 : 0, "leaderboardSprites");
            for (const auto& bg : bgImages)
                if (Platform::Image* image = bg.get()) image->sprite = sprite;
        }
    }
    myData_ = data;
    hasData_ = true;
    Write(rankDisplay, data.rankString.empty() ? Platform::FormatNumber(data.rank, "N0") : data.rankString);
    Write(nameDisplay, data.name);
    Write(victoryPointDisplay, LeaderboardScoreText(data));
    if (Platform::Image* picture = profileImage.get()) {
        // Without an image name the picture is hidden, or the row would go on showing the one from
        // its previous entry.
        picture->object().SetActive(!data.image.name.empty());
        if (!data.image.name.empty()) picture->sprite = data.image.name;
    }
    // With fewer than two colours the image keeps its own. Odd rows take colour 0 and even rows
    // colour 1, the other way round from the sprites above.
    if (Platform::Image* own = ownImage.get(); own && (doSpriteColoring || tint) && spriteColors.size() >= 2)
        own->color = odd ? spriteColors[0] : spriteColors[1];
    if (Platform::Image* a = arrow.get()) a->object().SetActive(false);
    if (Platform::Text* d = diffT.get()) d->object().SetActive(false);
}

// Call it after SetupItemData, which hides both parts for a new entry. A difference of 0, or a row
// lacking either part, leaves everything as it was.
void LeaderboardEntryUI::ShowDiff(int32_t diff) {
    Platform::Image* a = arrow.get();
    Platform::Text* d = diffT.get();
    if (!a || !d || diff == 0) return;
    const Platform::Color colour = diff > 0 ? increaseColor : decreaseColor;
    a->color = colour;
    d->color = colour;
    glm::vec3 scale = a->transform().localScale();
    // One arrow picture serves both directions: a negative height turns it upside down.
    scale.y = diff > 0 ? 1.0f : -1.0f;
    a->transform().SetLocalScale(scale);
    d->SetText(Platform::FormatNumber(diff, "N0"));
    a->object().SetActive(true);
    d->object().SetActive(true);
}

void LeaderboardEntryUI::OnClick() {
    GameMaster* master = GameMaster::instance(engine());
    PlayerModelCoordinator* pmc = master ? master->pmc.get() : nullptr;
    MainMenuUI* menu = pmc ? pmc->mainMenu.get() : nullptr;
    BattleScreenUI* battleScreen = BattleScreenUi.get();
    if (!menu || !hasData_ || !battleScreen) return;
    // On the clan board the Id names a clan and on the others a player, so it must not go to
    // ViewProfile there.
    if (myData_.lbViewType != SDD::LeaderboardView::Clans) {
        battleScreen->ViewProfile(myData_.Id);
        return;
    }
    menu->ScrollToClanPage();
    Platform::Engine& eng = engine();
    std::make_shared<ClanInfoWebRequest>(eng)->Send(
        myData_.Id,
        [&eng](const SDD::ClanInfoPayload& info) {
            GameMaster* m = GameMaster::instance(eng);
            PlayerModelCoordinator* p = m ? m->pmc.get() : nullptr;
            MainMenuUI* mm = p ? p->mainMenu.get() : nullptr;
            if (ClanUI* clan = mm ? mm->clanScreen.get() : nullptr) clan->ShowClanInfo(info);
        },
        0);
}

void ShowLeaderboard(SmartListScroller& list, std::shared_ptr<const std::vector<LeaderboardEntryData>> rows,
                     BattleScreenUI* battleScreen) {
    // Read before rows is moved into the callback below. Missing rows count as 0, so there is no
    // index to bind.
    const auto count = static_cast<int32_t>(rows ? rows->size() : 0);
    Platform::Ref<BattleScreenUI> screen = battleScreen ? Platform::Ref<BattleScreenUI>(*battleScreen) : Platform::Ref<BattleScreenUI>();
    list.Initialize(
        count,
        [rows = std::move(rows)](Platform::GameObject& row, int32_t i) {
            if (auto* entry = row.Find<LeaderboardEntryUI>()) entry->SetupItemData((*rows)[static_cast<size_t>(i)], i, false);
        },
        [screen](Platform::GameObject& row) {
            if (auto* entry = row.Find<LeaderboardEntryUI>()) entry->BattleScreenUi = screen;
        });
}

// ----- the season board cycler -----

void SeasonLBCycler::VisitRefs(Platform::RefVisitor& visit) {
    visit(background);
    visit(lbScroll);
}

void SeasonLBCycler::OnEnabled() {
    if (Platform::Image* bg = background.get()) bg->sprite = restingBG;
    routine_ = StartRoutine(Cycle());
}

void SeasonLBCycler::OnDisabled() { StopRoutine(routine_); }

// 1 is the top of the list and 0 the bottom. The content, hidden by Move, is switched on again
// before the position is set.
void SeasonLBCycler::Stop(float position) {
    Platform::ScrollRect* scroll = lbScroll.get();
    if (!scroll) return;
    if (Platform::RectTransform* content = scroll->content.get()) content->object().SetActive(true);
    if (Platform::Image* bg = background.get()) bg->sprite = restingBG;
    scroll->SetVerticalNormalizedPosition(position);
}

// Nothing scrolls: the rows are hidden behind the motion background, and the next Stop shows them
// at their new place.
void SeasonLBCycler::Move() {
    Platform::ScrollRect* scroll = lbScroll.get();
    if (Platform::RectTransform* content = scroll ? scroll->content.get() : nullptr) content->object().SetActive(false);
    if (Platform::Image* bg = background.get()) bg->sprite = motionBG;
}

// The active rows are counted once at the start, so a change in their number takes effect when the
// board is next enabled.
Platform::Routine SeasonLBCycler::Cycle() {
    Platform::ScrollRect* scroll = lbScroll.get();
    Platform::RectTransform* content = scroll ? scroll->content.get() : nullptr;
    if (!content) co_return;
    int active = 0;
    Platform::Transform& parent = content->object().transform();
    for (size_t i = 0; i < parent.ChildCount(); ++i)
        if (parent.Child(i).object().ActiveSelf()) ++active;
    // With one row or none there is nothing to cycle, and the board keeps the resting look from
    // OnEnabled.
    if (active <= 1) co_return;
    // Two rows: top and bottom; three (or more): top, middle, bottom.
    static constexpr float kTwo[] = {1.0f, 0.0f};
    static constexpr float kThree[] = {1.0f, 0.5f, 0.0f};
    const std::span<const float> stops = active == 2 ? std::span<const float>(kTwo) : std::span<const float>(kThree);
    for (;;) {
        for (const float stop : stops) {
            Stop(stop);
            // Real time, so the pace does not follow the game's time scale. A round of three stops
            // takes 3 × (pauseTime + moveTime), and the loop ends only when OnDisabled stops the
            // routine.
            co_await Platform::WaitRealSeconds(pauseTime);
            Move();
            co_await Platform::WaitRealSeconds(moveTime);
        }
    }
}

}  // namespace Quarrystone::Drovn::Game
