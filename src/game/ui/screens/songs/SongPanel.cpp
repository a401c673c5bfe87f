/*
 * Runs the song list screen from one awakening through many openings. OnAwaken binds the widgets,
 * lays out the tabs and subscribes to messages; each opening passes through OnOpenPanel to
 * RefreshPanel, which registers OnUpdaten as the per-frame step until the panel is closed,
 * disposed of or destroyed. The tabs share btnType: a tab press changes it, RefreshPanelBtn points
 * the one scroll view at that tab's viewport and content, and ShownRows picks the rows to fill
 * first. Imported songs take another path, where mySongsRevision_ is compared with the MySongs
 * list and a difference makes BuildMySongs match rows to songs again. The widgets must be bound
 * before anything is laid out or refreshed.
 */
#include "game/ui/screens/songs/SongPanel.h"

#include <cstdio>
#include <map>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/config/PoolType.h"
#include "game/config/SongListManager.h"
#include "game/core/FrameUpdateManager.h"
#include "game/core/GameCommons.h"
#include "game/core/MessageManager.h"
#include "game/core/MessageNames.h"
#include "game/core/MessageSubscriptions.h"
#include "game/gameplay/GameCtrl.h"
#include "game/gameplay/PlayerManager.h"
#include "game/mysongs/MySongs.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/EffectManager.h"
#include "game/progress/UserDataCtrl.h"
#include "game/services/AdManager.h"
#include "game/services/TrackDataCtrl.h"
#include "game/services/TrackEventManager.h"
#include "game/ui/ClaimGoldRoute.h"
#include "game/ui/NullSafe.h"
#include "game/ui/RedDots.h"
#include "game/ui/ScreenTables.h"
#include "game/ui/UIPanelManager.h"
#include "game/ui/screens/songs/SongRows.h"

namespace pawbeat {
namespace {

// The comparison matters for the countdown, which passes its text here every frame although it
// changes once a second. A missing label is ignored.
void SetText(engine::Text* text, const std::string& value) {
  if (text && text->GetText() != value) text->SetText(value);
}
void Sound(const char* name) { AudioManager::Instance()->PlayOneShot(name); }

// Rows not yet in view made in the background while the list is shown: 1,400 rows take some 6 s at 60 fps.
constexpr int kRowsMadePerFrame = 4;
// Both tints keep white as the colour and differ in alpha alone, so an unselected button loses its
// picture while its object stays active.
constexpr glm::vec4 kOpaqueWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kClear{1.0f, 1.0f, 1.0f, 0.0f};

// A song whose audio cannot be had brings the player back to the list.
void ReopenSongList() { UIPanelManager::Instance()->OpenPanel(PanelType::SongPanel); }

// A time span as hh:mm:ss (the hours of the span's day part, as a clock shows them).
std::string FormatSpan(int64_t seconds) {
  // Eight characters and the terminator fit for a span that is not negative, since the remainders
  // keep each field to two digits; the caller formats only spans of zero or more. For example,
  // 90061 s is 25 h 1 min 1 s and comes out as 01:01:01.
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>((seconds / 3600) % 24),
                static_cast<int>((seconds / 60) % 60), static_cast<int>(seconds % 60));
  return text;
}

}  // namespace

// The screen lives as long as the app, but a destroyed view must not be called by the bus afterwards.
SongPanel::~SongPanel() {
  messages_.RemoveAll();
  StopUpdates();
}

