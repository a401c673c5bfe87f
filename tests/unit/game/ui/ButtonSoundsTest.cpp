// Presses that play the "btn" click, as every press does unless its screen says otherwise: those the screens
// had left silent.

#include <functional>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/config/SongListManager.h"
#include "game/core/GameCommons.h"
#include "game/core/MessageManager.h"
#include "game/core/MessageNames.h"
#include "game/core/PanelLinks.h"
#include "game/progress/UserDataCtrl.h"
#include "unit/game/ui/ScreenTestSupport.h"

namespace pawbeat::testing {
namespace {

class ButtonSoundsTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    for (const SongList& song : SongListManager::Instance()->ReadData) SetBeatMap(song.id, PlainBeats(12, 0.5f));
    autoStart = false;
  }
  // The click sounding on either effects source.
  static bool Clicking() {
    for (engine::AudioSource* source : {GameCommons::BGSource, GameCommons::ShotSource}) {
      if (source && source->IsPlaying() && source->Clip() && source->Clip()->Name().find("btn") != std::string::npos) {
        return true;
      }
    }
    return false;
  }
};

TEST_F(ButtonSoundsTest, PressesWithoutASayOfTheirOwnClick) {
  struct Case {
    PanelType panel;
    const char* button;
    std::function<void()> prepare;  // until the button shows
  } cases[] = {
      {PanelType::LoadingPanel, "StartBtn",
       [] {
         Screens()->OpenPanel(PanelType::LoadingPanel);
         MessageManager::BroadMessage(MessageNames::OnHandleOpenLoadingPanle);
       }},
      {PanelType::LoadingPanel, "BackBtn", [] { Screens()->OpenPanel(PanelType::LoadingPanel); }},
      {PanelType::CelebratePanel, "ReplayBtn",
       [] {
         PanelLinks::DailyState = true;
         UserDataCtrl::Instance()->UpdateDailySongId(SongListManager::Instance()->ReadData.front().id);
         Screens()->OpenPanel(PanelType::CelebratePanel);
       }},
      {PanelType::SignPanel, "DoubleBtn", [] { Screens()->OpenPanel(PanelType::SignPanel); }},
      {PanelType::RewardPanel, "NoBtn",
       [] {
         for (int i = 0; i < 5; ++i) UserDataCtrl::Instance()->UpdateLockPlayer(2);  // full: its No shows
         Screens()->OpenPanel(PanelType::RewardPanel);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    c.prepare();
    Steps(10.5f);  // the loading screen's back button waits 10 s; any earlier sound has ended
    ASSERT_FALSE(Clicking());
    ASSERT_TRUE(Press(c.panel, c.button));
    EXPECT_TRUE(Clicking());
    Screens()->ClosePanel(c.panel);
    PanelLinks::DailyState = false;
    Steps(1.0f);
  }
}

}  // namespace
}  // namespace pawbeat::testing
