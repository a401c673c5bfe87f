#pragma once
// Renders a composition to 44.1 kHz stereo PCM with FluidSynth and a General MIDI sound font, offline: no audio
// driver, one thread, events applied on FluidSynth's 64-frame block boundaries, so the same composition gives the
// same samples. The mix is normalised to a fixed peak and faded out over its last moments.

#include <cstdint>
#include <string>
#include <vector>

#include "Composition.h"

namespace songcomposer {

constexpr int kSampleRate = 44100;

struct RenderResult {
  bool ok = false;
  std::string error;
  std::vector<int16_t> pcm;  // interleaved left/right
};

RenderResult RenderComposition(const Composition& composition, const std::string& soundFontPath);

}  // namespace songcomposer
