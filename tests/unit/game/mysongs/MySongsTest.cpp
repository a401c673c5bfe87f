// The player's own songs without the chart library: a fake importer stands in for it (the real one is wired by
// the app). Ids from the content hash, imports off the main thread, the chart records that spare the next start
// an import, refusals that change nothing, changed and removed MP3s, drops, and an own song's best kept in the
// progress record across a restart.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/net/Md5.h"
#include "engine/storage/PersistentFolder.h"
#include "engine/storage/Preferences.h"
#include "game/config/SceneListManager.h"
#include "game/config/SongConfigAsset.h"
#include "game/config/SongListManager.h"
#include "game/core/GameReset.h"
#include "game/gameplay/GameCtrl.h"
#include "game/gameplay/PlayerManager.h"
#include "game/mysongs/MySongs.h"
#include "game/mysongs/OwnSongIds.h"
#include "game/mysongs/OwnSongRecord.h"
#include "game/progress/UserDataCtrl.h"
#include "support/TestTempFolder.h"

namespace pawbeat::testing {
namespace {

namespace fs = std::filesystem;

// A map the track builder accepts: ten short tiles half a second apart.
std::string PlainMap() {
  std::string text = "id,time,pos_x,type,other\n";
  for (int i = 0; i < 10; ++i) text += std::to_string(i + 1) + "," + std::to_string(0.5 * i) + ",0,c1,0\n";
  return text;
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

class MySongsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameReset::ResetAll();
    engine::Log::SetEcho(false);
    folder_ = pawbeat::testsupport::ThisTestsTempFolder("mysongs");
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "data");
    previousRoot_ = engine::Resources::Root();
    engine::Resources::SetRoot(PAWBEAT_SOURCE_ASSETS);
    engine::PersistentFolder::Override((folder_ / "data").string());
    engine::Preferences::Reset();
    SongConfigAsset::instance = std::make_unique<SongConfigAsset>();
    SongConfigAsset::instance->songConfigArr.emplace();
    SongConfigAsset::instance->InitSongConfigDic();
    MySongs::InstallImporter([this](const std::string& path, const std::function<void(float)>& progress,
                                    const std::atomic<bool>& cancel) { return Import(path, progress, cancel); });
  }
  void TearDown() override {
    GameReset::ResetAll();
    MySongs::UninstallImporter();
    SongConfigAsset::instance.reset();
    engine::Resources::SetRoot(previousRoot_);
    engine::PersistentFolder::Reset();
    engine::Preferences::Reset();
    engine::Log::SetEcho(true);
    fs::remove_all(folder_);
  }

  // The fake chart maker: what the file's first line asks for ("song", "short", "long", "nobeat", else not
  // audio), on whatever thread it runs.
  ImportedChart Import(const std::string& path, const std::function<void(float)>& progress,
                       const std::atomic<bool>& cancel) {
    ++imports;
    if (std::this_thread::get_id() == mainThread) ++importsOnMainThread;
    importNice = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)));
    std::ifstream in(path);
    std::string kind;
    std::getline(in, kind);
    ImportedChart chart;
    progress(0.5f);
    while (holdImport.load() && !cancel.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (cancel.load()) return chart;
    if (kind == "song") {
      chart.title = "Fixture " + fs::path(path).stem().string();
      chart.artist = "Test";
      chart.bpm = 120;
      chart.durationSeconds = 40;
      chart.beatMaps = {PlainMap(), PlainMap(), PlainMap()};
    } else {
      chart.refusal = kind == "short"    ? ImportRefusal::TooShort
                      : kind == "long"   ? ImportRefusal::TooLong
                      : kind == "nobeat" ? ImportRefusal::NoSteadyBeat
                                         : ImportRefusal::NotAudio;
    }
    return chart;
  }

  fs::path SongsFolder() const { return folder_ / "data" / "mysongs"; }
  // Frames until no import runs (bounded by real time).
  void Settle() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (MySongs::Instance()->Busy() && std::chrono::steady_clock::now() < deadline) {
      MySongs::Instance()->Update();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(MySongs::Instance()->Busy());
  }
  // The game as a new start sees it: every manager made again from the files.
  void Restart() {
    GameReset::ResetAll();
    engine::Preferences::Reset();
    SongConfigAsset::instance = std::make_unique<SongConfigAsset>();
    SongConfigAsset::instance->songConfigArr.emplace();
    SongConfigAsset::instance->InitSongConfigDic();
  }
  static std::vector<std::string> ChartRecords(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) names.push_back(entry.path().filename().string());
    return names;
  }

  fs::path folder_;
  std::string previousRoot_;
  std::thread::id mainThread = std::this_thread::get_id();
  std::atomic<int> imports{0};
  std::atomic<int> importsOnMainThread{0};
  std::atomic<int> importNice{0};
  std::atomic<bool> holdImport{false};
  engine::LogCapture log;
};

