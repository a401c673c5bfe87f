// Text layout: code points to glyph quads. Works in pixels of the rasterised size, then scales to local units.
#include <cmath>

#include "engine/ui/Text.h"

namespace engine {

namespace {

struct Line {
  size_t begin = 0, end = 0;  // into the text
  float width = 0.0f;         // pixels
};

float Advance(const TextLayoutInput& in, char32_t code) {
  if (in.font == nullptr) return static_cast<float>(in.pixelSize) * 0.6f;
  return in.font->GetGlyph(code, in.pixelSize).advance;
}

// Breaks lines greedily in one pass. Newlines and the space at a wrap belong to no line. The last
// line is added even when it is empty, so empty text still yields one line and LayoutText can take
// lines.size() - 1.
std::vector<Line> BreakLines(const TextLayoutInput& in) {
  std::vector<Line> lines;
  const float maxWidth = in.rect.size.x * in.pixelsPerUnit;
  Line line;
  size_t lastSpace = std::u32string::npos;
  float widthAtSpace = 0.0f;
  for (size_t i = 0; i < in.text.size(); ++i) {
    const char32_t code = in.text[i];
    if (code == U'\n') {
      line.end = i;
      lines.push_back(line);
      line = Line{i + 1, i + 1, 0.0f};
      lastSpace = std::u32string::npos;
      continue;
    }
    const float advance = Advance(in, code);
    // A line must hold something before it may wrap, so a rectangle narrower than a glyph still
    // takes one character per line instead of producing empty lines. A space does not trigger a
    // wrap; it may hang past the edge.
    if (in.wrap && line.end > line.begin && line.width + advance > maxWidth && code != U' ') {
      // Break after the last space of the line when there is one, else before this character.
      if (lastSpace != std::u32string::npos && lastSpace > line.begin) {
        // With advances of 10 and room for 40, "ab cd" overflows at "d": "ab" is stored with width
        // 20, and 40 - 20 - 10 leaves 10 for the "c" that moves to the new line.
        lines.push_back(Line{line.begin, lastSpace, widthAtSpace});
        line.begin = lastSpace + 1;
        line.width -= widthAtSpace + Advance(in, U' ');
      } else {
        lines.push_back(line);
        line = Line{i, i, 0.0f};
      }
      lastSpace = std::u32string::npos;
    }
    if (code == U' ') {
      lastSpace = i;
      // Measured before the space is added, so the break space does not shift centred or
      // right-aligned lines.
      widthAtSpace = line.width;
    }
    line.width += advance;
    line.end = i + 1;
  }
  line.end = in.text.size();
  lines.push_back(line);
  return lines;
}

}  // namespace

std::vector<PlacedGlyph> LayoutText(const TextLayoutInput& in, glm::vec2* extent) {
  std::vector<PlacedGlyph> placed;
  const float ppu = in.pixelsPerUnit > 0.0f ? in.pixelsPerUnit : 1.0f;
  LineMetrics metrics;
  if (in.font != nullptr) {
    metrics = in.font->Metrics(in.pixelSize);
  } else {
    metrics = {in.pixelSize * 0.8f, in.pixelSize * 0.2f, in.pixelSize * 1.2f};
  }
  const std::vector<Line> lines = BreakLines(in);
  const float lineStep = metrics.lineHeight * in.lineSpacing;
  // Only the gaps between baselines count as steps: without a font at pixel size 10, two lines
  // take 8 + 2 + 12 = 22.
  const float blockHeight = metrics.ascender + metrics.descender + lineStep * static_cast<float>(lines.size() - 1);
  float blockWidth = 0.0f;
  for (const Line& line : lines) blockWidth = std::max(blockWidth, line.width);
  if (extent != nullptr) *extent = glm::vec2(blockWidth, blockHeight) / ppu;

  const int column = static_cast<int>(in.alignment) % 3;  // 0 left, 1 centre, 2 right
  const int row = static_cast<int>(in.alignment) / 3;     // 0 upper, 1 middle, 2 lower
  const glm::vec2 lo = in.rect.min * ppu, size = in.rect.size * ppu;
  // Baseline of the first line.
  float top = row == 0 ? lo.y + size.y : row == 1 ? lo.y + (size.y + blockHeight) * 0.5f : lo.y + blockHeight;
  // y grows upwards. In a rectangle from 0 to 100, a middle-aligned block 22 high has its top at
  // 61; with an ascender of 8 the first baseline is 53.
  float baseline = std::round(top - metrics.ascender);
  for (const Line& line : lines) {
    float pen = column == 0 ? lo.x : column == 1 ? lo.x + (size.x - line.width) * 0.5f : lo.x + size.x - line.width;
    // Only the start of the line is rounded; the advances after it add up as they are.
    pen = std::round(pen);
    for (size_t i = line.begin; i < line.end; ++i) {
      const char32_t code = in.text[i];
      if (in.font == nullptr) {
        const float advance = Advance(in, code);
        if (code != U' ') {
          const UiRect box{{pen + advance * 0.1f, baseline}, {advance * 0.8f, metrics.ascender * 0.9f}};
          placed.push_back(PlacedGlyph{UiRect{box.min / ppu, box.size / ppu}, UiRect{}, true});
        }
        pen += advance;
        continue;
      }
      const Glyph& glyph = in.font->GetGlyph(code, in.pixelSize);
      // A glyph without pixels gets no quad but still moves the pen.
      if (glyph.size.x > 0 && glyph.size.y > 0) {
        // bearing.y reaches from the baseline up to the glyph's top, so subtracting the height
        // gives the bottom edge.
        const glm::vec2 min{pen + glyph.bearing.x, baseline + glyph.bearing.y - glyph.size.y};
        placed.push_back(PlacedGlyph{UiRect{min / ppu, glyph.size / ppu}, glyph.uv, false});
      }
      pen += glyph.advance;
    }
    baseline -= std::round(lineStep);
  }
  return placed;
}

}  // namespace engine
