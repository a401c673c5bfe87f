/*
 * Resolves a sprite in two steps: the atlas comes from a map keyed by name, filled from the
 * resource root on a miss, then the sprite is looked up in it. Failure at either step ends in the
 * same placeholder.
 */
#include "engine/ui/AtlasManager.h"

#include "engine/base/Log.h"
#include "engine/base/Resources.h"

namespace engine {

AtlasManager& AtlasManager::Main() {
  // Never destroyed: it holds textures, whose release must not run after the renderer's statics are gone.
  static AtlasManager& main = *new AtlasManager();
  return main;
}

std::shared_ptr<SpriteAtlas> AtlasManager::LoadAtlas(const std::string& atlasName) {
  if (auto it = spriteDic.find(atlasName); it != spriteDic.end()) return it->second;
  auto atlas = SpriteAtlas::Load(atlasName, Resources::Root() + "/Atlas/" + atlasName);
  if (atlas != nullptr) spriteDic[atlasName] = atlas;
  return atlas;
}

void AtlasManager::Add(std::shared_ptr<SpriteAtlas> atlas) {
  // The move takes effect inside the assignment, after Name() has supplied the key. An atlas
  // already held under that name is replaced.
  if (atlas != nullptr) spriteDic[atlas->Name()] = std::move(atlas);
}

SpritePtr AtlasManager::LoadSprite(const std::string& atlasName, const std::string& imgName) {
  auto atlas = LoadAtlas(atlasName);
  if (atlas == nullptr) return MissingSprite();
  if (SpritePtr sprite = atlas->Find(imgName)) return sprite;
  Log::Error("Sprite not found: " + imgName + " in atlas " + atlasName);
  return MissingSprite();
}

}  // namespace engine
