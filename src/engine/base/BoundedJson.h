#pragma once
// JSON text read into a value with a nesting limit. The library's own parser is iterative, but copying, dumping,
// comparing and merging a value recurse once per level, so a hand-made file 100,000 levels deep would overflow the
// stack on every start. Numbers beyond a double's range are refused here too, instead of throwing.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

inline constexpr int kMaxJsonDepth = 64;

struct JsonReadError {
  // "malformed JSON", "JSON nested deeper than 64 levels" or "number out of range"; empty when the text was read.
  std::string what;
  size_t byte = 0;  // where the reader stopped, from 1
  // "what at line L, column C" (both from 1).
  std::string Describe(std::string_view text) const;
};

// Returns false and fills `error` when the text is no JSON value, nests more than kMaxJsonDepth arrays or objects
// or holds a number a double cannot hold; `out` is then unspecified. `allowComments`: // and /* */ comments are
// skipped (a player's hand-written settings file).
bool ReadBoundedJson(std::string_view text, nlohmann::json& out, JsonReadError& error, bool allowComments = false);
bool ReadBoundedJson(std::string_view text, nlohmann::ordered_json& out, JsonReadError& error,
                     bool allowComments = false);

}  // namespace engine
