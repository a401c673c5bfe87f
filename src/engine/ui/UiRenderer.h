#pragma once
// Draws the UI canvases after the 3D cameras: each canvas is one view (its camera's, or a pixel-space
// orthographic view for overlays), drawn in sorting order. Within a canvas every live graphic's mesh is moved to
// canvas space, tinted, faded by its fade groups and clipped by its masks. Graphics that sample the same texture
// merge into one mesh unless something of another texture that overlaps them has to be drawn between them, so a
// screen of one atlas and one font costs a handful of draw calls whatever the hierarchy's order.

#include <glm/vec2.hpp>
#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

class Canvas;

// A run of graphics that draws as one mesh (positions in the canvas root's local space).
struct UiBatch {
  TexturePtr texture;  // nullptr: plain white
  UiMesh mesh;
};

// The batches of one canvas in drawing order; overlapping graphics keep their hierarchy order.
std::vector<UiBatch> BuildCanvasBatches(const Canvas& canvas);

class UiRenderer {
 public:
  UiRenderer();
  // Draws every live canvas onto the back buffer of `screenSize` pixels.
  void Render(RenderDevice& device, glm::ivec2 screenSize);
  // Batches drawn by the last Render.
  int BatchCount() const { return batchCount_; }

 private:
  MaterialPtr material_;
  std::vector<std::shared_ptr<Mesh>> meshes_;  // reused frame to frame
  std::vector<PropertyBlock> blocks_;
  TexturePtr white_;
  int batchCount_ = 0;
};

}  // namespace engine
