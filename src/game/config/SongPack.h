#pragma once
// A song pack: songs a content server offers beyond the packaged ones, listed in one JSON index
//
//   {"format": 1, "songs": [{"id": 2001, "name": "…", "icon": "song_1003", "sceneId": 2, "speed": 10,
//                            "label": "new", "difficult": "hard", "map": "id,time,pos_x,type,other\n…",
//                            "mp3Size": 2345678, "mp3Md5": "32 lower-case hex digits"}, …]}
//
// Each entry is one row of the song table in its columns (its audio always comes by download), its beat map as
// the text of the map file, and the size and MD5 of its MP3, which the download is checked against. Ids lie in
// their own range above the packaged songs. A bad entry is refused with one log line; the rest still load.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/config/SongConfig.h"
#include "game/config/SongList.h"

namespace pawbeat {

constexpr int kPackSongIdFirst = 2000;
constexpr int kPackSongIdLast = 999999;
constexpr int kSongPackFormat = 1;
// An index is a few kilobytes a song; anything far larger is not one.
constexpr std::size_t kSongPackMaxBytes = 8 * 1024 * 1024;

struct PackSong {
  SongList row;         // isDownload is 1
  std::string mapText;  // the beat map file, as pawbeat-map validates it
  std::vector<SongConfig> map;
  std::int64_t mp3Size = 0;
  std::string mp3Md5;
};

struct SongPackRules {
  std::function<bool(int)> isPackagedSong;  // an id the game already ships
  std::function<bool(int)> isScenery;       // a scenery id of the scene table
};

// The entries of the index `text` that pass every check, in index order. `name` names the pack in the log lines.
// A text that is no pack at all logs one line and gives nothing.
std::vector<PackSong> ParseSongPack(std::string_view text, const SongPackRules& rules, std::string_view name);

// The index text for `songs` (the tool that makes packs); parsing it gives the same songs back.
std::string WriteSongPack(const std::vector<PackSong>& songs);

}  // namespace pawbeat
