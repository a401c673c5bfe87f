/*
 * Turns a skin's JSON text into a CatSkin and hands out shared, read-only skins by name.
 * CatSkins::Get looks in a cache first, then loads the text and passes it to Parse, which checks
 * the syntax and leaves the fields to ParseInto. The small readers share one contract: a missing
 * key is fine and leaves the default, while a wrong value fills the error text and returns false,
 * which ends the parse. Get logs such a failure and returns a default skin under the requested
 * name, so callers do not get a null pointer.
 */
#include "game/presentation/CatSkin.h"

#include <map>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/render/ColorParse.h"
#include "game/core/GameReset.h"

namespace pawbeat {
namespace {

using nlohmann::json;

std::map<std::string, CatSkinPtr>& Cache() {
  // The lambda below can use the map without capturing it because it is static. Registration sits
  // in a static initialiser, so it happens once, on the first call.
  static std::map<std::string, CatSkinPtr> cache;
  static bool registered = (GameReset::RegisterRelease([] { cache.clear(); }), true);
  (void)registered;
  return cache;
}

template <typename Enum>
bool ReadEnum(const json& object, const char* key, const std::map<std::string, Enum>& names, Enum& out,
              std::string& error) {
  auto it = object.find(key);
  // An absent key counts as success and leaves out as it was; this is how the defaults in CatSkin
  // survive a file that names only a few fields.
  if (it == object.end()) return true;
  if (it->is_string()) {
    if (auto name = names.find(it->get<std::string>()); name != names.end()) {
      out = name->second;
      return true;
    }
  }
  // Reached for an unknown name and for a value that is no string at all. dump() keeps the JSON
  // quotes, so a pattern type "stripes" reports: unknown type "stripes".
  error = std::string("unknown ") + key + " " + it->dump();
  return false;
}

bool ReadColor(const json& object, const char* key, glm::vec4& out, std::string& error) {
  auto it = object.find(key);
  if (it == object.end()) return true;
  // What counts as a colour is left to ParseColorField; out is written only when it gives a
  // result.
  if (auto color = engine::ParseColorField(*it)) {
    out = *color;
    return true;
  }
  error = std::string("\"") + key + "\" is not a colour: " + it->dump();
  return false;
}

bool ReadNumber(const json& object, const char* key, float& out, std::string& error) {
  auto it = object.find(key);
  if (it == object.end()) return true;
  // Whole numbers pass too, so a size may be written as 1 or 1.0.
  if (it->is_number()) {
    out = it->get<float>();
    return true;
  }
  error = std::string("\"") + key + "\" must be a number";
  return false;
}

bool ReadInt(const json& object, const char* key, int& out, std::string& error) {
  auto it = object.find(key);
  if (it == object.end()) return true;
  // Stricter than ReadNumber: 3 is accepted but 3.0 is not, since the parser stores it as a
  // floating-point value.
  if (it->is_number_integer()) {
    out = it->get<int>();
    return true;
  }
  error = std::string("\"") + key + "\" must be an integer";
  return false;
}

// Typos in content would silently fall back to defaults; naming the key finds them at once.
bool OnlyKeys(const json& object, std::initializer_list<const char*> keys, const char* where, std::string& error) {
  // This check matters to the readers too: find on a JSON value that is not an object just returns
  // end(), so a section written as a string would otherwise pass as one with no keys set.
  if (!object.is_object()) {
    error = std::string(where) + " must be an object";
    return false;
  }
  for (const auto& [key, value] : object.items()) {
    bool known = false;
    for (const char* k : keys) known = known || key == k;
    if (!known) {
      error = std::string("unknown key \"") + key + "\" in " + where;
      return false;
    }
  }
  return true;
}

// The spellings a skin file may use. The match is exact and case-sensitive: "tophat" below is
// found, "TopHat" is refused. A new enum value needs an entry here before a file can name it.
const std::map<std::string, CatPattern> kPatterns = {{"solid", CatPattern::Solid},     {"tabby", CatPattern::Tabby},
                                                     {"patches", CatPattern::Patches}, {"tuxedo", CatPattern::Tuxedo},
                                                     {"points", CatPattern::Points},   {"spots", CatPattern::Spots},
                                                     {"cap", CatPattern::Cap}};
const std::map<std::string, CatEars> kEars = {
    {"pointy", CatEars::Pointy}, {"round", CatEars::Round}, {"folded", CatEars::Folded}, {"tufted", CatEars::Tufted}};
const std::map<std::string, CatTail> kTails = {
    {"long", CatTail::Long}, {"fluffy", CatTail::Fluffy}, {"curl", CatTail::Curl}, {"short", CatTail::Short}};
const std::map<std::string, CatAccessory> kAccessories = {{"none", CatAccessory::None},
                                                          {"bow", CatAccessory::Bow},
                                                          {"collar", CatAccessory::Collar},
                                                          {"tophat", CatAccessory::TopHat},
                                                          {"partyhat", CatAccessory::PartyHat},
                                                          {"beanie", CatAccessory::Beanie},
                                                          {"scarf", CatAccessory::Scarf},
                                                          {"glasses", CatAccessory::Glasses},
                                                          {"sunglasses", CatAccessory::Sunglasses},
                                                          {"crown", CatAccessory::Crown},
                                                          {"headphones", CatAccessory::Headphones},
                                                          {"flower", CatAccessory::Flower},
                                                          {"halo", CatAccessory::Halo},
                                                          {"bowtie", CatAccessory::BowTie},
                                                          {"horns", CatAccessory::Horns},
                                                          {"wings", CatAccessory::Wings}};

bool ParseInto(const json& doc, CatSkin& skin, std::string& error) {
  // "comment" is allowed but not read, so a file can carry a note.
  if (!OnlyKeys(doc,
                {"comment", "fur", "belly", "eyes", "nose", "innerEar", "blush", "paws", "trail", "pattern", "ears",
                 "tail", "accessory", "body"},
                "the skin", error)) {
    return false;
  }
  // The || chain stops at the first failure, so error describes that one. Fields read before it
  // have already been written: after a false return the skin may be half filled and should be
  // thrown away.
  if (!ReadColor(doc, "fur", skin.fur, error) || !ReadColor(doc, "belly", skin.belly, error) ||
      !ReadColor(doc, "eyes", skin.eyes, error) || !ReadColor(doc, "nose", skin.nose, error) ||
      !ReadColor(doc, "innerEar", skin.innerEar, error) || !ReadColor(doc, "blush", skin.blush, error) ||
      !ReadColor(doc, "paws", skin.paws, error) || !ReadColor(doc, "trail", skin.trail, error)) {
    return false;
  }
  if (auto p = doc.find("pattern"); p != doc.end()) {
    // OnlyKeys stands first in the chain so that the readers after it run only on an object with
    // known keys. The sections below follow the same pattern, and one that is absent keeps its
    // defaults.
    if (!OnlyKeys(*p, {"type", "color", "color2", "seed", "count", "size"}, "\"pattern\"", error) ||
        !ReadEnum(*p, "type", kPatterns, skin.pattern, error) || !ReadColor(*p, "color", skin.patternColor, error) ||
        !ReadColor(*p, "color2", skin.patternColor2, error) || !ReadInt(*p, "seed", skin.patternSeed, error) ||
        !ReadInt(*p, "count", skin.patternCount, error) || !ReadNumber(*p, "size", skin.patternSize, error)) {
      return false;
    }
  }
  if (auto e = doc.find("ears"); e != doc.end()) {
    if (!OnlyKeys(*e, {"shape", "size", "tilt"}, "\"ears\"", error) ||
        !ReadEnum(*e, "shape", kEars, skin.ears, error) || !ReadNumber(*e, "size", skin.earSize, error) ||
        !ReadNumber(*e, "tilt", skin.earTilt, error)) {
      return false;
    }
  }
  if (auto t = doc.find("tail"); t != doc.end()) {
    if (!OnlyKeys(*t, {"shape", "length", "tip"}, "\"tail\"", error) ||
        !ReadEnum(*t, "shape", kTails, skin.tail, error) || !ReadNumber(*t, "length", skin.tailLength, error) ||
        !ReadColor(*t, "tip", skin.tailTip, error)) {
      return false;
    }
  }
  if (auto a = doc.find("accessory"); a != doc.end()) {
    if (!OnlyKeys(*a, {"type", "color", "color2"}, "\"accessory\"", error) ||
        !ReadEnum(*a, "type", kAccessories, skin.accessory, error) ||
        !ReadColor(*a, "color", skin.accessoryColor, error) || !ReadColor(*a, "color2", skin.accessoryColor2, error)) {
      return false;
    }
  }
  if (auto b = doc.find("body"); b != doc.end()) {
    if (!OnlyKeys(*b, {"width", "height"}, "\"body\"", error) || !ReadNumber(*b, "width", skin.bodyWidth, error) ||
        !ReadNumber(*b, "height", skin.bodyHeight, error)) {
      return false;
    }
  }
  // Proportions far outside these would break the rig (ears inside the head, paws off the body).
  auto sane = [&](float v, float lo, float hi, const char* what) {
    if (v >= lo && v <= hi) return true;
    // to_string gives six decimals and substr keeps four characters, so an ear size of 2 reports:
    // ears size must be within 0.50 .. 1.60. Both limits are themselves allowed.
    error = std::string(what) + " must be within " + std::to_string(lo).substr(0, 4) + " .. " +
            std::to_string(hi).substr(0, 4);
    return false;
  };
  // The final values are checked, whether they came from the file or from the defaults. A default
  // changed in CatSkin therefore has to stay inside these ranges, or files that leave the field
  // out will fail.
  return sane(skin.earSize, 0.5f, 1.6f, "ears size") && sane(skin.tailLength, 0.4f, 1.6f, "tail length") &&
         sane(skin.bodyWidth, 0.8f, 1.25f, "body width") && sane(skin.bodyHeight, 0.8f, 1.25f, "body height") &&
         sane(skin.patternSize, 0.3f, 3.0f, "pattern size") && sane(skin.earTilt, -30.0f, 30.0f, "ears tilt") &&
         sane(static_cast<float>(skin.patternCount), 0.0f, 40.0f, "pattern count");
}

}  // namespace

bool CatSkins::Parse(const std::string& text, CatSkin& skin, std::string& error) {
  // The false turns exceptions off: bad syntax comes back as a discarded value, which is tested
  // next.
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    error = "malformed JSON";
    return false;
  }
  // The skin is not reset first, so fields the text leaves out keep what the caller passed in.
  return ParseInto(doc, skin, error);
}

