/*
 * Sorts draw items into drawing order and cuts that order into runs that share mesh, material and
 * property values. BuildBatches sorts indices, leaving the items in place, then extends the last
 * batch while neighbours match. Each item must have a material, since sorting reads it.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <numeric>

namespace engine {
namespace {

bool SameOverrides(const PropertyBlock* a, const PropertyBlock* b) {
  const bool emptyA = a == nullptr || a->IsEmpty(), emptyB = b == nullptr || b->IsEmpty();
  if (emptyA || emptyB) return emptyA == emptyB;
  return a == b || a->SameContent(*b);
}

// Only brings equal blocks next to each other; SameOverrides decides whether they merge.
uint64_t OverrideKey(const PropertyBlock* block) {
  return block == nullptr || block->IsEmpty() ? 0 : block->ContentHash();
}

}  // namespace

std::vector<Batch> BuildBatches(const std::vector<DrawItem>& items, std::vector<uint32_t>& order) {
  order.resize(items.size());
  std::iota(order.begin(), order.end(), 0u);
  std::stable_sort(order.begin(), order.end(), [&](uint32_t ia, uint32_t ib) {
    const DrawItem& a = items[ia];
    const DrawItem& b = items[ib];
    const int qa = a.material->RenderQueue(), qb = b.material->RenderQueue();
    if (qa != qb) return qa < qb;
    // Farther first; equal depths keep their list order, as the sort is stable.
    if (a.material->IsTransparent()) return a.viewDepth > b.viewDepth;
    if (a.material->Shader() != b.material->Shader()) return a.material->Shader() < b.material->Shader();
    if (a.material != b.material) return a.material < b.material;
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    return OverrideKey(a.overrides) < OverrideKey(b.overrides);
  });
  std::vector<Batch> batches;
  for (size_t i = 0; i < order.size(); ++i) {
    const DrawItem& item = items[order[i]];
    if (!batches.empty()) {
      Batch& last = batches.back();
      if (last.mesh == item.mesh && last.material == item.material && SameOverrides(last.overrides, item.overrides)) {
        ++last.count;
        continue;
      }
    }
    // The start is a position in `order`, not in `items`: if the order is 0, 2, 1 and the first
    // two match, the batches start at 0 and 2.
    batches.push_back({item.mesh, item.material, item.overrides, i, 1});
  }
  return batches;
}

}  // namespace engine
