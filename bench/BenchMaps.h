#pragma once
// Beat maps made to measure: a track of any length with every tile kind, long tiles with vibration points and
// slide groups, spaced like a busy song (about 2.9 rows a second).

#include <vector>

#include "game/config/SongConfigAsset.h"

namespace benchmaps {

inline pawbeat::SongConfig Row(int id, double time, const char* type, float x = 0.0f, const char* other = "0") {
  pawbeat::SongConfig row;
  row.id = id;
  row.time = time;
  row.pos_x = x;
  row.type = type;
  row.other = other;
  return row;
}

// `count` rows: short tiles of every kind, and every 40 rows a long tile with a vibration point and a slide
// group of two points.
inline std::vector<pawbeat::SongConfig> MixedMap(int count) {
  std::vector<pawbeat::SongConfig> rows;
  float t = 0.0f;
  int id = 1;
  const char* kinds[] = {"c1", "c2", "c3", "c4", "c5", "c1", "c1", "c1"};
  while (static_cast<int>(rows.size()) < count) {
    if (id % 40 == 0 && static_cast<int>(rows.size()) + 7 <= count) {
      rows.push_back(Row(id++, t, "d1"));
      rows.push_back(Row(id++, t + 0.2f, "d3"));
      rows.push_back(Row(id++, t + 0.4f, "d2"));
      rows.push_back(Row(id++, t + 0.8f, "e1"));
      rows.push_back(Row(id++, t + 0.9f, "e3", -0.5f));
      rows.push_back(Row(id++, t + 1.0f, "e3", 0.5f));
      rows.push_back(Row(id++, t + 1.2f, "e2"));
      t += 1.6f;
    } else {
      const char* kind = rows.empty() ? "c1" : kinds[id % 8];
      rows.push_back(Row(id, t, kind, static_cast<float>(id % 5 - 2) * 0.5f, id % 2 ? "1" : "-1"));
      ++id;
      t += 0.35f;
    }
  }
  return rows;
}

// Plain tiles every `step` seconds for `seconds` of song: a long song for timing checks. A step no binary
// fraction spells (137 beats a minute) puts late beats between the float values near 600 s, 61 us apart.
inline std::vector<pawbeat::SongConfig> SteadyMap(double seconds, double step) {
  std::vector<pawbeat::SongConfig> rows;
  int id = 1;
  for (int beat = 0; beat * step <= seconds; ++beat) rows.push_back(Row(id++, beat * step, "c1"));
  return rows;
}

// Replaces every packaged beat map with `rows` as the map of song `songID`.
inline void InstallMap(int songID, std::vector<pawbeat::SongConfig> rows) {
  pawbeat::SongConfigAsset::instance = std::make_unique<pawbeat::SongConfigAsset>();
  pawbeat::SongConfigAsset::instance->songConfigArr.emplace();
  pawbeat::SongConfigAsset::instance->songConfigArr->emplace_back(songID, std::move(rows));
  pawbeat::SongConfigAsset::instance->InitSongConfigDic();
}

}  // namespace benchmaps
