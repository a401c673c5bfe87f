#pragma once
// A shared record of which watched objects may have moved or been switched on or off since it was last read. A
// watcher (an object pool) gives each of its objects the log and a tag; the object notes its tag on the first
// change after each read, so the watcher rereads only those instead of every object it holds. The log is shared,
// so an object that outlives its watcher still writes somewhere valid.

#include <cstddef>
#include <vector>

namespace engine {

struct ChangeLog {
  std::vector<std::size_t> changed;  // tags noted since the last read, each once
  std::vector<char> noted;           // by tag: already in `changed`

  void Note(std::size_t tag) {
    if (tag >= noted.size() || noted[tag]) return;
    noted[tag] = 1;
    changed.push_back(tag);
  }
  // Hands the noted tags to `visit` and forgets them.
  template <typename Visit>
  void Drain(Visit&& visit) {
    for (std::size_t tag : changed) {
      noted[tag] = 0;
      visit(tag);
    }
    changed.clear();
  }
};

}  // namespace engine
