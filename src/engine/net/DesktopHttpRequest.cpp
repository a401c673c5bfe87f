// The desktop's side of a request: https through libcurl, any local path.

#include "engine/net/CurlTransfer.h"
#include "engine/net/RequestRouting.h"

namespace engine {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::unique_ptr<Transfer> StartNetworkTransfer(HttpRequest& request, const RequestOptions& options, bool allowHttp) {
  return std::make_unique<CurlTransfer>(request, options, allowHttp);
}

// "file:///a/b%20c" -> "/a/b c"; "file://localhost/a" -> "/a". Empty when it names no local absolute path.
std::string LocalPathOf(const std::string& url) {
  std::string rest = url.substr(7);
  if (StartsWithNoCase(rest, "localhost/")) rest = rest.substr(9);
  if (rest.empty() || rest[0] != '/') return "";
  std::string path;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == '%' && i + 2 < rest.size() && HexValue(rest[i + 1]) >= 0 && HexValue(rest[i + 2]) >= 0) {
      path += static_cast<char>(HexValue(rest[i + 1]) * 16 + HexValue(rest[i + 2]));
      i += 2;
    } else {
      path += rest[i];
    }
  }
  return path.find('\0') == std::string::npos ? path : "";
}

}  // namespace engine
