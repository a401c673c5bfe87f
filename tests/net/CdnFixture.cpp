/*
 * Runs a local signed-address server for the network tests and drives the client against it. SetUp
 * makes a fresh folder and certificate, points the client's settings at that certificate, adds
 * misbehaving routes and starts the server; tests then add songs or files, sign addresses by the
 * server's clock and poll requests to their end. TearDown undoes this in an order that matters:
 * release stalled handlers, stop the server, then delete its folder.
 */
#include "CdnFixture.h"

#include <unistd.h>

#include <fstream>
#include <random>
#include <thread>

#include "SignedAddress.h"
#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/Settings.h"
#include "support/TestTempFolder.h"

namespace fs = std::filesystem;

namespace nettest {

// Requests advance through Poll() on the calling thread, so a plain sleep would not do. The
// condition is tested before the deadline, so one already met succeeds even with a limit of 0.
bool PollUntil(const std::function<bool()>& done, int limitMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    engine::HttpClient::Poll();
    if (done()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// A timeout is recorded as a non-fatal failure and the request is still returned, so the caller
// may hold an unfinished one.
std::unique_ptr<engine::HttpRequest> FetchToEnd(const std::string& url, const engine::RequestOptions& options,
                                                int limitMs) {
  auto request = engine::HttpRequest::Get(url, options);
  EXPECT_TRUE(PollUntil([&] { return request->IsDone(); }, limitMs)) << "request did not end: " << url;
  return request;
}

// The same seed and size give the same bytes each time, so a body can be compared without storing
// it.
std::string PatternBytes(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xff);
  return bytes;
}

void CdnFixture::SetUp() {
  engine::Log::SetEcho(false);
  engine::Settings::Reset();
  folder_ = pawbeat::testsupport::ThisTestsTempFolder("net");
  fs::remove_all(folder_);
  fs::create_directories(folder_ / "songs");
  fs::create_directories(folder_ / "files");
  cert_ = MakeTestCertificate(folder_.string(), "server");
  engine::Settings::Set("net.caFile", cert_.certFile);

  pawbeat::cdn::CdnOptions options;
  options.certFile = cert_.certFile;
  options.keyFile = cert_.keyFile;
  options.songsFolder = (folder_ / "songs").string();
  options.filesFolder = (folder_ / "files").string();
  options.songKey = kSongKey;
  options.fileKey = kFileKey;
  Configure(options);
  // Taken after Configure(), which may have set a clock; signing and server then agree on the
  // time.
  clock_ = options.nowMs;
  server_ = std::make_unique<pawbeat::cdn::CdnServer>(options);
  httplib::Server& http = server_->Http();
  http.set_keep_alive_max_count(1);  // no idle connection keeps Stop() waiting

  // Answers nothing until the test ends (bounded at 3 s).
  http.Get("/stall", [this](const httplib::Request&, httplib::Response& response) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!stopping_ && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    response.set_content("late", "text/plain");
  });
  // Promises 100 000 bytes, sends 1 000, hangs up.
  http.Get("/close-early", [](const httplib::Request&, httplib::Response& response) {
    response.set_content_provider(100000, "application/octet-stream",
                                  [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                    // The first call, at offset 0, sends 1000 bytes; the next
                                    // comes at offset 1000 and returns false, which drops the
                                    // connection 99 000 bytes short.
                                    if (offset > 0) return false;
                                    std::string part(1000, 'x');
                                    sink.write(part.data(), part.size());
                                    return true;
                                  });
  });
  // Redirects: to plain http on the same port, and to the signed address of song "1".
  http.Get("/to-http", [this](const httplib::Request&, httplib::Response& response) {
    // The port is read when a request arrives, as the server has not started when this route is
    // registered.
    response.set_redirect("http://127.0.0.1:" + std::to_string(server_->Port()) + "/plain");
  });
  http.Get("/to-song",
           [this](const httplib::Request&, httplib::Response& response) { response.set_redirect(SongUrl("1")); });
  ASSERT_TRUE(server_->Start());
}

void CdnFixture::TearDown() {
  // Set before Stop(), which waits for running handlers: a stalled one then leaves within about 5
  // ms instead of up to 3 s.
  stopping_ = true;
  server_->Stop();
  engine::Settings::Reset();
  fs::remove_all(folder_);
}

std::string CdnFixture::AddSong(const std::string& id, std::size_t size) {
  std::string bytes = PatternBytes(size, static_cast<unsigned>(std::hash<std::string>{}(id)));
  std::ofstream(folder_ / "songs" / (id + ".mp3"), std::ios::binary) << bytes;
  return bytes;
}

void CdnFixture::AddFile(const std::string& relativePath, const std::string& text) {
  fs::path file = folder_ / "files" / relativePath;
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

std::int64_t CdnFixture::ServerNowMs() const {
  if (clock_) return clock_();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Negative minutes give a stamp in the past: -2 moves it back 120 000 ms. The path is joined
// directly to the signature, so it must bring its own leading slash.
std::string CdnFixture::SignedUrl(const std::string& path, const std::string& key, int minutes) const {
  std::string stamp = pawbeat::cdn::MinuteStamp(ServerNowMs() + std::int64_t{minutes} * 60000);
  std::string base = server_->BaseAddress();
  return base + stamp + "/" + pawbeat::cdn::SignatureFor(key, stamp, path) + path;
}

}  // namespace nettest
