#pragma once
// A sprite atlas as the content pipeline writes it: "<name>.png" (one page) and "<name>.json", the index:
//   { "width": W, "height": H, "sprites": [ { "name": "star1", "x": 0, "y": 0, "w": 64, "h": 64 }, ... ] }
// with pixel rectangles measured from the top-left corner of the page.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/ui/Sprite.h"

namespace engine {

class SpriteAtlas {
 public:
  // Reads "<base>.json" and "<base>.png" (base = full path without extension); nullptr with one error line
  // naming what is missing or broken.
  static std::shared_ptr<SpriteAtlas> Load(const std::string& name, const std::string& basePath);
  // An atlas over pixels in memory with an index of the same shape (tests, generated atlases).
  static std::shared_ptr<SpriteAtlas> FromIndex(const std::string& name, TexturePtr page, const std::string& indexJson,
                                                std::string& error);

  const std::string& Name() const { return name_; }
  const TexturePtr& Page() const { return page_; }
  // The sprite, or nullptr when the atlas has none of that name (no log line: callers say what was asked for).
  SpritePtr Find(const std::string& spriteName) const;
  size_t Count() const { return sprites_.size(); }

 private:
  std::string name_;
  TexturePtr page_;
  std::map<std::string, SpritePtr, std::less<>> sprites_;
};

}  // namespace engine
