#pragma once
// One day of the sign-in calendar: a child of the calendar's "Sign" group with its own button, a red dot on the
// day that can be claimed now and an optional "Mask" that marks days already taken ("sign_img_finish") or today's
// claimable day ("sign_img_select2"). A press on the cell calls back with its day.

#include <functional>

namespace engine {
class Image;
class Transform;
}  // namespace engine

namespace pawbeat {

class SignItem {
 public:
  static constexpr const char* kAtlas = "Sign";

  SignItem(engine::Transform* transform, int index, std::function<void(int)> callBack);

  // `day` is today's cell (the number of sign-ins made), `state` whether it can be claimed now.
  void RefreshItem(int day, bool state);
  void OnHandleClick();

  int Index = 0;
  std::function<void(int)> callBack;
  engine::Transform* itemTrans = nullptr;
  engine::Image* maskImage = nullptr;
  engine::Image* redPoint = nullptr;
};

}  // namespace pawbeat
