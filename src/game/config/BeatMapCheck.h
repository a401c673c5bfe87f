#pragma once
// The building rules of a beat map ("Config/SongConfig/<id>.csv"), checked the way the track builder will read
// the file: the game's own CSV reader decides which lines become rows, and every rule is then checked on those
// rows in file order. Each problem carries the 1-based line of the file it is about. pawbeat-map checks authored
// maps with it, the game the maps of the song packs it downloads.

#include <string>
#include <string_view>
#include <vector>

namespace pawbeat {

struct MapProblem {
  int line = 0;      // 1-based line in the file; 0 for a problem of the whole file
  std::string text;  // one sentence, no line break
};

// A run needs at least this many tiles (short tiles plus long and slide tiles).
constexpr int kMinimumTiles = 9;

// All problems of the beat map `text`, ordered by line; empty when the map is clean. `name` only names the map
// in the game reader's own log lines.
std::vector<MapProblem> CheckBeatMap(std::string_view text, std::string_view name);

}  // namespace pawbeat
