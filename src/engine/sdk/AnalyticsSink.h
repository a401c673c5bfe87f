#pragma once
// Where the analytics and attribution stand-ins deliver: one JSON line per event appended to "events.jsonl" in the
// persistent folder, {"time", "sdk", "event", "properties", "types"}. "types" names the type each property was
// sent with ("string", "bool", "int", "long", "float", "double", "list", "map"), since JSON alone cannot tell a
// 32-bit from a 64-bit integer. Each line goes out in one append write, so a killed process leaves whole lines.
// Called on the main thread (the persistent folder is looked up there); the write itself is serialised.

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class AnalyticsSink {
 public:
  // Appends one event. `types` may be null: the types are then read off the JSON values.
  static void Append(const std::string& sdk, const std::string& event, const nlohmann::ordered_json& properties,
                     const nlohmann::ordered_json& types = nullptr);
  // The file written to: the persistent folder's events.jsonl unless overridden.
  static std::string FilePath();
  static void OverrideFile(const std::string& path);
  // Replaces the wall-clock time stamp (tests).
  static void SetTimeSource(std::function<std::string()> source);
  // The type name read off a JSON value, as written to "types".
  static std::string TypeOf(const nlohmann::ordered_json& value);
  static void Reset();
};

}  // namespace engine
