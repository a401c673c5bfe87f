#pragma once
// What the track needs from the ball controller and the daily-challenge screen, which sit above it: scoring
// calls and the daily flag. Those owners install the functions; unset ones do nothing (false for the flag).
// GameReset empties them.

#include <functional>

namespace pawbeat {

struct TrackHooks {
  // Points of a tile landing (3 perfect, 1 good).
  static inline std::function<void(int)> OnHandleHit;
  // Points of a taken slide point or end line.
  static inline std::function<void(int)> OnHandleBallPoint;
  // One cake taken.
  static inline std::function<void(int)> OnHandleHitCake;
  // Whether a daily-challenge run is being prepared or played.
  static inline std::function<bool()> DailyState;
  // The song's playback position in seconds (the music owner installs it); unset reads 0.
  static inline std::function<double()> SongTime;
  // Observer of every landing: the tile's index and beat, after the tile scored it (the headless runner's report).
  static inline std::function<void(int index, double blockTime)> OnLanded;

  static bool IsDaily() { return DailyState && DailyState(); }
  static double CurrentSongTime() { return SongTime ? SongTime() : 0.0; }
  static void Reset() {
    OnHandleHit = nullptr;
    OnHandleBallPoint = nullptr;
    OnHandleHitCake = nullptr;
    DailyState = nullptr;
    SongTime = nullptr;
    OnLanded = nullptr;
  }
};

}  // namespace pawbeat
