#pragma once
// Where AudioManager gets a song's audio. The download manager (cache, packaged file or signed download) is the
// real source; until it installs itself, LocalSongAudioSource serves packaged and cached songs and reports every
// other song as failed. Callbacks run on the main thread, each request ends in exactly one of success or fail
// (fail with an empty text means the player cancelled).

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/base/Delegate.h"

namespace pawbeat {

class SongAudioSource {
 public:
  using ProgressBack = engine::Delegate<void(float)>;
  using SuccessBack = engine::Delegate<void(int, engine::AudioClipPtr)>;
  using FailBack = engine::Delegate<void(std::string)>;

  virtual ~SongAudioSource() = default;

  // Delivers song `songID` as a clip to `loadSuccess(songID, clip)` or an error text to `loadFail`; `progress`
  // (may be empty) hears 0 to 1 while a download runs. `showTip`: a run's load, which opens the loading screen.
  virtual void DownLoadSongByID(int songID, ProgressBack progress, SuccessBack loadSuccess, FailBack loadFail,
                                bool showTip) = 0;

  // The source in use: the installed one, else the local one.
  static SongAudioSource& Current();
  // Installs `source` (not owned; it must outlive its installation); nullptr goes back to the local source.
  // The game-wide reset also goes back to the local source.
  static void Install(SongAudioSource* source);
  // Goes back to the local source if `source` is the one installed (a source that is going away).
  static void Uninstall(const SongAudioSource* source);
};

// The failure text when a song's audio arrived but cannot be decoded.
inline constexpr const char* kSongUnreadableText = "The song could not be read. Please try again.";

}  // namespace pawbeat
