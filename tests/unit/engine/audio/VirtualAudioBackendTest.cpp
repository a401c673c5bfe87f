/*
 * Checks playback on a backend whose time moves only when Update is called, so expected positions
 * are plain arithmetic on frame counts and mostly hold to 1e-9. A test creates a source from a
 * backend, gives it a silent clip or a one-shot, steps the backend in frames of 1/60 s and reads
 * the source's position and state. The last two tests cover a clip that failed to decode and a
 * source whose backend is gone.
 */
#include <gtest/gtest.h>

#include "engine/audio/VirtualAudioBackend.h"
#include "engine/base/Log.h"

namespace {

// Two samples per frame for stereo; the low default rate keeps buffers small, so 10 s is 10000
// frames or 20000 samples.
engine::AudioClipPtr SilentClip(double seconds, int rate = 1000) {
  return engine::AudioClip::FromSamples(std::vector<int16_t>(static_cast<size_t>(seconds * rate) * 2), rate, 2,
                                        "silence");
}

void RunFrames(engine::AudioBackend& backend, int frames, double frameSeconds = 1.0 / 60.0) {
  for (int i = 0; i < frames; ++i) backend.Update(frameSeconds);
}

TEST(VirtualAudioBackendTest, PositionAdvancesByFrameTimeTimesPitch) {
  for (float pitch : {1.0f, 1.07f, 1.2f}) {
    engine::VirtualAudioBackend backend;
    auto source = backend.CreateSource();
    source->SetClip(SilentClip(10.0));
    source->SetPitch(pitch);
    source->Play();
    RunFrames(backend, 120);
    EXPECT_NEAR(source->Time(), 2.0 * pitch, 1e-9) << "pitch " << pitch;
  }
}

TEST(VirtualAudioBackendTest, PauseResumeStopEndAndLoop) {
  engine::VirtualAudioBackend backend;
  auto source = backend.CreateSource();
  source->SetClip(SilentClip(1.0));
  source->Play();
  RunFrames(backend, 30);
  source->Pause();
  RunFrames(backend, 30);
  EXPECT_TRUE(source->IsPaused());
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_NEAR(source->Time(), 0.5, 1e-9);
  // Play after Pause carries on from 0.5 s, and 15 frames add 0.25 s.
  source->Play();
  RunFrames(backend, 15);
  EXPECT_NEAR(source->Time(), 0.75, 1e-9);
  // Played to the end: stops at the length; the next Play starts over.
  RunFrames(backend, 30);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_DOUBLE_EQ(source->Time(), 1.0);
  source->Play();
  EXPECT_DOUBLE_EQ(source->Time(), 0.0);
  source->Stop();
  EXPECT_DOUBLE_EQ(source->Time(), 0.0);
  // A loop wraps.
  source->SetLoop(true);
  source->Play();
  // 75 frames are 1.25 s, one whole pass of the clip plus 0.25 s.
  RunFrames(backend, 75);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_NEAR(source->Time(), 0.25, 1e-9);
}

TEST(VirtualAudioBackendTest, AStartDelayHoldsEveryStartButNoResume) {
  engine::VirtualAudioBackend backend;
  backend.SetStartDelay(0.1);
  auto source = backend.CreateSource();
  source->SetClip(SilentClip(10.0));
  source->Play();
  // Six frames are 0.1 s, just the start delay, so the position has yet to move.
  RunFrames(backend, 6);
  EXPECT_NEAR(source->Time(), 0.0, 1e-9);
  RunFrames(backend, 12);
  EXPECT_NEAR(source->Time(), 0.2, 1e-9);
  source->Pause();
  source->Play();
  // A resume that was held again would still read 0.2 here.
  RunFrames(backend, 6);
  EXPECT_NEAR(source->Time(), 0.3, 1e-9);
  // Stopped and played again: held again.
  source->Stop();
  source->Play();
  RunFrames(backend, 12);
  EXPECT_NEAR(source->Time(), 0.1, 1e-9);
}

TEST(VirtualAudioBackendTest, OneShotsCountAsPlayingUntilTheyEnd) {
  engine::VirtualAudioBackend backend;
  auto source = backend.CreateSource();
  source->PlayOneShot(SilentClip(0.5), 1.0f);
  EXPECT_TRUE(source->IsPlaying());
  // 30 frames are exactly 0.5 s; one more keeps rounding in the summed frame times from deciding
  // the result.
  RunFrames(backend, 31);
  EXPECT_FALSE(source->IsPlaying());
}

TEST(VirtualAudioBackendTest, RefusesAFailedClip) {
  engine::LogCapture capture;
  engine::Log::SetEcho(false);
  engine::VirtualAudioBackend backend;
  auto source = backend.CreateSource();
  auto bad = engine::AudioClip::FromMp3Bytes({'n', 'o', 'p', 'e'}, "bad.mp3");
  source->SetClip(bad);
  EXPECT_EQ(source->Clip(), nullptr);
  source->Play();
  EXPECT_FALSE(source->IsPlaying());
  // Counted over the decode, SetClip and Play together, so the capture has to exist before the
  // clip is made.
  EXPECT_EQ(capture.Errors().size(), 2u);
  engine::Log::SetEcho(true);
}

TEST(VirtualAudioBackendTest, ASourceThatOutlivesItsBackendGoesSilent) {
  auto backend = std::make_unique<engine::VirtualAudioBackend>();
  auto source = backend->CreateSource();
  source->SetClip(SilentClip(1.0));
  source->Play();
  backend.reset();
  EXPECT_FALSE(source->IsPlaying());
  source.reset();
}

}  // namespace
