/*
 * Shows a long list of variable-height entries with a small set of reused row objects. A scroll
 * event leads to DisplayNeededItems, which works out the first shown index from the scroll offset,
 * drops or inserts rows at the front, rebinds rows whose record id no longer matches, aligns each
 * one and pools the rest. Initialize and AddData first clear everything and build rows through
 * SetupEntryUIs, while ForceDisplayRefresh pools the current rows and takes them back. The methods
 * share entryUIs, the per-template pools with their counters, and lastKnownFirstItemIndex, where
 * -1 makes the next refresh run in full. The height sums, window and row positions must use the
 * same rule: an enabled entry takes its height plus entrySpacing, any other takes nothing.
 */
#include "ui/toolkit/virtual_list_scroller.h"

#include <algorithm>
#include <exception>
#include <random>

#include "platform/ui/ui_system.h"
#include "ui/toolkit/placed_copy.h"

namespace Quarrystone::Drovn::Game {

using Platform::GameObject;
using Platform::RectTransform;

// ---- EntryId ----

EntryId EntryId::New() {
    // One generator per thread, so ids can be made on several threads without a lock. The device
    // is read only when a thread makes its first id.
    thread_local std::mt19937_64 generator = [] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device(), device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }();
    EntryId id{generator(), generator()};
    // Version 4 (random), variant 1, as the platform's own identifiers are laid out.
    id.high = (id.high & ~uint64_t{0xF000}) | uint64_t{0x4000};
    // Clears the top two bits and sets them to binary 10, so the first digit of the fourth group
    // is 8, 9, a or b.
    id.low = (id.low & ~(uint64_t{0xC} << 60)) | (uint64_t{0x8} << 60);
    return id;
}

std::string EntryId::ToString() const {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    // Appends digits `from` up to but not including `to`, counted from the most significant: digit
    // 0 is shifted by 60 bits, digit 15 by 0. The hyphens split `high` into 8, 4 and 4 digits and
    // `low` into 4 and 12, which with the four hyphens gives the 36 characters reserved.
    const auto put = [&](uint64_t value, int from, int to) {
        for (int i = from; i < to; ++i) out.push_back(digits[(value >> (60 - 4 * i)) & 0xF]);
    };
    put(high, 0, 8);
    out.push_back('-');
    put(high, 8, 12);
    out.push_back('-');
    put(high, 12, 16);
    out.push_back('-');
    put(low, 0, 4);
    out.push_back('-');
    put(low, 4, 16);
    return out;
}

// ---- the scroller's parts ----

RectTransform* VirtualListScroller::Content() const {
    Platform::ScrollRect* s = scrollRect.get();
    return s ? s->content.get() : nullptr;
}

// Falls back to the scroll rect's own rectangle when no separate viewport is set. Null only when
// there is no scroll rect or it has no rectangle either.
RectTransform* VirtualListScroller::Viewport() const {
    Platform::ScrollRect* s = scrollRect.get();
    if (!s) return nullptr;
    if (RectTransform* v = s->viewport.get()) return v;
    return s->object().Find<RectTransform>();
}

float VirtualListScroller::ViewportHeight() const {
    const RectTransform* v = Viewport();
    return v ? v->rect().height : 0.0f;
}

float VirtualListScroller::ScrollOffset() const {
    const RectTransform* c = Content();
    if (!c) return 0.0f;
    // The content's top edge against its parent's (the viewport's) top edge, both in the parent's
    // space; with the pivots of both at their tops this is the content's local y.
    return c->transform().localPosition().y + c->rect().max().y - c->parentRect().max().y;
}

