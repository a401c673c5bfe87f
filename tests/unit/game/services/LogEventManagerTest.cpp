/*
 * Drives LogEventManager frame by frame on a manual clock and checks what it writes to the events
 * file and to Preferences. Events logged before the dependency check succeeds wait in a queue,
 * which then gives up one event per frame. So a test that counts events first calls
 * CheckDependencies and runs frames past the 0.1 s the check takes. The milestone tests also start
 * TrackEventManager's analytics before they count.
 */
#include "ServicesTestSupport.h"
#include "engine/sdk/AttributionSdk.h"
#include "engine/sdk/EventLoggingSdk.h"
#include "game/progress/ProgressClock.h"
#include "game/progress/UserDataCtrl.h"
#include "game/services/LogEventManager.h"
#include "game/services/TrackEventManager.h"

namespace pawbeat {
namespace {

class LogEventManagerTest : public testing::ServicesTest {
 protected:
  // drawGroup is static and survives GameReset::ResetAll, so a lambda left in it would still pick
  // the group in the next test.
  void TearDown() override {
    LogEventManager::drawGroup = nullptr;
    ServicesTest::TearDown();
  }
  // Names in the order they were written, for this one SDK: a call that also reports to
  // attribution or event tracking adds nothing here.
  std::vector<std::string> Logged() const {
    std::vector<std::string> out;
    for (auto& e : Sent("event_logging")) out.push_back(e.event);
    return out;
  }
};

TEST_F(LogEventManagerTest, TheFirstStartDrawsAGroupThatLaterStartsKeep) {
  // Must be set before the first Instance(), which already draws and stores the group.
  LogEventManager::drawGroup = [] { return 1; };
  EXPECT_EQ(LogEventManager::Instance()->UserStateInfo, 1);
  EXPECT_EQ(engine::Preferences::GetInt("nu_open"), 100);
  EXPECT_EQ(engine::Preferences::GetInt("Zandrel108"), 1);
  ASSERT_EQ(Named("nu_open").size(), 1u);
  auto userSet = Named("user_set");
  ASSERT_EQ(userSet.size(), 1u);
  EXPECT_EQ(userSet[0].properties["abtest_skinunlock"], "onereward");

  // A draw that would now give 2 shows whether the second start draws again; the group staying 1
  // means it was read back from Preferences.
  LogEventManager::drawGroup = [] { return 2; };
  GameReset::ResetAll();  // the next start
  EXPECT_EQ(LogEventManager::Instance()->UserStateInfo, 1);
  EXPECT_EQ(Named("nu_open").size(), 1u);

  // With the stored group gone the next start draws again and stores the new value.
  engine::Preferences::DeleteKey("Zandrel108");
  GameReset::ResetAll();
  EXPECT_EQ(LogEventManager::Instance()->UserStateInfo, 2);
  EXPECT_EQ(engine::Preferences::GetInt("Zandrel108"), 2);
}

TEST_F(LogEventManagerTest, EventsWaitForReadinessAndThenGoOutOnePerFrame) {
  LogEventManager* m = LogEventManager::Instance();
  for (int i = 0; i < 5; ++i) m->LoginEvent("queued_" + std::to_string(i));
  // 2^40 does not fit in 32 bits, so a narrowing on the way through the queue would change the
  // number read back below.
  m->LoginEvent("big", "n", int64_t{1} << 40);
  m->LoginEvent("text", "t", "hello");
  m->LoginEvent("list", std::vector<LogEventParam>{LogEventParam("x", "1.5", 2)});  // dropped: not ready
  m->SetUserPerproty("p", "v");                                                     // dropped too
  Frame();
  EXPECT_TRUE(Logged().empty());
  m->CheckDependencies();
  Frame();  // the check has not answered yet (0.1 s)
  EXPECT_FALSE(m->InitSuccess);
  // Six more frames bring the time since the check began to 7/60 s, about 0.117 s, which is past
  // its 0.1 s.
  Frames(0.1);
  EXPECT_TRUE(m->InitSuccess);
  EXPECT_NE(m->app, nullptr);
  const size_t afterReady = Logged().size();
  EXPECT_EQ(afterReady, 1u);  // the first frame after readiness logs the first queued event
  // One event is already out, so six frames empty the rest of the seven queued: 1 + 6 = 7.
  for (int i = 0; i < 6; ++i) Frame();
  EXPECT_EQ(Logged(),
            (std::vector<std::string>{"queued_0", "queued_1", "queued_2", "queued_3", "queued_4", "big", "text"}));
  auto sent = Sent("event_logging");
  // An event logged with a name alone carries one property, named like the event, with the value
  // 1.
  EXPECT_EQ(sent[0].properties["queued_0"], 1);
  EXPECT_EQ(sent[5].properties["n"].get<int64_t>(), int64_t{1} << 40);
  EXPECT_EQ(sent[6].properties["t"], "hello");
  // Once ready, a parameter list goes out inside the call, with no frame in between. The texts
  // arrive as numbers: "1.5" as 1.5 and "7" as 7.
  m->LoginEvent("list", std::vector<LogEventParam>{LogEventParam("x", "1.5", 2), LogEventParam("y", "7", 1)});
  EXPECT_EQ(Sent("event_logging").back().properties.dump(), R"({"x":1.5,"y":7})");
}

TEST_F(LogEventManagerTest, AFailedCheckLogsItsStatusAndKeepsQueueing) {
  engine::EventLoggingSdk::SimulateStatus(engine::DependencyStatus::UnavailableMissing);
  engine::LogCapture log;
  LogEventManager* m = LogEventManager::Instance();
  m->CheckDependencies();
  Frames(0.5);
  m->LoginEvent("later");
  Frames(0.1);
  EXPECT_FALSE(m->InitSuccess);
  // The six frames after the call did not drain the queue, because a failed check never sets
  // InitSuccess.
  EXPECT_EQ(m->cacheLogQueue.size(), 1u);
  EXPECT_TRUE(log.Contains("Could not resolve all event-logging dependencies: UnavailableMissing"));
}

TEST_F(LogEventManagerTest, TheThirdSongStartIsAMilestoneAndTheFourthIsNot) {
  engine::Settings::Set("attribution.appToken", "apptoken0001");
  // The attribution side sends this token as its event name, in place of the milestone's own name.
  engine::Settings::Set("attribution.tokens.vl_play_song_3", "ps3tok");
  TrackEventManager::Instance()->StartAnalytics();
  LogEventManager* m = LogEventManager::Instance();
  m->CheckDependencies();
  Frames(0.2);
  for (int start = 1; start <= 4; ++start) {
    m->TrackPlaySong();
    Frame();
  }
  EXPECT_EQ(Logged(), std::vector<std::string>{"vl_play_song_3"});
  auto attribution = Sent("attribution");
  // The session start and the third song start; the other three starts add no line.
  ASSERT_EQ(attribution.size(), 2u);
  EXPECT_EQ(attribution[0].event, "session_start");
  EXPECT_EQ(attribution[1].event, "ps3tok");
}

TEST_F(LogEventManagerTest, EachCounterReachesItsMilestonesExactlyAtTheirThresholds) {
  TrackEventManager::Instance()->StartAnalytics();
  LogEventManager* m = LogEventManager::Instance();
  m->CheckDependencies();
  Frames(0.2);
  auto names = [](const char* prefix, std::vector<int> at) {
    std::vector<std::string> out;
    for (int n : at) out.push_back(prefix + std::to_string(n));
    return out;
  };
  struct Case {
    void (LogEventManager::*track)();
    std::vector<std::string> milestones;  // of 21 calls
  } cases[] = {
      {&LogEventManager::TrackPlaySong, names("vl_play_song_", {3, 5, 10, 15, 20})},
      {&LogEventManager::TrackInterShow, names("vl_inter_show_success_", {1, 3, 5, 10, 15, 20})},
      {&LogEventManager::TrackRewardShow, names("vl_reward_show_success_", {1, 3, 5, 10, 15, 20})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.milestones.front());
    // The file keeps the events of earlier cases, so each case compares only what was added after
    // this count.
    const size_t before = Logged().size();
    // 21 calls go one past the last threshold, so a milestone repeated after 20 would show. The
    // frame after each call lets a queued event out before the next one.
    for (int call = 1; call <= 21; ++call) {
      (m->*c.track)();
      Frame();
    }
    const std::vector<std::string> logged = Logged();
    EXPECT_EQ(std::vector<std::string>(logged.begin() + static_cast<std::ptrdiff_t>(before), logged.end()),
              c.milestones);
  }
}

TEST_F(LogEventManagerTest, TheDaysOfPlayTwoThreeAndSevenAreMilestones) {
  // The date is set before UserDataCtrl is created, so 1 January counts as the first day of play.
  ProgressClock::SetNowLocal(2026, 1, 1, 12, 0, 0);
  UserDataCtrl::Instance();  // the first start
  TrackEventManager::Instance()->StartAnalytics();
  LogEventManager* m = LogEventManager::Instance();
  m->CheckDependencies();
  Frames(0.2);
  for (int day = 1; day <= 16; ++day) {
    // One second later in the day than the first start, so 2 January is 86401 s after it, more
    // than a full day. Running on to the 16th shows that days 4 to 6 and 8 to 16 log nothing.
    ProgressClock::SetNowLocal(2026, 1, day, 12, 0, 1);
    m->TrackDay();
    Frame();
  }
  EXPECT_EQ(Logged(), (std::vector<std::string>{"vl_open_day_2", "vl_open_day_3", "vl_open_day_7"}));
  ProgressClock::Reset();
}

}  // namespace
}  // namespace pawbeat
