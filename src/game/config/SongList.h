#pragma once
// One row of the song table "CSV/song_list".

#include <string>

#include "game/config/CsvRecord.h"

namespace pawbeat {

struct SongList {
  PAWBEAT_CSV_RECORD(SongList, (int, id),       // also the audio file name and the beat-map key
                     (std::string, name),       // title shown to the player and sent to analytics
                     (std::string, icon),       // cover sprite in the "SongIcon" atlas
                     (int, sceneId),            // scenery id; -1 draws one at random when a run starts
                     (float, speed),            // forward speed of the ball, track units per second
                     (int, isDownload),         // 0: packaged with the game; else fetched and cached
                     (std::string, label),      // "", "hot" or "new" (also the badge sprite)
                     (std::string, difficult))  // "", "hard" or "expert" (also the badge sprite)
};

}  // namespace pawbeat
