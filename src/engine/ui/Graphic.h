#pragma once
// Base of every UI component that draws: a colour, whether it catches pointers (raycastTarget), and the mesh it
// fills in its RectTransform's local space. The UI renderer asks each live graphic for its mesh every frame,
// multiplies in the tint (a button's pressed shade) and the fade groups' alpha, and draws in hierarchy order.

#include <cstddef>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

class RectTransform;

class Graphic : public Component {
 public:
  const glm::vec4& Color() const { return color_; }
  void SetColor(const glm::vec4& color) { color_ = color; }
  float Alpha() const { return color_.a; }
  void SetAlpha(float alpha) { color_.a = alpha; }
  bool RaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool target) { raycastTarget_ = target; }
  // A multiplier on the colour owned by a selectable (button tints); the graphic's own colour stays untouched.
  const glm::vec4& Tint() const { return tint_; }
  void SetTint(const glm::vec4& tint) { tint_ = tint; }

  RectTransform* GetRectTransform() const;
  // Fills `mesh` (local units, colours from Color()); the renderer applies tint and alpha afterwards.
  virtual void PopulateMesh(UiMesh& mesh) const = 0;
  // The texture the mesh samples (nullptr: plain white).
  virtual TexturePtr MainTexture() const { return nullptr; }
  // Whether a local point counts as inside for pointer hits (default: the rectangle).
  virtual bool HitTest(glm::vec2 localPoint) const;

  // Live graphics in the order they became live (the renderer walks the hierarchy instead).
  static const std::vector<Graphic*>& Live();

  bool ReadFields(const nlohmann::json& fields, std::string& error) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  glm::vec4 color_{1.0f};
  bool raycastTarget_ = true;
  glm::vec4 tint_{1.0f};

 private:
  std::size_t liveSlot_ = static_cast<std::size_t>(-1);  // place in the live list: leaving is constant time
};

// Clips the drawing and the pointer hits of everything below it to its rectangle (a scroll view's viewport).
class RectMask2D : public Component {
 public:
  bool ReadFields(const nlohmann::json&, std::string&) override { return true; }
};

}  // namespace engine
