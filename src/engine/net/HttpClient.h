#pragma once
// The one place where requests move forward. The frame loop calls Poll() once per frame on the main thread;
// nothing in the net module calls back into the game from any other thread or at any other time.

#include <cstddef>

namespace engine {

class HttpClient {
 public:
  // Runs libcurl's transfers as far as they can go without blocking, and publishes finished local reads.
  static void Poll();
  // Requests that are still in progress.
  static std::size_t ActiveCount();
  // Waits (at most `maxSeconds` of wall time) until no local read is still reading, so the next Poll publishes
  // them: a simulated clock then sees local files arrive at the same frame on every run. True when none is left.
  static bool WaitForLocalReads(double maxSeconds);
};

}  // namespace engine
