/*
 * Builds sprites from a JSON index and one page texture, and supplies the shared placeholder for a
 * sprite that is missing. Load reads the two files, hands their contents to FromIndex and logs the
 * error text that FromIndex fills in. FromIndex touches no files: it checks the index and the
 * page, then makes one Sprite per entry, each sharing ownership of the page. Find only looks a
 * name up and does not fall back to MissingSprite.
 */
#include "engine/ui/SpriteAtlas.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/base/Log.h"

namespace engine {

// Process-wide objects that hold textures are never destroyed: textures report their release to the renderer's
// own static list, which may already be gone at exit.
SpritePtr MissingSprite() {
  static const SpritePtr& missing = *new SpritePtr([] {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "missing";
    sprite->texture = Texture::Solid(0xff00ffffu, "missing sprite");
    sprite->pixelSize = {64.0f, 64.0f};
    sprite->placeholder = true;
    return sprite;
  }());
  return missing;
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::FromIndex(const std::string& name, TexturePtr page,
                                                    const std::string& indexJson, std::string& error) {
  const nlohmann::json index = nlohmann::json::parse(indexJson, nullptr, false);
  // The order of these tests matters: contains() has to hold before index["sprites"] is read,
  // because the index is const and operator[] cannot add a missing key.
  if (index.is_discarded() || !index.is_object() || !index.contains("sprites") || !index["sprites"].is_array()) {
    error = "index is not an object with a \"sprites\" array";
    return nullptr;
  }
  // Width and height are divisors below, so a page without area is refused first.
  if (page == nullptr || page->Width() <= 0 || page->Height() <= 0) {
    error = "no page image";
    return nullptr;
  }
  auto atlas = std::make_shared<SpriteAtlas>();
  atlas->name_ = name;
  atlas->page_ = page;
  const float width = static_cast<float>(page->Width()), height = static_cast<float>(page->Height());
  for (const auto& entry : index["sprites"]) {
    if (!entry.is_object() || !entry.value("name", nlohmann::json()).is_string()) {
      error = "a sprite entry without a name";
      return nullptr;
    }
    // Missing numbers count as 0. On a 256 x 128 page, x 64, y 32, w 64, h 32 gives a uv corner of
    // (0.25, 1 - 64/128 = 0.5) and a uv size of (0.25, 0.25).
    const float x = entry.value("x", 0.0f), y = entry.value("y", 0.0f);
    const float w = entry.value("w", 0.0f), h = entry.value("h", 0.0f);
    auto sprite = std::make_shared<Sprite>();
    sprite->name = entry["name"].get<std::string>();
    sprite->texture = page;
    sprite->pixelSize = {w, h};
    // The index measures from the top-left; texture coordinates from the bottom-left.
    sprite->uv = UiRect{{x / width, 1.0f - (y + h) / height}, {w / width, h / height}};
    // A repeated name replaces the earlier sprite.
    atlas->sprites_[sprite->name] = std::move(sprite);
  }
  return atlas;
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::Load(const std::string& name, const std::string& basePath) {
  const std::string indexFile = basePath + ".json", pageFile = basePath + ".png";
  std::ifstream in(indexFile, std::ios::binary);
  if (!in || !std::filesystem::exists(pageFile)) {
    // When both files are missing, the index is the one named.
    Log::Error("Atlas not found: " + name + " (" + (in ? pageFile : indexFile) + ")");
    return nullptr;
  }
  std::stringstream text;
  text << in.rdbuf();
  TexturePtr page = Texture::LoadPng(pageFile);
  if (page == nullptr) return nullptr;  // LoadPng named the file
  std::string error;
  auto atlas = FromIndex(name, page, text.str(), error);
  if (atlas == nullptr) Log::Error("Atlas " + name + " (" + indexFile + "): " + error);
  return atlas;
}

SpritePtr SpriteAtlas::Find(const std::string& spriteName) const {
  auto it = sprites_.find(spriteName);
  return it == sprites_.end() ? nullptr : it->second;
}

}  // namespace engine
