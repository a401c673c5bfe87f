// The OpenAL backend on a loopback device: audio is mixed only when the test renders it, so positions can be
// checked against exact amounts of played audio, and the rendered samples against the clip.
#include <gtest/gtest.h>

#include <cmath>

#include "AudioTestFiles.h"
#include "engine/audio/OpenAlBackend.h"
#include "engine/base/Log.h"

namespace {

constexpr int kRate = 44100;
constexpr int kFrameChunk = kRate / 60;  // one 60 fps frame of audio

class OpenAlLoopbackTest : public ::testing::Test {
 protected:
  void SetUp() override { Open(false); }
  void TearDown() override {
    source_.reset();
    backend_.reset();
  }
  void Open(bool decodeThread) {
    source_.reset();
    backend_.reset();
    backend_ = engine::OpenAlBackend::OpenLoopback(kRate, {decodeThread});
    ASSERT_NE(backend_, nullptr);
    rendered_ = 0;
    // The smoothing clock is the rendered audio: one frame of sound is one frame of real time.
    backend_->SetClock([this] { return static_cast<double>(rendered_) / kRate; });
    source_ = backend_->CreateSource();
  }
  // Renders `seconds` in frame-sized chunks with a frame step after each; returns the worst distance of Time()
  // from `expected(t)` (t = rendered seconds) and whether it ever went back.
  struct Run {
    double maxErrorMs = 0.0;
    double rmsErrorMs = 0.0;
    bool monotonic = true;
  };
  template <typename Expected>
  Run Render(double seconds, Expected expected) {
    Run run;
    double sum = 0.0;
    int count = 0;
    double last = source_->Time();
    const int64_t end = rendered_ + static_cast<int64_t>(seconds * kRate);
    while (rendered_ < end) {
      const int chunk = static_cast<int>(std::min<int64_t>(kFrameChunk, end - rendered_));
      if (backend_->SampleRate() > 0) backend_->WaitForStreams();
      backend_->RenderFrames(chunk, &output_);
      rendered_ += chunk;
      backend_->Update(static_cast<double>(chunk) / kRate);
      const double time = source_->Time();
      if (time < last) run.monotonic = false;
      last = time;
      const double errorMs = (time - expected(static_cast<double>(rendered_) / kRate)) * 1000.0;
      run.maxErrorMs = std::max(run.maxErrorMs, std::abs(errorMs));
      sum += errorMs * errorMs;
      ++count;
    }
    run.rmsErrorMs = count ? std::sqrt(sum / count) : 0.0;
    return run;
  }
  Run Render(double seconds) {
    return Render(seconds, [](double) { return 0.0; });
  }
  // Output frame of the loudest left sample from `from` on.
  int64_t PeakFrame(int64_t from = 0) const {
    int64_t best = -1;
    float peak = 0.0f;
    for (int64_t i = from; i < static_cast<int64_t>(output_.size() / 2); ++i) {
      if (std::abs(output_[static_cast<size_t>(i * 2)]) > peak) {
        peak = std::abs(output_[static_cast<size_t>(i * 2)]);
        best = i;
      }
    }
    return best;
  }
  float Peak() const { return output_.empty() ? 0.0f : std::abs(output_[static_cast<size_t>(PeakFrame() * 2)]); }

  static engine::AudioClipPtr ClickClip(double seconds, double clickAt) {
    return engine::AudioClip::FromSamples(
        audiotest::ToneWithClick(kRate, seconds, static_cast<int64_t>(std::llround(clickAt * kRate))), kRate, 2,
        "click");
  }

