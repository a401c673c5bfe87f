#pragma once
// The beat grid of a recorded song: its tempo and where its beats fall, found from the note onsets. aubio's beat
// tracker gives a first estimate, but its beat period is a whole number of analysis hops (1–2 % off at pop
// tempos); the grid is then the period, within ±4 % of that estimate, at which the onsets line up best on beats,
// eighths and sixteenths together (so swing and off-beat melodies do not cancel the beat out).
// The tracker can also lock on a wrong level of the meter, which the onsets' own lattice corrects: a beat whose
// sixteenths match no onset while the sixteenths of a beat half as long again match them all is a dotted beat
// (the tracker followed a three-eighths pattern), and a beat with no onset between its eighths and few on its
// off-beats is two eighths of a beat twice as long (a half-time feel the tracker doubled).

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
