// A long virtual list scrolled frame by frame on the headless backend, one rendered frame per
// iteration: the content moves 9 units a frame to and fro over a stretch of 20,000 units in the
// list's middle (some 230 entries), and the scroll view's event refreshes the rows (entries of two
// row templates, 40 to 120 units high, every thirteenth switched off, in a 600-unit viewport with
// a buffer of two rows). Before the timing the stretch is scrolled through once, so that the pools
// hold every row a window needs.
// allocs_per_frame shows that a warm list allocates nothing as rows are retired, taken from the
// pools and bound again; rows_made is how many row objects exist (a window's worth, whatever the
// list's length). The first shown index is found by a scan of the entries above the viewport, so
// the frame's time grows with the list's length.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "bench/alloc_counter.h"
#include "platform/backends/headless/headless_engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "ui/toolkit/virtual_list_scroller.h"

using namespace Quarrystone::Platform;
using namespace Quarrystone::Drovn::Game;

namespace {

struct Entry : VirtualEntryData {
    int number = 0;
};

// A row that paints its image by its entry's number, as a list screen fills its widgets.
class Row : public VirtualListEntry {
public:
    void SetupItemData(std::shared_ptr<VirtualEntryData> record) override {
        VirtualListEntry::SetupItemData(std::move(record));
        const int n = static_cast<const Entry&>(*data).number;
        if (image) image->color = {static_cast<float>(n % 7) / 7, static_cast<float>(n % 5) / 5, 0.5f, 1};
    }
    Image* image = nullptr;
};

Prefab RowTemplate(float pivotY) {
    return [pivotY](GameObject& root) {
        RectTransform& r = RectOf(root);
        r.SetAnchors({0, 1}, {1, 1});
        r.SetPivot({0.5f, pivotY});
        GameObject& label = root.AddChild("Label");
        RectOf(label).Stretch();
        label.Add<Image>();
        root.Add<Row>().image = label.Find<Image>();
    };
}

struct Stage {
    explicit Stage(int entries) {
        eng.scenes().Register(0, "Boot", [](Scene&) {});
        eng.Boot(0);
        GameObject& canvas = eng.engine().CreateObject("Canvas");
        RectOf(canvas);
        canvas.Add<Canvas>();
        eng.engine().Instantiate(
            [&](GameObject& root) {
                RectOf(root).SetSizeDelta({800, 600});
                GameObject& viewport = root.AddChild("Viewport");
                RectTransform& view = RectOf(viewport);
                view.Stretch();
                view.SetPivot({0, 1});
                viewport.Add<RectMask>();
                GameObject& contentObject = viewport.AddChild("Content");
                RectTransform& c = RectOf(contentObject);
                c.SetAnchors({0, 1}, {1, 1});
                c.SetPivot({0, 1});
                c.SetSizeDelta({0, 0});
                auto& scroll = root.Add<ScrollRect>();
                scroll.content = c;
                scroll.viewport = view;
                scroll.horizontal = false;
                scroll.movementType = ScrollRect::MovementType::Unrestricted;
                scroll.inertia = false;
                auto& l = root.Add<VirtualListScroller>();
                l.entryPrefabs = {RowTemplate(1.0f), RowTemplate(0.5f)};
                l.scrollRect = scroll;
                l.entrySpacing = 6;
                l.topPadding = 12;
                l.bottomPadding = 12;
                l.shownEntriesBuffer = 2;
                l.forceChildExpand = true;
                list = &l;
                content = &c;
            },
            &canvas.transform());
        auto data = std::make_shared<VirtualListScroller::EntryList>();
        for (int i = 0; i < entries; ++i) {
            auto e = std::make_shared<Entry>();
            e->number = i;
            e->UiPrefabIndex = i % 3 == 0 ? 1 : 0;
            e->EntryHeight = 40.0f + static_cast<float>((i * 37) % 81);
            e->enabled = i % 13 != 7;
            data->push_back(std::move(e));
        }
        list->Initialize(std::move(data));
        eng.Step();
        const float middle = (content->rect().height - 600) / 2;
        top = std::max(0.0f, middle - 10000);
        bottom = std::min(content->rect().height - 600, middle + 10000);
        offset = top;
    }

    // One frame: the content 9 units further, turning at either end.
    void Frame() {
        offset += direction * 9.0f;
        if (offset >= bottom) {
            offset = bottom;
            direction = -1;
        } else if (offset <= top) {
            offset = top;
            direction = 1;
        }
        content->transform().SetLocalPosition({0, offset, 0});
        eng.Step();
    }

    HeadlessEngine eng;
    VirtualListScroller* list = nullptr;
    RectTransform* content = nullptr;
    float offset = 0, top = 0, bottom = 0, direction = 1;
};

void BM_ScrollLongListFrameByFrame(benchmark::State& state) {
    Stage s(static_cast<int>(state.range(0)));
    // Once down the stretch and up again: every pool at its working size.
    const float turn = s.direction;
    do s.Frame();
    while (s.direction == turn);
    do s.Frame();
    while (s.direction != turn);
    Drovn::Bench::AllocationScope scope;
    for (auto _ : state) s.Frame();
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(scope.Count()), benchmark::Counter::kAvgIterations);
    state.counters["rows_made"] = static_cast<double>(s.content->transform().ChildCount());
    state.counters["rows_shown"] = static_cast<double>(s.list->entryUIs.size());
}
BENCHMARK(BM_ScrollLongListFrameByFrame)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