// Subscribes once per scroll rect, so it can be called again whenever scrollRect may have changed;
// a changed one drops the old subscription first. boundTo_ is only compared, never dereferenced.
void VirtualListScroller::BindScrollEvent() {
    Platform::ScrollRect* s = scrollRect.get();
    if (s == boundTo_) return;
    scrolled_.Reset();
    boundTo_ = s;
    if (!s) return;
    // The handler holds a Ref and checks it on each event, rather than capturing `this`, so an
    // event that finds the scroller gone does nothing.
    Platform::Ref<VirtualListScroller> self(*this);
    scrolled_ = s->onValueChanged.SubscribeScoped([self](glm::vec2 position) {
        if (VirtualListScroller* scroller = self.get()) scroller->OnScroll(position);
    });
}

// Reports every Ref this class holds, including those inside the pools. A new Ref member has to be
// added here too.
void VirtualListScroller::VisitRefs(Platform::RefVisitor& visit) {
    visit(scrollRect);
    visit(entryUIs);
    for (RowPool& pool : disabledPrefabs) visit(pool);
}

// ---- entries ----

const VirtualEntryData* VirtualListScroller::EntryAt(int32_t index) const {
    // Null means an index out of range, no list or a null record, so callers need just one check.
    if (!entryData || index < 0 || index >= EntryCount()) return nullptr;
    return (*entryData)[static_cast<size_t>(index)].get();
}

bool VirtualListScroller::Takes(int32_t index) const {
    const VirtualEntryData* e = EntryAt(index);
    return e && e->enabled;
}

// Needs an index for which EntryAt is not null; callers test Takes first.
float VirtualListScroller::Height(int32_t index) const { return EntryAt(index)->EntryHeight; }

void VirtualListScroller::ReportBadEntry(const VirtualEntryData& entry, const std::string& why) {
    // Keyed by record id rather than by index, so an entry that moves in the list is still
    // reported once. Initialize empties the list of reported ids.
    if (std::find(reported_.begin(), reported_.end(), entry.id) != reported_.end()) return;
    reported_.push_back(entry.id);
    engine().log().Error("VirtualListScroller " + object().name() + ": entry " + entry.id.ToString() + " gets no row: " + why);
}

// Not const: it may grow the per-template tables, mark a template as broken and write to the log.
// True still doesn't promise a row, because a template's first copy can fail later in
// GenerateNewEntryUI.
bool VirtualListScroller::CanHaveRow(int32_t index) {
    const VirtualEntryData* e = EntryAt(index);
    if (!e || !e->enabled) return false;
    const int32_t t = e->UiPrefabIndex;
    if (t < 0 || t >= static_cast<int32_t>(entryPrefabs.size())) {
        ReportBadEntry(*e, "its template index " + std::to_string(t) + " lies outside the " +
                               std::to_string(entryPrefabs.size()) + " row templates");
        return false;
    }
    // A template that cannot make rows was named in the log when that was found out.
    MakePools();
    // The range check above and MakePools together keep this index inside brokenTemplates_.
    if (brokenTemplates_[static_cast<size_t>(t)]) return false;
    if (!entryPrefabs[static_cast<size_t>(t)]) {
        brokenTemplates_[static_cast<size_t>(t)] = true;
        ReportBadEntry(*e, "its row template " + std::to_string(t) + " is empty");
        return false;
    }
    return true;
}

// ---- measures ----

float VirtualListScroller::CalculateIndexHeight(int32_t index) const {
    // With topPadding 10, entrySpacing 5 and enabled heights 40 and 60, index 0 gives 10, index 1
    // gives 55 and index 2 gives 120. An index past the end gives the same as the entry count.
    float height = topPadding;
    const int32_t end = std::min(index, EntryCount());
    for (int32_t j = 0; j < end; ++j)
        if (Takes(j)) height += Height(j) + entrySpacing;
    return height;
}

float VirtualListScroller::CalculateContentHeight() const {
    float height = topPadding;
    const int32_t count = EntryCount();
    for (int32_t j = 0; j < count; ++j)
        if (Takes(j)) height += Height(j) + entrySpacing;
    // The loop adds a spacing after the last entry as well, and this takes it off again. With
    // heights 40 and 60, spacing 5 and both paddings 10, the sum is 120 + (10 - 5) = 125.
    return height + (bottomPadding - entrySpacing);
}

