#pragma once
// Fonts for UI text: a chain of FreeType faces (the first that has a character draws it, so symbols missing from
// the main face come from the fallback) and one glyph atlas page per font, filled on demand with glyphs
// rasterised at the pixel sizes asked for. The page is one coverage texture (a byte a pixel) written in place: new
// glyphs mark their rows, and the renderer uploads only those.
//
// FontLibrary finds fonts among the packaged resources "Font/<name>" (.ttf, .otf or .ttc). The default font is
// Noto Sans CJK with DejaVu Sans behind it; "Arial.ttf" names the default too. A bold font (the display font of
// titles and buttons) has the bold Noto Sans CJK face before the default's, so its Chinese is bold as well.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

struct Glyph {
  bool found = false;       // some face of the chain has the character
  float advance = 0.0f;     // pixels
  glm::vec2 bearing{0.0f};  // from the pen position to the bitmap's top-left corner (y up)
  glm::vec2 size{0.0f};     // bitmap size in pixels
  UiRect uv;                // in the page; zero size for blank glyphs (space)
};

struct LineMetrics {
  float ascender = 0.0f;   // pixels above the baseline
  float descender = 0.0f;  // pixels below it (positive)
  float lineHeight = 0.0f;
};

class Font {
 public:
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Opens the files in order (the first is the main face); nullptr when none of them opens.
  static std::shared_ptr<Font> Open(const std::string& name, const std::vector<std::string>& files);
  // Whether a font file's first face is a bold one (its Chinese then comes from the bold CJK face).
  static bool IsBoldFile(const std::string& file);

  const std::string& Name() const { return name_; }
  const Glyph& GetGlyph(char32_t code, int pixelSize);
  LineMetrics Metrics(int pixelSize);
  // Whether any face of the chain has the character.
  bool HasCharacter(char32_t code) const;
  // "Family Style" of the face that draws the character ("" when none has it).
  std::string FaceOf(char32_t code) const;

  // The page: always the same texture, rows from the top, coverage (Alpha8: drawn white with it as alpha).
  TexturePtr PageTexture();
  int PageSize() const { return pageSize_; }
  // Counts page resets (a full page is cleared and filled again); cached layouts compare it.
  uint32_t Generation() const { return generation_; }

 private:
  struct Faces;
  Font();
  bool Place(int width, int height, glm::ivec2& at);
  void ResetPage();

  std::string name_;
  std::unique_ptr<Faces> faces_;
  std::map<uint64_t, Glyph> glyphs_;  // (pixel size << 32 | code)
  int pageSize_ = 1024;
  glm::ivec2 shelf_{1, 1};  // pen of the current shelf
  int shelfHeight_ = 0;
  TexturePtr texture_;  // the page
  uint32_t generation_ = 0;
};

class FontLibrary {
 public:
  // The font of that name, opened on first use; an unknown name gives one error line (once per name) and the
  // default font; nullptr only when no font at all can be opened.
  static std::shared_ptr<Font> Get(const std::string& name);
  static std::shared_ptr<Font> Default();
  // Names a font made of these files (tests; fonts outside the packaged folder).
  static void Register(const std::string& name, const std::vector<std::string>& files);
  // Forgets every opened font and registration.
  static void Reset();
};

}  // namespace engine
