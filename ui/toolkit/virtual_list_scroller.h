#pragma once
// The base of every long list of rows of different heights (clan chat and members, rune lists,
// donation requests, shared replays, the test tools' replay list ...). The list's data is a list
// of VirtualEntryData records; only the rows the viewport needs, plus `shownEntriesBuffer` above
// and below, exist as active row objects (VirtualListEntry). A row that scrolls out is deactivated
// and kept in the pool of its template; a row that scrolls in comes from that pool, or is made from
// its template. A disabled entry takes no space and gets no row.
//
// The scroller works in a scroll view: the scroll rect's content hangs from the top of its
// viewport and grows downwards, so that its offset from the viewport's top is the scroll offset
// (0 at the top, growing as the player scrolls down). Rows are children of the content, each with
// its top edge `topPadding` + the heights and spacings of the enabled entries above it below the
// content's top edge. The scroll rect's value-changed event refreshes the rows.
//
//   auto list = std::make_shared<VirtualListScroller::EntryList>();
//   list->push_back(std::make_shared<ChatEntry>(...));
//   scroller.Initialize(list);          // the scroller shares the list: later changes show
//   scroller.AddData(std::make_shared<ChatEntry>(...));
//   scroller.ScrollToBottom();
//
// The scroller shares ownership of the caller's list, so that it can never dangle and the caller's
// later changes (new records, records switched off in place) are what the next refresh sees. An
// entry whose template index names no template, or whose template makes no VirtualListEntry at
// its root, gets no row (its space stays empty) and an error in the log: once per entry for a bad
// index, once per template for a template that cannot make rows (until the next Initialize).
// A null record counts as a disabled one.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/event.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"

namespace Quarrystone::Drovn::Game {

// A 128-bit random identifier, as a record's id.
struct EntryId {
    uint64_t high = 0;
    uint64_t low = 0;

    // A new random one (version 4 layout), from a generator seeded once per thread by the device.
    static EntryId New();
    // 32 hexadecimal digits in the usual 8-4-4-4-12 groups.
    std::string ToString() const;
    friend bool operator==(const EntryId&, const EntryId&) = default;
};

// The base of each screen's entry records. A copy keeps the id: it is the same entry.
class VirtualEntryData {
public:
    VirtualEntryData() : id(EntryId::New()) {}
    virtual ~VirtualEntryData() = default;
    VirtualEntryData(const VirtualEntryData&) = default;
    VirtualEntryData& operator=(const VirtualEntryData&) = default;

    float EntryHeight = 0;       // the row's height in canvas units
    int32_t UiPrefabIndex = 0;   // the row template in the scroller's entryPrefabs, and its pool
    bool enabled = true;         // a disabled entry takes no space and has no row
    EntryId id;                  // rows are matched to entries by it
};

// The base of each screen's row widget: the component at the root of a row template.
class VirtualListEntry : public Platform::Component {
public:
    // The record the row shows.
    std::shared_ptr<VirtualEntryData> data;

    // Binds the row to a record; subclasses also fill their widgets (call the base).
    virtual void SetupItemData(std::shared_ptr<VirtualEntryData> record) { data = std::move(record); }

    // The template the row was made from (its pool), whatever its record says now.
    int32_t templateIndex() const noexcept { return templateIndex_; }

private:
    friend class VirtualListScroller;
    int32_t templateIndex_ = -1;
};

class VirtualListScroller : public Platform::Component {
public:
    using EntryList = std::vector<std::shared_ptr<VirtualEntryData>>;
    using RowPool = std::vector<Platform::Ref<VirtualListEntry>>;

    VirtualListScroller() : entryData(std::make_shared<EntryList>()) {}
    VirtualListScroller(const VirtualListScroller&) = delete;   // a list's rows belong to it alone

    // Set in the scene.
    std::vector<Platform::Prefab> entryPrefabs;   // each builds a row with a VirtualListEntry at its root
    Platform::Ref<Platform::ScrollRect> scrollRect;
    float defaultEntryHeight = 0;                 // for subclasses
    float entrySpacing = 0;
    float topPadding = 0;
    float bottomPadding = 0;
    float leftPadding = 0;
    float rightPadding = 0;
    int32_t shownEntriesBuffer = 0;               // rows kept beyond each edge of the viewport
    bool forceChildExpand = false;                // rows as wide as the viewport inside the paddings

    // While true, scroll events do not refresh the rows (subclasses set it around their rebuilds).
    bool disableOnScroll() const noexcept { return disableOnScroll_; }
    void SetDisableOnScroll(bool disable) noexcept { disableOnScroll_ = disable; }

