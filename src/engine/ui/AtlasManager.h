#pragma once
// Sprite atlases by name, loaded on first use from the packaged resource "Atlas/<name>" and kept until Dispose.
// A missing atlas or sprite gives one error line naming it and the magenta placeholder sprite, never nullptr, so
// a screen with a bad reference still shows something in the right place.

#include <map>
#include <memory>
#include <string>

#include "engine/ui/SpriteAtlas.h"

namespace engine {

class AtlasManager {
 public:
  // The instance the game uses.
  static AtlasManager& Main();

  // The sprite `imgName` of atlas `atlasName`; the placeholder (and one error line) when either is missing.
  SpritePtr LoadSprite(const std::string& atlasName, const std::string& imgName);
  // The atlas, loading it on first use; nullptr with one error line when it cannot be loaded (and a later call
  // tries again).
  std::shared_ptr<SpriteAtlas> LoadAtlas(const std::string& atlasName);
  // Puts an atlas made in memory into the cache (tests, generated content).
  void Add(std::shared_ptr<SpriteAtlas> atlas);
  bool IsLoaded(const std::string& atlasName) const { return spriteDic.count(atlasName) != 0; }
  // Empties the cache.
  void Dispose() { spriteDic.clear(); }

 private:
  std::map<std::string, std::shared_ptr<SpriteAtlas>, std::less<>> spriteDic;
};

}  // namespace engine
