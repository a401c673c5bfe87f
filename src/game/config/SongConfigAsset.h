#pragma once
// Every song's beat map, loaded once from the folder "Config/SongConfig" (one CSV per song, named by the song id)
// and kept for the life of the process. GameReset drops it.

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "game/config/SongConfig.h"

namespace pawbeat {

class SongConfigAsset {
 public:
  static constexpr const char* kFolder = "Config/SongConfig";

  static inline std::unique_ptr<SongConfigAsset> instance;
  // Absent until something fills it (the load or InitConfigList).
  std::optional<std::vector<SongCSVConfig>> songConfigArr;
  // Song id -> its rows; built by InitSongConfigDic when songConfigArr is present.
  std::optional<std::unordered_map<int, std::vector<SongConfig>>> songConfigDic;

  // Loads the folder on first use.
  static SongConfigAsset* Instance();

  // Rebuilds songConfigDic from songConfigArr; a repeated song id keeps the first map (logged).
  void InitSongConfigDic();
  // The song's rows, or nullptr after logging "the id is not in the dic<songID>".
  const std::vector<SongConfig>* GetSongConfigByID(int songID) const;

  // A map that does not come from the folder (a song pack's); false (logged) when the song has one already.
  bool AddSongConfig(int songID, std::vector<SongConfig> rows);
  // Takes a song's map out (the player's own song whose MP3 went); false when it has none.
  bool RemoveSongConfig(int songID);

  // Authoring: drop the contents and make `length` empty slots; fill slot `index` with (id, arr).
  void InitConfigList(int length);
  void ConvertConfigData(int index, int id, std::vector<SongConfig> arr);

 private:
  void LoadFolder();
};

}  // namespace pawbeat