void VirtualListScroller::SetContainerHeight(float height) {
    if (RectTransform* c = Content()) c->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, height);
}

// The content is never made shorter than the viewport, so a short list leaves ScrollToBottom an
// offset of 0 rather than a negative one.
void VirtualListScroller::FitContainer() { SetContainerHeight(std::max(CalculateContentHeight(), ViewportHeight())); }

int32_t VirtualListScroller::FirstShownItemIndex() const {
    if (!entryData) return 0;
    float y = ScrollOffset();
    const int32_t count = EntryCount();
    int32_t i = 0;
    // Uses up the scroll offset entry by entry and stops one past the entry that crosses the
    // viewport's top. With heights 40 and 60, spacing 5 and offset 50, y goes 50, 5, -60 and i
    // ends at 2; without a buffer the result is 1, with a buffer of 1 it is 0.
    while (y > 0 && i < count) {
        if (Takes(i)) y -= Height(i) + entrySpacing;
        ++i;
    }
    // Widened to 64 bits so that a very large buffer cannot overflow the subtraction; the result
    // is held at 0 near the top.
    return static_cast<int32_t>(std::max<int64_t>(0, int64_t{i} - Buffer() - 1));
}

// Counts indices, not rows: disabled entries inside the window are included. The entry at first +
// buffer may be partly scrolled out, so the viewport is filled from the one after it. With a
// viewport of 100, steps of 45, buffer 1 and first 0, entries 2, 3 and 4 use up the height, n is 3
// and the result is 3 + 2 + 1 = 6, the window 0 to 5.
int32_t VirtualListScroller::VisibleFrom(int32_t first) const {
    const int32_t count = EntryCount();
    float r = ViewportHeight();
    int32_t n = 0;
    while (r > 0) {
        const int64_t k = int64_t{first} + Buffer() + 1 + n;
        if (k >= count) break;
        if (Takes(static_cast<int32_t>(k))) r -= Height(static_cast<int32_t>(k)) + entrySpacing;
        ++n;
    }
    return static_cast<int32_t>(std::min<int64_t>(count, int64_t{n} + 2 * int64_t{Buffer()} + 1));
}

int32_t VirtualListScroller::LastFrom(int32_t first) const {
    // For an empty list this is -1, so a loop from 0 to the last index doesn't run.
    return std::min(first + VisibleFrom(first) - 1, EntryCount() - 1);
}

int32_t VirtualListScroller::VisibleNumberItemsRequired() const {
    if (!entryData) return 0;
    return VisibleFrom(FirstShownItemIndex());
}

int32_t VirtualListScroller::LastShownItemIndex() const {
    if (!entryData) return 0;
    return LastFrom(FirstShownItemIndex());
}

// ---- rows ----

void VirtualListScroller::MakePools() {
    // The tables only grow here, so pooled rows and broken marks survive. Calling it before
    // indexing by template covers templates added since the last call.
    const size_t templates = entryPrefabs.size();
    if (disabledPrefabs.size() < templates) disabledPrefabs.resize(templates);
    if (disabledInsertionsThisFrame.size() < templates) disabledInsertionsThisFrame.resize(templates, 0);
    if (brokenTemplates_.size() < templates) brokenTemplates_.resize(templates, false);
}

// Positions in entryUIs must match display order, so references to rows destroyed elsewhere are
// removed before a refresh counts on them. The insertion counters stay as they are;
// GenerateNewEntryUI clamps the index it derives from them.
void VirtualListScroller::DropDeadRows() {
    const auto dead = [](const Platform::Ref<VirtualListEntry>& r) { return !r || r->object().IsDestroyed(); };
    std::erase_if(entryUIs, dead);
    for (RowPool& pool : disabledPrefabs) std::erase_if(pool, dead);
}

