#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "ProgressTestSupport.h"
#include "engine/storage/DurableWriter.h"
#include "game/core/JsonDataTool.h"
#include "game/progress/UserDataCtrl.h"

namespace pawbeat {
namespace {

using testing::ProgressTest;

// The saver runs on a memory file system when there is one: the kill lands between the writes, renames and
// preference updates of many saves per round, instead of inside the first slow fsync of each round.
class ProgressDurabilityTest : public ProgressTest {
 protected:
  void SetUp() override {
    ProgressTest::SetUp();
    if (std::filesystem::is_directory("/dev/shm")) {
      folder_ = std::filesystem::path("/dev/shm") / ("pawbeat-durability-" + std::to_string(::getpid()));
      std::filesystem::remove_all(folder_);
      engine::PersistentFolder::Override(folder_.string());
      inMemory_ = true;
    }
  }

  // The exact text a save writes for the current record with `gold` as the balance.
  std::string TextWithGold(int gold) {
    UserData copy = UserDataCtrl::Instance()->Data();
    copy.goldCost = gold;
    return JsonDataTool::Serialise(copy).value();
  }

  // A process that saves in a loop is killed at random moments, `rounds` times; after every kill the file is one
  // whole version that some save wrote, and the preferences store is still a readable JSON object. `threaded`: the
  // saves go through the game's writer thread.
  void KillSaverRepeatedly(int rounds, bool threaded);

  bool inMemory_ = false;
};

void ProgressDurabilityTest::KillSaverRepeatedly(int rounds, bool threaded) {
  UserDataCtrl* ctrl = UserDataCtrl::Instance();
  std::mt19937 random(20261223);
  // On a real disk one save costs its fsyncs (tens of milliseconds): wait longer so kills still land after saves.
  std::uniform_int_distribution<int> delayMicros(0, inMemory_ ? 3000 : 40000);
  int highest = 0;
  for (int round = 0; round < rounds; ++round) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (threaded) engine::DurableWriter::Start();
      // Every save raises the balance by one, so each version on disk names the save that wrote it.
      for (;;) ctrl->UpdateGold(1);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);

    std::string bytes = FileText();
    ASSERT_TRUE(bytes.starts_with("\xEF\xBB\xBF")) << "round " << round << ": " << bytes.size() << " bytes";
    UserData read;
    std::string error;
    ASSERT_TRUE(JsonDataTool::Parse(bytes, read, error)) << "round " << round << ": " << error;
    ASSERT_GE(read.goldCost, 0);
    ASSERT_EQ(bytes.substr(3), TextWithGold(read.goldCost)) << "round " << round;
    highest = std::max(highest, read.goldCost);

    auto prefs = engine::AtomicFile::Read(folder_.string() + "/prefs.json");
    ASSERT_TRUE(prefs.has_value());
    ASSERT_TRUE(nlohmann::json::accept(*prefs)) << "round " << round;
  }
  EXPECT_GT(highest, 0) << "the saver never completed a save: the kills tested nothing";
  // Nothing but the record is left in its folder: no temporary files survive a kill that the next save would
  // not clean... the atomic writer's temporaries are dot files, count only the real ones.
  for (const auto& entry : std::filesystem::directory_iterator(folder_ / "json")) {
    std::string name = entry.path().filename();
    EXPECT_TRUE(name == "userData.json" || name.starts_with(".userData.json.")) << name;
  }
}

TEST_F(ProgressDurabilityTest, AKilledSaverAlwaysLeavesOneWholeVersion) { KillSaverRepeatedly(500, false); }

TEST_F(ProgressDurabilityTest, AKilledSaverWithTheWriterThreadAlwaysLeavesOneWholeVersion) {
  KillSaverRepeatedly(150, true);
}

}  // namespace
}  // namespace pawbeat