void SongPanel::OnAwaken() {
  // Without a view or its container nothing is bound, laid out or subscribed.
  if (!panelObj || !panelContainer) return;
  using S = SongPanel;
  static constexpr WidgetSlot<S> kWidgets[] = {
      {"BackBtn", Into<&S::backBtn>},
      {"AllBtn", Into<&S::allBtn>},
      {"HotBtn", Into<&S::hotBtn>},
      {"PopularBtn", Into<&S::popularBtn>},
      {"MySongsBtn", Into<&S::mySongsBtn>},
      {"AllText", Into<&S::allText>},
      {"HotText", Into<&S::hotText>},
      {"PopText", Into<&S::popText>},
      {"MySongsText", Into<&S::mySongsText>},
      {"MySongsHint", Into<&S::mySongsHint>},
      {"AllViewport", Into<&S::allViewport>},
      {"HotViewport", Into<&S::hotViewport>},
      {"PopularViewport", Into<&S::popularViewport>},
      {"MySongsViewport", Into<&S::mySongsViewport>},
      {"AllContent", Into<&S::allContent>},
      {"HotContent", Into<&S::hotContent>},
      {"PopContent", Into<&S::popContent>},
      {"MySongsContent", Into<&S::mySongsContent>},
      {"SongList", Into<&S::songList>},
      {"CoinBG", Into<&S::coinBG>},
      {"GoldNum", Into<&S::goldNum>},
      {"MusicBtn", Into<&S::musicBtn>},
      {"MusicIcon", Into<&S::musicIcon>},
      {"ShopBtn", Into<&S::shopBtn>},
      {"ShopIcon", Into<&S::shopIcon>},
      {"SignBtn", Into<&S::signBtn>},
      {"SignPoint", Into<&S::signPoint>},
      {"DailyBtn", Into<&S::dailyBtn>},
      {"DailyPoint", Into<&S::dailyPoint>},
      {"Hungry", Into<&S::hungry>},
      {"EndTime", Into<&S::endTime>},
      {"ShopPoint", Into<&S::shopPoint>},
      {"SettingBtn", Into<&S::settingBtn>},
  };
  static constexpr ButtonSlot<S> kButtons[] = {
      {Into<&S::backBtn>, Call<&S::OnHandleBackBtn>},
      {Into<&S::allBtn>, Call<&S::OnHandleAllBtn>, Click::Silent},  // the tabs click themselves
      {Into<&S::hotBtn>, Call<&S::OnHandleHotBtn>, Click::Silent},
      {Into<&S::popularBtn>, Call<&S::OnHandlePopBtn>, Click::Silent},
      {Into<&S::mySongsBtn>, Call<&S::OnHandleMySongsBtn>, Click::Silent},
      {Into<&S::coinBG>, Call<&S::OnHandleCoinBtn>, Click::Silent},
      {Into<&S::musicBtn>, Call<&S::OnHandleMusicBtn>, Click::Silent},  // the bar clicks itself
      {Into<&S::shopBtn>, Call<&S::OnHandleShopBtn>, Click::Silent},
      {Into<&S::signBtn>, Call<&S::OnHandleSignBtn>},
      {Into<&S::dailyBtn>, Call<&S::OnHandleDailyBtn>},
      {Into<&S::settingBtn>, Call<&S::OnHandleSettingBtn>},
  };
  static constexpr MessageSlot<S> kMessages[] = {
      {MessageNames::OnHandleAuditionID, Call<&S::OnHandleAuditionID>},
      {MessageNames::OnHandleGoldMessage, Call<&S::OnHandleGoldMessage>},
      {MessageNames::OnHandleRefreshRedPoint, Call<&S::OnHandleRefreshRedPoint>},
      {MessageNames::OnHandleSignMessage, Call<&S::OnHandleSignMessage>},
      {MessageNames::OnHandleClaimGold, Call<&S::OnHandleClaimGold>},
      {MessageNames::OnHandleUpdatePlayerID, Call<&S::OnHandleUpdatePlayerID>},
      {MessageNames::RefreshDailyBtn, Call<&S::RefreshDailyBtn>},
  };
  // The order counts: the button table reads the members that the widget table fills, InitItemList
  // needs the content transforms, and RefreshPanelBtn then makes the first rows of the selected
  // tab from what InitItemList laid out.
  BindWidgets(*this, panelContainer, "SongPanel", kWidgets);
  WireButtons(*this, kButtons);

  InitItemList();
  RefreshPanelBtn();
  // Subscribing only while there are no subscriptions keeps a second awakening from handling each
  // message twice. Dispose empties the set, so a view built after it subscribes again.
  if (messages_.Empty()) ListenAll(*this, messages_, kMessages);
}

// ClosePanel, Dispose and the destructor all come through here, and updating_ turns a repeated
// call into nothing. The callback is bound to this object, so it has to be removed before the
// object goes, and with the same binding that RefreshPanel registered.
void SongPanel::StopUpdates() {
  if (!updating_) return;
  updating_ = false;
  FrameUpdateManager::RemoveUpdate(FrameUpdateManager::Callback::Bind<&SongPanel::OnUpdaten>(this));
}

