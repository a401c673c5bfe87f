#pragma once
// One tab of the song list: a slot for every song, top to bottom, laid out at once (the content is as tall as
// all of them), and a row (SongItem) made for a slot only when it comes near the viewport, or a few a frame while
// the list is shown. Opening a list of 800 songs then costs the rows it shows, not 1,400 templates.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "game/ui/screens/songs/SongItem.h"

namespace engine {
class RectTransform;
}

namespace pawbeat {

class SongRows {
 public:
  static constexpr float kRowGap = 14.0f;
  static constexpr float kTopPadding = 8.0f;

  // `rows` (owned by the screen) receives the rows as they are made, kept in the slots' order.
  SongRows(std::string itemPath, SongItem::CallBack onPress, std::vector<std::unique_ptr<SongItem>>& rows)
      : itemPath_(std::move(itemPath)), onPress_(std::move(onPress)), rows_(rows) {}

  // The tab's songs under `content`, top to bottom; once, before any row is made.
  void Lay(engine::RectTransform* content, std::vector<int> songIds);
  // Makes the rows that overlap what `viewport` shows of the content, one row beyond each edge included.
  void MakeShown(const engine::RectTransform* viewport);
  // Makes up to `count` of the rows not made yet, top first; returns how many it made.
  int MakeNext(int count);
  bool Complete() const { return made_ == songIds_.size(); }
  size_t Slots() const { return songIds_.size(); }

 private:
  SongItem* MakeRow(size_t slot);
  void SizeContent();

  std::string itemPath_;
  SongItem::CallBack onPress_;
  std::vector<std::unique_ptr<SongItem>>& rows_;
  engine::RectTransform* content_ = nullptr;
  std::vector<int> songIds_;
  std::vector<bool> isMade_;
  std::vector<size_t> rowSlots_;  // the slot of each of rows_, ascending
  size_t made_ = 0;
  size_t nextUnmade_ = 0;   // no slot above it is left unmade
  float rowHeight_ = 0.0f;  // learnt from the first row made (every row is the same template)
};

}  // namespace pawbeat