    // The list's data, shared with the screen that built it.
    std::shared_ptr<EntryList> entryData;
    // The active rows in display order: position 0 shows the first shown enabled entry.
    std::vector<Platform::Ref<VirtualListEntry>> entryUIs;
    // The first shown index of the last refresh; -1 from construction and after every clear.
    int32_t lastKnownFirstItemIndex = -1;
    // One pool of inactive rows per template (made at the first Initialize), and per template the
    // rows put into its pool during the current refresh minus those taken from it.
    std::vector<RowPool> disabledPrefabs;
    std::vector<int32_t> disabledInsertionsThisFrame;

    // Shows a new list (shared, not copied), every row made anew; the scroll position stays.
    void Initialize(std::shared_ptr<EntryList> data);
    // One record before the first entry or after the last; every row is made anew and the scroll
    // position stays (after an insertion at the top every entry shows lower by the new entry's
    // height and the spacing). Without a list yet, one is made.
    void AddData(std::shared_ptr<VirtualEntryData> record, bool insertAtTop = false);
    // Binds every shown row again (after records were changed, enabled or disabled in place).
    void ForceDisplayRefresh();
    // The content's bottom to the viewport's bottom; unless forced, nothing while the primary
    // mouse button is held or a finger is on the screen (the player's drag wins).
    void ScrollToBottom(bool forceScroll = false);
    // Destroys every child of the content whose name is not in the filter (all without one), the
    // pooled rows included; the pools start again empty.
    void ClearContents(const std::vector<std::string>* ignoreFilter = nullptr);

    // topPadding + every enabled entry's height and spacing + (bottomPadding − spacing).
    float CalculateContentHeight() const;
    // The content's vertical size.
    void SetContainerHeight(float height);
    // The scroll view's value-changed event (the position is not used).
    void OnScroll(glm::vec2 position);

    int32_t FirstShownItemIndex() const;
    int32_t LastShownItemIndex() const;
    int32_t VisibleNumberItemsRequired() const;
    // The distance from the content's top to entry i's top edge.
    float CalculateIndexHeight(int32_t index) const;

    // The scroll offset: how far the content's top edge lies above the viewport's.
    float ScrollOffset() const;
    float ViewportHeight() const;

protected:
    void OnCreate() override { BindScrollEvent(); }
    void OnDestroyed() override { scrolled_.Reset(); }

    void VisitRefs(Platform::RefVisitor& visit) override;

    // The steps of a refresh, as subclasses may call them.
    void SetupEntryUIs();
    void DisplayNeededItems();
    // Makes or reuses a row for entry `dataIndex`: it replaces the row at replaceIndex, else is
    // inserted at insertIndex, else appended; null when the entry can have no row.
    VirtualListEntry* GenerateNewEntryUI(int32_t dataIndex, int32_t replaceIndex = -1, int32_t insertIndex = -1);
    void DisableEntryUI(int32_t uiIndex);
    void RemoveExcessLeadingUIs(int32_t excessToRemove);
    void AlignEntryUI(int32_t uiIndex, int32_t displayDataIndex);

private:
    int32_t EntryCount() const noexcept { return entryData ? static_cast<int32_t>(entryData->size()) : 0; }
    const VirtualEntryData* EntryAt(int32_t index) const;
    bool Takes(int32_t index) const;   // enabled: it takes space
    bool CanHaveRow(int32_t index);    // enabled and of a template that makes rows (else logged)
    float Height(int32_t index) const;
    int32_t Buffer() const noexcept { return std::max<int32_t>(0, shownEntriesBuffer); }   // a negative one is none
    int32_t VisibleFrom(int32_t first) const;   // VisibleNumberItemsRequired from a first index
    int32_t LastFrom(int32_t first) const;
    void AlignAt(int32_t uiIndex, int32_t displayDataIndex, float top);
    void FitContainer();
    void MakePools();
    void DropDeadRows();
    void ReturnToPool(VirtualListEntry& row);
    Platform::RectTransform* Content() const;
    Platform::RectTransform* Viewport() const;
    void BindScrollEvent();
    void ReportBadEntry(const VirtualEntryData& entry, const std::string& why);

    bool disableOnScroll_ = false;
    Platform::ScrollRect* boundTo_ = nullptr;
    Platform::Subscription scrolled_;
    std::vector<bool> brokenTemplates_;   // templates whose copy had no VirtualListEntry at its root
    std::vector<EntryId> reported_;       // entries already named in the log for this list
};

}  // namespace Quarrystone::Drovn::Game
