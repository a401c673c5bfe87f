#include "engine/ui/UiRenderer.h"

#include <glm/common.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTraversal.h"

namespace engine {

namespace {

// The axis-aligned rectangle of a mask in canvas space (masks are not expected to turn).
UiRect CanvasBounds(const RectTransform& rect, const glm::mat4& worldToCanvas) {
  glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (const glm::vec3& corner : rect.WorldCorners()) {
    const glm::vec2 p(worldToCanvas * glm::vec4(corner, 1.0f));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return UiRect{lo, hi - lo};
}

}  // namespace

std::vector<UiBatch> BuildCanvasBatches(const Canvas& canvas) {
  std::vector<UiBatch> batches;
  UiMesh local;
  const glm::mat4 worldToCanvas = canvas.GetTransform()->WorldToLocalMatrix();
  ForEachGraphicInDrawOrder(canvas, [&](Graphic& graphic, const std::vector<const RectTransform*>& masks) {
    local.Clear();
    graphic.PopulateMesh(local);
    if (local.indices.empty()) return;
    const float alpha = CanvasGroup::EffectiveAlpha(graphic.GetGameObject());
    if (alpha <= 0.0f) return;
    const glm::vec4 multiply = graphic.Tint() * glm::vec4(1.0f, 1.0f, 1.0f, alpha);
    TexturePtr texture = graphic.MainTexture();
    if (batches.empty() || batches.back().texture != texture) batches.push_back(UiBatch{texture, {}});
    UiMesh& out = batches.back().mesh;

    const glm::mat4 toCanvas = worldToCanvas * graphic.GetTransform()->LocalToWorldMatrix();
    const bool clip = !masks.empty();
    UiRect clipRect;
    if (clip) {
      clipRect = CanvasBounds(*masks.front(), worldToCanvas);
      for (size_t i = 1; i < masks.size(); ++i) clipRect = clipRect.Intersect(CanvasBounds(*masks[i], worldToCanvas));
    }
    std::vector<UiVertex> world(local.vertices.size());
    for (size_t i = 0; i < local.vertices.size(); ++i) {
      const UiVertex& v = local.vertices[i];
      world[i] = UiVertex{glm::vec2(toCanvas * glm::vec4(v.position, 0.0f, 1.0f)), v.uv, v.color * multiply};
    }
    if (!clip) {
      const uint32_t first = static_cast<uint32_t>(out.vertices.size());
      out.vertices.insert(out.vertices.end(), world.begin(), world.end());
      for (uint32_t index : local.indices) out.indices.push_back(first + index);
      return;
    }
    for (size_t i = 0; i + 2 < local.indices.size(); i += 3) {
      AppendClippedTriangle(world[local.indices[i]], world[local.indices[i + 1]], world[local.indices[i + 2]],
                            clipRect, out);
    }
  });
  // A batch may have been clipped away entirely.
  std::erase_if(batches, [](const UiBatch& b) { return b.mesh.indices.empty(); });
  return batches;
}

UiRenderer::UiRenderer() {
  material_ = MakeMaterial("UnlitTransparent", "UI");
  material_->SetCull(CullMode::Off);
  material_->SetDepthWrite(false);
  material_->SetBlend(BlendMode::Alpha);
  material_->SetRenderQueue(3000);
  material_->SetColor("_Color", glm::vec4(1.0f));
  material_->SetFloat("_Alpha", 1.0f);
  white_ = Texture::Solid(0xffffffffu, "ui white");
}

void UiRenderer::Render(RenderDevice& device, glm::ivec2 screenSize) {
  batchCount_ = 0;
  size_t used = 0;
  for (Canvas* canvas : Canvas::LiveSorted()) {
    canvas->UpdateLayout(screenSize);
    std::vector<UiBatch> batches = BuildCanvasBatches(*canvas);
    if (batches.empty()) continue;

    ViewSetup view;
    view.clear = ClearMode::DepthOnly;
    const Camera* camera = canvas->RenderCamera();
    if (camera != nullptr) {
      view.view = camera->ViewMatrix();
      view.projection = camera->ProjectionMatrix();
      view.cameraPosition = camera->GetTransform()->Position();
      view.viewport = camera->PixelRect();
    } else {
      view.projection = glm::ortho(0.0f, float(screenSize.x), 0.0f, float(screenSize.y), -10000.0f, 10000.0f);
      view.viewport = glm::vec4(0, 0, screenSize.x, screenSize.y);
    }

    if (meshes_.size() < used + batches.size()) {
      meshes_.resize(used + batches.size());
      blocks_.resize(used + batches.size());
    }
    const glm::mat4 canvasToWorld = canvas->GetTransform()->LocalToWorldMatrix();
    std::vector<DrawItem> items;
    items.reserve(batches.size());
    for (size_t b = 0; b < batches.size(); ++b, ++used) {
      MeshData data;
      data.vertices.reserve(batches[b].mesh.vertices.size());
      for (const UiVertex& v : batches[b].mesh.vertices) {
        data.vertices.push_back(Vertex{glm::vec3(v.position, 0.0f), glm::vec3(0, 0, 1), v.uv, v.color});
      }
      data.indices = std::move(batches[b].mesh.indices);
      if (meshes_[used] == nullptr) meshes_[used] = std::make_shared<Mesh>(MeshData{}, "ui batch");
      meshes_[used]->SetData(std::move(data));
      blocks_[used].Clear();
      blocks_[used].SetTexture("_MainTex", batches[b].texture ? batches[b].texture : white_);
      // Transparent items draw from the largest depth down: earlier batches get larger depths.
      items.push_back(DrawItem{meshes_[used].get(), material_.get(), &blocks_[used], canvasToWorld,
                               -static_cast<float>(b)});
    }
    device.DrawView(view, items);
    batchCount_ += static_cast<int>(batches.size());
  }
}

}  // namespace engine
