#pragma once
// An image drawn as a disc or a ring, of which FillPercent (0-1) is shown, starting at angle 0 (pointing right)
// and going counter-clockwise. The rim has `Segements` segments for a full circle; the disc and ring share the
// image's sprite, which is mapped over the rectangle.

#include "engine/ui/Image.h"

namespace engine {

class UICircleImage : public Image {
 public:
  static constexpr float CenterPivot = 0.5f;

  float FillPercent() const { return fillPercent_; }
  void SetFillPercent(float percent) { fillPercent_ = percent; }
  bool Fill() const { return fill_; }
  void SetFill(bool fill) { fill_ = fill; }
  float Thickness() const { return thickness_; }
  void SetThickness(float thickness) { thickness_ = thickness; }
  int Segements() const { return segements_; }
  void SetSegements(int segements) { segements_ = segements; }

  void PopulateMesh(UiMesh& mesh) const override;
  bool ReadFields(const nlohmann::json& fields, std::string& error) override;

 private:
  float fillPercent_ = 1.0f;
  bool fill_ = true;
  mutable float thickness_ = 10.0f;  // clamped when the rectangle changes size
  int segements_ = 100;
  mutable glm::vec2 lastSize_{-1.0f};
};

// The mesh itself, for a rectangle `rect` whose pivot sits at `pivot`; `outerUv` is (uMin, vMin, uMax, vMax).
void BuildCircleMesh(UiMesh& mesh, const UiRect& rect, glm::vec2 pivot, const glm::vec4& outerUv,
                     const glm::vec4& color, float fillPercent, bool fill, float thickness, int segements);

}  // namespace engine
