// The device of the headless mode: the scene is collected and batched as usual, nothing is drawn.

#include "engine/base/Log.h"
#include "engine/render/RenderDevice.h"

namespace engine {
namespace {

class NullDevice final : public RenderDevice {
 public:
  void BeginFrame(glm::ivec2) override {
    stats_ = {};
    // Takes what was released since the last frame and drops it, as this device has no GPU objects
    // to free.
    Mesh::TakeReleased();
    Texture::TakeReleased();
  }
  void DrawView(const ViewSetup&, const std::vector<DrawItem>& items) override {
    std::vector<uint32_t> order;
    // Only the number of batches matters here; the draw order that comes with them is left unused.
    const std::vector<Batch> batches = BuildBatches(items, order);
    ++stats_.views;
    stats_.items += static_cast<int>(items.size());
    stats_.drawCalls += static_cast<int>(batches.size());
    // Triangles count per item, not per batch: two items sharing a 12-triangle mesh add 24, and an
    // item without a mesh adds 0.
    for (const DrawItem& item : items) stats_.triangles += item.mesh ? item.mesh->TriangleCount() : 0;
  }
  bool SaveScreenshot(const std::string& file) override {
    Log::Error("Screenshot: no picture without a window (" + file + ")");
    return false;
  }
  std::vector<uint8_t> ReadBackBuffer(glm::ivec2& size) override {
    size = {0, 0};
    return {};
  }
  bool IsNull() const override { return true; }
};

}  // namespace

std::unique_ptr<RenderDevice> CreateNullDevice() { return std::make_unique<NullDevice>(); }

}  // namespace engine
