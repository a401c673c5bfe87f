#pragma once
// Audio output on OpenAL Soft: one device and context for the whole program, sources made on it, and a decode
// thread that keeps every streamed source's queue full. Either the system's output device, or a loopback
// device that mixes only when asked (RenderFrames): exact amounts of audio without wall time, for tests.
// Only one backend can be open at a time (OpenAL has one current context per process).

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/PositionSmoother.h"

namespace engine {

class OpenAlSource;
class OpenAlStream;

class OpenAlBackend final : public AudioBackend {
 public:
  struct Options {
    // Refill streams on a background thread (the default); false refills them in Update, deterministically.
    bool decodeThread = true;
  };

  // The system's default output device; nullptr when it cannot be opened (one log line says why).
  static std::unique_ptr<OpenAlBackend> OpenDefault(Options options);
  static std::unique_ptr<OpenAlBackend> OpenDefault() { return OpenDefault(Options{}); }
  // The output device OpenAL knows by `name` ("" = the default); nullptr when it cannot be opened.
  static std::unique_ptr<OpenAlBackend> OpenNamed(const std::string& name, Options options);
  // OpenAL's output devices by name, in its order (empty when it cannot list them).
  static std::vector<std::string> DeviceNames();
  // A stereo float loopback device at `sampleRate`; nullptr when the library lacks loopback support.
  static std::unique_ptr<OpenAlBackend> OpenLoopback(int sampleRate, Options options);
  ~OpenAlBackend() override;

  std::unique_ptr<AudioSource> CreateSource() override;
  void Update(double frameSeconds) override;
  std::string Name() const override { return name_; }
  bool IsDevice() const override { return true; }
  bool Disconnected() const override { return disconnected_; }
  // Tests: behave as a device that was unplugged.
  void MarkDisconnected() { disconnected_ = true; }

  // Loopback only: mixes `frames` frames and appends them (interleaved stereo) to `out` when given.
  void RenderFrames(int frames, std::vector<float>* out = nullptr);
  int SampleRate() const { return sampleRate_; }
  // Replaces the real-time clock (seconds) that the sources' smoothing predicts with.
  void SetClock(std::function<double()> clock) { clock_ = std::move(clock); }
  double Now() const { return clock_(); }
  // Blocks until every playing stream's queue is full or holds the end of its clip (tests).
  void WaitForStreams();
  // How sources smooth this device's position reports.
  PositionSmoother::Tuning SmootherTuning() const;
  // Index of the sinc resampler for music, -1 when the library offers none.
  int MusicResampler() const { return resampler_; }

  // Sources register themselves so Update and the decode thread reach them.
  void Attach(OpenAlSource* source, OpenAlStream* stream);
  void Detach(OpenAlSource* source, OpenAlStream* stream);

 private:
  OpenAlBackend() = default;
  bool Init(void* device, bool loopback, int sampleRate, Options options);
  void DecodeLoop();

  void* device_ = nullptr;
  void* context_ = nullptr;
  bool loopback_ = false;
  bool disconnected_ = false;
  bool canTellDisconnect_ = false;
  double nextConnectionCheck_ = 0.0;
  int sampleRate_ = 0;
  int resampler_ = -1;
  std::string name_;
  std::function<double()> clock_;
  std::vector<OpenAlSource*> sources_;  // main thread only

  std::mutex streamsMutex_;
  std::vector<OpenAlStream*> streams_;
  bool threaded_ = false;
  std::thread decodeThread_;
  std::condition_variable wake_;
  std::atomic<bool> stopping_{false};
};

}  // namespace engine
