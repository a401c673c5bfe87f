// UI fonts on the page through stb_truetype (the desktop uses FreeType; the page has no FreeType). The faces'
// files are read into memory once; glyphs are rasterised into the same coverage page as on the desktop. The
// packaged fonts are subsets made at build time (cmake/WebPage.cmake), so the page stays small.

#include "engine/ui/Font.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "engine/base/Log.h"
#include "engine/base/Resources.h"

namespace engine {

namespace {

struct Face {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  // The same pixel size as FreeType's FT_Set_Pixel_Sizes: the em square, not ascender to descender.
  float Scale(int pixelSize) const { return stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize)); }
};

}  // namespace

struct Font::Faces {
  std::vector<std::unique_ptr<Face>> list;
};

Font::Font() : faces_(std::make_unique<Faces>()) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::Open(const std::string& name, const std::vector<std::string>& files) {
  std::shared_ptr<Font> font(new Font());
  font->name_ = name;
  for (const std::string& entry : files) {
    // "file#index" picks a face of a collection.
    std::string file = entry;
    int index = 0;
    if (auto hash = entry.rfind('#'); hash != std::string::npos) {
      file = entry.substr(0, hash);
      index = static_cast<int>(std::strtol(entry.c_str() + hash + 1, nullptr, 10));
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) continue;
    auto face = std::make_unique<Face>();
    face->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A subset is a single face: a collection's index only counts where there is a collection.
    if (stbtt_GetNumberOfFonts(face->data.data()) <= index) index = 0;
    const int offset = stbtt_GetFontOffsetForIndex(face->data.data(), index);
    if (offset < 0 || !stbtt_InitFont(&face->info, face->data.data(), offset)) {
      Log::Error("Font: cannot read " + file);
      continue;
    }
    font->faces_->list.push_back(std::move(face));
  }
  if (font->faces_->list.empty()) return nullptr;
  font->ResetPage();
  return font;
}

bool Font::HasCharacter(char32_t code) const {
  return std::any_of(faces_->list.begin(), faces_->list.end(), [&](const std::unique_ptr<Face>& face) {
    return stbtt_FindGlyphIndex(&face->info, static_cast<int>(code)) != 0;
  });
}

LineMetrics Font::Metrics(int pixelSize) {
  const Face& face = *faces_->list.front();
  const float scale = face.Scale(std::max(1, pixelSize));
  // The hhea metrics, as FreeType reports them for a scalable face.
  int hheaAscent = 0, hheaDescent = 0, hheaGap = 0;
  stbtt_GetFontVMetrics(&face.info, &hheaAscent, &hheaDescent, &hheaGap);
  LineMetrics metrics;
  metrics.ascender = std::round(hheaAscent * scale);
  metrics.descender = std::round(-hheaDescent * scale);
  metrics.lineHeight = std::round((hheaAscent - hheaDescent + hheaGap) * scale);
  return metrics;
}

const Glyph& Font::GetGlyph(char32_t code, int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, 512);
  const uint64_t key = (static_cast<uint64_t>(pixelSize) << 32) | code;
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

  // The first face that has the character draws it; none has it: the main face's "missing" box.
  const Face* face = faces_->list.front().get();
  int index = 0;
  for (const auto& candidate : faces_->list) {
    if ((index = stbtt_FindGlyphIndex(&candidate->info, static_cast<int>(code))) != 0) {
      face = candidate.get();
      break;
    }
  }
  Glyph glyph;
  glyph.found = index != 0;
  const float scale = face->Scale(pixelSize);
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&face->info, index, &advance, &bearing);
  glyph.advance = std::round(advance * scale);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&face->info, index, scale, scale, &x0, &y0, &x1, &y1);
  const int width = x1 - x0, height = y1 - y0;
  glyph.bearing = {static_cast<float>(x0), static_cast<float>(-y0)};
  glyph.size = {static_cast<float>(std::max(0, width)), static_cast<float>(std::max(0, height))};
  if (width > 0 && height > 0 && !stbtt_IsGlyphEmpty(&face->info, index)) {
    glm::ivec2 at;
    if (!Place(width, height, at)) {
      // A full page starts over; glyphs of the current frame are rasterised again as they are asked for.
      ResetPage();
      if (!Place(width, height, at)) return glyphs_[key] = glyph;
    }
    std::vector<uint8_t>& pixels = texture_->EditPixels();
    const size_t offset = static_cast<size_t>(at.y) * pageSize_ + at.x;
    stbtt_MakeGlyphBitmap(&face->info, pixels.data() + offset, width, height, pageSize_, scale, scale, index);
    texture_->MarkRowsChanged(at.y, at.y + height);
    const float page = static_cast<float>(pageSize_);
    // Bottom-left of the bitmap in texture coordinates, which start at the page's bottom-left.
    glyph.uv = UiRect{{at.x / page, 1.0f - (at.y + glyph.size.y) / page}, {glyph.size.x / page, glyph.size.y / page}};
  } else {
    glyph.size = {0.0f, 0.0f};
  }
  return glyphs_[key] = glyph;
}

// The page's font subsets carry no style flags to read; a bold face behind bold fonts is a desktop refinement.
bool Font::IsBoldFile(const std::string&) { return false; }

}  // namespace engine
