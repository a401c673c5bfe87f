/*
 * Turns the bytes of a RIFF/WAVE file into interleaved 16-bit samples. After the signature check,
 * DecodeWav walks the chunks from byte 12, takes the format on the way and returns at the first
 * data chunk that follows it. A failure can leave `out` partly filled, so its contents count only
 * on success.
 */
#include "engine/audio/WavDecoder.h"

#include <cstring>

namespace engine {
namespace {

// The top byte is made unsigned before the shift, since 0x80 << 24 does not fit an int.
uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

}  // namespace

bool LooksLikeWav(const std::vector<uint8_t>& bytes) {
  return bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
         std::memcmp(bytes.data() + 8, "WAVE", 4) == 0;
}

bool DecodeWav(const std::vector<uint8_t>& bytes, WavData& out, std::string& error) {
  if (!LooksLikeWav(bytes)) {
    error = "not a WAVE file";
    return false;
  }
  bool haveFormat = false;
  size_t at = 12;
  // Walk the chunks: "fmt " must come before "data"; others are skipped (chunks are padded to even sizes).
  while (at + 8 <= bytes.size()) {
    const uint8_t* chunk = bytes.data() + at;
    // Held in 64 bits so that the bounds check below cannot wrap, even where size_t has 32.
    const uint64_t size = U32(chunk + 4);
    const size_t body = at + 8;
    if (body + size > bytes.size()) {
      error = "damaged WAVE chunk";
      return false;
    }
    // A format chunk shorter than 16 bytes is skipped like an unknown one, so the data after it is
    // refused.
    if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
      const uint16_t format = U16(chunk + 8);
      out.channels = U16(chunk + 10);
      out.sampleRate = static_cast<int>(U32(chunk + 12));
      const uint16_t bits = U16(chunk + 22);
      if ((format != kFormatPcm && format != kFormatExtensible) || bits != 16 || out.channels < 1 || out.channels > 2 ||
          out.sampleRate <= 0) {
        error = "only 16-bit PCM WAVE with one or two channels is supported";
        return false;
      }
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) {
        error = "WAVE data before its format";
        return false;
      }
      out.samples.resize(static_cast<size_t>(size / 2));
      std::memcpy(out.samples.data(), bytes.data() + body, out.samples.size() * 2);
      // Drops an incomplete last frame: 7 stereo samples become 6.
      out.samples.resize(out.samples.size() - out.samples.size() % static_cast<size_t>(out.channels));
      return true;
    }
    at = body + static_cast<size_t>(size) + (size & 1);
  }
  error = "WAVE file without data";
  return false;
}

}  // namespace engine
