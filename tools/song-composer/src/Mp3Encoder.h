#pragma once
// MP3 with LAME: 44.1 kHz joint stereo, constant 160 kbit/s, and the LAME/Info tag in the first frame, which
// tells decoders the encoder delay and padding so they can return exactly the samples that went in.

#include <cstdint>
#include <string>
#include <vector>

namespace songcomposer {

struct Mp3Result {
  bool ok = false;
  std::string error;
  std::vector<unsigned char> bytes;
};

Mp3Result EncodeMp3(const std::vector<int16_t>& interleavedStereo, int sampleRate);

}  // namespace songcomposer
