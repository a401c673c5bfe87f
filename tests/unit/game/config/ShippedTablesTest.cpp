/*
 * Loads the real game tables and checks the links between them: songs to sceneries and score
 * files, sceneries to colour rows, daily levels to balls. The managers load through their
 * singletons after the fixture has pointed the resource root at the shipped assets. A test ends by
 * requiring an empty log, so a bad cell or a failed lookup made along the way fails it too. Value
 * ranges are checked row by row, with the row's id in the failure text.
 */
#include <gtest/gtest.h>

#include <set>

#include "ConfigTestSupport.h"
#include "game/config/ADConfigManager.h"
#include "game/config/ColorListManager.h"
#include "game/config/ColorParse.h"
#include "game/config/CsvCell.h"
#include "game/config/DailyListManager.h"
#include "game/config/PanelConfigAsset.h"
#include "game/config/PlayerInfoManager.h"
#include "game/config/PoolConfigAsset.h"
#include "game/config/SceneListManager.h"
#include "game/config/SongListManager.h"

namespace pawbeat {
namespace {

// The tables the game ships with: they load without a single error line and hold what the game relies on.
class ShippedTablesTest : public testing::ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    // This has to follow the base set-up and come before the first Instance call in a test, so
    // that the tables are read from the shipped assets.
    engine::Resources::SetRoot(testing::SourceAssetsRoot());
  }
};

TEST_F(ShippedTablesTest, SongsAndSceneriesAndColours) {
  SongListManager* songs = SongListManager::Instance();
  // Stops the test on a short table, because front() on an empty vector is undefined.
  ASSERT_GE(songs->ReadData.size(), 6u);
  EXPECT_EQ(songs->ReadData.front().id, 1001);  // every new player's unlocked song
  int hard = 0, expert = 0;
  for (const SongList& song : songs->ReadData) {
    // The comparison adds 1 or 0, so the sums count the songs of each difficulty.
    hard += song.difficult == "hard";
    expert += song.difficult == "expert";
    EXPECT_TRUE(song.difficult.empty() || song.difficult == "hard" || song.difficult == "expert") << song.id;
    EXPECT_TRUE(song.label.empty() || song.label == "hot" || song.label == "new") << song.id;
    EXPECT_GT(song.speed, 0.0f) << song.id;
    // -1 means that the song names no scenery; otherwise the id must lie in 1 to 4, the range that
    // the scenery count below allows.
    EXPECT_TRUE(song.sceneId == -1 || (song.sceneId >= 1 && song.sceneId < 5)) << song.id;
  }
  EXPECT_GE(hard, 2);
  EXPECT_GE(expert, 2);
  // Every listed song has a score for the composer, which turns it into the song's audio and beat map.
  const std::filesystem::path scores = testing::SourceAssetsRoot() + "/songs";
  // The scores are checked just where their folder is present, so a checkout without it still
  // passes.
  if (std::filesystem::is_directory(scores)) {
    for (const SongList& song : songs->ReadData) {
      EXPECT_TRUE(std::filesystem::exists(scores / (std::to_string(song.id) + ".json"))) << song.id;
    }
  }

  SceneListManager* scenes = SceneListManager::Instance();
  // GetSceneCount is one more than the number of rows, so 5 stands for four sceneries.
  ASSERT_EQ(scenes->GetSceneCount(), 5);
  ColorListManager* colors = ColorListManager::Instance();
  for (const SceneInfo& scene : scenes->ReadData) {
    // A scenery with colorState 7 needs the rows 7, 8 and 9 in the colour table.
    for (int row = scene.colorState; row < scene.colorState + 3; ++row) {  // each scenery cycles three rows
      const ColorList* c = colors->GetColorListByID(row);
      ASSERT_NE(c, nullptr) << row;
      for (const std::string* text : {&c->topColor, &c->bottomColor, &c->propLightColor, &c->cakeColor}) {
        EXPECT_TRUE(ParseHtmlColor(*text).has_value()) << row << " " << *text;
      }
      // block1 may hold several colours joined by '&', and each part has to parse by itself.
      for (const std::string& part : csv::Split(c->block1, '&')) EXPECT_TRUE(ParseHtmlColor(part)) << row;
      // The rim colour is optional, so an empty cell passes, but a filled one must be a valid
      // colour.
      EXPECT_TRUE(c->playerRim.empty() || ParseHtmlColor(c->playerRim)) << row;
    }
  }
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ShippedTablesTest, BallsDailyLevelsAndAdvertPacing) {
  PlayerInfoManager* balls = PlayerInfoManager::Instance();
  ASSERT_GE(balls->ReadData.size(), 28u);
  EXPECT_EQ(balls->GetPlayerInfoByID(8)->lockType, "0");  // the default ball is free
  EXPECT_EQ(balls->GetPlayerInfoByID(3)->lockType, "4");  // given by the sign-in calendar
  EXPECT_EQ(balls->GetPlayerInfoByID(11)->lockType, "4");
  EXPECT_NE(balls->GetPlayerInfoByID(5)->lockType, "4");  // the first reward-ball target can be a target
  for (const PlayerInfo& ball : balls->ReadData) {
    // The getters answer -1 for text that is not a number, so a result of 0 or more shows that the
    // cell was parsed.
    EXPECT_GE(balls->GetLockTypeById(ball.id), 0) << ball.id;
    EXPECT_GE(balls->GetCostByID(ball.id), 0) << ball.id;
    // The raw text is compared, so the price range applies to a plain "1" and not to a combined
    // type such as "1_1".
    if (ball.lockType == "1") {
      EXPECT_GE(balls->GetCostByID(ball.id), 300) << ball.id;
      EXPECT_LE(balls->GetCostByID(ball.id), 5000) << ball.id;
    }
  }
  // No progress is installed here, so ball 28 must be the last ball that is neither owned nor of
  // lock type "4".
  EXPECT_EQ(balls->GetPlayerID(0), 28);  // no reward ball yet: the last candidate

  DailyListManager* daily = DailyListManager::Instance();
  for (int level = 1; level <= 7; ++level) {
    const DailyList* row = daily->GetDailyListById(level);
    ASSERT_NE(row, nullptr) << level;
    // With type3 equal to 2, num3 is the id of a ball. That ball must have lock type "4", which
    // keeps it out of the reward-ball candidates.
    if (row->type3 == 2) {
      EXPECT_EQ(balls->GetPlayerInfoByID(row->num3)->lockType, "4") << level;
    }
  }
  EXPECT_EQ(ADConfigManager::Instance()->GetAdTime(1), 30);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ShippedTablesTest, AssetConfigsLoadCleanly) {
  EXPECT_NE(PoolConfigAsset::Instance()->GetConfigByType(PoolType::Block), nullptr);
  EXPECT_NE(PanelConfigAsset::Instance()->GetPanelConfigByType(PanelType::LoadingPanel), nullptr);
  EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace pawbeat
