/*
 * Turns the live canvases into draw calls. BuildCanvasBatches first collects each visible graphic
 * as a piece in canvas space, then gives the pieces layers from their overlaps, sorts them and
 * joins neighbours of one texture. Render lays a canvas out before that, copies the batches into
 * meshes and property blocks it keeps between calls, and submits one view per canvas that has
 * something to draw.
 */
#include "engine/ui/UiRenderer.h"

#include <algorithm>
#include <glm/common.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>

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
  // Starts inverted so that the first corner sets both bounds. lowest() is needed because min() is
  // the smallest positive float.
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
  // Every graphic's geometry in canvas space, one after the other in hierarchy order.
  struct Piece {
    TexturePtr texture;
    size_t firstVertex, vertexCount, firstIndex, indexCount;  // into `all`; indices relative to the piece
    glm::vec2 lo, hi;                                         // bounds in canvas space
    int depth = 0;
    int textureRank = 0;  // the order in which textures first appear
  };
  std::vector<Piece> pieces;
  UiMesh all, local, clipped;
  const glm::mat4 worldToCanvas = canvas.GetTransform()->WorldToLocalMatrix();
  ForEachGraphicInDrawOrder(canvas, [&](Graphic& graphic, const std::vector<const RectTransform*>& masks) {
    local.Clear();
    graphic.PopulateMesh(local);
    if (local.indices.empty()) return;
    const float alpha = CanvasGroup::EffectiveAlpha(graphic.GetGameObject());
    // Faded-out graphics are dropped before layering, so they cannot keep others from merging.
    if (alpha <= 0.0f) return;
    const glm::vec4 multiply = graphic.Tint() * glm::vec4(1.0f, 1.0f, 1.0f, alpha);
    const glm::mat4 toCanvas = worldToCanvas * graphic.GetTransform()->LocalToWorldMatrix();
    for (UiVertex& v : local.vertices) {
      // Only x and y survive: a graphic turned out of the canvas plane is flattened onto it.
      v.position = glm::vec2(toCanvas * glm::vec4(v.position, 0.0f, 1.0f));
      v.color *= multiply;
    }
    const UiMesh* mesh = &local;
    if (!masks.empty()) {
      UiRect clipRect = CanvasBounds(*masks.front(), worldToCanvas);
      for (size_t i = 1; i < masks.size(); ++i) clipRect = clipRect.Intersect(CanvasBounds(*masks[i], worldToCanvas));
      clipped.Clear();
      for (size_t i = 0; i + 2 < local.indices.size(); i += 3) {
        AppendClippedTriangle(local.vertices[local.indices[i]], local.vertices[local.indices[i + 1]],
                              local.vertices[local.indices[i + 2]], clipRect, clipped);
      }
      if (clipped.indices.empty()) return;
      mesh = &clipped;
    }
    Piece piece{graphic.MainTexture(),
                all.vertices.size(),
                mesh->vertices.size(),
                all.indices.size(),
                mesh->indices.size(),
                glm::vec2(std::numeric_limits<float>::max()),
                glm::vec2(std::numeric_limits<float>::lowest())};
    for (const UiVertex& v : mesh->vertices) {
      piece.lo = glm::min(piece.lo, v.position);
      piece.hi = glm::max(piece.hi, v.position);
    }
    // Copied because local and clipped are refilled for the next graphic. The indices stay
    // relative to the piece's first vertex, since its place in a batch is not known yet.
    all.vertices.insert(all.vertices.end(), mesh->vertices.begin(), mesh->vertices.end());
    all.indices.insert(all.indices.end(), mesh->indices.begin(), mesh->indices.end());
    pieces.push_back(std::move(piece));
  });

  // Drawing order only matters where pieces overlap. A piece goes one layer above every earlier piece it
  // overlaps that samples another texture, and no lower than those sharing its own; layers draw in turn, each
  // grouped by texture, so separate widgets of one atlas merge even when other textures lie between them in the
  // hierarchy, and what covers what stays as the hierarchy says.
  std::vector<const Texture*> ranks;
  for (size_t i = 0; i < pieces.size(); ++i) {
    Piece& piece = pieces[i];
    // Textures compare by address, and pieces without one share the nullptr entry. The rank is
    // computed before push_back, which may invalidate the iterators.
    const auto rank = std::find(ranks.begin(), ranks.end(), piece.texture.get());
    piece.textureRank = static_cast<int>(rank - ranks.begin());
    if (rank == ranks.end()) ranks.push_back(piece.texture.get());
    for (size_t j = 0; j < i; ++j) {
      const Piece& below = pieces[j];
      // Strict comparisons: pieces that merely touch, such as 0-10 and 10-20, do not overlap and
      // may share a layer.
      const bool overlap =
          piece.lo.x < below.hi.x && below.lo.x < piece.hi.x && piece.lo.y < below.hi.y && below.lo.y < piece.hi.y;
      // Take panel 1, text 1, panel 2, text 2, with each text over its own panel, one texture for
      // the panels and another for the texts: the depths are 0, 1, 0, 1, so two batches replace
      // four.
      if (overlap) piece.depth = std::max(piece.depth, below.depth + (below.texture == piece.texture ? 0 : 1));
    }
  }
  std::vector<uint32_t> order(pieces.size());
  for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  // The sort must be stable: overlapping pieces of one texture can share a depth, and then only
  // hierarchy order decides which covers which.
  std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
    const Piece &pa = pieces[a], &pb = pieces[b];
    return pa.depth != pb.depth ? pa.depth < pb.depth : pa.textureRank < pb.textureRank;
  });

  std::vector<UiBatch> batches;
  for (uint32_t index : order) {
    const Piece& piece = pieces[index];
    // Comparing with the last batch alone also merges across layers, when one layer ends with the
    // texture that the next begins with.
    if (batches.empty() || batches.back().texture != piece.texture) batches.push_back(UiBatch{piece.texture, {}});
    UiMesh& out = batches.back().mesh;
    const uint32_t first = static_cast<uint32_t>(out.vertices.size());
    out.vertices.insert(out.vertices.end(), all.vertices.begin() + piece.firstVertex,
                        all.vertices.begin() + piece.firstVertex + piece.vertexCount);
    // Rebases to the batch: index 2 of a piece placed after 4 vertices becomes 6.
    for (size_t i = 0; i < piece.indexCount; ++i) out.indices.push_back(first + all.indices[piece.firstIndex + i]);
  }
  return batches;
}

