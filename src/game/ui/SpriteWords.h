#pragma once
// Sprites carry no words, so a badge, a switch or the run's "PERFECT" reads in the player's language: the words are
// a Text child of the sprite's object, keyed into the string tables by the screen that picks the sprite.

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace pawbeat {

// The Text on the child `child` of the image's object; nullptr for a null image or a template without it.
engine::Text* SpriteWords(engine::Image* image, const char* child = "Text");

}  // namespace pawbeat
