/*
 * Serves PCM frames by copying them out of a shared sample vector. Reads and seeks move one frame
 * position, kept between 0 and the clip's length.
 */
#include "engine/audio/PcmReader.h"

#include <algorithm>
#include <cstring>

namespace engine {

MemoryPcmReader::MemoryPcmReader(std::shared_ptr<const std::vector<int16_t>> samples, int sampleRate, int channels)
    : samples_(std::move(samples)), sampleRate_(sampleRate), channels_(std::max(1, channels)) {}

int64_t MemoryPcmReader::Frames() const { return samples_ ? static_cast<int64_t>(samples_->size()) / channels_ : 0; }

int64_t MemoryPcmReader::Read(int16_t* out, int64_t frames) {
  // With 100 frames left and 4096 asked for, 100 are copied; at the end, or for a negative
  // request, `out` stays untouched.
  const int64_t count = std::clamp<int64_t>(Frames() - position_, 0, std::max<int64_t>(frames, 0));
  if (count > 0) {
    std::memcpy(out, samples_->data() + position_ * channels_,
                static_cast<size_t>(count * channels_) * sizeof(int16_t));
    position_ += count;
  }
  return count;
}

bool MemoryPcmReader::Seek(int64_t frame) {
  position_ = std::clamp<int64_t>(frame, 0, Frames());
  return true;
}

}  // namespace engine
