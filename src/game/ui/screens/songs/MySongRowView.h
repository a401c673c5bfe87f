#pragma once
// One row of the My songs tab, on the song row template: an imported song is a SongItem with the three
// difficulties to pick from (Levels: NormalBtn, HardBtn, ExpertBtn; the pick switches the row to that chart's
// id, its best and its play button); a song being imported shows its name and a ring filling with the
// progress; a refused file its name and the sentence why.

#include <memory>
#include <string>

#include "game/mysongs/MySongs.h"
#include "game/ui/screens/songs/SongItem.h"

namespace engine {
class Button;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace pawbeat {

class MySongRowView {
 public:
  // The row under `parent`, or nullptr (logged by the template loader).
  static std::unique_ptr<MySongRowView> Create(const std::string& itemPath, engine::Transform* parent);

  // Shows `row`; a ready row is wired once, to `callBack` for its play buttons.
  void Show(const MySongRow& row, const SongItem::CallBack& callBack);
  // The ring while importing.
  void SetProgress(float progress);
  // 0 normal, 1 hard, 2 expert: the chart the row shows and plays.
  void SelectLevel(int level);
  void Refresh();

  SongItem* Item() const { return item_.get(); }
  MySongRow::State State() const { return state_; }
  int Level() const { return level_; }
  const std::string& Key() const { return key_; }
  // Whether the row shows `row` as it is now (its progress aside): a list made again keeps such a view.
  bool Shows(const MySongRow& row) const;

 private:
  std::unique_ptr<SongItem> item_;
  MySongRow::State state_ = MySongRow::State::Importing;
  std::string key_;
  std::string title_;
  ImportRefusal refusal_ = ImportRefusal::None;
  int baseId_ = 0;
  int level_ = 0;
  bool wired_ = false;
  int shownPercent_ = -1;
  engine::Image* ring_ = nullptr;
  engine::Text* note_ = nullptr;
  engine::Button* levelBtn_[3] = {nullptr, nullptr, nullptr};
};

}  // namespace pawbeat
