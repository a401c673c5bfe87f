#pragma once
// Shared reading of the JSON configuration assets: load by resource path with one error line on failure, and
// enumeration fields written either by name ("Block") or by value (1).

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "game/config/EnumNames.h"

namespace pawbeat::asset {

// The parsed document at `path`, or nullopt after one error line (missing file, not JSON, not an object).
std::optional<nlohmann::json> LoadDocument(std::string_view path);

// The array member `key` of the document; an absent member is an empty array, a member of another kind is
// logged and treated as empty.
nlohmann::json ArrayMember(const nlohmann::json& document, const char* key, std::string_view path);

// A string member, "" when absent or not a string.
std::string TextMember(const nlohmann::json& entry, const char* key);

template <typename E, std::size_t N>
std::optional<E> EnumMember(const nlohmann::json& entry, const char* key, const EnumNameTable<E, N>& names) {
  auto it = entry.find(key);
  if (it == entry.end()) return std::nullopt;
  if (it->is_number_integer()) return static_cast<E>(it->template get<std::int64_t>());
  if (it->is_string()) return ValueOf(names, it->template get<std::string>());
  return std::nullopt;
}

// "<path> <array>[<index>]: <what>, the entry is skipped"
void LogBadEntry(std::string_view path, const char* array, std::size_t index, const std::string& what);

}  // namespace pawbeat::asset
