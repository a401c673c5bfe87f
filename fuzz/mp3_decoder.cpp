// Any bytes as an MP3 (a damaged cache file, a song pack's download): refused with a reason, or decoded to the
// length it announced, and seekable; never a crash.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/audio/Mp3Decoder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto bytes = std::make_shared<const std::vector<uint8_t>>(data, data + size);
  std::string error;
  auto decoder = engine::Mp3Decoder::Open(bytes, error);
  if (!decoder) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  FUZZ_CHECK(decoder->Channels() >= 1 && decoder->Channels() <= 2 && decoder->SampleRate() > 0);
  FUZZ_CHECK(decoder->Frames() >= 0);
  // Bounded: a tiny input may announce minutes of audio.
  std::vector<int16_t> buffer(4096 * static_cast<size_t>(decoder->Channels()));
  int64_t decoded = 0;
  for (int reads = 0; reads < 64; ++reads) {
    const int64_t got = decoder->Read(buffer.data(), 4096);
    FUZZ_CHECK(got >= 0 && got <= 4096);
    if (got == 0) break;
    decoded += got;
  }
  FUZZ_CHECK(decoded <= decoder->Frames());
  decoder->Seek(decoder->Frames() / 2);
  decoder->Read(buffer.data(), 4096);
  return 0;
}
