// How a request fails: time-out, cancel, untrusted certificates, a server that hangs up, refused addresses and
// redirects, and bodies larger than allowed. Each ends with a readable error text and nothing left behind.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "CdnFixture.h"
#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/storage/Settings.h"

using engine::HttpRequest;
using engine::RequestResult;

namespace nettest {
namespace {

// Provokes one kind of failure per test and checks the result, the exact error text and what is
// left on disk or in the client. Most tests start a request through FetchToEnd, which polls it to
// its end; the cancel tests keep the request in hand to stop it halfway. Settings such as
// net.caFile and net.allowHttp are changed between requests, so the tests also show that a new
// value counts from the next request on.
class RequestFailureTest : public CdnFixture {};

TEST_F(RequestFailureTest, StalledServerHitsTheTimeout) {
  engine::RequestOptions options;
  // The limit is 0.3 s of silence, while FetchToEnd would poll for 3 s, so the request has to end
  // by itself.
  options.stallSeconds = 0.3;
  auto started = std::chrono::steady_clock::now();
  engine::LogCapture log;
  auto request = FetchToEnd(Base() + "stall", options, 3000);
  auto elapsed = std::chrono::steady_clock::now() - started;
  EXPECT_EQ(request->Result(), RequestResult::Failed);
  EXPECT_EQ(request->Error(), "Request timeout");  // so it ended before the stall did
  EXPECT_GE(elapsed, std::chrono::milliseconds(300));
  EXPECT_EQ(log.Errors().size(), 1u);
}

// The delay keeps a transfer running long enough to be stopped. At 64 KiB a chunk, 2 MiB is 32
// chunks, or about 640 ms with 20 ms between them.
class CancelTest : public CdnFixture {
 protected:
  void Configure(pawbeat::cdn::CdnOptions& options) override { options.chunkDelayMs = 20; }
};

TEST_F(CancelTest, CancelMidTransferLeavesNoFile) {
  AddSong("3", 2 * 1024 * 1024);
  auto target = folder_ / "cache" / "3.mp3";
  engine::RequestOptions options;
  options.saveToFile = target.string();
  auto request = HttpRequest::Get(SongUrl("3"), options);
  // Also stops at IsDone, so a request that fails early is caught by the next line instead of
  // using up the whole wait.
  ASSERT_TRUE(PollUntil([&] { return request->BytesReceived() > 0 || request->IsDone(); }));
  ASSERT_FALSE(request->IsDone());
  request->Cancel();
  // Cancel settles the result at once; no poll lies between the two lines.
  EXPECT_EQ(request->Result(), RequestResult::Cancelled);
  EXPECT_TRUE(request->HasError());
  EXPECT_EQ(request->Error(), "Request aborted");
  // Further frames change nothing, and neither the file nor a temporary one exists.
  for (int frame = 0; frame < 5; ++frame) engine::HttpClient::Poll();
  EXPECT_EQ(request->Result(), RequestResult::Cancelled);
  EXPECT_EQ(engine::HttpClient::ActiveCount(), 0u);
  // The folder itself must be there, since is_empty throws without it: the transfer had already
  // begun to write.
  EXPECT_TRUE(std::filesystem::is_empty(target.parent_path()));
}

TEST_F(CancelTest, DestroyingARequestMidTransferStopsIt) {
  AddSong("4", 2 * 1024 * 1024);
  auto request = HttpRequest::Get(SongUrl("4"));
  ASSERT_TRUE(PollUntil([&] { return request->BytesReceived() > 0; }));
  request.reset();
  // Checked before the next poll: the destructor itself takes the request out of the client.
  EXPECT_EQ(engine::HttpClient::ActiveCount(), 0u);
  engine::HttpClient::Poll();  // libcurl holds nothing of the destroyed request
}

// Without the test CA, or with another one, the server's certificate is refused.
TEST_F(RequestFailureTest, UntrustedCertificateIsRejected) {
  AddSong("1", 1000);
  // Made by the same helper but unrelated to the server's certificate, so having some CA file set
  // is not enough.
  TestCertificate stranger = MakeTestCertificate(folder_.string(), "stranger");
  for (const std::string& caFile : {std::string(), stranger.certFile}) {
    SCOPED_TRACE("CA file: " + caFile);
    engine::Settings::Set("net.caFile", caFile);
    auto request = FetchToEnd(SongUrl("1"));
    EXPECT_EQ(request->Result(), RequestResult::Failed);
    EXPECT_EQ(request->Error(), "Unable to complete SSL connection");
    // The handshake fails before any HTTP is spoken, so there is no status to report.
    EXPECT_EQ(request->Status(), 0);
    EXPECT_TRUE(request->Body().empty());
  }
  // Trusted again, the same address works: no verdict was cached on a shared connection.
  engine::Settings::Set("net.caFile", cert_.certFile);
  EXPECT_EQ(FetchToEnd(SongUrl("1"))->Result(), RequestResult::Succeeded);
}

TEST_F(RequestFailureTest, ServerHangingUpEarlyIsAFailureWithItsStatus) {
  auto request = FetchToEnd(Base() + "close-early");
  EXPECT_EQ(request->Result(), RequestResult::Failed);
  // The status line had arrived before the connection closed. A caller must therefore go by
  // Result, as a status of 200 alone does not mean success.
  EXPECT_EQ(request->Status(), 200);
  EXPECT_EQ(request->Error(), "Failed to receive data");
  EXPECT_TRUE(request->Body().empty());
}

TEST_F(RequestFailureTest, OnlyHttpsAndLocalAddressesAreRequested) {
  struct Case {
    std::string url;
    std::string error;
  } cases[] = {
      {"", "Unsupported protocol"},
      {"ftp://127.0.0.1/x", "Unsupported protocol"},
      {"http://127.0.0.1:" + std::to_string(server_->Port()) + "/x", "Unsupported protocol"},
      {"relative/path.mp3", "Unsupported protocol"},
      {"file://relative/path.mp3", "Malformed URL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    engine::LogCapture log;
    auto request = HttpRequest::Get(c.url);
    EXPECT_EQ(request->Result(), RequestResult::Failed);  // at once, before any frame
    EXPECT_EQ(request->Error(), c.error);
    EXPECT_EQ(log.Errors().size(), 1u);
  }
}

TEST_F(RequestFailureTest, RedirectsStayOnHttps) {
  std::string song = AddSong("1", 5000);
  auto followed = FetchToEnd(Base() + "to-song");
  EXPECT_EQ(followed->Result(), RequestResult::Succeeded) << followed->Error();
  EXPECT_EQ(followed->Body(), song);
  // Even where plain http is allowed, a redirect may not leave https.
  for (bool allowHttp : {false, true}) {
    // With true, a direct http address is allowed, as the next test shows; the redirect must fail
    // all the same.
    engine::Settings::Set("net.allowHttp", allowHttp);
    auto downgraded = FetchToEnd(Base() + "to-http");
    EXPECT_EQ(downgraded->Result(), RequestResult::Failed) << "allowHttp " << allowHttp;
    EXPECT_EQ(downgraded->Error(), "Unsupported protocol");
  }
}

TEST_F(RequestFailureTest, PlainHttpOnlyWhereTheSettingAllowsIt) {
  httplib::Server plain;
  // One request per connection, so no idle connection holds up the stop at the end.
  plain.set_keep_alive_max_count(1);
  plain.Get("/hello", [](const httplib::Request&, httplib::Response& r) { r.set_content("hi", "text/plain"); });
  // Binding here and listening in the thread makes the port known before the thread starts.
  int port = plain.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port, 0);
  std::thread serving([&] { plain.listen_after_bind(); });
  for (int i = 0; i < 2000 && !plain.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::string url = "http://127.0.0.1:" + std::to_string(port) + "/hello";
  EXPECT_EQ(FetchToEnd(url)->Error(), "Unsupported protocol");
  engine::Settings::Set("net.allowHttp", true);
  auto allowed = FetchToEnd(url);
  EXPECT_EQ(allowed->Result(), RequestResult::Succeeded) << allowed->Error();
  EXPECT_EQ(allowed->Body(), "hi");
  // listen_after_bind returns only once the server is stopped, so the join has to come second.
  plain.stop();
  serving.join();
}

TEST_F(RequestFailureTest, BodyLargerThanAllowedFails) {
  AddSong("big", 1024 * 1024);
  engine::RequestOptions options;
  // The body is 1 MiB, sixteen times this limit, so the transfer is broken off on the way and its
  // partial file has to go.
  options.maxBytes = 64 * 1024;
  options.saveToFile = (folder_ / "out" / "big.mp3").string();
  auto request = FetchToEnd(SongUrl("big"), options);
  EXPECT_EQ(request->Result(), RequestResult::Failed);
  EXPECT_EQ(request->Error(), "Response too large");
  EXPECT_TRUE(std::filesystem::is_empty(folder_ / "out"));
}

}  // namespace
}  // namespace nettest
