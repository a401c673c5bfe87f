// Song packs through a local pawbeat-cdn: the index fetched at start by a signed file address, its songs listed
// after the packaged ones, their audio downloaded and checked against the index, a damaged entry refused while
// the others load, and the cached index used when the server is gone.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "CdnFixture.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/net/Md5.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/PersistentFolder.h"
#include "engine/storage/Settings.h"
#include "game/config/SongConfigAsset.h"
#include "game/config/SongListManager.h"
#include "game/core/AppConstant.h"
#include "game/core/GameLoop.h"
#include "game/core/GameReset.h"
#include "game/net/SongPackManager.h"
#include "game/net/WebRequestManager.h"
#include "unit/engine/audio/AudioTestFiles.h"

namespace fs = std::filesystem;
using pawbeat::SongAudioSource;
using pawbeat::SongListManager;
using pawbeat::SongPackManager;

namespace nettest {
namespace {

// Nine notes with ids 1 to 9, 0.5 apart on the time column, from 0 to 4. Entry() stores the whole
// text as one JSON string, so dump() escapes its line breaks.
constexpr const char* kMap =
    "id,time,pos_x,type,other\n1,0,0,c5,0\n2,0.5,0.4,c1,0\n3,1,-0.4,c1,0\n4,1.5,0,c1,0\n5,2,0,c3,0\n"
    "6,2.5,0,c4,0\n7,3,0,c1,0\n8,3.5,0,c1,0\n9,4,0,c1,0\n";

class SongPackDownloadTest : public CdnFixture {
 protected:
  // The base SetUp() has to run before the folders and settings are made, because folder_ and
  // Base() come from it. Roots and settings must be in place before a test first asks for
  // SongPackManager.
  void SetUp() override {
    pawbeat::GameReset::ResetAll();
    CdnFixture::SetUp();
    fs::create_directories(folder_ / "assets" / "CSV");
    std::ofstream(folder_ / "assets" / "CSV" / "song_list.csv")
        << "id,name,icon,sceneId,speed,isDownload,label,difficult\n1001,Packaged,song_1001,1,9,0,new,\n";
    previousRoot_ = engine::Resources::Root();
    engine::Resources::SetRoot((folder_ / "assets").string());
    engine::PersistentFolder::Override((folder_ / "data").string());
    pawbeat::AppConstant::Configure(720, 1560, (folder_ / "assets").string(), (folder_ / "data").string(),
                                    (folder_ / "assets").string());
    // Both bases name the fixture's server, so the index and the audio come from one place. The
    // index path matches the file ServePack() adds.
    for (auto [key, value] : {std::pair{"download.songBase", Base()},
                              {"download.fileBase", Base()},
                              {"download.songKey", std::string(kSongKey)},
                              {"download.fileKey", std::string(kFileKey)},
                              {"download.packIndex", std::string("/packs/index.json")}}) {
      engine::Settings::Set(key, value);
    }
    engine::AudioSystem::Open(engine::AudioOutput::Virtual);
    mp3_ = Mp3();
    // A fatal failure here makes gtest skip the test body but still run TearDown().
    ASSERT_FALSE(mp3_.empty()) << "lame could not encode the test song";
  }
  // The game's objects are reset first, while the audio system, asset root and data folder they
  // may use are still set up. The base goes last, as the others point into its folder.
  void TearDown() override {
    pawbeat::GameReset::ResetAll();
    engine::AudioSystem::Close();
    engine::Resources::SetRoot(previousRoot_);
    engine::PersistentFolder::Reset();
    CdnFixture::TearDown();
  }

  static std::string Mp3() {
    // Encoded once per process and then copied for each test. A failed encode is kept as an empty
    // string too, so each later SetUp() in the same process stops at its assertion.
    static const std::string bytes = [] {
      std::string path = audiotest::EncodeMp3("pack-song", audiotest::ToneWithClick(44100, 3.0, -1), 44100, "-b 96");
      auto data = path.empty() ? std::vector<uint8_t>{} : audiotest::ReadBytes(path);
      return std::string(data.begin(), data.end());
    }();
    return bytes;
  }
  // Size and digest are taken from mp3_, the same bytes ServePack() writes, so an entry matches
  // its audio until a test alters a field. SetUp() must have filled mp3_.
  nlohmann::json Entry(int id) const {
    return {{"id", id},
            {"name", "Pack " + std::to_string(id)},
            {"icon", "song_1001"},
            {"sceneId", -1},
            {"speed", 9},
            {"label", "new"},
            {"difficult", ""},
            {"map", kMap},
            {"mp3Size", mp3_.size()},
            {"mp3Md5", engine::Md5Hex(mp3_)}};
  }
  // Writes the index as given and one audio file per entry, named by the entry's final id; a
  // changed id moves the file, while a changed digest leaves good audio behind. Call it before the
  // manager starts its fetch.
  void ServePack(const nlohmann::json& songs) {
    AddFile("packs/index.json", nlohmann::json{{"format", 1}, {"songs", songs}}.dump());
    for (const auto& song : songs) {
      std::ofstream(folder_ / "songs" / (std::to_string(song["id"].get<int>()) + ".mp3"), std::ios::binary) << mp3_;
    }
  }
  // Frames of the game loop at real time until `done` or `limitMs`.
  bool RunUntil(const std::function<bool()>& done, int limitMs = 5000) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    // The condition is tested before the deadline, so one met during the last frame still counts,
    // and one that already holds runs no frame.
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      pawbeat::GameLoop::Step(0.001);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  std::vector<int> ListedIds() const {
    std::vector<int> ids;
    for (const auto& song : SongListManager::Instance()->GetSongList()) ids.push_back(song.id);
    return ids;
  }
  // "" when the song loaded, else the failure text.
  std::string Load(int id) {
    // Empty until a callback runs, which keeps "not ended yet" apart from the empty text that
    // means success.
    std::optional<std::string> result;
    pawbeat::WebRequestManager::Instance()->DownLoadSongByID(
        id, {}, SongAudioSource::SuccessBack::FromCallable([&](int, engine::AudioClipPtr) { result = ""; }),
        SongAudioSource::FailBack::FromCallable([&](std::string e) { result = e; }), false);
    // EXPECT rather than ASSERT, since gtest's fatal assertions can't be used in a function that
    // returns a value.
    EXPECT_TRUE(RunUntil([&] { return result.has_value(); })) << "song " << id << " never ended";
    return result.value_or("never ended");
  }
  std::string mp3_;

