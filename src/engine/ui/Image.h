#pragma once
// Draws a sprite (or a plain colour without one) over its rectangle. Filled images draw only a share of it:
// horizontal and vertical fills grow from one edge, the radial fill sweeps around the centre. A missing sprite
// set by name draws the magenta placeholder.

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Origins: horizontal Left/Right, vertical Bottom/Top, radial Bottom/Right/Top/Left (where the sweep starts).
enum class FillOrigin { Left = 0, Bottom = 0, Right = 1, Top = 1 };
enum class RadialOrigin { Bottom = 0, Right = 1, Top = 2, Left = 3 };

class Image : public Graphic {
 public:
  const SpritePtr& GetSprite() const { return sprite_; }
  void SetSprite(SpritePtr sprite) { sprite_ = std::move(sprite); }
  // The sprite from AtlasManager::Main() (placeholder and one error line when missing).
  void SetSprite(const std::string& atlasName, const std::string& spriteName);

  ImageType Type() const { return type_; }
  void SetType(ImageType type) { type_ = type; }
  FillMethod GetFillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod method) { fillMethod_ = method; }
  // 0 = left / bottom (radial: bottom), 1 = right / top (radial: right), 2 = radial top, 3 = radial left.
  int FillOriginIndex() const { return fillOrigin_; }
  void SetFillOrigin(int origin) { fillOrigin_ = origin; }
  float FillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount) { fillAmount_ = amount < 0.0f ? 0.0f : amount > 1.0f ? 1.0f : amount; }
  bool FillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }

  // Sizes the rectangle to the sprite's pixel size.
  void SetNativeSize();

  void PopulateMesh(UiMesh& mesh) const override;
  TexturePtr MainTexture() const override { return sprite_ ? sprite_->texture : nullptr; }
  bool ReadFields(const nlohmann::json& fields, std::string& error) override;

 protected:
  // The sprite's texture rectangle (the whole white texture without a sprite).
  UiRect SpriteUv() const { return sprite_ ? sprite_->uv : UiRect{{0, 0}, {1, 1}}; }

  SpritePtr sprite_;
  ImageType type_ = ImageType::Simple;
  FillMethod fillMethod_ = FillMethod::Radial360;
  int fillOrigin_ = 0;
  float fillAmount_ = 1.0f;
  bool fillClockwise_ = true;
};

// Fill geometry, in the rectangle's local space; exposed for tests.
void AppendLinearFill(UiMesh& mesh, const UiRect& rect, const UiRect& uv, const glm::vec4& color, bool vertical,
                      bool fromFarEdge, float amount);
void AppendRadialFill(UiMesh& mesh, const UiRect& rect, const UiRect& uv, const glm::vec4& color, RadialOrigin origin,
                      bool clockwise, float amount);

}  // namespace engine
