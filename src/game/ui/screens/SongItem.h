#pragma once
// One song row, made from "Panel/UIItem/SongItem". The result screen lists the songs the player still lacks with
// it: the row's video button asks for a rewarded video and, once granted, unlocks the song and hands it to the
// row's click handler (kind 0 = play).

#include <functional>
#include <memory>
#include <string>

namespace engine {
class GameObject;
class Transform;
}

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

  void Init(int songId, CallBack callBack);
  // Runs at the start of the reward handler, before the run record is re-targeted at this song.
  std::function<void()> beforePlay;

  void OnHandlePlayVideoBtn();
  void OnHandleReward();
  // The preview buttons back to their resting state (another row started its preview).
  void ResetAudition() { auditionState = false; }

  int SongID = 0;
  std::string songName;
  CallBack callBack;
  bool auditionState = false;
  engine::GameObject* itemObj = nullptr;

 private:
  PanelContainer* container_ = nullptr;
};

}  // namespace pawbeat
