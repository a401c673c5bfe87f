/*
 * Puts a song row into one of three looks: importing, refused or ready. Show stores what
 * identifies the row and hides or fills widgets to match; while importing, SetProgress alone moves
 * the ring and the percentage. A ready row hands most of its drawing to the wrapped SongItem, and
 * SelectLevel re-targets that item at base id plus level. Since the item repaints title and badges
 * for itself, SelectLevel applies this row's own changes after it each time.
 */
#include "game/ui/screens/songs/MySongRowView.h"

#include <glm/vec4.hpp>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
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

// Own titles come from tags and file names and may be of any length: one wider than its box would run under the
// level buttons, so it is cut at a character with "…".
void FitTitle(engine::Text* title) {
  auto* box = title ? title->GetGameObject()->GetComponent<engine::RectTransform>() : nullptr;
  if (!box || title->PreferredSize().x <= box->Size().x) return;
  // The full text is kept aside because the search below overwrites the widget's text to measure
  // it.
  const std::string full = title->GetText();
  std::vector<std::size_t> cuts;  // where each character after the first starts
  for (std::size_t i = 1; i < full.size(); ++i) {
    // In UTF-8 a byte of the form 10xxxxxx continues a character, so it is no place to cut. The
    // two bytes of "é" (C3 A9) give one start, at C3.
    if ((static_cast<unsigned char>(full[i]) & 0xC0) != 0x80) cuts.push_back(i);
  }
  std::size_t low = 0, high = cuts.size();  // the longest cut that fits is among the first `high`
  while (low < high) {
    // Rounded up so that `low = mid` always moves on; rounded down, low 2 and high 3 would give 2
    // for ever.
    const std::size_t mid = (low + high + 1) / 2;
    title->SetText(full.substr(0, cuts[mid - 1]) + "\u2026");
    if (title->PreferredSize().x <= box->Size().x) {
      low = mid;
    } else {
      high = mid - 1;
    }
  }
  // `low` counts the characters kept: for "abcde" the cuts are 1, 2, 3, 4, and low 3 keeps 3
  // bytes, "abc…". If nothing fits, the first character stays, and a title of one character is
  // kept whole. The text is set once more because the last one measured need not be the one
  // chosen.
  const std::size_t keep = low > 0 ? cuts[low - 1] : cuts.empty() ? full.size() : cuts[0];
  title->SetText(full.substr(0, keep) + "\u2026");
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

bool MySongRowView::Shows(const MySongRow& row) const {
  // baseId_ is stored for ready rows alone, so comparing it in another state would test a leftover
  // value.
  return state_ == row.state && key_ == row.key && title_ == row.title && refusal_ == row.refusal &&
         (row.state != MySongRow::State::Ready || baseId_ == row.baseId);
}

void MySongRowView::Show(const MySongRow& row, const SongItem::CallBack& callBack) {
  state_ = row.state;
  key_ = row.key;
  title_ = row.title;
  refusal_ = row.refusal;
  PanelContainer* container = item_->Container();
  if (!container) return;
  for (const char* name : kNeverOwn) SetShown(container, name, false);
  const bool ready = row.state == MySongRow::State::Ready;
  if (ring_) ring_->GetGameObject()->SetActive(row.state == MySongRow::State::Importing);
  if (note_) note_->GetGameObject()->SetActive(!ready);
  if (auto* icon = container->Get<engine::Image>("Icon")) icon->SetColor(ready ? kCoverLit : kCoverDim);
  if (!ready) {
    for (const char* name : kNotYetSong) SetShown(container, name, false);
    if (auto* name = container->Get<engine::Text>("SongName")) {
      name->SetText(row.title);
      FitTitle(name);
    }
    if (note_) {
      const bool refused = row.state == MySongRow::State::Refused;
      if (refused) note_->SetKey(MySongs::SentenceKey(row.refusal));
      note_->SetColor(refused ? kRefusedColor : kNoteColor);
    }
    // No real percentage is -1, so an importing row writes its note even at 0% and replaces
    // whatever sentence stood there.
    shownPercent_ = -1;
    SetProgress(row.progress);
    return;
  }
  baseId_ = row.baseId;
  // The chart played last, if it is one of this song's; else the normal one.
  const int last = UserDataCtrl::Instance()->LastSongID();
  // IsOwnSong is asked first, so the id is split into base and level only when it is an own
  // song's. Without a match the row starts at level 0.
  level_ = IsOwnSong(last) && OwnSongBase(last) == baseId_ ? OwnSongLevel(last) : 0;
  // Init and AddListener add handlers, so a second pass would make one press act twice. The
  // callback is therefore the one from the first ready Show; later ones are not taken over.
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
  // A row that was importing or refused has this group hidden, and SongItem does not know of it,
  // so it is shown here.
  SetShown(container, "Levels", true);
  SelectLevel(level_);
}

void MySongRowView::SetProgress(float progress) {
  if (ring_) ring_->SetFillAmount(progress);
  const int percent = static_cast<int>(progress * 100.0f);
  // Progress may come often, so the text is made again only when the whole percentage changes:
  // 0.421 and 0.428 both give 42. A refused row keeps its sentence.
  if (note_ && state_ == MySongRow::State::Importing && percent != shownPercent_) {
    shownPercent_ = percent;
    note_->SetFormat("mysongs.importing", {{"percent", std::to_string(percent) + "%"}});
  }
}

void MySongRowView::SelectLevel(int level) {
  if (state_ != MySongRow::State::Ready || level < 0 || level >= kOwnSongLevels) return;
  level_ = level;
  item_->ShowSong(baseId_ + level_);
  // ShowSong has just written the full title and may have switched the badges on, so both are put
  // right after every switch.
  if (PanelContainer* container = item_->Container()) {
    for (const char* name : kNeverOwn) SetShown(container, name, false);
    FitTitle(container->Get<engine::Text>("SongName"));
  }
  for (int i = 0; i < kOwnSongLevels; ++i) {
    if (!levelBtn_[i]) continue;
    if (auto* image = levelBtn_[i]->GetGameObject()->GetComponent<engine::Image>()) {
      image->SetColor(i == level_ ? kLevelOn : kLevelOff);
    }
  }
}

void MySongRowView::Refresh() {
  // RefreshItem turns play buttons and score widgets on, which would undo the hiding on a row that
  // is not ready. It leaves the title alone, so no new fitting is needed.
  if (state_ == MySongRow::State::Ready) item_->RefreshItem();
}

}  // namespace pawbeat
