#pragma once
// What an import leaves behind so the next start need not analyse the MP3 again: one JSON file per song in the
// chart folder ("<data>/mysongcharts/<md5>.json") with the MP3's name, size and modification time (to notice a
// changed file), its content hash, the ids it was given, its title, artist, tempo, length and the three maps.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pawbeat {

struct OwnSongRecord {
  std::string file;  // the MP3's name in the My songs folder
  std::int64_t size = 0;
  std::int64_t modified = 0;  // the file's modification time, nanoseconds since the epoch
  std::string md5;
  int baseId = 0;
  std::string title;
  std::string artist;
  double bpm = 0;
  double durationSeconds = 0;
  std::array<std::string, 3> maps;  // normal, hard, expert
};

// The record's JSON text, and back. A text that is not a whole record gives nullopt and `why`.
std::string WriteOwnSongRecord(const OwnSongRecord& record);
std::optional<OwnSongRecord> ParseOwnSongRecord(const std::string& text, std::string& why);

// Every record file of `folder` that parses; a broken one is one log line and skipped.
std::vector<OwnSongRecord> ReadOwnSongRecords(const std::string& folder);

// The size and modification time of `path`; false when it is not a regular file.
bool StatOwnSongFile(const std::string& path, std::int64_t& size, std::int64_t& modified);

}  // namespace pawbeat
