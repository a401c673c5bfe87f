#pragma once
// The result of a table load: records by id that enumerate in the order of the file's lines. Records live in one
// vector, so a pointer handed out by Find stays valid until the table is cleared or assigned, or a record before
// it is removed.

#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

namespace pawbeat {

template <typename T>
class CsvTable {
 public:
  // Adds a record under a new id; an id already present is refused (the first one stays).
  bool Add(int id, T value) {
    if (index_.count(id) != 0) return false;
    index_.emplace(id, values_.size());
    ids_.push_back(id);
    values_.push_back(std::move(value));
    return true;
  }

  // Takes the record out; false when the id is absent.
  bool Remove(int id) {
    auto it = index_.find(id);
    if (it == index_.end()) return false;
    const std::size_t at = it->second;
    index_.erase(it);
    ids_.erase(ids_.begin() + static_cast<std::ptrdiff_t>(at));
    values_.erase(values_.begin() + static_cast<std::ptrdiff_t>(at));
    for (auto& [id2, position] : index_) {
      if (position > at) --position;
    }
    return true;
  }

  const T* Find(int id) const {
    auto it = index_.find(id);
    return it == index_.end() ? nullptr : &values_[it->second];
  }
  bool Contains(int id) const { return index_.count(id) != 0; }
  // Position of the id in file order, or -1.
  int IndexOf(int id) const {
    auto it = index_.find(id);
    return it == index_.end() ? -1 : static_cast<int>(it->second);
  }

  const std::vector<T>& Values() const { return values_; }
  const std::vector<int>& Ids() const { return ids_; }
  std::size_t size() const { return values_.size(); }
  bool empty() const { return values_.empty(); }
  void Clear() {
    index_.clear();
    ids_.clear();
    values_.clear();
  }

 private:
  std::unordered_map<int, std::size_t> index_;
  std::vector<int> ids_;
  std::vector<T> values_;
};

}  // namespace pawbeat
