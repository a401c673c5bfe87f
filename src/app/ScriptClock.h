#pragma once
// The calendar a script or --now sets: the progress clock starts at a chosen local time and then moves on with the
// game's own time, so a countdown on screen runs while the flow waits, and a headless run on simulated frames
// reaches midnight as fast as it simulates.

#include <optional>
#include <string>

namespace pawbeat::app {

struct CivilTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// "YYYY-MM-DDTHH:MM:SS" (local time), or nullopt for anything else, out-of-range fields included.
std::optional<CivilTime> ParseCivilTime(const std::string& text);

// From now on the progress clock reads `local` plus the game's real time elapsed since this call.
void StartProgressClockAt(const CivilTime& local);

}  // namespace pawbeat::app