 private:
  std::string previousRoot_;
};

TEST_F(SongPackDownloadTest, PackSongsAreListedAfterThePackagedOnesAndPlay) {
  ServePack(nlohmann::json::array({Entry(2001), Entry(2002)}));
  // The condition's own Instance() call is this test's first use of the manager, so the pack must
  // already be served here.
  ASSERT_TRUE(RunUntil([] { return !SongPackManager::Instance()->Fetching(); }));
  EXPECT_EQ(ListedIds(), (std::vector<int>{1001, 2001, 2002}));
  EXPECT_FALSE(SongListManager::Instance()->GetDownLoadState(2001));  // downloaded, not packaged
  ASSERT_NE(pawbeat::SongConfigAsset::Instance()->GetSongConfigByID(2002), nullptr);
  EXPECT_EQ(Load(2001), "");
  EXPECT_TRUE(fs::exists(folder_ / "data" / "mp3" / "2001.mp3"));
  EXPECT_TRUE(fs::exists(SongPackManager::CachePath()));

  // Next start, no server: the cached index lists the songs and the cached song plays.
  pawbeat::GameReset::ResetAll();
  // Changed after the reset and before the next Instance(), so the new manager starts without the
  // server.
  for (const char* key : {"download.songBase", "download.fileBase"}) engine::Settings::Set(key, "");
  SongPackManager::Instance();
  // No frames run between Instance() and this check, so the cached index has to be listed at once,
  // not after a fetch.
  EXPECT_EQ(ListedIds(), (std::vector<int>{1001, 2001, 2002}));
  EXPECT_EQ(Load(2001), "");
}

TEST_F(SongPackDownloadTest, ADamagedEntryIsRefusedAndTheOthersLoad) {
  // Only the id changes: the name stays "Pack 2002", so the later GetSongName(1001) check would
  // show if this entry had replaced the packaged song.
  nlohmann::json clash = Entry(2002);
  clash["id"] = 1001;  // a packaged song's id, below the pack range
  nlohmann::json wrongDigest = Entry(2003);
  // The right length for an MD5 in hex, so the entry is accepted and the mismatch appears only
  // once the audio has arrived. That is why 2003 is still listed below.
  wrongDigest["mp3Md5"] = std::string(32, '0');
  ServePack(nlohmann::json::array({Entry(2001), clash, wrongDigest}));
  engine::LogCapture log;
  ASSERT_TRUE(RunUntil([] { return !SongPackManager::Instance()->Fetching(); }));
  EXPECT_EQ(ListedIds(), (std::vector<int>{1001, 2001, 2003}));
  // Entries are counted from 1 in the message: the clash is at array index 1 and is reported as
  // entry 2.
  EXPECT_TRUE(log.Contains("song pack server: entry 2 (song 1001) refused: has the id 1001, outside 2000-999999"));
  EXPECT_EQ(SongListManager::Instance()->GetSongName(1001), "Packaged");
  // The file arrives but is not what the pack names: removed, never played.
  EXPECT_EQ(Load(2003), SongPackManager::kDamagedText);
  EXPECT_TRUE(log.Contains("song 2003: the downloaded file's MD5 differs from the pack's; removed"));
  EXPECT_FALSE(fs::exists(folder_ / "data" / "mp3" / "2003.mp3"));
  // Loaded after the failure of 2003, to show that one damaged song doesn't stop the next
  // download.
  EXPECT_EQ(Load(2001), "");
}

TEST_F(SongPackDownloadTest, ABrokenIndexLeavesTheCachedOneInPlace) {
  ServePack(nlohmann::json::array({Entry(2001)}));
  ASSERT_TRUE(RunUntil([] { return !SongPackManager::Instance()->Fetching(); }));
  // Taken once the good fetch has ended, because the cache file must exist before Read()'s result
  // is dereferenced.
  const std::string cached = *engine::AtomicFile::Read(SongPackManager::CachePath());
  pawbeat::GameReset::ResetAll();
  // The JSON breaks off inside the songs array, so it can't be parsed. It replaces the good index
  // at the same path before the new manager asks for it.
  AddFile("packs/index.json", "{\"format\": 1, \"songs\": [");
  SongPackManager::Instance();
  // Without this wait the checks could pass on the cached list before the broken answer had even
  // arrived.
  ASSERT_TRUE(RunUntil([] { return !SongPackManager::Instance()->Fetching(); }));
  EXPECT_EQ(ListedIds(), (std::vector<int>{1001, 2001}));
  EXPECT_EQ(*engine::AtomicFile::Read(SongPackManager::CachePath()), cached);
}

}  // namespace
}  // namespace nettest
