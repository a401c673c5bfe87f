// Audio figures: the song clock on the real device path (silent output on a machine without a sound card),
// MP3 decode cost, and how long a song takes from bytes to playing.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/Mp3Decoder.h"
#include "engine/audio/OpenAlBackend.h"
#include "engine/base/Log.h"

namespace {

constexpr int kRate = 44100;

// A 90 s stereo song-like MP3 (chords over noise, 192 kbps), encoded once by lame.
const std::string& SongMp3() {
  // Removed when the benchmark program exits.
  struct Folder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("pawbeat-audiobench-" + std::to_string(::getpid()));
    ~Folder() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  };
  static const Folder scratch;
  static const std::string path = [] {
    const auto& folder = scratch.path;
    std::filesystem::create_directories(folder);
    const auto wav = folder / "song.wav";
    const auto mp3 = folder / "song.mp3";
    const int frames = 90 * kRate;
    std::vector<int16_t> pcm(static_cast<size_t>(frames) * 2);
    std::mt19937 noise(7);
    std::uniform_real_distribution<double> hiss(-300.0, 300.0);
    for (int i = 0; i < frames; ++i) {
      const double t = static_cast<double>(i) / kRate;
      const double v =
          3000.0 * (std::sin(2 * M_PI * 220 * t) + std::sin(2 * M_PI * 277.2 * t) + std::sin(2 * M_PI * 329.6 * t)) +
          hiss(noise);
      pcm[static_cast<size_t>(i) * 2] = static_cast<int16_t>(v);
      pcm[static_cast<size_t>(i) * 2 + 1] = static_cast<int16_t>(v * 0.8);
    }
    std::ofstream out(wav, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + static_cast<uint32_t>(pcm.size() * 2));
    out.write("WAVEfmt ", 8);
    u32(16), u16(1), u16(2), u32(kRate), u32(kRate * 4), u16(4), u16(16);
    out.write("data", 4);
    u32(static_cast<uint32_t>(pcm.size() * 2));
    out.write(reinterpret_cast<const char*>(pcm.data()), static_cast<std::streamsize>(pcm.size() * 2));
    out.close();
    const std::string command = "lame --quiet -b 192 '" + wav.string() + "' '" + mp3.string() + "'";
    if (std::system(command.c_str()) != 0) return std::string();
    return mp3.string();
  }();
  return path;
}

double CpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Decodes the whole 90 s song; reports CPU milliseconds per second of audio.
void BM_DecodeSong(benchmark::State& state) {
  engine::Log::SetEcho(false);
  std::ifstream in(SongMp3(), std::ios::binary);
  auto bytes = std::make_shared<const std::vector<uint8_t>>(std::istreambuf_iterator<char>(in),
                                                            std::istreambuf_iterator<char>());
  double cpu = 0.0;
  double audio = 0.0;
  for (auto _ : state) {
    const double start = CpuSeconds();
    std::string error;
    auto decoder = engine::Mp3Decoder::Open(bytes, error);
    if (!decoder) {
      state.SkipWithError("decode failed");
      return;
    }
    auto samples = decoder->ReadAll();
    benchmark::DoNotOptimize(samples.data());
    cpu += CpuSeconds() - start;
    audio += static_cast<double>(decoder->Frames()) / decoder->SampleRate();
  }
  state.counters["cpu_ms_per_audio_s"] = cpu * 1000.0 / audio;
  state.counters["song_s"] = audio / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DecodeSong)->Unit(benchmark::kMillisecond);

// Loading a song clip and starting it on the device: the stall the main thread sees when a run begins.
void BM_SongStart(benchmark::State& state) {
  engine::Log::SetEcho(false);
  engine::AudioBackend& backend = engine::AudioSystem::IsOpen() && engine::AudioSystem::Backend().IsDevice()
                                      ? engine::AudioSystem::Backend()
                                      : engine::AudioSystem::Open(engine::AudioOutput::Device);
  auto source = backend.CreateSource();
  std::ifstream in(SongMp3(), std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  double loadMs = 0.0;
  double startMs = 0.0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    auto clip = engine::AudioClip::FromMp3Bytes(bytes, "song");
    const auto t1 = std::chrono::steady_clock::now();
    source->SetClip(clip);
    source->Play();
    const auto t2 = std::chrono::steady_clock::now();
    loadMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
    startMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
    source->Stop();
  }
  state.counters["clip_load_ms"] = loadMs / static_cast<double>(state.iterations());
  state.counters["set_clip_and_play_ms"] = startMs / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SongStart)->Unit(benchmark::kMillisecond);

