/*
 * Reaches a sprite's words through the image's transform, by child name, giving nullptr when the
 * image or the child is missing.
 */
#include "game/ui/SpriteWords.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace pawbeat {

engine::Text* SpriteWords(engine::Image* image, const char* child) {
  if (image == nullptr) return nullptr;
  engine::Transform* words = image->GetTransform()->Find(child);
  return words ? words->GetGameObject()->GetComponent<engine::Text>() : nullptr;
}

}  // namespace pawbeat
