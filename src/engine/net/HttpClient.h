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
};

}  // namespace engine
