// pawbeat-cdn against clients that connect and never speak, and against a key file others can read.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <vector>

#include "CdnFixture.h"
#include "engine/base/Log.h"

namespace nettest {
namespace {

class CdnHardeningTest : public CdnFixture {};

// A TCP connection to the server that sends nothing, not even a TLS hello.
int SilentConnection(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
  if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

TEST_F(CdnHardeningTest, SilentConnectionsDoNotDelayARealClient) {
  const std::string song = AddSong("5", 1000);
  std::vector<int> silent;
  for (int i = 0; i < 60; ++i) silent.push_back(SilentConnection(server_->Port()));
  for (int fd : silent) ASSERT_GE(fd, 0);
  auto started = std::chrono::steady_clock::now();
  auto request = FetchToEnd(SongUrl("5"));
  const auto elapsed = std::chrono::steady_clock::now() - started;
  EXPECT_EQ(request->Body(), song);
  EXPECT_LT(elapsed, std::chrono::milliseconds(1000));
  for (int fd : silent) ::close(fd);
}

TEST_F(CdnHardeningTest, AKeyFileOthersCanReadIsRefused) {
  ASSERT_EQ(::chmod(cert_.keyFile.c_str(), 0644), 0);
  pawbeat::cdn::CdnOptions options;
  options.certFile = cert_.certFile;
  options.keyFile = cert_.keyFile;
  options.songKey = kSongKey;
  pawbeat::cdn::CdnServer exposed(options);
  engine::LogCapture log;
  EXPECT_FALSE(exposed.Start());
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"pawbeat-cdn: the key file " + cert_.keyFile +
                                                   " is readable by others; chmod o-rw it first"});
  // Group read is how a service group is given a key: allowed.
  ASSERT_EQ(::chmod(cert_.keyFile.c_str(), 0640), 0);
  pawbeat::cdn::CdnServer grouped(options);
  EXPECT_TRUE(grouped.Start());
}

}  // namespace
}  // namespace nettest
