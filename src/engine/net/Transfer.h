#pragma once
// Internal to the net module: the moving part behind one HttpRequest. A network transfer (libcurl) or a local
// file read (worker thread) reports into its request only through these helpers, and only on the main thread.

#include <cstddef>
#include <string>

#include "engine/net/HttpRequest.h"

namespace engine {

class Transfer {
 public:
  explicit Transfer(HttpRequest& request);
  virtual ~Transfer();
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  // Called by HttpClient::Poll() on every live transfer, after libcurl has run.
  virtual void Poll() {}
  // Stops all I/O; the request's result is set by the caller.
  virtual void Stop() = 0;

  bool Finished() const { return request_.IsDone(); }
  // A local read whose worker is still reading (its result waits for the worker, not for a Poll).
  virtual bool Reading() const { return false; }

 protected:
  void SetStatus(long status) { request_.status_ = status; }
  void SetProgress(float progress, std::size_t bytes);
  void Succeed(std::string body);
  void Fail(long status, std::string error) { request_.Fail(status, std::move(error)); }
  const std::string& Url() const { return request_.url_; }

 private:
  HttpRequest& request_;
};

}  // namespace engine
