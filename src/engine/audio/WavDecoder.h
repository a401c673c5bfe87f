#pragma once
// Reads a RIFF/WAVE file of 16-bit PCM (mono or stereo), the other form a sound effect may come in.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct WavData {
  std::vector<int16_t> samples;  // interleaved
  int sampleRate = 0;
  int channels = 0;
};

// True when `bytes` start like a RIFF/WAVE file.
bool LooksLikeWav(const std::vector<uint8_t>& bytes);
// Decodes the file; false with `error` set when it is not 16-bit PCM WAVE or is damaged.
bool DecodeWav(const std::vector<uint8_t>& bytes, WavData& out, std::string& error);

}  // namespace engine