// The listeners and the frame callback go first, so neither can run over the emptied lists.
// tabRows_ holds references to three of the item lists and is dropped before them; InitItemList
// makes it anew.
void SongPanel::Dispose() {
  messages_.RemoveAll();
  StopUpdates();
  tabRows_.clear();
  allItemList.clear();
  popItemList.clear();
  hotItemList.clear();
  myItemList.clear();
  mySongsRevision_ = -1;
  BasePanel::Dispose();
}

// One pass over the song table sorts the ids into tabs. Every song is in All, and a "hot" or "new"
// one is in a second tab as well, where it gets a separate row. With the labels hot, none and new,
// All has three slots, Hot has the first song and Popular the third.
void SongPanel::InitItemList() {
  nextDateTime = UserDataCtrl::Instance()->GetNextDailyTime();
  std::vector<int> all, hot, pop;
  for (const SongList& song : SongListManager::Instance()->ReadData) {
    all.push_back(song.id);
    if (song.label == "hot") {
      hot.push_back(song.id);
    } else if (song.label == "new") {
      pop.push_back(song.id);
    }
  }
  // Tabs in the order of RefreshPanelBtn's; My songs keeps its own rows.
  tabRows_.clear();
  // With room for all three up front, adding a tab does not move the ones already laid out.
  tabRows_.reserve(3);
  const auto onPress = [this](int kind, int id) { OnHandleSongItemBtn(kind, id); };
  // Lay records the ids and sizes the content but makes no row. Rows appear in the given item list
  // later, through MakeShown and MakeNext.
  tabRows_.emplace_back(itemPath, onPress, allItemList).Lay(allContent, std::move(all));
  tabRows_.emplace_back(itemPath, onPress, hotItemList).Lay(hotContent, std::move(hot));
  tabRows_.emplace_back(itemPath, onPress, popItemList).Lay(popContent, std::move(pop));
  BuildMySongs();
}

// The old views move into a map by key, the song list takes back those it can still use in its own
// order, and whatever remains in the map is destroyed at the end.
void SongPanel::BuildMySongs() {
  MySongs* mine = MySongs::Instance();
  // Stored before the early return below: if the content is missing, OnUpdaten would otherwise
  // find a difference and come back here every frame.
  mySongsRevision_ = mine->Revision();
  // A row that shows its song as it is stays (an import's end changes one row of maybe hundreds); the others are
  // made again, a ready song keeping the level picked on it.
  std::map<std::string, std::unique_ptr<MySongRowView>> previous;
  for (auto& view : myItemList) previous[view->Key()] = std::move(view);
  myItemList.clear();
  if (mySongsHint) {
    if (mine->Rows().empty()) {
      mySongsHint->SetKey("mysongs.hint");
    } else {
      mySongsHint->SetText("");
    }
  }
  if (!mySongsContent) return;
  // A running y for the top edge of the next row, negative because rows go downwards. With rows
  // 100 high, padding 8 and gap 14, the first row's middle is at -58, the next top edge at -122
  // and the second middle at -172. After two rows the edge is at -236, and the content becomes 8 +
  // 236 = 244 high, which leaves the gap and the padding below the last row.
  float bottom = -SongRows::kTopPadding;
  int number = 0;
  for (const MySongRow& row : mine->Rows()) {
    std::unique_ptr<MySongRowView> view;
    auto kept = previous.find(row.key);
    // Taking the view out of the map is what saves it from the destruction loop below.
    if (kept != previous.end() && kept->second->Shows(row)) {
      view = std::move(kept->second);
      previous.erase(kept);
    } else {
      view = MySongRowView::Create(itemPath, mySongsContent->GetTransform());
      if (!view) continue;  // the loader said why
      view->Show(row, [this](int kind, int id) { OnHandleSongItemBtn(kind, id); });
      // The replaced view is still in the map here, so its level can be read before its object is
      // destroyed. A row that was importing or refused has no picked level to carry over.
      if (kept != previous.end() && kept->second->State() == MySongRow::State::Ready) {
        view->SelectLevel(kept->second->Level());
      }
    }
    engine::GameObject* object = view->Item()->itemObj;
    // Kept rows are renamed and placed again too, since songs added or removed above them shift
    // their number and position.
    object->SetName("MySong" + std::to_string(++number));
    if (auto* rect = object->GetComponent<engine::RectTransform>()) {
      rect->SetAnchoredPosition({0.0f, bottom - rect->SizeDelta().y * 0.5f});
      bottom -= rect->SizeDelta().y + SongRows::kRowGap;
    }
    myItemList.push_back(std::move(view));
  }
  // These views belong to songs that left the list or were replaced by a new view; their objects
  // still lie under the content and would overlap the new rows.
  for (auto& [key, view] : previous) {
    if (view) view->Item()->DestroyItem();
  }
  // As tall as its rows, from the top of its viewport.
  mySongsContent->SetSizeDelta({mySongsContent->SizeDelta().x, SongRows::kTopPadding - bottom});
  // Each rebuild puts the tab back at its top.
  mySongsContent->SetAnchoredPosition({mySongsContent->AnchoredPosition().x, 0.0f});
}

