#pragma once
// Helpers for Component::ReadFields: read an optional field of a template entry into a value, leaving the value
// untouched when the key is absent. On a field of the wrong shape they return false and set `error` to a short
// text ("\"size\" must be an array of 3 numbers") that the template's error line carries.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>
#include <string>

namespace engine::fields {

// A number a float can hold (a double beyond its range would turn into infinity).
bool IsFloat(const nlohmann::json& value);

bool ReadFloat(const nlohmann::json& fields, const char* key, float& out, std::string& error);
bool ReadInt(const nlohmann::json& fields, const char* key, int& out, std::string& error);
bool ReadBool(const nlohmann::json& fields, const char* key, bool& out, std::string& error);
bool ReadString(const nlohmann::json& fields, const char* key, std::string& out, std::string& error);
bool ReadVec2(const nlohmann::json& fields, const char* key, glm::vec2& out, std::string& error);
bool ReadVec3(const nlohmann::json& fields, const char* key, glm::vec3& out, std::string& error);
// A colour as [r, g, b] (alpha 1) or [r, g, b, a], components 0-1.
bool ReadColor(const nlohmann::json& fields, const char* key, glm::vec4& out, std::string& error);

}  // namespace engine::fields
