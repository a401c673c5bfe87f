#pragma once
// The look of one cat: colours, coat pattern, ear and tail shape and an accessory, read from "Cats/<name>"
// (assets/Cats/<name>.json). Every field is optional; what is missing keeps the plain orange cat's value.
//
// {"fur": "#F4A259", "belly": "#FFF1DC", "eyes": "#7BD389", "nose": "#FF8FA3", "innerEar": "#FFB3C1",
//  "blush": "#FF9EB5", "paws": "#FFFFFF", "trail": "#FFD08A",
//  "pattern": {"type": "tabby", "color": "#C8663A", "color2": "#2B2B2B", "seed": 3, "count": 6, "size": 1},
//  "ears": {"shape": "pointy" | "round" | "folded" | "tufted", "size": 1, "tilt": 0},
//  "tail": {"shape": "long" | "fluffy" | "curl" | "short", "length": 1, "tip": "#FFFFFF"},
//  "accessory": {"type": "collar", "color": "#FF4D6D", "color2": "#FFD166"},
//  "body": {"width": 1, "height": 1}}
//
// Pattern types: "solid", "tabby" (stripes over back, tail rings, forehead marks), "patches" (calico blobs in
// color and color2), "tuxedo" (dark coat, white bib, muzzle and paws), "points" (darker face, ears, paws and
// tail), "spots" (count spots of size), "cap" (white coat, coloured head cap and tail).
// Accessories: "none", "bow", "collar", "tophat", "partyhat", "beanie", "scarf", "glasses", "sunglasses", "crown",
// "headphones", "flower", "halo", "bowtie", "horns", "wings".

#include <glm/vec4.hpp>
#include <memory>
#include <string>

namespace pawbeat {

enum class CatPattern { Solid, Tabby, Patches, Tuxedo, Points, Spots, Cap };
enum class CatEars { Pointy, Round, Folded, Tufted };
enum class CatTail { Long, Fluffy, Curl, Short };
enum class CatAccessory {
  None,
  Bow,
  Collar,
  TopHat,
  PartyHat,
  Beanie,
  Scarf,
  Glasses,
  Sunglasses,
  Crown,
  Headphones,
  Flower,
  Halo,
  BowTie,
  Horns,
  Wings
};

struct CatSkin {
  std::string name;
  glm::vec4 fur{0.96f, 0.64f, 0.35f, 1.0f};
  glm::vec4 belly{1.0f, 0.95f, 0.86f, 1.0f};
  glm::vec4 eyes{0.48f, 0.83f, 0.54f, 1.0f};
  glm::vec4 nose{1.0f, 0.56f, 0.64f, 1.0f};
  glm::vec4 innerEar{1.0f, 0.7f, 0.76f, 1.0f};
  glm::vec4 blush{1.0f, 0.62f, 0.71f, 1.0f};
  glm::vec4 paws{0.0f};   // alpha 0: the fur colour
  glm::vec4 trail{0.0f};  // alpha 0: a light tint of the eyes
  CatPattern pattern = CatPattern::Solid;
  glm::vec4 patternColor{0.78f, 0.4f, 0.23f, 1.0f};
  glm::vec4 patternColor2{0.17f, 0.17f, 0.17f, 1.0f};
  int patternSeed = 1;
  int patternCount = 6;
  float patternSize = 1.0f;
  CatEars ears = CatEars::Pointy;
  float earSize = 1.0f;
  float earTilt = 0.0f;  // extra outward lean, degrees
  CatTail tail = CatTail::Long;
  float tailLength = 1.0f;
  glm::vec4 tailTip{0.0f};  // alpha 0: no tip
  CatAccessory accessory = CatAccessory::None;
  glm::vec4 accessoryColor{1.0f, 0.3f, 0.43f, 1.0f};
  glm::vec4 accessoryColor2{1.0f, 0.82f, 0.4f, 1.0f};
  float bodyWidth = 1.0f;
  float bodyHeight = 1.0f;

  glm::vec4 PawColor() const { return paws.a > 0.0f ? paws : fur; }
};

using CatSkinPtr = std::shared_ptr<const CatSkin>;

class CatSkins {
 public:
  // The skin "Cats/<name>", parsed once and cached. A missing or broken file logs one line
  // ("Cat skin NAME: what is wrong") and gives the plain cat under that name. An empty name is the plain cat.
  static CatSkinPtr Get(const std::string& name);
  // Parses a skin document; false with `error` set on a malformed one (the skin then keeps what was read).
  static bool Parse(const std::string& text, CatSkin& skin, std::string& error);
  static void Clear();
};

}  // namespace pawbeat
