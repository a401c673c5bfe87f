/*
 * Reads optional, typed fields of a JSON object into variables that the caller has preset. An
 * absent key returns true and leaves the variable alone, so the preset acts as the default; a
 * value of the wrong kind returns false, sets an error naming the key and leaves the variable
 * alone too. Values are checked before they are converted. The vector and colour readers share
 * ReadNumbers, whose `read` count tells them whether the key was there.
 */
#include "engine/scene/TemplateFields.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

namespace engine::fields {
namespace {

using nlohmann::json;

// Reads `count` numbers (or, with `alternative`, that many instead) from an array field.
bool ReadNumbers(const json& fields, const char* key, float* out, size_t count, size_t alternative, size_t& read,
                 std::string& error) {
  // Stays 0 for an absent key, which callers must tell apart from a filled buffer.
  read = 0;
  auto it = fields.find(key);
  if (it == fields.end()) return true;
  bool ok = it->is_array() && (it->size() == count || (alternative && it->size() == alternative));
  // Every element is checked before the first is written, so a bad one never leaves `out` half
  // filled.
  for (size_t i = 0; ok && i < it->size(); ++i) ok = IsFloat((*it)[i]);
  if (!ok) {
    error = alternative ? fmt::format("\"{}\" must be an array of {} or {} numbers", key, count, alternative)
                        : fmt::format("\"{}\" must be an array of {} numbers", key, count);
    return false;
  }
  read = it->size();
  for (size_t i = 0; i < read; ++i) out[i] = (*it)[i].get<float>();
  return true;
}

}  // namespace

// The range is tested as a double, before narrowing: 1e39 is a valid JSON number but exceeds the
// largest float, about 3.4e38, and is refused.
bool IsFloat(const json& value) {
  return value.is_number() && std::abs(value.get<double>()) <= std::numeric_limits<float>::max();
}

bool ReadFloat(const json& fields, const char* key, float& out, std::string& error) {
  auto it = fields.find(key);
  if (it == fields.end()) return true;
  if (!IsFloat(*it)) {
    error = fmt::format("\"{}\" must be a number", key);
    return false;
  }
  out = it->get<float>();
  return true;
}

bool ReadInt(const json& fields, const char* key, int& out, std::string& error) {
  auto it = fields.find(key);
  if (it == fields.end()) return true;
  // A number written as 3.0 is not an integer to the JSON library and is refused. Comparing as
  // long long catches 3000000000, which would not fit an int.
  if (!it->is_number_integer() || it->get<long long>() < std::numeric_limits<int>::min() ||
      it->get<long long>() > std::numeric_limits<int>::max()) {
    error = fmt::format("\"{}\" must be a whole number", key);
    return false;
  }
  out = it->get<int>();
  return true;
}

bool ReadBool(const json& fields, const char* key, bool& out, std::string& error) {
  auto it = fields.find(key);
  if (it == fields.end()) return true;
  // The numbers 0 and 1 do not count as booleans.
  if (!it->is_boolean()) {
    error = fmt::format("\"{}\" must be true or false", key);
    return false;
  }
  out = it->get<bool>();
  return true;
}

bool ReadString(const json& fields, const char* key, std::string& out, std::string& error) {
  auto it = fields.find(key);
  if (it == fields.end()) return true;
  if (!it->is_string()) {
    error = fmt::format("\"{}\" must be text", key);
    return false;
  }
  out = it->get<std::string>();
  return true;
}

bool ReadVec2(const json& fields, const char* key, glm::vec2& out, std::string& error) {
  float v[2];
  size_t read = 0;
  if (!ReadNumbers(fields, key, v, 2, 0, read, error)) return false;
  // `v` is uninitialised when the key is absent, so it is used only after a read.
  if (read) out = {v[0], v[1]};
  return true;
}

bool ReadVec3(const json& fields, const char* key, glm::vec3& out, std::string& error) {
  float v[3];
  size_t read = 0;
  if (!ReadNumbers(fields, key, v, 3, 0, read, error)) return false;
  if (read) out = {v[0], v[1], v[2]};
  return true;
}

bool ReadColor(const json& fields, const char* key, glm::vec4& out, std::string& error) {
  // Alpha is preset to 1 for the three-number form: [1, 0.5, 0] gives (1, 0.5, 0, 1), whatever
  // alpha `out` held before.
  float v[4] = {0, 0, 0, 1};
  size_t read = 0;
  if (!ReadNumbers(fields, key, v, 3, 4, read, error)) return false;
  if (read) out = {v[0], v[1], v[2], v[3]};
  return true;
}

}  // namespace engine::fields
