// pawbeat-atlas-pack: packs sprite PNGs into one atlas page and its JSON index.
//   pawbeat-atlas-pack --out BASE SPRITE.png...     writes BASE.png and BASE.json; sprite names are file stems
// The content pipeline rasterises the SVG sprites of assets/Sprites/<Atlas>/ with rsvg-convert and runs this
// once per atlas; inputs are packed in name order so a build always writes the same bytes.
#include <stb/stb_image.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "PawbeatVersion.h"
#include "engine/render/ImageFile.h"
#include "engine/ui/AtlasPacking.h"

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "pawbeat-atlas-pack: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"pawbeat-atlas-pack: packs sprite PNGs into one atlas page and its JSON index"};
  app.set_version_flag("--version", "pawbeat-atlas-pack " PAWBEAT_VERSION);
  std::string out;
  std::vector<std::string> inputs;
  app.add_option("--out", out, "Base path of the atlas: BASE.png and BASE.json are written")->required();
  app.add_option("sprites", inputs, "Sprite PNGs; their file stems are the sprite names")->required();
  CLI11_PARSE(app, argc, argv);
  std::sort(inputs.begin(), inputs.end(), [](const std::string& a, const std::string& b) {
    return std::filesystem::path(a).stem() < std::filesystem::path(b).stem();
  });

  std::vector<engine::AtlasImage> images;
  for (const std::string& file : inputs) {
    int w = 0, h = 0, channels = 0;
    unsigned char* data = stbi_load(file.c_str(), &w, &h, &channels, 4);
    if (data == nullptr) return Fail("cannot read " + file);
    images.push_back({std::filesystem::path(file).stem().string(), w, h,
                      std::vector<uint8_t>(data, data + static_cast<size_t>(w) * h * 4)});
    stbi_image_free(data);
  }
  engine::PackedAtlas atlas;
  std::string error;
  if (!engine::PackAtlas(images, atlas, error)) return Fail(out + ": " + error);

  std::filesystem::create_directories(std::filesystem::path(out).parent_path());
  if (!engine::WritePng(out + ".png", atlas.width, atlas.height, atlas.rgba))
    return Fail("cannot write " + out + ".png");
  std::ofstream index(out + ".json", std::ios::binary);
  index << engine::AtlasIndexJson(atlas);
  if (!index) return Fail("cannot write " + out + ".json");
  return 0;
}
