/*
 * Loads sounds into clips that are either decoded samples or MP3 bytes kept compressed and decoded
 * while playing. The loaders end in FromMp3Bytes or FromSamples, which fill in the format and mark
 * the clip usable, or in Failed, which logs and returns an unusable one. OpenReader then gives a
 * player its own reader over the clip's data. Clips loaded by resource path are shared through a
 * cache behind a mutex.
 */
#include "engine/audio/AudioClip.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

#include "engine/audio/WavDecoder.h"
#include "engine/base/Log.h"
#include "engine/base/Resources.h"

namespace engine {
namespace {

// Atomic, so clips made on different threads get different ids; counting from 1 leaves 0 free.
std::atomic<uint64_t> nextClipId{1};

std::mutex cacheMutex;
// The transparent comparison lets LoadResource look up a string_view without building a string.
// Hold cacheMutex while using the map.
std::map<std::string, AudioClipPtr, std::less<>>& ResourceCache() {
  static std::map<std::string, AudioClipPtr, std::less<>> cache;
  return cache;
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  out.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return !file.bad();
}

}  // namespace

AudioClip::AudioClip(std::string name, Kind kind) : name_(std::move(name)), kind_(kind), id_(nextClipId++) {}

// Returns a clip, not null, so callers must test whether it is usable. The name is logged before
// it is moved away.
AudioClipPtr AudioClip::Failed(std::string name, Kind kind, std::string_view why) {
  Log::Error("audio clip " + name + " failed to load: " + std::string(why));
  return AudioClipPtr(new AudioClip(std::move(name), kind));
}

AudioClipPtr AudioClip::LoadMp3File(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes)) return Failed(path, Kind::Streamed, "cannot read the file");
  return FromMp3Bytes(std::move(bytes), path);
}

AudioClipPtr AudioClip::FromMp3Bytes(std::vector<uint8_t> bytes, std::string name) {
  auto shared = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
  std::string error;
  // Opened to check the data and read its format, then dropped; each reader opens its own decoder
  // later.
  auto decoder = Mp3Decoder::Open(shared, error);
  if (!decoder) return Failed(std::move(name), Kind::Streamed, error);
  AudioClipPtr clip(new AudioClip(std::move(name), Kind::Streamed));
  clip->ok_ = true;
  clip->sampleRate_ = decoder->SampleRate();
  clip->channels_ = decoder->Channels();
  clip->frames_ = decoder->Frames();
  clip->mp3_ = std::move(shared);
  return clip;
}

AudioClipPtr AudioClip::LoadSamplesFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes)) return Failed(path, Kind::Samples, "cannot read the file");
  std::string error;
  // The content decides, not the file's extension; whatever is not WAV is tried as MP3.
  if (LooksLikeWav(bytes)) {
    WavData wav;
    if (!DecodeWav(bytes, wav, error)) return Failed(path, Kind::Samples, error);
    return FromSamples(std::move(wav.samples), wav.sampleRate, wav.channels, path);
  }
  auto decoder = Mp3Decoder::Open(std::make_shared<const std::vector<uint8_t>>(std::move(bytes)), error);
  if (!decoder) return Failed(path, Kind::Samples, error);
  const int rate = decoder->SampleRate();
  const int channels = decoder->Channels();
  // Decodes the whole file into memory: one second of 44100 Hz stereo takes 176400 bytes.
  return FromSamples(decoder->ReadAll(), rate, channels, path);
}

AudioClipPtr AudioClip::FromSamples(std::vector<int16_t> samples, int sampleRate, int channels, std::string name) {
  if (sampleRate <= 0 || channels < 1 || channels > 2) return Failed(std::move(name), Kind::Samples, "bad format");
  AudioClipPtr clip(new AudioClip(std::move(name), Kind::Samples));
  clip->ok_ = true;
  clip->sampleRate_ = sampleRate;
  clip->channels_ = channels;
  // A frame is one sample per channel: 88200 stereo samples are 44100 frames.
  clip->frames_ = static_cast<int64_t>(samples.size()) / channels;
  clip->samples_ = std::make_shared<const std::vector<int16_t>>(std::move(samples));
  return clip;
}

AudioClipPtr AudioClip::LoadResource(std::string_view path) {
  {
    // Held for the lookup only, so reading and decoding a file does not block other threads.
    std::lock_guard lock(cacheMutex);
    auto it = ResourceCache().find(path);
    if (it != ResourceCache().end()) return it->second;
  }
  const std::filesystem::path base = std::filesystem::path(Resources::Root()) / std::string(path);
  std::string file;
  for (const char* extension : {".mp3", ".wav"}) {
    // The extension is appended, not replaced, so a dot in the resource name survives. With both
    // files present the MP3 wins.
    if (std::filesystem::is_regular_file(base.string() + extension)) {
      file = base.string() + extension;
      break;
    }
  }
  // A missing file gives null and is not remembered, so a later call looks again. A file that
  // fails to decode gives an unusable clip, which is cached.
  if (file.empty()) return nullptr;
  AudioClipPtr clip = LoadSamplesFile(file);
  std::lock_guard lock(cacheMutex);
  ResourceCache().emplace(std::string(path), clip);
  return clip;
}

// Clips that callers still hold live on; the next LoadResource reads the file anew.
void AudioClip::ClearResourceCache() {
  std::lock_guard lock(cacheMutex);
  ResourceCache().clear();
}

// Name, format and length stay readable, but OpenReader returns null from now on. A cached clip
// stays in the cache in this state.
void AudioClip::Release() {
  ok_ = false;
  mp3_.reset();
  samples_.reset();
}

std::unique_ptr<PcmReader> AudioClip::OpenReader() const {
  if (!ok_) return nullptr;
  if (samples_) return std::make_unique<MemoryPcmReader>(samples_, sampleRate_, channels_);
  std::string error;
  auto decoder = Mp3Decoder::Open(mp3_, error);
  if (!decoder) Log::Error("audio clip " + name_ + " cannot be decoded: " + error);
  // Null when the decoder could not be opened, so callers must check the result even for a usable
  // clip.
  return decoder;
}

}  // namespace engine
