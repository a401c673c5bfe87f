// The net layer's cost on a frame: HttpClient::Poll() when idle and with requests waiting on a silent peer, and a
// 5 MiB body over HTTPS from a local pawbeat-cdn (started as a child on a random loopback port, with a certificate
// made by the openssl tool) or from a local file. "max_poll_ms" is the longest single poll: the worst frame stall.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/Md5.h"
#include "engine/storage/Settings.h"

namespace fs = std::filesystem;

namespace {

// Times HttpClient::Poll from the calling thread, from bare polls to whole song bodies. The two
// body benchmarks share one generated file and drive each request with PollToEnd. Only the HTTPS
// one needs the child server, which starts on first use and lives until static destruction, when
// it is stopped and the folder removed. The key and certificate must be written before the child
// starts.
constexpr std::size_t kSongBytes = 5 * 1024 * 1024;
constexpr const char* kKey = "benchbenchbenchbenchbenchbenchbe";

fs::path BenchFolder() {
  static fs::path folder = [] {
    fs::path f = fs::temp_directory_path() / ("pawbeat-netbench-" + std::to_string(::getpid()));
    fs::create_directories(f / "songs");
    std::string bytes(kSongBytes, '\0');
    // A repeatable pattern made from the index: byte 0 is 0, byte 1 is 2654435761 >> 13 = 324027,
    // whose low eight bits are 187.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
    std::ofstream(f / "songs" / "1.mp3", std::ios::binary) << bytes;
    return f;
  }();
  return folder;
}

// pawbeat-cdn as a child process for the whole run.
struct ChildServer {
  pid_t pid = -1;
  int port = 0;
  ~ChildServer() {
    // pid is -1 before the fork and after a failed one, and kill(-1) would signal every process
    // this user may signal. The wait reaps the child before its folder goes.
    if (pid > 0) {
      ::kill(pid, SIGTERM);
      ::waitpid(pid, nullptr, 0);
    }
    std::error_code ec;
    fs::remove_all(BenchFolder(), ec);
  }
};

// The static runs the start-up once, so a failed start is remembered too: port stays 0 and later
// calls return null without trying again.
ChildServer* Server() {
  static std::unique_ptr<ChildServer> server = [] {
    auto s = std::make_unique<ChildServer>();
    // This call also completes BenchFolder's static before the server's, so it is destroyed later
    // and ~ChildServer can still use the path.
    fs::path folder = BenchFolder();
    fs::path tool = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "tools/pawbeat-cdn/pawbeat-cdn";
    // The URLs name the loopback address, so the certificate carries it as an IP alternative name;
    // -nodes leaves the key without a passphrase.
    std::string make =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1"
        " -subj /CN=localhost -addext subjectAltName=IP:127.0.0.1 -keyout " +
        (folder / "server.key").string() + " -out " + (folder / "server.crt").string() + " >/dev/null 2>&1";
    if (!fs::exists(tool) || std::system(make.c_str()) != 0) return s;
    std::ofstream(folder / "song.key") << kKey << "\n";
    fs::path portFile = folder / "port";
    s->pid = ::fork();
    if (s->pid == 0) {
      std::freopen("/dev/null", "w", stderr);
      std::freopen("/dev/null", "w", stdout);
      ::execl(tool.c_str(), tool.c_str(), "--cert", (folder / "server.crt").c_str(), "--key",
              (folder / "server.key").c_str(), "--songs", (folder / "songs").c_str(), "--song-key-file",
              (folder / "song.key").c_str(), "--port-file", portFile.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // Waits up to 500 * 10 ms = 5 s for the child to write its port; until then the read fails and
    // port stays 0.
    for (int i = 0; i < 500 && s->port == 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      std::ifstream in(portFile);
      in >> s->port;
    }
    engine::Settings::Set("net.caFile", (folder / "server.crt").string());
    return s;
  }();
  return server->port > 0 ? server.get() : nullptr;
}

std::string SignedSongUrl(int port) {
  // Adding eight hours and formatting as UTC gives UTC+8 clock time whatever the machine's zone:
  // 20:30 UTC is stamped 0430 of the next day.
  auto now = std::chrono::system_clock::now() + std::chrono::hours(8);
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm fields{};
  gmtime_r(&t, &fields);
  char stamp[16];
  std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M", &fields);
  std::string path = "/vorlip/mp3/1.mp3";
  // The hash covers key, stamp and path joined without separators, and the URL repeats the same
  // stamp and path.
  return "https://127.0.0.1:" + std::to_string(port) + "/" + stamp + "/" +
         engine::Md5Hex(kKey + std::string(stamp) + path) + path;
}

// Polls `request` to its end without pausing; returns the longest single poll in milliseconds.
double PollToEnd(engine::HttpRequest& request, int& polls) {
  double longest = 0;
  polls = 0;
  // Gives up after 20 s without reporting an error, so the caller has to check the request's
  // result.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!request.IsDone() && std::chrono::steady_clock::now() < deadline) {
    auto start = std::chrono::steady_clock::now();
    engine::HttpClient::Poll();
    longest =
        std::max(longest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    ++polls;
  }
  return longest;
}

void BM_PollIdle(benchmark::State& state) {
  for (auto _ : state) engine::HttpClient::Poll();
}
BENCHMARK(BM_PollIdle);

// Requests to a loopback port that accepts connections (the kernel's backlog) but never answers.
void BM_PollWithSilentPeer(benchmark::State& state) {
  engine::Log::SetEcho(false);
  int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  // The zeroed port lets the kernel choose a free one, which getsockname reads back. The backlog
  // of 64 leaves room for the largest case, 32 requests.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::listen(listener, 64);
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  std::string url = "https://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/silent";
  std::vector<std::unique_ptr<engine::HttpRequest>> requests;
  for (int i = 0; i < state.range(0); ++i) requests.push_back(engine::HttpRequest::Get(url));
  for (int i = 0; i < 20; ++i) engine::HttpClient::Poll();  // connections established, handshakes waiting
  for (auto _ : state) engine::HttpClient::Poll();
  requests.clear();
  ::close(listener);
}
BENCHMARK(BM_PollWithSilentPeer)->Arg(1)->Arg(8)->Arg(32);

void BM_HttpsDownload5MiB(benchmark::State& state) {
  engine::Log::SetEcho(false);
  ChildServer* server = Server();
  if (!server) {
    state.SkipWithError("pawbeat-cdn or the openssl tool is missing");
    return;
  }
  double longest = 0;
  int polls = 0;
  for (auto _ : state) {
    auto request = engine::HttpRequest::Get(SignedSongUrl(server->port));
    longest = std::max(longest, PollToEnd(*request, polls));
    // A body of the wrong length fails too, since the throughput below counts kSongBytes for each
    // iteration.
    if (request->Result() != engine::RequestResult::Succeeded || request->Body().size() != kSongBytes) {
      state.SkipWithError(("download failed: " + request->Error()).c_str());
      return;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSongBytes));
  state.counters["max_poll_ms"] = longest;
  // Holds the last iteration's count, as PollToEnd resets it, while longest spans them all.
  state.counters["polls"] = polls;
}
BENCHMARK(BM_HttpsDownload5MiB)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LocalRead5MiB(benchmark::State& state) {
  // The path is absolute, so it supplies the URL's third slash.
  std::string url = "file://" + (BenchFolder() / "songs" / "1.mp3").string();
  double longest = 0;
  int polls = 0;
  for (auto _ : state) {
    auto request = engine::HttpRequest::Get(url);
    longest = std::max(longest, PollToEnd(*request, polls));
    benchmark::DoNotOptimize(request->Body().size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSongBytes));
  state.counters["max_poll_ms"] = longest;
}
BENCHMARK(BM_LocalRead5MiB)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
