#pragma once
// MP3 decoding on libmpg123 from bytes in memory. Gapless: the encoder's delay and padding (LAME's info tag) are
// cut, so frame 0 of the output is frame 0 of what was encoded. The whole stream is scanned on open, which makes
// the length exact even for untagged VBR files, and seeking sample-exact. One decoder per thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/PcmReader.h"

namespace engine {

using Mp3Bytes = std::shared_ptr<const std::vector<uint8_t>>;

class Mp3Decoder final : public PcmReader {
 public:
  ~Mp3Decoder() override;
  Mp3Decoder(const Mp3Decoder&) = delete;
  Mp3Decoder& operator=(const Mp3Decoder&) = delete;

  // A decoder positioned at frame 0, or nullptr with `error` set (not an MP3, truncated, unsupported format).
  static std::unique_ptr<Mp3Decoder> Open(Mp3Bytes bytes, std::string& error);

  int SampleRate() const override { return sampleRate_; }
  int Channels() const override { return channels_; }
  int64_t Frames() const override { return frames_; }
  int64_t Read(int16_t* out, int64_t frames) override;
  bool Seek(int64_t frame) override;

  // Decodes everything from the current position to the end.
  std::vector<int16_t> ReadAll();

 private:
  Mp3Decoder() = default;

  struct Handle;
  std::unique_ptr<Handle> handle_;
  int sampleRate_ = 0;
  int channels_ = 0;
  int64_t frames_ = 0;
  int64_t position_ = 0;
};

}  // namespace engine
