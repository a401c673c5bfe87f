/*
 * Stands in for a visible advert by timing it: opening a full-screen format posts a worker task
 * that closes it through the mediation, and Close cancels that task. The map remembers one task id
 * per format.
 */
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/AdOverlay.h"
#include "engine/sdk/SdkRuntime.h"

namespace engine {

void HeadlessAdOverlay::Open(AdFormat format, double seconds) {
  if (format == AdFormat::Banner) return;  // a banner stays until it is hidden
  const uint64_t id =
      SdkRuntime::Worker().Post(seconds + kLingerSeconds, [format] { AdMediation::Instance().CloseOverlay(format); });
  std::lock_guard<std::mutex> lock(mutex_);
  pendingClose_[format] = id;
}

void HeadlessAdOverlay::Close(AdFormat format) {
  uint64_t id = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = pendingClose_.find(format);
    if (it == pendingClose_.end()) return;
    id = it->second;
    pendingClose_.erase(it);
  }
  // Cancelled after the map's lock is released. If the task has already started, the worker no
  // longer knows the id and this does nothing.
  SdkRuntime::Worker().Cancel(id);
}

}  // namespace engine
