#include "game/ui/screens/songs/MySongRowView.h"

#include <glm/vec4.hpp>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/mysongs/OwnSongIds.h"
#include "game/presentation/AudioManager.h"
#include "game/progress/UserDataCtrl.h"
#include "game/ui/PanelContainer.h"

namespace pawbeat {
namespace {

constexpr glm::vec4 kLevelOn{1.0f, 0.63f, 0.29f, 1.0f};
constexpr glm::vec4 kLevelOff{1.0f, 1.0f, 1.0f, 0.25f};
constexpr glm::vec4 kCoverDim{1.0f, 1.0f, 1.0f, 0.35f};
constexpr glm::vec4 kCoverLit{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kNoteColor{0.89f, 0.8f, 1.0f, 1.0f};
constexpr glm::vec4 kRefusedColor{1.0f, 0.62f, 0.62f, 1.0f};

constexpr const char* kLevelButtons[kOwnSongLevels] = {"NormalBtn", "HardBtn", "ExpertBtn"};
// What an imported row never shows, and what a row that is not a song yet hides as well.
constexpr const char* kNeverOwn[] = {"Label", "Difficult"};
constexpr const char* kNotYetSong[] = {
    "PlayAuditionBtn", "PauseAuditionBtn", "PlayBtn", "PlayVideoBtn", "ContinueBtn", "Lock",
    "ScoreBG",         "StarArr",          "Levels",  "Mask"};

void SetShown(PanelContainer* container, const char* name, bool shown) {
  if (auto* object = container->Get<engine::GameObject>(name)) object->SetActive(shown);
}

}  // namespace

std::unique_ptr<MySongRowView> MySongRowView::Create(const std::string& itemPath, engine::Transform* parent) {
  std::unique_ptr<SongItem> item = SongItem::Create(itemPath, parent);
  if (!item) return nullptr;
  auto view = std::make_unique<MySongRowView>();
  view->item_ = std::move(item);
  if (PanelContainer* container = view->item_->Container()) {
    view->ring_ = container->Get<engine::Image>("ImportRing");
    view->note_ = container->Get<engine::Text>("Note");
    for (int level = 0; level < kOwnSongLevels; ++level) {
      view->levelBtn_[level] = container->Get<engine::Button>(kLevelButtons[level]);
    }
  }
  return view;
}

void MySongRowView::Show(const MySongRow& row, const SongItem::CallBack& callBack) {
  state_ = row.state;
  key_ = row.key;
  PanelContainer* container = item_->Container();
  if (!container) return;
  for (const char* name : kNeverOwn) SetShown(container, name, false);
  const bool ready = row.state == MySongRow::State::Ready;
  if (ring_) ring_->GetGameObject()->SetActive(row.state == MySongRow::State::Importing);
  if (note_) note_->GetGameObject()->SetActive(!ready);
  if (auto* icon = container->Get<engine::Image>("Icon")) icon->SetColor(ready ? kCoverLit : kCoverDim);
  if (!ready) {
    for (const char* name : kNotYetSong) SetShown(container, name, false);
    if (auto* name = container->Get<engine::Text>("SongName")) name->SetText(row.title);
    if (note_) {
      const bool refused = row.state == MySongRow::State::Refused;
      if (refused) note_->SetKey(MySongs::SentenceKey(row.refusal));
      note_->SetColor(refused ? kRefusedColor : kNoteColor);
    }
    shownPercent_ = -1;
    SetProgress(row.progress);
    return;
  }
  baseId_ = row.baseId;
  // The chart played last, if it is one of this song's; else the normal one.
  const int last = UserDataCtrl::Instance()->LastSongID();
  level_ = IsOwnSong(last) && OwnSongBase(last) == baseId_ ? OwnSongLevel(last) : 0;
  if (!wired_) {
    wired_ = true;
    item_->Init(baseId_ + level_, callBack);
    for (int level = 0; level < kOwnSongLevels; ++level) {
      if (!levelBtn_[level]) continue;
      levelBtn_[level]->AddListener([this, level] {
        AudioManager::Instance()->PlayOneShot("btn");
        SelectLevel(level);
      });
    }
  }
  SetShown(container, "Levels", true);
  SelectLevel(level_);
}

void MySongRowView::SetProgress(float progress) {
  if (ring_) ring_->SetFillAmount(progress);
  const int percent = static_cast<int>(progress * 100.0f);
  if (note_ && state_ == MySongRow::State::Importing && percent != shownPercent_) {
    shownPercent_ = percent;
    note_->SetFormat("mysongs.importing", {{"percent", std::to_string(percent) + "%"}});
  }
}

void MySongRowView::SelectLevel(int level) {
  if (state_ != MySongRow::State::Ready || level < 0 || level >= kOwnSongLevels) return;
  level_ = level;
  item_->ShowSong(baseId_ + level_);
  if (PanelContainer* container = item_->Container()) {
    for (const char* name : kNeverOwn) SetShown(container, name, false);
  }
  for (int i = 0; i < kOwnSongLevels; ++i) {
    if (!levelBtn_[i]) continue;
    if (auto* image = levelBtn_[i]->GetGameObject()->GetComponent<engine::Image>()) {
      image->SetColor(i == level_ ? kLevelOn : kLevelOff);
    }
  }
}

void MySongRowView::Refresh() {
  if (state_ == MySongRow::State::Ready) item_->RefreshItem();
}

}  // namespace pawbeat
