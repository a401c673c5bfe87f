#pragma once
// What the composer produces: MIDI-like note events on a beat grid, plus the lead melody annotated with what the
// beat map needs to know about each note (section, phrase, syncopation, fast runs). Times are in beats; TimeGrid
// turns them into seconds, with swing applied.

#include <vector>

#include "SongScore.h"

namespace songcomposer {

constexpr int kDrumChannel = 9;
constexpr int kLeadChannel = 0;  // the part the tiles follow

struct NoteEvent {
  double beat = 0;
  double length = 0;  // beats
  int channel = 0;
  int key = 60;
  int velocity = 100;
};

struct ChannelSetup {
  int channel = 0;
  int bank = 0;
  int program = 0;
  int volume = 100;
  int pan = 64;
  int reverb = 40;
  int chorus = 0;
};

struct MelodyNote {
  double beat = 0;
  double length = 0;
  int key = 72;
  int section = 0;        // index into Composition::sections
  int phrase = 0;         // running phrase number over the whole song
  bool strong = false;    // on a half-bar or long: a main hit
  bool syncopated = false;  // starts off the beat and rings across the next one
  int run = -1;           // id of the fast run this note belongs to, -1 for none
};

struct SectionSpan {
  double startBeat = 0;
  double endBeat = 0;
  int energy = 1;
};

class TimeGrid {
 public:
  TimeGrid(double tempo, double swing) : secondsPerBeat_(60.0 / tempo), swing_(swing) {}
  // Off-beat eighths move later by up to a triplet's worth (2/3 of the beat) as swing goes to 1.
  double Seconds(double beat) const {
    double whole = static_cast<double>(static_cast<long long>(beat));
    double f = beat - whole;
    double split = 0.5 + swing_ * (2.0 / 3.0 - 0.5);
    double mapped = f < 0.5 ? f * (split / 0.5) : split + (f - 0.5) * ((1.0 - split) / 0.5);
    return (whole + mapped) * secondsPerBeat_;
  }
  double SecondsPerBeat() const { return secondsPerBeat_; }

 private:
  double secondsPerBeat_;
  double swing_;
};

struct Composition {
  TimeGrid grid{120.0, 0.0};
  std::vector<ChannelSetup> channels;
  std::vector<NoteEvent> notes;      // every channel, not sorted
  std::vector<MelodyNote> melody;    // the lead line, in time order
  std::vector<SectionSpan> sections;
  double finalBeat = 0;              // the closing chord: the song's last tile
  double tailSeconds = 1.5;          // ring-out after the closing chord
  bool shortSound = false;           // a sound effect: levelled by its loudest moment, played without chorus
  double LengthSeconds() const { return grid.Seconds(finalBeat) + tailSeconds; }
};

}  // namespace songcomposer
