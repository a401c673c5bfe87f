#pragma once
// A pawbeat-cdn server on a random loopback port with a certificate made for the test, trusted through the
// "net.caFile" setting, plus a few extra routes that misbehave on purpose (stall, close early, redirect).

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "CdnServer.h"
#include "TestCertificate.h"
#include "engine/net/HttpRequest.h"

namespace nettest {

inline constexpr const char* kSongKey = "abcdefghijklmnopqrstuvwxyzabcdef";  // 32 lower-case letters
inline constexpr const char* kFileKey = "zyxwvutsrqponmlkjihgfedcbazyxwv";   // 31 lower-case letters

// Polls the net layer as a frame loop would (a 1 ms frame) until `done` or `limitMs` passes.
bool PollUntil(const std::function<bool()>& done, int limitMs = 5000);
// Starts a GET and polls it to its end.
std::unique_ptr<engine::HttpRequest> FetchToEnd(const std::string& url, const engine::RequestOptions& options = {},
                                                int limitMs = 5000);
// `size` bytes of a fixed pseudo-random pattern, so a corrupted transfer shows.
std::string PatternBytes(std::size_t size, unsigned seed = 1);

class CdnFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Lets a test change the server before it starts (chunk delay, clock).
  virtual void Configure(pawbeat::cdn::CdnOptions& options) {}

  // A song file in the songs folder; returns its bytes.
  std::string AddSong(const std::string& id, std::size_t size);
  void AddFile(const std::string& relativePath, const std::string& text);
  // The signed address of `path` at the server's current minute shifted by `minutes`.
  std::string SignedUrl(const std::string& path, const std::string& key, int minutes = 0) const;
  std::string SongUrl(const std::string& id) const { return SignedUrl("/vorlip/mp3/" + id + ".mp3", kSongKey); }
  std::string Base() const { return server_->BaseAddress(); }
  std::int64_t ServerNowMs() const;

  std::filesystem::path folder_;
  TestCertificate cert_;
  std::unique_ptr<pawbeat::cdn::CdnServer> server_;
  std::function<std::int64_t()> clock_;
  std::atomic<bool> stopping_{false};
};

}  // namespace nettest
