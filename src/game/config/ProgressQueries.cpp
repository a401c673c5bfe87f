/*
 * Answers questions about the player's progress by forwarding each one to its hook, or with a
 * default when that hook is empty. The hooks live in one function-local static. Install replaces
 * the whole set, so a member left empty does not keep an earlier hook.
 */
#include "game/config/ProgressQueries.h"

#include "game/config/PlayerInfoManager.h"
#include "game/core/GameReset.h"

namespace pawbeat {
namespace {

ProgressHooks& Hooks() {
  static ProgressHooks hooks;
  // hooks has static storage, so the callback reaches it without a capture and can run long after
  // this call has returned.
  static bool registered = (GameReset::RegisterRelease([] { hooks = ProgressHooks{}; }), true);
  (void)registered;
  return hooks;
}

}  // namespace

void ProgressQueries::Install(ProgressHooks hooks) { Hooks() = std::move(hooks); }
void ProgressQueries::Reset() { Hooks() = ProgressHooks{}; }

bool ProgressQueries::HasSong(int songID) {
  auto& hook = Hooks().HasSong;
  return hook ? hook(songID) : false;
}

int ProgressQueries::GetSongStar(int songID) {
  auto& hook = Hooks().GetSongStar;
  return hook ? hook(songID) : 0;
}

bool ProgressQueries::GainedPlayer(int playerId) {
  auto& hook = Hooks().GainedPlayer;
  if (hook) return hook(playerId);
  // Without a hook the ball table decides, and an id it does not hold counts as not owned.
  const PlayerInfo* info = PlayerInfoManager::Instance()->FindPlayer(playerId);
  return info != nullptr && info->lockType == "0";
}

std::optional<RewardBallProgress> ProgressQueries::LockPlayer() {
  auto& hook = Hooks().LockPlayer;
  return hook ? hook() : std::nullopt;
}

}  // namespace pawbeat
