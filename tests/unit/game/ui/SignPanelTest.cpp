// The sign-in calendar: seven sign-ins on seven days with their rewards, the doubled gold, what a press on a
// cell does, and the sign-in gold credited exactly once, by the shown screen that flies the coins or at once.

#include <gtest/gtest.h>

#include "engine/render/Texture.h"
#include "engine/ui/AtlasManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteAtlas.h"
#include "game/core/MessageManager.h"
#include "game/core/MessageNames.h"
#include "game/progress/ProgressClock.h"
#include "game/progress/UserDataCtrl.h"
#include "game/ui/screens/run/GamePanel.h"
#include "game/ui/screens/sign/SignPanel.h"
#include "unit/game/ui/ScreenTestSupport.h"

namespace pawbeat::testing {
namespace {

class SignPanelTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    Day(1);
    AddCatAtlas();
    UserDataCtrl* user = UserDataCtrl::Instance();
    user->UpdateNewPlayer();
    gold0 = user->GoldNum();
  }
  void TearDown() override {
    ProgressClock::Reset();
    ScreenTest::TearDown();
  }
  // The portraits of the ball days come from the "Cat" atlas the home screen draws; an index of its names here.
  static void AddCatAtlas() {
    std::string index = R"({"width": 4, "height": 4, "sprites": [)";
    for (int id = 1; id <= 28; ++id) {
      index += std::string(id > 1 ? "," : "") + R"({"name": "cat_)" + std::to_string(id) +
               R"(", "x": 0, "y": 0, "w": 4, "h": 4})";
    }
    index += "]}";
    std::string error;
    auto atlas = engine::SpriteAtlas::FromIndex("Cat", engine::Texture::Solid(0xffffffffu, "Cat"), index, error);
    ASSERT_NE(atlas, nullptr) << error;
    engine::AtlasManager::Main().Add(atlas);
  }
  // Noon of the n-th day of a month.
  static void Day(int n) { ProgressClock::SetNowLocal(2026, 3, n, 12, 0); }
  static SignPanel* Open() {
    Screens()->OpenPanel(PanelType::SignPanel);
    return ViewOf<SignPanel>(PanelType::SignPanel);
  }
  static bool Shown() { return Screens()->IsPanelShown(PanelType::SignPanel); }
  // Per cell: "done", "today" or "" (its mask), plus "!" when its red dot shows.
  static std::vector<std::string> Cells(const SignPanel& view) {
    std::vector<std::string> out;
    for (const auto& item : view.signArr) {
      std::string cell;
      if (item->maskImage->GetGameObject()->ActiveSelf()) {
        cell = item->maskImage->GetSprite()->name == "sign_img_finish" ? "done" : "today";
      }
      if (item->redPoint->GetGameObject()->ActiveSelf()) cell += "!";
      out.push_back(cell);
    }
    return out;
  }
  static std::vector<std::string> Expected(int done, bool today) {
    std::vector<std::string> out(7);
    for (int i = 0; i < done; ++i) out[i] = "done";
    if (today && done < 7) out[done] = "today!";
    return out;
  }
  int Gold() const { return UserDataCtrl::Instance()->GoldNum() - gold0; }
  int gold0 = 0;
};

TEST_F(SignPanelTest, SevenSignInsOnSevenDaysGiveTheirRewardsThenOnlyTheCloseButton) {
  struct Case {
    int gold;
    int ball;
  } cases[] = {{100, -1}, {100, 3}, {400, 3}, {700, 3}, {1200, 3}, {1700, 3}, {1700, 11}};
  for (int k = 0; k < 7; ++k) {
    SCOPED_TRACE("sign-in " + std::to_string(k + 1));
    Day(k + 1);
    SignPanel* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Cells(*view), Expected(k, true));
    EXPECT_TRUE(Active(PanelType::SignPanel, "ClaimBtn"));
    EXPECT_FALSE(Active(PanelType::SignPanel, "CloseBtn"));
    EXPECT_TRUE(Active(PanelType::SignPanel, "DoubleRedPoint") || k == 1 || k == 6);
    EXPECT_EQ(Active(PanelType::SignPanel, "DoubleBtn"), k != 1 && k != 6);  // ball days cannot be doubled

    ASSERT_TRUE(Press(PanelType::SignPanel, "ClaimBtn"));
    EXPECT_FALSE(Shown());
    EXPECT_EQ(UserDataCtrl::Instance()->SignDay(), k + 1);
    EXPECT_EQ(Gold(), cases[k].gold);  // no screen that shows the balance is open: credited at once
    if (cases[k].ball >= 0) {
      EXPECT_EQ(UserDataCtrl::Instance()->PlayerID(), cases[k].ball);
    }
    EXPECT_EQ(Tracked("daily_claim").at(k)["day_num"], std::to_string(k));

    // Reopened the same day: nothing to claim, the cells without red dots, and a second claim gives nothing.
    view = Open();
    EXPECT_EQ(Cells(*view), Expected(k + 1, false));
    EXPECT_FALSE(Active(PanelType::SignPanel, "ClaimBtn"));
    EXPECT_FALSE(Active(PanelType::SignPanel, "DoubleBtn"));
    EXPECT_TRUE(Active(PanelType::SignPanel, "CloseBtn"));
    view->OnHandleSignBtn(1);
    view->signArr[k + 1 < 7 ? k + 1 : k]->OnHandleClick();
    EXPECT_EQ(UserDataCtrl::Instance()->SignDay(), k + 1);
    ASSERT_TRUE(Press(PanelType::SignPanel, "CloseBtn"));
    EXPECT_FALSE(Shown());
  }
  // The balls are owned and wait in the store with its red dot.
  UserDataCtrl* user = UserDataCtrl::Instance();
  EXPECT_TRUE(user->GainedPlayer(3));
  EXPECT_TRUE(user->GainedPlayer(11));
  EXPECT_FALSE(user->GetGainPlayerState(3));
  EXPECT_TRUE(user->GetShopState());

  // Days later the calendar stays finished: every cell done, only the close button.
  Day(20);
  SignPanel* view = Open();
  EXPECT_EQ(Cells(*view), Expected(7, false));
  EXPECT_FALSE(view->signState);
  EXPECT_FALSE(Active(PanelType::SignPanel, "ClaimBtn"));
  EXPECT_FALSE(Active(PanelType::SignPanel, "DoubleBtn"));
  EXPECT_TRUE(Active(PanelType::SignPanel, "CloseBtn"));
  // Every sprite exists; the fixtures have no model of the two balls, which the game's stand-in replaces.
  for (const std::string& line : log.Errors()) {
    EXPECT_NE(line.find("no ball model at Prefab/Player/Cat"), std::string::npos) << line;
  }
}

