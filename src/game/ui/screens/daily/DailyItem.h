#pragma once
// One chest of the daily challenge: its gold (or the single prize of the last chest) and the overlay that marks
// it as taken. The icon is the template's own.

#include "game/config/DailyList.h"

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace pawbeat {

class DailyItem {
 public:
  DailyItem(engine::Transform* transform, int index);

  // The argument is not used: the chest reads its level and state from the progress record.
  void RefreshItem(int value = 0);

  int Index = 0;
  engine::Transform* itemTrans = nullptr;
  engine::Text* GoldNum = nullptr;
  engine::Image* Icon = nullptr;
  engine::GameObject* Mask = nullptr;
};

}  // namespace pawbeat
