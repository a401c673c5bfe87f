/*
 * Keeps the list of live transfers and the one libcurl multi handle they share, and drives both
 * from the main thread. Transfers join the list in their base constructor and leave it in their
 * destructor. Each poll first lets libcurl move data and hands finished results to their
 * transfers, then gives every registered transfer its own turn to publish. The other two functions
 * only inspect the list.
 */
#include "engine/net/HttpClient.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/net/CurlTransfer.h"
#include "engine/net/Transfer.h"
#include "engine/net/TransferRegistry.h"

namespace engine {
namespace {

// The list holds plain pointers without owning them; each transfer belongs to its HttpRequest.
// Once closed is set, Multi() returns null instead of creating a new handle during exit.
struct Registry {
  CURLM* multi = nullptr;
  bool closed = false;
  std::vector<Transfer*> transfers;
  ~Registry() {
    // Transfers still alive at exit belong to objects destroyed later; they only detach from a null handle.
    if (multi) curl_multi_cleanup(multi);
    multi = nullptr;
    closed = true;
  }
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

namespace transfer_registry {

CURLM* Multi() {
  Registry& registry = TheRegistry();
  if (!registry.multi && !registry.closed) {
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!initialised) Log::Error("net: libcurl failed to initialise");
    registry.multi = curl_multi_init();
  }
  return registry.multi;
}

void Add(Transfer* transfer) { TheRegistry().transfers.push_back(transfer); }

void Remove(Transfer* transfer) {
  auto& list = TheRegistry().transfers;
  // Removing a transfer that is not in the list changes nothing.
  list.erase(std::remove(list.begin(), list.end(), transfer), list.end());
}

}  // namespace transfer_registry

// Transfer's registration lives here, beside the registry it joins.
Transfer::Transfer(HttpRequest& request) : request_(request) { transfer_registry::Add(this); }
Transfer::~Transfer() { transfer_registry::Remove(this); }

void HttpClient::Poll() {
  Registry& registry = TheRegistry();
  if (registry.multi) {
    int running = 0;
    curl_multi_perform(registry.multi, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(registry.multi, &queued)) {
      if (message->msg != CURLMSG_DONE) continue;
      CurlTransfer* transfer = nullptr;
      curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
      // The result code is copied out of the message before OnDone runs, since libcurl's message
      // does not outlive the removal of its easy handle.
      if (transfer) transfer->OnDone(message->data.result);
    }
  }
  // Poll() of a transfer never destroys one, so the list is stable during the walk.
  for (Transfer* transfer : registry.transfers) transfer->Poll();
}

// Checks the workers' state every 200 microseconds without publishing anything itself, so requests
// still look unfinished until the next Poll. With maxSeconds 0 it checks once and returns false if
// a read is still running.
bool HttpClient::WaitForLocalReads(double maxSeconds) {
  auto reading = [] {
    auto& list = TheRegistry().transfers;
    return std::any_of(list.begin(), list.end(), [](Transfer* t) { return !t->Finished() && t->Reading(); });
  };
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
  while (reading()) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

std::size_t HttpClient::ActiveCount() {
  auto& list = TheRegistry().transfers;
  // A finished transfer stays registered until its request is destroyed, so the list's size would
  // count too many.
  return static_cast<std::size_t>(std::count_if(list.begin(), list.end(), [](Transfer* t) { return !t->Finished(); }));
}

}  // namespace engine
