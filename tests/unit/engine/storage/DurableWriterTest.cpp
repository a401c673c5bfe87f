#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DurableWriter.h"
#include "engine/storage/WriteFaults.h"
#include "support/TestTempFolder.h"

namespace fs = std::filesystem;

namespace {

using engine::AtomicFile;
using engine::DurableWriter;

// A scratch folder, and the order in which files reached the disk.
class DurableWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = pawbeat::testsupport::ThisTestsTempFolder("writer");
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    DurableWriter::Reset();
    engine::WriteFaults::Reset();
    AtomicFile::OnDurableWrite([this](const std::string& path) {
      std::lock_guard<std::mutex> lock(mutex_);
      written_.push_back(fs::path(path).filename());
    });
  }
  void TearDown() override {
    DurableWriter::Reset();
    AtomicFile::OnDurableWrite({});
    engine::WriteFaults::Reset();
    fs::remove_all(folder_);
  }
  std::string File(const std::string& name) const { return (folder_ / name).string(); }
  std::string Disk(const std::string& name) const { return AtomicFile::Read(File(name)).value_or("(none)"); }
  std::string Seen(const std::string& name) const {
    int error = 0;
    return DurableWriter::Read(File(name), error).value_or("(none)");
  }
  std::vector<std::string> Written() {
    std::lock_guard<std::mutex> lock(mutex_);
    return written_;
  }
  // The writer thread, holding every text back until a barrier: it has just written, and waits a minute.
  void StartHeld() {
    DurableWriter::Start();
    DurableWriter::Submit(File("warm.json"), "warm");
    ASSERT_TRUE(DurableWriter::Flush());
    DurableWriter::SetSpacing(60);
    std::lock_guard<std::mutex> lock(mutex_);
    written_.clear();
  }

  fs::path folder_;
  std::mutex mutex_;
  std::vector<std::string> written_;
};

// Texts handed over while the thread waits replace the queued text of their file, keep its place in the order,
// are what a read sees, and reach the disk at the barrier, one write per file.
TEST_F(DurableWriterTest, QueuedTextsCoalesceInOrderAndTheBarrierWritesThem) {
  ASSERT_TRUE(AtomicFile::Replace(File("a.json"), "a0"));
  StartHeld();
  const uint64_t before = AtomicFile::DurableWrites();
  DurableWriter::Submit(File("a.json"), "a1");
  DurableWriter::Submit(File("b.json"), "b1");
  DurableWriter::Submit(File("a.json"), "a2");
  DurableWriter::Submit(File("c.json"), "c1");
  DurableWriter::Submit(File("b.json"), "b2");
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the spacing holds them back
  EXPECT_EQ(Disk("a.json"), "a0");
  EXPECT_EQ(Disk("b.json"), "(none)");
  EXPECT_EQ(Seen("a.json"), "a2");
  EXPECT_EQ(Seen("b.json"), "b2");
  EXPECT_TRUE(DurableWriter::Pending(File("c.json")));

  EXPECT_TRUE(DurableWriter::Flush());
  EXPECT_EQ(Written(), (std::vector<std::string>{"a.json", "b.json", "c.json"}));
  EXPECT_EQ(AtomicFile::DurableWrites() - before, 3u);
  EXPECT_EQ(Disk("a.json"), "a2");
  EXPECT_EQ(Disk("b.json"), "b2");
  EXPECT_EQ(Disk("c.json"), "c1");
  EXPECT_FALSE(DurableWriter::Pending(File("a.json")));
}

