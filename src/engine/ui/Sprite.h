#pragma once
// A sprite: a named rectangle of a texture (usually an atlas page). `uv` maps the sprite's bottom-left corner and
// size into texture coordinates, where (0, 0) is the bottom-left corner of the texture.

#include <memory>
#include <string>

#include "engine/render/Texture.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

struct Sprite {
  std::string name;
  TexturePtr texture;
  UiRect uv{{0.0f, 0.0f}, {1.0f, 1.0f}};
  glm::vec2 pixelSize{0.0f};  // the native size
  bool placeholder = false;   // stands in for a sprite that could not be found
};

using SpritePtr = std::shared_ptr<const Sprite>;

// The magenta square drawn in place of a missing sprite (one shared instance, 64 x 64 native size).
SpritePtr MissingSprite();

}  // namespace engine
