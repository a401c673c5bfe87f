#pragma once
// Mixing for the chart: the lead the tiles follow must be the clearest voice wherever a tile or slide point lands.
// Measured on the stems (K-weighted, in the 130 ms after each charted moment): the lead is raised as a whole
// until its typical margin over the loudest other stem is comfortable, and at the moments where it still is not
// on top, the band is ducked briefly (at most 8 dB) underneath it. Under a slide tile's run the band steps back
// further (10 dB) for the length of the run, like a stop-time break, so every note of the run is its own attack.

#include <vector>

#include "Composition.h"
#include "Loudness.h"
#include "StemMeter.h"

namespace songcomposer {

struct Stems {
  StereoBuffer lead;  // the lead, dry
  StereoBuffer band;  // every other channel plus all reverb and chorus
  StemMeter leadMeter{44100};
  std::vector<StemMeter> others;  // one per other channel
};

struct MixReport {
  int moments = 0;
  double leadGainDb = 0;
  double maxDuckDb = 0;
  double medianMarginDb = 0;  // lead minus the loudest other stem, after mixing
  double minMarginDb = 0;
  double shareOnTop = 0;  // of the moments where the margin is at least 0 dB
};

struct Span {
  double from = 0, to = 0;  // seconds
};

// Every lead note that carries a tile or a slide point gets a clean attack: at least velocity 116, and the lead
// note before it lets go 40 ms earlier, so the new note does not grow out of the old one's sustain.
void ArticulateChartedNotes(Composition& composition, const std::vector<double>& charted);

// Rides the faders with the sections: a quiet section (energy 0) sits 5 dB under a full one, 1 and 2 in between,
// crossfaded over 0.3 s, so the song breathes after the ducking under the lead has evened it out.
void RideSections(const Composition& composition, int sampleRate, StereoBuffer& mix);

// `charted`: heard times (seconds) of every tile and slide point; `runs`: the heard spans of the slide tiles.
// Writes the mix into `out`.
MixReport MixForChart(const Stems& stems, const std::vector<double>& charted, const std::vector<Span>& runs,
                      int sampleRate, StereoBuffer& out);

}  // namespace songcomposer
