#include "CdnServer.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>

#include "ServedPath.h"
#include "SignedAddress.h"
#include "engine/base/Log.h"

namespace pawbeat::cdn {
namespace {

constexpr std::size_t kChunkBytes = 64 * 1024;
constexpr const char* kSongPrefix = "/vorlip/mp3/";
constexpr const char* kTimeApi = "mtop.common.getTimestamp";
// A client must start its TLS handshake and send each part of its request within this; cpp-httplib's own 5 s let
// a few dozen silent connections hold every worker.
constexpr int kHandshakeSeconds = 2;
// Workers serve a connection from its TLS handshake to its close; silent connections never reach one (deferred
// accept), so this only bounds real clients at once.
constexpr std::size_t kWorkers = 32;

// Connections that have not spoken yet wait in the kernel's queue, not in a worker: room for many of them, where
// cpp-httplib listens with a backlog of 5.
constexpr int kListenBacklog = 1024;

// The listening socket hands a connection over only once the client has sent something (its hello), or after
// kHandshakeSeconds, when the read time-out below ends a silent one.
void DeferAccept(int socket) {
  httplib::default_socket_options(socket);
  int seconds = kHandshakeSeconds;
  ::setsockopt(socket, IPPROTO_TCP, TCP_DEFER_ACCEPT, &seconds, sizeof seconds);
}

// Another user who can read the TLS key can pose as this server.
bool KeyIsPrivate(const std::string& keyFile) {
  struct stat info {};
  if (::stat(keyFile.c_str(), &info) != 0) return true;  // the certificate check reports a missing file
  if ((info.st_mode & (S_IROTH | S_IWOTH)) == 0) return true;
  engine::Log::Error("pawbeat-cdn: the key file " + keyFile + " is readable by others; chmod o-rw it first");
  return false;
}

// The path goes to the log only; the client receives just the status and the short reason.
void Refuse(httplib::Response& response, int status, const std::string& why, const std::string& path) {
  engine::Log::Info("pawbeat-cdn: " + std::to_string(status) + " " + why + " " + path);
  response.status = status;
  response.set_content(why + "\n", "text/plain");
}

// A page on another origin reads an answer only when the answer names that origin; a request with headers of its
// own is asked about first (OPTIONS preflight).
void AllowOrigin(httplib::Server& server, const std::string& origin) {
  server.set_default_headers({{"Access-Control-Allow-Origin", origin}, {"Vary", "Origin"}});
  server.Options(".*", [](const httplib::Request& request, httplib::Response& response) {
    response.set_header("Access-Control-Allow-Methods", "GET");
    const std::string asked = request.get_header_value("Access-Control-Request-Headers");
    if (!asked.empty()) response.set_header("Access-Control-Allow-Headers", asked);
    response.set_header("Access-Control-Max-Age", "600");
    response.status = 204;
  });
}

}  // namespace

CdnServer::CdnServer(CdnOptions options)
    : options_(std::move(options)),
      server_(std::make_unique<httplib::SSLServer>(options_.certFile.c_str(), options_.keyFile.c_str())) {
  // An idle kept-alive connection holds a worker until this passes, and Stop() waits for every worker.
  server_->set_keep_alive_timeout(1);
  server_->set_read_timeout(kHandshakeSeconds);
  server_->set_socket_options([this](int socket) {
    DeferAccept(socket);
    listenSocket_ = socket;
  });
  server_->new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
  if (!options_.allowOrigin.empty()) AllowOrigin(*server_, options_.allowOrigin);
  server_->Get("/rest/api3.do", [this](const httplib::Request& q, httplib::Response& r) { HandleTime(q, r); });
  server_->Get(R"(/[0-9]{12}/[0-9a-f]{32}/.*)",
               [this](const httplib::Request& q, httplib::Response& r) { HandleSigned(q, r); });
}

// Destroying a std::thread that is still joinable ends the process, so the thread is joined here
// while server_ still exists.
CdnServer::~CdnServer() { Stop(); }

std::int64_t CdnServer::NowMs() const {
  // An injected clock lets a caller fix the time that both the window check and the time answer
  // use.
  if (options_.nowMs) return options_.nowMs();
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

bool CdnServer::Start() {
  if (!KeyIsPrivate(options_.keyFile)) return false;
  if (!server_->is_valid()) {
    engine::Log::Error("pawbeat-cdn: cannot use the certificate " + options_.certFile + " with the key " +
                       options_.keyFile);
    return false;
  }
  // A client that hangs up mid-body makes OpenSSL write to a closed socket: that must be an error, not a signal
  // that ends the whole process.
  ::signal(SIGPIPE, SIG_IGN);
  // Any other address is unsigned or malformed: refused, so nobody can probe the folders.
  server_->Get(".*", [](const httplib::Request& q, httplib::Response& r) { Refuse(r, 403, "unsigned", q.path); });
  port_ = options_.port == 0 ? server_->bind_to_any_port(options_.host)
                             : (server_->bind_to_port(options_.host, options_.port) ? options_.port : -1);
  // Listening again only resizes the queue (Linux).
  if (port_ > 0 && listenSocket_ >= 0) ::listen(listenSocket_, kListenBacklog);
  if (port_ <= 0) {
    engine::Log::Error("pawbeat-cdn: cannot listen on " + options_.host + ":" + std::to_string(options_.port));
    port_ = 0;
    return false;
  }
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // stop() before the listen loop runs would be lost and leave the loop running for ever: wait for it (bounded).
  for (int i = 0; i < 2000 && !server_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return true;
}

std::string CdnServer::BaseAddress() const { return "https://" + options_.host + ":" + std::to_string(port_) + "/"; }

// Does nothing when Start() failed or the thread was already joined, so the destructor can call it
// again after an explicit Stop().
void CdnServer::Stop() {
  if (!thread_.joinable()) return;
  server_->stop();
  thread_.join();
}

void CdnServer::HandleTime(const httplib::Request& request, httplib::Response& response) {
  std::string api = request.get_param_value("api");
  if (api != kTimeApi) {
    Refuse(response, 404, "unknown api", request.path);
    return;
  }
  // The time travels as text in milliseconds, and ordered_json keeps the keys in the order written
  // here.
  nlohmann::ordered_json answer = {
      {"api", kTimeApi},
      {"v", "*"},
      {"ret", {"SUCCESS::ok"}},
      {"data", {{"t", std::to_string(NowMs())}}},
  };
  response.set_content(answer.dump(), "application/json");
}

void CdnServer::HandleSigned(const httplib::Request& request, httplib::Response& response) {
  std::optional<SignedPath> signedPath = ParseSignedPath(request.path);
  if (!signedPath) {
    Refuse(response, 403, "malformed", request.path);
    return;
  }
  std::optional<std::int64_t> minute = StampMinute(signedPath->stamp);
  std::int64_t now = NowMs() / 60000;
  if (!minute || std::llabs(now - *minute) > options_.windowMinutes) {
    Refuse(response, 403, "expired", request.path);
    return;
  }
  bool isSong = signedPath->path.rfind(kSongPrefix, 0) == 0;
  const std::string& key = isSong ? options_.songKey : options_.fileKey;
  if (key.empty() || !SameSignature(signedPath->signature, SignatureFor(key, signedPath->stamp, signedPath->path))) {
    Refuse(response, 403, "bad signature", request.path);
    return;
  }
  std::optional<std::string> file =
      isSong ? SongFile(options_.songsFolder, signedPath->path) : FolderFile(options_.filesFolder, signedPath->path);
  if (!file) {
    Refuse(response, 404, "not found", request.path);
    return;
  }
  engine::Log::Info("pawbeat-cdn: 200 " + request.path);
  ServeFile(*file, response);
}

void CdnServer::ServeFile(const std::string& file, httplib::Response& response) {
  auto stream = std::make_shared<std::ifstream>(file, std::ios::binary);
  std::error_code ec;
  auto size = std::filesystem::file_size(file, ec);
  if (!*stream || ec) {
    Refuse(response, 404, "unreadable", file);
    return;
  }
  int delayMs = options_.chunkDelayMs;
  response.set_content_provider(static_cast<std::size_t>(size), ContentTypeOf(file),
                                [stream, delayMs](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                  if (delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
                                  char chunk[kChunkBytes];
                                  stream->seekg(static_cast<std::streamoff>(offset));
                                  stream->read(chunk, static_cast<std::streamsize>(std::min(length, kChunkBytes)));
                                  std::streamsize got = stream->gcount();
                                  return got > 0 && sink.write(chunk, static_cast<std::size_t>(got));
                                });
}

}  // namespace pawbeat::cdn
