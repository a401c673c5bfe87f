#pragma once
// pawbeat-cdn's server: HTTPS on cpp-httplib with OpenSSL. It serves
//   GET /STAMP/SIGNATURE/vorlip/mp3/ID.mp3   a song of the songs folder, signed with the song key
//   GET /STAMP/SIGNATURE/any/other/path      a file of the files folder under that path, signed with the file key
//   GET /rest/api3.do?api=mtop.common.getTimestamp   the server time as {"api","v","ret","data":{"t"}}
// A bad signature, a stamp outside the time window or an address of another form is refused with 403; a correctly
// signed address of a missing file gets 404. Handlers run on cpp-httplib's worker threads.

#include <httplib.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace pawbeat::cdn {

struct CdnOptions {
  std::string certFile;  // PEM certificate chain
  std::string keyFile;   // PEM private key of the certificate
  std::string host = "127.0.0.1";
  int port = 0;             // 0: any free port
  std::string songsFolder;  // holds ID.mp3
  std::string filesFolder;  // empty: no remote files
  std::string songKey;      // signing keys; an empty key refuses every address it would sign
  std::string fileKey;
  int windowMinutes = 30;  // how far a stamp may lie from the server's clock, either way
  int chunkDelayMs = 0;    // pause between 64 KiB chunks of a body, to watch progress on a fast link
  // A web page's origin ("http://host:port") whose scripts may read the answers (CORS); empty: none, as a game
  // on the desktop needs no such header.
  std::string allowOrigin;
  // The server's clock in milliseconds since 1970-01-01 00:00 UTC.
  std::function<std::int64_t()> nowMs;
};

class CdnServer {
 public:
  explicit CdnServer(CdnOptions options);
  ~CdnServer();
  CdnServer(const CdnServer&) = delete;
  CdnServer& operator=(const CdnServer&) = delete;

  // The underlying server, to add routes (before Start) or tune it.
  httplib::Server& Http() { return *server_; }
  // Binds and serves on a background thread; ignores SIGPIPE process-wide (see the .cpp). False (after one log line)
  // when the certificate or the port fails.
  bool Start();
  // The bound port once started.
  int Port() const { return port_; }
  // "https://HOST:PORT/".
  std::string BaseAddress() const;
  void Stop();

 private:
  void HandleSigned(const httplib::Request& request, httplib::Response& response);
  void HandleTime(const httplib::Request& request, httplib::Response& response);
  void ServeFile(const std::string& file, httplib::Response& response);
  std::int64_t NowMs() const;

  CdnOptions options_;
  std::unique_ptr<httplib::SSLServer> server_;
  std::thread thread_;
  int port_ = 0;
  int listenSocket_ = -1;
};

}  // namespace pawbeat::cdn
