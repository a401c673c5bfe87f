/*
 * Checks how UserDataCtrl creates, changes, saves and reloads the player record. Calls go in
 * through Ctrl(), and results are read back from its getters, from the text of userData.json, or
 * after Restart(), which drops the state in memory and loads again from the same folder. The file
 * starts with a three-byte UTF-8 mark that has to be cut off before parsing. Tests that plant a
 * file do so before the record is loaded, since a record already in memory would not see it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ProgressTestSupport.h"
#include "game/config/ProgressQueries.h"
#include "game/core/JsonDataTool.h"
#include "game/progress/UserDataCtrl.h"

namespace pawbeat {
namespace {

using testing::ProgressTest;
using Json = nlohmann::ordered_json;

class UserDataCtrlTest : public ProgressTest {
 protected:
  UserDataCtrl* Ctrl() { return UserDataCtrl::Instance(); }
  // The file as the next start of the game reads it.
  Json FileJson() const { return Json::parse(FileText().substr(3)); }
  // A new process: the record comes back from the file.
  UserDataCtrl* Restart() {
    // The reset has to come before Instance(), or the record still in memory would be handed back
    // and nothing would be read. The folder override stays in place, so the new record finds the
    // old files.
    GameReset::ResetAll();
    // Makes the preferences come from their stored file again, so a value that was held only in
    // memory does not pass for a saved one.
    engine::Preferences::Reset();
    return UserDataCtrl::Instance();
  }
};

TEST_F(UserDataCtrlTest, FirstStartWritesTheDefaultRecordWithKeysInDeclarationOrder) {
  // The clock is fixed by the fixture, so this value equals the stamps written during the load
  // below and they can be compared exactly.
  int32_t now = ProgressClock::Now();
  UserDataCtrl* ctrl = Ctrl();
  std::string text = FileText();
  ASSERT_TRUE(text.starts_with("\xEF\xBB\xBF"));
  Json file = FileJson();

  // ordered_json keeps members in the order of the file, whereas the library's default json type
  // sorts them by name, so this list shows the order really written.
  std::vector<std::string> keys;
  for (auto& [key, value] : file.items()) keys.push_back(key);
  const std::vector<std::string> expected = {
      "levelID",        "goldCost",       "playerID",      "starCount",       "gradeCount",     "lastTimeStamp",
      "NewPlayer",      "gradeState",     "songList",      "lastSongID",      "sceneID",        "playerList",
      "sceneList",      "vibrationState", "soundVolmue",   "sensitivityVal",  "totalGameNum",   "languageIndex",
      "soundState",     "firstOpenTime",  "signOpenTime",  "playSongCount",   "interShowCount", "rewardShowCount",
      "celebrateCount", "signDay",        "signTime",      "lockPlayer",      "lockPlayerList", "dailyTime",
      "dailyList",      "gainList",       "openDailyTime", "dailyPointState", "nextDailyTime",  "cakeNum",
      "dailySongId",    "dailyIndex"};
  EXPECT_EQ(keys, expected);

  EXPECT_EQ(file["goldCost"], 0);
  EXPECT_EQ(file["playerID"], 8);
  EXPECT_EQ(file["playerList"], Json::parse("[8]"));
  EXPECT_EQ(file["songList"], Json::parse(R"([{"songID":1001,"star":0,"score":0,"lockType":1}])"));
  EXPECT_EQ(file["lastSongID"], 1001);
  EXPECT_EQ(file["sceneID"], 1);
  EXPECT_EQ(file["sceneList"], Json::parse("[1]"));
  EXPECT_EQ(file["dailyList"], Json::parse(R"([{"lvIndex":0,"lockState":0},{"lvIndex":1,"lockState":0},
                                                {"lvIndex":2,"lockState":0}])"));
  EXPECT_EQ(file["lockPlayer"], Json::parse(R"({"playerID":5,"progressValue":0})"));
  EXPECT_EQ(file["dailyIndex"], 1);
  EXPECT_EQ(file["soundState"], 1);
  EXPECT_EQ(file["vibrationState"], 1);
  EXPECT_EQ(file["languageIndex"], 1);
  EXPECT_EQ(file["nextDailyTime"], 0);
  for (const char* stamp : {"lastTimeStamp", "firstOpenTime", "dailyTime"}) EXPECT_EQ(file[stamp], now) << stamp;
  // Floats are written as decimals.
  EXPECT_NE(text.find("\"soundVolmue\": 1.0,"), std::string::npos);
  // Looked up in the text because the parsed values 3 and 3.0 compare equal and would not show how
  // the number was written.
  EXPECT_NE(text.find("\"sensitivityVal\": 3.0,"), std::string::npos);
  // Indented, one member per line.
  EXPECT_NE(text.find("{\n  \"levelID\": 0,\n  \"goldCost\": 0,\n"), std::string::npos);

  EXPECT_TRUE(ctrl->IsNewPlayer());
  EXPECT_TRUE(ctrl->GainedPlayer(8));
  EXPECT_EQ(ctrl->GetSongLockType(1001), 1);
  EXPECT_EQ(ctrl->GetSongScore(1001), 0);
  // The preferences hold the same text without the three-byte mark; this is the copy used when the
  // file cannot be parsed.
  EXPECT_EQ(engine::Preferences::GetString("json/userData.json"), text.substr(3));
  EXPECT_TRUE(log.Errors().empty());
}

// A volume no float can hold costs the volume only: one line naming the key, the default, the rest of the record
// kept; the next save writes a finite volume.
TEST_F(UserDataCtrlTest, AVolumeOutOfFloatRangeFallsBackToItsDefaultAlone) {
  // Moves the gold off its default of 0, so that 250 after the restart proves the rest of the
  // record was kept.
  Ctrl()->UpdateGold(250);
  std::string text = FileText();
  const std::string volume = "\"soundVolmue\": 1.0,";
  ASSERT_NE(text.find(volume), std::string::npos);
  // 1e39 is valid JSON and fits a double, but the largest float is about 3.4e38, so the parse
  // succeeds and only the conversion of this one value fails.
  text.replace(text.find(volume), volume.size(), "\"soundVolmue\": 1e39,");
  ASSERT_TRUE(engine::AtomicFile::Replace(UserFile(), text));
  // Leaves only the lines logged by the restart to be counted below.
  log.Clear();
  UserDataCtrl* ctrl = Restart();
  EXPECT_EQ(ctrl->GoldNum(), 250);
  EXPECT_FLOAT_EQ(ctrl->SoundVolume(), 1.0f);
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("'soundVolmue'"), std::string::npos) << log.Errors()[0];
  // Any change saves the whole record, which puts the default volume into the file in place of
  // 1e39.
  ctrl->UpdateGold(1);
  EXPECT_NE(FileText().find(volume), std::string::npos);
}

// Covers four shapes of data: a plain number, an appended song entry, the replaced reward ball (5
// becomes 6) and an entry in the list of received balls.
TEST_F(UserDataCtrlTest, ChangesSurviveARestart) {
  Ctrl()->UpdateGold(250);
  Ctrl()->UpdateSongData(1002, 2, 740);
  Ctrl()->UpdateLockPlayer(6);
  Ctrl()->UpdateGainPlayer(7, false);
  UserDataCtrl* again = Restart();
  EXPECT_EQ(again->GoldNum(), 250);
  EXPECT_EQ(again->GetSongScore(1002), 740);
  ASSERT_NE(again->LockPlayer(), nullptr);
  EXPECT_EQ(again->LockPlayer()->playerID, 6);
  EXPECT_TRUE(again->GetShopState());
}

TEST_F(UserDataCtrlTest, ResultsKeepTheBestStarsAndTheBestScoreEachOnItsOwn) {
  struct Run {
    int star, score;
    int bestStar, bestScore;
  };
  const Run runs[] = {
      {1, 500, 1, 500},  // the first result appends the entry
      {0, 300, 1, 500},  // worse on both: nothing changes
      {3, 200, 3, 500},  // more stars, lower score: only the stars rise
      {2, 900, 3, 900},  // fewer stars, higher score: only the score rises
  };
  for (const Run& run : runs) {
    Ctrl()->UpdateSongData(1003, run.star, run.score);
    EXPECT_EQ(Ctrl()->GetSongStar(1003), run.bestStar);
    EXPECT_EQ(Ctrl()->GetSongScore(1003), run.bestScore);
    EXPECT_EQ(Ctrl()->GetSongLockType(1003), 0) << "a result does not unlock";
  }
  // The default entry 1001 plus one entry for 1003: four results for one song share a single
  // entry.
  EXPECT_EQ(Ctrl()->Data().songList.size(), 2u);
  // A song without an entry: a first result of 0 is still a new best.
  EXPECT_EQ(Ctrl()->GetSongScore(1009), -1);
  EXPECT_LT(Ctrl()->GetSongScore(1009), 0);
}

TEST_F(UserDataCtrlTest, AddSongDataUnlocksWithoutDuplicatingAndKeepsTheResult) {
  // The result creates the entry for 1002 still locked. The first AddSongData then finds it and
  // sets lockType to 1, the second changes nothing, and 1004, which has no entry, is appended
  // already unlocked with a score of 0. Together with the default 1001 that makes three entries,
  // in the order they were added.
  Ctrl()->UpdateSongData(1002, 2, 640);
  Ctrl()->AddSongData(1002);
  Ctrl()->AddSongData(1002);
  Ctrl()->AddSongData(1004);
  Ctrl()->AddSongData(1004);
  const auto& songs = Ctrl()->Data().songList;
  ASSERT_EQ(songs.size(), 3u);
  EXPECT_EQ(songs[1].songID, 1002);
  EXPECT_EQ(songs[1].lockType, 1);
  EXPECT_EQ(songs[1].star, 2);
  EXPECT_EQ(songs[1].score, 640);
  EXPECT_EQ(songs[2].songID, 1004);
  EXPECT_EQ(songs[2].lockType, 1);
  EXPECT_EQ(songs[2].score, 0);
  EXPECT_EQ(FileJson()["songList"].size(), 3u);
}

TEST_F(UserDataCtrlTest, RecordingAnUnknownSongWritesNothing) {
  Ctrl()->UpdateGold(5);
  std::string before = FileText();
  // With the file gone, any save would show itself by creating it again.
  std::filesystem::remove(UserFile());
  Ctrl()->RecordeSongID(4242);
  EXPECT_FALSE(std::filesystem::exists(UserFile())) << "nothing may be written";
  EXPECT_EQ(Ctrl()->LastSongID(), 1001);
  // 1001 has an entry, so this call does save; it was the last song already, so the file comes
  // back byte for byte the same.
  Ctrl()->RecordeSongID(1001);
  EXPECT_EQ(FileText(), before);
}

TEST_F(UserDataCtrlTest, SelectingABallListsOnlyBallsNotAlreadyOwned) {
  Ctrl()->UpdatePlayerID(1);  // bought: listed
  Ctrl()->UpdatePlayerID(1);  // already listed: no duplicate
  Ctrl()->UpdatePlayerID(8);  // free by the table: not listed again
  EXPECT_EQ(Ctrl()->PlayerID(), 8);
  // 8 comes from the default record and 1 was appended by its first selection; selecting changes
  // the current ball each time but the list only once.
  EXPECT_EQ(Ctrl()->Data().playerList, (std::vector<int32_t>{8, 1}));
  EXPECT_TRUE(Ctrl()->GainedPlayer(1));
  EXPECT_FALSE(Ctrl()->GainedPlayer(5));
  // The tables ask the record through their hooks.
  EXPECT_TRUE(ProgressQueries::GainedPlayer(1));
  EXPECT_TRUE(ProgressQueries::HasSong(1001));
  EXPECT_EQ(ProgressQueries::LockPlayer()->playerID, 5);
}

TEST_F(UserDataCtrlTest, EveryOperationSavesAtOnce) {
  std::filesystem::remove(UserFile());
  EXPECT_EQ(Ctrl()->UpdateGold(0), 0);
  EXPECT_TRUE(std::filesystem::exists(UserFile())) << "UpdateGold(0) still writes";
  Ctrl()->UpdateGold(30);
  // 0 + 30 - 12 = 18: a negative amount spends, and the return value is the new balance.
  EXPECT_EQ(Ctrl()->UpdateGold(-12), 18);
  EXPECT_EQ(Ctrl()->UpdatePlaySongCount(), 1);
  EXPECT_EQ(Ctrl()->UpdateInterShowCount(), 1);
  EXPECT_EQ(Ctrl()->UpdateRewardShowCount(), 1);
  Ctrl()->UpdateNewPlayer();
  Ctrl()->UpdateSoundState(0);
  Ctrl()->UpdateVibrationState(0);
  Json file = FileJson();
  EXPECT_EQ(file["goldCost"], 18);
  EXPECT_EQ(file["playSongCount"], 1);
  // A stored 1 means the player is no longer new, so IsNewPlayer() below turns false.
  EXPECT_EQ(file["NewPlayer"], 1);
  EXPECT_EQ(file["soundState"], 0);
  EXPECT_EQ(file["vibrationState"], 0);
  EXPECT_FALSE(Ctrl()->IsNewPlayer());
}

TEST_F(UserDataCtrlTest, AnOlderFileKeepsNewDefaultsAndUnknownKeysAreIgnored) {
  // Keys found in the file replace the defaults and missing ones leave them: gold is 77, while the
  // sensitivity stays 3.0 and the daily list keeps its three entries. The unknown key is skipped
  // without an error line.
  engine::AtomicFile::Replace(UserFile(), "\xEF\xBB\xBF{\"goldCost\": 77, \"retiredKey\": [1, 2], \"playerID\": 1}");
  UserDataCtrl* ctrl = Ctrl();
  EXPECT_EQ(ctrl->GoldNum(), 77);
  EXPECT_EQ(ctrl->PlayerID(), 1);
  EXPECT_EQ(ctrl->DailyIndex(), 1);
  EXPECT_FLOAT_EQ(ctrl->Sensitivity(), 3.0f);
  EXPECT_EQ(ctrl->Data().dailyList.size(), 3u);
  EXPECT_TRUE(log.Errors().empty());
}

TEST_F(UserDataCtrlTest, TheBalanceSaturatesInsteadOfWrapping) {
  engine::AtomicFile::Replace(UserFile(), "\xEF\xBB\xBF{\"goldCost\": 2147483600}");
  // 2147483600 + 100 would be 53 above the largest 32-bit value, so the balance stops at
  // 2147483647, both in the return value and in the file.
  EXPECT_EQ(Ctrl()->UpdateGold(100), 2147483647);
  EXPECT_EQ(FileJson()["goldCost"], 2147483647);
}

TEST_F(UserDataCtrlTest, AnUnreadableFileFallsBackOnThePreferencesCopy) {
  // This save also refreshes the copy in the preferences, the only place left that holds 90 once
  // the file is cut short.
  Ctrl()->UpdateGold(90);
  engine::AtomicFile::Replace(UserFile(), "\xEF\xBB\xBF{\"goldCost\": 9");  // torn by some other tool
  UserDataCtrl* again = Restart();
  // 90 can only come from the copy: the cut text would give 9 and a default record 0.
  EXPECT_EQ(again->GoldNum(), 90);
  ASSERT_EQ(log.Errors().size(), 2u);
  // The brace follows the line break directly, so the logged text is the file's content after the
  // three-byte mark.
  EXPECT_NE(log.Errors()[0].find(" 错误的字符串解析 :\n{\"goldCost\": 9"), std::string::npos);
}

}  // namespace
}  // namespace pawbeat
