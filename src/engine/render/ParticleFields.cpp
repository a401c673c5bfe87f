// Template fields of particle systems.
#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/TemplateFields.h"

namespace engine {
namespace {

// Limit per axis, so a sheet read from a template has at most 64 x 64 = 4096 frames.
constexpr float kMaxSheetTiles = 64.0f;

// A single number sets both ends, so 0.5 becomes {0.5, 0.5}; a missing key leaves `out` as it was.
// The order of a pair is not checked: Random returns min when max is not above it, so [3, 1] means
// 3.
bool ReadRange(const nlohmann::json& fields, const char* key, Range& out, std::string& error) {
  auto it = fields.find(key);
  if (it == fields.end()) return true;
  if (fields::IsFloat(*it)) {
    out.min = out.max = it->get<float>();
    return true;
  }
  glm::vec2 pair(out.min, out.max);
  if (!fields::ReadVec2(fields, key, pair, error)) return false;
  out = {pair.x, pair.y};
  return true;
}

}  // namespace

// Values go straight into settings_, so when a field fails, those read before it are already
// stored.
bool ParticleSystem::ReadFields(const nlohmann::json& f, std::string& error) {
  ParticleSettings& s = settings_;
  glm::vec2 tiles(s.sheetTiles);
  if (!fields::ReadFloat(f, "duration", s.duration, error) || !fields::ReadBool(f, "looping", s.looping, error) ||
      !fields::ReadBool(f, "playOnAwake", s.playOnAwake, error) ||
      !fields::ReadBool(f, "worldSpace", s.worldSpace, error) ||
      !fields::ReadInt(f, "maxParticles", s.maxParticles, error) || !ReadRange(f, "lifetime", s.lifetime, error) ||
      !ReadRange(f, "speed", s.speed, error) || !ReadRange(f, "size", s.size, error) ||
      !ReadRange(f, "startFrame", s.startFrame, error) || !fields::ReadColor(f, "startColor", s.startColor, error) ||
      !fields::ReadColor(f, "endColor", s.endColor, error) || !fields::ReadFloat(f, "endSize", s.endSize, error) ||
      !fields::ReadFloat(f, "gravity", s.gravity, error) ||
      !fields::ReadFloat(f, "rateOverTime", s.rateOverTime, error) ||
      !fields::ReadFloat(f, "rateOverDistance", s.rateOverDistance, error) ||
      !fields::ReadFloat(f, "shapeRadius", s.shapeRadius, error) ||
      !fields::ReadFloat(f, "coneAngle", s.coneAngle, error) || !fields::ReadVec2(f, "sheetTiles", tiles, error) ||
      !fields::ReadBool(f, "animateFrames", s.animateFrames, error)) {
    return false;
  }
  // The second start colour defaults to the first.
  s.startColor2 = s.startColor;
  // Has to follow the chain above, which reads startColor.
  if (!fields::ReadColor(f, "startColor2", s.startColor2, error)) return false;
  // Clamped as floats: a huge or NaN count must not reach the conversion to int.
  const auto tileCount = [](float n) { return n >= 1.0f ? static_cast<int>(std::min(n, kMaxSheetTiles)) : 1; };
  // 2.9 becomes 2, 1000 becomes 64, and 0 or NaN becomes 1.
  s.sheetTiles = {tileCount(tiles.x), tileCount(tiles.y)};
  if (auto it = f.find("bursts"); it != f.end()) {
    // A list in the template replaces the current one; without the key the bursts stay.
    s.bursts.clear();
    if (!it->is_array()) {
      error = "\"bursts\" must be an array of [time, count]";
      return false;
    }
    for (const auto& burst : *it) {
      // Shape and types are tested before the values are fetched. The count is compared as long
      // long, so 3000000000 is rejected instead of being squeezed into an int.
      if (!burst.is_array() || burst.size() != 2 || !fields::IsFloat(burst[0]) || !burst[1].is_number_integer() ||
          burst[1].get<long long>() < 0 || burst[1].get<long long>() > std::numeric_limits<int>::max()) {
        error = "\"bursts\" must be an array of [time, count]";
        return false;
      }
      // Kept in template order; Play sorts them by time.
      s.bursts.push_back({burst[0].get<float>(), burst[1].get<int>()});
    }
  }
  return ReadMaterialFields(f, error);
}

}  // namespace engine
