#pragma once
// Shared set-up of the progress tests: a clean game, a scratch persistent folder with its own preferences store,
// the fixture ball table, captured log lines, a fixed clock and a fixed time zone.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/PersistentFolder.h"
#include "engine/storage/Preferences.h"
#include "game/core/GameReset.h"
#include "game/progress/ProgressClock.h"
#include "support/TestTempFolder.h"

namespace pawbeat::testing {

// Switches the process's time zone for the life of the object (POSIX TZ strings need no zone database).
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* tz) {
    if (const char* old = std::getenv("TZ")) previous_ = old;
    Set(tz);
  }
  ~ScopedTimeZone() { Set(previous_ ? previous_->c_str() : nullptr); }
  static void Set(const char* tz) {
    if (tz)
      ::setenv("TZ", tz, 1);
    else
      ::unsetenv("TZ");
    ::tzset();
  }

 private:
  std::optional<std::string> previous_;
};

class ProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameReset::ResetAll();
    engine::Log::SetEcho(false);
    folder_ = pawbeat::testsupport::ThisTestsTempFolder("progress");
    std::filesystem::remove_all(folder_);
    engine::PersistentFolder::Override(folder_.string());
    engine::Preferences::Reset();
    previousRoot_ = engine::Resources::Root();
    engine::Resources::SetRoot(std::string(PAWBEAT_TEST_FIXTURES) + "/config/tables");
    ProgressClock::SetNowLocal(2026, 12, 22, 10, 0);
  }
  void TearDown() override {
    GameReset::ResetAll();
    engine::Preferences::Reset();
    engine::PersistentFolder::Reset();
    engine::Resources::SetRoot(previousRoot_);
    engine::Log::SetEcho(true);
    std::filesystem::remove_all(folder_);
  }

  std::string UserFile() const { return (folder_ / "json" / "userData.json").string(); }
  std::string FileText() const { return engine::AtomicFile::Read(UserFile()).value_or(""); }

  ScopedTimeZone zone_{"UTC0"};
  engine::LogCapture log;
  std::filesystem::path folder_;

 private:
  std::string previousRoot_;
};

}  // namespace pawbeat::testing
