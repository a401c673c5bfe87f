#pragma once
// Mastering: bring a mix to a loudness target and keep its true peak under a ceiling. Songs are measured by their
// integrated loudness, short sound effects by their loudest momentary window (a 0.2 s blip has no integrated
// loudness worth the name); both end up equally loud next to each other in the game.

#include "Limiter.h"
#include "Loudness.h"

namespace songcomposer {

constexpr double kTargetLoudness = -15.0;  // LUFS
constexpr double kPeakCeiling = -2.0;      // dBTP before MP3 encoding, which adds up to a few tenths

struct MasteringReport {
  double gainDb = 0;
  LoudnessFigures before, after;
};

// `shortSound`: level by the loudest momentary window instead of the integrated loudness.
MasteringReport Master(StereoBuffer& audio, int sampleRate, bool shortSound);

}  // namespace songcomposer