CatSkinPtr CatSkins::Get(const std::string& name) {
  if (name.empty()) {  // no skin named: the plain cat, nothing to look up
    // Kept outside the cache, so Clear does not touch it and each call with an empty name returns
    // the same object.
    static const CatSkinPtr plain = std::make_shared<const CatSkin>();
    return plain;
  }
  auto& cache = Cache();
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  // Starts as a default cat with only its name set. Both error branches below leave it like that,
  // and it is still returned.
  auto skin = std::make_shared<CatSkin>();
  skin->name = name;
  const std::string path = "Cats/" + name;
  if (std::optional<std::string> text = engine::Resources::LoadText(path)) {
    // Parsed into a separate object so that a file failing halfway leaves no mixture of its values
    // and the defaults in skin.
    CatSkin parsed;
    // The move below replaces the whole skin, name included, so the name has to be set here as
    // well.
    parsed.name = name;
    std::string error;
    if (Parse(*text, parsed, error)) {
      *skin = std::move(parsed);
    } else {
      engine::Log::Error("cats: skin " + name + ": " + error);
    }
  } else {
    engine::Log::Error("cats: skin " + name + ": file not found (" + path + ".json)");
  }
  // Failures are cached too: ten cats asking for the same broken skin log one error and read the
  // file once. A corrected file is picked up only after the cache has been cleared.
  cache[name] = skin;
  return skin;
}

// Skins already handed out stay valid through their shared pointers. The next Get for a name loads
// it again and returns a different object, so pointers from before and after do not compare equal.
void CatSkins::Clear() { Cache().clear(); }

}  // namespace pawbeat
