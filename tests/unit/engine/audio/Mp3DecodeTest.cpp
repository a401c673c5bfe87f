#include <gtest/gtest.h>

#include <cstdlib>

#include "AudioTestFiles.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/Mp3Decoder.h"
#include "engine/base/Log.h"

namespace {

constexpr int kRate = 44100;

// Frame of the largest sample of the left channel.
int64_t PeakFrame(const std::vector<int16_t>& samples, int channels) {
  int64_t best = 0;
  int peak = -1;
  for (size_t i = 0; i < samples.size() / static_cast<size_t>(channels); ++i) {
    const int v = std::abs(samples[i * static_cast<size_t>(channels)]);
    if (v > peak) {
      peak = v;
      best = static_cast<int64_t>(i);
    }
  }
  return best;
}

class Mp3DecodeTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Log::SetEcho(false); }
  void TearDown() override { engine::Log::SetEcho(true); }
};

TEST_F(Mp3DecodeTest, GaplessDecodeKeepsTheClickOnItsSampleAndTheLengthExact) {
  // CBR and VBR, as LAME writes them (with its info tag): encoder delay and padding must be gone.
  for (const std::string options : {"-b 192", "-V 2", "-b 128 -m j"}) {
    SCOPED_TRACE(options);
    const auto pcm = audiotest::ToneWithClick(kRate, 3.0, kRate);  // the click at exactly 1.000 s
    const std::string path = audiotest::EncodeMp3("click", pcm, kRate, options);
    ASSERT_FALSE(path.empty()) << "lame is missing (scripts/install-deps installs it)";
    auto clip = engine::AudioClip::LoadMp3File(path);
    ASSERT_TRUE(clip->Ok());
    EXPECT_EQ(clip->Frames(), 3 * kRate);
    EXPECT_EQ(clip->SampleRate(), kRate);
    EXPECT_EQ(clip->Channels(), 2);
    auto reader = clip->OpenReader();
    std::vector<int16_t> decoded(static_cast<size_t>(clip->Frames() * 2));
    ASSERT_EQ(reader->Read(decoded.data(), clip->Frames()), clip->Frames());
    // Within 1 ms of 1.000 s; in practice it lands on the very sample.
    EXPECT_NEAR(static_cast<double>(PeakFrame(decoded, 2)), kRate, kRate / 1000.0);
    // Seeking is sample-exact: reading from 0.9 s finds the click 0.1 s in.
    ASSERT_TRUE(reader->Seek(kRate * 9 / 10));
    std::vector<int16_t> tail(static_cast<size_t>(kRate / 5 * 2));
    reader->Read(tail.data(), kRate / 5);
    EXPECT_NEAR(static_cast<double>(PeakFrame(tail, 2)), kRate / 10, 2.0);
  }
}

TEST_F(Mp3DecodeTest, LengthOfALongSongIsExactAfterTheScan) {
  // An untagged file (lame -t) is the case where the length before scanning is only a guess.
  const auto pcm = audiotest::ToneWithClick(kRate, 95.7, -1);
  const std::string tagged = audiotest::EncodeMp3("long", pcm, kRate, "-q 9 -b 96");
  ASSERT_FALSE(tagged.empty());
  auto clip = engine::AudioClip::LoadMp3File(tagged);
  ASSERT_TRUE(clip->Ok());
  EXPECT_NEAR(clip->Length(), 95.7, 0.001);
  EXPECT_EQ(static_cast<int>(clip->Length()), 95);
  const auto shortPcm = audiotest::ToneWithClick(kRate, 20.04, -1);
  const std::string untagged = audiotest::EncodeMp3("untagged", shortPcm, kRate, "-q 9 -t --abr 96");
  ASSERT_FALSE(untagged.empty());
  auto rough = engine::AudioClip::LoadMp3File(untagged);
  ASSERT_TRUE(rough->Ok());
  // Without the tag the delay and padding stay in (they are not known); the scan still counts every frame.
  EXPECT_NEAR(rough->Length(), 20.04, 0.1);
}

TEST_F(Mp3DecodeTest, SampleClipsDecodeFully) {
  const auto pcm = audiotest::ToneWithClick(kRate, 0.5, kRate / 4);
  const std::string path = audiotest::EncodeMp3("effect", pcm, kRate, "-b 128");
  auto clip = engine::AudioClip::LoadSamplesFile(path);
  ASSERT_TRUE(clip->Ok());
  ASSERT_NE(clip->Samples(), nullptr);
  EXPECT_EQ(clip->Samples()->size(), pcm.size());
  EXPECT_NEAR(static_cast<double>(PeakFrame(*clip->Samples(), 2)), kRate / 4, 2.0);
  // The same effect as a WAV file decodes to exactly its samples.
  const std::string wav = (audiotest::TempFolder() / "effect.wav").string();
  audiotest::WriteWav(wav, pcm, kRate, 2);
  auto wavClip = engine::AudioClip::LoadSamplesFile(wav);
  ASSERT_TRUE(wavClip->Ok());
  EXPECT_EQ(*wavClip->Samples(), pcm);
  clip->Release();
  EXPECT_FALSE(clip->Ok());
  EXPECT_EQ(clip->OpenReader(), nullptr);
}

TEST_F(Mp3DecodeTest, BadInputGivesOneLineAndAFailedClip) {
  const auto pcm = audiotest::ToneWithClick(kRate, 2.0, -1);
  const std::string good = audiotest::EncodeMp3("whole", pcm, kRate, "-b 160");
  auto bytes = audiotest::ReadBytes(good);
  const std::string truncated = (audiotest::TempFolder() / "truncated.mp3").string();
  audiotest::WriteBytes(truncated, {bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2)});
  const std::string text = (audiotest::TempFolder() / "text.mp3").string();
  const std::string notText = "<html>404 Not Found</html>";
  audiotest::WriteBytes(text, {notText.begin(), notText.end()});
  // A WAV cut inside its data chunk.
  const std::string wav = (audiotest::TempFolder() / "cut.wav").string();
  audiotest::WriteWav(wav, pcm, kRate, 2);
  auto wavBytes = audiotest::ReadBytes(wav);
  wavBytes.resize(wavBytes.size() / 2);
  audiotest::WriteBytes(wav, wavBytes);
  const std::string empty = (audiotest::TempFolder() / "empty.mp3").string();
  audiotest::WriteBytes(empty, {});

  for (const std::string& path : {truncated, text, wav, empty, std::string("/nonexistent/song.mp3")}) {
    for (bool streamed : {true, false}) {
      SCOPED_TRACE(path + (streamed ? " streamed" : " samples"));
      engine::LogCapture capture;
      auto clip = streamed ? engine::AudioClip::LoadMp3File(path) : engine::AudioClip::LoadSamplesFile(path);
      ASSERT_NE(clip, nullptr);
      EXPECT_FALSE(clip->Ok());
      EXPECT_EQ(clip->Length(), 0.0);
      EXPECT_EQ(clip->OpenReader(), nullptr);
      ASSERT_EQ(capture.Errors().size(), 1u);
      EXPECT_NE(capture.Errors()[0].find(path), std::string::npos);
    }
  }
}

}  // namespace
