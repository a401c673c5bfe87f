/*
 * Holds the song table twice: dic answers lookups by id, and ReadData gives the order for
 * positions, draws and unlocks. Init fills both and AddSong extends both, while AddUnlistedSong
 * touches dic alone. A song found in dic but not in ReadData is therefore an unlisted one, and
 * several methods rely on that difference. Whether the player has a song is asked of
 * ProgressQueries on each query and not stored here.
 */
#include "game/config/SongListManager.h"

#include "engine/base/Log.h"
#include "game/config/CsvDataTools.h"
#include "game/config/ProgressQueries.h"
#include "game/config/RandomOrder.h"

namespace pawbeat {

void SongListManager::Init() {
  dic = CsvDataTools::ReadCsvData<SongList>(songListPath);
  ReadData = dic.Values();
}

bool SongListManager::AddSong(const SongList& song) {
  // dic decides about duplicates first, so a refused song never reaches ReadData.
  if (!dic.Add(song.id, song)) {
    engine::Log::Error("the song " + std::to_string(song.id) + " is listed already, the first is kept");
    return false;
  }
  ReadData.push_back(song);
  return true;
}

bool SongListManager::AddUnlistedSong(const SongList& song) {
  if (!dic.Add(song.id, song)) {
    engine::Log::Error("the song " + std::to_string(song.id) + " is listed already, the first is kept");
    return false;
  }
  return true;
}

bool SongListManager::RemoveUnlistedSong(int id) {
  // A position other than 0 means the song is listed; erasing it from dic alone would leave
  // ReadData naming a song that lookups cannot find.
  if (GetSongIndexByID(id) != 0) return false;
  return dic.Remove(id);
}

const SongList* SongListManager::GetSongByID(int id) const {
  const SongList* song = dic.Find(id);
  if (!song) engine::Log::Error("the id not in the dic" + std::to_string(id));
  return song;
}

float SongListManager::GetSongSpeed(int id) const {
  const SongList* song = GetSongByID(id);
  return song ? song->speed : 0.0f;
}

std::string SongListManager::GetSongIcon(int id) const {
  const SongList* song = GetSongByID(id);
  return song ? song->icon : std::string();
}

int SongListManager::GetSceneId(int id) const {
  const SongList* song = GetSongByID(id);
  return song ? song->sceneId : -1;
}

std::string SongListManager::GetSongName(int id) const {
  const SongList* song = GetSongByID(id);
  return song ? song->name : std::string();
}

std::string SongListManager::GetSongDifficult(int id) const {
  const SongList* song = GetSongByID(id);
  return song ? song->difficult : std::string();
}

// The index counts from 0, unlike the result of GetSongIndexByID. The pointer leads into ReadData,
// so do not keep it across Init or AddSong, which can move the records.
const SongList* SongListManager::GetSongByIndex(int index) const {
  if (index < 0 || index >= static_cast<int>(ReadData.size())) {
    engine::Log::Error("the index is outside the song list: " + std::to_string(index));
    return nullptr;
  }
  return &ReadData[static_cast<size_t>(index)];
}

int SongListManager::GetSongIndexByID(int id) const {
  for (size_t i = 0; i < ReadData.size(); ++i) {
    if (ReadData[i].id == id) return static_cast<int>(i) + 1;
  }
  return 0;
}

const SongList* SongListManager::GetNextSongByID(int id) const {
  int position = GetSongIndexByID(id);
  if (position == 0 && dic.Contains(id)) return nullptr;  // unlisted
  if (position == 0) {
    engine::Log::Error("the id not in the dic" + std::to_string(id));
    return nullptr;
  }
  // The position counts from 1, so it is already the 0-based index of the following song. With 5
  // songs, position 2 gives index 2, the third song, and position 5 gives 5 % 5 = 0, the first.
  return &ReadData[static_cast<size_t>(position) % ReadData.size()];
}

int SongListManager::GetUnlockSong() const {
  for (const SongList& song : ReadData) {
    if (ProgressQueries::HasSong(song.id)) return song.id;
  }
  return -1;
}

int SongListManager::GetLevelSongID() const {
  int id = GetUnlockSong();
  return id == -1 ? 0 : id;
}

int SongListManager::GetStarSongID() const {
  int best = 0;
  int bestStars = 0;
  bool found = false;
  for (const SongList& song : ReadData) {
    if (!ProgressQueries::HasSong(song.id)) continue;
    int stars = ProgressQueries::GetSongStar(song.id);
    // The strict comparison keeps the earliest of equals: stars 2, 1, 1 give the second song.
    // `found` lets the first song the player has in, whatever its stars.
    if (!found || stars < bestStars) {
      found = true;
      best = song.id;
      bestStars = stars;
    }
  }
  return best;
}

int SongListManager::GetRandomUnlockSong() const {
  // The positions come shuffled, so taking the first song the player lacks is the random draw.
  for (int position : RandomOrder::GetRandomArr(0, static_cast<int>(ReadData.size()))) {
    const SongList& song = ReadData[static_cast<size_t>(position)];
    if (!ProgressQueries::HasSong(song.id)) return song.id;
  }
  return -1;
}

int SongListManager::GetDailySongID(const std::string& difficult, int lastId) const {
  for (int position : RandomOrder::GetRandomArr(0, static_cast<int>(ReadData.size()))) {
    const SongList& song = ReadData[static_cast<size_t>(position)];
    // When lastId is the only song of this difficulty, the search runs out and gives -1.
    if (song.difficult == difficult && song.id != lastId) return song.id;
  }
  return -1;
}

std::vector<SongList> SongListManager::GetUnlockSongArr(int length) const {
  const int count = static_cast<int>(ReadData.size());
  if (length > count) {
    engine::Log::Error("config: asked for " + std::to_string(length) + " songs, the song list has " +
                       std::to_string(count));
    length = count;
  }
  std::vector<SongList> songs;
  // This must come before reserve, where a negative length would turn into a huge size.
  if (length <= 0) return songs;
  songs.reserve(static_cast<size_t>(length));
  for (const SongList& song : ReadData) {
    if (static_cast<int>(songs.size()) == length) break;
    if (!ProgressQueries::HasSong(song.id)) songs.push_back(song);
  }
  // The fill does not look at what was picked before, so a record can appear twice. With 5 songs,
  // a length of 4 and 2 songs lacking, those 2 come first and the records at order[0] and order[1]
  // follow.
  if (static_cast<int>(songs.size()) < length) {
    std::vector<int> order = RandomOrder::GetRandomArr(0, count);
    for (size_t i = 0; static_cast<int>(songs.size()) < length; ++i) {
      songs.push_back(ReadData[static_cast<size_t>(order[i])]);
    }
  }
  return songs;
}

std::vector<SongList> SongListManager::GetUnlockSongArr() const {
  std::vector<SongList> songs;
  for (const SongList& song : ReadData) {
    if (!ProgressQueries::HasSong(song.id)) songs.push_back(song);
  }
  return songs;
}

// An unknown id also gives false, the same answer as for a song that must be downloaded; only the
// log line tells them apart.
bool SongListManager::GetDownLoadState(int id) const {
  const SongList* song = GetSongByID(id);
  return song != nullptr && song->isDownload == 0;
}

}  // namespace pawbeat
