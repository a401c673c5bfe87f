/*
 * Rasterises characters with FreeType into the font's page and answers questions about its faces.
 * Open builds the face chain and the first page; GetGlyph then serves from the glyph cache or
 * picks a face, renders, finds a place on the page, copies the pixels and caches the result. Pixel
 * size is state on the FreeType face, shared by Metrics and GetGlyph, so each sets it before
 * reading sizes or rendering.
 */
#include "engine/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>

#include "engine/base/Log.h"
#include "engine/base/Resources.h"

namespace engine {

namespace {

// The local static starts FreeType on first use. A failed start is kept as null, so it is logged
// once and callers must check for null.
FT_Library Library() {
  static FT_Library library = [] {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
      Log::Error("Font: FreeType could not start");
      return static_cast<FT_Library>(nullptr);
    }
    return lib;
  }();
  return library;
}

}  // namespace

// Owns the FreeType handles: destroying the font closes each face, so a handle must not outlive
// it.
struct Font::Faces {
  std::vector<FT_Face> list;
  ~Faces() {
    for (FT_Face face : list) FT_Done_Face(face);
  }
};

Font::Font() : faces_(std::make_unique<Faces>()) {}
// Defined here because unique_ptr needs the complete Faces type to delete it.
Font::~Font() = default;

std::shared_ptr<Font> Font::Open(const std::string& name, const std::vector<std::string>& files) {
  FT_Library library = Library();
  if (library == nullptr) return nullptr;
  std::shared_ptr<Font> font(new Font());
  font->name_ = name;
  for (const std::string& entry : files) {
    // "file#index" picks a face of a collection.
    std::string file = entry;
    // "a.ttc#2" opens face 2 of a.ttc; an entry without '#' opens face 0.
    long index = 0;
    if (auto hash = entry.rfind('#'); hash != std::string::npos) {
      file = entry.substr(0, hash);
      index = std::strtol(entry.c_str() + hash + 1, nullptr, 10);
    }
    FT_Face face = nullptr;
    // A file that does not open is skipped, so the main face is the first one that does.
    if (FT_New_Face(library, file.c_str(), index, &face) == 0) font->faces_->list.push_back(face);
  }
  // Metrics and GetGlyph take list.front() unchecked, so a font with no face must not get out.
  if (font->faces_->list.empty()) return nullptr;
  font->ResetPage();
  return font;
}

std::string Font::FaceOf(char32_t code) const {
  for (FT_Face face : faces_->list) {
    // FreeType returns glyph index 0 for a character the face lacks.
    if (FT_Get_Char_Index(face, code) != 0) {
      return std::string(face->family_name ? face->family_name : "") + " " + (face->style_name ? face->style_name : "");
    }
  }
  return "";
}

bool Font::HasCharacter(char32_t code) const {
  return std::any_of(faces_->list.begin(), faces_->list.end(),
                     [&](FT_Face face) { return FT_Get_Char_Index(face, code) != 0; });
}

// Line metrics come from the main face alone, even where a fallback face draws some characters.
// FreeType gives them in 1/64 pixel, so 1280 means 20 pixels, and its descender is negative below
// the baseline, hence the sign change.
LineMetrics Font::Metrics(int pixelSize) {
  FT_Face face = faces_->list.front();
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::max(1, pixelSize)));
  LineMetrics metrics;
  metrics.ascender = static_cast<float>(face->size->metrics.ascender) / 64.0f;
  metrics.descender = -static_cast<float>(face->size->metrics.descender) / 64.0f;
  metrics.lineHeight = static_cast<float>(face->size->metrics.height) / 64.0f;
  return metrics;
}

// The reference points into glyphs_, which a page reset clears, so a later call for another glyph
// can invalidate it.
const Glyph& Font::GetGlyph(char32_t code, int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, 512);
  // Size in the high half, character in the low: the same character at 20 and 40 pixels gets two
  // entries.
  const uint64_t key = (static_cast<uint64_t>(pixelSize) << 32) | code;
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

  // The first face that has the character draws it; none has it: the main face's "missing" box.
  FT_Face face = faces_->list.front();
  FT_UInt index = 0;
  for (FT_Face candidate : faces_->list) {
    if ((index = FT_Get_Char_Index(candidate, code)) != 0) {
      face = candidate;
      break;
    }
  }
  Glyph glyph;
  glyph.found = index != 0;
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
  // A glyph that fails to load is cached blank with no advance, and is not tried again until the
  // page resets.
  if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0) return glyphs_[key] = glyph;
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  glyph.advance = static_cast<float>(slot->advance.x) / 64.0f;
  glyph.bearing = {static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top)};
  glyph.size = {static_cast<float>(bitmap.width), static_cast<float>(bitmap.rows)};
  // A space has no bitmap: it keeps its advance but takes no room on the page.
  if (bitmap.width > 0 && bitmap.rows > 0 && bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
    glm::ivec2 at;
    if (!Place(static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows), at)) {
      // A full page starts over; glyphs of the current frame are rasterised again as they are asked for.
      ResetPage();
      // Failing on an empty page means the glyph is too large for it; it is cached without a uv.
      if (!Place(static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows), at)) return glyphs_[key] = glyph;
    }
    std::vector<uint8_t>& pixels = texture_->EditPixels();
    for (unsigned row = 0; row < bitmap.rows; ++row) {
      // Rows are pitch bytes apart, which can differ from the width, so each is copied separately.
      const unsigned char* src = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
      const size_t offset = (static_cast<size_t>(at.y) + row) * pageSize_ + at.x;
      std::copy_n(src, bitmap.width, pixels.begin() + static_cast<ptrdiff_t>(offset));
    }
    texture_->MarkRowsChanged(at.y, at.y + static_cast<int>(bitmap.rows));
    // Page rows run from the top but v runs from the bottom: a 10 x 20 glyph at (1, 1) on a 1024
    // page gets u = 1/1024 and v = 1 - 21/1024.
    const float page = static_cast<float>(pageSize_);
    // Bottom-left of the bitmap in texture coordinates, which start at the page's bottom-left.
    glyph.uv = UiRect{{at.x / page, 1.0f - (at.y + glyph.size.y) / page}, {glyph.size.x / page, glyph.size.y / page}};
  }
  return glyphs_[key] = glyph;
}

// --- FontLibrary ---

// Whether the font file's (first) face is a bold one.
bool Font::IsBoldFile(const std::string& file) {
  FT_Library library = Library();
  FT_Face face = nullptr;
  if (library == nullptr || FT_New_Face(library, file.c_str(), 0, &face) != 0) return false;
  // Boldness is read from the face's own style flags, not from the file name.
  const bool bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
  FT_Done_Face(face);
  return bold;
}

}  // namespace engine
