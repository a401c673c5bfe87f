#pragma once
// One row of the colour table "CSV/bgcolor": a colour scheme of the track and scenery. Colours are HTML codes
// (ColorParse.h).

#include <string>

#include "game/config/CsvRecord.h"

namespace pawbeat {

struct ColorList {
  PAWBEAT_CSV_RECORD(ColorList, (int, id), (std::string, topColor),  // backdrop gradient, top
                     (std::string, bottomColor),                     // backdrop gradient, bottom
                     (std::string, block1),                          // tile colour; "a&b" gives a two-colour tile
                     (std::string, propLightColor),                  // the scenery's lights
                     (std::string, playerRim),                       // ball rim; empty leaves the ball unchanged
                     (std::string, cakeColor))                       // cake counter of the in-game screen
};

}  // namespace pawbeat
