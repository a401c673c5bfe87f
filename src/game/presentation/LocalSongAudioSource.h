#pragma once
// Songs that need no network: the packaged file "<packaged assets>/mp3/<id>.mp3" or the cached download
// in the song cache (SongCache.h; the cache wins, as it is what the player downloaded last). A song that is
// in neither place is reported as failed with a text a player can read. A cached file that does not decode is
// deleted, so the next attempt fetches it again, and reported as failed.

#include <string>

#include "game/presentation/SongAudioSource.h"

namespace pawbeat {

class LocalSongAudioSource : public SongAudioSource {
 public:
  void DownLoadSongByID(int songID, ProgressBack progress, SuccessBack loadSuccess, FailBack loadFail,
                        bool showTip) override;

  static std::string CachedSongPath(int songID);
  static std::string PackagedSongPath(int songID);

  // Texts handed to the failure callback.
  static constexpr const char* kNotLocalText = "This song has to be downloaded, and downloads are not available.";
  static constexpr const char* kOwnSongGoneText = "This song's MP3 is no longer in your My songs folder.";
  static constexpr const char* kDamagedText = "The song file was damaged and has been removed. Please try again.";
};

}  // namespace pawbeat