// The song clock: the position sampled every 16 ms for 10 s at pitch 1.07 on the device. Reports the largest
// deviation of a frame's step from its real time × pitch (over all 10 s, and once the first second has passed),
// the rms and max distance from real time × pitch (after taking out the constant start-up offset: output latency),
// and whether it ever went backwards. Steps are measured from the first one after the sound became audible.
void BM_SongClock(benchmark::State& state) {
  engine::Log::SetEcho(false);
  engine::AudioBackend& backend = engine::AudioSystem::IsOpen() && engine::AudioSystem::Backend().IsDevice()
                                      ? engine::AudioSystem::Backend()
                                      : engine::AudioSystem::Open(engine::AudioOutput::Device);
  auto source = backend.CreateSource();
  auto clip = engine::AudioClip::LoadMp3File(SongMp3());
  const double pitch = 1.07;
  for (auto _ : state) {
    source->SetClip(clip);
    source->SetPitch(static_cast<float>(pitch));
    source->Play();
    std::vector<std::pair<double, double>> samples;  // (real seconds, position)
    const auto start = std::chrono::steady_clock::now();
    auto next = start;
    for (int i = 0; i < 625; ++i) {
      next += std::chrono::milliseconds(16);
      std::this_thread::sleep_until(next);
      backend.Update(0.016);
      samples.emplace_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                           source->Time());
    }
    double maxStep = 0.0;
    double maxSettledStep = 0.0;  // after the first second: the start-up pull onto the first reports left out
    bool backwards = false;
    double offset = 0.0;
    int settled = 0;
    for (size_t i = 1; i < samples.size(); ++i) {
      const double step = samples[i].second - samples[i - 1].second;
      if (step < 0.0) backwards = true;
      // The clock holds at the start until the first frame is heard; steps count from there.
      if (samples[i - 1].second <= samples.front().second) continue;
      const double deviation = std::abs(step - (samples[i].first - samples[i - 1].first) * pitch);
      maxStep = std::max(maxStep, deviation);
      if (samples[i].first > 1.0) {
        maxSettledStep = std::max(maxSettledStep, deviation);
        offset += samples[i].second - samples[i].first * pitch;
        ++settled;
      }
    }
    offset /= settled;
    double sum = 0.0;
    double maxError = 0.0;
    for (const auto& [t, position] : samples) {
      if (t <= 1.0) continue;
      const double error = position - t * pitch - offset;
      sum += error * error;
      maxError = std::max(maxError, std::abs(error));
    }
    state.counters["max_step_dev_ms"] = maxStep * 1000.0;
    state.counters["settled_step_dev_ms"] = maxSettledStep * 1000.0;
    state.counters["rms_ms"] = std::sqrt(sum / settled) * 1000.0;
    state.counters["max_ms"] = maxError * 1000.0;
    state.counters["offset_ms"] = offset * 1000.0;
    state.counters["backwards"] = backwards ? 1 : 0;
    source->Stop();
  }
  source.reset();
}
BENCHMARK(BM_SongClock)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same clock on a loopback device, where the truth is known exactly: frames rendered × pitch. Frames of
// 1/60 s over 60 s of song; reports rms and max error of the position against the nominal pitch and against
// the rate the device really plays at, and whether it went back, per pitch (×1000 in the argument).
void BM_LoopbackClock(benchmark::State& state) {
  engine::Log::SetEcho(false);
  const double pitch = static_cast<double>(state.range(0)) / 1000.0;
  auto clip = engine::AudioClip::LoadMp3File(SongMp3());
  engine::AudioSystem::Close();  // one OpenAL backend at a time: the device of the benchmarks above goes
  for (auto _ : state) {
    auto backend = engine::OpenAlBackend::OpenLoopback(kRate, {false});
    if (!backend) {
      state.SkipWithError("no loopback device");
      return;
    }
    int64_t rendered = 0;
    backend->SetClock([&rendered] { return static_cast<double>(rendered) / kRate; });
    auto source = backend->CreateSource();
    source->SetClip(clip);
    source->SetPitch(static_cast<float>(pitch));
    source->Play();
    // OpenAL Soft 1.19 steps through a clip in 1/4096 frames, so what is heard advances at this rate.
    const double heardPitch = std::round(pitch * 4096.0) / 4096.0;
    double sum = 0.0;
    double maxError = 0.0;
    double sumHeard = 0.0;
    double maxHeard = 0.0;
    double last = 0.0;
    bool backwards = false;
    int count = 0;
    while (rendered < 60 * kRate) {
      backend->RenderFrames(kRate / 60);
      rendered += kRate / 60;
      backend->Update(1.0 / 60);
      const double error = source->Time() - static_cast<double>(rendered) / kRate * pitch;
      const double heardError = source->Time() - static_cast<double>(rendered) / kRate * heardPitch;
      sum += error * error;
      maxError = std::max(maxError, std::abs(error));
      sumHeard += heardError * heardError;
      maxHeard = std::max(maxHeard, std::abs(heardError));
      if (source->Time() < last) backwards = true;
      last = source->Time();
      ++count;
    }
    state.counters["rms_ms"] = std::sqrt(sum / count) * 1000.0;
    state.counters["max_ms"] = maxError * 1000.0;
    state.counters["rms_vs_heard_ms"] = std::sqrt(sumHeard / count) * 1000.0;
    state.counters["max_vs_heard_ms"] = maxHeard * 1000.0;
    state.counters["backwards"] = backwards ? 1 : 0;
  }
}
BENCHMARK(BM_LoopbackClock)->Arg(1000)->Arg(1070)->Arg(1200)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
