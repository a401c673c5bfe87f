#pragma once
// The song table: the order songs are listed and searched in, and the queries the song list, the track builder,
// the daily challenge and the download code ask. Whether the player has a song and its stars come from the
// progress record (ProgressQueries). Random picks use RandomOrder.

#include <string>
#include <vector>

#include "game/config/CsvTable.h"
#include "game/config/SongList.h"
#include "game/core/Singleton.h"

namespace pawbeat {

class SongListManager : public Singleton<SongListManager> {
 public:
  std::string songListPath = "CSV/song_list";
  CsvTable<SongList> dic;
  std::vector<SongList> ReadData;

  void Init() override;
  // Appends a song after the table's own (a song pack's); an id already listed is refused (false, logged).
  bool AddSong(const SongList& song);
  // A song that can be looked up and played but is kept out of the table's order (the player's own songs, listed
  // under My songs): the draws, the unlocks and the next song never pick it. False (logged) for a listed id.
  bool AddUnlistedSong(const SongList& song);
  // Takes an unlisted song out again (its MP3 went); a listed or unknown id is left alone (false).
  bool RemoveUnlistedSong(int id);

  // The record, or nullptr after logging "the id not in the dic<id>".
  const SongList* GetSongByID(int id) const;
  // Fields of GetSongByID(id); an unknown id logs as above and gives 0, "" or -1 (scene: random scenery).
  float GetSongSpeed(int id) const;
  std::string GetSongIcon(int id) const;
  int GetSceneId(int id) const;
  std::string GetSongName(int id) const;
  std::string GetSongDifficult(int id) const;

  std::vector<SongList> GetSongList() const { return ReadData; }
  // ReadData[index], or nullptr (with an error line) outside the table.
  const SongList* GetSongByIndex(int index) const;
  // Position counted from 1; 0 when absent.
  int GetSongIndexByID(int id) const;
  // The song after this one, the first after the last; nullptr (logged) for an unknown id, nullptr for an
  // unlisted song (it has no next).
  const SongList* GetNextSongByID(int id) const;

  // First song the player has: -1 / 0 when none.
  int GetUnlockSong() const;
  int GetLevelSongID() const;
  // The song the player has with the fewest stars, earliest among equals; 0 when none.
  int GetStarSongID() const;
  // A random song the player lacks; -1 when they have every song.
  int GetRandomUnlockSong() const;
  // A random song of exactly this difficulty other than lastId; -1 when none.
  int GetDailySongID(const std::string& difficult, int lastId) const;
  // Exactly `length` records: the songs the player lacks in table order, then records of a random order of the
  // whole table. A length beyond the table is cut to the table's size (logged).
  std::vector<SongList> GetUnlockSongArr(int length) const;
  // Every song the player lacks, in table order.
  std::vector<SongList> GetUnlockSongArr() const;
  // True when the song's audio is packaged (isDownload 0).
  bool GetDownLoadState(int id) const;
};

}  // namespace pawbeat
