/*
 * Fills a ranking row, works out how far its rank moved since the last showing, and animates it
 * when it is centred. Init reads the previous rank and only then stores the current one; in the
 * other order every change would come out as zero. The two top boards are kept as whole files and
 * the rank is found again by id, while other keys hold a plain integer preference. Init leaves the
 * points at 0 with the target in finalVP, so it has to run before OnScrollCentered, which counts
 * up to that target the first time and later replays the first place's shine.
 */
#include "ui/shop/daily/ranking_progress_ui.h"

#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <system_error>

#include "app/game_master.h"
#include "platform/prefs/preferences.h"
#include "platform/text/number_format.h"
#include "rules/json/record.h"
#include "ui/toolkit/member_tween.h"
#include "ui/toolkit/timeline.h"

namespace Quarrystone::Drovn::Game {

namespace fs = std::filesystem;

namespace {

// An empty reference is skipped, so a template may leave out parts of the row.
void RankSetActive(const Platform::Ref<Platform::GameObject>& object, bool active) {
    if (Platform::GameObject* o = object.get()) o->SetActive(active);
}

void RankWrite(const Platform::Ref<Platform::Text>& label, std::string_view text) {
    if (Platform::Text* t = label.get()) t->SetText(text);
}

// Decides where a rank is kept: these two keys go to board files, any other key to the
// preferences.
bool IsTopBoardKey(std::string_view key) {
    return key == RankingProgressUI::TopRankingKey || key == RankingProgressUI::TopClanKey;
}

// A board's rows carry the player keys for the top ranking, the clan keys else.
bool ClanKeysFor(std::string_view key) { return key != RankingProgressUI::TopRankingKey; }

// A stored board's key names a file of the folder: no separators, no "." or "..".
bool IsPlainFileName(std::string_view key) {
    // An empty key or "." would name the folder itself. A key with a leading slash would replace
    // the folder in `folder / key`, since joining with an absolute path drops the left side.
    return !key.empty() && key != "." && key != ".." && key.find_first_of("/\\") == std::string_view::npos;
}

}  // namespace

RankChange RankChangeOf(int32_t previous, int32_t rank, bool seasonChanged) {
    RankChange change;
    // Ranks are 0-based and a smaller one is better, so a fall in the number is a rise: from 4 to
    // 2 gives "+2" and direction 1.
    if (previous != -1 && previous > rank) {
        // The subtraction runs in 64 bits, because two 32-bit ranks far apart, such as 2147483647
        // and -2, differ by more than 32 bits can hold.
        change.text = "+" + std::to_string(int64_t{previous} - rank);
        change.direction = 1;
    } else if (previous != -1 && previous < rank) {
        change.text = std::to_string(int64_t{previous} - rank);   // with its ASCII minus
        change.direction = -1;
    }
    // A new season hides the change but leaves the text and direction filled in.
    change.shown = !seasonChanged && previous != -1 && previous != rank;
    return change;
}

// Keeps the board's order but closes the gaps: with the second of three rows unnamed, the third
// comes out at index 1. An index into the result is therefore not always the row's index on the
// board.
std::vector<BoardRow> ReadBoardRows(const SharedDataDefinitions::LeaderboardRows& rows) {
    std::vector<BoardRow> named;
    named.reserve(rows.size());
    for (const BoardRow& row : rows)
        if (row.named) named.push_back(row);
    return named;
}

std::string ReadStoredBoard(const fs::path& folder, std::string_view key) {
    // Each failure here gives the empty text, which GetPreviousRank treats as no earlier board.
    if (!IsPlainFileName(key) || folder.empty()) return {};
    std::error_code error;
    if (!fs::is_directory(folder, error)) return {};
    std::ifstream in(folder / std::string(key), std::ios::binary);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool SaveStoredBoard(const fs::path& folder, std::string_view key, std::string_view data) {
    // Empty data is refused, so a failed conversion to text cannot wipe out a good board.
    if (!IsPlainFileName(key) || data.empty() || folder.empty()) return false;
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) return false;
    const fs::path target = folder / std::string(key);
    // The temporary file lies in the same folder, which keeps the rename within one file system.
    const fs::path temporary = folder / (std::string(key) + ".writing");
    {
        // `trunc` discards what an interrupted write may have left under this name. The block
        // closes the stream before the rename.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        // Flushing pushes the buffered bytes out now, so a full disk shows up in the check below
        // and not after the rename.
        out.flush();
        if (!out) {
            // Some platforms refuse to delete a file that is still open.
            out.close();
            fs::remove(temporary, error);
            return false;
        }
    }
    // The rename replaces the old board in one step: a reader sees the old one or the new one.
    fs::rename(temporary, target, error);
    if (error) {
        fs::remove(temporary, error);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------

void RankingProgressUI::VisitRefs(Platform::RefVisitor& visit) {
    // The references are grouped by type because each braced list needs a single pointer type. All
    // the Ref fields of the class are passed on, so a new one belongs here too.
    for (auto* r : {&nameLabel, &vpLabel, &rankLabel, &diffLabel}) visit(*r);
    visit(rankingBackground);
    for (auto* r : {&firstPlaceIcon, &upArrow, &downArrow, &diffContainer}) visit(*r);
    visit(firstPlaceShineRect);
    visit(firstPlaceShineEffect);
}

fs::path RankingProgressUI::Folder() const {
    if (!dataFolder.empty()) return dataFolder;
    return const_cast<RankingProgressUI*>(this)->engine().application().DataPath();
}

void RankingProgressUI::Init(std::string_view name, int32_t rank, int32_t vp, std::string_view previousKey,
                             bool seasonChanged, const SharedDataDefinitions::LeaderboardRows& lbData) {
    Platform::Engine& eng = engine();
    const bool first = rank == 0;
    RankSetActive(firstPlaceIcon, first);
    if (Platform::Image* background = rankingBackground.get()) {
        background->sprite = first ? firstPlaceBackgroundSprite : defaultBackgroundSprite;
        background->color = first ? firstPlaceColor : defaultColor;
    }
    if (Platform::Text* label = rankLabel.get()) {
        label->object().SetActive(!first);
        label->SetText(std::to_string(int64_t{rank} + 1));
    }
    RankWrite(vpLabel, std::to_string(vp));
    RankWrite(nameLabel, name);

    // Without a diffContainer the row neither looks up nor stores a rank.
    if (diffContainer) {
        // The id of the row at `rank` of the board sent, when it has that row.
        std::string id;
        if (rank >= 0 && static_cast<size_t>(rank) < lbData.size()) id = lbData[static_cast<size_t>(rank)].id;
        // This has to come before the storing below, which overwrites what it reads.
        const int32_t previous = GetPreviousRank(previousKey, name, id);
        const RankChange change = RankChangeOf(previous, rank, seasonChanged);
        RankSetActive(upArrow, false);
        RankSetActive(downArrow, false);
        if (Platform::Text* label = diffLabel.get()) {
            label->SetText(change.text);
            const Platform::Ref<Platform::GameObject>& arrow = change.direction > 0 ? upArrow : downArrow;
            if (change.direction != 0 && arrow) {
                arrow->SetActive(true);
                // The number takes the colour of the arrow beside it.
                if (const auto* image = arrow->Find<Platform::Image>()) label->color = image->color;
            }
        }
        diffContainer->SetActive(change.shown);

        // The rank as it is now, for the next showing.
        if (!IsTopBoardKey(previousKey)) {
            if (Platform::Preferences* prefs = GameMaster::Services(eng).prefs) prefs->SetInt(previousKey, rank);
        } else if (!lbData.empty()) {
            eng.log().Info("Storing the board shown");
            // The rows are written with the same choice of player or clan keys that
            // GetPreviousRank reads them with. An empty board never gets here, so the one stored
            // earlier stays.
            const std::string text = SharedDataDefinitions::WriteLeaderboardRows(lbData, ClanKeysFor(previousKey));
            eng.log().Info("Board stored as text");
            eng.log().Info(std::string(previousKey) + " : " + text + " ");
            if (!text.empty()) SaveLeaderboard(previousKey, text);
        }
    }

    // The row waits at 0 until it is centred; the count then runs from currentVP to finalVP.
    currentVP = 0;
    finalVP = vp;
    RankWrite(vpLabel, "0");
    object().SetActive(true);
}

int32_t RankingProgressUI::GetPreviousRank(std::string_view key, std::string_view, std::string_view id) const {
    if (IsTopBoardKey(key)) {
        const std::string stored = GetPreviousLeaderboard(key);
        if (stored.empty()) return -1;
        // Read as a reply is, within the reader's bounds; a stored board that is no JSON array
        // of rows reads as none.
        std::string error;
        const std::optional<SharedDataDefinitions::LeaderboardRows> rows =
            SharedDataDefinitions::ReadLeaderboardRows(stored, ClanKeysFor(key), error);
        if (!rows) return -1;
        // If the stored ids are a, b, c, then id c gives 2, and a row now at rank 0 shows "+2".
        // The bound on `i` keeps the cast within 32 bits.
        for (size_t i = 0; i < rows->size() && i <= static_cast<size_t>(std::numeric_limits<int32_t>::max()); ++i)
            if ((*rows)[i].id == id) return static_cast<int32_t>(i);
        return -1;
    }
    Platform::Preferences* prefs = GameMaster::Services(const_cast<RankingProgressUI*>(this)->engine()).prefs;
    // The default of -1 marks a rank that was never stored, which hides the change.
    return prefs ? prefs->GetInt(key, -1) : -1;
}

void RankingProgressUI::SaveLeaderboard(std::string_view key, std::string_view data) const {
    if (key.empty() || data.empty()) return;
    if (!SaveStoredBoard(Folder(), key, data))
        const_cast<RankingProgressUI*>(this)->engine().log().Warning("The board " + std::string(key) + " could not be stored");
}

std::string RankingProgressUI::GetPreviousLeaderboard(std::string_view key) const { return ReadStoredBoard(Folder(), key); }

void RankingProgressUI::OnScrollCentered() {
    if (!firstScrollCenterComplete) OnFirstScrollCenter();
    else if (firstPlaceIcon && firstPlaceIcon->ActiveSelf()) ShowFirstPlaceShine();
    firstScrollCenterComplete = true;
}

void RankingProgressUI::OnFirstScrollCenter() {
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    // Stops an earlier run, so that two counts do not write the same label.
    firstViewedSequence_.Kill();
    Toolkit::Timeline t{tweens};
    firstViewedSequence_ = t.sequence;
    // The steps run later, when the row may be gone, so each one checks this reference before it
    // touches the row.
    const Platform::Ref<RankingProgressUI> self(*this);
    // The count runs on a float and shows its whole part.
    t.Append(tweens.To<float>(
        [self] { return self ? static_cast<float>(self->currentVP) : 0.0f; },
        [self](float value) {
            if (!self) return;
            self->currentVP = static_cast<int32_t>(value);
            RankWrite(self->vpLabel, std::to_string(self->currentVP));
        },
        static_cast<float>(finalVP), vpCountDuration), "points count");
    // The last step lands exactly on the points (a float cannot hold every 32-bit value).
    t.Callback([self] {
        if (!self) return;
        self->currentVP = self->finalVP;
        RankWrite(self->vpLabel, std::to_string(self->finalVP));
    }, "points land");
    const auto punch = [&](Platform::Transform& transform, float scale) {
        return Toolkit::PunchLocalScale(tweens, transform, glm::vec3(1) * scale, punchDuration, 5, 1);
    };
    if (vpLabel) t.Append(punch(vpLabel->transform(), vpPunchScale), "points punch");
    if (nameLabel) t.Append(punch(nameLabel->transform(), namePunchScale), "name punches");
    // Other places end with a punch of the rank label; the first place goes on to the icon and the
    // shine.
    if (!(firstPlaceIcon && firstPlaceIcon->ActiveSelf())) {
        if (rankLabel) t.Append(punch(rankLabel->transform(), rankPunchScale), "rank punches");
        return;
    }
    t.Callback([self] {
        if (self && self->firstPlaceShineEffect) self->firstPlaceShineEffect->Play();
    }, "first shines");
    t.Append(punch(firstPlaceIcon->transform(), rankPunchScale), "icon punches");
    if (Platform::RectTransform* shine = firstPlaceShineRect.get()) {
        // This runs while the sequence is being built, so the shine already waits at its start.
        // With the default durations it moves after 1 + 0.4 + 0.4 = 1.8 seconds, together with the
        // icon's punch.
        shine->SetAnchoredPosition({shineStartPos, shine->anchoredPosition().y});
        t.Join(
            Toolkit::TweenAnchoredX(tweens, *shine, shineEndPos, shineMoveDuration).SetEase(firstPlaceShineCurve), "shine moves");
    }
}

void RankingProgressUI::ShowFirstPlaceShine() {
    if (firstPlaceShineEffect) firstPlaceShineEffect->Play();
    Platform::RectTransform* shine = firstPlaceShineRect.get();
    if (!shine) return;
    // A shine still under way is stopped first, or two tweens would pull the same rect.
    shineTween_.Kill();
    shine->SetAnchoredPosition({shineStartPos, shine->anchoredPosition().y});
    shineTween_ = Toolkit::TweenAnchoredX(Platform::Tweens::Of(engine()), *shine, shineEndPos, shineMoveDuration)
                      .SetEase(firstPlaceShineCurve);
}

}  // namespace Quarrystone::Drovn::Game
