#pragma once
// The building rules a beat map must keep before a track is made from it: every "d2" closes an open "d1", every
// "e2" an open "e1", no long or slide tile opens inside another, none is left open, a "d3" lies inside an open
// "d1", and a daily-challenge track holds at least 9 tiles (its 8 cakes go on tiles 1 and later). A map that
// breaks one is refused with one error line naming the song and the row.

#include <vector>

#include "game/config/SongConfig.h"

namespace pawbeat {

struct BeatMapRules {
  static constexpr int kDailyMinTiles = 9;

  // True when the map can be built; otherwise logs one line and gives false.
  static bool Check(int songID, const std::vector<SongConfig>& rows, bool daily);
  // Tiles the map makes (short tiles plus closed long and slide tiles).
  static int CountTiles(const std::vector<SongConfig>& rows);
};

}  // namespace pawbeat
