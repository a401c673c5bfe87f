#pragma once
// One song row, made from "Panel/UIItem/SongItem": cover, name, badges, best stars and score, a preview button
// with its spinner, and one of three ways to play — continue (the last song played), play (unlocked) or a
// rewarded video that unlocks the song and starts it at once. The song list shows every song this way; the
// result screen lists the songs the player still lacks with it.
//
// A preview is idle (play button) -> loading (spinner) -> playing (pause button) -> idle. Only the newest preview
// may end as playing: a row whose loading was cut short by another row's preview goes back to idle, because the
// cancelled download reports the same empty text as a success.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace pawbeat {

class PanelContainer;

class SongItem {
 public:
  using CallBack = std::function<void(int kind, int songId)>;

  static constexpr const char* kItemPath = "Panel/UIItem/SongItem";

  // The row under `parent`, or nullptr (logged by the template loader) when the template cannot be made.
  static std::unique_ptr<SongItem> Create(const std::string& path, engine::Transform* parent);
  // Leaves the row's object alone: it goes with the list it was made under, or with DestroyItem.
  ~SongItem();
  void DestroyItem();

  // Fills the row for song `songId` of the song table, wires its buttons and refreshes it.
  void Init(int songId, CallBack callBack);
  // Shows song `songId` on the wired row: name, cover, badges, best (a row that switches between the
  // difficulties of an own song).
  void ShowSong(int songId);
  // Runs at the start of the reward handler, before the run record is re-targeted at this song.
  std::function<void()> beforePlay;

  void RefreshItem();
  // The row's widgets by name (the My songs rows reach the ones only they use).
  PanelContainer* Container() const { return container_; }
  void SetStarCount(int count);
  // The preview buttons back to rest: play shown, pause hidden, the spinner as the loading flag was; the flag
  // is cleared.
  void SetBtnState();

  void OnHandlePlayBtn();
  void OnHandlePlayVideoBtn();
  void OnHandleReward();
  void OnHandleItemBtn() {}
  void OnHandlePlayAudition();
  void OnHandlePauseAuditionClick();

  int SongID = 0;
  std::string songName;
  CallBack callBack;
  bool auditionState = false;
  engine::GameObject* itemObj = nullptr;

  engine::Image* icon = nullptr;
  engine::Image* label = nullptr;
  engine::Image* mask = nullptr;
  engine::Image* difficult = nullptr;
  engine::Button* playAuditionBtn = nullptr;
  engine::Button* pauseAuditionBtn = nullptr;
  engine::Button* playBtn = nullptr;
  engine::Button* playVideoBtn = nullptr;
  engine::Button* itemBtn = nullptr;
  engine::Button* continueBtn = nullptr;
  engine::Text* songNameText = nullptr;
  engine::Text* score = nullptr;
  engine::Text* songInfo = nullptr;
  engine::Text* lvText = nullptr;
  engine::GameObject* lockObj = nullptr;
  engine::GameObject* scoreBG = nullptr;
  engine::GameObject* starArrObj = nullptr;
  std::vector<engine::Image*> starArr;

 private:
  void OnAuditionProgress(float progress);
  void OnAuditionDone(int preview, const std::string& res);
  void ShowAuditionButtons(bool playing);

  PanelContainer* container_ = nullptr;
  // Set by every row's preview start; a completion for an older preview is not this row's to show.
  static inline int previewSerial_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace pawbeat
