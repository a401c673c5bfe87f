#pragma once
// The result screen: the finished run's song, score and new-record mark, the stars (crowns, cups on the daily
// challenge's later passes) revealed one by one, the gold, a needle swinging over a multiplier wheel whose zone
// decides the video bonus, the songs still locked, and the ways on: next song, same song, song list, or the daily
// song again. Opening it records the run in the progress record and unlocks the next song on three stars.

#include <memory>
#include <string>
#include <vector>

#include "engine/tween/Tween.h"
#include "game/core/MessageSubscriptions.h"
#include "game/ui/BasePanel.h"
#include "game/ui/screens/songs/SongItem.h"

namespace engine {
class Button;
class Text;
class Transform;
}  // namespace engine

namespace pawbeat {

class CelebratePanel : public BasePanel {
 public:
  // The video button has no member of its own in the button kinds; it is the group's fifth button.
  static constexpr PanelBtnType VideoBtnType = static_cast<PanelBtnType>(305);
  static constexpr float kStarStep = 0.7f;
  static constexpr float kStarTail = 0.5f;

  void OnAwaken() override;
  void OnOpenPanel() override;
  void ClosePanel() override;
  void Dispose() override;

  void RefreshSongArr();
  void RefreshPanel();
  void SetStar(int starCount);
  void SetSongList(bool state);
  // One step of the needle; the result screen's logic calls it every frame.
  void OnUpdaten();
  void SetGoldTimes(int times, int index);

  void OnHandleVideoBtn();
  void OnHandleNoBtn();
  void OnHandleRestartBtn();
  void OnHandleCloseBtn();
  void OnHandleReplayBtn();
  void OnHandleItemClick(int index, int songId);

  void OnHandleGoldMessage();
  void OnHandlePauseState(bool state);
  void OnHandleAuditionID(int id);

  int nextSongId = -1;
  float curValue = 80.0f;
  float sign = -1.0f;
  float rotateRate = 100.0f;
  float maxValue = 80.0f;
  float minValue = -80.0f;
  int intTime = 2;
  bool isOpenPanel = false;
  bool stopState = false;
  bool pauseState = false;
  engine::Sequence starAniSequence;
  std::string itemPath = SongItem::kItemPath;
  std::vector<std::unique_ptr<SongItem>> songItems;

  // Widgets.
  engine::Button* videoBtn = nullptr;
  engine::Button* noBtn = nullptr;
  engine::Button* closeBtn = nullptr;
  engine::Button* restartBtn = nullptr;
  engine::Button* replayBtn = nullptr;
  engine::Text* songNameText = nullptr;
  engine::Text* scoreText = nullptr;
  engine::Text* goldNumText = nullptr;
  engine::Text* goldText = nullptr;
  engine::Text* timesText = nullptr;
  engine::Transform* starArr = nullptr;
  engine::Transform* crownArr = nullptr;
  engine::Transform* cupArr = nullptr;
  engine::Transform* starNArr = nullptr;
  engine::Transform* lineTrans = nullptr;
  engine::Transform* circle = nullptr;
  engine::RectTransform* songList = nullptr;
  engine::Transform* content = nullptr;
  engine::GameObject* newRecord = nullptr;
  engine::GameObject* circleBG = nullptr;
  engine::GameObject* effect = nullptr;

 private:
  // What every exit but the daily replay does first: the daily flag cleared, the run's record settled and posted.
  void SettleRun();
  void UpdateRunTrack();
  // The song at `songId` through the run, falling back to the last played song when it cannot load.
  void StartSong(int songId);
  void OnLoadFail();
  void OnReplayLoadFail();
  void OnVideoReward();
  void OnVideoEffectDone();
  void PlayEffect(bool play);
  void RemoveListeners();

  MessageSubscriptions messages_;  // every bus listener of the screen, removed together
};

}  // namespace pawbeat
