// The page's side of a request: https through the browser's fetch, local files from the page's file system.

#include "engine/net/RequestRouting.h"
#include "engine/net/web/FetchTransfer.h"

namespace engine {

std::unique_ptr<Transfer> StartNetworkTransfer(HttpRequest& request, const RequestOptions& options, bool) {
  return std::make_unique<FetchTransfer>(request, options);
}

// "file:///a/b" -> "/a/b"; the page's packaged files have plain names, so no escapes to undo.
std::string LocalPathOf(const std::string& url) {
  std::string rest = url.substr(7);
  if (StartsWithNoCase(rest, "localhost/")) rest = rest.substr(9);
  return !rest.empty() && rest[0] == '/' && rest.find('%') == std::string::npos ? rest : "";
}

}  // namespace engine
