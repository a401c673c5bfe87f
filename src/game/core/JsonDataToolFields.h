#pragma once
// Declares a JSON-persisted record and its key order in one place. Inside a struct,
//
//   PAWBEAT_JSON_RECORD(UnlockPlayer, (int32_t, playerID), (int32_t, progressValue))
//
// declares the public fields `int32_t playerID{}; int32_t progressValue{};` and, from the same list,
// ForEachJsonField(visitor), which calls visitor(key, &Record::field) for every field in declaration order. The
// key is the field's name letter for letter, so a file's keys follow the declaration.
//
// Field types: int32_t, float, bool, std::string, another such record, std::vector of any of these, and
// std::optional of a record (JSON null when absent). Defaults other than zero belong in the record's constructor.
//
// ToJson / FromJson below turn such records into ordered JSON and back. Reading is tolerant of keys the record does
// not know (ignored) and of missing keys (the field keeps its value), and strict about types: a key holding the
// wrong kind of value fails the whole read with a description naming the key. Floats are finite on both sides: a
// number no float can hold (1e39) is refused with one error line naming the key and the field keeps its default;
// an infinite or NaN field is written as its default (one line), never as null.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/base/Log.h"
#include "game/config/CsvRecord.h"  // the preprocessor loop shared with the table records

#define PAWBEAT_JSON_DECLARE_FIELD(type, name) type name{};
#define PAWBEAT_JSON_VISIT_FIELD(type, name) visitor(std::string_view(#name), &JsonSelf::name);

#define PAWBEAT_JSON_RECORD(Record, ...)                       \
  PAWBEAT_PP_FOR_EACH(PAWBEAT_JSON_DECLARE_FIELD, __VA_ARGS__) \
  static constexpr std::string_view JsonRecordName = #Record;  \
  template <typename Visitor>                                  \
  static void ForEachJsonField(Visitor&& visitor) {            \
    using JsonSelf = Record;                                   \
    PAWBEAT_PP_FOR_EACH(PAWBEAT_JSON_VISIT_FIELD, __VA_ARGS__) \
  }

namespace pawbeat::jsonrecord {

using Json = nlohmann::ordered_json;

template <typename T>
concept Record = requires {
  T::JsonRecordName;
};

template <typename T>
struct IsVector : std::false_type {};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {};
template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

// A float written as the shortest decimal that reads back as the same float (0.8f is "0.8", not
// "0.800000011920929"), so the file shows the values a person would type.
inline double ShortestDouble(float value) {
  char text[32];
  auto result = std::to_chars(text, text + sizeof text, value);
  *result.ptr = '\0';
  return std::strtod(text, nullptr);
}

inline bool FitsAFloat(double value) {
  return std::isfinite(value) && std::fabs(value) <= double{std::numeric_limits<float>::max()};
}

template <typename V>
Json ToJson(const V& value) {
  if constexpr (std::is_same_v<V, bool>) {
    return Json(value);
  } else if constexpr (std::is_same_v<V, int32_t>) {
    return Json(value);
  } else if constexpr (std::is_same_v<V, float>) {
    if (!std::isfinite(value)) {  // a record's own field is written as its default (below); a list item as 0
      engine::Log::Error("JsonDataTool: a list holds " + std::to_string(value) + "; writing 0");
      return Json(0.0);
    }
    return Json(ShortestDouble(value));
  } else if constexpr (std::is_same_v<V, std::string>) {
    return Json(value);
  } else if constexpr (IsVector<V>::value) {
    Json array = Json::array();
    for (const auto& item : value) array.push_back(ToJson(item));
    return array;
  } else if constexpr (IsOptional<V>::value) {
    return value ? ToJson(*value) : Json(nullptr);
  } else {
    static_assert(Record<V>, "a JSON record field must be int32_t, float, bool, string, record, vector or optional");
    Json object = Json::object();
    V::ForEachJsonField([&](std::string_view key, auto member) {
      if constexpr (std::is_same_v<std::remove_cvref_t<decltype(value.*member)>, float>) {
        if (!std::isfinite(value.*member)) {
          const V defaults{};
          engine::Log::Error("JsonDataTool: key '" + std::string(key) + "' holds " + std::to_string(value.*member) +
                             "; writing its default");
          object[std::string(key)] = ToJson(defaults.*member);
          return;
        }
      }
      object[std::string(key)] = ToJson(value.*member);
    });
    return object;
  }
}

// Reads `json` into `out`; on a mismatch returns false and describes it in `error` (`where` names the key path).
template <typename V>
bool FromJson(const Json& json, V& out, const std::string& where, std::string& error) {
  auto fail = [&](std::string_view expected) {
    error = (where.empty() ? std::string("the record") : "key '" + where + "'") + ": expected " +
            std::string(expected) + ", found " + json.type_name();
    return false;
  };
  if constexpr (std::is_same_v<V, bool>) {
    if (!json.is_boolean()) return fail("true or false");
    out = json.get<bool>();
  } else if constexpr (std::is_same_v<V, int32_t>) {
    if (json.is_number_unsigned()) {
      if (json.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
        return fail("a 32-bit integer");
      out = static_cast<int32_t>(json.get<uint64_t>());
    } else if (json.is_number_integer()) {
      int64_t v = json.get<int64_t>();
      if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        return fail("a 32-bit integer");
      out = static_cast<int32_t>(v);
    } else {
      return fail("an integer");
    }
  } else if constexpr (std::is_same_v<V, float>) {
    if (!json.is_number()) return fail("a number");
    const double number = json.get<double>();
    if (!FitsAFloat(number)) {  // one bad setting must not cost the whole record
      engine::Log::Error("JsonDataTool: key '" + where + "': " + json.dump() +
                         " is not a finite float; keeping the default");
      return true;
    }
    out = static_cast<float>(number);
  } else if constexpr (std::is_same_v<V, std::string>) {
    if (!json.is_string()) return fail("a string");
    out = json.get<std::string>();
  } else if constexpr (IsVector<V>::value) {
    if (!json.is_array()) return fail("an array");
    V items;
    items.reserve(json.size());
    for (size_t i = 0; i < json.size(); ++i) {
      typename V::value_type item{};
      if (!FromJson(json[i], item, where + "[" + std::to_string(i) + "]", error)) return false;
      items.push_back(std::move(item));
    }
    out = std::move(items);
  } else if constexpr (IsOptional<V>::value) {
    if (json.is_null()) {
      out.reset();
      return true;
    }
    typename V::value_type inner{};
    if (!FromJson(json, inner, where, error)) return false;
    out = std::move(inner);
  } else {
    static_assert(Record<V>, "a JSON record field must be int32_t, float, bool, string, record, vector or optional");
    if (!json.is_object()) return fail("an object");
    bool ok = true;
    V::ForEachJsonField([&](std::string_view key, auto member) {
      if (!ok) return;
      auto it = json.find(std::string(key));
      if (it == json.end()) return;  // an older file: the field keeps its default
      std::string inner = where.empty() ? std::string(key) : where + "." + std::string(key);
      ok = FromJson(*it, out.*member, inner, error);
    });
    return ok;
  }
  return true;
}

}  // namespace pawbeat::jsonrecord
