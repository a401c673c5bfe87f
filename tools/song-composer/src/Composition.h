#pragma once
// What the composer produces: MIDI-like note events on a beat grid, plus the lead melody annotated with what the
// beat map needs to know about each note (charts/ChartNotes.h). Times are in beats.

#include <vector>

#include "SongScore.h"
#include "charts/ChartNotes.h"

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

using pawbeat::charts::MelodyNote;
using pawbeat::charts::SectionSpan;
using pawbeat::charts::TimeGrid;

// The chart's part (grid, melody, sections, closing beat) is what the beat map is written from.
struct Composition : pawbeat::charts::ChartSong {
  std::vector<ChannelSetup> channels;
  std::vector<NoteEvent> notes;  // every channel, not sorted
  double tailSeconds = 1.5;      // ring-out after the closing chord
  bool shortSound = false;       // a sound effect: levelled by its loudest moment, played without chorus
  double LengthSeconds() const { return grid.Seconds(finalBeat) + tailSeconds; }
};

}  // namespace songcomposer
