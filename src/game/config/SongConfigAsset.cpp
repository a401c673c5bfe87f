/*
 * Loads the beat maps of the folder and answers lookups by song id. The first Instance() call
 * parses the files into songConfigArr and then builds songConfigDic from it; GetSongConfigByID
 * reads only the dictionary. AddSongConfig and RemoveSongConfig change both containers. The
 * authoring calls fill the list alone, so their result can be looked up only after
 * InitSongConfigDic has run.
 */
#include "game/config/SongConfigAsset.h"

#include <algorithm>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "game/config/CsvCell.h"
#include "game/config/CsvDataTools.h"
#include "game/core/GameReset.h"

namespace pawbeat {

SongConfigAsset* SongConfigAsset::Instance() {
  if (!instance) {
    // The static's initialiser runs once per process, so an instance built again after a reset
    // does not register a second release.
    static bool registered = (GameReset::RegisterRelease([] { instance.reset(); }), true);
    (void)registered;
    instance = std::make_unique<SongConfigAsset>();
    instance->LoadFolder();
    instance->InitSongConfigDic();
  }
  return instance.get();
}

// Every file of the folder whose name is a song id is one beat map; anything else is reported and skipped.
void SongConfigAsset::LoadFolder() {
  std::vector<std::string> names = engine::Resources::List(kFolder);
  // Returning here leaves songConfigArr absent, so no dictionary is built and a lookup logs and
  // gives nullptr.
  if (names.empty()) {
    engine::Log::Error(std::string("config: no beat maps found in ") + kFolder);
    return;
  }
  std::vector<SongCSVConfig> songs;
  songs.reserve(names.size());
  for (const std::string& name : names) {
    auto songID = csv::ParseInt(name);
    if (!songID) {
      engine::Log::Error(std::string("the beat map file name is not a song id: ") + kFolder + "/" + name);
      continue;
    }
    auto rows = CsvDataTools::ReadCsvData<SongConfig>(std::string(kFolder) + "/" + name);
    songs.emplace_back(*songID, rows.Values());
  }
  songConfigArr = std::move(songs);
}

void SongConfigAsset::InitSongConfigDic() {
  if (!songConfigArr) return;
  songConfigDic.emplace();
  for (const SongCSVConfig& song : *songConfigArr) {
    // emplace leaves an existing entry untouched, which is what keeps the first map.
    if (!songConfigDic->emplace(song.songID, song.songConfigArr).second) {
      engine::Log::Error("config: the beat map of song " + std::to_string(song.songID) +
                         " exists twice, the first is kept");
    }
  }
}

// The pointer leads into the dictionary: adding other songs leaves it valid, but removing this
// song or rebuilding the dictionary does not.
const std::vector<SongConfig>* SongConfigAsset::GetSongConfigByID(int songID) const {
  if (songConfigDic) {
    auto it = songConfigDic->find(songID);
    if (it != songConfigDic->end()) return &it->second;
  }
  engine::Log::Error("the id is not in the dic" + std::to_string(songID));
  return nullptr;
}

bool SongConfigAsset::AddSongConfig(int songID, std::vector<SongConfig> rows) {
  if (!songConfigDic) songConfigDic.emplace();
  // The rows are copied here because the list below still needs them.
  if (!songConfigDic->emplace(songID, rows).second) {
    engine::Log::Error("config: the beat map of song " + std::to_string(songID) + " exists twice, the first is kept");
    return false;
  }
  if (songConfigArr) songConfigArr->emplace_back(songID, std::move(rows));
  return true;
}

bool SongConfigAsset::RemoveSongConfig(int songID) {
  if (!songConfigDic || songConfigDic->erase(songID) == 0) return false;
  if (songConfigArr) {
    auto& arr = *songConfigArr;
    // The list can hold an id twice where the dictionary kept one, so all its entries go.
    arr.erase(std::remove_if(arr.begin(), arr.end(), [&](const SongCSVConfig& c) { return c.songID == songID; }),
              arr.end());
  }
  return true;
}

void SongConfigAsset::InitConfigList(int length) {
  songConfigDic.reset();
  // A negative length counts as 0; each new slot has songID 0 and no rows.
  songConfigArr.emplace(static_cast<size_t>(length < 0 ? 0 : length));
}

void SongConfigAsset::ConvertConfigData(int index, int id, std::vector<SongConfig> arr) {
  if (!songConfigArr || index < 0 || index >= static_cast<int>(songConfigArr->size())) {
    engine::Log::Error("config: the beat map slot " + std::to_string(index) + " does not exist");
    return;
  }
  (*songConfigArr)[static_cast<size_t>(index)] = SongCSVConfig(id, std::move(arr));
}

}  // namespace pawbeat