TEST(OwnSongIdsTest, TheHashGivesThreeIdsAboveEveryOtherSongAndACollisionTakesTheNextSlot) {
  const struct {
    const char* md5;
  } hashes[] = {{"00000000000000000000000000000000"},
                {"ffffffffffffffffffffffffffffffff"},
                {"d41d8cd98f00b204e9800998ecf8427e"},
                {"29b00e2b2a2ea5c36b1bbd3c1b0ba51a"}};
  for (const auto& h : hashes) {
    const int base = OwnSongBaseId(h.md5, nullptr);
    EXPECT_GE(base, kOwnSongIdFirst) << h.md5;
    EXPECT_LE(base + kOwnSongLevels - 1, 2147483647 - 1) << h.md5;
    EXPECT_EQ(OwnSongLevel(base), 0) << h.md5;
    for (int level = 0; level < kOwnSongLevels; ++level) {
      EXPECT_TRUE(IsOwnSong(base + level));
      EXPECT_EQ(OwnSongBase(base + level), base);
      EXPECT_EQ(OwnSongLevel(base + level), level);
    }
    EXPECT_EQ(OwnSongBaseId(h.md5, nullptr), base) << "the same content, the same ids";
    // Another song holds the slot: the next one, and the one after when that is held too.
    EXPECT_EQ(OwnSongBaseId(h.md5, [&](int b) { return b == base; }), base + 3);
    EXPECT_EQ(OwnSongBaseId(h.md5, [&](int b) { return b == base || b == base + 3; }), base + 6);
  }
  EXPECT_FALSE(IsOwnSong(999999));  // the last song-pack id
  EXPECT_FALSE(IsOwnSong(1020));
}

