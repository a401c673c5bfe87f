#pragma once
// The ball store: the balls of the ball table in rows of three, the ball last pressed shown large in the 3D scene
// (turned by dragging across it), arrows that walk the list and wrap around, gold and video unlocks, and the red
// dots of balls received but not yet looked at. The rows are rebuilt on every opening; between openings every
// action refreshes every slot. Closing returns to the song list.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/core/MessageSubscriptions.h"
#include "game/ui/BaseLogic.h"
#include "game/ui/BasePanel.h"
#include "game/ui/CoveredScreens.h"
#include "game/ui/screens/store/StoreArrItem.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
class ScrollRect;
class Text;
struct PointerEventData;
}  // namespace engine

namespace pawbeat {

class StorePanel : public BasePanel {
 public:
  static constexpr const char* kItemPath = "Panel/UIItem/StoreItem";

  ~StorePanel() override;

  void OnAwaken() override;
  void OnOpenPanel() override;
  void ClosePanel() override;
  void Dispose() override;

  void RefreshPanel();
  void InitStoreArr();
  // Every slot action reports here; id -1 refreshes without moving the shown ball. `index` carries nothing.
  void OnHandleItemCallBack(int id, int index);
  void RefreshSelectState();

  void OnHandleCloseBtn();
  void OnHandleGoldBtn();
  void OnHandleLeftBtn();
  void OnHandleRightBtn();
  void OnHandleGoldMessage();

  // A drag across the shown ball turns it about the vertical axis: the yaw it had when the drag began plus
  // dragDegrees per reference unit (1/720 of the screen's width) the finger moved sideways. The frame's delta
  // time plays no part, so the turn follows the finger at any frame rate.
  void OnHandleBeginDrag(engine::PointerEventData& data);
  void OnHandleDrag(engine::PointerEventData& data);

  std::string itemPath = kItemPath;
  int rate = 3;
  float rowHeight = 300.0f;    // row pitch in the content, and the arrows' scroll step
  float viewHeight = 1000.0f;  // the list's window
  float tailSpace = 120.0f;    // room below the last row, which the bottom bar covers
  float dragDegrees = 0.5f;    // a drag across the whole screen turns the ball once
  // The display camera of camera state 4 frames the ball at the middle of the screen, where the rows are. While
  // the store is shown it draws the ball into the stage above them instead: a narrower view (larger ball) over a
  // viewport raised by stageRaise screen heights, cleared to the stage colour. Closing gives the camera back.
  float stageFieldOfView = 35.0f;
  float stageRaise = 0.40f;
  glm::vec4 stageColor{0.157f, 0.118f, 0.353f, 1.0f};
  std::vector<std::unique_ptr<StoreArrItem>> storeArr;
  std::vector<int> idList;
  int selectId = -1;
  float limitValue = 0.0f;
  glm::vec2 beginPoint{0.0f};

  // Widgets.
  engine::RectTransform* content = nullptr;
  engine::ScrollRect* scrollView = nullptr;
  engine::Button* backBtn = nullptr;
  engine::Button* leftBtn = nullptr;
  engine::Button* rightBtn = nullptr;
  engine::Button* coinBGBtn = nullptr;
  engine::Button* musicBtn = nullptr;
  engine::Text* goldNum = nullptr;
  engine::GameObject* shopPoint = nullptr;
  engine::GameObject* rotateArea = nullptr;

 private:
  void ShowGold();
  void RefreshItems();
  void SetSelectState(int id);
  void FrameStage(bool state);
  // Rows whose objects went with the screen's object: forgotten, never touched.
  void ForgetRows();

  MessageSubscriptions messages_;  // every bus listener of the screen, removed together
  // The song list or home screen this store was opened over, put away while it is open.
  CoveredScreens covered_;
  float beginYaw_ = 180.0f;
  struct CameraLook {
    float fieldOfView = 40.0f;
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};
    int clear = 0;
    glm::vec4 background{0.0f};
  };
  std::optional<CameraLook> cameraLook_;  // the display camera as the store found it
};

class StoreLogic : public BaseLogic {
 public:
  void SetLogicBtnType() override { btnType = PanelBtnType::StorePanel; }
};

}  // namespace pawbeat
