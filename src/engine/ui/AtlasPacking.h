#pragma once
// Packs sprite images into one atlas page (stb_rect_pack, skyline) and writes the index SpriteAtlas reads. The
// content pipeline's atlas packer runs this at build time; the result depends only on the inputs and their order,
// so the same sprites give the same bytes.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct AtlasImage {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // rows from the top
};

struct PackedSprite {
  std::string name;
  int x = 0, y = 0, width = 0, height = 0;  // pixels from the page's top-left corner
};

struct PackedAtlas {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  std::vector<PackedSprite> sprites;  // in input order
};

// Packs with `padding` pixels around each sprite (copies of its edge pixels, so filtering never mixes in a
// neighbour or transparent black) into the page of least area (sides multiples of 4, up to `maxSize`). False with
// `error` set when they do not fit or an image is malformed.
bool PackAtlas(const std::vector<AtlasImage>& images, PackedAtlas& atlas, std::string& error, int padding = 2,
               int maxSize = 4096);
// The JSON index of a packed atlas.
std::string AtlasIndexJson(const PackedAtlas& atlas);

}  // namespace engine
