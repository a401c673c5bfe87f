/*
 * Tells whether a song's audio is at hand, looking for a cached file before asking the song table.
 */
#include "game/config/SongCommonData.h"

#include <filesystem>
#include <string>

#include "engine/storage/PersistentFolder.h"
#include "game/config/SongListManager.h"

namespace pawbeat {

bool SongCommonData::InStreaming(int songId) { return SongListManager::Instance()->GetDownLoadState(songId); }

bool SongCommonData::InLocal(int id) {
  std::error_code ec;
  std::string cached = engine::PersistentFolder::Path() + "/mp3/" + std::to_string(id) + ".mp3";
  // With the error code overload, a path that cannot be examined gives false instead of throwing,
  // and the packaged check then decides.
  if (std::filesystem::is_regular_file(cached, ec)) return true;
  return InStreaming(id);
}

}  // namespace pawbeat
