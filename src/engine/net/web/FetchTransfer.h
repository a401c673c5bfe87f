#pragma once
// Internal to the net module (browser build): one GET through emscripten's fetch, that is the browser's own
// fetch: https and certificates are the browser's business. The browser calls back between frames; what it
// says is kept and published at the next Poll.

#include <emscripten/fetch.h>

#include <string>

#include "engine/net/BodySink.h"
#include "engine/net/Transfer.h"

namespace engine {

class FetchTransfer final : public Transfer {
 public:
  FetchTransfer(HttpRequest& request, const RequestOptions& options);
  ~FetchTransfer() override;
  void Poll() override;
  void Stop() override;

 private:
  static void OnSuccess(emscripten_fetch_t* fetch);
  static void OnError(emscripten_fetch_t* fetch);
  static void OnProgress(emscripten_fetch_t* fetch);
  void Finish(emscripten_fetch_t* fetch, bool ok);

  emscripten_fetch_t* fetch_ = nullptr;
  BodySink sink_;
  bool ended_ = false;
  bool ok_ = false;
  long status_ = 0;
  std::string error_;
  double lastActivity_ = 0.0;  // ms on the page's clock, for the stall limit
  double stallMs_ = 30000.0;
  std::size_t received_ = 0;
  std::size_t total_ = 0;
};

}  // namespace engine
