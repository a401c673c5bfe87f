#pragma once
// One row of a beat map, and one song's whole beat map. Beat maps are the CSV files "Config/SongConfig/<songID>"
// with the header id,time,pos_x,type,other, read by the table reader like any other table.

#include <string>
#include <utility>
#include <vector>

#include "game/config/CsvRecord.h"

namespace pawbeat {

struct SongConfig {
  PAWBEAT_CSV_RECORD(SongConfig, (int, id),
                     (double, time),        // seconds from the start of the song (a float is 61 us coarse at 10 min)
                     (float, pos_x),        // lateral position on the track
                     (std::string, type),   // "c1".."c5", "d1".."d3", "e1".."e3"
                     (std::string, other))  // extra parameter; a decimal integer where a tile uses it
};

struct SongCSVConfig {
  int songID = 0;
  std::vector<SongConfig> songConfigArr;

  SongCSVConfig() = default;
  SongCSVConfig(int id, std::vector<SongConfig> arr) : songID(id), songConfigArr(std::move(arr)) {}
};

}  // namespace pawbeat