// Picks the pool by the template the row was made from, since its record's UiPrefabIndex may have
// changed. The row is not taken out of entryUIs, which is the caller's task, and the refresh
// counter is not raised, which DisableEntryUI does. A row with no template index is only
// deactivated.
void VirtualListScroller::ReturnToPool(VirtualListEntry& row) {
    row.object().SetActive(false);
    const int32_t t = row.templateIndex_;
    if (t < 0) return;
    MakePools();
    if (static_cast<size_t>(t) >= disabledPrefabs.size()) disabledPrefabs.resize(static_cast<size_t>(t) + 1);
    disabledPrefabs[static_cast<size_t>(t)].emplace_back(row);
}

VirtualListEntry* VirtualListScroller::GenerateNewEntryUI(int32_t dataIndex, int32_t replaceIndex, int32_t insertIndex) {
    if (!CanHaveRow(dataIndex)) return nullptr;
    RectTransform* content = Content();
    // This shared pointer keeps the record alive through the calls below, even if the list changes
    // meanwhile. CanHaveRow has already ruled out a null record.
    const std::shared_ptr<VirtualEntryData> entry = (*entryData)[static_cast<size_t>(dataIndex)];
    if (!content) {
        ReportBadEntry(*entry, "the scroller has no scroll rect with a content");
        return nullptr;
    }
    const int32_t t = entry->UiPrefabIndex;
    MakePools();
    const auto place = [&](VirtualListEntry& row) {
        const int32_t count = static_cast<int32_t>(entryUIs.size());
        // A valid replaceIndex wins over insertIndex. The old reference is simply overwritten, so
        // the row there must already have been pooled.
        if (replaceIndex >= 0 && replaceIndex < count) {
            entryUIs[static_cast<size_t>(replaceIndex)] = Platform::Ref<VirtualListEntry>(row);
        } else if (insertIndex < 0 || insertIndex >= count) {
            entryUIs.emplace_back(row);
        } else {
            entryUIs.insert(entryUIs.begin() + insertIndex, Platform::Ref<VirtualListEntry>(row));
        }
    };

    RowPool& pool = disabledPrefabs[static_cast<size_t>(t)];
    std::erase_if(pool, [](const Platform::Ref<VirtualListEntry>& r) { return !r || r->object().IsDestroyed(); });
    int32_t& counter = disabledInsertionsThisFrame[static_cast<size_t>(t)];
    VirtualListEntry* row = nullptr;
    if (pool.empty()) {
        GameObject* made = nullptr;
        try {
            made = &Toolkit::InstantiateUnder(engine(), entryPrefabs[static_cast<size_t>(t)], content->transform());
        } catch (const std::exception& e) {
            // Marked before reporting, so later entries of this template are turned down by
            // CanHaveRow without another attempt or log line.
            brokenTemplates_[static_cast<size_t>(t)] = true;
            ReportBadEntry(*entry, "its row template " + std::to_string(t) + " failed: " + e.what());
            return nullptr;
        }
        row = made->Find<VirtualListEntry>();
        if (!row) {
            brokenTemplates_[static_cast<size_t>(t)] = true;
            engine().Destroy(*made);
            ReportBadEntry(*entry, "its row template " + std::to_string(t) + " makes no VirtualListEntry at its root");
            return nullptr;
        }
        // Recorded once, when the row is made; from then on it decides which pool the row returns
        // to.
        row->templateIndex_ = t;
        place(*row);
        made->transform().SetLocalScale(glm::vec3(1.0f));
        made->transform().SetLocalPosition(glm::vec3(0.0f));
    } else {
        // When rows went into this pool during the current refresh, the earliest of them still
        // there; otherwise the pool's last row.
        const int32_t size = static_cast<int32_t>(pool.size());
        // With 5 pooled rows of which 2 came in during this refresh, k is 3, the earlier of the
        // two. Taking it leaves size 4 and counter 1, so k is 3 again and the second follows.
        // Counter 0 would point past the end and is clamped to the last row.
        const int32_t k = std::clamp(size - counter, 0, size - 1);
        row = pool[static_cast<size_t>(k)].get();
        place(*row);
        pool.erase(pool.begin() + k);
        --counter;
        row->object().SetActive(true);
    }
    // Binding comes last, when the row is already in entryUIs and a pooled one is active again.
    row->SetupItemData(entry);
    return row;
}

