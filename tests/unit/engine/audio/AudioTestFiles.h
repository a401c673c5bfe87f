#pragma once
// Test audio made at test time: synthesized PCM, WAV files, and MP3s encoded by the `lame` command-line tool
// (the encoder the content pipeline uses), in a temporary folder per test process.

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/TestTempFolder.h"

namespace audiotest {

// Removed when the test program exits.
inline std::filesystem::path TempFolder() {
  struct Folder {
    std::filesystem::path path;
    Folder() : path(pawbeat::testsupport::TestTempPath("audio")) { std::filesystem::create_directories(path); }
    ~Folder() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  };
  static const Folder folder;
  return folder.path;
}

// Stereo 16-bit: a quiet 440 Hz tone with one full-scale click at `clickFrame` (negative: none).
inline std::vector<int16_t> ToneWithClick(int sampleRate, double seconds, int64_t clickFrame) {
  const auto frames = static_cast<int64_t>(std::llround(seconds * sampleRate));
  std::vector<int16_t> samples(static_cast<size_t>(frames * 2));
  for (int64_t i = 0; i < frames; ++i) {
    auto v = static_cast<int16_t>(2000.0 * std::sin(2.0 * M_PI * 440.0 * static_cast<double>(i) / sampleRate));
    if (i == clickFrame) v = 30000;
    samples[static_cast<size_t>(i * 2)] = v;
    samples[static_cast<size_t>(i * 2 + 1)] = v;
  }
  return samples;
}

inline void WriteWav(const std::filesystem::path& path, const std::vector<int16_t>& samples, int sampleRate,
                     int channels) {
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  u32(36 + dataBytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(static_cast<uint16_t>(channels));
  u32(static_cast<uint32_t>(sampleRate));
  u32(static_cast<uint32_t>(sampleRate * channels * 2));
  u16(static_cast<uint16_t>(channels * 2));
  u16(16);
  out.write("data", 4);
  u32(dataBytes);
  out.write(reinterpret_cast<const char*>(samples.data()), dataBytes);
}

// Encodes a WAV with lame; `options` e.g. "-b 192" or "-V 2". Returns the MP3 path, empty when lame failed.
inline std::string EncodeMp3(const std::string& name, const std::vector<int16_t>& samples, int sampleRate,
                             const std::string& options) {
  const auto wav = TempFolder() / (name + ".wav");
  const auto mp3 = TempFolder() / (name + ".mp3");
  WriteWav(wav, samples, sampleRate, 2);
  const std::string command = "lame --quiet " + options + " '" + wav.string() + "' '" + mp3.string() + "'";
  if (std::system(command.c_str()) != 0 || !std::filesystem::exists(mp3)) return {};
  std::filesystem::remove(wav);
  return mp3.string();
}

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace audiotest