  std::unique_ptr<engine::OpenAlBackend> backend_;
  std::unique_ptr<engine::AudioSource> source_;
  std::vector<float> output_;
  int64_t rendered_ = 0;
};

TEST_F(OpenAlLoopbackTest, PositionFollowsTheRenderedAudioTimesPitch) {
  const std::string mp3 = audiotest::EncodeMp3("song10", audiotest::ToneWithClick(kRate, 10.0, -1), kRate, "-b 128");
  auto clip = engine::AudioClip::LoadMp3File(mp3);
  ASSERT_TRUE(clip->Ok());
  for (float pitch : {1.0f, 1.07f, 1.2f}) {
    SCOPED_TRACE(pitch);
    source_->SetClip(clip);
    source_->SetPitch(pitch);
    const int64_t start = rendered_;
    source_->Play();
    const Run run = Render(6.0, [&](double t) { return (t - static_cast<double>(start) / kRate) * pitch; });
    EXPECT_TRUE(run.monotonic);
    EXPECT_TRUE(source_->IsPlaying());
    // The device's own pitch steps are fixed point, good to 1e-4: a few ms over the run at most.
    EXPECT_LT(run.maxErrorMs, 4.0);
    EXPECT_LT(run.rmsErrorMs, 2.0);
    EXPECT_NEAR(source_->Time(), 6.0 * pitch, 0.004);
    source_->Stop();
  }
}

TEST_F(OpenAlLoopbackTest, TheClockHoldsAtTheStartUntilTheFirstFrameIsHeard) {
  source_->SetClip(ClickClip(2.0, 1.0));
  source_->Play();
  // Real time passes but the device mixes nothing yet (a slow first mix period): nobody hears the song.
  for (int i = 0; i < 6; ++i) {
    rendered_ += kFrameChunk;
    backend_->Update(static_cast<double>(kFrameChunk) / kRate);
  }
  EXPECT_EQ(source_->Time(), 0.0);
  const int64_t start = rendered_;
  const Run run = Render(1.0, [&](double t) { return t - static_cast<double>(start) / kRate; });
  EXPECT_TRUE(run.monotonic);
  EXPECT_NEAR(source_->Time(), 1.0, 0.004);
}

TEST_F(OpenAlLoopbackTest, TheClickIsHeardWhenThePositionSaysSo) {
  for (float pitch : {1.0f, 1.2f}) {
    SCOPED_TRACE(pitch);
    output_.clear();
    source_->SetClip(ClickClip(2.0, 1.0));
    source_->SetPitch(pitch);
    source_->Play();
    Render(1.5);
    // At pitch 1 the mix is a plain copy: the click lands on its very sample, at full level.
    const double expectedFrame = kRate / static_cast<double>(pitch);
    EXPECT_NEAR(static_cast<double>(PeakFrame()), expectedFrame, pitch == 1.0f ? 0.0 : 3.0);
    if (pitch == 1.0f) {
      EXPECT_NEAR(Peak(), 30000.0f / 32768.0f, 1e-4f);
    }
  }
}

TEST_F(OpenAlLoopbackTest, PauseResumeStopSeekEndAndLoop) {
  source_->SetClip(ClickClip(2.0, 1.0));
  source_->Play();
  Render(0.5);
  source_->Pause();
  EXPECT_TRUE(source_->IsPaused());
  EXPECT_FALSE(source_->IsPlaying());
  const double paused = source_->Time();
  EXPECT_NEAR(paused, 0.5, 0.003);
  Render(1.0);
  EXPECT_DOUBLE_EQ(source_->Time(), paused);
  // Resumes where it paused: the click comes 0.5 s of audio after the resume.
  const int64_t resumedAt = rendered_;
  source_->Play();
  Render(0.75);
  EXPECT_NEAR(source_->Time(), 1.25, 0.003);
  EXPECT_NEAR(static_cast<double>(PeakFrame(resumedAt)), resumedAt + 0.5 * kRate, 1.0);
  // Stop rewinds; Play starts over.
  source_->Stop();
  EXPECT_FALSE(source_->IsPlaying());
  EXPECT_DOUBLE_EQ(source_->Time(), 0.0);
  source_->Play();
  Render(0.25);
  EXPECT_NEAR(source_->Time(), 0.25, 0.003);
  // A seek while playing: from 0.9 s the click is 0.1 s away.
  source_->SetTime(0.9);
  const int64_t seekAt = rendered_;
  Render(0.2);
  EXPECT_NEAR(static_cast<double>(PeakFrame(seekAt)), seekAt + 0.1 * kRate, 1.0);
  // Played to its end: stopped, the position stays at the length.
  Render(1.5);
  EXPECT_FALSE(source_->IsPlaying());
  EXPECT_DOUBLE_EQ(source_->Time(), 2.0);
  // A loop wraps and keeps playing; its position never leaves the clip.
  source_->SetLoop(true);
  source_->Play();
  Render(4.5);
  EXPECT_TRUE(source_->IsPlaying());
  EXPECT_NEAR(source_->Time(), 0.5, 0.003);
}

TEST_F(OpenAlLoopbackTest, OneShotsPlayOverTheClipWithTheirVolumeScale) {
  auto effect = ClickClip(0.2, 0.05);
  source_->SetVolume(0.8f);
  source_->PlayOneShot(effect, 0.5f);
  source_->PlayOneShot(nullptr, 1.0f);
  EXPECT_TRUE(source_->IsPlaying());
  Render(0.1);
  EXPECT_NEAR(Peak(), 0.8f * 0.5f * 30000.0f / 32768.0f, 1e-3f);
  Render(0.2);
  EXPECT_FALSE(source_->IsPlaying());
}

TEST_F(OpenAlLoopbackTest, DecodeThreadStreamsAWholeSongAtPitch) {
  Open(true);
  const std::string mp3 =
      audiotest::EncodeMp3("song8", audiotest::ToneWithClick(kRate, 8.0, 6 * kRate), kRate, "-b 160");
  auto clip = engine::AudioClip::LoadMp3File(mp3);
  source_->SetClip(clip);
  source_->SetPitch(1.07f);
  source_->Play();
  const Run run = Render(7.0, [](double t) { return std::min(t * 1.07, 8.0); });
  EXPECT_TRUE(run.monotonic);
  EXPECT_LT(run.maxErrorMs, 4.0);
  // OpenAL Soft steps through the clip in 1/4096 frames, so 1.07 plays as 1.07007: 16 frames early after 6 s.
  EXPECT_NEAR(static_cast<double>(PeakFrame()), 6.0 * kRate / 1.07, 0.0005 * kRate);
  Render(0.6);
  EXPECT_FALSE(source_->IsPlaying());
  EXPECT_DOUBLE_EQ(source_->Time(), clip->Length());
}

TEST_F(OpenAlLoopbackTest, AQueueThatRunsDryResumesWithoutTheClockGoingBack) {
  // Without a decode thread the queue is refilled in the frame step; a 3 s stall outlasts the 2.2 s queued.
  source_->SetClip(ClickClip(6.0, 4.0));
  source_->Play();
  Render(0.5);
  backend_->RenderFrames(3 * kRate, &output_);
  rendered_ += 3 * kRate;
  backend_->Update(3.0);
  const double afterStall = source_->Time();
  // The device stopped after its last queued frame: the position is what was played (about 2.7 s: the 0.5 s
  // before the stall and the 2.2 s queue), neither 0 nor the 3.5 s that the real time alone would predict.
  EXPECT_GT(afterStall, 2.5);
  EXPECT_LT(afterStall, 2.8);
  EXPECT_TRUE(source_->IsPlaying());
  // It plays on from there: the click at 4.0 s comes (4.0 - position) s of audio later.
  const int64_t resumedAt = rendered_;
  const Run run = Render(3.0, [](double) { return 0.0; });
  EXPECT_TRUE(run.monotonic);
  const double heardClickAfter = static_cast<double>(PeakFrame(resumedAt) - resumedAt) / kRate;
  EXPECT_NEAR(heardClickAfter, 4.0 - afterStall, 0.03);
}

TEST_F(OpenAlLoopbackTest, UsesASincResamplerAndSurvivesATeardownInTheWrongOrder) {
  EXPECT_GE(backend_->MusicResampler(), 0);
  source_->SetClip(ClickClip(1.0, 0.5));
  source_->PlayOneShot(ClickClip(0.2, 0.1), 1.0f);
  source_->Play();
  Render(0.1);
  backend_.reset();  // the source outlives its device: it goes silent, nothing crashes
  EXPECT_FALSE(source_->IsPlaying());
  source_->Play();
  source_->SetTime(0.2);
  source_->PlayOneShot(ClickClip(0.2, 0.1), 1.0f);
  EXPECT_FALSE(source_->IsPlaying());
  source_.reset();
}

}  // namespace
