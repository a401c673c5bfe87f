#include "engine/ui/AtlasPacking.h"

#include <stb/stb_rect_pack.h>

#include <algorithm>
#include <cstring>
#include <nlohmann/json.hpp>

namespace engine {

namespace {

constexpr int kSizeStep = 4;  // page sides are multiples of this

int RoundUp(int value) { return (value + kSizeStep - 1) / kSizeStep * kSizeStep; }

// Packs into a page `width` across and at most `maxHeight` high; the height used, or 0 when they do not fit.
int TryPack(const std::vector<AtlasImage>& images, int width, int maxHeight, int padding, int heuristic,
            std::vector<stbrp_rect>& rects) {
  std::vector<stbrp_node> nodes(static_cast<size_t>(width));
  stbrp_context context;
  stbrp_init_target(&context, width, maxHeight, nodes.data(), static_cast<int>(nodes.size()));
  stbrp_setup_heuristic(&context, heuristic);
  rects.assign(images.size(), stbrp_rect{});
  for (size_t i = 0; i < images.size(); ++i) {
    rects[i].id = static_cast<int>(i);
    rects[i].w = images[i].width + 2 * padding;
    rects[i].h = images[i].height + 2 * padding;
  }
  if (stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size())) != 1) return 0;
  int height = 1;
  for (const stbrp_rect& rect : rects) height = std::max(height, rect.y + rect.h);
  return RoundUp(height);
}

// Fills the padding around a placed sprite with copies of its edge pixels. Linear filtering at a sprite's edge
// then blends the edge with itself, not with transparent black: pieces drawn edge to edge (a dialog's top, middle
// and bottom) meet without a dark line, and stretched sprites keep their border colour to the last pixel.
void Extrude(PackedAtlas& atlas, int x, int y, int width, int height, int padding) {
  const auto at = [&](int px, int py) { return &atlas.rgba[(static_cast<size_t>(py) * atlas.width + px) * 4]; };
  for (int py = y - padding; py < y + height + padding; ++py) {
    const int from = std::clamp(py, y, y + height - 1);
    for (int px = x - padding; px < x + width + padding; ++px) {
      if (px >= x && px < x + width && py == from) continue;
      std::memcpy(at(px, py), at(std::clamp(px, x, x + width - 1), from), 4);
    }
  }
}

}  // namespace

bool PackAtlas(const std::vector<AtlasImage>& images, PackedAtlas& atlas, std::string& error, int padding,
               int maxSize) {
  int widest = 1, tallest = 1;
  for (const AtlasImage& image : images) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
      error = "image " + image.name + " has no pixels or a wrong size";
      return false;
    }
    widest = std::max(widest, image.width + 2 * padding);
    tallest = std::max(tallest, image.height + 2 * padding);
  }
  // The page of least area over every width (a multiple of 4) and both skyline heuristics: the GPU holds the page
  // as it is, so every row saved is memory saved. Ties keep the narrower page; the search is deterministic. Sides
  // stay within 2048 (what every GLES 3.0 device can take) unless the sprites need more.
  std::vector<stbrp_rect> rects, best;
  int bestWidth = 0, bestHeight = 0;
  for (int limit : {std::min(2048, maxSize), maxSize}) {
    for (int width = RoundUp(widest); width <= limit; width += kSizeStep) {
      // No page is lower than the tallest sprite: past this width none can beat the best.
      if (bestWidth > 0 && static_cast<long long>(width) * tallest >= static_cast<long long>(bestWidth) * bestHeight) {
        break;
      }
      for (int heuristic : {STBRP_HEURISTIC_Skyline_BL_sortHeight, STBRP_HEURISTIC_Skyline_BF_sortHeight}) {
        const int height = TryPack(images, width, limit, padding, heuristic, rects);
        if (height == 0 || height > limit) continue;
        if (bestWidth == 0 || static_cast<long long>(width) * height < static_cast<long long>(bestWidth) * bestHeight) {
          bestWidth = width;
          bestHeight = height;
          best = rects;
        }
      }
    }
    if (bestWidth > 0) break;
  }
  if (bestWidth == 0) {
    error = "sprites do not fit into " + std::to_string(maxSize) + " x " + std::to_string(maxSize);
    return false;
  }
  atlas.width = bestWidth;
  atlas.height = bestHeight;
  atlas.rgba.assign(static_cast<size_t>(bestWidth) * bestHeight * 4, 0);
  atlas.sprites.clear();
  for (size_t i = 0; i < images.size(); ++i) {
    const AtlasImage& image = images[i];
    const int x = best[i].x + padding, y = best[i].y + padding;
    for (int row = 0; row < image.height; ++row) {
      std::memcpy(&atlas.rgba[(static_cast<size_t>(y + row) * bestWidth + x) * 4],
                  &image.rgba[static_cast<size_t>(row) * image.width * 4], static_cast<size_t>(image.width) * 4);
    }
    Extrude(atlas, x, y, image.width, image.height, padding);
    atlas.sprites.push_back({image.name, x, y, image.width, image.height});
  }
  return true;
}

std::string AtlasIndexJson(const PackedAtlas& atlas) {
  nlohmann::ordered_json index;
  index["width"] = atlas.width;
  index["height"] = atlas.height;
  index["sprites"] = nlohmann::ordered_json::array();
  for (const PackedSprite& s : atlas.sprites) {
    index["sprites"].push_back({{"name", s.name}, {"x", s.x}, {"y", s.y}, {"w", s.width}, {"h", s.height}});
  }
  // Keys keep the order they were inserted in, which holds the text stable between runs.
  return index.dump(1) + "\n";
}

}  // namespace engine