UiRenderer::UiRenderer() {
  // One material serves all batches; their textures come from the property blocks.
  material_ = MakeMaterial("UnlitTransparent", "UI");
  // Both windings occur: AddQuad goes counter-clockwise, BuildCircleMesh clockwise. Culling either
  // side would lose one of them.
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
  // Runs on across canvases, so each batch of the frame has its own mesh and block.
  size_t used = 0;
  for (Canvas* canvas : Canvas::LiveSorted()) {
    // The rectangles must fit this screen size before meshes are built from them.
    canvas->UpdateLayout(screenSize);
    std::vector<UiBatch> batches = BuildCanvasBatches(*canvas);
    if (batches.empty()) continue;

    ViewSetup view;
    // Colour is kept so that the canvas lands on top of what is already drawn, while clearing
    // depth stops earlier depth from hiding it.
    view.clear = ClearMode::DepthOnly;
    const Camera* camera = canvas->RenderCamera();
    if (camera != nullptr) {
      view.view = camera->ViewMatrix();
      view.projection = camera->ProjectionMatrix();
      view.cameraPosition = camera->GetTransform()->Position();
      view.viewport = camera->PixelRect();
    } else {
      // One unit is one pixel, with the origin at the bottom left.
      view.projection = glm::ortho(0.0f, float(screenSize.x), 0.0f, float(screenSize.y), -10000.0f, 10000.0f);
      view.viewport = glm::vec4(0, 0, screenSize.x, screenSize.y);
    }

    // Grown before the items are made, because they hold pointers into blocks_ that a resize could
    // invalidate.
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
      items.push_back(
          DrawItem{meshes_[used].get(), material_.get(), &blocks_[used], canvasToWorld, -static_cast<float>(b)});
    }
    device.DrawView(view, items);
    batchCount_ += static_cast<int>(batches.size());
  }
}

}  // namespace engine
