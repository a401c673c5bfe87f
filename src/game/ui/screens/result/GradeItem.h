#pragma once
// One reason of the rating screen's feedback form: a child of "SeasonTrans" with a button and a text. A touch
// reports the item's index to the screen, which then refreshes every item so exactly one is highlighted.

#include <functional>
#include <glm/vec4.hpp>

namespace engine {
class Button;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace pawbeat {

class GradeItem {
 public:
  static constexpr const char* kAtlas = "Grade";
  static constexpr const char* kSprite = "cat_xz";
  static constexpr const char* kSelectedSprite = "cat_xz1";

  // Wires the item at `index` among the children; its text starts in defaultColor.
  GradeItem(engine::Transform* trans, int index, std::function<void(int)> onTouched);

  // Highlighted: white text on "cat_xz1"; otherwise defaultColor on "cat_xz".
  void Refresh(int selectedIndex);

  engine::Transform* itemTrans = nullptr;
  engine::Button* seasonBtn = nullptr;
  engine::Text* seasonText = nullptr;
  engine::Image* seasonImage = nullptr;  // the button's own image
  std::function<void(int)> callBack;
  int Index = 0;
  glm::vec4 defaultColor{0.90588236f, 0.7921569f, 1.0f, 1.0f};
};

}  // namespace pawbeat
