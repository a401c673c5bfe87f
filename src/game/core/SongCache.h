#pragma once
// Where downloaded songs are kept: "$XDG_CACHE_HOME/pawbeat/mp3" (else ~/.cache/pawbeat/mp3), as they can be
// downloaded again and the desktop may clear caches; with a data folder of its own (--data-dir, tests) in its
// "mp3" folder, so one folder holds one player's everything. Songs cached in the data folder by earlier versions
// are moved over on first use, once.

#include <string>

namespace pawbeat {

class SongCache {
 public:
  // The folder, without a trailing slash; nothing is created or moved.
  static std::string Folder();
  // The cached file of a song, whether or not it exists; the first call moves the old cache over.
  static std::string SongPath(int songID);
  // Forgets that the move was done (tests).
  static void Reset();
};

}  // namespace pawbeat