// Leaves the slot in entryUIs pointing at the pooled row, so the caller must erase, replace or
// clear it. Otherwise one row would be both shown and free for reuse.
void VirtualListScroller::DisableEntryUI(int32_t uiIndex) {
    if (uiIndex < 0 || uiIndex >= static_cast<int32_t>(entryUIs.size())) return;
    VirtualListEntry* row = entryUIs[static_cast<size_t>(uiIndex)].get();
    if (!row) return;
    ReturnToPool(*row);
    const int32_t t = row->templateIndex_;
    if (t >= 0 && static_cast<size_t>(t) < disabledInsertionsThisFrame.size())
        ++disabledInsertionsThisFrame[static_cast<size_t>(t)];
}

void VirtualListScroller::RemoveExcessLeadingUIs(int32_t excessToRemove) {
    for (int32_t i = 0; i < excessToRemove && !entryUIs.empty(); ++i) {
        DisableEntryUI(0);
        entryUIs.erase(entryUIs.begin());
    }
}

void VirtualListScroller::AlignEntryUI(int32_t uiIndex, int32_t displayDataIndex) {
    AlignAt(uiIndex, displayDataIndex, CalculateIndexHeight(displayDataIndex));
}

// Takes the top edge from the caller, so that a refresh can sum heights as it goes instead of
// adding them up from the start for each row.
void VirtualListScroller::AlignAt(int32_t uiIndex, int32_t displayDataIndex, float top) {
    if (uiIndex < 0 || uiIndex >= static_cast<int32_t>(entryUIs.size())) return;
    VirtualListEntry* row = entryUIs[static_cast<size_t>(uiIndex)].get();
    const VirtualEntryData* entry = EntryAt(displayDataIndex);
    if (!row || !entry) return;
    RectTransform& rect = Platform::RectOf(row->object());
    const float h = entry->EntryHeight;
    const float py = rect.pivot().y;
    // The row's top edge `top` below the content's top edge.
    const RectTransform* content = Content();
    const float contentTop = content ? content->rect().max().y : 0.0f;
    // The local position refers to the pivot, which lies h * (1 - py) below the row's top edge.
    // With contentTop 0, top 55, height 60 and pivot 0.5, y is -85 and the top edge lands at -55.
    row->transform().SetLocalPosition({0.0f, contentTop - top - h * (1.0f - py), 0.0f});
    // Read before the resizing and written back below, so only the horizontal part of the anchored
    // position changes.
    const float y = rect.anchoredPosition().y;
    rect.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, h);
    if (forceChildExpand) {
        const RectTransform* viewport = Viewport();
        const float width = viewport ? viewport->rect().width : 0.0f;
        rect.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, width - leftPadding - rightPadding);
        rect.SetAnchoredPosition({leftPadding - rightPadding, y});
    } else {
        rect.SetAnchoredPosition({0.0f, y});
    }
    // Keeps the order of the children equal to the display order.
    row->transform().SetSiblingIndex(static_cast<size_t>(uiIndex));
}

// ---- refreshes ----

void VirtualListScroller::SetupEntryUIs() {
    // Only makes rows, without positioning them; the DisplayNeededItems call that follows in
    // Initialize and AddData aligns them. The loop below skips disabled entries and so may go
    // beyond the window to reach its count.
    const int32_t visible = VisibleNumberItemsRequired();
    while (static_cast<int32_t>(entryUIs.size()) > visible) entryUIs.pop_back();
    const int32_t count = EntryCount();
    for (int32_t i = FirstShownItemIndex(); static_cast<int32_t>(entryUIs.size()) < visible && i < count; ++i)
        if (Takes(i)) GenerateNewEntryUI(i, -1, -1);
}