SongRows* SongPanel::ShownRows() {
  // This order has to match the one in which InitItemList fills tabRows_, as the index is the only
  // link between them. The My songs tab matches no entry and gives nullptr, because its rows are
  // not made lazily.
  const PanelBtnType order[] = {PanelBtnType::SongPanel_AllBtn, PanelBtnType::SongPanel_HotBtn,
                                PanelBtnType::SongPanel_PopBtn};
  for (size_t i = 0; i < tabRows_.size() && i < 3; ++i) {
    if (order[i] == btnType) return &tabRows_[i];
  }
  return nullptr;
}

// Rows in view are made at once and do not count against the budget. The budget then goes through
// the tabs in order: if All has two rows left, it uses two of the four and Hot gets the other two
// in the same frame. Once every row is made, the calls find nothing to do.
void SongPanel::MakeRows() {
  if (SongRows* shown = ShownRows()) shown->MakeShown(songList ? songList->Viewport() : nullptr);
  int budget = kRowsMadePerFrame;
  for (SongRows& rows : tabRows_) {
    if (budget <= 0) break;
    budget -= rows.MakeNext(budget);
  }
}

void SongPanel::OnOpenPanel() {
  BasePanel::OnOpenPanel();
  if (!panelObj) return;
  // The bar may still be lit for the store from OnHandleShopBtn, so each opening lights the song
  // side again. The click sound comes with it.
  SetBtnState(1);
  PlayerManager::Instance()->ShowPlayer("");
  GameCommons::SetCameraState(5);
  RefreshPanel();
  AdManager::Instance()->HideBannerAd(true);
}

void SongPanel::RefreshPanel() {
  // Opening an open list again only refreshes it: the countdown must not run twice a frame.
  if (!updating_) {
    updating_ = true;
    FrameUpdateManager::RegisterUpdate(FrameUpdateManager::Callback::Bind<&SongPanel::OnUpdaten>(this));
  }
  // A new day turns over before the daily button and dots read it.
  UserDataCtrl::Instance()->RollDailyOver();
  nextDateTime = UserDataCtrl::Instance()->GetNextDailyTime();
  TrackEventManager::Instance()->Track("enter_songpage");
  OnHandleGoldMessage();
  // These lists hold only the rows made so far; a row made later is filled in when it is created.
  for (auto* list : {&allItemList, &hotItemList, &popItemList}) {
    for (auto& item : *list) item->RefreshItem();
  }
  // MP3s put in the folder while the game runs come in now.
  MySongs::Instance()->Rescan();
  // Compared after the rescan, so that newly found files get their rows in this opening, and
  // before the loop below, so that it refreshes the final set of views.
  if (MySongs::Instance()->Revision() != mySongsRevision_) BuildMySongs();
  for (auto& view : myItemList) view->Refresh();
  OnHandleSignMessage();
  OnHandleRefreshRedPoint();
  RefreshDailyBtn();
  OnHandleAuditionID(0);
}

void SongPanel::ClosePanel() {
  StopUpdates();
  BasePanel::ClosePanel();
}

// The click plays before the check, so pressing the selected tab is heard although nothing
// changes.
void SongPanel::OnHandleTab(PanelBtnType type) {
  Sound("btn");
  if (type == btnType) return;
  btnType = type;
  RefreshPanelBtn();
}

