#pragma once
// The beat grid of a recorded song: its tempo and where its beats fall, found from the note onsets. aubio's beat
// tracker gives a first estimate, but its beat period is a whole number of analysis hops (1–2 % off at pop
// tempos); the grid is then the period, within ±4 % of that estimate, at which the onsets line up best on beats,
// eighths and sixteenths together (so swing and off-beat melodies do not cancel the beat out).

#include <optional>
#include <vector>

namespace pawbeat::charts {

struct TempoGrid {
  double bpm = 0;
  double firstBeat = 0;  // seconds of a beat, in [0, period)
  double strength = 0;   // how well the onsets sit on the grid: 0 (not at all) to 3 (every onset on a beat)
  double Period() const { return 60.0 / bpm; }
};

// nullopt when there are too few beats or onsets to tell a tempo.
std::optional<TempoGrid> FindTempoGrid(const std::vector<double>& trackedBeats, const std::vector<double>& onsets);

}  // namespace pawbeat::charts
