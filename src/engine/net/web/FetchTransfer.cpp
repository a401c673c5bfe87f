/*
 * Runs one GET through Emscripten's fetch API and reports it into its request. The browser's
 * callbacks only record progress, status and outcome in this object; Poll() later publishes them,
 * so the request changes only during a poll. The object passes itself as user data, so it must
 * close a pending fetch before it goes away.
 */
#include "engine/net/web/FetchTransfer.h"

#include <emscripten.h>

#include <algorithm>
#include <cstring>

#include "engine/base/Log.h"

namespace engine {

FetchTransfer::FetchTransfer(HttpRequest& request, const RequestOptions& options)
    : Transfer(request), sink_(options.saveToFile, options.maxBytes) {
  // Limits below one second are raised to one: 0.2 becomes 1000 ms, and 30 becomes 30000 ms.
  stallMs_ = std::max(1.0, options.stallSeconds) * 1000.0;
  // Set before the fetch starts, so time spent connecting counts towards the stall limit.
  lastActivity_ = emscripten_get_now();
  emscripten_fetch_attr_t attributes;
  emscripten_fetch_attr_init(&attributes);
  std::strcpy(attributes.requestMethod, "GET");
  attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attributes.userData = this;
  attributes.onsuccess = OnSuccess;
  attributes.onerror = OnError;
  attributes.onprogress = OnProgress;
  fetch_ = emscripten_fetch(&attributes, Url().c_str());
  // The failure is only recorded here; the next Poll() logs it and fails the request.
  if (!fetch_) {
    ended_ = true;
    error_ = "Network unavailable";
  }
}

FetchTransfer::~FetchTransfer() { Stop(); }

void FetchTransfer::OnSuccess(emscripten_fetch_t* fetch) {
  // Another success status, such as 206, takes the failure path, so its body never reaches the
  // sink.
  static_cast<FetchTransfer*>(fetch->userData)->Finish(fetch, fetch->status == 200);
}

void FetchTransfer::OnError(emscripten_fetch_t* fetch) {
  static_cast<FetchTransfer*>(fetch->userData)->Finish(fetch, false);
}

void FetchTransfer::OnProgress(emscripten_fetch_t* fetch) {
  auto* self = static_cast<FetchTransfer*>(fetch->userData);
  self->lastActivity_ = emscripten_get_now();
  self->received_ = static_cast<std::size_t>(fetch->dataOffset + fetch->numBytes);
  self->total_ = static_cast<std::size_t>(fetch->totalBytes);
}

void FetchTransfer::Finish(emscripten_fetch_t* fetch, bool ok) {
  status_ = fetch->status;
  ok_ = ok;
  ended_ = true;
  if (ok) {
    if (!sink_.Write(fetch->data, static_cast<std::size_t>(fetch->numBytes)) || !sink_.Commit()) {
      ok_ = false;
      error_ = sink_.Error();
    }
  } else if (fetch->status == 0) {
    error_ = "Unable to connect";  // the browser tells a page no more than that (CORS, TLS, no route)
  } else {
    // The status text can be empty, as HTTP/2 sends none; then no space follows the number.
    error_ = "HTTP/1.1 " + std::to_string(fetch->status) + (fetch->statusText[0] ? " " : "") + fetch->statusText;
  }
  // Closing frees the fetch with its data and status text, so everything needed is taken out
  // first. Clearing fetch_ keeps Stop() from closing it again.
  emscripten_fetch_close(fetch);
  fetch_ = nullptr;
}

void FetchTransfer::Poll() {
  if (Finished()) return;
  if (!ended_) {
    // Each progress callback restarts this clock, so a slow download goes on as long as data keeps
    // arriving.
    if (emscripten_get_now() - lastActivity_ > stallMs_) {
      Log::Error("net: " + Url() + " sent nothing for " + std::to_string(static_cast<int>(stallMs_ / 1000)) + " s");
      Stop();
      Fail(status_, "Request timeout");
      return;
    }
    // A total of 0 means the length is unknown; progress then stays 0 while the byte count still
    // grows.
    SetProgress(total_ > 0 ? static_cast<float>(received_) / static_cast<float>(total_) : 0.0f, received_);
    return;
  }
  if (!ok_) {
    Log::Error("net: " + Url() + " failed: " + error_);
    sink_.Discard();
    Fail(status_, error_);
    return;
  }
  SetStatus(status_);
  SetProgress(1.0f, sink_.Size());
  Succeed(sink_.TakeBody());
}

// May run more than once, as after a stall and again from the destructor; the null check limits
// the close to the first time.
void FetchTransfer::Stop() {
  if (fetch_) {
    emscripten_fetch_close(fetch_);  // closing an unfinished fetch aborts it; no callback follows
    fetch_ = nullptr;
  }
  ended_ = true;
  sink_.Discard();
}

}  // namespace engine
