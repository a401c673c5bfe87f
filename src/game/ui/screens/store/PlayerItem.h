#pragma once
// One ball of the home screen's carousel: its portrait from the "Cat" atlas on a card of its quality. A touch
// calls back with the ball's id; the screen then marks which ball is centred (full size) and which are not (0.8).

#include <functional>
#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Transform;
}  // namespace engine

namespace pawbeat {

class PlayerItem {
 public:
  static constexpr const char* kTemplate = "Panel/UIItem/PlayerItem";

  // Makes the item from its template under `parent`; without the template the item has no object and every
  // call is harmless.
  PlayerItem(int playerID, engine::Transform* parent, std::function<void(int)> callBack);

  int PlayerID() const { return playerID_; }
  // Hidden balls (lock type 4) show only once owned; the red dot marks a ball the player has not looked at.
  void RefreshItemState();
  // Full size when `selectId` is this ball, else sizeScale.
  void RefreshItem(int selectId);
  void OnHandlePlayerBtn();
  // Active in the carousel (a hidden ball is not).
  bool IsVisible() const;

  engine::RectTransform* itemTrans = nullptr;
  std::function<void(int)> callBack;
  engine::Button* playerBtn = nullptr;
  engine::Image* iconImage = nullptr;
  engine::Image* redPointImage = nullptr;
  engine::GameObject* maskObj = nullptr;
  float sizeScale = 0.8f;

 private:
  int playerID_ = 0;
};

}  // namespace pawbeat
