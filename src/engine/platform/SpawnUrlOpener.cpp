// The desktop's opener: xdg-open as a child process, started without a shell and reaped without waiting.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/platform/Browser.h"

extern char** environ;

namespace engine {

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
    Log::Error("browser: cannot run " + program_ + " for \"" + Browser::ForLog(address) +
               "\": " + std::strerror(error));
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
        Log::Error("browser: " + program_ + " could not open \"" + Browser::ForLog(children_[i].address) +
                   "\" (exit status " + std::to_string(WEXITSTATUS(status)) + ")");
      } else if (WIFSIGNALED(status)) {
        Log::Error("browser: " + program_ + " was stopped by signal " + std::to_string(WTERMSIG(status)) +
                   " while opening \"" + Browser::ForLog(children_[i].address) + "\"");
      }
    }
    // Finished, or no longer ours to wait for (ECHILD): forget it either way.
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

}  // namespace engine
