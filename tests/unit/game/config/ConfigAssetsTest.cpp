/*
 * Loads the beat map, pool and panel assets from the fixture folder or from files written to a
 * scratch folder, then checks their lookups and the exact error lines. Loading happens on the
 * first Instance() call or on Load(path), so load errors are compared right after it and the log
 * is cleared before the lookups are judged. The assets differ in which duplicate wins and in
 * whether a miss is logged, and the tests pin both.
 */
#include <gtest/gtest.h>

#include "ConfigTestSupport.h"
#include "game/config/PanelConfigAsset.h"
#include "game/config/PoolConfigAsset.h"
#include "game/config/SongConfigAsset.h"

namespace pawbeat {
namespace {

using ConfigAssetsTest = testing::ConfigTest;

TEST_F(ConfigAssetsTest, BeatMapsLoadFromTheFolderByFileName) {
  SongConfigAsset* maps = SongConfigAsset::Instance();
  // The file "notes" has no song id in its name, so it is reported and left out, and the two
  // numbered maps still load.
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"the beat map file name is not a song id: Config/SongConfig/notes"});
  ASSERT_TRUE(maps->songConfigArr.has_value());
  ASSERT_EQ(maps->songConfigArr->size(), 2u);

  const auto* first = maps->GetSongConfigByID(1);
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(first->size(), 5u);
  EXPECT_EQ((*first)[1].time, 0.5f);
  EXPECT_EQ((*first)[1].pos_x, -0.6f);
  EXPECT_EQ((*first)[1].type, "c2");
  EXPECT_EQ((*first)[1].other, "1");
  // The other field of the first row is an empty text, not a missing row.
  EXPECT_EQ((*first)[0].other, "");
  const auto* second = maps->GetSongConfigByID(2);  // saved with CRLF line ends
  ASSERT_NE(second, nullptr);
  EXPECT_EQ((*second)[1].type, "c5");
  EXPECT_EQ((*second)[1].pos_x, 1.2f);

  log.Clear();
  // A miss gives null and logs the id directly behind the message, with no space between them.
  EXPECT_EQ(maps->GetSongConfigByID(1001), nullptr);
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"the id is not in the dic1001"});
  EXPECT_EQ(SongConfigAsset::Instance(), maps);
}

TEST_F(ConfigAssetsTest, BeatMapAuthoringAndAMissingFolder) {
  UseScratchRoot();
  SongConfigAsset* maps = SongConfigAsset::Instance();
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"config: no beat maps found in Config/SongConfig"});
  // Without any map the dictionary is left without a value, which is not the same as an empty one,
  // and a lookup must still answer null.
  EXPECT_FALSE(maps->songConfigDic.has_value());
  EXPECT_EQ(maps->GetSongConfigByID(1), nullptr);

  // Authoring goes in three steps: make room for two maps, fill each slot with a song id and its
  // rows, then build the dictionary.
  maps->InitConfigList(2);
  SongConfig row;
  row.id = 1;
  row.type = "c1";
  maps->ConvertConfigData(0, 7, {row});
  // Slot 1 claims song 7 again with two rows, so the row count tells later which map was kept.
  maps->ConvertConfigData(1, 7, {row, row});
  log.Clear();
  maps->InitSongConfigDic();
  // One row means slot 0 won. The key is the 7 given to ConvertConfigData, not the id 1 inside the
  // row.
  EXPECT_EQ(maps->GetSongConfigByID(7)->size(), 1u);
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"config: the beat map of song 7 exists twice, the first is kept"});
}

TEST_F(ConfigAssetsTest, PoolTemplatesFirstEntryOfATypeWins) {
  PoolConfigAsset* pools = PoolConfigAsset::Instance();
  // The index in the message is the entry's place in the file, and the skipped entry is missing
  // from configArr, which ends up with three.
  EXPECT_EQ(log.Errors(),
            std::vector<std::string>{"Config/PoolConfig configArr[3]: no known poolType, the entry is skipped"});
  ASSERT_EQ(pools->configArr.size(), 3u);
  EXPECT_EQ(pools->GetConfigByType(PoolType::Block)->templatePath, "Prefab/Block/Block");
  EXPECT_EQ(pools->GetConfigByType(PoolType::Diamond)->templatePath, "Prefab/Item/Diamond");
  EXPECT_EQ(pools->GetConfigByType(EffectPoolType::BallEffect)->templatePath, "Prefab/Effect/BallEffect");
  log.Clear();
  // An unknown pool type answers null without a log line, unlike the panel lookup below.
  EXPECT_EQ(pools->GetConfigByType(PoolType::Cake), nullptr);
  EXPECT_EQ(pools->GetConfigByType(EffectPoolType::FlyEffect), nullptr);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ConfigAssetsTest, PanelDefinitionsLaterEntryOfATypeWins) {
  PanelConfigAsset* panels = PanelConfigAsset::Instance();
  const PanelConfig* game = panels->GetPanelConfigByType(PanelType::GamePanel);
  ASSERT_NE(game, nullptr);
  // The later GamePanel entry replaced the earlier one, the reverse of the pool rule.
  EXPECT_EQ(game->templatePath, "Panel/GamePanelNew");
  EXPECT_EQ(game->panelLayer, PanelLayer::SeondLayer);
  EXPECT_EQ(panels->GetPanelConfigByType(PanelType::TipPanel)->LogicType, "TipLogic");
  // This must be checked before the StorePanel lookup, because that miss writes an error.
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(panels->GetPanelConfigByType(PanelType::StorePanel), nullptr);
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"the config is not in dic"});
}

TEST_F(ConfigAssetsTest, EmptyOrBrokenAssetsFindNothing) {
  UseScratchRoot();
  WriteResource("Config/PanelConfig.json", R"({ "panelArr": [] })");
  // Load reads the given path directly, so the test can read several files without the shared
  // instance.
  auto empty = PanelConfigAsset::Load("Config/PanelConfig");
  EXPECT_FALSE(empty->panelDic.has_value());
  EXPECT_EQ(empty->GetPanelConfigByType(PanelType::GamePanel), nullptr);
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"the config is not in dic"});

  log.Clear();
  // The text stops inside the first entry, so nothing of it may be kept: configArr stays empty and
  // one error names the file.
  WriteResource("Config/PoolConfig.json", R"({ "configArr": [ {"poolType": "Block", )");
  auto broken = PoolConfigAsset::Load("Config/PoolConfig");
  EXPECT_TRUE(broken->configArr.empty());
  auto missing = PanelConfigAsset::Load("Config/Nothing");
  EXPECT_FALSE(missing->panelDic.has_value());
  EXPECT_EQ(log.Errors(), (std::vector<std::string>{"config: the config asset is not a JSON object: Config/PoolConfig",
                                                    "config: the config asset is missing: Config/Nothing"}));
}

}  // namespace
}  // namespace pawbeat
