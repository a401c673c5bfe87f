#pragma once
// The page's durable store: the data folder lives in memory and is copied to IndexedDB by FS.syncfs. Request()
// after each completed save; syncs never overlap, and saves during one are covered by one more sync after it.

namespace engine {

class IdbSync {
 public:
  static void Request();
  // Syncs started and finished so far (the page's test reads window.pawbeat.syncs).
  static int Completed();
};

}  // namespace engine
