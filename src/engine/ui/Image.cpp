/*
 * Turns a sprite and its fill settings into mesh geometry, and reads those settings from template
 * fields. PopulateMesh draws one quad for a simple image, a strip for a horizontal or vertical
 * fill and a fan for a radial one, taking the rectangle from the RectTransform at each call.
 */
#include "engine/ui/Image.h"

#include "engine/scene/TemplateFields.h"
#include "engine/ui/AtlasManager.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Image::SetSprite(const std::string& atlasName, const std::string& spriteName) {
  sprite_ = AtlasManager::Main().LoadSprite(atlasName, spriteName);
}

void Image::SetNativeSize() {
  RectTransform* rect = GetRectTransform();
  if (rect == nullptr || sprite_ == nullptr) return;
  // The size delta is the full size only while the anchors coincide; stretched anchors add their
  // share of the parent to it.
  rect->SetSizeDelta(sprite_->pixelSize);
}

void Image::PopulateMesh(UiMesh& mesh) const {
  const RectTransform* rectTransform = GetRectTransform();
  if (rectTransform == nullptr) return;
  const UiRect rect = rectTransform->Rect();
  const UiRect uv = SpriteUv();
  if (type_ == ImageType::Simple || fillMethod_ != FillMethod::Radial360) {
    if (type_ == ImageType::Simple) {
      mesh.AddQuad(rect, uv, color_);
    } else {
      // Only origin 1 fills from the far edge (right or top); other values fill from the near one.
      AppendLinearFill(mesh, rect, uv, color_, fillMethod_ == FillMethod::Vertical, fillOrigin_ == 1, fillAmount_);
    }
    return;
  }
  // The mask keeps the origin within the four sides: 5 becomes 1, the right side.
  AppendRadialFill(mesh, rect, uv, color_, static_cast<RadialOrigin>(fillOrigin_ & 3), fillClockwise_, fillAmount_);
}

bool Image::ReadFields(const nlohmann::json& fields, std::string& error) {
  if (!Graphic::ReadFields(fields, error)) return false;
  std::string atlas, sprite, type = "simple", method;
  // Read into a local so that SetFillAmount can clamp it: 1.5 is stored as 1.
  float amount = fillAmount_;
  if (!fields::ReadString(fields, "atlas", atlas, error) || !fields::ReadString(fields, "sprite", sprite, error) ||
      !fields::ReadString(fields, "imageType", type, error) ||
      !fields::ReadString(fields, "fillMethod", method, error) ||
      !fields::ReadInt(fields, "fillOrigin", fillOrigin_, error) ||
      !fields::ReadFloat(fields, "fillAmount", amount, error) ||
      !fields::ReadBool(fields, "fillClockwise", fillClockwise_, error)) {
    return false;
  }
  if (type != "simple" && type != "filled") {
    error = "\"imageType\" must be \"simple\" or \"filled\"";
    return false;
  }
  type_ = type == "filled" ? ImageType::Filled : ImageType::Simple;
  // An empty method keeps the current one.
  if (!method.empty()) {
    if (method == "horizontal") {
      fillMethod_ = FillMethod::Horizontal;
    } else if (method == "vertical") {
      fillMethod_ = FillMethod::Vertical;
    } else if (method == "radial") {
      fillMethod_ = FillMethod::Radial360;
    } else {
      error = "\"fillMethod\" must be \"horizontal\", \"vertical\" or \"radial\"";
      return false;
    }
  }
  SetFillAmount(amount);
  // An atlas without a sprite name loads nothing.
  if (!sprite.empty()) SetSprite(atlas, sprite);
  return true;
}

}  // namespace engine
