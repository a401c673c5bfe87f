/*
 * Sorts an address by its prefix and starts the matching transfer, or returns a request that has
 * already failed. The request owns its transfer, which reports back through Transfer's helpers,
 * while cancelling and failing set the final state here.
 */
#include "engine/net/HttpRequest.h"

#include <cctype>

#include "engine/base/Log.h"
#include "engine/net/FileTransfer.h"
#include "engine/net/RequestRouting.h"
#include "engine/net/Transfer.h"
#include "engine/storage/Settings.h"

namespace engine {

bool StartsWithNoCase(const std::string& text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

std::unique_ptr<HttpRequest> HttpRequest::Get(const std::string& url, const RequestOptions& options) {
  std::unique_ptr<HttpRequest> request(new HttpRequest(url));
  const bool allowHttp = Settings::Flag(setting::kNetAllowHttp);
  if (StartsWithNoCase(url, "https://") || (allowHttp && StartsWithNoCase(url, "http://"))) {
    request->transfer_ = StartNetworkTransfer(*request, options, allowHttp);
  } else if (StartsWithNoCase(url, "file://") || (!url.empty() && url[0] == '/')) {
    const std::string path = url[0] == '/' ? url : LocalPathOf(url);
    if (path.empty()) {
      request->Fail(0, "Malformed URL");
      Log::Error("net: not a local file address: " + url);
    } else {
      request->transfer_ = std::make_unique<FileTransfer>(*request, path, options);
    }
  } else {
    request->Fail(0, "Unsupported protocol");
    Log::Error("net: refused address (only https and local files): " + url);
  }
  return request;
}

HttpRequest::HttpRequest(std::string url) : url_(std::move(url)) {}

// Defined here because deleting transfer_ needs the complete Transfer type. As the last member it
// is destroyed first, while the fields it may refer to still exist.
HttpRequest::~HttpRequest() = default;

void HttpRequest::Cancel() {
  if (IsDone()) return;
  if (transfer_) transfer_->Stop();
  Fail(status_, "Request aborted");
  // Must follow Fail(), which sets the result to Failed.
  result_ = RequestResult::Cancelled;
}

void HttpRequest::Fail(long status, std::string error) {
  result_ = RequestResult::Failed;
  status_ = status;
  error_ = std::move(error);
  body_.clear();
}

}  // namespace engine
