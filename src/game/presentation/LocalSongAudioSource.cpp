/*
 * Turns a song number into a decoded clip from local files, all within the one call: a callback
 * has already run when it returns. The player's own songs are looked up in their folder alone;
 * other songs try the cache first and then the packaged file. A missing file and a failed decode
 * both end in the failure callback, with different texts. Progress is not reported.
 */
#include "game/presentation/LocalSongAudioSource.h"

#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"
#include "game/config/SongCommonData.h"
#include "game/core/AppConstant.h"
#include "game/core/SongCache.h"
#include "game/mysongs/MySongs.h"
#include "game/mysongs/OwnSongIds.h"
#include "game/presentation/AudioManagerLinks.h"

namespace pawbeat {
namespace {

bool IsFile(const std::string& path) {
  std::error_code ec;
  // The error code overload reports problems as false instead of throwing; a folder is also false.
  return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

std::string LocalSongAudioSource::CachedSongPath(int songID) { return SongCache::SongPath(songID); }

std::string LocalSongAudioSource::PackagedSongPath(int songID) {
  // No separator is added, so the asset root must already end in one.
  return AppConstant::StreamingAsset + "mp3/" + std::to_string(songID) + ".mp3";
}

void LocalSongAudioSource::DownLoadSongByID(int songID, ProgressBack /*progress*/, SuccessBack loadSuccess,
                                            FailBack loadFail, bool showTip) {
  if (showTip) AudioManagerLinks::CallOpenPanel(PanelType::LoadingPanel);
  const std::string cached = CachedSongPath(songID);
  // Testing for an own song first keeps the deletion below away from it, even if a cache file
  // exists under the same number.
  const bool fromCache = !IsOwnSong(songID) && IsFile(cached);
  std::string path;
  if (IsOwnSong(songID)) {
    // The player's own file: played where it is, never deleted, whatever it holds.
    path = MySongs::HasInstance() ? MySongs::Instance()->AudioPath(songID) : std::string();
    if (path.empty() || !IsFile(path)) {
      engine::Log::Error("song " + std::to_string(songID) + " is not in the My songs folder any more");
      if (loadFail) loadFail(kOwnSongGoneText);
      return;
    }
  } else if (fromCache) {
    path = cached;
  } else if (SongCommonData::InStreaming(songID) && IsFile(PackagedSongPath(songID))) {
    path = PackagedSongPath(songID);
  } else {
    engine::Log::Error("song " + std::to_string(songID) + " is neither packaged nor cached");
    if (loadFail) loadFail(kNotLocalText);
    return;
  }

  engine::AudioClipPtr clip = engine::AudioClip::LoadMp3File(path);
  if (!clip || !clip->Ok()) {
    // The clip already logged why. A damaged cache file would otherwise pass for the song forever.
    if (fromCache) {
      std::error_code ec;
      // A failed removal is ignored and the failure is still reported. Once the file is gone, the
      // next attempt can fall through to the packaged copy.
      std::filesystem::remove(cached, ec);
    }
    if (loadFail) loadFail(fromCache ? kDamagedText : kSongUnreadableText);
    return;
  }
  if (loadSuccess) loadSuccess(songID, std::move(clip));
}

}  // namespace pawbeat
