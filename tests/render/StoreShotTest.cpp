// The ball store as a player sees it: the game's scene on the packaged assets, the home screen left for the store,
// a player with gold, an owned ball, a received ball not yet looked at (red dots), a video ball part-way; one
// picture as it opens and one after an arrow and a drag turned the next cat.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/Window.h"
#include "engine/ui/PointerEvents.h"
#include "game/gameplay/GameCtrl.h"
#include "game/progress/UserDataCtrl.h"
#include "game/ui/UIPanelManager.h"
#include "game/ui/screens/store/StorePanel.h"
#include "render/ScreenShotFixture.h"

namespace {

using StoreShotTest = rendertest::ScreenShotTest;

TEST_F(StoreShotTest, TheStoreWithEverySlotStateAndTheCatLarge) {
  engine::LogCapture log;
  ASSERT_NE(BootGame(3), nullptr);

  pawbeat::UserDataCtrl* user = pawbeat::UserDataCtrl::Instance();
  user->UpdateNewPlayer();
  for (int i = 0; i < 3; ++i) user->UpdateTotalGameNum();
  user->UpdateGold(1250);
  user->UpdatePlayerID(1);  // bought earlier
  user->UpdatePlayerID(3);  // received from the sign-in calendar, not looked at yet
  user->UpdateGainPlayer(3, false);
  user->UpdatePlayerID(5);          // the ball in use
  user->UpdateUnlockPlayerList(6);  // one video of three

  pawbeat::GameCtrl::Instance()->GameReady(1001, 1, {}, false);
  auto* manager = pawbeat::UIPanelManager::Instance();
  for (int i = 0; i < 600 && !manager->IsPanelShown(pawbeat::PanelType::GamePanel); ++i) Frame();
  ASSERT_TRUE(manager->IsPanelShown(pawbeat::PanelType::GamePanel));
  manager->ClosePanel(pawbeat::PanelType::GamePanel);
  manager->OpenPanel(pawbeat::PanelType::StorePanel);
  ASSERT_TRUE(manager->IsPanelShown(pawbeat::PanelType::StorePanel));
  for (int i = 0; i < 40; ++i) Frame();  // the portraits draw with a frame, the cat settles into its idle
  const std::size_t openColours = Shot("store.png");

  auto* view = manager->GetView<pawbeat::StorePanel>(pawbeat::PanelType::StorePanel);
  ASSERT_NE(view, nullptr);
  view->OnHandleRightBtn();
  engine::PointerEventData drag;
  drag.position = {0.4f * window_->DrawableSize().x, 0.7f * window_->DrawableSize().y};
  view->OnHandleBeginDrag(drag);
  drag.position.x += 0.25f * window_->DrawableSize().x;  // a quarter of the width: a quarter turn
  view->OnHandleDrag(drag);
  for (int i = 0; i < 20; ++i) Frame();
  const std::size_t turnedColours = Shot("store_turned.png");

  std::printf("store: %zu colours on opening, %zu after the arrow and the drag\n", openColours, turnedColours);
  EXPECT_GT(openColours, 300u);
  EXPECT_GT(turnedColours, 300u);
  for (const std::string& line : log.Errors()) {
    EXPECT_EQ(line.find("Sprite not found"), std::string::npos) << line;
  }
}

}  // namespace
