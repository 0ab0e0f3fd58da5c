/*
 * Gathers a subtree's active mesh renderers depth first into the root's batch, adding to what
 * earlier calls listed.
 */
#include "platform/render/static_batching.h"

#include <unordered_set>

namespace Quarrystone::Platform {

namespace {
void StaticBatchCollect(GameObject& object, std::vector<Ref<MeshRenderer>>& out, std::unordered_set<const MeshRenderer*>& listed) {
    // No child of an inactive object is active in the hierarchy, so the whole branch is skipped.
    if (!object.ActiveInHierarchy()) return;
    for (size_t i = 0; i < object.ComponentCount(); ++i)
        if (auto* renderer = dynamic_cast<MeshRenderer*>(&object.ComponentAt(i)))
            if (listed.insert(renderer).second) out.emplace_back(*renderer);
    Transform& t = object.transform();
    for (size_t i = 0; i < t.ChildCount(); ++i) StaticBatchCollect(t.Child(i).object(), out, listed);
}
}  // namespace

size_t StaticBatchingUtility::Combine(GameObject& root) {
    StaticBatch* batch = root.Find<StaticBatch>();
    if (!batch) batch = &root.Add<StaticBatch>();
    // Emptied references go first, so that the returned size counts live renderers only.
    std::erase_if(batch->renderers, [](const Ref<MeshRenderer>& r) { return !r; });
    std::unordered_set<const MeshRenderer*> listed;
    // Seeding with the kept entries stops repeats: three listed and one new give four, not seven.
    for (const Ref<MeshRenderer>& r : batch->renderers) listed.insert(r.get());
    StaticBatchCollect(root, batch->renderers, listed);
    return batch->renderers.size();
}

}  // namespace Quarrystone::Platform
