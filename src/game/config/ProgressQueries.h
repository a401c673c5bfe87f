#pragma once
// What the song and ball tables ask of the player's progress record. The tables are loaded before (and tested
// without) the progress layer, so they ask through these hooks; the owner of the progress record installs its
// answers with Install. Until then, and after GameReset, the answers are those of a player with nothing: no
// songs, zero stars, only the free balls (lock type "0") owned, no reward ball.

#include <functional>
#include <optional>

namespace pawbeat {

// The ball being filled by finished runs and its percentage (0..100).
struct RewardBallProgress {
  int playerID = -1;
  int progressValue = 0;
};

struct ProgressHooks {
  std::function<bool(int songID)> HasSong;
  std::function<int(int songID)> GetSongStar;
  std::function<bool(int playerId)> GainedPlayer;
  std::function<std::optional<RewardBallProgress>()> LockPlayer;
};

class ProgressQueries {
 public:
  // Replaces the hooks; an empty member keeps the default answer for that question.
  static void Install(ProgressHooks hooks);
  static void Reset();

  static bool HasSong(int songID);
  static int GetSongStar(int songID);
  // Owned ball: the hook's answer, by default whether the ball table gives it lock type "0".
  static bool GainedPlayer(int playerId);
  static std::optional<RewardBallProgress> LockPlayer();
};

}  // namespace pawbeat
