#pragma once
// Static batching as grouping only: the mesh renderers below a root that are active in the
// hierarchy are recorded as one batch on the root (StaticBatch). A painter may draw a batch as
// one; here the drawing is unchanged, and the batch tells what was combined.

#include <cstddef>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/render/material.h"

namespace Quarrystone::Platform {

class StaticBatch final : public Component {
public:
    std::vector<Ref<MeshRenderer>> renderers;

protected:
    void VisitRefs(RefVisitor& visit) override { visit(renderers); }
};

namespace StaticBatchingUtility {
// Combines the root's subtree: its StaticBatch (made on first use) lists the mesh renderers at or
// below it that are active in the hierarchy, each once. Returns how many it lists.
size_t Combine(GameObject& root);
}  // namespace StaticBatchingUtility

}  // namespace Quarrystone::Platform
