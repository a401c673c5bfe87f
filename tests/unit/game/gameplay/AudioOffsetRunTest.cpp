// The audio offset moves the run against the device's clock: with the song heard `offset` later than the device
// reports, every landing is judged when the player hears its beat, i.e. `offset` later on the device's clock.

#include <gtest/gtest.h>

#include <vector>

#include "game/core/GameCommons.h"
#include "game/gameplay/TrackHooks.h"
#include "game/presentation/AudioManager.h"
#include "unit/game/gameplay/RunTestSupport.h"

namespace pawbeat::testing {
namespace {

class AudioOffsetRunTest : public RunTest, public ::testing::WithParamInterface<int> {};

TEST_P(AudioOffsetRunTest, LandingsAreJudgedOnTheShiftedClock) {
  const int offsetMs = GetParam();
  {
    SetBeatMap(kSong, PlainBeats(10, 0.5f));
    AudioManager::Instance()->SetAudioOffsetMs(offsetMs);
    struct Landing {
      float beat;
      double device;
      double heard;  // the song clock is a double
    };
    std::vector<Landing> landings;
    Ctrl()->GameReady(kSong, 1, {}, false);
    TrackHooks::OnLanded = [&](int, float beat) {
      landings.push_back({beat, GameCommons::MusicSource->Time(), AudioManager::Instance()->PlayingTime()});
    };
    ASSERT_TRUE(RunUntil([&] { return landings.size() >= 10u; }, 12.0f)) << offsetMs;
    for (size_t i = 1; i < landings.size(); ++i) {
      const Landing& l = landings[i];
      // Landed in the frame that reached the beat on the heard clock: the device was `offset` further on.
      EXPECT_GE(l.heard, l.beat - 1e-4f) << offsetMs << " tile " << i;
      EXPECT_LT(l.heard, l.beat + kFrame + 1e-4f) << offsetMs << " tile " << i;
      EXPECT_NEAR(l.device - l.beat, offsetMs / 1000.0, kFrame + 1e-3) << offsetMs << " tile " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Offsets, AudioOffsetRunTest, ::testing::Values(0, 120, -60));

}  // namespace
}  // namespace pawbeat::testing
