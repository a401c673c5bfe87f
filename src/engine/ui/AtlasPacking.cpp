/*
 * Turns separate RGBA images into one page plus a JSON index. PackAtlas checks the inputs, lets
 * TryPack attempt one page size after another, then copies pixels to the positions found.
 * AtlasIndexJson works from the finished page's sprite list and never looks at the pixels.
 */
#include "engine/ui/AtlasPacking.h"

#include <stb/stb_rect_pack.h>

#include <algorithm>
#include <cstring>
#include <nlohmann/json.hpp>

namespace engine {

namespace {

bool TryPack(const std::vector<AtlasImage>& images, int width, int height, int padding,
             std::vector<stbrp_rect>& rects) {
  // One node per pixel of page width lets the packer place at single-pixel precision; with fewer
  // it would round widths up.
  std::vector<stbrp_node> nodes(static_cast<size_t>(width));
  stbrp_context context;
  stbrp_init_target(&context, width, height, nodes.data(), static_cast<int>(nodes.size()));
  // Each attempt starts from cleared rectangles. The packer hands them back in input order, so
  // rects[i] still belongs to images[i].
  rects.assign(images.size(), stbrp_rect{});
  for (size_t i = 0; i < images.size(); ++i) {
    rects[i].id = static_cast<int>(i);
    rects[i].w = images[i].width + 2 * padding;
    rects[i].h = images[i].height + 2 * padding;
  }
  return stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size())) == 1;
}

}  // namespace

bool PackAtlas(const std::vector<AtlasImage>& images, PackedAtlas& atlas, std::string& error, int padding,
               int maxSize) {
  for (const AtlasImage& image : images) {
    // The sign tests come first because a negative size would turn huge when cast. The byte count
    // is what keeps the row copies below inside the source buffer.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
      error = "image " + image.name + " has no pixels or a wrong size";
      return false;
    }
  }
  std::vector<stbrp_rect> rects;
  // Pages grow 64x64, 128x64, 128x128, 256x128 ... so the first page that fits is also the smallest.
  int width = 64, height = 64;
  // With padding 2, a 60x60 image needs 64x64 and fits the first page; a 61x60 one needs 65x64 and
  // moves on to 128x64.
  while (!TryPack(images, width, height, padding, rects)) {
    if (width == maxSize && height == maxSize) {
      error = "sprites do not fit into " + std::to_string(maxSize) + " x " + std::to_string(maxSize);
      return false;
    }
    if (width == height) {
      width *= 2;
    } else {
      height *= 2;
    }
    width = std::min(width, maxSize);
    height = std::min(height, maxSize);
  }
  // The output is first touched here, so a false return leaves the caller's atlas as it was.
  atlas.width = width;
  atlas.height = height;
  atlas.rgba.assign(static_cast<size_t>(width) * height * 4, 0);
  atlas.sprites.clear();
  for (size_t i = 0; i < images.size(); ++i) {
    const AtlasImage& image = images[i];
    // Steps from the corner of the padded rectangle to the image itself; the zero fill stays
    // visible around it.
    const int x = rects[i].x + padding, y = rects[i].y + padding;
    for (int row = 0; row < image.height; ++row) {
      std::memcpy(&atlas.rgba[(static_cast<size_t>(y + row) * width + x) * 4],
                  &image.rgba[static_cast<size_t>(row) * image.width * 4], static_cast<size_t>(image.width) * 4);
    }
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
