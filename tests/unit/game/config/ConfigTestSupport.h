#pragma once
// Shared set-up of the configuration tests: a clean game, captured log lines, and the resource root pointed at a
// fixture folder or at a scratch folder the test writes tables into.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "game/core/GameReset.h"
#include "support/TestTempFolder.h"

namespace pawbeat::testing {

inline std::string FixtureRoot() { return std::string(PAWBEAT_TEST_FIXTURES) + "/config/tables"; }
// The game's own packaged sources (assets/ of the repository).
inline std::string SourceAssetsRoot() { return std::string(PAWBEAT_TEST_FIXTURES) + "/../../assets"; }

class ConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameReset::ResetAll();
    engine::Log::SetEcho(false);
    previousRoot_ = engine::Resources::Root();
    engine::Resources::SetRoot(FixtureRoot());
  }
  void TearDown() override {
    GameReset::ResetAll();
    engine::Resources::SetRoot(previousRoot_);
    engine::Log::SetEcho(true);
    if (!scratch_.empty()) std::filesystem::remove_all(scratch_);
  }

  // Makes an empty scratch folder the resource root and returns it.
  std::filesystem::path UseScratchRoot() {
    scratch_ = pawbeat::testsupport::ThisTestsTempFolder("config");
    std::filesystem::remove_all(scratch_);
    std::filesystem::create_directories(scratch_);
    engine::Resources::SetRoot(scratch_.string());
    return scratch_;
  }

  // Writes a resource file under the scratch root ("CSV/t.csv").
  void WriteResource(const std::string& relative, const std::string& text) {
    auto file = scratch_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }

  engine::LogCapture log;

 private:
  std::string previousRoot_;
  std::filesystem::path scratch_;
};

}  // namespace pawbeat::testing