TEST_F(MySongsTest, AnMp3InTheFolderIsImportedOffTheMainThreadAndPlaysUnderThreeIds) {
  WriteFile(SongsFolder() / "tune.mp3", "song\nbytes");
  MySongs* mine = MySongs::Instance();
  ASSERT_EQ(mine->Rows().size(), 1u);
  EXPECT_EQ(mine->Rows()[0].state, MySongRow::State::Importing);
  EXPECT_EQ(mine->Rows()[0].title, "tune");
  Settle();
  EXPECT_EQ(imports.load(), 1);
  EXPECT_EQ(importsOnMainThread.load(), 0);
  EXPECT_GT(importNice.load(), ::getpriority(PRIO_PROCESS, 0)) << "the analysis yields to the frames";
  ASSERT_EQ(mine->Rows().size(), 1u);
  const MySongRow& row = mine->Rows()[0];
  EXPECT_EQ(row.state, MySongRow::State::Ready);
  EXPECT_EQ(row.title, "Fixture tune");
  EXPECT_EQ(row.baseId, OwnSongBaseId(engine::Md5Hex("song\nbytes"), nullptr));
  SongListManager* table = SongListManager::Instance();
  const char* levels[] = {"", "hard", "expert"};
  for (int level = 0; level < kOwnSongLevels; ++level) {
    const SongList* song = table->GetSongByID(row.baseId + level);
    ASSERT_NE(song, nullptr);
    EXPECT_EQ(song->name, "Fixture tune");
    EXPECT_EQ(song->difficult, levels[level]);
    EXPECT_TRUE(SceneListManager::Instance()->sceneDic.Contains(song->sceneId));
    ASSERT_NE(SongConfigAsset::Instance()->GetSongConfigByID(row.baseId + level), nullptr);
    EXPECT_EQ(mine->AudioPath(row.baseId + level), (SongsFolder() / "tune.mp3").string());
  }
  // Kept out of the table's order: no draw, unlock or next song picks it.
  EXPECT_EQ(table->ReadData.size(), 20u);
  EXPECT_EQ(table->GetNextSongByID(row.baseId), nullptr);
  EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

TEST_F(MySongsTest, TheNextStartListsAnImportedSongWithoutImportingItAgain) {
  WriteFile(SongsFolder() / "tune.mp3", "song\nbytes");
  MySongs::Instance();
  Settle();
  const int base = MySongs::Instance()->Rows()[0].baseId;
  Restart();
  MySongs* mine = MySongs::Instance();
  EXPECT_FALSE(mine->Busy());
  ASSERT_EQ(mine->Rows().size(), 1u);
  EXPECT_EQ(mine->Rows()[0].state, MySongRow::State::Ready);
  EXPECT_EQ(mine->Rows()[0].baseId, base);
  EXPECT_NE(SongListManager::Instance()->dic.Find(base + 2), nullptr);
  EXPECT_EQ(imports.load(), 1);
}

TEST_F(MySongsTest, AChangedMp3IsImportedAgainAndARemovedOneLeavesTheList) {
  WriteFile(SongsFolder() / "tune.mp3", "song\nfirst take");
  WriteFile(SongsFolder() / "other.mp3", "song\nother");
  MySongs::Instance();
  Settle();
  const int firstBase = MySongs::Instance()->Rows()[1].baseId;  // rows in name order: other, tune
  ASSERT_EQ(MySongs::Instance()->Rows()[1].file, "tune.mp3");
  WriteFile(SongsFolder() / "tune.mp3", "song\nsecond take, longer");
  fs::remove(SongsFolder() / "other.mp3");
  Restart();
  MySongs* mine = MySongs::Instance();
  Settle();
  ASSERT_EQ(mine->Rows().size(), 1u);
  EXPECT_EQ(mine->Rows()[0].file, "tune.mp3");
  EXPECT_NE(mine->Rows()[0].baseId, firstBase);
  EXPECT_EQ(mine->Rows()[0].baseId, OwnSongBaseId(engine::Md5Hex("song\nsecond take, longer"), nullptr));
  EXPECT_EQ(imports.load(), 3);
  // One chart record left: the changed file's old one and the removed file's are gone.
  EXPECT_EQ(ChartRecords(folder_ / "data" / "mysongcharts").size(), 1u);
}

TEST_F(MySongsTest, ARefusedFileShowsItsSentenceAndChangesNothingElse) {
  const struct {
    const char* content;
    const char* sentence;
  } cases[] = {{"hello, I am a text file", "This file is not a song we can play."},
               {"short", "This song is too short (under 30 seconds)."},
               {"long", "This song is too long (over 10 minutes)."},
               {"nobeat", "We could not find a steady beat in this song."}};
  fs::create_directories(folder_ / "elsewhere");
  MySongs* mine = MySongs::Instance();
  int n = 0;
  for (const auto& c : cases) {
    const fs::path dropped = folder_ / "elsewhere" / ("file" + std::to_string(++n) + ".mp3");
    WriteFile(dropped, std::string(c.content) + "\n");
    mine->Drop(dropped.string());
    Settle();
    ASSERT_EQ(mine->Rows().size(), static_cast<size_t>(n));
    EXPECT_EQ(mine->Rows().back().state, MySongRow::State::Refused) << c.content;
    EXPECT_EQ(MySongs::Sentence(mine->Rows().back().refusal), c.sentence);
  }
  EXPECT_EQ(SongListManager::Instance()->dic.size(), 20u);
  EXPECT_TRUE(fs::is_empty(SongsFolder()));  // no copy kept
  EXPECT_EQ(ChartRecords(folder_ / "data" / "mysongcharts"), std::vector<std::string>{});
  EXPECT_FALSE(fs::exists(folder_ / "data" / "json" / "userData.json"));
  // A folder's refused file is not analysed again on every look at the folder.
  WriteFile(SongsFolder() / "bad.mp3", "short\n");
  mine->Rescan();
  Settle();
  const int analysed = imports.load();
  mine->Rescan();
  Settle();
  EXPECT_EQ(imports.load(), analysed);
  EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

TEST_F(MySongsTest, ADroppedSongIsCopiedIntoTheFolderAndTheSameContentTwiceIsOneSong) {
  const fs::path dropped = folder_ / "Downloads" / "tune.mp3";
  WriteFile(dropped, "song\nbytes");
  WriteFile(SongsFolder() / "tune.mp3", "song\nsomething else");  // the name is taken
  MySongs* mine = MySongs::Instance();
  Settle();
  holdImport = true;
  mine->Drop(dropped.string());
  mine->Update();
  ASSERT_EQ(mine->Rows().size(), 2u);
  EXPECT_EQ(mine->Rows()[1].state, MySongRow::State::Importing);
  holdImport = false;
  Settle();
  ASSERT_EQ(mine->Rows().size(), 2u);
  EXPECT_EQ(mine->Rows()[1].state, MySongRow::State::Ready);
  EXPECT_EQ(mine->Rows()[1].file, "tune (2).mp3");
  EXPECT_TRUE(fs::exists(SongsFolder() / "tune (2).mp3"));
  EXPECT_TRUE(fs::exists(dropped));  // the player's own copy stays where it was
  // The same bytes again under another name: its row says so, and nothing new is listed or copied.
  const fs::path again = folder_ / "Downloads" / "copy.mp3";
  fs::copy_file(dropped, again);
  mine->Drop(again.string());
  Settle();
  ASSERT_EQ(mine->Rows().size(), 3u);
  EXPECT_EQ(mine->Rows()[2].state, MySongRow::State::Refused);
  EXPECT_EQ(MySongs::Sentence(mine->Rows()[2].refusal), "This song is already in My songs.");
  EXPECT_FALSE(fs::exists(SongsFolder() / "copy.mp3"));
  EXPECT_EQ(SongListManager::Instance()->dic.size(), 20u + 2 * kOwnSongLevels);
  // A song named otherwise is kept as an .mp3, so the next start finds it.
  const fs::path unnamed = folder_ / "Downloads" / "recording.audio";
  WriteFile(unnamed, "song\nrecorded");
  mine->Drop(unnamed.string());
  Settle();
  ASSERT_EQ(mine->Rows().size(), 4u);
  EXPECT_EQ(mine->Rows()[3].file, "recording.mp3");
  Restart();
  EXPECT_FALSE(MySongs::Instance()->Busy());
  EXPECT_EQ(MySongs::Instance()->Rows().size(), 3u);  // the three songs; the refused drop is not remembered
}

TEST_F(MySongsTest, ADropThatCannotBeKeptInTheFolderSaysSoAndLeavesNothingBehind) {
  MySongs* mine = MySongs::Instance();
  // A folder no file can be written into: a file in its place (tests may run as root, whom no mode stops).
  fs::remove_all(SongsFolder());
  WriteFile(SongsFolder(), "not a folder");
  const fs::path dropped = folder_ / "Downloads" / "tune.mp3";
  WriteFile(dropped, "song\nbytes");
  mine->Drop(dropped.string());
  Settle();
  ASSERT_EQ(mine->Rows().size(), 1u);
  EXPECT_EQ(mine->Rows()[0].state, MySongRow::State::Refused);
  EXPECT_EQ(MySongs::Sentence(mine->Rows()[0].refusal),
            "This song could not be copied into your My songs folder: it is full or read-only.");
  EXPECT_EQ(SongListManager::Instance()->dic.size(), 20u);
  EXPECT_EQ(ChartRecords(folder_ / "data" / "mysongcharts"), std::vector<std::string>{});
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("could not be copied"), std::string::npos) << log.Errors()[0];
  // The folder back: the same drop is a song, and no half-copied file is left beside it.
  fs::remove(SongsFolder());
  fs::create_directories(SongsFolder());
  mine->Drop(dropped.string());
  Settle();
  ASSERT_EQ(mine->Rows().size(), 1u);
  EXPECT_EQ(mine->Rows()[0].state, MySongRow::State::Ready);
  EXPECT_EQ(ChartRecords(SongsFolder()), std::vector<std::string>{"tune.mp3"});
}

TEST_F(MySongsTest, AFolderCopyOfASongIsRefusedOnceAndTriedAgainWhenItsTwinGoes) {
  WriteFile(SongsFolder() / "a.mp3", "song\nbytes");
  WriteFile(SongsFolder() / "b copy.mp3", "song\nbytes");
  MySongs::Instance();
  Settle();
  EXPECT_EQ(imports.load(), 2);
  Restart();
  MySongs* mine = MySongs::Instance();
  EXPECT_FALSE(mine->Busy()) << "the copy is not analysed again at every start";
  ASSERT_EQ(mine->Rows().size(), 2u);
  EXPECT_EQ(mine->Rows()[1].refusal, ImportRefusal::Duplicate);
  // Its twin went while the game runs: the copy is the song at the next look at the folder.
  fs::remove(SongsFolder() / "a.mp3");
  mine->Rescan();
  Settle();
  ASSERT_EQ(mine->Rows().size(), 1u);
  EXPECT_EQ(mine->Rows()[0].state, MySongRow::State::Ready);
  EXPECT_EQ(imports.load(), 3);
  // And so it stays at the next start, without an import.
  Restart();
  mine = MySongs::Instance();
  EXPECT_FALSE(mine->Busy());
  EXPECT_EQ(imports.load(), 3);
  ASSERT_EQ(mine->Rows().size(), 1u);
  EXPECT_EQ(mine->Rows()[0].state, MySongRow::State::Ready);
  EXPECT_EQ(mine->Rows()[0].file, "b copy.mp3");
  EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

TEST_F(MySongsTest, AnUnchangedRefusedFileIsShownRefusedAtTheNextStartWithoutAnalysingItAgain) {
  WriteFile(SongsFolder() / "a notes.mp3", "hello, I am a text file\n");
  WriteFile(SongsFolder() / "b short.mp3", "short\n");
  WriteFile(SongsFolder() / "c nobeat.mp3", "nobeat\n");
  WriteFile(SongsFolder() / "d tune.mp3", "song\nbytes");
  MySongs::Instance();
  Settle();
  ASSERT_EQ(imports.load(), 4);
  const std::vector<ImportRefusal> refusals = {ImportRefusal::NotAudio, ImportRefusal::TooShort,
                                               ImportRefusal::NoSteadyBeat, ImportRefusal::None};
  const auto expectRows = [&](const std::vector<ImportRefusal>& expected) {
    const std::vector<MySongRow>& rows = MySongs::Instance()->Rows();
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].state, expected[i] == ImportRefusal::None ? MySongRow::State::Ready : MySongRow::State::Refused)
          << rows[i].file;
      EXPECT_EQ(rows[i].refusal, expected[i]) << rows[i].file;
    }
  };
  Restart();
  EXPECT_FALSE(MySongs::Instance()->Busy());
  expectRows(refusals);
  EXPECT_EQ(imports.load(), 4);

  // A changed file is tried again (and may be a song now); a removed one leaves the list and its record goes.
  WriteFile(SongsFolder() / "b short.mp3", "song\nlonger now");
  fs::remove(SongsFolder() / "c nobeat.mp3");
  Restart();
  Settle();
  EXPECT_EQ(imports.load(), 5);
  expectRows({ImportRefusal::NotAudio, ImportRefusal::None, ImportRefusal::None});
  EXPECT_EQ(ChartRecords(folder_ / "data" / "mysongcharts" / "refused").size(), 1u);
  EXPECT_EQ(log.Errors(), std::vector<std::string>{});

  // A record that is not one, or not this file's: one line each, and the file is analysed as if never seen.
  const fs::path refused = folder_ / "data" / "mysongcharts" / "refused";
  const fs::path record = refused / ChartRecords(refused)[0];
  const std::string good = [&] {
    std::ifstream in(record);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }();
  const struct {
    const char* what;
    std::string text;
    const char* line;
  } broken[] = {
      {"garbage", "\x01\x02 not json", "not a JSON object"},
      {"a later format", R"({"format": 9})", "an unknown format"},
      {"an unknown reason", R"({"format": 1, "file": "a notes.mp3", "size": 24, "modified": 1, "md5": "x",
                                "refusal": "too_loud"})",
       "an unknown refusal"},
      {"a missing field", R"({"format": 1, "file": "a notes.mp3"})", "a missing or mistyped field"},
  };
  for (const auto& b : broken) {
    WriteFile(record, b.text);
    log.Clear();
    const int before = imports.load();
    Restart();
    Settle();
    EXPECT_EQ(imports.load(), before + 1) << b.what;
    ASSERT_EQ(log.Errors().size(), 1u) << b.what;
    EXPECT_NE(log.Errors()[0].find(b.line), std::string::npos) << b.what << ": " << log.Errors()[0];
    expectRows({ImportRefusal::NotAudio, ImportRefusal::None, ImportRefusal::None});
  }
  // Another file's record copied under this one's name does not shadow it.
  WriteFile(record, good);
  WriteFile(refused / "0123456789abcdef0123456789abcdef.json", good);
  log.Clear();
  Restart();
  Settle();
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("filed under another file's name"), std::string::npos) << log.Errors()[0];
  expectRows({ImportRefusal::NotAudio, ImportRefusal::None, ImportRefusal::None});
}

