#pragma once
// One GET of an https address (plain http only where the "net.allowHttp" setting allows it) or one read of a
// local file (a "file://" address or an absolute path), behind the same type.
//
// Contract: everything here is main-thread only. A request moves forward only inside HttpClient::Poll(), which the
// frame loop calls once per frame; between polls its state does not change, so a frame sees one consistent
// snapshot. Network transfers run on libcurl's multi interface inside Poll(); local reads run on a worker thread
// (a large file read inside one poll would stall the frame) and are published at the next Poll().
//
// Certificates are always verified against the system's trusted roots, plus the PEM certificates of the file named
// by the "net.caFile" setting (tests and private servers). There is deliberately no way to switch verification off.
//
// A status other than 200 is a failure, and such a response's body is never kept. A body streamed to a file goes to
// a temporary file beside it and is renamed into place only once complete, so an interrupted transfer never leaves a
// file that passes for a whole one.

#include <cstddef>
#include <memory>
#include <string>

namespace engine {

enum class RequestResult { InProgress, Succeeded, Failed, Cancelled };

struct RequestOptions {
  // Stall limit: a request that receives nothing for this long fails (libcurl's low-speed limit, in whole seconds,
  // at least 1; connecting counts too). A slow but steady transfer may take as long as it needs.
  double stallSeconds = 30.0;
  // Empty: the body is kept in memory (Body()). Otherwise it is written to this file, replaced atomically.
  std::string saveToFile;
  // A larger body fails the request instead of filling memory or the disk.
  std::size_t maxBytes = 256u * 1024u * 1024u;
};

class Transfer;

// Removes the temporary "NAME.part-PID-N" files in `folder` that a killed process left (its PID runs no more, or
// is this process's own: call it before this process starts a transfer there); another live process keeps its
// own. Returns how many went.
int RemoveAbandonedPartFiles(const std::string& folder);

class HttpRequest {
 public:
  // Starts the request at once. Never null: an address that cannot be requested yields a request that has already
  // failed with a readable error text.
  static std::unique_ptr<HttpRequest> Get(const std::string& url, const RequestOptions& options = {});

  ~HttpRequest();
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  const std::string& Url() const { return url_; }
  RequestResult Result() const { return result_; }
  // Finished one way or the other.
  bool IsDone() const { return result_ != RequestResult::InProgress; }
  bool HasError() const { return result_ == RequestResult::Failed || result_ == RequestResult::Cancelled; }
  // The HTTP status once the response began (200 for a completed local read); 0 before that or without one.
  long Status() const { return status_; }
  // 0 to 1; 1 once succeeded. Stays 0 while the length of the body is unknown.
  float Progress() const { return progress_; }
  // Bytes of the body received so far.
  std::size_t BytesReceived() const { return bytes_; }
  // A short text a player can read; empty unless HasError().
  const std::string& Error() const { return error_; }
  // The body of a succeeded in-memory request; empty otherwise.
  const std::string& Body() const { return body_; }
  std::string TakeBody() { return std::move(body_); }

  // Stops the transfer; the request ends as Cancelled with the error text "Request aborted". No effect once done.
  void Cancel();

 private:
  friend class Transfer;

  explicit HttpRequest(std::string url);
  void Fail(long status, std::string error);

  std::string url_;
  RequestResult result_ = RequestResult::InProgress;
  long status_ = 0;
  float progress_ = 0.0f;
  std::size_t bytes_ = 0;
  std::string error_;
  std::string body_;
  std::unique_ptr<Transfer> transfer_;
};

}  // namespace engine
