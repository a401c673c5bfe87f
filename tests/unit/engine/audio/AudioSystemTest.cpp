#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"

namespace {

engine::AudioClipPtr Silence(double seconds) {
  return engine::AudioClip::FromSamples(std::vector<int16_t>(static_cast<size_t>(seconds * 44100) * 2), 44100, 2,
                                        "silence");
}

// Opening the device picks OpenAL's driver for the whole process, so it runs in a fresh child process.
void PlayPauseAndResumeOnTheDevice() {
  engine::Log::SetEcho(false);
  engine::LogCapture capture;
  engine::AudioBackend& backend = engine::AudioSystem::Open(engine::AudioOutput::Device);
  if (capture.Infos().empty()) std::exit(2);  // says what it opened
  // OpenAL Soft always has its silent driver, so the own silent clock is never needed where OpenAL is installed.
  if (!backend.IsDevice()) std::exit(5);
  auto source = backend.CreateSource();
  source->SetClip(Silence(5.0));
  source->SetPitch(1.2f);
  source->Play();
  const auto start = std::chrono::steady_clock::now();
  double last = 0.0;
  double elapsed = 0.0;
  while (elapsed < 0.5) {
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
    elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    backend.Update(0.016);
    if (source->Time() < last) std::exit(3);
    last = source->Time();
  }
  // Real time × pitch, loosely: the point is that a machine without a sound card still has a running clock.
  if (std::abs(last - elapsed * 1.2) > 0.25) std::exit(4);
  // Pause holds the position, and resuming goes on from it without a jump (the device has output latency).
  source->Pause();
  backend.Update(0.016);
  const double paused = source->Time();
  if (paused < last || paused - last > 0.06) std::exit(6);
  for (int i = 0; i < 10; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
    backend.Update(0.016);
    if (source->Time() != paused) std::exit(7);
  }
  source->Play();
  last = paused;
  auto before = std::chrono::steady_clock::now();
  for (int i = 0; i < 20; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
    const auto now = std::chrono::steady_clock::now();
    const double frame = std::chrono::duration<double>(now - before).count();
    before = now;
    backend.Update(frame);
    // No jump: a frame's step stays near its real time × pitch (however late a busy machine wakes us).
    if (source->Time() < last || source->Time() - last > frame * 1.2 + 0.05) std::exit(8);
    last = source->Time();
  }
  if (last <= paused) std::exit(9);
  source.reset();
  engine::AudioSystem::Close();
  std::exit(0);
}

TEST(AudioSystemTest, DeviceOutputAlwaysOpensAndItsClockRunsInRealTime) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(PlayPauseAndResumeOnTheDevice(), testing::ExitedWithCode(0), "");
}

TEST(AudioSystemTest, VirtualOutputIsTheDefaultAndDeterministic) {
  engine::Log::SetEcho(false);
  engine::AudioSystem::Close();
  engine::AudioBackend& backend = engine::AudioSystem::Backend();
  EXPECT_FALSE(backend.IsDevice());
  auto source = backend.CreateSource();
  source->SetClip(Silence(2.0));
  source->Play();
  for (int i = 0; i < 30; ++i) backend.Update(1.0 / 30.0);
  EXPECT_NEAR(source->Time(), 1.0, 1e-9);
  source.reset();
  engine::AudioSystem::Close();
  engine::Log::SetEcho(true);
}

}  // namespace