TEST_F(SignPanelTest, OnlyTodaysCellClaimsAndMissedDaysTakeTheNextCell) {
  SignPanel* view = Open();
  ASSERT_NE(view, nullptr);
  view->signArr[1]->OnHandleClick();  // a future day
  EXPECT_EQ(UserDataCtrl::Instance()->SignDay(), 0);
  EXPECT_TRUE(Shown());
  view->signArr[0]->OnHandleClick();
  EXPECT_EQ(UserDataCtrl::Instance()->SignDay(), 1);
  EXPECT_EQ(Gold(), 100);

  Day(9);  // a week missed
  view = Open();
  EXPECT_EQ(Cells(*view), Expected(1, true));
  view->signArr[0]->OnHandleClick();  // a past day
  EXPECT_EQ(UserDataCtrl::Instance()->SignDay(), 1);
  // A tap on the background closes without claiming.
  ASSERT_TRUE(view->panelObj->GetComponent<engine::Button>()->Press());
  EXPECT_FALSE(Shown());
  EXPECT_EQ(UserDataCtrl::Instance()->SignDay(), 1);
}

TEST_F(SignPanelTest, ARewardedVideoDoublesTheGold) {
  StartAds();
  Open();
  ASSERT_TRUE(Press(PanelType::SignPanel, "DoubleBtn"));
  EXPECT_EQ(Gold(), 0);
  Steps(6.0f);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(Gold(), 200);
  EXPECT_EQ(UserDataCtrl::Instance()->SignDay(), 1);
  EXPECT_EQ(Tracked("ad_reward_given").at(0)["type"], "doubledaily");
}

// Both listening screens made, in every combination of shown and hidden.
TEST_F(SignPanelTest, WithTheHomeScreenAndTheSongListBothMadeEachSignInIsCreditedOnce) {
  Screens()->OpenPanel(PanelType::GamePanel);
  Screens()->OpenPanel(PanelType::SongPanel);
  Steps(0.1f);
  struct Case {
    bool home, songs;
  } cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
  int expected = 0;
  for (int i = 0; i < 4; ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(std::string("home ") + (c.home ? "shown" : "hidden") + ", song list " +
                 (c.songs ? "shown" : "hidden"));
    Day(2 * i + 1);
    if (i == 1) UserDataCtrl::Instance()->UpdateSignTime();  // past the ball day: every case here is gold
    Day(2 * i + 2);
    for (auto [type, shown] : {std::pair{PanelType::GamePanel, c.home}, std::pair{PanelType::SongPanel, c.songs}}) {
      if (shown)
        Screens()->OpenPanel(type);
      else
        Screens()->ClosePanel(type);
    }
    Steps(0.1f);
    const int reward = SignPanel::RewardOf(UserDataCtrl::Instance()->SignDay()).gold;
    ASSERT_GT(reward, 0);
    expected += reward;
    Open();
    if (c.home) {
      EXPECT_TRUE(Active(PanelType::GamePanel, "SignPoint"));
    }
    ASSERT_TRUE(Press(PanelType::SignPanel, "ClaimBtn"));
    if (c.home) {
      EXPECT_FALSE(Active(PanelType::GamePanel, "SignPoint"));
    }  // nothing waits there until tomorrow
    // A shown counter credits when its coins land; with none shown the gold is there at once.
    EXPECT_EQ(Gold(), c.home || c.songs ? expected - reward : expected);
    Steps(3.0f);
    EXPECT_EQ(Gold(), expected);
    // The counter that flew the coins shows the new balance.
    if (c.songs) {
      EXPECT_EQ(TextOf(PanelType::SongPanel, "GoldNum"), std::to_string(gold0 + expected));
    }
    if (c.home && !c.songs) {
      EXPECT_EQ(TextOf(PanelType::GamePanel, "GoldNum"), std::to_string(gold0 + expected));
    }
  }
}

}  // namespace
}  // namespace pawbeat::testing
