#pragma once
// The song list: every song of the song table as a row (SongItem) in four tabs — All, Hot ("hot" songs), Popular
// ("new" songs) and My songs (the player's own MP3s, MySongs: imported, importing and refused rows, made again
// whenever that list changes) — sharing one scroll view; the gold balance, the countdown to the next
// daily reset with the daily button, the sign-in, settings and out-of-gold buttons, the red dots, and the bottom
// bar to the store. Each tab's rows are made as they come into view (SongRows), the rest a few a frame while the
// list is shown; a row is made once, and every opening only refreshes the rows made.

#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

#include "game/config/SongList.h"
#include "game/core/MessageSubscriptions.h"
#include "game/progress/ProgressClock.h"
#include "game/ui/BasePanel.h"
#include "game/ui/PanelBtnType.h"
#include "game/ui/screens/songs/MySongRowView.h"
#include "game/ui/screens/songs/SongItem.h"
#include "game/ui/screens/songs/SongRows.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine

namespace pawbeat {

class SongPanel : public BasePanel {
 public:
  ~SongPanel() override;

  void OnAwaken() override;
  void OnOpenPanel() override;
  void ClosePanel() override;
  void Dispose() override;

  void InitItemList();
  void RefreshPanel();
  // Applies the selected tab (btnType) to the tab buttons, their labels, the viewports and the scroll view.
  void RefreshPanelBtn();
  // The bottom bar: 1 = song list, 2 = store.
  void SetBtnState(int state);
  void RefreshDailyTime();
  void RefreshDailyBtn();
  // The per-frame step while the screen is open.
  void OnUpdaten();

  // --- buttons ---
  void OnHandleBackBtn();
  void OnHandleAllBtn() { OnHandleTab(PanelBtnType::SongPanel_AllBtn); }
  void OnHandleHotBtn() { OnHandleTab(PanelBtnType::SongPanel_HotBtn); }
  void OnHandlePopBtn() { OnHandleTab(PanelBtnType::SongPanel_PopBtn); }
  void OnHandleMySongsBtn() { OnHandleTab(PanelBtnType::SongPanel_MySongsBtn); }
  void OnHandleCoinBtn();
  void OnHandleMusicBtn();
  void OnHandleShopBtn();
  void OnHandleSignBtn();
  void OnHandleDailyBtn();
  void OnHandleSettingBtn();
  void OnHandleSongItemBtn(int kind, int id);

  // --- messages ---
  void OnHandleGoldMessage();
  void OnHandleRefreshRedPoint();
  void OnHandleSignMessage();
  void OnHandleClaimGold(int amount);
  void OnHandleUpdatePlayerID(int playerID);
  void OnHandleAuditionID(int id);

  std::string itemPath = SongItem::kItemPath;
  PanelBtnType btnType = PanelBtnType::SongPanel_AllBtn;
  std::vector<std::unique_ptr<SongItem>> allItemList;
  std::vector<std::unique_ptr<SongItem>> popItemList;
  std::vector<std::unique_ptr<SongItem>> hotItemList;
  std::vector<std::unique_ptr<MySongRowView>> myItemList;
  LocalDateTime nextDateTime;
  glm::vec4 textColor{0.8901961f, 0.8f, 1.0f, 1.0f};

  // Widgets.
  engine::Button* backBtn = nullptr;
  engine::Button* allBtn = nullptr;
  engine::Button* hotBtn = nullptr;
  engine::Button* popularBtn = nullptr;
  engine::Button* mySongsBtn = nullptr;
  engine::Text* allText = nullptr;
  engine::Text* hotText = nullptr;
  engine::Text* popText = nullptr;
  engine::Text* mySongsText = nullptr;
  engine::Text* mySongsHint = nullptr;
  engine::RectTransform* allViewport = nullptr;
  engine::RectTransform* hotViewport = nullptr;
  engine::RectTransform* popularViewport = nullptr;
  engine::RectTransform* mySongsViewport = nullptr;
  engine::RectTransform* allContent = nullptr;
  engine::RectTransform* hotContent = nullptr;
  engine::RectTransform* popContent = nullptr;
  engine::RectTransform* mySongsContent = nullptr;
  engine::ScrollRect* songList = nullptr;
  engine::Button* coinBG = nullptr;
  engine::Text* goldNum = nullptr;
  engine::Button* musicBtn = nullptr;
  engine::Image* musicIcon = nullptr;
  engine::Button* shopBtn = nullptr;
  engine::Image* shopIcon = nullptr;
  engine::Button* signBtn = nullptr;
  engine::Image* signPoint = nullptr;
  engine::Button* dailyBtn = nullptr;
  engine::Image* dailyPoint = nullptr;
  engine::GameObject* hungry = nullptr;
  engine::Text* endTime = nullptr;
  engine::Image* shopPoint = nullptr;
  engine::Button* settingBtn = nullptr;

 private:
  void OnHandleTab(PanelBtnType type);
  // The rows of the selected tab (nullptr before the rows are laid out).
  SongRows* ShownRows();
  // The shown tab's rows in view, then a few of those not made yet.
  void MakeRows();
  // The My songs rows again from MySongs' list (named "MySong1", "MySong2", … in list order), keeping each
  // song's picked difficulty. Few rows: all are made at once.
  void BuildMySongs();
  void StopUpdates();

  std::vector<SongRows> tabRows_;  // All, Hot, Popular
  MessageSubscriptions messages_;  // every bus listener of the view, removed together
  bool updating_ = false;
  int mySongsRevision_ = -1;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace pawbeat
