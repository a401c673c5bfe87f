#pragma once
// A song's own rhythm vocabulary. Each song draws a handful of one-beat cells (which sixteenths of the beat
// start a note) from its seed, or takes them from its score, and builds every melody bar from them: bars of
// the same song sound related, bars of different songs rarely coincide. Its cadences (a cell or two, then a
// held note) and its runs (a run of sixteenths from a cell's start) come from the same cells. The hook is one
// bar of the song's busiest density, sung at the start of the phrases of its hook sections.

#include <map>
#include <string>
#include <vector>

#include "Rng.h"
#include "SongScore.h"

namespace songcomposer {

struct Step {
  int start;   // sixteenth within the bar
  int length;  // sixteenths
};
using Pattern = std::vector<Step>;

struct RhythmPalette {
  std::map<std::string, std::vector<Pattern>> bars;  // "sparse", "normal", "busy"
  std::vector<Pattern> cadences;
  std::vector<Pattern> runs;
  Pattern hook;
};

// `cells`: the score's own cells as texts of one beat each ("x-x-", "x--x-x" in 6/8); empty: drawn from `rng`,
// on the eighth-note grid when the song is `fast` (sixteenths shorter than 125 ms).
RhythmPalette MakeRhythmPalette(const Meter& meter, const std::vector<std::string>& cells, bool fast, Rng& rng);

// Whether a cell text is one beat of the meter: 'x' a note starts, '-' it holds, the first step an 'x' or '-'.
bool IsCellText(const std::string& cell, const Meter& meter);

}  // namespace songcomposer
