#pragma once
// A text label: UTF-8 text in a font at a size, coloured and aligned in its rectangle. Lines break at "\n" and,
// with wrapping on, where a line would leave the rectangle. Glyphs are rasterised at the size they appear on
// screen (font size times the canvas scale) so text stays sharp on any window. Without any usable font the text
// draws one box per character, so a missing font is visible instead of silent. A text may be a key of the string
// tables (Strings): it then shows the key's text in the language shown, and re-texts itself when that changes.

#include <string>
#include <utility>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

class Text : public Graphic {
 public:
  const std::string& GetText() const;
  // A literal text (the key, if any, is dropped).
  void SetText(std::string text);
  // The key's text from the string tables, kept in step with the language shown.
  void SetKey(std::string key);
  // The key's text with each "{name}" filled in from `values`, kept in step with the language shown as SetKey's.
  using Values = std::vector<std::pair<std::string, std::string>>;
  void SetFormat(std::string key, Values values);
  const std::string& Key() const { return key_; }
  // A text as templates write it: "@key" is SetKey(key), anything else SetText (with "@@" for a literal "@").
  void SetTemplateText(const std::string& text);
  int FontSize() const { return fontSize_; }
  void SetFontSize(int size) { fontSize_ = size < 1 ? 1 : size; }
  TextAnchor Alignment() const { return alignment_; }
  void SetAlignment(TextAnchor alignment) { alignment_ = alignment; }
  float LineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float spacing) { lineSpacing_ = spacing; }
  bool Wrap() const { return wrap_; }
  void SetWrap(bool wrap) { wrap_ = wrap; }
  // By FontLibrary name ("" or "Arial.ttf": the default font).
  void SetFont(const std::string& name);
  const std::shared_ptr<Font>& GetFont() const;

  // Width and height the laid-out text takes, in local units.
  glm::vec2 PreferredSize() const;

  void PopulateMesh(UiMesh& mesh) const override;
  TexturePtr MainTexture() const override;
  bool ReadFields(const nlohmann::json& fields, std::string& error) override;

 private:
  float PixelScale() const;

  mutable std::string text_;
  std::string key_;
  Values values_;                       // the key's placeholders, filled in at each look-up
  mutable uint32_t keyGeneration_ = 0;  // the tables' generation text_ was looked up in
  int fontSize_ = 14;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  float lineSpacing_ = 1.0f;
  bool wrap_ = false;
  std::string fontName_;
  mutable std::shared_ptr<Font> font_;
  mutable bool fontResolved_ = false;
};

// One glyph quad of laid-out text, in local units.
struct PlacedGlyph {
  UiRect rect;
  UiRect uv;
  bool box = false;  // no font: draw a plain box
};

struct TextLayoutInput {
  std::u32string text;
  Font* font = nullptr;  // nullptr: boxes
  int pixelSize = 14;
  float pixelsPerUnit = 1.0f;
  UiRect rect;
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1.0f;
  bool wrap = false;
};

// Lays the text out; `extent` receives the size of the text block in local units.
std::vector<PlacedGlyph> LayoutText(const TextLayoutInput& input, glm::vec2* extent = nullptr);

}  // namespace engine
