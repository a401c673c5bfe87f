// The browser's request loop: no libcurl multi handle, only the live transfers. Fetches finish in the browser's
// own callbacks between frames and are published here at the next Poll, like every other transfer.

#include <algorithm>
#include <vector>

#include "engine/net/HttpClient.h"
#include "engine/net/Transfer.h"

namespace engine {
namespace {

std::vector<Transfer*>& Transfers() {
  static std::vector<Transfer*> transfers;
  return transfers;
}

}  // namespace

Transfer::Transfer(HttpRequest& request) : request_(request) { Transfers().push_back(this); }
Transfer::~Transfer() {
  auto& list = Transfers();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void HttpClient::Poll() {
  // Poll() of a transfer never destroys one, so the list is stable during the walk.
  for (Transfer* transfer : Transfers()) transfer->Poll();
}

// Local reads happen inside Poll itself here: none is ever left reading.
bool HttpClient::WaitForLocalReads(double) { return true; }

std::size_t HttpClient::ActiveCount() {
  auto& list = Transfers();
  return static_cast<std::size_t>(std::count_if(list.begin(), list.end(), [](Transfer* t) { return !t->Finished(); }));
}

}  // namespace engine
