/*
 * Feeds hand-made draw items to BuildBatches and checks its two results together: an order of item
 * indices, and batches that each cover a run of that order. Items share a batch when mesh,
 * material and override values agree. Render queue and, for transparent items, depth decide the
 * order. No graphics device is involved.
 */
#include <gtest/gtest.h>

#include "engine/render/DrawList.h"
#include "engine/render/MeshShapes.h"

namespace {

using namespace engine;

class BatchingTest : public ::testing::Test {
 protected:
  // The item only stores addresses, so mesh, material and overrides must outlive the list it goes
  // into.
  DrawItem Item(const Mesh& mesh, const Material& material, float depth = 0.0f,
                const PropertyBlock* overrides = nullptr) {
    DrawItem item;
    item.mesh = &mesh;
    item.material = &material;
    item.viewDepth = depth;
    item.overrides = overrides;
    return item;
  }
  Mesh box_{BoxMesh()};
  Mesh sphere_{SphereMesh()};
  MaterialPtr tile_ = MakeMaterial("Gradient");
  MaterialPtr cat_ = MakeMaterial("Lit");
  MaterialPtr glass_ = MakeMaterial("UnlitTransparent");
  MaterialPtr backdrop_ = MakeMaterial("BackgroundGradient");
};

TEST_F(BatchingTest, InterleavedOpaqueItemsGroupByMaterialAndMesh) {
  std::vector<DrawItem> items;
  for (int i = 0; i < 50; ++i) {
    // The two remainders combine to all four pairs of mesh and material (i = 0 to 3 already gives
    // each once), hence four batches.
    items.push_back(Item(i % 2 ? box_ : sphere_, i % 3 ? *tile_ : *cat_));
  }
  std::vector<uint32_t> order;
  std::vector<Batch> batches = BuildBatches(items, order);
  EXPECT_EQ(batches.size(), 4u);
  size_t total = 0;
  for (const Batch& b : batches) {
    total += b.count;
    for (size_t i = b.first; i < b.first + b.count; ++i) {
      // A batch's range indexes the order list, which in turn indexes the items.
      EXPECT_EQ(items[order[i]].mesh, b.mesh);
      EXPECT_EQ(items[order[i]].material, b.material);
    }
  }
  EXPECT_EQ(total, items.size());
}

TEST_F(BatchingTest, OverridesSplitOnlyWhenTheirValuesDiffer) {
  PropertyBlock fadeA, fadeB, fadeC, empty;
  fadeA.SetFloat("_Alpha", 0.5f);
  fadeB.SetFloat("_Alpha", 0.5f);
  fadeC.SetFloat("_Alpha", 0.2f);
  std::vector<DrawItem> items = {Item(box_, *tile_), Item(box_, *tile_, 0, &empty), Item(box_, *tile_, 0, &fadeA),
                                 Item(box_, *tile_, 0, &fadeB), Item(box_, *tile_, 0, &fadeC)};
  std::vector<uint32_t> order;
  std::vector<Batch> batches = BuildBatches(items, order);
  ASSERT_EQ(batches.size(), 3u);  // no override (an empty block counts as none), 0.5 twice, 0.2
  std::vector<size_t> counts;
  for (const Batch& b : batches) counts.push_back(b.count);
  // Only the group sizes matter here, so they are sorted to be independent of batch order.
  std::sort(counts.begin(), counts.end());
  EXPECT_EQ(counts, (std::vector<size_t>{1, 2, 2}));
}

TEST_F(BatchingTest, QueuesOrderBackdropFirstAndTransparentBackToFront) {
  std::vector<DrawItem> items = {Item(box_, *glass_, 2.0f), Item(box_, *cat_, 5.0f), Item(box_, *glass_, 9.0f),
                                 Item(sphere_, *backdrop_, 50.0f), Item(box_, *glass_, 4.0f)};
  std::vector<uint32_t> order;
  std::vector<Batch> batches = BuildBatches(items, order);
  // Backdrop 3 comes first, then opaque 1, then the glass items by falling depth: 9 (item 2), 4
  // (item 4), 2 (item 0).
  EXPECT_EQ(order, (std::vector<uint32_t>{3, 1, 2, 4, 0}));
  // Transparent neighbours of equal material and mesh still share a call.
  EXPECT_EQ(batches.size(), 3u);
  EXPECT_EQ(batches.back().count, 3u);
}

TEST_F(BatchingTest, EmptyListGivesNoBatches) {
  // Starts with stale indices, which BuildBatches must clear even when there is nothing to draw.
  std::vector<uint32_t> order{1, 2};
  EXPECT_TRUE(BuildBatches({}, order).empty());
  EXPECT_TRUE(order.empty());
}

}  // namespace
