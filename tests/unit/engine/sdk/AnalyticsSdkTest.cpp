/*
 * Each test drives the analytics, event logging, tracking and attribution classes against a fresh
 * temporary data folder, then reads back the events they wrote. The calls go through static
 * functions, so the fixture resets the shared state before and after each test. Events end up as
 * JSON lines in events.jsonl, which Lines() parses in file order, so expectations cover both
 * content and order. Work with a delay moves only when a test advances the manual clock.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/sdk/AnalyticsSink.h"
#include "engine/sdk/AttributionSdk.h"
#include "engine/sdk/EventLoggingSdk.h"
#include "engine/sdk/EventTrackingSdk.h"
#include "engine/sdk/SdkRuntime.h"
#include "engine/sdk/SdkStandIns.h"
#include "engine/storage/PersistentFolder.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Settings.h"
#include "support/TestTempFolder.h"

namespace fs = std::filesystem;

namespace {

class AnalyticsSdkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    folder_ = pawbeat::testsupport::ThisTestsTempFolder("sdk");
    fs::remove_all(folder_);
    // The folder is redirected before the resets and the tests touch storage, so events.jsonl
    // lands in folder_, where Lines() looks for it.
    engine::PersistentFolder::Override(folder_.string());
    engine::Preferences::Reset();
    engine::Settings::Reset();
    engine::ResetSdkStandIns();
    engine::SdkRuntime::UseManualClock();
    // A constant time stamp lets a test compare a whole line, time included, as exact text.
    engine::AnalyticsSink::SetTimeSource([] { return std::string("T"); });
  }
  void TearDown() override {
    engine::ResetSdkStandIns();
    engine::Preferences::Reset();
    engine::PersistentFolder::Reset();
    fs::remove_all(folder_);
  }
  // parse() throws on a torn or half-written line, so reading the file also checks that each line
  // is complete JSON. The ordered type keeps the keys as they stand in the file, which the dump()
  // comparison depends on.
  std::vector<nlohmann::ordered_json> Lines() {
    std::vector<nlohmann::ordered_json> out;
    std::ifstream in(folder_ / "events.jsonl");
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::ordered_json::parse(line));
    return out;
  }
  fs::path folder_;
};

TEST_F(AnalyticsSdkTest, EveryEventIsOneAppendedLineWithTimeSdkEventPropertiesAndTypes) {
  nlohmann::ordered_json props;
  props["songname"] = "Cat Song";
  props["is_win"] = true;
  props["get_star"] = 3;
  props["finish_times"] = 12.5;
  props["is_revive_ads"] = nlohmann::ordered_json::array({{{"id", 1}, {"is_ad", true}}});
  engine::EventTrackingSdk::Track("level_end", props);
  engine::EventLoggingSdk::LogEvent("vl_play_song_3", "vl_play_song_3", int32_t{1});
  // 1 << 40 is 1099511627776, too large for 32 bits, so the value read back shows that nothing was
  // cut off on the way to the file.
  engine::EventLoggingSdk::LogEvent("big", "n", int64_t{1} << 40);

  auto lines = Lines();
  ASSERT_EQ(lines.size(), 3u);
  // Comparing the dump fixes the order of the keys as well as their values. A reordered field
  // would fail here even though the JSON means the same.
  EXPECT_EQ(lines[0].dump(),
            R"({"time":"T","sdk":"event_tracking","event":"level_end","properties":{"songname":"Cat Song",)"
            R"("is_win":true,"get_star":3,"finish_times":12.5,"is_revive_ads":[{"id":1,"is_ad":true}]},)"
            R"("types":{"songname":"string","is_win":"bool","get_star":"int","finish_times":"float",)"
            R"("is_revive_ads":"list"}})");
  EXPECT_EQ(lines[1]["sdk"], "event_logging");
  EXPECT_EQ(lines[1]["types"]["vl_play_song_3"], "int");
  EXPECT_EQ(lines[2]["types"]["n"], "long");
  EXPECT_EQ(lines[2]["properties"]["n"].get<int64_t>(), int64_t{1} << 40);
}

// Four threads append 50 lines each, 200 in all. The payload of 300 equal letters makes the lines
// long, and a line mixed with another would break the parse or the count.
TEST_F(AnalyticsSdkTest, AppendsFromManyThreadsStayWholeLines) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < 50; ++i)
        engine::AnalyticsSink::Append("x", "e" + std::to_string(t), {{"payload", std::string(300, 'a' + t)}});
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(Lines().size(), 200u);  // every line parses
}

TEST_F(AnalyticsSdkTest, DependencyCheckReportsAvailableOnTheWorkerAfterItsDelay) {
  // -1 stands for "not reported yet". onMain starts as true, so only a callback that runs on
  // another thread can turn it false. Both are atomic because that thread writes them.
  std::atomic<int> reported{-1};
  std::atomic<bool> onMain{true};
  const auto mainId = std::this_thread::get_id();
  engine::EventLoggingSdk::CheckAndFixDependenciesAsync([&](engine::DependencyStatus s) {
    reported = static_cast<int>(s);
    onMain = std::this_thread::get_id() == mainId;
  });
  EXPECT_EQ(engine::EventLoggingSdk::DefaultInstance(), nullptr);
  // Two steps of 0.05 s add up to 0.1 s: nothing is reported after the first, and the status is
  // there as soon as the second Advance returns. The default instance is null until then.
  engine::SdkRuntime::Advance(0.05);
  EXPECT_EQ(reported.load(), -1);
  engine::SdkRuntime::Advance(0.05);
  EXPECT_EQ(reported.load(), static_cast<int>(engine::DependencyStatus::Available));
  EXPECT_FALSE(onMain.load());
  ASSERT_NE(engine::EventLoggingSdk::DefaultInstance(), nullptr);
}

// The event sent before AttributionSdk::Start leaves only a log line, so abc123 appears once in
// the file. The first tracking start writes app_install, app_start and session_start, while the
// start after Reset adds only app_start. Lines() covers both starts because the file is not
// removed between them.
TEST_F(AnalyticsSdkTest, TrackingStartsWithAutomaticEventsKeepsItsIdAndAttributionNeedsItsStart) {
  engine::LogCapture log;
  engine::AttributionSdk::TrackEvent("abc123");
  EXPECT_TRUE(log.Contains("attribution: event abc123 before the start is dropped"));
  engine::EventTrackingSdk::EnableAutoTrack(true);
  engine::EventTrackingSdk::Start();
  engine::AttributionSdk::Start("apptoken", "sandbox");
  engine::AttributionSdk::TrackEvent("abc123");
  const std::string id = engine::EventTrackingSdk::DistinctId();
  EXPECT_EQ(id.size(), 32u);
  EXPECT_EQ(engine::EventTrackingSdk::DistinctId(), id);

  engine::EventTrackingSdk::Reset();  // a second start of the app
  engine::EventTrackingSdk::EnableAutoTrack(true);
  engine::EventTrackingSdk::Start();
  std::vector<std::string> events;
  for (const auto& l : Lines()) events.push_back(l["event"]);
  EXPECT_EQ(events, (std::vector<std::string>{"app_install", "app_start", "session_start", "abc123", "app_start"}));
}

}  // namespace
