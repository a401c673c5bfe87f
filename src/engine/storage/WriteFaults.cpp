/*
 * Keeps one shared record of the paths whose last write failed, so repeated failures stay quiet
 * until Succeeded removes the path, while the player's notice stays set until Reset.
 */
#include "engine/storage/WriteFaults.h"

#include <mutex>
#include <set>

#include "engine/base/Log.h"

namespace engine {
namespace {

struct State {
  std::mutex mutex;
  std::set<std::string> failing;
  std::string notice;
  std::function<void(const std::string&)> handler;
};

State& S() {
  static State state;
  return state;
}

}  // namespace

void WriteFaults::Failed(const std::string& path, const std::string& line, bool tellsPlayer) {
  std::function<void(const std::string&)> tell;
  {
    std::lock_guard<std::mutex> lock(S().mutex);
    if (!S().failing.insert(path).second) return;
    if (tellsPlayer && S().notice.empty()) {
      S().notice = kNotice;
      // The handler is copied under the lock and called after its release, so a handler that calls
      // back into this class does not deadlock on the non-recursive mutex.
      tell = S().handler;
    }
  }
  Log::Error(line);
  if (tell) tell(kNotice);
}

void WriteFaults::Succeeded(const std::string& path) {
  std::lock_guard<std::mutex> lock(S().mutex);
  S().failing.erase(path);
}

void WriteFaults::SetNoticeHandler(std::function<void(const std::string&)> handler) {
  std::lock_guard<std::mutex> lock(S().mutex);
  S().handler = std::move(handler);
}

const std::string& WriteFaults::Notice() { return S().notice; }

void WriteFaults::Reset() {
  std::lock_guard<std::mutex> lock(S().mutex);
  S().failing.clear();
  S().notice.clear();
  S().handler = {};
}

}  // namespace engine
