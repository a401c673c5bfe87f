/*
 * Checks the lookups of the scenery, colour scheme, daily level and advert tables against the
 * fixture folder. Each test asks for known ids first and then for unknown ones, comparing the
 * fallback value and the log line of each miss.
 */
#include <gtest/gtest.h>

#include "ConfigTestSupport.h"
#include "game/config/ADConfigManager.h"
#include "game/config/ColorListManager.h"
#include "game/config/DailyListManager.h"
#include "game/config/SceneListManager.h"

namespace pawbeat {
namespace {

using SceneColorTablesTest = testing::ConfigTest;

TEST_F(SceneColorTablesTest, SceneryLookups) {
  SceneListManager* scenes = SceneListManager::Instance();
  EXPECT_EQ(scenes->GetSceneCount(), 6);  // five sceneries: draw ids from 1 up to 6 exclusive
  EXPECT_EQ(scenes->GetScenePath(2), "Scene2");
  EXPECT_EQ(scenes->GetSceneColorId(3), 7);
  EXPECT_EQ(scenes->GetSceneIndexById(1), 0);
  // The index lookup answers -1 without logging, unlike the three lookups below, which write one
  // line each.
  EXPECT_EQ(scenes->GetSceneIndexById(9), -1);
  EXPECT_TRUE(log.Lines().empty());

  EXPECT_EQ(scenes->GetSceneInfoById(9), nullptr);
  EXPECT_EQ(scenes->GetScenePath(9), "");
  EXPECT_EQ(scenes->GetSceneColorId(9), -1);
  EXPECT_EQ(log.Errors(), std::vector<std::string>(3, "the id is not in the scene_list9"));

  scenes->Dispose();
  // The count is the number of rows plus one, so an emptied table gives 1. The lookups after
  // Dispose do not load the table again.
  EXPECT_EQ(scenes->GetSceneCount(), 1);
  EXPECT_EQ(scenes->GetSceneInfoById(1), nullptr);
}

TEST_F(SceneColorTablesTest, ColourSchemeHitAndMiss) {
  ColorListManager* colors = ColorListManager::Instance();
  const ColorList* first = colors->GetColorListByID(1);
  ASSERT_NE(first, nullptr);
  // The cell stays raw text: two colour codes joined by "&" are not split or parsed here.
  EXPECT_EQ(first->block1, "#ff8800&#ffcc00");
  EXPECT_EQ(colors->GetColorListByID(2)->playerRim, "");
  EXPECT_EQ(colors->GetColorListByID(2)->cakeColor, "#ffaa00");
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(colors->GetColorListByID(3), nullptr);
  // This message does not carry the id that was asked for.
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"the id is not in the bgcolor"});
}

TEST_F(SceneColorTablesTest, DailyLevelsAndAdvertPacing) {
  const DailyList* level = DailyListManager::Instance()->GetDailyListById(2);
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->type3, 2);
  EXPECT_EQ(level->num3, 14);
  EXPECT_EQ(DailyListManager::Instance()->GetDailyListById(8), nullptr);

  ADConfigManager* ads = ADConfigManager::Instance();
  EXPECT_EQ(ads->GetAdTime(1), 30);
  EXPECT_EQ(ads->PlayCount(1), 2);
  EXPECT_EQ(ads->NuPlayCount(1), 3);
  // A missing row gives the default time but a play count of 0, and each of the two calls logs the
  // miss.
  EXPECT_EQ(ads->GetAdTime(2), ADConfigManager::kDefaultAdTime);
  EXPECT_EQ(ads->PlayCount(2), 0);
  EXPECT_EQ(log.Errors(),
            (std::vector<std::string>{"the id is not in the daily_list8", "the id is not in the adconfig2",
                                      "the id is not in the adconfig2"}));
}

}  // namespace
}  // namespace pawbeat
