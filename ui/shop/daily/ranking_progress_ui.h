#pragma once
// One ranking row of the daily login popup's leaderboard callout: a name, a rank and points, and
// how many places the rank moved since the row was last shown. The first place has its own look
// and a shine. The row remembers its rank between runs: the player's own places as preferences,
// the two top boards ("PreviousTopRanking", "PreviousTopClan") as files in the application's data
// folder. The points count up the first time the row becomes the callout's centred page.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/render/particles.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "rules/leaderboard_rows.h"

namespace Quarrystone::Drovn::Game {

// What a row shows of its rank's change from `previous` (-1: none stored) to `rank`.
struct RankChange {
    std::string text;        // "+2" up, "-2" down, empty when unchanged or unknown
    int direction = 0;       // 1 up, -1 down, 0 neither
    bool shown = false;      // the change display is visible
};
RankChange RankChangeOf(int32_t previous, int32_t rank, bool seasonChanged);

// A board row as the callout reads it: its id, its name and its points.
using BoardRow = SharedDataDefinitions::LeaderboardRow;
// The rows of a board the callout counts: those that carry their id and their name.
std::vector<BoardRow> ReadBoardRows(const SharedDataDefinitions::LeaderboardRows& rows);

// The stored boards, each a file named after its key in `folder`. Reading gives the empty text for
// an empty key, a missing folder or file. Saving writes a temporary file beside it and renames it
// over the old one, so an interrupted write leaves the old board whole.
std::string ReadStoredBoard(const std::filesystem::path& folder, std::string_view key);
bool SaveStoredBoard(const std::filesystem::path& folder, std::string_view key, std::string_view data);

class RankingProgressUI : public Platform::Component {
public:
    static constexpr std::string_view TopRankingKey = "PreviousTopRanking";
    static constexpr std::string_view TopClanKey = "PreviousTopClan";

    // Fills the row: `rank` is the 0-based row index on the board, `lbData` the board's rows
    // (may be empty).
    void Init(std::string_view name, int32_t rank, int32_t vp, std::string_view previousKey, bool seasonChanged,
              const SharedDataDefinitions::LeaderboardRows& lbData);
    // The callout's page scroller centred this row.
    void OnScrollCentered();
    // The stored rank of the key: for the two top boards the index of `id` in the stored board,
    // for the others the preference; -1 when none.
    int32_t GetPreviousRank(std::string_view key, std::string_view name, std::string_view id) const;
    void SaveLeaderboard(std::string_view key, std::string_view data) const;
    std::string GetPreviousLeaderboard(std::string_view key) const;
    void OnFirstScrollCenter();
    void ShowFirstPlaceShine();

    // ----- set in the template -----
    Platform::Ref<Platform::Text> nameLabel, vpLabel, rankLabel, diffLabel;   // rankLabel may be absent
    Platform::Ref<Platform::Image> rankingBackground;
    std::string firstPlaceBackgroundSprite, defaultBackgroundSprite;
    Platform::Ref<Platform::GameObject> firstPlaceIcon, upArrow, downArrow, diffContainer;   // diffContainer may be absent
    Platform::Color firstPlaceColor{1, 0.85f, 0.35f, 1}, defaultColor{0.2f, 0.24f, 0.36f, 1};
    Platform::Ref<Platform::RectTransform> firstPlaceShineRect;
    Platform::Ref<Platform::ParticleSystem> firstPlaceShineEffect;
    Platform::AnimationCurve firstPlaceShineCurve{{{0, 0}, {1, 1}}};
    float shineMoveDuration = 0.5f, shineStartPos = -120, shineEndPos = 600, vpCountDuration = 1, punchDuration = 0.4f,
          vpPunchScale = 0.2f, namePunchScale = 0.3f, rankPunchScale = 0.4f;

    // ----- state -----
    bool firstScrollCenterComplete = false;
    int32_t currentVP = 0, finalVP = 0;
    // The folder of the stored boards; the application's data folder when empty.
    std::filesystem::path dataFolder;

protected:
    void VisitRefs(Platform::RefVisitor& visit) override;

private:
    std::filesystem::path Folder() const;
    Platform::Sequence firstViewedSequence_;
    Platform::Tween shineTween_;
};

}  // namespace Quarrystone::Drovn::Game
