/*
 * Turns HTTP statuses and libcurl result codes into short texts for the player. Both functions
 * depend only on their argument, and a value without an entry of its own still gets a text.
 */
#include "engine/net/NetErrors.h"

namespace engine {
namespace {

// Null means the status has no phrase here. 200 is absent because only other statuses are reported
// as errors.
const char* ReasonPhrase(long status) {
  switch (status) {
    case 201:
      return "Created";
    case 202:
      return "Accepted";
    case 204:
      return "No Content";
    case 206:
      return "Partial Content";
    case 301:
      return "Moved Permanently";
    case 302:
      return "Found";
    case 303:
      return "See Other";
    case 304:
      return "Not Modified";
    case 307:
      return "Temporary Redirect";
    case 308:
      return "Permanent Redirect";
    case 400:
      return "Bad Request";
    case 401:
      return "Unauthorized";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 408:
      return "Request Timeout";
    case 410:
      return "Gone";
    case 416:
      return "Range Not Satisfiable";
    case 429:
      return "Too Many Requests";
    case 500:
      return "Internal Server Error";
    case 501:
      return "Not Implemented";
    case 502:
      return "Bad Gateway";
    case 503:
      return "Service Unavailable";
    case 504:
      return "Gateway Timeout";
    default:
      return nullptr;
  }
}

}  // namespace

std::string HttpStatusError(long status) {
  // The "HTTP/1.1" prefix is fixed text, whatever protocol version the response used. 404 gives
  // "HTTP/1.1 404 Not Found", while 418 has no phrase and gives "HTTP/1.1 418" without a trailing
  // space.
  std::string text = "HTTP/1.1 " + std::to_string(status);
  if (const char* reason = ReasonPhrase(status)) text += std::string(" ") + reason;
  return text;
}

// Several codes share one text, so the exact cause cannot be recovered from the returned string; a
// caller that wants it logged must use the code itself.
std::string TransferError(CURLcode code) {
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
      return "Request timeout";
    case CURLE_COULDNT_RESOLVE_HOST:
    // A proxy name that fails to resolve reads the same to the player as an unknown host.
    case CURLE_COULDNT_RESOLVE_PROXY:
      return "Cannot resolve destination host";
    case CURLE_COULDNT_CONNECT:
      return "Cannot connect to destination host";
    // Certificate problems and failed handshakes all end in the one SSL text, including an
    // unreadable CA file on this side.
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
      return "Unable to complete SSL connection";
    case CURLE_GOT_NOTHING:
      return "Received no data in response";
    case CURLE_RECV_ERROR:
    // The connection ended before the announced length arrived, so the body is incomplete.
    case CURLE_PARTIAL_FILE:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
      return "Failed to receive data";
    case CURLE_SEND_ERROR:
      return "Failed to send data";
    case CURLE_UNSUPPORTED_PROTOCOL:
      return "Unsupported protocol";
    case CURLE_URL_MALFORMAT:
      return "Malformed URL";
    case CURLE_TOO_MANY_REDIRECTS:
      return "Redirect limit exceeded";
    case CURLE_FILESIZE_EXCEEDED:
      return "Response too large";
    case CURLE_OUT_OF_MEMORY:
      return "Out of memory";
    default:
      // libcurl's own description covers every code not listed above. It is a static string,
      // copied into the returned one.
      return curl_easy_strerror(code);
  }
}

}  // namespace engine
