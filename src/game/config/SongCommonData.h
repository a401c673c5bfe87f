#pragma once
// Where a song's audio can be had without a download: packaged with the game, or already cached in the
// persistent folder as "mp3/<id>.mp3".

namespace pawbeat {

class SongCommonData {
 public:
  // The song's audio is packaged with the game (its isDownload is 0).
  static bool InStreaming(int songId);
  // The cached file exists, or the audio is packaged.
  static bool InLocal(int id);
};

}  // namespace pawbeat
