#pragma once
// The ids of the player's own songs (MP3s imported into "My songs"). Each song takes three consecutive ids, one
// per difficulty, from 1,000,000 up: above every packaged song (1001-1020) and song-pack id (2000-999999), so a
// best score kept under such an id can never be mistaken for another song's. The slot comes from the MP3's
// content hash, so the same file gets the same ids on any machine and after any restart.

#include <functional>
#include <string>
#include <string_view>

namespace pawbeat {

constexpr int kOwnSongIdFirst = 1000000;
// Slots of three ids each; the last id (1,000,000 + 3 × slots − 1) stays below 2^31 − 1.
constexpr int kOwnSongSlots = 700000000;
constexpr int kOwnSongLevels = 3;

// The level names as the song table spells a row's difficulty ("" is normal).
inline constexpr const char* kOwnSongLevelDifficult[kOwnSongLevels] = {"", "hard", "expert"};

inline bool IsOwnSong(int songID) { return songID >= kOwnSongIdFirst; }
// The first id of the song an own-song id belongs to, and which difficulty it is (0 normal, 1 hard, 2 expert).
inline int OwnSongBase(int songID) { return songID - (songID - kOwnSongIdFirst) % kOwnSongLevels; }
inline int OwnSongLevel(int songID) { return (songID - kOwnSongIdFirst) % kOwnSongLevels; }

// The base id for the content hash `md5Hex` (hex digits). When `takenByOther(base)` says another song holds that
// slot, the next slots are tried in turn (a collision; the song keeps the id it got in its chart record).
int OwnSongBaseId(std::string_view md5Hex, const std::function<bool(int base)>& takenByOther);

// Index in [0, count) picked by the hash, for the scenery and the cover; count > 0.
int OwnSongPick(std::string_view md5Hex, int salt, int count);

}  // namespace pawbeat
