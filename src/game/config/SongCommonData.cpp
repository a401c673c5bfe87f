/*
 * Answers whether a song is available, from the cached file first and then the song list's
 * download state.
 */
#include "game/config/SongCommonData.h"

#include <filesystem>
#include <string>

#include "game/config/SongListManager.h"
#include "game/core/SongCache.h"

namespace pawbeat {

bool SongCommonData::InStreaming(int songId) { return SongListManager::Instance()->GetDownLoadState(songId); }

bool SongCommonData::InLocal(int id) {
  // With ec, a failing file query yields false instead of throwing.
  std::error_code ec;
  std::string cached = SongCache::SongPath(id);
  if (std::filesystem::is_regular_file(cached, ec)) return true;
  return InStreaming(id);
}

}  // namespace pawbeat