// Every tab is visited, not just the old and the new one, so the result depends on btnType alone
// and the method can be called at any time after binding.
void SongPanel::RefreshPanelBtn() {
  struct Tab {
    PanelBtnType type;
    engine::Button* button;
    engine::Text* text;
    engine::RectTransform* viewport;
    engine::RectTransform* content;
  };
  const Tab tabs[] = {{PanelBtnType::SongPanel_AllBtn, allBtn, allText, allViewport, allContent},
                      {PanelBtnType::SongPanel_HotBtn, hotBtn, hotText, hotViewport, hotContent},
                      {PanelBtnType::SongPanel_PopBtn, popularBtn, popText, popularViewport, popContent},
                      {PanelBtnType::SongPanel_MySongsBtn, mySongsBtn, mySongsText, mySongsViewport, mySongsContent}};
  for (const Tab& tab : tabs) {
    const bool selected = tab.type == btnType;
    if (tab.button) {
      if (auto* image = tab.button->GetGameObject()->GetComponent<engine::Image>()) {
        image->SetColor(selected ? kOpaqueWhite : kClear);
      }
    }
    if (tab.text) tab.text->SetColor(selected ? kOpaqueWhite : textColor);
    SetActive(tab.viewport, selected);
    // The one scroll view is handed over to the selected tab; viewport and content must change
    // together, as MakeShown measures the content against the viewport the scroll view reports.
    if (selected && songList) {
      songList->SetViewport(tab.viewport);
      songList->SetContent(tab.content);
    }
  }
  // The tab's rows in view are there in the frame that shows it.
  if (SongRows* shown = ShownRows()) shown->MakeShown(songList ? songList->Viewport() : tabs[0].viewport);
}

// Lights one side of the bar and clears the other. A state other than 1 or 2 leaves both unlit.
void SongPanel::SetBtnState(int state) {
  Sound("btn");
  auto tint = [](engine::Button* button, bool on) {
    if (!button) return;
    if (auto* image = button->GetGameObject()->GetComponent<engine::Image>())
      image->SetColor(on ? kOpaqueWhite : kClear);
  };
  tint(musicBtn, state == 1);
  tint(shopBtn, state == 2);
  if (musicIcon) musicIcon->SetSprite("Song", state == 1 ? "music_l" : "music");
  if (shopIcon) shopIcon->SetSprite("Song", state == 2 ? "shop_l" : "shop");
}

void SongPanel::OnUpdaten() {
  MakeRows();
  RefreshDailyTime();
  // Imports finish in the background: a changed list is made again, a running import's ring follows it.
  MySongs* mine = MySongs::Instance();
  // A rebuild comes before the progress loop, which pairs songs and views by index and would
  // otherwise write to views from the old list.
  if (mine->Revision() != mySongsRevision_) BuildMySongs();
  const std::vector<MySongRow>& rows = mine->Rows();
  // Both sizes bound the loop, because the view list can be shorter than the song list, for
  // example when the content is missing.
  for (std::size_t i = 0; i < rows.size() && i < myItemList.size(); ++i) {
    if (rows[i].state == MySongRow::State::Importing) myItemList[i]->SetProgress(rows[i].progress);
  }
}

// Runs every frame while the list is open, even with the countdown hidden, so a reset is still
// noticed after the day's challenge is complete. Exactly zero seconds left is an ordinary
// countdown value; the day turns over once the difference is negative.
void SongPanel::RefreshDailyTime() {
  const int64_t remaining = nextDateTime - ProgressClock::NowLocal();
  if (remaining >= 0) {
    SetText(endTime, FormatSpan(remaining));
    return;
  }
  SetText(endTime, "00:00:00");
  // The daily screen keeps its own copy of the reset time and may have rolled the day over already.
  UserDataCtrl* user = UserDataCtrl::Instance();
  user->RollDailyOver();
  nextDateTime = user->GetNextDailyTime();
  // The turnover can undo the completed state, which brings the countdown back, and can change
  // which dots are due.
  RefreshDailyBtn();
  OnHandleRefreshRedPoint();
}

// A DailyPointState of 2 counts as complete: the button changes its picture and the countdown and
// its companion object are hidden. Any other value shows them.
void SongPanel::RefreshDailyBtn() {
  const bool complete = UserDataCtrl::Instance()->DailyPointState() == 2;
  if (dailyBtn) {
    if (auto* image = dailyBtn->GetGameObject()->GetComponent<engine::Image>()) {
      image->SetSprite("Song", complete ? "cat_liwu2" : "cat_liwu");
    }
  }
  SetActive(hungry, !complete);
  SetActive(endTime, !complete);
}

