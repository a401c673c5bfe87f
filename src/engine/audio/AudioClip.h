#pragma once
// A piece of audio a source can play. Two kinds:
// - streamed: the MP3 bytes stay in memory and each playing voice decodes them as it goes (songs);
// - samples: decoded once into 16-bit PCM (sound effects, and anything made in code).
// A clip is shared (std::shared_ptr) between the loader, the game and the sources that play it. Loading never
// throws: a clip that failed reports !Ok(), a zero length, and was logged once when it was made.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/Mp3Decoder.h"
#include "engine/audio/PcmReader.h"

namespace engine {

class AudioClip;
using AudioClipPtr = std::shared_ptr<AudioClip>;

class AudioClip {
 public:
  enum class Kind { Streamed, Samples };

  // A streamed clip from an MP3 file (read into memory at once; decoding happens while it plays).
  static AudioClipPtr LoadMp3File(const std::string& path);
  // A streamed clip from MP3 bytes (a downloaded song). `name` is used in log lines.
  static AudioClipPtr FromMp3Bytes(std::vector<uint8_t> bytes, std::string name);
  // A fully decoded clip from an MP3 or a 16-bit PCM WAV file (sound effects).
  static AudioClipPtr LoadSamplesFile(const std::string& path);
  // A clip of interleaved 16-bit samples made in code.
  static AudioClipPtr FromSamples(std::vector<int16_t> samples, int sampleRate, int channels, std::string name);
  // A sound-effect clip from the packaged resources ("Audio/btn" finds Audio/btn.mp3 or .wav), cached by path;
  // nullptr (no log line: the caller reports what it was looking for) when no such resource exists.
  static AudioClipPtr LoadResource(std::string_view path);
  // Forgets the cached resource clips (tests, and the game-wide reset).
  static void ClearResourceCache();

  const std::string& Name() const { return name_; }
  Kind GetKind() const { return kind_; }
  // False when loading failed or the clip was released.
  bool Ok() const { return ok_; }
  // Exact length in seconds (frames / rate, gapless); 0 for a failed clip.
  double Length() const { return sampleRate_ > 0 ? static_cast<double>(frames_) / sampleRate_ : 0.0; }
  int64_t Frames() const { return frames_; }
  int SampleRate() const { return sampleRate_; }
  int Channels() const { return channels_; }

  // Frees the clip's data. Voices already playing it keep their own reference to the data and finish normally;
  // sources refuse it from now on.
  void Release();

  // A new reader at frame 0 for a voice, or nullptr for a failed or released clip.
  std::unique_ptr<PcmReader> OpenReader() const;
  // The decoded samples of a Samples clip (nullptr otherwise).
  std::shared_ptr<const std::vector<int16_t>> Samples() const { return samples_; }
  // A number unique to this clip for the whole run (voices cache device buffers under it).
  uint64_t Id() const { return id_; }

 private:
  AudioClip(std::string name, Kind kind);
  static AudioClipPtr Failed(std::string name, Kind kind, std::string_view why);

  std::string name_;
  Kind kind_;
  bool ok_ = false;
  int sampleRate_ = 0;
  int channels_ = 0;
  int64_t frames_ = 0;
  uint64_t id_;
  Mp3Bytes mp3_;
  std::shared_ptr<const std::vector<int16_t>> samples_;
};

}  // namespace engine
