#pragma once
// One row of the scenery table "CSV/scene_list".

#include <string>

#include "game/config/CsvRecord.h"

namespace pawbeat {

struct SceneInfo {
  PAWBEAT_CSV_RECORD(SceneInfo, (int, id),  // numbered from 1
                     (std::string, name),   // descriptive, not displayed
                     (std::string, path),   // scenery template loaded when a track is built
                     (int, colorState))     // the scenery's first row in the colour table
};

}  // namespace pawbeat