void SongPanel::OnHandleSongItemBtn(int kind, int id) {
  // Only kind 0 starts a song; other presses reported by a row end here.
  if (kind != 0) return;
  GameCommons::SetCameraState(0);
  AudioManager::Instance()->StopBGMusic();
  GameCtrl::Instance()->GameReady(id, 1, AudioLoadFail::Bind<&ReopenSongList>(), false);
}

// Leaves the list with the song PlayerManager holds, not one picked from a row. No failure
// callback is passed, unlike in OnHandleSongItemBtn, so this path does not ask for the list to be
// reopened.
void SongPanel::OnHandleBackBtn() {
  GameCommons::SetCameraState(0);
  AudioManager::Instance()->StopBGMusic();
  PlayerManager* ball = PlayerManager::Instance();
  GameCtrl::Instance()->GameReady(ball->ToPalyMp3ID, 1, {}, false);
  TrackDataCtrl::Instance()->UpdateSongName(ball->PlayingSongName, "normal");
  UIPanelManager::Instance()->ClosePanel(PanelType::SongPanel);
}

void SongPanel::OnHandleCoinBtn() { UIPanelManager::Instance()->OpenPanel(PanelType::LackGoldPanel); }

void SongPanel::OnHandleMusicBtn() {
  UIPanelManager::Instance()->OpenPanel(PanelType::SongPanel);
  SetBtnState(1);
}

void SongPanel::OnHandleShopBtn() {
  UIPanelManager::Instance()->OpenPanel(PanelType::StorePanel);
  // The store side stays lit until the list is opened again or the music button is pressed.
  SetBtnState(2);
}

void SongPanel::OnHandleSignBtn() { UIPanelManager::Instance()->OpenPanel(PanelType::SignPanel); }
void SongPanel::OnHandleDailyBtn() { UIPanelManager::Instance()->OpenPanel(PanelType::DailyPanel); }
void SongPanel::OnHandleSettingBtn() { UIPanelManager::Instance()->OpenPanel(PanelType::SettingPanel); }

void SongPanel::OnHandleGoldMessage() { SetText(goldNum, std::to_string(UserDataCtrl::Instance()->GoldNum())); }

void SongPanel::OnHandleRefreshRedPoint() {
  SetActive(shopPoint, RedDots::Store());
  SetActive(dailyPoint, RedDots::Daily());
}

void SongPanel::OnHandleSignMessage() {
  // The button is there for sign-in days 0 to 6 and gone at 7. SongLogic.cpp has the same limit as
  // kSignDays, so the two must change together.
  SetActive(signBtn, UserDataCtrl::Instance()->SignDay() < 7);
  SetActive(signPoint, RedDots::Sign());
}

void SongPanel::OnHandleClaimGold(int amount) {
  if (!ClaimGoldRoute::Credits(PanelType::SongPanel)) return;  // the home screen, or the sender, credits it
  Sound("coin");
  // The coins fly to the balance label, or to the origin if the view has none.
  const glm::vec3 target = goldNum ? goldNum->GetTransform()->Position() : glm::vec3(0.0f);
  // The credit waits for the coins to land; it must not reach a view that was destroyed meanwhile.
  std::weak_ptr<bool> alive = alive_;
  EffectManager::Instance()->PlayDiamondEffect(
      panelObj ? panelObj->GetTransform() : nullptr, target, 6,
      [this, alive, amount] {
        // The gold is credited even if the panel is gone by now; only the label update depends on
        // it. Since this is captured as a plain pointer, anything else added here that uses the
        // panel belongs behind the same check.
        UserDataCtrl::Instance()->UpdateGold(amount);
        if (!alive.expired()) OnHandleGoldMessage();
      },
      PoolType::UIDiamond);
}

void SongPanel::OnHandleUpdatePlayerID(int /*playerID*/) {
  // The home screen shows the new ball itself; the song list's camera only while the list is up.
  if (!IsShown()) return;
  PlayerManager::Instance()->ShowPlayer("");
  GameCommons::SetCameraState(5);
}

void SongPanel::OnHandleAuditionID(int /*id*/) {
  // The id is not used: each row works out its own button again, which is why RefreshPanel can
  // pass 0.
  for (auto& item : allItemList) item->SetBtnState();
  for (auto& view : myItemList) {
    // Importing and refused songs are left out, so their buttons are not touched.
    if (view->State() == MySongRow::State::Ready) view->Item()->SetBtnState();
  }
}

}  // namespace pawbeat
