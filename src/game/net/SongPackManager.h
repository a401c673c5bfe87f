#pragma once
// The song packs of the content server: extra songs listed after the packaged ones. At start the cached index
// ("<persistent>/packs/index.json") is applied at once, so a player offline keeps the songs they had; when a file
// server is set up, the index at download.packIndex is fetched by a signed address, checked, cached and applied.
// Songs already listed stay as they are for this run (a newer index changes them from the next start).
//
// A pack song's audio comes through the signed song download like any song that is not packaged; the downloaded
// file must have the size and MD5 its entry names, or it is deleted and the load fails.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/config/SongPack.h"
#include "game/core/Singleton.h"

namespace pawbeat {

class SongPackManager : public Singleton<SongPackManager> {
 public:
  void Init() override;

  // True while the index is being fetched.
  bool Fetching() const { return fetching_; }
  // Ids of the pack songs added to the song list, in pack order.
  const std::vector<int>& AddedSongs() const { return added_; }
  // Empty when the downloaded file at `path` is what song `songID` must be (or no pack names the song); else why
  // not, as one sentence.
  std::string VerifyDownload(int songID, const std::string& path) const;

  // Applies the index `text` (from `origin`: "cached" or "server"); returns how many songs it added.
  int Apply(const std::string& text, const std::string& origin);

  static std::string CachePath();
  static constexpr const char* kDamagedText = "The downloaded song was damaged and has been removed. Please try again.";

 private:
  void Fetch(const std::string& path);
  SongPackRules Rules() const;
  int Add(std::vector<PackSong> songs, const std::string& origin);

  struct Expected {
    std::int64_t size = 0;
    std::string md5;
  };
  std::map<int, Expected> expected_;
  std::vector<int> added_;
  bool fetching_ = false;
};

}  // namespace pawbeat
