/*
 * Builds the triangles of a disc or ring inside a widget's rectangle. PopulateMesh gathers the
 * rectangle, sprite coordinates and fields, and BuildCircleMesh turns them into vertices appended
 * to the given mesh, working from its arguments alone. ReadFields fills the same fields from a
 * template.
 */
#include "engine/ui/UICircleImage.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/scene/TemplateFields.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void BuildCircleMesh(UiMesh& mesh, const UiRect& rect, glm::vec2 pivot, const glm::vec4& outerUv,
                     const glm::vec4& color, float fillPercent, bool fill, float thickness, int segements) {
  // The sizes and the segment count are divisors below, so zero or negative ones leave the mesh
  // untouched.
  if (segements <= 0 || rect.size.x <= 0.0f || rect.size.y <= 0.0f) return;
  // Drawing data: UV scale per local unit, the rectangle's bounds.
  const float width = rect.size.x, height = rect.size.y;
  const glm::vec2 uvScale{(outerUv.z - outerUv.x) / width, (outerUv.w - outerUv.y) / height};
  const glm::vec2 uvOrigin{outerUv.x, outerUv.y};
  const glm::vec2 lo = rect.min, hi = rect.Max();

  // Rim points, radius, angular step and centre.
  const int n = static_cast<int>(std::ceil(fillPercent * static_cast<float>(segements)));
  const float r = std::min(width, height) / 2.0f;
  const float step = glm::two_pi<float>() / static_cast<float>(segements);
  const glm::vec2 c{(pivot.x - UICircleImage::CenterPivot) * width, (pivot.y - UICircleImage::CenterPivot) * height};
  const bool full = fillPercent == 1.0f;

  // Every vertex is clamped into the rectangle and mapped into the sprite.
  const auto add = [&](glm::vec2 p) {
    // Clamping first makes the texture coordinates follow the moved point, so neither leaves the
    // rectangle.
    p = glm::clamp(p, lo, hi);
    mesh.AddVertex(p, uvOrigin + uvScale * (p - lo), color);
  };
  const auto rim = [&](float radius, int k) {
    const float theta = static_cast<float>(k) * step;
    return c + radius * glm::vec2(std::cos(theta), std::sin(theta));
  };
  // Taken before anything is added, so the indices hold when the mesh already has vertices.
  const uint32_t base = static_cast<uint32_t>(mesh.vertices.size());

  if (fill) {
    // Disc: the centre, then the rim; a fan with a closing triangle only when whole.
    add(c);
    for (int k = 0; k < n; ++k) add(rim(r, k));
    // n rim points span n - 1 triangles: a fill of 0.25 with 100 segments gives 25 points and 24
    // triangles.
    for (int i = 1; i <= n - 1; ++i) mesh.AddTriangle(base + i, base, base + i + 1);
    if (full && n > 0) mesh.AddTriangle(base + n, base, base + 1);
    return;
  }
  // Ring: inner and outer vertex per rim step, two triangles per segment.
  for (int k = 0; k < n; ++k) {
    add(rim(r - thickness, k));
    add(rim(r, k));
  }
  // Even offsets are inner vertices, odd ones outer. With n = 4 the last pass has i = 4 and
  // reaches base + 7, the last of the 8 vertices.
  for (int i = 0; i <= 2 * n - 4; i += 2) {
    mesh.AddTriangle(base + i + 1, base + i, base + i + 3);
    mesh.AddTriangle(base + i, base + i + 2, base + i + 3);
  }
  if (full && n > 0) {
    mesh.AddTriangle(base + 2 * n - 1, base + 2 * n - 2, base + 1);
    mesh.AddTriangle(base + 2 * n - 2, base, base + 1);
  }
}

void UICircleImage::PopulateMesh(UiMesh& mesh) const {
  const RectTransform* rectTransform = GetRectTransform();
  if (rectTransform == nullptr) return;
  const UiRect rect = rectTransform->Rect();
  // lastSize_ starts at -1, so the first call clamps too. The clamped thickness is stored, which
  // is why both fields are mutable.
  if (rect.size != lastSize_) {
    thickness_ = std::clamp(thickness_, 0.0f, std::max(0.0f, rect.size.x / 2.0f));
    lastSize_ = rect.size;
  }
  glm::vec4 outer(0.0f);
  if (sprite_ != nullptr) outer = {sprite_->uv.min, sprite_->uv.Max()};
  BuildCircleMesh(mesh, rect, rectTransform->Pivot(), outer, color_, fillPercent_, fill_, thickness_, segements_);
}

// Reading stops at the first failure, and fields read before it keep their new values.
bool UICircleImage::ReadFields(const nlohmann::json& fields, std::string& error) {
  return Image::ReadFields(fields, error) && fields::ReadFloat(fields, "FillPercent", fillPercent_, error) &&
         fields::ReadBool(fields, "Fill", fill_, error) && fields::ReadFloat(fields, "Thickness", thickness_, error) &&
         fields::ReadInt(fields, "Segements", segements_, error);
}

}  // namespace engine