void VirtualListScroller::DisplayNeededItems() {
    DropDeadRows();
    const int32_t first = FirstShownItemIndex();
    // Most scroll events end here, because rows change only when the first shown index does.
    // Records changed in place therefore need ForceDisplayRefresh, which resets the index to -1.
    if (first == lastKnownFirstItemIndex) return;
    const int32_t previous = lastKnownFirstItemIndex == -1 ? 0 : lastKnownFirstItemIndex;
    if (previous < first) {
        // The window moved down: the rows of the entries that left the front go.
        int32_t leaving = 0;
        for (int32_t d = previous; d < first; ++d)
            if (Takes(d) && CanHaveRow(d)) ++leaving;
        // Only entries that could have had a row are counted, as disabled or row-less ones have
        // none at the front to remove.
        RemoveExcessLeadingUIs(leaving);
    }
    // Stored before any row is bound, so a nested call that finds the same first index returns at
    // once.
    lastKnownFirstItemIndex = first;
    // Moving from 5 up to 3 gives 2: entries 3 and 4 are inserted at rows 0 and 1, and entry 5
    // finds its old row at 2. Moving down gives a negative number and nothing is inserted.
    int32_t toInsert = previous - first;   // rows to insert at the front when the window moved up
    int32_t r = 0;
    MakePools();

    // The window's end depends only on its first index, which nothing here moves: each step
    // re-reads it from there, without the scan of the entries above the viewport. `top` is entry
    // d's top edge, summed as the entries are passed, in CalculateIndexHeight's order.
    float top = CalculateIndexHeight(first);
    for (int32_t d = first; d <= LastFrom(first); ++d) {
        if (!Takes(d) || !CanHaveRow(d)) {
            // toInsert counts entries, not rows, so an entry without a row uses up one as well.
            if (toInsert > 0) --toInsert;
            if (Takes(d)) top += Height(d) + entrySpacing;   // a row-less entry keeps its space
            continue;
        }
        const std::shared_ptr<VirtualEntryData> entry = (*entryData)[static_cast<size_t>(d)];
        bool placed = true;
        if (toInsert >= 1) {
            placed = GenerateNewEntryUI(d, -1, r) != nullptr;
            --toInsert;
        } else if (r > static_cast<int32_t>(entryUIs.size()) - 1) {
            placed = GenerateNewEntryUI(d, -1, -1) != nullptr;
        }
        if (placed && r < static_cast<int32_t>(entryUIs.size())) {
            VirtualListEntry* row = entryUIs[static_cast<size_t>(r)].get();
            // Rows are matched by record id; one that already shows this entry is only realigned,
            // not bound again. A mismatched row is pooled first and may come straight back for the
            // new entry.
            if (row && row->data && row->data->id != entry->id) {
                DisableEntryUI(r);
                if (!GenerateNewEntryUI(d, r, -1)) {
                    // No replacement could be made, so the slot goes and r stays, which lets the
                    // next entry use this position.
                    entryUIs.erase(entryUIs.begin() + r);
                    placed = false;
                }
            }
        }
        if (placed && r < static_cast<int32_t>(entryUIs.size())) {
            AlignAt(r, d, top);
            ++r;
        }
        // Added even when no row was placed, so the entries below keep the positions
        // CalculateIndexHeight gives them.
        top += Height(d) + entrySpacing;
    }

    // The rows behind the window's go back to their pools: every active row is a placed one.
    // (Rows made for entries beyond the window, where disabled entries counted in its size, go
    // too; a later refresh that reaches their entries takes them back.)
    for (size_t p = static_cast<size_t>(r); p < entryUIs.size(); ++p)
        if (VirtualListEntry* row = entryUIs[p].get()) ReturnToPool(*row);
    entryUIs.erase(entryUIs.begin() + r, entryUIs.end());

    // The counters describe a single refresh. The rows pooled just above were not counted, since
    // nothing more is taken from the pools in this one.
    std::fill(disabledInsertionsThisFrame.begin(), disabledInsertionsThisFrame.end(), 0);
    FitContainer();
}

