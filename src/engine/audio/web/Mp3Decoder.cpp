// The page has no libmpg123: the browser decodes songs itself (Web Audio's decodeAudioData). What the engine
// still needs from an MP3 here is its format and exact length, read from the frame headers and LAME's info tag
// (encoder delay and padding, cut as the desktop decoder cuts them). Read() gives silence for that length, which
// is what the virtual clock plays; the Web Audio backend takes the bytes themselves (LastOpenedMp3Bytes).

#include "engine/audio/Mp3Decoder.h"

#include <algorithm>
#include <cstring>

#include "engine/audio/web/Mp3Bytes.h"

namespace engine {

struct Mp3Decoder::Handle {
  Mp3Bytes bytes;
};

namespace {

Mp3Bytes& LastOpened() {
  static Mp3Bytes last;
  return last;
}

struct FrameHeader {
  int version = 0;  // 1: MPEG-1, 2: MPEG-2, 3: MPEG-2.5
  int sampleRate = 0;
  int channels = 0;
  int bytes = 0;
  int samples = 0;
};

bool ParseHeader(const uint8_t* p, FrameHeader& header) {
  if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return false;
  const int versionBits = (p[1] >> 3) & 3;
  const int layerBits = (p[1] >> 1) & 3;
  if (versionBits == 1 || layerBits != 1) return false;  // reserved version, or not layer III
  const int bitrateIndex = p[2] >> 4, rateIndex = (p[2] >> 2) & 3;
  if (bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) return false;
  static const int kBitrates[2][15] = {{0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
                                       {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}};
  static const int kRates[3] = {44100, 48000, 32000};
  header.version = versionBits == 3 ? 1 : versionBits == 2 ? 2 : 3;
  header.sampleRate = kRates[rateIndex] / (header.version == 1 ? 1 : header.version == 2 ? 2 : 4);
  header.channels = (p[3] >> 6) == 3 ? 1 : 2;
  const int bitrate = kBitrates[header.version == 1 ? 0 : 1][bitrateIndex] * 1000;
  const int padding = (p[2] >> 1) & 1;
  header.samples = header.version == 1 ? 1152 : 576;
  header.bytes = (header.version == 1 ? 144 : 72) * bitrate / header.sampleRate + padding;
  return header.bytes > 4;
}

// Size of an ID3v2 tag at the start (syncsafe length), 0 when there is none.
size_t Id3Size(const std::vector<uint8_t>& data) {
  if (data.size() < 10 || std::memcmp(data.data(), "ID3", 3) != 0) return 0;
  const size_t size = (data[6] & 0x7F) << 21 | (data[7] & 0x7F) << 14 | (data[8] & 0x7F) << 7 | (data[9] & 0x7F);
  return 10 + size + ((data[5] & 0x10) ? 10 : 0);
}

}  // namespace

Mp3Decoder::~Mp3Decoder() = default;

std::unique_ptr<Mp3Decoder> Mp3Decoder::Open(Mp3Bytes bytes, std::string& error) {
  if (!bytes || bytes->empty()) {
    error = "empty data";
    return nullptr;
  }
  const std::vector<uint8_t>& data = *bytes;
  size_t offset = Id3Size(data);
  FrameHeader first{};
  int64_t frames = 0;
  int64_t audioFrames = 0;
  int delay = 0, padding = 0;
  bool infoFrame = false;
  // Find the first frame: two consecutive valid headers, so stray bytes that look like a sync are not taken.
  while (offset + 4 <= data.size()) {
    FrameHeader header{};
    if (ParseHeader(&data[offset], header)) {
      const size_t next = offset + header.bytes;
      FrameHeader following{};
      if (next + 4 > data.size() || ParseHeader(&data[next], following)) {
        first = header;
        break;
      }
    }
    ++offset;
  }
  if (first.sampleRate == 0) {
    error = "not an MP3 (no frame found)";
    return nullptr;
  }
  // The first frame may be the encoder's info frame ("Xing"/"Info"), which is silence that decoders skip.
  const size_t side = first.version == 1 ? (first.channels == 1 ? 17 : 32) : (first.channels == 1 ? 9 : 17);
  const size_t tag = offset + 4 + side;
  if (tag + 144 <= data.size() &&
      (std::memcmp(&data[tag], "Xing", 4) == 0 || std::memcmp(&data[tag], "Info", 4) == 0)) {
    infoFrame = true;
    if (std::memcmp(&data[tag + 120], "LAME", 4) == 0 || std::memcmp(&data[tag + 120], "Lavc", 4) == 0) {
      const uint8_t* p = &data[tag + 141];
      delay = (p[0] << 4) | (p[1] >> 4);
      padding = ((p[1] & 0x0F) << 8) | p[2];
    }
  }
  while (offset + 4 <= data.size()) {
    FrameHeader header{};
    if (!ParseHeader(&data[offset], header) || header.sampleRate != first.sampleRate) break;
    if (frames > 0 || !infoFrame) audioFrames += header.samples;
    ++frames;
    offset += header.bytes;
  }
  std::unique_ptr<Mp3Decoder> decoder(new Mp3Decoder());
  decoder->handle_ = std::make_unique<Handle>(Handle{bytes});
  decoder->sampleRate_ = first.sampleRate;
  decoder->channels_ = first.channels;
  decoder->frames_ = std::max<int64_t>(0, audioFrames - delay - padding);
  LastOpened() = std::move(bytes);
  return decoder;
}

int64_t Mp3Decoder::Read(int16_t* out, int64_t frames) {
  const int64_t count = std::clamp<int64_t>(frames_ - position_, 0, frames);
  std::fill_n(out, count * channels_, int16_t{0});
  position_ += count;
  return count;
}

bool Mp3Decoder::Seek(int64_t frame) {
  position_ = std::clamp<int64_t>(frame, 0, frames_);
  return true;
}

std::vector<int16_t> Mp3Decoder::ReadAll() {
  std::vector<int16_t> samples(static_cast<size_t>(std::max<int64_t>(0, frames_ - position_) * channels_));
  position_ = frames_;
  return samples;
}

Mp3Bytes LastOpenedMp3Bytes() { return LastOpened(); }

}  // namespace engine
