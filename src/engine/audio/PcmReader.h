#pragma once
// A forward reader of interleaved 16-bit PCM frames with seeking: what a streamed voice pulls its audio from.
// Implemented by the MP3 decoder (decoding as it goes) and by a view of already decoded samples. One reader is
// used by one thread at a time.

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class PcmReader {
 public:
  virtual ~PcmReader() = default;
  virtual int SampleRate() const = 0;
  virtual int Channels() const = 0;
  // Total frames of the clip.
  virtual int64_t Frames() const = 0;
  // Decodes up to `frames` frames into `out` (frames × channels samples); returns the frames written, 0 at the end.
  virtual int64_t Read(int16_t* out, int64_t frames) = 0;
  // Moves the read position to a frame (clamped to the clip); false when the reader cannot seek there.
  virtual bool Seek(int64_t frame) = 0;
};

// Reads from samples held in memory (shared, so a released clip does not pull them from under a playing voice).
class MemoryPcmReader final : public PcmReader {
 public:
  MemoryPcmReader(std::shared_ptr<const std::vector<int16_t>> samples, int sampleRate, int channels);
  int SampleRate() const override { return sampleRate_; }
  int Channels() const override { return channels_; }
  int64_t Frames() const override;
  int64_t Read(int16_t* out, int64_t frames) override;
  bool Seek(int64_t frame) override;

 private:
  std::shared_ptr<const std::vector<int16_t>> samples_;
  int sampleRate_;
  int channels_;
  int64_t position_ = 0;
};

}  // namespace engine
