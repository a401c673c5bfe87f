#pragma once
// Advert pacing, "CSV/adconfig". Row 1's adTime is the least number of seconds between interstitials.

#include "game/config/CsvRecord.h"

namespace pawbeat {

struct ADConfig {
  PAWBEAT_CSV_RECORD(ADConfig, (int, id), (int, adTime), (int, playCount), (int, nuPlayCount))
};

}  // namespace pawbeat
