/*
 * Adds songs from a pack index to the game's song list, first from the cached copy and then from
 * the server's. Both go through ParseSongPack and Add, which skips ids that an earlier index
 * already listed. For each song added, expected_ keeps the size and MD5 that VerifyDownload later
 * compares with the downloaded audio; the same map tells pack songs from packaged ones.
 */
#include "game/net/SongPackManager.h"

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/net/Md5.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/PersistentFolder.h"
#include "engine/storage/Settings.h"
#include "game/config/SceneListManager.h"
#include "game/config/SongConfigAsset.h"
#include "game/config/SongListManager.h"
#include "game/net/WebRequestManager.h"

namespace pawbeat {

std::string SongPackManager::CachePath() { return engine::PersistentFolder::Path() + "/packs/index.json"; }

void SongPackManager::Init() {
  if (auto cached = engine::AtomicFile::Read(CachePath())) Apply(*cached, "cached");
  const std::string path = engine::Settings::Text(engine::setting::kDownloadPackIndex);
  // Without an index path, a file base and a key there is nothing to fetch, and the cached songs
  // are all the player gets.
  if (path.empty() || engine::Settings::Text(engine::setting::kDownloadFileBase).empty() ||
      engine::Settings::Text(engine::setting::kDownloadFileKey).empty()) {
    return;
  }
  Fetch(path);
}

void SongPackManager::Fetch(const std::string& path) {
  // Set before the request is made, because both callbacks clear it.
  fetching_ = true;
  engine::Log::Info("song pack: fetching " + path);
  WebRequestManager::Instance()->DownLoadRemoteFile(
      path, DownDataType::Text, DownLoadRequest::SuccessBack::FromCallable([this](DownObject result) {
        fetching_ = false;
        std::vector<PackSong> songs = ParseSongPack(result.text, Rules(), "server");
        // An index that yields no song (broken, or every entry refused) does not replace a cached one.
        if (songs.empty()) return;
        // The whole text is cached, including entries Add will skip now because their ids are
        // listed, so their newer versions apply at the next start.
        engine::AtomicFile::Replace(CachePath(), result.text);
        Add(std::move(songs), "server");
      }),
      WebRequestManager::TextBack::FromCallable([this, path](std::string error) {
        fetching_ = false;
        if (error.empty()) return;  // cancelled
        engine::Log::Info("song pack: " + path + " not fetched (" + error + "); " +
                          (added_.empty() ? "no pack songs" : "the cached pack stays"));
      }));
}

SongPackRules SongPackManager::Rules() const {
  SongPackRules rules;
  // Pack songs are in the song list too once added. Without the expected_ test, a server index
  // repeating a cached id would see its own song taken for a packaged one.
  rules.isPackagedSong = [this](int id) {
    return SongListManager::Instance()->dic.Contains(id) && expected_.count(id) == 0;
  };
  rules.isScenery = [](int id) { return SceneListManager::Instance()->sceneDic.Contains(id); };
  return rules;
}

int SongPackManager::Apply(const std::string& text, const std::string& origin) {
  return Add(ParseSongPack(text, Rules(), origin), origin);
}

// Returns only the newly listed songs: if the cache gave three and the server's index holds those
// and two more, the second call returns 2.
int SongPackManager::Add(std::vector<PackSong> songs, const std::string& origin) {
  int count = 0;
  for (PackSong& song : songs) {
    const int id = song.row.id;
    if (expected_.count(id) != 0) continue;  // listed by the cached pack already
    // The map goes in first, so a song whose map is not accepted never reaches the list, expected_
    // or added_.
    if (!SongConfigAsset::Instance()->AddSongConfig(id, std::move(song.map))) continue;
    SongListManager::Instance()->AddSong(song.row);
    expected_[id] = {song.mp3Size, song.mp3Md5};
    added_.push_back(id);
    ++count;
  }
  if (count > 0) {
    engine::Log::Info("song pack: " + std::to_string(count) + " songs added from the " + origin + " pack");
  }
  return count;
}

// An empty answer also covers songs that no pack added, so callers can ask about any id.
std::string SongPackManager::VerifyDownload(int songID, const std::string& path) const {
  auto it = expected_.find(songID);
  if (it == expected_.end()) return "";
  auto bytes = engine::AtomicFile::Read(path);
  if (!bytes) return "the downloaded file cannot be read";
  // Comparing sizes first spares hashing a truncated file and gives a more telling message.
  if (static_cast<std::int64_t>(bytes->size()) != it->second.size) {
    return "the downloaded file has " + std::to_string(bytes->size()) + " bytes, the pack says " +
           std::to_string(it->second.size);
  }
  if (engine::Md5Hex(*bytes) != it->second.md5) return "the downloaded file's MD5 differs from the pack's";
  return "";
}

}  // namespace pawbeat
