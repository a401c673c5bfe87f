#pragma once
// The --autoplay option: which bot plays the run.

#include <optional>
#include <string>

namespace pawbeat::app {

struct AutoplayMode {
  enum class Kind { Perfect, Good, Miss, Keys, Still };
  Kind kind = Kind::Perfect;
  int missAt = -1;
};

// "perfect", "good", "still" (never touches), "miss:K" (K >= 0) or "keys" (perfect aim, steered by held arrow
// keys); nullopt for anything else.
std::optional<AutoplayMode> ParseAutoplay(const std::string& text);

}  // namespace pawbeat::app
