/*
 * Stores shader property values under small integer ids and tells whether two sets are equal.
 * Names become ids through one process-wide table behind a mutex, and each block keeps its entries
 * sorted by id. That order makes lookups binary searches and lets equal sets hash alike whatever
 * order they were filled in. Changing a block only marks its hash stale; the next ContentHash call
 * recomputes it.
 */
#include "engine/render/PropertyBlock.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <mutex>
#include <unordered_map>

namespace engine {
namespace {

struct Names {
  std::mutex mutex;
  std::unordered_map<std::string, int> ids;
  std::deque<std::string> names;  // deque: references stay valid as it grows
};
Names& NameTable() {
  static Names table;
  return table;
}

uint64_t Mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h;
}

// Hashes the exact bits, so 0.0 and -0.0 give different hashes although they compare equal.
uint64_t FloatBits(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

}  // namespace

int PropertyId(std::string_view name) {
  Names& table = NameTable();
  std::lock_guard lock(table.mutex);
  auto it = table.ids.find(std::string(name));
  if (it != table.ids.end()) return it->second;
  // Ids count up from 0 and double as indexes into `names`, so entries must never be removed or
  // reordered.
  int id = static_cast<int>(table.names.size());
  table.names.emplace_back(name);
  table.ids.emplace(std::string(name), id);
  return id;
}

const std::string& PropertyName(int id) {
  Names& table = NameTable();
  std::lock_guard lock(table.mutex);
  static const std::string unknown;
  return id >= 0 && id < static_cast<int>(table.names.size()) ? table.names[id] : unknown;
}

void PropertyBlock::Set(int id, Value value) {
  // Finds either the entry itself or the place where inserting keeps the ids sorted and unique.
  auto it = std::lower_bound(entries_.begin(), entries_.end(), id, [](const Entry& e, int key) { return e.id < key; });
  if (it != entries_.end() && it->id == id) {
    it->value = std::move(value);
  } else {
    entries_.insert(it, Entry{id, std::move(value)});
  }
  hashValid_ = false;
}

const PropertyBlock::Value* PropertyBlock::Find(int id) const {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), id, [](const Entry& e, int key) { return e.id < key; });
  return it != entries_.end() && it->id == id ? &it->value : nullptr;
}

float PropertyBlock::GetFloat(std::string_view name, float fallback) const {
  // Even a lookup interns the name, so asking for an unknown property adds it to the table.
  const Value* v = Find(PropertyId(name));
  return v && std::holds_alternative<float>(*v) ? std::get<float>(*v) : fallback;
}

glm::vec4 PropertyBlock::GetColor(std::string_view name, const glm::vec4& fallback) const {
  const Value* v = Find(PropertyId(name));
  return v && std::holds_alternative<glm::vec4>(*v) ? std::get<glm::vec4>(*v) : fallback;
}

TexturePtr PropertyBlock::GetTexture(std::string_view name) const {
  const Value* v = Find(PropertyId(name));
  return v && std::holds_alternative<TexturePtr>(*v) ? std::get<TexturePtr>(*v) : nullptr;
}

void PropertyBlock::Clear() {
  entries_.clear();
  hashValid_ = false;
}

uint64_t PropertyBlock::ContentHash() const {
  if (hashValid_) return hash_;
  uint64_t h = 1469598103934665603ull;
  for (const Entry& e : entries_) {
    h = Mix(h, static_cast<uint64_t>(e.id));
    if (const float* f = std::get_if<float>(&e.value)) {
      h = Mix(h, FloatBits(*f));
    } else if (const glm::vec4* c = std::get_if<glm::vec4>(&e.value)) {
      for (int i = 0; i < 4; ++i) h = Mix(h, FloatBits((*c)[i]));
    } else {
      // Only a texture is left at this point; a null one hashes as 0.
      const TexturePtr& t = std::get<TexturePtr>(e.value);
      h = Mix(h, t ? t->Id() : 0);
    }
  }
  hash_ = h;
  hashValid_ = true;
  return hash_;
}

bool PropertyBlock::SameContent(const PropertyBlock& other) const {
  // Differing hashes settle it cheaply. Equal ones may be a collision, so the entries are compared
  // as well.
  if (ContentHash() != other.ContentHash() || entries_.size() != other.entries_.size()) return false;
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].id != other.entries_[i].id || entries_[i].value != other.entries_[i].value) return false;
  }
  return true;
}

}  // namespace engine
