// What the loading screen makes for the first run, a piece a frame: the ball portraits, then the screens' atlases.
#include <gtest/gtest.h>

#include "engine/ui/AtlasManager.h"
#include "game/presentation/CatIcons.h"
#include "game/ui/LoadingWarmUp.h"
#include "unit/game/ui/ScreenTestSupport.h"

namespace pawbeat::testing {
namespace {

using LoadingWarmUpTest = ScreenTest;

TEST_F(LoadingWarmUpTest, ThePortraitsComeFirstThenOneAtlasAFrame) {
  engine::AtlasManager& atlases = engine::AtlasManager::Main();
  const char* const screens[] = {"Game", "Common", "Died", "Celebrate"};
  for (const char* atlas : screens) ASSERT_FALSE(atlases.IsLoaded(atlas)) << atlas;
  LoadingWarmUp warmUp;  // (the fixture holds few of the ball templates: the others log and leave their cells)
  warmUp.Step();
  EXPECT_TRUE(CatIcons::Drawing());
  // No atlas while portraits are still waiting for their frame.
  Step();
  warmUp.Step();
  EXPECT_FALSE(atlases.IsLoaded("Game"));
  int frames = 0;
  while (!warmUp.Done() && frames < 40) {
    Step();
    warmUp.Step();
    ++frames;
  }
  EXPECT_TRUE(warmUp.Done());
  EXPECT_FALSE(CatIcons::Drawing());
  for (const char* atlas : screens) EXPECT_TRUE(atlases.IsLoaded(atlas)) << atlas;
}

}  // namespace
}  // namespace pawbeat::testing