// ---- public operations ----

void VirtualListScroller::ClearContents(const std::vector<std::string>* ignoreFilter) {
    // Forgets the last window, so the next DisplayNeededItems cannot return early against rows
    // that are gone.
    lastKnownFirstItemIndex = -1;
    if (RectTransform* content = Content()) {
        Platform::Transform& t = content->transform();
        for (size_t i = 0; i < t.ChildCount(); ++i) {
            GameObject& child = t.Child(i).object();
            if (child.IsDestroyed()) continue;
            if (ignoreFilter && std::find(ignoreFilter->begin(), ignoreFilter->end(), child.name()) != ignoreFilter->end())
                continue;
            engine().Destroy(child);
        }
    }
    // The references are dropped even for children the filter spared, so those are no longer
    // handled as rows.
    entryUIs.clear();
    if (!disabledPrefabs.empty() || !disabledInsertionsThisFrame.empty()) {
        disabledPrefabs.assign(entryPrefabs.size(), {});
        disabledInsertionsThisFrame.assign(entryPrefabs.size(), 0);
    }
}

// Binds again because scrollRect may have been set or changed since OnCreate. Broken marks and
// reported ids are reset, so each template gets another try. Old rows are cleared before the new
// list is taken, and a null argument becomes a new empty list.
void VirtualListScroller::Initialize(std::shared_ptr<EntryList> data) {
    BindScrollEvent();
    MakePools();
    brokenTemplates_.assign(entryPrefabs.size(), false);
    reported_.clear();
    ClearContents(nullptr);
    entryData = data ? std::move(data) : std::make_shared<EntryList>();
    SetupEntryUIs();
    FitContainer();
    DisplayNeededItems();
}

// Changes the shared list itself, so the caller's list gains the record too. Unlike Initialize, it
// keeps the broken marks and reported ids.
void VirtualListScroller::AddData(std::shared_ptr<VirtualEntryData> record, bool insertAtTop) {
    BindScrollEvent();
    ClearContents(nullptr);
    if (!entryData) entryData = std::make_shared<EntryList>();
    if (insertAtTop) entryData->insert(entryData->begin(), std::move(record));
    else entryData->push_back(std::move(record));
    SetupEntryUIs();
    FitContainer();
    DisplayNeededItems();
}

void VirtualListScroller::OnScroll(glm::vec2) {
    if (!disableOnScroll_) DisplayNeededItems();
}

void VirtualListScroller::ForceDisplayRefresh() {
    lastKnownFirstItemIndex = -1;
    FitContainer();
    DropDeadRows();
    // Pooling front to back lets the refresh take the rows back in the same order, each bound
    // again through SetupItemData. No row is destroyed.
    for (int32_t p = 0; p < static_cast<int32_t>(entryUIs.size()); ++p) DisableEntryUI(p);
    entryUIs.clear();
    DisplayNeededItems();
}

void VirtualListScroller::ScrollToBottom(bool forceScroll) {
    if (!forceScroll) {
        const Platform::Input& input = Platform::UiSystem::Of(engine()).input();
        if (input.GetMouseButton(0) || input.TouchCount() > 0) return;
    }
    RectTransform* c = Content();
    if (!c) return;
    // The content's top edge (content height − viewport height) above the viewport's.
    const float offset = c->rect().height - ViewportHeight();
    const glm::vec3 local = c->transform().localPosition();
    // The inverse of ScrollOffset, which afterwards returns `offset`: content 500 high in a
    // viewport of 200 gives 300. This only moves the content; it refreshes no rows itself.
    c->transform().SetLocalPosition({local.x, offset - c->rect().max().y + c->parentRect().max().y, 0.0f});
}

}  // namespace Quarrystone::Drovn::Game