TEST_F(MySongsTest, ARemovedSongLeavesTheSongTableOnceNoRunHoldsItAndComesBackWithItsMp3) {
  WriteFile(SongsFolder() / "tune.mp3", "song\nbytes");
  MySongs* mine = MySongs::Instance();
  Settle();
  const int base = mine->Rows()[0].baseId;
  const auto inTable = [&](int id) {
    return SongListManager::Instance()->dic.Contains(id) && SongConfigAsset::Instance()->songConfigDic->count(id) != 0;
  };
  // A paused run of the hard chart: the ids stay while the run holds them, the row goes at once.
  GameCtrl::Instance()->curState = GameState::GamePause;
  PlayerManager::Instance()->ToPalyMp3ID = base + 1;
  log.Clear();  // the ball controller misses the scene this test has none of
  fs::rename(SongsFolder() / "tune.mp3", folder_ / "tune.mp3");
  mine->Rescan();
  EXPECT_TRUE(mine->Rows().empty());
  EXPECT_EQ(mine->AudioPath(base + 1), "");
  for (int level = 0; level < kOwnSongLevels; ++level) EXPECT_TRUE(inTable(base + level)) << level;
  // Another song readied: they go.
  PlayerManager::Instance()->ToPalyMp3ID = 1001;
  mine->Update();
  for (int level = 0; level < kOwnSongLevels; ++level) EXPECT_FALSE(inTable(base + level)) << level;
  EXPECT_EQ(SongListManager::Instance()->dic.size(), 20u);
  // Back in the folder in the same session: listed again under the same ids.
  fs::rename(folder_ / "tune.mp3", SongsFolder() / "tune.mp3");
  mine->Rescan();
  Settle();
  ASSERT_EQ(mine->Rows().size(), 1u);
  EXPECT_EQ(mine->Rows()[0].state, MySongRow::State::Ready);
  EXPECT_EQ(mine->Rows()[0].baseId, base);
  for (int level = 0; level < kOwnSongLevels; ++level) EXPECT_TRUE(inTable(base + level)) << level;
  EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

TEST_F(MySongsTest, ASongWhoseSlotAnotherSongHoldsTakesTheNextAndKeepsItAfterARestart) {
  // A song listed before under the ids the new file's hash asks for.
  const std::string bytes = "song\nnew";
  const int wanted = OwnSongBaseId(engine::Md5Hex(bytes), nullptr);
  WriteFile(SongsFolder() / "older.mp3", "song\nolder");
  OwnSongRecord older;
  older.file = "older.mp3";
  ASSERT_TRUE(StatOwnSongFile((SongsFolder() / "older.mp3").string(), older.size, older.modified));
  older.md5 = "0123456789abcdef0123456789abcdef";
  older.baseId = wanted;
  older.title = "Older";
  older.maps = {PlainMap(), PlainMap(), PlainMap()};
  WriteFile(folder_ / "data" / "mysongcharts" / (older.md5 + ".json"), WriteOwnSongRecord(older));
  WriteFile(SongsFolder() / "newer.mp3", bytes);
  const auto idOf = [](const std::string& file) {
    for (const MySongRow& row : MySongs::Instance()->Rows()) {
      if (row.file == file) return row.baseId;
    }
    return 0;
  };
  MySongs::Instance();
  Settle();
  EXPECT_EQ(idOf("older.mp3"), wanted);
  EXPECT_EQ(idOf("newer.mp3"), wanted + kOwnSongLevels);
  EXPECT_EQ(imports.load(), 1);
  Restart();
  EXPECT_FALSE(MySongs::Instance()->Busy());
  EXPECT_EQ(idOf("older.mp3"), wanted);
  EXPECT_EQ(idOf("newer.mp3"), wanted + kOwnSongLevels);
  EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

TEST_F(MySongsTest, AnOwnSongsBestSurvivesARestartInTheProgressRecord) {
  const int base = OwnSongBaseId("ffffffffffffffffffffffffffffffff", nullptr);  // the top of the range
  UserDataCtrl::Instance()->UpdateSongData(base + 2, 3, 123456);
  UserDataCtrl::Instance()->RecordeSongID(base + 2);
  Restart();
  UserDataCtrl* user = UserDataCtrl::Instance();
  EXPECT_EQ(user->GetSongScore(base + 2), 123456);
  EXPECT_EQ(user->GetSongStar(base + 2), 3);
  EXPECT_EQ(user->LastSongID(), base + 2);
  EXPECT_EQ(user->GetSongScore(base), -1);  // the other difficulties keep their own
  // Written as a plain number under the old keys, as older builds read it.
  std::ifstream in(folder_ / "data" / "json" / "userData.json");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("\"songID\": " + std::to_string(base + 2)), std::string::npos);
  EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace pawbeat::testing
