#include "engine/platform/Browser.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/base/Log.h"

extern char** environ;

namespace engine {
namespace {

constexpr size_t kMaxAddress = 2048;

bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// For log lines: an address as far as it is printable, and not too long.
std::string Shown(std::string_view address) {
  std::string out;
  for (char c : address.substr(0, 160)) {
    const auto u = static_cast<unsigned char>(c);
    out += (u > 0x20 && u < 0x7f) ? c : '?';
  }
  if (address.size() > 160) out += "...";
  return out;
}

std::unique_ptr<UrlOpener>& Installed() {
  static std::unique_ptr<UrlOpener> opener = std::make_unique<SpawnUrlOpener>();
  return opener;
}

}  // namespace

std::string Browser::SchemeOf(std::string_view address) {
  if (address.empty() || address.size() > kMaxAddress) return {};
  for (char c : address) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7f) return {};  // spaces, controls and raw non-ASCII are never part of an address
  }
  const size_t colon = address.find(':');
  if (colon == std::string_view::npos || colon == 0 || !IsAlpha(address[0])) return {};
  std::string scheme;
  for (char c : address.substr(0, colon)) {
    if (!IsAlpha(c) && !IsDigit(c) && c != '+' && c != '-' && c != '.') return {};
    scheme += Lower(c);
  }
  std::string_view rest = address.substr(colon + 1);
  if (rest.empty()) return {};
  if (rest.substr(0, 2) == "//") {
    std::string_view authority = rest.substr(2);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    // "https://shop@elsewhere" would read as one host and go to another.
    if (authority.empty() || authority.find('@') != std::string_view::npos) return {};
  }
  return scheme;
}

bool Browser::Open(std::string_view address, std::initializer_list<std::string_view> schemes) {
  const std::string scheme = SchemeOf(address);
  if (scheme.empty()) {
    Log::Error("browser: not opening \"" + Shown(address) + "\": not a well-formed address");
    return false;
  }
  if (std::find(schemes.begin(), schemes.end(), scheme) == schemes.end()) {
    std::string allowed;
    for (std::string_view s : schemes) allowed += (allowed.empty() ? "" : ", ") + std::string(s);
    Log::Error("browser: not opening \"" + Shown(address) + "\": scheme " + scheme + " is not allowed here (" +
               allowed + ")");
    return false;
  }
  return Opener().Open(std::string(address));
}

void Browser::Poll() { Opener().Poll(); }

UrlOpener& Browser::Opener() { return *Installed(); }

void Browser::SetOpener(std::unique_ptr<UrlOpener> opener) {
  Installed() = opener ? std::move(opener) : std::make_unique<SpawnUrlOpener>();
}

SpawnUrlOpener::SpawnUrlOpener(std::string program) : program_(std::move(program)) {}

bool SpawnUrlOpener::Open(const std::string& address) {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  // The child gets nothing of ours: no input, no sockets or files past stderr, default signals, an empty mask,
  // and its own process group so a Ctrl-C meant for the game leaves the browser alone.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  sigset_t all;
  sigset_t none;
  sigfillset(&all);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);

  std::string program = program_;
  std::string argument = address;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  const int error = posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    Log::Error("browser: cannot run " + program_ + " for \"" + Shown(address) + "\": " + std::strerror(error));
    return false;
  }
  children_.push_back({pid, address});
  return true;
}

void SpawnUrlOpener::Poll() {
  for (size_t i = 0; i < children_.size();) {
    int status = 0;
    const pid_t done = ::waitpid(children_[i].pid, &status, WNOHANG);
    if (done == 0 || (done < 0 && errno == EINTR)) {
      ++i;
      continue;
    }
    if (done > 0) {
      if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
        Log::Error("browser: " + program_ + " could not open \"" + Shown(children_[i].address) + "\" (exit status " +
                   std::to_string(WEXITSTATUS(status)) + ")");
      } else if (WIFSIGNALED(status)) {
        Log::Error("browser: " + program_ + " was stopped by signal " + std::to_string(WTERMSIG(status)) +
                   " while opening \"" + Shown(children_[i].address) + "\"");
      }
    }
    // Finished, or no longer ours to wait for (ECHILD): forget it either way.
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

bool RecordingUrlOpener::Open(const std::string& address) {
  if (fail) {
    Log::Error("browser: could not open \"" + Shown(address) + "\"");
    return false;
  }
  opened.push_back(address);
  return true;
}

}  // namespace engine
