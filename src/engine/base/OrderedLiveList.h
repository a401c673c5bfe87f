#pragma once
// A list of live objects kept in the order they joined, with constant-time joining and leaving. Each member
// keeps its own slot (a size_t field it owns, kNoSlot while absent); leaving clears the entry and the list closes
// its gaps the next time it is read, so draw and query order stay the order of arrival. Thousands of tiles
// leaving at a track's teardown then cost one pass instead of one pass each.

#include <cstddef>
#include <vector>

namespace engine {

template <typename T>
class OrderedLiveList {
 public:
  static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);

  // Joins at the end; nothing when already in.
  void Add(T* item, std::size_t& slot) {
    if (slot != kNoSlot) return;
    slot = items_.size();
    items_.push_back(item);
    slots_.push_back(&slot);
  }
  void Remove(std::size_t& slot) {
    if (slot == kNoSlot || slot >= items_.size()) return;
    items_[slot] = nullptr;
    slots_[slot] = nullptr;
    slot = kNoSlot;
    ++holes_;
  }
  // The members in arrival order, without gaps.
  const std::vector<T*>& Items() {
    if (holes_ != 0) Compact();
    return items_;
  }

 private:
  void Compact() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
      if (!items_[i]) continue;
      items_[kept] = items_[i];
      slots_[kept] = slots_[i];
      *slots_[kept] = kept;
      ++kept;
    }
    items_.resize(kept);
    slots_.resize(kept);
    holes_ = 0;
  }

  std::vector<T*> items_;
  std::vector<std::size_t*> slots_;
  std::size_t holes_ = 0;
};

}  // namespace engine
