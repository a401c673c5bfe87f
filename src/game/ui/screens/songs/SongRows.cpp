#include "game/ui/screens/songs/SongRows.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

namespace pawbeat {

void SongRows::Lay(engine::RectTransform* content, std::vector<int> songIds) {
  content_ = content;
  songIds_ = std::move(songIds);
  isMade_.assign(songIds_.size(), false);
  if (content_) content_->SetAnchoredPosition({content_->AnchoredPosition().x, 0.0f});
  SizeContent();
}

// As tall as every slot, from the top of the viewport; before the first row nothing tells the height yet.
void SongRows::SizeContent() {
  if (!content_) return;
  const float stride = rowHeight_ + kRowGap;
  const float height = rowHeight_ > 0.0f ? kTopPadding + stride * static_cast<float>(songIds_.size()) : kTopPadding;
  content_->SetSizeDelta({content_->SizeDelta().x, height});
}

void SongRows::MakeShown(const engine::RectTransform* viewport) {
  if (!content_ || !viewport || songIds_.empty()) return;
  if (rowHeight_ <= 0.0f) MakeRow(0);  // the top row, always in view of a fresh list, tells the height
  if (rowHeight_ <= 0.0f) return;
  const float stride = rowHeight_ + kRowGap;
  // The content's top sits at the viewport's top; scrolling down moves it up by its anchored y.
  const float top = content_->AnchoredPosition().y - kTopPadding;
  const float bottom = top + viewport->Size().y;
  const float first = std::floor(top / stride) - 1.0f;
  const float last = std::floor(bottom / stride) + 1.0f;
  const float slots = static_cast<float>(songIds_.size());
  const size_t from = static_cast<size_t>(std::clamp(first, 0.0f, slots));
  const size_t to = static_cast<size_t>(std::clamp(last + 1.0f, 0.0f, slots));
  for (size_t slot = from; slot < to; ++slot) {
    if (!isMade_[slot]) MakeRow(slot);
  }
}

int SongRows::MakeNext(int count) {
  if (!content_) return 0;  // a template without the tab's content: nowhere to put rows
  int madeNow = 0;
  while (madeNow < count && nextUnmade_ < songIds_.size()) {
    if (!isMade_[nextUnmade_]) {
      MakeRow(nextUnmade_);
      ++madeNow;
    }
    ++nextUnmade_;
  }
  return madeNow;
}

SongItem* SongRows::MakeRow(size_t slot) {
  isMade_[slot] = true;  // a row that cannot be made is not tried again each frame
  ++made_;
  std::unique_ptr<SongItem> item = SongItem::Create(itemPath_, content_->GetTransform());
  if (!item) return nullptr;  // the loader said why
  const int id = songIds_[slot];
  // Named by song, so a row can be told apart from its neighbours.
  item->itemObj->SetName("Song" + std::to_string(id));
  if (auto* rect = item->itemObj->GetComponent<engine::RectTransform>()) {
    if (rowHeight_ <= 0.0f) {
      rowHeight_ = rect->SizeDelta().y;
      SizeContent();
    }
    const float stride = rowHeight_ + kRowGap;
    rect->SetAnchoredPosition({0.0f, -kTopPadding - stride * static_cast<float>(slot) - rect->SizeDelta().y * 0.5f});
  }
  item->Init(id, onPress_);
  // Rows and children stay in the songs' order, whichever row was made first.
  const auto at = std::lower_bound(rowSlots_.begin(), rowSlots_.end(), slot);
  const auto index = at - rowSlots_.begin();
  rowSlots_.insert(at, slot);
  SongItem* row = item.get();
  rows_.insert(rows_.begin() + index, std::move(item));
  row->itemObj->GetTransform()->SetSiblingIndex(static_cast<int>(index));
  return row;
}

}  // namespace pawbeat
