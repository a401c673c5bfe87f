#pragma once
// Renders a composition to 44.1 kHz stereo PCM with FluidSynth and a General MIDI sound font, offline: no audio
// driver, one thread, events applied on FluidSynth's 64-frame block boundaries, so the same composition gives the
// same samples. The channels are rendered as stems, mixed for the chart (ChartMix.h), mastered (Mastering.h) and faded
// out over its last moments.

#include <cstdint>
#include <string>
#include <vector>

#include "ChartMix.h"
#include "Composition.h"
#include "Mastering.h"

namespace songcomposer {

constexpr int kSampleRate = 44100;

struct RenderResult {
  bool ok = false;
  std::string error;
  std::vector<int16_t> pcm;  // interleaved left/right
  MixReport mix;
  MasteringReport mastering;
};

// `chartedTimes`: heard times of the tiles and slide points, where the lead must be on top; `runs`: the slide
// tiles' spans (ChartMix.h).
RenderResult RenderComposition(const Composition& composition, const std::string& soundFontPath,
                               const std::vector<double>& chartedTimes = {}, const std::vector<Span>& runs = {});

}  // namespace songcomposer
