#pragma once
// One slot of a store row: a ball's portrait (itself a button) with its badge, and the one way to get or use the
// ball that applies: select an owned ball, buy it with gold, or unlock it by rewarded videos. Every action reports
// (ball id, 0) to the store, which shows the ball large and refreshes every slot.
//
// A ball's cost is "N" or "N_M": N gold, and M videos (N when there is no M), as the home screen reads it. A cost
// that is no number is logged once and leaves the ball without a price: its slot offers no purchase at all, rather
// than a guessed one.

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace pawbeat {

struct PlayerInfo;

class StoreItem {
 public:
  using ClickCallBack = std::function<void(int id, int index)>;

  // Wires the slot object (its PanelContainer names the widgets) for `info`'s ball.
  StoreItem(engine::GameObject* slotObj, const PlayerInfo& info, ClickCallBack callBack);
  ~StoreItem();
  StoreItem(const StoreItem&) = delete;
  StoreItem& operator=(const StoreItem&) = delete;

  // The slot's state from the progress record: selected, owned, for gold, for videos, or nothing to offer.
  void RefreshItem();
  // Icon and badge at `scale` when `id` is this slot's ball, else at 1.
  void SetSelectState(int id);
  // Drops the handler and destroys the slot object.
  void Dispose();

  void OnHandleIconBtn();
  void OnHandleSelectBtn();
  void OnHandleGoldBtn();
  void OnHandleADBtn();

  // The ball's price as the table writes it, "N" or "N_M": the gold is N, the videos M (or N when there is no
  // M), as the home screen reads them too. nullopt, after one log line per ball, when a part is no number.
  struct Price {
    int gold = 0;
    int videos = 0;
  };
  static std::optional<Price> ReadPrice(const PlayerInfo& info);
  // Videos that unlock the ball: 1 in the one-video test group, else those of its price; -1 when it has none.
  static int VideosNeeded(int id);

  int ItemID = 0;
  ClickCallBack clickCallBack;
  int lockType = -1;  // the ball table's lock type, read once
  int goldNeed = -1;  // -1: no readable price, not for sale
  int adNeed = -1;    // -1: no readable count, not unlockable
  float scale = 1.2f;

  engine::GameObject* slotObj = nullptr;
  engine::Image* labelImage = nullptr;
  engine::GameObject* okImage = nullptr;
  engine::Image* icon = nullptr;
  engine::Button* iconBtn = nullptr;
  engine::GameObject* redPoint = nullptr;
  engine::Text* goldCount = nullptr;
  engine::Text* adCount = nullptr;
  engine::Button* goldBtn = nullptr;
  engine::Button* adBtn = nullptr;
  engine::Button* selectBtn = nullptr;

 private:
  void Report(int id) const;
  // A video for ball `id` was watched. The slot may have been rebuilt meanwhile: the video still counts.
  static void OnRewardUnlock(int id, const std::weak_ptr<StoreItem*>& slot);

  // Points at this slot while it lives; the reward handler holds it weakly.
  std::shared_ptr<StoreItem*> alive_;
};

}  // namespace pawbeat
