/*
 * Turns a label's string into glyph quads and keeps it in step with the string tables. SetKey and
 * SetFormat only record what is wanted; GetText does the look-up, and repeats it when the tables'
 * generation has changed. Drawing runs from GetText through MakeInput, which turns font size and
 * on-screen scale into whole pixels, to LayoutText, whose quads PopulateMesh adds in the label's
 * colour. Text and font are cached in mutable members, so const getters may change them.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/base/Strings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TemplateFields.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Utf8.h"

namespace engine {

const std::string& Text::GetText() const {
  if (!key_.empty() && keyGeneration_ != Strings::Generation()) {
    if (values_.empty()) {
      text_ = Strings::Get(key_);
    } else {
      std::vector<std::pair<std::string_view, std::string>> values;
      values.reserve(values_.size());
      for (const auto& [name, value] : values_) values.emplace_back(name, value);
      text_ = Strings::Format(key_, values);
    }
    keyGeneration_ = Strings::Generation();
  }
  return text_;
}

void Text::SetText(std::string text) {
  key_.clear();
  values_.clear();
  text_ = std::move(text);
}

void Text::SetKey(std::string key) { SetFormat(std::move(key), {}); }

void Text::SetFormat(std::string key, Values values) {
  key_ = std::move(key);
  values_ = std::move(values);
  // Marks text_ as out of date, leaving the look-up to the next GetText(). That call skips an
  // empty key, which is why the text is cleared here in that case.
  keyGeneration_ = 0;
  if (key_.empty()) text_.clear();
}

void Text::SetTemplateText(const std::string& text) {
  if (const std::string_view key = Strings::KeyOf(text); !key.empty()) {
    SetKey(std::string(key));
  } else {
    SetText(Strings::Resolve(text));
  }
}

void Text::SetFont(const std::string& name) {
  fontName_ = name;
  fontResolved_ = false;
}

const std::shared_ptr<Font>& Text::GetFont() const {
  if (!fontResolved_) {
    font_ = FontLibrary::Get(fontName_);
    // A separate flag, so that a null font is remembered too and not looked up again until
    // SetFont.
    fontResolved_ = true;
  }
  return font_;
}

// Screen pixels per local unit: the canvas factor times the label's scale relative to its canvas.
// Factor 2 with world scales 3 (label) and 2 (canvas) gives 3. Scales of 0.01 or less, negative
// ones included, count as 1.
float Text::PixelScale() const {
  const Canvas* canvas = Canvas::Of(GetGameObject());
  const float scale = canvas ? canvas->ScaleFactor() * GetTransform()->LossyScale().x /
                                   std::max(1e-6f, canvas->GetTransform()->LossyScale().x)
                             : 1.0f;
  return scale > 0.01f ? scale : 1.0f;
}

namespace {
TextLayoutInput MakeInput(const Text& text, const UiRect& rect, float scale) {
  TextLayoutInput in;
  in.text = DecodeUtf8(text.GetText());
  in.font = text.GetFont().get();
  in.pixelSize = std::max(1, static_cast<int>(std::lround(text.FontSize() * scale)));
  // Derived from the rounded size so the layout matches the glyphs really used: size 14 at scale
  // 1.3 is 18.2, rounded to 18, so 18 / 14 = 1.286 pixels per unit. SetFontSize keeps the divisor
  // at 1 or more.
  in.pixelsPerUnit = static_cast<float>(in.pixelSize) / static_cast<float>(text.FontSize());
  in.rect = rect;
  in.alignment = text.Alignment();
  in.lineSpacing = text.LineSpacing();
  in.wrap = text.Wrap();
  return in;
}
}  // namespace

glm::vec2 Text::PreferredSize() const {
  const RectTransform* rect = GetRectTransform();
  glm::vec2 extent(0.0f);
  LayoutText(MakeInput(*this, rect ? rect->Rect() : UiRect{}, PixelScale()), &extent);
  return extent;
}

void Text::PopulateMesh(UiMesh& mesh) const {
  const RectTransform* rect = GetRectTransform();
  if (rect == nullptr || GetText().empty()) return;
  TextLayoutInput input = MakeInput(*this, rect->Rect(), PixelScale());
  const uint32_t generation = input.font ? input.font->Generation() : 0;
  std::vector<PlacedGlyph> glyphs = LayoutText(input);
  // A page reset during layout drops glyphs placed earlier in it: lay out once more on the fresh page.
  if (input.font != nullptr && generation != input.font->Generation()) glyphs = LayoutText(input);
  for (const PlacedGlyph& glyph : glyphs) mesh.AddQuad(glyph.rect, glyph.uv, color_);
}

TexturePtr Text::MainTexture() const {
  const auto& font = GetFont();
  return font ? font->PageTexture() : nullptr;
}

bool Text::ReadFields(const nlohmann::json& fields, std::string& error) {
  if (!Graphic::ReadFields(fields, error)) return false;
  // The locals start from the present values, so one that isn't overwritten sets its property back
  // to what it was. A keyed label passes "@" and its key, not the looked-up text, and so stays
  // tied to the tables.
  std::string alignment, font = fontName_, text = key_.empty() ? text_ : "@" + key_;
  int size = fontSize_;
  if (!fields::ReadString(fields, "text", text, error) || !fields::ReadInt(fields, "fontSize", size, error) ||
      !fields::ReadString(fields, "alignment", alignment, error) || !fields::ReadString(fields, "font", font, error) ||
      !fields::ReadFloat(fields, "lineSpacing", lineSpacing_, error) ||
      !fields::ReadBool(fields, "wrap", wrap_, error)) {
    return false;
  }
  SetTemplateText(text);
  SetFontSize(size);
  SetFont(font);
  if (!alignment.empty()) {
    // Must keep the order of TextAnchor, because the index is cast to it: "MiddleCenter" is 4.
    static const char* kNames[] = {"UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
                                   "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
    bool found = false;
    for (int i = 0; i < 9; ++i) {
      if (alignment == kNames[i]) {
        alignment_ = static_cast<TextAnchor>(i);
        found = true;
      }
    }
    if (!found) {
      error = "\"alignment\" must be UpperLeft, UpperCenter, ... or LowerRight";
      return false;
    }
  }
  return true;
}

}  // namespace engine