// The barrier without waiting, a spacing lowered to nothing, and stopping the thread each get queued texts to the
// disk; a text the file already holds costs no write.
TEST_F(DurableWriterTest, EveryWayOutOfTheSpacingWritesAndUnchangedTextsCostNothing) {
  auto reaches = [&](const std::string& name, const std::string& text) {
    for (int i = 0; i < 500 && Disk(name) != text; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return Disk(name) == text;
  };
  StartHeld();
  DurableWriter::Submit(File("soon.json"), "1");
  DurableWriter::FlushSoon();
  EXPECT_TRUE(reaches("soon.json", "1"));

  DurableWriter::Submit(File("soon.json"), "2");
  DurableWriter::SetSpacing(0);
  EXPECT_TRUE(reaches("soon.json", "2"));

  DurableWriter::SetSpacing(60);
  DurableWriter::Submit(File("last.json"), "3");
  DurableWriter::Stop();
  EXPECT_EQ(Disk("last.json"), "3");

  const uint64_t before = AtomicFile::DurableWrites();
  DurableWriter::Submit(File("last.json"), "3");  // no thread: written (or not) before Submit returns
  EXPECT_EQ(AtomicFile::DurableWrites(), before);
  EXPECT_EQ(Written(), (std::vector<std::string>{"soon.json", "soon.json", "last.json"}));
}

// On the manual clock (the headless virtual clock) the frames' time spaces the writes, on the caller's thread.
TEST_F(DurableWriterTest, TheManualClockSpacesWritesOnTheFramesTime) {
  DurableWriter::UseManualClock();
  DurableWriter::Start();  // stays on the manual clock
  DurableWriter::SetSpacing(1.0);
  DurableWriter::Submit(File("run.json"), "1");
  EXPECT_EQ(Disk("run.json"), "1");
  DurableWriter::Submit(File("run.json"), "2");
  DurableWriter::Submit(File("other.json"), "o");
  DurableWriter::Advance(0.5);
  EXPECT_EQ(Disk("run.json"), "1");
  DurableWriter::Advance(0.5);
  EXPECT_EQ(Disk("run.json"), "2");
  EXPECT_EQ(Disk("other.json"), "(none)");
  DurableWriter::Advance(1.0);
  EXPECT_EQ(Disk("other.json"), "o");
  DurableWriter::Submit(File("run.json"), "3");
  DurableWriter::Reset();  // the end of the game writes what is left
  EXPECT_EQ(Disk("run.json"), "3");
  EXPECT_EQ(Written(), (std::vector<std::string>{"run.json", "run.json", "other.json", "run.json"}));
}

// A file that cannot be written (its folder is a file) logs one line; its text is kept, seen by reads, and written
// by a later save of another file once the disk takes it. Both with and without the thread.
TEST_F(DurableWriterTest, AFailedWriteKeepsItsTextAndTheNextSaveRetriesIt) {
  for (bool threaded : {false, true}) {
    SCOPED_TRACE(threaded ? "thread" : "at once");
    DurableWriter::Reset();
    engine::WriteFaults::Reset();
    if (threaded) StartHeld();
    fs::remove_all(folder_ / "blocked");
    std::ofstream(folder_ / "blocked") << "in the way";
    const std::string path = (folder_ / "blocked" / "record.json").string();
    engine::LogCapture log;

    DurableWriter::Submit(path, "kept");
    DurableWriter::Submit(File("other.json"), "o1");
    EXPECT_FALSE(DurableWriter::Flush());
    EXPECT_FALSE(DurableWriter::Flush());  // tried again, told once
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("blocked"), std::string::npos) << log.Errors()[0];
    int error = -1;
    EXPECT_EQ(DurableWriter::Read(path, error).value_or(""), "kept");
    EXPECT_EQ(error, 0);
    EXPECT_EQ(Disk("other.json"), "o1");

    fs::remove(folder_ / "blocked");
    DurableWriter::Submit(File("other.json"), "o2");
    EXPECT_TRUE(DurableWriter::Flush());
    EXPECT_EQ(AtomicFile::Read(path).value_or(""), "kept");
    EXPECT_FALSE(DurableWriter::Pending(path));
  }
}

// A new game in the same process does not write the former game's kept texts.
TEST_F(DurableWriterTest, ResetForgetsKeptTexts) {
  std::ofstream(folder_ / "blocked") << "in the way";
  const std::string path = (folder_ / "blocked" / "record.json").string();
  engine::LogCapture log;
  DurableWriter::Submit(path, "kept");
  ASSERT_TRUE(DurableWriter::Pending(path));
  DurableWriter::Reset();
  EXPECT_FALSE(DurableWriter::Pending(path));
  fs::remove(folder_ / "blocked");
  EXPECT_TRUE(DurableWriter::Flush());
  EXPECT_FALSE(fs::exists(path));
}

}  // namespace
