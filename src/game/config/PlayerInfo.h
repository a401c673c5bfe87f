#pragma once
// One row of the ball table "CSV/player_list".

#include <string>

#include "game/config/CsvRecord.h"

namespace pawbeat {

struct PlayerInfo {
  PAWBEAT_CSV_RECORD(PlayerInfo, (int, id), (std::string, icon),  // picture in the "Cat" atlas
                     (std::string, path),                         // template name inside the folder of ball templates
                     (std::string, lockType),  // "0" free, "1" gold, "2" videos, "4" hidden until owned
                     (std::string, cost),      // "N" or "N_M": gold price N, M videos (N videos without M)
                     (std::string, quality),   // rarity; the home card background is "card_" + quality
                     (std::string, label))     // store badge sprite; empty for none
};

}  // namespace pawbeat
