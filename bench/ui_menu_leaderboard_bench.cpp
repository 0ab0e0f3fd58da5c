// A leaderboard on the smart list scrolled frame by frame on the headless backend, one rendered
// frame per iteration: the content moves 23 units a frame to and fro over the whole board (rows
// 110 units high in an 800-unit viewport, two spare rows), and the scroll view's event re-places
// and refills the rows each time the first shown index changes (about every fifth frame).
// allocs_per_frame shows that a scrolled board allocates nothing as its rows are refilled with
// the records they now show; rows_made is how many row objects exist (a viewport's worth, whatever
// the board's length).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/alloc_counter.h"
#include "platform/backends/headless/headless_engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "ui/menu/leaderboard/leaderboard_entry_ui.h"
#include "ui/menu/leaderboard/leaderboard_template.h"
#include "ui/toolkit/builder.h"

using namespace Quarrystone::Platform;
using namespace Quarrystone::Drovn::Game;

namespace {

struct Refs {
    Ref<RectTransform> content;
};

struct Stage {
    explicit Stage(int rows) {
        eng.scenes().Register(0, "Boot", [](Scene&) {});
        eng.Boot(0);
        UiSystem::Of(eng.engine()).SetScreen({1080, 1920});
        GameObject& canvas = eng.engine().CreateObject("Canvas");
        RectOf(canvas);
        canvas.Add<Canvas>();
        GameObject& frame = Toolkit::Build(canvas, Toolkit::Node("Frame").Size({1000, 800}).Children(
                                                         SmartLeaderboardDescription("Board")));
        list = frame.transform().Child(0).object().Find<SmartListScroller>();
        content = list->scrollRect->content.get();
        list->scrollRect->movementType = ScrollRect::MovementType::Unrestricted;
        auto records = std::make_shared<std::vector<LeaderboardEntryData>>();
        for (int i = 0; i < rows; ++i) {
            LeaderboardEntryData r;
            r.Id = "profile-" + std::to_string(i);
            r.name = "Player " + std::to_string(i);
            r.score = 900000 - i * 7;
            r.rank = i + 1;
            records->push_back(std::move(r));
        }
        ShowLeaderboard(*list, std::move(records), nullptr);
        eng.Step();
        bottom = content->rect().height - 800;
    }

    void Frame() {
        offset += direction * 23.0f;
        if (offset >= bottom) {
            offset = bottom;
            direction = -1;
        } else if (offset <= 0) {
            offset = 0;
            direction = 1;
        }
        content->SetAnchoredPosition({0, offset});
        eng.Step();
    }

    HeadlessEngine eng;
    SmartListScroller* list = nullptr;
    RectTransform* content = nullptr;
    float offset = 0, bottom = 0, direction = 1;
};

void BM_ScrollLeaderboardFrameByFrame(benchmark::State& state) {
    Stage s(static_cast<int>(state.range(0)));
    for (int i = 0; i < 200; ++i) s.Frame();   // every text at its working capacity
    Drovn::Bench::AllocationScope scope;
    for (auto _ : state) s.Frame();
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(scope.Count()), benchmark::Counter::kAvgIterations);
    state.counters["rows_made"] = static_cast<double>(s.content->transform().ChildCount());
}
BENCHMARK(BM_ScrollLeaderboardFrameByFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
