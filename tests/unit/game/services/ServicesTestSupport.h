/*
 * Gives each service test a fresh start of the game and a way to see what its calls sent. A test
 * calls the services, moves time with Frame or Frames, then reads the events back through Sent or
 * Named. Both read the whole file again on each call, so an earlier result does not grow when more
 * events are sent.
 */
#pragma once
// A clean game with the SDK stand-ins on a manual clock, a private data folder, and helpers that drive frames and
// read back what reached events.jsonl.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/sdk/AnalyticsSink.h"
#include "engine/sdk/SdkRuntime.h"
#include "engine/sdk/SdkStandIns.h"
#include "engine/storage/PersistentFolder.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Settings.h"
#include "engine/time/Time.h"
#include "game/core/FrameUpdateManager.h"
#include "game/core/GameReset.h"
#include "support/TestTempFolder.h"

namespace pawbeat::testing {

// The properties keep the order in which they were written, so tests can compare dump() with an
// exact text.
struct SentEvent {
  std::string sdk;
  std::string event;
  nlohmann::ordered_json properties;
};

class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    folder_ = pawbeat::testsupport::ThisTestsTempFolder("services");
    // Files left by a run that ended before its TearDown would otherwise be read as this test's
    // saved data.
    std::filesystem::remove_all(folder_);
    GameReset::ResetAll();
    engine::ResetSdkStandIns();
    engine::PersistentFolder::Override(folder_.string());
    engine::Preferences::Reset();
    engine::Settings::Reset();
    engine::Settings::Set("ads.appId", "0123456789ABCDEF0123456789ABCDEF");
    engine::Settings::Set("ads.rewardId", "REWARD");
    engine::Settings::Set("ads.bannerId", "BANNER");
    engine::Settings::Set("ads.interstitialId", "INTER");
    engine::Settings::Set("ads.fill", "always");
    engine::SdkRuntime::UseManualClock();
    // A constant time stamp keeps the written lines independent of the wall clock.
    engine::AnalyticsSink::SetTimeSource([] { return std::string("T"); });
  }
  void TearDown() override {
    GameReset::ResetAll();
    engine::ResetSdkStandIns();
    engine::Preferences::Reset();
    engine::Settings::Reset();
    engine::PersistentFolder::Reset();
    std::filesystem::remove_all(folder_);
  }

  // One frame of `dt` seconds: the clocks move, the SDK delivers what came due, the hub runs.
  void Frame(double dt = 1.0 / 60.0) {
    // The SDK moves before the hub, so a callback due in this frame has run by the time the
    // managers update.
    engine::Time::Advance(dt);
    engine::SdkRuntime::Advance(dt);
    FrameUpdateManager::RunUpdate();
  }
  void Frames(double seconds, double dt = 1.0 / 60.0) {
    // The 1e-9 absorbs rounding: six steps of 1/60 may add up to just under 0.1, which would cost
    // a seventh frame. A duration that is no multiple of dt rounds up, so 0.09 s also takes six
    // frames.
    for (double t = 0; t < seconds - 1e-9; t += dt) Frame(dt);
  }

  std::vector<SentEvent> Sent(const std::string& sdk = "event_tracking") const {
    std::vector<SentEvent> out;
    // If nothing was sent and the file does not exist, the loop reads no line and the result is
    // empty.
    std::ifstream in(folder_ / "events.jsonl");
    for (std::string line; std::getline(in, line);) {
      auto json = nlohmann::ordered_json::parse(line);
      if (json["sdk"] == sdk) out.push_back({json["sdk"], json["event"], json["properties"]});
    }
    return out;
  }
  std::vector<SentEvent> Named(const std::string& event, const std::string& sdk = "event_tracking") const {
    std::vector<SentEvent> out;
    for (auto& e : Sent(sdk))
      if (e.event == event) out.push_back(e);
    return out;
  }

  std::filesystem::path folder_;
};

}  // namespace pawbeat::testing
