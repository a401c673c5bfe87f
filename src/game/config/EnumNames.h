#pragma once
// Name <-> value tables for the enumerations that configuration assets spell by name ("Block", "GamePanel").

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace pawbeat {

template <typename E, std::size_t N>
using EnumNameTable = std::array<std::pair<E, std::string_view>, N>;

template <typename E, std::size_t N>
constexpr std::string_view NameOf(const EnumNameTable<E, N>& table, E value) {
  for (const auto& [entry, name] : table) {
    if (entry == value) return name;
  }
  return {};
}

template <typename E, std::size_t N>
constexpr std::optional<E> ValueOf(const EnumNameTable<E, N>& table, std::string_view name) {
  for (const auto& [entry, entryName] : table) {
    if (entryName == name) return entry;
  }
  return std::nullopt;
}

}  // namespace pawbeat
