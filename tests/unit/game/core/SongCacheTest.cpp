/*
 * Checks where the song cache looks for its files and how it moves songs from the data folder to
 * the cache folder. The fixture redirects both folders by environment variables to a scratch home,
 * then resets the static path state so that lookups start afresh. Tests write small text files in
 * place of songs and tell by the content which copy survived.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/base/Log.h"
#include "engine/storage/PersistentFolder.h"
#include "game/core/SongCache.h"
#include "support/TestTempFolder.h"

namespace fs = std::filesystem;

namespace {

// Points the XDG data and cache folders into a scratch home for the test, and back afterwards.
class SongCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = pawbeat::testsupport::TestTempPath("songcache");
    fs::remove_all(home_);
    for (const char* var : {"XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
      const char* value = std::getenv(var);
      // The value is copied because a later setenv may invalidate the pointer from getenv. An
      // empty optional marks a variable that was not set, which differs from one set to an empty
      // string.
      saved_.emplace_back(var, value ? std::optional<std::string>(value) : std::nullopt);
    }
    ::setenv("XDG_DATA_HOME", (home_ / "data").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home_ / "cache").c_str(), 1);
    engine::PersistentFolder::Reset();
    pawbeat::SongCache::Reset();
    engine::Log::SetEcho(false);
  }
  void TearDown() override {
    // Variables that were unset before are removed again, not left empty. The environment is
    // restored before the resets, so paths worked out later come from the real folders.
    for (auto& [var, value] : saved_) value ? (void)::setenv(var, value->c_str(), 1) : (void)::unsetenv(var);
    engine::PersistentFolder::Reset();
    pawbeat::SongCache::Reset();
    engine::Log::SetEcho(true);
    fs::remove_all(home_);
  }
  static void Write(const fs::path& file, const std::string& text) {
    // An output stream does not create missing folders, so the parents are made first.
    fs::create_directories(file.parent_path());
    // The temporary stream closes at the end of the statement, so the text is written out before
    // the caller goes on.
    std::ofstream(file) << text;
  }
  static std::string Read(const fs::path& file) {
    // A missing file gives an empty string, because a stream that failed to open has nothing to
    // read.
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path home_;
  // The names point to string literals, so keeping bare pointers is enough.
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// Song 1001 lies in the old folder alone and is moved; 1002 lies in both, so the cache copy stays
// and the old one is dropped. That is why the log counts 1 song and the old folder disappears.
TEST_F(SongCacheTest, SongsOfTheOldPlaceMoveOnceAndTheNewerCopyWins) {
  Write(home_ / "data/pawbeat/mp3/1001.mp3", "old 1001");
  Write(home_ / "data/pawbeat/mp3/1002.mp3", "old 1002");
  Write(home_ / "cache/pawbeat/mp3/1002.mp3", "new 1002");
  engine::LogCapture capture;
  // The first lookup also triggers the move; the later ones find it already done.
  EXPECT_EQ(pawbeat::SongCache::SongPath(1001), (home_ / "cache/pawbeat/mp3/1001.mp3").string());
  EXPECT_EQ(Read(home_ / "cache/pawbeat/mp3/1001.mp3"), "old 1001");
  EXPECT_EQ(Read(home_ / "cache/pawbeat/mp3/1002.mp3"), "new 1002");
  EXPECT_FALSE(fs::exists(home_ / "data/pawbeat/mp3"));
  const std::string moved = "song cache: moved 1 songs from " + (home_ / "data/pawbeat/mp3").string() + " to " +
                            (home_ / "cache/pawbeat/mp3").string();
  EXPECT_EQ(capture.Infos(), std::vector<std::string>{moved});
  // Once: a song cached in the old place later stays there unmoved, and is still found.
  Write(home_ / "data/pawbeat/mp3/1003.mp3", "old 1003");
  EXPECT_EQ(pawbeat::SongCache::SongPath(1003), (home_ / "data/pawbeat/mp3/1003.mp3").string());
  // Song 1004 exists in neither folder, so the answer is its path in the cache folder.
  EXPECT_EQ(pawbeat::SongCache::SongPath(1004), (home_ / "cache/pawbeat/mp3/1004.mp3").string());
  EXPECT_EQ(capture.Infos().size(), 1u);
  EXPECT_TRUE(capture.Errors().empty());
}

// An overridden data folder is used for the songs as well: nothing is moved out of it, and the
// cache folder is not even created.
TEST_F(SongCacheTest, AGivenDataFolderKeepsItsSongsInside) {
  engine::PersistentFolder::Override((home_ / "player").string());
  Write(home_ / "player/mp3/1001.mp3", "song");
  EXPECT_EQ(pawbeat::SongCache::Folder(), (home_ / "player/mp3").string());
  EXPECT_EQ(pawbeat::SongCache::SongPath(1001), (home_ / "player/mp3/1001.mp3").string());
  EXPECT_TRUE(fs::exists(home_ / "player/mp3/1001.mp3"));
  EXPECT_FALSE(fs::exists(home_ / "cache"));
}

}  // namespace
