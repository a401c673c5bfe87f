#pragma once
// What a beat map is written from: the lead melody on a beat grid, each note annotated with what the chart needs
// to know (section, phrase, syncopation, fast runs), and the song's sections. The composer fills it from the
// melody it writes, the import from the notes it hears in a recording. Times are in beats; TimeGrid turns them
// into seconds, with swing applied.

#include <vector>

namespace pawbeat::charts {

enum class Difficulty { Normal, Hard, Expert };

struct MelodyNote {
  double beat = 0;
  double length = 0;
  int key = 72;
  int section = 0;          // index into ChartSong::sections
  int phrase = 0;           // running phrase number over the whole song
  bool strong = false;      // on a half-bar or long: a main hit
  bool syncopated = false;  // starts off the beat and rings across the next one
  int run = -1;             // id of the fast run this note belongs to, -1 for none
};

struct SectionSpan {
  double startBeat = 0;
  double endBeat = 0;
  int energy = 1;
};

class TimeGrid {
 public:
  // `origin`: the seconds of beat 0 (a recording's first beat is wherever it falls).
  TimeGrid(double tempo, double swing, double origin = 0)
      : secondsPerBeat_(60.0 / tempo), swing_(swing), origin_(origin) {}
  // Off-beat eighths move later by up to a triplet's worth (2/3 of the beat) as swing goes to 1.
  double Seconds(double beat) const {
    double whole = static_cast<double>(static_cast<long long>(beat));
    double f = beat - whole;
    double split = 0.5 + swing_ * (2.0 / 3.0 - 0.5);
    double mapped = f < 0.5 ? f * (split / 0.5) : split + (f - 0.5) * ((1.0 - split) / 0.5);
    return origin_ + (whole + mapped) * secondsPerBeat_;
  }
  double SecondsPerBeat() const { return secondsPerBeat_; }

 private:
  double secondsPerBeat_;
  double swing_;
  double origin_;
};

struct ChartSong {
  TimeGrid grid{120.0, 0.0};
  std::vector<MelodyNote> melody;  // the lead line, in time order
  std::vector<SectionSpan> sections;
  double finalBeat = 0;  // the closing chord: the song's last tile
};

}  // namespace pawbeat::charts
